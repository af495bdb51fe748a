// The indicator catalogue, the series every opener writes, and the chart conventions of the
// analysis window, without windows.
#include "core/draw_text.h"
#include "core/evaluation.h"
#include "core/formula.h"
#include "core/shared_state.h"
#include "core/vocabulary.h"
#include "indicators/catalogue.h"
#include "indicators/u_zbpx.h"
#include "indicators/zbpxz_charts.h"
#include "platform/files.h"
#include "platform/platform_error.h"
#include "test_support.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Compares codes exactly and stops at the first match, so a code listed under two names, such as
// getylz(z_zdjj), answers with the earlier one. An unknown code gives a marker that stands out in
// the failure message.
QString name_of(const QString& code)
{
    for (const catalogue_item& i : catalogue_all())
        if (i.code == code)
            return i.name;
    return QStringLiteral("<missing>");
}

TEST(Catalogue, SeriesAidPagesAndChooserHaveTheirCounts)
{
    const std::pair<catalogue_series, size_t> series[] = {
        {catalogue_series::cgxl, 51}, {catalogue_series::hzxl, 27}, {catalogue_series::zfxl, 71},
        {catalogue_series::ylxl, 79}, {catalogue_series::ylzf, 78}, {catalogue_series::xhxc, 30},
    };
    for (const auto& [s, n] : series)
        EXPECT_EQ(catalogue(s).size(), n) << int(s);
    // One less than the sum of the six series (51 + 27 + 71 + 79 + 78 + 30 = 336), so the whole
    // list is not their plain concatenation.
    EXPECT_EQ(catalogue_all().size(), 335u);
    // The omission series' last line is empty, and selectable as an empty code and name.
    const catalogue_item last = catalogue(catalogue_series::ylxl).back();
    EXPECT_TRUE(last.code.isEmpty() && last.name.isEmpty());
    EXPECT_EQ(item_text(last), QString());

    // Pages 0 and 2 hold one item more than the series cgxl (51) and zfxl (71), and both end in a
    // blank entry; page 3 holds 78 where ylxl has 79 and does not end in one.
    // AidCopiesDifferWhereTheyShould checks those ends.
    const size_t aid_counts[aid_page_count] = {52, 27, 72, 78, 30, 12, 0, 78};
    for (int p = 0; p < aid_page_count; ++p)
        EXPECT_EQ(aid_page_items(p).size(), aid_counts[p]) << aid_page_defs()[size_t(p)].caption;

    const std::vector<catalogue_item> chooser = chooser_items();
    // Asserted, because front() and back() below are undefined on an empty list.
    ASSERT_EQ(chooser.size(), 123u);
    EXPECT_EQ(chooser.front().code, QStringLiteral("z_hw"));
    EXPECT_EQ(chooser.front().name, QStringLiteral("主区和尾"));
    EXPECT_EQ(chooser.back().code, QStringLiteral("xc61"));
    // Holds each code once, so 123 codes from 123 items prove that no code is offered twice.
    QSet<QString> codes;
    for (const catalogue_item& i : chooser) {
        EXPECT_FALSE(i.code.contains(u'(')) << qPrintable(i.code);
        codes.insert(i.code);
    }
    EXPECT_EQ(codes.size(), 123);
    // The count alone would not notice one code swapped for another, so codes on both sides of the
    // selection are spelled out. z_c5y4 and getzf(z_hw) have names in the catalogue and are still
    // not offered here.
    for (const char* absent : {"z_num1_w", "z_c4y0", "z_c5y4", "getzf(z_hw)"})
        EXPECT_FALSE(codes.contains(QString::fromLatin1(absent))) << absent;
    for (const char* present : {"z_c3y2", "f_num1", "z_dhhe", "z_num6yl_toall", "f_num1yl", "z_ylhzzf", "xh61"})
        EXPECT_TRUE(codes.contains(QString::fromLatin1(present))) << present;
}

