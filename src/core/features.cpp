/*
 * Derives numbers and short texts from the six main numbers of the draw under the store's cursor,
 * and maps indicator codes to the routines that compute them. Most routines copy the six numbers
 * out through `reds` and fold them with a small helper. Those that compare with the previous draw
 * step the cursor back and forward again, while the longer walks read records by number and finish
 * through `leave_by_key`. Pool limits, zone bounds and the cold/hot settings are shared state
 * rather than arguments, so the same draw can give other values once they change. Evaluation
 * reaches the routines through `feature_table` or `find_feature`.
 */
#include "core/features.h"

#include "core/formatting.h"
#include "core/store_cursor.h"
#include "core/wrap_int.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

namespace {

using six = std::array<int32_t, 6>;

// Returns a copy, so the numbers stay usable after the cursor moves on. The middle fields are
// reached by offset, which needs the main numbers to lie side by side in the record.
six reds_at(const t_s_dm& s, int32_t recno)
{
    const tdrawrec& d = s.record(recno);
    return {d[tdrawrec::red1], d[tdrawrec::red1 + 1], d[tdrawrec::red1 + 2],
            d[tdrawrec::red1 + 3], d[tdrawrec::red1 + 4], d[tdrawrec::red6]};
}

six reds(const t_s_dm& s) { return reds_at(s, s.recno()); }

// The previous draw's numbers, read by one step back and one forward, as every previous-draw
// feature does; false at the first draw, where the step back does not move.
bool previous_reds(t_s_dm& s, six& prev)
{
    // On false, `prev` has not been written, so a caller must return or fill it before reading it.
    if (s.moveby(-1) != -1)
        return false;
    // `reds` reads wherever the cursor stands, so the copy has to be taken before the step
    // forward.
    prev = reds(s);
    s.moveby(1);
    return true;
}

// The store as a walk back that ends with a key search for the draw leaves it: key state on
// its issue, the cursor on that record, both flags clear. Setting the record directly instead
// of searching keeps the cursor right even where issues repeat.
void leave_by_key(t_s_dm& s, int32_t recno)
{
    s.return_to(recno, s.record(recno)[tdrawrec::issue]);
}

// Looks at the main numbers only; a match in the special number does not count.
bool contains(const tdrawrec& d, int32_t n)
{
    for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
        if (d[i] == n)
            return true;
    return false;
}

// Tests against 0 rather than 1 because the remainder of a negative odd number is -1 in C++.
bool is_odd(int32_t v) { return v % 2 != 0; }

// Adds the numbers themselves, not how many pass; 0 when none does.
template <class Pred>
int32_t sum_if(const six& r, Pred p)
{
    int32_t t = 0;
    for (int32_t v : r)
        if (p(v))
            t = wrap_add(t, v);
    return t;
}

template <class Pred>
int32_t count_if6(const six& r, Pred p)
{
    return int32_t(std::count_if(r.begin(), r.end(), p));
}

// Neighbouring positions (i - 1, i) for which both numbers pass.
template <class Pred>
int32_t pairs_both(const six& r, Pred p)
{
    // A run of k passing numbers gives k - 1 pairs: for 1, 3, 5, 8, 10, 12 and `is_odd` the pairs
    // are (1, 3) and (3, 5), so the result is 2.
    int32_t n = 0;
    for (size_t i = 1; i < r.size(); ++i)
        if (p(r[i - 1]) && p(r[i]))
            ++n;
    return n;
}

// Distinct values of a few small integers: a bit set for the usual 0..63, pairwise compares
// only when some value lies outside.
template <size_t N>
int32_t count_distinct(const std::array<int32_t, N>& v)
{
    uint64_t seen = 0;
    bool small = true;
    for (int32_t x : v) {
        small = small && x >= 0 && x < 64;
        // The mask keeps the shift within 64 bits for any input. An outside value may then share a
        // bit with another (64 lands on bit 0), which is why the set is used only when `small`
        // held throughout.
        seen |= uint64_t(1) << (x & 63);
    }
    if (small)
        return std::popcount(seen);
    // Counts a value only at its first position, so repeats add nothing.
    int32_t n = 0;
    for (size_t i = 0; i < N; ++i)
        if (std::find(v.begin(), v.begin() + i, v[i]) == v.begin() + i)
            ++n;
    return n;
}

// Signed differences in stored order, so they are non-negative only for an ascending draw: 3, 7,
// 8, 15, 20, 31 gives 4, 1, 7, 5, 11.
std::array<int32_t, 5> gaps(const six& r)
{
    return {wrap_sub(r[1], r[0]), wrap_sub(r[2], r[1]), wrap_sub(r[3], r[2]), wrap_sub(r[4], r[3]), wrap_sub(r[5], r[4])};
}

// `skip` is an index, not a value: it lets a number be measured against its own draw without
// meeting itself at distance 0. The default matches no index.
int32_t nearest_distance(int32_t v, const six& others, size_t skip = SIZE_MAX)
{
    int32_t best = INT32_MAX;
    for (size_t j = 0; j < others.size(); ++j)
        if (j != skip)
            best = std::min(best, wrap_distance(v, others[j]));
    return best;
}

// The integer half belongs to the small side: with `red_max` 33, small is 1..16 and big 17..33. A
// number outside 1..`red_max` is neither, so sums built on the two tests leave it out.
bool small_number(int32_t v) { return v >= 1 && v <= red_max / 2; }
bool big_number(int32_t v) { return v > red_max / 2 && v <= red_max; }

int32_t rem_count(t_s_dm& s, int32_t m, int32_t rem)
{
    return count_if6(reds(s), [=](int32_t v) { return v % m == rem; });
}

// Adds the remainders, not the numbers: 3, 7, 8, 15, 20, 31 with m = 10 gives 3 + 7 + 8 + 5 + 0 +
// 1 = 24.
int32_t rem_sum(t_s_dm& s, int32_t m)
{
    int32_t t = 0;
    for (int32_t v : reds(s))
        t = wrap_add(t, v % m);
    return t;
}

int32_t number_omission(t_s_dm& s, int pos)
{
    const int32_t recno = cursor_record(s);
    const int32_t n = s.record(recno)[tdrawrec::red1 + pos];
    int32_t count = 0;
    // The number may turn up in any of the six positions, not just `pos`. At draw 10, a number
    // last held by draw 7 passes draws 9 and 8 and gives 2; one never drawn before gives recno -
    // 1.
    for (int32_t r = recno - 1; r >= 1 && !contains(s.record(r), n); --r)
        ++count;
    // The loop reads records without moving the cursor; this call is still needed to leave the
    // store in the key state described above.
    leave_by_key(s, recno);
    return count;
}

// The three counts need not add up to six: a number outside the pool is in none of them, and one
// can be in two.
struct lwr_counts {
    int32_t cold = 0, warm = 0, hot = 0;
};

// The window is the red_qs draws before the current one, unlike the shared lists, whose
// window ends with the draw. Cold and hot are tested independently: with red_coldcs >=
// red_hotcs a number can be both.
lwr_counts count_lwr(t_s_dm& s)
{
    // Only the six numbers of the draw need a count. Each earlier draw becomes a bit set of its
    // numbers and the six counters stay in registers; a number outside 1..red_max (or past the
    // 63 a bit set holds; pools have at most 40) is left out.
    const int32_t pool = std::min(red_max, 63);
    auto counted = [pool](int32_t v) { return v >= 1 && v <= pool; };

    const int32_t recno = cursor_record(s);
    const six r = reds_at(s, recno);
    std::array<int32_t, 6> hits{};
    // Near the start of the history the window is shorter than `red_qs`, yet the thresholds below
    // are not scaled down, so early draws lean towards cold.
    for (int32_t rec = recno - 1, taken = 0; rec >= 1 && taken < red_qs; --rec, ++taken) {
        // Numbers left out land on bit 0, which no counted number reads.
        uint64_t drawn = 0;
        // `counted` yields 0 or 1, so a number outside the pool shifts a zero and sets no bit. A
        // number repeated within one draw still counts once.
        for (int32_t v : reds_at(s, rec))
            drawn |= uint64_t(counted(v)) << (v & 63);
        // A number outside the pool can pick up hits here through the mask (65 reads bit 1); the
        // loop below skips it before its hits are used.
        for (size_t i = 0; i < r.size(); ++i)
            hits[i] += int32_t((drawn >> (r[i] & 63)) & 1);
    }

    lwr_counts c;
    for (size_t i = 0; i < r.size(); ++i) {
        if (!counted(r[i]))
            continue;
        // Both thresholds are inclusive: with `red_coldcs` 1 and `red_hotcs` 3, one hit is cold,
        // two are warm and three are hot.
        if (hits[i] <= red_coldcs)
            ++c.cold;
        if (hits[i] >= red_hotcs)
            ++c.hot;
        if (hits[i] > red_coldcs && hits[i] < red_hotcs)
            ++c.warm;
    }
    leave_by_key(s, recno);
    return c;
}

} // namespace

