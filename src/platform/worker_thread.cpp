#include "platform/worker_thread.h"

#include <QCoreApplication>
#include <QEvent>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// The posted events that repaint a window. They are taken out of the queue by type, so every
// other posted event stays where it is, in its order, for the event loop after the run. The
// event dispatcher is never entered during the run: it would deliver the whole queue, the due
// timers and the socket notifiers along with the repaints.
void deliver_repaints()
{
    static constexpr QEvent::Type repaints[] = {QEvent::LayoutRequest, QEvent::UpdateRequest, QEvent::UpdateLater};
    for (const QEvent::Type type : repaints)
        QCoreApplication::sendPostedEvents(nullptr, type);
}

} // namespace

void run_off_gui_thread(const std::function<void()>& work)
{
    std::exception_ptr error;
    std::mutex m;
    std::condition_variable ended;
    bool done = false;
    std::thread t([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(m);
        done = true;
        ended.notify_one();
    });
    // Repaints posted before the run (a status text, the wait window) are delivered during it
    // whatever the two threads' timing, never only after it.
    for (;;) {
        deliver_repaints();
        std::unique_lock<std::mutex> lock(m);
        if (ended.wait_for(lock, std::chrono::milliseconds(15), [&] { return done; }))
            break;
    }
    t.join();
    deliver_repaints();
    if (error)
        std::rethrow_exception(error);
}

} // namespace platform
