#include "platform/file_errors.h"
#include "platform/files.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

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
    // The permissions of the old file survive a save.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_EQ(platform::save_file(path, QByteArray("new")), QString());
    const QFileDevice::Permissions after = QFile::permissions(path);
    EXPECT_TRUE(after.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(after & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST(SaveFile, WriteBitsAreJudgedForTheClassTheUserFallsIn)
{
    // A user 1000 in groups 1000 and 24; root is 0.
    const std::vector<unsigned> groups{1000, 24};
    const struct {
        const char* what;
        unsigned mode, file_uid, file_gid, uid;
        bool replaces;
    } rows[] = {
        {"own file 0644", 0644, 1000, 1000, 1000, true},
        {"own file 0444", 0444, 1000, 1000, 1000, false},
        {"own file 0466: the owner's bits decide, not the group's", 0466, 1000, 1000, 1000, false},
        {"group member, 0664", 0664, 5, 24, 1000, true},
        {"group member, 0646: the group's bits decide", 0646, 5, 24, 1000, false},
        {"others, 0664", 0664, 5, 5, 1000, false},
        {"others, 0666", 0666, 5, 5, 1000, true},
        {"root, someone's 0640", 0640, 65534, 65534, 0, true},
        {"root, someone's 0002", 0002, 65534, 65534, 0, true},
        {"root, 0444: nobody may write it", 0444, 0, 0, 0, false},
        {"root, someone's 0400", 0100400, 65534, 65534, 0, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(platform::mode_lets_replace(r.mode, r.file_uid, r.file_gid, r.uid, groups), r.replaces) << r.what;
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
    const QStringList ours{QStringLiteral("basedata0.rec.vazazer-save-0123abcd"),
                           QStringLiteral("hmsh0.txt.vazazer-save-ffffffff")};
    const QStringList theirs{QStringLiteral("basedata0.rec"), QStringLiteral("basedata0.rec.Ab12Cd"),
                             QStringLiteral("notes.vazazer-save-1234"), QStringLiteral("x.vazazer-save-0123abcd.txt"),
                             QStringLiteral(".vazazer-save-0123abcd"), QStringLiteral("y.vazazer-save-0123ABCD")};
    for (const QString& name : ours + theirs)
        ASSERT_EQ(platform::save_file(dir.file(name), QByteArray("x")), QString()) << qPrintable(name);
    EXPECT_EQ(platform::remove_leftover_saves(dir.path()), 2);
    QStringList left = theirs;
    left.sort();
    EXPECT_EQ(entries(dir.path()), left);
    EXPECT_EQ(platform::remove_leftover_saves(dir.file(QStringLiteral("missing"))), 0);
}
