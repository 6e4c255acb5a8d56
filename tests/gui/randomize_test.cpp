// Randomize: a real generation on the sample disc behind the generating screen, the result
// screen, the options file, and the runs that must not start or must not count as a success.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QtTest>

#include "model/options.hpp"
#include "run/output_name.hpp"
#include "support/program_paths.hpp"
#include "support/temp_folder.hpp"
#include "support/window_under_test.hpp"
#include "util/version.hpp"
#include "window/gui_flag.hpp"
#include "window/main_screen.hpp"
#include "window/result_screen.hpp"

using namespace pebble;
using namespace pebble::gui;
using pebble::test::button_named;
using pebble::test::check_box_named;
using pebble::test::kRunTimeoutMs;
using pebble::test::WindowUnderTest;

namespace {

// A selection whose command string is empty, with the sample disc and an output folder.
void prepare_plain_run(WindowUnderTest& test) {
    // Leaves the seed field as it is, so a test that sets no seed gets a drawn one. The folder is
    // created here because a missing one would raise a question before the run. Tests that need
    // another disc, folder or seed change the field after this call.
    MainScreen& main = test.main();
    for (GUIFlag* row : main.all_flags()) row->set_ticked(false);
    main.shuffle_scale()->setValue(0);
    main.iso_field()->setText("melee.iso");
    main.output_field()->setText("out");
    QVERIFY(QDir().mkpath("out"));
    QCOMPARE(main.command_string(), std::string());
}

// Replaces an existing file, and the bytes are on disk when the function returns, as the QFile
// closes on destruction. The path is relative to the working folder, so the WindowUnderTest must
// be made first.
void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so two missing files would compare equal. Callers
// check first that the image exists or that the command succeeded.
QByteArray read_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the command line on `flagset` (melee.iso to cli.iso) and keeps what it printed; a run that
// fails fails the test.
void run_cli(const QString& flagset, QString& printed) {
    // A failed QVERIFY here returns from this helper only. Callers therefore ask
    // QTest::currentTestFailed() before they use the printed text.
    QProcess cli;
    // The arguments go as a list with no shell between, so a flagset with spaces, bars or slashes
    // arrives as one piece.
    cli.start(pebble::test::kCliPath, {"--flagset", flagset, "melee.iso", "cli.iso"});
    QVERIFY(cli.waitForFinished(kRunTimeoutMs));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    printed = cli.readAllStandardOutput();
}

// True for a failed run as well, which goes back to the main screen, so each test then checks the
// errors or the screen to learn how the run ended. It is also true before the start and relies on
// start_randomizer() having changed the screen already.
bool run_ended(const WindowUnderTest& test) {
    return test.window->current_screen() != test.window->generating_screen();
}

}  // namespace

class RandomizeTest : public QObject {
    Q_OBJECT
private slots:
    void empty_seed_gives_a_vowel_free_seed_and_the_result_screen() {
        WindowUnderTest test;
        prepare_plain_run(test);
        test.window->start_randomizer();
        // The call returns with the generation still going. The QTRY macro below runs the event
        // loop until it ends.
        QCOMPARE(test.window->current_screen(), test.window->generating_screen());
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList());
        QCOMPARE(test.window->current_screen(), &test.window->result_screen());

        const QString seed = test.window->last_seed();
        // The ranges leave out a, e, i, o and u in both cases: 21 letters twice, y included, and
        // 10 digits make 52 possible characters for each of the ten places.
        QVERIFY(QRegularExpression("^[b-df-hj-np-tv-zB-DF-HJ-NP-TV-Z0-9]{10}$").match(seed).hasMatch());
        QVERIFY(QFile::exists("out/" + seed + " - Pebblestorm v" PEBBLE_VERSION ".iso"));
        QCOMPARE(test.window->result_screen().path_text(), QString("Path: out"));
        // The drawn seed is in the flagset text shown and copied, so the text repeats the game.
        QCOMPARE(test.main().seed(), seed);
        // With no flags and no shuffle the seed is the only item of the flagset.
        QCOMPARE(test.window->result_screen().flagset_text(), "/seed " + seed + "/");
        QCOMPARE(test.window->result_screen().seed_text(), "Seed: " + seed);
        // The button copies the bare seed, without the "Seed: " shown in front of it.
        button_named(test.window->result_screen(), "Copy &Seed")->click();
        QCOMPARE(QApplication::clipboard()->text(), seed);
        QVERIFY(!test.window->result_screen().online_rows_shown());

