#pragma once
// Small draw stores built in code for the trend window's tests.
#include "core/shared_state.h"
#include "core/u_s_dm.h"

#include <algorithm>
#include <array>
#include <vector>

namespace fxdtest {

struct draw {
    int32_t issue;
    std::array<int32_t, 6> reds;
    int32_t blue;
};

inline tdrawrec record_of(const draw& d)
{
    tdrawrec r{};
    r[tdrawrec::issue] = d.issue;
    for (int i = 0; i < 6; ++i)
        r[tdrawrec::red1 + i] = d.reds[size_t(i)];
    r[tdrawrec::blue] = d.blue;
    return r;
}

// Replaces the store's draws in memory (its file, if any, is not written); cursor on the last.
inline void fill_store(t_s_dm& s, const std::vector<draw>& draws)
{
    s.setrecordcount(0);
    s.setrecordcount(int32_t(draws.size()));
    for (size_t i = 0; i < draws.size(); ++i)
        s.record(int32_t(i) + 1) = record_of(draws[i]);
    s.state = t_s_dm::st_browse;
    s.last();
}

// `n` draws from issue 2010001 on whose numbers walk through the pool.
inline std::vector<draw> plain_draws(int n)
{
    std::vector<draw> out;
    for (int i = 0; i < n; ++i) {
        draw d{2010001 + i, {}, 1 + i % 16};
        for (int k = 0; k < 6; ++k)
            d.reds[size_t(k)] = 1 + (i + k * 5) % 33;
        std::sort(d.reds.begin(), d.reds.end());
        out.push_back(d);
    }
    return out;
}

// Ten draws shaping the omission cases of the red table's first columns:
//   1 only in row 1; 2 never; 3 in rows 3 and 7; 4 in rows 4 and 5; 5 in rows 4 and 9.
// The other numbers of each draw are fillers from 20 up, never 1..5.
inline std::vector<draw> omission_cases()
{
    const std::vector<std::vector<int32_t>> hits = {{1}, {}, {3}, {4, 5}, {4}, {}, {3}, {}, {5}, {}};
    std::vector<draw> out;
    for (size_t r = 0; r < hits.size(); ++r) {
        draw d{2011001 + int32_t(r), {}, 16};
        size_t k = 0;
        for (int32_t n : hits[r])
            d.reds[k++] = n;
        for (int32_t f = 20 + int32_t(r % 4); k < 6; ++f)
            d.reds[k++] = f;
        std::sort(d.reds.begin(), d.reds.end());
        out.push_back(d);
    }
    return out;
}

inline void standard_pools()
{
    red_min = 1;
    red_max = 33;
    blue_min = 1;
    blue_max = 16;
    has_blue = true;
}

} // namespace fxdtest
