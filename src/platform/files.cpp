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
#include <vector>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

int g_simulated_write_error = 0;

int reserve_room(int fd, off_t length)
{
    // Keeping the length, a save cut off after the reservation leaves the file as it was; where
    // the file system cannot, posix_fallocate lengthens it and the save's undo cuts it back.
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    return ::posix_fallocate(fd, 0, length);
}

int open_file(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

const save_calls system_calls{
    open_file,   ::pread,        ::pwrite, reserve_room, ::ftruncate, ::fchown, ::fchmod,
    ::fsetxattr, ::fremovexattr, ::fsync,  ::close,      ::rename,    ::link,   ::unlink,
};
save_calls calls = system_calls;

ssize_t failing_write(int, const void*, size_t, off_t)
{
    errno = g_simulated_write_error;
    return -1;
}

// The temporary file of a save: the target's name, a mark no user file carries, eight hex digits.
const QString temp_mark = QStringLiteral(".vazazer-save-");
// The copy of the old content a save in place keeps until the new content is on disk.
const QString copy_mark = QStringLiteral(".vazazer-copy-");

QByteArray hex_mark(const QString& mark)
{
    return QFile::encodeName(mark +
                             QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
}

long longest_name(const QByteArray& folder)
{
    const long longest = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : NAME_MAX;
}

QByteArray folder_of(const QByteArray& file) { return file.left(file.lastIndexOf('/') + 1); }

// Beside the target, named after it as far as the folder allows: a name the folder takes gets a
// temporary file there too, its start cut (on a character's boundary) where the whole would be
// longer than the folder takes.
QByteArray temp_name(const QByteArray& target)
{
    const QByteArray folder = folder_of(target);
    QByteArray name = target.mid(folder.size());
    const QByteArray mark = hex_mark(temp_mark);
    const long longest = longest_name(folder);
    if (name.size() + mark.size() > longest) {
        qsizetype keep = std::max<qsizetype>(1, qsizetype(longest) - mark.size());
        while (keep > 1 && (uchar(name[keep]) & 0xc0) == 0x80)
            --keep;
        name.truncate(keep);
    }
    return folder + name + mark;
}

// The copy's name carries the whole name of its file, so a start-up after a crash knows which
// file to put it back into; empty where the folder takes no name that long.
QByteArray copy_name(const QByteArray& target)
{
    const QByteArray folder = folder_of(target);
    const QByteArray mark = hex_mark(copy_mark);
    if (target.size() - folder.size() + mark.size() > longest_name(folder))
        return {};
    return target + mark;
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
            next.prepend(folder_of(at));
        at = next;
    }
}

// Whether a new file put in the old one's place could be given the old owner and group: as root,
// or for the user's own file whose group is one of the user's. Otherwise a rename would hand the
// file to the saver (and its access list, which names the owner by place, to the saver too).
bool rename_keeps_owner(const struct stat& old)
{
    const uid_t me = ::geteuid();
    if (me == 0)
        return true;
    if (old.st_uid != me)
        return false;
    if (old.st_gid == ::getegid())
        return true;
    const int n = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(std::max(n, 0)));
    if (n > 0 && ::getgroups(n, groups.data()) == n)
        return std::find(groups.begin(), groups.end(), old.st_gid) != groups.end();
    return false;
}

// The errors with which a folder refuses a new name or a rename, while the file itself may still
// be written where it is.
bool folder_refuses(int error) { return error == EACCES || error == EPERM; }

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
        if (value && calls.fsetxattr(fd, name.constData(), value->constData(), size_t(value->size()), 0) != 0 &&
            !attribute_left_out(errno))
            return errno;
    }
    // A folder's default access list gives every new file one; the old file had none.
    if (!had_access_list && calls.fremovexattr(fd, access_list_attribute) != 0 && errno != ENODATA &&
        !attribute_left_out(errno))
        return errno;
    return 0;
}

