#include "platform/file_read.h"
#include "platform/crash_copy.h"
#include "platform/file_store.h"
#include "platform/dialogs.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/save_io.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <iterator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace platform {

// The readers' own constants are the table's limits.
static_assert(own_file_max_bytes == limit_of(file_kind::own));
static_assert(list_file_max_bytes == limit_of(file_kind::list));
static_assert(any_file_max_bytes == limit_of(file_kind::draws));

namespace {

// How a change of a file's change time alone (its mode or owner set, a link added) is told from a
// change of its content since it was read or saved. Summing every read to tell it cost more than
// the read itself, for a case that seldom comes: the system tells of every write to a file it
// watches, so from the read on the file is watched instead, and only where that cannot be trusted
// is what was read summed.
struct content_mark {
    int watch = -1;          // the file's watch, or -1: the sum tells
    quint64 watched_at = 0;  // the count of writes told of when the read began
    std::optional<quint64> sum;
    bool known() const { return watch >= 0 || sum.has_value(); }
};

// The files this run watches for writes, one watch per file however many names it has. A network
// disk tells nothing of another machine's writes, so its files are summed instead; so does an
// overlay, whose watch is on the layer the file was read from while a write may go to another
// (into the upper layer, its times put back, unseen). A write through a shared mapping of the
// file is not told either: followed by its times put back, it goes unseen.
class content_watches {
public:
    static content_watches& instance()
    {
        static content_watches w;
        return w;
    }
    // `fd`'s file watched from now on (a mark whose writes are counted after this call), or no
    // mark when it cannot be watched.
    content_mark mark(int fd, const file_identity& id)
    {
        content_mark m;
        if (fd_ < 0 || !enabled_)
            return m;
        take_news();
        const QPair<quint64, quint64> key(id.device, id.inode);
        auto it = by_file_.constFind(key);
        if (it == by_file_.constEnd()) {
            if (!on_local_disk(fd))
                return m;
            // Through the descriptor, not the name: the file read, even when its name was given
            // to another since it was opened.
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
            const int wd = ::inotify_add_watch(fd_, self.constData(), IN_MODIFY);
            if (wd < 0)
                return m;
            it = by_file_.insert(key, wd);
            file_of_[wd] = key;
        }
        m.watch = it.value();
        m.watched_at = told_;
        return m;
    }
    // No write to the file told of since `m` was taken, nor one that may have been missed.
    bool unwritten_since(const content_mark& m)
    {
        take_news();
        return m.watch >= 0 && lost_at_ <= m.watched_at && last_write_.value(m.watch, 0) <= m.watched_at;
    }
    void enable(bool on) { enabled_ = on; }

private:
    content_watches() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

    // Only the disks whose every write passes through this machine's kernel onto the very file
    // watched.
    static bool on_local_disk(int fd)
    {
        struct statfs fs {};
        if (::fstatfs(fd, &fs) != 0)
            return false;
        static const unsigned long local[] = {
            0xEF53,      // ext2, ext3, ext4
            0x58465342,  // xfs
            0x9123683E,  // btrfs
            0x01021994,  // tmpfs
            0x858458F6,  // ramfs
            0xF2F52010,  // f2fs
            0x4D44,      // fat
            0x2011BAB0,  // exfat
            0x7366746E,  // ntfs3
            0x2FC12FC1,  // zfs
            0xCA451A4E,  // bcachefs
            0x3153464A,  // jfs
            0x52654973,  // reiserfs
        };
        for (const unsigned long t : local)
            if (static_cast<unsigned long>(fs.f_type) == t)
                return true;
        return false;
    }
    // Every event the system holds for this run, counted in order.
    void take_news()
    {
        alignas(struct inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = save_io::again_if_interrupted([&] { return ::read(fd_, buffer, sizeof buffer); });
            if (n <= 0) {
                // Events left unread are as good as lost: every file read so far counts as
                // written, never as unwritten.
                if (n < 0 && errno == EINTR)
                    lost_at_ = ++told_;
                return;
            }
            for (ssize_t at = 0; at < n;) {
                struct inotify_event e;
                std::memcpy(&e, buffer + at, sizeof e);
                at += ssize_t(sizeof e) + ssize_t(e.len);
                if (e.mask & IN_Q_OVERFLOW) {
                    // The end of a watch may be among the lost: a file met again is watched anew,
                    // lest a new file on a freed inode be taken for one still watched.
                    lost_at_ = ++told_;
                    by_file_.clear();
                    file_of_.clear();
                    continue;
                }
                last_write_[e.wd] = ++told_;
                // Gone with its file or its disk: a file met again is watched anew.
                if (e.mask & IN_IGNORED)
                    by_file_.remove(file_of_.take(e.wd));
            }
        }
    }

