// The omission, segment, occurrence and item pages of the analysis window, driven through their
// named controls on small stores and on the real history (z_hz), with a screenshot of each.
#include "indicator_fixture.h"
#include "drawn_lines.h"

#include "core/evaluation.h"
#include "indicators/zbpxz_charts.h"
#include "indicators/u_fqfw.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "platform/image_view.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QTest>
#include <numeric>

namespace {

class omission_pages : public indtest::started_program {
protected:
    // Opens the window on the values given, one a draw, issues 2010001 on.
    static void open_values(const std::vector<int32_t>& values, int32_t lo, int32_t hi)
    {
        use_draws(int(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            dm.record(int32_t(i) + 1)[tdrawrec::value] = values[i];
        open_zbpxz(lo, hi, QStringLiteral("测试"), QString(), QString(), zbpxz_showing::docked);
    }
    // Opens the window on z_hz of the real history.
    static void open_real()
    {
        for (int32_t n = 1; n <= dm.recordcount(); ++n) {
            dm.setrecno(n);
            dm.record(n)[tdrawrec::value] = getzb(u"z_hz", dm);
        }
        open_zbpxz(21, 183, QStringLiteral("主区和值"), QStringLiteral("z_hz"), QString(), zbpxz_showing::docked);
    }
    static void show_page(int p) { f_zbpxz->pc_zbpxz->setCurrentIndex(p); }
    template <class T>
    static T* control(const char* name)
    {
        T* w = f_zbpxz->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    static void click(const char* name) { QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton); }
    static void pick(QComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << qPrintable(text);
        c->setCurrentIndex(i);
    }
    static std::vector<int32_t> shown_values(int32_t first, int32_t count)
    {
        std::vector<int32_t> out;
        for (int32_t p = first; p < first + count; ++p)
            out.push_back(f_zbpxz->cur_yl[size_t(p)].value);
        return out;
    }
    // Non-white pixels of a colour in a picture.
    static int pixels_of(const platform::canvas& c, QColor colour)
    {
        int n = 0;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                n += c.pixel(x, y) == colour;
        return n;
    }
    static void screenshot(const char* name) { indtest::screenshot(f_main, QString::fromLatin1(name)); }
};

TEST_F(omission_pages, OmissionCountChartStatisticsPagingSortingAndColours)
{
    // Values 0..9; the range of the last four draws holds 3, 5, 3, 3.
    open_values({7, 1, 2, 3, 5, 3, 3}, 0, 40);
    pick(f_zbpxz->me_ylcsfrom, QStringLiteral("2010004"));
    show_page(Tf_zbpxz::pg_ylcstjt);
    EXPECT_EQ(f_zbpxz->ylcs_draws, 4);
    click("Button29");
    EXPECT_EQ(f_zbpxz->ylcs_draws, 4);
    EXPECT_EQ(f_zbpxz->cur_yl[3].n, 0);
    EXPECT_EQ(f_zbpxz->cur_yl[5].n, 2);
    EXPECT_EQ(f_zbpxz->cur_yl[7].n, 4);
    EXPECT_EQ(f_zbpxz->ylcs_stats[3], (zbpxz_stats::ylcs_record{3, 1, 0, 0, 0}));
    EXPECT_EQ(f_zbpxz->ylcs_stats[7].largest, 9999);

    // Paging stops at qzfrom and qzto: 29 columns a page over 0..40.
    EXPECT_EQ(f_zbpxz->ylcs_first, 0);
    click("Button25");
    EXPECT_EQ(f_zbpxz->ylcs_first, 0);
    click("Button26");
    EXPECT_EQ(f_zbpxz->ylcs_first, 29);
    click("Button26");
    EXPECT_EQ(f_zbpxz->ylcs_first, 29);
    click("Button28");
    EXPECT_EQ(f_zbpxz->ylcs_first, 30);
    click("Button27");
    click("Button25");
    EXPECT_EQ(f_zbpxz->ylcs_first, 0);
    click("Button27");
    EXPECT_EQ(f_zbpxz->ylcs_first, 0);

    // Ascending: 3 (0) first, then every value of omission 4 in value order; the statistics move
    // along; 常规显示 restores.
    click("Button30");
    EXPECT_EQ(shown_values(0, 5), (std::vector<int32_t>{3, 5, 0, 1, 2}));
    EXPECT_EQ(f_zbpxz->ylcs_stats[0].count, 3);
    click("Button31");
    EXPECT_EQ(shown_values(0, 3), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(shown_values(39, 2), (std::vector<int32_t>{5, 3}));
    click("Button32");
    EXPECT_EQ(shown_values(0, 41), [] {
        std::vector<int32_t> v(41);
        std::iota(v.begin(), v.end(), 0);
        return v;
    }());
    EXPECT_EQ(f_zbpxz->ylcs_stats[3].count, 3);

    // The column colours: 5 (current 2 > average 1, last 1, largest 1) red; absent values (4 <
    // 9999) black.
    const platform::canvas& c = f_zbpxz->i_ylcstjt->picture();
    EXPECT_GT(pixels_of(c, QColor(255, 0, 0)), 0);
    EXPECT_EQ(pixels_of(c, QColor(237, 160, 18)), 0);
    EXPECT_GT(pixels_of(c, QColor(0, 128, 0)), 0);

    // "显示次数" off: the bar texts become shares of the 4 draws ("50%" over "2"), wider.
    const QImage counts = c.image();
    f_zbpxz->rb_xsbfb->setChecked(true);
    click("Button29");
    EXPECT_NE(c.image(), counts);
    f_zbpxz->rb_xscs->setChecked(true);
    click("Button29");
    EXPECT_EQ(c.image(), counts);
}

TEST_F(omission_pages, ColourCascadeByAverageLastAndLargest)
{
    // Value 1: gaps 0, 3, 0 and current 2, above average 1 and last 0, not above largest 3.
    open_values({1, 2, 2, 2, 1, 1, 2, 2}, 1, 2);
    show_page(Tf_zbpxz::pg_ylcstjt);
    pick(f_zbpxz->me_ylcsfrom, QStringLiteral("2010001"));
    click("Button29");
    EXPECT_EQ(f_zbpxz->ylcs_stats[1], (zbpxz_stats::ylcs_record{3, 3, 0, 1, 0}));
    EXPECT_EQ(f_zbpxz->cur_yl[1].n, 2);
    const platform::canvas& c = f_zbpxz->i_ylcstjt->picture();
    EXPECT_GT(pixels_of(c, QColor(236, 84, 19)), 0);
    EXPECT_EQ(pixels_of(c, QColor(255, 0, 0)), 0);
}

TEST_F(omission_pages, RealHistoryPagesAndScreenshots)
{
    f_main->resize(1280, 800);  // a usual desktop
    open_real();
    const int32_t n = dm.recordcount();
    const int32_t cursor = dm.recno();

    show_page(Tf_zbpxz::pg_ylcstjt);
    EXPECT_EQ(f_zbpxz->ylcs_draws, 100);
    int32_t occurrences = 0;
    for (int32_t v = 21; v <= 183; ++v)
        occurrences += f_zbpxz->ylcs_stats[size_t(v)].count;
    EXPECT_EQ(occurrences, 100);
    EXPECT_EQ(f_zbpxz->cur_yl[size_t(dm.record(n)[tdrawrec::value])].n, 0);
    EXPECT_EQ(dm.recno(), cursor);
    click("Button26");
    click("Button26");
    screenshot("zbpxz_omission_counts");

    show_page(Tf_zbpxz::pg_ylzzs);
    EXPECT_EQ(f_zbpxz->sb_ylzzs_h->maximum(), n);
    EXPECT_EQ(f_zbpxz->sb_ylzzs_h->value(), cursor);
    for (int32_t j = cursor; j <= n; ++j)
        ASSERT_EQ(dm.record(j)[tdrawrec::value_yl], zbpxz_stats::value_omission(dm, j)) << j;
    screenshot("zbpxz_omission_trend");
    // Capped at 100: labels 11 … 99.
    f_zbpxz->rb_ylzzs_y_max->setChecked(true);
    f_zbpxz->draw_omission_trend();
    EXPECT_EQ(f_zbpxz->coord.ymax, 100);
    EXPECT_EQ(f_zbpxz->coord.ylabels[1], QStringLiteral("11"));
    EXPECT_EQ(f_zbpxz->coord.ylabelticks, 9);
    EXPECT_EQ(dm.recno(), cursor);

    show_page(Tf_zbpxz::pg_dgqzylzs);
    pick(f_zbpxz->cb_dgqzylzs, QStringLiteral("100"));
    int32_t hundreds = 0;
    for (int32_t j = 1; j <= n; ++j)
        hundreds += dm.record(j)[tdrawrec::value] == 100;
    EXPECT_EQ(f_zbpxz->dg_count, hundreds + (dm.record(n)[tdrawrec::value] != 100));
    EXPECT_EQ(f_zbpxz->dg_first, f_zbpxz->dg_count > 36 ? f_zbpxz->dg_count - 35 : 1);
    EXPECT_EQ(f_zbpxz->sb_dgqzylzzs_h->maximum(), f_zbpxz->dg_count);
    EXPECT_EQ(f_zbpxz->sb_dgqzylzzs_h->value(), f_zbpxz->dg_first);
    screenshot("zbpxz_value_omission");

    show_page(Tf_zbpxz::pg_sjzfdzs);
    EXPECT_EQ(f_zbpxz->seg_count, 503);  // newest 4, then 501 fives, the 4 left
    EXPECT_EQ(f_zbpxz->segments[0].length, 4);
    EXPECT_EQ(f_zbpxz->seg_shown, 20);
    EXPECT_EQ(f_zbpxz->sb_sjzfdzs_h->maximum(), f_zbpxz->seg_count);
    EXPECT_EQ(f_zbpxz->sb_sjzfdzs_h->value(), f_zbpxz->seg_count - 19);
    screenshot("zbpxz_segments");

    show_page(Tf_zbpxz::pg_tjt);
    EXPECT_EQ(f_zbpxz->tjt_draws, 100);
    EXPECT_EQ(f_zbpxz->sb_tjt->value(), 100);
    int32_t counted = 0;
    for (const auto& v : f_zbpxz->value_counts)
        counted += v.n;
    EXPECT_EQ(counted, 100);
    click("b_tjtnextpage");
    click("b_tjtnextpage");
    screenshot("zbpxz_occurrences");

    show_page(Tf_zbpxz::pg_fxtj);
    f_zbpxz->rb_fq->click();
    pick(f_zbpxz->combo_fq, QStringLiteral("5"));
    screenshot("zbpxz_items");
    EXPECT_EQ(dm.recno(), cursor);
}

TEST_F(omission_pages, SingleValueSeriesAndTrendOnASmallStore)
{
    open_values({4, 2, 2, 4, 2, 2, 2}, 0, 6);
    show_page(Tf_zbpxz::pg_dgqzylzs);  // value 0, never drawn: one point, every draw
    EXPECT_EQ(f_zbpxz->dg_points, (std::vector<zbpxz_stats::dg_point>{{2010007, 7}}));
    EXPECT_EQ(f_zbpxz->dg_max, 7);
    pick(f_zbpxz->cb_dgqzylzs, QStringLiteral("4"));
    EXPECT_EQ(f_zbpxz->dg_points, (std::vector<zbpxz_stats::dg_point>{{2010001, 0}, {2010004, 2}, {2010007, 3}}));
    pick(f_zbpxz->cb_dgqzylzs, QStringLiteral("2"));
    EXPECT_EQ(f_zbpxz->dg_count, 5);  // the last draw has it: no final entry
    EXPECT_EQ(f_zbpxz->dg_points.back(), (zbpxz_stats::dg_point{2010007, 0}));
}

TEST_F(omission_pages, SegmentChartShowsTwentyPoints)
{
    std::vector<int32_t> values(130);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = int32_t(i % 10);
    open_values(values, 0, 9);
    show_page(Tf_zbpxz::pg_sjzfdzs);
    EXPECT_EQ(f_zbpxz->seg_count, 27);  // 4, then 25 fives, then 1
    EXPECT_EQ(f_zbpxz->seg_shown, 20);
    // Twenty blue discs: the leftmost on the y axis, no label under it.
    const platform::canvas& c = f_zbpxz->i_sjzfdzs->picture();
    const tcoordinate& k = f_zbpxz->coord;
    int points = 0;
    for (int x = 1; x <= 21; ++x) {
        const int px = k.x0 + coord_round((x - 1) * double(k.xscale));
        bool disc = false;
        for (int y = 0; y < c.height(); ++y)
            disc = disc || c.pixel(px, y) == QColor(Qt::blue);
        points += disc;
    }
    EXPECT_EQ(points, 20);
    EXPECT_EQ(k.xlabelcount, 19);
    EXPECT_EQ(k.xlabels[1], QString::number(f_zbpxz->segments[18].from_issue));
    pick(f_zbpxz->cb_wztj, QStringLiteral("0"));
    EXPECT_EQ(f_zbpxz->segments[0].length, 5);
}

TEST_F(omission_pages, CountsAndItemsSurviveSortingAndUseTheirBases)
{
    std::vector<int32_t> values(200);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = int32_t(i % 3);
    open_values(values, 0, 2);
    pick(f_zbpxz->combo_tjt_nearqs, QStringLiteral("300"));
    f_zbpxz->count_values();
    EXPECT_EQ(f_zbpxz->tjt_draws, 300);
    show_page(Tf_zbpxz::pg_tjt);
    EXPECT_EQ(f_zbpxz->value_counts[0].n + f_zbpxz->value_counts[1].n + f_zbpxz->value_counts[2].n, 200);
    pick(f_zbpxz->combo_tjt_nearqs, QStringLiteral("所有"));
    f_zbpxz->count_values();
    EXPECT_EQ(f_zbpxz->tjt_draws, 200);
    click("b_downsort");
    EXPECT_EQ(f_zbpxz->value_counts[0].value, 0);  // 67, 67, 66: ties keep their order
    EXPECT_EQ(f_zbpxz->value_counts[2].value, 2);
    click("b_upsort");
    EXPECT_EQ(f_zbpxz->value_counts[0].value, 2);
    EXPECT_EQ(f_zbpxz->coord.xlabels[1], QStringLiteral("2"));

    // The item statistics keep their own categories 0, 1, 2 after the counts were sorted.
    show_page(Tf_zbpxz::pg_fxtj);
    f_zbpxz->rb_ys->click();
    EXPECT_EQ(f_zbpxz->coord.xlabelcount, 3);
    EXPECT_EQ(f_zbpxz->coord.xlabels[1], QStringLiteral("0"));
    EXPECT_EQ(f_zbpxz->coord.xlabels[3], QStringLiteral("2"));
    f_zbpxz->rb_jo->click();
    EXPECT_EQ(f_zbpxz->coord.xlabels[1], QStringLiteral("奇"));
    EXPECT_EQ(f_zbpxz->coord.xmin, 0);
    f_zbpxz->rb_zh->click();
    EXPECT_EQ(f_zbpxz->coord.xlabels[2], QStringLiteral("合"));

    // 分区及范围: the range the dialog applies splits the zones at once.
    f_zbpxz->rb_fq->click();
    pick(f_zbpxz->combo_fq, QStringLiteral("3"));
    EXPECT_EQ(f_zbpxz->coord.ymax, 40);  // the last 100 draws, one value a zone: 34 at most
    vztest::responder().modal_hooks.push_back([](QDialog&) {
        f_fqfw->me_zbqzfrom->setText(QStringLiteral("1"));
        f_fqfw->me_zbqzto->setText(QStringLiteral("10"));
        f_fqfw->b_apply->click();
        return int(QDialog::Accepted);
    });
    click("b_fxtj_fqfw");
    EXPECT_EQ(f_zbpxz->qzfrom, 1);
    EXPECT_EQ(f_zbpxz->qzto, 10);
    // 0 below the new range counts in zone 1 (1..3), so do 1 and 2: one bar of 100 draws.
    EXPECT_EQ(f_zbpxz->coord.ymax, 110);
    f_zbpxz->qzfrom = 0;
    f_zbpxz->qzto = 2;
    // Paging the counts stays within the range.
    show_page(Tf_zbpxz::pg_tjt);
    click("b_tjtnext");
    click("b_tjtnext");
    click("b_tjtnext");
    EXPECT_EQ(f_zbpxz->tjt_first, 2);
    click("b_tjtpriorpage");
    EXPECT_EQ(f_zbpxz->tjt_first, 2);
}

// The segment chart over the real history at the small screen, at every position of its bar:
// no value stands on the dashed average line, an axis or a tick, and every value lies in its plot.
TEST_F(omission_pages, SegmentValuesKeepOffTheAverageLine)
{
    f_main->resize(1024, 768);
    open_real();
    show_page(Tf_zbpxz::pg_sjzfdzs);
    QScrollBar* bar = f_zbpxz->sb_sjzfdzs_h;
    vztest::recording r;
    for (int at = bar->minimum(); at <= bar->maximum(); at += 7) {
        bar->setValue(at);
        f_zbpxz->draw_segment_chart();
        ASSERT_TRUE(r.crossings().isEmpty()) << at << ":\n" << r.crossings().join(u'\n').toStdString();
        ASSERT_TRUE(r.outside_their_plot().isEmpty()) << at << ": " << r.outside_their_plot().join(u' ').toStdString();
        r.texts.clear();
        r.lines.clear();
    }
}

} // namespace