// 0, or the errno of the write that failed; `wrote` tells whether any byte reached the file.
int write_at(int fd, const QByteArray& data, bool& wrote)
{
    // An empty content is written too, as a write of nothing: every save has its write, which a
    // disk (or a test) may refuse.
    qsizetype done = 0;
    for (bool first = true; first || done < data.size(); first = false) {
        const ssize_t w = calls.pwrite(fd, data.constData() + done,
                                       size_t(std::min<qsizetype>(data.size() - done, 1 << 30)), off_t(done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        wrote = wrote || w > 0;
        done += w;
    }
    return 0;
}

int close_file(int fd) { return calls.close(fd) == 0 ? 0 : errno; }

// A name made, replaced or removed in a folder is on disk only once the folder is synced. A
// folder this process may not open, or a file system that syncs no folders, leaves nothing to do.
int sync_folder(const QByteArray& file)
{
    const QByteArray folder = folder_of(file);
    const int fd = calls.open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return errno == EACCES ? 0 : errno;
    int failed = calls.fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP ? 0 : errno;
    if (calls.close(fd) != 0 && failed == 0)
        failed = errno;
    return failed;
}

// What a save came to: 0, an errno, or that the folder refused what writing aside needs.
constexpr int refused_by_folder = -1;

// A new file beside the target, renamed over it once it is whole and on disk: a crash leaves the
// whole old file or the whole new one. The old file's other hard links keep the old content.
int write_aside(const QByteArray& target, const QByteArray& data, bool existed, const struct stat& old)
{
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temp_name(target);
        // Readable by nobody else until it has the old file's permissions.
        fd = calls.open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return existed && folder_refuses(errno) ? refused_by_folder : errno;
    }
    if (fd < 0)
        return EEXIST;

    bool wrote = false;
    int failed = write_at(fd, data, wrote);
    if (failed == 0 && existed) {
        struct stat now {};
        // Asked only where it can succeed; a system that refuses all the same (a superuser whose
        // rights the file system does not take) gets the file written in place.
        if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
            calls.fchown(fd, now.st_uid != old.st_uid ? old.st_uid : uid_t(-1), old.st_gid) != 0)
            failed = errno == EPERM ? refused_by_folder : errno;
        // After the owner: a change of owner clears the set-id bits.
        if (failed == 0 && calls.fchmod(fd, old.st_mode & 07777) != 0)
            failed = errno;
        if (failed == 0)
            failed = keep_attributes(fd, target);
    }
    // On disk before the rename, so a crash leaves the old file or the whole new one.
    if (failed == 0 && calls.fsync(fd) != 0)
        failed = errno;
    if (const int closed = close_file(fd); closed != 0 && failed == 0)
        failed = closed;
    // A second name of the old file, so that a rename the folder's sync then fails can be taken
    // back; a file system without hard links only loses that way back.
    QByteArray kept;
    if (failed == 0 && existed) {
        kept = temp_name(target);
        if (calls.link(target.constData(), kept.constData()) != 0)
            kept.clear();
    }
    if (failed == 0 && calls.rename(temp.constData(), target.constData()) != 0)
        failed = existed && folder_refuses(errno) ? refused_by_folder : errno;
    if (failed != 0) {
        calls.unlink(temp.constData());
        if (!kept.isEmpty())
            calls.unlink(kept.constData());
        return failed;
    }
    // The new name on disk too: a power cut after a save that was reported done keeps it.
    failed = sync_folder(target);
    if (failed != 0) {
        if (!kept.isEmpty())
            calls.rename(kept.constData(), target.constData());
        else if (!existed)
            calls.unlink(target.constData());
        else
            failed = 0;  // nothing to go back to: the new content stays, as written
        return failed;
    }
    if (!kept.isEmpty())
        calls.unlink(kept.constData());
    return 0;
}

// The old content beside the target under `copy`, complete and on disk before the target is
// touched: written under a temporary name and renamed, so a copy that is there is a whole one.
// 0 when made, refused_by_folder (copy left empty) where the folder takes no new file, or an errno.
int keep_copy(const QByteArray& target, const QByteArray& old_content, QByteArray& copy)
{
    copy = copy_name(target);
    if (copy.isEmpty())
        return refused_by_folder;
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temp_name(target);
        fd = calls.open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            const int error = errno;
            copy.clear();
            return folder_refuses(error) ? refused_by_folder : error;
        }
    }
    if (fd < 0) {
        copy.clear();
        return EEXIST;
    }
    bool wrote = false;
    int failed = write_at(fd, old_content, wrote);
    if (failed == 0 && calls.fsync(fd) != 0)
        failed = errno;
    if (const int closed = close_file(fd); closed != 0 && failed == 0)
        failed = closed;
    if (failed == 0 && calls.rename(temp.constData(), copy.constData()) != 0)
        failed = errno;
    else if (failed == 0 && (failed = sync_folder(copy)) != 0)
        calls.unlink(copy.constData());
    if (failed != 0) {
        calls.unlink(temp.constData());
        copy.clear();
    }
    return failed;
}

