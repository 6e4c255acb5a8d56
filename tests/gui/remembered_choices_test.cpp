// What the window keeps between starts (ticks, paths, boxes, shuffle, the open tab; never the
// seed), saved as soon as it changes without undoing hand edits, and where the window finds its
// files when started from elsewhere.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

#include "application.hpp"
#include "model/options.hpp"
#include "model/typed_path.hpp"
#include "sample_disc.hpp"
#include "support/window_under_test.hpp"
#include "util/error.hpp"
#include "util/json_file.hpp"
#include "util/program_folder.hpp"
#include "window/gui_flag.hpp"
#include "window/main_screen.hpp"

using namespace pebble;
using namespace pebble::gui;
using pebble::test::check_box_named;
using pebble::test::WindowUnderTest;

namespace {

// Drives main windows through their widgets, then compares Data/options.json, or a second window
// built from it, with what was set. WindowUnderTest holds the window and the recorded prompts;
// restart swaps the window for a new one while the prompts stay. Options paths are relative, so
// the outcome depends on the process's working folder, which StartedElsewhere moves, along with
// XDG_DATA_HOME, for the tests that look for the program's folder. The path clean-up is tested by
// itself, without a window.
std::vector<GUIFlag*> rows_of_tab(const MainScreen& main, int tab) {
    std::vector<GUIFlag*> rows;
    for (GUIFlag* row : main.all_flags()) {
        if (main.tabs()->widget(tab)->isAncestorOf(row)) rows.push_back(row);
    }
    return rows;
}

// Only what reached the disk crosses over, since the new window reads its files afresh. References
// into the old window dangle afterwards, so callers must ask test.main() again.
void restart(WindowUnderTest& test) {
    // The old window goes first: a plain assignment would build the new one, and read the files,
    // while the old one still lived.
    test.window.reset();
    test.window = std::make_unique<PebblestormWindow>(WindowFiles::read(), test.prompts, Random());
    test.window->show();
}

// Leaves the working folder it was in, and the variable it changed, as they were.
struct StartedElsewhere {
    // The initializers record the old folder and variable before the body changes either.
    StartedElsewhere() : previous(std::filesystem::current_path()), data_home(qgetenv("XDG_DATA_HOME")) {
        std::filesystem::create_directory(root / "elsewhere");
        std::filesystem::current_path(root / "elsewhere");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root / "xdg").string()));
    }
    ~StartedElsewhere() {
        // This body runs before the members are destroyed, so the process has left the elsewhere
        // folder by the time root goes.
        std::filesystem::current_path(previous);
        qputenv("XDG_DATA_HOME", data_home);
    }
    test::TempFolder root;
    std::filesystem::path previous;
    QByteArray data_home;
};

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot named without that ending. Each test builds its own window or
// folder, so none relies on what another left.
class RememberedChoicesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { set_up_application(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void ticks_paths_boxes_and_tab_come_back_after_a_restart() {
        WindowUnderTest test;
        MainScreen& main = test.main();
        const std::vector<GUIFlag*> special = rows_of_tab(main, 2);
        // A failed QVERIFY returns from the test, so special[0] and special[1] below are not
        // reached with fewer than two rows.
        QVERIFY(special.size() >= 2);
        // Widgets on a tab that is not current are hidden, so the tab comes forward before its
        // boxes are clicked.
        main.tabs()->setCurrentIndex(2);
        QTest::mouseClick(special[0]->checkbox(), Qt::LeftButton);
        QTest::mouseClick(special[1]->checkbox(), Qt::LeftButton);
        // Saved at once, not only when a run starts.
        const auto saved_ticks = Options::read("Data/options.json").ticked_flags();
        // The optional is tested before it is dereferenced. Looking for the second row clicked
        // shows that the later click was saved too, not just the first.
        QVERIFY(saved_ticks && std::ranges::find(*saved_ticks, special[1]->item_name()) != saved_ticks->end());

        // The restart must bring back a row that is off as well as rows that are on. This one is
        // changed by code, not by a click, and update_flagset() follows it.
        rows_of_tab(main, 0).front()->set_ticked(false);
        main.update_flagset();
        main.iso_field()->setText("  \"/games/my melee.iso\" ");
        // QLineEdit does not emit editingFinished on setText, only when the user presses Return or
        // leaves the field, so the test emits it. The outer spaces and the quotes go; the space
        // within "my melee.iso" stays.
        emit main.iso_field()->editingFinished();
        QCOMPARE(main.iso_field()->text(), QString("/games/my melee.iso"));
        check_box_named(main, "Generate JSON log")->setChecked(true);
        check_box_named(main, "Generate spoiler page")->setChecked(true);
        main.tabs()->setCurrentIndex(3);
        // A seed is typed so that the empty field after the restart proves it was dropped.
        main.seed_field()->setText("not kept");
        main.update_flagset();
        // Copied out now, because main refers to a window that restart destroys.
        const std::vector<std::string> ticked = main.ticked_items();

        restart(test);
        MainScreen& again = test.main();
        // Compares the whole list, order included, so an extra or missing tick fails as well.
        QCOMPARE(again.ticked_items(), ticked);
        QVERIFY(!rows_of_tab(again, 0).front()->ticked());
        QVERIFY(rows_of_tab(again, 2)[0]->ticked() && rows_of_tab(again, 2)[1]->ticked());
        QCOMPARE(again.iso_field()->text(), QString("/games/my melee.iso"));
        QVERIFY(check_box_named(again, "Generate JSON log")->isChecked());
        QVERIFY(check_box_named(again, "Generate spoiler page")->isChecked());
        QCOMPARE(again.tabs()->currentIndex(), 3);
        QVERIFY(again.seed().isEmpty());
        QVERIFY(!again.flagset_text().contains("seed"));
    }

    void the_shuffle_comes_back_after_a_restart() {
        WindowUnderTest test;
        test.main().shuffle_menu()->setCurrentIndex(1);
        test.main().shuffle_scale()->setValue(60);
        restart(test);
        QCOMPARE(test.main().shuffle_menu()->currentText(), QString("Unbalanced"));
        QCOMPARE(test.main().shuffle_scale()->value(), 60);
        // Menu and slider end up in one flag: entry 1, Unbalanced, gives the name and the slider
        // gives the 60.
        QVERIFY(test.main().flagset_text().contains("/shuffle_unbalanced 60/"));
    }

    // The window changes only the members it changed: a service set by hand while it is open,
    // and another window's choices, stay.
    void hand_edits_and_another_window_survive_a_tick() {
        WindowUnderTest test;
        // Both windows have read the options before the edit below, so neither has seen the
        // service. A save that wrote back a window's whole copy would erase it.
        std::unique_ptr<PebblestormWindow> other =
            std::make_unique<PebblestormWindow>(WindowFiles::read(), test.prompts, Random());
        Json on_disk = read_json_file("Data/options.json", 1 << 20);
        on_disk["Online Service"] = "https://seeds.example.org";
        on_disk["Online Service CA"] = "Data/seeds-ca.pem";
        write_json_file("Data/options.json", on_disk);

        test.main().iso_field()->setText("/games/first.iso");
        emit test.main().iso_field()->editingFinished();
        // The second window saves last, and it was built before the first one's path was set, so
        // the path survives only if this save leaves other members alone.
        rows_of_tab(other->main_screen(), 2).front()->set_ticked(true);
        other->main_screen().update_flagset();

        const Options saved = Options::read("Data/options.json");
        QCOMPARE(saved.online_service(), std::string("https://seeds.example.org"));
        QCOMPARE(saved.online_service_authority(), std::string("Data/seeds-ca.pem"));
        QCOMPARE(saved.iso_path(), std::string("/games/first.iso"));
        const auto ticks = saved.ticked_flags();
        QVERIFY(ticks &&
                std::ranges::find(*ticks, rows_of_tab(other->main_screen(), 2).front()->item_name()) != ticks->end());
    }

    void options_that_no_longer_read_are_left_alone() {
        WindowUnderTest test;
        // An array is valid JSON but not the object that options need, so this covers the wrong
        // shape, not broken syntax.
        write_json_file("Data/options.json", Json::array());
        test.main().iso_field()->setText("/games/first.iso");
        emit test.main().iso_field()->editingFinished();
        // simplified() drops the line ends and outer spaces, so only the content counts.
        QCOMPARE(test::read_text("Data/options.json").simplified(), QString("[]"));
        // One edit must give exactly one message.
        QCOMPARE(test.prompts.errors.size(), 1);
        QVERIFY2(test.prompts.errors[0].contains("holds no JSON object"), qPrintable(test.prompts.errors[0]));
    }

    void a_start_changes_nothing_in_the_options_file() {
        WindowUnderTest test;
        const QString before = test::read_text("Data/options.json");
        restart(test);
        // Covers both the closing of the first window and the opening of the second, with the text
        // compared exactly.
        QCOMPARE(test::read_text("Data/options.json"), before);
    }

    void typed_paths_lose_surrounding_spaces_and_quotes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");
        QTest::newRow("spaces") << "  /games/melee.iso \t"
                                << "/games/melee.iso";
        QTest::newRow("double quotes") << "\"C:\\Games\\melee.iso\""
                                       << "C:\\Games\\melee.iso";
        // Needs trimming on both sides of the quotes: the outer spaces go, then the pair of
        // quotes, then the spaces that stood inside them, while the space in "a b.iso" stays.
        QTest::newRow("single quotes and spaces") << " ' /games/a b.iso ' "
                                                  << "/games/a b.iso";
        // Only a matching pair is removed, as a lone quote may belong to the name.
        QTest::newRow("unpaired quote stays") << "\"/games/melee.iso"
                                              << "\"/games/melee.iso";
        QTest::newRow("quote inside stays") << "/games/it's.iso"
                                            << "/games/it's.iso";
        QTest::newRow("only quotes") << "\"\""
                                     << "";
    }
    void typed_paths_lose_surrounding_spaces_and_quotes() {
        QFETCH(QString, typed);
        QFETCH(QString, path);
        QCOMPARE(QString::fromStdString(typed_path(typed.toStdString())), path);
    }

