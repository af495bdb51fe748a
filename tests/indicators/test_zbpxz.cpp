// The indicator analysis window as a whole: its pages, what every opening resets, the three
// ways of showing it, closing, and the crosshair.
#include "indicator_fixture.h"

#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "platform/image_view.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Opens the window directly through open_zbpxz, without the management form, so range and way of
// showing can be chosen freely. The tests read the resulting state from f_zbpxz, f_main and the
// global draw store dm.
class analysis_window : public indtest::started_program {
protected:
    // Opens the window on a constant series over the current store.
    static void open(int32_t lo, int32_t hi, zbpxz_showing how = zbpxz_showing::docked)
    {
        // Each draw gets the value lo whatever hi is, so the range on the pages comes from the
        // arguments and not from the data.
        for (int32_t n = 1; n <= dm.recordcount(); ++n)
            dm.record(n)[tdrawrec::value] = lo;
        open_zbpxz(lo, hi, QStringLiteral("测试"), QStringLiteral("z_hz"), QString(), how);
    }
    // Non-white pixels in column x (or row y) of a picture.
    static int marked_in_column(const platform::canvas& c, int x)
    {
        int n = 0;
        for (int y = 0; y < c.height(); ++y)
            n += c.pixel(x, y) != QColor(Qt::white);
        return n;
    }
    static int marked_in_row(const platform::canvas& c, int y)
    {
        int n = 0;
        for (int x = 0; x < c.width(); ++x)
            n += c.pixel(x, y) != QColor(Qt::white);
        return n;
    }
};

TEST_F(analysis_window, FifteenPagesInTabOrderWithTheirPictures)
{
    // Object name and caption for each page, in tab order; the position is also the index that
    // sheet(), page_group() and image() take.
    const std::pair<const char*, const char*> pages[] = {
        {"ts_ftc", "信号图"},           {"ts_txd", "特性图表"},         {"ts_jzzs", "均值走势图"},
        {"ts_ylfbd", "遗漏分布图表"},   {"ts_mlsjfbd", "数据分布图"},   {"ts_mlsjtyzsd", "田野走势图"},
        {"ts_fxtj", "分项统计"},         {"ts_tjt", "出现次数统计图"},   {"ts_ylcstjt", "遗漏次数统计图"},
        {"ts_sjzfdzs", "按期数分段走势"}, {"ts_ylzzs", "遗漏值走势"},     {"ts_dgqzylzs", "单个取值遗漏走势"},
        {"ts_yszsd", "余数走势图"},     {"ts_tzd", "特征图"},           {"ts_change", "变化量及尾数图"},
    };
    QTabWidget* pc = f_zbpxz->pc_zbpxz;
    ASSERT_EQ(pc->count(), 15);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(pc->widget(i)->objectName(), QString::fromLatin1(pages[i].first));
        EXPECT_EQ(pc->tabText(i), QString::fromUtf8(pages[i].second));
        EXPECT_EQ(f_zbpxz->sheet(i), pc->widget(i));
        EXPECT_TRUE(f_zbpxz->page_group(i));
    }
    int images = 0;
    for (int i = 0; i < 15; ++i)
        if (platform::image_view* img = f_zbpxz->image(i)) {
            ++images;
            EXPECT_TRUE(img->isAncestorOf(img) || f_zbpxz->sheet(i)->isAncestorOf(img));
        }
    // 15 pages less the two without a picture, pg_txd and pg_ylfbd, for which image() returns
    // null.
    EXPECT_EQ(images, 13);
    EXPECT_FALSE(f_zbpxz->image(Tf_zbpxz::pg_txd));
    EXPECT_FALSE(f_zbpxz->image(Tf_zbpxz::pg_ylfbd));
    EXPECT_EQ(f_zbpxz->findChild<QGroupBox*>(QStringLiteral("gb_ylcstjt")), f_zbpxz->page_group(Tf_zbpxz::pg_ylcstjt));

    // Created once: the fixed lists.
    EXPECT_EQ(f_zbpxz->cb_ftc_dxd->count(), 1000);
    EXPECT_EQ(f_zbpxz->cb_ftc_dxd->itemText(999), QStringLiteral("1000"));
    EXPECT_EQ(f_zbpxz->combo_fq->count(), 34);
    EXPECT_EQ(f_zbpxz->combo_ys->itemText(0), QStringLiteral("2"));
    // -1 means that no crosshair is drawn yet and the first mouse move has nothing to erase.
    EXPECT_EQ(f_zbpxz->cross_x, -1);
}

