/*
 * Checks the custom codes, short texts such as c_cz_5 that name a figure computed from the draw at
 * a store's cursor. The first tests cover the count and determinant codes and how a code is
 * recognised; then come the pattern functions and name tables on plain values, and the pattern
 * codes that feed formula results into those functions. The evaluators read earlier draws through
 * the same store, so many tests check that cursor and state are as before, also after an
 * exception. Results depend on red_max and hns_filter_cells too, which the fixture resets before
 * each test.
 */
#include "core/custom_codes.h"
#include "core/draw_text.h"
#include "core/evaluation.h"
#include "core/formula.h"
#include "core/pattern_tables.h"
#include "core/shared_state.h"
#include "core/u_s_dm.h"
#include "platform/files.h"
#include "platform/platform_error.h"
#include "allocation_counter.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <atomic>
#include <vector>

namespace {

// The new row stays the current one, so a test that adds a single draw can evaluate codes at once
// without moving the cursor.
void add_draw(t_s_dm& s, int32_t issue, std::array<int32_t, 6> reds, int32_t blue = 1)
{
    s.append();
    s.setfieldvalue(tdrawrec::issue, issue);
    for (int i = 0; i < 6; ++i)
        s.setfieldvalue(tdrawrec::red1 + i, reds[size_t(i)]);
    s.setfieldvalue(tdrawrec::blue, blue);
}

int32_t value(const char* code, t_s_dm& s) { return custom_code_value(QString::fromUtf8(code), s); }

struct code_row {
    const char* code;
    int32_t expected;
};

// The codes are evaluated at the cursor's draw, so the caller must place the cursor first. Running
// them in one go also shows that no code moves it for the next.
void expect_rows(t_s_dm& s, std::initializer_list<code_row> rows)
{
    for (const code_row& r : rows)
        EXPECT_EQ(value(r.code, s), r.expected) << r.code;
}

class CustomCodes : public testing::Test {
protected:
    // Both globals are changed by some tests. The start-up arrangement puts number i + 1 into cell
    // i, so the cells read 1, 2, 3 and so on, row by row.
    void SetUp() override
    {
        red_max = 33;
        for (size_t i = 0; i < hns_filter_cells.size(); ++i)
            hns_filter_cells[i] = uint8_t(i + 1);
    }
};

} // namespace

// ---- count codes --------------------------------------------------------------------------------

TEST_F(CustomCodes, PairCountsOfOneDraw)
{
    t_s_dm s;
    add_draw(s, 2020001, {1, 2, 3, 5, 8, 13});
    // cz counts the pairs of numbers with the given difference, hz those with the given sum, each
    // pair once. Difference 5 fits 3-8 and 8-13. Sum 2 gives 0, because 1 is not paired with
    // itself.
    expect_rows(s, {
        {"c_cz_1", 2}, {"c_cz_5", 2}, {"c_cz_2", 2}, {"c_cz_0", 0}, {"c_cz_12", 1}, {"c_cz_41", 0},
        {"c_hz_10", 1}, {"c_hz_2", 0}, {"c_hz_21", 1}, {"c_hz_3", 1}, {"c_hz_81", 0},
        // Parameters are bytes: 257 is read as 1.
        {"c_cz_257", 2},
    });
}

TEST_F(CustomCodes, PairCountsAgainstThePreviousDraw)
{
    t_s_dm s;
    add_draw(s, 2020001, {1, 5, 9, 20, 30, 33});
    add_draw(s, 2020002, {1, 6, 9, 21, 31, 32});
    // At the first draw the draw itself is the previous one: each number pairs with itself.
    s.setrecno(1);
    expect_rows(s, {{"c_xw_cz_0", 6}, {"c_xw_hz_2", 1}, {"c_xw_hz_66", 1}});
    s.setrecno(2);
    // Each number of this draw meets each of the previous one, 36 pairs in all, and a difference
    // counts without its sign: 5-6 and 33-32 both give 1. Mirrored pairs count separately, so 1+9
    // and 9+1 make two.
    expect_rows(s, {
        {"c_xw_cz_0", 2},   // 1 and 9 repeat
        {"c_xw_cz_1", 4},   // 5-6, 20-21, 30-31, 33-32
        {"c_xw_hz_2", 1},   // 1+1
        {"c_xw_hz_10", 2},  // 1+9, 9+1
        {"c_xw_hz_65", 1},  // 33+32
        {"c_xw_cz_40", 0},
    });
}

TEST_F(CustomCodes, OmissionRange)
{
    t_s_dm s;
    add_draw(s, 2020001, {1, 2, 3, 4, 5, 6});
    add_draw(s, 2020002, {7, 8, 9, 10, 11, 12});
    add_draw(s, 2020003, {1, 7, 13, 14, 15, 16});
    add_draw(s, 2020004, {1, 2, 7, 8, 13, 33});
    s.setrecno(1);
    // No draw lies before the first one, so all six numbers have omission 0; they add up to 21.
    expect_rows(s, {{"c_ylz_0_0_0", 6}, {"c_ylz_1_0_0", 21}, {"c_ylz_0_1_255", 0}});
    // At draw 4: 1, 7 and 13 were in draw 3 (0); 8 was in draw 2 (1); 2 in draw 1 (2);
    // 33 never appeared: all three earlier draws.
    s.setrecno(4);
    // The first parameter picks the count (0) or the sum (1) of the numbers whose omission lies
    // between the other two, both included. Omissions 1 to 2 belong to 8 and 2, which gives the
    // sum 10. A range from 5 to 1 holds nothing and gives 0.
    expect_rows(s, {
        {"c_ylz_0_0_0", 3}, {"c_ylz_1_0_0", 21}, {"c_ylz_0_1_1", 1}, {"c_ylz_1_1_2", 10},
        {"c_ylz_0_3_3", 1}, {"c_ylz_1_3_100", 33}, {"c_ylz_0_0_255", 6}, {"c_ylz_0_5_1", 0},
    });
    EXPECT_EQ(s.recno(), 4);
}

