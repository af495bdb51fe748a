#pragma once
#include <QByteArray>
#include <QFile>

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

} // namespace vztest
