// The two table pages of the analysis window on the shipped history (2513 draws): the omission
// table of z_hz (163 value columns) over every draw and over the default 100 draws, each built
// and painted once; a repaint of its visible cells with the polyline on; the property table with
// all thirty components (252 columns) over every draw. A build is timed with its first paint
// (build_only_ms without it) and set against a plain baseline: the same number of texts written
// into a bare grid and painted by its own drawing.
#include "bench_support.h"
#include "core/evaluation.h"
#include "core/shared_state.h"
#include "indicators/u_zbpxz.h"
#include "indicators/zbpxz_tables.h"
#include "platform/string_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

Tf_zbpxz& window()
{
    static Tf_zbpxz* w = [] {
        vzbench::use_shared_history();
        screen_width = 1280;
        screen_height = 890;
        for (int32_t n = 1; n <= dm.recordcount(); ++n) {
            dm.setrecno(n);
            dm.record(n)[tdrawrec::value] = getzb(u"z_hz", dm);
        }
        dm.last();
        zbpxz_zj1 = zbpxz_tables::components_from(zbpxz_tables::default_using() + zbpxz_tables::default_usable());
        auto* f = new Tf_zbpxz;
        f->qzfrom = 21;
        f->qzto = 183;
        f->show();
        return f;
    }();
    return *w;
}

// The omission table over `draws` draws up to the last, built and painted.
platform::string_grid& omission_table(int draws)
{
    Tf_zbpxz& f = window();
    f.pc_zbpxz->setCurrentIndex(Tf_zbpxz::pg_ylfbd);
    f.cb_ylfbd_to->setCurrentIndex(f.cb_ylfbd_to->count() - 1);
    f.cb_ylfbd_startfrom->setCurrentIndex(std::max(0, f.cb_ylfbd_to->count() - draws));
    f.build_ylfbd_grid();
    return *f.sg_ylfbd;
}

void ylfbd_build(benchmark::State& state)
{
    platform::string_grid& g = omission_table(int(state.range(0)));
    for (auto _ : state) {
        window().build_ylfbd_grid();
        benchmark::DoNotOptimize(g.render_to_image());
    }
    state.counters["rows"] = g.row_count();
    state.counters["cols"] = g.col_count();
    state.counters["build_only_ms"] = vzbench::best_ms([] { window().build_ylfbd_grid(); });
}
void ylfbd_build_baseline(benchmark::State& state)
{
    vzbench::reference_case(state);
    platform::string_grid& like = omission_table(int(state.range(0)));
    platform::string_grid bare;
    for (auto _ : state)
        vzbench::fill_bare_like(bare, like);
}
BENCHMARK(ylfbd_build)->Arg(100000)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(ylfbd_build_baseline)->Arg(100000)->Arg(100)->Unit(benchmark::kMillisecond);

// A repaint of the cells on screen, the polyline on, and the same grid by its own drawing.
void ylfbd_repaint(benchmark::State& state, bool owner_drawn)
{
    if (!owner_drawn)
        vzbench::reference_case(state);
    platform::string_grid& g = omission_table(100);
    if (!window().cb_showzx->isChecked())
        window().cb_showzx->click();
    g.set_left_col(3 + 70);
    const auto draw = g.on_draw_cell;
    if (!owner_drawn)
        g.on_draw_cell = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.render_to_image());
    g.on_draw_cell = draw;
    state.counters["visible_cells"] = double(g.visible_col_count() * g.visible_row_count());
}
BENCHMARK_CAPTURE(ylfbd_repaint, owner, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ylfbd_repaint, plain, false)->Unit(benchmark::kMillisecond);

platform::string_grid& property_table()
{
    Tf_zbpxz& f = window();
    f.qzfrom = 1;
    f.qzto = 33;
    f.pc_zbpxz->setCurrentIndex(Tf_zbpxz::pg_txd);
    f.cb_txd_to->setCurrentIndex(f.cb_txd_to->count() - 1);
    f.cb_txd_startfrom->setCurrentIndex(0);
    f.build_txd_grid();
    return *f.sg_txd;
}

void txd_build(benchmark::State& state)
{
    platform::string_grid& g = property_table();
    for (auto _ : state) {
        window().build_txd_grid();
        benchmark::DoNotOptimize(g.render_to_image());
    }
    state.counters["rows"] = g.row_count();
    state.counters["cols"] = g.col_count();
    state.counters["build_only_ms"] = vzbench::best_ms([] { window().build_txd_grid(); });
    window().qzfrom = 21;
    window().qzto = 183;
}
void txd_build_baseline(benchmark::State& state)
{
    vzbench::reference_case(state);
    platform::string_grid& like = property_table();
    platform::string_grid bare;
    for (auto _ : state)
        vzbench::fill_bare_like(bare, like);
    window().qzfrom = 21;
    window().qzto = 183;
}
BENCHMARK(txd_build)->Unit(benchmark::kMillisecond);
BENCHMARK(txd_build_baseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return vzbench::run_window_benchmarks(argc, argv,
                                          {{"ylfbd_build/100000", "ylfbd_build_baseline/100000"},
                                           {"ylfbd_build/100", "ylfbd_build_baseline/100"},
                                           {"ylfbd_repaint/owner", "ylfbd_repaint/plain"},
                                           {"txd_build", "txd_build_baseline"}},
                                          [] { window(); });
}
