/*
 * Counts how often numbers appear and are missing over a chosen range of draws and shows the
 * result as a bar chart, as cold, warm and hot lists, and as tables of item statistics. The range
 * controls lead to b_kstjClick, which resolves the range, fills the shared stats, renews the
 * lists, draws the chart if its tab is in front, and lets calc_fxtj fill the tables. The table
 * widgets are reached by name through items_, so the names given while building must match those
 * of the computed rows. The cursor of dm is shared and moved by this work, so methods that must
 * leave it in place note the record and issue first and return to them. The scroll bar and the N
 * combo mirror each other, with signals blocked during the copy.
 */
#include "views/u_tjq.h"
#include "core/draw_text.h"
#include "core/chart_frame.h"
#include "core/coldhot.h"
#include "core/shared_state.h"
#include "platform/application.h"
#include "platform/combo_box.h"
#include "platform/convert.h"
#include "platform/image_view.h"
#include "platform/typed_input.h"
#include "views/u_coldhot.h"
#include "views/u_fxd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

Tf_tjq* f_tjq = nullptr;

namespace {

QComboBox* editable_combo(const char* name)
{
    auto* cb = named(new platform::combo_box, name);
    platform::set_editable(cb, true, platform::typing::as_typed);
    // Typed texts are used but not added, so Enter does not make the list grow.
    cb->setInsertPolicy(QComboBox::NoInsert);
    platform::set_size_adjust_policy(cb, QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cb->setMinimumContentsLength(7);
    cb->setMaxVisibleItems(20);
    return cb;
}

// Copies a list numbered from 1 into an ordinary vector in the same order; an empty list gives an
// empty vector.
std::vector<int32_t> numbers_of(const tseqlist& l)
{
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= l.count(); ++i)
        out.push_back(l.get(i));
    return out;
}

// The rows of the item statistics, group by group, as the tabs show them.
enum class row_kind : uint8_t { share, plain, hidden_share, average };
// The name serves as object name and as key in items_. Share rows derive three more keys from it
// by appending pic, per and holder.
struct item_def {
    QString name;
    row_kind kind;
    int width = 95;
};
// With remainder_choice set, blue decides which of the two remainder combos the group creates, so
// at most one group of each colour may set it.
struct group_def {
    const char* title;
    std::vector<item_def> rows;
    bool remainder_choice = false;  // the group opens with its remainder combo
    bool blue = false;
};

// Builds one share row per count, then the optional hidden row for 7, then the average. Stem wsqs
// with 2 to 6 gives l_2wsqs up to l_6wsqs, then l_7wsqs.
std::vector<item_def> numbered(const char* stem, int lo, int hi, const char* average, bool hidden_seventh)
{
    std::vector<item_def> out;
    for (int k = lo; k <= hi; ++k)
        out.push_back({QStringLiteral("l_%1%2").arg(k).arg(QLatin1String(stem)), row_kind::share});
    if (hidden_seventh)
        out.push_back({QStringLiteral("l_7%1").arg(QLatin1String(stem)), row_kind::hidden_share});
    out.push_back({QString::fromLatin1(average), row_kind::average});
    return out;
}

// Makes the rows for remainders 0 to 4, as many as dividing by five needs; for smaller divisors
// calc_fxtj hides the surplus ones.
std::vector<item_def> remainder_rows(const char* stem)
{
    std::vector<item_def> out;
    for (int k = 0; k < 5; ++k)
        out.push_back({QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(k), row_kind::share, 105});
    return out;
}

} // namespace

Tf_tjq::Tf_tjq(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_tjq"));
    setWindowTitle(QStringLiteral("统计区"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    // Has to come before build_item_pages, whose remainder combos click the b_kstj created here.
    build_range_bar();
    outer->addWidget(gb_range);
    PageControl2 = named(new QTabWidget(this), "PageControl2");
    outer->addWidget(PageControl2, 1);
    ts_jzd = named(new QWidget, "ts_jzd");
    ts_fxtj1 = named(new QWidget, "ts_fxtj1");
    ts_fxtj2 = named(new QWidget, "ts_fxtj2");
    PageControl2->addTab(ts_jzd, QStringLiteral("号码统计柱状图"));
    PageControl2->addTab(ts_fxtj1, QStringLiteral("分项统计一"));
    PageControl2->addTab(ts_fxtj2, QStringLiteral("分项统计二"));
    build_chart_page();
    build_item_pages();
    // The chart is not redrawn while another tab is in front, so coming back to its tab draws it
    // from the current stats.
    connect(PageControl2, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl2->currentWidget() == ts_jzd)
            ts_jzdShow();
    });
    stats_done = false;
}

