#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since the process started, on a monotonic clock (never jumps with the wall
// clock); wraps after 49.7 days like any 32-bit tick count, so compare by difference.
uint32_t tick_count();

// Microseconds since the process started, monotonic; for timing runs.
int64_t microseconds();

} // namespace platform
