/*
 * Gives canned HTTP answers to clients under test. The constructor starts listening and ties each
 * new connection either to answer(), which collects the request, or, for the late pace, to a timer
 * that ignores what the request says. How far a connection has got is kept in properties on its
 * own socket, while the last complete request is kept in the server.
 */
#include "support/local_http_server.hpp"

#include <QTimer>

#include <QTcpSocket>

namespace pebble::test {

LocalHttpServer::LocalHttpServer(int status, QByteArray body, Pace pace)
    : status_(status), pace_(pace), body_(std::move(body)) {
    // No port is named, so the system picks a free one, which the address functions read back
    // through serverPort().
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        QTcpSocket* socket = nextPendingConnection();
        if (pace_ == Pace::late) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                socket->readAll();
                // readyRead may fire several times for one request; the property holds it to one
                // timer and one reply.
                if (socket->property("answering").toBool()) return;
                socket->setProperty("answering", true);
                QTimer::singleShot(kLateMs, socket, [this, socket] { socket->write(reply()); });
            });
        } else {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    });
}

QString LocalHttpServer::address() const { return QString("http://127.0.0.1:%1").arg(serverPort()); }
QString LocalHttpServer::https_address() const { return QString("https://127.0.0.1:%1").arg(serverPort()); }

QByteArray LocalHttpServer::reply() const {
    return "HTTP/1.1 " + QByteArray::number(status_) + " Answer\r\nContent-Type: text/plain\r\n" +
           "Content-Length: " + QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
}

void LocalHttpServer::answer(QTcpSocket* socket) {
    const QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    socket->setProperty("received", received);
    const qsizetype header_end = received.indexOf("\r\n\r\n");
    if (header_end < 0) return;
    qsizetype length = 0;
    for (const QByteArray& line : received.left(header_end).split('\n')) {
        if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
    }
    // With header_end at 100 and a length of 20, the request is whole at 124 bytes; until then the
    // next readyRead tries again.
    if (received.size() < header_end + 4 + length) return;
    request_line_ = received.left(received.indexOf("\r\n"));
    request_body_ = received.mid(header_end + 4, length);
    if (pace_ == Pace::never) return;
    if (pace_ == Pace::whole) {
        socket->write(reply());
        socket->disconnectFromHost();
        return;
    }
    // Only the headers go out here, announcing the full Content-Length, so the client keeps
    // waiting for the body.
    socket->write(reply().chopped(body_.size()));
    auto* drip = new QTimer(socket);
    connect(drip, &QTimer::timeout, socket, [this, socket, sent = qsizetype{0}]() mutable {
        if (sent < body_.size()) socket->write(body_.mid(sent++, 1));
    });
    drip->start(50);
}

}  // namespace pebble::test
