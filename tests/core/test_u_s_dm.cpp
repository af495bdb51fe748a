#include "core/custom_codes.h"
#include "core/draw_check.h"
#include "core/evaluation.h"
#include "core/features.h"
#include "core/formula.h"
#include "core/pattern_tables.h"
#include "core/u_s_dm.h"
#include "core/vocabulary.h"
#include "core/zones.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>
#include <cerrno>
#include <climits>
#include <csignal>
#include <optional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <vector>

namespace {

const QString refusal = QStringLiteral("现在不是修改状态，不能修改字段值");

// A record with its issue and a tag in `mark`, so tests can tell draws of equal issue apart.
tdrawrec draw(int32_t issue, int32_t tag = 0)
{
    tdrawrec r;
    r[tdrawrec::issue] = issue;
    for (int i = 1; i <= 6; ++i)
        r[i] = i + (issue % 27);
    r[tdrawrec::blue] = 1 + issue % 16;
    r[tdrawrec::mark] = tag;
    return r;
}

QByteArray bytes_of(const std::vector<tdrawrec>& recs)
{
    QByteArray out;
    for (const tdrawrec& r : recs)
        for (int32_t v : r.f) {
            char b[4];
            qToLittleEndian(v, b);
            out.append(b, 4);
        }
    return out;
}

void write_bytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray file_bytes(const QString& path)
{
    QByteArray b;
    EXPECT_TRUE(platform::read_file(path, b)) << qPrintable(path);
    return b;
}

// Fills a store in memory the way the entry screens do: append, write the fields.
void fill(t_s_dm& s, const std::vector<tdrawrec>& recs)
{
    for (const tdrawrec& r : recs) {
        s.append();
        for (int i = 0; i < tdrawrec::field_count; ++i)
            s.setfieldvalue(i, r[i]);
    }
}

std::vector<int32_t> issues(const t_s_dm& s)
{
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= s.recordcount(); ++n)
        out.push_back(s.record(n)[tdrawrec::issue]);
    return out;
}

std::vector<int32_t> tags(const t_s_dm& s)
{
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= s.recordcount(); ++n)
        out.push_back(s.record(n)[tdrawrec::mark]);
    return out;
}

// A store of `n` draws 2009001.. in memory (no file), cursor on the last, browse state.
void ten_draws(t_s_dm& s, int32_t n = 10)
{
    std::vector<tdrawrec> recs;
    for (int32_t k = 1; k <= n; ++k)
        recs.push_back(draw(2009000 + k, k));
    fill(s, recs);
    s.post();
}

bool goto_issue(t_s_dm& s, int32_t issue)
{
    s.setkey();
    s.setfieldvalue(0, issue);
    return s.gotokey();
}

// A store opened on a draw file in a fresh folder.
struct filed_store {
    vztest::temp_folder dir;
    QString path = dir.file(QStringLiteral("basedata0.rec"));
    t_s_dm s;

    explicit filed_store(const std::vector<tdrawrec>& recs)
    {
        write_bytes(path, bytes_of(recs));
        s.setfilename(path);
        EXPECT_TRUE(s.open());
    }
};

std::vector<tdrawrec> draws_of(std::initializer_list<int32_t> list)
{
    std::vector<tdrawrec> out;
    int32_t tag = 0;
    for (int32_t i : list)
        out.push_back(draw(i, ++tag));
    return out;
}

} // namespace

TEST(DrawStore, NewStoreIsEmptyInBrowseState)
{
    t_s_dm s;
    EXPECT_EQ(s.recordcount(), 0);
    EXPECT_TRUE(s.isempty());
    EXPECT_EQ(s.recno(), 0);
    EXPECT_TRUE(s.bof());
    EXPECT_TRUE(s.eof());
    EXPECT_EQ(s.capacity(), 1000);
    EXPECT_EQ(s.state, t_s_dm::st_browse);
    EXPECT_TRUE(s.getfilename().isEmpty());
}

TEST(DrawStore, MovebyClampsAndReportsTheDistanceMoved)
{
    t_s_dm s;
    ten_draws(s);
    struct row { int32_t from, n, moved, recno; bool bof, eof; } rows[] = {
        {3, -5, -2, 1, true, false},  {8, 5, 2, 10, false, true},   {5, 0, 0, 5, false, false},
        {5, -1, -1, 4, false, false}, {1, -1, 0, 1, true, false},   {10, 1, 0, 10, false, true},
        {4, 3, 3, 7, false, false},   {4, 6, 6, 10, false, false},  {4, -3, -3, 1, false, false},
        {2, INT32_MIN, -1, 1, true, false}, {9, INT32_MAX, 1, 10, false, true},
    };
    for (const auto& r : rows) {
        s.setrecno(r.from);
        s.bofflag = !r.bof;  // stale flags must not survive a move
        s.eofflag = !r.eof;
        EXPECT_EQ(s.moveby(r.n), r.moved) << r.from << " by " << r.n;
        EXPECT_EQ(s.recno(), r.recno) << r.from << " by " << r.n;
        EXPECT_EQ(s.bof(), r.bof) << r.from << " by " << r.n;
        EXPECT_EQ(s.eof(), r.eof) << r.from << " by " << r.n;
    }
}

