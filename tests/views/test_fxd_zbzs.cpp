// The indicator trend page: features of a value, the statistics text, the zoom, and the page
// driven through its tree, options, dialogs and messages, with screenshots over the real history.
#include "core/shared_state.h"
#include "drawn_lines.h"
#include "fxd_fixture.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "platform/image_view.h"
#include "test_support.h"
#include "views/u_fxd.h"
#include "views/u_largerset.h"
#include "views/u_zsdset.h"
#include "views/zbzs_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

using namespace fxdtest;

namespace {

void fill_chart(t_s_zsd& c, const std::vector<int32_t>& values, int32_t first_issue = 2010001)
{
    // The series must have its size before points are set. Points count from 1, so values[0]
    // becomes point 1, and the issues run on from first_issue.
    c.series.resize(int32_t(values.size()));
    c.count = int32_t(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        c.series.set(int32_t(i) + 1, first_issue + int32_t(i), values[i]);
}

TEST(zbzs_rules, features_of_a_value)
{
    // A chart with one point is enough, since the only feature here that looks at the series is
    // the amplitude, and point 1 has no predecessor: its amplitude is the value itself, 7.
    t_s_zsd ind;
    fill_chart(ind, {7});
    // Two-way features give 1 or 2, with 2 for odd, prime and big. In the prime feature 1 counts
    // as prime and 0 does not. A value equal to the middle m is big: 17 against 17 gives 2. mod3
    // is the remainder plus 1 (9 gives 1, 7 gives 2), while the remainder by d is not shifted (7
    // by 4 gives 3).
    const struct {
        zbzs_feature f;
        int32_t v, m, d, expected;
    } cases[] = {
        {zbzs_feature::odd_even, 7, 17, 4, 2}, {zbzs_feature::odd_even, 8, 17, 4, 1},
        {zbzs_feature::prime, 7, 17, 4, 2},    {zbzs_feature::prime, 1, 17, 4, 2},
        {zbzs_feature::prime, 9, 17, 4, 1},    {zbzs_feature::prime, 0, 17, 4, 1},
        {zbzs_feature::mod3, 7, 17, 4, 2},     {zbzs_feature::mod3, 9, 17, 4, 1},
        {zbzs_feature::tail, 7, 17, 4, 7},     {zbzs_feature::tail, 123, 17, 4, 3},
        {zbzs_feature::big_small, 7, 17, 4, 1}, {zbzs_feature::big_small, 17, 17, 4, 2},
        {zbzs_feature::remainder, 7, 17, 4, 3}, {zbzs_feature::remainder, 7, 17, 7, 0},
        {zbzs_feature::amplitude, 7, 17, 4, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(feature_value(c.f, c.v, 1, ind, c.m, c.d), c.expected) << int(c.f) << " " << c.v;

    const struct {
        const char* text;
        zbzs_feature f;
    } names[] = {{"奇偶", zbzs_feature::odd_even}, {"质合", zbzs_feature::prime}, {"012路", zbzs_feature::mod3},
                 {"尾数", zbzs_feature::tail},     {"振幅", zbzs_feature::amplitude}, {"遗漏", zbzs_feature::omission},
                 {"遗漏振幅", zbzs_feature::omission_amp}};
    for (const auto& n : names)
        EXPECT_EQ(list_feature(QString::fromUtf8(n.text)), n.f) << n.text;
}

TEST(zbzs_rules, series_are_absolute_and_the_history_features_look_back)
{
    // The signs are dropped first, so the features work on 5 3 3 8 5 2. Amplitude is the distance
    // to the point before. Omission counts the points since the same value last came: the 5 at
    // point 5 was last at point 1, which gives 3. A value not seen before counts all earlier
    // points, so the 8 at point 4 gives 3. The omission amplitude is the step between neighbouring
    // omissions.
    t_s_zsd ind, feat;
    const std::vector<int32_t> values = {-5, 3, 3, -8, 5, 2};
    const std::vector<int32_t> issues = {1, 2, 3, 4, 5, 6};
    const struct {
        zbzs_feature f;
        std::vector<int32_t> expected;
    } cases[] = {
        {zbzs_feature::amplitude, {5, 2, 0, 5, 3, 3}},
        {zbzs_feature::omission, {0, 1, 0, 3, 3, 5}},
        {zbzs_feature::omission_amp, {0, 1, 1, 3, 0, 2}},
        {zbzs_feature::odd_even, {2, 2, 2, 1, 2, 1}},
    };
    for (const auto& c : cases) {
        // Both charts are reused from case to case, so each fill has to replace the earlier series
        // completely.
        fill_zbzs_series(ind, feat, values, issues, c.f, 17, 4);
        ASSERT_EQ(ind.count, 6);
        ASSERT_EQ(feat.count, 6);
        EXPECT_EQ(ind.series[1].value, 5);
        EXPECT_EQ(ind.series[4].value, 8);
        for (int32_t i = 1; i <= 6; ++i) {
            EXPECT_EQ(feat.series[i].value, c.expected[size_t(i - 1)]) << int(c.f) << " point " << i;
            EXPECT_EQ(feat.series[i].issue, i);
        }
    }
    set_feature_categories(feat, zbzs_feature::mod3);
    EXPECT_EQ(feat.catcount, 3);
    // Category texts count from 1 to match the feature values: remainder 0 is stored as 1 and
    // labelled "0". The tail below has no categories and uses a plain value axis.
    EXPECT_EQ(feat.cattexts[1], QStringLiteral("0"));
    set_feature_categories(feat, zbzs_feature::big_small);
    EXPECT_EQ(feat.catcount, 2);
    EXPECT_EQ(feat.cattexts[2], QStringLiteral("大"));
    set_feature_categories(feat, zbzs_feature::tail);
    EXPECT_EQ(feat.catmode, 0);
}

TEST(zbzs_rules, the_statistics_text)
{
    t_s_zsd ind, feat;
    // Runs are counted in steps, not points: 5 5 5 is a repeat run of 2. The rise count takes
    // strict rises only, so 3 3 5 5 5 gives 1. The fall count goes on over equal values, so 5 5 5
    // 2 2 gives 4, and the closing 6 ends it with a current fall of 0.
    fill_chart(ind, {3, 3, 5, 5, 5, 2, 2, 6}, 2012001);
    // The middle is (1+2)/2 in whole numbers, so 1. The series doesn't rise anywhere, which makes
    // one fall run of 7 steps that is smallest, largest and current at once.
    fill_chart(feat, {2, 2, 2, 2, 2, 1, 1, 1}, 2012001);
    ind.title = QStringLiteral("和值");
    feat.title = QStringLiteral("和值的奇偶");
    const QStringList lines = zbzs_statistics_lines(ind, feat, 1, 8);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("和值统计结果：（最小值：2；最大值：6；中间值：4）；（最小遗传：0；最大遗传：2；当前遗传：0）；"
                                       "（最小升序：0；最大升序：1；当前升序：1）；（最小降序：0；最大降序：4；当前降序：0）；"));
    EXPECT_EQ(lines[1], QStringLiteral("和值的奇偶统计结果：（最小值：1；最大值：2；中间值：1）；（最小遗传：2；最大遗传：4；当前遗传：2）；"
                                       "（最小升序：0；最大升序：0；当前升序：0）；（最小降序：7；最大降序：7；当前降序：7）；"));
    EXPECT_EQ(lines[2], QStringLiteral("（统计范围：从2012001至2012008）"));

    // Mode 0 takes all 8 points, mode 1 the shown ones and mode 2 the stored range. Ends past the
    // data are cut to the count: first 6 with 61 shown would end at 66 and gives 8, and statto 20
    // gives 8 too.
    const struct {
        uint8_t mode;
        int32_t first, shown, statfrom, statto, from, to;
    } ranges[] = {{0, 3, 4, 0, 0, 1, 8}, {1, 3, 4, 0, 0, 3, 6}, {1, 6, 61, 0, 0, 6, 8},
                  {2, 1, 61, 2, 5, 2, 5}, {2, 1, 61, 4, 20, 4, 8}};
    for (const auto& r : ranges) {
        ind.statmode = r.mode;
        ind.first = r.first;
        ind.shown = r.shown;
        ind.statfrom = r.statfrom;
        ind.statto = r.statto;
        int32_t from = 0, to = 0;
        zbzs_stat_range(ind, from, to);
        EXPECT_EQ(from, r.from) << int(r.mode);
        EXPECT_EQ(to, r.to) << int(r.mode);
    }
}

TEST(zbzs_rules, zoom)
{
    t_s_zsd a, b;
    a.count = b.count = 200;
    // Each zoom keeps the right end where it was. From 100 with 61 shown the last point is 160, so
    // 30 points start at 131. Out and in move first and shown by 5: 7/61 becomes 2/66, both ending
    // at 67. A step is refused when first is 6 on the way out, when first would pass the count
    // (196+5), or when one point would be left (6-5).
    const struct {
        int op;  // 0 缩小, 1 放大, 2 扩至
        int32_t first, shown, n;
        bool done;
        int32_t to_first, to_shown;
    } cases[] = {
        {2, 100, 61, 30, true, 131, 30}, {2, 100, 61, 1, false, 100, 61}, {2, 100, 61, 201, false, 100, 61},
        {2, 100, 61, 200, true, 1, 200}, {0, 6, 61, 0, false, 6, 61},     {0, 7, 61, 0, true, 2, 66},
        {1, 196, 61, 0, false, 196, 61}, {1, 195, 61, 0, true, 200, 56},  {1, 10, 6, 0, false, 10, 6},
        {1, 10, 7, 0, true, 15, 2},
    };
    for (const auto& c : cases) {
        a.first = c.first;
        a.shown = c.shown;
        // The second chart is cleared so that a match afterwards proves the zoom carried the new
        // window over to it.
        b.first = b.shown = 0;
        const bool done = c.op == 0 ? zoom_out(a, b) : c.op == 1 ? zoom_in(a, b) : zoom_to(a, b, c.n);
        EXPECT_EQ(done, c.done) << c.op << " " << c.first;
        EXPECT_EQ(a.first, c.to_first) << c.op << " " << c.first;
        EXPECT_EQ(a.shown, c.to_shown) << c.op << " " << c.first;
        if (done) {
            EXPECT_EQ(b.first, a.first);
            EXPECT_EQ(b.shown, a.shown);
        }
    }
    // A first of 0 stands for no place chosen yet and becomes the last full page, 200-61+1 = 140.
    // A first past the end is cut to the count.
    a.first = 0;
    a.shown = 61;
    place_first(a, b);
    EXPECT_EQ(a.first, 140);
    a.first = 500;
    place_first(a, b);
    EXPECT_EQ(a.first, 200);
    EXPECT_EQ(b.first, 200);
}

// The store dm, exe_dir and the dialogs are globals shared by the tests. Each test fills dm first,
// adds saved indicators to lb_save if it needs them, and then calls open(), which builds the
// window from both.
class zbzs_page : public testing::Test {
protected:
    void SetUp() override
    {
        standard_pools();
        // exe_dir is redirected to the temporary folder and put back in TearDown, so files are
        // looked up and written there and later suites find the old path.
        saved_exe_dir_ = exe_dir;
        exe_dir = folder.path() + u'/';
        QDir(folder.path()).mkpath(QStringLiteral("database"));
        QDir(folder.path()).mkpath(QStringLiteral("save"));
        // The dialogs are created once and live on, so the text and choices a test leaves in them
        // stay; only the saved list is emptied for each test.
        if (!f_zbpxz)
            f_zbpxz = new Tf_zbpxz;
        if (!f_zbpx)
            f_zbpx = new Tf_zbpx;
        if (!f_zsdset)
            f_zsdset = new Tf_zsdset;
        if (!f_largerset)
            f_largerset = new Tf_largerset;
        f_zbpx->lb_save->clear();
    }
    void TearDown() override
    {
        // The window goes before the store is reset, so it is destroyed while dm still holds the
        // draws it was showing.
        form.reset();
        dm = t_s_dm();
        f_zbpx->lb_save->clear();
        exe_dir = saved_exe_dir_;
    }
    void open()
    {
        // The page the window opens on may move the cursor; the trend page starts from the test's.
        const int32_t at = dm.recno();
        form = std::make_unique<Tf_fxd>();
        form->resize(1280, 800);
        form->show();
        dm.setrecno(at);
        // The page is chosen only after the cursor is back, because showing it draws the chart and
        // the tests check the cursor against the value they set.
        form->pc_redfxd->setCurrentWidget(form->ts_zbzs);
    }
    QTreeWidgetItem* group(int g) const { return form->tv_zbzs->topLevelItem(g); }
    // A node keeps its formula in the user role and shows only the title; group nodes carry no
    // formula.
    QString code_of(const QTreeWidgetItem* node) const { return node->data(0, Qt::UserRole).toString(); }
    // A deep copy, so a later redraw of the same picture can't change the image a test keeps for
    // comparison.
    QImage picture() const { return form->i_zbzs->picture().image().copy(); }

    vztest::temp_folder folder;
    QString saved_exe_dir_;
    std::unique_ptr<Tf_fxd> form;
};

TEST_F(zbzs_page, the_tree_holds_the_catalogue_and_the_first_show_charts_its_first_item)
{
    fill_store(dm, plain_draws(150));
    dm.setrecno(40);
    // A saved entry is the formula, a gap of blanks and the title. The tree splits it: "z_hz+1"
    // goes to the node's data and "和值加一" is shown.
    f_zbpx->lb_save->addItem(QStringLiteral("z_hz+1        和值加一"));
    open();
    ASSERT_EQ(form->tv_zbzs->topLevelItemCount(), 7);
    const char* groups[] = {"常规系列", "和值系列", "振幅系列", "遗漏系列", "遗漏振幅", "线和线差", "保存的自定义指标"};
    // The seven groups follow the seven lists of f_zbpx in order, so group g must have as many
    // children as list g.
    const std::array<QListWidget*, 7> lists = f_zbpx->lists();
    for (int g = 0; g < 7; ++g) {
        EXPECT_EQ(group(g)->text(0), QString::fromUtf8(groups[g]));
        EXPECT_FALSE(group(g)->data(0, Qt::UserRole).isValid());
        EXPECT_EQ(group(g)->childCount(), lists[size_t(g)]->count());
    }
    EXPECT_EQ(code_of(group(6)->child(0)), QStringLiteral("z_hz+1"));
    EXPECT_EQ(group(6)->child(0)->text(0), QStringLiteral("和值加一"));

    QTreeWidgetItem* first = group(0)->child(0);
    EXPECT_EQ(form->tv_zbzs->currentItem(), first);
    EXPECT_EQ(code_of(first), QStringLiteral("z_num1"));
    t_s_zsd& ind = *form->zbzs_chart;
    ASSERT_EQ(ind.count, 150);
    for (int32_t i = 1; i <= 150; ++i)
        ASSERT_EQ(ind.series[i].value, dm.record(i)[tdrawrec::red1]) << i;
    // 150 points with 61 shown put the first one at 150-61+1 = 90, so the newest draw stands at
    // the right edge.
    EXPECT_EQ(ind.first, 90);
    EXPECT_EQ(form->zbzs_feature_chart->first, 90);
    EXPECT_EQ(ind.title, first->text(0));
    EXPECT_EQ(form->zbzs_feature_chart->title, first->text(0) + QStringLiteral("的奇偶"));
    // The odd/even feature gives 1 or 2, and the axis leaves room up to 3.
    EXPECT_EQ(form->zbzs_feature_chart->ymax, 3);
    EXPECT_EQ(form->sb_zbzs_h->value(), 90);
    EXPECT_EQ(form->sb_zbzs_h->maximum(), 150);
    EXPECT_TRUE(form->m_zbzs_tj->toPlainText().endsWith(QStringLiteral("（统计范围：从2010001至2010150）")));
    // Charting runs over all 150 records, yet the cursor must end on the record the test chose.
    EXPECT_EQ(dm.recno(), 40);

    // A group node changes nothing.
    const QImage before = picture();
    form->tv_zbzs->setCurrentItem(group(1));
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(ind.title, first->text(0));

    // Another indicator keeps the scrolled place; a new show of the window goes back to the first.
    form->sb_zbzs_h->setValue(30);
    form->tv_zbzs->setCurrentItem(group(6)->child(0));
    EXPECT_EQ(ind.title, QStringLiteral("和值加一"));
    EXPECT_EQ(ind.first, 30);
    // Set directly on the chart, to see below that its settings survive closing and showing the
    // window.
    ind.showgrid = 0;
    // The title is copied because showing the window again builds a new tree; the pointer first
    // must not be used after that.
    const QString first_name = first->text(0);
    form->close();
    form->show();
    // The tree was built anew.
    EXPECT_EQ(form->tv_zbzs->currentItem(), group(0)->child(0));
    EXPECT_EQ(ind.title, first_name);
    EXPECT_EQ(ind.first, 30);
    EXPECT_EQ(ind.showgrid, 0);
}

TEST_F(zbzs_page, options_choose_the_feature_and_the_layout)
{
    fill_store(dm, plain_draws(100));
    open();
    t_s_zsd& feat = *form->zbzs_feature_chart;
    const int32_t v50 = dm.record(50)[tdrawrec::red1];
    form->rb_zbzs_dx->click();
    EXPECT_EQ(feat.title, form->zbzs_chart->title + QStringLiteral("的大小"));
    // The middle value starts at 17, and a number equal to it counts as big.
    EXPECT_EQ(feat.series[50].value, v50 < 17 ? 1 : 2);
    vztest::pick(form->cb_zbzs_ys, QStringLiteral("5"));
    form->rb_zbzs_ys->click();
    EXPECT_EQ(feat.title, form->zbzs_chart->title + QStringLiteral("的除5余数"));
    EXPECT_EQ(feat.series[50].value, v50 % 5);
    EXPECT_EQ(feat.catmode, 0);
    form->rb_zbzs_tz->click();
    form->cb_zbzs_tz->setCurrentText(QStringLiteral("尾数"));
    EXPECT_EQ(feat.series[50].value, v50 % 10);

    // Index 2 shows the feature alone, over the full height from 10 to 20 above the bottom; index
    // 1 shows the indicator alone and disables the feature options; index 0 shows both, with the
    // feature in the lower half.
    form->cb_zbzs_showzbtz->setCurrentIndex(2);
    EXPECT_FALSE(form->zbzs_chart->visible);
    EXPECT_TRUE(form->gb_zbzs_tzxx->isEnabled());
    EXPECT_EQ(feat.imgrect.top, 10);
    EXPECT_EQ(feat.imgrect.bottom, form->i_zbzs->height() - 20);
    form->cb_zbzs_showzbtz->setCurrentIndex(1);
    EXPECT_FALSE(form->gb_zbzs_tzxx->isEnabled());
    EXPECT_FALSE(feat.visible);
    form->cb_zbzs_showzbtz->setCurrentIndex(0);
    EXPECT_TRUE(feat.visible && form->zbzs_chart->visible);
    EXPECT_EQ(feat.imgrect.top, form->i_zbzs->height() / 2 + 10);

    // A divisor of 0 or a middle value that is no number: the message, the charts as they were.
    const QImage before = picture();
    vztest::responder().clear();
    // The remainder feature would divide by this number, so 0 has to be refused before any chart
    // is touched. The three actions here leave two entries in the log.
    vztest::type_and_enter(form->cb_zbzs_ys, QStringLiteral("0"));
    form->rb_zbzs_ys->click();
    vztest::type_and_enter(form->cb_zbzs_zjz, QStringLiteral("abc"));
    EXPECT_EQ(vztest::responder().log.size(), 2u);
    EXPECT_EQ(picture(), before);
}

TEST_F(zbzs_page, a_formula_error_and_an_indicator_nothing_values)
{
    fill_store(dm, plain_draws(80));
    // The first formula has an unclosed bracket and fails to evaluate; the second names something
    // that has no value.
    f_zbpx->lb_save->addItems({QStringLiteral("z_hz+(1        坏公式"), QStringLiteral("c_nothing_here        无值")});
    open();
    const QImage before = picture();
    const QString title = form->zbzs_chart->title;
    vztest::responder().clear();
    form->tv_zbzs->setCurrentItem(group(6)->child(0));
    const QStringList shown = vztest::responder().texts();
    // The evaluator's error comes first, then the page's own note that the indicator can't be
    // charted. The old chart and its title stay.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("公式有误:")));
    EXPECT_EQ(shown[1], QStringLiteral("该指标或它的指标特征在本软件中暂不支持，请选择其他指标或其他指标特征进行分析。"));
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(form->zbzs_chart->title, title);

    vztest::responder().clear();
    form->tv_zbzs->setCurrentItem(group(6)->child(1));
    EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("该指标不能访问")});
    // Unlike a broken formula, this one is charted: its points hold 999 and the axis runs from 0
    // to 999.
    EXPECT_EQ(form->zbzs_chart->series[1].value, 999);
    EXPECT_EQ(form->zbzs_chart->ymin, 0);
    EXPECT_EQ(form->zbzs_chart->ymax, 999);
}

TEST_F(zbzs_page, zoom_buttons_and_the_page_size_dialog)
{
    fill_store(dm, plain_draws(200));
    open();
    t_s_zsd& ind = *form->zbzs_chart;
    ASSERT_EQ(ind.first, 140);
    // The size is typed into the shared dialog beforehand, so the hook only has to accept.
    f_largerset->ComboBox1->setCurrentText(QStringLiteral("30"));
    vztest::responder().modal_hooks.push_back([](QDialog&) { return 1; });
    form->Button8->click();
    // The page ends at point 200 before and after: 200-30+1 = 171.
    EXPECT_EQ(ind.first, 171);
    EXPECT_EQ(ind.shown, 30);
    EXPECT_EQ(form->zbzs_feature_chart->first, 171);
    EXPECT_EQ(form->sb_zbzs_h->value(), 171);
    // One step out takes 5 more points on the left, 171/30 to 166/35, and the next click on the
    // other button takes the same step back.
    form->Button6->click();
    EXPECT_EQ(ind.first, 166);
    EXPECT_EQ(ind.shown, 35);
    form->b_zbzs_small->click();
    EXPECT_EQ(ind.first, 171);
    EXPECT_EQ(ind.shown, 30);
    // At 196 a step in would start at 201, past the last of 200 points, so the click changes
    // nothing.
    form->sb_zbzs_h->setValue(196);
    form->b_zbzs_small->click();
    EXPECT_EQ(ind.first, 196);

    // Cancelled, or a text that is no number: nothing moves.
    vztest::responder().modal_hooks.push_back([](QDialog&) { return 0; });
    form->Button8->click();
    f_largerset->ComboBox1->setCurrentText(QStringLiteral("x"));
    vztest::responder().clear();
    vztest::responder().modal_hooks.push_back([](QDialog&) { return 1; });
    form->Button8->click();
    EXPECT_EQ(vztest::responder().log.size(), 1u);
    EXPECT_EQ(ind.first, 196);
    EXPECT_EQ(ind.shown, 30);
}

TEST_F(zbzs_page, chart_properties_are_preset_and_applied)
{
    fill_store(dm, plain_draws(300));
    open();
    t_s_zsd& ind = *form->zbzs_chart;
    Tf_zsdset& dlg = *f_zsdset;
    // The start values can't come from the dialog, so a hook that did not run would show up in the
    // checks as -1 or 0.
    struct {
        int from = -1, to = -1, items = 0;
        bool grid = false;
    } seen;
    // The hook runs while the dialog is up: it first notes what the page preset, then makes the
    // user's choices. It captures locals by reference, so it has to be used up within this test.
    vztest::responder().modal_hooks.push_back([&](QDialog&) {
        seen.items = dlg.cb_fxtj_from->count();
        seen.from = dlg.cb_fxtj_from->currentIndex();
        seen.to = dlg.cb_fxtj_to->currentIndex();
        seen.grid = dlg.cb_web->isChecked();
        dlg.cb_web->setChecked(false);
        dlg.rb_setfw->setChecked(true);
        // Index 9 is point 10 and index 19 is point 20, hence the issues 2010010 to 2010020 in the
        // statistics below.
        dlg.cb_fxtj_from->setCurrentIndex(9);
        dlg.cb_fxtj_to->setCurrentIndex(19);
        // Choosing the fixed maximum enables its combo box; the value is typed after that.
        dlg.rb_y_max->click();
        dlg.cb_y_max->setCurrentText(QStringLiteral("20"));
        return 1;
    });
    form->N5->trigger();
    EXPECT_EQ(seen.items, 300);
    // Without a stored range the dialog offers the last 100 points: indexes 200 to 299 are points
    // 201 to 300.
    EXPECT_EQ(seen.from, 200);
    EXPECT_EQ(seen.to, 299);
    EXPECT_TRUE(seen.grid);
    EXPECT_TRUE(dlg.cb_y_max->isEnabled());
    // One dialog sets the grid and the value limit of both charts, though the limit only shows on
    // the axis of the indicator chart.
    for (t_s_zsd* c : {form->zbzs_chart.get(), form->zbzs_feature_chart.get()}) {
        EXPECT_EQ(c->showgrid, 0);
        EXPECT_EQ(c->yrangemode, 2);
        EXPECT_EQ(c->ymaxlimit, 20);
    }
    EXPECT_EQ(ind.ymax, 20);
    // The category chart keeps its own range.
    EXPECT_EQ(form->zbzs_feature_chart->ymax, 3);
    EXPECT_EQ(ind.statmode, 2);
    EXPECT_EQ(ind.statfrom, 10);
    EXPECT_EQ(ind.statto, 20);
    EXPECT_TRUE(form->m_zbzs_tj->toPlainText().endsWith(QStringLiteral("（统计范围：从2010010至2010020）")));

    // The stored range is preset next time; a cancel changes nothing.
    vztest::responder().modal_hooks.push_back([&](QDialog&) {
        seen.from = dlg.cb_fxtj_from->currentIndex();
        seen.to = dlg.cb_fxtj_to->currentIndex();
        dlg.cb_web->setChecked(true);
        return 0;
    });
    form->N5->trigger();
    EXPECT_EQ(seen.from, 9);
    EXPECT_EQ(seen.to, 19);
    EXPECT_EQ(ind.showgrid, 0);

    // A limit that is no number: the message, and nothing applied.
    vztest::responder().clear();
    vztest::responder().modal_hooks.push_back([&](QDialog&) {
        // A valid change goes along with the bad limit: the grid must stay off as well, so the
        // input is checked before any of it is applied.
        dlg.cb_web->setChecked(true);
        dlg.cb_y_max->setCurrentText(QStringLiteral("abc"));
        return 1;
    });
    form->N5->trigger();
    EXPECT_EQ(vztest::responder().log.size(), 1u);
    EXPECT_EQ(ind.showgrid, 0);
    EXPECT_EQ(ind.ymaxlimit, 20);
}

TEST_F(zbzs_page, the_hand_off_analyses_the_selected_indicator_and_a_group_does_nothing)
{
    fill_store(dm, plain_draws(120));
    open();
    // A marker text, so that a hand-off by mistake from the group node would be seen.
    f_zbpx->e_yyzb->setText(QStringLiteral("unchanged"));
    form->tv_zbzs->setCurrentItem(group(2));
    form->b_zbzs_px->click();
    EXPECT_EQ(f_zbpx->e_yyzb->text(), QStringLiteral("unchanged"));
    form->tv_zbzs->setCurrentItem(group(0)->child(1));
    form->MenuItem1->trigger();
    EXPECT_EQ(f_zbpx->e_yyzb->text(), QStringLiteral("z_num2"));
    EXPECT_EQ(f_zbpx->e_zbmm->text(), group(0)->child(1)->text(0));
    EXPECT_EQ(cur_zb_code, QStringLiteral("z_num2"));
    EXPECT_EQ(f_zbpxz->windowTitle(), group(0)->child(1)->text(0));
    // The analysis writes the indicator's value into each record of the store; z_num2 is the
    // second red number, the field after red1.
    for (int32_t r = 1; r <= 120; ++r)
        ASSERT_EQ(dm.record(r)[tdrawrec::value], dm.record(r)[tdrawrec::red1 + 1]) << r;
    // The analysis window is a shared global, so it is closed here and does not stay open for the
    // next test.
    f_zbpxz->close();
}

TEST_F(zbzs_page, update_the_side_panel_and_statistics_of_the_shown_points)
{
    fill_store(dm, plain_draws(120));
    open();
    EXPECT_EQ(group(6)->childCount(), 0);
    // The entry is added after the window was built, so it appears in the tree only when the
    // update command reads the lists again. The selection then returns to the first indicator.
    f_zbpx->lb_save->addItem(QStringLiteral("z_hz        和值"));
    form->N7->trigger();
    EXPECT_EQ(group(6)->childCount(), 1);
    EXPECT_EQ(form->tv_zbzs->currentItem(), group(0)->child(0));

    form->p_zbzs_ifshow->click();
    EXPECT_TRUE(form->p_zbzs_control->isHidden());
    EXPECT_EQ(form->p_zbzs_ifshow->text(), QStringLiteral(">>"));
    form->p_zbzs_ifshow->click();
    EXPECT_FALSE(form->p_zbzs_control->isHidden());
    EXPECT_EQ(form->p_zbzs_ifshow->text(), QStringLiteral("<<"));

    // With the shown points as the range, every scroll writes the statistics anew.
    form->zbzs_chart->statmode = 1;
    // Points 11 to 11+61-1 = 71 are shown. At 100 the page would reach 160, so the range ends at
    // the last point, 120.
    form->sb_zbzs_h->setValue(11);
    EXPECT_TRUE(form->m_zbzs_tj->toPlainText().endsWith(QStringLiteral("（统计范围：从2010011至2010071）")));
    form->sb_zbzs_h->setValue(100);
    EXPECT_TRUE(form->m_zbzs_tj->toPlainText().endsWith(QStringLiteral("（统计范围：从2010100至2010120）")));
    EXPECT_EQ(form->m_zbzs_tj->textCursor().position(), 1);
}

TEST_F(zbzs_page, screenshots_over_the_real_history)
{
    vztest::load_shared_history(dm);
    open();
    EXPECT_EQ(form->zbzs_chart->count, 2513);
    // The same last full page as with made-up draws: 2513-61+1 = 2453.
    EXPECT_EQ(form->zbzs_chart->first, 2513 - 61 + 1);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_indicator_trend.png"), form->grab().toImage()));
    form->cb_zbzs_showzbtz->setCurrentIndex(2);
    form->cb_zbzs_tz->setCurrentText(QStringLiteral("遗漏"));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_indicator_trend_feature.png"), form->grab().toImage()));

    // These dialogs are grabbed without being opened, so they are first sized to fit their
    // contents.
    f_zsdset->adjustSize();
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("zsdset.png"), f_zsdset->grab().toImage()));
    f_largerset->ComboBox1->setCurrentText(QStringLiteral("60"));
    f_largerset->adjustSize();
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("largerset.png"), f_largerset->grab().toImage()));
}

