/*
 * Sizes a combo box by a policy held in policy_ rather than given to QComboBox, so that measuring
 * needs no drop-down list. When items change, the model's signals reach items_changed(), which
 * drops the cached hint and starts a short timer; sizeHint() measures again when asked, and the
 * timer resizes the box. While policy_ is empty, the size hints are QComboBox's own. The free
 * functions for editing and sizing take this path for a combo_box and Qt's own setters for any
 * other box.
 */
#include "platform/combo_box.h"
#include "platform/typed_input.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimerEvent>
#include <QtMath>
#include <utility>

namespace platform {

combo_box::combo_box(QWidget* parent) : QComboBox(parent) {}

// Asking view() would build the list, so the search goes through the direct children, where only a
// list already made can turn up.
QWidget* drop_down_list(const QComboBox* box)
{
    for (QObject* c : box->children())
        if (auto* w = qobject_cast<QWidget*>(c); w && w->windowType() == Qt::Popup)
            return w;
    return nullptr;
}

void combo_box::set_editable(bool editable, typing how)
{
    // A box already in the wanted state is left as it is, so `how` changes nothing on one that is
    // editable already.
    if (editable == isEditable())
        return;
    // Only a box gaining its edit while it has no list takes the longer way below; once the list
    // exists there is nothing left to put off.
    if (!editable || drop_down_list(this)) {
        QComboBox::setEditable(editable);
        if (editable && how == typing::as_typed)
            take_as_typed(this);
        return;
    }
    // What setEditable(true) does besides the list.
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    if (how == typing::completed) {
        setLineEdit(edit);
    } else {
        // setLineEdit() makes a completer for a line edit that has none: an empty one stands in
        // until the box drops it, and the line edit deletes it then, as its own.
        edit->setCompleter(new QCompleter(edit));
        setLineEdit(edit);
        take_as_typed(this);
    }
    // A box that was given a size explicitly keeps it.
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    // The scroll bar belongs to a list not made yet, so showPopup() sets it on the first opening.
    list_scrolls_as_needed_ = true;
}

// The flag is spent on the first opening even if the box is no longer editable by then, so a
// scroll bar policy set on the view later is not overwritten.
void combo_box::showPopup()
{
    // setEditable(true) lets an editable box's list show its scroll bar when the items overflow.
    if (std::exchange(list_scrolls_as_needed_, false) && isEditable())
        view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QComboBox::showPopup();
}

void combo_box::set_size_adjust_policy(SizeAdjustPolicy policy)
{
    if (policy == AdjustToContentsOnFirstShow) {
        // Qt's own default needs no list to follow.
        policy_.reset();
        // Connections to the model may remain, but their handlers do nothing while policy_ is
        // empty.
        QComboBox::setSizeAdjustPolicy(policy);
        return;
    }
    if (policy_ == policy)
        return;
    // Must come before follow_model(), which returns at once unless policy_ is AdjustToContents.
    policy_ = policy;
    follow_model();
    items_changed();
}

void combo_box::set_model(QAbstractItemModel* model)
{
    setModel(model);
    if (policy_ == AdjustToContents) {
        follow_model();
        items_changed();
    }
}

// A box sized to its items measures them again when they change, and a moment later takes its
// new size when nothing lays it out, as Qt's own policy does.
void combo_box::items_changed()
{
    contents_hint_ = QSize();
    // Starting a running timer begins its 20 ms anew, so a burst of inserted rows resizes the box
    // once, after the last of them.
    adjust_timer_.start(20, this);
    updateGeometry();
}

// Const because sizeHint() calls it too: that way a model set through a QComboBox pointer is
// noticed when the size is next asked for.
void combo_box::follow_model() const
{
    // followed_ turns null when its model is deleted, so a new model at the same address is not
    // taken for the old one.
    if (policy_ != AdjustToContents || followed_ == model())
        return;
    for (const QMetaObject::Connection& c : std::as_const(model_connections_))
        QObject::disconnect(c);
    model_connections_.clear();
    contents_hint_ = QSize();
    followed_ = model();
    auto* self = const_cast<combo_box*>(this);
    const auto changed = [self] {
        if (self->policy_ == AdjustToContents)
            self->items_changed();
    };
    // Rows under another parent are not in the list the box shows and cannot change its width.
    const auto rows_changed = [self, changed](const QModelIndex& parent) {
        if (parent == self->rootModelIndex())
            changed();
    };
    QAbstractItemModel* m = model();
    model_connections_ = {
        QObject::connect(m, &QAbstractItemModel::dataChanged, self,
                         [self, changed](const QModelIndex& top_left) {
                             if (top_left.parent() == self->rootModelIndex())
                                 changed();
                         }),
        QObject::connect(m, &QAbstractItemModel::rowsInserted, self, rows_changed),
        QObject::connect(m, &QAbstractItemModel::rowsRemoved, self, rows_changed),
        QObject::connect(m, &QAbstractItemModel::modelReset, self, changed),
    };
}

void combo_box::setMinimumContentsLength(int characters)
{
    const int was = minimumContentsLength();
    QComboBox::setMinimumContentsLength(characters);
    // The length is read back instead of compared with `characters`, because Qt ignores a negative
    // one.
    if (policy_ && minimumContentsLength() != was) {
        contents_hint_ = QSize();
        adjustSize();
        updateGeometry();
    }
}

void combo_box::setPlaceholderText(const QString& text)
{
    const QString was = placeholderText();
    QComboBox::setPlaceholderText(text);
    if (policy_ && placeholderText() != was) {
        contents_hint_ = QSize();
        updateGeometry();
    }
}

// The size Qt's own computation gives the box under the policy.
QSize combo_box::measured() const
{
    // Callers make sure that policy_ holds a value.
    const SizeAdjustPolicy policy = *policy_;
    bool with_icon = policy == AdjustToMinimumContentsLengthWithIcon;
    const QSize icon = iconSize();
    const QFontMetrics& fm = fontMetrics();
    QSize sh;
    if (policy == AdjustToContents) {
        const int n = count();
        if (n == 0)
            sh.rwidth() = 7 * fm.horizontalAdvance(u'x');
        for (int i = 0; i < n; ++i) {
            int w = fm.boundingRect(itemText(i)).width();
            if (!itemIcon(i).isNull()) {
                // One item with an icon is enough to widen the minimum length and raise the height
                // below.
                with_icon = true;
                w += icon.width() + 4;
            }
            sh.setWidth(qMax(sh.width(), w));
        }
    }
    // The larger width wins: 10 characters at 9 pixels with a 16 pixel icon need 10 * 9 + 16 + 4 =
    // 110, which replaces a widest item of 80.
    if (minimumContentsLength() > 0)
        sh.setWidth(qMax(sh.width(), minimumContentsLength() * fm.horizontalAdvance(u'X') +
                                         (with_icon ? icon.width() + 4 : 0)));
    if (!placeholderText().isEmpty())
        sh.setWidth(qMax(sh.width(), fm.boundingRect(placeholderText()).width()));
    sh.setHeight(qMax(qCeil(QFontMetricsF(fm).height()), 14) + 2);
    if (with_icon)
        sh.setHeight(qMax(sh.height(), icon.height() + 2));
    // Up to here only the contents are measured; the style adds the frame and the arrow.
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, sh, this);
}

