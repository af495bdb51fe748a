// 设置行列式 and the stored orders: the matrix dialog's boxes written to a matrix file and
// applied to the page, the save choices, and the files that are refused.
#include "hns_fixture.h"

#include "platform/files.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace hnstest;

namespace {

// Each value stands for one way through the save dialog. stored_1 has no branch of its own in
// set_order, because the dialog opens on exactly that choice: rb_1 checked and the first stored
// file selected.
enum class save_choice { stored_1, stored_3, save_as, later, cancel };

class hns_jzset : public determinant_page {
protected:
    // 设置行列式 with a 3 × 2 order: row 0 空 / "5" / "123", row 1 "" / "7" / `last`.
    void set_order(save_choice choice, const QString& last = QStringLiteral("08"), const QString& name = QStringLiteral("测试"))
    {
        // Both dialogs run modally inside the click at the end of this helper, so their hooks are
        // queued beforehand. The order of the queue must be the order the dialogs appear in: first
        // the matrix dialog, then the save choice.
        auto& r = vztest::responder();
        r.modal_hooks.push_back([=](QDialog& d) {
            auto& j = static_cast<Tf_jzset&>(d);
            j.cb_jz_c->setCurrentText(QStringLiteral("3"));
            j.cb_jz_r->setCurrentText(QStringLiteral("2"));
            j.e_qm->setText(name);
            // The null pointer marks the box that takes `last`. It is not the same as the "" in
            // row 1, which is really written to its box and comes out as cell 00.
            const char* boxes[2][3] = {{"空", "5", "123"}, {"", "7", nullptr}};
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 3; ++col)
                    j.box(col, row)->setEditText(boxes[row][col] ? QString::fromUtf8(boxes[row][col]) : last);
            j.b_ok->click();
            return j.result();
        });
        r.modal_hooks.push_back([choice](QDialog& d) {
            auto& s = static_cast<Tf_hns_save&>(d);
            // These checks run before the hook touches anything, so a choice kept from an earlier
            // show would fail here rather than quietly send the matrix to another file.
            EXPECT_TRUE(s.rb_1->isChecked()) << "every show starts on the first choice";
            EXPECT_EQ(s.cb_sort->currentIndex(), 0);
            if (choice == save_choice::cancel) {
                s.b_cancel->click();
                return s.result();
            }
            // The list counts from zero, so index 2 is the third stored file, the one stored(3)
            // names. rb_1 is left checked.
            if (choice == save_choice::stored_3)
                s.cb_sort->setCurrentIndex(2);
            if (choice == save_choice::save_as)
                s.rb_2->setChecked(true);
            if (choice == save_choice::later)
                s.rb_3->setChecked(true);
            s.b_ok->click();
            return s.result();
        });
        form->b_modrandsx->click();
    }
    QString stored(int k) const { return folder.file(QStringLiteral("save/inthns%1.jz").arg(k)); }
    // The read result is dropped, so a caller that depends on the content has to check for an
    // empty array itself, as the test for the bad box does before it compares.
    static QByteArray bytes_of(const QString& path)
    {
        QByteArray b;
        platform::read_file(path, b);
        return b;
    }
    // Fits orders entered with the default last box "08"; another `last` would change the sixth
    // cell expected here.
    void expect_applied(const QString& name)
    {
        EXPECT_EQ(form->e_hns_qm->text(), name);
        EXPECT_EQ(form->e_hns_c->text(), QStringLiteral("3"));
        EXPECT_EQ(form->e_hns_r->text(), QStringLiteral("2"));
        EXPECT_EQ(form->cb_sort->currentText(), QStringLiteral("自定义行列式"));
        EXPECT_EQ(hns_geom.cols, 3);
        EXPECT_EQ(hns_geom.rows, 2);
        // The boxes row by row as numbers: 空 is 99, "5" is 5, "123" keeps its last two digits and
        // gives 23, "" is 0, "7" is 7 and "08" is 8. Column c of row r sits at index r * 3 + c.
        const std::array<int, 6> cells{99, 5, 23, 0, 7, 8};
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(hns_cells[i], cells[i]) << i;
        // Index 6 is the first one behind 3 × 2 = 6 cells. The 7 comes from the plain order, where
        // index i holds i + 1, so that order must have been on the page before this one was
        // applied.
        EXPECT_EQ(hns_cells[6], 7) << "cells behind the order keep their values";
    }
    // Name, columns, rows, then one line for each row of the matrix. A blank follows each cell,
    // the last one included, so the lines end in a blank before CR LF.
    const QByteArray file_bytes = QStringLiteral("测试\r\n3\r\n2\r\n99 05 23 \r\n00 07 08 \r\n").toUtf8();
};

