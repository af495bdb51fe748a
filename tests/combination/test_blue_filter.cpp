// The special-number filter as rules: each condition, tolerance and the miss bound, means with
// exact decimal bounds, and a store that comes back exactly as it was, in memory and on disk.
#include "test_support.h"

#include "combination/blue_filter.h"
#include "core/prediction.h"
#include "core/shared_state.h"
#include "platform/files.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Appends one draw in memory with the main numbers 1 to 6 and the given special number; saving is
// left to the caller.
void add_draw(t_s_dm& s, int32_t issue, int32_t blue)
{
    s.append();
    // Zeroing comes first because the loop covers the issue and the numbers too, and would wipe
    // them if it ran later.
    for (int i = 0; i < tdrawrec::field_count; ++i)
        s.setfieldvalue(i, 0);
    s.setfieldvalue(tdrawrec::issue, issue);
    for (int i = 0; i < 6; ++i)
        s.setfieldvalue(tdrawrec::red1 + i, i + 1);
    s.setfieldvalue(tdrawrec::blue, blue);
}

// Each test fills the store through history(), filters it through run(), and then reads `last` for
// the codes behind the returned numbers. Store and draw file are new for every test.
class blue_filter : public testing::Test {
protected:
    void SetUp() override
    {
        store.setfilename(dir.file(QStringLiteral("draws.rec")));
        store.setrecordcount(0);
    }
    // Draws 2020001.. with the given special numbers, saved to the draw file.
    void history(std::initializer_list<int32_t> blues)
    {
        int32_t issue = 2020001;
        for (int32_t b : blues)
            add_draw(store, issue++, b);
        // ASSERT leaves only history() when the save fails: the test is marked failed, but its
        // body goes on.
        ASSERT_TRUE(store.post());
    }
    QByteArray file_bytes() const
    {
        QFile f(store.getfilename());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Keeps the whole result in `last`, so a test can check this run's codes until the next run
    // replaces them. The numbers come back as int, to compare with plain lists.
    std::vector<int> run(const std::vector<blue_condition>& c, std::optional<int32_t> bound = {}, int32_t max = 16)
    {
        last = run_blue_filter(store, c, bound, max);
        return {last.numbers.begin(), last.numbers.end()};
    }
    static blue_condition choice(int32_t code, const char* text, bool tolerant = false)
    {
        blue_condition c;
        c.code = code;
        c.choice = QString::fromUtf8(text);
        c.tolerant = tolerant;
        return c;
    }
    // Both texts must be valid decimals, since the parsed values are dereferenced at once.
    static blue_condition mean(int32_t code, const char* from, const char* to)
    {
        blue_condition c;
        c.code = code;
        c.from = *parse_decimal(QString::fromUtf8(from));
        c.to = *parse_decimal(QString::fromUtf8(to));
        return c;
    }

    // Declared before the store, so the folder is destroyed after it.
    vztest::temp_folder dir;
    t_s_dm store;
    blue_filter_result last;
};

// Both ends count: range(1, 15, 2) gives 1, 3, 5 and so on up to 15.
std::vector<int> range(int from, int to, int step = 1)
{
    std::vector<int> v;
    for (int n = from; n <= to; n += step)
        v.push_back(n);
    return v;
}

TEST_F(blue_filter, conditions_keep_what_they_say)
{
    history({3, 8});
    tseqlist mod3;
    mod3.add(0);
    tseqlist amplitude;  // distance to the previous special number 8
    amplitude.add(0);
    amplitude.add(2);
    // A condition holds only a pointer to its list, so the lists must live until the last run of
    // the test.
    blue_condition residue;
    residue.code = 4;
    residue.list = &mod3;
    blue_condition zf;
    zf.code = 7;
    zf.list = &amplitude;
    tseqlist empty;
    blue_condition nothing;
    nothing.code = 5;
    nothing.list = &empty;

    struct row {
        const char* what;
        std::vector<blue_condition> conds;
        int32_t max;
        std::vector<int> kept;
    };
    // The zones split at max div 2: 16 gives 1..8 as the small zone, while 15 gives 1..7 and
    // leaves the extra number to the large zone, 8..15.
    const row rows[] = {
        {"none", {}, 16, range(1, 16)},
        {"odd", {choice(1, "奇数")}, 16, range(1, 15, 2)},
        {"even", {choice(1, "偶数")}, 16, range(2, 16, 2)},
        {"prime (1 counts)", {choice(2, "质数")}, 16, {1, 2, 3, 5, 7, 11, 13}},
        {"composite", {choice(2, "合数")}, 16, {4, 6, 8, 9, 10, 12, 14, 15, 16}},
        {"small zone of 16", {choice(3, "小数区")}, 16, range(1, 8)},
        {"small zone of 15", {choice(3, "小数区")}, 15, range(1, 7)},
        {"large zone of 15", {choice(3, "大数区")}, 15, range(8, 15)},
        {"residue 0 of 3", {residue}, 16, {3, 6, 9, 12, 15}},
        {"empty list tests nothing", {nothing}, 16, range(1, 16)},
        {"amplitude 0 or 2 after 8", {zf}, 16, {6, 8, 10}},
        {"odd and small", {choice(1, "奇数"), choice(3, "小数区")}, 16, {1, 3, 5, 7}},
    };
    for (const row& r : rows) {
        EXPECT_EQ(run(r.conds, {}, r.max), r.kept) << r.what;
        // Codes are indexed by the number itself, from 1. None of these conditions is tolerant, so
        // even the dropped numbers must show 0.
        for (int b = 1; b <= 16; ++b)
            EXPECT_EQ(last.codes[size_t(b)], 0) << r.what;
    }
}

TEST_F(blue_filter, omission_is_read_at_the_candidate_draw)
{
    // After 5, 9, 5, 2: a 2 repeats at omission 0, a 5 was last seen one draw before that.
    history({5, 9, 5, 2});
    tseqlist yl;
    // Only the last draw's number stands at omission 0; 5 stands at 1 and 9 at 2, so 2 alone
    // passes.
    yl.add(0);
    blue_condition c;
    c.code = 8;
    c.list = &yl;
    EXPECT_EQ(run({c}), std::vector<int>{2});
}

TEST_F(blue_filter, tolerance_labels_and_miss_bound)
{
    history({8});
    auto odd = choice(1, "奇数", true);
    // A tolerated miss drops nothing: the even numbers stay and carry the label of the condition
    // they missed, while the odd ones get a bare line.
    EXPECT_EQ(run({odd}), range(1, 16));
    EXPECT_EQ(blue_result_line(2, last.codes[2]), QStringLiteral("02            奇偶"));
    EXPECT_EQ(blue_result_line(3, last.codes[3]), QStringLiteral("03"));

    // Even numbers above 8 miss both, tolerated: bound 1 drops them, bound 2 keeps them with
    // the label of the later condition.
    const std::vector<blue_condition> both = {choice(3, "小数区", true), odd};
    // 2 misses only the odd test and 9 only the small zone, so both stay within one miss; 10, 12,
    // 14 and 16 miss twice.
    EXPECT_EQ(run(both, 1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 15}));
    EXPECT_EQ(run(both, 2), range(1, 16));
    // 10 misses conditions 1 and 3, and the code kept is that of the later one, 3.
    EXPECT_EQ(last.codes[10], 3);
    EXPECT_EQ(blue_result_line(10, last.codes[10]), QStringLiteral("10           大小区"));
    // Evaluated in table order whatever order the rows come in.
    EXPECT_EQ(run({odd, choice(3, "小数区", true)}, 2), range(1, 16));
    // The rows were passed the other way round this time, yet the code is again 3.
    EXPECT_EQ(last.codes[10], 3);
    // An untolerated miss drops the number whatever the tolerated ones do.
    EXPECT_EQ(run({choice(1, "奇数"), choice(3, "小数区", true)}, 5), range(1, 15, 2));
}

