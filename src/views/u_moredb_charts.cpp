// The chart pages of the more-charts window: the feature distribution and the extended charts,
// and what all three chart pages share (scroll bars, highlight, selection row, the popup menu
// with its auto-scroll timers, the mouse wheel).
#include "core/shared_state.h"
#include "platform/combo_box.h"
#include "platform/flow_layout.h"
#include "platform/application.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/image_view.h"
#include "platform/typed_input.h"
#include "views/u_moredb.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The row breaks into further rows on a narrow screen rather than running off the page.
platform::flow_layout* box_row(QGroupBox* box)
{
    auto* row = new platform::flow_layout(box);
    row->setContentsMargins(8, 4, 8, 4);
    return row;
}

// The caption is a narrow UTF-8 literal, hence fromUtf8; name becomes the object name and is never
// shown.
QPushButton* row_button(platform::flow_layout* row, const char* name, const char* caption)
{
    auto* b = named(new QPushButton(QString::fromUtf8(caption)), name);
    row->addWidget(b);
    return b;
}

} // namespace

// ---- building ----

void Tf_moredb::build_chart_pages()
{
    // Holds pointers to members, not to widgets, so one static table serves whichever window is
    // being built. The sheet is read through it and must already exist; the image, the two bars
    // and the box are created here and written back through it.
    struct chart_def {
        QWidget* Tf_moredb::*sheet;
        platform::image_view* Tf_moredb::*image;
        QScrollBar* Tf_moredb::*v;
        QScrollBar* Tf_moredb::*h;
        QGroupBox* Tf_moredb::*box;
        const char *image_name, *v_name, *h_name, *box_name;
    };
    // The order here is the index into charts_: the slots below capture k, and bind_chart_pages
    // fills charts_ in the same order. Reordering one without the other would send the clicks and
    // scrolls of one page to the chart of another.
    static const chart_def defs[] = {
        {&Tf_moredb::ts_whfb, &Tf_moredb::i_whfb, &Tf_moredb::sb_whfb_v, &Tf_moredb::sb_whfb_h, &Tf_moredb::gb_whfb,
         "i_whfb", "sb_whfb_v", "sb_whfb_h", "gb_whfb"},
        {&Tf_moredb::ts_extend, &Tf_moredb::i_extend, &Tf_moredb::sb_extend_v, &Tf_moredb::sb_extend_h,
         &Tf_moredb::gb_extend, "i_extend", "sb_extend_v", "sb_extend_h", "gb_extend"},
        {&Tf_moredb::ts_tyzsd, &Tf_moredb::i_tyzsd, &Tf_moredb::sb_tyzsd_v, &Tf_moredb::sb_tyzsd_h,
         &Tf_moredb::gb_tyzsd, "i_tyzsd", "sb_tyzsd_v", "sb_tyzsd_h", "gb_tyzsd"},
    };
    for (size_t k = 0; k < std::size(defs); ++k) {
        const chart_def& d = defs[k];
        QWidget* sheet = this->*d.sheet;
        auto* image = named(new platform::image_view(sheet), d.image_name);
        // Only the top left corner lasts: chart_show keeps x and y and works out the width and
        // height afresh from the sheet.
        image->setGeometry(8, 8, 600, 400);
        image->setContextMenuPolicy(Qt::CustomContextMenu);
        auto* v = named(new QScrollBar(Qt::Vertical, sheet), d.v_name);
        auto* h = named(new QScrollBar(Qt::Horizontal, sheet), d.h_name);
        this->*d.image = image;
        this->*d.v = v;
        this->*d.h = h;
        this->*d.box = named(new QGroupBox(sheet), d.box_name);
        // charts_[k] is looked up when the signal arrives, not now, so connecting before
        // bind_chart_pages has filled charts_ works as long as no signal fires in between.
        connect(image, &platform::image_view::mouse_pressed, this,
                [this, k](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint& pos) {
                    platform::run_command([&] { chart_mouse_down(charts_[k], b, pos); });
                });
        // The position comes in image coordinates while popup wants screen coordinates. pm_zsd is
        // read through this at that moment, so the menu may be built after the pages.
        connect(image, &QWidget::customContextMenuRequested, this,
                [this, image](const QPoint& pos) { pm_zsd->popup(image->mapToGlobal(pos)); });
        // valueChanged also follows a setValue made in code. The scroll timer and the mouse wheel
        // rely on that: they only move the bar, and the redraw comes from here.
        connect(v, &QScrollBar::valueChanged, this, [this, k] { platform::run_command([&] { chart_v_change(charts_[k]); }); });
        connect(h, &QScrollBar::valueChanged, this, [this, k] { platform::run_command([&] { chart_h_change(charts_[k]); }); });
    }

    // 特性分布
    {
        platform::flow_layout* row = box_row(gb_whfb);
        // Runs parallel to captions below: entry i of both describes the same button.
        const std::pair<QRadioButton* Tf_moredb::*, const char*> modes[] = {
            {&Tf_moredb::rb_txfb_wh, "rb_txfb_wh"}, {&Tf_moredb::rb_txfb_jo, "rb_txfb_jo"}, {&Tf_moredb::rb_txfb_zh, "rb_txfb_zh"}};
        const char* captions[] = {"尾号", "奇偶", "质合"};
        std::vector<QRadioButton*> all;
        for (size_t i = 0; i < std::size(modes); ++i) {
            auto* rb = named(new QRadioButton(QString::fromUtf8(captions[i])), modes[i].second);
            this->*modes[i].first = rb;
            all.push_back(rb);
        }
        static const char* remainders[] = {"除三余数", "除四余数", "除五余数", "除六余数", "除七余数", "除八余数", "除九余数"};
        for (size_t i = 0; i < rb_txfb_ys.size(); ++i) {
            // The name carries the divisor, which is the index plus 3: index 0 gives rb_txfb_c3ys
            // beside the caption for remainders by three, index 6 gives rb_txfb_c9ys.
            const QByteArray name = "rb_txfb_c" + QByteArray::number(int(i) + 3) + "ys";
            auto* rb = named(new QRadioButton(QString::fromUtf8(remainders[i])), name.constData());
            rb->setEnabled(false);
            rb_txfb_ys[i] = rb;
            all.push_back(rb);
        }
        // Checked before the toggled signal is connected, so this first choice starts no redraw
        // while charts_ is still unfilled.
        rb_txfb_wh->setChecked(true);
        for (QRadioButton* rb : all) {
            row->addWidget(rb);
            // Choosing another mode redraws afresh; a click on the mode already chosen keeps
            // the marks, the highlight and the scroll position.
            connect(rb, &QRadioButton::toggled, this, [this](bool on) {
                // One switch of mode emits toggled twice, from the button going off and from the
                // one going on. Reacting to the latter alone gives a single redraw.
                if (on)
                    platform::run_command([this] { rb_txfb_whClick(); });
            });
        }
        row->addSpacing(12);
        b_txfb_refresh = row_button(row, "b_txfb_refresh", "刷新");
        connect(b_txfb_refresh, &QPushButton::clicked, this, [this] { platform::run_command([this] { b_txfb_refreshClick(); }); });
        gb_whfb->adjustSize();
    }
    // 扩展图表
    {
        platform::flow_layout* row = box_row(gb_extend);
        rb_extend_gsd = named(new QRadioButton(QStringLiteral("个数图")), "rb_extend_gsd");
        // Set ahead of the connections below for the same reason as the first mode of the feature
        // distribution: no redraw may start yet.
        rb_extend_gsd->setChecked(true);
        rb_extend_fq = named(new QRadioButton(QStringLiteral("分区出号个数")), "rb_extend_fq");
        cb_extend_fq = named(new platform::combo_box, "cb_extend_fq");
        // Must come before the returnPressed connection below, because lineEdit() is null on a
        // combo box that is not editable.
        platform::set_editable(cb_extend_fq, true, platform::typing::as_typed);
        // Without this, Enter would add the typed text to the list as a new item.
        cb_extend_fq->setInsertPolicy(QComboBox::NoInsert);
        cb_extend_fq->setMinimumContentsLength(3);
        platform::set_size_adjust_policy(cb_extend_fq, QComboBox::AdjustToMinimumContentsLengthWithIcon);
        rb_extend_hz = named(new QRadioButton(QStringLiteral("和值分布")), "rb_extend_hz");
        row->addWidget(rb_extend_gsd);
        row->addWidget(rb_extend_fq);
        row->addWidget(cb_extend_fq);
        row->addWidget(new QLabel(QStringLiteral("区")));
        row->addWidget(rb_extend_hz);
        row->addSpacing(12);
        b_extend_refresh = row_button(row, "b_extend_refresh", "刷新");
        for (QRadioButton* rb : {rb_extend_gsd, rb_extend_fq, rb_extend_hz})
            connect(rb, &QRadioButton::toggled, this, [this](bool on) {
                if (on)
                    platform::run_command([this] { rb_extend_gsdClick(); });
            });
        connect(b_extend_refresh, &QPushButton::clicked, this, [this] { platform::run_command([this] { b_extend_refreshClick(); }); });
        // A picked item, or a typed count confirmed with Enter (a typed item's text is picked
        // by the list itself).
        connect(cb_extend_fq, &QComboBox::activated, this, [this] { platform::run_command([this] { cb_extend_fqClick(); }); });
        connect(cb_extend_fq->lineEdit(), &QLineEdit::returnPressed, this, [this] {
            // A text found in the list also raises activated, so handling it here too would reset
            // and redraw the chart twice.
            if (cb_extend_fq->findText(cb_extend_fq->currentText()) < 0)
                platform::run_command([this] { cb_extend_fqClick(); });
        });
        gb_extend->adjustSize();
    }
    // 田野走势图: the template's controls; loading and drawing come with the field chart.
    {
        platform::flow_layout* row = box_row(gb_tyzsd);
        cb_tyzsd_style = named(new platform::combo_box, "cb_tyzsd_style");
        cb_tyzsd_style->addItems({QStringLiteral("田野走势图一"), QStringLiteral("田野走势图二"),
                                  QStringLiteral("田野走势图三"), QStringLiteral("田野走势图四")});
        row->addWidget(cb_tyzsd_style);
        row->addWidget(new QLabel(QStringLiteral("名称：")));
        e_tyzsd_qm = named(new QLineEdit, "e_tyzsd_qm");
        e_tyzsd_qm->setReadOnly(true);
        e_tyzsd_qm->setStyleSheet(QStringLiteral("color: rgb(255,0,0)"));
        row->addWidget(e_tyzsd_qm);
        row->addWidget(new QLabel(QStringLiteral("矩阵比例：")));
        cb_tyzsd_jz_c = named(new platform::combo_box, "cb_tyzsd_jz_c");
        cb_tyzsd_jz_r = named(new platform::combo_box, "cb_tyzsd_jz_r");
        for (QComboBox* cb : {cb_tyzsd_jz_c, cb_tyzsd_jz_r}) {
            platform::set_editable(cb, true, platform::typing::as_typed);
            cb->setInsertPolicy(QComboBox::NoInsert);
            for (int n = 1; n <= 10; ++n)
                cb->addItem(QString::number(n));
            // Index 3 is the text 4, since item 0 holds 1: both sides of the ratio start at 4.
            cb->setCurrentIndex(3);
            cb->setEnabled(false);
        }
        row->addWidget(cb_tyzsd_jz_c);
        row->addWidget(new QLabel(QStringLiteral("列    X")));
        row->addWidget(cb_tyzsd_jz_r);
        row->addWidget(new QLabel(QStringLiteral("行")));
        cb_tyzsd_wh = named(new QCheckBox(QStringLiteral("尾号分析")), "cb_tyzsd_wh");
        row->addWidget(cb_tyzsd_wh);
        b_tyzsd_modify = row_button(row, "b_tyzsd_modify", "修改");
        b_tyzsd_save = row_button(row, "b_tyzsd_save", "另存为");
        b_tyzsd_load = row_button(row, "b_tyzsd_load", "载入");
        b_tyzsd_refresh = row_button(row, "b_tyzsd_refresh", "刷新");
        connect(b_tyzsd_refresh, &QPushButton::clicked, this, [this] { platform::run_command([this] { b_tyzsd_refreshClick(); }); });
        b_tyzsd_save->setEnabled(false);
        b_tyzsd_load->setEnabled(false);
        gb_tyzsd->adjustSize();
    }
}