    int fd_;
    bool enabled_ = true;
    quint64 told_ = 0;
    quint64 lost_at_ = 0;  // when the system dropped events
    QHash<QPair<quint64, quint64>, int> by_file_;
    QHash<int, QPair<quint64, quint64>> file_of_;
    QHash<int, quint64> last_write_;
};

// What this run knows of each file it read or saved: the reason it was found unreadable (empty
// while it reads), and its identity as last read or saved. One GUI thread uses it.
struct file_record {
    QString reason;
    read_fault fault = read_fault::none;
    std::optional<file_identity> seen;
    // How a change of the file's content since it was last read or saved is told.
    content_mark content;
    // Left by a save of the program's own that failed part way and could not put the old
    // content back: what the program holds is the good copy, and the next save writes it.
    bool damaged = false;
    QString damage_copy;  // the old content kept on disk meanwhile
};
QHash<QString, file_record>& records()
{
    static QHash<QString, file_record> files;
    return files;
}

QString key_of(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// A file another program holds against readers, or writes while it is read: the words of a save
// refused for the same cause.
QString being_saved_text() { return os_error_text(EWOULDBLOCK); }

QHash<QString, int>& simulated_errors()
{
    static QHash<QString, int> errors;
    return errors;
}

std::array<qint64, std::size(file_limits)>& limits_for_tests()
{
    static std::array<qint64, std::size(file_limits)> limits{};
    return limits;
}

// One read of up to `n` bytes, made again when a signal cut it off, as a write is: the bytes
// read, 0 at the end, or -1 with the system's error in `failed`.
ssize_t read_piece(int fd, char* to, size_t n, int& failed)
{
    const ssize_t got = save_io::again_if_interrupted([&] { return ::read(fd, to, n); });
    if (got < 0)
        failed = errno;
    return got;
}

read_status note(const QString& path, read_status::kind_t kind, const QString& reason, read_fault fault,
                 const file_identity& identity = {}, const content_mark& content = {})
{
    read_status s;
    s.kind = kind;
    s.reason = reason;
    const QString key = key_of(path);
    if (kind == read_status::unreadable) {
        file_record& r = records()[key];
        s.newly = r.reason.isEmpty();
        // What the program last read of it stays what it holds.
        r.reason = reason;
        r.fault = fault;
    } else if (kind == read_status::read) {
        file_record r;
        r.seen = identity;
        r.content = content;
        records()[key] = r;
    } else {
        // Missing when read: there is nothing of it to keep.
        records().remove(key);
    }
    return s;
}

} // namespace

file_identity identity_of(const struct stat& st)
{
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec),
            qint64(st.st_ctim.tv_sec) * 1000000000 + qint64(st.st_ctim.tv_nsec)};
}

namespace {

constexpr quint64 sum_prime = 0x100000001b3ull;

quint64 sum_step(quint64 h, quint64 w)
{
    h = (h ^ w) * sum_prime;
    return h ^ (h >> 31);
}

quint64 sum_word(const char* p)
{
    quint64 w = 0;
    std::memcpy(&w, p, 8);
    return w;
}

} // namespace

