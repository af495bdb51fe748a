// The value-choice rules and the labelled value-choice dialog: its layout for each range, the
// selection by tests, the buttons, the preselection on show and the filter assistant.
#include "test_getchoice_support.h"

#include "combination/u_getchoiceextend.h"
#include "core/condition_state.h"
#include "core/evaluation.h"
#include "core/formula.h"
#include "core/value_choice.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "platform/platform_error.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A flag's index is its distance from the low end of the range, so the offset must be added back:
// with lo = 3, flags 0 and 2 give the values 3 and 5. The result is in ascending order, which lets
// the tests compare whole vectors.
std::vector<int32_t> chosen_of(const choice_selection& s, int32_t lo)
{
    std::vector<int32_t> out;
    for (size_t i = 0; i < s.chosen.size(); ++i)
        if (s.chosen[i])
            out.push_back(lo + int32_t(i));
    return out;
}

using choicetest::every;

// ---- rules without widgets ----

TEST(exact_decimal, compares_typed_decimals_with_halves_exactly)
{
    // The expected number is the sign of text minus twice / 2. Passing the doubled value keeps the
    // other side a whole number even when it stands for a half: 15 is 7.5 and -1 is -0.5.
    struct row {
        const char* text;
        int64_t twice;  // compared with twice / 2
        int expected;
    };
    // The two 17-digit texts around 7.5 are the reason for exactness: as doubles both would round
    // to 7.5 and compare equal. The 30-digit text does not fit in 64 bits and must still compare
    // as greater than 1. Blanks around the number, a sign, a bare leading or trailing point and an
    // exponent are accepted.
    const row rows[] = {
        {"7.5", 15, 0},   {" 7.5 ", 15, 0},   {"7.50", 15, 0},   {"+7.5", 15, 0},  {"7.4999999999999999", 15, -1},
        {"7.5000000000000001", 15, 1}, {"8", 16, 0}, {"8.", 16, 0}, {".5", 1, 0},   {"0.5", 2, -1},
        {"-0", 0, 0},     {"-0.5", -1, 0},    {"-1", -1, -1},    {"0", -1, 1},     {"1e1", 20, 0},
        {"75E-1", 15, 0}, {"0.075e2", 15, 0}, {"123456789012345678901234567890", 2, 1}, {"-7.5", 15, -1},
    };
    for (const row& r : rows)
        EXPECT_EQ(exact_decimal(QString::fromUtf8(r.text)).compare_half(r.twice), r.expected) << r.text;
}

TEST(exact_decimal, raises_the_conversion_error_for_other_text)
{
    // Each text breaks the format in its own way: nothing but blanks, a comma as the decimal
    // point, an exponent without digits or mantissa, a second number, a hexadecimal prefix.
    // "1e99999" is well formed, and is refused for its huge exponent.
    for (const char* bad : {"", " ", "abc", "7.5.1", "7,5", "1e", "e1", ".", "+", "1e99999", "7 5", "0x10"}) {
        try {
            exact_decimal d{QString::fromUtf8(bad)};
            // A non-fatal failure, so the loop goes on and one wrongly accepted text does not hide
            // the others.
            ADD_FAILURE() << "accepted " << bad;
        } catch (const platform::platform_error& e) {
            // The message quotes the text as it was typed, so the single blank must come back as a
            // blank and not trimmed away.
            EXPECT_EQ(e.message(), QStringLiteral("“%1”不是有效的浮点数。").arg(QString::fromUtf8(bad)));
        }
    }
}

