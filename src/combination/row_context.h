#pragma once
// The standard rows at filter speed.
//
// How a filter run uses this file:
//
//     row_context ctx(dm);              // once per run, from the history the run sees
//     row_checks checks;                // once per run, from the checked rows
//     checks.add_list_row(slot, tolerant, condlists[row.list]);   // each checked list row
//     checks.add_range_row(35, tolerant, lo, hi);                 // 标准差 / 离散系数, when checked
//     ...
//     int32_t tolerated = 0, code = 0;
//     if (checks.test(ctx, candidate, tolerated, code)) ...       // each candidate
//
// `row_context` reads the history once: the previous draw as a bit mask and its base values,
// every number's omission, the cold/warm/hot classes of the window, for each omission base the
// last position of every value. A candidate's row values are then a few table reads, without
// appending it to the store, moving a cursor or walking the history; nothing is allocated per
// candidate, and a context is only read, so threads may share one. It gives exactly the values
// of the literal rules (combination/cond_rows.h) for six distinct ascending numbers of
// 1..red_max, which the tests check on the real history.
//
// A six-number candidate has no seventh number: the rows of slots 49, 82 and 115 are skipped
// for it, neither met nor missed.
#include "combination/cond_rows.h"
#include "core/lists.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

class row_checks;

class row_context {
public:
    // From draws 1..recordcount() of `history`, with red_max, the zones and the cold/hot settings
    // as they are now. The cursor of `history` ends where it was. With `only`, the values of the
    // rows it does not check may be left unknown: the omission of a value over the history,
    // which takes a walk through all of it, is then worked out only for the rows it checks.
    explicit row_context(t_s_dm& history, const row_checks* only = nullptr);

    // A candidate (ascending, distinct, within 1..red_max) as the rows read it, made once and
    // read by every row a set checks.
    struct prepared {
        std::array<int32_t, 6> r;
        uint64_t mask;
    };
    static prepared prepare(const six_numbers& numbers)
    {
        prepared c;
        uint64_t mask = 0;
        for (int k = 0; k < 6; ++k) {
            c.r[size_t(k)] = numbers[size_t(k)] & 63;
            mask |= uint64_t(1) << uint32_t(c.r[size_t(k)]);
        }
        c.mask = mask;
        return c;
    }
    // One row's value for the candidate, worked out from it alone: a set reads only the rows it
    // checks. The range rows, slot 37 and the seventh-number rows give no_row_value.
    int32_t value(int32_t slot, const prepared& c) const;
    // Every row's value, as value() gives each, in one pass.
    void values(const six_numbers& candidate, row_values& out) const;

    int32_t history_length() const { return n_; }

private:
    friend class row_checks;
    friend class row_pruning;


    // Omission bases, in the order of the omission tables.
    enum base : uint8_t { b_num1, b_num2, b_num3, b_num4, b_num5, b_num6, b_pd, b_sd, b_aver, b_hz, b_hw, b_wh, base_count };
    static constexpr int32_t value_span = 256;  // base values of a candidate of 1..40 stay below

    // What one number adds to the candidate's sums and counts, by lane (cond_rows.h).
    using lane = row_lanes::lane;
    using enum row_lanes::lane;
    static constexpr int lane_width = (lane_count + 3) / 4 * 4;
    using lanes = std::array<int32_t, lane_width>;

    // What the rows of one candidate share, each worked out on its first need and then kept: the
    // lane sums (a long set reads 和值 alone for a dozen rows) and the two values a row and its
    // omission row both read. A short set that misses early never works out the rest.
    struct shared {
        lanes sums;
        int32_t pd, sd;
        uint64_t have = 0;  // bit l: sums[l]; have_pd, have_sd
    };
    static constexpr int have_pd = 62, have_sd = 63;
    static_assert(lane_count <= have_pd);
    int32_t computed(int32_t slot, const prepared& c, shared& s) const;

