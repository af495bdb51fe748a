/*
 * Works out numbered features (slots) of a six-number candidate against the draw history and tests
 * them against allowed values. The row_context constructor scans the history and condenses it into
 * tables indexed by number or feature value. After that computed() answers one slot and values()
 * fills them all, without going back to the history. row_checks keeps the conditions, with allowed
 * values held as row_membership sets; its test() runs the range rows first, then the list rows
 * through one of those two paths. Candidates must be ascending, since gaps and spans are taken by
 * position.
 */
#include "combination/row_context.h"

#include "core/shared_state.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {

// The mask keeps the shift defined, but 64 would land on bit 0, so stored numbers go through
// in_mask_range first.
inline uint64_t bit(int32_t v) { return uint64_t(1) << (uint32_t(v) & 63u); }
inline bool in_mask_range(int32_t v) { return v >= 0 && v < 64; }

// The distance the features take between two numbers, kept from overflowing on odd stored data.
inline int64_t distance(int32_t a, int32_t b) { return std::llabs(int64_t(a) - int64_t(b)); }

} // namespace

// A null `only` prepares all omission bases. Otherwise bases that `only` does not check are left
// out of the scan and read as never seen, so a context built for one set of checks must not serve
// a set that reads other omission rows.
row_context::row_context(t_s_dm& h, const row_checks* only)
{
    // Taken before the setrecno calls below move the cursor; the last step of the constructor
    // restores it.
    const cursor_snapshot saved(h);
    n_ = h.recordcount();
    has_prev_ = n_ >= 1;

    // k runs from 0 at red1, so the six red fields must follow each other in the record.
    auto number = [&h](int32_t rec, int k) { return h.record(rec)[tdrawrec::red1 + k]; };

    // The previous draw: its numbers, and per number the distance to its nearest one.
    uint64_t prev_mask = 0, neighbours = 0;
    if (has_prev_) {
        for (int k = 0; k < 6; ++k) {
            const int32_t p = number(n_, k);
            prev_numbers_[size_t(k)] = p;
            if (in_mask_range(p))
                prev_mask |= bit(p);
        }
        // After a draw 03 08 15 22 27 31, number 10 gets distance 2 (from 08), and 07 and 09
        // become neighbours. A drawn number can be a neighbour as well, when the number beside it
        // was drawn too.
        for (int32_t v = 0; v < 64; ++v) {
            int64_t nearest = INT64_MAX;
            for (int32_t p : prev_numbers_) {
                nearest = std::min(nearest, distance(v, p));
                if (distance(v, p) == 1)
                    neighbours |= bit(v);
            }
            prev_distance_[size_t(v)] = int32_t(std::min<int64_t>(nearest, INT32_MAX));
        }
        // The three totals are worked out at the cursor, so it has to stand on the newest draw
        // first.
        h.setrecno(n_);
        prev_hz_ = zb_z_hz(h);
        prev_wh_ = zb_z_wh(h);
        prev_ylhz_ = zb_z_ylhz(h);
    }

    // Cold, warm and hot over the red_qs newest draws of the history, each draw counted once
    // per number; numbers outside the pool belong to no class.
    const int32_t top = std::min(red_max, 63);
    std::array<int32_t, 64> hits{};
    // Walks back from the newest draw and stops after red_qs draws, or at record 1 when the
    // history is shorter.
    for (int32_t rec = n_, taken = 0; rec >= 1 && taken < red_qs; --rec, ++taken) {
        uint64_t drawn = 0;
        for (int k = 0; k < 6; ++k) {
            const int32_t v = number(rec, k);
            if (v >= 1 && v <= top)
                drawn |= bit(v);
        }
        for (int32_t v = 1; v <= top; ++v)
            hits[size_t(v)] += int32_t((drawn >> v) & 1);
    }

    // The latest draw holding each number (in any position) and, per omission base, the latest
    // draw with each value. A value never seen keeps 0, so its omission is the whole history.
    std::array<int32_t, 64> last_any{};
    // The extra entry at value_span is not written by the scan, so it stays 0 like a value never
    // seen.
    std::array<std::array<int32_t, value_span + 1>, base_count> last{};
    static constexpr feature_fn base_fn[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             zb_z_pd, zb_z_sd, zb_z_aver, zb_z_hz, zb_z_hw, zb_z_wh};
    // The omission row of each base.
    static constexpr int32_t base_slot[] = {109, 110, 111, 112, 113, 114, 116, 117, 118, 119, 120, 121};
    // This checks the lengths only. The order of both tables must also match the b_ constants used
    // by the omission lookups; a null function means that base b is the number at position b.
    static_assert(std::size(base_fn) == base_count && std::size(base_slot) == base_count);
    std::array<bool, base_count> wanted{};
    for (int b = 0; b < base_count; ++b)
        wanted[size_t(b)] = !only || only->checks(base_slot[b]);
    // Runs from oldest to newest so that later draws overwrite earlier ones. With 100 draws, a
    // value last seen in record 97 gets omission 3, and one in the newest draw gets 0.
    for (int32_t rec = 1; rec <= n_; ++rec) {
        h.setrecno(rec);
        for (int k = 0; k < 6; ++k) {
            const int32_t v = number(rec, k);
            if (in_mask_range(v))
                last_any[size_t(v)] = rec;
        }
        for (int b = 0; b < base_count; ++b) {
            if (!wanted[size_t(b)])
                continue;
            // For the first six bases the value is the number at that position, so the same number
            // has a separate omission in each position.
            const int32_t v = base_fn[b] ? base_fn[b](h) : number(rec, b);
            if (v >= 0 && v < value_span)
                last[size_t(b)][size_t(v)] = rec;
        }
    }
    // The slot past the span answers for values no candidate of a pool up to 40 can reach.
    for (int b = 0; b < base_count; ++b)
        for (int32_t v = 0; v <= value_span; ++v)
            omission_[size_t(b)][size_t(v)] = n_ - last[size_t(b)][size_t(v)];

    // With a pool of 1..33 half is 16, so 17 and above count as big.
    const int32_t half = (red_max - red_min + 1) / 2;
    // All 64 entries are filled, also those outside the pool, so that a number masked to 0..63 can
    // index the tables without a check.
    for (int32_t v = 0; v < 64; ++v) {
        const int32_t tail = v % 10, m3 = v % 3, m4 = v % 4, m5 = v % 5;
        const bool odd = v % 2 != 0, prime = is_prime(v), pooled = v >= 1 && v <= top;
        odd_[size_t(v)] = odd;
        prime_[size_t(v)] = prime;
        // A lane holds what one number adds to a feature, so a feature is the sum of six entries.
        // Flags add up to counts and values to sums: 03 08 15 22 27 31 gives l_odd = 4 and
        // l_odd_sum = 3 + 15 + 27 + 31 = 76.
        lanes& l = lanes_[size_t(v)];
        l[l_value] = v;
        l[l_tail] = tail;
        l[l_high_tail_sum] = tail >= 5 ? tail : 0;
        l[l_odd_sum] = odd ? v : 0;
        l[l_prime_sum] = prime ? v : 0;
        l[l_dxq_big_sum] = v > zones2[1] ? v : 0;
        l[l_dzxq_big_sum] = v > zones3[2] ? v : 0;
        l[l_dzxq_mid_sum] = v > zones3[1] && v <= zones3[2] ? v : 0;
        l[l_dzxq_small_sum] = v <= zones3[1] ? v : 0;
        l[l_mod3_sum] = m3;
        l[l_mod4_sum] = m4;
        l[l_mod5_sum] = m5;
        l[l_route0_sum] = m3 == 0 ? v : 0;
        l[l_route1_sum] = m3 == 1 ? v : 0;
        l[l_route2_sum] = m3 == 2 ? v : 0;
        l[l_big] = v > half;
        l[l_odd] = odd;
        l[l_prime] = prime;
        l[l_zone1] = v <= zones3[1];
        l[l_zone2] = v > zones3[1] && v <= zones3[2];
        l[l_zone3] = v > zones3[2] && v <= zones3[3];
        // One lane in each remainder group is set, and the others must already be zero. For 17
        // these are remainder 2 of 3, 1 of 4 and 2 of 5.
        l[size_t(l_mod3_0 + m3)] = 1;
        l[size_t(l_mod4_0 + m4)] = 1;
        l[size_t(l_mod5_0 + m5)] = 1;
        l[l_high_tail] = tail >= 5;
        const int32_t c = hits[size_t(v)];
        // With red_coldcs 2 and red_hotcs 5, up to 2 hits are cold, 3 and 4 warm, 5 and more hot.
        // The classes exclude each other only while red_coldcs is below red_hotcs.
        l[l_cold] = pooled && c <= red_coldcs;
        l[l_warm] = pooled && c > red_coldcs && c < red_hotcs;
        l[l_hot] = pooled && c >= red_hotcs;
        l[l_repeat] = int32_t((prev_mask >> v) & 1);
        l[l_neighbour] = int32_t((neighbours >> v) & 1);
        // Unlike the omissions by position above, this one counts a number wherever it stood in
        // the draw.
        l[l_omission] = n_ - last_any[size_t(v)];
    }

    saved.restore(h);
}