TEST(select_by_rules, keeps_the_values_that_pass_every_test)
{
    using R = choice_rules;
    // The change and mean tests measure from cur, so only their rows depend on it; the others pass
    // 0.
    struct row {
        const char* what;
        int32_t lo, hi, cur;
        std::function<void(R&)> set;
        std::vector<int32_t> expected;
    };
    // The change is |v - cur|: 2..3 around 1 gives 3 and 4, as -1 and -2 lie outside the range.
    // The mean is (v + cur) / 2: 7.5..8 around 7 admits 8 (7.5) and 9 (8). With bounds 2.3..3.7
    // around 0, the halves 2.5, 3 and 3.5 pass, which are the values 5, 6 and 7.
    const std::vector<row> rows = {
        {"no test: the whole range", 3, 9, 0, [](R&) {}, every(3, 9)},
        {"odd", 0, 9, 0, [](R& r) { r.jo = R::parity::odd; }, {1, 3, 5, 7, 9}},
        {"prime: 1 counts, 0 does not", 0, 12, 0, [](R& r) { r.zh = R::primality::prime; }, {1, 2, 3, 5, 7, 11}},
        {"composite", 0, 10, 0, [](R& r) { r.zh = R::primality::composite; }, {0, 4, 6, 8, 9, 10}},
        {"even and 除3余0", 0, 200, 0,
         [](R& r) {
             r.jo = R::parity::even;
             // The second member is a bit mask in which bit k admits remainder k, so 1 admits
             // remainder 0 and 1 | 1 << 8 admits 0 and 8. Remainders of one divisor are
             // alternatives, while different tests must all pass: even and divisible by 3 leaves
             // the multiples of 6. A mask of 0 on a test that is on admits nothing.
             r.ys[3] = {true, 1};
         },
         every(0, 198, 6)},
        {"除3余数 with no remainder checked", 0, 20, 0, [](R& r) { r.ys[3] = {true, 0}; }, {}},
        {"除9余8 or 除9余0", 0, 30, 0, [](R& r) { r.ys[9] = {true, 1 | 1 << 8}; }, {0, 8, 9, 17, 18, 26, 27}},
        {"tails 1 and 3", 0, 40, 0,
         [](R& r) {
             r.ws = true;
             // Last digits separated by a blank; a value passes when its own last digit is among
             // them, so 31 and 33 pass and 30 does not.
             r.ws_text = QStringLiteral("1 3");
         },
         {1, 3, 11, 13, 21, 23, 31, 33}},
        {"振幅 0..2 around 10", 0, 200, 10, [](R& r) { r.change = {true, QStringLiteral("0"), QStringLiteral("2")}; },
         every(8, 12)},
        {"振幅 0..0: the current value only", 0, 20, 7, [](R& r) { r.change = {true, QStringLiteral("0"), QStringLiteral("0")}; },
         {7}},
        {"振幅 2..3 around 1, bounds with blanks", 0, 10, 1,
         [](R& r) { r.change = {true, QStringLiteral(" 2"), QStringLiteral("3 ")}; }, {3, 4}},
        {"取值范围 5..8", 0, 20, 0, [](R& r) { r.qzfw = {true, QStringLiteral("5"), QStringLiteral("8")}; }, every(5, 8)},
        {"二期均值 7.5..8 around 7", 0, 20, 7,
         [](R& r) { r.twojz = {true, QStringLiteral("7.5"), QStringLiteral("8")}; }, {8, 9}},
        {"二期均值 5..6 around 4", 0, 200, 4, [](R& r) { r.twojz = {true, QStringLiteral("5"), QStringLiteral("6")}; },
         {6, 7, 8}},
        {"二期均值 with a bound between halves", 0, 20, 0,
         [](R& r) { r.twojz = {true, QStringLiteral("2.3"), QStringLiteral("3.7")}; }, {5, 6, 7}},
        {"a test that is off ignores its empty bounds", 0, 3, 0, [](R& r) { r.change = {false, QString(), QString()}; },
         every(0, 3)},
    };
    for (const row& r : rows) {
        // A fresh set of rules for each row, so no test switched on by an earlier row carries
        // over.
        R rules;
        r.set(rules);
        const choice_selection s = select_by_rules(rules, r.lo, r.hi, r.cur);
        // An empty message marks a selection that was carried out. It tells an empty result, such
        // as that of a mask of 0, from a refusal for a missing bound.
        EXPECT_EQ(s.message, QString()) << r.what;
        EXPECT_EQ(chosen_of(s, r.lo), r.expected) << r.what;
    }
}

TEST(select_by_rules, an_empty_bound_chooses_nothing_and_says_which)
{
    using R = choice_rules;
    struct row {
        std::function<void(R&)> set;
        const char16_t* message;
    };
    // The upper bound is blanks only, which must count as not entered and not as a malformed
    // number.
    const R::bounds half_empty{true, QStringLiteral("1"), QStringLiteral("  ")};
    const R::bounds full{true, QStringLiteral("1"), QStringLiteral("5")};
    const row rows[] = {
        {[&](R& r) { r.change = half_empty; }, u"变化量未输入数据"},
        {[&](R& r) { r.qzfw = half_empty; }, u"取值范围未输入数据"},
        {[&](R& r) { r.twojz = {true, QString(), QStringLiteral("3")}; }, u"二期均值未输入数据"},
        // The first test in order that lacks a bound is the one told.
        {[&](R& r) {
             // Two tests lack a bound here while the change test is complete: the range test is
             // told before the mean test, and only one message comes out.
             r.qzfw = half_empty;
             r.twojz = half_empty;
             r.change = full;
         },
         u"取值范围未输入数据"},
        // A failing test before it does not hide the message.
        {[&](R& r) {
             // A mask of 0 already rules out every value. The bounds must still be examined, or
             // the user would see an empty selection without learning that a bound is missing.
             r.ys[3] = {true, 0};
             r.twojz = half_empty;
         },
         u"二期均值未输入数据"},
    };
    for (const row& r : rows) {
        R rules;
        r.set(rules);
        const choice_selection s = select_by_rules(rules, 0, 20, 3);
        EXPECT_EQ(s.message, QString::fromUtf16(r.message));
        // A refusal leaves no partial choice: the values that would have passed the other tests
        // are not returned either.
        EXPECT_EQ(chosen_of(s, 0), std::vector<int32_t>{});
    }
}

