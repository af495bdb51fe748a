#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace platform {

namespace {
qt_responder g_qt_responder;
responder* g_responder = &g_qt_responder;
} // namespace

responder& current_responder() { return *g_responder; }

responder* set_responder(responder* r)
{
    responder* previous = g_responder;
    g_responder = r ? r : &g_qt_responder;
    return previous == &g_qt_responder ? nullptr : previous;
}

QString app_title()
{
    const QString t = QApplication::applicationDisplayName();
    return t.isEmpty() ? QStringLiteral("vazazer") : t;
}

void show_message(const QString& text) { current_responder().message(app_title(), text); }

void message_box(const QString& text, const QString& caption) { current_responder().message(caption, text); }

bool ask_yes_no(const QString& text, const QString& caption)
{
    return current_responder().question(caption.isEmpty() ? app_title() : caption, text, buttons::yes_no) == answer::yes;
}

bool ask_ok_cancel(const QString& text, const QString& caption)
{
    return current_responder().question(caption.isEmpty() ? app_title() : caption, text, buttons::ok_cancel) == answer::ok;
}

QString open_file_dialog(const QString& filter, const QString& title, const QString& start_dir)
{
    return current_responder().file_dialog({false, title, filter, start_dir, QString()});
}

QString save_file_dialog(const QString& filter, const QString& title, const QString& start_dir, const QString& file_name)
{
    return current_responder().file_dialog({true, title, filter, start_dir, file_name});
}

bool show_modal(QDialog& form) { return current_responder().run_modal(form) == QDialog::Accepted; }

// ---- Qt ----

void qt_responder::message(const QString& caption, const QString& text)
{
    QMessageBox::information(QApplication::activeWindow(), caption, text);
}

answer qt_responder::question(const QString& caption, const QString& text, buttons kind)
{
    QWidget* parent = QApplication::activeWindow();
    switch (kind) {
    case buttons::ok:
        QMessageBox::information(parent, caption, text);
        return answer::ok;
    case buttons::yes_no:
        return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                   ? answer::yes
                   : answer::no;
    case buttons::ok_cancel:
        return QMessageBox::question(parent, caption, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok
                   ? answer::ok
                   : answer::cancel;
    }
    return answer::cancel;
}

QString qt_responder::file_dialog(const file_request& r)
{
    QWidget* parent = QApplication::activeWindow();
    QString dir = r.start_dir;
    if (r.save && !r.file_name.isEmpty())
        dir = dir.isEmpty() ? r.file_name : dir + u'/' + r.file_name;
    return r.save ? QFileDialog::getSaveFileName(parent, r.title, dir, r.filter)
                  : QFileDialog::getOpenFileName(parent, r.title, dir, r.filter);
}

int qt_responder::run_modal(QDialog& form) { return form.exec(); }

// ---- scripted ----

void scripted_responder::message(const QString& caption, const QString& text)
{
    log.push_back({caption, text, false});
}

answer scripted_responder::question(const QString& caption, const QString& text, buttons kind)
{
    log.push_back({caption, text, true});
    if (kind == buttons::ok)
        return answer::ok;
    if (answers.empty()) {
        ++unanswered;
        return kind == buttons::yes_no ? answer::no : answer::cancel;
    }
    const answer a = answers.front();
    answers.pop_front();
    return a;
}

QString scripted_responder::file_dialog(const file_request& request)
{
    file_requests.push_back(request);
    if (files.empty()) {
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
    auto hook = std::move(modal_hooks.front());
    modal_hooks.pop_front();
    // Shown first, as exec() would, so the form's show handler has run when the hook fills it.
    form.setResult(QDialog::Rejected);
    form.show();
    const int result = hook(form);
    form.hide();
    return result;
}

QStringList scripted_responder::texts() const
{
    QStringList out;
    for (const auto& s : log)
        out << s.text;
    return out;
}

QString scripted_responder::last_text() const { return log.empty() ? QString() : log.back().text; }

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
