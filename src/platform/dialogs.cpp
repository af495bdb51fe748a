/*
 * Puts the program's messages, questions, file dialogs and modal forms on screen through one
 * replaceable responder. The free functions fill in captions and button kinds, call whichever
 * responder is current and reduce its reply to a bool or a path. Boxes and file dialogs also hide
 * the wait window while they are up; modal forms instead get a frame, an owner window and their
 * last place. The Qt responder runs real widgets in nested event loops, while the scripted one
 * takes replies from queues and records what it was asked. The current responder and the wait
 * window are state shared by the whole process, without locking.
 */
#include "platform/dialogs.h"

#include "platform/form.h"
#include "platform/worker_thread.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QVariant>
#include <QWindow>

namespace platform {

namespace {
qt_responder g_qt_responder;
// Never null: it starts at the Qt responder, and set_responder turns null into that one, so
// current_responder can dereference it unchecked.
responder* g_responder = &g_qt_responder;
} // namespace

responder& current_responder() { return *g_responder; }

namespace {

// A QPointer turns null when its widget is destroyed, so a wait window deleted without
// set_wait_window(nullptr) leaves no dangling pointer here.
QPointer<QWidget> g_wait_window;

// The wait window hidden for the length of a box, and shown and painted again after it.
class wait_window_aside {
public:
    // Only a window visible now is remembered. When one box opens over another, the inner guard
    // finds the window already hidden and holds null, so it comes back only when the outermost box
    // closes.
    wait_window_aside() : window_(g_wait_window && g_wait_window->isVisible() ? g_wait_window.data() : nullptr)
    {
        if (window_)
            window_->hide();
    }
    ~wait_window_aside()
    {
        // Null also when the window was destroyed while the box was up.
        if (!window_)
            return;
        show_painted(window_);
    }
    wait_window_aside(const wait_window_aside&) = delete;
    wait_window_aside& operator=(const wait_window_aside&) = delete;

private:
    QPointer<QWidget> window_;
};

} // namespace

void set_wait_window(QWidget* window) { g_wait_window = window; }

responder* set_responder(responder* r)
{
    responder* previous = g_responder;
    g_responder = r ? r : &g_qt_responder;
    // The Qt responder is reported as nullptr, the value that installs it again, so a caller can
    // hand the result straight back; nested scoped_responder objects unwind this way.
    return previous == &g_qt_responder ? nullptr : previous;
}

QString app_title() { return QStringLiteral("vazazer"); }

void show_message(const QString& text)
{
    // The guard needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, bringing the wait window back before the box opens.
    const wait_window_aside aside;
    current_responder().message(app_title(), text);
}

void show_warning(const QString& text)
{
    const wait_window_aside aside;
    current_responder().warning(app_title(), text);
}

void message_box(const QString& text, const QString& caption)
{
    const wait_window_aside aside;
    current_responder().message(caption, text);
}

bool ask_yes_no(const QString& text, const QString& caption)
{
    const wait_window_aside aside;
    // The reply is compared before `aside` is destroyed. Anything but yes, a closed box included,
    // counts as a refusal.
    return current_responder().question(caption.isEmpty() ? app_title() : caption, text, buttons::yes_no) == answer::yes;
}

bool ask_yes_no_default_no(const QString& text, const QString& caption)
{
    const wait_window_aside aside;
    return current_responder().question(caption.isEmpty() ? app_title() : caption, text, buttons::yes_no_default_no) ==
           answer::yes;
}

bool ask_ok_cancel(const QString& text, const QString& caption)
{
    const wait_window_aside aside;
    return current_responder().question(caption.isEmpty() ? app_title() : caption, text, buttons::ok_cancel) == answer::ok;
}

QString open_file_dialog(const QString& filter, const QString& title, const QString& start_dir)
{
    const wait_window_aside aside;
    return current_responder().file_dialog({false, title, filter, start_dir, QString()});
}

QString save_file_dialog(const QString& filter, const QString& title, const QString& start_dir, const QString& file_name)
{
    const wait_window_aside aside;
    return current_responder().file_dialog({true, title, filter, start_dir, file_name});
}

void make_modal_frame(QDialog& form)
{
    const Qt::WindowFlags f = form.windowFlags();
    // Docked screens, frameless windows (splash, wait and notice windows) keep what they are.
    if (!form.isWindow() || (f & Qt::FramelessWindowHint) || (f & Qt::WindowType_Mask) != Qt::Dialog)
        return;
    // CustomizeWindowHint switches off the default decorations, leaving the title and close button
    // named here.
    const Qt::WindowFlags frame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    const Qt::WindowFlags kept = f & (Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint);
    // Setting window flags hides a widget and may recreate its native window, so a form that
    // already has these flags is left alone.
    if (f != (frame | kept))
        form.setWindowFlags(frame | kept);  // the form is hidden here, so nothing flickers
}

namespace {

// Where a modal form's client area stood when it last closed.
const char* const modal_place = "vz_modal_place";

} // namespace

bool show_modal(QDialog& form)
{
    // Comes before the native window is used below, since a change of flags may replace it.
    make_modal_frame(form);
    // Asked before the form is shown, while the active window is still the one that opens it.
    QWidget* owner = QApplication::activeWindow();
    if (owner && owner != &form && form.isWindow()) {
        // Called for its side effect: it creates the native window, without which windowHandle()
        // would be null before the first show.
        form.winId();
        if (QWindow* w = form.windowHandle())
            w->setTransientParent(owner->window()->windowHandle());
    }
    // A form opens again where it closed (where the user left it). Shown again without a place,
    // a window manager that takes the remembered position for its frame's would open it a title
    // bar lower each time. A form placing itself in its show handler still has the last word.
    const QVariant place = form.property(modal_place);
    if (form.isWindow() && place.isValid())
        form.setGeometry(QRect(place.toPoint(), form.size()));
    const int result = current_responder().run_modal(form);
    // geometry() leaves out the window frame, as setGeometry() above does, so the same point goes
    // in and out. Only the place is kept; the size stays the form's own.
    if (form.isWindow())
        form.setProperty(modal_place, form.geometry().topLeft());
    return result == QDialog::Accepted;
}

bool show_modal(tform& form, const std::function<bool()>& check)
{
    form.accept_check = check;
    const bool ok = show_modal(static_cast<QDialog&>(form));
    // The check may refer to locals of the caller, as the one from ask_modal does, so it must not
    // stay in the form after this call.
    form.accept_check = nullptr;
    // A cancelled form skips this check. After OK it may be the second run on the same input, so a
    // check has to bear being repeated.
    return ok && check();
}

// ---- Qt ----

void qt_responder::message(const QString& caption, const QString& text)
{
    // The temporary unique_ptr lives to the end of the full expression, so the box outlasts exec()
    // and is destroyed right after it.
    question_box(QApplication::activeWindow(), caption, text, buttons::ok)->exec();
}

void qt_responder::warning(const QString& caption, const QString& text)
{
    warning_box(QApplication::activeWindow(), caption, text)->exec();
}

std::unique_ptr<QMessageBox> warning_box(QWidget* parent, const QString& caption, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

std::unique_ptr<QMessageBox> question_box(QWidget* parent, const QString& caption, const QString& text, buttons kind)
{
    auto box = std::make_unique<QMessageBox>(kind == buttons::ok ? QMessageBox::Information : QMessageBox::Question,
                                             caption, text, QMessageBox::NoButton, parent);
    switch (kind) {
    case buttons::ok:
        box->setStandardButtons(QMessageBox::Ok);
        box->setDefaultButton(QMessageBox::Ok);
        break;
    case buttons::yes_no:
    case buttons::yes_no_default_no:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(kind == buttons::yes_no ? QMessageBox::Yes : QMessageBox::No);
        // No is the escape button for both kinds, so Escape declines even where Enter would choose
        // Yes.
        box->setEscapeButton(QMessageBox::No);
        break;
    case buttons::ok_cancel:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Cancel);
        break;
    }
    return box;
}

answer answer_of(int standard_button)
{
    switch (standard_button) {
    case QMessageBox::Yes: return answer::yes;
    case QMessageBox::No: return answer::no;
    case QMessageBox::Ok: return answer::ok;
    default: return answer::cancel;
    }
}

answer qt_responder::question(const QString& caption, const QString& text, buttons kind)
{
    const std::unique_ptr<QMessageBox> box = question_box(QApplication::activeWindow(), caption, text, kind);
    box->exec();
    const answer a = answer_of(box->standardButton(box->clickedButton()));
    // A box closed by its window button counts as its escape button.
    if (a == answer::cancel && (kind == buttons::yes_no || kind == buttons::yes_no_default_no))
        return answer::no;
    // A plain message has nothing to decline, so however it is closed it answers ok.
    return kind == buttons::ok ? answer::ok : a;
}

QString qt_responder::file_dialog(const file_request& r)
{
    QWidget* parent = QApplication::activeWindow();
    QString dir = r.start_dir;
    // A start folder "/a" and name "b.txt" give "/a/b.txt". Without a folder the name stands
    // alone, since joining would give "/b.txt" in the root folder.
    if (r.save && !r.file_name.isEmpty())
        dir = dir.isEmpty() ? r.file_name : dir + u'/' + r.file_name;
    return r.save ? QFileDialog::getSaveFileName(parent, r.title, dir, r.filter)
                  : QFileDialog::getOpenFileName(parent, r.title, dir, r.filter);
}

int qt_responder::run_modal(QDialog& form) { return form.exec(); }

// ---- scripted ----

void scripted_responder::message(const QString& caption, const QString& text)
{
    log.push_back({caption, text, false, buttons::ok});
}

void scripted_responder::warning(const QString& caption, const QString& text)
{
    log.push_back({caption, text, false, buttons::ok, true});
}

answer scripted_responder::question(const QString& caption, const QString& text, buttons kind)
{
    // Logged before an answer is looked for, so an unanswered question still shows up in the log.
    log.push_back({caption, text, true, kind});
    // Takes nothing from the queue: a test queues answers for real questions only.
    if (kind == buttons::ok)
        return answer::ok;
    const bool yes_no = kind == buttons::yes_no || kind == buttons::yes_no_default_no;
    if (answers.empty()) {
        ++unanswered;
        return yes_no ? answer::no : answer::cancel;
    }
    const answer a = answers.front();
    answers.pop_front();
    // Passed on without checking that it suits the kind: a queued ok for a yes/no question makes
    // ask_yes_no return false.
    if (a != answer::enter)
        return a;
    switch (kind) {
    case buttons::yes_no: return answer::yes;
    case buttons::yes_no_default_no: return answer::no;
    case buttons::ok_cancel:
    case buttons::ok: break;
    }
    return answer::ok;
}

QString scripted_responder::file_dialog(const file_request& request)
{
    file_requests.push_back(request);
    if (files.empty()) {
        // The caller sees the same empty path as for a queued cancel; only this count tells them
        // apart.
        ++unanswered;
        return QString();
    }
    QString f = files.front();
    files.pop_front();
    return f;
}

int scripted_responder::run_modal(QDialog& form)
{
    if (modal_hooks.empty()) {
        ++unanswered;
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs, so a hook that opens another modal form gets the next
    // hook and not itself again.
    auto hook = std::move(modal_hooks.front());
    modal_hooks.pop_front();
    // Shown first, as exec() would, so the form's show handler has run when the hook fills it.
    form.setResult(QDialog::Rejected);
    form.show();
    // The hook's return value decides, not the form's own result.
    const int result = hook(form);
    form.hide();
    return result;
}

// File dialogs and modal forms write nothing to `log`, so they do not appear here.
QStringList scripted_responder::texts() const
{
    QStringList out;
    for (const auto& s : log)
        out << s.text;
    return out;
}

QString scripted_responder::last_text() const { return log.empty() ? QString() : log.back().text; }

// Drops unused replies along with the record, so leftovers and `unanswered` must be examined
// before this call.
void scripted_responder::clear()
{
    answers.clear();
    files.clear();
    modal_hooks.clear();
    log.clear();
    file_requests.clear();
    unanswered = 0;
}

} // namespace platform