TEST_F(CustomCodes, ZonesAndRemainders)
{
    t_s_dm s;
    add_draw(s, 2020001, {3, 8, 9, 24, 25, 33});
    // With 33 numbers, four zones are 1-8, 9-16, 17-24 and 25-33: the last one takes the number
    // left over. Zone 4 therefore holds 25 and 33, sum 58. ys picks the numbers by divisor and
    // remainder: 3, 9, 24 and 33 leave 0 when divided by 3, sum 69. A divisor of 0 gives 0 instead
    // of dividing.
    expect_rows(s, {
        {"c_fq_0_4_4", 2},  {"c_fq_1_4_4", 58}, {"c_fq_0_4_1", 2}, {"c_fq_1_4_3", 24},
        {"c_fq_0_2_1", 3},  {"c_fq_0_2_2", 3},  {"c_fq_0_4_0", 0}, {"c_fq_0_4_5", 0},
        {"c_fq_0_33_9", 1}, {"c_fq_0_40_1", 0}, {"c_fq_0_40_10", 1},  // 40 zones of 33: seven empty
        {"c_fq_0_0_1", 0},  {"c_fq_1_0_0", 0},                       // no zones at all
        {"c_ys_1_3_0", 69}, {"c_ys_0_3_0", 4},  {"c_ys_0_6_0", 1}, {"c_ys_0_2_1", 4},
        {"c_ys_0_0_0", 0},  {"c_ys_1_0_3", 0},  {"c_ys_0_3_5", 0},
    });
    red_max = 40;
    // The same code gave 2 above. The limit is read at each evaluation, so the zones are now ten
    // numbers wide, 33 stands alone in zone 4, and 24 and 25 share zone 3.
    expect_rows(s, {{"c_fq_0_4_4", 1}, {"c_fq_0_4_3", 2}});
}

TEST_F(CustomCodes, CountCodesGiveTheirLowByte)
{
    t_s_dm s;
    add_draw(s, 2020001, {50, 60, 70, 80, 90, 100});
    // The sum 450 comes back as 450 - 256 = 194.
    expect_rows(s, {{"c_ys_1_1_0", 450 % 256}, {"c_ys_1_10_0", 450 % 256}});
}

// ---- determinant codes --------------------------------------------------------------------------

TEST_F(CustomCodes, DeterminantCodesOverTheStartUpArrangement)
{
    t_s_dm s;
    add_draw(s, 2020001, {1, 5, 12, 16, 23, 34});
    // khkn counts empty rows, empty columns or both; zhxt gives the used ones as bits, the first
    // row or column lowest. The number after the mode is the columns, the last one the rows. In
    // ten columns the draw fills rows 1 to 4, bits 15, and columns 1 to 6, bits 63. Other modes
    // fall back: khkn 7 gives the columns, zhxt 5 the rows. In 31 rows of one column 34 has no
    // cell, so five bits are set.
    expect_rows(s, {
        {"c_hnskhkn_0_10_10", 6}, {"c_hnskhkn_1_10_10", 4}, {"c_hnskhkn_2_10_10", 10},
        {"c_hnskhkn_7_10_10", 4},
        {"c_hnszhxt_0_10_10", 15}, {"c_hnszhxt_1_10_10", 63},
        {"c_hnszhxt_2_10_10", 15 | (63 << 10)},  // whole, not a low byte
        {"c_hnszhxt_5_10_10", 15},
        // 6 x 6: rows 1 .. 6 hold 1-6, 7-12, … 31-36.
        {"c_hnskhkn_0_6_6", 1}, {"c_hnszhxt_0_6_6", 0b101111}, {"c_hnszhxt_1_6_6", 0b111001},
        // A layout past the 100 cells: rows 6 to 20 of 20 columns hold nothing.
        {"c_hnskhkn_0_20_20", 18}, {"c_hnskhkn_1_20_20", 14},
        // More than 31 bits of rows and columns.
        {"c_hnszhxt_2_16_16", 0}, {"c_hnszhxt_0_1_32", 0}, {"c_hnszhxt_0_1_31", 1 | 1 << 4 | 1 << 11 | 1 << 15 | 1 << 22},
        {"c_hnszhxt_1_0_0", 0}, {"c_hnskhkn_2_0_0", 0},
    });
    // The arrangement is read when the code is evaluated.
    hns_filter_cells.fill(99);
    // Number 34 is the only one of the draw that still has a cell, the last one. That is row 10
    // and column 10, so both masks hold just bit 9, 512, and nine rows are empty.
    hns_filter_cells[99] = 34;
    expect_rows(s, {{"c_hnskhkn_0_10_10", 9}, {"c_hnszhxt_1_10_10", 512}, {"c_hnszhxt_0_10_10", 512}});
}

// ---- recognition --------------------------------------------------------------------------------

TEST_F(CustomCodes, CodesWithoutAKnownPrefixAreUnknown)
{
    t_s_dm s;
    add_draw(s, 2020001, {1, 2, 3, 5, 8, 13});
    // A prefix counts only at the very start and in lower case. An unknown code gives -999 and
    // does not raise, unlike a known prefix with bad parameters.
    for (const char* code : {"c_lwr_30_0_2", "c_same_0_10_2", "c_gqch_0_1_5", "c_twyc_0_0_0", "c_", "",
                             "abc", "c_xyz_1", "x_c_cz_1", "zc_hz_10", "C_CZ_1"})
        EXPECT_EQ(value(code, s), -999) << code;
}

