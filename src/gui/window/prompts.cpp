#include "window/prompts.hpp"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace pebble::gui {

std::optional<QString> DialogPrompts::choose_file(QWidget* parent, const QString& title, const QString& filter) {
    const QString path = QFileDialog::getOpenFileName(parent, title, QString(), filter);
    return path.isEmpty() ? std::nullopt : std::optional(path);
}

std::optional<QString> DialogPrompts::choose_folder(QWidget* parent) {
    const QString path = QFileDialog::getExistingDirectory(parent);
    return path.isEmpty() ? std::nullopt : std::optional(path);
}

bool DialogPrompts::ask_yes_no(QWidget* parent, const QString& title, const QString& question) {
    return QMessageBox::question(parent, title, question) == QMessageBox::Yes;
}

bool DialogPrompts::confirm(QWidget* parent, const QString& title, const QString& question, const QString& action) {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(action, QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    return box.clickedButton() == yes;
}

void DialogPrompts::show_error(QWidget* parent, const QString& title, const QString& message) {
    QMessageBox::critical(parent, title, message);
}

void DialogPrompts::show_information(QWidget* parent, const QString& title, const QString& message) {
    QMessageBox::information(parent, title, message);
}

}  // namespace pebble::gui
