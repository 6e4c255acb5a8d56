// The window by keyboard alone: where Tab goes, the flagset box and the Add window's text boxes
// passing Tab on, Enter in a field starting the run, Enter and Space on buttons and rows, and
// the mnemonics.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "support/window_under_test.hpp"
#include "util/version.hpp"
#include "window/add_flag_window.hpp"
#include "window/custom_flag_editor.hpp"
#include "window/flagset_view.hpp"
#include "window/generating_screen.hpp"
#include "window/gui_flag.hpp"
#include "window/main_screen.hpp"
#include "window/result_screen.hpp"

using namespace pebble::gui;
using pebble::test::button_named;
using pebble::test::check_box_named;
using pebble::test::kRunTimeoutMs;
using pebble::test::WindowUnderTest;

namespace {

// The widgets Tab visits from `start` until it comes back round to it.
QList<QWidget*> tab_cycle(QWidget* start, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Each key goes to whichever widget holds the focus at that moment, so the walk follows the
    // focus chain itself and not a list kept here. The start is listed once, at the front: for a
    // chain A, B, C the result is A, B, C, because the step that lands on A again returns before
    // appending.
    start->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited{start};
    // The limit keeps a focus trap from hanging the test. If the walk never comes back to the
    // start, 501 entries are returned and the caller's comparison fails, with the repeated widgets
    // visible in the list.
    for (int step = 0; step < 500; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        QWidget* now = QApplication::focusWidget();
        if (now == start) return visited;
        visited << now;
    }
    return visited;
}

// The row boxes of one tab, in row order.
QList<QWidget*> row_boxes(const MainScreen& main, int tab) {
    // A row belongs to a tab when the tab's page is one of its ancestors, at whatever depth. The
    // order is that of all_flags(), so callers comparing with a Tab walk also check that focus
    // order and row order agree.
    QList<QWidget*> boxes;
    for (GUIFlag* row : main.all_flags()) {
        if (main.tabs()->widget(tab)->isAncestorOf(row)) boxes << row->checkbox();
    }
    return boxes;
}

// QApplication::focusWidget() reports a widget only while its window is active, so tests that read
// it call this first. QVERIFY returns from this helper alone: after a failure here the calling
// test still runs on.
void activate(WindowUnderTest& test) {
    test.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(test.window.get()));
}

