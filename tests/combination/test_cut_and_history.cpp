// Filtering as of an earlier issue (the cut of the draw store and its undoing on every way out),
// the history table of 不与历史六个主号完全相同 and the process-wide random generator.
#include "shell/program_folder.h"

#include "combination/glqh_cut.h"
#include "combination/zh_state.h"
#include "core/random.h"
#include "core/shared_state.h"
#include "platform/files.h"
#include "platform/platform_error.h"

#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace {

// ---- the cut ----

// The real history in `dm`, opened from a draw file of its own, every one of the 21 fields of
// every draw holding a value of its own, so a copy that drops or shifts a field shows.
class cut_fixture : public testing::Test {
protected:
    void SetUp() override
    {
        image = shelltest::history();
        for (size_t r = 0; r < image.size(); ++r)
            for (int i = tdrawrec::blue + 1; i < tdrawrec::field_count; ++i)
                image[r][i] = int32_t(r * 37 + size_t(i));
        file = tmp.file(QStringLiteral("basedata0.rec"));
        ASSERT_EQ(platform::save_file(file, shelltest::draw_file_bytes(image)), QString());
        dm.setfilename(file);
        ASSERT_TRUE(dm.open());
        dm_hold.setrecordcount(0);
        ASSERT_EQ(dm.recordcount(), 2513);
        file_bytes = read_bytes();
        ASSERT_EQ(stat(QFile::encodeName(file).constData(), &before), 0);
    }
    void TearDown() override
    {
        dm.setfilename(QString());
        dm.setrecordcount(0);
        dm_hold.setrecordcount(0);
    }

    QByteArray read_bytes() const
    {
        QByteArray b;
        platform::read_file(file, b);
        return b;
    }

