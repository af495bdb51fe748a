/*
 * Drives the string grid through its public calls and checks geometry, scrolling, text storage,
 * input and drawing. Most tests share a fixture with set sizes, so positions can be worked out by
 * hand: scrolled columns start at x 82 and advance by 41, scrolled rows start at y 25 and advance
 * by 21. cell_rect is the yardstick: the hit tests, mouse clicks and most pixel checks take their
 * points from it. Its answers depend on scroll position and column widths, so tests set those
 * first and ask for rectangles afterwards.
 */
#include "platform/string_grid.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

using platform::string_grid;

namespace {

// A grid on screen with a viewport of a known size: two fixed columns of 50 and 30 pixels,
// data columns of 40, one fixed row of 24, data rows of 20, one-pixel lines.
struct grid_fixture : testing::Test {
    // gtest builds a new fixture for each TEST_F, so scroll position, texts and handlers never
    // carry over from one test to the next.
    string_grid grid;

    void SetUp() override
    {
        // A frame or a scroll bar would take pixels from the viewport, and the 400 by 300 that the
        // expected numbers rest on would no longer hold.
        grid.setFrameShape(QFrame::NoFrame);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The size is set before the fixed counts because the grid holds those below its row and
        // column counts.
        grid.set_size(150, 100);
        grid.set_fixed_cols(2);
        grid.set_fixed_rows(1);
        grid.set_default_col_width(40);
        grid.set_default_row_height(20);
        grid.set_col_width(0, 50);
        grid.set_col_width(1, 30);
        grid.set_row_height(0, 24);
        grid.resize(400, 300);
        grid.show();
        // A fatal failure in SetUp makes gtest skip the test body, so a wrong viewport size shows
        // up once here and not as many misleading position errors.
        ASSERT_EQ(grid.viewport()->size(), QSize(400, 300));
    }

    // Every cell with a rectangle, i.e. the cells on screen.
    std::set<std::pair<int, int>> cells_on_screen() const
    {
        // Tries the whole grid, 150 * 100 = 15,000 cells at the fixture's size, so call it before
        // a test makes the grid huge. A zero-width column is left out as well, since a QRect of
        // width 0 is empty.
        std::set<std::pair<int, int>> out;
        for (int r = 0; r < grid.row_count(); ++r)
            for (int c = 0; c < grid.col_count(); ++c)
                if (!grid.cell_rect(c, r).isEmpty())
                    out.insert({c, r});
        return out;
    }

    // Takes each visible cell's rectangle and checks that mouse_to_cell leads back to the same
    // cell. The fourth point, one pixel beyond the bottom right corner, lies on the grid lines: a
    // line belongs to the cell on its left or above it.
    void expect_hit_test_matches_rects()
    {
        for (const auto& [c, r] : cells_on_screen()) {
            const QRect rc = grid.cell_rect(c, r);
            for (const QPoint p : {rc.topLeft(), rc.center(), rc.bottomRight(), rc.bottomRight() + QPoint(1, 1)}) {
                // The last column and row may be cut off by the viewport's edge, and their
                // rectangles run on past it; points out there are not tested.
                if (p.x() >= 400 || p.y() >= 300)
                    continue;
                EXPECT_EQ(grid.mouse_to_cell(p), QPoint(c, r)) << c << "," << r << " at " << p.x() << "," << p.y();
            }
        }
    }
};

} // namespace

TEST_F(grid_fixture, FixedColumnsStayWhenScrolled)
{
    // The first pair is the unscrolled position, the next two scroll one axis far and the other
    // not at all, and the last scrolls both.
    struct row {
        int left_col;
        int top_row;
    } rows[] = {{2, 1}, {10, 1}, {2, 40}, {57, 63}};
    for (const auto& s : rows) {
        SCOPED_TRACE(s.left_col);
        grid.set_left_col(s.left_col);
        grid.set_top_row(s.top_row);
        EXPECT_EQ(grid.left_col(), s.left_col);
        EXPECT_EQ(grid.top_row(), s.top_row);
        // The fixed corner is the same for every scroll position: column 0 covers x 0 to 49, its
        // line is x 50, so column 1 starts at 51.
        EXPECT_EQ(grid.cell_rect(0, 0), QRect(0, 0, 50, 24));
        EXPECT_EQ(grid.cell_rect(1, 0), QRect(51, 0, 30, 24));
        EXPECT_EQ(grid.cell_rect(0, s.top_row), QRect(0, 25, 50, 20));
        EXPECT_EQ(grid.cell_rect(s.left_col, 0), QRect(82, 0, 40, 24));
        // One cell further on each axis adds the size and one line: 82 + 40 + 1 = 123 and 25 + 20
        // + 1 = 46.
        EXPECT_EQ(grid.cell_rect(s.left_col + 1, s.top_row + 1), QRect(123, 46, 40, 20));
        // The cell before the first scrolled one must be off screen, except when unscrolled: then
        // the one before column 2 is fixed column 1, which always shows. The next line does the
        // same for rows.
        EXPECT_TRUE(grid.cell_rect(s.left_col - 1, 0).isEmpty() || s.left_col == 2);
        EXPECT_TRUE(grid.cell_rect(1, s.top_row - 1).isEmpty() || s.top_row == 1);
    }
    // Scrolled columns from 2: 82 + 7 * 41 = 369 <= 400, so seven are fully visible.
    EXPECT_EQ(grid.visible_col_count(), 7);
    // 25 + 13 * 21 = 298 <= 300.
    EXPECT_EQ(grid.visible_row_count(), 13);
}

