#pragma once
// Rules of the more-charts window that need no window: the shape codes of the shape table, the
// layouts of the self-drawn charts, the marks each chart puts into a draw's row, the chart frame
// every chart is drawn through, and what a click or 清除选号区 does to a chart's grid.
#include "core/u_s_dm.h"
#include "core/u_s_grid.h"

#include <QColor>
#include <QtCore/qnamespace.h>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// ---- shape table ----

// Fill of a shape cell by its code (0..4; 5 is never produced).
extern const std::array<QColor, 6> shape_colours;

// The seven classifications, in the order of the page's radio buttons.
enum class shape_kind : uint8_t { dx, dzx, jo, zh, c3ys, c4ys, c5ys };

// The code of a ball with number n: in tail mode of its last digit (the special number
// included), in number mode of the number itself (reds only), by the shared zones.
int32_t shape_code(shape_kind kind, bool tail, int32_t n);

// 9 columns in tail mode (the special number's tail last), 8 otherwise.
int32_t shape_columns(bool tail);
QStringList shape_header(bool tail);
// "01 02 03 04 05 06 | 07": the text of the numbers column.
QString shape_numbers_text(const tdrawrec& d);
// One table row of a draw: issue, numbers, then a code per ball.
QStringList shape_row(const tdrawrec& d, shape_kind kind, bool tail);

// ---- chart layouts ----

// What a chart's grid holds besides its marks. Columns past the fixed ones belong to a group or
// are spacers; row 0 holds each group's title over its merged columns, row 1 (and further
// header rows) what each column stands for.
struct chart_layout {
    int32_t fixedrows = 2;
    int32_t fixedcols = 1;
    int32_t usedcols = 0;
    int32_t pen_width = 1;
    std::vector<std::array<int32_t, 2>> groups;  // first and last column
    std::vector<QString> titles;                 // row 0, per group
    std::vector<int32_t> widths;                 // per used column
    std::vector<int32_t> spacers;                // invisible, keeping their width
    std::vector<QString> row1;                   // per used column
    // Rows 1, 2 … of a header of several rows (the field chart's template), per used column.
    std::vector<std::vector<QString>> header_rows;
    // Group i's columns take the grid's palette[i mod 7]; otherwise they are white.
    bool group_palette = true;
    // Column 1 holds the draw's numbers (the extended charts), column 2 its red sum.
    bool numbers_column = false;
    bool sum_column = false;
};

// 特性分布: seven groups (red1..red6, the special number) of ten digit columns.
chart_layout tail_layout();
// 特性分布: seven groups of two columns, 奇/偶 or 质/合.
chart_layout jozh_layout(bool prime);
// 扩展图表: the count chart of seven indicators, the zone count chart of n zones, the sum bins.
chart_layout count_layout();
chart_layout zone_layout(int32_t zones);
chart_layout sum_layout();

// The column 1 text of the extended charts: "01 02 03 04 05 06 - 07 ".
QString extend_numbers_text(const tdrawrec& d);
// The bin of a red sum: 0 for 40 and below, 7 for 161 and above, 20 wide between.
int32_t sum_bin(int32_t sum);

// ---- marks ----

// Sets the marks of the store's current draw in grid row `row` of a chart laid out as such.
using chart_marks = std::function<void(t_s_grid& g, int32_t row, t_s_dm& s)>;

chart_marks tail_marks();
chart_marks jozh_marks(bool prime);
chart_marks count_marks();
chart_marks zone_marks(int32_t zones);
chart_marks sum_marks();

// A ball with a text, tagged: what every chart and the selection row mark a cell with.
void set_mark(t_s_cell& cell, uint8_t ball, const QString& text);

// ---- the chart frame ----

// Draws the draws of `s` into `g` by `layout` and `marks` and paints it onto `pic`. The first
// row shown is g.firstrow, placed on the latest draws when it is 0 (or no longer a draw); the
// row after the last draw is the selection row with the kept selection. The cursor is back on
// the draw it was on.
void draw_chart(t_s_grid& g, t_s_dm& s, platform::canvas& pic, const chart_layout& layout, const chart_marks& marks);

// The text a click in the selection row writes into the marked cell, by the group and the
// column's offset in it.
using mark_text_fn = std::function<QString(int32_t group, int32_t offset)>;

// A mouse press on a painted chart. Off the chart nothing happens (false). On a draw's row any
// button highlights that draw; in the selection row the left button marks or unmarks a cell,
// one mark per group, and keeps the row as the selection. True when the chart is to be redrawn.
bool chart_click(t_s_grid& g, QPoint pos, Qt::MouseButton button, const mark_text_fn& text_of);

// 清除选号区: empties the selection row where it is on screen and keeps it as the empty
// selection; when the chart is scrolled so that it is not, the kept selection is emptied alone.
void clear_selection(t_s_grid& g);

// The grid row of the selection (the row after the last draw), which may lie off screen.
int32_t selection_row(const t_s_grid& g);

extern const QString selection_label;  // "选号区"
