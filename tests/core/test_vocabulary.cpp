/*
 * Checks the built-in table of indicator codes: its rows, the lookup by code, and the shared
 * `zb_info` that set_zb_info() fills. Some upper limits depend on red_max and blue_max, so a test
 * that compares maxima first fixes both globals with a `pools` object. The table-wide tests walk
 * zb_vocabulary() and feed codes back into find_zb_code(), which ties the table and the lookup to
 * each other.
 */
#include "core/shared_state.h"
#include "core/vocabulary.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Pools of a test, put back afterwards so other tests see the built-in type.
class pools {
public:
    // The member initialisers read the globals before the body overwrites them, so the old sizes
    // are the ones kept.
    pools(int32_t red, int32_t blue) : red_(red_max), blue_(blue_max)
    {
        red_max = red;
        blue_max = blue;
    }
    // Being a destructor, this also runs when a failed ASSERT returns early from the test.
    ~pools()
    {
        red_max = red_;
        blue_max = blue_;
    }

private:
    int32_t red_, blue_;
};

struct code_row {
    const char16_t* code;
    const char16_t* name;
    int32_t min, max;
};

// A failed ASSERT leaves this helper only: the rows after an unknown code go unchecked, but the
// calling test continues. Maxima are compared under the pools in force, so the caller must have
// set them.
void expect_rows(std::initializer_list<code_row> rows)
{
    for (const auto& r : rows) {
        const QString code = QString::fromUtf16(r.code);
        const zb_code_row* row = find_zb_code(code);
        ASSERT_NE(row, nullptr) << code.toStdString();
        EXPECT_EQ(row->name, QString::fromUtf16(r.name)) << code.toStdString();
        EXPECT_EQ(row->min, r.min) << code.toStdString();
        EXPECT_EQ(row->max(), r.max) << code.toStdString();
    }
}

} // namespace

TEST(Vocabulary, HoldsTheBuiltInCodesOnceEach)
{
    const auto rows = zb_vocabulary();
    EXPECT_EQ(rows.size(), 224u);
    QSet<QString> codes;
    for (const auto& row : rows) {
        codes.insert(row.code.toString());
        // Compares addresses: the lookup has to give the table's own row, not a copy or another
        // row with the same code.
        EXPECT_EQ(find_zb_code(row.code), &row) << row.code.toString().toStdString();
    }
    // The set drops duplicates, so a code listed twice would make this smaller than the row count.
    EXPECT_EQ(codes.size(), 224);
}

TEST(Vocabulary, NamesAndRangesOfTheBuiltInType)
{
    pools p(33, 16);
    expect_rows({
        {u"xh21", u"线和2_1", 3, 65},
        {u"xh61", u"线和6_1(极和)", 3, 65},
        {u"xc31", u"线差3_1", 1, 32},
        {u"xc61", u"线差6_1(极差)", 1, 32},
        {u"xh61zf", u"线和6_1(极和)振幅", 0, 65},
        {u"xc61zf", u"线差6_1(极差)振幅", 0, 32},
        {u"f_hz", u"副区和值", 3, 23},
        {u"f_czzf", u"副区差值振幅", 0, 11},
        {u"z_hz", u"主区和值", 30, 180},
        {u"z_hw", u"主区和尾", 0, 9},
        {u"z_dzxqzshe", u"主区大中小区中数和", 0, 120},
        {u"z_c4yshe", u"主区除四余数和", 0, 21},
        {u"z_gwhe", u"高尾和", 0, 50},
        {u"z_xjhe", u"小奇数和值", 0, 198},
        {u"z_dhhe", u"大合数和值", 0, 198},
        {u"z_hzzf", u"主区和值振幅", 0, 180},
        {u"z_gwgszf", u"主区高尾个数振幅", 0, 6},
        {u"z_num1", u"红号一", 1, 33},
        {u"z_num7", u"红号七", 1, 33},
        {u"z_num6_w", u"红号六尾数", 0, 9},
        {u"f_num1", u"蓝号", 1, 16},
        {u"f_num2", u"副号二", 2, 12},
        {u"z_aver", u"主区平均值", 3, 30},
        {u"z_zdjj", u"主区最大邻位间距", 1, 32},
        {u"z_ac", u"主区AC值", 0, 14},
        {u"z_aczf", u"主区AC值振幅", 0, 6},
        {u"z_averzf", u"主区平均值振幅", 0, 33},
        {u"z_c3y0", u"除3余0个数", 0, 6},
        {u"z_c5y4", u"除5余4个数", 0, 6},
        {u"z_3fq_2qgs", u"三分区的二区个数", 0, 6},
        {u"z_lwr_lmgs", u"冷码个数", 0, 6},
        {u"z_lwr_wmgs", u"温码个数", 0, 6},
        {u"z_lwr_rmgs", u"热码个数", 0, 6},
        {u"z_num1zf", u"红号一振幅", 0, 33},
        {u"f_num1zf", u"蓝号振幅", 0, 16},
        {u"z_num3yl_toall", u"红号三全局遗漏", 0, 150},
        {u"z_averyl", u"主区均值遗漏", 0, 150},
        {u"z_hzyl", u"主区和值遗漏", 0, 500},
        {u"z_hwyl", u"主区和尾遗漏", 0, 50},
        {u"z_ylhz", u"主区遗漏和值", 0, 100},
        {u"z_num5ylzf", u"红号五遗漏振幅", 0, 150},
        {u"z_averylzf", u"主区均值遗漏振幅", 0, 150},
        {u"z_hzylzf", u"主区和值遗漏振幅", 0, 500},
        {u"z_ylhzzf", u"遗漏和值振幅", 0, 100},
    });
}

