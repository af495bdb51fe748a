// The regular data tables of the trend window: each table's cells for a draw, the cold, warm and
// hot classes of table 3, and the filled grids with their widths, colours and screenshots.
#include "core/chart_fixture.h"
#include "core/coldhot.h"
#include "core/zones.h"
#include "fxd_fixture.h"
#include "platform/cell_text.h"
#include "platform/string_grid.h"
#include "views/cgd_rules.h"
#include "views/u_fxd.h"

#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace fxdtest;

namespace {

// Checks the regular tables at two levels, first the text rows and then the grids that show them.
// The row tests put a few draws into the shared store dm, call the row builders and compare cells
// by column. The grid tests open the whole window and read cells, widths and pixels back from its
// grids. The class limits, has_blue and the store's cursor are shared state, so a test sets them
// before it builds rows or opens the window. Many tests also check that the cursor stands where it
// stood before.
struct cell_case {
    int col;
    const char* text;
};

class data_tables : public testing::Test {
protected:
    void SetUp() override
    {
        standard_pools();
        init_zones();
        // A number is cold at or below the coldcs count, hot from the hotcs count on and warm
        // between. Main numbers count over 30 draws, cold up to 2 hits and hot from 8. Special
        // numbers count over 16 draws, so with 0 and 2 as limits only a single hit is warm.
        red_qs = 30, red_coldcs = 2, red_hotcs = 8, blue_qs = 16, blue_coldcs = 0, blue_hotcs = 2;
        QDir(folder.path()).mkpath(QStringLiteral("database"));
        // The path ends in a slash, so a name can be appended to it directly. The database
        // directory has to exist under it first.
        exe_dir = folder.path() + u'/';
    }
    void TearDown() override
    {
        // The window goes before the store is replaced, so it is never alive over a store that was
        // swapped beneath it.
        form.reset();
        dm = t_s_dm();
        // One test turns this off, and the flag is global, so it would otherwise carry over into
        // the next test.
        has_blue = true;
    }
    // The page the window opens on may move the cursor; the tables are filled from where the
    // test put it.
    void open_window()
    {
        const int32_t at = dm.recno();
        form = std::make_unique<Tf_fxd>();
        form->resize(1280, 800);
        form->show();
        dm.setrecno(at);
        form->pc_redfxd->setCurrentWidget(form->ts_cgd);
    }
    // Measures with the grid's own cell font, so the expected widths follow whatever font the
    // machine supplies instead of fixed pixel counts. The canvas is only there to measure on, so
    // one pixel is enough.
    static int sample_width(platform::string_grid* g, const char* text)
    {
        platform::canvas c(1, 1);
        c.font = g->cell_font();
        return c.text_width(QString::fromUtf8(text));
    }

