#include "platform/worker_thread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

namespace platform {

namespace {

// Swallows the ticks of every QTimer of the GUI thread but the run's own while it is installed.
// An application-wide filter sees the timer events of every object of that thread; a timer
// whose tick is swallowed stays started, so it simply fires again after the run.
class timer_hold : public QObject {
public:
    explicit timer_hold(const QTimer* own) : own_(own) { QCoreApplication::instance()->installEventFilter(this); }
    ~timer_hold() override { QCoreApplication::instance()->removeEventFilter(this); }
    timer_hold(const timer_hold&) = delete;
    timer_hold& operator=(const timer_hold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::Timer && watched != own_ && qobject_cast<QTimer*>(watched) != nullptr;
    }

private:
    const QTimer* own_;
};

} // namespace

void run_off_gui_thread(const std::function<void()>& work)
{
    std::exception_ptr error;
    std::atomic<bool> done{false};
    QEventLoop loop;
    // The end of the work is seen here by looking at `done`, not by a call the worker posts: the
    // flag is the one thing the two threads share, and its release/acquire order hands the
    // worker's result to this thread.
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (done.load(std::memory_order_acquire))
            loop.quit();
    });
    const timer_hold hold(&watch);
    std::thread t([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        done.store(true, std::memory_order_release);
    });
    watch.start();
    // Entered even when the work is already done: what was posted before the run (a repaint, a
    // resize) is handled during it whatever the two threads' timing, never only after it.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    t.join();
    if (error)
        std::rethrow_exception(error);
}

} // namespace platform
