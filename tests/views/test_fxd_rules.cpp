// The trend window's rules that need no window: default ranges, number texts, the omission
// table's cells and statistics, filters, zones and ball choices.
#include "fxd_fixture.h"
#include "views/fxd_rules.h"
#include "core/zones.h"

#include <gtest/gtest.h>

using namespace fxdtest;

namespace {

// The needle for number n sits at index n - 1, so table columns and statistics are read with
// number - 1 throughout these tests.
std::vector<QString> red_needles()
{
    std::vector<QString> out;
    for (int n = 1; n <= 33; ++n)
        out.push_back(column_needle(n, false));
    return out;
}

class omission_rules : public testing::Test {
protected:
    void SetUp() override
    {
        standard_pools();
        fill_store(store, omission_cases());
    }
    // Covers the ten issues of the store in ten rows, so neither the end issue nor the row limit
    // cuts the walk short.
    omission_table whole(number_text_kind kind = number_text_kind::reds)
    {
        return fill_omission_table(store, 2011001, 2011010, 10, red_needles(), kind);
    }
    t_s_dm store;
};

} // namespace

TEST(fxd_ranges, start_lists_keep_the_last_hundred_issues_in_range)
{
    // The index is the count less 100 but not below zero: 101 draws start at 1 and 2513 at 2413.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {100, 0}, {101, 1}, {2513, 2413}};
    for (const auto& [count, index] : cases)
        EXPECT_EQ(default_start_index(count), index) << count;
    // Both ends belong to the range, so 3 to 7 is 7 - 3 + 1 = 5 rows.
    EXPECT_EQ(range_rows(3, 7), 5);
    EXPECT_EQ(range_rows(4, 4), 1);
    EXPECT_EQ(range_rows(5, 4), 0);  // a start after the end is an empty range
    EXPECT_EQ(range_rows(9, 2), 0);
}

TEST(fxd_number_texts, each_content_mode_writes_its_text)
{
    const tdrawrec d = record_of({2009001, {1, 5, 12, 20, 28, 33}, 7});
    // The spaces, bar and comma are part of the rule, since the ball choices below are made from
    // these texts. A tail is the last digit, so 20 gives 0 and 28 gives 8.
    const std::pair<number_text_kind, const char*> cases[] = {
        {number_text_kind::reds, "01 05 12 20 28 33 "},
        {number_text_kind::special, "07 "},
        {number_text_kind::reds_special, "01 05 12 20 28 33 | 07,"},
        {number_text_kind::tails, "1 5 2 0 8 3 "},
        {number_text_kind::tails_special, "1 5 2 0 8 3 | 7 "},
    };
    for (const auto& [kind, text] : cases)
        EXPECT_EQ(number_text(d, kind), QString::fromLatin1(text));
    // A number is looked up with two digits and a tail with one, matching how the texts above
    // write them.
    EXPECT_EQ(column_needle(7, false), QStringLiteral("07"));
    EXPECT_EQ(column_needle(7, true), QStringLiteral("7"));
}

TEST_F(omission_rules, statistics_of_each_case)
{
    const omission_table t = whole();
    ASSERT_EQ(t.filled, 10);
    // The value 9999 stands for "no omission has ended". An omission ends at a hit, and a hit in
    // the first row ends none because no row comes before it. The average covers ended omissions
    // only; the run still open after the last hit is kept apart in current.
    struct expected {
        int32_t number, hits, max, average, last, current;
    };
    const expected cases[] = {
        {1, 1, 9999, 9999, 9999, 9},  // hit only in the first row: no omission ended
        {2, 0, 9999, 9999, 9999, 10}, // never hit
        {3, 2, 3, 2, 3, 3},           // omissions 2 and 3: 5 over 2 rounds to 2
        {4, 2, 3, 2, 0, 5},           // rows 4 and 5: the second hit ends an omission of 0
        {5, 2, 4, 4, 4, 1},           // omissions 3 and 4: 7 over 2 rounds to 4
    };
    for (const expected& e : cases) {
        const omission_stat& s = t.stats[size_t(e.number - 1)];
        EXPECT_EQ(s.hits, e.hits) << e.number;
        EXPECT_EQ(s.max_omission, e.max) << e.number;
        // After the fill omission_sum holds the rounded average, not a sum: number 3 has omissions
        // 2 and 3, and the field reads 2, not 5.
        EXPECT_EQ(s.omission_sum, e.average) << e.number;
        EXPECT_EQ(s.last_omission, e.last) << e.number;
        EXPECT_EQ(t.current[size_t(e.number - 1)], e.current) << e.number;
    }
}