void Tf_moredb::build_menu()
{
    pm_zsd = named(new QMenu(this), "pm_zsd");
    // Creates one entry, stores it in the member passed by reference and ties it to its handler.
    // The connection is to triggered, which a setChecked from code does not emit, so start_scroll
    // and chart_timer can move the check marks without running a handler again.
    auto item = [this](QMenu* menu, QAction*& a, const char* name, const char* caption, QActionGroup* group,
                       void (Tf_moredb::*handler)()) {
        a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        // Entries with a group are exclusive choices, as an action group is exclusive by default:
        // checking one unchecks the others. An entry without a group stays a plain command.
        if (group) {
            a->setCheckable(true);
            group->addAction(a);
        }
        connect(a, &QAction::triggered, this, [this, handler] { platform::run_command([&] { (this->*handler)(); }); });
    };
    auto* run = new QActionGroup(this);
    item(pm_zsd, mi_zsd_start, "mi_zsd_start", "开始滚动", run, &Tf_moredb::mi_zsd_startClick);
    item(pm_zsd, mi_zsd_stop, "mi_zsd_stop", "停止滚动", run, &Tf_moredb::mi_zsd_stopClick);
    mi_zsd_direction = named(pm_zsd->addMenu(QStringLiteral("滚动方向")), "mi_zsd_direction");
    auto* direction = new QActionGroup(this);
    item(mi_zsd_direction, n_scroll_down, "n_scroll_down", "向下滚动", direction, &Tf_moredb::n_scroll_downClick);
    item(mi_zsd_direction, n_scroll_up, "n_scroll_up", "向上滚动", direction, &Tf_moredb::n_scroll_upClick);
    mi_zsd_speed = named(pm_zsd->addMenu(QStringLiteral("滚动速度")), "mi_zsd_speed");
    auto* speed = new QActionGroup(this);
    item(mi_zsd_speed, mi_zsd_slow, "mi_zsd_slow", "慢速", speed, &Tf_moredb::mi_zsd_slowClick);
    item(mi_zsd_speed, mi_zsd_mid, "mi_zsd_mid", "中速", speed, &Tf_moredb::mi_zsd_midClick);
    item(mi_zsd_speed, mi_zsd_quick, "mi_zsd_quick", "快速", speed, &Tf_moredb::mi_zsd_quickClick);
    item(mi_zsd_speed, mi_zsd_veryquick, "mi_zsd_veryquick", "特快", speed, &Tf_moredb::mi_zsd_veryquickClick);
    pm_zsd->addSeparator();
    item(pm_zsd, n_clear, "n_clear", "清除选号区", nullptr, &Tf_moredb::n_clearClick);
    mi_zsd_stop->setChecked(true);
    n_scroll_down->setChecked(true);
    // Matches the 1000 ms at which build_timers starts the timers.
    mi_zsd_slow->setChecked(true);
}