// The old content back into the file after a save in place failed part way. True when it is back
// and on disk.
bool put_back(int fd, const QByteArray& old_content)
{
    bool wrote = false;
    return write_at(fd, old_content, wrote) == 0 && calls.ftruncate(fd, off_t(old_content.size())) == 0 &&
           calls.fsync(fd) == 0;
}

// The file keeps its inode, so its owner, group, mode, access list, other attributes and every
// hard link stay as they were. Room for the new content is reserved first, so a full disk refuses
// before a byte changes; any later failure puts the old content back.
int write_in_place(const QByteArray& target, const QByteArray& data)
{
    const int fd = calls.open(target.constData(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    // Held until the file is closed: a start of another copy of the program (a program folder
    // that links to this file) takes the copy beside it for a crash's only while nobody holds it.
    (void)::flock(fd, LOCK_EX);
    struct stat now {};
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
        const int error = S_ISREG(now.st_mode) ? errno : EISDIR;
        calls.close(fd);
        return error;
    }
    QByteArray before;
    try {
        before.resize(qsizetype(now.st_size));
    } catch (const std::bad_alloc&) {
        calls.close(fd);
        return ENOMEM;
    }
    qsizetype got = 0;
    while (got < before.size()) {
        const ssize_t r = calls.pread(fd, before.data() + got, size_t(before.size() - got), off_t(got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            const int error = errno;
            calls.close(fd);
            return error;
        }
        if (r == 0)
            break;  // shorter than it was a moment ago: what is there is the old content
        got += r;
    }
    before.truncate(got);

    int failed = data.isEmpty() ? 0 : calls.reserve(fd, off_t(data.size()));
    QByteArray copy;
    if (failed == 0) {
        failed = keep_copy(target, before, copy);
        if (failed == refused_by_folder)
            failed = 0;  // where the folder takes no copy, the old content lives in memory only
    }
    bool wrote = false;
    if (failed == 0)
        failed = write_at(fd, data, wrote);
    if (failed == 0) {
        wrote = true;
        if (calls.ftruncate(fd, off_t(data.size())) != 0)
            failed = errno;
    }
    if (failed == 0 && calls.fsync(fd) != 0)
        failed = errno;
    // The copy goes once the new content is on disk, and its going is on disk before the save is
    // done: a copy left after a crash is put back at the next start.
    if (failed == 0 && !copy.isEmpty()) {
        if (calls.unlink(copy.constData()) != 0)
            failed = errno;
        else if ((failed = sync_folder(target)) != 0)
            copy.clear();
    }
    if (failed != 0) {
        struct stat after {};
        const bool changed = wrote || ::fstat(fd, &after) != 0 || after.st_size != now.st_size;
        if ((!changed || put_back(fd, before)) && !copy.isEmpty())
            calls.unlink(copy.constData());
        calls.close(fd);
        return failed;
    }
    failed = close_file(fd);
    if (failed != 0) {
        // The content was synced, but a close that fails (a network file system) is no save done.
        const int again = calls.open(target.constData(), O_WRONLY | O_CLOEXEC, 0);
        if (again >= 0) {
            put_back(again, before);
            calls.close(again);
        }
    }
    return failed;
}

} // namespace

save_calls& save_call_table() { return calls; }
const save_calls& system_save_calls() { return system_calls; }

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
    case ENOMEM: return out_of_memory_text;
    default: break;
    }
    return QStringLiteral("系统错误%1（%2）").arg(error_number).arg(QString::fromLocal8Bit(std::strerror(error_number)));
}

void simulate_write_error(int error_number)
{
    g_simulated_write_error = error_number;
    calls.pwrite = error_number != 0 ? failing_write : system_calls.pwrite;
}

QString save_file(const QString& path, const QByteArray& data) { return save_file_with_code(path, data).reason; }

