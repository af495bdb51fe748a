/*
 * Checks how calc_lwr sorts the main and special numbers of a draw history into cold, warm and hot
 * lists by how often they came in a window of draws. The tests fill a small store, set window
 * lengths and thresholds in six global variables, run the count for one issue and read six global
 * lists. Those globals outlive a test, so a guard object sets them before the count and puts them
 * back afterwards. The store's cursor is shared state as well, and several tests check that
 * counting leaves it in place.
 */
#include "core/coldhot.h"
#include "core/draw_text.h"
#include "platform/files.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Takes seven numbers parted by single spaces, six main ones and then the special one, which lands
// in the field right after them. The text must hold at least seven, because the loop indexes the
// split list without asking for its size.
void add_draw(t_s_dm& s, int32_t issue, const QString& numbers)
{
    const QStringList n = numbers.split(u' ');
    s.append();
    s.setfieldvalue(tdrawrec::issue, issue);
    for (int i = 0; i < 7; ++i)
        s.setfieldvalue(tdrawrec::red1 + i, n[i].toInt());
}

// The list is read from 1, not from 0. An empty list gives an empty text, which equals the
// QString() of the expectations because Qt compares null and empty strings as equal.
QString items(const tseqlist& list)
{
    QStringList parts;
    for (int32_t i = 1; i <= list.count(); ++i)
        parts << QString::number(list.get(i));
    return parts.join(u' ');
}

// Both ends belong to the range: from 1 to 4 except 2 gives 1 3 4, in the same form that items
// gives for a list.
QString range_text(int32_t from, int32_t to, std::initializer_list<int32_t> except = {})
{
    QStringList parts;
    for (int32_t n = from; n <= to; ++n)
        if (std::find(except.begin(), except.end(), n) == except.end())
            parts << QString::number(n);
    return parts.join(u' ');
}

// The six settings of one test, put back afterwards.
class settings {
public:
    // The old values are copied in the initialiser list, before the body overwrites the globals; a
    // copy taken any later would hold the new ones.
    settings(int32_t qs, int32_t cold, int32_t hot, int32_t fqs, int32_t fcold, int32_t fhot)
        : saved_{red_qs, red_coldcs, red_hotcs, blue_qs, blue_coldcs, blue_hotcs}
    {
        set({qs, cold, hot, fqs, fcold, fhot});
    }
    ~settings() { set(saved_); }

private:
    // The order is window, cold threshold and hot threshold of the main numbers, then the same
    // three for the special number. The settings arrays in the test tables follow it.
    static void set(const std::array<int32_t, 6>& v)
    {
        red_qs = v[0];
        red_coldcs = v[1];
        red_hotcs = v[2];
        blue_qs = v[3];
        blue_coldcs = v[4];
        blue_hotcs = v[5];
    }
    std::array<int32_t, 6> saved_;
};

// A default one holds six empty texts, so expecting {} means that even the cold lists must be
// empty.
struct lists_text {
    QString cold, warm, hot, fcold, fwarm, fhot;
};

void expect_lists(const lists_text& e)
{
    EXPECT_EQ(items(cold_reds), e.cold);
    EXPECT_EQ(items(warm_reds), e.warm);
    EXPECT_EQ(items(hot_reds), e.hot);
    EXPECT_EQ(items(cold_blues), e.fcold);
    EXPECT_EQ(items(warm_blues), e.fwarm);
    EXPECT_EQ(items(hot_blues), e.fhot);
}

t_s_dm real_history()
{
    t_s_dm s;
    vztest::load_shared_history(s);
    return s;
}

} // namespace

TEST(ColdHot, OneDrawHistoryWithTheBuiltInSettings)
{
    // Each drawn main number came once, at most the cold threshold 2; the special number came
    // once, above its cold threshold 0 and below its hot threshold 2.
    settings st(30, 2, 8, 16, 0, 2);
    t_s_dm s;
    add_draw(s, 2009001, u"01 05 12 20 28 33 09"_s);
    calc_lwr(2009001, s);
    expect_lists({range_text(1, 33), QString(), QString(), range_text(1, 16, {9}), u"9"_s, QString()});
}

