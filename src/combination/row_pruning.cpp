#include "combination/row_pruning.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

// The sum of the `k` largest weights of the numbers of `lists`; -1 when one of theirs is below
// 0 or there are none, as a table by sums then has no fixed length.
int64_t largest_weights(const std::array<int32_t, 64>& weight,
                        std::initializer_list<const std::vector<uint8_t>*> lists, size_t k)
{
    std::vector<int32_t> w;
    for (const auto* list : lists)
        for (uint8_t n : *list)
            w.push_back(weight[n]);
    if (w.empty() || *std::min_element(w.begin(), w.end()) < 0)
        return -1;
    std::sort(w.rbegin(), w.rend());
    int64_t reach = 0;
    for (size_t i = 0; i < std::min(k, w.size()); ++i)
        reach += w[i];
    return reach;
}

// The bits strictly between a and b (a < b < 64).
inline uint64_t bits_between(int32_t a, int32_t b)
{
    return (~uint64_t(0) << uint32_t(a + 1)) & ((uint64_t(1) << uint32_t(b)) - 1);
}

// |x - ref| over x in lo..hi.
inline void abs_range(int64_t& lo, int64_t& hi, int64_t ref)
{
    if (ref <= lo) {
        lo -= ref;
        hi -= ref;
    } else if (ref >= hi) {
        const int64_t l = ref - hi;
        hi = ref - lo;
        lo = l;
    } else {
        hi = std::max(ref - lo, hi - ref);
        lo = 0;
    }
}

} // namespace

