/*
 * Handles the main-number choice and a hash table of past draws. draw_randkeys gives each number
 * two weights; hist_fill sums them per draw into a start slot and a key, which hist_add stores by
 * linear probing. Weights must be drawn before hist_fill, and redrawing them calls for a refill,
 * since stored keys would no longer match.
 */
#include "combination/zh_state.h"

#include <type_traits>

#include "core/random.h"

#include <algorithm>

tzh_state::tzh_state()
    : results(std::make_unique_for_overwrite<tcombo[]>(size_t(result_room) + 1)),
      codes(make_zeroed_array<uint8_t>(size_t(result_room) + 1)),
      tickets(make_zeroed_array<tticket>(size_t(ticket_room) + 1))
{
    static_assert(std::is_aggregate_v<tticket>, "zero bytes make the tickets: an empty ticket must be all zero bytes");
}

void tzh_state::select_all_numbers(int32_t max)
{
    // Runs on past max to main_room, so flags left from a larger choice are cleared.
    for (int32_t n = 1; n <= main_room; ++n) {
        kxflag[size_t(n)] = n <= max ? -1 : 0;
        dmflag[size_t(n)] = 0;
    }
}

void tzh_state::build_kx_list(tseqlist& list, int32_t max) const
{
    list.clear();
    for (int32_t n = 1; n <= std::min(max, main_room); ++n)
        if (kxflag[size_t(n)] != 0)
            list.add(n);
}

void tzh_state::draw_randkeys()
{
    for (int32_t n = 1; n <= key_numbers; ++n) {
        randkey1[size_t(n)] = random_below(randkey_limit);
        randkey2[size_t(n)] = random_below(randkey_limit);
    }
}

bool tzh_state::hist_add(int32_t start, int32_t key)
{
    uint32_t s = uint32_t(start) & uint32_t(hist_mask);
    for (int32_t n = 0; n < hist_probes; ++n) {
        if (histmarks[s] != hist_used) {
            histmarks[s] = hist_used;
            histkeys[s] = key;
            return true;
        }
        // Wraps from slot 65535 to 0, the same path hist_find walks.
        s = (s + 1) & uint32_t(hist_mask);
    }
    return false;
}

void tzh_state::hist_clear()
{
    histmarks.fill(0);
    histkeys.fill(0);
}

void tzh_state::hist_fill(const t_s_dm& store)
{
    hist_clear();
    for (int32_t r = store.recordcount(); r >= 1; --r) {
        const tdrawrec& d = store.record(r);
        tcombo c{};
        bool weighed = true;
        for (int i = 0; i < 6; ++i) {
            const int32_t n = d[tdrawrec::red1 + i];
            weighed = weighed && n >= 1 && n <= key_numbers;
            // Once one number is out of range, it and the rest become 0 and the draw is skipped
            // whole.
            c[size_t(i)] = uint8_t(weighed ? n : 0);
        }
        if (weighed)
            hist_add(hist_slot(c), hist_key(c));
    }
}
