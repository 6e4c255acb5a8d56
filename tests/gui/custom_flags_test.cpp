// The custom-flag editor: add, replace, remove, import with its question, export; every change is
// in the catalogue file at once and in the Custom tab's rows.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <QtTest>

#include "flagset/catalogue.hpp"
#include "support/window_under_test.hpp"
#include "window/add_flag_window.hpp"
#include "window/custom_flag_editor.hpp"
#include "window/flag_list.hpp"
#include "window/gui_flag.hpp"
#include "window/main_screen.hpp"
#include "window/remove_flags_window.hpp"

using namespace pebble;
using namespace pebble::gui;
using pebble::test::WindowUnderTest;

namespace {

// Drives the custom-flag editor through its windows or its direct calls and checks the outcome in
// up to three places: the catalogue read again from disk, the rows of the main screen, and the
// messages kept in `test.prompts`. Each test function builds its own `WindowUnderTest`. Answers
// and chosen paths are queued in `test.prompts` before the call that needs them, and a file or
// folder dialog with nothing queued counts as cancelled. Flag lists are compared in order, so a
// flag in the wrong place fails a test as surely as a lost one.
const std::filesystem::path kCustomFile = "Data/custom.json";

QStringList names_in(const Catalogue& catalogue) {
    QStringList names;
    for (const CatalogueFlag& flag : catalogue.flags()) names << QString::fromStdString(flag.name);
    return names;
}

QStringList custom_row_names(const MainScreen& main) {
    QStringList names;
    // Custom rows are taken to be the tail of `all_flags()`. With 42 rows and 2 flags in the
    // catalogue, reading starts at index 40. If the rows lagged one behind the catalogue, the
    // start would fall one too low and a row that is not custom would show up in the result, so
    // stale rows are noticed.
    const std::size_t standard_special_gecko =
        main.all_flags().size() - main.custom_editor().catalogue().flags().size();
    for (std::size_t i = standard_special_gecko; i < main.all_flags().size(); ++i) {
        names << QString::fromStdString(main.all_flags()[i]->flag().name);
    }
    return names;
}

// Fills the Add window and presses Add Flag; returns the window (closed and gone on success).
QPointer<AddFlagWindow> add_through_window(CustomFlagEditor& editor, const QString& name, const QString& credit,
                                           const QString& description, const QString& commands) {
    editor.open_add_flag_window();
    // QPointer turns null when the window is destroyed, so callers read a null result as
    // "accepted" and a non-null one as "still open".
    QPointer<AddFlagWindow> window = editor.add_window();
    window->name_field()->setText(name);
    window->credit_field()->setText(credit);
    window->description_box()->setPlainText(description);
    window->commands_box()->setPlainText(commands);
    window->add_flag();
    // Deferred deletes normally wait for the event loop, which does not run here. Delivering them
    // by hand lets a closed window be destroyed before the pointer is returned; without this,
    // accepted and refused would look alike.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window;
}

void write_file(const QString& path, const QByteArray& text) {
    QFile file(path);
    // QVERIFY returns from this helper only, not from the calling test, which runs on with the
    // failure recorded. The file is flushed and closed when `file` goes out of scope, so it is
    // complete before an import reads it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

class CustomFlagsTest : public QObject {
    Q_OBJECT
private slots:
    void add_stores_one_line_flags_and_replaces_in_place() {
        WindowUnderTest test;
        CustomFlagEditor& editor = test.main().custom_editor();
        QVERIFY(!add_through_window(editor, "Big Hits", "me", "Hits\nhard", "|hitbox_damage\n 200%:200%|"));
        QVERIFY(!add_through_window(editor, "Tiny", "", "", "|hitbox_size 50%:50%|"));
        test.prompts.answers = {false};  // Cancel: the window stays for another name
        QVERIFY(add_through_window(editor, "Big Hits", "you", "Harder", "|hitbox_damage 300%:300%|"));
        // The old credit in the file shows that Cancel left the stored flag untouched, not just
        // the window open.
        QCOMPARE(Catalogue::read(kCustomFile).find("Big Hits")->credit, std::string("me"));
        test.prompts.answers = {true};
        QVERIFY(!add_through_window(editor, "Big Hits", "you", "Harder", "|hitbox_damage 300%:300%|"));
        // Two equal entries: one question for the cancelled attempt and one for the accepted one.
        // Adding the new name "Tiny" asked nothing.
        QCOMPARE(test.prompts.questions,
                 QStringList(2,
                             "Replace: A custom flag named \"Big Hits\" already exists. Replace its commands, "
                             "description and credit?"));

        const Catalogue saved = Catalogue::read(kCustomFile);
        // A replaced flag keeps its place: "Big Hits" stays ahead of "Tiny" instead of moving to
        // the end.
        QCOMPARE(names_in(saved), (QStringList{"Big Hits", "Tiny"}));
        // CatalogueFlag lists name, commands, description, credit, while `add_through_window()`
        // takes name, credit, description, commands. Mixing up the two orders still compiles,
        // since all of them are texts.
        QCOMPARE(*saved.find("Big Hits"), (CatalogueFlag{"Big Hits", "|hitbox_damage 300%:300%|", "Harder", "you"}));
        QCOMPARE(custom_row_names(test.main()), (QStringList{"Big Hits", "Tiny"}));

        QVERIFY(
            !add_through_window(editor, "Joined", "", "Two\nlines", "|hitbox_size 90%:90%|\n|hitbox_damage 90%:90%|"));
        // Line breaks are dropped with nothing put in their place: "Two\nlines" becomes
        // "Twolines", and the two commands meet as "||".
        QCOMPARE(*Catalogue::read(kCustomFile).find("Joined"),
                 (CatalogueFlag{"Joined", "|hitbox_size 90%:90%||hitbox_damage 90%:90%|", "Twolines", ""}));
        QVERIFY(test.prompts.errors.isEmpty());
    }

    void add_refuses_an_empty_name_or_empty_commands() {
        WindowUnderTest test;
        CustomFlagEditor& editor = test.main().custom_editor();
        QVERIFY(add_through_window(editor, "", "", "", "|hitbox_size 110%:110%|"));
        // Commands made of line breaks alone count as empty, as nothing is left once the breaks
        // are dropped.
        QVERIFY(add_through_window(editor, "Blank", "", "", "\n\n"));
        QCOMPARE(test.prompts.errors, (QStringList{"Invalid: Flag name field cannot be empty.",
                                                   "Invalid: Flag commands field cannot be empty."}));
        QVERIFY(Catalogue::read(kCustomFile).flags().empty());
    }

    void reload_unticks_custom_rows() {
        WindowUnderTest test;
        MainScreen& main = test.main();
        QVERIFY(main.custom_editor().add_flag({"First", "|hitbox_size 110%:110%|", "", ""}));
        main.all_flags().back()->set_ticked(true);
        main.update_flagset();
        // Proves that the item was in the text to begin with; otherwise the last check could pass
        // without any row having been ticked.
        QVERIFY(main.flagset_text().contains("/first/"));
        QVERIFY(main.custom_editor().add_flag({"Second", "|hitbox_damage 110%:110%|", "", ""}));
        // Adding "Second" clears the tick on "First", and the text follows without another
        // `update_flagset()` call from here.
        QVERIFY(!main.flagset_text().contains("/first/"));
    }

    void remove_reopens_the_list_until_it_is_empty() {
        WindowUnderTest test;
        CustomFlagEditor& editor = test.main().custom_editor();
        QVERIFY(editor.add_flag({"One", "|hitbox_size 110%:110%|", "", ""}));
        QVERIFY(editor.add_flag({"Two", "|hitbox_damage 110%:110%|", "", ""}));
        editor.open_remove_flags_window();
        QCOMPARE(editor.remove_window()->rows().size(), std::size_t(2));

        test.prompts.answers = {false};  // Cancel: nothing goes
        // Rows are fetched from the editor again for each click, since a removal rebuilds the list
        // and a kept row pointer could dangle.
        QTest::mouseClick(editor.remove_window()->rows()[0]->button(), Qt::LeftButton);
        QCOMPARE(names_in(Catalogue::read(kCustomFile)), (QStringList{"One", "Two"}));
        QCOMPARE(test.prompts.questions,
                 QStringList{
                     "Remove Flag: Remove the custom flag \"One\"? Export your flags first if you may want it back."});
        // One answer for each of the two removals below; the second is still queued when the first
        // click returns.
        test.prompts.answers = {true, true};
        QTest::mouseClick(editor.remove_window()->rows()[0]->button(), Qt::LeftButton);
        QCOMPARE(names_in(Catalogue::read(kCustomFile)), QStringList{"Two"});
        QCOMPARE(custom_row_names(test.main()), QStringList{"Two"});
        QCOMPARE(editor.remove_window()->rows().size(), std::size_t(1));
        QCOMPARE(editor.remove_window()->rows()[0]->key(), std::string("Two"));

        QTest::mouseClick(editor.remove_window()->rows()[0]->button(), Qt::LeftButton);
        QVERIFY(Catalogue::read(kCustomFile).flags().empty());
        QVERIFY(editor.remove_window()->rows().empty());
        bool says_empty = false;
        // The notice may sit at any depth in the window, so all its labels are searched and one
        // match is enough.
        for (const QLabel* label : editor.remove_window()->findChildren<QLabel*>()) {
            says_empty |= label->text() == "But there were not any custom flags...";
        }
        QVERIFY(says_empty);
    }

    void add_refuses_commands_that_cannot_run_and_notes_ones_that_select_nothing() {
        WindowUnderTest test;
        CustomFlagEditor& editor = test.main().custom_editor();
        QPointer<AddFlagWindow> kept_open = add_through_window(editor, "Fiery", "", "", "|hitbox_damage fire|");
        QVERIFY(kept_open);  // the user can fix the commands in place
        QCOMPARE(test.prompts.errors.size(), 1);
        // The message has to quote the offending command as well as carry the fixed opening, so
        // the user can tell which one to mend.
        QVERIFY2(test.prompts.errors[0].startsWith("Invalid: The flag's commands cannot run: ") &&
                     test.prompts.errors[0].contains("|hitbox_damage fire|"),
                 qPrintable(test.prompts.errors[0]));
        QVERIFY(Catalogue::read(kCustomFile).flags().empty());
        kept_open->close();

        // Without the enclosing bars this text holds no command. That is no error: the flag is
        // stored and an information message points it out.
        QVERIFY(!add_through_window(editor, "Words", "", "", "hitbox_damage 120%"));
        QCOMPARE(names_in(Catalogue::read(kCustomFile)), QStringList{"Words"});
        QCOMPARE(test.prompts.information.size(), 1);
        QVERIFY(test.prompts.information[0].contains("select nothing"));
        // Still the one error from "Fiery"; storing "Words" added none.
        QCOMPARE(test.prompts.errors.size(), 1);
    }

    void import_refuses_a_catalogue_with_a_flag_that_cannot_run() {
        WindowUnderTest test;
        CustomFlagEditor& editor = test.main().custom_editor();
        const QString mixed = QDir::current().filePath("mixed.json");
        // "Good" comes first on purpose: an import that stored flags one by one would have saved
        // it before reaching "Bad". The empty catalogue below shows that one bad flag stops the
        // whole import.
        write_file(mixed, R"({"Good": {"Commands": "|hitbox_size 110%:110%|", "Description": "", "Credit": ""},
                              "Bad": {"Commands": "|hitbox_damage fire|", "Description": "", "Credit": ""}})");
        test.prompts.files = {mixed};
        // The answer is yes, so an unchanged catalogue cannot be put down to a cancelled question.
        test.prompts.answers = {true};
        editor.import_custom_json();
        QVERIFY(Catalogue::read(kCustomFile).flags().empty());
        QCOMPARE(test.prompts.errors.size(), 1);
        QVERIFY2(test.prompts.errors[0].startsWith("Invalid: Nothing was imported: the commands of the flag \"Bad\""),
                 qPrintable(test.prompts.errors[0]));
    }

    void import_asks_first_and_refuses_broken_catalogues() {
        WindowUnderTest test;
        CustomFlagEditor& editor = test.main().custom_editor();
        // "Mine" serves twice: it must outlive each cancelled or refused import, and it must be
        // gone after the successful one.
        QVERIFY(editor.add_flag({"Mine", "|hitbox_size 110%:110%|", "", ""}));
        const QString good = QDir::current().filePath("good.json");
        const QString broken = QDir::current().filePath("broken.json");
        // "Zeta" is written before "Alpha" so that file order and alphabetical order differ in the
        // final check.
        write_file(good, R"({"Zeta": {"Commands": "|attribute_jump 110%:130%|", "Description": "z", "Credit": "c"},
                             "Alpha": {"Commands": "|hitbox_smash_damage 120%:140%|", "Description": "a", "Credit": "c"}})");
        write_file(broken, R"({"Half": {"Commands": "|attribute_jump 110%:130%|", "Description": "z"}})");

        editor.import_custom_json();  // the dialog is cancelled: no question either
        test.prompts.files = {good};
        test.prompts.answers = {false};
        editor.import_custom_json();
        QCOMPARE(names_in(Catalogue::read(kCustomFile)), QStringList{"Mine"});

        test.prompts.files = {broken};
        test.prompts.answers = {true};
        editor.import_custom_json();
        QCOMPARE(names_in(Catalogue::read(kCustomFile)), QStringList{"Mine"});
        QCOMPARE(test.prompts.errors.size(), 1);
        QVERIFY(test.prompts.errors[0].contains("the flag \"Half\" has no \"Credit\""));

        const QString cut_short = QDir::current().filePath("cut.json");
        write_file(cut_short, "{\"Half\": {\"Commands\": \"|x|\",\n");
        test.prompts.files = {cut_short};
        test.prompts.answers = {true};
        editor.import_custom_json();
        QCOMPARE(test.prompts.errors.size(), 2);
        QCOMPARE(test.prompts.errors[1],
                 "Import Flags: Nothing was imported: " + cut_short +
                     " is not valid JSON at line 2, column 1: expected a text in double quotes, "
                     "but found the end of the file");
        QCOMPARE(names_in(Catalogue::read(kCustomFile)), QStringList{"Mine"});

        test.prompts.files = {good};
        test.prompts.answers = {true};
        editor.import_custom_json();
        // An import replaces the catalogue instead of merging into it: "Mine" is gone and the
        // flags keep the order of the file.
        QCOMPARE(names_in(Catalogue::read(kCustomFile)), (QStringList{"Zeta", "Alpha"}));
        QCOMPARE(custom_row_names(test.main()), (QStringList{"Zeta", "Alpha"}));
        // The queued yes was used up, so this import did ask before replacing.
        QVERIFY(test.prompts.answers.empty());
    }

