// A store backed by a file: a change made elsewhere is read again and told, a file gone is written
// anew from memory and told, a save past the reader's limit is refused with the limit named, and
// each reason a file cannot be read has its own way out. The reading uses the store's own limit.
#include "platform/file_read.h"
#include "platform/file_store.h"
#include "platform/files.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::file_kind;
using platform::file_store;
using platform::read_fault;
using platform::save_fault;

// Written as another program writes: past the store, so it knows nothing of it.
void write_elsewhere(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// What is on the disk, read past the file layer, which would take the read as the store's.
QByteArray on_disk(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The limit of a kind for one scope.
struct limit_for_test {
    file_kind kind;
    limit_for_test(file_kind k, qint64 bytes) : kind(k) { platform::set_limit_for_tests(k, bytes); }
    ~limit_for_test() { platform::set_limit_for_tests(kind, 0); }
};

const file_kind every_kind[] = {file_kind::draws, file_kind::types, file_kind::own, file_kind::list};

TEST(FileStore, TheLimitsAreOneTableAndTheStoreReadsAndSavesByIt)
{
    EXPECT_EQ(platform::limit_of(file_kind::draws), qint64(1) << 30);
    EXPECT_EQ(platform::limit_of(file_kind::types), qint64(2) << 20);
    EXPECT_EQ(platform::limit_of(file_kind::own), qint64(64) << 20);
    EXPECT_EQ(platform::limit_of(file_kind::list), qint64(256) << 20);
    EXPECT_EQ(platform::size_text(qint64(1) << 30), QStringLiteral("1 GB"));
    EXPECT_EQ(platform::size_text(qint64(64) << 20), QStringLiteral("64 MB"));
    EXPECT_EQ(platform::size_text(100), QStringLiteral("100 字节"));
    for (const file_kind kind : every_kind) {
        SCOPED_TRACE(int(kind));
        EXPECT_EQ(file_store(QString(), kind).limit(), platform::limit_of(kind));
    }
}

TEST(FileStore, ASavePastTheReadersLimitIsRefusedNamingTheLimitAndKeepsTheFile)
{
    vztest::temp_folder tmp;
    for (const file_kind kind : every_kind) {
        SCOPED_TRACE(int(kind));
        const limit_for_test small(kind, 100);
        const QString path = tmp.file(QStringLiteral("store%1.txt").arg(int(kind)));
        ASSERT_EQ(platform::save_file(path, "as it was"), QString());
        const file_store store(path, kind);
        QByteArray read;
        ASSERT_TRUE(store.read(read).ok());
        vztest::responder().clear();
        // At the limit it is written; a byte more would be refused by the next read, so it is not.
        EXPECT_TRUE(store.save(QByteArray(100, 'x')).ok());
        const platform::save_result past = store.save(QByteArray(101, 'y'));
        EXPECT_EQ(past.fault, save_fault::too_large);
        EXPECT_TRUE(past.text.contains(QStringLiteral("上限100 字节"))) << past.text.toStdString();
        EXPECT_EQ(vztest::file_bytes(path), QByteArray(100, 'x'));
        EXPECT_TRUE(vztest::responder().texts().isEmpty());
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).filter(QStringLiteral("store%1").arg(int(kind))).size(), 1);
    }
}

