// The flagset text in both directions: rows, shuffle and seed to text, and text back to them.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include "flagset/command_string.hpp"
#include "flagset/flagset_text.hpp"
#include "support/window_under_test.hpp"
#include "window/custom_flag_editor.hpp"
#include "window/flagset_view.hpp"
#include "window/gui_flag.hpp"
#include "window/main_screen.hpp"
#include "window/texts.hpp"

using namespace pebble;
using namespace pebble::gui;
using pebble::test::WindowUnderTest;

namespace {

// The text of a fresh window: the ticked rows in their order, then the shuffle. A seed item would
// come first.
const QString kStartText =
    "/random_hitboxes/ /random_throws/ /random_elements/ /random_attributes/ /random_special_attributes/ "
    "/random_global_rules/ /random_sounds/ /shuffle_balanced 25/";

// Compares names with their case, so "Random Hitboxes" does not find a custom flag "random
// hitboxes". The result is null when no row matches, and callers here use it unchecked, so the
// name must exist.
GUIFlag* row_named(const MainScreen& main, const std::string& name) {
    for (GUIFlag* row : main.all_flags()) {
        if (row->flag().name == name) return row;
    }
    return nullptr;
}

// The names come in row order, not in the order of ticking or of a pasted text.
QStringList ticked_names(const MainScreen& main) {
    QStringList names;
    for (const GUIFlag* row : main.all_flags()) {
        if (row->ticked()) names << QString::fromStdString(row->flag().name);
    }
    return names;
}

// Goes through the application's clipboard as the button does, so whatever the clipboard held is
// replaced.
void paste(MainScreen& main, const QString& text) {
    QApplication::clipboard()->setText(text);
    main.paste_from_clipboard();
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without the ending runs once for each row. Tests of the window build their own
// WindowUnderTest, so that ticks, fields and recorded prompts do not carry over.
class FlagsetTextTest : public QObject {
    Q_OBJECT
private slots:
    // Slashes pair from left to right. In /a/b/c/ the first two close a, and the third opens an
    // item again, so c is found and b lies outside. In the line-break row the first slash finds no
    // partner on its line and is dropped, which leaves the next two to pair around b.
    void delimited_items_pair_slashes_on_one_line_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("spaced") << "/a/ /b c/" << QStringList{"a", "b c"};
        QTest::newRow("no space between") << "/a//b/" << QStringList{"a", "b"};
        QTest::newRow("empty item") << "//" << QStringList{""};
        QTest::newRow("lone slash breaks the pairing") << "/a/b/c/" << QStringList{"a", "c"};
        QTest::newRow("line break closes nothing") << "/a\n/b/" << QStringList{"b"};
        QTest::newRow("unclosed at the end") << "/a/ /b" << QStringList{"a"};
    }
    void delimited_items_pair_slashes_on_one_line() {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QStringList found;
        for (const std::string& item : delimited_items(text.toStdString(), '/')) found << QString::fromStdString(item);
        QCOMPARE(found, items);
    }

    // A shuffle item with an unusable value still names its menu entry, but its percent reads as
    // 0: 150 and 2.5 both give balanced with 0. Reading does not report this; naming such values
    // is left to untaken_text.
    void reading_sets_shuffle_and_seed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("balanced");  // -1: the menu is not named
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("seed");  // "-": the seed is not named
        QTest::newRow("no shuffle item sets the scale to 0") << "/a/" << -1 << 0 << "-";
        QTest::newRow("balanced") << "/shuffle_balanced 40/" << 1 << 40 << "-";
        QTest::newRow("unbalanced") << "/shuffle_unbalanced 7/" << 0 << 7 << "-";
        QTest::newRow("above the scale is no percent") << "/shuffle_balanced 150/" << 1 << 0 << "-";
        QTest::newRow("not a whole number") << "/shuffle_balanced 2.5/" << 1 << 0 << "-";
        QTest::newRow("seed") << "/seed abc/" << -1 << 0 << "abc";
        QTest::newRow("a flag whose item holds seed") << "/seed_stamp/ /seeded run/" << -1 << 0 << "-";
        QTest::newRow("seed item among flags") << "/seed_stamp/ /seed a seed/" << -1 << 0 << "a seed";
    }
    void reading_sets_shuffle_and_seed() {
        QFETCH(QString, text);
        QFETCH(int, balanced);
        QFETCH(int, percent);
        QFETCH(QString, seed);
        const FlagsetReading reading = read_flagset(text.toStdString());
        QCOMPARE(reading.balanced ? int(*reading.balanced) : -1, balanced);
        QCOMPARE(reading.shuffle_percent, percent);
        QCOMPARE(reading.seed ? QString::fromStdString(*reading.seed) : QString("-"), seed);
    }

