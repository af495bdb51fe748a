// The combination tab's number pickers and its three condition lists: 自定义指标, 自设条件 and
// 尾数设置. The lists themselves change through the contracts of condition_lists.h, which every
// other screen uses too; the handlers here read the dialogs and keep the list boxes in step.
#include "combination/u_zh.h"

#include "combination/condition_lists.h"
#include "combination/u_getchoiceextend.h"
#include "combination/u_getchoiceextend_plus.h"
#include "combination/u_selfcond.h"
#include "combination/u_wsset.h"
#include "core/condition_state.h"
#include "core/formula.h"
#include "core/shared_state.h"
#include "indicators/u_fzsr.h"
#include "indicators/u_zbpxz.h"
#include "platform/dialogs.h"
#include "platform/platform_error.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <array>

namespace {

// The custom-indicator value dialogs offer 0..1000.
constexpr int32_t selfzb_value_hi = 1000;
constexpr int32_t no_preselection = -1;
constexpr int32_t max_fixed_numbers = 6;

// A click on a read-only memo opens the picker of its button.
class click_opens : public QObject {
public:
    click_opens(QWidget* target, std::function<void()> open) : QObject(target), open_(std::move(open))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease)
            open_();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> open_;
};

void close_analysis_window()
{
    if (f_zbpxz && f_zbpxz->is_open())
        f_zbpxz->close();
}

// The entry of the selected line (1-based), 0 when no line is selected.
int32_t selected_entry(const QListWidget* box)
{
    const QListWidgetItem* item = box->currentItem();
    return item && item->isSelected() ? box->currentRow() + 1 : 0;
}

// The selected entry, or 0 after telling the user to select one.
int32_t selected_or_say(const QListWidget* box, const QString& no_selection)
{
    const int32_t k = selected_entry(box);
    if (k == 0)
        platform::show_message(no_selection);
    return k;
}

// 删除: the selected entry leaves its list and the list box is written again from the entries.
void delete_selected(QListWidget* box, condition_list which, const QString& no_selection)
{
    const int32_t k = selected_or_say(box, no_selection);
    if (k == 0)
        return;
    delete_condition(which, k);
    box->clear();
    for (const QString& line : list_lines(which))
        box->addItem(line);
}

void fill(tseqlist& list, const std::vector<int32_t>& values)
{
    list.clear();
    for (int32_t v : values)
        list.add(v);
}

// The formula's value at the current draw, for the value dialog's 振幅 and 二期均值: what the
// evaluator reached, also when the formula fails or raises (0 when it fails before reading), so
// an unevaluable formula can still get its values picked (添加 then refuses it).
int32_t current_value(const QString& formula)
{
    int32_t value = 0;
    try {
        main_gs.calc(formula, value);
    } catch (const platform::platform_error&) {
    }
    return value;
}

// A formula the evaluator cannot read would pass every combination as a condition, so 添加
// refuses it with the evaluator's message (read at the current draw).
bool refused_formula(const QString& formula)
{
    if (formula_is_well_formed(*compile_formula(formula)))
        return false;
    int32_t value = 0;
    main_gs.calc(formula, value);
    platform::show_message(QStringLiteral("公式有误:") + main_gs.error);
    return true;
}

// The main-number pickers: the value dialog on 1..red_max with `flags` preselected, 过滤助手,
// 振幅 and 二期均值 off while it is open. On OK the flags are the chosen numbers and `memo`
// lists them. The cursor is back on its draw on every way out.
bool pick_main_numbers(std::array<int32_t, tzh_state::main_room + 1>& flags, int32_t listindex, QPlainTextEdit* memo)
{
    Tf_getchoiceextend* d = f_getchoiceextend;
    using locked_controls = std::array<QWidget*, 3>;
    struct restore {
        locked_controls locked;
        int32_t recno = dm.recno();
        int32_t issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
        ~restore()
        {
            for (QWidget* w : locked)
                w->setEnabled(true);
            if (!dm.isempty())
                dm.return_to(recno, issue);
        }
    } back{locked_controls{d->b_filterzs, d->GroupBox1->cb_change, d->GroupBox1->cb_twojz}};
    const locked_controls& locked = back.locked;

    dm.last();
    const int32_t max = std::min(red_max, tzh_state::main_room);
    setup_choice_range(1, max, 0);
    for (QWidget* w : locked)
        w->setEnabled(false);
    close_analysis_window();
    d->listindex = listindex;
    d->preflags.fill(0);
    for (int32_t n = 1; n <= std::min<int32_t>(max, int32_t(d->preflags.size())); ++n)
        d->preflags[size_t(n - 1)] = flags[size_t(n)] != 0;
    if (!platform::show_modal(*d))
        return false;
    QString shown;
    for (int32_t n = 1; n <= max; ++n) {
        flags[size_t(n)] = d->chosen(n) ? -1 : 0;
        if (flags[size_t(n)])
            shown += QString::number(n) + QStringLiteral("  ");
    }
    memo->setPlainText(shown);
    return true;
}

