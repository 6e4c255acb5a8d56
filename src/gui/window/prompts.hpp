#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace pebble::gui {

// The dialogs the window asks the user through. The window runs them modally; tests answer them
// with a script of their own, since nobody is there to click.
class Prompts {
public:
    virtual ~Prompts() = default;

    virtual std::optional<QString> choose_file(QWidget* parent, const QString& title, const QString& filter) = 0;
    virtual std::optional<QString> choose_folder(QWidget* parent) = 0;
    virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& question) = 0;
    // A question whose yes is `action` (such as "Replace") and whose no is Cancel.
    virtual bool confirm(QWidget* parent, const QString& title, const QString& question, const QString& action) = 0;
    virtual void show_error(QWidget* parent, const QString& title, const QString& message) = 0;
    virtual void show_information(QWidget* parent, const QString& title, const QString& message) = 0;
};

// The system's own file, folder and message dialogs.
class DialogPrompts : public Prompts {
public:
    std::optional<QString> choose_file(QWidget* parent, const QString& title, const QString& filter) override;
    std::optional<QString> choose_folder(QWidget* parent) override;
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& question) override;
    bool confirm(QWidget* parent, const QString& title, const QString& question, const QString& action) override;
    void show_error(QWidget* parent, const QString& title, const QString& message) override;
    void show_information(QWidget* parent, const QString& title, const QString& message) override;
};

}  // namespace pebble::gui
