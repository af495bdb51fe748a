// The value pages of the analysis window driven through their controls: the average, remainder,
// feature, change, distribution and field charts, the field layouts and their editor, the range
// dialog, the observed range and the export.
#include "indicator_fixture.h"
#include "drawn_lines.h"

#include "core/formatting.h"
#include "indicators/u_fqfw.h"
#include "indicators/u_tyzsd_modify.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "indicators/zbpxz_value_pages.h"
#include "platform/image_view.h"
#include "platform/platform_error.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// Compared for exact equality by count_colour to find the dashed middle line of the average chart
// and the line between two groups of the distribution chart.
const QColor purple(128, 0, 128);

// Each test calls open_on first, then show for the page it needs, and only then pixel_of, because
// f_zbpxz->coord describes whichever chart was drawn last. Redraws land on the canvas that show
// returned, so a test may keep that reference and count pixels again after changing a control.
class value_pages : public indtest::started_program {
protected:
    // The store's values replaced by f(record number) and the window opened docked on lo..hi.
    template <class F>
    static void open_on(int draws, int32_t lo, int32_t hi, F f)
    {
        // The order matters: use_draws sets up the store, the loop overwrites its values, and only
        // then does the window open, so its charts are drawn from the test's values.
        use_draws(draws);
        for (int32_t n = 1; n <= dm.recordcount(); ++n)
            dm.record(n)[tdrawrec::value] = f(n);
        open_zbpxz(lo, hi, QStringLiteral("测试"), QStringLiteral("z_hz"), QString(), zbpxz_showing::docked);
        settle();
    }
    // Handling one round of events can post further ones, such as layout and paint events after a
    // page change, so the queue is run three times.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    static platform::canvas& show(int page)
    {
        f_zbpxz->pc_zbpxz->setCurrentWidget(f_zbpxz->sheet(page));
        settle();
        return f_zbpxz->image(page)->picture();
    }
    // With row -1 the whole canvas is scanned, otherwise just that one row. The match is exact, so
    // a pixel blended at the edge of a line does not count.
    static int count_colour(const platform::canvas& c, const QColor& colour, int row = -1)
    {
        int n = 0;
        for (int y = row < 0 ? 0 : row; y < (row < 0 ? c.height() : row + 1); ++y)
            for (int x = 0; x < c.width(); ++x)
                n += c.pixel(x, y) == colour;
        return n;
    }
    // An unreadable file yields a marker text, so that a comparison fails visibly and cannot pass
    // for an empty file.
    static QString file_text(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
    // The check here is non-fatal and a null pointer still comes back, so callers must assert on
    // the result before using it.
    template <class T>
    static T* child(const char* name)
    {
        T* w = f_zbpxz->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // The pixel of draw `rec` at value `y` in the last chart frame drawn.
    static QPoint pixel_of(int32_t rec, double y)
    {
        // The inverse of reading the chart by eye: offsets from the axis minimum are scaled and
        // rounded per axis, and y is subtracted because pixel rows grow downwards from the origin
        // (x0, y0).
        const tcoordinate& c = f_zbpxz->coord;
        return {c.x0 + coord_round((rec - c.xmin) * double(c.xscale)), c.y0 - coord_round((y - c.ymin) * double(c.yscale))};
    }
};

TEST_F(value_pages, AverageSeriesDrawOnlyWhenTickedAndTheMiddleLineIsDashed)
{
    // The values cycle through 7, 14 and 0, so the series have something to average that is not
    // constant.
    open_on(80, 0, 20, [](int32_t n) { return (n * 7) % 21; });
    platform::canvas& pic = show(Tf_zbpxz::pg_jzzs);
    ASSERT_GT(pic.width(), 300);
    auto& series = f_zbpxz->vpc->series;
    EXPECT_TRUE(series[0]->isChecked());
    EXPECT_TRUE(series[1]->isChecked());
    EXPECT_FALSE(series[2]->isChecked());
    const tcoordinate& c = f_zbpxz->coord;
    EXPECT_EQ(c.ymax, 200);
    // Half the frame's height above the origin. The line is dashed and leaves gaps, hence the
    // demand for just a quarter of the width in purple in that row.
    const int mid = c.y0 - coord_round(c.height / 2.0);
    EXPECT_GT(count_colour(pic, purple, mid), int(c.width) / 4);

    const QColor colours[6] = {Qt::black, QColor(0, 128, 0), QColor(163, 64, 191), QColor(248, 134, 7),
                               QColor(255, 0, 0), QColor(0, 0, 255)};
    // setChecked does not emit clicked(), so the chart is drawn explicitly here. An index of -1
    // matches no box and unticks all six.
    const auto tick_only = [&](int k) {
        for (int j = 0; j < 6; ++j)
            series[size_t(j)]->setChecked(j == k);
        f_zbpxz->draw_average_chart();
    };
    // The baseline with no series drawn. Frame and texts may share a series colour, so the loop
    // below compares each count with this one and not with zero.
    tick_only(-1);
    std::array<int, 6> none{};
    for (int j = 0; j < 6; ++j)
        none[size_t(j)] = count_colour(pic, colours[j]);
    for (int k = 0; k < 6; ++k) {
        tick_only(k);
        for (int j = 0; j < 6; ++j) {
            const int n = count_colour(pic, colours[j]);
            if (j == k) {
                EXPECT_GT(n, none[size_t(j)] + 100) << "series " << k;
            } else if (j > 0) {
                // An unticked series must add not a single pixel. Black, colour 0, is left out of
                // this equality and is checked only for growth when its own box is ticked.
                EXPECT_EQ(n, none[size_t(j)]) << "series " << k << " colour " << j;
            }
        }
    }
    // A click on a box redraws.
    series[0]->click();
    // The loop ends with series 5 alone ticked, so this click ticks series 0. No draw call follows
    // it, which proves that the click itself redraws.
    EXPECT_GT(count_colour(pic, Qt::black), none[0] + 100);
}

TEST_F(value_pages, ShowingAPageSetsItsScrollBarAndTheFeatureMiddle)
{
    // The values run over 1..34, for example draw 33 gives 34 and draw 34 gives 1; the middle
    // expected below is (1 + 34) / 2 = 17.5.
    open_on(100, 1, 34, [](int32_t n) { return n % 34 + 1; });
    const std::pair<int, const char*> pages[] = {
        {Tf_zbpxz::pg_jzzs, "sb_zhzs_h"},       {Tf_zbpxz::pg_yszsd, "sb_yszsd_h"},
        {Tf_zbpxz::pg_tzd, "sb_tzd_h"},         {Tf_zbpxz::pg_change, "sb_change_h"},
        {Tf_zbpxz::pg_mlsjfbd, "sb_mlsjfbd_h"}, {Tf_zbpxz::pg_mlsjtyzsd, "sb_mlsjtyzsd_h"},
    };
    // Taken before any page is shown, as the reference for both the scroll bars and the cursor.
    const int32_t rec = dm.recno();
    for (const auto& [page, name] : pages) {
        show(page);
        auto* sb = child<QScrollBar>(name);
        ASSERT_TRUE(sb);
        EXPECT_EQ(sb->minimum(), 1) << name;
        EXPECT_EQ(sb->maximum(), 100) << name;
        EXPECT_EQ(sb->value(), rec) << name;
        EXPECT_EQ(sb->pageStep(), 10) << name;
        EXPECT_EQ(dm.recno(), rec) << name;  // every chart puts the cursor back
        EXPECT_EQ(f_zbpxz->cross_x, -1);
    }
    show(Tf_zbpxz::pg_tzd);
    EXPECT_EQ(f_zbpxz->vpc->l_zzxs->text(), QStringLiteral("中间值是:17.5"));
    // The remainder style picks the divisors: the last chart's axis ends at D - 1.
    show(Tf_zbpxz::pg_yszsd);
    // Changing the combo box must redraw by itself. Division by 11 leaves at most 10, the expected
    // axis end, and the label one step above it carries the divisor.
    f_zbpxz->vpc->cb_ysstyle->setCurrentText(QStringLiteral("除十、除十一余数"));
    EXPECT_EQ(f_zbpxz->coord.ymax, 10);
    EXPECT_EQ(f_zbpxz->coord.ylabels[11], QStringLiteral("11"));
}

TEST_F(value_pages, NegativeValuesGiveNegativeRemaindersDrawnByTheirDistance)
{
    // -7 mod 5 is -2 and its last digit -7: the point painter places them by their distance
    // from the axis minimum, as it does for every value below the axis.
    open_on(60, -10, 0, [](int32_t) { return -7; });
    const int32_t rec = dm.recno();
    const QColor blue(0, 0, 255);
    const struct {
        int page;
        double y;
    } cases[] = {{Tf_zbpxz::pg_yszsd, 2}, {Tf_zbpxz::pg_change, 7}};
    // The page is shown before pixel_of is called, since both pages share one coord. The probed
    // heights are the distances 2 and 7 above an axis minimum of 0, not the negative remainders.
    for (const auto& c : cases) {
        platform::canvas& pic = show(c.page);
        const QPoint p = pixel_of(rec + 1, c.y);
        EXPECT_EQ(pic.pixel(p.x(), p.y() + 2), blue) << c.page;  // off the lines through the centre
    }
}

TEST_F(value_pages, DistributionRowsBandsAndBalls)
{
    // 36 different values, 0 to 35. In the first style the expected figures fit two groups of 18,
    // even values first: 0 takes position 1, 34 position 18, 1 position 19 and 35 position 36.
    // Positions count from 1 but ylabels from 0, so value 2 at position 2 has label index 1.
    open_on(80, 0, 35, [](int32_t n) { return n % 36; });
    platform::canvas& pic = show(Tf_zbpxz::pg_mlsjfbd);
    auto& v = *f_zbpxz->vpc;
    EXPECT_EQ(v.cb_fbd_style->currentText(), QStringLiteral("图二"));
    EXPECT_EQ(f_zbpxz->fbd_groups, 3);
    v.cb_fbd_style->setCurrentIndex(0);  // 图一
    EXPECT_EQ(f_zbpxz->fbd_count, 36);
    EXPECT_EQ(f_zbpxz->fbd_groups, 2);
    EXPECT_EQ(f_zbpxz->fbd_group_sizes[1], 18);
    EXPECT_EQ(f_zbpxz->fbd_position(1), 19);
    EXPECT_EQ(f_zbpxz->coord.ylabels[1], QStringLiteral("02"));
    EXPECT_EQ(f_zbpxz->coord.ylabels[35], QStringLiteral("35"));
    const tcoordinate& c = f_zbpxz->coord;
    // 18.5 lies between the last position of the first group and the first of the second, where
    // the separating line runs; 10.5 lies inside a group and must show no purple.
    const int line = pixel_of(0, 18.5).y();
    EXPECT_GT(count_colour(pic, purple, line), int(c.width) / 4);
    EXPECT_EQ(count_colour(pic, purple, pixel_of(0, 10.5).y()), 0);

    // The first point a dot, later points blue balls (the pixel between the value text and the outline).
    const int32_t rec = dm.recno();
    const QColor blue(0, 0, 255);
    for (int k = 0; k <= 3; ++k) {
        const int32_t value = dm.record(rec + k)[tdrawrec::value];
        // The vertical axis of this chart is the position within the grouping, so the value has to
        // go through fbd_position first.
        const QPoint p = pixel_of(rec + k, f_zbpxz->fbd_position(value));
        EXPECT_EQ(pic.pixel(p.x(), p.y() + 8) == blue, k > 0) << k;
    }

    struct row {
        const char* max;
        const char* min;
        const char* message;  // null: accepted
        int32_t count;
    };
    // The rows build on each other: 0..99 gives 100 values, the two refused ranges leave that
    // count standing, and 5..5 gives 1. A difference of 99 is accepted, one of 100 is refused.
    const row rows[] = {
        {"99", "0", nullptr, 100},
        {"100", "0", "数据分布图中，最大值与最小值之差不能大于100。", 100},
        {"3", "8", "取值最小值不能大于最大值", 100},
        {"5", "5", nullptr, 1},
    };
    for (const row& r : rows) {
        vztest::responder().clear();
        v.e_fbd_max->setText(QString::fromLatin1(r.max));
        v.e_fbd_min->setText(QString::fromLatin1(r.min));
        v.b_fbd_gx->click();
        EXPECT_EQ(f_zbpxz->fbd_count, r.count) << r.max;
        if (r.message) {
            EXPECT_EQ(vztest::responder().last_text(), QString::fromUtf8(r.message));
            // After a refusal the fields return to 0..35, the range the window was opened on, not
            // to the 0..99 applied before.
            EXPECT_EQ(v.e_fbd_max->text(), QStringLiteral("35"));
            EXPECT_EQ(v.e_fbd_min->text(), QStringLiteral("0"));
        } else {
            EXPECT_TRUE(vztest::responder().log.empty()) << r.max;
        }
    }
    v.e_fbd_min->setText(QStringLiteral("x"));
    // The handler is called directly because an exception must not travel through Qt's signal
    // delivery. The count is still 1 from the last accepted row.
    EXPECT_THROW(f_zbpxz->b_fbd_gxClick(), platform::platform_error);
    EXPECT_EQ(f_zbpxz->fbd_count, 1);
}

TEST_F(value_pages, FieldLayoutsLoadPerRowCountAndEditOneLayout)
{
    open_on(80, 0, 33, [](int32_t n) { return n % 34; });
    show(Tf_zbpxz::pg_mlsjtyzsd);
    // One file per row count, holding ten layouts one after another with one line per row. Layouts
    // and rows count from 1 in tyd_rows, and the axis ends one above the row count: 5 for four
    // rows, 7 for six.
    const QString four = exe_dir + QStringLiteral("database/tyzsd4.txt");
    const QString six = exe_dir + QStringLiteral("database/tyzsd6.txt");
    EXPECT_EQ(file_text(four), QStringLiteral("01\n02\n03\n04\n").repeated(10));
    EXPECT_EQ(f_zbpxz->tyd_rows[7][4], QStringLiteral("04"));
    EXPECT_EQ(f_zbpxz->coord.ymax, 5);
    EXPECT_EQ(f_zbpxz->coord.ylabels[2], QStringLiteral("02"));

    auto& v = *f_zbpxz->vpc;
    v.cb_tyd_zhs->setCurrentText(QStringLiteral("6"));
    EXPECT_EQ(file_text(six), QStringLiteral("01\n02\n03\n04\n05\n06\n").repeated(10));
    EXPECT_EQ(file_text(four), QStringLiteral("01\n02\n03\n04\n").repeated(10));
    EXPECT_EQ(f_zbpxz->coord.ymax, 7);

    v.cb_tyd_zhs->setCurrentText(QStringLiteral("4"));
    v.cb_mlsjtyzsd->setCurrentIndex(2);
    // Cancelled: nothing changes.
    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        static_cast<Tf_tyzsd_modify&>(d).e_tyd[1]->setText(QStringLiteral("xx"));
        return int(QDialog::Rejected);
    });
    v.b_tyd_modify->click();
    EXPECT_EQ(f_zbpxz->tyd_rows[3][1], QStringLiteral("01"));
    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        auto& m = static_cast<Tf_tyzsd_modify&>(d);
        EXPECT_EQ(m.e_tyd[4]->text(), QStringLiteral("04"));
        // Fields beyond the layout's four rows stay empty.
        EXPECT_EQ(m.e_tyd[5]->text(), QString());
        m.e_tyd[1]->setText(QStringLiteral("01 02 03"));
        m.e_tyd[2]->setText(QStringLiteral("12 13"));
        indtest::screenshot(&d, QStringLiteral("tyzsd_modify"));
        m.b_tyd_modify->click();
        return d.result();
    });
    v.b_tyd_modify->click();
    const QStringList lines = file_text(four).split(u'\n');
    // 40 rows, plus the empty piece that split leaves after the final line break.
    ASSERT_EQ(lines.size(), 41);
    for (int i = 0; i < 40; ++i) {
        QString expected = inttostr2(i % 4 + 1);
        // Combo index 2 is layout 3, whose first row sits at (3 - 1) * 4 = 8 counted from 0. Every
        // other line must keep its default.
        if (i == 8)
            expected = QStringLiteral("01 02 03");
        if (i == 9)
            expected = QStringLiteral("12 13");
        EXPECT_EQ(lines[i], expected) << "line " << i + 1;
    }
    EXPECT_EQ(f_zbpxz->coord.ylabels[1], QStringLiteral("01 02 03"));
    // The origin moves right of the widest label, row 1's text.
    EXPECT_EQ(f_zbpxz->coord.x0, f_zbpxz->i_mlsjtyzsd->picture().text_width(QStringLiteral("01 02 03")) + 20);
}

