#pragma once
// The back-tests of the kill and fixed-number page as rules on a draw store: what counts as a
// right prediction on each tab, the table a run fills (the page copies it into its grid), the
// accuracy texts, the number lists and the intersection statistics of a row.
#include "core/formula.h"
#include "core/shared_state.h"
#include "core/u_s_dm.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The five tabs, in page order.
enum class tdsh_kind : uint8_t { hmsh, lmsh, hmtd, fqtd, selfsh };
constexpr int tdsh_kind_count = 5;

// What a tab's formulas predict and where its columns lie.
struct tdsh_kind_info {
    tdsh_kind kind;
    tscheme_store* store;
    int32_t first_formula_col;  // 3, or 4 on 自定义杀号 (its column 3 holds the indicator)
    int32_t extra_cols;         // ColCount = K + extra_cols
    bool main_numbers;          // the draw's six main numbers, else its special number
};
const tdsh_kind_info& tdsh_info(tdsh_kind kind);

// Whether a formula's value is a right prediction for `draw` on the tab of `kind`: on the number
// tabs the value is looked for as two-digit text among the draw's numbers (a value of three or
// more characters, 0 or a negative never matches), a kill is right when it is not found and a
// fixed number when it is; on 自定义杀号 the value must differ from the indicator's value at
// the draw, and nothing is right against an indicator that could not be evaluated. A formula
// that failed at the draw is wrong whatever it reached: callers test that first. The formula
// search and the scheme optimiser score their candidates with this same rule.
bool tdsh_right(tdsh_kind kind, int32_t value, const tdrawrec& draw, std::optional<int32_t> indicator = std::nullopt);

// Each formula's accuracy: right / d rounded to three decimals (halves to even), as a percentage
// in its shortest text: 33 of 50 "66", 2 of 3 "66.7", 50 of 50 "100", none "0".
QString accuracy_text(int32_t right, int32_t d);

// The list of a row from the K values. mode 0: the distinct values in ascending order (1..40 as
// " " + two digits, or 0..999 as three places and a blank on 自定义杀号); mode 1 and 2: the
// distinct values 0..999 by how many formulas gave them, ascending or descending, ties by value,
// each as two digits and a blank (three places and a blank on 自定义杀号).
QString tdsh_list_text(tdsh_kind kind, const std::vector<int32_t>& values, uint8_t mode);

// The values of formulas `forms` at `rows` draws from record `start_rec` on, with the shared
// evaluator: values[(row - 1) * k + i], -1 where formula i failed (ok[i] false). Whether a formula
// fails is a property of its text, not of the draw. A long run spreads its rows over up to
// `max_threads` threads, the calling one among them, each on its own copy of the history
// (evaluation reads only the store it is given and the shared settings), so the values are
// exactly those of evaluating in row order; a formula that raises the platform error stops the
// worker that met it, and the call then raises what the evaluation in row order would have met
// first. The cursor of `s` is left anywhere.
struct tdsh_values {
    int32_t k = 0;
    std::vector<int32_t> values;
    std::vector<uint8_t> ok;
    int32_t& value(int32_t row, int32_t i) { return values[size_t(row - 1) * size_t(k) + size_t(i)]; }
};
tdsh_values tdsh_evaluate(const std::vector<formula_ptr>& forms, t_s_dm& s, int32_t start_rec, int32_t rows,
                          int max_threads = 4);

// What a run reads from the tab's controls.
struct tdsh_run_input {
    tdsh_kind kind = tdsh_kind::hmsh;
    int32_t start_issue = 0;
    int32_t k = 1;          // formulas 1..k of the scheme
    int32_t scheme = 1;     // 1..10
    uint8_t list_mode = 0;  // 0 常规显示, 1 按频率从低到高, 2 按频率从高到低
    QString selfsh_zb;      // the indicator expression on 自定义杀号
    int max_threads = 4;    // for the evaluation (tdsh_evaluate)
};

// The table a run fills: D draw rows from the start issue, the prediction row, the titles again
// and the accuracy row.
struct tdsh_table {
    int32_t cols = 0;
    int32_t rows = 0;
    int32_t d = 0;
    std::vector<QString> cells;  // col + row * cols

    const QString& cell(int32_t c, int32_t r) const { return cells[size_t(c + r * cols)]; }
    QString& cell(int32_t c, int32_t r) { return cells[size_t(c + r * cols)]; }
    QStringList row_texts(int32_t r) const;
};

struct tdsh_run_result {
    tdsh_table table;
    QString refusal;         // set when the inputs were refused; nothing changed then
    int32_t failed_formula = 0;  // the last failure of the run (0: none)
    QString failure_message;     // the evaluator's message of that failure
    // "第" + n + "条公式有误：" + message (ASCII colon on 特别码提胆), empty without a failure.
    QString failure_text(tdsh_kind kind) const;
};

// The titles of a tab's columns for formulas 1..k: the leading columns, "公式1".."公式k", the
// summary columns.
QStringList tdsh_column_titles(tdsh_kind kind, int32_t k, const QString& zb);
// The table of a tab with nothing to test (an empty history): the title row alone.
tdsh_table tdsh_title_table(tdsh_kind kind, int32_t k, const QString& zb);

// The back-test of one tab on `s`, evaluated with main_gs. A stored prediction row (issue
// 9999999) is deleted from the store and its file first; where the file refuses that, the row
// stays as the file holds it and is out of memory for the run, so the run tests the real draws
// only either way. The run's own prediction row lives in memory only and is dropped again however
// the run ends (a formula that raises the platform error abandons the run), and the cursor is put
// back on the draw it was on. `progress` is
// called once per evaluated row with the row number (1..d + 1) and d.
tdsh_run_result run_tdsh_backtest(const tdsh_run_input& in, const tscheme_store& store, t_s_dm& s,
                                  const std::function<void(int32_t row, int32_t d)>& progress = {});

// The number formula cells of a result row name: a cell's text before "正确", trimmed; cells
// that then hold no number are skipped.
std::vector<int32_t> tdsh_row_values(const QStringList& formula_cells);

// The row-click line: the distinct values within lo..hi, ascending, each followed by two blanks.
QString tdsh_click_line(const std::vector<int32_t>& values, int32_t lo, int32_t hi);

// The intersection statistics of a row: how many formulas named each value lo..hi, as items
// value + "（" + count + "）；", once in value order and once by count (highest first, equal
// counts in value order).
struct tdsh_intersection {
    QString by_value;
    QString by_count;
};
tdsh_intersection tdsh_intersection_texts(const std::vector<int32_t>& values, int32_t lo, int32_t hi);
