#include "platform/crash_copy.h"
#include "platform/file_errors.h"
#include "platform/file_read.h"
#include "platform/save_io.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace platform::crash_copy {

namespace {

// The copy: magic, nonce, the file's device and inode as the save found it, the old content's
// length, the new content's length and sum, the length of the file's name and the name (empty
// beside the file), then the old content.
constexpr char copy_magic_2[8] = {'V', 'Z', 'C', 'O', 'P', 'Y', '0', '2'};
// The mark: magic, the copy's nonce, the digest of the copy, then where the copy is.
constexpr char mark_magic[8] = {'V', 'Z', 'M', 'A', 'R', 'K', '0', '1'};
constexpr qsizetype nonce_bytes = 16;
constexpr qsizetype digest_bytes = 32;
constexpr qsizetype header_fixed = 8 + nonce_bytes + 6 * 8;
constexpr qsizetype named_file_max = PATH_MAX;
constexpr qsizetype mark_max = 8 + nonce_bytes + digest_bytes + PATH_MAX;

struct copy_fields {
    QByteArray nonce;
    quint64 device = 0, inode = 0;
    qint64 old_size = 0, new_size = 0;
    quint64 new_sum = 0;
    QByteArray file;
    qsizetype length = 0;  // of the header
};

struct mark_fields {
    QByteArray nonce, digest, copy;
    QByteArray raw;  // the whole value
};

void append_u64(QByteArray& out, quint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

// The header from the first bytes of a copy; false for anything no save wrote.
bool decode_fields(QByteArrayView b, copy_fields& h)
{
    if (b.size() < header_fixed || std::memcmp(b.data(), copy_magic_2, sizeof copy_magic_2) != 0)
        return false;
    qsizetype at = 8;
    h.nonce = b.sliced(at, nonce_bytes).toByteArray();
    at += nonce_bytes;
    quint64 v[6];
    for (quint64& x : v) {
        x = qFromLittleEndian<quint64>(b.data() + at);
        at += 8;
    }
    h.device = v[0];
    h.inode = v[1];
    if (v[2] > quint64(any_file_max_bytes) || v[3] > quint64(any_file_max_bytes) || v[5] > quint64(named_file_max) ||
        v[5] > quint64(b.size() - at))
        return false;
    h.old_size = qint64(v[2]);
    h.new_size = qint64(v[3]);
    h.new_sum = v[4];
    h.file = b.sliced(at, qsizetype(v[5])).toByteArray();
    // A named file is an absolute name and nothing else.
    if (!h.file.isEmpty() && (!h.file.startsWith('/') || h.file.contains('\0')))
        return false;
    h.length = at + qsizetype(v[5]);
    return true;
}

bool decode_mark(QByteArrayView v, mark_fields& m)
{
    if (v.size() < 8 + nonce_bytes + digest_bytes || std::memcmp(v.data(), mark_magic, sizeof mark_magic) != 0)
        return false;
    m.nonce = v.sliced(8, nonce_bytes).toByteArray();
    m.digest = v.sliced(8 + nonce_bytes, digest_bytes).toByteArray();
    m.copy = v.sliced(8 + nonce_bytes + digest_bytes).toByteArray();
    return true;
}

QByteArray digest_of(QByteArrayView header, QByteArrayView old)
{
    QCryptographicHash h(QCryptographicHash::Blake2b_256);
    h.addData(header);
    h.addData(old);
    return h.result();
}

enum class mark_state { none, present, not_kept, unreadable };

mark_state read_mark(int fd, mark_fields& m)
{
    char value[mark_max];
    const ssize_t n = ::fgetxattr(fd, mark_name, value, sizeof value);
    if (n < 0) {
        if (errno == ENODATA)
            return mark_state::none;
        if (attribute_not_kept(errno))
            return mark_state::not_kept;
        // Longer than any mark a save sets: a mark all the same, of no copy.
        return errno == ERANGE ? mark_state::present : mark_state::unreadable;
    }
    if (!decode_mark(QByteArrayView(value, n), m))
        m = {};
    m.raw = QByteArray(value, n);
    return mark_state::present;
}

// ---- what the start says

// A name as the user is shown it: the program found it in a folder or made it from such a name,
// and whoever made the file chose it, so nothing in it may pass for the message's own text.
QString shown(const QByteArray& native_name)
{
    QString name = QDir::toNativeSeparators(QFile::decodeName(native_name));
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u'?';
    return QStringLiteral("“") + name + QStringLiteral("”");
}

QString named_like_a_copy(const QByteArray& copy) { return shown(copy) + QStringLiteral("的名字像是本程序保存时留下的备份，但"); }

QString cut_words() { return QStringLiteral("上次保存时被中断，可能只写了一部分；"); }

// A leftover the start could not read, whatever it is.
QString unreadable_leftover(const QByteArray& copy, int error)
{
    return QStringLiteral("保存前留下的备份") + shown(copy) + QStringLiteral("无法读取（") + read_error_text(error) +
           QStringLiteral("），没有用它恢复任何文件，它保持原样。");
}

// ---- why a cut-off file's copy cannot be used, one text each, with what the file holds and
// the way out

QString kept_unread() { return QStringLiteral("在此之前程序不会把它当作完整的内容读入，也不会写入它。"); }

QString copy_gone_words(const QByteArray& file, const QByteArray& copy)
{
    return QStringLiteral("文件") + shown(file) + cut_words() +
           (copy.isEmpty() ? QStringLiteral("找不到保存前留下的备份")
                           : QStringLiteral("保存前留下的备份") + shown(copy) + QStringLiteral("已经不在了（被改名、移走或删除）")) +
           QStringLiteral("，无法恢复保存前的内容。");
}

QString copy_unreadable_text(const QByteArray& file, const QByteArray& copy, int error)
{
    return QStringLiteral("文件") + shown(file) + cut_words() + QStringLiteral("保存前留下的备份") + shown(copy) +
           QStringLiteral("这次启动的用户无法读取（") + read_error_text(error) +
           QStringLiteral("），所以没有用它恢复这个文件，备份保持原样。请让能读取备份的用户（通常是做那次保存的用户）启动程序，"
                          "程序会用它把文件恢复成保存前的内容；") +
           kept_unread();
}

QString copy_not_vouched_text(const QByteArray& file, const QByteArray& copy, const QString& why)
{
    return QStringLiteral("文件") + shown(file) + cut_words() + QStringLiteral("它上面的标记不能为保存前留下的备份") + shown(copy) +
           QStringLiteral("担保（") + why +
           QStringLiteral("），所以没有用这个备份恢复它，也没有删除备份。") + kept_unread() +
           QStringLiteral("如果这个文件是你保存的，请比较它和备份的内容，自己决定保留哪一个；不是你的文件可以不理会。");
}

QString another_users_save_text(const QByteArray& file, const QByteArray& copy)
{
    return QStringLiteral("文件") + shown(file) + cut_words() + QStringLiteral("那次保存是另一个用户做的，保存前的内容在") + shown(copy) +
           QStringLiteral("中，这次启动的用户无法使用它，要等那次保存的用户启动程序时才能用它恢复这个文件。") + kept_unread();
}

QString not_for_this_file() { return QStringLiteral("备份记下的是另一个文件"); }
QString damaged_words() { return QStringLiteral("备份不完整或已损坏"); }

// ---- the folder's entries

const QRegularExpression& copy_names()
{
    static const QRegularExpression ours(QStringLiteral("^(.+)") + QRegularExpression::escape(copy_infix) +
                                         QStringLiteral("[0-9a-f]{8}$"));
    return ours;
}
const QRegularExpression& temp_names()
{
    static const QRegularExpression ours(QStringLiteral("^(.+)") + QRegularExpression::escape(temp_infix) +
                                         QStringLiteral("[0-9a-f]{8}$"));
    return ours;
}

using inode_key = QPair<quint64, quint64>;
inode_key inode_of(const struct stat& st) { return {quint64(st.st_dev), quint64(st.st_ino)}; }

// A folder and a copy of the running user's alone: nobody else may have put the copy there or
// changed it. (With an access list, the mode's group bits are its mask, so no entry writes.)
bool only_mine(const struct stat& copy, const QByteArray& folder)
{
    struct stat f {};
    return copy.st_uid == ::geteuid() && (copy.st_mode & 077) == 0 &&
           ::stat(folder.isEmpty() ? "." : folder.constData(), &f) == 0 && f.st_uid == ::geteuid() &&
           (f.st_mode & 022) == 0;
}

// The sum of an open file's content as content_sum takes it, and its length; false when it could
// not be read.
bool sum_of_file(int fd, quint64& sum, qint64& length)
{
    content_sum s;
    std::vector<char> piece(1 << 20);
    off_t at = 0;
    for (;;) {
        const ssize_t n = save_io::again_if_interrupted([&] { return ::pread(fd, piece.data(), piece.size(), at); });
        if (n < 0)
            return false;
        if (n == 0)
            break;
        s.add(piece.data(), n);
        at += n;
    }
    sum = s.value();
    length = qint64(at);
    return true;
}

// Whether the open file holds exactly `content`.
bool holds(int fd, QByteArrayView content)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size != content.size())
        return false;
    QByteArray now;
    return save_io::read_whole(fd, st.st_size, now) == 0 && QByteArrayView(now) == content;
}

