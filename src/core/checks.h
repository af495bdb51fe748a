#pragma once
// Invariants the code relies on but cannot state in its types: checked in the Debug and the
// sanitizer builds, where a broken one stops the program at the line that found it, and compiled
// out of the Release build, whose hot paths (the store's cursor, the formula stack) must not pay
// for them. The condition is not evaluated at all when the checks are off, so it may be costly
// but must have no effect.
#ifdef VZ_CHECKS
#include <cstdio>
#include <cstdlib>

namespace vz_detail {
[[noreturn]] inline void check_failed(const char* condition, const char* why, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, why, condition);
    std::fflush(stderr);
    std::abort();
}
} // namespace vz_detail

#define VZ_CHECK(condition, why) \
    ((condition) ? void(0) : ::vz_detail::check_failed(#condition, why, __FILE__, __LINE__))
#else
// sizeof names the condition's variables without evaluating it, so none reads as unused.
#define VZ_CHECK(condition, why) void(sizeof(!(condition)))
#endif
