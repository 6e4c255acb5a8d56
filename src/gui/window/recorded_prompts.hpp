#pragma once

#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>

#include "window/prompts.hpp"

namespace pebble::gui {

// Prompts answered from a script instead of by a person, for runs nobody watches (tests, the
// screenshot tool): dialogs take their answers from the queues (cancel or "no" when a queue is
// empty) and every message box and question is recorded as "title: message". A message box can
// stay open a while with its own event loop running, as a real one does while it is read.
class RecordedPrompts : public Prompts {
public:
    std::deque<QString> files;
    std::deque<QString> folders;
    std::deque<bool> answers;
    QStringList errors;
    QStringList information;
    QStringList questions;
    int box_open_ms = 0;

    std::optional<QString> choose_file(QWidget*, const QString&, const QString&) override { return take(files); }
    std::optional<QString> choose_folder(QWidget*) override { return take(folders); }
    bool ask_yes_no(QWidget*, const QString& title, const QString& question) override {
        questions << title + ": " + question;
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool confirm(QWidget* parent, const QString& title, const QString& question, const QString&) override {
        return ask_yes_no(parent, title, question);
    }
    void show_error(QWidget*, const QString& title, const QString& message) override {
        errors << title + ": " + message;
        stay_open();
    }
    void show_information(QWidget*, const QString& title, const QString& message) override {
        information << title + ": " + message;
        stay_open();
    }

private:
    void stay_open() const {
        if (box_open_ms <= 0) return;
        QEventLoop box;
        QTimer::singleShot(box_open_ms, &box, &QEventLoop::quit);
        box.exec();
    }
    static std::optional<QString> take(std::deque<QString>& queue) {
        if (queue.empty()) return std::nullopt;
        QString front = queue.front();
        queue.pop_front();
        return front;
    }
};

}  // namespace pebble::gui
