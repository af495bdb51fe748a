// The standard rows without a window: the fast per-run context against the literal rules, the
// values of the rows on small stores, the range rows, the membership test with tolerance and
// the current values the pickers hand over.
#include "combination/cond_rows.h"
#include "combination/row_context.h"
#include "core/draw_text.h"
#include "core/shared_state.h"
#include "test_support.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

using six = std::array<int32_t, 6>;

// A store of the given draws, issues 2009001 on; the blue of draw i is `blues[i]` or 1 + i % 16.
void build(t_s_dm& s, const std::vector<six>& reds, const std::vector<int32_t>& blues = {})
{
    s.setfilename(QString());
    // Emptying the store first makes the first append record 1, whatever the caller left in it, so
    // draw i of `reds` ends up as record i + 1.
    s.setrecordcount(0);
    for (size_t i = 0; i < reds.size(); ++i) {
        s.append();
        s.setfieldvalue(tdrawrec::issue, 2009001 + int32_t(i));
        for (int k = 0; k < 6; ++k)
            s.setfieldvalue(tdrawrec::red1 + k, reds[i][size_t(k)]);
        s.setfieldvalue(tdrawrec::blue, i < blues.size() ? blues[i] : 1 + int32_t(i % 16));
    }
    s.setkey();
    // An empty store has no last record to move to. Otherwise the cursor is left on the newest
    // draw, and tests that need another position move it themselves.
    if (!s.isempty())
        s.last();
}

// Keeps the order given and narrows each number to a byte, so values must lie in 0 to 255. Nothing
// is sorted here.
six_numbers numbers(const six& v)
{
    six_numbers n{};
    for (size_t k = 0; k < 6; ++k)
        n[k] = uint8_t(v[k]);
    return n;
}

// Draws six distinct numbers from 1 to `pool` and returns them ascending. `pool` must be at least
// 6, or the loop could not find a sixth distinct number and would not end.
six_numbers random_candidate(QRandomGenerator& g, int32_t pool)
{
    std::array<int32_t, 6> v{};
    for (size_t k = 0; k < 6;) {
        const int32_t x = int32_t(g.bounded(pool)) + 1;
        // Only the k numbers already placed are searched, and k grows only when x is new. A
        // duplicate is thrown away and drawn again.
        if (std::find(v.begin(), v.begin() + k, x) == v.begin() + k)
            v[k++] = x;
    }
    std::sort(v.begin(), v.end());
    return numbers(v);
}

// Shared settings the rows read, set for one test and put back after it.
struct settings_scope {
    // The old values are copied in the initialiser list, before the body overwrites the globals.
    // Scopes may be nested as long as they end in reverse order, as locals do.
    settings_scope(int32_t pool, int32_t qs, int32_t coldcs, int32_t hotcs)
        : pool_(red_max), qs_(red_qs), cold_(red_coldcs), hot_(red_hotcs)
    {
        red_max = pool;
        red_qs = qs;
        red_coldcs = coldcs;
        red_hotcs = hotcs;
        // The zones depend on the pool size, so they are worked out again only after red_max has
        // its new value.
        init_zones();
    }
    // A failed ASSERT returns from the test body, and this destructor still runs then, so one
    // test's settings do not leak into the next.
    ~settings_scope()
    {
        red_max = pool_;
        red_qs = qs_;
        red_coldcs = cold_;
        red_hotcs = hot_;
        init_zones();
    }
    int32_t pool_, qs_, cold_, hot_;
};

// Loaded on the first call and kept for the rest of the run, so the parameterised cases do not
// load it again. It is handed out const; tests copy the records they need into a store of their
// own.
const t_s_dm& shipped_history()
{
    static t_s_dm s = [] {
        t_s_dm h;
        vztest::load_shared_history(h);
        return h;
    }();
    return s;
}

// The shipped history up to (not including) the first draw of `issue`.
void history_before(t_s_dm& s, int32_t issue)
{
    const t_s_dm& all = shipped_history();
    s.setfilename(QString());
    s.setrecordcount(0);
    // Records count from 1, and the copy stops at the first issue that reaches the bound, so it
    // relies on issues stored in ascending order. INT32_MAX therefore takes the whole history and
    // 0 takes nothing.
    for (int32_t r = 1; r <= all.recordcount() && all.record(r)[tdrawrec::issue] < issue; ++r) {
        // The store grows by one record before that record is assigned, so record(r) refers to a
        // place that exists.
        s.setrecordcount(r);
        s.record(r) = all.record(r);
    }
    s.setkey();
    if (!s.isempty())
        s.last();
}

