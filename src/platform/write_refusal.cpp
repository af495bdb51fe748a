#include "platform/write_refusal.h"

#include "platform/dialogs.h"
#include "platform/file_errors.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

QString write_way_out(int error, const QString& path)
{
    struct way {
        int error;
        const char* text;
    };
    static const way ways[] = {
        {EACCES, "请先让当前用户可以写入这个文件（给它加上写入权限，或者用能写入它的用户运行程序）"},
        {EPERM, "请先让当前用户可以写入这个文件（给它加上写入权限，或者用能写入它的用户运行程序）"},
        {EROFS, "请先把这个磁盘重新挂载为可写的，或者把程序文件夹复制到可以写入的磁盘上再运行程序"},
        {ENOSPC, "请先在这个磁盘上腾出一些空间"},
#ifdef EDQUOT
        {EDQUOT, "请先删除一些自己的文件，或者请管理员提高你的磁盘配额"},
#endif
        {EIO, "请先检查这个磁盘是否有故障"},
        // The file's lock: another copy of the program is saving it.
        {EWOULDBLOCK, "请等另一个程序保存完这个文件"},
        // The file's other attributes fill the room the mark of a save in place needs.
        {no_room_for_mark, "请先删除这个文件上不再需要的扩展属性（getfattr -d 列出它们，setfattr -x 删除它们）"},
    };
    // A file not there yet is made in its folder: that is what must take it.
    if ((error == EACCES || error == EPERM) && !path.isEmpty() && !QFileInfo::exists(path))
        return QStringLiteral("请先让当前用户可以在这个文件所在的文件夹中创建文件（给文件夹加上写入权限，或者换一个可以写入的文件夹）");
    for (const way& w : ways)
        if (error == w.error)
            return QString::fromUtf8(w.text);
    return QStringLiteral("请先检查这个文件和它所在的文件夹");
}

QString write_refusal_text(const write_words& words, const QString& path, const save_result& refused)
{
    const QString opening = words.subject + QStringLiteral("：") + refused.text + QStringLiteral("。");
    // The store's own refusals say themselves what was kept and what to do.
    if (refused.fault != save_fault::write_failed)
        return words.unsaved.isEmpty() ? opening : opening + words.unsaved + QStringLiteral("。");
    // A refused write leaves the file as it was: there and unchanged, or not made at all.
    QString kept = words.kept;
    if (kept.isEmpty())
        kept = !path.isEmpty() && !QFileInfo::exists(path) ? QStringLiteral("这个文件没有创建") : QStringLiteral("这个文件没有改动");
    return opening + kept + QStringLiteral("，") +
           (words.unsaved.isEmpty() ? QStringLiteral("这次的改动没有保存") : words.unsaved) + QStringLiteral("。") +
           write_way_out(refused.error, path) + QStringLiteral("，然后") +
           (words.again.isEmpty() ? QStringLiteral("再做一次这个操作") : words.again) + QStringLiteral("。");
}

save_result save_result_of(const save_outcome& outcome)
{
    if (outcome.ok())
        return {};
    if (outcome.restored)
        return {save_fault::write_failed, outcome.reason, outcome.error};
    return {save_fault::damaged,
            outcome.reason + QStringLiteral("；文件也没能恢复成保存前的样子，可能只写了一部分") +
                (outcome.copy.isEmpty() ? QString() : QStringLiteral("；保存前的文件另存在“") + outcome.copy + QStringLiteral("”")),
            outcome.error};
}

void show_write_refusal(const write_words& words, const QString& path, const save_result& refused)
{
    show_warning(write_refusal_text(words, path, refused));
}

save_result settings_write_refusal(const QString& path)
{
    const QFileInfo info(path);
    const bool there = info.exists();
    const QByteArray target = QFile::encodeName(there ? path : info.absolutePath());
    int error = 0;
    const int fd = there ? ::open(target.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY)
                         : ::open(target.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
    } else {
        if (!there && ::access(target.constData(), W_OK) != 0)
            error = errno;
        struct statvfs disk {};
        if (error == 0 && ::fstatvfs(fd, &disk) == 0 && disk.f_bavail == 0)
            error = ENOSPC;
        ::close(fd);
    }
    return {save_fault::write_failed, error != 0 ? os_error_text(error) : QStringLiteral("系统没有写入它"), error};
}

save_result save_export(const QString& path, const QByteArray& data) { return save_result_of(save_file_with_code(path, data)); }

save_result save_export_text(const QString& path, const QString& text) { return save_export(path, text.toUtf8()); }

} // namespace platform
