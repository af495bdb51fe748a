#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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

QMargins frame_margins(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

namespace {

QMargins frame_or_guess(const QMargins& known)
{
    if (!known.isNull())
        return known;
    // Larger than most frames rather than smaller: a window a few pixels short of the area is
    // harmless, a title bar above the screen is not.
    return QMargins(6, 32, 6, 6);
}

} // namespace

QRect restored_client_rect(const QRect& area, const QMargins& frame) { return area.marginsRemoved(frame_or_guess(frame)); }

QRect fit_client_rect(const QRect& area, const QMargins& frame, const QRect& client)
{
    const QRect room = area.marginsRemoved(frame_or_guess(frame));
    const QSize size(std::max(1, std::min(client.width(), room.width())), std::max(1, std::min(client.height(), room.height())));
    // The top left corner last, so that the title bar wins where the window cannot fit at all.
    const int left = std::max(room.left(), std::min(client.left(), room.right() + 1 - size.width()));
    const int top = std::max(room.top(), std::min(client.top(), room.bottom() + 1 - size.height()));
    return QRect(QPoint(left, top), size);
}

int screen_width() { return primary_size().width(); }
int screen_height() { return primary_size().height(); }

} // namespace platform
