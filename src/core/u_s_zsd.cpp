/*
 * Turns a series of (issue, value) points into a trend chart and works out statistics on the same
 * points. The owner fills the series and sets the window, value range and rectangles. It then has
 * the scales calculated, because painting and label measuring both read the steps and scales left
 * by that call. Painting builds the whole chart in an off-screen picture of its own and copies it
 * to the target in one go. Grid, ticks, labels and points share the same pixel formulas, so they
 * line up. Omissions come from a cached table that is rebuilt when the series version or the
 * number of points in use changes.
 */
#include "core/u_s_zsd.h"
#include "core/chart_labels.h"
#include "core/pixel_steps.h"
#include "core/u_s_dm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

void tzsd_series::resize(int32_t n)
{
    // Slot 0 is kept as an unused place so that points count from 1; a negative n leaves just that
    // slot. Points that fit the new size keep their contents.
    points_.resize(size_t(std::max(n, 0)) + 1);
    ++version_;
}

void tzsd_series::set(int32_t i, int32_t issue, int32_t value)
{
    // An index outside 1..size() is ignored without a version change, so derived tables stay
    // valid.
    if (i < 1 || i > size())
        return;
    points_[size_t(i)] = {issue, value};
    ++version_;
}

t_s_zsd::t_s_zsd() : picture_(std::make_unique<platform::canvas>()) { reset(); }

t_s_zsd::~t_s_zsd() = default;

// Restores the look and the window only. The series, count, value range, rectangles, title and
// category texts keep what they had, and the scales stay stale until calcscale runs again.
void t_s_zsd::reset()
{
    first = 0;
    pointsize = 4;
    xtickstep = 1;
    statmode = 0;
    shown = 61;
    showticks = 1;
    showgrid = 1;
    mousetrack = 1;
    showmarks = 1;
    visible = 1;
    ylabelcolor = xlabelcolor = marktextcolor = linecolor = axiscolor = Qt::black;
    pointcolor = Qt::blue;
    gridcolor = QColor(192, 192, 192);
    pointshape = 3;
    xlabelpos = 1;
    yrangemode = 0;
}

void t_s_zsd::autoticks()
{
    struct band { int32_t upto, label, grid; };
    // Ordered by rising limit, since the first band that holds the range wins. A range of 27
    // passes 20 and stops at 50: a label every 5 values and a grid line at every value.
    static constexpr band bands[] = {
        {20, 1, 1}, {50, 5, 1}, {100, 10, 2}, {200, 20, 4}, {500, 50, 10}, {2000, 100, 50}, {INT32_MAX, 500, 250},
    };
    // Widened before subtracting, because a large ymax with a negative ymin would overflow 32
    // bits.
    const int64_t range = int64_t(ymax) - ymin;
    for (const band& b : bands)
        if (range <= b.upto) {
            ylabelstep = b.label;
            ytickstep = b.grid;
            break;
        }
    xlabelstep = shown <= 20 ? 1 : shown <= 150 ? 3 : 5;
    xtickstep = 1;
}

void t_s_zsd::calcscale()
{
    // Must come first: the tick counts below divide by the steps it chooses.
    autoticks();
    const auto ceil_div = [](int32_t a, int32_t b) { return a / b + (a % b != 0 ? 1 : 0); };
    const int64_t yrange = int64_t(ymax) - ymin;
    // Points stand at both ends of the plot, so 61 points make 60 steps; a plot 600 pixels wide
    // then gives 10 pixels a step.
    const int32_t xsteps = shown - 1;
    yscale = float(double(plotrect.bottom - plotrect.top) / double(yrange == 0 ? 1 : yrange));
    xscale = float(double(plotrect.right - plotrect.left) / double(xsteps == 0 ? 1 : xsteps));
    xtickcount = ceil_div(shown, xtickstep);
    // Rounded up so that a partial last step still counts. With 61 points and a step of 3, 61 / 3
    // gives 20 and a remainder, so 21 places, the last one 60 steps from the left.
    xlabelcount = ceil_div(shown, xlabelstep);
}

// The point at `first` falls on the left edge and ymin on the bottom edge; pixel rows grow
// downward, hence the subtraction. Nothing is clipped: an index or value outside the window or
// range gives a pixel outside the plot.
QPoint t_s_zsd::topixel(int32_t index, int32_t value) const
{
    return {plotrect.left + int32_t(double(index - first) * xscale),
            plotrect.bottom - int32_t((double(value) - ymin) * yscale)};
}

