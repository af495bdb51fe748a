// The trend analysis window driven headless: pages, issue lists, the omission tables, their
// selection rows and the prediction row, the popup's timers, the wheel and the crosshair.
#include "core/chart_fixture.h"
#include "core/prediction.h"
#include "fxd_fixture.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/image_view.h"
#include "platform/string_grid.h"
#include "views/u_fxd.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cerrno>
#include <gtest/gtest.h>

using namespace fxdtest;
using platform::string_grid;

namespace {

// The two cell shades of the tables; neighbouring zones of numbers alternate between them.
const QColor zone_odd(255, 219, 247);
const QColor zone_even(231, 239, 255);

// Opens the trend window on draws stored in a file of a temporary folder, so that commands which
// write the draw file can be checked against its bytes. The store, the pools, the grouping owner
// and the program folder are globals that SetUp gives known values; tests reach the window's
// controls and state directly through form.
class trend_window : public testing::Test {
protected:
    void SetUp() override
    {
        standard_pools();
        // One test hands the grouping to another screen; starting from 0 keeps an early end of
        // that test from changing the next one.
        groups_owner = 0;
        // The draw file is written below this folder, so it has to exist before open_on stores
        // anything.
        QDir(folder.path()).mkpath(QStringLiteral("database"));
        exe_dir = folder.path() + u'/';
        vztest::install_strips();
    }
    void TearDown() override
    {
        form.reset();
        dm = t_s_dm();
    }

    // The draws become the current type's draw file; the window is created and shown on them.
    void open_on(const std::vector<draw>& draws, int width = 1280, int height = 800)
    {
        // The order counts: the file name goes into the new store first, then the draws, which
        // fill_store changes in memory only, and post() then writes them. Without that, tests
        // comparing the file before and after a command would have no stored draws to compare.
        dm = t_s_dm();
        dm.setfilename(folder.file(QStringLiteral("database/basedata0.rec")));
        fill_store(dm, draws);
        dm.post();
        dm.last();
        form = std::make_unique<Tf_fxd>();
        form->resize(width, height);
        form->show();
    }
    void show_page(QWidget* page) { form->pc_redfxd->setCurrentWidget(page); }
    QByteArray draw_file() const
    {
        QByteArray b;
        platform::read_file(dm.getfilename(), b);
        return b;
    }
    static void press(string_grid* g, int col, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        // A cell scrolled out of view has an empty rectangle and cannot be clicked. The assertion
        // ends only this helper, so the calling test records the failure and goes on.
        const QRect r = g->cell_rect(col, row);
        ASSERT_FALSE(r.isEmpty()) << col << "," << row;
        QTest::mouseClick(g->viewport(), button, Qt::NoModifier, r.center());
    }
    static void choose(QComboBox* cb, int index)
    {
        // Setting the index from code does not raise activated, which Qt sends only for a choice
        // made by the user. It is sent by hand so that the handler behind a real choice runs too.
        cb->setCurrentIndex(index);
        Q_EMIT cb->activated(index);
    }
    // Every pixel of a cell in one colour.
    static bool cell_is(const QImage& img, const QRect& r, const QColor& c)
    {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.pixelColor(x, y) != c)
                    return false;
        return true;
    }
    // The selection row is followed by five rows of statistics, so it is the sixth from the end.
    // With 10 draws the table has 17 rows: the heading, rows 1 to 10 for the draws, the selection
    // in row 11 and the statistics below.
    int selection_row(string_grid* g) const { return g->row_count() - 6; }

    vztest::temp_folder folder;
    std::unique_ptr<Tf_fxd> form;
};

// The texts of a list in order, for comparing a whole list or looking at its end.
QStringList items(const QComboBox* cb)
{
    QStringList out;
    for (int i = 0; i < cb->count(); ++i)
        out << cb->itemText(i);
    return out;
}

} // namespace

TEST_F(trend_window, has_its_pages_named_and_captioned_and_opens_on_the_determinants)
{
    open_on(plain_draws(20));
    // Page, object name, caption and whether the tab shows, in tab order. Hidden tabs keep their
    // place and still count, so the two special-number pages are part of the 18.
    const std::tuple<QWidget*, const char*, const char*, bool> pages[] = {
        {form->ts_hns, "ts_hns", "行列式", true},           {form->ts_zbzs, "ts_zbzs", "指标走势", true},
        {form->ts_cgd, "ts_cgd", "常规数据表", true},        {form->ts_fbd, "ts_fbd", "红号分布图", true},
        {form->ts_zhyltb, "ts_zhyltb", "红号遗漏图表", true}, {form->ts_fqyltb, "ts_fqyltb", "蓝号遗漏图表", false},
        {form->ts_ws_zqyltb, "ts_ws_zqyltb", "尾数遗漏图表", true}, {form->ts_zhb, "ts_zhb", "转换法杀号", true},
        {form->ts_extend, "ts_extend", "扩展系列一", true},   {form->ts_extend2, "ts_extend2", "扩展系列二", true},
        {form->ts_zbzhxt, "ts_zbzhxt", "组合形态走势", true}, {form->ts_zhxtdb, "ts_zhxtdb", "组合形态图表", true},
        {form->ts_zbzhdb, "ts_zbzhdb", "指标拼图", true},     {form->ts_ysd, "ts_ysd", "红号余数图", true},
        {form->ts_jgd, "ts_jgd", "间隔分析", true},           {form->ts_dgqzylzs, "ts_dgqzylzs", "主号遗漏走势", true},
        {form->ts_fhylzs, "ts_fhylzs", "副号遗漏走势", false}, {form->ts_average, "ts_average", "离中量", true},
    };
    QTabWidget* pc = form->pc_redfxd;
    ASSERT_EQ(pc->count(), 18);
    for (int i = 0; i < 18; ++i) {
        const auto& [page, name, caption, visible] = pages[i];
        EXPECT_EQ(pc->widget(i), page);
        EXPECT_EQ(page->objectName(), QString::fromLatin1(name));
        EXPECT_EQ(pc->tabText(i), QString::fromUtf8(caption));
        EXPECT_EQ(pc->isTabVisible(i), visible) << name;
    }
    EXPECT_EQ(pc->currentWidget(), form->ts_hns);
    EXPECT_EQ(form->pc_hns->currentWidget(), form->ts_hns_oper);
    EXPECT_EQ(form->pc_sjb->currentWidget(), form->ts_sjb1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("走势分析"));
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("cb_sortaccofq"))->count(), 21);
}

