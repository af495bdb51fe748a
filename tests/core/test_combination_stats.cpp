/*
 * Checks the helpers behind the statistics of six-number combinations: a fixed-size hash set with
 * marks, gap counts, mean and deviation, ordering by frequency, omission tables and the clearing
 * of the condition lists. The hash tests share one large set that is emptied before each of them,
 * while the others work on local arrays or a small draw store. The omission tables read the store
 * at its cursor and the global number limits, so both are set before the call.
 */
#include "core/combination_stats.h"
#include "core/condition_state.h"
#include "core/shared_state.h"
#include "core/u_s_dm.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

void add_draw(t_s_dm& s, int32_t issue, std::array<int32_t, 6> reds, int32_t blue)
{
    s.append();
    s.setfieldvalue(tdrawrec::issue, issue);
    for (int i = 0; i < 6; ++i)
        s.setfieldvalue(tdrawrec::red1 + i, reds[size_t(i)]);
    s.setfieldvalue(tdrawrec::blue, blue);
}

} // namespace

// ---- thash --------------------------------------------------------------------------------------

class ThashTest : public testing::Test {
protected:
    // Being static, the set keeps its contents from one test to the next. SetUp therefore clears
    // it, and the slot numbers expected below hold only for a set that starts empty.
    static thash& set()
    {
        static thash h;  // 5 MiB, built once for the suite
        return h;
    }
    void SetUp() override { set().clear(); }
};

TEST_F(ThashTest, InsertsOnceAndFindsThePresentKey)
{
    thash& h = set();
    // The start value is no possible slot, so reading 42 afterwards proves that find reports a
    // slot for an absent key too: the one where the key would go.
    int32_t slot = -7;
    EXPECT_EQ(h.find(42, 1000, slot), 0);
    EXPECT_EQ(slot, 42);
    EXPECT_TRUE(h.insert(42, 1000));
    EXPECT_FALSE(h.insert(42, 1000));
    EXPECT_EQ(h.find(42, 1000, slot), 1);
    EXPECT_EQ(slot, 42);
    EXPECT_EQ(h.key_at(42), 1000);
    EXPECT_EQ(h.state_at(42), 1);
}

TEST_F(ThashTest, MarksOnlyPresentUnmarkedKeys)
{
    thash& h = set();
    int32_t slot = 0;
    EXPECT_FALSE(h.mark(9, 77));  // absent: nothing is inserted
    EXPECT_EQ(h.find(9, 77, slot), 0);
    EXPECT_EQ(h.state_at(9), 0);
    EXPECT_EQ(h.key_at(9), -1);
    ASSERT_TRUE(h.insert(9, 77));
    EXPECT_TRUE(h.mark(9, 77));
    EXPECT_FALSE(h.mark(9, 77));
    // find tells four cases apart: 0 for an absent key, 1 for a present one, 2 for a marked one
    // and -1 when the key is absent and no slot is free.
    EXPECT_EQ(h.find(9, 77, slot), 2);
    EXPECT_FALSE(h.insert(9, 77));  // a marked key is still present
}

TEST_F(ThashTest, ProbesLinearlyFromTheLowTwentyBitsAndWrapsAround)
{
    thash& h = set();
    int32_t slot = 0;
    ASSERT_TRUE(h.insert(5, 100));
    // Key 100 already holds slot 5, so 200 moves on to slot 6. The key itself is compared, not
    // just the hash, or the second insert would count as a repeat.
    ASSERT_TRUE(h.insert(5, 200));
    EXPECT_EQ(h.find(5, 200, slot), 1);
    EXPECT_EQ(slot, 6);
    // Only the low 20 bits of the hash choose the start slot, whatever the sign.
    EXPECT_EQ(h.find(0x7FF00005, 200, slot), 1);
    EXPECT_EQ(slot, 6);
    ASSERT_TRUE(h.insert(-1, 300));  // -1 starts at the last slot
    ASSERT_TRUE(h.insert(0xFFFFF, 400));
    EXPECT_EQ(h.find(0xFFFFF, 300, slot), 1);
    EXPECT_EQ(slot, 0xFFFFF);
    EXPECT_EQ(h.find(0xFFFFF, 400, slot), 1);
    EXPECT_EQ(slot, 0);
    // The search for 500 passes the last slot, held by 300, wraps to slot 0, held by 400, and
    // stops at slot 1, the first free one.
    EXPECT_EQ(h.find(0xFFFFF, 500, slot), 0);
    EXPECT_EQ(slot, 1);
}

