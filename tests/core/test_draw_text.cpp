/*
 * Checks the reading of free-format draw text into draws with an error list, and the writing of a
 * draw back to one line. Short literal texts pin down the reading rules, the order of the main
 * numbers and the wording of the errors. The last test ties both directions together: a whole
 * history is read, written line by line and read again, and must hold the same numbers. The
 * arguments 33 and 16 are the upper limits for main and special numbers.
 */
#include "core/draw_text.h"
#include "test_support.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Joins the numbers unpadded and in stored order, so a comparison with "5 10 15" checks the order
// as well as the values.
QString reds_of(const draw_numbers& d)
{
    QStringList parts;
    for (int32_t r : d.reds)
        parts << QString::number(r);
    return parts.join(u' ');
}

} // namespace

TEST(DrawText, FreeFormatReadingRules)
{
    // One draw over two lines, the rest of a line skipped after the last number, then 0 ends it.
    const QString text = QStringLiteral("2009001 05 10\n15 20 25 30 16 extra words\n  2009002 1 2 3 4 5 6 7\n0\n2009003 1 2 3 4 5 6 7\n");
    const auto r = read_draw_text(text, true, 33, 16);
    ASSERT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
    ASSERT_EQ(r.draws.size(), 2u);
    EXPECT_EQ(r.draws[0].issue, 2009001);
    EXPECT_EQ(reds_of(r.draws[0]), QStringLiteral("5 10 15 20 25 30"));
    EXPECT_EQ(r.draws[0].blue, 16);
    EXPECT_EQ(r.draws[1].line, 3);
}

TEST(DrawText, WithoutSpecialNumbersEveryDrawGetsOne)
{
    // A file written with special numbers, read as if it had none: the eighth number is skipped.
    const auto r = read_draw_text(QStringLiteral("2009001 05 10 15 20 25 30 16 \n2009002 01 02 03 04 05 06 07 \n"), false, 33, 16);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.draws.size(), 2u);
    // The 1 is a filler: the text has 16 in that place, and the second draw has no eighth number
    // at all.
    EXPECT_EQ(r.draws[0].blue, 1);
    EXPECT_EQ(r.draws[1].blue, 1);
    EXPECT_EQ(r.draws[1].issue, 2009002);
}

TEST(DrawText, MainNumbersAreStoredAscending)
{
    const auto r = read_draw_text(QStringLiteral("2009001 05 03 12 20 31 01 09\n"), true, 33, 16);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(reds_of(r.draws[0]), QStringLiteral("1 3 5 12 20 31"));
}

TEST(DrawText, BadLinesAreNamed)
{
    struct row { const char* text; const char* first_error; };
    const row rows[] = {
        {"2009001 01 02 03 04 05 34 07\n", "第1行：红号必须在1到33之间"},
        {"2009001 01 02 03 04 05 05 07\n", "第1行：六个红号不能重复"},
        {"2009001 01 02 03 04 05 06 17\n", "第1行：蓝号必须在1到16之间"},
        {"209001 01 02 03 04 05 06 07\n", "第1行：期数必须是七位比如2009001"},
        {"2009001 01 02 03 04 05 06 07\n2009002 01 x2 03 04 05 06 07\n", "第2行：“x2”不是数字"},
        {"2009001 01 02 03\n", "第1行：号码不全"},
    };
    for (const auto& c : rows) {
        const auto r = read_draw_text(QString::fromUtf8(c.text), true, 33, 16);
        ASSERT_FALSE(r.ok()) << c.text;
        // Comparing the first error alone lets a row produce further ones without failing here.
        EXPECT_EQ(r.errors.first(), QString::fromUtf8(c.first_error)) << c.text;
    }
    // Several bad lines are all named, up to the limit.
    const auto many = read_draw_text(QStringLiteral("a\nb\nc\n2009001 1 2 3 4 5 6 7\nd\n"), true, 33, 16, 3);
    // The last argument, 3, caps the list, so the bad fifth line "d" is not named. The correct
    // fourth line takes no place in it.
    EXPECT_EQ(many.errors, QStringList({QStringLiteral("第1行：“a”不是数字"), QStringLiteral("第2行：“b”不是数字"),
                                        QStringLiteral("第3行：“c”不是数字")}));
}

TEST(DrawText, ExportFormatPadsAndEndsEveryFieldWithABlank)
{
    draw_numbers d;
    d.issue = 2009001;
    d.reds = {5, 10, 15, 20, 25, 30};
    d.blue = 16;
    EXPECT_EQ(format_draw_line(d, true), QStringLiteral("2009001 05 10 15 20 25 30 16 "));
    // The special number is left out although `d.blue` is still 16; the blank after the last main
    // number stays.
    EXPECT_EQ(format_draw_line(d, false), QStringLiteral("2009001 05 10 15 20 25 30 "));
}

TEST(DrawText, TheShippedHistoryReadsWhole)
{
    QFile f(vztest::shared_history_path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto r = read_draw_text(QString::fromLatin1(f.readAll()), true, 33, 16);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.draws.size(), 2513u);
    EXPECT_EQ(r.draws.front().issue, 2003001);
    EXPECT_EQ(r.draws.back().issue, 2020003);
    // Written back and read again, nothing changes.
    QString again;
    // A formatted line ends with a blank and not with a line break, so the break is added here to
    // keep the draws on separate lines.
    for (const auto& d : r.draws)
        again += format_draw_line(d, true) + u'\n';
    const auto r2 = read_draw_text(again, true, 33, 16);
    ASSERT_EQ(r2.draws.size(), r.draws.size());
    for (size_t i = 0; i < r.draws.size(); ++i)
        ASSERT_EQ(reds_of(r2.draws[i]) + QString::number(r2.draws[i].blue), reds_of(r.draws[i]) + QString::number(r.draws[i].blue));
}
