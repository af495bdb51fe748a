/*
 * Lays out a table of cells, paints it into an off-screen picture and copies the shown parts to a
 * target canvas. Sizes and the fixed row count come first, then setbounds, which derives from them
 * how many rows fit; paint then runs layout to give each used cell its position before anything is
 * drawn. The cells draw themselves through the canvas pointer that paint hands them, while columns
 * of plain cells take a faster path that draws whole runs. The fixed columns stay in place and the
 * rest is shifted by scrollx, a mapping that paint and cellat must share so that a point finds the
 * cell seen there.
 */
#include "core/u_s_grid.h"
#include "core/ball_painter.h"
#include "platform/cell_text.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A width below 1 is raised to 1, so a pen left at 0 still draws a one-pixel line.
void apply_pen(platform::canvas& c, const t_s_pen& pen)
{
    c.pen = {pen.color, std::max(pen.width, 1), pen.style};
}

// A clear pen returns before apply_pen, so it draws nothing and also leaves the canvas pen as it
// was.
void border(platform::canvas& c, const t_s_pen& pen, int x1, int y1, int x2, int y2)
{
    if (pen.style == platform::pen_style::clear)
        return;
    apply_pen(c, pen);
    c.move_to(x1, y1);
    c.line_to(x2, y2);
}

} // namespace

// ---- t_s_cell ---------------------------------------------------------------------------------

void t_s_cell::reset()
{
    // The width is not touched, nor are the border pens, the shape's size and pens, masked and
    // ballindex: column widths set earlier survive a reset, while heights go back to 20.
    height = 20;
    font = {QStringLiteral("MS Sans Serif"), 8, Qt::black};
    visible = 1;
    color = Qt::white;
    borders = 1;
    merged = 0;
    mergetarget = nullptr;
    linecolor = Qt::black;
    linewidth = 1;
    clear();
}

// Drops only the content: text, tag, shape and connecting line. Size, colours, visibility and a
// merge stay, so a table can be refilled without being set up again.
void t_s_cell::clear()
{
    shape = 0;
    hasline = 0;
    linetarget = nullptr;
    text.clear();
    tag = 0;
}

// A merged cell reaches from its own left edge to the right edge of its merge target: with left 40
// here and a target at left 100 of width 30, the span is 100 + 30 - 40 = 90. Both left values must
// come from layout, so the result means nothing before it has run.
int32_t t_s_cell::spanwidth() const
{
    return merged && mergetarget ? mergetarget->left + mergetarget->width - left : width;
}

// Works as spanwidth does, downwards: a target in the same row with the same height gives just
// that height.
int32_t t_s_cell::spanheight() const
{
    return merged && mergetarget ? mergetarget->top + mergetarget->height - top : height;
}

void t_s_cell::paintbackground() const
{
    if (!visible || !canvas)
        return;
    platform::canvas& c = *canvas;
    const int w = spanwidth();
    const int h = spanheight();
    c.brush = {color, platform::brush_style::solid};
    c.fill_rect(platform::lrtb(left, top, left + w, top + h));
    if (!borders)
        return;
    // The right and bottom lines lie at left + w and top + h, one pixel past the filled area and
    // so on the first pixels of the neighbours. A neighbour painted later covers them with its
    // background; paint_column_backgrounds counts on this.
    border(c, lborder, left, top, left, top + h);
    border(c, rborder, left + w, top, left + w, top + h);
    border(c, tborder, left, top, left + w, top);
    border(c, bborder, left, top + h, left + w, top + h);
}

void t_s_cell::paintline() const
{
    if (!hasline || !linetarget || !canvas)
        return;
    platform::canvas& c = *canvas;
    c.pen = {linecolor, std::max(linewidth, 1), platform::pen_style::solid};
    // The line starts at the middle of the whole span but ends at the middle of the target's own
    // rectangle, even if the target is merged. paint repeats this arithmetic to decide whether the
    // line is shown, so the two must change together.
    c.move_to(left + spanwidth() / 2, top + spanheight() / 2);
    c.line_to(linetarget->left + linetarget->width / 2, linetarget->top + linetarget->height / 2);
}

