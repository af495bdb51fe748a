// The two table pages of the analysis window and the component chooser, driven through their
// named controls on small stores and on the real history, with pixel checks of the painting.
#include "indicator_fixture.h"

#include "core/chart_fixture.h"
#include "core/evaluation.h"
#include "indicators/u_fqfw.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "indicators/u_zj1.h"
#include "platform/string_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

const QColor zone_a(255, 219, 247), zone_b(231, 239, 255);
const QColor ball_red(200, 0, 0);  // cell 0 of the test strips

class table_pages : public indtest::started_program {
protected:
    void SetUp() override
    {
        started_program::SetUp();
        vztest::install_strips();
    }
    // Opens the window on the values given, one a draw, issues 2010001 on; the last draw gets
    // `last_issue` when it is not 0.
    static void open_values(const std::vector<int32_t>& values, int32_t lo, int32_t hi, int32_t last_issue = 0)
    {
        use_draws(int(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            dm.record(int32_t(i) + 1)[tdrawrec::value] = values[i];
        if (last_issue)
            dm.record(dm.recordcount())[tdrawrec::issue] = last_issue;
        open_zbpxz(lo, hi, QStringLiteral("测试"), QString(), QString(), zbpxz_showing::docked);
    }
    static void open_real(const char16_t* code, int32_t lo, int32_t hi)
    {
        for (int32_t n = 1; n <= dm.recordcount(); ++n) {
            dm.setrecno(n);
            dm.record(n)[tdrawrec::value] = getzb(code, dm);
        }
        open_zbpxz(lo, hi, QStringLiteral("指标"), QString::fromUtf16(code), QString(), zbpxz_showing::docked);
    }
    static void show_page(int p) { f_zbpxz->pc_zbpxz->setCurrentIndex(p); }
    // A choice of the user in a list.
    static void choose(QComboBox* c, int i)
    {
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    }
    static void choose(QComboBox* c, const char* text) { choose(c, c->findText(QString::fromUtf8(text))); }
    static platform::string_grid& ylfbd() { return *f_zbpxz->sg_ylfbd; }
    static platform::string_grid& txd() { return *f_zbpxz->sg_txd; }
    static QStringList column(platform::string_grid& g, int col, int from_row, int to_row)
    {
        QStringList out;
        for (int r = from_row; r <= to_row; ++r)
            out << g.cell(col, r);
        return out;
    }
    static void press(platform::string_grid& g, int col, int row, Qt::MouseButton b = Qt::LeftButton)
    {
        const QRect r = g.cell_rect(col, row);
        ASSERT_FALSE(r.isEmpty()) << col << "," << row;
        QTest::mouseClick(g.viewport(), b, {}, r.center());
    }
    // Pixels of `colour` inside the cell as painted now.
    static int pixels_in(platform::string_grid& g, int col, int row, QColor colour)
    {
        const QImage img = g.render_to_image();
        const QRect r = g.cell_rect(col, row);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += QColor(img.pixel(x, y)) == colour;
        return n;
    }
    static void screenshot(const char* name) { indtest::screenshot(f_main, QString::fromLatin1(name)); }
};

TEST_F(table_pages, OmissionTableLayoutCountsAndStatistics)
{
    open_values({3, 5, 3}, 0, 9);
    show_page(Tf_zbpxz::pg_ylfbd);
    platform::string_grid& g = ylfbd();
    ASSERT_EQ(g.row_count(), 3 + 7);
    ASSERT_EQ(g.col_count(), 10 + 5);
    EXPECT_EQ(g.row_texts(0).mid(0, 5), (QStringList{QStringLiteral("期号"), QStringLiteral("开奖号"),
                                                      QStringLiteral("指标值"), QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(column(g, 0, 1, 9),
              (QStringList{QStringLiteral("2010001"), QStringLiteral("2010002"), QStringLiteral("2010003"),
                           QStringLiteral("选号区"), QStringLiteral("出现次数"), QStringLiteral("最大遗漏"),
                           QStringLiteral("平均遗漏"), QStringLiteral("上次遗漏"), QStringLiteral("本次遗漏")}));
    EXPECT_EQ(g.cell(1, 1), QStringLiteral("01 02 03 04 05 06 | 01 "));
    // Value 3 (column 6), 5 (column 8) and 0 (column 3): draw rows, pick row, 本次遗漏.
    EXPECT_EQ(column(g, 6, 1, 4), (QStringList{"3", "1", "3", "3"}));
    EXPECT_EQ(column(g, 8, 1, 3), (QStringList{"1", "5", "1"}));
    EXPECT_EQ(column(g, 3, 1, 3), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(g.cell(6, 9), "0");
    EXPECT_EQ(g.cell(8, 9), "1");
    EXPECT_EQ(g.cell(3, 9), "3");
    // The hidden columns: the hit's column and row; no width.
    EXPECT_EQ(column(g, 13, 1, 3), (QStringList{"6", "8", "6"}));
    EXPECT_EQ(column(g, 14, 1, 3), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(g.col_width(13), 0);
    EXPECT_EQ(g.col_width(6), 20);
    EXPECT_EQ(g.col(), 3);
    EXPECT_EQ(g.row(), 9);

    // The statistics rows come from the range's omission statistics; 刷新 does not recount.
    EXPECT_EQ(column(g, 6, 5, 8),
              (QStringList{QString::number(f_zbpxz->ylcs_stats[3].count), QString::number(f_zbpxz->ylcs_stats[3].largest),
                           QString::number(f_zbpxz->ylcs_stats[3].average), QString::number(f_zbpxz->ylcs_stats[3].last)}));
    EXPECT_EQ(g.cell(6, 5), "2");
    f_zbpxz->ylcs_stats[3].count = 77;
    f_zbpxz->b_ylfbd->click();
    EXPECT_EQ(g.cell(6, 5), "77");
    choose(f_zbpxz->cb_ylfbd_cell_width, "30");
    EXPECT_EQ(g.cell(6, 5), "2");
    EXPECT_EQ(g.col_width(6), 30);

    // A start issue after the end issue shows the same draws.
    choose(f_zbpxz->cb_ylfbd_startfrom, 2);
    choose(f_zbpxz->cb_ylfbd_to, 0);
    EXPECT_EQ(g.row_count(), 10);
    EXPECT_EQ(column(g, 6, 1, 3), (QStringList{"3", "1", "3"}));
}

TEST_F(table_pages, OmissionTableRangeLimitAndPredictionRow)
{
    open_values({3, 199, 7}, 0, 199, 9999999);
    show_page(Tf_zbpxz::pg_ylfbd);
    EXPECT_EQ(ylfbd().col_count(), 205);
    EXPECT_EQ(ylfbd().cell(0, 3), QStringLiteral("预测区"));
    EXPECT_EQ(ylfbd().cell(202, 2), "199");
    EXPECT_TRUE(vztest::responder().log.empty());
    EXPECT_GT(pixels_in(ylfbd(), 4, 1, zone_a), 0);

    // Another table built the shared grouping: plain texts until this one is built again.
    groups_owner = 0;
    ylfbd().render_to_image();
    EXPECT_EQ(pixels_in(ylfbd(), 4, 1, zone_a), 0);
    EXPECT_EQ(ylfbd().cell(202, 2), "199");
    f_zbpxz->b_ylfbd->click();
    EXPECT_EQ(groups_owner, 1);
    EXPECT_GT(pixels_in(ylfbd(), 4, 1, zone_a), 0);

    // One more value: refused, the grid emptied and left unpainted.
    f_zbpxz->qzto = 200;
    f_zbpxz->b_ylfbd->click();
    EXPECT_EQ(vztest::responder().last_text(),
              QStringLiteral("该指标取值范围太宽,不宜用图表显示，请选择取值范围小于200的指标"));
    EXPECT_EQ(ylfbd().cell(0, 0), QString());
    EXPECT_EQ(ylfbd().cell(6, 1), QString());
    EXPECT_EQ(pixels_in(ylfbd(), 4, 1, zone_a) + pixels_in(ylfbd(), 4, 1, zone_b), 0);
}

TEST_F(table_pages, OmissionTableShadingBallsAndPolyline)
{
    open_values({3, 5, 3}, 0, 9);
    f_zbpxz->ball_style = 1;
    show_page(Tf_zbpxz::pg_ylfbd);
    platform::string_grid& g = ylfbd();

    // 按质合: columns 1, 2, 3, 5, 7, 0, 4, 6, 8, 9 in two shaded groups.
    choose(f_zbpxz->cb_sortaccofq, 1);
    EXPECT_EQ(g.row_texts(0).mid(3, 10), (QStringList{"1", "2", "3", "5", "7", "0", "4", "6", "8", "9"}));
    for (int col = 3; col <= 12; ++col)
        EXPECT_EQ(QColor(g.render_to_image().pixel(g.cell_rect(col, 2).topLeft())), col < 8 ? zone_a : zone_b) << col;
    // The ball only in the hit cell: value 3 is column 5 now, 5 column 6.
    EXPECT_GT(pixels_in(g, 5, 1, ball_red), 0);
    EXPECT_EQ(pixels_in(g, 5, 2, ball_red), 0);
    EXPECT_GT(pixels_in(g, 6, 2, ball_red), 0);
    EXPECT_EQ(pixels_in(g, 4, 1, ball_red), 0);

    // 常规顺序 in 3 zones of 0..9 (3, 3, 4 values).
    choose(f_zbpxz->cb_sortaccofq, 0);
    choose(f_zbpxz->cb_fq, "3");
    const QColor zones[] = {zone_a, zone_a, zone_a, zone_b, zone_b, zone_b, zone_a, zone_a, zone_a, zone_a};
    for (int col = 3; col <= 12; ++col)
        EXPECT_EQ(QColor(g.render_to_image().pixel(g.cell_rect(col, 2).topLeft())), zones[col - 3]) << col;

    // A ball fills its centred square; a square (style 3) the whole cell. A style change shows
    // after the next build.
    const QRect hit = g.cell_rect(6, 1);
    const int side = std::min(hit.width(), hit.height());
    EXPECT_EQ(pixels_in(g, 6, 1, ball_red), side * side);
    f_zbpxz->ball_style = 3;
    f_zbpxz->b_ylfbd->click();
    EXPECT_EQ(pixels_in(g, 6, 1, ball_red), hit.width() * hit.height());
    f_zbpxz->ball_style = 1;
    f_zbpxz->b_ylfbd->click();

    // 显示奇数号: even columns show their shade only; odd ones keep their counts.
    choose(f_zbpxz->cb_specshow, 1);
    EXPECT_EQ(pixels_in(g, 3, 2, zone_a), hit.width() * hit.height());
    EXPECT_LT(pixels_in(g, 4, 2, zone_a), hit.width() * hit.height());
    choose(f_zbpxz->cb_specshow, 0);

    // The polyline joins the hits of neighbouring rows (3 → 5 → 3), through the cells between
    // them; it is drawn only while 显示折线图 is checked.
    EXPECT_EQ(pixels_in(g, 7, 1, Qt::black) + pixels_in(g, 7, 2, Qt::black), 0);
    f_zbpxz->cb_showzx->click();
    ASSERT_TRUE(f_zbpxz->cb_showzx->isChecked());
    EXPECT_GT(pixels_in(g, 7, 1, Qt::black), 0);
    EXPECT_GT(pixels_in(g, 7, 2, Qt::black), 0);
    EXPECT_GT(pixels_in(g, 7, 3, Qt::black), 0);
    EXPECT_EQ(pixels_in(g, 4, 1, Qt::black), 0);
    // Every pixel of the line lies on the straight path between the two centres.
    {
        const QImage img = g.render_to_image();
        const QPoint a = g.cell_rect(6, 1).center(), b = g.cell_rect(8, 2).center();
        const QRect between = g.cell_rect(7, 1);
        for (int y = between.top(); y <= between.bottom(); ++y)
            for (int x = between.left(); x <= between.right(); ++x)
                if (QColor(img.pixel(x, y)) == Qt::black) {
                    const double t = double(x - a.x()) / (b.x() - a.x());
                    EXPECT_NEAR(a.y() + t * (b.y() - a.y()), y, 1.5) << x << "," << y;
                }
    }
}

TEST_F(table_pages, PolylineBreaksAtAValueOutsideTheRange)
{
    open_values({3, 12, 5}, 0, 9);
    show_page(Tf_zbpxz::pg_ylfbd);
    f_zbpxz->cb_showzx->click();
    platform::string_grid& g = ylfbd();
    EXPECT_EQ(g.cell(13, 2), QString());
    const QImage img = g.render_to_image();
    const QRect cells = g.cell_rect(3, 1).united(g.cell_rect(12, 3));
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        for (int x = cells.left(); x <= cells.right(); ++x)
            ASSERT_NE(QColor(img.pixel(x, y)), QColor(Qt::black)) << x << "," << y;
}

TEST_F(table_pages, OmissionPickRowKeepsOneMark)
{
    open_values({3, 5, 3}, 0, 9);
    show_page(Tf_zbpxz::pg_ylfbd);
    platform::string_grid& g = ylfbd();
    const int pick = 4;
    press(g, 6, pick);
    EXPECT_EQ(f_zbpxz->ylfbd_mark, 3);
    EXPECT_GT(pixels_in(g, 6, pick, ball_red), 0);
    press(g, 8, pick);  // a second value while one is marked
    EXPECT_EQ(f_zbpxz->ylfbd_mark, 3);
    EXPECT_EQ(pixels_in(g, 8, pick, ball_red), 0);
    press(g, 6, pick);
    EXPECT_EQ(f_zbpxz->ylfbd_mark, std::nullopt);
    EXPECT_EQ(pixels_in(g, 6, pick, ball_red), 0);
    press(g, 8, pick);
    EXPECT_EQ(f_zbpxz->ylfbd_mark, 5);
    f_zbpxz->b_ylfbd->click();  // the mark survives a build
    EXPECT_GT(pixels_in(g, 8, pick, ball_red), 0);
    press(g, 2, pick);  // outside the value columns
    EXPECT_EQ(f_zbpxz->ylfbd_mark, 5);
    press(g, 6, pick, Qt::RightButton);
    EXPECT_EQ(f_zbpxz->ylfbd_mark, std::nullopt);
    EXPECT_EQ(pixels_in(g, 8, pick, Qt::white), g.cell_rect(8, pick).width() * g.cell_rect(8, pick).height());
    press(g, 6, 2, Qt::RightButton);  // a draw row: the grid menu's place, no mark
    EXPECT_EQ(f_zbpxz->ylfbd_mark, std::nullopt);
    // Every opening starts without a mark.
    press(g, 6, pick);
    EXPECT_EQ(f_zbpxz->ylfbd_mark, 3);
    f_zbpxz->show_again();
    EXPECT_EQ(f_zbpxz->ylfbd_mark, std::nullopt);
}

TEST_F(table_pages, OmissionPickOfMinusOneAndItsWhiteNumber)
{
    // −1 is a value like any other: not marked at opening, markable, cleared by a second click.
    open_values({-1, 2, 0}, -2, 2);
    show_page(Tf_zbpxz::pg_ylfbd);
    platform::string_grid& g = ylfbd();
    const int pick = 4, minus_one = 4;
    ASSERT_EQ(g.cell(minus_one, 0).trimmed(), QStringLiteral("-1"));
    EXPECT_EQ(f_zbpxz->ylfbd_mark, std::nullopt);
    EXPECT_EQ(pixels_in(g, minus_one, pick, ball_red), 0);
    press(g, minus_one, pick);
    EXPECT_EQ(f_zbpxz->ylfbd_mark, -1);
    EXPECT_GT(pixels_in(g, minus_one, pick, ball_red), 0);
    // The picked number is written in white (inside the ball, where no background shows); the
    // hit cells keep their pale yellow.
    {
        const QImage img = g.render_to_image();
        const QRect r = g.cell_rect(minus_one, pick);
        const QRect inner = r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4);
        int white = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                white += QColor(img.pixel(x, y)) == QColor(Qt::white);
        EXPECT_GT(white, 0);
    }
    EXPECT_EQ(pixels_in(g, minus_one, pick, QColor(252, 254, 216)), 0);
    EXPECT_GT(pixels_in(g, minus_one, 1, QColor(252, 254, 216)), 0);
    press(g, minus_one, pick);
    EXPECT_EQ(f_zbpxz->ylfbd_mark, std::nullopt);
    EXPECT_EQ(pixels_in(g, minus_one, pick, ball_red), 0);
}

TEST_F(table_pages, PropertyTableMarksHeadersAndPickRow)
{
    open_values({13, 40, 16, 2}, 1, 33, 9999999);
    show_page(Tf_zbpxz::pg_txd);
    platform::string_grid& g = txd();
    ASSERT_EQ(g.col_count(), 32);
    ASSERT_EQ(g.row_count(), 4 + 3);
    EXPECT_EQ(g.row_texts(1).mid(2, 12),
              (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", QStringLiteral("奇"), QStringLiteral("偶")}));
    EXPECT_EQ(g.row_texts(6), QStringList({QStringLiteral("选号区"), QString()}) + g.row_texts(1).mid(2));
    // 13: 尾号 3, 奇, 质, 小, 三区 二, 四区 二, 除三 1, 除四 1.
    QStringList marks;
    for (const QString& t : g.row_texts(2).mid(2))
        if (!t.isEmpty())
            marks << t;
    EXPECT_EQ(marks.join(u' '), QStringLiteral("3 奇 质 小 二 二 1 1"));
    EXPECT_EQ(g.cell(5, 2), "3");
    EXPECT_EQ(g.cell(19, 2), QStringLiteral("二"));
    // 40, above qzto: no zone mark, 大.
    EXPECT_EQ(g.cell(17, 3), QStringLiteral("大"));
    for (int col = 18; col <= 24; ++col)
        EXPECT_EQ(g.cell(col, 3), QString()) << col;
    EXPECT_EQ(g.cell(0, 5), QStringLiteral("预测区"));
    EXPECT_EQ(g.cell(1, 2), "13");

    // The block names span their blocks; block borders keep their grid line.
    const QImage img = g.render_to_image();
    const QRect first = g.cell_rect(2, 0);
    EXPECT_EQ(QColor(img.pixel(first.right() + 1, first.center().y())), QColor(255, 169, 128));
    const QRect tail_end = g.cell_rect(11, 0);
    EXPECT_NE(QColor(img.pixel(tail_end.right() + 1, tail_end.center().y())), QColor(255, 169, 128));
    // The marks are balls of the block's picture cell; component 1 (尾号) is cell 1.
    EXPECT_GT(pixels_in(g, 5, 2, vztest::strip_colours()[1]), 0);
    EXPECT_EQ(pixels_in(g, 4, 2, vztest::strip_colours()[1]), 0);
    EXPECT_EQ(QColor(img.pixel(g.cell_rect(4, 2).topLeft())), zone_a);
    EXPECT_EQ(QColor(img.pixel(g.cell_rect(12, 2).topLeft())), zone_b);

    // Pick-row flags toggle per column, survive rebuilds and clear all at a right click.
    const int pick = 6;
    press(g, 12, pick);
    press(g, 2, pick);
    press(g, 2, pick);
    EXPECT_TRUE(f_zbpxz->txd_marks[10]);
    EXPECT_FALSE(f_zbpxz->txd_marks[0]);
    EXPECT_GT(pixels_in(g, 12, pick, vztest::strip_colours()[2]), 0);
    EXPECT_EQ(pixels_in(g, 13, pick, vztest::strip_colours()[2]), 0);
    f_zbpxz->b_txd->click();
    EXPECT_TRUE(f_zbpxz->txd_marks[10]);
    EXPECT_GT(pixels_in(g, 12, pick, vztest::strip_colours()[2]), 0);
    press(g, 20, pick, Qt::RightButton);
    EXPECT_EQ(std::count(f_zbpxz->txd_marks.begin(), f_zbpxz->txd_marks.end(), true), 0);
    EXPECT_EQ(pixels_in(g, 12, pick, vztest::strip_colours()[2]), 0);
    // The flags belong to column numbers and are cleared at every opening.
    press(g, 12, pick);
    f_zbpxz->show_again();
    EXPECT_FALSE(f_zbpxz->txd_marks[10]);
}

TEST_F(table_pages, ComponentChooserRebuildsTheTable)
{
    open_values({13, 40}, 1, 33);
    show_page(Tf_zbpxz::pg_txd);
    const auto chooser = [](std::function<void()> steps) {
        vztest::responder().modal_hooks.push_back([steps](QDialog&) {
            steps();
            return int(QDialog::Rejected);  // closed by its frame: the table is rebuilt all the same
        });
        f_zbpxz->b_txd_set->click();
    };
    // Everything in use: 252 columns, the added ones at the end.
    chooser([] {
        while (f_zj1->lb_usable->count() > 0)
            f_zj1->b_left->click();
    });
    EXPECT_EQ(zbpxz_zj1.count, 30);
    EXPECT_EQ(zbpxz_zj1.items[8].name, QStringLiteral("五区"));
    EXPECT_EQ(txd().col_count(), 252);
    // Down to one: the last component stays.
    chooser([] {
        for (int i = 0; i < 40; ++i)
            f_zj1->b_right->click();
    });
    EXPECT_EQ(zbpxz_zj1.count, 1);
    EXPECT_EQ(f_zj1->lb_using->count(), 1);
    const QString left = zbpxz_zj1.items[0].name;
    EXPECT_EQ(txd().col_count(), 2 + zbpxz_zj1.items[0].classes);
    // 尾号 back after it, through 关闭.
    vztest::responder().modal_hooks.push_back([](QDialog&) {
        EXPECT_EQ(f_zj1->lb_usable->currentRow(), 0);
        const int row = int(f_zj1->lb_usable->row(f_zj1->lb_usable->findItems(QStringLiteral("尾号"), Qt::MatchExactly)[0]));
        f_zj1->lb_usable->setCurrentRow(row);
        f_zj1->b_left->click();
        f_zj1->b_close->click();
        return int(f_zj1->result());
    });
    f_zbpxz->b_txd_set->click();
    ASSERT_EQ(zbpxz_zj1.count, 2);
    EXPECT_EQ(zbpxz_zj1.items[0].name, left);
    EXPECT_EQ(zbpxz_zj1.items[1].name, QStringLiteral("尾号"));
    EXPECT_EQ(txd().cell(2 + zbpxz_zj1.items[0].classes + 3, 2), "3");
    EXPECT_EQ(vztest::responder().unanswered, 0);
}

TEST_F(table_pages, PropertyRangeFromTheRangeDialog)
{
    open_values({13}, 1, 33);
    show_page(Tf_zbpxz::pg_txd);
    vztest::responder().modal_hooks.push_back([](QDialog&) {
        f_fqfw->me_zbqzfrom->setText(QStringLiteral("1"));
        f_fqfw->me_zbqzto->setText(QStringLiteral("12"));
        f_fqfw->b_apply->click();
        return int(QDialog::Rejected);
    });
    f_zbpxz->b_txd_fqfw->click();
    EXPECT_EQ(f_zbpxz->qzto, 12);
    // 1..12 in two zones: 13 is big; in three zones (1-4, 5-8, 9-12) above them all.
    EXPECT_EQ(txd().cell(17, 2), QStringLiteral("大"));
    EXPECT_EQ(txd().cell(18, 2) + txd().cell(19, 2) + txd().cell(20, 2), QString());
}

TEST_F(table_pages, ScreenshotsOnTheRealHistory)
{
    vztest::load_built_strips();
    open_real(u"z_hz", 21, 183);
    show_page(Tf_zbpxz::pg_ylfbd);
    f_zbpxz->cb_showzx->click();
    EXPECT_EQ(ylfbd().col_count(), 163 + 5);
    EXPECT_EQ(ylfbd().row_count(), 100 + 7);
    ylfbd().set_left_col(3 + 70);  // where the sums of the last draws lie
    screenshot("zbpxz_ylfbd");
    ylfbd().set_top_row(std::max(1, ylfbd().row_count() - ylfbd().visible_row_count() - 9));
    screenshot("zbpxz_ylfbd_bottom");
    // The statistics rows hold two- and three-digit omissions and the 9999 of sums that never
    // came; at the default cell width of 20 each stays inside its cell, off the grid lines.
    ylfbd().set_left_col(3);
    ylfbd().set_top_row(ylfbd().row_count() - 1);  // clamped: the last rows at the bottom
    const QImage img = ylfbd().render_to_image();
    int long_texts = 0;
    for (int r = ylfbd().row_count() - 5; r < ylfbd().row_count(); ++r)
        for (int c = ylfbd().left_col(); c < ylfbd().col_count() - 2; ++c) {
            const QRect rect = ylfbd().cell_rect(c, r);
            if (rect.isEmpty() || rect.right() + 1 >= img.width())
                continue;
            long_texts += ylfbd().cell(c, r).size() >= 3;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                ASSERT_EQ(QColor(img.pixel(rect.right() + 1, y)), QColor(208, 208, 208))
                    << "line after " << c << "," << r;
        }
    EXPECT_GT(long_texts, 20);
    screenshot("zbpxz_ylfbd_rare_sums");
    f_zbpxz->pm_item_squarenum->trigger();
    ASSERT_EQ(f_zbpxz->ball_style, 2);
    ylfbd().set_left_col(3 + 70);
    ylfbd().set_top_row(1);
    screenshot("zbpxz_ylfbd_squares");

    open_real(u"z_num1", 1, 33);
    show_page(Tf_zbpxz::pg_txd);
    txd().set_top_row(1);
    EXPECT_EQ(txd().col_count(), 32);
    screenshot("zbpxz_txd");
    txd().set_top_row(txd().row_count() - 1);
    for (int col : {5, 12, 19, 26})
        press(txd(), col, txd().row_count() - 1);
    screenshot("zbpxz_txd_bottom");

    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        indtest::screenshot(&d, QStringLiteral("zj1"));
        return int(QDialog::Rejected);
    });
    f_zbpxz->b_txd_set->click();
}

} // namespace
