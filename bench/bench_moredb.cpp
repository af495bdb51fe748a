// The more-charts window over the whole shipped history (2513 draws): the shape table rebuilt
// with one paint of its viewport, a scroll of it by one row, and a redraw of each chart page
// (at most 40 rows, up to 79 columns of balls and lines), as the timers and scroll bars ask for
// it. Each figure is printed with its ratio to a plain baseline: the same texts written into a
// bare grid, the same grid repainted with its default drawing, and the chart's grid painted
// again without placing its draws, marks and lines.
#include "bench_support.h"
#include "core/shared_state.h"
#include "platform/image_view.h"
#include "platform/string_grid.h"
#include "views/u_moredb.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using vzbench::best_ms;
using vzbench::loop_clock;

Tf_moredb& window()
{
    static Tf_moredb* w = [] {
        vzbench::use_shared_history();
        screen_width = 1280;
        screen_height = 1024;
        auto* f = new Tf_moredb;
        f->show();
        return f;
    }();
    return *w;
}

void BM_shape_table(benchmark::State& state)
{
    Tf_moredb& f = window();
    f.pc_moredb->setCurrentWidget(f.ts_zhxt);
    platform::string_grid* g = f.sg_zhxt;
    loop_clock clock;
    for (auto _ : state) {
        clock.start();
        f.fill_zhxt();
        benchmark::DoNotOptimize(g->render_to_image());
        clock.stop();
    }
    state.counters["rows"] = g->row_count();
    clock.report(state, vzbench::bare_fill_ms(*g));
}
BENCHMARK(BM_shape_table)->Unit(benchmark::kMillisecond);

void BM_shape_scroll(benchmark::State& state)
{
    Tf_moredb& f = window();
    f.pc_moredb->setCurrentWidget(f.ts_zhxt);
    vzbench::scroll_grid_one_row(state, f.sg_zhxt);
}
BENCHMARK(BM_shape_scroll)->Unit(benchmark::kMillisecond);

// One chart, shown on its page, redrawn one draw further on each step as the timer does.
struct chart_case {
    QWidget* Tf_moredb::*page;
    QRadioButton* Tf_moredb::*mode;
    QScrollBar* Tf_moredb::*bar;
    t_s_grid* (*grid)(Tf_moredb&);
    platform::image_view* Tf_moredb::*image;
    const char* zones;  // for the zone chart
};

void chart_redraw(benchmark::State& state, const chart_case& c)
{
    Tf_moredb& f = window();
    f.pc_moredb->setCurrentWidget(f.*c.page);
    if (c.zones)
        f.cb_extend_fq->setCurrentIndex(f.cb_extend_fq->findText(QString::fromLatin1(c.zones)));
    (f.*c.mode)->click();
    vzbench::scroll_chart_one_step(state, f.*c.bar, *c.grid(f), (f.*c.image)->picture());
}

t_s_grid* whfb(Tf_moredb& f) { return f.whfb_grid.get(); }
t_s_grid* extend(Tf_moredb& f) { return f.extend_grid.get(); }

const chart_case tail{&Tf_moredb::ts_whfb, &Tf_moredb::rb_txfb_wh, &Tf_moredb::sb_whfb_v, whfb, &Tf_moredb::i_whfb, nullptr};
const chart_case oddeven{&Tf_moredb::ts_whfb, &Tf_moredb::rb_txfb_jo, &Tf_moredb::sb_whfb_v, whfb, &Tf_moredb::i_whfb,
                         nullptr};
const chart_case counts{&Tf_moredb::ts_extend, &Tf_moredb::rb_extend_gsd, &Tf_moredb::sb_extend_v, extend,
                        &Tf_moredb::i_extend, nullptr};
const chart_case zones11{&Tf_moredb::ts_extend, &Tf_moredb::rb_extend_fq, &Tf_moredb::sb_extend_v, extend,
                         &Tf_moredb::i_extend, "11"};
const chart_case sums{&Tf_moredb::ts_extend, &Tf_moredb::rb_extend_hz, &Tf_moredb::sb_extend_v, extend,
                      &Tf_moredb::i_extend, nullptr};

BENCHMARK_CAPTURE(chart_redraw, tail, tail)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chart_redraw, oddeven, oddeven)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chart_redraw, counts, counts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chart_redraw, zones11, zones11)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chart_redraw, sums, sums)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return vzbench::run_window_benchmarks(argc, argv); }
