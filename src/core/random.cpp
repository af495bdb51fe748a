#include "core/random.h"

#include <chrono>
#include <random>

namespace {

std::mt19937_64& generator()
{
    static std::mt19937_64 g{0x5eed5eedULL};
    return g;
}

} // namespace

void randomize()
{
    // Wall time and the monotonic clock together, so two starts within one clock tick still
    // seed differently.
    const auto wall = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    const auto mono = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    seed_random(wall ^ (mono * 0x9e3779b97f4a7c15ULL));
}

void seed_random(uint64_t seed) { generator().seed(seed); }

int32_t random_below(int32_t n)
{
    if (n <= 1)
        return 0;
    // Rejection of the top partial block keeps every value equally likely (a plain remainder
    // would favour the small ones), and the arithmetic is ours, so a seed gives the same draws
    // with every standard library.
    const uint64_t range = uint64_t(n);
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % range + 1) % range;
    uint64_t x;
    do
        x = generator()();
    while (x > limit);
    return int32_t(x % range);
}
