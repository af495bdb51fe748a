// The determinant page over the real history: the first page, paging, the content choice, the
// random order, selection clicks and screenshots.
#include "hns_fixture.h"

#include "core/random.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <set>

using namespace hnstest;

namespace {

// Drives the determinant page through its own controls and compares each matrix with the draw it
// should show. Paging, jumping and the one-draw steps move the store's cursor, which marks the
// first draw on the page. The geometry in hns_geom and the number order in hns_cells are shared,
// and the checks read them after each redraw. The selection matrix follows the last draw, so its
// place tells how many draws the page holds.
class hns_page : public determinant_page {};

// Matrix k holds the draw `rec`: its ball cells are those whose row and column both hold a hit.
void expect_matrix_of(const hns_page& t, int k, const tdrawrec& d, bool reds, bool blue)
{
    // A set, because a special number may equal one of the main numbers.
    std::set<int> hit;
    if (reds)
        for (int f = tdrawrec::red1; f <= tdrawrec::red6; ++f)
            hit.insert(d[f]);
    if (blue)
        hit.insert(d[tdrawrec::blue]);
    std::array<bool, 6> row_hit{}, col_hit{};
    for (int n : hit)
        if (n >= 1 && n <= 36)
            row_hit[size_t((n - 1) / 6)] = col_hit[size_t((n - 1) % 6)] = true;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            const int n = i * 6 + j + 1;
            // A cell is lit where a hit row crosses a hit column, even if its own number was not
            // drawn. Hits 1 and 8 light 1, 2, 7 and 8, but only 1 and 8 are marked as selected.
            const bool lit = row_hit[size_t(i)] && col_hit[size_t(j)];
            EXPECT_EQ(t.ball_of(k, i, j), lit ? 4 : 0) << "matrix " << k << " cell " << n;
            EXPECT_EQ(t.selected(k, i, j), lit && hit.count(n) > 0) << "matrix " << k << " cell " << n;
        }
}

TEST_F(hns_page, first_show_holds_the_last_thirteen_draws_and_the_selection_matrix)
{
    open();
    EXPECT_EQ(form->e_hns_qm->text(), QStringLiteral("常规行列式"));
    EXPECT_EQ(form->e_hns_c->text(), QStringLiteral("6"));
    EXPECT_EQ(form->e_hns_r->text(), QStringLiteral("6"));
    // All 100 cells are in order, although a 6 × 6 matrix uses only the first 36.
    for (size_t i = 0; i < 100; ++i)
        ASSERT_EQ(hns_cells[i], i + 1);
    EXPECT_EQ(hns_geom.cols, 6);
    EXPECT_EQ(hns_geom.rows, 6);
    EXPECT_EQ(dm.recno(), 2513 - 12) << "the page starts 12 draws before the last";
    // 2 rows of 7: the selection matrix is the 14th, the last of the second row.
    const QPoint sel = matrix_at(14);
    EXPECT_EQ(form->hns_selection_rect,
              (std::array<int32_t, 4>{sel.x(), sel.y(), sel.x() + hns_geom.width, sel.y() + hns_geom.height}));
    EXPECT_GT(sel.y(), 0);
    for (int k = 1; k <= 13; ++k)
        expect_matrix_of(*this, k, dm.record(2500 + k), true, false);

    form->Button5->click();  // 下一页 past the end: the last two draws and the selection
    EXPECT_EQ(dm.recno(), 2512);
    // Two draws are left, so the selection stands third, in the top row.
    EXPECT_EQ(form->hns_selection_rect[0], matrix_at(3).x());
    EXPECT_EQ(form->hns_selection_rect[1], 0);
    expect_matrix_of(*this, 1, dm.record(2512), true, false);
    expect_matrix_of(*this, 2, dm.record(2513), true, false);

    dm.setrecno(5);
    form->Button4->click();  // 上一页 near the start: the page from the first draw
    EXPECT_EQ(dm.recno(), 1);
    // The page is filled by draws 1 to 14 and doesn't reach the last draw. All zeros stand for a
    // page without a selection matrix.
    EXPECT_EQ(form->hns_selection_rect, (std::array<int32_t, 4>{}));
    expect_matrix_of(*this, 1, dm.record(1), true, false);
    expect_matrix_of(*this, 14, dm.record(14), true, false);

    form->Button14->click();  // 下一条
    EXPECT_EQ(dm.recno(), 2);
    form->Button13->click();  // 上一条
    EXPECT_EQ(dm.recno(), 1);
}

