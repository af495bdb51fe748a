#pragma once
#include "platform/canvas.h"

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

// The one placement rule of the texts a chart draws: every text drawn is whole and apart from
// the others. Labels along one axis or one row are thinned evenly where they would run into one
// another (the first and the last are kept, then every second, every third ...). A value label is
// never thinned: it keeps a few pixels from titles, from other texts, from the chart's own lines,
// from the points' markers and from the line through the points it labels where it can, moving
// below, beside or a line up and down, then in smaller sizes down to the smallest that reads; it
// may come closer to the line it labels, and is left out only where no place within two text
// heights of its point is clear of the other texts, the chart's lines and the markers. Two texts
// near each other stand a blank of their font and two pixels apart every way (side by side, one
// over the other, corner to corner), or they read as one number; a value stands over its own
// point's column or nearer its own point than any other point's marker, or it reads as that
// point's, and a place over another point's column is tried last. Where everything fits, every
// text is drawn where it always was.

namespace chart_labels {

// The pixels kept free around a label.
constexpr int gap = 3;

// Switches the rule off, drawing every label where it is asked for; only the repaint benchmark
// does, to compare with the drawing without it.
void set_rule_enabled(bool on);
bool rule_enabled();

// The blank pixels two texts side by side on one line keep between them in the canvas's font: a
// blank of the font and two pixels (inside a number the digits stand closer).
int side_gap(const platform::canvas& c);

// The blank pixels between two lines of text in the canvas's font, as its digits stand: a text a
// line over another keeps them, and reads as a line of its own.
int line_gap(const platform::canvas& c);

// Whether two texts stand closer than `across` blank pixels side by side or `down` one over the
// other, or, corner to corner, inside the ellipse those two make round the corner ("2" and "3" a
// pixel apart both ways read as "23").
bool too_close(const QRect& a, const QRect& b, int across, int down);
// The boxes, grown by x to the sides and y above and below, whose union is what too_close keeps
// a text off (the first grown by `across`, the last by `down`).
std::vector<QPoint> spaced_boxes(int across, int down);

// The pixels apart, along the larger of the two axes, of two boxes (0 where they meet, 1 where
// they only touch).
int box_distance(const QRect& a, const QRect& b);

// The texts, lines and point markers one picture holds so far, which later labels keep clear of.
class text_room {
public:
    // Whether `box`, grown by `space` pixels on every side, touches no text held.
    bool free(const QRect& box, int space = gap) const { return free(box, space, space); }
    // Whether `box`, grown by `across` pixels to the sides and `down` above and below, touches no
    // text held.
    bool free(const QRect& box, int across, int down) const;
    void take(const QRect& box);
    // A line the chart draws (an axis, a frame edge, a tick, a guide) that value labels keep off
    // (value_labels::draw notes the places each line takes once, so the room only lists them).
    void take_line(QPoint a, QPoint b);
    // A point's marker (its circle or square, as drawn) that value labels keep off.
    void take_marker(const QRect& box);
    // Whether `box`, grown by `space` pixels on every side, touches no marker held.
    bool clear_of_markers(const QRect& box, int space) const;
    // Whether a value text at `box` reads as the point at `point`, whose marker is `own`: it does
    // where it stands over that point's column (straight above or below it), and beside it where
    // its centre is nearer own's centre than any other marker's (those drawn on own's pixels are
    // own). True where `own` is empty; where false, `nearer` (if given) gets the centre, in half
    // pixels, of a marker as near as own or nearer.
    bool reads_as(const QRect& box, QPoint point, const QRect& own, QPoint* nearer = nullptr) const;
    // Whether `box` stands over the column of a point other than the one at `point` (marker
    // `own`), whose marker is at most `reach` pixels above or below it, and not over its own: such
    // a place seems to give that point a second value, and is tried after every other.
    bool over_other_column(const QRect& box, QPoint point, const QRect& own, int reach) const;
    // Draws a text that every later label has to give way to (a title, a caption).
    void draw_fixed(platform::canvas& c, int x, int y, const QString& text);

