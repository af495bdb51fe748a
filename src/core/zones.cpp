#include "core/zones.h"

#include "core/features.h"
#include "core/shared_state.h"

namespace {

// One entry per zone count, so init_zones and shared_zones are one loop and one index.
zone_bounds* const zone_tables[] = {
    &zones2, &zones3, &zones4, &zones5, &zones6, &zones7, &zones8,
    &zones9, &zones10, &zones11, &zones12, &zones13, &zones14, &zones15,
};
constexpr int32_t first_zone_count = 2;

void add_member(int g, int32_t v)
{
    auto& group = num_groups.members[size_t(g)];
    // Wider ranges than a group holds are not shown by any caller; the excess is dropped
    // rather than written past the group.
    if (group[0] < tnumgroups::max_members)
        group[size_t(++group[0])] = v;
}

} // namespace

void init_zones()
{
    int32_t n = first_zone_count;
    for (zone_bounds* table : zone_tables)
        *table = zone_split(n++, 1, red_max);
}

const zone_bounds* shared_zones(int32_t n)
{
    const int32_t i = n - first_zone_count;
    if (i < 0 || size_t(i) >= std::size(zone_tables))
        return nullptr;
    return zone_tables[size_t(i)];
}

void group_numbers(uint8_t kind, int32_t lo, int32_t hi)
{
    for (auto& group : num_groups.members)
        group[0] = 0;
    num_groups.count = 0;
    if (kind > tnumgroups::max_groups)
        return;

    if (kind == 0) {
        num_groups.count = 1;
        for (int32_t v = lo; v <= hi; ++v)
            add_member(0, v);
    } else if (kind == 1) {
        num_groups.count = 2;
        for (int32_t v = lo; v <= hi; ++v)
            add_member(is_prime(v) ? 0 : 1, v);
    } else {
        num_groups.count = kind;
        // The non-negative remainder keeps a negative value inside the groups.
        for (int32_t v = lo; v <= hi; ++v)
            add_member(((v % kind) + kind) % kind, v);
    }

    int32_t total = 0;
    for (int g = 0; g < num_groups.count; ++g) {
        total += num_groups.members[size_t(g)][0];
        num_groups.cum[size_t(g)] = total;
    }
}

int32_t grouped_number(int32_t pos)
{
    if (num_groups.count == 0 || pos < 1)
        return 1;
    for (int g = 0; g < num_groups.count; ++g) {
        const int32_t cum = num_groups.cum[size_t(g)];
        if (pos <= cum) {
            const auto& group = num_groups.members[size_t(g)];
            return group[size_t(pos - (cum - group[0]))];
        }
    }
    return 1;
}

void cn_numeral(int32_t n, QString& text)
{
    static const char16_t* const numerals[] = {
        u"零", u"一", u"二", u"三", u"四", u"五", u"六", u"七",
        u"八", u"九", u"十", u"十一", u"十二", u"十三", u"十四", u"十五",
    };
    if (n >= 0 && size_t(n) < std::size(numerals))
        text = QString::fromUtf16(numerals[n]);
}
