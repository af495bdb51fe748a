#include "platform/crash_copy.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "support/crash_save.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// Leftovers of any shape, fed to the reader of copies and to its decision with a fixed seed, so a
// failure repeats: nothing but the exact copy a file's mark vouches for is ever put back, and no
// leftover ends or hangs the start.
namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

using vztest::on_disk;
using vztest::put;

// A copy of `old` for the file at `path` and the mark that vouches for it, as a save in place
// makes them; false where the file system keeps no marks.
bool make_marked(const QString& path, const QString& copy, const QByteArray& old, QByteArray& copy_bytes, QByteArray& mark)
{
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0)
        return false;
    const platform::crash_copy::plan p = platform::crash_copy::make(st, old, on_disk(path), {});
    copy_bytes = p.header + old;
    const int fd = ::open(native(path).constData(), O_RDWR | O_CLOEXEC);
    bool set = false;
    const int e = platform::crash_copy::set_mark(fd, p, native(copy), set);
    char value[8192];
    const ssize_t n = e == 0 ? ::fgetxattr(fd, platform::crash_copy::mark_name, value, sizeof value) : -1;
    ::close(fd);
    if (n < 0)
        return false;
    mark = QByteArray(value, qsizetype(n));
    return true;
}

// One change of the kind a disk, a careless user or a stranger makes.
QByteArray mutated(QByteArray b, QRandomGenerator& rng)
{
    switch (rng.bounded(6)) {
    case 0:  // a byte flipped
        if (!b.isEmpty())
            b[rng.bounded(int(b.size()))] ^= char(1 + rng.bounded(255));
        break;
    case 1:  // cut short
        b.truncate(rng.bounded(int(b.size()) + 1));
        break;
    case 2:  // grown
        b.append(QByteArray(1 + rng.bounded(64), char(rng.bounded(256))));
        break;
    case 3:  // a header field written over (sizes, the name's length)
        if (b.size() >= 72) {
            const int at = 24 + 8 * rng.bounded(6);
            for (int i = 0; i < 8; ++i)
                b[at + i] = char(rng.bounded(256));
        }
        break;
    case 4:  // the old content changed, the header kept
        if (b.size() > 80)
            b[72 + rng.bounded(int(b.size()) - 72)] ^= 0x40;
        break;
    default:  // anything at all
        b = QByteArray(rng.bounded(300), Qt::Uninitialized);
        for (char& c : b)
            c = char(rng.bounded(256));
        if (rng.bounded(2))
            b.replace(0, std::min<qsizetype>(8, b.size()), "VZCOPY02");
        break;
    }
    return b;
}

QByteArray old_history() { return QByteArray("the old history ").repeated(300); }
QByteArray torn_history() { return QByteArray("the new history, half written ").repeated(200); }

// The file torn again and unmarked for the next round: the name of its copy to come, empty when
// the file could not be written.
QString torn_again(const QString& path, const QByteArray& torn, QRandomGenerator& rng)
{
    if (!put(path, torn))
        return QString();
    ::removexattr(native(path).constData(), platform::crash_copy::mark_name);
    return path + QStringLiteral(".vazazer-copy-%1").arg(rng.generate(), 8, 16, QLatin1Char('0'));
}

} // namespace

TEST(CrashCopyFuzz, OnlyTheExactCopyItsMarkVouchesForIsVouched)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    const QByteArray old = QByteArray("the old history ").repeated(300);
    ASSERT_TRUE(put(path, QByteArray("the new history, half written ").repeated(200)));
    QByteArray copy, mark;
    if (!make_marked(path, path + QStringLiteral(".vazazer-copy-00000001"), old, copy, mark))
        GTEST_SKIP() << "this file system keeps no user attributes";
    using platform::crash_copy::judged;
    ASSERT_EQ(platform::crash_copy::judge(copy, mark), judged::vouched);
    QRandomGenerator rng(74);
    for (int round = 0; round < 20000; ++round) {
        QByteArray b = copy;
        for (int k = 0, n = 1 + rng.bounded(3); k < n; ++k)
            b = mutated(b, rng);
        QByteArray m = mark;
        if (rng.bounded(8) == 0)
            m = mutated(m, rng);
        const judged j = platform::crash_copy::judge(b, m);
        if (b != copy || m.left(56) != mark.left(56)) {
            ASSERT_NE(j, judged::vouched) << round;
        }
    }
}

