#pragma once

#include <QByteArray>
#include <QTcpServer>

namespace pebble::test {

// A one-answer HTTP server on the loopback address: it reads each request whole, keeps the last
// one, and answers with the status and body it was given: at once, never, a byte at a time, or
// late (kLateMs after the first bytes, whatever they were). Asked over https it is a listener that
// accepts and never completes the TLS handshake, or answers only once the client gave up.
class LocalHttpServer : public QTcpServer {
    Q_OBJECT
public:
    enum class Pace { whole, never, trickle, late };
    static constexpr int kLateMs = 2000;

    LocalHttpServer(int status, QByteArray body, Pace pace = Pace::whole);

    // "http://127.0.0.1:<port>"
    QString address() const;
    // "https://127.0.0.1:<port>"
    QString https_address() const;
    const QByteArray& request_line() const { return request_line_; }
    const QByteArray& request_body() const { return request_body_; }

private:
    void answer(class QTcpSocket* socket);
    QByteArray reply() const;

    int status_;
    Pace pace_;
    QByteArray body_;
    QByteArray request_line_;
    QByteArray request_body_;
};

}  // namespace pebble::test
