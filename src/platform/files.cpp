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
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

int g_simulated_write_error = 0;

// The temporary file of a save: the target's name, a mark no user file carries, eight hex digits.
const QString temp_mark = QStringLiteral(".vazazer-save-");

QString temp_name(const QString& target)
{
    return target + temp_mark +
           QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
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

// The groups the process acts with: its effective group and its supplementary groups.
std::vector<unsigned> own_groups()
{
    std::vector<unsigned> out{unsigned(::getegid())};
    const int n = ::getgroups(0, nullptr);
    if (n > 0) {
        std::vector<gid_t> extra(static_cast<size_t>(n));
        const int got = ::getgroups(n, extra.data());
        for (int i = 0; i < got; ++i)
            out.push_back(unsigned(extra[size_t(i)]));
    }
    return out;
}

} // namespace

bool mode_lets_replace(unsigned mode, unsigned file_uid, unsigned file_gid, unsigned uid,
                       const std::vector<unsigned>& gids)
{
    if (uid == 0)
        return (mode & 0222) != 0;
    if (uid == file_uid)
        return (mode & 0200) != 0;
    if (std::find(gids.begin(), gids.end(), file_gid) != gids.end())
        return (mode & 0020) != 0;
    return (mode & 0002) != 0;
}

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
    // A link is saved through: the file it names gets the new content, the link stays.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    const QByteArray target_name = QFile::encodeName(target);
    struct stat old {};
    const bool existed = ::stat(target_name.constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        return os_error_text(EISDIR);
    // The rename needs only the folder's permission; the file's own write bits would never be
    // asked, and a file the user made read-only would be replaced all the same.
    if (existed && !mode_lets_replace(old.st_mode, old.st_uid, old.st_gid, unsigned(::geteuid()), own_groups()))
        return os_error_text(EACCES);

    QString temp;
    QByteArray temp_bytes;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temp_name(target);
        temp_bytes = QFile::encodeName(temp);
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
bool read_file(const QString& path, QByteArray& out) { return read_whole_file(path, out).ok(); }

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

bool read_text_file(const QString& path, QString& out) { return read_whole_text_file(path, out).ok(); }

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