TEST_F(CustomCodes, ParametersThatAreNotIntegersRaiseEveryTime)
{
    t_s_dm s;
    add_draw(s, 2020001, {1, 2, 3, 5, 8, 13});
    for (const char* code : {"c_cz_x", "c_cz", "c_cz_", "c_ylz_0_1", "c_fq_0_4_", "c_fq_0__1", "c_ys_a_6_0",
                             "c_hnskhkn_0_10", "c_2zbzh:z_num1|z_num2", "c_3zbzh:z_num1|z_num2|z_num3:x"}) {
        EXPECT_THROW(value(code, s), platform::platform_error) << code;
        // Asked a second time because parsed codes are cached: a failed parse must not leave an
        // entry that would then be answered with a value.
        EXPECT_THROW(value(code, s), platform::platform_error) << code;
    }
}

// ---- pattern values ------------------------------------------------------------------------------

namespace {

// The worked example: a, b, c = 3, 8, 5 at the current draw and 5, 1, 9 at the previous draw.
constexpr std::array<int32_t, 3> example{3, 8, 5};
constexpr std::array<int32_t, 3> example_prev{5, 1, 9};
constexpr std::array<int32_t, 3> example_prev2{3, 7, 8};

} // namespace

TEST(PatternValues, TheWorkedExampleInEveryType)
{
    // Types 0 to 13 come in twos: the even type reads the classes in order as digits, the odd one
    // ignores the order. For odd and even, 3, 8, 5 give 1, 0, 1, so type 0 is 4 + 0 + 1 = 5, while
    // type 1 counts two odd values. The previous draws matter in types 10 to 13: 3 stands alone, 8
    // is next to 9 and 5 repeats, so type 12 is 1 * 9 + 0 * 3 + 2 = 11. From 14 on the values are
    // plain numbers without a name.
    struct row { int32_t t, value; const char* name; } rows[] = {
        {0, 5, "奇偶奇"}, {1, 2, "一偶两奇"}, {2, 5, "质合质"}, {3, 2, "一合两质"},
        {4, 3, "小大大"}, {5, 2, "一小两大"}, {6, 16, "中大中"}, {7, 7, "两中一大"},
        {8, 0 * 9 + 2 * 3 + 2, "零贰贰"}, {9, 5, "一0路两2路"},
        {10, 1 * 9 + 1 * 3 + 0, "隔隔复"}, {11, 3, "一复两隔"},
        {12, 11, "孤邻传"}, {13, 4, "一邻一孤一传"},
        {14, 2, ""}, {15, 34, ""}, {16, 3, ""}, {17, 1, ""}, {18, 7, ""}, {19, 5, ""}, {20, 5, ""},
        {21, 8, ""}, {22, 5, ""}, {23, 3, ""}, {24, 16, ""}, {25, 6, ""},
        {26, 2, ""}, {27, 1, ""}, {28, 0, ""}, {29, 1, ""}, {30, 0, ""},
    };
    for (const row& r : rows) {
        EXPECT_EQ(pattern_value(r.t, example, example_prev, example_prev2), r.value) << r.t;
        EXPECT_EQ(pattern_value_name(3, r.t, r.value), QString::fromUtf8(r.name)) << r.t;
    }
    EXPECT_EQ(v3_id(3, 8, 5), 2);
    // The values are weighted 1, 2 and 3 by place: 3 + 16 + 15 = 34.
    EXPECT_EQ(v3_weighted(3, 8, 5), 34);
    EXPECT_EQ(v3_ac(3, 8, 5), 3);
    // The largest of |a - c + 9|, |a - b| and |b - c|, here 7, 5 and 3.
    EXPECT_EQ(v3_codedist(3, 8, 5), 7);
    EXPECT_EQ(v3_span(3, 8, 5), 5);
    EXPECT_EQ(v3_avg(3, 8, 5), 5);
    EXPECT_EQ(v3_max(3, 8, 5), 8);
    EXPECT_EQ(v3_mid(3, 8, 5), 5);
    EXPECT_EQ(v3_min(3, 8, 5), 3);
    EXPECT_EQ(v3_sum(3, 8, 5), 16);
    EXPECT_EQ(v3_sumtail(3, 8, 5), 6);
}