TEST_F(omission_rules, cells_carry_the_running_omission_from_the_row_above)
{
    const omission_table t = whole();
    const int32_t H = omission_table::hit;
    // A row without a hit holds one more than the row above and restarts at 1 after a hit.
    // Counting begins with the range, so number 3 starts at 1 whatever came before, and two hits
    // in a row, as for number 4, leave two hit marks.
    const std::pair<int32_t, std::vector<int32_t>> columns[] = {
        {1, {H, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {3, {1, 2, H, 1, 2, 3, H, 1, 2, 3}},
        {4, {1, 2, 3, H, H, 1, 2, 3, 4, 5}},
    };
    for (const auto& [number, cells] : columns)
        for (int32_t r = 0; r < 10; ++r)
            EXPECT_EQ(t.cell(r, number - 1), cells[size_t(r)]) << number << " row " << r + 1;
    EXPECT_EQ(t.issues.front(), 2011001);
    EXPECT_EQ(t.issues.back(), 2011010);
}

TEST_F(omission_rules, the_walk_ends_at_the_end_issue_or_the_rows_and_puts_the_cursor_back)
{
    // The cursor is parked on record 4, away from the starts of the walks, so each fill has to
    // move it and put it back.
    store.setrecno(4);
    // Ten rows are allowed, but the end issue comes after four.
    const omission_table upto = fill_omission_table(store, 2011003, 2011006, 10, red_needles(), number_text_kind::reds);
    EXPECT_EQ(upto.filled, 4);
    EXPECT_EQ(upto.issues.back(), 2011006);
    EXPECT_EQ(store.recno(), 4);
    // Here the row limit of 2 stops the walk long before the end issue.
    const omission_table few = fill_omission_table(store, 2011003, 2011010, 2, red_needles(), number_text_kind::reds);
    EXPECT_EQ(few.filled, 2);
    // An issue not stored leaves the cursor where it was, and the rows start there.
    const omission_table missing = fill_omission_table(store, 2099001, 2011006, 10, red_needles(), number_text_kind::reds);
    ASSERT_EQ(missing.filled, 3);
    EXPECT_EQ(missing.issues.front(), 2011004);
    EXPECT_EQ(store.recno(), 4);
}

TEST_F(omission_rules, an_empty_range_counts_nothing)
{
    // The start lies after the end, for which range_rows gives 0 rows. Even the current omission
    // is then 9999 and not 0, so an empty table differs from a number hit in the last row.
    const omission_table t = fill_omission_table(store, 2011006, 2011003, 0, red_needles(), number_text_kind::reds);
    EXPECT_EQ(t.filled, 0);
    for (size_t p = 0; p < 33; ++p) {
        EXPECT_EQ(t.stats[p].hits, 0);
        EXPECT_EQ(t.stats[p].max_omission, 9999);
        EXPECT_EQ(t.stats[p].omission_sum, 9999);
        EXPECT_EQ(t.stats[p].last_omission, 9999);
        EXPECT_EQ(t.current[p], 9999);
    }
}

TEST_F(omission_rules, special_mode_counts_the_special_number_only)
{
    const omission_table t = whole(number_text_kind::special);
    EXPECT_EQ(t.stats[15].hits, 10);  // every draw has special number 16
    EXPECT_EQ(t.stats[15].max_omission, 0);
    // Number 1 is a main number in the first draw, so zero hits shows that main numbers are left
    // out in this mode.
    EXPECT_EQ(t.stats[0].hits, 0);
}

TEST(fxd_tail_table, a_digit_is_hit_once_per_draw_and_its_ball_follows_its_count)
{
    t_s_dm s;
    fill_store(s, {{2012001, {1, 11, 21, 5, 15, 33}, 1}});  // digit 1 three times, 5 twice, 3 once
    std::vector<QString> digits;
    // Digits start at 0, so here the column index is the digit itself, not one less as for the red
    // numbers.
    for (int d = 0; d <= 9; ++d)
        digits.push_back(column_needle(d, true));
    const omission_table t = fill_omission_table(s, 2012001, 2012001, 1, digits, number_text_kind::tails);
    EXPECT_EQ(t.stats[1].hits, 1);
    const QString text = t.texts[0];
    // The ball is the number of times the digit occurs less one: three times gives 2, twice gives
    // 1, once gives 0.
    const std::pair<int, uint8_t> balls[] = {{1, 2}, {5, 1}, {3, 0}};
    for (const auto& [digit, ball] : balls)
        EXPECT_EQ(tail_hit_ball(text, digit), ball) << digit;
    // Tail 1 occurs once among the main numbers and once in the special number 11, which makes two
    // and so ball 1.
    EXPECT_EQ(tail_hit_ball(number_text(record_of({1, {1, 2, 3, 4, 6, 7}, 11}), number_text_kind::tails_special), 1),
              1);  // the special number's tail counts too
}

TEST(fxd_show_filters, each_filter_lets_its_numbers_through)
{
    struct filter_case {
        int32_t filter;
        std::vector<int32_t> passing;  // of 0..12
    };
    // Filters 1 and 2 are odd and even. Filter 3 takes the primes together with 1, and filter 4
    // takes the rest, 0 included, so the two split the numbers between them. Filters 5, 6 and 7
    // take the remainders 0, 1 and 2 on division by 3.
    const filter_case cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {1, {1, 3, 5, 7, 9, 11}}, {2, {0, 2, 4, 6, 8, 10, 12}},
        {3, {1, 2, 3, 5, 7, 11}}, {4, {0, 4, 6, 8, 9, 10, 12}}, {5, {0, 3, 6, 9, 12}}, {6, {1, 4, 7, 10}},
        {7, {2, 5, 8, 11}},
    };
    for (const filter_case& c : cases) {
        std::vector<int32_t> got;
        for (int32_t n = 0; n <= 12; ++n)
            if (passes_show_filter(c.filter, n))
                got.push_back(n);
        EXPECT_EQ(got, c.passing) << c.filter;
    }
}

TEST(fxd_shading, zones_give_the_remainder_to_the_last_zones_and_groups_follow_the_grouping)
{
    // For 33 positions in 5 zones, 33 / 5 is 6 with 3 left over, so the sizes are 6, 6, 7, 7, 7
    // and the zones end at 6, 12, 19, 26 and 33. For 10 in 3 the sizes are 3, 3 and 4.
    const std::tuple<int32_t, int32_t, int32_t, int32_t> cases[] = {
        // pos, k, count, zone
        {1, 3, 33, 1}, {11, 3, 33, 1}, {12, 3, 33, 2}, {33, 3, 33, 3}, {6, 5, 33, 1}, {7, 5, 33, 2},
        {12, 5, 33, 2}, {13, 5, 33, 3}, {19, 5, 33, 3}, {20, 5, 33, 4}, {5, 2, 10, 1}, {6, 2, 10, 2},
        {3, 3, 10, 1}, {4, 3, 10, 2}, {7, 3, 10, 3}, {8, 3, 10, 3},
    };
    for (const auto& [pos, k, count, zone] : cases)
        EXPECT_EQ(zone_of_position(pos, k, count), zone) << pos << " of " << count << " in " << k;
    // The grouping is shared state: group_of_position takes no grouping of its own and answers
    // from the one set last, so this call must come first.
    group_numbers(2, 0, 9);  // by odd/even: 0 2 4 6 8 | 1 3 5 7 9
    EXPECT_EQ(group_of_position(5), 1);
    EXPECT_EQ(group_of_position(6), 2);
}

TEST(fxd_balls, red_table_picks_the_special_ball_after_the_bar)
{
    const tdrawrec d = record_of({1, {3, 7, 12, 20, 28, 33}, 7});
    const QString both = number_text(d, number_text_kind::reds_special);
    // The text is "03 07 12 20 28 33 | 07,". Number 7 stands on both sides of the bar and the
    // special ball wins.
    EXPECT_EQ(red_hit_ball(number_text_kind::reds_special, both, 7), 1);  // 7 is also a main number
    EXPECT_EQ(red_hit_ball(number_text_kind::reds_special, both, 12), 0);
    EXPECT_EQ(red_hit_ball(number_text_kind::special, QStringLiteral("07 "), 7), 1);
    // The same draw without its special part gives the plain ball for 7, so the choice follows the
    // text and mode, not the draw.
    EXPECT_EQ(red_hit_ball(number_text_kind::reds, number_text(d, number_text_kind::reds), 7), 0);
}