// A random history for a pool of 40: numbers ascending and distinct, blues as they fall.
void random_history(t_s_dm& s, int n, int32_t pool, uint32_t seed)
{
    // The fixed seed gives the same history on every run, so a failing candidate can be
    // reproduced.
    QRandomGenerator g(seed);
    std::vector<six> draws;
    for (int i = 0; i < n; ++i) {
        const six_numbers c = random_candidate(g, pool);
        draws.push_back({c[0], c[1], c[2], c[3], c[4], c[5]});
    }
    build(s, draws);
}

// ---------------------------------------------------------------------------------------------
// The context gives the literal rules' values.

struct equivalence_case {
    // The name becomes part of the googletest test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    int32_t pool, qs, coldcs, hotcs;
    // Fills the empty store of the test. It runs after the settings are in force, so it may depend
    // on them.
    std::function<void(t_s_dm&)> history;
};

// Without this, googletest would describe the parameter by its raw bytes in a failure message.
void PrintTo(const equivalence_case& c, std::ostream* os) { *os << c.name; }

class ContextMatchesLiteral : public ::testing::TestWithParam<equivalence_case> {};

// Runs each candidate through three routes, the context's pass over all rows, the context's
// single-row value and the literal rules, and wants the same number from each. The literal rules
// are the reference: a change to a row's meaning has to be made on both sides.
TEST_P(ContextMatchesLiteral, OnRandomCandidates)
{
    const equivalence_case& c = GetParam();
    settings_scope settings(c.pool, c.qs, c.coldcs, c.hotcs);
    t_s_dm s;
    c.history(s);
    // Count, cursor and last record are noted before the literal rules run, because those work on
    // the store itself and must restore it.
    const int32_t count_before = s.recordcount();
    const int32_t cursor_before = s.recno();
    const tdrawrec last_before = s.isempty() ? tdrawrec{} : s.record(s.recordcount());

    // Built once and used for all the candidates, while the literal rules are given the store anew
    // on each call.
    const row_context ctx(s);
    EXPECT_EQ(ctx.history_length(), count_before);
    // The record count is mixed into the seed, so histories of different length meet different
    // candidates, yet each run repeats the same ones.
    QRandomGenerator g(20100001u + uint32_t(count_before));
    // Both arrays live across the candidates, so a slot that one side failed to write would keep
    // the value of the candidate before.
    row_values fast{}, literal{};
    int compared = 0;
    for (int i = 0; i < 10000; ++i) {
        const six_numbers cand = random_candidate(g, c.pool);
        ctx.values(cand, fast);
        literal_candidate_values(s, cand, literal);
        const row_context::prepared one = row_context::prepare(cand);
        for (const cond_row& row : cond_row_table()) {
            // A range row is judged by its bounds and a seventh-number row needs the special
            // number, which a candidate of six lacks. Both sides must mark these slots with
            // no_row_value and not with a plausible 0.
            if (row.is_range() || row.seventh) {
                ASSERT_EQ(fast[size_t(row.slot)], no_row_value) << row.slot;
                ASSERT_EQ(literal[size_t(row.slot)], no_row_value) << row.slot;
                continue;
            }
            ASSERT_EQ(fast[size_t(row.slot)], literal[size_t(row.slot)])
                << "slot " << row.slot << " " << row.caption.toString().toStdString() << " candidate "
                << int(cand[0]) << ' ' << int(cand[1]) << ' ' << int(cand[2]) << ' ' << int(cand[3]) << ' '
                << int(cand[4]) << ' ' << int(cand[5]);
            // A short set values its rows one by one, a long one all in one pass: both the same.
            ASSERT_EQ(ctx.value(row.slot, one), literal[size_t(row.slot)]) << "slot " << row.slot << " alone";
            ++compared;
        }
    }
    // The three rows taken off are the seventh-number ones, slots 49, 82 and 115. The count
    // catches a table flag that silently takes further rows out of the comparison.
    EXPECT_EQ(compared, 10000 * (cond_list_row_count - 3));
    // The literal rules put the store back as they found it.
    EXPECT_EQ(s.recordcount(), count_before);
    EXPECT_EQ(s.recno(), cursor_before);
    // With an empty store there is no last record to compare, and record(0) would lie outside the
    // 1-based range.
    if (count_before > 0) {
        EXPECT_EQ(s.record(count_before), last_before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Histories, ContextMatchesLiteral,
    ::testing::Values(
        equivalence_case{"whole", 33, 30, 2, 8, [](t_s_dm& s) { history_before(s, INT32_MAX); }},
        equivalence_case{"before2010001", 33, 30, 2, 8, [](t_s_dm& s) { history_before(s, 2010001); }},
        equivalence_case{"one_draw", 33, 30, 2, 8, [](t_s_dm& s) { history_before(s, 2003002); }},
        equivalence_case{"none", 33, 30, 2, 8, [](t_s_dm& s) { history_before(s, 0); }},
        // Other settings: a short window where a number can be cold and hot at once, and a
        // pool of 40 whose zones and size classes differ.
        equivalence_case{"cold_and_hot", 33, 5, 1, 1, [](t_s_dm& s) { history_before(s, 2012050); }},
        equivalence_case{"pool40", 40, 20, 1, 5, [](t_s_dm& s) { random_history(s, 400, 40, 7u); }}),
    [](const ::testing::TestParamInfo<equivalence_case>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------
// Values of the rows on small stores.

struct value_case {
    const char* what;
    // Draws run from oldest to newest, so the last entry is the draw just before the candidate. An
    // empty list makes the candidate the first draw.
    std::vector<six> history;
    six candidate;
    int32_t slot;
    int32_t value;
};

void PrintTo(const value_case& c, std::ostream* os) { *os << c.what; }

class RowValue : public ::testing::TestWithParam<value_case> {};

// Checks both sides against a number worked out by hand, which catches a mistake that the context
// and the literal rules share and the equivalence test cannot see.
TEST_P(RowValue, ContextAndLiteralGiveIt)
{
    const value_case& c = GetParam();
    settings_scope settings(33, 30, 2, 8);
    t_s_dm s;
    build(s, c.history);
    const row_context ctx(s);
    row_values fast{}, literal{};
    ctx.values(numbers(c.candidate), fast);
    literal_candidate_values(s, numbers(c.candidate), literal);
    EXPECT_EQ(fast[size_t(c.slot)], c.value);
    EXPECT_EQ(literal[size_t(c.slot)], c.value);
}

const six prev_draw{3, 9, 14, 21, 27, 30};

// Some values traced: the span is 33 - 1 = 32, the outer sum 1 + 33 = 34, and the average 21 / 6 =
// 3.5 gives 4. For slot 52 the candidate's omission sum is 2, since 33 is missing from both draws.
// The last draw's own sum was 1, since its 7 was missing from the one draw before it, so the
// amplitude is |2 - 1| = 1. The tests are named by index because the descriptions hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowValue,
    ::testing::Values(
        value_case{"repeat of the previous draw", {{1, 2, 3, 4, 5, 6}, prev_draw}, prev_draw, 6, 6},
        value_case{"first number omission, previous draw has it", {{3, 8, 9, 10, 11, 12}, {3, 4, 5, 6, 7, 8}},
                   {3, 10, 11, 20, 25, 33}, 109, 0},
        value_case{"first number omission, no draw has it", {{1, 8, 9, 10, 11, 12}, {2, 4, 5, 6, 7, 8}, {1, 4, 5, 6, 7, 9}},
                   {5, 10, 11, 20, 25, 33}, 109, 3},
        value_case{"sum omission, no draw has it", {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}}, {1, 2, 3, 4, 5, 33}, 119, 2},
        value_case{"omission sum counts the whole history for a number never drawn",
                   {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}}, {1, 2, 3, 4, 5, 33}, 27, 2},
        value_case{"omission sum, one draw back", {{33, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}}, {1, 2, 3, 4, 5, 33}, 27, 1},
        value_case{"first number amplitude for an equal smallest number", {prev_draw}, {3, 10, 11, 20, 25, 33}, 43, 0},
        value_case{"first draw: amplitude is the value", {}, {3, 10, 11, 20, 25, 33}, 50, 102},
        value_case{"first draw: position amplitude is the value", {}, {3, 10, 11, 20, 25, 33}, 48, 33},
        value_case{"first draw: omission is 0", {}, {3, 10, 11, 20, 25, 33}, 119, 0},
        value_case{"first draw: omission sum is 0", {}, {3, 10, 11, 20, 25, 33}, 27, 0},
        value_case{"first draw: no repeat", {}, {3, 10, 11, 20, 25, 33}, 6, 0},
        value_case{"first draw: neighbours within the candidate", {}, {3, 10, 11, 20, 25, 33}, 7, 2},
        value_case{"neighbours of the previous draw", {prev_draw}, {2, 10, 15, 20, 26, 31}, 7, 6},
        value_case{"span", {prev_draw}, {1, 5, 12, 20, 28, 33}, 29, 32},
        value_case{"outer sum", {prev_draw}, {1, 5, 12, 20, 28, 33}, 28, 34},
        value_case{"average halves round up", {prev_draw}, {1, 2, 3, 4, 5, 6}, 99, 4},
        value_case{"omission-sum amplitude against two histories", {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}},
                   {1, 2, 3, 4, 5, 33}, 52, 1}),
    [](const ::testing::TestParamInfo<value_case>& i) { return "case" + std::to_string(i.index); });