// Builds the controls for the two ways of naming a range, the last N draws or a first and last
// issue. The near choice starts checked, so the two issue boxes start disabled.
void Tf_tjq::build_range_bar()
{
    gb_range = named(new QGroupBox(this), "gb_range");
    auto* row = new QHBoxLayout(gb_range);
    row->setContentsMargins(8, 4, 8, 4);
    rb_fxtj_nearqs = named(new QRadioButton(QStringLiteral("近")), "rb_fxtj_nearqs");
    rb_fxtj_nearqs->setChecked(true);
    combo_fxtj_nearqs = editable_combo("combo_fxtj_nearqs");
    combo_fxtj_nearqs->setMinimumContentsLength(4);
    combo_fxtj_nearqs->addItems({"5", "10", "15", "20", "25", "30", "40", "50", "60", "70", "80", "90", "100", "150",
                                 "200", "250", "300", "所有"});
    combo_fxtj_nearqs->setCurrentIndex(combo_fxtj_nearqs->findText(QStringLiteral("100")));
    sb_fxtj = named(new QScrollBar(Qt::Horizontal), "sb_fxtj");
    // A provisional range: fit_scroll_bar later sets the maximum from the history and the value
    // from the combo.
    sb_fxtj->setRange(1, 100);
    sb_fxtj->setPageStep(10);
    sb_fxtj->setSingleStep(1);
    sb_fxtj->setValue(1);
    sb_fxtj->setFixedWidth(220);
    rb_fxtj_self = named(new QRadioButton(QStringLiteral("自定义")), "rb_fxtj_self");
    cb_fxtj_from = editable_combo("cb_fxtj_from");
    cb_fxtj_to = editable_combo("cb_fxtj_to");
    // One list of issues behind both boxes: the history is held once, however long it grows.
    issues_.attach({cb_fxtj_from, cb_fxtj_to});
    for (QComboBox* cb : {cb_fxtj_from, cb_fxtj_to}) {
        platform::set_value(cb, QStringLiteral("2007001"));
        cb->setEnabled(false);
    }
    l_tjq = named(new QLabel, "l_tjq");
    l_tjq->setMinimumWidth(70);
    b_kstj = named(new QPushButton(QStringLiteral("开始统计")), "b_kstj");
    row->addWidget(rb_fxtj_nearqs);
    row->addWidget(combo_fxtj_nearqs);
    row->addWidget(sb_fxtj);
    row->addWidget(new QLabel(QStringLiteral("期统计")));
    row->addSpacing(20);
    row->addWidget(rb_fxtj_self);
    row->addWidget(cb_fxtj_from);
    row->addWidget(new QLabel(QStringLiteral("<=统计区域<=")));
    row->addWidget(cb_fxtj_to);
    row->addWidget(l_tjq);
    row->addWidget(b_kstj);
    row->addStretch();

    connect(b_kstj, &QPushButton::clicked, this, [this] { platform::run_command([this] { b_kstjClick(); }); });
    connect(rb_fxtj_nearqs, &QRadioButton::clicked, this, [this] { platform::run_command([this] { rb_fxtj_nearqsClick(); }); });
    connect(rb_fxtj_self, &QRadioButton::clicked, this, [this] { platform::run_command([this] { rb_fxtj_selfClick(); }); });
    // The typed boxes act when the user is done with them (a pick, Enter, leaving the box): a run
    // per keystroke would count from the first digit typed and complain about a half-typed text.
    platform::on_commit(combo_fxtj_nearqs, this,
                        [this] { platform::run_command([this] { combo_fxtj_nearqsChange(); }); });
    // This signal also fires for changes made by code, so setting the bar without a count requires
    // a QSignalBlocker.
    connect(sb_fxtj, &QScrollBar::valueChanged, this, [this] { platform::run_command([this] { sb_fxtjChange(); }); });
    platform::on_commit(cb_fxtj_from, this,
                        [this] { platform::run_command([this] { cb_fxtj_fromChange(); }); });
    platform::on_commit(cb_fxtj_to, this,
                        [this] { platform::run_command([this] { cb_fxtj_toChange(); }); });
}

