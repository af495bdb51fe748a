// The trend window's regular data tables and position charts over the whole shipped history
// (2513 draws): each table's fill (table 3 with its two cold/warm/hot counts per draw), a scroll by
// one row with its repaint, and every chart's redraw, as a scroll-bar drag redraws at each step.
// Each figure is printed in ms with its ratio to a plain baseline: copying the finished texts
// into a bare grid, repainting the same grid with the grid's own drawing, and a chart image
// cleared with its axes drawn.
#include "bench_support.h"
#include "core/chart_frame.h"
#include "core/shared_state.h"
#include "platform/image_view.h"
#include "platform/string_grid.h"
#include "views/cgd_rules.h"
#include "views/u_fxd.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

using vzbench::best_ms;

Tf_fxd& window()
{
    static Tf_fxd* w = [] {
        vzbench::use_shared_history();
        auto* f = new Tf_fxd;
        f->resize(1280, 800);
        f->show();
        return f;
    }();
    return *w;
}

using vzbench::report_ratio;

struct table_case {
    QWidget* Tf_fxd::*sub;
    platform::string_grid* Tf_fxd::*grid;
    int table;
};
const table_case tables[] = {
    {&Tf_fxd::ts_sjb1, &Tf_fxd::sg_cgsjb, 1},
    {&Tf_fxd::ts_sjb2, &Tf_fxd::sg_cgsjb2, 2},
    {&Tf_fxd::ts_sjb3, &Tf_fxd::sg_cgsjb3, 3},
};

platform::string_grid* open_table(Tf_fxd& f, const table_case& t)
{
    f.pc_redfxd->setCurrentWidget(f.ts_cgd);
    f.pc_sjb->setCurrentWidget(f.*t.sub);
    return f.*t.grid;
}

void fill_table(benchmark::State& state, int index)
{
    Tf_fxd& f = window();
    const table_case& t = tables[index];
    platform::string_grid* g = open_table(f, t);
    double total = 0;
    for (auto _ : state) {
        total += best_ms([&] { f.Button1->click(); }, 1);
        benchmark::DoNotOptimize(g->cell(0, 1));
    }
    // The same texts, already made, copied into a bare grid of the same shape.
    const std::vector<QStringList> rows = sjb_rows(t.table, dm);
    platform::string_grid bare;
    const double baseline = best_ms([&] {
        bare.set_size(sjb_columns[t.table], int(rows.size()) + 1);
        for (size_t r = 0; r < rows.size(); ++r)
            bare.set_row_texts(int(r) + 1, rows[r]);
    });
    state.counters["rows"] = g->row_count();
    report_ratio(state, total / double(state.iterations()), baseline);
}

void scroll_table(benchmark::State& state, int index)
{
    platform::string_grid* g = open_table(window(), tables[index]);
    int top = 1;
    auto step = [&] {
        top = top + 1 < g->row_count() - 40 ? top + 1 : 1;
        g->set_top_row(top);
        benchmark::DoNotOptimize(g->render_to_image());
    };
    double total = 0;
    for (auto _ : state)
        total += best_ms(step, 1);
    const auto draw = g->on_draw_cell;
    g->on_draw_cell = nullptr;
    g->set_default_drawing(true);
    const double baseline = best_ms(step);
    g->set_default_drawing(false);
    g->on_draw_cell = draw;
    report_ratio(state, total / double(state.iterations()), baseline);
}

BENCHMARK_CAPTURE(fill_table, table1, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill_table, table2, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill_table, table3, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scroll_table, table1, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scroll_table, table2, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scroll_table, table3, 2)->Unit(benchmark::kMillisecond);

// One chart redraw on its page, with the options a case sets first.
struct chart_case {
    QWidget* Tf_fxd::*page;
    platform::image_view* Tf_fxd::*image;
    QRadioButton* Tf_fxd::*option;  // clicked before timing (nullptr: the defaults)
    const char* pair;               // interval chart's position pair item
    void (Tf_fxd::*draw)();
};
const chart_case charts[] = {
    {&Tf_fxd::ts_jgd, &Tf_fxd::i_jgd, &Tf_fxd::rb_hmjgd, "全部显示", &Tf_fxd::draw_jgd},
    {&Tf_fxd::ts_jgd, &Tf_fxd::i_jgd, &Tf_fxd::rb_zhflag, "全部显示", &Tf_fxd::draw_jgd},
    {&Tf_fxd::ts_jgd, &Tf_fxd::i_jgd, &Tf_fxd::rb_hmjgd, "5_2显示", &Tf_fxd::draw_jgd},
    {&Tf_fxd::ts_ysd, &Tf_fxd::i_ysd, &Tf_fxd::rb_three, nullptr, &Tf_fxd::draw_ysd3},
    {&Tf_fxd::ts_ysd, &Tf_fxd::i_ysd, &Tf_fxd::rb_four, nullptr, &Tf_fxd::draw_ysd4},
    {&Tf_fxd::ts_ysd, &Tf_fxd::i_ysd, &Tf_fxd::rb_five, nullptr, &Tf_fxd::draw_ysd5},
    {&Tf_fxd::ts_average, &Tf_fxd::i_average, &Tf_fxd::rb_average, nullptr, &Tf_fxd::draw_average},
    {&Tf_fxd::ts_average, &Tf_fxd::i_average, &Tf_fxd::rb_bzc, nullptr, &Tf_fxd::draw_average},
    {&Tf_fxd::ts_average, &Tf_fxd::i_average, &Tf_fxd::rb_lsxs, nullptr, &Tf_fxd::draw_average},
};

void redraw_chart(benchmark::State& state, int index)
{
    Tf_fxd& f = window();
    const chart_case& c = charts[index];
    dm.setrecno(dm.recordcount() - 80);
    f.pc_redfxd->setCurrentWidget(f.*c.page);
    if (c.pair)
        f.cb_jjfx_showstyle->setCurrentText(QString::fromUtf8(c.pair));
    (f.*c.option)->click();
    platform::image_view* image = f.*c.image;
    double total = 0;
    for (auto _ : state)
        total += best_ms([&] { (f.*c.draw)(); }, 1);
    // The image cleared and the frame's axes drawn, nothing of the draws.
    platform::canvas& pic = image->picture();
    const double baseline = best_ms([&] {
        pic.brush = platform::brush_t{};
        pic.fill_rect(pic.bounds());
        coord_drawaxes(f.coord, pic, QString());
        image->refresh();
    });
    report_ratio(state, total / double(state.iterations()), baseline);
}

BENCHMARK_CAPTURE(redraw_chart, interval_bands, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw_chart, interval_numbers, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw_chart, interval_pair_5_2, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw_chart, remainder3, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw_chart, remainder4, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw_chart, remainder5, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw_chart, dispersion_mean, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw_chart, dispersion_sd, 7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw_chart, dispersion_cv, 8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return vzbench::run_window_benchmarks(argc, argv); }
