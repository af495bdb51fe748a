#pragma once
#include <QString>

#include "platform/file_store.h"
#include "platform/files.h"

// What the user reads when a write is refused, for every file the program writes, in one form:
// "<subject>：<reason>。<kept>，<unsaved>。<way out>，然后<again>。" The way out follows the
// system's reason; a refusal of the store's own rules (a file that could not be read, changed by
// another program since, too large for its reader, left damaged) already says what was kept and
// what to do, and is followed only by what was not saved.
namespace platform {

// What a command that writes names in its refusal.
struct write_words {
    QString subject;  // which file, as the refusal opens: "无法写入文件“/home/u/a.txt”"
    QString unsaved;  // what was not saved: "导出的开奖数据没有写入"
    QString again;    // how the user finishes once the way out is taken: "再导出一次"
    QString kept;     // what stays as it was; empty: "这个文件没有改动" ("这个文件没有创建" for one not there)
};

// What the user does about a write the system refused with `error` (an errno value), without a
// stop at the end: "请先在这个磁盘上腾出一些空间". `path` is the file written: a refused permission
// of a file that is not there yet is the folder's.
QString write_way_out(int error, const QString& path = QString());

// The refusal of a save that did not happen (`refused` not ok), in the form above.
QString write_refusal_text(const write_words& words, const QString& path, const save_result& refused);
// The same for a plain save_file.
save_result save_result_of(const save_outcome& outcome);
// Shows it with the warning icon.
void show_write_refusal(const write_words& words, const QString& path, const save_result& refused);

// Why the system did not take a file the toolkit writes itself (the settings file), asked of the
// system afterwards as the write would have met it: the file opened for writing, the room on its
// disk.
save_result settings_write_refusal(const QString& path);

// A file the user chose to export to (a list, a report), written through save_file.
save_result save_export(const QString& path, const QByteArray& data);
save_result save_export_text(const QString& path, const QString& text);

} // namespace platform
