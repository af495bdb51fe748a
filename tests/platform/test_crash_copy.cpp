// A crash copy serves only the file it was made for, and a copy that cannot be used is told for
// its own cause. Most cases act as two users, so they need the superuser.
#include "platform/crash_copy.h"
#include "platform/file_errors.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "support/crash_save.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using vztest::acl_entry;
using vztest::as_user;
using vztest::copies_in;
using vztest::on_disk;
using vztest::put;
using vztest::set_acl;
using enum vztest::acl_tag;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QByteArray records(int n, int32_t first = 2009001)
{
    QByteArray out;
    for (int k = 0; k < n; ++k) {
        int32_t r[21] = {first + k, 1, 2, 3, 4, 5, 6, 7};
        for (int32_t v : r) {
            char b[4];
            qToLittleEndian(v, b);
            out.append(b, 4);
        }
    }
    return out;
}

std::optional<QByteArray> mark_of(const QString& path)
{
    char value[8192];
    const ssize_t n = ::lgetxattr(native(path).constData(), platform::crash_copy::mark_name, value, sizeof value);
    if (n < 0)
        return std::nullopt;
    return QByteArray(value, qsizetype(n));
}

// ---- users

constexpr uid_t owner_a = 4001;    // the file's user
constexpr uid_t stranger_b = 4000; // one who may create files in her folders
constexpr gid_t group_a = 4001, group_b = 4000;

std::vector<acl_entry> writable_by(uid_t user, uint16_t perm)
{
    return {{user_obj, 7}, {named_user, perm, user}, {group_obj, 5}, {mask, 7}, {other, 5}};
}

// What a start tells, how many bytes it read and how much memory it took meanwhile: both as
// the system counts them, whatever else the machine runs.
struct start_figures {
    QString told;
    qint64 read_mb = -1;
    qint64 mb = -1;
    int gone = 0;  // files asked about
};

