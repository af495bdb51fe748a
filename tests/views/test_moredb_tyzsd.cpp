// The field chart: templates read, written and refused, where each number lands, the layout
// for template sizes, editing through the matrix dialog, and screenshots over the real history.
#include "moredb_fixture.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "views/tyzsd_rules.h"
#include "views/u_jzset.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace moredbtest;

namespace {

QString read_text(const QString& path)
{
    // Opened without the text flag, so the file's CRLF line ends stay in the string and the tests
    // can check them.
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

TEST(field_rules, the_default_template_places_numbers_by_column)
{
    const field_template t = field_default(QStringLiteral("田野走势图一"));
    const QStringList lines = field_file_text(t).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"田野走势图一", "6", "6", "01 02 03 04 05 06 "}));
    EXPECT_EQ(lines[8], QStringLiteral("31 32 33 34 35 36 "));
    const field_lookup at = build_field_lookup(t);
    for (int32_t n = 1; n <= 36; ++n)
        EXPECT_EQ(at(n), (n - 1) % 6) << n;
    struct tail_case { int32_t digit, column; };
    // Digits are looked up like numbers: 7 is in the first column of row two. Digit 0 is in no
    // cell, so it falls to the last column, 5.
    for (const tail_case& c : {tail_case{0, 5}, tail_case{7, 0}, tail_case{1, 0}, tail_case{6, 5}, tail_case{9, 2}})
        EXPECT_EQ(at(c.digit), c.column) << c.digit;
    EXPECT_EQ(at(99), 5) << "99 marks empty cells only where there are none";
}

TEST(field_rules, a_value_in_two_cells_takes_the_leftmost_column)
{
    // The values run row by row: 7 5 5, then 99 7 3. So 5 is in columns 1 and 2 and 7 in columns 0
    // and 1. The 99 stands for an empty cell, so looking it up gives the last column, not the
    // column 0 it is in.
    jz_matrix m{QStringLiteral("t"), 3, 2, {7, 5, 5, 99, 7, 3}};
    const field_template t = field_from_matrix(m);
    const field_lookup at = build_field_lookup(t);
    EXPECT_EQ(at(5), 1);
    EXPECT_EQ(at(7), 0);
    EXPECT_EQ(at(3), 2);
    EXPECT_EQ(at(4), 2) << "a value in no cell lands in the last column";
    EXPECT_EQ(at(99), 2);
}

// Seven groups as wide as the template, one fixed column and six spacers give 7 × cols + 7
// columns: 49 for 6 and 77 for 10. The fixed rows are the title row and one row for each template
// row.
TEST(field_rules, layout_by_template_size)
{
    struct size_case { int32_t cols, rows, used, fixed; };
    for (const size_case& c : {size_case{6, 6, 49, 7}, size_case{10, 3, 77, 4}, size_case{1, 1, 14, 2},
                               size_case{4, 10, 35, 11}}) {
        field_template t = field_default(QStringLiteral("x"));
        t.cols = c.cols;
        t.rows = c.rows;
        const chart_layout l = field_layout(t, false);
        EXPECT_EQ(l.usedcols, c.used) << c.cols;
        EXPECT_EQ(l.fixedrows, c.fixed) << c.rows;
        EXPECT_EQ(l.groups.size(), 7u);
        EXPECT_EQ(l.spacers.size(), 6u);
        EXPECT_EQ(l.pen_width, 2);
    }
    const chart_layout l = field_layout(field_default(QStringLiteral("x")), true);
    EXPECT_EQ(l.titles.front(), QStringLiteral("红号1尾"));
    EXPECT_EQ(l.titles.back(), QStringLiteral("蓝号尾"));
    EXPECT_EQ(field_layout(field_default(QStringLiteral("x")), false).titles[1], QStringLiteral("红号2"));
    EXPECT_EQ(l.header_rows[1][1 + 7 + 2], QStringLiteral("09")) << "group 1's third column, template row 1";
}

