#pragma once
#include <QByteArray>
#include <QByteArrayView>

#include <cerrno>
#include <sys/file.h>
#include <sys/types.h>

// The few steps of a save that the save itself and the putting back of a crash copy share, each
// through the table of system calls (save_call_table), so a test's faults reach both alike.
namespace platform::save_io {

// The folder part of a path, with its '/' (empty for a bare name).
QByteArray folder_of(const QByteArray& file);
// 0, or the errno of the write that failed; `wrote` tells whether any byte reached the file. The
// bytes go to the file from `base` on; a write cut short by a signal is made again, a hundred
// times at most.
int write_at(int fd, QByteArrayView data, bool& wrote, off_t base = 0);
// The folder of `file` synced after a name in it changed: 0, or the errno of a sync that failed.
int sync_folder(const QByteArray& file);
// The `size` bytes of an open file (fewer when it shrank meanwhile); 0 or the errno.
int read_whole(int fd, qint64 size, QByteArray& out);
// The file's lock, waited for two seconds at most: false while another holds it against `how`.
// A save takes it whole (LOCK_EX); a reader shares it (LOCK_SH) for the length of its read, so it
// never reads a file a save is writing, and a save waits no longer for readers than they read.
bool lock_briefly(int fd, int how = LOCK_EX);

// A call the system cut short by a signal is made again, but not for ever: a system that answers
// nothing else fails like any other. `call()` answers as a system call does (negative with errno
// set on failure); its last answer comes back, errno still EINTR when the calls ran out.
constexpr int interrupted_max = 100;
template <class Call>
auto again_if_interrupted(const Call& call) -> decltype(call())
{
    for (int made = 1;; ++made) {
        const auto answer = call();
        if (answer >= 0 || errno != EINTR || made == interrupted_max)
            return answer;
    }
}

} // namespace platform::save_io