// The bytes this process has read through read calls so far ("rchar" of /proc/self/io), or -1.
// A process that changed its user reads its own /proc entries only once made dumpable again.
qint64 bytes_read_so_far()
{
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

std::optional<start_figures> start_as(uid_t uid, gid_t gid, const QString& folder)
{
    const std::optional<QString> answer = as_user(uid, gid, [&]() -> QString {
        rusage before {};
        ::getrusage(RUSAGE_SELF, &before);
        const qint64 read_before = bytes_read_so_far();
        const platform::leftover_report report = platform::remove_leftover_saves(folder);
        const qint64 read_after = bytes_read_so_far();
        const qint64 read = read_before < 0 || read_after < 0 ? -(qint64(1) << 20) : read_after - read_before;
        rusage after {};
        ::getrusage(RUSAGE_SELF, &after);
        return QString::number(read >> 20) + u' ' + QString::number(qint64((after.ru_maxrss - before.ru_maxrss) / 1024)) + u' ' +
               QString::number(report.gone.size()) + u' ' + report.told.join(u'\n');
    });
    if (!answer)
        return std::nullopt;
    const QStringList parts = answer->split(u' ');
    if (parts.size() < 4)
        return std::nullopt;
    return start_figures{answer->section(u' ', 3), parts[0].toLongLong(), parts[1].toLongLong(), parts[2].toInt()};
}

struct file_state {
    QByteArray bytes;
    std::optional<QByteArray> mark;
    uid_t owner = 0;
    mode_t mode = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 changed_ns = 0;
    qint64 modified_ns = 0;
    bool operator==(const file_state&) const = default;
};

// Of a file of a gigabyte, its first megabyte: its size, times and inode tell the rest.
file_state state_of(const QString& path)
{
    struct stat st {};
    ::lstat(native(path).constData(), &st);
    QFile f(path);
    return {f.open(QIODevice::ReadOnly) ? f.read(1 << 20) : QByteArray(), mark_of(path), st.st_uid, mode_t(st.st_mode & 07777),
            st.st_ino, st.st_size, qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

const QString put_back_words = QStringLiteral("恢复成了保存前的内容");
const QString held_words = QStringLiteral("在此之前程序不会把它当作完整的内容读入，也不会写入它");

} // namespace

// The history of a shared folder, kept by root and written by A through an access list; A's
// database/ holds a link to it and lets B create files. A's save in place is killed, its copy
// beside the shared file readable by B. B then marks files of his own in A's database/ with
// marks naming A's copy, or naming files of a gigabyte under a copy's name. A's start (or
// root's) writes and removes nothing of B's, puts A's copy back into the shared file, and takes
// no time or memory to speak of over B's files.
TEST(CrashCopy, AStrangersMarkedFilesGetNothingAndTheOwnersCopyGoesBackIntoTheOwnersFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give test files other owners and act as another user";
    const struct {
        const char* what;
        bool huge;  // B's marks name files of 1 GB of his own, else A's real copy
        int files;
    } rows[] = {
        {"marks naming the owner's real copy", false, 2},
        {"marks naming files of 1 GB under copies' names", true, 4},
    };
    const QByteArray old = records(600);
    const QByteArray longer = records(1, 2008001) + old;  // every byte moves
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        for (const bool by_root : {false, true}) {
            SCOPED_TRACE(by_root ? "started by root" : "started by A");
            vztest::temp_folder top;
            ASSERT_EQ(::chmod(native(top.path()).constData(), 0755), 0);
            const QString srv = top.file(QStringLiteral("srv"));
            const QString database = top.file(QStringLiteral("database"));
            const QString b_home = top.file(QStringLiteral("b"));
            ASSERT_TRUE(QDir().mkpath(srv) && QDir().mkpath(database) && QDir().mkpath(b_home));
            ASSERT_EQ(::chmod(native(srv).constData(), 01777), 0);
            ASSERT_EQ(::chown(native(database).constData(), owner_a, group_a), 0);
            if (!set_acl(database, writable_by(stranger_b, 7)))
                GTEST_SKIP() << "this file system keeps no access lists";
            ASSERT_EQ(::chown(native(b_home).constData(), stranger_b, group_b), 0);
            const QString shared = srv + QStringLiteral("/basedata0.rec");
            ASSERT_TRUE(put(shared, old));
            ASSERT_TRUE(set_acl(shared, {{user_obj, 6}, {named_user, 6, owner_a}, {group_obj, 4}, {mask, 6}, {other, 4}}));
            const QString link = database + QStringLiteral("/basedata0.rec");
            ASSERT_EQ(::symlink(native(shared).constData(), native(link).constData()), 0);

            // A's 添加 killed while marked.
            ASSERT_TRUE(vztest::killed_in_place(link, longer, 6000, owner_a, group_a, false));
            ASSERT_EQ(copies_in(srv).size(), 1);
            const QString real_copy = srv + u'/' + copies_in(srv).front();
            const QByteArray torn = on_disk(shared);
            ASSERT_NE(torn, old);
            const std::optional<QByteArray> real_mark = mark_of(shared);
            ASSERT_TRUE(real_mark.has_value());

            // B's files, each marked by B (he may: they are his).
            const std::optional<QString> planted = as_user(stranger_b, group_b, [&]() -> QString {
                char value[8192];
                const ssize_t n = ::getxattr(native(shared).constData(), platform::crash_copy::mark_name, value, sizeof value);
                if (n < 56)
                    return QStringLiteral("mark not read");
                for (int k = 0; k < r.files; ++k) {
                    const QString mine = database + QStringLiteral("/aaa%1.rec").arg(k);
                    if (!put(mine, QByteArray("B's own ").repeated(100)))
                        return QStringLiteral("not created");
                    QByteArray mark(value, 56);
                    if (!r.huge) {
                        mark += QByteArray(value + 56, qsizetype(n) - 56);
                    } else {
                        // A header with the mark's nonce and this file's device and inode, sized to
                        // match, and nothing after it but a gigabyte of holes.
                        const QString big = b_home + QStringLiteral("/zzz%1.rec.vazazer-copy-0000abc%1").arg(k);
                        struct stat st {};
                        ::stat(native(mine).constData(), &st);
                        QByteArray header = QByteArray("VZCOPY02") + mark.mid(8, 16);
                        for (const quint64 v : {quint64(st.st_dev), quint64(st.st_ino), quint64((qint64(1) << 30) - 72), quint64(800),
                                                quint64(0), quint64(0)}) {
                            char b[8];
                            qToLittleEndian(v, b);
                            header.append(b, 8);
                        }
                        if (!put(big, header) || ::truncate(native(big).constData(), off_t(1) << 30) != 0)
                            return QStringLiteral("no big file");
                        mark += native(big);
                    }
                    if (::setxattr(native(mine).constData(), platform::crash_copy::mark_name, mark.constData(), size_t(mark.size()), 0) != 0)
                        return QStringLiteral("not marked");
                }
                return QStringLiteral("planted");
            });
            ASSERT_TRUE(planted.has_value());
            ASSERT_EQ(*planted, QStringLiteral("planted"));
            std::vector<file_state> before;
            QStringList b_files;
            for (int k = 0; k < r.files; ++k)
                b_files << database + QStringLiteral("/aaa%1.rec").arg(k);
            b_files << QDir(b_home).entryList(QDir::Files).replaceInStrings(QRegularExpression(QStringLiteral("^")), b_home + u'/');
            for (const QString& f : b_files)
                before.push_back(state_of(f));

            const std::optional<start_figures> start = by_root ? start_as(0, 0, database) : start_as(owner_a, group_a, database);
            ASSERT_TRUE(start.has_value()) << "the start did not finish";
            // Nothing of B's written, removed or unmarked; each told, none as put back.
            for (size_t k = 0; k < before.size(); ++k)
                EXPECT_EQ(state_of(b_files[qsizetype(k)]), before[k]) << qPrintable(b_files[qsizetype(k)]);
            const QStringList lines = start->told.split(u'\n');
            for (int k = 0; k < r.files; ++k) {
                const QString name = QStringLiteral("aaa%1.rec").arg(k);
                const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(name); });
                ASSERT_NE(line, lines.end()) << qPrintable(start->told);
                EXPECT_FALSE(line->contains(put_back_words)) << qPrintable(*line);
                EXPECT_TRUE(line->contains(held_words)) << qPrintable(*line);
            }
            // A's copy went back into A's file, and only then went.
            EXPECT_EQ(on_disk(shared), old);
            EXPECT_FALSE(mark_of(shared).has_value());
            EXPECT_TRUE(copies_in(srv).isEmpty());
            EXPECT_TRUE(start->told.contains(put_back_words)) << qPrintable(start->told);
            EXPECT_EQ(lines.size(), r.files + 1) << qPrintable(start->told);
            EXPECT_GE(start->read_mb, 0) << "the start's reads could not be counted";
            EXPECT_LT(start->read_mb, 16) << "MB read";
            EXPECT_LT(start->mb, 64) << "MB taken";
        }
    }
}

