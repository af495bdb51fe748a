/*
 * Back-tests schemes of kill and fixed-number formulas over the stored draws on a tabbed page, and
 * lets the formulas be edited, saved, searched and optimised. The table sheet_defs drives the
 * building, so the tabs share their handlers and are told apart by a tdsh_kind. analyse reads a
 * tab's controls, calls run_tdsh_backtest and hands the table to fill_grid; painting, row clicks
 * and the intersection counts then work from the grid's texts. The formulas live in the store of
 * tdsh_info(kind), filled from the scheme files at construction and written back by save_clicked.
 */
#include "indicators/u_tdsh.h"
#include "platform/combo_box.h"
#include "platform/file_read.h"
#include "platform/file_store.h"

#include "core/formatting.h"
#include "core/shared_state.h"
#include "indicators/u_fzsr.h"
#include "indicators/tdsh_schemes.h"
#include "indicators/u_resulttjq.h"
#include "indicators/u_scfa.h"
#include "indicators/u_searchgs.h"
#include "platform/canvas.h"
#include "platform/cell_text.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/string_grid.h"
#include "platform/typed_input.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

Tf_tdsh* f_tdsh = nullptr;

namespace {

struct button_def {
    const char* name;
    const char* caption;
};

// One tab of the page. The controls are named from `prefix`; the buttons in `idle` have no
// command behind them yet and are shown disabled.
struct sheet_def {
    tdsh_kind kind;
    const char* sheet;
    const char* caption;
    const char* prefix;
    const char* file_stem;     // scheme file "save/" + stem + type + ".txt"; none for 自定义杀号
    const char* count_default;
    const char* count_label;
    // A full object name, because these do not follow one pattern: cb_hmsh_shgs on one tab,
    // cb_hmtd_tdgs on another.
    const char* number_combo;
    const char* number_label;
    const char* list_label;    // none: the tab lists in the normal way only
    const char* aid_button;
    std::initializer_list<button_def> idle;
};

// The rows must stand in the order of tdsh_kind. build_sheet and the range checks index this table
// with the kind, and the tabs are added in table order, so the index of the active tab converts
// back to a kind.
const sheet_def sheet_defs[tdsh_kind_count] = {
    {tdsh_kind::hmsh, "ts_hmsh", "红码杀号", "hmsh", "hmsh", "10", "可用杀号公式个数", "cb_hmsh_shgs", "杀号公式序号",
     "杀号列表", "Button2",
     {{"b_hmsh_rebuildfa", "优化当前方案"}, {"b_hmsh_gsss", "单个公式搜索   "}, {"b_hmsh_convtocond", "预测转至过滤"},
      {"b_hmsh_dcshsj", "导出杀号数据"}, {"b_hmsh_collect", "收集当前公式"}, {"b_hmsh_dr", "导入公式文件"},
      {"b_hmsh_savegsz", "保存公式组"}, {"b_hmsh_filter", "过滤条件"}}},
    {tdsh_kind::lmsh, "ts_lmsh", "蓝码杀号", "lmsh", "lmsh", "5", "可用杀号公式个数", "cb_lmsh_shgs", "杀号公式序号",
     "杀号列表", "Button5",
     {{"b_lmsh_rebuildfa", "优化当前方案"}, {"b_lmsh_gsss", "更优公式搜索    "}, {"b_lmsh_convtocond", "预测转至过滤"},
      {"b_lmsh_dcshsj", "导出杀号数据"}, {"b_lmsh_collectgs", "收集当前公式"}, {"b_lmsh_dr", "导入公式文件"},
      {"b_lmsh_savegsz", "保存公式组"}}},
    {tdsh_kind::hmtd, "ts_hmtd", "红码提胆", "hmtd", "hmtd", "5", "可用提胆公式个数", "cb_hmtd_tdgs", "提胆公式序号",
     "提胆列表", "Button8",
     {{"b_hmtd_rebuildfa", "优化当前方案"}, {"b_hmtd_gsss", "单个公式搜索   "}, {"b_hmtd_convtocond", "预测转至过滤"},
      {"b_hmtd_dcshsj", "导出杀号数据"}, {"b_hmtd_collectgs", "收集当前公式"}, {"b_hmtd_dr", "导入公式文件"},
      {"b_hmtd_savegsz", "保存公式组"}, {"b_hmtd_filter", "过滤条件"}}},
    // The launchers of the search and the optimiser are wired once the page stands.
    {tdsh_kind::fqtd, "ts_fqtd", "特别码提胆", "fqtd", "fqtd", "2", "可用提胆公式个数", "cb_fqtd_tdgs", "提胆公式序号",
     nullptr, "Button4",
     {{"b_fqtd_gsss", "单个公式搜索   "}, {"b_fqtd_rebuildfa", "重建当前方案"}, {"b_fqtd_convtocond", "转换成过滤条件"}}},
    {tdsh_kind::selfsh, "ts_selfsh", "自定义杀号", "selfsh", nullptr, "10", "可用杀号公式个数", "cb_selfsh_shgs",
     "杀号公式序号", "杀号列表", "Button11",
     {{"b_selfsh_rebuildfa", "优化当前方案"}, {"b_selfsh_gsss", "单个公式搜索   "},
      {"b_selfsh_convtocond", "预测转至过滤"}, {"b_selfsh_collectgs", "收集当前公式"}, {"b_selfsh_dr", "导入公式文件"},
      {"b_selfsh_savegsz", "保存公式组"}, {"b_selfsh_filter", "过滤条件"}, {"b_selfgs_gene", "产生自定义杀号"}}},
};

// Entry i names scheme i + 1, the number scheme_of returns.
const char* const scheme_names[tscheme_store::schemes] = {"方案一", "方案二", "方案三", "方案四", "方案五",
                                                           "方案六", "方案七", "方案八", "方案九", "方案十"};

const QColor title_back(251, 183, 166);
const QColor accuracy_back(255, 162, 255);
const QColor all_right_back(139, 248, 145);
const QColor memo_back(192, 220, 192);
const QColor issue_ink(204, 102, 219);
const QColor right_ink(13, 4, 172);
const QColor other_ink(194, 75, 24);
const QColor fqtd_list_ink(248, 33, 242);

const QString memo_hint = QStringLiteral("单击上面表格中的某一行，在这里便可显示相应期的杀号列表。单击预测期一行，便可显示对未来的杀号情况。");

// The head "cb_", the prefix "hmsh" and the tail "_qsq" give "cb_hmsh_qsq".
QString control_name(const char* head, const sheet_def& d, const char* tail)
{
    return QString::fromLatin1(head) + QString::fromLatin1(d.prefix) + QString::fromLatin1(tail);
}

QComboBox* make_combo(QWidget* parent, const QString& name, bool editable, int width)
{
    auto* c = new platform::combo_box(parent);
    c->setObjectName(name);
    platform::set_editable(c, editable, platform::typing::as_typed);
    c->setInsertPolicy(QComboBox::NoInsert);
    // Equal minimum and maximum fix the width, so a line does not shift when other items are
    // listed.
    c->setMinimumWidth(width);
    c->setMaximumWidth(width);
    return c;
}

QPushButton* make_button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel* make_label(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    return l;
}

// The formula count K and the draws D a grid was filled for.
int32_t grid_k(tdsh_kind kind, const platform::string_grid& g) { return g.col_count() - tdsh_info(kind).extra_cols; }
// Four rows are not tested draws: the title row, the row after the draws, the second title row and
// the accuracy row. With 104 rows D is 100; rows 1 to 100 are draws, row 101 can be clicked as
// well, 102 is a title and 103 holds the accuracy.
int32_t grid_d(const platform::string_grid& g) { return g.row_count() - 4; }

// The values a row's formula cells name are kept within the pool of its tab.
std::pair<int32_t, int32_t> click_range(tdsh_kind kind)
{
    switch (kind) {
    case tdsh_kind::hmsh:
    case tdsh_kind::hmtd:
        return {1, red_max};
    case tdsh_kind::lmsh:
    case tdsh_kind::fqtd:
        return {1, blue_max};
    // This tab names values of an indicator, not numbers of a draw, so its span is that of three
    // digits.
    case tdsh_kind::selfsh:
        return {0, 999};
    }
    return {1, red_max};
}

} // namespace

