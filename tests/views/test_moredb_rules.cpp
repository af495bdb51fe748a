// Rules of the more-charts window without a window: shape codes, the chart layouts and marks,
// the chart frame on small stores, clicks in the chart and 清除选号区.
#include "core/chart_fixture.h"
#include "core/zones.h"
#include "fxd_fixture.h"
#include "views/moredb_rules.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace fxdtest;

namespace {

// The fixture's SetUp runs again before every test body, so each test starts from freshly set
// shared tables, whatever the previous test did with them. Functions such as tail_marks() and
// count_layout() take no tables as arguments.
class moredb_rules : public testing::Test {
protected:
    void SetUp() override
    {
        standard_pools();
        init_zones();
        vztest::install_strips();
    }
};

// The cases sit on the borders of each rule. By number, dx turns at 17 and dzx at 12 and 23; by
// last digit, dx turns at 5 and dzx at 3 and 6. For jo, odd gives 0 and even gives 1. The c3ys,
// c4ys and c5ys codes are remainders by 3, 4 and 5.
TEST_F(moredb_rules, shape_codes)
{
    struct {
        shape_kind kind;
        // When set, only the last digit of n counts. So 29 under c3ys gives 9 mod 3 = 0, but 29
        // mod 3 = 2 by the whole number; under zh, 29 is judged by its 9 and is composite. For zh,
        // 1 goes with the primes.
        bool tail;
        int n;
        int code;
    } cases[] = {
        {shape_kind::dx, false, 1, 0},   {shape_kind::dx, false, 16, 0},  {shape_kind::dx, false, 17, 1},
        {shape_kind::dx, false, 33, 1},  {shape_kind::dzx, false, 1, 0},  {shape_kind::dzx, false, 11, 0},
        {shape_kind::dzx, false, 12, 1}, {shape_kind::dzx, false, 22, 1}, {shape_kind::dzx, false, 23, 2},
        {shape_kind::dzx, false, 33, 2}, {shape_kind::dx, true, 14, 0},   {shape_kind::dx, true, 15, 1},
        {shape_kind::dzx, true, 12, 0},  {shape_kind::dzx, true, 3, 1},   {shape_kind::dzx, true, 25, 1},
        {shape_kind::dzx, true, 16, 2},  {shape_kind::jo, true, 13, 0},   {shape_kind::jo, false, 30, 1},
        {shape_kind::zh, true, 11, 0},   {shape_kind::zh, true, 2, 0},    {shape_kind::zh, true, 13, 0},
        {shape_kind::zh, true, 25, 0},   {shape_kind::zh, true, 7, 0},    {shape_kind::zh, true, 10, 1},
        {shape_kind::zh, true, 4, 1},    {shape_kind::zh, true, 16, 1},   {shape_kind::zh, true, 28, 1},
        {shape_kind::zh, true, 29, 1},   {shape_kind::zh, false, 1, 0},   {shape_kind::zh, false, 21, 1},
        {shape_kind::c3ys, true, 29, 0}, {shape_kind::c3ys, false, 29, 2}, {shape_kind::c4ys, true, 27, 3},
        {shape_kind::c5ys, true, 19, 4}, {shape_kind::c5ys, false, 19, 4}, {shape_kind::c5ys, false, 33, 3},
    };
    // The kind is cast to int for the failure message because a scoped enum has no stream output
    // of its own.
    for (const auto& c : cases)
        EXPECT_EQ(shape_code(c.kind, c.tail, c.n), c.code)
            << int(c.kind) << (c.tail ? " tail " : " number ") << c.n;
}

TEST_F(moredb_rules, shape_table_rows)
{
    // Both tables have two leading columns, issue and numbers, and six for the reds. Only the tail
    // table adds one for the special number, hence 2 + 6 + 1 = 9 against 8.
    EXPECT_EQ(shape_columns(true), 9);
    EXPECT_EQ(shape_columns(false), 8);
    const QStringList tail = shape_header(true), plain = shape_header(false);
    ASSERT_EQ(tail.size(), 9);
    ASSERT_EQ(plain.size(), 8);
    EXPECT_EQ(tail.last(), QStringLiteral("蓝尾"));
    EXPECT_EQ(tail[2], QStringLiteral("红尾1"));
    EXPECT_EQ(plain.last(), QStringLiteral("红号6"));
    EXPECT_EQ(plain[1], QStringLiteral("开奖号码"));

    // By tails mod 5, the reds 3, 9, 14, 20, 27, 33 give 3, 4, 4, 0, 2, 3, and the special 16
    // gives 6 mod 5 = 1.
    const tdrawrec d = record_of({9999999, {3, 9, 14, 20, 27, 33}, 16});
    EXPECT_EQ(shape_row(d, shape_kind::c5ys, true),
              QStringList({"9999999", "03 09 14 20 27 33 | 16", "3", "4", "4", "0", "2", "3", "1"}));
    // Without tails the special number gets no code, though it still stands in the numbers text.
    // The reds turn from 0 to 1 between 14 and 20, as dx splits at 17.
    EXPECT_EQ(shape_row(d, shape_kind::dx, false), QStringList({"9999999", "03 09 14 20 27 33 | 16", "0", "0", "0",
                                                                "1", "1", "1"}));
    EXPECT_EQ(shape_colours[4], QColor(255, 255, 255));
    EXPECT_EQ(shape_colours[0], QColor(166, 202, 240));
}

// The column counts add up from their parts. Tail: 1 fixed + 7 groups of 10 + 6 spacers = 77.
// Odd/even: 1 + 7 × 2 + 6 = 21. The count and zone charts have no spacers and seven columns per
// group, for counts 0 to 6: 2 + 7 × 7 = 51, 2 + 11 × 7 = 79 and 2 + 3 × 7 = 23.
TEST_F(moredb_rules, layouts)
{
    struct {
        const char* name;
        chart_layout l;
        int used, groups, fixedcols;
        // Spacer columns as absolute indexes. With ten digits from column 1, the first spacer is
        // 11, and each next one lies a group and a spacer further on.
        std::vector<int> spacers;
    } cases[] = {
        {"tail", tail_layout(), 77, 7, 1, {11, 22, 33, 44, 55, 66}},
        {"odd/even", jozh_layout(false), 21, 7, 1, {3, 6, 9, 12, 15, 18}},
        {"count", count_layout(), 51, 7, 2, {}},
        {"11 zones", zone_layout(11), 79, 11, 2, {}},
        {"3 zones", zone_layout(3), 23, 3, 2, {}},
        {"sum", sum_layout(), 11, 1, 2, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.l.usedcols, c.used) << c.name;
        EXPECT_EQ(int(c.l.groups.size()), c.groups) << c.name;
        EXPECT_EQ(c.l.fixedcols, c.fixedcols) << c.name;
        EXPECT_EQ(c.l.spacers, c.spacers) << c.name;
    }
    // Column 4 opens the second group: the first takes columns 1 and 2, and 3 is a spacer.
    EXPECT_EQ(jozh_layout(true).row1[4], QStringLiteral("质"));
    EXPECT_EQ(jozh_layout(true).row1[5], QStringLiteral("合"));
    EXPECT_EQ(jozh_layout(false).pen_width, 2);
    EXPECT_EQ(tail_layout().pen_width, 1);
    EXPECT_EQ(zone_layout(11).titles[10], QStringLiteral("11-11分区个数"));
    EXPECT_EQ(zone_layout(3).titles[0], QStringLiteral("3-1分区个数"));
    EXPECT_EQ(count_layout().titles[3], QStringLiteral("重号个数"));
    // The eight sum bins take columns 3 to 10, so a bin's column is 3 + sum_bin(sum).
    EXPECT_EQ(sum_layout().row1[3], QStringLiteral("40以下"));
    EXPECT_EQ(sum_layout().row1[10], QStringLiteral("161以上"));

    // Sums up to 40 share bin 0 and those from 161 share bin 7; between them the tested borders
    // fit steps of 20. The ends 21 and 183 are the smallest and largest sums of six different
    // numbers from 1 to 33.
    struct {
        int sum, bin;
    } bins[] = {{21, 0}, {40, 0}, {41, 1}, {60, 1}, {61, 2}, {100, 3}, {101, 4}, {140, 5}, {160, 6}, {161, 7}, {183, 7}};
    for (const auto& b : bins)
        EXPECT_EQ(sum_bin(b.sum), b.bin) << b.sum;
}

// A picture whose drawing rectangle holds exactly `rows` data rows under two header rows.
constexpr int picture_height(int rows) { return 20 + 2 * 20 + rows * 20; }

// The painted point of cell (col, row), or (-1, -1).
QPoint point_of(const t_s_grid& g, int col, int row)
{
    // The scan asks the grid itself where a cell was painted, so tests need no pixel arithmetic of
    // their own. Steps of two pixels cannot miss a cell some 20 pixels wide and high, and adding 3
    // to the first hit moves the point off the cell's border.
    for (int y = g.drawrect.top; y < g.drawrect.bottom; y += 2)
        for (int x = g.drawrect.left; x < g.drawrect.right; x += 2) {
            const tcolrow at = g.cellat(QPoint(x, y));
            if (at.col == col && at.row == row)
                return QPoint(x + 3, y + 3);
        }
    return QPoint(-1, -1);
}

// Joins one store, one grid and one picture, so a test can draw, click and draw again on the same
// state. A click is aimed at the cell as last painted, so a draw has to come first. After a
// marking click the tests draw again before they read the cells.
class chart_frame : public moredb_rules {
protected:
    void draw(const chart_layout& l, const chart_marks& m) { draw_chart(grid, store, pic, l, m); }
    void tail() { draw(tail_layout(), tail_marks()); }
    bool click(int col, int row, Qt::MouseButton b = Qt::LeftButton)
    {
        const QPoint p = point_of(grid, col, row);
        // EXPECT rather than ASSERT, since an ASSERT returns no value and cannot stand in a
        // function that returns bool.
        EXPECT_GE(p.x(), 0) << "no cell " << col << "," << row;
        // The label function ignores its first argument and returns the offset inside the group,
        // so a mark at column 5 of a group starting at column 1 reads "4".
        return chart_click(grid, p, b, [](int32_t, int32_t offset) { return QString::number(offset); });
    }

