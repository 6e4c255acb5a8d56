#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace pebble::gui {

class CustomFlagEditor;
class Prompts;

// The window that adds one custom flag (or replaces the one of the same name). Tab leaves its
// text boxes as it leaves the one-line fields.
class AddFlagWindow : public QDialog {
    Q_OBJECT
public:
    AddFlagWindow(CustomFlagEditor& editor, Prompts& prompts, QWidget* parent);

    QLineEdit* name_field() const { return name_; }
    QLineEdit* credit_field() const { return credit_; }
    QPlainTextEdit* description_box() const { return description_; }
    QPlainTextEdit* commands_box() const { return commands_; }

    // The Add Flag button: a name already in use is replaced only when the user says so.
    void add_flag();

private:
    CustomFlagEditor& editor_;
    Prompts& prompts_;
    QLineEdit* name_;
    QLineEdit* credit_;
    QPlainTextEdit* description_;
    QPlainTextEdit* commands_;
};

}  // namespace pebble::gui
