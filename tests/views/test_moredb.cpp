// The more-charts window driven headless: creation and showing, the shape table, the chart pages
// through their controls (modes, scroll bars, clicks, the popup menu, timers, the wheel), and
// screenshots over the real history.
#include "core/chart_fixture.h"
#include "core/zones.h"
#include "fxd_fixture.h"
#include "moredb_fixture.h"
#include "platform/image_view.h"
#include "platform/string_grid.h"
#include "views/u_moredb.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace fxdtest;

namespace {

class moredb_window : public moredbtest::moredb_page {
protected:
    // A small store keeps its cursor where filling left it; the real history ends on its last draw.
    void open(const std::vector<draw>* draws = nullptr)
    {
        dm = t_s_dm();
        if (draws) {
            fill_store(dm, *draws);
        } else {
            vztest::load_shared_history(dm);
            dm.last();
        }
        form = std::make_unique<Tf_moredb>();
        form->show();
    }
    // Presses a button on the painted cell (col, row) of a chart page's grid.
    void press(t_s_grid& g, void (Tf_moredb::*down)(Qt::MouseButton, const QPoint&), int col, int row,
               Qt::MouseButton button = Qt::LeftButton)
    {
        for (int y = g.drawrect.top; y < g.drawrect.bottom; y += 2)
            for (int x = g.drawrect.left; x < g.drawrect.right; x += 2) {
                const tcolrow at = g.cellat(QPoint(x, y));
                if (at.col == col && at.row == row) {
                    ((*form).*down)(button, QPoint(x + 3, y + 3));
                    return;
                }
            }
        ADD_FAILURE() << "no cell " << col << "," << row;
    }
};

TEST_F(moredb_window, creation_and_show_on_the_real_history)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("更多图表"));
    EXPECT_EQ(form->pc_moredb->count(), 6);
    EXPECT_EQ(form->pc_moredb->currentWidget(), form->ts_zhxt);
    EXPECT_EQ(form->pc_moredb->tabText(5), QStringLiteral("田野走势图"));
    EXPECT_EQ(form->cb_extend_fq->count(), 10);
    EXPECT_EQ(form->cb_extend_fq->currentText(), QStringLiteral("3"));
    EXPECT_EQ(form->cb_xsxk_xs->count(), 1001);
    EXPECT_EQ(form->cb_xsxk_xs->currentText(), QStringLiteral("6"));
    EXPECT_EQ(form->cb_xsxk_xk->currentText(), QStringLiteral("1"));
    EXPECT_EQ(form->whfb_grid->colcount, 80);
    EXPECT_EQ(form->tyzsd_grid->rowcount, 40);
    EXPECT_EQ(form->cond_active, (std::array<uint8_t, 3>{0, 0, 0}));

    for (QComboBox* cb : {form->cb_glfx_1, form->cb_glfx_6}) {
        ASSERT_EQ(cb->count(), 34);
        EXPECT_EQ(cb->itemText(0), QStringLiteral("all"));
        EXPECT_EQ(cb->itemText(1), QStringLiteral("01"));
        EXPECT_EQ(cb->itemText(33), QStringLiteral("33"));
        EXPECT_EQ(cb->currentIndex(), 0);
    }
    ASSERT_EQ(form->cb_glfx_7->count(), 17);
    EXPECT_EQ(form->cb_glfx_7->itemText(16), QStringLiteral("16"));
    EXPECT_EQ(form->cb_glfx_qhw->count(), 11);
    EXPECT_EQ(form->cb_glfx_qhw->currentIndex(), 0);
    EXPECT_TRUE(form->cb_glfx_zb1->isEnabled());
    EXPECT_FALSE(form->cb_glfx_zb2->isEnabled());
    EXPECT_FALSE(form->b_glfx_zb1_qz->isEnabled());
    EXPECT_TRUE(form->e_glfx_zb1_qz->isReadOnly());

    ASSERT_EQ(form->cb_xsxk_from->count(), 2513);
    EXPECT_EQ(form->cb_xsxk_from->currentIndex(), 2513 - 100);
    EXPECT_EQ(form->cb_xsxk_to->currentIndex(), 2512);
    EXPECT_EQ(form->cb_xsxk_to->currentText(), QString::number(dm.record(2513)[tdrawrec::issue]));
    EXPECT_EQ(form->cb_tyzsd_style->currentIndex(), 0);
    EXPECT_EQ(form->cb_tyzsd_jz_c->currentText(), QStringLiteral("4"));
    EXPECT_FALSE(form->b_tyzsd_save->isEnabled());
    EXPECT_EQ(dm.recno(), 2513) << "the cursor is put back";

    // The shape table is built by the show.
    const platform::string_grid& g = *form->sg_zhxt;
    EXPECT_EQ(g.row_count(), 2514);
    EXPECT_EQ(g.col_count(), 9);
    EXPECT_EQ(g.row(), 2513);
    EXPECT_EQ(g.col(), 1);
    EXPECT_TRUE(shot("moredb_shape.png"));

    // The sheets of the other pages, laid out on their sheets.
    const std::pair<QWidget*, const char*> sheets[] = {
        {form->ts_glfx, "moredb_glfx_sheet.png"}, {form->ts_xsxk, "moredb_xsxk_sheet.png"},
        {form->ts_tyzsd, "moredb_tyzsd_sheet.png"}};
    for (const auto& [page, name] : sheets) {
        to_page(page);
        EXPECT_TRUE(shot(name));
    }
    EXPECT_GT(form->sg_glfx->height(), 300);
    EXPECT_EQ(form->gb_xsxk->geometry().right() + 1, form->ts_xsxk->width() - 10);
}

