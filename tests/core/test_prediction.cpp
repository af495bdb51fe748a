// The prediction row: written in place or appended clean, posted to the draw file, removed again.
#include "core/prediction.h"
#include "platform/files.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

tdrawrec draw_of(int32_t issue, int32_t first)
{
    tdrawrec r{};
    r[tdrawrec::issue] = issue;
    for (int i = 0; i < 6; ++i)
        r[tdrawrec::red1 + i] = first + i;
    r[tdrawrec::blue] = 3;
    return r;
}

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
    QByteArray file_bytes() const
    {
        QByteArray b;
        platform::read_file(store.getfilename(), b);
        return b;
    }
    // The store as the file holds it.
    t_s_dm reopened() const
    {
        t_s_dm s;
        s.setfilename(store.getfilename());
        s.open();
        return s;
    }

    vztest::temp_folder folder;
    t_s_dm store;
};

} // namespace

TEST_F(prediction_row, a_new_row_is_appended_clean_and_saved)
{
    // The slot the append reuses holds leftovers of an earlier, longer history.
    store.setrecordcount(4);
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
    store.setrecno(2);
    EXPECT_FALSE(clear_prediction_draw(store));
    EXPECT_EQ(file_bytes(), before);
    EXPECT_EQ(store.recordcount(), 3);
    EXPECT_EQ(store.recno(), 2);

    put_prediction_draw({1, 2, 3, 4, 5, 6}, store);
    EXPECT_TRUE(clear_prediction_draw(store));
    EXPECT_EQ(file_bytes(), before);
    EXPECT_EQ(store.recordcount(), 3);
}
