// Randomize: a real generation on the sample disc behind the generating screen, the result
// screen, the options file, and the runs that must not start or must not count as a success.
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QSlider>
#include <QtTest>

#include "model/options.hpp"
#include "model/output_name.hpp"
#include "support/window_under_test.hpp"
#include "window/gui_flag.hpp"
#include "window/main_screen.hpp"
#include "window/result_screen.hpp"

using namespace pebble;
using namespace pebble::gui;
using pebble::test::WindowUnderTest;

namespace {

constexpr int kRunTimeoutMs = 300000;

// A selection whose command string is empty, with the sample disc and an output folder.
void prepare_plain_run(WindowUnderTest& test) {
    MainScreen& main = test.main();
    for (GUIFlag* row : main.all_flags()) row->set_ticked(false);
    main.shuffle_scale()->setValue(0);
    main.iso_field()->setText("melee.iso");
    main.output_field()->setText("out");
    QVERIFY(QDir().mkpath("out"));
    QCOMPARE(main.command_string(), std::string());
}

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
        QCOMPARE(test.window->current_screen(), test.window->generating_screen());
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList());
        QCOMPARE(test.window->current_screen(), &test.window->result_screen());

        const QString seed = test.window->last_seed();
        QVERIFY(QRegularExpression("^[b-df-hj-np-tv-zB-DF-HJ-NP-TV-Z0-9]{10}$").match(seed).hasMatch());
        QVERIFY(QFile::exists("out/" + seed + " - Pebblestorm v1.0.iso"));
        QVERIFY(test.main().seed().isEmpty());
        QCOMPARE(test.window->result_screen().path_text(), QString("Path: out"));
        QCOMPARE(test.window->result_screen().flagset_text(), QString());
        QVERIFY(!test.window->result_screen().online_rows_shown());

        test.window->generate_again();
        QCOMPARE(test.window->current_screen(), &test.main());
    }

    void typed_seed_names_the_file_and_options_are_saved() {
        WindowUnderTest test;
        prepare_plain_run(test);
        test.main().seed_field()->setText("abc");
        test.main().update_flagset();
        test.window->start_randomizer();
        const Options saved = Options::read("Data/options.json");
        QCOMPARE(saved.iso_path(), std::string("melee.iso"));
        QCOMPARE(saved.output_path(), std::string("out"));
        QCOMPARE(saved.link("Ko-fi"), std::string("https://ko-fi.com/"));  // other keys survive
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList());
        QVERIFY(QFile::exists("out/abc - Pebblestorm v1.0.iso"));
        QCOMPARE(test.window->result_screen().flagset_text(), QString("/seed abc/ "));
    }

    void seeds_that_cannot_be_file_names_are_refused_before_anything_starts_data() {
        QTest::addColumn<QString>("seed");
        QTest::newRow("path separator") << "../escape";
        QTest::newRow("colon") << "a:b";
        QTest::newRow("control character") << "a\tb";
    }
    void seeds_that_cannot_be_file_names_are_refused_before_anything_starts() {
        QFETCH(QString, seed);
        WindowUnderTest test;
        prepare_plain_run(test);
        const QString options_before = pebble::test::read_text("Data/options.json");
        test.main().seed_field()->setText(seed);
        test.window->start_randomizer();
        QCOMPARE(test.window->current_screen(), &test.main());
        QCOMPARE(test.prompts.errors.size(), 1);
        QVERIFY(test.prompts.errors[0].startsWith("Invalid: The seed cannot hold"));
        QCOMPARE(pebble::test::read_text("Data/options.json"), options_before);
        QVERIFY(QDir("out").isEmpty());
    }

    void a_failed_run_shows_its_error_and_returns_to_the_main_screen() {
        WindowUnderTest test;
        prepare_plain_run(test);
        test.main().iso_field()->setText("no-such-disc.iso");
        test.window->start_randomizer();
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.window->current_screen(), &test.main());
        QCOMPARE(test.prompts.errors.size(), 1);
        QVERIFY2(test.prompts.errors[0].startsWith("Generation failed: ") &&
                     test.prompts.errors[0].contains("no-such-disc.iso"),
                 qPrintable(test.prompts.errors[0]));
    }

    // The flagset text the window shows, given to the command line, makes the window's image.
    void flagset_on_the_command_line_gives_the_windows_image() {
        WindowUnderTest test;
        prepare_plain_run(test);
        MainScreen& main = test.main();
        for (const std::size_t row : {std::size_t{1}, std::size_t{3}}) main.all_flags().at(row)->set_ticked(true);
        main.shuffle_menu()->setCurrentIndex(1);
        main.shuffle_scale()->setValue(35);
        main.seed_field()->setText("Round Trip");
        main.update_flagset();
        const QString flagset = main.flagset_text();
        QVERIFY(!main.command_string().empty());
        test.window->start_randomizer();
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList());

        QProcess cli;
        cli.start(PEBBLE_CLI_PATH, {"--flagset", flagset, "melee.iso", "cli.iso"});
        QVERIFY(cli.waitForFinished(kRunTimeoutMs));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        QFile window_image(QString::fromStdString(output_image_path("out", "Round Trip")));
        QFile cli_image("cli.iso");
        QVERIFY(window_image.open(QIODevice::ReadOnly) && cli_image.open(QIODevice::ReadOnly));
        QVERIFY2(window_image.readAll() == cli_image.readAll(), "the two images differ");
    }
};

QTEST_MAIN(RandomizeTest)
#include "randomize_test.moc"
