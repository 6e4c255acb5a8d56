#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <memory>

#include "support/working_folder.hpp"
#include "window/pebblestorm_window.hpp"
#include "window/recorded_prompts.hpp"

namespace pebble::test {

// The window as the program opens it, in a fresh sample working folder, with its dialogs
// answered by the test.
struct WindowUnderTest {
    explicit WindowUnderTest(const Json& options = Json::object(), const sample::SampleOptions& sample = {})
        : folder(sample) {
        folder.set_options(options);
        Random random;
        random.seed("window under test");
        window = std::make_unique<gui::PebblestormWindow>(gui::WindowFiles::read(), prompts, random);
        window->show();
    }

    gui::MainScreen& main() const { return window->main_screen(); }

    WorkingFolder folder;
    gui::RecordedPrompts prompts;
    std::unique_ptr<gui::PebblestormWindow> window;
};

// The button of the screen whose text (mnemonic marks included) is `text`, or null.
inline QPushButton* button_named(const QWidget& screen, const QString& text) {
    for (QPushButton* button : screen.findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

// The check box of the screen whose text is `text`, or null.
inline QCheckBox* check_box_named(const QWidget& screen, const QString& text) {
    for (QCheckBox* box : screen.findChildren<QCheckBox*>()) {
        if (box->text() == text) return box;
    }
    return nullptr;
}

}  // namespace pebble::test