TEST_F(hns_page, special_number_leaves_five_empty_rows_and_columns)
{
    open();
    // One number hits one row and one column, so just a single cell is lit in each matrix.
    form->rb_xs_fh->click();
    for (int k = 1; k <= 13; ++k)
        expect_matrix_of(*this, k, dm.record(2500 + k), false, true);
    form->rb_xs_zfh->click();
    for (int k = 1; k <= 13; ++k)
        expect_matrix_of(*this, k, dm.record(2500 + k), true, true);

    // The pictures follow new ball strips.
    if (!vztest::load_built_strips())
        vztest::install_strips(3);
    form->rb_xs_fh->click();
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_hns_blue.png"), form->grab().toImage()));
    form->rb_xs_zh->click();
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_hns_plain.png"), form->grab().toImage()));
}

TEST_F(hns_page, jump_finds_the_typed_issue_and_refuses_what_is_no_number)
{
    open();
    const int32_t issue = dm.record(100)[tdrawrec::issue];
    form->e_hnsqs->setText(QString::number(issue));
    form->Button3->click();
    EXPECT_EQ(dm.recno(), 100);
    form->e_hnsqs->setText(QStringLiteral("1999001"));  // no such issue
    form->Button3->click();
    EXPECT_EQ(dm.recno(), 100);
    form->e_hnsqs->setText(QStringLiteral("20x"));
    form->Button3->click();
    EXPECT_EQ(dm.recno(), 100);
    // The log holds a single entry, so the unknown issue before it was passed over without a
    // message.
    EXPECT_EQ(vztest::responder().log.size(), 1u) << "the conversion error";
}

TEST_F(hns_page, random_order_shuffles_the_first_thirty_six)
{
    open();
    form->b_genrandsx->click();
    EXPECT_EQ(form->cb_sort->currentText(), QStringLiteral("自定义行列式"));
    EXPECT_EQ(form->e_hns_qm->text(), QStringLiteral("随机行列式"));
    EXPECT_FALSE(form->rb_66->isEnabled());
    // 36 different values with 1 as the lowest and 36 as the highest can only be the numbers 1 to
    // 36 in some order, so nothing is lost or doubled.
    std::set<int> first(hns_cells.begin(), hns_cells.begin() + 36);
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(*first.begin(), 1);
    EXPECT_EQ(*first.rbegin(), 36);
    for (size_t i = 36; i < 100; ++i)
        EXPECT_EQ(hns_cells[i], i + 1);
    // Back to the plain order.
    form->cb_sort->setCurrentIndex(0);
    EXPECT_EQ(hns_cells[0], 1);
    EXPECT_TRUE(form->rb_66->isEnabled());
}

TEST_F(hns_page, ten_a_page_of_a_random_order)
{
    open(nullptr, true);
    form->cb_hns_showqs->setCurrentText(QStringLiteral("10"));
    form->cb_hns_x_count->setCurrentText(QStringLiteral("5"));
    form->Button5->click();
    // A fixed seed right before the shuffle gives the same order, and so the same screenshot, on
    // each run.
    seed_random(3);
    form->b_genrandsx->click();
    // Records 2511 to 2513 are the three draws on this page, which leaves place 4 for the
    // selection.
    EXPECT_EQ(dm.recno(), 2511);
    EXPECT_EQ(form->hns_selection_rect[0], matrix_at(4).x()) << "three draws, then the selection";
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_hns_random_10.png"), form->grab().toImage()));
}