// ---------------------------------------------------------------------------------------------
// The range rows.

TEST(RangeRows, StandardDeviationAndCoefficientOfVariation)
{
    struct row {
        six numbers;
        int32_t slot, lo, hi;
        bool met;
    };
    // For 1 to 6 the mean is 3.5 and the squared distances add up to 17.5. Divided by 6, not 5,
    // this gives a deviation of about 1.708, and 1.708 / 3.5 is about 48.8 %. So slot 35 meets
    // 1..2 but not 2..3, and slot 36 meets 48..49 but not 49..60. Multiplying all numbers by five
    // leaves the ratio unchanged. Bounds in reverse order are met by nothing.
    const row rows[] = {
        {{1, 2, 3, 4, 5, 6}, 35, 1, 2, true},    {{1, 2, 3, 4, 5, 6}, 35, 2, 3, false},
        {{1, 2, 3, 4, 5, 6}, 35, 2, 5, false},   {{1, 2, 3, 4, 5, 6}, 36, 48, 49, true},
        {{1, 2, 3, 4, 5, 6}, 36, 49, 60, false}, {{5, 10, 15, 20, 25, 30}, 36, 48, 49, true},
        {{5, 10, 15, 20, 25, 30}, 36, 49, 60, false}, {{1, 2, 3, 4, 5, 6}, 36, 49, 48, false},
        {{1, 2, 3, 4, 5, 6}, 35, 2, 1, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.slot << " " << r.lo << ".." << r.hi);
        EXPECT_EQ(range_row_met(r.slot, numbers(r.numbers), r.lo, r.hi), r.met);
    }
    // The result is in tenths of a percent, so 488 stands for 48.8 %.
    EXPECT_EQ(cv_tenths(numbers({1, 2, 3, 4, 5, 6})), 488);
    EXPECT_EQ(cv_tenths(numbers({5, 10, 15, 20, 25, 30})), 488);
}

