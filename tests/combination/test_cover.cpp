// The rotation-matrix cover: the worked examples over 1..7, and the ranked cover held to the
// plain one (picks, order, codes, covered counts) for every type over every pool of 6 to 12
// numbers with no, one and two fixed numbers, with and without the candidate test.
#include "combination/matrix_cover.h"
#include "core/random.h"

#include <gtest/gtest.h>
#include <numeric>
#include <sstream>
#include <string>

namespace {

// Both ends are included: numbers(1, 7) gives seven entries, and a from above to gives an empty
// list.
std::vector<uint8_t> numbers(int from, int to)
{
    std::vector<uint8_t> v;
    for (int n = from; n <= to; ++n)
        v.push_back(uint8_t(n));
    return v;
}

// Joins the picks in their stored order, so comparing two of these strings compares the order of
// the picks as well as their numbers, and a failure prints readable combinations.
std::string text_of(const std::vector<tcombo>& picks, int size = 6)
{
    std::ostringstream o;
    for (size_t i = 0; i < picks.size(); ++i) {
        if (i)
            o << ", ";
        for (int j = 0; j < size; ++j)
            o << (j ? " " : "") << int(picks[i][size_t(j)]);
    }
    return o.str();
}

// One matrix with weights drawn from a seeded generator, as the tab draws its own.
class cover_fixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The fixed seed gives each test the same weights, whichever tests ran before it.
        seed_random(20030101);
        std::array<int32_t, tzh_state::key_numbers + 1> k1{}, k2{};
        for (int n = 1; n <= tzh_state::key_numbers; ++n) {
            // The two weights are drawn in turn, one pair per number, so another order would give
            // other weights from the same seed. Slot 0 stays 0 because the numbers start at 1.
            k1[size_t(n)] = random_below(tzh_state::randkey_limit);
            k2[size_t(n)] = random_below(tzh_state::randkey_limit);
        }
        m.set_keys(k1, k2);
    }

    // A copy of what generate left in m. The plain and the ranked run share that one m, so the
    // first outcome has to be copied out before the second run starts.
    struct outcome {
        bool complete = false;
        std::vector<tcombo> results;
        std::vector<uint8_t> codes;
        std::vector<tmatrix_phase> phases;
    };
    // With literal true the plain cover runs, with false the ranked one. The pool is not an
    // argument: the caller sets it on m beforehand.
    outcome run(int32_t type, bool filtered, const xzjz_test& test, bool literal)
    {
        outcome o;
        o.complete = m.generate(type, filtered, test, literal);
        o.results = m.results;
        o.codes = m.codes;
        o.phases = m.phases;
        return o;
    }

    // Being shared, it keeps nothing a test may rely on: each test sets its own pool before it
    // generates.
    static inline txzjz m;  // the stores are large: one for the whole program
};

// ---- the worked examples ----

TEST_F(cover_fixture, the_examples_over_one_to_seven)
{
    struct row {
        const char16_t* type;
        int last;  // selectable numbers 1..last
        const char* picks;
        int32_t covered, sets;
        bool complete;
    };
    // Over 1..7 a candidate leaves out one number. 中五保五 has C(7, 5) = 21 sets and its six picks
    // newly cover 6 + 5 + 4 + 3 + 2 + 1 = 21. 中四保四 has C(7, 4) = 35 sets and its five picks cover
    // 15 + 10 + 6 + 3 + 1 = 35. In both cases the order of the picks is part of the expectation.
    const row rows[] = {
        {u"中五保五", 7,
         "2 3 4 5 6 7, 1 2 3 4 5 6, 1 2 3 4 5 7, 1 2 3 4 6 7, 1 2 3 5 6 7, 1 2 4 5 6 7", 21, 21, true},
        // Every other candidate shares a five-number set with the first pick.
        {u"中六保五", 7, "2 3 4 5 6 7", 6, 21, false},
        {u"中四保四", 7, "2 3 4 5 6 7, 1 2 3 4 5 6, 1 2 3 4 5 7, 1 2 3 4 6 7, 1 2 3 5 6 7", 35, 35, true},
        {u"中六保五", 6, "1 2 3 4 5 6", 6, 6, true},
    };
    for (const row& r : rows)
        for (bool literal : {true, false}) {
            SCOPED_TRACE(QString::fromUtf16(r.type).toStdString() + (literal ? " plain" : " ranked"));
            m.set_pool(numbers(1, r.last), {});
            const outcome o = run(xzjz_type(r.type), false, nullptr, literal);
            EXPECT_EQ(text_of(o.results), r.picks);
            EXPECT_EQ(o.complete, r.complete);
            // These types cover in one phase. The check has to stop the test on a mismatch because
            // phases[0] is read next.
            ASSERT_EQ(o.phases.size(), 1u);
            EXPECT_EQ(o.phases[0].covered, r.covered);
            EXPECT_EQ(o.phases[0].sets, r.sets);
            // Without the candidate test each pick still gets a code, and that code is 0.
            EXPECT_EQ(o.codes, std::vector<uint8_t>(o.results.size(), 0));
        }
}