TEST_F(hns_jzset, a_stored_order_round_trip)
{
    open();
    set_order(save_choice::stored_1);
    // Compared as bytes, so that the encoding of the name and the line endings count too.
    EXPECT_EQ(bytes_of(stored(1)), file_bytes);
    expect_applied(QStringLiteral("测试"));
    EXPECT_TRUE(vztest::responder().texts().isEmpty());

    // Chosen again after another order, the file gives the same order back.
    form->cb_sort->setCurrentIndex(0);
    EXPECT_EQ(hns_cells[0], 1);
    // Index k of the list loads stored file k, and index 0 is the plain order, which needs no
    // file.
    form->cb_sort->setCurrentIndex(1);
    EXPECT_EQ(form->e_hns_qm->text(), QStringLiteral("测试"));
    EXPECT_EQ(hns_cells[0], 99);
    EXPECT_EQ(hns_cells[5], 8);
    EXPECT_EQ(hns_geom.cols, 3);
    EXPECT_EQ(form->hns_cols, 3);
    EXPECT_EQ(form->hns_rows, 2);
    EXPECT_FALSE(form->rb_66->isEnabled());
}

TEST_F(hns_jzset, save_as_later_and_cancelled)
{
    open();
    auto& r = vztest::responder();
    // The answer for the file dialog must be queued before the click. It has no extension, and the
    // file is then looked for as mine.jz, so the save has to add the ending.
    r.files.push_back(folder.file(QStringLiteral("mine")));
    set_order(save_choice::save_as);
    ASSERT_EQ(r.file_requests.size(), 1u);
    EXPECT_EQ(r.file_requests[0].title, QStringLiteral("保存矩阵文件"));
    EXPECT_TRUE(r.file_requests[0].save);
    EXPECT_EQ(bytes_of(folder.file(QStringLiteral("mine.jz"))), file_bytes);

    // A cancelled file dialog ends the command: nothing applied.
    form->cb_sort->setCurrentIndex(0);
    r.files.push_back(QString());
    set_order(save_choice::save_as, QStringLiteral("08"), QStringLiteral("别的"));
    // The title and first cell are still those of the plain order selected just before, so the
    // matrix was not applied ahead of the file dialog.
    EXPECT_EQ(form->e_hns_qm->text(), QStringLiteral("常规行列式"));
    EXPECT_EQ(hns_cells[0], 1);

    // Putting the save off and cancelling the save dialog have the same outcome: the order is
    // applied to the page and no stored file appears. Going back to index 0 in each pass keeps the
    // first pass from satisfying the checks of the second.
    for (save_choice c : {save_choice::later, save_choice::cancel}) {
        form->cb_sort->setCurrentIndex(0);
        set_order(c, QStringLiteral("08"), QStringLiteral("暂时"));
        expect_applied(QStringLiteral("暂时"));
    }
    EXPECT_FALSE(QFileInfo::exists(stored(1)));
}