TEST(PatternValues, ThreeValueFeaturesAtTheirEdges)
{
    // ac is the number of distinct differences, zero included, so three equal values give 1. mid
    // is the value nearest the mean, which for three values is also the middle one in size; avg is
    // the mean with its fraction cut off. For 1, 3, 3 the mean is 2.3, so mid is 3 but avg is 2.
    struct row { int32_t a, b, c, ac, mid, avg, sumtail; } rows[] = {
        {4, 4, 4, 1, 4, 4, 2},
        {1, 2, 3, 2, 2, 2, 6},     // differences 1, 1, 2
        {1, 2, 6, 3, 2, 3, 9},     // mean 3.0: 2 is nearest
        {2, 4, 6, 2, 4, 4, 2},
        {1, 5, 3, 2, 3, 3, 9},     // mean 3.0: b is 2 away, c is exact
        {0, 1, 2, 2, 1, 1, 3},
        {5, 1, 3, 2, 3, 3, 9},
        {-3, 1, -7, 2, -3, -3, -9},  // truncating division and remainder
        {1, 3, 2, 2, 2, 2, 6},
        {2, 0, 1, 2, 1, 1, 3},     // mean 1.0: c
        {1, 3, 3, 2, 3, 2, 7},     // mean 2.3: b is not strictly nearer than c
        {3, 1, 1, 2, 1, 1, 5},     // mean 1.7: a is 1.3 away, b 0.7
    };
    for (const row& r : rows) {
        EXPECT_EQ(v3_ac(r.a, r.b, r.c), r.ac) << r.a << ' ' << r.b << ' ' << r.c;
        EXPECT_EQ(v3_mid(r.a, r.b, r.c), r.mid) << r.a << ' ' << r.b << ' ' << r.c;
        EXPECT_EQ(v3_avg(r.a, r.b, r.c), r.avg) << r.a << ' ' << r.b << ' ' << r.c;
        EXPECT_EQ(v3_sumtail(r.a, r.b, r.c), r.sumtail) << r.a << ' ' << r.b << ' ' << r.c;
    }
    // a is the middle value only when strictly nearer than both others.
    EXPECT_EQ(v3_mid(2, 1, 3), 2);
    EXPECT_EQ(v3_mid(2, 2, 2), 2);
    EXPECT_EQ(v3_codedist(1, 2, 9), 7);   // 1 - 9 + 9 = 1, |1 - 2| = 1, |2 - 9| = 7
    EXPECT_EQ(v3_codedist(9, 1, 0), 18);  // 9 - 0 + 9
    EXPECT_EQ(v3_id(1, 9, 2), 1);
    EXPECT_EQ(v3_weighted(-1, 2, -3), -6);
    EXPECT_EQ(v3_span(-4, 6, 0), 10);
}