// A coefficient that comes out at exactly 15.0 % meets the upper bound 15 and the lower bound 15,
// although the single-precision product of the rounded ratio and 100 lies just above 15.
TEST(RangeRows, ExactFifteenPercentMeetsBothBounds)
{
    // Every candidate whose ratio rounds to 0.150.
    int found = 0;
    // The limit of 20 is looked at only between values of a, so the inner loops finish the current
    // a and more than 20 may be found. It merely keeps the search short.
    for (int a = 1; a <= 28 && found < 20; ++a)
        for (int b = a + 1; b <= 29; ++b)
            for (int c = b + 1; c <= 30; ++c)
                for (int d = c + 1; d <= 31; ++d)
                    for (int e = d + 1; e <= 32; ++e)
                        for (int f = e + 1; f <= 33; ++f) {
                            const six_numbers n = numbers({a, b, c, d, e, f});
                            if (cv_tenths(n) != 150)
                                continue;
                            ++found;
                            EXPECT_TRUE(range_row_met(36, n, 15, 20));
                            EXPECT_TRUE(range_row_met(36, n, 10, 15));
                            // The neighbouring bound must still fail, which shows that the
                            // equality at 15 does not come from a generous margin.
                            EXPECT_FALSE(range_row_met(36, n, 16, 20));
                            float m = 0, sd = 0;
                            mean_sd(m, sd, n);
                            // What a float product would have compared.
                            const float product = float(std::nearbyint(double(sd / m) * 1000.0) / 1000.0) * 100.0f;
                            // The float nearest to 0.15 is about 0.150000006, and times 100 it
                            // rounds to the next float above 15. A direct comparison with an upper
                            // bound of 15 would therefore reject these candidates.
                            EXPECT_GT(product, 15.0f);
                        }
    // Without a single hit the expectations inside the loops would not have run, and the test
    // would pass having checked nothing.
    EXPECT_GT(found, 0);
}

