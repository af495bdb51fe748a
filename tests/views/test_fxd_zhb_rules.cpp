// The rules behind the indicator puzzle and the conversion pages, without a window: set lines,
// set files, conversion levels (against the rule walked row by row, also on the real history),
// the hoped-for value search and the kill-number back-test.
#include "core/evaluation.h"
#include "core/shared_state.h"
#include "fxd_fixture.h"
#include "test_support.h"
#include "platform/files.h"
#include "platform/platform_error.h"
#include "views/zhb_rules.h"

#include <gtest/gtest.h>

using namespace fxdtest;

namespace {

// Small hand-worked series pin down the conversion rule, and the real history then compares the
// fast table and back-test with literal versions of the same rules. A table is built from a plain
// series of values; level 0 is the series and each further level converts the one before it. The
// value search and the kills both ask what a candidate for the next row would become at a given
// level. Rows count from 1, while the vectors read from them, as by this helper, count from 0.
std::vector<int32_t> level(const conversion_table& t, int32_t k)
{
    std::vector<int32_t> out;
    for (int32_t r = 1; r <= t.rows(); ++r)
        out.push_back(t.at(r, k));
    return out;
}

TEST(set_lines, are_read_by_their_first_blank)
{
    struct line_case {
        const char* line;
        const char* header;
        const char* formula;
        bool has_formula;
    };
    // A blank at the very start means a column without a formula. Otherwise the text before the
    // first blank is the formula and the rest the header, which keeps further leading blanks but
    // loses trailing ones. A line without a blank serves as both, and an empty line has neither.
    const line_case cases[] = {
        {" abc", "abc", "", false},
        {"  abc def ", "abc def", "", false},
        {"z_hz  和 值", " 和 值", "z_hz", true},
        {"z_hz 和值  ", "和值", "z_hz", true},
        {"z_hz", "z_hz", "z_hz", true},
        {"", "", "", false},
    };
    for (const line_case& c : cases) {
        const set_column col = interpret_set_line(QString::fromUtf8(c.line));
        EXPECT_EQ(col.header, QString::fromUtf8(c.header)) << c.line;
        EXPECT_EQ(col.formula, QString::fromUtf8(c.formula)) << c.line;
        EXPECT_EQ(col.has_formula, c.has_formula) << c.line;
    }
}

TEST(set_files, keep_every_line_in_utf8_or_gbk_with_either_line_end)
{
    vztest::temp_folder folder;
    // The empty line in the middle must survive, while the line end after the last line must not
    // add another entry.
    const QStringList lines{QStringLiteral("z_hz 和值"), QStringLiteral(" 空列"), QString(), QStringLiteral("z_ac AC值")};
    const QByteArray bytes = indicator_set_bytes(lines);
    EXPECT_EQ(bytes, QStringLiteral("z_hz 和值\r\n 空列\r\n\r\nz_ac AC值\r\n").toUtf8());

    const QString utf8 = folder.file(QStringLiteral("a.zbz")), gbk = folder.file(QStringLiteral("b.zbz")),
                  lf = folder.file(QStringLiteral("c.zbz")), bin = folder.file(QStringLiteral("d.zbz"));
    ASSERT_TRUE(platform::save_file(utf8, bytes).isEmpty());
    ASSERT_TRUE(platform::save_file(gbk, platform::to_gbk(QStringLiteral("z_hz 和值\r\nz_ac AC值"))).isEmpty());
    ASSERT_TRUE(platform::save_file(lf, QByteArray("z_hz a\nz_ac b\n")).isEmpty());
    // The size is given because the text holds a zero byte, where a plain C string would end. Such
    // content is refused, just as a missing file is.
    ASSERT_TRUE(platform::save_file(bin, QByteArray("z_hz\0\1", 6)).isEmpty());
    EXPECT_EQ(read_indicator_set(utf8), lines);
    EXPECT_EQ(read_indicator_set(gbk), (QStringList{QStringLiteral("z_hz 和值"), QStringLiteral("z_ac AC值")}));
    EXPECT_EQ(read_indicator_set(lf), (QStringList{QStringLiteral("z_hz a"), QStringLiteral("z_ac b")}));
    EXPECT_FALSE(read_indicator_set(bin));
    EXPECT_FALSE(read_indicator_set(folder.file(QStringLiteral("missing.zbz"))));

    // A long set must come back whole, with no limit on the number of lines at sixty. This
    // overwrites the first file.
    QStringList sixty;
    for (int i = 0; i < 60; ++i)
        sixty << QStringLiteral("z_num1 %1").arg(i);
    ASSERT_TRUE(platform::save_file(utf8, indicator_set_bytes(sixty)).isEmpty());
    EXPECT_EQ(read_indicator_set(utf8), sixty);

    EXPECT_EQ(with_extension(QStringLiteral("/x/abc"), QStringLiteral(".zbz")), QStringLiteral("/x/abc.zbz"));
    // An extension is added only where the name has none; a different one is left alone.
    EXPECT_EQ(with_extension(QStringLiteral("/x/a.zbz.bak"), QStringLiteral(".zbz")), QStringLiteral("/x/a.zbz.bak"));
}

TEST(number_texts, write_two_digits_and_blanks)
{
    const tdrawrec d = record_of({2010001, {1, 2, 3, 4, 5, 6}, 7});
    // Every number is followed by a blank, the last one too. The special number comes after the
    // bar and is left out of the main text.
    EXPECT_EQ(puzzle_numbers_text(d), QStringLiteral("01 02 03 04 05 06 |07 "));
    EXPECT_EQ(main_numbers_text(d), QStringLiteral("01 02 03 04 05 06 "));
}

TEST(indicator_items, split_into_code_and_name)
{
    const QStringList items = conversion_indicator_items();
    ASSERT_EQ(items.size(), 42);
    // The code is padded with blanks before the name, so an item has to be split again before its
    // code can be looked up.
    EXPECT_EQ(items.first(), QStringLiteral("z_num1              红号一"));
    EXPECT_EQ(items.last(), QStringLiteral("z_hw                和尾"));
    QString code, name;
    // Outer blanks are dropped and the whole run of blanks between code and name counts as one
    // separator.
    split_indicator_item(QStringLiteral("  xc61   跨度(极差) "), code, name);
    EXPECT_EQ(code, QStringLiteral("xc61"));
    EXPECT_EQ(name, QStringLiteral("跨度(极差)"));
    // Every code is one the evaluator knows.
    for (const conversion_indicator& i : conversion_indicators())
        EXPECT_TRUE(resolve_zb(QString::fromUtf16(i.code)).entry != nullptr) << QString::fromUtf16(i.code).toStdString();
}

TEST(conversion, counts_the_values_met_walking_up)
{
    const conversion_table t({3, 5, 3, 3, 7, 5}, 3);
    EXPECT_EQ(level(t, 1), (std::vector<int32_t>{0, 1, 1, 0, 2, 2}));
    // Level 2 applies the same rule to level 1, not to the series: in 0 1 1 0 2 2 the fourth
    // value, 0, passes only 1s before the first 0 and gives 1.
    EXPECT_EQ(level(t, 2), (std::vector<int32_t>{0, 1, 0, 1, 2, 0}));
    for (int32_t k = 0; k <= 3; ++k)
        EXPECT_EQ(t.at(1, k), k == 0 ? 3 : 0) << "the first draw has nothing above it";

    // Values outside 0..40 stop the walk where they repeat but are never counted.
    const conversion_table wide({50, 2, 50, 41, 2, -999, 50}, 2);
    // The second 50 passes the 2 and stops at the first 50, giving 1. The 41 passes 50, 2 and 50,
    // but only the 2 counts, so it is 1 as well.
    EXPECT_EQ(level(wide, 1), (std::vector<int32_t>{0, 0, 1, 1, 0, 1, 1}));
    const std::vector<int32_t> literal = literal_conversion_table({50, 2, 50, 41, 2, -999, 50}, 2);
    // The literal table is one flat vector, row after row, with levels + 1 entries per row because
    // level 0 is included; hence the factor 3 for two levels.
    for (int32_t r = 1; r <= wide.rows(); ++r)
        for (int32_t k = 0; k <= 2; ++k)
            EXPECT_EQ(wide.at(r, k), literal[size_t(r - 1) * 3 + size_t(k)]) << r << "," << k;
}

TEST(conversion, finds_the_smallest_value_for_each_target)
{
    const conversion_table t({3, 5, 3, 3, 7, 5}, 200);
    EXPECT_EQ(corresponding_values(t, 1, {0, 1, 2, 3}), QStringLiteral("5 7 3 0 "));
    EXPECT_EQ(corresponding_values(t, 0, {0, 1, 2}), QStringLiteral("0 1 2 "));
    // At level 0 a candidate stands for itself, so this also fixes the candidates' upper end: 40
    // is tried and 41 is not.
    EXPECT_EQ(corresponding_values(t, 0, {41, -1, 40}), QStringLiteral("40 ")) << "targets no candidate reaches add nothing";
    // Only three different values stand above the new row, so no candidate can reach 9 and the
    // text stays empty.
    EXPECT_EQ(corresponding_values(t, 1, {9}), QString());
    EXPECT_EQ(parse_targets(QStringLiteral("  0  1 2 ")), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(parse_targets(QStringLiteral("   ")).empty());
    EXPECT_THROW(parse_targets(QStringLiteral("0 1a")), platform::platform_error);
}

// Loads the shared history once for the suite; the tests take their series from it and change only
// their own copies.
class real_history : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        standard_pools();
        vztest::load_shared_history(dm);
    }
    static std::vector<int32_t> series(const char16_t* code, int32_t from = 1)
    {
        std::vector<int32_t> out;
        const zb_ref ref = resolve_zb(code);
        for (int32_t n = from; n <= dm.recordcount(); ++n) {
            // The evaluator reads the current record, so the shared cursor must be moved before
            // each value. It is left on the last record.
            dm.setrecno(n);
            out.push_back(zb_value(ref, dm));
        }
        return out;
    }
};