row_pruning::row_pruning(const row_context& ctx, const row_checks& checks, const std::vector<uint8_t>& fixed,
                         const std::vector<uint8_t>& free, std::span<const six_numbers> sample)
{
    // Numbers outside 1..63 are not what the context's tables hold: leave all to the test.
    for (const auto* list : {&fixed, &free})
        for (uint8_t n : *list)
            if (n < 1 || n > 63)
                return;
    if (free.size() > most_free)
        return;
    for (size_t i = 0; i < free.size(); ++i) {
        free_[i] = free[i];
        lane_free_[i + 3] = free[i];
        prefix_[i + 1] = prefix_[i] | uint64_t(1) << free[i];
        prefix_tails_[i + 1] = uint16_t(prefix_tails_[i] | 1u << (free[i] % 10));
    }
    for (int32_t v = 0; v < 64; ++v) {
        distance_[size_t(v)] = ctx.prev_distance_[size_t(v)];
        by_tail_[size_t(v % 10)] |= uint64_t(1) << v;
    }
    for (size_t i = 0; i < free.size(); ++i)
        prefix_distance_[i + 1] = std::max(prefix_distance_[i], distance_[free[i]]);

    using rc = row_context;

    struct candidate_bound {
        bound b;
        int64_t misses = 0;
    };
    std::vector<candidate_bound> found;
    for (const row_checks::list_check& l : checks.lists_) {
        if (l.tolerant)
            continue;
        bound b;
        b.slot = l.slot;
        b.allowed = &l.allowed;
        // What the row table says the row's bound reads.
        const cond_row* row = cond_row_by_slot(l.slot);
        if (!row || row->prune.kind == prune_kind::none)
            continue;  // 散度 and the omission rows: the test of the whole combination
        const row_prune& how = row->prune;
        b.k = how.kind;
        b.a = uint8_t(std::max(int(row->a) - 1, 0));
        b.b = uint8_t(std::max(int(row->b) - 1, 0));
        switch (b.k) {
        case kind::lane: case kind::lane_abs: case kind::lane_aver: case kind::lane_tail:
            // Without a previous draw the row of its neighbours counts the candidate's own.
            if (how.lane == rc::l_neighbour && !ctx.has_prev_)
                continue;
            for (int32_t v = 0; v < 64; ++v)
                b.weight[size_t(v)] = ctx.lanes_[size_t(v)][how.lane] -
                                      (how.minus < rc::lane_count ? ctx.lanes_[size_t(v)][how.minus] : 0);
            if (b.k == kind::lane_abs)
                b.ref = ctx.previous_sum(rc::lane(how.lane));
            break;
        case kind::pos_abs: b.ref = ctx.prev_numbers_[b.a]; break;
        case kind::class_pairs:
            for (int32_t v = 0; v < 64; ++v)
                b.members |= uint64_t(ctx.lanes_[size_t(v)][how.lane] == 1) << v;
            if (how.outside)
                b.members = ~b.members;
            break;
        default: break;
        }
        // A previous draw of odd stored values would take the distances out of plain arithmetic.
        if ((b.k == kind::lane_abs || b.k == kind::pos_abs) && (b.ref > (int64_t(1) << 30) || b.ref < -(int64_t(1) << 30)))
            continue;
        if (b.k == kind::lane || b.k == kind::lane_abs || b.k == kind::lane_aver || b.k == kind::lane_tail) {
            b.least.assign(free.size() + 1, {});
            b.most.assign(free.size() + 1, {});
            std::vector<int32_t> w;
            for (size_t below = 0; below <= free.size(); ++below) {
                if (below > 0)
                    w.insert(std::upper_bound(w.begin(), w.end(), b.weight[free[below - 1]]), b.weight[free[below - 1]]);
                for (size_t more = 0; more <= 6; ++more) {
                    int32_t small = 0, large = 0;
                    for (size_t i = 0; i < std::min(more, w.size()); ++i) {
                        small += w[i];
                        large += w[w.size() - 1 - i];
                    }
                    b.least[below][more] = small;
                    b.most[below][more] = large;
                }
            }
        }
        if (b.k == kind::lane) {
            std::vector<std::pair<int32_t, uint64_t>> weights;
            for (uint8_t v : free) {
                const int32_t w = b.weight[v];
                auto it = std::find_if(weights.begin(), weights.end(), [w](const auto& e) { return e.first == w; });
                if (it == weights.end())
                    weights.push_back({w, uint64_t(1) << v});
                else
                    it->second |= uint64_t(1) << v;
            }
            if (weights.size() <= 8) {
                b.classes = true;
                b.by_weight = std::move(weights);
            } else {
                std::vector<std::pair<int32_t, uint64_t>> others;
                for (uint8_t v : free) {
                    const int32_t w = b.weight[v];
                    if (w == v) {
                        b.identity |= uint64_t(1) << v;
                        continue;
                    }
                    auto it = std::find_if(others.begin(), others.end(), [w](const auto& e) { return e.first == w; });
                    if (it == others.end())
                        others.push_back({w, uint64_t(1) << v});
                    else
                        it->second |= uint64_t(1) << v;
                }
                b.classes = others.size() <= 8;
                b.by_weight = std::move(others);
            }
        }
        for (int32_t v = -8; v < 56; ++v)
            if (l.allowed.contains(v))
                b.small |= uint64_t(1) << uint32_t(v + 8);
        for (int32_t known = 0; known < 16; ++known)
            for (int32_t shared = 0; shared <= 5; ++shared)
                if (l.allowed.contains(known - shared))
                    b.ac_takes[size_t(known)] |= uint8_t(1u << shared);
        for (int32_t y = 0; y < 256; ++y)
            if (l.allowed.contains(127 - y))
                b.reversed[size_t(y) >> 6] |= uint64_t(1) << (uint32_t(y) & 63u);
        candidate_bound c{std::move(b), 0};
        for (const six_numbers& x : sample) {
            const row_context::prepared p = row_context::prepare(x);
            c.misses += !l.allowed.contains(ctx.value(l.slot, p));
        }
        found.push_back(std::move(c));
    }
    // Those that reject most come first, so a part is ruled out after few of them. A set whose
    // every row is bounded keeps them all: its last numbers then need no test of the rows. In
    // any other set a row that rejects one combination in a hundred of the sample seldom rules
    // out a part and would cost more than it saves.
    std::stable_sort(found.begin(), found.end(),
                     [](const candidate_bound& a, const candidate_bound& b) { return a.misses > b.misses; });
    covers_all_ = checks.ranges_.empty() && found.size() == checks.lists_.size() && found.size() <= most_bounds;
    const int64_t worth = covers_all_ ? 0 : std::max<int64_t>(1, int64_t(sample.size()) / 100);
    for (candidate_bound& c : found) {
        if (c.misses < worth || bounds_.size() >= most_bounds)
            break;
        c.b.index = bounds_.size();
        if (c.b.k == kind::lane || c.b.k == kind::lane_abs || c.b.k == kind::lane_aver || c.b.k == kind::lane_tail) {
            for (int32_t v = 0; v < 64; ++v)
                by_number_[size_t(v)][c.b.index] = c.b.weight[size_t(v)];
            fill_last_by_sum(c.b, fixed, free);
        }
        bounds_.push_back(std::move(c.b));
    }
    for (const bound& b : bounds_) {
        if (!b.last_by_sum.empty())
            tables_.push_back({b.last_by_sum.data(), uint32_t(b.last_by_sum.size()), uint32_t(b.index)});
        else
            others_.push_back(uint32_t(b.index));
    }
    join_tables(free);
    for (const bound& b : bounds_) {
        switch (b.k) {
        case kind::position: case kind::pos_sum: case kind::pos_diff: case kind::pos_abs:
        case kind::widest: case kind::narrowest: case kind::ac:
            positions_ = true;
            break;
        default: break;
        }
        if (b.k == kind::widest || b.k == kind::narrowest || b.k == kind::gap_kinds || b.k == kind::class_pairs)
            certain_ = true;
    }
    quick_ = std::all_of(others_.begin(), others_.end(), [&](uint32_t i) { return read_straight(bounds_[i], false); });
    fifths_at_once_ = quick_ && fixed.empty();
    for (const bound& b : bounds_) {
        if (!fifths_at_once_ || b.k != kind::lane)
            continue;
        // The known numbers' sum and the window's start then never pass the largest six weights.
        const int64_t reach = largest_weights(b.weight, {&free}, 6);
        bool fits = reach >= 0 && reach <= row_membership::bit_span - 64;
        two_left t{b.allowed, uint32_t(b.index), {}, {}};
        for (size_t below = 0; fits && below <= free.size(); ++below) {
            const int32_t span = b.most[below][2] - b.least[below][2];
            fits = span < 64;
            t.least[below] = b.least[below][2];
            t.width[below] = fits ? ~uint64_t(0) >> uint32_t(63 - span) : 0;
        }
        if (fits)
            two_left_.push_back(t);
        else
            two_left_wide_.push_back(uint32_t(b.index));
    }
    // The pairs at once take the rows whose last numbers do not move with the fourth or the
    // fifth but through their sums, their differences and their neighbours.
    pairs_at_once_ = fifths_at_once_ && free.size() >= 3 &&
                     std::all_of(others_.begin(), others_.end(), [&](uint32_t i) { return read_straight(bounds_[i], true); });
    if (pairs_at_once_) {
        const int n = int(free.size());
        pair_steps_.assign(joined_.size(), {});
        for (int top = n; top >= 3; --top) {
            pair_start_[size_t(top)] = uint32_t(pair_fifth_.size());
            const int v2 = top;  // the fourth's position when the three leave `top` positions
            for (int v1 = v2 - 1; v1 >= 2; --v1) {
                pair_fourth_.push_back(free[size_t(v2 - 1)]);
                pair_fifth_.push_back(free[size_t(v1 - 1)]);
                pair_below_.push_back(prefix_[size_t(v1 - 1)]);
                for (size_t t = 0; t < joined_.size(); ++t)
                    pair_steps_[t].push_back(joined_[t].weight[free[size_t(v2 - 1)]] + joined_[t].weight[free[size_t(v1 - 1)]]);
            }
        }
        for (auto* lane : {&pair_fourth_, &pair_fifth_})
            lane->resize(lane->size() + 3, 0);
        pair_below_.resize(pair_below_.size() + 3, 0);
        for (auto& steps : pair_steps_)
            steps.resize(steps.size() + 3, 0);
    }
}

bool row_pruning::read_straight(const bound& b, bool under_three)
{
    switch (b.k) {
    case kind::ac: case kind::pairs: return true;
    // r[a] - r[0]: r[a] is one of the known numbers; under three, one of the three from a = 3 on.
    case kind::pos_diff: return b.b == 0 && b.a >= (under_three ? 3 : 1) && b.a <= 5;
    default: return false;
    }
}

namespace {

// Bit v set for v in lo..hi (clamped to 0..63).
inline uint64_t span_bits(int32_t lo, int32_t hi)
{
    lo = std::max(lo, 0);
    hi = std::min(hi, 63);
    if (lo > hi)
        return 0;
    return (~uint64_t(0) << uint32_t(lo)) & (~uint64_t(0) >> uint32_t(63 - hi));
}

} // namespace

