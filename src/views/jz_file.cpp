/*
 * Converts between the matrix dialog's box texts, the text of a matrix file and a checked matrix
 * in memory. Saving goes from box texts through two-character cell texts to the file text; loading
 * splits the text into lines, checks both sizes and then collects the cells. Parsing returns
 * either a complete matrix or nothing, so callers need not handle a half-filled one.
 */
#include "views/jz_file.h"

#include "platform/file_read.h"
#include "platform/files.h"

#include <QDir>
#include <QRegularExpression>

QString box_cell_text(const QString& box)
{
    if (box == QStringLiteral("空"))
        return QStringLiteral("99");
    if (box.isEmpty())
        return QStringLiteral("00");
    if (box.size() == 1)
        return u'0' + box;
    return box.right(2);
}

bool box_is_number(const QString& box)
{
    if (box == QStringLiteral("空"))
        return true;
    // An empty box skips the loop and passes. The comparison accepts ASCII digits alone, so
    // full-width digits and signs are refused.
    for (QChar c : box)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString jz_file_text(const QString& name, int32_t cols, int32_t rows, const QStringList& row_major_cells)
{
    const QString eol = QStringLiteral("\r\n");
    QString text = name + eol + QString::number(cols) + eol + QString::number(rows) + eol;
    for (int32_t i = 0; i < rows; ++i) {
        // A cell list that is too short does not fail here: value() yields an empty text for a
        // missing index and just the blank is written.
        for (int32_t j = 0; j < cols; ++j)
            text += row_major_cells.value(i * cols + j) + u' ';
        text += eol;
    }
    return text;
}

namespace {

// The first whole number of a line ("6", " 6 列"); nothing when the line starts with none.
std::optional<int32_t> first_integer(const QString& line)
{
    // At most nine digits are matched, so the conversion cannot overflow. The number must be
    // followed by a blank or the line's end: "6 列" gives 6, "6x" gives nothing.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d{1,9})(\\s|$)"));
    const QRegularExpressionMatch m = number.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

bool side_ok(const std::optional<int32_t>& n) { return n && *n >= 1 && *n <= jz_max_side; }

} // namespace

std::optional<jz_matrix> parse_jz_text(const QString& text)
{
    QStringList lines = text.split(u'\n');
    // Splitting at LF and dropping one trailing CR accepts both kinds of line end.
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (lines.size() < 3)
        return std::nullopt;
    jz_matrix m;
    m.name = lines[0];
    // A byte order mark would otherwise become an invisible first character of the name.
    if (m.name.startsWith(QChar(0xFEFF)))
        m.name.remove(0, 1);
    const std::optional<int32_t> cols = first_integer(lines[1]), rows = first_integer(lines[2]);
    if (!side_ok(cols) || !side_ok(rows))
        return std::nullopt;
    m.cols = *cols;
    m.rows = *rows;
    // The sizes were checked first, so the product is between 1 and 100.
    const size_t wanted = size_t(m.cols * m.rows);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Cells may be spread over the lines in any way, as line breaks count as blanks here. Reading
    // stops at the wanted count, so whatever follows is neither stored nor checked.
    for (int i = 3; i < lines.size() && m.cells.size() < wanted; ++i)
        for (const QString& token : lines[i].split(blanks, Qt::SkipEmptyParts)) {
            if (m.cells.size() == wanted)
                break;
            bool ok = false;
            const int v = token.toInt(&ok);
            if (!ok || v < 0 || v > 99)
                return std::nullopt;
            m.cells.push_back(v);
        }
    if (m.cells.size() < wanted)
        return std::nullopt;
    return m;
}

std::optional<jz_matrix> read_jz_file(const QString& path)
{
    QString text;
    // An unreadable file is remembered as such (platform::unread_reason), so no guarded save
    // replaces it.
    if (!platform::read_whole_text_file(path, text, platform::own_file_max_bytes).ok())
        return std::nullopt;
    return parse_jz_text(text);
}

QString jz_format_message(const QString& path)
{
    return QStringLiteral("矩阵文件格式不正确：") + QDir::toNativeSeparators(path);
}
