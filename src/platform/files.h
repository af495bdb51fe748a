#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

#include <sys/stat.h>

#include "platform/file_read.h"

namespace platform {

// Every file the program writes goes through here: the bytes go to a file beside the target,
// which is renamed over it only when everything was written and synced, and the folder is synced
// after the rename, so a failed write leaves the old file as it was and a save reported done
// survives a power cut. The new file keeps the old one's permissions, its access list and other
// extended attributes, and its owner and group. Where a renamed file could not keep owner and
// group (a user saving another user's file), or the folder refuses the new name or the rename
// while the file itself may be written, the file is written in place instead: room reserved
// first, a copy of the old content beside it where the folder takes one, the old content put
// back after any failure before the mark that vouches for the copy is taken off (its removal is
// the save's commit: nothing after it fails the save or is undone); it then keeps its inode, so
// owner, group, mode, attributes and hard links stay. A file the system does not let the user write is not replaced (the reason is
// "没有写入权限"). A link is saved through: the file at the end of its chain gets the new content
// and every link stays. A hard link is not where the file is written aside: the saved name gets a
// file of its own, its other names keep the old content; written in place, every name shows the
// new content. Returns an empty string on success, else the reason.
QString save_file(const QString& path, const QByteArray& data);
// The same with the system's reason as its errno beside the words (0 on success), for a caller
// that must tell failures apart without comparing texts.
struct save_outcome {
    int error = 0;
    QString reason;
    // After a failure: whether the file holds what it held before the save. False only where a
    // save in place (or a rename taken back) failed part way and putting the old content back
    // failed too: the file may then be half-written, and what the caller holds is the good copy.
    bool restored = true;
    // Where the old content was kept on disk when it could not be put back (empty: nowhere).
    QString copy;
    // Refused because the file was not the one the caller read (`check` said so, or it was
    // replaced while its lock was waited for); nothing was written.
    bool changed = false;
    // The file was compared with what the caller read, under its lock, and found the same: a
    // failure after that left it as read (where `restored`). Before that (the lock held by another
    // program's save, the file not opened) the file was never looked at, and may hold another
    // program's newer content.
    bool checked = false;
    bool ok() const { return error == 0; }
};
// Asked with the file's lock held, before a byte is written, with the file as it is then (null
// when there is none): false refuses the save as changed. The lock is held on until the rename
// or the last write, so no other save of the program writes the file in between.
using still_as_read = std::function<bool(const struct stat* now)>;
save_outcome save_file_with_code(const QString& path, const QByteArray& data, const still_as_read& check = {});

// Whole-file read; false when the file is missing, cannot be read or is larger than `max_bytes`
// (read_whole_file tells which).
bool read_file(const QString& path, QByteArray& out, qint64 max_bytes = any_file_max_bytes);

// Text files are written as UTF-8; read as UTF-8, or as GBK when the bytes are not valid
// UTF-8. CR LF line ends come back as they are; the readers take LF and CR LF alike.
QString decode_text(const QByteArray& bytes);
// Whether the bytes can be a text file at all: no NUL byte, and valid UTF-8 or valid GBK. A
// binary file (a picture, a draw file, an archive) fails this.
bool is_text(const QByteArray& bytes);
bool read_text_file(const QString& path, QString& out, qint64 max_bytes = any_file_max_bytes);

// The GBK (GB18030) bytes of a text and back: the code page of the notice page and of the texts
// inside the binary condition-set files.
QByteArray to_gbk(const QString& text);
QString from_gbk(QByteArrayView bytes);
QString save_text_file(const QString& path, const QString& text);

} // namespace platform
