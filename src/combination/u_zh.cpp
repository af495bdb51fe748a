/*
 * Builds a three-tab dialog that filters main numbers, filters the special number and matches the
 * two into tickets, and resets the conditions behind it. The constructor first creates the pages
 * and their widgets, then attaches the condition rows and commands, and finally puts all
 * conditions into their starting state. The condition pages come from a path table that is also
 * the key for finding a page later. The master check boxes own their lists: switching one off
 * empties both the list shown and the entries held in shared state. Each showing refills the
 * choices that depend on the current draws and number pool, and the chosen issue decides which
 * draws are cut away for a filter run.
 */
#include "combination/u_zh.h"

#include "combination/condition_lists.h"
#include "core/condition_state.h"
#include "core/formatting.h"
#include "core/random.h"
#include "core/shared_state.h"
#include "indicators/filter_handoff.h"
#include "platform/combo_box.h"
#include "platform/convert.h"
#include "platform/string_grid.h"
#include "platform/typed_input.h"

#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

Tf_zh* f_zh = nullptr;

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    return named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

QCheckBox* check_box(QWidget* parent, const char* name, const char* caption)
{
    return named(new QCheckBox(QString::fromUtf8(caption), parent), name);
}

// Read-only and wrapped to its own width. The fixed height is the given number of text lines plus
// 12 pixels for frame and margins, so longer text scrolls instead of pushing the layout apart.
QPlainTextEdit* memo(QWidget* parent, const char* name, int lines)
{
    auto* m = named(new QPlainTextEdit(parent), name);
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m->setFixedHeight(m->fontMetrics().lineSpacing() * lines + 12);
    return m;
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, int width)
{
    auto* c = named(new platform::combo_box(parent), name);
    platform::set_editable(c, true, platform::typing::as_typed);
    c->addItems(items);
    c->setFixedWidth(width);
    return c;
}

// Both ends are included: 0 to 100 gives 101 items. When from is above to, the list is empty.
QStringList numbers_text(int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << QString::number(n);
    return out;
}

// A four-digit count edit (random tickets).
QLineEdit* count_edit(QWidget* parent, const char* name)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setInputMask(QStringLiteral("0000"));
    // Measured for five digits although the mask takes four, which with the 14 pixels leaves room
    // for the frame and the cursor.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 14);
    return e;
}

