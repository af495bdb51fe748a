#pragma once
// The three user condition lists of the combination tab. Each node's value list lives with the
// tab (bound when the tab builds its lists), so a node only refers to it; emptying a list never
// touches the value lists.
#include "core/lists.h"

#include <QString>
#include <array>
#include <cstdint>

// A custom-indicator condition: a formula and the values it may take.
struct tselfzbnode {
    QString gs;              // the formula text, trimmed
    uint8_t rc = 0;          // 1 = a miss of this entry is tolerated
    tseqlist* qz = nullptr;  // the allowed values (list 800 + i of the condition lists)
};

struct tselfzb {
    static constexpr int32_t capacity = 100;
    std::array<tselfzbnode, capacity + 1> nodes{};  // 1-based, slot 0 unused
    int32_t count = 0;
};

// A number-group condition: how many of its numbers a combination may hold.
struct tselfcondnode {
    std::array<uint8_t, 40> hm{};  // the group's main numbers, first `count` used, ascending
    uint8_t count = 0;
    uint8_t rc = 0;                // 1 = a miss is tolerated
    tseqlist* qz = nullptr;        // the allowed hit counts
};

struct tselfcond {
    static constexpr int32_t capacity = 200;
    std::array<tselfcondnode, capacity + 1> nodes{};  // 1-based, slot 0 unused
    uint8_t count = 0;
};

// A tail-digit condition: how many numbers of a combination end in one of its digits.
struct twssetnode {
    std::array<uint8_t, 40> ws{};  // tail digits 0..9, first `count` used
    uint8_t count = 0;
    uint8_t rc = 0;                // 1 = a miss is tolerated
    uint8_t onlyone = 0;           // 1 = each tail digit counts once
    tseqlist* qz = nullptr;        // the allowed counts
};

struct twsset {
    static constexpr int32_t capacity = 20;
    std::array<twssetnode, capacity + 1> nodes{};  // 1-based, slot 0 unused
    uint8_t count = 0;
};

extern tselfzb selfzb;
extern tselfcond selfcond;
extern twsset wsset;

// The value lists of every condition, by list number: 0..43 and 51..124 the standard rows, 45..49
// the special-number conditions, 800 + i custom-indicator entry i; the rest belong to no
// condition. About 7 MB, so it lives once, process-wide.
struct tcondlists {
    static constexpr int32_t count = 901;
    std::array<tseqlist, count> lists{};
    tseqlist& operator[](int32_t i) { return lists[size_t(i)]; }
    const tseqlist& operator[](int32_t i) const { return lists[size_t(i)]; }
};

extern tcondlists condlists;

// The allowed-count lists of the number groups and the tail groups: node i of `selfcond` uses
// selfcond_lists[i - 1], node i of `wsset` uses wsset_lists[i - 1].
extern std::array<tseqlist, tselfcond::capacity> selfcond_lists;
extern std::array<tseqlist, twsset::capacity> wsset_lists;

// The selectable main numbers of a filter run, ascending, read by position (1-based); rebuilt
// at the start of every run.
extern tseqlist kx_list;

// Binds every node of the three condition lists to its value list for good: custom-indicator
// entry i to condlists[800 + i], number group i to selfcond_lists[i - 1], tail group i to
// wsset_lists[i - 1]. The lists themselves are left as they are.
void bind_condition_lists();

// Empties condlists[first..last], touching only the lists that hold values: the way to empty one
// at start-up, when none is in memory yet.
void clear_condlists(int32_t first, int32_t last);