bool is_prime(int32_t n)
{
    // 1 is taken as prime here, so every prime sum, count and pair includes it and every composite
    // one leaves it out. 0 and negative numbers are not prime.
    if (n == 1)
        return true;
    if (n < 2)
        return false;
    // The divisor is 64 bits wide so that d * d cannot overflow: for n near the 32-bit limit the
    // loop reaches 46341, whose square no longer fits in 32 bits.
    for (int64_t d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

int32_t zb_z_num1(t_s_dm& s) { return s.fieldvalue(tdrawrec::red1); }
int32_t zb_z_num2(t_s_dm& s) { return s.fieldvalue(tdrawrec::red1 + 1); }
int32_t zb_z_num3(t_s_dm& s) { return s.fieldvalue(tdrawrec::red1 + 2); }
int32_t zb_z_num4(t_s_dm& s) { return s.fieldvalue(tdrawrec::red1 + 3); }
int32_t zb_z_num5(t_s_dm& s) { return s.fieldvalue(tdrawrec::red1 + 4); }
int32_t zb_z_num6(t_s_dm& s) { return s.fieldvalue(tdrawrec::red6); }
int32_t zb_z_num7(t_s_dm& s) { return s.fieldvalue(tdrawrec::blue); }
// Reads the same field as `zb_z_num7`; the two codes are two names for one value.
int32_t zb_f_num1(t_s_dm& s) { return s.fieldvalue(tdrawrec::blue); }

int32_t zb_z_hz(t_s_dm& s)
{
    int32_t t = 0;
    for (int32_t v : reds(s))
        t = wrap_add(t, v);
    return t;
}

int32_t zb_z_hw(t_s_dm& s) { return zb_z_hz(s) % 10; }
// The sum of the last digits, not the last digit of the sum: 3, 7, 8, 15, 20, 31 gives 24 here but
// 4 from `zb_z_hw`, the total being 84.
int32_t zb_z_wh(t_s_dm& s) { return rem_sum(s, 10); }
int32_t zb_z_jshe(t_s_dm& s) { return sum_if(reds(s), is_odd); }
int32_t zb_z_oshe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return !is_odd(v); }); }
int32_t zb_z_zshe(t_s_dm& s) { return sum_if(reds(s), is_prime); }
// Taken as the complement of the prime sum, so the two always add up to the total: for 3, 7, 8,
// 15, 20, 31 that is 84 - 41 = 43.
int32_t zb_z_hshe(t_s_dm& s) { return wrap_sub(zb_z_hz(s), zb_z_zshe(s)); }
int32_t zb_z_dxqdshe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return v > zones2[1]; }); }
int32_t zb_z_dxqxshe(t_s_dm& s) { return wrap_sub(zb_z_hz(s), zb_z_dxqdshe(s)); }
int32_t zb_z_dzxqxshe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return v <= zones3[1]; }); }

