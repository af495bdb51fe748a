#pragma once
#include <QRect>
#include <QSize>

namespace platform {

// Size in pixels of the primary screen; 1024 x 768 when there is none (no display, or
// called before the application object exists).
int screen_width();
int screen_height();

// The part of the primary screen that windows may take (without panels and docks), in screen
// coordinates; the whole screen where nothing is reserved.
QRect screen_available_geometry();
inline QSize screen_available_size() { return screen_available_geometry().size(); }

} // namespace platform
