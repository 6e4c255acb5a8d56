// Every screen at the window's fixed size: no shown widget reaches past the window's edges (what
// sits in a scrolling list is the list's to show). With PEBBLE_SHOTS set, each screen is also
// saved there as a PNG file to look at.
#include <QAbstractScrollArea>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>

#include "application.hpp"
#include "support/local_http_server.hpp"
#include "support/window_under_test.hpp"
#include "window/generating_screen.hpp"
#include "window/gui_flag.hpp"
#include "window/main_screen.hpp"
#include "window/result_screen.hpp"

using namespace pebble::gui;
using pebble::test::LocalHttpServer;
using pebble::test::WindowUnderTest;

namespace {

// The walk starts at the parent, so a scrolling list is not excused by itself. Only what lies
// under the viewport counts: the viewport and the scroll bars belong to the area directly and are
// still checked against the window.
bool inside_a_scrolling_list(const QWidget* widget, const QWidget* window) {
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up);
            area && area->viewport()->isAncestorOf(widget))
            return true;
    }
    return false;
}

// The shown widgets that reach past the window's rectangle, named with where they are.
QStringList clipped_widgets(const QWidget& window) {
    QStringList clipped;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // isVisibleTo() leaves out the pages of tabs not selected, which is why callers go through
        // the tabs one by one. Child widgets that are windows of their own are skipped, as they
        // are not drawn inside this one.
        if (!widget->isVisibleTo(&window) || widget->isWindow() || inside_a_scrolling_list(widget, &window)) continue;
        // Positions are relative to each widget's parent, so they are mapped to the window first.
        // In a window 800 wide, a widget at x 790 and 20 wide ends at 810 and is reported.
        const QRect where(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        if (!window.rect().contains(where)) {
            // Reading the text as a property works for any class; a widget without one gives an
            // empty name.
            const QString name = widget->property("text").toString();
            clipped << QString("%1 \"%2\" at %3,%4 %5x%6")
                           .arg(widget->metaObject()->className(), name)
                           .arg(where.x())
                           .arg(where.y())
                           .arg(where.width())
                           .arg(where.height());
        }
    }
    return clipped;
}

void check_screen(PebblestormWindow& window, const QString& name) {
    // Lets pending layout requests finish, so the sizes measured below are the settled ones.
    QCoreApplication::processEvents();
    // A screen whose layout needs more than it has is squeezed: its widgets overlap.
    const QWidget* screen = window.current_screen();
    QVERIFY2(screen->layout()->minimumSize().height() <= screen->height(),
             qPrintable(QString("%1: needs %2 pixels of height, has %3")
                            .arg(name)
                            .arg(screen->layout()->minimumSize().height())
                            .arg(screen->height())));
    const QStringList clipped = clipped_widgets(window);
    QVERIFY2(clipped.isEmpty(), qPrintable(name + ": " + clipped.join("; ")));
    // Reached only when the checks above pass, since QVERIFY2 returns on failure. The name becomes
    // the file name, so it has to be unique among the calls.
    if (const QByteArray shots = qgetenv("PEBBLE_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(shots));
        QVERIFY(window.grab().save(QString::fromLocal8Bit(shots) + "/" + name + ".png"));
    }
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the application's own set-up is in place
    // before a window is built and measured.
    void initTestCase() { set_up_application(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void every_main_screen_tab_fits_with_the_kit_line_shown() {
        pebble::sample::SampleOptions without_kit;
        without_kit.kit = false;
        WindowUnderTest test(pebble::Json::object(), without_kit);
        MainScreen& main = test.main();
        main.seed_field()->setText("a long seed to fill the flagset text");
        // Ticking every row on top of a long seed makes the flagset text long, a harder case for
        // the layout than the default ticks.
        for (GUIFlag* row : main.all_flags()) row->set_ticked(true);
        main.update_flagset();
        for (int tab = 0; tab < main.tabs()->count(); ++tab) {
            main.tabs()->setCurrentIndex(tab);
            check_screen(*test.window, QString("main-no-kit-%1").arg(tab + 1));
        }
        // A row the kit cannot run, under the pointer: not lit, its grey text readable.
        main.tabs()->setCurrentIndex(0);
        GUIFlag* greyed = main.all_flags().front();
        // The row is greyed out by hand, as the layout check needs the look and not the reason for
        // it.
        greyed->setEnabled(false);
        // The event is built and sent directly, so the check does not depend on where the real
        // pointer is. The three points are the position in the row, in the window and on the
        // screen.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), greyed->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(greyed, &enter);
        check_screen(*test.window, "main-greyed-row-pointed");
    }

    void the_generating_and_result_screens_fit_with_every_row_shown() {
        // The run has to stay in its waiting stage long enough to be measured, so the service it
        // asks must not answer; the test ends the wait itself with Cancel.
        LocalHttpServer server(200, "", LocalHttpServer::Pace::never);
        WindowUnderTest test(
            {{"Online Service", server.https_address().toStdString()}, {"Online Seed", 1}, {"Log", 1}, {"Report", 1}});
        MainScreen& main = test.main();
        for (int tab = 0; tab < main.tabs()->count(); ++tab) {
            main.tabs()->setCurrentIndex(tab);
            check_screen(*test.window, QString("main-%1").arg(tab + 1));
        }
        // A plain selection is enough for the run, as only the screens it passes through matter
        // from here on.
        for (GUIFlag* row : main.all_flags()) row->set_ticked(false);
        main.shuffle_scale()->setValue(0);
        main.iso_field()->setText("melee.iso");
        main.output_field()->setText(".");
        main.seed_field()->setText("layout");
        main.update_flagset();
        test.window->start_randomizer();
        check_screen(*test.window, "generating");
        // An empty result means the stage was reached; otherwise the returned text becomes the
        // failure message.
        const QString waited = pebble::test::wait_during_run(test, [&] {
            return test.window->generating().stage_text() == "Image written; waiting for the online seed service";
        });
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        check_screen(*test.window, "generating-waiting");
        test.window->generating().cancel_button()->click();
        // The image is already written when Cancel is pressed, so giving up the wait leads to the
        // result screen and not back to the main one.
        QTRY_COMPARE(test.window->current_screen(), &test.window->result_screen());
        ResultScreen& result = test.window->result_screen();
        // The warnings and messages are filled in by hand, so the screen is full whatever this run
        // reported.
        result.set_warnings({"The image is larger than a disc holds; Dolphin plays it, a console may not."});
        result.set_messages({"Songs placed: 12", "Text ignored in the commands: \"please\"", "Third line",
                             "Fourth line", "Fifth line", "Sixth line"});
        check_screen(*test.window, "result-no-link");
        // The link is set only after the first check, so the screen is measured both without it
        // and with a long one.
        result.set_share_link("https://seeds.example.org/s/a-rather-long-share-link-for-the-layout");
        check_screen(*test.window, "result-link");
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
