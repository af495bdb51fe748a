/*
 * Checks a grid that lays out its cells, paints them into a reused picture, copies the fixed and
 * the scrolled part to a canvas, and maps points back to cells. Many tests start from the small
 * table made by plain_grid, paint it and read single pixels, with the expected coordinates worked
 * out from column widths and a row height of 20. Two tests paint a second, equal grid with
 * paint_cell_by_cell, a slow reference, and require identical images. The last test draws real
 * history from the global dm, saves the picture as a PNG and empties dm again.
 */
#include "core/u_s_grid.h"
#include "core/formatting.h"
#include "chart_fixture.h"
#include "platform/files.h"

#include <QBuffer>
#include <QDir>
#include <gtest/gtest.h>

using platform::canvas;

namespace {

// No two of these colours are equal, so one pixel is enough to tell which column was painted
// there.
const QColor fixed_colour(250, 250, 200);
const std::array<QColor, 5> column_colours = {QColor(255, 0, 0), QColor(0, 200, 0), QColor(0, 0, 255),
                                              QColor(200, 0, 200), QColor(0, 200, 200)};

// One fixed column 50 pixels wide and five 60-pixel columns of their own colours, no borders.
void plain_grid(t_s_grid& g, int rows = 6)
{
    // The table is 50 + 5 * 60 = 350 pixels wide, and column c from 1 on starts at picture x 50 +
    // 60 * (c - 1). The bounds are only 200 wide, so 150 pixels remain for the scrolling columns.
    // The argument rows counts the header too: 6 gives one header row and five data rows.
    g.usedcols = 6;
    g.setcolwidth(0, 50);
    g.setcolcolor(0, fixed_colour);
    for (int c = 1; c <= 5; ++c) {
        g.setcolwidth(c, 60);
        g.setcolcolor(c, column_colours[size_t(c - 1)]);
    }
    for (int c = 0; c < 6; ++c)
        g.setcolborderflag(c, false);
    g.setbounds({10, 10, 210, 10 + 20 * rows});
}

} // namespace