// Shape 1 is a ball fitted to the cell or span, 2 an ellipse and 3 a rectangle, both centred with
// a size of their own; other values draw nothing.
void t_s_cell::paintshape() const
{
    if (!visible || !canvas || shape == 0)
        return;
    platform::canvas& c = *canvas;
    const int w = spanwidth();
    const int h = spanheight();
    if (shape == 1) {
        paint_ball(c, platform::lrtb(left, top, left + w, top + h), masked ? 4 : 1, ballindex);
        return;
    }
    if (shape != 2 && shape != 3)
        return;
    const int cx = left + w / 2;
    const int cy = top + h / 2;
    c.pen = {shapepencolor, std::max(shapepenwidth, 1), shapepenstyle};
    c.brush = {shapecolor, platform::brush_style::solid};
    // Each half is rounded down by itself, so an odd size loses a pixel: a shapewidth of 15 gives
    // cx - 7 to cx + 7, a distance of 14.
    const int l = cx - shapewidth / 2, t = cy - shapeheight / 2;
    const int r = cx + shapewidth / 2, b = cy + shapeheight / 2;
    if (shape == 2)
        c.ellipse(l, t, r, b);
    else
        c.rectangle(l, t, r, b);
}

// Remembers text sizes by font name, font size and text. The canvas must already carry that font,
// because a miss measures with whatever the canvas has set; colour is left out of the key as it
// does not change the size.
QSize t_s_textsizes::measure(const platform::canvas& c, const t_s_font& font, const QString& text)
{
    const QString key = font.name + QChar(0x1f) + QString::number(font.size) + QChar(0x1f) + text;
    const auto it = sizes_.constFind(key);
    if (it != sizes_.constEnd())
        return *it;
    // The table is emptied whole rather than entry by entry. The test comes before the insert, so
    // it holds 4097 entries at the most.
    if (sizes_.size() > 4096)
        sizes_.clear();
    const QSize s(c.text_width(text), c.text_height(text));
    sizes_.insert(key, s);
    return s;
}

void t_s_cell::painttext(t_s_textsizes* sizes) const
{
    if (!visible || !canvas || text.isEmpty())
        return;
    platform::canvas& c = *canvas;
    // A clear brush keeps the text from painting a box over the background and shape drawn before
    // it.
    c.brush.style = platform::brush_style::clear;
    c.font.name = font.name;
    c.font.size = font.size;
    c.font.color = font.color;
    // Bold is switched off each time, since the canvas is shared and the size cache has no bold in
    // its key.
    c.font.bold = false;
    const QSize s = sizes ? sizes->measure(c, font, text) : QSize(c.text_width(text), c.text_height(text));
    const int w = spanwidth();
    const int h = spanheight();
    // The text stays in its cell (or span): one too wide for it is drawn smaller, not over the
    // neighbours.
    platform::cell_text(c, QRect(left, top, w, h), left + w / 2 - s.width() / 2, top + h / 2 - s.height() / 2,
                        text);
}

// ---- t_s_grid ---------------------------------------------------------------------------------

const QColor t_s_grid::hilite_color = QColor(0, 255, 128);

// Both counts are clamped, so a request for 0 columns still gives 1. The spare row is sized from
// the clamped colcount, which therefore has to be declared before sparerow in the class.
t_s_grid::t_s_grid(int32_t columns, int32_t rows)
    : colcount(std::clamp(columns, 1, max_cols)),
      rowcount(std::clamp(rows, 1, max_rows)),
      palette{QColor(255, 228, 225), QColor(255, 202, 202), QColor(209, 221, 233), QColor(240, 254, 239),
              QColor(216, 156, 248), QColor(255, 228, 225), QColor(252, 235, 154)},
      sparerow(size_t(colcount)),
      picture_(std::make_unique<platform::canvas>())
{
    // The cells are new, as reset() and clearcells() would leave them: the loops of both pass
    // over cells not made yet.
    reset_view();
}

// Gives a reference to one shared default cell, built on the first call and kept until the program
// ends. It is const because a write would show up wherever that cell is handed out.
const t_s_cell& t_s_grid::fresh_cell()
{
    static const t_s_cell fresh;
    return fresh;
}

// Destroying picture_ needs the full definition of platform::canvas, which is known here.
t_s_grid::~t_s_grid() = default;

void t_s_grid::reset_view()
{
    fixedrows = 1;
    fixedcols = 1;
    scrollx = 0;
    firstrow = 0;
    hilite = 0;
    groupcount = 0;
}

