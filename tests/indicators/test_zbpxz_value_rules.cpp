// The rules of the analysis window's value pages without a window: axes, texts, the
// distribution and field rows, the layout files, the zone listing and the export text.
#include "core/draw_text.h"
#include "core/shared_state.h"
#include "indicators/zbpxz_value_rules.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zbpxz_rules;

namespace {

// Checks the zbpxz_rules functions by comparing their results with tables of worked values. The
// first tests call functions that need only their arguments, filling a fresh tcoordinate or one
// fbd_layout that is arranged again and again. The export test fills a small draw store by hand
// and reads it back through the text, range and change functions. The layout_files tests work on
// real files: the fixture points the global exe_dir at a temporary folder, and load_tyzsd and
// save_tyzsd are then checked through both the rows they return and the bytes on disk.
TEST(ValueRules, TenthsPrintWithOneSignAndOnePlace)
{
    // -5 is the case to watch: whole division gives -5 / 10 = 0, which has no sign, so the minus
    // must be put in separately to get "-0.5".
    const std::pair<int32_t, const char*> cases[] = {{123, "12.3"}, {-15, "-1.5"}, {-5, "-0.5"},
                                                     {40, "4.0"},   {0, "0.0"},    {-120, "-12.0"}};
    for (const auto& [t, text] : cases)
        EXPECT_EQ(tenths_text(t), QString::fromLatin1(text)) << t;
}

// The axis runs in tenths while its labels are whole values. The label step is width / 10 + 1 in
// whole division: 1..33 is 32 wide, so the step is 4, stored as 40, and the labels start one step
// above the lower end at 5. There are ten labels, or as many as the width if that is smaller, so
// the last may pass the upper end (41 here), and a range of one value has none.
TEST(ValueRules, AverageAxisCountsTenths)
{
    struct row {
        int32_t from, to;
        int32_t step, minor;
        std::vector<int64_t> labels;
    };
    const row rows[] = {
        {0, 250, 260, 260, {26, 52, 78, 104, 130, 156, 182, 208, 234, 260}},
        {0, 100, 110, 10, {11, 22, 33, 44, 55, 66, 77, 88, 99, 110}},
        {3, 10, 10, 10, {4, 5, 6, 7, 8, 9, 10}},
        {-5, 4, 10, 10, {-4, -3, -2, -1, 0, 1, 2, 3, 4}},
        {7, 7, 10, 10, {}},
        {1, 33, 40, 10, {5, 9, 13, 17, 21, 25, 29, 33, 37, 41}},
    };
    for (const row& r : rows) {
        tcoordinate c;
        average_axis(c, r.from, r.to);
        EXPECT_EQ(c.ymin, 10 * r.from);
        EXPECT_EQ(c.ymax, 10 * r.to);
        EXPECT_EQ(c.ylabelstep, r.step) << r.from << ".." << r.to;
        EXPECT_EQ(c.ystep, r.minor) << r.from << ".." << r.to;
        // This must stop the test on a mismatch, since the loop below indexes the labels by the
        // expected count.
        ASSERT_EQ(c.ylabelcount, r.labels.size()) << r.from << ".." << r.to;
        // Labels are stored from index 1, the expected ones from 0.
        for (size_t i = 0; i < r.labels.size(); ++i)
            EXPECT_EQ(c.ylabels[i + 1], QString::number(r.labels[i]));
    }
}

// Same step rule as the average axis, but the arguments are the lower end and the width, and the
// axis is in whole units: a width of 10 gives 10 / 10 + 1 = 2, so ten labels reach 20, twice the
// width.
TEST(ValueRules, ChangeAxesStepByTenthsOfTheWidth)
{
    struct row {
        int32_t lo, w, step;
        std::vector<int64_t> labels;
    };
    const row rows[] = {
        {1, 32, 4, {5, 9, 13, 17, 21, 25, 29, 33, 37, 41}},
        {0, 32, 4, {4, 8, 12, 16, 20, 24, 28, 32, 36, 40}},
        {-3, 5, 1, {-2, -1, 0, 1, 2}},
        {0, 10, 2, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}},
    };
    for (const row& r : rows) {
        tcoordinate c;
        span_axis(c, r.lo, r.w);
        EXPECT_EQ(c.ymin, r.lo);
        EXPECT_EQ(c.ymax, r.lo + r.w);
        EXPECT_EQ(c.ystep, r.step);
        ASSERT_EQ(c.ylabelcount, r.labels.size());
        for (size_t i = 0; i < r.labels.size(); ++i)
            EXPECT_EQ(c.ylabels[i + 1], QString::number(r.labels[i]));
    }
}