void Tf_moredb::build_timers()
{
    // Same order as charts_, because each tick passes its index k on to chart_timer.
    const std::pair<QTimer* Tf_moredb::*, const char*> timers[] = {
        {&Tf_moredb::T_whfb, "T_whfb"}, {&Tf_moredb::t_extend, "t_extend"}, {&Tf_moredb::t_tyzsd, "t_tyzsd"}};
    for (size_t k = 0; k < std::size(timers); ++k) {
        auto* t = named(new QTimer(this), timers[k].second);
        // Ticks are delivered by the event loop, the first one a second after the start; charts_
        // has to be bound by then.
        connect(t, &QTimer::timeout, this, [this, k] { platform::run_command([&] { chart_timer(charts_[k]); }); });
        // Running from creation: each stops itself at its first tick off its page.
        t->start(1000);
        this->*timers[k].first = t;
    }
}

// Called by FormCreate once the grids exist.
void Tf_moredb::bind_chart_pages()
{
    // Marks a column with its offset inside the group, whatever the group: offset 7 is written as
    // 7.
    const auto digit = [](int32_t, int32_t offset) { return QString::number(offset); };
    // The entry copies plain pointers from the members as they stand now, so the pages, the timers
    // and the grids must all exist first, and a grid replaced later would have to be bound again.
    charts_[0] = {ts_whfb, i_whfb, sb_whfb_v, sb_whfb_h, gb_whfb, T_whfb, whfb_grid.get(), &Tf_moredb::b_txfb_refreshClick,
                  [this, digit](int32_t g, int32_t offset) {
                      // The mode is read each time a text is asked for, so this one entry serves
                      // all modes of the page without being bound again on a switch.
                      if (rb_txfb_jo->isChecked())
                          return offset == 0 ? QStringLiteral("奇") : QStringLiteral("偶");
                      if (rb_txfb_zh->isChecked())
                          return offset == 0 ? QStringLiteral("质") : QStringLiteral("合");
                      return digit(g, offset);
                  }};
    charts_[1] = {ts_extend, i_extend, sb_extend_v, sb_extend_h, gb_extend, t_extend, extend_grid.get(),
                  &Tf_moredb::b_extend_refreshClick, [this, digit](int32_t g, int32_t offset) {
                      // The sum chart gets an empty text; the other two modes of this page write
                      // the offset.
                      return rb_extend_hz->isChecked() ? QString() : digit(g, offset);
                  }};
    charts_[2] = {ts_tyzsd, i_tyzsd, sb_tyzsd_v, sb_tyzsd_h, gb_tyzsd, t_tyzsd, tyzsd_grid.get(),
                  &Tf_moredb::b_tyzsd_refreshClick, [](int32_t, int32_t) { return QString(); }};
}

