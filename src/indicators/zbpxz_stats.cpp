/*
 * Turns the value column of a draw store into gap, occurrence, segment and category figures. Issue
 * numbers are first turned into records: record_of looks one up by key, and range_floor finds the
 * earliest record a gap may reach back to. calc_ylcs_stats works out the current omissions and
 * then hands over to calc_omission_stats for the rest. Lookups that move the store's cursor run
 * under a cursor_keeper, while the other loops address records by number. calc_yl_columns stores
 * its results in the records themselves; the other routines hand theirs back in tables, lists or
 * numbers.
 */
#include "indicators/zbpxz_stats.h"

#include "core/evaluation.h"
#include "core/features.h"
#include "core/zones.h"

#include <cstdlib>

namespace zbpxz_stats {

namespace {

bool in_table(int32_t v, int32_t size) { return v >= 0 && v < size; }

// The first record a walk back from a later draw may count: the first whose issue is not below
// from_issue (count + 1 when there is none).
int32_t range_floor(const t_s_dm& s, int32_t from_issue)
{
    // Binary search, so issues must rise with the record number. hi starts one past the last
    // record, and an empty store gives 1.
    int32_t lo = 1, hi = s.recordcount() + 1;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (s.record(mid)[tdrawrec::issue] < from_issue)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

int32_t record_of(t_s_dm& s, int32_t issue)
{
    // An emptied store keeps the number of the draw its cursor was on, and the slots behind it
    // keep the draws it held: none of them is a draw.
    if (s.isempty())
        return 0;
    // The key search moves the cursor. recno() is evaluated for the return before keep is
    // destroyed, so the caller gets the record found and still has its own position.
    const cursor_keeper keep(s);
    s.setkey();
    s.setfieldvalue(tdrawrec::issue, issue);
    s.gotokey();
    return s.recno();
}

int32_t gap_before(t_s_dm& s, int32_t from_issue, int32_t /*to_issue*/, int32_t at_issue, int32_t v)
{
    if (s.isempty())
        return 0;
    const cursor_keeper keep(s);
    s.setkey();
    s.setfieldvalue(tdrawrec::issue, at_issue);
    s.gotokey();
    // The draw at at_issue is not part of its own gap, so the walk starts one record earlier. If
    // the values met going back are 4, 9, 2, 5 and v is 5, the result is 3.
    s.prior();
    int32_t count = 0;
    while (!s.bof() && s.fieldvalue(tdrawrec::issue) >= from_issue && s.fieldvalue(tdrawrec::value) != v) {
        ++count;
        s.prior();
    }
    return count;
}

void calc_omission_stats(t_s_dm& s, int32_t qzfrom, int32_t qzto, int32_t from_issue, int32_t to_issue,
                         ylcs_table& stats)
{
    const int32_t lo = std::max(qzfrom, 0);
    const int32_t hi = std::min(qzto, ylcs_size - 1);
    std::array<int64_t, ylcs_size> sum{};
    // Real gaps are at least 0, so a largest still at -1 after the pass marks a value that was not
    // drawn. Entries outside lo..hi keep whatever the caller had in them.
    for (int32_t v = lo; v <= hi; ++v)
        stats[size_t(v)] = {0, -1, 99999, 0, 0};
    if (s.isempty())
        return;

    // One pass forward with the latest position of every value replaces the walk back from
    // every draw: the walk stops at the previous draw with the value or below the floor.
    const int32_t floor = range_floor(s, from_issue);
    std::array<int32_t, ylcs_size> seen{};  // latest record >= floor holding the value, 0 none
    const int32_t start = record_of(s, from_issue);
    // When a draw holds from_issue, start equals floor and nothing happens here. Otherwise start
    // is the current record, and the draws from floor up to it must be entered first so that later
    // gaps can end at them.
    for (int32_t j = floor; j < start; ++j) {
        const int32_t v = s.record(j)[tdrawrec::value];
        if (in_table(v, ylcs_size))
            seen[size_t(v)] = j;
    }
    for (int32_t j = start; j <= s.recordcount() && s.record(j)[tdrawrec::issue] <= to_issue; ++j) {
        const int32_t v = s.record(j)[tdrawrec::value];
        if (!in_table(v, ylcs_size))
            continue;
        // With floor 10, a value at record 14 last seen at record 10 has gap 3 (11 to 13); if
        // unseen it has gap 4 (10 to 13). max gives 0 when start lies before floor.
        const int32_t g = seen[size_t(v)] > 0 ? j - 1 - seen[size_t(v)] : std::max(0, j - floor);
        // Records before floor are not remembered, since a gap may not reach past it.
        if (j >= floor)
            seen[size_t(v)] = j;
        if (v < lo || v > hi)
            continue;
        ylcs_record& r = stats[size_t(v)];
        ++r.count;
        r.largest = std::max(r.largest, g);
        r.smallest = std::min(r.smallest, g);
        sum[size_t(v)] += g;
        r.last = g;
    }
    for (int32_t v = lo; v <= hi; ++v) {
        ylcs_record& r = stats[size_t(v)];
        if (r.largest == -1)
            r.largest = r.average = r.smallest = r.last = never;
        else if (r.count > 0)
            r.average = int32_t(round_half_even(sum[size_t(v)], r.count));
    }
}

int32_t calc_ylcs_stats(t_s_dm& s, int32_t qzfrom, int32_t qzto, int32_t from_issue, int32_t to_issue,
                        cur_yl_table& cur_yl, ylcs_table& stats)
{
    for (int32_t i = 0; i < ylcs_size; ++i)
        cur_yl[size_t(i)] = {i, 0};
    const int32_t lo = std::max(qzfrom, 0);
    const int32_t hi = std::min(qzto, ylcs_size - 1);
    const int32_t to = record_of(s, to_issue);
    if (to >= 1) {
        // The draws after the last occurrence up to and including the range's last draw: one
        // walk back from it finds every value's latest occurrence at once.
        const int32_t floor = range_floor(s, from_issue);
        std::array<int32_t, ylcs_size> latest{};
        // Going backwards, the first hit is the latest occurrence, and the test for 0 keeps older
        // ones from replacing it. Record to is left out because its value is handled separately
        // below.
        for (int32_t j = to - 1; j >= floor; --j) {
            const int32_t v = s.record(j)[tdrawrec::value];
            if (in_table(v, ylcs_size) && latest[size_t(v)] == 0)
                latest[size_t(v)] = j;
        }
        // The final + 1 counts draw to itself: with to 20 and the latest occurrence at 17, 20 - 1
        // - 17 + 1 = 3, for draws 18, 19 and 20.
        for (int32_t v = lo; v <= hi; ++v)
            cur_yl[size_t(v)].n = (latest[size_t(v)] > 0 ? to - 1 - latest[size_t(v)] : std::max(0, to - floor)) + 1;
        // Must follow the loop above, which treated every value as missed by draw to.
        const int32_t last_value = s.record(to)[tdrawrec::value];
        if (in_table(last_value, ylcs_size))
            cur_yl[size_t(last_value)].n = 0;
    }
    calc_omission_stats(s, qzfrom, qzto, from_issue, to_issue, stats);
    // An empty store counts no draw: every current omission stays 0.
    if (s.isempty())
        return 0;
    return to - record_of(s, from_issue) + 1;
}

int32_t value_omission(const t_s_dm& s, int32_t rec)
{
    const int32_t v = s.record(rec)[tdrawrec::value];
    // k runs down to 0 when no earlier record matches, which makes the result rec - 1. For rec 10
    // with a match at 7 it is 10 - 1 - 7 = 2.
    int32_t k = rec - 1;
    while (k >= 1 && s.record(k)[tdrawrec::value] != v)
        --k;
    return rec - 1 - k;
}

void calc_yl_columns(t_s_dm& s)
{
    if (s.isempty())
        return;
    const int32_t first = std::max(1, s.recno() - 2);
    const int32_t last = std::min(s.recordcount(), first + 70);
    // Ascending order matters: from the second draw of the window on, the change is taken against
    // the omission written one step earlier.
    for (int32_t j = first; j <= last; ++j) {
        tdrawrec& d = s.record(j);
        d[tdrawrec::value_yl] = value_omission(s, j);
        const int32_t p = j > 1 ? s.record(j - 1)[tdrawrec::value_yl] : 0;
        d[tdrawrec::value_ylzf] = int32_t(std::llabs(int64_t(d[tdrawrec::value_yl]) - p));
    }
}

dg_series calc_value_omissions(const t_s_dm& s, int32_t v)
{
    dg_series out;
    int32_t prev = 0;  // the latest record with v, 0 none
    for (int32_t j = 1; j <= s.recordcount(); ++j) {
        if (s.record(j)[tdrawrec::value] != v)
            continue;
        out.points.push_back({s.record(j)[tdrawrec::issue], j - 1 - prev});
        out.largest = std::max(out.largest, out.points.back().omission);
        prev = j;
    }
    // In ten draws with v at records 3 and 7, the loop gives 2 and 3, and this step adds 10 - 7 =
    // 3. A value that was not drawn gets one entry equal to n.
    const int32_t n = s.recordcount();
    if (n >= 1 && (out.points.empty() || out.points.back().issue != s.record(n)[tdrawrec::issue])) {
        out.points.push_back({s.record(n)[tdrawrec::issue], n - prev});
        out.largest = std::max(out.largest, out.points.back().omission);
    }
    const int32_t count = int32_t(out.points.size());
    out.first = count > 36 ? count - 35 : 1;
    return out;
}

std::vector<segment> calc_segments(t_s_dm& s, int32_t length, int32_t offset, QStringView kind)
{
    std::vector<segment> out;
    if (length < 1)
        return out;
    // Length 10 and offset 3 give r = 7, so 25 draws split into 7, 10 and 8, newest first. An r of
    // 0 or below never equals i, and the newest segment then has full length.
    const int32_t r = int32_t((int64_t(length) - offset) % length);
    bool first = true;
    int32_t i = 0;
    // The walk runs backwards, so a segment's to_issue is known when it opens and its from_issue
    // only here. Resetting i makes the loop open the next segment.
    const auto close = [&](int32_t rec) {
        segment& g = out.back();
        g.from_issue = s.record(rec)[tdrawrec::issue];
        g.length = i;
        g.stat = segment_stat(g.from_issue, g.to_issue, kind, s);
        first = false;
        i = 0;
    };
    for (int32_t j = s.recordcount(); j >= 1; --j) {
        if (i == 0)
            out.push_back({0, s.record(j)[tdrawrec::issue], 0, 0});
        ++i;
        if ((i == r && first) || i == length)
            close(j);
    }
    // The oldest segment may run out of draws before reaching its length, so it is closed at
    // record 1.
    if (i > 0)
        close(1);
    return out;
}

int32_t count_values(t_s_dm& s, bool custom, int32_t n, int32_t from_issue, int32_t to_issue,
                     count_table& counts)
{
    for (int32_t i = 0; i < count_size; ++i)
        counts[size_t(i)] = {i, 0};
    const auto add = [&counts](int32_t v) {
        if (in_table(v, count_size))
            ++counts[size_t(v)].n;
    };
    if (s.isempty())
        return custom ? 0 : n;
    // If the range ends before it starts, the loop body does not run and the zero or negative draw
    // count is returned as it is.
    if (custom) {
        const int32_t b = record_of(s, to_issue);
        const int32_t a = record_of(s, from_issue);
        const int32_t draws = b - a + 1;
        for (int32_t j = a; j <= b; ++j)
            add(s.record(j)[tdrawrec::value]);
        return draws;
    }
    for (int32_t j = s.recordcount(), k = 0; j >= 1 && k < n; --j, ++k)
        add(s.record(j)[tdrawrec::value]);
    return n;
}

std::array<int32_t, 36> item_zones(int32_t qzfrom, int32_t qzto, int32_t zones)
{
    // Slot 0 is the bound before the first zone, so 36 slots leave room for 35 zones. The clamp
    // keeps the split inside the array.
    std::array<int32_t, 36> b{};
    split_zones(std::clamp(zones, 0, 35), qzfrom, qzto, b);
    return b;
}

item_counts count_items(const t_s_dm& s, item_kind kind, int32_t zones, int32_t divisor, int32_t qzfrom,
                        int32_t qzto, int32_t start, int32_t n)
{
    item_counts out;
    switch (kind) {
    case item_kind::odd_even:
    case item_kind::prime: out.lo = 0, out.hi = 1; break;
    case item_kind::remainder: out.lo = 0, out.hi = divisor - 1; break;
    case item_kind::zones: out.lo = 1, out.hi = zones; break;
    }
    const std::array<int32_t, 36> b = item_zones(qzfrom, qzto, zones);
    const auto add = [&out](int64_t category) {
        if (category >= 0 && category < item_size)
            ++out.c[size_t(category)];
    };
    for (int32_t j = std::min(start, s.recordcount()), k = 0; j >= 1 && k < n; --j, ++k) {
        // Counted before the category is known: a value above the last zone bound, or a negative
        // one under remainder, raises the total but no bar.
        ++out.total;
        const int32_t v = s.record(j)[tdrawrec::value];
        switch (kind) {
        case item_kind::odd_even: add(v % 2 == 1 ? 0 : 1); break;
        case item_kind::prime: add(is_prime(v) ? 0 : 1); break;
        case item_kind::zones:
            // The first bound not below v names the zone, so the search must go upwards. The limit
            // of 35 matches the clamp in item_zones.
            for (int32_t z = 1; z <= std::min(zones, 35); ++z)
                if (v <= b[size_t(z)]) {
                    add(z);
                    break;
                }
            break;
        case item_kind::remainder:
            // A negative value has no remainder bar.
            if (divisor > 0 && v >= 0)
                add(v % divisor);
            break;
        }
    }
    return out;
}

} // namespace zbpxz_stats