TEST(Vocabulary, RangesFollowThePoolsAtLookup)
{
    pools p(35, 12);
    // With 35 reds, z_aver ends at 35 - 3 = 32, z_zdjj at 35 - 1 = 34 and z_xjhe at 6 * 35 = 210;
    // with 33 they were 30, 32 and 198. z_hz stays at 180 under both pools.
    expect_rows({
        {u"z_num1", u"红号一", 1, 35},
        {u"f_num1", u"蓝号", 1, 12},
        {u"z_aver", u"主区平均值", 3, 32},
        {u"z_zdjj", u"主区最大邻位间距", 1, 34},
        {u"z_xjhe", u"小奇数和值", 0, 210},
        {u"z_num7zf", u"红号七振幅", 0, 35},
        {u"f_num1zf", u"蓝号振幅", 0, 12},
        {u"z_hz", u"主区和值", 30, 180},
    });
}

TEST(Vocabulary, AmplitudesAreTheBaseNameWithTheSuffix)
{
    // Catches a mistyped name in the derived families; the two that the table names otherwise
    // are listed.
    const QSet<QString> named_otherwise = {u"z_gwgszf"_s, u"z_ylhzzf"_s, u"z_averylzf"_s};
    int checked = 0;
    for (const auto& row : zb_vocabulary()) {
        const QString code = row.code.toString();
        // z_averylzf, for example, reads 主区均值遗漏振幅 while its base z_aver is 主区平均值, so joining base
        // name and suffix would not match.
        if (named_otherwise.contains(code))
            continue;
        // The longer suffix comes first because a code ending in "ylzf" also ends in "zf". So
        // z_hzylzf loses four characters and is compared with z_hz: 主区和值 + 遗漏振幅. The break keeps
        // it from being tried and counted again as "zf".
        for (const auto& [suffix, name_suffix] : {std::pair{u"ylzf", u"遗漏振幅"}, std::pair{u"zf", u"振幅"}}) {
            const QString s = QString::fromUtf16(suffix);
            if (!code.endsWith(s))
                continue;
            const zb_code_row* base = find_zb_code(code.chopped(s.size()));
            ASSERT_NE(base, nullptr) << code.toStdString();
            EXPECT_EQ(row.name.toString(), QString(base->name.toString() + QString::fromUtf16(name_suffix))) << code.toStdString();
            EXPECT_EQ(row.min, 0) << code.toStdString();
            ++checked;
            break;
        }
    }
    // The total of 85 catches derived codes that drop out of the table or stop matching a suffix,
    // which the loop would pass over in silence.
    EXPECT_EQ(checked, 32 + 18 + 23 + 12);
}

TEST(Vocabulary, CodesWithoutEvaluator)
{
    QStringList unevaluated;
    for (const auto& row : zb_vocabulary())
        if (!row.evaluated)
            unevaluated << row.code.toString();
    // The codes are joined in table order, so moving these rows changes the result too.
    EXPECT_EQ(unevaluated.join(u' '),
              u"f_hz f_cz f_hzzf f_czzf f_num2 f_aver f_pd f_sd f_num2zf f_averzf f_pdzf f_sdzf f_num2yl f_num2ylzf"_s);
}

TEST(Vocabulary, LookupIsExact)
{
    EXPECT_NE(find_zb_code(u"z_num6yl"), nullptr);
    EXPECT_NE(find_zb_code(u"z_num5ylzf"), nullptr);
    // Case, a trailing blank and the empty text all miss. z_num6ylzf misses although z_num6yl and
    // z_num5ylzf exist, so a code cannot be assumed from its neighbours.
    for (const char16_t* missing : {u"z_num6ylzf", u"Z_HZ", u"z_hz ", u"", u"xh12", u"z_num7_w", u"c_cz_3", u"test"})
        EXPECT_EQ(find_zb_code(QStringView(missing)), nullptr) << QString::fromUtf16(missing).toStdString();
}

TEST(Vocabulary, SetZbInfoFillsFromTheRowAndAMissOnlyChangesTheCode)
{
    pools p(33, 16);
    set_zb_info(u"z_zdjj");
    EXPECT_EQ(zb_info.code, u"z_zdjj"_s);
    EXPECT_EQ(zb_info.name, u"主区最大邻位间距"_s);
    EXPECT_EQ(zb_info.min, 1);
    EXPECT_EQ(zb_info.max, 32);

    // After a miss, name and range still belong to the code set before, so they must not be read
    // as describing the new one.
    set_zb_info(u"z_num6ylzf");
    EXPECT_EQ(zb_info.code, u"z_num6ylzf"_s);
    EXPECT_EQ(zb_info.name, u"主区最大邻位间距"_s);
    EXPECT_EQ(zb_info.min, 1);
    EXPECT_EQ(zb_info.max, 32);

    // A formula is looked up as a whole; the z_hw inside it does not bring in that row's name.
    set_zb_info(u"[-1]z_hw+3");
    EXPECT_EQ(zb_info.code, u"[-1]z_hw+3"_s);
    EXPECT_EQ(zb_info.name, u"主区最大邻位间距"_s);
}
