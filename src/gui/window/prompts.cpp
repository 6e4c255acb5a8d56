/*
 * Turns the Prompts questions into modal Qt dialogs and their outcomes into plain values. The file
 * and folder pickers report cancelling as nullopt. The message boxes go through run(), which
 * blocks until the box is closed; confirm() builds its own box because it needs a button with
 * custom text.
 */
#include "window/prompts.hpp"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace pebble::gui {

namespace {

// A box belongs to the window that caused it and opens in front of it: a window kept above the
// others (the editor's) would otherwise cover its own box and seem to hang.
QMessageBox::StandardButton run(QMessageBox& box) {
    const QWidget* owner = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        // Set before show(), because changing the window flags of a widget already on screen hides
        // it.
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    box.show();
    box.raise();
    box.activateWindow();
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton show_box(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                     const QString& message, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, message, buttons, parent);
    return run(box);
}

}  // namespace

std::optional<QString> DialogPrompts::choose_file(QWidget* parent, const QString& title, const QString& filter) {
    // Qt returns an empty path when the user cancels, which becomes nullopt below.
    const QString path = QFileDialog::getOpenFileName(parent, title, QString(), filter);
    return path.isEmpty() ? std::nullopt : std::optional(path);
}

std::optional<QString> DialogPrompts::choose_folder(QWidget* parent) {
    const QString path = QFileDialog::getExistingDirectory(parent);
    return path.isEmpty() ? std::nullopt : std::optional(path);
}

// Closing the box without choosing counts as no, since only Yes gives true.
bool DialogPrompts::ask_yes_no(QWidget* parent, const QString& title, const QString& question) {
    return show_box(QMessageBox::Question, parent, title, question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool DialogPrompts::confirm(QWidget* parent, const QString& title, const QString& question, const QString& action) {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, parent);
    // A button with its own text has no StandardButton value, so the answer is found by comparing
    // the clicked button with this pointer.
    QPushButton* yes = box.addButton(action, QMessageBox::AcceptRole);
    // Cancel is the default, so pressing Enter straight away does not carry out the action.
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    run(box);
    return box.clickedButton() == yes;
}

void DialogPrompts::show_error(QWidget* parent, const QString& title, const QString& message) {
    show_box(QMessageBox::Critical, parent, title, message, QMessageBox::Ok);
}

void DialogPrompts::show_information(QWidget* parent, const QString& title, const QString& message) {
    show_box(QMessageBox::Information, parent, title, message, QMessageBox::Ok);
}

}  // namespace pebble::gui
