#pragma once
// The rules of the analysis window's signal page, without widgets: the K-line series derived from
// the analysed values, the O/X marks of the signal grid and their columns, and the values the
// transfer to the combination tab keeps.
#include "core/u_s_dm.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace zbpxz_signal {

// The K-line types in the order of their radio buttons.
enum class kline_kind : uint8_t { plain, change, omission, omission_change, tail, remainder };
// The signal types in the order of their radio buttons.
enum class signal_kind : uint8_t { updown, odd_even, prime, big_small };

// Half of s, rounded up: s div 2, plus 1 when s is odd.
int64_t half_up(int64_t s);

// The K-line value of every draw of `s` in record order (entry 0 is record 1), from the analysed
// `value` field. The omission kinds count, for each draw, the draws since the latest earlier draw
// of the same value (the number of earlier draws when there is none); one pass over the store.
// `divisor` is only read for kline_kind::remainder and must not be 0.
std::vector<int32_t> kline_series(const t_s_dm& s, kline_kind kind, int32_t divisor);

struct kline_bounds {
    int32_t min;
    int32_t max;
};
// The omission of record `rec` (1..count) as the per-draw reading defines it: the draws between it
// and the latest earlier record of the same value, or the number of earlier records.
int32_t omission_at(const t_s_dm& s, int32_t rec);

// The y range of the K-line chart: the observed range (max = min + 5 when both are equal), then
// 0..9 for tails, 0..divisor-1 for remainders and qzfrom..qzto for the plain series.
kline_bounds kline_range(const std::vector<int32_t>& series, kline_kind kind, int32_t divisor, int32_t qzfrom,
                         int32_t qzto);

// The chart's title: the caption followed by the type's name ("除" + divisor text + "余数图").
QString kline_title(const QString& caption, kline_kind kind, const QString& divisor_text);

// Whether value k gets the mark O; `previous` is the previous draw's K-line value (the first draw
// compares with itself), `threshold` the 大小图 boundary.
bool is_o(signal_kind kind, int32_t k, int32_t previous, int32_t threshold);

// One column of the signal grid: the issue of the draw that opened it (0 for the empty first
// column a first X leaves) and its marks from row 1 down (1 = O, 2 = X, 0 = none).
struct signal_column {
    int32_t issue = 0;
    std::array<uint8_t, 5> marks{};
};
// The grid's columns, index = grid column (index 0, the fixed column, stays empty). A mark that
// repeats stacks down its column, a new column starts at a change of mark or after five marks.
std::vector<signal_column> signal_columns(const std::vector<int32_t>& issues, const std::vector<int32_t>& klines,
                                          signal_kind kind, int32_t threshold);

// The text of a mark under a representation: "符号表示" gives "O"/"X", "文字表示" the type's
// words; any other representation writes nothing.
QString mark_text(signal_kind kind, bool o, const QString& representation);
// The texts painted red in the grid ("O", "降", "奇", "质", "大"); every other one is blue.
bool is_red_text(const QString& text);

// The analysed expression as the K-line type charts it: getzf/getylz/getylzzf around it, or a
// remainder after it ("%10", "%" + divisor text trimmed).
QString wrap_expression(const QString& e, kline_kind kind, const QString& divisor_text);

// The tests of the filter dialog, each on or off with its choice.
struct value_tests {
    bool updown = false;
    bool up = true;  // 升: v > ref; else 降: v <= ref
    bool odd_even = false;
    bool odd = true;
    bool prime_test = false;
    bool prime = true;
};
// Whether the transfer keeps v against the newest draw's K-line value `ref`.
bool keeps(int32_t v, int32_t ref, const value_tests& t);

// The value list of a transferred condition has room for this many values.
constexpr int64_t transfer_room = 2001;

// Reads the two range texts of the filter dialog: empty when they give a range lo..hi the
// condition can hold, else the message to show ("取值范围不能为空", "取值最小值不能大于最大值", or
// the refusal of a range over transfer_room values). A text that is no number raises the
// platform's conversion error.
QString read_range(const QString& from_text, const QString& to_text, int32_t& lo, int32_t& hi);

// The values lo..hi the tests keep, ascending.
std::vector<int32_t> kept_values(int32_t lo, int32_t hi, int32_t ref, const value_tests& t);

} // namespace zbpxz_signal