TEST(select_by_rules, a_bound_that_is_no_number_raises)
{
    choice_rules r;
    // A missing bound is reported through the message, but text that cannot be read as a number
    // raises, so callers have to handle both ways of failing.
    r.twojz = {true, QStringLiteral("7.5"), QStringLiteral("8x")};
    EXPECT_THROW(select_by_rules(r, 0, 20, 7), platform::platform_error);
    choice_rules whole;
    // "1.5" is a valid decimal and would do as a bound of the mean, but the range test takes whole
    // numbers only.
    whole.qzfw = {true, QStringLiteral("1.5"), QStringLiteral("8")};
    EXPECT_THROW(select_by_rules(whole, 0, 20, 7), platform::platform_error);
}

TEST(choice_layout, clamps_ranges_into_the_squares)
{
    struct row {
        int32_t start, end, lo, hi;
    };
    // Both ends are brought into 0..180, then a reversed range becomes the empty one with hi = lo
    // - 1. So 10..5 gives 10..9, and 200..190 is first pulled to 180..180 by the clamp but must
    // still come out empty, as 180..179.
    for (const row& r : {row{1, 33, 1, 33}, row{0, 180, 0, 180}, row{-5, 200, 0, 180}, row{190, 250, 180, 180},
                         row{10, 5, 10, 9}, row{200, 190, 180, 179}}) {
        const choice_range c = clamp_choice_range(r.start, r.end);
        EXPECT_EQ(c.lo, r.lo) << r.start << ".." << r.end;
        EXPECT_EQ(c.hi, r.hi) << r.start << ".." << r.end;
    }
    EXPECT_TRUE(clamp_choice_range(10, 5).empty());
}

// ---- the dialog ----

class choice_dialog : public choicetest::dialog_test<Tf_getchoiceextend, &f_getchoiceextend> {
protected:
    // The suite shares one dialog, so what a test leaves in it would reach the next. Hiding it
    // makes the next show run the show handler again, and -999 with cleared flags means that
    // nothing is preselected.
    void TearDown() override
    {
        f->hide();
        f->listindex = -999;
        f->preflags.fill(0);
    }

    void check(const QString& name) { child<QCheckBox>(name)->setChecked(true); }
    void type(const QString& name, const QString& text) { child<QLineEdit>(name)->setText(text); }
    // Shown as a caller shows it (prepared first), so the show handler has reset it.
    void show_prepared(int32_t lo, int32_t hi, int32_t value)
    {
        // The range and the current value have to be in place before the show, since the show
        // handler works on them; the value is what the change and mean tests measure from.
        setup_choice_range(lo, hi, value);
        f->show();
    }
};

