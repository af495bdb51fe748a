// Repainting a self-drawn grid of 100 columns by 150 rows with balls in every row, the way the
// distribution tables redraw on every scroll step.
#include "core/formatting.h"
#include "core/shared_state.h"
#include "core/u_s_grid.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// Strips like the shipped ones: ten cells, cell 9 the mask of the sprite strips.
QImage strip(int cell, bool sprite)
{
    QImage img(10 * cell, cell, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int k = 0; k < 9; ++k) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 20 * k, 40));
        p.drawEllipse(QRect(k * cell + 1, 1, cell - 2, cell - 2));
    }
    if (sprite) {
        p.fillRect(QRect(9 * cell, 0, cell, cell), Qt::black);
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(9 * cell + 1, 1, cell - 2, cell - 2));
    }
    return img;
}

void fill_grid(t_s_grid& g, int cols, int rows)
{
    g.fixedrows = 1;
    g.fixedcols = 1;
    g.usedcols = cols;
    const t_s_pen border{QColor(163, 204, 207), 1, platform::pen_style::solid};
    g.setcolwidth(0, 60);
    for (int c = 0; c < cols; ++c) {
        if (c > 0)
            g.setcolwidth(c, 24);
        g.setcolborders(c, border);
        g.setcolcolor(c, g.palette[size_t(c / 10 % 7)]);
        g.cells(c, 0).text = QString::number(c);
    }
    for (int r = 1; r < rows; ++r) {
        g.cells(0, r).text = QString::number(2019000 + r);
        for (int k = 0; k < 7; ++k) {
            t_s_cell& c = g.cells(1 + (r * 7 + k * 13) % (cols - 1), r);
            c.shape = 1;
            c.masked = 1;
            c.ballindex = uint8_t(k % 9);
            c.text = inttostr2(k + 1);
            c.font.color = Qt::white;
            c.tag = 1;
        }
        if (r + 1 < rows) {
            t_s_cell& c = g.cells(1 + (r * 7) % (cols - 1), r);
            c.hasline = 1;
            c.linetarget = &g.cells(1 + ((r + 1) * 7) % (cols - 1), r + 1);
        }
    }
}

// All 100 columns of a 100 x 150 grid on screen, as many rows as the largest table shows
// (1000 pixels high: the header and 49 data rows).
void BM_GridFullRepaint(benchmark::State& state)
{
    t_s_grid g(100, 150);
    fill_grid(g, 100, 150);
    g.setbounds({0, 0, 60 + 99 * 24 + 1, 1000});
    platform::canvas target(g.drawrect.right, g.drawrect.bottom);
    for (auto _ : state) {
        g.paint(target);
        benchmark::DoNotOptimize(target.image().constBits());
    }
    state.counters["cells"] = double(g.usedcols * g.usedrows);
}
BENCHMARK(BM_GridFullRepaint)->Unit(benchmark::kMillisecond);

// A 1200 x 800 window onto the same table, scrolled a little further at every paint.
void BM_GridScrollRepaint(benchmark::State& state)
{
    t_s_grid g(100, 150);
    fill_grid(g, 100, 150);
    g.setbounds({10, 10, 1210, 810});
    platform::canvas target(1220, 820);
    int step = 0;
    for (auto _ : state) {
        g.scrollx = 1 + (step++ * 10) % 1200;
        g.paint(target);
        benchmark::DoNotOptimize(target.image().constBits());
    }
}
BENCHMARK(BM_GridScrollRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    pic1 = strip(18, false);
    pic2 = strip(46, true);
    pic3 = strip(25, false);
    pic4 = strip(18, true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
