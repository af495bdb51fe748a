// The plain cover: every scan counts the subsets of every remaining candidate in the hash set.
// It is the reference the ranked cover is held to; a 33-number matrix takes it hours.
#include "combination/matrix_cover.h"

#include <algorithm>

// Sums one weight per number, so the order of the numbers does not matter; a number above
// key_numbers adds 0. The hash set is handed only this sum and the one of key_of, so insert, find
// and mark must all use the same n.
int32_t txzjz::hash_of(const tmatrixset& s, int32_t n) const
{
    int32_t h = 0;
    for (int32_t i = 0; i < n; ++i)
        h += s[size_t(i)] <= tzh_state::key_numbers ? key1_[s[size_t(i)]] : 0;
    return h;
}

int32_t txzjz::key_of(const tmatrixset& s, int32_t n) const
{
    int32_t h = 0;
    for (int32_t i = 0; i < n; ++i)
        h += s[size_t(i)] <= tzh_state::key_numbers ? key2_[s[size_t(i)]] : 0;
    return h;
}

void txzjz::combo_subsets(int32_t position, int32_t k)
{
    // The candidate's own numbers take the place of kx_list; no number of it is fixed here, so
    // every k-subset comes out, also those without a fixed number (no set of the phase).
    const tmatrixset& cand = xzcands[size_t(position)];
    kx_list.clear();
    for (uint8_t n : cand)
        if (n != 0)
            kx_list.add(n);
    subcount = 0;
    std::array<uint8_t, 7> at{};
    auto walk = [&](auto& self, int32_t pos) -> void {
        // Gives up when the pos - 1 numbers left cannot fill the set. With six numbers and k = 5
        // the walk starts at pos 7 and may leave out one number, which yields 6 subsets; k = 4
        // yields 15.
        if (at[0] > k || pos + at[0] < k + 1)
            return;
        if (at[0] == k) {
            tmatrixset s{};
            std::copy_n(at.begin() + 1, k, s.begin());
            // The walk takes numbers from the end of the list, so they arrive descending here.
            std::sort(s.begin(), s.begin() + k);
            if (subcount < subbuf.size())
                subbuf[subcount++] = s;
            return;
        }
        if (pos == 1)
            return;
        at[size_t(++at[0])] = uint8_t(kx_list.get(pos - 1));
        self(self, pos - 1);
        --at[0];
        self(self, pos - 1);
    };
    walk(walk, kx_list.count() + 1);
}

bool txzjz::xzjz_cover_literal(int32_t type, bool filtered)
{
    const tmatrix_type& t = matrix_types[size_t(type)];
    const int32_t k = t.k;
    int32_t covered = 0;
    // Above every possible count, so a phase without the first-pick shortcut scans all its
    // candidates once.
    int32_t bound = 100000;
    int32_t c = xzcandcount;
    exactend = 0;
    tmatrix_phase phase{type, xzcandcount, xzsubcount, 0, 0};
    for (int32_t s = 1; s <= xzsubcount; ++s)
        xzhash->insert(hash_of(xzsubsets[size_t(s)], k), key_of(xzsubsets[size_t(s)], k));
    const bool tests = filtered && type != 3 && test_;
    // The last candidate lands in slot i, so a scan that removes must look at i again before
    // moving on.
    auto remove = [&](int32_t i) {
        xzcands[size_t(i)] = xzcands[size_t(c)];
        --c;
    };
    bool stop = false;
    while (covered < xzsubcount && !stop) {
        if (c <= 0)
            break;
        int32_t best = -1, pick = 0;
        uint8_t code = 0;
        if (type != 4 && firstpick == -1) {
            firstpick = 0;
            if (tests) {
                while (c > 0 && !test_(xzcands[1], code))
                    remove(1);
                if (c == 0)
                    break;
            }
            best = 6;
            pick = 1;
        } else {
            for (int32_t i = 1; i <= c;) {
                combo_subsets(i, k);
                int32_t fresh = 0, old = 0;
                for (uint8_t j = 0; j < subcount; ++j) {
                    int32_t slot = 0;
                    const int32_t st = xzhash->find(hash_of(subbuf[j], k), key_of(subbuf[j], k), slot);
                    fresh += st == thash::st_present ? 1 : 0;
                    old += st == thash::st_marked ? 1 : 0;
                }
                // Dropping is final: picks only turn uncovered sets into covered ones, so fresh
                // never rises and old never falls.
                if (fresh == 0 || (old > 0 && t.no_overlap)) {
                    if (c == 1) {
                        stop = true;
                        break;
                    }
                    remove(i);
                    continue;
                }
                // Strictly greater, so the earliest of equal candidates wins, and the test runs
                // only for one that would take the lead.
                if (fresh > best) {
                    uint8_t cc = 0;
                    if (tests && !test_(xzcands[size_t(i)], cc)) {
                        remove(i);
                        if (c == 0) {
                            stop = true;
                            break;
                        }
                        continue;
                    }
                    best = fresh;
                    pick = i;
                    code = cc;
                    // With k = 5 no count exceeds 6 and counts only fall, so a candidate that
                    // equals the previous pick's count cannot be beaten and the scan may end.
                    if (best == bound)
                        break;
                }
                ++i;
            }
            if (stop || best == -1)
                break;
        }
        bound = best;
        // The pick is stored and its subsets marked before remove(pick) overwrites its slot.
        add_pick(xzcands[size_t(pick)], filtered, code);
        combo_subsets(pick, k);
        for (uint8_t j = 0; j < subcount; ++j)
            if (xzhash->mark(hash_of(subbuf[j], k), key_of(subbuf[j], k)))
                ++covered;
        remove(pick);
    }
    // Counts this phase alone, because generate empties results between the two phases of type 3.
    phase.picks = int32_t(results.size());
    phase.covered = covered;
    phases.push_back(phase);
    return covered >= xzsubcount;
}