// A leftover opened to be read, never through a link, never waiting on a pipe, a regular file of
// no more than a copy can be: the descriptor, or -1 with what the user is told.
int open_leftover(const QByteArray& copy, struct stat& st, QString& told, int* open_error = nullptr)
{
    if (::lstat(copy.constData(), &st) != 0)
        return -1;  // gone meanwhile: nothing to tell
    if (S_ISLNK(st.st_mode)) {
        told = named_like_a_copy(copy) + QStringLiteral("它是一个符号链接，不是备份；程序没有理会它，它保持原样。");
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        told = named_like_a_copy(copy) + QStringLiteral("它不是普通文件（管道、设备等），程序没有读取它，它保持原样。");
        return -1;
    }
    if (st.st_size > header_max() + any_file_max_bytes) {
        told = named_like_a_copy(copy) + QStringLiteral("它比程序留下的任何备份都大，程序没有读取它，它保持原样。");
        return -1;
    }
    const int fd = ::open(copy.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat opened {};
    if (fd < 0 || ::fstat(fd, &opened) != 0 || inode_of(opened) != inode_of(st) || !S_ISREG(opened.st_mode)) {
        const int e = errno;
        if (fd >= 0)
            ::close(fd);
        else if (e != ENOENT)
            told = unreadable_leftover(copy, e);
        if (fd < 0 && open_error)
            *open_error = e;
        return -1;
    }
    st = opened;
    return fd;
}

// The header of an open leftover, read first and alone: 0, the errno of a read that failed, or
// -1 for bytes no save wrote.
int read_fields(int fd, const struct stat& st, copy_fields& h)
{
    QByteArray head;
    if (const int e = save_io::read_whole(fd, std::min<qint64>(st.st_size, header_max()), head); e != 0)
        return e;
    return decode_fields(head, h) ? 0 : -1;
}

// The file a leftover belongs to, opened for reading without following a link: -1 with what the
// user is told when it is not there or no regular file.
int open_target(const QByteArray& file, const QByteArray& copy, struct stat& st, QString& told)
{
    const int fd = ::open(file.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        told = e == ENOENT ? QString(QStringLiteral("文件") + shown(file) + QStringLiteral("已经不在了，上次被中断的保存留下的备份") +
                                         shown(copy) + QStringLiteral("保持原样。"))
                           : QStringLiteral("文件") + shown(file) + QStringLiteral("无法打开（") + read_error_text(e) +
                                 QStringLiteral("），没有用备份") + shown(copy) + QStringLiteral("恢复它。文件和备份都保持原样。");
        return -1;
    }
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) {
        told = named_like_a_copy(copy) + QStringLiteral("它所属的") + shown(file) +
               QStringLiteral("不是普通文件（可能是符号链接），程序没有用它恢复任何文件。两者都保持原样。");
        return -1;
    }
    const int rfd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat opened {};
    if (rfd < 0 || ::fstat(rfd, &opened) != 0 || inode_of(opened) != inode_of(st)) {
        const int e = errno;
        if (rfd >= 0)
            ::close(rfd);
        told = QStringLiteral("文件") + shown(file) + QStringLiteral("无法读取（") + read_error_text(e) +
               QStringLiteral("），没有用备份") + shown(copy) + QStringLiteral("恢复它。文件和备份都保持原样。");
        return -1;
    }
    return rfd;
}

