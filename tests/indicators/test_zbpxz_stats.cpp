// The statistics of the omission, segment, occurrence and item pages on small stores built here,
// and the one-pass omission statistics against a plain walk over the real history.
#include "core/evaluation.h"
#include "indicators/zbpxz_stats.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace zbpxz_stats;

namespace {

// Issues 2010001 on with the given values, the cursor on the last draw.
t_s_dm store_of(const std::vector<int32_t>& values)
{
    // Records are numbered from 1 while the vector starts at 0, so values[0] goes to record 1 with
    // issue 2010001, and record n has issue 2010000 + n.
    t_s_dm s;
    s.setrecordcount(int32_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        s.record(int32_t(i) + 1)[tdrawrec::issue] = 2010001 + int32_t(i);
        s.record(int32_t(i) + 1)[tdrawrec::value] = values[i];
    }
    s.last();
    return s;
}

// The real history with z_hz as the analysed series.
const t_s_dm& real_hz()
{
    // Built once, on the first call. The cursor moves to each draw before getzb, which is given no
    // record number. Tests that move the cursor or write need their own copy, as the reference is
    // const.
    static const t_s_dm s = [] {
        t_s_dm h;
        vztest::load_shared_history(h);
        for (int32_t n = 1; n <= h.recordcount(); ++n) {
            h.setrecno(n);
            h.record(n)[tdrawrec::value] = getzb(u"z_hz", h);
        }
        h.last();
        return h;
    }();
    return s;
}

// The statistics read plainly: the walk back from the range end for every value and from every
// draw of the range.
int32_t reference_stats(t_s_dm& s, int32_t qzfrom, int32_t qzto, int32_t from, int32_t to, cur_yl_table& cur,
                        ylcs_table& stats)
{
    // Entries are reset over the whole table, but the statistics only for qzfrom..qzto. Draw
    // values index both tables unchecked, so each must lie in 0..ylcs_size - 1.
    for (int32_t i = 0; i < ylcs_size; ++i)
        cur[size_t(i)] = {i, 0};
    for (int32_t v = qzfrom; v <= qzto; ++v) {
        // gap_before leaves out the draw it starts from, so 1 is added for the range's last draw.
        // That is wrong only for the value drawn there, which is set to 0 after the loop.
        cur[size_t(v)].n = gap_before(s, from, to, to, v) + 1;
        // The start values -1 and 99999 give way to the first gap found. A largest still at -1
        // later means the value never came in the range.
        stats[size_t(v)] = {0, -1, 99999, 0, 0};
    }
    const int32_t b = record_of(s, to), a = record_of(s, from);
    cur[size_t(s.record(b)[tdrawrec::value])].n = 0;
    std::vector<int64_t> sum(ylcs_size);
    // The record bound is tested first, so no issue is read past the last record when the range
    // ends at the newest draw.
    for (int32_t j = a; j <= s.recordcount() && s.record(j)[tdrawrec::issue] <= to; ++j) {
        const int32_t v = s.record(j)[tdrawrec::value];
        const int32_t g = gap_before(s, from, to, s.record(j)[tdrawrec::issue], v);
        ylcs_record& r = stats[size_t(v)];
        ++r.count;
        r.largest = std::max(r.largest, g);
        r.smallest = std::min(r.smallest, g);
        sum[size_t(v)] += g;
        r.last = g;
    }
    for (int32_t v = qzfrom; v <= qzto; ++v) {
        ylcs_record& r = stats[size_t(v)];
        if (r.largest == -1)
            r.largest = r.average = r.smallest = r.last = never;
        else
            r.average = int32_t(round_half_even(sum[size_t(v)], r.count));
    }
    // Both ends count. A range ending before it starts gives zero or less: records 4 to 2 give 2 -
    // 4 + 1 = -1.
    return b - a + 1;
}

TEST(omission_stats, FourDrawsAndOneDraw)
{
    t_s_dm s = store_of({7, 3, 5, 3, 3});
    // Puts the cursor off the last draw, so the later check can tell a restored cursor from one
    // left at the end.
    s.setrecno(3);
    cur_yl_table cur;
    ylcs_table st;
    // The range 2010002..2010005 holds 3, 5, 3, 3; the 7 before it is outside.
    EXPECT_EQ(calc_ylcs_stats(s, 0, 9, 2010002, 2010005, cur, st), 4);
    // Value 3 comes at draws 2, 4 and 5 with gaps 0, 1 and 0. The gap at draw 2 is 0 because the
    // range starts there, and the average 1/3 rounds to 0.
    EXPECT_EQ(st[3], (ylcs_record{3, 1, 0, 0, 0}));
    EXPECT_EQ(cur[3], (value_pair{3, 0}));
    // Two draws, 4 and 5, follow the only 5. Its statistics show 1 instead, the gap before it
    // came.
    EXPECT_EQ(cur[5], (value_pair{5, 2}));
    EXPECT_EQ(st[5], (ylcs_record{1, 1, 1, 1, 1}));
    EXPECT_EQ(cur[7].n, 4);  // absent from the range: every draw of it
    EXPECT_EQ(st[7], (ylcs_record{0, never, never, never, never}));
    EXPECT_EQ(s.recno(), 3);

    EXPECT_EQ(gap_before(s, 2010002, 0, 2010005, 5), 1);
    EXPECT_EQ(gap_before(s, 2010002, 0, 2010003, 7), 1);  // stops at the range's first issue
    // Also 1, but for another reason: the walk passes draw 2 and then finds the 7 at draw 1, where
    // the call above ran into the range's start.
    EXPECT_EQ(gap_before(s, 2010001, 0, 2010003, 7), 1);
    EXPECT_EQ(gap_before(s, 2010001, 0, 2010003, 9), 2);  // and at the first draw

    EXPECT_EQ(calc_ylcs_stats(s, 0, 9, 2010003, 2010003, cur, st), 1);
    EXPECT_EQ(cur[5].n, 0);
    EXPECT_EQ(st[5], (ylcs_record{1, 0, 0, 0, 0}));
    for (int32_t v : {0, 3, 7, 9})
        EXPECT_EQ(cur[v].n, 1) << v;

    // A range ending before it starts counts nothing and has no percentage base.
    EXPECT_EQ(calc_ylcs_stats(s, 0, 9, 2010004, 2010002, cur, st), -1);
    EXPECT_EQ(st[3].count, 0);
    EXPECT_EQ(cur[3].n, 0);  // the value of the range's last draw
    EXPECT_EQ(cur[5].n, 1);
}

TEST(omission_stats, ValuesOutsideTheTablesAreSkipped)
{
    t_s_dm s = store_of({-999, 4, 2500, 4, -999});
    cur_yl_table cur;
    ylcs_table st;
    // The skipped values get no table entry, yet their draws still count. The result is 5, the two
    // 4s each have a gap of 1, and values 0 and 2000 are omitted for all 5 draws.
    EXPECT_EQ(calc_ylcs_stats(s, -999, 2500, 2010001, 2010005, cur, st), 5);
    EXPECT_EQ(st[4], (ylcs_record{2, 1, 1, 1, 1}));
    EXPECT_EQ(cur[4].n, 1);
    EXPECT_EQ(cur[0].n, 5);
    EXPECT_EQ(cur[2000].n, 5);
}

TEST(omission_stats, OnePassEqualsTheWalksOnTheRealHistory)
{
    t_s_dm s = real_hz();
    const int32_t n = s.recordcount();
    const auto issue = [&s](int32_t rec) { return s.record(rec)[tdrawrec::issue]; };
    // Record numbers, not issues: the whole history, its last 100 draws, a stretch in the middle,
    // two neighbouring draws and a single draw.
    const std::pair<int32_t, int32_t> ranges[] = {{1, n}, {n - 99, n}, {700, 1500}, {1200, 1201}, {2000, 2000}};
    for (const auto& [a, b] : ranges) {
        s.setrecno(n - 36);
        cur_yl_table fast, slow;
        ylcs_table fs, ss;
        const int32_t df = calc_ylcs_stats(s, 21, 183, issue(a), issue(b), fast, fs);
        EXPECT_EQ(s.recno(), n - 36);
        EXPECT_EQ(df, reference_stats(s, 21, 183, issue(a), issue(b), slow, ss));
        EXPECT_EQ(df, b - a + 1);
        for (int32_t v = 21; v <= 183; ++v) {
            ASSERT_EQ(fast[size_t(v)], slow[size_t(v)]) << a << ".." << b << " value " << v;
            ASSERT_EQ(fs[size_t(v)], ss[size_t(v)]) << a << ".." << b << " value " << v;
        }
    }
}

TEST(omission_stats, SortingIsStableAndMovesTheStatisticsAlong)
{
    cur_yl_table cur;
    ylcs_table st;
    for (int32_t i = 0; i < ylcs_size; ++i) {
        cur[size_t(i)] = {i, 0};
        // The count holds the value itself, so after a sort any statistics row parted from its
        // value shows up as a mismatch.
        st[size_t(i)] = {i, 0, 0, 0, 0};
    }
    const int32_t omissions[] = {4, 1, 4, 0, 1, 4};  // values 10..15
    for (int32_t v = 10; v <= 15; ++v)
        cur[size_t(v)].n = omissions[v - 10];
    // The key takes a position and reads cur as it stands, the same table that sort_positions
    // rearranges.
    const auto key = [&cur](int32_t p) { return cur[size_t(p)].n; };
    const auto order = [&cur] {
        std::vector<int32_t> o;
        for (int32_t p = 10; p <= 15; ++p)
            o.push_back(cur[size_t(p)].value);
        return o;
    };
    sort_positions(10, 15, key, true, cur, st);
    EXPECT_EQ(order(), (std::vector<int32_t>{13, 11, 14, 10, 12, 15}));
    // Descending is not the reverse of ascending: ties keep the order they had, so the three 4s
    // stay 10, 12, 15 and the two 1s stay 11, 14.
    sort_positions(10, 15, key, false, cur, st);
    EXPECT_EQ(order(), (std::vector<int32_t>{10, 12, 15, 11, 14, 13}));
    for (int32_t p = 10; p <= 15; ++p)
        EXPECT_EQ(st[size_t(p)].count, cur[size_t(p)].value);
    sort_positions(10, 15, [&cur](int32_t p) { return cur[size_t(p)].value; }, true, cur, st);
    EXPECT_EQ(order(), (std::vector<int32_t>{10, 11, 12, 13, 14, 15}));
    // Positions just outside 10..15 must not move.
    EXPECT_EQ(cur[9], (value_pair{9, 0}));
    EXPECT_EQ(cur[16], (value_pair{16, 0}));
}

TEST(omission_columns, OmissionsAndTheirChangeAroundTheCursor)
{
    t_s_dm s = store_of({1, 2, 1, 1, 3, 2, 1});
    for (int32_t n = 1; n <= 7; ++n)
        s.record(n)[tdrawrec::value_yl] = 77;  // stale
    // With the cursor on draw 4 the columns are filled from draw 2 to the last draw, not just up
    // to the cursor.
    s.setrecno(4);
    calc_yl_columns(s);
    EXPECT_EQ(s.recno(), 4);
    EXPECT_EQ(s.record(1)[tdrawrec::value_yl], 77);  // more than 2 back: untouched
    const int32_t yl[] = {1, 1, 0, 4, 3, 2};   // draws 2..7
    // The change is the absolute difference from the previous draw's omission: |1 - 77| = 76 at
    // draw 2 and |3 - 4| = 1 at draw 6.
    const int32_t zf[] = {76, 0, 1, 4, 1, 1};  // draw 2 reads draw 1's stale omission
    for (int32_t n = 2; n <= 7; ++n) {
        EXPECT_EQ(s.record(n)[tdrawrec::value_yl], yl[n - 2]) << n;
        EXPECT_EQ(s.record(n)[tdrawrec::value_ylzf], zf[n - 2]) << n;
    }
    s.setrecno(1);
    calc_yl_columns(s);
    EXPECT_EQ(s.record(1)[tdrawrec::value_yl], 0);
    EXPECT_EQ(s.record(1)[tdrawrec::value_ylzf], 0);
    EXPECT_EQ(s.record(2)[tdrawrec::value_ylzf], 1);
}

// Each draw of the value gives a point with the gap before it. If the last draw has another value,
// a final point at its issue counts the draws since, that one included: in 2, 1, 1, 3 the value 2
// ends with omission 3.
TEST(value_omissions, EntriesFinalEntryAndFirstShown)
{
    struct row {
        std::vector<int32_t> values;
        int32_t v;
        std::vector<dg_point> points;
    };
    const row rows[] = {
        {{1, 2, 2, 3, 2}, 9, {{2010005, 5}}},                                  // never drawn
        {{1, 2, 2, 3, 2}, 2, {{2010002, 1}, {2010003, 0}, {2010005, 1}}},       // last draw has it
        {{2, 1, 1, 3}, 2, {{2010001, 0}, {2010004, 3}}},                       // final: after it
        {{1, 1, 5}, 1, {{2010001, 0}, {2010002, 0}, {2010003, 1}}},
    };
    for (const row& r : rows) {
        const t_s_dm s = store_of(r.values);
        const dg_series d = calc_value_omissions(s, r.v);
        EXPECT_EQ(d.points, r.points) << r.v;
        int32_t largest = 0;
        for (const dg_point& p : r.points)
            largest = std::max(largest, p.omission);
        EXPECT_EQ(d.largest, largest);
        EXPECT_EQ(d.first, 1);
    }
    // At most the newest 36 entries are shown: 50 entries start at 50 - 35 = 15, and up to 36
    // entries start at 1.
    const std::pair<int, int32_t> firsts[] = {{50, 15}, {37, 2}, {36, 1}, {35, 1}};
    for (const auto& [entries, first] : firsts) {
        const t_s_dm s = store_of(std::vector<int32_t>(size_t(entries), 4));
        const dg_series d = calc_value_omissions(s, 4);
        EXPECT_EQ(int(d.points.size()), entries);
        EXPECT_EQ(d.first, first) << entries;
    }
    EXPECT_TRUE(calc_value_omissions(t_s_dm(), 1).points.empty());
}

TEST(segments, LengthsFromTheNewestDraw)
{
    struct row {
        int draws;
        int32_t length, offset;
        std::vector<int32_t> lengths;  // newest first
    };
    // The offset shortens the newest segment (5 - 1 = 4) and the oldest takes what is left. Offset
    // -1 gives a newest segment of 1, while 7, beyond the length, acts like 0 and does not wrap
    // round.
    const row rows[] = {
        {23, 5, 1, {4, 5, 5, 5, 4}}, {20, 5, 0, {5, 5, 5, 5}}, {20, 5, 5, {5, 5, 5, 5}},
        {20, 5, -1, {1, 5, 5, 5, 4}}, {20, 5, 7, {5, 5, 5, 5}}, {3, 5, 0, {3}},
    };
    for (const row& r : rows) {
        std::vector<int32_t> values(size_t(r.draws));
        for (int i = 0; i < r.draws; ++i)
            values[size_t(i)] = i;
        t_s_dm s = store_of(values);
        // Segments are laid out from the newest draw wherever the cursor stands, and the cursor
        // must stay put.
        s.setrecno(2);
        const std::vector<segment> g = calc_segments(s, r.length, r.offset, u"区段总和");
        EXPECT_EQ(s.recno(), 2);
        std::vector<int32_t> lengths;
        for (const segment& x : g)
            lengths.push_back(x.length);
        EXPECT_EQ(lengths, r.lengths) << r.draws << " " << r.offset;
        // Each segment runs from its oldest to its newest issue and sums its values.
        int32_t newest = r.draws - 1;
        // Values equal the 0-based draw index, so a segment's sum is that of consecutive numbers.
        // For 23 draws the newest segment holds 19..22: (22 + 19) * 4 / 2 = 82.
        for (const segment& x : g) {
            EXPECT_EQ(x.to_issue, 2010001 + newest);
            EXPECT_EQ(x.from_issue, 2010001 + newest - x.length + 1);
            EXPECT_EQ(x.stat, (newest + newest - x.length + 1) * x.length / 2);
            newest -= x.length;
        }
    }
    // All six values differ, so no segment has anything in common to count.
    t_s_dm s = store_of({1, 2, 3, 4, 5, 6});
    for (const segment& x : calc_segments(s, 3, 0, u"相同个数"))
        EXPECT_EQ(x.stat, 0);
}

TEST(occurrence_counts, RecentDrawsAndCustomRanges)
{
    std::vector<int32_t> values(200);
    for (int i = 0; i < 200; ++i)
        values[size_t(i)] = i % 4 == 0 ? 1200 : i % 4;  // every fourth above the table
    t_s_dm s = store_of(values);
    count_table c;
    // The result is the number of draws asked for, 300, though the store has 200. Of those, the 50
    // with value 1200 are dropped, not put in the entry for 1000, which leaves 150.
    EXPECT_EQ(count_values(s, false, 300, 0, 0, c), 300);
    EXPECT_EQ(c[1].n + c[2].n + c[3].n, 150);
    EXPECT_EQ(c[1000].n, 0);
    EXPECT_EQ(count_values(s, false, 10, 0, 0, c), 10);  // draws 191..200: values 3,0,1,2,...
    EXPECT_EQ(c[3].n, 3);
    EXPECT_EQ(c[1].n, 2);
    EXPECT_EQ(count_values(s, true, 0, 2010002, 2010004, c), 3);
    EXPECT_EQ(c[1].n, 1);
    EXPECT_EQ(c[2].n, 1);
    EXPECT_EQ(c[3].n, 1);
    EXPECT_EQ(c[7], (value_pair{7, 0}));
    // The reversed range gives 2 - 4 + 1 = -1, and the counts of the call before must be cleared
    // as well.
    EXPECT_EQ(count_values(s, true, 0, 2010004, 2010002, c), -1);
    EXPECT_EQ(c[1].n + c[2].n + c[3].n, 0);
}

TEST(item_stats, ZonesPrimesParityAndRemainders)
{
    struct zones_row {
        int32_t lo, hi, z;
        std::vector<int32_t> bounds;
    };
    // Zone k runs from bounds[k] + 1 to bounds[k + 1], so the first bound is lo - 1. The last zone
    // takes the remainder: 1..10 in three gives 1-3, 4-6 and 7-10.
    const zones_row zr[] = {{1, 33, 3, {0, 11, 22, 33}}, {1, 10, 3, {0, 3, 6, 10}}, {0, 6, 2, {-1, 2, 6}}};
    for (const zones_row& r : zr) {
        const auto b = item_zones(r.lo, r.hi, r.z);
        EXPECT_EQ(std::vector<int32_t>(b.begin(), b.begin() + r.z + 1), r.bounds);
    }

    const t_s_dm s = store_of({0, 1, 2, 3, 4, 9, 10, 11, -3, -4});
    const auto counts = [&s](item_kind k, int32_t n, int32_t start = 10) {
        // Counts the n draws ending at record start, fewer if the store begins sooner. Only the
        // classes lo..hi of the result are compared.
        const item_counts c = count_items(s, k, 3, 3, 1, 10, start, n);
        return std::vector<int32_t>(c.c.begin() + c.lo, c.c.begin() + c.hi + 1);
    };
    EXPECT_EQ(counts(item_kind::odd_even, 100), (std::vector<int32_t>{4, 6}));   // -3 counts as even
    EXPECT_EQ(counts(item_kind::prime, 100), (std::vector<int32_t>{4, 6}));      // 1 2 3 11 prime
    // Values below the range fall in the first zone, so 0, -3 and -4 join 1, 2 and 3 there to make
    // 6.
    EXPECT_EQ(counts(item_kind::zones, 100), (std::vector<int32_t>{6, 1, 2}));   // 11 in none
    EXPECT_EQ(counts(item_kind::remainder, 100), (std::vector<int32_t>{3, 3, 2}));  // negatives in none
    EXPECT_EQ(counts(item_kind::odd_even, 3), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(counts(item_kind::odd_even, 2, 2), (std::vector<int32_t>{1, 1}));
    // The total counts the draws looked at, including the 11 that belongs to no zone, so it can
    // exceed the sum of the classes.
    EXPECT_EQ(count_items(s, item_kind::zones, 3, 3, 1, 10, 10, 100).total, 10);
    EXPECT_EQ(count_items(s, item_kind::prime, 3, 3, 1, 10, 4, 0).total, 0);
}

} // namespace
