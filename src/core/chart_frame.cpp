#include "core/chart_frame.h"
#include "core/pixel_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int32_t coord_round(double v)
{
    // nearbyint follows the default rounding mode, which rounds halves to even.
    return int32_t(std::nearbyint(v));
}

void coord_calc(tcoordinate& c)
{
    const auto span = [](int32_t a, int32_t b) {
        const int64_t d = std::llabs(int64_t(b) - int64_t(a));
        return d == 0 ? int64_t(1) : d;
    };
    const auto step = [](int32_t s) { return s == 0 ? int64_t(1) : int64_t(s); };
    const int64_t xr = span(c.xmin, c.xmax);
    const int64_t yr = span(c.ymin, c.ymax);
    c.xscale = float(double(c.width) / double(xr));
    c.yscale = float(double(c.height) / double(yr));
    c.xstep_px = float(double(step(c.xstep)) * c.xscale);
    c.ystep_px = float(double(step(c.ystep)) * c.yscale);
    c.xlabelstep_px = float(double(step(c.xlabelstep)) * c.xscale);
    c.ylabelstep_px = float(double(step(c.ylabelstep)) * c.yscale);
    c.xticks = int32_t(xr / step(c.xstep));
    c.yticks = int32_t(yr / step(c.ystep));
    c.xlabelticks = int32_t(xr / step(c.xlabelstep));
    c.ylabelticks = int32_t(yr / step(c.ylabelstep));
}

namespace {

// Each line of the frame's axes and ticks, as coord_drawaxes draws them, with its role.
template <class Line>
void visit_frame_lines(const tcoordinate& c, Line line)
{
    // Minor ticks one per pixel they fall on: a range of millions of values in steps of one
    // would otherwise draw millions of ticks over one another.
    const auto tick_x = [&c](int64_t i) { return c.x0 + coord_round(double(i) * double(c.xstep_px)); };
    const auto tick_y = [&c](int64_t i) { return c.y0 - coord_round(double(i) * double(c.ystep_px)); };
    visit_pixel_steps(1, c.xticks, tick_x, [&](int64_t i) {
        const int x = tick_x(i);
        line(platform::line_role::tick, x, c.y0, x, c.y0 - c.ticklen, 0);
    });
    visit_pixel_steps(1, c.yticks, tick_y, [&](int64_t i) {
        const int y = tick_y(i);
        line(platform::line_role::tick, c.x0, y, c.x0 + c.ticklen, y, 0);
    });
    // Each labelled loop draws one tick past its last label before it stops; the charts built on
    // the frame have always looked that way. A count beyond the texts the frame holds ends at
    // the last text.
    const int last_text = int(c.xlabels.size()) - 1;
    const int xlabels_set = std::min(int(c.xlabelcount), last_text);
    const int ylabels_set = std::min(int(c.ylabelcount), last_text);
    for (int i = 1; i <= c.xlabelticks; ++i) {
        const int x = c.x0 + coord_round(i * double(c.xlabelstep_px));
        line(platform::line_role::tick, x, c.y0, x, c.y0 - c.labelticklen, i <= xlabels_set ? i : 0);
        if (i > xlabels_set)
            break;
    }
    for (int i = 1; i <= c.ylabelticks; ++i) {
        const int y = c.y0 - coord_round(i * double(c.ylabelstep_px));
        line(platform::line_role::tick, c.x0, y, c.x0 + c.labelticklen, y, i <= ylabels_set ? -(i + 1) : 0);
        if (i > ylabels_set)
            break;
    }
    line(platform::line_role::axis, c.x0, c.y0, c.x0, c.y0 - coord_round(c.height), 0);
    line(platform::line_role::axis, c.x0, c.y0, c.x0 + coord_round(c.width), c.y0, 0);
}

} // namespace

void coord_take_lines(const tcoordinate& c, chart_labels::text_room& room)
{
    visit_frame_lines(c, [&room](platform::line_role, int x1, int y1, int x2, int y2, int) {
        room.take_line(QPoint(x1, y1), QPoint(x2, y2));
    });
}

void coord_drawaxes(tcoordinate& c, platform::canvas& canvas, const QString& title)
{
    coord_calc(c);
    // A chart's texts keep clear of those drawn with its axes, not of another chart's.
    c.texts = {};
    c.markers.clear();
    if (!title.isEmpty())
        c.texts.draw_fixed(canvas, c.x0 + coord_round(c.width / 2.0) - canvas.text_width(title) / 2,
                           c.y0 - coord_round(c.height) - 20, title);

    chart_labels::label_row xrow(canvas, &c.texts), yrow(canvas, &c.texts);
    // The labels go with their labelled ticks (x: i > 0, y: -(i + 1)), drawn in the frame's order:
    // the ticks, then the labels, then the axes.
    bool labels_drawn = false;
    visit_frame_lines(c, [&](platform::line_role role, int x1, int y1, int x2, int y2, int label) {
        if (role == platform::line_role::axis && !labels_drawn) {
            xrow.draw();
            yrow.draw();
            labels_drawn = true;
        }
        {
            const platform::line_role_scope as(role);
            canvas.move_to(x1, y1);
            canvas.line_to(x2, y2);
        }
        c.texts.take_line(QPoint(x1, y1), QPoint(x2, y2));
        if (label > 0) {
            const QString& t = c.xlabels[size_t(label)];
            xrow.label(x1 - c.xlabelwidth / 2, c.y0 + 5, t == QLatin1String("9999999") ? QStringLiteral("预测区") : t);
        } else if (label < 0) {
            yrow.label(c.x0 - c.ylabelwidth - 7, y1 - c.ylabelheight / 2, c.ylabels[size_t(-label - 1)]);
        }
    });
}

QPoint coord_drawpoint(const tcoordinate& c, platform::canvas& canvas, int32_t x, int32_t y, int32_t radius,
                       t_s_dm& store)
{
    const int px = c.x0 + coord_round(std::fabs(double(x) - c.xmin) * c.xscale);
    const int py = c.y0 - coord_round(std::fabs(double(y) - c.ymin) * c.yscale);

    store.next();
    if (store.eof()) {
        if (store.fieldvalue(tdrawrec::issue) == prediction_issue) {
            const platform::pen_t pen = canvas.pen;
            const platform::brush_t brush = canvas.brush;
            canvas.pen = {Qt::red, 1, platform::pen_style::dot};
            canvas.brush.style = platform::brush_style::clear;
            const int half = coord_round(c.xstep_px / 2.0);
            canvas.rectangle(px - half, coord_round(c.y0 - double(c.height)), px + half, c.y0);
            canvas.pen = pen;
            canvas.brush = brush;
        }
    } else {
        store.prior();
    }

    canvas.pen = {Qt::black, 1, platform::pen_style::solid};
    canvas.brush = {Qt::blue, platform::brush_style::solid};
    canvas.ellipse(px - radius, py - radius, px + radius, py + radius);
    if (radius > 0 && chart_labels::rule_enabled())
        c.markers.emplace_back(QPoint(px - radius, py - radius), QPoint(px + radius - 1, py + radius - 1));
    canvas.brush.color = Qt::white;
    return {px, py};
}
