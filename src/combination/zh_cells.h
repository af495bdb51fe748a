#pragma once
// The cell look of the tab's two number grids (the red results and the tickets).
#include <QRect>

namespace platform {
class canvas;
class string_grid;
} // namespace platform

// Centred text; the header row salmon, the numbering column cream with blue text, the numbers
// pale cyan, the selected row highlighted (the row the grid's commands act on).
void paint_zh_cell(platform::canvas& cv, const platform::string_grid& g, int col, int row, const QRect& rect,
                   unsigned state);
