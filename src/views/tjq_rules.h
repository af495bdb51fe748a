#pragma once
// Rules of the statistics area that need no window: the range of draws, the counts and
// omissions with their stable sorts, the item statistics with their exactly rounded shares and
// bars, and the cold/hot label texts. The form reads its controls, calls these and shows them.
#include "core/u_s_dm.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct tjq_stat_rec {
    uint8_t hm = 0;
    uint16_t cs = 0;
    uint16_t yl = 0;
};
// Entries 1..pool size are used; entry 0 is the scratch slot of the sorts.
using tjq_stats = std::array<tjq_stat_rec, 41>;

// The range item that means the whole history.
inline const QString tjq_all_text = QStringLiteral("所有");

// Where a range comes from: the last `count_text` draws (近; "所有" is every draw), or the draws
// from the issue `from_text` to the issue `to_text` (自定义).
struct tjq_range_request {
    bool near = true;
    QString count_text;
    QString from_text;
    QString to_text;
    // The issue lists list nothing and nothing was typed (an empty history): 自定义 names no
    // range, and the empty texts are not converted.
    bool no_issue = false;
};

// Puts the cursor on the range end and returns the range length N. A text that is not a whole
// number raises the platform conversion error; an issue not stored leaves the cursor, and the
// range is measured from there. N may be 0 or negative ('from' after 'to').
int32_t resolve_tjq_range(t_s_dm& s, const tjq_range_request& range);

// Record numbers of the range ending at `end_recno`: at most n draws back, never before the
// first draw; first > last when nothing is counted (n <= 0 or an empty store).
struct recno_span {
    int32_t first = 1;
    int32_t last = 0;
    int32_t size() const { return last >= first ? last - first + 1 : 0; }
};
recno_span tjq_walk_span(int32_t end_recno, int32_t n);

// The six arrays of one statistics run.
struct tjq_stat_arrays {
    tjq_stats red, red_by_cs, red_by_yl, blue, blue_by_cs, blue_by_yl;
};

// Counts over the n draws ending at the cursor, the omissions at the cursor, the copies and
// their sorts. The cursor does not move.
void tjq_count(const t_s_dm& s, int32_t n, tjq_stat_arrays& out);

// Stable ascending bubble sort of entries 1..p on a 16-bit key compared unsigned: equal keys
// keep their order, so a sorted copy of number order lists equal keys by ascending number.
void tjq_sort(tjq_stats& a, int32_t p, uint16_t tjq_stat_rec::*key);

// The y-axis label step of the bar chart for a largest value m: the axis runs 0..10 steps.
inline int32_t tjq_ylabelstep(int32_t m) { return m / 10 + 1; }

// "红码冷号:1  2  ;  红码温号:…;  红码热号:…" from three number lists.
QString coldhot_text(const QString& kind, const std::vector<int32_t>& cold, const std::vector<int32_t>& warm,
                     const std::vector<int32_t>& hot);

// ---- item statistics ----

// What one pass over a range accumulates (a = draws counted).
struct tjq_items {
    int32_t a = 0;
    int32_t odd = 0, big = 0;
    std::array<int32_t, 4> zone3{};   // 1..3
    std::array<int32_t, 3> r3{};
    std::array<int32_t, 4> r4{};
    std::array<int32_t, 5> r5{};
    std::array<int32_t, 8> zone7{};   // 1..7
    int32_t gap_sum = 0, gap_max = 0, gap_min = 999;
    int32_t pd_sum = 0, pd_max = 0, pd_min = 999;
    int32_t sd_sum = 0, sd_max = 0, sd_min = 999;
    int32_t hz_sum = 0, hz_max = 0, hz_min = 999;
    std::array<int32_t, 8> tails{};    // draws by number of distinct last digits (2..6 shown)
    std::array<int32_t, 8> primes{};   // 0..6
    std::array<int32_t, 8> repeats{};  // 0..6
    std::array<int32_t, 8> pairs{};    // 0..5
    int32_t blue_odd = 0, blue_big = 0, blue_prime = 0;
    std::array<int32_t, 3> blue_r3{};
    std::array<int32_t, 4> blue_r4{};
    std::array<int32_t, 5> blue_r5{};
};

// One pass over the n draws ending at the cursor; the cursor ends where it was.
tjq_items tjq_item_pass(t_s_dm& s, int32_t n);

// count / total as a percentage to one decimal, halves to even, in the shortest form ("12.5%",
// "100%"); "0%" for an empty total.
QString share_percent(int64_t count, int64_t total);
// The bar of a share: 70 pixels for the whole total, halves to even; 0 for an empty total.
int32_t share_bar(int64_t count, int64_t total);
// sum / count to `decimals` places (1 or 2), halves to even, in the shortest form; "0" when
// nothing was counted.
QString exact_average(int64_t sum, int64_t count, int decimals);

// The remainder choice of a combo text: 3, 4, 5, or 0 for a text that is none of the items.
int32_t remainder_divisor(const QString& text);

// One shown row of the item statistics: the label `name` gets `text`; where there is a bar,
// `name`+"pic" gets `bar` pixels and `name`+"per" the percentage.
struct tjq_item_row {
    QString name;
    QString text;
    int32_t bar = -1;  // -1: the row has no bar or percentage
    QString percent;
};

// Every row the item statistics write, for the remainder choices of the main and the special
// numbers (3, 4, 5; 0 leaves that remainder group out). The seven-zone edits come as rows named
// e_1to5 .. e_31to35.
std::vector<tjq_item_row> tjq_item_rows(const tjq_items& it, int32_t red_divisor, int32_t blue_divisor);
