// The conversion pages and the indicator puzzle of the trend window over the whole shipped
// history (2513 draws): the conversion table of z_num1 (200 levels) computed and written into its
// grid, 计算对应值 at level 200, a kill 刷新 over every draw with levels 1 to 200, and the puzzle
// with 20 formula lines over every draw. Each figure is printed with its ratio to a plain
// baseline: the same levels by walking the rows, the candidates by walking, the kill back-test by
// walking over the last 100 draws with levels 1 to 30, and the same texts written into a bare grid.
#include "bench_support.h"
#include "core/evaluation.h"
#include "core/shared_state.h"
#include "platform/string_grid.h"
#include "views/u_fxd.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>

namespace {

using vzbench::best_ms;

// Drives one shared trend window through its own handlers and buttons and sets the time against a
// plainer computation or a bare grid fill. The cases follow one path: choose the page and its
// inputs, time the window's action with best_ms, time the baseline, then hand both figures to
// report(), which fills the counters and prints the line. The window and the global dm are shared
// state, so a case has to select its page and inputs before it starts timing.
Tf_fxd& window() { return vzbench::history_window<Tf_fxd>(); }

// Values run in record order from draw `from`, counted from 1, to the last one; a start past the
// end gives an empty list. The code is resolved once, outside the loop. The walk moves the cursor
// of the shared dm and leaves it on the last draw.
std::vector<int32_t> z_num1_series(int32_t from)
{
    std::vector<int32_t> out;
    const zb_ref ref = resolve_zb(u"z_num1");
    for (int32_t n = from; n <= dm.recordcount(); ++n) {
        dm.setrecno(n);
        out.push_back(zb_value(ref, dm));
    }
    return out;
}

// The ratio is baseline over measured time, so a figure above 1 means the window was faster: 10 ms
// against 50 ms gives 5. The target is shown beside the result and not compared with it.
void report(benchmark::State& state, const char* what, double ms, double baseline_ms, double target_ms)
{
    state.counters["ms"] = ms;
    state.counters[vzbench::ref_counter("baseline_ms")] = baseline_ms;
    state.counters["ratio"] = baseline_ms / ms;
    state.counters[vzbench::ref_counter("target_ms")] = target_ms;
    std::printf("  %-28s %9.2f ms  baseline %s%9.2f ms  ratio %7.2f  (target %s%g ms)\n", what, ms, vzbench::ref_figure,
                baseline_ms, baseline_ms / ms, vzbench::ref_figure, target_ms);
}

void BM_conversion_table(benchmark::State& state)
{
    Tf_fxd& f = window();
    f.pc_redfxd->setCurrentWidget(f.ts_zhb);
    f.cb_zhb1_zb->setCurrentIndex(0);
    double ms = 0;
    for (auto _ : state)
        ms = best_ms([&] { f.fill_zhb1(); }, 3);
    // The series is collected before the baseline's clock starts, so reading the draws is not
    // charged to the baseline.
    const std::vector<int32_t> values = z_num1_series(1);
    const double baseline = best_ms([&] { benchmark::DoNotOptimize(literal_conversion_table(values, 200)); }, 1);
    state.counters["rows"] = f.sg_zhb1->row_count();
    report(state, "conversion table z_num1", ms, baseline, 300);
}
// One library iteration is enough because best_ms gets its own repeat count. The library's time
// column therefore spans the whole best_ms call, and the figure to read is the "ms" counter.
BENCHMARK(BM_conversion_table)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_corresponding_values(benchmark::State& state)
{
    Tf_fxd& f = window();
    f.pc_redfxd->setCurrentWidget(f.ts_zhb);
    // This list starts at level 0, so index and level agree: index 200 is level 200.
    f.cb_zhb1_dc->setCurrentIndex(200);
    f.e_zhb1_ycqqz->setText(QStringLiteral("0 1 2 3 4 5 6 7 8 9"));
    double ms = 0;
    for (auto _ : state)
        ms = best_ms([&] { f.b_zhb1_jsClick(); }, 20);
    const conversion_table& t = f.zhb1_table;
    const double baseline = best_ms(
        [&] {
            QString out;
            // At most 10 targets x (counted_max + 1) candidates x 200 levels, because the walk
            // starts again for each target and keeps nothing between them.
            for (int32_t target = 0; target <= 9; ++target)
                for (int32_t j = 0; j <= counted_max; ++j) {
                    int32_t a = j;
                    // The result of level c is the input of level c + 1, so the levels must be
                    // walked upwards from 1.
                    for (int32_t c = 1; c <= 200; ++c)
                        a = literal_conversion(t, t.rows(), c, a);
                    if (a == target) {
                        out += QString::number(j) + u' ';
                        break;
                    }
                }
            benchmark::DoNotOptimize(out);
        },
        3);
    report(state, "corresponding values k=200", ms, baseline, 5);
}
BENCHMARK(BM_corresponding_values)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_kill_refresh(benchmark::State& state)
{
    Tf_fxd& f = window();
    f.pc_redfxd->setCurrentWidget(f.ts_zhb);
    f.pc_zhb->setCurrentWidget(f.TabSheet2);
    f.cb_zhb1sh_zb->setCurrentIndex(0);
    f.cb_zhb1sh_qsfrom->setCurrentIndex(0);
    // Index 0 above and the last index here span the whole list of draws, however long the history
    // is.
    f.cb_zhb1sh_qsto->setCurrentIndex(f.cb_zhb1sh_qsto->count() - 1);
    f.cb_zhb1sh_param1->setCurrentIndex(0);
    // The level lists of this page start at 1, so index 0 is level 1 and index 199 is level 200.
    f.cb_zhb1sh_param2->setCurrentIndex(199);
    double ms = 0;
    for (auto _ : state)
        ms = best_ms([&] { f.Button55->click(); }, 3);
    // Minus 99 because both ends count: with 2513 draws the series runs from 2414 to 2513, which
    // is 100 values.
    const std::vector<int32_t> last100 = z_num1_series(dm.recordcount() - 99);
    const double baseline = best_ms(
        [&] {
            // Building the table is timed too. The baseline covers 100 draws x 30 levels = 3,000
            // pairs against 2513 x 200 = 502,600 in the window, so the ratio does not compare
            // equal amounts of work.
            const conversion_table t(last100, 200);
            benchmark::DoNotOptimize(literal_conversion_kills(t, 1, 30));
        },
        1);
    state.counters["rows"] = f.sg_shaccozhb1->row_count();
    report(state, "kill refresh 2513 x 1..200", ms, baseline, 1000);
}
BENCHMARK(BM_kill_refresh)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_puzzle(benchmark::State& state)
{
    Tf_fxd& f = window();
    const char* const codes[] = {"z_hz", "z_ac", "z_jsgs", "z_dsgs", "z_zsgs", "z_hw", "xc61", "z_num1", "z_num2", "z_num3",
                                 "z_num4", "z_num5", "z_num6", "z_lmzs", "z_wzgs", "z_c3y0", "z_c3y1", "z_c3y2",
                                 "z_hz%10+z_ac", "max(z_num1,z_num2)-z_num1"};
    f.indicator_set_lines.clear();
    for (const char* c : codes)
        f.indicator_set_lines << QString::fromLatin1(c) + QStringLiteral(" 列");
    // The count is kept apart from the list and has to be set again whenever the lines are
    // replaced.
    f.indicator_set_count = int32_t(f.indicator_set_lines.size());
    f.pc_redfxd->setCurrentWidget(f.ts_zbzhdb);
    f.cb_zbzh_from->setCurrentIndex(0);
    f.cb_zbzh_to->setCurrentIndex(f.cb_zbzh_to->count() - 1);
    double ms = 0;
    for (auto _ : state)
        ms = best_ms([&] { f.fill_zbzhdb(); }, 3);
    const platform::string_grid& like = *f.sg_zbzhdb;
    // Has to come after the timed fill, since the filled grid is the model for the bare one.
    const double baseline = vzbench::bare_fill_ms(like);
    state.counters["rows"] = like.row_count();
    report(state, "puzzle 20 lines x 2513", ms, baseline, 200);
}
BENCHMARK(BM_puzzle)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// No name pairs are passed, as each case measures its own baseline and reports the ratio itself.
int main(int argc, char** argv) { return vzbench::run_window_benchmarks(argc, argv); }
