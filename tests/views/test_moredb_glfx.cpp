// The correlation search: the conditions on a small store and on the real history, the
// indicator rows, the export and the hand-over of a column, and a screenshot.
#include "moredb_fixture.h"
#include "platform/string_grid.h"
#include "views/glfx_rules.h"
#include "indicators/u_zbpxz.h"
#include "views/scratch_handoff.h"
#include "indicators/u_selfsh_set.h"
#include "combination/u_getchoiceextend_plus.h"
#include "core/shared_state.h"

#include <QDir>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace moredbtest;

namespace {

// Runs the search that lists the draws meeting some conditions, each beside the draw that follows
// it, mostly over these four draws. The page tests set pickers or indicator rows, start the search
// with fill_glfx or 确定, and read the grid and the totals label. Pickers are read at each fill,
// while indicator rows count only once 确定 has accepted them. One test calls glfx_search without a
// window. Dialogs are answered by hooks and replies queued in the responder, which must be in
// place before the action that opens them.
const std::vector<draw> four = {
    {2020001, {1, 5, 8, 10, 20, 30}, 1},
    {2020002, {2, 3, 5, 11, 21, 31}, 2},
    {2020010, {3, 4, 6, 12, 22, 32}, 5},
    {2020011, {5, 6, 7, 13, 23, 33}, 5},
};

class glfx_page : public moredb_page {
protected:
    // Passing nullptr opens the real history instead of the small store.
    void show(const std::vector<draw>* d = &four)
    {
        open(d);
        to_page(form->ts_glfx);
    }
    // Searches with the state of all the pickers, not just cb, so a caller wanting one condition
    // resets the others first.
    void pick(QComboBox* cb, const QString& text)
    {
        cb->setCurrentText(text);
        form->fill_glfx();
    }
};

TEST_F(glfx_page, pickers_select_the_draws_and_their_next_draws)
{
    show();
    struct search_case {
        const char* text;
        int picker;  // 0..5 red, 6 special, 7 digit
        bool any_position;
        int kept, next;
        const char* label;
    };
    // With 05 as third red only 2020002 matches; in any position 2020001, 2020002 and 2020011 do.
    // The last of these has no following draw, hence 3 kept but 2 next. Digit 0 keeps 2020010, the
    // one issue ending in 0.
    const search_case cases[] = {
        {"all", 0, false, 4, 3, "本期系列一共有4条;下期系列一共有3条"},
        {"05", 2, false, 1, 1, "本期系列一共有1条;下期系列一共有1条"},
        {"05", 2, true, 3, 2, "本期系列一共有3条;下期系列一共有2条"},
        {"5", 6, false, 2, 1, "本期系列一共有2条;下期系列一共有1条"},
        {"0", 7, false, 1, 1, "本期系列一共有1条;下期系列一共有1条"},
        {"33", 0, false, 0, 0, "本期系列一共有0条;下期系列一共有0条"},
    };
    QComboBox* pickers[] = {form->cb_glfx_1, form->cb_glfx_2, form->cb_glfx_3, form->cb_glfx_4,
                            form->cb_glfx_5, form->cb_glfx_6, form->cb_glfx_7, form->cb_glfx_qhw};
    for (const search_case& c : cases) {
        for (QComboBox* cb : pickers)
            cb->setCurrentText(QStringLiteral("all"));
        form->cb_glfx_bdw->setChecked(c.any_position);
        pick(pickers[c.picker], QString::fromUtf8(c.text));
        // The extra row is the header.
        EXPECT_EQ(form->sg_glfx->row_count(), c.kept + 1) << c.text;
        EXPECT_EQ(form->l_glfx->text(), QString::fromUtf8(c.label)) << c.text;
        // Each half has 8 columns: the issue, six reds and the special number. The next draw's
        // half therefore starts at column 8.
        EXPECT_EQ(form->sg_glfx->col_count(), 16);
        EXPECT_EQ(form->sg_glfx->cell(8, 0), QStringLiteral("下期期号"));
    }
    for (QComboBox* cb : pickers)
        cb->setCurrentText(QStringLiteral("all"));
    form->cb_glfx_bdw->setChecked(false);
    pick(form->cb_glfx_qhw, QStringLiteral("0"));
    EXPECT_EQ(form->sg_glfx->row_texts(1),
              (QStringList{"2020010", "03", "04", "06", "12", "22", "32", "05", "2020011", "05", "06", "07", "13", "23",
                           "33", "05"}));
    // The search walks the store but leaves the cursor on the last draw, where it was.
    EXPECT_EQ(dm.recno(), 4);
    form->cb_glfx_qhw->setCurrentText(QStringLiteral("x"));
    EXPECT_THROW(form->fill_glfx(), std::exception);
}

TEST_F(glfx_page, a_text_that_is_no_number_searches_nothing)
{
    show();
    form->cb_glfx_1->setCurrentText(QStringLiteral("abc"));
    EXPECT_THROW(form->fill_glfx(), std::exception);
    EXPECT_EQ(form->sg_glfx->row_count(), 5) << "the last result stays";
    form->cb_glfx_1->setCurrentText(QStringLiteral("all"));
    // 12 does convert to a number, but it is no single digit and is refused too.
    form->cb_glfx_qhw->setCurrentText(QStringLiteral("12"));
    EXPECT_THROW(form->fill_glfx(), std::exception);

    // 确定 refused on the same text: the grid on screen keeps its indicator columns, and its
    // next-draw half is still found where that grid has it.
    form->cb_glfx_zb1->setChecked(true);
    // setChecked emits no clicked signal, so the handler is called by hand.
    form->cb_glfx_zb1Click();
    form->e_glfx_zb1_choice->setText(QStringLiteral("1+2"));
    EXPECT_THROW(form->b_glfx_okClick(), std::exception);
    EXPECT_EQ(form->sg_glfx->col_count(), 16);
    // Still 8, not the 9 that one indicator would give: the position follows the grid on screen,
    // not the refused conditions.
    EXPECT_EQ(form->glfx_next_col(), 8);
    form->cb_glfx_qhw->setCurrentText(QStringLiteral("all"));
    form->b_glfx_okClick();
    // One indicator adds a column to both halves, 2 * (8 + 1) = 18, and moves the next half to
    // column 9.
    EXPECT_EQ(form->sg_glfx->col_count(), 18);
    EXPECT_EQ(form->glfx_next_col(), 9);
}

TEST_F(glfx_page, indicator_rows_chain_and_take_effect_on_ok)
{
    show();
    form->cb_glfx_zb1->setChecked(true);
    form->cb_glfx_zb1Click();
    EXPECT_TRUE(form->e_glfx_zb1_choice->isEnabled());
    EXPECT_TRUE(form->cb_glfx_zb2->isEnabled());
    form->cb_glfx_zb2->setChecked(true);
    form->cb_glfx_zb2Click();
    form->cb_glfx_zb3->setChecked(true);
    form->cb_glfx_zb3Click();
    // Clearing the first row has to clear and disable the second, and through it the third.
    form->cb_glfx_zb1->setChecked(false);
    form->cb_glfx_zb1Click();
    EXPECT_FALSE(form->cb_glfx_zb2->isChecked());
    EXPECT_FALSE(form->cb_glfx_zb2->isEnabled());
    EXPECT_FALSE(form->cb_glfx_zb3->isChecked());
    EXPECT_FALSE(form->cb_glfx_zb3->isEnabled());
    EXPECT_FALSE(form->b_glfx_zb1_qz->isEnabled());

    form->cb_glfx_zb1->setChecked(true);
    form->cb_glfx_zb1Click();
    // The blanks around the formula do no harm; it still evaluates to 3.
    form->e_glfx_zb1_choice->setText(QStringLiteral("  1+2  "));
    form->fill_glfx();
    EXPECT_EQ(form->sg_glfx->col_count(), 16) << "nothing changes before 确定";
    form->b_glfx_okClick();
    EXPECT_EQ(form->sg_glfx->col_count(), 18);
    EXPECT_EQ(form->sg_glfx->cell(8, 0), QStringLiteral("指标一"));
    EXPECT_EQ(form->sg_glfx->cell(8, 1), QStringLiteral("3"));
    // Column 17 is the indicator of the next draw, 9 + 8. Row 4 is the latest draw, with nothing
    // after it, so its cell there stays empty.
    EXPECT_EQ(form->sg_glfx->cell(17, 1), QStringLiteral("3"));
    EXPECT_EQ(form->sg_glfx->cell(17, 4), QString());
}

TEST(glfx_rules, a_failing_formula_drops_the_draw_and_values_restrict)
{
    t_s_dm s;
    fxdtest::fill_store(s, four);
    s.last();
    tgs gs;
    glfx_conditions c;
    // A null second member means no restriction on values, so the draws are dropped here by the
    // broken formula alone.
    c.indicators.push_back({QStringLiteral("(("), nullptr});
    EXPECT_TRUE(glfx_search(s, c, gs).rows.empty());
    tseqlist only;
    only.add(7);
    // The condition holds a pointer to the list, not a copy: refilling only with 8 below changes
    // the outcome without touching c, as 3+4 gives 7 for each draw.
    c.indicators = {{QStringLiteral("3+4"), &only}};
    EXPECT_EQ(glfx_search(s, c, gs).rows.size(), 4u);
    only.clear();
    only.add(8);
    EXPECT_TRUE(glfx_search(s, c, gs).rows.empty());
    EXPECT_EQ(s.recno(), 4);
    // Two halves of 8 + 2 columns.
    EXPECT_EQ(glfx_header(2).size(), 20);
}

TEST_F(glfx_page, export_writes_seven_or_eight_fields)
{
    show();
    vztest::temp_folder folder;
    struct export_case { bool yes; const char* want; };
    for (const export_case& c : {export_case{false, "2020002 02 03 05 11 21 31 \r\n"},
                                 export_case{true, "2020002 02 03 05 11 21 31 02 \r\n"}}) {
        // The name is given without an extension and the export is found as next.txt. Both passes
        // use this name.
        vztest::responder().files.push_back(folder.file(QStringLiteral("next")));
        // Answering yes adds the special number as the eighth field.
        vztest::responder().answers.push_back(c.yes ? platform::answer::yes : platform::answer::no);
        form->b_glfx_next_dcClick();
        QFile f(folder.file(QStringLiteral("next.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Three of the four draws have a following draw. The second pass also finds three lines,
        // so an export replaces the file rather than adding to it.
        EXPECT_EQ(lines.size(), 3);
        EXPECT_EQ(lines.first() + QStringLiteral("\r\n"), QString::fromUtf8(c.want));
    }
}


TEST_F(glfx_page, a_double_click_charts_the_next_draws_of_a_column)
{
    vztest::temp_folder folder;
    const QString saved = exe_dir;
    exe_dir = folder.path() + u'/';
    QDir(folder.path()).mkpath(QStringLiteral("database"));
    if (!f_zbpxz)
        f_zbpxz = new Tf_zbpxz;
    show();
    // The store gets a file of its own before the hand-over, because dm holds the column's series
    // while the dialog is up and must afterwards be back on this file with its four draws.
    dm.setfilename(folder.file(QStringLiteral("database/basedata1.rec")));
    ASSERT_TRUE(dm.post());
    // A cursor away from both ends shows that the position is restored too, at issue 2020002.
    dm.setrecno(2);
    struct seen { QString caption; std::vector<int32_t> issues, values; int32_t hi = 0; } s;
    // The series is in dm only while the dialog runs, so the hook copies it out and the checks
    // follow later.
    vztest::responder().modal_hooks.push_back([&](QDialog& d) {
        s.caption = d.windowTitle();
        for (int32_t r = 1; r <= dm.recordcount(); ++r) {
            s.issues.push_back(dm.record(r)[tdrawrec::issue]);
            s.values.push_back(dm.record(r)[tdrawrec::value]);
        }
        s.hi = f_zbpxz->qzto;
        return 1;
    });
    // The next half starts at column 8 with the issue, so 9 is its first red. The following draws
    // have 2, 3 and 5 there, and 5 is also the upper bound passed on.
    form->sg_glfx->set_current(9, 1);  // 红号一 of the next draw
    form->sg_glfxDblClick();
    EXPECT_EQ(s.caption, QStringLiteral("红号一"));
    EXPECT_EQ(s.issues, (std::vector<int32_t>{2020002, 2020010, 2020011}));
    EXPECT_EQ(s.values, (std::vector<int32_t>{2, 3, 5}));
    EXPECT_EQ(s.hi, 5);
    EXPECT_EQ(QFileInfo(scratch_draw_file()).size(), 3 * tdrawrec::byte_size) << "addition.rec holds the series";
    EXPECT_EQ(dm.getfilename(), folder.file(QStringLiteral("database/basedata1.rec")));
    EXPECT_EQ(dm.recordcount(), 4);
    EXPECT_EQ(dm.fieldvalue(tdrawrec::issue), 2020002);
    // The issue columns hand over nothing.
    form->sg_glfx->set_current(8, 1);
    form->sg_glfxDblClick();
    EXPECT_TRUE(vztest::responder().modal_hooks.empty());
    exe_dir = saved;
}

// 选择 fills the row's formula from the indicator chooser, 取值 its values from the value dialog as
// of the latest draw; cancelling either changes nothing.
TEST_F(glfx_page, choose_and_pick_values_go_through_their_dialogs)
{
    show();
    auto chooser = std::make_unique<Tf_selfsh_set>();
    auto values = std::make_unique<Tf_getchoiceextend_plus>();
    f_selfsh_set = chooser.get();
    f_getchoiceextend_plus = values.get();
    // Declared after the dialogs, so it is destroyed before them and clears the global pointers
    // while they still point at live objects, also when an ASSERT leaves the test early.
    struct forget_dialogs {
        ~forget_dialogs() { f_selfsh_set = nullptr, f_getchoiceextend_plus = nullptr; }
    } forget;
    auto& hooks = vztest::responder().modal_hooks;
    // click() runs the handler as well, which enables the row's buttons; setChecked would not.
    form->cb_glfx_zb1->click();
    ASSERT_TRUE(form->b_glfx_zb1_choice->isEnabled());

    hooks.push_back([&](QDialog& d) {
        EXPECT_EQ(&d, chooser.get());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("选择指标"));
        chooser->rb_xtzb->setChecked(true);
        // Matches on the start of the entry, since just the name z_hz is expected in the formula
        // box.
        chooser->cb_gszb->setCurrentIndex(chooser->cb_gszb->findText(QStringLiteral("z_hz"), Qt::MatchStartsWith));
        return int(QDialog::Accepted);
    });
    form->b_glfx_zb1_choice->click();
    EXPECT_EQ(form->e_glfx_zb1_choice->text(), QStringLiteral("z_hz"));
    hooks.push_back([](QDialog&) { return int(QDialog::Rejected); });
    form->b_glfx_zb1_choice->click();
    EXPECT_EQ(form->e_glfx_zb1_choice->text(), QStringLiteral("z_hz"));

    // Moved off the latest draw on purpose, so the check inside the hook proves that the handler
    // goes there itself.
    dm.first();
    hooks.push_back([&](QDialog& d) {
        EXPECT_EQ(&d, values.get());
        EXPECT_EQ(values->lo, 0);
        EXPECT_EQ(values->hi, 1000);
        EXPECT_EQ(values->listindex, -1);
        EXPECT_EQ(dm.recno(), dm.recordcount()) << "values are picked as of the latest draw";
        EXPECT_EQ(cur_zb_formula, QStringLiteral("z_hz"));
        // Checked in descending order, yet the text lists 73 before 79. The list starts at 0, so
        // index and value agree.
        values->set_checked(79, true);
        values->set_checked(73, true);
        values->b_ok->click();
        return d.result();
    });
    form->b_glfx_zb1_qz->click();
    EXPECT_EQ(form->e_glfx_zb1_qz->text(), QStringLiteral("73  79  "));
    EXPECT_EQ(form->cond_values[0].count(), 2);
    EXPECT_EQ(dm.recno(), dm.recordcount());
    // A cancelled dialog must leave both the text and the stored values as they were.
    hooks.push_back([](QDialog&) { return int(QDialog::Rejected); });
    form->b_glfx_zb1_qz->click();
    EXPECT_EQ(form->e_glfx_zb1_qz->text(), QStringLiteral("73  79  "));
    EXPECT_EQ(form->cond_values[0].count(), 2);
    EXPECT_TRUE(hooks.empty());

    // The picked values take effect on 确定: of the four draws (sums 74, 73, 79, 87) the second and
    // the third are kept.
    form->b_glfx_ok->click();
    const platform::string_grid& g = *form->sg_glfx;
    EXPECT_EQ(form->l_glfx->text(), QStringLiteral("本期系列一共有2条;下期系列一共有2条"));
    EXPECT_EQ(g.cell(0, 1), QStringLiteral("2020002"));
    // Column 8 is the indicator, here the sum of the reds: 2+3+5+11+21+31 = 73.
    EXPECT_EQ(g.cell(8, 1), QStringLiteral("73"));
    EXPECT_EQ(g.cell(0, 2), QStringLiteral("2020010"));
    EXPECT_EQ(g.cell(8, 2), QStringLiteral("79"));
}

TEST_F(glfx_page, screenshot_05_in_the_third_red_anywhere)
{
    show(nullptr);
    // The latest draw has no successor, so the second total is one lower.
    EXPECT_EQ(form->l_glfx->text(), QStringLiteral("本期系列一共有2513条;下期系列一共有2512条"));
    form->cb_glfx_bdw->setChecked(true);
    pick(form->cb_glfx_3, QStringLiteral("05"));
    EXPECT_GT(form->sg_glfx->row_count(), 100);
    EXPECT_TRUE(shot("moredb_correlation.png"));
    // The totals show whole once the pickers have filled, and the option box stays on its sheet.
    const QLabel* totals = form->l_glfx;
    // Compares the label's width with that of its current text, as the totals grow and shrink with
    // each search.
    EXPECT_GE(totals->width(), totals->fontMetrics().horizontalAdvance(totals->text()));
    EXPECT_GE(totals->parentWidget()->width(), totals->parentWidget()->sizeHint().width());
    EXPECT_LE(form->gb_glfx->geometry().right(), form->ts_glfx->width());
}

} // namespace
