#pragma once
// What the more-charts window's pages share: the command boundary and the text cell.
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/cell_text.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <exception>

// A table cell filled with its colour and its text centred, 4 pixels below the top.
inline void paint_text_cell(platform::canvas& c, const QRect& rect, const QColor& fill, const QColor& ink,
                            const QString& text)
{
    c.pen.style = platform::pen_style::clear;
    c.brush = {fill, platform::brush_style::solid};
    c.fill_rect(rect);
    if (text.isEmpty())
        return;
    c.brush.style = platform::brush_style::clear;
    c.font.color = ink;
    platform::cell_text(c, rect, rect.left() + (rect.width() - c.text_width(text)) / 2, rect.top() + 4, text);
}
