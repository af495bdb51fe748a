#include "core/condition_state.h"

tselfzb selfzb;
tselfcond selfcond;
twsset wsset;
tcondlists condlists;
std::array<tseqlist, tselfcond::capacity> selfcond_lists;
std::array<tseqlist, twsset::capacity> wsset_lists;
tseqlist kx_list;

void bind_condition_lists()
{
    for (int32_t i = 1; i <= tselfzb::capacity; ++i)
        selfzb.nodes[size_t(i)].qz = &condlists[800 + i];
    for (int32_t i = 1; i <= tselfcond::capacity; ++i)
        selfcond.nodes[size_t(i)].qz = &selfcond_lists[size_t(i - 1)];
    for (int32_t i = 1; i <= twsset::capacity; ++i)
        wsset.nodes[size_t(i)].qz = &wsset_lists[size_t(i - 1)];
}

void clear_condlists(int32_t first, int32_t last)
{
    // Only a list that holds values is written, and none is read before any list was given a
    // value: the lists are seven megabytes that the system gives as zeroes, and reading or
    // writing each one's count would make it find and map every page at start-up.
    if (!tseqlist::any_added())
        return;
    for (int32_t i = first; i <= last; ++i)
        if (condlists[i].count() != 0)
            condlists[i].clear();
}
