// The three determinant filter pages: what they hand to the combination tab, their refusals,
// the series their assistants chart, and the arrangement every determinant code reads.
#include "hns_fixture.h"

#include "core/custom_codes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace hnstest;

namespace {

// Sets up each filter page, exports from it and reads the result in the combination tab's lists
// and fields. Two orders matter: hns_cells is the one on screen, and hns_filter_cells is the
// exported one that the determinant codes read. An export copies the first into the second, while
// an assistant only borrows the second for its chart. Messages are collected by the shared
// responder, so tests that compare all texts clear it between cases.
class hns_filters : public determinant_page {
protected:
    void open_with_tab(const std::vector<fxdtest::draw>* draws = nullptr, bool real_balls = false)
    {
        // The determinant page comes first, then the combination tab that receives its exports.
        open(draws, real_balls);
        open_zh();
    }
    void to_page(QWidget* page) { form->pc_hns->setCurrentWidget(page); }
    QStringList texts() const { return vztest::responder().texts(); }
    // A typed order through 设置行列式, kept without saving.
    void type_order(int cols, int rows)
    {
        auto& r = vztest::responder();
        // Two dialogs follow one another, the size and numbers first and then the question of
        // saving. The hooks are used in the order they were added, and each casts to its own
        // dialog, so they must not be swapped.
        r.modal_hooks.push_back([cols, rows](QDialog& d) {
            auto& j = static_cast<Tf_jzset&>(d);
            j.cb_jz_c->setCurrentText(QString::number(cols));
            j.cb_jz_r->setCurrentText(QString::number(rows));
            // The column comes first in box(). With fewer than ten rows x * 10 + y gives each box
            // a value of its own, so a mixed-up row and column would show.
            for (int x = 0; x < cols; ++x)
                for (int y = 0; y < rows; ++y)
                    j.box(x, y)->setEditText(QString::number(x * 10 + y));
            j.b_ok->click();
            return j.result();
        });
        r.modal_hooks.push_back([](QDialog& d) {
            auto& s = static_cast<Tf_hns_save&>(d);
            s.rb_3->setChecked(true);
            s.b_ok->click();
            return s.result();
        });
        form->b_modrandsx->click();
    }
};

TEST_F(hns_filters, number_group_export_of_the_first_row)
{
    open_with_tab();
    to_page(form->ts_hns_filter1);
    form->cb_r[0]->setChecked(true);
    form->cb_r[7]->setChecked(true);  // row 8 is beyond the 6 × 6
    // The digits are separate counts, 1 or 2 hits, and not the number twelve.
    form->e_chgs->setText(QStringLiteral("12"));
    form->cb_hns_rc->setChecked(true);
    form->b_dcfilter->click();
    const QString line = QStringLiteral("号码组: 1  2  3  4  5  6  ;出现个数:1 2 容错");
    ASSERT_EQ(selfcond.count, 1);
    const tselfcondnode& node = selfcond.nodes[1];
    // Six numbers come from row 1 alone; the ticked row 8 adds nothing.
    EXPECT_EQ(node.count, 6);
    EXPECT_EQ(node.rc, 1);
    EXPECT_EQ(node.qz->count(), 2);
    EXPECT_EQ(zh->lb_selfcond->item(0)->text(), line);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("行列式过滤设置结果是：") + line +
                                   QStringLiteral("。现已成功导出到超强组号的自设条件中")});
    EXPECT_TRUE(zh->cb_selfcond->isChecked());

    // A row and a column that cross.
    form->b_reset->click();
    EXPECT_FALSE(form->cb_r[0]->isChecked());
    EXPECT_TRUE(form->e_chgs->text().isEmpty());
    form->cb_r[0]->setChecked(true);
    form->cb_c[0]->setChecked(true);
    form->e_chgs->setText(QStringLiteral("0"));
    form->b_dcfilter->click();
    ASSERT_EQ(selfcond.count, 2);
    // Row 1 gives 1 to 6 and column 1 gives 1, 7, 13, 19, 25 and 31. The shared 1 is listed once,
    // which makes eleven numbers. A count of 0 is a valid choice.
    EXPECT_EQ(zh->lb_selfcond->item(1)->text(),
              QStringLiteral("号码组: 1  2  3  4  5  6  7  13  19  25  31  ;出现个数:0 "));
}

