#pragma once
// Counts every heap allocation of the test program, Qt's included, so a test can show that a hot
// path allocates nothing. glibc lets a program stand in for its allocator entry points and still
// reach the real ones. Include this in exactly one file of a test program.
#include <atomic>
#include <cstddef>

// AddressSanitizer and ThreadSanitizer own the allocator: entry points of the program's own that
// reach glibc's allocator would hand out memory the sanitizer's free does not know, and the first
// call comes before the sanitizer's runtime is set up (ThreadSanitizer then dies before main).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VZ_ALLOCATOR_OWNED_BY_SANITIZER 1
#endif

namespace vztest {
inline std::atomic<long> heap_allocations{0};
#if defined(VZ_ALLOCATOR_OWNED_BY_SANITIZER)
inline constexpr bool heap_allocations_counted = false;
#else
inline constexpr bool heap_allocations_counted = true;
#endif
} // namespace vztest

#if !defined(VZ_ALLOCATOR_OWNED_BY_SANITIZER)
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* malloc(size_t n)
{
    vztest::heap_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size)
{
    vztest::heap_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n)
{
    vztest::heap_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
}
#endif
