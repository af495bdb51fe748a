#include "platform/files.h"
#include "platform/file_errors.h"
#include "platform/file_read.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

int g_simulated_write_error = 0;

// The temporary file of a save: the target's name, a mark no user file carries, eight hex digits.
const QString temp_mark = QStringLiteral(".vazazer-save-");

// Beside the target, named after it as far as the folder allows: a name the folder takes gets a
// temporary file there too, its start cut (on a character's boundary) where the whole would be
// longer than the folder takes.
QByteArray temp_name(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    QByteArray name = target.mid(slash + 1);
    const QByteArray mark = QFile::encodeName(
        temp_mark + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    long longest = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
    if (longest <= 0)
        longest = NAME_MAX;
    if (name.size() + mark.size() > longest) {
        qsizetype keep = std::max<qsizetype>(1, qsizetype(longest) - mark.size());
        while (keep > 1 && (uchar(name[keep]) & 0xc0) == 0x80)
            --keep;
        name.truncate(keep);
    }
    return folder + name + mark;
}

// As many links as the system follows in one path.
constexpr int links_followed_max = 40;

// The file a save writes for `path`: the end of the chain of links it starts, or `path` itself
// when it is no link. A relative link names a file from the link's own folder. Where the chain
// ends in nothing, that is the file the save creates. Empty, with `error` set, for a chain that
// goes round or is longer than the system follows.
QByteArray end_of_links(const QByteArray& path, int& error)
{
    QByteArray at = path;
    for (int followed = 0;; ++followed) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(at.constData(), target, sizeof target);
        // Not a link, or nothing there: this is the file. A folder on the way that cannot be
        // searched is told by the save's own open.
        if (n < 0)
            return at;
        if (size_t(n) == sizeof target) {
            error = ENAMETOOLONG;
            return {};
        }
        if (followed == links_followed_max) {
            error = ELOOP;
            return {};
        }
        QByteArray next(target, qsizetype(n));
        if (!next.startsWith('/'))
            next.prepend(at.left(at.lastIndexOf('/') + 1));
        at = next;
    }
}

// The new file gets the old one's owner and group, as far as the process may give them: root
// saving a user's file must not leave it root's, and a user may at least keep a group of theirs.
// Where neither is allowed (or the file system keeps no owners) the file becomes the user's, as
// any new file would; that is no reason to keep the old content.
void keep_owner(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid))
        return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && now.st_gid != old.st_gid)
        (void)::fchown(fd, uid_t(-1), old.st_gid);
}

// A value of an extended attribute of `file`, or nothing when it cannot be read (gone meanwhile,
// or not the process's to read).
std::optional<QByteArray> attribute(const QByteArray& file, const char* name)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t n = ::getxattr(file.constData(), name, nullptr, 0);
        if (n < 0)
            return std::nullopt;
        QByteArray value(qsizetype(n), Qt::Uninitialized);
        const ssize_t got = ::getxattr(file.constData(), name, value.data(), size_t(n));
        if (got >= 0) {
            value.truncate(qsizetype(got));
            return value;
        }
        if (errno != ERANGE)  // grown since it was measured: measured again
            return std::nullopt;
    }
    return std::nullopt;
}

// An attribute the new file cannot take because the process may not set it, or the file system
// keeps no such attribute, stays behind; the save is no less the user's for that.
bool attribute_left_out(int error) { return error == EPERM || error == EACCES || error == ENOTSUP || error == EINVAL; }

const char* const access_list_attribute = "system.posix_acl_access";

// The old file's extended attributes on the new one: its access list above all, and whatever
// else the process may set. Called after the mode is set, which rewrites an access list's mask.
// Returns 0, or the errno of a write that failed for want of room or a disk error.
int keep_attributes(int fd, const QByteArray& old_file)
{
    QByteArray names;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t n = ::listxattr(old_file.constData(), nullptr, 0);
        if (n <= 0)
            break;
        names.resize(qsizetype(n));
        const ssize_t got = ::listxattr(old_file.constData(), names.data(), size_t(n));
        if (got >= 0) {
            names.truncate(qsizetype(got));
            break;
        }
        names.clear();
        if (errno != ERANGE)
            break;
    }
    bool had_access_list = false;
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        had_access_list = had_access_list || name == access_list_attribute;
        const std::optional<QByteArray> value = attribute(old_file, name.constData());
        if (value && ::fsetxattr(fd, name.constData(), value->constData(), size_t(value->size()), 0) != 0 &&
            !attribute_left_out(errno))
            return errno;
    }
    // A folder's default access list gives every new file one; the old file had none.
    if (!had_access_list)
        (void)::fremovexattr(fd, access_list_attribute);
    return 0;
}

bool write_all(int fd, const char* p, qsizetype n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, size_t(std::min<qsizetype>(n, 1 << 30)));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

} // namespace

