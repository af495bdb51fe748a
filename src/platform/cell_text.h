#pragma once
#include "platform/canvas.h"

#include <QRect>
#include <QString>

namespace platform {

// The font size (points) a text is shrunk to at most so that it fits its cell: 7 pixels high.
constexpr int min_cell_text_points = 5;
// What a column sized from a sample text gets on top of the text's advance, so that a text as
// wide as the sample keeps clear of the grid lines.
constexpr int cell_text_padding = 8;

// A table cell's text with its top-left at (x, y), in the canvas's font on what the cell shows
// (the brush is not used), staying inside `cell`. A text that fits there is drawn as text_out
// draws it. One that would reach out of the cell sideways is drawn in the largest smaller size of
// the same font that fits (down to min_cell_text_points), centred where it would have stood; what
// still does not fit is clipped to the cell. The canvas's font and brush are left as they were.
void cell_text(canvas& c, const QRect& cell, int x, int y, const QString& text);

// The width of a column that is to hold `sample` in `font`: its advance and the padding.
int cell_text_width(const font_t& font, const QString& sample);

} // namespace platform
