#include "core/u_s_dm.h"
#include "platform/crash_copy.h"
#include "platform/file_errors.h"
#include "platform/file_read.h"
#include "platform/file_store.h"
#include "platform/files.h"
#include "support/crash_save.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray bytes_of(const QString& path)
{
    QByteArray b;
    platform::read_file(path, b);
    return b;
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

using vztest::access_list;
using vztest::acl_entry;
using vztest::acl_of;
using vztest::as_user;
using vztest::default_list;
using vztest::in_child;
using vztest::set_acl;
using enum vztest::acl_tag;

// A user and groups of nobody's on this machine, so the system judges by the ids alone.
constexpr uid_t stranger = 4000;
constexpr gid_t strangers = 4000;
constexpr gid_t club = 4024;

const QString no_write = QStringLiteral("没有写入权限");

} // namespace

TEST(SaveFile, ReplacesTheContentAndLeavesNothingBeside)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("cpstyle.txt"));
    EXPECT_EQ(platform::save_file(path, QByteArray("old content, rather longer than the new\n")), QString());
    EXPECT_EQ(platform::save_file(path, QByteArray("new\n")), QString());
    QByteArray back;
    ASSERT_TRUE(platform::read_file(path, back));
    EXPECT_EQ(back, QByteArray("new\n"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("cpstyle.txt")});

    EXPECT_EQ(platform::save_file(path, QByteArray()), QString()); // an empty file is a file
    ASSERT_TRUE(platform::read_file(path, back));
    EXPECT_TRUE(back.isEmpty());
}

TEST(SaveFile, AWriteThatCannotHappenChangesNothing)
{
    vztest::temp_folder dir;
    // No such folder: the reason is returned and nothing appears.
    EXPECT_FALSE(platform::save_file(dir.file(QStringLiteral("missing/basedata0.rec")), QByteArray("x")).isEmpty());
    EXPECT_TRUE(entries(dir.path()).isEmpty());

    // The target is a folder: it stays one, with its content.
    const QString folder = dir.file(QStringLiteral("save"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(platform::save_file(folder + QStringLiteral("/selfzb.txt"), QByteArray("kept")), QString());
    EXPECT_FALSE(platform::save_file(folder, QByteArray("x")).isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("selfzb.txt")});
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("save")});

    // An existing file in a folder where no file can be created, not even by root: the old
    // content stays as it was.
    const QString fixed = QStringLiteral("/proc/version");
    if (!QFileInfo(fixed).isFile())
        GTEST_SKIP() << "no /proc";
    QByteArray before, after;
    ASSERT_TRUE(platform::read_file(fixed, before));
    EXPECT_FALSE(platform::save_file(fixed, QByteArray("overwritten")).isEmpty());
    ASSERT_TRUE(platform::read_file(fixed, after));
    EXPECT_EQ(after, before);
}

TEST(DecodeText, ReadsUtf8AndGbk)
{
    ASSERT_TRUE(QStringDecoder("GB18030").isValid()) << "this Qt cannot decode GBK";
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } rows[] = {
        {"ascii", QByteArray("2020003 01 02 03 04 05 06 07\r\n"), QStringLiteral("2020003 01 02 03 04 05 06 07\r\n")},
        {"utf-8", QByteArray("\xE5\x8F\x8C\xE8\x89\xB2\xE7\x90\x83"), QStringLiteral("双色球")},
        {"utf-8 with bom", QByteArray("\xEF\xBB\xBF\xE5\x8F\x8C"), QStringLiteral("双")},
        {"gbk", QByteArray("\xCB\xAB\xC9\xAB\xC7\xF2"), QStringLiteral("双色球")},
        {"gbk, another first character", QByteArray("\xB5\xA5\xC9\xAB\xC7\xF2"), QStringLiteral("单色球")},
        {"gbk lines", QByteArray("\xCB\xAB\xC9\xAB\xC7\xF2\r\n0\r\n33\r\n"), QStringLiteral("双色球\r\n0\r\n33\r\n")},
        {"gbk after utf-8-looking start", QByteArray("abc \xC7\xF2"), QStringLiteral("abc 球")},
        {"empty", QByteArray(), QString()},
    };
    for (const auto& r : rows)
        EXPECT_EQ(platform::decode_text(r.bytes), r.text) << r.name;
}

TEST(DecodeText, TextFilesRoundTripAsUtf8)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("selfzb.txt"));
    const QString text = QStringLiteral("getzb(z_hz)  和值\n[-1]z_hw\n");
    ASSERT_EQ(platform::save_text_file(path, text), QString());
    QByteArray raw;
    ASSERT_TRUE(platform::read_file(path, raw));
    EXPECT_EQ(raw, text.toUtf8());
    QString back;
    ASSERT_TRUE(platform::read_text_file(path, back));
    EXPECT_EQ(back, text);
    EXPECT_FALSE(platform::read_text_file(dir.file(QStringLiteral("none.txt")), back));

    // The shipped history reads as text.
    QString history;
    ASSERT_TRUE(platform::read_text_file(vztest::shared_history_path(), history));
    EXPECT_EQ(history.split(u'\n', Qt::SkipEmptyParts).size(), 2513);
}

TEST(SaveFile, AFailedWriteGivesTheSystemsReasonAndKeepsTheOldFile)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("result.txt"));
    ASSERT_EQ(platform::save_file(path, QByteArray("old")), QString());
    platform::simulate_write_error(ENOSPC);
    const QString why = platform::save_file(path, QByteArray("new and longer"));
    platform::simulate_write_error(0);
    EXPECT_EQ(why, QStringLiteral("磁盘空间已满"));
    QByteArray back;
    ASSERT_TRUE(platform::read_file(path, back));
    EXPECT_EQ(back, QByteArray("old"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("result.txt")});
    // The same reason as a number, for a caller that tells reasons apart.
    platform::simulate_write_error(EDQUOT);
    const platform::save_outcome coded = platform::save_file_with_code(path, QByteArray("new and longer"));
    platform::simulate_write_error(0);
    EXPECT_EQ(coded.error, EDQUOT);
    EXPECT_EQ(coded.reason, QStringLiteral("超出了磁盘配额"));
    EXPECT_FALSE(coded.ok());
    const platform::save_outcome done = platform::save_file_with_code(path, QByteArray("old"));
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(done.reason, QString());
    // The permissions of the old file survive a save.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_EQ(platform::save_file(path, QByteArray("new")), QString());
    const QFileDevice::Permissions after = QFile::permissions(path);
    EXPECT_TRUE(after.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(after & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST(SaveFile, AFileNobodyMayWriteIsRefusedAndKept)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    const QByteArray old("2513 draws, written read-only by the user");
    ASSERT_EQ(platform::save_file(path, old), QString());
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    // Through a link too: the file it names is the one judged.
    const QString link = dir.file(QStringLiteral("link.rec"));
    ASSERT_TRUE(QFile::link(path, link));
    for (const QString& target : {path, link}) {
        EXPECT_EQ(platform::save_file(target, QByteArray("one draw")), QStringLiteral("没有写入权限")) << qPrintable(target);
        QByteArray back;
        ASSERT_TRUE(platform::read_file(path, back));
        EXPECT_EQ(back, old);
        EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("basedata0.rec"), QStringLiteral("link.rec")}));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    // Writable again, it is saved as any file.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    EXPECT_EQ(platform::save_file(path, QByteArray("one draw")), QString());
}

TEST(SaveFile, OwnerAndGroupSurviveASave)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a file to another owner, so no test file can have one";
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    ASSERT_EQ(platform::save_file(path, QByteArray("old")), QString());
    const QByteArray name = QFile::encodeName(path);
    const uid_t owner = 65534;  // nobody
    const gid_t group = 65534;  // nogroup
    if (::chown(name.constData(), owner, group) != 0)
        GTEST_SKIP() << "this file system keeps no owners";
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    ASSERT_EQ(platform::save_file(path, QByteArray("new")), QString());
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    QByteArray back;
    ASSERT_TRUE(platform::read_file(path, back));
    EXPECT_EQ(back, QByteArray("new"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
}

TEST(SaveFile, LeftoversOfInterruptedSavesAreRemovedAndNothingElse)
{
    vztest::temp_folder dir;
    // The last is what a save of a name of 255 bytes leaves: its start, cut to make room for the mark.
    const QStringList ours{QStringLiteral("basedata0.rec.vazazer-save-0123abcd"),
                           QStringLiteral("hmsh0.txt.vazazer-save-ffffffff"),
                           QStringLiteral("测").repeated(77) + QStringLiteral(".vazazer-save-89abcdef")};
    const QStringList theirs{QStringLiteral("basedata0.rec"), QStringLiteral("basedata0.rec.Ab12Cd"),
                             QStringLiteral("notes.vazazer-save-1234"), QStringLiteral("x.vazazer-save-0123abcd.txt"),
                             QStringLiteral(".vazazer-save-0123abcd"), QStringLiteral("y.vazazer-save-0123ABCD")};
    for (const QString& name : ours + theirs)
        ASSERT_EQ(platform::save_file(dir.file(name), QByteArray("x")), QString()) << qPrintable(name);
    EXPECT_EQ(platform::remove_leftover_saves(dir.path()).removed, 3);
    QStringList left = theirs;
    left.sort();
    EXPECT_EQ(entries(dir.path()), left);
    EXPECT_EQ(platform::remove_leftover_saves(dir.file(QStringLiteral("missing"))).removed, 0);
}

// ---- who may write a file: the system's answer ----

TEST(SaveFile, WhoMayWriteIsTheSystemsAnswerModeBitsAndAccessListsAlike)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give test files other owners and act as another user";
    const struct {
        const char* what;
        unsigned mode;
        uid_t owner;
        gid_t group;
        std::vector<acl_entry> acl;  // none: the mode bits alone
        bool saves;
    } rows[] = {
        {"own file 0644", 0644, stranger, strangers, {}, true},
        {"own file 0444", 0444, stranger, strangers, {}, false},
        {"own file 0466: the owner's bits decide, not the group's", 0466, stranger, strangers, {}, false},
        {"a group member, 0664", 0664, 5, club, {}, true},
        {"a group member, 0646: the group's bits decide", 0646, 5, club, {}, false},
        {"others, 0664", 0664, 5, 5, {}, false},
        {"others, 0666", 0666, 5, 5, {}, true},
        {"root's 0644, a list entry lets the user write", 0644, 0, 0,
         {{user_obj, 6}, {named_user, 6, stranger}, {group_obj, 4}, {mask, 6}, {other, 4}}, true},
        {"root's 0644, a list entry lets the user's group write", 0644, 0, 0,
         {{user_obj, 6}, {group_obj, 4}, {named_group, 6, club}, {mask, 6}, {other, 4}}, true},
        {"0666, a list entry keeps the user from writing", 0666, 5, 5,
         {{user_obj, 6}, {named_user, 4, stranger}, {group_obj, 6}, {mask, 6}, {other, 6}}, false},
        {"a list entry that would let the user write, masked", 0644, 0, 0,
         {{user_obj, 6}, {named_user, 6, stranger}, {group_obj, 4}, {mask, 4}, {other, 4}}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        vztest::temp_folder dir;
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 0777), 0);
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        ASSERT_EQ(platform::save_file(path, QByteArray("old")), QString());
        ASSERT_EQ(::chown(native(path).constData(), r.owner, r.group), 0);
        ASSERT_EQ(::chmod(native(path).constData(), r.mode), 0);
        if (!r.acl.empty() && !set_acl(path, r.acl))
            GTEST_SKIP() << "this file system keeps no access lists";
        const std::optional<QByteArray> acl_before = acl_of(path);
        const std::optional<QString> why = as_user(stranger, {strangers, club}, dir.path(), [] {
            return platform::save_file(QStringLiteral("basedata0.rec"), QByteArray("new"));
        });
        ASSERT_TRUE(why.has_value()) << "the child could not act as another user";
        EXPECT_EQ(*why, r.saves ? QString() : no_write);
        EXPECT_EQ(bytes_of(path), r.saves ? QByteArray("new") : QByteArray("old"));
        // Saved or not, the file keeps its list.
        EXPECT_EQ(acl_of(path), acl_before);
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
    }
}