// f_selfcond as every caller prepares it: counts demanded and shown, the analysis window
// closed, everything reset.
void prepare_selfcond_dialog()
{
    f_selfcond->set_count_picker_visible(true);
    f_selfcond->needcounts = -1;
    close_analysis_window();
    f_selfcond->b_resetClick();
}

int32_t add_group_from_dialog()
{
    return add_group_condition(f_selfcond->checked_items(), f_selfcond->counts, f_selfcond->cb_selfcondrc->isChecked());
}

} // namespace

void Tf_zh::wire_lists()
{
    struct command {
        QPushButton* Tf_zh::*button;
        void (Tf_zh::*handler)();
    };
    // 增加相克组合 and 增加相生组合 stay without a command.
    const command commands[] = {
        {&Tf_zh::b_zqkxhm, &Tf_zh::b_zqkxhmClick},
        {&Tf_zh::b_zqdm, &Tf_zh::b_zqdmClick},
        {&Tf_zh::b_fzsr, &Tf_zh::b_fzsrClick},
        {&Tf_zh::b_selfzb, &Tf_zh::b_selfzbClick},
        {&Tf_zh::b_addselfzb, &Tf_zh::b_addselfzbClick},
        {&Tf_zh::b_deleteselfzb, &Tf_zh::b_deleteselfzbClick},
        {&Tf_zh::b_selfzb_modify, &Tf_zh::b_selfzb_modifyClick},
        {&Tf_zh::b_addanyzh, &Tf_zh::b_addanyzhClick},
        {&Tf_zh::b_selfcondsub, &Tf_zh::b_selfcondsubClick},
        {&Tf_zh::b_selfcond_modify, &Tf_zh::b_selfcond_modifyClick},
        {&Tf_zh::b_wsset_add, &Tf_zh::b_wsset_addClick},
        {&Tf_zh::b_wsset_delete, &Tf_zh::b_wsset_deleteClick},
    };
    for (const command& c : commands)
        connect(this->*c.button, &QPushButton::clicked, this, [this, h = c.handler] { (this->*h)(); });
    new click_opens(m_zqkxhm->viewport(), [this] { b_zqkxhmClick(); });
    new click_opens(m_zqdm->viewport(), [this] { b_zqdmClick(); });

    // Appends from any screen show their line here. A tab that is gone takes no lines.
    const std::array<QPointer<QListWidget>, 3> boxes{lb_selfzb, lb_selfcond, lb_wsset};
    set_list_line_sink([boxes](condition_list which, const QString& line) {
        if (QListWidget* box = boxes[size_t(which)])
            box->addItem(line);
    });
}

// ---- the number pickers ----

void Tf_zh::b_zqkxhmClick() { pick_main_numbers(kxflag, -2, m_zqkxhm); }

void Tf_zh::b_zqdmClick()
{
    if (!pick_main_numbers(dmflag, -1, m_zqdm))
        return;
    int32_t fixed = 0;
    for (int32_t n = 1; n <= std::min(red_max, main_room); ++n)
        fixed += dmflag[size_t(n)] != 0;
    if (fixed <= max_fixed_numbers)
        return;
    platform::show_message(QStringLiteral("选择红号胆码不能大于6个"));
    for (int32_t n = 1; n <= std::min(red_max, main_room); ++n)
        dmflag[size_t(n)] = 0;
    m_zqdm->clear();
}

// ---- 自定义指标 ----

void Tf_zh::b_fzsrClick()
{
    QString formula;
    if (ask_formula(formula))
        e_selfzb->setText(formula);
}

void Tf_zh::b_selfzbClick()
{
    dm.last();  // the values are picked as of the latest draw, and the cursor stays there
    const QString formula = e_selfzb->text().trimmed();
    cur_zb_code.clear();
    cur_zb_formula = formula;
    Tf_getchoiceextend_plus* d = f_getchoiceextend_plus;
    d->setup_choice_range(0, selfzb_value_hi, current_value(formula));
    d->listindex = no_preselection;
    close_analysis_window();
    if (!platform::show_modal(*d))
        return;
    fill(zbvalues, d->checked_values());
    e_selfzbqz->setText(list_text(zbvalues));
}

void Tf_zh::b_addselfzbClick()
{
    const QString formula = e_selfzb->text().trimmed();
    if (formula.isEmpty() || refused_formula(formula))
        return;
    // zbvalues stays, so a further 添加 without 取值 appends the same values again.
    if (append_selfzb_entry(formula, zbvalues, cb_selfzbrc->isChecked()) == 0)
        return;
    e_selfzb->clear();
    e_selfzbqz->clear();
    cb_selfzbrc->setChecked(false);
}

void Tf_zh::custom_entry_added()
{
    e_selfzb->clear();
    e_selfzbqz->clear();
    cb_selfzbrc->setChecked(false);
    cb_selfzb->setChecked(true);
    cb_selfzbClick();
}

