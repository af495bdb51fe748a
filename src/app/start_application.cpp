#include "app/start_application.h"
#include "platform/application.h"
#include "shell/startup.h"
#include "shell/u_main.h"

int start_application(int argc, char** argv)
{
    platform::application app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("vazazer"));
    shell::create_forms();
    f_main->show();  // its show handler docks the screens, updates the data and opens 综合分析
    const int rc = app.exec();
    shell::free_forms();
    return rc;
}
