#pragma once
// The standard rows asked of a part of a combination: whether any combination the enumeration
// can still make from it may meet them.
//
// The enumeration chooses a combination's numbers from its largest down. Once some are chosen,
// many rows are already bounded: a count or a sum of the numbers so far can only grow by what the
// remaining ones add (at least the smallest, at most the largest the pool below still holds),
// the positions lie between the smallest and the largest completion, a pair of neighbours with
// nothing left between them stays neighbours. When a row that tolerates no miss can no longer
// take any of its allowed values, no combination below that part passes the test, and the run
// skips them all: it never tests them, so it gives exactly what testing them would give (a row
// that tolerates no miss stops the test before anything else is evaluated).
//
// Only rows with such bounds take part; every other row, and every row that tolerates a miss,
// is left to the test of the whole combination. Rows that a sample of the enumeration shows to
// reject next to nothing are left out too, as their bounds would cost more than they save.
//
// What a row's bound reads is said by the row table: its kind (prune_kind, cond_rows.h) beside
// the row's rule and fields. A new kind provides here:
//  - in the constructor, what it reads of its row and of the context, from the row's `prune`
//    and fields (the weights of a sum and the sums' tables come with the lane kinds);
//  - may_meet: the range of its value over every completion of a part;
//  - last_allowed: the last numbers it allows with one number to choose, exact where it can
//    be (it clears `exact` where not), below the five known numbers and in general;
//  - whether it reads the positions' ranges or the neighbours that stay neighbours
//    (positions_, certain_).
// That is enough for an exact run: the quick paths of the last number take only the kinds
// read_straight names and leave a set with any other to the general case. A kind whose last
// numbers are read straight from the known numbers (AC, the pairs, a difference from the
// smallest) is also named in read_straight and given in every quick path: with_four, both
// last_numbers, the lowest case of last_numbers_in_general, the fifths one and four at a time,
// and the pairs under three one and four at a time, which combine every row of one kind (a
// set may check a row more than once). The tests run each way on the same parts.
#include "combination/row_context.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

// The n lowest numbers of a mask (bit v: number v), ascending; 0 for those it lacks.
template <size_t n>
std::array<int32_t, n> lowest_numbers(uint64_t m)
{
    std::array<int32_t, n> r{};
    for (size_t i = 0; i < n && m; ++i) {
        r[i] = std::countr_zero(m);
        m &= m - 1;
    }
    return r;
}

// The two rows the last number reads straight from the known numbers, each spelled once for a
// word (bit v: the last number v) and for several words side by side (a vector type whose
// operators act lane by lane), so the wide passes and the plain ones are one algorithm.
//
// The AC row: r[k] holds the last numbers whose difference to the k-th known number is one of
// the known differences, and when[s] all ones where the last number sharing s of its five
// differences with the known ones leaves an allowed AC value. Taken and given by reference, as
// a wide vector passed by value would change the calling convention of the plain build.
template <class V>
[[gnu::always_inline]] inline void ac_by_shared(V& out, const V& r0, const V& r1, const V& r2, const V& r3,
                                                const V& r4, const V (&when)[6])
{
    // How many of the five new differences are known ones, bit-sliced over v (c2 c1 c0), added
    // as a tree: a chain of five would hold every last number up for its whole length.
    const V s01 = r0 ^ r1, k01 = r0 & r1, s23 = r2 ^ r3, k23 = r2 & r3;
    const V s03 = s01 ^ s23, k03 = s01 & s23;  // the ones of the four, and their carry
    const V t1 = k01 ^ k23, t2 = k01 & k23;
    const V c0 = s03 ^ r4, k0 = s03 & r4;
    const V u1 = t1 ^ k03, u2 = t2 | (t1 & k03);
    const V c1 = u1 ^ k0, c2 = u2 | (u1 & k0);
    // The allowed shared counts picked by c0, then c1, then c2: 0 to 5, as the last number has
    // five differences to the known ones.
    const V by0_01 = when[0] ^ ((when[0] ^ when[1]) & c0), by0_23 = when[2] ^ ((when[2] ^ when[3]) & c0),
            by0_45 = when[4] ^ ((when[4] ^ when[5]) & c0);
    const V by1 = by0_01 ^ ((by0_01 ^ by0_23) & c1), by1_45 = by0_45 & ~c1;
    out = by1 ^ ((by1 ^ by1_45) & c2);
}