namespace {

// Neighbouring positions both set, for six positions.
constexpr std::array<uint8_t, 64> pairs_table = [] {
    // For positions 011011 the AND with the shifted bits leaves 001001, so 2 pairs; three set in a
    // row also give 2.
    std::array<uint8_t, 64> t{};
    for (uint32_t p = 0; p < 64; ++p)
        t[p] = uint8_t(bits_set(p & (p >> 1)));
    return t;
}();

} // namespace

namespace {

// The pairs of positions (higher, lower) of the rows 差值 and 和值 at gaps of two to four, in slot
// order: 53..61 and 67..75.
constexpr std::array<std::array<uint8_t, 2>, 9> spaced_pairs{{
    {2, 0}, {3, 1}, {4, 2}, {5, 3}, {3, 0}, {4, 1}, {5, 2}, {4, 0}, {5, 1},
}};

// The five gaps between neighbouring numbers.
inline std::array<int32_t, 5> gaps_of(const std::array<int32_t, 6>& r)
{
    // 03 08 15 22 27 31 gives 5 7 7 5 4. Ascending, distinct numbers keep each gap at 1 or more,
    // which the bit sets and minimums built on the gaps rely on.
    return {r[1] - r[0], r[2] - r[1], r[3] - r[2], r[4] - r[3], r[5] - r[4]};
}

} // namespace