class field_page : public moredb_page {
protected:
    void SetUp() override
    {
        moredb_page::SetUp();
        // The modify handler and the hooks share this global dialog, so it is made only when there
        // is none yet.
        if (!f_jzset)
            f_jzset = new Tf_jzset;
    }
    // The number is the index in the style box, counted from 0.
    QString file(int n) const { return exe_dir + QStringLiteral("save/mb_tyd") + QString::number(n) + ".jz"; }
    // The column offset in group `grp` of the ball in the chart row of the latest draw.
    int ball_column(int grp)
    {
        t_s_grid& g = *form->tyzsd_grid;
        // The search runs upwards from the last row. An unmarked selection row has no tagged cell
        // and is passed over, so the first hit belongs to the latest draw. If the group has no
        // mark at all, the result is -1.
        for (int32_t r = g.rowcount - 1; r >= g.fixedrows; --r)
            for (int32_t c = g.groups[size_t(grp)][0]; c <= g.groups[size_t(grp)][1]; ++c)
                if (g.cells(c, r).tag && !g.cells(c, r).text.isEmpty())
                    return c - g.groups[size_t(grp)][0];
        return -1;
    }
};

const std::vector<draw> few = {
    {2020001, {1, 2, 3, 4, 5, 6}, 1},
    {2020002, {7, 13, 17, 20, 30, 33}, 12},
};

TEST_F(field_page, a_missing_template_is_written_and_balls_land_by_it)
{
    open(&few);
    to_page(form->ts_tyzsd);
    EXPECT_EQ(read_text(file(0)).split(QStringLiteral("\r\n")).mid(0, 4),
              (QStringList{"田野走势图一", "6", "6", "01 02 03 04 05 06 "}));
    EXPECT_EQ(form->e_tyzsd_qm->text(), QStringLiteral("田野走势图一"));
    EXPECT_EQ(form->cb_tyzsd_jz_c->currentText(), QStringLiteral("6"));
    t_s_grid& g = *form->tyzsd_grid;
    EXPECT_EQ(g.fixedrows, 7);
    EXPECT_EQ(g.getcelltext(1, 1), QStringLiteral("01"));
    EXPECT_EQ(g.getcelltext(6, 6), QStringLiteral("36"));
    // Each number lands at (n - 1) mod 6: 17 gives 4, 20 gives 1 and 12 gives 5.
    const int expect[] = {0, 0, 4, 1, 5, 2, 5};  // 7 13 17 20 30 33 | 12
    for (int grp = 0; grp < 7; ++grp)
        EXPECT_EQ(ball_column(grp), expect[grp]) << grp;
    form->cb_tyzsd_wh->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand.
    form->cb_tyzsd_whClick();
    const int tail[] = {0, 2, 0, 5, 5, 2, 1};  // 7 3 7 0 0 3 | 2
    for (int grp = 0; grp < 7; ++grp)
        EXPECT_EQ(ball_column(grp), tail[grp]) << grp;
}

