// The conversion pages of the trend window driven headless: the conversion table, the hoped-for
// value search, the export, the analysis hand-off, the kill-number back-test, and screenshots
// over the real history.
#include "zhb_fixture.h"
#include "indicators/u_zbpxz.h"
#include "platform/files.h"
#include "platform/platform_error.h"
#include "platform/string_grid.h"
#include "views/u_fxd.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace fxdtest;
using platform::string_grid;

namespace {

// The tests open the conversion page over a short made-up series or the real history, drive the
// form's own widgets and read the grids back as text. The first grid has one row per draw, with
// the indicator in column 3 and its levels from column 4 on. The back-test fills a second grid,
// where a kill made after one draw stands in the row of the next. The analysis window is a single
// shared object that outlives a test, so its title is cleared wherever a later check must prove a
// fresh hand-off or none.
class conversion_pages : public trend_page_test {
protected:
    static void SetUpTestSuite()
    {
        // Created once and kept, so the pointer stays valid for every test of the suite and a
        // second setup does not replace it.
        if (!f_zbpxz)
            f_zbpxz = new Tf_zbpxz;
    }
    void TearDown() override
    {
        f_zbpxz->hide();
        trend_page_test::TearDown();
    }
    // Without draws the page runs over the real history, as the screenshot test relies on.
    void open(const std::vector<draw>* draws = nullptr) { open_on(draws, &Tf_fxd::ts_zhb); }
    string_grid& table() { return *form->sg_zhb1; }
    string_grid& result() { return *form->sg_shaccozhb1; }
    std::vector<QString> column(string_grid& g, int col)
    {
        // The header row is skipped, so element i of the result is grid row i + 1.
        std::vector<QString> out;
        for (int r = 1; r < g.row_count(); ++r)
            out.push_back(g.cell(col, r));
        return out;
    }
    QString corresponding(int item, const QString& targets)
    {
        // The item index equals the level: 0 is the indicator itself, 1 the first conversion. Item
        // and targets must be set before the click, which works out the text returned here.
        form->cb_zhb1_dc->setCurrentIndex(item);
        form->e_zhb1_ycqqz->setText(targets);
        form->b_zhb1_js->click();
        return form->e_zhb1_zbqz->text();
    }
    void kill_range(int p1, int p2, int from, int to)
    {
        form->pc_zhb->setCurrentWidget(form->TabSheet2);
        // The level boxes start at 1 and the issue boxes at index 0, so only the levels are
        // shifted. Nothing is judged until the button is clicked, after all four boxes are set.
        form->cb_zhb1sh_param1->setCurrentIndex(p1 - 1);
        form->cb_zhb1sh_param2->setCurrentIndex(p2 - 1);
        form->cb_zhb1sh_qsfrom->setCurrentIndex(from);
        form->cb_zhb1sh_qsto->setCurrentIndex(to);
        form->Button55->click();
    }
};

using texts = std::vector<QString>;

TEST_F(conversion_pages, the_table_holds_the_indicator_and_its_levels)
{
    const std::vector<draw> draws = draws_of({3, 5, 3, 3, 7, 5});
    open(&draws);
    EXPECT_EQ(form->pc_zhb->currentWidget(), form->ts_zhb1);
    string_grid& g = table();
    // Four draw columns, 200 levels in columns 4 to 203, and five empty columns at the end.
    EXPECT_EQ(g.col_count(), 209);
    EXPECT_EQ(g.row_count(), 7);
    EXPECT_EQ(g.row_texts(0).mid(0, 6), (QStringList{"期数", "开奖号", "特别号", "红号一", "转换1", "转换2"}));
    EXPECT_EQ(g.cell(203, 0), QStringLiteral("转换200"));
    EXPECT_EQ(g.cell(204, 0), QString());
    EXPECT_EQ(g.row_texts(1).mid(0, 4), (QStringList{"2016001", "03 20 21 22 23 24 ", "01", "3"}));
    // A level counts the different values met walking up until the same value returns. The 7 in
    // row 5 never returns and passes 3 and 5, giving 2; the last 5 passes 7 and 3 before the
    // earlier 5, also 2.
    EXPECT_EQ(column(g, 4), (texts{"0", "1", "1", "0", "2", "2"}));
    EXPECT_EQ(column(g, 5), (texts{"0", "1", "0", "1", "2", "0"}));
    for (int c = 4; c <= 203; ++c)
        ASSERT_EQ(g.cell(c, 1), QStringLiteral("0")) << c;
    // The page opens with the last draw selected.
    EXPECT_EQ(g.row(), 6);

    // Another indicator rebuilds the table at once; a type without a special number leaves its column empty.
    has_blue = false;
    // The flag has to change before the index, because the index change is what rebuilds the
    // table.
    form->cb_zhb1_zb->setCurrentIndex(1);
    EXPECT_EQ(g.cell(3, 0), QStringLiteral("红号二"));
    EXPECT_EQ(g.cell(3, 1), QStringLiteral("20"));
    EXPECT_EQ(g.cell(2, 1), QString());
}

TEST_F(conversion_pages, corresponding_values_work_back_from_a_hoped_for_value)
{
    const std::vector<draw> draws = draws_of({3, 5, 3, 3, 7, 5});
    open(&draws);
    // The candidate is placed below the last row. 5 repeats at once (0), 7 passes only 5 (1), 3
    // passes 5 and 7 (2), and 0 is the smallest value not in the series, passing all three (3).
    EXPECT_EQ(corresponding(1, QStringLiteral("0 1 2 3")), QStringLiteral("5 7 3 0 "));
    EXPECT_EQ(corresponding(0, QStringLiteral(" 0  1 2")), QStringLiteral("0 1 2 "));

    // A target that is no number raises and changes nothing; no chosen column does nothing.
    form->e_zhb1_ycqqz->setText(QStringLiteral("0 x"));
    // The handler is called directly, so the exception reaches the test without crossing a Qt
    // signal, which does not support that.
    EXPECT_THROW(form->b_zhb1_jsClick(), platform::platform_error);
    EXPECT_EQ(form->e_zhb1_zbqz->text(), QStringLiteral("0 1 2 "));
    form->cb_zhb1_dc->setEditText(QStringLiteral("转换999"));
    form->e_zhb1_ycqqz->setText(QStringLiteral("0"));
    form->b_zhb1_js->click();
    EXPECT_EQ(form->e_zhb1_zbqz->text(), QStringLiteral("0 1 2 "));
    // With no valid column chosen the export stops before it asks for a file name.
    form->b_zhb1_dc->click();
    EXPECT_TRUE(vztest::responder().file_requests.empty());
}

TEST_F(conversion_pages, the_export_writes_the_issue_and_the_chosen_column)
{
    const std::vector<draw> draws = draws_of({3, 5, 3, 3, 7, 5});
    open(&draws);
    form->cb_zhb1_dc->setCurrentIndex(1);
    const QString out = folder.file(QStringLiteral("out"));
    // The answer to the file dialog must be queued before the click. It has no extension, and the
    // file is read back below with .txt added.
    vztest::responder().files.push_back(out);
    form->b_zhb1_dc->click();
    ASSERT_EQ(vztest::responder().file_requests.size(), 1u);
    EXPECT_EQ(vztest::responder().file_requests[0].title, QStringLiteral("导出转换结果"));
    QByteArray bytes;
    ASSERT_TRUE(platform::read_file(out + QStringLiteral(".txt"), bytes));
    EXPECT_EQ(QString::fromUtf8(bytes), QStringLiteral("期数    转换1\r\n2016001    0\r\n2016002    1\r\n2016003    1\r\n"
                                                       "2016004    0\r\n2016005    2\r\n2016006    2\r\n"));
}

TEST_F(conversion_pages, a_double_click_analyses_the_column)
{
    const std::vector<draw> draws = draws_of({3, 5, 3, 3, 7, 5});
    open(&draws);
    string_grid& g = table();
    g.set_current(3, 1);
    const QRect cell = g.cell_rect(3, 1);
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(f_zbpxz->windowTitle(), QStringLiteral("指标值"));
    // The range handed over spans the smallest and largest value of the series, 3 to 7.
    EXPECT_EQ(f_zbpxz->qzfrom, 3);
    EXPECT_EQ(f_zbpxz->qzto, 7);
    // The hand-off stores the column in the value field of the records, which count from 1 while
    // the draws count from 0.
    for (int32_t n = 1; n <= 6; ++n)
        EXPECT_EQ(dm.record(n)[tdrawrec::value], draws[size_t(n - 1)].reds[0]) << n;

    // A level whose values are all equal gets a range of five above them.
    form->cb_zhb1_zb->setCurrentIndex(1);  // 红号二: 20 at every draw, every level 0
    f_zbpxz->setWindowTitle(QString());
    form->sg_zhb1DblClick(203);
    EXPECT_EQ(f_zbpxz->windowTitle(), QStringLiteral("转换200"));
    EXPECT_EQ(f_zbpxz->qzfrom, 0);
    EXPECT_EQ(f_zbpxz->qzto, 5);
    // The empty columns and the draw columns choose nothing.
    f_zbpxz->setWindowTitle(QString());
    form->sg_zhb1DblClick(205);
    form->sg_zhb1DblClick(1);
    EXPECT_EQ(f_zbpxz->windowTitle(), QString());
}

TEST_F(conversion_pages, kills_are_judged_against_the_next_draw)
{
    // z_num1 constant: levels 1 and 2 repeat 0 at every draw.
    const std::vector<draw> draws = draws_of({1, 1, 1, 1, 1});
    open(&draws);
    kill_range(1, 2, 0, 4);
    string_grid& g = result();
    // Header, five draws, the forecast row and the accuracy row.
    ASSERT_EQ(g.row_count(), 8);
    EXPECT_EQ(g.col_count(), 13);
    EXPECT_EQ(g.row_texts(0), (QStringList{"期数", "开奖号", "特别号", "红号一", "杀号", "是否正确", "杀号位置", "", "", "",
                                           "", "", ""}));
    EXPECT_EQ(g.row_texts(1).mid(0, 7), (QStringList{"2016001", "01 20 21 22 23 24 ", "01", "1", "", "", ""}));
    // The run of two zeros ends at draw 2, so its ordinary kill stands in row 3; the run of three
    // gives the absolute kill in row 4. 1(2) means that two levels kill the value 1.
    EXPECT_EQ(column(g, 4), (texts{"", "绝杀：普杀：", "绝杀：普杀：1(2),", "绝杀：1(2),普杀：", "绝杀：普杀：", "绝杀：普杀：", ""}));
    EXPECT_EQ(column(g, 6).at(2), QStringLiteral("绝杀位置：普杀位置：1,2,"));
    EXPECT_EQ(column(g, 6).at(3), QStringLiteral("绝杀位置：1,2,普杀位置："));
    // Rows 3 and 4 killed the 1 that was then drawn, while rows 2 and 5 killed nothing and count
    // as right: 2 of 4. The first draw has no kill before it and the forecast has no draw yet, so
    // neither is judged.
    EXPECT_EQ(column(g, 5), (texts{"", "正确", "", "", "正确", "", "50%"}));
    EXPECT_EQ(g.cell(0, 6), QStringLiteral("预测期"));
    EXPECT_EQ(g.cell(0, 7), QStringLiteral("正确率"));
    EXPECT_EQ(g.col_width(4), 500);
    EXPECT_EQ(form->pb_zhb1sh->maximum(), 4);
    EXPECT_EQ(form->pb_zhb1sh->value(), 4);

    // Correct rows are painted green in every column.
    const QImage shot = g.render_to_image();
    const QRect right = g.cell_rect(3, 2), wrong = g.cell_rect(3, 3);
    EXPECT_EQ(QColor(shot.pixel(right.left() + 2, right.bottom() - 2)), QColor(139, 248, 145));
    EXPECT_EQ(QColor(shot.pixel(wrong.left() + 2, wrong.bottom() - 2)), QColor(Qt::white));

    // p1 > p2 examines no level: every judged row is right.
    kill_range(5, 2, 0, 4);
    EXPECT_EQ(column(g, 5), (texts{"", "正确", "正确", "正确", "正确", "", "100%"}));
    // One draw judges nothing; a start after the end is an empty range.
    kill_range(1, 30, 4, 4);
    // Header, the single draw, the forecast and the accuracy row; with nothing to judge the rate
    // is 0%.
    EXPECT_EQ(g.row_count(), 4);
    EXPECT_EQ(g.cell(5, 3), QStringLiteral("0%"));
    kill_range(1, 30, 3, 1);
    EXPECT_EQ(g.row_count(), 3);
    EXPECT_EQ(g.cell(0, 1), QStringLiteral("预测期"));
    EXPECT_EQ(g.cell(5, 2), QStringLiteral("0%"));

    // A width that is no number raises before the table changes.
    form->cb_zhb1sh_shwidth->setEditText(QStringLiteral("5o0"));
    EXPECT_THROW(form->fill_zhb1sh(), platform::platform_error);
    EXPECT_EQ(g.row_count(), 3);
}

TEST_F(conversion_pages, the_kill_value_is_the_candidate_that_repeats_the_run)
{
    const std::vector<draw> draws = draws_of({3, 5, 3, 3, 7, 5});
    open(&draws);
    kill_range(1, 1, 0, 5);
    // After 3 5 3 the candidate 5 passes only the 3 and gives level 1 the value 1 again, as in row
    // 3. Smaller candidates give 2, or 0 for the 3.
    EXPECT_EQ(form->zhb_kill_value(1, 3, 1), 5);
    EXPECT_EQ(form->zhb_kill_value(1, 6, 2), 3);
    EXPECT_EQ(result().cell(4, 4), QStringLiteral("绝杀：普杀：5(1),"));
    // Row 7 is the forecast after the sixth draw, where level 1 ends in the run 2 2.
    EXPECT_EQ(result().cell(4, 7), QStringLiteral("绝杀：普杀：3(1),"));
    // Changing the indicator rebuilds only the working table.
    form->cb_zhb1sh_zb->setCurrentIndex(2);
    EXPECT_EQ(form->sg_zhb1sh->cell(3, 0), QStringLiteral("红号三"));
    EXPECT_EQ(result().cell(3, 0), QStringLiteral("红号一"));
}

TEST_F(conversion_pages, screenshots_over_the_real_history)
{
    open();
    string_grid& g = table();
    // 2513 draws and the header.
    ASSERT_EQ(g.row_count(), 2514);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_conversion.png"), form->grab().toImage()));
    kill_range(1, 30, 0, 2512);
    // The issue indexes 0 to 2512 take in the whole history, and the forecast and accuracy rows
    // follow the last draw.
    ASSERT_EQ(result().row_count(), 2516);
    EXPECT_EQ(result().cell(0, 2514), QStringLiteral("预测期"));
    EXPECT_TRUE(result().cell(5, 2515).endsWith(u'%'));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_kills.png"), form->grab().toImage()));
}

} // namespace
