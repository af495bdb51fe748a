/*
 * Checks the statistics computed from a lottery draw, the short texts built from it and the prime
 * test they use. A test fills a store from lines of numbers, which leaves the cursor on the last
 * draw, and then calls a routine through its code or directly. The routines take the current
 * record as their draw and, where they need history, look at the records before it. The cold, warm
 * and hot counts also depend on three global settings, so tests that check their values set these
 * through a scoped object. Later tests check that routines put the cursor back, and compare sums
 * over a full history with fixed totals.
 */
#include "core/draw_text.h"
#include "core/features.h"
#include "core/shared_state.h"
#include "platform/files.h"
#include "test_support.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A file-less store of draws given as "r1 r2 r3 r4 r5 r6 blue", issues 2009001 on, cursor on the
// last draw.
void fill(t_s_dm& s, const QStringList& draws)
{
    // Numbering goes on from the records already held, so a second fill() on the same store does
    // not repeat an issue: after four draws the next one gets 2009005.
    int32_t issue = 2009001 + s.recordcount();
    for (const QString& text : draws) {
        const QStringList n = text.split(u' ');
        s.append();
        s.setfieldvalue(tdrawrec::issue, issue++);
        // One loop writes seven fields, which needs the blue field to follow the six reds
        // directly: i = 6 writes to red1 + 6. A text with fewer than seven numbers would index
        // past the end of n.
        for (int i = 0; i < 7; ++i)
            s.setfieldvalue(tdrawrec::red1 + i, n[i].toInt());
    }
}

// An unknown code is reported here and then gives -999, a value no row in this file expects, so
// the caller's comparison fails too. EXPECT is used because gtest's ASSERT macros need a function
// returning void.
int32_t value_of(t_s_dm& s, QStringView code)
{
    const feature_fn fn = find_feature(code);
    EXPECT_NE(fn, nullptr) << code.toString().toStdString();
    return fn ? fn(s) : -999;
}

// Cold/hot settings of one test, put back afterwards.
class coldhot_settings {
public:
    // The initializer list copies the three globals before the body overwrites them. The order
    // saved here is the order the destructor relies on.
    coldhot_settings(int32_t qs, int32_t cold, int32_t hot) : saved_{red_qs, red_coldcs, red_hotcs}
    {
        red_qs = qs;
        red_coldcs = cold;
        red_hotcs = hot;
    }
    // Runs on each way out of the scope, including the early return of a failed ASSERT, so a
    // changed setting does not leak into the next test.
    ~coldhot_settings()
    {
        red_qs = saved_[0];
        red_coldcs = saved_[1];
        red_hotcs = saved_[2];
    }

private:
    std::array<int32_t, 3> saved_;
};

struct code_value {
    const char16_t* code;
    int32_t value;
};

// The last draw shares 3 and 30 with the draw before it, while 15 and 16 appear for the first
// time. The expected omissions and cold/hot counts below rest on this.
const QStringList example_history = {
    u"01 05 12 20 28 33 09"_s,
    u"02 05 13 21 29 32 10"_s,
    u"03 06 12 22 30 31 11"_s,
    u"01 02 03 15 16 30 07"_s,
};

} // namespace