void Tf_tjq::build_chart_page()
{
    auto* v = new QVBoxLayout(ts_jzd);
    v->setContentsMargins(4, 4, 4, 4);
    i_hmtjjzd = named(new platform::image_view(ts_jzd), "i_hmtjjzd");
    i_hmtjjzd->setMinimumSize(400, 200);
    v->addWidget(i_hmtjjzd, 1);
    auto* box = named(new QGroupBox(ts_jzd), "gb_jzd");
    v->addWidget(box);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 4, 8, 4);
    auto* options = new QHBoxLayout;
    cb_appcs = named(new QCheckBox(QStringLiteral("出现次数")), "cb_appcs");
    cb_conccs = named(new QCheckBox(QStringLiteral("遗漏次数")), "cb_conccs");
    cb_appcs->setChecked(true);
    cb_conccs->setChecked(true);
    rb_hhtj = named(new QRadioButton(QStringLiteral("红码统计")), "rb_hhtj");
    rb_lhtj = named(new QRadioButton(QStringLiteral("蓝码统计")), "rb_lhtj");
    rb_ahm = named(new QRadioButton(QStringLiteral("按号码显示")), "rb_ahm");
    rb_aappcs = named(new QRadioButton(QStringLiteral("按出现次数顺序")), "rb_aappcs");
    rb_aconccs = named(new QRadioButton(QStringLiteral("按遗漏次数顺序")), "rb_aconccs");
    rb_hhtj->setChecked(true);
    rb_ahm->setChecked(true);
    // Radio buttons under one parent exclude each other by default. Two groups keep the colour
    // choice and the order choice independent, so one of each stays checked.
    auto* pool = new QButtonGroup(box);
    auto* order = new QButtonGroup(box);
    for (QRadioButton* r : {rb_hhtj, rb_lhtj})
        pool->addButton(r);
    for (QRadioButton* r : {rb_ahm, rb_aappcs, rb_aconccs})
        order->addButton(r);
    options->addWidget(cb_appcs);
    options->addWidget(cb_conccs);
    options->addSpacing(20);
    options->addWidget(rb_hhtj);
    options->addWidget(rb_lhtj);
    options->addSpacing(20);
    for (QRadioButton* r : {rb_ahm, rb_aappcs, rb_aconccs}) {
        options->addWidget(r);
    }
    options->addStretch();
    grid->addLayout(options, 0, 0, 1, 2);
    b_coldhotset = named(new QPushButton(QStringLiteral("红号冷热号设置 ")), "b_coldhotset");
    b_f_coldhotset = named(new QPushButton(QStringLiteral("蓝号冷热设置 ")), "b_f_coldhotset");
    l_coldhot = named(new QLabel, "l_coldhot");
    l_f_coldhot = named(new QLabel, "l_f_coldhot");
    // A long list wraps inside the fixed width rather than being cut off.
    for (QLabel* l : {l_coldhot, l_f_coldhot}) {
        l->setFixedWidth(801);
        l->setWordWrap(true);
        // Reserves two text lines and 2 pixels in the label's font, so a list that wraps once
        // fits.
        l->setMinimumHeight(2 * l->fontMetrics().height() + 2);
    }
    grid->addWidget(b_coldhotset, 1, 0);
    grid->addWidget(l_coldhot, 1, 1, Qt::AlignLeft);
    grid->addWidget(b_f_coldhotset, 2, 0);
    grid->addWidget(l_f_coldhot, 2, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);

    for (QRadioButton* r : {rb_hhtj, rb_lhtj, rb_ahm, rb_aappcs, rb_aconccs})
        connect(r, &QRadioButton::clicked, this, [this] { rb_hhtjClick(); });
    connect(cb_appcs, &QCheckBox::clicked, this, [this] { draw_hmtj_jzd(); });
    connect(cb_conccs, &QCheckBox::clicked, this, [this] { draw_hmtj_jzd(); });
    connect(b_coldhotset, &QPushButton::clicked, this, [this] { platform::run_command([this] { b_coldhotsetClick(); }); });
    connect(b_f_coldhotset, &QPushButton::clicked, this, [this] { platform::run_command([this] { b_f_coldhotsetClick(); }); });
    // A resize needs a new picture only when there is something counted and the chart is in front;
    // otherwise the tab change redraws it.
    connect(i_hmtjjzd, &platform::image_view::resized, this, [this] {
        if (stats_done && PageControl2->currentWidget() == ts_jzd)
            draw_hmtj_jzd();
    });
}