int32_t zb_z_dzxqzshe(t_s_dm& s)
{
    return sum_if(reds(s), [](int32_t v) { return v > zones3[1] && v <= zones3[2]; });
}

// Open at the top, so with ordered bounds the three zone sums together give the full total, even
// for a number above the last bound.
int32_t zb_z_dzxqdshe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return v > zones3[2]; }); }
int32_t zb_z_c3yshe(t_s_dm& s) { return rem_sum(s, 3); }
int32_t zb_z_c4yshe(t_s_dm& s) { return rem_sum(s, 4); }
int32_t zb_z_c5yshe(t_s_dm& s) { return rem_sum(s, 5); }
// This and the next two add the numbers that have the given remainder, whereas `zb_z_c3yshe` adds
// the remainders themselves.
int32_t zb_z_0lhe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return v % 3 == 0; }); }
int32_t zb_z_1lhe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return v % 3 == 1; }); }
int32_t zb_z_2lhe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return v % 3 == 2; }); }

// Adds only the last digits that are 5 or more, not the numbers: 3, 7, 8, 15, 20, 31 gives 7 + 8 +
// 5 = 20.
int32_t zb_z_gwhe(t_s_dm& s)
{
    int32_t t = 0;
    for (int32_t v : reds(s))
        if (v % 10 >= 5)
            t = wrap_add(t, v % 10);
    return t;
}