// The steps depend on each other. All tabs are built first, then their lists are filled, then the
// scheme files are loaded, which writes to the number box and the editor of each tab. The
// launchers come last, since they look up buttons that build_sheet has made.
Tf_tdsh::Tf_tdsh(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_tdsh"));
    setWindowTitle(QStringLiteral("提胆与杀号"));

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    // A null entry stands for a separator line.
    const char* const menu_items[] = {"方案综合", nullptr, "当前行频率统计", nullptr, "公式按准确率排序", "公式按频率排序"};
    for (const char* item : menu_items) {
        if (!item) {
            pm->addSeparator();
            continue;
        }
        pm->addAction(QString::fromUtf8(item))->setEnabled(false);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    pc_tdsh = new QTabWidget(this);
    pc_tdsh->setObjectName(QStringLiteral("pc_tdsh"));
    outer->addWidget(pc_tdsh);
    for (const sheet_def& d : sheet_defs)
        build_sheet(d.kind);

    for (const sheet_def& d : sheet_defs) {
        sheet_controls& s = controls(d.kind);
        // Null on the tab whose sheet_def has no list_label.
        if (s.lbxs)
            s.lbxs->setCurrentIndex(0);
        const int32_t p = tdsh_info(d.kind).store->per_scheme;
        for (int32_t i = 1; i <= p; ++i)
            s.gsgs->addItem(QString::number(i));
        platform::set_value(s.gsgs, QString::fromLatin1(d.count_default));
        // A first offer only: the box accepts a typed number up to per_scheme, and count_changed
        // lists 1 up to the chosen count.
        for (int32_t i = 1; i <= 5; ++i)
            s.shgs->addItem(QString::number(i));
        platform::set_value(s.shgs, QStringLiteral("1"));
    }
    load_scheme_files();
    pc_tdsh->setCurrentIndex(0);

    // build_sheet creates these two buttons disabled, as part of the idle list. The names must
    // match their entries there, because the pointer found is used without a test.
    const std::pair<const char*, void (Tf_tdsh::*)()> launchers[] = {{"b_fqtd_gsss", &Tf_tdsh::b_fqtd_gsssClick},
                                                                     {"b_fqtd_rebuildfa", &Tf_tdsh::b_fqtd_rebuildfaClick}};
    for (const auto& [name, handler] : launchers) {
        auto* b = findChild<QPushButton*>(QString::fromLatin1(name));
        b->setEnabled(true);
        connect(b, &QPushButton::clicked, this, handler);
    }
}

// Builds one tab from its sheet_def and records the controls in controls(kind). The handlers
// capture the kind and look the controls up when they run, so one set of methods serves all tabs.
void Tf_tdsh::build_sheet(tdsh_kind kind)
{
    const sheet_def& d = sheet_defs[size_t(kind)];
    sheet_controls& s = controls(kind);
    s.sheet = new QWidget;
    s.sheet->setObjectName(QString::fromLatin1(d.sheet));
    pc_tdsh->addTab(s.sheet, QString::fromUtf8(d.caption));
    // The sheet has no layout of its own; the filter catches its Resize and Show events and has
    // layout_sheet place the grid and the box.
    s.sheet->installEventFilter(this);

    s.grid = new platform::string_grid(s.sheet);
    s.grid->setObjectName(control_name("sg_", d, ""));
    // One formula column and four rows, which grid_k and grid_d read as K = 1 and D = 0 until the
    // first run fills the grid.
    s.grid->set_size(1 + tdsh_info(kind).extra_cols, 4);
    s.grid->set_fixed_cols(1);
    s.grid->set_fixed_rows(1);
    // paint_cell draws background, text and selection frame itself.
    s.grid->set_default_drawing(false);
    s.grid->on_draw_cell = [this, kind](platform::canvas& c, int col, int row, const QRect& r, unsigned state) {
        paint_cell(kind, c, col, row, r, state);
    };
    connect(s.grid, &platform::string_grid::mouse_pressed, this,
            [this, kind](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&, int col, int row) {
                grid_pressed(kind, col, row);
            });
    s.grid->viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position inside the viewport, while popup expects a global one. The fqtd
    // tab gets neither this menu nor the 更多操作 button.
    if (kind != tdsh_kind::fqtd)
        connect(s.grid->viewport(), &QWidget::customContextMenuRequested, this,
                [this, kind](const QPoint& p) { pm->popup(controls(kind).grid->viewport()->mapToGlobal(p)); });

    s.box = new QGroupBox(s.sheet);
    s.box->setObjectName(control_name("gb_", d, ""));
    auto* box_row = new QHBoxLayout(s.box);
    auto* left = new QVBoxLayout;
    box_row->addLayout(left, 1);

    // First line: the run's inputs.
    auto* line1 = new QHBoxLayout;
    left->addLayout(line1);
    line1->addWidget(make_label(s.box, QStringLiteral("起始期")));
    s.qsq = make_combo(s.box, control_name("cb_", d, "_qsq"), true, 90);
    line1->addWidget(s.qsq);
    // The start boxes of all tabs share one list, which FormShow sets once for all of them.
    start_issues_.attach(s.qsq);
    line1->addWidget(make_label(s.box, QString::fromUtf8(d.count_label)));
    s.gsgs = make_combo(s.box, control_name("cb_", d, "_gsgs"), true, 56);
    line1->addWidget(s.gsgs);
    line1->addWidget(make_label(s.box, QStringLiteral("当前方案")));
    // Not editable, unlike the boxes before it, because scheme_of works from the index and typed
    // text would have none.
    s.fa = make_combo(s.box, control_name("cb_", d, "_fa"), false, 84);
    for (const char* n : scheme_names)
        s.fa->addItem(QString::fromUtf8(n));
    line1->addWidget(s.fa);
    if (d.list_label) {
        line1->addWidget(make_label(s.box, QString::fromUtf8(d.list_label)));
        s.lbxs = make_combo(s.box, control_name("cb_", d, "_lbxs"), false, 124);
        s.lbxs->addItems({QStringLiteral("常规显示"), QStringLiteral("按频率从低到高"), QStringLiteral("按频率从高到低")});
        line1->addWidget(s.lbxs);
    }
    // The self-defined tab gets its formulas from a file the user picks, so its button loads that
    // file, and the analysis follows from there.
    if (kind == tdsh_kind::selfsh)
        s.start = make_button(s.box, QStringLiteral("b_selfsh_load"), QStringLiteral("载入自定义杀号"));
    else
        s.start = make_button(s.box, control_name("b_", d, "_start"), QStringLiteral("开始分析"));
    line1->addWidget(s.start);
    line1->addStretch(1);

    // Second line: the formula editor.
    auto* line2 = new QHBoxLayout;
    left->addLayout(line2);
    line2->addWidget(make_label(s.box, QString::fromUtf8(d.number_label)));
    s.shgs = make_combo(s.box, QString::fromLatin1(d.number_combo), true, 56);
    line2->addWidget(s.shgs);
    s.editor = new QLineEdit(s.box);
    s.editor->setObjectName(control_name("e_", d, ""));
    QFont ef = s.editor->font();
    ef.setPixelSize(16);
    s.editor->setFont(ef);
    s.editor->setMinimumWidth(360);
    line2->addWidget(s.editor, 1);
    s.aid = make_button(s.box, QString::fromLatin1(d.aid_button), QStringLiteral("辅助输入"));
    line2->addWidget(s.aid);
    s.save = make_button(s.box, control_name("b_", d, "_save"), QStringLiteral("确认修改"));
    // The self-defined schemes come from a file the program only reads.
    s.save->setEnabled(kind != tdsh_kind::selfsh);
    line2->addWidget(s.save);

    // Read-only, because the indicator and its range belong to the loaded file; b_selfsh_loadClick
    // fills them.
    if (kind == tdsh_kind::selfsh) {
        auto* line3 = new QHBoxLayout;
        left->addLayout(line3);
        line3->addWidget(make_label(s.box, QStringLiteral("要杀号的指标:")));
        e_selfsh_zb = new QLineEdit(s.box);
        e_selfsh_zb->setObjectName(QStringLiteral("e_selfsh_zb"));
        e_selfsh_zb->setReadOnly(true);
        line3->addWidget(e_selfsh_zb, 1);
        e_qzfrom = new QLineEdit(s.box);
        e_qzfrom->setObjectName(QStringLiteral("e_qzfrom"));
        e_qzfrom->setReadOnly(true);
        e_qzfrom->setMaximumWidth(60);
        line3->addWidget(e_qzfrom);
        line3->addWidget(make_label(s.box, QStringLiteral("<=指标取值范围<=")));
        e_qzto = new QLineEdit(s.box);
        e_qzto->setObjectName(QStringLiteral("e_qzto"));
        e_qzto->setReadOnly(true);
        e_qzto->setMaximumWidth(60);
        line3->addWidget(e_qzto);
    }

    // The commands, four to a line.
    std::vector<QPushButton*> commands;
    for (const button_def& b : d.idle) {
        QPushButton* p = make_button(s.box, QString::fromLatin1(b.name), QString::fromUtf8(b.caption));
        p->setEnabled(false);
        commands.push_back(p);
    }
    // On the fqtd tab both pointers stay null, and the one test of s.more further down covers the
    // two.
    if (kind != tdsh_kind::fqtd) {
        s.more = make_button(s.box, control_name("b_", d, "_sort_1"), QStringLiteral("更多操作"));
        s.jq = make_button(s.box, control_name("b_", d, "_jq"), QStringLiteral("交集统计"));
        commands.push_back(s.more);
        commands.push_back(s.jq);
    }
    constexpr size_t per_line = 5;
    for (size_t i = 0; i < commands.size(); i += per_line) {
        auto* line = new QHBoxLayout;
        left->addLayout(line);
        for (size_t j = i; j < std::min(commands.size(), i + per_line); ++j)
            line->addWidget(commands[j]);
        line->addStretch(1);
    }

    s.pb = new QProgressBar(s.box);
    s.pb->setObjectName(control_name("pb_", d, ""));
    s.pb->setTextVisible(false);
    s.pb->setMaximumHeight(14);
    s.pb->setValue(0);
    left->addWidget(s.pb);

    s.memo = new QPlainTextEdit(s.box);
    s.memo->setObjectName(control_name("m_", d, "_hm"));
    s.memo->setReadOnly(true);
    // The hint stands until the first click on a filled row replaces it.
    s.memo->setPlainText(memo_hint);
    s.memo->setFixedWidth(230);
    QPalette mp = s.memo->palette();
    mp.setColor(QPalette::Base, memo_back);
    s.memo->setPalette(mp);
    box_row->addWidget(s.memo);

    // Handlers. A typed box acts when the user is done with it (a pick, Enter, leaving it): a run
    // per keystroke would start from the first digit of an issue and take the focus away from the
    // rest.
    platform::on_commit(s.qsq, this, [this, kind] { analyse(kind); });
    platform::on_commit(s.gsgs, this, [this, kind] { count_changed(kind); });
    platform::on_commit(s.shgs, this, [this, kind] { number_changed(kind); });
    // activated reports picks by the user only, so setting an index in code, as the constructor
    // does, starts no analysis.
    connect(s.fa, &QComboBox::activated, this, [this, kind] { scheme_changed(kind); });
    if (s.lbxs)
        connect(s.lbxs, &QComboBox::activated, this, [this, kind] { scheme_changed(kind); });
    if (kind == tdsh_kind::selfsh)
        connect(s.start, &QPushButton::clicked, this, &Tf_tdsh::b_selfsh_loadClick);
    else
        connect(s.start, &QPushButton::clicked, this, [this, kind] { analyse(kind); });
    connect(s.aid, &QPushButton::clicked, this, [this, kind] { aid_clicked(kind); });
    if (kind != tdsh_kind::selfsh)
        connect(s.save, &QPushButton::clicked, this, [this, kind] { save_clicked(kind); });
    if (s.more) {
        // Opens on the press, not on the release, with the menu's corner at the lower left of the
        // button.
        connect(s.more, &QPushButton::pressed, this, [this, kind] {
            QPushButton* b = controls(kind).more;
            pm->popup(b->mapToGlobal(QPoint(0, b->height())));
        });
        connect(s.jq, &QPushButton::clicked, this, [this, kind] { jq_clicked(kind); });
    }
}

// Lays a sheet out when it is shown or resized. The event then goes on to tform's filter, so
// nothing is swallowed here.
bool Tf_tdsh::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        for (const sheet_def& d : sheet_defs)
            if (watched == controls(d.kind).sheet)
                layout_sheet(d.kind);
    return tform::eventFilter(watched, event);
}