TEST_F(blue_filter, means_round_to_tenths_and_compare_exactly)
{
    history({1, 2, 3, 8});
    // 二期均值 5..6 after 8: b = 2, 3, 4 give 5.0, 5.5, 6.0.
    EXPECT_EQ(run({mean(9, "5", "6")}), (std::vector<int>{2, 3, 4}));
    // 四期均值: (2 + 3 + 8 + b) / 4; b = 8 gives 5.25, which rounds to 5.2 (half to even).
    EXPECT_EQ(blue_mean_tenths(store, 5, 8, 4), 52);
    // Row 5 is the candidate's place after the four draws: (2 + 3 + 8 + 10) / 4 is 57.5 tenths,
    // and the even neighbour is 58.
    EXPECT_EQ(blue_mean_tenths(store, 5, 10, 4), 58);  // 5.75 -> 5.8
    // The rounded mean is what meets the bounds: 8 passes as 5.2 although its exact mean is 5.25,
    // while 7 gives 5.0 and 9 gives 5.5.
    EXPECT_EQ(run({mean(11, "5.2", "5.2")}), std::vector<int>{8});
    // The bound itself is not rounded, so 8, rounded to 5.2, falls below 5.25; 12 gives 6.2 and is
    // above 6.
    EXPECT_EQ(run({mean(11, "5.25", "6")}), (std::vector<int>{9, 10, 11}));  // 5.5, 5.8 (5.75), 6.0
    // Fewer draws than averaged: the sum is still divided by k. 1+2+3+8 + b over 10.
    EXPECT_EQ(blue_mean_tenths(store, 5, 6, 10), 20);
    // 14 + 5 gives 1.9 and 14 + 6 gives 2.0.
    EXPECT_EQ(run({mean(13, "1.9", "2.0")}), (std::vector<int>{5, 6}));
    // 三期均值 (3 + 8 + b) / 3: 0.3333 steps; 4 gives 5.0, 5 gives 5.3.
    EXPECT_EQ(run({mean(10, "5.00", "5.3")}), (std::vector<int>{4, 5}));
}

