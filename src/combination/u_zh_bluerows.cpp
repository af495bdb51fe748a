// The special-number page: its thirteen condition rows built from the special-number table
// into gb_bluecond and registered with add_blue_row, so the reset reaches every one of them;
// the run, the reset and the hand edits of the result list.
#include "combination/u_zh.h"

#include "combination/blue_filter.h"
#include "combination/cond_rows.h"
#include "combination/u_getchoiceextend.h"
#include "combination/u_getchoiceextend_plus.h"
#include "core/condition_state.h"
#include "core/evaluation.h"
#include "core/features.h"
#include "core/formatting.h"
#include "core/prediction.h"
#include "core/shared_state.h"
#include "platform/combo_box.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/host.h"
#include "platform/typed_input.h"
#include "platform/typed_range.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>

namespace {

// Object names follow one pattern: prefix, "blue", the table name, suffix. A table name "jo" gives
// "cb_bluejo" for the box and, with the suffix "rc", "cb_bluejorc" for its tolerance box. The
// parts are read as Latin-1, unlike the UTF-8 captions.
QString name_of(const char* prefix, const blue_cond_spec& s, const char* suffix = "")
{
    return QString::fromLatin1(prefix) + QStringLiteral("blue") + QString::fromLatin1(s.name) +
           QString::fromLatin1(suffix);
}

// The width is measured from the text "00.00" in the edit's own font plus 14 pixels, so a bound
// such as 12.75 fits under a different font size too.
QLineEdit* blue_bound_edit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00.00")) + 14);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

} // namespace