// Puts the grid above the control box, centred below it. For a sheet of 1200 by 800 and a box hint
// of 900 by 200, the box becomes 1000 wide at x = 100, and the grid is 540 high from y = 4. On a
// low sheet the grid keeps 60 pixels.
void Tf_tdsh::layout_sheet(tdsh_kind kind)
{
    sheet_controls& s = controls(kind);
    constexpr int left = 4;
    const QSize hint = s.box->sizeHint();
    const int box_width = std::min(std::max(hint.width(), 1000), s.sheet->width() - 2 * left);
    const int box_height = hint.height();
    s.grid->setGeometry(left, left, s.sheet->width() - 2 * left, std::max(60, s.sheet->height() - box_height - 60));
    // QRect::bottom() names the last row of pixels inside the rectangle, so the + 1 reaches the
    // edge and the 5 is the gap: a grid from 4 with height 540 puts the box at 549.
    s.box->setGeometry((s.sheet->width() - box_width) / 2, s.grid->geometry().bottom() + 1 + 5, box_width, box_height);
}

void Tf_tdsh::FormShow()
{
    // A free-standing page takes the screen below the main window's menus.
    if (isWindow())
        setGeometry(0, 60, screen_width, screen_height - 90);
    std::vector<int32_t> issues;
    issues.reserve(size_t(dm.recordcount()));
    for (int32_t r = 1; r <= dm.recordcount(); ++r) {
        const int32_t issue = dm.record(r)[tdrawrec::issue];
        // A stored prediction row or candidate draw is no draw a back-test could start from.
        if (issue < candidate_issue)
            issues.push_back(issue);
    }
    // Taken before the vector is moved away in the next statement. 300 issues give index 250, the
    // first of the last 50; 50 or fewer give 0.
    const int first = std::max<int>(0, int(issues.size()) - 50);
    start_issues_.set_numbers(std::move(issues));
    for (sheet_controls& s : sheets_) {
        // With no issues the box has no selection, which analyse treats as nothing to test unless
        // an issue is typed.
        s.qsq->setCurrentIndex(start_issues_.count() == 0 ? -1 : first);
    }
    layout_sheet(tdsh_kind::hmsh);
}