TEST_F(trend_window, creation_and_show_fill_the_option_lists_of_later_pages)
{
    open_on(plain_draws(20));
    struct list_case {
        const char* name;
        int count;
        const char* first;
        const char* text;
    };
    // Name of the box, number of items, first item and the text shown after opening. A box of 101
    // or 1001 items starting with 0 has item number and value alike.
    const list_case cases[] = {
        {"cb_zbzs_zjz", 1000, "1", "17"},     {"cb_zbzs_tz", 7, "奇偶", "奇偶"},
        {"cb_zbzs_showzbtz", 3, "显示指标及特征图", "显示指标及特征图"},
        {"cb_zhb1_dc", 201, "指标值", "指标值"}, {"cb_zhb1sh_param1", 200, "1", "1"},
        {"cb_zhb1sh_param2", 200, "1", "30"}, {"cb_c_lwr_1", 101, "0", "30"},  {"cb_c_lwr_2", 101, "0", "0"},
        {"cb_c_lwr_3", 101, "0", "2"},        {"cb_c_ylz_1", 101, "0", "1"},   {"cb_c_ylz_2", 101, "0", "1"},
        {"cb_c_gqch_1", 1001, "0", "1"},      {"cb_c_gqch_2", 1001, "0", "1"}, {"cb_c_cz", 101, "0", "2"},
        {"cb_c_xw_cz", 101, "0", "2"},        {"cb_c_hz", 101, "0", "34"},     {"cb_c_xw_hz", 101, "0", "34"},
        {"cb_c_fq_1", 100, "1", "4"},         {"cb_c_fq_2", 100, "1", "1"},    {"cb_c_ys_1", 101, "0", "6"},
        {"cb_c_ys_2", 101, "0", "0"},         {"cb_c_same_1", 1001, "0", "10"}, {"cb_c_same_2", 1001, "0", "2"},
        {"cb_c_twyc_2", 1001, "0", "0"},
    };
    for (const list_case& c : cases) {
        auto* cb = form->findChild<QComboBox*>(QString::fromLatin1(c.name));
        ASSERT_TRUE(cb) << c.name;
        EXPECT_EQ(cb->count(), c.count) << c.name;
        EXPECT_EQ(cb->itemText(0), QString::fromUtf8(c.first)) << c.name;
        EXPECT_EQ(cb->currentText(), QString::fromUtf8(c.text)) << c.name;
    }
    // Each showing puts the option boxes back on their values, also a box typed over; boxes
    // that share a list keep their own values.
    form->cb_c_twyc_2->setEditText(QStringLiteral("77"));
    // Two boxes are moved to another item and one is typed over, because typed text and a changed
    // index are different states and the next showing has to undo both.
    form->cb_c_same_1->setCurrentIndex(500);
    form->cb_c_lwr_1->setCurrentIndex(5);
    form->hide();
    form->show();
    for (const list_case& c : cases)
        if (QByteArray(c.name).startsWith("cb_c_")) {
            auto* cb = form->findChild<QComboBox*>(QString::fromLatin1(c.name));
            EXPECT_EQ(cb->count(), c.count) << c.name;
            EXPECT_EQ(cb->currentText(), QString::fromUtf8(c.text)) << c.name;
        }
    EXPECT_EQ(form->cb_c_same_1->findText(QStringLiteral("1000")), 1000);
    // Item 0 is the plain value, so the 200 conversions take the items 1 to 200 of the 201.
    EXPECT_EQ(form->cb_zhb1_dc->itemText(200), QStringLiteral("转换200"));
    EXPECT_EQ(form->i_zbzs->picture().width(), 2000);
    // The far corner is looked at to see that the whole picture was filled, not just a part.
    EXPECT_EQ(form->i_zbzs->picture().pixel(1999, 1999), QColor(Qt::white));
    EXPECT_EQ(form->fbd_grid->colcount, 43);
    EXPECT_EQ(form->pattern_class_chars, QStringLiteral("邻孤传复中隔冷温热零壹贰小中大奇偶质合"));
    EXPECT_EQ(form->indicator_set_path, exe_dir + QStringLiteral("database/zbzh.zbz"));
}

TEST_F(trend_window, show_selects_the_default_ranges_without_running_change_handlers)
{
    struct show_case {
        int draws;
        bool prediction;
        int start_index;
    };
    // By default a range takes the last 100 draws, so the start index is the draw count less 100
    // and at least 0: 100 gives 0, 101 gives 1, 150 gives 50.
    const show_case cases[] = {{100, false, 0}, {101, false, 1}, {150, true, 50}};
    for (const show_case& c : cases) {
        std::vector<draw> draws = plain_draws(c.draws);
        // The last draw becomes the prediction row by its issue alone; the count stays the same,
        // and the row is listed as the end of the range like a draw.
        if (c.prediction)
            draws.back().issue = prediction_issue;
        open_on(draws);
        const std::pair<QComboBox*, QComboBox*> ranges[] = {
            {form->cb_zhyltb_startfrom, form->cb_zhyltb_to}, {form->cb_fqyltb_startfrom, form->cb_fqyltb_to},
            {form->cb_ws_startfrom, form->cb_ws_to},         {form->cb_zbzh_from, form->cb_zbzh_to},
            {form->cb_zhxtdb_startfrom, form->cb_zhxtdb_to}, {form->cb_zhb1sh_qsfrom, form->cb_zhb1sh_qsto},
        };
        for (const auto& [from, to] : ranges) {
            ASSERT_EQ(from->count(), c.draws) << from->objectName().toStdString();
            ASSERT_EQ(to->count(), c.draws);
            // One of the six start boxes does not follow the 100-draw rule and begins at the first
            // draw.
            EXPECT_EQ(from->currentIndex(), from == form->cb_zhb1sh_qsfrom ? 0 : c.start_index)
                << from->objectName().toStdString() << " of " << c.draws;
            EXPECT_EQ(to->currentIndex(), c.draws - 1);
            EXPECT_EQ(to->itemText(c.draws - 1), c.prediction ? QStringLiteral("9999999") : QString::number(2010000 + c.draws));
        }
        // The determinant page is active: no omission table was filled by the selections.
        EXPECT_EQ(form->sg_zhyltb->row_count(), 5);
        EXPECT_EQ(form->sg_ws_zqyltb->row_count(), 5);
        // The determinant page's show leaves the cursor on its first draw, 13 before the selection.
        EXPECT_EQ(dm.recno(), c.draws - 12);
    }
}