combo_box::measured_with combo_box::measured_with_now() const
{
    return {minimumContentsLength(), iconSize(), placeholderText()};
}

QSize combo_box::sizeHint() const
{
    if (!policy_)
        return QComboBox::sizeHint();
    follow_model();
    // Measuring every item of a long list is kept for when the items change.
    if (*policy_ != AdjustToContents)
        return measured();
    const measured_with with = measured_with_now();
    if (!contents_hint_.isValid() || contents_hint_with_ != with) {
        contents_hint_ = measured();
        contents_hint_with_ = with;
    }
    return contents_hint_;
}

QSize combo_box::minimumSizeHint() const
{
    // Qt's default policy measures the least size as AdjustToContents does.
    if (!policy_ || *policy_ == AdjustToContents)
        return QComboBox::minimumSizeHint();
    return measured();
}

void combo_box::changeEvent(QEvent* e)
{
    // Both alter the measured size without any change of the items.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        contents_hint_ = QSize();
    QComboBox::changeEvent(e);
}

void combo_box::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != adjust_timer_.timerId()) {
        QComboBox::timerEvent(e);
        return;
    }
    // A QBasicTimer repeats until stopped, and one resize is enough.
    adjust_timer_.stop();
    // The policy may have changed while the timer ran.
    if (policy_ == AdjustToContents) {
        updateGeometry();
        adjustSize();
        update();
    }
}

void set_editable(QComboBox* box, bool editable, typing how)
{
    // combo_box has no Q_OBJECT macro, so qobject_cast cannot be used to recognise it.
    if (auto* lazy = dynamic_cast<combo_box*>(box)) {
        lazy->set_editable(editable, how);
        return;
    }
    box->setEditable(editable);
    if (how == typing::as_typed)
        take_as_typed(box);
}

void set_size_adjust_policy(QComboBox* box, QComboBox::SizeAdjustPolicy policy)
{
    if (auto* lazy = dynamic_cast<combo_box*>(box))
        lazy->set_size_adjust_policy(policy);
    else
        box->setSizeAdjustPolicy(policy);
}

void set_value(QComboBox* box, const QString& text)
{
    // Texts differing only in case are different items; of equal ones the first is taken.
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) {
        box->setCurrentIndex(i);
        // The item may be current already while the edit shows a text typed since.
        if (box->isEditable() && box->currentText() != text)
            box->setEditText(text);
    } else if (box->isEditable()) {
        box->setEditText(text);
    }
}

} // namespace platform