void Tf_zh::build_blue_rows()
{
    QWidget* p = gb_bluecond;
    auto* g = new QGridLayout(p);
    g->setContentsMargins(10, 8, 10, 8);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    g->addWidget(new QLabel(QStringLiteral("设置"), p), 0, c_box);
    g->addWidget(new QLabel(QStringLiteral("容错"), p), 0, c_rc, Qt::AlignHCenter);
    int line = 1;
    for (const blue_cond_spec& s : blue_cond_table()) {
        // Codes count from 1 and the array from 0, so code 1 is blue_row[0] and code 13 is
        // blue_row[12]. The array has room for exactly thirteen rows; a longer table needs a
        // larger array.
        blue_row_widgets& w = blue_row[size_t(s.code - 1)];
        w.box = new QCheckBox(QString::fromUtf8(s.caption), p);
        w.box->setObjectName(name_of("cb_", s));
        w.rc = new QCheckBox(p);
        w.rc->setObjectName(name_of("cb_", s, "rc"));
        // The tolerance box starts disabled to match the unchecked row box; cb_blue_rowClick
        // enables the two together.
        w.rc->setEnabled(false);
        g->addWidget(w.box, line, c_box);
        g->addWidget(w.rc, line, c_rc, Qt::AlignHCenter);
        // The rule decides which pointers of the row are set. The click handler and the run later
        // tell the kinds apart by these pointers alone: `choice`, then `picker`, otherwise a mean
        // row. A new rule therefore needs a case here, or those handlers would dereference null
        // `from` and `to`.
        switch (s.rule) {
        case blue_rule::odd_even:
        case blue_rule::prime:
        case blue_rule::zone:
            w.choice = new platform::combo_box(p);
            w.choice->setObjectName(name_of("combo_", s));
            // The choices are one string separated by bars: "a|b" gives two entries. The run
            // passes on the selected text, not its index, so the wording of an entry is part of
            // the condition.
            w.choice->addItems(QString::fromUtf8(s.choices).split(u'|'));
            w.choice->setCurrentIndex(0);
            w.choice->setFixedWidth(100);
            w.choice->setEnabled(false);
            g->addWidget(w.choice, line, c_value, Qt::AlignLeft);
            break;
        case blue_rule::residue:
        case blue_rule::amplitude:
        case blue_rule::omission:
            w.edit = new QLineEdit(p);
            w.edit->setObjectName(name_of("e_", s));
            // Read-only because the text merely shows the list in condlists[s.list]. The run reads
            // that list, so a typed change would have no effect on it.
            w.edit->setReadOnly(true);
            w.picker = new QPushButton(QStringLiteral("..."), p);
            w.picker->setObjectName(name_of("b_", s));
            w.picker->setFixedWidth(w.picker->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
            w.picker->setEnabled(false);
            g->addWidget(w.edit, line, c_value);
            g->addWidget(w.picker, line, c_picker);
            connect(w.picker, &QPushButton::clicked, this, [this, code = s.code] { b_blue_rowClick(code); });
            break;
        case blue_rule::mean: {
            w.from = blue_bound_edit(p, name_of(s.edit_prefix, s, "from"));
            w.to = blue_bound_edit(p, name_of(s.edit_prefix, s, "to"));
            w.from->setEnabled(false);
            w.to->setEnabled(false);
            auto* bounds = new QHBoxLayout;
            bounds->setSpacing(4);
            bounds->addWidget(w.from);
            bounds->addWidget(new QLabel(QStringLiteral("<=") + QString::fromUtf8(s.caption) + QStringLiteral("<="), p));
            bounds->addWidget(w.to);
            bounds->addStretch(1);
            // A mean row has no picker, so its bounds span the value and picker columns.
            g->addLayout(bounds, line, c_value, 1, 2);
            break;
        }
        }
        // The same function serves the user's click and the reset. QCheckBox::clicked is not
        // emitted by setChecked, so a reset that unchecks the box must call the function itself to
        // bring the other controls along.
        tzh_condition_row reset;
        reset.box = w.box;
        reset.click = [this, code = s.code] { cb_blue_rowClick(code); };
        connect(w.box, &QCheckBox::clicked, this, reset.click);
        add_blue_row(std::move(reset));
        ++line;
    }
    cb_bluercnum = new QCheckBox(QStringLiteral("容错时允许同时违反的条件数<="), p);
    cb_bluercnum->setObjectName(QStringLiteral("cb_bluercnum"));
    combo_bluercnum = new platform::combo_box(p);
    combo_bluercnum->setObjectName(QStringLiteral("combo_bluercnum"));
    // The box accepts typed text, so its content need not be one of the entries 1 to 15; the run
    // converts and checks it.
    platform::set_editable(combo_bluercnum, true, platform::typing::as_typed);
    for (int n = 1; n <= 15; ++n)
        combo_bluercnum->addItem(QString::number(n));
    // Index 2 is the entry "3", since the entries start at 1.
    combo_bluercnum->setCurrentIndex(2);
    combo_bluercnum->setFixedWidth(60);
    combo_bluercnum->setEnabled(false);
    connect(cb_bluercnum, &QCheckBox::clicked, this, &Tf_zh::cb_bluercnumClick);
    auto* total = new QHBoxLayout;
    total->addWidget(cb_bluercnum);
    total->addWidget(combo_bluercnum);
    total->addStretch(1);
    // After the loop `line` is the first free grid line; the total takes it across the four
    // columns, and the empty line below absorbs spare height.
    g->addLayout(total, line, c_box, 1, 4);
    g->setColumnStretch(c_value, 1);
    g->setRowStretch(line + 1, 1);

    connect(b_bluefilter, &QPushButton::clicked, this, &Tf_zh::b_bluefilterClick);
    connect(Button15, &QPushButton::clicked, this, &Tf_zh::Button15Click);
    connect(b_spec_add, &QPushButton::clicked, this, &Tf_zh::b_spec_addClick);
    connect(b_spec_delete, &QPushButton::clicked, this, &Tf_zh::b_spec_deleteClick);
}

// Brings a row's controls into line with its box, for a click and for a reset alike. Switching off
// discards the tolerance, the picked list or the mean bounds, while a choice row keeps its
// selection and is merely disabled.
void Tf_zh::cb_blue_rowClick(int32_t code)
{
    const blue_cond_spec& s = blue_cond_table()[size_t(code - 1)];
    const blue_row_widgets& w = blue_row[size_t(code - 1)];
    const bool on = w.box->isChecked();
    w.rc->setEnabled(on);
    if (!on)
        w.rc->setChecked(false);
    if (w.choice) {
        w.choice->setEnabled(on);
    } else if (w.picker) {
        w.picker->setEnabled(on);
        if (!on) {
            w.edit->clear();
            // The list must be emptied along with the edit: the text is display, the list is what
            // the run reads.
            clear_condlists(s.list, s.list);
        }
    } else {
        w.from->setEnabled(on);
        w.to->setEnabled(on);
        // Checking a mean row starts it at 1 to blue_max, so both bounds hold valid numbers before
        // the user types.
        if (on) {
            w.from->setText(QStringLiteral("1"));
            w.to->setText(QString::number(blue_max));
        } else {
            w.from->clear();
            w.to->clear();
        }
    }
}

void Tf_zh::cb_bluercnumClick() { combo_bluercnum->setEnabled(cb_bluercnum->isChecked()); }

// Prepares the value dialog for a list row: the range lo..hi, the value at the last draw and the
// formula text go in first, then run_list_picker shows it. Omission rows use the extended dialog,
// the other two kinds the plain one.
void Tf_zh::b_blue_rowClick(int32_t code)
{
    const blue_cond_spec& s = blue_cond_table()[size_t(code - 1)];
    const blue_row_widgets& w = blue_row[size_t(code - 1)];
    const bool extended = s.rule == blue_rule::omission;
    // The casts give both branches the common type tform*, which the conditional expression needs
    // to test either dialog for null.
    if (!(extended ? static_cast<tform*>(f_getchoiceextend_plus) : static_cast<tform*>(f_getchoiceextend)))
        return;
    int32_t lo = 0, hi = 0;
    {
        // The amplitude and omission are read at the last draw; the cursor comes back after.
        const int32_t recno = dm.recno();
        const int32_t issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
        // The guard ends with this inner block, so the cursor is back on its draw before the
        // dialog opens, and also if a calculation throws.
        auto back = qScopeGuard([&] {
            if (!dm.isempty())
                dm.return_to(recno, issue);
        });
        // A residue runs from 0 to param - 1: with param 3 the dialog offers 0..2 and the formula
        // is "f_num1%3". It needs no draw, so the cursor does not move.
        if (s.rule == blue_rule::residue) {
            hi = s.param - 1;
            setup_choice_range_plain(lo, hi);
            cur_zb_formula = QStringLiteral("f_num1%") + QString::number(s.param);
        } else if (s.rule == blue_rule::amplitude) {
            hi = blue_max;
            // Stays 0 when there are no draws, as there is no last draw to read from.
            int32_t current = 0;
            if (!dm.isempty()) {
                dm.last();
                current = getzf_fn(zb_f_num1, dm);
            }
            setup_choice_range(lo, hi, current);
            cur_zb_formula = QStringLiteral("getzf(f_num1)");
        } else {
            hi = 150;
            int32_t current = 0;
            if (!dm.isempty()) {
                dm.last();
                current = getylz_fn(zb_f_num1, dm);
            }
            f_getchoiceextend_plus->setup_choice_range(lo, hi, current);
            cur_zb_formula = QStringLiteral("getylz(f_num1)");
        }
    }
    cur_zb_code.clear();
    // Each picker preselects its own list.
    run_list_picker(extended, s.list, lo, hi, w.edit);
}

// Collects the checked rows and the tolerance total, deals with a prediction row, then runs the
// filter and refills the results. A return before the run leaves the list, `blues` and `bluecount`
// as they were.
void Tf_zh::b_bluefilterClick()
{
    // Every setting is read and checked before the store is touched.
    std::vector<blue_condition> conditions;
    for (const blue_cond_spec& s : blue_cond_table()) {
        const blue_row_widgets& w = blue_row[size_t(s.code - 1)];
        if (!w.box->isChecked())
            continue;
        blue_condition c;
        c.code = s.code;
        c.tolerant = w.rc->isChecked();
        if (w.choice) {
            c.choice = w.choice->currentText();
        } else if (w.picker) {
            // A pointer into the shared lists, not a copy, so that list must stay unchanged until
            // run_blue_filter has returned.
            c.list = &condlists[s.list];
        } else {
            const auto from = parse_decimal(w.from->text());
            const auto to = parse_decimal(w.to->text());
            if (!from || !to) {
                platform::show_message(QString::fromUtf8(s.caption) +
                                       QStringLiteral("的上下限必须是数字（如 5 或 5.5），请重新输入"));
                return;
            }
            // Mean bounds the wrong way round would leave no special number at all.
            if (!platform::range_in_order(compare_decimals(*from, *to) <= 0, w.from))
                return;
            c.from = *from;
            c.to = *to;
        }
        conditions.push_back(c);
    }
    // Left empty when the total-tolerance box is off, which tells the filter that no total was
    // set, as distinct from a total of 0.
    std::optional<int32_t> bound;
    if (cb_bluercnum->isChecked()) {
        int32_t v = 0;
        if (!platform::try_str_to_int(combo_bluercnum->currentText().trimmed(), v)) {
            platform::show_message(QStringLiteral("容错时允许同时违反的条件数必须是整数，请重新输入"));
            return;
        }
        bound = v;
    }
    // Where the file refuses the removal (told once), the row stays as the file holds it and the
    // run goes on without it.
    if (holds_prediction_row(dm) && clear_prediction_draw_before_run(dm)) {
        // The prediction row was removed, so this click ends without a run and the user has to
        // start it again.
        platform::show_message(QStringLiteral(
            "由于你未清除预测区，可能导至条件设置不对，现已将预测区清除，请重新设置条件，然后开始筛选。"));
        return;
    }
    platform::set_panel_text(0, QStringLiteral("正在过滤蓝号……"));
    const blue_filter_result r = run_blue_filter(dm, conditions, bound, blue_max);
    lb_bluefilter->clear();
    bluecount = 0;
    bluecodes = r.codes;
    for (uint8_t b : r.numbers) {
        lb_bluefilter->addItem(blue_result_line(b, r.codes[b]));
        // `blues` is filled from index 1 and slot 0 stays unused, so list row 0 shows blues[1].
        // The add and delete commands depend on this offset and on both having the same order.
        blues[size_t(++bluecount)] = b;
    }
    f_result->setText(QStringLiteral("蓝号过滤后的号码有") + QString::number(bluecount) + QStringLiteral("个"));
    platform::set_panel_text(0, f_result->text());
}

void Tf_zh::Button15Click()
{
    reset_blueconds();
    bluecount = 0;
    lb_bluefilter->clear();
    f_result->clear();
}

// Rebuilds the list from `blues` after a hand edit. The lines then show bare numbers instead of
// the longer result lines of a run.
void Tf_zh::show_blue_numbers()
{
    lb_bluefilter->clear();
    for (int32_t i = 1; i <= bluecount; ++i)
        lb_bluefilter->addItem(QString::number(blues[size_t(i)]));
}

void Tf_zh::b_spec_addClick()
{
    int32_t v = 0;
    // The range test relies on the conversion having succeeded first, and it bounds `v` before the
    // cast to uint8_t below.
    if (!platform::try_str_to_int(cb_spec_add->currentText().trimmed(), v) || v < 1 || v > blue_max) {
        platform::show_message(QStringLiteral("请选择1到%1之间的蓝号").arg(blue_max));
        return;
    }
    // Checked before the increment, so the new index is at most blue_room.
    if (bluecount >= blue_room) {
        platform::show_message(QStringLiteral("蓝号结果最多只能有%1个").arg(blue_room));
        return;
    }
    blues[size_t(++bluecount)] = uint8_t(v);
    show_blue_numbers();
}

void Tf_zh::b_spec_deleteClick()
{
    const int row = lb_bluefilter->currentRow();
    // A current row need not be selected, so both are tested. The bounds come first because
    // item(row) gives null for a row outside the list.
    if (row < 0 || row >= bluecount || !lb_bluefilter->item(row)->isSelected()) {
        platform::show_message(QStringLiteral("请先在上边的列表中选择一组需要删除的号码"));
        return;
    }
    // Closes the gap by moving the later numbers one slot down. With four numbers and row 1
    // selected, blues[3] and blues[4] move to blues[2] and blues[3]. For the last row the source
    // range is empty and the smaller count alone drops the number.
    std::copy(blues.begin() + row + 2, blues.begin() + bluecount + 1, blues.begin() + row + 1);
    --bluecount;
    show_blue_numbers();
}
