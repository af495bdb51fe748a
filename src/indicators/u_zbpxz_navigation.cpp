// The navigation of the analysis window: the popup menus of the chart images and of the two
// tables with their auto-scroll timers, the change handlers of the pages' scroll bars, the period
// selectors of the two counting pages, the issue range of the omission statistics and the y-axis
// options of the omission value chart. Each control moves a position or a setting and asks its
// page to draw.
#include "core/shared_state.h"
#include "indicators/u_zbpxz.h"
#include "indicators/u_zbpxz_pages.h"
#include "indicators/zbpxz_stats.h"
#include "indicators/zbpxz_value_pages.h"
#include "platform/combo_box.h"
#include "platform/image_view.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

// What a scroll bar's position means for its page.
enum class position_of { cursor, segment, first_entry };

// Ties a page to its scroll bar, to the state the bar's position sets and to the drawing that
// follows. The rows hold no window: bar and redraw receive it as an argument, so one static table
// can serve any instance.
struct bar_def {
    int page;
    std::function<QScrollBar*(Tf_zbpxz&)> bar;
    position_of meaning;
    std::function<void(Tf_zbpxz&)> redraw;
};

// The chart timers: a tick on the signal page moves the cursor itself, elsewhere the page's bar.
struct chart_timer_def {
    int page;
    // Names the member rather than a timer, so build_navigation can fill it in and
    // scroll_timer_tick can compare it with the timer that fired.
    QTimer* Tf_zbpxz::*timer;
    const char* name;
    // Empty for the signal page, which has no bar to move. Test it before calling, since calling
    // an empty std::function throws.
    std::function<QScrollBar*(Tf_zbpxz&)> bar;
};

// The table timers scroll their grid no higher than its first scrolling row.
struct grid_timer_def {
    int page;
    QTimer* Tf_zbpxz::*timer;
    const char* name;
    platform::string_grid* Tf_zbpxz::*grid;
    // Scrolling up stops when this row is the top one: 1 for one table, 2 for the other.
    int first_row;
};

// The returned function reads vpc when it is called, not when the table is built, so the table may
// exist before the bar does.
std::function<QScrollBar*(Tf_zbpxz&)> value_bar(QScrollBar* value_page_controls::*bar)
{
    return [bar](Tf_zbpxz& f) { return f.vpc->*bar; };
}
// The same for a bar that is a member of the window itself.
std::function<QScrollBar*(Tf_zbpxz&)> own_bar(QScrollBar* Tf_zbpxz::*bar)
{
    return [bar](Tf_zbpxz& f) { return f.*bar; };
}

// Built on the first call and shared from then on.
const std::vector<bar_def>& bar_defs()
{
    using vp = value_page_controls;
    static const std::vector<bar_def> defs = {
        {Tf_zbpxz::pg_jzzs, value_bar(&vp::sb_zhzs_h), position_of::cursor,
         [](Tf_zbpxz& f) { f.draw_average_chart(); }},
        {Tf_zbpxz::pg_mlsjfbd, value_bar(&vp::sb_mlsjfbd_h), position_of::cursor,
         [](Tf_zbpxz& f) { f.draw_distribution_chart(); }},
        {Tf_zbpxz::pg_mlsjtyzsd, value_bar(&vp::sb_mlsjtyzsd_h), position_of::cursor,
         [](Tf_zbpxz& f) { f.draw_field_chart(); }},
        {Tf_zbpxz::pg_sjzfdzs, own_bar(&Tf_zbpxz::sb_sjzfdzs_h), position_of::segment,
         [](Tf_zbpxz& f) { f.draw_segment_chart(); }},
        {Tf_zbpxz::pg_ylzzs, own_bar(&Tf_zbpxz::sb_ylzzs_h), position_of::cursor,
         [](Tf_zbpxz& f) {
             // The handler has already moved the cursor when this runs. The columns are computed
             // for that position first, because the trend reads them from the records.
             f.calc_yl_columns();
             f.draw_omission_trend();
         }},
        {Tf_zbpxz::pg_dgqzylzs, own_bar(&Tf_zbpxz::sb_dgqzylzzs_h), position_of::first_entry,
         [](Tf_zbpxz& f) { f.draw_value_omission_chart(); }},
        {Tf_zbpxz::pg_yszsd, value_bar(&vp::sb_yszsd_h), position_of::cursor,
         [](Tf_zbpxz& f) { f.draw_remainder_chart(); }},
        {Tf_zbpxz::pg_tzd, value_bar(&vp::sb_tzd_h), position_of::cursor, [](Tf_zbpxz& f) { f.draw_feature_chart(); }},
        {Tf_zbpxz::pg_change, value_bar(&vp::sb_change_h), position_of::cursor,
         [](Tf_zbpxz& f) { f.draw_change_chart(); }},
    };
    return defs;
}