TEST_F(moredb_window, placement)
{
    dm = t_s_dm();
    form = std::make_unique<Tf_moredb>();
    EXPECT_EQ(form->geometry(), QRect(0, 60, 1280, 934));
    EXPECT_EQ(form->pc_moredb->size(), QSize(1280 - 8, 934 - 8));
}

TEST_F(moredb_window, shape_table_options)
{
    const std::vector<draw> draws = {{2019001, {3, 9, 14, 20, 27, 33}, 16}, {2019002, {1, 2, 4, 17, 23, 30}, 9},
                                     {9999999, {5, 6, 7, 8, 19, 24}, 1}};
    open(&draws);
    const platform::string_grid& g = *form->sg_zhxt;
    EXPECT_EQ(g.cell(0, 3), QStringLiteral("9999999"));
    EXPECT_EQ(g.cell(8, 0), QStringLiteral("蓝尾"));
    form->cb_zhxt_whfx->click();
    EXPECT_EQ(g.col_count(), 8);
    EXPECT_EQ(g.cell(7, 0), QStringLiteral("红号6"));
    EXPECT_EQ(g.cell(6, 2), QStringLiteral("1")) << "23 is big";
    form->rb_zhxt_dzx->click();
    EXPECT_EQ(g.cell(6, 2), QStringLiteral("2"));
    EXPECT_EQ(g.cell(4, 2), QStringLiteral("0"));
    form->cb_zhxt_whfx->click();
    form->rb_zhxt_c5ys->click();
    EXPECT_EQ(g.cell(3, 1), QStringLiteral("4")) << "tail 9";
    EXPECT_EQ(g.cell(8, 1), QStringLiteral("1")) << "the special number's tail 6";

    // The code cells take their colours; code 4 is white.
    form->sg_zhxt->set_current(1, 1);
    const QImage img = form->sg_zhxt->render_to_image();
    const auto fill_of = [&](int col, int row) {
        const QRect r = form->sg_zhxt->cell_rect(col, row);
        return img.pixelColor(r.left() + 1, r.top() + 1);
    };
    EXPECT_EQ(fill_of(3, 1), QColor(255, 255, 255));
    EXPECT_EQ(fill_of(2, 1), QColor(0, 128, 0)) << "tail 3";
    EXPECT_EQ(fill_of(4, 1), QColor(255, 255, 255));
    EXPECT_EQ(fill_of(5, 1), QColor(166, 202, 240)) << "tail 0";
    EXPECT_EQ(fill_of(2, 0), QColor(255, 203, 179));

    // Shown again after a draw was added: the table and the pair page's range reach it, and the
    // window opens on 综合形态 again.
    form->pc_moredb->setCurrentWidget(form->ts_extend);
    form->close();
    std::vector<draw> more = draws;
    more.insert(more.end() - 1, draw{2019003, {2, 4, 6, 8, 10, 12}, 3});
    fill_store(dm, more);
    form->show();
    EXPECT_EQ(form->pc_moredb->currentWidget(), form->ts_zhxt);
    EXPECT_EQ(g.row_count(), 5);
    EXPECT_EQ(g.cell(0, 3), QStringLiteral("2019003"));
    EXPECT_EQ(form->cb_xsxk_to->currentText(), QStringLiteral("9999999"));
    EXPECT_EQ(form->cb_xsxk_from->currentIndex(), 0);
}