// ---- the frame's shared handlers ----

const Tf_moredb::chart_page& Tf_moredb::chart(QWidget* sheet) const
{
    // A sheet that is no chart page yields the first page, so the reference is valid whatever is
    // passed. active_chart answers the same case with null instead.
    for (const chart_page& p : charts_)
        if (p.sheet == sheet)
            return p;
    return charts_[0];
}

const Tf_moredb::chart_page* Tf_moredb::active_chart() const
{
    // The pointer returned points into charts_ itself. chart_timer depends on this, as it compares
    // addresses to learn whether its page is on show.
    QWidget* page = pc_moredb->currentWidget();
    for (const chart_page& p : charts_)
        if (p.sheet == page)
            return &p;
    return nullptr;
}

// Common end of the feature distribution and extended chart drawings: they differ only in the
// layout and marks they pass, which must describe the same mode.
void Tf_moredb::draw_on(const chart_page& p, const chart_layout& layout, const chart_marks& marks)
{
    draw_chart(*p.grid, dm, p.image->picture(), layout, marks);
    p.image->refresh();
}

void Tf_moredb::set_bars(const chart_page& p)
{
    // Setting the range or the value would otherwise emit valueChanged and lead through
    // chart_v_change or chart_h_change into another redraw. The callers have already drawn, and
    // firstrow and totalwidth are read from the grid after that.
    const QSignalBlocker bv(p.v), bh(p.h);
    p.v->setGeometry(p.image->x() + p.image->width(), p.image->y(), p.v->sizeHint().width(), p.image->height());
    p.v->setPageStep(10);
    // Records count from 1. With no records the range is 1 to 1 rather than an upside-down 1 to 0.
    p.v->setRange(1, std::max(1, dm.recordcount()));
    p.v->setValue(p.grid->firstrow);
    p.h->setGeometry(p.image->x(), p.image->y() + p.image->height(), p.image->width(), p.h->sizeHint().height());
    // Leaves 30 pixels beyond the overhang: a chart 1000 wide in an image 600 wide scrolls from 1
    // to 430. A chart that fits gets the range 1 to 1, so its bar cannot move.
    const int wide = p.grid->totalwidth - p.image->width() + 30;
    p.h->setRange(1, p.grid->totalwidth > p.image->width() ? wide : 1);
    // Agrees with the scrollx of 1 that both callers put into the grid beforehand. With the
    // signals blocked, the bar would not pass its value on by itself.
    p.h->setValue(1);
    p.h->setSingleStep(10);
    p.h->setPageStep(50);
    // Centres the box under the image: x 8, width 600 and a box 300 wide give 158. It uses the
    // position of the horizontal bar, so that bar has to be placed first.
    p.box->move(p.image->x() + (p.image->width() - p.box->width()) / 2, p.h->y() + p.h->height() + 10);
}

