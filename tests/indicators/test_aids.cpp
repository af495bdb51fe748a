// The formula aid, the custom indicator editor, the indicator-set editor and the indicator
// chooser, driven as their callers drive them.
#include "indicator_fixture.h"

#include "core/vocabulary.h"
#include "indicators/catalogue.h"
#include "indicators/u_addselfzb.h"
#include "indicators/u_fzsr.h"
#include "indicators/u_selfsh_set.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbzh_set.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Dialogs are driven by hooks: one is queued before the call that opens a dialog, works the
// controls while the dialog is modal, and returns its result. The helpers are static so that hooks
// without captures can call them.
class aids : public indtest::started_program {
protected:
    // Double-clicks the item of `list` whose code is `code`.
    static void double_click(QListWidget* list, const QString& code)
    {
        // The handler is called directly, without a mouse event, so the item has to be selected
        // first; setCurrentRow does that.
        list->setCurrentRow(indtest::row_of_code(list, code));
        f_fzsr->lb_cgDblClick(list);
    }
    // Finds the list by object name; a misspelt name gives nullptr, which double_click would then
    // dereference.
    static QListWidget* aid_list(const char* name) { return f_fzsr->findChild<QListWidget*>(QString::fromLatin1(name)); }
    static QStringList lines(const QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
};

TEST_F(aids, TheAidBuildsAFormulaFromItemsAndTyping)
{
    f_zbpx->rb_selfzb->setChecked(true);
    f_zbpx->e_selfzb->setText(QStringLiteral("old"));
    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        EXPECT_EQ(&d, f_fzsr);
        // The aid starts empty even though the caller's edit holds "old".
        EXPECT_EQ(f_fzsr->e_fzsr->text(), QString());
        QStringList captions;
        for (int i = 0; i < f_fzsr->PageControl1->count(); ++i)
            captions << f_fzsr->PageControl1->tabText(i);
        EXPECT_EQ(captions, (QStringList{"常规", "和值系列", "振幅系列", "遗漏系列", "线和线差", "运算符及函数",
                                         "保存的自定义指标", "遗漏振幅"}));
        // Items and typed keys have to interleave: keyClicks inserts at the cursor, so each double
        // click must leave the cursor behind the code it added. Only the code is taken from an
        // item, not the name after the blank. The cursor ends at 5 + 1 + 4 + 1 = 11.
        double_click(aid_list("ListBox7"), QStringLiteral("getzf"));
        QTest::keyClicks(f_fzsr->e_fzsr, QStringLiteral("("));
        double_click(aid_list("lb_hzxl"), QStringLiteral("z_hw"));
        QTest::keyClicks(f_fzsr->e_fzsr, QStringLiteral(")"));
        EXPECT_EQ(f_fzsr->e_fzsr->text(), QStringLiteral("getzf(z_hw)"));
        EXPECT_EQ(f_fzsr->e_fzsr->cursorPosition(), 11);
        indtest::screenshot(f_fzsr, QStringLiteral("formula_aid"));
        return int(QDialog::Accepted);
    });
    // The click returns once the hook has ended the dialog, so the result can be checked on the
    // next line.
    f_zbpx->b_fzsr->click();
    EXPECT_EQ(f_zbpx->e_selfzb->text(), QStringLiteral("getzf(z_hw)"));

    // Cancelled, the caller's edit keeps its text.
    vztest::responder().modal_hooks.push_back([](QDialog&) {
        double_click(aid_list("ListBox1"), QStringLiteral("getylz(z_dsgs)"));
        // The formula accepted last time is gone: the edit is emptied at each opening, or this
        // text would follow getzf(z_hw).
        EXPECT_EQ(f_fzsr->e_fzsr->text(), QStringLiteral("getylz(z_dsgs)"));
        return int(QDialog::Rejected);
    });
    f_zbpx->b_fzsr->click();
    EXPECT_EQ(f_zbpx->e_selfzb->text(), QStringLiteral("getzf(z_hw)"));
    EXPECT_TRUE(vztest::responder().texts().isEmpty());
}

