// 过滤设置 of the pattern trend page: the pattern value dialog with the classes of the pattern,
// the condition it appends to the combination tab, its filter assistant, and the features that
// go to the tab's own editor instead. Also 过滤条件 of the omission tables' menu, the trend
// window's other hand-over to that tab.
#include "combination/u_zh.h"
#include "combination/u_getchoiceextend.h"
#include "combination/u_selfcond.h"
#include "core/evaluation.h"
#include "platform/string_grid.h"
#include "indicators/u_zbpxz.h"
#include "pattern_fixture.h"
#include "views/u_xtqz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace pattest;

namespace {

// Drives the hand-over from the trend window to the combination tab through the real dialogs. A
// test starts the program with its records, queues hooks that will answer the dialogs to come, and
// then clicks the button or triggers the menu action; the click returns after the dialog has
// closed, so results are checked straight after it. Where one dialog opens another, the outer hook
// queues the inner one before its own click. What arrives is checked twice, in the global
// condition lists and in the list boxes that show them.
const QString code3 = QStringLiteral("c_3zbzh:z_num1%10|z_num2%10|z_num3%10:0");

QStringList items_of(const Tf_xtqz& d)
{
    QStringList out;
    for (int i = 0; i < d.cb_xtqz->count(); ++i)
        out << d.cb_xtqz->item(i)->text();
    return out;
}

std::vector<int32_t> values_of(const tseqlist& l)
{
    // These lists count from 1, unlike the rows of the dialog's list widget, which count from 0.
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= l.count(); ++i)
        out.push_back(l.get(i));
    return out;
}

QStringList box_lines()
{
    QStringList out;
    for (int i = 0; i < f_zh->lb_selfzb->count(); ++i)
        out << f_zh->lb_selfzb->item(i)->text();
    return out;
}

class value_dialog : public program {
protected:
    // The dialog answered: `ticks` ticked, 容错 as given, OK or Cancel; `look` sees it as shown.
    void answer(std::vector<int32_t> ticks, bool rc, bool ok, std::function<void(Tf_xtqz&)> look = {})
    {
        // The lambda copies ticks and look, so the hook stays valid after answer has returned.
        // Variables that look itself holds by reference must still live until the dialog has run.
        hooks().push_back([=](QDialog& d) {
            EXPECT_EQ(&d, f_xtqz);
            Tf_xtqz& x = *f_xtqz;
            // Checked before look or the ticks below touch the dialog. The one f_xtqz object
            // serves all openings, so ticks left from an earlier, cancelled one would show up
            // here.
            EXPECT_TRUE(x.checked_items().empty());
            EXPECT_FALSE(x.cb_xtqz_rc->isChecked());
            if (look)
                look(x);
            // Ticks are set in the order given, and a test may pass them unsorted to see that the
            // result follows the list instead.
            for (int32_t i : ticks)
                x.set_item_checked(i, true);
            x.cb_xtqz_rc->setChecked(rc);
            (ok ? x.b_ok : x.b_cancel)->click();
            // The button click has already closed the dialog, so the hook passes on the result
            // that the click set.
            return x.result();
        });
    }
};

TEST_F(value_dialog, offers_the_classes_of_the_pattern)
{
    start(records(fxdtest::plain_draws(30)));
    Tf_fxd& f = fxd();
    struct offer_case {
        bool two;
        QRadioButton* kind;
        int count;
        const char* first;
        const char* last;
    };
    // Two formulas with two classes each give 2 x 2 = 4 patterns, three with three classes give
    // 27, and the neighbour kind has ten of its own. An item starts with its value, which equals
    // its row, counted from 0.
    const offer_case cases[] = {
        {true, f.rb_dxjo, 4, "0=  偶偶", "3=  奇奇"},
        {false, f.rb_wddxdzx, 27, "0=  小小小", "26=  大大大"},
        {false, f.rb_zxlgc, 10, "0=  三邻", "9=  三传"},
    };
    for (const offer_case& c : cases) {
        (c.two ? f.rb_zbzhxt_2 : f.rb_zbzhxt_3)->click();
        c.kind->click();
        QStringList seen;
        answer({}, false, false, [&](Tf_xtqz& x) {
            // seen is filled while the click below is still running, so it can be read as soon as
            // that click returns.
            seen = items_of(x);
            EXPECT_EQ(x.formula, f.build_zbzh_code());
            EXPECT_EQ(x.windowTitle(), QStringLiteral("形态取值"));
            if (seen.size() == 27) {
                // The tick on row 4 is there for the screenshot. As the dialog is then cancelled,
                // the next case also checks that it opens without it.
                x.set_item_checked(4, true);
                EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("xtqz.png"), x.grab().toImage()));
            }
        });
        f.b_zbzhxt_filterset->click();
        ASSERT_EQ(seen.size(), c.count);
        EXPECT_EQ(seen.first(), QString::fromUtf8(c.first));
        EXPECT_EQ(seen.last(), QString::fromUtf8(c.last));
    }
    // Three openings, all cancelled, have added no condition.
    EXPECT_EQ(selfzb.count, 0);
}

