#pragma once
// Rules of the regular data tables and the position charts of the trend window that need no
// window: what each table cell holds for a draw, the chart page sizes and pair items, the
// dispersion measures and their texts, and the issue labels under a chart.
#include "core/chart_frame.h"
#include "core/combination_stats.h"
#include "core/u_s_dm.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// ---- regular data tables ----

// Column counts of tables 1, 2 and 3, and the fixed columns of each.
constexpr int sjb_columns[] = {0, 30, 16, 11};
constexpr int sjb_fixed_columns[] = {0, 8, 1, 1};

// The header row of table 1, 2 or 3 (one text per column).
const QStringList& sjb_headers(int table);

// A list of numbers as the tables write it: each as two digits followed by "," ("01,05,").
QString number_list(const int32_t* numbers, int count);

// The row of table 1 or 2 for the current draw of the store (one text per column). The cursor
// stays on that draw.
QStringList sjb1_row(t_s_dm& s);
QStringList sjb2_row(t_s_dm& s);
// The row of table 3 for the current draw: the classes for the window ending with it (the next
// draw's classes), then those ending with the draw before (the classes this draw was drawn
// under; at the first draw its own window). Leaves the shared cold/warm/hot lists holding the
// previous draw's classes and the cursor on the draw.
QStringList sjb3_row(t_s_dm& s);

// Every row of a table from the first draw to the last, as the fill writes them from grid row 1
// on. The cursor is put back on the draw it was on.
std::vector<QStringList> sjb_rows(int table, t_s_dm& s);

// ---- position charts ----

// The draws per page a size box names ("显示36期" 36 …); a text that is none of the five items
// counts as 36, since a page of no draws would leave the chart no x range and paging no step.
int32_t chart_page_size(const QString& text);
// The five items of a page-size box, "显示36期" first.
QStringList chart_page_size_items();

// The position pair of an interval-chart item ("5_2显示" gives upper 5, lower 2); both 0 for
// "全部显示" (compared after trimming) and for a text whose first and third characters are
// not positions 1 to 6.
struct position_pair {
    int upper = 0;
    int lower = 0;
    bool all() const { return upper == 0; }
};
position_pair position_pair_of(const QString& text);

// The x labels of a chart starting at record r with n draws per page: label k is the issue of
// record r + 3k, taken only while that record exists, at most n div 3 labels. Sets xlabels and
// xlabelcount of the frame.
void chart_x_labels(tcoordinate& c, const t_s_dm& s, int32_t r, int32_t n);

// The dispersion measures of a draw's six main numbers.
enum class dispersion_measure { mean, sd, cv };
struct dispersion_point {
    int32_t plotted = 0;  // the value on the chart's axis: mean, sd × 10 or cv × 100, rounded
    QString label;        // one decimal at most, halves to even; "%" after the coefficient
};
dispersion_point dispersion_of(dispersion_measure m, const six_numbers& numbers);

// A value rounded to one decimal (halves to even) in its shortest form: "17", "16.5".
QString one_decimal_text(long double v);
