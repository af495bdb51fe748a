#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QDialog;
class QWidget;

namespace platform {

enum class buttons { ok, yes_no, ok_cancel };
enum class answer { ok, cancel, yes, no };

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
    virtual answer question(const QString& caption, const QString& text, buttons kind) = 0;
    // The chosen path, or empty when the user cancelled.
    virtual QString file_dialog(const file_request& request) = 0;
    // Shows `form` modally; returns QDialog::Accepted or QDialog::Rejected.
    virtual int run_modal(QDialog& form) = 0;
};

responder& current_responder();
// Installs `r` (not owned) and returns the previous one; nullptr restores the Qt responder.
responder* set_responder(responder* r);

// The caption of plain messages: the application title.
QString app_title();

void show_message(const QString& text);
void message_box(const QString& text, const QString& caption);
// yes/no question; true for yes.
bool ask_yes_no(const QString& text, const QString& caption = QString());
// OK/Cancel question; true for OK.
bool ask_ok_cancel(const QString& text, const QString& caption = QString());
QString open_file_dialog(const QString& filter, const QString& title = QString(), const QString& start_dir = QString());
QString save_file_dialog(const QString& filter, const QString& title = QString(), const QString& start_dir = QString(),
                         const QString& file_name = QString());
// Shows a form modally through the responder; true when it closed with OK.
bool show_modal(QDialog& form);

// The real boxes and dialogs.
class qt_responder : public responder {
public:
    void message(const QString& caption, const QString& text) override;
    answer question(const QString& caption, const QString& text, buttons kind) override;
    QString file_dialog(const file_request& request) override;
    int run_modal(QDialog& form) override;
};

// Queued answers for tests. A question with no queued answer is a test fault: it answers
// no/cancel and is counted in `unanswered`. A modal form with no hook is rejected.
class scripted_responder : public responder {
public:
    struct shown {
        QString caption;
        QString text;
        bool question = false;
    };

    std::deque<answer> answers;
    std::deque<QString> files;                           // empty string = cancelled dialog
    std::deque<std::function<int(QDialog&)>> modal_hooks; // each fills a form and returns its result
    std::vector<shown> log;
    std::vector<file_request> file_requests;
    int unanswered = 0;

    void message(const QString& caption, const QString& text) override;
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
