#pragma once
#include "platform/canvas.h"

#include <QRect>
#include <cstdint>

// A rectangle the way the chart owners set it: left, top and exclusive right and bottom.
struct draw_rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    QRect qrect() const { return platform::lrtb(left, top, right, bottom); }
};
