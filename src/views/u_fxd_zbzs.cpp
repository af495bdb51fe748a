// The indicator trend page of the trend window: any indicator of the catalogue charted over the
// whole history with one of its features below, a statistics text, zoom, chart properties and
// the hand-off of the indicator to indicator management.
#include "core/draw_text.h"
#include "core/evaluation.h"
#include "core/formula.h"
#include "core/shared_state.h"
#include "indicators/catalogue.h"
#include "indicators/u_zbpx.h"
#include "platform/application.h"
#include "platform/combo_box.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/image_view.h"
#include "platform/platform_error.h"
#include "platform/typed_input.h"
#include "views/u_fxd.h"
#include "views/u_largerset.h"
#include "views/u_zsdset.h"
#include "views/zbzs_rules.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The role in column 0 that holds an indicator's code; fill_zbzs_tree writes it and the code that
// charts or hands off an indicator reads it back.
const int code_role = Qt::UserRole;

// An indicator node carries its code; a group node carries nothing.
bool is_indicator(const QTreeWidgetItem* node) { return node && node->data(0, code_role).isValid(); }

} // namespace

// Arranges widgets that must exist before the call, among them i_zbzs, sb_zbzs_h,
// cb_zbzs_showzbtz, cb_zbzs_tz and cb_zbzs_zjz, together with new ones, and connects the signals
// last, so that filling the lists here starts no calculation.
void Tf_fxd::build_zbzs_page()
{
    auto* page = new QHBoxLayout(ts_zbzs);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(2);

    // The left panel: the tree, the feature options and the commands.
    p_zbzs_control = named(new QWidget(ts_zbzs), "p_zbzs_control");
    p_zbzs_control->setFixedWidth(230);
    auto* left = new QVBoxLayout(p_zbzs_control);
    left->setContentsMargins(0, 0, 0, 0);
    tv_zbzs = named(new QTreeWidget(p_zbzs_control), "tv_zbzs");
    tv_zbzs->setHeaderHidden(true);
    left->addWidget(tv_zbzs, 1);

    auto* features = named(new QGroupBox(QStringLiteral("特征"), p_zbzs_control), "gb_zbzs_tz");
    auto* fl = new QVBoxLayout(features);
    fl->setContentsMargins(6, 4, 6, 4);
    cb_zbzs_showzbtz->setParent(features);
    fl->addWidget(cb_zbzs_showzbtz);
    gb_zbzs_tzxx = named(new QGroupBox(features), "gb_zbzs_tzxx");
    auto* grid = new QGridLayout(gb_zbzs_tzxx);
    grid->setContentsMargins(6, 4, 6, 4);
    rb_zbzs_tz = named(new QRadioButton(gb_zbzs_tzxx), "rb_zbzs_tz");
    // The three radio buttons share one parent, so Qt keeps exactly one of them checked.
    // calc_zbzs_series relies on that when it takes the third case without testing it.
    rb_zbzs_tz->setChecked(true);
    rb_zbzs_dx = named(new QRadioButton(QStringLiteral("大小"), gb_zbzs_tzxx), "rb_zbzs_dx");
    rb_zbzs_ys = named(new QRadioButton(QStringLiteral("除"), gb_zbzs_tzxx), "rb_zbzs_ys");
    cb_zbzs_ys = named(new platform::combo_box(gb_zbzs_tzxx), "cb_zbzs_ys");
    platform::set_editable(cb_zbzs_ys, true, platform::typing::as_typed);
    cb_zbzs_ys->setInsertPolicy(QComboBox::NoInsert);
    // Offers the divisors 4 to 20, but the text can be typed, so other numbers reach
    // calc_zbzs_series as well.
    for (int i = 4; i <= 20; ++i)
        cb_zbzs_ys->addItem(QString::number(i));
    cb_zbzs_ys->setCurrentIndex(0);
    cb_zbzs_tz->setParent(gb_zbzs_tzxx);
    cb_zbzs_zjz->setParent(gb_zbzs_tzxx);
    grid->addWidget(rb_zbzs_tz, 0, 0);
    grid->addWidget(cb_zbzs_tz, 0, 1, 1, 2);
    grid->addWidget(rb_zbzs_dx, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("中间值"), gb_zbzs_tzxx), 1, 1);
    grid->addWidget(cb_zbzs_zjz, 1, 2);
    grid->addWidget(rb_zbzs_ys, 2, 0);
    grid->addWidget(cb_zbzs_ys, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("余数"), gb_zbzs_tzxx), 2, 2);
    fl->addWidget(gb_zbzs_tzxx);
    left->addWidget(features);

    auto* commands = new QGridLayout;
    b_zbzs_set = named(new QPushButton(QStringLiteral("设置"), p_zbzs_control), "b_zbzs_set");
    Button6 = named(new QPushButton(QStringLiteral("缩小"), p_zbzs_control), "Button6");
    // Goes against its name: the caption and the click handler of b_zbzs_small zoom in, while
    // Button6 zooms out.
    b_zbzs_small = named(new QPushButton(QStringLiteral("放大"), p_zbzs_control), "b_zbzs_small");
    Button8 = named(new QPushButton(QStringLiteral("扩至"), p_zbzs_control), "Button8");
    b_zbzs_px = named(new QPushButton(QStringLiteral("剖析"), p_zbzs_control), "b_zbzs_px");
    commands->addWidget(Button6, 0, 0);
    commands->addWidget(b_zbzs_small, 0, 1);
    commands->addWidget(Button8, 0, 2);
    commands->addWidget(b_zbzs_set, 1, 0);
    commands->addWidget(b_zbzs_px, 1, 1, 1, 2);
    left->addLayout(commands);
    page->addWidget(p_zbzs_control);

    p_zbzs_ifshow = named(new QPushButton(QStringLiteral("<<"), ts_zbzs), "p_zbzs_ifshow");
    // Either arrow fits inside the button's frame in this font.
    p_zbzs_ifshow->setFixedWidth(std::max(18, p_zbzs_ifshow->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 6));
    p_zbzs_ifshow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    page->addWidget(p_zbzs_ifshow);

    // The charts over the scroll bar and the statistics text.
    p_zbzs_main = named(new QWidget(ts_zbzs), "p_zbzs_main");
    auto* main = new QVBoxLayout(p_zbzs_main);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    i_zbzs->setParent(p_zbzs_main);
    sb_zbzs_h->setParent(p_zbzs_main);
    main->addWidget(i_zbzs, 1);
    main->addWidget(sb_zbzs_h);
    m_zbzs_tj = named(new QPlainTextEdit(p_zbzs_main), "m_zbzs_tj");
    m_zbzs_tj->setReadOnly(true);
    m_zbzs_tj->setFixedHeight(84);
    main->addWidget(m_zbzs_tj);
    page->addWidget(p_zbzs_main, 1);

    // Shared by the tree, the feature choices and a resize of the image. It computes the series
    // anew and then draws, unlike the scroll bar and cb_zbzs_showzbtz, which only draw.
    const auto show_on = [this] { platform::run_command([this] { show_zbzs(); }); };
    connect(tv_zbzs, &QTreeWidget::currentItemChanged, this, show_on);
    connect(cb_zbzs_tz, &QComboBox::currentTextChanged, this, show_on);
    for (QRadioButton* rb : {rb_zbzs_tz, rb_zbzs_dx, rb_zbzs_ys})
        connect(rb, &QRadioButton::clicked, this, show_on);
    // Choosing an item of either list also counts as a click on the feature options. Both read
    // their number strictly, so a typed one is read when the user is done with it.
    for (QComboBox* cb : {cb_zbzs_ys, cb_zbzs_zjz}) {
        platform::on_change_committed(cb, this, show_on);
        connect(cb, &QComboBox::activated, this, show_on);
    }
    connect(cb_zbzs_showzbtz, &QComboBox::currentIndexChanged, this, [this] { cb_zbzs_showzbtzChange(); });
    connect(sb_zbzs_h, &QScrollBar::valueChanged, this, [this] { sb_zbzs_hChange(); });
    // The charts are laid out to the image, so a new size draws them anew.
    connect(i_zbzs, &platform::image_view::resized, this, [this, show_on] {
        // A hidden page need not follow the size, since ts_zbzsShow draws when the page is shown.
        if (pc_redfxd->currentWidget() == ts_zbzs)
            show_on();
    });
    connect(p_zbzs_ifshow, &QPushButton::clicked, this, [this] { p_zbzs_ifshowClick(); });
    // Uses pressed, so the menu opens as the mouse button goes down, just under the button and 5
    // pixels to its left.
    connect(b_zbzs_set, &QPushButton::pressed, this, [this] { popup_at(pm3, b_zbzs_set, QPoint(-5, b_zbzs_set->height())); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(b_zbzs_small, &QPushButton::clicked, this, [this] { b_zbzs_smallClick(); });
    connect(Button8, &QPushButton::clicked, this, [this] { platform::run_command([this] { Button8Click(); }); });
    connect(b_zbzs_px, &QPushButton::clicked, this, [this] { platform::run_command([this] { b_zbzs_pxClick(); }); });
    // Clicks the button instead of calling the handler, so both ways run the same command.
    connect(MenuItem1, &QAction::triggered, b_zbzs_px, &QPushButton::click);
    connect(N7, &QAction::triggered, this, [this] { platform::run_command([this] { N7Click(); }); });
    connect(N5, &QAction::triggered, this, [this] { platform::run_command([this] { N5Click(); }); });
}

// ---- the tree ----

void Tf_fxd::fill_zbzs_tree()
{
    // Clearing the tree can change its current item, and each such signal would compute and draw a
    // series while the tree is half built.
    const QSignalBlocker block(tv_zbzs);
    tv_zbzs->clear();
    // The tree then stays empty, and show_zbzs returns without drawing.
    if (!f_zbpx)
        return;
    static const char* const groups[] = {"常规系列", "和值系列", "振幅系列", "遗漏系列",
                                         "遗漏振幅", "线和线差", "保存的自定义指标"};
    // Captions and lists are matched by position, so the order of groups must follow the order in
    // which f_zbpx gives its lists.
    const std::array<QListWidget*, 7> lists = f_zbpx->lists();
    for (size_t g = 0; g < lists.size(); ++g) {
        auto* group = new QTreeWidgetItem(tv_zbzs, {QString::fromUtf8(groups[g])});
        for (int i = 0; i < lists[g]->count(); ++i) {
            // The name becomes the visible text and the code goes under code_role. The group nodes
            // get no code, which is how is_indicator tells the two apart.
            const catalogue_item item = split_item(lists[g]->item(i)->text());
            auto* node = new QTreeWidgetItem(group, {item.name});
            node->setData(0, code_role, item.code);
        }
    }
}

// ---- computing and drawing ----

void Tf_fxd::ts_zbzsShow()
{
    platform::run_command([this] { show_zbzs(); });
    // The bar is set after show_zbzs, because drawing may correct the first point. Signals are
    // blocked so that setting the range and value does not draw the same charts again.
    const QSignalBlocker block(sb_zbzs_h);
    sb_zbzs_h->setPageStep(10);
    // Points count from 1, and an empty history still gives the valid range 1 to 1.
    sb_zbzs_h->setRange(1, std::max(1, dm.recordcount()));
    sb_zbzs_h->setValue(zbzs_chart->first);
    sb_zbzs_h->setFocus();
}

void Tf_fxd::show_zbzs()
{
    // With nothing selected, the first indicator of the first group is taken, or the second group
    // when the first has no entries.
    if (!tv_zbzs->currentItem()) {
        if (tv_zbzs->topLevelItemCount() == 0)
            return;
        QTreeWidgetItem* first = tv_zbzs->topLevelItem(0);
        QTreeWidgetItem* second = first->childCount() > 0            ? first->child(0)
                                  : tv_zbzs->topLevelItemCount() > 1 ? tv_zbzs->topLevelItem(1)
                                                                     : nullptr;
        if (!second)
            return;
        // Without the block, selecting the node would call this method again through
        // currentItemChanged.
        const QSignalBlocker block(tv_zbzs);
        tv_zbzs->setCurrentItem(second);
    }
    // A group node has no series, so the charts stay as they are. This also covers the second
    // group selected just above.
    if (!is_indicator(tv_zbzs->currentItem()))
        return;
    if (calc_zbzs_series()) {
        draw_zbzs();
        // With statmode 1, draw_zbzs has already written the statistics. In the other modes the
        // text does not depend on scrolling, so once per calculation is enough.
        if (zbzs_chart->statmode != 1)
            zbzs_statistics();
    } else {
        // Reached after calc_zbzs_series has already shown the formula's own error.
        platform::show_message(
            QStringLiteral("该指标或它的指标特征在本软件中暂不支持，请选择其他指标或其他指标特征进行分析。"));
    }
}

// Fills both charts from the selected indicator and the feature options, without drawing. The
// caller must have checked that the current node is an indicator. It returns false when the
// formula fails at a draw.
bool Tf_fxd::calc_zbzs_series()
{
    const QTreeWidgetItem* node = tv_zbzs->currentItem();
    const QString code = node->data(0, code_role).toString();
    const int32_t m = platform::str_to_int(cb_zbzs_zjz->currentText());
    const int32_t d = platform::str_to_int(cb_zbzs_ys->currentText());
    const zbzs_feature f = rb_zbzs_tz->isChecked()   ? list_feature(cb_zbzs_tz->currentText())
                           : rb_zbzs_dx->isChecked() ? zbzs_feature::big_small
                                                     : zbzs_feature::remainder;
    // The divisor can be 0 because it may be typed; it matters for the remainder feature alone.
    if (f == zbzs_feature::remainder && d == 0)
        platform::raise_division_error();

    // The values are gathered first, so a failure leaves both charts as they were.
    const formula_ptr formula = compile_formula(code);
    std::vector<int32_t> values;
    if (formula_is_well_formed(*formula)) {
        // A text that reads without a fault fails at no draw; one pass with the series tables.
        values = formula_series(*formula, dm);
    } else {
        // This way moves the shared cursor over the draws, so its place is kept and put back on
        // both the failing and the normal exit.
        const int32_t home = dm.recno();
        for (int32_t r = 1; r <= dm.recordcount(); ++r) {
            dm.setrecno(r);
            int32_t v = 0;
            if (!main_gs.calc(*formula, v, dm)) {
                platform::show_message(QStringLiteral("公式有误:") + main_gs.error);
                dm.setrecno(home);
                return false;
            }
            values.push_back(v);
        }
        dm.setrecno(home);
    }
    // Records count from 1 and the vectors from 0: values[0] and issues[0] both belong to record
    // 1.
    std::vector<int32_t> issues(values.size());
    for (size_t i = 0; i < issues.size(); ++i)
        issues[i] = dm.record(int32_t(i) + 1)[tdrawrec::issue];

    // The charts change from here on, after the last return that reports a failure.
    set_feature_categories(*zbzs_feature_chart, f);
    const QString name = node->text(0);
    // For the remainder the divisor goes into the title: a divisor of 4 gives “除4余数”.
    const QString feature_text = f == zbzs_feature::big_small   ? QStringLiteral("大小")
                                 : f == zbzs_feature::remainder ? QStringLiteral("除") + cb_zbzs_ys->currentText() +
                                                                      QStringLiteral("余数")
                                                                : cb_zbzs_tz->currentText();
    zbzs_chart->title = name;
    zbzs_feature_chart->title = name + QStringLiteral("的") + feature_text;
    fill_zbzs_series(*zbzs_chart, *zbzs_feature_chart, values, issues, f, m, d);
    return true;
}

// Lays out and paints both charts from the series they already hold, so it can run without a new
// calculation. The steps build on each other: the rectangles, the first point, the value range,
// the scale with its left margin, then the painting.
void Tf_fxd::draw_zbzs()
{
    t_s_zsd& ind = *zbzs_chart;
    t_s_zsd& feat = *zbzs_feature_chart;
    platform::canvas& pic = i_zbzs->picture();
    pic.font = platform::font_t{};
    const int h = pic.text_height(QStringLiteral("1"));
    feat.pointcolor = feat.linecolor = QColor(255, 0, 0);
    ind.linecolor = QColor(0, 0, 255);
    // The top of the plot area, with room for two lines of text when xlabelpos is 2. With a text
    // height of 12 it is 39 then, and 22 otherwise.
    const int a = ind.xlabelpos == 2 ? 2 * h + 15 : h + 10;

    const int w = sb_zbzs_h->width(), ih = i_zbzs->height();
    // Two visible charts share the height equally. With an image 600 high, the upper one runs from
    // 10 to 280 and the lower one from 310 to 580.
    if (ind.visible && feat.visible) {
        ind.imgrect = {10, 10, w - 20, ih / 2 - 20};
        feat.imgrect = {10, ih / 2 + 10, w - 20, ih - 20};
    } else {
        (ind.visible ? ind : feat).imgrect = {10, 10, w - 20, ih - 20};
    }
    // Measured inside the chart's own rectangle, which is why it uses the width and height of
    // imgrect and not its edges. The left edge of 30 may still grow below.
    for (t_s_zsd* c : {&ind, &feat})
        c->plotrect = {30, a, c->imgrect.width() - 10, c->imgrect.height() - h - 10};

    // A first point kept from a longer history stays on the points there are.
    if (ind.first != 0)
        place_first(ind, feat);
    for (t_s_zsd* c : {&ind, &feat}) {
        // Without points there is nothing to search for a minimum, so the range becomes 0 to 0.
        if (c->count == 0) {
            c->ymin = c->ymax = 0;
            continue;
        }
        // The indicator's mode decides for both charts. In mode 1 only the points in view count,
        // so the scale changes while scrolling: with 100 points, first 91 and 20 shown, the range
        // is 91 to 100.
        if (ind.yrangemode == 1)
            c->minmax(c->first, std::min(c->count, c->first + c->shown - 1), c->ymin, c->ymax);
        else
            c->minmax(1, c->count, c->ymin, c->ymax);
        // Mode 2 fixes the top alone; the bottom still comes from the values.
        if (ind.yrangemode == 2)
            c->ymax = ind.ymaxlimit;
    }
    // A range that begins and ends at 999 is reported as an indicator that cannot be used, and the
    // bottom drops to 0 so that the scale has some height.
    if (ind.ymax == 999 && ind.ymin == 999) {
        ind.ymin = 0;
        platform::show_message(QStringLiteral("该指标不能访问"));
    }
    // Replaces the range found above, the fixed maximum included. With 4 categories the axis runs
    // from 0 to 5.
    if (feat.catmode) {
        feat.ymin = 0;
        feat.ymax = feat.catcount + 1;
    }
    place_first(ind, feat);

    // The left margin holds the widest value label: a value of thousands of millions would run
    // across the axis, its ticks and the grid. The labels depend on the vertical scale only, so
    // the first scales tell them.
    for (t_s_zsd* c : {&ind, &feat}) {
        // The label width can be asked once the scale is known, and a wider margin changes the
        // plot area, so the scale is computed again. A label 40 wide moves the left edge to 48;
        // one 20 wide leaves it at 30.
        c->calcscale();
        const int32_t left = std::max(30, c->value_label_width(pic) + 5 + 3);
        if (left != c->plotrect.left) {
            c->plotrect.left = left;
            c->calcscale();
        }
    }
    // Only the part the view shows is cleared; the picture is larger than any view of it.
    platform::begin_picture(pic, QRect(0, 0, std::max(w, i_zbzs->width()), ih));
    ind.paint(pic);
    feat.paint(pic);
    i_zbzs->refresh();
    // In this mode the statistics are written anew with every draw, scrolling included.
    if (ind.statmode == 1)
        zbzs_statistics();
    chart_repainted();
}

void Tf_fxd::zbzs_statistics()
{
    int32_t from = 1, to = 1;
    zbzs_stat_range(*zbzs_chart, from, to);
    // Cleared before the check for an empty history, so no text of an earlier series is left
    // standing.
    m_zbzs_tj->clear();
    // An empty history has nothing to count.
    if (zbzs_chart->count == 0)
        return;
    m_zbzs_tj->setPlainText(zbzs_statistics_lines(*zbzs_chart, *zbzs_feature_chart, from, to).join(u'\n'));
    QTextCursor caret = m_zbzs_tj->textCursor();
    // characterCount includes the closing paragraph mark, so an empty text gives position 0 and a
    // longer one position 1. The caret near the start keeps the first lines in view.
    caret.setPosition(std::min(1, int(m_zbzs_tj->document()->characterCount()) - 1));
    m_zbzs_tj->setTextCursor(caret);
}

// ---- handlers ----

void Tf_fxd::sb_zbzs_hChange()
{
    // Both charts take the same first point, which keeps their draws lined up one above the other.
    zbzs_chart->first = zbzs_feature_chart->first = sb_zbzs_h->value();
    draw_zbzs();
    // Paints at once instead of waiting for the event loop, so the charts follow the bar while it
    // is dragged.
    i_zbzs->repaint();
}

void Tf_fxd::cb_zbzs_showzbtzChange()
{
    // Index 0 shows both charts, 1 the indicator alone and 2 the feature alone. No index hides
    // both, which draw_zbzs counts on when it gives the whole image to one chart.
    const int mode = cb_zbzs_showzbtz->currentIndex();
    zbzs_chart->visible = mode != 2;
    zbzs_feature_chart->visible = mode != 1;
    gb_zbzs_tzxx->setEnabled(mode != 1);
    draw_zbzs();
}

void Tf_fxd::p_zbzs_ifshowClick()
{
    // Needs no draw of its own: the charts take over or give up the panel's width, and the resized
    // signal of the image draws them.
    const bool hide = p_zbzs_control->isVisible();
    p_zbzs_control->setVisible(!hide);
    p_zbzs_ifshow->setText(hide ? QStringLiteral(">>") : QStringLiteral("<<"));
}

void Tf_fxd::zbzs_window_moved()
{
    // setValue sends valueChanged only when the position really changes. Comparing the bar's value
    // before and after also covers a request that the bar's range cuts back to the old position,
    // so the charts are drawn once in either case.
    const int before = sb_zbzs_h->value();
    sb_zbzs_h->setValue(zbzs_chart->first);
    // The bar's change handler draws; an unchanged position must draw too.
    if (sb_zbzs_h->value() == before)
        sb_zbzs_hChange();
}

void Tf_fxd::Button6Click()
{
    // The charts are redrawn only when the zoom reports a change; Button8Click and
    // b_zbzs_smallClick do the same.
    if (zoom_out(*zbzs_chart, *zbzs_feature_chart))
        zbzs_window_moved();
}

void Tf_fxd::b_zbzs_smallClick()
{
    if (zoom_in(*zbzs_chart, *zbzs_feature_chart))
        zbzs_window_moved();
}

void Tf_fxd::Button8Click()
{
    if (!f_largerset)
        return;
    // Read before the dialog closes, so a text that is no number keeps it open as typed.
    int32_t n = 0;
    // The check run on closing also stores the number in n, so n is meaningful only once
    // show_modal returns true.
    if (!platform::show_modal(*f_largerset, [&n] { return platform::typed_number(f_largerset->ComboBox1, n); }))
        return;
    if (zoom_to(*zbzs_chart, *zbzs_feature_chart, n))
        zbzs_window_moved();
}

void Tf_fxd::b_zbzs_pxClick()
{
    const QTreeWidgetItem* node = tv_zbzs->currentItem();
    if (!is_indicator(node) || !f_zbpx)
        return;
    f_zbpx->e_yyzb->setText(node->data(0, code_role).toString());
    f_zbpx->e_zbmm->setText(node->text(0));
    // Emptied so that limits left from an earlier use do not apply to this indicator. The fields
    // must be set before b_okClick, which starts the work with them.
    f_zbpx->me_zbqzfrom->clear();
    f_zbpx->me_zbqzto->clear();
    f_zbpx->rb_yyzb->setChecked(true);
    f_zbpx->b_okClick();
}

void Tf_fxd::N7Click()
{
    // Rebuilding drops the selection, so show_zbzs moves to its default node instead of returning
    // to the indicator shown before.
    fill_zbzs_tree();
    show_zbzs();
}

void Tf_fxd::N5Click()
{
    if (!f_zsdset)
        return;
    // The dialog is loaded from the indicator chart alone; on acceptance the display settings go
    // to both charts, and the statistics settings to the indicator chart.
    Tf_zsdset& dlg = *f_zsdset;
    t_s_zsd& ind = *zbzs_chart;
    const std::vector<int32_t> issues = issue_numbers(dm);
    const int n = int(issues.size());
    dlg.issue_items.set_numbers(issues);
    dlg.cb_web->setChecked(ind.showgrid);
    dlg.cb_mousecatch->setChecked(ind.mousetrack);
    dlg.cb_signal->setChecked(ind.showmarks);
    if (ind.statmode == 2) {
        dlg.cb_fxtj_from->setCurrentIndex(std::clamp(ind.statfrom - 1, 0, n - 1));
        dlg.cb_fxtj_to->setCurrentIndex(std::clamp(ind.statto - 1, 0, n - 1));
    } else {
        // Proposes the last 100 draws. With 250 draws the indexes are 150 to 249, with 60 they are
        // 0 to 59, and with none both lists are left without a choice.
        dlg.cb_fxtj_from->setCurrentIndex(n == 0 ? -1 : std::max(0, n - 100));
        dlg.cb_fxtj_to->setCurrentIndex(n - 1);
    }
    if (ind.yrangemode == 2)
        platform::set_value(dlg.cb_y_max, QString::number(ind.ymaxlimit));
    // The limit is read before the dialog closes: a text that is no number keeps it open as typed
    // and changes nothing.
    int32_t limit = ind.ymaxlimit;
    // The number is checked only when the fixed maximum is selected, so a text left in an unused
    // list cannot hold the dialog open.
    if (!platform::show_modal(dlg, [&] { return !dlg.rb_y_max->isChecked() || platform::typed_number(dlg.cb_y_max, limit); }))
        return;
    const uint8_t yrange = dlg.rb_y_max->isChecked() ? 2 : dlg.rb_jcxs->isChecked() ? 1 : 0;
    for (t_s_zsd* c : {zbzs_chart.get(), zbzs_feature_chart.get()}) {
        c->showgrid = dlg.cb_web->isChecked();
        c->mousetrack = dlg.cb_mousecatch->isChecked();
        c->showmarks = dlg.cb_signal->isChecked();
        c->yrangemode = yrange;
        c->ymaxlimit = limit;
    }
    // Mode 2 counts the chosen range and mode 1 renews the text at each draw. draw_zbzs and
    // show_zbzs read the mode from the indicator chart alone.
    ind.statmode = dlg.rb_setfw->isChecked() ? 2 : dlg.rb_show->isChecked() ? 1 : 0;
    if (ind.statmode == 2) {
        // List indexes count from 0 and draws from 1: index 150 is stored as 151. In the other
        // modes the earlier range is kept.
        ind.statfrom = dlg.cb_fxtj_from->currentIndex() + 1;
        ind.statto = dlg.cb_fxtj_to->currentIndex() + 1;
    }
    show_zbzs();
}
