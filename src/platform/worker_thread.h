#pragma once
#include <functional>
#include <optional>
#include <utility>

namespace platform {

// Runs `work` on a thread of its own and returns when it has ended; this thread meanwhile keeps
// painting the windows (the wait window, the main window) without taking any input, so no
// command can start during the run. No QTimer of this thread fires until the work has ended:
// the screens' timers move the shared store's cursor and write its fields, which the work may be
// reading, and a tick that falls due meanwhile comes one interval after the run instead. The
// work talks to this thread through nothing but its result: whatever it reads must have been
// made before the call. An exception of the work (the platform error) is raised here.
void run_off_gui_thread(const std::function<void()>& work);

template <class Work>
auto off_gui_thread(Work work) -> decltype(work())
{
    std::optional<decltype(work())> out;
    run_off_gui_thread([&] { out.emplace(work()); });
    return std::move(*out);
}

} // namespace platform