TEST_F(ThashTest, AFullSetRefusesNewKeysAndStillFindsItsOwn)
{
    thash& h = set();
    // Each key is its own hash, so every insert lands at once in its own slot and filling the set
    // needs no probing.
    for (int32_t i = 0; i < thash::slot_count; ++i)
        ASSERT_TRUE(h.insert(i, i)) << i;
    int32_t slot = 0;
    // No free slot is left to end the search for -5, so it must stop after one full round and give
    // slot -1 instead of running on.
    EXPECT_FALSE(h.insert(3, -5));
    EXPECT_EQ(h.find(3, -5, slot), -1);
    EXPECT_EQ(slot, -1);
    EXPECT_FALSE(h.mark(3, -5));
    EXPECT_EQ(h.find(1234, 1234, slot), 1);
    EXPECT_TRUE(h.mark(1234, 1234));
    h.clear();
    EXPECT_EQ(h.find(3, -5, slot), 0);
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(h.key_at(1234), -1);
}

// ---- statistics of one combination ------------------------------------------------------------

TEST(CombinationStats, CountsDistinctNeighbourGaps)
{
    struct row { six_numbers n; uint8_t gaps; } rows[] = {
        {{1, 2, 3, 4, 5, 6}, 1}, {{1, 3, 6, 10, 15, 21}, 5}, {{1, 2, 4, 5, 7, 8}, 2},
        {{1, 2, 3, 5, 8, 13}, 4}, {{3, 6, 9, 12, 15, 33}, 2},
    };
    // The gaps of 3, 6, 9, 12, 15, 33 are 3 four times and 18 once, so two distinct ones. The last
    // number names the row on failure, as it differs in all of them.
    for (const row& r : rows)
        EXPECT_EQ(count_diff_gaps(r.n), r.gaps) << int(r.n[5]);
}

