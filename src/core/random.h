#pragma once
// The one pseudo-random generator of the process. Everything random the program draws (history
// weights of the combination tab, random tickets, shuffles, pairings, formula-search candidates)
// comes from it, on the GUI thread, so a test that seeds it gets the same draws every time.
#include <cstdint>

// Seeds the generator from the clock.
void randomize();
// Seeds it with a fixed value (tests, reproducible runs).
void seed_random(uint64_t seed);
// A uniform whole number 0 <= k < n; 0 when n <= 1.
int32_t random_below(int32_t n);