TEST(SaveFile, AFolderAnAccessListLetsTheUserWriteTakesTheSave)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give test files other owners and act as another user";
    vztest::temp_folder dir;
    const QString folder = dir.file(QStringLiteral("database"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(native(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
    const QString path = folder + QStringLiteral("/basedata0.rec");
    ASSERT_EQ(platform::save_file(path, QByteArray("old")), QString());
    ASSERT_EQ(::chmod(native(path).constData(), 0644), 0);
    const std::vector<acl_entry> lets_write{{user_obj, 6}, {named_user, 6, stranger}, {group_obj, 4}, {mask, 6}, {other, 4}};
    if (!set_acl(folder, {{user_obj, 7}, {named_user, 7, stranger}, {group_obj, 5}, {mask, 7}, {other, 5}}) ||
        !set_acl(path, lets_write))
        GTEST_SKIP() << "this file system keeps no access lists";
    const QByteArray list = *acl_of(path);
    const std::optional<QString> why = as_user(stranger, {strangers}, folder, [] {
        return platform::save_file(QStringLiteral("basedata0.rec"), QByteArray("new"));
    });
    ASSERT_TRUE(why.has_value());
    EXPECT_EQ(*why, QString());
    EXPECT_EQ(bytes_of(path), QByteArray("new"));
    EXPECT_EQ(acl_of(path), list);
    // The group's bits are the list's mask, as they were; the file is still root's, and its list
    // still names the user as the one other user who may write it.
    struct stat st {};
    ASSERT_EQ(::stat(native(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 0u);
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("basedata0.rec")});
}

TEST(SaveFile, ASavedFileKeepsItsAccessListAndOnlyItsOwn)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("selfzb.txt"));
    ASSERT_EQ(platform::save_file(path, QByteArray("old")), QString());
    const uid_t me = ::geteuid();
    if (!set_acl(path, {{user_obj, 6}, {named_user, 6, me == stranger ? stranger + 1 : stranger},
                        {group_obj, 4}, {named_group, 4, club}, {mask, 6}, {other, 0}}))
        GTEST_SKIP() << "this file system keeps no access lists";
    const QByteArray list = *acl_of(path);
    struct stat before {};
    ASSERT_EQ(::stat(native(path).constData(), &before), 0);
    ASSERT_EQ(platform::save_file(path, QByteArray("new")), QString());
    EXPECT_EQ(bytes_of(path), QByteArray("new"));
    EXPECT_EQ(acl_of(path), list);
    struct stat after {};
    ASSERT_EQ(::stat(native(path).constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);

    // A folder's default list gives every new file one; a file that had none gets none.
    const QString plain = dir.file(QStringLiteral("hmsh0.txt"));
    ASSERT_EQ(platform::save_file(plain, QByteArray("old")), QString());
    ASSERT_TRUE(set_acl(dir.path(), {{user_obj, 7}, {named_user, 7, stranger}, {group_obj, 5}, {mask, 7}, {other, 5}},
                        default_list));
    ASSERT_EQ(::chmod(native(plain).constData(), 0640), 0);
    ASSERT_EQ(platform::save_file(plain, QByteArray("new")), QString());
    EXPECT_EQ(acl_of(plain), std::nullopt);
    ASSERT_EQ(::stat(native(plain).constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("hmsh0.txt"), QStringLiteral("selfzb.txt")}));
}

TEST(SaveFile, ForRootAFileNobodyHasAWriteBitForStaysReadOnly)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the rule is the superuser's";
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    const struct {
        unsigned mode;
        bool saves;
    } rows[] = {{0640, true}, {0002, true}, {0444, false}, {0400, false}};
    for (const auto& r : rows) {
        ASSERT_EQ(platform::save_file(path, QByteArray("old")), QString());
        ASSERT_EQ(::chown(native(path).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(native(path).constData(), r.mode), 0);
        EXPECT_EQ(platform::save_file(path, QByteArray("new")), r.saves ? QString() : no_write) << std::oct << r.mode;
        EXPECT_EQ(bytes_of(path), r.saves ? QByteArray("new") : QByteArray("old")) << std::oct << r.mode;
        ASSERT_EQ(::chmod(native(path).constData(), 0644), 0);
    }
}

// ---- links ----

TEST(SaveFile, AChainOfLinksIsSavedThroughToItsEnd)
{
    vztest::temp_folder dir;
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("database"))));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("elsewhere"))));
    const QString real = dir.file(QStringLiteral("elsewhere/real.rec"));
    ASSERT_EQ(platform::save_file(real, QByteArray("the user's history")), QString());
    // Both relative, each from its own folder: basedata0.rec → mid.rec → ../elsewhere/real.rec.
    const QString link = dir.file(QStringLiteral("database/basedata0.rec"));
    const QString mid = dir.file(QStringLiteral("database/mid.rec"));
    ASSERT_EQ(::symlink("../elsewhere/real.rec", native(mid).constData()), 0);
    ASSERT_EQ(::symlink("mid.rec", native(link).constData()), 0);
    ASSERT_EQ(platform::save_file(link, QByteArray("one more draw")), QString());
    EXPECT_EQ(bytes_of(real), QByteArray("one more draw"));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), mid);
    EXPECT_EQ(QFileInfo(mid).symLinkTarget(), real);
    EXPECT_EQ(entries(dir.file(QStringLiteral("database"))), (QStringList{QStringLiteral("basedata0.rec"), QStringLiteral("mid.rec")}));
    EXPECT_EQ(entries(dir.file(QStringLiteral("elsewhere"))), QStringList{QStringLiteral("real.rec")});

    // A chain that ends in nothing: the file is made at its end.
    const QString end = dir.file(QStringLiteral("elsewhere/new.txt"));
    const QString first = dir.file(QStringLiteral("selfzb.txt"));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("database/second.txt")), first));
    ASSERT_TRUE(QFile::link(end, dir.file(QStringLiteral("database/second.txt"))));
    ASSERT_EQ(platform::save_file(first, QByteArray("made")), QString());
    EXPECT_EQ(bytes_of(end), QByteArray("made"));
    EXPECT_TRUE(QFileInfo(first).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("database/second.txt"))).isSymLink());
}

TEST(SaveFile, AChainAsLongAsTheSystemFollowsIsSavedAndALongerOrRoundOneIsRefused)
{
    vztest::temp_folder dir;
    const QString real = dir.file(QStringLiteral("real.rec"));
    ASSERT_EQ(platform::save_file(real, QByteArray("old")), QString());
    // link0 → link1 → … → link40 → real.rec: 41 links from link0, 40 from link1.
    QString next = real;
    for (int i = 40; i >= 0; --i) {
        const QString link = dir.file(QStringLiteral("link%1").arg(i));
        ASSERT_TRUE(QFile::link(next, link));
        next = link;
    }
    EXPECT_EQ(platform::save_file(dir.file(QStringLiteral("link1")), QByteArray("new")), QString());
    EXPECT_EQ(bytes_of(real), QByteArray("new"));
    const QString too_many = platform::os_error_text(ELOOP);
    EXPECT_EQ(platform::save_file(dir.file(QStringLiteral("link0")), QByteArray("newer")), too_many);
    EXPECT_EQ(bytes_of(real), QByteArray("new"));

    vztest::temp_folder round;
    ASSERT_EQ(::symlink("b.rec", native(round.file(QStringLiteral("a.rec"))).constData()), 0);
    ASSERT_EQ(::symlink("a.rec", native(round.file(QStringLiteral("b.rec"))).constData()), 0);
    EXPECT_EQ(platform::save_file(round.file(QStringLiteral("a.rec")), QByteArray("x")), too_many);
    EXPECT_EQ(entries(round.path()), (QStringList{QStringLiteral("a.rec"), QStringLiteral("b.rec")}));
    EXPECT_TRUE(too_many.contains(QStringLiteral("链接"))) << too_many.toStdString();
}

TEST(SaveFile, AHardLinkGetsAFileOfItsOwn)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    const QString other = dir.file(QStringLiteral("copy.rec"));
    ASSERT_EQ(platform::save_file(path, QByteArray("old")), QString());
    ASSERT_EQ(::link(native(path).constData(), native(other).constData()), 0);
    ASSERT_EQ(platform::save_file(path, QByteArray("new")), QString());
    EXPECT_EQ(bytes_of(path), QByteArray("new"));
    EXPECT_EQ(bytes_of(other), QByteArray("old"));
}

// ---- long names ----

TEST(SaveFile, ANameAsLongAsTheFolderTakesIsSaved)
{
    vztest::temp_folder dir;
    for (int bytes : {233, 234, 250, 255}) {
        // Three bytes a character in UTF-8; one or two ASCII letters make up the rest.
        const QString name = QStringLiteral("测").repeated(bytes / 3) + QString(bytes % 3, u'x');
        ASSERT_EQ(native(name).size(), bytes);
        const QString path = dir.file(name);
        EXPECT_EQ(platform::save_file(path, QByteArray("first")), QString()) << bytes;
        EXPECT_EQ(platform::save_file(path, QByteArray("second")), QString()) << bytes;
        EXPECT_EQ(bytes_of(path), QByteArray("second")) << bytes;
        EXPECT_EQ(entries(dir.path()), QStringList{name}) << bytes;
        ASSERT_TRUE(QFile::remove(path));
    }
    // One byte more than the folder takes is the system's refusal, as it was.
    EXPECT_EQ(platform::save_file(dir.file(QStringLiteral("测").repeated(85) + u'x'), QByteArray("x")),
              QStringLiteral("文件名太长"));
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

// ---- the size a reader takes ----

TEST(ReadWholeFile, AFileLargerThanItsReadersLimitIsUnreadableAndKept)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    {
        // 40 GB that take no disk: the size a truncate leaves.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(40) << 30));
    }
    QByteArray out("kept");
    const platform::read_status s = platform::read_whole_file(path, out, qint64(1) << 30);
    EXPECT_TRUE(s.is_unreadable());
    EXPECT_TRUE(s.newly);
    EXPECT_EQ(s.reason, QStringLiteral("文件过大"));
    EXPECT_EQ(out, QByteArray("kept"));
    EXPECT_EQ(platform::unread_reason(path), QStringLiteral("文件过大"));
    EXPECT_FALSE(platform::guarded_save(path, QByteArray("x")).isEmpty());
    EXPECT_EQ(QFileInfo(path).size(), qint64(40) << 30);

    // The limit itself is taken, one byte over it is not.
    const QString text = dir.file(QStringLiteral("selfzb.txt"));
    ASSERT_EQ(platform::save_file(text, QByteArray(1000, 'a')), QString());
    QString read;
    EXPECT_TRUE(platform::read_whole_text_file(text, read, 1000).ok());
    EXPECT_EQ(read, QString(1000, u'a'));
    EXPECT_EQ(platform::read_whole_text_file(text, read, 999).reason, QStringLiteral("文件过大"));
    EXPECT_EQ(read, QString(1000, u'a'));
    EXPECT_FALSE(platform::read_file(text, out, 999));
    EXPECT_TRUE(platform::read_file(text, out, 1000));
    EXPECT_EQ(platform::unread_reason(text), QString());
}

TEST(ReadWholeFile, AFileIsReadIntoTheReadersOwnMemoryOnce)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    QByteArray content;
    for (int i = 0; i < 100000; ++i)
        content.append(char(i * 7));
    ASSERT_EQ(platform::save_file(path, content), QString());
    std::vector<char> mine;
    std::vector<qint64> asked;
    qint64 size = 0;
    const platform::read_status s = platform::read_whole_file_into(
        path, content.size(),
        [&](qint64 n) {
            asked.push_back(n);
            mine.resize(size_t(n));
            return mine.data();
        },
        size);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(asked, std::vector<qint64>{content.size()});
    EXPECT_EQ(size, content.size());
    EXPECT_EQ(QByteArray(mine.data(), qsizetype(size)), content);

    // A file of the system's that tells no size is read all the same.
    if (QFileInfo(QStringLiteral("/proc/self/status")).isFile()) {
        QByteArray status;
        ASSERT_TRUE(platform::read_file(QStringLiteral("/proc/self/status"), status, 1 << 20));
        EXPECT_TRUE(status.contains("VmHWM:"));
    }
}

TEST(ReadWholeFile, NoMemoryForAFileIsItsReasonAndTheFileIsKept)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    ASSERT_EQ(platform::save_file(path, QByteArray(5000, 'x')), QString());
    qint64 size = 0;
    const platform::read_status s = platform::read_whole_file_into(
        path, 1 << 20, [](qint64) -> char* { throw std::bad_alloc(); }, size);
    EXPECT_TRUE(s.is_unreadable());
    EXPECT_EQ(s.reason, QStringLiteral("内存不足"));
    EXPECT_EQ(platform::unread_reason(path), QStringLiteral("内存不足"));
    EXPECT_FALSE(platform::guarded_save(path, QByteArray("x")).isEmpty());
    EXPECT_EQ(bytes_of(path), QByteArray(5000, 'x'));

    // The same where the memory really runs out: a child whose address space cannot hold the
    // file, though the file is within the reader's limit.
    const QString big = dir.file(QStringLiteral("big.rec"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(512) << 20));
    }
    const std::optional<QString> why = in_child(dir.path(), [] {
        rlimit now {};
        ::getrlimit(RLIMIT_AS, &now);
        QFile status(QStringLiteral("/proc/self/status"));
        qint64 used = 0;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    used = line.mid(7).trimmed().split(' ').front().toLongLong() * 1024;
        const rlimit tight{rlim_t(used + (qint64(128) << 20)), now.rlim_max};
        ::setrlimit(RLIMIT_AS, &tight);
        QByteArray bytes;
        return platform::read_whole_file(QStringLiteral("big.rec"), bytes, qint64(1) << 30).reason;
    });
    if (!why)
        GTEST_SKIP() << "no child process";
    EXPECT_EQ(*why, QStringLiteral("内存不足"));
}

// ---- a save by someone other than the owner ----

namespace {

struct file_facts {
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    nlink_t links = 0;
};

file_facts facts_of(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(native(path).constData(), &st), 0) << qPrintable(path);
    return {st.st_ino, st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), st.st_nlink};
}

} // namespace