save_outcome save_file_with_code(const QString& path, const QByteArray& data)
{
    const auto outcome = [](int error) { return save_outcome{error, error == 0 ? QString() : os_error_text(error)}; };
    int link_error = 0;
    const QByteArray target_name = end_of_links(QFile::encodeName(path), link_error);
    if (link_error != 0)
        return outcome(link_error);
    struct stat old {};
    const bool existed = ::stat(target_name.constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        return outcome(EISDIR);
    // The rename needs only the folder's permission; the file's own would never be asked, and a
    // file the user may not write would be replaced all the same. Who may write it is the
    // system's answer (mode bits, access lists). The superuser passes every such check, so for
    // it a file is read-only when nobody has a write bit for it: the mark a user set by hand.
    if (existed && ::geteuid() == 0 && (old.st_mode & 0222) == 0)
        return outcome(EACCES);
    if (existed && ::faccessat(AT_FDCWD, target_name.constData(), W_OK, AT_EACCESS) != 0)
        return outcome(errno);

    // Writing aside is the safer way, and keeps the content of the file's other hard links; it is
    // left only where it would take the file from its owner or group, or the folder refuses it.
    const bool may_write_in_place = existed && S_ISREG(old.st_mode);
    int failed = may_write_in_place && !rename_keeps_owner(old) ? refused_by_folder
                                                                : write_aside(target_name, data, existed, old);
    if (failed == refused_by_folder)
        failed = may_write_in_place ? write_in_place(target_name, data) : EACCES;
    return outcome(failed);
}

namespace {

// The names of a save's temporary files and of its copies; the first group is the name (or the
// start of the name) of the file they belong to.
const QRegularExpression& temp_pattern()
{
    static const QRegularExpression ours(QStringLiteral("^(.+)") + QRegularExpression::escape(temp_mark) +
                                         QStringLiteral("[0-9a-f]{8}$"));
    return ours;
}
const QRegularExpression& copy_pattern()
{
    static const QRegularExpression ours(QStringLiteral("^(.+)") + QRegularExpression::escape(copy_mark) +
                                         QStringLiteral("[0-9a-f]{8}$"));
    return ours;
}

// A copy left by a save in place that a crash cut off: its file may be half-written. The file
// gets the copy's content back (unless it holds it already), and only then the copy goes.
bool put_copy_back(const QString& copy, const QString& file)
{
    if (!QFileInfo(file).isFile())
        return false;
    // A save in place holds its file while its copy is there; such a copy is no crash's.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool in_use = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    if (in_use)
        return false;
    QByteArray old_content, now;
    if (!read_file(copy, old_content))
        return false;
    if ((!read_file(file, now) || now != old_content) && !save_file(file, old_content).isEmpty())
        return false;
    return QFile::remove(copy);
}

// The leftovers in `folder`; with `only_of` given, only those of the file of that name.
int remove_leftovers(const QString& folder, const QString& only_of)
{
    int removed = 0;
    const QDir dir(folder);
    const QByteArray only = QFile::encodeName(only_of);
    const auto files = [&dir] {
        return dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    };
    // Copies first: putting one back may itself leave a temporary file, which goes below.
    for (const QFileInfo& f : files())
        if (const QRegularExpressionMatch c = copy_pattern().match(f.fileName());
            !f.isSymLink() && c.hasMatch() && (only_of.isEmpty() || c.captured(1) == only_of) &&
            put_copy_back(f.absoluteFilePath(), dir.filePath(c.captured(1))))
            ++removed;
    for (const QFileInfo& f : files())
        if (const QRegularExpressionMatch m = temp_pattern().match(f.fileName());
            !f.isSymLink() && m.hasMatch() && (only.isEmpty() || only.startsWith(QFile::encodeName(m.captured(1)))) &&
            QFile::remove(f.absoluteFilePath()))
            ++removed;
    return removed;
}

} // namespace

int remove_leftover_saves(const QString& folder)
{
    // Only names a save makes: anything else in the folder is the user's.
    int removed = remove_leftovers(folder, QString());
    // A file saved through a link was written beside the end of the link's chain; there only the
    // leftovers of that file are the program's to remove.
    const QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)) {
        if (!f.isSymLink())
            continue;
        int error = 0;
        const QByteArray end = end_of_links(QFile::encodeName(f.absoluteFilePath()), error);
        if (error != 0)
            continue;
        const QFileInfo target(QFile::decodeName(end));
        removed += remove_leftovers(target.absolutePath(), target.fileName());
    }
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