// Collects the faults and shows them after the loop, so a file that fails does not keep the later
// tabs from loading. The self-defined tab has no file stem and is passed over.
void Tf_tdsh::load_scheme_files()
{
    QStringList faults;
    for (const sheet_def& d : sheet_defs) {
        if (!d.file_stem)
            continue;
        const QString why = load_scheme_store(*tdsh_info(d.kind).store, scheme_file_path(QString::fromLatin1(d.file_stem), cur_cpstyle));
        if (!why.isEmpty())
            faults << why;
        sheet_controls& s = controls(d.kind);
        platform::set_value(s.shgs, QStringLiteral("1"));
        show_formula(d.kind, 1);
    }
    // A file that cannot be read or created is a failure the user acts on.
    for (const QString& why : faults)
        platform::show_warning(why);
}

// Index 3 is scheme 4; an index of -1, no selection, counts as scheme 1.
int32_t Tf_tdsh::scheme_of(tdsh_kind kind) { return std::max(0, controls(kind).fa->currentIndex()) + 1; }

// n is counted from 1 and must not exceed per_scheme; the handlers get it from formula_number for
// that reason. The stored text replaces whatever the editor holds, including an edit that was not
// saved.
void Tf_tdsh::show_formula(tdsh_kind kind, int32_t n)
{
    controls(kind).editor->setText(tdsh_info(kind).store->formula(scheme_of(kind), n));
}