TEST_F(value_pages, ObservedRangeAndExport)
{
    open_on(40, 0, 20, [](int32_t) { return 7; });
    show(Tf_zbpxz::pg_jzzs);
    // Makes the last draw a prediction record. The export is expected to write its raw number
    // 9999999 and not to skip it.
    dm.record(40)[tdrawrec::issue] = prediction_issue;
    const int32_t rec = dm.recno();
    auto& v = *f_zbpxz->vpc;
    v.b_adjust_qzfw->click();
    EXPECT_EQ(f_zbpxz->qzfrom, 7);
    EXPECT_EQ(f_zbpxz->qzto, 7);
    EXPECT_EQ(dm.recno(), rec);

    const struct {
        const char* chosen;
        const char* written;
    } names[] = {{"abc", "abc.txt"}, {"abd.txt", "abd.txt"}, {"abe.TXT", "abe.TXT.txt"}};
    // The ending is added unless the name already ends in lower-case .txt; the comparison is
    // case-sensitive, so abe.TXT becomes abe.TXT.txt.
    for (const auto& n : names) {
        vztest::responder().files.push_back(pf.path() + u'/' + QString::fromLatin1(n.chosen));
        v.b_dczbz->click();
        const QString text = file_text(pf.path() + u'/' + QString::fromLatin1(n.written));
        EXPECT_TRUE(text.startsWith(QStringLiteral("2010001    7\n"))) << n.chosen;
        EXPECT_TRUE(text.endsWith(QStringLiteral("2010039    7\n9999999    7\n"))) << n.chosen;
        // One line per draw and no heading line.
        EXPECT_EQ(text.count(u'\n'), 40);
        EXPECT_EQ(dm.recno(), rec);
    }
    const platform::file_request& req = vztest::responder().file_requests.back();
    EXPECT_TRUE(req.save);
    EXPECT_EQ(req.title, QStringLiteral("导出指标值"));
    EXPECT_EQ(req.start_dir, exe_dir);
    // An empty path stands for a cancelled file dialog; the cursor must stay put in that case too.
    vztest::responder().files.push_back(QString());
    v.b_dczbz->click();
    EXPECT_EQ(dm.recno(), rec);
    EXPECT_EQ(vztest::responder().unanswered, 0);
}

