// The trend window's omission tables over the whole shipped history (2513 draws): a fill of the
// red table (33 columns) with one paint of the viewport, a scroll by one row with its repaint,
// the same for the tail table, and the window's show (twelve issue lists and the option lists).
// Each figure is printed with its ratio to a plain baseline: writing the same texts into a bare
// grid, repainting the same grid with its default drawing, and filling one plain issue list.
#include "bench_support.h"
#include "core/shared_state.h"
#include "platform/string_grid.h"
#include "views/u_fxd.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTabWidget>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using vzbench::best_ms;
using vzbench::bare_fill_ms;
using vzbench::loop_clock;

Tf_fxd& window() { return vzbench::history_window<Tf_fxd>(); }


// One omission page over every draw: its fill with one paint, or a scroll by one row.
struct omission_page {
    QWidget* Tf_fxd::*page;
    platform::string_grid* Tf_fxd::*grid;
    QComboBox* Tf_fxd::*from;
    void (Tf_fxd::*fill)();
};
const omission_page red_page{&Tf_fxd::ts_zhyltb, &Tf_fxd::sg_zhyltb, &Tf_fxd::cb_zhyltb_startfrom, &Tf_fxd::fill_zhyltb};
const omission_page tail_page{&Tf_fxd::ts_ws_zqyltb, &Tf_fxd::sg_ws_zqyltb, &Tf_fxd::cb_ws_startfrom,
                              &Tf_fxd::fill_ws_zqyltb};

platform::string_grid* open_page(Tf_fxd& f, const omission_page& p)
{
    f.pc_redfxd->setCurrentWidget(f.*p.page);
    (f.*p.from)->setCurrentIndex(0);
    (f.*p.fill)();
    return f.*p.grid;
}

void fill_and_paint(benchmark::State& state, const omission_page& p)
{
    Tf_fxd& f = window();
    platform::string_grid* g = open_page(f, p);
    loop_clock clock;
    for (auto _ : state) {
        clock.start();
        (f.*p.fill)();
        benchmark::DoNotOptimize(g->render_to_image());
        clock.stop();
    }
    state.counters["rows"] = g->row_count();
    clock.report(state, vzbench::bare_fill_ms(*g));
}

void scroll_one_row(benchmark::State& state, const omission_page& p)
{
    vzbench::scroll_grid_one_row(state, open_page(window(), p));
}

BENCHMARK_CAPTURE(fill_and_paint, red_table, red_page)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scroll_one_row, red_table, red_page)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill_and_paint, tail_table, tail_page)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scroll_one_row, tail_table, tail_page)->Unit(benchmark::kMillisecond);

// The show handler on a page that computes nothing itself: the lists only.
void BM_form_show(benchmark::State& state)
{
    Tf_fxd& f = window();
    f.pc_redfxd->setCurrentWidget(f.ts_cgd);
    loop_clock clock;
    for (auto _ : state) {
        f.close();
        clock.start();
        f.show();
        clock.stop();
    }
    state.counters["issue_items"] = 12.0 * f.cb_zhyltb_to->count();
    QComboBox plain;
    QStringList issues;
    for (int n = 1; n <= dm.recordcount(); ++n)
        issues << QString::number(dm.record(n)[tdrawrec::issue]);
    clock.report(state, best_ms([&] {
                     plain.clear();
                     plain.addItems(issues);
                 }));
}
BENCHMARK(BM_form_show)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return vzbench::run_window_benchmarks(argc, argv); }