TEST(FileStore, AFileChangedElsewhereIsReadAgainToldOnceAndNotWrittenOver)
{
    vztest::temp_folder tmp;
    const QString path = tmp.file(QStringLiteral("list.txt"));
    ASSERT_EQ(platform::save_file(path, "first\n"), QString());
    const file_store store(path, file_kind::own);
    QByteArray memory;
    const auto reload = [&] { store.read(memory); };
    reload();
    EXPECT_EQ(store.before_save(reload), file_store::verdict::carry_on);

    struct change {
        const char* name;
        std::function<void()> make;
    };
    const change changes[] = {
        {"written", [&] { write_elsewhere(path, "second, longer\n"); }},
        {"written again", [&] { write_elsewhere(path, "third, longer\n"); }},
        // As touch -r or rsync --inplace -t leave it: only the change time tells.
        {"rewritten at its size, its times put back", [&] {
             struct stat st {};
             ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
             QByteArray same_size = on_disk(path);
             same_size[0] = same_size[0] == 'X' ? 'Y' : 'X';
             write_elsewhere(path, same_size);
             const struct timespec times[2] = {st.st_atim, st.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
         }},
        {"replaced", [&] {
             const QString beside = tmp.file(QStringLiteral("other.txt"));
             write_elsewhere(beside, "fourth\n");
             ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()), 0);
         }},
    };
    for (const change& c : changes) {
        SCOPED_TRACE(c.name);
        const QByteArray before = memory;
        // Modification times of a coarse file system: the size or the inode tells as well.
        ::usleep(10000);
        c.make();
        const QByteArray elsewhere = on_disk(path);
        ASSERT_NE(elsewhere, before);
        // A save without the look first does not write over the change either.
        const platform::save_result blind = store.save("memory's");
        EXPECT_EQ(blind.fault, save_fault::changed);
        EXPECT_EQ(on_disk(path), elsewhere);

        vztest::responder().clear();
        EXPECT_EQ(store.before_save(reload), file_store::verdict::read_again);
        EXPECT_EQ(memory, elsewhere);
        EXPECT_EQ(vztest::responder().texts(),
                  QStringList{QStringLiteral("文件“") + path +
                              QStringLiteral("”在程序读入之后被别的程序改动过，其中的内容已经从文件重新读入，请在重新读入的内容上再做一次刚才的操作。")});
        // Read now: the command done again is carried out.
        vztest::responder().clear();
        EXPECT_EQ(store.before_save(reload), file_store::verdict::carry_on);
        EXPECT_TRUE(store.save(memory + "more\n").ok());
        EXPECT_TRUE(vztest::responder().texts().isEmpty());
        memory += "more\n";
        EXPECT_EQ(store.before_save(reload), file_store::verdict::carry_on);
    }
}

// Another program's save holds the file's lock past the wait and writes meanwhile: the refusal
// takes nothing of the file as read, so the next command finds that program's content and is
// refused as a change instead of writing over it.
TEST(FileStore, ASaveRefusedForAnotherProgramsLockTakesNothingOfTheFileAsRead)
{
    vztest::temp_folder tmp;
    const QString path = tmp.file(QStringLiteral("list.txt"));
    ASSERT_EQ(platform::save_file(path, "first\n"), QString());
    const file_store store(path, file_kind::own);
    QByteArray memory;
    store.read(memory);

    const int held = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The other program writes while this one waits for the lock, and keeps it past the wait.
    std::thread other([&] {
        ::usleep(300000);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write("the other program's save\n");
    });
    const platform::save_result refused = store.save(memory + "mine\n");
    other.join();
    ::close(held);
    EXPECT_EQ(refused.fault, save_fault::write_failed);
    EXPECT_EQ(on_disk(path), QByteArray("the other program's save\n"));

    EXPECT_EQ(store.save(memory + "mine\n").fault, save_fault::changed);
    EXPECT_EQ(on_disk(path), QByteArray("the other program's save\n"));
}

// A change of the file's mode or links moves its change time but not its content: the user who
// made a file read-only (or gave it back its write bit) is not told of a change by another
// program, and the command is carried out, or refused for its own reason.
TEST(FileStore, AFileWhoseModeOrLinksAloneChangedIsNoChangeOfItsContent)
{
    vztest::temp_folder tmp;
    const QString path = tmp.file(QStringLiteral("list.txt"));
    const QByteArray native = QFile::encodeName(path);
    struct change {
        const char* name;
        std::function<void()> make;
    };
    const change changes[] = {
        {"its mode set", [&] { ASSERT_EQ(::chmod(native.constData(), 0640), 0); }},
        {"a link added", [&] { ASSERT_EQ(::link(native.constData(), QFile::encodeName(tmp.file("other name")).constData()), 0); }},
    };
    for (const bool after_a_save : {false, true}) {
        for (const change& c : changes) {
            SCOPED_TRACE(std::string(c.name) + (after_a_save ? ", after a save" : ", after a read"));
            QFile::remove(tmp.file(QStringLiteral("other name")));
            ASSERT_EQ(platform::save_file(path, "as read\n"), QString());
            const file_store store(path, file_kind::own);
            QByteArray memory;
            bool reloaded = false;
            ASSERT_TRUE(store.read(memory).ok());
            if (after_a_save)
                ASSERT_TRUE(store.save("as saved\n").ok());
            ::usleep(10000);
            c.make();
            vztest::responder().clear();
            EXPECT_EQ(store.before_save([&] { reloaded = true; }), file_store::verdict::carry_on);
            EXPECT_FALSE(reloaded);
            EXPECT_TRUE(store.save("the command's\n").ok());
            EXPECT_EQ(on_disk(path), QByteArray("the command's\n"));
            EXPECT_TRUE(vztest::responder().texts().isEmpty()) << qPrintable(vztest::responder().texts().join(u'\n'));
            ASSERT_EQ(::chmod(native.constData(), 0644), 0);
        }
    }
}