TEST_F(value_dialog, ok_appends_the_ticked_classes_as_a_condition)
{
    start(records(fxdtest::plain_draws(30)));
    Tf_fxd& f = fxd();
    // The tab's own entry field and tolerance box are given contents first, so that the checks
    // after the loop can tell a reset from a state that was empty anyway.
    f_zh->e_selfzb->setText(QStringLiteral("typed"));
    f_zh->cb_selfzbrc->setChecked(true);
    // The condition stores the pattern code wrapped in a getzb call, not the bare code that the
    // dialog holds.
    const QString formula = QStringLiteral("getzb(") + code3 + u')';

    struct export_case {
        std::vector<int32_t> ticks;
        bool rc;
        const char* tail;
    };
    // Ticking 3 before 1 still gives 1 3. With nothing ticked, OK adds a condition with an empty
    // value list instead of refusing.
    const export_case cases[] = {{{3, 1}, true, "  容错  取值: 1  3  "}, {{}, false, "  取值: "}};
    int32_t n = 0;
    for (const export_case& c : cases) {
        vztest::responder().clear();
        answer(c.ticks, c.rc, true);
        f.b_zbzhxt_filterset->click();
        ++n;
        ASSERT_EQ(selfzb.count, n);
        // Nodes count from 1, so after the n-th export the new condition is at index n.
        const tselfzbnode& node = selfzb.nodes[size_t(n)];
        EXPECT_EQ(node.gs, formula);
        EXPECT_EQ(node.rc, c.rc ? 1 : 0);
        std::vector<int32_t> sorted = c.ticks;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(values_of(*node.qz), sorted);
        EXPECT_EQ(box_lines().last(), formula + QString::fromUtf8(c.tail));
        EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("指标组合形态设置现已成功导出到超强组号的自定义指标中"));
    }
    EXPECT_TRUE(f_zh->cb_selfzb->isChecked());
    EXPECT_TRUE(f_zh->e_selfzb->isEnabled());
    EXPECT_EQ(f_zh->e_selfzb->text(), QString());
    EXPECT_FALSE(f_zh->cb_selfzbrc->isChecked());

    // Cancel changes nothing.
    vztest::responder().clear();
    answer({0, 1}, true, false);
    f.b_zbzhxt_filterset->click();
    // The count stays at the two conditions from the loop, although two classes and the tolerance
    // were set before Cancel.
    EXPECT_EQ(selfzb.count, 2);
    EXPECT_EQ(box_lines().size(), 2);
    EXPECT_TRUE(vztest::responder().texts().isEmpty());
}

TEST_F(value_dialog, a_full_list_refuses_the_export)
{
    start(records(fxdtest::plain_draws(30)));
    // Setting the count alone stands for a full list; no nodes are filled, as the refusal has to
    // come from the count.
    selfzb.count = tselfzb::capacity;
    vztest::responder().clear();
    answer({1}, false, true);
    fxd().b_zbzhxt_filterset->click();
    EXPECT_EQ(selfzb.count, tselfzb::capacity);
    ASSERT_EQ(vztest::responder().texts().size(), 1);
    // The wording of the refusal is left open: there must be exactly one message and it must not
    // be the one for success.
    EXPECT_NE(vztest::responder().last_text(), QStringLiteral("指标组合形态设置现已成功导出到超强组号的自定义指标中"));
}

