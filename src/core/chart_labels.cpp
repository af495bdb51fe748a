#include "core/chart_labels.h"

#include <algorithm>

namespace chart_labels {

namespace {

bool enabled = true;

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
    const int from = std::max(g.left(), 0) >> column_shift;
    const int to = std::min(std::max(g.right(), 0) >> column_shift, int(columns_.size()) - 1);
    for (int k = from; k <= to; ++k)
        for (const QRect& b : columns_[size_t(k)])
            if (b.intersects(g))
                return false;
    return true;
}

void text_room::take(const QRect& box)
{
    if (box.isEmpty())
        return;
    const int from = std::max(box.left(), 0) >> column_shift, to = std::max(box.right(), 0) >> column_shift;
    if (int(columns_.size()) <= to)
        columns_.resize(size_t(to) + 1);
    for (int k = from; k <= to; ++k)
        columns_[size_t(k)].push_back(box);
}

void text_room::draw_fixed(platform::canvas& c, int x, int y, const QString& text)
{
    take(c.text_box(x, y, text));
    c.text_out(x, y, text);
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
    const int n = int(kept.size());
    const auto apart = [&](int a, int b) { return !grown(kept[size_t(a)]->box, gap).intersects(kept[size_t(b)]->box); };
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
        bool fine = true;
        for (size_t k = 1; k < chosen.size() && fine; ++k)
            fine = apart(chosen[k - 1], chosen[k]);
        if (fine)
            break;
        if (step >= n - 1)
            chosen.resize(std::min<size_t>(chosen.size(), 1));  // not even the first and the last fit together
    }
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
    const QRect area = allowed.isEmpty() ? canvas_.bounds() : allowed & canvas_.bounds();
    // Along a series whose points run left to right only the segments under a text can cross it.
    const bool rising = std::is_sorted(items.begin(), items.end(),
                                       [](const item& a, const item& b) { return a.point.x() < b.point.x(); });
    const auto crosses_line = [&](const QRect& box, size_t at) {
        const QRect g = grown(box, gap - 1);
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
        } else {
            for (size_t k = 1; k < items.size(); ++k)
                if (segment(k))
                    return true;
        }
        return std::any_of(lines.begin(), lines.end(), [&g](const auto& l) { return segment_crosses(l.first, l.second, g); });
    };
    const platform::font_t font = canvas_.font;
    for (size_t at = 0; at < items.size(); ++at) {
        const item& it = items[at];
        canvas_.font = it.font;
        const QRect above = canvas_.text_box(it.at.x(), it.at.y(), it.text);
        if (above.isEmpty())
            continue;
        const QPoint p = it.point;
        // The room the preferred place leaves between the text and its point, kept on every side.
        const int space = std::max(p.y() - above.bottom(), gap + 1);
        const QPoint places[] = {
            {0, 0},
            {0, p.y() + space - above.top()},
            {p.x() + space + 1 - above.left(), p.y() - above.height() / 2 - above.top()},
            {p.x() - space - 1 - above.right(), p.y() - above.height() / 2 - above.top()},
        };
        for (const QPoint& d : places) {
            const QRect box = above.translated(d);
            if (!area.contains(box) || !room.free(box) || crosses_line(box, at))
                continue;
            draw_as(canvas_, it.font, it.brush, it.at.x() + d.x(), it.at.y() + d.y(), it.text);
            room.take(box);
            break;
        }
    }
    canvas_.font = font;
}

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