TEST(ValueRules, FeaturesMiddleAndRemainders)
{
    // The middle is half the sum of both ends, with a decimal place only when that sum is odd: (1
    // + 34) / 2 = 17.5, and (-3 + 2) / 2 = -0.5 keeps its sign.
    EXPECT_EQ(middle_text(1, 34), QStringLiteral("中间值是:17.5"));
    EXPECT_EQ(middle_text(1, 33), QStringLiteral("中间值是:17"));
    EXPECT_EQ(middle_text(-3, 2), QStringLiteral("中间值是:-0.5"));
    EXPECT_EQ(middle_text(0, 0), QStringLiteral("中间值是:0"));

    struct row {
        feature f;
        int32_t value, y;
    };
    // With the range 1..34 the middle is 17.5, so 17 falls on the low side (1) and 18 on the high
    // side (2). For odd_even the results match value % 2 + 1, where C++ gives -3 % 2 = -1 and so
    // height 0.
    const row rows[] = {
        {feature::big_small, 17, 1}, {feature::big_small, 18, 2}, {feature::odd_even, 7, 2}, {feature::odd_even, 8, 1},
        {feature::odd_even, -3, 0},  {feature::prime, 7, 2},  /* 1 counts as prime */      {feature::prime, 1, 2},    {feature::prime, 9, 1},
    };
    for (const row& r : rows)
        EXPECT_EQ(feature_y(r.f, r.value, 1, 34), r.y) << r.value;

    // Page 0 holds three divisors; the later pages checked here hold two, 2 * page + 4 and the
    // next, so page 3 gives 10 and 11.
    EXPECT_EQ(remainder_divisors(0), (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(remainder_divisors(1), (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(remainder_divisors(3), (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(remainder_divisors(5), (std::vector<int32_t>{14, 15}));
}

// Values with the same remainder by the stride form a band, and the bands follow one another. Rows
// count from 1. The same layout object is arranged repeatedly, so each call has to replace the
// counts and bands of the one before.
TEST(ValueRules, DistributionRowsGoByStrideInBands)
{
    fbd_layout l;
    arrange_fbd(l, 0, 35, 2);
    ASSERT_EQ(l.count, 36);
    for (int p = 1; p <= 18; ++p) {
        EXPECT_EQ(l.order[size_t(p)], 2 * (p - 1));
        EXPECT_EQ(l.order[size_t(p + 18)], 2 * (p - 1) + 1);
    }
    EXPECT_EQ(l.groups, 2);
    EXPECT_EQ(l.group_sizes[1], 18);
    EXPECT_EQ(l.group_sizes[2], 18);

    arrange_fbd(l, 0, 35, 3);
    EXPECT_EQ(l.groups, 3);
    EXPECT_EQ(l.group_sizes[3], 12);
    EXPECT_EQ(l.order[13], 1);
    // 34 = 3 * 11 + 1 is the twelfth value of the second band, and the first band takes 12 rows,
    // hence 12 + 12 = 24.
    EXPECT_EQ(fbd_row(l, 34), 24);
    EXPECT_EQ(fbd_row(l, 36), 36);   // outside the range: the top row
    EXPECT_EQ(fbd_row(l, -1), 36);

    arrange_fbd(l, 0, 99, 16);
    EXPECT_EQ(l.count, 100);
    EXPECT_EQ(l.groups, 16);
    // 100 = 6 * 16 + 4, so the first four bands get a seventh value and the other twelve stay at
    // six.
    EXPECT_EQ(l.group_sizes[1], 7);   // 0, 16, … 96
    EXPECT_EQ(l.group_sizes[16], 6);  // 15, 31, … 95

    // A range shorter than the stride: the values rise row by row, one band.
    arrange_fbd(l, 5, 7, 10);
    EXPECT_EQ(l.count, 3);
    EXPECT_EQ(l.groups, 1);
    EXPECT_EQ(l.group_sizes[1], 3);
}

TEST(ValueRules, AFieldValueSitsOnTheFirstRowHoldingItsTwoDigits)
{
    field_rows rows;
    rows[1] = QStringLiteral("01 02 03");
    rows[2] = QStringLiteral("10,11,12");
    rows[3] = QStringLiteral("12 13");
    rows[4] = QStringLiteral("20");
    // 12 stands on rows 2 and 3 and the lower row wins. 0 is looked up as "00", so the zeros
    // inside "01" or "10" do not match; a value found nowhere gets the row after the last, here 5.
    const std::pair<int32_t, int32_t> cases[] = {{2, 1}, {12, 2}, {13, 3}, {40, 5}, {0, 5}, {1, 1}, {20, 4}};
    for (const auto& [v, row] : cases)
        EXPECT_EQ(field_row(rows, 4, v), row) << v;
    EXPECT_EQ(field_row(rows, 2, 20), 3);  // rows above R do not count
}

TEST(ValueRules, ZoneListing)
{
    // The zone ends agree with k * 16 / 3 rounded down: 5, 10 and 16. The same rounding leaves a
    // first zone of 1..0, which is empty, when two values are split in three below.
    EXPECT_EQ(zone_listing(1, 16, 3, 3),
              QStringLiteral("(3分区的分区设定)\n第1分区<1..5>;  第2分区<6..10>;  第3分区<11..16>;  \n\n"));
    const QString all = zone_listing(1, 16, 2, 15);
    EXPECT_EQ(all.count(QStringLiteral("分区的分区设定")), 14);
    EXPECT_TRUE(all.startsWith(QStringLiteral("(2分区的分区设定)\n第1分区<1..8>;  第2分区<9..16>;  \n\n")));
    EXPECT_TRUE(zone_listing(1, 16, 15, 15).endsWith(QStringLiteral("第14分区<14..14>;  第15分区<15..16>;  \n\n")));
    // More zones than values: as the split gives them.
    EXPECT_EQ(zone_listing(1, 2, 3, 3), QStringLiteral("(3分区的分区设定)\n第1分区<1..0>;  第2分区<1..1>;  第3分区<2..2>;  \n\n"));
}

TEST(ValueRules, ExportTextAndName)
{
    t_s_dm s;
    append_draws(s, {{2010001, {1, 2, 3, 4, 5, 6}, 1}, {2010002, {1, 2, 3, 4, 5, 7}, 2}, {prediction_issue, {1, 2, 3, 4, 5, 8}, 3}});
    s.record(1)[tdrawrec::value] = 7;
    s.record(2)[tdrawrec::value] = -3;
    s.record(3)[tdrawrec::value] = 12;
    // The prediction record is exported like the others, under the number 9999999, and its 12 also
    // sets the upper end of the range checked next.
    EXPECT_EQ(export_values_text(s), QStringLiteral("2010001    7\n2010002    -3\n9999999    12\n"));
    int32_t lo = 0, hi = 0;
    ASSERT_TRUE(observed_range(s, lo, hi));
    EXPECT_EQ(lo, -3);
    EXPECT_EQ(hi, 12);
    for (int r = 1; r <= 3; ++r)
        s.record(r)[tdrawrec::value] = 7;
    ASSERT_TRUE(observed_range(s, lo, hi));
    EXPECT_EQ(lo, 7);
    EXPECT_EQ(hi, 7);
    // The first record has no predecessor, so its change is 0.
    EXPECT_EQ(change_at(s, 1), 0);
    s.record(2)[tdrawrec::value] = 2;
    // Changes carry no sign: 7 to 2 and 2 back to 7 both give 5.
    EXPECT_EQ(change_at(s, 2), 5);
    EXPECT_EQ(change_at(s, 3), 5);
    EXPECT_FALSE(observed_range(t_s_dm(), lo, hi));

    // The extension is added unless ".txt" already occurs somewhere in the name, and case counts:
    // "a.txt.bak" stays as it is, while "abc.TXT" gets a second ending.
    const std::pair<const char*, const char*> names[] = {
        {"abc", "abc.txt"}, {"abc.txt", "abc.txt"}, {"abc.TXT", "abc.TXT.txt"}, {"a.txt.bak", "a.txt.bak"}};
    for (const auto& [in, out] : names)
        EXPECT_EQ(export_file_name(QString::fromLatin1(in)), QString::fromLatin1(out));
}

class layout_files : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = exe_dir;
        // The trailing slash is needed because paths are formed by appending to exe_dir.
        exe_dir = dir.path() + u'/';
        QDir().mkpath(dir.path() + QStringLiteral("/database"));
    }
    // exe_dir is shared by the whole process, so later tests would otherwise look in a folder that
    // is already deleted.
    void TearDown() override { exe_dir = saved; }
    static QByteArray bytes(const QString& path)
    {
        QByteArray b;
        platform::read_file(path, b);
        return b;
    }
    QTemporaryDir dir;
    QString saved;
};

TEST_F(layout_files, AMissingFileGetsTheDefaultRowsAndOtherCountsStayUntouched)
{
    field_layouts rows;
    // An empty string means success; a failure returns the message to show.
    ASSERT_EQ(load_tyzsd(4, rows), QString());
    const QByteArray four = bytes(tyzsd_path(4));
    // Ten layouts of four rows each, one row per line, so the count is part of the file's shape
    // and each count has its own file.
    EXPECT_EQ(four, QByteArray("01\n02\n03\n04\n").repeated(10));
    EXPECT_EQ(rows[10][4], QStringLiteral("04"));
    EXPECT_EQ(rows[3][5], QString());

    ASSERT_EQ(load_tyzsd(6, rows), QString());
    EXPECT_EQ(bytes(tyzsd_path(6)), QByteArray("01\n02\n03\n04\n05\n06\n").repeated(10));
    EXPECT_EQ(bytes(tyzsd_path(4)), four);
    ASSERT_EQ(load_tyzsd(10, rows), QString());
    EXPECT_EQ(rows[1][10], QStringLiteral("10"));
}

TEST_F(layout_files, RewritingALayoutChangesItsLinesOnly)
{
    field_layouts rows;
    ASSERT_EQ(load_tyzsd(4, rows), QString());
    // Layout 3 starts after 2 * 4 lines, so its rows 1 and 4 land at indexes 8 and 11 in the check
    // below.
    rows[3][1] = QStringLiteral("01 02 03");
    rows[3][4] = QStringLiteral("30 31");
    // Row 7 is beyond the count of 4; writing it would shift the lines of every later layout.
    rows[3][7] = QStringLiteral("above the count");
    ASSERT_EQ(save_tyzsd(4, rows), QString());
    const QList<QByteArray> lines = bytes(tyzsd_path(4)).split('\n');
    ASSERT_EQ(lines.size(), 41);  // 40 lines and the empty piece after the last line feed
    for (int i = 0; i < 40; ++i) {
        QByteArray expected = "0" + QByteArray::number(i % 4 + 1);
        if (i == 8)
            expected = "01 02 03";
        if (i == 11)
            expected = "30 31";
        EXPECT_EQ(lines[i], expected) << "line " << i + 1;
    }
    field_layouts again;
    ASSERT_EQ(load_tyzsd(4, again), QString());
    EXPECT_EQ(again[3][1], QStringLiteral("01 02 03"));
    EXPECT_EQ(again[3][7], QString());
}

// With a count of 1 each layout is a single line, so line l of the file is rows[l][1].
TEST_F(layout_files, RowsEndingInCrsReadTheSameBeforeAndAfterASave)
{
    // Row 1 ends in two CRs, row 2 in one and a CRLF, row 3 is nothing but CRs.
    ASSERT_EQ(platform::save_file(tyzsd_path(1), "01 02\r\r\n03\r\r\r\n\r\r\n04\n"), QString());
    field_layouts rows;
    ASSERT_EQ(load_tyzsd(1, rows), QString());
    const QStringList want{"01 02", "03", "", "04"};
    for (int l = 1; l <= 4; ++l)
        EXPECT_EQ(rows[size_t(l)][1], want[l - 1]) << l;
    ASSERT_EQ(save_tyzsd(1, rows), QString());
    field_layouts again;
    ASSERT_EQ(load_tyzsd(1, again), QString());
    // Compares all layouts, so the lines absent from the short file must also come back equal
    // after the save wrote them.
    EXPECT_EQ(again, rows);
    EXPECT_TRUE(bytes(tyzsd_path(1)).startsWith("01 02\n03\n\n04\n"));
}

TEST_F(layout_files, OldFilesReadWithCrsGbkAndMissingLines)
{
    // A short file in GBK with CR LF line ends: two layouts only.
    QByteArray old = "01 02\r\n03\r\n";
    old += QByteArray::fromHex("b4f3");  // "大" in GBK
    old += "\r\n04";
    ASSERT_EQ(platform::save_file(tyzsd_path(2), old), QString());
    field_layouts rows;
    ASSERT_EQ(load_tyzsd(2, rows), QString());
    EXPECT_EQ(rows[1][1], QStringLiteral("01 02"));
    EXPECT_EQ(rows[1][2], QStringLiteral("03"));
    EXPECT_EQ(rows[2][1], QStringLiteral("大"));
    EXPECT_EQ(rows[2][2], QStringLiteral("04"));
    EXPECT_EQ(rows[3][1], QString());
    // Loading alone must not convert or complete an existing file.
    EXPECT_EQ(bytes(tyzsd_path(2)), old);

    // An existing file that cannot be read: told, empty rows, and the file is not replaced.
    QDir().mkpath(tyzsd_path(3));
    EXPECT_EQ(load_tyzsd(3, rows), QStringLiteral("无法读取文件“") + tyzsd_path(3) +
                                       QStringLiteral("”：同名的文件夹占了它的位置。文件保持原样，在能读取它之前不会写入它。"));
    // rows still held "01 02" here from the load above, so this shows that a failed load clears
    // what the caller passed in.
    EXPECT_EQ(rows[1][1], QString());
    EXPECT_TRUE(QFileInfo(tyzsd_path(3)).isDir());
}

} // namespace
