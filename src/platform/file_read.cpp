#include "platform/file_read.h"
#include "platform/dialogs.h"
#include "platform/file_errors.h"
#include "platform/files.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The files found unreadable in this run, with their reasons. One GUI thread uses it.
QHash<QString, QString>& unread_files()
{
    static QHash<QString, QString> files;
    return files;
}

QString key_of(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

QHash<QString, int>& simulated_errors()
{
    static QHash<QString, int> errors;
    return errors;
}

read_status note(const QString& path, read_status::kind_t kind, const QString& reason)
{
    read_status s;
    s.kind = kind;
    s.reason = reason;
    const QString key = key_of(path);
    if (kind == read_status::unreadable) {
        s.newly = !unread_files().contains(key);
        unread_files().insert(key, reason);
    } else {
        // Read at last, or gone: what the file held is known again (or there is nothing to keep).
        unread_files().remove(key);
    }
    return s;
}

} // namespace

QString read_error_text(int error_number)
{
    switch (error_number) {
    case EACCES:
    case EPERM: return QStringLiteral("没有读取权限");
    case EISDIR: return QStringLiteral("同名的文件夹占了它的位置");
    default: break;
    }
    return os_error_text(error_number);
}

void simulate_read_error(const QString& path, int error_number)
{
    if (error_number == 0)
        simulated_errors().remove(key_of(path));
    else
        simulated_errors().insert(key_of(path), error_number);
}

namespace {

// A file opened for reading, or why it was not: missing, or unreadable with the reason. Only a
// regular file counts as opened; nothing is left open otherwise.
struct opening {
    int fd = -1;
    read_status::kind_t kind = read_status::read;
    QString reason;
    qint64 size = 0;
};

opening open_regular(const QString& path)
{
    opening o;
    o.kind = read_status::unreadable;
    if (!simulated_errors().isEmpty())
        if (const int e = simulated_errors().value(key_of(path)); e != 0 && QFileInfo::exists(path)) {
            o.reason = read_error_text(e);
            return o;
        }
    const QByteArray name = QFile::encodeName(path);
    // Not blocking on a pipe put where a file belongs; a regular file ignores the flag.
    o.fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (o.fd < 0) {
        const int e = errno;
        // Only ENOENT is a file that is not there: ENOTDIR is a plain file standing where a
        // folder of the path belongs, and the program must not take that for an empty start.
        if (e == ENOENT)
            o.kind = read_status::missing;
        else
            o.reason = read_error_text(e);
        return o;
    }
    struct stat st {};
    if (::fstat(o.fd, &st) != 0)
        o.reason = read_error_text(errno);
    else if (S_ISDIR(st.st_mode))
        o.reason = read_error_text(EISDIR);
    else if (!S_ISREG(st.st_mode))
        o.reason = QStringLiteral("不是普通文件");
    else {
        o.kind = read_status::read;
        o.size = qint64(st.st_size);
        return o;
    }
    ::close(o.fd);
    o.fd = -1;
    return o;
}

} // namespace

