#pragma once
// Rules of the determinant page and its filters that need no window: the layout of a page of
// matrices, the empty rows and columns of one, the random order, the cell under a click, and
// what the three filter pages hand on (the number group, the count digits, the lines, the series
// their assistants chart).
#include "core/lists.h"
#include "core/u_s_dm.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

using hns_order = std::array<uint8_t, 100>;

// The layout record of the determinant page, set at every redraw.
struct thns_geom {
    int32_t lo = 0, hi = 0;       // red_min, red_max
    int32_t cols = 6, rows = 6;   // the matrix size, 1..10 each
    int32_t width = 0, height = 0, cell = 0;  // one matrix and one square cell, in pixels
    int32_t left = 0, top = 0;    // the matrix being drawn
    uint8_t empty_ball = 0;
    QColor text_colour = Qt::black;
    uint8_t plain_ball = 4;
    uint8_t hit_ball = 4;
    QColor hit_colour = Qt::white;
};
extern thns_geom hns_geom;

// 1, 2, 3 … 100.
hns_order plain_hns_order();

// A page of `per_page` matrices, `per_row` to a row of matrices, of cols × rows cells each.
struct hns_page_layout {
    int32_t matrix_rows = 0;  // rows of matrices
    int32_t gap_x = 0, gap_y = 0;
    int32_t width = 0, height = 0, cell = 0;
};
// Nothing when the counts give no row of matrices (no count, or more to a row than a page holds).
// The page is bound by whichever side leaves the smaller cell per matrix: the picture's size
// decides, the client size less its margins gives the sizes.
std::optional<hns_page_layout> layout_hns_page(int32_t image_w, int32_t image_h, int32_t client_w, int32_t client_h,
                                               int32_t per_page, int32_t per_row, int32_t cols, int32_t rows);

// Which rows and columns of a cols × rows matrix of `order` hold no hit number (`hit` by number).
struct hns_empty_lines {
    std::vector<bool> rows, cols;
};
hns_empty_lines empty_lines(const hns_order& order, int32_t cols, int32_t rows, const std::array<bool, 256>& hit);

// The random order: 1..100, then every position p < n swapped with a position drawn from all n
// in turn (the core generator), so the numbers n + 1..100 stay behind the first n cells.
void random_hns_order(hns_order& order, int32_t n);

// The 1-based cell index under (x, y) of a matrix at (left, top), or 0 on the margin beside or
// below the cells.
int32_t hns_cell_at(int32_t x, int32_t y, int32_t left, int32_t top, int32_t cell, int32_t cols, int32_t rows);

// ---- filters ----

// The numbers 1..40 of every cell of the ticked rows (1-based, within `rows`) and the ticked
// columns (within `cols`), each once, ascending.
std::vector<int32_t> hns_group(const hns_order& order, int32_t cols, int32_t rows, const std::vector<bool>& ticked_rows,
                               const std::vector<bool>& ticked_cols);

// Every digit 0..max_digit that occurs in the text, ascending, each once ("10" gives 0 and 1).
std::vector<int32_t> digits_in(const QString& text, int32_t max_digit);

// The number-group export's line: "号码组: " + each number and two blanks + ";出现个数:" + each
// count and one blank + "容错" when tolerated.
QString hns_group_line(const std::vector<int32_t>& numbers, const std::vector<int32_t>& counts, bool tolerated);
// The empty-row/column export's line: the code, "  容错" when tolerated, then "  取值: " and the
// typed text as it stands.
QString hns_code_line(const QString& code, bool tolerated, const QString& typed);

// The hit-count assistant's caption from the ticked row and column numbers.
QString hns_hits_caption(const std::vector<int32_t>& rows, const std::vector<int32_t>& cols);

// The determinant codes: "c_hnskhkn_" (empty rows/columns) or "c_hnszhxt_" (row/column pattern)
// + kind + "_" + cols + "_" + rows.
QString hns_code(bool pattern, int32_t kind, const QString& cols, const QString& rows);

// The series of an assistant, written into tdrawrec.value of every draw of `s` in memory; the
// smallest and largest value (the largest raised to smallest + 5 when both are equal, as the
// analysis window wants a range). The cursor is as it was.
struct hns_series_range {
    int32_t lo = 0, hi = 0;
};
// How many of each draw's six main numbers are in the group.
void fill_hns_hits(t_s_dm& s, const std::vector<int32_t>& group);
// The empty-row/column (pattern false) or pattern (pattern true) value of each draw, through the
// arrangement `hns_filter_cells` holds.
hns_series_range fill_hns_code_series(t_s_dm& s, bool pattern, uint8_t kind, uint8_t cols, uint8_t rows);
