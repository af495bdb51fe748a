#include "app/start_application.h"
#include "platform/application.h"

#include <QMainWindow>

int start_application(int argc, char** argv)
{
    platform::application app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("vazazer"));
    QMainWindow w;
    w.setObjectName(QStringLiteral("f_main"));
    w.setWindowTitle(QStringLiteral("vazazer"));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
