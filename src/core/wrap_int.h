#pragma once
#include <cstdint>

// 32-bit arithmetic that wraps instead of overflowing, as the formula language computes. A
// damaged draw file can hold any int32 in a number field; the features read such records like
// any other, so every sum, difference and distance of stored numbers goes through these.
inline int32_t wrap_add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t wrap_sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t wrap_abs(int32_t v) { return v < 0 ? int32_t(0u - uint32_t(v)) : v; }
// |a - b| in the same arithmetic.
inline int32_t wrap_distance(int32_t a, int32_t b) { return wrap_abs(wrap_sub(a, b)); }
// Whether b - a is exactly 1 (neighbouring numbers), without computing an overflowing difference.
inline bool follows(int32_t a, int32_t b) { return int64_t(b) - a == 1; }
