// String grid speed on a table the size of the biggest screens' (209 columns by the whole history):
// filling every text, and one repaint after a scroll with an owner-draw handler like the
// screens' (fill, centred text). A repaint must cost a screenful, whatever the table holds.
#include "platform/string_grid.h"

#include <QApplication>
#include "bench_support.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int cols = 209, rows = 2600; // 543,400 cells

void setup(platform::string_grid& grid)
{
    grid.set_size(cols, rows);
    grid.set_fixed_cols(3);
    grid.set_default_col_width(30);
    grid.set_col_width(0, 60);
    grid.resize(1000, 600);
    grid.show();
}

void BM_fill_texts(benchmark::State& state)
{
    platform::string_grid grid;
    setup(grid);
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                grid.set_cell(c, r, QString::number(c + r));
    }
    state.counters["cells"] = double(cols) * rows;
}
BENCHMARK(BM_fill_texts)->Unit(benchmark::kMillisecond);

void BM_scroll_and_repaint(benchmark::State& state)
{
    platform::string_grid grid;
    setup(grid);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            grid.set_cell(c, r, QString::number(c + r));
    grid.set_default_drawing(false);
    long drawn = 0;
    grid.on_draw_cell = [&](platform::canvas& cv, int c, int r, const QRect& rect, unsigned) {
        ++drawn;
        cv.brush.color = r == 0 ? QColor(255, 203, 179) : (c % 2 ? QColor(255, 219, 247) : QColor(231, 239, 255));
        cv.fill_rect(rect);
        cv.brush.style = platform::brush_style::clear;
        const QString text = grid.cell(c, r);
        cv.text_out(rect.left() + (rect.width() - cv.text_width(text)) / 2, rect.top() + 4, text);
    };
    int top = 1;
    for (auto _ : state) {
        top = top + 37 < rows - 30 ? top + 37 : 1;
        grid.set_top_row(top);
        grid.set_left_col(3 + top % 150);
        benchmark::DoNotOptimize(grid.render_to_image());
    }
    state.counters["cells_per_paint"] = double(drawn) / double(state.iterations());
}
BENCHMARK(BM_scroll_and_repaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return vzbench::run_window_benchmarks(argc, argv); }
