// The trend window's extension-series pages driven headless: the codes the options build, the
// charts from the cursor on, a parameter that does not convert, the hand-overs to indicator
// management and to the combination tab, and a screenshot over the real history.
#include "combination/u_getchoiceextend_plus.h"
#include "combination/u_zh.h"
#include "core/custom_codes.h"
#include "core/evaluation.h"
#include "indicators/u_zbpx.h"
#include "pattern_fixture.h"
#include "platform/image_view.h"
#include "platform/platform_error.h"
#include "views/pattern_rules.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace pattest;

namespace {

// Works the extension options as a user would, by clicking radios and editing combo boxes, and
// compares the codes built from them. The chart tests place the cursor, draw, and then look at
// three results: the records written, the range left in zb_info and the picture. The last steps
// pass a code on to other forms, where a queued hook fills in the modal dialog. The store and
// zb_info are shared, so each check reads what the latest drawing left there.
class extension : public program {};

TEST_F(extension, options_build_their_codes)
{
    start(records(fxdtest::plain_draws(20)));
    Tf_fxd& f = fxd();
    // Nothing has been clicked yet, so this is the option that comes preselected with its preset
    // parameters.
    EXPECT_EQ(f.build_extend_code(), QStringLiteral("c_fq_0_4_1"));
    struct option_case {
        QRadioButton* radio;
        const char* code;
    };
    // A code is the option's prefix followed by its parameters, joined with underscores. These are
    // the values the combo boxes start with.
    const option_case defaults[] = {
        {f.rb_c_cz, "c_cz_2"},       {f.rb_c_hz, "c_hz_34"}, {f.rb_c_xw_cz, "c_xw_cz_2"}, {f.rb_c_xw_hz, "c_xw_hz_34"},
        {f.rb_c_ys, "c_ys_0_6_0"},   {f.rb_c_ylz, "c_ylz_0_1_1"}, {f.rb_c_fq, "c_fq_0_4_1"},
    };
    for (const option_case& c : defaults) {
        c.radio->click();
        EXPECT_EQ(f.build_extend_code(), QString::fromLatin1(c.code));
    }

    // Any style text but exactly 求奖号个数 asks for the sum; parameters go in trimmed, unchecked.
    struct style_case {
        QRadioButton* radio;
        QComboBox* style;
        const char* text;
        const char* code;
    };
    // The third text is the exact wording plus a trailing space and still yields style 1. The
    // style text is therefore compared untrimmed, unlike the parameters.
    const style_case styles[] = {
        {f.rb_c_fq, f.cb_c_fq_style, "求奖号和值", "c_fq_1_4_1"},
        {f.rb_c_ys, f.cb_c_ys_style, "sum", "c_ys_1_6_0"},
        {f.rb_c_ylz, f.cb_c_ylz_3, "求奖号个数 ", "c_ylz_1_1_1"},
        {f.rb_c_ylz, f.cb_c_ylz_3, "求奖号个数", "c_ylz_0_1_1"},
    };
    for (const style_case& c : styles) {
        c.radio->click();
        c.style->setEditText(QString::fromUtf8(c.text));
        EXPECT_EQ(f.build_extend_code(), QString::fromLatin1(c.code)) << c.code;
    }
    f.rb_c_cz->click();
    f.cb_c_cz->setEditText(QStringLiteral(" 7 "));
    EXPECT_EQ(f.build_extend_code(), QStringLiteral("c_cz_7"));

    // The options the evaluator has no meaning for stay disabled, as does all of page two.
    for (QWidget* w : std::initializer_list<QWidget*>{f.rb_c_lwr, f.rb_c_same, f.rb_c_gqch, f.cb_c_lwr_1, f.cb_c_gqch_3,
                                                      f.rb_c_twyc, f.cb_c_twyc_1, f.cb_c_twyc_2, f.cb_c_twyc_3,
                                                      f.cb_extend2_qs, f.b_extend2_zbpx, f.b_extend2_tofilter})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f.rb_c_twyc->isChecked());
    // The page is disabled, yet its checked option still builds a code, which the drawing test
    // below relies on.
    EXPECT_EQ(f.build_extend2_code(), QStringLiteral("c_twyc_0_0_0"));
}

TEST(extension_rules, codes)
{
    EXPECT_EQ(extend_style(QStringLiteral("求奖号个数")), QStringLiteral("0"));
    EXPECT_EQ(extend_style(QStringLiteral("求奖号和值")), QStringLiteral("1"));
    // An empty style is not the exact wording either, so it falls to the sum.
    EXPECT_EQ(extend_style(QString()), QStringLiteral("1"));
    EXPECT_EQ(extend_code(QStringLiteral("c_same_0"), {QStringLiteral("10"), QStringLiteral("2")}),
              QStringLiteral("c_same_0_10_2"));
}

