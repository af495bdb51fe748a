/*
 * Turns draws into text and back, and holds the rules a draw must meet. `read_draw_text` pulls
 * tokens from a small cursor, gathers one draw at a time and passes it through `normalize_draw`;
 * it yields both the good draws and messages for the bad lines. `append_draws` then puts such
 * draws into a store, and `format_draw_line` writes the same field order the reader expects.
 */
#include "core/draw_text.h"
#include "platform/convert.h"

#include <algorithm>

// Gives the message of the first broken rule, or an empty string for a good draw. A draw refused
// for its duplicates or special number has already been sorted.
QString normalize_draw(draw_numbers& d, int32_t red_max, int32_t blue_max)
{
    if (d.issue < 1000000 || d.issue > 9999999)
        return QStringLiteral("期数必须是七位比如2009001");
    for (int32_t r : d.reds)
        if (r < 1 || r > red_max)
            return QStringLiteral("红号必须在1到%1之间").arg(red_max);
    // Sorting must come first, because `adjacent_find` compares neighbours only: 5 3 5 shows its
    // repeat once it is 3 5 5.
    std::sort(d.reds.begin(), d.reds.end());
    if (std::adjacent_find(d.reds.begin(), d.reds.end()) != d.reds.end())
        return QStringLiteral("六个红号不能重复");
    if (d.blue < 1 || d.blue > blue_max)
        return QStringLiteral("蓝号必须在1到%1之间").arg(blue_max);
    return QString();
}

namespace {

// A cursor over the text with the reading rules of the draw text file.
class token_reader {
public:
    // Keeps a reference, so the text must outlive the reader and the views `next` returns.
    explicit token_reader(const QString& t) : text_(t) {}

    // Next blank-separated token, skipping blanks and line ends; empty at the end.
    QStringView next(int& line)
    {
        while (pos_ < text_.size() && is_space(text_[pos_])) {
            if (text_[pos_] == u'\n')
                ++line_;
            ++pos_;
        }
        // Read after the blanks are skipped, so it is the line the token starts on.
        line = line_;
        const qsizetype start = pos_;
        while (pos_ < text_.size() && !is_space(text_[pos_]))
            ++pos_;
        return QStringView(text_).mid(start, pos_ - start);
    }

    void skip_line()
    {
        // Stops in front of the line end, leaving it for `next` to count.
        while (pos_ < text_.size() && text_[pos_] != u'\n')
            ++pos_;
    }

private:
    static bool is_space(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

    const QString& text_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

} // namespace

draw_text_read read_draw_text(const QString& text, bool with_blue, int32_t red_max, int32_t blue_max, int max_errors)
{
    draw_text_read out;
    token_reader reader(text);
    // The fields of one draw may run over several lines, since `next` steps across line ends.
    const int fields = with_blue ? 8 : 7;
    int last_bad_line = 0;
    for (;;) {
        draw_numbers d;
        int32_t v[8] = {};
        QString why;
        int line = 0;
        int n = 0;
        for (; n < fields; ++n) {
            int token_line = 0;
            const QStringView token = reader.next(token_line);
            if (n == 0)
                line = token_line;
            if (token.isEmpty())
                break;  // end of the text: a missing number reads as 0
            if (!platform::try_str_to_int(token.toString(), v[n])) {
                why = QStringLiteral("“%1”不是数字").arg(platform::quotable(token.toString()));
                break;
            }
            if (n == 0 && v[0] == 0)
                break;
        }
        // A first token that is not a number has set `why`, so a heading line is reported instead
        // of ending the file.
        if (why.isEmpty() && (n == 0 || v[0] == 0))
            break;  // an issue of 0 or nothing left ends the file
        // With no message yet, too few fields can only mean that the text ran out.
        if (why.isEmpty() && n < fields)
            why = QStringLiteral("号码不全");
        d.issue = v[0];
        d.line = line;
        std::copy(v + 1, v + 7, d.reds.begin());
        d.blue = with_blue ? v[7] : 1;
        if (why.isEmpty())
            why = normalize_draw(d, red_max, blue_max);
        // Drops what follows the last field on its line, such as an eighth number when only seven
        // fields are read.
        reader.skip_line();
        if (!why.isEmpty()) {
            // The limit holds back messages only; later good draws are still collected.
            if (line != last_bad_line && out.errors.size() < max_errors)
                out.errors << QStringLiteral("第%1行：%2").arg(line).arg(why);
            last_bad_line = line;
            if (n < fields && why != QStringLiteral("号码不全"))
                continue;  // a bad token: go on at the next line to name further bad lines
            if (n < fields)
                break;
            continue;
        }
        out.draws.push_back(d);
    }
    return out;
}

void append_draws(t_s_dm& s, const std::vector<draw_numbers>& draws)
{
    for (const draw_numbers& d : draws) {
        s.append();
        tdrawrec& r = s.record(s.recno());
        // Clears the working fields too, whatever the slot held before.
        r = tdrawrec{};
        r[tdrawrec::issue] = d.issue;
        for (int k = 0; k < 6; ++k)
            r[tdrawrec::red1 + k] = d.reds[size_t(k)];
        r[tdrawrec::blue] = d.blue;
    }
    s.setkey();
}

QString format_draw_line(const draw_numbers& d, bool with_blue)
{
    // Pads to two digits: 7 gives "07", 12 stays "12". A blank follows each field, the last one
    // included.
    auto field = [](int32_t v) { return v > 9 ? QString::number(v) : QStringLiteral("0") + QString::number(v); };
    QString line = field(d.issue) + u' ';
    for (int32_t r : d.reds)
        line += field(r) + u' ';
    if (with_blue)
        line += field(d.blue) + u' ';
    return line;
}

QString export_file_name(const QString& chosen)
{
    return chosen.contains(QStringLiteral(".txt"), Qt::CaseSensitive) ? chosen : chosen + QStringLiteral(".txt");
}

QStringList issue_texts(const t_s_dm& s)
{
    // Entry i belongs to record i + 1; no record is left out, so positions can be mapped back.
    QStringList issues;
    issues.reserve(s.recordcount());
    for (int32_t r = 1; r <= s.recordcount(); ++r)
        issues << QString::number(s.record(r)[tdrawrec::issue]);
    return issues;
}

std::vector<int32_t> issue_numbers(const t_s_dm& s)
{
    // Same order and length as `issue_texts`, as numbers.
    std::vector<int32_t> issues;
    issues.reserve(size_t(s.recordcount()));
    for (int32_t r = 1; r <= s.recordcount(); ++r)
        issues.push_back(s.record(r)[tdrawrec::issue]);
    return issues;
}
