// The trend window's pattern and extension pages over the whole shipped history (2513 draws):
// the pattern table of every draw (three formulas and the seven ordered pattern codes a row),
// and one redraw of the pattern trend page and of the extension page (values, amplitudes and
// both charts). Each figure is printed with its ratio to a plain baseline: the same table with
// every cell's formulas and code read afresh (texts never seen before, so nothing is reused),
// and the two charts of each page painted from values already in place.
#include "bench_support.h"
#include "core/custom_codes.h"
#include "core/evaluation.h"
#include "core/formula.h"
#include "core/pattern_tables.h"
#include "core/shared_state.h"
#include "core/u_selfdraw.h"
#include "platform/image_view.h"
#include "platform/string_grid.h"
#include "views/pattern_rules.h"
#include "views/u_fxd.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

using vzbench::best_ms;
using vzbench::loop_clock;

const std::array<QString, 3> formulas{QStringLiteral("z_num1%10"), QStringLiteral("z_num2%10"),
                                      QStringLiteral("z_num3%10")};

void load_history()
{
    red_min = 1;
    red_max = 33;
    blue_min = 1;
    blue_max = 16;
    has_blue = true;
    static bool loaded = false;
    if (!loaded) {
        dm = vzbench::shared_history();
        loaded = true;
    }
}

Tf_fxd& window()
{
    static Tf_fxd* w = [] {
        load_history();
        dm.last();
        auto* f = new Tf_fxd;
        f->resize(1280, 800);
        f->show();
        return f;
    }();
    return *w;
}

// The table as a first reading would build it: every formula and pattern code of every cell is
// a text the evaluator has not seen ("0*n+" in front keeps the value, the formula language
// reading strictly left to right), so each is compiled and parsed where it is used.
int64_t fresh_table(t_s_dm& s)
{
    int64_t sum = 0;
    int64_t n = 0;
    tgs gs;
    s.first();
    for (int32_t r = 1; r <= s.recordcount(); ++r) {
        s.setrecno(r);
        std::array<QString, 3> fresh;
        for (size_t i = 0; i < 3; ++i) {
            fresh[i] = QStringLiteral("0*%1+").arg(++n) + formulas[i];
            int32_t v = 0;
            gs.calc(fresh[i], v, s);
            sum += v;
        }
        for (int32_t k : pattern_table_kinds) {
            for (size_t i = 0; i < 3; ++i)
                fresh[i] = QStringLiteral("0*%1+").arg(++n) + formulas[i];
            sum += pattern_value_name(3, k, getzb(pattern_code(3, fresh, k), s)).size();
        }
    }
    return sum;
}

void BM_pattern_table(benchmark::State& state)
{
    load_history();
    t_s_dm& s = dm;
    s.last();
    const int32_t first_issue = s.record(1)[tdrawrec::issue];
    loop_clock clock;
    size_t rows = 0;
    for (auto _ : state) {
        clock.start();
        const std::vector<pattern_table_row> t = fill_pattern_table(s, first_issue, s.recordcount(), 3, formulas, main_gs);
        clock.stop();
        rows = t.size();
        benchmark::DoNotOptimize(t.data());
    }
    state.counters["rows"] = double(rows);
    clock.report(state, best_ms([&] { benchmark::DoNotOptimize(fresh_table(s)); }, 2));
}
BENCHMARK(BM_pattern_table)->Unit(benchmark::kMillisecond);

// The same over the page: the rows written into the table and one paint of it.
void BM_pattern_table_page(benchmark::State& state)
{
    Tf_fxd& f = window();
    f.pc_redfxd->setCurrentWidget(f.ts_zhxtdb);
    f.cb_zhxtdb_startfrom->setCurrentIndex(0);
    loop_clock clock;
    for (auto _ : state) {
        clock.start();
        f.fill_zhxtdb();
        benchmark::DoNotOptimize(f.sg_zhxtdb->render_to_image());
        clock.stop();
    }
    state.counters["rows"] = f.sg_zhxtdb->row_count() - 1;
    clock.report(state, best_ms([&] { benchmark::DoNotOptimize(fresh_table(dm)); }, 2));
}
BENCHMARK(BM_pattern_table_page)->Unit(benchmark::kMillisecond);

// One page redraw 70 draws before the end, against painting its two charts alone.
void page_redraw(benchmark::State& state, QWidget* Tf_fxd::*page, void (Tf_fxd::*draw)(),
                 platform::image_view* Tf_fxd::*image)
{
    Tf_fxd& f = window();
    f.pc_redfxd->setCurrentWidget(f.*page);
    dm.setrecno(dm.recordcount() - 70);
    loop_clock clock;
    for (auto _ : state) {
        clock.start();
        (f.*draw)();
        clock.stop();
    }
    platform::canvas& pic = (f.*image)->picture();
    clock.report(state, best_ms([&] {
                     draw_value_chart(pic, 36, 1, QStringLiteral("chart"), 0, 10, pic.width(), pic.height(), 5, dm);
                     draw_value_chart(pic, 36, 2, QStringLiteral("chart"), 0, 10, pic.width(), pic.height(), 5, dm);
                     (f.*image)->refresh();
                 }));
}
BENCHMARK_CAPTURE(page_redraw, pattern_trend, &Tf_fxd::ts_zbzhxt, &Tf_fxd::draw_zbzhxt, &Tf_fxd::i_zbzhxt)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(page_redraw, extension, &Tf_fxd::ts_extend, &Tf_fxd::draw_extend, &Tf_fxd::i_extend)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return vzbench::run_window_benchmarks(argc, argv); }
