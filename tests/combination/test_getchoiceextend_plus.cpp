// The extended value-choice dialog: its 2001 items, the caller's range, the selection by rules,
// the buttons, the preselection on show and its filter assistant.
#include "test_getchoice_support.h"

#include "combination/u_getchoiceextend_plus.h"
#include "core/condition_state.h"
#include "core/evaluation.h"
#include "indicators/u_zbpxz.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using choicetest::every;

// The helpers drive the dialog as a calling screen does: the range goes in first, then the dialog
// is shown.
class plus_dialog : public choicetest::dialog_test<Tf_getchoiceextend_plus, &f_getchoiceextend_plus> {
protected:
    void TearDown() override
    {
        // A listindex of -1 preselects nothing, so a list number set by one test cannot decide
        // what a later one finds checked.
        f->hide();
        f->listindex = -1;
    }

    void show_prepared(int32_t lo, int32_t hi, int32_t value)
    {
        f->setup_choice_range(lo, hi, value);
        f->show();
    }
    // The row number is the value itself: row 0 holds 0 and row 2000 holds 2000, so no offset is
    // needed.
    QModelIndex item(int32_t v) const { return f->CheckListBox1->model()->index(v, 0); }
};

TEST_F(plus_dialog, holds_2001_items_and_enables_only_the_range)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("取值选择"));
    QAbstractItemModel* m = f->CheckListBox1->model();
    ASSERT_EQ(m->rowCount(), 2001);
    EXPECT_EQ(m->data(item(0)).toString(), QStringLiteral("0"));
    EXPECT_EQ(m->data(item(1234)).toString(), QStringLiteral("1234"));
    EXPECT_EQ(m->data(item(2000)).toString(), QStringLiteral("2000"));

    // Everything from 0 to 2000 is checked first. Otherwise the loop below could not tell a range
    // change that clears old checks from one that merely adds none.
    show_prepared(0, 2000, 0);
    click(QStringLiteral("b_allsel"));
    f->hide();
    // The current value 7 lies outside 100..350 on purpose: it is only the reference for the
    // difference and average rules, so it is kept as given.
    f->setup_choice_range(100, 350, 7);
    EXPECT_EQ(f->lo, 100);
    EXPECT_EQ(f->hi, 350);
    EXPECT_EQ(f->curvalue, 7);
    for (int32_t v = 0; v <= 2000; ++v) {
        ASSERT_FALSE(f->checked(v)) << v;  // the new range starts with nothing checked
        ASSERT_EQ(f->enabled(v), v >= 100 && v <= 350) << v;
        // The dialog's own answer and the model's flag are compared separately, because the view
        // goes by the flag when it decides whether an item takes a click.
        ASSERT_EQ(bool(m->flags(item(v)) & Qt::ItemIsEnabled), v >= 100 && v <= 350) << v;
    }
    // The offered range is in view, rows of 20 values.
    f->show();
    // Item 100 opens a row that ends with 119, and 120 starts the next row at the same left edge.
    const QRect first = f->CheckListBox1->visualRect(item(100));
    EXPECT_TRUE(f->CheckListBox1->viewport()->rect().contains(first));
    EXPECT_EQ(f->CheckListBox1->visualRect(item(119)).top(), first.top());
    EXPECT_GT(f->CheckListBox1->visualRect(item(120)).top(), first.top());
    EXPECT_EQ(f->CheckListBox1->visualRect(item(120)).left(), first.left());
    EXPECT_TRUE(f->CheckListBox1->viewport()->rect().contains(f->CheckListBox1->visualRect(item(119))));
    EXPECT_EQ(f->geometry().topLeft(), QPoint((1024 - f->width()) / 2, (768 - f->height()) / 2));  // the client area
    EXPECT_LE(f->width(), 1024);
    EXPECT_LE(f->height(), 768 - 40);
}

TEST_F(plus_dialog, a_click_on_an_item_checks_it_only_inside_the_range)
{
    show_prepared(100, 350, 0);
    QListView* list = f->CheckListBox1;
    const auto click_item = [list](QModelIndex i) {
        // An item scrolled out of view has its rectangle outside the viewport, and a click there
        // would miss it.
        list->scrollTo(i);
        // The check box sits at the left of the item.
        const QRect r = list->visualRect(i);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    };
    click_item(item(120));
    EXPECT_EQ(f->checked_values(), std::vector<int32_t>{120});
    // 99 is one below the lower bound, so its item is disabled and the click must leave it
    // unchecked.
    click_item(item(99));
    EXPECT_FALSE(f->checked(99));
    click_item(item(120));
    EXPECT_EQ(f->checked_values(), std::vector<int32_t>{});
}

