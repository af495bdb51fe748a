#pragma once
// The red filter without its window: the conditions of one run frozen into a snapshot, the test
// of one combination against them with its tolerance, the enumeration of the selectable numbers,
// the re-test of stored results and the ordering rules both keep.
//
// A run never reads a control or a shared list while it works: the tab freezes everything into a
// `filter_conditions` first, and every worker evaluates candidates on its own copy of the cut
// history, so a run on several threads gives exactly the results, order and codes of one thread.
#include "combination/result_list.h"
#include "combination/row_context.h"
#include "combination/zh_state.h"
#include "core/combination_stats.h"
#include "core/condition_state.h"
#include "core/formula.h"
#include "core/u_s_dm.h"

#include <algorithm>
#include <array>
#include <bit>
#include <type_traits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// Codes a tolerated miss leaves: the standard rows leave their slot number 1..121.
enum : uint8_t {
    code_exact = 0,
    code_custom = 122,
    code_group = 123,
    code_tail = 124,
};

// Everything a run tests, frozen when the run starts.
struct filter_conditions {
    int32_t red_max = 33;
    std::array<bool, 81> selectable{};  // kxflag, by number
    std::array<bool, 81> fixed{};       // dmflag, by number

    // The checked standard rows, the two range rows among them, and the values of the history
    // they read. Without a context each worker builds its own from its copy of the history.
    row_checks rows;
    std::shared_ptr<const row_context> row_values_of_history;

    bool notequaldist = false;
    bool specnext = false;
    bool nothistory = false;
    // The history table of the tab, filled from the cut history; only read while a run works.
    const tzh_state* history = nullptr;

    struct group_cond {
        uint64_t members = 0;  // bit n: main number n belongs to the group
        bool rc = false;
        row_membership counts;
    };
    std::vector<group_cond> groups;  // only entries with allowed counts

    struct tail_cond {
        uint16_t digits = 0;  // bit d: tail digit d belongs to the group
        bool onlyone = false;
        bool rc = false;
        row_membership counts;
    };
    std::vector<tail_cond> tails;

    struct custom_cond {
        formula_ptr formula;
        bool rc = false;
        row_membership values;
    };
    std::vector<custom_cond> customs;  // only entries with allowed values

    bool total_on = false;
    int32_t total_from = 0, total_to = 0;

    int32_t dancount = 0;  // fixed numbers when the re-test began (mode 1)
};

// Copies the three user condition lists into the snapshot, as the test reads them: an entry with
// an empty value list takes no part. A master box that is off leaves its list out.
void take_user_lists(filter_conditions& c, bool selfcond_on, const tselfcond& groups, bool wsset_on,
                     const twsset& tails, bool selfzb_on, const tselfzb& customs);

// One worker's evaluation place: its own copy of the cut history, with room for the candidate
// draw after the last real one.
class filter_worker {
public:
    // `rows`: the values of this same history, when the caller already has them.
    filter_worker(const filter_conditions& c, const t_s_dm& history, std::shared_ptr<const row_context> rows = {});

    // The test of six distinct numbers (any order). mode 0: a new combination; mode 1: a stored
    // result under re-test, which must still be made of selectable or fixed numbers and hold as
    // many fixed numbers as when the re-test began. Returns the pass flag; `code` is 0 when no
    // condition missed, else the code of a tolerated miss. The platform error of a formula
    // (division by zero) passes through; the store holds its history again either way.
    // `rows_met`: the caller knows that the combination meets every standard row of the set
    // without a tolerated miss, so they are not valued again.
    bool test(const six_numbers& combo, int mode, uint8_t& code, bool rows_met = false);

    t_s_dm& store() { return store_; }
    // The values of the history the standard rows read; empty when no row is checked.
    const std::shared_ptr<const row_context>& row_values() const { return rows_; }

private:
    const filter_conditions& c_;
    t_s_dm store_;
    int32_t history_count_;
    std::shared_ptr<const row_context> rows_;
};

// The selectable numbers the enumeration places besides the fixed ones: kx_list without the
// fixed numbers, ascending.
struct enumeration_plan {
    std::vector<uint8_t> fixed;       // ascending
    std::vector<uint8_t> free;        // ascending
    int32_t need = 0;                 // numbers taken from `free`
    int64_t total = 0;                // combinations enumerated (C(free, need), 0 when impossible)
};
enumeration_plan plan_enumeration(const std::vector<uint8_t>& kx_list, const std::array<bool, 81>& fixed);

// The chosen positions of combination index `first` (c[1..need], 1-based in `free`, ascending);
// false when first..last-1 holds none.
bool enumeration_start(const enumeration_plan& plan, int64_t first, int64_t last, std::array<int, 7>& c);

