#pragma once
// Large arrays whose elements start as zero bytes, from calloc: the system maps their pages as
// zeroes when first touched, so the parts a run never reaches cost neither time nor memory, where
// zeroing them at once would touch every page.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

struct free_zeroed {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using zeroed_array = std::unique_ptr<T[], free_zeroed>;

// `n` elements of all zero bytes; no constructor runs, so a T must be whole as zero bytes.
template <class T> zeroed_array<T> make_zeroed_array(size_t n)
{
    static_assert(std::is_trivially_destructible_v<T>, "the array is freed without destructors");
    auto* p = static_cast<T*>(std::calloc(n, sizeof(T)));
    if (!p)
        throw std::bad_alloc();
    return zeroed_array<T>(p);
}
