#include "core/lists.h"

#include <algorithm>

void tseqlist::add(int32_t v)
{
    // The lists are allocated whole; a caller adding past the last slot is dropped rather
    // than let it write over whatever follows the list.
    if (itemcount >= capacity)
        return;
    ++itemcount;
    items[size_t(itemcount)] = v;
    // Read first, so that lists filled on several threads do not pass the flag's line around.
    if (!any_added_.load(std::memory_order_relaxed))
        any_added_.store(true, std::memory_order_relaxed);
}

bool tseqlist::contains(int32_t v) const
{
    return std::find(items.begin() + 1, items.begin() + 1 + itemcount, v) != items.begin() + 1 + itemcount;
}

void tsortseqlist::add(float value)
{
    if (len >= capacity)
        return;
    ++len;
    tsortentry& e = entries[size_t(len)];
    e.id = len;
    e.value = value;
    // data keeps what the slot held: callers that use data add it with adddata.
}

void tsortseqlist::adddata(int32_t data, float value)
{
    if (len >= capacity)
        return;
    ++len;
    entries[size_t(len)] = tsortentry{len, value, data};
}

void tsortseqlist::sort(bool descending)
{
    // Stable: entries of equal value keep their insertion order, so the ids of a tie stay
    // ascending. Callers read the rank of a number from that order.
    auto begin = entries.begin() + 1;
    auto end = begin + len;
    if (descending)
        std::stable_sort(begin, end, [](const tsortentry& a, const tsortentry& b) { return a.value > b.value; });
    else
        std::stable_sort(begin, end, [](const tsortentry& a, const tsortentry& b) { return a.value < b.value; });
}

tsortentry tsortseqlist::get(int32_t n) const
{
    if (n >= 1 && n <= len)
        return entries[size_t(n)];
    return tsortentry{-1, -1.0f, 0};
}