void t_s_grid::reset()
{
    reset_view();
    for (t_s_cell& c : cells_)
        c.reset();
    for (t_s_cell& c : sparerow)
        c.reset();
}

// usedcols and usedrows may hold more than the table has; loops go through these clamped values so
// that they never index past it.
int32_t t_s_grid::cols_used() const { return std::clamp(usedcols, 0, colcount); }
int32_t t_s_grid::rows_used() const { return std::clamp(usedrows, 0, rowcount); }

// Row 0 speaks for the whole column and column 0 for the whole row. layout and cellat build
// positions from these alone, so a cell elsewhere with another size paints differently but moves
// nothing.
int32_t t_s_grid::colwidth(int32_t col) const { return col >= 0 && col < colcount ? cells(col, 0).width : 0; }
int32_t t_s_grid::rowheight(int32_t row) const { return row >= 0 && row < rowcount ? cells(0, row).height : 0; }

int32_t t_s_grid::fixedwidth() const
{
    int32_t f = 0;
    for (int32_t c = 0; c < std::min(fixedcols, cols_used()); ++c)
        f += colwidth(c);
    return f;
}

// Counts the whole data rows that fit, taking the first data row's height for all of them. A
// rectangle 430 high with one fixed row of 20 and data rows of 20 gives (430 - 20) / 20 = 20
// visible rows and 21 used ones. A rectangle too low for the fixed rows gives a negative number,
// which the clamp turns into 0.
void t_s_grid::setbounds(const draw_rect& rect)
{
    drawrect = rect;
    int32_t fixed = 0;
    for (int32_t r = 0; r < std::min(fixedrows, rowcount); ++r)
        fixed += rowheight(r);
    // With no row behind the fixed ones rowheight answers 0, and the test below then avoids a
    // division by zero.
    const int32_t data_height = rowheight(fixedrows);
    visiblerows = data_height > 0 ? (rect.height() - fixed) / data_height : 0;
    visiblerows = std::clamp(visiblerows, 0, std::max(rowcount - fixedrows, 0));
    usedrows = visiblerows + fixedrows;
}

void t_s_grid::layout()
{
    const int32_t nc = cols_used();
    const int32_t nr = rows_used();
    int32_t x = 0;
    for (int32_t c = 0; c < nc; ++c) {
        for (int32_t r = 0; r < nr; ++r)
            cells(c, r).left = x;
        x += colwidth(c);
    }
    totalwidth = x;
    int32_t y = 0;
    for (int32_t r = 0; r < nr; ++r) {
        for (int32_t c = 0; c < nc; ++c)
            cells(c, r).top = y;
        y += rowheight(r);
    }
    // hilite counts data rows on the same scale as firstrow, and 0 means none. With hilite 12,
    // firstrow 10 and one fixed row, r is 2 and table row 3 is coloured. The colour is written
    // into the cells and stays there until something colours them again.
    if (hilite != 0) {
        const int32_t r = hilite - firstrow;
        if (r >= 0 && r < visiblerows && r + fixedrows < nr)
            for (int32_t c = 0; c < nc; ++c)
                cells(c, r + fixedrows).color = hilite_color;
    }
}

