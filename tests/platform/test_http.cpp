/*
 * Runs platform::http_get against a loopback server, so no outside network is needed. A test picks
 * the server's behaviour, status line and body, fetches server.url() with a time-out, then
 * inspects ok, status, error and body of the result. Status is 0 where the address was refused,
 * the time-out struck or the page grew too large. The server object must stay alive during the
 * call, so it is declared first in its scope.
 */
#include "platform/http.h"
#include "loopback_server.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

using vztest::loopback_server;

// Bytes a text page of the notice server may carry: GBK text, a NUL, high bytes, CR LF.
QByteArray odd_body()
{
    QByteArray b("<inform>\xB5\xA5\xC9\xAB\xC7\xF2</inform>\r\n1 2020003 01 02 03 04 05 06 07\r\n");
    // The NUL goes in by itself because building a QByteArray from a char pointer stops at the
    // first NUL; inside the literal it would cut the body there.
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
        // The server's text stays available on an error status, unlike the cut-short case below,
        // where the partial body is dropped.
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
        // Port 0 lets the system choose a free port. The probe closes when this block ends, so the
        // request goes to a port number that was valid but no longer has this listener.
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
    // Covers an empty string, plain text, two other schemes, a missing host and a missing scheme.
    // Only the start of the message is compared, so more text may follow it.
    for (const char* url : {"", "not a url", "ftp://127.0.0.1/x", "file:///etc/passwd", "http://", "127.0.0.1/x"}) {
        const platform::http_result r = platform::http_get(QString::fromLatin1(url), 1000);
        EXPECT_FALSE(r.ok) << url;
        EXPECT_EQ(r.status, 0) << url;
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("不是有效的网址"))) << url;
    }
}

TEST(HttpGet, APageOverTheLimitIsRefused)
{
    const QByteArray line(1024, 'x');
    {
        // No length announced and no end: abandoned once the limit is passed, long before the time-out.
        loopback_server server(loopback_server::behaviour::endless, "HTTP/1.1 200 OK", line);
        QElapsedTimer clock;
        clock.start();
        const platform::http_result r = platform::http_get(server.url(), 60000);
        // Half the 60000 time-out, so passing here means the size limit ended the transfer, not
        // the clock.
        EXPECT_LT(clock.elapsed(), 30000);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_GT(server.bytes_sent(), platform::http_max_body);
    }
    struct size_case {
        qint64 size;
        bool ok;
    };
    // The limit is inclusive: exactly http_max_body bytes arrive whole, while one byte more fails
    // with an empty body, not a truncated one.
    for (const size_case c : {size_case{platform::http_max_body, true}, size_case{platform::http_max_body + 1, false}}) {
        loopback_server server(loopback_server::behaviour::answer, "HTTP/1.1 200 OK", QByteArray(c.size, 'y'));
        const platform::http_result r = platform::http_get(server.url(), 60000);
        EXPECT_EQ(r.ok, c.ok) << c.size;
        EXPECT_EQ(r.body.size(), c.ok ? c.size : 0) << c.size;
        EXPECT_EQ(r.error.isEmpty(), c.ok) << c.size;
    }
}
