#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/platform_error.h"

namespace platform {

application::application(int& argc, char** argv) : QApplication(argc, argv) {}

void report_command_error(const std::exception& e)
{
    if (auto* pe = dynamic_cast<const platform_error*>(&e))
        show_message(pe->message());
    else
        show_message(QString::fromLocal8Bit(e.what()));
}

bool application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report_command_error(e);
    }
    return false;
}

} // namespace platform
