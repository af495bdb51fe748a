#pragma once
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Size in pixels of the primary screen; 1024 x 768 when there is none (no display, or
// called before the application object exists).
int screen_width();
int screen_height();

// The part of the primary screen that windows may take (without panels and docks), in screen
// coordinates; the whole screen where nothing is reserved.
QRect screen_available_geometry();
inline QSize screen_available_size() { return screen_available_geometry().size(); }

// What the window manager puts around a window's client area (title bar and borders), as it
// knows it now. None (all zero) before the window manager framed the window, and without one.
QMargins frame_margins(const QWidget& window);
// The client rectangle of a restored main window whose frame is `frame` as far as it is known
// (frame_margins): the whole area less the frame, so that the frame fills the area and the title
// bar with its buttons is on the screen. Before the window was framed, a title bar and borders
// as large as window managers commonly draw them are taken off instead.
QRect restored_client_rect(const QRect& area, const QMargins& frame);
// `client` shrunk and moved as little as needed to lie, frame included (known or reckoned as
// above), inside `area`: no larger than the area less the frame, and no part of the frame beyond
// an edge.
QRect fit_client_rect(const QRect& area, const QMargins& frame, const QRect& client);

} // namespace platform