// ---------------------------------------------------------------------------------------------
// Membership and tolerance.

tseqlist list_of(std::initializer_list<int32_t> v)
{
    tseqlist l;
    for (int32_t x : v)
        l.add(x);
    return l;
}

// A context made for one set works out the omissions of its own rows only, and gives the rows
// it checks what the whole context gives.
TEST(ContextForOneSet, GivesItsRowsTheWholeContextsValues)
{
    settings_scope settings(33, 30, 2, 8);
    t_s_dm s;
    history_before(s, INT32_MAX);
    const row_context whole(s);
    // The sets mix omission slots from 109 to 121 with the omission sum 27 and the plain sum 25.
    // The last set has none of those omission slots, so a context with little to prepare is
    // covered too.
    const std::vector<std::vector<int32_t>> sets = {
        {109, 112, 114}, {116, 119, 121}, {117, 118, 120, 25}, {110, 111, 113, 27}, {25, 2, 15}};
    QRandomGenerator g(20261218u);
    for (const std::vector<int32_t>& slots : sets) {
        row_checks checks;
        for (int32_t slot : slots)
            checks.add_list_row(slot, false, list_of({1}));
        // This context may be asked only for the slots in `checks`. The wanted value 1 given to
        // each row plays no part, because the test reads values and does not run the membership
        // test.
        const row_context mine(s, &checks);
        for (int i = 0; i < 2000; ++i) {
            const row_context::prepared c = row_context::prepare(random_candidate(g, 33));
            for (int32_t slot : slots)
                ASSERT_EQ(mine.value(slot, c), whole.value(slot, c)) << "slot " << slot;
        }
    }
}

