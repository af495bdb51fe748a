#pragma once
#include <QBasicTimer>
#include <QComboBox>
#include <QPointer>
#include <QString>
#include <optional>

class QAbstractItemModel;

namespace platform {

// How an editable box takes what is typed: completed inline from its list (Qt's way), or as typed
// (see take_as_typed), so that no completion turns a typed 9 into the list's 90.
enum class typing { completed, as_typed };

// A combo box that makes its drop-down list (a popup window with a view, scrollers and scroll
// bars) only when the list is first opened or asked for. Qt's own setEditable(true) and
// setSizeAdjustPolicy() make the list at once, the one to set the list's scroll bar, the other
// only to arm a timer; over the forms' two hundred boxes those lists were a fifth of the widgets
// the start created, for lists few of them are ever opened. The box is editable, sized and opened
// exactly as a QComboBox given the same calls: the same line edit, size hints and popup. A font
// or a style sheet of the box's own still makes the list at once, as Qt hands them on to it.
class combo_box : public QComboBox {
public:
    explicit combo_box(QWidget* parent = nullptr);

    // setEditable() without the list: the list, once made, scrolls as an editable box's does.
    // Taken as typed, the box gets no completer at all, as take_as_typed() leaves it.
    void set_editable(bool editable, typing how = typing::completed);
    // The sizes setSizeAdjustPolicy(policy) gives the box, without the list. The box keeps
    // following its minimum contents length and, for AdjustToContents, its items.
    void set_size_adjust_policy(SizeAdjustPolicy policy);
    // setModel() for a box that may size to its items: it measures the new list.
    void set_model(QAbstractItemModel* model);

    // Qt's own setters, after which a box under a size policy is measured again and laid out
    // anew, as Qt's own box is after a new length (Qt's keeps the size it measured before a
    // placeholder; this one makes room for it). They are not virtual: set through a QComboBox
    // pointer, the box is measured again when its size is next asked for (Qt's setIconSize asks
    // at once, and hands the size to the list, which it makes).
    void setMinimumContentsLength(int characters);
    void setPlaceholderText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

protected:
    void changeEvent(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    QSize measured() const;
    void follow_model() const;
    void items_changed();

    // What the size measured from the items depends on besides them: Qt's setters of these are
    // not virtual, so a size cached before one of them is measured again when asked for.
    struct measured_with {
        int chars = 0;
        QSize icon;
        QString placeholder;
        bool operator==(const measured_with&) const = default;
    };
    measured_with measured_with_now() const;

    std::optional<SizeAdjustPolicy> policy_;
    bool list_scrolls_as_needed_ = false;
    QBasicTimer adjust_timer_;
    mutable QSize contents_hint_;
    mutable measured_with contents_hint_with_;
    mutable QPointer<QAbstractItemModel> followed_;
    mutable QList<QMetaObject::Connection> model_connections_;
};

// The drop-down list `box` has made, a popup window among its children; null while none is.
QWidget* drop_down_list(const QComboBox* box);

// setEditable() and setSizeAdjustPolicy() for any box: a combo_box leaves its list unmade, and
// one taken as typed never makes the completer it would drop at once.
void set_editable(QComboBox* box, bool editable, typing how = typing::completed);
void set_size_adjust_policy(QComboBox* box, QComboBox::SizeAdjustPolicy policy);

// The one way the program sets what a box shows: the item that reads `text` becomes the current
// one, or, when no item does, an editable box shows `text` in its edit (a box that is not
// editable keeps its value, as setCurrentText leaves it). The current index never stays on one
// item while the edit shows another's text: Qt's editable box would pick the item that holds the
// text as soon as the edit loses the focus (which opening the list does) and run the box's pick
// handlers, and the list would open on the wrong item, which Enter takes.
void set_value(QComboBox* box, const QString& text);

} // namespace platform