void t_s_grid::paint(platform::canvas& target)
{
    // Every test and drawing step below reads the positions set here.
    layout();
    const int32_t nc = cols_used();
    const int32_t nr = rows_used();
    const int32_t L = drawrect.left, T = drawrect.top, R = drawrect.right, B = drawrect.bottom;
    const int32_t f = fixedwidth();
    const int32_t view_h = std::max(B - T, 0);
    // With f = 50, scrollx = 30 and a rectangle 500 wide, the target shows picture columns 0 to 49
    // and then 79 to 528. The second band is 529 - 79 = 450 wide, just the room left beside the
    // fixed columns.
    const int32_t scroll_from = f + scrollx - 1;  // picture x shown at L + f
    const int32_t scroll_to = R - L + scrollx - 1;

    // The picture only needs the table and the part of it that is shown; what lies beyond the
    // table reads as white when copied.
    const int32_t pic_w = std::clamp(std::max(f, std::min(scroll_to, totalwidth + 1)), 1, 32000);
    const int32_t pic_h = std::clamp(view_h, 1, 32000);
    platform::canvas& pic = *picture_;
    // The picture only grows, so resizing back and forth does not allocate it anew. It may thus be
    // larger than this paint needs and still hold an earlier one, which is why each shown pixel
    // has to be covered below.
    if (pic.width() < pic_w || pic.height() < pic_h)
        pic.set_size(std::max(pic.width(), pic_w), std::max(pic.height(), pic_h));
    // Cells that fall in neither shown band are never copied, so they are not painted.
    const auto shown_x = [&](int32_t x1, int32_t x2) {  // inclusive pixel range
        // The first test is for the fixed band, the second for the scrolled one. x2 counts as part
        // of the cell because its right border lies there: with the bands 0 to 49 and 79 to 528, a
        // cell at 50 of width 29 is still painted for its border at 79, one of width 28 is not.
        return (x1 < f && x2 >= 0) || (x1 < scroll_to && x2 >= scroll_from);
    };
    const auto shown_cell = [&](const t_s_cell& c) {
        return c.top < view_h && shown_x(c.left, c.left + c.spanwidth());
    };

    // The picture starts white where the shown bands are not covered by a regular column's
    // own backgrounds, which paint every pixel of their column anyway.
    std::vector<char> regular(size_t(nc), 0);
    for (int32_t c = 0; c < nc; ++c)
        regular[size_t(c)] = regular_column(c);
    int32_t table_h = 0;
    for (int32_t r = 0; r < nr; ++r)
        table_h += rowheight(r);
    pic.brush = {Qt::white, platform::brush_style::solid};
    // Fills the given area only where it meets one of the two shown bands; the rest of the picture
    // may keep old pixels as it is not copied.
    const auto white = [&](int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
        y1 = std::max(y1, 0);
        y2 = std::min(y2, pic_h);
        if (y2 <= y1)
            return;
        const auto band = [&](int32_t b1, int32_t b2) {
            const int32_t l = std::max({x1, b1, 0}), r = std::min({x2, b2, pic.width()});
            if (r > l)
                pic.fill_rect(platform::lrtb(l, y1, r, y2));
        };
        band(0, f);
        band(scroll_from, scroll_to);
    };
    white(0, pic.width(), table_h, pic_h);
    white(totalwidth, pic.width(), 0, table_h);
    // In the other columns only the rows that their own cell does not cover whole: a hidden
    // cell, or one narrower or lower than its column and row.
    for (int32_t c = 0; c < nc; ++c) {
        if (regular[size_t(c)])
            continue;
        const int32_t x1 = cells(c, 0).left, x2 = x1 + colwidth(c);
        const auto covered = [&](int32_t r) {
            const t_s_cell& cell = cells(c, r);
            return cell.visible && cell.spanwidth() >= colwidth(c) && cell.spanheight() >= rowheight(r);
        };
        for (int32_t r = 0; r < nr;) {
            if (covered(r)) {
                ++r;
                continue;
            }
            // Neighbouring uncovered rows are joined into one fill: with rows 20 high and rows 2
            // and 3 hidden, it runs from y = 40 to 80. Since this happens before the backgrounds,
            // a merged cell still paints over the hidden cells it spans.
            int32_t e = r + 1;
            while (e < nr && !covered(e))
                ++e;
            white(x1, x2, cells(c, r).top, e < nr ? cells(c, e).top : table_h);
            r = e;
        }
    }

    // The cells' paint methods do nothing without a canvas, so this has to come before the first
    // of them.
    for (int32_t c = 0; c < nc; ++c)
        for (int32_t r = 0; r < nr; ++r)
            cells(c, r).canvas = &pic;

    // Backgrounds of all columns come first, then the lines, then shapes and texts. In a single
    // pass a later cell's background would cut off a line or an oversized shape that reaches into
    // it. The columns go left to right, which covers_left_edge relies on.
    for (int32_t c = 0; c < nc; ++c) {
        if (regular[size_t(c)]) {
            if (shown_x(cells(c, 0).left, cells(c, 0).left + colwidth(c)))
                paint_column_backgrounds(c);
            continue;
        }
        // A merged cell may reach the shown part from a column that is scrolled away.
        for (int32_t r = 0; r < nr; ++r)
            if (shown_cell(cells(c, r)))
                cells(c, r).paintbackground();
    }
    for (int32_t c = 0; c < nc; ++c)
        for (int32_t r = 0; r < nr; ++r) {
            const t_s_cell& cell = cells(c, r);
            if (!cell.hasline || !cell.linetarget)
                continue;
            const t_s_cell& to = *cell.linetarget;
            const int32_t x1 = cell.left + cell.spanwidth() / 2, x2 = to.left + to.width / 2;
            // Only the horizontal extent is tested, widened by the line width on both sides, since
            // a line between two cells outside the view can still cross it.
            if (shown_x(std::min(x1, x2) - cell.linewidth, std::max(x1, x2) + cell.linewidth))
                cell.paintline();
        }
    // A shape may be larger than its cell and reach the shown part from a cell that is not shown
    // itself; a text never leaves its cell.
    const auto shape_shown = [&](const t_s_cell& cell) {
        if (cell.shape == 0 || !cell.visible)
            return false;
        if (shown_cell(cell))
            return true;
        // A ball is fitted to its cell, so only the ellipse and the rectangle can reach beyond it.
        if (cell.shape != 2 && cell.shape != 3)
            return false;
        const int32_t cx = cell.left + cell.spanwidth() / 2;
        const int32_t half = std::abs(cell.shapewidth / 2) + std::max(cell.shapepenwidth, 1);
        return cell.top < view_h && shown_x(cx - half, cx + half);
    };
    const auto text_shown = [&](const t_s_cell& cell) {
        return !cell.text.isEmpty() && cell.visible && shown_cell(cell);
    };
    int32_t fixed_h = 0;
    for (int32_t r = 0; r < std::min(fixedrows, nr); ++r)
        fixed_h += rowheight(r);
    const platform::text_scroll_scope scrolled(scrolling, QSize(R - L - f, view_h - fixed_h));
    for (int32_t c = 0; c < nc; ++c)
        for (int32_t r = 0; r < nr; ++r) {
            const t_s_cell& cell = cells(c, r);
            if (shape_shown(cell))
                cell.paintshape();
            if (text_shown(cell))
                cell.painttext(&textsizes_);
        }

    // Two block copies: the fixed columns in place, the rest shifted by the scroll offset.
    if (f > 0)
        target.copy_rect(platform::lrtb(L, T, L + f, B), pic, QRect(0, 0, f, view_h));
    const int32_t span = R - L - f;
    if (span <= 0 || view_h <= 0)
        return;
    const QRect wanted(scroll_from, 0, span, view_h);
    const QRect have = wanted.intersected(QRect(0, 0, pic.width(), pic.height()));
    // The wanted part can stick out of the picture on the right, when the table is narrower than
    // the view, or on the left: without fixed columns and with scrollx 0 it starts at -1, so the
    // first pixel stays white and picture column 0 lands on L + 1. The target's brush is put back
    // for the caller.
    if (have != wanted) {
        const platform::brush_t brush = target.brush;
        target.brush = {Qt::white, platform::brush_style::solid};
        target.fill_rect(platform::lrtb(L + f, T, R, B));
        target.brush = brush;
    }
    if (!have.isEmpty())
        target.copy_rect(QRect(L + f + (have.left() - scroll_from), T + have.top(), have.width(), have.height()), pic,
                         have);
}