TEST_F(moredb_window, feature_chart_modes_and_selection)
{
    open();
    to_page(form->ts_whfb);
    t_s_grid& g = *form->whfb_grid;
    const int v = g.visiblerows;
    ASSERT_GT(v, 10);
    EXPECT_EQ(g.usedcols, 77);
    EXPECT_EQ(g.firstrow, 2513 - (v - 2));
    EXPECT_EQ(form->sb_whfb_v->value(), g.firstrow);
    EXPECT_EQ(form->sb_whfb_v->maximum(), 2513);
    EXPECT_GT(form->sb_whfb_h->maximum(), 1) << "the tail chart is wider than the image";
    EXPECT_EQ(dm.recno(), 2513);
    const int sel = v + 1;
    EXPECT_EQ(g.getcelltext(0, sel), QStringLiteral("选号区"));

    press(g, &Tf_moredb::i_whfbMouseDown, 1 + 3, sel);
    // 蓝号 lies past the image's right edge until the chart is scrolled.
    form->sb_whfb_h->setValue(form->sb_whfb_h->maximum());
    EXPECT_EQ(g.scrollx, form->sb_whfb_h->maximum());
    press(g, &Tf_moredb::i_whfbMouseDown, 67 + 8, sel);
    form->sb_whfb_h->setValue(1);
    EXPECT_EQ(g.cells(4, sel).text, QStringLiteral("3"));
    press(g, &Tf_moredb::i_whfbMouseDown, 5, 6);
    EXPECT_EQ(g.hilite, g.firstrow + 4);
    EXPECT_TRUE(shot("moredb_tail.png"));

    // Scrolling keeps the highlight on its draw and the cursor on the first draw shown.
    const int32_t lit = g.hilite;
    form->sb_whfb_v->setValue(g.firstrow - 3);
    EXPECT_EQ(dm.recno(), g.firstrow);
    EXPECT_EQ(g.cells(5, lit - g.firstrow + 2).color, t_s_grid::hilite_color);
    form->sb_whfb_v->setValue(form->sb_whfb_v->value() + 3);
    EXPECT_EQ(g.cells(4, sel).tag, 1);
    EXPECT_EQ(g.cells(75, sel).tag, 1);

    // A click on the mode already chosen changes nothing.
    const int32_t first = g.firstrow;
    form->rb_txfb_wh->click();
    EXPECT_EQ(g.cells(4, sel).tag, 1);
    EXPECT_EQ(g.hilite, lit);
    EXPECT_EQ(g.firstrow, first);

    // A mode change resets the chart, the selection with it.
    form->rb_txfb_jo->click();
    EXPECT_EQ(g.usedcols, 21);
    EXPECT_EQ(g.hilite, 0);
    EXPECT_EQ(g.cells(4, sel).tag, 0);
    EXPECT_EQ(form->sb_whfb_h->maximum(), 1) << "21 columns fit";
    press(g, &Tf_moredb::i_whfbMouseDown, 3 * 2 + 2, sel);
    EXPECT_EQ(g.cells(8, sel).text, QStringLiteral("偶"));
    press(g, &Tf_moredb::i_whfbMouseDown, 3 * 6 + 1, sel);
    EXPECT_EQ(g.cells(19, sel).text, QStringLiteral("奇"));
    press(g, &Tf_moredb::i_whfbMouseDown, 5, 8);
    EXPECT_TRUE(shot("moredb_oddeven.png"));
    form->rb_txfb_zh->click();
    press(g, &Tf_moredb::i_whfbMouseDown, 1, sel);
    EXPECT_EQ(g.cells(1, sel).text, QStringLiteral("质"));

    // The remainder options are disabled and draw nothing.
    EXPECT_FALSE(form->rb_txfb_ys[0]->isEnabled());
    EXPECT_EQ(form->rb_txfb_ys[6]->objectName(), QStringLiteral("rb_txfb_c9ys"));
}

