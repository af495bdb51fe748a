#pragma once
// What the tests of crash copies share: a save in place killed part way, as kill -9 would, and
// the work of another user in a child process of its own.
#include "platform/file_errors.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>
#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vztest {

// This process made user `uid` of group `gid` alone.
inline bool become(uid_t uid, gid_t gid)
{
    return ::setgroups(1, &gid) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0 && ::geteuid() == uid;
}

namespace crash_detail {
inline ino_t inode = 0;
inline qint64 cut = 0;
inline QByteArray no_rename_onto;
} // namespace crash_detail

// `data` saved in place over `path` (through a link too) in a child acting as `uid` (0: as it
// is), killed once `cut` bytes of the file's own writes landed. `in_place`: the rename onto it
// refused, as a sticky folder does; else the save goes in place by its own rules. `copies` is
// the saver's program folder (empty: none). False when the child did not die so.
inline bool killed_in_place(const QString& path, const QByteArray& data, qint64 cut, uid_t uid, gid_t gid, bool in_place,
                            const QString& copies = QString())
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (uid != 0 && !become(uid, gid))
            ::_exit(2);
        platform::keep_copies_in(copies);
        crash_detail::inode = st.st_ino;
        crash_detail::cut = cut;
        crash_detail::no_rename_onto = in_place ? QFile::encodeName(QFileInfo(path).canonicalFilePath()) : QByteArray();
        platform::save_calls& t = platform::save_call_table();
        t.rename = [](const char* from, const char* to) -> int {
            if (!crash_detail::no_rename_onto.isEmpty() &&
                QFileInfo(QFile::decodeName(to)).absoluteFilePath() == QFile::decodeName(crash_detail::no_rename_onto)) {
                errno = EPERM;
                return -1;
            }
            return platform::system_save_calls().rename(from, to);
        };
        t.pwrite = [](int fd, const void* b, size_t n, off_t at) -> ssize_t {
            struct stat of {};
            if (::fstat(fd, &of) != 0 || of.st_ino != crash_detail::inode)
                return platform::system_save_calls().pwrite(fd, b, n, at);
            [[maybe_unused]] const ssize_t w =
                platform::system_save_calls().pwrite(fd, b, std::min<size_t>(n, size_t(crash_detail::cut)), at);
            ::_exit(9);
        };
        platform::save_file(path, data);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 9;
}

// A file's bytes read past the file layer, which takes no marked file for a whole content.
inline QByteArray on_disk(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QStringList copies_in(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.vazazer-copy-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

// Runs `work` in a child process, in `folder` (when given), after `become` (when given) made it
// act as another user: a relative path then reaches the folder whatever its parents allow.
// Returns what `work` returned, or nothing when the child could not be made so or ended
// otherwise.
inline std::optional<QString> in_child(const QString& folder, const std::function<QString()>& work,
                                       const std::function<bool()>& become = {})
{
    int fd[2];
    if (::pipe(fd) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fd[0]);
        if ((!folder.isEmpty() && ::chdir(QFile::encodeName(folder).constData()) != 0) || (become && !become()))
            ::_exit(2);
        ::alarm(60);
        QByteArray answer;
        // An exception must not carry the child on into the tests after this one.
        try {
            answer = work().toUtf8();
        } catch (...) {
            ::_exit(3);
        }
        for (qsizetype at = 0; at < answer.size();) {
            const ssize_t w = ::write(fd[1], answer.constData() + at, size_t(answer.size() - at));
            if (w <= 0)
                break;
            at += w;
        }
        ::_exit(0);
    }
    ::close(fd[1]);
    QByteArray answer;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, qsizetype(n));
    ::close(fd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(answer);
}

// The same acting as user `uid` with groups `gids`, the first its own group.
inline std::optional<QString> as_user(uid_t uid, const std::vector<gid_t>& gids, const QString& folder,
                                      const std::function<QString()>& work)
{
    return in_child(folder, work, [&] {
        return ::setgroups(gids.size(), gids.data()) == 0 && ::setgid(gids.front()) == 0 && ::setuid(uid) == 0 &&
               ::geteuid() == uid;
    });
}

// `work` acting as `uid` of group `gid` alone (root: as it is), where it is started; a child
// that could not be made so or ended otherwise fails the test.
inline std::optional<QString> as_user(uid_t uid, gid_t gid, const std::function<QString()>& work)
{
    const std::optional<QString> answer = in_child(QString(), work, [&] { return uid == 0 || become(uid, gid); });
    if (!answer)
        ADD_FAILURE() << "the child acting as user " << uid << " ended otherwise";
    return answer;
}

// ---- access lists, written as the system keeps them (the attribute "system.posix_acl_access")

enum acl_tag : uint16_t { user_obj = 0x01, named_user = 0x02, group_obj = 0x04, named_group = 0x08, mask = 0x10, other = 0x20 };
struct acl_entry {
    acl_tag tag;
    uint16_t perm;  // 4 read, 2 write, 1 search
    uint32_t id = uint32_t(-1);
};

inline const char* const access_list = "system.posix_acl_access";
inline const char* const default_list = "system.posix_acl_default";

// The attribute's bytes: a version word, then the entries in order of tag and id. Setting it sets
// the mode's bits too: the owner's from user_obj, the group's from the mask, the others'.
inline QByteArray acl_bytes(const std::vector<acl_entry>& entries)
{
    QByteArray out;
    const auto put = [&out](uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b)
            out.append(char((v >> (8 * b)) & 0xff));
    };
    put(2, 4);
    for (const acl_entry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return out;
}

// False when this file system keeps no access lists.
inline bool set_acl(const QString& path, const std::vector<acl_entry>& entries, const char* which = access_list)
{
    const QByteArray v = acl_bytes(entries);
    return ::setxattr(QFile::encodeName(path).constData(), which, v.constData(), size_t(v.size()), 0) == 0;
}

inline std::optional<QByteArray> acl_of(const QString& path)
{
    char buffer[4096];
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), access_list, buffer, sizeof buffer);
    if (n < 0)
        return std::nullopt;
    return QByteArray(buffer, qsizetype(n));
}

} // namespace vztest