TEST_F(trend_window, a_second_show_rebuilds_the_lists_and_clears_the_selection_rows)
{
    open_on(plain_draws(30));
    show_page(form->ts_zhyltb);
    press(form->sg_zhyltb, 3, selection_row(form->sg_zhyltb));
    EXPECT_EQ(form->red_selection[3], 1);
    form->close();
    fill_store(dm, plain_draws(40));
    // fill_store left the cursor on draw 40. Moved to 20, it shows whether the second showing
    // keeps the place of the cursor.
    dm.setrecno(20);
    form->show();
    EXPECT_EQ(form->red_selection[3], 0);
    EXPECT_EQ(form->cb_zhyltb_to->count(), 40);
    EXPECT_EQ(dm.recno(), 20);
    // The active page is re-run by the show: the red table now covers all 40 draws.
    EXPECT_EQ(form->sg_zhyltb->row_count(), 40 + 7);
}

TEST_F(trend_window, a_type_without_special_number_hides_the_special_content)
{
    open_on(plain_draws(20));
    show_page(form->ts_zhyltb);
    form->rb_show_spec->click();
    // Seen visible first, so that its absence further down can only come from has_blue.
    EXPECT_TRUE(form->rb_show_spec->isVisible());
    form->close();
    has_blue = false;
    form->show();
    for (QRadioButton* rb : {form->rb_show_spec, form->rb_show_zhspec, form->rb_ws_show_zhspec})
        EXPECT_FALSE(rb->isVisible()) << rb->objectName().toStdString();
    // The chosen mode has just been hidden, so the choice has to fall back to the reds, and the
    // number texts in column 34 with it.
    EXPECT_TRUE(form->rb_show_zh->isChecked());
    EXPECT_EQ(form->sg_zhyltb->cell(34, 1), number_text(dm.record(1), number_text_kind::reds));
}

TEST_F(trend_window, red_table_rows_columns_and_statistics)
{
    open_on(omission_cases());
    // Filling the table goes through the draws; a cursor in the middle shows that it is put back
    // afterwards.
    dm.setrecno(5);
    show_page(form->ts_zhyltb);
    string_grid* g = form->sg_zhyltb;
    ASSERT_EQ(g->row_count(), 10 + 7);
    ASSERT_EQ(g->col_count(), 35);
    EXPECT_EQ(dm.recno(), 5);
    EXPECT_EQ(g->cell(0, 0), QStringLiteral("期号"));
    EXPECT_EQ(g->cell(3, 0), QStringLiteral("3"));
    EXPECT_EQ(g->cell(0, 1), QStringLiteral("2011001"));
    EXPECT_EQ(g->cell(34, 1), QStringLiteral("01 20 21 22 23 24 "));
    // Number 3: hit in rows 3 and 7.
    EXPECT_EQ(g->col_texts(3).mid(1, 10), (QStringList{"1", "2", "3", "1", "2", "3", "3", "1", "2", "3"}));
    // The heading and ten draws take the first 11 rows, so the labels start at row 11.
    const QStringList labels = g->col_texts(0).mid(11);
    EXPECT_EQ(labels, (QStringList{"选号区", "出现次数", "最大遗漏", "平均遗漏", "上次遗漏", "本次遗漏"}));
    struct column_case {
        int number;
        QStringList stats;  // 出现次数, 最大, 平均, 上次, 本次
    };
    // Numbers with fewer than two hits get 9999 for everything but the hit count and the current
    // omission. For number 4, hit in rows 4 and 5, the longest omission is 3, so the stretch
    // before the first hit counts; the previous one is 0, as the hits are adjacent, and the
    // current one is 5 for rows 6 to 10. The averages match 5/2, 3/2 and 7/2 for the numbers 3, 4
    // and 5, a half going to the even number: 2, 2 and 4.
    const column_case cases[] = {
        {1, {"1", "9999", "9999", "9999", "9"}}, {2, {"0", "9999", "9999", "9999", "10"}},
        {3, {"2", "3", "2", "3", "3"}},          {4, {"2", "3", "2", "0", "5"}},
        {5, {"2", "4", "4", "4", "1"}},
    };
    for (const column_case& c : cases)
        EXPECT_EQ(g->col_texts(c.number).mid(12), c.stats) << c.number;
    EXPECT_EQ(form->omission_stats[5].omission_sum, 4);
    EXPECT_EQ(g->row(), g->row_count() - 1);
    EXPECT_EQ(g->col(), 1);
    // The number-text column is as wide as its longest text plus 20; the others share the rest.
    const int cell = (g->viewport()->width() - g->col_width(0) - g->col_width(34)) / 33 - 1;
    EXPECT_EQ(g->col_width(1), cell);
    EXPECT_EQ(g->col_width(33), cell);
}