TEST_F(analysis_window, AnOpeningFillsTheIssueListsAndResetsThePages)
{
    struct row {
        int draws;
        int from_index;
    };
    // The lists start at the last 100 draws: 250 - 100 = 150 and 101 - 100 = 1, while 60 and 100
    // draws start at index 0.
    for (const row r : {row{250, 150}, row{60, 0}, row{100, 0}, row{101, 1}}) {
        SCOPED_TRACE(r.draws);
        use_draws(r.draws);
        // Puts marks, a combo box and the current page out of their opening state, so the checks
        // below show a real reset on each round.
        f_zbpxz->ylfbd_mark = 4;
        f_zbpxz->txd_marks[7] = true;
        f_zbpxz->combo_fq->setCurrentIndex(5);
        f_zbpxz->pc_zbpxz->setCurrentIndex(6);
        open(3, 9);
        for (const auto& [from, to] : f_zbpxz->issue_ranges()) {
            SCOPED_TRACE(qPrintable(from->objectName()));
            ASSERT_EQ(from->count(), r.draws);
            ASSERT_EQ(to->count(), r.draws);
            EXPECT_EQ(from->itemText(0), QStringLiteral("2010001"));
            EXPECT_EQ(from->currentIndex(), r.from_index);
            EXPECT_EQ(to->currentIndex(), r.draws - 1);
            // Issues are numbered from 2010001 without gaps, so 250 draws end at 2010250.
            EXPECT_EQ(to->currentText(), QString::number(2010000 + r.draws));
            EXPECT_FALSE(from->isEditable());
        }
        EXPECT_EQ(dm.recno(), std::max(1, r.draws - 36));
        EXPECT_EQ(f_zbpxz->ylfbd_mark, std::nullopt);
        EXPECT_FALSE(f_zbpxz->txd_marks[7]);
        EXPECT_EQ(f_zbpxz->combo_fq->currentText(), QStringLiteral("2"));
        EXPECT_EQ(f_zbpxz->combo_ys->currentText(), QStringLiteral("3"));
        // Both statistics pages start at the lower bound of the range, here 3.
        EXPECT_EQ(f_zbpxz->tjt_first, 3);
        EXPECT_EQ(f_zbpxz->ylcs_first, 3);
        EXPECT_EQ(f_zbpxz->tjt_page, 36);
        EXPECT_EQ(f_zbpxz->ylcs_page, 30);
        EXPECT_TRUE(f_zbpxz->rb_ftc_cgd->isChecked());
        EXPECT_TRUE(f_zbpxz->rb_ftc_sjd->isChecked());
        EXPECT_EQ(f_zbpxz->pc_zbpxz->currentWidget(), f_zbpxz->ts_ftc);
        EXPECT_EQ(f_zbpxz->cb_dgqzylzs->count(), 7);
        EXPECT_EQ(f_zbpxz->cb_dgqzylzs->currentText(), QStringLiteral("3"));
        EXPECT_EQ(f_zbpxz->cb_dgqzylzs->itemText(6), QStringLiteral("9"));
    }

    // A reversed range gives an empty value list instead of an error; equal bounds, as in -2 to -2
    // below, still give one entry.
    open(9, 3);
    EXPECT_EQ(f_zbpxz->cb_dgqzylzs->count(), 0);
    EXPECT_EQ(f_zbpxz->cb_dgqzylzs->currentText(), QString());
    open(-2, -2);
    EXPECT_EQ(f_zbpxz->cb_dgqzylzs->currentText(), QStringLiteral("-2"));
}

TEST_F(analysis_window, ModalOpeningsHideTheTabWhenClosed)
{
    open(0, 6);  // docked first, so the tab is visible
    ASSERT_TRUE(f_main->sheet_visible(f_main->ts_zbpxz));
    const int tabs = f_main->open_tabs;
    bool ran = false;
    // Capturing ran by reference is fine here, because the hook runs inside the modal open() below
    // while the local is alive. The flag shows that the dialog really ran, as otherwise the checks
    // in the hook would be skipped silently.
    vztest::responder().modal_hooks.push_back([&ran](QDialog& d) {
        ran = true;
        EXPECT_EQ(&d, f_zbpxz);
        EXPECT_TRUE(f_zbpxz->isWindow());
        EXPECT_EQ(f_zbpxz->windowTitle(), QStringLiteral("测试"));
        EXPECT_EQ(f_zbpxz->qzto, 8);
        return int(QDialog::Rejected);
    });
    open(2, 8, zbpxz_showing::modal);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(f_zbpxz->is_open());
    EXPECT_FALSE(f_main->sheet_visible(f_main->ts_zbpxz));
    // open_tabs stays the same although the tab is now hidden, so it does not count the visible
    // sheets.
    EXPECT_EQ(f_main->open_tabs, tabs);
    EXPECT_EQ(cur_zb_code, QStringLiteral("z_hz"));

    // Docked again after that: back in its sheet.
    open(0, 6);
    EXPECT_EQ(f_zbpxz->parentWidget(), f_main->ts_zbpxz);
    EXPECT_TRUE(f_main->sheet_visible(f_main->ts_zbpxz));
    EXPECT_EQ(f_main->active_sheet(), f_main->ts_zbpxz);
}