// A file cut off in its save whose copy cannot be used: one text per cause, each saying what the
// file holds and what to do, and nothing written or removed.
TEST(CrashCopy, ACopyThatCannotBeUsedIsToldForItsOwnCauseWithAWayOut)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give test files other owners and act as another user";
    enum class cause { gone, gone_writer, unreadable, not_vouched, another_user };
    const struct {
        const char* what;
        cause c;
        const char* words;   // the cause
        const char* way_out; // what to do
    } rows[] = {
        {"the copy is not there, a start that may not write the file", cause::gone, "已经不在了",
         "能写入这个文件的用户启动程序时，可以选择按它现在的内容读入"},
        {"the copy is not there, its writer's start", cause::gone_writer, "已经不在了", ""},
        {"this user may not read the copy", cause::unreadable, "这次启动的用户无法读取（没有读取权限）",
         "请让能读取备份的用户（通常是做那次保存的用户）启动程序"},
        {"the mark does not vouch for the copy", cause::not_vouched, "不能为保存前留下的备份", "请比较它和备份的内容"},
        {"another user made the save", cause::another_user, "那次保存是另一个用户做的", "要等那次保存的用户启动程序时才能用它恢复这个文件"},
    };
    const QByteArray old = records(300);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        vztest::temp_folder dir, b_program;
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chown(native(dir.path()).constData(), owner_a, group_a), 0);
        ASSERT_EQ(::chown(native(b_program.path()).constData(), stranger_b, group_b), 0);
        ASSERT_EQ(::chmod(native(b_program.path()).constData(), 0700), 0);
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        ASSERT_TRUE(put(path, old));
        ASSERT_EQ(::chown(native(path).constData(), owner_a, group_a), 0);
        // A's file, which B may write too.
        if (!set_acl(path, {{user_obj, 6}, {named_user, 6, stranger_b}, {group_obj, 4}, {mask, 6}, {other, 4}}))
            GTEST_SKIP() << "this file system keeps no access lists";
        const bool by_b = r.c == cause::another_user;
        ASSERT_TRUE(vztest::killed_in_place(path, records(1, 2008001) + old, 6000, by_b ? stranger_b : owner_a, by_b ? group_b : group_a,
                                    !by_b, by_b ? b_program.path() : QString()));
        const QString folder_of_copy = by_b ? b_program.path() : dir.path();
        ASSERT_EQ(copies_in(folder_of_copy).size(), 1);
        const QString copy = folder_of_copy + u'/' + copies_in(folder_of_copy).front();
        uid_t starter = owner_a;
        gid_t starters = group_a;
        switch (r.c) {
        case cause::gone:
            ASSERT_TRUE(QFile::remove(copy));
            starter = 4002;  // may read the file, not write it
            starters = 4002;
            break;
        case cause::gone_writer:
            ASSERT_TRUE(QFile::remove(copy));
            break;
        case cause::unreadable:
            ASSERT_EQ(::chmod(native(copy).constData(), 0600), 0);
            starter = stranger_b;
            starters = group_b;
            break;
        case cause::not_vouched: {
            QFile f(copy);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(f.size() - 1));
            break;
        }
        case cause::another_user:
            break;
        }
        const file_state before = state_of(path);
        const QStringList copies_before = copies_in(folder_of_copy);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            const std::optional<start_figures> start = start_as(starter, starters, dir.path());
            ASSERT_TRUE(start.has_value());
            EXPECT_EQ(state_of(path), before);
            EXPECT_EQ(copies_in(folder_of_copy), copies_before);
            if (r.c == cause::gone_writer) {
                // Asked, not told.
                EXPECT_EQ(start->gone, 1);
                EXPECT_EQ(start->told, QString());
                continue;
            }
            EXPECT_EQ(start->gone, 0);
            EXPECT_EQ(start->told.count(u'\n'), 0) << qPrintable(start->told);
            for (const char* words : {r.words, r.way_out, "可能只写了一部分", "在此之前程序不会把它当作完整的内容读入，也不会写入它"})
                EXPECT_TRUE(start->told.contains(QString::fromUtf8(words))) << words << "\n" << qPrintable(start->told);
            EXPECT_TRUE(start->told.contains(path)) << qPrintable(start->told);
        }
    }
}
