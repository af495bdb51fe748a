/*
 * Stateless helpers that pad numbers into text and read counts out of text.
 */
#include "core/formatting.h"

#include <array>

QString inttostr2(int32_t n)
{
    QString s = QString::number(n);
    if (s.size() == 1)
        s.prepend(u'0');
    return s;
}

QString inttostr_w(int32_t n, int32_t width, bool spaces)
{
    if (width <= 0)
        return QString();
    // A full width of padding goes in front, so the cut always has enough characters: (7, 3)
    // builds "0007" and keeps "007".
    const QString s = QString(width, spaces ? u' ' : u'0') + QString::number(n);
    return s.right(width);
}

int32_t count_substr(const QString& sub, const QString& text)
{
    // An empty match has length 0, so the search below would never advance.
    if (sub.isEmpty())
        return 0;
    int32_t n = 0;
    for (qsizetype at = text.indexOf(sub); at >= 0; at = text.indexOf(sub, at + sub.size()))
        ++n;
    return n;
}

int32_t qs_from_text(const QString& text)
{
    struct choice {
        const char16_t* text;
        int32_t qs;
    };
    static constexpr std::array<choice, 5> choices{{
        {u"显示36期", 36}, {u"显示45期", 45}, {u"显示54期", 54}, {u"显示60期", 60}, {u"显示66期", 66},
    }};
    // The whole label must match; surrounding blanks give 0.
    for (const choice& c : choices)
        if (text == QStringView(c.text))
            return c.qs;
    return 0;
}