TEST_F(value_dialog, features_go_to_the_combination_tab_editor)
{
    start(records(fxdtest::plain_draws(30)));
    Tf_fxd& f = fxd();
    f.rb_morezhzb->click();
    // Index 5 of the feature box becomes the 19 at the end of the code checked below, so the
    // position in the box is not the feature's number.
    f.cb_morezhzb->setCurrentIndex(5);
    vztest::responder().clear();
    f.b_zbzhxt_filterset->click();
    // No hook is queued here. An empty log and no unanswered dialog show that the value dialog was
    // passed over.
    EXPECT_EQ(vztest::responder().log.size(), 0u);
    EXPECT_EQ(vztest::responder().unanswered, 0);
    // The formula is just placed in the tab's editor and that page brought to the front; no
    // condition is added yet.
    EXPECT_EQ(selfzb.count, 0);
    EXPECT_EQ(f_zh->e_selfzb->text(), QStringLiteral("getzb(c_3zbzh:z_num1%10|z_num2%10|z_num3%10:19)"));
    EXPECT_TRUE(f_zh->cb_selfzb->isChecked());
    EXPECT_EQ(f_zh->PageControl2->currentWidget(), f_zh->ts_zh_selfzb);
}

TEST_F(value_dialog, filter_assistant_charts_the_pattern_over_the_history)
{
    start();
    Tf_fxd& f = fxd();
    f.rb_zbzhxt_2->click();
    f.rb_dxzh->click();
    struct assistant_case {
        const char* f1;
        const char* f2;
        // With the constant formula 1 for both parts the pattern value is 3 on every draw, so the
        // range 3 to 3 is shown as 3 to 8.
        int32_t from, to;  // the observed range, a constant one widened by 5
    };
    const assistant_case cases[] = {{"z_num1%10", "z_num2%10", 0, 3}, {"1", "1", 3, 8}};
    for (const assistant_case& c : cases) {
        f.e_zbzhxt_zb1->setText(QString::fromLatin1(c.f1));
        f.e_zbzhxt_zb2->setText(QString::fromLatin1(c.f2));
        const QString code = QStringLiteral("c_2zbzh:%1|%2:2").arg(QString::fromLatin1(c.f1), QString::fromLatin1(c.f2));
        int32_t from = 0, to = 0;
        QString caption;
        // The answer ends in Cancel, so the ticks and the tolerance set here must be gone when the
        // second case opens the dialog.
        answer({2}, true, false, [&](Tf_xtqz& x) {
            x.set_item_checked(0, true);
            // Queued before the click on the assistant button, because that click does not return
            // until the analysis window has closed.
            hooks().push_back([&](QDialog& d) {
                EXPECT_EQ(&d, f_zbpxz);
                caption = d.windowTitle();
                from = f_zbpxz->qzfrom;
                to = f_zbpxz->qzto;
                // The chart is of the pattern, so no single indicator may be left as the current
                // one while the window is open.
                EXPECT_TRUE(cur_zb_code.isEmpty());
                EXPECT_TRUE(cur_zb_formula.isEmpty());
                return int(QDialog::Rejected);
            });
            x.b_glzs->click();
            // The dialog keeps its ticks; the cursor stays where the analysis window put it.
            EXPECT_TRUE(x.item_checked(0));
            EXPECT_EQ(dm.recno(), dm.recordcount() - 36);
        });
        f.b_zbzhxt_filterset->click();
        EXPECT_EQ(caption, QStringLiteral("指标组合形态:") + code + QStringLiteral("（过滤助手）"));
        EXPECT_EQ(from, c.from) << c.f1;
        EXPECT_EQ(to, c.to) << c.f1;
        // Both sides of the next check are read at the cursor. The pattern values written for the
        // chart are still in the records after the window has closed.
        dm.setrecno(100);
        EXPECT_EQ(dm.fieldvalue(tdrawrec::value), getzb(code, dm));
    }
    EXPECT_EQ(selfzb.count, 0);
}

