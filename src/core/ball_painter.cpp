#include "core/ball_painter.h"
#include "core/formatting.h"
#include "core/shared_state.h"
#include "platform/cell_text.h"

namespace {

constexpr int mask_cell = 9;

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

void paint_ball_number(platform::canvas& canvas, bool selected, int32_t number, uint8_t ball,
                       const QColor& colour, int32_t left, int32_t top, int32_t size)
{
    paint_ball(canvas, platform::lrtb(left, top, left + size, top + size), 3, ball);
    if (selected) {
        const platform::pen_t pen = canvas.pen;
        canvas.brush = {Qt::red, platform::brush_style::solid};
        canvas.pen = {Qt::red, 1, platform::pen_style::solid};
        canvas.ellipse(left + 2, top + 2, left + size - 2, top + size - 2);
        canvas.pen = pen;
    }
    canvas.font.size = 10;
    canvas.brush.style = platform::brush_style::clear;
    if (number == -1 || number == 99)
        return;
    canvas.font.color = colour;
    const QString sample = QStringLiteral("01");
    // The ball is the number's cell: small balls (many matrices to a page) take smaller digits,
    // and one too small for even those shows none, its place in the matrix telling its number;
    // a shortened number would only strew the page with dots.
    const QRect disc(left, top, size, size);
    const int x = left + (size - canvas.text_width(sample)) / 2, y = top + (size - canvas.text_height(sample)) / 2;
    const QString text = inttostr2(number);
    const platform::cell_text_layout fit = platform::fit_cell_text(canvas, disc, x, y, text);
    if (!fit.shown.isEmpty() && !fit.shortened) {
        canvas.font.size = fit.size;
        const platform::text_cell_scope in_cell(disc);
        canvas.text_out(fit.at.x(), fit.at.y(), fit.shown);
    }
    canvas.font.size = 8;
    canvas.brush.style = platform::brush_style::solid;
}
