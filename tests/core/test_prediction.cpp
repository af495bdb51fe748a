// The prediction row: written in place or appended clean, posted to the draw file, removed again.
#include "core/prediction.h"
#include "platform/files.h"
#include "test_support.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The reds run upward from first, so draw_of(2020003, 3) has reds 3 to 8 and blue 3; the fields
// not set here stay zero.
tdrawrec draw_of(int32_t issue, int32_t first)
{
    tdrawrec r{};
    r[tdrawrec::issue] = issue;
    for (int i = 0; i < 6; ++i)
        r[tdrawrec::red1 + i] = first + i;
    r[tdrawrec::blue] = 3;
    return r;
}

// Starts each test with three posted draws, issues 2020001 to 2020003, so memory and file agree
// and a prediction row, once put, is record 4.
class prediction_row : public testing::Test {
protected:
    void SetUp() override
    {
        store.setfilename(folder.file(QStringLiteral("basedata0.rec")));
        store.setrecordcount(3);
        for (int i = 1; i <= 3; ++i)
            store.record(i) = draw_of(2020000 + i, i);
        store.post();
    }
    // Comparing raw bytes catches a change anywhere in the file, including fields that no test
    // reads by name.
    QByteArray file_bytes() const
    {
        QByteArray b;
        platform::read_file(store.getfilename(), b);
        return b;
    }
    // The store as the file holds it.
    t_s_dm reopened() const
    {
        // A second store loads the file afresh, so checks made on it see what was saved and not
        // what store merely holds in memory.
        t_s_dm s;
        s.setfilename(store.getfilename());
        s.open();
        return s;
    }

    // Declared before store, so it is destroyed after it and the folder outlives the store that
    // uses a file in it.
    vztest::temp_folder folder;
    t_s_dm store;
};

} // namespace

TEST_F(prediction_row, a_new_row_is_appended_clean_and_saved)
{
    // The slot the append reuses holds leftovers of an earlier, longer history.
    store.setrecordcount(4);
    // 77 differs from every red, blue, mark and zero expected below, so a field that the append
    // failed to reset would show up.
    for (int i = 0; i < tdrawrec::field_count; ++i)
        store.record(4)[i] = 77;
    store.setrecordcount(3);

    ASSERT_TRUE(put_prediction_draw({2, 9, 14, 21, 27, 33}, store));
    EXPECT_EQ(store.recno(), 4);
    EXPECT_EQ(store.fieldvalue(tdrawrec::issue), prediction_issue);
    t_s_dm s = reopened();
    ASSERT_EQ(s.recordcount(), 4);
    tdrawrec want{};
    want[tdrawrec::issue] = prediction_issue;
    const int32_t reds[] = {2, 9, 14, 21, 27, 33};
    for (int i = 0; i < 6; ++i)
        want[tdrawrec::red1 + i] = reds[i];
    want[tdrawrec::blue] = 1;
    want[tdrawrec::mark] = 2;
    EXPECT_EQ(s.record(4), want);  // fields 9 to 20 zero
    EXPECT_EQ(s.record(3), draw_of(2020003, 3));
}

TEST_F(prediction_row, a_second_write_overwrites_the_row_and_keeps_its_other_fields)
{
    ASSERT_TRUE(put_prediction_draw({1, 2, 3, 4, 5, 6}, store));
    store.record(4)[tdrawrec::value] = 55;  // a working column some screen wrote
    // Moves the current record away from the row, so the 4 expected afterwards can only come from
    // the call itself. The 55 above was not posted either: finding it in the file proves that the
    // second put saved the row's existing fields along with the new reds.
    store.setrecno(1);
    ASSERT_TRUE(put_prediction_draw({7, 8, 9, 10, 11, 12}, store));
    EXPECT_EQ(store.recordcount(), 4);
    EXPECT_EQ(store.recno(), 4);
    const t_s_dm s = reopened();
    ASSERT_EQ(s.recordcount(), 4);
    EXPECT_EQ(s.record(4)[tdrawrec::red1], 7);
    EXPECT_EQ(s.record(4)[tdrawrec::red6], 12);
    EXPECT_EQ(s.record(4)[tdrawrec::value], 55);
}

TEST_F(prediction_row, clearing_removes_the_row_and_without_one_changes_nothing)
{
    const QByteArray before = file_bytes();
    // Record 2 is neither the first nor the last, so a clear that wrongly moved the position would
    // be noticed.
    store.setrecno(2);
    EXPECT_FALSE(clear_prediction_draw(store));
    EXPECT_EQ(file_bytes(), before);
    EXPECT_EQ(store.recordcount(), 3);
    EXPECT_EQ(store.recno(), 2);

    put_prediction_draw({1, 2, 3, 4, 5, 6}, store);
    EXPECT_TRUE(clear_prediction_draw(store));
    // The file must match byte for byte, which means the row is taken out of it and not just
    // blanked.
    EXPECT_EQ(file_bytes(), before);
    EXPECT_EQ(store.recordcount(), 3);
}

// On a draw file the user may not write each command on the row is refused once, saying what
// stays as the file has it, and changes nothing in memory or in the file.
TEST_F(prediction_row, a_refused_save_says_what_stays_of_the_row)
{
    ASSERT_TRUE(put_prediction_draw({1, 2, 3, 4, 5, 6}, store));
    // Each case holds a command and the two parts of the message that vary with it: what stays in
    // the file and what the user should do afterwards.
    struct row {
        const char* name;
        std::function<bool()> run;
        const char* unsaved;
        const char* again;
    };
    const row rows[] = {
        {"put", [&] { return put_prediction_draw({7, 8, 9, 10, 11, 12}, store); },
         "预测区的号码没有存入，数据文件中的预测区保持原样", "再做一次这个操作"},
        {"clear", [&] { return clear_prediction_draw(store); }, "预测区没有清除，它仍留在数据文件中", "再做一次这个操作"},
        {"clear before a run", [&] { return clear_prediction_draw_before_run(store); },
         "预测区没有清除，它仍留在数据文件中；这次计算只用真实的开奖数据，不把它当作一期开奖", "再做一次这个操作"},
        {"clear at start", [&] { return clear_prediction_draw_at_start(store); },
         "上次运行留下的预测区没有清除，它仍留在数据文件中", "重新启动程序"},
    };
    const QByteArray before = file_bytes();
    // Takes away write permission only; the file stays readable, so file_bytes still works inside
    // the loop.
    QFile(store.getfilename()).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Drops the texts of the previous case, so the comparison below fails if a command reports
        // twice or not at all.
        vztest::responder().clear();
        EXPECT_FALSE(r.run());
        EXPECT_EQ(vztest::responder().texts(),
                  QStringList{QStringLiteral("无法保存数据文件“") + store.getfilename() +
                              QStringLiteral("”：没有写入权限。开奖数据没有改动，") + QString::fromUtf8(r.unsaved) +
                              QStringLiteral("。请先让当前用户可以写入这个文件（给它加上写入权限，或者用能写入它的用户运行程序），然后") +
                              QString::fromUtf8(r.again) + QStringLiteral("。")});
        EXPECT_EQ(file_bytes(), before);
        // A clear that went ahead in memory would leave 3 records, and a put that did would leave
        // 7 in the first red.
        ASSERT_EQ(store.recordcount(), 4);
        EXPECT_EQ(store.record(4)[tdrawrec::red1], 1);
        EXPECT_TRUE(store.unsaved.what.isEmpty());
    }
    QFile(store.getfilename()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}