// A column whose cells are all plain: shown, unmerged, of the column's width and their row's
// height, with one-pixel borders. Such a column tiles exactly, which lets it be painted in runs.
bool t_s_grid::regular_column(int32_t col) const
{
    const int32_t w = colwidth(col);
    if (w < 1)
        return false;
    // A wider line would spill over into neighbouring cells, and then the order of painting would
    // matter, which runs do not keep. Pens are only looked at where the borders are switched on.
    const auto thin = [](const t_s_pen& p) { return p.width <= 1; };
    for (int32_t r = 0; r < rows_used(); ++r) {
        const t_s_cell& c = cells(col, r);
        if (!c.visible || c.merged || c.width != w || c.height != rowheight(r) || c.height < 1)
            return false;
        if (c.borders && !(thin(c.lborder) && thin(c.rborder) && thin(c.tborder) && thin(c.bborder)))
            return false;
    }
    return true;
}

// Whether the background of cell (col, row), painted after the column before it, covers that
// column's right border line in this row.
bool t_s_grid::covers_left_edge(int32_t col, int32_t row) const
{
    if (col >= cols_used())
        return false;
    // col must be at least 1, as the column before it is read too. A cell of width 0 paints no
    // pixel and so covers nothing.
    const t_s_cell& c = cells(col, row);
    const t_s_cell& before = cells(col - 1, row);
    return c.visible && !c.merged && c.width >= 1 && c.top == before.top && c.height == before.height;
}

