/*
 * Shows the values 0 to 2000 as a grid of check boxes and keeps their states in a model of its
 * own, one byte per value. A click or the space key goes through the delegate's editorEvent to
 * setData, which refuses a value outside the enabled range; the dialog's bulk operations write the
 * bytes directly and then tell the view. setup_choice_range has to run before a show, because it
 * sets lo..hi and clears the states, and FormShow adds the marks of a condition list on top.
 */
#include "combination/u_getchoiceextend_plus.h"
#include "core/condition_state.h"
#include "platform/dialogs.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QListView>
#include <QVBoxLayout>

Tf_getchoiceextend_plus* f_getchoiceextend_plus = nullptr;

// The 2001 check states behind CheckListBox1. A bulk change of states is told to the view once,
// so a selection over the whole list costs one repaint.
class choice_check_model : public QAbstractListModel {
public:
    // Indexed by the value itself; any non-zero byte means checked. The dialog writes here without
    // going through setData, so each such write must be followed by changed or changed_all, or the
    // view keeps showing the old boxes.
    std::vector<uint8_t> states = std::vector<uint8_t>(size_t(Tf_getchoiceextend_plus::item_count), 0);
    // The range a user may toggle. It limits flags and setData but not direct writes to states.
    choice_range enabled;

    int rowCount(const QModelIndex& parent) const override
    {
        // A flat list: an item has no rows below it, so a valid parent gets 0.
        return parent.isValid() ? 0 : Tf_getchoiceextend_plus::item_count;
    }

    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return QString::number(i.row());
        if (role == Qt::CheckStateRole)
            return states[size_t(i.row())] ? Qt::Checked : Qt::Unchecked;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        const Qt::ItemFlags f = Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
        return i.isValid() && enabled.contains(i.row()) ? f | Qt::ItemIsEnabled : f;
    }

    bool setData(const QModelIndex& i, const QVariant& value, int role) override
    {
        // The range is tested again here, so an edit that reaches the model without a look at the
        // flags still cannot change a disabled value.
        if (!i.isValid() || role != Qt::CheckStateRole || !enabled.contains(i.row()))
            return false;
        states[size_t(i.row())] = value.value<Qt::CheckState>() == Qt::Checked;
        changed(i.row());
        return true;
    }

    void changed(int32_t v) { Q_EMIT dataChanged(index(v), index(v), {Qt::CheckStateRole}); }
    // No roles are named, which tells the view that anything may have changed. A new enabled range
    // therefore shows too, not just new check marks.
    void changed_all() { Q_EMIT dataChanged(index(0), index(Tf_getchoiceextend_plus::item_count - 1)); }
};

namespace {

// A compact item: the check box and the value close together, so 20 columns of values up to
// 2000 fit a 1024-pixel screen; a click anywhere on an item toggles it.
class compact_check_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int gap = 2;

    // The box width comes from the style in use, so sizeHint and paint agree on it under any
    // theme.
    static int indicator(const QStyleOptionViewItem& o)
    {
        const QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        return style->pixelMetric(QStyle::PM_IndicatorWidth, &o, o.widget);
    }

    // The width is measured for "2000", the widest value by digits, and not for the item's own
    // text, so the cells are equal as uniform item sizes demand. With a 13-pixel box and a
    // 24-pixel text it is 2 + 13 + 2 + 24 + 2 = 43.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        const int box = indicator(option);
        return {gap + box + gap + option.fontMetrics.horizontalAdvance(QStringLiteral("2000")) + gap,
                std::max(option.fontMetrics.height(), box) + 2};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        const int box = indicator(o);
        QStyleOptionViewItem check = o;
        // Centres the box in the height of the cell: a 13-pixel box in a 20-pixel cell starts (20
        // - 13) / 2 = 3 pixels down.
        check.rect = QRect(o.rect.x() + gap, o.rect.y() + (o.rect.height() - box) / 2, box, box);
        // The focus flag is dropped so that no focus frame is drawn around the box; On or Off is
        // what makes the style draw the mark.
        check.state = (o.state & ~QStyle::State_HasFocus) |
                      (o.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, o.widget);
        const bool enabled = o.state & QStyle::State_Enabled;
        painter->save();
        painter->setPen(o.palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        // The text starts after the same gap, box and gap that sizeHint reserved; change both
        // together.
        painter->drawText(o.rect.adjusted(gap + box + gap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, o.text);
        painter->restore();
    }

    // Toggles on the release of the left button anywhere in the cell, not just on the box, or on
    // the space key. A release outside the cell counts as a cancelled click. The new state goes
    // through setData, whose result tells the view whether the event was used.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (!(index.flags() & Qt::ItemIsEnabled))
            return false;
        bool toggle = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* e = static_cast<QMouseEvent*>(event);
            toggle = e->button() == Qt::LeftButton && option.rect.contains(e->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        }
        if (!toggle)
            return false;
        const bool on = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
};

constexpr int32_t columns = 20;
// 15 rows of 20 show 300 values at a time; the rest of the 101 rows is reached by scrolling.
constexpr int32_t visible_rows = 15;

} // namespace

