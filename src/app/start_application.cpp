#include "app/start_application.h"
#include "platform/application.h"
#include "shell/startup.h"

int start_application(int argc, char** argv)
{
    platform::application app(argc, argv);
    // The program's title is its own; no application display name is set, or the toolkit would
    // append it to every caption.
    QCoreApplication::setApplicationName(QStringLiteral("vazazer"));
    platform::install_qt_translation();
    // Commands are caught at the event loop; what escapes the start-up before it (no memory for
    // the windows, say) is told too, rather than the program vanishing without a word.
    try {
        return shell::run_program();
    } catch (const std::exception& e) {
        platform::report_command_error(e);
        return 1;
    }
}