    // Everything held, each once, for a caller that notes at once every place it rules out.
    const std::vector<QRect>& texts() const { return texts_; }
    const std::vector<std::pair<QPoint, QPoint>>& lines() const { return lines_; }
    const std::vector<QRect>& markers() const { return markers_; }

private:
    // Texts and markers by the squares of the picture they cover, columns then rows: a chart
    // over the whole history asks about thousands of labels, each near only a few of them.
    static constexpr int column_shift = 5;
    struct square {
        std::vector<QRect> texts;
        std::vector<QRect> markers;
    };
    // The texts are put on their squares when a text is next asked about: the labels of a
    // series look at the maps of their own run instead, and a whole history takes thousands.
    mutable std::vector<std::vector<square>> cells_;
    mutable size_t texts_in_squares_ = 0;
    mutable size_t markers_in_squares_ = 0;  // (likewise, when first asked about: the labels ask the centres)
    std::vector<QRect> texts_;
    std::vector<std::pair<QPoint, QPoint>> lines_;
    std::vector<QRect> markers_;
    // Over a whole history the markers overlap by the hundred on a square: then a table of sums
    // of the pixels they cover, by the pixels up and left of each, answers in four looks.
    mutable std::vector<int> marker_sums_;
    mutable QRect summed_;
    mutable bool sums_stale_ = false;
    // The markers' centres (in half pixels) by squares of 8 pixels, rows then columns, each with
    // its marker's index: whose a place reads as is told by the few centres around it.
    static constexpr int centre_shift = 4;
    struct centre {
        QPoint at;
        int marker;
    };
    mutable std::vector<centre> centres_;
    mutable std::vector<int> centre_starts_;  // of each square's, and one past the last
    mutable QPoint centre_origin_;
    mutable int centre_columns_ = 0, centre_rows_ = 0;
    mutable bool centres_stale_ = false;
    // Whether `f` says yes for a centre of the squares `r` (in half pixels) covers.
    template <class F> bool any_centre(const QRect& r, F&& f) const;
    void index_centres() const;
    // The marker pixels inside `box` (each marker's counted once per pixel it covers).
    int marker_pixels(const QRect& box) const;
    bool summed() const;