TEST_F(plus_dialog, selects_by_rules)
{
    struct row {
        const char* what;
        int32_t lo, hi, cur;
        // Each pair names a control and what goes into it. The order matters where one control
        // enables another, as cb_c3ys comes before cb_c3y0.
        std::vector<std::pair<const char*, const char*>> controls;
        std::vector<int32_t> expected;
    };
    // Two tails in ten values do not form a single step, so the list is built by hand: 1, 3, 11,
    // 13 and so on up to 193.
    std::vector<int32_t> tails_1_3;
    for (int32_t v = 0; v <= 200; ++v)
        if (v % 10 == 1 || v % 10 == 3)
            tails_1_3.push_back(v);
    // Rules combine with "and": even and divisible by 3 leaves the multiples of 6. The difference
    // rule is a distance to the current value, so 0..2 around 10 gives 8..12. The average keeps
    // its fraction: with current value 4, the values 6, 7 and 8 give 5, 5.5 and 6, while 9 gives
    // 6.5 and is out, though whole-number division would let it in.
    const std::vector<row> rows = {
        {"偶数 and 除3余0", 0, 200, 0, {{"cb_jo", ""}, {"rb_os", ""}, {"cb_c3ys", ""}, {"cb_c3y0", ""}}, every(0, 198, 6)},
        {"尾数 1 3", 0, 200, 0, {{"cb_ws", ""}, {"e_ws", "1 3"}}, tails_1_3},
        {"尾数 untouched keeps every tail", 0, 50, 0, {{"cb_ws", ""}}, every(0, 50)},
        {"振幅 0..2 around 10", 0, 200, 10, {{"cb_change", ""}, {"me_changefrom", "0"}, {"me_changeto", "2"}}, every(8, 12)},
        {"二期均值 5..6 around 4", 0, 200, 4, {{"cb_twojz", ""}, {"me_twojzfrom", "5"}, {"me_twojzto", "6"}}, {6, 7, 8}},
        {"除9余8 within 取值范围 1000..1100", 0, 2000, 0,
         {{"cb_c9ys", ""}, {"cb_c9y8", ""}, {"cb_qzfw", ""}, {"me_qzfwfrom", "1000"}, {"me_qzfwto", "1100"}},
         every(1007, 1097, 9)},
        {"质数 within 振幅 0..999 around 1000", 0, 2000, 1000,
         {{"cb_zh", ""}, {"cb_change", ""}, {"me_changefrom", "990"}, {"me_changeto", "999"}},
         {1, 2, 3, 5, 7, 1993, 1997, 1999}},
        {"no rule: the whole range", 1500, 2000, 0, {}, every(1500, 2000)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        show_prepared(r.lo, r.hi, r.cur);
        // The rows share one dialog, so a rule left over from an earlier row would cost a later
        // one values. The last row, without rules, expects its whole range.
        set_controls(r.controls);
        click(QStringLiteral("b_tjxz"));
        // In the prime row the distance 990..999 from 1000 leaves 1..10 and 1990..1999, and 1
        // counts as a prime here.
        EXPECT_EQ(f->checked_values(), r.expected);
        EXPECT_TRUE(vztest::responder().log.empty());
        f->hide();
    }
}

TEST_F(plus_dialog, an_empty_bound_is_told_once_and_checks_nothing)
{
    struct row {
        std::vector<std::pair<const char*, const char*>> controls;
        const char16_t* message;
    };
    // The rows leave out the lower bound, the upper bound and both, then give a text that is no
    // number. One missing end is enough for the message.
    const std::vector<row> rows = {
        {{{"cb_change", ""}, {"me_changeto", "5"}}, u"变化量未输入数据"},
        {{{"cb_qzfw", ""}, {"me_qzfwfrom", "5"}}, u"取值范围未输入数据"},
        {{{"cb_twojz", ""}}, u"二期均值未输入数据"},
        {{{"cb_twojz", ""}, {"me_twojzfrom", "x"}, {"me_twojzto", "5"}}, u"“x”不是有效的浮点数。"},
    };
    for (const row& r : rows) {
        show_prepared(0, 200, 4);
        // With everything checked beforehand, the empty result shows that a refused selection
        // clears the old checks.
        click(QStringLiteral("b_allsel"));
        set_controls(r.controls);
        vztest::responder().clear();
        click(QStringLiteral("b_tjxz"));
        // The whole list of messages is compared, so a second box for the other bound would fail
        // the test.
        EXPECT_EQ(vztest::responder().texts(), QStringList{QString::fromUtf16(r.message)});
        EXPECT_EQ(f->checked_values(), std::vector<int32_t>{});
        EXPECT_TRUE(f->isVisible());
        f->hide();
    }
}

TEST_F(plus_dialog, buttons_touch_only_the_range_and_reset_clears_the_rules)
{
    show_prepared(0, 200, 0);
    // Reversing an empty selection checks 0..200 but must not reach the disabled values above 200.
    click(QStringLiteral("b_reverse"));
    EXPECT_EQ(f->checked_values(), every(0, 200));
    for (int32_t v = 201; v <= 2000; ++v)
        ASSERT_FALSE(f->checked(v)) << v;
    // One hole at 50 makes the second reverse leave exactly that value.
    f->set_checked(50, false);
    click(QStringLiteral("b_reverse"));
    EXPECT_EQ(f->checked_values(), std::vector<int32_t>{50});
    click(QStringLiteral("b_allsel"));
    EXPECT_EQ(f->checked_values(), every(0, 200));
    click(QStringLiteral("b_allnotsel"));
    EXPECT_EQ(f->checked_values(), std::vector<int32_t>{});

    set_controls({{"cb_ws", ""}, {"e_ws", "7"}, {"cb_c7ys", ""}, {"cb_c7y6", ""}, {"cb_change", ""}, {"me_changefrom", "1"}});
    // Three characters allow differences up to 999, and four are enough for the largest value,
    // 2000.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("me_changefrom"))->maxLength(), 3);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("me_qzfwfrom"))->maxLength(), 4);
    click(QStringLiteral("b_allsel"));
    click(QStringLiteral("b_reset"));
    EXPECT_EQ(f->checked_values(), std::vector<int32_t>{});
    for (const char* name : {"cb_jo", "cb_zh", "cb_ws", "cb_c3ys", "cb_c7ys", "cb_c7y6", "cb_c9ys", "cb_change", "cb_qzfw",
                             "cb_twojz"})
        EXPECT_FALSE(child<QCheckBox>(QString::fromLatin1(name))->isChecked()) << name;
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("cb_c7y6"))->isEnabled());
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("me_changefrom"))->text(), QString());
    // The reset text lists all ten tails, which is why the tail rule left untouched keeps every
    // value.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("e_ws"))->text(), QStringLiteral("0 1 2 3 4 5 6 7 8 9"));
    EXPECT_FALSE(child<QLineEdit>(QStringLiteral("e_ws"))->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("rb_js"))->isChecked());

    set_controls({{"cb_c4ys", ""}, {"cb_c4y1", ""}});
    for (int32_t v = 0; v <= 200; v += 4)
        f->set_checked(v, true);
    EXPECT_TRUE(choicetest::save_screenshot(*f, QStringLiteral("choice_plus_0_200.png")));
}