    // Since case is lost here, flags whose names differ only in case share one item, which a later
    // test relies on.
    void item_names_are_lower_case_with_underscores() {
        QCOMPARE(item_name("Random Special Attributes"), std::string("random_special_attributes"));
    }

    // The second argument is the balanced choice and the percent. At 0 percent the shuffle command
    // is left out, but the space that would separate it remains, as the last line shows.
    void command_string_ends_in_the_shuffle_command() {
        QCOMPARE(build_command_string({"/a/", "|b 1|"}, {true, 25}),
                 std::string("/a/ |b 1| |shuffle_hitboxes_balanced 25|"));
        QCOMPARE(build_command_string({}, {false, 25}), std::string("|shuffle_hitboxes 25|"));
        QCOMPARE(build_command_string({"|b 1|"}, {false, 0}), std::string("|b 1| "));
    }

    // The same ticks give two texts: the flagset uses names such as /random_sounds/, while the
    // command string holds what the flag stands for, here /random_sfx/. The shuffle likewise turns
    // from an item in slashes into a command in bars.
    void window_starts_with_standard_flags_ticked() {
        WindowUnderTest test;
        QCOMPARE(test.main().flagset_text(), kStartText);
        QCOMPARE(
            test.main().command_string(),
            std::string("/random_hitboxes/ /random_throws/ /random_elements/ /random_attributes/ "
                        "/random_special_attributes/ /random_global/ /random_sfx/ |shuffle_hitboxes_balanced 25|"));
    }

