#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

struct stat;

#include "platform/file_read.h"

// A store that the program reads from a file and writes back: the draw files, the type file and
// the program's own lists, layouts, schemes and templates. Every rule about such a file lives
// here once:
// - what the file was when it was read (missing, unreadable with its reason, or its identity:
//   device, inode, size, modification and change time), kept once per file for the whole run;
// - before a command changes the store: a file readable again, or changed by another program since
//   the store read it, is read again (the store takes it and shows it), the user is told once and
//   the command is not carried out; a file that still cannot be read is refused with the way out
//   for its reason;
// - the save: never past the reader's limit, never over a file known unreadable or changed
//   since (whatever it holds now, a file too large to read included), and a file gone since it
//   was read (deleted or moved away) is written anew from what the program holds and the user is
//   told so once. It is never replaced by a placeholder;
// - after the save, the store and the file agree: a refused save that left the file as read
//   leaves the store in step with it, and one that could not put the old content back is told,
//   the program's content then being the copy the next save writes.
namespace platform {

// Why a file that is there could not be read. Each has its own way out (way_out), so a caller
// tells them apart by this code, never by the words of the reason.
enum class read_fault : uint8_t {
    none,
    no_permission,
    folder_in_place,  // a folder stands where the file belongs
    not_regular,      // a pipe, a device, a socket
    not_a_folder,     // a plain file stands where a folder of the path belongs
    link_loop,        // links that go round, or more than the system follows
    too_large,        // larger than its reader takes
    out_of_memory,
    disk_error,
    cut_off,          // its last save in place was cut off by a crash: it may be half-written
    being_saved,      // another program held it against readers, or wrote it while it was read
    other,
};
// The code of the reason unread_reason gives (none while the file reads).
read_fault unread_fault(const QString& path);
read_fault read_fault_of(int error_number);
// What to do about a file that cannot be read for `fault` (a file larger than `limit`), without a
// stop at the end: "请先恢复这个文件的读取权限".
QString way_out(read_fault fault, qint64 limit);

// The largest file each kind of store reads, and so the largest it saves: the program never
// writes a file its own reader would refuse. The readers' constants (own_file_max_bytes,
// list_file_max_bytes, t_s_dm::file_max_bytes, type_file_max_bytes) are checked against it.
enum class file_kind : uint8_t { draws, types, own, list };
struct file_limit {
    file_kind kind;
    qint64 max_bytes;
};
inline constexpr file_limit file_limits[] = {
    // Some 12.7 million draws, far beyond any history, and memory a small machine has to spare.
    {file_kind::draws, qint64(1) << 30},
    // Eleven type names of the longest kind; a real type file is a few hundred bytes.
    {file_kind::types, qint64(2) << 20},
    // The program's own files other than the draw files: text files of some kilobytes
    // (indicators, layouts, schemes, templates, orders, indicator sets) and condition sets of 10 MB.
    {file_kind::own, qint64(64) << 20},
    // Lists the user imports: draw histories as text, combination and ticket lists (every
    // combination of six of 40 numbers is some 75 MB as a list).
    {file_kind::list, qint64(256) << 20},
};
constexpr qint64 limit_of(file_kind kind)
{
    for (const file_limit& l : file_limits)
        if (l.kind == kind)
            return l.max_bytes;
    return 0;
}
// The limit a store of `kind` reads and saves by: the table's, unless a test set another.
qint64 max_bytes(file_kind kind);
// For tests: the limit of `kind` is `bytes` (0: the table's again), so a save past a limit is
// tried without writing gigabytes.
void set_limit_for_tests(file_kind kind, qint64 bytes);
// A limit in words: "1 GB", "64 MB", "100 字节".
QString size_text(qint64 bytes);

// What identifies a file as it was read or saved: when any of it differs, the file was changed
// or replaced by someone else. The change time is there because no user can set it back: a
// rewrite of the same size whose modification time was put back (touch -r, rsync -t) still shows.
struct file_identity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified_ns = 0;
    qint64 changed_ns = 0;
    bool operator==(const file_identity&) const = default;
};
// A file's identity as the system's `stat` gives it.
file_identity identity_of(const struct stat& st);
// The file at `path` as it is now, without reading it: missing, unreadable (with the reason and
// its code; a file larger than `max_bytes` is unreadable as too large) or there, with its
// identity. Missing is what the reader would find: a path it cannot reach is unreadable.
struct file_look {
    read_status::kind_t kind = read_status::missing;
    QString reason;
    read_fault fault = read_fault::none;
    file_identity identity;
};
file_look look_at(const QString& path, qint64 max_bytes);
// The identity of the file at `path` when this run last read it whole or saved it (none when it
// was missing then, or never read).
std::optional<file_identity> identity_seen(const QString& path);
// A save of `path` succeeded: what the program holds is what the file holds now.
void note_saved(const QString& path, const QByteArray& data);
// True when the file differs from its identity as read or saved in its change time alone and
// still holds what the program read or saved (its mode, owner or links changed, not its content):
// its identity is then noted anew. A file whose content is not known is taken as changed.
bool only_its_change_time_moved(const QString& path, const file_identity& now);
// A save that did not happen left the file as it was read, though its change time (or more)
// moved: its identity now is the one the store knows, so the next command is carried out.
void note_identity(const QString& path);
// A save failed part way and the old content could not be put back: the file may hold neither
// what the program holds nor what it held. Until the next save succeeds, what the program holds
// is the good copy: the file is not read again over it, and the next save writes it whatever the
// file looks like. `copy` is where the old content was kept on disk meanwhile (may be empty).
void note_damaged(const QString& path, const QString& copy);
bool is_damaged(const QString& path);
QString damage_copy(const QString& path);
// Known unreadable from now on, as a read that failed this way would leave it.
void note_unreadable(const QString& path, const QString& reason, read_fault fault);
// Asked after a save that did not happen: a file that cannot be opened now is from then on known
// unreadable, so the next save reads it again first instead of writing blind.
void note_if_unreadable(const QString& path);

