/*
 * Turns an asynchronous Qt network request into one blocking call: the address is checked, the
 * request sent, and a local event loop runs until the reply finishes. The timer and the progress
 * handler share flags with the code after the loop; both stop the request by aborting it, and the
 * flags then decide which failure is reported.
 */
#include "platform/http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace platform {

http_result http_get(const QString& url, int timeout_ms)
{
    http_result result;
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http" && scheme != u"https") || address.host().isEmpty()) {
        result.error = QStringLiteral("不是有效的网址：%1").arg(url);
        return result;
    }
    if (!QCoreApplication::instance()) {
        result.error = QStringLiteral("no application object");
        return result;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);

    QEventLoop loop;
    bool timed_out = false;
    bool too_large = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timed_out = true;
        reply->abort(); // emits finished, which ends the loop
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 announced) {
        // announced is -1 while the length is unknown, so then only the received count can trip
        // this. Exactly 4194304 bytes still passes.
        if (!too_large && (received > http_max_body || announced > http_max_body)) {
            too_large = true;
            reply->abort();
        }
    });
    if (timeout_ms > 0)
        timer.start(timeout_ms);
    // A reply that has already finished will not emit finished again, and with no timer running
    // the loop would then never end.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An aborted reply is already closed, and the body stays empty.
    if (reply->isOpen())
        result.body = reply->readAll();
    too_large = too_large || result.body.size() > http_max_body;
    // A 200 answer cut short ends in the last branch below: ok stays false and the body is
    // dropped, but status still reads 200.
    const bool success_status = result.status >= 200 && result.status <= 299;
    if (too_large) {
        result.error = QStringLiteral("页面超过%1字节").arg(http_max_body);
        result.status = 0;
        result.body.clear();
    } else if (timed_out) {
        // Whatever arrived before the time-out is incomplete.
        result.error = QStringLiteral("连接超时");
        result.status = 0;
        result.body.clear();
    } else if (success_status && reply->error() == QNetworkReply::NoError) {
        result.ok = true;
    } else if (result.status != 0 && !success_status) {
        result.error = QStringLiteral("HTTP %1").arg(result.status);
    } else {
        // No answer at all, or a 2xx answer cut short: the body cannot be trusted.
        result.error = reply->errorString();
        result.body.clear();
    }
    delete reply;
    return result;
}

} // namespace platform
