#pragma once

#include <QDialog>
#include <QFrame>
#include <string>

class QPushButton;

namespace pebble::gui {

class CustomFlagEditor;
class RemoveFlagsWindow;

// One row of the Remove Flags window: the flag's name and its Remove button.
class CustomFlag : public QFrame {
    Q_OBJECT
public:
    CustomFlag(std::string key, RemoveFlagsWindow& main_screen, int row, QWidget* parent);

    const std::string& key() const { return key_; }
    QPushButton* button() const { return button_; }

    // Asks first; the flag is gone only when the user confirms.
    void remove_flag();

private:
    std::string key_;
    RemoveFlagsWindow& main_screen_;
    QPushButton* button_;
};

// Lists the custom flags, each with a button that removes it.
class RemoveFlagsWindow : public QDialog {
    Q_OBJECT
public:
    RemoveFlagsWindow(CustomFlagEditor& editor, QWidget* parent);

    const std::vector<CustomFlag*>& rows() const { return rows_; }
    CustomFlagEditor& editor() const { return editor_; }

private:
    CustomFlagEditor& editor_;
    std::vector<CustomFlag*> rows_;
};

}  // namespace pebble::gui
