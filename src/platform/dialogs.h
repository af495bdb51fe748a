#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QMessageBox;
class QWidget;
class tform;

namespace platform {

// yes_no_default_no: Yes and No with No as the default button, which Enter (and Escape) choose.
enum class buttons { ok, yes_no, ok_cancel, yes_no_default_no };
// `enter` is never answered by a box: a test queues it to press Enter on the next question, which
// the scripted responder turns into that question's default button.
enum class answer { ok, cancel, yes, no, enter };

struct file_request {
    bool save = false;
    QString title;
    QString filter;     // "文本文件 (*.txt);;所有文件 (*)"
    QString start_dir;  // empty: the current directory
    QString file_name;  // preset name for a save dialog
};

// Everything the program asks or tells the user in a box goes through one responder.
// The program installs the Qt one; tests install a scripted one, so no test blocks on a box.
class responder {
public:
    virtual ~responder() = default;
    virtual void message(const QString& caption, const QString& text) = 0;
    // A message about something that failed (a write the system refused), with the warning icon.
    virtual void warning(const QString& caption, const QString& text) = 0;
    virtual answer question(const QString& caption, const QString& text, buttons kind) = 0;
    // The chosen path, or empty when the user cancelled.
    virtual QString file_dialog(const file_request& request) = 0;
    // Shows `form` modally; returns QDialog::Accepted or QDialog::Rejected.
    virtual int run_modal(QDialog& form) = 0;
};

responder& current_responder();
// Installs `r` (not owned) and returns the previous one; nullptr restores the Qt responder.
responder* set_responder(responder* r);

// The caption of plain messages: the program's title, "vazazer". It is not the toolkit's
// application display name on purpose: under X11 the toolkit appends that name to every window
// title (" — vazazer"), so the program never sets one and captions stay as the screens give them.
QString app_title();

// The wait window shown around blocking runs (not owned; null: none). Every box, question and file
// dialog shown while it is up comes with the wait window out of the way, so the box stands wholly
// visible and answerable by mouse whatever the window manager does with windows kept on top; the
// wait window comes back when the box is closed.
void set_wait_window(QWidget* window);

void show_message(const QString& text);
// The same for a failure the user must act on (a refused write): the warning icon.
void show_warning(const QString& text);
void message_box(const QString& text, const QString& caption);
// yes/no question; true for yes. Yes is the default button.
bool ask_yes_no(const QString& text, const QString& caption = QString());
// The question for every command whose Yes deletes or overwrites the user's data (emptying the
// draw history, deleting a draw, replacing a file): No is the default button, so a stray Enter
// keeps the data. True for yes.
bool ask_yes_no_default_no(const QString& text, const QString& caption = QString());
// OK/Cancel question; true for OK.
bool ask_ok_cancel(const QString& text, const QString& caption = QString());
QString open_file_dialog(const QString& filter, const QString& title = QString(), const QString& start_dir = QString());
QString save_file_dialog(const QString& filter, const QString& title = QString(), const QString& start_dir = QString(),
                         const QString& file_name = QString());
// Shows a form modally through the responder; true when it closed with OK. The form first gets
// the frame of a modal dialog (title and close button only: a modal dialog minimised under a
// window manager would leave the window it blocks with no way back) and is made transient for the
// window that opens it, so the window manager keeps it above that window.
bool show_modal(QDialog& form);
// The same with `check` consulted before the form closes with OK: a check that fails has told the
// user why, and the form stays open with everything typed. The check runs once more after OK, so
// a form closed with OK past it (a test) is judged all the same.
bool show_modal(tform& form, const std::function<bool()>& check);
// What `read` takes from the form's controls once the user closes it with OK, asked through the
// check above: a read that gives nothing has told the user why, and the form stays open as typed.
// Nothing when the form was cancelled.
template <class Read>
auto ask_modal(tform& form, Read read) -> decltype(read())
{
    decltype(read()) value;
    if (!show_modal(form, [&] { return (value = read()).has_value(); }))
        return std::nullopt;
    return value;
}
// The window flags show_modal gives a form.
void make_modal_frame(QDialog& form);

// The box the Qt responder shows for a message (buttons::ok) or a question, not yet shown.
std::unique_ptr<QMessageBox> question_box(QWidget* parent, const QString& caption, const QString& text, buttons kind);
// The box of a warning, not yet shown.
std::unique_ptr<QMessageBox> warning_box(QWidget* parent, const QString& caption, const QString& text);
// What the user chose in a box; cancel for a box closed without a standard button.
answer answer_of(int standard_button);

// The real boxes and dialogs.
class qt_responder : public responder {
public:
    void message(const QString& caption, const QString& text) override;
    void warning(const QString& caption, const QString& text) override;
    answer question(const QString& caption, const QString& text, buttons kind) override;
    QString file_dialog(const file_request& request) override;
    int run_modal(QDialog& form) override;
};

// Queued answers for tests. A question with no queued answer is a test fault: it answers
// no/cancel and is counted in `unanswered`. A queued answer::enter answers the question with its
// default button (No for yes_no_default_no, Yes for yes_no, OK for ok_cancel). A modal form with
// no hook is rejected.
class scripted_responder : public responder {
public:
    struct shown {
        QString caption;
        QString text;
        bool question = false;
        buttons kind = buttons::ok;  // of a question
        bool warning = false;        // a message with the warning icon
    };

    std::deque<answer> answers;
    std::deque<QString> files;                           // empty string = cancelled dialog
    std::deque<std::function<int(QDialog&)>> modal_hooks; // each fills a form and returns its result
    std::vector<shown> log;
    std::vector<file_request> file_requests;
    int unanswered = 0;

    void message(const QString& caption, const QString& text) override;
    void warning(const QString& caption, const QString& text) override;
    answer question(const QString& caption, const QString& text, buttons kind) override;
    QString file_dialog(const file_request& request) override;
    int run_modal(QDialog& form) override;

    QStringList texts() const;   // every text shown, in order
    QString last_text() const;
    void clear();
};

// Installs a responder for the lifetime of a scope.
class scoped_responder {
public:
    explicit scoped_responder(responder& r) : previous_(set_responder(&r)) {}
    ~scoped_responder() { set_responder(previous_); }
    scoped_responder(const scoped_responder&) = delete;
    scoped_responder& operator=(const scoped_responder&) = delete;

private:
    responder* previous_;
};

} // namespace platform
