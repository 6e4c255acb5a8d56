// The online seed service: which addresses are used, the request against a real local server,
// and what the window makes of each answer.
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include "online/online_service.hpp"
#include "support/local_http_server.hpp"
#include "support/window_under_test.hpp"
#include "window/gui_flag.hpp"
#include "window/main_screen.hpp"
#include "window/result_screen.hpp"
#include "window/texts.hpp"

using namespace pebble;
using namespace pebble::gui;
using pebble::test::LocalHttpServer;
using pebble::test::WindowUnderTest;

Q_DECLARE_METATYPE(OnlineSeedRequest::Outcome)
Q_DECLARE_METATYPE(LocalHttpServer::Pace)

namespace {

constexpr int kAnswerTimeoutMs = 20000;

// A loopback address where nothing listens: a server's port, once it has closed.
QString refused_address() {
    LocalHttpServer server(200, "");
    return server.address();
}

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
        QTest::newRow("https with a path") << "https://example.org/pebble/"
                                           << ""
                                           << "https://example.org/pebble/generate";
        QTest::newRow("plain http elsewhere") << "http://seeds.example.org"
                                              << "Online: needs https"
                                              << "";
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
        if (service.usable()) QCOMPARE(service.generate_url().toString(), url);
    }

    void request_posts_seed_and_commands_and_reads_the_answer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<OnlineSeedRequest::Outcome>("outcome");
        QTest::addColumn<QString>("link");
        QTest::newRow("200 with a link") << 200 << QByteArray("https://seeds.example.org/s/42\n")
                                         << OnlineSeedRequest::Outcome::link << "https://seeds.example.org/s/42";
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
        OnlineSeedRequest request(OnlineService(server.address()), "abc", "|a 1| /b/");
        QSignalSpy finished(&request, &OnlineSeedRequest::finished);
        QVERIFY(finished.wait(kAnswerTimeoutMs));
        QCOMPARE(server.request_line(), QByteArray("POST /generate HTTP/1.1"));
        QCOMPARE(server.request_body(), QByteArray(R"({"seed":"abc","flags":"|a 1| /b/"})"));
        QCOMPARE(request.outcome(), outcome);
        QCOMPARE(request.link(), link);
    }

    void refused_connection_is_a_failure() {
        OnlineSeedRequest request(OnlineService(refused_address()), "abc", "");
        QSignalSpy finished(&request, &OnlineSeedRequest::finished);
        QVERIFY(finished.wait(kAnswerTimeoutMs));
        QCOMPARE(request.outcome(), OnlineSeedRequest::Outcome::failure);
    }

    // A service that never answers, answers a byte at a time or sends more than any link: the
    // request ends within its time limit, and a reply is read only up to its limit.
    void unanswered_slow_or_huge_replies_give_no_link_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<LocalHttpServer::Pace>("pace");
        QTest::addColumn<OnlineSeedRequest::Outcome>("outcome");
        const QByteArray link = "https://seeds.example.org/s/slow";
        QTest::newRow("never") << link << LocalHttpServer::Pace::never << OnlineSeedRequest::Outcome::failure;
        QTest::newRow("trickle") << link << LocalHttpServer::Pace::trickle << OnlineSeedRequest::Outcome::failure;
        QTest::newRow("huge") << link + QByteArray(8 << 20, 'a') << LocalHttpServer::Pace::whole
                              << OnlineSeedRequest::Outcome::no_link;
    }

    void unanswered_slow_or_huge_replies_give_no_link() {
        QFETCH(QByteArray, body);
        QFETCH(LocalHttpServer::Pace, pace);
        QFETCH(OnlineSeedRequest::Outcome, outcome);
        LocalHttpServer server(200, body, pace);
        OnlineSeedRequest request(OnlineService(server.address()), "abc", "", nullptr, 1000);
        QSignalSpy finished(&request, &OnlineSeedRequest::finished);
        QVERIFY(finished.wait(kAnswerTimeoutMs));
        QCOMPARE(request.outcome(), outcome);
        QCOMPARE(request.link(), QString());
    }

    void online_run_shows_the_link_on_the_result_screen() {
        LocalHttpServer server(200, "https://seeds.example.org/s/online");
        WindowUnderTest test({{"Online Service", server.address().toStdString()}, {"Online Seed", 1}});
        QVERIFY(test.main().online_seed());
        run_online(test);
        QTRY_COMPARE_WITH_TIMEOUT(test.window->current_screen(), &test.window->result_screen(), kAnswerTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList());
        QVERIFY(test.window->result_screen().online_rows_shown());
        QCOMPARE(test.window->result_screen().share_link(), QString("https://seeds.example.org/s/online"));
    }

    void network_failure_shows_its_box_and_still_the_result_screen() {
        WindowUnderTest test({{"Online Service", refused_address().toStdString()}, {"Online Seed", 1}});
        run_online(test);
        QTRY_COMPARE_WITH_TIMEOUT(test.window->current_screen(), &test.window->result_screen(), kAnswerTimeoutMs);
        QCOMPARE(test.prompts.errors, QStringList{QString("Network Error: ") + texts::kNetworkError});
        QVERIFY(test.window->result_screen().share_link().isEmpty());
    }

    void without_a_service_the_online_box_is_off_and_disabled() {
        WindowUnderTest test({{"Online Service", ""}, {"Online Seed", 1}});
        QVERIFY(!test.main().online_seed());
    }
};

QTEST_MAIN(OnlineRequestTest)
#include "online_request_test.moc"