TEST(RowChecks, MembershipToleranceAndSkippedRows)
{
    settings_scope settings(33, 30, 2, 8);
    t_s_dm s;
    build(s, {prev_draw});
    const row_context ctx(s);
    const six_numbers cand = numbers({1, 5, 12, 20, 28, 33});  // sum 99, span 32

    struct row {
        const char* what;
        std::function<void(row_checks&)> setup;
        bool pass;
        int32_t tolerated, code;
    };
    // The candidate's sum 99 decides slot 25 and its span 32 misses the list {31} of slot 29. Its
    // deviation is about 11.6, outside 1..2. In the case of two tolerated misses, slot 14 is added
    // last but the expected code is 29: the code names the last miss in testing order, which is
    // not the order of adding.
    const row rows[] = {
        {"nothing checked", [](row_checks&) {}, true, 0, 0},
        {"value listed twice is met once", [](row_checks& c) { c.add_list_row(25, false, list_of({99, 7, 99})); }, true, 0, 0},
        {"long list without the value", [](row_checks& c) { c.add_list_row(25, false, list_of({40, 41, 42, 98, 100, 160, 2000})); }, false, 0, 0},
        {"value in an unusual entry", [](row_checks& c) { c.add_list_row(25, false, list_of({-3, 99, 5000})); }, true, 0, 0},
        {"empty list takes no part", [](row_checks& c) { c.add_list_row(25, false, tseqlist{}); }, true, 0, 0},
        {"tolerated miss", [](row_checks& c) { c.add_list_row(29, true, list_of({31})); }, true, 1, 29},
        {"two tolerated misses", [](row_checks& c) {
             c.add_list_row(29, true, list_of({31}));
             c.add_list_row(14, true, list_of({1}));
         }, true, 2, 29},
        {"a hard miss after a tolerated one", [](row_checks& c) {
             c.add_list_row(29, true, list_of({31}));
             c.add_list_row(83, false, list_of({1}));
         }, false, 1, 29},
        {"seventh-number rows take no part for a candidate", [](row_checks& c) {
             c.add_list_row(82, false, list_of({1}));
             c.add_list_row(49, false, list_of({1}));
             c.add_list_row(115, false, list_of({1}));
         }, true, 0, 0},
        {"range miss tolerated", [](row_checks& c) { c.add_range_row(35, true, 1, 2); }, true, 1, 35},
        {"range miss", [](row_checks& c) { c.add_range_row(36, false, 1, 2); }, false, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        row_checks checks;
        r.setup(checks);
        int32_t tolerated = 0, code = 0;
        EXPECT_EQ(checks.test(ctx, cand, tolerated, code), r.pass);
        EXPECT_EQ(tolerated, r.tolerated);
        // The code is compared only for candidates that pass. After a hard miss this test leaves
        // it open, so the code listed for such a case is not checked.
        if (r.pass) {
            EXPECT_EQ(code, r.code);
        }
    }
}

// The rows stop once the tolerated count is passed, and not before: a row after the bound is
// never valued, one within it still is.
TEST(RowChecks, StopOnlyPastTheMostTolerated)
{
    settings_scope settings(33, 30, 2, 8);
    t_s_dm s;
    build(s, {prev_draw});
    const row_context ctx(s);
    const six_numbers cand = numbers({1, 5, 12, 20, 28, 33});  // sum 99, span 32, tail sum 9
    row_checks checks;
    checks.add_list_row(25, true, list_of({98}));
    checks.add_list_row(26, true, list_of({1}));
    checks.add_list_row(29, true, list_of({31}));
    struct row {
        int32_t most;
        bool pass;
        int32_t tolerated, code;
    };
    // All three rows miss, in the order 25, 26, 29. With a bound of 1, slot 25 brings the count to
    // 1, which is allowed, and slot 26 brings it to 2, which ends the test with code 26 before
    // slot 29 is reached. A bound of 3 is reached but not passed, so the candidate still passes.
    const row rows[] = {
        {INT32_MAX, true, 3, 29}, {3, true, 3, 29}, {2, false, 3, 29}, {1, false, 2, 26}, {0, false, 1, 25},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.most);
        int32_t tolerated = 0, code = 0;
        EXPECT_EQ(checks.test(ctx, cand, tolerated, code, r.most), r.pass);
        EXPECT_EQ(tolerated, r.tolerated);
        EXPECT_EQ(code, r.code);
    }
    // A hard miss within the bound still decides.
    checks.add_list_row(83, false, list_of({0}));
    int32_t tolerated = 0, code = 0;
    // The sum's last digit is 9, so slot 83 misses its list {0}. The three tolerated misses stay
    // within the bound, and the failure comes from the hard miss alone.
    EXPECT_FALSE(checks.test(ctx, cand, tolerated, code, 3));
    EXPECT_EQ(tolerated, 3);
}

// ---------------------------------------------------------------------------------------------
// Stored draws (the condition check).

TEST(StoredDraw, RowValues)
{
    settings_scope settings(33, 30, 2, 8);
    t_s_dm s;
    build(s, {{4, 9, 13, 20, 26, 31}, {7, 2, 19, 11, 30, 25}}, {12, 5});
    // row_value values the draw under the cursor against the draws before it, so the cursor has to
    // be placed first.
    s.first();
    EXPECT_EQ(row_value(50, s), 4 + 9 + 13 + 20 + 26 + 31);  // amplitude at the first draw: the value
    EXPECT_EQ(row_value(43, s), 4);
    EXPECT_EQ(row_value(49, s), 12);
    // No draw comes before the first one, so the omissions, which count the draws gone by without
    // a value, are all 0.
    for (int32_t slot = 109; slot <= 121; ++slot)
        EXPECT_EQ(row_value(slot, s), 0) << slot;
    EXPECT_EQ(row_value(82, s), 12);
    // Slot 35 is a range row and slot 37 is in no table row; neither has a value to give.
    EXPECT_EQ(row_value(35, s), no_row_value);
    EXPECT_EQ(row_value(37, s), no_row_value);

    s.last();  // numbers stored out of order: distances stay non-negative
    // The draw is stored as 7, 2, 19, 11, 30, 25. The distances follow the stored places: |7 - 2|
    // = 5, |7 - 25| = 18 and |2 - 19| = 17. Sorting the numbers first would give other results.
    EXPECT_EQ(row_value(30, s), 5);
    EXPECT_EQ(row_value(29, s), 18);
    EXPECT_EQ(row_value(31, s), 17);
    EXPECT_EQ(row_value(82, s), 5);   // the special number of the stored draw
    EXPECT_EQ(row_value(49, s), 7);   // |5 - 12|
    EXPECT_EQ(row_value(115, s), 1);  // 5 was not the special number of the draw before
    EXPECT_EQ(s.recno(), 2);
}