TEST(DrawStore, CursorFlagsOfFirstLastNextPriorAndSetrecno)
{
    t_s_dm s;
    ten_draws(s);
    s.first();
    EXPECT_EQ(s.recno(), 1);
    EXPECT_TRUE(s.bof());
    EXPECT_FALSE(s.eof());
    EXPECT_EQ(s.fieldvalue(0), 2009001);
    s.next();
    EXPECT_EQ(s.recno(), 2);
    EXPECT_FALSE(s.bof());
    s.last();
    EXPECT_EQ(s.recno(), 10);
    EXPECT_TRUE(s.eof());
    EXPECT_FALSE(s.bof());
    s.next();  // on the last record: eof, cursor stays
    EXPECT_EQ(s.recno(), 10);
    EXPECT_TRUE(s.eof());
    s.prior();
    EXPECT_EQ(s.recno(), 9);
    EXPECT_FALSE(s.bof());
    EXPECT_FALSE(s.eof());
    s.first();
    s.prior();  // on record 1: bof, cursor stays
    EXPECT_EQ(s.recno(), 1);
    EXPECT_TRUE(s.bof());
    EXPECT_FALSE(s.eof());

    for (int32_t n : {0, 11, -1}) {
        s.setrecno(n);
        EXPECT_EQ(s.recno(), 1) << n;
        EXPECT_TRUE(s.bof()) << n;
    }
    s.setrecno(7);
    EXPECT_EQ(s.recno(), 7);
    EXPECT_FALSE(s.bof());
    EXPECT_FALSE(s.eof());
}

TEST(DrawStore, CursorOnAnEmptyStoreOnlySetsFlags)
{
    t_s_dm s;
    s.first();
    EXPECT_TRUE(s.bof());
    EXPECT_FALSE(s.eof());
    s.last();
    EXPECT_FALSE(s.bof());
    EXPECT_TRUE(s.eof());
    s.prior();
    EXPECT_TRUE(s.bof());
    EXPECT_FALSE(s.eof());
    s.next();
    EXPECT_FALSE(s.bof());
    EXPECT_TRUE(s.eof());
    EXPECT_EQ(s.moveby(3), 0);
    EXPECT_TRUE(s.eof());
    EXPECT_EQ(s.moveby(-2), 1);
    EXPECT_TRUE(s.bof());
    EXPECT_EQ(s.recno(), 0);
    s.setrecno(1);
    EXPECT_EQ(s.recno(), 0);
    EXPECT_TRUE(s.del());  // nothing to remove
    EXPECT_TRUE(s.isempty());
}

TEST(DrawStore, ScanLoopsVisitEveryRecordOnce)
{
    t_s_dm s;
    ten_draws(s);
    std::vector<int32_t> forward, backward;
    for (s.first(); !s.eof(); s.next())
        forward.push_back(s.fieldvalue(0));
    for (s.last(); !s.bof(); s.prior())
        backward.push_back(s.fieldvalue(0));
    ASSERT_EQ(forward.size(), 10u);
    ASSERT_EQ(backward.size(), 10u);
    for (int32_t k = 0; k < 10; ++k) {
        EXPECT_EQ(forward[size_t(k)], 2009001 + k);
        EXPECT_EQ(backward[size_t(k)], 2009010 - k);
    }
}

TEST(DrawStore, FieldWriteFollowsTheState)
{
    auto& log = vztest::responder();
    t_s_dm s;
    ten_draws(s);
    s.setrecno(4);
    const tdrawrec before = s.record(4);

    // browse after post: refused with the message, nothing changes
    s.setfieldvalue(10, 77);
    EXPECT_EQ(s.record(4), before);
    ASSERT_EQ(log.log.size(), 1u);
    EXPECT_EQ(log.log[0].text, refusal);
    EXPECT_EQ(log.log[0].caption, QStringLiteral("vazazer"));

    // key: sets the key, not the record
    s.setkey();
    s.setfieldvalue(3, 2009007);
    EXPECT_EQ(s.keyfield, 3);
    EXPECT_EQ(s.keyvalue, 2009007);
    EXPECT_EQ(s.record(4), before);

    // edit: writes the current record
    s.edit();
    s.setfieldvalue(10, 77);
    EXPECT_EQ(s.record(4)[10], 77);
    EXPECT_EQ(s.fieldvalue(10), 77);

    // moves, searches and record counts leave the state alone
    s.next();
    s.moveby(-2);
    s.first();
    s.last();
    s.prior();
    s.setrecordcount(10);
    EXPECT_EQ(s.state, t_s_dm::st_edit);
    s.setkey();
    s.setfieldvalue(0, 2009002);
    EXPECT_TRUE(s.gotokey());
    EXPECT_EQ(s.state, t_s_dm::st_key);
    EXPECT_EQ(log.log.size(), 1u);
    s.post();
    EXPECT_EQ(s.state, t_s_dm::st_browse);
}