// A decimal is held as digits / 10^scale without trailing zeros, so "5.50" becomes 55 with scale 1
// and "0.000" becomes 0 with scale 0.
TEST(decimal_bounds, parse_and_compare)
{
    struct row {
        const char* text;
        bool ok;
        int64_t digits;
        int32_t scale;
    };
    // Outer blanks are allowed, inner ones are not. Sixteen digits are refused, while the fifteen
    // nines compared further down still parse.
    const row rows[] = {
        {"5", true, 5, 0},        {" 5.25 ", true, 525, 2}, {"5.50", true, 55, 1}, {".5", true, 5, 1},
        {"5.", true, 5, 0},       {"-1.5", true, -15, 1},   {"0.000", true, 0, 0}, {"007", true, 7, 0},
        {"abc", false, 0, 0},     {"", false, 0, 0},        {".", false, 0, 0},    {"1.2.3", false, 0, 0},
        {"1e3", false, 0, 0},     {"5 6", false, 0, 0},     {"1234567890123456", false, 0, 0},
    };
    for (const row& r : rows) {
        const auto d = parse_decimal(QString::fromUtf8(r.text));
        ASSERT_EQ(d.has_value(), r.ok) << r.text;
        if (d) {
            EXPECT_EQ(d->digits, r.digits) << r.text;
            EXPECT_EQ(d->scale, r.scale) << r.text;
        }
    }
    // The first argument counts tenths, so 52 means 5.2. The result is -1, 0 or 1, as the first
    // value is smaller, equal or larger.
    EXPECT_EQ(compare_tenths(52, *parse_decimal(u"5.25")), -1);
    EXPECT_EQ(compare_tenths(53, *parse_decimal(u"5.25")), 1);
    EXPECT_EQ(compare_tenths(52, *parse_decimal(u"5.2")), 0);
    EXPECT_EQ(compare_tenths(50, *parse_decimal(u"5")), 0);
    EXPECT_EQ(compare_tenths(50, *parse_decimal(u"999999999999999")), -1);
    EXPECT_EQ(compare_decimals(*parse_decimal(u"9.5"), *parse_decimal(u"3")), 1);
    EXPECT_EQ(compare_decimals(*parse_decimal(u"3.00"), *parse_decimal(u"3")), 0);
    EXPECT_EQ(compare_decimals(*parse_decimal(u"-0.000000000000001"), *parse_decimal(u"0")), -1);
    // Multiplying both up to one common scale would take the first value far past the int64_t
    // range, yet the order must still come out right.
    EXPECT_EQ(compare_decimals(*parse_decimal(u"99999999999999.9"), *parse_decimal(u"0.00000000000001")), 1);
}

TEST_F(blue_filter, store_and_file_come_back_unchanged)
{
    vztest::load_shared_history(store);
    // Set after loading, so that post() writes the draws into the test's own folder.
    store.setfilename(dir.file(QStringLiteral("draws.rec")));
    ASSERT_TRUE(store.post());
    const int32_t count = store.recordcount();
    // A row away from the end, so a cursor left on the last draw would show.
    store.setrecno(100);
    const QByteArray before = file_bytes();
    // Draws are counted from 1, so the copy starts at begin() + 1, and row r is found at records[r
    // - 1].
    std::vector<tdrawrec> records(store.records.begin() + 1, store.records.begin() + 1 + count);

    tseqlist yl;
    yl.add(3);
    blue_condition c;
    c.code = 8;
    c.list = &yl;
    c.tolerant = true;
    run({c, mean(13, "1", "16"), choice(1, "偶数")});
    EXPECT_EQ(store.recordcount(), count);
    EXPECT_EQ(store.recno(), 100);
    EXPECT_EQ(file_bytes(), before);
    for (int32_t r = 1; r <= count; ++r)
        ASSERT_EQ(store.record(r), records[size_t(r - 1)]) << r;
    // False means there was no prediction draw to clear, so the run left none behind.
    EXPECT_FALSE(clear_prediction_draw(store));
}

} // namespace