// ---------------------------------------------------------------------------------------------
// The table.

TEST(RowTable, SlotsListsAndNames)
{
    // An insert into a set reports false for a value already there, which is how duplicate slots,
    // names and lists show up.
    std::set<int32_t> slots, lists;
    std::set<QString> names;
    int ranges = 0;
    for (const cond_row& r : cond_row_table()) {
        EXPECT_TRUE(slots.insert(r.slot).second) << r.slot;
        EXPECT_TRUE(names.insert(r.name.toString()).second) << r.slot;
        if (r.is_range()) {
            ++ranges;
            continue;
        }
        EXPECT_TRUE(lists.insert(r.list).second) << r.slot;
        // There are 44 + 74 = 118 places in the two ranges and 118 list rows (120 less the two
        // range rows), each with a list of its own. So every place is taken, and a new list row
        // needs a new list number.
        EXPECT_TRUE((r.list >= 0 && r.list <= 43) || (r.list >= 51 && r.list <= 124)) << r.slot;
        // Comparing addresses demands the table's own entry, not an equal copy.
        EXPECT_EQ(cond_row_by_slot(r.slot), &r);
        EXPECT_EQ(cond_row_by_name(r.name), &r);
        EXPECT_EQ(r.code.isEmpty(), r.seventh) << r.slot;
    }
    EXPECT_EQ(slots.size(), 120u);
    EXPECT_EQ(slots.count(37), 0u);
    EXPECT_EQ(*slots.rbegin(), 121);
    EXPECT_EQ(ranges, 2);
    // Slots 120 and 121 have their list numbers crossed, so a list number cannot be worked out
    // from the slot.
    EXPECT_EQ(cond_row_by_slot(120)->list, 124);
    EXPECT_EQ(cond_row_by_slot(121)->list, 123);
    EXPECT_EQ(cond_row_by_slot(37), nullptr);
}

TEST(RowTable, OfferedRanges)
{
    struct row {
        const char* name;
        int32_t pool, lo, hi;
    };
    // An upper bound can follow the pool: zdjj, the widest step between neighbours, ends at 33 - 5
    // = 28 and at 40 - 5 = 35, because the other numbers take up at least five places.
    const row rows[] = {
        {"cz31", 40, 1, 32}, {"aver", 40, 1, 33}, {"cz64", 40, 1, 40}, {"red1", 40, 1, 36},
        {"zdjj", 40, 1, 35}, {"zdjj", 33, 1, 28}, {"jgone", 40, 1, 28}, {"jgtwo", 40, 1, 35},
        {"jc", 33, 1, 33},   {"hzyl", 33, 0, 700}, {"gwhe", 33, 0, 50}, {"red6", 40, 1, 40},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const cond_row* c = cond_row_by_name(QString::fromLatin1(r.name));
        // Stops the test on an unknown name, before the pointer is used below.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->lo_at(r.pool), r.lo);
        EXPECT_EQ(c->hi_at(r.pool), r.hi);
    }
}

// ---------------------------------------------------------------------------------------------
// Current values handed to the pickers.