// The neighbouring pairs: ok[c] all ones where the known numbers' pairs and c more are allowed.
template <class V>
[[gnu::always_inline]] inline void pairs_by_count(V& out, const V& known, const V& ok0, const V& ok1, const V& ok2)
{
    const V above = known >> 1, under = known << 1;  // v + 1 known, v - 1 known
    out = (~(above | under) & ok0) | ((above ^ under) & ok1) | ((above & under) & ok2);
}

// The AC row's last numbers from the known differences and, for each of the five known numbers,
// the last numbers whose difference to it is one of them; takes[d] bit s: whether d known
// differences less s shared are an allowed AC value.
inline uint64_t ac_of_six(const std::array<uint8_t, 16>& takes, uint64_t diffs, uint64_t r0, uint64_t r1,
                          uint64_t r2, uint64_t r3, uint64_t r4)
{
    // AC = known differences + new ones - 5 = |diffs| - shared; five numbers have at most ten.
    const uint32_t t = takes[size_t(bits_set(diffs)) & 15u];
    const uint64_t when[6] = {0 - uint64_t(t & 1u),      0 - uint64_t(t >> 1 & 1u), 0 - uint64_t(t >> 2 & 1u),
                              0 - uint64_t(t >> 3 & 1u), 0 - uint64_t(t >> 4 & 1u), 0 - uint64_t(t >> 5 & 1u)};
    uint64_t m;
    ac_by_shared(m, r0, r1, r2, r3, r4, when);
    return m;
}

// The neighbouring pairs' last numbers for known numbers that hold `pairs` pairs; bit v + 8 of
// `small`: whether v pairs are allowed.
inline uint64_t pairs_taking(uint64_t small, uint64_t known, uint32_t pairs)
{
    // Bits 0..2: whether the known pairs and none, one or two more are allowed; no predictor
    // guesses a branch on them.
    const uint64_t ok = small >> (pairs + 8);
    uint64_t m;
    pairs_by_count(m, known, 0 - (ok & 1), 0 - (ok >> 1 & 1), 0 - (ok >> 2 & 1));
    return m;
}

class row_pruning {
public:
    // For an enumeration that places numbers of `free` (ascending) beside all of `fixed`; the
    // sample holds combinations of that enumeration (ascending numbers).
    row_pruning(const row_context& ctx, const row_checks& checks, const std::vector<uint8_t>& fixed,
                const std::vector<uint8_t>& free, std::span<const six_numbers> sample);

    bool active() const { return !bounds_.empty(); }

    static constexpr size_t most_bounds = 16;
    // A part as the enumeration builds it: its numbers (bit n: number n, the fixed numbers and
    // those chosen so far) and what they add to each bounded row's sum.
    struct state {
        uint64_t known = 0;
        uint64_t mirrored = 0;  // bit 63 - n for each number n
        uint64_t diffs = 0;     // the differences of every two numbers
        uint64_t mirrored_diffs = 0;
        std::array<int32_t, most_bounds> sums{};
    };
    state start(const std::vector<uint8_t>& fixed) const;
    // The part `s` with `number` added.
    state with(const state& s, int number) const
    {
        state r;
        const uint32_t n = uint32_t(number) & 63u;
        r.known = s.known | uint64_t(1) << n;
        r.mirrored = s.mirrored | uint64_t(1) << (63u - n);
        // k - n for the numbers above it, n - k for those below.
        r.diffs = s.diffs | (((s.known >> n) | (s.mirrored >> (63u - n))) & ~uint64_t(1));
        r.mirrored_diffs = s.mirrored_diffs | (((s.mirrored << n) | (s.known << (63u - n))) & ~(uint64_t(1) << 63));
        const auto& w = by_number_[size_t(number) & 63u];
        // Summed in a local first: the compiler cannot rule out that `r`, the caller's return
        // slot, overlaps `s`, and would add one sum at a time instead of four.
        std::array<int32_t, most_bounds> sums;
        for (size_t i = 0; i < most_bounds; ++i)
            sums[i] = s.sums[i] + w[i];
        r.sums = sums;
        return r;
    }

