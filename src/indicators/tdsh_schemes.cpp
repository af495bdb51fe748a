#include "indicators/tdsh_schemes.h"

#include "platform/convert.h"
#include "platform/file_read.h"
#include "platform/file_store.h"
#include "platform/files.h"
#include "platform/write_refusal.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The lines of a text file as the user's editors leave them: LF or CR LF, the last line with or
// without its end.
QStringList text_lines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return lines;
}

QString line_fault(const QString& path, int line, const QString& what)
{
    return QStringLiteral("自定义杀号文件“") + path + QStringLiteral("”第") + QString::number(line) +
           QStringLiteral("行") + what;
}

} // namespace

QString scheme_file_path(const QString& stem, int32_t cpstyle)
{
    return exe_dir + QStringLiteral("save/") + stem + QString::number(cpstyle) + QStringLiteral(".txt");
}

QString scheme_file_text(const tscheme_store& store)
{
    QString text;
    text.reserve(qsizetype(store.size()) * 24);
    for (int32_t i = 1; i <= store.size(); ++i) {
        text += store[i];
        text += QStringLiteral("\r\n");
    }
    return text;
}

QString load_scheme_store(tscheme_store& store, const QString& path)
{
    store.clear();
    QString text;
    // Missing is what the reader finds: a file it cannot reach (a plain file where its folder
    // belongs, say) is no file to create.
    const platform::read_status read = platform::file_store(path, platform::file_kind::own).read_text(text);
    if (read.is_missing()) {
        for (int32_t i = 1; i <= store.size(); ++i)
            store[i] = QString::fromUtf16(default_scheme_formula);
        QDir().mkpath(QFileInfo(path).absolutePath());
        const platform::save_result saved = platform::file_store(path, platform::file_kind::own).save_text(scheme_file_text(store));
        if (!saved.ok())
            return platform::write_refusal_text({QStringLiteral("无法创建方案文件“") + path + QStringLiteral("”"),
                                                 QStringLiteral("默认的方案没有保存，这一页先用默认的公式"),
                                                 QStringLiteral("重新打开这一页"), QStringLiteral("这个文件没有创建")},
                                                path, saved);
        return QString();
    }
    // A file that is there but unreadable may still hold the user's formulas: it is never
    // replaced by the defaults, the schemes just read empty until it can be read.
    if (!read.ok())
        return platform::unreadable_file_text(path, read.reason, QStringLiteral("方案文件"),
                                              QStringLiteral("该页的公式暂为空；"));
    const QStringList lines = text_lines(text);
    const int32_t n = std::min<int32_t>(store.size(), int32_t(lines.size()));
    for (int32_t i = 1; i <= n; ++i)
        store[i] = lines[i - 1];
    return QString();
}

QString save_scheme_store(const tscheme_store& store, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The schemes of a file that could not be read are empty in memory, not the user's.
    const platform::save_result saved = platform::file_store(path, platform::file_kind::own).save_text(scheme_file_text(store));
    if (saved.ok())
        return QString();
    return platform::write_refusal_text({QStringLiteral("无法保存方案文件“") + path + QStringLiteral("”"),
                                         QStringLiteral("公式的修改没有保存，方案仍是原来的公式"), QStringLiteral("再修改一次")},
                                        path, saved);
}

QString parse_selfsh_text(const QString& text, const QString& path, selfsh_scheme& out)
{
    const QStringList lines = text_lines(text);
    std::array<int32_t, 2> bounds{};
    for (int i = 0; i < 2; ++i) {
        const int line = i + 2;
        const QString t = line <= lines.size() ? lines[line - 1].trimmed() : QString();
        if (!platform::try_str_to_int(t, bounds[size_t(i)]))
            return line_fault(path, line, QStringLiteral("应为一个整数，现为“") + t + QStringLiteral("”。"));
    }
    if (bounds[0] > bounds[1])
        return line_fault(path, 3, QStringLiteral("的上限小于第2行的下限。"));
    if (int64_t(bounds[1]) - bounds[0] + 1 > selfsh_max_values)
        return line_fault(path, 3, QStringLiteral("与第2行给出的取值范围超过") + QString::number(selfsh_max_values) +
                                       QStringLiteral("个值。"));
    out.zb = lines[0];
    out.qzfrom = bounds[0];
    out.qzto = bounds[1];
    out.formulas.assign(size_t(selfsh_gs.size()), QString());
    for (int32_t i = 0; i < selfsh_gs.size() && 3 + i < lines.size(); ++i)
        out.formulas[size_t(i)] = lines[3 + i];
    return QString();
}

QString read_selfsh_file(const QString& path, selfsh_scheme& out)
{
    QString text;
    if (!platform::read_text_file(path, text, platform::own_file_max_bytes))
        return QStringLiteral("无法读取自定义杀号文件“") + path + QStringLiteral("”。");
    return parse_selfsh_text(text, path, out);
}