TEST_F(real_history, the_fast_rule_equals_the_walk)
{
    for (const char16_t* code : {u"z_num1", u"z_ac", u"xh61"}) {
        const std::vector<int32_t> values = series(code);
        ASSERT_EQ(values.size(), 2513u);
        const conversion_table t(values, 200);
        const std::vector<int32_t> literal = literal_conversion_table(values, 200);
        // Mismatches are summed over about half a million cells, so a broken rule gives one
        // failure per series instead of one per cell.
        int32_t mismatches = 0;
        for (int32_t r = 1; r <= t.rows(); ++r)
            for (int32_t k = 0; k <= 200; ++k)
                mismatches += t.at(r, k) != literal[size_t(r - 1) * 201 + size_t(k)] ? 1 : 0;
        EXPECT_EQ(mismatches, 0) << QString::fromUtf16(code).toStdString();
        // The candidates of a new draw after the last row, against the walk.
        for (int32_t k : {1, 7, 30})
            for (int32_t j = 0; j <= counted_max; ++j) {
                int32_t a = j;
                // The candidate is carried down level by level: its result at level c - 1 is the
                // value converted for level c. All candidates share the same rows above them,
                // since none is added to the table.
                for (int32_t c = 1; c <= k; ++c)
                    a = literal_conversion(t, t.rows(), c, a);
                EXPECT_EQ(t.chains_after_last()[size_t(j) * 201 + size_t(k)], a) << k << "," << j;
            }
    }
}