TEST_F(moredb_window, extended_charts)
{
    open();
    to_page(form->ts_extend);
    t_s_grid& g = *form->extend_grid;
    EXPECT_EQ(g.usedcols, 51);
    EXPECT_TRUE(shot("moredb_count.png"));

    // Another zone count under 个数图 changes nothing.
    form->sb_extend_v->setValue(100);
    form->cb_extend_fq->setCurrentIndex(form->cb_extend_fq->findText(QStringLiteral("11")));
    form->cb_extend_fqClick();
    EXPECT_EQ(g.usedcols, 51);
    EXPECT_EQ(g.firstrow, 100);

    form->rb_extend_fq->click();
    EXPECT_EQ(g.usedcols, 79);
    const int32_t latest = g.firstrow;
    EXPECT_GT(latest, 2400);
    form->sb_extend_v->setValue(200);
    form->cb_extend_fq->setCurrentIndex(form->cb_extend_fq->findText(QStringLiteral("3")));
    form->cb_extend_fqClick();
    EXPECT_EQ(g.usedcols, 23);
    EXPECT_EQ(g.firstrow, latest) << "redrawn from the latest draws";

    // A count the grid has no room for, and a text that is no number, change nothing.
    form->cb_extend_fq->setEditText(QStringLiteral("12"));
    Q_EMIT form->cb_extend_fq->lineEdit()->returnPressed();
    EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("分区数应在2至11之间"));
    EXPECT_EQ(g.usedcols, 23);
    form->sb_extend_v->setValue(300);
    const size_t shown = vztest::responder().log.size();
    form->cb_extend_fq->setEditText(QStringLiteral("x"));
    Q_EMIT form->cb_extend_fq->lineEdit()->returnPressed();
    EXPECT_EQ(vztest::responder().log.size(), shown + 1) << "the conversion error is reported";
    EXPECT_EQ(g.firstrow, 300);

    form->cb_extend_fq->setCurrentIndex(form->cb_extend_fq->findText(QStringLiteral("11")));
    form->cb_extend_fqClick();
    EXPECT_EQ(g.usedcols, 79);
    form->sb_extend_h->setValue(form->sb_extend_h->maximum());
    EXPECT_EQ(g.scrollx, form->sb_extend_h->maximum());
    press(g, &Tf_moredb::i_extendMouseDown, 2 + 7 * 10 + 2, g.visiblerows + 1);
    EXPECT_EQ(g.cells(74, g.visiblerows + 1).text, QStringLiteral("2"));
    EXPECT_TRUE(shot("moredb_zones11.png"));

    form->rb_extend_fq->click();
    EXPECT_EQ(g.cells(74, g.visiblerows + 1).text, QStringLiteral("2")) << "the chart already chosen";
    form->rb_extend_hz->click();
    EXPECT_EQ(g.usedcols, 11);
    press(g, &Tf_moredb::i_extendMouseDown, 5, g.visiblerows + 1);
    EXPECT_EQ(g.cells(5, g.visiblerows + 1).tag, 1);
    EXPECT_EQ(g.cells(5, g.visiblerows + 1).text, QString());
    EXPECT_TRUE(shot("moredb_sum.png"));
}

