// The window against the real seed service over TLS, its certificate trusted through the
// options' authority file: the link shown opens the seed's page, and a refusal says why.
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QSlider>
#include <QSslConfiguration>
#include <QtTest>

#include "online/online_service.hpp"
#include "support/program_paths.hpp"
#include "support/test_certificate.hpp"
#include "support/window_under_test.hpp"
#include "window/gui_flag.hpp"
#include "window/main_screen.hpp"
#include "window/result_screen.hpp"

using namespace pebble;
using namespace pebble::gui;
using pebble::test::check_box_named;
using pebble::test::kSeedServicePath;
using pebble::test::TempFolder;
using pebble::test::TestCertificate;
using pebble::test::wait_for_result_screen;
using pebble::test::WindowUnderTest;

// Starts one seed service as a child process and asks it for seeds, first through a whole window
// and then through OnlineSeedRequest directly. initTestCase makes the certificate before the
// service that presents it; the tests share both, and cleanupTestCase stops the service while its
// folder still exists. Answers arrive as signals, awaited with a time limit so that silence fails
// a test instead of hanging it. Outcome is registered as a metatype because a test data column
// carries it.
Q_DECLARE_METATYPE(OnlineSeedRequest::Outcome)

namespace {

// Bounds each single wait, one minute, not a whole test.
constexpr int kAnswerTimeoutMs = 60000;
// An array rather than a pointer, so that sizeof gives its length when the port is cut out.
constexpr char kListening[] = "listening on 127.0.0.1:";

// `pebblestorm-seeds` on a free loopback port over SQLite in `folder`, stopped with SIGTERM.
class RunningService {
public:
    // Blocks until the service has printed a full line, ended or fallen silent for the time limit.
    // It does not throw on failure; callers check port().
    RunningService(const TestCertificate& certificate, const std::filesystem::path& folder) {
        // Error output joins seen_ this way, so a failed start can be explained by what the
        // service printed.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setWorkingDirectory(QString::fromStdString(folder.string()));
        // Port 0 lets the system pick a free one, which is why the real number has to be read from
        // the output. The relative "seeds" falls under the working folder set above.
        process_.start(kSeedServicePath,
                       {"--listen", "127.0.0.1:0", "--cert", QString::fromStdString(certificate.certificate.string()),
                        "--key", QString::fromStdString(certificate.key.string()), "--data", "seeds"});
        while (!seen_.contains('\n') && process_.waitForReadyRead(kAnswerTimeoutMs)) seen_ += process_.readAll();
        if (seen_.startsWith(kListening)) port_ = seen_.mid(sizeof kListening - 1).trimmed().toInt();
    }
    ~RunningService() {
        process_.terminate();
        // Waits for the end, since destroying a QProcess that still runs kills it.
        process_.waitForFinished(kAnswerTimeoutMs);
    }