TEST_F(value_pages, TheRangeDialogKeepsACallersRangeAndListsZones)
{
    struct trip {
        int32_t from, to;
    };
    // The last trip is reversed on purpose: cancelling hands back even a range that the dialog
    // would refuse to apply.
    for (const trip& t : {trip{-5, 1200}, trip{1, 16}, trip{9, 3}}) {
        int32_t from = t.from, to = t.to;
        vztest::responder().modal_hooks.push_back([](QDialog&) { return int(QDialog::Rejected); });
        ask_value_range(from, to);
        EXPECT_EQ(from, t.from);
        EXPECT_EQ(to, t.to);
    }
    Tf_fqfw& f = *f_fqfw;
    int32_t from = 1, to = 16;
    vztest::responder().modal_hooks.push_back([&f](QDialog& d) {
        EXPECT_EQ(f.Memo1->toPlainText().count(QStringLiteral("分区的分区设定")), 14);
        EXPECT_TRUE(f.rb_regu_fq->isChecked());
        indtest::screenshot(&d, QStringLiteral("fqfw"));
        f.rb_zd_fq->click();
        EXPECT_EQ(f.Memo1->toPlainText().count(QStringLiteral("分区的分区设定")), 1);
        EXPECT_TRUE(f.Memo1->toPlainText().startsWith(QStringLiteral("(20分区的分区设定)")));
        // 16 values in 3 zones: each gets 16 / 3 = 5 and the last zone also takes the remainder,
        // giving 11..16.
        f.cb_zd_fq->setCurrentText(QStringLiteral("3"));
        f.b_applyClick();
        EXPECT_EQ(f.Memo1->toPlainText(),
                  QStringLiteral("(3分区的分区设定)\n第1分区<1..5>;  第2分区<6..10>;  第3分区<11..16>;  \n\n"));
        // Bad bounds change nothing.
        f.me_zbqzfrom->setText(QStringLiteral("20"));
        f.b_apply->click();
        EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("取值最小值不能大于最大值"));
        f.me_zbqzfrom->setText(QString());
        // Empty text cannot be converted and throws, so the handler is called directly here as
        // well. The range applied earlier stays in force.
        EXPECT_THROW(f.b_applyClick(), platform::platform_error);
        EXPECT_EQ(f.range_from, 1);
        // Typed but not applied: not taken over.
        f.me_zbqzfrom->setText(QStringLiteral("2"));
        f.me_zbqzto->setText(QStringLiteral("14"));
        f.b_close->click();
        return d.result();
    });
    ask_value_range(from, to);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 16);
    vztest::responder().modal_hooks.push_back([&f](QDialog&) {
        f.me_zbqzfrom->setText(QStringLiteral("-3"));
        f.b_apply->click();
        return int(QDialog::Rejected);
    });
    // The hook returns Rejected, yet -3 is taken over: applying decides, not the dialog's result.
    // The upper bound is 16 although 14 was left typed last time, so opening the dialog refills
    // its fields from the caller's range.
    ask_value_range(from, to);
    EXPECT_EQ(from, -3);
    EXPECT_EQ(to, 16);
}

