// The combination tab as a user first meets it: its start-up state, what showing it fills in,
// what the resets clear and keep, and its three pages on screen.
#include "test_support.h"

#include "combination/u_zh.h"
#include "core/condition_state.h"
#include "core/shared_state.h"
#include "platform/files.h"
#include "platform/platform_error.h"
#include "platform/string_grid.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <set>

namespace {

// Each test gets a fresh tab over the shared draw history. The store, the pool sizes and the
// condition lists are globals that outlive a test, so whatever a test changes there has to be put
// back, either by TearDown or by the test itself.
class zh_tab : public testing::Test {
protected:
    void SetUp() override
    {
        // Pool sizes and history are in place before the tab is constructed, because the start-up
        // test expects a newly built tab to list 33 numbers already.
        red_max = 33;
        blue_max = 16;
        vztest::load_shared_history(dm);
        f = std::make_unique<Tf_zh>();
    }
    void TearDown() override
    {
        // The tab is destroyed before the store is emptied, so no live widget outlasts the data it
        // was built on. The pool sizes are written again because tests here set them to 40 and 12.
        f.reset();
        dm.setrecordcount(0);
        red_max = 33;
        blue_max = 16;
    }

    // A missing widget is a non-fatal failure and the null pointer is still returned, so a caller
    // has to assert on the result before using it.
    template <class W>
    W* find(const char* name) const
    {
        W* w = f->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Builds the text the number boxes show: each number padded to two digits and followed by two
    // spaces, the last one included. For max = 3 that is "01  02  03  ", so comparisons must not
    // trim the end.
    static QString two_digit_pool(int max)
    {
        QString s;
        for (int n = 1; n <= max; ++n)
            s += QStringLiteral("%1  ").arg(n, 2, 10, QLatin1Char('0'));
        return s;
    }

    std::unique_ptr<Tf_zh> f;
};

TEST_F(zh_tab, starts_with_every_number_selectable_and_only_the_two_design_switches_on)
{
    // Both flag arrays are indexed by the number itself, starting at 1. In kxflag -1 means
    // selectable and 0 not; dmflag is 0 for a number that has not been singled out.
    for (int n = 1; n <= 33; ++n) {
        EXPECT_EQ(f->kxflag[size_t(n)], -1) << n;
        EXPECT_EQ(f->dmflag[size_t(n)], 0) << n;
    }
    EXPECT_EQ(f->m_zqkxhm->toPlainText(), two_digit_pool(33));
    EXPECT_TRUE(f->m_zqkxhm->toPlainText().startsWith(QStringLiteral("01  02  03  ")));
    EXPECT_TRUE(f->m_zqkxhm->toPlainText().endsWith(QStringLiteral("33  ")));
    EXPECT_TRUE(f->m_zqkxhm->isReadOnly());
    EXPECT_TRUE(f->m_zqdm->toPlainText().isEmpty());

    EXPECT_FALSE(f->cb_rcnumlimit->isChecked());
    // The count is a fatal check because the loop below reads items 0 to 100 by index. Both boxes
    // hold the same list and differ in their starting text, 0 for the lower bound and 3 for the
    // upper.
    for (QComboBox* c : {f->combo_rcnum_from, f->combo_rcnum_to}) {
        EXPECT_FALSE(c->isEnabled());
        ASSERT_EQ(c->count(), 101);
        for (int i = 0; i <= 100; ++i)
            EXPECT_EQ(c->itemText(i), QString::number(i));
    }
    EXPECT_EQ(f->combo_rcnum_from->currentText(), QStringLiteral("0"));
    EXPECT_EQ(f->combo_rcnum_to->currentText(), QStringLiteral("3"));

    struct box_case {
        const char* name;
        const char* caption;
        bool checked;
    };
    // Object name, caption and start-up state of the check boxes. Looking them up by object name
    // also pins the names, which a compiler would not notice changing.
    const box_case boxes[] = {
        {"cb_notequaldist", "去除等间距组合", true},
        {"cb_specnext", "去除特殊连号(两组三连号;三组二连号;四连号以上)", true},
        {"cb_nothistory", "不与历史六个主号完全相同", false},
        {"cb_rcnumlimit", "总容错", false},
        {"cb_selfzb", "自定义指标", false},
        {"cb_selfcond", "自设条件", false},
        {"cb_wsset", "尾数设置", false},
    };
    for (const box_case& b : boxes) {
        auto* box = find<QCheckBox>(b.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8(b.caption)) << b.name;
        EXPECT_EQ(box->isChecked(), b.checked) << b.name;
    }

    EXPECT_EQ(f->b_filter->text(), QStringLiteral("常规过滤 "));
    EXPECT_TRUE(f->b_filter->isEnabled());
    EXPECT_FALSE(f->b_contfilter->isEnabled());
    EXPECT_FALSE(f->b_xzsgl->isEnabled());
    EXPECT_EQ(f->l_zh_pageinfo->text(), QStringLiteral("第0页/ 0页"));
    EXPECT_TRUE(f->rb_cgzh->isChecked());
    EXPECT_FALSE(f->me_jxzh->isEnabled());
    EXPECT_FALSE(f->cb_xzjz->isEnabled());
    EXPECT_EQ(f->cb_xzjz->currentText(), QStringLiteral("中六保五"));

    EXPECT_EQ(f->p_hmzh->currentWidget(), f->ts_zqgl);
    EXPECT_EQ(f->PageControl2->currentWidget(), f->tb_zh1);
    EXPECT_EQ(f->resultcount, 0);
    EXPECT_EQ(f->ticketcount, 0);
    EXPECT_EQ(f->bluecount, 0);
    EXPECT_EQ(f->cb_sqzh_style->currentText(), QStringLiteral("顺序匹配"));
    EXPECT_EQ(f->me_zh_jxzh->text().trimmed(), QStringLiteral("10"));

    // The list pages: every editor off until its master box is checked; the two group-kind
    // buttons never show.
    for (QWidget* w : std::initializer_list<QWidget*>{f->e_selfzb, f->b_fzsr, f->b_selfzb, f->cb_selfzbrc, f->b_addselfzb,
                                                      f->b_deleteselfzb, f->b_selfzb_modify, f->b_addanyzh,
                                                      f->b_selfcondsub, f->cb_selfcondrc, f->b_wsset_add,
                                                      f->b_wsset_delete})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // isHidden is used because the tab has not been shown yet: isVisible would be false for every
    // child here, while isHidden is true just for a child that was hidden explicitly.
    EXPECT_TRUE(f->b_addqczh->isHidden());
    EXPECT_TRUE(f->b_addbczh->isHidden());
}

TEST_F(zh_tab, condition_pages_stand_in_tab_order_with_their_inner_pages)
{
    const char* const tabs[] = {"常规1", "常规2", "常规3", "常规4", "振幅系列", "自设条件", "尾数设置",
                                "线和", "线差", "余数", "和值系列", "遗漏系列", "自定义指标"};
    // Fatal, since the loop below indexes the caption table with the tab's own page count and
    // would run past its end if there were more pages than captions.
    ASSERT_EQ(f->PageControl2->count(), int(std::size(tabs)));
    for (int i = 0; i < f->PageControl2->count(); ++i)
        EXPECT_EQ(f->PageControl2->tabText(i), QString::fromUtf8(tabs[i])) << i;
    EXPECT_EQ(f->PageControl2->widget(0), f->tb_zh1);
    EXPECT_EQ(f->tb_zh1->objectName(), QStringLiteral("tb_zh1"));
    // condition_page finds a page by its caption, or by "outer/inner" captions for a nested page.
    EXPECT_EQ(f->condition_page(u"自定义指标"), f->ts_zh_selfzb);
    EXPECT_EQ(f->ts_zh_selfzb->objectName(), QStringLiteral("ts_zh_selfzb"));
    EXPECT_EQ(f->ts_zh_selfcond->objectName(), QStringLiteral("ts_zh_selfcond"));

    // Every sub-tab the standard rows stand on, by the path the row table gives.
    const char* const inner[] = {"振幅系列/振幅系列一", "振幅系列/振幅系列二", "线和/间隔一", "线和/间隔二",
                                 "线和/间隔三", "线和/间隔四", "线差/间隔一", "线差/间隔二", "线差/间隔三",
                                 "线差/间隔四(极差)", "余数/除三余数", "余数/除四余数", "余数/除五余数",
                                 "和值系列/和值系列一", "和值系列/和值系列二", "和值系列/和值系列三",
                                 "遗漏系列/遗漏系列一", "遗漏系列/遗漏系列二"};
    // Collects the page found for each path. If two paths led to the same page the set would end
    // up smaller than the table, which the size check after the loop catches.
    std::set<QWidget*> distinct;
    for (const char* path : inner) {
        QWidget* page = f->condition_page(QString::fromUtf8(path));
        ASSERT_NE(page, nullptr) << path;
        distinct.insert(page);
        // QTabWidget keeps its pages in an internal stacked widget, so the tab widget is the
        // page's grandparent, not its parent.
        auto* pc = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
        ASSERT_NE(pc, nullptr) << path;
        // section from field 1 takes what follows the slash: "线和/间隔一" must stand on a tab
        // captioned "间隔一".
        EXPECT_EQ(pc->tabText(pc->indexOf(page)), QString::fromUtf8(path).section(u'/', 1)) << path;
    }
    EXPECT_EQ(distinct.size(), std::size(inner));
    // A caption that matches no page gives null instead of some default page.
    EXPECT_EQ(f->condition_page(u"常规5"), nullptr);
    EXPECT_EQ(f->p_hmzh->tabText(0), QStringLiteral("红号过滤"));
    EXPECT_EQ(f->p_hmzh->tabText(1), QStringLiteral("蓝号过滤"));
    EXPECT_EQ(f->p_hmzh->tabText(2), QStringLiteral("双区匹配"));
}

TEST_F(zh_tab, showing_lists_the_real_issues_and_the_special_pool_and_opens_the_first_pages)
{
    // A stored prediction row never becomes a filter issue.
    dm.append();
    // The appended row is record 2514, behind the 2513 real draws. The cursor is then parked on
    // record 1000, away from both ends, so the later checks can tell whether showing the tab moved
    // it.
    dm.setfieldvalue(tdrawrec::issue, prediction_issue);
    dm.setrecno(1000);
    const int32_t issue = dm.record(1000)[tdrawrec::issue];
    // Both tab controls are moved off their first page, otherwise the checks that showing returns
    // to it would pass without any work being done.
    f->p_hmzh->setCurrentWidget(f->ts_sqzh);
    f->PageControl2->setCurrentIndex(5);

    f->show();
    ASSERT_EQ(f->cb_glqh->count(), 2514);
    // Combo items count from 0 and records from 1, so item i belongs to record i + 1. The one item
    // beyond the 2513 issues is the undrawn issue, which is why the list holds 2514.
    for (int i = 0; i < 2513; ++i)
        ASSERT_EQ(f->cb_glqh->itemText(i), QString::number(dm.record(i + 1)[tdrawrec::issue])) << i;
    for (int i = 1; i < 2513; ++i)
        ASSERT_LT(f->cb_glqh->itemText(i - 1).toInt(), f->cb_glqh->itemText(i).toInt());
    EXPECT_EQ(f->cb_glqh->itemText(2513), QStringLiteral("未开奖期"));
    EXPECT_EQ(f->cb_glqh->currentText(), QStringLiteral("未开奖期"));
    EXPECT_EQ(dm.recno(), 1000);
    EXPECT_EQ(dm.fieldvalue(tdrawrec::issue), issue);
    EXPECT_EQ(f->p_hmzh->currentWidget(), f->ts_zqgl);
    EXPECT_EQ(f->PageControl2->currentWidget(), f->tb_zh1);

    // The fatal check on the count leaves just this lambda, not the test, but it does so before
    // any item is read by an index that may not exist.
    auto expect_pool = [&](int max) {
        ASSERT_EQ(f->cb_spec_add->count(), max);
        for (int i = 0; i < max; ++i)
            EXPECT_EQ(f->cb_spec_add->itemText(i), QString::number(i + 1));
        EXPECT_EQ(f->cb_spec_add->currentIndex(), 0);
        EXPECT_EQ(f->cb_spec_add->currentText(), QStringLiteral("1"));
    };
    expect_pool(16);

    // A type with 12 special numbers: the next showing offers 1..12.
    f->hide();
    // The pool is read when the tab is shown, so the new limit takes effect through a hide and a
    // second show, without building the tab again.
    blue_max = 12;
    f->show();
    expect_pool(12);
    f->hide();
}

TEST_F(zh_tab, showing_an_empty_store_offers_only_the_undrawn_issue)
{
    // With no draw to list, the undrawn issue must still be present and selected, so the issue box
    // is never empty.
    dm.setrecordcount(0);
    f->show();
    ASSERT_EQ(f->cb_glqh->count(), 1);
    EXPECT_EQ(f->cb_glqh->currentText(), QStringLiteral("未开奖期"));
    f->hide();
}

TEST_F(zh_tab, reset_clears_the_conditions_and_keeps_results_tickets_and_special_lists)
{
    // Fills one sample of everything the reset has to keep: results, ticket count and special
    // numbers. The slots are counted from 1, so entry 1 is the first real one.
    f->resultcount = 5;
    f->results[1] = {1, 2, 3, 4, 5, 6};
    f->ticketcount = 3;
    f->bluecount = 2;
    f->blues[1] = 7;
    f->kxflag[5] = 0;
    f->dmflag[3] = -1;
    f->m_zqdm->setPlainText(QStringLiteral("3  "));
    // Puts one entry into every condition list, so that afterwards a count of 0 or 1 tells for
    // each list whether the reset touched it.
    for (int i = 0; i < tcondlists::count; ++i)
        condlists[i].add(i);
    // This switch starts checked, so unchecking it here shows that the reset leaves the two design
    // switches as they stand and does not return them to their start-up state.
    f->cb_notequaldist->setChecked(false);
    f->cb_specnext->setChecked(true);
    f->cb_nothistory->setChecked(true);
    f->cb_rcnumlimit->setChecked(true);
    // setChecked does not emit clicked, so the handler that enables the two bounds has to be
    // called by hand. The same holds for the other master boxes below.
    f->cb_rcnumlimitClick();
    f->combo_rcnum_to->setEditText(QStringLiteral("7"));
    ASSERT_TRUE(f->combo_rcnum_to->isEnabled());
    f->cb_selfzb->setChecked(true);
    f->cb_selfzbClick();
    f->e_selfzb->setText(QStringLiteral("z_hz%7"));
    f->lb_selfzb->addItem(QStringLiteral("z_hz%7  取值: 3  "));
    // The counts are set directly to stand for filled entries. The reset has to clear these global
    // tables along with the list boxes that display them, or the two would disagree.
    selfzb.count = 2;
    f->cb_selfcond->setChecked(true);
    f->cb_selfcondClick();
    f->lb_selfcond->addItem(QStringLiteral("号码组: 1  ;出现个数: 0  "));
    selfcond.count = 3;
    selfcond.nodes[1].count = 4;
    f->cb_wsset->setChecked(true);
    f->cb_wssetClick();
    f->lb_wsset->addItem(QStringLiteral("尾号组: 1  ;出现个数: 1  "));
    wsset.count = 1;
    wsset.nodes[1].count = 2;

    f->reset_conds();

    EXPECT_EQ(f->resultcount, 5);
    EXPECT_EQ(f->results[1], (tcombo{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(f->ticketcount, 3);
    EXPECT_EQ(f->bluecount, 2);
    EXPECT_EQ(f->blues[1], 7);
    // Lists 44 to 50 belong to the special-number page and must survive this reset with their one
    // entry; all others must be empty. List 43 expects 0, list 44 expects 1, list 51 expects 0
    // again.
    for (int i = 0; i < tcondlists::count; ++i)
        EXPECT_EQ(condlists[i].count(), i >= 44 && i <= 50 ? 1 : 0) << i;
    EXPECT_FALSE(f->cb_notequaldist->isChecked());
    EXPECT_TRUE(f->cb_specnext->isChecked());
    EXPECT_FALSE(f->cb_nothistory->isChecked());
    EXPECT_FALSE(f->cb_rcnumlimit->isChecked());
    EXPECT_FALSE(f->combo_rcnum_to->isEnabled());
    // The upper bound is disabled but keeps its text: the reset does not put the starting 3 back.
    EXPECT_EQ(f->combo_rcnum_to->currentText(), QStringLiteral("7"));
    EXPECT_EQ(f->kxflag[5], -1);
    EXPECT_EQ(f->dmflag[3], 0);
    EXPECT_TRUE(f->m_zqdm->toPlainText().isEmpty());
    EXPECT_EQ(f->m_zqkxhm->toPlainText(), two_digit_pool(33));
    for (QCheckBox* b : {f->cb_selfzb, f->cb_selfcond, f->cb_wsset})
        EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(f->e_selfzb->text().isEmpty());
    EXPECT_EQ(f->lb_selfzb->count(), 0);
    EXPECT_EQ(f->lb_selfcond->count(), 0);
    EXPECT_EQ(f->lb_wsset->count(), 0);
    EXPECT_EQ(selfzb.count, 0);
    EXPECT_EQ(selfcond.count, 0);
    EXPECT_EQ(selfcond.nodes[1].count, 0);
    EXPECT_EQ(wsset.count, 0);
    EXPECT_EQ(wsset.nodes[1].count, 0);
    // The entries' value lists stay bound to their condition lists.
    EXPECT_EQ(selfzb.nodes[1].qz, &condlists[801]);
    // Entry n is bound to condlists[800 + n], so the first and last entries use 801 and 900. The
    // other two tables have lists of their own counted from 0, where entry n uses list n - 1.
    EXPECT_EQ(selfzb.nodes[100].qz, &condlists[900]);
    EXPECT_EQ(selfcond.nodes[200].qz, &selfcond_lists[199]);
    EXPECT_EQ(wsset.nodes[20].qz, &wsset_lists[19]);

    // The special-number reset empties lists 44..50 and the count label, and keeps the results.
    f->f_result->setText(QStringLiteral("蓝号过滤后的号码有2个"));
    f->reset_blueconds();
    for (int i = 44; i <= 50; ++i)
        EXPECT_EQ(condlists[i].count(), 0) << i;
    EXPECT_TRUE(f->f_result->text().isEmpty());
    EXPECT_EQ(f->bluecount, 2);
    // The lists are global, so they are left empty for whatever test runs next.
    clear_condlists(0, tcondlists::count - 1);
}

TEST_F(zh_tab, resets_uncheck_every_registered_row_and_run_its_handler)
{
    // Stands for one condition row and records how its handler ran. checked_at_click starts true,
    // so the test fails both when the handler never runs and when it runs before the box is
    // unchecked.
    struct parts {
        QCheckBox* box;
        QLineEdit* edit;
        QPushButton* picker;
        QCheckBox* rc;
        int clicks = 0;
        bool checked_at_click = true;
    };
    // The widgets are owned by the page passed as parent, while the returned pointer owns just the
    // record around them. Every control starts filled or checked so that clearing it is visible.
    auto make = [&](QWidget* page) {
        auto* p = new parts{new QCheckBox(page), new QLineEdit(page), new QPushButton(page), new QCheckBox(page)};
        p->box->setChecked(true);
        p->edit->setText(QStringLiteral("3  5  "));
        p->rc->setChecked(true);
        return std::unique_ptr<parts>(p);
    };
    // The handlers registered below capture raw pointers to these records, so both records must
    // live until the last reset of the test has run.
    auto red = make(f->tb_zh1);
    auto blue = make(f->gb_bluecond);
    f->add_red_row({red->box, [p = red.get()] { ++p->clicks; p->checked_at_click = p->box->isChecked(); },
                    {red->edit}, red->picker, red->rc});
    f->add_blue_row({blue->box, [p = blue.get()] { ++p->clicks; p->checked_at_click = p->box->isChecked(); }, {}});

    // The reset of the red rows unchecks the box first and then runs the handler once, and it also
    // clears the edit and disables the picker and the tolerance box. The blue row must not be
    // called.
    f->reset_conds();
    EXPECT_FALSE(red->box->isChecked());
    EXPECT_EQ(red->clicks, 1);
    EXPECT_FALSE(red->checked_at_click);
    EXPECT_TRUE(red->edit->text().isEmpty());
    EXPECT_FALSE(red->picker->isEnabled());
    EXPECT_FALSE(red->rc->isChecked());
    EXPECT_FALSE(red->rc->isEnabled());
    EXPECT_EQ(blue->clicks, 0);

    // The other reset reaches the blue row alone: its handler runs once, and the red count stays
    // at the 1 left by the first reset.
    f->reset_blueconds();
    EXPECT_FALSE(blue->box->isChecked());
    EXPECT_EQ(blue->clicks, 1);
    EXPECT_FALSE(blue->checked_at_click);
    EXPECT_EQ(red->clicks, 1);
}

TEST_F(zh_tab, master_boxes_switch_their_lists_editors)
{
    f->cb_selfzb->setChecked(true);
    f->cb_selfzbClick();
    for (QWidget* w : std::initializer_list<QWidget*>{f->e_selfzb, f->b_fzsr, f->b_selfzb, f->cb_selfzbrc,
                                                      f->b_addselfzb, f->b_deleteselfzb, f->b_selfzb_modify})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Fills the editors and the list so that switching the master box off has something to clear.
    // Disabling them without clearing would leave conditions behind that the user cannot see or
    // edit.
    f->e_selfzb->setText(QStringLiteral("z_hz"));
    f->e_selfzbqz->setText(QStringLiteral("3  "));
    f->cb_selfzbrc->setChecked(true);
    f->lb_selfzb->addItem(QStringLiteral("z_hz  取值: 3  "));
    selfzb.count = 1;
    f->cb_selfzb->setChecked(false);
    f->cb_selfzbClick();
    EXPECT_FALSE(f->e_selfzb->isEnabled());
    EXPECT_TRUE(f->e_selfzb->text().isEmpty());
    EXPECT_TRUE(f->e_selfzbqz->text().isEmpty());
    EXPECT_FALSE(f->cb_selfzbrc->isChecked());
    EXPECT_EQ(f->lb_selfzb->count(), 0);
    EXPECT_EQ(selfzb.count, 0);

    f->cb_selfcond->setChecked(true);
    f->cb_selfcondClick();
    for (QWidget* w : std::initializer_list<QWidget*>{f->b_addanyzh, f->b_selfcondsub, f->cb_selfcondrc})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    f->cb_selfcondrc->setChecked(true);
    // A count without any matching list item is enough here, because switching off has to zero the
    // table itself and not just the list box.
    selfcond.count = 2;
    f->cb_selfcond->setChecked(false);
    f->cb_selfcondClick();
    EXPECT_FALSE(f->b_addanyzh->isEnabled());
    EXPECT_FALSE(f->cb_selfcondrc->isChecked());
    EXPECT_EQ(selfcond.count, 0);

    f->cb_wsset->setChecked(true);
    f->cb_wssetClick();
    EXPECT_TRUE(f->b_wsset_add->isEnabled());
    EXPECT_TRUE(f->b_wsset_delete->isEnabled());
    wsset.count = 2;
    f->cb_wsset->setChecked(false);
    f->cb_wssetClick();
    EXPECT_FALSE(f->b_wsset_add->isEnabled());
    EXPECT_EQ(wsset.count, 0);

    // A user's click on the box runs the same handler.
    f->cb_wsset->click();
    EXPECT_TRUE(f->b_wsset_add->isEnabled());
    // click() toggles the box and emits clicked, so the bounds become enabled without the handler
    // being called by hand.
    f->cb_rcnumlimit->click();
    EXPECT_TRUE(f->combo_rcnum_from->isEnabled());
    EXPECT_TRUE(f->combo_rcnum_to->isEnabled());
}

TEST_F(zh_tab, a_switch_to_a_larger_pool_makes_its_numbers_selectable_with_their_own_weights)
{
    // Copies are taken before the pool grows. Comparing them after the reset shows that the
    // weights of 34 to 40 existed from the start and that a reset does not draw new ones.
    const auto k1 = f->randkey1;
    const auto k2 = f->randkey2;
    red_max = 40;
    f->reset_conds();
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ(f->kxflag[size_t(n)], -1) << n;
    EXPECT_EQ(f->m_zqkxhm->toPlainText(), two_digit_pool(40));
    EXPECT_EQ(f->randkey1, k1);
    EXPECT_EQ(f->randkey2, k2);
    std::set<int32_t> distinct;
    // Each of the 40 numbers has two weights, each from 0 to 199999999. All 80 must differ, within
    // each array as well as between the two, so no two numbers tie.
    for (int n = 1; n <= 40; ++n)
        for (int32_t k : {k1[size_t(n)], k2[size_t(n)]}) {
            EXPECT_GE(k, 0);
            EXPECT_LT(k, 200000000);
            distinct.insert(k);
        }
    EXPECT_EQ(distinct.size(), 80u);

    // Back to 33: the numbers above the pool are no longer selectable.
    red_max = 33;
    f->reset_conds();
    EXPECT_EQ(f->kxflag[34], 0);
    tseqlist l;
    // build_kx_list collects the selectable numbers, and its positions count from 1. With the pool
    // back at 33, position 33 holds 33 and nothing follows it.
    f->build_kx_list(l, red_max);
    ASSERT_EQ(l.count(), 33);
    EXPECT_EQ(l.get(1), 1);
    EXPECT_EQ(l.get(33), 33);
}

TEST_F(zh_tab, the_filter_issue_box_drives_the_cut)
{
    f->show();
    // Typing an issue changes what the next cut does. With this one a single draw is moved from
    // the store to dm_hold, leaving 2513 - 1 = 2512.
    f->cb_glqh->setEditText(QStringLiteral("2020003"));
    {
        // The guard puts the held draw back when it leaves this block, so the full count is
        // checked after the closing brace.
        glqh_cut cut = f->cut_guard();
        EXPECT_EQ(cut.held(), 1);
        EXPECT_EQ(dm.recordcount(), 2512);
    }
    EXPECT_EQ(dm.recordcount(), 2513);
    EXPECT_TRUE(dm_hold.isempty());

    // The same cut done by hand. Without a guard each cut needs its own restore, which must refill
    // the store and leave dm_hold empty.
    f->cut_glqh_draws();
    EXPECT_EQ(dm_hold.recordcount(), 1);
    f->restore_glqh_draws();
    EXPECT_EQ(dm.recordcount(), 2513);
    EXPECT_TRUE(dm_hold.isempty());

    f->cb_glqh->setEditText(QStringLiteral("abc"));
    // Text that is not a number makes the guard throw while it is being made, so there is no guard
    // to undo anything. The store must therefore still hold all its draws.
    EXPECT_THROW({ glqh_cut cut = f->cut_guard(); }, platform::platform_error);
    EXPECT_EQ(dm.recordcount(), 2513);
    f->hide();
}

TEST_F(zh_tab, screenshots_of_the_three_pages)
{
    f->resize(1024, 690);
    f->show();
    // The tab fits the smallest screen the program supports.
    EXPECT_LE(f->minimumSizeHint().width(), 1000);
    const std::pair<QWidget*, const char*> pages[] = {
        {f->ts_zqgl, "zh_tab_red.png"}, {f->ts_fqgl, "zh_tab_blue.png"}, {f->ts_sqzh, "zh_tab_tickets.png"}};
    for (const auto& [page, name] : pages) {
        f->p_hmzh->setCurrentWidget(page);
        // Lets the page switch and its pending layout and paint events finish before the page is
        // grabbed, otherwise the picture could show a half-arranged page.
        QCoreApplication::processEvents();
        EXPECT_TRUE(vztest::write_screenshot(QString::fromLatin1(name), f->grab().toImage())) << name;
    }
    f->hide();
}

} // namespace