    // Whether `more` numbers of free[0..below-1] added to the part may still make a combination
    // that meets every bounded row. False only when none can.
    bool may_pass(const state& s, int below, int more) const;
    // With one number left to choose: the numbers of free[0..below-1] that may complete the part
    // to a combination meeting every bounded row (a bit per number); 0 when none can. `decided`
    // tells that each of them meets every standard row of the set, which then need not be
    // valued again.
    uint64_t last_numbers(const state& s, int below, bool& decided) const;

    // The enumeration asks last_numbers of many parts that share their four largest numbers and
    // differ in a fifth below them; what the four decide is worked out once for all of them.
    struct four {
        bool quick = false;  // the five known numbers are the part's; else last_numbers on its own
        const state* s = nullptr;
        // Left unset until with_four fills them: the enumeration makes one for every part.
        std::array<int32_t, 4> kn;     // the four, ascending
        uint64_t fixed_mask = 0;       // the last numbers the rows read from the four alone allow
        std::array<const uint64_t*, most_bounds> last;  // each table from the four's sum on
        std::array<uint32_t, most_bounds> left;         // the rest of each table's length
        uint32_t tables = 0;
    };
    four with_four(const state& s) const;
    // last_numbers(with(f's state, number), below, decided), for a number below the four.
    uint64_t last_numbers(const four& f, int number, int below, bool& decided) const;
    // The same for every fifth the enumeration places under the four, at free positions top
    // down to 2: masks[i] and decided[i] for the fifth at position top - i. Worked out for all
    // of them before any is visited, in one pass a bound at a time, as no fifth's mask waits on
    // another's and the visits' branches, which no predictor guesses, then stall none of it.
    // masks and decided hold room for three more entries, which it may overwrite.
    void last_numbers_of_fifths(const four& f, int top, uint64_t* masks, bool* decided) const;
    static constexpr size_t most_free = 80;  // free numbers of an enumeration the bounds take
    static constexpr size_t fifths_room = 84;
    // A four has at most most_free - 1 fifths, whose masks a wide pass writes four at a time
    // (up to three past the last); it reads the tables by free position (free position p at
    // [p + 3]) four at a time too, up to [most_free + 2].
    static_assert(fifths_room >= (most_free - 1) + 3 && fifths_room >= most_free + 3);

    // The same one level up: the last numbers under three chosen ones for every fourth and fifth
    // the enumeration places below them, the fourth at free positions top down to 3 and for each
    // the fifth from its position less one down to 2, pair i the i-th so placed. Only where
    // every bound takes the pairs so; the number of pairs, or -1 when the enumeration is to ask
    // of each four instead. masks and decided hold room for pairs_room(). Four pairs at a time
    // in the wide vector instructions, one at a time without: the two give the same masks.
    int last_numbers_of_pairs(const state& three, int top, uint64_t* masks, bool* decided) const;
    size_t pairs_room() const { return pair_fifth_.size(); }