void Tf_zh::b_deleteselfzbClick()
{
    delete_selected(lb_selfzb, condition_list::selfzb, QStringLiteral("请先在自定义指标列表框中选择一项要删除的条件"));
}

void Tf_zh::b_selfzb_modifyClick()
{
    const int32_t k = selected_or_say(lb_selfzb, QStringLiteral("请先在自定义指标列表框中选择一项要修改的条件"));
    if (k == 0)
        return;
    tselfzbnode& node = selfzb.nodes[size_t(k)];
    dm.last();
    Tf_getchoiceextend_plus* d = f_getchoiceextend_plus;
    d->setup_choice_range(0, selfzb_value_hi, 0);
    for (int32_t i = 1; i <= node.qz->count(); ++i)
        d->set_checked(node.qz->get(i), true);
    cur_zb_code.clear();
    cur_zb_formula = node.gs;
    close_analysis_window();
    d->listindex = no_preselection;  // keeps the checks just made
    if (!platform::show_modal(*d))
        return;
    fill(*node.qz, merge_outside_values(*node.qz, d->checked_values(), 0, selfzb_value_hi));
    node.rc = platform::ask_yes_no(QStringLiteral("是否容错？如果容错，请选yes;如果不容错，请选no")) ? 1 : 0;
    lb_selfzb->item(k - 1)->setText(selfzb_modify_line(k));
}

void Tf_zh::addforselfzb(const QString& formula, int32_t lo, int32_t hi)
{
    if (formula.trimmed().isEmpty())
        return;
    dm.last();
    Tf_getchoiceextend_plus* d = f_getchoiceextend_plus;
    d->setup_choice_range(lo, hi, current_value(formula));
    cur_zb_code.clear();
    cur_zb_formula = formula;
    close_analysis_window();
    d->listindex = no_preselection;
    if (!platform::show_modal(*d))
        return;
    fill(zbvalues, d->checked_values());
    // A refused append asks nothing.
    if (tell_refusal(selfzb_refusal(formula)))
        return;
    const bool tolerated = platform::ask_yes_no(QStringLiteral("是否进行容错?"), QStringLiteral("容错选择"));
    const int32_t n = append_selfzb_entry(formula, zbvalues, tolerated);
    if (n == 0)
        return;
    e_selfzb->clear();
    e_selfzbqz->clear();
    cb_selfzbrc->setChecked(false);
    cb_selfzb->setChecked(true);
    cb_selfzbClick();
    platform::show_message(QStringLiteral("过滤条件设置结果是：") + selfzb_line(n) +
                           QStringLiteral("。现已成功导出到超强组号的自定义指标条件中"));
}

// ---- 自设条件 ----

void Tf_zh::b_addanyzhClick()
{
    prepare_selfcond_dialog();
    if (platform::show_modal(*f_selfcond))
        add_group_from_dialog();
}

void Tf_zh::addforselfcond()
{
    prepare_selfcond_dialog();
    if (!platform::show_modal(*f_selfcond))
        return;
    const int32_t n = add_group_from_dialog();
    if (n == 0)
        return;
    platform::show_message(QStringLiteral("过滤条件设置结果是：") + selfcond_line(n) +
                           QStringLiteral("。现已成功导出到超强组号的自设条件中"));
    cb_selfcond->setChecked(true);
    cb_selfcondClick();
}

void Tf_zh::b_selfcondsubClick()
{
    delete_selected(lb_selfcond, condition_list::selfcond, QStringLiteral("请先在中间的列表框中选择一项要删除的数据"));
}

void Tf_zh::b_selfcond_modifyClick()
{
    const int32_t k = selected_or_say(lb_selfcond, QStringLiteral("请先在中间的列表框中选择一项要修改的数据"));
    if (k == 0)
        return;
    const tselfcondnode& node = selfcond.nodes[size_t(k)];
    prepare_selfcond_dialog();
    for (int32_t i = 0; i < node.count; ++i)
        f_selfcond->set_item_checked(node.hm[size_t(i)], true);
    f_selfcond->counts = *node.qz;
    f_selfcond->show_counts(QStringLiteral(" "));
    f_selfcond->cb_selfcondrc->setChecked(node.rc != 0);
    if (!platform::show_modal(*f_selfcond))
        return;
    set_group_condition(k, f_selfcond->checked_items(), f_selfcond->counts, f_selfcond->cb_selfcondrc->isChecked());
    lb_selfcond->item(k - 1)->setText(selfcond_line(k));
}

// ---- 尾数设置 ----

void Tf_zh::b_wsset_addClick()
{
    close_analysis_window();
    if (!platform::show_modal(*f_wsset))
        return;
    add_tail_condition(f_wsset->checked_items(), f_wsset->counts, f_wsset->cb_selfcond_ws_rc->isChecked(),
                       f_wsset->cb_onlyone->isChecked());
}

void Tf_zh::b_wsset_deleteClick()
{
    delete_selected(lb_wsset, condition_list::wsset, QStringLiteral("请先在中间的列表框中选择一项要删除的数据"));
}
