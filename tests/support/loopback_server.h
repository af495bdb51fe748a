#pragma once
// A one-page HTTP server on the loopback address for tests of the network code. It runs in the
// test's thread: the local event loop of the request under test services it.
#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace vztest {

class loopback_server {
public:
    // endless: no length announced, and the body sent over and over until the client goes away.
    enum class behaviour { answer, never_answer, cut_short, endless };

    loopback_server(behaviour b, QByteArray status_line, QByteArray body,
                    QByteArray content_type = QByteArrayLiteral("text/plain"))
        : behaviour_(b), status_line_(std::move(status_line)), body_(std::move(body)),
          content_type_(std::move(content_type))
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                ++connections_;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { on_read(s); });
            }
        });
    }

    bool listening() const { return server_.isListening(); }
    QString url(const QString& path = QStringLiteral("/notice.txt")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    QByteArray last_request() const { return request_; }
    int connections() const { return connections_; }
    qint64 bytes_sent() const { return sent_; }

private:
    void on_read(QTcpSocket* s)
    {
        request_ += s->readAll();
        if (!request_.contains("\r\n\r\n") || behaviour_ == behaviour::never_answer)
            return;
        if (behaviour_ == behaviour::endless) {
            s->write(status_line_ + "\r\nContent-Type: " + content_type_ + "\r\nConnection: close\r\n\r\n");
            // Topped up whenever the client has taken what was sent; the socket goes when it hangs up.
            QObject::connect(s, &QTcpSocket::bytesWritten, s, [this, s](qint64 n) {
                sent_ += n;
                if (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < body_.size())
                    s->write(body_);
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            s->write(body_);
            return;
        }
        // A cut-short answer promises more than it sends.
        const qsizetype promised = body_.size() + (behaviour_ == behaviour::cut_short ? 100 : 0);
        s->write(status_line_ + "\r\nContent-Type: " + content_type_ + "\r\nConnection: close\r\n" +
                 "Content-Length: " + QByteArray::number(promised) + "\r\n\r\n" + body_);
        s->disconnectFromHost();
    }

    QTcpServer server_;
    behaviour behaviour_;
    QByteArray status_line_;
    QByteArray body_;
    QByteArray content_type_;
    QByteArray request_;
    int connections_ = 0;
    qint64 sent_ = 0;
};

} // namespace vztest