TEST(Grid, CreatesItsCellsWithTheirDefaults)
{
    t_s_grid g(43, 40);
    EXPECT_EQ(g.colcount, 43);
    EXPECT_EQ(g.rowcount, 40);
    EXPECT_EQ(g.sparerow.size(), 43u);
    EXPECT_EQ(g.fixedrows, 1);
    EXPECT_EQ(g.fixedcols, 1);
    EXPECT_EQ(g.palettecount, 7);
    EXPECT_EQ(g.palette[1], QColor(255, 202, 202));
    EXPECT_EQ(g.palette[6], QColor(252, 235, 154));
    // The far corner cell stands for the rest: defaults have to reach the last column and the last
    // row.
    const t_s_cell& c = g.cells(42, 39);
    EXPECT_EQ(c.height, 20);
    EXPECT_EQ(c.width, 0);
    EXPECT_EQ(c.font.name, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(c.font.size, 8);
    EXPECT_TRUE(c.visible && c.borders && !c.merged && !c.hasline);
    EXPECT_EQ(c.color, QColor(Qt::white));
    // Borders are switched on by default, but the pen has width 0 until setcolborders gives it
    // one.
    EXPECT_EQ(c.lborder.width, 0);
    // The number of columns is capped at 100, however many are asked for.
    EXPECT_EQ(t_s_grid(500, 500).colcount, 100);
}

TEST(Grid, CellsNotAskedForYetReadAsNewOnesAndAreMadeSo)
{
    // A grid makes its cells when first asked for one to change; until then each reads as new.
    const t_s_grid unmade(5, 4);
    const t_s_cell& seen = unmade.cells(4, 3);
    EXPECT_EQ(seen.height, 20);
    EXPECT_EQ(seen.color, QColor(Qt::white));
    EXPECT_TRUE(seen.text.isEmpty() && seen.visible && !seen.merged && !seen.linetarget);
    EXPECT_EQ(unmade.getcelltext(2, 1), QString());

    t_s_grid g(5, 4);
    // Both calls come before a cell has been asked for, and the cell made afterwards must still
    // have the usual defaults.
    g.reset();
    g.clearcells();
    t_s_cell& made = g.cells(4, 3);
    EXPECT_EQ(made.height, 20);
    EXPECT_EQ(made.font.name, QStringLiteral("MS Sans Serif"));
    EXPECT_TRUE(made.text.isEmpty() && made.visible && made.borders);
    made.text = QStringLiteral("07");
    g.setcelltext(0, 0, QStringLiteral("12"));
    // Reading through a const reference selects the const form of cells, which must now return the
    // cell already made and not the stand-by one that reads as new; the address comparison below
    // settles that.
    const t_s_grid& seen_made = g;
    EXPECT_EQ(seen_made.cells(4, 3).text, QStringLiteral("07"));
    EXPECT_EQ(seen_made.getcelltext(0, 0), QStringLiteral("12"));
    EXPECT_EQ(&seen_made.cells(4, 3), &made);
}

TEST(Grid, ResetKeepsWidthsAndBorderPensClearKeepsColours)
{
    t_s_grid g(3, 3);
    g.setcolwidth(1, 33);
    g.setcolborders(1, {QColor(163, 204, 207), 2, platform::pen_style::solid});
    g.setcolcolor(1, Qt::yellow);
    // This reference is used again after clearcells and reset, so both must change the cells in
    // place and not replace them.
    t_s_cell& c = g.cells(1, 2);
    c.text = QStringLiteral("07");
    c.tag = 1;
    c.shape = 1;
    c.hasline = 1;
    c.linetarget = &g.cells(1, 1);
    // Wipes text and marks but leaves the column's colour, so a table can be refilled without
    // being set up again.
    g.clearcells();
    EXPECT_TRUE(c.text.isEmpty());
    EXPECT_EQ(c.tag, 0);
    EXPECT_EQ(c.shape, 0);
    EXPECT_EQ(c.hasline, 0);
    EXPECT_EQ(c.color, QColor(Qt::yellow));
    g.scrollx = 40;
    g.hilite = 3;
    g.groupcount = 2;
    // Goes further than clearcells: colours return to white, and scroll position, highlight and
    // group count to 0. Widths and border pens are kept.
    g.reset();
    EXPECT_EQ(g.scrollx, 0);
    EXPECT_EQ(g.hilite, 0);
    EXPECT_EQ(g.groupcount, 0);
    EXPECT_EQ(c.color, QColor(Qt::white));
    EXPECT_EQ(g.colwidth(1), 33);
    EXPECT_EQ(c.rborder.width, 2);
}

TEST(Grid, SetboundsCountsTheDataRowsThatFit)
{
    // Fractions of a row are dropped: 170 / 20 gives 8 and 150 / 20 gives 7. In the last case 1980
    // / 20 would be 99, but only 40 - 1 = 39 data rows exist.
    struct row { int fixedrows, header_height, rect_height, rows, visible; } rows[] = {
        {1, 20, 200, 40, 9},   // (200 - 20) / 20
        {2, 20, 210, 40, 8},   // (210 - 40) / 20
        {2, 30, 210, 40, 7},   // (210 - 60) / 20
        {1, 20, 2000, 40, 39}, // capped at rows - fixed rows
    };
    for (const row& r : rows) {
        t_s_grid g(5, r.rows);
        // The number of fixed rows and the header heights have to be in place before setbounds,
        // because that is where visiblerows and usedrows are computed.
        g.fixedrows = r.fixedrows;
        for (int k = 0; k < r.fixedrows; ++k)
            g.cells(0, k).height = r.header_height;
        g.setbounds({10, 10, 300, 10 + r.rect_height});
        EXPECT_EQ(g.visiblerows, r.visible) << r.rect_height;
        EXPECT_EQ(g.usedrows, r.visible + r.fixedrows);
    }
}

TEST(Grid, LayoutPlacesCellsAndHighlightsOnlyAShownRow)
{
    t_s_grid g(6, 10);
    plain_grid(g, 4);  // 3 data rows fit
    g.firstrow = 100;
    // The highlight is a data row number counted like firstrow. 102 is two after the first shown
    // row, so with one header row it falls on grid row 1 + 2 = 3.
    g.hilite = 102;
    g.layout();
    EXPECT_EQ(g.totalwidth, 350);
    // Column 3 starts after the fixed column and two others, 50 + 2 * 60 = 170; row 2 starts at 2
    // * 20 = 40.
    EXPECT_EQ(g.cells(3, 2).left, 170);
    EXPECT_EQ(g.cells(3, 2).top, 40);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(g.cells(c, 3).color, t_s_grid::hilite_color);
    EXPECT_EQ(g.cells(1, 2).color, column_colours[0]);

    t_s_grid h(6, 10);
    plain_grid(h, 4);
    h.firstrow = 100;
    // It would fall on grid row 4, which exists among the grid's 10 rows but is not in use, so the
    // limit has to be the number of visible rows and not rowcount.
    h.hilite = 103;  // the fourth data row is not shown
    h.layout();
    for (int r = 0; r < 10; ++r)
        EXPECT_NE(h.cells(2, r).color, t_s_grid::hilite_color) << r;
    // One before the first shown row; the same sum would give row 0, the header.
    h.hilite = 99;
    h.layout();
    EXPECT_NE(h.cells(2, 1).color, t_s_grid::hilite_color);
}

TEST(Grid, FixedColumnStaysWhileTheRestScrolls)
{
    t_s_grid g(6, 10);
    plain_grid(g);
    g.scrollx = 100;
    // Black occurs nowhere in the table, so a pixel that is still black was not painted.
    canvas target(240, 160, Qt::black);
    g.paint(target);
    // The fixed column in place …
    for (int x = 10; x < 60; ++x)
        ASSERT_EQ(target.pixel(x, 30), fixed_colour) << x;
    // … and picture column 149 (the last of column 2) shown right after it: columns 3, 4, 5
    // start at picture x 170, 230, 290, so at target x 60 - 149 + 170 = 81, 141 and 201.
    EXPECT_EQ(target.pixel(60, 30), column_colours[1]);
    // Shows picture x 149 + 20 = 169, the last pixel of column 2; the next target pixel already
    // belongs to column 3.
    EXPECT_EQ(target.pixel(80, 30), column_colours[1]);
    EXPECT_EQ(target.pixel(81, 30), column_colours[2]);
    EXPECT_EQ(target.pixel(140, 30), column_colours[2]);
    EXPECT_EQ(target.pixel(141, 30), column_colours[3]);
    EXPECT_EQ(target.pixel(200, 30), column_colours[3]);
    EXPECT_EQ(target.pixel(201, 30), column_colours[4]);
    EXPECT_EQ(target.pixel(209, 30), column_colours[4]);
    EXPECT_EQ(target.pixel(210, 30), QColor(Qt::black));  // nothing beyond the rectangle
    EXPECT_EQ(target.pixel(9, 30), QColor(Qt::black));

    // Scrolled to the end, past the table: white, not what an earlier paint left.
    g.scrollx = 250;
    g.paint(target);
    EXPECT_EQ(target.pixel(60, 30), column_colours[4]);    // picture x 299
    EXPECT_EQ(target.pixel(110, 30), column_colours[4]);   // picture x 349
    EXPECT_EQ(target.pixel(112, 30), QColor(Qt::white));   // beyond the table
    EXPECT_EQ(target.pixel(200, 30), QColor(Qt::white));

    // Back at the start the one reused picture shows exactly what a fresh grid shows.
    g.scrollx = 1;
    g.paint(target);
    t_s_grid fresh(6, 10);
    plain_grid(fresh);
    // The scrolling part is copied from picture x 50 + scrollx - 1. With 1 it starts at 50,
    // directly behind the fixed column, whereas 0 would repeat the fixed column's last pixel.
    // Tests that want plain offsets therefore use 1.
    fresh.scrollx = 1;
    canvas expected(240, 160, Qt::black);
    fresh.paint(expected);
    EXPECT_EQ(target.image(), expected.image());
    EXPECT_EQ(target.pixel(60, 30), column_colours[0]);
}

TEST(Grid, MergedSpanPaintsOneBackgroundAndOneFrame)
{
    t_s_grid g(6, 10);
    plain_grid(g);
    const t_s_pen pen{Qt::black, 1, platform::pen_style::solid};
    for (int c = 0; c < 6; ++c) {
        g.setcolborders(c, pen);
        // plain_grid switched the borders off, so giving the columns a pen is not enough.
        g.setcolborderflag(c, true);
    }
    // Column 2 lies inside the span made below. Were its header cell to paint its own background,
    // red would break the yellow, and its text would show as well.
    g.setcolcolor(2, Qt::red);
    g.cells(1, 0).color = Qt::yellow;
    g.cells(2, 0).text = QStringLiteral("藏");
    // Joins columns 1 to 3 of row 0, with the last cell of the span as target. The first cell
    // stays visible and paints for the whole span; the others become invisible.
    g.mergecells(0, 1, 3, g.cells(3, 0));
    EXPECT_EQ(g.cells(1, 0).merged, 1);
    EXPECT_EQ(g.cells(1, 0).mergetarget, &g.cells(3, 0));
    EXPECT_FALSE(g.cells(2, 0).visible || g.cells(3, 0).visible);
    EXPECT_TRUE(g.cells(4, 0).visible);

    g.scrollx = 1;
    // 360 pixels of width hold the whole 350-pixel table, so the right edge of the span can be
    // read without scrolling.
    g.setbounds({10, 10, 370, 130});
    canvas target(400, 160);
    g.paint(target);
    // Target x = picture x + 10. The span covers picture x 50..230 of row 0 (y 0..20).
    const QColor black(Qt::black);
    for (int x = 51; x < 230; ++x)
        ASSERT_EQ(target.pixel(10 + x, 10 + 10), QColor(Qt::yellow)) << x;  // no inner borders, no text
    EXPECT_EQ(target.pixel(10 + 50, 20), black);
    EXPECT_EQ(target.pixel(10 + 230, 20), black);
    EXPECT_EQ(target.pixel(10 + 140, 10), black);  // top border across the span
    EXPECT_EQ(target.pixel(10 + 110, 10 + 30), black);  // row 1 keeps its inner borders
    EXPECT_EQ(target.pixel(10 + 111, 10 + 30), QColor(Qt::red));
}

TEST(Grid, PaintsBackgroundsThenLinesThenShapesThenTexts)
{
    vztest::install_strips();
    t_s_grid g(6, 10);
    plain_grid(g);
    g.scrollx = 1;
    t_s_cell& from = g.cells(1, 1);
    // The line runs down column 1 from row 1 to row 4, through the middle of rows 2 and 3. Row 2
    // shows whether it lies above the backgrounds, row 3 whether the ball lies above it.
    from.hasline = 1;
    from.linetarget = &g.cells(1, 4);
    from.linecolor = Qt::black;
    from.linewidth = 1;
    t_s_cell& ball = g.cells(1, 3);  // on the line's way
    ball.shape = 1;
    ball.masked = 0;
    ball.ballindex = 2;
    ball.text = QStringLiteral("88");
    ball.font.color = Qt::white;
    canvas target(240, 160);
    g.paint(target);
    const int cx = 10 + 50 + 30;
    EXPECT_EQ(target.pixel(cx, 10 + 45), QColor(Qt::black));  // line over row 2's background
    // Row 3: the ball covers the line and the background; the text lies on the ball.
    EXPECT_EQ(target.pixel(cx - 20, 10 + 62), vztest::strip_colours()[2]);
    bool line_seen = false, text_seen = false;
    // Scans the whole of cell (1, 3), target x 60 to 109 and y 70 to 89, since the exact pixels a
    // glyph fills depend on the font.
    for (int y = 10 + 60; y < 10 + 80; ++y)
        for (int x = 10 + 50; x < 10 + 110; ++x) {
            const QColor p = target.pixel(x, y);
            line_seen |= p == QColor(Qt::black);
            text_seen |= p.red() > 100;  // the ball is (0, 150, 0), the text white
        }
    EXPECT_FALSE(line_seen);
    EXPECT_TRUE(text_seen);
}

TEST(Grid, ShapesAreCentredInTheCell)
{
    t_s_grid g(6, 10);
    plain_grid(g);
    g.scrollx = 1;
    t_s_cell& c = g.cells(2, 2);  // picture (110, 40)-(170, 60), target + 10
    c.shape = 3;
    // The cell's centre is picture (140, 50), so a shape of 20 by 10 reaches from 140 - 10 = 130
    // to 150 across and from 50 - 5 = 45 to 55 down.
    c.shapewidth = 20;
    c.shapeheight = 10;
    c.shapecolor = Qt::yellow;
    c.shapepencolor = Qt::black;
    canvas target(240, 160);
    g.paint(target);
    // Rectangle (130, 45)-(150, 55) in the picture.
    EXPECT_EQ(target.pixel(10 + 130, 10 + 50), QColor(Qt::black));
    EXPECT_EQ(target.pixel(10 + 140, 10 + 50), QColor(Qt::yellow));
    // Two pixels left of the frame the column's background must still show, so the shape does not
    // fill the cell.
    EXPECT_EQ(target.pixel(10 + 128, 10 + 50), column_colours[1]);
}

TEST(Grid, CellatAgreesWithWhatIsPainted)
{
    t_s_grid g(6, 10);
    plain_grid(g);  // rect (10,10)-(210,130): 1 fixed + 5 data rows
    g.scrollx = 100;
    // Column and row are found independently: a point beside the table gives column -1 but still
    // its row, and one above or below gives row -1 but still its column. The right and bottom
    // edges are outside, so x 209 hits column 5 and x 210 hits none.
    struct row { int x, y, col, row; } rows[] = {
        {10, 10, 0, 0},   {59, 29, 0, 0},   // the fixed column does not scroll
        {60, 30, 2, 1},   {80, 30, 2, 1},   {81, 30, 3, 1},  {200, 30, 4, 1}, {201, 30, 5, 1}, {209, 129, 5, 5},
        {9, 30, -1, 1},   {30, 9, 0, -1},   {210, 30, -1, 1}, {30, 130, 0, -1},
    };
    for (const row& r : rows) {
        const tcolrow at = g.cellat({r.x, r.y});
        EXPECT_EQ(at.col, r.col) << r.x << "," << r.y;
        EXPECT_EQ(at.row, r.row) << r.x << "," << r.y;
    }
    // Right of the last used column.
    g.scrollx = 250;
    // No layout or paint runs after the new scrollx, so cellat has to use the current value.
    // Target 110 is picture x 50 + 249 + 50 = 349, the last pixel of the table; 112 is beyond it.
    EXPECT_EQ(g.cellat({110, 30}).col, 5);
    EXPECT_EQ(g.cellat({112, 30}).col, -1);
}

TEST(Grid, SavedRowComesBackWithItsMarks)
{
    t_s_grid g(4, 5);
    t_s_cell& c = g.cells(2, 4);
    c.text = QStringLiteral("09");
    c.tag = 1;
    c.shape = 1;
    c.masked = 1;
    c.ballindex = 3;
    c.shapecolor = Qt::cyan;
    c.color = Qt::yellow;
    // Keeps the row's marks inside the grid, where clearcells does not reach them.
    g.saverow(4);
    g.clearcells();
    // Set by hand so that the 1 and 3 expected below can only come from restorerow.
    c.masked = 0;
    c.ballindex = 0;
    // The colour changes after the row was saved; getting yellow back would mean that restorerow
    // also overwrites column colours.
    g.setcolcolor(2, Qt::gray);
    g.restorerow(4);
    EXPECT_EQ(c.text, QStringLiteral("09"));
    EXPECT_EQ(c.tag, 1);
    EXPECT_EQ(c.shape, 1);
    EXPECT_EQ(c.masked, 1);
    EXPECT_EQ(c.ballindex, 3);
    EXPECT_EQ(c.shapecolor, QColor(Qt::cyan));
    EXPECT_EQ(c.color, QColor(Qt::gray));  // not a mark
    g.restorerow(2);                          // any row takes the kept marks
    EXPECT_EQ(g.cells(2, 2).text, QStringLiteral("09"));
}

namespace {

// The grid painted the plain way: a fresh white picture, every used cell's background and
// borders column by column, the connecting lines, then each cell's shape and text, and the two
// block copies.
void paint_cell_by_cell(t_s_grid& g, canvas& target)
{
    // Has to come first: it gives the cells their positions and the highlighted row its colour,
    // both of which the painting below relies on.
    g.layout();
    canvas pic(3000, 1000);
    // Cells paint to whatever canvas they point to, so each used cell is directed to this picture
    // beforehand. The picture is local, so the pointers serve for this call only.
    for (int c = 0; c < g.usedcols; ++c)
        for (int r = 0; r < g.usedrows; ++r)
            g.cells(c, r).canvas = &pic;
    // Backgrounds, lines and shapes go in separate passes over the table. In a single pass a later
    // cell's background would cover a line or a wide shape reaching in from an earlier cell.
    for (int c = 0; c < g.usedcols; ++c)
        for (int r = 0; r < g.usedrows; ++r)
            g.cells(c, r).paintbackground();
    for (int c = 0; c < g.usedcols; ++c)
        for (int r = 0; r < g.usedrows; ++r)
            g.cells(c, r).paintline();
    for (int c = 0; c < g.usedcols; ++c)
        for (int r = 0; r < g.usedrows; ++r) {
            g.cells(c, r).paintshape();
            g.cells(c, r).painttext();
        }
    // Becomes the total width of the fixed columns, the point where the copy splits into a part
    // that stays and a part that scrolls.
    int f = 0;
    for (int c = 0; c < g.fixedcols; ++c)
        f += g.colwidth(c);
    const draw_rect& d = g.drawrect;
    target.copy_rect(platform::lrtb(d.left, d.top, d.left + f, d.bottom), pic, QRect(0, 0, f, d.height()));
    // The source starts at f + scrollx - 1, so at scroll 0 it begins one pixel inside the fixed
    // columns and the scrolling ones appear one pixel to the right of their place.
    target.copy_rect(platform::lrtb(d.left + f, d.top, d.right, d.bottom), pic,
                     platform::lrtb(f + g.scrollx - 1, 0, d.width() + g.scrollx - 1, d.height()));
}

// A table with a bit of everything: mixed pens and colours, cells without borders, a merged
// header, a hidden spacer column, a highlighted row, lines, balls and texts.
void busy_grid(t_s_grid& g)
{
    // The fixed rows must be set before setbounds further down, and that call before the loop over
    // usedrows. The height 20 * 16 then gives 2 header rows and 14 data rows.
    g.fixedrows = 2;
    g.fixedcols = 2;
    g.usedcols = 30;
    g.setcolwidth(0, 60);
    g.setcolwidth(1, 30);
    for (int c = 0; c < 30; ++c) {
        if (c >= 2)
            g.setcolwidth(c, 20 + c % 3 * 2);
        g.setcolborders(c, {QColor(163, 204, 207), 1, platform::pen_style::solid});
        g.setcolcolor(c, g.palette[size_t(c / 6 % 7)]);
    }
    // The spacer lies between the two merged headers, which span columns 2 to 8 and 10 to 12.
    g.setcolvisible(9, false);
    g.setcolborders(13, {Qt::red, 1, platform::pen_style::dot});
    g.setcolborders(14, {Qt::blue, 2, platform::pen_style::solid});
    g.setcolborderflag(20, false);
    for (int r = 0; r < g.rowcount; ++r) {
        // Columns 17 and 18 replace just one side of the column border, so neighbouring cells
        // disagree about the pen on a shared edge. The order in which borders are painted then
        // affects the picture, and the fast way has to reproduce it.
        g.cells(17, r).tborder = {Qt::darkGreen, 1, platform::pen_style::dash};
        g.cells(18, r).bborder = {Qt::black, 1, platform::pen_style::clear};
        if (r % 3 == 0)
            g.cells(22, r).borders = 0;
        if (r % 4 == 1)
            g.cells(24, r).color = Qt::cyan;
    }
    g.cells(0, 0).text = QStringLiteral("期号");
    g.cells(2, 0).text = QStringLiteral("红号一");
    g.mergecells(0, 2, 8, g.cells(8, 0));
    g.cells(10, 0).text = QStringLiteral("红号二");
    g.mergecells(0, 10, 12, g.cells(12, 0));
    g.setbounds({5, 5, 505, 5 + 20 * 16});
    for (int r = 2; r < g.usedrows; ++r) {
        g.cells(0, r).text = QString::number(2019000 + r);
        for (int k = 0; k < 3; ++k) {
            // The three marks of a row are 9 columns apart modulo 27, so they never share a cell.
            // Row 2 gets columns 2 + 10 = 12, 2 + 19 = 21 and 2 + 1 = 3.
            t_s_cell& c = g.cells(2 + (r * 5 + k * 9) % 27, r);
            c.shape = k == 2 ? 2 : 1;
            c.masked = k == 0;
            c.ballindex = uint8_t(k);
            c.shapewidth = 12;
            c.shapeheight = 12;
            c.shapecolor = Qt::magenta;
            c.text = inttostr2(r + k);
            c.font.color = Qt::white;
        }
        // Joins the first mark of each row to that of the next, for example column 12 in row 2 to
        // column 17 in row 3. The last used row has no successor and starts no line.
        if (r + 1 < g.usedrows) {
            t_s_cell& c = g.cells(2 + (r * 5) % 27, r);
            c.hasline = 1;
            c.linetarget = &g.cells(2 + ((r + 1) * 5) % 27, r + 1);
        }
    }
    g.firstrow = 50;
    // Data row 55 is five after firstrow, so with two header rows grid row 7 is highlighted.
    g.hilite = 55;
}

} // namespace

TEST(Grid, PaintsWhatCellByCellPaintingPaints)
{
    vztest::install_strips(2);
    for (int scroll : {0, 1, 37, 200, 400}) {
        t_s_grid fast(40, 30), plain(40, 30);
        busy_grid(fast);
        busy_grid(plain);
        // The values include 0 and 1, where the copy's one-pixel offset matters, and 400, where
        // the shown part runs past the right end of the table.
        fast.scrollx = plain.scrollx = scroll;
        canvas a(520, 340, Qt::black), b(520, 340, Qt::black);
        fast.paint(a);
        fast.paint(a);  // a second paint on the reused picture changes nothing
        paint_cell_by_cell(plain, b);
        ASSERT_EQ(a.image(), b.image()) << "scroll " << scroll;
    }
}

TEST(Grid, TextsAndShapesReachingIntoTheShownPartArePainted)
{
    // A shape larger than its cell spills over its neighbours; whatever of it lies in the shown
    // part must be there, whichever cell it belongs to. Texts too wide for their cells stay in them.
    for (int scroll : {0, 1, 60, 95, 130, 150, 175, 200}) {
        t_s_grid fast(6, 10), plain(6, 10);
        for (t_s_grid* g : {&fast, &plain}) {
            plain_grid(*g);
            g->cells(2, 2).text = QStringLiteral("很长很长很长的一段文字");
            g->cells(2, 2).font.color = Qt::black;
            t_s_cell& s = g->cells(3, 4);
            s.shape = 2;
            // Cell (3, 4) spans picture x 170 to 230, so the centred shape reaches from 125 to
            // 275, over columns 2 and 4. At scroll 200 the scrolled part starts at 249: the cell
            // itself is out of view, yet the shape's right end must be painted. Skipping cells
            // merely because they lie outside the shown part would lose it.
            s.shapewidth = 150;
            s.shapeheight = 12;
            s.shapecolor = Qt::magenta;
            g->cells(0, 3).text = QStringLiteral("固定列里写不下的文字");
            g->cells(0, 3).font.color = Qt::black;
            g->scrollx = scroll;
        }
        canvas a(240, 160, Qt::black), b(240, 160, Qt::black);
        fast.paint(a);
        paint_cell_by_cell(plain, b);
        ASSERT_EQ(a.image(), b.image()) << "scroll " << scroll;
    }
}

TEST(Grid, ATextWiderThanItsCellIsDrawnSmallerInsideIt)
{
    t_s_grid g(6, 10), fitting(6, 10);
    for (t_s_grid* t : {&g, &fitting}) {
        plain_grid(*t);
        // Narrows the column under test to 20 pixels. The second grid differs only in its text, a
        // single digit that fits, and serves to check that such texts are not shrunk.
        t->setcolwidth(2, 20);
        t->setcolcolor(2, Qt::white);
        t->cells(2, 2).font = {QString(), 9, Qt::black};
    }
    g.cells(2, 2).text = QStringLiteral("9999");
    fitting.cells(2, 2).text = QStringLiteral("7");
    canvas a(240, 160, Qt::white), b(240, 160, Qt::white);
    g.paint(a);
    fitting.paint(b);
    g.layout();
    const t_s_cell& c = g.cells(2, 2);
    // Scrolling columns come out one pixel right of their place in the picture (at scroll 0).
    const QRect cell(g.drawrect.left + c.left + 1, g.drawrect.top + c.top, c.width, c.height);
    // Without this the text might fit on some font and the test would prove nothing.
    ASSERT_GT(a.text_width(QStringLiteral("9999")), cell.width());
    // The two ends start swapped, so the first black pixel found sets both of them.
    int ink = 0, left = cell.right(), right = cell.left();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) == QColor(Qt::black)) {
                ASSERT_TRUE(cell.contains(x, y)) << x << "," << y;
                ++ink;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Guards against a text that stays inside its cell only because hardly anything was drawn.
    EXPECT_GT(ink, 10);
    EXPECT_LT(right - left + 1, a.text_width(QStringLiteral("9999")));
    // A text that fits is drawn centred as it always was.
    canvas plain(240, 160, Qt::white);
    plain.font = {QString(), 9, Qt::black};
    plain.brush.style = platform::brush_style::clear;
    // The halves are taken as whole numbers, width and text separately. Combining them into (width
    // - w) / 2 could move the glyph by a pixel when one of the two is odd.
    const int w = plain.text_width(QStringLiteral("7")), h = plain.text_height(QStringLiteral("7"));
    plain.text_out(cell.left() + c.width / 2 - w / 2, cell.top() + c.height / 2 - h / 2, QStringLiteral("7"));
    for (int y = cell.top(); y < cell.top() + cell.height(); ++y)
        for (int x = cell.left(); x < cell.left() + cell.width(); ++x)
            ASSERT_EQ(b.pixel(x, y) == QColor(Qt::black), plain.pixel(x, y) == QColor(Qt::black)) << x << "," << y;
}