void content_sum::add(const char* p, qint64 n)
{
    length_ += n;
    if (held_ > 0) {
        const qint64 take = std::min<qint64>(n, block - held_);
        std::memcpy(block_ + held_, p, size_t(take));
        held_ += int(take);
        p += take;
        n -= take;
        if (held_ < block)
            return;
        held_ = 0;
        add_blocks(block_, 1);
    }
    add_blocks(p, n / block);
    p += n / block * block;
    held_ = int(n % block);
    std::memcpy(block_, p, size_t(held_));
}

quint64 content_sum::value() const
{
    quint64 h = quint64(length_);
    for (const quint64 lane : lanes_)
        h = sum_step(h, lane);
    for (int i = 0; i < held_; ++i)
        h = (h ^ quint64(uint8_t(block_[i]))) * sum_prime;
    return h;
}

// The chains as eight locals: held in an array the compiler keeps them in memory, or spreads them
// over vector registers without a 64-bit multiply, at half the speed.
void content_sum::add_blocks(const char* p, qint64 blocks)
{
    quint64 a0 = lanes_[0], a1 = lanes_[1], a2 = lanes_[2], a3 = lanes_[3];
    quint64 a4 = lanes_[4], a5 = lanes_[5], a6 = lanes_[6], a7 = lanes_[7];
    for (; blocks > 0; --blocks, p += block) {
        a0 = sum_step(a0, sum_word(p));
        a1 = sum_step(a1, sum_word(p + 8));
        a2 = sum_step(a2, sum_word(p + 16));
        a3 = sum_step(a3, sum_word(p + 24));
        a4 = sum_step(a4, sum_word(p + 32));
        a5 = sum_step(a5, sum_word(p + 40));
        a6 = sum_step(a6, sum_word(p + 48));
        a7 = sum_step(a7, sum_word(p + 56));
    }
    const quint64 lanes[] = {a0, a1, a2, a3, a4, a5, a6, a7};
    std::memcpy(lanes_, lanes, sizeof lanes_);
}

quint64 content_sum_of(const char* p, qint64 n)
{
    content_sum s;
    s.add(p, n);
    return s.value();
}

qint64 max_bytes(file_kind kind)
{
    for (size_t i = 0; i < std::size(file_limits); ++i)
        if (file_limits[i].kind == kind)
            return limits_for_tests()[i] > 0 ? limits_for_tests()[i] : file_limits[i].max_bytes;
    return any_file_max_bytes;
}

void set_limit_for_tests(file_kind kind, qint64 bytes)
{
    for (size_t i = 0; i < std::size(file_limits); ++i)
        if (file_limits[i].kind == kind)
            limits_for_tests()[i] = bytes;
}

QString size_text(qint64 bytes)
{
    if (bytes > 0 && bytes % (qint64(1) << 30) == 0)
        return QString::number(bytes >> 30) + QStringLiteral(" GB");
    if (bytes > 0 && bytes % (qint64(1) << 20) == 0)
        return QString::number(bytes >> 20) + QStringLiteral(" MB");
    if (bytes > 0 && bytes % (qint64(1) << 10) == 0)
        return QString::number(bytes >> 10) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" 字节");
}

read_fault read_fault_of(int error_number)
{
    switch (error_number) {
    case EACCES:
    case EPERM: return read_fault::no_permission;
    case EISDIR: return read_fault::folder_in_place;
    case ENOTDIR: return read_fault::not_a_folder;
    case ELOOP: return read_fault::link_loop;
    case ENOMEM: return read_fault::out_of_memory;
    case EIO: return read_fault::disk_error;
    default: break;
    }
    return read_fault::other;
}