TEST(SaveFile, AFileARenameWouldTakeFromItsOwnerOrGroupIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give test files other owners and act as another user";
    const std::vector<acl_entry> lets_user_write{{user_obj, 6}, {named_user, 6, stranger}, {group_obj, 4}, {mask, 6}, {other, 4}};
    const struct {
        const char* what;
        unsigned folder_mode;
        uid_t owner;
        gid_t group;
        unsigned mode;
        std::vector<acl_entry> acl;
        bool in_place;
    } rows[] = {
        {"another user's 0666 file in a folder the user may not write", 0755, 5, 5, 0666, {}, true},
        {"another user's 0666 file in a sticky folder", 01777, 5, 5, 0666, {}, true},
        {"another user's file its access list lets the user write", 0777, 5, 5, 0644, lets_user_write, true},
        {"the user's own file of a group not the user's", 0777, stranger, 5, 0664, {}, true},
        {"the user's own file of a group of the user's", 0777, stranger, club, 0640, {}, false},
        {"the user's own file in a sticky folder", 01777, stranger, strangers, 0644, {}, false},
    };
    const QByteArray old("the old history, longer than the new one");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        vztest::temp_folder dir;
        ASSERT_EQ(::chmod(native(dir.path()).constData(), r.folder_mode), 0);
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        const QString other_name = dir.file(QStringLiteral("copy.rec"));
        ASSERT_EQ(platform::save_file(path, old), QString());
        ASSERT_EQ(::chown(native(path).constData(), r.owner, r.group), 0);
        ASSERT_EQ(::chmod(native(path).constData(), r.mode), 0);
        if (!r.acl.empty() && !set_acl(path, r.acl))
            GTEST_SKIP() << "this file system keeps no access lists";
        ASSERT_EQ(::link(native(path).constData(), native(other_name).constData()), 0);
        const file_facts before = facts_of(path);
        const std::optional<QByteArray> acl_before = acl_of(path);
        const std::optional<QString> why = as_user(stranger, {strangers, club}, dir.path(), [] {
            return platform::save_file(QStringLiteral("basedata0.rec"), QByteArray("new"));
        });
        ASSERT_TRUE(why.has_value()) << "the child could not act as another user";
        EXPECT_EQ(*why, QString());
        EXPECT_EQ(bytes_of(path), QByteArray("new"));
        const file_facts after = facts_of(path);
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(acl_of(path), acl_before);
        // In place the file is the same file under both names; written aside, the saved name
        // gets a file of its own and the other name keeps the old content.
        EXPECT_EQ(after.inode == before.inode, r.in_place);
        EXPECT_EQ(bytes_of(other_name), r.in_place ? QByteArray("new") : old);
        EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("basedata0.rec"), QStringLiteral("copy.rec")}));
    }
}

// ---- every system call of a save can fail ----

namespace {

// The file system under a save as a test arranges it: the call that fails, the refusals of a
// folder, and the calls made, by name.
struct arranged_calls {
    int fail_at = 0;          // the number of the call that fails; 0: none
    bool persistent = false;  // every call from that one on fails, as a disk gone bad does
    int error = EIO;          // how it fails
    // Fails the calls it answers true for, by name, beside fail_at.
    std::function<bool(const QString&)> rule;
    int made = 0;
    QString failed;   // the name of the first call that failed
    QStringList log;  // every call made, by name; a folder's sync is "fsync folder"
    bool folder_takes_no_file = false;  // a new file is refused, as a folder the user may not write does
    QByteArray but_files_in;            // ... except in this folder (the program's own)
    QByteArray no_rename_onto;          // a rename onto this name is refused, as a sticky folder does
    bool short_writes = false;          // a write takes at most a few bytes, as a signal may cut it
};
arranged_calls arranged;

bool fails(const char* name)
{
    const QString call = QString::fromLatin1(name);
    arranged.log << call;
    ++arranged.made;
    const bool hit = (arranged.fail_at > 0 && (arranged.persistent ? arranged.made >= arranged.fail_at
                                                                   : arranged.made == arranged.fail_at)) ||
                     (arranged.rule && arranged.rule(call));
    if (!hit)
        return false;
    if (arranged.failed.isEmpty())
        arranged.failed = call;
    errno = arranged.error;
    return true;
}

const platform::save_calls& sys() { return platform::system_save_calls(); }

// Every call of the table through `fails`, then as the arranged folder answers.
platform::save_calls arranged_table()
{
    platform::save_calls t = sys();
    t.open = [](const char* p, int flags, mode_t mode) {
        if (fails("open"))
            return -1;
        if ((flags & O_CREAT) && arranged.folder_takes_no_file &&
            (arranged.but_files_in.isEmpty() || !QByteArray(p).startsWith(arranged.but_files_in))) {
            errno = EACCES;
            return -1;
        }
        return sys().open(p, flags, mode);
    };
    t.pread = [](int fd, void* b, size_t n, off_t at) -> ssize_t { return fails("pread") ? -1 : sys().pread(fd, b, n, at); };
    t.pwrite = [](int fd, const void* b, size_t n, off_t at) -> ssize_t {
        return fails("pwrite") ? -1 : sys().pwrite(fd, b, arranged.short_writes ? std::min<size_t>(n, 7) : n, at);
    };
    t.reserve = [](int fd, off_t n) { return fails("reserve") ? arranged.error : sys().reserve(fd, n); };
    t.ftruncate = [](int fd, off_t n) { return fails("ftruncate") ? -1 : sys().ftruncate(fd, n); };
    t.fchown = [](int fd, uid_t u, gid_t g) { return fails("fchown") ? -1 : sys().fchown(fd, u, g); };
    t.fchmod = [](int fd, mode_t m) { return fails("fchmod") ? -1 : sys().fchmod(fd, m); };
    // The mark's own setting by its own name: a refusal of it has words of its own.
    t.fsetxattr = [](int fd, const char* name, const void* v, size_t n, int flags) {
        return fails(name == std::string_view(platform::crash_copy::mark_name) ? "fsetxattr mark" : "fsetxattr")
                   ? -1
                   : sys().fsetxattr(fd, name, v, n, flags);
    };
    t.fremovexattr = [](int fd, const char* name) {
        return fails(name == std::string_view(platform::crash_copy::mark_name) ? "fremovexattr mark" : "fremovexattr")
                   ? -1
                   : sys().fremovexattr(fd, name);
    };
    t.fsync = [](int fd) {
        struct stat st {};
        const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        return fails(folder ? "fsync folder" : "fsync") ? -1 : sys().fsync(fd);
    };
    t.close = [](int fd) {
        // A close that fails has closed all the same.
        const int r = sys().close(fd);
        return fails("close") ? -1 : r;
    };
    t.rename = [](const char* from, const char* to) {
        if (fails("rename"))
            return -1;
        if (!arranged.no_rename_onto.isEmpty() && arranged.no_rename_onto == to) {
            errno = EPERM;
            return -1;
        }
        return sys().rename(from, to);
    };
    t.link = [](const char* from, const char* to) { return fails("link") ? -1 : sys().link(from, to); };
    t.unlink = [](const char* p) { return fails("unlink") ? -1 : sys().unlink(p); };
    return t;
}

// The arranged table for its scope.
struct arranged_scope {
    arranged_scope() { platform::save_call_table() = arranged_table(); }
    ~arranged_scope() { platform::save_call_table() = sys(); }
};

QByteArray store_bytes(const t_s_dm& s)
{
    return s.recordcount() == 0 ? QByteArray()
                                : QByteArray(reinterpret_cast<const char*>(&s.record(1)), qsizetype(s.recordcount()) * tdrawrec::byte_size);
}

QByteArray draw_file_of(std::initializer_list<int32_t> issues)
{
    QByteArray out;
    for (int32_t issue : issues) {
        tdrawrec r;
        r[tdrawrec::issue] = issue;
        for (int i = 1; i <= 6; ++i)
            r[i] = i + issue % 27;
        r[tdrawrec::blue] = 1 + issue % 16;
        out.append(reinterpret_cast<const char*>(&r), tdrawrec::byte_size);
    }
    return out;
}

enum class save_way { aside, in_place_closed_folder, in_place_sticky_folder };

} // namespace

namespace {

// Where a save in place is killed: after `cut` bytes of the new content reached the file (the
// whole content: after the file was synced, the copy not yet gone).
qint64 crash_cut = 0;
ino_t crash_inode = 0;
// With the whole content as the cut: killed between the write and the cut to length, instead of
// after the sync.
bool crash_at_truncate = false;

// A save in place of `data` over `path` (its folder refusing a rename onto it, as a sticky folder
// does) in a child that is killed part way, as `kill -9` would: nothing of the save's own undo
// runs. False when the child did not die so.
bool save_killed(const QString& path, const QByteArray& data, qint64 cut, const std::function<bool()>& become = {})
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (become && !become())
            ::_exit(2);
        arranged = arranged_calls{};
        arranged.no_rename_onto = native(path);
        platform::save_call_table() = arranged_table();
        crash_cut = cut;
        struct stat st {};
        ::stat(native(path).constData(), &st);
        crash_inode = st.st_ino;
        platform::save_calls& t = platform::save_call_table();
        if (cut < data.size())
            // Only the file's own writes: the copy's and a temporary file's go through.
            t.pwrite = [](int fd, const void* b, size_t n, off_t at) -> ssize_t {
                struct stat of {};
                if (::fstat(fd, &of) != 0 || of.st_ino != crash_inode)
                    return sys().pwrite(fd, b, n, at);
                [[maybe_unused]] const ssize_t w = sys().pwrite(fd, b, std::min<size_t>(n, size_t(crash_cut)), at);
                ::_exit(9);
            };
        else if (crash_at_truncate)
            // The whole new content written, the file not yet cut to its length.
            t.ftruncate = [](int fd, off_t n) -> int {
                struct stat of {};
                if (::fstat(fd, &of) == 0 && of.st_ino == crash_inode)
                    ::_exit(9);
                return sys().ftruncate(fd, n);
            };
        else
            t.unlink = [](const char* p) -> int {
                if (QByteArray(p).contains(".vazazer-copy-"))
                    ::_exit(9);
                return sys().unlink(p);
            };
        platform::save_file(path, data);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 9;
}

