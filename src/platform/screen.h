#pragma once

namespace platform {

// Size in pixels of the primary screen; 1024 x 768 when there is none (no display, or
// called before the application object exists).
int screen_width();
int screen_height();

} // namespace platform