TEST_F(trend_window, a_start_after_the_end_is_an_empty_range)
{
    open_on(omission_cases());
    show_page(form->ts_zhyltb);
    // Indexes 6 and 3 stand for draws 7 and 4. The first choice still leaves the valid range 7 to
    // 10; only the second turns it round.
    choose(form->cb_zhyltb_startfrom, 6);
    choose(form->cb_zhyltb_to, 3);
    string_grid* g = form->sg_zhyltb;
    // Just the heading, the selection row and the five statistics are left. With no draw in the
    // range even the current omission reads 9999, where a number missing from ten draws would read
    // 10.
    ASSERT_EQ(g->row_count(), 7);
    EXPECT_EQ(g->cell(0, 1), QStringLiteral("选号区"));
    EXPECT_EQ(g->col_texts(4).mid(2), (QStringList{"0", "9999", "9999", "9999", "9999"}));
}

TEST_F(trend_window, a_typed_range_that_is_no_number_refills_nothing)
{
    open_on(omission_cases());
    show_page(form->ts_zhyltb);
    const QStringList before = form->sg_zhyltb->col_texts(3);
    // The text is typed into the box's own edit and confirmed with Return, the way a user enters
    // an issue that is not picked from the list.
    QLineEdit* edit = form->cb_zhyltb_to->lineEdit();
    edit->setText(QStringLiteral("20x1"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The error is shown once, and the table stays as it was before.
    EXPECT_EQ(vztest::responder().log.size(), 1u);
    EXPECT_EQ(form->sg_zhyltb->col_texts(3), before);
    EXPECT_EQ(form->sg_zhyltb->row_count(), 17);
}

TEST_F(trend_window, content_modes_change_the_number_texts)
{
    open_on({{2013001, {1, 5, 12, 20, 28, 33}, 7}, {2013002, {2, 7, 13, 21, 29, 30}, 12}});
    show_page(form->ts_zhyltb);
    // The reds are the mode the page opens with, so they come last; their texts then prove a
    // change back from another mode.
    const std::pair<QRadioButton*, QStringList> modes[] = {
        {form->rb_show_spec, {"07 ", "12 "}},
        {form->rb_show_zhspec, {"01 05 12 20 28 33 | 07,", "02 07 13 21 29 30 | 12,"}},
        {form->rb_show_zh, {"01 05 12 20 28 33 ", "02 07 13 21 29 30 "}},
    };
    for (const auto& [radio, texts] : modes) {
        radio->click();
        EXPECT_EQ(form->sg_zhyltb->col_texts(34).mid(1, 2), texts);
    }
    show_page(form->ts_ws_zqyltb);
    form->rb_ws_show_zhspec->click();
    // The tail table shows last digits: 12, 20, 28 and 33 become 2, 0, 8 and 3, and special number
    // 12 becomes 2. Its columns 1 to 10 stand for the tails 0 to 9, so column 1 is headed 0 and
    // the texts are in column 11.
    EXPECT_EQ(form->sg_ws_zqyltb->col_texts(11).mid(1, 2), (QStringList{"1 5 2 0 8 3 | 7 ", "2 7 3 1 9 0 | 2 "}));
    EXPECT_EQ(form->sg_ws_zqyltb->cell(1, 0), QStringLiteral("0"));
    EXPECT_EQ(form->sg_ws_zqyltb->col_width(1), 60);
}

TEST_F(trend_window, the_grouping_orders_the_columns)
{
    open_on(plain_draws(20));
    show_page(form->ts_zhyltb);
    // There are 16 even numbers from 1 to 33; they fill columns 1 to 16, and the odd ones start
    // with 1 in column 17.
    choose(form->cb_sortaccofq, 2);  // 按奇偶: the even numbers first
    EXPECT_EQ(form->sg_zhyltb->row_texts(0).mid(1, 3), (QStringList{"2", "4", "6"}));
    EXPECT_EQ(form->sg_zhyltb->cell(17, 0), QStringLiteral("1"));
}

TEST_F(trend_window, importing_the_selection_writes_the_prediction_row)
{
    open_on(plain_draws(20));
    show_page(form->ts_zhyltb);
    string_grid* g = form->sg_zhyltb;
    // Five selections are one short of a draw. The command has to refuse them with a message and
    // leave the file byte for byte as it was.
    for (int n : {3, 8, 15, 21, 30})
        press(g, n, selection_row(g));
    const QByteArray before = draw_file();
    form->n_xhtoyc->trigger();
    EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("选号区红号个数应为6个"));
    EXPECT_EQ(draw_file(), before);

    press(g, 33, selection_row(g));
    // The first round adds the row, the second runs with the row already there. It must replace
    // it, so the count stays 21 both times.
    for (int round = 0; round < 2; ++round) {
        form->n_xhtoyc->trigger();
        // A second store reads the file afresh, so the comparison is with what was written and not
        // with the draws in memory.
        t_s_dm saved;
        saved.setfilename(dm.getfilename());
        saved.open();
        ASSERT_EQ(saved.recordcount(), 21);
        tdrawrec want{};
        want[tdrawrec::issue] = prediction_issue;
        const int reds[] = {3, 8, 15, 21, 30, 33};
        for (int i = 0; i < 6; ++i)
            want[tdrawrec::red1 + i] = reds[i];
        want[tdrawrec::blue] = 1;
        want[tdrawrec::mark] = 2;
        EXPECT_EQ(saved.record(21), want);
        for (QComboBox* cb : {form->cb_zhyltb_to, form->cb_ws_to}) {
            EXPECT_EQ(cb->count(), 21);
            EXPECT_EQ(cb->currentText(), QStringLiteral("9999999"));
        }
        // The table now runs up to the prediction row.
        EXPECT_EQ(g->cell(0, selection_row(g) - 1), QStringLiteral("预测区"));
        EXPECT_EQ(form->red_selection[33], 1);  // the marks survive the refill
    }
    // The end list of the special-number table is not touched by the import and keeps its 20
    // draws.
    EXPECT_EQ(form->cb_fqyltb_to->count(), 20);
}

TEST_F(trend_window, clearing_the_prediction_row_trims_only_lists_that_end_in_it)
{
    open_on(plain_draws(20));
    show_page(form->ts_zhyltb);
    // Without a prediction row nothing happens.
    const QByteArray before = draw_file();
    form->n_clearyc->trigger();
    EXPECT_EQ(draw_file(), before);
    EXPECT_EQ(form->cb_zhyltb_to->count(), 20);

    // Another screen wrote the row while these lists stayed as they were.
    put_prediction_draw({1, 2, 3, 4, 5, 6});
    form->n_clearyc->trigger();
    EXPECT_EQ(draw_file(), before);
    for (QComboBox* cb : {form->cb_zhyltb_to, form->cb_ws_to}) {
        EXPECT_EQ(items(cb).size(), 20);
        EXPECT_EQ(cb->itemText(19), QStringLiteral("2010020"));
    }

    // Written from here, it is cleared from here: the lists lose it again.
    for (int n : {1, 2, 3, 4, 5, 6})
        form->red_selection[size_t(n)] = 1;
    form->n_xhtoyc->trigger();
    EXPECT_EQ(form->cb_zhyltb_to->count(), 21);
    form->n_clearyc->trigger();
    EXPECT_EQ(form->cb_zhyltb_to->count(), 20);
    // With the prediction row gone, the last real draw is the selected end again.
    EXPECT_EQ(form->cb_ws_to->currentIndex(), 19);
    EXPECT_EQ(draw_file(), before);
}

// On a full disk neither command of the selection row changes the draw file, so the store and
// the two end lists stay as the file holds them: no prediction row is listed or selected that
// was never stored, and a row the file keeps is not dropped from the lists.
TEST_F(trend_window, prediction_commands_on_a_full_disk_leave_store_and_lists_as_the_file_holds_them)
{
    // Each case names a command through a pointer to a member of the window, because the window
    // itself is made anew in every round.
    struct prediction_case {
        const char* what;
        bool stored_before;  // a prediction row of 7..12, written from this window
        QAction* Tf_fxd::*command;
    } cases[] = {
        {"将选号导入到预测区 without a stored row", false, &Tf_fxd::n_xhtoyc},
        {"将选号导入到预测区 over a stored row", true, &Tf_fxd::n_xhtoyc},
        {"清除预测区", true, &Tf_fxd::n_clearyc},
    };
    for (const prediction_case& c : cases) {
        SCOPED_TRACE(c.what);
        open_on(plain_draws(20));
        show_page(form->ts_zhyltb);
        if (c.stored_before) {
            for (int n : {7, 8, 9, 10, 11, 12})
                form->red_selection[size_t(n)] = 1;
            form->n_xhtoyc->trigger();
            // The stored row was made from 7 to 12. These marks are removed, so that the six set
            // below are the whole selection and the import is not refused for a wrong count.
            form->red_selection.fill(0);
        }
        ASSERT_EQ(dm.recordcount(), c.stored_before ? 21 : 20);
        for (int n : {1, 2, 3, 4, 5, 6})
            form->red_selection[size_t(n)] = 1;
        const QByteArray file_before = draw_file();
        // Copies of the records, taken while writing still works, since the store is the very
        // thing that may change.
        std::vector<tdrawrec> store_before;
        for (int32_t r = 1; r <= dm.recordcount(); ++r)
            store_before.push_back(dm.record(r));
        QStringList lists_before;
        std::vector<int> current_before;
        for (QComboBox* cb : {form->cb_zhyltb_to, form->cb_ws_to}) {
            lists_before << items(cb).join(u' ');
            current_before.push_back(cb->currentIndex());
        }
        // Messages from preparing the case are dropped; exactly one, about the full disk, is
        // expected from the command.
        vztest::responder().clear();

        // The failure is switched on around the command alone and off again before the checks, so
        // nothing else runs with writing disabled.
        platform::simulate_write_error(ENOSPC);
        (form.get()->*c.command)->trigger();
        platform::simulate_write_error(0);

        EXPECT_EQ(draw_file(), file_before);
        ASSERT_EQ(dm.recordcount(), int32_t(store_before.size()));
        for (int32_t r = 1; r <= dm.recordcount(); ++r)
            EXPECT_EQ(dm.record(r), store_before[size_t(r - 1)]) << "record " << r;
        int i = 0;
        for (QComboBox* cb : {form->cb_zhyltb_to, form->cb_ws_to}) {
            EXPECT_EQ(items(cb).join(u' '), lists_before[i]) << cb->objectName().toStdString();
            EXPECT_EQ(cb->currentIndex(), current_before[size_t(i)]) << cb->objectName().toStdString();
            EXPECT_EQ(items(cb).endsWith(QStringLiteral("9999999")), c.stored_before);
            ++i;
        }
        ASSERT_EQ(vztest::responder().texts().size(), 1);
        EXPECT_TRUE(vztest::responder().last_text().contains(QStringLiteral("磁盘空间已满")))
            << vztest::responder().last_text().toStdString();
        // The window is destroyed before the next round, whose open_on replaces the global store
        // first and makes the new window later.
        form.reset();
    }
}

TEST_F(trend_window, selection_row_menus_and_clearing)
{
    open_on(plain_draws(20));
    show_page(form->ts_zhyltb);
    string_grid* g = form->sg_zhyltb;
    // The menu depends on the row under the mouse: the selection row has its own, and the draw row
    // just above it brings up the general one.
    press(g, 4, selection_row(g), Qt::RightButton);
    EXPECT_TRUE(form->pm2->isVisible());
    form->pm2->hide();
    press(g, 4, selection_row(g) - 1, Qt::RightButton);
    EXPECT_TRUE(form->pm1->isVisible());
    form->pm1->hide();
    press(g, 4, selection_row(g));
    press(g, 9, selection_row(g));
    form->n_clearxh->trigger();
    EXPECT_EQ(std::count(form->red_selection.begin(), form->red_selection.end(), 1), 0);
}

TEST_F(trend_window, odd_filter_leaves_even_columns_shaded_and_empty)
{
    open_on(plain_draws(30));
    show_page(form->ts_zhyltb);
    choose(form->cb_specshow, 1);  // 显示奇数号
    string_grid* g = form->sg_zhyltb;
    const QImage img = g->render_to_image();
    // Two counters keep the test from passing on nothing: one counts even numbers that were drawn
    // and so had to be hidden, the other odd cells that have something painted in them.
    int even_hits = 0, odd_painted = 0;
    for (int row = g->top_row(); row < selection_row(g); ++row) {
        const QString numbers = g->cell(34, row);
        for (int col = 1; col <= 33; ++col) {
            const QRect r = g->cell_rect(col, row);
            // Cells out of view or cut off at the lower edge have no complete picture to compare.
            if (r.isEmpty() || r.bottom() >= img.height())
                continue;
            const QColor shade = zone_of_position(col, 3, 33) % 2 ? zone_odd : zone_even;
            if (col % 2 == 0) {
                // An even cell must be its zone shade in every pixel, whether its number was drawn
                // or not.
                EXPECT_TRUE(cell_is(img, r, shade)) << col << "," << row;
                even_hits += numbers.contains(column_needle(col, false));
            } else {
                odd_painted += !cell_is(img, r, shade);
            }
        }
    }
    EXPECT_GT(even_hits, 0);
    EXPECT_GT(odd_painted, 0);
}

TEST_F(trend_window, red_and_blue_mode_paints_the_special_number_blue)
{
    // Special number 7 of the first draw is also one of its reds, and 9 in the second is not among
    // the reds. Both have to show the special colour, while 3 and 12 stay red.
    open_on({{2014001, {3, 7, 12, 20, 28, 33}, 7}, {2014002, {1, 2, 4, 5, 6, 8}, 9}});
    show_page(form->ts_zhyltb);
    // Without digits on the balls the centre pixel of a cell is the ball's own colour.
    form->pm_item_ball->trigger();  // balls without numbers
    EXPECT_EQ(form->display_mode, 1);
    form->rb_show_zhspec->click();
    string_grid* g = form->sg_zhyltb;
    const QImage img = g->render_to_image();
    const std::pair<int, QColor> balls[] = {
        {7, vztest::strip_colours()[1]}, {12, vztest::strip_colours()[0]}, {3, vztest::strip_colours()[0]}};
    for (const auto& [number, colour] : balls)
        EXPECT_EQ(img.pixelColor(g->cell_rect(number, 1).center()), colour) << number;
    // Row 2 holds special number 9 only after the bar: column 9 shows the blue ball too.
    EXPECT_EQ(img.pixelColor(g->cell_rect(9, 2).center()), vztest::strip_colours()[1]);
}

TEST_F(trend_window, tail_selection_cycles_three_balls_and_a_right_click_clears_it)
{
    open_on(plain_draws(20));
    show_page(form->ts_ws_zqyltb);
    form->pm_item_ball->trigger();
    string_grid* g = form->sg_ws_zqyltb;
    const int sel = selection_row(g);
    const QColor expect[] = {vztest::strip_colours()[0], vztest::strip_colours()[1], vztest::strip_colours()[2],
                             QColor(Qt::white)};
    // The state runs 1, 2, 3 and back to 0. Column 2 belongs to tail 1, hence the index one below
    // the column; after the fourth click the cell is white again.
    for (int click = 0; click < 4; ++click) {
        press(g, 2, sel);
        EXPECT_EQ(form->tail_selection[1], (click + 1) % 4);
        EXPECT_EQ(g->render_to_image().pixelColor(g->cell_rect(2, sel).center()), expect[click]) << click;
    }
    for (int col : {1, 4, 7, 10})
        press(g, col, sel);
    // Column 5 is not selected itself: a right click anywhere in the row clears all of it, and no
    // menu opens.
    press(g, 5, sel, Qt::RightButton);
    EXPECT_FALSE(form->pm1->isVisible());
    EXPECT_EQ(std::count(form->tail_selection.begin(), form->tail_selection.end(), 0), 10);
    const QImage img = g->render_to_image();
    for (int col = 1; col <= 10; ++col)
        EXPECT_TRUE(cell_is(img, g->cell_rect(col, sel), Qt::white)) << col;
}

TEST_F(trend_window, plain_drawing_while_another_screen_owns_the_grouping)
{
    open_on(plain_draws(20));
    show_page(form->ts_zhyltb);
    string_grid* g = form->sg_zhyltb;
    // One pixel inside the corner of a heading cell is background, clear of the digits.
    const QRect r = g->cell_rect(5, 0);
    EXPECT_EQ(g->render_to_image().pixelColor(r.left() + 1, r.top() + 1), QColor(255, 203, 179));
    groups_owner = 1;
    // Only the owner has changed and the table was not filled again, so the drawing itself must
    // look at the owner each time.
    EXPECT_NE(g->render_to_image().pixelColor(r.left() + 1, r.top() + 1), QColor(255, 203, 179));
    form->b_zhyltb->click();  // the next fill takes the grouping back
    EXPECT_EQ(groups_owner, 0);
    EXPECT_EQ(g->render_to_image().pixelColor(r.left() + 1, r.top() + 1), QColor(255, 203, 179));
}

TEST_F(trend_window, each_page_keeps_its_speed_and_a_tick_elsewhere_stops_the_timer)
{
    open_on(plain_draws(200));
    show_page(form->ts_zhyltb);
    form->pm_item_quick->trigger();
    show_page(form->ts_ws_zqyltb);
    form->pm_item_mid->trigger();
    // Both timers are read after the second choice, which shows that it left the first page's
    // speed alone. The check marks follow the page chosen last.
    EXPECT_EQ(form->t_zhyltb_scroll->interval(), 500);
    EXPECT_EQ(form->t_ws_zqyltb_scroll->interval(), 800);
    EXPECT_TRUE(form->pm_item_mid->isChecked());
    EXPECT_FALSE(form->pm_item_quick->isChecked());

    // A page without a timer only moves the check marks.
    show_page(form->ts_cgd);
    form->pm_item_startmove->trigger();
    EXPECT_TRUE(form->pm_item_startmove->isChecked());
    EXPECT_FALSE(form->N_stopmove->isChecked());
    form->N_stopmove->trigger();

    show_page(form->ts_zhyltb);
    form->pm_item_veryquick->trigger();
    string_grid* g = form->sg_zhyltb;
    // Starts well away from both ends, so that a step is possible and can be told from a jump to
    // the top.
    g->set_top_row(10);
    form->pm_item_startmove->trigger();
    EXPECT_TRUE(form->t_zhyltb_scroll->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return g->top_row() != 10; }, 3000));
    // The wait ends soon after the first tick and the next is 200 ms off, so one row further means
    // one row per tick.
    EXPECT_EQ(g->top_row(), 11);
    // At the end it runs on without moving.
    g->set_top_row(g->row_count());
    const int bottom = g->top_row();
    // Longer than the 200 ms interval, so at least one tick falls at the end of the table.
    QTest::qWait(260);
    EXPECT_EQ(g->top_row(), bottom);
    EXPECT_TRUE(form->t_zhyltb_scroll->isActive());

    show_page(form->ts_fbd);
    // Leaving the page does not stop the timer at once. Its next tick finds another page active
    // and stops it, so this has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->t_zhyltb_scroll->isActive(); }, 3000));
    EXPECT_TRUE(form->N_stopmove->isChecked());
    EXPECT_FALSE(form->pm_item_startmove->isChecked());
}

