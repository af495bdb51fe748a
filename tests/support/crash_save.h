#pragma once
// A save in place killed part way, as kill -9 would, for the tests of what a crash leaves.
#include "platform/file_errors.h"
#include "platform/files.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

} // namespace vztest