TEST_F(choice_dialog, lays_out_squares_groups_and_client_for_each_range)
{
    struct square {
        int32_t v, left, top;
    };
    struct row {
        int32_t start, end;
        bool with_group;
        std::vector<square> squares;
        int32_t group_top;  // -1: hidden
        int32_t oper_top;   // -1: 10 below the group
    };
    // Twenty squares to a row, 30 apart, starting at 5: value v sits at index v - start, its
    // column is the index % 20 and its row the index / 20. For 33 in 1..33 the index is 32, so
    // column 12 and row 1 give (365, 35). What follows the squares starts 40 below the top of the
    // last row: 35 + 40 = 75.
    const row rows[] = {
        {1, 33, true, {{1, 5, 5}, {20, 575, 5}, {21, 5, 35}, {33, 365, 35}}, 75, -1},
        {0, 6, false, {{0, 5, 5}, {3, 95, 5}, {6, 185, 5}}, -1, 45},
        {0, 180, true, {{0, 5, 5}, {19, 575, 5}, {20, 5, 35}, {179, 575, 245}, {180, 5, 275}}, 315, -1},
        {0, 180, false, {{180, 5, 275}}, -1, 315},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.start << ".." << r.end << (r.with_group ? " with tests" : " plain"));
        if (r.with_group)
            setup_choice_range(r.start, r.end, 12);
        else
            setup_choice_range_plain(r.start, r.end);
        EXPECT_EQ(f->lo, r.start);
        EXPECT_EQ(f->hi, r.end);
        for (const square& s : r.squares) {
            EXPECT_EQ(f->labels[size_t(s.v)]->pos(), QPoint(s.left, s.top)) << s.v;
            EXPECT_EQ(f->labels[size_t(s.v)]->size(), QSize(25, 25));
        }
        // Runs over all labels and not just the listed ones, so squares left visible by a wider
        // earlier range are caught. isHidden() is asked because the dialog itself is not shown
        // here, and isVisible() would be false for every child.
        for (int32_t v = 0; v < Tf_getchoiceextend::label_count; ++v)
            EXPECT_EQ(!f->labels[size_t(v)]->isHidden(), v >= r.start && v <= r.end) << v;
        EXPECT_EQ(!f->GroupBox1->isHidden(), r.with_group);
        if (r.with_group) {
            EXPECT_EQ(f->GroupBox1->y(), r.group_top);
            EXPECT_EQ(f->gb_oper->y(), f->GroupBox1->y() + f->GroupBox1->height() + 10);
        } else {
            EXPECT_EQ(f->gb_oper->y(), r.oper_top);
        }
        EXPECT_EQ(f->height(), f->gb_oper->y() + f->gb_oper->height() + 10);
        // The groups fit the client and hold their controls whole.
        EXPECT_LE(f->gb_oper->x() + f->gb_oper->width(), f->width());
        // Guards against clipped captions: a group narrower than its minimum size hint would cut
        // off the controls it holds.
        EXPECT_GE(f->gb_oper->width(), f->gb_oper->minimumSizeHint().width());
        EXPECT_GE(f->GroupBox1->width(), f->GroupBox1->minimumSizeHint().width());
    }
}

TEST_F(choice_dialog, a_range_beyond_the_squares_is_clamped_and_a_reversed_one_shows_none)
{
    setup_choice_range(170, 250, 0);
    EXPECT_EQ(f->lo, 170);
    EXPECT_EQ(f->hi, 180);
    EXPECT_FALSE(f->labels[180]->isHidden());
    // Follows a range that did show squares, so this also checks that those are hidden again.
    setup_choice_range(20, 10, 0);
    for (QLabel* l : f->labels)
        EXPECT_TRUE(l->isHidden());
    // The empty range still leaves the height of one row, the same 45 as a range that fits in a
    // single row.
    EXPECT_EQ(f->GroupBox1->y(), 45);
    f->b_allselClick();  // an empty range: nothing to choose, nothing breaks
    EXPECT_EQ(f->chosen_values(), std::vector<int32_t>{});
}

TEST_F(choice_dialog, shows_centred_and_on_top_and_leaves_pictures)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("取值选择"));
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    show_prepared(1, 33, 12);
    EXPECT_EQ(f->geometry().topLeft(), QPoint((1024 - f->width()) / 2, (768 - f->height()) / 2));  // the client area
    // Chosen after the show, because the show handler clears earlier choices.
    for (int32_t v : {3, 7, 19, 33})
        f->set_chosen(v, true);
    check(QStringLiteral("cb_c3ys"));
    check(QStringLiteral("cb_c3y1"));
    check(QStringLiteral("cb_change"));
    type(QStringLiteral("me_changefrom"), QStringLiteral("0"));
    type(QStringLiteral("me_changeto"), QStringLiteral("5"));
    EXPECT_TRUE(choicetest::save_screenshot(*f, QStringLiteral("choice_1_33.png")));
    f->hide();

    // Hidden just before, so the next show is a real one and runs the show handler for the new
    // range.
    setup_choice_range_plain(0, 6);
    f->show();
    f->set_chosen(2, true);
    EXPECT_TRUE(choicetest::save_screenshot(*f, QStringLiteral("choice_plain_0_6.png")));
}