    // Whether the processor's wide vector instructions are used where they help, when it has
    // them and VAZAZER_NO_WIDE is unset (or 0); the tests turn them off to walk the plain path
    // too.
    static bool& wide();

private:
    using kind = prune_kind;
    struct bound {
        kind k;
        int32_t slot;
        size_t index = 0;  // of its sum in a state
        uint8_t a = 0, b = 0;
        int64_t ref = 0;
        uint64_t members = 0;
        const row_membership* allowed = nullptr;
        std::array<int32_t, 64> weight{};
        // [below][more]: the sum of the `more` smallest (largest) weights of free[0..below-1].
        std::vector<std::array<int32_t, 7>> least, most;
        // A sum's last number, taken a class at a time: the free numbers whose weight is the
        // number itself, and those of each other weight (at most 8 weights, else no classes).
        bool classes = false;
        uint64_t identity = 0;
        std::vector<std::pair<int32_t, uint64_t>> by_weight;
        // Bit y: whether 127 - y is allowed, for a difference taken from a known number.
        std::array<uint64_t, 4> reversed{};
        // Bit v + 8: whether v is allowed, for v of -8..55 (the values of a count).
        uint64_t small = 0;
        // [differences of five known numbers]: bit s whether that count less s, the differences
        // the last number shares with them, is an allowed AC value.
        std::array<uint8_t, 16> ac_takes{};
        // [sum of the known numbers]: the last numbers the row allows, for every sum five known
        // numbers can reach (empty where there are too many).
        std::vector<uint64_t> last_by_sum;
    };
    // What the bounds read of a part: its numbers, the pool left below and the positions' ranges.
    struct part {
        uint64_t known, pool, diffs, mirrored_diffs;
        const int32_t* sums;
        int below, more, kc;
        bool have_positions;
        std::array<int32_t, 6> kn;
        std::array<int32_t, 6> lo, hi;
        std::array<int32_t, 5> certain;
        int cc;
        uint64_t certain_pairs;
    };
    // Bit i of a reversed set from `from` on (0 <= from <= 192).
    static uint64_t reversed_window(const std::array<uint64_t, 4>& bits, int32_t from);
    // last_numbers for the parts its inline case leaves: fewer known numbers or some below the
    // pool, a row of another kind, a sum beyond its table.
    uint64_t last_numbers_in_general(const state& s, int below, bool& decided) const;
    int64_t value_of_sum(const bound& b, int64_t x) const;
    void join_tables(const std::vector<uint8_t>& free);
    void fill_last_by_sum(bound& b, const std::vector<uint8_t>& fixed, const std::vector<uint8_t>& free) const;
    part part_of(const state& s, int below, int more, bool positions) const;
    void find_positions(part& p) const;
    // Whether a bound's value over every completion of the part may be allowed.
    bool may_meet(const bound& b, part& p) const;
    // The same for a plain sum whose known numbers add `sum`.
    bool sum_may_meet(const bound& b, int64_t sum, int below, int more) const;
    // The last numbers of the part a bound allows; `exact` is cleared where they are only those
    // its range allows, some of which may still miss.
    uint64_t last_allowed(const bound& b, part& p, bool lowest, bool& exact) const;
    // The same for an AC row when the last number lies below the five known numbers `kn`
    // (ascending) with the differences `diffs` (and mirrored, bit 63 - d for each d).
    template <size_t n>
    uint64_t last_ac(const bound& b, uint64_t diffs, uint64_t mirrored, const std::array<int32_t, n>& kn) const;
    // The same for the neighbouring pairs, for any known numbers.
    uint64_t last_pairs(const bound& b, uint64_t known) const;
    // Whether a bound's last numbers are read straight from the known numbers above the last
    // one in the quick paths; with `under_three`, also from three known numbers for every fourth
    // and fifth below them.
    static bool read_straight(const bound& b, bool under_three);