int32_t zb_z_xjhe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return small_number(v) && is_odd(v); }); }
int32_t zb_z_djhe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return big_number(v) && is_odd(v); }); }
int32_t zb_z_xohe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return small_number(v) && !is_odd(v); }); }
int32_t zb_z_dohe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return big_number(v) && !is_odd(v); }); }
int32_t zb_z_xzhe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return small_number(v) && is_prime(v); }); }
int32_t zb_z_dzhe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return big_number(v) && is_prime(v); }); }
int32_t zb_z_xhhe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return small_number(v) && !is_prime(v); }); }
int32_t zb_z_dhhe(t_s_dm& s) { return sum_if(reds(s), [](int32_t v) { return big_number(v) && !is_prime(v); }); }

// Halves round up here (sum / 6 + 0.5, truncated), unlike the rounding elsewhere in the
// program; (sum + 3) / 6 is the same value without floating point.
int32_t zb_z_aver(t_s_dm& s) { return wrap_add(zb_z_hz(s), 3) / 6; }

int32_t zb_z_dsgs(t_s_dm& s)
{
    // Half the pool's size is compared with the number itself: a pool of 1..33 gives 16, so 17
    // already counts. There is no upper limit, unlike in `big_number`.
    const int32_t half = (red_max - red_min + 1) / 2;
    return count_if6(reds(s), [half](int32_t v) { return v > half; });
}

int32_t zb_z_jsgs(t_s_dm& s) { return count_if6(reds(s), is_odd); }
int32_t zb_z_zsgs(t_s_dm& s) { return count_if6(reds(s), is_prime); }

// Counts the numbers that also occur in the previous draw, at any position. 0 means either no
// repeats or no previous draw.
int32_t zb_z_cmgs(t_s_dm& s)
{
    six prev;
    if (!previous_reds(s, prev))
        return 0;
    return count_if6(reds(s), [&prev](int32_t v) { return std::find(prev.begin(), prev.end(), v) != prev.end(); });
}

int32_t zb_z_wzgs(t_s_dm& s)
{
    six tails = reds(s);
    for (int32_t& v : tails)
        v %= 10;
    // For 3, 13, 17, 20, 27, 30 the tails are 3, 3, 7, 0, 7, 0, so the result is 3.
    return count_distinct(tails);
}

