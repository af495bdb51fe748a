#pragma once
#include <QApplication>

#include <exception>

class QLineEdit;

namespace platform {

// The toolkit application with the central handler of command errors: a platform_error (or
// any other exception) escaping an event handler abandons that command, its message is shown
// in a message box, and the event loop goes on.
//
// It also keeps the cursor rule of every masked edit of the program (a QLineEdit with an input
// mask): a click or focus never leaves the cursor past the first free position, so a click into
// the empty middle of a box does not make the typed digits start there and fall off its end.
class application : public QApplication {
public:
    application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Loads the toolkit's own Chinese texts (standard buttons, file dialogs) from the Qt translations
// folder. Without them (the translations package missing) the toolkit stays in English, silently.
// Returns whether they were loaded.
bool install_qt_translation();
// Takes them out again (tests that compare English texts).
void remove_qt_translation();

// The position just after the last character typed into a masked edit (0 when none is): where
// typing continues. For an edit without a mask, the end of its text.
int first_free_position(const QLineEdit& edit);

// The handler itself, for code that runs commands outside the event loop (tests, start-up). A
// command that ran out of memory (std::bad_alloc) is told with out_of_memory_command_text.
void report_command_error(const std::exception& e);
inline const QString out_of_memory_command_text = QStringLiteral("内存不足，这个操作没有完成。");

// Runs a command at its boundary: a platform error (a text that is no number, a failed write)
// or a want of memory ends it with its message, and what the window showed stays.
template <class F>
void run_command(F&& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        report_command_error(e);
    }
}

} // namespace platform