TEST(Features, EveryRoutineAtTheFirstDrawOfTheExample)
{
    // The example draw alone: the previous-draw features take their first-draw cases, the
    // omissions are 0 and every number is cold (no draw before it is counted).
    t_s_dm s;
    fill(s, {u"01 02 03 15 16 30 07"_s});
    coldhot_settings settings(30, 2, 8);
    // Many rows can be checked by hand. The sum is 1+2+3+15+16+30 = 67 and the digits add to
    // 1+2+3+5+6+0 = 17. The gaps 1, 1, 12, 1, 14 give largest 14, smallest 1 and three distinct
    // values. With the first draw standing in for its own predecessor, 1, 2, 3, 15 and 16 have a
    // neighbour in it and 30 has none, so z_nmzs is 5.
    const code_value rows[] = {
        {u"z_num1", 1}, {u"z_num2", 2}, {u"z_num3", 3}, {u"z_num4", 15}, {u"z_num5", 16},
        {u"z_num6", 30}, {u"z_num7", 7}, {u"f_num1", 7}, {u"z_hz", 67}, {u"z_hw", 7}, {u"z_wh", 17},
        {u"z_jshe", 19}, {u"z_oshe", 48}, {u"z_zshe", 6}, {u"z_hshe", 61}, {u"z_dxqdshe", 30},
        {u"z_dxqxshe", 37}, {u"z_dzxqxshe", 6}, {u"z_dzxqzshe", 31}, {u"z_dzxqdshe", 30},
        {u"z_c3yshe", 4}, {u"z_c4yshe", 11}, {u"z_c5yshe", 7}, {u"z_0lhe", 48}, {u"z_1lhe", 17},
        {u"z_2lhe", 2}, {u"z_gwhe", 11}, {u"z_xjhe", 19}, {u"z_djhe", 0}, {u"z_xohe", 18},
        {u"z_dohe", 30}, {u"z_xzhe", 6}, {u"z_dzhe", 0}, {u"z_xhhe", 31}, {u"z_dhhe", 30},
        {u"z_aver", 11}, {u"z_dsgs", 1}, {u"z_jsgs", 3}, {u"z_zsgs", 3}, {u"z_cmgs", 0},
        {u"z_wzgs", 6}, {u"z_lmzs", 3}, {u"z_nmzs", 5}, {u"z_ac", 4}, {u"z_zdjj", 14},
        {u"z_zxjj", 1}, {u"z_jjgs", 3}, {u"z_gwgs", 2}, {u"z_jhlx", 1}, {u"z_ohlx", 1},
        {u"z_zhlx", 2}, {u"z_hhlx", 2}, {u"z_maxlh", 3}, {u"z_c3y0", 3}, {u"z_c3y1", 2},
        {u"z_c3y2", 1}, {u"z_c4y0", 1}, {u"z_c4y1", 1}, {u"z_c4y2", 2}, {u"z_c4y3", 2},
        {u"z_c5y0", 2}, {u"z_c5y1", 2}, {u"z_c5y2", 1}, {u"z_c5y3", 1}, {u"z_c5y4", 0},
        {u"z_3fq_1qgs", 3}, {u"z_3fq_2qgs", 2}, {u"z_3fq_3qgs", 1}, {u"z_lwr_lmgs", 6},
        {u"z_lwr_rmgs", 0}, {u"z_lwr_wmgs", 0}, {u"z_pd", 0}, {u"z_sd", 14}, {u"z_ylhz", 0},
        {u"z_num1yl_toall", 0}, {u"z_num2yl_toall", 0}, {u"z_num3yl_toall", 0},
        {u"z_num4yl_toall", 0}, {u"z_num5yl_toall", 0}, {u"z_num6yl_toall", 0},
    };
    // A feature added to the table without a row here stops the test, so the list has to grow
    // together with the table.
    ASSERT_EQ(std::size(rows), feature_table().size());
    // The cursor is not set again between rows, so a feature that left it on another draw would
    // spoil the rows after it.
    for (const auto& r : rows)
        EXPECT_EQ(value_of(s, r.code), r.value) << QString::fromUtf16(r.code).toStdString();
}

