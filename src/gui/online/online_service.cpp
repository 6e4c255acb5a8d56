#include "online/online_service.hpp"

#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>
#include <nlohmann/json.hpp>

namespace pebble::gui {

namespace {

bool is_loopback(const QString& host) {
    if (host.compare("localhost", Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The reply becomes a link only when it is an address a browser may safely open.
std::optional<QUrl> share_link(const QByteArray& body) {
    const QUrl url(QString::fromUtf8(body).trimmed(), QUrl::StrictMode);
    // A body such as "ok" parses as a valid relative URL; the empty host is what rules it out.
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    if (url.scheme() != "https" && url.scheme() != "http") return std::nullopt;
    return url;
}

// A refusal's body as the reason to show: one line of readable UTF-8, else nothing.
std::optional<QString> refusal_line(QByteArray body) {
    if (body.size() > OnlineSeedRequest::kRefusalLimit) return std::nullopt;
    if (body.endsWith('\n')) body.chop(1);
    if (body.endsWith('\r')) body.chop(1);
    QStringDecoder decode(QStringDecoder::Utf8);
    QString line = decode(body);
    if (decode.hasError()) return std::nullopt;
    line = line.trimmed();
    for (const QChar c : line) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph) {
            return std::nullopt;
        }
    }
    // The result screen ends the sentence itself.
    while (line.endsWith('.')) line.chop(1);
    if (line.isEmpty()) return std::nullopt;
    return line;
}

bool is_refusal(int status) { return status >= 400 && status < 500; }

}  // namespace

OnlineService::OnlineService(const QString& address, const QString& authority_file)
    : base_(address.trimmed(), QUrl::StrictMode) {
    if (address.trimmed().isEmpty()) {
        problem_ = "Online: no service set";
    } else if (!base_.isValid() || base_.host().isEmpty()) {
        problem_ = "Online: bad address";
    } else if (base_.scheme() != "https" && !(base_.scheme() == "http" && is_loopback(base_.host()))) {
        problem_ = "Online: needs https";
    } else if (!authority_file.isEmpty()) {
        authorities_ =
            QSslCertificate::fromPath(authority_file, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        if (authorities_.isEmpty()) problem_ = "Online: CA file unreadable";
    }
}

QUrl OnlineService::generate_url() const {
    QUrl url = base_;
    // A base path of /api and one of /api/ both end up as /api/generate, with no doubled slash.
    QString path = url.path();
    while (path.endsWith('/')) path.chop(1);
    url.setPath(path + "/generate");
    return url;
}

OnlineSeedRequest::OnlineSeedRequest(const OnlineService& service, const QString& seed, const QString& commands,
                                     QObject* parent, int time_limit_ms)
    : QObject(parent), time_limit_ms_(time_limit_ms) {
    QNetworkRequest request(service.generate_url());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setTransferTimeout(time_limit_ms);
    if (!service.authorities().isEmpty()) {
        // Added to the trusted authorities; the peer is verified as for any other service.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(service.authorities());
        request.setSslConfiguration(tls);
    }
    const nlohmann::ordered_json body = {{"seed", seed.toStdString()}, {"flags", commands.toStdString()}};
    const std::string text = body.dump();
    QNetworkReply* reply = network_.post(request, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { on_reply(reply); });
    // The transfer timeout only notices silence; a service that answers a byte at a time is
    // stopped by the whole request's deadline.
    QTimer::singleShot(time_limit_ms, reply, [this, reply] {
        timed_out_ = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kReplyLimit || total > kReplyLimit) reply->abort();
    });
}

OnlineSeedRequest::~OnlineSeedRequest() {
    if (reply_) disconnect(reply_, nullptr, this, nullptr);
}

// Called from inside the reply (its abort included): it only records the outcome and leaves
// telling anyone to the event loop.
void OnlineSeedRequest::on_reply(QNetworkReply* reply) {
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The transfer timeout cancels the reply as the deadline does.
    const bool cut_off =
        reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError;
    if (timed_out_ || (!status.isValid() && cut_off)) {
        outcome_ = Outcome::failure;
        reason_ = QString("the online seed service did not answer within %1 seconds").arg(time_limit_ms_ / 1000.0);
    } else if (!status.isValid()) {
        // No HTTP answer at all: refused, unreachable or refused by TLS.
        outcome_ = Outcome::failure;
        reason_ = "the online seed service could not be reached (" + reply->errorString() + ")";
    } else if (status.toInt() == 200) {
        // A reply cut off for its length is never read: part of it could look like a link.
        const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->read(kReplyLimit + 1) : "";
        const auto link = body.size() > kReplyLimit ? std::nullopt : share_link(body);
        outcome_ = link ? Outcome::link : Outcome::no_link;
        if (link) link_ = link->toString();
        if (!link) reason_ = "the online seed service's answer held no web address";
    } else {
        outcome_ = Outcome::no_link;
        const auto line = is_refusal(status.toInt()) ? refusal_line(reply->read(kRefusalLimit + 1)) : std::nullopt;
        reason_ = line ? "the service refused the seed: " + *line
                       : QString("the online seed service answered with error %1").arg(status.toInt());
    }
    QTimer::singleShot(0, this, &OnlineSeedRequest::finished);
}

}  // namespace pebble::gui