void row_pruning::join_tables(const std::vector<uint8_t>& free)
{
    // Up to 512 entries a table: the joined ones stay in the first cache with the others.
    constexpr size_t most_entries = 512;
    for (const by_table& t : tables_) {
        const bool joins = !joined_.empty() && joined_.back().last.size() * t.size <= most_entries;
        if (!joins)
            joined_.push_back({});
        joined_table& j = joined_.back();
        const uint32_t radix = joins ? uint32_t(j.last.size()) : 1u;
        std::vector<uint64_t> last(size_t(radix) * t.size);
        for (size_t i = 0; i < last.size(); ++i)
            last[i] = (joins ? j.last[i % radix] : ~uint64_t(0)) & t.last[i / radix];
        j.last = std::move(last);
        // Only the free numbers' weights are read, and a table is made only where those are at
        // least 0.
        int32_t most = 0;
        for (uint8_t v : free) {
            const int32_t w = std::max(by_number_[v][t.index], 0);
            most = std::max(most, w);
            j.weight[v] += uint32_t(w) * radix;
        }
        j.members.push_back({t.index, radix, t.size > uint32_t(most) ? t.size - uint32_t(most) : 0u,
                             t.size > 2 * uint32_t(most) ? t.size - 2 * uint32_t(most) : 0u});
    }
    for (joined_table& j : joined_)
        for (size_t i = 0; i < free.size(); ++i)
            j.at_position[i + 3] = j.weight[free[i]];
}

// The row's value when the last number v joins known numbers of weight `sum`.
int64_t row_pruning::value_of_sum(const bound& b, int64_t x) const
{
    switch (b.k) {
    case kind::lane_abs: {
        int64_t l = x, h = x;
        abs_range(l, h, b.ref);
        return l;
    }
    case kind::lane_aver: return (x + 3) / 6;
    case kind::lane_tail: return x % 10;
    default: return x;
    }
}

void row_pruning::fill_last_by_sum(bound& b, const std::vector<uint8_t>& fixed, const std::vector<uint8_t>& free) const
{
    const int64_t reach = largest_weights(b.weight, {&fixed, &free}, 5);
    if (reach < 0 || reach > 2048)
        return;
    b.last_by_sum.assign(size_t(reach + 1), 0);
    for (int64_t sum = 0; sum <= reach; ++sum)
        for (uint8_t v : free)
            if (b.allowed->contains(int32_t(value_of_sum(b, sum + b.weight[v]))))
                b.last_by_sum[size_t(sum)] |= uint64_t(1) << v;
}

row_pruning::state row_pruning::start(const std::vector<uint8_t>& fixed) const
{
    state s;
    for (uint8_t n : fixed)
        s = with(s, n);
    return s;
}

[[gnu::always_inline]] inline row_pruning::part row_pruning::part_of(const state& s, int below, int more, bool positions) const
{
    part p;
    p.known = s.known;
    p.diffs = s.diffs;
    p.mirrored_diffs = s.mirrored_diffs;
    p.sums = s.sums.data();
    p.below = below;
    p.more = more;
    p.pool = more > 0 ? prefix_[size_t(below)] : 0;
    p.kn = {};
    p.kc = 0;
    for (uint64_t m = s.known; m && p.kc < 6; m &= m - 1)
        p.kn[size_t(p.kc++)] = std::countr_zero(m);
    p.have_positions = false;
    if (positions && positions_)
        find_positions(p);
    // Neighbours among the known numbers with nothing of the pool between them stay neighbours.
    p.cc = 0;
    p.certain_pairs = 0;  // bit i: kn[i] and kn[i + 1] stay neighbours
    if (certain_) {
        for (int i = 0; i + 1 < p.kc; ++i)
            if (!(p.pool & bits_between(p.kn[size_t(i)], p.kn[size_t(i + 1)]))) {
                p.certain[size_t(p.cc++)] = p.kn[size_t(i + 1)] - p.kn[size_t(i)];
                p.certain_pairs |= uint64_t(1) << i;
            }
    }
    return p;
}

// The smallest and the largest completion bound every position from below and above.
void row_pruning::find_positions(part& p) const
{
    p.lo = lowest_numbers<6>(p.known | prefix_[size_t(p.more)]);
    p.hi = lowest_numbers<6>(p.known | (p.pool & ~prefix_[size_t(p.below - p.more)]));
    p.have_positions = true;
}

bool row_pruning::sum_may_meet(const bound& b, int64_t sum, int below, int more) const
{
    const int64_t l = sum + b.least[size_t(below)][size_t(more)], h = sum + b.most[size_t(below)][size_t(more)];
    // Read from one window of its allowed values where they fit one.
    if (l >= 0 && l <= h && h - l < 64 && l <= row_membership::bit_span - 64)
        return b.allowed->window(int32_t(l)) & (~uint64_t(0) >> uint32_t(63 - (h - l)));
    return b.allowed->any_in(l, h);
}

bool row_pruning::may_pass(const state& s, int below, int more) const
{
    // With two numbers left the last numbers of every fifth are worked out whole anyway, most
    // cheaply from the four: only the plain sums are asked here, as they rule out whole parts
    // for less than the fifths would cost.
    if (fifths_at_once_ && more == 2) {
        for (const two_left& t : two_left_)
            if (!(t.allowed->window(s.sums[t.index] + t.least[size_t(below)]) & t.width[size_t(below)]))
                return false;
        for (uint32_t i : two_left_wide_)
            if (!sum_may_meet(bounds_[i], s.sums[i], below, more))
                return false;
        return true;
    }
    // The positions' ranges on first need: the sums that come first rule out most parts without.
    part p = part_of(s, below, more, false);
    for (const bound& b : bounds_) {
        // A plain sum, the commonest bound.
        if (b.k == kind::lane ? !sum_may_meet(b, p.sums[b.index], below, more) : !may_meet(b, p))
            return false;
    }
    return true;
}

bool& row_pruning::wide()
{
#if defined(__x86_64__)
    static bool on = [] {
        // For a processor that misbehaves in them, the plain path alone.
        if (const char* off = std::getenv("VAZAZER_NO_WIDE"); off && *off && std::strcmp(off, "0") != 0)
            return false;
        __builtin_cpu_init();
        // The count of leading zeros is asked of the processor itself, as not every compiler
        // knows it by name: extended leaf 0x80000001, ECX bit 5.
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        const bool lzcnt = __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) && (ecx >> 5 & 1u);
        return lzcnt && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    }();
#else
    static bool on = false;
#endif
    return on;
}

