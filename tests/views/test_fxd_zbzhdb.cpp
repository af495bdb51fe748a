// The indicator puzzle page of the trend window driven headless: the table a set gives, the
// formula failures, the ranges, and the set-file commands with the editor scripted.
#include "core/evaluation.h"
#include "zhb_fixture.h"
#include "indicators/u_zbzh_set.h"
#include "platform/files.h"
#include "platform/platform_error.h"
#include "platform/string_grid.h"
#include "views/u_fxd.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace fxdtest;
using platform::string_grid;

namespace {

// Six draws whose first red number runs 3 5 3 3 7 5; the first draw is 01..06 | 07.
std::vector<draw> six_draws()
{
    std::vector<draw> out = draws_of({1, 5, 3, 3, 7, 5}, 2015001);
    // The first draw is replaced whole, so its row text and its sum 1+2+3+4+5+6 = 21 are known to
    // the tests below.
    out[0] = {2015001, {1, 2, 3, 4, 5, 6}, 7};
    return out;
}

// Dialogs are answered from queues in vztest::responder(): a test pushes the file name and the
// editor's answer first and clicks the command afterwards. The set file has to be written before
// open(), since the window reads it while it is built.
class puzzle : public trend_page_test {
protected:
    static void SetUpTestSuite()
    {
        // The editor is a global that outlives each test, so it is made once and what one test
        // leaves in it is still there for the next.
        if (!f_zbzh_set)
            f_zbzh_set = new Tf_zbzh_set;
    }
    QString default_file() const { return folder.file(QStringLiteral("database/zbzh.zbz")); }
    void write(const QString& path, const QStringList& lines)
    {
        // An empty result of save_file means success. A failed ASSERT leaves only this helper; the
        // calling test runs on.
        ASSERT_TRUE(platform::save_file(path, indicator_set_bytes(lines)).isEmpty());
    }
    QStringList file_lines(const QString& path) { return read_indicator_set(path).value_or(QStringList{"<none>"}); }
    void open(const std::vector<draw>* draws = nullptr) { open_on(draws, &Tf_fxd::ts_zbzhdb); }
    string_grid& grid() { return *form->sg_zbzhdb; }
    QStringList header() { return grid().row_texts(0); }
    // The editor confirms its list after `edit` changed it.
    void editor_accepts(std::function<void(Tf_zbzh_set&)> edit = {})
    {
        // The hook edits the global editor rather than the dialog it is handed, and its return
        // value becomes the dialog's result. An empty edit is skipped, because calling an empty
        // std::function throws.
        vztest::responder().modal_hooks.push_back([edit](QDialog&) {
            if (edit)
                edit(*f_zbzh_set);
            return int(QDialog::Accepted);
        });
    }
    void editor_cancels()
    {
        vztest::responder().modal_hooks.push_back([](QDialog&) { return int(QDialog::Rejected); });
    }
};

TEST_F(puzzle, an_empty_set_shows_the_issue_and_the_numbers)
{
    const std::vector<draw> draws = six_draws();
    open(&draws);
    EXPECT_FALSE(QFileInfo::exists(default_file())) << "a missing default file is not created";
    EXPECT_EQ(form->indicator_set_count, 0);
    EXPECT_EQ(grid().col_count(), 2);
    EXPECT_EQ(grid().row_count(), 7);
    EXPECT_EQ(header(), (QStringList{"期数", "开奖号"}));
    EXPECT_EQ(grid().row_texts(1), (QStringList{"2015001", "01 02 03 04 05 06 |07 "}));
    // cell() takes the column first, then the row. Row 0 is the header, so row 6 is the sixth
    // draw, and the selection starts on that last row.
    EXPECT_EQ(grid().cell(0, 6), QStringLiteral("2015006"));
    EXPECT_EQ(grid().row(), 6);
}

TEST_F(puzzle, each_line_gives_a_column_by_its_first_blank)
{
    // Text before the first blank is the formula, the rest is the title with any further blanks
    // kept: "z_hz  和 值" gives the title " 和 值". Without a blank the whole line serves as both, and
    // a blank in front leaves no formula and an empty column.
    write(default_file(), {" abc", "z_hz  和 值", "z_hz", "", "z_num1 红一"});
    const std::vector<draw> draws = six_draws();
    open(&draws);
    EXPECT_EQ(header(), (QStringList{"期数", "开奖号", "abc", " 和 值", "z_hz", "", "红一"}));
    EXPECT_EQ(grid().row_texts(1), (QStringList{"2015001", "01 02 03 04 05 06 |07 ", "", "21", "21", "", "1"}));
    EXPECT_EQ(grid().cell(6, 5), QStringLiteral("7"));
    EXPECT_EQ(grid().col_width(2), 100);
    // Setting the width alone is not relied on; the refresh click fills the table again with 35 in
    // place of the 100 checked above.
    form->cb_zbzhdb_cellwidth->setCurrentText(QStringLiteral("35"));
    form->b_zbzhdb_refresh->click();
    EXPECT_EQ(grid().col_width(6), 35);

    // The ranges: one issue gives one row, a start after the end the header only.
    form->cb_zbzh_from->setCurrentIndex(3);
    // The combo indexes count from 0, so index 3 on both sides is the fourth draw, 2015004.
    form->cb_zbzh_to->setCurrentIndex(3);
    form->fill_zbzhdb();
    EXPECT_EQ(grid().row_count(), 2);
    EXPECT_EQ(grid().cell(0, 1), QStringLiteral("2015004"));
    form->cb_zbzh_to->setCurrentIndex(1);
    form->fill_zbzhdb();
    EXPECT_EQ(grid().row_count(), 1);
    EXPECT_EQ(header().size(), 7);
}

TEST_F(puzzle, a_failing_formula_stops_the_table_and_keeps_the_cursor)
{
    const std::vector<draw> draws = six_draws();
    write(default_file(), {"z_num1 红一", "z_hz+ 坏"});
    open(&draws);
    dm.setrecno(4);
    int32_t value = 0;
    // The same broken formula is run directly to get the evaluator's own error text, so the
    // expected message doesn't repeat its wording here.
    main_gs.calc(QStringLiteral("z_hz+"), value, dm);
    const QString expected = QStringLiteral("公式有误:") + main_gs.error;
    // Opening the page has already filled the table once, so its messages are dropped before the
    // fill under test.
    vztest::responder().clear();
    form->fill_zbzhdb();
    // One message for six draws shows that the fill ends at the first failure instead of reporting
    // it again for each row.
    EXPECT_EQ(vztest::responder().texts(), QStringList{expected});
    EXPECT_EQ(dm.recno(), 4);
    EXPECT_EQ(dm.state, t_s_dm::st_key);
}

// A formula that divides by zero at the third draw raises there: the first two rows stay, the
// third keeps what it held, the cursor is back.
TEST_F(puzzle, a_division_by_zero_keeps_the_rows_before_it)
{
    const std::vector<draw> draws = six_draws();
    // The first reds are 1, 5 and 3: 100/(1-3) = -50, 100/(5-3) = 50, and the third draw divides
    // by zero.
    write(default_file(), {"z_num1 红一", "100/(z_num1-3) 商"});
    // The window is built by hand, without open() choosing the puzzle tab, so that the throwing
    // fill is the call inside EXPECT_THROW.
    dm = t_s_dm();
    fill_store(dm, draws);
    dm.last();
    form = std::make_unique<Tf_fxd>();
    form->resize(1280, 800);
    form->show();
    dm.setrecno(2);
    EXPECT_THROW(form->fill_zbzhdb(), platform::platform_error);
    // The grid has all its rows before any value is computed; a row's issue is written only once
    // its formulas have worked, so cell (0, 3) is still empty.
    EXPECT_EQ(grid().row_count(), 7);
    EXPECT_EQ(grid().row_texts(1), (QStringList{"2015001", "01 02 03 04 05 06 |07 ", "1", "-50"}));
    EXPECT_EQ(grid().row_texts(2), (QStringList{"2015002", "05 20 21 22 23 25 |02 ", "5", "50"}));
    EXPECT_EQ(grid().cell(0, 3), QString());
    EXPECT_EQ(dm.recno(), 2);

    form->cb_zbzhdb_cellwidth->setCurrentText(QStringLiteral("4x"));
    EXPECT_THROW(form->fill_zbzhdb(), platform::platform_error);
    EXPECT_EQ(grid().row_texts(1).size(), 4) << "a bad width changes nothing";
}

TEST_F(puzzle, the_set_commands_write_the_files_they_name)
{
    const std::vector<draw> draws = six_draws();
    write(default_file(), {"z_num1 红一"});
    open(&draws);
    EXPECT_EQ(form->indicator_set_lines, QStringList{"z_num1 红一"});

    // 创建: ".zbz" is appended; an editor cancel writes nothing and keeps the set.
    const QString abc = folder.file(QStringLiteral("save/abc"));
    // The queued name answers the file dialog, and the editor hook answers the dialog that follows
    // it.
    vztest::responder().files.push_back(abc);
    editor_cancels();
    form->b_saveas->click();
    EXPECT_FALSE(QFileInfo::exists(abc + QStringLiteral(".zbz")));
    EXPECT_EQ(form->indicator_set_path, default_file());
    vztest::responder().files.push_back(abc);
    editor_accepts([](Tf_zbzh_set& e) {
        // A new set starts from an empty list, even though the window still holds the line of the
        // default file.
        EXPECT_EQ(e.lb_zbzh_set->count(), 0);
        e.e_zbcode->setText(QStringLiteral("z_hz"));
        e.e_zbmm->setText(QStringLiteral("和值"));
        e.b_add->click();
    });
    form->b_saveas->click();
    const QString abc_zbz = abc + QStringLiteral(".zbz");
    ASSERT_TRUE(QFileInfo::exists(abc_zbz));
    QByteArray bytes;
    platform::read_file(abc_zbz, bytes);
    // Each line is stored as formula, one blank and title, in UTF-8 and ended by CR LF.
    EXPECT_EQ(bytes, QStringLiteral("z_hz 和值\r\n").toUtf8());
    EXPECT_EQ(form->indicator_set_path, abc_zbz);
    EXPECT_EQ(header(), (QStringList{"期数", "开奖号", "和值"}));

    // 载入 a file of 60 lines: 60 columns; 修改 writes all 60 back to that file.
    QStringList sixty;
    // The formulas cycle through z_num1 to z_num6 while the titles stay unique: i = 59 gives
    // "z_num6 列59".
    for (int i = 0; i < 60; ++i)
        sixty << QStringLiteral("z_num%1 列%2").arg(1 + i % 6).arg(i);
    const QString big = folder.file(QStringLiteral("save/big.zbz"));
    write(big, sixty);
    vztest::responder().files.push_back(big);
    form->b_load->click();
    EXPECT_EQ(form->indicator_set_path, big);
    // 60 indicator columns follow the issue and the numbers, so the last one is column 61.
    EXPECT_EQ(grid().col_count(), 62);
    EXPECT_EQ(grid().cell(61, 0), QStringLiteral("列59"));
    editor_accepts([](Tf_zbzh_set& e) { EXPECT_EQ(e.lb_zbzh_set->count(), 60); });
    form->b_zbzhdb_set->click();
    EXPECT_EQ(file_lines(big), sixty);

    // 设为默认 copies the loaded set to the default file; the path stays.
    form->b_mr->click();
    EXPECT_EQ(file_lines(default_file()), sixty);
    EXPECT_EQ(form->indicator_set_path, big);
    // The next window starts with it.
    form = std::make_unique<Tf_fxd>();
    EXPECT_EQ(form->indicator_set_lines, sixty);
    EXPECT_EQ(form->indicator_set_count, 60);

    // A file that is no text keeps the set as it was.
    const QString bin = folder.file(QStringLiteral("save/bin.zbz"));
    // The length is given because the data starts with a zero byte, which would end a plain C
    // string at once.
    ASSERT_TRUE(platform::save_file(bin, QByteArray("\0\1\2", 3)).isEmpty());
    vztest::responder().clear();
    vztest::responder().files.push_back(bin);
    form->b_load->click();
    EXPECT_EQ(form->indicator_set_lines, sixty);
    EXPECT_EQ(vztest::responder().log.size(), 1u);
}

TEST_F(puzzle, screenshot_over_the_real_history)
{
    write(default_file(), {"z_hz 和值", "z_ac AC值", "z_jsgs 奇数个数", "z_dsgs 大数个数", " 空列", "z_hw 和尾",
                           "xc61 跨度", "z_num1 红号一", "z_num6 红号六"});
    open();
    // 100 draws and the header: by default the table ends at record 2513, the last draw, and
    // starts 99 draws before it.
    EXPECT_EQ(grid().row_count(), 101);
    EXPECT_EQ(grid().cell(0, 100), QString::number(dm.record(2513)[tdrawrec::issue]));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_puzzle.png"), form->grab().toImage()));
}

} // namespace