QString t_s_zsd::value_text(int32_t v) const
{
    // In category mode a value outside 1..100 has no text and is written as an empty string, which
    // also keeps the index inside cattexts.
    if (catmode)
        return v >= 1 && v <= 100 ? cattexts[size_t(v)] : QString();
    return QString::number(v);
}

template <class Draw>
void t_s_zsd::each_multiple(int32_t step, Draw draw) const
{
    // The visitor works in int64_t and uses yat to see which pixel row a multiple falls on. The
    // multiples lie within ymin..ymax, so narrowing them back to int32_t loses nothing.
    visit_value_multiples(ymin, ymax, step, [&](int64_t v) { return yat(int32_t(v)); },
                          [&](int64_t v) { draw(int32_t(v)); });
}

int32_t t_s_zsd::spread(int32_t step, int least) const
{
    // A step that comes closer than `least` pixels on the plot, widened by the first of 2, 5, 10,
    // 20, 50 … times that does not: a range of thousands of millions would otherwise put a grid
    // line, a tick and a label on every pixel row. Ranges that fit keep their steps.
    if (!chart_labels::rule_enabled() || step <= 0 || yscale <= 0 || double(step) * yscale >= least)
        return step;
    // With step 1, 0.3 pixels a value and least 4, the tries 1, 2, 5 and 10 give 0.3, 0.6, 1.5 and
    // 3 pixels; 20 gives 6 and is returned.
    for (int64_t decade = 1; decade <= INT32_MAX; decade *= 10)
        for (int64_t m : {1, 2, 5}) {
            // Computed in 64 bits, so a product past INT32_MAX is noticed and capped rather than
            // wrapped.
            const int64_t wider = int64_t(step) * m * decade;
            if (wider > INT32_MAX)
                return int32_t(INT32_MAX);
            if (double(wider) * yscale >= least)
                return int32_t(wider);
        }
    return int32_t(INT32_MAX);
}

int32_t t_s_zsd::label_step(const platform::canvas& c) const
{
    // Depends on the font set in `c`, so measuring and painting agree only when both use the same
    // font.
    return spread(ylabelstep, c.text_box(0, 0, QStringLiteral("0")).height() + chart_labels::gap + 1);
}

int32_t t_s_zsd::value_label_width(const platform::canvas& c) const
{
    int32_t widest = 0;
    // Walks the same values, with the same step and texts, as the label loop in paint. Without
    // ticks no labels are written and the width is 0.
    if (showticks)
        each_multiple(label_step(c), [&](int32_t v) { widest = std::max(widest, int32_t(c.text_width(value_text(v)))); });
    return widest;
}