namespace {

// What the pairs under one three read (see last_numbers_of_pairs). Every AC row of a set
// values the same AC, so one table of their allowed shared counts, AND-ed, stands for all of
// them, and likewise one of allowed pair counts for every pairs row.
struct pair_lanes {
    int count = 0;
    const uint32_t* fifth = nullptr;
    const uint32_t* fourth = nullptr;
    const uint64_t* below = nullptr;
    uint64_t fixed_mask = 0;
    // Left unset past `tables`: made for every three, and only those are read.
    uint32_t tables = 0;
    std::array<const uint64_t*, row_pruning::most_bounds> last;
    std::array<uint32_t, row_pruning::most_bounds> base;
    std::array<const uint32_t*, row_pruning::most_bounds> steps;
    bool ac = false;
    std::array<uint8_t, 16> ac_takes{};
    uint64_t known = 0, mirrored = 0, diffs = 0, mirrored_diffs = 0;
    std::array<int32_t, 3> kn{};
    bool pairs = false;
    uint64_t small = 0;
    uint32_t pairs3 = 0;
};

// The pairs one at a time: the four's state from the three's as row_pruning::with makes it for
// a number below all three, then each row as for the fifths.
void pairs_of_three(const pair_lanes& l, uint64_t* masks)
{
    for (int i = 0; i < l.count; ++i) {
        const uint32_t n1 = l.fifth[i], n2 = l.fourth[i];
        uint64_t m = l.below[i] & l.fixed_mask;
        for (uint32_t t = 0; t < l.tables; ++t)
            m &= l.last[t][l.base[t] + l.steps[t][i]];
        const uint64_t known4 = l.known | uint64_t(1) << n2;
        if (l.ac) {
            const uint64_t mirrored4 = l.mirrored | uint64_t(1) << (63u - n2);
            const uint64_t d = l.diffs | (l.known >> n2) | (known4 >> n1);
            const uint64_t md = l.mirrored_diffs | (l.mirrored << n2) | (mirrored4 << n1);
            m &= ac_of_six(l.ac_takes, d, md >> (63u - n1), md >> (63u - n2), md >> uint32_t(63 - l.kn[0]),
                           md >> uint32_t(63 - l.kn[1]), md >> uint32_t(63 - l.kn[2]));
        }
        if (l.pairs) {
            const uint32_t more = uint32_t(l.known >> (n2 + 1) & 1) + uint32_t(known4 >> (n1 + 1) & 1);
            m &= pairs_taking(l.small, known4 | uint64_t(1) << n1, l.pairs3 + more);
        }
        masks[i] = m;
    }
}

#if defined(__x86_64__)

// The fifths four at a time, in the wide vector instructions: fifth i + k in lane k, a row at a
// time over all fifths, as the plain pass goes. The build targets processors without them, so
// only these functions use them, and only where wide() found them.
#define WIDE [[gnu::target("avx2,bmi,bmi2,popcnt,lzcnt")]]

// The values of the fifths i..i+3 from a table of them by free position p at [p + 3] (the
// fifth i at position top - 1 - i).
WIDE inline __m128i fifths_of(const uint32_t* by_position, int top, int i)
{
    const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(by_position + (top - 1 - i)));
    return _mm_shuffle_epi32(up, _MM_SHUFFLE(0, 1, 2, 3));
}

WIDE inline __m256i load4(const uint64_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
WIDE inline void and4(uint64_t* p, __m256i m)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_and_si256(load4(p), m));
}
WIDE inline __m256i every(uint64_t v) { return _mm256_set1_epi64x(int64_t(v)); }

// Four 64-bit lanes as the generic rows of row_pruning.h read them: shifts stay logical.
using u64x4 = uint64_t __attribute__((vector_size(32)));
WIDE inline u64x4 as_lanes(__m256i v) { return (u64x4)v; }
WIDE inline __m256i as_m256(u64x4 v) { return (__m256i)v; }

// All ones in the lanes where v has the bit `bit` (one in each lane), else none.
WIDE inline __m256i set_of(__m256i v, __m256i bit) { return _mm256_cmpeq_epi64(_mm256_and_si256(v, bit), bit); }

// The AC row and the neighbouring pairs four lanes at a time, as ac_of_six and pairs_taking
// have them.
struct wide_rows {
    __m256i nibble, nibble_bits, takes_table, bit[6];

    WIDE explicit wide_rows(const std::array<uint8_t, 16>* ac_takes)
    {
        nibble = _mm256_set1_epi8(0x0f);
        nibble_bits = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3, 1, 2,
                                       2, 3, 2, 3, 3, 4);
        takes_table = ac_takes ? _mm256_broadcastsi128_si256(
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(ac_takes->data())))
                               : _mm256_setzero_si256();
        for (size_t k = 0; k < 6; ++k)
            bit[k] = every(uint64_t(1) << k);
    }
    // The AC row's last numbers from the differences `d` of the five known numbers and, for
    // each of them, the last numbers whose difference to it is one of those.
    WIDE __m256i ac(__m256i d, __m256i r0, __m256i r1, __m256i r2, __m256i r3, __m256i r4) const
    {
        // The known differences counted by nibbles, each lane's count in its low byte.
        const __m256i low = _mm256_and_si256(d, nibble), high = _mm256_and_si256(_mm256_srli_epi16(d, 4), nibble);
        const __m256i ones =
            _mm256_add_epi8(_mm256_shuffle_epi8(nibble_bits, low), _mm256_shuffle_epi8(nibble_bits, high));
        const __m256i takes = _mm256_shuffle_epi8(takes_table, _mm256_sad_epu8(ones, _mm256_setzero_si256()));
        const u64x4 when[6] = {as_lanes(set_of(takes, bit[0])), as_lanes(set_of(takes, bit[1])),
                               as_lanes(set_of(takes, bit[2])), as_lanes(set_of(takes, bit[3])),
                               as_lanes(set_of(takes, bit[4])), as_lanes(set_of(takes, bit[5]))};
        u64x4 m;
        ac_by_shared(m, as_lanes(r0), as_lanes(r1), as_lanes(r2), as_lanes(r3), as_lanes(r4), when);
        return as_m256(m);
    }
    // The pairs' last numbers for the five known numbers, `ok` the row's allowed counts from
    // theirs on (bit 0: no more).
    WIDE __m256i pairs(__m256i known, __m256i ok) const
    {
        u64x4 m;
        pairs_by_count(m, as_lanes(known), as_lanes(set_of(ok, bit[0])), as_lanes(set_of(ok, bit[1])),
                       as_lanes(set_of(ok, bit[2])));
        return as_m256(m);
    }
};

// A joined table's last numbers, read at each fifth's step; whether a fifth's step ran past it.
WIDE bool wide_tables(const uint64_t* last, uint32_t left, const uint32_t* at_position, int top, int count,
                      uint64_t* masks)
{
    const __m128i limit = _mm_set1_epi32(int32_t(left));
    __m128i in_all = _mm_set1_epi32(-1);
    for (int i = 0; i < count; i += 4) {
        const __m128i at = fifths_of(at_position, top, i);
        const __m128i in = _mm_cmpgt_epi32(limit, at);
        in_all = _mm_and_si128(in_all, in);
        and4(masks + i, _mm256_i32gather_epi64(reinterpret_cast<const long long*>(last), _mm_and_si128(at, in), 8));
    }
    return _mm_movemask_epi8(in_all) != 0xffff;
}

