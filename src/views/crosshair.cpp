#include "views/crosshair.h"

#include "platform/image_view.h"

namespace {

// The two lines through (x, y) over the whole image, in XOR: white inverts, so drawing them
// twice takes them away again (a black XOR pen would leave every pixel as it was and the
// crosshair would never show).
void xor_lines(platform::image_view* image, int32_t x, int32_t y)
{
    platform::canvas& c = image->picture();
    const int w = image->width(), h = image->height();
    c.pen = platform::pen_t{Qt::white, 1, platform::pen_style::dot, platform::pen_mode::xor_pen};
    c.move_to(x, 0);
    c.line_to(x, h);
    c.move_to(0, y);
    c.line_to(w, y);
    c.pen = platform::pen_t{};
}

} // namespace

void draw_crosshair(platform::image_view* image, const QPoint& pos, int32_t& x, int32_t& y)
{
    xor_lines(image, pos.x(), pos.y());
    if (x >= 0 || y >= 0)
        xor_lines(image, x, y);
    x = pos.x();
    y = pos.y();
    image->refresh();
}

void erase_crosshair(platform::image_view* image, int32_t& x, int32_t& y)
{
    if (image && (x >= 0 || y >= 0)) {
        xor_lines(image, x, y);
        image->refresh();
    }
    x = -1;
    y = -1;
}