TEST(ColdHot, ThresholdsAndWindows)
{
    t_s_dm s;
    add_draw(s, 2009001, u"01 02 03 04 05 06 01"_s);
    add_draw(s, 2009002, u"01 02 03 07 08 09 01"_s);
    add_draw(s, 2009003, u"01 02 10 11 12 13 02"_s);
    add_draw(s, 2009004, u"01 14 15 16 17 18 03"_s);

    // A count up to the cold threshold is cold, else one that reaches the hot threshold is hot,
    // else the number is warm. In the long window with thresholds 1 and 4, number 1 came four
    // times and is hot, 2 and 3 came three times and twice and are warm. In the empty window every
    // count is 0: cold for the main numbers at threshold 0, warm for the special ones at -1 and 5.
    const struct {
        const char* what;
        std::array<int32_t, 6> settings;
        int32_t issue;
        lists_text lists;
    } rows[] = {
        // The window ends with the given draw, that draw included: draws 2 and 3.
        {"window of two", {2, 0, 2, 2, 0, 2}, 2009003,
         {range_text(1, 33, {1, 2, 3, 7, 8, 9, 10, 11, 12, 13}), u"3 7 8 9 10 11 12 13"_s, u"1 2"_s,
          range_text(1, 16, {1, 2}), u"1 2"_s, QString()}},
        // Cold is tested first: a count that is at most the cold and at least the hot threshold.
        {"cold over hot", {4, 2, 1, 4, 1, 1}, 2009004,
         {range_text(1, 33, {1, 2}), QString(), u"1 2"_s, range_text(1, 16, {1}), QString(), u"1"_s}},
        // A hot threshold of 0 makes every number that is not cold hot.
        {"hot threshold 0", {1, 0, 0, 1, 0, 0}, 2009004,
         {range_text(1, 33, {1, 14, 15, 16, 17, 18}), QString(), u"1 14 15 16 17 18"_s,
          range_text(1, 16, {3}), QString(), u"3"_s}},
        // A longer window than the history counts from the first draw.
        {"long window", {300, 1, 4, 300, 0, 2}, 2009004,
         {range_text(4, 33), u"2 3"_s, u"1"_s, range_text(4, 16), u"2 3"_s, u"1"_s}},
        {"empty window", {0, 0, 1, -3, -1, 5}, 2009002,
         {range_text(1, 33), QString(), QString(), QString(), range_text(1, 16), QString()}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        settings st(r.settings[0], r.settings[1], r.settings[2], r.settings[3], r.settings[4], r.settings[5]);
        calc_lwr(r.issue, s);
        expect_lists(r.lists);
    }
}

TEST(ColdHot, AbsentIssueChangesNothing)
{
    settings st(30, 2, 8, 16, 0, 2);
    t_s_dm s;
    add_draw(s, 2009001, u"01 02 03 04 05 06 01"_s);
    add_draw(s, 2009002, u"01 02 03 07 08 09 01"_s);
    calc_lwr(2009002, s);
    const lists_text before{items(cold_reds), items(warm_reds), items(hot_reds),
                            items(cold_blues), items(warm_blues), items(hot_blues)};
    // The cursor leaves the last draw first, so that a failed search which moved it would show in
    // the check of recno.
    s.setrecno(1);
    calc_lwr(2009005, s);
    expect_lists(before);
    EXPECT_EQ(s.recno(), 1);
}

TEST(ColdHot, CursorIsBackOnItsDrawInKeyState)
{
    settings st(30, 2, 8, 16, 0, 2);
    t_s_dm s;
    for (int32_t i = 0; i < 6; ++i)
        add_draw(s, 2009001 + i, u"01 02 03 04 05 06 01"_s);
    // First, middle and last record are tried while the counted issue stays 2009003, so the cursor
    // must return from a different draw. Issues run on from 2009001, which makes the key of record
    // 4 2009004.
    for (int32_t at : {1, 4, 6}) {
        s.edit();
        s.setrecno(at);
        calc_lwr(2009003, s);
        EXPECT_EQ(s.recno(), at);
        EXPECT_EQ(s.state, t_s_dm::st_key);
        EXPECT_EQ(s.keyvalue, 2009001 + at - 1);
    }
}

TEST(ColdHot, PredictionRowCountsInItsWindow)
{
    settings st(2, 0, 2, 2, 0, 2);
    t_s_dm s;
    add_draw(s, 2009001, u"01 02 03 04 05 06 01"_s);
    add_draw(s, prediction_issue, u"01 20 21 22 23 24 02"_s);
    // The window of two covers both rows, so the prediction row counts like a draw when it is
    // asked for by its issue: 1 came twice and is hot.
    calc_lwr(prediction_issue, s);
    EXPECT_EQ(items(hot_reds), u"1"_s);
    EXPECT_EQ(items(warm_reds), u"2 3 4 5 6 20 21 22 23 24"_s);
    EXPECT_EQ(items(warm_blues), u"1 2"_s);
}

TEST(ColdHot, TheLatestListsPassOverAPredictionRowAndEmptyOnAnEmptyStore)
{
    settings st(2, 0, 2, 2, 0, 2);
    t_s_dm s;
    add_draw(s, 2009001, u"01 02 03 04 05 06 01"_s);
    add_draw(s, 2009002, u"01 07 08 09 10 11 02"_s);
    add_draw(s, prediction_issue, u"01 20 21 22 23 24 02"_s);
    calc_lwr_latest(s);
    EXPECT_EQ(items(hot_reds), u"1"_s) << "counted at 2009002, not at the guess";
    EXPECT_EQ(items(warm_reds), u"2 3 4 5 6 7 8 9 10 11"_s);
    s.setrecordcount(0);
    calc_lwr_latest(s);
    // With no draw at all the lists become empty; they neither keep the last result nor call all
    // the numbers cold.
    expect_lists({});
}

TEST(ColdHot, RealHistory)
{
    t_s_dm s = real_history();
    ASSERT_EQ(s.recordcount(), 2513);
    const struct {
        std::array<int32_t, 6> settings;
        int32_t issue;
        lists_text lists;
    } rows[] = {
        {{30, 2, 8, 16, 0, 2}, 2020003,
         {u"5 18 21 25 28"_s, u"1 3 4 6 7 8 10 11 13 15 16 19 20 22 23 24 26 30 31 32"_s,
          u"2 9 12 14 17 27 29 33"_s, u"1 4 6 10 13 15"_s, u"5 7 8 12 16"_s, u"2 3 9 11 14"_s}},
        {{300, 45, 60, 100, 4, 8}, 2020003,
         {u"28 29"_s, u"2 3 4 5 7 8 9 10 13 15 16 17 18 20 21 23 24 25 26 27 30 31 32 33"_s,
          u"1 6 11 12 14 19 22"_s, u"5 13 15"_s, u"2 6 7 8 9 10 11 14 16"_s, u"1 3 4 12"_s}},
        {{30, 2, 8, 16, 0, 2}, 2010050,
         {u"14 15"_s, u"1 2 4 5 7 8 9 11 12 16 17 18 19 20 22 23 24 26 27 28 29 30 31 33"_s,
          u"3 6 10 13 21 25 32"_s, u"3 7 9 13 14 16"_s, u"4 6 8 15"_s, u"1 2 5 10 11 12"_s}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.issue);
        settings st(r.settings[0], r.settings[1], r.settings[2], r.settings[3], r.settings[4], r.settings[5]);
        // Record 100 is not the row of a counted issue, so finding it again proves that the cursor
        // was put back.
        s.setrecno(100);
        calc_lwr(r.issue, s);
        expect_lists(r.lists);
        EXPECT_EQ(s.recno(), 100);
    }
}
