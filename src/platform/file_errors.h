#pragma once
#include <QString>

#include <sys/types.h>

// The failures of the file layer in words, and what a crash leaves of its saves.
namespace platform {

// The operating system's reason for a failed file operation (an errno value), in Chinese; every
// reason save_file returns is one of these.
QString os_error_text(int error_number);

// Removes what saves cut off by a crash left in a folder: only files named as save_file names
// its temporary files (the target's name, or as much of its start as the folder's longest name
// leaves room for, then ".vazazer-save-" and eight hex digits). A save written in place keeps a
// copy of the old content beside the file ("<name>.vazazer-copy-" and eight hex digits) until the
// new content is on disk; one left over means the file may be half-written, so the copy is put
// back into the file first and removed only then (kept while the file is missing or cannot be
// written). For every symbolic link in the folder the same is done beside the file at the end of
// its chain, for that file's name only. Returns how many leftovers were removed.
int remove_leftover_saves(const QString& folder);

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
