#pragma once
#include "platform/canvas.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

namespace platform {

// The smallest height (pixels) of a digit a cell text is drawn with: smaller digits read only
// with effort at 100 %.
constexpr int min_cell_glyph_pixels = 7;
// What a column sized from a sample text gets on top of the text's advance, so that a text as
// wide as the sample keeps clear of the grid lines.
constexpr int cell_text_padding = 8;

// The smallest size (points) of the font whose digits are min_cell_glyph_pixels high.
int min_cell_text_points(const font_t& font);

// How a cell's text is drawn: what is shown (the text, or its shortened form), in which size of
// the canvas's font, with its top-left where. Nothing is shown when not even "…" fits.
struct cell_text_layout {
    QString shown;
    int size = 0;
    QPoint at;
    bool shortened = false;
};

// The one rule for a table cell's text meant to stand with its top-left at (x, y):
// - a text that fits the cell there with a pixel to spare on either side (or moved into it) is
//   drawn as it is, in the canvas's font;
// - one too wide is drawn in the largest smaller size of that font that fits, but never below
//   min_cell_text_points, centred where it would have stood;
// - past that it is shortened: a whole number of four digits or more to its thousands with "k"
//   and a "+" for the rest ("9999" shows "9k+", "12000" "12k"), which reads as the number's size
//   and never claims more than it is; any other text (or a number whose short form is still too
//   wide) to as many leading characters as fit and "…".
// The layout always lies inside the cell when the cell is as high as a line of the font.
cell_text_layout fit_cell_text(canvas& c, const QRect& cell, int x, int y, const QString& text);

// Draws `text` by that rule in the canvas's font colour on what the cell shows (the brush is not
// used), as a text of `cell` for the canvas's text records. Font and brush are left as they were.
void cell_text(canvas& c, const QRect& cell, int x, int y, const QString& text);
// The same with each character in its own colour (a shortened number takes the first one's, the
// "…" that of the character before it).
void cell_text(canvas& c, const QRect& cell, int x, int y, const QString& text,
               const std::function<QColor(qsizetype)>& colour_of);

// The width of a column that is to hold `sample` in `font`: its advance and the padding.
int cell_text_width(const font_t& font, const QString& sample);

} // namespace platform
