#pragma once
// Fixtures of the chart tests: small ball strips built in code (ten cells in one row, cell 9 the
// mask of the sprite strips, white on the ball and black outside, every ball cell white outside
// its ball) and draw stores filled in memory.
#include "core/draw_text.h"
#include "core/shared_state.h"
#include "platform/files.h"
#include "test_support.h"

#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <array>

namespace vztest {

// Cell k is filled with colours[k]; the ball of a sprite strip covers the square inset by
// `inset` pixels of each cell (the whole cell for inset 0).
inline QImage make_strip(int cell, bool sprite, int inset, const std::array<QColor, 9>& colours)
{
    QImage img(10 * cell, cell, QImage::Format_RGB32);
    img.fill(sprite ? Qt::white : Qt::gray);
    QPainter p(&img);
    for (int k = 0; k < 9; ++k) {
        const QRect r = sprite ? QRect(k * cell + inset, inset, cell - 2 * inset, cell - 2 * inset)
                               : QRect(k * cell, 0, cell, cell);
        p.fillRect(r, colours[size_t(k)]);
    }
    if (sprite) {
        p.fillRect(QRect(9 * cell, 0, cell, cell), Qt::black);
        p.fillRect(QRect(9 * cell + inset, inset, cell - 2 * inset, cell - 2 * inset), Qt::white);
    }
    return img;
}

inline const std::array<QColor, 9>& strip_colours()
{
    static const std::array<QColor, 9> c = {QColor(200, 0, 0),   QColor(0, 0, 200),   QColor(0, 150, 0),
                                            QColor(200, 150, 0), QColor(150, 0, 150), QColor(0, 150, 150),
                                            QColor(100, 50, 0),  QColor(50, 50, 50),  QColor(0, 100, 200)};
    return c;
}

// Installs strips whose sprite balls fill `inset`-reduced squares of their cells.
inline void install_strips(int sprite_inset = 0)
{
    pic1 = make_strip(18, false, 0, strip_colours());
    pic2 = make_strip(46, true, sprite_inset, strip_colours());
    pic3 = make_strip(25, false, 0, strip_colours());
    pic4 = make_strip(18, true, sprite_inset, strip_colours());
}

// The strips the build paints for the program folder, when they are there.
inline bool load_built_strips()
{
    const QString dir = build_dir() + QStringLiteral("/gen/pic/");
    QImage s[4];
    for (int i = 0; i < 4; ++i)
        if (!s[i].load(dir + QStringLiteral("pic%1.bmp").arg(i + 1)))
            return false;
    pic1 = s[0];
    pic2 = s[1];
    pic3 = s[2];
    pic4 = s[3];
    return true;
}

// Replaces the content of `s` by draws of the given issues, every other field zero; the cursor
// ends on the last draw.
inline void fill_store(t_s_dm& s, const std::vector<int32_t>& issues)
{
    s.setrecordcount(0);
    s.setrecordcount(int32_t(issues.size()));
    for (size_t i = 0; i < issues.size(); ++i) {
        tdrawrec r{};
        r[tdrawrec::issue] = issues[i];
        s.record(int32_t(i) + 1) = r;
    }
    s.state = t_s_dm::st_browse;
    s.last();
}

// The shipped draw history, in memory only (the store keeps no file name).
inline void load_history(t_s_dm& s)
{
    load_shared_history(s);
    s.state = t_s_dm::st_browse;
    s.last();
}

} // namespace vztest
