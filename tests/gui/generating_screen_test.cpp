// The generating screen: its bar follows a real run on a large sample disc, its Cancel button
// stops the run and leaves nothing behind; the result screen shows the seed hash.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTimer>
#include <QtTest>
#include <fstream>

#include "sample_disc.hpp"
#include "support/window_under_test.hpp"
#include "util/version.hpp"
#include "window/generating_screen.hpp"
#include "window/gui_flag.hpp"
#include "window/main_screen.hpp"
#include "window/result_screen.hpp"

using namespace pebble::gui;
using pebble::test::kRunTimeoutMs;
using pebble::test::WindowUnderTest;

namespace {

// Large enough that writing it spans several of the window's polls.
constexpr std::uint64_t kLargeDisc = 512ull << 20;
const QString kOutput = "out/abc - Pebblestorm v" PEBBLE_VERSION ".iso";

// A plain run of seed "abc" on a large sample disc into "out".
void prepare_large_run(WindowUnderTest& test) {
    pebble::sample::SampleOptions options;
    options.pad_to = kLargeDisc;
    pebble::sample::write_sample_image("melee.iso", options);
    MainScreen& main = test.main();
    for (GUIFlag* row : main.all_flags()) row->set_ticked(false);
    main.shuffle_scale()->setValue(0);
    main.iso_field()->setText("melee.iso");
    main.output_field()->setText("out");
    main.seed_field()->setText("abc");
    QVERIFY(QDir().mkpath("out"));
}

bool run_ended(const WindowUnderTest& test) {
    return test.window->current_screen() != test.window->generating_screen();
}

}  // namespace

class GeneratingScreenTest : public QObject {
    Q_OBJECT
private slots:
    void bar_follows_the_run_and_the_result_shows_the_seed_hash() {
        WindowUnderTest test;
        prepare_large_run(test);
        GeneratingScreen& screen = test.window->generating();
        QStringList seen;  // "stage value" each time the bar moves while the screen is up
        connect(screen.progress_bar(), &QProgressBar::valueChanged, &screen, [&](int value) {
            if (!run_ended(test)) seen << screen.stage_text() + " " + QString::number(value);
        });
        test.window->start_randomizer();
        QCOMPARE(screen.progress_bar()->value(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList());
        QCOMPARE(test.window->current_screen(), &test.window->result_screen());

        // The last report the window shows before the result is the finished image.
        QVERIFY2(!seen.isEmpty() && seen.last() == "Writing the image 1000", qPrintable(seen.join(", ")));
        // The code comes from the finished run, which alone knows every file it read.
        QVERIFY2(QRegularExpression("^Seed hash: [A-HJ-NP-Z2-9]{5}-[A-HJ-NP-Z2-9]{5}$")
                     .match(test.window->result_screen().seed_hash_text())
                     .hasMatch(),
                 qPrintable(test.window->result_screen().seed_hash_text()));

        // A second run starts from an empty bar (it replaces the first run's image).
        test.window->generate_again();
        test.prompts.answers = {true};
        test.window->start_randomizer();
        QCOMPARE(screen.progress_bar()->value(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);
    }

    void cancel_leaves_nothing_and_an_earlier_output_intact_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("the Cancel button") << false;
        QTest::newRow("Escape") << true;
    }
    void cancel_leaves_nothing_and_an_earlier_output_intact() {
        QFETCH(bool, escape);
        WindowUnderTest test;
        test.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(test.window.get()));
        prepare_large_run(test);
        const QByteArray earlier = "an earlier output";
        {
            QFile file(kOutput);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        test.prompts.answers = {true};  // replace it: the cancelled run must still leave it whole
        test.window->start_randomizer();
        QCOMPARE(test.window->current_screen(), test.window->generating_screen());
        if (escape) {
            QTest::keyClick(test.window.get(), Qt::Key_Escape);
        } else {
            test.window->generating().cancel_button()->click();
        }
        QVERIFY(!test.window->generating().cancel_button()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(run_ended(test), kRunTimeoutMs);

        QCOMPARE(test.window->current_screen(), &test.main());
        QCOMPARE(test.prompts.errors, QStringList());  // the user's own choice needs no message
        QCOMPARE(QDir("out").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(kOutput).fileName()});
        QFile file(kOutput);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlier);
    }
};

QTEST_MAIN(GeneratingScreenTest)
#include "generating_screen_test.moc"