// Names cannot be built from the code by one rule, so samples of each ending are pinned. An
// omission ends in 遗漏 for getylz(z_dsgs) but in 遗漏值 for getylz(z_gwgs), and xh61 gains 极和 only
// inside getzf.
TEST(Catalogue, NamesFollowTheirRulesAndExceptions)
{
    const std::pair<const char*, const char*> names[] = {
        {"z_num1", "红号一"},
        {"z_c5y4", "除5余4的号码个数"},
        {"z_num3zf", "红号三振幅"},
        {"getzf(z_hw)", "主区和尾振幅"},
        {"getzf(z_jshe)", "主区奇数和振幅"},
        {"getzf(z_dxqxshe)", "大小区小数和振幅"},
        {"getzf(z_gwgs)", "主区高尾个数振幅"},
        {"getzf(z_zdjj)", "主区最大邻位间距振幅"},
        {"getzf(xh61)", "线和6_1(极和)振幅"},
        {"getzf(z_num2_w)", "红号二尾数振幅"},
        {"z_num6yl_toall", "红号六全局遗漏"},
        {"getylz(z_dsgs)", "主区大数个数遗漏"},
        {"getylz(z_3fq_2qgs)", "三分区的二区个数遗漏值"},
        {"getylz(z_zdjj)", "主区最大邻位间距遗漏"},
        {"getylz(z_dxqdshe)", "大小区大数和遗漏值"},
        {"getylz(z_gwgs)", "主区高尾个数遗漏值"},
        {"getylz(xc61)", "线差6_1(极差)遗漏值"},
        {"getylzzf(z_num4)", "红号四遗漏振幅"},
        {"getzf(z_num1yl_toall)", "红号一全局遗漏振幅"},
        {"getylzzf(z_wh)", "主区尾和遗漏振幅"},
        {"getylzzf(f_num1)", "蓝号遗漏振幅"},
        {"getylzzf(z_oshe)", "主区偶数和遗漏振幅"},
        {"xh61", "线和6_1"},
        {"xc61", "线差6_1"},
        {"xc53", "线差5_3"},
    };
    // Codes are plain ASCII, but the names are UTF-8 bytes; reading those as Latin-1 would turn
    // each byte into a character of its own.
    for (const auto& [code, name] : names)
        EXPECT_EQ(name_of(QString::fromLatin1(code)), QString::fromUtf8(name)) << code;
    // z_zdjj appears twice in the omission and omission-amplitude series, under two names.
    QStringList gaps;
    // name_of cannot see a second name, so this collects the names in list order. The ending
    // matches both getylz(z_zdjj) and getylzzf(z_zdjj), two entries from each series, omission
    // first.
    for (catalogue_series s : {catalogue_series::ylxl, catalogue_series::ylzf})
        for (const catalogue_item& i : catalogue(s))
            if (i.code.endsWith(QLatin1String("(z_zdjj)")))
                gaps << i.name;
    EXPECT_EQ(gaps, (QStringList{"主区最大邻位间距遗漏", "主区最大间距遗漏值", "主区最大邻位间距遗漏振幅",
                                 "主区最大间距遗漏振幅"}));
}

TEST(Catalogue, AidCopiesDifferWhereTheyShould)
{
    // Reduces a page to its codes, so that order and membership are compared and names play no
    // part.
    const auto codes = [](const std::vector<catalogue_item>& items) {
        QStringList out;
        for (const catalogue_item& i : items)
            out << i.code;
        return out;
    };
    const QStringList zf = codes(aid_page_items(2));
    // A missing code gives -1, and the slice taken from there cannot equal the expected four,
    // which begin with that code. The check therefore covers both presence and neighbours.
    const qsizetype wzgs = zf.indexOf(QStringLiteral("getzf(z_wzgs)"));
    EXPECT_EQ(zf.mid(wzgs, 4), (QStringList{"getzf(z_wzgs)", "getzf(z_lmzs)", "getzf(z_nmzs)", "getzf(z_3fq_1qgs)"}));
    EXPECT_EQ(zf.back(), QString());
    EXPECT_EQ(codes(aid_page_items(0)).back(), QString());
    EXPECT_NE(codes(aid_page_items(3)).back(), QString());
    EXPECT_EQ(codes(aid_page_items(5)), (QStringList{"+", "-", "*", "/", "%", "abs", "max", "mid", "min", "getzf",
                                                     "getylz", "getylzzf"}));
}

