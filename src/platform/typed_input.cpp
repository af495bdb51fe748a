#include "platform/typed_input.h"

#include "platform/application.h"
#include "platform/convert.h"
#include "platform/platform_error.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <memory>

namespace platform {

namespace {

void act_on_typed(const std::function<void()>& act)
{
    const QPointer<QWidget> had = QApplication::focusWidget();
    act();
    if (had && QApplication::focusWidget() != had)
        had->setFocus();
}

// `typed` is set by keystrokes only (textEdited), never by a text the program sets, and cleared by
// the commit that acts on it.
void on_typed_commit(QLineEdit* edit, QObject* context, const std::shared_ptr<bool>& typed,
                     const std::function<void()>& act)
{
    QObject::connect(edit, &QLineEdit::textEdited, context, [typed] { *typed = true; });
    QObject::connect(edit, &QLineEdit::editingFinished, context, [typed, act] {
        if (!*typed)
            return;
        *typed = false;
        act_on_typed(act);
    });
}

} // namespace

void on_commit(QLineEdit* edit, QObject* context, std::function<void()> act)
{
    on_typed_commit(edit, context, std::make_shared<bool>(false), act);
}

namespace {

// A combo acts on `signal` and on a typed text once it is committed. The combo turns a typed text
// that names an item into that item itself when the user presses Enter or leaves, so that signal
// can come first: it still counts as typed and runs once, and the edit's own signal then finds
// nothing typed.
template <class Signal>
void on_combo_commit(QComboBox* box, QObject* context, Signal signal, const std::function<void()>& act)
{
    auto typed = std::make_shared<bool>(false);
    QObject::connect(box, signal, context, [typed, act] {
        if (!*typed) {
            act();
            return;
        }
        *typed = false;
        act_on_typed(act);
    });
    if (QLineEdit* e = box->lineEdit())
        on_typed_commit(e, context, typed, act);
}

} // namespace

void on_commit(QComboBox* box, QObject* context, std::function<void()> act)
{
    on_combo_commit(box, context, &QComboBox::activated, act);
}

void on_change_committed(QComboBox* box, QObject* context, std::function<void()> act)
{
    on_combo_commit(box, context, &QComboBox::currentIndexChanged, act);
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