    // A flag's description belongs to its own tab: another tab opens on the welcome text.
    void descriptions_clear_when_the_tab_changes() {
        WindowUnderTest test;
        MainScreen& main = test.main();
        GUIFlag* row = main.all_flags().front();
        // The event is sent straight to the row, so the test needs no real mouse pointer.
        QEnterEvent pointed(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(row, &pointed);
        // Gathers the read-only boxes of all tabs, which leaves out boxes the player types in.
        // With duplicates removed, a list of one text proves that the boxes agree.
        const auto shown = [&] {
            QStringList texts;
            for (const QPlainTextEdit* box : main.tabs()->findChildren<QPlainTextEdit*>()) {
                if (box->isReadOnly()) texts << box->toPlainText();
            }
            texts.removeDuplicates();
            return texts;
        };
        QCOMPARE(shown(), QStringList{row->info_text(false)});
        main.tabs()->setCurrentIndex(2);
        QCOMPARE(shown(), QStringList{texts::kWelcome});
    }

    void ticking_rows_and_shuffle_rebuild_the_text() {
        WindowUnderTest test;
        MainScreen& main = test.main();
        // One row is ticked by a click on the row itself and the other is unticked through its
        // check box; both ways must rebuild the text. The new item stands after /random_sounds/
        // because the text follows the rows, not the clicks.
        QTest::mouseClick(row_named(main, "Chaos Turnips"), Qt::LeftButton);
        QTest::mouseClick(row_named(main, "Random Throws")->findChild<QCheckBox*>(), Qt::LeftButton);
        main.shuffle_menu()->setCurrentIndex(1);
        main.shuffle_scale()->setValue(40);
        QCOMPARE(main.flagset_text(),
                 QString("/random_hitboxes/ /random_elements/ /random_attributes/ /random_special_attributes/ "
                         "/random_global_rules/ /random_sounds/ /chaos_turnips/ /shuffle_unbalanced 40/"));
        // A scale of 0 means no shuffle, so the item goes altogether instead of reading 0.
        main.shuffle_scale()->setValue(0);
        QVERIFY(!main.flagset_text().contains("shuffle"));
    }

    void seed_item_follows_the_field_and_survives_its_removal() {
        WindowUnderTest test;
        MainScreen& main = test.main();
        main.seed_field()->setText("abc");
        // Setting the text from code does not emit editingFinished, so the test emits it as
        // leaving the field would.
        emit main.seed_field()->editingFinished();
        QCOMPARE(main.flagset_text(), "/seed abc/ " + kStartText);
        // The new text has no seed item. Reading it must leave the field alone, and the rebuilt
        // text then takes the seed from there again.
        main.flagset_box()->setPlainText(kStartText);
        main.update_gui();
        QCOMPARE(main.seed(), QString("abc"));
        QCOMPARE(main.flagset_text(), "/seed abc/ " + kStartText);
    }

    void paste_sets_the_window_and_names_unknown_items() {
        WindowUnderTest test;
        MainScreen& main = test.main();
        // Two items touch without a space, one is unknown and a line break stands between others.
        // The seed comes after flags here but first in the rebuilt text, and the ticks that the
        // text does not name are cleared.
        paste(main, "/shuffle_unbalanced 150//chaos_turnips/ /no_such_flag/\n/seed pebbles/ /random_hitboxes/");
        QCOMPARE(ticked_names(main), (QStringList{"Random Hitboxes", "Chaos Turnips"}));
        QCOMPARE(main.shuffle_menu()->currentText(), QString("Unbalanced"));
        // A percent beyond the scale is named, not quietly held to it.
        QCOMPARE(main.shuffle_scale()->value(), 0);
        QCOMPARE(main.seed(), QString("pebbles"));
        QCOMPARE(main.flagset_text(), QString("/seed pebbles/ /random_hitboxes/ /chaos_turnips/"));
        QCOMPARE(test.prompts.information.size(), 1);
        // In the message a refused item is followed by its reason in brackets, so "/chaos_turnips/
        // (" must not occur: that item was taken.
        QVERIFY2(test.prompts.information[0].startsWith("Flagset: The flagset was applied") &&
                     test.prompts.information[0].contains("/shuffle_unbalanced 150/ (the shuffle takes") &&
                     test.prompts.information[0].contains("/no_such_flag/") &&
                     !test.prompts.information[0].contains("/chaos_turnips/ ("),
                 qPrintable(test.prompts.information[0]));
    }

    // Ctrl+V into the box, then leaving it or pressing Randomize! straight away (Alt+R keeps the
    // focus in the box): what no flag takes is named once, before the run is asked for.
    void text_pasted_into_the_box_is_read_as_the_paste_button_reads_it_data() {
        QTest::addColumn<bool>("leave_the_box");
        QTest::newRow("the box is left") << true;
        QTest::newRow("Randomize at once") << false;
    }
    void text_pasted_into_the_box_is_read_as_the_paste_button_reads_it() {
        QFETCH(bool, leave_the_box);
        WindowUnderTest test;
        MainScreen& main = test.main();
        // A widget receives the keyboard focus only in the active window, and the test depends on
        // the box gaining and losing it.
        QApplication::setActiveWindow(test.window.get());
        QPlainTextEdit* box = main.flagset_box();
        box->setFocus();
        QApplication::clipboard()->setText("/seed race/ /random_throws/ /mega_jumps/ |random_sfx 60|");
        // Selecting all first makes the paste replace the start text instead of adding to it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // The spy must exist before the click, since it records only signals emitted after its
        // creation.
        QSignalSpy asked(&main, &MainScreen::randomize_requested);
        if (leave_the_box) main.seed_field()->setFocus();
        // A click made from code does not move the focus, so in the second row the box still has
        // it when the run is asked for.
        pebble::test::button_named(main, "&Randomize!")->click();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(ticked_names(main), QStringList{"Random Throws"});
        QCOMPARE(main.seed(), QString("race"));
        QCOMPARE(main.flagset_text(), QString("/seed race/ /random_throws/"));
        // Leaving the box and then pressing the button must not report the same items twice, and
        // the refused items do not hold back the run.
        QCOMPARE(test.prompts.information.size(), 1);
        QVERIFY2(test.prompts.information[0].contains("/mega_jumps/") &&
                     test.prompts.information[0].contains("|random_sfx 60|"),
                 qPrintable(test.prompts.information[0]));
    }

    // The four slashes of the web address pair into an empty item and "flags", neither of them a
    // known flag, while random_hitboxes stands outside any pair.
    void paste_of_text_with_no_item_changes_nothing_and_says_so_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty clipboard") << "";
        QTest::newRow("a web address") << "https://example.org/flags/random_hitboxes";
        QTest::newRow("a sentence") << "random hitboxes please";
        QTest::newRow("only unknown items") << "/no_such_flag/ /another/";
    }
    void paste_of_text_with_no_item_changes_nothing_and_says_so() {
        QFETCH(QString, text);
        WindowUnderTest test;
        MainScreen& main = test.main();
        // A seed typed beforehand shows whether a refused paste clears the field. The text is then
        // rebuilt by hand, because setText alone does not bring the seed into it.
        main.seed_field()->setText("kept");
        main.update_flagset();
        const QString before = main.flagset_text();
        const QStringList ticked_before = ticked_names(main);
        paste(main, text);
        QCOMPARE(main.flagset_text(), before);
        QCOMPARE(ticked_names(main), ticked_before);
        QCOMPARE(main.seed(), QString("kept"));
        QCOMPARE(test.prompts.information.size(), 1);
        QVERIFY(test.prompts.information[0].contains("holds no flagset"));
        // Compared in both directions: the row that holds the unknown item must have it named, and
        // the other rows must not mention it.
        QCOMPARE(test.prompts.information[0].contains("/no_such_flag/ (no flag has this item"),
                 text.contains("no_such_flag"));
    }

