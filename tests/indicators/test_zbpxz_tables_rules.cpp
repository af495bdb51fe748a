// The rules of the two table pages without a window: omission counts draw by draw, column order
// and shading, and the classes of the property table's components.
#include "core/draw_text.h"
#include "core/shared_state.h"
#include "indicators/zbpxz_tables.h"

#include <gtest/gtest.h>

namespace {

using namespace zbpxz_tables;

// A store whose draws have the given values, issues 2010001 on.
void values_store(t_s_dm& s, const std::vector<int32_t>& values)
{
    s.setrecordcount(0);
    s.setrecordcount(int32_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        tdrawrec r{};
        r[tdrawrec::issue] = 2010001 + int32_t(i);
        r[tdrawrec::value] = values[i];
        s.record(int32_t(i) + 1) = r;
    }
}

std::vector<int32_t> column(const ylfbd_walk& w, int32_t p)
{
    std::vector<int32_t> out;
    for (int32_t r = 1; r <= int32_t(w.records.size()); ++r)
        out.push_back(w.cell(r, p));
    return out;
}

TEST(ylfbd_walk, CountsHitsAndCurrentOmissions)
{
    t_s_dm s;
    values_store(s, {3, 5, 3, 3, 12, 0});
    const std::vector<int32_t> order = grouped_values(0, 0, 9);
    ASSERT_EQ(order.size(), 10u);

    // The first three draws.
    const ylfbd_walk a = walk_ylfbd(s, order, 0, 1, 6, 3);
    EXPECT_EQ(column(a, 3), (std::vector<int32_t>{3, 1, 3}));
    EXPECT_EQ(column(a, 5), (std::vector<int32_t>{1, 5, 1}));
    EXPECT_EQ(column(a, 0), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(a.current[3], 0);
    EXPECT_EQ(a.current[5], 1);
    EXPECT_EQ(a.current[0], 3);
    EXPECT_EQ(a.hit, (std::vector<int32_t>{3, 5, 3}));

    // All of them: a repeated value hits two rows in a row and the count restarts at 1 below;
    // 12 lies outside 0..9 and hits nothing; the walk stops at the end record.
    const ylfbd_walk b = walk_ylfbd(s, order, 0, 2, 6, 100);
    EXPECT_EQ(b.records, (std::vector<int32_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(column(b, 3), (std::vector<int32_t>{1, 3, 3, 1, 2}));
    EXPECT_EQ(b.hit, (std::vector<int32_t>{5, 3, 3, -1, 0}));
    EXPECT_EQ(column(b, 0), (std::vector<int32_t>{1, 2, 3, 4, 0}));
    EXPECT_EQ(b.current[0], 0);
    EXPECT_EQ(b.current[3], 2);
    EXPECT_EQ(walk_ylfbd(s, order, 0, 2, 3, 100).records.size(), 2u);
}

TEST(ylfbd_columns, OrderShadesAndTypeFilter)
{
    const QColor a(255, 219, 247), b(231, 239, 255);
    // 按质合: primes (1 among them) first, the two groups shaded alternately.
    const std::vector<int32_t> primes = grouped_values(1, 0, 9);
    EXPECT_EQ(primes, (std::vector<int32_t>{1, 2, 3, 5, 7, 0, 4, 6, 8, 9}));
    const auto grouped = ylfbd_column_paints(primes, 0, 9, false, 2, 0);
    for (size_t p = 0; p < 10; ++p)
        EXPECT_EQ(grouped[p].shade, p < 5 ? a : b) << p;

    // 常规顺序 in 3 zones of 0..9: 3, 3 and 4 values.
    const std::vector<int32_t> natural = grouped_values(0, 0, 9);
    const auto zoned = ylfbd_column_paints(natural, 0, 9, true, 3, 0);
    const std::vector<QColor> shades = {a, a, a, b, b, b, a, a, a, a};
    for (size_t p = 0; p < 10; ++p)
        EXPECT_EQ(zoned[p].shade, shades[p]) << p;

    // The type filters over 0..9 and over a range with negative values, whose remainders keep
    // their sign: −3 mod 2 is −1, neither the odd nor the even remainder.
    const struct {
        int lo, hi, filter;
        std::vector<int32_t> shown;
    } filters[] = {
        {0, 9, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0, 9, 1, {1, 3, 5, 7, 9}},
        {0, 9, 2, {0, 2, 4, 6, 8}},
        {0, 9, 3, {1, 2, 3, 5, 7}},
        {0, 9, 4, {0, 4, 6, 8, 9}},
        {0, 9, 5, {0, 3, 6, 9}},
        {0, 9, 6, {1, 4, 7}},
        {0, 9, 7, {2, 5, 8}},
        {-5, 2, 1, {1}},
        {-5, 2, 2, {-4, -2, 0, 2}},
        {-5, 2, 5, {-3, 0}},
        {-5, 2, 6, {1}},
        {-5, 2, 7, {2}},
    };
    for (const auto& f : filters) {
        const std::vector<int32_t> order = grouped_values(0, f.lo, f.hi);
        const auto paints = ylfbd_column_paints(order, f.lo, f.hi, true, 2, f.filter);
        std::vector<int32_t> shown;
        for (size_t p = 0; p < order.size(); ++p)
            if (paints[p].shown)
                shown.push_back(order[p]);
        EXPECT_EQ(shown, f.shown) << f.lo << ".." << f.hi << " filter " << f.filter;
    }
}

TEST(ylfbd_texts, NumbersAndIssues)
{
    tdrawrec d{};
    const int32_t n[] = {1, 2, 13, 24, 30, 33, 7};
    for (int i = 0; i < 7; ++i)
        d[tdrawrec::red1 + i] = n[i];
    EXPECT_EQ(draw_numbers_text(d), QStringLiteral("01 02 13 24 30 33 | 07 "));
    EXPECT_EQ(issue_text(9999999), QStringLiteral("预测区"));
    EXPECT_EQ(issue_text(2010001), QStringLiteral("2010001"));
}

TEST(components, TableFromNamesAndTheChooserLists)
{
    const tzbpxz_zj1 defaults = components_from(default_using());
    ASSERT_EQ(defaults.count, 8);
    const int firsts[] = {1, 11, 13, 15, 17, 20, 24, 27};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(defaults.items[size_t(i)].firstcol, firsts[i]) << i;
    EXPECT_EQ(default_usable().size(), 22);
    EXPECT_EQ(default_usable().front(), QStringLiteral("五区"));
    EXPECT_EQ(default_usable().back(), QStringLiteral("除十五余数"));

    // All thirty: 252 grid columns.
    QStringList all = default_using() + default_usable();
    const tzbpxz_zj1 t = components_from(all);
    ASSERT_EQ(t.count, 30);
    const tzj_list_items& last = t.items[29];
    EXPECT_EQ(last.firstcol + last.classes + 1, 252);
    EXPECT_EQ(component_names(t), all);
    EXPECT_EQ(components_from({QStringLiteral("九区"), QStringLiteral("尾号")}).items[1].firstcol, 10);
}

// The marked class of each default component over 1..33, as labels.
QStringList marks(int32_t v, int32_t lo = 1, int32_t hi = 33)
{
    QStringList out;
    for (const txd_block& b : txd_blocks(components_from(default_using()), lo, hi)) {
        const int32_t k = class_of(b, v);
        out << (k < 0 ? QStringLiteral("-") : b.labels[k]);
    }
    return out;
}

TEST(components, ClassesOfValues)
{
    const struct {
        int32_t v;
        const char* marks;
    } cases[] = {
        {13, "3 奇 质 小 二 二 1 1"},
        {16, "6 偶 合 小 二 二 1 0"},
        {17, "7 奇 质 大 二 三 2 1"},
        {1, "1 奇 质 小 一 一 1 1"},
        {0, "0 偶 合 小 一 一 0 0"},    // below qzfrom: zone 1 and small
        {34, "4 偶 合 大 - - 1 2"},     // above qzto: no zone
        {-3, "- 奇 合 小 一 一 - -"},   // no negative remainder column
    };
    for (const auto& c : cases)
        EXPECT_EQ(marks(c.v).join(u' '), QString::fromUtf8(c.marks)) << c.v;

    const std::vector<txd_block> blocks = txd_blocks(components_from(default_using()), 1, 33);
    EXPECT_EQ(blocks[4].labels, (QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
    EXPECT_EQ(block_of_column(blocks, 2), 1);
    EXPECT_EQ(block_of_column(blocks, 11), 1);
    EXPECT_EQ(block_of_column(blocks, 12), 2);
    EXPECT_EQ(block_of_column(blocks, 31), 8);
    EXPECT_EQ(block_of_column(blocks, 32), 0);
}

} // namespace