// Counts adjacent pairs, not runs: 5, 6, 7 contributes 2. It relies on ascending order, since only
// a gap of exactly +1 matches.
int32_t zb_z_lmzs(t_s_dm& s)
{
    const auto g = gaps(reds(s));
    return int32_t(std::count(g.begin(), g.end(), 1));
}

int32_t zb_z_nmzs(t_s_dm& s)
{
    const six r = reds(s);
    six prev;
    // The first draw has nothing before it and is compared with itself, so its count is of numbers
    // with a neighbour inside the same draw. `nh_text` falls back the same way.
    if (!previous_reds(s, prev))
        prev = r;
    return count_if6(r, [&prev](int32_t v) {
        return std::any_of(prev.begin(), prev.end(), [v](int32_t p) { return follows(v, p) || follows(p, v); });
    });
}

int32_t zb_z_ac(t_s_dm& s)
{
    const six r = reds(s);
    std::array<int32_t, 15> diffs{};
    size_t k = 0;
    for (size_t i = 0; i < r.size(); ++i)
        for (size_t j = i + 1; j < r.size(); ++j)
            diffs[k++] = wrap_distance(r[j], r[i]);
    // Six evenly spaced numbers such as 1..6 have just 5 distinct differences and give 0; all 15
    // pairs differing gives the maximum, 10.
    return count_distinct(diffs) - 5;
}

int32_t zb_z_zdjj(t_s_dm& s)
{
    // Starting from 1 keeps the result at 1 or more whatever the gaps are; `zb_z_zxjj` has no such
    // floor and returns 0 when two neighbours are equal.
    int32_t best = 1;
    for (int32_t g : gaps(reds(s)))
        best = std::max(best, g);
    return best;
}

int32_t zb_z_zxjj(t_s_dm& s)
{
    const auto g = gaps(reds(s));
    return *std::min_element(g.begin(), g.end());
}

int32_t zb_z_jjgs(t_s_dm& s) { return count_distinct(gaps(reds(s))); }
int32_t zb_z_gwgs(t_s_dm& s) { return count_if6(reds(s), [](int32_t v) { return v % 10 >= 5; }); }
int32_t zb_z_jhlx(t_s_dm& s) { return pairs_both(reds(s), is_odd); }
int32_t zb_z_ohlx(t_s_dm& s) { return pairs_both(reds(s), [](int32_t v) { return !is_odd(v); }); }
int32_t zb_z_zhlx(t_s_dm& s) { return pairs_both(reds(s), is_prime); }
int32_t zb_z_hhlx(t_s_dm& s) { return pairs_both(reds(s), [](int32_t v) { return !is_prime(v); }); }

int32_t zb_z_maxlh(t_s_dm& s)
{
    const six r = reds(s);
    int32_t best = 1;
    // Each position is tried as the start of a run. Restarting inside a run already measured only
    // finds a shorter one, so the maximum is unaffected.
    for (size_t i = 0; i + 1 < r.size(); ++i) {
        size_t j = i;
        while (j + 1 < r.size() && follows(r[j], r[j + 1]))
            ++j;
        best = std::max(best, int32_t(j - i + 1));
    }
    return best;
}

// The largest of the distances from each current number to its nearest previous one. For 2, 9, 14,
// 20, 25, 33 after 3, 9, 12, 21, 28, 30 these are 1, 0, 2, 1, 3, 3, so the result is 3. It is
// measured one way only: swapping the draws can change it.
int32_t zb_z_pd(t_s_dm& s)
{
    six prev;
    if (!previous_reds(s, prev))
        return 0;
    int32_t best = 0;
    for (int32_t v : reds(s))
        best = std::max(best, nearest_distance(v, prev));
    return best;
}

int32_t zb_z_sd(t_s_dm& s)
{
    const six r = reds(s);
    int32_t best = 0;
    // Passing i as `skip` is essential, or every number would find itself and the result would be
    // 0. For 3, 7, 8, 15, 20, 31 the nearest distances are 4, 1, 1, 5, 5, 11, giving 11.
    for (size_t i = 0; i < r.size(); ++i)
        best = std::max(best, nearest_distance(r[i], r, i));
    return best;
}