TEST_F(grid_fixture, ScrollingStopsWithTheLastCellAtTheEdge)
{
    grid.set_left_col(1000);
    grid.set_top_row(1000);
    // 318 pixels for scrolled columns: the last 7 of 41 (287) fit, 8 (328) do not.
    EXPECT_EQ(grid.left_col(), 143);
    // 275 pixels for scrolled rows: 13 of 21 (273) fit.
    EXPECT_EQ(grid.top_row(), 87);
    // With column 143 leftmost, column 149 is the seventh and starts at 82 + 6 * 41 = 328, so the
    // last cell is wholly visible.
    EXPECT_FALSE(grid.cell_rect(149, 99).isEmpty());
    // Too small a position is raised to the first scrolled cell, which equals the fixed count: 0
    // becomes column 2 and -5 becomes row 1.
    grid.set_left_col(0);
    grid.set_top_row(-5);
    EXPECT_EQ(grid.left_col(), 2);
    EXPECT_EQ(grid.top_row(), 1);
}

TEST_F(grid_fixture, ScrollBarsFollowTheScrollPosition)
{
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QCoreApplication::processEvents();
    QScrollBar* h = grid.horizontalScrollBar();
    QScrollBar* v = grid.verticalScrollBar();
    // The bars count columns and rows, not pixels, so their minimum is the fixed count and their
    // value is the first scrolled index.
    EXPECT_EQ(h->minimum(), 2);
    EXPECT_GT(h->maximum(), 100);
    EXPECT_EQ(v->minimum(), 1);
    grid.set_left_col(20);
    EXPECT_EQ(h->value(), 20);
    // The spy starts after the horizontal move, so the single signal expected below is the one
    // from the vertical bar. Its second argument is the top row.
    QSignalSpy scrolled(&grid, &string_grid::scrolled);
    v->setValue(30);
    EXPECT_EQ(grid.top_row(), 30);
    ASSERT_EQ(scrolled.count(), 1);
    EXPECT_EQ(scrolled[0][1].toInt(), 30);
}

TEST_F(grid_fixture, MouseToCellAgreesWithCellRect)
{
    expect_hit_test_matches_rects();
    grid.set_left_col(37);
    grid.set_top_row(12);
    expect_hit_test_matches_rects();
    // A hidden column takes no space, a zero-width one keeps its line.
    grid.set_col_width(38, -1);
    grid.set_col_width(39, 0);
    EXPECT_TRUE(grid.cell_rect(38, 12).isEmpty());
    // Column 37 takes 41 pixels from x 82, hidden column 38 takes none, so column 39 starts at
    // 123. Its zero width still leaves a one-pixel line, which puts column 40 at 124.
    EXPECT_EQ(grid.cell_rect(39, 12).left(), 82 + 41);
    EXPECT_EQ(grid.cell_rect(40, 12).left(), 82 + 41 + 1);
    expect_hit_test_matches_rects();
}

TEST_F(grid_fixture, MouseToCellGivesMinusOneOffTheCells)
{
    grid.set_size(5, 4); // 82 + 3 * 41 = 205 wide, 25 + 3 * 21 = 88 high
    // Each axis is judged by itself: a point off the columns still reports its row, and the other
    // way round. The last pixels that count are the lines of the last cell, x 204 and y 87; one
    // further gives -1.
    EXPECT_EQ(grid.mouse_to_cell(QPoint(-1, 10)), QPoint(-1, 0));
    EXPECT_EQ(grid.mouse_to_cell(QPoint(204, 87)), QPoint(4, 3));
    EXPECT_EQ(grid.mouse_to_cell(QPoint(205, 10)), QPoint(-1, 0));
    EXPECT_EQ(grid.mouse_to_cell(QPoint(10, 88)), QPoint(0, -1));
}

