#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <span>

// Bounds of a split into n zones: zone j (1-based) holds bounds[j-1] + 1 .. bounds[j]. Sized
// for the most zones the shared tables keep (15); entries beyond n stay 0.
using zone_bounds = std::array<int32_t, 16>;

// Splits lo..hi into k zones of (hi - lo + 1) div k numbers; the remainder goes one number each
// to the LAST zones, never the first ones. Writes bounds[0..k] (as many as `bounds` holds);
// k < 1 writes only bounds[0].
constexpr void split_zones(int32_t k, int32_t lo, int32_t hi, std::span<int32_t> bounds)
{
    if (bounds.empty())
        return;
    bounds[0] = lo - 1;
    if (k < 1)
        return;
    const int32_t size = (hi - lo + 1) / k;
    const int32_t rem = (hi - lo + 1) % k;
    for (int32_t i = 1; i <= k && size_t(i) < bounds.size(); ++i)
        bounds[size_t(i)] = bounds[size_t(i - 1)] + size + (k - i < rem ? 1 : 0);
}

// The same split as a table of up to 15 zones.
constexpr zone_bounds zone_split(int32_t k, int32_t lo, int32_t hi)
{
    zone_bounds b{};
    split_zones(k, lo, hi, b);
    return b;
}

// Fills zones2 .. zones15 for the main pool 1..red_max; run after every change of red_max.
void init_zones();

// zones2 .. zones15 by their zone count (2..15); nullptr for any other n.
const zone_bounds* shared_zones(int32_t n);

// Values of a range regrouped by a classification, for grids that show value columns by class.
struct tnumgroups {
    static constexpr int max_groups = 20;
    static constexpr int max_members = 2000;

    uint8_t count = 0;
    // Entry 0 is the member count, entries 1..count the values in ascending order.
    std::array<std::array<int32_t, max_members + 1>, max_groups> members{};
    // cum[g]: members of groups 0..g together.
    std::array<int32_t, max_groups> cum{};
};

// Grouping kinds, the item order of the "sort by" lists: 0 常规顺序, 1 按质合, 2 按奇偶,
// 3..20 按除3余数 .. 按除20余数. Any other kind leaves no group.
void group_numbers(uint8_t kind, int32_t lo, int32_t hi);

// The value at 1-based position pos of the last grouping, group after group; 1 before any
// grouping and for a position outside the grouped values.
int32_t grouped_number(int32_t pos);

// "零" .. "十五" for 0..15; any other n leaves text as it was.
void cn_numeral(int32_t n, QString& text);