QStringList copies_in(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.vazazer-copy-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

namespace {

// What is on the disk, read past the file layer, which would take the read as a store's.
QByteArray on_disk(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString not_restored = QStringLiteral("文件也没能恢复成保存前的样子");
const QString changed_elsewhere = QStringLiteral("别的程序");

// One more command on the store with the system's calls: it must be carried out and saved, with
// no word of another program, and leave the store and the file agreeing.
void next_command_is_done(t_s_dm& s, const QString& path, int32_t issue)
{
    auto& log = vztest::responder();
    log.clear();
    const int32_t count = s.recordcount();
    {
        store_undo undo(s);
        s.append();
        s.setfieldvalue(tdrawrec::issue, issue);
        EXPECT_TRUE(s.post());
    }
    EXPECT_TRUE(log.texts().isEmpty()) << qPrintable(log.texts().join(u'\n'));
    EXPECT_EQ(s.recordcount(), count + 1);
    EXPECT_EQ(store_bytes(s), on_disk(path));
}

} // namespace

TEST(SaveFile, WhicheverCallsOfASaveFailTheStoreAndTheFileAgreeAndTheNextCommandIsDone)
{
    auto& log = vztest::responder();
    const struct {
        const char* what;
        save_way way;
        bool adds;  // a post of a new draw, else a delete: a longer file or a shorter one
        QStringList calls_failed;
    } rows[] = {
        {"written aside, a draw added", save_way::aside, true,
         {"open", "pwrite", "fchown", "fchmod", "fsetxattr", "fsync", "close", "link", "rename", "fsync folder", "unlink"}},
        {"written aside, a draw deleted", save_way::aside, false,
         {"open", "pwrite", "fchown", "fchmod", "fsetxattr", "fsync", "close", "link", "rename", "fsync folder", "unlink"}},
        {"in place, no copy, a draw added", save_way::in_place_closed_folder, true,
         {"open", "pread", "reserve", "pwrite", "ftruncate", "fsync", "close"}},
        {"in place, no copy, a draw deleted", save_way::in_place_closed_folder, false,
         {"open", "pread", "reserve", "pwrite", "ftruncate", "fsync", "close"}},
        {"in place with a copy, a draw added", save_way::in_place_sticky_folder, true,
         {"open", "pread", "fsetxattr mark", "reserve", "pwrite", "ftruncate", "fsync", "close", "rename", "fsync folder",
          "unlink"}},
        {"in place with a copy, a draw deleted", save_way::in_place_sticky_folder, false,
         {"open", "pread", "fsetxattr mark", "reserve", "pwrite", "ftruncate", "fsync", "close", "rename", "fsync folder",
          "unlink"}},
    };
    // Each failure once, as a passing fault, and from then on, as a disk gone bad or full.
    const struct {
        const char* what;
        int error;
        bool persistent;
        bool short_writes;
    } faults[] = {
        {"one call, a disk error", EIO, false, false},
        {"every call from one on, a disk error", EIO, true, false},
        {"one call, a full disk", ENOSPC, false, false},
        {"every call from one on, a full disk", ENOSPC, true, false},
        {"one call interrupted", EINTR, false, false},
        {"every call from one on interrupted", EINTR, true, false},
        {"one call, a disk error, every write short", EIO, false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        for (const auto& fault : faults) {
            SCOPED_TRACE(fault.what);
            QStringList failed;
            for (int n = 1;; ++n) {
                SCOPED_TRACE(n);
                vztest::temp_folder dir;
                const QString path = dir.file(QStringLiteral("basedata0.rec"));
                const QByteArray old = draw_file_of({2009001, 2009002, 2009003});
                {
                    QFile f(path);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    ASSERT_EQ(f.write(old), old.size());
                }
                // Another owner, so a save written aside gives the file back; an attribute of the
                // user's, which it carries over.
                if (::geteuid() == 0) {
                    ASSERT_EQ(::chown(native(path).constData(), stranger, strangers), 0);
                }
                const char value[] = "kept";
                const bool has_attribute = ::setxattr(native(path).constData(), "user.vazazer-test", value, 4, 0) == 0;
                const file_facts before = facts_of(path);
                t_s_dm s;
                s.setfilename(path);
                ASSERT_TRUE(s.open());
                log.clear();
                arranged = arranged_calls{};
                arranged.fail_at = n;
                arranged.persistent = fault.persistent;
                arranged.error = fault.error;
                arranged.short_writes = fault.short_writes;
                arranged.folder_takes_no_file = r.way == save_way::in_place_closed_folder;
                if (r.way == save_way::in_place_sticky_folder)
                    arranged.no_rename_onto = native(path);
                bool saved = false;
                {
                    arranged_scope calls;
                    store_undo undo(s);
                    if (r.adds) {
                        s.append();
                        s.setfieldvalue(tdrawrec::issue, 2009004);
                        saved = s.post();
                    } else {
                        s.setrecno(2);
                        saved = s.del();
                    }
                }
                const QByteArray now = on_disk(path);
                const bool damaged = !log.texts().isEmpty() && log.texts().front().contains(not_restored);
                if (saved) {
                    EXPECT_TRUE(log.texts().isEmpty()) << qPrintable(log.texts().join(u'\n'));
                    EXPECT_EQ(now.size(), old.size() + (r.adds ? 1 : -1) * tdrawrec::byte_size);
                    EXPECT_EQ(store_bytes(s), now);
                } else {
                    // Refused: what the program holds is what it held; the file is as it was, or
                    // the user was told it could not be put back.
                    EXPECT_EQ(store_bytes(s), old);
                    if (!damaged) {
                        EXPECT_EQ(now, old);
                    }
                    ASSERT_EQ(log.texts().size(), 1) << qPrintable(log.texts().join(u'\n'));
                    // No room among the file's attributes for the mark is no full disk.
                    const bool mark_refused = arranged.failed == QStringLiteral("fsetxattr mark") && fault.error == ENOSPC;
                    EXPECT_TRUE(log.texts().front().contains(
                        platform::os_error_text(mark_refused ? platform::no_room_for_mark : fault.error)))
                        << qPrintable(log.texts().front());
                }
                if (!damaged || r.way != save_way::aside) {
                    const file_facts after = facts_of(path);
                    EXPECT_EQ(after.owner, before.owner);
                    EXPECT_EQ(after.group, before.group);
                    EXPECT_EQ(after.mode, before.mode);
                    if (r.way != save_way::aside) {
                        EXPECT_EQ(after.inode, before.inode);
                    }
                    if (has_attribute) {
                        char back[16] = {};
                        EXPECT_EQ(::getxattr(native(path).constData(), "user.vazazer-test", back, sizeof back), 4);
                        EXPECT_EQ(QByteArray(back), QByteArray("kept"));
                    }
                }
                // Whatever the failure, the next command is carried out on what the store holds.
                next_command_is_done(s, path, 2009010);
                // Only a removal that itself failed can leave a name behind, and the next start
                // removes it.
                platform::remove_leftover_saves(dir.path());
                EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
                if (arranged.failed.isEmpty()) {
                    EXPECT_TRUE(saved);
                    break;
                }
                failed << arranged.failed;
                ASSERT_LT(n, 200) << "a save makes no more calls than this";
            }
            failed.removeDuplicates();
            for (const QString& call : r.calls_failed)
                EXPECT_TRUE(failed.contains(call)) << qPrintable(call) << " never failed: " << qPrintable(failed.join(u' '));
        }
    }
}

TEST(SaveFile, WhicheverCallOfAStartsPuttingBackFailsTheCopyStaysUntilItIsPutBack)
{
    const QByteArray old = draw_file_of({2009001, 2009002, 2009003}).repeated(100);
    const QByteArray longer = draw_file_of({2008001}) + old;
    for (const bool persistent : {false, true}) {
        SCOPED_TRACE(persistent ? "every call from one on" : "one call");
        for (int n = 1;; ++n) {
            SCOPED_TRACE(n);
            vztest::temp_folder dir;
            const QString path = dir.file(QStringLiteral("basedata0.rec"));
            ASSERT_EQ(platform::save_file(path, old), QString());
            ASSERT_TRUE(save_killed(path, longer, 4096));
            const QByteArray torn = on_disk(path);
            arranged = arranged_calls{};
            arranged.fail_at = n;
            arranged.persistent = persistent;
            platform::leftover_report report;
            {
                arranged_scope calls;
                report = platform::remove_leftover_saves(dir.path());
            }
            const QByteArray now = on_disk(path);
            ASSERT_EQ(report.told.size(), 1) << qPrintable(report.told.join(u'\n'));
            if (report.removed == 1) {
                EXPECT_EQ(now, old);
            } else {
                // Not put back, or not wholly: told, and the copy is there for the next start.
                EXPECT_EQ(copies_in(dir.path()).size(), 1);
                EXPECT_EQ(platform::remove_leftover_saves(dir.path()).removed, 1);
                EXPECT_EQ(on_disk(path), old);
            }
            EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
            if (arranged.failed.isEmpty())
                break;
            ASSERT_LT(n, 100);
        }
    }
}

TEST(SaveFile, TheFolderIsSyncedAfterItsNamesChange)
{
    const struct {
        const char* what;
        bool existed;
        bool in_place;
        const char* name_change;  // the last call that changes a name in the folder
    } rows[] = {
        {"a file replaced", true, false, "rename"},
        {"a file made", false, false, "rename"},
        {"a file written in place, its copy removed", true, true, "unlink"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        vztest::temp_folder dir;
        const QString path = dir.file(QStringLiteral("hmsh0.txt"));
        if (r.existed) {
            ASSERT_EQ(platform::save_file(path, QByteArray("old")), QString());
        }
        arranged = arranged_calls{};
        if (r.in_place)
            arranged.no_rename_onto = native(path);
        {
            arranged_scope calls;
            ASSERT_EQ(platform::save_file(path, QByteArray("new")), QString());
        }
        EXPECT_EQ(bytes_of(path), QByteArray("new"));
        const qsizetype changed = arranged.log.lastIndexOf(QString::fromLatin1(r.name_change));
        ASSERT_GE(changed, 0) << qPrintable(arranged.log.join(u' '));
        EXPECT_TRUE(arranged.log.indexOf(QStringLiteral("fsync folder"), changed) > changed)
            << qPrintable(arranged.log.join(u' '));
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("hmsh0.txt")});
    }
}

TEST(SaveFile, AFullDiskRefusesASaveInPlaceBeforeAByteChanges)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    const QByteArray old = draw_file_of({2009001, 2009002});
    ASSERT_EQ(platform::save_file(path, old), QString());
    arranged = arranged_calls{};
    arranged.folder_takes_no_file = true;
    arranged.error = ENOSPC;
    arranged.fail_at = -1;
    {
        arranged_scope calls;
        platform::save_calls& t = platform::save_call_table();
        t.reserve = [](int, off_t) { return ENOSPC; };
        EXPECT_EQ(platform::save_file(path, draw_file_of({2009001, 2009002, 2009003, 2009004})), QStringLiteral("磁盘空间已满"));
    }
    EXPECT_EQ(bytes_of(path), old);
    EXPECT_FALSE(arranged.log.contains(QStringLiteral("pwrite"))) << qPrintable(arranged.log.join(u' '));
    EXPECT_FALSE(arranged.log.contains(QStringLiteral("ftruncate"))) << qPrintable(arranged.log.join(u' '));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
}

// ---- what a crash leaves ----


TEST(SaveFile, ACopyLeftByACrashIsPutBackOnlyOverWhatItsSaveLeftAndEachUseIsTold)
{
    const QByteArray old = draw_file_of({2009001, 2009002, 2009003, 2009004, 2009005}).repeated(200);
    const QByteArray longer = draw_file_of({2008001}) + old;  // every byte moves
    const QByteArray shorter = old.mid(tdrawrec::byte_size * 3);
    const auto overwrite = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::ReadWrite) && f.write(bytes) == bytes.size() && f.resize(bytes.size());
    };
    const struct {
        const char* what;
        QByteArray data;
        qint64 cut;
        std::function<bool(const QString&)> then;  // what happened to the file after the crash
        QByteArray expected;                       // ends up in the file; empty: what `then` wrote
        const char* told;                          // part of what the start tells; empty: nothing
    } rows[] = {
        {"killed before a byte changed", longer, 0, {}, old, ""},
        {"killed in the middle, a longer content", longer, 8192, {}, old, "已经用保存前留下的备份把它恢复成了保存前的内容"},
        {"killed after the first page, a shorter content", shorter, 4096, {}, old, "已经用保存前留下的备份把它恢复成了保存前的内容"},
        {"killed after the write, before the cut", shorter, shorter.size(), {}, shorter, "文件保持新的内容"},
        {"killed after the write, a longer content", longer, longer.size(), {}, longer, "文件保持新的内容"},
        {"saved aside since (a new inode)", longer, 8192,
         [](const QString& p) { return platform::save_file(p, QByteArray("saved since")).isEmpty(); }, {}, "过时备份已经删除"},
        // The mark, not the content, says the save was cut off: a file still carrying it gets
        // the old content back whatever was written over it.
        {"written over in place since, as cp does, the mark still on it", longer, 8192,
         [&](const QString& p) { return overwrite(p, QByteArray("copied over, same inode")); }, old,
         "已经用保存前留下的备份把它恢复成了保存前的内容"},
        {"written over in place since by a save of the program's own", longer, 8192,
         [](const QString& p) {
             arranged = arranged_calls{};
             arranged.no_rename_onto = native(p);
             arranged_scope calls;
             return platform::save_file(p, QByteArray("saved in place since")).isEmpty();
         },
         {}, "过时备份已经删除"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        vztest::temp_folder dir;
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        ASSERT_EQ(platform::save_file(path, old), QString());
        ASSERT_TRUE(save_killed(path, r.data, r.cut));
        ASSERT_EQ(copies_in(dir.path()).size(), 1);
        if (r.then) {
            ASSERT_TRUE(r.then(path));
        }
        const QByteArray before_start = on_disk(path);
        const platform::leftover_report report = platform::remove_leftover_saves(dir.path());
        EXPECT_EQ(bytes_of(path), r.expected.isEmpty() ? before_start : r.expected);
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
        if (*r.told == 0) {
            EXPECT_TRUE(report.told.isEmpty()) << qPrintable(report.told.join(u'\n'));
        } else {
            ASSERT_EQ(report.told.size(), 1) << qPrintable(entries(dir.path()).join(u' '));
            EXPECT_TRUE(report.told.front().contains(QString::fromUtf8(r.told))) << qPrintable(report.told.front());
            EXPECT_TRUE(report.told.front().contains(path)) << qPrintable(report.told.front());
        }
        // Once is enough: the next start finds nothing.
        EXPECT_TRUE(platform::remove_leftover_saves(dir.path()).told.isEmpty());
    }
}

TEST(SaveFile, ACopyThatCannotBeUsedIsKeptAndToldAndOneInUseIsLeftAlone)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("hmsh0.txt"));
    const QByteArray old = QByteArray("the old scheme, ").repeated(600);
    ASSERT_EQ(platform::save_file(path, old), QString());
    ASSERT_TRUE(save_killed(path, QByteArray("new ").repeated(3000), 4096));
    // Carrying its crashed save's mark, the file is no whole content to a reader.
    QByteArray unread;
    EXPECT_EQ(platform::read_whole_file(path, unread, platform::own_file_max_bytes).reason,
              QStringLiteral("上次保存时被中断，可能只写了一部分"));
    const QByteArray torn = on_disk(path);
    ASSERT_NE(torn, old);
    const QString copy = dir.file(copies_in(dir.path()).value(0));

    // Held by a save in place right now: that save's, not a crash's.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    platform::leftover_report report = platform::remove_leftover_saves(dir.path());
    EXPECT_EQ(report.removed, 0);
    EXPECT_TRUE(report.told.isEmpty());
    EXPECT_EQ(on_disk(path), torn);
    ::close(fd);

    // A copy cut short (a disk that lost its end) is no copy to put back: kept, and told.
    QByteArray whole = bytes_of(copy);
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(whole.size() - 1));
    }
    report = platform::remove_leftover_saves(dir.path());
    EXPECT_EQ(report.removed, 0);
    ASSERT_EQ(report.told.size(), 1) << qPrintable(report.told.join(u'\n'));
    EXPECT_TRUE(report.told.front().contains(QStringLiteral("不完整或已损坏"))) << qPrintable(report.told.front());
    EXPECT_EQ(on_disk(path), torn);
    ASSERT_TRUE(QFile::exists(copy));

    // Whole again, with its file gone: kept and told.
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(whole), whole.size());
    }
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".moved")));
    report = platform::remove_leftover_saves(dir.path());
    ASSERT_EQ(report.told.size(), 1);
    EXPECT_TRUE(report.told.front().contains(QStringLiteral("已经不在了"))) << qPrintable(report.told.front());
    EXPECT_TRUE(QFile::exists(copy));
    ASSERT_TRUE(QFile::rename(path + QStringLiteral(".moved"), path));
    report = platform::remove_leftover_saves(dir.path());
    EXPECT_EQ(report.removed, 1);
    EXPECT_EQ(bytes_of(path), old);
}

TEST(SaveFile, LeftoversBesideTheEndOfALinkAreRemovedAndACopyIsPutBackFirst)
{
    vztest::temp_folder dir;
    const QString database = dir.file(QStringLiteral("database"));
    const QString elsewhere = dir.file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(database));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    // The draw file is a link; a save cut off while writing its end left a temporary file there,
    // and one written in place left its copy with the file half-written.
    const QByteArray old = draw_file_of({2009001, 2009002}).repeated(200);
    const QString real = elsewhere + QStringLiteral("/real.rec");
    ASSERT_TRUE(put(real, old));
    ASSERT_TRUE(save_killed(real, draw_file_of({2009003}).repeated(400), 4096));
    ASSERT_NE(bytes_of(real), old);
    ASSERT_TRUE(put(elsewhere + QStringLiteral("/real.rec.vazazer-save-0123abcd"), QByteArray(5000, 'x')));
    // Not the program's: another file's leftover there.
    const QStringList theirs{QStringLiteral("other.rec.vazazer-save-0123abcd"), QStringLiteral("real.rec")};
    ASSERT_TRUE(put(elsewhere + u'/' + theirs[0], QByteArray("y")));
    ASSERT_EQ(::symlink("../elsewhere/real.rec", native(database + QStringLiteral("/basedata0.rec"))), 0);
    // A copy in the folder itself is put back too.
    const QString types = database + QStringLiteral("/cpstyle.txt");
    ASSERT_TRUE(put(types, QByteArray("the whole type file").repeated(300)));
    ASSERT_TRUE(save_killed(types, QByteArray("half").repeated(2000), 4096));

    const platform::leftover_report report = platform::remove_leftover_saves(database);
    EXPECT_EQ(report.removed, 3);
    EXPECT_EQ(report.told.size(), 2);
    EXPECT_EQ(bytes_of(real), old);
    EXPECT_EQ(bytes_of(types), QByteArray("the whole type file").repeated(300));
    QStringList left = theirs;
    left.sort();
    EXPECT_EQ(entries(elsewhere), left);
    EXPECT_EQ(entries(database), (QStringList{QStringLiteral("basedata0.rec"), QStringLiteral("cpstyle.txt")}));
    EXPECT_TRUE(QFileInfo(database + QStringLiteral("/basedata0.rec")).isSymLink());
}

