// The statistics area and the red distribution page over the whole shipped history (2513 draws):
// a statistics run over "所有" (counts, omissions, sorts, item statistics and the bar chart), and
// one drawing of the red distribution page with its paint in either mode. Each figure is printed
// with its ratio to a plain baseline: the bare count of the six numbers of every draw, and a
// repaint of the same grid without rebuilding it.
#include "bench_support.h"
#include "core/shared_state.h"
#include "core/u_s_grid.h"
#include "core/zones.h"
#include "platform/image_view.h"
#include "views/u_fxd.h"
#include "views/u_tjq.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using vzbench::best_ms;

void load()
{
    static bool done = [] {
        vzbench::use_shared_history();
        return true;
    }();
    (void)done;
}

void report(benchmark::State& state, const char* what, double ms, double baseline_ms)
{
    state.counters["ms"] = ms;
    state.counters[vzbench::ref_counter("baseline_ms")] = baseline_ms;
    state.counters["ratio"] = ms / baseline_ms;
    std::printf("  %s: %.2f ms (baseline %s%.3f ms, %.1fx)\n", what, ms, vzbench::ref_figure, baseline_ms, ms / baseline_ms);
}

void BM_statistics_run_all_draws(benchmark::State& state)
{
    load();
    static Tf_tjq* f = [] {
        auto* w = new Tf_tjq;
        w->resize(1280, 800);
        w->show();
        w->combo_fxtj_nearqs->setCurrentText(QStringLiteral("所有"));
        return w;
    }();
    qint64 ns = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        f->b_kstjClick();
        ns += t.nsecsElapsed();
    }
    const double ms = double(ns) / 1e6 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    // Plain: the six numbers and the special number of every draw counted, nothing else.
    std::array<int, 41> counts{};
    const double plain = best_ms([&] {
        counts.fill(0);
        for (int32_t r = 1; r <= dm.recordcount(); ++r)
            for (int i = tdrawrec::red1; i <= tdrawrec::blue; ++i)
                ++counts[size_t(std::clamp(dm.record(r)[i], 0, 40))];
        benchmark::DoNotOptimize(counts.data());
    });
    report(state, "statistics run over all draws", ms, plain);
}
BENCHMARK(BM_statistics_run_all_draws)->Unit(benchmark::kMillisecond);

Tf_fxd& trend_window()
{
    load();
    static Tf_fxd* w = [] {
        auto* f = new Tf_fxd;
        f->resize(1280, 1000);
        f->show();
        f->pc_redfxd->setCurrentWidget(f->ts_fbd);
        return f;
    }();
    return *w;
}

void fbd_drawing(benchmark::State& state, bool association)
{
    Tf_fxd& f = trend_window();
    (association ? f.rb_fbd_gl : f.rb_fbd_lwr)->setChecked(true);
    f.draw_fbd();
    const int32_t first = f.fbd_grid->firstrow;
    qint64 ns = 0;
    int32_t step = 0;
    for (auto _ : state) {
        // A scroll step back and forth, as the timer and the scroll bar do.
        f.fbd_grid->firstrow = first - (step++ % 2);
        QElapsedTimer t;
        t.start();
        f.draw_fbd();
        ns += t.nsecsElapsed();
    }
    const double ms = double(ns) / 1e6 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double plain = best_ms([&] { f.fbd_grid->paint(f.i_fbd->picture()); });
    state.counters["rows"] = f.fbd_grid->visiblerows;
    report(state, association ? "red distribution, association" : "red distribution, cold/warm/hot", ms, plain);
}
BENCHMARK_CAPTURE(fbd_drawing, association, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fbd_drawing, cold_warm_hot, false)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return vzbench::run_window_benchmarks(argc, argv); }