TEST_F(cover_fixture, the_type_comes_from_the_box_text_and_anything_else_is_zhong_liu_bao_wu)
{
    // The match is exact: a missing last character or a trailing blank already falls back to 0. No
    // text gives 4, which appears as the second phase of type 3.
    const std::pair<const char16_t*, int32_t> rows[] = {
        {u"中六保五", 0}, {u"中六保四", 1}, {u"中五保五", 2}, {u"中五保四", 3},
        {u"中四保四", 5}, {u"", 0},         {u"中五保", 0},   {u"中四保四 ", 0},
    };
    for (const auto& [text, type] : rows)
        EXPECT_EQ(xzjz_type(text), type) << QString::fromUtf16(text).toStdString();
    // A typed text covers as 中六保五: the single pick over 1..7.
    m.set_pool(numbers(1, 7), {});
    // The pick count tells the types apart here: over the same pool 中五保五 gives six picks and 中四保四
    // five.
    EXPECT_EQ(text_of(run(xzjz_type(u"随便"), false, nullptr, false).results), "2 3 4 5 6 7");
}

TEST_F(cover_fixture, more_numbers_than_the_stores_hold_give_no_pick)
{
    // One number more than the 33 that may be selected. The refusal must also leave no picks or
    // candidates behind in the shared m.
    m.set_pool(numbers(1, 34), {});
    EXPECT_FALSE(m.generate(0, false, nullptr));
    EXPECT_TRUE(m.results.empty());
    EXPECT_EQ(m.xzcandcount, 0);
}

TEST_F(cover_fixture, zhong_wu_bao_si_covers_in_two_phases)
{
    for (bool literal : {true, false}) {
        m.set_pool(numbers(1, 8), {});
        const outcome o = run(3, false, nullptr, literal);
        ASSERT_EQ(o.phases.size(), 2u);
        const tmatrix_phase& p1 = o.phases[0];
        const tmatrix_phase& p2 = o.phases[1];
        EXPECT_EQ(p1.type, 3);
        EXPECT_EQ(p1.candidates, 56);  // C(8, 5)
        EXPECT_EQ(p1.sets, 70);        // C(8, 4)
        // The five numbers of every first-phase pick are the second phase's sets.
        EXPECT_EQ(p2.type, 4);
        // C(8, 6) = 28: the second phase chooses whole six-number combinations, while the first
        // chose fives.
        EXPECT_EQ(p2.candidates, 28);
        EXPECT_EQ(p2.sets, p1.picks);
        // The results hold the second phase's picks alone; the fives of the first phase are not
        // among them.
        EXPECT_EQ(int32_t(o.results.size()), p2.picks);
        for (const tcombo& r : o.results)
            EXPECT_TRUE(std::is_sorted(r.begin(), r.end()) && r[0] >= 1 && r[5] <= 8);
    }
}

// ---- with the candidate test ----

// Rejects some candidates, tolerates others; depends on the numbers only, as the real test does.
bool mixed_test(const tcombo& c, uint8_t& code)
{
    // For 1 2 3 4 5 6 the sum is 21 and 147 + 3 + 6 = 156 leaves 1 on division by 5, so it passes;
    // 21 divides by 3, so its code is 1 + 2 = 3. For 1 2 3 4 5 9 the sum is 24 and 168 + 3 + 9 =
    // 180 divides by 5, so it is rejected.
    const int s = std::accumulate(c.begin(), c.end(), 0);
    code = 0;
    if ((s * 7 + c[0] * 3 + c[5]) % 5 == 0)
        return false;
    // The code lies in 1..121 and so cannot be 0, which marks an exact pick.
    if (s % 3 == 0)
        code = uint8_t(1 + c[1] % 121);
    return true;
}

TEST_F(cover_fixture, a_test_no_candidate_passes_gives_no_result)
{
    const xzjz_test none = [](const tcombo&, uint8_t& code) {
        code = 0;
        return false;
    };
    // The five types a box text can give. Both covers must report an incomplete result when no
    // candidate is left, not an empty success.
    for (int32_t type : {0, 1, 2, 3, 5})
        for (bool literal : {true, false}) {
            m.set_pool(numbers(1, 9), {});
            const outcome o = run(type, true, none, literal);
            EXPECT_TRUE(o.results.empty()) << type;
            EXPECT_FALSE(o.complete) << type;
        }
}