// Each row is matched in two ways: by page when a menu item looks for the timer to run, and by
// timer when a tick arrives.
const std::vector<chart_timer_def>& chart_timers()
{
    using vp = value_page_controls;
    static const std::vector<chart_timer_def> defs = {
        {Tf_zbpxz::pg_jzzs, &Tf_zbpxz::t_jzzs_scroll, "t_jzzs_scroll", value_bar(&vp::sb_zhzs_h)},
        {Tf_zbpxz::pg_mlsjfbd, &Tf_zbpxz::t_sjfbd_scroll, "t_sjfbd_scroll", value_bar(&vp::sb_mlsjfbd_h)},
        {Tf_zbpxz::pg_mlsjtyzsd, &Tf_zbpxz::t_tyzsd_scroll, "t_tyzsd_scroll", value_bar(&vp::sb_mlsjtyzsd_h)},
        {Tf_zbpxz::pg_ylzzs, &Tf_zbpxz::t_ylzzs_scroll, "t_ylzzs_scroll", own_bar(&Tf_zbpxz::sb_ylzzs_h)},
        {Tf_zbpxz::pg_ftc, &Tf_zbpxz::t_ftc_scroll, "t_ftc_scroll", nullptr},
    };
    return defs;
}

// Plain pointers and numbers allow a constexpr table here, which the std::function in the chart
// rows does not.
constexpr grid_timer_def grid_timers[] = {
    {Tf_zbpxz::pg_ylfbd, &Tf_zbpxz::t_ylfbd_scroll, "t_ylfbd_scroll", &Tf_zbpxz::sg_ylfbd, 1},
    {Tf_zbpxz::pg_txd, &Tf_zbpxz::t_txd_scroll, "t_txd_scroll", &Tf_zbpxz::sg_txd, 2},
};

// The speed items of both menus and their intervals in ms: charts, tables.
struct speed_def {
    QAction* Tf_zbpxz::*chart_item;
    QAction* Tf_zbpxz::*grid_item;
    const char* chart_name;
    const char* grid_name;
    const char* caption;
    int chart_ms;
    int grid_ms;
};
// The 1000 ms row is the one ticked at the start, and make_timer gives each timer the same
// interval. Change both together, or the menu shows a speed the timers do not have.
constexpr speed_def speeds[] = {
    {&Tf_zbpxz::mi_zsd_slow, &Tf_zbpxz::pm_item_slow, "mi_zsd_slow", "pm_item_slow", "慢速", 1000, 1000},
    {&Tf_zbpxz::mi_zsd_mid, &Tf_zbpxz::pm_item_mid, "mi_zsd_mid", "pm_item_mid", "中速", 800, 800},
    {&Tf_zbpxz::mi_zsd_quick, &Tf_zbpxz::pm_item_quick, "mi_zsd_quick", "pm_item_quick", "快速", 500, 500},
    {&Tf_zbpxz::mi_zsd_veryquick, &Tf_zbpxz::pm_item_veryquick, "mi_zsd_veryquick", "pm_item_veryquick", "特快", 300,
     200},
};

