#pragma once
// Small services shared by the combination tab, the kill and fixed-number page and the
// statistics area: the cover's hash set, statistics of one combination, current omissions,
// ordering by frequency and emptying of the user condition lists.
#include "core/shared_state.h"
#include "core/u_s_dm.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

// A set of 2^20 integer keys with a mark per key, open addressing with linear probing. The
// caller chooses the first slot (only the hash's low 20 bits count) and the key identifies the
// entry. No single key is ever removed; the whole set is cleared at once.
class thash {
public:
    static constexpr int32_t slot_count = 1 << 20;
    static constexpr int32_t slot_mask = slot_count - 1;
    enum : uint8_t { st_empty = 0, st_present = 1, st_marked = 2 };

    thash();  // every slot empty
    void clear();

    // The state (1 present, 2 marked) of the key's slot, or 0 at the first empty slot of the
    // probe run, or -1 when every slot was probed. `slot` is the slot the probe stopped at
    // (-1 for a full set).
    int32_t find(int32_t hash, int32_t key, int32_t& slot) const;
    // Stores the key with state 1; false when it is already there or the set is full.
    bool insert(int32_t hash, int32_t key);
    // Moves a present key to state 2; false when it is absent, already marked or the set is full.
    bool mark(int32_t hash, int32_t key);

    int32_t key_at(int32_t slot) const { return keys[size_t(slot)]; }
    uint8_t state_at(int32_t slot) const { return states[size_t(slot)]; }

    // One flat allocation each; keys are -1 in empty slots (callers' keys never are).
    std::unique_ptr<int32_t[]> keys;
    std::unique_ptr<uint8_t[]> states;
};

// Six main numbers, ascending; index 0 is the first number.
using six_numbers = std::array<uint8_t, 6>;

// Number of distinct gaps between neighbouring numbers: 1 to 5.
uint8_t count_diff_gaps(const six_numbers& numbers);

// Mean and population standard deviation, kept in single precision: every running sum and
// result is rounded to a float, as the standard deviation conditions compare these exact values.
void mean_sd(float& mean, float& sd, const six_numbers& numbers);

// The omission of every main number (index 1..red_max) or special number (1..blue_max) at the
// current draw of the store: 0 in that draw, 1 when last drawn the draw before, and so on; a
// number never drawn up to there keeps 0. Counts are whole ints: a number away for 300 draws
// reads 300, not the 44 a byte would wrap to. The cursor does not move.
void red_yl_table(std::array<int32_t, 41>& omissions, const t_s_dm& s = dm);
void blue_yl_table(std::array<int32_t, 41>& omissions, const t_s_dm& s = dm);

// Replaces values[1..count] by its distinct values ordered by how often each occurs (order 1
// ascending, any other order descending; equal frequencies in ascending value order) and sets
// count to their number. Values lie in 0..999; others are dropped. values[0] is not used.
void order_by_frequency(std::span<int32_t> values, int32_t& count, uint8_t order);

// Empty the number-group list `selfcond` and the tail-digit list `wsset`: the list count and
// every entry's number count become 0; the entries' value lists are kept.
void clear_selfcond_list();
void clear_wsset_list();