    int port() const { return port_; }  // 0 when the service did not start
    QString address() const { return QString("https://127.0.0.1:%1").arg(port_); }
    const QByteArray& seen() const { return seen_; }

private:
    QProcess process_;
    QByteArray seen_;
    int port_ = 0;
};

QString text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

class SeedServiceWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        certificate_ = pebble::test::make_test_certificate(folder_.path());
        // A skip here skips all the tests, and it comes before certificate_ is dereferenced.
        if (!certificate_) QSKIP("openssl cannot make a test certificate");
        service_ = std::make_unique<RunningService>(*certificate_, folder_.path());
        QVERIFY2(service_->port() != 0, service_->seen().constData());
    }
    void cleanupTestCase() { service_.reset(); }

    void ticked_box_and_randomize_show_a_link_that_opens_the_seed() {
        // The box starts unticked, so the click below turns it on.
        WindowUnderTest test({{"Online Service", service_->address().toStdString()},
                              {"Online Service CA", certificate_->certificate.string()},
                              {"Online Seed", 0}});
        MainScreen& main = test.main();
        // The label carries the host of the service address without its port.
        QCheckBox* online = check_box_named(main, "Generate on 127.0.0.1");
        QVERIFY(online && online->isEnabled());
        online->click();
        QVERIFY(main.online_seed());
        // Clears the flags and the shuffle, so that the request does not depend on the window's
        // starting choices.
        for (GUIFlag* row : main.all_flags()) row->set_ticked(false);
        main.shuffle_scale()->setValue(0);
        main.iso_field()->setText("melee.iso");
        main.output_field()->setText(".");
        // The ampersand and the quotes show whether the page escapes the seed: & must come back as
        // &amp; and ' as &#39;.
        main.seed_field()->setText("shared & 'pebbles'");
        test.window->start_randomizer();
        // Checked before the wait, so a start refused at once shows its message rather than a
        // timeout.
        QCOMPARE(test.prompts.errors, QStringList());
        const QString waited = wait_for_result_screen(test);
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        QCOMPARE(test.prompts.errors, QStringList());
        const QString link = test.window->result_screen().share_link();
        QVERIFY2(link.startsWith(service_->address() + "/s/"), qPrintable(link));

        // Fetches the page with a client of its own, apart from the window, as someone given the
        // link would.
        QNetworkAccessManager network;
        QNetworkRequest request{QUrl(link)};
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The test certificate is not among the system's authorities, so this client must be given
        // it too or the TLS handshake fails.
        tls.addCaCertificates(QSslCertificate::fromPath(text(certificate_->certificate)));
        request.setSslConfiguration(tls);
        QNetworkReply* page = network.get(request);
        // Connecting after get() loses nothing, because the reply finishes through the event loop,
        // which runs only in wait().
        QSignalSpy finished(page, &QNetworkReply::finished);
        QVERIFY(finished.wait(kAnswerTimeoutMs));
        // Without an HTTP answer the attribute is invalid and toInt() gives 0, so a failed
        // connection fails here too.
        QCOMPARE(page->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        const QByteArray body = page->readAll();
        QVERIFY2(body.contains("<pre id=\"seed\">shared &amp; &#39;pebbles&#39;</pre>"), body.constData());
        page->deleteLater();
    }

    // The named authority is added to the trusted ones, never a way round verification: without
    // it, the same service's certificate is refused.
    void the_service_is_trusted_only_through_its_authority_data() {
        QTest::addColumn<bool>("with_authority");
        QTest::addColumn<OnlineSeedRequest::Outcome>("outcome");
        QTest::newRow("authority named") << true << OnlineSeedRequest::Outcome::link;
        QTest::newRow("no authority") << false << OnlineSeedRequest::Outcome::failure;
    }
    void the_service_is_trusted_only_through_its_authority() {
        QFETCH(bool, with_authority);
        QFETCH(OnlineSeedRequest::Outcome, outcome);
        const OnlineService service(service_->address(), with_authority ? text(certificate_->certificate) : "");
        // The request starts from its constructor; nothing else is called before the wait. It must
        // therefore report through the event loop, since a signal sent during construction would
        // come before the spy exists.
        OnlineSeedRequest request(service, "trusted", "");
        QSignalSpy finished(&request, &OnlineSeedRequest::finished);
        QVERIFY(finished.wait(kAnswerTimeoutMs));
        QCOMPARE(request.outcome(), outcome);
    }

    void an_authority_file_that_holds_no_certificate_leaves_the_box_off() {
        const OnlineService service(service_->address(), text(folder_ / "missing.pem"));
        QCOMPARE(service.problem(), QString("Online: CA file unreadable"));
        // The key file exists and can be read but holds no certificate, and it must give the same
        // problem as the missing file above.
        QCOMPARE(OnlineService(service_->address(), text(certificate_->key)).problem(),
                 QString("Online: CA file unreadable"));
    }

    // The window refuses every seed the service would, so commands it refuses stand for a refusal.
    void a_refusal_gives_the_services_reason() {
        const OnlineService service(service_->address(), text(certificate_->certificate));
        OnlineSeedRequest request(service, "refused", "|no_such_flag 1|");
        QSignalSpy finished(&request, &OnlineSeedRequest::finished);
        QVERIFY(finished.wait(kAnswerTimeoutMs));
        // A refusal is an answer, so it counts as no_link, unlike the failure expected when the
        // certificate is not accepted.
        QCOMPARE(request.outcome(), OnlineSeedRequest::Outcome::no_link);
        QVERIFY2(request.reason().startsWith("the service refused the seed: commands refused: "),
                 qPrintable(request.reason()));
    }

private:
    // Declared first and so destroyed last, after the service that works inside it.
    TempFolder folder_;
    std::optional<TestCertificate> certificate_;
    std::unique_ptr<RunningService> service_;
};

QTEST_MAIN(SeedServiceWindowTest)
#include "seed_service_window_test.moc"