TEST_F(hns_page, unusable_counts_keep_the_page)
{
    open();
    form->cb_hns_x_count->setCurrentText(QStringLiteral("12"));  // one row of 12 and one of 2
    // Taken after the count of 12 has been applied, so the reference is the last usable layout and
    // not the first page.
    const QImage before = picture().copy();
    const std::array<int32_t, 4> rect = form->hns_selection_rect;
    form->cb_hns_showqs->setCurrentText(QStringLiteral("10"));  // fewer than one row
    EXPECT_EQ(picture(), before);
    form->cb_hns_showqs->setCurrentIndex(form->cb_hns_showqs->count() - 1);  // an empty item
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(form->hns_selection_rect, rect);
}

TEST_F(hns_page, selection_clicks_toggle_clear_and_ignore_the_margin)
{
    open();
    // A reference, so it follows the rectangle if a click redraws the page.
    const auto& r = form->hns_selection_rect;
    const int cell = hns_geom.cell;
    click({r[0] + 1, r[1] + 1});
    // -1 marks a chosen number and 0 an unchosen one. The array is indexed by the number itself,
    // while selected() takes a row and column from 0.
    EXPECT_EQ(form->hns_selection[1], -1);
    click({r[0] + 2 * cell + 3, r[1] + cell + 3});  // row 2, column 3: number 9
    EXPECT_EQ(form->hns_selection[9], -1);
    EXPECT_TRUE(selected(14, 1, 2));
    click({r[0] + 1, r[1] + 1});
    EXPECT_EQ(form->hns_selection[1], 0);
    EXPECT_FALSE(selected(14, 0, 0));

    // Clicks beside the cells and on draw matrices change nothing.
    const auto before = form->hns_selection;
    // The matrix may be exactly six cells wide. Without a margin this point would lie outside the
    // matrix, and the click would test something else.
    if (r[2] - r[0] > 6 * cell)
        click({r[0] + 6 * cell, r[1] + 1});
    click({r[0] - 5, r[1] + 1});
    click({matrix_at(1).x() + 1, matrix_at(1).y() + 1});
    EXPECT_EQ(form->hns_selection, before);

    // The right button clears the whole selection, whichever cell it hits, so number 9 goes as
    // well.
    click({r[0] + 1, r[1] + 1}, Qt::RightButton);
    for (int n = 1; n <= 50; ++n)
        EXPECT_EQ(form->hns_selection[size_t(n)], 0) << n;
    EXPECT_FALSE(selected(14, 1, 2));
}

TEST_F(hns_page, a_prediction_row_is_a_matrix_before_the_selection)
{
    std::vector<fxdtest::draw> draws = fxdtest::plain_draws(20);
    draws.push_back({prediction_issue, {1, 2, 3, 4, 5, 6}, 1});
    open(&draws);
    // The prediction row is record 21, so the page runs from 9 to 21 and shows it as the 13th
    // matrix.
    EXPECT_EQ(dm.recno(), 21 - 12);
    EXPECT_EQ(form->hns_selection_rect[0], matrix_at(14).x());
    expect_matrix_of(*this, 13, dm.record(21), true, false);
}

TEST_F(hns_page, an_empty_history_shows_the_selection_matrix_only)
{
    // An empty list passed by address means no draws at all, while a null pointer opens the real
    // history.
    const std::vector<fxdtest::draw> none;
    open(&none);
    EXPECT_EQ(form->hns_selection_rect, (std::array<int32_t, 4>{0, 0, hns_geom.width, hns_geom.height}));
    // Paging and stepping have no draw to go to here, and the selection must still work
    // afterwards.
    form->Button5->click();
    form->Button4->click();
    form->Button14->click();
    click({1, 1});
    EXPECT_EQ(form->hns_selection[1], -1);
}

TEST_F(hns_page, a_resized_window_draws_to_its_new_size)
{
    open();
    // Copied by value, because the redraw after the resize overwrites the shared geometry.
    const int cell = hns_geom.cell;
    form->resize(900, 700);
    // Lets pending layout and paint events run, so the page is drawn to its new size before it is
    // measured.
    QApplication::processEvents();
    EXPECT_EQ(form->i_hns->picture().width(), form->i_hns->width());
    EXPECT_LT(hns_geom.cell, cell);
    EXPECT_EQ(dm.recno(), 2513 - 12) << "the page keeps its first draw";
}

} // namespace