TEST_F(field_page, edits_write_the_file_and_cancel_still_reloads)
{
    open(&few);
    to_page(form->ts_tyzsd);
    // The hook is queued before the button is pressed, because the dialog is modal and the handler
    // returns only once it is closed. The hook plays the user, and its return value is the
    // dialog's result.
    vztest::responder().modal_hooks.push_back([](QDialog&) {
        f_jzset->cb_jz_c->setEditText(QStringLiteral("3"));
        f_jzset->cb_jz_r->setEditText(QStringLiteral("1"));
        f_jzset->e_qm->setText(QStringLiteral("我的"));
        f_jzset->box(0, 0)->setEditText(QStringLiteral("空"));
        f_jzset->box(1, 0)->setEditText(QStringLiteral("5"));
        f_jzset->box(2, 0)->setEditText(QStringLiteral("123"));
        return int(QDialog::Accepted);
    });
    form->b_tyzsd_modifyClick();
    // The box with 空 is written as 99, 5 gets a leading zero and 123 comes out as 23.
    EXPECT_EQ(read_text(file(0)), QStringLiteral("我的\r\n3\r\n1\r\n99 05 23 \r\n"));
    EXPECT_EQ(form->e_tyzsd_qm->text(), QStringLiteral("我的"));
    // Three columns per group: 1 + 7 × 3 + 6 = 28.
    EXPECT_EQ(form->tyzsd_grid->usedcols, 28);
    EXPECT_EQ(ball_column(0), 2) << "7 is in no cell";

    // Scroll position and highlight are moved off their starting values, so that the reload after
    // a cancel can be seen.
    form->tyzsd_grid->firstrow = 1;
    form->tyzsd_grid->hilite = 2;
    vztest::responder().modal_hooks.push_back([](QDialog&) {
        f_jzset->box(1, 0)->setEditText(QStringLiteral("7"));
        return int(QDialog::Rejected);
    });
    form->b_tyzsd_modifyClick();
    EXPECT_EQ(read_text(file(0)), QStringLiteral("我的\r\n3\r\n1\r\n99 05 23 \r\n"));
    EXPECT_EQ(form->tyzsd_grid->hilite, 0) << "the chart starts afresh";
}

TEST_F(field_page, a_bad_box_keeps_the_dialog_open_and_the_file)
{
    open(&few);
    to_page(form->ts_tyzsd);
    const QString before = read_text(file(0));
    // Messages from opening the page are dropped, because the list is compared as a whole below.
    vztest::responder().clear();
    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        // A widget gets the focus only in the active window, and the hasFocus check below depends
        // on it.
        QApplication::setActiveWindow(&d);
        QComboBox* b = f_jzset->box(1, 2);
        b->setFocus();
        b->lineEdit()->selectAll();
        QTest::keyClicks(b->lineEdit(), QStringLiteral("ab"));
        f_jzset->b_ok->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(b->hasFocus());
        EXPECT_EQ(b->currentText(), QStringLiteral("ab"));
        EXPECT_EQ(f_jzset->box(0, 0)->currentText(), QStringLiteral("01"));
        f_jzset->b_cancel->click();
        // The dialog's own result after the cancel click is passed on, not a fixed value.
        return d.result();
    });
    form->b_tyzsd_modifyClick();
    // box() counts column and row from 0, the message from 1: box(1, 2) is column 2, row 3.
    EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("矩阵第2列第3行不是号码：ab")});
    EXPECT_EQ(read_text(file(0)), before);
}

TEST_F(field_page, a_bad_template_is_refused_and_kept)
{
    QDir(exe_dir).mkpath(QStringLiteral("save"));
    const QString bad = QStringLiteral("宽\r\n11\r\n1\r\n01 02 03 04 05 06 07 08 09 10 11 \r\n");
    // The file has to be there before the page opens, or a default template could be written in
    // its place.
    ASSERT_TRUE(platform::save_text_file(file(1), bad).isEmpty());
    open(&few);
    to_page(form->ts_tyzsd);
    vztest::responder().clear();
    // Choosing the second style loads file(1). Its eleven columns are refused, and the chart shows
    // a 6 by 6 template, 49 columns wide, while the file stays as it was.
    form->cb_tyzsd_style->setCurrentIndex(1);
    EXPECT_TRUE(vztest::responder().last_text().startsWith(QStringLiteral("田野走势图模板文件有误：")));
    EXPECT_EQ(read_text(file(1)), bad);
    EXPECT_EQ(form->cb_tyzsd_jz_c->currentText(), QStringLiteral("6"));
    EXPECT_EQ(form->tyzsd_grid->usedcols, 49);
}

TEST_F(field_page, screenshots_of_the_default_template)
{
    // No draws are passed, so the page opens on the full history instead of the two draws used
    // above.
    open();
    to_page(form->ts_tyzsd);
    EXPECT_TRUE(shot("moredb_field.png"));
    form->cb_tyzsd_wh->setChecked(true);
    form->cb_tyzsd_whClick();
    EXPECT_TRUE(shot("moredb_field_tail.png"));
}

} // namespace
