// The red filter without its window: the enumeration order, the test of one combination with
// its tolerance, the re-test with its replacements and partition, and threads that agree with
// one thread.
#include "combination/red_filter.h"
#include "combination/result_list.h"
#include "core/random.h"
#include "core/shared_state.h"
#include "platform/platform_error.h"
#include "filter_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sched.h>

using namespace filter_fixture;

namespace {

// Leaves the other conditions at their defaults, so a test switches on just what it is about.
filter_conditions all_selectable(int red = 33)
{
    filter_conditions c;
    c.red_max = red;
    for (int n = 1; n <= red; ++n)
        c.selectable[size_t(n)] = true;
    return c;
}

// Runs the whole order from 0 up to plan.total in one block. The fixed numbers are passed as flags
// indexed by the number itself, so slot 0 is not used.
std::vector<tcombo> enumerate(const std::vector<uint8_t>& kx, std::initializer_list<int> fixed)
{
    std::array<bool, 81> f{};
    for (int n : fixed)
        f[size_t(n)] = true;
    const enumeration_plan plan = plan_enumeration(kx, f);
    std::vector<tcombo> out;
    enum_combos(plan, 0, plan.total, [&](const six_numbers& x) { out.push_back(x); });
    return out;
}

// Two draws with the issue in field 0 and the red numbers in fields 1 to 6. The later draw starts
// with 3, which is the value the formula [-1]z_num1 has to read.
t_s_dm small_history()
{
    t_s_dm s;
    const int draws[][7] = {{2020001, 1, 7, 12, 20, 25, 33}, {2020002, 3, 8, 15, 22, 29, 31}};
    for (const auto& d : draws) {
        // The count is raised first because record counts from 1 and the new draw is the one at
        // recordcount.
        s.setrecordcount(s.recordcount() + 1);
        tdrawrec& r = s.record(s.recordcount());
        for (int k = 0; k < 7; ++k)
            r[k] = d[k];
    }
    return s;
}

} // namespace

// ---- enumeration ------------------------------------------------------------------------------