int32_t zb_z_c3y0(t_s_dm& s) { return rem_count(s, 3, 0); }
int32_t zb_z_c3y1(t_s_dm& s) { return rem_count(s, 3, 1); }
int32_t zb_z_c3y2(t_s_dm& s) { return rem_count(s, 3, 2); }
int32_t zb_z_c4y0(t_s_dm& s) { return rem_count(s, 4, 0); }
int32_t zb_z_c4y1(t_s_dm& s) { return rem_count(s, 4, 1); }
int32_t zb_z_c4y2(t_s_dm& s) { return rem_count(s, 4, 2); }
int32_t zb_z_c4y3(t_s_dm& s) { return rem_count(s, 4, 3); }
int32_t zb_z_c5y0(t_s_dm& s) { return rem_count(s, 5, 0); }
int32_t zb_z_c5y1(t_s_dm& s) { return rem_count(s, 5, 1); }
int32_t zb_z_c5y2(t_s_dm& s) { return rem_count(s, 5, 2); }
int32_t zb_z_c5y3(t_s_dm& s) { return rem_count(s, 5, 3); }
int32_t zb_z_c5y4(t_s_dm& s) { return rem_count(s, 5, 4); }

int32_t zb_z_3fq_1qgs(t_s_dm& s) { return count_if6(reds(s), [](int32_t v) { return v <= zones3[1]; }); }
int32_t zb_z_3fq_2qgs(t_s_dm& s) { return count_if6(reds(s), [](int32_t v) { return v > zones3[1] && v <= zones3[2]; }); }
// Bounded above by the last zone limit, unlike `zb_z_dzxqdshe`, so a number beyond it is summed
// there but not counted here.
int32_t zb_z_3fq_3qgs(t_s_dm& s) { return count_if6(reds(s), [](int32_t v) { return v > zones3[2] && v <= zones3[3]; }); }

// Each of these three codes runs the whole window again and keeps one counter of the result.
int32_t zb_z_lwr_lmgs(t_s_dm& s) { return count_lwr(s).cold; }
int32_t zb_z_lwr_wmgs(t_s_dm& s) { return count_lwr(s).warm; }
int32_t zb_z_lwr_rmgs(t_s_dm& s) { return count_lwr(s).hot; }

int32_t zb_z_ylhz(t_s_dm& s)
{
    // One walk back serves all six numbers; it ends once each has been met again.
    const int32_t recno = cursor_record(s);
    const six r = reds_at(s, recno);
    std::array<bool, 6> met{};
    int32_t open = 6, total = 0;
    for (int32_t rec = recno - 1; rec >= 1 && open > 0; --rec) {
        const tdrawrec& d = s.record(rec);
        for (size_t i = 0; i < r.size(); ++i) {
            if (met[i])
                continue;
            if (contains(d, r[i])) {
                met[i] = true;
                --open;
            } else {
                // Every draw passed without an open number adds one, so the total equals the six
                // `number_omission` values added up. If five numbers were last drawn one draw ago
                // and the sixth three draws ago, the total is 2.
                ++total;
            }
        }
    }
    leave_by_key(s, recno);
    return total;
}

int32_t zb_z_num1yl_toall(t_s_dm& s) { return number_omission(s, 0); }
int32_t zb_z_num2yl_toall(t_s_dm& s) { return number_omission(s, 1); }
int32_t zb_z_num3yl_toall(t_s_dm& s) { return number_omission(s, 2); }
int32_t zb_z_num4yl_toall(t_s_dm& s) { return number_omission(s, 3); }
int32_t zb_z_num5yl_toall(t_s_dm& s) { return number_omission(s, 4); }
int32_t zb_z_num6yl_toall(t_s_dm& s) { return number_omission(s, 5); }

