// The standard condition rows of the main-number page: built from the row table onto the pages
// of PageControl2 (found with condition_page by their tab path) and registered with add_red_row,
// so the resets reach every one of them.
#include "combination/u_zh.h"

#include "combination/row_context.h"
#include "combination/u_getchoiceextend.h"
#include "combination/u_getchoiceextend_plus.h"
#include "core/condition_state.h"
#include "core/shared_state.h"
#include "indicators/u_zbpxz.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// One page's grid: the two headings over the boxes and the tolerance boxes, then the rows.
QGridLayout* rows_grid(QWidget* page)
{
    // Passing the page as parent installs the layout on it, and a QWidget accepts a single layout,
    // so this has to run once per page.
    auto* g = new QGridLayout(page);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    auto* set = new QLabel(QStringLiteral("设置"), page);
    auto* rc = new QLabel(QStringLiteral("容错"), page);
    set->setObjectName(page->objectName() + QStringLiteral("_set"));
    rc->setObjectName(page->objectName() + QStringLiteral("_rc"));
    g->addWidget(set, 0, c_box);
    g->addWidget(rc, 0, c_rc, Qt::AlignHCenter);
    g->setColumnStretch(c_value, 1);
    return g;
}

// A bound of a range row: two digits at most.
QLineEdit* bound_edit(QWidget* page, const QString& name)
{
    auto* e = new QLineEdit(page);
    e->setObjectName(name);
    e->setMaxLength(2);
    // The pattern also accepts an empty box, so a bound may be blank; add_checked_rows copes with
    // that when it parses the text.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), e));
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

} // namespace