// Calls `visit` for combinations index first..last-1 of the enumeration order: the fixed numbers
// with the largest free ones first, each combination read from its largest number down in
// decreasing order (for 1..8: 3 4 5 6 7 8, 2 4 5 6 7 8, 1 4 5 6 7 8, 2 3 5 6 7 8 … 1 2 3 4 5 6).
// The combination is handed over ascending. A template, so a run's test of every candidate is
// a direct call.
template <class Visit>
void enum_combos(const enumeration_plan& plan, int64_t first, int64_t last, Visit&& visit)
{
    last = std::min(last, plan.total);
    std::array<int, 7> c;
    if (!enumeration_start(plan, first, last, c))
        return;
    const int r = plan.need;
    six_numbers x{};
    const bool no_fixed = plan.fixed.empty();
    for (int64_t t = first; t < last; ++t) {
        if (no_fixed) {
            for (size_t o = 0; o < 6; ++o)
                x[o] = plan.free[size_t(c[o + 1] - 1)];
        } else {
            // Fixed and chosen numbers are both ascending: merge them.
            size_t fi = 0, ci = 1, o = 0;
            while (o < 6) {
                const bool take_fixed =
                    fi < plan.fixed.size() && (ci > size_t(r) || plan.fixed[fi] < plan.free[size_t(c[ci] - 1)]);
                x[o++] = take_fixed ? plan.fixed[fi++] : plan.free[size_t(c[ci++] - 1)];
            }
        }
        visit(x);
        if (t + 1 == last)
            break;
        int j = 1;
        while (j <= r && c[size_t(j)] == j)
            ++j;
        --c[size_t(j)];
        for (int i = j - 1; i >= 1; --i)
            c[size_t(i)] = c[size_t(i + 1)] - 1;
    }
}

// Combinations of n things taken k at a time (n up to 81, k up to 6).
inline constexpr auto combination_counts = [] {
    std::array<std::array<int64_t, 7>, 82> c{};
    for (size_t n = 0; n < c.size(); ++n) {
        c[n][0] = 1;
        for (size_t k = 1; k <= 6; ++k)
            c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
    }
    return c;
}();
inline int64_t combinations_of(int n, int k)
{
    return n < 0 || n > 81 || k < 0 || k > 6 ? 0 : combination_counts[size_t(n)][size_t(k)];
}

// The combinations of x[1..5] (bytes 1..5 of `upper`) with each last number of m (a bit each),
// the largest first, one by one.
template <class Visit>
[[gnu::always_inline]] inline void visit_each_lowest(Visit& visit, uint64_t upper, uint64_t m, bool decided)
{
    static_assert(std::endian::native == std::endian::little);
    while (m) {
        const int number = 63 - std::countl_zero(m);
        const uint64_t word = upper | uint64_t(number);
        six_numbers y;
        std::memcpy(y.data(), &word, y.size());
        visit(y, decided);
        m &= ~(uint64_t(1) << number);
    }
}
// The same at once where the visitor takes them so.
template <class Visit>
[[gnu::always_inline]] inline void visit_lowest(Visit& visit, uint64_t upper, uint64_t m, bool decided)
{
    if constexpr (requires { visit.lowest(upper, m, decided); })
        visit.lowest(upper, m, decided);
    else
        visit_each_lowest(visit, upper, m, decided);
}

// enum_combos over the same combinations in the same order, skipping every part that `pruner`
// rules out (numbers of 1..63 only). The pruner keeps a state of each part: start(fixed), then
// with(state, number) for each number chosen. may_pass(state, below, more) is asked before the
// numbers below a chosen one are placed, with the `below` smallest free numbers left to choose
// from and the `more` still to choose; false skips every combination of that part. With one
// number left, last_numbers(state, below, decided) gives
// the free numbers that may still complete the part, and only those are visited; visit(x,
// decided) hears whether the pruner found that x meets every standard row; a visitor with
// lowest(upper, m, decided) hears those of one part at once (see visit_lowest). A pruner with
// last_numbers_of_fifths gives the last numbers under four chosen ones for all fifths at once,
// and a visitor with fifths(upper4, free, top, masks, decided) hears them so: the fifth
// free[top - 1 - i] with the last numbers masks[i], for i of 0..top-2. A pruner with
// last_numbers_of_pairs gives them under three chosen ones for every fourth and fifth at once.
// A pruner's part of four numbers, where it has one.
template <class P>
struct pruner_four {
    using type = bool;
};
template <class P>
    requires requires { typename P::four; }
struct pruner_four<P> {
    using type = typename P::four;
};

