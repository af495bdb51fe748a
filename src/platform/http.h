#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

struct http_result {
    bool ok = false;      // a 2xx answer arrived in time
    int status = 0;       // HTTP status; 0 when no answer came
    QByteArray body;      // the answer's bytes as sent (also for a non-2xx answer)
    QString error;        // why it failed; empty when ok
};

// The most a page may hold. A server that sends more (or announces more) is abandoned as soon as
// that shows, so an endless answer cannot fill the memory before the time-out.
constexpr qint64 http_max_body = qint64(4) << 20;

// One GET of an http or https address, blocking from the caller's view: the caller's thread runs
// a local event loop (user input held back) until the answer, a failure, or `timeout_ms`
// (0 or less: no limit) has passed, when the request is abandoned. An answer of more than
// http_max_body bytes fails like one that never came.
http_result http_get(const QString& url, int timeout_ms);

} // namespace platform
