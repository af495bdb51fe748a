#include "core/ball_painter.h"
#include "core/formatting.h"
#include "core/shared_state.h"
#include "platform/cell_text.h"

#include <QHash>
#include <algorithm>

namespace {

constexpr int mask_cell = 9;
// The air between a ball's digits and the rim of its disc.
constexpr int digit_margin = 1;

struct strip_style {
    const QImage* strip;
    int cell;      // cell side in pixels
    bool sprite;   // masked into the centred square instead of stretched
};

bool style_of(uint8_t style, strip_style& s)
{
    switch (style) {
    case 1: s = {&pic1, 18, false}; return true;
    case 2: s = {&pic2, 46, true}; return true;
    case 3: s = {&pic3, 25, false}; return true;
    case 4: s = {&pic4, 18, true}; return true;
    default: return false;
    }
}

} // namespace

void paint_ball(platform::canvas& canvas, const QRect& rect, uint8_t style, uint8_t index)
{
    strip_style s{};
    if (!style_of(style, s))
        return;
    const QRect cell(index * s.cell, 0, s.cell, s.cell);
    if (!s.sprite) {
        canvas.copy_rect(rect, *s.strip, cell, platform::copy_mode::src_copy);
        return;
    }
    const int w = rect.width();
    const int h = rect.height();
    QRect square;
    if (w > h)
        square = QRect(rect.left() + (w - h) / 2, rect.top(), h, h);
    else
        square = QRect(rect.left(), rect.top() + (h - w) / 2, w, w);
    // The mask whitens the ball's footprint and leaves the rest alone; the AND then lays the ball
    // on the white and keeps the background wherever the ball cell is white.
    canvas.copy_rect(square, *s.strip, QRect(mask_cell * s.cell, 0, s.cell, s.cell), platform::copy_mode::src_paint);
    canvas.copy_rect(square, *s.strip, cell, platform::copy_mode::src_and);
}

QRect ball_disc(int32_t left, int32_t top, int32_t size)
{
    // A ring of the ball picture around the disc, wider on larger cells, is what shows the disc
    // lying in its cell rather than over it.
    const int inset = std::max(2, size / 12);
    return platform::lrtb(left + inset, top + inset, left + size - inset, top + size - inset);
}

bool on_disc(const QRect& box, const QRect& disc, int margin)
{
    if (box.isEmpty())
        return false;
    // The disc is round: a rectangle whose corners lie on it lies on it whole. A corner counts by
    // its pixel's centre, within a radius half a pixel short of the disc's, so it is on the disc
    // as the disc is drawn, not only as it is meant.
    const double cx = disc.left() + disc.width() / 2.0, cy = disc.top() + disc.height() / 2.0;
    const double r = std::min(disc.width(), disc.height()) / 2.0 - 0.5;
    const auto on = [&](const QRect& b) {
        if (!disc.contains(b))
            return false;
        for (const QPoint& p : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()}) {
            const double dx = p.x() + 0.5 - cx, dy = p.y() + 0.5 - cy;
            if (dx * dx + dy * dy > r * r)
                return false;
        }
        return true;
    };
    return on(box.adjusted(-margin, 0, margin, 0)) && on(box.adjusted(0, -margin, 0, margin));
}

namespace {

// How a ball's two digits are drawn: in which size of the canvas's font (0: not at all), and
// whether their ink rather than their line is centred on the ball.
struct digit_layout {
    int points = 0;
    bool ink_centred = false;
};

// Where a ball's two digits stand in the canvas's present font: centred in the square as "01" is,
// or with the ink of "88" centred on it, the same place for every number so a page's numbers
// stand in line.
QPoint digits_at(const platform::canvas& canvas, int32_t left, int32_t top, int32_t size, bool ink_centred)
{
    if (ink_centred) {
        const QRect ink = canvas.text_box(0, 0, QStringLiteral("88"));
        return {left + (size - ink.width()) / 2 - ink.left(), top + (size - ink.height()) / 2 - ink.top()};
    }
    const QString sample = QStringLiteral("01");
    return {left + (size - canvas.text_width(sample)) / 2, top + (size - canvas.text_height(sample)) / 2};
}

// The digits of a ball of `size`: the largest size of the canvas's font up to 10 in which "88"
// (the widest and fullest of the numbers) and `text` stand on the disc with digit_margin to
// spare, never below the readable floor. The line is centred as long as that fits; a small ball
// gains the pixel or two the font's empty line space takes by centring the ink. A page paints the
// same few sizes over and over, so the answers are kept.
digit_layout layout_digits(platform::canvas& canvas, int32_t size, const QString& text)
{
    thread_local QHash<QString, digit_layout> kept;
    const QString key = canvas.font.name + (canvas.font.bold ? u'b' : u'n') + QString::number(size) + u'/' + text;
    if (const auto it = kept.constFind(key); it != kept.constEnd())
        return *it;
    const platform::font_t font = canvas.font;
    const QRect disc = ball_disc(0, 0, size);
    const int least = platform::min_cell_text_points(font);
    digit_layout found;
    for (int points = 10; points >= least && found.points == 0; --points) {
        canvas.font.size = points;
        for (bool ink_centred : {false, true}) {
            const QPoint at = digits_at(canvas, 0, 0, size, ink_centred);
            if (on_disc(canvas.text_box(at.x(), at.y(), QStringLiteral("88")), disc, digit_margin) &&
                on_disc(canvas.text_box(at.x(), at.y(), text), disc, digit_margin)) {
                found = {points, ink_centred};
                break;
            }
        }
    }
    canvas.font = font;
    if (kept.size() > 1024)
        kept.clear();
    kept.insert(key, found);
    return found;
}

} // namespace

void paint_ball_number(platform::canvas& canvas, bool selected, int32_t number, uint8_t ball,
                       const QColor& colour, int32_t left, int32_t top, int32_t size)
{
    paint_ball(canvas, platform::lrtb(left, top, left + size, top + size), 3, ball);
    const QRect disc = ball_disc(left, top, size);
    if (selected) {
        const platform::pen_t pen = canvas.pen;
        canvas.brush = {Qt::red, platform::brush_style::solid};
        canvas.pen = {Qt::red, 1, platform::pen_style::solid};
        canvas.ellipse(disc.left(), disc.top(), disc.left() + disc.width(), disc.top() + disc.height());
        canvas.pen = pen;
    }
    canvas.font.size = 10;
    canvas.brush.style = platform::brush_style::clear;
    if (number == -1 || number == 99)
        return;
    canvas.font.color = colour;
    // The digits are sized from the disc, selected or not, so every number of a page reads alike
    // and a hit's digits keep off the red disc's rim. A ball too small for even the smallest
    // readable digits shows none, its place in the matrix telling its number; a shortened number
    // would only strew the page with dots.
    const QString text = inttostr2(number);
    if (const digit_layout digits = layout_digits(canvas, size, text); digits.points > 0) {
        canvas.font.size = digits.points;
        const QPoint at = digits_at(canvas, left, top, size, digits.ink_centred);
        const platform::text_cell_scope in_cell(disc);
        canvas.text_out(at.x(), at.y(), text);
    }
    canvas.font.size = 8;
    canvas.brush.style = platform::brush_style::solid;
}