TEST_F(hns_filters, refusals_change_nothing)
{
    open_with_tab();
    to_page(form->ts_hns_filter1);
    // A row beyond the size counts as no row at all. Counts run from 0 to 6, so 789 holds no
    // usable digit and is refused just like an empty or non-numeric text.
    struct {
        int row;  // 0: none ticked
        const char* counts;
        const char* message;
    } const cases[] = {
        {0, "12", "请选择好行号或列号"},
        {8, "12", "请选择好行号或列号"},  // beyond the size only
        {1, "", "请设置好出号个数。"},
        {1, "abc", "请设置好出号个数。"},
        {1, "789", "请设置好出号个数。"},
    };
    for (const auto& c : cases) {
        vztest::responder().clear();
        form->b_reset->click();
        if (c.row)
            form->cb_r[size_t(c.row - 1)]->setChecked(true);
        form->e_chgs->setText(QString::fromUtf8(c.counts));
        form->b_dcfilter->click();
        EXPECT_EQ(texts(), QStringList{QString::fromUtf8(c.message)}) << c.row << c.counts;
        EXPECT_EQ(selfcond.count, 0);
    }
    // Full lists take nothing and report no success.
    vztest::responder().clear();
    // Only the counter is raised; the capacity check looks at nothing else, so the nodes need no
    // content.
    selfcond.count = tselfcond::capacity;
    form->b_reset->click();
    form->cb_r[0]->setChecked(true);
    form->e_chgs->setText(QStringLiteral("1"));
    form->b_dcfilter->click();
    EXPECT_EQ(selfcond.count, tselfcond::capacity);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("自设条件已有200个，不能再添加")});

    to_page(form->ts_hns_filter2);
    vztest::responder().clear();
    selfzb.count = tselfzb::capacity;
    // A marker value that no real order has in all its cells, so a copy made in spite of the
    // refusal would show in the first cell.
    hns_filter_cells.fill(7);
    form->e_hns_filter2->setText(QStringLiteral("1"));
    form->b_hns_filter2_dc->click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("自定义指标条件已有100个，不能再添加")});
    EXPECT_EQ(hns_filter_cells[0], 7) << "a refused export exports no order";
    // The list has to have room again, or the full-list message would hide the one about the
    // missing count.
    selfzb.count = 0;
    for (const char* typed : {"", "  ", "abc"}) {
        vztest::responder().clear();
        form->e_hns_filter2->setText(QString::fromUtf8(typed));
        form->b_hns_filter2_dc->click();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("请输入个数")}) << typed;
    }
    EXPECT_EQ(selfzb.count, 0);
}

TEST_F(hns_filters, empty_row_export_and_its_assistant)
{
    open_with_tab();
    // A shuffled order differs from the plain one, so the checks below can tell which order was
    // really used.
    form->b_genrandsx->click();
    to_page(form->ts_hns_filter2);
    EXPECT_EQ(form->e_hns_filter2_n->text(), QStringLiteral("6"));
    EXPECT_EQ(form->e_hns_filter2_h->text(), QStringLiteral("6"));

    // The assistant charts the order on screen and puts the exported one back.
    std::array<uint8_t, 100> other{};
    for (size_t i = 0; i < other.size(); ++i)
        other[i] = uint8_t(100 - i);
    hns_filter_cells = other;
    form->rb_kngs->click();
    const int32_t recno = dm.recno();
    form->b_hns_filter2_history->click();
    EXPECT_EQ(hns_filter_cells, other);
    EXPECT_EQ(dm.recno(), recno);
    EXPECT_EQ(f_zbpxz->windowTitle(), QStringLiteral("空列个数走势图（过滤助手）"));
    // The function reads the exported order, but the chart was drawn from the one on screen. To
    // recompute the chart's values, the screen order must stand there for a moment.
    hns_filter_cells = hns_cells;
    for (int32_t r : {1, 1000, 2513}) {
        // The function works on the draw at the cursor, so the cursor is set before each
        // comparison.
        dm.setrecno(r);
        EXPECT_EQ(dm.record(r)[tdrawrec::value], zb_c_hnskhkn(1, 6, 6)) << r;
    }
    // The foreign order goes back in, so that the check after the export proves that the export
    // itself copied the cells.
    hns_filter_cells = other;
    dm.setrecno(recno);

    form->rb_khgs->click();
    form->e_hns_filter2->setText(QStringLiteral(" 1 2"));
    form->cb_hns_filter2_rc->setChecked(true);
    form->b_hns_filter2_dc->click();
    EXPECT_EQ(hns_filter_cells, hns_cells) << "the export hands the order on";
    ASSERT_EQ(selfzb.count, 1);
    // The first figure is 0 for empty rows and 1 for empty columns; the matrix size follows.
    EXPECT_EQ(selfzb.nodes[1].gs, QStringLiteral("c_hnskhkn_0_6_6"));
    EXPECT_EQ(selfzb.nodes[1].rc, 1);
    ASSERT_EQ(selfzb.nodes[1].qz->count(), 2);
    EXPECT_EQ(selfzb.nodes[1].qz->get(1), 1);
    EXPECT_EQ(selfzb.nodes[1].qz->get(2), 2);
    // The list shows the text as typed, with its leading space, while the node holds the parsed
    // counts 1 and 2.
    EXPECT_EQ(zh->lb_selfzb->item(0)->text(), QStringLiteral("c_hnskhkn_0_6_6  容错  取值:  1 2"));
    EXPECT_TRUE(zh->cb_selfzb->isChecked());
    EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("空行空列设置现已成功导出到超强组号的自定义指标中"));
}