    void an_item_ticks_every_row_of_its_name_in_any_tab() {
        WindowUnderTest test;
        MainScreen& main = test.main();
        // The custom flag's name differs from the standard one only in case, so both give the item
        // /random_hitboxes/. One pasted item ticks both rows, and the rebuilt text then holds it
        // twice.
        QVERIFY(main.custom_editor().add_flag({"random hitboxes", "|hitbox_damage 5|", "", ""}));
        paste(main, "/random_hitboxes/");
        QCOMPARE(ticked_names(main), (QStringList{"Random Hitboxes", "random hitboxes"}));
        QCOMPARE(main.flagset_text(), QString("/random_hitboxes/ /random_hitboxes/"));
    }

    // The box breaks its lines only between items; a copy is the text as printed, without them.
    void copy_puts_the_text_without_line_breaks_on_the_clipboard() {
        WindowUnderTest test;
        MainScreen& main = test.main();
        main.seed_field()->setText("a seed with spaces");
        main.update_flagset();
        // The check for more than one line keeps the loop below from passing on a text that was
        // never broken. The seed with spaces matters here: a break at one of them would leave a
        // line that does not begin and end with a slash.
        const QStringList lines = main.flagset_box()->toPlainText().split('\n');
        QVERIFY2(lines.size() > 1, qPrintable(lines.join('|')));
        for (const QString& line : lines) {
            QVERIFY2(line.startsWith('/') && line.trimmed().endsWith('/'), qPrintable(lines.join('|')));
        }
        main.copy_to_clipboard();
        QCOMPARE(QApplication::clipboard()->text(), main.flagset_text());
        QVERIFY(!main.flagset_text().contains('\n'));
        // Reading the copy back must return the seed whole, spaces included.
        QCOMPARE(read_flagset(main.flagset_text().toStdString()).seed,
                 std::optional<std::string>("a seed with spaces"));
        const auto notes = main.findChildren<QLabel*>();
        // The note must be visible and not merely exist, because a hidden label would also be
        // found among the children.
        QVERIFY(std::any_of(notes.begin(), notes.end(),
                            [](const QLabel* note) { return note->text() == "Copied" && note->isVisible(); }));
    }

    // The '/' would end the seed's item early, and the text would give another game.
    void copy_refuses_a_seed_that_cannot_stand_in_a_flagset() {
        WindowUnderTest test;
        MainScreen& main = test.main();
        // A known text on the clipboard shows afterwards that the refused copy did not touch it.
        // Written out, /seed a/b/ would pair as "seed a" and be read back as the seed a.
        QApplication::clipboard()->setText("before");
        main.seed_field()->setText("a/b");
        main.update_flagset();
        main.copy_to_clipboard();
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
        QCOMPARE(test.prompts.errors,
                 QStringList{"Copy Flagset: The flagset cannot be copied: the seed \"a/b\" holds '/', which would end "
                             "its /seed …/ item in a flagset. Choose a seed without '/'."});
    }

    void browse_fills_the_fields_unless_cancelled() {
        WindowUnderTest test;
        MainScreen& main = test.main();
        // The prompts hold one answer for a file and one for a folder. The second call of each
        // browse finds none left, which counts as cancelling, and must keep the path already in
        // the field.
        test.prompts.files = {"/discs/melee.iso"};
        test.prompts.folders = {"/discs/out"};
        main.browse_file();
        main.browse_folder();
        main.browse_file();  // cancelled
        main.browse_folder();
        QCOMPARE(main.iso_path(), QString("/discs/melee.iso"));
        QCOMPARE(main.output_folder(), QString("/discs/out"));
    }
};

// Supplies main with the application object that the widgets need and runs the test slots. The moc
// file is included afterwards because the Q_OBJECT class is defined in a source file and its
// generated code needs that definition.
QTEST_MAIN(FlagsetTextTest)
#include "flagset_text_test.moc"
