#include "platform/worker_thread.h"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <exception>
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

// What a window shows, put on the screen again as it was last painted. The window system's own
// events wait with every other event, and so does the expose of a window that another one
// covered: without this the part uncovered during the run would show what covered it until the
// run ends. Nothing is painted anew, so no paint handler (which may read the store) runs.
void show_windows_again()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QBackingStore* store = w->isVisible() ? w->backingStore() : nullptr;
        if (store != nullptr && w->windowHandle() != nullptr && w->windowHandle()->isExposed())
            store->flush(QRegion(QRect(QPoint(), w->size())), w->windowHandle());
    }
}

// Ends `loop` at the first paint of a window while it is on the screen: a paint before its
// expose goes nowhere, and one after it is put on the screen in the same step.
class paint_watch : public QObject {
public:
    explicit paint_watch(QWidget* window) : window_(window) { window->installEventFilter(this); }
    ~paint_watch() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }
    paint_watch(const paint_watch&) = delete;
    paint_watch& operator=(const paint_watch&) = delete;

    bool painted() const { return painted_; }
    void end_on_paint(QEventLoop* loop) { loop_ = loop; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == window_ && e->type() == QEvent::Paint && window_->windowHandle() != nullptr
            && window_->windowHandle()->isExposed()) {
            painted_ = true;
            if (loop_ != nullptr)
                loop_->quit();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QEventLoop* loop_ = nullptr;
    bool painted_ = false;
};

} // namespace

void show_painted(QWidget* window, std::chrono::milliseconds limit)
{
    paint_watch watch(window);
    window->show();
    window->raise();
    // A window already on the screen paints here and then.
    window->repaint();
    if (watch.painted())
        return;
    QEventLoop loop;
    watch.end_on_paint(&loop);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void run_off_gui_thread(const std::function<void()>& work)
{
    std::exception_ptr error;
    // The one thing the two threads share: its release/acquire order hands the worker's result
    // (and its exception) to this thread.
    std::atomic<bool> done{false};
    std::thread t([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        done.store(true, std::memory_order_release);
    });
    // Repaints posted before the run (a status text, the wait window) are delivered during it
    // whatever the two threads' timing, never only after it.
    // The work reads what the caller holds: a repaint that throws here (the platform error of a
    // paint handler) leaves only once the work has ended.
    struct joined {
        std::thread& t;
        ~joined()
        {
            if (t.joinable())
                t.join();
        }
    } const join_on_leaving{t};
    using clock = std::chrono::steady_clock;
    auto shown = clock::now();
    for (;;) {
        deliver_repaints();
        if (done.load(std::memory_order_acquire))
            break;
        if (clock::now() - shown >= std::chrono::milliseconds(100)) {
            show_windows_again();
            shown = clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    t.join();
    if (error)
        std::rethrow_exception(error);
}

} // namespace platform
