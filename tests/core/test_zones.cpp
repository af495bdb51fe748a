/*
 * Checks how a range of numbers is cut into zones, how numbers are ordered by group, and the
 * Chinese numerals for 0 to 15. Zone tables and `num_groups` are shared state: init_zones() builds
 * the tables from red_max, and group_numbers() sets the grouping that grouped_number() then reads
 * by position. Either has to be called again after its inputs change.
 */
#include "core/shared_state.h"
#include "core/zones.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Bounds are cumulative, with b[0] just before the first number, so zone j holds b[j] - b[j-1]
// numbers: {0, 8, 16, 24, 33} gives 8, 8, 8, 9.
std::vector<int32_t> sizes_of(const zone_bounds& b, int32_t n)
{
    std::vector<int32_t> sizes;
    for (int32_t j = 1; j <= n; ++j)
        sizes.push_back(b[size_t(j)] - b[size_t(j - 1)]);
    return sizes;
}

// Calls nest through `tail`: repeat(3, 3, repeat(6, 4)) is three 3s followed by six 4s, 33 in
// total.
std::vector<int32_t> repeat(int32_t count, int32_t size, std::vector<int32_t> tail = {})
{
    std::vector<int32_t> v(size_t(count), size);
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
}

// Positions count from 1, not 0.
std::vector<int32_t> grouped_order(int32_t values)
{
    std::vector<int32_t> order;
    for (int32_t p = 1; p <= values; ++p)
        order.push_back(grouped_number(p));
    return order;
}

} // namespace

TEST(Zones, BuiltInPoolForTwoToFifteenZones)
{
    // What does not divide evenly goes to the last zones, one number each: 33 in 5 zones is 6 each
    // with 3 left over, hence 6, 6, 7, 7, 7.
    const struct {
        int32_t n;
        std::vector<int32_t> sizes;
    } rows[] = {
        {2, {16, 17}},
        {3, {11, 11, 11}},
        {4, {8, 8, 8, 9}},
        {5, {6, 6, 7, 7, 7}},
        {6, {5, 5, 5, 6, 6, 6}},
        {7, {4, 4, 5, 5, 5, 5, 5}},
        {8, repeat(7, 4, {5})},
        {9, repeat(3, 3, repeat(6, 4))},
        {10, repeat(7, 3, {4, 4, 4})},
        {11, repeat(11, 3)},
        {12, repeat(3, 2, repeat(9, 3))},
        {13, repeat(6, 2, repeat(7, 3))},
        {14, repeat(9, 2, repeat(5, 3))},
        {15, repeat(12, 2, {3, 3, 3})},
    };
    const int32_t saved = red_max;
    red_max = 33;
    init_zones();
    for (const auto& r : rows) {
        const zone_bounds* z = shared_zones(r.n);
        ASSERT_NE(z, nullptr) << r.n;
        EXPECT_EQ((*z)[0], 0) << r.n;
        EXPECT_EQ((*z)[size_t(r.n)], 33) << r.n;
        EXPECT_EQ(sizes_of(*z, r.n), r.sizes) << r.n;
    }
    EXPECT_EQ(shared_zones(1), nullptr);
    EXPECT_EQ(shared_zones(16), nullptr);
    EXPECT_EQ(shared_zones(4), &zones4);
    // Only the first n + 1 entries are compared, as the array type has room for 15 zones.
    EXPECT_EQ((std::vector<int32_t>(zones4.begin(), zones4.begin() + 5)), (std::vector<int32_t>{0, 8, 16, 24, 33}));
    EXPECT_EQ((std::vector<int32_t>(zones3.begin(), zones3.begin() + 4)), (std::vector<int32_t>{0, 11, 22, 33}));

    red_max = 35;
    init_zones();
    EXPECT_EQ(sizes_of(zones2, 2), (std::vector<int32_t>{17, 18}));
    EXPECT_EQ(zones15[15], 35);
    red_max = saved;
    // The tables are plain arrays, so restoring red_max alone would leave them cut for 35.
    init_zones();
}