struct ball_def {
    QAction* Tf_zbpxz::*item;
    const char* name;
    const char* caption;
};
// The position in this table is the number stored in ball_style, from 0 for ball with figure to 3
// for plain square. Reordering the rows changes what each style number means.
constexpr ball_def ball_items[] = {
    {&Tf_zbpxz::pm_item_ballnum, "pm_item_ballnum", "球+数字"},
    {&Tf_zbpxz::pm_item_ball, "pm_item_ball", "球"},
    {&Tf_zbpxz::pm_item_squarenum, "pm_item_squarenum", "方块+数字"},
    {&Tf_zbpxz::pm_item_square, "pm_item_square", "方块"},
};

// Creates a checkable item and returns it for the caller to store. The object name is the member's
// own name, the caption the text shown.
QAction* item(QMenu* menu, const char* name, const char* caption, bool ticked = false)
{
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(true);
    a->setChecked(ticked);
    return a;
}

// Ticks `chosen` and unticks the others of its family.
void tick(QAction* chosen, std::initializer_list<QAction*> family)
{
    // Qt flips a checkable action before it emits triggered, so choosing the ticked item again
    // would untick it. Setting each state outright leaves exactly the chosen one ticked.
    for (QAction* a : family)
        a->setChecked(a == chosen);
}

// Positions count from 1. One outside the records is ignored and leaves the cursor where it is,
// which covers an empty record set too.
void move_cursor_to(int pos)
{
    if (pos >= 1 && pos <= dm.recordcount())
        dm.setrecno(pos);
}

} // namespace