// Describes the groups as tables and turns them into widgets with the local helpers. Adding a
// statistic takes a row here and a computed row of the same name, as calc_fxtj passes over names
// it cannot find.
void Tf_tjq::build_item_pages()
{
    const std::vector<group_def> page1 = {
        {"奇偶", {{"l_jsgs", row_kind::share}, {"l_osgs", row_kind::share}, {"l_jogsc", row_kind::plain}}},
        {"大小", {{"l_dsgs", row_kind::share}, {"l_xsgs", row_kind::share}, {"l_dxgsc", row_kind::plain}}},
        {"三区", {{"l_xsqgs", row_kind::share}, {"l_zsqgs", row_kind::share}, {"l_dsqgs", row_kind::share}}},
        {"尾数", numbered("wsqs", 2, 6, "l_averwsgs", true)},
        {"质数", numbered("zsqs", 0, 6, "l_averzsgs", true)},
        {"重号", numbered("chqs", 0, 6, "l_averchgs", true)},
        {"连号", numbered("lhqs", 0, 5, "l_averlhgs", false)},
        {"偏度", {{"l_pdaver", row_kind::plain, 110}, {"l_maxpd", row_kind::plain, 110}, {"l_minpd", row_kind::plain, 110}}},
        {"散度", {{"l_sdaver", row_kind::plain, 110}, {"l_maxsd", row_kind::plain, 110}, {"l_minsd", row_kind::plain, 110}}},
    };
    const std::vector<group_def> page2_red = {
        {"余数", remainder_rows("l_y"), true},
        {"间距", {{"l_jjaver", row_kind::plain, 110}, {"l_maxjj", row_kind::plain, 105}, {"l_minjj", row_kind::plain, 105}}},
        {"和值", {{"l_hzaver", row_kind::plain, 110}, {"l_maxhz", row_kind::plain, 105}, {"l_minhz", row_kind::plain, 105}}},
    };
    const std::vector<group_def> page2_blue = {
        {"奇偶", {{"l_bluejsgs", row_kind::share}, {"l_blueosgs", row_kind::share}, {"l_bluejogsc", row_kind::plain}}},
        {"大小", {{"l_bluedsgs", row_kind::share}, {"l_bluexsgs", row_kind::share}, {"l_bluedxc", row_kind::plain}}},
        {"质合", {{"l_bluezsgs", row_kind::share}, {"l_bluehsgs", row_kind::share}, {"l_bluezhc", row_kind::plain}}},
        {"余数", remainder_rows("l_bluey"), true, true},
    };

    // Creates a label and registers it under its name in one step. Width 0 leaves the label free
    // to size itself, as the averages and bars need.
    auto label = [this](const QString& name, const QString& text, int width) {
        auto* l = new QLabel(text);
        l->setObjectName(name);
        if (width > 0)
            l->setFixedWidth(width);
        items_.insert(name, l);
        return l;
    };
    // Lays out one group with the text in column 0, the bar in column 1 and the percentage in
    // column 2. Rows without a bar let their text span all three.
    auto make_group = [&](const group_def& g) {
        auto* box = new QGroupBox(QString::fromUtf8(g.title));
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(6, 4, 6, 4);
        grid->setVerticalSpacing(3);
        int r = 0;
        if (g.remainder_choice) {
            QComboBox* cb = editable_combo(g.blue ? "cb_blueys" : "cb_ys");
            cb->addItems({"除三余数", "除四余数", "除五余数"});
            cb->setCurrentIndex(0);
            (g.blue ? cb_blueys : cb_ys) = cb;
            // Connected after the items and the index are set, so building the page triggers no
            // count. A change of the divisor then repeats the whole count through the button.
            connect(cb, &QComboBox::currentTextChanged, this, [this] { b_kstj->click(); });
            grid->addWidget(cb, r++, 0, 1, 3, Qt::AlignLeft);
        }
        for (const item_def& d : g.rows) {
            const QString& name = d.name;
            const bool share = d.kind == row_kind::share || d.kind == row_kind::hidden_share;
            QLabel* text = label(name, QString(), d.kind == row_kind::average ? 0 : d.width);
            grid->addWidget(text, r, 0, 1, share ? 1 : 3, Qt::AlignLeft);
            if (share) {
                // The bar's cell holds the longest bar, so the percentages line up.
                auto* holder = new QWidget;
                holder->setFixedSize(74, 14);
                QLabel* bar = label(name + QStringLiteral("pic"), QString(), 0);
                bar->setParent(holder);
                bar->setAutoFillBackground(true);
                bar->setStyleSheet(QStringLiteral("background-color: rgb(255,0,0);"));
                // The bar starts with no width; calc_fxtj later changes only its width, and the
                // holder keeps the column steady.
                bar->setGeometry(0, 1, 0, 12);
                grid->addWidget(holder, r, 1);
                grid->addWidget(label(name + QStringLiteral("per"), QString(), 50), r, 2);
                // The holder is registered too, so that hiding a row hides its bar along with the
                // text and the percentage.
                items_.insert(name + QStringLiteral("holder"), holder);
                // Hidden rows keep their widgets in items_, so values are still written to them.
                // An explicit hide also lasts when the parent page is shown.
                if (d.kind == row_kind::hidden_share)
                    for (QWidget* w : {static_cast<QWidget*>(text), holder, items_.value(name + QStringLiteral("per"))})
                        w->setVisible(false);
            }
            ++r;
        }
        grid->setRowStretch(r, 1);
        grid->setColumnStretch(3, 1);
        return box;
    };
    // Fills column by column: with three per column, the fifth group, index 4, goes to row 1 of
    // column 1. The frame returned has a QGridLayout, which the cast further down relies on.
    auto columns = [&](QWidget* parent, const char* title, const std::vector<group_def>& groups, int per_column) {
        auto* outer = new QGroupBox(QString::fromUtf8(title), parent);
        auto* grid = new QGridLayout(outer);
        for (size_t i = 0; i < groups.size(); ++i)
            grid->addWidget(make_group(groups[i]), int(i) % per_column, int(i) / per_column);
        return outer;
    };

    auto* p1 = new QHBoxLayout(ts_fxtj1);
    p1->addWidget(columns(ts_fxtj1, "红号分项统计", page1, 3));
    p1->addStretch();

    // The special number's statistics go under the main numbers': side by side the page would be
    // wider than a small screen.
    auto* p2 = new QVBoxLayout(ts_fxtj2);
    QGroupBox* red = columns(ts_fxtj2, "红号分项统计", page2_red, 2);
    // The seven zones under the remainder, spacing and sum groups.
    auto* zones = new QGroupBox(QStringLiteral("七区"));
    auto* zrow = new QHBoxLayout(zones);
    static const char* const edits[] = {"e_1to5", "e_6to10", "e_11to15", "e_16to20", "e_21to25", "e_26to30", "e_31to35"};
    static const char* const captions[] = {"按七区分:    一区：", "二区：", "三区：", "四区：", "五区：", "六区：", "七区："};
    for (int z = 0; z < 7; ++z) {
        zrow->addWidget(new QLabel(QString::fromUtf8(captions[z])));
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(edits[z]));
        e->setFixedWidth(50);
        items_.insert(e->objectName(), e);
        zrow->addWidget(e);
    }
    // The three red groups, two per column, occupy rows 0 and 1, so row 2 is free for the zones
    // across both columns.
    static_cast<QGridLayout*>(red->layout())->addWidget(zones, 2, 0, 1, 2);
    p2->addWidget(red, 0, Qt::AlignLeft);
    p2->addWidget(columns(ts_fxtj2, "蓝号分项统计", page2_blue, 2), 0, Qt::AlignLeft);
    p2->addStretch();

    // 除三余数 at start: rows 3 and 4 hidden.
    for (const char* stem : {"l_y", "l_bluey"})
        for (int k = 3; k <= 4; ++k)
            for (const char* part : {"", "holder", "per"})
                items_.value(QStringLiteral("%1%2%3").arg(QLatin1String(stem)).arg(k).arg(QLatin1String(part)))
                    ->setVisible(false);
}