TEST(SaveFile, AFileTheSystemLetsGrowNoFurtherIsKeptWhenWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give test files other owners and act as another user";
    // Another user's file in a folder the user may not write, under a limit on file sizes that
    // the new content passes: the system refuses part way, and the old content is what stays.
    vztest::temp_folder dir;
    ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    const QByteArray old = draw_file_of({2009001, 2009002});
    ASSERT_EQ(platform::save_file(path, old), QString());
    ASSERT_EQ(::chown(native(path).constData(), 5, 5), 0);
    ASSERT_EQ(::chmod(native(path).constData(), 0666), 0);
    const file_facts before = facts_of(path);
    const std::optional<QString> why = as_user(stranger, {strangers}, dir.path(), [&old] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{rlim_t(old.size() + 10), rlim_t(old.size() + 10)};
        ::setrlimit(RLIMIT_FSIZE, &small);
        return platform::save_file(QStringLiteral("basedata0.rec"), draw_file_of({2009001, 2009002, 2009003}));
    });
    ASSERT_TRUE(why.has_value());
    EXPECT_EQ(*why, platform::os_error_text(EFBIG));
    EXPECT_EQ(bytes_of(path), old);
    EXPECT_EQ(facts_of(path).inode, before.inode);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
}

// ---- a refused save in place, and one that could not put the old content back ----

TEST(SaveFile, ARefusedSaveInPlaceLeavesTheFileAsReadAndTheNextSaveIsDone)
{
    auto& log = vztest::responder();
    // Which call refuses, counted among the calls of its name: the temporary file written aside
    // first (the folder then refuses its rename), the copy (its header, then the old content),
    // then the file.
    const struct {
        const char* what;
        const char* call;
        int at;
        int error;
    } rows[] = {
        {"a full disk at the reservation", "reserve", 1, ENOSPC},
        {"the copy refused", "fsync", 2, EIO},
        {"the file's write refused", "pwrite", 4, ENOSPC},
        {"the mark's sync refused", "fsync", 3, EIO},
        {"the file's sync failing after the write", "fsync", 4, EIO},
        {"the mark's removal refused", "fremovexattr mark", 1, EIO},
    };
    const platform::file_kind kinds[] = {platform::file_kind::draws, platform::file_kind::types, platform::file_kind::own,
                                         platform::file_kind::list};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        for (const platform::file_kind kind : kinds) {
            SCOPED_TRACE(int(kind));
            vztest::temp_folder dir;
            const QString path = dir.file(QStringLiteral("kept.bin"));
            const QByteArray old = QByteArray("as it was read. ").repeated(500);
            ASSERT_EQ(platform::save_file(path, old), QString());
            // An hour ago, so a time the save moved would show.
            const struct timespec hour_ago[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, native(path).constData(), hour_ago, 0), 0);
            const platform::file_store store(path, kind);
            QByteArray read;
            ASSERT_TRUE(store.read(read).ok());
            log.clear();
            arranged = arranged_calls{};
            arranged.no_rename_onto = native(path);
            arranged.error = r.error;
            int seen = 0;
            arranged.rule = [&](const QString& call) { return call == QLatin1String(r.call) && ++seen == r.at; };
            platform::save_result refused;
            {
                arranged_scope calls;
                refused = store.save(QByteArray("the new content, longer than the old one ").repeated(500));
            }
            EXPECT_EQ(refused.fault, platform::save_fault::write_failed);
            EXPECT_EQ(refused.text, platform::os_error_text(r.error));
            EXPECT_EQ(on_disk(path), old);
            struct stat st {};
            ASSERT_EQ(::stat(native(path).constData(), &st), 0);
            EXPECT_EQ(st.st_mtim.tv_sec, hour_ago[1].tv_sec);
            EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("kept.bin")});
            // The store is in step with the file: the next command is carried out.
            bool reloaded = false;
            EXPECT_EQ(store.before_save([&] { reloaded = true; }), platform::file_store::verdict::carry_on);
            EXPECT_FALSE(reloaded);
            EXPECT_TRUE(store.save(QByteArray("saved at last")).ok());
            EXPECT_EQ(on_disk(path), QByteArray("saved at last"));
            EXPECT_TRUE(log.texts().isEmpty()) << qPrintable(log.texts().join(u'\n'));
        }
    }
}

TEST(SaveFile, ASaveThatCouldNotPutTheOldContentBackIsToldAndMemoryIsTheCopyTheNextSaveWrites)
{
    auto& log = vztest::responder();
    const struct {
        const char* what;
        save_way way;
        bool program_folder_takes_copy;
        // The copy's two (its header, the old content), then the file's; every call after them
        // fails (beside the file, a temporary file written aside comes first). Written aside: the rename
        // lands and every call after it fails; 0: only the hard link and the folder's sync fail.
        int writes_that_land;
    } rows[] = {
        {"in place, no folder takes a copy", save_way::in_place_closed_folder, false, 1},
        {"in place, the copy in the program's folder", save_way::in_place_closed_folder, true, 3},
        {"in place, the copy beside the file", save_way::in_place_sticky_folder, false, 4},
        {"written aside, the rename not taken back", save_way::aside, false, 1},
        {"written aside where no hard link can be made, the folder's sync failing", save_way::aside, false, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        vztest::temp_folder dir, program;
        platform::keep_copies_in(r.program_folder_takes_copy ? program.path() : QString());
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        const QByteArray old = draw_file_of({2009001, 2009002, 2009003});
        ASSERT_EQ(platform::save_file(path, old), QString());
        t_s_dm s;
        s.setfilename(path);
        ASSERT_TRUE(s.open());
        log.clear();
        arranged = arranged_calls{};
        arranged.folder_takes_no_file = r.way == save_way::in_place_closed_folder;
        arranged.but_files_in = native(program.path());
        if (r.way == save_way::in_place_sticky_folder)
            arranged.no_rename_onto = native(path);
        int writes = 0;
        bool after = false;
        const int landing = r.writes_that_land;
        const bool aside = r.way == save_way::aside;
        // Written aside, the rename lands and everything after it fails: the folder's sync, and
        // the rename that would take it back.
        arranged.rule = [&](const QString& call) {
            if (aside && landing == 0)
                return call == QLatin1String("link") || call == QLatin1String("fsync folder");
            if (aside)
                return after || (call == QLatin1String("rename") && ((after = true), false));
            if (after)
                return true;
            if (call == QLatin1String("pwrite") && ++writes == landing)
                after = true;
            return false;
        };
        {
            arranged_scope calls;
            store_undo undo(s);
            s.setrecno(1);
            EXPECT_FALSE(s.del());
        }
        ASSERT_EQ(log.texts().size(), 1);
        const QString told = log.texts().front();
        EXPECT_TRUE(told.contains(not_restored)) << qPrintable(told);
        EXPECT_TRUE(told.contains(QStringLiteral("程序中的开奖数据仍是完整的"))) << qPrintable(told);
        EXPECT_EQ(store_bytes(s), old);
        EXPECT_NE(on_disk(path), old);
        // The old content on disk wherever a folder took it, and named.
        const QStringList kept = copies_in(r.program_folder_takes_copy ? program.path() : dir.path());
        EXPECT_EQ(kept.size(), r.program_folder_takes_copy || r.way == save_way::in_place_sticky_folder ? 1 : 0);
        if (!kept.isEmpty()) {
            EXPECT_TRUE(told.contains(kept.front())) << qPrintable(told);
        }
        // Not taken for a change made elsewhere: memory is kept, and the next command writes it.
        next_command_is_done(s, path, 2009010);
        EXPECT_EQ(on_disk(path).left(old.size()), old);
        EXPECT_EQ(s.recordcount(), 4);
        EXPECT_TRUE(copies_in(program.path()).isEmpty());
        EXPECT_TRUE(copies_in(dir.path()).isEmpty());
        platform::keep_copies_in(QString());
    }
}

TEST(SaveFile, ACopyInTheProgramsFolderIsPutBackAtItsNextStart)
{
    vztest::temp_folder dir, program;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    const QByteArray old = draw_file_of({2009001, 2009002}).repeated(200);
    ASSERT_EQ(platform::save_file(path, old), QString());
    const pid_t pid = ::fork();
    if (pid == 0) {
        platform::keep_copies_in(program.path());
        arranged = arranged_calls{};
        arranged.folder_takes_no_file = true;
        arranged.but_files_in = native(program.path());
        platform::save_call_table() = arranged_table();
        crash_cut = 4096;
        struct stat st {};
        ::stat(native(path).constData(), &st);
        crash_inode = st.st_ino;
        platform::save_call_table().pwrite = [](int fd, const void* b, size_t n, off_t at) -> ssize_t {
            struct stat of {};
            if (::fstat(fd, &of) != 0 || of.st_ino != crash_inode)
                return sys().pwrite(fd, b, n, at);
            [[maybe_unused]] const ssize_t w = sys().pwrite(fd, b, std::min<size_t>(n, size_t(crash_cut)), at);
            ::_exit(9);
        };
        platform::save_file(path, draw_file_of({2008001}) + old);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
    ASSERT_NE(on_disk(path), old);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
    ASSERT_EQ(copies_in(program.path()).size(), 1);
    const platform::leftover_report report = platform::remove_leftover_saves(program.path());
    EXPECT_EQ(report.removed, 1);
    ASSERT_EQ(report.told.size(), 1);
    EXPECT_TRUE(report.told.front().contains(path)) << qPrintable(report.told.front());
    EXPECT_EQ(on_disk(path), old);
    EXPECT_TRUE(entries(program.path()).isEmpty());
}

// ---- what identifies a file, and the save's own calls ----

TEST(SaveFile, AWriteThatTakesNothingAndALockHeldElsewhereAreRefusedNotWaitedOnForEver)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    const QByteArray old = draw_file_of({2009001, 2009002});
    ASSERT_EQ(platform::save_file(path, old), QString());
    {
        arranged = arranged_calls{};
        arranged_scope calls;
        platform::save_call_table().pwrite = [](int, const void*, size_t, off_t) -> ssize_t { return 0; };
        EXPECT_EQ(platform::save_file(path, QByteArray("new")), platform::os_error_text(ENOSPC));
    }
    EXPECT_EQ(on_disk(path), old);

    // Read before another program's save in place holds the file: a save in place then waits
    // briefly, and says so.
    t_s_dm s;
    s.setfilename(path);
    ASSERT_TRUE(s.open());
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // Written in place or aside alike: both take the file's lock.
    for (const bool in_place : {true, false}) {
        SCOPED_TRACE(in_place ? "in place" : "aside");
        arranged = arranged_calls{};
        if (in_place)
            arranged.no_rename_onto = native(path);
        arranged_scope calls;
        const QString why = platform::save_file(path, QByteArray("new"));
        EXPECT_EQ(why, QStringLiteral("另一个程序正在保存这个文件，请稍后再试"));
    }
    // A command's refusal names the way out that fits: waiting for the other save.
    {
        auto& log = vztest::responder();
        log.clear();
        store_undo undo(s);
        s.append();
        s.setfieldvalue(tdrawrec::issue, 2009003);
        EXPECT_FALSE(s.post());
        ASSERT_EQ(log.texts().size(), 1);
        EXPECT_TRUE(log.texts().front().contains(QStringLiteral("另一个程序正在保存这个文件，请稍后再试。"))) << qPrintable(log.texts().front());
        EXPECT_TRUE(log.texts().front().contains(QStringLiteral("请等另一个程序保存完这个文件，然后再做一次这个操作"))) << qPrintable(log.texts().front());
    }
    ::close(fd);
    EXPECT_EQ(on_disk(path), old);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
}

TEST(SaveFile, AnotherUsersSaveKilledInPlaceIsPutBackByWhoeverStartsNextAndNoDrawOfTheOwnersIsLost)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give test files other owners and act as another user";
    // A owns the file and its folder; B may write both through their access lists.
    constexpr uid_t owner = 4001;
    constexpr gid_t owners = 4001;
    const std::vector<acl_entry> file_acl{{user_obj, 6}, {named_user, 6, stranger}, {group_obj, 4}, {mask, 6}, {other, 4}};
    const std::vector<acl_entry> folder_acl{{user_obj, 7}, {named_user, 7, stranger}, {group_obj, 5}, {mask, 7}, {other, 5}};
    const auto as_b = [] {
        const gid_t g = strangers;
        return ::setgroups(1, &g) == 0 && ::setgid(strangers) == 0 && ::setuid(stranger) == 0;
    };
    QByteArray old;
    for (int32_t k = 0; k < 900; ++k)
        old += draw_file_of({2009001 + k});
    const QByteArray early = draw_file_of({2008001}) + old;  // every byte moves
    for (const bool owner_starts_first : {true, false}) {
        SCOPED_TRACE(owner_starts_first ? "A starts first" : "B starts first");
        vztest::temp_folder dir;
        ASSERT_EQ(::chown(native(dir.path()).constData(), owner, owners), 0);
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
        if (!set_acl(dir.path(), folder_acl))
            GTEST_SKIP() << "this file system keeps no access lists";
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        ASSERT_EQ(platform::save_file(path, old), QString());
        ASSERT_EQ(::chown(native(path).constData(), owner, owners), 0);
        ASSERT_TRUE(set_acl(path, file_acl));
        const file_facts before = facts_of(path);

        ASSERT_TRUE(save_killed(path, early, 8192, as_b));
        const QStringList copies = copies_in(dir.path());
        ASSERT_EQ(copies.size(), 1);
        // The copy is B's, with the file's mode and access list, and A may read it.
        const file_facts copy = facts_of(dir.file(copies.front()));
        EXPECT_EQ(copy.owner, stranger);
        EXPECT_EQ(copy.mode & 0777, before.mode & 0777);
        const std::optional<QString> a_reads = as_user(owner, {owners}, dir.path(), [&] {
            QFile f(copies.front());
            return f.open(QIODevice::ReadOnly) ? QStringLiteral("read") : QStringLiteral("refused");
        });
        ASSERT_TRUE(a_reads.has_value());
        EXPECT_EQ(*a_reads, QStringLiteral("read"));

        const auto start_as = [&](uid_t uid, gid_t gid) {
            return as_user(uid, {gid}, dir.path(), [&] { return platform::remove_leftover_saves(dir.path()).told.join(u'\n'); });
        };
        const std::optional<QString> first = owner_starts_first ? start_as(owner, owners) : start_as(stranger, strangers);
        ASSERT_TRUE(first.has_value());
        EXPECT_TRUE(first->contains(QStringLiteral("恢复成了保存前的内容"))) << qPrintable(*first);
        EXPECT_EQ(on_disk(path), old);
        // A adds a draw, then the other starts: nothing goes back over it.
        const std::optional<QString> added = as_user(owner, {owners}, dir.path(), [&] {
            t_s_dm s;
            s.setfilename(path);
            if (!s.open())
                return QStringLiteral("not read");
            s.append();
            s.setfieldvalue(tdrawrec::issue, 2019001);
            return s.post() ? QString() : QStringLiteral("not saved");
        });
        ASSERT_TRUE(added.has_value());
        EXPECT_EQ(*added, QString());
        const std::optional<QString> second = owner_starts_first ? start_as(stranger, strangers) : start_as(owner, owners);
        ASSERT_TRUE(second.has_value());
        EXPECT_EQ(*second, QString());
        const QByteArray now = on_disk(path);
        EXPECT_EQ(now.size(), old.size() + tdrawrec::byte_size);
        EXPECT_EQ(now.left(old.size()), old);
        const file_facts after = facts_of(path);
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
    }
}

