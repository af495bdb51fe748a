#include "core/chart_labels.h"
#include "platform/cell_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

namespace chart_labels {

namespace {

bool enabled = true;
value_tally* tally = nullptr;

// The columns of the room's index a box or a segment covers.
constexpr int column_of(int x, int shift) { return std::max(x, 0) >> shift; }

QRect grown(const QRect& r, int space) { return r.adjusted(-space, -space, space, space); }

// A box's centre in half pixels, and the square of a distance.
QPoint centre2(const QRect& r) { return {r.left() + r.right(), r.top() + r.bottom()}; }
long long squared(QPoint a, QPoint b)
{
    const long long dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

// QRect's own test is a call into the library; this is asked millions of times a repaint.
bool meet(const QRect& a, const QRect& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// (By hand, for the same reason: QString's own comparison is a call into the library too.)
inline bool same_text(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const QChar *x = a.constData(), *y = b.constData();
    return x == y || std::equal(x, x + n, y);
}
constexpr qsizetype texts_looked_through = 32;  // the texts of a series compared one by one, before its index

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

int side_gap(const platform::canvas& c) { return c.text_width(QStringLiteral(" ")) + 2; }

int line_gap(const platform::canvas& c)
{
    const QString digits = QStringLiteral("0123456789");
    return std::max(c.text_height(digits) - c.text_box(0, 0, digits).height(), 0);
}

bool too_close(const QRect& a, const QRect& b, int across, int down)
{
    // The steps from a pixel of one to the nearest of the other along each axis (0: overlapping).
    const long long dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const long long dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    const long long w = across + 1, h = down + 1;
    return dx * dx * h * h + dy * dy * w * w < w * w * h * h;
}

std::vector<QPoint> spaced_boxes(int across, int down)
{
    std::vector<QPoint> out;
    const long long w = across + 1, h = down + 1;
    for (int dy = 0; dy <= down; ++dy) {
        int dx = across;
        while (dx > 0 && (long long)dx * dx * h * h + (long long)dy * dy * w * w >= w * w * h * h)
            --dx;
        if (!out.empty() && out.back().x() == dx)
            out.back().setY(dy);
        else
            out.emplace_back(dx, dy);
    }
    return out;
}

int box_distance(const QRect& a, const QRect& b)
{
    const int dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const int dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return std::max(dx, dy);
}

template <class F> void text_room::each_square(const QRect& box, F&& f) const
{
    const int left = column_of(box.left(), column_shift), right = column_of(box.right(), column_shift);
    const int top = column_of(box.top(), column_shift), bottom = column_of(box.bottom(), column_shift);
    if (int(cells_.size()) <= right)
        cells_.resize(size_t(right) + 1);
    for (int k = left; k <= right; ++k) {
        auto& column = cells_[size_t(k)];
        if (int(column.size()) <= bottom)
            column.resize(size_t(bottom) + 1);
        for (int r = top; r <= bottom; ++r)
            f(column[size_t(r)]);
    }
}

template <class F> bool text_room::any_square(const QRect& box, F&& f) const
{
    const int left = column_of(box.left(), column_shift);
    const int right = std::min(column_of(box.right(), column_shift), int(cells_.size()) - 1);
    const int top = column_of(box.top(), column_shift), bottom = column_of(box.bottom(), column_shift);
    for (int k = left; k <= right; ++k) {
        const auto& column = cells_[size_t(k)];
        for (int r = top; r <= std::min(bottom, int(column.size()) - 1); ++r)
            if (f(column[size_t(r)]))
                return true;
    }
    return false;
}

bool text_room::free(const QRect& box, int across, int down) const
{
    for (; texts_in_squares_ < texts_.size(); ++texts_in_squares_) {
        const QRect& t = texts_[texts_in_squares_];
        each_square(t, [&t](square& s) { s.texts.push_back(t); });
    }
    const QRect g = box.adjusted(-across, -down, across, down);
    return !any_square(g, [&g](const square& s) {
        return std::any_of(s.texts.begin(), s.texts.end(), [&g](const QRect& b) { return meet(b, g); });
    });
}

void text_room::take(const QRect& box)
{
    if (box.isEmpty())
        return;
    texts_.push_back(box);
}

void text_room::take_line(QPoint a, QPoint b) { lines_.emplace_back(a, b); }

void text_room::take_marker(const QRect& box)
{
    if (box.isEmpty())
        return;
    markers_.push_back(box);
    sums_stale_ = true;
    centres_stale_ = true;
}

bool text_room::summed() const
{
    constexpr size_t many = 256;
    if (markers_.size() < many)
        return false;
    if (!sums_stale_)
        return true;
    sums_stale_ = false;
    QRect bound;
    for (const QRect& m : markers_)
        bound |= m;
    summed_ = bound;
    const int w = bound.width(), h = bound.height();
    const size_t row = size_t(w) + 1;
    // The corners of each marker (one row and column on, the first ones staying 0), summed once
    // into the pixels covered and once more into the sums up and left of each.
    marker_sums_.assign(row * (size_t(h) + 1), 0);
    std::vector<int>& s = marker_sums_;
    for (const QRect& m : markers_) {
        const size_t l = size_t(m.left() - bound.left()) + 1, t = size_t(m.top() - bound.top()) + 1;
        const size_t r = size_t(m.right() - bound.left()) + 2, b = size_t(m.bottom() - bound.top()) + 2;
        ++s[t * row + l];
        if (r < row)
            --s[t * row + r];
        if (b <= size_t(h)) {
            --s[b * row + l];
            if (r < row)
                ++s[b * row + r];
        }
    }
    // Each pass: a running sum along the row plus the row above, summed the same way.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t y = 1; y <= size_t(h); ++y) {
            int* line = s.data() + y * row;
            const int* above = line - row;
            int along = 0;
            for (size_t x = 1; x < row; ++x) {
                along += line[x];
                line[x] = along + above[x];
            }
        }
    return true;
}

int text_room::marker_pixels(const QRect& box) const
{
    const int left = std::max(box.left(), summed_.left()), right = std::min(box.right(), summed_.right());
    const int top = std::max(box.top(), summed_.top()), bottom = std::min(box.bottom(), summed_.bottom());
    if (left > right || top > bottom)
        return 0;
    const size_t row = size_t(summed_.width()) + 1;
    const size_t l = size_t(left - summed_.left()), t = size_t(top - summed_.top());
    const size_t rr = size_t(right - summed_.left()) + 1, b = size_t(bottom - summed_.top()) + 1;
    return marker_sums_[b * row + rr] - marker_sums_[t * row + rr] - marker_sums_[b * row + l] + marker_sums_[t * row + l];
}

bool text_room::clear_of_markers(const QRect& box, int space) const
{
    if (markers_.empty())
        return true;
    const QRect g = grown(box, space);
    if (summed())
        return marker_pixels(g) == 0;
    for (; markers_in_squares_ < markers_.size(); ++markers_in_squares_) {
        const QRect& m = markers_[markers_in_squares_];
        each_square(m, [&m](square& s) { s.markers.push_back(m); });
    }
    return !any_square(g, [&g](const square& s) {
        return std::any_of(s.markers.begin(), s.markers.end(), [&g](const QRect& m) { return meet(m, g); });
    });
}

void text_room::index_centres() const
{
    if (!centres_stale_)
        return;
    centres_stale_ = false;
    centre_starts_.clear();
    centres_.clear();
    if (markers_.empty())
        return;
    QRect bound;  // of the centres, in half pixels
    for (const QRect& m : markers_)
        bound |= QRect(centre2(m), QSize(1, 1));
    centre_origin_ = bound.topLeft();
    centre_columns_ = (bound.width() >> centre_shift) + 1;
    centre_rows_ = (bound.height() >> centre_shift) + 1;
    const auto cell = [&](QPoint c) {
        return size_t((c.y() - centre_origin_.y()) >> centre_shift) * size_t(centre_columns_) + size_t((c.x() - centre_origin_.x()) >> centre_shift);
    };
    centre_starts_.assign(size_t(centre_columns_) * size_t(centre_rows_) + 1, 0);
    for (const QRect& m : markers_)
        ++centre_starts_[cell(centre2(m)) + 1];
    for (size_t k = 1; k < centre_starts_.size(); ++k)
        centre_starts_[k] += centre_starts_[k - 1];
    centres_.resize(markers_.size());
    std::vector<int> filled(centre_starts_.begin(), centre_starts_.end() - 1);
    for (size_t i = 0; i < markers_.size(); ++i) {
        const QPoint c = centre2(markers_[i]);
        centres_[size_t(filled[cell(c)]++)] = {c, int(i)};
    }
}

template <class F> bool text_room::any_centre(const QRect& r, F&& f) const
{
    index_centres();
    if (centres_.empty())
        return false;
    const int left = std::max((r.left() - centre_origin_.x()) >> centre_shift, 0);
    const int right = std::min((r.right() - centre_origin_.x()) >> centre_shift, centre_columns_ - 1);
    const int top = std::max((r.top() - centre_origin_.y()) >> centre_shift, 0);
    const int bottom = std::min((r.bottom() - centre_origin_.y()) >> centre_shift, centre_rows_ - 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const size_t k = size_t(y) * size_t(centre_columns_) + size_t(x);
            for (int i = centre_starts_[k]; i < centre_starts_[k + 1]; ++i)
                if (f(centres_[size_t(i)]))
                    return true;
        }
    return false;
}

bool text_room::reads_as(const QRect& box, QPoint point, const QRect& own, QPoint* nearer) const
{
    if (markers_.empty() || own.isEmpty() || (box.left() <= point.x() && point.x() <= box.right()))
        return true;
    // Centres in half pixels, so that a box of even size has one too: no other marker's as near
    // the box's as own's.
    const QPoint c = centre2(box);
    const long long mine = squared(c, centre2(own));
    const int r = int(std::sqrt(double(mine))) + 1;
    return !any_centre(QRect(c - QPoint(r, r), c + QPoint(r, r)), [&](const centre& m) {
        if (squared(c, m.at) > mine || markers_[size_t(m.marker)] == own)
            return false;
        if (nearer)
            *nearer = m.at;
        return true;
    });
}

bool text_room::over_other_column(const QRect& box, QPoint point, const QRect& own, int reach) const
{
    if (markers_.empty() || (box.left() <= point.x() && point.x() <= box.right()))
        return false;  // over its own column, whoever else's it covers
    // The centres (in half pixels) of the columns the box covers, in the rows of its reach.
    const QRect column(QPoint(2 * box.left(), 2 * (box.top() - reach)), QPoint(2 * box.right(), 2 * (box.bottom() + reach)));
    return any_centre(column, [&](const centre& m) {
        return column.contains(m.at) && std::abs(m.at.x() - 2 * point.x()) > 1 && markers_[size_t(m.marker)] != own;
    });
}

void text_room::draw_fixed(platform::canvas& c, int x, int y, const QString& text)
{
    take(c.text_box(x, y, text));
    c.text_out(x, y, text);
}

std::vector<int> thinned_row(const std::vector<QRect>& boxes, int across)
{
    const int n = int(boxes.size());
    across = std::max(across, gap);
    const auto apart = [&](int a, int b) { return !boxes[size_t(a)].adjusted(-across, -gap, across, gap).intersects(boxes[size_t(b)]); };
    // Every kept label against every other kept one: labels at different heights (the texts
    // over bars) can meet across a kept label between them.
    text_room kept;
    const auto all_apart = [&](const std::vector<int>& chosen) {
        kept = {};
        for (int i : chosen) {
            if (!kept.free(boxes[size_t(i)], across, gap))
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
    // Labels of the row side by side keep the blank of their font between them (issue numbers
    // run together closer than that).
    int across = gap;
    if (!items.empty() && !items.front().parts.empty()) {
        const platform::font_t f = canvas_.font;
        canvas_.font = items.front().parts.front().font;
        across = side_gap(canvas_);
        canvas_.font = f;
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
    const std::vector<int> chosen = thinned_row(boxes, across);
    for (int i : chosen) {
        const item& it = *kept[size_t(i)];
        for (const part& p : it.parts)
            draw_as(canvas_, p.font, p.brush, p.x, p.y, p.text);
        if (room_)
            room_->take(it.box);
    }
}

namespace {

// The bits of a row from a corner on, as a word read from the byte that holds that corner's bit:
// the few dozen corners of a text's box in one read, whatever word they start in (a map ends in a
// spare word, so that no read leaves it).
static_assert(std::endian::native == std::endian::little, "the bits of a row are read bytewise");
constexpr int bytewise = 57;  // the most corners a read holds whatever bit of its byte it starts at
uint64_t read_word(const unsigned char* from)
{
    uint64_t word;
    std::memcpy(&word, from, sizeof word);
    return word;
}

} // namespace

place_map::place_map(const QRect& area, QSize box, int across, int down)
    : area_(area), box_(box), across_(across), down_(down), words_((std::max(area.width(), 0) + 63) / 64),
      taken_(size_t(words_) * size_t(std::max(area.height(), 0)) + 1, 0), spaced_(spaced_boxes(across, down))
{
}

template <class W, class F> bool place_map::each_word(W* bits, int words, int l, int t, int r, int b, F&& f)
{
    for (int w = l / 64; w <= r / 64; ++w) {
        const int from = std::max(l - w * 64, 0), to = std::min(r - w * 64, 63);
        const uint64_t mask = (to == 63 ? ~uint64_t(0) : (uint64_t(1) << (to + 1)) - 1) & ~((uint64_t(1) << from) - 1);
        W* word = bits + size_t(t) * size_t(words) + size_t(w);
        for (int y = t; y <= b; ++y, word += words)
            if (f(*word, mask))
                return true;
    }
    return false;
}

void place_map::block(const QRect& o, int ax, int ay)
{
    block_corners(o.left() - ax - box_.width() + 1, o.top() - ay - box_.height() + 1, o.right() + ax, o.bottom() + ay);
}

void place_map::block_corners(int left, int top, int right, int bottom)
{
    const int l = std::max(left, area_.left()) - area_.left();
    const int r = std::min(right, area_.right()) - area_.left();
    const int t = std::max(top, area_.top()) - area_.top();
    const int b = std::min(bottom, area_.bottom()) - area_.top();
    if (l > r || t > b)
        return;
    if (r - l + 1 > bytewise) {
        each_word(taken_.data(), words_, l, t, r, b, [](uint64_t& word, uint64_t mask) {
            word |= mask;
            return false;
        });
        return;
    }
    const size_t row_bytes = size_t(words_) * sizeof(uint64_t);
    const uint64_t mask = ((uint64_t(1) << (r - l + 1)) - 1) << (l & 7);
    auto* at = reinterpret_cast<unsigned char*>(taken_.data()) + size_t(t) * row_bytes + size_t(l >> 3);
    for (int y = t; y <= b; ++y, at += row_bytes) {
        const uint64_t word = read_word(at) | mask;
        std::memcpy(at, &word, sizeof word);
    }
}

void place_map::note_text(const QRect& text)
{
    // (An ellipse as wide and high as the blanks round the corners, a box per height it narrows at:
    // each box is as wide as the last on the rows they share, and the narrower ones only add the
    // rows over and under it, so each row is set once.)
    const int bw = box_.width(), bh = box_.height();
    int shared = -1;  // the rows the boxes so far reach over and under the text
    for (const QPoint& r : spaced_) {
        const int l = text.left() - r.x() - bw + 1, rr = text.right() + r.x();
        if (shared < 0) {
            block_corners(l, text.top() - r.y() - bh + 1, rr, text.bottom() + r.y());
        } else {
            block_corners(l, text.top() - r.y() - bh + 1, rr, text.top() - shared - bh);
            block_corners(l, text.bottom() + shared + 1, rr, text.bottom() + r.y());
        }
        shared = r.y();
    }
}

bool place_map::free(const QRect& place) const
{
    const int l = place.left() - area_.left(), t = place.top() - area_.top();
    if ((unsigned(l) > unsigned(area_.width() - place.width())) | (unsigned(t) > unsigned(area_.height() - place.height())))
        return false;
    const int extra_rows = place.height() - box_.height(), span = place.width() - box_.width() + 1;
    if (span > bytewise)
        return !each_word(taken_.data(), words_, l, t, l + span - 1, t + extra_rows,
                          [](uint64_t word, uint64_t mask) { return (word & mask) != 0; });
    const uint64_t pattern = (uint64_t(1) << span) - 1;
    const size_t row_bytes = size_t(words_) * sizeof(uint64_t);
    const unsigned char* at = reinterpret_cast<const unsigned char*>(taken_.data()) + size_t(t) * row_bytes + size_t(l >> 3);
    const int shift = l & 7;
    if (((read_word(at) >> shift) & pattern) != 0)
        return false;
    // The other rows without a branch on each: where a place is taken is no pattern.
    uint64_t met = 0;
    for (int y = 0; y < extra_rows; ++y) {
        at += row_bytes;
        met |= read_word(at);
    }
    return ((met >> shift) & pattern) == 0;
}

namespace {

// The places tried for a text (see value_labels::places_tried), handed to `f(box)` in order until
// it says done; whether it did. (The usual moves of a whole history try tens of thousands: they
// are judged as they come, not gathered first.)
template <class F>
inline bool each_place_tried(const QRect& sized, QPoint point, int space, int line, const QRect& area,
                             value_labels::moves how, F&& f)
{
    // A text cut by a side of its room moves along it, back inside, off the side's line.
    const int inner_left = area.left() + gap, inner_right = area.right() - gap;
    const int w = sized.width(), h = sized.height();
    const auto at = [&](QPoint d) {
        int x = sized.left() + d.x();
        if (x < inner_left)
            x = inner_left;
        else if (x + w - 1 > inner_right)
            x = inner_right - w + 1;
        return QRect(QPoint(x, sized.top() + d.y()), QSize(w, h));
    };
    if (how == value_labels::moves::upwards) {
        for (int d = 0; sized.top() - d >= area.top() && line > 0; d += line)
            if (f(at(QPoint(0, -d))))
                return true;
        return false;
    }
    const QPoint p = point;
    const int below = p.y() + space - sized.top();
    const int right = p.x() + space + 1 - sized.left(), left = p.x() - space - 1 - sized.right();
    const int level = p.y() - sized.height() / 2 - sized.top(), up = p.y() - space - sized.bottom();
    const QPoint around[] = {{0, 0},     {0, below},    {right, level},     {left, level},     {0, -line},
                             {0, below + line}, {right, up}, {left, up}, {right, up - line}, {left, up - line}};
    for (const QPoint& d : around)
        if (f(at(d)))
            return true;
    return false;
}

} // namespace

void value_labels::places_tried(const QRect& sized, QPoint point, int space, int line, const QRect& area, moves how,
                                std::vector<QRect>& out)
{
    out.clear();
    each_place_tried(sized, point, space, line, area, how, [&out](const QRect& b) {
        out.push_back(b);
        return false;
    });
}

void value_labels::add(const platform::canvas& c, QPoint point, QPoint at, const QString& text, bool joined,
                       const QRect& marker)
{
    // (A series holds a handful of texts, looked through by hand: QString's own comparison and
    // hash are calls into the library, and a label is added for every point.)
    const auto looked_end = texts_.begin() + std::min<qsizetype>(texts_.size(), texts_looked_through);
    const auto found = std::find_if(texts_.begin(), looked_end, [&text](const QString& t) { return same_text(t, text); });
    int text_id = int(found - texts_.begin());
    if (found == looked_end) {
        if (const auto known = text_index_.constFind(text); known != text_index_.constEnd()) {
            text_id = known.value();
        } else {
            text_id = int(texts_.size());
            text_index_.insert(text, text_id);
            texts_.push_back(text);
        }
    }
    // (Colours compared byte by byte: an equal one told apart only adds a style.)
    const auto same_colour = [](const QColor& a, const QColor& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const auto same_style = [&](const style& s) {
        return s.font.size == c.font.size && s.font.bold == c.font.bold && same_colour(s.font.color, c.font.color) &&
               same_text(s.font.name, c.font.name) && same_colour(s.brush.color, c.brush.color) && s.brush.style == c.brush.style;
    };
    if (styles_.empty() || !same_style(styles_.back()))
        styles_.push_back({c.font, c.brush});
    items_.push_back({point, at, text_id, int(styles_.size()) - 1, joined, marker});
}

void value_labels::draw(platform::canvas& canvas_, text_room* room_, const QRect& allowed,
                        const std::vector<std::pair<QPoint, QPoint>>& lines)
{
    std::vector<item> items = std::move(items_);
    const std::vector<QString> label_texts = std::move(texts_);
    const std::vector<style> label_styles = std::move(styles_);
    const std::vector<QRect> unlabelled = std::move(unlabelled_);
    items_.clear();
    texts_.clear();
    text_index_.clear();
    styles_.clear();
    unlabelled_.clear();
    if (!enabled) {
        for (const item& it : items)
            draw_as(canvas_, label_styles[size_t(it.style)].font, label_styles[size_t(it.style)].brush, it.at.x(), it.at.y(),
                    label_texts[size_t(it.text)]);
        return;
    }
    text_room own;
    text_room& room = room_ ? *room_ : own;
    QRect area = allowed.isEmpty() ? canvas_.bounds() : allowed & canvas_.bounds();
    if (const QRect plot = platform::plot_frame_scope::current(); !plot.isEmpty())
        area &= plot;
    for (const item& it : items)
        room.take_marker(it.marker);
    for (const QRect& m : unlabelled)
        room.take_marker(m);
    // Along a series whose points run left to right only the segments under a text can cross it.
    // (The points on their own, packed: the test walks dozens of them for every place tried.)
    struct joint {
        QPoint p;
        bool joined;
    };
    std::vector<joint> series;
    series.reserve(items.size());
    for (const item& it : items)
        series.push_back({it.point, it.joined});
    const bool rising = std::is_sorted(series.begin(), series.end(), [](const joint& a, const joint& b) { return a.p.x() < b.p.x(); });
    std::vector<QRect> series_markers;
    series_markers.reserve(items.size());
    for (const item& it : items)
        series_markers.push_back(it.marker);
    constexpr int looked_level = 64;  // the markers looked at each way for a level one
    const level_rows level_of(series_markers);
    const auto crosses_series = [&](const QRect& g, size_t at) {
        const joint* const series_at = series.data();
        const size_t points = series.size();
        const auto segment = [&](size_t k) {
            const QPoint a = series_at[k - 1].p, b = series_at[k].p;
            return series_at[k].joined && std::max(a.y(), b.y()) >= g.top() && std::min(a.y(), b.y()) <= g.bottom() &&
                   segment_crosses(a, b, g);
        };
        // A segment between the box's sides crosses it exactly where it spans one of its rows;
        // told without a branch on each, as the segments of a dense series go up and down at random.
        const auto spans_a_row = [&](size_t k) {
            const QPoint a = series_at[k - 1].p, b = series_at[k].p;
            return series_at[k].joined & (std::max(a.y(), b.y()) >= g.top()) & (std::min(a.y(), b.y()) <= g.bottom());
        };
        if (rising) {
            for (size_t k = at + 1; k < points; ++k) {
                if (series_at[k].p.x() < g.left())
                    continue;  // left of the box, as the points before it
                if (series_at[k].p.x() > g.right()) {
                    if (segment(k))
                        return true;
                    break;
                }
                if (series_at[k - 1].p.x() >= g.left() ? spans_a_row(k) : segment(k))
                    return true;
            }
            for (size_t k = at; k >= 1; --k) {
                if (series_at[k - 1].p.x() > g.right())
                    continue;  // right of the box, as the points after it
                if (series_at[k - 1].p.x() < g.left())
                    return segment(k);
                if (series_at[k].p.x() <= g.right() ? spans_a_row(k) : segment(k))
                    return true;
            }
            return false;
        }
        for (size_t k = 1; k < points; ++k)
            if (segment(k))
                return true;
        return false;
    };
    // The chart's lines that are not level or upright, which places are checked against one by
    // one, and the boxes of the others, noted with the texts and the markers below: a level or
    // upright line crosses a box exactly where its own box meets it. The ticks of a whole history
    // stand side by side by the thousand, and a run of them is noted as one box.
    std::vector<std::pair<QPoint, QPoint>> slanted;
    std::vector<QRect> straight;
    for (const auto* set : {&room.lines(), &lines})
        for (const auto& [p, q] : *set) {
            if (p.x() != q.x() && p.y() != q.y()) {
                slanted.emplace_back(p, q);
                continue;
            }
            const QRect r(QPoint(std::min(p.x(), q.x()), std::min(p.y(), q.y())), QPoint(std::max(p.x(), q.x()), std::max(p.y(), q.y())));
            if (!straight.empty()) {
                QRect& run = straight.back();
                if (r.top() == run.top() && r.bottom() == run.bottom() && r.left() >= run.left() && r.left() <= run.right() + 1) {
                    run.setRight(std::max(run.right(), r.right()));
                    continue;
                }
                if (r.left() == run.left() && r.right() == run.right() && r.top() >= run.top() && r.top() <= run.bottom() + 1) {
                    run.setBottom(std::max(run.bottom(), r.bottom()));
                    continue;
                }
            }
            straight.push_back(r);
        }
    const auto crosses_slanted = [&](const QRect& box, int space) {
        const QRect g = grown(box, space);
        return std::any_of(slanted.begin(), slanted.end(), [&g](const auto& l) { return segment_crosses(l.first, l.second, g); });
    };
    const platform::font_t font = canvas_.font;
    const platform::brush_t brush = canvas_.brush;
    // A text's box (at the origin) and line height by its size: a series asks about a handful of
    // texts in two or three sizes thousands of times, and measuring switches the canvas's font.
    // (The sizes run from the smallest the series' font may take, `least` below, up to its own.)
    struct measured {
        QRect box;
        int line = 0;
        bool known = false;
    };
    std::vector<std::vector<measured>> measures(label_texts.size());  // by text
    int least = 0;
    const auto measure = [&](const item& it, int size) -> measured {
        std::vector<measured>& by_size = measures[size_t(it.text)];
        const size_t i = size_t(size - least);
        if (by_size.size() <= i)
            by_size.resize(i + 1);
        if (!by_size[i].known) {
            canvas_.font = label_styles[size_t(it.style)].font;
            canvas_.font.size = size;
            const QString& text = label_texts[size_t(it.text)];
            by_size[i] = {canvas_.text_box(0, 0, text), canvas_.text_height(text), true};
        }
        return by_size[i];
    };
    // The places tried for label `at` (its box `full` at the preferred place) in font size
    // `size`, in order, until `take(shift, box)` says done (`shift` the move of the text's
    // top-left, `box` its box there); whether it did.
    const auto visit_places = [&](size_t at, const QRect& full, int size, const measured& m, const auto& take) {
        const item& it = items[at];
        QPoint resize;  // a smaller text keeps the centre and the bottom of the full one
        QRect b0 = full;
        if (size != label_styles[size_t(it.style)].font.size) {
            b0 = m.box.translated(it.at);
            if (b0.isEmpty())
                return false;
            resize = QPoint(full.center().x() - b0.center().x(), full.bottom() - b0.bottom());
            b0.translate(resize);
        }
        // The room the preferred place leaves between the text and its point, kept on every side.
        const int space = std::max(it.point.y() - full.bottom(), gap + 1);
        return each_place_tried(b0, it.point, space, m.line, area, moves_,
                                [&](const QRect& b) { return take(resize + b.topLeft() - b0.topLeft(), b); });
    };
    // The maps of the places taken (see place_map), by box size, blanks and terms: made at once
    // for everything the room holds when first asked about, and told of the labels drawn
    // meanwhile when asked about again. The usual moves are judged on a map of boxes a pixel wide
    // and as high as the text's lowest box; the nearest-place scan, which tries every corner
    // around a point, on one of boxes a pixel wide and as high as its text. Only the slanted
    // lines, the series and whose a place reads as are looked at place by place.
    enum class terms { apart, least };
    struct known_places {
        place_map map;
        terms t;
    };
    std::vector<known_places> known;
    // The blank kept off the lines, by the terms.
    const auto line_space = [](terms t) { return t == terms::apart ? gap - 1 : 0; };
    size_t last_known = 0;
    const auto places_known = [&](QSize size, int across, int down, terms t) -> known_places& {
        const auto is = [&](const known_places& k) {
            return k.map.box() == size && k.map.across() == across && k.map.down() == down && k.t == t;
        };
        if (last_known >= known.size() || !is(known[last_known]))
            last_known = size_t(std::find_if(known.begin(), known.end(), is) - known.begin());
        if (last_known == known.size()) {
            known.push_back({place_map(area, size, across, down), t});
            place_map& k = known.back().map;
            // (The markers of a whole history stand a pixel or less apart, many on the same
            // pixels: a run of them level with one another is noted as one box.)
            QRect run;
            for (const QRect& m : room.markers()) {
                if (!run.isEmpty() && m.top() == run.top() && m.bottom() == run.bottom() && m.left() <= run.right() + 1 &&
                    m.right() >= run.left() - 1) {
                    run.setLeft(std::min(run.left(), m.left()));
                    run.setRight(std::max(run.right(), m.right()));
                    continue;
                }
                if (!run.isEmpty())
                    k.block(run, 0, 0);
                run = m;
            }
            if (!run.isEmpty())
                k.block(run, 0, 0);
            for (const QRect& r : straight)
                k.block(r, line_space(t), line_space(t));
        }
        // The texts taken since this size was last asked about (the labels drawn meanwhile).
        known_places& k = known[last_known];
        const std::vector<QRect>& texts = room.texts();
        for (; k.map.texts_noted < texts.size(); ++k.map.texts_noted)
            k.map.note_text(texts[k.map.texts_noted]);
        return k;
    };
    // Whether a place not known taken is clear of the slanted lines.
    const auto clear_of_slanted = [&](const known_places& k, const QRect& b) {
        return slanted.empty() || !crosses_slanted(b, line_space(k.t));
    };
    // What the tests' check of the picture is told of a label, drawn at `box` or left out.
    const auto noted = [&](const item& it, const QRect& box, int across, int down, int least) {
        const QSize smallest = measure(it, least).box.size();
        return value_drop{label_texts[size_t(it.text)], box, it.point, it.marker, smallest, area, across, down, &canvas_, canvas_.sheet()};
    };
    // The blanks beside and above a text and its smallest size, by its font: the labels of a
    // series share one.
    platform::font_t spaced_font;
    int spaced_across = 0, spaced_down = 0;
    bool spaced = false;
    // (Filled with a centre no place is near before any is found.)
    std::array<QPoint, 8> beaten;
    beaten.fill(QPoint(std::numeric_limits<int>::min() / 4, std::numeric_limits<int>::min() / 4));
    size_t beaten_next = 0;
    std::vector<measured> sizes;  // the label's, from the least
    for (size_t at = 0; at < items.size(); ++at) {
        const item& it = items[at];
        const platform::font_t& font_of_it = label_styles[size_t(it.style)].font;
        if (!spaced || spaced_font.size != font_of_it.size || spaced_font.bold != font_of_it.bold || spaced_font.name != font_of_it.name) {
            for (std::vector<measured>& by_size : measures)
                by_size.clear();
            canvas_.font = font_of_it;
            spaced_font = font_of_it;
            spaced_across = std::max(side_gap(canvas_), gap);
            spaced_down = std::max(line_gap(canvas_), gap);
            least = std::min(font_of_it.size, platform::min_cell_text_points(font_of_it));
            spaced = true;
        }
        const int across = spaced_across, down = spaced_down;
        const QRect preferred = measure(it, font_of_it.size).box.translated(it.at);
        if (preferred.isEmpty())
            continue;
        if (tally)
            ++tally->asked;
        // Every place is off the markers and reads as its own point's: a value nearer another
        // point's marker reads as that point's. A place over another point's column seems to give
        // that point a second value, and is taken only where no other is.
        bool placed = false;
        const int other_reach = 2 * preferred.height();
        const auto over_other = [&](const QRect& b) { return room.over_other_column(b, it.point, it.marker, other_reach); };
        // The centres of the markers lately found nearer a place than its label's own, asked
        // first of the next places: where markers crowd, the same few are nearer nearly every
        // place of a label and of its neighbours. (Those on the label's own centre are its own.)
        const QPoint own_centre(it.marker.left() + it.marker.right(), it.marker.top() + it.marker.bottom());
        const auto reads_own = [&](const QRect& b) {
            if (!it.marker.isEmpty() && !(b.left() <= it.point.x() && it.point.x() <= b.right())) {
                const QPoint c(b.left() + b.right(), b.top() + b.bottom());
                const QPoint o = c - own_centre;
                const long long mine = (long long)o.x() * o.x() + (long long)o.y() * o.y();
                for (const QPoint& n : beaten) {
                    const QPoint d = c - n;
                    if (n != own_centre && (long long)d.x() * d.x() + (long long)d.y() * d.y() <= mine)
                        return false;
                }
            }
            QPoint nearer;
            if (room.reads_as(b, it.point, it.marker, &nearer))
                return true;
            beaten[beaten_next] = nearer;
            beaten_next = (beaten_next + 1) % beaten.size();
            return false;
        };
        struct deferred_place {
            bool found = false;
            int size = 0;
            QPoint shift;
            QRect box;
        } deferred;
        const auto place = [&](int size, QPoint shift, const QRect& box) {
            // (The canvas's font and brush are put back once the series is drawn.)
            canvas_.font = font_of_it;
            canvas_.font.size = size;
            canvas_.brush = label_styles[size_t(it.style)].brush;
            canvas_.text_out(it.at.x() + shift.x(), it.at.y() + shift.y(), label_texts[size_t(it.text)]);
            room.take(box);
            placed = true;
            if (tally)
                tally->drawn.push_back(noted(it, box, across, down, least));
        };
        // The places of every size are judged on one map, of boxes a pixel wide and as high as the
        // text's lowest box in the sizes it may take: a place is taken where one of them inside it is.
        // (Its boxes by size measured once: each is asked for again and again below.)
        sizes.clear();
        for (int size = least; size < font_of_it.size; ++size)
            sizes.push_back(measure(it, size));
        sizes.push_back(measure(it, font_of_it.size));
        int lowest = preferred.height();
        for (int size = least; size < font_of_it.size; ++size)
            if (const int h = sizes[size_t(size - least)].box.height(); h > 0)
                lowest = std::min(lowest, h);
        const QSize judged(1, lowest);
        // A place beside the point halfway to a marker level with the point's, or farther, reads
        // as that marker's point's (the points of a long history stand a few pixels apart): such
        // places are not looked at.
        const level_markers level = level_of.neighbours(at, it.point.x(), rising, looked_level);
        // (One map for every size: nothing is drawn until a size finds its place.)
        known_places& k = places_known(judged, across, down, terms::apart);
        for (int size = font_of_it.size; size >= least && !placed; --size) {
            // One walk finds the first place apart from everything and, failing that, the first
            // one that only crosses the series line.
            QPoint shift;
            QRect box;
            bool over_series = false;
            const measured& m = sizes[size_t(size - least)];
            const QSize box_size = m.box.size();
            if (box_size.width() > area.width() || box_size.height() > area.height())
                continue;  // no place of this size is inside the area
            // A place over another point's column, the first clear of the series kept before
            // the first that crosses it.
            bool deferred_clear = false;
            const bool found = visit_places(at, preferred, size, m, [&](QPoint d, const QRect& b) {
                if (level.beaten(b) || !k.map.free(b) || !clear_of_slanted(k, b))
                    return false;
                if (!reads_own(b))
                    return false;
                const bool clear = !crosses_series(grown(b, gap - 1), at);
                if (over_other(b)) {
                    if (!deferred.found || (clear && !deferred_clear && deferred.size == size)) {
                        deferred = {true, size, d, b};
                        deferred_clear = clear;
                    }
                    return false;
                }
                if (clear) {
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
            if (found || over_series)
                place(size, shift, box);
        }
        if (!placed) {
            // The nearest place within two text heights of the point, in steps of two pixels.
            const QRect small = measure(it, least).box.translated(it.at);
            if (!small.isEmpty()) {
                const QPoint corner = it.point - QPoint(small.width() / 2, small.height() / 2);
                const int reach = 2 * small.height();
                // Judged on one map for the texts of a height, of boxes a pixel wide (a text as
                // wide as a word of bits keeps a map of its own size).
                const bool narrow = small.width() < 64;
                known_places& k = places_known(narrow ? QSize(1, small.height()) : small.size(), across, down, terms::least);
                // The nearest free corner that reads as its point's (one over another point's
                // column kept apart, for where no other is).
                const int from = level.first_corner(small.width()), to = level.last_corner(small.width());
                const nearest_places n = nearest_place(k.map, corner, small.size(), reach, from, to, [&](const QRect& b) {
                    if (!clear_of_slanted(k, b) || !reads_own(b))
                        return 0;
                    return over_other(b) ? 2 : 1;
                });
                if (n.found) {
                    place(least, n.at - small.topLeft(), QRect(n.at, small.size()));
                } else if (deferred.found) {
                    place(deferred.size, deferred.shift, deferred.box);
                } else if (n.last_found) {
                    place(least, n.last - small.topLeft(), QRect(n.last, small.size()));
                }
            }
        }
        if (!placed && deferred.found)
            place(deferred.size, deferred.shift, deferred.box);
        if (!placed && tally)
            tally->dropped.push_back(noted(it, preferred, across, down, least));
    }
    canvas_.font = font;
    canvas_.brush = brush;
}

level_rows::level_rows(const std::vector<QRect>& markers) : links_(markers.size())
{
    int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    for (size_t k = 0; k < markers.size(); ++k)
        if (!markers[k].isEmpty()) {
            const QPoint c = centre2(markers[k]);
            links_[k] = {c.x(), -1, -1, false};
            top = std::min(top, c.y());
            bottom = std::max(bottom, c.y());
        }
    if (top > bottom)
        return;
    // The last marker met at each height, walking the series.
    std::vector<int> last(size_t(bottom - top) + 1, -1);
    for (size_t k = 0; k < markers.size(); ++k) {
        if (links_[k].empty)
            continue;
        int& l = last[size_t(centre2(markers[k]).y() - top)];
        links_[k].before = l;
        if (l >= 0)
            links_[size_t(l)].after = int(k);
        l = int(k);
    }
}

level_markers level_rows::neighbours(size_t at, int point_x, bool rising, int looked) const
{
    level_markers out;
    out.point_x = point_x;
    if (links_[at].empty)
        return out;
    // The markers at other heights are never level: the walk around the point passes over them
    // and looks at those at its own height alone.
    const int ox = links_[at].x;
    out.own = ox;
    const auto look = [&](const link& e) {
        if (e.x > ox && e.x < out.right) {
            out.right = e.x;
            return true;
        }
        if (e.x < ox && e.x > out.left) {
            out.left = e.x;
            return true;
        }
        return false;
    };
    const long long many = std::max(looked, 0), self = (long long)at;
    for (int k = links_[at].after; k >= 0 && k - self <= many; k = links_[size_t(k)].after)
        if (look(links_[size_t(k)]) && rising && out.right < no_neighbour)
            break;
    for (int k = links_[at].before; k >= 0 && self - k <= many; k = links_[size_t(k)].before)
        if (look(links_[size_t(k)]) && rising && out.left > -no_neighbour)
            break;
    return out;
}

namespace {
long long floor_quarter(long long v) { return v >= 0 ? v / 4 : -((-v + 3) / 4); }
} // namespace

int level_markers::last_corner(int width) const
{
    // The last x right of the point with 2 (2x + width - 1) < own + right.
    const long long x = floor_quarter((long long)own + right - 2LL * width + 1);
    return int(std::clamp<long long>(x, point_x, no_neighbour));
}

int level_markers::first_corner(int width) const
{
    // The first x left of the point with 2 (2x + width - 1) > own + left.
    const long long x = floor_quarter((long long)own + left - 2LL * width + 2) + 1;
    return int(std::clamp<long long>(x, -no_neighbour, (long long)point_x - width + 1));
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
