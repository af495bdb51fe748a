// The red distribution page of the trend window driven headless: the first drawing, the marks
// and classes shown, the selection row, the highlight while scrolling, and screenshots over the
// real history.
#include "core/chart_fixture.h"
#include "core/formatting.h"
#include "core/zones.h"
#include "fxd_fixture.h"
#include "platform/image_view.h"
#include "views/u_fxd.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace fxdtest;

namespace {

// Opens the trend window on its red distribution page and works on the painted grid through its
// cells. Grid rows 0 and 1 are headings and draws start in row 2; number n stands in column n + 1.
// The helpers below rely on this layout.
class red_distribution : public testing::Test {
protected:
    void SetUp() override
    {
        standard_pools();
        init_zones();
        // Globals behind the cold, warm and hot classes. They are set for each test because one
        // test changes them and nothing in TearDown puts them back.
        red_qs = 10, red_coldcs = 0, red_hotcs = 3;
        QDir(folder.path()).mkpath(QStringLiteral("database"));
        exe_dir = folder.path() + u'/';
        vztest::install_strips();
    }
    void TearDown() override
    {
        form.reset();
        dm = t_s_dm();
    }
    void open(const std::vector<draw>* draws = nullptr)
    {
        dm = t_s_dm();
        if (draws) {
            fill_store(dm, *draws);
        } else {
            vztest::load_shared_history(dm);
            // Puts the cursor on the newest draw, as fill_store already does for the other branch,
            // so both start the window alike.
            dm.last();
        }
        form = std::make_unique<Tf_fxd>();
        form->resize(1280, 1000);
        form->show();
        form->pc_redfxd->setCurrentWidget(form->ts_fbd);
    }
    t_s_grid& grid() { return *form->fbd_grid; }
    // Presses a mouse button on the painted cell (col, row).
    void press(int col, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        // Looks for the cell by probing the painted area every two pixels from the top left, so
        // the first hit lies at the cell's upper left corner. The click then goes four pixels
        // further in, clear of the border. A cell that is not painted fails the test instead of
        // clicking elsewhere.
        const t_s_grid& g = grid();
        for (int y = g.drawrect.top; y < g.drawrect.bottom; y += 2)
            for (int x = g.drawrect.left; x < g.drawrect.right; x += 2) {
                const tcolrow at = g.cellat(QPoint(x, y));
                if (at.col == col && at.row == row) {
                    form->i_fbdMouseDown(button, QPoint(x + 4, y + 4));
                    return;
                }
            }
        ADD_FAILURE() << "no cell " << col << "," << row;
    }
    int selected_count()
    {
        int n = 0;
        // Columns 2 to 34 hold the numbers 1 to 33; a tag of 1 in the spare row marks a selected
        // one.
        for (int c = 2; c <= 34; ++c)
            n += grid().sparerow[size_t(c)].tag == 1 ? 1 : 0;
        return n;
    }
    // Ball cell of number n in grid row `row`, or -1 when the cell is no ball.
    int ball(int n, int row) { return grid().cells(n + 1, row).shape == 1 ? grid().cells(n + 1, row).ballindex : -1; }