TEST_F(zbzs_page, values_of_thousands_of_millions_are_charted_at_once)
{
    // A draw damaged to 2,000,000,000, and a formula that scales the numbers by a million: the
    // chart's value range spans thousands of millions, and its axes cost what they draw.
    std::vector<draw> draws = plain_draws(150);
    // 2,000,000,000 still fits a signed 32-bit integer, whose largest value is 2,147,483,647.
    draws[149].reds[0] = 2000000000;
    fill_store(dm, draws);
    dm.setrecno(100);
    f_zbpx->lb_save->addItem(QStringLiteral("z_num1*1000000        一号位放大"));
    // The clock starts before the window opens, so the limit covers both the chart of the damaged
    // draw and the scaled one.
    QElapsedTimer t;
    t.start();
    open();
    t_s_zsd& ind = *form->zbzs_chart;
    EXPECT_EQ(ind.ymax, 2000000000);
    form->tv_zbzs->setCurrentItem(group(6)->child(0));
    EXPECT_EQ(ind.series[1].value, draws[0].reds[0] * 1000000);
    // The difference is taken in 64 bits, because the span between two 32-bit limits may not fit
    // in 32.
    EXPECT_GE(int64_t(ind.ymax) - ind.ymin, 30000000);
    // Either chart took minutes with one step per value.
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(ind.title, QStringLiteral("一号位放大"));
}