TEST_F(extension, charts_follow_the_cursor_and_leave_it_there)
{
    start(records(fxdtest::plain_draws(30)));
    Tf_fxd& f = fxd();
    open_page(f.ts_extend);
    f.rb_c_cz->click();
    const QString code = QStringLiteral("c_cz_2");

    // Works out the expected chart by hand. From record 20 to the last, 30, there are eleven
    // records, and r gathers the lowest and highest value among them.
    std::vector<int32_t> eleven;
    series_range r;
    for (int32_t n = 20; n <= 30; ++n) {
        eleven.push_back(n);
        dm.setrecno(n);
        r.lo = std::min(r.lo, getzb(code, dm));
        r.hi = std::max(r.hi, getzb(code, dm));
    }
    // The loop left the cursor on 30, and the chart starts at the cursor, so it has to go back
    // first.
    dm.setrecno(20);
    const int32_t issue = dm.fieldvalue(tdrawrec::issue);
    cursor_on(20);
    f.draw_extend();
    EXPECT_EQ(written(), eleven);
    EXPECT_EQ(dm.recno(), 20);
    EXPECT_EQ(dm.fieldvalue(tdrawrec::issue), issue);
    EXPECT_EQ(zb_info.name, code + QStringLiteral("振幅"));
    EXPECT_EQ(zb_info.min, 0);
    // After the drawing, zb_info describes the amplitude series with its floor at 0. Its ceiling
    // is still the widened upper bound of the value series gathered in r.
    EXPECT_EQ(zb_info.max, widened(r).hi);
    for (int32_t n = 20; n <= 30; ++n) {
        dm.setrecno(n);
        // The amplitude is kept per record in value2, and getzf also reads the draw at the cursor,
        // so the cursor moves along for both sides.
        EXPECT_EQ(dm.fieldvalue(tdrawrec::value2), getzf(code, dm)) << n;
    }

    cursor_on(30);
    // Moving the bar redraws from that record on. Record 30 is the last one, so it is the only one
    // written.
    f.sb_extend_h->setValue(30);
    EXPECT_EQ(written(), std::vector<int32_t>{30});

    // Page two's code means nothing to the evaluator: a constant -999, charted on -999..-994.
    cursor_on(25);
    f.draw_extend2();
    EXPECT_EQ(zb_info.name, QStringLiteral("c_twyc_0_0_0振幅"));
    // All values are the same here, so the top of the range is set 5 above them, -999 + 5 = -994,
    // and the range is not empty.
    EXPECT_EQ(zb_info.max, -994);
    EXPECT_EQ(dm.recno(), 25);
}

TEST_F(extension, a_parameter_that_is_no_number_leaves_the_chart_as_it_was)
{
    start(records(fxdtest::plain_draws(30)));
    Tf_fxd& f = fxd();
    open_page(f.ts_extend);
    f.draw_extend();
    // A deep copy, so drawing into the page's own image later can't change the reference.
    const QImage before = f.i_extend->picture().image().copy();
    cursor_on(10);
    {
        // With signals blocked, the edit itself starts no redraw. The error then arises in the
        // explicit call below, where the test can catch it.
        const QSignalBlocker b(f.cb_c_fq_1);
        f.cb_c_fq_1->setEditText(QStringLiteral("4x"));
    }
    EXPECT_THROW(f.draw_extend(), platform::platform_error);
    EXPECT_EQ(f.i_extend->picture().image(), before);
    // The parameter fails before any record is written, so store, picture and cursor all stay as
    // they were.
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(dm.recno(), 10);
}

TEST_F(extension, analysis_and_filter_hand_the_bare_code_on)
{
    start(records(fxdtest::plain_draws(40)));
    Tf_fxd& f = fxd();
    f.rb_c_hz->click();
    f.b_extend_zbpx->click();
    EXPECT_EQ(f_zbpx->e_yyzb->text(), QStringLiteral("c_hz_34"));
    // Both fields and the current code take the plain code, without the 振幅 suffix that charts add
    // to the name.
    EXPECT_EQ(f_zbpx->e_zbmm->text(), QStringLiteral("c_hz_34"));
    EXPECT_EQ(cur_zb_code, QStringLiteral("c_hz_34"));

    // The click that opens the dialog does not return until the dialog is closed, so the hook and
    // the answer to the question must be queued beforehand.
    hooks().push_back([](QDialog& d) {
        EXPECT_EQ(&d, f_getchoiceextend_plus);
        EXPECT_EQ(f_getchoiceextend_plus->lo, 0);
        EXPECT_EQ(f_getchoiceextend_plus->hi, 999);
        f_getchoiceextend_plus->set_checked(1, true);
        f_getchoiceextend_plus->set_checked(2, true);
        f_getchoiceextend_plus->b_ok->click();
        return d.result();
    });
    vztest::responder().answers.push_back(platform::answer::no);
    f.b_extend_tofilter->click();
    ASSERT_EQ(selfzb.count, 1);
    // The nodes count from 1 while the list widget counts from 0, so nodes[1] and item(0) are the
    // same condition.
    EXPECT_EQ(selfzb.nodes[1].gs, QStringLiteral("c_hz_34"));
    EXPECT_EQ(f_zh->lb_selfzb->item(0)->text(), QStringLiteral("c_hz_34  取值: 1  2  "));
}

TEST_F(extension, screenshot)
{
    start();
    Tf_fxd& f = fxd();
    open_page(f.ts_extend);
    // Starting at 2473 puts the last 41 draws on the chart.
    f.sb_extend_h->setValue(2513 - 40);
    EXPECT_EQ(f.build_extend_code(), QStringLiteral("c_fq_0_4_1"));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_extend1.png"), f_main->grab().toImage()));
}

} // namespace