// The menu opens on 慢速, and every timer runs at that speed until another is picked; each speed
// item sets the active page's timer alone.
TEST_F(trend_window, timers_start_slow_and_each_speed_item_sets_its_own_interval)
{
    open_on(plain_draws(100));
    const std::pair<QWidget*, QTimer*> pages[] = {
        {form->ts_zhyltb, form->t_zhyltb_scroll},
        {form->ts_ws_zqyltb, form->t_ws_zqyltb_scroll},
        {form->ts_fbd, form->t_redfbd_scroll},
        {form->ts_zbzs, form->t_zbzs_scroll},
    };
    EXPECT_TRUE(form->pm_item_slow->isChecked());
    for (const auto& [page, timer] : pages) {
        EXPECT_EQ(timer->interval(), 1000) << timer->objectName().toStdString();
        EXPECT_FALSE(timer->isActive());
    }
    // Slow comes last, which takes each page's timer back to 1000 before the next page has its
    // turn; the check of the other timers depends on that.
    const std::pair<QAction*, int> speeds[] = {
        {form->pm_item_mid, 800}, {form->pm_item_quick, 500}, {form->pm_item_veryquick, 200}, {form->pm_item_slow, 1000}};
    for (const auto& [page, timer] : pages) {
        show_page(page);
        for (const auto& [item, interval] : speeds) {
            item->trigger();
            EXPECT_EQ(timer->interval(), interval) << timer->objectName().toStdString() << " " << interval;
            EXPECT_TRUE(item->isChecked());
            for (const auto& [other_page, other] : pages)
                if (other != timer) {
                    EXPECT_EQ(other->interval(), 1000) << other->objectName().toStdString();
                }
        }
    }
}

