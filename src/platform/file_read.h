#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// Reading the files the program later writes back. A file that is not there is missing, and the
// program may create it; a file that is there but cannot be read (no permission, a folder in its
// place, a disk error) still holds what the user put in it. Such a file is never taken as empty:
// from the read that failed until a read of it succeeds, guarded_save refuses to write it, so
// whatever the program holds in memory cannot replace what the file holds.
namespace platform {

struct read_status {
    enum kind_t { read, missing, unreadable };
    kind_t kind = missing;
    QString reason;        // the system's reason, for an unreadable file
    bool newly = false;    // unreadable, and not already known to be since it was last read
    bool ok() const { return kind == read; }
    bool is_missing() const { return kind == missing; }
    bool is_unreadable() const { return kind == unreadable; }
};

// The largest file each reader takes. A larger file is not read at all: it is unreadable, with the
// reason too_large_text, and kept as any unreadable file is; so no file, however large (a sparse
// one, say), makes the program take more memory than its reader allows. A file that fits but
// finds no memory is unreadable with the reason out_of_memory_text.
//
// The program's own files other than the draw files: text files of some kilobytes (indicators,
// layouts, schemes, templates, orders, indicator sets) and condition sets of 10 MB.
constexpr qint64 own_file_max_bytes = qint64(64) << 20;
// Lists the user imports: draw histories as text, combination and ticket lists (every
// combination of six of 40 numbers is some 75 MB as a list).
constexpr qint64 list_file_max_bytes = qint64(256) << 20;
// More than any reader takes: the draw file's limit. Where a reader names no limit of its own.
constexpr qint64 any_file_max_bytes = qint64(1) << 30;
inline const QString too_large_text = QStringLiteral("文件过大");
inline const QString out_of_memory_text = QStringLiteral("内存不足");

// The whole file into `out` (left as it was unless the file was read), unless it is larger than
// `max_bytes`. The read holds the file's lock shared from before its first byte to its last,
// waiting for it as a save does (about two seconds): a file still held after that (a save of
// another program writing it, or anyone who took its lock), or one that changed while each of
// three reads read it, is unreadable with the reason os_error_text(EWOULDBLOCK); one that
// carries a save's mark is unreadable as cut off, whoever holds the lock. Neither is taken as a
// content, and both are read again at the next command that would save them.
read_status read_whole_file(const QString& path, QByteArray& out, qint64 max_bytes);
// The same, decoded as read_text_file decodes.
read_status read_whole_text_file(const QString& path, QString& out, qint64 max_bytes);
// The same into memory the reader keeps its content in, so the file is not held twice: `room(n)`
// gives a place for n bytes that keeps what was put there before (asked first for the size the
// file has, and for more only when the file grows while it is read; it may throw
// std::bad_alloc), and `size` becomes how many bytes were read. When the read fails, what was put
// there is no file content.
read_status read_whole_file_into(const QString& path, qint64 max_bytes, const std::function<char*(qint64)>& room,
                                 qint64& size);

// For tests: every read of `path` from now on fails as the operating system would with this errno
// (a disk error, say, on a file whose bytes are there); 0 ends it.
void simulate_read_error(const QString& path, int error_number);
// For tests: with false, no file read from now on is watched for writes, as on a network disk:
// what was read is summed instead, to tell a change of its content from one of its mode or links.
void watch_writes_for_tests(bool on);

// Why a read failed, in Chinese, for an errno value.
QString read_error_text(int error_number);

// Empty when nothing stops a write of `path`; else the reason: the file was found unreadable and
// has not been read since.
QString unread_reason(const QString& path);

// The message of a read that found the file unreadable: the kind of file and its name, the
// reason, what the program does without it (`meanwhile`, ending in "；"), and that the file is
// kept as it is.
QString unreadable_file_text(const QString& path, const QString& reason, const QString& kind = QStringLiteral("文件"),
                             const QString& meanwhile = QString());
// The reason a guarded save gives for a file that could not be read.
QString unread_refusal(const QString& reason);

// A program's own file saved by the rules of file_store (file_store.h): nothing is written over a
// file found unreadable and not read since, over one changed by another program since it was read,
// or past its reader's limit; a file gone since it was read is written anew and told. The reason
// comes back, as save_file gives its reasons; empty on success.
QString guarded_save(const QString& path, const QByteArray& data);

// For a command about to save `path` (file_store::before_save). Nothing to do (true) while the
// file is as its store read it, or is gone; when it is readable again or was changed by another
// program since, `reload` reads it again as its store always reads it, so that the store and its
// form take what the file holds, the user is told once, and the answer is false: the command is
// not carried out on what memory held, the user repeats it on what is now shown. When it cannot be
// read the answer is true, and the save that follows refuses with its reason and the way out.
bool read_again_before_save(const QString& path, const std::function<void()>& reload);

// A sum of a content, to tell whether a file still holds what the program read or wrote; no one
// is expected to choose contents against it. Taken in pieces of any length, it is the sum of the
// whole. Eight chains side by side over 64-byte blocks, so a save or read pays about the time
// memory takes to deliver the bytes instead of one multiply's latency per word; each step is
// one-to-one in its word, so a change of any one word always changes the sum.
class content_sum {
public:
    void add(const char* p, qint64 n);
    quint64 value() const;

private:
    static constexpr int block = 64;
    void add_blocks(const char* p, qint64 blocks);
    quint64 lanes_[8] = {0xcbf29ce484222325ull, 1, 2, 3, 4, 5, 6, 7};
    char block_[block] = {};
    int held_ = 0;
    qint64 length_ = 0;
};
quint64 content_sum_of(const char* p, qint64 n);

} // namespace platform