QGridLayout* tight_grid(QWidget* parent)
{
    auto* g = new QGridLayout(parent);
    g->setContentsMargins(6, 6, 6, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(6);
    return g;
}

QListWidget* list_box(QWidget* parent, const char* name) { return named(new QListWidget(parent), name); }

// Widgets side by side from the left.
QHBoxLayout* row_of(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    // The stretch takes the spare width, so the widgets keep their natural size at the left.
    row->addStretch(1);
    return row;
}

// A list page: the master box (and what stands beside it), the list's buttons, the list.
void lay_out_list_page(QWidget* page, std::initializer_list<QWidget*> head, std::initializer_list<QWidget*> buttons,
                       QListWidget* list)
{
    auto* g = tight_grid(page);
    g->addLayout(row_of(head), 0, 0);
    g->addLayout(row_of(buttons), 1, 0);
    g->addWidget(list, 2, 0);
    // Only the list row grows; the two rows of controls above keep their height.
    g->setRowStretch(2, 1);
}

// Width of the condition side of the main-number page: the rows, their value edits and the
// two lines of condition tabs.
constexpr int condition_side_width = 540;

// The condition pages: every page by its tab path (inner pages after a "/"), in tab order. The
// standard-row builder finds its sub-tab by the same path.
struct condition_page_spec {
    const char* name;
    const char* path;
};
// An outer page must stand before its inner pages: build_condition_pages goes through the table
// once and looks up the part before the "/" among the pages already made. With "线和/间隔一" ahead of
// "线和" that lookup would give nullptr, which is then used as a page. Each path must also be
// unique, since a lookup stops at the first match.
const condition_page_spec condition_pages[] = {
    {"tb_zh1", "常规1"},
    {"tb_zh2", "常规2"},
    {"tb_zh3", "常规3"},
    {"tb_zh4", "常规4"},
    {"ts_zh_zf", "振幅系列"},
    {"ts_zh_zf1", "振幅系列/振幅系列一"},
    {"ts_zh_zf2", "振幅系列/振幅系列二"},
    {"ts_zh_selfcond", "自设条件"},
    {"ts_zh_wsset", "尾数设置"},
    {"ts_zh_xh", "线和"},
    {"ts_zh_xh1", "线和/间隔一"},
    {"ts_zh_xh2", "线和/间隔二"},
    {"ts_zh_xh3", "线和/间隔三"},
    {"ts_zh_xh4", "线和/间隔四"},
    {"ts_zh_xc", "线差"},
    {"ts_zh_xc1", "线差/间隔一"},
    {"ts_zh_xc2", "线差/间隔二"},
    {"ts_zh_xc3", "线差/间隔三"},
    {"ts_zh_xc4", "线差/间隔四(极差)"},
    {"ts_zh_ys", "余数"},
    {"ts_zh_ys3", "余数/除三余数"},
    {"ts_zh_ys4", "余数/除四余数"},
    {"ts_zh_ys5", "余数/除五余数"},
    {"ts_zh_hz", "和值系列"},
    {"ts_zh_hz1", "和值系列/和值系列一"},
    {"ts_zh_hz2", "和值系列/和值系列二"},
    {"ts_zh_hz3", "和值系列/和值系列三"},
    {"ts_zh_yl", "遗漏系列"},
    {"ts_zh_yl1", "遗漏系列/遗漏系列一"},
    {"ts_zh_yl2", "遗漏系列/遗漏系列二"},
    {"ts_zh_selfzb", "自定义指标"},
};

// The tabs of a page control in several lines, as many to a line as the width holds, each line
// filled out to the full width. The page control keeps its pages and its current index; only
// its own one-line tab bar is hidden.
class tab_lines : public QWidget {
public:
    // Reads the tabs once, so every page must have been added before this is constructed; a tab
    // added or renamed afterwards gets no button here. Each button's id in the group is its page
    // index, which ties the two directions of switching together.
    tab_lines(QTabWidget* pages, int width, QWidget* parent) : QWidget(parent)
    {
        setObjectName(pages->objectName() + QStringLiteral("_tabs"));
        pages->tabBar()->hide();
        setStyleSheet(QStringLiteral(
            "QToolButton { border: 1px solid #9a9a9a; border-bottom: none; border-top-left-radius: 4px;"
            " border-top-right-radius: 4px; background: #dcdcdc; padding: 3px 4px; margin: 0px; }"
            "QToolButton:checked { background: #f6f6f6; }"));
        auto* rows = new QVBoxLayout(this);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        group_ = new QButtonGroup(this);
        group_->setExclusive(true);
        QHBoxLayout* line = nullptr;
        int used = width;
        for (int i = 0; i < pages->count(); ++i) {
            auto* b = new QToolButton(this);
            b->setText(pages->tabText(i));
            b->setCheckable(true);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            const int w = b->sizeHint().width() + 16;
            // Starts a new line when the button no longer fits. With a width of 540 and buttons of
            // 100, five fill 500 and the sixth would make 600, so it opens the next line. A button
            // wider than the whole width still gets placed, on a line of its own.
            if (!line || used + w > width) {
                line = new QHBoxLayout;
                line->setSpacing(0);
                rows->addLayout(line);
                used = 0;
            }
            used += w;
            // The natural width also serves as the stretch factor, so the space left on a line is
            // shared in proportion and the line reaches the full width.
            line->addWidget(b, w);
            group_->addButton(b, i);
        }
        // A click moves the page control, and a page change made in code, such as the one in
        // FormShow, checks the matching button. The two do not chase each other, because
        // setChecked does not emit idClicked.
        connect(group_, &QButtonGroup::idClicked, pages, &QTabWidget::setCurrentIndex);
        connect(pages, &QTabWidget::currentChanged, this, [this](int i) {
            if (QAbstractButton* b = group_->button(i))
                b->setChecked(true);
        });
        // The page already current sends no currentChanged, so its button has to be checked here
        // once.
        if (QAbstractButton* b = group_->button(pages->currentIndex()))
            b->setChecked(true);
    }

private:
    QButtonGroup* group_;
};

const char* const result_headers[] = {"序号", "红号一", "红号二", "红号三", "红号四", "红号五", "红号六"};
const char* const ticket_headers[] = {"序号", "红号一", "红号二", "红号三", "红号四", "红号五", "红号六", "蓝号"};

// The header count sets the number of columns: seven for the results, eight for the tickets. The
// grid starts with two rows, the fixed heading row and one empty row below it; the first column is
// fixed as well. The array must hold at least count texts.
void set_headers(platform::string_grid* g, const char* const* headers, int count)
{
    g->set_size(count, 2);
    g->set_fixed_cols(1);
    g->set_fixed_rows(1);
    g->set_row_select(true);
    for (int c = 0; c < count; ++c)
        g->set_cell(c, 0, QString::fromUtf8(headers[c]));
}

// The pointer to member lets one loop create a button and store it in its Tf_zh field, so a new
// button needs only a field and a table row.
struct button_spec {
    QPushButton* Tf_zh::*member;
    const char* name;
    const char* caption;
};

// The page buttons under the result grid, left to right.
const button_spec page_buttons[] = {
    {&Tf_zh::b_zh_firstpage, "b_zh_firstpage", "首页"},
    {&Tf_zh::b_zh_priorpage, "b_zh_priorpage", "上页"},
    {&Tf_zh::b_zh_nextpage, "b_zh_nextpage", "下页"},
    {&Tf_zh::b_zh_lastpage, "b_zh_lastpage", "尾页"},
};

// The ticket commands beside the ticket grid, top to bottom; null names a gap between groups.
const button_spec ticket_buttons[] = {
    {&Tf_zh::b_kszh, "b_kszh", "开始匹配"},
    {nullptr, nullptr, nullptr},
    {&Tf_zh::b_zh_jxhm, "b_zh_jxhm", "机选组号"},
    {nullptr, nullptr, nullptr},
    {&Tf_zh::Button5, "Button5", "添加"},
    {&Tf_zh::Button4, "Button4", "修改"},
    {&Tf_zh::Button1, "Button1", "删除"},
    {nullptr, nullptr, nullptr},
    {&Tf_zh::Button2, "Button2", "保存组号"},
    {&Tf_zh::Button3, "Button3", "  载入组号  "},
    {&Tf_zh::b_zh_print, "b_zh_print", "打印"},
    {nullptr, nullptr, nullptr},
    {&Tf_zh::Button9, "Button9", "加到预测区"},
    {&Tf_zh::Button8, "Button8", "清除预测区"},
    {nullptr, nullptr, nullptr},
    {&Tf_zh::Button14, "Button14", "对奖"},
};

void set_enabled(std::initializer_list<QWidget*> widgets, bool on)
{
    for (QWidget* w : widgets)
        w->setEnabled(on);
}

} // namespace

