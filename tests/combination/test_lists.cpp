// The number pickers and the three condition lists of the combination tab: the lines each entry
// shows, the appends other screens use, 添加/增加, 删除 and 修改 on the tab, the group and tail
// dialogs with their filter assistants, and the pages on screen.
#include "test_getchoice_support.h"

#include "combination/condition_lists.h"
#include "combination/u_getchoiceextend.h"
#include "combination/u_getchoiceextend_plus.h"
#include "combination/u_selfcond.h"
#include "combination/u_wsset.h"
#include "combination/u_zh.h"
#include "core/condition_state.h"
#include "core/formula.h"
#include "core/shared_state.h"
#include "indicators/u_zbpxz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using choicetest::every;

// Positions in a tseqlist run from 1 to count(), while the vector returned here starts at 0.
std::vector<int32_t> list_values(const tseqlist& l)
{
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= l.count(); ++i)
        out.push_back(l.get(i));
    return out;
}

tseqlist seq(std::initializer_list<int32_t> values)
{
    tseqlist l;
    for (int32_t v : values)
        l.add(v);
    return l;
}

QStringList box_lines(const QListWidget* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->item(i)->text();
    return out;
}

bool contains(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Setting a count to 0 leaves the old values in the lists behind it, so the value lists of the
// three kinds are emptied too. Only the data is touched: lines already shown in a list box stay
// there until the box is cleared.
void empty_all_lists()
{
    selfzb.count = 0;
    clear_selfcond_list();
    clear_wsset_list();
    clear_condlists(0, tcondlists::count - 1);
    for (tseqlist& l : selfcond_lists)
        l.clear();
    for (tseqlist& l : wsset_lists)
        l.clear();
}

// The tab with the real history in dm and the dialogs it opens, each created once as the program
// does. Every modal dialog is answered by a queued hook.
class lists_test : public testing::Test {
protected:
    // Screen size and number pools are set before a dialog is built, so a constructor that reads
    // them finds them. The null checks keep a dialog that another suite in the same program has
    // already made.
    static void SetUpTestSuite()
    {
        screen_width = 1024;
        screen_height = 768;
        red_max = 33;
        blue_max = 16;
        if (!f_getchoiceextend)
            f_getchoiceextend = new Tf_getchoiceextend;
        if (!f_getchoiceextend_plus)
            f_getchoiceextend_plus = new Tf_getchoiceextend_plus;
        if (!f_selfcond)
            f_selfcond = new Tf_selfcond;
        if (!f_wsset)
            f_wsset = new Tf_wsset;
        if (!f_zbpxz)
            f_zbpxz = new Tf_zbpxz;
    }

    void SetUp() override
    {
        red_max = 33;
        f = std::make_unique<Tf_zh>();
        // The append functions take no tab as argument and still have to find its list boxes, so
        // the global must point at this tab before a test appends anything.
        f_zh = f.get();
        // Record 1000 is far from the latest draw, 2513, so both the jump to the end and the
        // return show.
        dm.setrecno(1000);
        home_issue = dm.fieldvalue(tdrawrec::issue);
    }
    void TearDown() override
    {
        // The global is cleared before the tab is destroyed, so that nothing can follow it to a
        // dead object.
        f_zh = nullptr;
        f.reset();
        empty_all_lists();
        cur_zb_code.clear();
        cur_zb_formula.clear();
        red_max = 33;
    }

    static auto& hooks() { return vztest::responder().modal_hooks; }
    static auto& answers() { return vztest::responder().answers; }

    // A value dialog: exactly `values` of its range chosen, then OK (or Cancel); `look` sees it
    // as shown.
    template <class Dialog>
    static void queue_values(Dialog* dialog, std::vector<int32_t> values, bool ok, std::function<void(Dialog&)> look,
                             void (Dialog::*set)(int32_t, bool))
    {
        // The hook runs long after this function has returned, so it holds copies of the arguments
        // instead of references.
        hooks().push_back([=](QDialog& d) {
            EXPECT_EQ(&d, dialog);
            auto& c = static_cast<Dialog&>(d);
            // The look comes before the selection is changed, as it is meant to see what the
            // caller preselected.
            if (look)
                look(c);
            // Values not asked for are switched off as well, so a preselection does not leak into
            // the result. Values outside lo..hi are not touched, which the test for modifying a
            // custom entry relies on.
            for (int32_t v = c.lo; v <= c.hi; ++v)
                (c.*set)(v, contains(values, v));
            // The selection has already been changed at this point, so a caller that read it in
            // spite of Cancel would be caught.
            if (!ok)
                return int(QDialog::Rejected);
            // OK is really clicked, so the dialog's own checks run, and the hook returns the
            // result they leave.
            QTest::mouseClick(c.b_ok, Qt::LeftButton);
            return c.result();
        });
    }
    static void queue_choice(std::vector<int32_t> values, bool ok = true,
                             std::function<void(Tf_getchoiceextend&)> look = {})
    {
        // The two value dialogs name their setter differently, so it is passed as a member pointer
        // and the rest of the hook is shared.
        queue_values(f_getchoiceextend, std::move(values), ok, std::move(look), &Tf_getchoiceextend::set_chosen);
    }
    static void queue_plus(std::vector<int32_t> values, bool ok = true,
                           std::function<void(Tf_getchoiceextend_plus&)> look = {})
    {
        queue_values(f_getchoiceextend_plus, std::move(values), ok, std::move(look), &Tf_getchoiceextend_plus::set_checked);
    }
    // The group dialog: `numbers` checked, `counts` picked with "  ...  ", 容错 as given.
    static void queue_group(std::vector<int32_t> numbers, std::vector<int32_t> counts, bool rc, bool ok = true,
                            std::function<void(Tf_selfcond&)> look = {})
    {
        hooks().push_back([=](QDialog& d) {
            EXPECT_EQ(&d, f_selfcond);
            auto& s = static_cast<Tf_selfcond&>(d);
            if (look)
                look(s);
            // When an entry is modified the dialog comes up with the old numbers, so they are
            // cleared before the new ones are set.
            s.set_all_items(false);
            for (int32_t n : numbers)
                s.set_item_checked(n, true);
            // This opens the value dialog inside the running hook. The call comes back only after
            // the next queued hook has answered it, so the counts are in place before OK is
            // clicked.
            QTest::mouseClick(s.b_choosegs, Qt::LeftButton);
            s.cb_selfcondrc->setChecked(rc);
            if (!ok)
                return int(QDialog::Rejected);
            QTest::mouseClick(s.b_ok, Qt::LeftButton);
            return s.result();
        });
        // Queued second because the hooks are used in the order they were pushed: the group dialog
        // takes the first, and the value dialog opened from within it takes this one.
        queue_choice(counts);
    }
    static void queue_tails(std::vector<int32_t> digits, std::vector<int32_t> counts, bool rc, bool onlyone)
    {
        hooks().push_back([=](QDialog& d) {
            EXPECT_EQ(&d, f_wsset);
            auto& w = static_cast<Tf_wsset&>(d);
            // Nothing is cleared first, because this dialog starts each show without checked
            // tails.
            for (int32_t t : digits)
                w.set_item_checked(t, true);
            QTest::mouseClick(w.b_choosegs, Qt::LeftButton);
            w.cb_selfcond_ws_rc->setChecked(rc);
            w.cb_onlyone->setChecked(onlyone);
            QTest::mouseClick(w.b_ok, Qt::LeftButton);
            return w.result();
        });
        queue_choice(counts);
    }

    void expect_cursor_home() const
    {
        // The issue is compared along with the record number, so a cursor whose number is put back
        // but whose fields belong to another draw would be noticed.
        EXPECT_EQ(dm.recno(), 1000);
        EXPECT_EQ(dm.fieldvalue(tdrawrec::issue), home_issue);
    }
    void check_master(QCheckBox* box, void (Tf_zh::*click)())
    {
        // setChecked does not emit clicked, so the click handler is called by hand to enable the
        // page.
        box->setChecked(true);
        (f.get()->*click)();
    }
    void check_all_masters()
    {
        check_master(f->cb_selfzb, &Tf_zh::cb_selfzbClick);
        check_master(f->cb_selfcond, &Tf_zh::cb_selfcondClick);
        check_master(f->cb_wsset, &Tf_zh::cb_wssetClick);
    }

    // Declared before the tab, so the history is in place before the tab is made and is released
    // after it.
    choicetest::history_in_dm history;
    std::unique_ptr<Tf_zh> f;
    int32_t home_issue = 0;
};

// ---- number pickers ----

TEST_F(lists_test, pickers_preselect_the_flags_lock_three_tests_and_show_the_choice)
{
    // Member pointers let one body run for both pickers. The flag arrays are indexed by the number
    // itself, so slot 0 is unused, and a chosen number is stored as -1. The list index -2 or -1
    // tells the value dialog which of the two flag arrays to preselect.
    struct picker {
        const char* what;
        QPushButton* Tf_zh::*button;
        QPlainTextEdit* Tf_zh::*memo;
        std::array<int32_t, tzh_state::main_room + 1> tzh_state::*flags;
        int32_t listindex;
    };
    const picker pickers[] = {
        {"selectable", &Tf_zh::b_zqkxhm, &Tf_zh::m_zqkxhm, &tzh_state::kxflag, -2},
        {"fixed", &Tf_zh::b_zqdm, &Tf_zh::m_zqdm, &tzh_state::dmflag, -1},
    };
    f->show();  // the memos take real clicks
    for (const picker& p : pickers) {
        SCOPED_TRACE(p.what);
        auto& flags = f.get()->*p.flags;
        flags.fill(0);
        // The two numbers set by hand include 33, the last of the pool, so a preselection that
        // stops one short would be seen.
        flags[4] = -1;
        flags[33] = -1;
        // The button goes first and the memo second. The second opening therefore finds what the
        // first one chose, which is why the expected preselection changes from 4 and 33 to 3, 10
        // and 25.
        for (bool by_memo : {false, true}) {
            struct seen_t {
                // The start values of lo, hi and the switches are the opposite of what is
                // expected, so a look that never ran cannot pass.
                int32_t listindex = 0, lo = 0, hi = 0, recno = 0;
                std::vector<int32_t> chosen;
                bool assistant = true, change = true, twojz = true, group = false;
            } seen;
            queue_choice({3, 10, 25}, true, [&seen](Tf_getchoiceextend& c) {
                // Copied while the dialog is open, since the picker enables the three controls
                // again as soon as it closes.
                seen = {c.listindex, c.lo, c.hi, dm.recno(), c.chosen_values(), c.b_filterzs->isEnabled(),
                        c.GroupBox1->cb_change->isEnabled(), c.GroupBox1->cb_twojz->isEnabled(),
                        c.GroupBox1->isVisibleTo(&c)};
            });
            if (by_memo) {
                QPlainTextEdit* memo = f.get()->*p.memo;
                QTest::mouseClick(memo->viewport(), Qt::LeftButton);
            } else {
                (f.get()->*p.button)->click();
            }
            ASSERT_TRUE(hooks().empty());
            EXPECT_EQ(seen.listindex, p.listindex);
            EXPECT_EQ(seen.lo, 1);
            EXPECT_EQ(seen.hi, 33);
            EXPECT_EQ(seen.recno, dm.recordcount());  // the picker works at the latest draw
            EXPECT_EQ(seen.chosen, by_memo ? (std::vector<int32_t>{3, 10, 25}) : (std::vector<int32_t>{4, 33}));
            EXPECT_FALSE(seen.assistant);
            EXPECT_FALSE(seen.change);
            EXPECT_FALSE(seen.twojz);
            EXPECT_TRUE(seen.group);
            EXPECT_EQ((f.get()->*p.memo)->toPlainText(), QStringLiteral("3  10  25  "));
            // The whole pool is compared, so the old choices 4 and 33 must have gone back to 0.
            for (int32_t n = 1; n <= 33; ++n)
                EXPECT_EQ(flags[size_t(n)], n == 3 || n == 10 || n == 25 ? -1 : 0) << n;
            // The same dialog serves the other callers, which need these controls, so the lock may
            // last only for this one use.
            EXPECT_TRUE(f_getchoiceextend->b_filterzs->isEnabled());
            EXPECT_TRUE(f_getchoiceextend->GroupBox1->cb_change->isEnabled());
            EXPECT_TRUE(f_getchoiceextend->GroupBox1->cb_twojz->isEnabled());
            expect_cursor_home();
        }

        // Cancel changes nothing and still puts everything back.
        queue_choice({1, 2}, false);
        (f.get()->*p.button)->click();
        EXPECT_EQ((f.get()->*p.memo)->toPlainText(), QStringLiteral("3  10  25  "));
        EXPECT_EQ(flags[1], 0);
        EXPECT_TRUE(f_getchoiceextend->b_filterzs->isEnabled());
        expect_cursor_home();
    }
    f->hide();
    EXPECT_TRUE(vztest::responder().log.empty());

    // A reset shows every number with two digits again.
    f->reset_conds();
    EXPECT_TRUE(f->m_zqkxhm->toPlainText().startsWith(QStringLiteral("01  02  03  ")));
}

TEST_F(lists_test, more_than_six_fixed_numbers_leave_none)
{
    // Six is the largest number accepted; the seventh below tips it over.
    queue_choice({1, 2, 3, 4, 5, 6});
    f->b_zqdm->click();
    EXPECT_EQ(f->m_zqdm->toPlainText(), QStringLiteral("1  2  3  4  5  6  "));
    EXPECT_TRUE(vztest::responder().log.empty());

    queue_choice({1, 2, 3, 4, 5, 6, 7});
    f->b_zqdm->click();
    EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("选择红号胆码不能大于6个")});
    // The refusal drops the six fixed numbers chosen before as well: the memo is empty and the
    // flags are 0, so the earlier choice does not come back.
    EXPECT_TRUE(f->m_zqdm->toPlainText().isEmpty());
    for (int32_t n = 1; n <= 33; ++n)
        EXPECT_EQ(f->dmflag[size_t(n)], 0) << n;
    for (int32_t n = 1; n <= 33; ++n)
        EXPECT_EQ(f->kxflag[size_t(n)], -1) << n;  // the selectable numbers are not touched
    expect_cursor_home();
}

