// The hand-off of a series to the analysis window through the scratch draw file: what the window
// sees while it is shown, and that the current type's store and file come back however it ends.
#include "core/shared_state.h"
#include "indicators/u_zbpxz.h"
#include "platform/files.h"
#include "platform/platform_error.h"
#include "test_support.h"
#include "views/scratch_handoff.h"

#include <QDir>
#include <QFile>

namespace {

tdrawrec point(int32_t issue, int32_t value)
{
    tdrawrec r;
    r[tdrawrec::issue] = issue;
    r[tdrawrec::value] = value;
    return r;
}

QByteArray bytes_of(const QString& path)
{
    QByteArray b;
    platform::read_file(path, b);
    return b;
}

// SetUp puts a saved store into a temporary folder and keeps a copy of its records, file bytes and
// position. Each test hands a series to the window and ends in expect_store_back, which compares
// the store with that copy.
class scratch_handoff : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window is a shared global. It is created once and kept for the following tests.
        if (!f_zbpxz)
            f_zbpxz = new Tf_zbpxz;
        saved_exe_dir_ = exe_dir;
        exe_dir = folder.path() + u'/';
        // The folder must exist before post() writes the store's file into it.
        QDir(folder.path()).mkpath(QStringLiteral("database"));
        vztest::load_shared_history(dm);
        // The file name is changed after loading and before post(), so that the write goes to the
        // temporary folder.
        dm.setfilename(folder.file(QStringLiteral("database/basedata1.rec")));
        ASSERT_TRUE(dm.post());
        // A position that is neither the first nor the last draw, so a hand-off that merely goes
        // to one end of the store is noticed.
        dm.setrecno(2000);
        home_issue = dm.fieldvalue(tdrawrec::issue);
        home_file = bytes_of(dm.getfilename());
        // Records are numbered from 1, so slot 0 is skipped here and in the comparison.
        home_records = std::vector<tdrawrec>(dm.records.begin() + 1, dm.records.begin() + 1 + dm.recordcount());
    }
    void TearDown() override { exe_dir = saved_exe_dir_; }

    // The current type's store as it was before the hand-off.
    void expect_store_back()
    {
        EXPECT_EQ(dm.getfilename(), folder.file(QStringLiteral("database/basedata1.rec")));
        // This stops the helper on a different count, because std::equal below reads as many
        // records from the store as the saved copy has.
        ASSERT_EQ(dm.recordcount(), int32_t(home_records.size()));
        EXPECT_TRUE(std::equal(home_records.begin(), home_records.end(), dm.records.begin() + 1));
        EXPECT_EQ(dm.fieldvalue(tdrawrec::issue), home_issue);
        EXPECT_EQ(dm.recno(), 2000);
        EXPECT_EQ(bytes_of(dm.getfilename()), home_file);
    }

    vztest::temp_folder folder;
    QString saved_exe_dir_;
    int32_t home_issue = 0;
    QByteArray home_file;
    std::vector<tdrawrec> home_records;
};

TEST_F(scratch_handoff, TheWindowChartsThePointsAndTheStoreComesBack)
{
    std::vector<tdrawrec> points;
    // The value repeats every seven draws, so a record can be checked by its number: record 7
    // holds 0 and record 10 holds 3.
    for (int i = 1; i <= 50; ++i)
        points.push_back(point(2010000 + i, i % 7));
    // With the file gone, its size at the end tells whether the series was written to it.
    QFile::remove(scratch_draw_file());
    // The store is switched back by the time the call returns, so the hook copies what it sees and
    // the checks run afterwards.
    struct seen {
        QString file, caption;
        int32_t count = 0, recno = 0, qzfrom = 0, qzto = 0;
        std::vector<int32_t> values;
    } s;
    // Set to a text so that the later check shows the hand-off emptying it.
    cur_zb_code = QStringLiteral("z_hz");
    vztest::responder().modal_hooks.push_back([&](QDialog& d) {
        s.file = dm.getfilename();
        s.caption = d.windowTitle();
        s.count = dm.recordcount();
        s.recno = dm.recno();
        s.qzfrom = f_zbpxz->qzfrom;
        s.qzto = f_zbpxz->qzto;
        for (int32_t r = 1; r <= dm.recordcount(); ++r)
            s.values.push_back(dm.record(r)[tdrawrec::value]);
        return 1;
    });
    open_zbpxz_on_scratch(points, 0, 6, QStringLiteral("主区号码1的遗漏"), false);
    // The hook is taken off the queue when it runs, so an empty queue proves that the window was
    // opened.
    EXPECT_TRUE(vztest::responder().modal_hooks.empty());
    EXPECT_EQ(s.file, scratch_draw_file());
    EXPECT_EQ(s.caption, QStringLiteral("主区号码1的遗漏"));
    EXPECT_EQ(s.count, 50);
    EXPECT_EQ(s.recno, 14);
    EXPECT_EQ(s.qzfrom, 0);
    EXPECT_EQ(s.qzto, 6);
    ASSERT_EQ(s.values.size(), 50u);
    EXPECT_EQ(s.values[6], 0);
    EXPECT_EQ(s.values[9], 3);
    EXPECT_TRUE(cur_zb_code.isEmpty());
    expect_store_back();
    // Not written: the missing scratch file was only created with its placeholder draw.
    EXPECT_EQ(bytes_of(scratch_draw_file()).size(), tdrawrec::byte_size);
}

TEST_F(scratch_handoff, AWrittenSeriesIsSortedIntoTheScratchFileAndAnEmptyOneIsOneZeroDraw)
{
    // The draws are passed in descending order, and the last argument asks for the series to be
    // written. The file must start with 2010001, and its value 9 must have moved with it.
    open_zbpxz_on_scratch({point(2010003, 5), point(2010001, 9)}, 0, 9, QStringLiteral("c"), true);
    const QByteArray written = bytes_of(scratch_draw_file());
    ASSERT_EQ(written.size(), 2 * tdrawrec::byte_size);
    tdrawrec first;
    std::memcpy(first.f.data(), written.constData(), tdrawrec::byte_size);
    EXPECT_EQ(first[tdrawrec::issue], 2010001);
    EXPECT_EQ(first[tdrawrec::value], 9);
    expect_store_back();

    // Starts at a count no store can have, so a hook that did not run fails the check below.
    int32_t count = -1;
    tdrawrec only;
    vztest::responder().modal_hooks.push_back([&](QDialog&) {
        count = dm.recordcount();
        only = dm.record(1);
        return 1;
    });
    open_zbpxz_on_scratch({}, 0, 5, QStringLiteral("c"), false);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(only, tdrawrec{});
    EXPECT_EQ(bytes_of(scratch_draw_file()), written);  // not posted: the file keeps its content
    expect_store_back();
}

TEST_F(scratch_handoff, AFailureInsideTheWindowStillBringsTheStoreBack)
{
    // The hook leaves the store in the worst state it can: cursor moved, a record being edited
    // with a changed value, and then an exception. The restore has to drop the edit without
    // writing it to the home file, and still let the exception reach the caller.
    vztest::responder().modal_hooks.push_back([](QDialog&) -> int {
        dm.setrecno(1);
        dm.edit();
        dm.setfieldvalue(tdrawrec::value, 77);
        throw platform::platform_error(QStringLiteral("boom"));
    });
    EXPECT_THROW(open_zbpxz_on_scratch({point(1, 1), point(2, 2)}, 0, 2, QStringLiteral("c"), false),
                 platform::platform_error);
    expect_store_back();
}

} // namespace
