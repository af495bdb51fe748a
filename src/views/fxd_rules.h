#pragma once
// Rules of the trend analysis window that need no window: the default issue ranges and the
// omission tables (what each cell holds, the column statistics, how a cell is shaded and which
// ball it shows). The form's handlers read their controls, call these and show the results.
#include "core/u_s_dm.h"

#include <QString>
#include <cstdint>
#include <vector>

// Issue-range lists: a start list of more than 100 issues starts at the 100th issue from the
// end, a shorter one at its first; an end list ends on its last issue.
int32_t default_start_index(int32_t item_count);

// Column statistics of an omission table. An omission counts only when a hit ends it in a row
// after the first: the first row's hit ends nothing, since what came before the range is unknown.
struct omission_stat {
    int32_t hits = 0;            // rows whose number text holds the column's number
    int32_t max_omission = -1;
    int32_t min_omission = 99999;  // kept, not shown
    int32_t omission_sum = 0;      // after finish(): the average, halves to even
    int32_t last_omission = 0;

    // A column no omission was ended in shows 9999 as largest, average and previous omission.
    void finish();
};

// What a draw's number text holds, and so which numbers count as hit in it.
enum class number_text_kind : uint8_t {
    reds,          // "01 05 12 20 28 33 "
    special,       // "07 "
    reds_special,  // "01 05 12 20 28 33 | 07,"
    tails,         // "1 5 2 0 8 3 "
    tails_special, // "1 5 2 0 8 3 | 7 "
};
QString number_text(const tdrawrec& draw, number_text_kind kind);

// The text a column's number is searched for in the number texts: two digits, or one digit for
// the tail table. The texts are blank-separated, so the substring test is exact.
QString column_needle(int32_t number, bool tail);

// A filled omission table over a range of draws. Rows are counted from 0 here (grid row r + 1).
struct omission_table {
    static constexpr int32_t hit = -1;  // a cell whose draw holds the column's number

    int32_t columns = 0;
    int32_t rows = 0;      // draw rows the grid has room for
    int32_t filled = 0;    // draw rows the walk reached (at most `rows`)
    std::vector<int32_t> issues;      // per filled row
    std::vector<QString> texts;       // number text per filled row
    std::vector<int32_t> cells;       // filled x columns: running omission, or `hit`
    std::vector<omission_stat> stats; // per column, finished
    std::vector<int32_t> current;     // 本次遗漏 per column: 0 after a hit in the last row

    int32_t cell(int32_t row, int32_t col) const { return cells[size_t(row) * size_t(columns) + size_t(col)]; }
};

// Row count of a range from the selected item indices of its two lists: one row per item from
// start to end; a start after the end is an empty range.
int32_t range_rows(int32_t start_index, int32_t end_index);

// A range list that lists no issue (an empty history) and holds no typed text names no draw:
// its page shows an empty range rather than converting the empty text. A typed text is still
// converted, and refused when it is no number.
bool names_no_issue(int32_t listed, const QString& text);

// Walks `store` from the start issue (found by key; an issue not stored leaves the cursor and the
// rows start there) forwards until the end issue, the end of the store or `rows` rows, and builds
// every cell from the running omissions of the row above. The cursor is put back on the draw it
// was on.
omission_table fill_omission_table(t_s_dm& store, int32_t start_issue, int32_t end_issue, int32_t rows,
                                   const std::vector<QString>& needles, number_text_kind kind);

// Show filters of the tables, in their list order: 显示全部, 奇数, 偶数, 质数 (1 counts), 合数,
// 0路, 1路, 2路. The tail table applies them to the digit.
bool passes_show_filter(int32_t filter, int32_t n);

// Zone (1-based) of column position `pos` when `count` columns are split into k zones: every
// zone count div k columns, the last count mod k zones one more.
int32_t zone_of_position(int32_t pos, int32_t k, int32_t count);
// Group (1-based) of position `pos` in the shared number grouping: the first group whose
// cumulative count reaches it.
int32_t group_of_position(int32_t pos);

// Ball cells of hit numbers: the red table shows the special number's ball (cell 1) in 蓝号
// mode, and in 红号和蓝号 mode where the number stands after "| "; the tail table picks the
// cell by how often the digit occurs (once 0, twice 1, more 2).
uint8_t red_hit_ball(number_text_kind kind, const QString& text, int32_t number);
uint8_t tail_hit_ball(const QString& text, int32_t digit);
