#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "support/working_folder.hpp"
#include "window/main_screen.hpp"
#include "window/pebblestorm_window.hpp"
#include "window/recorded_prompts.hpp"
#include "window/result_screen.hpp"

namespace pebble::test {

// Long enough for a run of the sample disc in a sanitizer build on a loaded machine.
constexpr int kRunTimeoutMs = 300000;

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

// Waits for `reached` while a started run goes on. A run that stops first (failed, or cancelled)
// takes the window back to the main screen: the wait ends there rather than at the time limit, and
// what it returns says so with the error boxes shown. Empty once `reached` holds.
inline QString wait_during_run(const WindowUnderTest& test, const std::function<bool()>& reached,
                               int timeout_ms = kRunTimeoutMs) {
    const auto stopped = [&] { return test.window->current_screen() == &test.main(); };
    if (QTest::qWaitFor([&] { return reached() || stopped(); }, timeout_ms) && reached()) return QString();
    if (stopped()) return "the run stopped first; error boxes: [" + test.prompts.errors.join("] [") + "]";
    return QString("not reached within %1 ms").arg(timeout_ms);
}

// Waits for the run's result screen, as wait_during_run does.
inline QString wait_for_result_screen(const WindowUnderTest& test) {
    return wait_during_run(test, [&] { return test.window->current_screen() == &test.window->result_screen(); });
}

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