TEST_F(value_dialog, selection_buttons)
{
    start(records(fxdtest::plain_draws(30)));
    // The dialog is used without being opened, so these buttons work on the list alone.
    Tf_xtqz& x = *f_xtqz;
    x.set_items({QStringLiteral("0=  a"), QStringLiteral("1=  b"), QStringLiteral("2=  c")});
    x.set_item_checked(1, true);
    struct step {
        QPushButton* button;
        std::vector<int32_t> ticked;
    };
    // Each step starts from what the one before left: with 1 ticked, reversing gives 0 and 2, then
    // all three are ticked, then none. A changed order would need other expected values.
    const step steps[] = {{x.b_reverse, {0, 2}}, {x.b_all, {0, 1, 2}}, {x.b_allnot, {}}};
    for (const step& s : steps) {
        s.button->click();
        EXPECT_EQ(x.checked_items(), s.ticked);
    }
}

class omission_menu : public program {};

TEST_F(omission_menu, filter_condition_adds_a_number_group_condition_to_the_combination_tab)
{
    start(records(fxdtest::plain_draws(30)));
    Tf_fxd& f = fxd();
    open_page(f.ts_zhyltb);
    platform::string_grid& g = *f.sg_zhyltb;
    const QRect cell = g.cell_rect(4, g.row_count() - 7);  // the latest draw's row, above the selection row
    ASSERT_FALSE(cell.isEmpty());
    // The right click opens the menu without blocking, so the test goes on while it is visible.
    QTest::mouseClick(g.viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(f.pm1->isVisible());
    EXPECT_EQ(f.n_selfcond->text(), QStringLiteral("过滤条件"));

    // The group 3 7 12 with the hit counts 1 and 2, tolerated, then OK.
    hooks().push_back([](QDialog& d) {
        EXPECT_EQ(&d, f_selfcond);
        // Here the argument is the number itself, not a row counted from 0: ticking 3, 7 and 12
        // stores exactly these.
        for (int32_t n : {3, 7, 12})
            f_selfcond->set_item_checked(n, true);
        f_selfcond->cb_selfcondrc->setChecked(true);
        // The dialog for the hit counts opens from inside this one, so its hook has to be queued
        // before the click on b_choosegs.
        hooks().push_back([](QDialog& counts) {
            EXPECT_EQ(&counts, f_getchoiceextend);
            for (int32_t v : {1, 2})
                f_getchoiceextend->set_chosen(v, true);
            QTest::mouseClick(f_getchoiceextend->b_ok, Qt::LeftButton);
            return f_getchoiceextend->result();
        });
        QTest::mouseClick(f_selfcond->b_choosegs, Qt::LeftButton);
        EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_menu_selfcond.png"), f_selfcond->grab().toImage()));
        QTest::mouseClick(f_selfcond->b_ok, Qt::LeftButton);
        return f_selfcond->result();
    });
    f.n_selfcond->trigger();
    // Triggering the action from code does not close the menu as a mouse click on it would, so it
    // is hidden by hand.
    f.pm1->hide();

    // An empty queue proves that both dialogs really opened and ran their checks; a hook never
    // called would otherwise pass unnoticed.
    EXPECT_TRUE(hooks().empty());
    ASSERT_EQ(selfcond.count, 1);
    const tselfcondnode& node = selfcond.nodes[1];
    // Just the first count entries of hm belong to the group, so the comparison stops there.
    EXPECT_EQ(std::vector<int32_t>(node.hm.begin(), node.hm.begin() + node.count), (std::vector<int32_t>{3, 7, 12}));
    EXPECT_EQ(values_of(*node.qz), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(node.rc, 1);
    const QString line = QStringLiteral("号码组: 3  7  12  ;出现个数: 1  2  容错");
    ASSERT_EQ(f_zh->lb_selfcond->count(), 1);
    EXPECT_EQ(f_zh->lb_selfcond->item(0)->text(), line);
    EXPECT_TRUE(f_zh->cb_selfcond->isChecked());
    EXPECT_EQ(texts(), QStringList{QStringLiteral("过滤条件设置结果是：") + line +
                                   QStringLiteral("。现已成功导出到超强组号的自设条件中")});

    // Cancelled, it adds nothing.
    vztest::responder().clear();
    // Returns Rejected without touching the dialog. The action is triggered directly and needs no
    // open menu.
    hooks().push_back([](QDialog&) { return int(QDialog::Rejected); });
    f.n_selfcond->trigger();
    EXPECT_EQ(selfcond.count, 1);
    EXPECT_EQ(f_zh->lb_selfcond->count(), 1);
    EXPECT_TRUE(texts().isEmpty());
}

} // namespace