TEST_F(choice_dialog, selects_by_tests_through_its_controls)
{
    struct row {
        const char* what;
        int32_t lo, hi, cur;
        std::vector<std::pair<const char*, const char*>> controls;  // edit text, or "" to check a box
        std::vector<int32_t> expected;
    };
    // These rows reach the same rules through the widgets. In the fifth, the even values with
    // remainder 1 or 2 by 5 remain: 2, 6, 12 and so on, up to 32. In the last, the composites of
    // 1..33 are cut down to those within 10..20.
    const std::vector<row> rows = {
        {"no test", 0, 20, 5, {}, every(0, 20)},
        {"除3余数 without a remainder", 0, 20, 5, {{"cb_c3ys", ""}}, {}},
        {"二期均值 7.5..8 around 7", 0, 20, 7, {{"cb_twojz", ""}, {"me_twojzfrom", "7.5"}, {"me_twojzto", "8"}}, {8, 9}},
        {"振幅 0..0", 0, 20, 7, {{"cb_change", ""}, {"me_changefrom", "0"}, {"me_changeto", "0"}}, {7}},
        {"偶数 and 除5余1 or 除5余2", 1, 33, 0, {{"cb_jo", ""}, {"rb_os", ""}, {"cb_c5ys", ""}, {"cb_c5y1", ""}, {"cb_c5y2", ""}},
         {2, 6, 12, 16, 22, 26, 32}},
        {"合数 within 取值范围 10..20", 1, 33, 0, {{"cb_zh", ""}, {"rb_hs", ""}, {"cb_qzfw", ""}, {"me_qzfwfrom", "10"},
                                                {"me_qzfwto", "20"}},
         {10, 12, 14, 15, 16, 18, 20}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        show_prepared(r.lo, r.hi, r.cur);
        f->set_chosen(r.lo, true);  // every earlier choice gives way to the selection
        // The controls are set in the order listed, a rule's box before its bounds, since the
        // bounds are enabled by the box.
        set_controls(r.controls);
        click(QStringLiteral("b_tjxz"));
        EXPECT_EQ(f->chosen_values(), r.expected);
        // An empty log means the selection raised no message box, even in the row where it chooses
        // nothing.
        EXPECT_TRUE(vztest::responder().log.empty());
        f->hide();
    }
}

TEST_F(choice_dialog, an_empty_or_bad_bound_is_told_once_and_chooses_nothing)
{
    struct row {
        std::vector<std::pair<const char*, const char*>> controls;
        QString message;
    };
    // The first three leave one bound empty and get the message of the rules. The last has
    // unreadable text: the error raised for it must reach the user as a message and not escape
    // from the click.
    const std::vector<row> rows = {
        {{{"cb_change", ""}, {"me_changefrom", "1"}}, QStringLiteral("变化量未输入数据")},
        {{{"cb_qzfw", ""}, {"me_qzfwto", "9"}}, QStringLiteral("取值范围未输入数据")},
        {{{"cb_twojz", ""}, {"me_twojzfrom", "3"}}, QStringLiteral("二期均值未输入数据")},
        {{{"cb_twojz", ""}, {"me_twojzfrom", "3"}, {"me_twojzto", "4,5"}}, QStringLiteral("“4,5”不是有效的浮点数。")},
    };
    for (const row& r : rows) {
        show_prepared(0, 20, 4);
        // A choice made earlier must not survive the failed selection, or it could be taken for
        // its result.
        f->set_chosen(5, true);
        set_controls(r.controls);
        // Emptied after the controls are set, so that the texts compared below come from the click
        // alone.
        vztest::responder().clear();
        click(QStringLiteral("b_tjxz"));
        EXPECT_EQ(vztest::responder().texts(), QStringList{r.message});
        EXPECT_EQ(f->chosen_values(), std::vector<int32_t>{});
        // The dialog stays open after the message, so the bound can be corrected.
        EXPECT_TRUE(f->isVisible());
        f->hide();
    }
}

TEST_F(choice_dialog, rule_boxes_switch_their_controls)
{
    show_prepared(0, 20, 0);
    QCheckBox* jo = child<QCheckBox>(QStringLiteral("cb_jo"));
    QRadioButton* odd = child<QRadioButton>(QStringLiteral("rb_js"));
    QRadioButton* even = child<QRadioButton>(QStringLiteral("rb_os"));
    EXPECT_FALSE(odd->isEnabled());
    jo->setChecked(true);
    // Switching the rule on also finds one of its pair chosen, so the test cannot be on without a
    // parity.
    EXPECT_TRUE(odd->isEnabled() && odd->isChecked());
    even->setChecked(true);
    EXPECT_FALSE(odd->isChecked());
    // The pairs are apart: choosing 合数 leaves 偶数 chosen.
    check(QStringLiteral("cb_zh"));
    child<QRadioButton>(QStringLiteral("rb_hs"))->setChecked(true);
    EXPECT_TRUE(even->isChecked());
    // Switching the rule off puts the pair back to odd as well as disabling it; the earlier choice
    // of even is not remembered.
    jo->setChecked(false);
    EXPECT_FALSE(even->isEnabled());
    EXPECT_TRUE(odd->isChecked());

    check(QStringLiteral("cb_c4ys"));
    QCheckBox* r3 = child<QCheckBox>(QStringLiteral("cb_c4y3"));
    EXPECT_TRUE(r3->isEnabled());
    r3->setChecked(true);
    // Clearing the divisor's box also clears its remainders, so none stays checked out of use and
    // takes effect when the box is checked again.
    child<QCheckBox>(QStringLiteral("cb_c4ys"))->setChecked(false);
    EXPECT_FALSE(r3->isEnabled());
    EXPECT_FALSE(r3->isChecked());

    check(QStringLiteral("cb_qzfw"));
    type(QStringLiteral("me_qzfwfrom"), QStringLiteral("12"));
    child<QCheckBox>(QStringLiteral("cb_qzfw"))->setChecked(false);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("me_qzfwfrom"))->text(), QString());
    EXPECT_FALSE(child<QLineEdit>(QStringLiteral("me_qzfwfrom"))->isEnabled());

    // The whole-number bounds take as many digits as the dialog allows, the mean any text.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("me_changefrom"))->maxLength(), 2);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("me_qzfwto"))->maxLength(), 3);
    check(QStringLiteral("cb_change"));
    QLineEdit* from = child<QLineEdit>(QStringLiteral("me_changefrom"));
    from->setFocus();
    // Sent as key presses, because setText would bypass an input validator. The letter is dropped,
    // 1 and 2 are taken, and the 3 no longer fits in the two characters.
    QTest::keyClicks(from, QStringLiteral("1a23"));
    EXPECT_EQ(from->text(), QStringLiteral("12"));

    // 重置 clears every test.
    check(QStringLiteral("cb_twojz"));
    type(QStringLiteral("me_twojzfrom"), QStringLiteral("3.5"));
    click(QStringLiteral("b_reset"));
    for (const char* name : {"cb_jo", "cb_zh", "cb_c3ys", "cb_c4ys", "cb_c5ys", "cb_change", "cb_qzfw", "cb_twojz"})
        EXPECT_FALSE(child<QCheckBox>(QString::fromLatin1(name))->isChecked()) << name;
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("me_twojzfrom"))->text(), QString());
    // The rules without widgets accept more than this dialog offers: it has no box for division by
    // 6 and none for last digits.
    EXPECT_EQ(f->findChild<QCheckBox*>(QStringLiteral("cb_c6ys")), nullptr);
    EXPECT_EQ(f->findChild<QCheckBox*>(QStringLiteral("cb_ws")), nullptr);
}