    // Every draw back in order with all its fields, nothing held, the file neither changed nor
    // written again (a rewrite renames a new file over it).
    void expect_whole() const
    {
        ASSERT_EQ(dm.recordcount(), int32_t(image.size()));
        for (size_t r = 0; r < image.size(); ++r)
            ASSERT_EQ(dm.record(int32_t(r) + 1), image[r]) << "draw " << r + 1;
        EXPECT_TRUE(dm_hold.isempty());
        struct stat after{};
        ASSERT_EQ(stat(QFile::encodeName(file).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(read_bytes(), file_bytes);
    }

    vztest::temp_folder tmp;
    QString file;
    std::vector<tdrawrec> image;
    QByteArray file_bytes;
    struct stat before{};
};

TEST_F(cut_fixture, holds_the_draws_from_the_filter_issue_on_and_gives_them_back)
{
    struct row {
        const char* text;
        int32_t held;    // draws moved into the holding store
        int32_t first;   // the issue the holding store starts with (0: none)
        bool earlier_cut;  // a cut and restore at 2010001 went before
    };
    const row rows[] = {
        {"未开奖期", 0, 0, false},
        {"未开奖期", 0, 0, true},
        {"2003001", 2513, 2003001, false},  // the first draw: the run sees no history at all
        {"2020003", 1, 2020003, false},     // the last draw
        {"2010001", 2513 - 979, 2010001, false},
        {"2010999", 0, 0, false},           // not stored: the whole history, silently
        {" 2015002 ", 2513 - 1746, 2015002, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        if (r.earlier_cut) {
            glqh_cut earlier(QStringLiteral("2010001"));
            ASSERT_GT(earlier.held(), 0);
            earlier.restore();
        }
        const QString text = QString::fromUtf8(r.text);
        {
            glqh_cut cut(text);
            EXPECT_EQ(cut.held(), r.held);
            EXPECT_EQ(dm_hold.recordcount(), r.held);
            EXPECT_EQ(dm.recordcount(), 2513 - r.held);
            if (r.first != 0) {
                EXPECT_EQ(dm_hold.record(1)[tdrawrec::issue], r.first);
                EXPECT_EQ(dm_hold.record(r.held), image.back());
                if (!dm.isempty()) {
                    EXPECT_LT(dm.record(dm.recordcount())[tdrawrec::issue], r.first);
                }
            }
            cut.restore();
            if (r.held > 0) {
                EXPECT_EQ(dm.state, t_s_dm::st_edit);
                EXPECT_EQ(dm.recno(), dm.recordcount());
            }
        }
        expect_whole();
    }
}

TEST_F(cut_fixture, a_text_that_is_no_issue_moves_nothing)
{
    for (const char* text : {"abc", "", "2010001a", "20100 01"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(glqh_cut cut(QString::fromUtf8(text)), platform::platform_error);
        EXPECT_TRUE(dm_hold.isempty());
        expect_whole();
    }
}

TEST_F(cut_fixture, an_error_inside_the_run_gives_every_draw_and_the_cursor_back)
{
    dm.setrecno(1500);
    dm.setkey();
    dm.setfieldvalue(tdrawrec::issue, dm.record(1500)[tdrawrec::issue]);
    try {
        glqh_cut cut(QStringLiteral("2010001"));
        ASSERT_EQ(dm.recordcount(), 979);
        dm.last();
        throw platform::platform_error(QStringLiteral("除数为零。"));
    } catch (const platform::platform_error&) {
    }
    expect_whole();
    EXPECT_EQ(dm.recno(), 1500);
    EXPECT_EQ(dm.state, t_s_dm::st_key);
    EXPECT_EQ(dm.keyvalue, image[1499][tdrawrec::issue]);

    // The next post writes the user's latest draws too.
    ASSERT_TRUE(dm.post());
    EXPECT_EQ(shelltest::read_draw_file(file), image);
}

TEST_F(cut_fixture, a_second_cut_never_drops_draws_still_held)
{
    // Cuts made without a scope: the second finds the first one's draws still held.
    cut_draws_at(dm, dm_hold, 2015001);
    cut_draws_at(dm, dm_hold, 2010001);
    EXPECT_EQ(dm.recordcount(), 979);
    restore_held_draws(dm, dm_hold);
    expect_whole();
}

// ---- the history table ----

class history_table : public testing::Test {
protected:
    void SetUp() override { s = std::make_unique<tzh_state>(); }
    std::unique_ptr<tzh_state> s;
};

TEST_F(history_table, probes_on_past_the_last_slot_and_keeps_repeated_keys)
{
    EXPECT_TRUE(s->hist_add(65535, 7));
    EXPECT_TRUE(s->hist_add(65535, 9));
    EXPECT_EQ(s->histmarks[65535], 200);
    EXPECT_EQ(s->histkeys[65535], 7);
    EXPECT_EQ(s->histmarks[0], 200);
    EXPECT_EQ(s->histkeys[0], 9);
    EXPECT_TRUE(s->hist_find(65535, 7));
    EXPECT_TRUE(s->hist_find(65535, 9));
    EXPECT_FALSE(s->hist_find(65535, 8));
    // A look-up ends at the first free slot: key 9 is not on the path from slot 1.
    EXPECT_FALSE(s->hist_find(1, 9));

    EXPECT_TRUE(s->hist_add(100, 5));
    EXPECT_TRUE(s->hist_add(100, 5));
    EXPECT_EQ(s->histkeys[100], 5);
    EXPECT_EQ(s->histkeys[101], 5);
    EXPECT_EQ(s->histmarks[101], 200);
    EXPECT_NE(s->histmarks[102], 200);

    s->hist_clear();
    for (int i : {0, 100, 101, 65535}) {
        EXPECT_EQ(s->histmarks[size_t(i)], 0);
        EXPECT_EQ(s->histkeys[size_t(i)], 0);
    }
    EXPECT_FALSE(s->hist_find(65535, 7));
}

TEST_F(history_table, an_insert_that_meets_only_used_slots_stores_nothing)
{
    // The one free slot lies just before the start: 65,535 probes never reach it.
    const int32_t start = 1000;
    s->histmarks.fill(200);
    s->histmarks[start - 1] = 0;
    EXPECT_FALSE(s->hist_add(start, 42));
    EXPECT_EQ(s->histmarks[start - 1], 0);
    EXPECT_EQ(s->histkeys[start - 1], 0);
    EXPECT_FALSE(s->hist_find(start, 42));
    // Starting on the free slot stores at once; the look-up from the old start still cannot
    // reach it, from one slot earlier it can.
    EXPECT_TRUE(s->hist_add(start - 1, 42));
    EXPECT_FALSE(s->hist_find(start, 42));
    EXPECT_TRUE(s->hist_find(start - 2, 42));
}

TEST_F(history_table, filled_from_the_cut_history_knows_the_earlier_draws_only)
{
    vztest::load_shared_history(dm);
    seed_random(15);
    s->draw_randkeys();
    const auto combo_of = [](const tdrawrec& d) {
        tcombo c{};
        for (int i = 0; i < 6; ++i)
            c[size_t(i)] = uint8_t(d[tdrawrec::red1 + i]);
        return c;
    };
    dm.setkey();
    dm.setfieldvalue(tdrawrec::issue, 2009100);
    ASSERT_TRUE(dm.gotokey());
    const tcombo of_2009 = combo_of(dm.record(dm.recno()));
    {
        glqh_cut cut(QStringLiteral("2010001"));
        s->hist_fill(dm);
        const tcombo of_2010001 = combo_of(dm_hold.record(1));
        EXPECT_TRUE(s->hist_contains(of_2009));
        EXPECT_FALSE(s->hist_contains(of_2010001));
        int used = 0;
        for (uint8_t m : s->histmarks)
            used += m == 200;
        EXPECT_EQ(used, dm.recordcount());
        cut.restore();
    }
    // Filling again empties first: the table never holds a draw twice.
    s->hist_fill(dm);
    int used = 0;
    for (uint8_t m : s->histmarks)
        used += m == 200;
    EXPECT_EQ(used, 2513);
    dm.setrecordcount(0);
}

TEST_F(history_table, fingerprints_sum_the_weights_of_the_six_numbers)
{
    seed_random(3);
    s->draw_randkeys();
    const tcombo c{1, 5, 12, 20, 28, 40};
    int64_t k1 = 0, k2 = 0;
    for (uint8_t n : c) {
        k1 += s->randkey1[n];
        k2 += s->randkey2[n];
    }
    EXPECT_EQ(s->hist_slot(c), int32_t(k1 & 0xFFFF));
    EXPECT_EQ(s->hist_key(c), int32_t(k2));
    EXPECT_TRUE(s->hist_add(s->hist_slot(c), s->hist_key(c)));
    EXPECT_TRUE(s->hist_contains(c));
}

// ---- the random generator ----

TEST(random_generator, a_seed_repeats_its_draws_and_weights_come_in_number_order)
{
    seed_random(99);
    std::vector<int32_t> expected;
    for (int i = 0; i < 80; ++i)
        expected.push_back(random_below(200000000));
    auto s = std::make_unique<tzh_state>();
    seed_random(99);
    s->draw_randkeys();
    std::set<int32_t> distinct;
    for (int n = 1; n <= 40; ++n) {
        EXPECT_EQ(s->randkey1[size_t(n)], expected[size_t(2 * n - 2)]) << n;
        EXPECT_EQ(s->randkey2[size_t(n)], expected[size_t(2 * n - 1)]) << n;
        for (int32_t k : {s->randkey1[size_t(n)], s->randkey2[size_t(n)]}) {
            EXPECT_GE(k, 0);
            EXPECT_LT(k, 200000000);
            distinct.insert(k);
        }
    }
    EXPECT_EQ(distinct.size(), 80u);
}

TEST(random_generator, draws_every_value_below_the_bound_and_none_outside)
{
    seed_random(7);
    std::array<int, 7> seen{};
    for (int i = 0; i < 7000; ++i) {
        const int32_t v = random_below(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        ++seen[size_t(v)];
    }
    for (int c : seen)
        EXPECT_GT(c, 800);
    EXPECT_EQ(random_below(1), 0);
    EXPECT_EQ(random_below(0), 0);
}

} // namespace