// Walks the table once and starts a new grid whenever the page changes. Rows of one page therefore
// have to stand together in the table: coming back to an earlier page would try to give it a
// second layout. The widgets go into std_rows by slot, which is how the click handlers and
// add_checked_rows find them again.
void Tf_zh::build_standard_rows()
{
    QWidget* page = nullptr;
    QGridLayout* grid = nullptr;
    int line = 0;
    for (const cond_row& row : cond_row_table()) {
        QWidget* target = condition_page(row.page);
        Q_ASSERT(target);
        if (target != page) {
            // The stretch goes on the empty line below the last row, so spare height gathers there
            // and the rows stay packed at the top. The last page gets the same after the loop,
            // since no page change follows it.
            if (grid)
                grid->setRowStretch(line, 1);
            page = target;
            grid = rows_grid(page);
            line = 1;
        }
        const QString x = row.name.toString();
        std_row_widgets& w = std_rows[size_t(row.slot)];
        w.box = new QCheckBox(row.caption.toString(), page);
        w.box->setObjectName(QStringLiteral("cb_") + x);
        w.rc = new QCheckBox(page);
        w.rc->setObjectName(QStringLiteral("cb_") + x + QStringLiteral("rc"));
        grid->addWidget(w.box, line, c_box);
        grid->addWidget(w.rc, line, c_rc, Qt::AlignHCenter);

        tzh_condition_row reset;
        reset.box = w.box;
        reset.rc = w.rc;
        // A range row leaves w.edit and w.picker unassigned and keeps its two boxes in the me_
        // members instead; cb_rowClick tests w.edit for this reason.
        if (row.is_range()) {
            const bool sd = row.rule == row_rule::sd_range;
            QLineEdit* from = bound_edit(page, QStringLiteral("me_") + x + QStringLiteral("from"));
            QLineEdit* to = bound_edit(page, QStringLiteral("me_") + x + QStringLiteral("to"));
            (sd ? me_bzcfrom : me_lsxsfrom) = from;
            (sd ? me_bzcto : me_lsxsto) = to;
            auto* between = new QLabel(sd ? QStringLiteral("<=标准差<=") : QStringLiteral("<=离散系数<="), page);
            auto* bounds = new QHBoxLayout;
            bounds->setSpacing(4);
            bounds->addWidget(from);
            bounds->addWidget(between);
            bounds->addWidget(to);
            bounds->addStretch(1);
            // The bounds span two columns because a range row has no picker button.
            grid->addLayout(bounds, line, c_value, 1, 2);
            reset.edits = {from, to};
            // The same callable serves the click and the reset. QCheckBox emits clicked for the
            // user's clicks but not for setChecked, so code that unticks the box itself has to
            // call it to bring the row's other controls in step.
            reset.click = [this, sd] { sd ? cb_bzcClick() : cb_lsxsClick(); };
            connect(w.box, &QCheckBox::clicked, this, reset.click);
        } else {
            w.edit = new QLineEdit(page);
            w.edit->setObjectName(QStringLiteral("e_") + x);
            w.edit->setReadOnly(true);
            w.picker = new QPushButton(QStringLiteral("..."), page);
            w.picker->setObjectName(QStringLiteral("b_") + x);
            w.picker->setFixedWidth(w.picker->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
            grid->addWidget(w.edit, line, c_value);
            grid->addWidget(w.picker, line, c_picker);
            // The lambdas below outlive this pass of the loop, so they capture a copy of the slot
            // number.
            const int32_t slot = row.slot;
            reset.edits = {w.edit};
            reset.picker = w.picker;
            reset.click = [this, slot] { cb_rowClick(slot); };
            connect(w.box, &QCheckBox::clicked, this, reset.click);
            connect(w.picker, &QPushButton::clicked, this, [this, slot] { b_rowClick(slot); });
        }
        // The seventh-number rows exist for the condition sets only; nothing shows them.
        if (row.seventh)
            for (QWidget* c : std::initializer_list<QWidget*>{w.box, w.edit, w.picker, w.rc})
                c->hide();
        add_red_row(std::move(reset));
        ++line;
    }
    if (grid)
        grid->setRowStretch(line, 1);
}

// Ticking the box just enables the picker and the tolerance box. Unticking disables them and also
// drops the row's values, so ticking again starts from an empty row.
void Tf_zh::cb_rowClick(int32_t slot)
{
    const cond_row* row = cond_row_by_slot(slot);
    // The array is indexed before the row is tested, so slot has to lie within std_rows even when
    // the table has no row for it.
    const std_row_widgets& w = std_rows[size_t(slot)];
    if (!row || !w.edit)
        return;
    const bool on = w.box->isChecked();
    w.picker->setEnabled(on);
    w.rc->setEnabled(on);
    if (on)
        return;
    // Text and list are cleared together: run_list_picker fills both, and add_checked_rows reads
    // the list, not the text.
    w.edit->clear();
    clear_condlists(row->list, row->list);
    w.rc->setChecked(false);
}

namespace {

// The range counterpart of cb_rowClick: the bounds live in the edits alone, so there is no
// condition list to clear.
void range_row_click(QCheckBox* box, QLineEdit* from, QLineEdit* to, QCheckBox* rc)
{
    const bool on = box->isChecked();
    for (QWidget* c : std::initializer_list<QWidget*>{from, to, rc})
        c->setEnabled(on);
    if (on)
        return;
    from->clear();
    to->clear();
    rc->setChecked(false);
}

} // namespace

// The fixed slots here and below have to match the table: 35 must be the sd_range row and 36 the
// other range row, because build_standard_rows chooses the handler by rule, not by slot.
void Tf_zh::cb_bzcClick() { range_row_click(std_rows[35].box, me_bzcfrom, me_bzcto, std_rows[35].rc); }

void Tf_zh::cb_lsxsClick() { range_row_click(std_rows[36].box, me_lsxsfrom, me_lsxsto, std_rows[36].rc); }

void Tf_zh::b_rowClick(int32_t slot)
{
    const cond_row* row = cond_row_by_slot(slot);
    if (!row || row->is_range())
        return;
    // The rows of the seventh number have no code and leave the analysed one as it is.
    if (!row->code.isEmpty())
        cur_zb_code = row->code.toString();
    // The limits may depend on red_max, so they are worked out at each click. The same pair sets
    // up the dialog and later bounds the values read back from it.
    const int32_t lo = row->lo_at(red_max), hi = row->hi_at(red_max);
    const bool extended = row->picker == row_picker::extended;
    // The casts give both pointers a common type for the test, which has to come before the setup
    // calls that use the dialog.
    if (!(extended ? static_cast<tform*>(f_getchoiceextend_plus) : static_cast<tform*>(f_getchoiceextend)))
        return;
    if (row->picker == row_picker::plain)
        setup_choice_range_plain(lo, hi);
    else if (row->picker == row_picker::value)
        setup_choice_range(lo, hi, picker_current_value(*row, dm));
    else
        f_getchoiceextend_plus->setup_choice_range(lo, hi, picker_current_value(*row, dm));
    run_list_picker(extended, row->list, lo, hi, std_rows[size_t(slot)].edit);
}

// Returns false when the dialog is cancelled, leaving the list and the edit as they were. The
// caller must have set the dialog to lo..hi beforehand, since those limits are what is read back
// here.
bool Tf_zh::run_list_picker(bool extended, int32_t listno, int32_t lo, int32_t hi, QLineEdit* edit)
{
    // The analysis window gives way to the dialog (and its 过滤助手, which reopens it).
    if (f_zbpxz && f_zbpxz->is_open())
        f_zbpxz->close();

    tseqlist& list = condlists[listno];
    if (extended) {
        f_getchoiceextend_plus->listindex = listno;
        if (!platform::show_modal(*f_getchoiceextend_plus))
            return false;
    } else {
        f_getchoiceextend->listindex = listno;
        if (!platform::show_modal(*f_getchoiceextend))
            return false;
    }
    // The old values go only after OK. The new ones are added in ascending order: with lo 0, hi 5
    // and the values 4 and 1 ticked, the list becomes 1, 4. OK with nothing ticked leaves it
    // empty.
    list.clear();
    for (int32_t v = lo; v <= hi; ++v)
        if (extended ? f_getchoiceextend_plus->checked(v) : f_getchoiceextend->chosen(v))
            list.add(v);
    edit->setText(row_value_text(list));
    edit->setCursorPosition(0);  // a long list shows its first values whole, not its tail
    return true;
}

// Needs build_standard_rows to have run, because each table row's box is read without a null test.
// Hidden rows take part like the others if their box is ticked.
void Tf_zh::add_checked_rows(row_checks& checks) const
{
    // Parses a bound as a decimal number, so "07" gives 7, and reports failure for an empty box.
    auto bound = [](const QLineEdit* e, int32_t& v) {
        bool ok = false;
        v = e->text().trimmed().toInt(&ok);
        return ok;
    };
    for (const cond_row& row : cond_row_table()) {
        const std_row_widgets& w = std_rows[size_t(row.slot)];
        if (!w.box->isChecked())
            continue;
        const bool tolerant = w.rc->isChecked();
        if (!row.is_range()) {
            checks.add_list_row(row.slot, tolerant, condlists[row.list]);
            continue;
        }
        const bool sd = row.rule == row_rule::sd_range;
        int32_t lo = 0, hi = 0;
        // Both bounds have to parse; a ticked row with 5 in one box and nothing in the other adds
        // no check. The order of the two numbers is not tested here.
        if (bound(sd ? me_bzcfrom : me_lsxsfrom, lo) && bound(sd ? me_bzcto : me_lsxsto, hi))
            checks.add_range_row(row.slot, tolerant, lo, hi);
    }
}
