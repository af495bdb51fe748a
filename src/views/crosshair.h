#pragma once
// The crosshair the chart windows draw over their images as the mouse moves.
#include <QPoint>
#include <cstdint>

namespace platform {
class image_view;
}

// Draws the lines through `pos` over the whole image and takes away those through the
// remembered point (x, y) when either coordinate is 0 or more, then remembers `pos`. Drawn in
// XOR, so the same lines drawn twice leave the picture as it was.
void draw_crosshair(platform::image_view* image, const QPoint& pos, int32_t& x, int32_t& y);

// Takes away the lines through the remembered point (x, y), if any, and forgets the point: for
// an image that is not redrawn before the next crosshair.
void erase_crosshair(platform::image_view* image, int32_t& x, int32_t& y);
