#include "core/coldhot.h"

#include <algorithm>
#include <vector>

namespace {

struct pool_lists {
    tseqlist& cold;
    tseqlist& warm;
    tseqlist& hot;
};

// Counts the pool's numbers at `field_first`..`field_last` over `window` draws back from
// `recno` (included) and sorts every number 1..pool into the three lists, the cold test first.
void classify(const t_s_dm& s, int32_t recno, int field_first, int field_last, int32_t pool,
              int32_t window, int32_t coldcs, int32_t hotcs, pool_lists lists)
{
    // The lists hold every number of the pool, so the pool cannot exceed their capacity.
    pool = std::clamp(pool, 0, tseqlist::capacity);
    std::vector<int32_t> hits(size_t(pool) + 1, 0);
    for (int32_t r = recno, taken = 0; r >= 1 && taken < window; --r, ++taken) {
        const tdrawrec& d = s.record(r);
        for (int f = field_first; f <= field_last; ++f)
            if (d[f] >= 1 && d[f] <= pool)  // a number outside the pool has no counter
                ++hits[size_t(d[f])];
    }

    lists.cold.clear();
    lists.warm.clear();
    lists.hot.clear();
    for (int32_t n = 1; n <= pool; ++n) {
        if (hits[size_t(n)] <= coldcs)
            lists.cold.add(n);
        else if (hits[size_t(n)] >= hotcs)
            lists.hot.add(n);
        else
            lists.warm.add(n);
    }
}

} // namespace

void calc_lwr(int32_t issue, t_s_dm& s)
{
    const int32_t home = s.recno();
    const int32_t home_issue = s.fieldvalue(tdrawrec::issue);

    s.setkey();
    s.setfieldvalue(tdrawrec::issue, issue);
    if (!s.gotokey())
        return;
    const int32_t found = s.recno();

    classify(s, found, tdrawrec::red1, tdrawrec::red6, red_max, red_qs, red_coldcs, red_hotcs,
             {cold_reds, warm_reds, hot_reds});
    classify(s, found, tdrawrec::blue, tdrawrec::blue, blue_max, blue_qs, blue_coldcs, blue_hotcs,
             {cold_blues, warm_blues, hot_blues});

    // Back on the remembered draw as a search by its issue would put it, but by record number,
    // so a repeated issue cannot land the cursor on another draw.
    s.return_to(home, home_issue);
}

void clear_coldhot_lists()
{
    for (tseqlist* l : {&cold_reds, &warm_reds, &hot_reds, &cold_blues, &warm_blues, &hot_blues})
        l->clear();
}

void calc_lwr_latest(t_s_dm& s)
{
    // Lists of an earlier store (another type's pools) must not outlive it.
    clear_coldhot_lists();
    // Counted at the newest real draw: a prediction row is the user's guess, not a draw.
    if (const int32_t r = newest_real_draw(s); r >= 1)
        calc_lwr(s.record(r)[tdrawrec::issue], s);
}