    vztest::temp_folder folder;
    std::unique_ptr<Tf_fxd> form;
};

TEST_F(red_distribution, first_drawing_shows_the_last_page_with_the_selection_row)
{
    // The screenshots want the built ball pictures; when these cannot be loaded the plain strips
    // serve, and the checks hold with either.
    if (!vztest::load_built_strips())
        vztest::install_strips();
    open();
    t_s_grid& g = grid();
    const int v = g.visiblerows;
    ASSERT_GT(v, 10);
    ASSERT_LE(v, 38);
    // Draws fill grid rows 2 to v, which is v - 1 draws ending with number 2513, so the first is
    // 2513 - (v - 2). With v = 38 that is 2477. The selection row follows in row v + 1.
    EXPECT_EQ(g.firstrow, 2513 - (v - 2));
    EXPECT_EQ(dm.recno(), g.firstrow) << "the cursor is left on the first shown draw";
    EXPECT_EQ(g.getcelltext(0, v), QString::number(dm.record(2513)[tdrawrec::issue]));
    EXPECT_EQ(g.getcelltext(0, v + 1), QStringLiteral("选号区"));
    EXPECT_EQ(g.getcelltext(1, 0), QStringLiteral("开奖号"));
    EXPECT_EQ(g.getcelltext(2, 0), QStringLiteral("开奖红号"));
    EXPECT_EQ(g.getcelltext(34, 1), QStringLiteral("33"));
    EXPECT_EQ(form->sb_fbd_v->maximum(), 2513);
    EXPECT_EQ(form->sb_fbd_v->value(), g.firstrow);

    // Six selections; a seventh is ignored.
    for (int n : {3, 9, 14, 15, 22, 30})
        press(n + 1, v + 1);
    EXPECT_EQ(selected_count(), 6);
    press(33 + 1, v + 1);
    EXPECT_EQ(selected_count(), 6);
    EXPECT_EQ(ball(33, v + 1), -1);
    EXPECT_GE(ball(14, v + 1), 0);
    EXPECT_EQ(grid().cells(15, v + 1).text, QStringLiteral("14"));
    press(2, 5);  // highlight a draw
    // Grid row 5 shows the fourth draw of the page, three after the first, since row 2 holds
    // firstrow.
    const int32_t lit = g.firstrow + 5 - 2;
    EXPECT_EQ(g.hilite, lit);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_red_distribution.png"), form->grab().toImage()));

    // Scrolling keeps the highlighted draw highlighted where it went; off the last page there is
    // no selection row, and the selection comes back with it.
    const int32_t first = g.firstrow;
    // One draw further back moves every draw one row down, so the lit draw goes from row 5 to row
    // 6, and with the next step to row 7.
    form->sb_fbd_v->setValue(first - 1);
    EXPECT_EQ(g.firstrow, first - 1);
    EXPECT_EQ(g.cells(5, 6).color, t_s_grid::hilite_color);
    EXPECT_NE(g.cells(5, 5).color, t_s_grid::hilite_color);
    form->sb_fbd_v->setValue(first - 2);
    EXPECT_EQ(g.cells(5, 7).color, t_s_grid::hilite_color);
    // Row v + 1 now shows draw (first - 2) + (v - 1) = 2512, where the selection row stood before.
    EXPECT_EQ(g.getcelltext(0, v + 1), QString::number(dm.record(2512)[tdrawrec::issue]));
    EXPECT_EQ(g.getcelltext(0, v + 2), QString());
    form->sb_fbd_v->setValue(first);
    EXPECT_EQ(selected_count(), 6) << "the selection is kept";
    EXPECT_GE(ball(14, v + 1), 0);
    EXPECT_EQ(g.getcelltext(0, v + 1), QStringLiteral("选号区"));

    form->rb_fbd_lwr->click();
    EXPECT_TRUE(form->b_fbd_lwr->isEnabled());
    EXPECT_FALSE(form->cb_fbd->isEnabled());
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_red_distribution_lwr.png"), form->grab().toImage()));

    // A right click on the selection row clears it.
    press(5, v + 1, Qt::RightButton);
    EXPECT_EQ(selected_count(), 0);
}

TEST_F(red_distribution, association_marks_shown_by_choice)
{
    // Five draws land in rows 2 to 6 and the selection in row 7. They are chosen so that runs and
    // pairs occur along a draw, down a column and on diagonals; 20, for example, comes in the
    // first three draws.
    const std::vector<draw> draws = {
        {2019001, {7, 8, 9, 20, 26, 31}, 1},  {2019002, {1, 12, 13, 20, 28, 33}, 2},
        {2019003, {3, 5, 16, 20, 29, 33}, 3}, {2019004, {2, 6, 17, 23, 25, 27}, 4},
        {2019005, {4, 7, 18, 24, 30, 32}, 5},
    };
    open(&draws);
    EXPECT_EQ(grid().firstrow, 1) << "fewer draws than rows: from the first";
    EXPECT_EQ(grid().getcelltext(0, 7), QStringLiteral("选号区"));
    struct {
        const char* choice;
        int n, row, strip;
    } cases[] = {
        {"显示全部标识", 8, 2, 0},  {"显示全部标识", 12, 3, 1}, {"显示全部标识", 20, 3, 0},
        {"显示全部标识", 33, 3, 1}, {"显示全部标识", 26, 2, 2}, {"显示全部标识", 16, 4, 0},  // 16, 17, 18 diagonal
        {"显示全部标识", 5, 4, 0},  {"显示全部标识", 6, 5, 0},  {"显示全部标识", 7, 6, 0},  // 5, 6, 7 diagonal
        {"显示全部标识", 2, 5, 1},  // 3 above it to the right: a diagonal pair
        {"标识三个以上连号,重号,斜连号", 8, 2, 0}, {"标识三个以上连号,重号,斜连号", 12, 3, 2},
        {"取消标识", 8, 2, 2},
    };
    for (const auto& c : cases) {
        form->cb_fbd->setCurrentText(QString::fromUtf8(c.choice));
        EXPECT_EQ(ball(c.n, c.row), c.strip) << c.choice << " " << c.n << " row " << c.row;
    }
    // The pair 12, 13 tells the choices apart: it gives 1 when pairs are marked, and 2 under the
    // choices that mark only runs or nothing.
    form->cb_fbd->setCurrentText(QStringLiteral("别的"));
    EXPECT_EQ(ball(12, 3), 1) << "an unknown choice draws as the first";

    // A selected 19 continues the diagonal 16, 17, 18 of the last three draws.
    form->cb_fbd->setCurrentText(QStringLiteral("显示全部标识"));
    // Pressing selects 19 and pressing again takes it back. The selection row counts as one more
    // draw for the marks, which is why 18 above it keeps its run picture.
    press(19 + 1, 7);
    EXPECT_EQ(ball(19, 7), 0);
    EXPECT_EQ(ball(18, 6), 0);
    press(19 + 1, 7);
    EXPECT_EQ(selected_count(), 0);
}

TEST_F(red_distribution, cold_warm_hot_classes_before_each_draw)
{
    // Classes now look at two draws: no hit is cold, two hits are hot, one is warm. Set before
    // open(), which makes the first drawing.
    red_qs = 2, red_coldcs = 0, red_hotcs = 2;
    const std::vector<draw> draws = {
        {2019001, {1, 2, 3, 4, 5, 6}, 1}, {2019002, {1, 2, 3, 7, 8, 9}, 2}, {2019003, {1, 10, 11, 12, 13, 14}, 3}};
    open(&draws);
    form->rb_fbd_lwr->click();
    const QColor hot(255, 0, 0), warm(0, 0, 255), cold(0, 128, 0);
    struct {
        int n, row, ball;  // ball -1: a plain cell
        int klass;
        QColor colour;
    } cases[] = {
        {1, 2, 1, 1, Qt::white},  // the first draw classed by its own window: 1..6 once
        {7, 2, -1, 2, cold},     {1, 4, 0, 0, Qt::white}, {10, 4, 2, 2, Qt::white},
        {4, 4, -1, 1, warm},     {2, 4, -1, 0, hot},      {20, 4, -1, 2, cold},
    };
    // The class of a number in a draw comes from the draws before it. For the third draw in row 4
    // these are the first two: 1 and 2 came twice (hot, 0), 4 once (warm, 1), 10 and 20 not at all
    // (cold, 2). Counting the draw itself would make 10 warm. A drawn number is a white text on
    // the ball of its class; any other keeps its class as text colour.
    for (const auto& c : cases) {
        const t_s_cell& cell = grid().cells(c.n + 1, c.row);
        EXPECT_EQ(ball(c.n, c.row), c.ball) << c.n << " row " << c.row;
        EXPECT_EQ(cell.ballindex, c.klass) << c.n << " row " << c.row;
        EXPECT_EQ(cell.font.color, c.colour) << c.n << " row " << c.row;
        EXPECT_EQ(cell.text, inttostr2(c.n)) << c.n << " row " << c.row;
    }
}

} // namespace
