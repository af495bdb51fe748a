// The navigation of the analysis window: the chart and table popup menus with their timers (ticks
// fired directly, never waited for), the pages' scroll bars, the period selectors of the counting
// pages, the omission statistics' issue range and the y-axis options of the omission chart.
#include "indicator_fixture.h"

#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "indicators/zbpxz_value_pages.h"
#include "platform/image_view.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// The helpers all work on the global window f_zbpxz and the global store dm, so each test calls
// open_draws before it uses the others.
class navigation : public indtest::started_program {
protected:
    // `n` draws whose values run 0..9 over and over.
    static void open_draws(int n)
    {
        use_draws(n);
        // Draws count from 1, so draw 10 holds 0 and draw 47 holds 7. The same value comes back
        // every ten draws, which the omission numbers below rely on.
        for (int32_t i = 1; i <= n; ++i)
            dm.record(i)[tdrawrec::value] = i % 10;
        // The values are written before the window opens, because opening already charts what the
        // store holds.
        open_zbpxz(0, 9, QStringLiteral("测试"), QStringLiteral("z_hw"), QString(), zbpxz_showing::docked);
    }
    static Tf_zbpxz& w() { return *f_zbpxz; }
    static void show_page(int p) { w().pc_zbpxz->setCurrentIndex(p); }
    // Calls the tick handler whether or not the timer is running, so a test can step a chart
    // without starting it.
    static void tick(QTimer* t) { w().scroll_timer_tick(t); }
    static void choose(QComboBox* c, const QString& text)
    {
        // findText gives -1 for a missing text. The assertion then leaves only this helper, and
        // the test itself goes on.
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << qPrintable(text);
        c->setCurrentIndex(i);
        // In Qt, setCurrentIndex raises currentIndexChanged but not activated, which is kept for a
        // choice by the user. It is emitted by hand so that handlers on either signal run.
        Q_EMIT c->activated(i);
    }
    static std::vector<QTimer*> timers()
    {
        return {w().t_jzzs_scroll, w().t_sjfbd_scroll, w().t_tyzsd_scroll, w().t_ylzzs_scroll,
                w().t_ftc_scroll,  w().t_ylfbd_scroll, w().t_txd_scroll};
    }
    static int running()
    {
        // isActive adds 0 or 1, so the result is the number of timers running at once, on whatever
        // page they belong to.
        int n = 0;
        for (QTimer* t : timers())
            n += t->isActive();
        return n;
    }
};

TEST_F(navigation, SpeedsGoToTheActivePagesTimer)
{
    open_draws(30);
    // Every timer starts idle at 1000 ms, the state that the ticked stop and slow items describe.
    for (QTimer* t : timers()) {
        EXPECT_EQ(t->interval(), 1000);
        EXPECT_FALSE(t->isActive());
    }
    EXPECT_TRUE(w().mi_zsd_stop->isChecked());
    EXPECT_TRUE(w().mi_zsd_slow->isChecked());
    EXPECT_TRUE(w().pm_item_ballnum->isChecked());
    // Each row triggers a speed while its page shows and names the one timer that must take it.
    // The two menus have their own scales: very quick is 300 ms in the chart menu but 200 ms in
    // the grid menu, while the middle speed is 800 ms in both.
    const struct {
        int page;
        QAction* item;
        QTimer* timer;
        int ms;
    } cases[] = {
        {Tf_zbpxz::pg_jzzs, w().mi_zsd_veryquick, w().t_jzzs_scroll, 300},
        {Tf_zbpxz::pg_ftc, w().mi_zsd_mid, w().t_ftc_scroll, 800},
        {Tf_zbpxz::pg_ylzzs, w().mi_zsd_quick, w().t_ylzzs_scroll, 500},
        {Tf_zbpxz::pg_ylfbd, w().pm_item_veryquick, w().t_ylfbd_scroll, 200},
        {Tf_zbpxz::pg_txd, w().pm_item_mid, w().t_txd_scroll, 800},
    };
    // The order of the rows matters for the checks after the loop: quick is the last speed chosen
    // in the chart menu, mid the last in the grid menu.
    for (const auto& c : cases) {
        show_page(c.page);
        c.item->trigger();
        EXPECT_EQ(c.timer->interval(), c.ms) << qPrintable(c.timer->objectName());
        EXPECT_TRUE(c.item->isChecked());
    }
    // The ticks are shared; the other timers keep their own intervals.
    EXPECT_FALSE(w().mi_zsd_veryquick->isChecked());
    EXPECT_TRUE(w().mi_zsd_quick->isChecked());
    EXPECT_FALSE(w().mi_zsd_slow->isChecked());
    // The first row gave this timer 300 ms, and the speeds chosen later on other pages did not
    // reach it.
    EXPECT_EQ(w().t_jzzs_scroll->interval(), 300);
    // No speed was chosen on this timer's page, so it still has the interval it opened with.
    EXPECT_EQ(w().t_sjfbd_scroll->interval(), 1000);
    EXPECT_FALSE(w().pm_item_veryquick->isChecked());
    // A page without a chart timer sets nothing.
    show_page(Tf_zbpxz::pg_tjt);
    // The slow item would mean 1000 ms, so the 500 ms left on the omission trend's timer shows
    // that the trigger did not fall through to the last chart page.
    w().mi_zsd_slow->trigger();
    EXPECT_EQ(w().t_ylzzs_scroll->interval(), 500);
}