// Where a file cannot be watched for writes (a network disk) what was read is summed; either way
// a change of its mode or links alone is no change of its content, and a rewrite at its size with
// its times put back is one, through any of its names.
TEST(FileStore, AChangeOfContentIsToldFromOneOfModeOrLinksWatchedOrSummed)
{
    vztest::temp_folder tmp;
    const QString path = tmp.file(QStringLiteral("list.txt"));
    const QString other = tmp.file(QStringLiteral("other name"));
    const QByteArray native = QFile::encodeName(path);
    const auto rewrite_at_its_size = [&](const QString& through) {
        struct stat st {};
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        QByteArray same_size = on_disk(path);
        same_size[same_size.size() - 2] = 'Y';
        write_elsewhere(through, same_size);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
    };
    const auto add_link = [&] { ASSERT_EQ(::link(native.constData(), QFile::encodeName(other).constData()), 0); };
    struct change {
        const char* name;
        std::function<void()> make;
        bool of_content;
    };
    const change changes[] = {
        {"its mode set", [&] { ASSERT_EQ(::chmod(native.constData(), 0640), 0); }, false},
        {"a link added", add_link, false},
        {"rewritten at its size, its times put back", [&] { rewrite_at_its_size(path); }, true},
        {"rewritten at its size through another name, its times put back",
         [&] {
             add_link();
             rewrite_at_its_size(other);
         },
         true},
    };
    struct watching {
        ~watching() { platform::watch_writes_for_tests(true); }
    } restore;
    for (const bool watched : {true, false}) {
        platform::watch_writes_for_tests(watched);
        for (const change& c : changes) {
            SCOPED_TRACE(std::string(c.name) + (watched ? ", watched" : ", summed"));
            QFile::remove(other);
            ASSERT_EQ(platform::save_file(path, "as read\n"), QString());
            const file_store store(path, file_kind::own);
            QByteArray memory;
            bool reloaded = false;
            ASSERT_TRUE(store.read(memory).ok());
            ::usleep(10000);
            c.make();
            EXPECT_EQ(store.before_save([&] {
                reloaded = true;
                store.read(memory);
            }),
                      c.of_content ? file_store::verdict::read_again : file_store::verdict::carry_on);
            EXPECT_EQ(reloaded, c.of_content);
            EXPECT_EQ(memory, on_disk(path));
            vztest::responder().clear();
            ASSERT_EQ(::chmod(native.constData(), 0644), 0);
        }
    }
    QFile::remove(other);
}