QString lh_text(t_s_dm& s)
{
    const six r = reds(s);
    QString text;
    for (size_t i = 0; i < r.size();) {
        size_t j = i;
        while (j + 1 < r.size() && follows(r[j], r[j + 1]))
            ++j;
        if (j > i) {
            if (!text.isEmpty())
                text += u" | ";
            for (size_t k = i; k <= j; ++k)
                text += (k > i ? u"," : u"") + inttostr2(r[k]);
        }
        // Continues after the run, so its members do not begin a second, shorter group; numbers
        // outside any run are never written.
        i = j + 1;
    }
    return text;
}

// Lists the numbers `zb_z_nmzs` counts. A comma follows each one, the last included, and the text
// is empty when there are none.
QString nh_text(t_s_dm& s)
{
    const six r = reds(s);
    six prev;
    if (!previous_reds(s, prev))
        prev = r;
    QString text;
    for (int32_t v : r)
        if (std::any_of(prev.begin(), prev.end(), [v](int32_t p) { return follows(v, p) || follows(p, v); }))
            text += inttostr2(v) + u',';
    return text;
}

QString tw_text(t_s_dm& s)
{
    const six r = reds(s);
    std::array<bool, 6> grouped{};
    QString text;
    for (size_t i = 0; i < r.size(); ++i) {
        // A number already written with an earlier one of the same tail must not open a group of
        // its own. For 3, 13, 17, 20, 27, 30 this leaves the groups 3 and 13, 17 and 27, 20 and
        // 30, in order of their first member.
        if (grouped[i])
            continue;
        QString group = inttostr2(r[i]);
        int members = 1;
        for (size_t j = i + 1; j < r.size(); ++j) {
            if (!grouped[j] && r[j] % 10 == r[i] % 10) {
                grouped[j] = true;
                group += u',' + inttostr2(r[j]);
                ++members;
            }
        }
        if (members > 1) {
            if (!text.isEmpty())
                text += u" | ";
            text += group;
        }
    }
    return text;
}