// Paints a regular column's backgrounds and borders so that the picture is the one that cell by
// cell painting gives: backgrounds in runs of one colour, then the borders, leaving out the
// bottom and right borders that the next row's or column's background paints over anyway.
void t_s_grid::paint_column_backgrounds(int32_t col)
{
    platform::canvas& pic = *picture_;
    const int32_t nr = rows_used();
    const int32_t left = cells(col, 0).left;
    const int32_t w = colwidth(col);
    const auto bottom_of = [this, col](int32_t r) { return cells(col, r).top + cells(col, r).height; };

    // Rows of one colour are filled as a single rectangle, from the top of the first to the bottom
    // of the last; this is exact only because a regular column has no gaps between its rows.
    for (int32_t r = 0; r < nr;) {
        const QColor colour = cells(col, r).color;
        int32_t e = r + 1;
        while (e < nr && cells(col, e).color == colour)
            ++e;
        pic.brush = {colour, platform::brush_style::solid};
        pic.fill_rect(platform::lrtb(left, cells(col, r).top, left + w, bottom_of(e - 1)));
        r = e;
    }

    // Vertical borders, joined over rows of one solid pen (a dashed pen keeps its per-cell
    // pattern).
    const auto vertical = [&](int32_t x, auto pen_of, auto wanted) {
        for (int32_t r = 0; r < nr;) {
            const t_s_cell& c = cells(col, r);
            if (!c.borders || !wanted(r) || pen_of(c).style == platform::pen_style::clear) {
                ++r;
                continue;
            }
            const t_s_pen& pen = pen_of(c);
            int32_t e = r + 1;
            if (pen.style == platform::pen_style::solid)
                while (e < nr && cells(col, e).borders && wanted(e)) {
                    const t_s_pen& next = pen_of(cells(col, e));
                    // Widths are compared as apply_pen will use them, so 0 and 1 count as the same
                    // pen and do not break the run.
                    if (next.style != pen.style || next.color != pen.color || std::max(next.width, 1) != std::max(pen.width, 1))
                        break;
                    ++e;
                }
            border(pic, pen, x, c.top, x, bottom_of(e - 1));
            r = e;
        }
    };
    const auto all = [](int32_t) { return true; };
    vertical(left, [](const t_s_cell& c) -> const t_s_pen& { return c.lborder; }, all);
    vertical(left + w, [](const t_s_cell& c) -> const t_s_pen& { return c.rborder; },
             [this, col](int32_t r) { return !covers_left_edge(col + 1, r); });
    for (int32_t r = 0; r < nr; ++r) {
        const t_s_cell& c = cells(col, r);
        if (!c.borders)
            continue;
        border(pic, c.tborder, left, c.top, left + w, c.top);
        // Three rows of 20 have bottom lines at 20, 40 and 60; the first two fall under the next
        // row's background, so only the one at 60 is drawn.
        if (r == nr - 1)
            border(pic, c.bborder, left, bottom_of(r), left + w, bottom_of(r));
    }
}

QString t_s_grid::getcelltext(int32_t col, int32_t row) const
{
    return col >= 0 && col < colcount && row >= 0 && row < rowcount ? cells(col, row).text : QString();
}

void t_s_grid::setcelltext(int32_t col, int32_t row, const QString& text)
{
    if (col >= 0 && col < colcount && row >= 0 && row < rowcount)
        cells(col, row).text = text;
}

namespace {
// Visits each row of the table, not just the used ones, so rows that come into use after a later
// setbounds already have the column's settings. A column outside the table is ignored.
template <class F>
void each_in_column(t_s_grid& g, int32_t col, F f)
{
    if (col < 0 || col >= g.colcount)
        return;
    for (int32_t r = 0; r < g.rowcount; ++r)
        f(g.cells(col, r));
}
} // namespace

void t_s_grid::setcolwidth(int32_t col, int32_t width)
{
    each_in_column(*this, col, [width](t_s_cell& c) { c.width = width; });
}

