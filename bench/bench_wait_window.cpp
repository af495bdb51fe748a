// The wait window's show before a run: on a window already on the screen it must cost one
// repaint, not a wait; on one whose window manager exposes it late, the expose and one paint.
// Its reference is a plain show and repaint of the same window.
#include "platform/worker_thread.h"

#include <QApplication>
#include <QExposeEvent>
#include <QTimer>
#include <QWindow>
#include <QLabel>
#include "bench_support.h"

#include <benchmark/benchmark.h>

namespace {

// A window manager that maps a window late: its first expose comes `delay` after show().
class late_window_manager : public QObject {
public:
    late_window_manager(QWidget* w, std::chrono::milliseconds delay) : w_(w), delay_(delay) { qApp->installEventFilter(this); }
    ~late_window_manager() override { qApp->removeEventFilter(this); }
    late_window_manager(const late_window_manager&) = delete;
    late_window_manager& operator=(const late_window_manager&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!holding_ || e->type() != QEvent::Expose || watched != w_->windowHandle())
            return false;
        if (!timer_started_) {
            timer_started_ = true;
            QTimer::singleShot(delay_, this, [this] {
                holding_ = false;
                QExposeEvent expose(QRegion(QRect(QPoint(), w_->size())));
                QCoreApplication::sendEvent(w_->windowHandle(), &expose);
            });
        }
        return true;
    }

private:
    QWidget* w_;
    std::chrono::milliseconds delay_;
    bool holding_ = true;
    bool timer_started_ = false;
};

QLabel& notice()
{
    static QLabel label(QStringLiteral("正在过滤中，请稍候..."));
    label.resize(180, 40);
    return label;
}

void BM_show_painted_on_screen(benchmark::State& state)
{
    QLabel& w = notice();
    platform::show_painted(&w);
    for (auto _ : state)
        platform::show_painted(&w);
}
BENCHMARK(BM_show_painted_on_screen)->Unit(benchmark::kMicrosecond);

void BM_plain_show_and_repaint(benchmark::State& state)
{
    vzbench::reference_case(state);
    QLabel& w = notice();
    w.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        w.show();
        w.raise();
        w.repaint();
    }
}
BENCHMARK(BM_plain_show_and_repaint)->Unit(benchmark::kMicrosecond);

// Shown anew each time, its expose held 20 ms as a slow window manager would: the wait ends at
// the first paint after the expose, so the figure is the delay and one paint, never the limit.
void BM_show_painted_exposed_late(benchmark::State& state)
{
    for (auto _ : state) {
        QLabel w(QStringLiteral("正在过滤中，请稍候..."));
        w.resize(180, 40);
        const late_window_manager window_manager(&w, std::chrono::milliseconds(20));
        platform::show_painted(&w);
        state.PauseTiming();
        w.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_show_painted_exposed_late)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return vzbench::run_window_benchmarks(argc, argv, {{"BM_show_painted_on_screen", "BM_plain_show_and_repaint"}});
}