TEST(PickerCurrentValue, SourcesAndCursor)
{
    settings_scope settings(33, 30, 2, 8);
    const auto saved = latest_draw;
    // The same numbers as the store's last draw, six reds and then the blue. Rows that read
    // latest_draw and rows that read the last record therefore agree on one draw.
    latest_draw = {1, 5, 12, 20, 28, 33, 9};
    t_s_dm s;
    build(s, {{2, 3, 4, 5, 6, 7}, {3, 9, 14, 21, 27, 30}, {1, 5, 12, 20, 28, 33}}, {4, 8, 9});

    // The cursor stands on the oldest draw on purpose: a value taken there differs from one taken
    // at the last draw, so the source of each value can be told.
    s.setrecno(1);
    EXPECT_EQ(picker_current_value(*cond_row_by_name(u"jc"), s), 32);
    EXPECT_EQ(picker_current_value(*cond_row_by_name(u"hz61"), s), 34);
    EXPECT_EQ(picker_current_value(*cond_row_by_name(u"jgone"), s), 4);
    EXPECT_EQ(s.recno(), 1);  // pair reads latest_draw only
    EXPECT_EQ(picker_current_value(*cond_row_by_name(u"hw"), s), 7);  // cursor: 27 at draw 1
    EXPECT_EQ(s.recno(), 1);

    struct row {
        const char* name;
        int32_t value;
    };
    // Traced for the last draw: the sum is 99 against 104 before, so hzzf is 5; the first number
    // is 1 against 3, so red1zf is 2; the blue is 9 against 8, so red7zf is 1; the average 16.5
    // rounds up to 17. In ylhz only the 5 adds 1, because the first draw holds it; the other five
    // numbers add 2 each.
    const row moving[] = {
        {"zdjj", 8},   {"hmhz", 99}, {"red7", 9}, {"red1zf", 2}, {"red7zf", 1},
        {"hzzf", 5},   {"red1yl", 2}, {"hzyl", 2}, {"ylhz", 2 + 1 + 2 + 2 + 2 + 2},
        {"red7yl", 2}, {"aver", 17},
    };
    for (const auto& r : moving) {
        SCOPED_TRACE(r.name);
        // Put back for each row, because the picker before it left the cursor on the last draw and
        // would hide a row that does not move it.
        s.setrecno(1);
        EXPECT_EQ(picker_current_value(*cond_row_by_name(QString::fromLatin1(r.name)), s), r.value);
        EXPECT_EQ(s.recno(), 3);
        // The cursor-kind rows now read the last draw too.
        EXPECT_EQ(picker_current_value(*cond_row_by_name(u"hw"), s), 9);
    }
    latest_draw = saved;
}

TEST(PickerCurrentValue, SingleDrawAndEmptyStore)
{
    t_s_dm s;
    build(s, {{2, 3, 4, 5, 6, 7}}, {11});
    // With no draw before it the picker hands 0 for an amplitude, whereas row_value gives the
    // value itself at a first draw. The two must not be merged without keeping this difference.
    EXPECT_EQ(picker_current_value(*cond_row_by_name(u"red7zf"), s), 0);
    EXPECT_EQ(picker_current_value(*cond_row_by_name(u"red3zf"), s), 0);
    t_s_dm empty;
    build(empty, {});
    EXPECT_EQ(picker_current_value(*cond_row_by_name(u"hmhz"), empty), 0);
    EXPECT_EQ(picker_current_value(*cond_row_by_name(u"red1yl"), empty), 0);
}

TEST(LatestDraw, FollowsTheLastRealDrawOfTheStore)
{
    const auto saved = latest_draw;
    t_s_dm s;
    build(s, {{2, 3, 4, 5, 6, 7}, {1, 5, 12, 20, 28, 33}}, {4, 9});
    // With the cursor away from the end, the refresh has to find the last draw by itself, and the
    // check below shows that it leaves the cursor where it was.
    s.first();
    refresh_latest_draw(s);
    EXPECT_EQ(latest_draw, (std::array<int32_t, 7>{1, 5, 12, 20, 28, 33, 9}));
    EXPECT_EQ(s.recno(), 1);

    // A trailing prediction row is no draw.
    s.append();
    // The reserved issue number is what marks the row as a prediction. Its fields 1 to 7 get 31 to
    // 37, so taking it for a draw would show at once in latest_draw.
    s.setfieldvalue(tdrawrec::issue, prediction_issue);
    for (int i = 1; i <= 7; ++i)
        s.setfieldvalue(i, 30 + i);
    refresh_latest_draw(s);
    EXPECT_EQ(latest_draw, (std::array<int32_t, 7>{1, 5, 12, 20, 28, 33, 9}));

    t_s_dm empty;
    // An empty store must clear latest_draw to zeros and not leave the numbers of the store read
    // before.
    refresh_latest_draw(empty);
    EXPECT_EQ(latest_draw, (std::array<int32_t, 7>{}));
    latest_draw = saved;
}

} // namespace
