#include "platform/http.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// A one-page HTTP server on the loopback address. It runs in the test's thread: http_get's
// local event loop services it while the request is under way.
class loopback_server {
public:
    enum class behaviour { answer, never_answer, cut_short };

    loopback_server(behaviour b, QByteArray status_line, QByteArray body)
        : behaviour_(b), status_line_(std::move(status_line)), body_(std::move(body))
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { on_read(s); });
        });
    }

    bool listening() const { return server_.isListening(); }
    QString url(const QString& path = QStringLiteral("/notice.txt")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    QByteArray last_request() const { return request_; }

private:
    void on_read(QTcpSocket* s)
    {
        request_ += s->readAll();
        if (!request_.contains("\r\n\r\n") || behaviour_ == behaviour::never_answer)
            return;
        QByteArray reply = status_line_ + "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
        if (behaviour_ == behaviour::cut_short) {
            reply += "Content-Length: " + QByteArray::number(body_.size() + 100) + "\r\n\r\n" + body_;
        } else {
            reply += "Content-Length: " + QByteArray::number(body_.size()) + "\r\n\r\n" + body_;
        }
        s->write(reply);
        s->disconnectFromHost();
    }

    QTcpServer server_;
    behaviour behaviour_;
    QByteArray status_line_;
    QByteArray body_;
    QByteArray request_;
};

// Bytes a text page of the notice server may carry: GBK text, a NUL, high bytes, CR LF.
QByteArray odd_body()
{
    QByteArray b("<inform>\xB5\xA5\xC9\xAB\xC7\xF2</inform>\r\n1 2020003 01 02 03 04 05 06 07\r\n");
    b.append('\0');
    b.append("\xFF\xFE tail");
    return b;
}

} // namespace

TEST(HttpGet, ReadsThePageBodyExactly)
{
    loopback_server server(loopback_server::behaviour::answer, "HTTP/1.1 200 OK", odd_body());
    ASSERT_TRUE(server.listening());
    const platform::http_result r = platform::http_get(server.url(), 10000);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, odd_body());
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_TRUE(server.last_request().startsWith("GET /notice.txt HTTP/1.1\r\n"));
}

TEST(HttpGet, FailsOnErrorStatusesAndCutShortAnswers)
{
    {
        loopback_server server(loopback_server::behaviour::answer, "HTTP/1.1 404 Not Found", "no such page");
        const platform::http_result r = platform::http_get(server.url(), 10000);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 404);
        EXPECT_EQ(r.error, QStringLiteral("HTTP 404"));
        EXPECT_EQ(r.body, QByteArray("no such page"));
    }
    {
        loopback_server server(loopback_server::behaviour::answer, "HTTP/1.1 500 Internal Server Error", "");
        const platform::http_result r = platform::http_get(server.url(), 10000);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 500);
    }
    {
        loopback_server server(loopback_server::behaviour::cut_short, "HTTP/1.1 200 OK", "half a page");
        const platform::http_result r = platform::http_get(server.url(), 10000);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.body.isEmpty());
    }
}

TEST(HttpGet, ASilentServerFailsWithinItsTimeOut)
{
    loopback_server server(loopback_server::behaviour::never_answer, "", "");
    QElapsedTimer clock;
    clock.start();
    const platform::http_result r = platform::http_get(server.url(), 500);
    EXPECT_LT(clock.elapsed(), 5000); // returned at all: the time-out abandoned the request
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.error, QStringLiteral("连接超时"));
    EXPECT_TRUE(r.body.isEmpty());
}

TEST(HttpGet, AClosedPortFails)
{
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const platform::http_result r = platform::http_get(QStringLiteral("http://127.0.0.1:%1/").arg(port), 10000);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(HttpGet, RefusesAddressesThatAreNotWebPages)
{
    for (const char* url : {"", "not a url", "ftp://127.0.0.1/x", "file:///etc/passwd", "http://", "127.0.0.1/x"}) {
        const platform::http_result r = platform::http_get(QString::fromLatin1(url), 1000);
        EXPECT_FALSE(r.ok) << url;
        EXPECT_EQ(r.status, 0) << url;
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("不是有效的网址"))) << url;
    }
}