TEST_F(value_pages, ScreenshotsOnTheRealHistory)
{
    const struct {
        const char* code;
        int page;
        const char* name;
    } shots[] = {
        {"z_hz", Tf_zbpxz::pg_jzzs, "zbpxz_average"},        {"z_hz", Tf_zbpxz::pg_yszsd, "zbpxz_remainder"},
        {"z_hz", Tf_zbpxz::pg_tzd, "zbpxz_feature"},         {"z_hz", Tf_zbpxz::pg_change, "zbpxz_change"},
        {"z_num1", Tf_zbpxz::pg_mlsjfbd, "zbpxz_distribution"}, {"z_num1", Tf_zbpxz::pg_mlsjtyzsd, "zbpxz_field"},
    };
    for (const auto& s : shots) {
        const QString code = QString::fromLatin1(s.code);
        const auto range = fill_zb_column(code, true);
        // Checked before the range is dereferenced for its bounds; a failure ends the whole test,
        // including the remaining shots.
        ASSERT_TRUE(range);
        open_zbpxz(range->lo, range->hi, code, code, QString(), zbpxz_showing::docked);
        settle();
        show(s.page);
        EXPECT_EQ(f_zbpxz->coord.xmin, dm.recordcount() - 36);
        indtest::screenshot(f_zbpxz, QString::fromLatin1(s.name));
    }
}

