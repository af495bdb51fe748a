#include "core/combination_stats.h"

#include "core/checks.h"
#include "core/condition_state.h"
#include "core/lists.h"

#include <cmath>

thash::thash()
    : keys(std::make_unique_for_overwrite<int32_t[]>(size_t(slot_count))),
      states(std::make_unique_for_overwrite<uint8_t[]>(size_t(slot_count)))
{
    clear();
}

void thash::clear()
{
    std::fill_n(keys.get(), slot_count, -1);
    std::fill_n(states.get(), slot_count, uint8_t(st_empty));
}

int32_t thash::find(int32_t hash, int32_t key, int32_t& slot) const
{
    uint32_t at = uint32_t(hash) & uint32_t(slot_mask);
    for (int32_t i = 0; i < slot_count; ++i) {
        // An empty slot ends the run before its key is compared: an empty slot's -1 must never
        // be taken for a stored key.
        const uint8_t st = states[at];
        if (st == st_empty) {
            slot = int32_t(at);
            return st_empty;
        }
        if (keys[at] == key) {
            slot = int32_t(at);
            return st;
        }
        at = (at + 1) & uint32_t(slot_mask);
    }
    slot = -1;
    return -1;
}

bool thash::insert(int32_t hash, int32_t key)
{
    VZ_CHECK(key != -1, "no stored key reads like an empty slot");
    int32_t slot = -1;
    if (find(hash, key, slot) != st_empty)
        return false;
    keys[size_t(slot)] = key;
    states[size_t(slot)] = st_present;
    return true;
}

bool thash::mark(int32_t hash, int32_t key)
{
    int32_t slot = -1;
    if (find(hash, key, slot) != st_present)
        return false;
    states[size_t(slot)] = st_marked;
    return true;
}

uint8_t count_diff_gaps(const six_numbers& numbers)
{
    std::array<int32_t, 5> gaps{};
    uint8_t distinct = 0;
    for (size_t i = 1; i < numbers.size(); ++i) {
        const int32_t gap = int32_t(numbers[i]) - int32_t(numbers[i - 1]);
        if (std::find(gaps.begin(), gaps.begin() + distinct, gap) == gaps.begin() + distinct)
            gaps[distinct++] = gap;
    }
    return distinct;
}

void mean_sd(float& mean, float& sd, const six_numbers& numbers)
{
    // Each step is worked in extended precision and stored as a float, the way the values
    // the conditions were tuned on came about; a plain double or float sum can differ in the
    // last bit and move a combination across a typed bound.
    float sum = 0.0f;
    for (uint8_t n : numbers)
        sum = float((long double)sum + (long double)n);
    mean = float((long double)sum / 6.0L);
    float squares = 0.0f;
    for (uint8_t n : numbers) {
        const long double d = (long double)n - (long double)mean;
        squares = float((long double)squares + d * d);
    }
    sd = float(std::sqrt((long double)squares / 6.0L));
}

namespace {

// Walks back from the current draw over the given fields until every number of 1..top has been
// seen or the first draw has been read.
template <size_t Fields>
void omission_table(std::array<int32_t, 41>& omissions, const t_s_dm& s, int32_t top,
                    const std::array<int, Fields>& fields)
{
    omissions.fill(0);
    top = std::clamp(top, 0, 40);
    std::array<bool, 41> found{};
    int32_t found_count = 0;
    int32_t distance = 0;
    for (int32_t r = std::min(s.recno(), s.recordcount()); r >= 1 && found_count < top; --r) {
        const tdrawrec& d = s.record(r);
        for (int f : fields) {
            const int32_t n = d[f];
            if (n >= 1 && n <= top && !found[size_t(n)]) {
                found[size_t(n)] = true;
                omissions[size_t(n)] = distance;
                ++found_count;
            }
        }
        ++distance;
    }
}

} // namespace

void red_yl_table(std::array<int32_t, 41>& omissions, const t_s_dm& s)
{
    omission_table(omissions, s, red_max, std::array<int, 6>{1, 2, 3, 4, 5, 6});
}

void blue_yl_table(std::array<int32_t, 41>& omissions, const t_s_dm& s)
{
    omission_table(omissions, s, blue_max, std::array<int, 1>{tdrawrec::blue});
}

void order_by_frequency(std::span<int32_t> values, int32_t& count, uint8_t order)
{
    if (values.empty()) {
        count = 0;
        return;
    }
    count = std::clamp(count, 0, int32_t(values.size()) - 1);
    std::array<int32_t, 1000> freq{};
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t v = values[size_t(i)];
        if (v >= 0 && v < 1000)
            ++freq[size_t(v)];
    }
    // At most 1000 distinct values fit the list's 2001 entries; ascending value order going in
    // is what the stable sort keeps for equal frequencies.
    static thread_local tsortseqlist sorted;
    sorted.clear();
    for (int32_t v = 0; v < 1000; ++v)
        if (freq[size_t(v)] > 0)
            sorted.adddata(v, float(freq[size_t(v)]));
    sorted.sort(order != 1);
    count = sorted.count();
    for (int32_t i = 1; i <= count; ++i)
        values[size_t(i)] = sorted.get(i).data;
}

void clear_selfcond_list()
{
    for (tselfcondnode& node : selfcond.nodes)
        node.count = 0;
    selfcond.count = 0;
}

void clear_wsset_list()
{
    for (twssetnode& node : wsset.nodes)
        node.count = 0;
    wsset.count = 0;
}