    void export_writes_the_catalogue_and_says_where() {
        WindowUnderTest test;
        CustomFlagEditor& editor = test.main().custom_editor();
        QVERIFY(editor.add_flag({"Mine", "|hitbox_size 110%:110%|", "Does a", "me"}));
        editor.export_custom_json();  // cancelled
        const QString folder = QDir::current().filePath("shared");
        QVERIFY(QDir().mkpath(folder));
        test.prompts.folders = {folder};
        editor.export_custom_json();
        // A list of exactly one message also shows that the cancelled export above reported
        // nothing.
        QCOMPARE(test.prompts.information,
                 QStringList{"Export Flags: Exported successfully to: " + folder + "/export.json"});
        // Compared character by character: four-space indents, the keys in the order Commands,
        // Description, Credit, and no line break at the end.
        QCOMPARE(pebble::test::read_text((folder + "/export.json").toStdString()),
                 QString("{\n    \"Mine\": {\n        \"Commands\": \"|hitbox_size 110%:110%|\",\n        "
                         "\"Description\": \"Does a\",\n"
                         "        \"Credit\": \"me\"\n    }\n}"));
    }

    void wheel_over_a_list_scrolls_whole_notches() {
        WindowUnderTest test;
        MainScreen& main = test.main();
        for (int i = 0; i < 30; ++i)
            QVERIFY(main.custom_editor().add_flag({"Flag " + std::to_string(i), "|hitbox_size 110%:110%|", "", ""}));
        main.tabs()->setCurrentIndex(4);
        // The list gets its size once its tab is shown and the pending layout events have run;
        // before that the scroll bar's range cannot be relied on.
        QApplication::processEvents();
        QScrollBar* bar = main.custom_list()->verticalScrollBar();
        QVERIFY(bar->maximum() > 2 * FlagList::kUnitPixels);
        // Qt counts wheel turns in eighths of a degree, 120 to a usual notch, and a negative delta
        // scrolls down. The event goes straight to the viewport, so the real pointer position
        // plays no part.
        const auto wheel = [&](int delta) {
            QWidget* target = main.custom_list()->viewport();
            QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &event);
        };
        wheel(-120);
        QCOMPARE(bar->value(), FlagList::kUnitPixels);
        // Half a notch moves nothing, rather than half a unit.
        wheel(-60);
        QCOMPARE(bar->value(), FlagList::kUnitPixels);
        // Two notches in one event move two units, from 1 to 3.
        wheel(-240);
        QCOMPARE(bar->value(), 3 * FlagList::kUnitPixels);
        // The earlier half notch is not held against a turn the other way: counting it would leave
        // 60 of these 120, and the bar would stay at 3.
        wheel(120);
        QCOMPARE(bar->value(), 2 * FlagList::kUnitPixels);
    }
};

// Supplies `main()` with a QApplication and runs the private slots as tests, so a new slot needs
// no registration. The moc include after it is needed because the Q_OBJECT class is defined in a
// source file.
QTEST_MAIN(CustomFlagsTest)
#include "custom_flags_test.moc"