TEST_F(grid_fixture, DrawsOnlyTheCellsOnScreen)
{
    for (const QPoint scroll : {QPoint(2, 1), QPoint(60, 45)}) {
        grid.set_left_col(scroll.x());
        grid.set_top_row(scroll.y());
        std::set<std::pair<int, int>> drawn;
        int calls = 0;
        // The handler must be given the same rectangle that cell_rect reports, and the fixed flag
        // for header cells in either direction.
        grid.on_draw_cell = [&](platform::canvas&, int c, int r, const QRect& rect, unsigned state) {
            ++calls;
            drawn.insert({c, r});
            EXPECT_EQ(rect, grid.cell_rect(c, r));
            EXPECT_EQ((state & string_grid::state_fixed) != 0, c < 2 || r < 1);
        };
        const QImage img = grid.render_to_image();
        EXPECT_EQ(img.size(), QSize(400, 300));
        // Two fixed and eight scrolled columns (the eighth partly), one fixed and 14 rows.
        EXPECT_EQ(drawn.size(), size_t(10 * 15));
        // The set drops repeats, so the plain count is compared too: together they show that no
        // cell is drawn twice.
        EXPECT_EQ(calls, 10 * 15);
        EXPECT_EQ(drawn, cells_on_screen());
    }
}

TEST_F(grid_fixture, TextsRoundTripAndSurviveResizing)
{
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 150; ++c)
            grid.set_cell(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
    EXPECT_EQ(grid.cell(149, 99), QStringLiteral("149:99"));
    EXPECT_EQ(grid.cell(0, 0), QStringLiteral("0:0"));
    EXPECT_EQ(grid.cell(150, 0), QString());
    EXPECT_EQ(grid.cell(-1, 0), QString());
    grid.set_cell(150, 0, QStringLiteral("x")); // ignored
    EXPECT_EQ(grid.row_texts(3).size(), 150);
    EXPECT_EQ(grid.row_texts(3)[7], QStringLiteral("7:3"));
    EXPECT_EQ(grid.col_texts(7)[3], QStringLiteral("7:3"));

    // A list shorter than the row or column replaces only the leading cells; the rest keep their
    // texts.
    grid.set_row_texts(5, {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(grid.cell(0, 5), QStringLiteral("a"));
    EXPECT_EQ(grid.cell(1, 5), QStringLiteral("b"));
    EXPECT_EQ(grid.cell(2, 5), QStringLiteral("2:5"));
    grid.set_col_texts(4, {QStringLiteral("h")});
    EXPECT_EQ(grid.cell(4, 0), QStringLiteral("h"));
    EXPECT_EQ(grid.cell(4, 1), QStringLiteral("4:1"));

    // Shrinking to 60 columns while growing to 120 rows keeps the texts of cells inside both
    // sizes. New rows start empty, and column widths survive.
    grid.set_size(60, 120);
    EXPECT_EQ(grid.cell(59, 99), QStringLiteral("59:99"));
    EXPECT_EQ(grid.cell(12, 34), QStringLiteral("12:34"));
    EXPECT_EQ(grid.cell(59, 119), QString());
    EXPECT_EQ(grid.col_width(0), 50);
    EXPECT_EQ(grid.col_width(59), 40);
    grid.clear_cells();
    EXPECT_EQ(grid.cell(12, 34), QString());
    EXPECT_EQ(grid.row_count(), 120);
}

TEST_F(grid_fixture, RowsFromASourceAreAskedForOnlyWhenShownOrRead)
{
    grid.set_cell(3, 0, QStringLiteral("header"));
    grid.set_cell(3, 5, QStringLiteral("stored"));
    std::set<std::pair<int, int>> asked;
    // The first argument is the first row served by the source, so row 0 stays stored. The lambda
    // records each request, which lets the test compare what was asked with what was shown.
    grid.set_text_source(1, [&](int c, int r) {
        asked.insert({c, r});
        return QStringLiteral("%1:%2").arg(c).arg(r);
    });
    // The header row stays stored; the rows below come from the source, and writes to them
    // change nothing.
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("header"));
    EXPECT_EQ(grid.cell(3, 5), QStringLiteral("3:5"));
    grid.set_cell(3, 6, QStringLiteral("x"));
    grid.set_row_texts(7, {QStringLiteral("y")});
    EXPECT_EQ(grid.cell(3, 6), QStringLiteral("3:6"));
    EXPECT_EQ(grid.row_texts(7)[0], QStringLiteral("0:7"));
    // A column write spans both kinds of row: "h" lands in stored row 0, while "z" for row 1 is
    // dropped.
    grid.set_col_texts(2, {QStringLiteral("h"), QStringLiteral("z")});
    EXPECT_EQ(grid.cell(2, 0), QStringLiteral("h"));
    EXPECT_EQ(grid.cell(2, 1), QStringLiteral("2:1"));

    // Painting asks for the cells on screen only, default drawing or owner drawing alike.
    grid.set_top_row(60);
    // The reads above have already filled the record, so it is emptied to leave only what painting
    // asks for.
    asked.clear();
    grid.render_to_image();
    std::set<std::pair<int, int>> shown;
    for (const auto& cell : cells_on_screen())
        if (cell.second >= 1)
            shown.insert(cell);
    EXPECT_EQ(asked, shown);

    // A grid a million rows long keeps its header and asks for nothing it does not show.
    grid.set_size(8, 1000001);
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("header"));
    EXPECT_EQ(grid.cell(7, 1000000), QStringLiteral("7:1000000"));
    EXPECT_EQ(grid.cell(8, 1000000), QString());

    // Without a source every row is stored again, the header's text kept.
    grid.set_text_source(0, {});
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("header"));
    // The "stored" text written to this cell before the source was set does not come back.
    EXPECT_EQ(grid.cell(3, 5), QString());
    grid.set_cell(3, 5, QStringLiteral("again"));
    EXPECT_EQ(grid.cell(3, 5), QStringLiteral("again"));
}