TEST(Catalogue, ItemsSplitAtTheirFirstBlank)
{
    struct row {
        QString text, code, name;
    };
    // The code is everything before the first blank and the name is the rest without its
    // surrounding blanks. A text that starts with a blank has an empty code, and one without a
    // blank has an empty name.
    const row rows[] = {
        {item_text({QStringLiteral("getzf(z_hw)"), QStringLiteral("主区和尾振幅")}), "getzf(z_hw)", "主区和尾振幅"},
        {"z_hw                 主区和尾", "z_hw", "主区和尾"},
        {"z_hz+z_hw        和加尾  ", "z_hz+z_hw", "和加尾"},
        {"z_hz*2", "z_hz*2", ""},  // a saved formula without a name is all formula
        {"", "", ""},
        {" name", "", "name"},
    };
    for (const row& r : rows) {
        const catalogue_item i = split_item(r.text);
        EXPECT_EQ(i.code, r.code) << qPrintable(r.text);
        EXPECT_EQ(i.name, r.name) << qPrintable(r.text);
    }
    // Every list item reads back as its code and name.
    for (const catalogue_item& i : catalogue_all()) {
        // The round trip holds only while no catalogue code contains a blank: such a code would be
        // cut there and its rest would move into the name.
        const catalogue_item back = split_item(item_text(i));
        EXPECT_EQ(back.code, i.code);
        EXPECT_EQ(back.name, i.name);
    }
    // The formula is trimmed, and eight blanks separate it from the name. With either part empty
    // the separator goes too, so a line neither starts nor ends with padding.
    EXPECT_EQ(selfzb_line(QStringLiteral(" z_hz "), QString()), QStringLiteral("z_hz"));
    EXPECT_EQ(selfzb_line(QStringLiteral("z_hz"), QStringLiteral("和")), QStringLiteral("z_hz        和"));
    EXPECT_EQ(selfzb_line(QString(), QStringLiteral("和")), QStringLiteral("和"));
}

TEST(SavedIndicatorFile, ReadsLinesOfEitherEncodingAndWritesWhole)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("save/selfzb.txt"));
    QStringList lines;
    // A missing file is reported as false, which callers can tell from a file that holds no lines.
    EXPECT_FALSE(read_selfzb_file(path, lines));
    EXPECT_EQ(save_selfzb_file(path, {"z_hz*2        双和", "z_hw"}), QString());
    ASSERT_TRUE(read_selfzb_file(path, lines));
    EXPECT_EQ(lines, (QStringList{"z_hz*2        双和", "z_hw"}));

    // With Windows line ends the carriage returns must not stay on the names, and the break after
    // z_hw must not add a third, empty line.
    const QString gbk = QStringLiteral("z_hz        和值\r\nz_hw\r\n");
    platform::save_file(path, QStringDecoder::encodingForName("GB18030") ? QStringEncoder("GB18030").encode(gbk)
                                                                          : gbk.toUtf8());
    ASSERT_TRUE(read_selfzb_file(path, lines));
    EXPECT_EQ(lines, (QStringList{"z_hz        和值", "z_hw"}));
    // An empty line in the middle keeps its place, and a last line without a line break still
    // counts.
    platform::save_file(path, QByteArray("a\n\nb"));
    ASSERT_TRUE(read_selfzb_file(path, lines));
    EXPECT_EQ(lines, (QStringList{"a", "", "b"}));
}

TEST(SavedIndicatorFile, NamesEndingInCrsReadTheSameBeforeAndAfterASave)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("selfzb.txt"));
    // Every trailing carriage return has to go, not just the one belonging to the line end. If one
    // stayed on the name, a save and a second read could strip it and the list would change
    // without an edit.
    ASSERT_EQ(platform::save_file(path, "z_hz        和值\r\r\nz_hw\r\r\r\n"), QString());
    QStringList lines;
    ASSERT_TRUE(read_selfzb_file(path, lines));
    EXPECT_EQ(lines, (QStringList{"z_hz        和值", "z_hw"}));
    ASSERT_EQ(save_selfzb_file(path, lines), QString());
    QStringList again;
    ASSERT_TRUE(read_selfzb_file(path, again));
    EXPECT_EQ(again, lines);
}

// ---- the series of the opening contract ----

class filled_history : public testing::Test {
protected:
    // Runs once for the whole suite, because loading the history for each test would be slow. The
    // tests overwrite the value column and move the current record, so none may rely on what
    // another left behind.
    static void SetUpTestSuite()
    {
        store = new t_s_dm;
        vztest::load_shared_history(*store);
    }
    static void TearDownTestSuite()
    {
        delete store;
        store = nullptr;
    }
    static t_s_dm* store;
};
t_s_dm* filled_history::store = nullptr;