TEST(GridScreenshot, RedNumbersOfTheRealHistoryAsBalls)
{
    // Uses the built ball strips when they can be loaded and falls back to the installed test
    // strips, so the picture can be made either way.
    if (!vztest::load_built_strips())
        vztest::install_strips(3);
    vztest::load_history(dm);
    // Column 0 holds the issue and column 1 the blue number, so red number n stands in column n +
    // 1 and the last one in cols - 1.
    const int cols = red_max + 2;
    t_s_grid g(43, 40);
    g.clearcells();
    g.fixedrows = 2;
    g.fixedcols = 1;
    g.usedcols = cols;
    g.datarows = dm.recordcount();
    g.groupcount = 1;
    g.groups[0] = {2, cols - 1};
    const t_s_pen border{QColor(163, 204, 207), 1, platform::pen_style::solid};
    g.setcolwidth(0, 60);
    g.setcolwidth(1, 34);
    for (int c = 0; c < cols; ++c) {
        if (c >= 2)
            g.setcolwidth(c, 24);
        g.setcolborders(c, border);
        // The background changes every 11 red numbers: columns 2 to 12 take palette entry 0,
        // columns 13 to 23 entry 1, and so on.
        g.setcolcolor(c, c >= 2 ? g.palette[size_t(((c - 2) / 11) % 7)] : QColor(Qt::white));
    }
    g.setcolborderflag(0, false);
    g.cells(0, 0).text = QStringLiteral("期号");
    g.cells(1, 0).text = QStringLiteral("蓝号");
    g.cells(2, 0).text = QStringLiteral("开奖红号");
    g.mergecells(0, 2, cols - 1, g.cells(cols - 1, 0));
    for (int n = 1; n <= red_max; ++n)
        g.cells(n + 1, 1).text = QString::number(n);
    g.setbounds({10, 10, 10 + 60 + 34 + 24 * red_max + 1, 10 + 20 * 24});

    // The latest draws, then the pick row with two numbers marked.
    g.firstrow = dm.recordcount() - g.visiblerows + 2;
    // The bounds leave (480 - 40) / 20 = 22 data rows. The last is kept for the picks, so firstrow
    // is the record count minus 20 and the 21 rows before it end with the newest draw.
    dm.setrecno(g.firstrow);
    int row = g.fixedrows;
    // row is declared outside because its final value, the last visible row, is where the picks go
    // after the loop.
    for (; row < g.fixedrows + g.visiblerows - 1; ++row) {
        g.cells(0, row).text = QString::number(dm.fieldvalue(tdrawrec::issue));
        for (int k = tdrawrec::red1; k <= tdrawrec::red6; ++k) {
            t_s_cell& c = g.cells(dm.fieldvalue(k) + 1, row);
            c.shape = 1;
            c.masked = 1;
            c.ballindex = 0;
            c.tag = 1;
            c.text = inttostr2(dm.fieldvalue(k));
            c.font.color = Qt::white;
        }
        t_s_cell& b = g.cells(1, row);
        b.shape = 1;
        b.masked = 1;
        b.ballindex = 1;
        b.text = inttostr2(dm.fieldvalue(tdrawrec::blue));
        b.font.color = Qt::white;
        // Moves to the next draw in step with row; without it the same draw would fill the whole
        // table.
        dm.next();
    }
    g.cells(0, row).text = QStringLiteral("选号区");
    // The picks use ball index 1, like the blue numbers, while the drawn reds use 0, which sets
    // them apart in the picture.
    for (int n : {7, 21}) {
        t_s_cell& c = g.cells(n + 1, row);
        c.shape = 1;
        c.masked = 1;
        c.ballindex = 1;
        c.tag = 1;
        c.text = inttostr2(n);
        c.font.color = Qt::white;
    }
    // Marks the fourth draw shown, which is grid row 2 + 3 = 5.
    g.hilite = g.firstrow + 3;
    canvas target(g.drawrect.right + 10, g.drawrect.bottom + 10);
    g.paint(target);

    QDir().mkpath(vztest::build_dir() + QStringLiteral("/screenshots"));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    target.image().save(&buf, "PNG");
    // An empty string from save_file counts as success here; any other text fails the test and
    // appears in its output.
    EXPECT_EQ(platform::save_file(vztest::build_dir() + QStringLiteral("/screenshots/grid.png"), bytes), QString());
    // dm is global, so it is emptied for the tests that run after this one.
    dm.setrecordcount(0);
}
