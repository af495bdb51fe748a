/*
 * Exercises two one-based lists of fixed capacity, one of plain integers and one of entries
 * carrying an id, a value and a data field, together with the global array condlists of integer
 * lists. The tests fill a list, then read it back through count and get, where a position outside
 * the filled part gives a marker entry instead of an error. Sorting is checked through the ids,
 * which record the order of adding. Only the last test touches shared state, and it ends with the
 * lists it filled emptied again.
 */
#include "core/condition_state.h"
#include "core/lists.h"

#include <gtest/gtest.h>
#include <vector>

TEST(SeqList, GetsItemsOneBasedAndMinusOneOutside)
{
    tseqlist l;
    EXPECT_EQ(l.count(), 0);
    EXPECT_EQ(l.get(1), -1);
    for (int32_t v : {7, 0, -3})
        l.add(v);
    EXPECT_EQ(l.count(), 3);
    // Position 2001 is a real slot that was never filled and 2002 lies past the capacity; both
    // must read -1, just like 0 and negative positions.
    struct row { int32_t i, expected; } rows[] = {
        {0, -1}, {1, 7}, {2, 0}, {3, -3}, {4, -1}, {-1, -1}, {2001, -1}, {2002, -1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(l.get(r.i), r.expected) << r.i;

    l.clear();
    EXPECT_EQ(l.count(), 0);
    for (int32_t i : {0, 1, 2, 3})
        EXPECT_EQ(l.get(i), -1) << i;
    l.add(9);
    EXPECT_EQ(l.get(1), 9);
    EXPECT_EQ(l.get(2), -1);
}

TEST(SeqList, HoldsTwoThousandOneItemsAndNoMore)
{
    tseqlist l;
    for (int32_t v = 0; v <= 2000; ++v)
        l.add(v);
    EXPECT_EQ(l.count(), 2001);
    EXPECT_EQ(l.get(1), 0);
    EXPECT_EQ(l.get(2001), 2000);
    l.add(5555);  // past the capacity: dropped, nothing overwritten
    EXPECT_EQ(l.count(), 2001);
    EXPECT_EQ(l.get(2001), 2000);
}

namespace {

struct idval {
    int32_t id;
    float value;
};

// Leaves data out, so a sorted list can be compared with a short table of id and value pairs.
std::vector<idval> entries_of(const tsortseqlist& l)
{
    std::vector<idval> out;
    for (int32_t n = 1; n <= l.count(); ++n) {
        const tsortentry e = l.get(n);
        out.push_back({e.id, e.value});
    }
    return out;
}

bool operator==(const idval& a, const idval& b) { return a.id == b.id && a.value == b.value; }

} // namespace

TEST(SortSeqList, SortsStablyBothWays)
{
    struct row {
        bool descending;
        std::vector<idval> expected;
    } rows[] = {
        {false, {{2, 1}, {4, 2}, {1, 3}, {3, 3}}},
        {true, {{1, 3}, {3, 3}, {4, 2}, {2, 1}}},
    };
    for (const auto& r : rows) {
        tsortseqlist l;
        // Ids follow the order of adding, so the two 3.0 values get ids 1 and 3. Id 1 must come
        // first in both directions; merely reversing the ascending result would give 3, 1, 4, 2.
        for (float v : {3.0f, 1.0f, 3.0f, 2.0f})
            l.add(v);
        l.sort(r.descending);
        EXPECT_EQ(entries_of(l), r.expected) << r.descending;
    }
}

TEST(SortSeqList, DataTravelsWithItsEntry)
{
    tsortseqlist l;
    l.adddata(100, 2.5f);
    l.adddata(200, 0.5f);
    l.adddata(300, 2.5f);
    l.sort(false);
    struct row { int32_t n, id; float value; int32_t data; } rows[] = {
        {1, 2, 0.5f, 200}, {2, 1, 2.5f, 100}, {3, 3, 2.5f, 300},
        {0, -1, -1.0f, 0}, {4, -1, -1.0f, 0}, {-7, -1, -1.0f, 0},
    };
    for (const auto& r : rows) {
        const tsortentry e = l.get(r.n);
        EXPECT_EQ(e.id, r.id) << r.n;
        EXPECT_EQ(e.value, r.value) << r.n;
        EXPECT_EQ(e.data, r.data) << r.n;
    }
}

TEST(SortSeqList, AddKeepsTheDataTheSlotHeld)
{
    tsortseqlist l;
    l.adddata(42, 1.0f);
    l.clear();
    EXPECT_EQ(l.count(), 0);
    EXPECT_EQ(l.get(1).id, -1);
    // Writes id and value only. The slot's data field survives both clear and add, so 42 is still
    // there; adddata is the call that sets it.
    l.add(5.0f);
    const tsortentry e = l.get(1);
    EXPECT_EQ(e.id, 1);
    EXPECT_EQ(e.value, 5.0f);
    EXPECT_EQ(e.data, 42);
}

TEST(SortSeqList, EmptyAndSingleListsStayAsTheyAre)
{
    tsortseqlist empty;
    empty.sort(false);
    empty.sort(true);
    EXPECT_EQ(empty.count(), 0);

    tsortseqlist one;
    one.adddata(9, 4.0f);
    one.sort(true);
    EXPECT_EQ(one.count(), 1);
    EXPECT_EQ(one.get(1).id, 1);
    EXPECT_EQ(one.get(1).data, 9);
}

TEST(SortSeqList, SortsAFullListWithManyTies)
{
    tsortseqlist l;
    // Only seven different values occur, so ties dominate. Ids start at 1 while i starts at 0,
    // hence data must equal id - 1 wherever the sort moves an entry.
    for (int32_t i = 0; i < 2001; ++i)
        l.adddata(i, float(i % 7));
    EXPECT_EQ(l.count(), 2001);
    l.sort(true);
    for (int32_t n = 2; n <= l.count(); ++n) {
        const tsortentry a = l.get(n - 1), b = l.get(n);
        ASSERT_TRUE(a.value > b.value || (a.value == b.value && a.id < b.id)) << n;
        ASSERT_EQ(b.data, b.id - 1);
    }
}

TEST(ConditionLists, ClearingEmptiesEveryListGivenValuesAndNoOther)
{
    // Lists are given values by add, or by copying a list that was; clearing a range empties
    // them there and leaves the lists outside it.
    tseqlist filled;
    for (int32_t v : {3, 5, 8})
        filled.add(v);
    EXPECT_TRUE(tseqlist::any_added());
    condlists[0].add(1);
    condlists[450] = filled;
    condlists[900].add(2);
    condlists[901 - 2].add(4);
    // Both ends are included: 899, written above as 901 - 2, is emptied, while 900 keeps its
    // value.
    clear_condlists(0, 899);
    for (int32_t i : {0, 450, 899})
        EXPECT_EQ(condlists[i].count(), 0) << i;
    EXPECT_EQ(condlists[900].count(), 1);
    EXPECT_EQ(condlists[900].get(1), 2);
    clear_condlists(900, 900);
    EXPECT_EQ(condlists[900].count(), 0);
}
