// The statistics area's rules without a window: the range, the counts with their stable sorts,
// the item statistics with their exact shares and bars, and the cold/hot texts.
#include "fxd_fixture.h"
#include "core/zones.h"
#include "platform/platform_error.h"
#include "views/tjq_rules.h"

#include <gtest/gtest.h>
#include <map>

using namespace fxdtest;

namespace {

// Checks the calculations behind the statistics display on draws whose numbers are known in
// advance. A test fills the fixture's store, places its cursor, and asks for a number of draws
// counted back from there, so the cursor is as much an input to the counting and item functions as
// the count is. Item results take two steps: a pass over the store gathers the totals, then these
// become named rows, which are indexed by label for the checks. GoogleTest builds a new fixture
// object for each test, so no store contents carry over.
class tjq_rules : public testing::Test {
protected:
    void SetUp() override
    {
        standard_pools();
        init_zones();
    }
    // Rows of one run by label name.
    std::map<QString, tjq_item_row> rows_of(int32_t n, int32_t red_div = 3, int32_t blue_div = 3)
    {
        std::map<QString, tjq_item_row> out;
        // The remainder divisors enter when the rows are made, not in the pass. The name is the
        // map key, so if two rows had the same name the later one would replace the earlier.
        for (const tjq_item_row& r : tjq_item_rows(tjq_item_pass(store, n), red_div, blue_div))
            out[r.name] = r;
        return out;
    }
    t_s_dm store;
};

TEST_F(tjq_rules, walk_span_counts_back_at_most_n_draws_and_stops_at_the_first)
{
    // The first draw is end - n + 1, held at 1: end 10 and n 3 give 8 to 10, while n 500 gives 1
    // to 10. A zero or negative n, or an end of 0, gives an empty span, written here as 1 to 0.
    struct {
        int32_t end, n, first, last;
    } cases[] = {{10, 3, 8, 10}, {10, 10, 1, 10}, {10, 500, 1, 10}, {1, 1, 1, 1}, {10, 0, 1, 0}, {10, -4, 1, 0}, {0, 5, 1, 0}};
    for (const auto& c : cases) {
        const recno_span s = tjq_walk_span(c.end, c.n);
        EXPECT_EQ(s.size(), std::max(0, c.last - c.first + 1)) << c.end << " " << c.n;
        // For an empty span just the size is checked; its two ends are not part of what callers
        // may rely on here.
        if (s.size() > 0) {
            EXPECT_EQ(s.first, c.first) << c.end << " " << c.n;
            EXPECT_EQ(s.last, c.last) << c.end << " " << c.n;
        }
    }
}

TEST_F(tjq_rules, range_resolves_near_and_custom_and_leaves_the_cursor_on_its_end)
{
    fill_store(store, plain_draws(300));
    store.first();
    // The cursor starts on the first draw, so finding it on 300 afterwards shows that the call
    // moved it.
    EXPECT_EQ(resolve_tjq_range(store, {true, QStringLiteral("所有"), {}, {}}), 300);
    EXPECT_EQ(store.recno(), 300);
    store.first();
    // The typed count comes back unclipped, 500 for a store of 300 draws. Limiting it to the
    // stored draws is left to the walk, as the span cases above show.
    EXPECT_EQ(resolve_tjq_range(store, {true, QStringLiteral("500"), {}, {}}), 500);
    EXPECT_EQ(store.recno(), 300);
    // 'from' after 'to': an empty range ending on 'to'.
    EXPECT_EQ(resolve_tjq_range(store, {false, {}, QStringLiteral("2010010"), QStringLiteral("2010005")}), -4);
    EXPECT_EQ(store.recno(), 5);
    // Both ends count: records 5 to 10 give 10 - 5 + 1 = 6. The same sum with the ends swapped
    // gives the -4 above, 5 - 10 + 1, which the walk treats as empty.
    EXPECT_EQ(resolve_tjq_range(store, {false, {}, QStringLiteral("2010005"), QStringLiteral("2010010")}), 6);
    EXPECT_EQ(store.recno(), 10);
    // A 'to' not stored leaves the cursor on 'from': the range is measured from there.
    EXPECT_EQ(resolve_tjq_range(store, {false, {}, QStringLiteral("2010005"), QStringLiteral("1999001")}), 1);
    EXPECT_EQ(store.recno(), 5);
    // Record 7 is neither end of the ranges asked for below, so a cursor moved before the throw
    // would be noticed.
    store.setrecno(7);
    EXPECT_THROW(resolve_tjq_range(store, {true, QStringLiteral("1x"), {}, {}}), platform::platform_error);
    EXPECT_THROW(resolve_tjq_range(store, {false, {}, QStringLiteral("2010005"), QStringLiteral("abc")}), platform::platform_error);
    EXPECT_EQ(store.recno(), 7) << "a bad text is found out before the cursor moves";
}

TEST_F(tjq_rules, sorts_are_stable_on_unsigned_keys)
{
    // Slot 0 stays unused, as the records are numbered from 1. The key 65535 would be -1 in a
    // signed comparison and sort first; here it has to come last.
    tjq_stats a{};
    const uint16_t keys[] = {0, 3, 1, 3, 0, 65535, 1, 2};
    for (uint8_t i = 1; i <= 7; ++i)
        a[i] = {i, keys[i], uint16_t(100 - i)};
    tjq_sort(a, 7, &tjq_stat_rec::cs);
    // Keys 3 1 3 0 65535 1 2 belong to numbers 1 to 7. Number 4 has the 0, then 2 and 6 share key
    // 1 and keep their order, 7 has 2, 1 and 3 share key 3, and 5 ends the list.
    const uint8_t order[] = {0, 4, 2, 6, 7, 1, 3, 5};
    for (size_t i = 1; i <= 7; ++i) {
        EXPECT_EQ(a[i].hm, order[i]) << i;
        EXPECT_EQ(a[i].yl, 100 - order[i]) << "the whole record travels";
    }
}

TEST_F(tjq_rules, counts_and_omissions_of_a_range_keep_number_order_on_ties)
{
    fill_store(store, {{2020001, {1, 2, 3, 4, 5, 6}, 1},
                       {2020002, {1, 2, 3, 7, 8, 9}, 2},
                       {2020003, {4, 5, 6, 7, 8, 9}, 1},
                       {2020004, {1, 10, 11, 12, 13, 14}, 3}});
    store.last();
    tjq_stat_arrays st;
    // Two draws back from the last cover 2020003 and 2020004. They hold twelve different main
    // numbers, each once, which leaves 21 of the 33 at zero.
    tjq_count(store, 2, st);
    EXPECT_EQ(st.red[1].cs, 1);
    EXPECT_EQ(st.red[4].cs, 1);
    EXPECT_EQ(st.red[10].cs, 1);
    EXPECT_EQ(st.red[2].cs, 0);
    // Omissions look further back than the counted range: number 2 last came in the second draw,
    // outside the range, and the end is the fourth, so 4 - 2 = 2.
    EXPECT_EQ(st.red[2].yl, 2);
    EXPECT_EQ(st.red[1].yl, 0);
    EXPECT_EQ(st.red[9].yl, 1);
    EXPECT_EQ(st.red[33].yl, 0) << "never drawn up to the end: 0";
    EXPECT_EQ(st.blue[1].cs, 1);
    EXPECT_EQ(st.blue[3].cs, 1);
    // By count: all the zeros in number order first, then the ones in number order.
    EXPECT_EQ(st.red_by_cs[1].hm, 2);
    EXPECT_EQ(st.red_by_cs[2].hm, 3);
    // The 21 zeros fill places 1 to 21, so the first number with a count stands at 33 - 12 + 1 =
    // 22.
    EXPECT_EQ(st.red_by_cs[33 - 12 + 1].hm, 1);
    EXPECT_EQ(st.red_by_cs[33].hm, 14);
    // Numbers 2 and 3 have the largest omission, 2, and so take the last two places in number
    // order.
    EXPECT_EQ(st.red_by_yl[32].hm, 2);
    EXPECT_EQ(st.red_by_yl[33].hm, 3);
    EXPECT_EQ(store.recno(), 4);

    // The same arrays are passed again without clearing, so the count of 3 for number 1 also shows
    // that the earlier result is not added to.
    tjq_count(store, 50, st);
    EXPECT_EQ(st.red[1].cs, 3) << "more than the store counts each draw once";
    tjq_count(store, 0, st);
    EXPECT_EQ(st.red[1].cs, 0);
    EXPECT_EQ(st.red[2].yl, 2) << "an empty range still has the omissions at its end";
}

TEST_F(tjq_rules, y_axis_step)
{
    // The step is m / 10 + 1 in whole numbers, so ten steps always reach above the maximum: 19
    // gives 2 and a top of 20, while 20 already needs 3.
    const std::pair<int, int> cases[] = {{0, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}, {255, 26}};
    for (auto [m, step] : cases)
        EXPECT_EQ(tjq_ylabelstep(m), step) << m;
}

TEST_F(tjq_rules, shares_bars_and_averages_round_exactly)
{
    // Ties round to the even digit, so 6.25 gives 6.2 but 18.75 gives 18.8. The bar is the share
    // of 70 under the same rule: 1/28 is 2.5 and gives 2, 3/28 is 7.5 and gives 8. A trailing zero
    // is dropped, and a total of 0 gives 0 whatever the count.
    struct {
        int64_t count, total;
        const char* percent;
        int32_t bar;
    } cases[] = {{1, 8, "12.5%", 9},  {1, 16, "6.2%", 4},   {3, 16, "18.8%", 13}, {1, 1, "100%", 70},
                 {1, 2, "50%", 35},   {1, 28, "3.6%", 2},   {3, 28, "10.7%", 8},  {0, 5, "0%", 0},
                 {0, 0, "0%", 0},     {5, 0, "0%", 0},      {1, 3, "33.3%", 23},  {2, 3, "66.7%", 47},
                 {1, 400, "0.2%", 0}, {1, 2000, "0%", 0},   {5, 2000, "0.2%", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(share_percent(c.count, c.total), QString::fromLatin1(c.percent)) << c.count << "/" << c.total;
        EXPECT_EQ(share_bar(c.count, c.total), c.bar) << c.count << "/" << c.total;
    }
    struct {
        int64_t sum, count;
        int decimals;
        const char* text;
    } averages[] = {{9, 2, 1, "4.5"}, {25, 100, 1, "0.2"}, {35, 100, 1, "0.4"}, {6, 3, 1, "2"},
                    {1, 8, 2, "0.12"}, {3, 8, 2, "0.38"}, {121, 10, 2, "12.1"}, {1205, 100, 2, "12.05"},
                    {7, 0, 2, "0"}, {50, 1, 2, "50"}};
    for (const auto& c : averages)
        EXPECT_EQ(exact_average(c.sum, c.count, c.decimals), QString::fromLatin1(c.text)) << c.sum << "/" << c.count;
}

TEST_F(tjq_rules, one_draw_range_fills_one_row_of_each_histogram)
{
    // The first draw lies outside the one-draw range but serves as the previous draw for the
    // repeat count. It shares no main number with the second, hence one draw with 0 repeats.
    fill_store(store, {{2020001, {4, 9, 15, 20, 26, 31}, 9}, {2020002, {1, 2, 3, 17, 23, 33}, 2}});
    store.last();
    auto rows = rows_of(1);
    struct {
        const char* name;
        const char* text;
        int32_t bar;
        const char* percent;
    } cases[] = {
        {"l_jsgs", "奇数个数:5", 58, "83.3%"},     {"l_osgs", "偶数个数:1", 12, "16.7%"},
        {"l_jogsc", "个数差:4", -1, ""},           {"l_dsgs", "大数个数:3", 35, "50%"},
        {"l_xsgs", "小数个数:3", 35, "50%"},       {"l_dxgsc", "个数差:0", -1, ""},
        {"l_xsqgs", "一区球数:3", 35, "50%"},      {"l_zsqgs", "二区球数:1", 12, "16.7%"},
        {"l_dsqgs", "三区球数:2", 23, "33.3%"},    {"l_5zsqs", "5个质数:1期", 70, "100%"},
        {"l_4zsqs", "4个质数:0期", 0, "0%"},       {"l_averzsgs", "平均每期质数个数:5个", -1, ""},
        {"l_0chqs", "0个重号:1期", 70, "100%"},    {"l_1lhqs", "1组连号:0期", 0, "0%"},
        {"l_2lhqs", "2组连号:1期", 70, "100%"},    {"l_4wsqs", "4个尾数:1期", 70, "100%"},
        {"l_hzaver", "和值平均值:79", -1, ""},     {"l_maxhz", "最大和值:79", -1, ""},
        {"l_minhz", "最小和值:79", -1, ""},        {"l_jjaver", "间距平均值:6.4", -1, ""},
        {"l_maxjj", "最大间距:14", -1, ""},        {"l_minjj", "最小间距:1", -1, ""},
        {"l_y0", "除三余零数:2", 23, "33.3%"},     {"l_y2", "除三余二数:3", 35, "50%"},
        {"e_1to5", "3", -1, ""},                   {"e_6to10", "0", -1, ""},
        {"e_16to20", "1", -1, ""},                 {"e_21to25", "1", -1, ""},
        {"e_31to35", "1", -1, ""},                 {"l_bluejsgs", "奇数个数:0", 0, "0%"},
        {"l_blueosgs", "偶数个数:1", 70, "100%"},  {"l_bluezsgs", "质数个数:1", 70, "100%"},
        {"l_bluehsgs", "合数个数:0", 0, "0%"},     {"l_bluezhc", "个数差:1", -1, ""},
        {"l_bluedsgs", "大数个数:0", 0, "0%"},     {"l_bluey2", "除三余二数:1", 35, "100%"},
        {"l_bluey0", "除三余零数:0", 0, "0%"},
    };
    for (const auto& c : cases) {
        // The lookup below uses operator[], which would quietly add an empty row for a missing
        // name, so presence is tested first.
        ASSERT_TRUE(rows.count(QString::fromLatin1(c.name))) << c.name;
        const tjq_item_row& r = rows[QString::fromLatin1(c.name)];
        EXPECT_EQ(r.text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(r.bar, c.bar) << c.name;
        if (c.bar >= 0) {
            EXPECT_EQ(r.percent, QString::fromLatin1(c.percent)) << c.name;
        }
    }
    EXPECT_FALSE(rows.count(QStringLiteral("l_y3"))) << "除三余数 writes three rows";
    // Deviation and dispersion of one draw are that draw's values everywhere.
    EXPECT_EQ(rows["l_maxpd"].text.mid(6), rows["l_minpd"].text.mid(6));
    EXPECT_EQ(rows["l_pdaver"].text.mid(6), rows["l_maxpd"].text.mid(6));
    EXPECT_EQ(rows["l_sdaver"].text.mid(6), rows["l_maxsd"].text.mid(6));
}

TEST_F(tjq_rules, pool_boundaries_of_the_built_in_type)
{
    // Eleven draws holding every main number twice; sixteen special numbers once each.
    std::vector<draw> draws;
    for (int i = 0; i < 16; ++i) {
        draw d{2020001 + i, {}, i + 1};
        // k and j are never equal, so a draw has six different numbers. While i runs from 0 to 10,
        // both k and j take every value from 0 to 10 once, and so each main number comes up twice;
        // i = 0 gives 1 6 12 17 23 28.
        const int k = i % 11, j = (i % 11 + 5) % 11;
        d.reds = {k + 1, k + 12, k + 23, j + 1, j + 12, j + 23};
        std::sort(d.reds.begin(), d.reds.end());
        draws.push_back(d);
    }
    fill_store(store, draws);
    // Ending on record 11 keeps the five draws that begin the cycle again out of the main number
    // totals.
    store.setrecno(11);
    auto reds = rows_of(11);
    // At two hits a number, 34 big ones mean the 17 numbers from 17 to 33. The band names do not
    // give the band sizes: 8 hits mean four numbers in each of the first two and 10 mean five in
    // the others, 4 + 4 + 5 x 5 = 33.
    const std::pair<const char*, const char*> red_cases[] = {
        {"l_dsgs", "大数个数:34"}, {"l_xsgs", "小数个数:32"}, {"l_jsgs", "奇数个数:34"}, {"l_xsqgs", "一区球数:22"},
        {"l_zsqgs", "二区球数:22"}, {"l_dsqgs", "三区球数:22"}, {"e_1to5", "8"}, {"e_6to10", "8"}, {"e_11to15", "10"},
        {"e_16to20", "10"}, {"e_21to25", "10"}, {"e_26to30", "10"}, {"e_31to35", "10"}};
    for (auto [name, text] : red_cases)
        EXPECT_EQ(reds[QString::fromLatin1(name)].text, QString::fromUtf8(text)) << name;

    store.last();
    auto blues = rows_of(16, 4, 4);
    const std::pair<const char*, const char*> blue_cases[] = {
        {"l_bluedsgs", "大数个数:8"}, {"l_bluezsgs", "质数个数:7"}, {"l_bluehsgs", "合数个数:9"},
        {"l_bluejsgs", "奇数个数:8"}, {"l_bluey0", "除四余零数:4"}, {"l_bluey3", "除四余三数:4"}};
    for (auto [name, text] : blue_cases)
        EXPECT_EQ(blues[QString::fromLatin1(name)].text, QString::fromUtf8(text)) << name;
    // Each remainder of 4 occurs 4 times in 16 draws: the share is 4/16 = 25%, but the bar is 70 x
    // 4/32 = 8.75, rounded to 9.
    EXPECT_EQ(blues["l_bluey0"].bar, 9) << "special remainders are measured against 2a";
    EXPECT_EQ(blues["l_bluey0"].percent, QStringLiteral("25%"));
    int sum = 0;
    // mid(6) skips the five characters of the label and its colon, leaving the number for toInt.
    for (int k = 0; k < 4; ++k)
        sum += blues[QStringLiteral("l_y%1").arg(k)].text.mid(6).toInt();
    EXPECT_EQ(sum, 6 * 16) << "除四余数 shows four rows summing to 6a";
    EXPECT_FALSE(blues.count(QStringLiteral("l_y4")));
    EXPECT_FALSE(rows_of(16, 0, 5).count(QStringLiteral("l_y0"))) << "an unknown choice leaves the group alone";
    EXPECT_TRUE(rows_of(16, 0, 5).count(QStringLiteral("l_bluey4")));
}

TEST_F(tjq_rules, empty_range_shows_zeros_without_dividing)
{
    fill_store(store, plain_draws(20));
    store.last();
    // A count of 0 leaves every divisor at 0, and the rows must still come out, ending in a bare 0
    // or in 0 with its unit.
    for (const tjq_item_row& r : tjq_item_rows(tjq_item_pass(store, 0), 5, 5)) {
        if (r.bar >= 0) {
            EXPECT_EQ(r.bar, 0) << r.name.toStdString();
            EXPECT_EQ(r.percent, QStringLiteral("0%")) << r.name.toStdString();
        }
        EXPECT_TRUE(r.text.endsWith(u'0') || r.text.endsWith(QStringLiteral("0期")) || r.text.endsWith(QStringLiteral("0个")) ||
                    r.text.endsWith(QStringLiteral("0组")))
            << r.name.toStdString() << " " << r.text.toStdString();
    }
}

TEST_F(tjq_rules, cold_hot_texts)
{
    // Each number is followed by two spaces, the last one too, and a group without numbers keeps
    // its label. The lists are passed in the order cold, warm, hot.
    EXPECT_EQ(coldhot_text(QStringLiteral("红码"), {1, 9}, {}, {33}),
              QStringLiteral("红码冷号:1  9  ;  红码温号:;  红码热号:33  "));
    EXPECT_EQ(coldhot_text(QStringLiteral("蓝码"), {}, {5}, {}), QStringLiteral("蓝码冷号:;  蓝码温号:5  ;  蓝码热号:"));
}

} // namespace
