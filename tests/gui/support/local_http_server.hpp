#pragma once

#include <QByteArray>
#include <QTcpServer>

namespace pebble::test {

// A one-answer HTTP server on the loopback address: it reads each request whole, keeps the last
// one, and answers with the status and body it was given: at once, never, or a byte at a time.
class LocalHttpServer : public QTcpServer {
    Q_OBJECT
public:
    enum class Pace { whole, never, trickle };

    LocalHttpServer(int status, QByteArray body, Pace pace = Pace::whole);

    // "http://127.0.0.1:<port>"
    QString address() const;
    const QByteArray& request_line() const { return request_line_; }
    const QByteArray& request_body() const { return request_body_; }

private:
    void answer(class QTcpSocket* socket);

    int status_;
    Pace pace_;
    QByteArray body_;
    QByteArray request_line_;
    QByteArray request_body_;
};

}  // namespace pebble::test
