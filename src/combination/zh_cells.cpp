/*
 * Paints one grid cell in two layers, a solid background and then centred text, its colours chosen
 * by row, selection and column.
 */
#include "combination/zh_cells.h"
#include "platform/cell_text.h"

#include "platform/canvas.h"
#include "platform/string_grid.h"

void paint_zh_cell(platform::canvas& cv, const platform::string_grid& g, int col, int row, const QRect& rect,
                   unsigned state)
{
    QColor fill(206, 255, 255), ink(Qt::black);
    // The order settles overlaps: a header cell stays salmon even when selected, and selection
    // overrides the numbering column's colours.
    if (row == 0) {
        fill = QColor(255, 203, 179);
    } else if (state & platform::string_grid::state_selected) {
        fill = platform::string_grid::highlight_colour();
        ink = platform::string_grid::highlight_text_colour();
    } else if (col == 0) {
        fill = QColor(251, 232, 210);
        ink = QColor(0, 0, 255);
    }
    cv.brush.color = fill;
    cv.brush.style = platform::brush_style::solid;
    cv.fill_rect(rect);
    const QString text = g.cell(col, row);
    cv.font.color = ink;
    cv.brush.style = platform::brush_style::clear;
    // Text 20 pixels wide in a 60-pixel cell starts 20 pixels in.
    platform::cell_text(cv, rect, rect.left() + (rect.width() - cv.text_width(text)) / 2, rect.top() + 4, text);
}
