#pragma once
// Rules of the trend window's indicator puzzle and conversion pages that need no window: what a
// line of an indicator set means and how set files are read and written, the conversion levels
// of an indicator series, the indicator values behind a hoped-for conversion value, and the
// kill-number back-test built on them.
#include "core/u_s_dm.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// ---- indicator sets ----

// One column of the puzzle: its header, and its formula unless the line names none.
struct set_column {
    QString header;
    QString formula;
    bool has_formula = false;
};
set_column interpret_set_line(const QString& line);

// Every line of a set file in order (CR LF or LF); a last line break starts no line. Nothing when
// the file cannot be read or is no text file.
std::optional<QStringList> read_indicator_set(const QString& path);
// The bytes of a set file: every line ended by CR LF.
QByteArray indicator_set_bytes(const QStringList& lines);

// "01 02 03 04 05 06 |07 ": the numbers column of the puzzle.
QString puzzle_numbers_text(const tdrawrec& d);
// " 01 02 03 04 05 06" … the six main numbers, two digits each, each followed by a blank.
QString main_numbers_text(const tdrawrec& d);

// The chosen name with `ext` (".zbz") appended unless it holds it anywhere already.
QString with_extension(const QString& name, const QString& ext);

// Puts the store's cursor back on a draw when the scope ends, also when a platform error passes
// through, the way every page leaves it: key state on the draw it found current.
class cursor_home {
public:
    explicit cursor_home(t_s_dm& s)
        : s_(s), recno_(s.recno()), issue_(s.isempty() ? 0 : s.fieldvalue(tdrawrec::issue)) {}
    ~cursor_home() { s_.return_to(recno_, issue_); }
    cursor_home(const cursor_home&) = delete;
    cursor_home& operator=(const cursor_home&) = delete;

private:
    t_s_dm& s_;
    int32_t recno_, issue_;
};

// ---- indicator choice of the conversion pages ----

struct conversion_indicator {
    const char16_t* code;
    const char16_t* name;
};
// The 42 indicators a conversion may start from, in list order.
const std::vector<conversion_indicator>& conversion_indicators();
// The list items: the code, blanks up to 20 characters, the name.
QStringList conversion_indicator_items();
// Code (before the first blank of the trimmed text) and name (the rest, left-trimmed).
void split_indicator_item(const QString& item, QString& code, QString& name);

// ---- conversion levels ----

constexpr int32_t conversion_levels = 200;
// Conversions count only the values 0 to 40, and candidates are tried from 0 to 40.
constexpr int32_t counted_max = 40;

// Where a level's values were last seen, most recent first, so the conversion of a new value
// is its place in that order: the number of counted values last seen after it was (all counted
// values seen when it never was) is exactly what walking up to it would count.
class recency {
public:
    // Conversion levels take the values 0..41, so a new draw's levels never leave this table.
    using ranks = std::array<int32_t, counted_max + 2>;

    void see(int32_t v);
    int32_t rank(int32_t v) const;
    // rank(v) for v = 0..41.
    void fill_ranks(ranks& out) const;

private:
    std::vector<int32_t> order_;
};

// The indicator series of a run of draws and its conversion levels. Level k at row r is the
// number of different values among 0..40 met walking up level k - 1 from row r - 1 to the first
// row holding level k - 1's value at r (that value itself not counted; when no row above holds it,
// every row above counts). Rows are counted from 1 like the grid's; nothing above row 1 counts.
class conversion_table {
public:
    // Computes `levels` levels (0..200) of the series; values[0] is row 1.
    explicit conversion_table(const std::vector<int32_t>& values = {}, int32_t levels = conversion_levels);

    int32_t rows() const { return rows_; }
    int32_t levels() const { return levels_; }
    // Level 0 is the indicator itself.
    int32_t at(int32_t row, int32_t level) const { return cells_[size_t(row - 1) * size_t(levels_ + 1) + size_t(level)]; }

    // The levels 0..levels() a new draw after the last row would get for each candidate j = 0..40,
    // at chains[j * (levels() + 1) + c].
    using candidate_chains = std::vector<int32_t>;
    const candidate_chains& chains_after_last() const { return last_chains_; }
    // After row `row` (0: before the first), levels up to `top` filled.
    candidate_chains chains_after(int32_t row, int32_t top) const;
    // The same after every row in turn: visit(row, chains) for row = 1..rows(), in one pass. Only
    // levels up to `top` are filled.
    void walk_rows(int32_t top, const std::function<void(int32_t row, const candidate_chains&)>& visit) const;

private:
    int32_t rows_ = 0, levels_ = 0;
    std::vector<int32_t> cells_;
    candidate_chains last_chains_;
};

// The smallest j in 0..40 whose chain reaches `target` at level k; -1 when none does.
int32_t first_candidate(const conversion_table::candidate_chains& chains, int32_t levels, int32_t k, int32_t target);

// The rule as it reads, walking the rows one by one: level `level` of a new draw after `row`
// whose level - 1 value is v. For checking the fast forms, and the baseline of the benchmark.
int32_t literal_conversion(const conversion_table& t, int32_t row, int32_t level, int32_t v);
// The whole table the literal way (rows x (levels + 1), level 0 the values).
std::vector<int32_t> literal_conversion_table(const std::vector<int32_t>& values, int32_t levels);

// 计算对应值: for every target in order, the smallest candidate whose level k at a new draw after
// the last row is that target, as j and a blank; a target none reaches adds nothing.
QString corresponding_values(const conversion_table& t, int32_t k, const std::vector<int32_t>& targets);
// The blank-separated integers of the targets edit; a word that is no integer raises.
std::vector<int32_t> parse_targets(const QString& text);

// ---- kill numbers ----

struct kill_row {
    QString kills;                // "绝杀：3(1),普杀：0(2),7(1),"
    QString levels;               // "绝杀位置：4,普杀位置：1,9,"
    std::vector<int32_t> killed;  // the values 0..40 killed, ascending
};

// How many rows from row i upwards (row i included) hold row i's value of level k; counting stops
// at 4, since longer runs kill nothing either.
int32_t conversion_run(const conversion_table& t, int32_t i, int32_t k);

// The kills of row i = 1..rows (for the draw after it): every level of p1..p2 whose value repeats
// in a run of exactly 3 rows ending at row i kills absolutely (绝杀), of exactly 2 ordinarily
// (普杀), the value a new draw would need to repeat it once more; a level no candidate 0..40
// repeats kills nothing. progress(i) after each row.
std::vector<kill_row> conversion_kills(const conversion_table& t, int32_t p1, int32_t p2,
                                       const std::function<void(int32_t row)>& progress = {});
// The kill value by the literal walk: for j = 0..40 the levels of a new draw after row i recomputed
// row by row, the first j reaching v at level k; -1 when none does.
int32_t literal_kill_value(const conversion_table& t, int32_t k, int32_t i, int32_t v);
// The same kill rows by the literal walk (the baseline).
std::vector<kill_row> literal_conversion_kills(const conversion_table& t, int32_t p1, int32_t p2);

// Whether no killed value is the draw's real value.
bool kill_row_correct(const kill_row& k, int32_t real_value);
// Correct rows x 100 div the judged rows, then "%"; "0%" when no row was judged.
QString kill_accuracy_text(int32_t correct, int32_t judged);