template <class Pruner, class Visit>
void enum_combos_pruned(const enumeration_plan& plan, int64_t first, int64_t last, const Pruner& pruner,
                        Visit&& visit)
{
    last = std::min(last, plan.total);
    if (first >= last)
        return;
    const int r = plan.need;
    const int n = int(plan.free.size());
    std::array<uint64_t, 82> prefix{};  // the numbers at free positions 1..i
    for (int i = 0; i < n && i < 81; ++i)
        prefix[size_t(i + 1)] = prefix[size_t(i)] | uint64_t(1) << (plan.free[size_t(i)] & 63);
    using state = typename std::decay_t<Pruner>::state;
    const state root = pruner.start(plan.fixed);
    if (!pruner.may_pass(root, n, r))
        return;
    std::array<uint8_t, 7> chosen{};  // chosen[j]: the free number at level j, chosen[1] the smallest
    six_numbers x{};
    const bool no_fixed = plan.fixed.empty();
    // Without fixed numbers the chosen ones are placed straight into x (x[j - 1] at level j).
    auto leaf = [&](bool decided) {
        if (!no_fixed) {
            size_t fi = 0, ci = 1, o = 0;
            while (o < 6) {
                const bool take_fixed = fi < plan.fixed.size() && (ci > size_t(r) || plan.fixed[fi] < chosen[ci]);
                x[o++] = take_fixed ? plan.fixed[fi++] : chosen[ci++];
            }
        }
        visit(x, decided);
    };
    if (r == 0) {
        leaf(false);
        return;
    }
    // The combinations of the last number m (a bit each) under the chosen ones, the largest first.
    auto visit_last = [&](uint64_t m, bool decided) {
        if (no_fixed) {
            // The commonest case by far: x with its smallest number set, built in a register.
            // Writing the byte into x and reading x whole right after would stall every result
            // on a store the processor cannot forward.
            uint64_t upper = 0;
            for (size_t i = 1; i < x.size(); ++i)
                upper |= uint64_t(x[i]) << (8 * i);
            visit_lowest(visit, upper, m, decided);
        } else {
            while (m) {
                const int number = 63 - std::countl_zero(m);
                chosen[1] = uint8_t(number);
                leaf(decided);
                m &= ~(uint64_t(1) << number);
            }
        }
    };
    // Room for the last numbers of every pair under three chosen ones, where the pruner gives them.
    std::unique_ptr<uint64_t[]> pair_masks;
    std::unique_ptr<bool[]> pair_decided;
    if constexpr (requires { pruner.pairs_room(); }) {
        pair_masks = std::make_unique_for_overwrite<uint64_t[]>(pruner.pairs_room());
        pair_decided = std::make_unique_for_overwrite<bool[]>(pruner.pairs_room());
    }
    // Level j places chosen[j] at free position v (1-based), from the top down; the part under it
    // holds C(v - 1, j - 1) combinations, consecutive in the order.
    auto level = [&](auto& self, int j, int top, int64_t base, const state& known) -> void {
        if constexpr (requires(uint64_t* m, bool* d) { pruner.last_numbers_of_pairs(known, top, m, d); }) {
            // Three chosen, and every part under them wanted: the last numbers of every fourth
            // and fifth under them at once, then visited four by four.
            if (j == 3 && no_fixed && base >= first && base + combinations_of(top, 3) <= last) {
                bool* decided = pair_decided.get();
                if (pruner.last_numbers_of_pairs(known, top, pair_masks.get(), decided) >= 0) {
                    uint64_t upper3 = 0;
                    for (size_t i = 3; i < x.size(); ++i)
                        upper3 |= uint64_t(x[i]) << (8 * i);
                    size_t at = 0;
                    for (int v = top; v >= 3; --v) {
                        const uint64_t upper4 = upper3 | uint64_t(plan.free[size_t(v - 1)]) << 16;
                        if constexpr (requires { visit.fifths(upper4, plan.free.data(), v - 1, pair_masks.get(), decided); }) {
                            visit.fifths(upper4, plan.free.data(), v - 1, pair_masks.get() + at, decided + at);
                        } else {
                            for (int u = v - 1; u >= 2; --u)
                                visit_lowest(visit, upper4 | uint64_t(plan.free[size_t(u - 1)]) << 8,
                                             pair_masks[at + size_t(v - 1 - u)], decided[at + size_t(v - 1 - u)]);
                        }
                        at += size_t(v - 2);
                    }
                    return;
                }
            }
        }
        if constexpr (requires(uint64_t* m, bool* d) { pruner.last_numbers_of_fifths(pruner.with_four(known), top, m, d); }) {
            // Four chosen, and every part under them wanted: their last numbers are worked out
            // for all fifths first, then visited.
            if (j == 2 && base >= first && base + combinations_of(top, 2) <= last) {
                std::array<uint64_t, Pruner::fifths_room> masks;
                std::array<bool, Pruner::fifths_room> decided;
                pruner.last_numbers_of_fifths(pruner.with_four(known), top, masks.data(), decided.data());
                if (no_fixed) {
                    uint64_t upper4 = 0;
                    for (size_t i = 2; i < x.size(); ++i)
                        upper4 |= uint64_t(x[i]) << (8 * i);
                    if constexpr (requires { visit.fifths(upper4, plan.free.data(), top, masks.data(), decided.data()); }) {
                        visit.fifths(upper4, plan.free.data(), top, masks.data(), decided.data());
                    } else {
                        for (int v = top; v >= 2; --v)
                            visit_lowest(visit, upper4 | uint64_t(plan.free[size_t(v - 1)]) << 8,
                                         masks[size_t(top - v)], decided[size_t(top - v)]);
                    }
                } else {
                    for (int v = top; v >= 2; --v) {
                        chosen[2] = plan.free[size_t(v - 1)];
                        visit_last(masks[size_t(top - v)], decided[size_t(top - v)]);
                    }
                }
                return;
            }
        }
        // What the four chosen numbers above the last two decide, worked out at the first fifth.
        typename pruner_four<std::decay_t<Pruner>>::type four;
        bool four_ready = false;
        for (int v = top; v >= j && base < last; --v) {
            const int64_t size = j == 1 ? 1 : combinations_of(v - 1, j - 1);
            if (base + size > first) {
                chosen[size_t(j)] = plan.free[size_t(v - 1)];
                if (no_fixed)
                    x[size_t(j - 1)] = chosen[size_t(j)];
                if (j == 1) {
                    leaf(false);
                } else if (j == 2) {
                    // The last number at positions v - 1 down to 1, order indices base on; those of
                    // first..last-1 only, the largest first.
                    const int64_t from = std::max(first, base), to = std::min(last, base + size);
                    const int highest = (v - 1) - int(from - base), lowest = (v - 1) - int(to - 1 - base);
                    bool decided = false;
                    uint64_t m = 0;
                    if constexpr (requires { pruner.with_four(known); }) {
                        if (!four_ready) {
                            four = pruner.with_four(known);
                            four_ready = true;
                        }
                        m = pruner.last_numbers(four, chosen[2], v - 1, decided);
                    } else {
                        m = pruner.last_numbers(pruner.with(known, chosen[2]), v - 1, decided);
                    }
                    visit_last(m & prefix[size_t(highest)] & ~prefix[size_t(lowest - 1)], decided);
                } else {
                    const state k = pruner.with(known, chosen[size_t(j)]);
                    if (pruner.may_pass(k, v - 1, j - 1))
                        self(self, j - 1, v - 1, base, k);
                }
            }
            base += size;
        }
    };
    level(level, r, n, 0, root);
}

