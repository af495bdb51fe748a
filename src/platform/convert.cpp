/*
 * Reads texts as 32-bit integers and prepares texts for display. try_str_to_int() is the one
 * parser; str_to_int() and str_to_int_def() differ in how they answer its failure, by raising an
 * error or by returning the fallback.
 */
#include "platform/convert.h"
#include "platform/platform_error.h"

namespace platform {

QString quotable(const QString& text, int max_chars)
{
    QString out;
    const bool cut = text.size() > max_chars;
    QStringView kept = QStringView(text).left(max_chars);
    if (cut && !kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);  // never half a character
    // The "…" comes on top of the limit: 41 characters cut to 40 give 41 again.
    out.reserve(kept.size() + 1);
    for (QChar c : kept)
        out += c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter ? QChar(u'?') : c;
    if (cut)
        out += u'…';
    return out;
}

bool try_str_to_int(const QString& text, int32_t& out)
{
    const int n = int(text.size());
    int i = 0;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n)
        return false;
    int64_t v = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
        // One past INT32_MAX is let through so that "-2147483648" can be read; without the minus
        // the range check below refuses it. Testing after each digit keeps v from overflowing on a
        // long text.
        if (v > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX || v < INT32_MIN)
        return false;
    // Written on success only, so a failed call leaves the caller's value alone.
    out = int32_t(v);
    return true;
}

int32_t str_to_int(const QString& text, bool trimmed)
{
    int32_t v = 0;
    const QString t = trimmed ? text.trimmed() : text;
    if (!try_str_to_int(t, v))
        raise_conversion_error(text);
    return v;
}

int32_t str_to_int_def(const QString& text, int32_t fallback)
{
    int32_t v = 0;
    return try_str_to_int(text.trimmed(), v) ? v : fallback;
}

QStringList number_items(int lo, int hi)
{
    QStringList out;
    out.reserve(hi - lo + 1);
    for (int i = lo; i <= hi; ++i)
        out << QString::number(i);
    return out;
}

} // namespace platform