TEST_F(navigation, ChartAutoScrollStopsAtTheNewestDrawAndOffItsPage)
{
    open_draws(50);
    // The cursor is placed before the page is shown, and showing the page brings its bar to 47.
    dm.setrecno(47);
    show_page(Tf_zbpxz::pg_jzzs);
    QScrollBar* bar = w().vpc->sb_zhzs_h;
    EXPECT_EQ(bar->value(), 47);
    w().mi_zsd_start->trigger();
    EXPECT_TRUE(w().t_jzzs_scroll->isActive());
    EXPECT_TRUE(w().mi_zsd_start->isChecked());
    EXPECT_FALSE(w().mi_zsd_stop->isChecked());
    // The first three ticks go from 47 to 50. The last two find no newer draw and must change
    // nothing.
    for (int i = 0; i < 5; ++i)
        tick(w().t_jzzs_scroll);
    EXPECT_EQ(bar->value(), 50);
    EXPECT_EQ(dm.recno(), 50);
    // Reaching the newest draw does not stop the timer, so a change of direction takes effect at
    // the next tick without a new start.
    EXPECT_TRUE(w().t_jzzs_scroll->isActive());
    w().mi_zsd_left->trigger();
    EXPECT_FALSE(w().mi_zsd_right->isChecked());
    tick(w().t_jzzs_scroll);
    EXPECT_EQ(dm.recno(), 49);

    // Off its page the timer stops at its next tick and the ticks show it.
    show_page(Tf_zbpxz::pg_tjt);
    EXPECT_TRUE(w().t_jzzs_scroll->isActive());
    tick(w().t_jzzs_scroll);
    EXPECT_FALSE(w().t_jzzs_scroll->isActive());
    EXPECT_TRUE(w().mi_zsd_stop->isChecked());
    EXPECT_FALSE(w().mi_zsd_start->isChecked());
    // The tick that stops the timer moves nothing: the direction is still left, yet the cursor
    // stays at 49.
    EXPECT_EQ(dm.recno(), 49);

    // On a page without a chart timer only the ticks change.
    w().mi_zsd_start->trigger();
    EXPECT_TRUE(w().mi_zsd_start->isChecked());
    // The start item is ticked here although no timer runs, so the tick alone does not tell
    // whether a chart is moving.
    EXPECT_EQ(running(), 0);
    w().mi_zsd_stop->trigger();
    EXPECT_FALSE(w().mi_zsd_start->isChecked());
}