// Takes one picture of the controls, leaving their texts unconverted. The last value is true only
// if neither issue box names an issue; a single filled box is enough to make it false.
tjq_range_request Tf_tjq::range_request() const
{
    return {rb_fxtj_nearqs->isChecked(), combo_fxtj_nearqs->currentText(), cb_fxtj_from->currentText(),
            cb_fxtj_to->currentText(),
            names_no_issue(cb_fxtj_from->count(), cb_fxtj_from->currentText()) &&
                names_no_issue(cb_fxtj_to->count(), cb_fxtj_to->currentText())};
}

// Gives the issue at which the range ends, or 0 for an empty store. A self-chosen end returns
// without touching the store, but otherwise the cursor is left on the last draw, so a caller that
// needs its place must restore it.
int32_t Tf_tjq::range_end_issue()
{
    // A list that lists no issue and holds no typed text names no range end.
    if (rb_fxtj_self->isChecked() && !names_no_issue(cb_fxtj_to->count(), cb_fxtj_to->currentText()))
        return platform::str_to_int(cb_fxtj_to->currentText());
    if (dm.isempty())
        return 0;
    dm.last();
    return dm.fieldvalue(tdrawrec::issue);
}

// The common end of the range controls. A text that cannot be converted stops it part way, and
// then stats_done keeps its earlier value.
void Tf_tjq::b_kstjClick()
{
    const tjq_range_request range = range_request();
    // The count receives just the store and n, not the range itself, so no other use of the store
    // should be put between these two calls.
    const int32_t n = resolve_tjq_range(dm, range);
    tjq_count(dm, n, stats);
    if (!dm.isempty()) {
        // The lists are taken at the range end itself (an issue not stored changes none).
        const int32_t issue = rb_fxtj_self->isChecked() && !range.no_issue
                                  ? platform::str_to_int(cb_fxtj_to->currentText())
                                  : dm.fieldvalue(tdrawrec::issue);
        // Fills the shared cold, warm and hot lists, which show_coldhot reads next; swapping the
        // two would show the lists of the previous range.
        calc_lwr(issue, dm);
    } else {
        // No draw to classify: lists left from another store would name another type's numbers.
        clear_coldhot_lists();
    }
    show_coldhot();
    stats_done = true;
    // Behind another tab the drawing is left out, and ts_jzdShow makes up for it later.
    if (PageControl2->currentWidget() == ts_jzd)
        draw_hmtj_jzd();
    // Resolves the range once more itself, so it does not depend on where the steps above left the
    // cursor.
    calc_fxtj();
}

void Tf_tjq::ts_jzdShow()
{
    if (stats_done)
        draw_hmtj_jzd();
}