TEST_F(real_history, kills_equal_the_literal_back_test)
{
    // Record numbers include both ends, so this is the last 80 draws.
    const std::vector<int32_t> values = series(u"z_num1", dm.recordcount() - 79);
    const conversion_table t(values, 200);
    const std::vector<kill_row> fast = conversion_kills(t, 1, 30);
    const std::vector<kill_row> literal = literal_conversion_kills(t, 1, 30);
    ASSERT_EQ(fast.size(), literal.size());
    int32_t with_kills = 0;
    for (size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].kills, literal[i].kills) << i;
        EXPECT_EQ(fast[i].levels, literal[i].levels) << i;
        with_kills += fast[i].killed.empty() ? 0 : 1;
    }
    // Guards against two back-tests that agree only because neither kills anything.
    EXPECT_GT(with_kills, 20);
    const int32_t i = 40;
    // The single lookup is checked too: the smallest candidate that gives level k, after row 40,
    // the value it already has in that row.
    for (int32_t k : {1, 5, 12})
        EXPECT_EQ(first_candidate(t.chains_after(i, k), t.levels(), k, t.at(i, k)),
                  literal_kill_value(t, k, i, t.at(i, k)));
}

TEST_F(real_history, a_draw_changes_no_kill_made_before_it)
{
    std::vector<int32_t> values = series(u"z_ac", dm.recordcount() - 199);
    const std::vector<kill_row> before = conversion_kills(conversion_table(values), 1, 200);
    const size_t i = 120;  // row i + 1 of the table
    // For the values 0 to 10 the shift by 3 modulo 11 always gives a different value, so the draw
    // really changes.
    values[i] = (values[i] + 3) % 11;
    const std::vector<kill_row> after = conversion_kills(conversion_table(values), 1, 200);
    // Entry r is the kill made after row r + 1. Entries 0 to 119 therefore rest on rows before the
    // changed one and must stay equal, while entry 120 already uses it and is left out.
    for (size_t r = 0; r < i; ++r)
        ASSERT_EQ(before[r].kills, after[r].kills) << r;
}