TEST_F(choice_dialog, buttons_and_clicks_change_only_the_offered_squares)
{
    show_prepared(10, 30, 0);
    f->set_chosen(5, true);  // outside the range: kept by every button
    f->set_chosen(12, true);
    f->set_chosen(29, true);
    click(QStringLiteral("b_reverse"));
    // The expected values are the whole offered range without the two that were chosen, since
    // reversing turns just those off.
    std::vector<int32_t> reversed = every(10, 30);
    std::erase(reversed, 12);
    std::erase(reversed, 29);
    EXPECT_EQ(f->chosen_values(), reversed);
    click(QStringLiteral("b_reverse"));
    EXPECT_EQ(f->chosen_values(), (std::vector<int32_t>{12, 29}));
    click(QStringLiteral("b_allsel"));
    EXPECT_EQ(f->chosen_values(), every(10, 30));
    click(QStringLiteral("b_allnotsel"));
    EXPECT_EQ(f->chosen_values(), std::vector<int32_t>{});
    // chosen_values() reports only the offered range, so 5 was missing from every list above
    // although its square stayed chosen; it has to be asked for directly.
    EXPECT_TRUE(f->chosen(5));

    // A click on a square toggles its colour, which is what the caller reads.
    QLabel* l = f->labels[17];
    QTest::mouseClick(l, Qt::LeftButton);
    EXPECT_EQ(l->palette().color(QPalette::Window), QColor(227, 28, 199));
    EXPECT_EQ(f->chosen_values(), std::vector<int32_t>{17});
    QTest::mouseClick(l, Qt::LeftButton);
    EXPECT_EQ(l->palette().color(QPalette::Window), QColor(53, 191, 202));
    EXPECT_EQ(f->chosen_values(), std::vector<int32_t>{});

    // OK and Cancel close with their results.
    f->hide();
    for (const auto& [button, result] : {std::pair{"b_ok", int(QDialog::Accepted)}, std::pair{"b_cancel", int(QDialog::Rejected)}}) {
        // Shown anew for each button, since the one before has closed the dialog.
        f->show();
        click(QString::fromLatin1(button));
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->result(), result);
    }
}

