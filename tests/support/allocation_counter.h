#pragma once
// Counts every heap allocation of the test program, Qt's included, so a test can show that a hot
// path allocates nothing. glibc lets a program stand in for its allocator entry points and still
// reach the real ones. Include this in exactly one file of a test program.
#include <atomic>
#include <cstddef>

namespace vztest {
inline std::atomic<long> heap_allocations{0};
// A sanitizer owns the allocator; counting through glibc's entry points would bypass it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool heap_allocations_counted = false;
#else
inline constexpr bool heap_allocations_counted = true;
#endif
} // namespace vztest

#if !defined(__SANITIZE_ADDRESS__)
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