    int32_t n_ = 0;
    bool has_prev_ = false;
    std::array<lanes, 64> lanes_{};
    std::array<uint8_t, 64> odd_{}, prime_{};
    std::array<int32_t, 64> prev_distance_{};   // distance to the nearest number of the previous draw
    std::array<int32_t, 6> prev_numbers_{};
    int32_t prev_hz_ = 0, prev_wh_ = 0, prev_ylhz_ = 0;
    // The previous draw's sum of a lane whose amplitude a row reads (和值, 尾和, 遗和).
    int32_t previous_sum(lane l) const { return l == l_value ? prev_hz_ : l == l_tail ? prev_wh_ : prev_ylhz_; }
    std::array<std::array<int32_t, value_span + 1>, base_count> omission_{};
};

// Bit counts by plain shifts and adds: the build targets processors without a count
// instruction, where the library's count is a call.
constexpr int32_t bits_set(uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return int32_t((x * 0x0101010101010101ull) >> 56);
}

// Bits from..from+63 of a bit set of `count` 64-bit words: bit i of the result is bit from + i,
// and bits past the last word read as zero. `from` must lie within the set.
inline uint64_t bit_window(const uint64_t* words, size_t count, int32_t from)
{
    const size_t w = size_t(from) >> 6;
    const uint32_t shift = uint32_t(from) & 63u;
    uint64_t r = words[w] >> shift;
    if (shift && w + 1 < count)
        r |= words[w + 1] << (64u - shift);
    return r;
}

// Allowed values of one row: a bit set held in place over the values pickers offer, a sorted
// table for anything else (a hand-edited condition set).
class row_membership {
public:
    static constexpr int32_t bit_span = 768;

    void assign(const tseqlist& list);
    bool contains(int32_t v) const
    {
        if (uint32_t(v) < uint32_t(bit_span))
            return (bits_[size_t(v) >> 6] >> (uint32_t(v) & 63u)) & 1u;
        return !others_.empty() && contains_other(v);
    }
    bool empty() const { return empty_; }
    // Whether some allowed value lies within lo..hi (none when lo > hi).
    bool any_in(int64_t lo, int64_t hi) const;
    // Bit i: whether from + i is allowed, for 0 <= from <= bit_span - 64.
    uint64_t window(int32_t from) const { return bit_window(bits_.data(), bits_.size(), from); }

private:
    bool contains_other(int32_t v) const;
    std::array<uint64_t, bit_span / 64> bits_{};
    std::vector<int32_t> others_;
    bool empty_ = true;
};

// The checked standard rows of a run with their allowed values and tolerance flags.
class row_checks {
public:
    // A checked list row; a row with an empty list takes no part (it is neither met nor
    // missed). The rows of the seventh number take no part for candidates either.
    void add_list_row(int32_t slot, bool tolerant, const tseqlist& allowed);
    // A checked range row, slot 35 (标准差) or 36 (离散系数), bounds inclusive.
    void add_range_row(int32_t slot, bool tolerant, int32_t lo, int32_t hi);
    void clear();
    bool empty() const { return lists_.empty() && ranges_.empty(); }
    // Whether a list row of this slot is checked.
    bool checks(int32_t slot) const
    {
        return std::any_of(lists_.begin(), lists_.end(), [slot](const list_check& l) { return l.slot == slot; });
    }

    // Tests a candidate (ascending, distinct, within 1..red_max): the range rows first, then
    // 不同间距个数, then the other rows in slot order, each row of a short set valued only when
    // its turn comes (the sums rows share worked out once). False at the first miss that is not tolerated, or as soon as `tolerated` passes
    // `most_tolerated`; each tolerated miss adds one to `tolerated` and leaves its slot in `code`.
    bool test(const row_context& ctx, const six_numbers& candidate, int32_t& tolerated, int32_t& code,
              int32_t most_tolerated = INT32_MAX) const;

private:
    friend class row_pruning;
    struct list_check {
        int32_t slot;
        bool tolerant;
        row_membership allowed;
    };
    struct range_check {
        int32_t slot;
        bool tolerant;
        int32_t lo, hi;
    };
    // Up to this many list rows a candidate is valued row by row, so a miss stops it before the
    // rest are worked out; a longer set reaches most rows anyway and values all of them in the
    // one pass of row_context::values.
    static constexpr size_t one_by_one_limit = 24;
    std::vector<list_check> lists_;
    std::vector<range_check> ranges_;
};
