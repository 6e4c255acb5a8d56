/*
 * Judges the service address once, at construction, then posts the seed and flags as JSON and
 * sorts the ending into link, no_link or failure. Both time limits and the size limit work by
 * aborting the reply, which still ends in finished and so in on_reply, the one place that sets the
 * outcome. The request does not test usable() itself, so that belongs before it.
 */
#include "online/online_service.hpp"

#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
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

}  // namespace

OnlineService::OnlineService(const QString& address) : base_(address.trimmed(), QUrl::StrictMode) {
    if (address.trimmed().isEmpty()) {
        problem_ = "Online: no service set";
    } else if (!base_.isValid() || base_.host().isEmpty()) {
        problem_ = "Online: bad address";
    } else if (base_.scheme() != "https" && !(base_.scheme() == "http" && is_loopback(base_.host()))) {
        problem_ = "Online: needs https";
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
    : QObject(parent) {
    QNetworkRequest request(service.generate_url());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setTransferTimeout(time_limit_ms);
    const nlohmann::ordered_json body = {{"seed", seed.toStdString()}, {"flags", commands.toStdString()}};
    const std::string text = body.dump();
    QNetworkReply* reply = network_.post(request, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    connect(reply, &QNetworkReply::finished, this, [this, reply] { on_reply(reply); });
    // The transfer timeout only notices silence; a service that answers a byte at a time is
    // stopped by the whole request's deadline.
    QTimer::singleShot(time_limit_ms, reply, [this, reply] {
        // Set before abort, because abort emits finished and on_reply reads this flag.
        timed_out_ = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // total is -1 while the length is unknown, so the received count has to be tested too.
        if (received > kReplyLimit || total > kReplyLimit) reply->abort();
    });
}

void OnlineSeedRequest::on_reply(QNetworkReply* reply) {
    // The reply is still emitting its signal here, so it can only be deleted once control is back
    // in the event loop.
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply stopped by the deadline may already carry status 200; without the flag it would
    // count as no_link.
    if (!status.isValid() || timed_out_) {
        // No HTTP answer at all: refused, unreachable, timed out or refused by TLS.
        outcome_ = Outcome::failure;
    } else if (status.toInt() == 200 && reply->error() == QNetworkReply::NoError) {
        // One byte beyond the limit tells a body that is too long from one of exactly 65536 bytes.
        const QByteArray body = reply->read(kReplyLimit + 1);
        const auto link = body.size() > kReplyLimit ? std::nullopt : share_link(body);
        outcome_ = link ? Outcome::link : Outcome::no_link;
        if (link) link_ = link->toString();
    } else {
        outcome_ = Outcome::no_link;
    }
    emit finished();
}

}  // namespace pebble::gui
