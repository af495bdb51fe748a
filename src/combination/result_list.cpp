/*
 * Edits the result list and turns it to and from text. Combinations and codes sit in two parallel
 * vectors, so each edit here touches both at the same index. Loading runs from
 * parse_combination_list through bad_list_lines, which cuts the bytes into lines and hands them to
 * a callback that reads, checks, sorts and appends. The output list is replaced only after the
 * whole text has passed.
 */
#include "combination/result_list.h"

#include <QStringList>
#include <algorithm>
#include <cstring>

void result_list::remove(int64_t k)
{
    // An index outside the list is ignored, so nothing is removed.
    if (k < 0 || k >= size())
        return;
    combos.erase(combos.begin() + k);
    codes.erase(codes.begin() + k);
}

void result_list::swap_entries(int64_t a, int64_t b)
{
    // There is no range check here: both indexes must lie in 0..size()-1.
    std::swap(combos[size_t(a)], combos[size_t(b)]);
    std::swap(codes[size_t(a)], codes[size_t(b)]);
}

void result_list::truncate(int64_t n)
{
    // Only shortens; an n at or above the size changes nothing. n must not be negative.
    if (n < size()) {
        combos.resize(size_t(n));
        codes.resize(size_t(n));
    }
}

int32_t page_count(int64_t count)
{
    // Rounds up: with 10000 a page, 10001 results give 20000 / 10000 = 2 pages and 0 results give
    // 0.
    return int32_t((count + results_per_page - 1) / results_per_page);
}

int64_t result_index(int32_t page, int32_t row)
{
    // Page 2, row 1 gives 10000, the first result after a full page.
    return int64_t(page - 1) * results_per_page + row - 1;
}

tcombo sorted_combo(tcombo c)
{
    std::sort(c.begin(), c.end());
    return c;
}

bool valid_combo(const tcombo& c, int32_t red_max)
{
    uint64_t seen = 0;
    for (uint8_t n : c) {
        // The range is tested before the shift, which keeps the shift below 64 as long as red_max
        // is at most 63.
        if (n < 1 || n > red_max || (seen >> n & 1))
            return false;
        seen |= uint64_t(1) << n;
    }
    return true;
}

QByteArray combination_list_bytes(const result_list& r)
{
    QByteArray out;
    // Six numbers of three characters plus CR LF make 20 bytes, which the loop below fills
    // exactly.
    out.resize(qsizetype(r.size()) * 20);
    char* p = out.data();
    for (const tcombo& c : r.combos) {
        for (uint8_t n : c) {
            *p++ = char('0' + n / 10 % 10);
            *p++ = char('0' + n % 10);
            *p++ = ' ';
        }
        *p++ = '\r';
        *p++ = '\n';
    }
    return out;
}

namespace {

bool is_blank(char ch) { return ch == ' ' || ch == '\t'; }

} // namespace

bool read_list_numbers(const char* p, const char* end, uint8_t* out, int n)
{
    for (int k = 0; k < n; ++k) {
        while (p < end && is_blank(*p))
            ++p;
        const char* start = p;
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-')) {
            negative = *p == '-';
            ++p;
        }
        int64_t v = 0;
        const char* digits = p;
        while (p < end && *p >= '0' && *p <= '9') {
            // The cap stops long digit strings from overflowing, and a capped value still fails
            // the 255 test.
            v = std::min<int64_t>(v * 10 + (*p - '0'), 1000);
            ++p;
        }
        // At least one digit is needed, then a blank or the end: "12a" and a lone "+" fail.
        if (p == digits || (p < end && !is_blank(*p)) || p == start)
            return false;
        // Any minus sign is refused, even in "-0".
        if (negative || v > 255)
            return false;
        out[k] = uint8_t(v);
    }
    return true;
}

QString bad_list_lines(const QByteArray& bytes, const std::function<bool(const char*, const char*)>& take)
{
    QStringList bad;
    int64_t bad_count = 0;
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    int64_t line = 0;
    while (p < end) {
        const char* eol = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        const char* e = eol ? eol : end;
        // Blank lines are counted too, so the reported numbers match the position in the file.
        ++line;
        if (e > p && e[-1] == '\r')
            --e;
        const char* q = p;
        while (q < e && is_blank(*q))
            ++q;
        // The order matters: blank lines skip take, and bad lines after the fifth are counted but
        // not listed.
        if (q < e && !take(q, e) && ++bad_count <= 5)
            bad.append(QString::number(line));
        p = eol ? eol + 1 : end;
    }
    if (bad_count == 0)
        return {};
    return bad.join(QStringLiteral("、")) + (bad_count > 5 ? QStringLiteral("等") : QString());
}

bool parse_combination_list(const QByteArray& bytes, int32_t red_max, result_list& out, QString& message)
{
    result_list r;
    // Once result_capacity is reached, further non-empty lines count as bad, so a list that is too
    // long is refused as a whole.
    const QString bad = bad_list_lines(bytes, [&](const char* p, const char* e) {
        tcombo c{};
        if (!read_list_numbers(p, e, c.data(), 6) || !valid_combo(c, red_max) || r.size() >= result_capacity)
            return false;
        r.append(sorted_combo(c));
        return true;
    });
    if (!bad.isEmpty()) {
        message = QStringLiteral("组号文件第%1行不是六个1到%2之间互不相同的号码，没有载入任何组号。").arg(bad).arg(red_max);
        return false;
    }
    out = std::move(r);
    return true;
}

void append_print_line(QString& out, int64_t number, const uint8_t* numbers, int n)
{
    // "第n条" then blanks, twelve columns wide; the two CJK characters take two columns each.
    const QString label = QStringLiteral("第") + QString::number(number) + QStringLiteral("条");
    // Record 7 takes 2 + 1 + 2 = 5 columns and gets 7 blanks; a label wider than 12 gets none.
    int width = 0;
    for (QChar ch : label)
        width += ch.unicode() < 0x80 ? 1 : 2;
    out += label;
    out += QString(std::max(0, 12 - width), u' ');
    for (int k = 0; k < n; ++k) {
        out += QStringLiteral("      ");
        out += QChar(u'0' + numbers[k] / 10 % 10);
        out += QChar(u'0' + numbers[k] % 10);
    }
    out += QStringLiteral("\r\n");
}

QString print_file_text(const result_list& r)
{
    QString out;
    out.reserve(qsizetype(r.size()) * 58 + 80);
    out += QStringLiteral("记录号          红号一  红号二  红号三  红号四  红号五  红号六  红号七\r\n");
    for (int64_t i = 0; i < r.size(); ++i)
        append_print_line(out, i + 1, r.combos[size_t(i)].data(), 6);
    return out;
}
