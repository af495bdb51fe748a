#include "core/chart_labels.h"
#include "platform/cell_text.h"

#include <algorithm>

namespace chart_labels {

namespace {

bool enabled = true;
value_tally* tally = nullptr;

// The columns of the room's index a box or a segment covers.
constexpr int column_of(int x, int shift) { return std::max(x, 0) >> shift; }

QRect grown(const QRect& r, int space) { return r.adjusted(-space, -space, space, space); }

// The shift that brings `box` inside `area` (its left edge first when it is wider).
QPoint shift_inside(const QRect& box, const QRect& area)
{
    int dx = 0, dy = 0;
    if (box.right() > area.right())
        dx = area.right() - box.right();
    if (box.left() + dx < area.left())
        dx = area.left() - box.left();
    if (box.bottom() > area.bottom())
        dy = area.bottom() - box.bottom();
    if (box.top() + dy < area.top())
        dy = area.top() - box.top();
    return {dx, dy};
}

// Draws with a font and brush of its own, leaving the canvas's as they were.
void draw_as(platform::canvas& c, const platform::font_t& f, const platform::brush_t& b, int x, int y,
             const QString& text)
{
    const platform::font_t font = c.font;
    const platform::brush_t brush = c.brush;
    c.font = f;
    c.brush = b;
    c.text_out(x, y, text);
    c.font = font;
    c.brush = brush;
}

} // namespace

void set_rule_enabled(bool on) { enabled = on; }
bool rule_enabled() { return enabled; }

bool text_room::free(const QRect& box, int space) const
{
    const QRect g = grown(box, space);
    const int left = column_of(g.left(), column_shift);
    const int right = std::min(column_of(g.right(), column_shift), int(cells_.size()) - 1);
    const int top = column_of(g.top(), column_shift), bottom = column_of(g.bottom(), column_shift);
    for (int k = left; k <= right; ++k) {
        const auto& column = cells_[size_t(k)];
        for (int r = top; r <= std::min(bottom, int(column.size()) - 1); ++r)
            for (const QRect& b : column[size_t(r)])
                if (b.intersects(g))
                    return false;
    }
    return true;
}

void text_room::take(const QRect& box)
{
    if (box.isEmpty())
        return;
    const int left = column_of(box.left(), column_shift), right = column_of(box.right(), column_shift);
    const int top = column_of(box.top(), column_shift), bottom = column_of(box.bottom(), column_shift);
    if (int(cells_.size()) <= right)
        cells_.resize(size_t(right) + 1);
    for (int k = left; k <= right; ++k) {
        auto& column = cells_[size_t(k)];
        if (int(column.size()) <= bottom)
            column.resize(size_t(bottom) + 1);
        for (int r = top; r <= bottom; ++r)
            column[size_t(r)].push_back(box);
    }
}

void text_room::take_line(QPoint a, QPoint b)
{
    const int index = int(lines_.size());
    lines_.emplace_back(a, b);
    const int left = column_of(std::min(a.x(), b.x()), column_shift), right = column_of(std::max(a.x(), b.x()), column_shift);
    const int top = column_of(std::min(a.y(), b.y()), column_shift), bottom = column_of(std::max(a.y(), b.y()), column_shift);
    if (int(line_cells_.size()) <= right)
        line_cells_.resize(size_t(right) + 1);
    for (int k = left; k <= right; ++k) {
        auto& column = line_cells_[size_t(k)];
        if (int(column.size()) <= bottom)
            column.resize(size_t(bottom) + 1);
        for (int r = top; r <= bottom; ++r)
            column[size_t(r)].push_back(index);
    }
}

bool text_room::clear_of_lines(const QRect& box, int space) const
{
    if (lines_.empty())
        return true;
    const QRect g = grown(box, space);
    const int left = column_of(g.left(), column_shift);
    const int right = std::min(column_of(g.right(), column_shift), int(line_cells_.size()) - 1);
    const int top = column_of(g.top(), column_shift), bottom = column_of(g.bottom(), column_shift);
    for (int k = left; k <= right; ++k) {
        const auto& column = line_cells_[size_t(k)];
        for (int r = top; r <= std::min(bottom, int(column.size()) - 1); ++r)
            for (int i : column[size_t(r)])
                if (segment_crosses(lines_[size_t(i)].first, lines_[size_t(i)].second, g))
                    return false;
    }
    return true;
}

void text_room::draw_fixed(platform::canvas& c, int x, int y, const QString& text)
{
    take(c.text_box(x, y, text));
    c.text_out(x, y, text);
}

std::vector<int> thinned_row(const std::vector<QRect>& boxes)
{
    const int n = int(boxes.size());
    const auto apart = [&](int a, int b) { return !grown(boxes[size_t(a)], gap).intersects(boxes[size_t(b)]); };
    // Every kept label against every other kept one: labels at different heights (the texts
    // over bars) can meet across a kept label between them.
    text_room kept;
    const auto all_apart = [&](const std::vector<int>& chosen) {
        kept = {};
        for (int i : chosen) {
            if (!kept.free(boxes[size_t(i)]))
                return false;
            kept.take(boxes[size_t(i)]);
        }
        return true;
    };
    std::vector<int> chosen;
    for (int step = 1; step <= std::max(n - 1, 1); ++step) {
        chosen.clear();
        for (int i = 0; i < n - 1; i += step)
            chosen.push_back(i);
        if (n > 0)
            chosen.push_back(n - 1);
        // The last label in place of the evenly thinned one before it, when the two meet.
        if (chosen.size() > 2 && !apart(chosen[chosen.size() - 2], n - 1))
            chosen.erase(chosen.end() - 2);
        if (all_apart(chosen))
            break;
        if (step >= n - 1)
            chosen.resize(std::min<size_t>(chosen.size(), 1));  // not even the first and the last fit together
    }
    return chosen;
}

void label_row::begin() { open_ = false; }

void label_row::add(int x, int y, const QString& text)
{
    if (!open_ || items_.empty()) {
        items_.push_back({});
        open_ = true;
    }
    item& it = items_.back();
    it.parts.push_back({x, y, text, canvas_.font, canvas_.brush});
    if (enabled) {
        it.box |= canvas_.text_box(x, y, text);
    }
}

void label_row::draw()
{
    std::vector<item> items = std::move(items_);
    items_.clear();
    open_ = false;
    if (!enabled) {
        for (const item& it : items)
            for (const part& p : it.parts)
                draw_as(canvas_, p.font, p.brush, p.x, p.y, p.text);
        return;
    }
    // Every label whole inside the picture, and none on a text the picture already holds.
    std::vector<item*> kept;
    kept.reserve(items.size());
    for (item& it : items) {
        if (it.box.isEmpty())
            continue;
        const QPoint d = shift_inside(it.box, canvas_.bounds());
        if (!d.isNull()) {
            it.box.translate(d);
            for (part& p : it.parts) {
                p.x += d.x();
                p.y += d.y();
            }
        }
        if (!room_ || room_->free(it.box))
            kept.push_back(&it);
    }
    std::vector<QRect> boxes;
    boxes.reserve(kept.size());
    for (const item* it : kept)
        boxes.push_back(it->box);
    const std::vector<int> chosen = thinned_row(boxes);
    for (int i : chosen) {
        const item& it = *kept[size_t(i)];
        for (const part& p : it.parts)
            draw_as(canvas_, p.font, p.brush, p.x, p.y, p.text);
        if (room_)
            room_->take(it.box);
    }
}

void value_labels::add(const platform::canvas& c, QPoint point, QPoint at, const QString& text, bool joined)
{
    items_.push_back({point, at, text, c.font, c.brush, joined});
}

void value_labels::draw(platform::canvas& canvas_, text_room* room_, const QRect& allowed,
                        const std::vector<std::pair<QPoint, QPoint>>& lines)
{
    std::vector<item> items = std::move(items_);
    items_.clear();
    if (!enabled) {
        for (const item& it : items)
            draw_as(canvas_, it.font, it.brush, it.at.x(), it.at.y(), it.text);
        return;
    }
    text_room own;
    text_room& room = room_ ? *room_ : own;
    QRect area = allowed.isEmpty() ? canvas_.bounds() : allowed & canvas_.bounds();
    if (const QRect plot = platform::plot_frame_scope::current(); !plot.isEmpty())
        area &= plot;
    // Along a series whose points run left to right only the segments under a text can cross it.
    const bool rising = std::is_sorted(items.begin(), items.end(),
                                       [](const item& a, const item& b) { return a.point.x() < b.point.x(); });
    const auto crosses_series = [&](const QRect& g, size_t at) {
        const auto segment = [&](size_t k) {
            return items[k].joined && segment_crosses(items[k - 1].point, items[k].point, g);
        };
        if (rising) {
            for (size_t k = at + 1; k < items.size(); ++k) {
                if (segment(k))
                    return true;
                if (items[k].point.x() > g.right())
                    break;
            }
            for (size_t k = at; k >= 1; --k) {
                if (segment(k))
                    return true;
                if (items[k - 1].point.x() < g.left())
                    break;
            }
            return false;
        }
        for (size_t k = 1; k < items.size(); ++k)
            if (segment(k))
                return true;
        return false;
    };
    const auto crosses_lines = [&](const QRect& box, int space) {
        const QRect g = grown(box, space);
        return !room.clear_of_lines(box, space) ||
               std::any_of(lines.begin(), lines.end(), [&g](const auto& l) { return segment_crosses(l.first, l.second, g); });
    };
    // How strict a place is: a few pixels from everything; then across the series line it labels
    // (as a value over its point often is); then merely not on another text or a line.
    enum class terms { apart, over_series, touching };
    const auto touching_clear = [&](const QRect& box) {
        return area.contains(box) && room.free(box, 0) && !crosses_lines(box, 0);
    };
    const platform::font_t font = canvas_.font;
    std::vector<QPoint> places;
    // The places the rule tries for label `at` in font size `size` on the given terms, in order,
    // until `take(shift, box)` says done (`shift` the move of the text's top-left, `box` its box
    // there); whether it did.
    const auto visit_places = [&](size_t at, int size, terms t, const auto& take) {
        const item& it = items[at];
        canvas_.font = it.font;
        const QRect full = canvas_.text_box(it.at.x(), it.at.y(), it.text);
        if (full.isEmpty())
            return false;
        QPoint resize;  // a smaller text keeps the centre and the bottom of the full one
        QRect b0 = full;
        if (size != it.font.size) {
            canvas_.font.size = size;
            b0 = canvas_.text_box(it.at.x(), it.at.y(), it.text);
            if (b0.isEmpty())
                return false;
            resize = QPoint(full.center().x() - b0.center().x(), full.bottom() - b0.bottom());
            b0.translate(resize);
        }
        const QPoint p = it.point;
        const int line = canvas_.text_height(it.text);
        places.clear();
        if (moves_ == moves::upwards) {
            for (int d = 0; b0.top() - d >= area.top(); d += line)
                places.emplace_back(0, -d);
        } else {
            // The room the preferred place leaves between the text and its point, kept on every side.
            const int space = std::max(p.y() - full.bottom(), gap + 1);
            const int below = p.y() + space - b0.top();
            const int right = p.x() + space + 1 - b0.left(), left = p.x() - space - 1 - b0.right();
            const int level = p.y() - b0.height() / 2 - b0.top(), up = p.y() - space - b0.bottom();
            places = {{0, 0},     {0, below},    {right, level},     {left, level},     {0, -line},
                      {0, below + line}, {right, up}, {left, up}, {right, up - line}, {left, up - line}};
        }
        // A text cut by a side of its room moves along it, back inside, off the side's line.
        const int margin = t == terms::touching ? 0 : gap;
        const int inner_left = area.left() + margin, inner_right = area.right() - margin;
        for (QPoint d : places) {
            QRect candidate = b0.translated(d);
            if (candidate.left() < inner_left)
                d.rx() += inner_left - candidate.left();
            else if (candidate.right() > inner_right)
                d.rx() += inner_right - candidate.right();
            candidate = b0.translated(d);
            if (take(resize + d, candidate))
                return true;
        }
        return false;
    };
    for (size_t at = 0; at < items.size(); ++at) {
        const item& it = items[at];
        canvas_.font = it.font;
        const QRect preferred = canvas_.text_box(it.at.x(), it.at.y(), it.text);
        if (preferred.isEmpty())
            continue;
        if (tally)
            ++tally->asked;
        const int least = std::min(it.font.size, platform::min_cell_text_points(it.font));
        bool placed = false;
        const bool around = moves_ == moves::around;
        for (int size = it.font.size; size >= least && !placed; --size) {
            // One walk finds the first place apart from everything and, failing that, the first
            // one that only crosses the series line; touching is tried when neither is found.
            QPoint shift;
            QRect box;
            bool found = false;
            if (around) {
                bool over_series = false;
                found = visit_places(at, size, terms::apart, [&](QPoint d, const QRect& b) {
                    if (!area.contains(b) || !room.free(b) || crosses_lines(b, gap - 1))
                        return false;
                    if (!crosses_series(grown(b, gap - 1), at)) {
                        shift = d;
                        box = b;
                        return true;
                    }
                    if (!over_series) {
                        over_series = true;
                        shift = d;
                        box = b;
                    }
                    return false;
                });
                found = found || over_series;
            }
            if (!found)
                found = visit_places(at, size, terms::touching, [&](QPoint d, const QRect& b) {
                    if (!touching_clear(b))
                        return false;
                    shift = d;
                    box = b;
                    return true;
                });
            if (!found)
                continue;
            platform::font_t f = it.font;
            f.size = size;
            draw_as(canvas_, f, it.brush, it.at.x() + shift.x(), it.at.y() + shift.y(), it.text);
            room.take(box);
            placed = true;
        }
        if (!placed && tally) {
            value_drop drop{it.text, preferred, {}, &canvas_, canvas_.sheet()};
            for (int size = it.font.size; size >= least; --size)
                visit_places(at, size, terms::touching, [&](QPoint, const QRect& b) {
                    if (area.contains(b))
                        drop.places.push_back(b);
                    return false;
                });
            tally->dropped.push_back(std::move(drop));
        }
    }
    canvas_.font = font;
}

void record_value_labels(value_tally* t) { tally = t; }

bool segment_crosses(QPoint a, QPoint b, const QRect& r)
{
    // Most segments pass far from the text: their boxes do not even meet.
    if (std::max(a.x(), b.x()) < r.left() || std::min(a.x(), b.x()) > r.right() || std::max(a.y(), b.y()) < r.top() ||
        std::min(a.y(), b.y()) > r.bottom())
        return false;
    // Liang-Barsky clipping of the segment against the pixels of r.
    const double x0 = a.x(), y0 = a.y(), dx = b.x() - a.x(), dy = b.y() - a.y();
    const double l = r.left() - 0.5, rr = r.right() + 0.5, t = r.top() - 0.5, bt = r.bottom() + 0.5;
    double lo = 0, hi = 1;
    const auto clip = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double u = q / p;
        if (p < 0) {
            if (u > hi)
                return false;
            lo = std::max(lo, u);
        } else {
            if (u < lo)
                return false;
            hi = std::min(hi, u);
        }
        return true;
    };
    return clip(-dx, x0 - l) && clip(dx, rr - x0) && clip(-dy, y0 - t) && clip(dy, bt - y0) && lo <= hi;
}

} // namespace chart_labels
