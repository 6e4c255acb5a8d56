// The main screen without the game kit: its line and button make the kit from the ISO Path on the
// worker thread, after which a run works; rows the kit cannot run are greyed out and refused.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "run/game_kit.hpp"
#include "run/make_kit.hpp"
#include "support/window_under_test.hpp"
#include "util/error.hpp"
#include "util/version.hpp"
#include "window/generating_screen.hpp"
#include "window/gui_flag.hpp"
#include "window/main_screen.hpp"
#include "window/result_screen.hpp"
#include "window/texts.hpp"

using namespace pebble::gui;
using pebble::test::kRunTimeoutMs;
using pebble::test::WindowUnderTest;

namespace {

const QString kAnimationFlag = "Random Move Speeds";

pebble::sample::SampleOptions without_kit() {
    pebble::sample::SampleOptions options;
    options.kit = false;
    return options;
}

bool back_from_work(const WindowUnderTest& test) {
    return test.window->current_screen() != test.window->generating_screen();
}

GUIFlag* row_named(const MainScreen& main, const QString& name) {
    for (GUIFlag* row : main.all_flags()) {
        if (QString::fromStdString(row->flag().name) == name) return row;
    }
    return nullptr;
}

// What making the kit from `source` says on the command line, without the "error: " before it.
QString make_kit_error(const std::string& source) {
    try {
        pebble::make_game_kit(source, {});
    } catch (const pebble::Error& error) {
        return error.what();
    }
    return {};
}

}  // namespace

class GameKitTest : public QObject {
    Q_OBJECT
private slots:
    void missing_kit_is_made_from_the_disc_then_a_run_works() {
        WindowUnderTest test(pebble::Json::object(), without_kit());
        MainScreen& main = test.main();
        QVERIFY(!pebble::missing_kit_files().empty());
        QVERIFY(main.kit_line()->isVisible());
        QVERIFY2(main.kit_line()->text().contains("so Randomize is off: press the button"),
                 qPrintable(main.kit_line()->text()));
        QVERIFY(main.make_kit_button()->isVisible());
        QVERIFY(!main.randomize_button()->isEnabled());
        test.window->start_randomizer();  // as Enter in a field would
        QCOMPARE(test.prompts.errors, QStringList{QString("Cannot randomize yet: ") + texts::kKitMissing});
        test.prompts.errors.clear();
        GUIFlag* animation = row_named(main, kAnimationFlag);
        QVERIFY(animation && animation->isEnabled());  // nothing says yet what the kit lacks

        main.iso_field()->setText("melee.iso");
        main.output_field()->setText("out");
        main.seed_field()->setText("abc");
        QVERIFY(QDir().mkpath("out"));
        QStringList stages;  // what the generating screen said each time its bar moved
        GeneratingScreen& screen = test.window->generating();
        connect(screen.progress_bar(), &QProgressBar::valueChanged, &screen,
                [&](int value) { stages << screen.stage_text() + " " + QString::number(value); });
        main.make_kit_button()->click();
        QCOMPARE(test.window->current_screen(), test.window->generating_screen());
        QTRY_VERIFY_WITH_TIMEOUT(back_from_work(test), kRunTimeoutMs);
        QCOMPARE(test.window->current_screen(), &main);
        QCOMPARE(test.prompts.errors, QStringList());
        QVERIFY2(!stages.isEmpty() && stages.last() == "Writing the game kit 1000", qPrintable(stages.join(", ")));
        QCOMPARE(test.prompts.information.size(), 1);
        QVERIFY2(test.prompts.information[0].startsWith("Game kit made: Wrote ") &&
                     test.prompts.information[0].contains("The game kit lacks frame-speed events"),
                 qPrintable(test.prompts.information[0]));
        QVERIFY(pebble::missing_kit_files().empty());
        QVERIFY(!main.kit_line()->isVisible());
        QVERIFY(!main.make_kit_button()->isVisible());
        QVERIFY(main.randomize_button()->isEnabled());

        // The kit made from the disc cannot play animation speed changes: that row is greyed out
        // and says why.
        QVERIFY(!animation->isEnabled());
        QVERIFY2(animation->toolTip().contains("does not play animation speed changes"),
                 qPrintable(animation->toolTip()));
        QVERIFY(row_named(main, "Normalize Hitboxes")->isEnabled());

        // The default ticks run on the kit just made.
        test.window->start_randomizer();
        QTRY_VERIFY_WITH_TIMEOUT(back_from_work(test), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList());
        QCOMPARE(test.window->current_screen(), &test.window->result_screen());
        QVERIFY(QFileInfo::exists("out/abc - Pebblestorm v" PEBBLE_VERSION ".iso"));

        // A greyed-out row ticked anyway (a pasted flagset) is refused by name before any run.
        test.window->generate_again();
        animation->set_ticked(true);
        test.window->start_randomizer();
        QCOMPARE(test.window->current_screen(), &main);
        QCOMPARE(test.prompts.errors.size(), 1);
        QVERIFY2(
            test.prompts.errors[0].startsWith("Cannot randomize yet: The flag \"" + kAnimationFlag + "\" cannot run"),
            qPrintable(test.prompts.errors[0]));
    }

    // Kit files gone while the window is open: the run's refusal points at the button, which is
    // back, not at the command line.
    void a_kit_gone_since_the_start_points_at_the_button() {
        WindowUnderTest test;
        QVERIFY(pebble::missing_kit_files().empty());
        test.main().iso_field()->setText("melee.iso");
        test.main().output_field()->setText(".");
        test.main().seed_field()->setText("gone");
        std::filesystem::remove(std::filesystem::path(pebble::kit_files().front().path));
        test.window->start_randomizer();
        QCOMPARE(test.prompts.errors, QStringList{QString("Cannot randomize yet: ") + texts::kKitMissing});
    }

    void a_kit_that_cannot_be_made_says_why_and_writes_nothing_data() {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("error");  // empty: what the command line says
        QTest::newRow("no ISO Path") << ""
                                     << "Cannot make the game kit yet: Choose the ISO to make the game kit from first.";
        QTest::newRow("no such file") << "nothing.iso"
                                      << "";
        QTest::newRow("not an image") << "Data/standard.json"
                                      << "";
    }

    void a_kit_that_cannot_be_made_says_why_and_writes_nothing() {
        QFETCH(QString, iso);
        QFETCH(QString, error);
        WindowUnderTest test(pebble::Json::object(), without_kit());
        const auto missing = pebble::missing_kit_files().size();
        if (error.isEmpty()) error = "Game kit not made: " + make_kit_error(iso.toStdString());
        QVERIFY(error != "Game kit not made: ");
        test.main().iso_field()->setText(iso);
        test.main().make_kit_button()->click();
        QTRY_VERIFY_WITH_TIMEOUT(back_from_work(test), kRunTimeoutMs);
        QCOMPARE(test.window->current_screen(), &test.main());
        QCOMPARE(test.prompts.errors, QStringList{error});
        QCOMPARE(pebble::missing_kit_files().size(), missing);
        QVERIFY(test.main().kit_line()->isVisible());
    }
};

QTEST_MAIN(GameKitTest)
#include "game_kit_test.moc"
