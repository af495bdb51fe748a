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
    plain_lanes_scope() : saved(row_pruning::wide()) { row_pruning::wide() = false; }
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
                seen_values.push_back(ctx.value(r->slot, row_context::prepare(x)));
            }
            std::sort(seen_values.begin(), seen_values.end());
            seen_values.erase(std::unique(seen_values.begin(), seen_values.end()), seen_values.end());
            row_entry e{r->slot, {}, g.bounded(6) == 0};
            for (int32_t v : seen_values)
                if (g.bounded(6) != 0)
                    e.values.add(v);
            if (e.values.count() == 0)
                e.values.add(seen_values.front());
            c.rows.push_back(e);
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
    };
    for (pruning_case& c : random_cases())
        cases.push_back(c);
    return cases;
}

class FilterPruning : public ::testing::TestWithParam<pruning_case> {};

TEST_P(FilterPruning, GivesWhatTestingEveryCombinationGives)
{
    const pruning_case& p = GetParam();
    const pool_scope pool(p.pool);
    t_s_dm history;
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
    const enumeration_plan plan = plan_enumeration(p.selectable, c.fixed);
    ASSERT_GT(plan.total, 0);
    const std::vector<tcombo> expected = tested_one_by_one(c, history, plan);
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
}

INSTANTIATE_TEST_SUITE_P(Sets, FilterPruning, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<pruning_case>& i) { return std::string(i.param.name); });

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