TEST_F(navigation, SignalTickMovesTheCursorAndRedrawsAtTheEndsToo)
{
    open_draws(20);
    dm.setrecno(19);
    // The signal page is already in front after opening, so no page change follows setrecno. The
    // redraw is called directly to bring the page to draw 19.
    w().redraw_signal_page();
    w().mi_zsd_start->trigger();
    EXPECT_TRUE(w().t_ftc_scroll->isActive());
    tick(w().t_ftc_scroll);
    EXPECT_EQ(dm.recno(), 20);
    EXPECT_EQ(w().sb_ftc_kxd->value(), 20);
    // At the end the cursor stays and the page is drawn again.
    w().sg_ftc_signal->set_current(1, 1);
    tick(w().t_ftc_scroll);
    EXPECT_EQ(dm.recno(), 20);
    EXPECT_EQ(w().sg_ftc_signal->col(), w().sg_ftc_signal->col_count() - 1);
    w().mi_zsd_left->trigger();
    tick(w().t_ftc_scroll);
    EXPECT_EQ(dm.recno(), 19);
    show_page(Tf_zbpxz::pg_change);
    // The direction is left and draw 18 exists, so a cursor still at 19 shows that the stopping
    // tick returns before it moves.
    tick(w().t_ftc_scroll);
    EXPECT_FALSE(w().t_ftc_scroll->isActive());
    EXPECT_EQ(dm.recno(), 19);
}

TEST_F(navigation, ClosingTheWindowStopsItsTimers)
{
    open_draws(30);
    show_page(Tf_zbpxz::pg_jzzs);
    w().mi_zsd_start->trigger();
    // The chart timer keeps running after the page change, because it would stop only at a tick
    // and none is fired. Starting the grid timer as well gives two running timers, one from each
    // menu.
    show_page(Tf_zbpxz::pg_ylfbd);
    w().pm_item_startmove->trigger();
    EXPECT_EQ(running(), 2);
    // Closing must reset the start and stop ticks of both menus, not just stop the timers.
    f_zbpxz->close();
    EXPECT_EQ(running(), 0);
    EXPECT_TRUE(w().mi_zsd_stop->isChecked());
    EXPECT_FALSE(w().mi_zsd_start->isChecked());
    EXPECT_TRUE(w().N_stopmove->isChecked());
    EXPECT_FALSE(w().pm_item_startmove->isChecked());
}

TEST_F(navigation, ScrollBarsMoveWhatTheirPagesShow)
{
    open_draws(60);
    const struct {
        int page;
        QScrollBar* bar;
    } cursor_bars[] = {
        {Tf_zbpxz::pg_jzzs, w().vpc->sb_zhzs_h},         {Tf_zbpxz::pg_mlsjfbd, w().vpc->sb_mlsjfbd_h},
        {Tf_zbpxz::pg_mlsjtyzsd, w().vpc->sb_mlsjtyzsd_h}, {Tf_zbpxz::pg_ylzzs, w().sb_ylzzs_h},
        {Tf_zbpxz::pg_yszsd, w().vpc->sb_yszsd_h},       {Tf_zbpxz::pg_tzd, w().vpc->sb_tzd_h},
        {Tf_zbpxz::pg_change, w().vpc->sb_change_h},
    };
    // The bars are set to 11, 12 and so on up to 17. Each gets a position different from the
    // cursor's, since a scroll bar set to the value it already has emits no signal.
    int32_t at = 10;
    for (const auto& c : cursor_bars) {
        show_page(c.page);
        // Taken after the page is shown, so that a difference can come only from moving the bar.
        const QImage before = w().image(c.page)->picture().image();
        c.bar->setValue(++at);
        EXPECT_EQ(dm.recno(), at) << qPrintable(c.bar->objectName());
        EXPECT_NE(w().image(c.page)->picture().image(), before) << qPrintable(c.bar->objectName());
    }
    // The omission trend's columns follow the cursor.
    EXPECT_EQ(dm.record(at)[tdrawrec::value_yl], 9);

    // The segment bar counts from the other end: at its maximum the newest segment shows.
    show_page(Tf_zbpxz::pg_sjzfdzs);
    w().sb_sjzfdzs_h->setValue(w().sb_sjzfdzs_h->maximum());
    EXPECT_EQ(w().seg_shown, 1);
    w().sb_sjzfdzs_h->setValue(w().sb_sjzfdzs_h->minimum());
    EXPECT_EQ(w().seg_shown, w().seg_count);

    show_page(Tf_zbpxz::pg_dgqzylzs);
    w().sb_dgqzylzzs_h->setValue(2);
    EXPECT_EQ(w().dg_first, 2);
}