read_status read_whole_file_into(const QString& path, qint64 max_bytes, const std::function<char*(qint64)>& room,
                                 qint64& size)
{
    size = 0;
    const opening o = open_regular(path);
    if (o.fd < 0)
        return note(path, o.kind, o.reason);
    const int fd = o.fd;
    int failed = 0;
    // Judged before any memory is taken: the size a file claims costs nothing to make (a sparse
    // file), the memory for it would.
    QString refusal;
    if (o.size > max_bytes)
        refusal = too_large_text;
    if (failed == 0 && refusal.isEmpty()) {
        qint64 capacity = o.size;
        qint64 got = 0;
        try {
            char* at = room(capacity);
            for (;;) {
                if (got == capacity) {
                    // Where the file ended when it was opened: more only if it grew meanwhile.
                    char more[1 << 16];
                    const ssize_t n = ::read(fd, more, sizeof more);
                    if (n < 0 && errno == EINTR)
                        continue;
                    if (n < 0)
                        failed = errno;
                    if (n <= 0)
                        break;
                    if (got + n > max_bytes) {
                        refusal = too_large_text;
                        break;
                    }
                    capacity = std::min(max_bytes, std::max({got + n, 2 * capacity, qint64(sizeof more)}));
                    at = room(capacity);
                    std::memcpy(at + got, more, size_t(n));
                    got += n;
                    continue;
                }
                const ssize_t n = ::read(fd, at + got, size_t(std::min<qint64>(capacity - got, 1 << 30)));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    failed = errno;
                if (n <= 0)
                    break;  // shorter now than when it was opened: what is there is the file
                got += n;
            }
        } catch (const std::bad_alloc&) {
            refusal = out_of_memory_text;
        }
        size = got;
    }
    ::close(fd);
    if (failed != 0)
        refusal = read_error_text(failed);
    if (!refusal.isEmpty()) {
        size = 0;
        return note(path, read_status::unreadable, refusal);
    }
    return note(path, read_status::read, QString());
}

read_status read_whole_file(const QString& path, QByteArray& out, qint64 max_bytes)
{
    QByteArray bytes;
    qint64 size = 0;
    const read_status s = read_whole_file_into(
        path, max_bytes,
        [&bytes](qint64 n) {
            bytes.resize(qsizetype(n));
            return bytes.data();
        },
        size);
    if (s.ok()) {
        bytes.truncate(qsizetype(size));
        out = std::move(bytes);
    }
    return s;
}

read_status read_whole_text_file(const QString& path, QString& out, qint64 max_bytes)
{
    QByteArray bytes;
    const read_status s = read_whole_file(path, bytes, max_bytes);
    if (s.ok())
        out = decode_text(bytes);
    return s;
}

QString unread_reason(const QString& path) { return unread_files().value(key_of(path)); }

QString unreadable_file_text(const QString& path, const QString& reason, const QString& kind, const QString& meanwhile)
{
    return QStringLiteral("无法读取") + kind + QStringLiteral("“") + path + QStringLiteral("”：") + reason +
           QStringLiteral("。") + meanwhile + QStringLiteral("文件保持原样，在能读取它之前不会写入它。");
}

QString unread_refusal(const QString& reason)
{
    return QStringLiteral("这个文件存在但无法读取（") + reason + QStringLiteral("），为了不丢失其中的内容，没有写入它");
}

// ---- what a failed save learns of its file ----

namespace {

// Asked after a save that did not happen: a file the user made unreadable meanwhile (or a folder
// put in its place) is then known as unreadable, so the next save reads it again before it may
// write, as after an open that failed. Only the opening is tried, not the whole read; a file that
// opens proves nothing about its content, so a mark it already has stays.
void note_if_unreadable(const QString& path)
{
    const opening o = open_regular(path);
    if (o.fd >= 0)
        ::close(o.fd);
    else if (o.kind == read_status::unreadable)
        note(path, read_status::unreadable, o.reason);
}

} // namespace

QString guarded_save(const QString& path, const QByteArray& data)
{
    // Its store reads the file again at the next command that saves it (read_again_before_save).
    if (const QString why = unread_reason(path); !why.isEmpty())
        return unread_refusal(why) + QStringLiteral("。请先恢复这个文件的读取权限，再做一次这个操作时程序会先从文件重新读入它");
    const QString failed = save_file(path, data);
    if (!failed.isEmpty())
        note_if_unreadable(path);
    return failed;
}

QString guarded_save_text(const QString& path, const QString& text) { return guarded_save(path, text.toUtf8()); }

bool read_again_before_save(const QString& path, const std::function<void()>& reload)
{
    if (unread_reason(path).isEmpty())
        return true;
    reload();
    if (!unread_reason(path).isEmpty())
        return true;
    show_message(QStringLiteral("文件“") + path +
                 QStringLiteral("”现在可以读取了，其中的内容已经从文件重新读入，请在重新读入的内容上再做一次刚才的操作。"));
    return false;
}

} // namespace platform