TEST(kills, come_from_runs_of_exactly_two_and_three)
{
    // Level 1 and 2 of a constant series are all 0: runs of 1, 2, 3, 4, 5 at rows 1..5.
    const conversion_table t({1, 1, 1, 1, 1}, 200);
    const std::vector<kill_row> k = conversion_kills(t, 1, 2);
    ASSERT_EQ(k.size(), 5u);
    // Only a run of exactly two or three kills, so the rows with runs of 1, 4 and 5 stay empty.
    // The killed value is 1, because another 1 keeps both levels at 0.
    const char* const kills[] = {"绝杀：普杀：", "绝杀：普杀：1(2),", "绝杀：1(2),普杀：", "绝杀：普杀：", "绝杀：普杀："};
    const char* const levels[] = {"绝杀位置：普杀位置：", "绝杀位置：普杀位置：1,2,", "绝杀位置：1,2,普杀位置：",
                                  "绝杀位置：普杀位置：", "绝杀位置：普杀位置："};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(k[i].kills, QString::fromUtf8(kills[i])) << i;
        EXPECT_EQ(k[i].levels, QString::fromUtf8(levels[i])) << i;
    }
    // A row is judged by the value drawn after it: it is right unless that value is among its
    // kills, so a row without kills is right whatever comes.
    EXPECT_TRUE(kill_row_correct(k[0], 1));
    EXPECT_FALSE(kill_row_correct(k[1], 1));
    EXPECT_TRUE(kill_row_correct(k[1], 2));

    // 3 5 3 3 7 5: level 1 is 0 1 1 0 2 2, ordinary kills after rows 3 and 6, counted per value.
    const conversion_table u({3, 5, 3, 3, 7, 5}, 200);
    const std::vector<kill_row> m = conversion_kills(u, 1, 1);
    EXPECT_EQ(m[2].kills, QStringLiteral("绝杀：普杀：5(1),"));
    EXPECT_EQ(m[5].kills, QStringLiteral("绝杀：普杀：3(1),"));
    EXPECT_EQ(m[5].levels, QStringLiteral("绝杀位置：普杀位置：1,"));
    EXPECT_EQ(conversion_kills(u, 3, 2)[5].kills, QStringLiteral("绝杀：普杀：")) << "p1 > p2 examines no level";
}

TEST(kills, values_outside_the_counted_range_still_repeat)
{
    // Level 1 of 60 60 is 0 0, a run of two: no counted value stands above, so the candidate 0
    // already repeats the 0 and is killed.
    const conversion_table wide({60, 60}, 1);
    EXPECT_EQ(level(wide, 1), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(conversion_kills(wide, 1, 1)[1].kills, QStringLiteral("绝杀：普杀：0(1),"));
}

// The levels a level text names, for the kind before "普杀位置：" (absolute) or after it.
std::vector<int32_t> marked_levels(const QString& text, bool absolute)
{
    // Both labels are five characters long, hence the fives. In "绝杀位置：1,2,普杀位置：" the second label
    // starts at 9, so the absolute part is the four characters "1,2," and the ordinary part is
    // empty.
    const qsizetype split = text.indexOf(QStringLiteral("普杀位置："));
    const QString part = absolute ? text.mid(5, split - 5) : text.mid(split + 5);
    std::vector<int32_t> out;
    // Each level is followed by a comma, so the empty piece after the last one has to be skipped.
    for (const QString& w : part.split(u',', Qt::SkipEmptyParts))
        out.push_back(w.toInt());
    return out;
}

TEST_F(real_history, every_kill_and_mark_comes_from_a_repeating_candidate)
{
    const conversion_table t(series(u"z_ac", dm.recordcount() - 299), 200);
    const std::vector<kill_row> kills = conversion_kills(t, 1, 200);
    int32_t reachable = 0;
    // Row 3 is the first in which a run of three can end.
    for (int32_t i = 3; i <= t.rows(); ++i) {
        // Worked out once per row for all levels, since the candidates depend on the rows above
        // and not on the level asked for.
        const conversion_table::candidate_chains chains = t.chains_after(i, 200);
        for (int32_t k = 1; k <= 200; ++k) {
            const int32_t v = t.at(i, k);
            // Other run lengths never kill, so they have no mark to compare.
            const int32_t run = conversion_run(t, i, k);
            if (run != 2 && run != 3)
                continue;
            const std::vector<int32_t> marks = marked_levels(kills[size_t(i - 1)].levels, run == 3);
            const bool marked = std::find(marks.begin(), marks.end(), k) != marks.end();
            // A negative result means that no candidate repeats the value. The level must then be
            // unmarked even though its run has the right length.
            const bool found = first_candidate(chains, 200, k, v) >= 0;
            EXPECT_EQ(marked, found) << i << "," << k;
            reachable += found ? 1 : 0;
        }
    }
    // Makes sure that the comparison met many real marks and did not pass on levels that are all
    // unmarked.
    EXPECT_GT(reachable, 1000);
}

TEST(accuracy, divides_by_the_judged_rows)
{
    // Each pair is the right rows and the judged rows. One of three shows a whole percentage, and
    // a judged count of zero or below gives 0% instead of a division.
    const std::pair<std::pair<int32_t, int32_t>, const char*> cases[] = {
        {{2, 4}, "50%"}, {{4, 4}, "100%"}, {{1, 3}, "33%"}, {{0, 0}, "0%"}, {{0, -1}, "0%"}};
    for (const auto& [in, text] : cases)
        EXPECT_EQ(kill_accuracy_text(in.first, in.second), QString::fromUtf8(text));
}

} // namespace
