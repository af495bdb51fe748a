/*
 * Searches for one formula that reaches a target accuracy, and supplies the control builders that
 * this window shares with the scheme optimiser. Starting reads the controls into gs_settings,
 * takes the rule from the active tab of the kill page and creates the formula_search once the
 * checks have passed. Timer1Timer then advances it slice by slice and writes the accuracy and the
 * formula into read-only boxes, from which the opener takes the formula after 应用. end_search stops
 * the timer and frees the controls, but leaves the finished run in run_.
 */
#include "indicators/u_searchgs.h"

#include "core/draw_text.h"
#include "core/shared_state.h"
#include "core/prediction.h"
#include "indicators/u_tdsh.h"
#include "platform/combo_box.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/typed_input.h"
#include "platform/typed_range.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

Tf_searchgs* f_searchgs = nullptr;

namespace searchgs_ui {

QComboBox* make_gszb(QWidget* parent)
{
    auto* c = new platform::combo_box(parent);
    c->setObjectName(QStringLiteral("cb_gszb"));
    platform::set_editable(c, true);
    // Typed text is not added to the list; code_of works on the current text, so a typed code
    // needs no entry of its own.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(gszb_items());
    c->setMaxVisibleItems(20);
    c->setCurrentIndex(c->findText(gszb_default_item()));
    c->setMinimumWidth(260);
    return c;
}

// `text` is read as Latin-1 and so suits digits and codes, while Chinese captions go through
// make_check or add_line, which read UTF-8. A width of 0 leaves the size to the layout, as for the
// box of the found formula.
QLineEdit* make_edit(QWidget* parent, const char* name, const char* text, int width, bool read_only)
{
    auto* e = new QLineEdit(QString::fromLatin1(text), parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        e->setFixedWidth(width);
    e->setReadOnly(read_only);
    return e;
}

QComboBox* make_issue_list(QWidget* parent, const char* name)
{
    auto* c = new platform::combo_box(parent);
    c->setObjectName(QString::fromLatin1(name));
    platform::set_editable(c, true, platform::typing::as_typed);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setFixedWidth(100);
    return c;
}

QCheckBox* make_check(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QCheckBox(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Item i stands at index i - 1, so a value of 5 selects index 4; `value` has to lie in 1..hi.
QComboBox* make_count_list(QWidget* parent, const char* name, int32_t hi, int32_t value)
{
    auto* c = new platform::combo_box(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (int32_t i = 1; i <= hi; ++i)
        c->addItem(QString::number(i));
    c->setCurrentIndex(value - 1);
    return c;
}

// The signal reports changes only, so the state at building time is set directly before the list
// is connected to the box.
QComboBox* make_limit_list(QWidget* parent, const char* name, int32_t hi, int32_t value, QCheckBox* box)
{
    QComboBox* c = make_count_list(parent, name, hi, value);
    c->setEnabled(box->isChecked());
    QObject::connect(box, &QCheckBox::toggled, c, &QWidget::setEnabled);
    return c;
}

void fill_range_lists(platform::shared_items& shared, QComboBox* from, QComboBox* to)
{
    // A refused removal was told; the row then stays as the file keeps it, but a search range
    // holds real draws only.
    clear_prediction_draw_before_run(dm);
    std::vector<int32_t> issues = issue_numbers(dm);
    // Keeps the first newest_real_draw entries, which cuts off whatever rows follow the real
    // draws.
    issues.resize(size_t(newest_real_draw(dm)));
    shared.set_numbers(issues);
    // With 300 draws the lists stand at indexes 250 and 299, which spans 50 draws; with 30 draws
    // they stand at 0 and 29. Without draws the upper index is -1, no selection.
    from->setCurrentIndex(issues.size() < 50 ? 0 : int(issues.size()) - 50);
    to->setCurrentIndex(int(issues.size()) - 1);
}

// An item whose text starts with "z_hw" and a blank gives "z_hw". A text without a blank is
// returned whole, and one that begins with a blank gives an empty code.
QString code_of(const QComboBox* gszb)
{
    const QString t = gszb->currentText();
    const qsizetype blank = t.indexOf(u' ');
    return blank < 0 ? t : t.left(blank);
}

int32_t issue_of(const QComboBox* list) { return platform::str_to_int(list->currentText()); }

// The grid must already be installed on the form, because parentWidget() supplies the parent of
// the labels made here. The type held by each item decides whether it becomes a widget, a label or
// a gap.
void add_line(QGridLayout* grid, int row, const char* caption, std::initializer_list<line_item> items)
{
    QWidget* form = grid->parentWidget();
    if (caption)
        grid->addWidget(new QLabel(QString::fromUtf8(caption), form), row, 0);
    auto* line = new QHBoxLayout;
    for (const line_item& i : items) {
        if (auto* w = std::get_if<QWidget*>(&i))
            line->addWidget(*w);
        else if (auto* text = std::get_if<const char*>(&i))
            line->addWidget(new QLabel(QString::fromUtf8(*text), form));
        else
            line->addSpacing(std::get<int>(i));
    }
    line->addStretch(1);
    grid->addLayout(line, row, 1);
}

// Connects 应用 and 取消 to the dialog but leaves the start button to the caller, whose handler it
// needs. Row `row - 1` takes the spare height: both forms pass 10 and end their settings at row 8,
// so the empty row 9 stretches.
run_buttons add_run_buttons(QDialog* form, QGridLayout* grid, int row, const char* begin_name, const char* begin_caption)
{
    run_buttons b{new QPushButton(QString::fromUtf8(begin_caption), form), new QPushButton(QStringLiteral("应用"), form),
                  new QPushButton(QStringLiteral("取消"), form)};
    b.begin->setObjectName(QString::fromLatin1(begin_name));
    b.ok->setObjectName(QStringLiteral("b_ok"));
    b.cancel->setObjectName(QStringLiteral("b_cancel"));
    auto* line = new QHBoxLayout;
    line->addStretch(1);
    for (QPushButton* p : {b.begin, b.ok, b.cancel})
        line->addWidget(p);
    // The settings keep to the top however tall the window is.
    grid->setRowStretch(row - 1, 1);
    grid->addLayout(line, row, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    QObject::connect(b.ok, &QPushButton::clicked, form, &QDialog::accept);
    QObject::connect(b.cancel, &QPushButton::clicked, form, &QDialog::reject);
    return b;
}

// The timer is returned stopped; the form connects it and starts it with each run.
QTimer* make_slice_timer(QObject* parent)
{
    auto* t = new QTimer(parent);
    t->setObjectName(QStringLiteral("Timer1"));
    t->setInterval(0);
    return t;
}

} // namespace searchgs_ui

Tf_searchgs::Tf_searchgs(QWidget* parent) : tform(parent)
{
    using namespace searchgs_ui;
    setObjectName(QStringLiteral("f_searchgs"));
    setWindowTitle(QStringLiteral("公式搜索"));
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    e_mbzql = make_edit(this, "e_mbzql", "80", 60);
    e_mbzqlto = make_edit(this, "e_mbzqlto", "100", 60);
    add_line(grid, 0, nullptr, {e_mbzql, "<=目标准确率<=", e_mbzqlto});
    grid->addWidget(new QLabel(QStringLiteral("公式所用指标："), this), 1, 0);
    cb_gszb = make_gszb(this);
    grid->addWidget(cb_gszb, 1, 1);
    e_hsqs = make_edit(this, "e_hsqs", "6", 60);
    add_line(grid, 2, "回溯期数：", {e_hsqs});
    e_qzfrom = make_edit(this, "e_qzfrom", "1", 60);
    e_qzto = make_edit(this, "e_qzto", "10", 60);
    add_line(grid, 3, nullptr, {e_qzfrom, "=<取值范围<=", e_qzto});
    cb_ssfw_from = make_issue_list(this, "cb_ssfw_from");
    cb_ssfw_to = make_issue_list(this, "cb_ssfw_to");
    issues_.attach({cb_ssfw_from, cb_ssfw_to});
    add_line(grid, 4, nullptr, {cb_ssfw_from, "=<搜索范围<=", cb_ssfw_to});
    cb_contwrong = make_check(this, "cb_contwrong", "允许最大连错");
    combo_contwrong = make_limit_list(this, "combo_contwrong", 20, 3, cb_contwrong);
    cb_quick = make_check(this, "cb_quick", "加速");
    cb_quick->setChecked(true);
    add_line(grid, 5, nullptr, {cb_contwrong, combo_contwrong, 24, cb_quick});
    e_xdzql = make_edit(this, "e_xdzql", "", 160, true);
    add_line(grid, 6, "新的准确率：", {e_xdzql});
    grid->addWidget(new QLabel(QStringLiteral("搜索到的公式："), this), 7, 0);
    e_ssgs = make_edit(this, "e_ssgs", "", 0, true);
    grid->addWidget(e_ssgs, 7, 1);
    // Without frame and background the read-only box looks like plain text on the window.
    e_contwrong = make_edit(this, "e_contwrong", "", 0, true);
    e_contwrong->setFrame(false);
    e_contwrong->setStyleSheet(QStringLiteral("background: transparent"));
    grid->addWidget(e_contwrong, 8, 1);

    const run_buttons buttons = add_run_buttons(this, grid, 10, "b_beginss", "开始搜索");
    b_beginss = buttons.begin;
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    resize(760, 360);

    Timer1 = make_slice_timer(this);
    connect(Timer1, &QTimer::timeout, this, &Tf_searchgs::Timer1Timer);
    connect(b_beginss, &QPushButton::clicked, this, &Tf_searchgs::b_beginssClick);
}

// Clearing the last formula matters to the opener: b_fqtd_gsssClick takes an empty e_ssgs after 应用
// to mean that nothing was found.
void Tf_searchgs::FormShow()
{
    e_xdzql->clear();
    e_ssgs->clear();
    searchgs_ui::fill_range_lists(issues_, cb_ssfw_from, cb_ssfw_to);
}

void Tf_searchgs::FormClose()
{
    if (running_)
        end_search();
}

// 应用 and 取消 are disabled with the settings, so a run is left through the stop button or by closing
// the window. cb_quick stays enabled because every slice reads it.
void Tf_searchgs::set_settings_enabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{e_mbzql, e_mbzqlto, cb_gszb, e_hsqs, cb_ssfw_from, cb_ssfw_to,
                                                      cb_contwrong, b_ok, b_cancel})
        w->setEnabled(on);
    combo_contwrong->setEnabled(on && cb_contwrong->isChecked());
}

void Tf_searchgs::b_beginssClick()
{
    if (running_) {
        end_search();
        return;
    }
    gs_settings s;
    s.from = platform::str_to_int(e_qzfrom->text());
    s.to = platform::str_to_int(e_qzto->text());
    s.target_lo = platform::str_to_int(e_mbzql->text());
    s.target_hi = platform::str_to_int(e_mbzqlto->text());
    s.code = searchgs_ui::code_of(cb_gszb);
    s.n = platform::str_to_int(e_hsqs->text());
    s.first_issue = searchgs_ui::issue_of(cb_ssfw_from);
    s.last_issue = searchgs_ui::issue_of(cb_ssfw_to);
    if (cb_contwrong->isChecked())
        s.max_wrong_run = combo_contwrong->currentText().toInt();
    // The rule is the kill page's active tab; the page cannot change while this window is up.
    s.kind = tdsh_kind::hmsh;
    if (f_tdsh) {
        // The cast relies on the tabs being added in the order of tdsh_kind; an index of -1, no
        // tab, becomes 0. Without a kill page the rule stays hmsh.
        s.kind = tdsh_kind(std::max(0, f_tdsh->pc_tdsh->currentIndex()));
        s.indicator = f_tdsh->selfsh_zb;
    }
    if (!platform::range_in_order(s.from, s.to, e_qzfrom))
        return;
    const QString refusal = gs_refusal(s, dm);
    if (!refusal.isEmpty()) {
        platform::show_message(refusal);
        if (s.check_target && s.target_lo > s.target_hi)
            e_mbzql->setFocus();
        return;
    }
    run_ = std::make_unique<formula_search>(s, dm, seed.value_or(gs_random::clock_seed()));
    b_beginss->setText(QStringLiteral("停止搜索"));
    running_ = true;
    set_settings_enabled(false);
    setWindowTitle(QStringLiteral("正在搜索中，请稍候"));
    Timer1->start();
}

void Tf_searchgs::end_search()
{
    running_ = false;
    Timer1->stop();
    b_beginss->setText(QStringLiteral("开始搜索"));
    set_settings_enabled(true);
    setWindowTitle(QStringLiteral("公式搜索"));
}

// Runs one slice. The result boxes are written only when the search has succeeded; a failure shows
// its text and leaves them empty.
void Tf_searchgs::Timer1Timer()
{
    if (!running_ || !run_)
        return;
    formula_search::state st;
    try {
        st = run_->run_slice(cb_quick->isChecked(), slice_us);
    } catch (...) {
        // A division by zero in a typed code: the run ends here, so the error is told once.
        end_search();
        throw;
    }
    if (st == formula_search::state::running)
        return;
    // end_search does not reset run_, so this reference stays valid through the calls below.
    const formula_search& run = *run_;
    if (st == formula_search::state::failed) {
        end_search();
        platform::show_message(run.failure);
        return;
    }
    if (cb_contwrong->isChecked())
        e_contwrong->setText(QStringLiteral("实际最大连错：") + QString::number(run.longest_wrong_run));
    e_xdzql->setText(gs_accuracy_text(run.correct, run.tested));
    e_ssgs->setText(run.formula);
    // setText leaves the cursor at the end; moving it to the front shows a long formula from its
    // beginning.
    e_ssgs->setCursorPosition(0);
    end_search();
}