// Both ends are allowed: with hi = 10, 1 and 10 pass while 0 and 11 are refused. The message is
// shown here, so a caller that gets nullopt only has to return.
std::optional<int32_t> Tf_tdsh::typed_in_range(QComboBox* combo, const QString& label, int32_t hi)
{
    const int32_t v = platform::str_to_int(combo->currentText());
    if (v >= 1 && v <= hi)
        return v;
    platform::show_message(label + QStringLiteral("必须在1到") + QString::number(hi) + QStringLiteral("之间。"));
    return std::nullopt;
}

std::optional<int32_t> Tf_tdsh::formula_count(tdsh_kind kind)
{
    const sheet_def& d = sheet_defs[size_t(kind)];
    // The limit is what the tab's store holds per scheme, and the label in the message is the one
    // the user sees beside the box.
    return typed_in_range(controls(kind).gsgs, QString::fromUtf8(d.count_label), tdsh_info(kind).store->per_scheme);
}

std::optional<int32_t> Tf_tdsh::formula_number(tdsh_kind kind)
{
    const sheet_def& d = sheet_defs[size_t(kind)];
    return typed_in_range(controls(kind).shgs, QString::fromUtf8(d.number_label), tdsh_info(kind).store->per_scheme);
}

// Starts no analysis: the number only selects the formula to edit and is no part of the
// back-test's input.
void Tf_tdsh::number_changed(tdsh_kind kind)
{
    if (const auto n = formula_number(kind))
        show_formula(kind, *n);
}

// Serves the list order box as well as the scheme box. A number out of range is refused first,
// which leaves both the editor and the old table unchanged.
void Tf_tdsh::scheme_changed(tdsh_kind kind)
{
    const auto n = formula_number(kind);
    if (!n)
        return;
    show_formula(kind, *n);
    analyse(kind);
}

// Lists the numbers 1 to the new count and analyses again. A count out of range leaves the number
// box and the table as they were.
void Tf_tdsh::count_changed(tdsh_kind kind)
{
    const auto k = formula_count(kind);
    if (!k)
        return;
    sheet_controls& s = controls(kind);
    s.shgs->clear();
    for (int32_t i = 1; i <= *k; ++i)
        s.shgs->addItem(QString::number(i));
    platform::set_value(s.shgs, QStringLiteral("1"));
    // The number box now reads 1, so the editor shows formula 1: 确认修改 stores the editor's text
    // under the number shown.
    show_formula(kind, 1);
    analyse(kind);
}

// Starts from an empty formula, so the result replaces the editor's text altogether. The store
// changes only when the user confirms with 确认修改.
void Tf_tdsh::aid_clicked(tdsh_kind kind)
{
    QString formula;
    if (ask_formula(formula))
        controls(kind).editor->setText(formula);
}

// Stores the editor's text as the numbered formula of the current scheme, writes the whole store
// to its file and analyses again. The formula search and the optimiser end here too, so they have
// to fill the editor first.
void Tf_tdsh::save_clicked(tdsh_kind kind)
{
    const sheet_def& d = sheet_defs[size_t(kind)];
    if (!d.file_stem)
        return;
    const auto n = formula_number(kind);
    if (!n)
        return;
    tscheme_store& store = *tdsh_info(kind).store;
    const QString path = scheme_file_path(QString::fromLatin1(d.file_stem), cur_cpstyle);
    // The callback takes over the contents of the file: it reloads the store and shows the stored
    // formula in place of the typed one. When the helper returns false, nothing is stored or
    // written.
    if (!platform::read_again_before_save(path, [&] {
            load_scheme_store(store, path);
            show_formula(kind, *n);
        }))
        return;
    // Fetched after the step above because that may have reloaded the store; `before` must hold
    // what the file holds now, or a failed write would put back an outdated text.
    QString& formula = store.formula(scheme_of(kind), *n);
    const QString before = formula;
    formula = controls(kind).editor->text();
    // A failed write keeps the old file whole, and the scheme in memory goes back to what the
    // file holds; the typed formula stays in the editor for another try.
    const QString why = save_scheme_store(store, path);
    if (!why.isEmpty()) {
        formula = before;
        platform::show_warning(why);
    }
    // Reached after a failed write as well, and then tests the restored formula.
    analyse(kind);
}