TEST(Features, PreviousDrawsAndOmissions)
{
    t_s_dm s;
    fill(s, example_history);
    // An omission is the number of draws since the number last came. At draw 4, number 1 last came
    // in draw 1, which leaves two draws between; 2 gives 1; 3 and 30 came in draw 3 and give 0.
    // The numbers 15 and 16 never came, so all three earlier draws count. The sum 2+1+0+3+3+0 is
    // the 9 of z_ylhz.
    const code_value rows[] = {
        {u"z_cmgs", 2}, {u"z_nmzs", 2}, {u"z_pd", 4}, {u"z_ylhz", 9},
        {u"z_num1yl_toall", 2}, {u"z_num2yl_toall", 1}, {u"z_num3yl_toall", 0},
        {u"z_num4yl_toall", 3}, {u"z_num5yl_toall", 3}, {u"z_num6yl_toall", 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(value_of(s, r.code), r.value) << QString::fromUtf16(r.code).toStdString();
}

TEST(Features, ShapesOfFurtherDraws)
{
    // For 01 05 12 20 28 33 the fifteen pair differences hold 14 distinct values, and z_ac is that
    // count less 5, so 9. The last row depends on the sign of a remainder: -1 % 10 is -1 in C++,
    // so -1 and 11 count as different endings and the result is 6 rather than 5.
    const struct {
        const char16_t* draw;
        const char16_t* code;
        int32_t value;
    } rows[] = {
        // The mean rounds halves up: 63 / 6 = 10.5 gives 11, 51 / 6 = 8.5 gives 9.
        {u"01 02 03 12 15 30 01", u"z_aver", 11},
        {u"01 02 03 07 08 30 01", u"z_aver", 9},
        {u"01 05 12 20 28 33 01", u"z_hz", 99},
        {u"01 05 12 20 28 33 01", u"z_ac", 9},
        {u"01 05 12 20 28 33 01", u"z_zdjj", 8},
        {u"01 05 12 20 28 33 01", u"z_zxjj", 4},
        {u"01 05 12 20 28 33 01", u"z_jjgs", 4},
        {u"01 05 12 20 28 33 01", u"z_maxlh", 1},
        {u"01 05 12 20 28 33 01", u"z_lmzs", 0},
        {u"01 05 12 20 28 33 01", u"z_sd", 8},
        {u"01 05 12 20 28 33 01", u"z_nmzs", 0},
        {u"01 05 12 20 28 33 01", u"z_dsgs", 3},
        {u"03 13 23 24 27 34 01", u"z_wzgs", 3},
        {u"03 13 23 24 27 34 01", u"z_3fq_3qgs", 3},
        // A number past the pool is in no zone of the three-zone count, and 1 is prime.
        {u"01 02 03 04 05 40 01", u"z_3fq_3qgs", 0},
        {u"01 02 03 04 05 40 01", u"z_zsgs", 4},
        {u"01 02 03 04 05 40 01", u"z_zhlx", 2},
        {u"01 02 03 04 05 40 01", u"z_maxlh", 5},
        {u"01 02 03 04 05 40 01", u"z_zdjj", 35},
        // Stored data the pools do not allow still gives the plain count: differences 0 and 64
        // are two values.
        {u"01 01 02 03 04 65 01", u"z_ac", 3},
        {u"-1 02 03 04 05 11 01", u"z_wzgs", 6},
    };
    for (const auto& r : rows) {
        // A fresh store for each row makes its draw the first one, so no earlier row can act as
        // history.
        t_s_dm s;
        fill(s, {QString::fromUtf16(r.draw)});
        EXPECT_EQ(value_of(s, r.code), r.value) << QString::fromUtf16(r.draw).toStdString() << " "
                                                << QString::fromUtf16(r.code).toStdString();
    }
}

TEST(Features, ColdWarmHotCountTheWindowBeforeTheDraw)
{
    t_s_dm s;
    fill(s, example_history);
    // At the last draw 01 02 03 15 16 30: over the three draws before it 1, 2, 3 and 30 came
    // once each, 15 and 16 never.
    const struct {
        int32_t qs, cold, hot;
        // The order here is cold, warm, hot.
        int32_t lm, wm, rm;
    } rows[] = {
        {3, 0, 2, 2, 4, 0},
        {3, 0, 1, 2, 0, 4},
        {3, 1, 1, 6, 0, 4},    // cold and hot tested independently
        {1, 0, 2, 4, 2, 0},    // only the draw before: 3 and 30
        {0, 0, 1, 6, 0, 0},    // an empty window counts nothing
        {-5, -1, 9, 0, 6, 0},
        {300, 0, 1, 2, 0, 4},  // a window longer than the history takes every earlier draw
    };
    // A number is cold when its count is at most the cold limit and hot when it reaches the hot
    // limit; warm is neither. With limits 1 and 1, all six are cold and the four seen once are
    // also hot, so the three counts need not add to 6. With a cold limit of -1 even a count of 0
    // is not cold, which makes all six warm.
    for (const auto& r : rows) {
        coldhot_settings settings(r.qs, r.cold, r.hot);
        EXPECT_EQ(zb_z_lwr_lmgs(s), r.lm) << r.qs << " " << r.cold << " " << r.hot;
        EXPECT_EQ(zb_z_lwr_wmgs(s), r.wm) << r.qs << " " << r.cold << " " << r.hot;
        EXPECT_EQ(zb_z_lwr_rmgs(s), r.rm) << r.qs << " " << r.cold << " " << r.hot;
    }
}

TEST(Features, NumbersOutsideThePoolAreLeftOutOfTheColdHotCounts)
{
    t_s_dm s;
    fill(s, {u"01 02 03 04 05 40 01"_s, u"01 07 08 09 10 40 01"_s});
    coldhot_settings settings(30, 0, 1);
    // At the second draw 1 has come once and is hot, while 7, 8, 9 and 10 have not come and are
    // cold. The 40 is in none of the classes, so the counts add to 5 although 40 also stood in the
    // earlier draw.
    EXPECT_EQ(zb_z_lwr_lmgs(s), 4);
    EXPECT_EQ(zb_z_lwr_wmgs(s), 0);
    EXPECT_EQ(zb_z_lwr_rmgs(s), 1);
}

TEST(Features, SizeClassSums)
{
    // Small is 1..16 for the built-in pool, big 17..33; 1 counts as prime.
    t_s_dm s;
    // 16 and 17 stand on the two sides of the size boundary. The draw adds to 93, and so do both
    // splits: 1+50+20+22 by odd and even, 1+17+20+55 by prime and composite.
    fill(s, {u"01 04 16 17 22 33 01"_s});
    const code_value rows[] = {
        {u"z_xjhe", 1}, {u"z_djhe", 50}, {u"z_xohe", 20}, {u"z_dohe", 22},
        {u"z_xzhe", 1}, {u"z_dzhe", 17}, {u"z_xhhe", 20}, {u"z_dhhe", 55},
    };
    for (const auto& r : rows)
        EXPECT_EQ(value_of(s, r.code), r.value) << QString::fromUtf16(r.code).toStdString();
}

TEST(Features, PrimeTest)
{
    // 2147483647 is prime and the largest int32_t. Trial division has to pass 46340 to settle it,
    // and 46341 squared no longer fits in 32 bits, so a loop bound computed as a 32-bit square
    // would overflow here.
    for (int32_t n : {1, 2, 3, 5, 7, 11, 13, 31, 37, 97, 7919, 2147483647})
        EXPECT_TRUE(is_prime(n)) << n;
    // 9, 25 and 49 are squares of primes, which a loop stopping just short of the root would take
    // for primes. Negative input has to give false, down to INT32_MIN.
    for (int32_t n : {0, 4, 9, 25, 33, 49, 7917, -1, -7, INT32_MIN})
        EXPECT_FALSE(is_prime(n)) << n;
}

TEST(Features, TextsOfTheDraw)
{
    // lh_text and tw_text put separators only between items, while nh_text leaves a comma after
    // the last number. In the row with -10 and 20 both remainders by ten are 0, so the two form
    // one group.
    const struct {
        QStringList history;
        QString (*routine)(t_s_dm&);
        QString text;
    } rows[] = {
        {{u"01 02 03 15 16 30 07"_s}, lh_text, u"01,02,03 | 15,16"_s},
        {{u"01 05 12 20 28 33 09"_s}, lh_text, QString()},
        {{u"03 13 23 24 27 34 01"_s}, tw_text, u"03,13,23 | 24,34"_s},
        {{u"01 11 21 31 32 33 01"_s}, tw_text, u"01,11,21,31"_s},
        {{u"01 02 03 04 05 06 01"_s}, tw_text, QString()},
        // A stored number of three characters is still one number, not a group.
        {{u"01 02 03 04 05 100 01"_s}, tw_text, QString()},
        {{u"-10 01 02 03 04 20 01"_s}, tw_text, u"-10,20"_s},
        // At the first draw the draw is its own previous draw.
        {{u"01 02 03 15 16 30 07"_s}, nh_text, u"01,02,03,15,16,"_s},
        {example_history, nh_text, u"02,30,"_s},
        {{u"01 05 12 20 28 33 09"_s, u"03 07 10 15 25 30 01"_s}, nh_text, QString()},
    };
    for (const auto& r : rows) {
        t_s_dm s;
        fill(s, r.history);
        // QString() equals any empty string in this comparison, so a null and an empty result both
        // pass.
        EXPECT_EQ(r.routine(s), r.text) << r.history.join(u'/').toStdString();
    }
}

TEST(Features, CursorIsBackOnItsDraw)
{
    t_s_dm s;
    fill(s, example_history);
    fill(s, {u"04 09 13 18 25 31 02"_s});
    const QSet<QString> walking = {u"z_lwr_lmgs"_s, u"z_lwr_wmgs"_s, u"z_lwr_rmgs"_s, u"z_ylhz"_s,
                                   u"z_num1yl_toall"_s, u"z_num2yl_toall"_s, u"z_num3yl_toall"_s,
                                   u"z_num4yl_toall"_s, u"z_num5yl_toall"_s, u"z_num6yl_toall"_s};
    // First, middle and last draw of the five, so a walk that meets either end of the store is
    // covered.
    for (int32_t at : {1, 3, 5}) {
        for (const auto& f : feature_table()) {
            s.edit();
            s.setrecno(at);
            f.fn(s);
            EXPECT_EQ(s.recno(), at) << f.code.toString().toStdString();
            // The state left behind is checked just for the features listed as walking; for the
            // others the position alone matters.
            if (walking.contains(f.code.toString())) {
                // Left as after a search by key for the draw.
                EXPECT_EQ(s.state, t_s_dm::st_key) << f.code.toString().toStdString();
                EXPECT_EQ(s.keyvalue, s.fieldvalue(tdrawrec::issue)) << f.code.toString().toStdString();
            }
        }
        for (auto routine : {lh_text, nh_text, tw_text}) {
            s.setrecno(at);
            routine(s);
            EXPECT_EQ(s.recno(), at);
        }
    }
}

TEST(Features, RepeatedIssuesDoNotMoveTheCursorToAnotherDraw)
{
    // Four draws under one issue: a search by key would land on the second.
    t_s_dm s;
    fill(s, example_history);
    for (int32_t r = 1; r <= 4; ++r) {
        s.edit();
        s.setrecno(r);
        s.setfieldvalue(tdrawrec::issue, 2009001);
    }
    s.setrecno(4);
    // Omissions go by record position and not by issue, so the sum is still the 9 of the history
    // with distinct issues.
    EXPECT_EQ(zb_z_ylhz(s), 9);
    EXPECT_EQ(s.recno(), 4);
    coldhot_settings settings(30, 0, 8);
    // The window of 30 takes all three earlier draws although they share one issue. Just 15 and 16
    // have a count of 0, hence 2.
    EXPECT_EQ(zb_z_lwr_lmgs(s), 2);
    EXPECT_EQ(s.recno(), 4);
}

TEST(Features, DispatchByCode)
{
    EXPECT_EQ(find_feature(u"z_hz"), &zb_z_hz);
    EXPECT_EQ(find_feature(u"z_num6yl_toall"), &zb_z_num6yl_toall);
    EXPECT_EQ(find_feature(u"z_dhhe"), &zb_z_dhhe);
    // Matching is exact: another letter case, a trailing space or an empty text finds nothing.
    for (const char16_t* none : {u"xh21", u"z_num1_w", u"z_hzzf", u"f_hz", u"f_num2", u"Z_HZ", u"", u"z_hz ", u"test"})
        EXPECT_EQ(find_feature(QStringView(none)), nullptr) << QString::fromUtf16(none).toStdString();
    // Two entries with one code but different functions would fail here, since the search can
    // return just one of them.
    for (const auto& f : feature_table())
        EXPECT_EQ(find_feature(f.code), f.fn) << f.code.toString().toStdString();
}

TEST(Features, TotalsOverTheRealHistory)
{
    // Sums of every feature over the 2513 shipped draws, with the built-in settings.
    t_s_dm s;
    vztest::load_shared_history(s);
    // The totals below belong to exactly this history. If draws are added to the data, the count
    // and the totals must change together.
    ASSERT_EQ(s.recordcount(), 2513);
    coldhot_settings settings(30, 2, 8);

    // The totals can be checked against each other. Six reds in 2513 draws make 15078, which
    // equals 4923+5029+5126 for the remainders by three and 1129+2536+11413 for cold, hot and
    // warm. The odd and even sums 128165+125832 give the 253997 of z_hz.
    const code_value rows[] = {
        {u"z_num1", 11902}, {u"z_num2", 24136}, {u"z_num3", 36131}, {u"z_num4", 48377},
        {u"z_num5", 60710}, {u"z_num6", 72741}, {u"z_num7", 21631}, {u"f_num1", 21631},
        {u"z_hz", 253997}, {u"z_hw", 11217}, {u"z_wh", 64357}, {u"z_jshe", 128165},
        {u"z_oshe", 125832}, {u"z_zshe", 72436}, {u"z_hshe", 181561}, {u"z_dxqdshe", 191695},
        {u"z_dxqxshe", 62302}, {u"z_dzxqxshe", 30247}, {u"z_dzxqzshe", 87069},
        {u"z_dzxqdshe", 136681}, {u"z_c3yshe", 15281}, {u"z_c4yshe", 22465}, {u"z_c5yshe", 30052},
        {u"z_0lhe", 87489}, {u"z_1lhe", 79183}, {u"z_2lhe", 87325}, {u"z_gwhe", 48028},
        {u"z_xjhe", 28838}, {u"z_djhe", 99327}, {u"z_xohe", 33464}, {u"z_dohe", 92368},
        {u"z_xzhe", 19232}, {u"z_dzhe", 53204}, {u"z_xhhe", 43070}, {u"z_dhhe", 138491},
        {u"z_aver", 42558}, {u"z_dsgs", 7705}, {u"z_jsgs", 7665}, {u"z_zsgs", 5490},
        {u"z_cmgs", 2720}, {u"z_wzgs", 12477}, {u"z_lmzs", 2263}, {u"z_nmzs", 4818},
        {u"z_ac", 18496}, {u"z_zdjj", 26059}, {u"z_zxjj", 3649}, {u"z_jjgs", 10303},
        {u"z_gwgs", 6861}, {u"z_jhlx", 2865}, {u"z_ohlx", 2863}, {u"z_zhlx", 1417},
        {u"z_hhlx", 5306}, {u"z_maxlh", 4449}, {u"z_c3y0", 4923}, {u"z_c3y1", 5029},
        {u"z_c3y2", 5126}, {u"z_c4y0", 3625}, {u"z_c4y1", 4053}, {u"z_c4y2", 3788},
        {u"z_c4y3", 3612}, {u"z_c5y0", 2725}, {u"z_c5y1", 3221}, {u"z_c5y2", 3284},
        {u"z_c5y3", 3129}, {u"z_c5y4", 2719}, {u"z_3fq_1qgs", 5080}, {u"z_3fq_2qgs", 5114},
        {u"z_3fq_3qgs", 4884}, {u"z_lwr_lmgs", 1129}, {u"z_lwr_rmgs", 2536}, {u"z_lwr_wmgs", 11413},
        {u"z_pd", 13963}, {u"z_sd", 19053}, {u"z_ylhz", 67645}, {u"z_num1yl_toall", 10990},
        {u"z_num2yl_toall", 11134}, {u"z_num3yl_toall", 11294}, {u"z_num4yl_toall", 11171},
        {u"z_num5yl_toall", 11411}, {u"z_num6yl_toall", 11645},
    };
    ASSERT_EQ(std::size(rows), feature_table().size());
    QHash<QString, int64_t> totals;
    for (int32_t r = 1; r <= s.recordcount(); ++r) {
        for (const auto& f : feature_table()) {
            // Set before each call and not once per draw, so a feature that moved the cursor would
            // not disturb the next one.
            s.setrecno(r);
            totals[f.code.toString()] += f.fn(s);
        }
    }
    // value() gives 0 for a code that is not in the hash, so a mistyped row fails against its
    // nonzero total.
    for (const auto& r : rows)
        EXPECT_EQ(totals.value(QString::fromUtf16(r.code)), r.value) << QString::fromUtf16(r.code).toStdString();
}
