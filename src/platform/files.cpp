#include "platform/files.h"
#include "platform/file_errors.h"
#include "platform/file_read.h"
#include "platform/crash_copy.h"
#include "platform/save_io.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <vector>
#include <chrono>
#include <thread>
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
    open_file,   ::pread,        ::pwrite, reserve_room, ::ftruncate, ::fchown, ::fchmod,   ::fsetxattr,
    ::fremovexattr, ::fsync,     ::futimens, ::close,    ::rename,    ::link,   ::unlink,
};
save_calls calls = system_calls;

ssize_t failing_write(int, const void*, size_t, off_t)
{
    errno = g_simulated_write_error;
    return -1;
}

// The temporary file of a save, and the copy of the old content a save in place keeps until the
// new content is on disk: the target's name, a mark no user file carries, eight hex digits.
const QString& temp_mark = crash_copy::temp_infix;
const QString& copy_mark = crash_copy::copy_infix;

QByteArray hex_mark(const QString& mark)
{
    // From the system each time: a process forked from another would draw the other's names.
    return QFile::encodeName(mark +
                             QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0')));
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
// file to put it back into; empty where the folder takes no name that long. Never the name of a
// copy that is there (another crashed save's), which the rename would replace.
QByteArray copy_name(const QByteArray& target)
{
    const QByteArray folder = folder_of(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray mark = hex_mark(copy_mark);
        if (target.size() - folder.size() + mark.size() > longest_name(folder))
            return {};
        struct stat st {};
        if (::lstat(QByteArray(target + mark).constData(), &st) != 0 && errno == ENOENT)
            return target + mark;
    }
    return {};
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

// A value of an extended attribute of `file`: nothing when it went meanwhile, else the errno of a
// read that failed (`error`), so that no attribute the file had is dropped without a word.
std::optional<QByteArray> attribute(const QByteArray& file, const char* name, int& error)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t n = ::getxattr(file.constData(), name, nullptr, 0);
        if (n < 0) {
            error = errno == ENODATA ? 0 : errno;
            return std::nullopt;
        }
        QByteArray value(qsizetype(n), Qt::Uninitialized);
        const ssize_t got = ::getxattr(file.constData(), name, value.data(), size_t(n));
        if (got >= 0) {
            value.truncate(qsizetype(got));
            return value;
        }
        if (errno != ERANGE) {  // grown since it was measured: measured again
            error = errno == ENODATA ? 0 : errno;
            return std::nullopt;
        }
    }
    error = ERANGE;
    return std::nullopt;
}

// An attribute the new file cannot take because the process may not set it, or the file system
// keeps no such attribute, stays behind; the save is no less the user's for that.
bool attribute_left_out(int error) { return error == EPERM || error == EACCES || error == ENOTSUP || error == EINVAL; }

const char* const access_list_attribute = "system.posix_acl_access";

// An attribute the process may not read (another user's "trusted." ones, say) is not the file's
// to carry for this user; any other failure to list or read them is told, not passed over.
bool attribute_unseen(int error) { return error == EPERM || error == EACCES || error == ENOTSUP; }

// The old file's extended attributes on the new one: its access list above all, and whatever
// else the process may set. Called after the mode is set, which rewrites an access list's mask.
// Returns 0, or the errno of a read or write that failed.
int keep_attributes(int fd, const QByteArray& old_file)
{
    QByteArray names;
    for (int attempt = 0;; ++attempt) {
        const ssize_t n = ::listxattr(old_file.constData(), nullptr, 0);
        if (n < 0 && !attribute_unseen(errno))
            return errno;
        if (n <= 0)
            break;
        names.resize(qsizetype(n));
        const ssize_t got = ::listxattr(old_file.constData(), names.data(), size_t(n));
        if (got >= 0) {
            names.truncate(qsizetype(got));
            break;
        }
        names.clear();
        if (errno != ERANGE || attempt == 3)
            return errno;
    }
    bool had_access_list = false;
    for (const QByteArray& name : names.split('\0')) {
        // A save in place's mark says that one save of that file is running or was cut off; the
        // new file is whole, and carries none.
        if (name.isEmpty() || name == crash_copy::mark_name)
            continue;
        int error = 0;
        const std::optional<QByteArray> value = attribute(old_file, name.constData(), error);
        if (!value && error != 0 && !attribute_unseen(error))
            return error;
        had_access_list = had_access_list || (value && name == access_list_attribute);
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

// 0, or the errno of the write that failed; `wrote` tells whether any byte reached the file. The
// bytes go to the file from `base` on.
int write_at(int fd, QByteArrayView data, bool& wrote, off_t base = 0)
{
    // An empty content is written too, as a write of nothing: every save has its write, which a
    // disk (or a test) may refuse.
    qsizetype done = 0;
    for (;;) {
        const size_t asked = size_t(std::min<qsizetype>(data.size() - done, 1 << 30));
        const ssize_t w = save_io::again_if_interrupted(
            [&] { return calls.pwrite(fd, data.data() + done, asked, base + off_t(done)); });
        if (w < 0)
            return errno;
        // Nothing written of something asked, and no error: the disk takes no more, and asking
        // again would never end.
        if (w == 0 && asked > 0)
            return ENOSPC;
        wrote = wrote || w > 0;
        done += w;
        if (done >= data.size())
            return 0;
    }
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
int write_aside(const QByteArray& target, const QByteArray& data, bool existed, const struct stat& old, bool& restored)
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
        // rights the file system does not take) gets the file written in place. Without the new
        // file's owner and group known, the old ones could not be promised: no save.
        if (::fstat(fd, &now) != 0)
            failed = errno;
        else if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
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
        // Where the old name cannot be had back, the file holds the new content while the save
        // is not done: the caller keeps what it holds as the good copy and is told so.
        if (!kept.isEmpty()) {
            if (calls.rename(kept.constData(), target.constData()) != 0) {
                restored = false;
                calls.unlink(kept.constData());
            }
        } else if (!existed) {
            restored = calls.unlink(target.constData()) == 0;
        } else {
            restored = false;
        }
        return failed;
    }
    if (!kept.isEmpty())
        calls.unlink(kept.constData());
    return 0;
}

// ---- the copy a save in place keeps

// Where a save in place keeps its copy when the file's folder takes none.
QString g_copy_folder;

// The access list entries the copy needs: the file's own (or its mode as one), and reading for
// the file's owner, whom a copy made by another user no longer names as its owner.
enum : uint16_t { acl_user_obj = 0x01, acl_named_user = 0x02, acl_group_obj = 0x04, acl_named_group = 0x08,
                  acl_mask = 0x10, acl_other = 0x20 };
struct acl_item {
    uint16_t tag, perm;
    uint32_t id;
};
constexpr uint32_t acl_version = 2;

// 0, or the errno of a read or write of the copy's access list that failed. A file system that
// keeps no access lists keeps the mode alone: the copy is then readable as the file's mode lets
// the others read, and the mark on the file still tells its owner's start where the copy is.
int let_owner_read(int fd, const struct stat& file)
{
    if (file.st_uid == ::geteuid())
        return 0;
    std::vector<acl_item> items;
    char buffer[4096];
    const ssize_t n = ::fgetxattr(fd, access_list_attribute, buffer, sizeof buffer);
    if (n < 0 && errno != ENODATA)
        return crash_copy::attribute_not_kept(errno) ? 0 : errno;
    if (n >= 0) {
        if (n < 4 || (n - 4) % 8 != 0 || qFromLittleEndian<uint32_t>(buffer) != acl_version)
            return EINVAL;
        for (ssize_t at = 4; at < n; at += 8)
            items.push_back({qFromLittleEndian<uint16_t>(buffer + at), qFromLittleEndian<uint16_t>(buffer + at + 2),
                             qFromLittleEndian<uint32_t>(buffer + at + 4)});
    } else {
        items = {{acl_user_obj, uint16_t((file.st_mode >> 6) & 7), uint32_t(-1)},
                 {acl_group_obj, uint16_t((file.st_mode >> 3) & 7), uint32_t(-1)},
                 {acl_other, uint16_t(file.st_mode & 7), uint32_t(-1)}};
    }
    const auto named = std::find_if(items.begin(), items.end(),
                                    [&](const acl_item& i) { return i.tag == acl_named_user && i.id == file.st_uid; });
    if (named != items.end())
        named->perm |= 4;
    else
        items.push_back({acl_named_user, 4, uint32_t(file.st_uid)});
    // A list with named entries has a mask, which must let the owner's reading through.
    auto mask = std::find_if(items.begin(), items.end(), [](const acl_item& i) { return i.tag == acl_mask; });
    if (mask == items.end()) {
        uint16_t all = 0;
        for (const acl_item& i : items)
            if (i.tag == acl_named_user || i.tag == acl_group_obj || i.tag == acl_named_group)
                all |= i.perm;
        items.push_back({acl_mask, all, uint32_t(-1)});
    } else {
        mask->perm |= 4;
    }
    std::sort(items.begin(), items.end(), [](const acl_item& a, const acl_item& b) {
        return a.tag != b.tag ? a.tag < b.tag : a.id < b.id;
    });
    QByteArray value(4, '\0');
    qToLittleEndian<uint32_t>(acl_version, value.data());
    for (const acl_item& i : items) {
        char e[8];
        qToLittleEndian(i.tag, e);
        qToLittleEndian(i.perm, e + 2);
        qToLittleEndian(i.id, e + 4);
        value.append(e, 8);
    }
    if (calls.fsetxattr(fd, access_list_attribute, value.constData(), size_t(value.size()), 0) != 0)
        return crash_copy::attribute_not_kept(errno) ? 0 : errno;
    return 0;
}

// The copy under `copy`, complete and on disk before the target is touched: written under a
// temporary name (`temp_beside` names a file its temporary file is named after) and renamed, so a
// copy that is there is a whole one. Beside the file it gets the file's group, mode and access
// list, and reading for the file's owner, as a save aside gives its new file: whoever may write
// the file, and so may start after a crash of this save, may read it. In the saver's own folder
// (`own`) it is the saver's alone (0600), which is what lets the saver's start trust the name of
// the file it carries. 0 when made, refused_by_folder where the folder takes no new file, or an
// errno.
int write_copy(const QByteArray& copy, const QByteArray& temp_beside, const struct stat& file, const QByteArray& target,
               const QByteArray& header, const QByteArray& old_content, bool own)
{
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temp_name(temp_beside);
        fd = calls.open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return folder_refuses(errno) ? refused_by_folder : errno;
    }
    if (fd < 0)
        return EEXIST;
    // The header, then the old content: not joined first, which would hold the content once more.
    bool wrote = false;
    int failed = write_at(fd, header, wrote);
    if (failed == 0 && !old_content.isEmpty())
        failed = write_at(fd, old_content, wrote, off_t(header.size()));
    // Another group than the saver's is the saver's to give only among its own groups; the mode
    // and the access list then reach the others.
    if (!own) {
        if (failed == 0 && calls.fchown(fd, uid_t(-1), file.st_gid) != 0 && errno != EPERM)
            failed = errno;
        if (failed == 0 && calls.fchmod(fd, file.st_mode & 0777) != 0)
            failed = errno;
        if (failed == 0)
            failed = keep_attributes(fd, target);
        if (failed == 0)
            failed = let_owner_read(fd, file);
    }
    if (failed == 0 && calls.fsync(fd) != 0)
        failed = errno;
    if (const int closed = close_file(fd); closed != 0 && failed == 0)
        failed = closed;
    if (failed == 0 && calls.rename(temp.constData(), copy.constData()) != 0)
        failed = errno;
    else if (failed == 0 && (failed = sync_folder(copy)) != 0)
        calls.unlink(copy.constData());
    if (failed != 0)
        calls.unlink(temp.constData());
    return failed;
}

// The old content of `target` (as `file` is now, its room reserved for `data`) kept before a byte
// of it changes: beside it where its folder takes a new file, else in the folder keep_copies_in
// named. `copy` is where it went, empty when nowhere (0 too: then memory alone holds it); `p` is
// what the file's mark is to vouch for.
int keep_copy(const QByteArray& target, const struct stat& file, const QByteArray& old_content, const QByteArray& data,
              QByteArray& copy, crash_copy::plan& p)
{
    p = crash_copy::make(file, old_content, data, {});
    copy = copy_name(target);
    int failed =
        copy.isEmpty() ? refused_by_folder : write_copy(copy, target, file, target, p.header, old_content, false);
    if (failed == refused_by_folder && !g_copy_folder.isEmpty()) {
        p = crash_copy::make(file, old_content, data, QFile::encodeName(QFileInfo(QFile::decodeName(target)).absoluteFilePath()));
        const QByteArray away = QFile::encodeName(QDir(g_copy_folder).absolutePath()) + '/' + target.mid(folder_of(target).size());
        copy = copy_name(away);
        failed = copy.isEmpty() ? refused_by_folder : write_copy(copy, copy, file, target, p.header, old_content, true);
    }
    if (failed == 0 && !copy.startsWith('/'))
        copy = QFile::encodeName(QFileInfo(QFile::decodeName(copy)).absoluteFilePath());
    if (failed != 0)
        copy.clear();
    return failed == refused_by_folder ? 0 : failed;
}

// The `size` bytes of an open file (fewer when it shrank meanwhile: what is there is its
// content) through `pread`; 0 or the errno of the read that failed.
int read_whole(int fd, qint64 size, QByteArray& out, ssize_t (*pread)(int, void*, size_t, off_t))
{
    try {
        out.resize(qsizetype(size));
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    qsizetype got = 0;
    while (got < out.size()) {
        const ssize_t r =
            save_io::again_if_interrupted([&] { return pread(fd, out.data() + got, size_t(out.size() - got), off_t(got)); });
        if (r < 0)
            return errno;
        if (r == 0)
            break;
        got += r;
    }
    out.truncate(got);
    return 0;
}

// A save waits for another one of the same file (another copy of the program, a start putting a
// copy back, a reader) only briefly, and a reader for a save: the GUI thread is waiting too.
bool lock_briefly(int fd, int how)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (::flock(fd, how | LOCK_NB) == 0)
            return true;
        // A file system that keeps no locks has no other save to wait for.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return false;
}

// The file (open as `fd`, its lock held) keeps its inode, so its owner, group, mode, access list,
// other attributes and every hard link stay as they were. The copy is made and the file marked as
// being saved, then room for the new content is reserved, so a full disk refuses before a byte of
// the file changes; the mark goes once the new content is synced, and with it the save is done.
// A failure before that puts the old content, and the file's times, back, so that to the program
// and to any other the file is as it was; nothing after it is a failure of the save. The
// descriptor is closed when it returns. Where putting back fails too, `restored` is false and
// `copy_left` names the copy of the old content that stays on disk, which the mark the file keeps
// vouches for.
int write_in_place(int fd, const QByteArray& target, const QByteArray& data, bool& restored, QByteArray& copy_left)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
        const int error = S_ISREG(now.st_mode) ? errno : EISDIR;
        calls.close(fd);
        return error;
    }
    QByteArray before;
    if (const int error = read_whole(fd, now.st_size, before, calls.pread); error != 0) {
        calls.close(fd);
        return error;
    }

    QByteArray copy;
    crash_copy::plan plan;
    int failed = keep_copy(target, now, before, data, copy, plan);
    // A mark only where a copy is: a mark tells every start that the file's old content is in its
    // copy. Where the file system keeps no mark, only the saver's own start may put the copy back.
    bool marked = false;
    if (failed == 0 && !copy.isEmpty()) {
        failed = crash_copy::set_mark(fd, plan, copy, marked);
        if (failed == crash_copy::not_taken)
            failed = 0;
        else if (!marked && (failed == ENOSPC || failed == E2BIG))
            failed = no_room_for_mark;  // the attribute refused, not the mark's sync
    }
    // After the mark: where the file system cannot reserve without lengthening the file, a crash
    // here leaves it longer, and the mark has it cut back.
    if (failed == 0 && !data.isEmpty())
        failed = calls.reserve(fd, off_t(data.size()));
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
    // The mark goes once the new content is on disk, and before the copy: a copy whose file no
    // longer carries its mark is stale, never put back. Its going is the save's commit: from then
    // on every start takes the file for the new content, so nothing is undone after it. A copy
    // that cannot be removed, or whose going is not on disk, is such a stale copy, which the next
    // start removes.
    if (failed == 0 && marked) {
        failed = crash_copy::clear_mark(fd);
        // Taken off, its sync failing: gone for every reader and every start all the same.
        if (failed != 0 && !crash_copy::cut_off(fd))
            failed = 0;
        marked = failed != 0;
    }
    if (failed == 0 && !copy.isEmpty() && calls.unlink(copy.constData()) == 0)
        (void)sync_folder(copy);
    const struct timespec times[2] = {now.st_atim, now.st_mtim};
    if (failed != 0) {
        struct stat after {};
        const bool changed = wrote || ::fstat(fd, &after) != 0 || after.st_size != now.st_size;
        // Put back whatever the file holds, then the mark goes; a mark that stays keeps its copy,
        // which vouches for what the file is to hold.
        if ((!changed || crash_copy::put_back(fd, before)) && (!marked || crash_copy::clear_mark(fd) == 0)) {
            // The reservation and the putting back moved the modification time; put back, it
            // tells no program of a change that is not there. Only the owner may set it: another
            // user's refused save leaves it moved, and the store notes the file's identity anew.
            calls.futimens(fd, times);
            if (!copy.isEmpty())
                calls.unlink(copy.constData());
        } else {
            restored = false;
            copy_left = copy;
        }
        calls.close(fd);
        return failed;
    }
    // Past the commit: the content is synced and its mark gone, and a close that fails now (a
    // network file system) would be undone only by a write of the old content that no mark guards.
    (void)close_file(fd);
    return 0;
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
    case EWOULDBLOCK: return QStringLiteral("另一个程序正在保存这个文件，请稍后再试");
    case ENOMEM: return out_of_memory_text;
    case no_room_for_mark: return QStringLiteral("文件系统留给这个文件扩展属性的空间已经用完，放不下保存时要加在它上面的标记");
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

