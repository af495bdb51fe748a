#include "platform/cell_text.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace platform {

namespace {

const QString ellipsis = QStringLiteral("…");

// The rows of a digit's pixels in `f`, as a canvas sets them (aliased, on the baseline).
int digit_ink_height(const QFont& f)
{
    const QFontMetrics fm(f);
    QImage img(std::max(1, fm.horizontalAdvance(QLatin1Char('0'))) + 2, std::max(1, fm.height()) + 2,
               QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPoint(1, 1 + fm.ascent()), QStringLiteral("0"));
    }
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// A text squeezed into a room: the size it is drawn in and what it shows there.
struct squeezed {
    int size = 0;
    QString shown;
    bool shortened = false;
};

// "9999" → "9k+", "12000" → "12k", "2500000" → "2M+": the leading figures of a whole number's
// thousands (millions, milliards) with a "+" when more follows, so the number is never overstated.
QString short_number(const QString& t)
{
    if (t.size() < 4 || t.size() > 18)
        return QString();
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9')
            return QString();
    const qint64 n = t.toLongLong();
    qint64 unit = 1000;
    QChar letter = u'k';
    if (n >= 1000000000) {
        unit = 1000000000;
        letter = u'G';
    } else if (n >= 1000000) {
        unit = 1000000;
        letter = u'M';
    }
    if (n < unit)
        return QString();  // leading zeros: "0999" is no thousand
    return QString::number(n / unit) + letter + (n % unit != 0 ? QStringLiteral("+") : QString());
}

// What of `text` to draw in the canvas's present font within `room` pixels once no smaller size
// may be taken.
squeezed shorten(canvas& c, const QString& text, int room)
{
    squeezed s;
    s.size = c.font.size;
    s.shortened = true;
    const QString t = text.trimmed();
    const QString number = short_number(t);
    if (!number.isEmpty() && c.text_width(number) <= room) {
        s.shown = number;
        return s;
    }
    for (qsizetype k = t.size() - 1; k >= 1; --k) {
        if (t[k - 1].isHighSurrogate())
            continue;  // never split a character
        const QString candidate = t.left(k).trimmed() + ellipsis;
        if (candidate.size() > 1 && c.text_width(candidate) <= room) {
            s.shown = candidate;
            return s;
        }
    }
    if (c.text_width(ellipsis) <= room)
        s.shown = ellipsis;
    return s;
}

// The size of the canvas's font and the form in which a text fits `room`: tables repaint the
// same few squeezed texts (placeholders, long counts) at every scroll step, and trying sizes is
// costly, so the answers are kept.
squeezed squeeze(canvas& c, const QString& text, int room, int least)
{
    thread_local QHash<QString, squeezed> kept;
    const font_t full = c.font;
    const QString key = full.name + QChar(0x1f) + QString::number(full.size) + (full.bold ? u'b' : u'n') +
                        QString::number(room) + QChar(0x1f) + text;
    const auto it = kept.constFind(key);
    if (it != kept.constEnd())
        return *it;
    squeezed s;
    for (int size = std::max(full.size - 1, least); size >= least; --size) {
        c.font.size = size;
        if (c.text_width(text) <= room) {
            s.size = size;
            s.shown = text;
            break;
        }
    }
    if (s.shown.isEmpty()) {
        // A short form may take the air too: it is short and reads apart all the same.
        c.font.size = least;
        s = shorten(c, text, room + 2);
    }
    c.font = full;
    if (kept.size() > 4096)
        kept.clear();
    kept.insert(key, s);
    return s;
}

// The top of a line `h` high meant to stand at y: moved into the cell when the cell is high
// enough, centred on it when not.
int place_top(const QRect& cell, int y, int h)
{
    if (h <= cell.height())
        return std::clamp(y, cell.top(), cell.top() + cell.height() - h);
    return cell.top() + (cell.height() - h) / 2;
}

} // namespace