// A field layout whose widest row is not its first: every row's label stands whole left of the
// axis, none cut by it or running across its ticks.
TEST_F(value_pages, EveryRowLabelOfTheFieldChartFitsLeftOfTheAxis)
{
    open_on(80, 0, 33, [](int32_t n) { return n % 34; });
    show(Tf_zbpxz::pg_mlsjtyzsd);
    // The combo index counts from 0, the layouts in tyd_rows from 1.
    const size_t l = size_t(f_zbpxz->vpc->cb_mlsjtyzsd->currentIndex() + 1);
    f_zbpxz->tyd_rows[l][1] = QStringLiteral("01");
    // The widest label is put in row 3, so an origin measured from row 1 alone would let this text
    // run into the axis.
    f_zbpxz->tyd_rows[l][3] = QStringLiteral("03 13 23 33");
    f_zbpxz->tyd_rows[l][4] = QStringLiteral("04 14");
    // Created right before the draw so that the texts looked up below come from this drawing.
    vztest::recording r;
    f_zbpxz->draw_field_chart();
    // Read after drawing, because the origin depends on the label widths.
    const int axis = f_zbpxz->coord.x0;
    QStringList labels;
    for (int row = 1; row <= 4; ++row) {
        labels << f_zbpxz->tyd_rows[l][size_t(row)];
        const platform::drawn_text* t = r.text(labels.back());
        ASSERT_NE(t, nullptr) << row;
        EXPECT_GE(t->box.left(), 0) << row;
        EXPECT_LT(t->box.right(), axis - 1) << row;
    }
    // Each crossing is a text that begins with the quoted label it concerns; crossings that begin
    // with other texts are ignored.
    for (const QString& crossing : r.crossings())
        for (const QString& label : labels)
            EXPECT_FALSE(crossing.startsWith(u'"' + label + u'"')) << crossing.toStdString();
}

} // namespace