// The button stands on the fqtd tab, so the search finds that tab active and takes its rule from
// it. The upper accuracy bound is not preset and keeps its last value.
void Tf_tdsh::b_fqtd_gsssClick()
{
    if (!f_searchgs)
        return;
    f_searchgs->e_qzto->setText(QString::number(blue_max));
    f_searchgs->e_qzfrom->setText(QStringLiteral("1"));
    f_searchgs->e_mbzql->setText(QStringLiteral("30"));
    if (!platform::show_modal(*f_searchgs))
        return;
    // Nothing found: the editor and the scheme file stay as they were.
    const QString formula = f_searchgs->e_ssgs->text();
    if (formula.isEmpty())
        return;
    // save_clicked reads the editor, so the formula goes there before it is saved under the number
    // shown.
    controls(tdsh_kind::fqtd).editor->setText(formula);
    save_clicked(tdsh_kind::fqtd);
}

void Tf_tdsh::b_fqtd_rebuildfaClick()
{
    if (!f_scfa)
        return;
    // The optimiser opens on values 1 to 12 and a lowest accuracy of blue_max per cent; the
    // formula search opens otherwise (1 to blue_max, 30 per cent). Both are starting points the
    // user edits before the run.
    f_scfa->e_mbzqlfrom->setText(QString::number(blue_max));
    f_scfa->e_qzfrom->setText(QStringLiteral("1"));
    f_scfa->e_qzto->setText(QStringLiteral("12"));
    // Set at every opening, because showing the optimiser in single mode lowers target to 1.
    f_scfa->target = 10;
    f_scfa->kind = QStringLiteral("fqtd");
    f_scfa->schememode = true;
    if (!platform::show_modal(*f_scfa))
        return;
    // An entry the optimiser has not filled never replaces a formula of the user's.
    const int32_t scheme = scheme_of(tdsh_kind::fqtd);
    bool replaced = false;
    // Entries count from 1 on both sides. The smaller bound keeps the index within the scheme when
    // the optimiser's target is larger than per_scheme.
    for (int32_t i = 1; i <= std::min(f_scfa->target, fqtd_gs.per_scheme); ++i)
        if (!f_scfa->results[size_t(i)].isEmpty()) {
            fqtd_gs.formula(scheme, i) = f_scfa->results[size_t(i)];
            replaced = true;
        }
    if (!replaced)
        return;
    const auto n = formula_number(tdsh_kind::fqtd);
    if (!n)
        return;
    // Must come before save_clicked, which writes the editor's text to formula n: an editor still
    // showing the old text would overwrite the new formula. That one save puts all replaced
    // formulas into the file.
    show_formula(tdsh_kind::fqtd, *n);
    save_clicked(tdsh_kind::fqtd);
}

void Tf_tdsh::b_selfsh_loadClick()
{
    const QString path = platform::open_file_dialog(QStringLiteral("自定义杀号(*.scs)"), QStringLiteral(" 打开自定义杀号存储文件"),
                                                    exe_dir + QStringLiteral("save"));
    if (path.isEmpty())
        return;
    // The file is read into a local scheme first, so a refused file leaves the loaded indicator,
    // range and formulas untouched.
    selfsh_scheme loaded;
    const QString why = read_selfsh_file(path, loaded);
    if (!why.isEmpty()) {
        platform::show_message(why);
        return;
    }
    selfsh_file = path;
    selfsh_zb = loaded.zb;
    selfsh_qzfrom = loaded.qzfrom;
    selfsh_qzto = loaded.qzto;
    // selfsh_gs counts from 1 and the loaded list from 0, so formula 1 comes from formulas[0].
    for (int32_t i = 1; i <= selfsh_gs.size(); ++i)
        selfsh_gs[i] = loaded.formulas[size_t(i - 1)];
    e_selfsh_zb->setText(selfsh_zb);
    e_qzfrom->setText(QString::number(selfsh_qzfrom));
    e_qzto->setText(QString::number(selfsh_qzto));
    sheet_controls& s = controls(tdsh_kind::selfsh);
    platform::set_value(s.shgs, QStringLiteral("1"));
    show_formula(tdsh_kind::selfsh, 1);
    analyse(tdsh_kind::selfsh);
}