// Whether the copy's header records the file as found: a copy serves that file alone.
bool made_for(const copy_fields& h, const struct stat& file) { return h.device == quint64(file.st_dev) && h.inode == quint64(file.st_ino); }

// Puts the vouched copy back into `file` (as found at `as_found`) under its lock: whatever the
// file holds, it gets the old content, cut to the old length. Only the file the copy's header
// records gets it, and only then does the copy go. A save that holds the lock right now is no
// crash's; a mark gone meanwhile is a save done meanwhile. True when the copy went.
bool restore(const QByteArray& file, const struct stat& as_found, const QByteArray& copy, const copy_fields& h,
             QByteArrayView old, const mark_fields& mark, QString& told)
{
    if (!made_for(h, as_found)) {
        told = copy_not_vouched_text(file, copy, not_for_this_file());
        return false;
    }
    const save_calls& calls = save_call_table();
    const int fd = calls.open(file.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) {
        // A start that may read the file but not write it: the reason is the writing.
        told = QStringLiteral("文件") + shown(file) + cut_words() + QStringLiteral("但无法用保存前留下的备份") + shown(copy) +
               QStringLiteral("恢复它（") + os_error_text(errno) + QStringLiteral("）。文件和备份都保持原样。");
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || inode_of(st) != inode_of(as_found) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        calls.close(fd);
        return false;
    }
    mark_fields now;
    if (read_mark(fd, now) != mark_state::present || now.nonce != mark.nonce || now.digest != mark.digest) {
        calls.close(fd);
        return false;
    }
    const bool untouched = holds(fd, old);
    if (!untouched && !put_back(fd, old)) {
        const int e = errno;
        calls.close(fd);
        told = QStringLiteral("文件") + shown(file) + cut_words() + QStringLiteral("用保存前留下的备份") + shown(copy) +
               QStringLiteral("恢复它时出错（") + os_error_text(e) + QStringLiteral("）。备份保持原样，下次启动时会再试。");
        return false;
    }
    if (const int e = clear_mark(fd); e != 0) {
        calls.close(fd);
        told = QStringLiteral("文件") + shown(file) + cut_words() + QStringLiteral("用保存前留下的备份") + shown(copy) +
               QStringLiteral("恢复它时出错（") + os_error_text(e) + QStringLiteral("）。备份保持原样，下次启动时会再试。");
        return false;
    }
    calls.close(fd);
    const QString put = QStringLiteral("文件") + shown(file) +
                        QStringLiteral("上次保存时被中断，只写了一部分；已经用保存前留下的备份把它恢复成了保存前的内容");
    if (calls.unlink(copy.constData()) != 0) {
        // The mark is gone, so the copy is only stale now: the next start of its owner removes it.
        told = untouched ? QString()
                         : QString(put + QStringLiteral("，备份") + shown(copy) + QStringLiteral("没能删除，下次启动时会再删除它。"));
        return false;
    }
    (void)save_io::sync_folder(copy);
    if (!untouched)
        told = put + QStringLiteral("。");
    return true;
}

