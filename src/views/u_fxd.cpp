/*
 * Builds the trend analysis window and runs what its pages have in common. The constructor creates
 * the page controls first, then the controls, menus and timers that depend on them, and fills in
 * the start values last. Each showing of the window refills the shared lists, puts the store's
 * cursor back and shows the active page again through the same table that serves a tab change.
 * Menu items and scroll timers act on the page that is current, and a filter on the whole
 * application turns wheel and resize events into scrolling and redrawing.
 */
#include "views/fxd_omission_view.h"
#include "combination/u_zh.h"
#include "platform/combo_box.h"
#include "views/crosshair.h"
#include "core/draw_text.h"
#include "core/shared_state.h"
#include "platform/dialogs.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "platform/image_view.h"
#include "platform/string_grid.h"
#include "platform/shared_items.h"
#include "platform/typed_input.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

Tf_fxd* f_fxd = nullptr;

namespace {

// The zero-margin layout keeps the tab control as large as its parent. The parent must not have a
// layout yet, because Qt refuses a second one on the same widget.
QTabWidget* page_control(QWidget* parent, const char* name)
{
    auto* pc = new QTabWidget(parent);
    pc->setObjectName(QString::fromLatin1(name));
    auto* l = new QVBoxLayout(parent);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(pc);
    return pc;
}

QWidget* add_page(QTabWidget* pc, const char* name, const char* caption)
{
    // Created without a parent: addTab takes the page over, and the tab control deletes it.
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    pc->addTab(w, QString::fromUtf8(caption));
    return w;
}

// Later pages lay their controls out themselves; until they do, the controls that creation and
// showing fill stand in one row at the top of their page.
class row_placer {
public:
    explicit row_placer(QWidget* page) : page_(page) {}
    template <class W>
    W* add(W* w, int width)
    {
        w->setParent(page_);
        w->setGeometry(x_, 8, width, 24);
        // Moves the left edge past the control just placed plus a gap of 6. Widths 90, 70 and 150
        // put three controls at x = 8, 104 and 180, and the next one at 336.
        x_ += width + 6;
        return w;
    }

private:
    QWidget* page_;
    int x_ = 8;
};

QComboBox* combo(const char* name, bool editable = false)
{
    auto* cb = new platform::combo_box;
    cb->setObjectName(QString::fromLatin1(name));
    platform::set_editable(cb, editable, platform::typing::as_typed);
    // By default an editable box adds typed text to its list when Enter is pressed. These lists
    // hold fixed numbers or issues, so typing must not extend them.
    if (editable)
        cb->setInsertPolicy(QComboBox::NoInsert);
    // Measuring thousands of items for a size hint would cost more than filling them.
    platform::set_size_adjust_policy(cb, QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cb->setMinimumContentsLength(6);
    cb->setMaxVisibleItems(20);
    return cb;
}

// The item that reads `text` chosen (or the text typed into an editable box that lists none),
// without running the box's change handlers.
void choose_quietly(QComboBox* cb, const QString& text)
{
    // The blocker puts back the state it found, so a call from fill_combo, which already blocks
    // the box, does not switch the signals on again too early.
    const QSignalBlocker block(cb);
    platform::set_value(cb, text);
}

// Items added in one go with the list's updates off, then the text set, all without running
// the list's change handlers.
void fill_combo(QComboBox* cb, const QStringList& items, const QString& text = QString())
{
    const QSignalBlocker block(cb);
    cb->setUpdatesEnabled(false);
    cb->clear();
    cb->addItems(items);
    // Tests for null, not for empty: leaving out the argument leaves the choice alone, while an
    // empty but non-null string is still set.
    if (!text.isNull())
        choose_quietly(cb, text);
    cb->setUpdatesEnabled(true);
}

} // namespace

QPushButton* fxd_button(const char* name, const char* caption, QWidget* parent)
{
    return named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

// The order of the calls matters. build_pages creates the widgets that the later steps place their
// controls on, and FormCreate comes last because it writes to controls, pages and the image made
// before it.
Tf_fxd::Tf_fxd(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_fxd"));
    setWindowTitle(QStringLiteral("走势分析"));
    // Allocates the full room of 10000 points once; omission_series_count, not the vector's size,
    // is the field for how many are in use.
    omission_series.resize(size_t(omission_series_max));
    build_pages();
    build_omission_pages();
    build_later_page_controls();
    build_zbzhdb_page();
    build_zhb_pages();
    build_menus();
    build_timers();
    build_zbzs_page();
    // Installed on the application, the filter sees the events of every object in the GUI thread,
    // not just this window's. It reads pc_redfxd at once, so that must exist before this line.
    qApp->installEventFilter(this);
    FormCreate();
}

Tf_fxd::~Tf_fxd()
{
    // The pages go before their children: no event may reach the filter in between.
    qApp->removeEventFilter(this);
}

// Adds the main pages from a table, then the nested page controls. The page-change signal is
// connected only at the end: adding the first tab already emits it, and the page handlers need
// controls that later build steps create.
void Tf_fxd::build_pages()
{
    pc_redfxd = page_control(this, "pc_redfxd");
    // One row per main page. The member pointer lets the loop store the new widget in the right
    // field, and the order of the rows is the order of the tabs.
    struct page_def {
        QWidget* Tf_fxd::*page;
        const char* name;
        const char* caption;
        bool hidden;  // kept off the tab strip
    };
    static const page_def pages[] = {
        {&Tf_fxd::ts_hns, "ts_hns", "行列式", false},
        {&Tf_fxd::ts_zbzs, "ts_zbzs", "指标走势", false},
        {&Tf_fxd::ts_cgd, "ts_cgd", "常规数据表", false},
        {&Tf_fxd::ts_fbd, "ts_fbd", "红号分布图", false},
        {&Tf_fxd::ts_zhyltb, "ts_zhyltb", "红号遗漏图表", false},
        {&Tf_fxd::ts_fqyltb, "ts_fqyltb", "蓝号遗漏图表", true},
        {&Tf_fxd::ts_ws_zqyltb, "ts_ws_zqyltb", "尾数遗漏图表", false},
        {&Tf_fxd::ts_zhb, "ts_zhb", "转换法杀号", false},
        {&Tf_fxd::ts_extend, "ts_extend", "扩展系列一", false},
        {&Tf_fxd::ts_extend2, "ts_extend2", "扩展系列二", false},
        {&Tf_fxd::ts_zbzhxt, "ts_zbzhxt", "组合形态走势", false},
        {&Tf_fxd::ts_zhxtdb, "ts_zhxtdb", "组合形态图表", false},
        {&Tf_fxd::ts_zbzhdb, "ts_zbzhdb", "指标拼图", false},
        {&Tf_fxd::ts_ysd, "ts_ysd", "红号余数图", false},
        {&Tf_fxd::ts_jgd, "ts_jgd", "间隔分析", false},
        {&Tf_fxd::ts_dgqzylzs, "ts_dgqzylzs", "主号遗漏走势", false},
        {&Tf_fxd::ts_fhylzs, "ts_fhylzs", "副号遗漏走势", true},
        {&Tf_fxd::ts_average, "ts_average", "离中量", false},
    };
    for (const page_def& d : pages) {
        this->*d.page = add_page(pc_redfxd, d.name, d.caption);
        // Only the tab is hidden. The page still exists with its index and its controls, so code
        // that fills or lays it out needs no special case.
        if (d.hidden)
            pc_redfxd->setTabVisible(pc_redfxd->indexOf(this->*d.page), false);
    }

    pc_hns = page_control(ts_hns, "pc_hns");
    ts_hns_oper = add_page(pc_hns, "ts_hns_oper", "行列式操作");
    ts_hns_filter1 = add_page(pc_hns, "ts_hns_filter1", "行列式出号个数过滤设置");
    ts_hns_filter2 = add_page(pc_hns, "ts_hns_filter2", "空行空列过滤设置");
    ts_hns_filter3 = add_page(pc_hns, "ts_hns_filter3", "行列形态过滤设置");
    pc_sjb = page_control(ts_cgd, "pc_sjb");
    ts_sjb1 = add_page(pc_sjb, "ts_sjb1", "数据表1");
    ts_sjb2 = add_page(pc_sjb, "ts_sjb2", "数据表2");
    ts_sjb3 = add_page(pc_sjb, "ts_sjb3", "数据表3");
    pc_zhb = page_control(ts_zhb, "pc_zhb");
    ts_zhb1 = add_page(pc_zhb, "ts_zhb1", "转换表");
    TabSheet2 = add_page(pc_zhb, "TabSheet2", "转换法杀号");

    // Choosing a page shows it; the program's own switch at creation runs no page handler (its
    // signals are blocked), and the window's show handler re-runs the active page itself.
    connect(pc_redfxd, &QTabWidget::currentChanged, this, [this](int index) {
        // Qt reports index -1 when no page is left, and widget() then gives null.
        if (QWidget* page = pc_redfxd->widget(index))
            page_show(page);
    });
}

// Creates the chart images and the boxes that FormCreate and the show handler fill. It must run
// after build_pages, since each control gets its page as parent here.
void Tf_fxd::build_later_page_controls()
{
    struct image_def {
        platform::image_view* Tf_fxd::*image;
        QWidget* Tf_fxd::*page;
        const char* name;
    };
    static const image_def images[] = {
        {&Tf_fxd::i_zbzs, &Tf_fxd::ts_zbzs, "i_zbzs"},           {&Tf_fxd::i_extend, &Tf_fxd::ts_extend, "i_extend"},
        {&Tf_fxd::i_extend2, &Tf_fxd::ts_extend2, "i_extend2"},  {&Tf_fxd::i_zbzhxt, &Tf_fxd::ts_zbzhxt, "i_zbzhxt"},
        {&Tf_fxd::i_ysd, &Tf_fxd::ts_ysd, "i_ysd"},              {&Tf_fxd::i_jgd, &Tf_fxd::ts_jgd, "i_jgd"},
        {&Tf_fxd::i_dgqzylzs, &Tf_fxd::ts_dgqzylzs, "i_dgqzylzs"}, {&Tf_fxd::i_fhylzs, &Tf_fxd::ts_fhylzs, "i_fhylzs"},
        {&Tf_fxd::i_average, &Tf_fxd::ts_average, "i_average"},
    };
    for (const image_def& d : images) {
        auto* img = new platform::image_view(this->*d.page);
        img->setObjectName(QString::fromLatin1(d.name));
        img->setGeometry(8, 40, 600, 400);
        // Without tracking, Qt sends mouse moves only while a button is held, and the crosshair
        // would not follow a free pointer. The lambda keeps its own copy of img, so the handler
        // knows which image the pointer is on.
        img->setMouseTracking(true);
        connect(img, &platform::image_view::mouse_moved, this,
                [this, img](Qt::MouseButtons, Qt::KeyboardModifiers, const QPoint& pos) { i_hzzsMouseMove(img, pos); });
        this->*d.image = img;
    }
    // With this policy the widget emits a signal instead of handling the menu itself. pm1 does not
    // exist yet at this point; the lambda reads the member when the menu is asked for, long after
    // build_menus has set it.
    i_zbzs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(i_zbzs, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { popup_at(pm1, i_zbzs, pos); });

    // 指标走势
    {
        row_placer row(ts_zbzs);
        cb_zbzs_tz = row.add(combo("cb_zbzs_tz"), 90);
        cb_zbzs_tz->addItems({"奇偶", "质合", "012路", "尾数", "振幅", "遗漏", "遗漏振幅"});
        cb_zbzs_zjz = row.add(combo("cb_zbzs_zjz", true), 70);
        cb_zbzs_showzbtz = row.add(combo("cb_zbzs_showzbtz"), 150);
        cb_zbzs_showzbtz->addItems({"显示指标及特征图", "只显示指标走势图", "只显示特征走势图"});
        sb_zbzs_h = row.add(new QScrollBar(Qt::Horizontal), 400);
        sb_zbzs_h->setObjectName(QStringLiteral("sb_zbzs_h"));
    }
    build_fbd_page();
    build_cgd_page();
    build_position_pages();
    build_hns_page();
    build_series_pages();
    // 转换法杀号
    {
        // Each page gets its own placer, because positions are relative to the page and so start
        // again at x = 8.
        row_placer table(ts_zhb1);
        cb_zhb1_dc = table.add(combo("cb_zhb1_dc"), 90);
        row_placer kill(TabSheet2);
        cb_zhb1sh_qsfrom = kill.add(combo("cb_zhb1sh_qsfrom", true), 90);
        cb_zhb1sh_qsto = kill.add(combo("cb_zhb1sh_qsto", true), 90);
        cb_zhb1sh_param1 = kill.add(combo("cb_zhb1sh_param1"), 60);
        cb_zhb1sh_param2 = kill.add(combo("cb_zhb1sh_param2"), 60);
    }
    // 扩展系列
    {
        struct combo_def {
            QComboBox* Tf_fxd::*box;
            const char* name;
        };
        static const combo_def extend[] = {
            {&Tf_fxd::cb_c_lwr_1, "cb_c_lwr_1"},   {&Tf_fxd::cb_c_lwr_2, "cb_c_lwr_2"},   {&Tf_fxd::cb_c_lwr_3, "cb_c_lwr_3"},
            {&Tf_fxd::cb_c_ylz_1, "cb_c_ylz_1"},   {&Tf_fxd::cb_c_ylz_2, "cb_c_ylz_2"},   {&Tf_fxd::cb_c_gqch_1, "cb_c_gqch_1"},
            {&Tf_fxd::cb_c_gqch_2, "cb_c_gqch_2"}, {&Tf_fxd::cb_c_cz, "cb_c_cz"},         {&Tf_fxd::cb_c_xw_cz, "cb_c_xw_cz"},
            {&Tf_fxd::cb_c_hz, "cb_c_hz"},         {&Tf_fxd::cb_c_xw_hz, "cb_c_xw_hz"},   {&Tf_fxd::cb_c_fq_1, "cb_c_fq_1"},
            {&Tf_fxd::cb_c_fq_2, "cb_c_fq_2"},     {&Tf_fxd::cb_c_ys_1, "cb_c_ys_1"},     {&Tf_fxd::cb_c_ys_2, "cb_c_ys_2"},
            {&Tf_fxd::cb_c_same_1, "cb_c_same_1"}, {&Tf_fxd::cb_c_same_2, "cb_c_same_2"},
        };
        row_placer row(ts_extend);
        // Each box takes 52 + 6 = 58 pixels, so the seventeen boxes start at 8, 66, 124 and so on
        // up to 936.
        for (const combo_def& d : extend)
            this->*d.box = row.add(combo(d.name), 52);
        row_placer row2(ts_extend2);
        cb_c_twyc_2 = row2.add(combo("cb_c_twyc_2"), 60);
    }
    // 指标拼图, 组合形态图表
    {
        row_placer puzzle(ts_zbzhdb);
        cb_zbzh_from = puzzle.add(combo("cb_zbzh_from", true), 90);
        cb_zbzh_to = puzzle.add(combo("cb_zbzh_to", true), 90);
        row_placer pattern(ts_zhxtdb);
        cb_zhxtdb_startfrom = pattern.add(combo("cb_zhxtdb_startfrom", true), 90);
        cb_zhxtdb_to = pattern.add(combo("cb_zhxtdb_to", true), 90);
    }
    build_pattern_pages();
    build_extend_pages();
}

// Creates the three popup menus and connects most of their items. The `item` and `submenu` helpers
// take the member by reference and set it, so an action can be used right after its line, as the
// connect calls do.
void Tf_fxd::build_menus()
{
    auto item = [this](QMenu* menu, QAction*& a, const char* name, const char* caption, QActionGroup* group = nullptr) {
        a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        // An action group is exclusive by default: ticking one item unticks the others. Items
        // without a group stay plain commands.
        if (group) {
            a->setCheckable(true);
            group->addAction(a);
        }
    };
    auto submenu = [](QMenu* menu, QMenu*& sub, const char* name, const char* caption) {
        sub = menu->addMenu(QString::fromUtf8(caption));
        sub->setObjectName(QString::fromLatin1(name));
        sub->menuAction()->setObjectName(QString::fromLatin1(name));
    };

    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    submenu(pm1, N1, "N1", "显示模式");
    // A family of items of which exactly one is ticked; `ticked` is the one ticked at start.
    struct choice {
        QAction* Tf_fxd::*action;
        const char* name;
        const char* caption;
    };
    // `ticked` counts from 0 and must lie within the list. Ticking by setChecked does not emit
    // triggered, so setting up the menu runs none of the handlers connected below.
    auto choices = [&](QMenu* menu, std::initializer_list<choice> items, int ticked) {
        auto* group = new QActionGroup(this);
        for (const choice& c : items)
            item(menu, this->*c.action, c.name, c.caption, group);
        (this->*(items.begin() + ticked)->action)->setChecked(true);
    };
    choices(N1,
            {{&Tf_fxd::pm_item_ballnum, "pm_item_ballnum", "球+数字"},
             {&Tf_fxd::pm_item_ball, "pm_item_ball", "球"},
             {&Tf_fxd::pm_item_squarenum, "pm_item_squarenum", "方块+数字"},
             {&Tf_fxd::pm_item_square, "pm_item_square", "方块"}},
            0);
    // The position in this array is the value stored in display_mode: 0 ball with number, 1 ball,
    // 2 square with number, 3 square. Changing the order here would change what each menu item
    // does.
    const QAction* mode_items[] = {pm_item_ballnum, pm_item_ball, pm_item_squarenum, pm_item_square};
    for (uint8_t m = 0; m < 4; ++m)
        connect(mode_items[m], &QAction::triggered, this, [this, m] { set_display_mode(m); });
    pm1->addSeparator();
    // Starts with item 1, 停止滚动, ticked, which agrees with the timers: build_timers creates them
    // without starting them.
    choices(pm1,
            {{&Tf_fxd::pm_item_startmove, "pm_item_startmove", "开始滚动"}, {&Tf_fxd::N_stopmove, "N_stopmove", "停止滚动"}},
            1);
    connect(pm_item_startmove, &QAction::triggered, this, [this] { start_scroll(true); });
    connect(N_stopmove, &QAction::triggered, this, [this] { start_scroll(false); });
    submenu(pm1, pm_item_movedir, "pm_item_movedir", "滚动方向");
    choices(pm_item_movedir,
            {{&Tf_fxd::N_scroll_down, "N_scroll_down", "向下滚动"}, {&Tf_fxd::n_scroll_up, "n_scroll_up", "向上滚动"}}, 0);
    submenu(pm1, N9, "N9", "滚动速度");
    choices(N9,
            {{&Tf_fxd::pm_item_slow, "pm_item_slow", "慢速"},
             {&Tf_fxd::pm_item_mid, "pm_item_mid", "中速"},
             {&Tf_fxd::pm_item_quick, "pm_item_quick", "快速"},
             {&Tf_fxd::pm_item_veryquick, "pm_item_veryquick", "特快"}},
            0);
    // Milliseconds between two scroll steps. The item ticked at start is 慢速, and its 1000 must
    // stay equal to the interval build_timers sets.
    const std::pair<QAction*, int> speed_items[] = {
        {pm_item_slow, 1000}, {pm_item_mid, 800}, {pm_item_quick, 500}, {pm_item_veryquick, 200}};
    // `ms = ms` makes a copy inside the lambda, since C++17 does not let a lambda capture a
    // structured binding by its plain name.
    for (const auto& [a, ms] : speed_items)
        connect(a, &QAction::triggered, this, [this, ms = ms] { set_scroll_speed(ms); });
    pm1->addSeparator();
    item(pm1, n_selfcond, "n_selfcond", "过滤条件");
    // A number-group condition for the combination tab, entered in its own dialog.
    connect(n_selfcond, &QAction::triggered, this, [] {
        // The combination window may not exist, in which case the item does nothing.
        if (f_zh)
            f_zh->addforselfcond();
    });

    pm2 = new QMenu(this);
    pm2->setObjectName(QStringLiteral("pm2"));
    item(pm2, n_clearxh, "n_clearxh", "清除选号区");
    item(pm2, n_xhtoyc, "n_xhtoyc", "将选号导入到预测区");
    item(pm2, n_clearyc, "n_clearyc", "清除预测区");
    connect(n_clearxh, &QAction::triggered, this, &Tf_fxd::n_clearxhClick);
    connect(n_xhtoyc, &QAction::triggered, this, &Tf_fxd::n_xhtoycClick);
    connect(n_clearyc, &QAction::triggered, this, &Tf_fxd::n_clearycClick);

    pm3 = new QMenu(this);
    pm3->setObjectName(QStringLiteral("pm3"));
    item(pm3, N7, "N7", "更新");
    pm3->addSeparator();
    item(pm3, MenuItem1, "MenuItem1", "指标剖析");
    pm3->addSeparator();
    // QMenu merges neighbouring separators by default, so this pair appears as one line.
    pm3->addSeparator();
    item(pm3, N5, "N5", "图表属性");
}

// One timer for each page that scrolls by itself, created stopped. Each passes itself to
// scroll_tick, which can then tell whether its page is still the current one.
void Tf_fxd::build_timers()
{
    const std::pair<QTimer* Tf_fxd::*, const char*> timers[] = {
        {&Tf_fxd::t_zhyltb_scroll, "t_zhyltb_scroll"},
        {&Tf_fxd::t_ws_zqyltb_scroll, "t_ws_zqyltb_scroll"},
        {&Tf_fxd::t_redfbd_scroll, "t_redfbd_scroll"},
        {&Tf_fxd::t_zbzs_scroll, "t_zbzs_scroll"},
    };
    for (const auto& [member, name] : timers) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(1000);
        connect(t, &QTimer::timeout, this, [this, t] { scroll_tick(t); });
        this->*member = t;
    }
}

// Sets the values that hold from creation on. What depends on the draw history is left to
// FormShow, which runs at every showing.
void Tf_fxd::FormCreate()
{
    // A new picture comes white: only the pens are set, the four million pixels are not
    // whitened a second time.
    i_zbzs->picture().set_size(2000, 2000);
    platform::begin_picture(i_zbzs->picture(), QRect());
    platform::offer_numbers({cb_zbzs_zjz}, 1, 1000);
    choose_quietly(cb_zbzs_zjz, QStringLiteral("17"));
    zbzs_chart = std::make_unique<t_s_zsd>();
    zbzs_feature_chart = std::make_unique<t_s_zsd>();
    cb_zbzs_tz->setCurrentIndex(0);
    cb_zbzs_showzbtz->setCurrentIndex(0);
    fbd_grid = std::make_unique<t_s_grid>(43, 40);
    fbd_grid->scrolling = Qt::Horizontal | Qt::Vertical;  // sb_fbd_h, sb_fbd_v
    // Must be set before load_indicator_set at the end of this method, which reads the file at
    // this path.
    indicator_set_path = exe_dir + QStringLiteral("database/zbzh.zbz");

    QStringList conversions{QStringLiteral("指标值")};
    // With 指标值 at index 0, the item 转换n stands at index n, up to 200, which gives 201 items in
    // all.
    for (int n = 1; n <= 200; ++n)
        conversions << QStringLiteral("转换") + QString::number(n);
    fill_combo(cb_zhb1_dc, conversions, conversions.first());
    platform::offer_numbers({cb_zhb1sh_param1, cb_zhb1sh_param2}, 1, 200);
    choose_quietly(cb_zhb1sh_param2, QStringLiteral("30"));

    pattern_class_chars = QStringLiteral("邻孤传复中隔冷温热零壹贰小中大奇偶质合");

    {
        // Blocking stops only the signals that the tab controls send out. Their inner bar and
        // stack still work together, so the page does change, but page_show does not run.
        const QSignalBlocker b1(pc_sjb), b2(pc_hns), b3(pc_redfxd);
        pc_sjb->setCurrentWidget(ts_sjb1);
        pc_hns->setCurrentWidget(ts_hns_oper);
        pc_redfxd->setCurrentWidget(ts_hns);
    }
    // -1 means that no crosshair line is remembered.
    crosshair_x = -1;
    crosshair_y = -1;
    hns_rows = 6;
    hns_cols = 6;
    // Comes last because it may show a message, by which time the rest of the window's state is
    // set.
    load_indicator_set();
}

void Tf_fxd::load_indicator_set()
{
    indicator_set_lines.clear();
    // A missing set file reads as no set; one that cannot be read is told below.
    indicator_set_lines = read_indicator_set(indicator_set_path).value_or(QStringList());
    // The set then starts empty, and its file is not written over while it cannot be read.
    if (const QString why = platform::unread_reason(indicator_set_path); !why.isEmpty())
        platform::show_message(platform::unreadable_file_text(indicator_set_path, why));
    // Keeps the count equal to the size of the list, and so 0 for a missing or unreadable file.
    // Code that replaces the lines has to set it again.
    indicator_set_count = int32_t(indicator_set_lines.size());
}

// Runs at every showing, so it resets all that must not survive from the last one: the marked
// cells and numbers, the option values and the issue ranges. Drawing comes last, once the lists
// and the page size are settled.
void Tf_fxd::FormShow()
{
    fill_zbzs_tree();
    hns_selection.fill(0);
    red_selection.fill(0);
    tail_selection.fill(0);
    // fill_issue_lists moves the store's cursor to the last record. The record number and issue
    // are noted here so that return_to can put the cursor back. An empty store has no issue to
    // read, so 0 stands in for it.
    const int32_t home_recno = dm.recno();
    const int32_t home_issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
    fill_option_lists();
    fill_issue_lists();
    dm.return_to(home_recno, home_issue);
    show_special_parts();

    // A tab opened on the main window makes room for its strip after this handler; drawn before
    // that, the page would be drawn again at once for the smaller size.
    {
        // The flag returns to its old value at the end of this block, even on an exception, so
        // page_show below already runs without it. The call delivers the layout requests that are
        // waiting, for all objects, instead of leaving them to the event loop.
        const QScopedValueRollback<bool> settling(settling_layout_, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    QWidget* page = pc_redfxd->currentWidget();
    // Only these pages are shown again with the window. Any other page, such as ts_cgd, gets its
    // show handler from here only when its tab is chosen.
    const QWidget* rerun[] = {ts_hns, ts_fbd, ts_zhyltb, ts_fqyltb, ts_ws_zqyltb, ts_ysd, ts_jgd, ts_dgqzylzs, ts_zbzs};
    if (std::find(std::begin(rerun), std::end(rerun), page) != std::end(rerun))
        page_show(page);
}

// Offers the number lists on the first showing only, but sets the values on each one. For example,
// cb_c_lwr_1 joins the list 0 to 100 once and reads 30 again after every showing.
void Tf_fxd::fill_option_lists()
{
    struct option_def {
        QComboBox* Tf_fxd::*box;
        int lo, hi;
        const char* text;
    };
    static const option_def options[] = {
        {&Tf_fxd::cb_c_lwr_1, 0, 100, "30"},   {&Tf_fxd::cb_c_lwr_2, 0, 100, "0"},    {&Tf_fxd::cb_c_lwr_3, 0, 100, "2"},
        {&Tf_fxd::cb_c_ylz_1, 0, 100, "1"},    {&Tf_fxd::cb_c_ylz_2, 0, 100, "1"},    {&Tf_fxd::cb_c_gqch_1, 0, 1000, "1"},
        {&Tf_fxd::cb_c_gqch_2, 0, 1000, "1"},  {&Tf_fxd::cb_c_cz, 0, 100, "2"},       {&Tf_fxd::cb_c_xw_cz, 0, 100, "2"},
        {&Tf_fxd::cb_c_hz, 0, 100, "34"},      {&Tf_fxd::cb_c_xw_hz, 0, 100, "34"},   {&Tf_fxd::cb_c_fq_1, 1, 100, "4"},
        {&Tf_fxd::cb_c_fq_2, 1, 100, "1"},     {&Tf_fxd::cb_c_ys_1, 0, 100, "6"},     {&Tf_fxd::cb_c_ys_2, 0, 100, "0"},
        {&Tf_fxd::cb_c_same_1, 0, 1000, "10"}, {&Tf_fxd::cb_c_same_2, 0, 1000, "2"},  {&Tf_fxd::cb_c_twyc_2, 0, 1000, "0"},
    };
    // Three lists serve the eighteen boxes, each held once, as numbers a box writes out as it
    // shows them; every showing of the window puts each box back on its own value.
    if (!option_lists_made_) {
        option_lists_made_ = true;
        struct list_def {
            int32_t lo, hi;
            std::vector<QComboBox*> boxes;
        };
        // An option joins a list only if both its bounds match exactly. A new option with another
        // range needs its own entry here, or it would be offered no numbers.
        list_def lists[] = {{0, 100, {}}, {1, 100, {}}, {0, 1000, {}}};
        for (const option_def& d : options)
            for (list_def& l : lists)
                if (l.lo == d.lo && l.hi == d.hi)
                    l.boxes.push_back(this->*d.box);
        for (const list_def& l : lists)
            platform::offer_numbers(l.boxes, l.lo, l.hi);
    }
    // Set quietly, so that resetting eighteen boxes does not run their change handlers.
    for (const option_def& d : options)
        choose_quietly(this->*d.box, QString::fromLatin1(d.text));
}

// Refills the issue boxes and chooses a default range in each pair. It leaves the store's cursor
// on the last record, so the caller has to restore it, as FormShow does.
void Tf_fxd::fill_issue_lists()
{
    std::vector<int32_t> issues = issue_numbers(dm);
    if (!dm.isempty())
        dm.last();

    struct range_def {
        QComboBox* Tf_fxd::*from;
        QComboBox* Tf_fxd::*to;
        bool from_first;  // the conversion kill range starts at the first issue
    };
    static const range_def ranges[] = {
        {&Tf_fxd::cb_zhyltb_startfrom, &Tf_fxd::cb_zhyltb_to, false},
        {&Tf_fxd::cb_fqyltb_startfrom, &Tf_fxd::cb_fqyltb_to, false},
        {&Tf_fxd::cb_ws_startfrom, &Tf_fxd::cb_ws_to, false},
        {&Tf_fxd::cb_zbzh_from, &Tf_fxd::cb_zbzh_to, false},
        {&Tf_fxd::cb_zhxtdb_startfrom, &Tf_fxd::cb_zhxtdb_to, false},
        {&Tf_fxd::cb_zhb1sh_qsfrom, &Tf_fxd::cb_zhb1sh_qsto, true},
    };
    // The boxes are attached to their shared lists once, on the first showing. Later showings only
    // replace the numbers, which reach every attached box.
    if (!issue_items_) {
        issue_items_ = std::make_unique<platform::shared_items>(this);
        prediction_issue_items_ = std::make_unique<platform::shared_items>(this);
        for (const range_def& d : ranges)
            for (QComboBox* cb : {this->*d.from, this->*d.to})
                (cb == cb_zhyltb_to || cb == cb_ws_to ? *prediction_issue_items_ : *issue_items_).attach(cb);
    }
    // Taken before the list is moved away below. For the same reason the prediction list is set
    // first, from a copy, and the vector is moved only at its last use.
    const int32_t n = int32_t(issues.size());
    prediction_issue_items_->set_numbers(issues);
    issue_items_->set_numbers(std::move(issues));
    for (const range_def& d : ranges) {
        QComboBox* from = this->*d.from;
        QComboBox* to = this->*d.to;
        const QSignalBlocker b1(from), b2(to);
        // An empty store gives -1 for both ends, meaning no choice. With 100 issues the end is
        // index 99, and the start is index 0 for the conversion kill range or
        // default_start_index(100) for the others.
        from->setCurrentIndex(n == 0 ? -1 : d.from_first ? 0 : default_start_index(n));
        to->setCurrentIndex(n - 1);
    }
}

// The one place that links a page to its show handler, used both for a tab change and for a
// showing of the window. A page without a row here runs nothing.
void Tf_fxd::page_show(QWidget* page)
{
    struct page_handler {
        QWidget* Tf_fxd::*page;
        void (Tf_fxd::*show)();
    };
    static const page_handler handlers[] = {
        {&Tf_fxd::ts_zhyltb, &Tf_fxd::ts_zhyltbShow},
        {&Tf_fxd::ts_ws_zqyltb, &Tf_fxd::ts_ws_zqyltbShow},
        {&Tf_fxd::ts_fqyltb, &Tf_fxd::ts_fqyltbShow},
        {&Tf_fxd::ts_fbd, &Tf_fxd::ts_fbdShow},
        {&Tf_fxd::ts_cgd, &Tf_fxd::ts_cgdShow},
        {&Tf_fxd::ts_jgd, &Tf_fxd::ts_jgdShow},
        {&Tf_fxd::ts_ysd, &Tf_fxd::ts_ysdShow},
        {&Tf_fxd::ts_average, &Tf_fxd::ts_averageShow},
        {&Tf_fxd::ts_hns, &Tf_fxd::ts_hnsShow},
        {&Tf_fxd::ts_zbzhxt, &Tf_fxd::ts_zbzhxtShow},
        {&Tf_fxd::ts_zhxtdb, &Tf_fxd::ts_zhxtdbShow},
        {&Tf_fxd::ts_extend, &Tf_fxd::ts_extendShow},
        {&Tf_fxd::ts_zbzhdb, &Tf_fxd::ts_zbzhdbShow},
        {&Tf_fxd::ts_zhb, &Tf_fxd::ts_zhbShow},
        {&Tf_fxd::ts_dgqzylzs, &Tf_fxd::ts_dgqzylzsShow},
        {&Tf_fxd::ts_fhylzs, &Tf_fxd::ts_fhylzsShow},
        {&Tf_fxd::ts_zbzs, &Tf_fxd::ts_zbzsShow},
    };
    for (const page_handler& h : handlers)
        if (this->*h.page == page) {
            (this->*h.show)();
            return;
        }
}

// ---- display mode, menus and timers ----

void Tf_fxd::set_display_mode(uint8_t mode)
{
    // Stored before the refresh, so that the redraw it starts can already use the new mode.
    display_mode = mode;
    refresh_display();
}

// Redraws by pressing the page's own refresh button, so it takes the same path as a click by the
// user; a disabled button does nothing. On pages without an entry the mode is only stored.
void Tf_fxd::refresh_display()
{
    QWidget* page = pc_redfxd->currentWidget();
    const std::pair<QWidget*, QPushButton*> refresh[] = {
        {ts_zhyltb, b_zhyltb}, {ts_fqyltb, b_fqyltb}, {ts_ws_zqyltb, b_ws_zqyltb}, {ts_fbd, b_fbd_refresh}};
    for (const auto& [p, button] : refresh)
        if (p == page)
            button->click();
}

// Null means that the page does not scroll by itself. start_scroll and set_scroll_speed then skip
// it.
QTimer* Tf_fxd::timer_of(QWidget* page) const
{
    if (page == ts_zhyltb)
        return t_zhyltb_scroll;
    if (page == ts_ws_zqyltb)
        return t_ws_zqyltb_scroll;
    if (page == ts_fbd)
        return t_redfbd_scroll;
    if (page == ts_zbzs)
        return t_zbzs_scroll;
    return nullptr;
}

// Ticks the item itself, so the menu stays right when the call does not come from there. This
// cannot call itself again, because setChecked does not emit triggered. Only the current page's
// timer is started or stopped.
void Tf_fxd::start_scroll(bool on)
{
    (on ? pm_item_startmove : N_stopmove)->setChecked(true);
    if (QTimer* t = timer_of(pc_redfxd->currentWidget())) {
        if (on)
            t->start();
        else
            t->stop();
    }
}

// Changes only the current page's timer; the others keep their interval. On a running timer the
// new interval applies from now on, without a restart by the caller.
void Tf_fxd::set_scroll_speed(int interval)
{
    if (QTimer* t = timer_of(pc_redfxd->currentWidget()))
        t->setInterval(interval);
}

void Tf_fxd::scroll_tick(QTimer* timer)
{
    QWidget* page = pc_redfxd->currentWidget();
    // The user has moved to another page since the timer was started. Nothing stops it at the
    // moment of the change, so its next tick does, and sets the menu back to 停止滚动.
    if (timer_of(page) != timer) {
        timer->stop();
        N_stopmove->setChecked(true);
        return;
    }
    const bool down = N_scroll_down->isChecked();
    // The timer matches the page, so the page is one of the four that timer_of knows. Two of them
    // scroll a grid; the other two, ts_fbd and ts_zbzs, fall through to a scroll bar below.
    platform::string_grid* grid = page == ts_zhyltb ? sg_zhyltb : page == ts_ws_zqyltb ? sg_ws_zqyltb : nullptr;
    if (grid) {
        // At the end the grid clamps its top row, so the timer runs on without moving.
        const int top = grid->top_row();
        // Moves one row per tick. Downwards the top row goes no further than the last row, 49 of
        // 50; upwards it stops at 1, so row 0 is never asked for as the top row.
        if (down && top < grid->row_count() - 1)
            grid->set_top_row(top + 1);
        else if (!down && top > 1)
            grid->set_top_row(top - 1);
        return;
    }
    QScrollBar* bar = page == ts_fbd ? sb_fbd_v : sb_zbzs_h;
    // QScrollBar keeps the value within its range, so no check is needed at the ends. On ts_zbzs
    // the bar is horizontal, and 向下滚动 raises its value, for example from 40 to 41.
    bar->setValue(bar->value() + (down ? 1 : -1));
}

// Only the sign of delta counts: 120 and 240 both move the bar by one step.
void Tf_fxd::FormMouseWheel(int delta)
{
    QWidget* page = pc_redfxd->currentWidget();
    QScrollBar* bar = page == ts_fbd ? sb_fbd_v : page == ts_zbzs ? sb_zbzs_h : nullptr;
    if (!bar || delta == 0)
        return;
    bar->setValue(bar->value() + (delta > 0 ? -1 : 1));
}

bool Tf_fxd::wheel_on_chart_page(QObject* receiver, QEvent* event)
{
    // The window takes the wheel before any control of these pages does, wherever the pointer
    // is on them.
    auto* w = qobject_cast<QWidget*>(receiver);
    QWidget* page = pc_redfxd->currentWidget();
    // isAncestorOf looks only within the same window, so the open list of a combo box, a window of
    // its own, still gets its wheel events.
    if (!w || (page != ts_fbd && page != ts_zbzs) || !(w == page || page->isAncestorOf(w)))
        return false;
    FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    // Reports the event as handled even if the bar did not move, so a box under the pointer cannot
    // change its value by accident.
    return true;
}

// ---- crosshair ----

void Tf_fxd::chart_repainted()
{
    crosshair_x = -1;
    crosshair_y = -1;
}

// One remembered position serves every chart image, so it counts only together with
// crosshair_image_.
void Tf_fxd::i_hzzsMouseMove(platform::image_view* image, const QPoint& pos)
{
    // The remembered lines were drawn on another image; XORing them here would leave strays.
    if (image != crosshair_image_) {
        crosshair_image_ = image;
        chart_repainted();
    }
    draw_crosshair(image, pos, crosshair_x, crosshair_y);
}

bool Tf_fxd::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        // Returning true ends the event here, and the control under the pointer does not receive
        // it.
        if (wheel_on_chart_page(watched, event))
            return true;
        break;
    case QEvent::Resize:
        // The filter gets resize events from all objects, so the page concerned is passed on for
        // the callee to check. The case then breaks to the base class, and the widget still
        // handles its own resize.
        omission_page_resized(watched);
        zbzhdb_zhb_resized(watched);
        // Redraws only while the page is in front. If it is resized behind another page, choosing
        // its tab later runs ts_fbdShow anyway.
        if (watched == ts_fbd && pc_redfxd->currentWidget() == ts_fbd)
            ts_fbdShow();
        break;
    default: break;
    }
    return tform::eventFilter(watched, event);
}