TEST(FilterEnumeration, OneToEightGivesTwentyEightInDecreasingOrder)
{
    // C(8, 6) = 28. The smallest number runs down fastest: after 1 4 5 6 7 8 it can go no lower,
    // so the 4 drops to 3 and the place below it restarts at 2, the largest number that still
    // fits.
    const auto all = enumerate(numbers(1, 8), {});
    ASSERT_EQ(all.size(), 28u);
    EXPECT_EQ(all[0], combo({3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(all[1], combo({2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(all[2], combo({1, 4, 5, 6, 7, 8}));
    EXPECT_EQ(all[3], combo({2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(all[26], combo({1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(all[27], combo({1, 2, 3, 4, 5, 6}));
    // Every one ascending, every one after its predecessor read from its largest number down.
    for (size_t i = 1; i < all.size(); ++i) {
        EXPECT_TRUE(std::is_sorted(all[i].begin(), all[i].end()));
        // The reverse iterators compare from the largest number down. The comparison is strict, so
        // a repeated combination would fail as well as a misplaced one.
        EXPECT_TRUE(std::lexicographical_compare(all[i].rbegin(), all[i].rend(), all[i - 1].rbegin(), all[i - 1].rend()));
    }
}

TEST(FilterEnumeration, FixedNumbersAndTooFewNumbers)
{
    // Five numbers cannot fill six places; in the next case three selectable and two fixed numbers
    // are also one short.
    EXPECT_TRUE(enumerate(numbers(1, 5), {}).empty());
    EXPECT_TRUE(enumerate(numbers(1, 3), {10, 11}).empty());
    // Six fixed numbers: exactly one combination, whatever is selectable.
    const auto six = enumerate(numbers(1, 33), {2, 9, 14, 20, 27, 31});
    // No free place is left, so the 33 selectable numbers add no choice.
    ASSERT_EQ(six.size(), 1u);
    EXPECT_EQ(six[0], combo({2, 9, 14, 20, 27, 31}));
    // Seven fixed numbers: none.
    EXPECT_TRUE(enumerate(numbers(1, 33), {1, 2, 3, 4, 5, 6, 7}).empty());
    // Fixed numbers come with the largest free ones first; a fixed number in the selectable
    // list is never placed twice.
    const auto two = enumerate(numbers(1, 9), {5, 30});
    // The 5 is taken out of 1..9, which leaves eight numbers for four free places. In the first
    // combination these are 6 7 8 9, merged in ascending order with 5 and 30.
    ASSERT_EQ(two.size(), 70u);  // C(8, 4)
    EXPECT_EQ(two.front(), combo({5, 6, 7, 8, 9, 30}));
    EXPECT_EQ(two.back(), combo({1, 2, 3, 4, 5, 30}));
}

TEST(FilterEnumeration, AnyBlockStartsWhereTheWholeOrderIs)
{
    const enumeration_plan plan = plan_enumeration(numbers(1, 33), {});
    // C(33, 6) = 1107568.
    ASSERT_EQ(plan.total, 1107568);
    std::vector<tcombo> whole;
    enum_combos(plan, 0, 5000, [&](const six_numbers& x) { whole.push_back(x); });
    std::vector<tcombo> pieces;
    // Six blocks of 777 make 4662, and the seventh is cut to the remaining 338. Each block starts
    // from its own position without walking the earlier ones here, and the joined pieces must
    // equal the single walk.
    for (int64_t b = 0; b < 5000; b += 777)
        enum_combos(plan, b, std::min<int64_t>(b + 777, 5000), [&](const six_numbers& x) { pieces.push_back(x); });
    EXPECT_EQ(pieces, whole);
    std::vector<tcombo> tail;
    // The end of a block is exclusive, so total - 2 to total gives the last two combinations.
    enum_combos(plan, plan.total - 2, plan.total, [&](const six_numbers& x) { tail.push_back(x); });
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[0], combo({1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(tail[1], combo({1, 2, 3, 4, 5, 6}));
}

// ---- the test of one combination ----------------------------------------------------------------

namespace {

// The code is compared only for combinations that pass.
struct test_case {
    const char* name;
    std::function<void(filter_conditions&)> setup;
    tcombo combo;
    bool pass;
    uint8_t code;
};

// Lists the user condition lists point at, kept for the suite.
tseqlist& scratch_list(int i)
{
    // The condition entries hold pointers into this array, and the structure with those entries is
    // static too, so the lists must not go away when a test returns.
    static std::array<tseqlist, 8> lists;
    return lists[size_t(i)];
}

// A group passes when the number of its members in the combination is one of counts. With rc true
// a miss is tolerated and leaves a code instead of rejecting.
void add_group(filter_conditions& c, std::initializer_list<int> members, tseqlist counts, bool rc)
{
    filter_conditions::group_cond g;
    // Bit n stands for number n: the members 1, 2, 3 and 10 give 2 + 4 + 8 + 1024 = 1038.
    for (int n : members)
        g.members |= uint64_t(1) << n;
    g.rc = rc;
    g.counts.assign(counts);
    c.groups.push_back(g);
}

// Works on last digits. For 3 10 13 20 25 31 and the digits 0 and 3, counting per number gives 4
// (3, 10, 13, 20); with onlyone each digit counts once and gives 2.
void add_tail(filter_conditions& c, std::initializer_list<int> digits, tseqlist counts, bool onlyone, bool rc)
{
    filter_conditions::tail_cond t;
    for (int d : digits)
        t.digits |= uint16_t(1u << d);
    t.onlyone = onlyone;
    t.rc = rc;
    t.counts.assign(counts);
    c.tails.push_back(t);
}

// The formula is compiled when it is added. A text that cannot be evaluated is no error at this
// point; the condition is passed over when a combination is tested.
void add_custom(filter_conditions& c, const char* formula, tseqlist values, bool rc)
{
    filter_conditions::custom_cond f;
    f.formula = compile_formula(QString::fromUtf8(formula));
    f.rc = rc;
    f.values.assign(values);
    c.customs.push_back(f);
}

} // namespace

TEST(FilterTest, EdgeCases)
{
    const t_s_dm history = small_history();
    const auto none = [](filter_conditions&) {};
    // The figures for 1 2 3 4 5 6: the mean is 3.5, the squared deviations sum to 17.5, a sixth of
    // that is 2.917 and its root 1.708; 1.708 / 3.5 is 48.8 percent. The expected code is the
    // row's own number for a row, 123 for a group, 124 for tails, 122 for a custom formula, and 0
    // when nothing was missed.
    const test_case cases[] = {
        {"no condition", none, combo({1, 2, 3, 4, 5, 6}), true, 0},
        {"total tolerance 0..3 without conditions",
         [](filter_conditions& c) { c.total_on = true, c.total_from = 0, c.total_to = 3; },
         combo({4, 9, 13, 21, 28, 30}), true, 0},
        {"total tolerance 1..3 rejects a combination without a miss",
         [](filter_conditions& c) { c.total_on = true, c.total_from = 1, c.total_to = 3; },
         combo({4, 9, 13, 21, 28, 30}), false, 0},
        {"equal gaps 1", [](filter_conditions& c) { c.notequaldist = true; }, combo({1, 2, 3, 4, 5, 6}), false, 0},
        {"equal gaps 3", [](filter_conditions& c) { c.notequaldist = true; }, combo({3, 6, 9, 12, 15, 18}), false, 0},
        {"equal gaps 4", [](filter_conditions& c) { c.notequaldist = true; }, combo({1, 5, 9, 13, 17, 21}), false, 0},
        {"unequal gaps", [](filter_conditions& c) { c.notequaldist = true; }, combo({1, 5, 9, 13, 17, 22}), true, 0},
        {"two runs of three", [](filter_conditions& c) { c.specnext = true; }, combo({1, 2, 3, 7, 8, 9}), false, 0},
        {"three pairs", [](filter_conditions& c) { c.specnext = true; }, combo({1, 2, 4, 5, 8, 9}), false, 0},
        {"four in a row", [](filter_conditions& c) { c.specnext = true; }, combo({5, 6, 7, 8, 20, 30}), false, 0},
        {"one run of three", [](filter_conditions& c) { c.specnext = true; }, combo({1, 2, 3, 8, 15, 20}), true, 0},
        {"two pairs", [](filter_conditions& c) { c.specnext = true; }, combo({1, 2, 5, 6, 20, 30}), true, 0},
        {"sd 1.708 outside 2..5",
         [](filter_conditions& c) { c.rows.add_range_row(35, false, 2, 5); }, combo({1, 2, 3, 4, 5, 6}), false, 0},
        {"sd 1.708 within 1..2",
         [](filter_conditions& c) { c.rows.add_range_row(35, false, 1, 2); }, combo({1, 2, 3, 4, 5, 6}), true, 0},
        {"sd miss tolerated leaves 35",
         [](filter_conditions& c) { c.rows.add_range_row(35, true, 2, 5); }, combo({1, 2, 3, 4, 5, 6}), true, 35},
        {"cv 48.8 within 48..49",
         [](filter_conditions& c) { c.rows.add_range_row(36, false, 48, 49); }, combo({1, 2, 3, 4, 5, 6}), true, 0},
        {"cv 48.8 outside 49..60",
         [](filter_conditions& c) { c.rows.add_range_row(36, false, 49, 60); }, combo({1, 2, 3, 4, 5, 6}), false, 0},
        {"cv 48.8 outside 10..48",
         [](filter_conditions& c) { c.rows.add_range_row(36, true, 10, 48); }, combo({1, 2, 3, 4, 5, 6}), true, 36},
        {"distinct gaps miss tolerated leaves 14",
         [](filter_conditions& c) { c.rows.add_list_row(14, true, list_of({2, 3})); }, combo({1, 2, 3, 4, 5, 6}), true, 14},
        {"distinct gaps miss rejects",
         [](filter_conditions& c) { c.rows.add_list_row(14, false, list_of({2, 3})); }, combo({1, 2, 3, 4, 5, 6}), false, 0},
        {"distinct gaps met",
         [](filter_conditions& c) { c.rows.add_list_row(14, false, list_of({1})); }, combo({1, 2, 3, 4, 5, 6}), true, 0},
        {"a tolerated miss passes the total tolerance 1..3",
         [](filter_conditions& c) {
             // One tolerated miss, which lifts the count from 0 to the lower bound of 1.
             c.rows.add_range_row(35, true, 2, 5);
             c.total_on = true, c.total_from = 1, c.total_to = 3;
         },
         combo({1, 2, 3, 4, 5, 6}), true, 35},
        {"two tolerated misses fail the total tolerance 0..1",
         [](filter_conditions& c) {
             // Both rows miss, and 2 is past the upper bound of 1, though each miss alone would be
             // tolerated.
             c.rows.add_range_row(35, true, 2, 5);
             c.rows.add_range_row(36, true, 10, 20);
             c.total_on = true, c.total_from = 0, c.total_to = 1;
         },
         combo({1, 2, 3, 4, 5, 6}), false, 0},
        // The rows stop as soon as the total's upper bound is passed; the bound must still count
        // every tolerated miss, those of the rows and those after them.
        {"tolerated row misses up to the total's upper bound pass with the last slot",
         [](filter_conditions& c) {
             // Rows 29 and 25 miss and row 83 is met, so the count is exactly 2. The code is 29
             // although row 25 was added later: the slot number decides, not the order of adding.
             c.rows.add_list_row(29, true, list_of({4}));
             c.rows.add_list_row(25, true, list_of({20}));
             c.rows.add_list_row(83, false, list_of({1}));
             c.total_on = true, c.total_from = 0, c.total_to = 2;
         },
         combo({1, 2, 3, 4, 5, 6}), true, 29},
        {"a tolerated row miss past the upper bound fails though the rest is met",
         [](filter_conditions& c) {
             // Three tolerated misses against an upper bound of 2.
             c.rows.add_list_row(1, true, list_of({3}));
             c.rows.add_list_row(25, true, list_of({20}));
             c.rows.add_list_row(29, true, list_of({4}));
             c.total_on = true, c.total_from = 0, c.total_to = 2;
         },
         combo({1, 2, 3, 4, 5, 6}), false, 0},
        {"row misses at the upper bound and a group miss past it fail",
         [](filter_conditions& c) {
             c.rows.add_list_row(25, true, list_of({20}));
             c.rows.add_list_row(29, true, list_of({4}));
             // The group allows no hit but 1 is in the combination, which makes the third miss
             // after the two of the rows.
             add_group(c, {1}, list_of({0}), true);
             c.total_on = true, c.total_from = 0, c.total_to = 2;
         },
         combo({1, 2, 3, 4, 5, 6}), false, 0},
        {"a lower bound the rows alone miss is reached by a later tolerated miss",
         [](filter_conditions& c) {
             // The row gives one miss. None of 1 to 6 ends in 0, so the tail condition gives the
             // second and the total reaches 2; a rejection straight after the rows would come too
             // early.
             c.rows.add_list_row(25, true, list_of({20}));
             add_tail(c, {0}, list_of({1}), false, true);
             c.total_on = true, c.total_from = 2, c.total_to = 2;
         },
         combo({1, 2, 3, 4, 5, 6}), true, 124},
        {"without the total every tolerated miss is taken",
         [](filter_conditions& c) {
             // The same three misses as in the failing case above, now without a total, so nothing
             // limits their number.
             c.rows.add_list_row(1, true, list_of({3}));
             c.rows.add_list_row(25, true, list_of({20}));
             c.rows.add_list_row(29, true, list_of({4}));
         },
         combo({1, 2, 3, 4, 5, 6}), true, 29},
        {"group hit counts met",
         [](filter_conditions& c) { add_group(c, {1, 2, 3, 10}, list_of({2}), false); },
         combo({1, 3, 12, 20, 25, 30}), true, 0},
        {"group miss rejects",
         [](filter_conditions& c) { add_group(c, {1, 2, 3, 10}, list_of({0, 1}), false); },
         combo({1, 3, 12, 20, 25, 30}), false, 0},
        {"group miss tolerated leaves 123",
         [](filter_conditions& c) { add_group(c, {1, 2, 3, 10}, list_of({0, 1}), true); },
         combo({1, 3, 12, 20, 25, 30}), true, 123},
        {"tails counted per number",
         [](filter_conditions& c) { add_tail(c, {0, 3}, list_of({4}), false, false); },
         combo({3, 10, 13, 20, 25, 31}), true, 0},
        {"tails counted once per digit",
         [](filter_conditions& c) { add_tail(c, {0, 3, 7}, list_of({2}), true, false); },
         combo({3, 10, 13, 20, 25, 31}), true, 0},
        {"tail miss tolerated leaves 124",
         [](filter_conditions& c) { add_tail(c, {0, 3}, list_of({2}), false, true); },
         combo({3, 10, 13, 20, 25, 31}), true, 124},
        {"custom value allowed",
         [](filter_conditions& c) { add_custom(c, "z_hz%7", list_of({21 % 7}), false); },
         combo({1, 2, 3, 4, 5, 6}), true, 0},
        {"custom miss tolerated leaves 122",
         [](filter_conditions& c) { add_custom(c, "z_hz%7", list_of({1}), true); }, combo({1, 2, 3, 4, 5, 6}), true, 122},
        {"custom reads the previous draw of the history",
         [](filter_conditions& c) { add_custom(c, "[-1]z_num1", list_of({3}), false); },
         combo({1, 2, 3, 4, 5, 6}), true, 0},
        {"a formula that cannot be evaluated is skipped",
         [](filter_conditions& c) {
             // This entry is not tolerant, so it would reject the combination if it counted as a
             // miss. The second formula gives 21 and is met.
             add_custom(c, "z_hz+", list_of({0}), false);
             add_custom(c, "z_hz", list_of({21}), false);
         },
         combo({1, 2, 3, 4, 5, 6}), true, 0},
        {"the last tolerated miss leaves its code",
         [](filter_conditions& c) {
             // A row, a group and a formula miss in turn. The result is 122 and not 123, so the
             // code is that of the last miss judged and not the largest.
             c.rows.add_range_row(35, true, 2, 5);
             add_group(c, {1}, list_of({0}), true);
             add_custom(c, "z_hz", list_of({0}), true);
         },
         combo({1, 2, 3, 4, 5, 6}), true, 122},
    };
    for (const test_case& t : cases) {
        filter_conditions c = all_selectable();
        t.setup(c);
        filter_worker w(c, history);
        // Starts at a value no case expects, so a pass that forgets to write the code shows.
        uint8_t code = 99;
        EXPECT_EQ(w.test(t.combo, 0, code), t.pass) << t.name;
        if (t.pass) {
            EXPECT_EQ(code, t.code) << t.name;
        }
        // Whatever the test does with the store, it must end with the two draws of the history.
        EXPECT_EQ(w.store().recordcount(), 2) << t.name;
    }
}

TEST(FilterTest, AnEntryWithoutValuesIsLeftOutAndTheNextStillRejects)
{
    // The custom list entries as the tab holds them: the first has no values, the second does
    // not allow the combination's value and is not tolerant.
    static tselfzb customs;
    scratch_list(0).clear();
    scratch_list(1) = list_of({5});
    // The entries are counted from 1, so the two nodes are 1 and 2.
    customs.count = 2;
    customs.nodes[1] = {QStringLiteral("z_hz"), 0, &scratch_list(0)};
    // The blanks around the formula are part of the case; it must still be evaluated.
    customs.nodes[2] = {QStringLiteral(" z_hz%10 "), 0, &scratch_list(1)};
    static tselfcond groups;
    static twsset tails;
    filter_conditions c = all_selectable();
    take_user_lists(c, false, groups, false, tails, true, customs);
    // The entry without values is dropped when the lists are taken over, so the worker does not
    // meet it.
    ASSERT_EQ(c.customs.size(), 1u);
    filter_worker w(c, small_history());
    uint8_t code = 0;
    EXPECT_FALSE(w.test(combo({1, 2, 3, 4, 5, 6}), 0, code));  // 21 % 10 = 1
    EXPECT_TRUE(w.test(combo({1, 2, 3, 4, 5, 10}), 0, code));  // 25 % 10 = 5
    // The master box off leaves the whole list out.
    take_user_lists(c, false, groups, false, tails, false, customs);
    EXPECT_TRUE(c.customs.empty());
}

TEST(FilterTest, HistoryTableRejectsStoredDrawsOnly)
{
    const t_s_dm history = small_history();
    // Static, because the object carries history tables of 65536 slots, which are better kept off
    // the stack.
    static tzh_state tab;
    seed_random(18);
    // The weights must exist before the table is filled: slot and key of a draw are sums of them,
    // and new weights afterwards would make the stored draws unfindable.
    tab.draw_randkeys();
    tab.hist_fill(history);
    filter_conditions c = all_selectable();
    c.history = &tab;
    c.nothistory = true;
    filter_worker w(c, history);
    uint8_t code = 0;
    EXPECT_FALSE(w.test(combo({3, 8, 15, 22, 29, 31}), 0, code));
    // The first draw named from its largest number down. The sums do not depend on the order, so
    // it is still found.
    EXPECT_FALSE(w.test(combo({33, 25, 20, 12, 7, 1}), 0, code));
    // Differs from the second draw in the last number alone.
    EXPECT_TRUE(w.test(combo({3, 8, 15, 22, 29, 32}), 0, code));
    // The table stays attached, so the switch alone must decide that a stored draw passes.
    c.nothistory = false;
    filter_worker off(c, history);
    EXPECT_TRUE(off.test(combo({3, 8, 15, 22, 29, 31}), 0, code));
}

// The second argument of test is 1 for a result that is tested again and 0 for a new combination.
// The enumeration already respects the selection, which is why only the re-test looks at it.
TEST(FilterTest, ReTestKeepsOnlySelectableCombinationsWithTheFixedCount)
{
    filter_conditions c = all_selectable();
    c.selectable[33] = false;
    // The flag and dancount belong together: the re-test compares the count of fixed numbers in a
    // result with dancount.
    c.fixed[7] = true;
    c.dancount = 1;
    filter_worker w(c, small_history());
    uint8_t code = 0;
    EXPECT_TRUE(w.test(combo({1, 2, 3, 4, 5, 7}), 1, code));
    EXPECT_FALSE(w.test(combo({1, 2, 3, 4, 5, 6}), 1, code));   // without the fixed number
    EXPECT_FALSE(w.test(combo({1, 2, 3, 4, 7, 33}), 1, code));  // 33 is no longer selectable
    EXPECT_TRUE(w.test(combo({1, 2, 3, 4, 5, 6}), 0, code));    // a new combination is not asked
}

// ---- the re-test ------------------------------------------------------------------------------

TEST(FilterReTest, ExactResultsMoveAheadOfToleratedOnes)
{
    // A~ B C~ D with "~" a tolerated miss of the group {1}: B D C~ A~.
    filter_conditions c = all_selectable();
    // a and cc hold the 1 and so miss with code 123; b and d are exact.
    add_group(c, {1}, list_of({0}), true);
    result_list old;
    const tcombo a = combo({1, 2, 3, 4, 5, 7}), b = combo({2, 3, 4, 5, 6, 8}), cc = combo({1, 3, 5, 7, 9, 11}),
                 d = combo({2, 4, 6, 8, 10, 13});
    for (const tcombo& x : {a, b, cc, d})
        old.append(x, 0);
    const retest_outcome r = run_retest(c, small_history(), old, 1);
    ASSERT_EQ(r.results.size(), 4);
    // The order that results when each exact result changes places with the first tolerated one: B
    // with A gives B A C D, then D with A gives B D C A. The tolerated results therefore do not
    // keep their order.
    EXPECT_EQ(r.results.combos, (std::vector<tcombo>{b, d, cc, a}));
    EXPECT_EQ(r.results.codes, (std::vector<uint8_t>{0, 0, 123, 123}));
    // Tolerated results count as passed too.
    EXPECT_EQ(r.passed, 4);
}

TEST(FilterReTest, FailuresAreReplacedByTheLastResult)
{
    filter_conditions c = all_selectable();
    add_group(c, {30}, list_of({0}), false);  // results holding 30 fail
    result_list old;
    const tcombo r1 = combo({1, 2, 3, 4, 5, 30}), r2 = combo({1, 2, 3, 4, 5, 6}), r3 = combo({1, 2, 3, 4, 6, 30}),
                 r4 = combo({1, 2, 3, 4, 5, 8});
    // Stored with code 9, so the zeros expected below show that the re-test writes the codes anew.
    for (const tcombo& x : {r1, r2, r3, r4})
        old.append(x, 9);
    const retest_outcome r = run_retest(c, small_history(), old, 1);
    // r1 fails and r4 takes its place; r3 fails and is the last, so nothing takes its place.
    EXPECT_EQ(r.results.combos, (std::vector<tcombo>{r4, r2}));
    EXPECT_EQ(r.results.codes, (std::vector<uint8_t>{0, 0}));
}

TEST(FilterReTest, UnchangedConditionsKeepEveryResultAndNewFixedNumbersDropOthers)
{
    t_s_dm history;
    vztest::load_shared_history(history);
    filter_conditions c = all_selectable();
    c.notequaldist = c.specnext = true;
    add_custom(c, "z_hz%10", list_of({1, 4, 7}), false);
    // C(16, 6) = 8008 combinations to start from.
    const enumeration_plan plan = plan_enumeration(numbers(1, 16), c.fixed);
    const run_outcome run = run_enumeration(c, history, plan, 2);
    ASSERT_GT(run.results.size(), 1000);
    c.dancount = 0;
    // None of the conditions is tolerant, so there are no tolerated results to move back and the
    // lists can be compared with their order.
    const retest_outcome same = run_retest(c, history, run.results, 2);
    EXPECT_EQ(same.results.combos, run.results.combos);
    // The fixed numbers were not part of the first run, so results without 5 or 11 are still in
    // the list and must now go.
    c.fixed[5] = c.fixed[11] = true;
    c.dancount = 2;
    const retest_outcome fixed = run_retest(c, history, run.results, 2);
    int64_t expected = 0;
    // A combination holds a number once at most, so each one with both numbers adds 1.
    for (const tcombo& x : run.results.combos)
        expected += std::count(x.begin(), x.end(), 5) && std::count(x.begin(), x.end(), 11);
    // Only the size is compared, because replacing failures by the last result changes the order.
    EXPECT_EQ(fixed.results.size(), expected);
    for (const tcombo& x : fixed.results.combos)
        EXPECT_TRUE(std::count(x.begin(), x.end(), 5) && std::count(x.begin(), x.end(), 11));
}

// ---- threads and the platform error ---------------------------------------------------------------

TEST(FilterThreads, OneTwoAndEightThreadsAgree)
{
    t_s_dm history;
    vztest::load_shared_history(history);
    filter_conditions c = all_selectable();
    c.rows.add_range_row(36, true, 30, 60);
    // Reads the previous draw, so each worker depends on the history as well as on its own
    // combination.
    add_custom(c, "z_hz-[-1]z_hz", list_of({-20, -10, -5, 0, 5, 10, 20}), true);
    add_custom(c, "getylz(z_hw)", list_of({0, 1, 2, 3, 4, 5}), false);
    add_tail(c, {1, 2}, list_of({1, 2}), false, true);
    // Three of the conditions are tolerant, so a combination that misses all three fails on the
    // total. Threads must agree on that and on the codes.
    c.total_on = true, c.total_from = 0, c.total_to = 2;
    const enumeration_plan plan = plan_enumeration(numbers(1, 22), c.fixed);
    const run_outcome one = run_enumeration(c, history, plan, 1);
    // Agreement on an almost empty list would show little.
    ASSERT_GT(one.results.size(), 100);
    for (int threads : {2, 8}) {
        const run_outcome many = run_enumeration(c, history, plan, threads);
        // Compared with order: the results of several workers must be joined in the order of the
        // enumeration, not in the order in which the workers finish.
        EXPECT_EQ(many.results.combos, one.results.combos) << threads;
        EXPECT_EQ(many.results.codes, one.results.codes) << threads;
        const retest_outcome a = run_retest(c, history, one.results, 1);
        const retest_outcome b = run_retest(c, history, one.results, threads);
        EXPECT_EQ(a.results.combos, b.results.combos) << threads;
        EXPECT_EQ(a.results.codes, b.results.codes) << threads;
    }
}

TEST(FilterThreads, DivisionByZeroAbandonsTheRun)
{
    const t_s_dm history = small_history();
    filter_conditions c = all_selectable();
    // The divisor is 0 when the smallest number is 4, which holds for C(8, 5) = 56 combinations
    // over 1..12. The condition is tolerant, yet a division by zero is an error and not a miss.
    add_custom(c, "z_hz/(z_num1-4)", list_of({1}), true);
    const enumeration_plan plan = plan_enumeration(numbers(1, 12), c.fixed);
    // With three threads the error arises in a worker and must still reach the caller; an
    // exception that leaves a thread's function would end the process.
    for (int threads : {1, 3})
        EXPECT_THROW(run_enumeration(c, history, plan, threads), platform::platform_error);
}

TEST(FilterThreads, AFormulaThatRaisesIsMetPastTheToleratedCount)
{
    // The rows alone fail the candidate on the total, yet the formula after them raises the
    // platform error, as a run has always stopped on it.
    const t_s_dm history = small_history();
    filter_conditions c = all_selectable();
    // Both rows miss, so the count is 2 and already past the upper bound of 1.
    c.rows.add_list_row(25, true, list_of({20}));
    c.rows.add_list_row(29, true, list_of({4}));
    // The smallest number is 1, so the divisor is 0.
    add_custom(c, "z_hz/(z_num1-1)", list_of({1}), true);
    c.total_on = true, c.total_from = 0, c.total_to = 1;
    filter_worker w(c, history);
    uint8_t code = 0;
    EXPECT_THROW(w.test(combo({1, 2, 3, 4, 5, 6}), 0, code), platform::platform_error);
    // The store must be back to its two draws after an exception as well.
    EXPECT_EQ(w.store().recordcount(), 2);
}

TEST(FilterThreads, AsManyWorkersAsCoresTheProcessMayUse)
{
    // Confined to one core (taskset, a container's share) a run takes one worker, however many
    // cores the machine has.
    cpu_set_t before;
    CPU_ZERO(&before);
    // The mask found here is needed twice: to choose a permitted core and to undo the confinement.
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first core the process may use, since core 0 need not be among them.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // A failed expectation does not end the test, so the old mask is put back below in either case
    // and later tests keep their cores.
    EXPECT_EQ(filter_thread_count(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(filter_thread_count(), CPU_COUNT(&before));
}

// ---- result lists -----------------------------------------------------------------------------

TEST(ResultList, SavesTwoDigitNumbersEachFollowedByABlank)
{
    result_list r;
    r.append(combo({1, 5, 12, 22, 30, 33}));
    // Six times two digits and a blank, then the line end: 20 bytes.
    EXPECT_EQ(combination_list_bytes(r), QByteArray("01 05 12 22 30 33 \r\n"));
    result_list back;
    QString message;
    // The 33 is the largest number a line may hold.
    ASSERT_TRUE(parse_combination_list(combination_list_bytes(r), 33, back, message));
    EXPECT_EQ(back.combos, r.combos);
}

TEST(ResultList, ReadsWholeFilesAndRefusesBadLines)
{
    struct row {
        const char* text;
        bool ok;
        std::vector<tcombo> combos;
        const char* message;
    };
    const row rows[] = {
        {"", true, {}, ""},
        {"\r\n\r\n", true, {}, ""},
        {"33 01 05 12 22 30 xyz\n\n 2 3 4 5 6 7", true, {combo({1, 5, 12, 22, 30, 33}), combo({2, 3, 4, 5, 6, 7})}, ""},
        {"01 02 03 04 05 06\r\n01 02 03 04 05\r\n01 02 03 04 05 05\r\n01 02 03 04 05 34\r\n", false, {},
         "组号文件第2、3、4行不是六个1到33之间互不相同的号码，没有载入任何组号。"},
        {"01 02 03 04 05 0x\n", false, {}, "组号文件第1行不是六个1到33之间互不相同的号码，没有载入任何组号。"},
        {"a\nb\nc\nd\ne\nf\n", false, {}, "组号文件第1、2、3、4、5等行不是六个1到33之间互不相同的号码，没有载入任何组号。"},
    };
    for (const row& t : rows) {
        result_list out;
        // An earlier result is in the list, so a good file must replace it and a refused one must
        // leave it alone.
        out.append(combo({9, 10, 11, 12, 13, 14}));
        QString message;
        EXPECT_EQ(parse_combination_list(QByteArray(t.text), 33, out, message), t.ok) << t.text;
        if (t.ok) {
            EXPECT_EQ(out.combos, t.combos) << t.text;
            EXPECT_EQ(out.codes, std::vector<uint8_t>(t.combos.size(), 0)) << t.text;
        } else {
            EXPECT_EQ(out.size(), 1) << t.text;
            EXPECT_EQ(message, QString::fromUtf8(t.message)) << t.text;
        }
    }
}

TEST(ResultList, PagesAndPrintColumns)
{
    EXPECT_EQ(page_count(0), 0);
    EXPECT_EQ(page_count(10000), 1);
    EXPECT_EQ(page_count(10001), 2);
    // Page and row count from 1, the index from 0: 2 * 10000 + 5 - 1 = 20004.
    EXPECT_EQ(result_index(3, 5), 20004);  // result 20005
    result_list r;
    r.append(combo({1, 5, 12, 22, 30, 33}));
    const QStringList lines = print_file_text(r).split(QStringLiteral("\r\n"));
    // The heading, the one result, and the empty piece after the final line end.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("记录号          红号一  红号二  红号三  红号四  红号五  红号六  红号七"));
    EXPECT_EQ(lines[1], QStringLiteral("第1条       ") + QStringLiteral("      01      05      12      22      30      33"));
    EXPECT_EQ(lines[2], QString());
}

TEST(FilterThreads, TheFrozenHistoryGivesTheWalksOwnOmissions)
{
    // Numbers 34..40 were never drawn in the shipped history: their omission is the whole
    // history, whether it is walked or read from the run's table.
    t_s_dm history;
    vztest::load_shared_history(history);
    // A global that other tests read, raised here for numbers up to 40.
    red_max = 40;
    filter_conditions c = all_selectable(40);
    add_custom(c, "getzb(c_ylz_0_0_5)", list_of({0, 1}), false);
    add_custom(c, "getzb(c_ylz_1_3_2600)", list_of({0, 30, 34, 35, 36, 40, 70, 75, 80}), false);
    // Fifteen numbers give C(15, 6) = 5005 combinations, mixing drawn numbers with those that were
    // never drawn.
    const enumeration_plan plan = plan_enumeration(numbers(26, 40), c.fixed);
    const run_outcome run = run_enumeration(c, history, plan, 2);
    result_list walked;
    // A worker used directly, without run_enumeration, so the same conditions are judged without
    // the table the run prepares.
    filter_worker w(c, history);
    enum_combos(plan, 0, plan.total, [&](const six_numbers& x) {
        uint8_t code = 0;
        if (w.test(x, 0, code))
            walked.append(x);
    });
    // Put back before the assertions, because a failing one leaves the test at once.
    red_max = 33;
    ASSERT_GT(walked.size(), 50);
    // Together with the check above it: the conditions must accept some combinations and reject
    // others, or equal lists would prove nothing.
    ASSERT_LT(walked.size(), plan.total);
    EXPECT_EQ(run.results.combos, walked.combos);
}