    std::vector<bound> bounds_;
    // For the last number: the bounds read from a table, compact, then the others.
    struct by_table {
        const uint64_t* last;
        uint32_t size;
        uint32_t index;
    };
    std::vector<by_table> tables_;
    // The tables of the last number joined for the four and a fifth: rows of small sums (counts)
    // read from one table indexed by their sums in mixed radix, so a fifth costs one read for
    // all of them. Each sum of five known numbers stays below its table's length, so no digit
    // carries into the next.
    struct joined_table {
        std::vector<uint64_t> last;  // bit v of [index]: every member allows v
        struct member {
            uint32_t index;  // of its sum in a state
            uint32_t radix;
            uint32_t below;  // the sums of four that no free number lifts to the table's length
            uint32_t below_two;  // the same for the sums of three and two free numbers
        };
        std::vector<member> members;
        std::array<uint32_t, 64> weight{};  // a number's index step
        // The step of the free number at position p at [p + 3], the first three none: the
        // fifths are read four at a time, from three places under the lowest fifth on.
        std::array<uint32_t, fifths_room> at_position{};
    };
    std::vector<joined_table> joined_;
    // The index into `j` for known numbers whose sums are `sums`; false once a sum reaches its
    // member's `limit`, from which its digit could carry into the next.
    static bool joined_at(const joined_table& j, const int32_t* sums, uint32_t joined_table::member::*limit,
                          uint32_t& at)
    {
        at = 0;
        for (const joined_table::member& e : j.members) {
            const uint32_t sum = uint32_t(sums[e.index]);
            if (sum >= e.*limit)
                return false;
            at += sum * e.radix;
        }
        return true;
    }
    std::vector<uint32_t> others_;  // indexes into bounds_
    // With two numbers left in a set whose fifths are worked out at once, only the plain sums
    // are asked (see may_pass), each from one window of its allowed values: the first value the
    // least two of free[0..below-1] add to the known numbers' sum, and the bits of the values up
    // to the most two add. A sum whose window may not fit one word stays with sum_may_meet.
    struct two_left {
        const row_membership* allowed;
        uint32_t index;
        std::array<int32_t, 82> least;
        std::array<uint64_t, 82> width;
    };
    std::vector<two_left> two_left_;
    std::vector<uint32_t> two_left_wide_;  // indexes into bounds_
    // The pairs under three chosen ones for the largest top, in the order the enumeration places
    // them; those of a smaller top are the last of them, from pair_start_[top] on. Each array
    // runs three past the last pair, as the pairs are read four at a time.
    bool pairs_at_once_ = false;
    std::vector<uint32_t> pair_fifth_, pair_fourth_;
    std::vector<uint64_t> pair_below_;               // the free numbers below the fifth
    std::vector<std::vector<uint32_t>> pair_steps_;  // per joined table: the fourth's step and the fifth's
    std::array<uint32_t, 82> pair_start_{};
    bool covers_all_ = false; // every row of the set is bounded, none tolerates a miss
    bool positions_ = false;  // some bound reads the positions' ranges
    bool certain_ = false;    // some bound reads the neighbours that stay neighbours
    bool quick_ = false;      // every bound not read from a table is of a kind the last number takes straight
    bool fifths_at_once_ = false;  // and no fixed number: the fifths under four chosen ones are worked out at once
    std::array<uint8_t, 81> free_{};               // the free numbers, ascending
    std::array<uint32_t, fifths_room> lane_free_{};  // free_[p] at [p + 3], as at_position
    std::array<uint64_t, 82> prefix_{};            // the numbers free[0..below-1]
    std::array<uint16_t, 82> prefix_tails_{};      // their last digits
    std::array<int32_t, 82> prefix_distance_{};    // their largest distance to the previous draw
    std::array<int32_t, 64> distance_{};
    std::array<uint64_t, 10> by_tail_{};  // the numbers of each last digit
    std::array<std::array<int32_t, most_bounds>, 64> by_number_{};  // a number's weight in each sum
};

inline uint64_t row_pruning::reversed_window(const std::array<uint64_t, 4>& bits, int32_t from)
{
    return bit_window(bits.data(), bits.size(), from);
}

template <size_t n>
inline uint64_t row_pruning::last_ac(const bound& b, uint64_t diffs, uint64_t mirrored,
                                     const std::array<int32_t, n>& kn) const
{
    static_assert(n >= 5);
    // The differences of the last number to the known ones that the known ones have not: v is
    // in reach[i] when r[i + 1] - v is one of the known differences (mirrored: bit 63 - d for
    // each known difference d).
    auto reach = [&](size_t i) { return mirrored >> uint32_t(63 - kn[i]); };
    return ac_of_six(b.ac_takes, diffs, reach(0), reach(1), reach(2), reach(3), reach(4));
}

inline uint64_t row_pruning::last_pairs(const bound& b, uint64_t known) const
{
    return pairs_taking(b.small, known, uint32_t(bits_set(known & (known >> 1))));
}