    t_s_dm store;
    // Columns first, then rows. The widest layout drawn here uses 79 columns.
    t_s_grid grid{80, 40};
    platform::canvas pic{1700, picture_height(20)};
};

// The 100 draws and the selection row make 101 rows, of which the last 20 are shown: 82 to 101.
// Two header rows come first, so draw 82 is in grid row 2, draw 100 in row 20 and the selection
// row in row 21.
TEST_F(chart_frame, window_of_draws_and_the_selection_row)
{
    fill_store(store, plain_draws(100));
    // Record 40 lies outside the drawn window, so a cursor left where the drawing ended would
    // show.
    store.setrecno(40);
    tail();
    EXPECT_EQ(grid.visiblerows, 20);
    EXPECT_EQ(grid.firstrow, 82);
    EXPECT_EQ(grid.datarows, 100);
    EXPECT_EQ(store.recno(), 40) << "the cursor is put back";
    for (int r = 2; r <= 20; ++r)
        EXPECT_EQ(grid.getcelltext(0, r), QString::number(2010001 + 79 + r)) << r;  // draw 82 in row 2
    EXPECT_EQ(grid.getcelltext(0, 21), selection_label);
    EXPECT_EQ(selection_row(grid), 21);

    // Fewer draws than rows: from the first draw, the selection row after the last.
    t_s_grid small(80, 40);
    fill_store(store, plain_draws(5));
    draw_chart(small, store, pic, tail_layout(), tail_marks());
    // firstrow counts draws from 1, so a chart that fits whole starts at 1, not 0.
    EXPECT_EQ(small.firstrow, 1);
    EXPECT_EQ(small.getcelltext(0, 2), QStringLiteral("2010001"));
    EXPECT_EQ(small.getcelltext(0, 7), selection_label);
    EXPECT_EQ(small.getcelltext(0, 8), QString());

    // An empty store shows the selection row alone.
    t_s_grid empty(80, 40);
    t_s_dm none;
    draw_chart(empty, none, pic, tail_layout(), tail_marks());
    EXPECT_EQ(empty.getcelltext(0, 2), selection_label);
    EXPECT_EQ(selection_row(empty), 2) << "found where it is drawn";
}

// The tail chart puts digit d of group g in column 11 × g + 1 + d. The three draws fill rows 2 to
// 4, which leaves row 5 for the selection.
TEST_F(chart_frame, prediction_row_and_lines)
{
    std::vector<fxdtest::draw> draws = {{2019001, {1, 2, 3, 4, 5, 16}, 16}, {2019002, {1, 12, 13, 14, 15, 26}, 10},
                               {9999999, {1, 9, 13, 24, 25, 36}, 7}};
    fill_store(store, draws);
    tail();
    EXPECT_EQ(grid.getcelltext(0, 4), QStringLiteral("预测区"));
    EXPECT_EQ(grid.getcelltext(0, 5), selection_label);
    // 蓝号 starts at column 67: the special numbers 16 and 10 fall on digits 6 and 0.
    EXPECT_EQ(grid.cells(67 + 6, 2).tag, 1);
    EXPECT_EQ(grid.cells(67 + 6, 2).text, QStringLiteral("6"));
    EXPECT_EQ(grid.cells(67 + 0, 3).tag, 1);
    // The ball index counts groups from 0, so the special number is 6.
    EXPECT_EQ(grid.cells(67, 3).ballindex, 6);
    EXPECT_FALSE(grid.cells(11, 2).visible) << "spacers are invisible";
    EXPECT_EQ(grid.colwidth(11), 20) << "and keep their width";
    EXPECT_EQ(grid.cells(1, 0).text, QStringLiteral("红号一"));
    EXPECT_EQ(grid.cells(67, 0).text, QStringLiteral("蓝号"));
    EXPECT_EQ(grid.cells(5, 1).text, QStringLiteral("4"));

    // Red1 is 1 in every row: a vertical line down to the next row.
    EXPECT_TRUE(grid.cells(2, 2).hasline);
    // A line is kept in the upper cell as a pointer to the cell it runs to, so the test compares
    // addresses inside the same grid.
    EXPECT_EQ(grid.cells(2, 2).linetarget, &grid.cells(2, 3));
    // Red2: 2 then 12 — the same digit; red6: 16 then 26 then 36.
    EXPECT_EQ(grid.cells(11 * 1 + 1 + 2, 2).linetarget, &grid.cells(11 * 1 + 1 + 2, 3));
    // The last draw's marks join nothing: the selection row is empty.
    for (int c = 0; c < 77; ++c)
        EXPECT_FALSE(grid.cells(c, 4).hasline) << c;
    // A mark made in the selection row is joined from the row above.
    EXPECT_TRUE(click(1 + 3, 5));
    // The chart is drawn again because the line from the row above is expected only after a redraw
    // with the new mark.
    tail();
    EXPECT_EQ(grid.cells(2, 4).linetarget, &grid.cells(1 + 3, 5));
    EXPECT_FALSE(grid.cells(12 + 9, 4).hasline) << "no mark in red2's selection group";
}

TEST_F(chart_frame, highlight_and_selection_marks)
{
    fill_store(store, plain_draws(100));
    tail();
    // Any button on a draw highlights it, and the highlight follows the draw.
    EXPECT_TRUE(click(5, 6, Qt::RightButton));
    // The highlight is held as a draw position, not a grid row: row 6 with 82 in row 2 is draw 86.
    // With firstrow 80 the same draw moves to row 86 - 80 + 2 = 8.
    EXPECT_EQ(grid.hilite, 82 + 6 - 2);
    tail();
    EXPECT_EQ(grid.cells(5, 6).color, t_s_grid::hilite_color);
    grid.firstrow = 80;
    tail();
    EXPECT_EQ(grid.cells(5, 8).color, t_s_grid::hilite_color);
    EXPECT_NE(grid.cells(5, 6).color, t_s_grid::hilite_color);
    grid.firstrow = 82;
    tail();

    // Adds up the tags in grid row 21, where each mark counts 1. This is the selection row only
    // while firstrow is 82.
    const auto marks_in = [&](int first, int last) {
        int n = 0;
        for (int c = first; c <= last; ++c)
            n += grid.cells(c, 21).tag;
        return n;
    };
    EXPECT_TRUE(click(1 + 4, 21));
    tail();
    EXPECT_EQ(grid.cells(5, 21).tag, 1);
    EXPECT_EQ(grid.cells(5, 21).text, QStringLiteral("4"));
    EXPECT_EQ(grid.cells(5, 21).shape, 1);
    // Another cell of the group moves the mark; a mark in another group stays beside it.
    click(1 + 7, 21);
    click(12 + 2, 21);
    tail();
    EXPECT_EQ(marks_in(1, 10), 1);
    EXPECT_EQ(grid.cells(8, 21).tag, 1);
    EXPECT_EQ(grid.cells(14, 21).ballindex, 1);
    // A right click changes nothing; a second left click unmarks.
    EXPECT_FALSE(click(1 + 2, 21, Qt::RightButton));
    EXPECT_EQ(marks_in(1, 10), 1);
    click(1 + 7, 21);
    tail();
    EXPECT_EQ(marks_in(1, 10), 0);
    EXPECT_EQ(marks_in(12, 21), 1);
    EXPECT_EQ(grid.hilite, 86) << "marking leaves the highlight";

    // Scrolling back hides the selection row; forward it comes back with its marks.
    grid.firstrow = 70;
    tail();
    for (int r = 2; r <= 21; ++r)
        EXPECT_NE(grid.getcelltext(0, r), selection_label);
    grid.firstrow = 82;
    tail();
    EXPECT_EQ(grid.cells(14, 21).tag, 1);
    // Off the chart nothing happens.
    EXPECT_FALSE(chart_click(grid, QPoint(2, 2), Qt::LeftButton, nullptr));
}

// Clearing has two parts: the kept selection, which later draws read, and the cells on screen. The
// second half of the test checks that the first is emptied even when the row is not in view.
TEST_F(chart_frame, clearing_the_selection_row)
{
    fill_store(store, plain_draws(100));
    tail();
    click(1 + 4, 21);
    click(67 + 3, 21);
    tail();
    // On screen: the row is emptied and kept empty.
    clear_selection(grid);
    tail();
    EXPECT_EQ(grid.cells(5, 21).tag, 0);
    EXPECT_EQ(grid.cells(70, 21).tag, 0);

    click(1 + 4, 21);
    tail();
    // Scrolled back so far that the selection row would lie past the grid's rows.
    grid.firstrow = 30;
    tail();
    // The row is computed, not searched for on screen: 101 - 30 + 2 = 73, beyond the 40 rows of
    // the grid. Writing to it unchecked would leave the cell array.
    EXPECT_GT(selection_row(grid), 40);
    // A copy, not a reference, so that the comparison below sees a change. With firstrow 30 this
    // cell belongs to a draw.
    const t_s_cell untouched = grid.cells(5, 21);
    clear_selection(grid);
    EXPECT_EQ(grid.cells(5, 21).text, untouched.text) << "no row on screen is touched";
    grid.firstrow = 82;
    tail();
    EXPECT_EQ(grid.cells(5, 21).tag, 0) << "the kept selection is empty";
    EXPECT_EQ(grid.getcelltext(0, 21), selection_label);
}

// Each draw is chosen for one check, and draw k stands in grid row k + 1. The first two serve the
// features, repeats and zones; the last three have sums on the borders of the bins.
TEST_F(chart_frame, feature_and_extended_marks)
{
    const std::vector<fxdtest::draw> draws = {
        {2019001, {1, 9, 13, 14, 20, 21}, 5},  {2019002, {1, 2, 3, 11, 12, 23}, 6},  // 3 zones: 4, 1, 1
        {2019003, {1, 2, 3, 4, 5, 25}, 7},    {2019004, {1, 2, 3, 4, 5, 26}, 8},    // sums 40, 41
        {2019005, {23, 24, 25, 28, 30, 31}, 9},                                      // sum 161
    };
    fill_store(store, draws);
    draw(jozh_layout(true), jozh_marks(true));
    EXPECT_EQ(grid.usedcols, 21);
    EXPECT_EQ(grid.cells(1, 2).text, QStringLiteral("质")) << "1 counts as prime";
    EXPECT_EQ(grid.cells(3 + 2, 2).text, QStringLiteral("合")) << "9 is composite";
    EXPECT_EQ(grid.cells(3 + 1, 2).tag, 0);
    draw(jozh_layout(false), jozh_marks(false));
    EXPECT_EQ(grid.cells(3 + 1, 2).text, QStringLiteral("奇"));
    // The fourth red is 14; its group starts at column 3 × 3 + 1 = 10, and even is the second of
    // the pair.
    EXPECT_EQ(grid.cells(3 * 3 + 2, 2).text, QStringLiteral("偶"));
    EXPECT_EQ(grid.cells(4, 1).text, QStringLiteral("奇"));

    // The grid is reset before a layout with other columns is drawn. The two charts above share
    // their columns and are drawn over each other.
    grid.reset();
    draw(count_layout(), count_marks());
    EXPECT_EQ(grid.usedcols, 51);
    // The repeat count is the fourth group, which starts at 2 + 3 × 7 = 23. The first draw has no
    // draw before it and so counts 0.
    EXPECT_EQ(grid.cells(23, 2).tag, 1) << "重号个数 0 at the first draw";
    EXPECT_EQ(grid.cells(23, 2).text, QStringLiteral("0"));
    EXPECT_EQ(grid.cells(23 + 1, 3).tag, 1) << "the second draw repeats only 1";
    EXPECT_EQ(grid.cells(1, 2).text, QStringLiteral("01 09 13 14 20 21 - 05 "));
    EXPECT_EQ(grid.cells(1, 0).text, QStringLiteral("开奖号"));

    grid.reset();
    draw(zone_layout(3), zone_marks(3));
    EXPECT_EQ(grid.usedcols, 23);
    EXPECT_EQ(grid.cells(2 + 4, 3).text, QStringLiteral("4"));
    EXPECT_EQ(grid.cells(9 + 1, 3).tag, 1);
    EXPECT_EQ(grid.cells(16 + 1, 3).tag, 1);
    grid.reset();
    draw(zone_layout(11), zone_marks(11));
    EXPECT_EQ(grid.usedcols, 79);

    grid.reset();
    draw(sum_layout(), sum_marks());
    struct {
        int row, col;
        const char* sum;
    } sums[] = {{4, 3, "40"}, {5, 4, "41"}, {6, 10, "161"}};
    // Sums 40, 41 and 161 fall in bins 0, 1 and 7, so their marks stand in columns 3, 4 and 10.
    // The mark carries no text; the sum itself is written in column 2.
    for (const auto& s : sums) {
        EXPECT_EQ(grid.cells(s.col, s.row).tag, 1) << s.sum;
        EXPECT_EQ(grid.cells(s.col, s.row).text, QString()) << s.sum;
        EXPECT_EQ(grid.cells(2, s.row).text, QString::fromLatin1(s.sum));
    }
    EXPECT_EQ(grid.cells(3, 4).linetarget, &grid.cells(4, 5));
    EXPECT_EQ(grid.cells(4, 5).linetarget, &grid.cells(10, 6));
    EXPECT_EQ(grid.cells(2, 3).color, QColor(2, 122, 185));
    EXPECT_EQ(grid.cells(3, 0).text, QStringLiteral("红球和值分布"));
}

// The charts' two-pixel borders are filled, not stroked: the picture must be the stroke's, in
// either direction, for any length, also where the line runs off the picture.
TEST(chart_borders, wide_axis_lines_match_the_stroke)
{
    int compared = 0;
    // Ends from -2 to 13 on a picture 12 pixels wide cover lines that start, end or lie wholly
    // outside it.
    for (int from = -2; from < 14; ++from)
        for (int to = -2; to < 14; ++to)
            for (int across = -1; across < 11; across += 3)
                for (bool vertical : {false, true}) {
                    // Lines of no length are left out of the comparison, so each start has 15
                    // ends, not 16.
                    if (from == to)
                        continue;
                    const QPoint a = vertical ? QPoint(across, from) : QPoint(from, across);
                    const QPoint b = vertical ? QPoint(across, to) : QPoint(to, across);
                    platform::canvas c(12, 12);
                    c.pen = {QColor(163, 204, 207), 2, platform::pen_style::solid};
                    c.move_to(a.x(), a.y());
                    c.line_to(b.x(), b.y());
                    // QImage equality needs the same size and format as well as the same pixels,
                    // so the reference is made to match the canvas.
                    QImage stroke(12, 12, QImage::Format_RGB32);
                    stroke.fill(Qt::white);
                    {
                        QPainter p(&stroke);
                        QPen pen(QColor(163, 204, 207));
                        pen.setWidth(2);
                        // QPen defaults to a square cap and a bevel join, so the round ones have
                        // to be set.
                        pen.setCapStyle(Qt::RoundCap);
                        pen.setJoinStyle(Qt::RoundJoin);
                        p.setPen(pen);
                        p.drawLine(a, b);
                    }
                    ASSERT_EQ(c.image(), stroke) << a.x() << "," << a.y() << " to " << b.x() << "," << b.y();
                    ++compared;
                }
    // Proves that the loops ran in full: 16 starts, 15 ends, 4 positions across and 2 directions,
    // 1920 lines.
    EXPECT_EQ(compared, 16 * 15 * 4 * 2);
}

// One-pixel borders drawn while the picture's painter is open are filled too: the same pixels as
// the line drawn pixel by pixel, its end left out.
TEST(chart_borders, thin_axis_lines_match_the_pixel_walk)
{
    for (int from = -2; from < 14; ++from)
        for (int to = -2; to < 14; ++to)
            for (int across = -1; across < 13; across += 4)
                for (bool vertical : {false, true}) {
                    // Equal ends are kept here: with the end left out such a line has no pixel,
                    // and both ways must still agree.
                    const QPoint a = vertical ? QPoint(across, from) : QPoint(from, across);
                    const QPoint b = vertical ? QPoint(across, to) : QPoint(to, across);
                    platform::canvas filled(12, 12), walked(12, 12);
                    for (platform::canvas* c : {&filled, &walked}) {
                        c->brush = {QColor(9, 9, 9), platform::brush_style::solid};
                        // The same pixel is filled on both canvases, so it cannot cause a
                        // difference itself.
                        c->fill_rect(QRect(5, 5, 1, 1));  // the painter is open from here on
                        c->pen = {QColor(163, 204, 207), 1, platform::pen_style::solid};
                    }
                    filled.move_to(a.x(), a.y());
                    filled.line_to(b.x(), b.y());
                    const QPoint ends[] = {a, b};
                    // The same two points go through polyline, which serves as the reference for
                    // line_to.
                    walked.polyline(ends, 2);
                    ASSERT_EQ(filled.image(), walked.image()) << a.x() << "," << a.y() << " to " << b.x() << "," << b.y();
                }
}

} // namespace