// The AC row for the fifths under a four whose state has these bits.
WIDE void wide_ac(const std::array<uint8_t, 16>& takes_of, uint64_t known, uint64_t mirrored, uint64_t diffs,
                  uint64_t mirrored_diffs, const std::array<int32_t, 4>& kn, const uint32_t* lane_free, int top,
                  int count, uint64_t* masks)
{
    const wide_rows rows(&takes_of);
    const __m256i known4 = every(known), mirrored4 = every(mirrored), diffs4 = every(diffs),
                  mirrored_diffs4 = every(mirrored_diffs), top_bit = every(63);
    __m128i from[4];
    for (size_t k = 0; k < 4; ++k)
        from[k] = _mm_cvtsi32_si128(63 - kn[k]);
    for (int i = 0; i < count; i += 4) {
        const __m256i n = _mm256_cvtepu32_epi64(fifths_of(lane_free, top, i));
        const __m256i d = _mm256_or_si256(diffs4, _mm256_srlv_epi64(known4, n));
        const __m256i md = _mm256_or_si256(mirrored_diffs4, _mm256_sllv_epi64(mirrored4, n));
        and4(masks + i, rows.ac(d, _mm256_srlv_epi64(md, _mm256_sub_epi64(top_bit, n)), _mm256_srl_epi64(md, from[0]),
                                _mm256_srl_epi64(md, from[1]), _mm256_srl_epi64(md, from[2]),
                                _mm256_srl_epi64(md, from[3])));
    }
}

// The neighbouring pairs for the fifths under four known numbers with `pairs4` pairs; `small`
// is the row's allowed counts.
WIDE void wide_pairs(uint64_t small, uint64_t known, uint32_t pairs4, const uint32_t* lane_free, int top, int count,
                     uint64_t* masks)
{
    const wide_rows rows(nullptr);
    const __m256i known4 = every(known), one = every(1), small4 = every(small), base = every(pairs4 + 8);
    for (int i = 0; i < count; i += 4) {
        const __m256i n = _mm256_cvtepu32_epi64(fifths_of(lane_free, top, i));
        const __m256i more = _mm256_and_si256(_mm256_srlv_epi64(known4, _mm256_add_epi64(n, one)), one);
        and4(masks + i, rows.pairs(_mm256_or_si256(known4, _mm256_sllv_epi64(one, n)),
                                   _mm256_srlv_epi64(small4, _mm256_add_epi64(base, more))));
    }
}

// The pairs four at a time, pair i + k in lane k: the four's state from the three's as
// row_pruning::with makes it for a number below all three, then each row as for the fifths.
WIDE void wide_pairs_of_three(const pair_lanes& l, uint64_t* masks)
{
    // Read once: the masks' stores might otherwise be taken to change them.
    const int count = l.count;
    const uint32_t tables = l.tables;
    const uint32_t *const fifth = l.fifth, *const fourth = l.fourth;
    const uint64_t* const below = l.below;
    const bool ac = l.ac, pairs = l.pairs;
    const long long* last[row_pruning::most_bounds];
    const uint32_t* steps[row_pruning::most_bounds];
    __m128i base[row_pruning::most_bounds];
    for (uint32_t t = 0; t < tables; ++t) {
        last[t] = reinterpret_cast<const long long*>(l.last[t]);
        steps[t] = l.steps[t];
        base[t] = _mm_set1_epi32(int32_t(l.base[t]));
    }
    const __m256i known = every(l.known), mirrored = every(l.mirrored), diffs = every(l.diffs),
                  mirrored_diffs = every(l.mirrored_diffs), top_bit = every(63), fixed = every(l.fixed_mask);
    __m128i from[3];
    for (size_t k = 0; k < 3; ++k)
        from[k] = _mm_cvtsi32_si128(63 - l.kn[k]);
    const wide_rows rows(&l.ac_takes);
    const __m256i one = every(1), small = every(l.small), base8 = every(l.pairs3 + 8);
    for (int i = 0; i < count; i += 4) {
        const __m256i n1 = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(fifth + i)));
        const __m256i n2 = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(fourth + i)));
        __m256i m = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(below + i)), fixed);
        for (uint32_t t = 0; t < tables; ++t) {
            const __m128i at =
                _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(steps[t] + i)), base[t]);
            m = _mm256_and_si256(m, _mm256_i32gather_epi64(last[t], at, 8));
        }
        const __m256i known4 = _mm256_or_si256(known, _mm256_sllv_epi64(one, n2));
        if (ac) {
            const __m256i mirrored4 = _mm256_or_si256(mirrored, _mm256_sllv_epi64(one, _mm256_sub_epi64(top_bit, n2)));
            const __m256i d4 = _mm256_or_si256(diffs, _mm256_srlv_epi64(known, n2));
            const __m256i md4 = _mm256_or_si256(mirrored_diffs, _mm256_sllv_epi64(mirrored, n2));
            const __m256i d = _mm256_or_si256(d4, _mm256_srlv_epi64(known4, n1));
            const __m256i md = _mm256_or_si256(md4, _mm256_sllv_epi64(mirrored4, n1));
            m = _mm256_and_si256(m, rows.ac(d, _mm256_srlv_epi64(md, _mm256_sub_epi64(top_bit, n1)),
                                            _mm256_srlv_epi64(md, _mm256_sub_epi64(top_bit, n2)),
                                            _mm256_srl_epi64(md, from[0]), _mm256_srl_epi64(md, from[1]),
                                            _mm256_srl_epi64(md, from[2])));
        }
        if (pairs) {
            const __m256i more =
                _mm256_add_epi64(_mm256_and_si256(_mm256_srlv_epi64(known, _mm256_add_epi64(n2, one)), one),
                                 _mm256_and_si256(_mm256_srlv_epi64(known4, _mm256_add_epi64(n1, one)), one));
            m = _mm256_and_si256(m, rows.pairs(_mm256_or_si256(known4, _mm256_sllv_epi64(one, n1)),
                                               _mm256_srlv_epi64(small, _mm256_add_epi64(base8, more))));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(masks + i), m);
    }
}

#undef WIDE