TEST_F(hns_filters, codes_on_the_plain_order)
{
    const std::vector<fxdtest::draw> draws = {{2010001, {1, 2, 3, 4, 5, 6}, 9}};
    open_with_tab(&draws);
    form->pc_hns->setCurrentWidget(form->ts_hns_filter3);
    // The codes read the exported order and not the screen, so without this click they would work
    // on whatever order was exported last.
    form->b_hns_filter3_tofilter->click();  // exports the plain order
    dm.setrecno(1);
    struct {
        const char* code;
        int32_t value;
    } const cases[] = {
        {"c_hnskhkn_0_6_6", 5}, {"c_hnskhkn_1_6_6", 0}, {"c_hnszhxt_0_6_6", 1}, {"c_hnszhxt_1_6_6", 63}};
    for (const auto& c : cases)
        EXPECT_EQ(custom_code_value(QString::fromLatin1(c.code), dm), c.value) << c.code;
}

TEST_F(hns_filters, hit_count_assistant)
{
    open_with_tab(nullptr, true);
    to_page(form->ts_hns_filter1);
    // Nothing is ticked yet, so the assistant refuses with the same message as the export.
    form->b_hns_glzs->click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("请选择好行号或列号")});
    form->cb_r[0]->setChecked(true);
    form->cb_c[1]->setChecked(true);
    form->b_hns_glzs->click();
    EXPECT_EQ(f_zbpxz->windowTitle(), QStringLiteral("行：1, 列：2, 的奖号出现个数走势图（过滤助手）"));
    EXPECT_EQ(f_zbpxz->qzfrom, 0);
    EXPECT_EQ(f_zbpxz->qzto, 6);
    for (int32_t r : {1, 2513}) {
        const tdrawrec& d = dm.record(r);
        int hits = 0;
        for (int f = tdrawrec::red1; f <= tdrawrec::red6; ++f)
            hits += (d[f] >= 1 && d[f] <= 6) || d[f] % 6 == 2 ? 1 : 0;
        EXPECT_EQ(d[tdrawrec::value], hits) << r;
    }
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_hns_filter1.png"), form->grab().toImage()));
}

TEST_F(hns_filters, pattern_hand_over_of_a_typed_order)
{
    open_with_tab();
    type_order(5, 7);
    EXPECT_EQ(hns_geom.cols, 5);
    EXPECT_EQ(hns_geom.rows, 7);
    to_page(form->ts_hns_filter3);
    EXPECT_EQ(form->e_hns_filter3_n->text(), QStringLiteral("5"));
    // The page takes over the typed size, five columns by seven rows, and the code below carries
    // it in that order.
    EXPECT_EQ(form->e_hns_filter3_h->text(), QStringLiteral("7"));
    EXPECT_FALSE(form->rb_hnzhxt->isVisible());
    form->rb_nzhxt->click();
    form->b_hns_filter3_tofilter->click();
    // This page puts its code into the edit field of the combination tab, not into the list of
    // conditions as the empty row page does.
    EXPECT_EQ(zh->e_selfzb->text(), QStringLiteral("c_hnszhxt_1_5_7"));
    EXPECT_TRUE(zh->cb_selfzb->isChecked());
    EXPECT_TRUE(zh->e_selfzb->isEnabled());
    EXPECT_EQ(zh->PageControl2->currentWidget(), zh->ts_zh_selfzb);
    EXPECT_EQ(hns_filter_cells, hns_cells);
    // The cells are stored row by row with five to a row, so index 5 starts the second row and
    // index 34 = 6 * 5 + 4 is the last box.
    EXPECT_EQ(hns_cells[1], 10) << "box (column 1, row 0)";
    EXPECT_EQ(hns_cells[5], 1) << "box (column 0, row 1)";
    EXPECT_EQ(hns_cells[34], 46) << "box (column 4, row 6)";

    form->b_hns_filter3_glzs->click();
    EXPECT_EQ(f_zbpxz->windowTitle(), QStringLiteral("列组合形态走势图（过滤助手）"));
}

TEST_F(hns_filters, red_only_warning_when_another_content_is_shown)
{
    open_with_tab();
    // The content is changed first, because the warning comes when the filter page is opened while
    // something other than the main numbers is shown.
    form->rb_xs_fh->click();
    form->pc_hns->setCurrentWidget(form->ts_hns_filter2);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("行列的过滤操作只针对以红码为内容的行列式，现在你选择的不是以红码为内容的行列式，"
                                                  "因此上图不能作为参考。")});
}

} // namespace