// Draws the whole picture anew: legend, scale, bars, then the texts and the axes on top. It reads
// only stats already counted and the option buttons, so switching an option needs no new count.
void Tf_tjq::draw_hmtj_jzd()
{
    platform::canvas& c = platform::begin_picture(*i_hmtjjzd);
    const int H = c.height(), W = c.width(), CH = c.height();

    // Legend along the bottom edge. The second entry moves right where the first caption is
    // wider than its 40 pixels in the font at hand, so the caption never covers its square.
    const platform::brush_t white{};
    const QString first = QStringLiteral("出现次数");
    // The caption starts at 20 and keeps 4 pixels of space: 30 pixels wide leaves the second entry
    // at 60, while 56 pixels push it to 80.
    const int second_left = std::max(60, 20 + c.text_width(first) + 4);
    c.brush = {QColor(255, 0, 0)};
    c.fill_rect(platform::lrtb(10, H - 20, 20, H - 10));
    c.brush = {QColor(0, 0, 255)};
    c.fill_rect(platform::lrtb(second_left, H - 20, second_left + 20, H - 10));
    c.brush = white;
    c.text_out(20, H - 20, first);
    c.text_out(second_left + 20, H - 20, QStringLiteral("遗漏次数"));

    const bool red = rb_hhtj->isChecked();
    // p is both the number of bars and the highest index read from the stats arrays, whose entries
    // are used from 1.
    const int32_t p = std::clamp(red ? red_max : blue_max, 0, 40);
    const tjq_stats& by_number = red ? red_stats : blue_stats;
    const tjq_stats& by_cs = red ? red_stats_by_cs : blue_stats_by_cs;
    const tjq_stats& by_yl = red ? red_stats_by_yl : blue_stats_by_yl;
    // The three arrays hold the same kind of records in different orders, so choosing an order
    // means choosing an array; with neither sorting button checked it is the one by number.
    const tjq_stats& shown = rb_aappcs->isChecked() ? by_cs : rb_aconccs->isChecked() ? by_yl : by_number;

    tcoordinate local;
    // When f_fxd exists its coordinate object is used and overwritten, so that object holds this
    // chart's scale afterwards. The local one serves when there is no such window.
    tcoordinate& k = f_fxd ? f_fxd->coord : local;
    k = tcoordinate{};
    // The origin is the lower left corner of the plot, as pixel rows count downwards. These values
    // leave 30 pixels on either side, 40 below for the x labels and legend, and 20 above.
    k.x0 = 30;
    k.y0 = CH - 40;
    k.width = float(W - 60);
    k.height = float(CH - 60);
    k.xstep = k.xlabelstep = 1;
    k.xmin = 0;
    k.xmax = p;
    // The last entry of each sorted array is taken as its largest. Both counts enter whichever
    // boxes are checked, so hiding one set of bars does not change the scale.
    const int32_t m = std::max<int32_t>(by_cs[size_t(p)].cs, by_yl[size_t(p)].yl);
    k.ylabelstep = tjq_ylabelstep(m);
    k.ystep = k.ylabelstep;
    k.ymin = 0;
    // The axis has ten labelled steps: a step of 5 makes it end at 50.
    k.ymax = 10 * k.ylabelstep;
    for (int i = 1; i <= 10; ++i)
        k.ylabels[size_t(i)] = QString::number(i * k.ylabelstep);
    k.ylabelcount = 10;
    // The labels come from the array on display, so each number stays under its own bars in
    // whichever order is chosen.
    for (int i = 1; i <= p; ++i)
        k.xlabels[size_t(i)] = QString::number(shown[size_t(i)].hm);
    k.xlabelcount = uint16_t(p);
    k.xlabelwidth = c.text_width(QStringLiteral("35"));
    k.xlabelheight = c.text_height(QStringLiteral("35"));
    k.ylabelwidth = c.text_width(QString::number(10 * k.ylabelstep));
    k.ylabelheight = c.text_height(QStringLiteral("?"));
    k.ticklen = 5;
    k.labelticklen = 10;
    // Must follow the assignments above and precede the bars, which use the xscale and yscale it
    // works out.
    coord_calc(k);

    c.pen = platform::pen_t{};
    const int text_h = c.text_height(QStringLiteral("100"));
    // Both rows of texts over the bars stand side by side, the count left and the omission right
    // of the bars' shared edge, each off it by half the blank two texts on one line keep, or they
    // read as one number; one that would run into a text before it goes up a line, and none
    // crosses a tick or an axis.
    const int side = chart_labels::side_gap(c);
    chart_labels::text_room room;
    coord_take_lines(k, room);
    chart_labels::value_labels bar_texts(chart_labels::value_labels::moves::upwards);
    for (int i = 1; i <= p; ++i) {
        const tjq_stat_rec& e = shown[size_t(i)];
        // The two bars meet at tick i, each a third of a step wide. With a scale of 30 and x0 of
        // 30, number 2 has its red bar from 80 to 90 and its blue one from 90 to 100.
        const int left = coord_round((i - 1 + 2.0 / 3.0) * double(k.xscale)) + k.x0;
        const int right = coord_round(i * double(k.xscale)) + k.x0;
        if (cb_appcs->isChecked()) {
            // Height is measured upwards from the axis, so a larger count gives a smaller y, and a
            // count of 0 puts the top on the axis.
            const int top = k.y0 - coord_round(e.cs * double(k.yscale));
            c.brush = {QColor(255, 0, 0)};
            c.rectangle(left, top, right, k.y0);
            c.brush = white;
            const QString t = QString::number(e.cs);
            // The gap is split so that its halves add up for odd values too: with a side of 5,
            // this text ends 3 pixels left of the edge and the other starts 2 pixels right of it.
            bar_texts.add(c, QPoint(right, top), QPoint(right - (side + 1) / 2 - c.text_width(t), top - text_h), t, false);
        }
        if (cb_conccs->isChecked()) {
            const int top = k.y0 - coord_round(e.yl * double(k.yscale));
            c.brush = {QColor(0, 0, 255)};
            c.rectangle(right, top, right + coord_round(double(k.xscale) / 3.0), k.y0);
            c.brush = white;
            bar_texts.add(c, QPoint(right, top), QPoint(right + side / 2, top - text_h), QString::number(e.yl), false);
        }
    }
    // The texts are collected first and drawn after the last bar, so no later bar paints over them
    // and each can be placed with regard to the others.
    bar_texts.draw(c, &room);
    c.brush = white;
    coord_drawaxes(k, c, QString());
    i_hmtjjzd->refresh();
}

// Only turns the shared lists into text; it computes nothing, so the lists must have been renewed
// before the call.
void Tf_tjq::show_coldhot()
{
    l_coldhot->setText(coldhot_text(QStringLiteral("红码"), numbers_of(cold_reds), numbers_of(warm_reds), numbers_of(hot_reds)));
    l_f_coldhot->setText(
        coldhot_text(QStringLiteral("蓝码"), numbers_of(cold_blues), numbers_of(warm_blues), numbers_of(hot_blues)));
}

// After accepted settings only the lists are worked out again, since the counts do not depend on
// the settings; a cancelled dialog changes nothing. The cursor ends on the last draw.
void Tf_tjq::coldhot_edit(bool special)
{
    if (!edit_coldhot_settings(special))
        return;
    const int32_t issue = range_end_issue();
    if (!dm.isempty())
        calc_lwr(issue, dm);
    show_coldhot();
    if (!dm.isempty())
        dm.last();
}