// Takes its input from the tab's controls, apart from the indicator of the self-defined tab. A
// count out of range or a refusal by the back-test returns early and leaves the previous table on
// show.
void Tf_tdsh::analyse(tdsh_kind kind)
{
    sheet_controls& s = controls(kind);
    // An empty history lists no start issue; with none typed either there is nothing to test,
    // and the tab shows its titles alone. A typed issue is converted, and refused when unknown.
    const bool no_issue = s.qsq->count() == 0 && s.qsq->currentText().trimmed().isEmpty();
    tdsh_run_input in;
    in.kind = kind;
    in.start_issue = no_issue ? 0 : platform::str_to_int(s.qsq->currentText());
    // Checked before the case of an empty history too, since the table of titles needs the count
    // for its formula columns.
    const auto k = formula_count(kind);
    if (!k)
        return;
    if (no_issue) {
        s.pb->setValue(0);
        fill_grid(kind, tdsh_title_table(kind, *k, selfsh_zb));
        return;
    }
    in.k = *k;
    in.scheme = scheme_of(kind);
    // Without a list order box, or with no entry selected in it, the mode is 0, the normal
    // listing.
    in.list_mode = s.lbxs ? uint8_t(std::max(0, s.lbxs->currentIndex())) : 0;
    in.selfsh_zb = selfsh_zb;

    s.pb->setValue(0);
    // The bar moves with the rows, repainted some 25 times a run: a bar cannot show more
    // steps than that, and painting it at every row would cost more than the run.
    int32_t step = 1;
    // The number of draws d arrives with the first row, so the bar's range and the step are set
    // then. For d = 110 the step is 4: the bar moves at rows 4, 8 up to 108, and row 110 is caught
    // by row >= d.
    const tdsh_run_result res = run_tdsh_backtest(in, *tdsh_info(kind).store, dm, [&s, &step](int32_t row, int32_t d) {
        if (row == 1) {
            s.pb->setRange(0, d);
            step = std::max(1, d / 25);
        }
        if (row % step == 0 || row >= d)
            s.pb->setValue(std::min(row, d));
    });
    if (!res.refusal.isEmpty()) {
        platform::show_message(res.refusal);
        return;
    }
    // Unlike a refusal, a failure comes with a table: the grid is filled first and the message
    // follows.
    fill_grid(kind, res.table);
    const QString failure = res.failure_text(kind);
    if (!failure.isEmpty())
        platform::show_message(failure);
}

// Replaces all texts and then sizes the columns from measured text, as their number and contents
// change with K and the tab. The column offsets used here must agree with those in paint_cell.
void Tf_tdsh::fill_grid(tdsh_kind kind, const tdsh_table& t)
{
    platform::string_grid& g = *controls(kind).grid;
    g.clear_cells();
    g.set_size(t.cols, t.rows);
    // Row by row: every write asks the grid for a repaint, and a run writes thousands of rows.
    for (int32_t r = 0; r < t.rows; ++r)
        g.set_row_texts(r, t.row_texts(r));

    // A canvas of one pixel, used only to measure text in the grid's cell font.
    platform::canvas m(1, 1);
    m.font = g.cell_font();
    auto tw = [&m](const char* text) { return m.text_width(QString::fromUtf8(text)); };
    const int32_t k = t.cols - tdsh_info(kind).extra_cols;
    const int32_t f0 = tdsh_info(kind).first_formula_col;
    g.set_default_col_width(64);
    const int formula_width = tw(kind == tdsh_kind::selfsh ? "00000000正确" : "0000正确") + 20;
    for (int32_t i = 0; i < k; ++i)
        g.set_col_width(f0 + i, formula_width);
    // Each formula adds one piece to the list: two digits and a blank, or three digits and a blank
    // on the self-defined tab. paint_cell cuts the list in the same steps of 3 or 4.
    const int list_width = tw(kind == tdsh_kind::selfsh ? "0000" : "000") * k + 20;
    g.set_col_width(f0 + k, list_width);
    const int counted = tw(kind == tdsh_kind::hmtd ? "提对的公式个数" : "杀错的公式个数");
    switch (kind) {
    case tdsh_kind::hmsh:
    case tdsh_kind::hmtd:
        g.set_col_width(2, tw("01 02 03 04 05 06") + 20);
        g.set_col_width(k + 4, counted);
        g.set_col_width(k + 5, counted + 20);
        g.set_col_width(k + 6, counted);
        g.set_col_width(k + 7, counted + 20);
        break;
    case tdsh_kind::lmsh:
        g.set_col_width(2, tw(" 01 02 03 04 06 "));
        g.set_col_width(k + 4, counted);
        g.set_col_width(k + 5, counted + 20);
        break;
    case tdsh_kind::fqtd:
        g.set_col_width(2, tw("01 02 03 04 05 06") + 20);
        break;
    // Column 3 holds the indicator's value here, so the later columns lie one further right: the
    // count stands at k + 5, where the other kill tabs have it at k + 4.
    case tdsh_kind::selfsh:
        g.set_col_width(2, tw(" 11  11  11  11  11  11  11 11 "));
        g.set_col_width(3, m.text_width(selfsh_zb) + 30);
        g.set_col_width(k + 5, counted);
        g.set_col_width(k + 6, counted + 20);
        break;
    }
    // The accuracy row becomes the current one. It lies outside the rows jq_clicked accepts, so
    // 交集统计 asks for a choice until a row is selected.
    g.set_current(1, t.rows - 1);
    g.setFocus();
    g.invalidate();
}

