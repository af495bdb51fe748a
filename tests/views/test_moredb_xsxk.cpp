// The pair co-occurrence page: the counts of a small store by hand, the two lists and their
// order, the colours, the range options and bad texts, and a screenshot over the real history.
#include "moredb_fixture.h"
#include "platform/string_grid.h"
#include "views/xsxk_rules.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>

using namespace moredbtest;

namespace {

// 01 is in all three, 01·02, 01·03 and 01·07 twice, 02·03 once.
const std::vector<draw> three = {
    {2020001, {1, 2, 3, 4, 5, 6}, 1},
    {2020002, {1, 2, 7, 8, 9, 10}, 2},
    {2020003, {1, 3, 7, 11, 12, 13}, 3},
};

// Returns the texts in display order, so a comparison checks the sorting as well as the contents.
QStringList items(const QListWidget* lb)
{
    QStringList out;
    for (int i = 0; i < lb->count(); ++i)
        out << lb->item(i)->text();
    return out;
}

TEST(pair_rules, counts_of_three_draws_are_symmetric_with_the_diagonal_the_draw_count)
{
    t_s_dm s;
    fxdtest::fill_store(s, three);
    pair_counts n{};
    count_pairs(s, 3, 3, n);
    // The wanted values are counted by hand from the three draws: 1·2 is in the first two, 7·13
    // only in the third, and 4 and 7 are each drawn but never together. Reading both [a][b] and
    // [b][a] shows that the table is filled on both sides of the diagonal.
    struct cell { int a, b, want; };
    for (const cell& c : {cell{1, 1, 3}, cell{1, 2, 2}, cell{1, 3, 2}, cell{2, 3, 1}, cell{1, 7, 2}, cell{7, 13, 1},
                          cell{4, 7, 0}, cell{33, 1, 0}}) {
        EXPECT_EQ(n[size_t(c.a)][size_t(c.b)], c.want) << c.a << "," << c.b;
        EXPECT_EQ(n[size_t(c.b)][size_t(c.a)], c.want) << c.b << "," << c.a;
    }
    // Two draws back from the end leave the first out; none or a negative range counts nothing.
    count_pairs(s, 3, 2, n);
    // The range of 2 ending at draw 3 covers draws 2 and 3, and 1·2 is only in draw 2. The same
    // table is passed again, so count_pairs has to clear it first; otherwise this would be 2 + 1 =
    // 3.
    EXPECT_EQ(n[1][2], 1);
    EXPECT_EQ(n[4][5], 0);
    for (int32_t range : {0, -4}) {
        // The diagonal is the number of draws counted, so a zero here means that no draw was
        // visited.
        count_pairs(s, 3, range, n);
        EXPECT_EQ(n[1][1], 0);
    }
    // A range longer than the history ends after the first draw.
    count_pairs(s, 3, 100, n);
    EXPECT_EQ(n[1][1], 3);
}

TEST(pair_rules, lists_are_ordered_by_the_larger_number_and_thresholds_are_strict)
{
    t_s_dm s;
    fxdtest::fill_store(s, three);
    pair_counts n{};
    count_pairs(s, 3, 3, n);
    // The arguments after the highest number are the 相生 and 相克 thresholds. With both at 1, attract
    // takes counts above 1 and repel counts below 1.
    const pair_lists l = list_pairs(n, 33, 1, 1);
    EXPECT_EQ(l.attract, (QStringList{"01:02==>2次", "01:03==>2次", "01:07==>2次"}));
    // Pairs seen once equal both thresholds: in neither list.
    EXPECT_FALSE(l.repel.contains(QStringLiteral("02:03==>1次")));
    // The list runs by the larger number first. The pairs within 1 to 6 all met in the first draw,
    // so none of them is at zero; at 7, the partners 1, 2 and 3 have met it too, which leaves 4 as
    // the first that has not.
    EXPECT_EQ(l.repel.first(), QStringLiteral("04:07==>0次"));
    // Each draw holds 15 pairs, so three draws give 45. The three pairs seen twice use up 6 of
    // these, and the other 39 were seen once. Together with both lists they must make up the 528
    // pairs of 33 numbers.
    EXPECT_EQ(int(l.attract.size() + l.repel.size()) + 39, 33 * 32 / 2) << "39 pairs were seen exactly once";

    // A 相生 threshold of -1 lets even the zero counts through, so attract holds every pair and
    // shows the bare order: 01:02, then the two pairs ending in 03, then those ending in 04.
    const pair_lists all = list_pairs(n, 33, -1, 0);
    EXPECT_EQ(all.attract.mid(0, 5), (QStringList{"01:02==>2次", "01:03==>2次", "02:03==>1次", "01:04==>1次", "02:04==>1次"}));

    // 相克 above 相生 + 1: a pair between them is listed under 相生 only, and painted red.
    const pair_lists wide = list_pairs(n, 33, 0, 3);
    EXPECT_TRUE(wide.attract.contains(QStringLiteral("02:03==>1次")));
    EXPECT_FALSE(wide.repel.contains(QStringLiteral("02:03==>1次")));
    EXPECT_EQ(pair_colour(1, 0, 3), QColor(255, 0, 0));
    struct colour_case { int count, xs, xk; QColor want; };
    // 7 is above 6 and turns red, 0 is below 1 and turns green. 6 and 1 equal a threshold and stay
    // neutral, just as the lists leave such pairs out.
    for (const colour_case& c : {colour_case{7, 6, 1, QColor(255, 0, 0)}, colour_case{0, 6, 1, QColor(0, 128, 0)},
                                 colour_case{6, 6, 1, pair_neutral_colour}, colour_case{1, 6, 1, pair_neutral_colour}})
        EXPECT_EQ(pair_colour(c.count, c.xs, c.xk), c.want) << c.count;
}

// Drives the real page on the store of three draws, so that the grid, lists and labels can be
// compared with the counts worked out by hand above.
class pair_page : public moredb_page {
protected:
    void show_three()
    {
        open(&three);
        to_page(form->ts_xsxk);
    }
    void near(const QString& text)
    {
        // The text has to be in place before the handler runs, because the handler counts with
        // what the box then holds.
        form->combo_xsxk_nearqs->setCurrentText(text);
        form->combo_xsxk_nearqsChange();
    }
    QColor painted(int col, int row)
    {
        // The grid is rendered anew at each call, so the result shows the colours as they would be
        // painted now. The pixel lies just inside the lower left corner of the cell, to hit its
        // fill and not its number.
        const QImage img = form->sg_xsxk->render_to_image();
        const QRect r = form->sg_xsxk->cell_rect(col, row);
        return img.pixelColor(r.left() + 1, r.bottom() - 1);
    }
};

TEST_F(pair_page, the_matrix_and_lists_of_a_small_store)
{
    show_three();
    near(QStringLiteral("所有"));
    // Cells are addressed column first. Row 0 and column 0 carry the numbers, which makes 34 of
    // each for 33 numbers, and a number's row and column index equal the number itself.
    const platform::string_grid& g = *form->sg_xsxk;
    EXPECT_EQ(g.col_count(), 34);
    EXPECT_EQ(g.row_count(), 34);
    EXPECT_EQ(g.cell(0, 0), QString());
    EXPECT_EQ(g.cell(33, 0), QStringLiteral("33"));
    EXPECT_EQ(g.cell(0, 7), QStringLiteral("7"));
    EXPECT_EQ(g.cell(2, 1), QStringLiteral("2"));
    EXPECT_EQ(g.cell(1, 2), QStringLiteral("2"));
    EXPECT_EQ(g.cell(3, 2), QStringLiteral("1"));
    EXPECT_EQ(g.cell(1, 1), QString()) << "the diagonal stays empty";
    EXPECT_EQ(g.col_width(5), g.row_height(5));
    // Defaults: 相生 above 6 (none), 相克 below 1 (every pair never seen together).
    EXPECT_EQ(form->lb_xsxk_xs->count(), 0);
    EXPECT_EQ(form->l_xsxk_xk->text(), QStringLiteral("相克[") + QString::number(form->lb_xsxk_xk->count()) + "]");
    EXPECT_EQ(form->lb_xsxk_xk->item(0)->text(), QStringLiteral("04:07==>0次"));
    // Counting must leave the store's cursor on the last draw, since other code shares this store.
    EXPECT_EQ(dm.recno(), 3);

    // Lowering 相生 from 6 to 1 brings in the three pairs seen twice. 相克 stays at its default of 1,
    // so a count of 1, such as 2·3, now equals both thresholds.
    form->cb_xsxk_xs->setCurrentText(QStringLiteral("1"));
    form->cb_xsxk_xsChange();
    EXPECT_EQ(items(form->lb_xsxk_xs), (QStringList{"01:02==>2次", "01:03==>2次", "01:07==>2次"}));
    EXPECT_EQ(form->l_xsxk_xs->text(), QStringLiteral("相生[3]"));
    EXPECT_EQ(painted(2, 1), QColor(255, 0, 0));
    EXPECT_EQ(painted(7, 4), QColor(0, 128, 0));
    EXPECT_EQ(painted(3, 2), pair_neutral_colour) << "a count equal to a threshold keeps the neutral colour";
    EXPECT_EQ(painted(1, 1), pair_neutral_colour);
    EXPECT_EQ(painted(4, 0), pair_header_colour);
    // The colours follow the combos at every paint, before any recount.
    form->cb_xsxk_xk->setCurrentText(QStringLiteral("3"));
    form->cb_xsxk_xs->setCurrentText(QStringLiteral("0"));
    // The count of 2·3 is 1, which is above 0 and also below 3. Red wins, as in pair_colour.
    EXPECT_EQ(painted(3, 2), QColor(255, 0, 0));
}

TEST_F(pair_page, ranges_follow_the_combo_the_bar_and_the_issues)
{
    show_three();
    near(QStringLiteral("1"));
    EXPECT_EQ(form->sg_xsxk->cell(7, 1), QStringLiteral("1")) << "only the latest draw";
    EXPECT_EQ(form->sg_xsxk->cell(2, 1), QStringLiteral("0"));
    EXPECT_EQ(form->sb_xsxk->value(), 1);
    // Moving the bar must work in the other direction too: it writes its value into the combo and
    // recounts. Draws 2 and 3 are now in range, and 1·2 occurs in one of them.
    form->sb_xsxk->setValue(2);
    EXPECT_EQ(form->combo_xsxk_nearqs->currentText(), QStringLiteral("2"));
    EXPECT_EQ(form->sg_xsxk->cell(2, 1), QStringLiteral("1"));
    near(QStringLiteral("所有"));
    // 所有 moves the bar to the full 3 draws. That move must not write a 3 back into the combo the
    // way a move by the user does.
    EXPECT_EQ(form->sb_xsxk->value(), 3);
    EXPECT_EQ(form->combo_xsxk_nearqs->currentText(), QStringLiteral("所有")) << "the combo keeps its choice";
    EXPECT_EQ(form->sg_xsxk->cell(2, 1), QStringLiteral("2"));

    // The button and both ends are set before the click handler is called, so the one count it
    // runs sees the complete range.
    form->rb_xsxk_self->setChecked(true);
    form->cb_xsxk_from->setCurrentText(QStringLiteral("2020001"));
    form->cb_xsxk_to->setCurrentText(QStringLiteral("2020002"));
    form->rb_xsxk_selfClick();
    EXPECT_FALSE(form->combo_xsxk_nearqs->isEnabled());
    EXPECT_TRUE(form->cb_xsxk_from->isEnabled());
    EXPECT_EQ(form->l_xsxk->text(), QStringLiteral("共2期"));
    EXPECT_EQ(form->sg_xsxk->cell(2, 1), QStringLiteral("2"));
    // 3·7 is only in the third draw, which this range leaves out.
    EXPECT_EQ(form->sg_xsxk->cell(7, 3), QStringLiteral("0"));
    // A start after the end counts nothing and says so.
    form->cb_xsxk_from->setCurrentText(QStringLiteral("2020003"));
    form->cb_xsxk_to->setCurrentText(QStringLiteral("2020001"));
    form->cb_xsxk_toChange();
    // The label shows end minus start plus one without a lower limit: 1 - 3 + 1 = -1.
    EXPECT_EQ(form->l_xsxk->text(), QStringLiteral("共-1期"));
    EXPECT_EQ(form->sg_xsxk->cell(2, 1), QStringLiteral("0"));
    EXPECT_EQ(dm.recno(), 3);

    form->rb_xsxk_nearqs->setChecked(true);
    form->rb_xsxk_nearqsClick();
    EXPECT_EQ(form->l_xsxk->text(), QString());
    EXPECT_FALSE(form->cb_xsxk_from->isEnabled());
}

TEST_F(pair_page, a_text_that_is_no_number_keeps_the_last_result)
{
    show_three();
    near(QStringLiteral("所有"));
    const int repel = form->lb_xsxk_xk->count();
    // One box at a time gets the bad text. The lists and the grid must stay as they were whichever
    // box it is, so calc_xsxk has to convert all three texts before it changes a result.
    for (QComboBox* cb : {form->combo_xsxk_nearqs, form->cb_xsxk_xs, form->cb_xsxk_xk}) {
        const QString before = cb->currentText();
        cb->setCurrentText(QStringLiteral("abc"));
        EXPECT_THROW(form->calc_xsxk(), std::exception) << cb->objectName().toStdString();
        EXPECT_EQ(form->lb_xsxk_xk->count(), repel);
        EXPECT_EQ(form->sg_xsxk->cell(2, 1), QStringLiteral("2"));
        // Puts the good text back, so that the next round fails because of its own box.
        cb->setCurrentText(before);
    }
    // Painting with a bad text still colours by the last count's thresholds.
    form->cb_xsxk_xk->setCurrentText(QStringLiteral("x"));
    EXPECT_FALSE(form->sg_xsxk->render_to_image().isNull());
}

TEST_F(pair_page, a_35_number_type_gives_a_36_square)
{
    // Set before the page is opened, so that the page is built for 35 numbers. The header row and
    // column make it 36.
    red_max = 35;
    show_three();
    EXPECT_EQ(form->sg_xsxk->col_count(), 36);
    EXPECT_EQ(form->sg_xsxk->row_count(), 36);
    EXPECT_EQ(form->sg_xsxk->cell(35, 0), QStringLiteral("35"));
}

TEST_F(pair_page, screenshot_of_the_latest_100_draws)
{
    // Without a list of draws the fixture opens on the real history, which is long enough for
    // pairs to pass the default 相生 threshold.
    open();
    to_page(form->ts_xsxk);
    EXPECT_EQ(form->combo_xsxk_nearqs->currentText(), QStringLiteral("100"));
    EXPECT_GT(form->lb_xsxk_xs->count(), 0);
    EXPECT_EQ(dm.recno(), dm.recordcount());
    EXPECT_TRUE(shot("moredb_pairs.png"));
}

} // namespace
