// A run skips the parts of the enumeration that no combination of can meet the standard rows:
// what it gives is what testing every combination gives, in the same order, on any number of
// threads, for sets of every kind of row, tolerated misses, fixed numbers and a history without
// a previous draw.
#include "combination/cond_rows.h"
#include "combination/red_filter.h"
#include "combination/row_pruning.h"
#include "core/shared_state.h"
#include "core/zones.h"
#include "filter_fixture.h"
#include "test_support.h"

#include <QRandomGenerator>
#include <map>
#include <gtest/gtest.h>

using namespace filter_fixture;

namespace {

struct pool_scope {
    explicit pool_scope(int pool) : saved(red_max)
    {
        red_max = pool;
        init_zones();
    }
    ~pool_scope()
    {
        red_max = saved;
        init_zones();
    }
    int saved;
};

// The plain path of the pruning while it lasts, where the processor has the wide one.
struct plain_lanes_scope {
    explicit plain_lanes_scope(bool wide = false) : saved(row_pruning::wide()) { row_pruning::wide() = wide; }
    ~plain_lanes_scope() { row_pruning::wide() = saved; }
    bool saved;
};

// Every combination of the plan tested in order by one worker: the run without skipping.
std::vector<tcombo> tested_one_by_one(const filter_conditions& c, const t_s_dm& history, const enumeration_plan& plan)
{
    filter_worker w(c, history);
    std::vector<tcombo> out;
    enum_combos(plan, 0, plan.total, [&](const six_numbers& x) {
        uint8_t code = 0;
        if (w.test(x, 0, code))
            out.push_back(x);
    });
    return out;
}

struct row_entry {
    int32_t slot;
    tseqlist values;
    bool tolerant = false;
};

struct pruning_case {
    const char* name;
    int pool;
    std::vector<uint8_t> selectable;
    std::vector<int> fixed;
    std::vector<row_entry> rows;
    int draws = -1;  // draws of the shared history the run sees; -1 all
    bool ranges = false;
    int total_to = -1;  // tolerated misses allowed, -1 no total
    // Whether every three's pairs of a fourth and a fifth are worked out at once for some parts,
    // on either path; and how many combinations pass, where the case says (-1: not said).
    bool pairs_at_once = false;
    int64_t passing = -1;
};

void PrintTo(const pruning_case& c, std::ostream* os) { *os << c.name; }

tseqlist except_multiples_of_ten(int from, int to)
{
    tseqlist l;
    for (int v = from; v <= to; ++v)
        if (v % 10 != 0)
            l.add(v);
    return l;
}

// The values a row takes on 300 random combinations of the case's numbers, ascending.
std::vector<int32_t> values_taken(QRandomGenerator& g, const row_context& ctx, const pruning_case& c, int32_t slot)
{
    std::vector<int32_t> seen_values;
    for (int t = 0; t < 300; ++t) {
        std::vector<uint8_t> pick = c.selectable;
        for (int f : c.fixed)
            pick.push_back(uint8_t(f));
        six_numbers x{};
        for (size_t o = 0; o < 6; ++o) {
            const size_t j = size_t(g.bounded(int(pick.size())));
            x[o] = pick[j];
            pick.erase(pick.begin() + std::ptrdiff_t(j));
        }
        std::sort(x.begin(), x.end());
        seen_values.push_back(ctx.value(slot, row_context::prepare(x)));
    }
    std::sort(seen_values.begin(), seen_values.end());
    seen_values.erase(std::unique(seen_values.begin(), seen_values.end()), seen_values.end());
    return seen_values;
}

// About five in six of them kept, at least one.
tseqlist some_of(QRandomGenerator& g, const std::vector<int32_t>& seen_values)
{
    tseqlist values;
    for (int32_t v : seen_values)
        if (g.bounded(6) != 0)
            values.add(v);
    if (values.count() == 0)
        values.add(seen_values.front());
    return values;
}

tseqlist random_values(QRandomGenerator& g, const row_context& ctx, const pruning_case& c, int32_t slot)
{
    return some_of(g, values_taken(g, ctx, c, slot));
}

// Random sets: rows of every kind, each allowing a random part of the values its row takes on
// combinations of the pool, a few of them tolerating a miss.
std::vector<pruning_case> random_cases()
{
    std::vector<pruning_case> cases;
    static const char* const names[] = {"random0", "random1", "random2", "random3", "random4", "random5",
                                        "random6", "random7", "random8", "random9", "random10", "random11"};
    QRandomGenerator g(7602u);
    t_s_dm history;
    vztest::load_shared_history(history);
    for (int i = 0; i < 12; ++i) {
        pruning_case c;
        c.name = names[i];
        c.pool = 33;
        const int from = 1 + int(g.bounded(8)), count = 18 + int(g.bounded(6));
        c.selectable = numbers(from, from + count - 1);
        if (i % 3 == 1)
            c.fixed = {from + count + 1};
        if (i % 3 == 2)
            c.fixed = {from + 2, from + count};
        c.draws = i == 5 ? 0 : i == 7 ? 1 : -1;
        c.ranges = i % 4 == 3;
        c.total_to = i % 5 == 4 ? 1 : -1;
        std::vector<const cond_row*> rows;
        for (const cond_row& r : cond_row_table())
            if (!r.is_range() && !r.seventh)
                rows.push_back(&r);
        const int n = 2 + int(g.bounded(7));
        const int32_t drawn = c.draws < 0 ? history.recordcount() : c.draws;
        t_s_dm seen = history;
        seen.setrecordcount(drawn);
        const row_context ctx(seen);
        for (int k = 0; k < n; ++k) {
            const cond_row* r = rows[size_t(g.bounded(int(rows.size())))];
            // The values the row takes on random combinations of the pool, about five in six kept.
            const std::vector<int32_t> seen_values = values_taken(g, ctx, c, r->slot);
            row_entry e{r->slot, {}, g.bounded(6) == 0};
            e.values = some_of(g, seen_values);
            c.rows.push_back(e);
        }
        cases.push_back(c);
    }
    return cases;
}

// Random sets of the rows the pairs under three chosen ones take, drawn with replacement: AC and
// the neighbouring pairs two or three times each, beside sums, counts and the gaps of the
// smallest number to the fourth, fifth and sixth, a row drawn again allowing some of what it
// allowed before; no fixed number, no tolerance.
std::vector<pruning_case> repeated_row_cases()
{
    std::vector<pruning_case> cases;
    static const char* const names[] = {"repeated0", "repeated1", "repeated2", "repeated3",
                                        "repeated4", "repeated5", "repeated6", "repeated7"};
    static const int32_t others[] = {25, 2, 3, 8, 9, 10, 6, 1, 29, 57, 60, 15, 5};
    QRandomGenerator g(8202u);
    t_s_dm history;
    vztest::load_shared_history(history);
    const row_context ctx(history);
    for (int i = 0; i < 8; ++i) {
        pruning_case c;
        c.name = names[i];
        c.pool = 33;
        const int count = i < 2 ? 33 : 22 + int(g.bounded(11));
        const int from = 1 + int(g.bounded(uint32_t(34 - count)));
        c.selectable = numbers(from, from + count - 1);
        c.pairs_at_once = true;
        std::vector<int32_t> slots;
        for (int32_t slot : {15, 5})
            for (int k = 2 + int(g.bounded(2)); k > 0; --k)
                slots.push_back(slot);
        for (int k = 2 + int(g.bounded(4)); k > 0; --k)
            slots.push_back(others[g.bounded(int(std::size(others)))]);
        // A row drawn again allows some of what it allowed before.
        std::map<int32_t, std::vector<int32_t>> before;
        for (int32_t slot : slots) {
            auto [at, first] = before.try_emplace(slot);
            if (first)
                at->second = values_taken(g, ctx, c, slot);
            const tseqlist values = some_of(g, at->second);
            at->second.clear();
            for (int32_t i = 1; i <= values.count(); ++i)
                at->second.push_back(values.get(i));
            c.rows.push_back({slot, values});
        }
        cases.push_back(c);
    }
    return cases;
}

std::vector<pruning_case> all_cases()
{
    std::vector<pruning_case> cases = {
        // Sum 80-130 and not a multiple of 10, two to four odd, span 20-32, AC 6-10, at most two
        // neighbouring pairs, one to three in each zone, at most two of the last draw, one to
        // three primes.
        {"common_ten", 33, numbers(1, 33), {},
         {{25, except_multiples_of_ten(80, 130)}, {2, range_list(2, 4)}, {29, range_list(20, 32)},
          {15, range_list(6, 10)}, {5, range_list(0, 2)}, {8, range_list(1, 3)}, {9, range_list(1, 3)},
          {10, range_list(1, 3)}, {6, range_list(0, 2)}, {3, range_list(1, 3)}}},
        // The rows the last number reads straight from the five above it, with holes in their
        // values: AC, neighbouring pairs, the spans from the smallest number.
        {"last_number_with_holes", 33, numbers(1, 33), {},
         {{15, list_of({4, 6, 7, 9})}, {5, list_of({0, 2})}, {29, list_of({18, 22, 25, 27, 30})},
          {53, list_of({3, 5, 8, 12, 13})}, {25, range_list(70, 140)}, {2, list_of({1, 3, 5})}}},
        // The rows the last number reads from the four above the fifth and from the fifth, with
        // holes: sums, zones, primes, the last draw, the gaps from the smallest number.
        {"last_two_with_holes", 33, numbers(1, 33), {},
         {{25, list_of({75, 77, 81, 88, 93, 94, 99, 102, 105, 111, 117, 120, 126})}, {8, list_of({0, 2})},
          {9, list_of({1, 3})}, {10, list_of({0, 1, 3})}, {3, list_of({0, 2, 3})}, {6, list_of({1})},
          {2, list_of({2, 4})}, {30, list_of({1, 2, 5, 7})}, {54, list_of({4, 6, 9, 11, 15})},
          {29, list_of({17, 21, 24, 26, 28, 31})}, {15, list_of({5, 7, 8, 10})}, {5, list_of({1})}}},
        // The rows the last numbers under three chosen ones take at once, with holes: the gaps
        // of the smallest number to the fourth and the fifth, AC, pairs, sums and counts; on a
        // pool whose sums of the largest three pass what two more may add to their table.
        {"pairs_under_three_with_holes", 33, numbers(1, 33), {},
         {{25, list_of({71, 74, 79, 83, 86, 91, 95, 98, 101, 104, 107, 112, 118, 123, 127, 133})},
          {15, list_of({5, 7, 8, 10})}, {5, list_of({0, 2})}, {57, list_of({9, 11, 12, 14, 16, 20, 21})},
          {60, list_of({13, 15, 18, 19, 22, 25})}, {29, list_of({19, 21, 22, 24, 27, 28, 30, 31})},
          {2, list_of({2, 4})}, {8, list_of({1, 2})}, {6, list_of({0, 1})}, {3, list_of({1, 3})}}},
        // The short set on 40 numbers.
        {"common_ten_of_forty", 40, numbers(1, 40), {},
         {{25, except_multiples_of_ten(90, 150)}, {2, range_list(2, 4)}, {29, range_list(22, 38)},
          {15, range_list(6, 10)}, {5, range_list(0, 2)}, {8, range_list(1, 3)}, {9, range_list(1, 3)},
          {10, range_list(1, 3)}, {6, range_list(0, 2)}, {3, range_list(1, 3)}}},
        {"positions_and_gaps", 33, numbers(1, 30), {},
         {{76, range_list(1, 6)}, {81, range_list(25, 30)}, {16, range_list(4, 9)}, {17, list_of({1, 2})},
          {14, list_of({3, 4})}, {23, list_of({1, 2})}, {19, list_of({0, 1})}, {22, list_of({0, 1, 2})},
          {62, range_list(5, 30)}, {57, list_of({6, 8, 10, 12, 14})}, {43, range_list(0, 9)}}},
        {"sums_and_omissions", 33, numbers(3, 28), {11},
         {{84, range_list(10, 80)}, {87, range_list(30, 90)}, {99, range_list(12, 20)}, {83, list_of({1, 3, 5, 7})},
          {50, range_list(0, 25)}, {27, range_list(20, 200)}, {38, range_list(1, 8)}, {4, list_of({4, 5})},
          {114, range_list(0, 60)}, {39, range_list(2, 9)}}},
        {"tolerated", 33, numbers(1, 26), {},
         {{25, range_list(90, 110), true}, {2, list_of({3}), true}, {8, list_of({2})}, {29, range_list(18, 24)}},
         -1, false, 1},
        // A row given twice, the second time narrower, on all 33 numbers with the span in every
        // set: a combination passes only what both allow. The counts are those of the rules
        // worked out apart from the program.
        {"ac_twice_second_narrower", 33, numbers(1, 33), {},
         {{29, range_list(15, 32)}, {15, range_list(4, 10)}, {15, list_of({6, 8, 9})}}, -1, false, -1, true, 670644},
        {"pairs_twice_second_narrower", 33, numbers(1, 33), {},
         {{29, range_list(15, 32)}, {5, range_list(0, 2)}, {5, list_of({1})}}, -1, false, -1, true, 478800},
        {"ac_and_pairs_once", 33, numbers(1, 33), {},
         {{29, range_list(15, 32)}, {15, list_of({6, 8, 9})}, {5, list_of({1})}}, -1, false, -1, true, 311854},
        {"span_twice_second_narrower", 33, numbers(1, 33), {},
         {{29, range_list(15, 32)}, {29, range_list(20, 27)}, {15, range_list(4, 10)}, {5, range_list(0, 2)}},
         -1, false, -1, true, 573459},
    };
    for (pruning_case& c : random_cases())
        cases.push_back(c);
    for (pruning_case& c : repeated_row_cases())
        cases.push_back(c);
    return cases;
}

// The conditions of a case, on the shared history as far as the case sees it.
filter_conditions conditions_of(const pruning_case& p, t_s_dm& history)
{
    vztest::load_shared_history(history);
    if (p.draws >= 0)
        history.setrecordcount(p.draws);
    filter_conditions c;
    c.red_max = p.pool;
    for (uint8_t n : p.selectable)
        c.selectable[n] = true;
    for (int n : p.fixed)
        c.fixed[size_t(n)] = true;
    for (const row_entry& r : p.rows)
        c.rows.add_list_row(r.slot, r.tolerant, r.values);
    if (p.ranges) {
        c.rows.add_range_row(35, false, 4, 12);
        c.rows.add_range_row(36, true, 20, 60);
    }
    if (p.total_to >= 0) {
        c.total_on = true;
        c.total_from = 0;
        c.total_to = p.total_to;
    }
    return c;
}

// The pruner of a run, made from the same sample of the enumeration as the run makes it.
struct pruner_of_run {
    row_context ctx;
    row_pruning pruning;
    pruner_of_run(t_s_dm& history, const filter_conditions& c, const enumeration_plan& plan)
        : ctx(history), pruning(ctx, c.rows, plan.fixed, plan.free, sample(plan))
    {
    }
    static std::vector<six_numbers> sample(const enumeration_plan& plan)
    {
        std::vector<six_numbers> out;
        const int64_t step = std::max<int64_t>(1, plan.total / 512);
        for (int64_t t = step / 2; t < plan.total; t += step)
            enum_combos(plan, t, t + 1, [&](const six_numbers& x) { out.push_back(x); });
        return out;
    }
};

// row_pruning as the enumeration sees it, counting the threes whose pairs it works out at once.
struct counting_pruner {
    const row_pruning& p;
    int64_t& pairs_at_once;
    using state = row_pruning::state;
    using four = row_pruning::four;
    static constexpr size_t fifths_room = row_pruning::fifths_room;
    state start(const std::vector<uint8_t>& fixed) const { return p.start(fixed); }
    state with(const state& s, int number) const { return p.with(s, number); }
    bool may_pass(const state& s, int below, int more) const { return p.may_pass(s, below, more); }
    uint64_t last_numbers(const state& s, int below, bool& decided) const { return p.last_numbers(s, below, decided); }
    four with_four(const state& s) const { return p.with_four(s); }
    uint64_t last_numbers(const four& f, int number, int below, bool& decided) const
    {
        return p.last_numbers(f, number, below, decided);
    }
    void last_numbers_of_fifths(const four& f, int top, uint64_t* masks, bool* decided) const
    {
        p.last_numbers_of_fifths(f, top, masks, decided);
    }
    size_t pairs_room() const { return p.pairs_room(); }
    int last_numbers_of_pairs(const state& three, int top, uint64_t* masks, bool* decided) const
    {
        const int n = p.last_numbers_of_pairs(three, top, masks, decided);
        pairs_at_once += n >= 0;
        return n;
    }
};

class FilterPruning : public ::testing::TestWithParam<pruning_case> {};

TEST_P(FilterPruning, GivesWhatTestingEveryCombinationGives)
{
    const pruning_case& p = GetParam();
    const pool_scope pool(p.pool);
    t_s_dm history;
    const filter_conditions c = conditions_of(p, history);
    const enumeration_plan plan = plan_enumeration(p.selectable, c.fixed);
    ASSERT_GT(plan.total, 0);
    const std::vector<tcombo> expected = tested_one_by_one(c, history, plan);
    if (p.passing >= 0) {
        EXPECT_EQ(int64_t(expected.size()), p.passing);
    }
    for (int threads : {1, 3}) {
        const run_outcome run = run_enumeration(c, history, plan, threads);
        EXPECT_EQ(run.results.combos, expected) << threads;
        EXPECT_EQ(run.results.codes, std::vector<uint8_t>(expected.size(), 0)) << threads;
        EXPECT_EQ(run.tested, plan.total) << threads;
        EXPECT_EQ(run.passed, int64_t(expected.size())) << threads;
    }
    if (row_pruning::wide()) {
        const plain_lanes_scope plain;
        const run_outcome run = run_enumeration(c, history, plan, 1);
        EXPECT_EQ(run.results.combos, expected) << "plain";
    }
    // The enumeration of a run's blocks through the pruner, each combination it visits tested,
    // counting the threes whose pairs come at once; on both paths.
    const pruner_of_run made(history, c, plan);
    filter_worker w(c, history);
    for (bool plain : {false, true}) {
        if (plain && !row_pruning::wide())
            continue;
        const plain_lanes_scope scope(plain ? false : row_pruning::wide());
        int64_t at_once = 0, vouched_but_missed = 0;
        const counting_pruner counting{made.pruning, at_once};
        std::vector<tcombo> got;
        for (int64_t b = 0; b < plan.total; b += 8192)
            enum_combos_pruned(plan, b, b + 8192, counting, [&](const six_numbers& x, bool decided) {
                uint8_t code = 0;
                const bool passes = w.test(x, 0, code);
                // A combination the pruner vouches for meets every standard row, which is all
                // these sets ask.
                vouched_but_missed += decided && !passes;
                if (passes)
                    got.push_back(x);
            });
        EXPECT_EQ(got, expected) << (plain ? "plain" : "wide");
        EXPECT_EQ(vouched_but_missed, 0) << (plain ? "plain" : "wide");
        if (p.pairs_at_once) {
            EXPECT_GT(at_once, 0) << (plain ? "plain" : "wide");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, FilterPruning, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<pruning_case>& i) { return std::string(i.param.name); });

// Each row the filter bounds, alone in a set with random values, gives what testing every
// combination gives: the bound the row table names for it reads what the row values. The rows
// left to the test of the whole combination are those of no bound.
TEST(FilterPruning, EveryRowsBoundAloneGivesWhatTestingGives)
{
    const plain_lanes_scope restore(row_pruning::wide());
    QRandomGenerator g(8204u);
    std::vector<int32_t> unbounded;
    t_s_dm shared;
    vztest::load_shared_history(shared);
    const row_context values(shared);
    for (const cond_row& row : cond_row_table()) {
        if (row.prune.kind == prune_kind::none) {
            unbounded.push_back(row.slot);
            continue;
        }
        pruning_case p;
        p.name = "alone";
        p.pool = 33;
        p.selectable = numbers(3, 22);
        p.rows.push_back({row.slot, random_values(g, values, p, row.slot)});
        const pool_scope pool(p.pool);
        t_s_dm history;
        const filter_conditions c = conditions_of(p, history);
        const enumeration_plan plan = plan_enumeration(p.selectable, c.fixed);
        const std::vector<tcombo> expected = tested_one_by_one(c, history, plan);
        EXPECT_TRUE(pruner_of_run(history, c, plan).pruning.active()) << row.slot;
        for (bool wide : {true, false}) {
            row_pruning::wide() = wide && restore.saved;
            EXPECT_EQ(run_enumeration(c, history, plan, 1).results.combos, expected) << row.slot << " " << wide;
        }
    }
    std::sort(unbounded.begin(), unbounded.end());
    EXPECT_EQ(unbounded, (std::vector<int32_t>{35, 36, 39, 49, 82, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118,
                                                119, 120, 121}));
}

// The parts the enumeration hands the pruner, drawn at random: the three largest numbers of a
// combination at free positions p[0] > p[1] > p[2] (1-based), and a fourth below them.
struct drawn_part {
    std::array<int, 4> p;
};
std::vector<drawn_part> drawn_parts(QRandomGenerator& g, int free_count, int count)
{
    std::vector<drawn_part> parts;
    for (int k = 0; k < count && free_count >= 6; ++k) {
        drawn_part d;
        d.p[0] = 6 + int(g.bounded(free_count - 5));
        for (size_t i = 1; i < 4; ++i)
            d.p[i] = (6 - int(i)) + int(g.bounded(d.p[i - 1] - (6 - int(i))));
        parts.push_back(d);
    }
    return parts;
}

// Every way of working out many last numbers at once is run on the same parts as the others,
// and each part's mask compared: the pairs under three four at a time and one at a time, and
// against the fifths of the four they make; the fifths under four four at a time, one at a time,
// and each through last_numbers of its four.
TEST(FilterPruning, EveryWayOfManyLastNumbersGivesTheSameMasks)
{
    const plain_lanes_scope restore(row_pruning::wide());
    QRandomGenerator g(8203u);
    int64_t pair_threes = 0, compared = 0;
    for (const pruning_case& p : all_cases()) {
        const pool_scope pool(p.pool);
        t_s_dm history;
        const filter_conditions c = conditions_of(p, history);
        const enumeration_plan plan = plan_enumeration(p.selectable, c.fixed);
        const pruner_of_run made(history, c, plan);
        const row_pruning& r = made.pruning;
        if (!r.active())
            continue;
        const bool have_wide = restore.saved;
        std::vector<uint64_t> masks[2];
        std::vector<uint8_t> decided[2];
        for (const drawn_part& d : drawn_parts(g, int(plan.free.size()), 40)) {
            auto number = [&](int position) { return plan.free[size_t(position - 1)]; };
            row_pruning::state three = r.start(plan.fixed);
            for (size_t i = 0; i < 3; ++i)
                three = r.with(three, number(d.p[i]));
            const int top3 = d.p[2] - 1;
            // The pairs: the wide and the plain path, lane by lane.
            int counts[2] = {-1, -1};
            for (int way = 0; way < 2; ++way) {
                if (way == 0 && !have_wide)
                    continue;
                row_pruning::wide() = way == 0;
                masks[way].assign(r.pairs_room(), 0);
                std::unique_ptr<bool[]> dec(new bool[r.pairs_room()]());
                counts[way] = r.last_numbers_of_pairs(three, top3, masks[way].data(), dec.get());
                decided[way].assign(dec.get(), dec.get() + r.pairs_room());
            }
            if (counts[1] >= 0) {
                ++pair_threes;
                if (have_wide) {
                    ASSERT_EQ(counts[0], counts[1]) << p.name;
                    for (int i = 0; i < counts[1]; ++i) {
                        EXPECT_EQ(masks[0][size_t(i)], masks[1][size_t(i)]) << p.name << " pair " << i;
                        EXPECT_EQ(decided[0][size_t(i)], decided[1][size_t(i)]) << p.name << " pair " << i;
                    }
                }
                // Against the fifths of each four, which ask every bound on their own.
                row_pruning::wide() = false;
                int i = 0;
                for (int v = top3; v >= 3; --v) {
                    const row_pruning::state four = r.with(three, number(v));
                    std::array<uint64_t, row_pruning::fifths_room> fm{};
                    std::array<bool, row_pruning::fifths_room> fd{};
                    r.last_numbers_of_fifths(r.with_four(four), v - 1, fm.data(), fd.data());
                    for (int u = 0; u < v - 2; ++u, ++i) {
                        const uint64_t pm = masks[1][size_t(i)];
                        if (fd[size_t(u)] == bool(decided[1][size_t(i)]))
                            EXPECT_EQ(pm, fm[size_t(u)]) << p.name << " pair " << i;
                        else
                            EXPECT_EQ(pm & ~fm[size_t(u)], 0u) << p.name << " pair " << i;
                        ++compared;
                    }
                }
                EXPECT_EQ(i, counts[1]) << p.name;
            }
            // The fifths under the four: four at a time, one at a time, and each on its own.
            row_pruning::state four = r.with(three, number(d.p[3]));
            const int top4 = d.p[3] - 1;
            std::array<uint64_t, row_pruning::fifths_room> fm[2]{};
            std::array<bool, row_pruning::fifths_room> fd[2]{};
            for (int way = 0; way < 2; ++way) {
                row_pruning::wide() = way == 0 && have_wide;
                r.last_numbers_of_fifths(r.with_four(four), top4, fm[way].data(), fd[way].data());
            }
            row_pruning::wide() = false;
            const row_pruning::four f = r.with_four(four);
            for (int u = 0; u < top4 - 1; ++u) {
                bool alone_decided = false;
                const uint64_t alone = r.last_numbers(f, number(top4 - u), top4 - 1 - u, alone_decided);
                EXPECT_EQ(fm[0][size_t(u)], fm[1][size_t(u)]) << p.name << " fifth " << u;
                EXPECT_EQ(fd[0][size_t(u)], fd[1][size_t(u)]) << p.name << " fifth " << u;
                EXPECT_EQ(alone, fm[1][size_t(u)]) << p.name << " fifth " << u;
                EXPECT_EQ(alone_decided, fd[1][size_t(u)]) << p.name << " fifth " << u;
                ++compared;
            }
        }
    }
    EXPECT_GT(pair_threes, 100);
    EXPECT_GT(compared, 10000);
}

// The skipping walk visits the combinations of any stretch of the order in the order of the
// plain walk when nothing is ruled out, fixed numbers or not.
struct nothing_ruled_out {
    struct state {};
    state start(const std::vector<uint8_t>&) const { return {}; }
    state with(const state&, int) const { return {}; }
    bool may_pass(const state&, int, int) const { return true; }
    uint64_t last_numbers(const state&, int, bool& decided) const
    {
        decided = false;
        return ~uint64_t(0);
    }
};

TEST(FilterPruning, AnyStretchIsWalkedInTheOrderOfThePlainWalk)
{
    struct plan_case {
        std::vector<uint8_t> kx;
        std::vector<int> fixed;
    };
    const plan_case plans[] = {{numbers(1, 14), {}}, {numbers(3, 17), {5}}, {numbers(1, 12), {2, 9, 11}},
                               {numbers(1, 9), {1, 2, 3, 4, 5}}, {numbers(1, 8), {1, 2, 3, 4, 5, 6}}};
    for (const plan_case& pc : plans) {
        std::array<bool, 81> f{};
        for (int n : pc.fixed)
            f[size_t(n)] = true;
        const enumeration_plan plan = plan_enumeration(pc.kx, f);
        std::vector<six_numbers> whole;
        enum_combos(plan, 0, plan.total, [&](const six_numbers& x) { whole.push_back(x); });
        for (int64_t step : {int64_t(1), int64_t(7), int64_t(100), plan.total}) {
            std::vector<six_numbers> pieces;
            for (int64_t b = 0; b < plan.total; b += step)
                enum_combos_pruned(plan, b, b + step, nothing_ruled_out{},
                                   [&](const six_numbers& x, bool) { pieces.push_back(x); });
            EXPECT_EQ(pieces, whole) << pc.kx.size() << " numbers, " << pc.fixed.size() << " fixed, step " << step;
        }
    }
}

} // namespace
