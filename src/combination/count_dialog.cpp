/*
 * Supplies the common parts of a dialog that asks for a set of hit counts: the count field with
 * its picker, the buttons, a check list of consecutive numbers and a chart of the counts over past
 * draws. The constructor makes the widgets, and the row functions return layouts for the caller to
 * place. The item functions work on check_list_, so make_check_list and then fit_items must run
 * before them. The chosen counts live in counts, and the read-only field just displays them, so a
 * change to counts has to be followed by show_counts.
 */
#include "combination/count_dialog.h"

#include "combination/condition_lists.h"
#include "combination/u_getchoiceextend.h"
#include "core/shared_state.h"
#include "core/u_s_dm.h"
#include "indicators/u_zbpx.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The count pickers offer 0..6 and preselect nothing.
constexpr int32_t no_count_preselection = -999;
// Also the upper end of the chart's range; a draw has six main numbers, so no hit count exceeds
// it.
constexpr int32_t counts_hi = 6;

} // namespace

// The widgets belong to the dialog from the start but sit in no layout until count_row and ok_row
// place them. first_value is the number shown by row 0 of the check list.
count_condition_dialog::count_condition_dialog(QWidget* parent, int32_t first_value)
    : tform(parent), first_value_(first_value)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    label_choosegs = new QLabel(QStringLiteral("出现个数："), this);
    label_choosegs->setObjectName(QStringLiteral("label_choosegs"));
    e_choosegs = new QLineEdit(this);
    e_choosegs->setObjectName(QStringLiteral("e_choosegs"));
    e_choosegs->setReadOnly(true);
    b_choosegs = make_button("b_choosegs", "  ...  ", [this] { b_choosegsClick(); });
    b_ok = make_button("b_ok", "确定", [this] { b_okClick(); });
    b_filterzs = make_button("b_filterzs", "过滤助手", [this] { b_filterzsClick(); });
}

QPushButton* count_condition_dialog::make_button(const char* name, const char* caption, std::function<void()> handler)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, which would let Enter click one of them.
    b->setAutoDefault(false);
    // The connection owns the moved handler, and with this as context it ends when the dialog is
    // destroyed.
    connect(b, &QPushButton::clicked, this, [h = std::move(handler)] { h(); });
    return b;
}

// The layout is returned without a parent; the caller must add it to the dialog's layout, which
// then owns it.
QHBoxLayout* count_condition_dialog::count_row()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(label_choosegs);
    row->addWidget(e_choosegs, 1);
    row->addWidget(b_choosegs);
    return row;
}

QHBoxLayout* count_condition_dialog::ok_row()
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(b_ok);
    row->addWidget(b_filterzs);
    return row;
}

// columns times rows must cover the largest count later given to fit_items, because items past
// that area cannot be scrolled into view: 11 by 3 has room for 33.
QListWidget* count_condition_dialog::make_check_list(const char* name, int32_t columns, int32_t rows)
{
    auto* l = new QListWidget(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setFlow(QListView::LeftToRight);
    l->setWrapping(true);
    l->setResizeMode(QListView::Adjust);
    l->setUniformItemSizes(true);
    l->setSelectionMode(QAbstractItemView::NoSelection);
    const QFontMetrics fm = l->fontMetrics();
    const QSize cell(fm.horizontalAdvance(QStringLiteral("00")) + 36, fm.height() + 8);
    l->setGridSize(cell);
    // Sized for every item of the largest pool, so it never scrolls.
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frame is drawn on both sides, hence twice its width. With cells 50 wide and a frame
    // width of 1, 11 columns give 11 * 50 + 6 = 556.
    const int frame = 2 * l->frameWidth() + 4;
    l->setFixedSize(columns * cell.width() + frame, rows * cell.height() + frame);
    // A click anywhere on an item toggles it, as a check list does; the items are not
    // user-checkable themselves, or a click on the box would toggle twice.
    connect(l, &QListWidget::itemClicked, this, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    check_list_ = l;
    return l;
}

// An unchanged count returns early and keeps the ticks; a different count rebuilds the list with
// nothing ticked. With first_value_ 1, a count of 33 gives 1..33.
void count_condition_dialog::fit_items(int32_t count)
{
    if (check_list_->count() == count)
        return;
    check_list_->clear();
    for (int32_t i = 0; i < count; ++i) {
        auto* item = new QListWidgetItem(QString::number(first_value_ + i), check_list_);
        item->setFlags(Qt::ItemIsEnabled);
        // Qt draws a check box only for an item that has a check state, so the unticked state must
        // be set explicitly.
        item->setCheckState(Qt::Unchecked);
    }
}

// Takes the number shown, not the row: with first_value_ 1, value 7 is row 6. QListWidget::item
// returns null outside the list, so an unknown number reads as unchecked.
bool count_condition_dialog::item_checked(int32_t value) const
{
    const QListWidgetItem* item = check_list_->item(value - first_value_);
    return item && item->checkState() == Qt::Checked;
}

void count_condition_dialog::set_item_checked(int32_t value, bool on)
{
    if (QListWidgetItem* item = check_list_->item(value - first_value_))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void count_condition_dialog::set_all_items(bool on)
{
    for (int32_t i = 0; i < check_list_->count(); ++i)
        check_list_->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Rows are visited from the top, so the numbers come out ascending.
std::vector<int32_t> count_condition_dialog::checked_items() const
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < check_list_->count(); ++i)
        if (check_list_->item(i)->checkState() == Qt::Checked)
            out.push_back(first_value_ + i);
    return out;
}

void count_condition_dialog::set_count_picker_visible(bool on)
{
    label_choosegs->setVisible(on);
    e_choosegs->setVisible(on);
    b_choosegs->setVisible(on);
}

// Clears the set and its display together so the field cannot show counts that are gone.
void count_condition_dialog::clear_counts()
{
    counts.clear();
    e_choosegs->clear();
}

void count_condition_dialog::show_counts(const QString& separator) { e_choosegs->setText(list_text(counts, separator)); }

void count_condition_dialog::b_choosegsClick()
{
    setup_choice_range_plain(0, counts_hi);
    f_getchoiceextend->listindex = no_count_preselection;
    // Leaving the picker without accepting keeps the previous counts and text.
    if (!platform::show_modal(*f_getchoiceextend))
        return;
    // The new choice replaces the old one instead of being merged into it.
    counts.clear();
    for (int32_t v : f_getchoiceextend->chosen_values())
        counts.add(v);
    show_counts(QStringLiteral("  "));
}

// Fills the value column of dm from value, then charts it with the range 0..6. The window must be
// modal: home restores the cursor when this function returns, which has to be after the window
// closes.
void count_condition_dialog::chart_counts(const QString& caption, const std::function<int32_t(const tdrawrec&)>& value)
{
    // The analysis window leaves the cursor near the end; the user comes back to the draw that
    // was current, also when the window raises on the way.
    struct back_home {
        // Captured before fill_value_column and the chart get to use dm, so this is the user's own
        // position.
        int32_t recno = dm.recno();
        // An empty dm has no current record to read an issue from; 0 stands in, and the destructor
        // skips the return if dm is still empty.
        int32_t issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
        ~back_home()
        {
            if (!dm.isempty())
                dm.return_to(recno, issue);
        }
    } home;
    fill_value_column(dm, value);
    open_zbpxz(0, counts_hi, caption, QString(), QString(), zbpxz_showing::modal);
}
