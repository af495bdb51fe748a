// Three pages of the more-charts window over the whole shipped history (2513 draws): a
// correlation search with three formula indicators (rerun on every picker change), the pair
// count over every draw with both lists and the painted 34 × 34 grid, and one field-chart
// redraw. Each figure is printed with its ratio to a plain baseline: one pass reading every
// draw's numbers, the same texts written into a bare grid, and the chart grid painted again
// without placing its draws, marks and lines.
#include "bench_support.h"
#include "core/shared_state.h"
#include "core/zones.h"
#include "platform/image_view.h"
#include "platform/string_grid.h"
#include "views/glfx_rules.h"
#include "views/u_moredb.h"

#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using vzbench::best_ms;
using vzbench::loop_clock;

Tf_moredb& window()
{
    static QTemporaryDir folder;
    static Tf_moredb* w = [] {
        vzbench::use_shared_history();
        screen_width = 1280;
        screen_height = 1024;
        exe_dir = folder.path() + u'/';  // the field templates are written here
        auto* f = new Tf_moredb;
        f->show();
        return f;
    }();
    return *w;
}

void BM_correlation_search(benchmark::State& state)
{
    window();
    glfx_conditions c;
    c.indicators = {{QStringLiteral("z_hz"), nullptr}, {QStringLiteral("[-1]z_hw"), nullptr},
                    {QStringLiteral("z_num1+z_num6"), nullptr}};
    tgs gs;
    size_t rows = 0;
    loop_clock clock;
    for (auto _ : state) {
        clock.start();
        rows = glfx_search(dm, c, gs).rows.size();
        clock.stop();
    }
    state.counters["rows"] = double(rows);
    clock.report(state, best_ms([] {
        int64_t sum = 0;
        for (int32_t r = 1; r <= dm.recordcount(); ++r)
            for (int i = 0; i <= 7; ++i)
                sum += dm.record(r)[i];
        benchmark::DoNotOptimize(sum);
    }));
}
BENCHMARK(BM_correlation_search)->Unit(benchmark::kMillisecond);

void BM_pair_count(benchmark::State& state)
{
    Tf_moredb& f = window();
    f.pc_moredb->setCurrentWidget(f.ts_xsxk);
    f.combo_xsxk_nearqs->setCurrentText(QStringLiteral("所有"));
    f.cb_xsxk_xs->setCurrentText(QStringLiteral("300"));
    f.cb_xsxk_xk->setCurrentText(QStringLiteral("260"));
    platform::string_grid* g = f.sg_xsxk;
    loop_clock clock;
    for (auto _ : state) {
        clock.start();
        f.calc_xsxk();
        benchmark::DoNotOptimize(g->render_to_image());
        clock.stop();
    }
    state.counters["attract"] = f.lb_xsxk_xs->count();
    state.counters["repel"] = f.lb_xsxk_xk->count();
    clock.report(state, vzbench::bare_fill_ms(*g));
}
BENCHMARK(BM_pair_count)->Unit(benchmark::kMillisecond);

void BM_field_redraw(benchmark::State& state)
{
    Tf_moredb& f = window();
    f.pc_moredb->setCurrentWidget(f.ts_tyzsd);
    vzbench::scroll_chart_one_step(state, f.sb_tyzsd_v, *f.tyzsd_grid, f.i_tyzsd->picture());
}
BENCHMARK(BM_field_redraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return vzbench::run_window_benchmarks(argc, argv); }