TEST(PatternValues, TwoValueTypes)
{
    const std::array<int32_t, 2> cur{3, 8}, prev{5, 9}, prev2{8, 0};
    // Type 10 asks where a value last came: in the previous draw 0, in the one before it 1, in
    // neither 2. 3 is in neither and 8 in the older one, so the result is 2 * 3 + 1 = 7.
    struct row { int32_t t, value; const char* name; } rows[] = {
        {0, 2, "奇偶"}, {1, 1, "一偶一奇"}, {2, 2, "质合"}, {3, 1, "一合一质"},
        {4, 1, "小大"}, {5, 1, "一小一大"}, {6, 5, "中大"}, {7, 4, "一中一大"},
        {8, 2, "零贰"}, {9, 2, "一0路一2路"},
        {10, 2 * 3 + 1, "中隔"}, {11, 4, "一隔一中"},
        {12, 1 * 3 + 0, "孤邻"}, {13, 1, "一邻一孤"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(pattern_value(r.t, cur, prev, prev2), r.value) << r.t;
        EXPECT_EQ(pattern_value_name(2, r.t, r.value), QString::fromUtf8(r.name)) << r.t;
    }
    // Two values have only the types 0 to 13. The numeric types that three values offer from 14 to
    // 30 give -999 here.
    for (int32_t t : {14, 17, 30, -1, 99})
        EXPECT_EQ(pattern_value(t, cur, prev, prev2), -999) << t;
    for (int32_t t : {31, -1})
        EXPECT_EQ(pattern_value(t, example, example_prev, example_prev2), -999) << t;
}

// In C++ the remainder takes the sign of the dividend, so -1 % 2 and -1 % 3 are both -1, an index
// before the start of a name table. The classes continue the pattern of the positive numbers
// downwards instead: -5 is of class 1, as -5 + 6 = 1.
TEST(PatternValues, NegativeValuesStayInsideTheClassTables)
{
    const std::array<int32_t, 3> none{};
    // -1 is odd and of 012路 class 2 (like 2 and 5); -4 is of class 2; tails of negative values
    // are small.
    struct row { std::array<int32_t, 3> v; int32_t t, value; const char* name; } rows[] = {
        {{-1, -4, 7}, 0, 5, "奇偶奇"},
        {{-1, -4, 7}, 1, 2, "一偶两奇"},
        {{-1, -3, -5}, 1, 3, "三奇"},
        {{-1, -4, 7}, 8, 2 * 9 + 2 * 3 + 1, "贰贰壹"},
        {{-1, -4, 7}, 9, 8, "一1路两2路"},
        {{-2, -3, -6}, 9, 1, "两0路一1路"},
        {{-7, -5, -9}, 4, 0, "小小小"},
        {{-7, -5, 9}, 5, 1, "两小一大"},
        {{-7, -4, 4}, 6, 1, "小小中"},
        {{-7, -4, 4}, 7, 1, "两小一中"},
        {{-2, -3, 2}, 2, 1, "合合质"},
    };
    for (const row& r : rows) {
        const int32_t v = pattern_value(r.t, r.v, none, none);
        EXPECT_EQ(v, r.value) << r.t;
        EXPECT_EQ(pattern_value_name(3, r.t, v), QString::fromUtf8(r.name)) << r.t;
    }
    const std::array<int32_t, 2> two{-1, -5};
    EXPECT_EQ(pattern_value(1, two, none, none), 2);   // 两奇
    EXPECT_EQ(pattern_value(9, two, none, none), 4);   // -1 is of class 2, -5 of class 1: 一1路一2路
    EXPECT_EQ(pattern_value(26, std::array<int32_t, 3>{-3, -2, 4}, std::array<int32_t, 3>{5, 0, 1}, none), 2);
}

TEST(PatternNames, TheTwentyEightTables)
{
    const auto names = [](std::span<const QString> t) {
        QStringList out;
        for (const QString& n : t)
            out << n;
        return out.join(u' ');
    };
    // The place of a name is the value that pattern_value gives, so the order within a table is
    // part of the contract. In the ordered tables the last place changes fastest; a swapped pair
    // would give values a wrong name without any error.
    struct row { const char* code; std::span<const QString> table; const char* names; } rows[] = {
        {"xt2dx_oe", xt2dx_oe, "偶偶 偶奇 奇偶 奇奇"},
        {"xt2dx_pc", xt2dx_pc, "合合 合质 质合 质质"},
        {"xt2dx_bs", xt2dx_bs, "小小 小大 大小 大大"},
        {"xt2dx_sml", xt2dx_sml, "小小 小中 小大 中小 中中 中大 大小 大中 大大"},
        {"xt2dx_mod3", xt2dx_mod3, "零零 零壹 零贰 壹零 壹壹 壹贰 贰零 贰壹 贰贰"},
        {"xt2dx_rep", xt2dx_rep, "复复 复隔 复中 隔复 隔隔 隔中 中复 中隔 中中"},
        {"xt2dx_nbr", xt2dx_nbr, "邻邻 邻孤 邻传 孤邻 孤孤 孤传 传邻 传孤 传传"},
        {"xt2zx_oe", xt2zx_oe, "两偶 一偶一奇 两奇"},
        {"xt2zx_pc", xt2zx_pc, "两合 一合一质 两质"},
        {"xt2zx_bs", xt2zx_bs, "两小 一小一大 两大"},
        {"xt2zx_sml", xt2zx_sml, "两小 一小一中 一小一大 两中 一中一大 两大"},
        {"xt2zx_mod3", xt2zx_mod3, "两0路 一0路一1路 一0路一2路 两1路 一1路一2路 两2路"},
        {"xt2zx_rep", xt2zx_rep, "两复 一复一隔 一复一中 两隔 一隔一中 两中"},
        {"xt2zx_nbr", xt2zx_nbr, "两邻 一邻一孤 一邻一传 两孤 一孤一传 两传"},
        {"xt3dx_oe", xt3dx_oe, "偶偶偶 偶偶奇 偶奇偶 偶奇奇 奇偶偶 奇偶奇 奇奇偶 奇奇奇"},
        {"xt3dx_pc", xt3dx_pc, "合合合 合合质 合质合 合质质 质合合 质合质 质质合 质质质"},
        {"xt3dx_bs", xt3dx_bs, "小小小 小小大 小大小 小大大 大小小 大小大 大大小 大大大"},
        {"xt3dx_sml", xt3dx_sml,
         "小小小 小小中 小小大 小中小 小中中 小中大 小大小 小大中 小大大 "
         "中小小 中小中 中小大 中中小 中中中 中中大 中大小 中大中 中大大 "
         "大小小 大小中 大小大 大中小 大中中 大中大 大大小 大大中 大大大"},
        {"xt3dx_mod3", xt3dx_mod3,
         "零零零 零零壹 零零贰 零壹零 零壹壹 零壹贰 零贰零 零贰壹 零贰贰 "
         "壹零零 壹零壹 壹零贰 壹壹零 壹壹壹 壹壹贰 壹贰零 壹贰壹 壹贰贰 "
         "贰零零 贰零壹 贰零贰 贰壹零 贰壹壹 贰壹贰 贰贰零 贰贰壹 贰贰贰"},
        {"xt3dx_rep", xt3dx_rep,
         "复复复 复复隔 复复中 复隔复 复隔隔 复隔中 复中复 复中隔 复中中 "
         "隔复复 隔复隔 隔复中 隔隔复 隔隔隔 隔隔中 隔中复 隔中隔 隔中中 "
         "中复复 中复隔 中复中 中隔复 中隔隔 中隔中 中中复 中中隔 中中中"},
        {"xt3dx_nbr", xt3dx_nbr,
         "邻邻邻 邻邻孤 邻邻传 邻孤邻 邻孤孤 邻孤传 邻传邻 邻传孤 邻传传 "
         "孤邻邻 孤邻孤 孤邻传 孤孤邻 孤孤孤 孤孤传 孤传邻 孤传孤 孤传传 "
         "传邻邻 传邻孤 传邻传 传孤邻 传孤孤 传孤传 传传邻 传传孤 传传传"},
        {"xt3zx_oe", xt3zx_oe, "三偶 两偶一奇 一偶两奇 三奇"},
        {"xt3zx_pc", xt3zx_pc, "三合 两合一质 一合两质 三质"},
        {"xt3zx_bs", xt3zx_bs, "三小 两小一大 一小两大 三大"},
        {"xt3zx_sml", xt3zx_sml, "三小 两小一中 两小一大 一小两中 一小一中一大 一小两大 三中 两中一大 一中两大 三大"},
        {"xt3zx_mod3", xt3zx_mod3,
         "三0路 两0路一1路 两0路一2路 一0路两1路 一0路一1路一2路 一0路两2路 三1路 两1路一2路 一1路两2路 三2路"},
        {"xt3zx_rep", xt3zx_rep, "三复 两复一隔 两复一中 一复两隔 一复一隔一中 一复两中 三隔 两隔一中 一隔两中 三中"},
        {"xt3zx_nbr", xt3zx_nbr, "三邻 两邻一孤 两邻一传 一邻两孤 一邻一孤一传 一邻两传 三孤 两孤一传 一孤两传 三传"},
    };
    ASSERT_EQ(pattern_name_tables.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(names(rows[i].table), QString::fromUtf8(rows[i].names)) << rows[i].code;
        EXPECT_STREQ(pattern_name_tables[i].code, rows[i].code);
        // Compares addresses, not texts: the list must point at the named table itself and not at
        // a copy.
        EXPECT_EQ(pattern_name_tables[i].names.data(), rows[i].table.data()) << rows[i].code;
    }
    EXPECT_EQ(xt3dx_oe[5], QStringLiteral("奇偶奇"));
    EXPECT_EQ(xt3dx_nbr[11], QStringLiteral("孤邻传"));
    // The first argument is how many values are combined, the second the type. Even types lead to
    // the ordered tables and odd ones to the unordered; a type without names or an unsupported
    // number of values gives an empty span.
    EXPECT_EQ(pattern_names(2, 13).data(), xt2zx_nbr.data());
    EXPECT_EQ(pattern_names(3, 6).data(), xt3dx_sml.data());
    EXPECT_EQ(pattern_names(3, 9).data(), xt3zx_mod3.data());
    EXPECT_TRUE(pattern_names(3, 14).empty());
    EXPECT_TRUE(pattern_names(4, 0).empty());
    // The table has four names, 0 to 3. A value outside it gives an empty name, so -999 can be
    // passed in without a check beforehand.
    EXPECT_EQ(pattern_value_name(2, 0, 4), QString());
    EXPECT_EQ(pattern_value_name(2, 0, -1), QString());
    EXPECT_EQ(pattern_name_groups[3], QStringLiteral("三个指标组合的组选形态"));
}

// ---- the cursor ---------------------------------------------------------------------------------

namespace {

// The last code is an unknown one, so the tests that walk this list cover the path to -999 as
// well.
const char* const every_kind[] = {
    "c_cz_3", "c_hz_34", "c_xw_cz_2", "c_xw_hz_34", "c_ylz_0_1_1", "c_fq_0_4_1", "c_hnskhkn_2_10_10",
    "c_hnszhxt_2_10_10", "c_ys_0_6_0", "c_2zbzh:z_num1%10|z_num2%10:10",
    "c_3zbzh:z_num1%10|z_num2%10|z_num3%10:12", "c_3zbzh:z_num1|[-1]z_num2|z_num3:30", "c_lwr_30_0_2",
};

} // namespace

TEST_F(CustomCodes, TheStoreIsLeftOnItsDrawAfterEveryEvaluator)
{
    t_s_dm s;
    add_draw(s, 2020001, {1, 2, 3, 4, 5, 6});
    add_draw(s, 2020002, {3, 8, 12, 20, 25, 31});
    add_draw(s, 2020003, {1, 9, 14, 16, 22, 33});
    for (int32_t r = 1; r <= 3; ++r)
        for (const char* code : every_kind) {
            s.setrecno(r);
            // The state is set on purpose after the move, so the test sees whether an evaluator
            // that walks to earlier draws gives back the state along with the record.
            s.setkey();
            value(code, s);
            EXPECT_EQ(s.recno(), r) << code;
            EXPECT_EQ(s.state, t_s_dm::st_key) << code;
            EXPECT_FALSE(s.bof() || s.eof()) << code;
        }
    // Being at the end is a flag of its own besides the record number. Returning to record 3 by
    // number alone would lose it, so both are checked.
    s.last();
    value("c_3zbzh:z_num1%10|z_num2%10|z_num3%10:11", s);
    EXPECT_EQ(s.recno(), 3);
    EXPECT_TRUE(s.eof());

    // A candidate draw behind the prediction row, where a key search on its issue would fail.
    add_draw(s, prediction_issue, {2, 4, 6, 8, 10, 12});
    // This is record 5. 15 and 23 came in none of the four earlier records, so two numbers have
    // omission 4.
    add_draw(s, candidate_issue, {1, 9, 15, 16, 23, 33});
    for (const char* code : every_kind) {
        value(code, s);
        EXPECT_EQ(s.recno(), 5) << code;
        EXPECT_EQ(s.fieldvalue(tdrawrec::issue), candidate_issue) << code;
        EXPECT_EQ(s.state, t_s_dm::st_edit) << code;
    }
    // Its previous draw is the prediction row: 1, 9, 16 and 33 last came one draw before that.
    expect_rows(s, {{"c_xw_cz_0", 0}, {"c_ylz_0_0_0", 0}, {"c_ylz_0_1_1", 4}, {"c_ylz_0_4_4", 2}});
}

// ---- pattern codes ------------------------------------------------------------------------------

namespace {

// Three draws whose formulas z_num1, z_num6-z_num5 and z_num2 give the worked example:
// 3, 7, 8 two draws back, 5, 1, 9 at the previous draw and 3, 8, 5 at the current one.
void example_draws(t_s_dm& s)
{
    // The values follow the order of the formulas, not of the numbers. Here z_num1 is 3,
    // z_num6-z_num5 is 30 - 23 = 7 and z_num2 is 8.
    add_draw(s, 2020001, {3, 8, 12, 20, 23, 30});
    add_draw(s, 2020002, {5, 9, 15, 20, 25, 26});
    add_draw(s, 2020003, {3, 5, 10, 20, 22, 30});
}

QString example_code(int32_t t) { return QStringLiteral("c_3zbzh:z_num1|z_num6-z_num5|z_num2:%1").arg(t); }

} // namespace

TEST_F(CustomCodes, PatternCodesOfTheWorkedExample)
{
    t_s_dm s;
    example_draws(s);
    s.setrecno(3);
    for (int32_t t = 0; t < pattern_types_three; ++t)
        EXPECT_EQ(custom_code_value(example_code(t), s), pattern_value(t, example, example_prev, example_prev2)) << t;
    // The loop above compares the codes with pattern_value itself, so a mistake in that function
    // would pass there. These results are written out by hand.
    struct row { int32_t t, value; } rows[] = {{0, 5}, {1, 2}, {12, 11}, {13, 4}, {14, 2}, {15, 34}, {16, 3},
                                               {17, 1}, {18, 7}, {19, 5}, {20, 5}, {22, 5}, {24, 16}, {25, 6},
                                               {26, 2}, {30, 0}};
    for (const row& r : rows)
        EXPECT_EQ(custom_code_value(example_code(r.t), s), r.value) << r.t;
    // Through the code evaluation and the formula language, as a custom-indicator condition does.
    EXPECT_EQ(getzb(example_code(12), s), 11);
    tgs gs;
    int32_t v = 0;
    ASSERT_TRUE(gs.calc(QStringLiteral("getzb(c_3zbzh:z_num1|z_num6-z_num5|z_num2:13)"), v, s));
    EXPECT_EQ(v, 4);
    EXPECT_EQ(getzb(u"c_cz_5", s), 1);  // 5-10
}

TEST_F(CustomCodes, PatternCodesAtTheFirstDraws)
{
    t_s_dm s;
    example_draws(s);
    // At the first draw the draw is its own previous draw (and its own draw two back).
    s.setrecno(1);
    // A draw that is its own previous one repeats all its values. That is class 0 in types 10 and
    // 11, and class 2 in type 12: 2 * 9 + 2 * 3 + 2 = 26, the last of 27 names. Type 13 gives 9,
    // the last of ten, and two formulas give 8.
    expect_rows(s, {{"c_3zbzh:z_num1|z_num6-z_num5|z_num2:10", 0}, {"c_3zbzh:z_num1|z_num6-z_num5|z_num2:11", 0},
                    {"c_3zbzh:z_num1|z_num6-z_num5|z_num2:12", 26}, {"c_3zbzh:z_num1|z_num6-z_num5|z_num2:13", 9},
                    {"c_3zbzh:z_num1|z_num6-z_num5|z_num2:17", 3}, {"c_3zbzh:z_num1|z_num6-z_num5|z_num2:26", 3},
                    {"c_3zbzh:z_num1|z_num6-z_num5|z_num2:30", 3}, {"c_2zbzh:z_num1|z_num2:12", 8}});
    // At the second draw the draw two back is the first draw again: 5, 1, 9 meet neither 3, 7, 8.
    s.setrecno(2);
    expect_rows(s, {{"c_3zbzh:z_num1|z_num6-z_num5|z_num2:10", 26}, {"c_3zbzh:z_num1|z_num6-z_num5|z_num2:11", 9},
                    {"c_2zbzh:z_num1|z_num6-z_num5:10", 8}, {"c_2zbzh:z_num2|z_num1:12", 0 * 3 + 1}});  // 9 next to 8, 5 alone
}

TEST_F(CustomCodes, PatternCodesOfTwoFormulas)
{
    t_s_dm s;
    example_draws(s);
    // Two draws back lie in the store, so the code can tell the previous draw from the one before
    // it. 3 came two draws back, class 1, and 8 in neither, class 2: type 10 gives 5.
    s.setrecno(3);
    // z_num1 3 / 5 / 3 and z_num6-z_num5 8 / 1 / 7 at the current, previous and first draw.
    expect_rows(s, {
        {"c_2zbzh:z_num1|z_num6-z_num5:0", 2},  {"c_2zbzh:z_num1|z_num6-z_num5:1", 1},
        {"c_2zbzh:z_num1|z_num6-z_num5:10", 1 * 3 + 2},
        // Only the code's own formulas count as the previous values: 8 is not next to 5 or 1.
        {"c_2zbzh:z_num1|z_num6-z_num5:12", 1 * 3 + 1}, {"c_2zbzh:z_num1|z_num6-z_num5:13", 3},
        {"c_2zbzh:z_num1|z_num6-z_num5:14", -999}, {"c_2zbzh:z_num1|z_num6-z_num5:-1", -999},
        {"c_3zbzh:z_num1|z_num6-z_num5|z_num2:31", -999},
    });
}

TEST_F(CustomCodes, APatternCodeIsRecognisedByItsOwnPrefixOnly)
{
    t_s_dm s;
    example_draws(s);
    s.setrecno(3);
    // Zone 1 of four holds 3 and 5 (even: 0), z_num2 % 10 is odd: 0 * 2 + 1. Read as a zone code
    // (it contains "c_fq") it would make no sense at all.
    EXPECT_EQ(value("c_2zbzh:getzb(c_fq_0_4_1)|z_num2%10:0", s), 1);
    // Sums instead of counts: 3 + 5 = 8 from zone 1, and 5 from the second formula. Both leave 2
    // when divided by 3.
    EXPECT_EQ(value("c_2zbzh:getzb(c_fq_1_4_1)|z_num2%10:8", s), 2 * 3 + 2);  // 8 and 5
    EXPECT_EQ(getzb(u"x_c_2zbzh:z_num1|z_num2:0", s), -999);
}

TEST_F(CustomCodes, FailingAndRaisingPatternFormulas)
{
    t_s_dm s;
    example_draws(s);
    s.setrecno(3);
    // A formula that cannot be read makes the whole code 0, which is also a valid pattern value,
    // so a caller cannot tell the two apart. An unknown code inside a formula is different: its
    // -999 is used as an ordinary number.
    expect_rows(s, {
        {"c_2zbzh:(1|z_num2:0", 0},             // unbalanced parenthesis
        {"c_2zbzh:|z_num2:0", 0},               // empty formula
        {"c_2zbzh:z_num2:0", 0},                // no "|": the first formula is empty
        {"c_3zbzh:z_num1|z_num2|2+:9", 0},      // an operator at the end
        {"c_2zbzh:abc|z_num2:0", 1 * 2 + 1},    // an unknown code is -999, odd, and no failure
    });
    s.setkey();
    // Dividing by zero raises instead of giving 0. The exception leaves from the middle of the
    // evaluation, so the checks after it show that record and state are restored on that way out
    // too.
    EXPECT_THROW(value("c_2zbzh:z_num1|z_num2/0:0", s), platform::platform_error);
    EXPECT_EQ(s.recno(), 3);
    EXPECT_EQ(s.state, t_s_dm::st_key);
    // z_num1 is 3 at this draw, so the divisor is 0 only here; at the previous draw, where it is
    // 5, it would be 2.
    EXPECT_THROW(value("c_3zbzh:z_num1|z_num2|[-1]z_num3/(z_num1-3):12", s), platform::platform_error);
    EXPECT_EQ(s.recno(), 3);
}

TEST_F(CustomCodes, NegativeFormulaValuesThroughACode)
{
    t_s_dm s;
    example_draws(s);
    s.setrecno(3);
    // -3, -5 and 10: 012路 classes 0, 1, 1.
    expect_rows(s, {{"c_3zbzh:0-z_num1|0-z_num2|z_num3:8", 0 * 9 + 1 * 3 + 1},
                    {"c_3zbzh:0-z_num1|0-z_num2|z_num3:9", 3},
                    {"c_3zbzh:0-z_num1|0-z_num2|z_num3:0", 1 * 4 + 1 * 2 + 0},
                    {"c_3zbzh:0-z_num1|0-z_num2|z_num3:7", 0}});  // tails -3, -5, 0: all small
    EXPECT_EQ(xt3dx_mod3[4], QStringLiteral("零壹壹"));
    EXPECT_EQ(xt3zx_mod3[3], QStringLiteral("一0路两1路"));
}

TEST_F(CustomCodes, PatternCodesOverTheRealHistory)
{
    t_s_dm s;
    vztest::load_shared_history(s);
    ASSERT_EQ(s.recordcount(), 2513);
    // Works out the last digits of the first three numbers straight from the record, past the
    // formula code, so both sides of the comparison come by different ways. Record numbers below 1
    // are read as 1, as the first draw is its own previous one.
    const auto values_at = [&](int32_t r) {
        const tdrawrec& d = s.record(std::max(r, 1));
        return std::array<int32_t, 3>{d[1] % 10, d[2] % 10, d[3] % 10};
    };
    for (int32_t t : {0, 1, 6, 9, 10, 11, 12, 13, 17, 22, 26, 29}) {
        const QString code = QStringLiteral("c_3zbzh:z_num1%10|z_num2%10|z_num3%10:%1").arg(t);
        for (int32_t r = 1; r <= s.recordcount(); ++r) {
            s.setrecno(r);
            // The draw two back is taken as the previous draw of the previous draw. Record 1 gives
            // 1 and 1, record 2 gives 1 and 1, record 3 gives 2 and 1.
            const auto cur = values_at(r), prev = values_at(r - 1), prev2 = values_at(std::max(r - 1, 1) - 1);
            ASSERT_EQ(custom_code_value(code, s), pattern_value(t, cur, prev, prev2)) << t << " at " << r;
            ASSERT_EQ(s.recno(), r);
        }
    }
    s.last();
    EXPECT_EQ(s.fieldvalue(tdrawrec::issue), 2020003);  // 09 17 26 29 30 32
    // Checked by hand on the last draw: 26-29 and 29-32 differ by 3, 9+17 is 26, zone 1 is empty
    // and zone 4 holds 26, 29, 30 and 32. The last digits 9, 7, 6 are odd, odd, even: 4 + 2 + 0 =
    // 6.
    expect_rows(s, {{"c_cz_3", 2}, {"c_hz_26", 1}, {"c_ylz_0_0_0", 2}, {"c_fq_0_4_1", 0}, {"c_fq_0_4_4", 4},
                    {"c_3zbzh:z_num1%10|z_num2%10|z_num3%10:0", 1 * 4 + 1 * 2 + 0}});
}

// ---- no allocation once a code is known ---------------------------------------------------------


TEST_F(CustomCodes, EvaluatingAKnownCodeAllocatesNothing)
{
    if (!vztest::heap_allocations_counted)
        GTEST_SKIP() << "allocations are not counted under a sanitizer";
    t_s_dm s;
    example_draws(s);
    s.setrecno(3);
    // The counter sees what a new code costs: its parse and its place in the cache.
    const QString fresh = QStringLiteral("c_cz_7");
    // Without this step a counter that never moved would let the zero checks below pass. The code
    // must be one that this test has not used yet, and its text is built before the count starts.
    long before = vztest::heap_allocations.load();
    custom_code_value(fresh, s);
    EXPECT_GT(vztest::heap_allocations.load() - before, 0);
    for (const char* code : every_kind) {
        // The QString is built once, outside the counted part, because the conversion from UTF-8
        // allocates memory itself.
        const QString text = QString::fromUtf8(code);
        // This call may allocate, as it can be the first one for the code. The hundred that follow
        // must find it in the cache and work without the heap, also where a pattern code evaluates
        // formulas at earlier draws.
        custom_code_value(text, s);
        before = vztest::heap_allocations.load();
        for (int i = 0; i < 100; ++i)
            custom_code_value(text, s);
        EXPECT_EQ(vztest::heap_allocations.load() - before, 0) << code;
    }
}
