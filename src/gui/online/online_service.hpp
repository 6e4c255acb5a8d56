#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <optional>

namespace pebble::gui {

// The online seed service as "Online Service" in the options names it. Only https addresses are
// used, so the reply is always from a verified host; plain http is accepted for loopback hosts
// alone, where no network sits between the program and the service (local testing). A
// self-hosted service with its own certificate authority names that authority's PEM file: it is
// trusted beside the system's, and the host is still verified against them.
class OnlineService {
public:
    explicit OnlineService(const QString& address, const QString& authority_file = {});

    bool usable() const { return problem_.isEmpty(); }
    // Why the service cannot be used, short enough for the online box's label; empty when it can.
    const QString& problem() const { return problem_; }
    QString host() const { return base_.host(); }
    // The address of the request: the service's address with "/generate" added to its path.
    QUrl generate_url() const;
    // The certificates of the named authority file; none when no file is named.
    const QList<QSslCertificate>& authorities() const { return authorities_; }

private:
    QUrl base_;
    QList<QSslCertificate> authorities_;
    QString problem_;
};

// One request for a share link. It runs on the event loop of the thread that starts it (the
// window's), so its result lands there; a reply that is not whole within the time limit is a
// failure, as is any error of the connection or of TLS. A reply longer than any share link is
// cut off unread and gives no link. `finished` is always queued: it reaches its receivers from the
// event loop, never from inside the network code, so a receiver may open a dialog or drop the
// request.
class OnlineSeedRequest : public QObject {
    Q_OBJECT
public:
    enum class Outcome { running, link, no_link, failure };

    static constexpr int kTimeLimitMs = 15000;
    static constexpr qint64 kReplyLimit = 64 * 1024;
    // A refusal's reason is shown only when it is one line of at most this many bytes.
    static constexpr qint64 kRefusalLimit = 400;

    OnlineSeedRequest(const OnlineService& service, const QString& seed, const QString& commands,
                      QObject* parent = nullptr, int time_limit_ms = kTimeLimitMs);
    // Dropped while waiting, the request's reply goes down with it and reports to no one.
    ~OnlineSeedRequest() override;

    Outcome outcome() const { return outcome_; }
    // The share link when the outcome is `link`.
    const QString& link() const { return link_; }
    // Why there is no link, in a player's words, when the outcome is `no_link` or `failure`.
    const QString& reason() const { return reason_; }

signals:
    void finished();

private:
    void on_reply(QNetworkReply* reply);

    QNetworkAccessManager network_;
    QPointer<QNetworkReply> reply_;
    Outcome outcome_ = Outcome::running;
    int time_limit_ms_;
    bool timed_out_ = false;
    QString link_;
    QString reason_;
};

}  // namespace pebble::gui