    vztest::temp_folder folder;
    std::unique_ptr<Tf_fxd> form;
};

TEST_F(data_tables, a_draws_attributes_in_tables_one_and_two)
{
    fill_store(dm, {{2012001, {1, 2, 3, 11, 21, 33}, 7}});
    dm.first();
    const QStringList t1 = sjb1_row(dm);
    ASSERT_EQ(t1.size(), 30);
    // The draw is chosen so that the cells can be worked out by hand. The span is 33 - 1 = 32, the
    // sum is 71, and the gaps between neighbours are 1, 1, 8, 10 and 12, which makes the largest
    // 12 and the smallest 1. Five numbers are odd and only 02 is even. 01, 11 and 21 share a last
    // digit, as do 03 and 33.
    const cell_case table1[] = {
        {0, "2012001"}, {1, "1"}, {6, "33"}, {7, "7"}, {8, "32"}, {9, "3"}, {10, "2"}, {11, "0"}, {12, "3"},
        {13, "5:1"}, {14, "01,03,11,21,33,"}, {15, "02,"}, {16, "4:2"}, {17, "01,02,03,11,"}, {18, "21,33,"},
        {19, "01,02,03"}, {20, "01,11,21 | 03,33"}, {21, "01,01,08,10,12,"}, {22, "12"}, {23, "1"}, {24, "4"},
        {25, "71"}, {26, "2"}, {27, "11"}, {28, "2"}, {29, "01,02,03,"},
    };
    for (const cell_case& c : table1)
        EXPECT_EQ(t1[c.col], QString::fromUtf8(c.text)) << "table 1 column " << c.col;

    const QStringList t2 = sjb2_row(dm);
    ASSERT_EQ(t2.size(), 16);
    // Column 9 splits the pool into thirds: 1, 2, 3 and 11 fall in the first, 21 in the second and
    // 33 in the third. Columns 12 to 14 count remainders from 0 upwards. By three, 3, 21 and 33
    // leave 0, 1 leaves 1, and 2 and 11 leave 2, hence 3:1:2. By five, 1, 11 and 21 leave 1, 2
    // leaves 2, and 3 and 33 leave 3, hence 0:3:1:2:0.
    const cell_case table2[] = {
        {0, "2012001"}, {7, "7"},  {8, "4:2"}, {9, "4:1:1"}, {10, "3:1:0:1:1"}, {11, "3:0:1:0:1:0:1"},
        {12, "3:1:2"}, {13, "0:3:1:2"}, {14, "0:3:1:2:0"}, {15, ""},
    };
    for (const cell_case& c : table2)
        EXPECT_EQ(t2[c.col], QString::fromUtf8(c.text)) << "table 2 column " << c.col;
    // Building a single row must leave the cursor on the draw it was built for.
    EXPECT_EQ(dm.recno(), 1);
}

TEST_F(data_tables, a_draw_without_runs_and_a_type_without_special_number)
{
    fill_store(dm, {{2012001, {1, 2, 3, 11, 21, 33}, 7}, {2012002, {4, 8, 12, 16, 20, 30}, 5}});
    // Both draws still hold a special number in the store, so the empty cells in column 7 come
    // from this flag and not from missing data.
    has_blue = false;
    // The first argument picks the table. The result has one row per draw, so t1[1] is the second
    // draw.
    const std::vector<QStringList> t1 = sjb_rows(1, dm), t2 = sjb_rows(2, dm);
    ASSERT_EQ(t1.size(), 2u);
    EXPECT_EQ(t1[1][7], QString());
    EXPECT_EQ(t2[1][7], QString());
    EXPECT_EQ(t1[1][19], QString()) << "no consecutive pair";
    EXPECT_EQ(t1[1][10], QStringLiteral("0"));
    EXPECT_EQ(t1[1][11], QStringLiteral("0")) << "nothing repeated from the draw before";
    EXPECT_EQ(t1[1][12], QStringLiteral("3")) << "04, 12 and 20 border 03, 11 and 21";
    EXPECT_EQ(t1[1][29], QStringLiteral("04,12,20,"));
    EXPECT_EQ(dm.recno(), 2) << "the walk puts the cursor back";
}

// Table 3 classes a draw by the window ending with the draw before it (its own at the first
// draw) and lists the next draw's classes from the window ending with it.
TEST_F(data_tables, table_three_classes_each_draw_by_the_draw_before)
{
    // With a window of two draws, no hit is cold, one is warm and two are hot, so each class below
    // can be counted by eye. The limits must be set before the rows are built.
    red_qs = 2, red_coldcs = 0, red_hotcs = 2;
    blue_qs = 2, blue_coldcs = 0, blue_hotcs = 2;
    fill_store(dm, {{2012001, {1, 2, 3, 4, 5, 6}, 9},
                    {2012002, {1, 2, 3, 7, 8, 9}, 9},
                    {2012003, {1, 7, 10, 11, 12, 13}, 3}});
    const std::vector<QStringList> t = sjb_rows(3, dm);
    ASSERT_EQ(t.size(), 3u);
    ASSERT_EQ(t[0].size(), 11);
    // The first draw by its own window: all its numbers drawn once, warm (hot needs 2).
    EXPECT_EQ(t[0][1], QStringLiteral("0:6:0"));
    EXPECT_EQ(t[0][3], QStringLiteral("01,02,03,04,05,06,"));
    // Column 6 holds the class counts of the special number, and columns 7, 8 and 9 list it under
    // cold, warm or hot.
    EXPECT_EQ(t[0][6], QStringLiteral("0:1:0"));
    EXPECT_EQ(t[0][8], QStringLiteral("09,"));
    // Draw 2 under draw 1's classes: 1 2 3 warm, 7 8 9 cold.
    EXPECT_EQ(t[1][1], QStringLiteral("3:3:0"));
    EXPECT_EQ(t[1][2], QStringLiteral("07,08,09,"));
    EXPECT_EQ(t[1][3], QStringLiteral("01,02,03,"));
    EXPECT_EQ(t[1][4], QString());
    // The 9 of draw 2 counts as warm because only its hit in draw 1 is in the window. Counting its
    // own draw too would make it hot.
    EXPECT_EQ(t[1][8], QStringLiteral("09,"));
    // Draw 3 under the window of draws 1 and 2: 1 2 3 hot, 4..9 warm, the rest cold.
    EXPECT_EQ(t[2][1], QStringLiteral("4:1:1"));
    EXPECT_EQ(t[2][2], QStringLiteral("10,11,12,13,"));
    EXPECT_EQ(t[2][3], QStringLiteral("07,"));
    EXPECT_EQ(t[2][4], QStringLiteral("01,"));
    // Special number 3 does not occur in draws 1 and 2, so it is cold in the very draw that brings
    // it.
    EXPECT_EQ(t[2][6], QStringLiteral("1:0:0"));
    EXPECT_EQ(t[2][7], QStringLiteral("03,"));
    // The next draw's classes after draw 2 (window of draws 1 and 2), and after draw 3.
    QString cold_after_2;
    // Draws 1 and 2 together hold just the numbers 1 to 9, which leaves 10 to 33 without a hit.
    for (int n = 10; n <= 33; ++n)
        cold_after_2 += QStringLiteral("%1,").arg(n, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(t[1][5], QStringLiteral("冷号：") + cold_after_2 + QStringLiteral(" 温号：04,05,06,07,08,09, 热号：01,02,03,"));
    // Special number 9 came in both draws of this window, so the warm list is empty, but its label
    // is still written.
    EXPECT_TRUE(t[1][10].endsWith(QStringLiteral(" 温号： 热号：09,"))) << t[1][10].toStdString();
    // The window has moved on to draws 2 and 3, where 9 and 3 came once each. That makes both warm
    // and leaves none hot.
    EXPECT_TRUE(t[2][10].contains(QStringLiteral(" 温号：03,09, 热号："))) << t[2][10].toStdString();
    EXPECT_EQ(dm.recno(), 3);
}

// A warm special number stands in the warm column even where the warm main-number list holds
// fewer entries than its place in its own list.
TEST_F(data_tables, a_warm_special_number_beyond_the_warm_red_list)
{
    // Zero hits is already cold and one hit is already hot, so no count is left for warm.
    red_qs = 3, red_coldcs = 0, red_hotcs = 1;   // no red can be warm
    // Here one or two hits are warm. Draws 1 and 2 brought 2 and 12 once each, so the warm list of
    // special numbers is 2, 12 while the warm list of main numbers is empty.
    blue_qs = 3, blue_coldcs = 0, blue_hotcs = 3;
    fill_store(dm, {{2012001, {1, 2, 3, 4, 5, 6}, 2},
                    {2012002, {1, 2, 3, 4, 5, 6}, 12},
                    {2012003, {1, 2, 3, 4, 5, 6}, 12}});
    dm.last();
    const QStringList row = sjb3_row(dm);
    EXPECT_EQ(warm_reds.count(), 0);
    // The class lists are shared objects that the row builder leaves filled. They count from 1, so
    // 12 is entry 2.
    EXPECT_EQ(warm_blues.get(2), 12);
    EXPECT_EQ(row[8], QStringLiteral("12,"));
    EXPECT_EQ(row[6], QStringLiteral("0:1:0"));
}

// Table 3 over the real history against a plain count of each window.
TEST_F(data_tables, table_three_matches_a_plain_count_over_the_real_history)
{
    vztest::load_shared_history(dm);
    const std::vector<QStringList> t = sjb_rows(3, dm);
    ASSERT_EQ(t.size(), 2513u);
    // 0 cold, 1 warm, 2 hot of every number for the window of `qs` draws ending with record `end`.
    const auto classes = [](int32_t end, int first_field, int last_field, int pool, int qs, int coldcs, int hotcs) {
        std::vector<int> hits(size_t(pool) + 1, 0), cls(size_t(pool) + 1, 0);
        for (int32_t r = std::max(1, end - qs + 1); r <= end; ++r)
            for (int f = first_field; f <= last_field; ++f)
                ++hits[size_t(dm.record(r)[f])];
        for (int n = 1; n <= pool; ++n)
            cls[size_t(n)] = hits[size_t(n)] <= coldcs ? 0 : hits[size_t(n)] >= hotcs ? 2 : 1;
        return cls;
    };
    for (int32_t i = 1; i <= 2513; ++i) {
        const QStringList& row = t[size_t(i - 1)];
        // Draw i is classed by the window ending at i - 1. The first draw has none before it and
        // falls back to its own window.
        const std::vector<int> reds = classes(std::max(1, i - 1), 1, 6, 33, red_qs, red_coldcs, red_hotcs);
        const std::vector<int> blues = classes(std::max(1, i - 1), 7, 7, 16, blue_qs, blue_coldcs, blue_hotcs);
        std::array<int, 3> counts{};
        std::array<QString, 3> lists;
        for (int k = 1; k <= 6; ++k) {
            const int n = dm.record(i)[k];
            ++counts[size_t(reds[size_t(n)])];
            lists[size_t(reds[size_t(n)])] += QStringLiteral("%1,").arg(n, 2, 10, QLatin1Char('0'));
        }
        // ASSERT stops at the first draw that differs, and the streamed index names it. With
        // EXPECT one wrong rule could report thousands of failures.
        ASSERT_EQ(row[1], QStringLiteral("%1:%2:%3").arg(counts[0]).arg(counts[1]).arg(counts[2])) << i;
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(row[2 + c], lists[size_t(c)]) << i;
        const int b = dm.record(i)[7];
        // Columns 7, 8 and 9 follow the class numbers 0, 1 and 2, so the class is the offset of
        // the column that must hold the number.
        ASSERT_EQ(row[7 + blues[size_t(b)]], QStringLiteral("%1,").arg(b, 2, 10, QLatin1Char('0'))) << i;
        // Column 5 looks ahead, so its window ends with draw i itself. Only the hot list at the
        // end of the text is compared. Matching from its label on means that a surplus hot number
        // would fail too.
        const std::vector<int> next = classes(i, 1, 6, 33, red_qs, red_coldcs, red_hotcs);
        QString hot;
        for (int n = 1; n <= 33; ++n)
            if (next[size_t(n)] == 2)
                hot += QStringLiteral("%1,").arg(n, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(row[5].endsWith(QStringLiteral(" 热号：") + hot)) << i;
    }
}

TEST_F(data_tables, the_page_fills_every_draw_with_the_prediction_row_and_shows_the_latest)
{
    std::vector<draw> draws = plain_draws(120);
    draws.push_back({prediction_issue, {3, 8, 14, 19, 25, 31}, 4});
    fill_store(dm, draws);
    dm.setrecno(50);
    open_window();
    platform::string_grid* g = form->sg_cgsjb;
    ASSERT_EQ(form->pc_sjb->currentWidget(), form->ts_sjb1);
    // 120 plain draws, the prediction row and the header row make 122.
    EXPECT_EQ(g->row_count(), 122);
    EXPECT_EQ(g->col_count(), 30);
    // The issue, six main numbers and the special number stay fixed, so column 8 is the first that
    // scrolls and the one selected after the fill.
    EXPECT_EQ(g->fixed_cols(), 8);
    EXPECT_EQ(g->cell(0, 0), QStringLiteral("期数"));
    EXPECT_EQ(g->cell(29, 0), QStringLiteral("邻位号"));
    EXPECT_EQ(g->cell(0, 1), QStringLiteral("2010001"));
    EXPECT_EQ(g->cell(0, 121), QStringLiteral("9999999"));
    EXPECT_EQ(g->row(), 121);
    EXPECT_EQ(g->col(), 8);
    EXPECT_GT(g->top_row(), 60) << "the latest draws are on screen";
    // Selecting the last grid row must not move the store's cursor, which the test had put on
    // record 50.
    EXPECT_EQ(dm.recno(), 50);

    const struct {
        int col;
        const char* sample;
    } widths[] = {{13, "01 02 03 04 05 06 07"}, {19, "01 02 03 04 05 06 07"}, {20, "01,11 | 02,22 | 03,33 | 04 44"},
                  {21, "01,02,03,04,05,06,07"}, {29, "01,02,03,04,05,06,07"}, {22, "最大邻位间距"},
                  {28, "最大邻位间距"}};
    // A column as wide as its sample text has the cell's padding on top.
    const int pad = platform::cell_text_padding;
    for (const auto& w : widths)
        EXPECT_EQ(g->col_width(w.col), sample_width(g, w.sample) + pad) << w.col;

    form->pc_sjb->setCurrentWidget(form->ts_sjb2);
    EXPECT_EQ(form->sg_cgsjb2->row_count(), 122);
    EXPECT_EQ(form->sg_cgsjb2->col_count(), 16);
    EXPECT_EQ(form->sg_cgsjb2->cell(14, 0), QStringLiteral("除五余数比"));
    // This measures with the font of the first table's grid, so it holds as long as both grids use
    // the same cell font.
    EXPECT_EQ(form->sg_cgsjb2->col_width(11), sample_width(g, " 0 0 0 0 0 0 0 0 0 0 0 ") + pad);
    form->pc_sjb->setCurrentWidget(form->ts_sjb3);
    platform::string_grid* g3 = form->sg_cgsjb3;
    EXPECT_EQ(g3->row_count(), 122);
    EXPECT_EQ(g3->col_count(), 11);
    // The three lists together name each main number once, so 33 entries plus the labels is the
    // longest text the cell can need. Column 10 does the same with the 16 special numbers.
    EXPECT_EQ(g3->col_width(5), sample_width(g3, "01,") * 33 + sample_width(g3, "冷号： 温号： 热号：   ") + pad);
    EXPECT_EQ(g3->col_width(10), sample_width(g3, "01,") * 16 + sample_width(g3, "冷号： 温号： 热号：   ") + pad);
    EXPECT_EQ(g3->col_width(9), sample_width(g3, "红码本期开奖冷号") + pad);
    EXPECT_EQ(dm.recno(), 50);

    // 刷新 refills the active table from the store as it is now.
    dm.record(121)[tdrawrec::issue] = 2099001;
    form->Button1->click();
    EXPECT_EQ(g3->cell(0, 121), QStringLiteral("2099001"));
    EXPECT_EQ(form->sg_cgsjb->cell(0, 121), QStringLiteral("9999999")) << "the other tables keep their last fill";
}

TEST_F(data_tables, the_cells_are_painted_in_the_table_colours)
{
    fill_store(dm, plain_draws(30));
    open_window();
    platform::string_grid* g = form->sg_cgsjb;
    const QImage img = g->render_to_image();
    // Looks for one pixel of exactly this colour. Smoothed glyph edges are blends, so asking for
    // more than a single full pixel would depend on the font. The bounds are inclusive because
    // QRect's bottom and right lie inside the rectangle.
    const auto has_colour = [&img](const QRect& r, const QColor& c) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.pixelColor(x, y) == c)
                    return true;
        return false;
    };
    // The image shows the grid as scrolled, so the first visible data row is used and not row 1.
    const int row = g->top_row();
    EXPECT_EQ(img.pixelColor(g->cell_rect(3, 0).topLeft() + QPoint(1, 1)), QColor(255, 203, 179));
    EXPECT_EQ(img.pixelColor(g->cell_rect(0, row).topLeft() + QPoint(1, 1)), QColor(172, 253, 186));
    EXPECT_TRUE(has_colour(g->cell_rect(0, row), QColor(0, 0, 255)));
    EXPECT_TRUE(has_colour(g->cell_rect(2, row), QColor(255, 0, 0)));
    EXPECT_TRUE(has_colour(g->cell_rect(7, row), QColor(223, 95, 245)));
    // The main number columns are fixed like the issue column, but they keep a white ground.
    EXPECT_EQ(img.pixelColor(g->cell_rect(2, row).topLeft() + QPoint(1, 1)), QColor(Qt::white));
    EXPECT_FALSE(has_colour(g->cell_rect(2, 0), QColor(255, 0, 0))) << "headers are black";
}

TEST_F(data_tables, screenshots_over_the_real_history)
{
    vztest::load_shared_history(dm);
    dm.last();
    open_window();
    // The three arrays run in parallel: page, grid and file name at one index belong together.
    QWidget* subs[] = {form->ts_sjb1, form->ts_sjb2, form->ts_sjb3};
    platform::string_grid* grids[] = {form->sg_cgsjb, form->sg_cgsjb2, form->sg_cgsjb3};
    const char* names[] = {"fxd_table1.png", "fxd_table2.png", "fxd_table3.png"};
    for (int t = 0; t < 3; ++t) {
        form->pc_sjb->setCurrentWidget(subs[t]);
        // 2513 draws and the header row; the real history has no prediction row.
        EXPECT_EQ(grids[t]->row_count(), 2514);
        EXPECT_TRUE(vztest::write_screenshot(QString::fromLatin1(names[t]), form->grab().toImage()));
    }
    // The classes after the fill are those valid for the last draw.
    const int32_t last_issue = dm.record(2513)[tdrawrec::issue];
    EXPECT_EQ(form->sg_cgsjb3->cell(0, 2513), QString::number(last_issue));
    EXPECT_EQ(dm.recno(), 2513);
}

} // namespace
