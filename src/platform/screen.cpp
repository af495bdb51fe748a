#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace {

QSize primary_size()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            const QSize size = s->geometry().size();
            if (size.width() > 0 && size.height() > 0)
                return size;
        }
    return QSize(1024, 768);
}

} // namespace

QRect screen_available_geometry()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect r = s->availableGeometry();
            if (r.width() > 0 && r.height() > 0)
                return r;
        }
    return QRect(QPoint(0, 0), primary_size());
}

int screen_width() { return primary_size().width(); }
int screen_height() { return primary_size().height(); }

} // namespace platform