TEST_F(cover_fixture, filtered_picks_are_tested_and_exact_ones_stay_ahead)
{
    for (int32_t type : {0, 1, 2, 3, 5}) {
        m.set_pool(numbers(1, 11), {});
        const outcome o = run(type, true, mixed_test, false);
        ASSERT_FALSE(o.results.empty());
        bool tolerated_seen = false, some_tolerated = false;
        for (size_t i = 0; i < o.results.size(); ++i) {
            uint8_t code = 0;
            // The test depends on the numbers alone, so repeating it on a pick must accept it
            // again and give the code that was stored with it.
            EXPECT_TRUE(mixed_test(o.results[i], code));
            EXPECT_EQ(o.codes[i], code);
            // Once a tolerated pick has been seen, a later code of 0 would be an exact pick that
            // was placed too late.
            EXPECT_FALSE(tolerated_seen && o.codes[i] == 0) << "exact pick " << i << " after a tolerated one";
            tolerated_seen = tolerated_seen || o.codes[i] != 0;
            some_tolerated = some_tolerated || code != 0;
        }
        // Without at least one tolerated pick the order check above would hold trivially.
        EXPECT_TRUE(some_tolerated) << type;
    }
}

// ---- the ranked cover against the plain one ----

struct pool_case {
    std::vector<uint8_t> selectable, fixed;
    // Goes into the failure messages, so that a failing pool can be set up again by hand.
    std::string name() const
    {
        std::string s = "pool";
        for (uint8_t n : selectable)
            s += " " + std::to_string(n);
        s += " fixed";
        for (uint8_t n : fixed)
            s += " " + std::to_string(n);
        return s;
    }
};

std::vector<pool_case> every_small_pool()
{
    std::vector<pool_case> out;
    for (int n = 6; n <= 12; ++n) {
        const std::vector<uint8_t> pool = numbers(1, n);
        out.push_back({pool, {}});
        for (int a = 1; a <= n; ++a) {
            out.push_back({pool, {uint8_t(a)}});
            // Starting at a + 1 takes each pair once. A pool of n gives 1 + n + C(n, 2) cases, for
            // example 22 for n = 6.
            for (int b = a + 1; b <= n; ++b)
                out.push_back({pool, {uint8_t(a), uint8_t(b)}});
        }
    }
    // Numbers spread over the pool, and fixed numbers that are not selectable.
    out.push_back({{3, 7, 8, 15, 19, 22, 26, 30, 33}, {}});
    out.push_back({{3, 7, 8, 15, 19, 22, 26, 30, 33}, {19, 33}});
    out.push_back({numbers(2, 10), {1}});
    out.push_back({numbers(4, 12), {1, 2}});
    out.push_back({numbers(1, 9), {1, 2, 3, 4}});
    // Five fixed numbers leave one free place, and they are listed out of order on purpose of the
    // case: 7 comes after 8.
    out.push_back({numbers(1, 8), {2, 4, 6, 8, 7}});
    // Longer covers, where the bound and the removals interleave over many scans.
    out.push_back({numbers(1, 14), {}});
    out.push_back({numbers(5, 18), {9}});
    return out;
}

TEST_F(cover_fixture, the_ranked_cover_takes_the_picks_of_the_plain_one)
{
    const std::vector<pool_case> pools = every_small_pool();
    int64_t runs = 0, picks = 0;
    for (const pool_case& p : pools)
        for (int32_t type : {0, 1, 2, 3, 5})
            for (bool filtered : {false, true}) {
                // Set once for both runs, so the plain run must leave the pool as it found it.
                m.set_pool(p.selectable, p.fixed);
                const xzjz_test test = filtered ? xzjz_test(mixed_test) : xzjz_test();
                const outcome plain = run(type, filtered, test, true);
                const outcome ranked = run(type, filtered, test, false);
                const std::string what = p.name() + " type " + std::to_string(type) + (filtered ? " filtered" : "");
                // The picks are compared first, since a different pick explains differences in the
                // codes and counts that follow. The first mismatch ends the test.
                ASSERT_EQ(text_of(ranked.results), text_of(plain.results)) << what;
                ASSERT_EQ(ranked.codes, plain.codes) << what;
                ASSERT_EQ(ranked.complete, plain.complete) << what;
                // Type 3 has two phases, so the counts must agree before the loop indexes both
                // lists.
                ASSERT_EQ(ranked.phases.size(), plain.phases.size()) << what;
                for (size_t i = 0; i < plain.phases.size(); ++i) {
                    ASSERT_EQ(ranked.phases[i].covered, plain.phases[i].covered) << what;
                    ASSERT_EQ(ranked.phases[i].sets, plain.phases[i].sets) << what;
                    ASSERT_EQ(ranked.phases[i].candidates, plain.phases[i].candidates) << what;
                }
                ++runs;
                picks += int64_t(plain.results.size());
            }
    // The sizes 6 to 12 give 336 pools and the list adds 8 more: 344 pools, five types, with and
    // without the test, make 3440 runs. The two floors catch a loop that quietly shrinks.
    EXPECT_GT(runs, 3000);
    EXPECT_GT(picks, 10000);
}

} // namespace
