#pragma once
// What the combination tab keeps between user actions, without its widgets: the main-number
// choice, the result, ticket and special-number stores, the run bookkeeping and the history
// table with its random weights. `Tf_zh` is this state plus its window, so the names read
// `f_zh->kxflag`, `f_zh->hist_find(…)`; the rules here need no window, so tests and the filter
// engine reach them directly.
#include "core/combination_stats.h"
#include "core/lists.h"
#include "core/u_s_dm.h"
#include "core/zeroed_array.h"

#include <array>
#include <cstdint>
#include <memory>

// Six main numbers in ascending order, one byte each.
using tcombo = six_numbers;

// A two-zone ticket: six main numbers, the special number, the prize level (0 none, 1..6).
struct tticket {
    std::array<uint8_t, 6> reds{};
    uint8_t blue = 0;
    uint8_t level = 0;
};

struct tzh_state {
    static constexpr int32_t main_room = 80;           // flags per main number, 1-based
    static constexpr int32_t key_numbers = 40;         // numbers with history weights
    static constexpr int32_t result_room = 3838380;    // C(40, 6): every combination of the largest pool
    static constexpr int32_t ticket_room = 50000;
    static constexpr int32_t blue_room = 40;
    static constexpr int32_t page_size = 10000;
    static constexpr int32_t randkey_limit = 200000000;
    static constexpr int32_t hist_slots = 65536;
    static constexpr int32_t hist_mask = hist_slots - 1;
    static constexpr int32_t hist_probes = 65535;
    static constexpr uint8_t hist_used = 200;

    // The stores are allocated here, once, and never resized; every count starts at 0, no main
    // number is selectable or fixed and the history table is empty.
    tzh_state();
    tzh_state(const tzh_state&) = delete;
    tzh_state& operator=(const tzh_state&) = delete;

    // ---- main-number choice: -1 = selectable / fixed, 0 = not; index 1..main_room ----
    std::array<int32_t, main_room + 1> kxflag{};
    std::array<int32_t, main_room + 1> dmflag{};
    // Every number 1..max selectable, none fixed (numbers above max are neither).
    void select_all_numbers(int32_t max);
    // The selectable numbers 1..max in ascending order.
    void build_kx_list(tseqlist& list, int32_t max) const;

    // The values picked with 取值 for the custom-indicator entry being edited.
    tseqlist zbvalues;

    // ---- run state of the main-number filter ----
    std::array<uint8_t, 7> placed{};  // placed[0] the count, then up to six numbers
    tcombo curzh{};                   // the combination under test
    std::unique_ptr<tcombo[]> results;  // 1..resultcount
    int32_t resultcount = 0;
    // Per result: 0 exact, else the code of a tolerated miss. Zeroed as first touched: zeroing
    // every slot at once was a good part of the start-up, for slots most runs never reach.
    zeroed_array<uint8_t> codes;
    uint8_t curcode = 0;
    int32_t passcount = 0;
    int32_t exactend = 0;
    int32_t retestpos = 0;
    uint8_t dancount = 0;
    int32_t page = 0;
    int32_t pagecount = 0;
    int64_t starttick = 0;  // microseconds
    int64_t elapsed = 0;    // microseconds

    // ---- special numbers: results 1..bluecount, and per number the code of its last tolerated miss ----
    std::array<uint8_t, blue_room + 1> blues{};
    int32_t bluecount = 0;
    std::array<uint8_t, blue_room + 1> bluecodes{};

    // ---- two-zone tickets, 1..ticketcount (zeroed as first touched: a ticket of zeroes is an empty one) ----
    zeroed_array<tticket> tickets;
    int32_t ticketcount = 0;

    // ---- history table (不与历史六个主号完全相同) ----
    // Two weights per main number 1..40, each 0 <= k < 200,000,000. A set of six numbers starts
    // its probe at (Σ randkey1) AND 0xFFFF and is known by Σ randkey2; six weights below
    // 200,000,000 cannot overflow the 32-bit sum.
    std::array<int32_t, key_numbers + 1> randkey1{};
    std::array<int32_t, key_numbers + 1> randkey2{};
    std::array<uint8_t, hist_slots> histmarks{};  // hist_used = used, anything else free
    std::array<int32_t, hist_slots> histkeys{};

    // Draws the weights from the process-wide generator: randkey1 then randkey2 of each number
    // 1..40 in turn.
    void draw_randkeys();

    int32_t hist_slot(const tcombo& c) const
    {
        return (randkey1[c[0]] + randkey1[c[1]] + randkey1[c[2]] + randkey1[c[3]] + randkey1[c[4]] + randkey1[c[5]]) &
               hist_mask;
    }
    int32_t hist_key(const tcombo& c) const
    {
        return randkey2[c[0]] + randkey2[c[1]] + randkey2[c[2]] + randkey2[c[3]] + randkey2[c[4]] + randkey2[c[5]];
    }

    // Stores the key in the first free slot from `start` on (at most 65,535 probes, the next slot
    // being (slot + 1) AND 0xFFFF). Equal keys are not merged. False, nothing stored, when every
    // probed slot is used.
    bool hist_add(int32_t start, int32_t key);
    // True when the key is met on the probe path from `start` up to the first free slot (at
    // most 65,535 probes). Runs once per enumerated combination: no allocation, no branch but
    // the probe.
    bool hist_find(int32_t start, int32_t key) const
    {
        uint32_t s = uint32_t(start) & uint32_t(hist_mask);
        for (int32_t n = 0; n < hist_probes; ++n) {
            if (histmarks[s] != hist_used)
                return false;
            if (histkeys[s] == key)
                return true;
            s = (s + 1) & uint32_t(hist_mask);
        }
        return false;
    }
    bool hist_contains(const tcombo& c) const { return hist_find(hist_slot(c), hist_key(c)); }

    // Every mark and key back to 0.
    void hist_clear();
    // Empties the table and records the six main numbers of every draw of `store`, from its last
    // draw to its first. A draw holding a number outside 1..40 is not recorded (no weight).
    void hist_fill(const t_s_dm& store);
};