TEST(CrashCopyFuzz, NoLeftoverButTheVouchedCopyChangesAFileAndEveryStartFinishes)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    const QByteArray old = old_history();
    const QByteArray torn = torn_history();
    QRandomGenerator rng(2026);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        const QString copy_path = torn_again(path, torn, rng);
        ASSERT_FALSE(copy_path.isEmpty());
        QByteArray copy, mark;
        const bool marked = rng.bounded(3) != 0;
        if (marked && !make_marked(path, copy_path, old, copy, mark))
            GTEST_SKIP() << "this file system keeps no user attributes";
        if (!marked) {
            struct stat st {};
            ::stat(native(path).constData(), &st);
            const platform::crash_copy::plan p = platform::crash_copy::make(st, old, torn, {});
            copy = p.header + old;
        }
        // Most rounds a damaged or foreign copy; a few the real one.
        const bool exact = rng.bounded(5) == 0;
        const QByteArray written = exact ? copy : mutated(copy, rng);
        ASSERT_TRUE(put(copy_path, written));
        // And now and then other shapes under copies' names beside it.
        if (rng.bounded(4) == 0) {
            ASSERT_EQ(::mkfifo(native(path + QStringLiteral(".vazazer-copy-f1f0f1f0")).constData(), 0600), 0);
        }
        if (rng.bounded(4) == 0) {
            ASSERT_EQ(::symlink("basedata0.rec", native(path + QStringLiteral(".vazazer-copy-1111aaaa")).constData()), 0);
        }
        const platform::leftover_report report = platform::remove_leftover_saves(dir.path());
        const bool vouched = marked && written == copy;
        EXPECT_EQ(on_disk(path), vouched ? old : torn) << qPrintable(report.told.join(u'\n'));
        // Every copy its start did not use is told, and nothing is told twice.
        QStringList unique = report.told;
        unique.removeDuplicates();
        EXPECT_EQ(unique.size(), report.told.size());
        for (const QString& name : QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (name != QStringLiteral("basedata0.rec"))
                QFile::remove(dir.file(name));
    }
}

// Marks of any shape on other files, naming the real copy, copies elsewhere or anything at all:
// the file a copy was made for gets it back, no other file changes, and no copy made for
// another file goes.
TEST(CrashCopyFuzz, AMarkNamingACopyMadeForAnotherFileNeverMovesIt)
{
    vztest::temp_folder dir, away;
    ASSERT_EQ(::chmod(native(away.path()).constData(), 0700), 0);
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    const QString other = dir.file(QStringLiteral("other.rec"));
    const QByteArray old = old_history();
    const QByteArray torn = torn_history();
    const QByteArray others = QByteArray("another file of the folder ").repeated(50);
    QRandomGenerator rng(81);
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        const QString copy_path = torn_again(path, torn, rng);
        ASSERT_FALSE(copy_path.isEmpty());
        QByteArray copy, mark;
        if (!make_marked(path, copy_path, old, copy, mark))
            GTEST_SKIP() << "this file system keeps no user attributes";
        ASSERT_TRUE(put(copy_path, copy));
        // Elsewhere, in a folder of the user's own: the same bytes, or changed ones.
        const QString elsewhere = away.path() + QStringLiteral("/other.rec.vazazer-copy-%1").arg(rng.generate(), 8, 16, QLatin1Char('0'));
        const QByteArray elsewhere_bytes = rng.bounded(2) ? copy : mutated(copy, rng);
        ASSERT_TRUE(put(elsewhere, elsewhere_bytes));
        ASSERT_EQ(::chmod(native(elsewhere).constData(), 0600), 0);
        ASSERT_TRUE(put(other, others));
        QByteArray named;
        switch (rng.bounded(5)) {
        case 0:  // the real copy, beside the file it was made for
            named = mark;
            break;
        case 1:  // the copy elsewhere
            named = mark.left(56) + native(elsewhere);
            break;
        case 2:  // a file that is no copy
            named = mark.left(56) + native(path);
            break;
        case 3:  // a copy that is not there
            named = mark.left(56) + native(away.path() + QStringLiteral("/x.vazazer-copy-00000000"));
            break;
        default:
            named = mutated(mark, rng);
            break;
        }
        ASSERT_EQ(::setxattr(native(other).constData(), platform::crash_copy::mark_name, named.constData(), size_t(named.size()), 0), 0);
        const platform::leftover_report report = platform::remove_leftover_saves(dir.path());
        EXPECT_EQ(on_disk(path), old) << qPrintable(report.told.join(u'\n'));
        EXPECT_EQ(on_disk(other), others) << qPrintable(report.told.join(u'\n'));
        EXPECT_FALSE(QFile::exists(copy_path));
        EXPECT_EQ(on_disk(elsewhere), elsewhere_bytes);
        QStringList unique = report.told;
        unique.removeDuplicates();
        EXPECT_EQ(unique.size(), report.told.size());
        for (const QString& name : QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (name != QStringLiteral("basedata0.rec"))
                QFile::remove(dir.file(name));
        QFile::remove(elsewhere);
    }
}
