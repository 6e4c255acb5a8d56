#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

namespace pebble::gui {

// The online seed service as "Online Service" in the options names it. Only https addresses are
// used, so the reply is always from a verified host; plain http is accepted for loopback hosts
// alone, where no network sits between the program and the service (local testing).
class OnlineService {
public:
    explicit OnlineService(const QString& address);

    bool usable() const { return problem_.isEmpty(); }
    // Why the service cannot be used, short enough for the online box's label; empty when it can.
    const QString& problem() const { return problem_; }
    QString host() const { return base_.host(); }
    // The address of the request: the service's address with "/generate" added to its path.
    QUrl generate_url() const;

private:
    QUrl base_;
    QString problem_;
};

// One request for a share link. It runs on the event loop of the thread that starts it (the
// window's), so its result lands there; a reply that is not whole within the time limit is a
// failure, as is any error of the connection or of TLS. A reply longer than any share link is
// cut off unread and gives no link.
class OnlineSeedRequest : public QObject {
    Q_OBJECT
public:
    enum class Outcome { running, link, no_link, failure };

    static constexpr int kTimeLimitMs = 15000;
    static constexpr qint64 kReplyLimit = 64 * 1024;

    OnlineSeedRequest(const OnlineService& service, const QString& seed, const QString& commands,
                      QObject* parent = nullptr, int time_limit_ms = kTimeLimitMs);

    Outcome outcome() const { return outcome_; }
    // The share link when the outcome is `link`.
    const QString& link() const { return link_; }

signals:
    void finished();

private:
    void on_reply(class QNetworkReply* reply);

    QNetworkAccessManager network_;
    Outcome outcome_ = Outcome::running;
    bool timed_out_ = false;
    QString link_;
};

}  // namespace pebble::gui