QString way_out(read_fault fault, qint64 limit)
{
    switch (fault) {
    case read_fault::no_permission: return QStringLiteral("请先恢复这个文件的读取权限");
    case read_fault::folder_in_place: return QStringLiteral("请先把占了它位置的同名文件夹移走或改名");
    case read_fault::not_regular: return QStringLiteral("请先把占了它位置的这个非普通文件（管道、设备等）移走或改名");
    case read_fault::not_a_folder: return QStringLiteral("请先把路径中占了文件夹位置的那个普通文件移走或改名");
    case read_fault::link_loop: return QStringLiteral("请先修正指向它的符号链接，使链接不再成环");
    case read_fault::too_large:
        return QStringLiteral("程序只读入不超过") + size_text(limit) +
               QStringLiteral("的这种文件，请先把它移走，或换成一份不超过这个大小的文件");
    case read_fault::out_of_memory: return QStringLiteral("请先关闭一些其他程序，腾出内存");
    case read_fault::disk_error: return QStringLiteral("请先检查这个文件所在的磁盘");
    case read_fault::cut_off: return QStringLiteral("请先让那次保存的用户启动程序，用保存前留下的备份把它恢复");
    case read_fault::being_saved: return QStringLiteral("请等另一个程序保存完这个文件");
    case read_fault::none:
    case read_fault::other: break;
    }
    return QStringLiteral("请先排除上面的原因");
}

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

void watch_writes_for_tests(bool on) { content_watches::instance().enable(on); }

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
    read_fault fault = read_fault::none;
    qint64 size = 0;
    file_identity identity;
};

// How long an opening holds the file's lock: a look at it takes none; a read shares it until the
// descriptor is closed, waiting as a save waits for a save that holds it now.
enum class lock_hold { none, for_the_read };