void t_s_zsd::paint(platform::canvas& target)
{
    if (!visible)
        return;
    const int w = std::max(imgrect.width(), 0);
    const int h = std::max(imgrect.height(), 0);
    if (w == 0 || h == 0)
        return;
    platform::canvas& c = *picture_;
    // The picture is kept between paints and resized only when the image size changes, so what the
    // last paint left must be erased below.
    if (c.width() != w || c.height() != h)
        c.set_size(w, h);
    // Taken over before anything is measured, since the label step and every text position depend
    // on it.
    c.font = target.font;
    c.pen = {Qt::black, 1, platform::pen_style::solid};
    c.brush = {Qt::white, platform::brush_style::solid};
    c.fill_rect(QRect(0, 0, w, h));

    const draw_rect& p = plotrect;
    const bool rule = chart_labels::rule_enabled();
    const auto line = [&c](int x1, int y1, int x2, int y2) {
        c.move_to(x1, y1);
        c.line_to(x2, y2);
    };
    const auto clear_text = [&c](int x, int y, const QString& t, const QColor& colour) {
        c.brush.style = platform::brush_style::clear;
        c.font.color = colour;
        c.text_out(x, y, t);
    };
    // The same formula as topixel, counted in steps from the left edge, so ticks and grid lines
    // stand exactly at the points' columns.
    const auto xat = [&](int32_t steps) { return p.left + int32_t(double(steps) * xscale); };
    // Shared by the grid lines and the short value ticks, so each tick meets its line.
    const int32_t grid_step = spread(ytickstep, 4);

    chart_labels::text_room room;
    QRect titlebox;
    if (!title.isEmpty()) {
        const int th = c.text_height(title);
        // With the issue labels above the plot, the title moves up by one more line. For a text
        // height of 12, the labels take the rows from top - 17 and the title starts at top - 34.
        const int y = xlabelpos == 2 ? p.top - 2 * th - 10 : p.top - th - 5;
        titlebox = QRect(p.left + (p.width() - c.text_width(title)) / 2, y, c.text_width(title), th);
        c.brush.style = platform::brush_style::clear;
        c.font.color = axiscolor;
        room.draw_fixed(c, titlebox.left(), titlebox.top(), title);
    }

    // The light grid is the back of the plot, which texts stand on; the axes, the ticks and the
    // frame are lines no text may cross.
    if (showgrid) {
        c.pen = {gridcolor, 1, platform::pen_style::solid};
        // k = 1 would be the left edge, where the axis and the frame are drawn.
        for (int k = 2; k <= xtickcount; ++k)
            line(xat(k - 1), p.top, xat(k - 1), p.bottom);
        each_multiple(grid_step, [&](int32_t v) { line(p.left, yat(v), p.right, yat(v)); });
    }

    // The owner sets count separately from the series, so the smaller of the two bounds every
    // index used below.
    const int32_t points = std::min(count, series.size());
    if (showticks) {
        c.pen = {axiscolor, 2, platform::pen_style::solid};
        {
            const platform::line_role_scope axes(platform::line_role::axis);
            line(p.left, p.bottom, p.right, p.bottom);
            line(p.left, p.top, p.left, p.bottom);
        }
        const platform::line_role_scope ticks(platform::line_role::tick);
        // The ticks reach into the plot, where the value labels are: the room keeps them clear.
        // Each row's boxes go in order along it.
        {
            for (int k = 2; k <= xtickcount; ++k) {
                line(xat(k - 1), p.bottom, xat(k - 1), p.bottom - 5);
                if (rule)
                    room.take_line({xat(k - 1), p.bottom}, {xat(k - 1), p.bottom - 5});
            }
        }
        const QString sample = QStringLiteral("2008001");
        // Labels closer than a seven-digit issue plus 6 pixels lose their first three digits:
        // 2008001 becomes 8001.
        const bool crowded = xlabelstep * xscale - 6 < c.text_width(sample);
        chart_labels::label_row issues(c, &room), values(c, &room);
        const auto row_text = [&c](chart_labels::label_row& row, int x, int y, const QString& t, const QColor& colour) {
            c.brush.style = platform::brush_style::clear;
            c.font.color = colour;
            row.label(x, y, t);
        };
        {
            for (int k = 2; k <= xlabelcount; ++k) {
                const int x = xat((k - 1) * xlabelstep);
                line(x, p.bottom, x, p.bottom - 10);
                if (rule)
                    room.take_line({x, p.bottom}, {x, p.bottom - 10});
                // k = 2 with a step of 3 and first = 100 gives point 103. The tick above is drawn
                // even where the window reaches past the points; only the label is left out.
                const int32_t n = (k - 1) * xlabelstep + first;
                if (n < 1 || n > points)
                    continue;
                const int32_t issue = series[n].issue;
                QString t;
                if (issue == prediction_issue)
                    t = QStringLiteral("预测区");
                else {
                    t = QString::number(issue);
                    if (crowded)
                        t = t.mid(3, 4);
                }
                const int y = xlabelpos == 2 ? p.top - c.text_height(t) - 5 : p.bottom + 5;
                row_text(issues, x - c.text_width(t) / 2, y, t, xlabelcolor);
            }
        }
        {
            each_multiple(grid_step, [&](int32_t v) {
                line(p.left, yat(v), p.left + 5, yat(v));
                if (rule)
                    room.take_line({p.left, yat(v)}, {p.left + 5, yat(v)});
            });
        }
        {
            // Labels a line of text apart; the row thins what still meets.
            each_multiple(label_step(c), [&](int32_t v) {
                const int y = yat(v);
                line(p.left, y, p.left + 10, y);
                if (rule)
                    room.take_line({p.left, y}, {p.left + 10, y});
                const QString t = value_text(v);
                // Right-aligned to end 5 pixels left of the plot and centred on the tick's row.
                row_text(values, p.left - 5 - c.text_width(t), y - c.text_height(t) / 2, t, ylabelcolor);
            });
        }
        // Drawn only now, when the room knows the ticks of both axes.
        issues.draw();
        values.draw();
    }

    c.pen = {axiscolor, 2, platform::pen_style::solid};
    c.brush.style = platform::brush_style::clear;
    {
        const platform::line_role_scope frame(platform::line_role::frame);
        line(p.left, p.top, p.right, p.top);
        line(p.right, p.top, p.right, p.bottom);
        line(p.right, p.bottom, p.left, p.bottom);
        line(p.left, p.bottom, p.left, p.top);
    }

    // Point 0 is no point; a chart not yet placed starts at the first one.
    const int32_t lo = std::max(first, 1);
    // Without points, last is 0 and lo is at least 1, so both loops below do nothing.
    const int32_t last = std::min(points, first + shown - 1);
    c.pen = {linecolor, 1, platform::pen_style::solid};
    {
        const platform::line_role_scope data(platform::line_role::data);
        // Each segment joins point i to the next one, so the loop stops before last.
        for (int32_t i = lo; i < last; ++i) {
            const QPoint a = topixel(i, series[i].value);
            const QPoint b = topixel(i + 1, series[i + 1].value);
            line(a.x(), a.y(), b.x(), b.y());
        }
    }

    const int s = pointsize;
    chart_labels::value_labels marks;
    // Runs after the segments so that markers lie over the line; hollow ones are filled white and
    // hide the line beneath them.
    for (int32_t i = lo; i <= last; ++i) {
        const QPoint q = topixel(i, series[i].value);
        const bool hollow = pointshape == 3 || pointshape == 4;
        c.pen = {pointcolor, hollow ? 2 : 1, platform::pen_style::solid};
        c.brush = {hollow ? QColor(Qt::white) : pointcolor, platform::brush_style::solid};
        if (pointshape == 1 || pointshape == 3)
            c.ellipse(q.x() - s, q.y() - s, q.x() + s, q.y() + s);
        else if (pointshape == 2 || pointshape == 4)
            c.rectangle(q.x() - s, q.y() - s, q.x() + s, q.y() + s);
        // The pixels the marker covers: a two-pixel outline spreads one pixel beyond its box.
        const int spread = hollow ? 1 : 0;
        // A QRect made from two corners includes both, hence the -1. A hollow marker of size 4 at
        // x = 100 covers columns 95 to 104. Other shape numbers draw no marker and leave the
        // rectangle null.
        const QRect marker = pointshape >= 1 && pointshape <= 4
                                 ? QRect(QPoint(q.x() - s - spread, q.y() - s - spread), QPoint(q.x() + s - 1 + spread, q.y() + s - 1 + spread))
                                 : QRect();
        if (showmarks) {
            const QString t = value_text(series[i].value);
            const int tw = c.text_width(t), th = c.text_height(t);
            // The first choice is above the marker with a gap of 2 pixels.
            int y = q.y() - s - th - 2;
            if (!rule) {
                // The drawing without the placement rule, kept for the repaint benchmark.
                if (QRect(q.x() - tw / 2, y, tw, th).intersects(titlebox))
                    y = q.y() + s + 2;
                clear_text(q.x() - tw / 2, y, t, marktextcolor);
            } else {
                c.brush.style = platform::brush_style::clear;
                c.font.color = marktextcolor;
                // Only collected here and drawn after the loop, so that no later marker is painted
                // over a value.
                marks.add(c, q, QPoint(q.x() - tw / 2, y), t, true, marker);
            }
        }
    }
    // Inside the frame and off its lines: outside are the title and the labels of the axes, which
    // a value there would be read as part of. The ticks are in the room.
    {
        const platform::plot_frame_scope plot(p.qrect());
        marks.draw(c, &room, QRect(QPoint(p.left + 1, p.top + 1), QPoint(p.right - 2, p.bottom - 2)),
                   {{{p.left, p.top}, {p.right, p.top}},
                    {{p.right, p.top}, {p.right, p.bottom}},
                    {{p.left, p.bottom}, {p.right, p.bottom}},
                    {{p.left, p.top}, {p.left, p.bottom}}});
    }

    // Only the last point in use is tested, and only if the window does not end before it. The box
    // is one step wide and centred on the point: at 10 pixels a step it reaches 5 to either side.
    if (points >= 1 && points < first + shown && series[points].issue == prediction_issue) {
        const int x = xat(points - first);
        const int half = int(xscale / 2);
        c.pen = {Qt::red, 1, platform::pen_style::dot};
        c.brush.style = platform::brush_style::clear;
        c.rectangle(x - half, p.top, x + half, p.bottom);
    }

    target.copy_rect(imgrect.qrect(), c, QRect(0, 0, w, h), platform::copy_mode::src_copy);
}