// ---- a crash copy counts only when a writer of its file made it ----

namespace {

constexpr uid_t file_owner = 4001;
constexpr gid_t file_owners = 4001;

struct full_facts {
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    off_t size = 0;
    qint64 modified_ns = 0;
    bool operator==(const full_facts&) const = default;
};

full_facts full_facts_of(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(native(path).constData(), &st), 0) << qPrintable(path);
    return {st.st_ino, st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), st.st_size,
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// A copy as another user plants it: the program's own format, for the file `target` as it is (its
// device and inode), with "old" content of his own and the header naming `names` (empty: none).
QByteArray planted_copy(const QString& target, const QByteArray& old, const QByteArray& names)
{
    struct stat st {};
    ::stat(native(target).constData(), &st);
    const QByteArray now = on_disk(target);
    const platform::crash_copy::plan p = platform::crash_copy::make(st, old, now, names);
    return p.header + old;
}

} // namespace

TEST(CrashCopy, ACopyPlantedByAUserWhoMayOnlyCreateFilesBesideIsNeverPutBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give test files other owners and act as another user";
    const std::vector<acl_entry> folder_acl{{user_obj, 7}, {named_user, 7, stranger}, {group_obj, 5}, {mask, 7}, {other, 5}};
    // How B may create files in A's folder.
    const struct {
        const char* what;
        unsigned mode;
        gid_t group;
        bool acl;
        std::vector<gid_t> b_groups;
    } setups[] = {
        {"an access list on the folder", 0755, file_owners, true, {strangers}},
        {"a shared group", 0775, club, false, {strangers, club}},
        {"a sticky folder", 01777, file_owners, false, {strangers}},
    };
    // What B plants there.
    enum class plant { beside_the_file, naming_another_file, beside_a_link };
    const struct {
        const char* what;
        plant kind;
    } plants[] = {
        {"a copy beside the draw file", plant::beside_the_file},
        {"a copy naming another file of A's", plant::naming_another_file},
        {"a copy beside a link to another file of A's", plant::beside_a_link},
    };
    QByteArray history;
    for (int32_t k = 0; k < 300; ++k)
        history += draw_file_of({2009001 + k});
    const QByteArray bs_draws = draw_file_of({2020001, 2020002, 2020003, 2020004, 2020005, 2020006, 2020007, 2020008, 2020009, 2020010});
    for (const auto& setup : setups) {
        SCOPED_TRACE(setup.what);
        for (const auto& pl : plants) {
            SCOPED_TRACE(pl.what);
            for (const bool by_root : {false, true}) {
                SCOPED_TRACE(by_root ? "the program run by root" : "the program run by A");
                vztest::temp_folder top;
                ASSERT_EQ(::chmod(native(top.path()).constData(), 0755), 0);
                const QString database = top.file(QStringLiteral("database"));
                const QString mine = top.file(QStringLiteral("private"));
                ASSERT_TRUE(QDir().mkpath(database) && QDir().mkpath(mine));
                ASSERT_EQ(::chown(native(database).constData(), file_owner, setup.group), 0);
                ASSERT_EQ(::chmod(native(database).constData(), setup.mode), 0);
                if (setup.acl && !set_acl(database, folder_acl))
                    GTEST_SKIP() << "this file system keeps no access lists";
                ASSERT_EQ(::chown(native(mine).constData(), file_owner, file_owners), 0);
                ASSERT_EQ(::chmod(native(mine).constData(), 0755), 0);
                const QString draws = database + QStringLiteral("/basedata0.rec");
                const QString other = mine + QStringLiteral("/daily.sh");
                for (const QString& f : {draws, other}) {
                    ASSERT_EQ(platform::save_file(f, history), QString());
                    ASSERT_EQ(::chown(native(f).constData(), file_owner, file_owners), 0);
                    ASSERT_EQ(::chmod(native(f).constData(), 0644), 0);
                }
                const QString target = pl.kind == plant::beside_the_file ? draws : other;
                const QString copy_name = (pl.kind == plant::beside_a_link ? QStringLiteral("mine.rec") : QStringLiteral("basedata0.rec")) +
                                          QStringLiteral(".vazazer-copy-0badc0de");
                const full_facts before = full_facts_of(target);
                // B plants it, and cannot mark the file he may not write.
                const std::optional<QString> planted = as_user(stranger, setup.b_groups, database, [&] {
                    if (pl.kind == plant::beside_a_link && ::symlink(native(other).constData(), "mine.rec") != 0)
                        return QStringLiteral("no link");
                    const QByteArray bytes = planted_copy(target, history.left(4096) + bs_draws,
                                                          pl.kind == plant::naming_another_file ? native(other) : QByteArray());
                    QFile f(copy_name);
                    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                        return QStringLiteral("not written");
                    f.close();
                    const char value[] = "VZMARK01";
                    return ::setxattr(native(target).constData(), platform::crash_copy::mark_name, value, 8, 0) == 0
                               ? QStringLiteral("marked")
                               : QStringLiteral("planted");
                });
                ASSERT_TRUE(planted.has_value());
                ASSERT_EQ(*planted, QStringLiteral("planted"));
                const auto start = [&] {
                    const auto work = [&] { return platform::remove_leftover_saves(database).told.join(u'\n'); };
                    return by_root ? std::optional<QString>(work()) : as_user(file_owner, {file_owners}, database, work);
                };
                for (int round = 0; round < 2; ++round) {
                    SCOPED_TRACE(round);
                    const std::optional<QString> told = start();
                    ASSERT_TRUE(told.has_value());
                    // Told, with no word of B's own and nothing of the file touched.
                    EXPECT_TRUE(told->contains(copy_name)) << qPrintable(*told);
                    EXPECT_TRUE(told->contains(QStringLiteral("没有用它恢复"))) << qPrintable(*told);
                    EXPECT_FALSE(told->contains(QStringLiteral("恢复成了保存前的内容"))) << qPrintable(*told);
                    EXPECT_EQ(told->count(u'\n'), 0) << qPrintable(*told);
                    EXPECT_EQ(on_disk(target), history);
                    EXPECT_EQ(full_facts_of(target), before);
                    EXPECT_EQ(on_disk(draws), history);
                    EXPECT_TRUE(QFile::exists(database + u'/' + copy_name));
                }
            }
        }
    }
}

// Between making its copy and marking the file, a save in place holds the file's lock: a start
// meanwhile (another program folder of the same user) leaves that copy to its save.
TEST(CrashCopy, TheCopyOfASaveRunningNowIsLeftToIt)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("draws.rec"));
    ASSERT_EQ(platform::save_file(path, QByteArray("old ").repeated(2000)), QString());
    const QString copy = path + QStringLiteral(".vazazer-copy-1234abcd");
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray bytes = planted_copy(path, QByteArray("older ").repeated(100), QByteArray());
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    const int held = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    platform::leftover_report report = platform::remove_leftover_saves(dir.path());
    EXPECT_EQ(report.removed, 0);
    EXPECT_TRUE(report.told.isEmpty()) << qPrintable(report.told.join(u'\n'));
    EXPECT_TRUE(QFile::exists(copy));
    ::close(held);

    // Its save gone without marking the file: the copy of a save that was done, removed.
    report = platform::remove_leftover_saves(dir.path());
    EXPECT_EQ(report.removed, 1);
    EXPECT_FALSE(QFile::exists(copy));
}