TEST_F(hns_jzset, a_box_that_is_no_number_keeps_the_dialog_open_as_typed)
{
    open();
    set_order(save_choice::stored_3);
    // Kept to show at the end that a later order which is not saved leaves this stored file alone.
    // Without the check for content, two failed reads would compare equal.
    const QByteArray before = bytes_of(stored(3));
    ASSERT_FALSE(before.isEmpty());
    form->cb_sort->setCurrentIndex(0);
    vztest::responder().clear();
    auto& r = vztest::responder();
    // Sends real key events instead of setting the text, so the box goes through its normal
    // editing. Selecting everything first makes the keys replace the old text rather than add to
    // it.
    auto type_into = [](QComboBox* b, const QString& text) {
        b->setFocus();
        b->lineEdit()->selectAll();
        QTest::keyClicks(b->lineEdit(), text);
    };
    r.modal_hooks.push_back([&](QDialog& d) {
        auto& j = static_cast<Tf_jzset&>(d);
        // hasFocus() is true only for a widget in the active window, so the focus check below
        // needs this.
        QApplication::setActiveWindow(&j);
        // The size lists start at 1: index 2 is 3 columns and index 1 is 2 rows.
        j.cb_jz_c->setCurrentIndex(2);
        j.cb_jz_r->setCurrentIndex(1);
        type_into(j.box(0, 0), QStringLiteral("9"));
        type_into(j.box(1, 0), QStringLiteral("23"));
        type_into(j.box(2, 1), QStringLiteral("ab"));
        // Focus is moved to a good box first, so finding it on box (2, 1) afterwards proves that
        // the refusal put it there.
        j.box(0, 1)->setFocus();
        j.b_ok->click();
        // The message counts from one, so box (2, 1) is column 3, row 2.
        EXPECT_EQ(r.texts(), QStringList{QStringLiteral("矩阵第3列第2行不是号码：ab")});
        EXPECT_TRUE(j.isVisible()) << "the refusal keeps the dialog open";
        EXPECT_TRUE(j.box(2, 1)->hasFocus()) << "on the bad box";
        EXPECT_EQ(j.box(0, 0)->currentText(), QStringLiteral("9"));
        EXPECT_EQ(j.box(1, 0)->currentText(), QStringLiteral("23"));
        EXPECT_EQ(j.box(2, 1)->currentText(), QStringLiteral("ab"));
        EXPECT_TRUE(j.box(2, 1)->isVisible());
        EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("jzset_kept_after_message.png"), j.grab().toImage()));
        // Mended, the same dialog closes with what was typed.
        type_into(j.box(2, 1), QStringLiteral("12"));
        j.b_ok->click();
        return j.result();
    });
    // Used for the save dialog, which comes up only after the second click on b_ok has closed the
    // matrix dialog.
    r.modal_hooks.push_back([](QDialog& d) {
        auto& s = static_cast<Tf_hns_save&>(d);
        s.rb_3->setChecked(true);
        s.b_ok->click();
        return s.result();
    });
    form->b_modrandsx->click();
    EXPECT_EQ(r.texts().size(), 1);
    EXPECT_EQ(r.modal_hooks.size(), 0u);
    EXPECT_EQ(bytes_of(stored(3)), before);
    EXPECT_EQ(hns_cells[0], 9) << "the typed 9 is 09";
    EXPECT_EQ(hns_cells[1], 23);
    // Box (2, 0) was never typed into and comes out as an empty cell.
    EXPECT_EQ(hns_cells[2], 99);
    // Box (2, 1) lands at index 1 * 3 + 2 = 5 with its mended value.
    EXPECT_EQ(hns_cells[5], 12);
}

TEST_F(hns_jzset, files_that_break_the_format_and_missing_files_are_refused)
{
    open();
    set_order(save_choice::later);  // an order to keep
    // A copy of all the cells, so a refused file that had overwritten just a few of them would
    // still show.
    const auto order = hns_cells;
    // The order above was not stored, so the folder may not exist yet. mkpath also succeeds when
    // it does.
    QDir(folder.path()).mkpath(QStringLiteral("save"));
    // One column too many, no columns at all, and 3 cells where 3 × 3 needs 9. k is both the
    // number of the file and its index in the list; the indexes differ, so each selection is a
    // real change.
    struct {
        int k;
        const char* text;
    } const cases[] = {
        {4, "宽\r\n11\r\n1\r\n01 02 03 04 05 06 07 08 09 10 11 \r\n"},
        {5, "零\r\n0\r\n6\r\n"},
        {6, "短\r\n3\r\n3\r\n01 02 03 \r\n"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::save_text_file(stored(c.k), QString::fromUtf8(c.text)).isEmpty());
        vztest::responder().clear();
        form->cb_sort->setCurrentIndex(c.k);
        EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("矩阵文件格式不正确：") + stored(c.k)});
        EXPECT_EQ(hns_cells, order);
        EXPECT_EQ(hns_geom.cols, 3);
        EXPECT_EQ(form->e_hns_qm->text(), QStringLiteral("测试"));
    }
    vztest::responder().clear();
    // No file was written for this index, so the message is about a missing file and not about the
    // format. The order on the page stays here too.
    form->cb_sort->setCurrentIndex(10);
    ASSERT_EQ(vztest::responder().texts().size(), 1);
    EXPECT_TRUE(vztest::responder().texts()[0].contains(QStringLiteral("不存在")));
    EXPECT_EQ(hns_cells, order);
}

TEST_F(hns_jzset, dialog_sizes_are_checked)
{
    open();
    auto& r = vztest::responder();
    r.modal_hooks.push_back([](QDialog& d) {
        auto& j = static_cast<Tf_jzset&>(d);
        j.cb_jz_c->setCurrentText(QStringLiteral("11"));
        j.b_ok->click();
        EXPECT_TRUE(j.isVisible()) << "a size beyond 10 keeps the dialog open";
        // The refused dialog is still open and has to be ended for the click to return. A single
        // hook is enough, since no save dialog follows a cancelled matrix dialog.
        j.b_cancel->click();
        return j.result();
    });
    form->b_modrandsx->click();
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("矩阵的列数和行数只能是1到10")});
    EXPECT_EQ(hns_cells[0], 1);
}

} // namespace
