// The online seed service: which addresses are used, the request against a real local server,
// and what the window makes of each answer.
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include "online/online_service.hpp"
#include "support/local_http_server.hpp"
#include "support/window_under_test.hpp"
#include "util/version.hpp"
#include "window/generating_screen.hpp"
#include "window/gui_flag.hpp"
#include "window/main_screen.hpp"
#include "window/result_screen.hpp"
#include "window/texts.hpp"

using namespace pebble;
using namespace pebble::gui;
using pebble::test::button_named;
using pebble::test::LocalHttpServer;
using pebble::test::wait_during_run;
using pebble::test::wait_for_result_screen;
using pebble::test::WindowUnderTest;

// QTest keeps table cells in a QVariant, so the enums used as columns must be declared as
// metatypes, outside any namespace and before their first use.
Q_DECLARE_METATYPE(OnlineSeedRequest::Outcome)
Q_DECLARE_METATYPE(LocalHttpServer::Pace)

namespace {

// An upper bound and not a delay: the waits that use it end as soon as the signal or condition
// comes.
constexpr int kAnswerTimeoutMs = 20000;
// Longer than any run, slow builds included: the service is still awaited when the run ends.
constexpr int kLongerThanARunMs = 600000;
// Compared for equality with the generating screen's stage text, so the two must be worded alike.
const QString kWaitingStage = "Image written; waiting for the online seed service";

// A loopback address where nothing listens: a server's port, once it has closed.
QString refused_address() {
    // The address is copied into the returned string while the server still listens; the port
    // closes when this local is destroyed on return.
    LocalHttpServer server(200, "");
    return server.address();
}

// Takes only the start of the text, so callers can leave out the parts that vary, such as the
// system's reason in brackets or the time limit. A failed check leaves this helper alone and the
// calling test goes on, though it is marked as failed.
void expect_no_link(const WindowUnderTest& test, const QString& online_text) {
    const ResultScreen& result = test.window->result_screen();
    QVERIFY(result.share_link().isEmpty());
    QVERIFY2(result.online_text().startsWith(online_text), qPrintable(result.online_text()));
    QVERIFY(!result.copy_link_button()->isEnabled());
}

// Starts the plainest run there is, with no flag ticked and the shuffle at 0, and returns while it
// is still going. Callers must then wait for a screen or a stage. The seed "online" also names the
// image, which lands in the working folder itself.
void run_online(WindowUnderTest& test) {
    MainScreen& main = test.main();
    for (GUIFlag* row : main.all_flags()) row->set_ticked(false);
    main.shuffle_scale()->setValue(0);
    main.iso_field()->setText("melee.iso");
    main.output_field()->setText(".");
    main.seed_field()->setText("online");
    test.window->start_randomizer();
}

}  // namespace