TEST_F(aids, TheAidShowsTheSavedIndicatorsOnlyWhenTheirFileIsThere)
{
    // No file: the page chosen last stays, and nothing is loaded.
    vztest::responder().modal_hooks.push_back([](QDialog&) {
        EXPECT_EQ(f_fzsr->PageControl1->currentIndex(), 0);
        // The form outlives the dialog run, so the page left here is the one the next opening
        // finds.
        f_fzsr->PageControl1->setCurrentIndex(2);
        return int(QDialog::Rejected);
    });
    QString f;
    EXPECT_FALSE(ask_formula(f));
    vztest::responder().modal_hooks.push_back([](QDialog&) {
        EXPECT_EQ(f_fzsr->PageControl1->currentIndex(), 2);
        EXPECT_EQ(f_fzsr->lb_save->count(), 0);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ask_formula(f));

    // Written between two openings of the same form, so the list has to be read when the aid opens
    // and not once at startup.
    save_selfzb_file(pf.file("save/selfzb.txt"), {"z_hz*2        双和", "z_hw+1"});
    vztest::responder().modal_hooks.push_back([](QDialog&) {
        EXPECT_EQ(f_fzsr->PageControl1->currentIndex(), 5);
        EXPECT_EQ(lines(f_fzsr->lb_save), (QStringList{"z_hz*2        双和", "z_hw+1"}));
        // A saved line without a name is all formula and appends whole.
        double_click(f_fzsr->lb_save, QStringLiteral("z_hz*2"));
        double_click(aid_list("ListBox7"), QStringLiteral("+"));
        double_click(f_fzsr->lb_save, QStringLiteral("z_hw+1"));
        // Empty lines append nothing; nothing selected shows a message.
        QListWidget* cg = aid_list("lb_cg");
        cg->setCurrentRow(cg->count() - 1);
        f_fzsr->lb_cgDblClick(cg);
        // clearSelection() leaves the current row where it was, so the handler cannot go by
        // currentRow() to tell that nothing is selected.
        cg->clearSelection();
        f_fzsr->lb_cgDblClick(cg);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(ask_formula(f));
    // Three double clicks are joined without blanks, and the name 双和 of the first line is left
    // out.
    EXPECT_EQ(f, QStringLiteral("z_hz*2+z_hw+1"));
    // Exactly one message: the cleared selection caused it, while the empty line was passed over
    // without one.
    EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("请在列表框中双击你要输入的内容")});
}

TEST_F(aids, TheCustomIndicatorEditorTakesATrimmedFormula)
{
    f_addselfzb->Edit1->setText(QStringLiteral("keep"));
    vztest::responder().modal_hooks.push_back([](QDialog&) {
        f_fzsr->e_fzsr->setText(QStringLiteral("  z_hz%3 "));
        return int(QDialog::Accepted);
    });
    f_addselfzb->b_fzsr->click();
    // The accepted formula replaces "keep" and loses its outer blanks; the cancelled run below
    // leaves it as it is.
    EXPECT_EQ(f_addselfzb->Edit1->text(), QStringLiteral("z_hz%3"));
    vztest::responder().modal_hooks.push_back([](QDialog&) { return int(QDialog::Rejected); });
    f_addselfzb->b_fzsr->click();
    EXPECT_EQ(f_addselfzb->Edit1->text(), QStringLiteral("z_hz%3"));

    f_addselfzb->Edit2->setText(QStringLiteral("和值除三余数"));
    f_addselfzb->setWindowTitle(QStringLiteral("添加自定义指标"));
    f_addselfzb->show();
    indtest::screenshot(f_addselfzb, QStringLiteral("custom_indicator_editor"));
    f_addselfzb->hide();
}

TEST_F(aids, TheIndicatorSetEditorAddsInsertsDeletesAndClears)
{
    Tf_zbzh_set& e = *f_zbzh_set;
    vztest::responder().modal_hooks.push_back([&e](QDialog&) {
        EXPECT_EQ(lines(e.lb_zbzh_set), (QStringList{"z_hz 和值", "z_hw 和尾", "z_ac AC值"}));
        // Each opening selects the first line and empties the edits, so the "left over" typed
        // before the call does not show.
        EXPECT_EQ(e.lb_zbzh_set->currentRow(), 0);
        EXPECT_EQ(e.e_zbcode->text(), QString());
        // An insert goes before the selected row, so the new line takes index 1 and z_hw moves
        // down. Code and name are trimmed and joined by one blank.
        e.lb_zbzh_set->setCurrentRow(1);
        e.e_zbcode->setText(QStringLiteral(" z_jsgs "));
        e.e_zbmm->setText(QStringLiteral(" 奇数个数"));
        e.b_insert->click();
        EXPECT_EQ(lines(e.lb_zbzh_set), (QStringList{"z_hz 和值", "z_jsgs 奇数个数", "z_hw 和尾", "z_ac AC值"}));
        EXPECT_EQ(e.e_zbcode->text(), QString());
        EXPECT_EQ(e.e_zbmm->text(), QString());

        e.lb_zbzh_set->clearSelection();
        // With nothing selected, delete leaves all four lines in place.
        e.b_delete->click();
        EXPECT_EQ(e.lb_zbzh_set->count(), 4);
        e.e_zbcode->setText(QStringLiteral("z_sd"));
        e.b_insert->click();  // nothing selected: added at the end
        e.b_add->click();     // empty edits make a line of one blank
        EXPECT_EQ(lines(e.lb_zbzh_set).mid(4), (QStringList{"z_sd ", " "}));
        // Row 2 is z_hw by now. After the delete the selection returns to the first line instead
        // of staying near the gap.
        e.lb_zbzh_set->setCurrentRow(2);
        e.b_delete->click();
        EXPECT_EQ(lines(e.lb_zbzh_set),
                  (QStringList{"z_hz 和值", "z_jsgs 奇数个数", "z_ac AC值", "z_sd ", " "}));
        EXPECT_EQ(e.lb_zbzh_set->currentRow(), 0);
        indtest::screenshot(&e, QStringLiteral("indicator_set_editor"));
        return int(QDialog::Accepted);
    });
    e.e_zbcode->setText(QStringLiteral("left over"));
    const auto out = edit_indicator_set({"z_hz 和值", "z_hw 和尾", "z_ac AC值"}, true);
    ASSERT_TRUE(out);
    // The accepted list comes back as shown, including the line that is a single blank; callers
    // have to cope with such lines.
    EXPECT_EQ(*out, (QStringList{"z_hz 和值", "z_jsgs 奇数个数", "z_ac AC值", "z_sd ", " "}));

    vztest::responder().modal_hooks.push_back([&e](QDialog&) {
        EXPECT_EQ(e.lb_zbzh_set->count(), 0);
        e.e_zbcode->setText(QStringLiteral("z_hz"));
        e.b_add->click();
        e.b_clear->click();
        EXPECT_EQ(e.lb_zbzh_set->count(), 0);
        return int(QDialog::Rejected);
    });
    // Cancelling gives an empty optional, which a caller can tell from an accepted empty list.
    EXPECT_FALSE(edit_indicator_set({}, false));
}

TEST_F(aids, TheChooserGivesACodeOrAFormula)
{
    Tf_selfsh_set& c = *f_selfsh_set;
    EXPECT_EQ(c.windowTitle(), QStringLiteral("自定义杀号设置"));
    EXPECT_EQ(c.cb_gszb->count(), 123);
    // The form starts on z_hw, and the two limit boxes already show that code's range, 0 to 9.
    EXPECT_TRUE(c.cb_gszb->currentText().startsWith(QStringLiteral("z_hw ")));
    EXPECT_EQ(c.cb_qzfrom->currentText(), QStringLiteral("0"));
    EXPECT_EQ(c.cb_qzto->currentText(), QStringLiteral("9"));
    EXPECT_EQ(c.cb_qzto->count(), 1000);

    const zb_code_row* hz = find_zb_code(u"z_hz");
    ASSERT_TRUE(hz);
    vztest::responder().modal_hooks.push_back([&c, hz](QDialog& d) {
        // The same form serves two purposes; choose_indicator() gives it this title in place of
        // the one checked above.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("选择指标"));
        // Other codes, such as z_hzyl, begin with the same letters, so this relies on findText
        // returning the first match; the returned code below confirms it was z_hz. Changing the
        // item also resets both limit boxes to that row's range.
        c.cb_gszb->setCurrentIndex(c.cb_gszb->findText(QStringLiteral("z_hz"), Qt::MatchStartsWith));
        EXPECT_EQ(c.cb_qzfrom->currentText(), QString::number(hz->min));
        EXPECT_EQ(c.cb_qzto->currentText(), QString::number(hz->max()));
        indtest::screenshot(&c, QStringLiteral("indicator_chooser"));
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(choose_indicator(), std::optional<QString>(QStringLiteral("z_hz")));

    vztest::responder().modal_hooks.push_back([&c](QDialog&) {
        c.rb_selfzb->setChecked(true);
        // The chooser opens the aid from inside its own modal run, so the second hook is queued
        // from within the first, just before the click that needs it.
        vztest::responder().modal_hooks.push_back([](QDialog&) {
            f_fzsr->e_fzsr->setText(QStringLiteral("z_hz%5 "));
            return int(QDialog::Accepted);
        });
        c.b_fzsr->click();
        return int(QDialog::Accepted);
    });
    // The trailing blank survives here, unlike in the custom indicator editor, which trims the
    // formula.
    EXPECT_EQ(choose_indicator(), std::optional<QString>(QStringLiteral("z_hz%5 ")));
    vztest::responder().modal_hooks.push_back([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(choose_indicator(), std::nullopt);
}

} // namespace