TEST_F(trend_window, the_wheel_moves_the_bar_of_the_active_chart_page)
{
    // The distribution page sets its bar's range to the draws when it is shown.
    open_on(plain_draws(100));
    show_page(form->ts_fbd);
    // The range is set after the page is shown, because showing it would replace the values.
    form->sb_fbd_v->setRange(1, 100);
    form->sb_fbd_v->setValue(50);
    form->sb_zbzs_h->setRange(1, 100);
    form->sb_zbzs_h->setValue(50);
    // Sends the event straight to the page and returns when it has been handled. A delta of 120 is
    // one notch away from the user and moves a bar back by one.
    auto wheel = [](QWidget* on, int delta) {
        QWheelEvent e(QPointF(5, 5), on->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(on, &e);
    };
    struct wheel_case {
        QWidget* page;
        int delta;
        int fbd, zbzs;
    };
    // The last two columns are the positions of both bars after the step, and they carry over: 50,
    // 49, 50, and a delta of 0 changes nothing. The omission page has no such bar, so there the
    // trend bar keeps the 49 of the row before.
    const wheel_case cases[] = {
        {form->ts_fbd, 120, 49, 50},  {form->ts_fbd, -120, 50, 50}, {form->ts_fbd, 0, 50, 50},
        {form->ts_zbzs, 120, 50, 49}, {form->ts_zhyltb, 120, 50, 49},
    };
    for (const wheel_case& c : cases) {
        show_page(c.page);
        // The trend page's show puts its bar on the first shown point.
        if (c.page == form->ts_zbzs)
            form->sb_zbzs_h->setValue(50);
        wheel(c.page, c.delta);
        EXPECT_EQ(form->sb_fbd_v->value(), c.fbd) << c.page->objectName().toStdString() << " " << c.delta;
        EXPECT_EQ(form->sb_zbzs_h->value(), c.zbzs);
    }
}

TEST_F(trend_window, the_crosshair_erases_only_what_it_drew)
{
    open_on(plain_draws(20));
    show_page(form->ts_extend);
    platform::image_view* img = form->i_extend;
    // The image is made small and plain white, so that the whole picture can be compared pixel by
    // pixel.
    img->resize(200, 100);
    platform::canvas& c = img->picture();
    c.set_size(200, 100);
    c.brush = platform::brush_t{};
    c.fill_rect(c.bounds());
    const QImage blank = c.image().copy();
    // Tells the window that the picture is new and holds no lines, as a chart does after painting
    // itself.
    form->chart_repainted();

    // The picture a crosshair at each point leaves on the blank image, drawn independently.
    auto with_lines = [&](std::initializer_list<QPoint> points) {
        platform::canvas lines(200, 100);
        // White drawn by xor on white gives black, and the same line drawn again gives white back.
        // Erasing is therefore the same operation as drawing, and works only if it happens exactly
        // once for each drawn line.
        lines.pen = platform::pen_t{Qt::white, 1, platform::pen_style::dot, platform::pen_mode::xor_pen};
        for (const QPoint& p : points) {
            lines.move_to(p.x(), 0);
            lines.line_to(p.x(), 100);
            lines.move_to(0, p.y());
            lines.line_to(200, p.y());
        }
        return lines.image().copy();
    };
    auto black_in_column = [&](int x) {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            n += c.pixel(x, y) == QColor(Qt::black);
        return n;
    };
    Q_EMIT img->mouse_moved(Qt::NoButton, Qt::NoModifier, QPoint(50, 30));
    EXPECT_EQ(c.image(), with_lines({{50, 30}}));
    // The dots cover more than 40 of the 100 rows; row 3 falls in a gap and stays white.
    EXPECT_GT(black_in_column(50), 40);  // dotted black lines on the white picture
    EXPECT_EQ(c.pixel(50, 3), QColor(Qt::white));

    Q_EMIT img->mouse_moved(Qt::NoButton, Qt::NoModifier, QPoint(120, 70));
    EXPECT_EQ(c.image(), with_lines({{120, 70}}));  // the first lines' pixels are back
    EXPECT_EQ(form->crosshair_x, 120);

    // A repaint forgets the point: the next move draws without erasing.
    c.fill_rect(c.bounds());
    // Without this call the next move would xor the lines at 120, 70 onto the clean picture and
    // leave them there instead of erasing them.
    form->chart_repainted();
    Q_EMIT img->mouse_moved(Qt::NoButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(c.image(), with_lines({{10, 10}}));
    EXPECT_NE(blank, c.image());

    // Moving onto another image starts afresh there and leaves this one alone.
    platform::canvas& other = form->i_ysd->picture();
    other.set_size(200, 100);
    other.fill_rect(other.bounds());
    form->i_hzzsMouseMove(form->i_ysd, QPoint(60, 20));
    EXPECT_EQ(c.image(), with_lines({{10, 10}}));
    int strays = 0;
    // An erase of the old point on the wrong image would leave a dotted black column at x = 10
    // here.
    for (int y = 0; y < 100; ++y)
        strays += other.pixel(10, y) == QColor(Qt::black);
    EXPECT_EQ(strays, 0);
}

// Screenshots of the omission pages over the real history, with the shipped ball pictures.
class trend_window_history : public trend_window {
protected:
    void open_history()
    {
        if (!vztest::load_built_strips())
            vztest::install_strips();
        // Here the window is made before the history is loaded; that is enough, as the lists are
        // filled on showing.
        form = std::make_unique<Tf_fxd>();
        vztest::load_shared_history(dm);
        dm.last();
        form->resize(1280, 800);
        form->show();
    }
};

TEST_F(trend_window_history, screenshots_of_the_omission_tables)
{
    open_history();
    show_page(form->ts_zhyltb);
    EXPECT_EQ(form->sg_zhyltb->row_count(), 100 + 7);
    // A hundred draws ending with the last begin at count - 99, and row 1 is the first below the
    // heading.
    EXPECT_EQ(form->sg_zhyltb->cell(0, 1), QString::number(dm.record(dm.recordcount() - 99)[tdrawrec::issue]));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_red_omission.png"), form->grab().toImage()));

    form->pm_item_squarenum->trigger();
    form->rb_show_zhspec->click();
    for (int n : {2, 9, 16, 20, 27, 31})
        form->red_selection[size_t(n)] = 1;
    form->n_xhtoyc->trigger();
    EXPECT_EQ(dm.record(dm.recordcount())[tdrawrec::issue], prediction_issue);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_red_omission_square.png"), form->grab().toImage()));

    form->pm_item_ballnum->trigger();
    show_page(form->ts_ws_zqyltb);
    for (int d : {1, 4, 7})
        form->tail_selection[size_t(d)] = uint8_t(d % 3 + 1);
    // The marks were written into the array and not made by clicks, so the grid has to be told to
    // repaint before the picture is taken.
    form->sg_ws_zqyltb->invalidate();
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_tail_omission.png"), form->grab().toImage()));
}

// Over a short range most numbers never came, and their statistics read 9999. In the narrow
// cells of a 1024-pixel window every statistic still stays inside its cell, off the grid lines.
TEST_F(trend_window_history, statistics_of_a_short_range_stay_inside_their_cells)
{
    open_history();
    form->resize(1024, 768);
    show_page(form->ts_zhyltb);
    // The third item from the end starts a range of three draws, in which a number rarely comes
    // twice and 9999 fills most statistics.
    choose(form->cb_zhyltb_startfrom, form->cb_zhyltb_startfrom->count() - 3);
    string_grid* g = form->sg_zhyltb;
    ASSERT_EQ(g->row_count(), 3 + 7);
    const QImage img = g->render_to_image();
    int placeholders = 0;
    for (int r = selection_row(g) + 1; r < g->row_count(); ++r)
        for (int c = 1; c <= 33; ++c) {
            const QRect rect = g->cell_rect(c, r);
            ASSERT_FALSE(rect.isEmpty()) << c << "," << r;
            placeholders += g->cell(c, r) == QStringLiteral("9999");
            // The column just right of the cell is the grid line. Text running out of the cell
            // would paint over it, so the line must keep its grey in every row.
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                ASSERT_EQ(img.pixelColor(rect.right() + 1, y), QColor(208, 208, 208)) << "line after " << c << "," << r;
        }
    // Makes sure that the wide placeholder really was in many of the cells looked at, as short
    // numbers would fit anyway.
    EXPECT_GT(placeholders, 40);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_red_omission_short_range.png"), form->grab().toImage()));
}