Tf_getchoiceextend_plus::Tf_getchoiceextend_plus(QWidget* parent)
    : choice_dialog_base(parent), model_(new choice_check_model)
{
    setObjectName(QStringLiteral("f_getchoiceextend_plus"));
    // The model was created without a parent, and setModel does not take ownership, so the dialog
    // must own it.
    model_->setParent(this);

    CheckListBox1 = new QListView(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setModel(model_);
    CheckListBox1->setItemDelegate(new compact_check_delegate(CheckListBox1));
    QFont small = CheckListBox1->font();
    small.setPointSizeF(small.pointSizeF() - 1);
    CheckListBox1->setFont(small);
    // Rows of 20 consecutive values, read like the squares of the smaller dialog.
    CheckListBox1->setViewMode(QListView::ListMode);
    // Flow and wrapping together make the rows: value 47 stands in row 47 / 20 = 2, column 47 % 20
    // = 7, both counted from 0.
    CheckListBox1->setFlow(QListView::LeftToRight);
    CheckListBox1->setWrapping(true);
    CheckListBox1->setUniformItemSizes(true);
    CheckListBox1->setSelectionMode(QAbstractItemView::NoSelection);
    CheckListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CheckListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CheckListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CheckListBox1->setSpacing(0);
    // Measured after the delegate and the smaller font are set, since both decide the size.
    const QSize cell = CheckListBox1->sizeHintForIndex(model_->index(item_count - 1));
    CheckListBox1->setGridSize(cell);
    const int frame = 2 * CheckListBox1->frameWidth();
    // Wide enough for exactly 20 cells beside the scroll bar, which is kept visible so that the
    // room for it never varies. A narrower list would wrap earlier and break the rows of 20.
    CheckListBox1->setFixedSize(columns * cell.width() + CheckListBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + frame + 2,
                                visible_rows * cell.height() + frame);

    // Remainder tests up to 除9余数, the tail test, 3 digits for the 振幅 bounds and 4 for 取值范围, as
    // values reach 2000. This creates GroupBox1 and gb_oper, so it must come before they are added
    // to the layout.
    build_groups({9, true, 3, 4}, false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(8);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(CheckListBox1);
    column->addWidget(GroupBox1);
    column->addWidget(gb_oper);
    column->activate();  // the fixed size is known before the first show centres the dialog
}

void Tf_getchoiceextend_plus::setup_choice_range(int32_t from, int32_t to, int32_t value)
{
    lo = std::clamp(from, 0, item_count - 1);
    hi = std::clamp(to, 0, item_count - 1);
    // A reversed range is made empty: from 10 to 5 gives lo 10 and hi 9, so the loops over lo..hi
    // do nothing.
    if (to < from)
        hi = lo - 1;
    curvalue = value;
    std::fill(model_->states.begin(), model_->states.end(), 0);
    model_->enabled = {lo, hi};
    model_->changed_all();
    // Comes after lo, hi and the model are set, because the shared handlers work on the current
    // range.
    b_resetClick();
    if (!model_->enabled.empty())
        CheckListBox1->scrollTo(model_->index(lo), QAbstractItemView::PositionAtTop);
}

// Any value may be asked for; one outside 0..2000 counts as unchecked. Unlike checked_values, this
// is not limited to lo..hi.
bool Tf_getchoiceextend_plus::checked(int32_t v) const
{
    return v >= 0 && v < item_count && model_->states[size_t(v)] != 0;
}

bool Tf_getchoiceextend_plus::enabled(int32_t v) const { return model_->enabled.contains(v); }

// Does not look at the enabled range, so calling code can set a value the user cannot toggle.
void Tf_getchoiceextend_plus::set_checked(int32_t v, bool on)
{
    if (v < 0 || v >= item_count)
        return;
    model_->states[size_t(v)] = on;
    model_->changed(v);
}

// Indexes without a bounds test, relying on setup_choice_range to keep lo..hi inside 0..2000.
std::vector<int32_t> Tf_getchoiceextend_plus::checked_values() const
{
    std::vector<int32_t> out;
    for (int32_t v = lo; v <= hi; ++v)
        if (model_->states[size_t(v)])
            out.push_back(v);
    return out;
}

// f sees each value's state from before its own write. The view is told once after the loop, not
// up to 2001 times.
void Tf_getchoiceextend_plus::set_range_states(const std::function<bool(int32_t, bool)>& f)
{
    for (int32_t v = lo; v <= hi; ++v)
        model_->states[size_t(v)] = f(v, model_->states[size_t(v)] != 0);
    model_->changed_all();
}

void Tf_getchoiceextend_plus::FormShow()
{
    centre_on_screen(*this);
    if (listindex < 0 || listindex >= tcondlists::count)
        return;
    const tseqlist& list = condlists[listindex];
    // The list is read from 1 to count. Its values are added to the states already set, and those
    // with no row here are skipped.
    for (int32_t i = 1; i <= list.count(); ++i) {
        const int32_t v = list.get(i);
        if (v >= 0 && v < item_count)
            model_->states[size_t(v)] = 1;
    }
    model_->changed_all();
}
