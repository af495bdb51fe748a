#pragma once
#include <QByteArray>
#include <QFile>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vztest {

// The peak resident size of this process so far, in MB (0 where the system does not tell).
inline double peak_rss_mb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// The figures `child` measures in a process of its own, so that no earlier peak counts: `child`
// runs in a fork, writes one `Figures` to its standard output and ends with _exit. A default
// `Figures` when the child gave none.
template <class Figures, class Child>
Figures figures_of_child(Child&& child)
{
    int fd[2];
    if (::pipe(fd) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fd[0]);
        ::dup2(fd[1], STDOUT_FILENO);
        child();
        ::_exit(1);
    }
    ::close(fd[1]);
    Figures f;
    const ssize_t got = ::read(fd[0], &f, sizeof f);
    ::close(fd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return got == ssize_t(sizeof f) ? f : Figures{};
}

} // namespace vztest
