#pragma once
// Small builders the filter tests share: a combination, a value list, a run of numbers.
#include "combination/result_list.h"
#include "core/lists.h"

#include <initializer_list>
#include <vector>

namespace filter_fixture {

inline tcombo combo(std::initializer_list<int> n)
{
    tcombo c{};
    size_t i = 0;
    for (int v : n)
        c[i++] = uint8_t(v);
    return c;
}

inline tseqlist list_of(std::initializer_list<int> values)
{
    tseqlist l;
    for (int v : values)
        l.add(v);
    return l;
}

inline tseqlist range_list(int from, int to)
{
    tseqlist l;
    for (int v = from; v <= to; ++v)
        l.add(v);
    return l;
}

inline std::vector<uint8_t> numbers(int from, int to)
{
    std::vector<uint8_t> v;
    for (int n = from; n <= to; ++n)
        v.push_back(uint8_t(n));
    return v;
}

} // namespace filter_fixture