// Why a save did not happen. A caller that must tell failures apart looks at the code; the text
// is for the user.
enum class save_fault : uint8_t {
    none,
    unreadable,   // the file was found unreadable and has not been read since
    changed,      // changed by someone else since the store read it
    too_large,    // the file would pass what its reader takes
    write_failed, // the system refused or failed the write; the file is as it was read
    damaged,      // the write failed part way and the old content could not be put back
};
struct save_result {
    save_fault fault = save_fault::none;
    QString text;
    int error = 0;  // the system's errno of a failed write, for the way out that fits it
    bool ok() const { return fault == save_fault::none; }
};

class file_store {
public:
    // The messages name the file "文件" and what it holds "内容"; a draw file is a "数据文件"
    // holding "开奖数据".
    file_store(QString path, file_kind kind);
    // `again_words` name what the user repeats the command on once the file was read again
    // (empty: `content_words`).
    file_store(QString path, file_kind kind, QString file_words, QString content_words, QString again_words = QString());

    const QString& path() const { return path_; }
    // The largest file its reader takes, and so the largest file it saves.
    qint64 limit() const { return max_bytes(kind_); }

    // The whole file, as read_whole_file reads it, by the store's limit.
    read_status read(QByteArray& out) const;
    read_status read_text(QString& out) const;
    read_status read_into(const std::function<char*(qint64)>& room, qint64& size) const;

    // Asked before a command changes what the store holds of the file.
    enum class verdict {
        carry_on,    // the file is as the store read it (or missing: the save writes it anew)
        read_again,  // it was read again through `reload` and the user told: do not carry on
        unreadable,  // it cannot be read: refusal() says why and what to do
    };
    // `reload` reads the file as the store always reads it, takes what it holds and shows it.
    verdict before_save(const std::function<void()>& reload) const;
    // Why the file cannot be written while it cannot be read, and the way out for that reason.
    QString refusal() const;
    // The way out alone, for the reason the file cannot be read ("请先恢复这个文件的读取权限").
    QString way_out() const;

    save_result save(const QByteArray& data) const;
    save_result save_text(const QString& text) const;

private:
    QString path_;
    file_kind kind_;
    QString file_words_, content_words_;
    QString subject_words_;  // what is read again: "其中的内容", "开奖数据"
    QString again_words_;    // what the command is done again on: "内容", "数据"
};

} // namespace platform