// The damaged draw's value labels the axis with ten figures: the left margin holds the label,
// which ends left of the axis and its ticks.
TEST_F(zbzs_page, a_value_label_of_ten_figures_stands_left_of_the_axis)
{
    std::vector<draw> draws = plain_draws(150);
    draws[149].reds[0] = 2000000000;
    fill_store(dm, draws);
    open();
    // Recording starts after the window is open, so the checks see the texts of the one explicit
    // redraw that follows.
    vztest::recording r;
    form->draw_zbzs();
    const t_s_zsd& ind = *form->zbzs_chart;
    ASSERT_EQ(ind.ymax, 2000000000);
    const platform::drawn_text* label = nullptr;
    // The same figure may also be drawn as a value inside the chart. Texts without a plot
    // rectangle are the ones outside it, which singles out the axis label.
    for (const platform::drawn_text& t : r.texts)
        if (t.text == QStringLiteral("2000000000") && t.plot.isEmpty())
            label = &t;
    // This must be fatal, since the next lines read through the pointer.
    ASSERT_NE(label, nullptr);
    // The label has to fit between the picture's left edge and the axis; a margin too narrow for
    // ten figures would push it below 0 or into the ticks.
    EXPECT_GE(label->box.left(), 0);
    EXPECT_LT(label->box.right(), ind.plotrect.left - 1);
    EXPECT_TRUE(r.crossings().isEmpty()) << r.crossings().join(u'\n').toStdString();
}