TEST_F(grid_fixture, HeaderCountsAreKeptBelowTheCount)
{
    grid.set_size(2, 2);
    grid.set_fixed_cols(3);
    // At least one data column must remain, so 3 of 2 columns gives 1. The requested 3 is
    // remembered and takes effect once there are 10 columns, moving the current cell and the
    // scroll position along with it.
    EXPECT_EQ(grid.fixed_cols(), 1);
    grid.set_col_count(10);
    EXPECT_EQ(grid.fixed_cols(), 3);
    EXPECT_EQ(grid.col(), 3);
    EXPECT_EQ(grid.left_col(), 3);
}

TEST_F(grid_fixture, MouseSelectsDataCellsOnly)
{
    grid.set_left_col(20);
    QSignalSpy selected(&grid, &string_grid::cell_selected);
    QSignalSpy clicked(&grid, &string_grid::clicked);
    QSignalSpy pressed(&grid, &string_grid::mouse_pressed);
    const QRect target = grid.cell_rect(23, 5);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, target.center());
    EXPECT_EQ(grid.col(), 23);
    EXPECT_EQ(grid.row(), 5);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toInt(), 23);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][1].toInt(), 5);
    ASSERT_EQ(pressed.count(), 1);
    // The press signal carries the button first, the position third, then column and row; the
    // click signal carries just column and row at the front.
    EXPECT_EQ(pressed[0][2].toPoint(), target.center());
    EXPECT_EQ(pressed[0][3].toInt(), 23);

    // A header click reports its cell but keeps the current one.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cell_rect(0, 7).center());
    EXPECT_EQ(grid.col(), 23);
    EXPECT_EQ(grid.row(), 5);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked[1][0].toInt(), 0);

    // The right button reports without selecting.
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.cell_rect(25, 9).center());
    EXPECT_EQ(grid.col(), 23);
    EXPECT_EQ(pressed.last()[0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(pressed.last()[4].toInt(), 9);

    QSignalSpy doubled(&grid, &string_grid::double_clicked);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.cell_rect(24, 6).center());
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled[0][0].toInt(), 24);
    EXPECT_EQ(grid.col(), 24);

    // Row 6 is current from the double click, so a refused click on row 8 must leave it there.
    grid.can_select = [](int, int row) { return row != 8; };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cell_rect(24, 8).center());
    EXPECT_EQ(grid.row(), 6);
}

TEST_F(grid_fixture, KeysMoveTheCurrentCellIntoView)
{
    grid.setFocus();
    QSignalSpy keys(&grid, &string_grid::key_pressed);
    EXPECT_EQ(grid.col(), 2);
    EXPECT_EQ(grid.row(), 1);
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.col(), 3);
    EXPECT_EQ(grid.row(), 2);
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys[0][0].toInt(), int(Qt::Key_Right));

    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.col(), 149);
    EXPECT_EQ(grid.row(), 99);
    // Moving to the last cell scrolls just to the far limits, the same 143 and 87 that an
    // oversized scroll request gives.
    EXPECT_EQ(grid.left_col(), 143);
    EXPECT_EQ(grid.top_row(), 87);
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.col(), 2);
    EXPECT_EQ(grid.left_col(), 2);
    // The current cell is already in the first data column, and the key does not move it into the
    // fixed ones.
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.col(), 2);

    grid.set_current(30, 40);
    EXPECT_FALSE(grid.cell_rect(30, 40).isEmpty());
    // Out-of-range positions, header cells included, are pulled to the nearest data cell, here (2,
    // 1).
    grid.set_current(-5, 0);
    EXPECT_EQ(grid.col(), 2);
    EXPECT_EQ(grid.row(), 1);
}