namespace {

// The code table in evaluation.cpp adds these rows before it reads the vocabulary and skips codes
// it already has, so a code listed here is always valued by its routine.
constexpr feature_entry feature_rows[] = {
    {u"z_num1", zb_z_num1}, {u"z_num2", zb_z_num2}, {u"z_num3", zb_z_num3}, {u"z_num4", zb_z_num4},
    {u"z_num5", zb_z_num5}, {u"z_num6", zb_z_num6}, {u"z_num7", zb_z_num7}, {u"f_num1", zb_f_num1},
    {u"z_hz", zb_z_hz}, {u"z_hw", zb_z_hw}, {u"z_wh", zb_z_wh}, {u"z_jshe", zb_z_jshe},
    {u"z_oshe", zb_z_oshe}, {u"z_zshe", zb_z_zshe}, {u"z_hshe", zb_z_hshe},
    {u"z_dxqdshe", zb_z_dxqdshe}, {u"z_dxqxshe", zb_z_dxqxshe}, {u"z_dzxqxshe", zb_z_dzxqxshe},
    {u"z_dzxqzshe", zb_z_dzxqzshe}, {u"z_dzxqdshe", zb_z_dzxqdshe}, {u"z_c3yshe", zb_z_c3yshe},
    {u"z_c4yshe", zb_z_c4yshe}, {u"z_c5yshe", zb_z_c5yshe}, {u"z_0lhe", zb_z_0lhe},
    {u"z_1lhe", zb_z_1lhe}, {u"z_2lhe", zb_z_2lhe}, {u"z_gwhe", zb_z_gwhe},
    {u"z_xjhe", zb_z_xjhe}, {u"z_djhe", zb_z_djhe}, {u"z_xohe", zb_z_xohe}, {u"z_dohe", zb_z_dohe},
    {u"z_xzhe", zb_z_xzhe}, {u"z_dzhe", zb_z_dzhe}, {u"z_xhhe", zb_z_xhhe}, {u"z_dhhe", zb_z_dhhe},
    {u"z_aver", zb_z_aver}, {u"z_dsgs", zb_z_dsgs}, {u"z_jsgs", zb_z_jsgs}, {u"z_zsgs", zb_z_zsgs},
    {u"z_cmgs", zb_z_cmgs}, {u"z_wzgs", zb_z_wzgs}, {u"z_lmzs", zb_z_lmzs}, {u"z_nmzs", zb_z_nmzs},
    {u"z_ac", zb_z_ac}, {u"z_zdjj", zb_z_zdjj}, {u"z_zxjj", zb_z_zxjj}, {u"z_jjgs", zb_z_jjgs},
    {u"z_gwgs", zb_z_gwgs}, {u"z_jhlx", zb_z_jhlx}, {u"z_ohlx", zb_z_ohlx}, {u"z_zhlx", zb_z_zhlx},
    {u"z_hhlx", zb_z_hhlx}, {u"z_maxlh", zb_z_maxlh}, {u"z_pd", zb_z_pd}, {u"z_sd", zb_z_sd},
    {u"z_c3y0", zb_z_c3y0}, {u"z_c3y1", zb_z_c3y1}, {u"z_c3y2", zb_z_c3y2},
    {u"z_c4y0", zb_z_c4y0}, {u"z_c4y1", zb_z_c4y1}, {u"z_c4y2", zb_z_c4y2}, {u"z_c4y3", zb_z_c4y3},
    {u"z_c5y0", zb_z_c5y0}, {u"z_c5y1", zb_z_c5y1}, {u"z_c5y2", zb_z_c5y2}, {u"z_c5y3", zb_z_c5y3},
    {u"z_c5y4", zb_z_c5y4},
    {u"z_3fq_1qgs", zb_z_3fq_1qgs}, {u"z_3fq_2qgs", zb_z_3fq_2qgs}, {u"z_3fq_3qgs", zb_z_3fq_3qgs},
    {u"z_lwr_lmgs", zb_z_lwr_lmgs}, {u"z_lwr_wmgs", zb_z_lwr_wmgs}, {u"z_lwr_rmgs", zb_z_lwr_rmgs},
    {u"z_ylhz", zb_z_ylhz},
    {u"z_num1yl_toall", zb_z_num1yl_toall}, {u"z_num2yl_toall", zb_z_num2yl_toall},
    {u"z_num3yl_toall", zb_z_num3yl_toall}, {u"z_num4yl_toall", zb_z_num4yl_toall},
    {u"z_num5yl_toall", zb_z_num5yl_toall}, {u"z_num6yl_toall", zb_z_num6yl_toall},
};
// Pins the number of rows: adding or removing one stops the build until the figure is changed too.
static_assert(std::size(feature_rows) == 80);

// The table ordered by code once, so every lookup is a binary search.
const std::array<feature_entry, std::size(feature_rows)>& features_by_code()
{
    static const auto sorted = [] {
        std::array<feature_entry, std::size(feature_rows)> t{};
        std::copy(std::begin(feature_rows), std::end(feature_rows), t.begin());
        // The order must be the one `find_feature` searches by, since a binary search over a
        // differently sorted table would miss codes.
        std::sort(t.begin(), t.end(), [](const feature_entry& a, const feature_entry& b) {
            return a.code.compare(b.code) < 0;
        });
        return t;
    }();
    return sorted;
}

} // namespace

// Rows come in the order written above, not sorted, and the span stays valid for the whole run
// because the array is static.
std::span<const feature_entry> feature_table() { return feature_rows; }

feature_fn find_feature(QStringView code)
{
    const auto& t = features_by_code();
    auto it = std::lower_bound(t.begin(), t.end(), code, [](const feature_entry& e, QStringView c) {
        return e.code.compare(c) < 0;
    });
    // The search stops at the first code not less than the wanted one, which may be a different
    // code, so equality is checked before its routine is handed out. An unknown code gives
    // nullptr.
    return it != t.end() && it->code == code ? it->fn : nullptr;
}