// A copy of the running user's own whose file carries no mark of it: its save was done (the mark
// goes before the copy) or the file was saved since. Where the file system keeps no marks, only
// the content can tell, and a file that is neither the old content nor the new stays with its
// copy. True when the copy went.
bool remove_own(int file_fd, const QByteArray& file, int copy_fd, const struct stat& copy_st, const QByteArray& copy,
                const copy_fields& h, bool marks_kept, QString& told)
{
    quint64 sum = 0;
    qint64 length = 0;
    const bool read = sum_of_file(file_fd, sum, length);
    const bool is_new = read && length == h.new_size && sum == h.new_sum;
    if (!marks_kept && !is_new) {
        QByteArray bytes;
        const bool is_old = copy_st.st_size == h.length + h.old_size && save_io::read_whole(copy_fd, copy_st.st_size, bytes) == 0 &&
                            holds(file_fd, QByteArrayView(bytes).sliced(h.length));
        if (!is_old) {
            told = QStringLiteral("文件") + shown(file) +
                   QStringLiteral("上次保存时可能被中断；它所在的文件系统记不下保存是否完成，程序无法确认它是否只写了一部分，所以没有用保存前留下的备份") +
                   shown(copy) + QStringLiteral("恢复它。文件和备份都保持原样，请比较两者后自己决定保留哪一个。");
            return false;
        }
    }
    if (save_call_table().unlink(copy.constData()) != 0) {
        told = QStringLiteral("保存前留下的过时备份") + shown(copy) + QStringLiteral("没能删除（") + os_error_text(errno) +
               QStringLiteral("）；文件") + shown(file) + QStringLiteral("保持现在的内容，下次启动时会再删除这个备份。");
        return false;
    }
    (void)save_io::sync_folder(copy);
    if (is_new)
        told = QStringLiteral("文件") + shown(file) +
               QStringLiteral("上次保存时在新内容全部写入之后被中断；文件保持新的内容，保存前留下的备份已经删除。");
    else if (marks_kept)
        told = QStringLiteral("文件") + shown(file) +
               QStringLiteral("在上次被中断的保存之后又被保存或改动过；文件保持现在的内容，那次保存前留下的过时备份已经删除。");
    return true;
}