// Runs its own pass over the range and writes each resulting row into the widget of the same name.
// The cursor is back where it was before any widget is touched.
void Tf_tjq::calc_fxtj()
{
    const int32_t home_recno = dm.recno();
    const int32_t home_issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
    const int32_t n = resolve_tjq_range(dm, range_request());
    const tjq_items acc = tjq_item_pass(dm, n);
    if (!dm.isempty())
        dm.return_to(home_recno, home_issue);

    const int32_t red_div = remainder_divisor(cb_ys->currentText());
    const int32_t blue_div = remainder_divisor(cb_blueys->currentText());
    for (const tjq_item_row& r : tjq_item_rows(acc, red_div, blue_div)) {
        QWidget* w = items_.value(r.name);
        // The seven zone fields are line edits and take just the text, with no bar or percentage.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(r.text);
            continue;
        }
        auto* l = qobject_cast<QLabel*>(w);
        // A name without a widget yields null and is skipped, so computed rows may outnumber those
        // shown.
        if (!l)
            continue;
        l->setText(r.text);
        // The average rows were built without a fixed width, so each is fitted to its new text
        // with 50 pixels to spare.
        if (r.name.startsWith(QStringLiteral("l_aver")))
            l->setFixedWidth(l->fontMetrics().horizontalAdvance(r.text) + 50);
        // A negative bar marks a row without one. Zero is a real value and must pass, or the bar
        // of the previous count would stay.
        if (r.bar >= 0) {
            if (auto* bar = qobject_cast<QLabel*>(items_.value(r.name + QStringLiteral("pic"))))
                bar->setFixedWidth(r.bar);
            if (auto* per = qobject_cast<QLabel*>(items_.value(r.name + QStringLiteral("per"))))
                per->setText(r.percent);
        }
    }
    // Rows 3 and 4 of a remainder group follow its choice; an unknown choice leaves them.
    const std::pair<const char*, int32_t> groups[] = {{"l_y", red_div}, {"l_bluey", blue_div}};
    // Remainder k exists only for divisors above k: 4 shows row 3 and hides row 4, 5 shows both,
    // and 3 hides both.
    for (const auto& [stem, divisor] : groups) {
        if (divisor == 0)
            continue;
        for (int k = 3; k <= 4; ++k)
            for (const char* part : {"", "holder", "per"})
                if (QWidget* w = items_.value(QStringLiteral("%1%2%3").arg(QLatin1String(stem)).arg(k).arg(QLatin1String(part))))
                    w->setVisible(divisor > k);
    }
}

// Switches the controls to the last N draws. The length label describes a self-chosen range, so it
// is emptied before the new count.
void Tf_tjq::rb_fxtj_nearqsClick()
{
    l_tjq->clear();
    cb_fxtj_from->setEnabled(false);
    cb_fxtj_to->setEnabled(false);
    combo_fxtj_nearqs->setEnabled(true);
    sb_fxtj->setEnabled(true);
    b_kstjClick();
}

void Tf_tjq::combo_fxtj_nearqsChange()
{
    const QString text = combo_fxtj_nearqs->currentText();
    // A box emptied to type anew asks for nothing yet.
    if (text.trimmed().isEmpty())
        return;
    // Converted before the bar moves, so a text that is no number leaves bar and results as they
    // were. For 所有 the bar's maximum stands in for the number.
    const int32_t wanted = text == tjq_all_text ? sb_fxtj->maximum() : platform::str_to_int(text);
    {
        // The bar stops at the history's length; the combo keeps the N chosen, which counts
        // every draw of a shorter history and all N once it has grown.
        const QSignalBlocker quiet(sb_fxtj);
        sb_fxtj->setValue(std::clamp(wanted, sb_fxtj->minimum(), sb_fxtj->maximum()));
    }
    b_kstjClick();
}

void Tf_tjq::sb_fxtjChange()
{
    {
        const QSignalBlocker block(combo_fxtj_nearqs);
        // The combo gets a plain number, so moving the bar replaces 所有. The count below then reads
        // its range from the combo, not from the bar, which is why the copy comes first.
        platform::set_value(combo_fxtj_nearqs, QString::number(sb_fxtj->value()));
    }
    b_kstjClick();
}

// Works out how many draws lie between the two issue boxes without disturbing the cursor.
void Tf_tjq::set_range_length_text()
{
    const int32_t home_recno = dm.recno();
    const int32_t home_issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
    tjq_range_request request = range_request();
    // Forced so that the length is that of the self-chosen range, whichever button is checked.
    request.near = false;
    const int32_t n = resolve_tjq_range(dm, request);
    if (!dm.isempty())
        dm.return_to(home_recno, home_issue);
    l_tjq->setText(QStringLiteral("共") + QString::number(n) + QStringLiteral("期"));
}

// The issue boxes are enabled and the length label is written before the count, so the label
// already matches the range when the results change.
void Tf_tjq::rb_fxtj_selfClick()
{
    cb_fxtj_from->setEnabled(true);
    cb_fxtj_to->setEnabled(true);
    combo_fxtj_nearqs->setEnabled(false);
    sb_fxtj->setEnabled(false);
    set_range_length_text();
    b_kstjClick();
}