QString os_error_text(int error_number)
{
    switch (error_number) {
    case ENOSPC: return QStringLiteral("磁盘空间已满");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("超出了磁盘配额");
#endif
    case EROFS: return QStringLiteral("文件系统是只读的");
    case EACCES:
    case EPERM: return QStringLiteral("没有写入权限");
    case EIO: return QStringLiteral("磁盘读写出错");
    case EFBIG: return QStringLiteral("文件超过了文件系统允许的大小");
    case ENOENT: return QStringLiteral("文件夹不存在");
    case ENOTDIR: return QStringLiteral("路径中有一项不是文件夹");
    case EISDIR: return QStringLiteral("同名的文件夹已存在");
    case ENAMETOOLONG: return QStringLiteral("文件名太长");
    case ELOOP: return QStringLiteral("符号链接太多或者成环，找不到链接所指的文件");
    case EMFILE:
    case ENFILE: return QStringLiteral("打开的文件太多");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("文件正被使用");
    default: break;
    }
    return QStringLiteral("系统错误%1（%2）").arg(error_number).arg(QString::fromLocal8Bit(std::strerror(error_number)));
}

void simulate_write_error(int error_number) { g_simulated_write_error = error_number; }

QString save_file(const QString& path, const QByteArray& data)
{
    int link_error = 0;
    const QByteArray target_name = end_of_links(QFile::encodeName(path), link_error);
    if (link_error != 0)
        return os_error_text(link_error);
    struct stat old {};
    const bool existed = ::stat(target_name.constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        return os_error_text(EISDIR);
    // The rename needs only the folder's permission; the file's own would never be asked, and a
    // file the user may not write would be replaced all the same. Who may write it is the
    // system's answer (mode bits, access lists). The superuser passes every such check, so for
    // it a file is read-only when nobody has a write bit for it: the mark a user set by hand.
    if (existed && ::geteuid() == 0 && (old.st_mode & 0222) == 0)
        return os_error_text(EACCES);
    if (existed && ::faccessat(AT_FDCWD, target_name.constData(), W_OK, AT_EACCESS) != 0)
        return os_error_text(errno);

    QByteArray temp_bytes;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp_bytes = temp_name(target_name);
        // Readable by nobody else until it has the old file's permissions.
        fd = ::open(temp_bytes.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return os_error_text(errno);
    }
    if (fd < 0)
        return os_error_text(EEXIST);

    int failed = 0;
    if (g_simulated_write_error != 0)
        failed = g_simulated_write_error;
    else if (!write_all(fd, data.constData(), data.size()))
        failed = errno;
    if (failed == 0 && existed) {
        keep_owner(fd, old);
        // After the owner: a change of owner clears the set-id bits.
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            failed = errno;
        else
            failed = keep_attributes(fd, target_name);
    }
    // On disk before the rename, so a crash leaves the old file or the whole new one.
    if (failed == 0 && ::fsync(fd) != 0)
        failed = errno;
    if (::close(fd) != 0 && failed == 0)
        failed = errno;
    if (failed == 0 && ::rename(temp_bytes.constData(), target_name.constData()) != 0)
        failed = errno;
    if (failed != 0) {
        ::unlink(temp_bytes.constData());
        return os_error_text(failed);
    }
    return QString();
}

int remove_leftover_saves(const QString& folder)
{
    // Only names a save makes: anything else in the folder is the user's.
    static const QRegularExpression ours(QStringLiteral("^.+") + QRegularExpression::escape(temp_mark) +
                                         QStringLiteral("[0-9a-f]{8}$"));
    int removed = 0;
    const QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System))
        if (!f.isSymLink() && ours.match(f.fileName()).hasMatch() && QFile::remove(f.absoluteFilePath()))
            ++removed;
    return removed;
}

// Through the one reader, so that a file found unreadable here is never saved over either.
bool read_file(const QString& path, QByteArray& out, qint64 max_bytes) { return read_whole_file(path, out, max_bytes).ok(); }

bool is_text(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return false;
    // decode() only describes the work; the text must be taken for the decoder to run.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString as_utf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return true;
    QStringDecoder gbk("GB18030", QStringDecoder::Flag::Stateless);
    if (!gbk.isValid())
        return false;
    const QString as_gbk = gbk.decode(bytes);
    return !gbk.hasError();
}

QString decode_text(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gbk("GB18030");
    if (gbk.isValid())
        return gbk.decode(bytes);
    return QString::fromLocal8Bit(bytes);
}

bool read_text_file(const QString& path, QString& out, qint64 max_bytes)
{
    return read_whole_text_file(path, out, max_bytes).ok();
}

QString save_text_file(const QString& path, const QString& text) { return save_file(path, text.toUtf8()); }

QByteArray to_gbk(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder(text);
}

QString from_gbk(QByteArrayView bytes)
{
    QStringDecoder decoder("GB18030");
    return decoder(bytes);
}

} // namespace platform