struct settling {
    leftover_report& report;
    QSet<inode_key> told_of;  // files already told of in this folder
    QSet<QByteArray> copies;  // the copies in this folder, by their whole names
    const QByteArray& folder;
    const QStringList& names;        // the folder's entries
    std::optional<QSet<inode_key>> inodes;  // theirs, once asked for

    // Whether a file of this folder, under any name, is the one with this device and inode.
    bool has_file_of(const copy_fields& h)
    {
        if (!inodes) {
            inodes.emplace();
            for (const QString& name : names)
                if (struct stat st {}; ::lstat(QByteArray(folder + QFile::encodeName(name)).constData(), &st) == 0 && S_ISREG(st.st_mode))
                    inodes->insert(inode_of(st));
        }
        return inodes->contains({h.device, h.inode});
    }
};

// The file beside a copy that carries a mark naming exactly that copy: its key, for a copy the
// start cannot read.
bool marked_for(const QByteArray& file, const QByteArray& copy, inode_key& key)
{
    const int fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    mark_fields mark;
    const bool named = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && read_mark(fd, mark) == mark_state::present && mark.copy == copy;
    ::close(fd);
    key = inode_of(st);
    return named;
}

void settle_copy(const QByteArray& folder, const QByteArray& name, const QByteArray& file_name, settling& s)
{
    const QByteArray copy = folder + name;
    QString told;
    const auto tell = [&] {
        if (!told.isEmpty())
            s.report.told << told;
    };
    struct stat cst {};
    int open_error = 0;
    const int cfd = open_leftover(copy, cst, told, &open_error);
    if (cfd < 0) {
        // The copy of a cut-off file beside it that this user may not read: told for the file.
        inode_key key;
        if (open_error != 0 && open_error != ENOENT && marked_for(folder + file_name, copy, key)) {
            s.told_of.insert(key);
            s.report.cut_off << QFile::decodeName(folder + file_name);
            told = copy_unreadable_text(folder + file_name, copy, open_error);
        }
        return tell();
    }
    copy_fields h;
    if (const int e = read_fields(cfd, cst, h); e != 0) {
        ::close(cfd);
        told = e > 0 ? unreadable_leftover(copy, e)
                     : QStringLiteral("保存前留下的备份") + shown(copy) + QStringLiteral("不完整或已损坏，没有用它恢复文件") +
                           shown(folder + file_name) + QStringLiteral("。文件和备份都保持原样。");
        return tell();
    }
    const bool mine = only_mine(cst, folder);
    // A copy names its file only from a folder of the user's own; anywhere else its file is the
    // one beside it that its own name gives.
    if (!h.file.isEmpty() && !mine) {
        ::close(cfd);
        told = named_like_a_copy(copy) + QStringLiteral("不能确认是能写入它所属文件的用户留下的，所以没有用它恢复任何文件。它保持原样，不需要时可以删除。");
        return tell();
    }
    const QByteArray file = h.file.isEmpty() ? folder + file_name : h.file;
    struct stat fst {};
    const int ffd = open_target(file, copy, fst, told);
    if (ffd < 0) {
        ::close(cfd);
        return tell();
    }
    // Made for another file of this folder (renamed since, or the copy was put here): neither
    // used nor removed, whoever made it. One whose file is in this folder no more (replaced by a
    // save written aside) is judged below by the mark the file of its name carries, never used.
    const bool for_it = made_for(h, fst);
    if (!for_it && (!h.file.isEmpty() || s.has_file_of(h))) {
        ::close(ffd);
        ::close(cfd);
        told = named_like_a_copy(copy) + QStringLiteral("它记下的是另一个文件，不是") + shown(file) +
               QStringLiteral("，所以没有用它恢复任何文件，也没有删除它。它保持原样，不需要时可以删除。");
        return tell();
    }
    mark_fields mark;
    const mark_state state = read_mark(ffd, mark);
    if (for_it && state == mark_state::present && mark.nonce == h.nonce) {
        s.told_of.insert(inode_of(fst));
        QByteArray bytes;
        const int e = cst.st_size == h.length + h.old_size ? save_io::read_whole(cfd, cst.st_size, bytes) : 0;
        ::close(cfd);
        const bool vouched = e == 0 && judge(bytes, mark.raw) == judged::vouched;
        ::close(ffd);
        if (e != 0)
            told = copy_unreadable_text(file, copy, e);
        else if (!vouched)
            told = copy_not_vouched_text(file, copy, damaged_words());
        else if (restore(file, fst, copy, h, QByteArrayView(bytes).sliced(h.length), mark, told)) {
            ++s.report.removed;
            return tell();
        }
        if (!told.isEmpty())
            s.report.cut_off << QFile::decodeName(file);
        return tell();
    }
    // A save in place holds its file's lock from before its copy is made until the copy is gone:
    // a copy whose file is locked now is that save's, its mark not set yet, and is left to it.
    // Held shared meanwhile, the lock keeps a new save from starting while the copy is judged.
    if (::flock(ffd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        s.told_of.insert(inode_of(fst));
        ::close(ffd);
        ::close(cfd);
        return;
    }
    if (cst.st_uid == ::geteuid() && state != mark_state::unreadable) {
        if (remove_own(ffd, file, cfd, cst, copy, h, state != mark_state::not_kept, told))
            ++s.report.removed;
    } else {
        told = named_like_a_copy(copy) + QStringLiteral("文件") + shown(file) +
               QStringLiteral("上没有那次保存的标记，不能确认它是能写入这个文件的用户留下的，所以没有用它恢复文件。文件和它都保持原样，不需要时可以删除。");
    }
    ::close(ffd);
    ::close(cfd);
    tell();
}

// A copy's place as a mark names it, when it is one a save could have named: an absolute name
// whose last part is a copy's name.
bool copy_place(const QByteArray& named)
{
    if (!named.startsWith('/') || named.contains('\0') || named.size() > PATH_MAX)
        return false;
    const QString name = QFile::decodeName(named.mid(named.lastIndexOf('/') + 1));
    return copy_names().match(name).hasMatch() && QFile::encodeName(QFile::decodeName(named)) == named;
}

// The folder of a name, for stat.
QByteArray folder_path(const QByteArray& name)
{
    const QByteArray folder = save_io::folder_of(name);
    return folder.isEmpty() ? QByteArray(".") : folder;
}

// Whether two names are in one folder, whatever the names of the folders.
bool same_folder(const QByteArray& a, const QByteArray& b)
{
    struct stat fa {}, fb {};
    return ::stat(folder_path(a).constData(), &fa) == 0 && ::stat(folder_path(b).constData(), &fb) == 0 && inode_of(fa) == inode_of(fb);
}

// A file that carries a save's mark and whose copy was not beside it. The copy the mark names
// is put back only from a folder and a copy nobody but the running user may write (the program
// folder), and only when its header, read first and alone, records this very file and the
// mark's save; anything else is told for its own cause, and nothing is written or removed. A
// copy that is gone is asked about at the start when the running user may write the file.
void settle_marked(const QByteArray& file, settling& s)
{
    const int fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    mark_fields mark;
    const bool marked = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !s.told_of.contains(inode_of(st)) &&
                        read_mark(fd, mark) == mark_state::present && !saving_now(fd);
    ::close(fd);
    if (!marked)
        return;
    // Its copy is in this folder under another file's name (the file was renamed since): told
    // with that copy.
    if (s.copies.contains(mark.copy))
        return;
    s.told_of.insert(inode_of(st));
    const QByteArray& copy = mark.copy;
    const auto tell = [&](const QString& told) {
        s.report.told << told;
        s.report.cut_off << QFile::decodeName(file);
    };
    const auto not_vouched = [&](const QString& why) { tell(copy_not_vouched_text(file, copy, why)); };
    const auto gone = [&](const QByteArray& named) {
        if (::faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) == 0)
            s.report.gone.push_back({QFile::decodeName(file), copy_gone_words(file, named)});
        else
            tell(copy_gone_words(file, named) + QStringLiteral("能写入这个文件的用户启动程序时，可以选择按它现在的内容读入；") +
                 kept_unread());
    };
    if (copy.isEmpty())
        return gone(copy);
    if (!copy_place(copy))
        return not_vouched(QStringLiteral("标记记下的不是本程序的备份"));
    const bool beside = same_folder(copy, file);
    struct stat cst {};
    if (::lstat(copy.constData(), &cst) != 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            return gone(copy);
        struct stat folder {};
        if (!beside && ::stat(folder_path(copy).constData(), &folder) == 0 && folder.st_uid != ::geteuid())
            tell(another_users_save_text(file, copy));
        else
            tell(copy_unreadable_text(file, copy, e));
        return;
    }
    // In this folder under a name of its own: settled with the copies here.
    if (beside)
        return;
    if (!S_ISREG(cst.st_mode))
        return not_vouched(QStringLiteral("它不是普通文件"));
    if (cst.st_uid != ::geteuid())
        return tell(another_users_save_text(file, copy));
    if (!only_mine(cst, save_io::folder_of(copy)))
        return not_vouched(QStringLiteral("它不在这个文件旁边，也不在只有这次启动的用户能写入的文件夹里"));
    QString told;
    const int cfd = open_leftover(copy, cst, told);
    if (cfd < 0) {
        if (!told.isEmpty())
            tell(told);
        return;
    }
    copy_fields h;
    const int e = read_fields(cfd, cst, h);
    QByteArray bytes;
    int read = 0;
    if (e == 0 && made_for(h, st) && h.nonce == mark.nonce && cst.st_size == h.length + h.old_size)
        read = save_io::read_whole(cfd, cst.st_size, bytes);
    ::close(cfd);
    if (e > 0 || read != 0)
        tell(copy_unreadable_text(file, copy, e > 0 ? e : read));
    else if (e < 0)
        not_vouched(damaged_words());
    else if (!made_for(h, st))
        not_vouched(not_for_this_file());
    else if (h.nonce != mark.nonce)
        not_vouched(QStringLiteral("备份是另一次保存留下的"));
    else if (judge(bytes, mark.raw) != judged::vouched)
        not_vouched(damaged_words());
    else if (restore(file, st, copy, h, QByteArrayView(bytes).sliced(h.length), mark, told)) {
        ++s.report.removed;
        if (!told.isEmpty())
            s.report.told << told;
    } else if (!told.isEmpty())
        tell(told);
}

} // namespace

