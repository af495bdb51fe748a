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

// The whole file into `out` (left as it was unless the file was read).
read_status read_whole_file(const QString& path, QByteArray& out);
// The same, decoded as read_text_file decodes.
read_status read_whole_text_file(const QString& path, QString& out);

// For tests: every read of `path` from now on fails as the operating system would with this errno
// (a disk error, say, on a file whose bytes are there); 0 ends it.
void simulate_read_error(const QString& path, int error_number);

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

// save_file, unless the file was found unreadable and not read since: then nothing is written and
// the reason comes back, as save_file gives its reasons. A save that fails asks whether the file
// can still be opened for reading; one that cannot is from then on known unreadable, so the next
// save reads it again first (its store's check) instead of writing blind.
QString guarded_save(const QString& path, const QByteArray& data);
QString guarded_save_text(const QString& path, const QString& text);

// For a command about to save `path`. Nothing to do (true) unless the file is known unreadable;
// then `reload` reads it again as its store always reads it, so that the store and its form take
// what the file holds. When the file reads now the user is told once that it was read again, and
// the answer is false: the command is not carried out on what memory held, the user repeats it on
// what is now shown. When it still cannot be read the answer is true, and the save that follows
// refuses with its reason and the way out.
bool read_again_before_save(const QString& path, const std::function<void()>& reload);

} // namespace platform