    // Every square `box` covers, made where missing.
    template <class F> void each_square(const QRect& box, F&& f) const;
    // Whether `f` says yes for a square `box` covers.
    template <class F> bool any_square(const QRect& box, F&& f) const;
};

// Which labels of a row the thinning keeps, by their boxes in order along the row (indexes,
// ascending): the first and the last, then every second, every third ... until no two kept
// boxes come closer than the gap (`across` for two side by side on one line), wherever along the
// row they stand.
std::vector<int> thinned_row(const std::vector<QRect>& boxes, int across = gap);

// The labels of one axis or row, collected in order along it and drawn at once by draw().
class label_row {
public:
    explicit label_row(platform::canvas& c, text_room* room = nullptr) : canvas_(c), room_(room) {}
    // Starts a new label; the texts added until the next begin() are its lines.
    void begin();
    // A line of the current label (a label of its own when begin() was not called), with its
    // top-left at (x, y), in the canvas's font, colour and brush as they are now.
    void add(int x, int y, const QString& text);
    // A one-line label on its own.
    void label(int x, int y, const QString& text)
    {
        begin();
        add(x, y, text);
    }
    // Draws the labels that stay apart: a label leaving the picture is moved back inside it, then
    // the row is thinned evenly until no two kept labels (nor a kept one and a text of the room)
    // come closer than the gap. The first and the last label are kept where they fit.
    void draw();

private:
    struct part {
        int x, y;
        QString text;
        platform::font_t font;
        platform::brush_t brush;
    };
    struct item {
        QRect box;
        std::vector<part> parts;
    };
    platform::canvas& canvas_;
    text_room* room_;
    std::vector<item> items_;
    bool open_ = false;
};

// The places a text of one box size may take in an area, a bit per top-left corner in rows of
// the area, set where a box of that size there meets something noted (a text, kept its blanks; a
// line or a marker, kept a few pixels or none). A series' labels try thousands of places, each
// near hundreds of markers: a place is judged by a row or two of bits. A map of boxes a pixel
// wide and as high as a text's lowest box serves every size of it at once.
class place_map {
public:
    // The map of an area for boxes of `box` size, texts kept `across` and `down` apart.
    place_map(const QRect& area, QSize box, int across, int down);
    const QRect& area() const { return area_; }
    QSize box() const { return box_; }
    int across() const { return across_; }
    int down() const { return down_; }
    // Sets the bits of the corners whose box, grown by `ax` to the sides and `ay` above and below,
    // meets `o`.
    void block(const QRect& o, int ax, int ay);
    // A text's: its blanks kept beside, above and below it and round its corners (spaced_boxes).
    void note_text(const QRect& text);
    // Whether a place at least as large as the map's boxes (and no larger than the area) is inside
    // the area and meets nothing noted: no box of the map inside it does.
    bool free(const QRect& place) const;
    // The corners of row y (of the picture) whose box meets nothing noted, from column `from` to
    // `to` (of the picture, inside the area), every second one from `from`, for a text `width`
    // wide (the map's boxes a pixel wide, or as wide as the text): calls `f(x)` for each, left to
    // right.
    template <class F> void free_corners(int y, int from, int to, int width, F&& f) const
    {
        free_corners(y, corners_between(from, to), width, std::forward<F>(f));
    }
    // The columns from `from` to `to` told once, for a caller asking row after row of them.
    struct corner_span {
        int l = 0, r = -1;  // from the area's left
        uint64_t every_second = 0;
    };
    corner_span corners_between(int from, int to) const
    {
        return {std::max(from, area_.left()) - area_.left(), std::min(to, area_.right()) - area_.left(),
                (from - area_.left()) % 2 == 0 ? 0x5555555555555555ull : 0xAAAAAAAAAAAAAAAAull};
    }
    template <class F> void free_corners(int y, const corner_span& columns, int width, F&& f) const;
    // The room's texts noted so far, in the order it took them.
    size_t texts_noted = 0;

private:
    QRect area_;
    QSize box_;
    int across_, down_;
    int words_;  // per row
    std::vector<uint64_t> taken_;
    std::vector<QPoint> spaced_;  // spaced_boxes(across_, down_)
    // Sets the bits of the corners from (left, top) to (right, bottom), of the picture, inside the area.
    void block_corners(int left, int top, int right, int bottom);
    // Calls `f(word, mask)` for the words and bits of the corners from (l, t) to (r, b) (from the
    // area's top left), a column of words at a time; stops where `f` says so (and says so).
    template <class W, class F> static bool each_word(W* bits, int words, int l, int t, int r, int b, F&& f);
};

template <class F> void place_map::free_corners(int y, const corner_span& columns, int width, F&& f) const
{
    if (y < area_.top() || y > area_.bottom())
        return;
    const uint64_t* row = taken_.data() + size_t(y - area_.top()) * size_t(words_);
    const int l = columns.l, r = columns.r;
    const uint64_t every_second = columns.every_second;
    for (int w = l / 64; w <= r / 64 && l <= r; ++w) {
        const int lo = std::max(l - w * 64, 0), hi = std::min(r - w * 64, 63);
        const uint64_t span = (hi == 63 ? ~uint64_t(0) : (uint64_t(1) << (hi + 1)) - 1) & ~((uint64_t(1) << lo) - 1);
        uint64_t taken = row[w];
        if ((~taken & span & every_second) == 0)
            continue;  // no corner of the row free, before its columns are asked
        if (box_.width() == 1 && width > 1) {
            // A corner is free where every column of its text is: the bits of the row from each
            // on, as many as the text is wide, or'ed together by doubling runs.
            const uint64_t next = w + 1 < words_ ? row[w + 1] : 0;
            unsigned __int128 run = (unsigned __int128)next << 64 | taken;
            int covered = 1;
            while (2 * covered <= width) {
                run |= run >> covered;
                covered *= 2;
            }
            if (covered < width)
                run |= run >> (width - covered);
            taken = uint64_t(run);
        }
        for (uint64_t open = ~taken & span & every_second; open; open &= open - 1)
            f(area_.left() + w * 64 + std::countr_zero(open));
    }
}

// The nearest-place scan: the corners of a text of `size` within `reach` of `corner`, in steps of
// two pixels, that `map` holds free, nearest first (the upper of two rows as near, then the left
// of two corners), judged by `judge(box)`: 0 no, 1 yes, 2 only where no place says yes. The first
// yes ends the scan, and the nearest of the others is kept.
struct nearest_places {
    bool found = false;
    QPoint at;             // the top-left of the nearest that said yes
    bool last_found = false;
    QPoint last;           // of the nearest that said "only where no other"
};
template <class Judge> nearest_places nearest_place(const place_map& map, QPoint corner, QSize size, int reach, Judge&& judge);
// The same, looking only at the corners of columns `from` to `to` (of the picture): for a caller
// that knows the judge says no to every other.
template <class Judge>
nearest_places nearest_place(const place_map& map, QPoint corner, QSize size, int reach, int from, int to, Judge&& judge);

// The markers level with a point's (their centres as high, and not on its pixels) nearest it on
// its left and on its right. A place beside the point, its centre halfway to such a marker or
// farther, reads as that marker's point's: the marker is as near it as the point's own, or
// nearer, whatever their heights. Where points stand a few pixels apart, most places beside a
// point are told so at once.
constexpr int no_neighbour = std::numeric_limits<int>::max() / 4;
struct level_markers {
    int point_x = 0;  // the point's column
    int own = 0;      // its marker's centre's x, in half pixels
    int left = -no_neighbour, right = no_neighbour;  // theirs (no_neighbour where none)
    // Whether `box`, beside the point, is such a place. (Level with the own centre o, a marker m
    // is as near as o, or nearer, to every centre c past halfway: (c.x - m.x)² - (c.x - o.x)² =
    // (o.x - m.x)(2 c.x - m.x - o.x). A box's centre is its left plus its right, in half pixels.)
    bool beaten(const QRect& box) const
    {
        const long long c = 2LL * (box.left() + box.right());
        return (box.left() > point_x && c >= (long long)own + right) || (box.right() < point_x && c <= (long long)own + left);
    }
    // The columns of the top-left corners of a text `width` wide that are not (from the first
    // to the last), those over the point's column among them.
    int first_corner(int width) const;
    int last_corner(int width) const;
};
// The level markers of every point of a series in turn: of the point at `point_x` whose marker is
// markers[at], among the `looked` markers before it and after it (empty ones skipped; in a series
// running left to right the first level one each way is the nearest). Each marker is linked once to the markers before
// and after it at the height of its centre, so that a point looks only at those level with its
// own (a long history holds dozens of heights, and most of the markers around a point are at
// others).
class level_rows {
public:
    explicit level_rows(const std::vector<QRect>& markers);
    level_markers neighbours(size_t at, int point_x, bool rising, int looked) const;

private:
    struct link {
        int x = 0;                // the centre's column, in half pixels
        int before = -1, after = -1;  // the nearest markers each way at its height (-1: none or empty)
        bool empty = true;
    };
    std::vector<link> links_;
};

// The value texts of the points of one series, drawn at once by draw() when the line through the
// points is known.
class value_labels {
public:
    // How a label that meets a text moves: around its point (below, beside, a line up or down),
    // or only upwards a text line at a time (the texts over the bars of a bar chart, which stand
    // side by side).
    enum class moves { around, upwards };
    value_labels() = default;
    explicit value_labels(moves how) : moves_(how) {}
    // The text of `point` with its preferred top-left at `at` (above the point, usually), in the
    // canvas's font, colour and brush as they are now. Points are added in the order the line
    // joins them; `joined` false starts a new line at this point. `marker` is the box of the
    // point's marker as drawn (none when empty): every label keeps off the markers and reads as
    // its own point's.
    void add(const platform::canvas& c, QPoint point, QPoint at, const QString& text, bool joined = true,
             const QRect& marker = QRect());
    // The marker of a point that carries no value, which the labels keep off all the same.
    void mark(const QRect& marker) { unlabelled_.push_back(marker); }
    // The places tried for a text whose box is `sized` (at the preferred place, in the size
    // tried) labelling `point`, `space` pixels kept from it and `line` its line height, in order,
    // into `out`: around the point, the preferred place first, then below, beside, a line up and
    // down and up beside, each moved back inside `area` along a side it is cut by; or, for texts
    // over bars, only upwards a line at a time.
    static void places_tried(const QRect& sized, QPoint point, int space, int line, const QRect& area, moves how,
                             std::vector<QRect>& out);
    // Each text at its preferred place when that is clear of the room's texts and lines, of the
    // texts already drawn, of the line and of `lines` (the chart's axes), and inside `allowed`
    // (the picture when empty, and within the plot frame open, if any); else at the first other
    // place the rule above finds; else at the nearest place within two text heights of the point
    // (in steps of two pixels, in the smallest size) that is clear of the texts by the gaps, of
    // the lines and of the markers, and reads as its point's; else left out. Of the places the
    // rule would take, one over another point's column is taken only where no other is. Texts
    // drawn are taken into the room, and so are the markers.
    void draw(platform::canvas& c, text_room* room = nullptr, const QRect& allowed = QRect(),
              const std::vector<std::pair<QPoint, QPoint>>& lines = {});

private:
    struct style {
        platform::font_t font;
        platform::brush_t brush;
    };
    struct item {
        QPoint point, at;
        int text;   // in texts_
        int style;  // in styles_
        bool joined;
        QRect marker;
    };
    std::vector<item> items_;
    // Each text and each font and brush once: a series labels thousands of points with a handful
    // of values, mostly in one style, and a copy per label kept the allocator busy.
    std::vector<QString> texts_;
    QHash<QString, int> text_index_;
    std::vector<style> styles_;
    std::vector<QRect> unlabelled_;
    moves moves_ = moves::around;
};

// For the tests of drawn pictures: while a tally is set, every value label draw() is asked for
// is counted and noted, drawn or left out, with what a check of the picture needs to judge it
// with its own eyes.
struct value_drop {
    QString text;
    QRect box;        // where it was drawn, or its preferred place when left out
    QPoint point;     // the point it labels
    QRect marker;     // that point's marker as drawn (empty: none)
    QSize least;      // its box in the smallest size it may take
    QRect area;       // the room it was given
    int across = 0;   // the blank pixels it keeps from a text beside it
    int down = 0;     // and from one above or below it
    const void* picture = nullptr;
    quint64 sheet = 0;
};
struct value_tally {
    int asked = 0;
    std::vector<value_drop> drawn;
    std::vector<value_drop> dropped;
};
void record_value_labels(value_tally* tally);  // nullptr stops

// Whether the segment from a to b passes through r.
bool segment_crosses(QPoint a, QPoint b, const QRect& r);

template <class Judge> nearest_places nearest_place(const place_map& map, QPoint corner, QSize size, int reach, Judge&& judge)
{
    return nearest_place(map, corner, size, reach, std::numeric_limits<int>::min() / 4, std::numeric_limits<int>::max() / 4,
                         std::forward<Judge>(judge));
}

template <class Judge>
nearest_places nearest_place(const place_map& map, QPoint corner, QSize size, int reach, int from, int to, Judge&& judge)
{
    nearest_places out;
    const QRect& area = map.area();
    // The corners inside the area and the columns asked for, in steps of two from the nearest one.
    const int x0 = corner.x() - reach, y0 = corner.y() - reach;
    const int first_x = x0 + std::max(0, (std::max(area.left(), from) - x0 + 1) / 2 * 2);
    const int first_y = y0 + std::max(0, (area.top() - y0 + 1) / 2 * 2);
    const int last_x = std::min({corner.x() + reach, area.right() - size.width() + 1, to});
    const int last_y = std::min(corner.y() + reach, area.bottom() - size.height() + 1);
    if (first_y > last_y || first_x > last_x)
        return out;
    // The rows nearest the point first (the upper one of two as near).
    thread_local std::vector<int> rows, open;
    rows.clear();
    const int last_row = first_y + (last_y - first_y) / 2 * 2;
    int below = first_y + std::max(0, (corner.y() - first_y + 1) / 2 * 2);
    int above = std::min(below - 2, last_row);
    while (above >= first_y || below <= last_y) {
        if (below > last_y || (above >= first_y && corner.y() - above <= below - corner.y())) {
            rows.push_back(above);
            above -= 2;
        } else {
            rows.push_back(below);
            below += 2;
        }
    }
    long long best_key = -1, last_key = -1;
    const place_map::corner_span columns = map.corners_between(first_x, last_x);
    for (const int y : rows) {
        const int dy = y - corner.y();
        if (best_key >= 0 && (long long)(dy * dy) > (best_key >> 32))
            break;  // a row farther than the nearest found holds none nearer
        const auto key_of = [&](int x) {
            const int dx = x - corner.x();
            return (((long long)(dx * dx + dy * dy)) << 32) + (long long)(dy + reach) * 65536 + (dx + reach);
        };
        // The free corners of the row nearest first: the first that will do ends the row (where
        // markers crowd, most of the others read as another point's).
        // (They come left to right: walked outwards from the point's column both ways, the left
        // one of two as near first.)
        open.clear();
        map.free_corners(y, columns, size.width(), [&](int x) { open.push_back(x); });
        const size_t split = size_t(std::lower_bound(open.begin(), open.end(), corner.x()) - open.begin());
        size_t left = split, right = split;
        while (left > 0 || right < open.size()) {
            const bool take_left = right == open.size() || (left > 0 && corner.x() - open[left - 1] <= open[right] - corner.x());
            const int x = take_left ? open[--left] : open[right++];
            const long long key = key_of(x);
            if (best_key >= 0 && key >= best_key)
                break;
            const QRect b(QPoint(x, y), size);
            const int verdict = judge(b);
            if (verdict == 1) {
                out.found = true;
                out.at = b.topLeft();
                best_key = key;
                break;
            }
            if (verdict == 2 && (last_key < 0 || key < last_key)) {
                out.last_found = true;
                out.last = b.topLeft();
                last_key = key;
            }
        }
    }
    return out;
}

} // namespace chart_labels