TEST(Zones, SplitOfOtherRanges)
{
    // Fewer numbers than zones: the first zones are empty, the last hold one number each.
    zone_bounds b{};
    split_zones(15, 1, 10, b);
    EXPECT_EQ(sizes_of(b, 15), repeat(5, 0, repeat(10, 1)));
    EXPECT_EQ(b[0], 0);

    // The bounds start at 5 - 1 = 4, and zones of 3, 3 and 4 numbers lead to 7, 10 and 14.
    split_zones(3, 5, 14, b);  // 10 values starting at 5
    EXPECT_EQ((std::vector<int32_t>(b.begin(), b.begin() + 4)), (std::vector<int32_t>{4, 7, 10, 14}));

    // Only as many bounds as the caller's array holds are written; no zone count divides by 0.
    std::array<int32_t, 3> small{-1, -1, -1};
    // Five zones of 33 would need six bounds; the three that fit are the start of 0, 6, 12, 19,
    // 26, 33.
    split_zones(5, 1, 33, small);
    EXPECT_EQ(small, (std::array<int32_t, 3>{0, 6, 12}));
    split_zones(0, 1, 33, small);
    EXPECT_EQ(small[0], 0);
}

TEST(Zones, Groupings)
{
    group_numbers(21, 1, 33);  // no such kind: no grouping
    EXPECT_EQ(num_groups.count, 0);
    EXPECT_EQ(grouped_number(1), 1);
    EXPECT_EQ(grouped_number(7), 1);

    // Kind 1 puts the primes first and counts 1 among them; 0 goes with the composites. `cum`
    // holds the running end of each group, here 5 and 10.
    group_numbers(1, 0, 9);
    EXPECT_EQ(num_groups.count, 2);
    EXPECT_EQ(grouped_order(10), (std::vector<int32_t>{1, 2, 3, 5, 7, 0, 4, 6, 8, 9}));
    EXPECT_EQ(num_groups.cum[0], 5);
    EXPECT_EQ(num_groups.cum[1], 10);

    std::vector<int32_t> expected;
    for (int32_t v = 2; v <= 32; v += 2)
        expected.push_back(v);
    for (int32_t v = 1; v <= 33; v += 2)
        expected.push_back(v);
    group_numbers(2, 1, 33);
    EXPECT_EQ(grouped_order(33), expected);

    expected.clear();
    // Kind 3 orders by remainder 0, 1, 2, so the runs start at 3, 1 and 2.
    for (int32_t first : {3, 1, 2})
        for (int32_t v = first; v <= 33; v += 3)
            expected.push_back(v);
    group_numbers(3, 1, 33);
    EXPECT_EQ(num_groups.count, 3);
    EXPECT_EQ(grouped_order(33), expected);

    group_numbers(0, 5, 9);
    EXPECT_EQ(num_groups.count, 1);
    EXPECT_EQ(grouped_order(5), (std::vector<int32_t>{5, 6, 7, 8, 9}));

    // Beyond the grouped values and before the first position there is no value to show.
    EXPECT_EQ(grouped_number(6), 1);
    EXPECT_EQ(grouped_number(0), 1);

    // Residues of negative values still fall into a group.
    group_numbers(3, -2, 2);
    // -2 has remainder 1 and -1 has remainder 2. C++'s % would give -2 and -1 here, which match no
    // group unless brought into 0..2.
    EXPECT_EQ(grouped_order(5), (std::vector<int32_t>{0, -2, 1, -1, 2}));
}

TEST(Zones, ChineseNumerals)
{
    const char16_t* const expected[] = {u"零", u"一", u"二", u"三", u"四", u"五", u"六", u"七",
                                        u"八", u"九", u"十", u"十一", u"十二", u"十三", u"十四", u"十五"};
    for (int32_t n = 0; n < 16; ++n) {
        // The starting "x" shows that the text is replaced, not appended to.
        QString text = u"x"_s;
        cn_numeral(n, text);
        EXPECT_EQ(text, QString::fromUtf16(expected[n])) << n;
    }
    for (int32_t n : {16, -1, 255}) {
        QString text = u"原文"_s;
        cn_numeral(n, text);
        EXPECT_EQ(text, u"原文"_s) << n;
    }
}