TEST_F(choice_dialog, preselects_on_show_after_reset)
{
    // Condition list 7 is shared by the whole process, so it is emptied before use and again at
    // the end.
    condlists[7].clear();
    for (int32_t v : {2, 9, 33})
        condlists[7].add(v);
    struct row {
        int32_t listindex;
        std::vector<int32_t> expected;
    };
    // A list index of 0 or more, here 7, preselects the values of that condition list. -1 and -2
    // take the flags instead, where index i stands for the number i + 1, so flag 4 gives 5. -999
    // and -3 preselect nothing.
    for (const row& r : {row{7, {2, 9, 33}}, row{-2, {5}}, row{-1, {5}}, row{-999, {}}, row{-3, {}}}) {
        setup_choice_range(1, 33, 0);
        f->set_chosen(20, true);  // from an earlier use: cleared by the reset on show
        // Index and flags are set before the show, because the show handler reads them after its
        // reset.
        f->listindex = r.listindex;
        f->preflags.fill(0);
        f->preflags[4] = 1;
        f->preflags[40] = 1;  // beyond red_max: never a number of this type
        f->show();
        EXPECT_EQ(f->chosen_values(), r.expected) << r.listindex;
        f->hide();
    }
    condlists[7].clear();
}

TEST_F(choice_dialog, caller_reads_the_choice_after_ok)
{
    setup_choice_range_plain(0, 6);
    f->listindex = -999;
    // The hook stands in for the user while the dialog is modal; what it returns becomes the modal
    // result.
    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        auto& dialog = static_cast<Tf_getchoiceextend&>(d);
        // Must come before the clicks: showing resets the choice and would wipe them.
        d.show();
        QTest::mouseClick(dialog.labels[1], Qt::LeftButton);
        QTest::mouseClick(dialog.labels[6], Qt::LeftButton);
        QTest::mouseClick(dialog.b_ok, Qt::LeftButton);
        return dialog.result();
    });
    ASSERT_TRUE(platform::show_modal(*f));
    // The choice is read once the dialog has closed, so closing must not clear it.
    EXPECT_EQ(f->chosen_values(), (std::vector<int32_t>{1, 6}));
}

// ---- 过滤助手 ----

class filter_assistant : public choice_dialog {
protected:
    void SetUp() override
    {
        // The window is created by the first test that needs it and kept for the later ones.
        if (!f_zbpxz)
            f_zbpxz = new Tf_zbpxz;
        dm.setrecno(1000);
        home_issue = dm.fieldvalue(tdrawrec::issue);
        // -7 marks the field as untouched. A test can then tell a charted draw from one that was
        // not written, and the failing formulas can show that nothing was.
        for (int32_t n = 1; n <= dm.recordcount(); ++n)
            dm.record(n)[tdrawrec::value] = -7;
        dm.setrecno(1000);
    }
    void TearDown() override
    {
        // The dialog is reset first, then the shared code and formula are emptied: a code left
        // behind would take precedence over the formula that the next test sets.
        choice_dialog::TearDown();
        cur_zb_code.clear();
        cur_zb_formula.clear();
    }

    // What the analysis window was given at the moment it opened. It has to be captured then,
    // because the cursor is moved back once the window closes.
    struct opening {
        QString title;
        int32_t qzfrom = 0, qzto = 0;
        int32_t recno = 0;
        QString code, formula;
    };
    // Queues a look at the analysis window when it opens modally.
    void expect_opening(std::vector<opening>& seen)
    {
        // Each queued hook answers one modal opening, so a test queues as many as it expects. The
        // hook keeps a reference to seen, which must live until the click is over.
        vztest::responder().modal_hooks.push_back([&seen](QDialog& d) {
            EXPECT_EQ(&d, f_zbpxz);
            seen.push_back({d.windowTitle(), f_zbpxz->qzfrom, f_zbpxz->qzto, dm.recno(), cur_zb_code, cur_zb_formula});
            return int(QDialog::Rejected);
        });
    }
    void expect_back_home_and_file_untouched()
    {
        EXPECT_EQ(dm.recno(), 1000);
        EXPECT_EQ(dm.fieldvalue(tdrawrec::issue), home_issue);
        // Charting rewrites a field of every draw in memory; equal bytes show that the change was
        // not saved to the draw file.
        EXPECT_EQ(choicetest::file_bytes(history.path), history.saved);
    }

    // Built with the fixture, before SetUp runs, and destroyed after TearDown, so the history is
    // loaded whenever the two use dm.
    choicetest::history_in_dm history;
    int32_t home_issue = 0;
};