// Zoomed out twice at the small screen, over the real history: the values stay inside the frame
// of their chart, off its edges, axes and ticks.
TEST_F(zbzs_page, values_stay_clear_of_the_frame_after_zooming_out_twice)
{
    vztest::load_shared_history(dm);
    open();
    form->resize(1024, 768);
    // The resize reaches the page through queued layout events, so they are run before drawing;
    // otherwise the chart could still have its old size.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    form->draw_zbzs();
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_indicator_trend_1024.png"), form->grab().toImage()));
    const int32_t shown = form->zbzs_chart->shown;
    // Only the redraws caused by the two clicks below are recorded, not the drawing at the first
    // zoom.
    vztest::recording r;
    form->Button6->click();
    form->Button6->click();
    // Each click adds 5 points, so two add 10 and the values stand closer together.
    EXPECT_EQ(form->zbzs_chart->shown, shown + 10);
    int values = 0;
    for (const platform::drawn_text& t : r.texts)
        values += !t.plot.isEmpty();
    // At least one value must have been drawn inside a plot, or the two checks below would pass on
    // nothing.
    EXPECT_GT(values, 0);
    EXPECT_TRUE(r.crossings().isEmpty()) << r.crossings().join(u'\n').toStdString();
    EXPECT_TRUE(r.outside_their_plot().isEmpty()) << r.outside_their_plot().join(u' ').toStdString();
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_indicator_trend_1024_zoomed_out_twice.png"),
                                         form->grab().toImage()));
}

} // namespace