TEST(CrashCopy, ALeftoverThatIsNoCopyIsToldWithoutBeingReadAndTheStartFinishesAtOnce)
{
    const struct {
        const char* what;
        std::function<bool(const QByteArray&)> make;
        const char* told;
    } rows[] = {
        {"a named pipe", [](const QByteArray& p) { return ::mkfifo(p.constData(), 0644) == 0; }, "不是普通文件"},
        {"a sparse file of 8 GB",
         [](const QByteArray& p) {
             const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
             const bool made = fd >= 0 && ::ftruncate(fd, off_t(8) << 30) == 0;
             if (fd >= 0)
                 ::close(fd);
             return made;
         },
         "比程序留下的任何备份都大"},
        {"a link", [](const QByteArray& p) { return ::symlink("/etc/passwd", p.constData()) == 0; }, "符号链接"},
        {"a copy's header and then nothing", [](const QByteArray& p) {
             QFile f(QFile::decodeName(p));
             return f.open(QIODevice::WriteOnly) && f.write(QByteArray("VZCOPY02").append(70, '\x7f')) == 78;
         }, "不完整或已损坏"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        vztest::temp_folder dir;
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        ASSERT_EQ(platform::save_file(path, draw_file_of({2009001, 2009002})), QString());
        const QString leftover = dir.file(QStringLiteral("basedata0.rec.vazazer-copy-0badc0de"));
        ASSERT_TRUE(r.make(native(leftover)));
        for (int round = 0; round < 2; ++round) {
            // In a child that a hang would not outlive: the answer is the count told, the memory
            // taken meanwhile and the time.
            const std::optional<QString> answer = in_child(dir.path(), [&] {
                ::alarm(10);
                rusage before {};
                ::getrusage(RUSAGE_SELF, &before);
                const auto t0 = std::chrono::steady_clock::now();
                const platform::leftover_report report = platform::remove_leftover_saves(dir.path());
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
                rusage after {};
                ::getrusage(RUSAGE_SELF, &after);
                return QStringLiteral("%1 %2 %3 %4")
                    .arg(report.told.size())
                    .arg(qint64((after.ru_maxrss - before.ru_maxrss) / 1024))
                    .arg(qint64(ms))
                    .arg(report.told.join(u'\n'));
            });
            ASSERT_TRUE(answer.has_value()) << "the start did not finish";
            const QStringList parts = answer->split(u' ');
            ASSERT_GE(parts.size(), 4);
            EXPECT_EQ(parts[0], QStringLiteral("1")) << qPrintable(*answer);
            EXPECT_LT(parts[1].toInt(), 64) << "MB taken";
            EXPECT_LT(parts[2].toInt(), 2000) << "ms";
            EXPECT_TRUE(answer->contains(QString::fromUtf8(r.told))) << qPrintable(*answer);
        }
        EXPECT_EQ(on_disk(path), draw_file_of({2009001, 2009002}));
        struct stat st {};
        EXPECT_EQ(::lstat(native(leftover).constData(), &st), 0) << "kept";
    }
}

TEST(CrashCopy, AFileStillCarryingItsCutOffSavesMarkGetsItsOldContentBackWhateverItsBlocksHold)
{
    QByteArray old;
    for (int32_t k = 0; k < 200; ++k)
        old += draw_file_of({2009001 + k});
    const QByteArray longer = draw_file_of({2008001}) + old;  // every byte moves
    const QByteArray shorter = old.mid(tdrawrec::byte_size);  // the first draw deleted: every byte moves
    const struct {
        const char* what;
        QByteArray data;
        qint64 cut;
        bool at_truncate;
    } rows[] = {
        {"cut after 84 bytes", longer, 84, false},
        {"cut after 6,000 bytes", longer, 6000, false},
        {"a deletion cut after 6,000 bytes", shorter, 6000, false},
        {"a deletion cut between its write and its cut to length", shorter, shorter.size(), true},
        {"cut between the write and the cut to length, a longer content", longer, longer.size(), true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        vztest::temp_folder dir;
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        ASSERT_EQ(platform::save_file(path, old), QString());
        crash_at_truncate = r.at_truncate;
        ASSERT_TRUE(save_killed(path, r.data, r.cut));
        crash_at_truncate = false;
        ASSERT_NE(on_disk(path), old);
        // Until it is put back, no reader takes it for a whole content.
        QByteArray read;
        EXPECT_EQ(platform::read_whole_file(path, read, platform::any_file_max_bytes).kind, platform::read_status::unreadable);
        const platform::leftover_report report = platform::remove_leftover_saves(dir.path());
        EXPECT_EQ(on_disk(path), old);
        ASSERT_EQ(report.told.size(), 1);
        EXPECT_TRUE(report.told.front().contains(QStringLiteral("恢复成了保存前的内容"))) << qPrintable(report.told.front());
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
        EXPECT_TRUE(platform::read_whole_file(path, read, platform::any_file_max_bytes).ok());
        EXPECT_EQ(read, old);
    }
}

TEST(CrashCopy, AfterADoubleFaultTheCopyTheMessageNamedIsPutBackAtTheNextStart)
{
    auto& log = vztest::responder();
    for (const bool adds : {true, false}) {
        SCOPED_TRACE(adds ? "a draw added" : "a draw deleted");
        vztest::temp_folder dir;
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        QByteArray old;
        for (int32_t k = 0; k < 200; ++k)
            old += draw_file_of({2009001 + k});
        ASSERT_EQ(platform::save_file(path, old), QString());
        t_s_dm s;
        s.setfilename(path);
        ASSERT_TRUE(s.open());
        log.clear();
        arranged = arranged_calls{};
        arranged.no_rename_onto = native(path);
        // The temporary file, the copy's header and old content, then the file's own write land;
        // every call after them fails, the putting back too.
        int writes = 0;
        bool after = false;
        arranged.rule = [&](const QString& call) {
            if (after)
                return true;
            if (call == QLatin1String("pwrite") && ++writes == 4)
                after = true;
            return false;
        };
        {
            arranged_scope calls;
            store_undo undo(s);
            if (adds) {
                s.append();
                s.setfieldvalue(tdrawrec::issue, 2019001);
                EXPECT_FALSE(s.post());
            } else {
                s.setrecno(5);
                EXPECT_FALSE(s.del());
            }
        }
        ASSERT_EQ(log.texts().size(), 1);
        const QStringList kept = copies_in(dir.path());
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(log.texts().front().contains(kept.front())) << qPrintable(log.texts().front());
        ASSERT_NE(on_disk(path), old);
        // The next start: the file still carries the mark, so the copy goes back.
        const platform::leftover_report report = platform::remove_leftover_saves(dir.path());
        EXPECT_EQ(on_disk(path), old);
        ASSERT_EQ(report.told.size(), 1);
        EXPECT_TRUE(report.told.front().contains(QStringLiteral("恢复成了保存前的内容"))) << qPrintable(report.told.front());
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
    }
}

namespace {

// The first save's reservation (or, written aside, its new file's write) takes this long.
std::atomic<int> slow_signal_fd{-1};

void tell_parent_and_wait()
{
    const int fd = slow_signal_fd.exchange(-1);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t w = ::write(fd, "s", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
}

} // namespace

TEST(CrashCopy, TwoSavesOfOneFileNeverCrossTheSecondIsRefusedAsChanged)
{
    const QByteArray old = draw_file_of({2009001, 2009002, 2009003}).repeated(50);
    const struct {
        const char* what;
        bool first_in_place, second_in_place;
    } rows[] = {
        {"both in place", true, true},
        {"the first in place, the second aside", true, false},
        {"the first aside, the second in place", false, true},
        {"both aside", false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        vztest::temp_folder dir;
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        ASSERT_EQ(platform::save_file(path, old), QString());
        // Both read the file before either saves.
        const platform::file_store second(path, platform::file_kind::draws);
        QByteArray read;
        ASSERT_TRUE(second.read(read).ok());
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(started[0]);
            const platform::file_store first(path, platform::file_kind::draws);
            QByteArray mine;
            if (!first.read(mine).ok())
                ::_exit(3);
            arranged = arranged_calls{};
            if (r.first_in_place)
                arranged.no_rename_onto = native(path);
            platform::save_call_table() = arranged_table();
            slow_signal_fd = started[1];
            platform::save_calls& t = platform::save_call_table();
            if (r.first_in_place)
                t.reserve = [](int fd, off_t n) {
                    tell_parent_and_wait();
                    return sys().reserve(fd, n);
                };
            else
                t.fsync = [](int fd) {
                    tell_parent_and_wait();
                    return sys().fsync(fd);
                };
            ::_exit(first.save(mine + draw_file_of({2020001})).ok() ? 0 : 4);
        }
        ::close(started[1]);
        char c = 0;
        ASSERT_EQ(::read(started[0], &c, 1), 1);
        ::close(started[0]);
        platform::save_result result;
        {
            arranged = arranged_calls{};
            if (r.second_in_place)
                arranged.no_rename_onto = native(path);
            arranged_scope calls;
            result = second.save(read + draw_file_of({2020002}));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the first save was refused";
        EXPECT_EQ(result.fault, platform::save_fault::changed) << qPrintable(result.text);
        EXPECT_EQ(on_disk(path), old + draw_file_of({2020001}));
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
    }
}

TEST(CrashCopy, TheOwnerStartingFirstAfterAnotherUsersCutOffSaveIsToldWhereTheOldContentIs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give test files other owners and act as another user";
    // B may write A's file, not A's folder: B's copy goes into B's own program folder.
    const std::vector<acl_entry> file_acl{{user_obj, 6}, {named_user, 6, stranger}, {group_obj, 4}, {mask, 6}, {other, 4}};
    vztest::temp_folder dir, b_program;
    ASSERT_EQ(::chown(native(dir.path()).constData(), file_owner, file_owners), 0);
    ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chown(native(b_program.path()).constData(), stranger, strangers), 0);
    ASSERT_EQ(::chmod(native(b_program.path()).constData(), 0700), 0);
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    QByteArray old;
    for (int32_t k = 0; k < 300; ++k)
        old += draw_file_of({2009001 + k});
    ASSERT_EQ(platform::save_file(path, old), QString());
    ASSERT_EQ(::chown(native(path).constData(), file_owner, file_owners), 0);
    if (!set_acl(path, file_acl))
        GTEST_SKIP() << "this file system keeps no access lists";
    const QString b_folder = b_program.path();
    ASSERT_TRUE(save_killed(path, draw_file_of({2008001}) + old, 6000, [b_folder] {
        const gid_t g = strangers;
        if (::setgroups(1, &g) != 0 || ::setgid(strangers) != 0 || ::setuid(stranger) != 0)
            return false;
        platform::keep_copies_in(b_folder);
        return true;
    }));
    const QStringList copies = copies_in(b_program.path());
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(full_facts_of(b_program.file(copies.front())).mode, mode_t(0600));
    const QByteArray torn = on_disk(path);
    ASSERT_NE(torn, old);
    // A starts first, twice: told each time, the file kept and not read as a whole history.
    for (int round = 0; round < 2; ++round) {
        const std::optional<QString> told = as_user(file_owner, {file_owners}, dir.path(), [&]() -> QString {
            QString words = platform::remove_leftover_saves(dir.path()).told.join(u'\n');
            QByteArray read;
            return words + QStringLiteral("|") + platform::read_whole_file(path, read, platform::any_file_max_bytes).reason;
        });
        ASSERT_TRUE(told.has_value());
        EXPECT_EQ(told->count(u'\n'), 0) << qPrintable(*told);
        EXPECT_TRUE(told->contains(QStringLiteral("上次保存时被中断"))) << qPrintable(*told);
        EXPECT_TRUE(told->contains(b_program.file(copies.front()))) << qPrintable(*told);
        EXPECT_TRUE(told->endsWith(QStringLiteral("|上次保存时被中断，可能只写了一部分"))) << qPrintable(*told);
        EXPECT_EQ(on_disk(path), torn);
    }
    // B's start puts it back from B's folder.
    const std::optional<QString> b_told = as_user(stranger, {strangers}, b_program.path(), [&] {
        return platform::remove_leftover_saves(b_program.path()).told.join(u'\n');
    });
    ASSERT_TRUE(b_told.has_value());
    EXPECT_TRUE(b_told->contains(QStringLiteral("恢复成了保存前的内容"))) << qPrintable(*b_told);
    EXPECT_EQ(on_disk(path), old);
    EXPECT_TRUE(copies_in(b_program.path()).isEmpty());
    const std::optional<QString> a_after = as_user(file_owner, {file_owners}, dir.path(), [&]() -> QString {
        QByteArray read;
        return platform::remove_leftover_saves(dir.path()).told.join(u'\n') +
               (platform::read_whole_file(path, read, platform::any_file_max_bytes).ok() && read == old ? QStringLiteral("read")
                                                                                                   : QStringLiteral("not read"));
    });
    ASSERT_TRUE(a_after.has_value());
    EXPECT_EQ(*a_after, QStringLiteral("read"));
}

TEST(CrashCopy, AStartThatMayReadTheFileButNotWriteItIsToldTheReasonIsWriting)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as another user";
    vztest::temp_folder dir;
    ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    const QByteArray old = draw_file_of({2009001, 2009002, 2009003}).repeated(40);
    ASSERT_EQ(platform::save_file(path, old), QString());
    ASSERT_EQ(::chmod(native(path).constData(), 0644), 0);
    ASSERT_TRUE(save_killed(path, draw_file_of({2008001}) + old, 84));
    const QByteArray torn = on_disk(path);
    const std::optional<QString> told = as_user(stranger, {strangers}, dir.path(), [&]() -> QString {
        return platform::remove_leftover_saves(dir.path()).told.join(u'\n');
    });
    ASSERT_TRUE(told.has_value());
    EXPECT_TRUE(told->contains(QStringLiteral("恢复它（没有写入权限）。文件和备份都保持原样。"))) << qPrintable(*told);
    EXPECT_EQ(on_disk(path), torn);
    // Its writer's start puts it back.
    EXPECT_EQ(platform::remove_leftover_saves(dir.path()).told.size(), 1);
    EXPECT_EQ(on_disk(path), old);
}

// ---- a read never takes a file another program is saving ----

namespace {

// The saver's writes into its file, slowed: at most `slow_piece` bytes a call, each after
// `slow_pause`; the first, once made, tells the parent through `slow_started`: the file is
// marked and holds the start of the new content and the rest of the old.
ino_t slow_inode = 0;
size_t slow_piece = 0;
std::chrono::microseconds slow_pause{0};
int slow_started = -1;

// A save in place of `data` over `path` by another program (after `become`), its writes slowed
// as above; the pid, once the file carries its mark and its first write is made, or -1.
pid_t slow_save(const QString& path, const QByteArray& data, const std::function<bool()>& become)
{
    int started[2];
    if (::pipe(started) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(started[0]);
        if (become && !become())
            ::_exit(2);
        arranged = arranged_calls{};
        arranged.no_rename_onto = native(path);
        platform::save_call_table() = arranged_table();
        struct stat st {};
        ::stat(native(path).constData(), &st);
        slow_inode = st.st_ino;
        slow_started = started[1];
        platform::save_call_table().pwrite = [](int fd, const void* b, size_t n, off_t at) -> ssize_t {
            struct stat of {};
            if (::fstat(fd, &of) != 0 || of.st_ino != slow_inode)
                return sys().pwrite(fd, b, n, at);
            std::this_thread::sleep_for(slow_pause);
            const ssize_t wrote = sys().pwrite(fd, b, std::min(n, slow_piece), at);
            if (slow_started >= 0) {
                [[maybe_unused]] const ssize_t w = ::write(slow_started, "m", 1);
                ::close(slow_started);
                slow_started = -1;
            }
            return wrote;
        };
        ::_exit(platform::save_file(path, data).isEmpty() ? 0 : 4);
    }
    ::close(started[1]);
    char c = 0;
    const bool marked = ::read(started[0], &c, 1) == 1;
    ::close(started[0]);
    if (!marked) {
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// What a start makes of the draw file, read as the draw store reads it: "old", "new", "mixed", or
// "refused:" with the reason, the way out and whether it is told as new; then "|" and the
// milliseconds the read took.
QString start_reads(const QString& path, const QByteArray& old, const QByteArray& now)
{
    const auto began = std::chrono::steady_clock::now();
    t_s_dm s;
    s.setfilename(path);
    const bool read = s.open();
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
    QString what;
    if (!read)
        what = QStringLiteral("refused:") + s.unread_reason() + u'/' +
               platform::way_out(platform::unread_fault(path), platform::max_bytes(platform::file_kind::draws));
    else
        what = store_bytes(s) == old ? QStringLiteral("old") : store_bytes(s) == now ? QStringLiteral("new") : QStringLiteral("mixed");
    return what + u'|' + QString::number(ms);
}

} // namespace

TEST(CrashCopy, AReadDuringAnotherUsersSaveInPlaceWaitsForItOrIsRefusedAndToldNeverTakingAMixedContent)
{
    // As two users where the test may be them: B writes A's file in place through its access
    // list, keeping the copy in B's own program folder, and A reads it.
    const bool two_users = ::geteuid() == 0;
    const std::vector<acl_entry> file_acl{{user_obj, 6}, {named_user, 6, stranger}, {group_obj, 4}, {mask, 6}, {other, 4}};
    QByteArray old;
    for (int32_t k = 0; k < 6000; ++k)
        old += draw_file_of({2009001 + k});
    const QByteArray early = draw_file_of({2008001}) + old;  // every byte moves
    const struct {
        const char* what;
        int pieces;      // the new content in this many writes
        int pause_ms;    // before each
        bool waits;      // the read waits for the save and takes its new content; else refused
    } speeds[] = {
        {"a fast disk (the save takes some 0.2 s)", 20, 10, true},
        {"a slow disk (some 0.75 s)", 25, 30, true},
        {"a disk slower than the wait (some 4 s)", 40, 100, false},
    };
    const QString refusal = QStringLiteral("refused:另一个程序正在保存这个文件，请稍后再试/请等另一个程序保存完这个文件");
    for (const auto& speed : speeds) {
        SCOPED_TRACE(speed.what);
        vztest::temp_folder dir, b_program;
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        ASSERT_EQ(platform::save_file(path, old), QString());
        std::function<bool()> as_b;
        if (two_users) {
            ASSERT_EQ(::chown(native(dir.path()).constData(), file_owner, file_owners), 0);
            ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
            ASSERT_EQ(::chown(native(b_program.path()).constData(), stranger, strangers), 0);
            ASSERT_EQ(::chmod(native(b_program.path()).constData(), 0700), 0);
            ASSERT_EQ(::chown(native(path).constData(), file_owner, file_owners), 0);
            if (!set_acl(path, file_acl))
                GTEST_SKIP() << "this file system keeps no access lists";
            const QString b_folder = b_program.path();
            as_b = [b_folder] {
                const gid_t g = strangers;
                if (::setgroups(1, &g) != 0 || ::setgid(strangers) != 0 || ::setuid(stranger) != 0)
                    return false;
                platform::keep_copies_in(b_folder);
                return true;
            };
        }
        slow_piece = size_t(early.size() / speed.pieces + 1);
        slow_pause = std::chrono::milliseconds(speed.pause_ms);
        const pid_t saver = slow_save(path, early, as_b);
        ASSERT_GT(saver, 0);
        char mark[1];
        EXPECT_GE(::getxattr(native(path).constData(), platform::crash_copy::mark_name, mark, 0), 0) << "not marked";
        const auto read_as_a = [&] {
            const auto work = [&] { return start_reads(path, old, early); };
            return two_users ? as_user(file_owner, {file_owners}, dir.path(), work) : in_child(dir.path(), work);
        };
        const std::optional<QString> during = read_as_a();
        int status = 0;
        ::waitpid(saver, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the save was refused";
        ASSERT_TRUE(during.has_value());
        const QString what = during->section(u'|', 0, 0);
        const int ms = during->section(u'|', 1).toInt();
        EXPECT_EQ(what, speed.waits ? QStringLiteral("new") : refusal) << qPrintable(*during);
        // Refused only after waiting as a save waits for another.
        if (!speed.waits) {
            EXPECT_GE(ms, 1500) << qPrintable(*during);
        }
        EXPECT_EQ(on_disk(path), early);
        // Read again once the save is done: its whole new content.
        const std::optional<QString> after = read_as_a();
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->section(u'|', 0, 0), QStringLiteral("new"));
        EXPECT_TRUE(copies_in(dir.path()).isEmpty());
        EXPECT_TRUE(copies_in(b_program.path()).isEmpty());
    }
}

namespace {

// Another program that merely opened the file for reading (as user `uid`, where the test may act
// as one) and holds its lock `how` (LOCK_EX or LOCK_SH) for this object's life.
class lock_holder {
public:
    lock_holder(const QString& path, int how, std::optional<uid_t> uid)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release_[1]);
            if (uid && (::setgid(gid_t(*uid)) != 0 || ::setuid(*uid) != 0))
                ::_exit(2);
            const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, how) != 0)
                ::_exit(3);
            [[maybe_unused]] const ssize_t w = ::write(ready[1], "l", 1);
            char c = 0;
            [[maybe_unused]] const ssize_t r = ::read(release_[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char c = 0;
        held_ = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~lock_holder() { let_go(); }
    bool held() const { return held_; }
    void let_go()
    {
        if (pid_ <= 0)
            return;
        ::close(release_[1]);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool held_ = false;
};

} // namespace

TEST(CrashCopy, AMarkedFileWhoseLockAReaderHoldsIsToldAndNotReadWhoeverHoldsIt)
{
    const QByteArray old = draw_file_of({2009001, 2009002, 2009003}).repeated(100);
    const QByteArray early = draw_file_of({2008001}) + old;
    const struct {
        const char* what;
        int how;
        const char* reason;
    } rows[] = {
        {"held whole, as a save holds it", LOCK_EX, "另一个程序正在保存这个文件，请稍后再试"},
        {"shared, as a reader holds it", LOCK_SH, "上次保存时被中断，可能只写了一部分"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        vztest::temp_folder dir;
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        ASSERT_EQ(platform::save_file(path, old), QString());
        ASSERT_EQ(::chmod(native(path).constData(), 0644), 0);
        ASSERT_TRUE(save_killed(path, early, 6000));
        const QByteArray torn = on_disk(path);
        ASSERT_NE(torn, old);
        // A user who may only read the file holds its lock, for as long as he likes.
        lock_holder holder(path, r.how, ::geteuid() == 0 ? std::optional<uid_t>(stranger) : std::nullopt);
        ASSERT_TRUE(holder.held());
        const auto start = [&] {
            return in_child(dir.path(), [&]() -> QString {
                const QString told = platform::remove_leftover_saves(dir.path()).told.join(u'\n');
                QByteArray read;
                const platform::read_status s = platform::read_whole_file(path, read, platform::any_file_max_bytes);
                return told + u'|' + (s.ok() ? QStringLiteral("read") : s.reason);
            });
        };
        const std::optional<QString> held = start();
        ASSERT_TRUE(held.has_value());
        EXPECT_EQ(*held, QStringLiteral("|") + QString::fromUtf8(r.reason));
        EXPECT_EQ(on_disk(path), torn);
        // Let go: the next start puts the old content back, and reads it.
        holder.let_go();
        const std::optional<QString> after = start();
        ASSERT_TRUE(after.has_value());
        EXPECT_TRUE(after->contains(QStringLiteral("恢复成了保存前的内容"))) << qPrintable(*after);
        EXPECT_TRUE(after->endsWith(QStringLiteral("|read"))) << qPrintable(*after);
        EXPECT_EQ(on_disk(path), old);
    }
}

// ---- a save whose mark is gone is done ----

TEST(SaveFile, ASaveInPlaceWhoseMarkIsGoneIsDoneThoughItsCopyStaysAndTheNextStartRemovesTheCopy)
{
    const QByteArray old = draw_file_of({2009001, 2009002, 2009003}).repeated(40);
    const QByteArray early = draw_file_of({2008001}) + old;
    const struct {
        const char* what;
        const char* call;  // fails once the mark is removed
        bool copy_stays;   // after the save
        bool start_cannot_remove;  // the next start's removal fails too
    } rows[] = {
        {"the copy's removal fails", "unlink", true, false},
        {"the folder's sync after the copy's removal fails", "fsync folder", false, false},
        {"the copy's removal fails, and the next start's too", "unlink", true, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        vztest::temp_folder dir;
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        ASSERT_EQ(platform::save_file(path, old), QString());
        // Saved by another program, which dies right after the save: nothing of it runs later.
        static const char* failing = nullptr;
        failing = r.call;
        const std::optional<QString> saved = in_child(dir.path(), [&]() -> QString {
            arranged = arranged_calls{};
            arranged.no_rename_onto = native(path);
            arranged.error = EIO;
            arranged.rule = [](const QString& call) {
                return call == QLatin1String(failing) && arranged.log.contains(QStringLiteral("fremovexattr mark"));
            };
            platform::save_call_table() = arranged_table();
            const platform::file_store store(path, platform::file_kind::draws);
            QByteArray read;
            if (!store.read(read).ok())
                return QStringLiteral("not read");
            const platform::save_result result = store.save(early);
            return (result.ok() ? QStringLiteral("saved") : result.text) + u'|' + arranged.failed;
        });
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(*saved, QStringLiteral("saved|") + QString::fromLatin1(r.call));
        EXPECT_EQ(on_disk(path), early);
        EXPECT_LT(::getxattr(native(path).constData(), platform::crash_copy::mark_name, nullptr, 0), 0);
        EXPECT_EQ(copies_in(dir.path()).size(), r.copy_stays ? 1 : 0);
        QByteArray read;
        EXPECT_TRUE(platform::read_whole_file(path, read, platform::any_file_max_bytes).ok());
        EXPECT_EQ(read, early);
        if (r.start_cannot_remove) {
            arranged = arranged_calls{};
            arranged.rule = [](const QString& call) { return call == QStringLiteral("unlink"); };
            arranged_scope calls;
            const platform::leftover_report report = platform::remove_leftover_saves(dir.path());
            EXPECT_EQ(report.removed, 0);
            ASSERT_EQ(report.told.size(), 1) << qPrintable(report.told.join(u'\n'));
            EXPECT_TRUE(report.told.front().contains(QStringLiteral("没能删除（磁盘读写出错）")))
                << qPrintable(report.told.front());
            EXPECT_EQ(on_disk(path), early);
            EXPECT_EQ(copies_in(dir.path()).size(), 1);
        }
        // The next start takes the file for the new content and removes the leftover.
        const platform::leftover_report report = platform::remove_leftover_saves(dir.path());
        EXPECT_EQ(report.removed, r.copy_stays ? 1 : 0);
        for (const QString& told : report.told)
            EXPECT_FALSE(told.contains(QStringLiteral("恢复"))) << qPrintable(told);
        EXPECT_EQ(on_disk(path), early);
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
    }
}

// ---- a mark the file's attributes leave no room for ----

TEST(SaveFile, AFileWhoseAttributesLeaveNoRoomForTheMarkIsToldSoNotAsAFullDisk)
{
    const QByteArray old = draw_file_of({2009001, 2009002, 2009003});
    const struct {
        const char* what;
        int error;  // from the mark's setting; 0: the file system's own answer
    } rows[] = {
        {"the file's other attributes fill the file system's room for them", 0},
        {"the room is full", ENOSPC},
        {"the mark is larger than the file system takes", E2BIG},
    };
    auto& log = vztest::responder();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        vztest::temp_folder dir;
        const QString path = dir.file(QStringLiteral("basedata0.rec"));
        ASSERT_EQ(platform::save_file(path, old), QString());
        if (r.error == 0) {
            const QByteArray value(200, 'v');
            int set = 0;
            for (; set < 1000; ++set) {
                const QByteArray name = "user.vazazer-test-fill-" + QByteArray::number(set);
                if (::setxattr(native(path).constData(), name.constData(), value.constData(), size_t(value.size()), 0) != 0)
                    break;
            }
            if (set == 0 || set == 1000 || errno != ENOSPC)
                GTEST_SKIP() << "this file system's room for attributes is not filled so";
        }
        t_s_dm s;
        s.setfilename(path);
        ASSERT_TRUE(s.open());
        log.clear();
        {
            arranged = arranged_calls{};
            arranged.no_rename_onto = native(path);
            if (r.error != 0) {
                arranged.error = r.error;
                arranged.rule = [](const QString& call) { return call == QStringLiteral("fsetxattr mark"); };
            }
            arranged_scope calls;
            store_undo undo(s);
            s.append();
            s.setfieldvalue(tdrawrec::issue, 2009004);
            EXPECT_FALSE(s.post());
        }
        ASSERT_EQ(log.texts().size(), 1) << qPrintable(log.texts().join(u'\n'));
        const QString told = log.texts().front();
        EXPECT_TRUE(told.contains(QStringLiteral("文件系统留给这个文件扩展属性的空间已经用完，放不下保存时要加在它上面的标记。")))
            << qPrintable(told);
        EXPECT_TRUE(told.contains(QStringLiteral("请先删除这个文件上不再需要的扩展属性"))) << qPrintable(told);
        EXPECT_FALSE(told.contains(platform::os_error_text(ENOSPC))) << qPrintable(told);
        EXPECT_EQ(on_disk(path), old);
        EXPECT_EQ(store_bytes(s), old);
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("basedata0.rec")});
    }
}

// ---- a content that changes while it is read ----

TEST(ReadWholeFile, AFileChangedWhileEachTryReadsItIsNotTakenAndIsReadAgainLater)
{
    vztest::temp_folder dir;
    const QString path = dir.file(QStringLiteral("basedata0.rec"));
    const QByteArray old = draw_file_of({2009001, 2009002, 2009003}).repeated(10);
    ASSERT_EQ(platform::save_file(path, old), QString());
    // A writer that takes no lock (an editor) changes it during every try; then stops.
    int tries = 0;
    int changing = 3;
    QByteArray bytes;
    qint64 size = 0;
    const auto room = [&](qint64 n) {
        ++tries;
        if (changing-- > 0) {
            const int fd = ::open(native(path).constData(), O_WRONLY | O_CLOEXEC);
            EXPECT_GE(fd, 0);
            EXPECT_EQ(::pwrite(fd, "x", 1, off_t(tries)), 1);
            ::close(fd);
        }
        bytes.resize(qsizetype(n));
        return bytes.data();
    };
    const platform::read_status s = platform::read_whole_file_into(path, platform::any_file_max_bytes, room, size);
    EXPECT_EQ(tries, 3);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.reason, QStringLiteral("另一个程序正在保存这个文件，请稍后再试"));
    EXPECT_TRUE(s.newly);
    EXPECT_EQ(platform::unread_fault(path), platform::read_fault::being_saved);
    // Kept, not written, and read again by the next command.
    EXPECT_NE(platform::unread_reason(path), QString());
    const platform::read_status again = platform::read_whole_file_into(path, platform::any_file_max_bytes, room, size);
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(QByteArrayView(bytes.constData(), size), QByteArrayView(on_disk(path)));
    EXPECT_EQ(platform::unread_reason(path), QString());
}
