#pragma once
// The command boundary of the more-charts window's handlers.
#include "platform/application.h"

#include <exception>

// Runs a handler; a platform error (a text that is no number, a failed write) ends it with its
// message, and what the page showed stays.
template <class F>
void moredb_guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        platform::report_command_error(e);
    }
}