void t_s_grid::setcolcolor(int32_t col, const QColor& colour)
{
    each_in_column(*this, col, [&colour](t_s_cell& c) { c.color = colour; });
}

void t_s_grid::setcolborders(int32_t col, const t_s_pen& pen)
{
    each_in_column(*this, col, [&pen](t_s_cell& c) { c.lborder = c.rborder = c.tborder = c.bborder = pen; });
}

void t_s_grid::setcolvisible(int32_t col, bool flag)
{
    each_in_column(*this, col, [flag](t_s_cell& c) { c.visible = flag; });
}

void t_s_grid::setcolborderflag(int32_t col, bool flag)
{
    each_in_column(*this, col, [flag](t_s_cell& c) { c.borders = flag; });
}

// Hides the cells after firstcol up to lastcol and lets the first one span to the right edge of
// target. For columns 2 to 4, cells 3 and 4 are hidden and target should be cell 4, since the span
// is measured to target and not to lastcol. Only the pointer is kept, so target must outlive the
// merge; reset undoes it, clearcells does not.
void t_s_grid::mergecells(int32_t row, int32_t firstcol, int32_t lastcol, t_s_cell& target)
{
    if (row < 0 || row >= rowcount || firstcol < 0 || firstcol >= colcount)
        return;
    for (int32_t c = firstcol + 1; c <= std::min(lastcol, colcount - 1); ++c)
        cells(c, row).visible = 0;
    t_s_cell& head = cells(firstcol, row);
    head.merged = 1;
    head.mergetarget = &target;
}

void t_s_grid::clearcells()
{
    for (t_s_cell& c : cells_)
        c.clear();
}

// Column and row are searched separately, so a point beside the table can still yield one of them;
// the other keeps its default. The row is counted within the table as laid out, without firstrow.
tcolrow t_s_grid::cellat(QPoint p) const
{
    tcolrow at;
    const int32_t nc = cols_used();
    const int32_t nr = rows_used();
    const draw_rect& d = drawrect;
    if (p.x() >= d.left && p.x() < d.right) {
        const int32_t dx = p.x() - d.left;
        const int32_t f = fixedwidth();
        // The inverse of the copy in paint: with f = 50 and scrollx = 30, a point 60 pixels in
        // lies at picture x 60 + 30 - 1 = 89.
        const int32_t px = dx < f ? dx : dx + scrollx - 1;
        int32_t x = 0;
        for (int32_t c = 0; c < nc; ++c) {
            const int32_t w = colwidth(c);
            if (px >= x && px < x + w) {
                at.col = c;
                break;
            }
            x += w;
        }
    }
    if (p.y() >= d.top && p.y() < d.bottom) {
        const int32_t py = p.y() - d.top;
        int32_t y = 0;
        for (int32_t r = 0; r < nr; ++r) {
            const int32_t h = rowheight(r);
            if (py >= y && py < y + h) {
                at.row = r;
                break;
            }
            y += h;
        }
    }
    return at;
}

namespace {
// Copies text, tag and shape only. Position, size, background, font, borders and connecting line
// stay with the receiving cell, so marks can move to another row without disturbing its layout.
void copy_marks(t_s_cell& to, const t_s_cell& from)
{
    to.text = from.text;
    to.tag = from.tag;
    to.shapecolor = from.shapecolor;
    to.shapewidth = from.shapewidth;
    to.shapeheight = from.shapeheight;
    to.shapepencolor = from.shapepencolor;
    to.shapepenwidth = from.shapepenwidth;
    to.shapepenstyle = from.shapepenstyle;
    to.shape = from.shape;
    to.masked = from.masked;
    to.ballindex = from.ballindex;
}
} // namespace

// There is a single spare row, so a second save replaces the first.
void t_s_grid::saverow(int32_t row)
{
    if (row < 0 || row >= rowcount)
        return;
    for (int32_t c = 0; c < colcount; ++c)
        copy_marks(sparerow[size_t(c)], cells(c, row));
}

// The row need not be the one that was saved, and the spare row keeps its content, so it can be
// put back more than once.
void t_s_grid::restorerow(int32_t row)
{
    if (row < 0 || row >= rowcount)
        return;
    for (int32_t c = 0; c < colcount; ++c)
        copy_marks(cells(c, row), sparerow[size_t(c)]);
}