#else
// Never called: wide() is false.
void wide_pairs_of_three(const pair_lanes&, uint64_t*) {}
bool wide_tables(const uint64_t*, uint32_t, const uint32_t*, int, int, uint64_t*) { return false; }
void wide_ac(const std::array<uint8_t, 16>&, uint64_t, uint64_t, uint64_t, uint64_t, const std::array<int32_t, 4>&,
             const uint32_t*, int, int, uint64_t*)
{
}
void wide_pairs(uint64_t, uint64_t, uint32_t, const uint32_t*, int, int, uint64_t*) {}
#endif

} // namespace

void row_pruning::last_numbers_of_fifths(const four& f, int top, uint64_t* masks, bool* decided) const
{
    const int count = top - 1;  // the fifths at positions top..2
    if (count <= 0)
        return;
    // The quick case needs every fifth below the four: a fixed number under the top fifth
    // leaves all of them to the general case.
    if (!f.quick || free_[size_t(top - 1)] >= f.kn[0]) {
        for (int i = 0; i < count; ++i)
            masks[i] = last_numbers(f, free_[size_t(top - 1 - i)], top - 1 - i, decided[i]);
        return;
    }
    const state& s = *f.s;
    const bool lanes = wide();
    // A fifth whose sum runs past a table goes to the general case, found again at the end.
    bool beyond = false;
    for (int i = 0; i < count; ++i)
        masks[i] = prefix_[size_t(top - 1 - i)] & f.fixed_mask;
    // The lanes past the last fifth are worked out too, and nothing reads them.
    for (int i = count; lanes && i % 4; ++i)
        masks[i] = 0;
    for (uint32_t t = 0; t < f.tables; ++t) {
        const uint64_t* last = f.last[t];
        const uint32_t left = f.left[t];
        if (lanes) {
            beyond |= wide_tables(last, left, joined_[t].at_position.data(), top, count, masks);
            continue;
        }
        const auto& weight = joined_[t].weight;
        for (int i = 0; i < count; ++i) {
            const uint32_t at = weight[free_[size_t(top - 1 - i)]];
            const bool in = at < left;
            beyond |= !in;
            masks[i] &= last[in ? at : 0];
        }
    }
    for (uint32_t index : others_) {
        const bound& b = bounds_[index];
        if (b.k == kind::ac) {
            if (lanes) {
                wide_ac(b.ac_takes, s.known, s.mirrored, s.diffs, s.mirrored_diffs, f.kn, lane_free_.data(), top,
                        count, masks);
                continue;
            }
            // Every known number lies above the fifth n: its differences to them are k - n, and
            // the fifth's own reach is the only one that moves with it.
            std::array<uint32_t, 4> from{};
            for (size_t k = 0; k < 4; ++k)
                from[k] = uint32_t(63 - f.kn[k]);
            for (int i = 0; i < count; ++i) {
                const uint32_t n = free_[size_t(top - 1 - i)];
                const uint64_t diffs = s.diffs | (s.known >> n);
                const uint64_t mirrored = s.mirrored_diffs | (s.mirrored << n);
                masks[i] &= ac_of_six(b.ac_takes, diffs, mirrored >> (63u - n), mirrored >> from[0], mirrored >> from[1],
                                      mirrored >> from[2], mirrored >> from[3]);
            }
        } else if (b.k == kind::pos_diff) {
            if (b.a != 1)
                continue;
            for (int i = 0; i < count; ++i)
                masks[i] &= reversed_window(b.reversed, 127 - int32_t(free_[size_t(top - 1 - i)]));
        } else {
            // The pairs (quick_ holds only the kinds read_straight names): those of the four, and
            // one more where the fifth lies just under one of them.
            const uint32_t pairs4 = uint32_t(bits_set(s.known & (s.known >> 1)));
            if (lanes) {
                wide_pairs(b.small, s.known, pairs4, lane_free_.data(), top, count, masks);
                continue;
            }
            for (int i = 0; i < count; ++i) {
                const uint32_t n = free_[size_t(top - 1 - i)];
                const uint64_t known = s.known | uint64_t(1) << n;
                masks[i] &= pairs_taking(b.small, known, pairs4 + uint32_t(s.known >> (n + 1) & 1));
            }
        }
    }
    for (int i = 0; i < count; ++i)
        decided[i] = covers_all_;
    if (!beyond)
        return;
    for (int i = 0; i < count; ++i) {
        const uint8_t n = free_[size_t(top - 1 - i)];
        bool in = true;
        for (uint32_t t = 0; t < f.tables; ++t)
            in = in && joined_[t].weight[n] < f.left[t];
        if (!in)
            masks[i] = last_numbers(with(s, n), top - 1 - i, decided[i]);
    }
}

int row_pruning::last_numbers_of_pairs(const state& three, int top, uint64_t* masks, bool* decided) const
{
    if (!pairs_at_once_ || top < 3 || bits_set(three.known) != 3)
        return -1;
    pair_lanes l;
    const uint32_t start = pair_start_[size_t(top)];
    l.count = int(pair_fifth_.size() - 3 - start);
    l.fifth = pair_fifth_.data() + start;
    l.fourth = pair_fourth_.data() + start;
    l.below = pair_below_.data() + start;
    l.kn = lowest_numbers<3>(three.known);
    // The tables' digits stay apart only while no two free numbers lift a sum to its table's
    // length; past that the enumeration asks of each four.
    for (const joined_table& j : joined_) {
        uint32_t at = 0;
        if (!joined_at(j, three.sums.data(), &joined_table::member::below_two, at))
            return -1;
        l.last[l.tables] = j.last.data();
        l.base[l.tables] = at;
        l.steps[l.tables] = pair_steps_[l.tables].data() + start;
        ++l.tables;
    }
    l.fixed_mask = ~uint64_t(0);
    l.known = three.known;
    l.mirrored = three.mirrored;
    l.diffs = three.diffs;
    l.mirrored_diffs = three.mirrored_diffs;
    l.ac_takes.fill(0xff);
    l.small = ~uint64_t(0);
    l.pairs3 = uint32_t(bits_set(three.known & (three.known >> 1)));
    for (uint32_t i : others_) {
        const bound& b = bounds_[i];
        if (b.k == kind::ac) {
            l.ac = true;
            for (size_t d = 0; d < l.ac_takes.size(); ++d)
                l.ac_takes[d] &= b.ac_takes[d];
        } else if (b.k == kind::pairs) {
            l.pairs = true;
            l.small &= b.small;
        } else {
            // A difference from the last number, which pairs_at_once_ takes only where r[a] is
            // one of the three, from a = 3 on.
            l.fixed_mask &= reversed_window(b.reversed, 127 - l.kn[size_t(b.a - 3)]);
        }
    }
    if (wide())
        wide_pairs_of_three(l, masks);
    else
        pairs_of_three(l, masks);
    std::fill(decided, decided + l.count, covers_all_);
    return l.count;
}