        // The flagset a friend is given makes the same image with the same seed hash.
        QString printed;
        run_cli(test.window->result_screen().flagset_text(), printed);
        // Stops here if the command failed, as the helper's own return does not end this test.
        if (QTest::currentTestFailed()) return;
        // section(' ', -1) takes the last word of the label, which is the hash without its
        // caption.
        QVERIFY2(printed.contains(test.window->result_screen().seed_hash_text().section(' ', -1)), qPrintable(printed));
        QVERIFY2(printed.contains("Flagset: " + test.window->result_screen().flagset_text() + "\n"),
                 qPrintable(printed));
        // Tested with == inside QVERIFY2 so that a mismatch gives one plain sentence and not a
        // dump of image bytes.
        QVERIFY2(read_bytes("out/" + seed + " - Pebblestorm v" PEBBLE_VERSION ".iso") == read_bytes("cli.iso"),
                 "the images differ");

        // A blank seed field asks for a new seed each run.
        test.window->generate_again();
        QCOMPARE(test.window->current_screen(), &test.main());
        QVERIFY(test.main().seed().isEmpty());
        QVERIFY(!test.main().flagset_text().contains("/seed"));
    }

    // The window keeps the lines a run prints (here the songs placed) and shows them as the
    // command line prints them for the same flagset.
    void messages_box_shows_what_the_command_line_prints() {
        // The sample disc needs music here, since the lines compared below are about songs.
        sample::SampleOptions with_music;
        with_music.music = true;
        WindowUnderTest test(Json::object(), with_music);
        prepare_plain_run(test);
        test.main().seed_field()->setText("songs");
        test.main().update_flagset();
        test.window->start_randomizer();
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList());
        const QString shown = test.window->result_screen().messages_text();
        // Makes sure that at least one song line is there, so the comparison below cannot pass on
        // two empty texts.
        QVERIFY2(shown.contains(".hps", Qt::CaseInsensitive), qPrintable(shown));

        QString printed;
        run_cli(test.window->result_screen().flagset_text(), printed);
        if (QTest::currentTestFailed()) return;
        // The command line goes on with a line about the file it wrote, which the window does not
        // show, so only what comes before it is compared. The box's text lacks the last line end,
        // hence the added one.
        QCOMPARE(shown + "\n", printed.left(printed.indexOf("Wrote cli.iso")));
    }

    // What a new user gets without touching a tick: the catalogue's default flags and the
    // default shuffle setting must make a working image.
    void default_ticks_randomize_to_the_result_screen() {
        // Does not use prepare_plain_run(), which would untick the very defaults under test; only
        // the disc and the folder are filled in.
        WindowUnderTest test;
        MainScreen& main = test.main();
        main.iso_field()->setText("melee.iso");
        main.output_field()->setText("out");
        QVERIFY(QDir().mkpath("out"));
        const std::string commands = main.command_string();
        QVERIFY2(commands.find("random_sfx") != std::string::npos, commands.c_str());
        // The shuffle has to be on by itself, in its balanced form and at 25.
        QVERIFY2(commands.find("shuffle_hitboxes_balanced 25") != std::string::npos, commands.c_str());
        test.window->start_randomizer();
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList());
        QCOMPARE(test.window->current_screen(), &test.window->result_screen());
        QVERIFY(QFile::exists("out/" + test.window->last_seed() + " - Pebblestorm v" PEBBLE_VERSION ".iso"));
    }

    void typed_seed_names_the_file_and_options_are_saved() {
        WindowUnderTest test;
        prepare_plain_run(test);
        test.main().seed_field()->setText("abc");
        test.main().update_flagset();
        test.window->start_randomizer();
        // Read right after the start, without waiting for the run, so the choices must have been
        // saved by the time start_randomizer() returns.
        const Options saved = Options::read("Data/options.json");
        QCOMPARE(saved.iso_path(), std::string("melee.iso"));
        QCOMPARE(saved.output_path(), std::string("out"));
        QCOMPARE(saved.link("Ko-fi"), std::string("https://ko-fi.com/"));  // other keys survive
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList());
        QVERIFY(QFile::exists("out/abc - Pebblestorm v" PEBBLE_VERSION ".iso"));
        QCOMPARE(test.window->result_screen().flagset_text(), QString("/seed abc/"));
    }

    // A '/' would also end the seed's item in the flagset the result screen hands out.
    void seeds_that_cannot_be_file_names_are_refused_before_anything_starts_data() {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("refusal");  // how the message starts
        // The check for the flagset comes before the one for file names here, so the message
        // speaks of the item's end and not of a path.
        QTest::newRow("path separator") << "../escape"
                                        << "The seed cannot be written in a flagset: the seed \"../escape\" holds '/', "
                                           "which would end its /seed …/ item in a flagset.";
        QTest::newRow("colon") << "a:b"
                               << "The seed cannot be part of the file name: it holds the character :";
        QTest::newRow("control character") << "a\tb"
                                           << "The seed cannot be part of the file name: it holds control characters";
        // Each 'a' is one byte, so the seed has 300. Of the 240 bytes that the folder allows, 23
        // go to what is added to the seed, which leaves the 217 in the message.
        QTest::newRow("a file name too long for the folder")
            << QString(300, 'a')
            << "Shorten the seed to at most 217 bytes (it has 300). The seed is part of the file names, and this "
               "output folder takes names of up to 240 bytes.";
    }
    void seeds_that_cannot_be_file_names_are_refused_before_anything_starts() {
        QFETCH(QString, seed);
        QFETCH(QString, refusal);
        WindowUnderTest test;
        prepare_plain_run(test);
        // Starting a run saves the options, so an unchanged file shows that the refusal came
        // before that step.
        const QString options_before = pebble::test::read_text("Data/options.json");
        test.main().seed_field()->setText(seed);
        test.window->start_randomizer();
        // Checked at once and without waiting, since a refused seed must never lead to the
        // generating screen.
        QCOMPARE(test.window->current_screen(), &test.main());
        QCOMPARE(test.prompts.errors.size(), 1);
        QVERIFY2(test.prompts.errors[0].startsWith("Cannot randomize yet: " + refusal),
                 qPrintable(test.prompts.errors[0]));
        QCOMPARE(pebble::test::read_text("Data/options.json"), options_before);
        QVERIFY(QDir("out").isEmpty());
    }

    void a_failed_run_shows_its_error_and_returns_to_the_main_screen() {
        WindowUnderTest test;
        prepare_plain_run(test);
        // Replaces the disc set by the helper. A missing source is found by the run itself, so the
        // generating screen does come up and the error follows later.
        test.main().iso_field()->setText("no-such-disc.iso");
        test.window->start_randomizer();
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.window->current_screen(), &test.main());
        QCOMPARE(test.prompts.errors.size(), 1);
        QVERIFY2(test.prompts.errors[0].startsWith("Choose another ISO: ") &&
                     test.prompts.errors[0].contains("no-such-disc.iso"),
                 qPrintable(test.prompts.errors[0]));
    }

    void a_failing_flag_is_named_with_its_tab_before_the_detail() {
        // A hand-edited catalogue can hold a flag the editor would have refused.
        WindowUnderTest test;
        // Written after the WindowUnderTest has made its working folder, and by hand because the
        // editor refuses these commands.
        write_file("Data/custom.json",
                   R"({"Fiery Hits": {"Commands": "|hitbox_damage fire|", "Description": "d", "Credit": "c"}})");
        // The first window was built before the file existed, so a second one is made that reads
        // it. It uses the same prompts, so its errors land in the same list.
        test.window = std::make_unique<PebblestormWindow>(WindowFiles::read(), test.prompts, pebble::Random());
        prepare_plain_run(test);
        // The custom flag is the last row. It is ticked after prepare_plain_run(), which unticks
        // every row.
        test.main().all_flags().back()->set_ticked(true);
        test.window->start_randomizer();
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors.size(), 1);
        const QString& error = test.prompts.errors[0];
        QVERIFY2(
            error.startsWith("Untick or change a flag: The flag \"Fiery Hits\" (Custom Flags tab) cannot be applied") &&
                error.contains("Details: ") && error.contains("|hitbox_damage fire|"),
            qPrintable(error));
    }

    void a_source_that_is_no_disc_is_explained_plainly() {
        WindowUnderTest test;
        prepare_plain_run(test);
        // The file exists and can be read, unlike the missing disc tested above, but its 4096
        // equal bytes make no disc header.
        write_file("notes.iso", QByteArray(4096, 'x'));
        test.main().iso_field()->setText("notes.iso");
        test.window->start_randomizer();
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors.size(), 1);
        QVERIFY2(test.prompts.errors[0].startsWith(
                     "Choose another ISO: The file chosen as ISO Path is not a GameCube disc image."),
                 qPrintable(test.prompts.errors[0]));
    }

    void an_existing_image_is_replaced_only_when_the_user_says_so() {
        WindowUnderTest test;
        prepare_plain_run(test);
        test.main().seed_field()->setText("abc");
        const QString image = "out/abc - Pebblestorm v" PEBBLE_VERSION ".iso";
        write_file(image, "an earlier image");

        // Answers for the questions to come, where false stands for Cancel. The question asked is
        // kept in prompts.questions.
        test.prompts.answers = {false};  // Cancel
        test.window->start_randomizer();
        QCOMPARE(test.prompts.questions.size(), 1);
        QVERIFY(test.prompts.questions[0].startsWith("Replace: \"out/abc - Pebblestorm v" PEBBLE_VERSION
                                                     ".iso\" already exists"));
        QCOMPARE(test.window->current_screen(), &test.main());
        // After Cancel the earlier file must be untouched, not merely still present.
        QCOMPARE(read_bytes(image), QByteArray("an earlier image"));

        // The same start again with nothing else changed; the list is filled anew because the
        // first answer was for the first question.
        test.prompts.answers = {true};  // Replace
        test.window->start_randomizer();
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList());
        // The text written above has 16 bytes, so a size over 1000 shows that a real image took
        // its place.
        QVERIFY(read_bytes(image).size() > 1000);
    }

    // Choosing the source's own name as the output is refused once, plainly, before any question.
    void the_source_as_output_is_refused_before_any_question() {
        WindowUnderTest test;
        prepare_plain_run(test);
        const QString image = "out/abc - Pebblestorm v" PEBBLE_VERSION ".iso";
        // A real disc image is placed under exactly the name that the seed "abc" will give the
        // output, so source and target are one file.
        QVERIFY(QFile::copy("melee.iso", image));
        const QByteArray source = read_bytes(image);
        test.main().iso_field()->setText(image);
        test.main().seed_field()->setText("abc");
        // Consent is ready in case a question is asked, so it is the check that must stop the run
        // and not a missing answer. The empty list of questions below then proves that none came
        // up.
        test.prompts.answers = {true};
        test.window->start_randomizer();
        QCOMPARE(test.prompts.questions, QStringList());
        QCOMPARE(test.prompts.errors,
                 QStringList{"Cannot randomize yet: The output image out/abc - Pebblestorm v" PEBBLE_VERSION
                             ".iso is the image chosen as ISO "
                             "Path itself; choose another path."});
        QCOMPARE(test.window->current_screen(), &test.main());
        QVERIFY(read_bytes(image) == source);
    }

    // A missing output folder is made when the user says so; the result then lists every file
    // written with its size, and the spoiler page opens from there.
    void a_missing_folder_is_offered_and_the_result_lists_the_files_written() {
        WindowUnderTest test;
        prepare_plain_run(test);
        MainScreen& main = test.main();
        // Neither level exists yet, so saying yes has to create "seeds" as well as "today".
        main.output_field()->setText("seeds/today");
        main.seed_field()->setText("abc");
        for (const char* box : {"Generate JSON log", "Generate spoiler page"})
            check_box_named(main, box)->setChecked(true);
        const QString question = "Output Folder: The output folder \"seeds/today\" does not exist. Create it?";
        test.prompts.answers = {false};
        test.window->start_randomizer();
        QCOMPARE(test.prompts.questions, QStringList{question});
        // The outer folder is checked, so a half-made path after the refusal would be noticed too.
        QVERIFY(!QFileInfo::exists("seeds"));
        QCOMPARE(test.window->current_screen(), &main);

        test.prompts.answers = {true};
        test.window->start_randomizer();
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList());
        ResultScreen& result = test.window->result_screen();
        QCOMPARE(test.window->current_screen(), &result);
        QStringList expected;
        // The order matters, as the whole list is compared: image, log, spoiler page.
        for (const auto& [what, name] : {std::pair{"Image", ".iso"}, {"Log", ".json"}, {"Spoiler page", ".html"}}) {
            const QString file = QString("abc - Pebblestorm v" PEBBLE_VERSION) + name;
            const qint64 size = QFileInfo("seeds/today/" + file).size();
            // QFileInfo gives 0 for a file that does not exist, so this covers a missing file as
            // well as an empty one.
            QVERIFY2(size > 0, qPrintable(file));
            // The size is formatted with the user's locale, as on the screen, so the test holds on
            // systems with other number formats.
            expected << QString(what) + ": " + file + " (" + QLocale().formattedDataSize(size) + ")";
        }
        QCOMPARE(result.written_files_text(), expected);

        QList<QUrl> opened;
        // Takes the place of the system's opener, so the test starts no browser and can see which
        // address was asked for.
        result.set_opener([&](const QUrl& url, const std::function<void()>&) { opened << url; });
        QList<QPushButton*> open_buttons;
        for (QPushButton* button : result.findChildren<QPushButton*>()) {
            if (button->text() == "&Open") open_buttons << button;
        }
        // Three files are listed, but only the spoiler page has a button to open it.
        QCOMPARE(open_buttons.size(), 1);
        open_buttons[0]->click();
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile("seeds/today/abc - Pebblestorm v" PEBBLE_VERSION ".html")});
    }

    // Commands no flagset gives are shared as they are, with the seed, and the screen says why.
    void without_a_flagset_the_result_screen_hands_out_the_commands() {
        WindowUnderTest test;
        ResultScreen& result = test.window->result_screen();
        const std::string commands = "|hitbox_damage 5| /seed x/";
        // The screen is filled directly, without a run. An empty first value means that there is
        // no flagset; the reason and the plain commands then take its place.
        result.set_share({std::nullopt, "no choice of catalogue flags and shuffle gives these commands", commands});
        QCOMPARE(result.flagset_text(), QString::fromStdString(commands));
        QCOMPARE(result.no_flagset_text(), QString("No flagset repeats this game: no choice of catalogue flags and "
                                                   "shuffle gives these commands. Share these commands and the seed "
                                                   "instead."));
        // The button hands out whatever the screen shows in place of the flagset, here the
        // commands.
        button_named(result, "Copy &Flags")->click();
        QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(commands));

        // The screen is used again for later runs, so the explanation must go away once a flagset
        // exists.
        result.set_share({"/seed x/", "", "/seed x/"});
        QCOMPARE(result.flagset_text(), QString("/seed x/"));
        QCOMPARE(result.no_flagset_text(), QString());
    }

    void open_folder_that_cannot_open_says_where_the_folder_is() {
        WindowUnderTest test;
        ResultScreen& result = test.window->result_screen();
        result.prepare("out", false);
        QList<QUrl> opened;
        // Calls failed at once, as an opener does that could not open the address; the screen
        // reports this through the prompts.
        result.set_opener([&](const QUrl& url, const std::function<void()>& failed) {
            opened << url;
            failed();
        });
        button_named(result, "Open Folder")->click();
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile("out")});
        QCOMPARE(test.prompts.errors.size(), 1);
        // The box gives the absolute path, although the folder was given as plain "out", so the
        // user can find it by hand.
        QVERIFY2(test.prompts.errors[0].startsWith("Open Folder: ") &&
                     test.prompts.errors[0].endsWith(QDir("out").absolutePath()),
                 qPrintable(test.prompts.errors[0]));
    }

    // The system's own opener, run for real: xdg-open that opens nothing (its exit status says so)
    // or is not there at all is reported, as Qt's opener would not.
    void open_folder_reports_a_system_opener_that_opened_nothing_data() {
        QTest::addColumn<bool>("installed");
        QTest::newRow("xdg-open finds no handler") << true;
        QTest::newRow("no xdg-open") << false;
    }
    void open_folder_reports_a_system_opener_that_opened_nothing() {
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
        // Ends the test here on other systems, before the table row is used or PATH is touched.
        QSKIP("xdg-open is the opener only on Linux and the BSDs");
#endif
        QFETCH(bool, installed);
        WindowUnderTest test;
        // This folder becomes the whole PATH below, so when the row puts no xdg-open in it, none
        // can be found.
        const pebble::test::TempFolder bin;
        if (installed) {
            // Any exit status other than 0 says that nothing was opened. The script names /bin/sh
            // by its full path, so it still runs with the changed PATH.
            write_file(QString::fromStdString((bin / "xdg-open").string()), "#!/bin/sh\nexit 3\n");
            // A newly written file is not executable, and without this the row would test the case
            // of a missing opener a second time.
            std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        }
        const QByteArray path = qgetenv("PATH");
        // PATH belongs to the whole process, so it must be put back for the later tests. The guard
        // is set before the change and also works when a failed check returns early.
        const auto restore_path = qScopeGuard([&] { qputenv("PATH", path); });
        qputenv("PATH", QByteArray::fromStdString(bin.path().string()));
        ResultScreen& result = test.window->result_screen();
        result.prepare("out", false);
        button_named(result, "Open Folder")->click();
        // The opener's exit is only learnt from the event loop, so the error comes some time after
        // the click.
        QTRY_COMPARE(test.prompts.errors.size(), 1);
        QVERIFY2(test.prompts.errors[0].startsWith("Open Folder: Nothing on this system could open it."),
                 qPrintable(test.prompts.errors[0]));
    }

    // The flagset text the window shows, given to the command line, makes the window's image.
    void flagset_on_the_command_line_gives_the_windows_image() {
        WindowUnderTest test;
        prepare_plain_run(test);
        MainScreen& main = test.main();
        // Rows count from 0, so these are the second and the fourth flag.
        for (const std::size_t row : {std::size_t{1}, std::size_t{3}}) main.all_flags().at(row)->set_ticked(true);
        main.shuffle_menu()->setCurrentIndex(1);
        main.shuffle_scale()->setValue(35);
        // The space checks that a seed of two words survives the flagset, the command line and the
        // file name.
        main.seed_field()->setText("Round Trip");
        main.update_flagset();
        // Taken before the run and compared with the result screen afterwards, so a run that
        // changed the typed choices would be noticed.
        const QString flagset = main.flagset_text();
        // Guards against a round trip that carries no commands and would prove little.
        QVERIFY(!main.command_string().empty());
        test.window->start_randomizer();
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList());

        ResultScreen& result = test.window->result_screen();
        QCOMPARE(result.flagset_text(), flagset);
        QCOMPARE(result.no_flagset_text(), QString());

        QString printed;
        run_cli(flagset, printed);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(printed.contains(result.seed_hash_text().section(' ', -1)), qPrintable(printed));
        // The path comes from the program's own naming function, so the test does not depend on
        // how the name is put together.
        QFile window_image(QString::fromStdString(output_image_path("out", "Round Trip").string()));
        QFile cli_image("cli.iso");
        // Both files must open before they are compared, since two failed reads would be equal.
        QVERIFY(window_image.open(QIODevice::ReadOnly) && cli_image.open(QIODevice::ReadOnly));
        QVERIFY2(window_image.readAll() == cli_image.readAll(), "the two images differ");
    }
};

QTEST_MAIN(RandomizeTest)
#include "randomize_test.moc"
