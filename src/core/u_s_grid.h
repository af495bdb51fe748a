#pragma once
#include "core/draw_rect.h"
#include "platform/canvas.h"

#include <QColor>
#include <QHash>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct t_s_font {
    QString name;
    int32_t size = 8;
    QColor color = Qt::black;
};

struct t_s_pen {
    QColor color = Qt::black;
    int32_t width = 0;  // 0 draws one pixel wide, like 1
    platform::pen_style style = platform::pen_style::solid;
};

// Text sizes by font and text, kept from paint to paint: a grid writes the same few texts
// (two-digit numbers, issues) in every row.
class t_s_textsizes {
public:
    // The size of `text` in the canvas's current font, which is `font`.
    QSize measure(const platform::canvas& c, const t_s_font& font, const QString& text);

private:
    QHash<QString, QSize> sizes_;
};

// One cell of a self-drawn grid. Its place in the grid's picture (left, top) is set by the grid's
// layout; its painters draw at that place on `canvas`.
class t_s_cell {
public:
    uint8_t tag = 0;
    QString text;
    t_s_font font{QStringLiteral("MS Sans Serif"), 8, Qt::black};
    t_s_pen lborder, rborder, tborder, bborder;
    QColor linecolor = Qt::black;
    int32_t linewidth = 1;
    platform::canvas* canvas = nullptr;
    QColor color = Qt::white;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 20;
    uint8_t hasline = 0;
    t_s_cell* linetarget = nullptr;
    QColor shapecolor = Qt::white;
    int32_t shapewidth = 0;
    int32_t shapeheight = 0;
    QColor shapepencolor = Qt::black;
    int32_t shapepenwidth = 1;
    platform::pen_style shapepenstyle = platform::pen_style::solid;
    uint8_t shape = 0;  // 0 none, 1 ball picture, 2 ellipse, 3 rectangle
    uint8_t masked = 0; // ball as the masked sprite (style 4) instead of the square picture (style 1)
    uint8_t ballindex = 0;
    uint8_t visible = 1;
    uint8_t borders = 1;
    uint8_t merged = 0;
    t_s_cell* mergetarget = nullptr;

    // The members start as reset() leaves them: a grid makes thousands of cells at once.
    t_s_cell() = default;
    // The defaults; width and the border pens keep what they had.
    void reset();
    // No shape, no connecting line, no text, tag 0.
    void clear();

    // Width and height of the cell, or of its span when merged.
    int32_t spanwidth() const;
    int32_t spanheight() const;

    void paintbackground() const;
    void paintline() const;
    void paintshape() const;
    void painttext(t_s_textsizes* sizes = nullptr) const;
};

struct tcolrow {
    int32_t col = -1;
    int32_t row = -1;
};

// A table of up to 100 columns by 150 rows that draws itself: per-cell text, font, background,
// borders, connecting lines, shapes and ball pictures, merged cells. The header columns
// (fixedcols) stay in place while the rest scrolls by scrollx pixels; the rows shown are the
// fixed rows and the data rows that fit the drawing rectangle.
class t_s_grid {
public:
    static constexpr int32_t max_cols = 100;
    static constexpr int32_t max_rows = 150;
    static constexpr int32_t max_groups = 100;
    static const QColor hilite_color;  // RGB(0,255,128)

    t_s_grid(int32_t columns, int32_t rows);
    ~t_s_grid();
    t_s_grid(const t_s_grid&) = delete;
    t_s_grid& operator=(const t_s_grid&) = delete;

    int32_t colcount = 0;
    int32_t rowcount = 0;
    int32_t palettecount = 7;
    std::array<QColor, 7> palette;
    int32_t groupcount = 0;
    std::array<std::array<int32_t, 2>, max_groups> groups{};  // first and last column
    int32_t totalwidth = 0;
    int32_t visiblerows = 0;
    draw_rect drawrect;
    int32_t scrollx = 0;
    int32_t firstrow = 0;
    int32_t hilite = 0;
    int32_t datarows = 0;
    int32_t usedcols = 0;
    int32_t usedrows = 0;
    int32_t fixedrows = 1;
    int32_t fixedcols = 1;
    std::vector<t_s_cell> sparerow;  // one per column
    // The directions in which the owner's scroll bars move the table (scrollx, firstrow), so that
    // a cell cut by the drawing rectangle's edge there is reached.
    Qt::Orientations scrolling;

    t_s_cell& cells(int32_t col, int32_t row) { return made_cells()[size_t(col * rowcount + row)]; }
    const t_s_cell& cells(int32_t col, int32_t row) const
    {
        return cells_.empty() ? fresh_cell() : cells_[size_t(col * rowcount + row)];
    }

    void reset();
    void setbounds(const draw_rect& rect);
    void layout();
    void paint(platform::canvas& target);

    QString getcelltext(int32_t col, int32_t row) const;
    void setcelltext(int32_t col, int32_t row, const QString& text);

    void setcolwidth(int32_t col, int32_t width);
    void setcolcolor(int32_t col, const QColor& colour);
    void setcolborders(int32_t col, const t_s_pen& pen);
    void setcolvisible(int32_t col, bool flag);
    void setcolborderflag(int32_t col, bool flag);
    int32_t colwidth(int32_t col) const;
    int32_t rowheight(int32_t row) const;

    // Cell (firstcol, row) spans to `target`; the cells after it up to lastcol are hidden.
    void mergecells(int32_t row, int32_t firstcol, int32_t lastcol, t_s_cell& target);
    void clearcells();

    // The cell under a point of the target canvas, as painted: a fixed column where the fixed
    // columns are shown, the scrolled columns elsewhere; -1 for a coordinate outside the drawing
    // rectangle or the used cells.
    tcolrow cellat(QPoint p) const;

    // Keep a row's text, tag, shape and ball in the spare row, and put them back.
    void saverow(int32_t row);
    void restorerow(int32_t row);

private:
    // The fixed rows and columns, scroll place, highlight and groups as reset() sets them.
    void reset_view();
    int32_t fixedwidth() const;
    bool regular_column(int32_t col) const;
    bool covers_left_edge(int32_t col, int32_t row) const;
    void paint_column_backgrounds(int32_t col);
    int32_t cols_used() const;
    int32_t rows_used() const;

    // The cells, made when first asked for: until then each reads as a new cell. A grid is made
    // with room for every cell it may show, and the program's windows make several at start-up
    // that nothing shows yet.
    std::vector<t_s_cell>& made_cells()
    {
        if (cells_.empty())
            cells_.resize(size_t(colcount) * size_t(rowcount));
        return cells_;
    }
    static const t_s_cell& fresh_cell();

    std::vector<t_s_cell> cells_;
    std::unique_ptr<platform::canvas> picture_;  // reused from paint to paint
    t_s_textsizes textsizes_;
};