inline row_pruning::four row_pruning::with_four(const state& s) const
{
    four f;
    f.s = &s;
    if (!quick_ || bits_set(s.known) != 4)
        return f;
    f.kn = lowest_numbers<4>(s.known);
    for (const joined_table& j : joined_) {
        uint32_t at = 0;
        if (!joined_at(j, s.sums.data(), &joined_table::member::below, at))
            return f;
        f.last[f.tables] = j.last.data() + at;
        f.left[f.tables] = uint32_t(j.last.size()) - at;
        ++f.tables;
    }
    f.fixed_mask = ~uint64_t(0);
    for (uint32_t i : others_) {
        const bound& b = bounds_[i];
        // r[a] of a difference to the last number is one of the four from a = 2 on.
        if (b.k == kind::pos_diff && b.a >= 2)
            f.fixed_mask &= reversed_window(b.reversed, 127 - f.kn[size_t(b.a - 2)]);
    }
    f.quick = true;
    return f;
}

[[gnu::always_inline]] inline uint64_t row_pruning::last_numbers(const four& f, int number, int below,
                                                                 bool& decided) const
{
    const uint32_t n = uint32_t(number) & 63u;
    const uint64_t pool = below > 0 ? prefix_[size_t(below)] : 0;
    // The fifth below the four and the pool below the fifth: the quick case of last_numbers.
    if (!f.quick || !pool || int32_t(n) >= f.kn[0] || (pool >> n)) {
        return last_numbers(with(*f.s, number), below, decided);
    }
    const state& s = *f.s;
    uint64_t m = pool & f.fixed_mask;
    bool in_tables = true;
    for (uint32_t t = 0; t < f.tables; ++t) {
        const uint32_t at = joined_[t].weight[n];
        in_tables = in_tables && at < f.left[t];
        m &= in_tables ? f.last[t][at] : 0;
    }
    if (!in_tables)
        return last_numbers(with(*f.s, number), below, decided);
    const uint64_t known = s.known | uint64_t(1) << n;
    std::array<int32_t, 5> kn{int32_t(n), f.kn[0], f.kn[1], f.kn[2], f.kn[3]};
    for (uint32_t i : others_) {
        const bound& b = bounds_[i];
        if (b.k == kind::ac) {
            const uint64_t diffs = s.diffs | (((s.known >> n) | (s.mirrored >> (63u - n))) & ~uint64_t(1));
            const uint64_t mirrored =
                s.mirrored_diffs | (((s.mirrored << n) | (s.known << (63u - n))) & ~(uint64_t(1) << 63));
            m &= last_ac(b, diffs, mirrored, kn);
        } else if (b.k == kind::pos_diff) {
            if (b.a == 1)
                m &= reversed_window(b.reversed, 127 - int32_t(n));
        } else {
            // The pairs: quick_ holds only the kinds read_straight names.
            m &= last_pairs(b, known);
        }
    }
    decided = covers_all_;
    return m;
}

// Inline, as the enumeration asks it once for every part of five numbers.
[[gnu::always_inline]] inline uint64_t row_pruning::last_numbers(const state& s, int below, bool& decided) const
{
    decided = false;

    if (quick_ && below > 0) {
        // Five known numbers above the whole pool, as an enumeration without fixed numbers has
        // them at its last number every time: the rows of a short set read straight from them,
        // and none of the general case's part is needed.
        const uint64_t pool = prefix_[size_t(below)];
        std::array<int32_t, 5> kn{};
        uint64_t k = s.known;
        bool five = true;
        for (size_t i = 0; i < 5; ++i) {
            five = five && k;
            kn[i] = std::countr_zero(k);
            k &= k - 1;
        }
        if (five && !k && kn[0] > 63 - std::countl_zero(pool)) {
            uint64_t m = pool;
            bool in_tables = true;
            for (const by_table& t : tables_) {
                const uint32_t sum = uint32_t(s.sums[t.index]);
                in_tables = in_tables && sum < t.size;
                m &= in_tables ? t.last[sum] : 0;
            }
            if (in_tables) {
                for (uint32_t i : others_) {
                    const bound& b = bounds_[i];
                    if (b.k == kind::ac)
                        m &= last_ac(b, s.diffs, s.mirrored_diffs, kn);
                    else if (b.k == kind::pos_diff)
                        m &= reversed_window(b.reversed, 127 - kn[size_t(b.a - 1)]);
                    else  // the pairs: quick_ holds only the kinds read_straight names
                        m &= last_pairs(b, s.known);
                }
                decided = covers_all_;
                return m;
            }
        }
    }
    return last_numbers_in_general(s, below, decided);
}
