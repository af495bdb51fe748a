#include "platform/file_store.h"
#include "platform/dialogs.h"
#include "platform/files.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

file_store::file_store(QString path, file_kind kind)
    : file_store(std::move(path), kind, QStringLiteral("文件"), QStringLiteral("内容"))
{
    subject_words_ = QStringLiteral("其中的内容");
}

file_store::file_store(QString path, file_kind kind, QString file_words, QString content_words, QString again_words)
    : path_(std::move(path)), kind_(kind), file_words_(std::move(file_words)), content_words_(std::move(content_words)),
      subject_words_(content_words_), again_words_(again_words.isEmpty() ? content_words_ : std::move(again_words))
{
}

read_status file_store::read(QByteArray& out) const { return read_whole_file(path_, out, limit()); }

read_status file_store::read_text(QString& out) const { return read_whole_text_file(path_, out, limit()); }

read_status file_store::read_into(const std::function<char*(qint64)>& room, qint64& size) const
{
    return read_whole_file_into(path_, limit(), room, size);
}

file_store::verdict file_store::before_save(const std::function<void()>& reload) const
{
    // Left half-written by the program's own save: reading it again would throw the only whole
    // content away.
    if (is_damaged(path_))
        return verdict::carry_on;
    const file_look now = look_at(path_, limit());
    // Gone (or never there): nothing on the disk to lose; the save writes what memory holds.
    if (now.kind == read_status::missing)
        return verdict::carry_on;
    // Cannot be read now: reading it again would only empty the store, so the store keeps what it
    // holds and the save is refused.
    if (now.kind == read_status::unreadable) {
        note_unreadable(path_, now.reason, now.fault);
        return verdict::unreadable;
    }
    const bool was_unreadable = !unread_reason(path_).isEmpty();
    const std::optional<file_identity> seen = identity_seen(path_);
    if (!was_unreadable && (!seen || *seen == now.identity || only_its_change_time_moved(path_, now.identity)))
        return verdict::carry_on;
    // Readable again, or changed by someone else: the store takes what the file holds now, and
    // the command is not carried out on what memory held.
    reload();
    if (!unread_reason(path_).isEmpty())
        return verdict::unreadable;
    const QString again = QStringLiteral("，") + subject_words_ + QStringLiteral("已经从文件重新读入，请在重新读入的") +
                          again_words_ + QStringLiteral("上再做一次刚才的操作。");
    show_message(file_words_ + QStringLiteral("“") + path_ +
                 (was_unreadable ? QStringLiteral("”现在可以读取了") : QStringLiteral("”在程序读入之后被别的程序改动过")) + again);
    return verdict::read_again;
}

QString file_store::refusal() const
{
    return unread_refusal(unread_reason(path_)) + QStringLiteral("。") + way_out();
}

QString file_store::way_out() const { return platform::way_out(unread_fault(path_), limit()); }

save_result file_store::save(const QByteArray& data) const
{
    if (qint64(data.size()) > limit())
        return {save_fault::too_large,
                QStringLiteral("保存后的文件将有") + QString::number(data.size()) + QStringLiteral("字节，超过了程序能读入的上限") +
                    size_text(limit()) + QStringLiteral("，下次将无法读入，所以没有写入它，文件保持原样")};
    const file_look now = look_at(path_, limit());
    const bool damaged = is_damaged(path_);
    const bool known_unreadable = !unread_reason(path_).isEmpty();
    const std::optional<file_identity> seen = identity_seen(path_);
    // Read (or found unreadable) and gone since: the user deleted or moved it away, and what the
    // program holds is the only copy left.
    const bool gone = now.kind == read_status::missing && (known_unreadable || seen) && !damaged;
    if (!damaged && !gone && known_unreadable)
        return {save_fault::unreadable, refusal() + QStringLiteral("，再做一次这个操作时程序会先从文件重新读入它")};
    // Unreadable now (grown past the reader's limit, say) is a change too: never written over.
    if (!damaged && now.kind == read_status::unreadable) {
        note_unreadable(path_, now.reason, now.fault);
        return {save_fault::unreadable, refusal() + QStringLiteral("，再做一次这个操作时程序会先从文件重新读入它")};
    }
    const QString changed_text = QStringLiteral("这个文件在程序读入之后被别的程序改动过，为了不覆盖这些改动，没有写入它。"
                                                "再做一次这个操作时程序会先从文件重新读入它");
    if (!damaged && seen && now.kind == read_status::read && *seen != now.identity &&
        !only_its_change_time_moved(path_, now.identity))
        return {save_fault::changed, changed_text};
    // Asked again with the file's lock held: a save of another program that ended since the look
    // above (or held the lock through it) shows now, before a byte is written.
    const auto still_as_read = [&](const struct stat* locked) {
        // None now: written anew from what the program holds.
        if (damaged || !locked)
            return true;
        // None at the look above and one now: someone else's, made meanwhile.
        if (!seen)
            return now.kind != read_status::missing;
        const file_identity id = identity_of(*locked);
        return *seen == id || only_its_change_time_moved(path_, id);
    };
    const save_outcome done = save_file_with_code(path_, data, still_as_read);
    if (done.changed)
        return {save_fault::changed, changed_text};
    if (!done.ok()) {
        if (!done.restored) {
            note_damaged(path_, done.copy);
            const QString copy = damage_copy(path_);
            return {save_fault::damaged,
                    done.reason + QStringLiteral("；文件也没能恢复成保存前的样子，可能只写了一部分。程序中的") + content_words_ +
                        QStringLiteral("仍是完整的，下次保存时会把它们整个写入这个文件") +
                        (copy.isEmpty() ? QString() : QStringLiteral("；保存前的文件另存在“") + copy + QStringLiteral("”")),
                    done.error};
        }
        // Left as it was read, though its times may have moved: still the file the store holds,
        // so the next command is carried out. Only a file this save compared under its lock is
        // known to be that: one refused before (another program saving it meanwhile) may hold
        // that program's content by now, which the next command must see as a change.
        if (!damaged && done.checked && now.kind == read_status::read && seen)
            note_identity(path_);
        note_if_unreadable(path_);
        return {save_fault::write_failed, done.reason, done.error};
    }
    const QString stale_copy = damage_copy(path_);
    note_saved(path_, data);
    if (!stale_copy.isEmpty())
        QFile::remove(stale_copy);
    if (gone)
        show_message(file_words_ + QStringLiteral("“") + path_ +
                     QStringLiteral("”在程序读入之后已经不在了（被删除或移走），已经按程序中的") + content_words_ +
                     QStringLiteral("重新写入了这个文件。"));
    return {};
}

save_result file_store::save_text(const QString& text) const { return save(text.toUtf8()); }

// The program's own files, by the store rules above.
bool read_again_before_save(const QString& path, const std::function<void()>& reload)
{
    return file_store(path, file_kind::own).before_save(reload) != file_store::verdict::read_again;
}

QString guarded_save(const QString& path, const QByteArray& data) { return file_store(path, file_kind::own).save(data).text; }

} // namespace platform
