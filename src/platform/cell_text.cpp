#include "platform/cell_text.h"

#include <QHash>

#include <algorithm>

namespace platform {

namespace {

// The size a text of a font was last found to fit a room in: a table repaints the same few
// squeezed texts (placeholders, long counts) at every scroll step, and trying sizes is costly.
int fitted_size(canvas& c, const QString& text, int room)
{
    thread_local QHash<QString, int> fitted;
    const font_t full = c.font;
    const QString key = full.name + QChar(0x1f) + QString::number(full.size) + (full.bold ? u'b' : u'n') +
                        QString::number(room) + QChar(0x1f) + text;
    const auto it = fitted.constFind(key);
    if (it != fitted.constEnd())
        return *it;
    int size = full.size - 1;
    for (;;) {
        c.font.size = size;
        if (size <= min_cell_text_points || c.text_width(text) <= room)
            break;
        --size;
    }
    c.font = full;
    size = std::min(std::max(size, min_cell_text_points), full.size);  // a font already that small is only clipped
    if (fitted.size() > 4096)
        fitted.clear();
    fitted.insert(key, size);
    return size;
}

} // namespace

void cell_text(canvas& c, const QRect& cell, int x, int y, const QString& text)
{
    if (text.isEmpty() || cell.isEmpty())
        return;
    const brush_t brush = c.brush;
    c.brush.style = brush_style::clear;
    const int w = c.text_width(text);
    if (x >= cell.left() && x + w <= cell.left() + cell.width()) {
        const int h = c.text_height(text);
        if (y >= cell.top() && y + h <= cell.top() + cell.height())
            c.text_out(x, y, text);
        else
            c.text_rect(cell, x, y, text);
        c.brush = brush;
        return;
    }
    // A pixel of air on either side keeps a squeezed text off the cell's edges.
    const int size = fitted_size(c, text, std::max(1, cell.width() - 2));
    const font_t full = c.font;
    const int full_height = c.text_height(text);
    c.font.size = size;
    const int sw = c.text_width(text), sh = c.text_height(text);
    int sx = x + (w - sw) / 2;  // centred where the text would have stood
    if (sw <= cell.width())
        sx = std::clamp(sx, cell.left(), cell.left() + cell.width() - sw);
    else
        sx = cell.left() + (cell.width() - sw) / 2;
    c.text_rect(cell, sx, y + (full_height - sh) / 2, text);
    c.font = full;
    c.brush = brush;
}

int cell_text_width(const font_t& font, const QString& sample)
{
    canvas measure(1, 1);
    measure.font = font;
    return measure.text_width(sample) + cell_text_padding;
}

} // namespace platform