uint64_t row_pruning::last_numbers_in_general(const state& s, int below, bool& decided) const
{
    decided = false;
    part p = part_of(s, below, 1, false);
    if (!p.pool)
        return 0;
    // Whether the last number is below every known one: then the known numbers are the top five
    // positions and its gap to the lowest of them is the only gap still open.
    const int32_t top = 63 - std::countl_zero(p.pool);
    const bool lowest = p.kc == 5 && p.kn[0] > top;
    uint64_t m = p.pool;
    bool exact = true;
    for (const by_table& t : tables_) {
        const uint32_t sum = uint32_t(p.sums[t.index]);
        m &= sum < t.size ? t.last[sum] : last_allowed(bounds_[t.index], p, lowest, exact);
    }
    if (!m)
        return 0;
    for (uint32_t i : others_) {
        const bound& b = bounds_[i];
        // The common rows of a short set without the detour through the general case, and
        // without a branch on their outcome, which no predictor guesses.
        if (lowest && b.k == kind::ac) {
            m &= last_ac(b, p.diffs, p.mirrored_diffs, p.kn);
        } else if (lowest && b.k == kind::pos_diff && b.b == 0) {
            m &= reversed_window(b.reversed, 127 - p.kn[size_t(b.a - 1)]);
        } else if (b.k == kind::pairs) {
            m &= last_pairs(b, p.known);
        } else {
            m &= last_allowed(b, p, lowest, exact);
            if (!m)
                return 0;
        }
    }
    decided = exact && covers_all_;
    return m;
}

uint64_t row_pruning::last_allowed(const bound& b, part& p, bool lowest, bool& exact) const
{
    constexpr uint64_t all = ~uint64_t(0);
    const row_membership& allowed = *b.allowed;
    auto known_sum = [&] { return p.sums[b.index]; };
    if (!b.last_by_sum.empty() && uint32_t(known_sum()) < uint32_t(b.last_by_sum.size()))
        return b.last_by_sum[size_t(known_sum())];
    switch (b.k) {
    case kind::lane:
        if (b.classes) {
            const int32_t sum = known_sum();
            uint64_t m = 0;
            if (b.identity) {
                if (sum >= 0 && sum <= row_membership::bit_span - 64) {
                    m |= allowed.window(sum) & b.identity;
                } else {
                    for (uint64_t i = b.identity & p.pool; i; i &= i - 1)
                        if (allowed.contains(sum + std::countr_zero(i)))
                            m |= i & (0 - i);
                }
            }
            for (const auto& [w, members] : b.by_weight)
                if (allowed.contains(sum + w))
                    m |= members;
            return m;
        }
        break;
    case kind::lane_abs: case kind::lane_aver: case kind::lane_tail: {
        // Few rows of this kind: the value of each last number on its own.
        const int64_t sum = known_sum();
        uint64_t m = 0;
        for (uint64_t i = p.pool; i; i &= i - 1) {
            const int64_t x = sum + b.weight[size_t(std::countr_zero(i))];
            if (allowed.contains(int32_t(value_of_sum(b, x))))
                m |= i & (0 - i);
        }
        return m;
    }
    case kind::distance: {
        int32_t d = 0;
        for (int i = 0; i < p.kc; ++i)
            d = std::max(d, distance_[size_t(p.kn[size_t(i)])]);
        uint64_t m = 0;
        for (uint64_t i = p.pool; i; i &= i - 1)
            if (allowed.contains(std::max(d, distance_[size_t(std::countr_zero(i))])))
                m |= i & (0 - i);
        return m;
    }
    case kind::tails: {
        uint32_t t = 0;
        for (int i = 0; i < p.kc; ++i)
            t |= 1u << (p.kn[size_t(i)] % 10);
        uint64_t same = 0;
        for (uint32_t d = 0; d < 10; ++d)
            if (t >> d & 1)
                same |= by_tail_[d];
        const int32_t n = bits_set(t);
        return (allowed.contains(n) ? same : 0) | (allowed.contains(n + 1) ? ~same : 0);
    }
    case kind::pairs: {
        const uint64_t above = p.known >> 1, under = p.known << 1;  // v + 1 known, v - 1 known
        const int32_t n = bits_set(p.known & (p.known >> 1));
        return (allowed.contains(n) ? ~(above | under) : 0) | (allowed.contains(n + 1) ? (above ^ under) : 0) |
               (allowed.contains(n + 2) ? (above & under) : 0);
    }
    default: break;
    }
    if (lowest) {
        // r[0] is the last number, r[1..5] the known ones.
        auto r = [&](int a) { return p.kn[size_t(a - 1)]; };
        switch (b.k) {
        case kind::position:
            if (b.a == 0)
                return allowed.window(0);
            return allowed.contains(r(b.a)) ? all : 0;
        case kind::pos_sum:
            if (b.b == 0)
                return allowed.window(r(b.a));
            return allowed.contains(r(b.a) + r(b.b)) ? all : 0;
        case kind::pos_diff:
            // Bit v: whether r[a] - v is allowed, that is reversed bit 127 - r[a] + v.
            if (b.b == 0)
                return reversed_window(b.reversed, 127 - r(b.a));
            return allowed.contains(r(b.a) - r(b.b)) ? all : 0;
        case kind::widest: case kind::narrowest: {
            int32_t widest = 1, narrowest = INT32_MAX;
            for (int a = 1; a < 5; ++a) {
                widest = std::max(widest, r(a + 1) - r(a));
                narrowest = std::min(narrowest, r(a + 1) - r(a));
            }
            const int32_t k = r(1);
            // The gap k - v decides where it passes the known one.
            const uint64_t gap_allowed = reversed_window(b.reversed, 127 - k);  // bit v: k - v allowed
            if (b.k == kind::widest)
                return (allowed.contains(widest) ? span_bits(k - widest, k - 1) : 0) | (gap_allowed & span_bits(0, k - widest - 1));
            return (allowed.contains(narrowest) ? span_bits(0, k - narrowest) : 0) |
                   (gap_allowed & span_bits(k - narrowest + 1, k - 1));
        }
        case kind::gap_kinds: {
            uint64_t kinds = 0;
            for (int a = 1; a < 5; ++a)
                kinds |= uint64_t(1) << uint32_t(r(a + 1) - r(a));
            uint64_t repeat = 0;  // v whose gap to r[1] is one of the known gaps
            for (uint64_t g = kinds; g; g &= g - 1) {
                const int32_t v = r(1) - std::countr_zero(g);
                if (v >= 0)
                    repeat |= uint64_t(1) << uint32_t(v);
            }
            const int32_t n = bits_set(kinds);
            return (allowed.contains(n) ? repeat : 0) | (allowed.contains(n + 1) ? ~repeat : 0);
        }
        case kind::class_pairs: {
            int32_t both = 0;
            for (int a = 1; a < 5; ++a)
                both += int32_t((b.members >> r(a)) & (b.members >> r(a + 1)) & 1);
            const uint64_t joins = (b.members >> r(1) & 1) ? b.members : 0;
            return (allowed.contains(both) ? ~joins : 0) | (allowed.contains(both + 1) ? joins : 0);
        }
        case kind::run: {
            // The run that starts at r[1] grows by one when the last number is r[1] - 1.
            int32_t longest = 1, first_run = 1;
            for (uint64_t m = p.known & (p.known >> 1); m; m &= m >> 1)
                ++longest;
            while (first_run < 5 && r(first_run + 1) == r(1) + first_run)
                ++first_run;
            const uint64_t next = uint64_t(1) << uint32_t(r(1) - 1);
            return (allowed.contains(longest) ? ~next : 0) | (allowed.contains(std::max(longest, first_run + 1)) ? next : 0);
        }
        case kind::ac:
            return last_ac(b, p.diffs, p.mirrored_diffs, p.kn);
        case kind::pos_abs:
            if (b.a == 0) {
                if (b.ref < 0 || b.ref > 63)
                    break;
                const uint32_t ref = uint32_t(b.ref);
                // ref - v for v up to ref, v - ref above it.
                return (reversed_window(b.reversed, int32_t(127 - ref)) & span_bits(0, int32_t(ref))) |
                       ((allowed.window(0) << ref) & span_bits(int32_t(ref), 63));
            } else {
                int64_t l = r(b.a), h = r(b.a);
                abs_range(l, h, b.ref);
                return allowed.contains(int32_t(l)) ? all : 0;
            }
        default: break;
        }
    }
    exact = false;
    return may_meet(b, p) ? all : 0;
}