void Tf_moredb::chart_show(const chart_page& p)
{
    // The left margin also serves as the right one, which is why it is subtracted twice below.
    const int left = p.image->x();
    // The box is sized first because its row may wrap to more lines on a narrow sheet, and the
    // height of the image is what the box leaves over.
    p.box->resize(platform::fitted_size(p.box, p.sheet->width() - 2 * left));
    // With a sheet 1000 wide, a left edge of 8 and a bar 16 wide, the image gets 968. The floor of
    // 100 keeps a very small window from producing a zero or negative size.
    p.image->setGeometry(left, p.image->y(), std::max(p.sheet->width() - 2 * left - p.v->sizeHint().width(), 100),
                         std::max(p.sheet->height() - p.box->height() - p.h->sizeHint().height() - 50, 100));
    // Comes after the new geometry and before the redraw, which draws into this picture.
    p.image->fit_picture();
    // The horizontal bar goes back to its start; the one drawing shows it there.
    p.grid->scrollx = 1;
    (this->*p.redraw)();
    set_bars(p);
}

void Tf_moredb::chart_v_change(const chart_page& p)
{
    // The record number is read back after the move, so firstrow is where the cursor really stands
    // and not merely what the bar asked for.
    dm.setrecno(p.v->value());
    p.grid->firstrow = dm.recno();
    (this->*p.redraw)();
}

