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
    return shell::run_program();
}