TEST_F(filled_history, EveryCatalogueItemEqualsTheEvaluatorAtEveryDraw)
{
    t_s_dm& s = *store;
    for (const catalogue_item& item : catalogue_all()) {
        SCOPED_TRACE(qPrintable(item.code));
        // Starts away from the end, so that the position check after the fill shows that a
        // successful fill moves to the last record.
        s.setrecno(700);
        const auto r = fill_zb_column(item.code, false, nullptr, s);
        ASSERT_TRUE(r);
        EXPECT_EQ(s.recno(), s.recordcount());
        tgs g;
        // The first value between the two bounds replaces both, and from then on they follow the
        // true extremes of the column.
        int32_t lo = 9999999, hi = -999;
        for (int32_t n = 1; n <= s.recordcount(); ++n) {
            // The evaluator works at the store's current record, so the record has to be chosen
            // before each calc.
            s.setrecno(n);
            int32_t v = 0;
            ASSERT_TRUE(g.calc(item.code, v, s));
            ASSERT_EQ(s.record(n)[tdrawrec::value], v) << n;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_EQ(r->lo, lo);
        EXPECT_EQ(r->hi, hi);
    }
}

// With true as the second argument the text is taken as a code and valued as getzb does it, not
// compiled as a formula. That is why even nonsense yields a column instead of an error.
TEST_F(filled_history, BareCodesAreValuedByTheirCode)
{
    t_s_dm& s = *store;
    for (const char* code : {"z_hz", "z_num1yl", "c_fq_0_3_1", "nonsense"}) {
        const auto r = fill_zb_column(QString::fromLatin1(code), true, nullptr, s);
        ASSERT_TRUE(r) << code;
        // The first two draws are where a code looking backwards has least to look at. Record 1500
        // sets a minimum length for the shared history.
        for (int32_t n : {1, 2, 1500, s.recordcount()}) {
            s.setrecno(n);
            EXPECT_EQ(s.record(n)[tdrawrec::value], getzb(QString::fromLatin1(code), s)) << code << n;
        }
    }
}

TEST(FillZbColumn, AFailureChangesNothing)
{
    t_s_dm s;
    std::vector<draw_numbers> d(150);
    // The sixth number is 6 at index 99, which is record 100, and 7 elsewhere. The divisor
    // z_num6-6 is therefore 1 for 99 draws before it becomes 0.
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = {int32_t(2009001 + i), {1, 2, 3, 4, 5, i == 99 ? 6 : 7}, 1};
    append_draws(s, d);
    // A recognisable value in every record, so that a column written only up to the failing draw
    // would show.
    for (int32_t n = 1; n <= s.recordcount(); ++n)
        s.record(n)[tdrawrec::value] = 42;
    // Position, key state and key value are all set to something particular, because a fill that
    // fails has to give back all three.
    s.setrecno(77);
    s.setkey();
    s.keyvalue = 5;

    // z_num6 - 6 is 0 at the 100th draw only: the division fails there, far into the history.
    EXPECT_THROW(fill_zb_column(QStringLiteral("100/(z_num6-6)"), false, nullptr, s), platform::platform_error);
    // A formula that does not parse is refused with a text and an empty result, unlike the
    // division above, which throws while the draws are being valued.
    QString error;
    EXPECT_FALSE(fill_zb_column(QStringLiteral("z_hz+"), false, &error, s));
    EXPECT_FALSE(error.isEmpty());
    for (int32_t n = 1; n <= s.recordcount(); ++n)
        ASSERT_EQ(s.record(n)[tdrawrec::value], 42) << n;
    EXPECT_EQ(s.recno(), 77);
    EXPECT_EQ(s.state, t_s_dm::st_key);
    EXPECT_EQ(s.keyvalue, 5);

    // The same store still takes a good formula after both failures.
    const auto r = fill_zb_column(QStringLiteral("7"), false, nullptr, s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lo, 7);
    EXPECT_EQ(r->hi, 7);
    // A constant column has no height, so its upper end is raised from 7 to 12; a range of 3 to 9
    // keeps its 9.
    EXPECT_EQ(observed_range(*r).hi, 12);
    EXPECT_EQ(observed_range({3, 9}).hi, 9);
}

// ---- chart conventions ----

TEST(ChartConventions, PercentagesInThousandthsHalvesToEven)
{
    struct row {
        int64_t num, den;
        const char* text;
    };
    // The quotient is rounded to whole thousandths, and a tie goes to the even one: 1/2000 is 0.5
    // and gives 0, 3/2000 is 1.5 and gives 2, 5/2000 is 2.5 and gives 2 again. A denominator of
    // zero or less gives 0%, and a whole percentage shows no decimal.
    const row rows[] = {
        {1, 8, "12.5%"}, {1, 3, "33.3%"},  {29, 50, "58%"}, {2, 3, "66.7%"}, {0, 7, "0%"},   {7, 7, "100%"},
        {1, 2000, "0%"}, {3, 2000, "0.2%"}, {5, 2000, "0.2%"}, {1, 0, "0%"}, {5, -3, "0%"}, {-1, 8, "-12.5%"},
        {123456, 1000, "12345.6%"},
    };
    for (const row& r : rows)
        EXPECT_EQ(zbpxz_chart::percent_text(r.num, r.den), QString::fromLatin1(r.text)) << r.num << "/" << r.den;
}

TEST(ChartConventions, TrendAxisBarSlotsAndValueAxis)
{
    t_s_dm s;
    std::vector<draw_numbers> d(40);
    // Record n carries issue 2010000 + n, so the labels below can be read as record numbers.
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = {int32_t(2010001 + i), {1, 2, 3, 4, 5, 6}, 1};
    append_draws(s, d);

    tcoordinate c;
    s.setrecno(5);
    zbpxz_chart::trend_x_axis(c, s, 36);
    EXPECT_EQ(c.xmin, 5);
    EXPECT_EQ(c.xmax, 41);
    EXPECT_EQ(c.xlabelstep, 3);
    // Labels every third draw after the current one, up to the last draw (record 38 = 5 + 33).
    EXPECT_EQ(c.xlabelcount, 11);
    // Label 1 stands one step after the axis start, at record 5 + 3 = 8. A twelfth label would
    // need record 41, and the store ends at 40.
    EXPECT_EQ(c.xlabels[1], QStringLiteral("2010008"));
    EXPECT_EQ(c.xlabels[11], QStringLiteral("2010038"));
    EXPECT_EQ(s.recno(), 5);

    s.setrecno(1);
    // The span of 66 would hold 22 steps of three, so here the end of the store sets the number of
    // labels, not the axis.
    zbpxz_chart::trend_x_axis(c, s, 66);
    EXPECT_EQ(c.xlabelcount, 13);  // record 40 = 1 + 39

    // The results fit a tenth of the maximum, rounded down, plus one. Ten steps then always reach
    // past the maximum: 183 gives 19, and the axis ends at 190.
    EXPECT_EQ(zbpxz_chart::value_step(0), 1);
    EXPECT_EQ(zbpxz_chart::value_step(9), 1);
    EXPECT_EQ(zbpxz_chart::value_step(10), 2);
    EXPECT_EQ(zbpxz_chart::value_step(183), 19);
    zbpxz_chart::value_axis(c, 19);
    EXPECT_EQ(c.ymax, 190);
    EXPECT_EQ(c.ylabels[1], QStringLiteral("19"));
    EXPECT_EQ(c.ylabels[10], QStringLiteral("190"));

    tcoordinate b;
    b.x0 = 30;
    b.width = 700;
    b.xmin = 1;
    b.xmax = 36;
    b.xlabelstep = 1;
    coord_calc(b);  // 20 pixels a value
    // Slot n is 20 pixels wide and centred on 30 + 20n: slot 1 on 50, slot 5 on 130. The scale
    // comes from coord_calc, which has to run after the fields are set.
    const zbpxz_chart::slot first = zbpxz_chart::bar_slot(b, 1);
    EXPECT_EQ(first.left, 40);
    EXPECT_EQ(first.right, 60);
    const zbpxz_chart::slot fifth = zbpxz_chart::bar_slot(b, 5);
    EXPECT_EQ(fifth.left, 120);
    EXPECT_EQ(fifth.right, 140);
    // The text moves left by half of 21, rounded down to 10, and up by 12 plus a gap of 5.
    EXPECT_EQ(zbpxz_chart::text_above({100, 80}, 12, 21), QPoint(90, 63));
}

} // namespace