void Tf_moredb::chart_h_change(const chart_page& p)
{
    // The offset has to be in the grid before the redraw, which takes no argument and finds it
    // there.
    p.grid->scrollx = p.h->value();
    (this->*p.redraw)();
}

void Tf_moredb::chart_mode_change(const chart_page& p)
{
    // This reset is what sets a change of mode apart from the refresh buttons, which only redraw.
    // Marks and highlight belong to the columns of the old mode and would be meaningless on the
    // new ones.
    p.grid->reset();
    p.grid->scrollx = 1;
    (this->*p.redraw)();
    // The new mode may be wider or narrower than the last, so the bars are set again once it is
    // drawn.
    set_bars(p);
}

// chart_click works on the grid and reports whether a redraw is due, so a click without effect
// costs no drawing. The page's mark_text supplies the wording for the marks.
void Tf_moredb::chart_mouse_down(const chart_page& p, Qt::MouseButton button, const QPoint& pos)
{
    if (chart_click(*p.grid, pos, button, p.mark_text))
        (this->*p.redraw)();
}

// One tick moves the vertical bar by one record, and the bar's valueChanged then does the
// scrolling and drawing. The page must be passed as the element of charts_ itself: a copy would
// have another address, look like a page off show and stop the timer.
void Tf_moredb::chart_timer(const chart_page& p)
{
    if (active_chart() != &p) {
        p.timer->stop();
        mi_zsd_stop->setChecked(true);
        return;
    }
    // A message raised by a redraw (a zone count typed out of range) is modal while the timer
    // runs on: ticks wait for it, or every tick would stack another message on it.
    if (QApplication::activeModalWidget())
        return;
    // At either end the bar keeps its position, so nothing moves and the timer runs on.
    p.v->setValue(p.v->value() + (n_scroll_down->isChecked() ? 1 : -1));
}