    void started_elsewhere_it_finds_its_folder_in_the_user_data_folder() {
        // Must come before the folder lookups below, which depend on XDG_DATA_HOME.
        StartedElsewhere started;
        const std::filesystem::path home = started.root / "xdg" / "Pebblestorm";
        sample::write_working_folder(home, sample::SampleOptions{});
        // Both front ends name the same per-user folder.
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString(),
                 user_data_folder().string());
        // The process stands in the elsewhere folder, which has no Data, so reaching home takes a
        // move by this call.
        enter_program_folder();
        QCOMPARE(std::filesystem::current_path(), home);
        RecordedPrompts prompts;
        // Built only after the move, because the window's files are found relative to the working
        // folder.
        PebblestormWindow window(WindowFiles::read(), prompts, Random());
        QVERIFY(!window.main_screen().all_flags().empty());
    }

    void with_no_folder_of_its_own_it_names_the_folders_tried() {
        StartedElsewhere started;
        // Stays empty if nothing is thrown, and the comparison below then fails.
        QString message;
        try {
            enter_program_folder();
        } catch (const Error& error) {
            message = error.what();
        }
        // Lists the folders in the order the message must name them: working folder, the program's
        // own folder, per-user folder. Only the start of the message is compared, so its ending
        // may change freely.
        const QString expected = "none of these folders holds Data/options.json:\n  " +
                                 QString::fromStdString((started.root / "elsewhere").string()) + "\n  " +
                                 QCoreApplication::applicationDirPath() + "\n  " +
                                 QString::fromStdString((started.root / "xdg" / "Pebblestorm").string()) +
                                 "\nPut the folder Data that comes with Pebblestorm";
        QVERIFY2(message.startsWith(expected), qPrintable(message));
        // A failed search must leave the working folder where it was.
        QCOMPARE(std::filesystem::current_path(), started.root / "elsewhere");
    }
};

// Supplies the QApplication that initTestCase casts to. The moc include must follow, since a
// Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(RememberedChoicesTest)
#include "remembered_choices_test.moc"