save_outcome save_file_with_code(const QString& path, const QByteArray& data, const still_as_read& check)
{
    const auto outcome = [](int error) {
        save_outcome o;
        o.error = error;
        o.reason = error == 0 ? QString() : os_error_text(error);
        return o;
    };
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

    // Both ways of saving hold the file's lock from before the file is compared with what its
    // store read until the rename or the last write, so that two saves of one file never cross:
    // the second one finds the first one's content and is refused as changed.
    int lock_fd = -1;
    int open_error = 0;  // why the file could not be opened for writing, where it could not
    if (existed && S_ISREG(old.st_mode)) {
        lock_fd = calls.open(target_name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        if (lock_fd < 0) {
            open_error = errno;
            lock_fd = calls.open(target_name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        }
        if (lock_fd < 0 && errno == ELOOP) {
            // A link put in its place since the chain was followed: another file now.
            save_outcome moved = outcome(EWOULDBLOCK);
            moved.changed = true;
            return moved;
        }
        if (lock_fd < 0)
            return outcome(errno);
        if (!lock_briefly(lock_fd, LOCK_EX)) {
            calls.close(lock_fd);
            return outcome(EWOULDBLOCK);
        }
    }
    const auto unlock = [&lock_fd] {
        if (lock_fd >= 0)
            calls.close(lock_fd);
        lock_fd = -1;
    };
    // What is compared is the file the lock is on, and it must still be the one at the name: one
    // replaced while the lock was waited for (a save aside of another program) is a change.
    struct stat locked {};
    struct stat at_name {};
    if (lock_fd >= 0) {
        if (::fstat(lock_fd, &locked) != 0 || ::stat(target_name.constData(), &at_name) != 0 ||
            locked.st_dev != at_name.st_dev || locked.st_ino != at_name.st_ino) {
            unlock();
            save_outcome moved = outcome(EWOULDBLOCK);
            moved.changed = true;
            return moved;
        }
        old = locked;
    } else if (existed != (::stat(target_name.constData(), &at_name) == 0)) {
        save_outcome moved = outcome(EWOULDBLOCK);
        moved.changed = true;
        return moved;
    }
    if (check && !check(lock_fd >= 0 ? &locked : nullptr)) {
        unlock();
        save_outcome moved = outcome(EWOULDBLOCK);
        moved.changed = true;
        return moved;
    }

    // Writing aside is the safer way, and keeps the content of the file's other hard links; it is
    // left only where it would take the file from its owner or group, or the folder refuses it.
    const bool may_write_in_place = existed && S_ISREG(old.st_mode);
    bool restored = true;
    QByteArray copy;
    int failed = may_write_in_place && !rename_keeps_owner(old) ? refused_by_folder
                                                                : write_aside(target_name, data, existed, old, restored);
    if (failed == refused_by_folder)
    {
        if (!may_write_in_place || open_error != 0) {
            failed = may_write_in_place ? open_error : EACCES;
        } else {
            // Its own to close: the last step of a save in place is the close of the file.
            const int fd = lock_fd;
            lock_fd = -1;
            failed = write_in_place(fd, target_name, data, restored, copy);
        }
    }
    unlock();
    save_outcome done = outcome(failed);
    done.checked = true;
    if (failed != 0) {
        done.restored = restored;
        done.copy = QFile::decodeName(copy);
    }
    return done;
}

void keep_copies_in(const QString& folder) { g_copy_folder = folder; }

QByteArray save_io::folder_of(const QByteArray& file) { return platform::folder_of(file); }
int save_io::write_at(int fd, QByteArrayView data, bool& wrote, off_t base) { return platform::write_at(fd, data, wrote, base); }
int save_io::sync_folder(const QByteArray& file) { return platform::sync_folder(file); }
int save_io::read_whole(int fd, qint64 size, QByteArray& out) { return platform::read_whole(fd, size, out, calls.pread); }
bool save_io::lock_briefly(int fd, int how) { return platform::lock_briefly(fd, how); }

leftover_report remove_leftover_saves(const QString& folder)
{
    leftover_report report;
    // Only names a save makes: anything else in the folder is the user's.
    crash_copy::settle(folder, QString(), report);
    // A file saved through a link was written beside the end of the link's chain; there only the
    // leftovers of that file are the program's to remove. A link under a leftover's name is no
    // file of the program's (it was told above), and a link into this folder was settled with it.
    const QDir dir(folder);
    const QString here = QDir(folder).canonicalPath();
    QSet<QString> settled;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)) {
        if (!f.isSymLink() || f.fileName().contains(copy_mark) || f.fileName().contains(temp_mark))
            continue;
        int error = 0;
        const QByteArray end = end_of_links(QFile::encodeName(f.absoluteFilePath()), error);
        if (error != 0)
            continue;
        const QFileInfo target(QFile::decodeName(end));
        const QString there = QDir(target.absolutePath()).canonicalPath();
        if (there == here || settled.contains(there + u'/' + target.fileName()))
            continue;
        settled.insert(there + u'/' + target.fileName());
        crash_copy::settle(target.absolutePath(), target.fileName(), report);
    }
    report.told.removeDuplicates();
    return report;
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