// The sums of what was read or saved, over contents of a few bytes to more than the pieces a
// file is read back in, with no length a whole number of blocks: a byte changed anywhere, its
// times put back, is a change; the mode set alone is none.
TEST(FileStore, AByteChangedAnywhereInALongFileIsToldFromItsModeSummed)
{
    vztest::temp_folder tmp;
    const QString path = tmp.file(QStringLiteral("basedata0.rec"));
    const QByteArray native = QFile::encodeName(path);
    struct watching {
        ~watching() { platform::watch_writes_for_tests(true); }
    } restore;
    platform::watch_writes_for_tests(false);
    for (const qsizetype size : {qsizetype(5), qsizetype(64), qsizetype(1000), qsizetype((1 << 20) + 77)}) {
        QByteArray content(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            content[i] = char('a' + (i * 7) % 26);
        for (const bool after_a_save : {false, true}) {
            for (const qsizetype at : {qsizetype(-1), qsizetype(0), size / 2, size - 1}) {
                SCOPED_TRACE(std::to_string(size) + " bytes, " + (after_a_save ? "after a save, " : "after a read, ") +
                             (at < 0 ? std::string("its mode set") : "byte " + std::to_string(at) + " changed"));
                ASSERT_EQ(platform::save_file(path, "before\n"), QString());
                const file_store store(path, file_kind::draws);
                QByteArray memory;
                ASSERT_TRUE(store.read(memory).ok());
                if (after_a_save) {
                    ASSERT_TRUE(store.save(content).ok());
                } else {
                    write_elsewhere(path, content);
                    ASSERT_TRUE(store.read(memory).ok());
                }
                struct stat st {};
                ASSERT_EQ(::stat(native.constData(), &st), 0);
                ::usleep(10000);
                if (at < 0) {
                    ASSERT_EQ(::chmod(native.constData(), 0640), 0);
                } else {
                    QByteArray changed = content;
                    changed[at] = char(changed[at] ^ 0x20);
                    write_elsewhere(path, changed);
                    const struct timespec times[2] = {st.st_atim, st.st_mtim};
                    ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
                }
                bool reloaded = false;
                EXPECT_EQ(store.before_save([&] {
                    reloaded = true;
                    store.read(memory);
                }),
                          at < 0 ? file_store::verdict::carry_on : file_store::verdict::read_again);
                EXPECT_EQ(reloaded, at >= 0);
                vztest::responder().clear();
                ASSERT_EQ(::chmod(native.constData(), 0644), 0);
            }
        }
    }
}

TEST(FileStore, AFileGrownPastItsReadersLimitSinceItWasReadIsNeverWrittenOver)
{
    vztest::temp_folder tmp;
    for (const file_kind kind : every_kind) {
        SCOPED_TRACE(int(kind));
        const limit_for_test small(kind, 100);
        const QString path = tmp.file(QStringLiteral("grown%1.txt").arg(int(kind)));
        ASSERT_EQ(platform::save_file(path, "as read"), QString());
        const file_store store(path, kind);
        QByteArray read;
        ASSERT_TRUE(store.read(read).ok());
        write_elsewhere(path, QByteArray(101, 'g'));
        const platform::save_result refused = store.save("thirty bytes of the program's");
        EXPECT_EQ(refused.fault, save_fault::unreadable);
        EXPECT_TRUE(refused.text.contains(platform::too_large_text)) << qPrintable(refused.text);
        EXPECT_EQ(on_disk(path), QByteArray(101, 'g'));
        EXPECT_EQ(store.before_save([] {}), file_store::verdict::unreadable);
        EXPECT_EQ(on_disk(path), QByteArray(101, 'g'));
    }
}

TEST(FileStore, AFileChangedWhileItIsReadIsReadAgainAndTakenAsItIsAfter)
{
    vztest::temp_folder tmp;
    const QString path = tmp.file(QStringLiteral("basedata0.rec"));
    ASSERT_EQ(platform::save_file(path, "the content before another program's save"), QString());
    const file_store store(path, file_kind::draws);
    // Another program's save in place lands between the opening and the end of the first read.
    QByteArray bytes;
    int asked = 0;
    qint64 size = 0;
    const platform::read_status s = store.read_into(
        [&](qint64 n) {
            if (asked++ == 0)
                write_elsewhere(path, "THE CONTENT AFTER ANOTHER PROGRAM'S SAVE!!");
            bytes.resize(qsizetype(n));
            return bytes.data();
        },
        size);
    ASSERT_TRUE(s.ok());
    EXPECT_GT(asked, 1);
    EXPECT_EQ(bytes.left(qsizetype(size)), QByteArray("THE CONTENT AFTER ANOTHER PROGRAM'S SAVE!!"));
    bool reloaded = false;
    EXPECT_EQ(store.before_save([&] { reloaded = true; }), file_store::verdict::carry_on);
    EXPECT_FALSE(reloaded);
}

TEST(FileStore, AFileGoneSinceItWasReadIsWrittenAnewFromMemoryAndToldOnce)
{
    vztest::temp_folder tmp;
    struct how {
        const char* name;
        bool unreadable_first;  // found unreadable (a disk error) before it went
    };
    for (const how h : {how{"read", false}, how{"unreadable", true}}) {
        SCOPED_TRACE(h.name);
        const QString path = tmp.file(QStringLiteral("gone-%1.txt").arg(QString::fromLatin1(h.name)));
        ASSERT_EQ(platform::save_file(path, "the user's\n"), QString());
        const file_store store(path, file_kind::own, QStringLiteral("列表文件"), QStringLiteral("列表"));
        QByteArray memory;
        ASSERT_TRUE(store.read(memory).ok());
        if (h.unreadable_first) {
            platform::simulate_read_error(path, EIO);
            QByteArray ignored;
            EXPECT_TRUE(store.read(ignored).is_unreadable());
            platform::simulate_read_error(path, 0);
        }
        ASSERT_TRUE(QFile::remove(path));
        bool reloaded = false;
        vztest::responder().clear();
        // Nothing on the disk to read: the store keeps what it holds.
        EXPECT_EQ(store.before_save([&] { reloaded = true; }), file_store::verdict::carry_on);
        EXPECT_FALSE(reloaded);
        EXPECT_TRUE(store.save(memory + "added\n").ok());
        EXPECT_EQ(vztest::file_bytes(path), QByteArray("the user's\nadded\n"));
        EXPECT_EQ(vztest::responder().texts(),
                  QStringList{QStringLiteral("列表文件“") + path +
                              QStringLiteral("”在程序读入之后已经不在了（被删除或移走），已经按程序中的列表重新写入了这个文件。")});
        EXPECT_EQ(platform::unread_reason(path), QString());
        // Told once: the next save is a save.
        vztest::responder().clear();
        EXPECT_TRUE(store.save("again\n").ok());
        EXPECT_TRUE(vztest::responder().texts().isEmpty());
    }
}

TEST(FileStore, AFileMissingWhenReadIsCreatedWithoutAWord)
{
    vztest::temp_folder tmp;
    const QString path = tmp.file(QStringLiteral("new.txt"));
    const file_store store(path, file_kind::own);
    QByteArray memory;
    EXPECT_TRUE(store.read(memory).is_missing());
    vztest::responder().clear();
    EXPECT_EQ(store.before_save([] {}), file_store::verdict::carry_on);
    EXPECT_TRUE(store.save("made\n").ok());
    EXPECT_TRUE(vztest::responder().texts().isEmpty());
}

// ---- each reason its way out ----

TEST(FileStore, EachReasonAFileCannotBeReadHasItsOwnWayOut)
{
    vztest::temp_folder tmp;
    struct reason_case {
        const char* name;
        std::function<QString()> make;  // makes the unreadable file, returns its path
        QString reason;
        read_fault fault;
        QString way_out;
    };
    const reason_case cases[] = {
        {"folder",
         [&] {
             const QString p = tmp.file(QStringLiteral("folder.txt"));
             QDir().mkpath(p);
             return p;
         },
         QStringLiteral("同名的文件夹占了它的位置"), read_fault::folder_in_place,
         QStringLiteral("请先把占了它位置的同名文件夹移走或改名")},
        {"too large",
         [&] {
             const QString p = tmp.file(QStringLiteral("large.txt"));
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.resize(platform::own_file_max_bytes + 1);  // sparse: no disk is used
             return p;
         },
         QStringLiteral("文件过大"), read_fault::too_large,
         QStringLiteral("程序只读入不超过64 MB的这种文件，请先把它移走，或换成一份不超过这个大小的文件")},
        {"plain file for a folder",
         [&] {
             platform::save_file(tmp.file(QStringLiteral("plain")), "x");
             return tmp.file(QStringLiteral("plain/inside.txt"));
         },
         QStringLiteral("路径中有一项不是文件夹"), read_fault::not_a_folder,
         QStringLiteral("请先把路径中占了文件夹位置的那个普通文件移走或改名")},
        {"loop of links",
         [&] {
             const QString a = tmp.file(QStringLiteral("loop-a.txt")), b = tmp.file(QStringLiteral("loop-b.txt"));
             QFile::link(a, b);
             QFile::link(b, a);
             return a;
         },
         QStringLiteral("符号链接太多或者成环，找不到链接所指的文件"), read_fault::link_loop,
         QStringLiteral("请先修正指向它的符号链接，使链接不再成环")},
        {"not a regular file",
         [&] {
             const QString p = tmp.file(QStringLiteral("pipe.txt"));
             ::mkfifo(QFile::encodeName(p).constData(), 0600);
             return p;
         },
         QStringLiteral("不是普通文件"), read_fault::not_regular,
         QStringLiteral("请先把占了它位置的这个非普通文件（管道、设备等）移走或改名")},
        {"disk error",
         [&] {
             const QString p = tmp.file(QStringLiteral("disk.txt"));
             platform::save_file(p, "x");
             platform::simulate_read_error(p, EIO);
             return p;
         },
         QStringLiteral("磁盘读写出错"), read_fault::disk_error, QStringLiteral("请先检查这个文件所在的磁盘")},
        {"no permission",
         [&] {
             const QString p = tmp.file(QStringLiteral("closed.txt"));
             platform::save_file(p, "x");
             ::chmod(QFile::encodeName(p).constData(), 0);
             return p;
         },
         QStringLiteral("没有读取权限"), read_fault::no_permission, QStringLiteral("请先恢复这个文件的读取权限")},
    };
    for (const reason_case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.make();
        const file_store store(path, file_kind::own);
        QByteArray bytes;
        const platform::read_status read = store.read(bytes);
        if (c.fault == read_fault::no_permission && read.ok()) {
            ::chmod(QFile::encodeName(path).constData(), 0600);
            continue;  // the superuser reads it all the same
        }
        ASSERT_TRUE(read.is_unreadable());
        EXPECT_EQ(read.reason, c.reason);
        EXPECT_EQ(platform::unread_fault(path), c.fault);
        EXPECT_EQ(store.way_out(), c.way_out);
        // The refusal of a save gives the reason and this way out, and never another's.
        const platform::save_result refused = store.save("memory's");
        EXPECT_EQ(refused.fault, save_fault::unreadable);
        EXPECT_TRUE(refused.text.contains(QStringLiteral("（") + c.reason + QStringLiteral("）"))) << refused.text.toStdString();
        EXPECT_TRUE(refused.text.contains(c.way_out)) << refused.text.toStdString();
        if (c.fault != read_fault::no_permission) {
            EXPECT_FALSE(refused.text.contains(QStringLiteral("读取权限"))) << refused.text.toStdString();
        }
        platform::simulate_read_error(path, 0);
        ::chmod(QFile::encodeName(path).constData(), 0600);
    }
}

// Another program holds the file against readers (its save in place, or anyone who may read it
// and took its lock): the read waits as a save waits, then takes nothing, and says so once; the
// store keeps what it held and writes nothing until the file is read again.
TEST(FileStore, AFileHeldAgainstReadersIsNotTakenToldOnceKeptAndReadAgainByTheNextCommand)
{
    vztest::temp_folder tmp;
    const QString path = tmp.file(QStringLiteral("basedata0.rec"));
    ASSERT_EQ(platform::save_file(path, "as first read"), QString());
    const file_store store(path, file_kind::draws);
    QByteArray memory;
    ASSERT_TRUE(store.read(memory).ok());

    const int held = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const QString reason = QStringLiteral("另一个程序正在保存这个文件，请稍后再试");
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "the first read" : "read again while still held");
        const auto began = std::chrono::steady_clock::now();
        QByteArray bytes("untouched");
        const platform::read_status read = store.read(bytes);
        const auto waited = std::chrono::steady_clock::now() - began;
        EXPECT_TRUE(read.is_unreadable());
        EXPECT_EQ(read.reason, reason);
        EXPECT_EQ(read.newly, first);
        EXPECT_EQ(bytes, QByteArray("untouched"));
        EXPECT_GE(waited, std::chrono::milliseconds(1500));  // it waited as a save waits
    }
    EXPECT_EQ(platform::unread_fault(path), read_fault::being_saved);
    EXPECT_EQ(store.way_out(), QStringLiteral("请等另一个程序保存完这个文件"));
    const platform::save_result refused = store.save(memory + " and mine");
    EXPECT_EQ(refused.fault, save_fault::unreadable);
    EXPECT_TRUE(refused.text.contains(QStringLiteral("（") + reason + QStringLiteral("）"))) << refused.text.toStdString();
    EXPECT_TRUE(refused.text.contains(QStringLiteral("请等另一个程序保存完这个文件"))) << refused.text.toStdString();
    ::close(held);
    EXPECT_EQ(on_disk(path), QByteArray("as first read"));

    // Let go: the next command reads it again, and is done on what it holds.
    bool reloaded = false;
    EXPECT_EQ(store.before_save([&] {
        QByteArray again;
        reloaded = store.read(again).ok() && again == QByteArray("as first read");
    }),
              file_store::verdict::read_again);
    EXPECT_TRUE(reloaded);
    EXPECT_TRUE(store.save(memory + " and mine").ok());
    EXPECT_EQ(on_disk(path), QByteArray("as first read and mine"));
}

TEST(ReadFile, TakesExactlyTheRoomTheFileNeeds)
{
    vztest::temp_folder tmp;
    const QString path = tmp.file(QStringLiteral("twenty.bin"));
    const QByteArray bytes(19936224, 'x');
    ASSERT_EQ(platform::save_file(path, bytes), QString());
    QByteArray out;
    ASSERT_TRUE(platform::read_file(path, out));
    EXPECT_EQ(out.size(), bytes.size());
    // Growing room would be a fresh mapping, faulted in again at every read.
    EXPECT_EQ(out.capacity(), bytes.size());
}

} // namespace