void Tf_moredb::ts_whfbShow() { chart_show(charts_[0]); }
void Tf_moredb::ts_extendShow() { chart_show(charts_[1]); }
void Tf_moredb::ts_tyzsdShow()
{
    chart_show(charts_[2]);
    cb_tyzsd_styleChange();
    // With the focus on this bar, the left and right arrow keys scroll the chart by its single
    // step of 10.
    sb_tyzsd_h->setFocus();
}
void Tf_moredb::sb_whfb_vChange() { chart_v_change(charts_[0]); }
void Tf_moredb::sb_whfb_hChange() { chart_h_change(charts_[0]); }
void Tf_moredb::sb_extend_vChange() { chart_v_change(charts_[1]); }
void Tf_moredb::sb_extend_hChange() { chart_h_change(charts_[1]); }
void Tf_moredb::sb_tyzsd_vChange() { chart_v_change(charts_[2]); }
void Tf_moredb::sb_tyzsd_hChange() { chart_h_change(charts_[2]); }
void Tf_moredb::i_whfbMouseDown(Qt::MouseButton b, const QPoint& pos) { chart_mouse_down(charts_[0], b, pos); }
void Tf_moredb::i_extendMouseDown(Qt::MouseButton b, const QPoint& pos) { chart_mouse_down(charts_[1], b, pos); }
void Tf_moredb::i_tyzsdMouseDown(Qt::MouseButton b, const QPoint& pos) { chart_mouse_down(charts_[2], b, pos); }
void Tf_moredb::T_whfbTimer() { chart_timer(charts_[0]); }
void Tf_moredb::t_extendTimer() { chart_timer(charts_[1]); }
void Tf_moredb::t_tyzsdTimer() { chart_timer(charts_[2]); }

// ---- 特性分布 ----

void Tf_moredb::b_txfb_refreshClick()
{
    if (rb_txfb_wh->isChecked())
        draw_txfb_wh();
    else if (rb_txfb_jo->isChecked() || rb_txfb_zh->isChecked())
        draw_txfb_jozh();
}

void Tf_moredb::draw_txfb_wh() { draw_on(charts_[0], tail_layout(), tail_marks()); }

void Tf_moredb::draw_txfb_jozh()
{
    // Read once and used for both calls, so that the layout and the marks cannot belong to
    // different modes.
    const bool prime = rb_txfb_zh->isChecked();
    draw_on(charts_[0], jozh_layout(prime), jozh_marks(prime));
}

// Serves every radio button of the row, not only the one in its name; the redraw it leads to finds
// out which is checked.
void Tf_moredb::rb_txfb_whClick() { chart_mode_change(charts_[0]); }

// ---- 扩展图表 ----

void Tf_moredb::b_extend_refreshClick()
{
    if (rb_extend_gsd->isChecked())
        draw_extend_gsd();
    else if (rb_extend_fq->isChecked())
        draw_extend_fq();
    else if (rb_extend_hz->isChecked())
        draw_extend_hz();
}

void Tf_moredb::draw_extend_gsd() { draw_on(charts_[1], count_layout(), count_marks()); }

int32_t Tf_moredb::extend_zone_count() const
{
    const int32_t n = platform::str_to_int(cb_extend_fq->currentText());
    // Accepts 2 and 11 and refuses 1 and 12. Zero can stand for a refusal because it lies outside
    // the accepted range; callers test for more than 0.
    if (n < 2 || n > 11) {
        platform::show_message(QStringLiteral("分区数应在2至11之间"));
        return 0;
    }
    return n;
}

void Tf_moredb::draw_extend_fq()
{
    // A refused count draws nothing, so the previous picture stays on the page.
    const int32_t n = extend_zone_count();
    if (n > 0)
        draw_on(charts_[1], zone_layout(n), zone_marks(n));
}