void t_s_zsd::minmax(int32_t from, int32_t to, int32_t& min, int32_t& max) const
{
    // Starting values outside the expected range: when from..to holds no points they come back
    // unchanged, with min greater than max, which a caller can test. The range is clipped to the
    // series size, not to count.
    min = 9999999;
    max = -9999999;
    const int32_t hi = std::min(to, series.size());
    for (int32_t i = std::max(from, 1); i <= hi; ++i) {
        min = std::min(min, series[i].value);
        max = std::max(max, series[i].value);
    }
}

namespace {

// Counts steps between neighbouring points, not points. For 3, 3, 3, 5, 5 and the equal test, the
// steps are yes, yes, no, yes: longest 2, shortest 1, current 1. `continues` gets the earlier
// value first.
template <class Continues>
void runs(const tzsd_series& s, int32_t from, int32_t to, Continues continues, int32_t& shortest, int32_t& longest,
          int32_t& current)
{
    longest = 0;
    shortest = 99999;
    int32_t run = 0;
    const int32_t hi = std::min(to, s.size());
    // Each step looks back at i - 1, so the first i is one past `from` and at least 2, which keeps
    // slot 0 out.
    for (int32_t i = std::max(from + 1, 2); i <= hi; ++i) {
        if (continues(s[i - 1].value, s[i].value)) {
            ++run;
        } else {
            longest = std::max(longest, run);
            // A break directly after another break, or at the very first step, records a run of 0,
            // so shortest can be 0.
            shortest = std::min(shortest, run);
            run = 0;
        }
    }
    // The run still open at the end is the current one and also counts for the extremes. With
    // fewer than two points all three results are 0, as the 99999 is replaced here.
    current = run;
    longest = std::max(longest, run);
    shortest = std::min(shortest, run);
}

} // namespace