// A selection whose command string is empty, with the sample disc and an output folder.
void prepare_plain_run(MainScreen& main) {
    // With every row unticked and the shuffle slider at 0, nothing but the seed is left to appear
    // in the flagset, which is why a run with seed "keys" can be expected to show exactly "/seed
    // keys/". The seed field is left to the caller. Both paths are relative to the current
    // directory.
    for (GUIFlag* row : main.all_flags()) row->set_ticked(false);
    main.shuffle_scale()->setValue(0);
    main.iso_field()->setText("melee.iso");
    main.output_field()->setText("out");
    QVERIFY(QDir().mkpath("out"));
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void tab_follows_the_screen_and_wraps_round() {
        WindowUnderTest test;
        activate(test);
        MainScreen& main = test.main();
        QList<QWidget*> expected{main.iso_field(), button_named(main, "Browse"), main.output_field()};
        // Two buttons read "Browse", so a lookup by text cannot tell them apart. The second is
        // taken by its position among the child buttons, and its text is checked below, so a
        // button inserted ahead of it is noticed.
        expected << main.findChildren<QPushButton*>()[1] << main.seed_field() << main.tabs()->tabBar();
        expected << row_boxes(main, 0);
        expected << main.flagset_box() << button_named(main, "&Copy Flagset") << button_named(main, "&Paste Flagset")
                 << check_box_named(main, "Show Commands") << check_box_named(main, "Generate JSON log")
                 << check_box_named(main, "Generate spoiler page") << button_named(main, "&Randomize!");
        // Catches a label that matched no widget before the list is used.
        QVERIFY(!expected.contains(nullptr));
        QCOMPARE(expected[3]->property("text").toString(), QString("Browse"));
        // The whole cycle is compared, so an extra stop, a skipped widget and a swapped pair all
        // fail. Only the first tab's rows are expected, since Tab passes over widgets on hidden
        // pages.
        const QList<QWidget*> cycle = tab_cycle(main.iso_field());
        QCOMPARE(cycle, expected);

        // Backwards from the first field is the last button, not a flag row.
        main.iso_field()->setFocus(Qt::TabFocusReason);
        // Qt delivers Shift+Tab as Key_Backtab, a key of its own.
        QTest::keyClick(main.iso_field(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), expected.back());
    }

    void custom_rows_added_later_keep_their_place_in_the_order() {
        WindowUnderTest test;
        activate(test);
        MainScreen& main = test.main();
        // The window and its focus order exist already when this flag is added, so its row has to
        // be put into the chain at the right place and not simply at the end.
        QVERIFY(main.custom_editor().add_flag({"Late Flag", "|hitbox_size 110%:110%|", "", ""}));
        main.tabs()->setCurrentIndex(4);
        const QList<QWidget*> cycle = tab_cycle(main.tabs()->tabBar());
        QList<QWidget*> expected = row_boxes(main, 4);
        QCOMPARE(expected.size(), 1);
        for (QPushButton* editor_button : main.custom_editor().findChildren<QPushButton*>()) expected << editor_button;
        expected << main.flagset_box();
        // Entry 0 of the cycle is the tab bar the walk began on, so the comparison starts at 1.
        // With one row and n editor buttons it covers n + 2 entries, ending with the flagset box.
        QCOMPARE(cycle.mid(1, expected.size()), expected);
    }

    void a_focused_row_lights_up_shows_its_text_and_space_ticks_it() {
        WindowUnderTest test;
        activate(test);
        MainScreen& main = test.main();
        GUIFlag* row = main.all_flags().front();
        main.seed_field()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(main.seed_field(), Qt::Key_Tab);  // the tab bar
        // The second Tab goes from the tab bar to the first row, so the row gets its focus from
        // the keyboard and not from a setFocus call on it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), row->checkbox());
        QVERIFY(row->styleSheet().contains("gold"));
        // The info box is found by its content: some visible text box must hold exactly the
        // focused row's text.
        const auto boxes = main.findChildren<QPlainTextEdit*>();
        QVERIFY(std::any_of(boxes.begin(), boxes.end(), [&](const QPlainTextEdit* box) {
            return box->isVisible() && box->toPlainText() == row->info_text(false);
        }));
        // The row's default tick is not assumed. If it starts ticked, Space must untick it and
        // "/name/" must leave the flagset; if not, the reverse. The slashes on both sides keep a
        // longer name that contains this one from matching.
        const bool was_ticked = row->ticked();
        QTest::keyClick(row->checkbox(), Qt::Key_Space);
        QCOMPARE(row->ticked(), !was_ticked);
        QCOMPARE(main.flagset_text().contains("/" + QString::fromStdString(row->item_name()) + "/"), !was_ticked);
    }

    void the_flagset_box_passes_tab_on_and_keeps_no_tab_character() {
        WindowUnderTest test;
        activate(test);
        MainScreen& main = test.main();
        // Taken before the key press, so anything Tab typed into the box would show up as a
        // difference.
        const QString before = main.flagset_text();
        main.flagset_box()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(main.flagset_box(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button_named(main, "&Copy Flagset"));
        QCOMPARE(main.flagset_text(), before);
        QVERIFY(!main.flagset_text().contains('\t'));
    }

    // Enter in a path field confirms the path and stays on the main screen.
    void enter_in_a_path_field_confirms_the_path_data() {
        QTest::addColumn<int>("field");  // 0 ISO Path, 1 Output Path
        QTest::newRow("iso path") << 0;
        QTest::newRow("output path") << 1;
    }
    void enter_in_a_path_field_confirms_the_path() {
        QFETCH(int, field);
        WindowUnderTest test;
        activate(test);
        MainScreen& main = test.main();
        prepare_plain_run(main);
        // The data column is an index into this array, so the order here must match the 0 and 1 of
        // the data rows.
        QLineEdit* fields[] = {main.iso_field(), main.output_field()};
        // Wraps the path in quotes and outer spaces, so melee.iso becomes "melee.iso" with a space
        // on either side. The quotes disappearing after Return is the sign that the field's
        // confirm step ran.
        fields[field]->setText(" \"" + fields[field]->text() + "\" ");
        fields[field]->setFocus();
        QTest::keyClick(fields[field], Qt::Key_Return);
        QCOMPARE(test.window->current_screen(), &main);
        QVERIFY(!fields[field]->text().contains('"'));
        QCOMPARE(test.prompts.errors, QStringList());
    }

    void enter_in_the_seed_field_starts_randomize() {
        WindowUnderTest test;
        activate(test);
        MainScreen& main = test.main();
        prepare_plain_run(main);
        main.seed_field()->setFocus();
        QTest::keyClicks(main.seed_field(), "keys");  // typed, not yet confirmed
        QTest::keyClick(main.seed_field(), Qt::Key_Return);
        QCOMPARE(test.window->current_screen(), test.window->generating_screen());
        // Any end of the run, good or bad, leaves the generating screen. The errors are compared
        // before the screen, so a failed run reports its message and not just a wrong screen.
        QTRY_VERIFY_WITH_TIMEOUT(test.window->current_screen() != test.window->generating_screen(), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList());
        QCOMPARE(test.window->current_screen(), &test.window->result_screen());
        // The seed in the result proves that Return took in the typed text before the run started.
        QCOMPARE(test.window->result_screen().flagset_text(), QString("/seed keys/"));
        QVERIFY(QFile::exists("out/keys - Pebblestorm v" PEBBLE_VERSION ".iso"));
    }

    // Enter on each button a run passes, focused as Tab leaves it: Randomize!, Cancel, Open
    // Folder, Generate Another Seed.
    void enter_presses_the_focused_button_through_a_run() {
        WindowUnderTest test;
        activate(test);
        MainScreen& main = test.main();
        prepare_plain_run(main);
        main.seed_field()->setText("enter");
        QPushButton* randomize = button_named(main, "&Randomize!");
        const auto press = [](QPushButton* button) {
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Return);
        };

        // An empty ISO Path makes the press visible as a refusal, with no run started. Its message
        // stays in the error list and is counted at the end.
        main.iso_field()->setText("");
        press(randomize);
        QCOMPARE(test.prompts.errors, QStringList{"Cannot randomize yet: Choose the ISO to randomize first."});

        main.iso_field()->setText("melee.iso");
        press(randomize);
        QCOMPARE(test.window->current_screen(), test.window->generating_screen());
        press(test.window->generating().cancel_button());
        QVERIFY(!test.window->generating().cancel_button()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(test.window->current_screen() != test.window->generating_screen(), kRunTimeoutMs);

        if (test.window->current_screen() == &main) {  // cancelled in time, as it nearly always is
            press(randomize);
            QTRY_VERIFY_WITH_TIMEOUT(test.window->current_screen() != test.window->generating_screen(), kRunTimeoutMs);
        }
        // Both paths meet here: either the first run finished before Cancel took effect, or the
        // second run was left to finish.
        ResultScreen& result = test.window->result_screen();
        QCOMPARE(test.window->current_screen(), &result);
        QList<QUrl> opened;
        // Replaces the opener so that the test records the folder's URL instead of opening a file
        // manager on the desktop.
        result.set_opener([&](const QUrl& url, const std::function<void()>&) { opened << url; });
        press(button_named(result, "Open Folder"));
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile("out")});
        press(button_named(result, "&Generate Another Seed"));
        QCOMPARE(test.window->current_screen(), &main);
        // The one error is still the refusal for the empty ISO Path; neither the cancel nor the
        // later presses added another.
        QCOMPARE(test.prompts.errors.size(), 1);
    }

    // Flags are one line: Tab in the Add window's text boxes moves on instead of typing a tab.
    void tab_and_shift_tab_leave_the_add_windows_text_boxes() {
        WindowUnderTest test;
        CustomFlagEditor& editor = test.main().custom_editor();
        editor.open_add_flag_window();
        AddFlagWindow* add = editor.add_window();
        // The Add window is a window of its own, so it is the one that must be active for the
        // focus checks.
        QVERIFY(QTest::qWaitForWindowActive(add));
        add->description_box()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(add->description_box(), "Hits hard");
        QTest::keyClick(add->description_box(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), add->commands_box());
        QTest::keyClick(add->commands_box(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button_named(*add, "Add Flag"));
        // Two steps back: from the Add Flag button to the commands box, then on to the
        // description. The commands box has then been left once in each direction.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(add->commands_box(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), add->description_box());
        QCOMPARE(add->description_box()->toPlainText(), QString("Hits hard"));
        QVERIFY(!add->commands_box()->toPlainText().contains('\t'));
    }

    // The ampersand in the label "&Randomize!" is what binds Alt+R, so renaming the button can
    // move the key. Focus is put in a text field to show that the shortcut works while the user is
    // typing.
    void alt_r_presses_randomize() {
        WindowUnderTest test;
        activate(test);
        test.main().iso_field()->setText("");  // refused at once, so the press is seen without a run
        test.main().seed_field()->setFocus();
        QTest::keyClick(test.window->windowHandle(), Qt::Key_R, Qt::AltModifier);  // through the shortcut map
        // A mnemonic press animates the button and clicks it a moment later.
        QTRY_COMPARE(test.prompts.errors, QStringList{"Cannot randomize yet: Choose the ISO to randomize first."});
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is declared in a .cpp file.
QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