void Tf_tjq::range_ends_changed()
{
    set_range_length_text();
    b_kstjClick();
}

namespace {

// Where the range ends stand when the user has not chosen them: the 100th draw from the end and
// the last draw of `count` listed.
int default_from_index(int count) { return count == 0 ? -1 : count > 100 ? count - 100 : 0; }
// For an empty list this gives -1, which a combo takes as no choice. With 250 draws the defaults
// are index 150 and index 249, exactly 100 draws.
int default_to_index(int count) { return count - 1; }

} // namespace

// Reloads the issues and chooses each end separately: a wanted issue still listed is kept, an
// empty or vanished one gets its default. The wanted texts must be read before the call, as
// reloading can change what the boxes show. Callers put the cursor back themselves.
void Tf_tjq::fill_issue_lists(const QString& from, const QString& to)
{
    const QSignalBlocker b1(cb_fxtj_from), b2(cb_fxtj_to);
    issues_.set_numbers(issue_numbers(dm));
    const int count = issues_.count();
    const int from_at = from.isEmpty() ? -1 : issues_.index_of(from);
    const int to_at = to.isEmpty() ? -1 : issues_.index_of(to);
    cb_fxtj_from->setCurrentIndex(from_at >= 0 ? from_at : default_from_index(count));
    cb_fxtj_to->setCurrentIndex(to_at >= 0 ? to_at : default_to_index(count));
}

// Compares positions in the list as it stands, so it must be asked before the list is reloaded;
// afterwards the old defaults would be measured against the new length. An empty list never counts
// as being at its defaults.
bool Tf_tjq::range_ends_are_defaults() const
{
    const int count = issues_.count();
    return count > 0 && issues_.index_of(cb_fxtj_from->currentText()) == default_from_index(count) &&
           issues_.index_of(cb_fxtj_to->currentText()) == default_to_index(count);
}

void Tf_tjq::fit_scroll_bar()
{
    const QString text = combo_fxtj_nearqs->currentText();
    // Only the bar follows the history; its handler would write a shortened N into the combo
    // for good.
    const QSignalBlocker quiet(sb_fxtj);
    // The maximum goes first because the bar cuts values to its range. With N at 100 and 60 draws
    // the bar stops at 60 while the combo keeps 100.
    sb_fxtj->setMaximum(std::max(1, dm.recordcount()));
    sb_fxtj->setValue(text == tjq_all_text ? dm.recordcount() : platform::str_to_int(text));
}

// Prepares a fresh showing with default range ends, a fitted bar and the chart tab in front. The
// cursor is put back twice, since both the list filling and the count can move it.
void Tf_tjq::FormShow()
{
    // Noted so that history_changed() finds nothing to do until the draws change again.
    counted_changes_ = dm.changes();
    const int32_t home_recno = dm.recno();
    const int32_t home_issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
    fill_issue_lists(QString(), QString());
    if (!dm.isempty())
        dm.return_to(home_recno, home_issue);
    platform::run_command([this] {
        const int before = sb_fxtj->value();
        fit_scroll_bar();
        // The bar is built at 1, so with N at 100 and at least 100 draws the first showing moves
        // it and counts. If it stays where it was, the earlier results are kept.
        if (sb_fxtj->value() != before)
            b_kstjClick();
    });
    {
        // Blocked so that switching the tab here does not draw the chart through the tab handler.
        const QSignalBlocker block(PageControl2);
        PageControl2->setCurrentWidget(ts_jzd);
    }
    if (!dm.isempty())
        dm.return_to(home_recno, home_issue);
}

void Tf_tjq::showEvent(QShowEvent* e)
{
    tform::showEvent(e);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; only a showing by the program checks for changed draws.
    if (!e->spontaneous())
        history_changed();
}

// Brings an open window up to date after the draws have changed: the issue lists first, then the
// bar, the length label and the count, each relying on the one before. The cursor is put back at
// the end.
void Tf_tjq::history_changed()
{
    // Nothing to count anew when the draws are what they were at the last count (the draw
    // database window closed without a change, say).
    if (!is_open() || dm.changes() == counted_changes_)
        return;
    // Stored before the work starts, so a count that stops on a bad text is not tried again until
    // the draws change once more.
    counted_changes_ = dm.changes();
    const int32_t home_recno = dm.recno();
    const int32_t home_issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
    // Ends the window chose itself are chosen anew from the store, as a fresh showing would: a
    // start taken while the prediction row counted as one of the last hundred is no start once
    // the row is gone. Ends the user chose stay where the store still lists them.
    if (range_ends_are_defaults())
        fill_issue_lists(QString(), QString());
    else
        fill_issue_lists(cb_fxtj_from->currentText(), cb_fxtj_to->currentText());
    platform::run_command([this] {
        fit_scroll_bar();
        // The length label is in use only for a self-chosen range; in near mode it stays empty.
        if (rb_fxtj_self->isChecked())
            set_range_length_text();
        b_kstjClick();
    });
    if (!dm.isempty())
        dm.return_to(home_recno, home_issue);
}