TEST_F(moredb_window, popup_menu_timers_and_wheel)
{
    open(nullptr);
    for (QTimer* t : {form->T_whfb, form->t_extend, form->t_tyzsd}) {
        EXPECT_TRUE(t->isActive());
        EXPECT_EQ(t->interval(), 1000);
    }
    EXPECT_TRUE(form->mi_zsd_stop->isChecked());
    EXPECT_TRUE(form->n_scroll_down->isChecked());
    EXPECT_TRUE(form->mi_zsd_slow->isChecked());

    // A tick off its page stops the timer.
    form->T_whfbTimer();
    EXPECT_FALSE(form->T_whfb->isActive());

    to_page(form->ts_whfb);
    struct {
        QAction* Tf_moredb::*item;
        int ms;
    } speeds[] = {{&Tf_moredb::mi_zsd_quick, 500}, {&Tf_moredb::mi_zsd_veryquick, 300},
                  {&Tf_moredb::mi_zsd_mid, 800},   {&Tf_moredb::mi_zsd_slow, 1000}};
    for (const auto& s : speeds) {
        ((*form).*s.item)->trigger();
        EXPECT_TRUE(((*form).*s.item)->isChecked());
        EXPECT_EQ(form->T_whfb->interval(), s.ms);
        EXPECT_EQ(form->t_extend->interval(), 1000) << "only the active page's timer";
    }
    form->mi_zsd_start->trigger();
    EXPECT_TRUE(form->T_whfb->isActive());
    EXPECT_FALSE(form->mi_zsd_stop->isChecked());

    // Down by one per tick; at the end the timer runs on and nothing moves.
    QScrollBar* bar = form->sb_whfb_v;
    bar->setValue(bar->maximum() - 1);
    form->T_whfbTimer();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(form->whfb_grid->firstrow, bar->maximum());
    form->T_whfbTimer();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(form->T_whfb->isActive());
    form->n_scroll_up->trigger();
    EXPECT_FALSE(form->n_scroll_down->isChecked());
    form->T_whfbTimer();
    EXPECT_EQ(bar->value(), bar->maximum() - 1);
    {
        // While a message is up the ticks wait.
        QDialog message;
        message.setModal(true);
        message.show();
        form->T_whfbTimer();
        EXPECT_EQ(bar->value(), bar->maximum() - 1);
    }
    form->T_whfbTimer();
    EXPECT_EQ(bar->value(), bar->maximum() - 2);
    bar->setValue(bar->maximum() - 1);

    // The wheel: back for a positive delta, on for a negative one, nothing for zero.
    form->FormMouseWheel(120);
    EXPECT_EQ(bar->value(), bar->maximum() - 2);
    form->FormMouseWheel(-120);
    form->FormMouseWheel(0);
    EXPECT_EQ(bar->value(), bar->maximum() - 1);

    // Switching pages: the first page's timer stops at its next tick and checks 停止滚动.
    to_page(form->ts_extend);
    form->T_whfbTimer();
    EXPECT_FALSE(form->T_whfb->isActive());
    EXPECT_TRUE(form->mi_zsd_stop->isChecked());
    EXPECT_FALSE(form->mi_zsd_start->isChecked());

    // 清除选号区 on the active chart page, also while scrolled back.
    t_s_grid& g = *form->extend_grid;
    const int sel = g.visiblerows + 1;
    press(g, &Tf_moredb::i_extendMouseDown, 2 + 3, sel);
    EXPECT_EQ(g.cells(5, sel).tag, 1);
    form->sb_extend_v->setValue(10);
    form->n_clear->trigger();
    form->sb_extend_v->setValue(form->sb_extend_v->maximum() - g.visiblerows + 2);
    EXPECT_EQ(g.getcelltext(0, sel), QStringLiteral("选号区"));
    EXPECT_EQ(g.cells(5, sel).tag, 0);

    // On the other pages the menu only moves its check marks.
    to_page(form->ts_zhxt);
    form->mi_zsd_start->trigger();
    EXPECT_TRUE(form->mi_zsd_start->isChecked());
    EXPECT_FALSE(form->T_whfb->isActive());
    form->FormMouseWheel(120);
    form->n_clear->trigger();
}

} // namespace