qsizetype header_max() { return header_fixed + named_file_max; }

plan make(const struct stat& file, QByteArrayView old_content, QByteArrayView new_content, const QByteArray& names_file)
{
    plan p;
    p.nonce.resize(nonce_bytes);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(p.nonce.data()), nonce_bytes / 4);
    p.header = QByteArray(copy_magic_2, sizeof copy_magic_2) + p.nonce;
    for (const quint64 v : {quint64(file.st_dev), quint64(file.st_ino), quint64(old_content.size()), quint64(new_content.size()),
                            content_sum_of(new_content.data(), new_content.size()), quint64(names_file.size())})
        append_u64(p.header, v);
    p.header += names_file;
    p.digest = digest_of(p.header, old_content);
    return p;
}

bool attribute_not_kept(int error) { return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS; }

int set_mark(int fd, const plan& p, const QByteArray& at, bool& set)
{
    const QByteArray value = QByteArray(mark_magic, sizeof mark_magic) + p.nonce + p.digest + at;
    if (value.size() > mark_max)
        return ENAMETOOLONG;
    const save_calls& calls = save_call_table();
    if (calls.fsetxattr(fd, mark_name, value.constData(), size_t(value.size()), 0) != 0)
        return attribute_not_kept(errno) ? not_taken : errno;
    set = true;
    // On disk before a byte of the file changes, as the copy is.
    return calls.fsync(fd) == 0 ? 0 : errno;
}