// Chooses colours from the cell texts alone. The words 正确 and 是 and the count "0" are therefore a
// contract with the code that builds the table: if the wording there changes, the colouring is
// lost.
void Tf_tdsh::paint_cell(tdsh_kind kind, platform::canvas& c, int col, int row, const QRect& rect, unsigned state)
{
    const platform::string_grid& g = *controls(kind).grid;
    const int32_t k = grid_k(kind, g);
    const int32_t last = g.row_count() - 1;
    const int32_t list_col = tdsh_info(kind).first_formula_col + k;
    const QString text = g.cell(col, row);

    const bool title = row == 0 || row == last - 1;
    const bool accuracy = row == last;
    QColor ink = Qt::black;
    if (title) {
        c.brush.color = title_back;
    } else if (accuracy) {
        c.brush.color = accuracy_back;
    } else {
        // The kill tabs mark a row whose count cell reads "0", the fqtd tab one that reads 是, and
        // the hmtd tab marks none. An empty cell is not "0", so a row without a result stays
        // white.
        bool all_right = false;
        switch (kind) {
        case tdsh_kind::hmsh:
        case tdsh_kind::lmsh:
            all_right = g.cell(k + 4, row) == QStringLiteral("0");
            break;
        case tdsh_kind::selfsh:
            all_right = g.cell(k + 5, row) == QStringLiteral("0");
            break;
        case tdsh_kind::fqtd:
            all_right = g.cell(k + 4, row) == QStringLiteral("是");
            break;
        case tdsh_kind::hmtd:
            break;
        }
        c.brush.color = all_right ? all_right_back : QColor(Qt::white);
        if (col == 0)
            ink = Qt::blue;
        else if (col == 1)
            ink = issue_ink;
        else if (col == 2)
            ink = Qt::red;
        else
            ink = text.contains(QStringLiteral("正确")) ? right_ink : other_ink;
    }
    c.brush.style = platform::brush_style::solid;
    c.fill_rect(rect);
    c.brush.style = platform::brush_style::clear;
    const int top = rect.top() + 4;

    if (!title && !accuracy && col == list_col) {
        if (kind == tdsh_kind::fqtd) {
            c.font.color = fqtd_list_ink;
            platform::cell_text(c, rect, rect.left() + (rect.width() - c.text_width(text)) / 2, top, text);
        } else {
            // The named numbers piece by piece, those the draw holds in red.
            const bool self = kind == tdsh_kind::selfsh;
            // Only trailing blanks go on the self-defined tab: a leading blank would be part of
            // the first piece, and cutting it would shift every piece after it.
            const QString list = self ? QString(text).remove(QRegularExpression(QStringLiteral("\\s+$"))) : text.trimmed();
            const int step = self ? 4 : 3;
            const QString drawn = g.cell(2, row);
            const QString zb = g.cell(3, row);
            // Brought to the width of a piece, so that the comparison below can be one of equal
            // texts. An empty value gives an empty string and no hits.
            const QString zb_piece = self && !zb.isEmpty() ? inttostr_w(platform::str_to_int_def(zb, 0), 3, true) : QString();
            std::vector<bool> hits;
            // Cuts the list into its pieces: "01 05 12" with a step of 3 gives "01", "05" and
            // "12". The self-defined tab compares each with the indicator's value, the others look
            // for it among the drawn numbers in column 2.
            for (int i = 0; i * step < list.size(); ++i) {
                const QString piece = list.mid(i * step, step - 1);
                hits.push_back(self ? !zb_piece.isEmpty() && piece == zb_piece : drawn.contains(piece));
            }
            // Called for a character position: j = 4 lies in piece 1, and a separator takes the
            // colour of the piece before it. hits has an entry for every started piece, so the
            // index stays in range.
            platform::cell_text(c, rect, rect.left() + 2, top, list, [&hits, step](qsizetype j) {
                return hits[size_t(j / step)] ? QColor(Qt::red) : QColor(Qt::black);
            });
        }
    } else {
        c.font.color = ink;
        platform::cell_text(c, rect, rect.left() + (rect.width() - c.text_width(text)) / 2, top, text);
    }
    if (state & platform::string_grid::state_selected) {
        c.brush.color = Qt::black;
        c.frame_rect(rect);
    }
}

// Lists in the memo what the formulas of the clicked row name. A row with an empty column 4 leaves
// the memo alone; a filled title or accuracy row clears it, since the line then stays empty.
void Tf_tdsh::grid_pressed(tdsh_kind kind, int col, int row)
{
    (void)col;
    sheet_controls& s = controls(kind);
    const platform::string_grid& g = *s.grid;
    if (row < 0 || g.cell(4, row).isEmpty())
        return;
    QString line;
    // The row after the tested draws is included, so with D = 100 rows 1 to 101 give a list.
    if (row >= 1 && row <= grid_d(g) + 1) {
        const int32_t f0 = tdsh_info(kind).first_formula_col;
        QStringList cells;
        for (int32_t i = 0; i < grid_k(kind, g); ++i)
            cells << g.cell(f0 + i, row);
        const auto [lo, hi] = click_range(kind);
        line = tdsh_click_line(tdsh_row_values(cells), lo, hi);
    }
    s.memo->clear();
    s.memo->appendPlainText(line);
}

// Works on the grid's current row, so a row selected earlier still counts. The title and accuracy
// rows are refused with a message.
void Tf_tdsh::jq_clicked(tdsh_kind kind)
{
    const platform::string_grid& g = *controls(kind).grid;
    const int row = g.row();
    if (row < 1 || row > grid_d(g) + 1) {
        platform::show_message(QStringLiteral("请先在上面图表中选中要统计的那一期所在行。"));
        return;
    }
    // The red range serves both hmsh and hmtd. The fqtd tab needs no case, as it has no 交集统计
    // button.
    int32_t lo = red_min, hi = red_max;
    if (kind == tdsh_kind::lmsh) {
        lo = blue_min;
        hi = blue_max;
    } else if (kind == tdsh_kind::selfsh) {
        // The counts cover the range given in the loaded file, whereas a row click uses the full 0
        // to 999 of click_range.
        lo = selfsh_qzfrom;
        hi = selfsh_qzto;
    }
    const int32_t f0 = tdsh_info(kind).first_formula_col;
    QStringList cells;
    for (int32_t i = 0; i < grid_k(kind, g); ++i)
        cells << g.cell(f0 + i, row);
    const tdsh_intersection counts = tdsh_intersection_texts(tdsh_row_values(cells), lo, hi);
    // Column 1 of the row supplies the issue for the caption. If the viewer has not been created,
    // the counts are dropped without a message.
    if (f_resultjq)
        f_resultjq->show_counts(QStringLiteral("第") + g.cell(1, row) + QStringLiteral("期　　　　多公式运算结果交集统计"),
                                counts.by_value, counts.by_count);
}