TEST_F(navigation, PeriodSelectorsOfTheCountingPages)
{
    open_draws(150);
    show_page(Tf_zbpxz::pg_tjt);
    EXPECT_EQ(w().sb_tjt->maximum(), 150);
    EXPECT_EQ(w().sb_tjt->value(), 100);
    choose(w().combo_tjt_nearqs, QStringLiteral("所有"));
    EXPECT_EQ(w().sb_tjt->value(), 150);
    // tjt_draws is the number of draws counted. It is checked beside the bar because the bar could
    // move without a new count.
    EXPECT_EQ(w().tjt_draws, 150);
    // The bar writes its position into the combo without the combo moving it back.
    w().sb_tjt->setValue(37);
    EXPECT_EQ(w().combo_tjt_nearqs->currentText(), QStringLiteral("37"));
    EXPECT_EQ(w().tjt_draws, 37);
    EXPECT_EQ(w().value_counts[7].n, 4);  // draws 114..150: 117, 127, 137, 147
    choose(w().combo_tjt_nearqs, QStringLiteral("20"));
    EXPECT_EQ(w().sb_tjt->value(), 20);
    EXPECT_EQ(w().tjt_draws, 20);

    // In this mode the period comes from the two issue boxes, so the combo and the bar of the
    // other mode are disabled.
    QTest::mouseClick(w().rb_tjt_self, Qt::LeftButton);
    EXPECT_EQ(w().l_tjt->text(), QStringLiteral("共100期"));
    EXPECT_EQ(w().tjt_draws, 100);
    EXPECT_TRUE(w().me_from->isEnabled());
    EXPECT_FALSE(w().combo_tjt_nearqs->isEnabled());
    EXPECT_FALSE(w().sb_tjt->isEnabled());
    // With 150 draws the last issue is 2010150, so starting at 2010141 leaves ten draws.
    choose(w().me_from, QStringLiteral("2010141"));
    EXPECT_EQ(w().l_tjt->text(), QStringLiteral("共10期"));
    EXPECT_EQ(w().tjt_draws, 10);
    // Going back brings the last count of that mode, 20, into force again and clears the label of
    // the issue range.
    QTest::mouseClick(w().rb_tjt_nearqs, Qt::LeftButton);
    EXPECT_TRUE(w().l_tjt->text().isEmpty());
    EXPECT_FALSE(w().me_to->isEnabled());
    EXPECT_TRUE(w().sb_tjt->isEnabled());
    EXPECT_EQ(w().tjt_draws, 20);

    show_page(Tf_zbpxz::pg_fxtj);
    QTest::mouseClick(w().rb_fxtj_self, Qt::LeftButton);
    EXPECT_EQ(w().l_fxtj->text(), QStringLiteral("共100期"));
    EXPECT_FALSE(w().sb_fxtj->isEnabled());
    w().rb_fxtj_nearqs->setChecked(true);
    w().sb_fxtj->setValue(45);
    EXPECT_EQ(w().combo_fxtj_nearqs->currentText(), QStringLiteral("45"));

    show_page(Tf_zbpxz::pg_ylcstjt);
    // The range opens on the newest 100 draws, issues 2010051 to 2010150. Ending it at 2010140
    // leaves 90, and starting at 2010131 after that leaves 10.
    EXPECT_EQ(w().ylcs_draws, 100);
    choose(w().me_ylcsto, QStringLiteral("2010140"));
    EXPECT_EQ(w().ylcs_draws, 90);
    choose(w().me_ylcsfrom, QStringLiteral("2010131"));
    EXPECT_EQ(w().ylcs_draws, 10);
}

TEST_F(navigation, YAxisOptionsOfTheOmissionTrend)
{
    open_draws(60);
    show_page(Tf_zbpxz::pg_ylzzs);
    EXPECT_FALSE(w().cb_ylzzs_y_max->isEnabled());
    // The box with the fixed maximum can be used only while its radio button is chosen.
    QTest::mouseClick(w().rb_ylzzs_y_max, Qt::LeftButton);
    EXPECT_TRUE(w().cb_ylzzs_y_max->isEnabled());
    choose(w().cb_ylzzs_y_max, QStringLiteral("20"));
    EXPECT_EQ(w().coord.ymax, 20);
    QTest::mouseClick(w().rb_ylzzs_dt, Qt::LeftButton);
    EXPECT_FALSE(w().cb_ylzzs_y_max->isEnabled());
    // Values repeat every ten draws, so no omission here is above 9. The automatic scale must drop
    // the fixed maximum of 20.
    EXPECT_NE(w().coord.ymax, 20);
}