TEST_F(grid_fixture, DefaultDrawingGreysTheHeaders)
{
    grid.set_cell(0, 0, QStringLiteral("期号"));
    grid.set_cell(5, 5, QStringLiteral("88"));
    const QImage img = grid.render_to_image();
    const QRect header = grid.cell_rect(0, 0);
    // Sampled near the bottom right corner, away from the text that starts at the top left.
    EXPECT_EQ(img.pixelColor(header.right() - 1, header.bottom() - 1), QColor(240, 240, 240));
    const QRect data = grid.cell_rect(6, 6);
    EXPECT_EQ(img.pixelColor(data.center()), QColor(Qt::white));
    // Lines lie right of and below each cell.
    EXPECT_NE(img.pixelColor(data.right() + 1, data.center().y()), QColor(Qt::white));
    EXPECT_NE(img.pixelColor(data.center().x(), data.bottom() + 1), QColor(Qt::white));
    // Texts start at left + 2, top + 2: nothing is written left of that.
    auto inked = [&](const QRect& r) {
        // Counts a pixel as ink only when darker than mid grey, so the 240 grey of a header does
        // not pass for text. Both loops include the end, as right() and bottom() are the last
        // pixels inside a QRect.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    const QRect text_cell = grid.cell_rect(5, 5);
    EXPECT_TRUE(inked(text_cell));
    EXPECT_FALSE(inked(QRect(text_cell.left(), text_cell.top(), 2, text_cell.height())));
    EXPECT_FALSE(inked(QRect(text_cell.left(), text_cell.top(), text_cell.width(), 2)));
    EXPECT_TRUE(inked(header));
    // Beyond the last row and column the background shows.
    grid.set_size(3, 3);
    // Three columns and rows end at 82 + 41 = 123 and 25 + 2 * 21 = 67, so the sampled point is
    // far outside the cells.
    const QImage small = grid.render_to_image();
    EXPECT_EQ(small.pixelColor(390, 290), QColor(Qt::white));
}

TEST_F(grid_fixture, OwnerDrawingPaintsOverTheDefault)
{
    grid.on_draw_cell = [](platform::canvas& cv, int c, int r, const QRect& rect, unsigned) {
        if (c == 3 && r == 2) {
            cv.brush.color = QColor(255, 203, 179);
            cv.fill_rect(rect);
        }
    };
    QImage img = grid.render_to_image();
    EXPECT_EQ(img.pixelColor(grid.cell_rect(3, 2).center()), QColor(255, 203, 179));
    // Cells the handler leaves alone keep their default look, and the brush colour set for (3, 2)
    // does not show up in its neighbour.
    EXPECT_EQ(img.pixelColor(grid.cell_rect(4, 2).center()), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(grid.cell_rect(0, 2).center()), QColor(240, 240, 240));

    // The widget shows the same picture.
    grid.repaint();
    const QImage shown = grid.viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(grid.cell_rect(3, 2).center()), QColor(255, 203, 179));
}

TEST(StringGridScale, HundredsOfThousandsOfCells)
{
    string_grid grid;
    grid.set_size(60, 2600); // 156,000 cells
    grid.resize(800, 600);
    grid.show();
    // With only 60 columns, r * 100 + c is different for every cell, so a text read from the wrong
    // cell would be noticed.
    for (int r = 0; r < grid.row_count(); ++r)
        for (int c = 0; c < grid.col_count(); ++c)
            grid.set_cell(c, r, QString::number(r * 100 + c));
    int calls = 0;
    grid.on_draw_cell = [&](platform::canvas&, int, int, const QRect&, unsigned) { ++calls; };
    grid.set_top_row(2000);
    grid.render_to_image();
    // A loose bound, since this grid keeps its default cell sizes; it only has to be far below
    // 156,000 to show that drawing does not visit the whole grid.
    EXPECT_LT(calls, 400);
    EXPECT_EQ(grid.cell(59, 2599), QString::number(2599 * 100 + 59));
    EXPECT_EQ(grid.mouse_to_cell(grid.cell_rect(5, 2010).center()), QPoint(5, 2010));
}