int min_cell_text_points(const font_t& font)
{
    // A table asks for every cell, in one font: the last answer comes first.
    thread_local QString last_name;
    thread_local bool last_bold = false;
    thread_local int last_least = 0;
    if (last_least > 0 && font.bold == last_bold && font.name == last_name)
        return last_least;
    // A handful of fonts serve every table.
    thread_local QHash<QString, int> least;
    const QString key = font.name + (font.bold ? u'b' : u'n');
    last_name = font.name;
    last_bold = font.bold;
    const auto it = least.constFind(key);
    if (it != least.constEnd())
        return last_least = *it;
    canvas measure;
    measure.font = font;
    int size = 1;
    for (; size < 72; ++size) {
        measure.font.size = size;
        if (digit_ink_height(measure.qfont()) >= min_cell_glyph_pixels)
            break;
    }
    least.insert(key, size);
    return last_least = size;
}

cell_text_layout fit_cell_text(canvas& c, const QRect& cell, int x, int y, const QString& text)
{
    cell_text_layout l;
    if (text.isEmpty() || cell.isEmpty())
        return l;
    const int least = min_cell_text_points(c.font);
    const int w = c.text_width(text), h = c.text_height(text);
    // A pixel of air on either side keeps a text off the cell's edges and apart from the text of
    // the next cell where no grid line parts them.
    const int room = std::max(1, cell.width() - 2);
    if (c.font.size >= least && w <= room) {
        l.shown = text;
        l.size = c.font.size;
        l.at = QPoint(std::clamp(x, cell.left() + 1, cell.left() + cell.width() - 1 - w), place_top(cell, y, h));
        return l;
    }
    const squeezed s = squeeze(c, text, room, least);
    if (s.shown.isEmpty())
        return l;
    const font_t full = c.font;
    c.font.size = s.size;
    const int sw = c.text_width(s.shown), sh = c.text_height(s.shown);
    c.font = full;
    l.shown = s.shown;
    l.size = s.size;
    l.shortened = s.shortened;
    // Centred where the text would have stood.
    const int air = sw + 2 <= cell.width() ? 1 : 0;
    const int sx = std::clamp(x + (w - sw) / 2, cell.left() + air, std::max(cell.left() + air, cell.left() + cell.width() - air - sw));
    l.at = QPoint(sx, place_top(cell, y + (h - sh) / 2, sh));
    return l;
}

void cell_text(canvas& c, const QRect& cell, int x, int y, const QString& text)
{
    const cell_text_layout l = fit_cell_text(c, cell, x, y, text);
    if (l.shown.isEmpty())
        return;
    const brush_t brush = c.brush;
    const int size = c.font.size;
    c.brush.style = brush_style::clear;
    c.font.size = l.size;
    {
        const text_cell_scope in_cell(cell);
        c.text_out(l.at.x(), l.at.y(), l.shown);
    }
    c.font.size = size;
    c.brush = brush;
}

void cell_text(canvas& c, const QRect& cell, int x, int y, const QString& text,
               const std::function<QColor(qsizetype)>& colour_of)
{
    const cell_text_layout l = fit_cell_text(c, cell, x, y, text);
    if (l.shown.isEmpty())
        return;
    // Which character of `text` each shown one stands for.
    qsizetype lead = 0;
    while (lead < text.size() && text[lead].isSpace())
        ++lead;
    const bool whole_number = l.shortened && !l.shown.endsWith(ellipsis);
    const auto source = [&](qsizetype i) -> qsizetype {
        if (!l.shortened)
            return i;
        if (whole_number)
            return lead;
        // A lone "…" has no character before it: it takes the first one's.
        return std::min(lead + std::clamp<qsizetype>(i, 0, std::max<qsizetype>(0, l.shown.size() - 2)),
                        text.size() - 1);
    };
    const brush_t brush = c.brush;
    const font_t font = c.font;
    c.brush.style = brush_style::clear;
    c.font.size = l.size;
    {
        const text_cell_scope in_cell(cell);
        for (qsizetype i = 0; i < l.shown.size();) {
            const QColor colour = colour_of(source(i));
            qsizetype j = i + 1;
            while (j < l.shown.size() && colour_of(source(j)) == colour)
                ++j;
            c.font.color = colour;
            const QString run = l.shown.mid(i, j - i);
            if (!run.trimmed().isEmpty())
                c.text_out(l.at.x() + (i == 0 ? 0 : c.text_width(l.shown.left(i))), l.at.y(), run);
            i = j;
        }
    }
    c.font = font;
    c.brush = brush;
}

int cell_text_width(const font_t& font, const QString& sample)
{
    canvas measure(1, 1);
    measure.font = font;
    return measure.text_width(sample) + cell_text_padding;
}

} // namespace platform