TEST(DrawStore, KeySearchFindsEveryIssueAndMissesLeaveTheCursor)
{
    t_s_dm s;
    ten_draws(s, 11);
    for (int32_t from : {1, 6, 11})
        for (int32_t k = 1; k <= 11; ++k) {
            s.setrecno(from);
            s.bofflag = s.eofflag = true;
            ASSERT_TRUE(goto_issue(s, 2009000 + k)) << k;
            EXPECT_EQ(s.recno(), k);
            EXPECT_FALSE(s.bof());
            EXPECT_FALSE(s.eof());
            EXPECT_EQ(s.state, t_s_dm::st_key);
        }

    for (int32_t absent : {2009000, 2009012, 2008500, 9999999, -1}) {
        s.setrecno(5);
        EXPECT_FALSE(goto_issue(s, absent)) << absent;
        EXPECT_EQ(s.recno(), 5);
        EXPECT_EQ(s.state, t_s_dm::st_key);
    }
    // still in key state: the next field write changes the key, not the record
    const tdrawrec before = s.record(5);
    s.setfieldvalue(0, 2009003);
    EXPECT_EQ(s.record(5), before);
    EXPECT_TRUE(s.gotokey());
    EXPECT_EQ(s.recno(), 3);

    // outside key state nothing is found
    s.edit();
    s.keyvalue = 2009008;
    EXPECT_FALSE(s.gotokey());
    EXPECT_EQ(s.recno(), 3);

    t_s_dm empty;
    EXPECT_FALSE(goto_issue(empty, 2009001));
}