TEST_F(navigation, GridMenuTicksBallStylesAndItsTimers)
{
    open_draws(30);
    show_page(Tf_zbpxz::pg_ylfbd);
    // The row for ballnum comes last because that style is ticked at opening. The other three
    // therefore prove a change, and the last one proves the way back to style 0.
    const struct {
        QAction* item;
        uint8_t style;
    } styles[] = {{w().pm_item_square, 3}, {w().pm_item_ball, 1}, {w().pm_item_squarenum, 2}, {w().pm_item_ballnum, 0}};
    for (const auto& s : styles) {
        s.item->trigger();
        EXPECT_EQ(w().ball_style, s.style);
        // Exactly one of the four items may be ticked after each choice.
        for (QAction* a : {w().pm_item_ballnum, w().pm_item_ball, w().pm_item_squarenum, w().pm_item_square})
            EXPECT_EQ(a->isChecked(), a == s.item);
    }
    w().pm_item_startmove->trigger();
    EXPECT_TRUE(w().t_ylfbd_scroll->isActive());
    EXPECT_FALSE(w().N_stopmove->isChecked());
    w().n_scroll_up->trigger();
    EXPECT_FALSE(w().N_scroll_down->isChecked());
    show_page(Tf_zbpxz::pg_txd);
    tick(w().t_ylfbd_scroll);
    EXPECT_FALSE(w().t_ylfbd_scroll->isActive());
    EXPECT_TRUE(w().N_stopmove->isChecked());
    EXPECT_FALSE(w().pm_item_startmove->isChecked());
    // The menu opens beside the pointer.
    w().popup_grid_menu(w().sg_txd, QPoint(100, 100));
    EXPECT_TRUE(w().pm1->isVisible());
    // Hidden again so that no open popup is left behind to catch the input of what follows.
    w().pm1->hide();
}

TEST_F(navigation, GridTimersScrollTheTablesWithinTheirRows)
{
    open_draws(200);
    ASSERT_TRUE(w().sg_ylfbd && w().sg_txd);
    const struct {
        int page;
        QTimer* timer;
        platform::string_grid* grid;
        // The topmost row that scrolling may reach, which differs between the two tables.
        int first_row;
    } cases[] = {
        {Tf_zbpxz::pg_ylfbd, w().t_ylfbd_scroll, w().sg_ylfbd, 1},
        {Tf_zbpxz::pg_txd, w().t_txd_scroll, w().sg_txd, 2},
    };
    for (const auto& c : cases) {
        show_page(c.page);
        // Sets the direction only; neither timer is started here. The first pass ends with the
        // direction up, so each pass has to choose down again.
        w().N_scroll_down->trigger();
        c.grid->set_top_row(c.first_row);
        tick(c.timer);
        EXPECT_EQ(c.grid->top_row(), c.first_row + 1);
        w().n_scroll_up->trigger();
        // One tick undoes the step down, and the other two must be held at the first row.
        for (int i = 0; i < 3; ++i)
            tick(c.timer);
        EXPECT_EQ(c.grid->top_row(), c.first_row);
    }
}

TEST_F(navigation, ABallStyleRebuildsTheActiveTable)
{
    open_draws(60);
    ASSERT_TRUE(w().sg_ylfbd);
    show_page(Tf_zbpxz::pg_ylfbd);
    const QImage balls = w().sg_ylfbd->render_to_image();
    w().pm_item_square->trigger();
    EXPECT_NE(w().sg_ylfbd->render_to_image(), balls);
    w().pm_item_ballnum->trigger();
    // Returning to the first style gives the same picture pixel for pixel, so the rebuild carries
    // nothing over from the style before.
    EXPECT_EQ(w().sg_ylfbd->render_to_image(), balls);
}

} // namespace