// The whole enumeration of a run: every combination that passes, in enumeration order, ascending;
// codes are not kept (a fresh run leaves them 0). `threads` workers (1 = this thread only)
// split the order in blocks and their passes are joined in order. `tested` counts the tests.
struct run_outcome {
    result_list results;
    int64_t tested = 0;
    int64_t passed = 0;
};
run_outcome run_enumeration(const filter_conditions& c, const t_s_dm& history,
                            const enumeration_plan& plan, int threads);

// The re-test of stored results against the conditions (mode 1), with the result list's own
// rules: a failure is replaced by the last result, which is tested next at that place; a pass
// keeps its code; an exact pass moves ahead of the tolerated ones. Verdicts are worked out on
// `threads` workers and replayed in order, so the outcome is that of one thread.
struct retest_outcome {
    result_list results;
    int64_t passed = 0;
};
retest_outcome run_retest(const filter_conditions& c, const t_s_dm& history, const result_list& old,
                          int threads);

// The exact partition step for a result at 0-based position p that passed with code 0:
// exact results stay ahead of tolerated ones, in the order they had among themselves.
// `exactend` is the 0-based partition index, starting at 0.
void exact_partition(result_list& r, int64_t p, int64_t& exactend);

// The worker count a run uses: every core the process may run on, at least one.
int filter_thread_count();

// 机选组号: n tickets from the whole pool 1..red_max, each the last six numbers of the working
// list after it was shuffled again (every position swapped with a random one), sorted; untested,
// code 0, repeats possible. Draws from the process-wide generator.
result_list random_tickets(int32_t n, int32_t red_max);
// 过滤后机选: every result (with its code) swapped with a random one, in turn.
void shuffle_results(result_list& r);