class OnlineRequestTest : public QObject {
    Q_OBJECT
private slots:
    void only_https_or_loopback_addresses_are_used_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("url");
        QTest::newRow("none") << ""
                              << "Online: no service set"
                              << "";
        QTest::newRow("https") << "https://seeds.example.org"
                               << ""
                               << "https://seeds.example.org/generate";
        // The slash at the end of the address is not doubled: "/pebble/" becomes
        // "/pebble/generate".
        QTest::newRow("https with a path") << "https://example.org/pebble/"
                                           << ""
                                           << "https://example.org/pebble/generate";
        QTest::newRow("plain http elsewhere") << "http://seeds.example.org"
                                              << "Online: needs https"
                                              << "";
        // The same scheme as the row above, accepted here because the traffic does not leave the
        // machine.
        QTest::newRow("plain http on loopback") << "http://127.0.0.1:8123"
                                                << ""
                                                << "http://127.0.0.1:8123/generate";
        QTest::newRow("not an address") << "seeds example"
                                        << "Online: bad address"
                                        << "";
    }
    void only_https_or_loopback_addresses_are_used() {
        QFETCH(QString, address);
        QFETCH(QString, problem);
        QFETCH(QString, url);
        const OnlineService service(address);
        QCOMPARE(service.problem(), problem);
        // A refused address has no URL to compare, so for those rows the problem text is the whole
        // check.
        if (service.usable()) QCOMPARE(service.generate_url().toString(), url);
    }

    void request_posts_seed_and_commands_and_reads_the_answer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<OnlineSeedRequest::Outcome>("outcome");
        QTest::addColumn<QString>("link");
        // The line end after the address is not part of the link.
        QTest::newRow("200 with a link") << 200 << QByteArray("https://seeds.example.org/s/42\n")
                                         << OnlineSeedRequest::Outcome::link << "https://seeds.example.org/s/42";
        // A success status is not enough: the body must also be a web address, so a file: URL
        // gives no link.
        QTest::newRow("200 with no web address")
            << 200 << QByteArray("file:///etc/passwd") << OnlineSeedRequest::Outcome::no_link << "";
        QTest::newRow("another status") << 503 << QByteArray("busy") << OnlineSeedRequest::Outcome::no_link << "";
    }
    void request_posts_seed_and_commands_and_reads_the_answer() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(OnlineSeedRequest::Outcome, outcome);
        QFETCH(QString, link);
        LocalHttpServer server(status, body);
        // The request is sent by its constructor; there is no separate call to start it. The spy
        // can still be attached afterwards because the answer is handled in the event loop, which
        // first runs in wait() below. A finished signal sent from the constructor itself would be
        // missed.
        OnlineSeedRequest request(OnlineService(server.address()), "abc", "|a 1| /b/");
        QSignalSpy finished(&request, &OnlineSeedRequest::finished);
        QVERIFY(finished.wait(kAnswerTimeoutMs));
        QCOMPARE(server.request_line(), QByteArray("POST /generate HTTP/1.1"));
        // Compared byte for byte: the seed comes before the flags, there are no spaces between the
        // items, and the bars and slashes of the commands are not escaped.
        QCOMPARE(server.request_body(), QByteArray(R"({"seed":"abc","flags":"|a 1| /b/"})"));
        QCOMPARE(request.outcome(), outcome);
        QCOMPARE(request.link(), link);
    }

    void refused_connection_is_a_failure() {
        OnlineSeedRequest request(OnlineService(refused_address()), "abc", "");
        QSignalSpy finished(&request, &OnlineSeedRequest::finished);
        QVERIFY(finished.wait(kAnswerTimeoutMs));
        // A failure means that no complete answer came from the service. An answer that came but
        // holds no link, such as status 503 above, is no_link instead.
        QCOMPARE(request.outcome(), OnlineSeedRequest::Outcome::failure);
    }

    // A service that never answers, answers a byte at a time or sends more than any link: the
    // request ends within its time limit, and a reply is read only up to its limit.
    void unanswered_slow_or_huge_replies_give_no_link_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<LocalHttpServer::Pace>("pace");
        QTest::addColumn<OnlineSeedRequest::Outcome>("outcome");
        const QByteArray link = "https://seeds.example.org/s/slow";
        // The body is a good link even though it is never sent, so a link could not go unnoticed
        // in the checks.
        QTest::newRow("never") << link << LocalHttpServer::Pace::never << OnlineSeedRequest::Outcome::failure;
        // Bytes keep arriving here, so a limit on silence alone would start again with each one;
        // the limit has to cover the whole exchange.
        QTest::newRow("trickle") << link << LocalHttpServer::Pace::trickle << OnlineSeedRequest::Outcome::failure;
        // 8 << 20 is 8388608 bytes after a valid link. The reply starts like a good one, yet it
        // must not be cut at the size limit and taken for a link.
        QTest::newRow("huge") << link + QByteArray(8 << 20, 'a') << LocalHttpServer::Pace::whole
                              << OnlineSeedRequest::Outcome::no_link;
    }

    void unanswered_slow_or_huge_replies_give_no_link() {
        QFETCH(QByteArray, body);
        QFETCH(LocalHttpServer::Pace, pace);
        QFETCH(OnlineSeedRequest::Outcome, outcome);
        LocalHttpServer server(200, body, pace);
        // The last argument is the time limit, 1000 ms. It is far below the 20 seconds waited for
        // the signal, so the wait succeeds only if the request ends by itself.
        OnlineSeedRequest request(OnlineService(server.address()), "abc", "", nullptr, 1000);
        QSignalSpy finished(&request, &OnlineSeedRequest::finished);
        QVERIFY(finished.wait(kAnswerTimeoutMs));
        QCOMPARE(request.outcome(), outcome);
        QCOMPARE(request.link(), QString());
    }

    void online_run_shows_the_link_on_the_result_screen() {
        LocalHttpServer server(200, "https://seeds.example.org/s/online");
        // The server must exist before the window, whose options hold its address, and being
        // declared first it also outlives the window.
        WindowUnderTest test({{"Online Service", server.address().toStdString()}, {"Online Seed", 1}});
        QVERIFY(test.main().online_seed());
        run_online(test);
        // The wait returns an empty string once the result screen is there, and otherwise a text
        // that is used as the failure message.
        const QString waited = wait_for_result_screen(test);
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        QCOMPARE(test.prompts.errors, QStringList());
        QVERIFY(test.window->result_screen().online_rows_shown());
        QCOMPARE(test.window->result_screen().share_link(), QString("https://seeds.example.org/s/online"));
        QCOMPARE(test.window->result_screen().online_text(),
                 QString("Your seed is accessible online at the following link:"));
        QVERIFY(test.window->result_screen().copy_link_button()->isEnabled());
    }

    void network_failure_shows_its_box_and_still_the_result_screen() {
        WindowUnderTest test({{"Online Service", refused_address().toStdString()}, {"Online Seed", 1}});
        run_online(test);
        const QString waited = wait_for_result_screen(test);
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        // Exactly one box, and the run still counts: the image is made without the service, so the
        // user gets the result screen with the reason in place of the link.
        QCOMPARE(test.prompts.errors.size(), 1);
        QVERIFY2(test.prompts.errors[0].startsWith("No share link: Your seed has no share link: the online seed "
                                                   "service could not be reached ("),
                 qPrintable(test.prompts.errors[0]));
        expect_no_link(test, "No share link: the online seed service could not be reached (");
    }

    // A refusal's one line is the reason shown, as plain text; any other answer is only its status.
    void a_refused_answer_is_told_on_the_result_screen_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        // The line end is dropped and a full stop added, so "the seed is empty\n" is shown as "the
        // seed is empty.".
        QTest::newRow("refusal") << 400 << QByteArray("seed refused: the seed is empty\n")
                                 << "No share link: the service refused the seed: seed refused: the seed is empty.";
        // This line already ends in a full stop and gets no second one. The tags must appear as
        // typed and not turn into bold text.
        QTest::newRow("refusal as markup")
            << 400 << QByteArray("<b>no</b>.\r\n") << "No share link: the service refused the seed: <b>no</b>.";
        // The line break in the middle makes it more than one line, so only the status is shown.
        QTest::newRow("refusal of many lines")
            << 429 << QByteArray("slow down\nnow") << "No share link: the online seed service answered with error 429.";
        // The byte 0xFF occurs in no valid UTF-8 text.
        QTest::newRow("refusal not UTF-8")
            << 400 << QByteArray("bad \xff") << "No share link: the online seed service answered with error 400.";
        QTest::newRow("refusal too long")
            << 413 << QByteArray(1000, 'a') << "No share link: the online seed service answered with error 413.";
        QTest::newRow("empty refusal") << 400 << QByteArray("\n")
                                       << "No share link: the online seed service answered with error 400.";
        // A single short line as well, but 503 reports trouble in the service and not a refusal of
        // the seed, so its body is not quoted.
        QTest::newRow("server error") << 503 << QByteArray("busy")
                                      << "No share link: the online seed service answered with error 503.";
    }
    void a_refused_answer_is_told_on_the_result_screen() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        LocalHttpServer server(status, body);
        WindowUnderTest test({{"Online Service", server.address().toStdString()}, {"Online Seed", 1}});
        run_online(test);
        const QString waited = wait_for_result_screen(test);
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        // A service that answered, even with a refusal, raises no error box; the result screen
        // alone tells the reason.
        QCOMPARE(test.prompts.errors, QStringList());
        QCOMPARE(test.window->result_screen().online_text(), shown);
        expect_no_link(test, shown);
    }

    // A listener that takes the connection and never completes TLS, or answers once the time is
    // up: the error box stays open a while (its own event loop running, as a modal box's does)
    // and the window goes on to the result screen and back to the main screen afterwards.
    void a_service_that_never_answers_in_time_ends_at_the_time_limit_data() {
        QTest::addColumn<LocalHttpServer::Pace>("pace");
        QTest::addColumn<int>("time_limit_ms");
        QTest::newRow("never, limit after the run") << LocalHttpServer::Pace::never << 1500;
        // With 1 ms the request has given up long before the image is written, so the failure must
        // be kept until the run ends.
        QTest::newRow("never, limit before the run ends") << LocalHttpServer::Pace::never << 1;
        QTest::newRow("late") << LocalHttpServer::Pace::late << 500;
    }
    void a_service_that_never_answers_in_time_ends_at_the_time_limit() {
        QFETCH(LocalHttpServer::Pace, pace);
        QFETCH(int, time_limit_ms);
        LocalHttpServer server(200, "https://seeds.example.org/s/late", pace);
        // The listener is addressed as https but never completes the handshake, so the time limit
        // has to cover connecting too, not only the wait for a reply.
        WindowUnderTest test({{"Online Service", server.https_address().toStdString()}, {"Online Seed", 1}});
        test.prompts.box_open_ms = 300;
        // Set before run_online(), which starts the request.
        test.window->set_online_time_limit(time_limit_ms);
        run_online(test);
        const QString waited = wait_for_result_screen(test);
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        // Polls, because the box may be recorded a little after the screen has changed.
        QTRY_COMPARE_WITH_TIMEOUT(test.prompts.errors.size(), 1, kAnswerTimeoutMs);
        QVERIFY(test.prompts.errors[0].contains("did not answer within"));
        expect_no_link(test, "No share link: the online seed service did not answer within");
        // Waits past the moment of the late answer with the event loop running, so an answer still
        // being listened for would show up as a second error or a changed screen in the checks
        // below.
        QTest::qWait(LocalHttpServer::kLateMs + 500);  // the late answer comes and finds no one
        QCOMPARE(test.prompts.errors.size(), 1);
        button_named(test.window->result_screen(), "&Generate Another Seed")->click();
        QCOMPARE(test.window->current_screen(), &test.main());
    }

    void cancel_while_waiting_keeps_the_image_and_gives_up_the_link() {
        LocalHttpServer server(200, "", LocalHttpServer::Pace::never);
        WindowUnderTest test({{"Online Service", server.https_address().toStdString()}, {"Online Seed", 1}});
        // Ten minutes, so that the cancel below ends the wait and not the time limit.
        test.window->set_online_time_limit(kLongerThanARunMs);
        run_online(test);
        GeneratingScreen& generating = test.window->generating();
        const QString waited = wait_during_run(
            test, [&] { return generating.stage_text() == kWaitingStage; }, kLongerThanARunMs);
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        // By this stage the image is complete, so cancelling gives up only the link and leads to
        // the result screen. The same button during the run leads back to the main screen, as the
        // next test shows.
        generating.cancel_button()->click();
        QTRY_COMPARE(test.window->current_screen(), &test.window->result_screen());
        expect_no_link(test, "No share link: you stopped waiting for the online seed service.");
        QVERIFY(QFileInfo::exists("online - Pebblestorm v" PEBBLE_VERSION ".iso"));
        QCOMPARE(test.prompts.errors, QStringList());
    }

    void cancel_while_running_drops_the_request_too() {
        LocalHttpServer server(200, "", LocalHttpServer::Pace::never);
        WindowUnderTest test({{"Online Service", server.https_address().toStdString()}, {"Online Seed", 1}});
        run_online(test);
        test.window->generating().cancel_button()->click();
        QTRY_COMPARE(test.window->current_screen(), &test.main());
        // Lets the event loop run for a while, so that a request left over from the cancelled run
        // would have time to report an error.
        QTest::qWait(200);
        QCOMPARE(test.prompts.errors, QStringList());
    }

    void closing_the_window_while_waiting_leaves_nothing_behind() {
        LocalHttpServer server(200, "", LocalHttpServer::Pace::never);
        WindowUnderTest test({{"Online Service", server.https_address().toStdString()}, {"Online Seed", 1}});
        test.window->set_online_time_limit(kLongerThanARunMs);
        run_online(test);
        const QString waited = wait_during_run(
            test, [&] { return test.window->generating().stage_text() == kWaitingStage; }, kLongerThanARunMs);
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        test.window->close();
        // Destroys the window while its request is still open. The prompts belong to the test
        // object and outlive it, so they can be checked afterwards.
        test.window.reset();
        // A timer or reply still tied to the destroyed window would fire during this wait.
        QTest::qWait(500);
        QCOMPARE(test.prompts.errors, QStringList());
    }

    void without_a_service_the_online_box_is_off_and_disabled() {
        // The saved tick is on, but it does not count when there is no service to ask.
        WindowUnderTest test({{"Online Service", ""}, {"Online Seed", 1}});
        QVERIFY(!test.main().online_seed());
    }
};

QTEST_MAIN(OnlineRequestTest)
#include "online_request_test.moc"