opening open_regular(const QString& path, lock_hold hold = lock_hold::none)
{
    opening o;
    o.kind = read_status::unreadable;
    if (!simulated_errors().isEmpty())
        if (const int e = simulated_errors().value(key_of(path)); e != 0 && QFileInfo::exists(path)) {
            o.reason = read_error_text(e);
            o.fault = read_fault_of(e);
            return o;
        }
    const QByteArray name = QFile::encodeName(path);
    // Not blocking on a pipe put where a file belongs; a regular file ignores the flag.
    o.fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (o.fd < 0) {
        const int e = errno;
        // Only ENOENT is a file that is not there: ENOTDIR is a plain file standing where a
        // folder of the path belongs, and the program must not take that for an empty start.
        if (e == ENOENT) {
            o.kind = read_status::missing;
        } else {
            o.reason = read_error_text(e);
            o.fault = read_fault_of(e);
        }
        return o;
    }
    struct stat st {};
    const auto stat_failed = [&] {
        const int e = errno;
        o.reason = read_error_text(e);
        o.fault = read_fault_of(e);
    };
    if (::fstat(o.fd, &st) != 0) {
        stat_failed();
    } else if (S_ISDIR(st.st_mode)) {
        o.reason = read_error_text(EISDIR);
        o.fault = read_fault::folder_in_place;
    } else if (!S_ISREG(st.st_mode)) {
        o.reason = QStringLiteral("不是普通文件");
        o.fault = read_fault::not_regular;
    } else if (hold == lock_hold::for_the_read && !save_io::lock_briefly(o.fd, LOCK_SH)) {
        // Held against readers (by a save, or by whoever took the lock) after the wait: what it
        // holds now may be the start of one content and the end of another.
        o.reason = being_saved_text();
        o.fault = read_fault::being_saved;
    } else if (hold == lock_hold::for_the_read && ::fstat(o.fd, &st) != 0) {
        stat_failed();  // as it is under the lock, after a save that ended while it was waited for
    } else if (crash_copy::cut_off(o.fd) && (hold == lock_hold::for_the_read || !crash_copy::saving_now(o.fd))) {
        // Half-written, perhaps: whatever it holds is no whole content. A look that takes no lock
        // finds a save running now in the mark's place, and leaves the file to that save's lock:
        // a save of this program waits for it and compares under it, and a read waits for it.
        o.reason = crash_copy::cut_off_reason();
        o.fault = read_fault::cut_off;
    } else {
        o.kind = read_status::read;
        o.size = qint64(st.st_size);
        o.identity = identity_of(st);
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
    // A file changed while it was read may hold neither its old content nor its new. The lock,
    // shared through the read, keeps the program's saves out; a writer that takes no lock (an
    // editor) is seen by the identity after the read: the file is read again, and taken only as
    // it was at the opening and still is after the read, never as it was at a last try.
    constexpr int reads_max = 3;
    for (int attempt = 1;; ++attempt) {
        size = 0;
        const opening o = open_regular(path, lock_hold::for_the_read);
        if (o.fd < 0)
            return note(path, o.kind, o.reason, o.fault);
        const int fd = o.fd;
        // Watched before the first byte is read: a write while it is read counts as a change.
        content_mark mark = content_watches::instance().mark(fd, o.identity);
        int failed = 0;
        read_fault fault = read_fault::none;
        // Judged before any memory is taken: the size a file claims costs nothing to make (a
        // sparse file), the memory for it would.
        QString refusal;
        if (o.size > max_bytes) {
            refusal = too_large_text;
            fault = read_fault::too_large;
        }
        char* at = nullptr;
        if (refusal.isEmpty()) {
            qint64 capacity = o.size;
            qint64 got = 0;
            try {
                at = room(capacity);
                for (;;) {
                    if (got == capacity) {
                        // Where the file ended when it was opened: more only if it grew meanwhile.
                        char more[1 << 16];
                        const ssize_t n = read_piece(fd, more, sizeof more, failed);
                        if (n <= 0)
                            break;
                        if (got + n > max_bytes) {
                            refusal = too_large_text;
                            fault = read_fault::too_large;
                            break;
                        }
                        capacity = std::min(max_bytes, std::max({got + n, 2 * capacity, qint64(sizeof more)}));
                        at = room(capacity);
                        std::memcpy(at + got, more, size_t(n));
                        got += n;
                        continue;
                    }
                    const ssize_t n = read_piece(fd, at + got, size_t(std::min<qint64>(capacity - got, 1 << 30)), failed);
                    if (n <= 0)
                        break;  // shorter now than when it was opened: what is there is the file
                    got += n;
                }
            } catch (const std::bad_alloc&) {
                refusal = out_of_memory_text;
                fault = read_fault::out_of_memory;
            }
            size = got;
        }
        struct stat st {};
        const bool same = ::fstat(fd, &st) == 0 && identity_of(st) == o.identity;
        ::close(fd);
        if (failed != 0) {
            refusal = read_error_text(failed);
            fault = read_fault_of(failed);
        }
        if (!refusal.isEmpty()) {
            size = 0;
            return note(path, read_status::unreadable, refusal, fault);
        }
        if (same) {
            if (mark.watch < 0)
                mark.sum = content_sum_of(at, size);
            return note(path, read_status::read, QString(), read_fault::none, o.identity, mark);
        }
        // Still changing after the last try: not taken, and read again at the next command.
        if (attempt == reads_max) {
            size = 0;
            return note(path, read_status::unreadable, being_saved_text(), read_fault::being_saved);
        }
    }
}

read_status read_whole_file(const QString& path, QByteArray& out, qint64 max_bytes)
{
    QByteArray bytes;
    qint64 size = 0;
    const read_status s = read_whole_file_into(
        path, max_bytes,
        [&bytes](qint64 n) {
            // Exactly the file's size at first: a resize of an empty array asks for room to grow,
            // which for a file of some megabytes is a fresh mapping every read faults in page by
            // page. Only a file that grows while it is read needs more.
            if (bytes.isEmpty())
                bytes = QByteArray(qsizetype(n), Qt::Uninitialized);
            else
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

QString unread_reason(const QString& path) { return records().value(key_of(path)).reason; }

read_fault unread_fault(const QString& path) { return records().value(key_of(path)).fault; }

std::optional<file_identity> identity_seen(const QString& path) { return records().value(key_of(path)).seen; }

void note_unreadable(const QString& path, const QString& reason, read_fault fault)
{
    note(path, read_status::unreadable, reason, fault);
}

file_look look_at(const QString& path, qint64 max_bytes)
{
    file_look l;
    const opening o = open_regular(path);
    l.kind = o.kind;
    l.reason = o.reason;
    l.fault = o.fault;
    if (o.fd < 0)
        return l;
    ::close(o.fd);
    l.identity = o.identity;
    if (o.size > max_bytes) {
        l.kind = read_status::unreadable;
        l.reason = too_large_text;
        l.fault = read_fault::too_large;
    }
    return l;
}

void note_identity(const QString& path)
{
    const QString key = key_of(path);
    if (!records().contains(key))
        return;
    const opening o = open_regular(path);
    if (o.fd >= 0) {
        file_record& r = records()[key];
        // The save's own writes, undone, are no change of what was read.
        if (r.content.watch >= 0) {
            content_mark mark = content_watches::instance().mark(o.fd, o.identity);
            r.content = mark.watch >= 0 ? mark : content_mark{};
        }
        ::close(o.fd);
        r.seen = o.identity;
    }
}

bool only_its_change_time_moved(const QString& path, const file_identity& now)
{
    const QString key = key_of(path);
    const file_record r = records().value(key);
    if (!r.seen || !r.content.known())
        return false;
    file_identity as_seen = *r.seen;
    as_seen.changed_ns = now.changed_ns;
    if (as_seen != now)
        return false;
    if (r.content.watch >= 0) {
        if (!content_watches::instance().unwritten_since(r.content))
            return false;
        records()[key].seen = now;
        return true;
    }
    // Read in pieces: a large file is summed without holding it twice.
    const opening o = open_regular(path);
    if (o.fd < 0)
        return false;
    content_sum sum;
    std::vector<char> piece(1 << 20);
    int failed = 0;
    for (;;) {
        const ssize_t n = read_piece(o.fd, piece.data(), piece.size(), failed);
        if (n <= 0)
            break;
        // A regular file reads short only at its end; a piece cut short before it would only
        // make the file count as changed, which is the safe side.
        sum.add(piece.data(), n);
    }
    struct stat st {};
    const bool same = ::fstat(o.fd, &st) == 0 && identity_of(st) == now;
    ::close(o.fd);
    if (failed != 0 || !same || sum.value() != *r.content.sum)
        return false;
    records()[key].seen = now;
    return true;
}

void note_damaged(const QString& path, const QString& copy)
{
    file_record& r = records()[key_of(path)];
    r.damaged = true;
    if (!copy.isEmpty())
        r.damage_copy = copy;
}

bool is_damaged(const QString& path) { return records().value(key_of(path)).damaged; }

QString damage_copy(const QString& path) { return records().value(key_of(path)).damage_copy; }

void note_saved(const QString& path, const QByteArray& data)
{
    const opening o = open_regular(path);
    file_record r;
    if (o.fd >= 0) {
        ::close(o.fd);
        r.seen = o.identity;
        // A save costs far more than a sum of what it wrote, which also tells of a write by
        // another program in the moment after the save.
        r.content.sum = content_sum_of(data.constData(), data.size());
    }
    records().insert(key_of(path), r);
}

QString unreadable_file_text(const QString& path, const QString& reason, const QString& kind, const QString& meanwhile)
{
    return QStringLiteral("无法读取") + kind + QStringLiteral("“") + path + QStringLiteral("”：") + reason +
           QStringLiteral("。") + meanwhile + QStringLiteral("文件保持原样，在能读取它之前不会写入它。");
}

QString unread_refusal(const QString& reason)
{
    return QStringLiteral("这个文件存在但无法读取（") + reason + QStringLiteral("），为了不丢失其中的内容，没有写入它");
}

// Only the opening is tried, not the whole read; a file that opens proves nothing about its
// content, so a mark it already has stays.
void note_if_unreadable(const QString& path)
{
    const opening o = open_regular(path);
    if (o.fd >= 0)
        ::close(o.fd);
    else if (o.kind == read_status::unreadable)
        note(path, read_status::unreadable, o.reason, o.fault);
}

} // namespace platform
