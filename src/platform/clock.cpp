#include "platform/clock.h"

#include <QElapsedTimer>

namespace platform {

namespace {

const QElapsedTimer& process_clock()
{
    // A function's static, so a caller in another file's static initialisation finds it started.
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}

// Started while the program is loaded, before main, even when first asked much later.
[[maybe_unused]] const bool started_at_load = (process_clock(), true);

} // namespace

uint32_t tick_count() { return static_cast<uint32_t>(process_clock().elapsed()); }

int64_t microseconds() { return process_clock().nsecsElapsed() / 1000; }

} // namespace platform