// The order matters. The page builders create the widgets and the page paths that later steps rely
// on, and reset_conds and reset_blueconds come last because they write to those widgets and go
// through the condition rows.
Tf_zh::Tf_zh(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_zh"));
    setWindowTitle(QStringLiteral("超强组号"));
    // Captures nothing and reads f_zh at the time of the call, so an entry can be appended even
    // while no dialog is set. The result tells whether the entry was taken, not whether a dialog
    // was told: it is false only when append_selfzb_entry gives 0.
    hand_to_custom_filter() = [](const QString& formula, const tseqlist& values, bool tolerated) {
        if (append_selfzb_entry(formula, values, tolerated) == 0)
            return false;
        if (f_zh)
            f_zh->custom_entry_added();
        return true;
    };

    p_hmzh = named(new QTabWidget(this), "p_hmzh");
    // The three pages are created without a parent; the addTab calls below put them into the
    // widget tree of p_hmzh, which then deletes them with itself.
    ts_zqgl = named(new QWidget, "ts_zqgl");
    ts_fqgl = named(new QWidget, "ts_fqgl");
    ts_sqzh = named(new QWidget, "ts_sqzh");
    build_red_page();
    build_blue_page();
    build_ticket_page();
    p_hmzh->addTab(ts_zqgl, QStringLiteral("红号过滤"));
    p_hmzh->addTab(ts_fqgl, QStringLiteral("蓝号过滤"));
    p_hmzh->addTab(ts_sqzh, QStringLiteral("双区匹配"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(p_hmzh);

    build_standard_rows();
    build_blue_rows();
    build_result_commands();
    build_condset_commands();
    build_ticket_commands();

    // The total tolerance offers 0..100 and starts at 0..3.
    combo_rcnum_from->addItems(numbers_text(0, 100));
    combo_rcnum_to->addItems(numbers_text(0, 100));
    // The items start at 0, so index and value are the same number here: index 3 is the text "3".
    combo_rcnum_from->setCurrentIndex(0);
    combo_rcnum_to->setCurrentIndex(3);

    // The weights of the history table, drawn once for all 40 numbers whatever the current pool,
    // so a later switch to a larger type finds weights for its numbers.
    randomize();
    draw_randkeys();

    bind_condition_lists();
    resultcount = 0;
    ticketcount = 0;
    bluecount = 0;
    select_all_numbers(red_max);
    reset_conds();
    reset_blueconds();
}

// ---- the main-number page ----

void Tf_zh::build_red_page()
{
    auto* page = new QHBoxLayout(ts_zqgl);
    page->setContentsMargins(6, 6, 6, 6);
    page->setSpacing(8);

    // Conditions on the left.
    auto* left = new QWidget(ts_zqgl);
    // The same constant goes to tab_lines as its line width. If the two differed, the tabs would
    // be broken into lines for a width they do not get.
    left->setFixedWidth(condition_side_width);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(6);

    auto* numbers = new QGridLayout;
    numbers->setHorizontalSpacing(6);
    numbers->setVerticalSpacing(4);
    b_zqkxhm = button(left, "b_zqkxhm", "可选号码");
    m_zqkxhm = memo(left, "m_zqkxhm", 2);
    b_zqdm = button(left, "b_zqdm", "红号胆码");
    m_zqdm = memo(left, "m_zqdm", 1);
    numbers->addWidget(b_zqkxhm, 0, 0, Qt::AlignTop);
    numbers->addWidget(m_zqkxhm, 0, 1);
    numbers->addWidget(b_zqdm, 1, 0, Qt::AlignTop);
    numbers->addWidget(m_zqdm, 1, 1);
    lv->addLayout(numbers);

    build_condition_pages(left);
    // build_condition_pages puts PageControl2 into a frame together with the lines of tabs. The
    // frame is what belongs in this layout; adding PageControl2 alone would pull it out from under
    // its tabs.
    lv->addWidget(PageControl2->parentWidget(), 1);

    auto* switches = new QGridLayout;
    switches->setHorizontalSpacing(12);
    switches->setVerticalSpacing(4);
    cb_notequaldist = check_box(left, "cb_notequaldist", "去除等间距组合");
    cb_specnext = check_box(left, "cb_specnext", "去除特殊连号(两组三连号;三组二连号;四连号以上)");
    cb_nothistory = check_box(left, "cb_nothistory", "不与历史六个主号完全相同");
    cb_rcnumlimit = check_box(left, "cb_rcnumlimit", "总容错");
    // Both range boxes stay empty here; the constructor fills them once all pages and rows are
    // built.
    combo_rcnum_from = combo(left, "combo_rcnum_from", {}, 60);
    combo_rcnum_to = combo(left, "combo_rcnum_to", {}, 60);
    cb_notequaldist->setChecked(true);
    cb_specnext->setChecked(true);
    // clicked comes from the user and not from setChecked. Code that changes the box itself must
    // therefore call the handler afterwards, as reset_conds does; the same holds for the master
    // boxes of the list pages.
    connect(cb_rcnumlimit, &QCheckBox::clicked, this, &Tf_zh::cb_rcnumlimitClick);
    auto* tolerance = new QHBoxLayout;
    tolerance->setSpacing(6);
    tolerance->addWidget(cb_rcnumlimit);
    tolerance->addWidget(combo_rcnum_from);
    tolerance->addWidget(combo_rcnum_to);
    tolerance->addStretch(1);
    switches->addWidget(cb_notequaldist, 0, 0);
    switches->addWidget(cb_nothistory, 0, 1);
    switches->addWidget(cb_specnext, 1, 0);
    switches->addLayout(tolerance, 1, 1);
    switches->setColumnStretch(1, 1);
    lv->addLayout(switches);
    page->addWidget(left);

    // The run and its results on the right.
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);

    rg_zhlx = named(new QGroupBox(QStringLiteral("组号类型"), ts_zqgl), "rg_zhlx");
    auto* rg = tight_grid(rg_zhlx);
    rb_cgzh = named(new QRadioButton(QStringLiteral("常规组号"), rg_zhlx), "rb_cgzh");
    rb_xzjz = named(new QRadioButton(QStringLiteral("旋转矩阵"), rg_zhlx), "rb_xzjz");
    rb_jxzh = named(new QRadioButton(QStringLiteral("机选组号"), rg_zhlx), "rb_jxzh");
    cb_xzjz = combo(rg_zhlx, "cb_xzjz",
                    {QStringLiteral("中六保五"), QStringLiteral("中五保五"), QStringLiteral("中五保四"),
                     QStringLiteral("中六保四"), QStringLiteral("中四保四")},
                    100);
    cb_xzjz->setCurrentIndex(0);
    // This box and the count edit below start disabled, matching 常规组号 as the type checked at the
    // start.
    cb_xzjz->setEnabled(false);
    me_jxzh = count_edit(rg_zhlx, "me_jxzh");
    me_jxzh->setEnabled(false);
    rb_cgzh->setChecked(true);
    rg->addWidget(rb_cgzh, 0, 0);
    rg->addWidget(rb_xzjz, 1, 0);
    rg->addWidget(cb_xzjz, 1, 1, Qt::AlignLeft);
    rg->addWidget(rb_jxzh, 2, 0);
    rg->addWidget(me_jxzh, 2, 1, Qt::AlignLeft);
    top->addWidget(rg_zhlx);

    auto* run = new QGridLayout;
    run->setHorizontalSpacing(6);
    run->setVerticalSpacing(6);
    l_glqh = named(new QLabel(QStringLiteral("设置过滤期号："), ts_zqgl), "l_glqh");
    cb_glqh = combo(ts_zqgl, "cb_glqh", {}, 110);
    b_filter = button(ts_zqgl, "b_filter", "常规过滤 ");
    b_xzsgl = button(ts_zqgl, "b_xzsgl", "过滤后旋转");
    b_contfilter = button(ts_zqgl, "b_contfilter", "继续过滤");
    b_result = button(ts_zqgl, "b_result", "结果处理");
    b_gl = button(ts_zqgl, "b_gl", "过滤操作");
    b_xzsgl->setEnabled(false);
    b_contfilter->setEnabled(false);
    run->addWidget(l_glqh, 0, 0);
    run->addWidget(cb_glqh, 0, 1);
    run->addWidget(b_filter, 1, 0);
    run->addWidget(b_xzsgl, 1, 1);
    run->addWidget(b_contfilter, 2, 0);
    run->addWidget(b_result, 2, 1);
    run->addWidget(b_gl, 3, 0);
    // Column 2 and row 4 hold nothing. Giving them the stretch keeps the label and buttons
    // together at the top left.
    run->setColumnStretch(2, 1);
    run->setRowStretch(4, 1);
    top->addLayout(run, 1);
    right->addLayout(top);

    sg_zqresult = named(new platform::string_grid(ts_zqgl), "sg_zqresult");
    set_headers(sg_zqresult, result_headers, int(std::size(result_headers)));
    right->addWidget(sg_zqresult, 1);

    auto* pages = new QHBoxLayout;
    pages->setSpacing(4);
    for (const button_spec& s : page_buttons) {
        this->*s.member = button(ts_zqgl, s.name, s.caption);
        pages->addWidget(this->*s.member);
    }
    pages->addSpacing(12);
    l_zh_pageinfo = named(new QLabel(QStringLiteral("第0页/ 0页"), ts_zqgl), "l_zh_pageinfo");
    pages->addWidget(l_zh_pageinfo);
    pages->addStretch(1);
    right->addLayout(pages);
    page->addLayout(right, 1);
}

// Goes through the path table once. A path without "/" becomes a tab of PageControl2; one with "/"
// becomes a tab of a page control inside its outer page, which is created when the first such
// inner page turns up. Every page, outer or inner, is recorded in condition_pages_ under its full
// path.
void Tf_zh::build_condition_pages(QWidget* host)
{
    auto* frame = new QWidget(host);
    auto* fv = new QVBoxLayout(frame);
    fv->setContentsMargins(0, 0, 0, 0);
    fv->setSpacing(0);
    PageControl2 = named(new QTabWidget(frame), "PageControl2");

    std::vector<std::pair<QWidget*, QTabWidget*>> inner;  // a page and its inner page control
    for (const condition_page_spec& s : condition_pages) {
        const QString path = QString::fromUtf8(s.path);
        const qsizetype slash = path.indexOf(u'/');
        auto* page = named(new QWidget, s.name);
        if (slash < 0) {
            PageControl2->addTab(page, path);
        } else {
            // For "线和/间隔二" the slash is at 2: the outer page is the one stored under "线和", and the
            // text from position 3, "间隔二", becomes the tab caption inside it.
            QWidget* outer = condition_page(QStringView(path).left(slash));
            // Finds the page control already made for this outer page, so that 间隔二 joins 间隔一
            // instead of starting a second control.
            auto it = std::find_if(inner.begin(), inner.end(), [&](const auto& p) { return p.first == outer; });
            if (it == inner.end()) {
                // ts_zh_zf holds pc_zh_zf, and so on.
                auto* pc = new QTabWidget(outer);
                pc->setObjectName(QStringLiteral("pc_") + outer->objectName().mid(3));
                auto* ol = new QVBoxLayout(outer);
                ol->setContentsMargins(2, 4, 2, 2);
                ol->addWidget(pc);
                it = inner.insert(inner.end(), {outer, pc});
            }
            it->second->addTab(page, path.mid(slash + 1));
        }
        // Recorded under the full path rather than the caption, and only after the page is placed;
        // later table rows can then find it as their outer page.
        condition_pages_.emplace_back(path, page);
    }
    // These texts must match the table letter for letter. After a change on one side only, the
    // pointer would be nullptr, and build_list_pages lays out its widgets on three of these pages.
    tb_zh1 = condition_page(u"常规1");
    ts_zh_selfcond = condition_page(u"自设条件");
    ts_zh_wsset = condition_page(u"尾数设置");
    ts_zh_selfzb = condition_page(u"自定义指标");
    build_list_pages();

    // Has to follow the loop above, since the tabs are read when tab_lines is constructed.
    fv->addWidget(new tab_lines(PageControl2, condition_side_width, frame));
    fv->addWidget(PageControl2, 1);
}

// Compares the whole path, so an inner page is found only with its outer part, as in "余数/除三余数". An
// unknown path gives nullptr, which the caller has to expect.
QWidget* Tf_zh::condition_page(QStringView path) const
{
    for (const auto& [p, page] : condition_pages_)
        if (p == path)
            return page;
    return nullptr;
}

// Needs ts_zh_selfzb, ts_zh_selfcond and ts_zh_wsset to be set already, and so runs from
// build_condition_pages after their lookup.
void Tf_zh::build_list_pages()
{
    // 自定义指标: a formula, the values it may take, and the list of entries.
    {
        QWidget* p = ts_zh_selfzb;
        auto* g = tight_grid(p);
        cb_selfzb = check_box(p, "cb_selfzb", "自定义指标");
        e_selfzb = named(new QLineEdit(p), "e_selfzb");
        b_fzsr = button(p, "b_fzsr", " 辅助输入 ");
        b_selfzb = button(p, "b_selfzb", "取值");
        e_selfzbqz = named(new QLineEdit(p), "e_selfzbqz");
        e_selfzbqz->setReadOnly(true);
        cb_selfzbrc = check_box(p, "cb_selfzbrc", "容错");
        b_addselfzb = button(p, "b_addselfzb", "添加");
        b_deleteselfzb = button(p, "b_deleteselfzb", "删除");
        b_selfzb_modify = button(p, "b_selfzb_modify", "修改");
        lb_selfzb = list_box(p, "lb_selfzb");
        connect(cb_selfzb, &QCheckBox::clicked, this, &Tf_zh::cb_selfzbClick);
        g->addWidget(cb_selfzb, 0, 0, 1, 3);
        g->addWidget(e_selfzb, 1, 0, 1, 2);
        g->addWidget(b_fzsr, 1, 2);
        g->addWidget(b_selfzb, 2, 0);
        g->addWidget(e_selfzbqz, 2, 1);
        g->addWidget(cb_selfzbrc, 2, 2);
        g->addLayout(row_of({b_addselfzb, b_deleteselfzb, b_selfzb_modify}), 3, 0, 1, 3);
        g->addWidget(lb_selfzb, 4, 0, 1, 3);
        g->setColumnStretch(1, 1);
        g->setRowStretch(4, 1);
    }
    // 自设条件: number groups.
    {
        QWidget* p = ts_zh_selfcond;
        cb_selfcond = check_box(p, "cb_selfcond", "自设条件");
        cb_selfcondrc = check_box(p, "cb_selfcondrc", "容错");
        b_addanyzh = button(p, "b_addanyzh", "增加  ");
        b_selfcondsub = button(p, "b_selfcondsub", "删除");
        b_selfcond_modify = button(p, "b_selfcond_modify", "修改");
        b_addqczh = button(p, "b_addqczh", "增加相克组合  ");
        b_addbczh = button(p, "b_addbczh", "增加相生组合  ");
        // The two buttons stay in the row and are still enabled and disabled with the others by
        // cb_selfcondClick. A layout leaves no gap for hidden widgets, so the row looks as if they
        // were absent.
        b_addqczh->setVisible(false);
        b_addbczh->setVisible(false);
        lb_selfcond = list_box(p, "lb_selfcond");
        connect(cb_selfcond, &QCheckBox::clicked, this, &Tf_zh::cb_selfcondClick);
        lay_out_list_page(p, {cb_selfcond, cb_selfcondrc},
                          {b_addanyzh, b_selfcondsub, b_selfcond_modify, b_addqczh, b_addbczh}, lb_selfcond);
    }
    // 尾数设置: tail groups.
    {
        QWidget* p = ts_zh_wsset;
        cb_wsset = check_box(p, "cb_wsset", "尾数设置");
        b_wsset_add = button(p, "b_wsset_add", "增加");
        b_wsset_delete = button(p, "b_wsset_delete", "删除");
        lb_wsset = list_box(p, "lb_wsset");
        connect(cb_wsset, &QCheckBox::clicked, this, &Tf_zh::cb_wssetClick);
        lay_out_list_page(p, {cb_wsset}, {b_wsset_add, b_wsset_delete}, lb_wsset);
    }
    // Comes after the three blocks, when the buttons and lists of all these pages exist.
    wire_lists();
}

// ---- the special-number page ----

void Tf_zh::build_blue_page()
{
    auto* page = new QVBoxLayout(ts_fqgl);
    page->setContentsMargins(6, 6, 6, 6);
    page->setSpacing(6);
    auto* groups = new QHBoxLayout;
    groups->setSpacing(8);

    // Gets only its width here, the same as the condition side of the main-number page; no layout
    // or rows are set up in this method.
    gb_bluecond = named(new QGroupBox(ts_fqgl), "gb_bluecond");
    gb_bluecond->setFixedWidth(condition_side_width);
    groups->addWidget(gb_bluecond);

    gb_blueresult = named(new QGroupBox(ts_fqgl), "gb_blueresult");
    auto* rv = tight_grid(gb_blueresult);
    auto* head_number = new QLabel(QStringLiteral("蓝号"), gb_blueresult);
    auto* head_misses = new QLabel(QStringLiteral("容错时违反的条件"), gb_blueresult);
    lb_bluefilter = list_box(gb_blueresult, "lb_bluefilter");
    f_result = named(new QLabel(gb_blueresult), "f_result");
    rv->addWidget(head_number, 0, 0);
    rv->addWidget(head_misses, 0, 1);
    // The list spans both columns, so the two headings above stand over one list, the second
    // starting at 80 pixels or more from the left.
    rv->addWidget(lb_bluefilter, 1, 0, 1, 2);
    rv->addWidget(f_result, 2, 0, 1, 2);
    rv->setColumnMinimumWidth(0, 80);
    rv->setColumnStretch(1, 1);
    rv->setRowStretch(1, 1);
    groups->addWidget(gb_blueresult, 1);
    page->addLayout(groups, 1);

    Button15 = button(ts_fqgl, "Button15", "重置");
    b_bluefilter = button(ts_fqgl, "b_bluefilter", "开始过滤 ");
    b_spec_add = button(ts_fqgl, "b_spec_add", "添加");
    cb_spec_add = combo(ts_fqgl, "cb_spec_add", {}, 60);
    b_spec_delete = button(ts_fqgl, "b_spec_delete", "删除");
    QHBoxLayout* bar = row_of({Button15, b_bluefilter, b_spec_add, cb_spec_add, b_spec_delete});
    // Index 2 lies between b_bluefilter and b_spec_add, which sets the filter commands apart from
    // the ones that edit the result. The index counts the order given to row_of and must change
    // with it.
    bar->insertSpacing(2, 16);
    page->addLayout(bar);
}

// ---- the ticket page ----

void Tf_zh::build_ticket_page()
{
    auto* page = new QHBoxLayout(ts_sqzh);
    page->setContentsMargins(6, 6, 6, 6);
    page->setSpacing(8);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    sg_sqzh = named(new platform::string_grid(ts_sqzh), "sg_sqzh");
    set_headers(sg_sqzh, ticket_headers, int(std::size(ticket_headers)));
    m_reward = memo(ts_sqzh, "m_reward", 2);
    left->addWidget(sg_sqzh, 1);
    left->addWidget(m_reward);
    page->addLayout(left, 1);

    auto* side = new QWidget(ts_sqzh);
    auto* sv = new QVBoxLayout(side);
    sv->setContentsMargins(0, 0, 0, 0);
    sv->setSpacing(6);
    cb_sqzh_style = combo(side, "cb_sqzh_style",
                          {QStringLiteral("顺序匹配"), QStringLiteral("随机匹配"), QStringLiteral("全组合匹配")}, 120);
    cb_sqzh_style->setCurrentIndex(0);
    sv->addWidget(cb_sqzh_style);
    for (const button_spec& s : ticket_buttons) {
        // An entry without a member is a gap and must be skipped before the pointer to member is
        // used.
        if (!s.member) {
            sv->addSpacing(10);
            continue;
        }
        this->*s.member = button(side, s.name, s.caption);
        sv->addWidget(this->*s.member);
        // The count edit is no button and so has no table row; it is created right after the
        // random-ticket button in order to stand directly below it.
        if (s.member == &Tf_zh::b_zh_jxhm) {
            me_zh_jxzh = count_edit(side, "me_zh_jxzh");
            // The two blanks fill the first places of the four-digit mask and push the number to
            // the right. Reading text() drops them again and gives "10".
            me_zh_jxzh->setText(QStringLiteral("  10"));
            sv->addWidget(me_zh_jxzh);
        }
    }
    sv->addStretch(1);
    side->setFixedWidth(120);
    page->addWidget(side);
}

// ---- state ----

void Tf_zh::reset_conds()
{
    // The selection and the memo are separate: this call sets the numbers, the loop below only
    // writes them out. Both cover 1..red_max and must change together.
    select_all_numbers(red_max);
    QString shown;
    for (int32_t n = 1; n <= red_max; ++n)
        shown += inttostr2(n) + QStringLiteral("  ");
    m_zqkxhm->setPlainText(shown);
    m_zqdm->clear();

    cb_rcnumlimit->setChecked(false);
    cb_rcnumlimitClick();
    cb_nothistory->setChecked(false);

    // The box is unchecked before the row's handler runs, so the handler sees the row as off. The
    // handler, the picker and the tolerance box are optional and tested for null; a row without
    // edits simply skips the inner loop.
    for (const tzh_condition_row& row : red_rows) {
        row.box->setChecked(false);
        if (row.click)
            row.click();
        for (QLineEdit* e : row.edits)
            e->clear();
        if (row.picker)
            row.picker->setEnabled(false);
        if (row.rc) {
            row.rc->setChecked(false);
            row.rc->setEnabled(false);
        }
    }
    for (QCheckBox* master : {cb_selfcond, cb_wsset, cb_selfzb})
        master->setChecked(false);
    // With all three boxes off, each handler takes its switching-off path, which disables the
    // controls and empties the page's list.
    cb_selfcondClick();
    cb_wssetClick();
    cb_selfzbClick();

    // Lists 44..50 belong to the special-number filter.
    clear_condlists(0, 43);
    // Together with the call above this covers everything except the range that reset_blueconds
    // clears, so a reset of one page leaves the conditions of the other in place.
    clear_condlists(51, tcondlists::count - 1);
    clear_selfcond_list();
    clear_wsset_list();
    lb_selfcond->clear();
    lb_wsset->clear();
}

// The counterpart of reset_conds for the special-number page. Here too the box is unchecked first
// and the handler called by hand, because setChecked does not emit clicked.
void Tf_zh::reset_blueconds()
{
    f_result->clear();
    for (const tzh_condition_row& row : blue_rows) {
        row.box->setChecked(false);
        if (row.click)
            row.click();
    }
    clear_condlists(44, 50);
}

// Switching off does more than disable the controls: the formula, its values, the tolerance flag
// and all entries are dropped. Switching on again therefore starts with an empty list.
void Tf_zh::cb_selfzbClick()
{
    const bool on = cb_selfzb->isChecked();
    set_enabled({e_selfzb, b_fzsr, b_selfzb, cb_selfzbrc, b_addselfzb, b_deleteselfzb, b_selfzb_modify}, on);
    if (on)
        return;
    e_selfzb->clear();
    e_selfzbqz->clear();
    cb_selfzbrc->setChecked(false);
    lb_selfzb->clear();
    // Setting the count to 0 drops the entries without touching their storage. It goes with
    // clearing lb_selfzb, so that the entries shown and the entries held stay in step.
    selfzb.count = 0;
}

// Switching off clears the groups in shared state as well as the list box. Clearing only one of
// them would leave rows shown without a group behind them, or groups that no row shows.
void Tf_zh::cb_selfcondClick()
{
    const bool on = cb_selfcond->isChecked();
    set_enabled({b_addqczh, b_addbczh, b_addanyzh, b_selfcondsub, cb_selfcondrc}, on);
    if (on)
        return;
    clear_selfcond_list();
    lb_selfcond->clear();
    cb_selfcondrc->setChecked(false);
}

// Follows the same rule as the other list pages: off means emptied, not merely disabled.
void Tf_zh::cb_wssetClick()
{
    const bool on = cb_wsset->isChecked();
    set_enabled({b_wsset_add, b_wsset_delete}, on);
    if (on)
        return;
    clear_wsset_list();
    lb_wsset->clear();
}

// Unlike the list pages, this keeps the values when switched off. A range of 2..5 is still there
// when the box is checked again, and also after reset_conds.
void Tf_zh::cb_rcnumlimitClick()
{
    const bool on = cb_rcnumlimit->isChecked();
    combo_rcnum_from->setEnabled(on);
    combo_rcnum_to->setEnabled(on);
}

// ---- showing the tab ----

void Tf_zh::FormShow()
{
    // Refilled on each showing because blue_max may have changed since the last one; the old items
    // would offer numbers of another pool.
    cb_spec_add->clear();
    cb_spec_add->addItems(numbers_text(1, blue_max));
    cb_spec_add->setCurrentIndex(0);
    fill_glqh_issues();
    p_hmzh->setCurrentWidget(ts_zqgl);
    PageControl2->setCurrentWidget(tb_zh1);
}

void Tf_zh::fill_glqh_issues()
{
    // The record number and issue of the current draw are kept so that return_to can go back to it
    // at the end. An empty table has no field to read, so the issue is then 0 and the return is
    // left out.
    const int32_t recno = dm.recno();
    const int32_t issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
    QStringList items;
    items.reserve(dm.recordcount() + 1);
    // The candidate draw and the prediction row are no issue to filter at.
    for (int32_t r = 1; r <= dm.recordcount() && dm.record(r)[tdrawrec::issue] < candidate_issue; ++r)
        items << QString::number(dm.record(r)[tdrawrec::issue]);
    // Added even when there are no draws, so the list is never empty and its last index is valid.
    // With three draws the items are three issues and this text, and index 3 is selected: by
    // default nothing is cut.
    items << undrawn_issue_text();
    cb_glqh->clear();
    cb_glqh->addItems(items);
    cb_glqh->setCurrentIndex(int(items.size()) - 1);
    if (!dm.isempty())
        dm.return_to(recno, issue);
}

// ---- the filter-issue cut ----

glqh_cut Tf_zh::cut_guard() const { return glqh_cut(cb_glqh->currentText()); }

void Tf_zh::cut_glqh_draws()
{
    // Without a scope: the caller restores. Held draws of a cut not restored come back first.
    const QString text = cb_glqh->currentText();
    // The undrawn entry is text, not a number, and means filtering with all draws, so it has to be
    // caught before the conversion below.
    if (text == undrawn_issue_text())
        return;
    cut_draws_at(dm, dm_hold, platform::str_to_int(text));
}

// The other half of cut_glqh_draws: whoever calls that method calls this one when the run is over,
// to bring the draws held in dm_hold back into dm.
void Tf_zh::restore_glqh_draws() { restore_held_draws(dm, dm_hold); }

// For n = 3 this gives hfset3.zh directly after exe_dir. No separator is added, so exe_dir has to
// end with one.
QString Tf_zh::snapshot_file(int n) { return exe_dir + QStringLiteral("hfset") + QString::number(n) + QStringLiteral(".zh"); }