void t_s_zsd::equalruns(int32_t from, int32_t to, int32_t& shortest, int32_t& longest, int32_t& current) const
{
    runs(series, from, to, [](int32_t prev, int32_t v) { return v == prev; }, shortest, longest, current);
}

void t_s_zsd::riseruns(int32_t from, int32_t to, int32_t& shortest, int32_t& longest, int32_t& current) const
{
    runs(series, from, to, [](int32_t prev, int32_t v) { return v > prev; }, shortest, longest, current);
}

// The exact opposite of riseruns: an unchanged value counts as not rising, so every step continues
// a run in one of the two and breaks it in the other.
void t_s_zsd::nonriseruns(int32_t from, int32_t to, int32_t& shortest, int32_t& longest, int32_t& current) const
{
    runs(series, from, to, [](int32_t prev, int32_t v) { return v <= prev; }, shortest, longest, current);
}

void t_s_zsd::ensure_omissions() const
{
    const int32_t n = std::min(count, series.size());
    // The count is compared as well because the owner can change it without touching the series
    // version.
    if (omissions_version_ == series.version() && omissions_count_ == n)
        return;
    // One pass with the last place each value was seen gives every point's omission at once;
    // the owners ask for all of them in a row.
    omissions_.assign(size_t(std::max(n, 0)) + 1, 0);
    std::unordered_map<int32_t, int32_t> last_seen;
    last_seen.reserve(size_t(std::min(n, 4096)) + 1);
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t v = series[i].value;
        // try_emplace leaves an existing entry alone, so it->second is still the previous place.
        // For values 7, 4, 7 the omissions are 0, 1 and 1: the 4 is new at place 2, and the last 7
        // gives 3 - 1 - 1.
        auto [it, fresh] = last_seen.try_emplace(v, i);
        omissions_[size_t(i)] = fresh ? i - 1 : i - it->second - 1;
        // Moved on only after the omission is taken; otherwise a repeated value would be measured
        // against itself.
        it->second = i;
    }
    omissions_version_ = series.version();
    omissions_count_ = n;
}

int32_t t_s_zsd::omission(int32_t i) const
{
    ensure_omissions();
    // A 0 can also mean that the value repeats the point just before it, so it does not tell a bad
    // index apart.
    return i >= 1 && i <= omissions_count_ ? omissions_[size_t(i)] : 0;
}

int32_t t_s_zsd::omissionamp(int32_t i) const
{
    // The first point has no predecessor, so its change is measured from 0.
    const int32_t before = i <= 1 ? 0 : omission(i - 1);
    return std::abs(omission(i) - before);
}

int32_t t_s_zsd::amplitude(int32_t i) const
{
    // Bounded by the series size rather than count, unlike omission.
    if (i < 1 || i > series.size())
        return 0;
    if (i == 1)
        return series[i].value;
    return std::abs(series[i - 1].value - series[i].value);
}