TEST(CombinationStats, MeanAndDeviationInSinglePrecision)
{
    float mean = 0, sd = 0;
    mean_sd(mean, sd, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(mean, 3.5f);
    // The squares of the deviations from 3.5 add up to 17.5. They are divided by 6, not by 5: this
    // is the deviation of the whole set, not of a sample.
    EXPECT_EQ(sd, float(std::sqrt(17.5L / 6.0L)));
    EXPECT_NEAR(sd, 1.7078, 1e-4);

    // A mean that is not exact in binary: the deviations are taken from the float mean.
    mean_sd(mean, sd, {1, 2, 3, 5, 8, 13});
    EXPECT_EQ(mean, float(32.0L / 6.0L));
    // The sum is cut to float after every addition. Rounding once at the end could differ in the
    // last bit, and the comparison below is exact.
    long double squares = 0;
    for (int n : {1, 2, 3, 5, 8, 13})
        squares = float(squares + (n - (long double)mean) * (n - (long double)mean));
    EXPECT_EQ(sd, float(std::sqrt(squares / 6.0L)));
    EXPECT_NEAR(sd, 4.1096, 1e-4);

    mean_sd(mean, sd, {7, 7, 7, 7, 7, 7});
    EXPECT_EQ(mean, 7.0f);
    EXPECT_EQ(sd, 0.0f);
}

// ---- frequency order ----------------------------------------------------------------------------

TEST(CombinationStats, OrdersDistinctValuesByFrequency)
{
    struct row {
        std::vector<int32_t> in;
        uint8_t order;
        std::vector<int32_t> out;
    } rows[] = {
        {{5, 3, 5, 7, 3, 5}, 1, {7, 3, 5}},
        {{5, 3, 5, 7, 3, 5}, 2, {5, 3, 7}},
        {{5, 3, 5, 7, 3, 5}, 0, {5, 3, 7}},            // any order but 1 is descending
        {{9, 1, 4, 1, 9, 4}, 1, {1, 4, 9}},            // equal frequencies: ascending values
        {{9, 1, 4, 1, 9, 4}, 2, {1, 4, 9}},
        {{999, 0, 1000, -1, 0}, 2, {0, 999}},          // values outside 0..999 are dropped
        {{}, 1, {}},
    };
    for (const row& r : rows) {
        // The function works from index 1 and rewrites list and count in place. Element 0 holds
        // -99, which must survive. In the first row 5 comes three times, 3 twice and 7 once, so
        // ascending order gives 7, 3, 5 and a count of 3.
        std::vector<int32_t> values(r.in.size() + 1, -99);
        std::copy(r.in.begin(), r.in.end(), values.begin() + 1);
        int32_t count = int32_t(r.in.size());
        order_by_frequency(values, count, r.order);
        ASSERT_EQ(count, int32_t(r.out.size()));
        for (int32_t i = 1; i <= count; ++i)
            EXPECT_EQ(values[size_t(i)], r.out[size_t(i - 1)]) << i;
        EXPECT_EQ(values[0], -99);
    }
}

// ---- omission tables ----------------------------------------------------------------------------

TEST(CombinationStats, OmissionTablesOfTheCurrentDraw)
{
    red_max = 33;
    blue_max = 16;
    t_s_dm s;
    add_draw(s, 2020001, {1, 2, 3, 4, 5, 6}, 3);
    add_draw(s, 2020002, {7, 8, 9, 10, 11, 12}, 5);
    add_draw(s, 2020003, {1, 2, 13, 14, 15, 16}, 3);

    std::array<int32_t, 41> reds{}, blues{};
    // Nothing lies before the first draw, so even numbers that are not in it read 0.
    s.setrecno(1);
    red_yl_table(reds, s);
    blue_yl_table(blues, s);
    for (int n = 0; n <= 40; ++n) {
        EXPECT_EQ(reds[size_t(n)], 0) << n;
        EXPECT_EQ(blues[size_t(n)], 0) << n;
    }

    s.setrecno(3);
    // Filled with 99 so that a zero must have been written by the call, also for 34, which lies
    // beyond red_max.
    reds.fill(99);
    red_yl_table(reds, s);
    // Number 3 last came two draws back and 7 one draw back. 17 has not come at all and reads 0,
    // the same as a number of the current draw.
    struct row { int n, yl; } rows[] = {{1, 0}, {2, 0}, {3, 2}, {6, 2}, {7, 1}, {12, 1}, {13, 0}, {17, 0}, {33, 0}, {34, 0}};
    for (const row& r : rows)
        EXPECT_EQ(reds[size_t(r.n)], r.yl) << r.n;
    blue_yl_table(blues, s);
    EXPECT_EQ(blues[3], 0);
    EXPECT_EQ(blues[5], 1);
    EXPECT_EQ(blues[16], 0);
    EXPECT_EQ(s.recno(), 3);

    // Long absences are counted whole: 300 draws after its only draw, 33 reads 300.
    t_s_dm long_store;
    // The count of 300 is more than a byte could hold.
    add_draw(long_store, 2000001, {1, 2, 3, 4, 5, 33}, 16);
    for (int i = 1; i <= 300; ++i)
        add_draw(long_store, 2000001 + i, {1, 2, 3, 4, 5, 6}, 1);
    long_store.setrecno(long_store.recordcount());
    red_yl_table(reds, long_store);
    blue_yl_table(blues, long_store);
    EXPECT_EQ(reds[33], 300);
    EXPECT_EQ(reds[6], 0);
    EXPECT_EQ(blues[16], 300);
}

// ---- user condition lists -----------------------------------------------------------------------

TEST(CombinationStats, ClearingTheConditionListsKeepsTheirValueLists)
{
    tseqlist values;
    selfcond.count = 3;
    // All nodes are filled although count says 3, so the check shows that clearing covers the
    // whole capacity and not only the nodes in use.
    for (int i = 1; i <= tselfcond::capacity; ++i) {
        selfcond.nodes[size_t(i)].count = 5;
        selfcond.nodes[size_t(i)].hm[0] = 7;
        selfcond.nodes[size_t(i)].qz = &values;
    }
    wsset.count = 2;
    for (int i = 1; i <= twsset::capacity; ++i) {
        wsset.nodes[size_t(i)].count = 4;
        wsset.nodes[size_t(i)].qz = &values;
    }
    clear_selfcond_list();
    clear_wsset_list();
    EXPECT_EQ(selfcond.count, 0);
    EXPECT_EQ(wsset.count, 0);
    for (int i = 1; i <= tselfcond::capacity; ++i) {
        EXPECT_EQ(selfcond.nodes[size_t(i)].count, 0) << i;
        EXPECT_EQ(selfcond.nodes[size_t(i)].qz, &values) << i;
    }
    for (int i = 1; i <= twsset::capacity; ++i) {
        EXPECT_EQ(wsset.nodes[size_t(i)].count, 0) << i;
        EXPECT_EQ(wsset.nodes[size_t(i)].qz, &values) << i;
    }
}
