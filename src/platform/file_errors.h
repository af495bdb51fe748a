#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include <sys/types.h>
#include <time.h>

// The failures of the file layer in words, and what a crash leaves of its saves.
namespace platform {

// The operating system's reason for a failed file operation (an errno value), in Chinese; every
// reason save_file returns is one of these.
QString os_error_text(int error_number);
// Not the system's errno but as one: a save in place could not mark the file because the file
// system's room for the file's extended attributes is taken (by others of its "user." ones) or
// too small for the mark, though the disk may have room to spare (ENOSPC or E2BIG from setting
// it). Its own words and way out, never those of a full disk.
constexpr int no_room_for_mark = -3;

// Settles what saves cut off by a crash left in a folder (crash_copy.h has the rule): temporary
// files, named as save_file names them (the target's name, or as much of its start as the
// folder's longest name leaves room for, then ".vazazer-save-" and eight hex digits), are
// removed. A save written in place keeps a copy of the old content ("<name>.vazazer-copy-" and
// eight hex digits) beside the file or, where that folder takes no new file, in the folder
// keep_copies_in named, and marks the file meanwhile. A copy is put back, whatever the file holds
// now, only into the file whose device and inode its header records, the one its own name gives
// (beside it, never through a link), and only when that file carries the mark that vouches for
// exactly that copy; the running user's own copy whose file carries no mark of it is stale and
// removed, unless its header records another file of the folder; any other copy, and a link, a
// pipe or an oversized file under a copy's name, is told and kept without being read past a
// copy's header. A marked file whose copy is elsewhere gets it back only from a folder and a copy
// of the running user's alone, its header read and checked first; any other mark is told for its
// cause and nothing is written or removed for it. A file whose copy is gone is in `gone` where
// the running user may write it, else told. A copy whose file is held by a save in place right
// now is that save's and is left alone. For every symbolic link in the folder the same is done
// beside the file at the end of its chain, for that file's name only.
// A file cut off in its save whose copy is gone, which the running user may write: the start
// asks whether to take it as it is now (crash_copy::take_as_it_is).
struct copy_gone {
    QString file;   // its absolute name
    QString words;  // what befell it, the words the question begins with
};
struct leftover_report {
    int removed = 0;   // temporary files and copies removed
    QStringList told;  // what the user is told, once each: copies put back, stale, refused or not usable
    QStringList cut_off;  // the files told of as cut off, still unread (absolute names)
    std::vector<copy_gone> gone;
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
