#pragma once
#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <time.h>

// The failures of the file layer in words, and what a crash leaves of its saves.
namespace platform {

// The operating system's reason for a failed file operation (an errno value), in Chinese; every
// reason save_file returns is one of these.
QString os_error_text(int error_number);

// Removes what saves cut off by a crash left in a folder: only files named as save_file names
// its temporary files (the target's name, or as much of its start as the folder's longest name
// leaves room for, then ".vazazer-save-" and eight hex digits). A save written in place keeps a
// copy of the old content ("<name>.vazazer-copy-" and eight hex digits) until the new content is
// on disk, beside the file or, where that folder takes no new file, in the folder keep_copies_in
// named; the copy notes which file it belongs to, what that file was, and what the save was about
// to write. One left over is put back only over a file that is still what its crashed save left
// (the old content, the new or a mix of both, on the same inode); a file that was saved or
// changed since is kept and the stale copy removed. A copy whose file is held by a save in place
// right now is that save's and is left alone. For every symbolic link in the folder the same is
// done beside the file at the end of its chain, for that file's name only.
struct leftover_report {
    int removed = 0;   // temporary files and copies removed
    QStringList told;  // what the user is told: each copy put back, found stale or not usable
};
leftover_report remove_leftover_saves(const QString& folder);
// Where a save in place keeps its copy when the file's own folder takes none: a folder the saver
// may write (the program's own). Empty: such a save keeps the old content in memory only.
void keep_copies_in(const QString& folder);

// The system calls a save makes, each through this table, so a test can make any one of them
// fail as a full disk or a refusing system would (the way SQLite keeps its aSyscall table).
// Every entry keeps the system call's own meaning: -1 with errno set on failure, except
// `reserve`, which answers as posix_fallocate does (0, or the error number).
struct save_calls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*pread)(int fd, void* buffer, size_t n, off_t at);
    ssize_t (*pwrite)(int fd, const void* buffer, size_t n, off_t at);
    // Room for `length` bytes from the file's start, without changing its length where the file
    // system allows (else as posix_fallocate, which lengthens it).
    int (*reserve)(int fd, off_t length);
    int (*ftruncate)(int fd, off_t length);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*fchmod)(int fd, mode_t mode);
    int (*fsetxattr)(int fd, const char* name, const void* value, size_t size, int flags);
    int (*fremovexattr)(int fd, const char* name);
    int (*fsync)(int fd);  // a file's, and a folder's after a name in it changed
    int (*futimens)(int fd, const struct timespec times[2]);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*link)(const char* from, const char* to);
    int (*unlink)(const char* path);
};
// The table every save uses; a test replaces entries and puts system_save_calls() back.
save_calls& save_call_table();
const save_calls& system_save_calls();

// For tests: every save_file from now on fails at its write as the operating system would with
// this errno, the old file staying as it was; 0 ends it (the table's write is the system's again).
void simulate_write_error(int error_number);

} // namespace platform