int clear_mark(int fd)
{
    const save_calls& calls = save_call_table();
    if (calls.fremovexattr(fd, mark_name) != 0 && errno != ENODATA)
        return errno;
    return calls.fsync(fd) == 0 ? 0 : errno;
}

bool put_back(int fd, QByteArrayView old_content)
{
    const save_calls& calls = save_call_table();
    bool wrote = false;
    if (const int e = save_io::write_at(fd, old_content, wrote); e != 0) {
        errno = e;
        return false;
    }
    return calls.ftruncate(fd, off_t(old_content.size())) == 0 && calls.fsync(fd) == 0;
}

// The lock tells nothing here: anyone who may read the file may take it, and a save's own mark
// stands for a file half-written all the same.
bool cut_off(int fd) { return ::fgetxattr(fd, mark_name, nullptr, 0) >= 0; }

bool saving_now(int fd)
{
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    ::flock(fd, LOCK_UN);
    return false;
}

QString cut_off_reason() { return QStringLiteral("上次保存时被中断，可能只写了一部分"); }

int read_as_it_is(const QString& path, qint64 max_bytes, QByteArray& out)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    const int e = ::fstat(fd, &st) != 0      ? errno
                  : !S_ISREG(st.st_mode)     ? EISDIR
                  : st.st_size > max_bytes   ? EFBIG
                                             : save_io::read_whole(fd, st.st_size, out);
    ::close(fd);
    return e;
}