// Inlined into the set's test, where the value of a row is a few instructions.
[[gnu::always_inline]] inline int32_t row_context::computed(int32_t slot, const prepared& c, shared& s) const
{
    // Computes one slot from the prepared tables. Lane sums and the two distances are kept in s,
    // with a bit of `have` for each one already written, so s may be reused across slots but not
    // across candidates.
    const std::array<int32_t, 6>& r = c.r;
    // Forced inline: a call per row value would cost as much as the value.
    auto sum = [&](int l) __attribute__((always_inline)) {
        const size_t i = size_t(l);
        // The lane number is also its bit in `have`, so have_pd and have_sd must not coincide with
        // a lane that is summed.
        const uint64_t b = uint64_t(1) << uint32_t(l);
        if (!(s.have & b)) {
            s.sums[i] = lanes_[size_t(r[0])][i] + lanes_[size_t(r[1])][i] + lanes_[size_t(r[2])][i] +
                        lanes_[size_t(r[3])][i] + lanes_[size_t(r[4])][i] + lanes_[size_t(r[5])][i];
            s.have |= b;
        }
        return s.sums[i];
    };
    // Bit k stands for position k, not for a number. With the odd flags, 03 08 15 22 27 31 sets
    // positions 0, 2, 4 and 5, and the pairs table then finds one pair, 27 and 31.
    auto position_bits = [&](const std::array<uint8_t, 64>& of) {
        uint32_t p = 0;
        for (int k = 0; k < 6; ++k)
            p |= uint32_t(of[size_t(r[size_t(k)])]) << k;
        return p;
    };
    // Takes the distance of each number to its nearest number in the previous draw and keeps the
    // largest.
    auto pd = [&] {
        if (!(s.have >> have_pd & 1)) {
            int32_t d = 0;
            for (int32_t v : r)
                d = std::max(d, prev_distance_[size_t(v)]);
            s.pd = d;
            s.have |= uint64_t(1) << have_pd;
        }
        return s.pd;
    };
    // Finds the number that lies farthest from its nearest neighbour within the candidate. The two
    // end numbers have one gap each, the inner ones take the smaller of two. Gaps 5 7 7 5 4 give
    // 7, from the number 15.
    auto sd = [&] {
        if (!(s.have >> have_sd & 1)) {
            const std::array<int32_t, 5> g = gaps_of(r);
            int32_t d = std::max(g[0], g[4]);
            for (int k = 1; k < 5; ++k)
                d = std::max(d, std::min(g[size_t(k - 1)], g[size_t(k)]));
            s.sd = d;
            s.have |= uint64_t(1) << have_sd;
        }
        return s.sd;
    };
    // The unsigned comparison sends negative values as well as large ones to the extra entry,
    // which answers with the whole history length.
    auto omission = [this](int b, int32_t v) {
        return omission_[size_t(b)][size_t(uint32_t(v) < uint32_t(value_span) ? v : value_span)];
    };

    switch (slot) {
    case 1: return sum(l_big);
    case 2: return sum(l_odd);
    case 3: return sum(l_prime);
    // Each last digit sets one bit, so 02 and 12 count once.
    case 4: {
        uint32_t tails = 0;
        for (int32_t v : r)
            tails |= 1u << (v % 10);
        return bits_set(tails);
    }
    case 5: {
        int32_t ones = 0;
        for (int32_t g : gaps_of(r))
            ones += g == 1;
        return ones;
    }
    case 6: return sum(l_repeat);
    // At the first draw the candidate is its own previous draw.
    case 7: return has_prev_ ? sum(l_neighbour) : bits_set(c.mask & ((c.mask << 1) | (c.mask >> 1)));
    case 8: return sum(l_zone1);
    case 9: return sum(l_zone2);
    case 10: return sum(l_zone3);
    // The slot offset picks the remainder, which needs the lanes of a group to be consecutive and
    // in remainder order; slots 100 to 108 rely on the same.
    case 11: case 12: case 13: return sum(l_mod3_0 + (slot - 11));
    // Counts the different gap sizes: 5 7 7 5 4 gives 3.
    case 14: {
        uint64_t gap_set = 0;
        for (int32_t g : gaps_of(r))
            gap_set |= bit(g);
        return bits_set(gap_set);
    }
    case 15: {
        // Differences of all pairs: the number set shifted down by each of its numbers.
        uint64_t diffs = 0;
        for (int k = 0; k < 5; ++k)
            diffs |= c.mask >> r[size_t(k)];
        // Bit 0 is the difference of a number with itself and is dropped. Six distinct numbers
        // have at least 5 different differences, so the result starts at 0: 01 to 06 gives 0, and
        // 15 different differences give 10.
        return bits_set(diffs & ~uint64_t(1)) - 5;
    }
    case 16: {
        int32_t widest = 1;
        for (int32_t g : gaps_of(r))
            widest = std::max(widest, g);
        return widest;
    }
    case 17: {
        int32_t narrowest = INT32_MAX;
        for (int32_t g : gaps_of(r))
            narrowest = std::min(narrowest, g);
        return narrowest;
    }
    case 18: return sum(l_high_tail);
    case 19: return pairs_table[position_bits(odd_)];
    // The complement turns odd positions into even ones; the mask keeps the index inside the 64
    // entries.
    case 20: return pairs_table[~position_bits(odd_) & 63u];
    case 21: return pairs_table[position_bits(prime_)];
    case 22: return pairs_table[~position_bits(prime_) & 63u];
    // run counts gaps of 1 in a row, and a run of gaps spans one number more. 04 05 06 has two
    // such gaps and gives 3; without any the result is 1.
    case 23: {
        int32_t run = 0, longest = 0;
        for (int32_t g : gaps_of(r)) {
            run = g == 1 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest + 1;
    }
    case 24: return sum(l_high_tail_sum);
    case 25: return sum(l_value);
    case 26: return sum(l_tail);
    case 27: return sum(l_omission);
    case 28: return r[5] + r[0];
    case 29: return r[5] - r[0];
    // Slot 30 is the second number minus the first, slot 34 the sixth minus the fifth.
    case 30: case 31: case 32: case 33: case 34: return r[size_t(slot - 29)] - r[size_t(slot - 30)];
    case 38: return pd();
    case 39: return sd();
    case 40: return sum(l_cold);
    case 41: return sum(l_warm);
    case 42: return sum(l_hot);
    // Compares position by position with the previous draw: slot 43 the lowest numbers, slot 48
    // the highest.
    case 43: case 44: case 45: case 46: case 47: case 48:
        return wrap_abs_diff(r[size_t(slot - 43)], prev_numbers_[size_t(slot - 43)]);
    case 50: return wrap_abs_diff(sum(l_value), prev_hz_);
    case 51: return wrap_abs_diff(sum(l_tail), prev_wh_);
    case 52: return wrap_abs_diff(sum(l_omission), prev_ylhz_);
    case 53: case 54: case 55: case 56: case 57: case 58: case 59: case 60: case 61: {
        const auto& p = spaced_pairs[size_t(slot - 53)];
        return r[p[0]] - r[p[1]];
    }
    case 62: case 63: case 64: case 65: case 66: return r[size_t(slot - 61)] + r[size_t(slot - 62)];
    case 67: case 68: case 69: case 70: case 71: case 72: case 73: case 74: case 75: {
        const auto& p = spaced_pairs[size_t(slot - 67)];
        return r[p[0]] + r[p[1]];
    }
    case 76: case 77: case 78: case 79: case 80: case 81: return r[size_t(slot - 76)];
    case 83: return sum(l_value) % 10;
    case 84: return sum(l_odd_sum);
    case 85: return sum(l_value) - sum(l_odd_sum);
    // The even sum is the total less the odd sum and needs no lane of its own; slots 87 and 89 use
    // the same step for non-primes and the small half.
    case 86: return sum(l_prime_sum);
    case 87: return sum(l_value) - sum(l_prime_sum);
    case 88: return sum(l_dxq_big_sum);
    case 89: return sum(l_value) - sum(l_dxq_big_sum);
    case 90: return sum(l_dzxq_big_sum);
    case 91: return sum(l_dzxq_mid_sum);
    case 92: return sum(l_dzxq_small_sum);
    case 93: return sum(l_mod3_sum);
    case 94: return sum(l_mod4_sum);
    case 95: return sum(l_mod5_sum);
    case 96: return sum(l_route0_sum);
    case 97: return sum(l_route1_sum);
    case 98: return sum(l_route2_sum);
    // Adding 3 rounds the mean to the nearest whole number, halves upward: a sum of 106 gives 109
    // / 6 = 18, and 105 (17.5) also gives 18.
    case 99: return (sum(l_value) + 3) / 6;
    case 100: case 101: case 102: case 103: return sum(l_mod4_0 + (slot - 100));
    case 104: case 105: case 106: case 107: case 108: return sum(l_mod5_0 + (slot - 104));
    case 109: case 110: case 111: case 112: case 113: case 114:
        return omission(b_num1 + (slot - 109), r[size_t(slot - 109)]);
    case 116: return omission(b_pd, pd());
    case 117: return omission(b_sd, sd());
    // The value used as index here and in the next rows must be formed as the matching base_fn
    // forms it for a draw, otherwise the lookup reads the omission of a different value.
    case 118: return omission(b_aver, (sum(l_value) + 3) / 6);
    case 119: return omission(b_hz, sum(l_value));
    case 120: return omission(b_hw, sum(l_value) % 10);
    case 121: return omission(b_wh, sum(l_tail));
    default: return no_row_value;  // 0, the range rows 35 and 36, 37, the seventh number's 49, 82, 115
    }
}

// Starts with an empty cache, so repeated calls for one candidate share no sums.
int32_t row_context::value(int32_t slot, const prepared& c) const
{
    shared s;
    return computed(slot, c, s);
}

// Every row at once, for a set that reads most of them: one pass adds up all lanes (in vectors)
// and works out the gaps and differences a dozen rows share. The values are those of
// computed(), which the tests check slot by slot.
void row_context::values(const six_numbers& c, row_values& out) const
{
    std::array<int32_t, 6> r;
    uint64_t m = 0;
    uint32_t tails = 0, odd_pos = 0, prime_pos = 0;
    int32_t pd = 0;
    for (int k = 0; k < 6; ++k) {
        // Masking keeps the table lookups in bounds; a number outside 0..63 would be read as a
        // different number.
        const int32_t v = c[size_t(k)] & 63;
        r[size_t(k)] = v;
        m |= bit(v);
        tails |= 1u << (v % 10);
        odd_pos |= uint32_t(odd_[size_t(v)]) << k;
        prime_pos |= uint32_t(prime_[size_t(v)]) << k;
        pd = std::max(pd, prev_distance_[size_t(v)]);
    }
    // Adds all lanes up front, so the slots below only pick entries from t or combine them.
    lanes t;
    for (int i = 0; i < lane_width; ++i)
        t[size_t(i)] = lanes_[size_t(r[0])][size_t(i)] + lanes_[size_t(r[1])][size_t(i)] + lanes_[size_t(r[2])][size_t(i)] +
                       lanes_[size_t(r[3])][size_t(i)] + lanes_[size_t(r[4])][size_t(i)] + lanes_[size_t(r[5])][size_t(i)];

    std::array<int32_t, 5> g;
    uint64_t gap_set = 0;
    int32_t ones = 0, widest = 1, narrowest = INT32_MAX, run = 0, longest = 0;
    for (int k = 0; k < 5; ++k) {
        g[size_t(k)] = r[size_t(k + 1)] - r[size_t(k)];
        gap_set |= bit(g[size_t(k)]);
        ones += g[size_t(k)] == 1;
        widest = std::max(widest, g[size_t(k)]);
        narrowest = std::min(narrowest, g[size_t(k)]);
        run = g[size_t(k)] == 1 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    // Differences of all pairs: the number set shifted down by each of its numbers.
    uint64_t diffs = 0;
    for (int k = 0; k < 5; ++k)
        diffs |= m >> r[size_t(k)];
    // Removes the zero difference, which each shift puts on bit 0.
    diffs &= ~uint64_t(1);
    int32_t sd = std::max(g[0], g[4]);
    for (int k = 1; k < 5; ++k)
        sd = std::max(sd, std::min(g[size_t(k - 1)], g[size_t(k)]));

    const int32_t hz = t[l_value], wh = t[l_tail], ylhz = t[l_omission];
    const int32_t aver = (hz + 3) / 6, hw = hz % 10;
    const int32_t jshe = t[l_odd_sum], zshe = t[l_prime_sum], dxqd = t[l_dxq_big_sum];

    // These slots have no single value. They are set all the same because test() passes in an
    // unfilled array, and each slot up to 121 has to be written here.
    out[0] = out[35] = out[36] = out[37] = out[49] = out[82] = out[115] = no_row_value;
    out[1] = t[l_big];
    out[2] = t[l_odd];
    out[3] = t[l_prime];
    out[4] = bits_set(tails);
    out[5] = ones;
    out[6] = t[l_repeat];
    // At the first draw the candidate is its own previous draw.
    out[7] = has_prev_ ? t[l_neighbour] : bits_set(m & ((m << 1) | (m >> 1)));
    out[8] = t[l_zone1];
    out[9] = t[l_zone2];
    out[10] = t[l_zone3];
    for (int k = 0; k < 3; ++k)
        out[size_t(11 + k)] = t[size_t(l_mod3_0 + k)];
    out[14] = bits_set(gap_set);
    out[15] = bits_set(diffs) - 5;
    out[16] = widest;
    out[17] = narrowest;
    out[18] = t[l_high_tail];
    out[19] = pairs_table[odd_pos];
    out[20] = pairs_table[~odd_pos & 63u];
    out[21] = pairs_table[prime_pos];
    out[22] = pairs_table[~prime_pos & 63u];
    out[23] = longest + 1;
    out[24] = t[l_high_tail_sum];
    out[25] = hz;
    out[26] = wh;
    out[27] = ylhz;
    out[28] = r[5] + r[0];
    out[29] = r[5] - r[0];
    for (int k = 0; k < 5; ++k)
        out[size_t(30 + k)] = g[size_t(k)];
    out[38] = pd;
    out[39] = sd;
    out[40] = t[l_cold];
    out[41] = t[l_warm];
    out[42] = t[l_hot];
    for (int k = 0; k < 6; ++k)
        out[size_t(43 + k)] = wrap_abs_diff(r[size_t(k)], prev_numbers_[size_t(k)]);
    out[50] = wrap_abs_diff(hz, prev_hz_);
    out[51] = wrap_abs_diff(wh, prev_wh_);
    out[52] = wrap_abs_diff(ylhz, prev_ylhz_);
    // Slots 53 to 61 and 67 to 75 spell out the position pairs of spaced_pairs, so a change to
    // that table must be repeated here.
    out[53] = r[2] - r[0];
    out[54] = r[3] - r[1];
    out[55] = r[4] - r[2];
    out[56] = r[5] - r[3];
    out[57] = r[3] - r[0];
    out[58] = r[4] - r[1];
    out[59] = r[5] - r[2];
    out[60] = r[4] - r[0];
    out[61] = r[5] - r[1];
    for (int k = 0; k < 5; ++k)
        out[size_t(62 + k)] = r[size_t(k + 1)] + r[size_t(k)];
    out[67] = r[2] + r[0];
    out[68] = r[3] + r[1];
    out[69] = r[4] + r[2];
    out[70] = r[5] + r[3];
    out[71] = r[3] + r[0];
    out[72] = r[4] + r[1];
    out[73] = r[5] + r[2];
    out[74] = r[4] + r[0];
    out[75] = r[5] + r[1];
    for (int k = 0; k < 6; ++k)
        out[size_t(76 + k)] = r[size_t(k)];
    out[83] = hw;
    out[84] = jshe;
    out[85] = hz - jshe;
    out[86] = zshe;
    out[87] = hz - zshe;
    out[88] = dxqd;
    out[89] = hz - dxqd;
    out[90] = t[l_dzxq_big_sum];
    out[91] = t[l_dzxq_mid_sum];
    out[92] = t[l_dzxq_small_sum];
    out[93] = t[l_mod3_sum];
    out[94] = t[l_mod4_sum];
    out[95] = t[l_mod5_sum];
    out[96] = t[l_route0_sum];
    out[97] = t[l_route1_sum];
    out[98] = t[l_route2_sum];
    out[99] = aver;
    for (int k = 0; k < 4; ++k)
        out[size_t(100 + k)] = t[size_t(l_mod4_0 + k)];
    for (int k = 0; k < 5; ++k)
        out[size_t(104 + k)] = t[size_t(l_mod5_0 + k)];

    // Has to clamp as the lookup in computed() does, or the two paths would disagree on values
    // past the span.
    auto omission = [this](int b, int32_t v) {
        return omission_[size_t(b)][size_t(uint32_t(v) < uint32_t(value_span) ? v : value_span)];
    };
    for (int k = 0; k < 6; ++k)
        out[size_t(109 + k)] = omission(b_num1 + k, r[size_t(k)]);
    out[116] = omission(b_pd, pd);
    out[117] = omission(b_sd, sd);
    out[118] = omission(b_aver, aver);
    out[119] = omission(b_hz, hz);
    out[120] = omission(b_hw, hw);
    out[121] = omission(b_wh, wh);
}

// Replaces the earlier content. Values in 0..bit_span-1 become bits, where duplicates merge; the
// rest, negatives included, go to others_.
void row_membership::assign(const tseqlist& list)
{
    bits_.fill(0);
    others_.clear();
    empty_ = list.count() == 0;
    // The list counts its items from 1.
    for (int32_t i = 1; i <= list.count(); ++i) {
        const int32_t v = list.get(i);
        if (uint32_t(v) < uint32_t(bit_span))
            bits_[size_t(v) >> 6] |= uint64_t(1) << (uint32_t(v) & 63u);
        else
            others_.push_back(v);
    }
    // any_in and contains_other search others_ by halving and depend on this order.
    std::sort(others_.begin(), others_.end());
}

// Tells whether the set holds a value in lo..hi, both ends included; an empty range holds none.
bool row_membership::any_in(int64_t lo, int64_t hi) const
{
    if (lo > hi)
        return false;
    // Clips the range to the part held as bits. When nothing is left, from is above to, the loop
    // does not run and others_ decides.
    const int64_t from = std::max<int64_t>(lo, 0), to = std::min<int64_t>(hi, bit_span - 1);
    for (int64_t w = from >> 6; w <= (to >> 6) && from <= to; ++w) {
        uint64_t word = bits_[size_t(w)];
        // The first and last words are trimmed to the range. For 3..10 both trims hit word 0: the
        // first drops bits 0 to 2, the second keeps bits 0 to 10.
        if (w == from >> 6)
            word &= ~uint64_t(0) << (from & 63);
        if (w == to >> 6)
            word &= ~uint64_t(0) >> (63 - (to & 63));
        if (word)
            return true;
    }
    // Finds the first stored value not below lo; the range holds one exactly when that value is
    // also at most hi.
    const auto it = std::lower_bound(others_.begin(), others_.end(), lo);
    return it != others_.end() && *it <= hi;
}

bool row_membership::contains_other(int32_t v) const
{
    return std::binary_search(others_.begin(), others_.end(), v);
}

void row_checks::add_list_row(int32_t slot, bool tolerant, const tseqlist& allowed)
{
    // Unknown slots, range rows, rows of the seventh number and empty lists are dropped silently,
    // so an empty list restricts nothing.
    const cond_row* row = cond_row_by_slot(slot);
    if (!row || row->is_range() || row->seventh || allowed.count() == 0)
        return;
    list_check c{slot, tolerant, {}};
    c.allowed.assign(allowed);
    lists_.push_back(std::move(c));
    // 不同间距个数 first, the rest by slot: the order only decides which tolerated slot is left
    // in the code, and this is the order the test has always used.
    std::stable_sort(lists_.begin(), lists_.end(), [](const list_check& a, const list_check& b) {
        auto key = [](int32_t s) { return s == 14 ? 0 : s; };
        return key(a.slot) < key(b.slot);
    });
}

void row_checks::add_range_row(int32_t slot, bool tolerant, int32_t lo, int32_t hi)
{
    // Only slots 35 and 36 are range rows; other slots are ignored. The sort below puts 35 before
    // 36, whatever the order of the calls.
    if (slot != 35 && slot != 36)
        return;
    ranges_.push_back({slot, tolerant, lo, hi});
    std::stable_sort(ranges_.begin(), ranges_.end(), [](const range_check& a, const range_check& b) { return a.slot < b.slot; });
}

void row_checks::clear()
{
    lists_.clear();
    ranges_.clear();
}

// Returns false at the first miss that cannot be tolerated. tolerated is counted on from the value
// the caller passes in, and code ends as the slot of the last tolerated miss. Both may already
// have changed when the result is false.
bool row_checks::test(const row_context& ctx, const six_numbers& candidate, int32_t& tolerated, int32_t& code,
                      int32_t most_tolerated) const
{
    // A miss past the tolerated count decides the candidate like one that is not tolerated.
    auto miss = [&](int32_t slot, bool tolerant) {
        if (!tolerant)
            return false;
        // The count goes up before the comparison: starting from 0 with most_tolerated 1, the
        // first tolerated miss passes and the second rejects the candidate.
        ++tolerated;
        code = slot;
        return tolerated <= most_tolerated;
    };
    if (!ranges_.empty()) {
        float mean = 0.0f, sd = 0.0f;
        // Both range rows use the same mean and deviation, so these are computed once, and not at
        // all without range rows.
        mean_sd(mean, sd, candidate);
        for (const range_check& r : ranges_)
            if (!range_row_met(r.slot, mean, sd, r.lo, r.hi) && !miss(r.slot, r.tolerant))
                return false;
    }
    if (lists_.empty())
        return true;
    // With many rows one full pass costs less than separate lookups. Both branches walk lists_ in
    // the same order, so the reported code does not depend on which one runs.
    if (lists_.size() > one_by_one_limit) {
        row_values v;
        ctx.values(candidate, v);
        for (const list_check& l : lists_)
            if (!l.allowed.contains(v[size_t(l.slot)]) && !miss(l.slot, l.tolerant))
                return false;
        return true;
    }
    const row_context::prepared c = row_context::prepare(candidate);
    // A shared sum is only read after the row that first needs it has written it, which the
    // compiler cannot follow through the bits of `have`.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    row_context::shared s;
    // s lives for this one candidate and carries sums from row to row, so rows built on the same
    // lane add it up once.
    for (const list_check& l : lists_)
        if (!l.allowed.contains(ctx.computed(l.slot, c, s)) && !miss(l.slot, l.tolerant))
            return false;
#pragma GCC diagnostic pop
    return true;
}
