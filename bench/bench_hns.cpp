// The determinant page over the shipped history (2513 draws): a page of 50 matrices of 10 × 10
// (5,000 balls) drawn, with the ball pictures already made for the cell size and from cold, and
// the series of each filter assistant computed over every draw. Each figure is printed with its
// ratio to a plain baseline: the same 5,000 balls each scaled from the strip on its own, and the
// series valued through the code text at every draw.
#include "bench_support.h"
#include "core/ball_painter.h"
#include "core/custom_codes.h"
#include "core/shared_state.h"
#include "platform/image_view.h"
#include "views/hns_rules.h"
#include "views/u_fxd.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTabWidget>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using vzbench::best_ms;

void make_strips()
{
    // Strips of the program's cell sizes, so the scaling costs what it costs with the real ones.
    for (auto [img, cell] : {std::pair{&pic1, 18}, {&pic2, 46}, {&pic3, 25}, {&pic4, 18}}) {
        *img = QImage(10 * cell, cell, QImage::Format_RGB32);
        img->fill(QColor(120, 60, 200));
    }
}

Tf_fxd& window()
{
    static Tf_fxd* w = [] {
        vzbench::use_shared_history();
        make_strips();
        auto* f = new Tf_fxd;
        f->resize(1900, 1200);
        f->show();
        f->pc_redfxd->setCurrentWidget(f->ts_hns);
        f->cb_hns_x_count->setCurrentText(QStringLiteral("10"));
        f->cb_hns_showqs->setCurrentText(QStringLiteral("50"));
        hns_geom.cols = 10;
        hns_geom.rows = 10;
        dm.last();
        dm.moveby(-60);
        f->draw_hns();
        return f;
    }();
    return *w;
}

// The 5,000 balls of the page, each painted from the strip as it stands.
double plain_balls_ms()
{
    const int cell = hns_geom.cell;
    platform::canvas c(1900, 1200);
    return best_ms([&] {
        for (int k = 0; k < 50; ++k)
            for (int i = 0; i < 100; ++i)
                paint_ball_number(c, i % 7 == 0, i + 1, i % 3 == 0 ? 0 : 4, Qt::black, (k % 10) * (cell * 10 + 10) + (i % 10) * cell,
                                  (k / 10) * (cell * 10 + 20) + (i / 10) * cell, cell);
        benchmark::DoNotOptimize(c.image());
    });
}

// One drawing of the page; with `new_strip` the ball pictures are made again first, as at the
// first drawing at a cell size.
void page_of_50_matrices(benchmark::State& state, bool new_strip)
{
    Tf_fxd& f = window();
    double ms = 0;
    for (auto _ : state) {
        if (new_strip) {
            state.PauseTiming();
            pic3 = pic3.copy();
            state.ResumeTiming();
        }
        QElapsedTimer t;
        t.start();
        f.draw_hns();
        benchmark::DoNotOptimize(f.i_hns->picture().image());
        ms += double(t.nsecsElapsed()) / 1e6;
    }
    ms /= double(state.iterations());
    state.counters["ms"] = ms;
    state.counters["balls"] = 50.0 * hns_geom.cols * hns_geom.rows;
    state.counters["cell_px"] = hns_geom.cell;
    const double plain = plain_balls_ms();
    state.counters[vzbench::ref_counter("baseline_ms")] = plain;
    state.counters["speedup"] = plain / ms;
}
BENCHMARK_CAPTURE(page_of_50_matrices, pictures_made, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(page_of_50_matrices, pictures_new, true)->Unit(benchmark::kMillisecond);

// One assistant series over every draw; `pattern` < 0 for the hit count of page 1.
void assistant_series(benchmark::State& state, int pattern, uint8_t kind)
{
    window();
    hns_filter_cells = plain_hns_order();
    const std::vector<int32_t> group{1, 2, 3, 4, 5, 6, 7, 13, 19, 25, 31};
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (pattern < 0)
            fill_hns_hits(dm, group);
        else
            benchmark::DoNotOptimize(fill_hns_code_series(dm, pattern == 1, kind, 6, 6));
        ms += double(t.nsecsElapsed()) / 1e6;
    }
    ms /= double(state.iterations());
    state.counters["ms"] = ms;
    state.counters["draws"] = dm.recordcount();
    // The series valued through the code's text at every draw; the hit count by looking each
    // number up in the group.
    const QString code = hns_code(pattern == 1, kind, QStringLiteral("6"), QStringLiteral("6"));
    const double plain = best_ms([&] {
        const cursor_keeper keep(dm);
        for (int32_t r = 1; r <= dm.recordcount(); ++r) {
            tdrawrec& d = dm.record(r);
            if (pattern < 0) {
                int32_t hits = 0;
                for (int f = tdrawrec::red1; f <= tdrawrec::red6; ++f)
                    hits += std::find(group.begin(), group.end(), d[f]) != group.end() ? 1 : 0;
                d[tdrawrec::value] = hits;
            } else {
                dm.setrecno(r);
                d[tdrawrec::value] = custom_code_value(code, dm);
            }
        }
    });
    state.counters[vzbench::ref_counter("baseline_ms")] = plain;
    state.counters["speedup"] = plain / ms;
}
BENCHMARK_CAPTURE(assistant_series, hit_count, -1, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(assistant_series, empty_rows, 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(assistant_series, empty_cols, 0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(assistant_series, empty_both, 0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(assistant_series, row_pattern, 1, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(assistant_series, col_pattern, 1, 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return vzbench::run_window_benchmarks(argc, argv); }