// ---- the lines ----

TEST_F(lists_test, every_kind_of_entry_shows_its_line)
{
    struct row {
        std::function<void()> add;
        QListWidget* Tf_zh::*box;
        const char* line;
    };
    // Each number in a line is followed by two blanks. The group 9, 1, 5 comes out as 1, 5, 9,
    // since numbers are sorted when they are stored. 容错 is shown only with tolerance, and the
    // remark about equal tails only when a tail counts once.
    const row rows[] = {
        {[] { append_selfzb_entry(QStringLiteral("F"), seq({3, 5}), true); }, &Tf_zh::lb_selfzb, "F  容错  取值: 3  5  "},
        {[] { append_selfzb_entry(QStringLiteral("  z_hz%7 "), seq({}), false); }, &Tf_zh::lb_selfzb, "z_hz%7  取值: "},
        {[] { append_selfzb_entry(QStringLiteral("G"), seq({-3, 1500}), false); }, &Tf_zh::lb_selfzb, "G  取值: -3  1500  "},
        {[] { add_group_condition({9, 1, 5}, seq({0, 1}), true); }, &Tf_zh::lb_selfcond,
         "号码组: 1  5  9  ;出现个数: 0  1  容错"},
        {[] { add_group_condition({33}, seq({1}), false); }, &Tf_zh::lb_selfcond, "号码组: 33  ;出现个数: 1  "},
        {[] { add_tail_condition({1, 3}, seq({1, 2}), true, true); }, &Tf_zh::lb_wsset,
         "尾号组: 1  3  ;出现个数: 1  2  容错(相同尾数仅计算一次)"},
        {[] { add_tail_condition({1, 3}, seq({1, 2}), false, true); }, &Tf_zh::lb_wsset,
         "尾号组: 1  3  ;出现个数: 1  2  (相同尾数仅计算一次)"},
        {[] { add_tail_condition({0}, seq({0}), true, false); }, &Tf_zh::lb_wsset, "尾号组: 0  ;出现个数: 0  容错"},
        {[] { add_tail_condition({7}, seq({2}), false, false); }, &Tf_zh::lb_wsset, "尾号组: 7  ;出现个数: 2  "},
    };
    for (const row& r : rows) {
        QListWidget* box = f.get()->*r.box;
        // Several rows add to the same box, so the new line is looked for at the old count.
        const int before = box->count();
        r.add();
        ASSERT_EQ(box->count(), before + 1) << r.line;
        EXPECT_EQ(box->item(before)->text(), QString::fromUtf8(r.line));
    }
    EXPECT_EQ(selfzb.nodes[2].gs, QStringLiteral("z_hz%7"));  // stored trimmed
    // The line written by a modification is spaced differently from the one an append shows:
    // single blanks around 容错 and none after the colon.
    EXPECT_EQ(selfzb_modify_line(1), QStringLiteral("F 容错 取值:3  5  "));
    EXPECT_EQ(selfzb_modify_line(2), QStringLiteral("z_hz%7 取值:"));
    // Custom entry k keeps its values in condlists[800 + k], so the first uses 801 and the third
    // 803. Negative values and values over 1000 are stored as they come.
    EXPECT_EQ(list_values(condlists[801]), (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(list_values(condlists[803]), (std::vector<int32_t>{-3, 1500}));
    EXPECT_EQ(selfcond.nodes[1].count, 3);
    // Entries are counted from 1, but the numbers inside an entry from 0, so the sorted group 1,
    // 5, 9 fills hm[0] to hm[2].
    EXPECT_EQ(selfcond.nodes[1].hm[0], 1);
    EXPECT_EQ(selfcond.nodes[1].hm[2], 9);
    EXPECT_EQ(wsset.nodes[1].onlyone, 1);
    EXPECT_EQ(wsset.nodes[3].onlyone, 0);
    EXPECT_EQ(wsset.nodes[3].rc, 1);
    EXPECT_TRUE(vztest::responder().log.empty());
}

// ---- the published appends ----

TEST_F(lists_test, addforselfzb_picks_the_values_asks_for_tolerance_and_tells_the_user)
{
    // Blanks only: nothing is shown at all.
    f->addforselfzb(QStringLiteral("   "), 0, 999);
    EXPECT_EQ(vztest::responder().unanswered, 0);
    EXPECT_TRUE(vztest::responder().log.empty());
    EXPECT_EQ(selfzb.count, 0);

    struct seen_t {
        int32_t lo = 0, hi = 0, cur = 0, recno = 0;
        QString code, formula;
        std::vector<int32_t> checked;
    } seen;
    // A code left by another screen is put here on purpose. It must be empty while the value
    // dialog is open, with the formula in its place, or the filter assistant would have two
    // indicators to choose from.
    cur_zb_code = QStringLiteral("z_hz");
    queue_plus({3, 5}, true, [&seen](Tf_getchoiceextend_plus& c) {
        seen = {c.lo, c.hi, c.curvalue, dm.recno(), cur_zb_code, cur_zb_formula, c.checked_values()};
    });
    // Answers the tolerance question, which comes up only after the value dialog has been
    // accepted.
    answers().push_back(platform::answer::yes);
    f->addforselfzb(QStringLiteral("F"), 0, 999);
    EXPECT_EQ(seen.lo, 0);
    EXPECT_EQ(seen.hi, 999);
    EXPECT_EQ(seen.recno, dm.recordcount());
    EXPECT_EQ(seen.code, QString());
    EXPECT_EQ(seen.formula, QStringLiteral("F"));
    EXPECT_TRUE(seen.checked.empty());
    ASSERT_EQ(selfzb.count, 1);
    EXPECT_EQ(list_values(condlists[801]), (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(selfzb.nodes[1].rc, 1);
    // The append also ticks the page's master box and enables 添加, though the page was off before.
    EXPECT_TRUE(f->cb_selfzb->isChecked());
    EXPECT_TRUE(f->b_addselfzb->isEnabled());
    EXPECT_EQ(box_lines(f->lb_selfzb), QStringList{QStringLiteral("F  容错  取值: 3  5  ")});
    // Two boxes in a fixed order: the question first, then the report, which already contains 容错
    // and so depends on the answer.
    ASSERT_EQ(vztest::responder().log.size(), 2u);
    EXPECT_EQ(vztest::responder().log[0].caption, QStringLiteral("容错选择"));
    EXPECT_EQ(vztest::responder().log[0].text, QStringLiteral("是否进行容错?"));
    EXPECT_EQ(vztest::responder().log[1].text,
              QStringLiteral("过滤条件设置结果是：F  容错  取值: 3  5  。现已成功导出到超强组号的自定义指标条件中"));

    // No: an entry without tolerance. Cancel: nothing.
    vztest::responder().clear();
    // The two ends of the range are picked, so a loop that leaves out either bound would lose one.
    queue_plus({0, 999});
    answers().push_back(platform::answer::no);
    f->addforselfzb(QStringLiteral("z_hz "), 0, 999);
    ASSERT_EQ(selfzb.count, 2);
    EXPECT_EQ(selfzb.nodes[2].rc, 0);
    EXPECT_EQ(f->lb_selfzb->item(1)->text(), QStringLiteral("z_hz  取值: 0  999  "));
    vztest::responder().clear();
    queue_plus({4}, false);
    f->addforselfzb(QStringLiteral("z_kd"), 0, 999);
    EXPECT_EQ(selfzb.count, 2);
    EXPECT_EQ(f->lb_selfzb->count(), 2);
    // The tolerance question must not come after Cancel, so the log stays empty.
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST_F(lists_test, an_unevaluable_formula_still_opens_the_value_dialog)
{
    struct row {
        const char* formula;
        // Set for the formula that divides by zero. The test does not evaluate that one itself,
        // and the dialog is expected to get 0 as its current value.
        bool raises;
    };
    check_master(f->cb_selfzb, &Tf_zh::cb_selfzbClick);
    for (const row& r : {row{"z_hz+", false}, row{"+z_hz", false}, row{"z_hz/(z_num1-z_num1)", true}, row{"z_hz", false}}) {
        SCOPED_TRACE(r.formula);
        const QString formula = QString::fromLatin1(r.formula);
        int32_t expected = 0;
        // The expected value is taken at the latest draw, where both ways into the dialog
        // evaluate. The cursor then goes back to 1000, so the tested code has to move there by
        // itself.
        dm.last();
        if (!r.raises) {
            // For an unreadable formula the evaluator's refusal is ignored here and the number it
            // leaves is compared, so the dialog must show the same number.
            tgs g;
            g.calc(formula, expected, dm);
        }
        dm.setrecno(1000);
        // -1 is a marker: a hook that did not run would leave it and fail the comparison.
        int32_t cur = -1;
        queue_plus({}, false, [&cur](Tf_getchoiceextend_plus& c) { cur = c.curvalue; });
        f->addforselfzb(formula, 0, 999);
        EXPECT_TRUE(hooks().empty());
        EXPECT_EQ(cur, expected);

        // The same formula goes through the tab's own 取值 button, which must come to the same
        // current value.
        f->e_selfzb->setText(formula);
        cur = -1;
        queue_plus({}, false, [&cur](Tf_getchoiceextend_plus& c) { cur = c.curvalue; });
        f->b_selfzb->click();
        EXPECT_EQ(cur, expected);
    }
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST_F(lists_test, addforselfcond_appends_the_group_and_tells_the_user)
{
    // A selection left from an earlier use is reset before the dialog shows.
    f_selfcond->set_item_checked(20, true);
    // These are the settings of a use without counts: the picker is hidden and needcounts 0 lets
    // OK pass without them. The append has to undo both, because its condition needs counts.
    f_selfcond->set_count_picker_visible(false);
    f_selfcond->needcounts = 0;
    struct seen_t {
        bool visible = false, leftover = true;
        int32_t needcounts = 0;
    } seen;
    // The numbers go in as 9, 5, 1 and must appear as 1, 5, 9 in the line and in the message.
    queue_group({9, 5, 1}, {0, 1}, true, true, [&seen](Tf_selfcond& s) {
        seen = {s.e_choosegs->isVisibleTo(&s) && s.b_choosegs->isVisibleTo(&s) && s.label_choosegs->isVisibleTo(&s),
                s.item_checked(20), s.needcounts};
    });
    f->addforselfcond();
    EXPECT_TRUE(seen.visible);
    EXPECT_FALSE(seen.leftover);
    EXPECT_EQ(seen.needcounts, -1);
    ASSERT_EQ(selfcond.count, 1);
    EXPECT_EQ(list_values(*selfcond.nodes[1].qz), (std::vector<int32_t>{0, 1}));
    const QString line = QStringLiteral("号码组: 1  5  9  ;出现个数: 0  1  容错");
    EXPECT_EQ(box_lines(f->lb_selfcond), QStringList{line});
    EXPECT_EQ(vztest::responder().texts(),
              QStringList{QStringLiteral("过滤条件设置结果是：") + line + QStringLiteral("。现已成功导出到超强组号的自设条件中")});
    // The append switches the page on by itself, so the new condition takes effect and 增加 can be
    // used directly afterwards.
    EXPECT_TRUE(f->cb_selfcond->isChecked());
    EXPECT_TRUE(f->b_addanyzh->isEnabled());

    // Cancel changes nothing.
    vztest::responder().clear();
    queue_group({2}, {3}, false, false);
    f->addforselfcond();
    EXPECT_EQ(selfcond.count, 1);
    EXPECT_EQ(f->lb_selfcond->count(), 1);
    EXPECT_TRUE(vztest::responder().log.empty());

    // The tab's own 增加 appends without a message.
    queue_group({2, 4}, {2}, false);
    // This takes the same route through the two dialogs as addforselfcond, but the user is already
    // on the page, so no report is shown.
    f->b_addanyzh->click();
    EXPECT_EQ(box_lines(f->lb_selfcond).last(), QStringLiteral("号码组: 2  4  ;出现个数: 2  "));
    EXPECT_TRUE(vztest::responder().log.empty());
}

// ---- the tab's own commands ----

TEST_F(lists_test, a_formula_the_evaluator_cannot_read_is_refused_as_a_condition)
{
    check_master(f->cb_selfzb, &Tf_zh::cb_selfzbClick);
    f->e_selfzb->setText(QStringLiteral("z_hz"));
    // One good entry is put in first, as the yardstick: each refusal below must leave its count,
    // line and formula alone.
    queue_plus({100});
    f->b_selfzb->click();
    f->b_addselfzb->click();
    ASSERT_EQ(selfzb.count, 1);
    const QStringList lines = box_lines(f->lb_selfzb);

    for (const char* typed : {"z_hw+", "foo(1)", "(z_hz", "z_hz*/2"}) {
        SCOPED_TRACE(typed);
        const QString formula = QString::fromLatin1(typed);
        dm.last();
        tgs g;
        int32_t value = 0;
        // Makes sure that the evaluator itself refuses the text. Its error message is the second
        // half of the one the tab must show.
        ASSERT_FALSE(g.calc(formula, value, dm));
        vztest::responder().clear();
        // Cleared first because the refusal keeps the text, and the next formula would otherwise
        // be typed behind the last one.
        f->e_selfzb->clear();
        QTest::keyClicks(f->e_selfzb, formula);
        // 取值 still offers the values; 添加 refuses the condition and keeps what was typed.
        queue_plus({1, 2});
        f->b_selfzb->click();
        EXPECT_TRUE(hooks().empty());
        f->b_addselfzb->click();
        EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("公式有误:") + g.error});
        EXPECT_EQ(selfzb.count, 1);
        EXPECT_EQ(box_lines(f->lb_selfzb), lines);
        EXPECT_EQ(f->e_selfzb->text(), formula);
        // The picked values stay on show too, so the user can correct the formula and press 添加
        // again without another 取值.
        EXPECT_EQ(f->e_selfzbqz->text(), QStringLiteral("1  2  "));
    }
    EXPECT_EQ(selfzb.nodes[1].gs, QStringLiteral("z_hz"));
}

TEST_F(lists_test, custom_entries_take_the_picked_values_until_picked_again)
{
    check_master(f->cb_selfzb, &Tf_zh::cb_selfzbClick);
    // 添加 without a formula adds nothing, even with values picked.
    f->e_selfzb->setText(QStringLiteral("  "));
    queue_plus({3, 5});
    f->b_selfzb->click();
    // zbvalues holds the picked values between 取值 and 添加; the edit beside it only shows them.
    EXPECT_EQ(list_values(f->zbvalues), (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(f->e_selfzbqz->text(), QStringLiteral("3  5  "));
    EXPECT_EQ(dm.recno(), dm.recordcount());  // 取值 leaves the cursor on the latest draw
    f->b_addselfzb->click();
    EXPECT_EQ(selfzb.count, 0);
    EXPECT_EQ(f->lb_selfzb->count(), 0);

    QString formula;
    f->e_selfzb->setText(QStringLiteral(" z_hz%7 "));
    // The dialog offers 0..1000 here, and the formula reaches it without the blanks that were
    // typed around it.
    queue_plus({1, 2, 1000}, true, [&formula](Tf_getchoiceextend_plus& c) {
        formula = cur_zb_formula;
        EXPECT_EQ(c.lo, 0);
        EXPECT_EQ(c.hi, 1000);
    });
    f->b_selfzb->click();
    EXPECT_EQ(formula, QStringLiteral("z_hz%7"));
    f->cb_selfzbrc->setChecked(true);
    f->b_addselfzb->click();
    EXPECT_TRUE(f->e_selfzb->text().isEmpty());
    EXPECT_TRUE(f->e_selfzbqz->text().isEmpty());
    // The tolerance box is cleared by each successful 添加, so the second entry gets no 容错 unless it
    // is ticked again.
    EXPECT_FALSE(f->cb_selfzbrc->isChecked());
    f->e_selfzb->setText(QStringLiteral("z_kd"));
    f->b_addselfzb->click();  // no 取值 in between: the same values again
    ASSERT_EQ(selfzb.count, 2);
    EXPECT_EQ(list_values(condlists[801]), (std::vector<int32_t>{1, 2, 1000}));
    // 添加 empties the edit that shows the values but not zbvalues, so the second entry gets 1, 2
    // and 1000 although none are shown.
    EXPECT_EQ(list_values(condlists[802]), (std::vector<int32_t>{1, 2, 1000}));
    EXPECT_EQ(box_lines(f->lb_selfzb),
              (QStringList{QStringLiteral("z_hz%7  容错  取值: 1  2  1000  "), QStringLiteral("z_kd  取值: 1  2  1000  ")}));
    EXPECT_TRUE(vztest::responder().log.empty());
}

// The three kinds go through one body with functions for adding and reading. Only entry 2 has
// tolerance and the values differ from entry to entry, so an entry that moves up with its
// neighbour's data is recognised.
TEST_F(lists_test, deleting_moves_the_later_entries_up_with_their_own_values)
{
    struct list_case {
        const char* what;
        QListWidget* Tf_zh::*box;
        QPushButton* Tf_zh::*del;
        std::function<void(int32_t)> add;  // entry i of three
        std::function<int32_t()> count;
        std::function<std::vector<int32_t>(int32_t)> values;
        std::function<int32_t(int32_t)> rc;
    };
    const list_case cases[] = {
        {"custom", &Tf_zh::lb_selfzb, &Tf_zh::b_deleteselfzb,
         [](int32_t i) { append_selfzb_entry(QStringLiteral("f%1").arg(i), seq({i, 10 * i}), i == 2); },
         [] { return selfzb.count; }, [](int32_t k) { return list_values(*selfzb.nodes[size_t(k)].qz); },
         [](int32_t k) { return int32_t(selfzb.nodes[size_t(k)].rc); }},
        {"group", &Tf_zh::lb_selfcond, &Tf_zh::b_selfcondsub,
         [](int32_t i) { add_group_condition({i, i + 10}, seq({i}), i == 2); }, [] { return int32_t(selfcond.count); },
         [](int32_t k) { return list_values(*selfcond.nodes[size_t(k)].qz); },
         [](int32_t k) { return int32_t(selfcond.nodes[size_t(k)].rc); }},
        {"tail", &Tf_zh::lb_wsset, &Tf_zh::b_wsset_delete,
         [](int32_t i) { add_tail_condition({i}, seq({i, 6}), i == 2, i != 3); }, [] { return int32_t(wsset.count); },
         [](int32_t k) { return list_values(*wsset.nodes[size_t(k)].qz); },
         [](int32_t k) { return int32_t(wsset.nodes[size_t(k)].rc); }},
    };
    check_all_masters();
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.what);
        QListWidget* box = f.get()->*c.box;
        for (int32_t i = 1; i <= 3; ++i)
            c.add(i);
        const QStringList lines = box_lines(box);
        const auto values2 = c.values(2), values3 = c.values(3);

        // Deleting row 0 makes entry 2 the first and entry 3 the second. Row r of a box belongs to
        // entry r + 1 of its list.
        box->setCurrentRow(0);
        (f.get()->*c.del)->click();
        ASSERT_EQ(c.count(), 2);
        EXPECT_EQ(box_lines(box), lines.mid(1));
        // Values and tolerance must move together: entry 2 brings its tolerance to position 1, and
        // position 2 takes over entry 3 without any.
        EXPECT_EQ(c.values(1), values2);
        EXPECT_EQ(c.values(2), values3);
        EXPECT_EQ(c.rc(1), 1);
        EXPECT_EQ(c.rc(2), 0);

        // The last only lowers the count.
        box->setCurrentRow(1);
        (f.get()->*c.del)->click();
        EXPECT_EQ(c.count(), 1);
        // Of the three original lines only the second is left, which is mid(1, 1).
        EXPECT_EQ(box_lines(box), lines.mid(1, 1));
        EXPECT_EQ(c.values(2), values3);  // stale, above the count
    }
    EXPECT_EQ(selfzb.nodes[1].gs, QStringLiteral("f2"));
    EXPECT_EQ(wsset.nodes[1].onlyone, 1);
    EXPECT_EQ(selfzb.nodes[1].qz, &condlists[801]);  // each entry keeps its own list
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST_F(lists_test, delete_and_modify_without_a_selection_say_so_and_change_nothing)
{
    // Each list gets one entry, so a button that fell back on the first row for want of a
    // selection would change or delete it.
    append_selfzb_entry(QStringLiteral("F"), seq({3}), false);
    add_group_condition({1}, seq({1}), false);
    add_tail_condition({1}, seq({1}), false, true);
    check_all_masters();
    const struct {
        QPushButton* Tf_zh::*button;
        const char* message;
    } rows[] = {
        {&Tf_zh::b_deleteselfzb, "请先在自定义指标列表框中选择一项要删除的条件"},
        {&Tf_zh::b_selfzb_modify, "请先在自定义指标列表框中选择一项要修改的条件"},
        {&Tf_zh::b_selfcondsub, "请先在中间的列表框中选择一项要删除的数据"},
        {&Tf_zh::b_selfcond_modify, "请先在中间的列表框中选择一项要修改的数据"},
        {&Tf_zh::b_wsset_delete, "请先在中间的列表框中选择一项要删除的数据"},
    };
    for (const auto& r : rows) {
        vztest::responder().clear();
        (f.get()->*r.button)->click();
        EXPECT_EQ(vztest::responder().texts(), QStringList{QString::fromUtf8(r.message)});
        EXPECT_EQ(vztest::responder().unanswered, 0);  // no dialog was shown
    }
    EXPECT_EQ(selfzb.count, 1);
    EXPECT_EQ(selfcond.count, 1);
    EXPECT_EQ(wsset.count, 1);
    EXPECT_EQ(f->lb_selfzb->count() + f->lb_selfcond->count() + f->lb_wsset->count(), 3);
}

TEST_F(lists_test, modifying_a_custom_entry_rewrites_its_values_tolerance_and_line)
{
    // -4 and 1500 cannot be picked in this dialog, whose range is 0..1000, while 3 and 5 can.
    append_selfzb_entry(QStringLiteral("F"), seq({-4, 3, 5, 1500}), false);
    append_selfzb_entry(QStringLiteral("G"), seq({7}), false);
    check_all_masters();
    f->lb_selfzb->setCurrentRow(0);
    struct seen_t {
        std::vector<int32_t> checked;
        bool kept_1500 = false;
        int32_t lo = 0, hi = 0, recno = 0;
        QString formula;
    } seen;
    queue_plus({5, 8}, true, [&seen](Tf_getchoiceextend_plus& c) {
        // 1500 is asked for separately, since the list of checked values shows only 3 and 5. The
        // dialog has an item for it but none for -4, so the negative value has to be kept apart
        // from the selection.
        seen = {c.checked_values(), c.checked(1500), c.lo, c.hi, dm.recno(), cur_zb_formula};
    });
    answers().push_back(platform::answer::yes);
    f->b_selfzb_modify->click();
    EXPECT_EQ(seen.checked, (std::vector<int32_t>{3, 5}));
    EXPECT_TRUE(seen.kept_1500);
    EXPECT_EQ(seen.lo, 0);
    EXPECT_EQ(seen.hi, 1000);
    EXPECT_EQ(seen.recno, dm.recordcount());
    EXPECT_EQ(seen.formula, QStringLiteral("F"));
    // Values another screen sent outside 0..1000 stay.
    EXPECT_EQ(list_values(condlists[801]), (std::vector<int32_t>{-4, 5, 8, 1500}));
    EXPECT_EQ(selfzb.nodes[1].gs, QStringLiteral("F"));
    EXPECT_EQ(selfzb.nodes[1].rc, 1);
    EXPECT_EQ(box_lines(f->lb_selfzb),
              (QStringList{QStringLiteral("F 容错 取值:-4  5  8  1500  "), QStringLiteral("G  取值: 7  ")}));
    EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("是否容错？如果容错，请选yes;如果不容错，请选no")});

    // Cancel leaves the entry as it was.
    f->lb_selfzb->setCurrentRow(1);
    // The hook has already picked 1 when it cancels, so 7 in the list shows that the dialog's
    // selection was not read.
    queue_plus({1}, false);
    f->b_selfzb_modify->click();
    EXPECT_EQ(list_values(condlists[802]), (std::vector<int32_t>{7}));
    EXPECT_EQ(f->lb_selfzb->item(1)->text(), QStringLiteral("G  取值: 7  "));
}

TEST_F(lists_test, modifying_a_group_loads_it_into_the_dialog_and_rewrites_it)
{
    add_group_condition({1, 5, 9}, seq({0, 1}), true);
    add_group_condition({2}, seq({1}), false);
    check_all_masters();
    f->lb_selfcond->setCurrentRow(0);
    struct seen_t {
        std::vector<int32_t> numbers, counts;
        QString counts_text;
        bool rc = false;
    } seen;
    queue_group({2, 3}, {4}, false, true, [&seen](Tf_selfcond& s) {
        seen = {s.checked_items(), list_values(s.counts), s.e_choosegs->text(), s.cb_selfcondrc->isChecked()};
    });
    f->b_selfcond_modify->click();
    EXPECT_EQ(seen.numbers, (std::vector<int32_t>{1, 5, 9}));
    EXPECT_EQ(seen.counts, (std::vector<int32_t>{0, 1}));
    // Loaded counts are shown with one blank behind each; freshly picked ones get two, as in the
    // test of the group dialog.
    EXPECT_EQ(seen.counts_text, QStringLiteral("0 1 "));
    EXPECT_TRUE(seen.rc);
    EXPECT_EQ(selfcond.count, 2);
    // The group shrinks from three numbers to two, so the stored length has to be rewritten along
    // with the numbers.
    EXPECT_EQ(selfcond.nodes[1].count, 2);
    EXPECT_EQ(selfcond.nodes[1].rc, 0);
    EXPECT_EQ(box_lines(f->lb_selfcond),
              (QStringList{QStringLiteral("号码组: 2  3  ;出现个数: 4  "), QStringLiteral("号码组: 2  ;出现个数: 1  ")}));

    f->lb_selfcond->setCurrentRow(1);
    // The cancelled dialog holds a complete other group, with counts and tolerance, and none of it
    // may reach the entry.
    queue_group({7}, {0}, true, false);
    f->b_selfcond_modify->click();
    EXPECT_EQ(f->lb_selfcond->item(1)->text(), QStringLiteral("号码组: 2  ;出现个数: 1  "));
    EXPECT_EQ(list_values(*selfcond.nodes[2].qz), (std::vector<int32_t>{1}));
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST_F(lists_test, the_tail_page_adds_through_its_dialog_and_forgets_when_unchecked)
{
    check_master(f->cb_wsset, &Tf_zh::cb_wssetClick);
    // The tails are checked as 3, 1 and stored in rising order, which the two checks on ws below
    // confirm.
    queue_tails({3, 1}, {1, 2}, true, true);
    f->b_wsset_add->click();
    EXPECT_EQ(box_lines(f->lb_wsset), QStringList{QStringLiteral("尾号组: 1  3  ;出现个数: 1  2  容错(相同尾数仅计算一次)")});
    ASSERT_EQ(wsset.count, 1);
    EXPECT_EQ(wsset.nodes[1].ws[0], 1);
    EXPECT_EQ(wsset.nodes[1].ws[1], 3);

    // Real clicks are used because the handler has to run. The first one unticks the box and drops
    // the conditions; the second ticks it again and must find an empty list.
    f->cb_wsset->click();
    f->cb_wsset->click();
    EXPECT_TRUE(f->cb_wsset->isChecked());
    EXPECT_EQ(wsset.count, 0);
    EXPECT_EQ(f->lb_wsset->count(), 0);
    EXPECT_TRUE(vztest::responder().log.empty());
}

// ---- full lists and long formulas ----

TEST_F(lists_test, a_full_list_or_a_long_formula_is_refused_and_nothing_changes)
{
    // An append returns the position of the new entry, counted from 1, and 0 when it is refused.
    // Each list is filled exactly to its limit: 100, 200 and 20.
    for (int32_t i = 1; i <= 100; ++i)
        ASSERT_EQ(append_selfzb_entry(QStringLiteral("f%1").arg(i), seq({i}), false), i);
    // 1 + i % 33 stays within the pool: i = 32 gives 33 and i = 33 gives 1.
    for (int32_t i = 1; i <= 200; ++i)
        ASSERT_EQ(add_group_condition({1 + i % 33}, seq({1}), false), i);
    for (int32_t i = 1; i <= 20; ++i)
        ASSERT_EQ(add_tail_condition({i % 10}, seq({1}), false, true), i);
    // condlists[900] belongs to the hundredth custom entry. The copy shows later that a refused
    // append does not write over the last list.
    const std::vector<int32_t> list900 = list_values(condlists[900]);

    struct row {
        std::function<int32_t()> append;
        const char* message;
    };
    const row rows[] = {
        {[] { return append_selfzb_entry(QStringLiteral("z_hz"), seq({1}), false); }, "自定义指标条件已有100个，不能再添加"},
        {[] { return add_group_condition({1, 2}, seq({1}), false); }, "自设条件已有200个，不能再添加"},
        {[] { return add_tail_condition({1}, seq({1}), false, true); }, "尾数设置条件已有20个，不能再添加"},
    };
    for (const row& r : rows) {
        vztest::responder().clear();
        EXPECT_EQ(r.append(), 0);
        EXPECT_EQ(vztest::responder().texts(), QStringList{QString::fromUtf8(r.message)});
    }
    // The published append refuses before it asks anything.
    vztest::responder().clear();
    // This hook must stay unused, because the full list is reported before the value dialog opens.
    queue_plus({1});
    f->addforselfzb(QStringLiteral("z_hz"), 0, 999);
    EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("自定义指标条件已有100个，不能再添加")});
    // The unused value hook is still first in the queue. If the group dialog did open, it would be
    // given that hook, whose check of the dialog would fail.
    queue_group({1}, {1}, false);
    f->addforselfcond();
    EXPECT_EQ(vztest::responder().texts().last(), QStringLiteral("自设条件已有200个，不能再添加"));

    EXPECT_EQ(selfzb.count, 100);
    EXPECT_EQ(selfcond.count, 200);
    EXPECT_EQ(wsset.count, 20);
    EXPECT_EQ(f->lb_selfzb->count(), 100);
    EXPECT_EQ(f->lb_selfcond->count(), 200);
    EXPECT_EQ(f->lb_wsset->count(), 20);
    EXPECT_EQ(list_values(condlists[900]), list900);
    // A refused append must not tick the master box, which the successful one does.
    EXPECT_FALSE(f->cb_selfcond->isChecked());

    // 200 bytes of GBK fit; 201 do not, whether Chinese or ASCII makes them.
    empty_all_lists();
    // empty_all_lists leaves the box as it is, so its hundred lines are removed here. Otherwise
    // its count would no longer match the list in the checks below.
    f->lb_selfzb->clear();
    // The character takes two bytes in GBK, so a hundred of them make exactly 200; one ASCII digit
    // more makes 201.
    const QString chinese = QString(100, QChar(0x548C));  // 和
    struct formula_row {
        QString formula;
        bool fits;
    };
    const formula_row formulas[] = {
        {chinese, true},
        {QString(200, u'a'), true},
        {QStringLiteral("  ") + QString(200, u'a') + QStringLiteral("  "), true},  // trimmed first
        {chinese + u'1', false},
        {QString(201, u'a'), false},
    };
    for (const formula_row& r : formulas) {
        vztest::responder().clear();
        const int32_t before = selfzb.count;
        const int32_t n = append_selfzb_entry(r.formula, seq({1}), false);
        EXPECT_EQ(n != 0, r.fits) << r.formula.size();
        EXPECT_EQ(selfzb.count, before + (r.fits ? 1 : 0));
        EXPECT_EQ(f->lb_selfzb->count(), selfzb.count);
        EXPECT_EQ(vztest::responder().texts(),
                  r.fits ? QStringList{} : QStringList{QStringLiteral("公式太长：最多200个字节（一个汉字计两个字节），不能添加")});
    }
    // Four ASCII characters count one byte each and the Chinese one counts two, which makes 6.
    EXPECT_EQ(gbk_length(QStringLiteral("z_hz和")), 6);

    // The tab's 添加 keeps the edits when it is refused.
    check_master(f->cb_selfzb, &Tf_zh::cb_selfzbClick);
    f->e_selfzb->setText(QString(201, u'a'));
    f->b_addselfzb->click();
    EXPECT_EQ(f->e_selfzb->text().size(), 201);
    // Three of the five formulas fitted and were added, and the refused 添加 leaves it at three.
    EXPECT_EQ(selfzb.count, 3);
    EXPECT_EQ(f->lb_selfzb->count(), 3);
}

// ---- the dialogs ----

TEST_F(lists_test, group_dialog_quick_picks_fit_the_pool_and_ok_refuses_in_order)
{
    Tf_selfcond* s = f_selfcond;
    s->b_resetClick();
    ASSERT_EQ(s->clb_selfcond->count(), 33);
    EXPECT_EQ(s->clb_selfcond->item(0)->text(), QStringLiteral("1"));
    // The quick pick is found by its text, so the test does not depend on the order in the box.
    s->cb_quickchoose->setCurrentIndex(s->cb_quickchoose->findText(QStringLiteral("除四余零数")));
    // A pick replaces the one before and stops at the end of the pool: the next multiple of 4
    // after 32 would be 36, beyond 33.
    EXPECT_EQ(s->checked_items(), every(4, 32, 4));
    s->cb_quickchoose->setCurrentIndex(s->cb_quickchoose->findText(QStringLiteral("除三余二数")));
    EXPECT_EQ(s->checked_items(), every(2, 32, 3));
    s->cb_quickchoose->setCurrentIndex(s->cb_quickchoose->findText(QStringLiteral("除五余四数")));
    EXPECT_EQ(s->checked_items(), every(4, 29, 5));
    EXPECT_EQ(s->cb_quickchoose->count(), 12);
    QTest::mouseClick(s->b_allsel, Qt::LeftButton);
    EXPECT_EQ(s->checked_items(), every(1, 33));
    QTest::mouseClick(s->b_allnotsel, Qt::LeftButton);
    EXPECT_TRUE(s->checked_items().empty());

    // 复位 clears the numbers, the tolerance, the counts and the quick pick.
    s->set_item_checked(7, true);
    s->cb_selfcondrc->setChecked(true);
    // The stored counts and the text that shows them are set separately here, so the reset has to
    // clear both.
    s->counts.add(2);
    s->e_choosegs->setText(QStringLiteral("2  "));
    QTest::mouseClick(s->b_reset, Qt::LeftButton);
    EXPECT_TRUE(s->checked_items().empty());
    EXPECT_FALSE(s->cb_selfcondrc->isChecked());
    EXPECT_EQ(s->counts.count(), 0);
    EXPECT_TRUE(s->e_choosegs->text().isEmpty());
    EXPECT_EQ(s->cb_quickchoose->currentIndex(), -1);

    // OK: the missing counts first, then the missing numbers.
    struct row {
        std::vector<int32_t> numbers;
        std::vector<int32_t> counts;
        // -1 demands counts and 0 does without them. In the two rows without counts, the same
        // group of 1 and 2 is refused with -1 and accepted with 0.
        int32_t needcounts;
        const char* message;  // null: accepted
    };
    const row rows[] = {
        {{}, {}, -1, "未选择号码组应出现的次数"},
        {{1, 2}, {}, -1, "未选择号码组应出现的次数"},
        {{}, {1}, -1, "未选择号码"},
        {{}, {}, 0, "未选择号码"},
        {{1, 2}, {}, 0, nullptr},
        {{3}, {0, 6}, -1, nullptr},
    };
    for (const row& r : rows) {
        vztest::responder().clear();
        s->b_resetClick();
        s->needcounts = r.needcounts;
        for (int32_t n : r.numbers)
            s->set_item_checked(n, true);
        for (int32_t c : r.counts)
            s->counts.add(c);
        // The dialog keeps its last result between uses. It is set to Rejected so that an accepted
        // row cannot borrow the result of an earlier one.
        s->setResult(QDialog::Rejected);
        s->show();
        QTest::mouseClick(s->b_ok, Qt::LeftButton);
        if (r.message) {
            EXPECT_EQ(vztest::responder().texts(), QStringList{QString::fromUtf8(r.message)});
            EXPECT_EQ(s->result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(vztest::responder().log.empty());
            EXPECT_EQ(s->result(), QDialog::Accepted);
        }
        s->hide();
    }

    // The count picker: the value dialog on 0..6 without its rule group, nothing preselected.
    s->b_resetClick();
    struct seen_t {
        int32_t lo = 0, hi = 0, listindex = 0;
        bool group = true;
        std::vector<int32_t> chosen;
    } seen;
    queue_choice({0, 2, 6}, true, [&seen](Tf_getchoiceextend& c) {
        seen = {c.lo, c.hi, c.listindex, c.GroupBox1->isVisibleTo(&c), c.chosen_values()};
    });
    QTest::mouseClick(s->b_choosegs, Qt::LeftButton);
    EXPECT_EQ(seen.lo, 0);
    EXPECT_EQ(seen.hi, 6);
    // -1 and -2 would preselect the tab's number flags, and a list number from 0 up would
    // preselect that condition list, so the picker must pass something below -2.
    EXPECT_LT(seen.listindex, -2);
    EXPECT_FALSE(seen.group);
    EXPECT_TRUE(seen.chosen.empty());
    EXPECT_EQ(list_values(s->counts), (std::vector<int32_t>{0, 2, 6}));
    EXPECT_EQ(s->e_choosegs->text(), QStringLiteral("0  2  6  "));
    // Cancel keeps the counts that were picked before, instead of clearing them.
    queue_choice({1}, false);
    QTest::mouseClick(s->b_choosegs, Qt::LeftButton);
    EXPECT_EQ(list_values(s->counts), (std::vector<int32_t>{0, 2, 6}));

    // A type with 35 main numbers: the next use offers 1..35.
    red_max = 35;
    s->b_resetClick();
    ASSERT_EQ(s->clb_selfcond->count(), 35);
    EXPECT_EQ(s->clb_selfcond->item(34)->text(), QStringLiteral("35"));
    s->cb_quickchoose->setCurrentIndex(s->cb_quickchoose->findText(QStringLiteral("除四余零数")));
    EXPECT_EQ(s->checked_items(), every(4, 32, 4));
    s->cb_quickchoose->setCurrentIndex(s->cb_quickchoose->findText(QStringLiteral("除五余零数")));
    // 35 now belongs to the pick, while the multiples of 4 above still end at 32.
    EXPECT_EQ(s->checked_items(), every(5, 35, 5));
    red_max = 33;
    // The dialog is shared by the suite, so it is rebuilt for 33 numbers before the next test uses
    // it.
    s->b_resetClick();
    EXPECT_EQ(s->clb_selfcond->count(), 33);
}

TEST_F(lists_test, tail_dialog_starts_each_use_afresh_but_keeps_counting_once)
{
    Tf_wsset* w = f_wsset;
    ASSERT_EQ(w->cb1->count(), 10);
    EXPECT_EQ(w->cb1->item(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(w->cb1->item(9)->text(), QStringLiteral("9"));
    EXPECT_TRUE(w->cb_onlyone->isChecked());

    w->show();
    w->set_item_checked(3, true);
    w->counts.add(1);
    w->e_choosegs->setText(QStringLiteral("1  "));
    w->cb_selfcond_ws_rc->setChecked(true);
    w->cb_onlyone->setChecked(false);
    w->hide();
    // Showing the dialog is what clears tails, counts and tolerance. The choice to count equal
    // tails once survives, so it is set off before and must still be off afterwards.
    w->show();
    EXPECT_TRUE(w->checked_items().empty());
    EXPECT_EQ(w->counts.count(), 0);
    EXPECT_TRUE(w->e_choosegs->text().isEmpty());
    EXPECT_FALSE(w->cb_selfcond_ws_rc->isChecked());
    EXPECT_FALSE(w->cb_onlyone->isChecked());
    QTest::mouseClick(w->b_allsel, Qt::LeftButton);
    EXPECT_EQ(w->checked_items(), every(0, 9));
    QTest::mouseClick(w->b_reset, Qt::LeftButton);
    EXPECT_TRUE(w->checked_items().empty());
    w->hide();
    // As this box keeps its state between uses, it is put back by hand for the tests that follow.
    w->cb_onlyone->setChecked(true);

    // OK: the missing tails first, then the missing counts.
    struct row {
        std::vector<int32_t> digits;
        std::vector<int32_t> counts;
        const char* message;
    };
    // The order is the reverse of the group dialog's: with both missing, this one reports the
    // tails first.
    const row rows[] = {
        {{}, {1}, "未选择号码"},
        {{}, {}, "未选择号码"},
        {{3}, {}, "未选择尾号组应出现的次数"},
        {{3}, {0}, nullptr},
    };
    for (const row& r : rows) {
        vztest::responder().clear();
        w->setResult(QDialog::Rejected);
        w->show();
        // Tails and counts go in after the show, because the show would clear them. The group
        // dialog is filled before its show instead.
        for (int32_t d : r.digits)
            w->set_item_checked(d, true);
        for (int32_t c : r.counts)
            w->counts.add(c);
        QTest::mouseClick(w->b_ok, Qt::LeftButton);
        if (r.message) {
            EXPECT_EQ(vztest::responder().texts(), QStringList{QString::fromUtf8(r.message)});
            EXPECT_EQ(w->result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(vztest::responder().log.empty());
            EXPECT_EQ(w->result(), QDialog::Accepted);
        }
        w->hide();
    }
}

// ---- filter assistants ----

struct opening {
    QString title;
    int32_t qzfrom = 0, qzto = 0, recno = 0;
    QString code, formula;
    // One value for each draw, copied at the opening, because the next opening writes over the
    // same field in the store.
    std::vector<int32_t> values;
};

void expect_opening(std::vector<opening>& seen)
{
    // The hook keeps a reference to the caller's vector, so the vector has to live until the click
    // that opens the chart.
    vztest::responder().modal_hooks.push_back([&seen](QDialog& d) {
        EXPECT_EQ(&d, f_zbpxz);
        opening o{d.windowTitle(), f_zbpxz->qzfrom, f_zbpxz->qzto, dm.recno(), cur_zb_code, cur_zb_formula, {}};
        for (int32_t n = 1; n <= dm.recordcount(); ++n)
            o.values.push_back(dm.record(n)[tdrawrec::value]);
        seen.push_back(o);
        return int(QDialog::Rejected);
    });
}

TEST_F(lists_test, tail_assistant_counts_tails_once_or_every_number)
{
    // A store of its own: the draw 03 13 17 22 28 33 after two others.
    const int32_t draws[][7] = {{2020001, 1, 2, 4, 5, 6, 8}, {2020002, 3, 7, 13, 17, 23, 27}, {2020003, 3, 13, 17, 22, 28, 33}};
    // Empties the loaded history in memory; the three draws below take its place.
    dm.setrecordcount(0);
    for (const auto& d : draws) {
        dm.append();
        for (int i = 0; i < 7; ++i)
            dm.setfieldvalue(i, d[i]);
    }
    dm.setkey();
    dm.setrecno(2);
    Tf_wsset* w = f_wsset;
    w->show();
    w->set_item_checked(3, true);
    w->set_item_checked(7, true);
    std::vector<opening> seen;
    // An indicator code and a formula are set beforehand. Both must be empty when the chart opens,
    // since it draws the counts filled in by the dialog and not an indicator.
    cur_zb_code = QStringLiteral("z_hz");
    cur_zb_formula = QStringLiteral("z_kd");
    for (bool onlyone : {true, false}) {
        // Only this box changes between the two openings, so the different titles and values come
        // from it alone.
        w->cb_onlyone->setChecked(onlyone);
        expect_opening(seen);
        QTest::mouseClick(w->b_filterzs, Qt::LeftButton);
        EXPECT_EQ(dm.recno(), 2);
        EXPECT_EQ(dm.fieldvalue(tdrawrec::issue), 2020002);
    }
    w->hide();
    w->cb_onlyone->setChecked(true);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, QStringLiteral("尾号组：3,7, 的出现个数走势图（过滤助手）(相同尾数仅计算一次)"));
    EXPECT_EQ(seen[1].title, QStringLiteral("尾号组：3,7, 的出现个数走势图（过滤助手）"));
    // The first draw has neither tail 3 nor tail 7. The second has both, which counts 2. The third
    // has 3, 13 and 33 for one tail and 17 for the other, which is 2 again.
    EXPECT_EQ(seen[0].values, (std::vector<int32_t>{0, 2, 2}));
    // Counting every number, the second draw gives 6, as all its numbers end in 3 or 7, and the
    // third gives 4: three with tail 3 and one with tail 7.
    EXPECT_EQ(seen[1].values, (std::vector<int32_t>{0, 6, 4}));
    for (const opening& o : seen) {
        EXPECT_EQ(o.qzfrom, 0);
        // The axis runs to 6 in both ways of counting, the number of main numbers in a draw.
        EXPECT_EQ(o.qzto, 6);
        EXPECT_EQ(o.code, QString());
        EXPECT_EQ(o.formula, QString());
        EXPECT_EQ(o.recno, 1);  // 36 before the last, clamped to the first
    }
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST_F(lists_test, group_assistant_charts_the_hits_over_the_real_history)
{
    Tf_selfcond* s = f_selfcond;
    s->b_resetClick();
    // Numbers of one digit are chosen to show that the title pads them to two, unlike the lines of
    // the conditions.
    for (int32_t n : {1, 2, 3})
        s->set_item_checked(n, true);
    s->show();
    std::vector<opening> seen;
    expect_opening(seen);
    QTest::mouseClick(s->b_filterzs, Qt::LeftButton);
    s->hide();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, QStringLiteral("号码组：01,02,03, 的出现奖号个数走势图（过滤助手）"));
    EXPECT_EQ(seen[0].qzfrom, 0);
    EXPECT_EQ(seen[0].qzto, 6);
    // 36 draws before the last of 2513, which is record 2477.
    EXPECT_EQ(seen[0].recno, 2513 - 36);
    EXPECT_EQ(seen[0].code, QString());
    EXPECT_EQ(seen[0].formula, QString());
    ASSERT_EQ(seen[0].values.size(), 2513u);
    std::array<int, 7> spread{};
    for (int32_t n = 1; n <= 2513; ++n) {
        const tdrawrec& d = dm.record(n);
        int32_t hits = 0;
        // The hits are counted again straight from the six main numbers, independently of the
        // dialog's own count, and compared draw by draw.
        for (int i = 1; i <= 6; ++i)
            hits += d[i] >= 1 && d[i] <= 3;
        // Records are counted from 1 and the copied values from 0, hence n - 1.
        ASSERT_EQ(seen[0].values[size_t(n - 1)], hits) << n;
        ++spread[size_t(hits)];
    }
    // Draws without a hit and draws with two must both occur, or the comparison above could pass
    // on a column that hardly varies.
    EXPECT_GT(spread[0], 0);
    EXPECT_GT(spread[2], 0);
    // A group of three numbers can be hit at most three times, because the numbers of a draw
    // differ.
    EXPECT_EQ(spread[4] + spread[5] + spread[6], 0);
    expect_cursor_home();
    // Memory only: the draw file is as it was.
    EXPECT_EQ(choicetest::file_bytes(history.path), history.saved);
}

// ---- on screen ----

TEST_F(lists_test, screenshots_of_the_list_pages_and_both_dialogs)
{
    // The pages are switched on first, so their buttons and edits are enabled in the pictures.
    check_all_masters();
    append_selfzb_entry(QStringLiteral("z_hz%7"), seq({0, 2, 4, 6}), true);
    append_selfzb_entry(QStringLiteral("getzb(c_hnszhxt_1)"), seq({3, 5}), false);
    append_selfzb_entry(QStringLiteral("[-1]z_kd+z_num1"), seq({12, 13, 14, 15, 16, 17, 18, 19, 20}), true);
    f->e_selfzb->setText(QStringLiteral("z_hw"));
    f->e_selfzbqz->setText(QStringLiteral("3  5  "));
    add_group_condition({1, 5, 9, 13, 17, 21, 25, 29, 33}, seq({0, 1, 2}), true);
    add_group_condition({3, 8, 15, 27}, seq({1, 2}), false);
    add_tail_condition({1, 3}, seq({1, 2}), true, true);
    add_tail_condition({0, 5, 9}, seq({0}), false, false);

    f->resize(1024, 690);
    f->show();
    const std::pair<QWidget*, const char*> pages[] = {
        {f->ts_zh_selfzb, "lists_selfzb.png"}, {f->ts_zh_selfcond, "lists_selfcond.png"}, {f->ts_zh_wsset, "lists_wsset.png"}};
    for (const auto& [page, name] : pages) {
        f->PageControl2->setCurrentWidget(page);
        // Lets the page just chosen lay itself out and paint before the picture is taken.
        QCoreApplication::processEvents();
        EXPECT_TRUE(choicetest::save_screenshot(*f, QString::fromLatin1(name)));
    }
    f->hide();

    Tf_selfcond* s = f_selfcond;
    // An earlier test may have left the picker hidden on this shared dialog.
    s->set_count_picker_visible(true);
    s->b_resetClick();
    for (int32_t n : {3, 8, 15, 27})
        s->set_item_checked(n, true);
    s->counts = seq({1, 2});
    // Setting the counts does not refresh the edit, so the text is written in a step of its own.
    s->show_counts(QStringLiteral("  "));
    s->cb_selfcondrc->setChecked(true);
    s->show();
    QCoreApplication::processEvents();
    // The largest pool fits without scrolling.
    red_max = 40;
    // The reset rebuilds the list for 40 numbers and drops the selection made above, which is why
    // it is made again below for the picture.
    s->b_resetClick();
    s->set_item_checked(40, true);
    QCoreApplication::processEvents();
    // Item 39 is the number 40, the last one. If it lies wholly inside the viewport, the list
    // needs no scrolling.
    const QRect last = s->clb_selfcond->visualItemRect(s->clb_selfcond->item(39));
    EXPECT_TRUE(s->clb_selfcond->viewport()->rect().contains(last)) << last.bottom();
    red_max = 33;
    // Back to 33 numbers before the picture, which also leaves the shared dialog with the usual
    // pool.
    s->b_resetClick();
    for (int32_t n : {3, 8, 15, 27})
        s->set_item_checked(n, true);
    s->cb_selfcondrc->setChecked(true);
    s->counts = seq({1, 2});
    s->show_counts(QStringLiteral("  "));
    QCoreApplication::processEvents();
    EXPECT_TRUE(choicetest::save_screenshot(*s, QStringLiteral("lists_selfcond_dialog.png")));
    s->hide();

    Tf_wsset* w = f_wsset;
    // Shown before it is filled, because the show empties this dialog.
    w->show();
    w->set_item_checked(3, true);
    w->set_item_checked(7, true);
    w->counts = seq({1, 2});
    w->show_counts(QStringLiteral("  "));
    QCoreApplication::processEvents();
    EXPECT_TRUE(choicetest::save_screenshot(*w, QStringLiteral("lists_wsset_dialog.png")));
    w->hide();
}

} // namespace