TEST_F(analysis_window, FloatingCoversTheTrendSheetAndKeepsCursorAndCodes)
{
    // Marker values: a floating opening must leave the codes and the cursor as they were, although
    // open() passes z_hz and a docked opening would move to recordcount - 36.
    cur_zb_code = QStringLiteral("kept");
    cur_zb_formula.clear();
    dm.setrecno(100);
    open(0, 6, zbpxz_showing::floating);
    EXPECT_TRUE(f_zbpxz->isWindow());
    EXPECT_TRUE(f_zbpxz->is_open());
    EXPECT_EQ(f_zbpxz->size(), f_main->ts_fxd->size());
    // The position of a top-level window is in screen coordinates, so the sheet's corner has to be
    // mapped before comparing.
    EXPECT_EQ(f_zbpxz->pos(), f_main->ts_fxd->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(dm.recno(), 100);
    EXPECT_EQ(cur_zb_code, QStringLiteral("kept"));
    EXPECT_EQ(f_zbpxz->qzto, 6);
    f_zbpxz->close();
    EXPECT_FALSE(f_zbpxz->is_open());
}

TEST_F(analysis_window, ClosingTheDockedWindowUndocksItAndHidesItsTab)
{
    open(0, 6);
    ASSERT_EQ(f_zbpxz->parentWidget(), f_main->ts_zbpxz);
    const int tabs = f_main->open_tabs;
    f_zbpxz->close();
    EXPECT_FALSE(f_zbpxz->is_open());
    // Closing also takes the window out of its sheet, leaving it without a parent; a later docked
    // opening has to put it back.
    EXPECT_EQ(f_zbpxz->parentWidget(), nullptr);
    EXPECT_FALSE(f_main->sheet_visible(f_main->ts_zbpxz));
    EXPECT_EQ(f_main->open_tabs, tabs);
}

TEST_F(analysis_window, TheCrosshairErasesItsLastLinesOnTheSamePictureOnly)
{
    open(0, 6);
    platform::image_view* tjt = f_zbpxz->i_tjt;
    platform::image_view* fxtj = f_zbpxz->i_fxtj;
    // Replaces whatever the pages drew with plain white pictures of a known size, so each marked
    // pixel comes from the crosshair.
    for (platform::image_view* img : {tjt, fxtj}) {
        img->picture().set_size(200, 120);
        img->picture().brush = {Qt::white, platform::brush_style::solid};
        img->picture().fill_rect(img->picture().bounds());
    }
    const platform::canvas& a = tjt->picture();
    const platform::canvas& b = fxtj->picture();

    f_zbpxz->i_zhzsMouseMove(tjt, {40, 30});
    // The lines are not solid, so the limits ask for only part of the pixels: more than 20 of 120
    // down the column and more than 40 of 200 along the row.
    EXPECT_GT(marked_in_column(a, 40), 20);
    EXPECT_GT(marked_in_row(a, 30), 40);
    // The pen belongs to the picture, so drawing the crosshair must hand it back in its normal
    // mode and style or later drawing would be affected.
    EXPECT_EQ(a.pen.mode, platform::pen_mode::copy);
    EXPECT_EQ(a.pen.style, platform::pen_style::solid);
    f_zbpxz->i_zhzsMouseMove(tjt, {90, 70});
    // At most where the new lines cross the old ones, if a dot falls there.
    EXPECT_LE(marked_in_column(a, 40), 1);
    EXPECT_LE(marked_in_row(a, 30), 1);
    EXPECT_GT(marked_in_column(a, 90), 20);
    EXPECT_EQ(f_zbpxz->cross_x, 90);
    EXPECT_EQ(f_zbpxz->cross_y, 70);

    // Over another picture: no stray lines from the first one's memory.
    f_zbpxz->i_zhzsMouseMove(fxtj, {60, 50});
    EXPECT_LE(marked_in_column(b, 90), 1);
    EXPECT_LE(marked_in_row(b, 70), 1);
    EXPECT_GT(marked_in_column(b, 60), 20);
    // Moves one pixel sideways, so the old column has to vanish even when the new one is right
    // beside it. Row 50 stays in use and explains the one pixel allowed.
    f_zbpxz->i_zhzsMouseMove(fxtj, {61, 50});
    EXPECT_LE(marked_in_column(b, 60), 1);

    // A redraw forgets the lines: the next move draws without erasing.
    f_zbpxz->forget_crosshair();
    EXPECT_EQ(f_zbpxz->cross_x, -1);
}

} // namespace
