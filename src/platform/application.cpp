/*
 * Delivers the program's events inside a catch block, so that a failed handler ends in a message
 * box and the event loop survives. notify is the way in: it passes the event on, then for presses
 * and focus changes pulls a masked edit's cursor back to the place first_free_position finds.
 * Exceptions go to report_command_error, which also serves run_command outside the loop. Apart
 * from this, the file holds the one Qt translator, whose pointer doubles as the mark that it is
 * installed.
 */
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/platform_error.h"

#include <QLibraryInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTranslator>
#include <memory>
#include <new>

namespace platform {

// Qt keeps using argc and argv, so both must outlive the application object.
application::application(int& argc, char** argv) : QApplication(argc, argv) {}

namespace {
// installTranslator does not take ownership, so the translator must be kept alive here while
// installed.
std::unique_ptr<QTranslator> g_qt_translator;
} // namespace

bool install_qt_translation()
{
    if (g_qt_translator)
        return true;
    auto t = std::make_unique<QTranslator>();
    // A failed load leaves the global pointer empty, so a later call tries again.
    if (!t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(t.get());
    g_qt_translator = std::move(t);
    return true;
}

void remove_qt_translation()
{
    if (!g_qt_translator)
        return;
    QCoreApplication::removeTranslator(g_qt_translator.get());
    // Clearing the pointer also lets install_qt_translation load the texts anew.
    g_qt_translator.reset();
}

void report_command_error(const std::exception& e)
{
    if (auto* pe = dynamic_cast<const platform_error*>(&e))
        show_message(pe->message());
    else if (dynamic_cast<const std::bad_alloc*>(&e))
        // Most often one large request failed, and what it would have filled is gone with it: there
        // is memory left for the message, and the program goes on without the command's work.
        show_message(out_of_memory_command_text);
    else
        show_message(QString::fromLocal8Bit(e.what()));
}

// Walks the mask and the shown text side by side. With mask "00.00;_" and text "12.__" the last
// typed character is at position 1, so the result is 2, before the dot.
int first_free_position(const QLineEdit& edit)
{
    const QString mask = edit.inputMask();
    const QString shown = edit.displayText();
    if (mask.isEmpty())
        return int(shown.size());
    const qsizetype semicolon = mask.lastIndexOf(u';');
    // The character after the last semicolon marks an unfilled place; without one Qt shows a
    // space.
    const QChar blank = semicolon >= 0 && semicolon + 1 < mask.size() ? mask[semicolon + 1] : QChar(u' ');
    const QStringView rule = semicolon >= 0 ? QStringView(mask).left(semicolon) : QStringView(mask);
    static const QString input_chars = QStringLiteral("AaNnXx90Dd#HhBb");
    static const QString meta_chars = QStringLiteral("<>!{}[]");
    int position = 0, free = 0;
    for (qsizetype i = 0; i < rule.size() && position < shown.size(); ++i) {
        const QChar c = rule[i];
        // These mask characters take up no place in the shown text, so position stays put.
        if (meta_chars.contains(c))
            continue;
        bool input = false;
        if (c == u'\\')
            ++i;  // the next character stands for itself: a separator
        else
            input = input_chars.contains(c);
        if (input && shown[position] != blank)
            free = position + 1;
        ++position;
    }
    return free;
}

namespace {

void keep_masked_cursor(QLineEdit* edit)
{
    // A selection is left alone because setting the cursor would drop it. The pointer is null when
    // the receiver was no line edit or was deleted during the event.
    if (!edit || edit->inputMask().isEmpty() || edit->hasSelectedText())
        return;
    const int free = first_free_position(*edit);
    // The cursor is only moved back, so a click among typed characters stays where it landed.
    if (edit->cursorPosition() > free)
        edit->setCursorPosition(free);
}

} // namespace

bool application::notify(QObject* receiver, QEvent* event)
{
    try {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::FocusIn)
            return QApplication::notify(receiver, event);
        // Looked at after the edit placed its cursor; the press may also close the edit's window.
        QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(receiver);
        const bool handled = QApplication::notify(receiver, event);
        keep_masked_cursor(edit);
        return handled;
    } catch (const std::exception& e) {
        report_command_error(e);
    }
    // After an exception the event counts as not handled.
    return false;
}

} // namespace platform
