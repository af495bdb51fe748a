#pragma once
// The statistics behind the omission, segment, occurrence and item pages of the analysis window,
// computed on the `value` column of a store without any widget, so tests and benchmarks run
// them on a store of their own. Every routine leaves the store's cursor where it found it.
#include "core/u_s_dm.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

namespace zbpxz_stats {

// The value-indexed tables keep fixed sizes; a value outside its table is skipped, never
// written or read.
constexpr int32_t ylcs_size = 2001;   // positions 0..2000 of the omission statistics
constexpr int32_t count_size = 1001;  // positions 0..1000 of the occurrence counts
constexpr int32_t item_size = 101;    // categories 0..100 of the item statistics
constexpr int32_t never = 9999;       // the statistics of a value that never occurred

// Omission figures of one value inside an issue range.
struct ylcs_record {
    int32_t count = 0;     // draws of the range with the value
    int32_t largest = 0;   // largest gap
    int32_t smallest = 0;  // smallest gap
    int32_t average = 0;   // mean gap rounded to an integer, halves to even
    int32_t last = 0;      // the gap before the latest occurrence
    bool operator==(const ylcs_record&) const = default;
};
// A value and its figure (current omission or occurrence count). Before sorting, position v
// holds value v.
struct value_pair {
    int32_t value = 0;
    int32_t n = 0;
    bool operator==(const value_pair&) const = default;
};
using ylcs_table = std::array<ylcs_record, ylcs_size>;
using cur_yl_table = std::array<value_pair, ylcs_size>;
using count_table = std::array<value_pair, count_size>;

// The record holding `issue`, found by key; the current record when no draw holds it; 0 in an
// empty store, whatever number its cursor kept.
int32_t record_of(t_s_dm& s, int32_t issue);

// Draws before the draw `at_issue`, back to the previous draw with value v, counting only draws
// whose issue is not below `from_issue`. `to_issue` plays no part.
int32_t gap_before(t_s_dm& s, int32_t from_issue, int32_t to_issue, int32_t at_issue, int32_t v);

// The omission statistics of every value qzfrom..qzto over the draws from_issue..to_issue.
void calc_omission_stats(t_s_dm& s, int32_t qzfrom, int32_t qzto, int32_t from_issue, int32_t to_issue,
                         ylcs_table& stats);

// calc_omission_stats plus the current omission of every value (gap before the range's last
// draw + 1; 0 for the value of that draw) in value order; returns the number of draws of the
// range, the base of the percentages (0 or less for a range that ends before it starts). An
// empty store counts no draw: every figure 0, the statistics those of values never seen.
int32_t calc_ylcs_stats(t_s_dm& s, int32_t qzfrom, int32_t qzto, int32_t from_issue, int32_t to_issue,
                        cur_yl_table& cur_yl, ylcs_table& stats);

// The core omission of draw `rec`'s value: earlier draws back to the previous draw with the same
// value, all earlier draws when there is none.
int32_t value_omission(const t_s_dm& s, int32_t rec);

// Writes value_yl and value_ylzf in memory for the draws from 2 before the current one (fewer at
// the start of the store) on, at most 71 draws, so the draws a trend shows never read a stale
// omission.
void calc_yl_columns(t_s_dm& s);

// The omission before every occurrence of v over the whole history, plus a final entry for the
// draws after the last occurrence (counting the last draw) unless the last draw has v.
struct dg_point {
    int32_t issue = 0;
    int32_t omission = 0;
    bool operator==(const dg_point&) const = default;
};
struct dg_series {
    std::vector<dg_point> points;  // entry k of the chart is points[k - 1]
    int32_t first = 1;             // the first entry shown: count - 35 beyond 36 entries, else 1
    int32_t largest = 0;
};
dg_series calc_value_omissions(const t_s_dm& s, int32_t v);

// Segments of L draws counted from the newest draw backwards (segment 1 the newest); offset p
// makes the newest segment (L - p) rem L draws long when that lies in 1..L-1. `kind` names the
// statistic (segment_stat).
struct segment {
    int32_t from_issue = 0;
    int32_t to_issue = 0;
    int32_t length = 0;
    int32_t stat = 0;
};
std::vector<segment> calc_segments(t_s_dm& s, int32_t length, int32_t offset, QStringView kind);

// Occurrences of every value 0..1000: `n` draws backwards from the last draw (stopping at the
// first), or, when `custom`, the draws from_issue..to_issue. Returns the percentage base: n, or
// the draws of the custom range (0 or less counts nothing).
int32_t count_values(t_s_dm& s, bool custom, int32_t n, int32_t from_issue, int32_t to_issue,
                     count_table& counts);

// The item statistics: a category count per draw over up to n draws backwards from record
// `start` (stopping at the first draw).
enum class item_kind { odd_even, prime, zones, remainder };
struct item_counts {
    std::array<int32_t, item_size> c{};
    int32_t total = 0;  // draws counted
    int32_t lo = 0;     // the categories shown: lo..hi
    int32_t hi = 1;
};
// The zone bounds of the item statistics: b[0] = qzfrom - 1 and zone k holding b[k-1]+1..b[k],
// the remainder going to the last zones.
std::array<int32_t, 36> item_zones(int32_t qzfrom, int32_t qzto, int32_t zones);
item_counts count_items(const t_s_dm& s, item_kind kind, int32_t zones, int32_t divisor, int32_t qzfrom,
                        int32_t qzto, int32_t start, int32_t n);

// The positions lo..hi of value-indexed tables (clipped to the tables) in a stable order by the
// figure `key(p)`: ascending or descending, ties keeping their order; every table given moves
// alike.
template <class Key, class... Tables>
void sort_positions(int32_t lo, int32_t hi, Key key, bool ascending, Tables&... tables)
{
    constexpr int32_t size = int32_t(std::min({std::tuple_size_v<Tables>...}));
    lo = std::max(lo, 0);
    hi = std::min(hi, size - 1);
    if (hi <= lo)
        return;
    std::vector<int32_t> order(size_t(hi - lo + 1));
    std::iota(order.begin(), order.end(), lo);
    std::vector<int32_t> keys(static_cast<size_t>(size));
    for (int32_t p = lo; p <= hi; ++p)
        keys[size_t(p)] = key(p);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return ascending ? keys[size_t(a)] < keys[size_t(b)] : keys[size_t(a)] > keys[size_t(b)];
    });
    const auto apply = [&](auto& table) {
        const auto old = table;
        for (size_t i = 0; i < order.size(); ++i)
            table[size_t(lo) + i] = old[size_t(order[i])];
    };
    (apply(tables), ...);
}

} // namespace zbpxz_stats
