#include "platform/typed_input.h"

#include "platform/application.h"
#include "platform/convert.h"
#include "platform/platform_error.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QEvent>
#include <utility>

namespace platform {

namespace {

void act_on_typed(const std::function<void()>& act)
{
    const QPointer<QWidget> had = QApplication::focusWidget();
    act();
    if (had && QApplication::focusWidget() != had)
        had->setFocus();
}

// What a box or edit held when it was last settled: at its last commit, or when the user came
// to it (the focus coming in, a press, a key or the wheel) with nothing typed pending. A commit
// whose text is that text chose nothing: Qt's editable box picks the item that holds its text
// again when its edit loses the focus (which opening its list does), and a held click may end on
// the item the list opened on.
//
// `typed` is set by keystrokes only (textEdited), never by a text the program sets, and cleared
// by the commit that acts on it.
class commit_state : public QObject {
public:
    commit_state(QWidget* owner, std::function<QString()> text) : QObject(owner), text_(std::move(text)), settled_(text_())
    {
        owner->installEventFilter(this);
    }

    void watch(QObject* part) { part->installEventFilter(this); }

    bool typed = false;

    // Whether the text differs from the settled one; the text is settled from now on.
    bool changed()
    {
        QString now = text_();
        if (now == settled_)
            return false;
        settled_ = std::move(now);
        return true;
    }
    // The text a handler left (it may write the box's value out its own way) is the settled one.
    void settle() { settled_ = text_(); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            if (!typed)
                settle();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<QString()> text_;
    QString settled_;
};

void commit(commit_state* s, bool typed, const std::function<void()>& act)
{
    if (typed)
        act_on_typed(act);
    else
        act();
    s->settle();
}

void on_typed_commit(QLineEdit* edit, QObject* context, commit_state* s, const std::function<void()>& act)
{
    s->watch(edit);
    QObject::connect(edit, &QLineEdit::textEdited, context, [s] { s->typed = true; });
    QObject::connect(edit, &QLineEdit::editingFinished, context, [s, act] {
        if (!std::exchange(s->typed, false) || !s->changed())
            return;
        commit(s, true, act);
    });
}

} // namespace

void on_commit(QLineEdit* edit, QObject* context, std::function<void()> act)
{
    on_typed_commit(edit, context, new commit_state(edit, [edit] { return edit->text(); }), act);
}

namespace {

// A combo acts on `signal` and on a typed text once it is committed. The combo turns a typed text
// that names an item into that item itself when the user presses Enter or leaves, so that signal
// can come first: it still counts as typed and runs once, and the edit's own signal then finds
// nothing typed. With `every_change` the signal acts whatever the text (the program's choices
// too); else only on a text other than the settled one.
template <class Signal>
void on_combo_commit(QComboBox* box, QObject* context, Signal signal, bool every_change,
                     const std::function<void()>& act)
{
    auto* s = new commit_state(box, [box] { return box->currentText(); });
    QObject::connect(box, signal, context, [s, act, every_change] {
        const bool typed = std::exchange(s->typed, false);
        if (!s->changed() && !every_change)
            return;
        commit(s, typed, act);
    });
    if (QLineEdit* e = box->lineEdit())
        on_typed_commit(e, context, s, act);
}

} // namespace

void on_commit(QComboBox* box, QObject* context, std::function<void()> act)
{
    on_combo_commit(box, context, &QComboBox::activated, false, act);
}

void on_change_committed(QComboBox* box, QObject* context, std::function<void()> act)
{
    on_combo_commit(box, context, &QComboBox::currentIndexChanged, true, act);
}

namespace {

bool read_number(QWidget* box, const QString& text, int32_t& out)
{
    try {
        out = str_to_int(text);
        return true;
    } catch (const platform_error& e) {
        report_command_error(e);
        box->setFocus();
        return false;
    }
}

} // namespace

bool typed_number(QLineEdit* edit, int32_t& out)
{
    if (read_number(edit, edit->text(), out))
        return true;
    edit->selectAll();
    return false;
}

bool typed_number(QComboBox* box, int32_t& out) { return read_number(box, box->currentText(), out); }

void take_as_typed(QComboBox* box)
{
    if (box->isEditable())
        box->setCompleter(nullptr);
}

} // namespace platform