TEST(DrawStore, PostSortsStablyByIssueAndKeepsTheRecordNumber)
{
    filed_store f(draws_of({2009003, 2009001, 2009002, 2009001}));
    t_s_dm& s = f.s;
    EXPECT_EQ(issues(s), (std::vector<int32_t>{2009003, 2009001, 2009002, 2009001}));  // read as stored
    EXPECT_EQ(s.recno(), 4);

    // an earlier issue appended at the end is carried to its place
    s.append();
    s.setfieldvalue(0, 2009002);
    s.setfieldvalue(tdrawrec::mark, 5);
    EXPECT_TRUE(s.post());
    EXPECT_EQ(issues(s), (std::vector<int32_t>{2009001, 2009001, 2009002, 2009002, 2009003}));
    EXPECT_EQ(tags(s), (std::vector<int32_t>{2, 4, 3, 5, 1}));
    EXPECT_EQ(s.recno(), 5);  // the last slot, which now holds another draw
    EXPECT_EQ(s.fieldvalue(0), 2009003);
    EXPECT_EQ(s.state, t_s_dm::st_browse);

    std::vector<tdrawrec> expected;
    for (int32_t n = 1; n <= 5; ++n)
        expected.push_back(s.record(n));
    EXPECT_EQ(file_bytes(f.path), bytes_of(expected));
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST(DrawStore, DeleteOnlyLastAndMiddleRecords)
{
    {
        filed_store f(draws_of({2009001}));
        f.s.first();
        EXPECT_TRUE(f.s.del());
        EXPECT_EQ(f.s.recordcount(), 0);
        EXPECT_TRUE(f.s.isempty());
        EXPECT_TRUE(f.s.bof());
        EXPECT_TRUE(f.s.eof());
        EXPECT_EQ(f.s.state, t_s_dm::st_browse);
        EXPECT_EQ(QFileInfo(f.path).size(), 0);
    }
    {
        filed_store f(draws_of({2009001, 2009002, 2009003}));
        f.s.last();
        EXPECT_TRUE(f.s.del());
        EXPECT_EQ(issues(f.s), (std::vector<int32_t>{2009001, 2009002}));
        EXPECT_EQ(f.s.recno(), 2);
        EXPECT_EQ(f.s.fieldvalue(0), 2009002);
        EXPECT_EQ(file_bytes(f.path), bytes_of(draws_of({2009001, 2009002})));
    }
    {
        filed_store f(draws_of({2009001, 2009002, 2009003, 2009004}));
        f.s.setrecno(2);
        f.s.edit();
        EXPECT_TRUE(f.s.del());
        EXPECT_EQ(issues(f.s), (std::vector<int32_t>{2009001, 2009003, 2009004}));
        EXPECT_EQ(f.s.recno(), 2);
        EXPECT_EQ(f.s.fieldvalue(0), 2009003);
        EXPECT_EQ(f.s.state, t_s_dm::st_browse);
        std::vector<tdrawrec> left = draws_of({2009001, 2009002, 2009003, 2009004});
        left.erase(left.begin() + 1);
        EXPECT_EQ(file_bytes(f.path), bytes_of(left));
        // the old last slot keeps what it held
        EXPECT_EQ(f.s.record(4)[0], 2009004);
    }
    {
        // the prediction row idiom
        filed_store f(draws_of({2009001, 2009002, 9999999}));
        f.s.setkey();
        f.s.setfieldvalue(0, prediction_issue);
        ASSERT_TRUE(f.s.gotokey());
        EXPECT_TRUE(f.s.del());
        EXPECT_EQ(file_bytes(f.path), bytes_of(draws_of({2009001, 2009002})));
    }
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST(DrawStore, MissingFileIsCreatedWithThePlaceholderDraw)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata3.rec"));
    t_s_dm s;
    s.setfilename(path);
    ASSERT_TRUE(s.open());
    tdrawrec expected;
    const int32_t fields[21] = {2008001, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 21; ++i)
        expected[i] = fields[i];
    EXPECT_EQ(file_bytes(path), bytes_of({expected}));
    EXPECT_EQ(s.recordcount(), 1);
    EXPECT_EQ(s.record(1), expected);
    EXPECT_EQ(s.recno(), 1);
    EXPECT_EQ(s.fieldvalue(tdrawrec::blue), 7);
    EXPECT_EQ(s.state, t_s_dm::st_browse);  // open leaves the state alone
    EXPECT_EQ(default_drawrec(), expected);
}

TEST(DrawStore, OpenFailsAndChangesNothingWhenTheFileCannotBeHad)
{
    vztest::temp_folder dir;
    t_s_dm s;
    ten_draws(s, 3);
    s.setrecno(2);
    const QStringList names = {
        dir.file(QStringLiteral("no-such-folder/basedata0.rec")),  // cannot be created
        dir.path(),                                                // a folder, not a file
        QString(),                                                 // a store without a file
    };
    for (const QString& name : names) {
        s.setfilename(name);
        EXPECT_FALSE(s.open()) << qPrintable(name);
        EXPECT_EQ(issues(s), (std::vector<int32_t>{2009001, 2009002, 2009003}));
        EXPECT_EQ(s.recno(), 2);
    }
    EXPECT_FALSE(QFileInfo::exists(names[0]));
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST(DrawStore, PartialTrailingRecordIsIgnoredAndDroppedByTheNextRewrite)
{
    for (int extra : {1, 83}) {
        vztest::temp_folder dir;
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        const QByteArray whole = bytes_of(draws_of({2009001}));
        write_bytes(path, whole + QByteArray(extra, '\x7f'));
        t_s_dm s;
        s.setfilename(path);
        ASSERT_TRUE(s.open());
        EXPECT_EQ(s.recordcount(), 1) << extra;
        EXPECT_EQ(s.record(1), draws_of({2009001})[0]);
        EXPECT_EQ(QFileInfo(path).size(), 84 + extra);  // opening does not touch the file
        EXPECT_TRUE(s.post());
        EXPECT_EQ(file_bytes(path), whole);
    }
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    write_bytes(path, QByteArray(50, '\1'));
    t_s_dm s;
    s.setfilename(path);
    ASSERT_TRUE(s.open());
    EXPECT_TRUE(s.isempty());
}

TEST(DrawStore, CapacityGrowsPastAThousandAndShrinksOneStepAtATime)
{
    t_s_dm s;
    for (int32_t k = 1; k <= 999; ++k) {
        s.append();
        s.setfieldvalue(0, 2000000 + k);
    }
    EXPECT_EQ(s.capacity(), 1000);
    s.append();  // the 1000th record needs a spare slot beyond it
    s.setfieldvalue(0, 2001000);
    EXPECT_EQ(s.capacity(), 2000);
    s.append();
    s.setfieldvalue(0, 2001001);
    s.setfieldvalue(tdrawrec::mark, 1001);
    EXPECT_EQ(s.recordcount(), 1001);
    EXPECT_EQ(s.record(1000)[0], 2001000);
    EXPECT_EQ(s.record(1001)[tdrawrec::mark], 1001);
    s.post();
    ASSERT_TRUE(goto_issue(s, 2001001));
    EXPECT_EQ(s.recno(), 1001);

    struct row { int32_t n, capacity; } steps[] = {
        {500, 2000},   // from 1001: not more than 1000 below the capacity
        {400, 1000},   // from 500: one step down
        {100, 1000},   // never below one step
        {3500, 4000},  // grows as far as the count needs
        {1200, 4000},  // from 3500: not far enough below
        {1100, 3000},  // from 1200: one step down, one step only
        {1050, 2000},
        {900, 2000},   // from 1050: not far enough below
        {1000, 2000},  // from 900: one step down would leave the count no spare slot
    };
    for (const auto& r : steps) {
        s.setrecordcount(r.n);
        EXPECT_EQ(s.capacity(), r.capacity) << r.n;
        EXPECT_EQ(s.recordcount(), r.n);
        if (r.n == 3500)
            s.record(3200)[0] = 42;
    }
    // slots a shrink dropped read as zero again, kept slots keep what they held
    EXPECT_EQ(s.record(900)[0], 2000900);
    EXPECT_EQ(s.record(1001), tdrawrec{});
    s.setrecordcount(3500);
    EXPECT_EQ(s.capacity(), 4000);
    EXPECT_EQ(s.record(3200), tdrawrec{});
    EXPECT_EQ(s.record(999)[0], 2000999);
}

// A worker of a long run takes a copy of the draws alone: every slot below the capacity (a
// shrink's dropped slots too, which read as zero), the count, and no file to write.
TEST(DrawStore, ACopyOfTheDrawsHoldsTheSlotsAndCountAndNoFile)
{
    t_s_dm s;
    for (int32_t k = 1; k <= 1500; ++k) {
        s.append();
        s.setfieldvalue(0, 2000000 + k);
    }
    s.post();
    s.setrecordcount(1200);
    s.setfilename(QStringLiteral("/nonexistent/basedata0.rec"));
    s.setrecno(700);
    const t_s_dm copy = t_s_dm::copy_of_draws(s);
    EXPECT_EQ(copy.recordcount(), 1200);
    EXPECT_EQ(copy.capacity(), s.capacity());
    EXPECT_TRUE(copy.getfilename().isEmpty());
    ASSERT_GE(copy.records.size(), size_t(copy.capacity()));
    for (int32_t slot = 1; slot < s.capacity(); ++slot)
        ASSERT_EQ(copy.records[size_t(slot)], s.records[size_t(slot)]) << slot;
    EXPECT_EQ(copy.record(1200)[0], 2001200);
    EXPECT_EQ(s.recno(), 700);  // the original's cursor is not touched
}

TEST(DrawStore, SetrecordcountMovesACursorBeyondTheNewCount)
{
    t_s_dm s;
    ten_draws(s);
    s.setrecno(8);
    s.setrecordcount(9);
    EXPECT_EQ(s.recno(), 8);
    s.setrecordcount(5);
    EXPECT_EQ(s.recno(), 5);
    s.setrecordcount(0);  // no record to name: the number stays
    EXPECT_EQ(s.recno(), 5);
    EXPECT_TRUE(s.isempty());
    s.setrecordcount(7);  // the forgotten records come back as they were
    EXPECT_EQ(issues(s), (std::vector<int32_t>{2009001, 2009002, 2009003, 2009004, 2009005, 2009006, 2009007}));
}

TEST(DrawStore, CandidateDrawIsDroppedWithoutTouchingTheFile)
{
    filed_store f(draws_of({2009001, 2009002, 2009003}));
    const QByteArray before = file_bytes(f.path);
    const QDateTime stamp = QFileInfo(f.path).lastModified();
    t_s_dm& s = f.s;
    for (int round = 0; round < 3; ++round) {
        s.append();
        const int32_t reds[6] = {3, 8, 15, 21, 27, 33};
        for (int i = 0; i < 6; ++i)
            s.setfieldvalue(1 + i, reds[i]);
        s.setfieldvalue(0, candidate_issue);
        EXPECT_EQ(s.recno(), 4);
        EXPECT_EQ(s.fieldvalue(0), candidate_issue);
        EXPECT_EQ(s.moveby(-1), -1);
        EXPECT_EQ(s.fieldvalue(0), 2009003);  // one draw back reaches the last real draw
        s.moveby(1);
        s.setrecordcount(s.recordcount() - 1);
        EXPECT_EQ(s.recordcount(), 3);
        EXPECT_EQ(s.recno(), 3);
        EXPECT_EQ(s.fieldvalue(0), 2009003);
    }
    // the slot keeps the candidate's fields, including those the filter never writes
    EXPECT_EQ(s.record(4)[0], candidate_issue);
    EXPECT_EQ(s.record(4)[6], 33);
    EXPECT_EQ(file_bytes(f.path), before);
    EXPECT_EQ(QFileInfo(f.path).lastModified(), stamp);
}

TEST(DrawStore, StoreWithoutFileNeverWrites)
{
    vztest::temp_folder dir;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    t_s_dm hold;
    fill(hold, draws_of({2009002, 2009001}));
    EXPECT_TRUE(hold.post());
    EXPECT_EQ(issues(hold), (std::vector<int32_t>{2009001, 2009002}));
    hold.first();
    EXPECT_TRUE(hold.del());
    EXPECT_EQ(issues(hold), (std::vector<int32_t>{2009002}));
    hold.setrecordcount(0);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QDir::setCurrent(before);
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST(DrawStore, FailedWriteKeepsTheOldFileAndTellsTheUser)
{
    auto& log = vztest::responder();

    // The file system refuses the bytes half-way: the old file stays as it was, no stray
    // temporary file is left, and the store keeps its new records.
    {
        filed_store f(draws_of({2009001, 2009002}));
        const QByteArray before = file_bytes(f.path);
        for (int32_t k = 3; k <= 100; ++k) {
            f.s.append();
            f.s.setfieldvalue(0, 2009000 + k);
        }
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 1000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool posted = f.s.post();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, old_handler);

        EXPECT_FALSE(posted);
        EXPECT_EQ(file_bytes(f.path), before);
        EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("basedata0.rec")});
        EXPECT_EQ(f.s.recordcount(), 100);
        EXPECT_EQ(f.s.state, t_s_dm::st_browse);
        ASSERT_EQ(log.log.size(), 1u);
        EXPECT_TRUE(log.log[0].text.contains(f.path)) << qPrintable(log.log[0].text);
        EXPECT_TRUE(log.log[0].text.startsWith(QStringLiteral("无法保存数据文件“"))) << qPrintable(log.log[0].text);
        EXPECT_TRUE(f.s.post());  // once the disk takes it again, the next write gets through
        EXPECT_EQ(QFileInfo(f.path).size(), 100 * 84);
        log.clear();
    }

    // The folder disappeared after the file was opened, or was replaced by a file: delete
    // fails, says so, and keeps the remaining draws in memory.
    for (bool replaced_by_file : {false, true}) {
        vztest::temp_folder dir;
        const QString folder = dir.file(QStringLiteral("database"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/basedata0.rec");
        write_bytes(path, bytes_of(draws_of({2009001, 2009002})));
        t_s_dm s;
        s.setfilename(path);
        ASSERT_TRUE(s.open());
        ASSERT_TRUE(QDir(folder).removeRecursively());
        if (replaced_by_file)
            write_bytes(folder, "not a folder");
        s.first();
        EXPECT_FALSE(s.del());
        // A plain file in the folder's place makes the draw file one that cannot be read: the
        // delete is refused before it removes anything. A folder that is gone is a file gone:
        // the save that would write it anew fails.
        EXPECT_EQ(issues(s), replaced_by_file ? (std::vector<int32_t>{2009001, 2009002}) : (std::vector<int32_t>{2009002}));
        ASSERT_EQ(log.log.size(), 1u);
        EXPECT_TRUE(log.log[0].text.contains(path)) << qPrintable(log.log[0].text);
        if (replaced_by_file) {
            EXPECT_EQ(file_bytes(folder), QByteArray("not a folder"));
        }
        log.clear();
    }

    // The target is a folder: it is left as it was.
    {
        filed_store f(draws_of({2009001}));
        ASSERT_TRUE(QFile::remove(f.path));
        ASSERT_TRUE(QDir().mkpath(f.path + QStringLiteral("/inner")));
        EXPECT_FALSE(f.s.post());
        EXPECT_TRUE(QFileInfo(f.path + QStringLiteral("/inner")).isDir());
        ASSERT_EQ(log.log.size(), 1u);
        EXPECT_TRUE(log.log[0].text.contains(f.path));
    }
}

namespace {

// The working-column idiom with an evaluation at each draw that walks three draws back,
// remembers and restores its place by key. `return_first`: the evaluation moves back onto its
// draw before the key search, as the formula evaluator does; else it searches from the first
// draw, where its walk ended. Returns the record numbers the scan wrote, in order.
std::vector<int32_t> working_column_scan(t_s_dm& s, bool return_first)
{
    std::vector<int32_t> written;
    s.first();
    while (!s.eof() && written.size() < 50) {
        const int32_t saved = s.fieldvalue(0);
        int32_t sum = 0;
        const int32_t back = s.moveby(-3);
        for (int k = 0; k < 3; ++k) {
            sum += s.fieldvalue(tdrawrec::mark);
            s.next();
        }
        if (return_first)
            s.moveby(-3 - back);
        else
            s.first();
        s.setkey();
        s.setfieldvalue(0, saved);
        if (!s.gotokey())
            break;
        s.edit();
        s.setfieldvalue(tdrawrec::value, sum);
        written.push_back(s.recno());
        s.setkey();
        s.next();
    }
    return written;
}

} // namespace

TEST(DrawStore, WorkingColumnScanTerminatesOverRepeatedIssues)
{
    // Two draws of 2009002: restoring the place by key must not send the scan back.
    t_s_dm s;
    fill(s, draws_of({2009001, 2009002, 2009002, 2009003, 2009004}));
    s.post();
    EXPECT_EQ(working_column_scan(s, true), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(s.eof());
    EXPECT_EQ(s.state, t_s_dm::st_key);
    // wherever the walk ends, the key search goes to the later twin and the scan moves on
    EXPECT_EQ(working_column_scan(s, false), (std::vector<int32_t>{1, 3, 4, 5}));
    EXPECT_TRUE(s.eof());

    fill(s, draws_of({2009004, 2009004, 2009004}));  // a run at the end
    s.post();
    EXPECT_EQ(issues(s).size(), 8u);
    EXPECT_EQ(working_column_scan(s, true), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(working_column_scan(s, false), (std::vector<int32_t>{1, 3, 4, 8}));

    // with unique issues both ways visit every draw once
    t_s_dm u;
    ten_draws(u);
    const std::vector<int32_t> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(working_column_scan(u, true), all);
    EXPECT_EQ(working_column_scan(u, false), all);
}

TEST(DrawStore, RealHistoryOpensAndRewritesUnchanged)
{
    t_s_dm shipped;
    vztest::load_shared_history(shipped);
    std::vector<tdrawrec> recs;
    for (int32_t k = 1; k <= shipped.recordcount(); ++k)
        recs.push_back(shipped.record(k));
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    const QByteArray bytes = bytes_of(recs);
    write_bytes(path, bytes);

    t_s_dm s;
    s.setfilename(path);
    ASSERT_TRUE(s.open());
    EXPECT_EQ(s.recordcount(), 2513);
    EXPECT_EQ(s.capacity(), 3000);
    EXPECT_EQ(s.recno(), 2513);
    EXPECT_TRUE(s.eof() == false && s.bof() == false);
    EXPECT_EQ(s.fieldvalue(0), 2020003);
    s.first();
    EXPECT_EQ(s.fieldvalue(0), 2003001);
    const int32_t first_draw[8] = {2003001, 10, 11, 12, 13, 26, 28, 11};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(s.fieldvalue(i), first_draw[i]) << i;
    ASSERT_TRUE(goto_issue(s, 2009001));
    EXPECT_EQ(s.fieldvalue(0), 2009001);

    s.edit();
    EXPECT_TRUE(s.post());
    EXPECT_EQ(file_bytes(path), bytes);

    // reopening a short file over it: the capacity steps back as appending would have left it,
    // and the slots above the new count keep what the long history left there
    const QString small = dir.file(QStringLiteral("addition.rec"));
    write_bytes(small, bytes_of(draws_of({1, 2, 3})));
    const tdrawrec stale = s.record(11);
    s.setfilename(small);
    ASSERT_TRUE(s.open());
    EXPECT_EQ(s.recordcount(), 3);
    EXPECT_EQ(s.capacity(), 1000);
    EXPECT_EQ(s.recno(), 3);
    EXPECT_EQ(s.record(11), stale);
    s.setrecordcount(2600);
    EXPECT_EQ(s.record(2513), tdrawrec{});
}

// A draw file damaged by hand or by a disk: numbers far outside any pool, down to the limits of
// 32 bits. The store keeps the records as they are, and every feature, code and formula reads
// them in wrapping arithmetic (this test is the one to run under the undefined-behaviour
// sanitizer).
TEST(DrawStore, DamagedRecordsAreKeptAndEveryIndicatorReadsThemSafely)
{
    std::vector<tdrawrec> recs = draws_of({2009001, 2009002, 2009003, 2009004, 2009005});
    const int32_t wild[][7] = {
        {INT_MAX, INT_MIN, 0, 33, INT_MAX - 1, -1, INT_MAX},
        {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX, -7, 100, INT_MIN},
        {-1, -2, -3, -2147483000, 2147483000, 5, 0},
    };
    for (size_t k = 0; k < std::size(wild); ++k)
        for (int i = 0; i < 7; ++i)
            recs[k + 1][1 + i] = wild[k][i];
    recs[2][tdrawrec::value] = INT_MAX;
    recs[3][tdrawrec::value] = INT_MIN;
    filed_store f(recs);
    t_s_dm& s = f.s;
    ASSERT_EQ(s.recordcount(), 5);
    for (int32_t n = 1; n <= 5; ++n)
        for (int i = 0; i < tdrawrec::field_count; ++i)
            ASSERT_EQ(s.record(n)[i], recs[size_t(n - 1)][i]) << n << " " << i;

    red_max = 33;
    blue_max = 16;
    init_zones();
    for (size_t i = 0; i < hns_filter_cells.size(); ++i)
        hns_filter_cells[i] = uint8_t(i + 1);

    QStringList codes;
    for (const zb_code_row& row : zb_vocabulary())
        codes << row.code.toString();
    codes << QStringLiteral("c_cz_1") << QStringLiteral("c_hz_5") << QStringLiteral("c_xw_cz_2") << QStringLiteral("c_xw_hz_3")
          << QStringLiteral("c_ylz_1_0_10") << QStringLiteral("c_ylz_0_0_10") << QStringLiteral("c_fq_1_3_2")
          << QStringLiteral("c_ys_1_3_1") << QStringLiteral("c_ys_1_3_0") << QStringLiteral("c_hnskhkn_2_10_10")
          << QStringLiteral("c_hnszhxt_2_5_5");
    for (int t = 0; t < pattern_types_two; ++t)
        codes << QStringLiteral("c_2zbzh_z_hz|z_num1:%1").arg(t);
    for (int t = 0; t < pattern_types_three; ++t)
        codes << QStringLiteral("c_3zbzh_z_num1|z_num2|z_hz:%1").arg(t);
    const QStringList formulas = {QStringLiteral("z_hz*1000+z_num1"), QStringLiteral("getylz(z_num1*1000000+z_num2)"),
                                  QStringLiteral("getzf(z_hz)"), QStringLiteral("getylzzf(z_ac)"),
                                  QStringLiteral("mid(z_num1,z_num2,z_num3)"), QStringLiteral("[-1]xh12+abs(xc61)")};
    tgs g;
    for (int32_t n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        for (const feature_entry& e : feature_table()) {
            s.setrecno(n);
            e.fn(s);
            EXPECT_EQ(s.recno(), n) << e.code.toString().toStdString();
        }
        s.setrecno(n);
        lh_text(s);
        nh_text(s);
        tw_text(s);
        for (const QString& code : codes) {
            s.setrecno(n);
            getzb(code, s);
            EXPECT_EQ(s.recno(), n) << code.toStdString();
        }
        for (const QString& formula : formulas) {
            s.setrecno(n);
            int32_t v = 0;
            g.calc(formula, v, s);
        }
    }
    for (const QString& formula : formulas) {
        getylz_series(formula, s);
        getylzzf_series(formula, s);
    }
    // Reading changed nothing.
    for (int32_t n = 1; n <= 5; ++n)
        for (int i = 0; i <= tdrawrec::blue; ++i)
            EXPECT_EQ(s.record(n)[i], recs[size_t(n - 1)][i]);
    EXPECT_EQ(file_bytes(f.path), bytes_of(recs));
}


TEST(DrawStore, DamagedRecordsAreCountedByTheRulesOfADrawEntry)
{
    // draw() gives valid draws of a 33/16 pool; each case breaks one rule in record 3 and 5.
    struct damage_case {
        const char* what;
        int field;
        int32_t value;
        bool has_blue;
        bool damaged;
    };
    const damage_case cases[] = {
        {"red of two thousand million", tdrawrec::red1, 2000000000, true, true},
        {"red 0", tdrawrec::red1 + 2, 0, true, true},
        {"red above the pool", tdrawrec::red6, 34, true, true},
        {"red at the top of the pool", tdrawrec::red6, 33, true, false},
        {"two equal reds", tdrawrec::red1 + 1, -1, true, true},  // -1: the value of red1
        {"issue of six digits", tdrawrec::issue, 999999, true, true},
        {"negative issue", tdrawrec::issue, -395375722, true, true},
        {"blue 0", tdrawrec::blue, 0, true, true},
        {"blue 17", tdrawrec::blue, 17, true, true},
        {"blue 17 of a type without one", tdrawrec::blue, 17, false, false},
        {"working value", tdrawrec::value, INT32_MIN, true, false},
    };
    for (const damage_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<tdrawrec> recs = draws_of({2009001, 2009002, 2009003, 2009004, 2009005});
        recs.push_back(draw(prediction_issue));
        recs.back()[tdrawrec::red1] = 99;  // the prediction row is no draw and is not checked
        for (size_t k : {2u, 4u})
            recs[k][c.field] = c.value == -1 ? recs[k][tdrawrec::red1] : c.value;
        filed_store f(recs);
        const QByteArray before = file_bytes(f.path);
        const draw_file_damage d = check_draw_file(f.s, 33, 16, c.has_blue);
        EXPECT_EQ(d.damaged, c.damaged ? 2 : 0);
        EXPECT_EQ(d.first_position, c.damaged ? 3 : 0);
        EXPECT_EQ(d.first_issue, c.damaged ? recs[2][tdrawrec::issue] : 0);
        EXPECT_EQ(d.trailing_bytes, 0);
        EXPECT_EQ(d.any(), c.damaged);
        // The check reads: the records and the file stay as they were.
        EXPECT_EQ(f.s.recordcount(), 6);
        EXPECT_EQ(f.s.record(3), recs[2]);
        EXPECT_EQ(file_bytes(f.path), before);
    }

    // A partial record at the end is named with the damage.
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    write_bytes(path, bytes_of(draws_of({2009001, 2009002})) + QByteArray(17, '\1'));
    t_s_dm s;
    s.setfilename(path);
    ASSERT_TRUE(s.open());
    const draw_file_damage d = check_draw_file(s, 33, 16, true);
    EXPECT_EQ(d.damaged, 0);
    EXPECT_EQ(d.trailing_bytes, 17);
    EXPECT_TRUE(d.any());
    write_bytes(path, bytes_of(draws_of({2009001})));
    ASSERT_TRUE(s.open());
    EXPECT_FALSE(check_draw_file(s, 33, 16, true).any());
}

// A save the system refuses says why, that nothing changed, what was not saved and the way out
// for that reason; a command that names what it saves has it named, and how to do it again.
TEST(DrawStore, AFailedSaveSaysTheReasonWhatWasNotSavedAndTheWayOut)
{
    auto& log = vztest::responder();
    struct row {
        int error;  // 0: the file's own write bits taken away
        const char* reason;
        const char* way_out;
    };
    const row rows[] = {
        {ENOSPC, "磁盘空间已满", "请先在这个磁盘上腾出一些空间"},
        {EROFS, "文件系统是只读的", "请先把这个磁盘重新挂载为可写的，或者把程序文件夹复制到可以写入的磁盘上再运行程序"},
        {EACCES, "没有写入权限", "请先让当前用户可以写入这个文件（给它加上写入权限，或者用能写入它的用户运行程序）"},
        {0, "没有写入权限", "请先让当前用户可以写入这个文件（给它加上写入权限，或者用能写入它的用户运行程序）"},
        {EDQUOT, "超出了磁盘配额", "请先删除一些自己的文件，或者请管理员提高你的磁盘配额"},
        {EIO, "磁盘读写出错", "请先检查这个磁盘是否有故障"},
        {EFBIG, "文件超过了文件系统允许的大小", "请先检查这个文件和它所在的文件夹"},
    };
    for (const row& r : rows)
        for (const bool named : {false, true}) {
            SCOPED_TRACE(std::string(r.reason) + (named ? " named" : ""));
            filed_store f(draws_of({2009001, 2009002}));
            const QByteArray before = file_bytes(f.path);
            std::optional<unsaved_change_scope> words;
            if (named)
                words.emplace(f.s, unsaved_change{QStringLiteral("第2009003期没有存入"), QStringLiteral("重新启动程序")});
            f.s.append();
            f.s.setfieldvalue(0, 2009003);
            if (r.error != 0)
                platform::simulate_write_error(r.error);
            else
                QFile(f.path).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            const bool posted = f.s.post();
            platform::simulate_write_error(0);
            QFile(f.path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            EXPECT_FALSE(posted);
            EXPECT_EQ(file_bytes(f.path), before);
            EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("basedata0.rec")});
            const QString unsaved = named ? QStringLiteral("第2009003期没有存入") : QStringLiteral("这次的改动没有保存");
            const QString again = named ? QStringLiteral("重新启动程序") : QStringLiteral("再做一次这个操作");
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("无法保存数据文件“") + f.path + QStringLiteral("”：") +
                                               QString::fromUtf8(r.reason) + QStringLiteral("。开奖数据没有改动，") + unsaved +
                                               QStringLiteral("。") + QString::fromUtf8(r.way_out) + QStringLiteral("，然后") +
                                               again + QStringLiteral("。")});
            log.clear();
        }
}