bool row_pruning::may_meet(const bound& b, part& p) const
{
    switch (b.k) {
    case kind::position: case kind::pos_sum: case kind::pos_diff: case kind::pos_abs:
    case kind::widest: case kind::narrowest: case kind::ac:
        if (!p.have_positions)
            find_positions(p);
        break;
    default: break;
    }
    const int more = p.more, kc = p.kc;
    const auto& kn = p.kn;
    const auto& lo = p.lo;
    const auto& hi = p.hi;
    int64_t l = 0, h = 0;
    switch (b.k) {
    case kind::lane: case kind::lane_abs: case kind::lane_aver: case kind::lane_tail: {
        const int64_t sum = p.sums[b.index];
        l = sum + b.least[size_t(p.below)][size_t(more)];
        h = sum + b.most[size_t(p.below)][size_t(more)];
        if (b.k == kind::lane_abs) {
            abs_range(l, h, b.ref);
        } else if (b.k == kind::lane_aver) {
            l = (l + 3) / 6;
            h = (h + 3) / 6;
        } else if (b.k == kind::lane_tail) {
            if (h - l >= 9)
                return true;
            for (int64_t x = l; x <= h; ++x)
                if (b.allowed->contains(int32_t(x % 10)))
                    return true;
            return false;
        }
        break;
    }
    case kind::position: l = lo[b.a]; h = hi[b.a]; break;
    case kind::pos_sum: l = lo[b.a] + lo[b.b]; h = hi[b.a] + hi[b.b]; break;
    case kind::pos_diff:
        l = std::max<int64_t>(lo[b.a] - hi[b.b], b.a - b.b);
        h = hi[b.a] - lo[b.b];
        break;
    case kind::pos_abs:
        l = lo[b.a];
        h = hi[b.a];
        abs_range(l, h, b.ref);
        break;
    case kind::tails: {
        uint32_t t = 0;
        for (int i = 0; i < kc; ++i)
            t |= 1u << (kn[size_t(i)] % 10);
        l = bits_set(t);
        h = std::min<int64_t>(l + more, bits_set(t | prefix_tails_[size_t(p.below)]));
        break;
    }
    case kind::pairs:
        l = bits_set(p.known & (p.known >> 1));
        h = std::min<int64_t>(5, l + more + std::min(more, bits_set(p.pool & (p.known << 1))));
        break;
    case kind::run: {
        int32_t longest = 1;
        for (uint64_t m = p.known & (p.known >> 1); m; m &= m >> 1)
            ++longest;
        l = longest;
        h = 6;
        break;
    }
    case kind::widest: {
        int32_t w = 1;
        for (int i = 0; i < p.cc; ++i)
            w = std::max(w, p.certain[size_t(i)]);
        l = w;
        h = std::max(w, hi[5] - lo[0] - 4);
        break;
    }
    case kind::narrowest: {
        int32_t n = hi[5] - lo[0];
        for (int i = 0; i < p.cc; ++i)
            n = std::min(n, p.certain[size_t(i)]);
        l = 1;
        h = n;
        break;
    }
    case kind::gap_kinds: {
        uint64_t kinds = 0;
        for (int i = 0; i < p.cc; ++i)
            kinds |= uint64_t(1) << uint32_t(p.certain[size_t(i)] & 63);
        l = std::max(1, bits_set(kinds));
        h = std::min(5, bits_set(kinds) + (5 - p.cc));
        break;
    }
    case kind::ac: {
        const uint64_t diffs = p.diffs;
        const int32_t d = bits_set(diffs & ~uint64_t(1));
        l = d - 5;
        h = std::min({15, d + 15 - kc * (kc - 1) / 2, hi[5] - lo[0]}) - 5;
        break;
    }
    case kind::class_pairs: {
        int32_t both = 0;
        for (int i = 0; i + 1 < kc; ++i)
            both += int32_t((p.certain_pairs >> i) & 1) & int32_t((b.members >> kn[size_t(i)]) & 1) &
                    int32_t((b.members >> kn[size_t(i + 1)]) & 1);
        l = both;
        h = both + (5 - p.cc);
        break;
    }
    case kind::distance: {
        int32_t d = 0;
        for (int i = 0; i < kc; ++i)
            d = std::max(d, distance_[size_t(kn[size_t(i)])]);
        l = d;
        h = more > 0 ? std::max(d, prefix_distance_[size_t(p.below)]) : d;
        break;
    }
    case kind::none: return true;  // never a bound
    }
    return b.allowed->any_in(l, h);
}
