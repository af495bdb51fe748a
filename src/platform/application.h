#pragma once
#include <QApplication>

namespace platform {

// The toolkit application with the central handler of command errors: a platform_error (or
// any other exception) escaping an event handler abandons that command, its message is shown
// in a message box, and the event loop goes on.
class application : public QApplication {
public:
    application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The handler itself, for code that runs commands outside the event loop (tests, start-up).
void report_command_error(const std::exception& e);

} // namespace platform
