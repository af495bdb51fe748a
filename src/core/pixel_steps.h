#pragma once
#include <cstdint>

// Visits i = first .. last in ascending order, leaving out every i whose pixel equals the pixel
// of the i visited before it. `pixel` must be monotone in i, so the i sharing a pixel follow one
// another. A tick or grid line drawn again at the same pixel changes nothing on the picture, so
// a chart visits what it can draw: a value range of two thousand million costs a few calls per
// pixel row, not one per value, while a range whose steps all fall on pixels of their own is
// visited step by step as before.
template <class Pixel, class Visit>
void visit_pixel_steps(int64_t first, int64_t last, Pixel pixel, Visit visit)
{
    int64_t i = first;
    while (i <= last) {
        const auto p = pixel(i);
        visit(i);
        // The next i with another pixel: gallop over the run of i on this pixel, then halve.
        int64_t same = i;  // pixel(same) == p
        int64_t gap = 1;
        while (last - same >= gap && pixel(same + gap) == p) {
            same += gap;
            gap *= 2;
        }
        int64_t other = last - same >= gap ? same + gap : last + 1;  // pixel(other) != p, or past the end
        while (other - same > 1) {
            const int64_t mid = same + (other - same) / 2;
            if (pixel(mid) == p)
                same = mid;
            else
                other = mid;
        }
        i = other;
    }
}

// Floor division for the multiples of a value step (the step is positive).
inline int64_t floor_div(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The multiples of `step` in lo < v <= hi, as the indexes k of v = k * step, each visited with
// its value when its pixel is new (see visit_pixel_steps). A step of 0 has no multiples.
template <class Pixel, class Visit>
void visit_value_multiples(int64_t lo, int64_t hi, int64_t step, Pixel pixel_of_value, Visit visit)
{
    if (step <= 0)
        return;
    visit_pixel_steps(
        floor_div(lo, step) + 1, floor_div(hi, step), [&](int64_t k) { return pixel_of_value(k * step); },
        [&](int64_t k) { visit(k * step); });
}