TEST_F(filter_assistant, charts_the_code_over_the_history_with_its_catalogue_range)
{
    ASSERT_EQ(dm.recordcount(), 2513);
    show_prepared(30, 180, 100);
    cur_zb_code = QStringLiteral("z_hz");
    // Both are set on purpose: the code wins, and the formula must be empty by the time the window
    // opens.
    cur_zb_formula = QStringLiteral("z_kd");
    std::vector<opening> seen;
    expect_opening(seen);
    click(QStringLiteral("b_filterzs"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, QStringLiteral("主区和值（过滤助手）"));
    EXPECT_EQ(seen[0].qzfrom, 30);
    EXPECT_EQ(seen[0].qzto, 180);
    // The window opens with the cursor 36 draws before the last, on record 2477, and not on the
    // record the user was at.
    EXPECT_EQ(seen[0].recno, 2513 - 36);
    EXPECT_EQ(seen[0].code, QStringLiteral("z_hz"));
    EXPECT_EQ(seen[0].formula, QString());
    expect_back_home_and_file_untouched();
    for (int32_t n = 1; n <= dm.recordcount(); ++n) {
        // getzb works at the cursor of the store it is given, so the cursor has to follow n for
        // the comparison to hold.
        dm.setrecno(n);
        ASSERT_EQ(dm.record(n)[tdrawrec::value], getzb(QStringLiteral("z_hz"), dm)) << n;
    }
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST_F(filter_assistant, charts_a_formula_over_its_observed_range_every_time)
{
    struct row {
        const char* formula;
        int32_t lo, hi;
    };
    // The remainder by 7 is seen from 0 to 6. The second formula is 0 on every draw, and its
    // one-value range is widened to 0..5 so that the chart has some height.
    for (const row& r : {row{"z_hz%7", 0, 6}, row{"z_num1-z_num1", 0, 5}}) {
        SCOPED_TRACE(r.formula);
        cur_zb_code.clear();
        cur_zb_formula = QString::fromLatin1(r.formula);
        show_prepared(0, 20, 3);
        std::vector<opening> seen;
        // Two hooks for two clicks.
        expect_opening(seen);
        expect_opening(seen);
        click(QStringLiteral("b_filterzs"));
        click(QStringLiteral("b_filterzs"));  // the second charts the same formula again
        ASSERT_EQ(seen.size(), 2u);
        for (const opening& o : seen) {
            EXPECT_EQ(o.title, QString::fromLatin1(r.formula) + QStringLiteral("（过滤助手）"));
            EXPECT_EQ(o.qzfrom, r.lo);
            EXPECT_EQ(o.qzto, r.hi);
            EXPECT_EQ(o.recno, 2513 - 36);
            EXPECT_EQ(o.code, QString());
            // Unlike with a code, the formula has to stay in place while the window is open, and
            // the second click depends on it still being there.
            EXPECT_EQ(o.formula, QString::fromLatin1(r.formula));
        }
        expect_back_home_and_file_untouched();
        tgs g;
        // Compiled once and evaluated for each draw, so the text is not parsed again 2513 times.
        const formula_ptr compiled = compile_formula(cur_zb_formula);
        for (int32_t n = 1; n <= dm.recordcount(); ++n) {
            dm.setrecno(n);
            int32_t v = 0;
            ASSERT_TRUE(g.calc(*compiled, v, dm));
            ASSERT_EQ(dm.record(n)[tdrawrec::value], v) << n;
        }
        // The check above moved the cursor, and the next row expects to start from and return to
        // record 1000.
        dm.setrecno(1000);
        // Without this the next show would be no show at all, and its handler would not run.
        f->hide();
    }
}

TEST_F(filter_assistant, a_failing_formula_is_told_and_opens_nothing)
{
    cur_zb_formula = QStringLiteral("z_hz+");
    tgs g;
    int32_t v = 0;
    // The formula is evaluated directly first to get the error text that the message must contain,
    // so the wording is not repeated here.
    ASSERT_FALSE(g.calc(cur_zb_formula, v, dm));
    dm.setrecno(1000);
    show_prepared(0, 20, 3);
    click(QStringLiteral("b_filterzs"));
    EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("公式有误:") + g.error});
    EXPECT_EQ(vztest::responder().unanswered, 0);  // no window was shown
    expect_back_home_and_file_untouched();
    // The error is found before any draw is rewritten, so the marker must still stand in all of
    // them.
    for (int32_t n = 1; n <= dm.recordcount(); ++n)
        ASSERT_EQ(dm.record(n)[tdrawrec::value], -7) << n;

    // A division by zero raises; the cursor still comes back and nothing is charted.
    vztest::responder().clear();
    // The divisor is 0 on every draw. This failure arrives as an exception and not as a formula
    // error, so its message comes without the prefix used above.
    cur_zb_formula = QStringLiteral("z_hz/(z_num1-z_num1)");
    click(QStringLiteral("b_filterzs"));
    EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("除数为零。")});
    EXPECT_EQ(vztest::responder().unanswered, 0);
    expect_back_home_and_file_untouched();
    EXPECT_EQ(dm.record(1)[tdrawrec::value], -7);
}

} // namespace