TEST_F(plus_dialog, preselects_the_condition_list_on_show)
{
    // condlists is global, so list 812 is emptied before use and again at the end.
    condlists[812].clear();
    for (int32_t v : {0, 250, 1999})
        condlists[812].add(v);
    struct row {
        int32_t listindex;
        std::vector<int32_t> expected;
    };
    // The negative rows follow a loaded list on the same dialog, so checks left from 812 would
    // show up in them.
    for (const row& r : {row{812, {0, 250, 1999}}, row{-1, {}}, row{-999, {}}}) {
        f->setup_choice_range(0, 2000, 0);
        // The list number has to be set before the show, which is when the values are checked.
        f->listindex = r.listindex;
        f->show();
        EXPECT_EQ(f->checked_values(), r.expected) << r.listindex;
        f->hide();
    }
    condlists[812].clear();
}

TEST_F(plus_dialog, filter_assistant_charts_the_callers_indicator_and_comes_back)
{
    choicetest::history_in_dm history;
    if (!f_zbpxz)
        f_zbpxz = new Tf_zbpxz;
    // Record 2000 is neither the last draw nor the one the chart opens at, so a cursor that is not
    // brought back gets noticed.
    dm.setrecno(2000);
    const int32_t issue = dm.fieldvalue(tdrawrec::issue);
    cur_zb_code = QStringLiteral("z_kd");
    cur_zb_formula.clear();
    show_prepared(0, 2000, 0);
    QString title;
    int32_t recno = 0;
    // The title and cursor are read while the assistant is open, because the cursor is moved back
    // once it closes.
    vztest::responder().modal_hooks.push_back([&](QDialog& d) {
        title = d.windowTitle();
        recno = dm.recno();
        return int(QDialog::Rejected);
    });
    click(QStringLiteral("b_filterzs"));
    // Filled only after the click, so the limits below are looked up afresh for z_kd and compared
    // with those the assistant received.
    set_zb_info(QStringLiteral("z_kd"));
    EXPECT_EQ(title, zb_info.name + QStringLiteral("（过滤助手）"));
    EXPECT_EQ(f_zbpxz->qzfrom, zb_info.min);
    EXPECT_EQ(f_zbpxz->qzto, zb_info.max);
    // The history has 2513 draws, so the chart opens at record 2477.
    EXPECT_EQ(recno, 2513 - 36);
    EXPECT_EQ(dm.recno(), 2000);
    EXPECT_EQ(dm.fieldvalue(tdrawrec::issue), issue);
    EXPECT_EQ(choicetest::file_bytes(history.path), history.saved);
    dm.setrecno(1);
    // The charted values stay in the value field in memory, back to the first draw and thus well
    // before the opening position.
    EXPECT_EQ(dm.record(1)[tdrawrec::value], getzb(QStringLiteral("z_kd"), dm));
    cur_zb_code.clear();
}

} // namespace