QString take_as_it_is(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    const auto refused = [&](const QString& why) {
        return QStringLiteral("文件") + shown(file) + QStringLiteral("没有按它现在的内容读入（") + why +
               QStringLiteral("）；它仍带着那次被中断的保存的标记，程序不会读入也不会写入它，下次启动时会再问。");
    };
    const save_calls& calls = save_call_table();
    const int fd = calls.open(file.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0)
        return refused(os_error_text(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISREG(st.st_mode) ? errno : EISDIR;
        calls.close(fd);
        return refused(os_error_text(e));
    }
    if (!save_io::lock_briefly(fd)) {
        calls.close(fd);
        return refused(QStringLiteral("另一个程序正在保存这个文件"));
    }
    mark_fields mark;
    const mark_state state = read_mark(fd, mark);
    struct stat copy {};
    QString why;
    if (state == mark_state::present && !mark.copy.isEmpty() && ::lstat(mark.copy.constData(), &copy) == 0)
        why = QStringLiteral("保存前留下的备份") + shown(mark.copy) + QStringLiteral("又出现了，下次启动时会用它处理这个文件");
    else if (state == mark_state::present || state == mark_state::unreadable)
        if (const int e = clear_mark(fd); e != 0)
            why = os_error_text(e);
    calls.close(fd);
    return why.isEmpty() ? QString() : refused(why);
}

judged judge(QByteArrayView copy_bytes, QByteArrayView mark)
{
    mark_fields m;
    if (!decode_mark(mark, m))
        return judged::not_vouched;
    copy_fields h;
    if (!decode_fields(copy_bytes.first(std::min(copy_bytes.size(), header_max())), h))
        return judged::damaged;
    if (h.nonce != m.nonce)
        return judged::not_vouched;
    if (copy_bytes.size() != h.length + h.old_size)
        return judged::damaged;
    return digest_of(copy_bytes.first(h.length), copy_bytes.sliced(h.length)) == m.digest ? judged::vouched : judged::damaged;
}

void settle(const QString& folder, const QString& only_of, leftover_report& report)
{
    QByteArray where = QFile::encodeName(QDir(folder).absolutePath());
    if (!where.endsWith('/'))
        where += '/';
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                     QDir::Name);
    settling s{report, {}, {}, where, names, {}};
    // Copies first: putting one back may itself leave a temporary file, which goes below.
    for (const QString& name : names)
        if (const QRegularExpressionMatch c = copy_names().match(name);
            c.hasMatch() && (only_of.isEmpty() || c.captured(1) == only_of)) {
            s.copies.insert(where + QFile::encodeName(name));
            settle_copy(where, QFile::encodeName(name), QFile::encodeName(c.captured(1)), s);
        }
    // A file still marked whose copy is not beside it: the mark tells of it. (One whose copy is
    // beside it was told of with its copy.)
    for (const QString& name : names) {
        if ((!only_of.isEmpty() && name != only_of) || copy_names().match(name).hasMatch() ||
            temp_names().match(name).hasMatch())
            continue;
        const QByteArray file = where + QFile::encodeName(name);
        struct stat st {};
        if (::lstat(file.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::lgetxattr(file.constData(), mark_name, nullptr, 0) >= 0)
            settle_marked(file, s);
    }
    const QByteArray only = QFile::encodeName(only_of);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = temp_names().match(name);
        if (!m.hasMatch() || (!only.isEmpty() && !only.startsWith(QFile::encodeName(m.captured(1)))))
            continue;
        const QByteArray temp = where + QFile::encodeName(name);
        struct stat st {};
        if (::lstat(temp.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(temp.constData()) == 0)
            ++report.removed;
    }
}

} // namespace platform::crash_copy
