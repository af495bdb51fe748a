#pragma once
#include "platform/canvas.h"

#include <QColor>
#include <QRect>
#include <cstdint>

// Draws cell `index` of the ball strip of `style` into `rect` (a QRect; lrtb() makes one from
// left, top, right, bottom):
//   1  pic1, 18-pixel cells, stretched over the rectangle
//   2  pic2, 46-pixel cells, masked sprite in the largest centred square
//   3  pic3, 25-pixel cells, stretched over the rectangle
//   4  pic4, 18-pixel cells, masked sprite in the largest centred square
// Any other style draws nothing. Cell 9 of the sprite strips is their mask.
void paint_ball(platform::canvas& canvas, const QRect& rect, uint8_t style, uint8_t index);

// The disc a selected ball of `size` at (left, top) is drawn in: a ring of the ball picture
// around it, two pixels wide at least and growing with the square, keeps it inside its cell.
QRect ball_disc(int32_t left, int32_t top, int32_t size);

// Whether `box` lies on the round disc drawn in `disc` with `margin` pixels of it to its left,
// right, top and bottom (the box's corners, which digits hardly ink, need only lie on it).
bool on_disc(const QRect& box, const QRect& disc, int margin);

// A numbered ball in the square of `size` at (left, top): ball cell `ball` of the style-3 strip,
// the red ball_disc when selected, and `number` as two digits in `colour`, centred as "01" is
// (or by their ink, where only that keeps them on the disc). The digits take the largest font
// size up to 10 in which they stand on the disc with a pixel to spare, and are left out where
// even the smallest readable size does not. Number -1 or 99 paints no text. Leaves the canvas
// with font size 8 and a solid brush after a number, with font size 10 and a clear brush without.
void paint_ball_number(platform::canvas& canvas, bool selected, int32_t number, uint8_t ball,
                       const QColor& colour, int32_t left, int32_t top, int32_t size);