// The pages, their bars, combos, radio buttons and images must exist before this runs, since their
// signals are connected here and some are used directly.
void Tf_zbpxz::build_navigation()
{
    // Asks for the current page at each call, so a menu item acts on the page showing when it is
    // chosen.
    const auto active = [this] { return pc_zbpxz->currentIndex(); };

    // ---- the chart menu and its timers ----
    pm_zsd = new QMenu(this);
    pm_zsd->setObjectName(QStringLiteral("pm_zsd"));
    mi_zsd_start = item(pm_zsd, "mi_zsd_start", "开始滚动");
    mi_zsd_stop = item(pm_zsd, "mi_zsd_stop", "停止滚动", true);
    QMenu* direction = pm_zsd->addMenu(QStringLiteral("滚动方向"));
    mi_zsd_right = item(direction, "mi_zsd_right", "向右滚动", true);
    mi_zsd_left = item(direction, "mi_zsd_left", "向左滚动");
    QMenu* speed = pm_zsd->addMenu(QStringLiteral("滚动速度"));
    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    QMenu* mode = pm1->addMenu(QStringLiteral("显示模式"));
    for (const ball_def& d : ball_items)
        this->*d.item = item(mode, d.name, d.caption, d.item == &Tf_zbpxz::pm_item_ballnum);
    pm1->addSeparator();
    pm_item_startmove = item(pm1, "pm_item_startmove", "开始滚动");
    N_stopmove = item(pm1, "N_stopmove", "停止滚动", true);
    QMenu* grid_direction = pm1->addMenu(QStringLiteral("滚动方向"));
    N_scroll_down = item(grid_direction, "N_scroll_down", "向下滚动", true);
    n_scroll_up = item(grid_direction, "n_scroll_up", "向上滚动");
    QMenu* grid_speed = pm1->addMenu(QStringLiteral("滚动速度"));
    // One table fills both speed menus, so a chart speed and its table counterpart share a caption
    // while their intervals may differ, as 300 and 200 ms do for the fastest.
    for (const speed_def& d : speeds) {
        this->*d.chart_item = item(speed, d.chart_name, d.caption, d.chart_ms == 1000);
        this->*d.grid_item = item(grid_speed, d.grid_name, d.caption, d.grid_ms == 1000);
    }

    // Makes a stopped timer owned by the window and stores it in the member named by slot. The
    // handler passes the timer itself on, so one method can serve them all.
    const auto make_timer = [this](QTimer* Tf_zbpxz::*slot, const char* name) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(1000);
        this->*slot = t;
        connect(t, &QTimer::timeout, this, [this, t] { scroll_timer_tick(t); });
    };
    for (const chart_timer_def& d : chart_timers())
        make_timer(d.timer, d.name);
    for (const grid_timer_def& d : grid_timers)
        make_timer(d.timer, d.name);
    // Finds the chart timer of the current page, or null on a page without one. Callers have to
    // allow for null.
    const auto chart_timer = [this, active]() -> QTimer* {
        for (const chart_timer_def& d : chart_timers())
            if (d.page == active())
                return this->*d.timer;
        return nullptr;
    };
    const auto grid_timer = [this, active]() -> QTimer* {
        for (const grid_timer_def& d : grid_timers)
            if (d.page == active())
                return this->*d.timer;
        return nullptr;
    };
    // Does nothing for a page without a timer. Starting a timer that already runs restarts its
    // interval.
    const auto run = [](QTimer* t, bool on) {
        if (t)
            on ? t->start() : t->stop();
    };

    // The lambdas chart_timer and run are locals of this method, so the handler copies them.
    // Capturing them by reference would leave it with dangling references once the menu is in use.
    connect(mi_zsd_start, &QAction::triggered, this, [=, this] {
        tick(mi_zsd_start, {mi_zsd_start, mi_zsd_stop});
        run(chart_timer(), true);
    });
    connect(mi_zsd_stop, &QAction::triggered, this, [=, this] {
        tick(mi_zsd_stop, {mi_zsd_start, mi_zsd_stop});
        run(chart_timer(), false);
    });
    connect(pm_item_startmove, &QAction::triggered, this, [=, this] {
        tick(pm_item_startmove, {pm_item_startmove, N_stopmove});
        run(grid_timer(), true);
    });
    connect(N_stopmove, &QAction::triggered, this, [=, this] {
        tick(N_stopmove, {pm_item_startmove, N_stopmove});
        run(grid_timer(), false);
    });
    // Choosing a direction only moves the tick. scroll_timer_tick reads the ticked item each time,
    // so a running scroll turns round at its next step.
    for (QAction* a : {mi_zsd_right, mi_zsd_left})
        connect(a, &QAction::triggered, this, [this, a] { tick(a, {mi_zsd_right, mi_zsd_left}); });
    for (QAction* a : {N_scroll_down, n_scroll_up})
        connect(a, &QAction::triggered, this, [this, a] { tick(a, {N_scroll_down, n_scroll_up}); });
    for (const speed_def& d : speeds) {
        connect(this->*d.chart_item, &QAction::triggered, this, [=, this] {
            tick(this->*d.chart_item, {mi_zsd_slow, mi_zsd_mid, mi_zsd_quick, mi_zsd_veryquick});
            // The new interval goes to the current page's timer. A running timer carries on at the
            // new speed without being started again.
            if (QTimer* t = chart_timer())
                t->setInterval(d.chart_ms);
        });
        connect(this->*d.grid_item, &QAction::triggered, this, [=, this] {
            tick(this->*d.grid_item, {pm_item_slow, pm_item_mid, pm_item_quick, pm_item_veryquick});
            if (QTimer* t = grid_timer())
                t->setInterval(d.grid_ms);
        });
    }
    for (size_t k = 0; k < std::size(ball_items); ++k) {
        connect(this->*ball_items[k].item, &QAction::triggered, this, [=, this] {
            tick(this->*ball_items[k].item, {pm_item_ballnum, pm_item_ball, pm_item_squarenum, pm_item_square});
            // The style is stored before either grid is rebuilt, and only the table that is
            // showing is rebuilt here.
            ball_style = uint8_t(k);
            if (active() == pg_ylfbd)
                build_ylfbd_grid();
            else if (active() == pg_txd)
                build_txd_grid();
        });
    }
    for (platform::image_view* img : {i_ftc_kxd, i_zhzs, i_mlsjfbd, i_mlsjtyzsd, i_ylzzs}) {
        // Qt emits customContextMenuRequested only under this policy. The signal gives the
        // position in the image's own coordinates, hence the mapping to global ones for the popup.
        img->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(img, &QWidget::customContextMenuRequested, this,
                [this, img](const QPoint& p) { pm_zsd->popup(img->mapToGlobal(p)); });
    }

    // ---- the scroll bars under the charts ----
    for (const bar_def& d : bar_defs()) {
        connect(d.bar(*this), &QScrollBar::valueChanged, this, [this, d](int pos) {
            // The position is stored first, since the redraw reads it from the shared cursor,
            // seg_shown or dg_first and takes no position as an argument.
            switch (d.meaning) {
            case position_of::cursor: move_cursor_to(pos); break;
            // The segment bar runs backwards: with 10 segments, position 10 shows segment 1 and
            // position 1 shows segment 10.
            case position_of::segment: seg_shown = seg_count - pos + 1; break;
            case position_of::first_entry: dg_first = pos; break;
            }
            d.redraw(*this);
            image(d.page)->refresh();
        });
    }

    // ---- the period selectors: "近" N draws on a bar, or a custom issue range ----
    struct period_def {
        QRadioButton* near_;
        QComboBox* combo;
        QScrollBar* bar;
        QRadioButton* self;
        QComboBox* from;
        QComboBox* to;
        QLabel* label;
        std::function<void()> recount;
    };
    // This array ends with the method, so the handlers below capture d by value. The widgets it
    // points to belong to the window.
    const period_def periods[] = {
        {rb_tjt_nearqs, combo_tjt_nearqs, sb_tjt, rb_tjt_self, me_from, me_to, l_tjt,
         [this] {
             count_values();
             draw_count_chart();
         }},
        {rb_fxtj_nearqs, combo_fxtj_nearqs, sb_fxtj, rb_fxtj_self, cb_fxtj_from, cb_fxtj_to, l_fxtj,
         [this] { draw_item_stats(); }},
    };
    for (const period_def& d : periods) {
        zbpxz_page::show_any_text(d.combo);
        const auto count_label = [d] {
            // Both ends belong to the range, hence the 1: records 5 to 14 make 10 draws.
            const int32_t n = zbpxz_stats::record_of(dm, zbpxz_page::issue_in(d.to)) -
                              zbpxz_stats::record_of(dm, zbpxz_page::issue_in(d.from)) + 1;
            d.label->setText(QStringLiteral("共") + QString::number(n) + QStringLiteral("期"));
        };
        // The combo shows the bar's position without running its own handler.
        connect(d.bar, &QScrollBar::valueChanged, this, [d](int pos) {
            platform::set_value(d.combo, QString::number(pos));
            d.recount();
        });
        connect(d.combo, &QComboBox::activated, this, [d] {
            // The entry 所有 stands for all draws and puts the bar at its maximum. Any other text
            // becomes a number of draws through recent_draws.
            zbpxz_page::set_period_bar(d.bar, d.bar->maximum(),
                                       d.combo->currentText() == QStringLiteral("所有")
                                           ? d.bar->maximum()
                                           : zbpxz_page::recent_draws(d.combo, dm));
            d.recount();
        });
        // Keeps exactly one pair of controls usable, the issue combos or the recent-draws combo
        // with its bar, so the inactive pair cannot start a recount.
        const auto choose = [d](bool custom) {
            d.from->setEnabled(custom);
            d.to->setEnabled(custom);
            d.combo->setEnabled(!custom);
            d.bar->setEnabled(!custom);
        };
        connect(d.self, &QRadioButton::toggled, this, [d, choose, count_label](bool on) {
            // Switching from one radio button to the other makes both emit toggled. Ignoring the
            // one switched off leaves a single recount for the change.
            if (!on)
                return;
            choose(true);
            count_label();
            d.recount();
        });
        connect(d.near_, &QRadioButton::toggled, this, [d, choose](bool on) {
            if (!on)
                return;
            d.label->clear();
            choose(false);
            d.recount();
        });
        for (QComboBox* c : {d.from, d.to})
            connect(c, &QComboBox::activated, this, [d, count_label] {
                count_label();
                d.recount();
            });
    }
    for (QComboBox* c : {me_ylcsfrom, me_ylcsto})
        connect(c, &QComboBox::activated, this, [this] {
            // The statistics come first, because the chart draws from the stored results and does
            // not look at the issue combos.
            calc_ylcs_stats(zbpxz_page::issue_in(me_ylcsfrom), zbpxz_page::issue_in(me_ylcsto));
            draw_omission_count_chart();
        });

    // ---- the y axis of 遗漏值走势 ----
    connect(rb_ylzzs_dt, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        // The dynamic axis takes its top from the data, so the list of limits has no effect and is
        // disabled.
        cb_ylzzs_y_max->setEnabled(false);
        calc_yl_columns();
        draw_omission_trend();
    });
    connect(rb_ylzzs_y_max, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        // The limit changes only the axis, so the chart is drawn again from the columns as they
        // are.
        cb_ylzzs_y_max->setEnabled(true);
        draw_omission_trend();
    });
    connect(cb_ylzzs_y_max, &QComboBox::activated, this, [this] { draw_omission_trend(); });
}

