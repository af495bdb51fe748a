#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/stat.h>

#include "platform/file_errors.h"

// The copy of the old content a save in place keeps until the new content is on disk, the mark it
// sets on the file meanwhile, and the one rule by which a copy is ever put back.
//
// The save marks the file itself before a byte of it changes: an extended attribute in the
// "user." space, which the system lets only a user who may write the file set. The mark holds a
// random nonce, a digest of the whole copy (its header, which repeats the nonce, and the old
// content) and where the copy is. It goes once the new content is synced, before the copy goes.
// So a file that still carries a mark was cut off in the middle of its save, whatever its blocks
// hold; and a copy is put back only when its file carries the mark that vouches for exactly these
// bytes: nobody who may merely create files beside it can make one that is. The file a copy goes
// back into is the one its own name gives, in its own folder, never a path written inside it, and
// it is opened without following links. The one exception is a copy in a folder of the running
// user's own that nobody else may write (the program folder, where a save keeps its copy when the
// file's folder takes none): that copy names its file, which must carry its mark all the same.
// Either way the file must be the one whose device and inode the copy's header records, and the
// header is checked before the rest of the copy is read: a mark is the word of whoever may write
// its file, who may be a stranger's file's owner naming another user's copy.
namespace platform::crash_copy {

// The names a save gives its temporary files and its copies: the file's name, this, eight hex
// digits.
inline const QString temp_infix = QStringLiteral(".vazazer-save-");
inline const QString copy_infix = QStringLiteral(".vazazer-copy-");
// The mark's attribute.
inline constexpr char mark_name[] = "user.vazazer.saving";

// A copy about to be written: its header (the bytes before the old content) and the digest that
// vouches for header and old content together.
struct plan {
    QByteArray header;
    QByteArray nonce;
    QByteArray digest;
};
// `names_file` is the file's absolute name for a copy kept away from it, empty beside it.
plan make(const struct stat& file, QByteArrayView old_content, QByteArrayView new_content, const QByteArray& names_file);

// The mark of the copy `at` set on the open file: 0, not_taken where the file system keeps no
// attribute of this kind for it, or the errno; `set` tells whether the mark is on the file (its
// sync may fail after it was set). Set after the copy is whole on disk, so a mark never names a
// copy that is not there.
constexpr int not_taken = -2;
int set_mark(int fd, const plan& p, const QByteArray& at, bool& set);
// The mark taken off the file and that synced: 0 or the errno.
int clear_mark(int fd);
// Whether `error` from setting an attribute means the file system keeps none of that kind.
bool attribute_not_kept(int error);

// The old content back into the open file whatever it holds now, cut to the old length and
// synced: true when it is on disk. The start's putting back and that of a save that failed part
// way are this one.
bool put_back(int fd, QByteArrayView old_content);

// For a reader: the open file carries the mark of a save in place. Whoever holds the file's lock
// now, it may be half-written: it is not the whole content of anything. (A save running now
// holds the lock from before its mark until after it; a reader holding the lock shared sees no
// save running.)
bool cut_off(int fd);
// Someone holds the open file's lock against a reader right now: a save of it, most likely.
bool saving_now(int fd);
// The reason a reader gives for such a file.
QString cut_off_reason();

// What a crash left in `folder` (of the file named `only_of` alone, when given): copies put back
// or told, marked files told, temporary files removed. See remove_leftover_saves.
void settle(const QString& folder, const QString& only_of, leftover_report& report);

// For the start's question about a file whose copy is gone (leftover_report::gone): what it
// holds now, read past its mark, never through a link, a regular file of `max_bytes` at most.
// 0, or the errno (EFBIG for a larger file).
int read_as_it_is(const QString& file, qint64 max_bytes, QByteArray& out);
// The file taken as it is now: its mark taken off, so that it is read as a whole content again.
// Only while its mark still names a copy that is not there and no save holds it. Empty, or
// what the user is told.
QString take_as_it_is(const QString& file);

// The decision on a copy's bytes against the mark its file carries, as the start takes it, for a
// test that feeds it any bytes: vouched only when the mark vouches for exactly these bytes.
enum class judged { vouched, not_vouched, damaged };
judged judge(QByteArrayView copy_bytes, QByteArrayView mark);
// The largest header a copy has, and so how much of a copy is read before anything is decided.
qsizetype header_max();

} // namespace platform::crash_copy
