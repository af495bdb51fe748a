#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace platform {

// Shows `window` on top and returns once it has been painted on the screen. Under a window
// manager a window is mapped and exposed a round trip after show(), and until its expose nothing
// of it is painted; a run that follows takes no window-system event, so a window shown just
// before one would show what lay under it until the run ends. The event loop runs meanwhile
// without user input; a window manager that never exposes the window holds the caller `limit`
// at most.
void show_painted(QWidget* window, std::chrono::milliseconds limit = std::chrono::seconds(1));

// Runs `work` on a thread of its own and returns when it has ended. Meanwhile this thread
// delivers nothing but the repaints of its windows (the posted update and layout requests of the
// wait window, the status line, a window whose text the run's caller set), so no command can
// start during the run and nothing else touches what the run's caller holds: every other posted
// event (a queued call, QTimer::singleShot of any delay, a deleteLater, an event posted to an
// object), every timer (QTimer, QBasicTimer) and a process's end (QProcess::finished of a viewer
// that would show a box) waits, and comes once an event loop runs again after the run (the
// caller's return to it, or a box the caller shows). The work talks to this thread through
// nothing but its result: whatever it reads must have been made before the call. The window
// system's events wait too; so that a window another one covered meanwhile shows its content
// again when uncovered, every shown window is put on the screen again as last painted, ten times
// a second, without painting it anew. A window manager's ping waits as well, so one that asks
// whether the program still answers may take a run of several seconds for no answer. An
// exception of the work (the platform error) is raised here.
void run_off_gui_thread(const std::function<void()>& work);

template <class Work>
auto off_gui_thread(Work work) -> decltype(work())
{
    std::optional<decltype(work())> out;
    run_off_gui_thread([&] { out.emplace(work()); });
    return std::move(*out);
}

} // namespace platform