void Tf_moredb::draw_extend_hz() { draw_on(charts_[1], sum_layout(), sum_marks()); }

void Tf_moredb::rb_extend_gsdClick() { chart_mode_change(charts_[1]); }

// Picking a count while another mode is checked does nothing yet; the count is read when the zone
// mode is switched on.
void Tf_moredb::cb_extend_fqClick()
{
    // A count the chart has no room for is refused before anything is reset.
    if (rb_extend_fq->isChecked() && extend_zone_count() > 0)
        chart_mode_change(charts_[1]);
}

// ---- popup menu and wheel ----

void Tf_moredb::start_scroll(bool on)
{
    (on ? mi_zsd_start : mi_zsd_stop)->setChecked(true);
    // Off the chart pages only the check mark changes. start() without an argument uses the
    // interval the timer already has, so a speed chosen while it stood still applies now.
    if (const chart_page* p = active_chart()) {
        if (on)
            p->timer->start();
        else
            p->timer->stop();
    }
}

void Tf_moredb::set_scroll_speed(int interval)
{
    // On a running timer the new interval takes effect at once; on a stopped one it is only kept
    // for the next start.
    if (const chart_page* p = active_chart())
        p->timer->setInterval(interval);
}

void Tf_moredb::mi_zsd_startClick() { start_scroll(true); }
void Tf_moredb::mi_zsd_stopClick() { start_scroll(false); }
// The check mark is the only record of the direction: chart_timer reads n_scroll_down at each
// tick, so a change applies from the next one.
void Tf_moredb::n_scroll_downClick() { n_scroll_down->setChecked(true); }
void Tf_moredb::n_scroll_upClick() { n_scroll_up->setChecked(true); }
// The speeds are the pause between two ticks in milliseconds, with one record per tick: 1000 here
// is one record a second, 300 for the fastest a little over three.
void Tf_moredb::mi_zsd_slowClick() 
{
    mi_zsd_slow->setChecked(true);
    set_scroll_speed(1000);
}

void Tf_moredb::mi_zsd_midClick() 
{
    mi_zsd_mid->setChecked(true);
    set_scroll_speed(800);
}

void Tf_moredb::mi_zsd_quickClick() 
{
    mi_zsd_quick->setChecked(true);
    set_scroll_speed(500);
}

void Tf_moredb::mi_zsd_veryquickClick() 
{
    mi_zsd_veryquick->setChecked(true);
    set_scroll_speed(300);
}


void Tf_moredb::n_clearClick()
{
    const chart_page* p = active_chart();
    if (!p)
        return;
    // The clearing only changes the grid, so the redraw has to follow for it to show.
    clear_selection(*p->grid);
    (this->*p->redraw)();
}

void Tf_moredb::FormMouseWheel(int delta)
{
    const chart_page* p = active_chart();
    // A purely sideways wheel movement has a vertical delta of 0; without this test it would count
    // as a step down.
    if (!p || delta == 0)
        return;
    // Only the sign counts: a delta of 120 and one of 15 both move a single record. The bar clamps
    // at its ends, and an unchanged value emits nothing.
    p->v->setValue(p->v->value() + (delta > 0 ? -1 : 1));
}

bool Tf_moredb::wheel_on_chart_page(QObject* receiver, QEvent* event)
{
    // The window takes the wheel before any control of a chart page does, wherever the pointer
    // is on it.
    auto* w = qobject_cast<QWidget*>(receiver);
    // Together with the cast above this leaves the wheel to others when the receiver is no widget
    // or another kind of page is on show.
    const chart_page* p = active_chart();
    // isAncestorOf is false for the sheet itself, hence the separate comparison. It is also false
    // across windows, so the open list of a combo box keeps its own wheel.
    if (!w || !p || !(w == p->sheet || p->sheet->isAncestorOf(w)))
        return false;
    // The cast is unchecked, so callers may pass wheel events only.
    FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    // Reported as taken even when nothing moved, so that a combo box under the pointer does not
    // change its item instead.
    return true;
}