// Both tables share pm1, whose handlers find the timer by the current page, so the grid argument
// is not needed. The menu opens 5 pixels to the right of the given point.
void Tf_zbpxz::popup_grid_menu(platform::string_grid*, QPoint global_pos) { pm1->popup(global_pos + QPoint(5, 0)); }

// Finds the row whose member is the timer that fired, first among the charts and then among the
// tables, and takes one step in the ticked direction.
void Tf_zbpxz::scroll_timer_tick(QTimer* t)
{
    const int active = pc_zbpxz->currentIndex();
    for (const chart_timer_def& d : chart_timers()) {
        if (this->*d.timer != t)
            continue;
        // A timer left running after its page was changed stops itself at its next tick and puts
        // the menu back to stopped, so a hidden page does not scroll.
        if (d.page != active) {
            t->stop();
            tick(mi_zsd_stop, {mi_zsd_start, mi_zsd_stop});
            return;
        }
        const int by = mi_zsd_right->isChecked() ? 1 : -1;
        // No bar means the signal page: the shared cursor moves and the page is drawn directly.
        if (!d.bar) {
            dm.moveby(by);
            redraw_signal_page();
            return;
        }
        QScrollBar* bar = d.bar(*this);
        // The bar's valueChanged handler moves the position and redraws. Qt holds the value within
        // the bar's range and emits nothing when it stays the same, so at either end the timer
        // ticks on without effect.
        bar->setValue(bar->value() + by);
        return;
    }
    for (const grid_timer_def& d : grid_timers) {
        if (this->*d.timer != t)
            continue;
        if (d.page != active) {
            t->stop();
            tick(N_stopmove, {pm_item_startmove, N_stopmove});
            return;
        }
        platform::string_grid* g = this->*d.grid;
        // A tick may come while the table does not exist, and is then passed over.
        if (!g)
            return;
        if (N_scroll_down->isChecked()) {
            // The last row may become the top one: with 50 rows scrolling goes on until row 49 is
            // on top.
            if (g->top_row() < g->row_count() - 1)
                g->set_top_row(g->top_row() + 1);
        } else if (g->top_row() > d.first_row) {
            // With a first row of 2, a top row of 3 becomes 2 and stays there.
            g->set_top_row(g->top_row() - 1);
        }
        return;
    }
}

// Stops each timer whether or not it runs, which is harmless for an idle one, and ticks the stop
// item in both menus. The timers must have been made by build_navigation, as the pointers are used
// unchecked.
void Tf_zbpxz::stop_scroll_timers()
{
    for (const chart_timer_def& d : chart_timers())
        (this->*d.timer)->stop();
    for (const grid_timer_def& d : grid_timers)
        (this->*d.timer)->stop();
    tick(mi_zsd_stop, {mi_zsd_start, mi_zsd_stop});
    tick(N_stopmove, {pm_item_startmove, N_stopmove});
}
