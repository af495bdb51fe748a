// Indicator management driven through its controls: catalogue clicks, 开始剖析 with its ranges
// and failures, the saved custom indicators and their file.
#include "indicator_fixture.h"

#include "core/evaluation.h"
#include "indicators/catalogue.h"
#include "indicators/u_addselfzb.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Drives the forms through the f_zbpx, f_zbpxz and f_main globals. Simple slots are called
// directly, while b_ok gets a real mouse click. Message texts gather in vztest::responder(), and
// modal dialogs are answered by hooks queued there beforehand, so a test has to queue its answer
// before the click that opens the dialog.
class management : public indtest::started_program {
protected:
    // The same slot serves the catalogue lists and lb_save, so the list is passed along; the row
    // must be current before the call, because the slot reads the chosen line from it.
    static void pick(QListWidget* list, const QString& code)
    {
        list->setCurrentRow(indtest::row_of_code(list, code));
        f_zbpx->lb_cgxlDblClick(list);
    }
    // Writes straight into the edits, since setText works on a read-only QLineEdit as well. That
    // lets a test analyse text that is in no catalogue, such as "7" or a broken formula. Leaving
    // out lo and hi gives blank bounds, which asks for the observed range.
    static void analyse_builtin(const QString& text, const QString& name, const QString& lo = {}, const QString& hi = {})
    {
        f_zbpx->e_yyzb->setText(text);
        f_zbpx->e_zbmm->setText(name);
        f_zbpx->me_zbqzfrom->setText(lo);
        f_zbpx->me_zbqzto->setText(hi);
        f_zbpx->rb_yyzb->setChecked(true);
        QTest::mouseClick(f_zbpx->b_ok, Qt::LeftButton);
    }
    static QStringList saved_items()
    {
        QStringList out;
        for (int i = 0; i < f_zbpx->lb_save->count(); ++i)
            out << f_zbpx->lb_save->item(i)->text();
        return out;
    }
    // Reads from disk on each call, so comparing it with saved_items() shows that a change reached
    // the file and not just the list box.
    QStringList file_lines() const
    {
        QStringList lines;
        read_selfzb_file(pf.file("save/selfzb.txt"), lines);
        return lines;
    }
    // Queues one answer for the add/modify editor. With ok false the fields are still filled in
    // before the dialog is rejected, so a cancelled entry has text that could wrongly be saved.
    static void answer_editor(const QString& formula, const QString& name, bool ok = true,
                              const QString& expect_caption = {})
    {
        // Captures by value because the hook runs later, inside the button click, when the
        // arguments of answer_editor no longer exist.
        vztest::responder().modal_hooks.push_back([=](QDialog& d) {
            EXPECT_EQ(&d, f_addselfzb);
            if (!expect_caption.isEmpty()) {
                EXPECT_EQ(d.windowTitle(), expect_caption);
            }
            f_addselfzb->Edit1->setText(formula);
            f_addselfzb->Edit2->setText(name);
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
};

TEST_F(management, TheCatalogueListsAndTheirPages)
{
    f_main->n_zbpx->trigger();
    EXPECT_EQ(f_zbpx->pagecontrol1->currentIndex(), 0);
    QStringList captions;
    for (int i = 0; i < f_zbpx->pagecontrol1->count(); ++i)
        captions << f_zbpx->pagecontrol1->tabText(i);
    EXPECT_EQ(captions, (QStringList{"常规系列", "和值系列", "振幅系列", "遗漏系列", "遗漏振幅", "线和线差",
                                     "已保存的自定义指标"}));
    // Same order as the first six captions above; the seventh page holds the saved indicators and
    // is left out.
    const int counts[] = {51, 27, 71, 79, 78, 30};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f_zbpx->lists()[size_t(i)]->count(), counts[i]);
    EXPECT_EQ(f_zbpx->e_yyzb->text(), QStringLiteral("z_num1"));
    EXPECT_TRUE(f_zbpx->e_yyzb->isReadOnly());
    EXPECT_EQ(f_zbpx->e_zbmm->text(), QStringLiteral("红号一"));
    indtest::screenshot(f_main, QStringLiteral("indicator_management"));
}

TEST_F(management, AListClickPutsTheCodeAndNameAndClearsTheRange)
{
    // Bounds belonging to an earlier indicator must not survive a new choice, so both are filled
    // before the click to make the clearing visible.
    f_zbpx->me_zbqzfrom->setText(QStringLiteral("1"));
    f_zbpx->me_zbqzto->setText(QStringLiteral("9"));
    pick(f_zbpx->lb_zfxl, QStringLiteral("getzf(z_hw)"));
    EXPECT_EQ(f_zbpx->e_yyzb->text(), QStringLiteral("getzf(z_hw)"));
    EXPECT_EQ(f_zbpx->e_zbmm->text(), QStringLiteral("主区和尾振幅"));
    EXPECT_EQ(f_zbpx->me_zbqzfrom->text(), QString());
    EXPECT_EQ(f_zbpx->me_zbqzto->text(), QString());

    // The omission series' empty last line is an item too.
    f_zbpx->lb_ylxl->setCurrentRow(f_zbpx->lb_ylxl->count() - 1);
    f_zbpx->lb_cgxlDblClick(f_zbpx->lb_ylxl);
    EXPECT_EQ(f_zbpx->e_yyzb->text(), QString());
    EXPECT_EQ(f_zbpx->e_zbmm->text(), QString());

    // clearSelection() drops the selection but does not reset Qt's current row, so this is about
    // having nothing selected.
    f_zbpx->lb_hzxl->clearSelection();
    f_zbpx->lb_cgxlDblClick(f_zbpx->lb_hzxl);
    // Compares the whole message list, so it also shows that the two earlier clicks, including the
    // one on the empty line, reported nothing.
    EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("请在列表框中单击你要输入的内容")});
}

TEST_F(management, TheRadioButtonsSwitchTheEdits)
{
    // Checking 自定义指标 also overwrites the name edit, which is where the window title of a typed
    // formula comes from in the range test below.
    f_zbpx->rb_selfzb->setChecked(true);
    EXPECT_EQ(f_zbpx->e_zbmm->text(), QStringLiteral("自定义指标"));
    EXPECT_TRUE(f_zbpx->e_selfzb->isEnabled());
    EXPECT_TRUE(f_zbpx->b_fzsr->isEnabled());
    EXPECT_FALSE(f_zbpx->e_yyzb->isEnabled());
    f_zbpx->rb_yyzb->setChecked(true);
    EXPECT_FALSE(f_zbpx->e_selfzb->isEnabled());
    EXPECT_FALSE(f_zbpx->b_fzsr->isEnabled());
    EXPECT_TRUE(f_zbpx->e_yyzb->isEnabled());
}

TEST_F(management, AnalysingTheSumOpensTheDockedWindow)
{
    f_main->n_zbpx->trigger();
    pick(f_zbpx->lb_hzxl, QStringLiteral("z_hz"));
    // Taken before the analysis so that the checks are relative to the tabs already open.
    const int tabs = f_main->open_tabs;
    QTest::mouseClick(f_zbpx->b_ok, Qt::LeftButton);
    EXPECT_TRUE(vztest::responder().texts().isEmpty());

    // Works out the expected range independently of the window. The start values lie outside the
    // expected sums, so the first draw replaces both.
    int32_t lo = 9999999, hi = -999;
    for (int32_t n = 1; n <= dm.recordcount(); ++n) {
        // getzb evaluates at the current record, so the cursor has to move before each call. The
        // ASSERT then checks that the analysis stored the same result in that draw's value field.
        dm.setrecno(n);
        const int32_t v = getzb(u"z_hz", dm);
        ASSERT_EQ(dm.record(n)[tdrawrec::value], v) << n;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(f_zbpxz->qzfrom, lo);
    EXPECT_EQ(f_zbpxz->qzto, hi);
    EXPECT_EQ(cur_zb_code, QStringLiteral("z_hz"));
    EXPECT_EQ(cur_zb_formula, QString());
    EXPECT_EQ(f_zbpxz->windowTitle(), QStringLiteral("主区和值"));
    EXPECT_EQ(f_main->open_tabs, tabs + 1);
    EXPECT_EQ(f_main->active_sheet(), f_main->ts_zbpxz);
    // The newly shown sheet comes last among the open tabs, and positions count from zero, hence
    // open_tabs - 1.
    EXPECT_EQ(f_main->sheet_position(f_main->ts_zbpxz), f_main->open_tabs - 1);
    EXPECT_EQ(f_main->sheet_caption(f_main->ts_zbpxz), QStringLiteral("指标剖析"));
    EXPECT_EQ(f_main->panel_text(0), QStringLiteral("主区和值的分析"));
    EXPECT_EQ(f_zbpxz->parentWidget(), f_main->ts_zbpxz);
    EXPECT_TRUE(f_zbpxz->is_open());
    EXPECT_EQ(f_zbpxz->pc_zbpxz->currentWidget(), f_zbpxz->ts_ftc);
    // One entry per value of the range with both ends included: 0 to 6 gives 6 - 0 + 1 = 7, as
    // checked after the second analysis.
    EXPECT_EQ(f_zbpxz->cb_dgqzylzs->count(), hi - lo + 1);

    // Analysing again rebuilds the open window without another tab.
    f_main->n_zbpx->trigger();
    pick(f_zbpx->lb_cgxl, QStringLiteral("z_jsgs"));
    QTest::mouseClick(f_zbpx->b_ok, Qt::LeftButton);
    EXPECT_EQ(f_main->open_tabs, tabs + 1);
    EXPECT_EQ(f_zbpxz->qzfrom, 0);
    EXPECT_EQ(f_zbpxz->qzto, 6);
    EXPECT_EQ(f_zbpxz->cb_dgqzylzs->count(), 7);
    EXPECT_EQ(f_main->active_sheet(), f_main->ts_zbpxz);
    // A docked opening leaves the cursor 36 draws before the last one; the test of the issue lists
    // covers the lower limit of 1.
    EXPECT_EQ(dm.recno(), dm.recordcount() - 36);

    pick(f_zbpx->lb_hzxl, QStringLiteral("z_hz"));
    QTest::mouseClick(f_zbpx->b_ok, Qt::LeftButton);
    indtest::screenshot(f_main, QStringLiteral("analysis_window_z_hz"));
}

TEST_F(management, RangesAsTypedObservedOrRefused)
{
    struct row {
        const char* text;
        const char* lo;
        const char* hi;
        int32_t qzfrom, qzto;
    };
    // In the first row minimum and maximum are both 7, so the upper end becomes 7 + 5 = 12. In the
    // second, 0..0 is kept although no draw has the value 0: typed bounds are neither checked
    // against the data nor widened.
    const row rows[] = {
        {"7", "", "", 7, 12},          // a constant series: the observed maximum raised by 5
        {"7", "0", "0", 0, 0},         // typed: as typed, even an empty span
        {"7", "4", "", 7, 12},         // one bound alone is ignored
        {"z_jsgs", "", " ", 0, 6},     // a blank bound is no bound
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text + std::string(" ") + r.lo + ".." + r.hi);
        analyse_builtin(QString::fromLatin1(r.text), QStringLiteral("七"), QString::fromLatin1(r.lo),
                        QString::fromLatin1(r.hi));
        EXPECT_TRUE(vztest::responder().texts().isEmpty());
        EXPECT_EQ(f_zbpxz->qzfrom, r.qzfrom);
        EXPECT_EQ(f_zbpxz->qzto, r.qzto);
    }

    // A formula typed by the user is analysed as a formula.
    f_zbpx->rb_selfzb->setChecked(true);
    f_zbpx->e_selfzb->setText(QStringLiteral(" z_hz%7 "));
    QTest::mouseClick(f_zbpx->b_ok, Qt::LeftButton);
    // Exactly one of the two globals is filled here: a typed formula goes to cur_zb_formula,
    // trimmed at its ends, and cur_zb_code is emptied. Text taken from e_yyzb goes to cur_zb_code.
    EXPECT_EQ(cur_zb_code, QString());
    EXPECT_EQ(cur_zb_formula, QStringLiteral("z_hz%7"));
    EXPECT_EQ(f_zbpxz->windowTitle(), QStringLiteral("自定义指标"));
    // No bounds apply here, so the range is the observed one: remainders of a division by 7 run
    // from 0 to 6.
    EXPECT_EQ(f_zbpxz->qzfrom, 0);
    EXPECT_EQ(f_zbpxz->qzto, 6);
}

TEST_F(management, AFailedAnalysisChangesNothing)
{
    // A successful analysis comes first, so there is a title, code and range for the failures to
    // leave alone.
    analyse_builtin(QStringLiteral("z_jsgs"), QStringLiteral("奇数"));
    ASSERT_TRUE(f_zbpxz->is_open());
    // The 100th draw alone has a sixth number of 6 (1, 2, 3, 4, 5, 6 + i % 28).
    use_draws(300);
    // -5 marks each value field, so even a single result stored by a failing analysis would show.
    for (int32_t n = 1; n <= dm.recordcount(); ++n)
        dm.record(n)[tdrawrec::value] = -5;
    // Gives draw 100 the divisor 6 - 6 = 0. The loop after it turns each other 6 into 7, where
    // 100/(7-6) is 100, so draws on both sides of the failure can be evaluated and partial results
    // would be noticed.
    dm.record(100)[tdrawrec::red6] = 6;
    for (int32_t n = 1; n <= dm.recordcount(); ++n)
        if (n != 100 && dm.record(n)[tdrawrec::red6] == 6)
            dm.record(n)[tdrawrec::red6] = 7;
    // A successful opening would move the cursor to 300 - 36 = 264, so staying at 200 shows that
    // it was restored or never moved.
    dm.setrecno(200);
    const QString title = f_zbpxz->windowTitle();

    struct row {
        const char* text;
        const char* lo;
        const char* hi;
        const char* message;
    };
    const row rows[] = {
        {"100/(z_num6-6)", "", "", "除数为零。"},
        {"z_hz+", "", "", nullptr},  // the evaluator's message after "公式有误:"
        {"z_hz", "1 2", "5", "“1 2”不是有效的整数。"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        // Without this the messages of earlier rows would add up and the count of one below would
        // fail.
        vztest::responder().clear();
        analyse_builtin(QString::fromLatin1(r.text), QStringLiteral("坏"), QString::fromLatin1(r.lo),
                        QString::fromLatin1(r.hi));
        const QStringList shown = vztest::responder().texts();
        ASSERT_EQ(shown.size(), 1);
        // The evaluator's own wording is not fixed here. The prefix 公式有误: has five characters, so
        // a size above 5 means that some explanation follows it.
        if (r.message)
            EXPECT_EQ(shown[0], QString::fromUtf8(r.message));
        else
            EXPECT_TRUE(shown[0].startsWith(QStringLiteral("公式有误:")) && shown[0].size() > 5) << qPrintable(shown[0]);
        for (int32_t n = 1; n <= dm.recordcount(); ++n)
            ASSERT_EQ(dm.record(n)[tdrawrec::value], -5) << n;
        EXPECT_EQ(dm.recno(), 200);
        EXPECT_EQ(cur_zb_code, QStringLiteral("z_jsgs"));
        EXPECT_EQ(f_zbpxz->windowTitle(), title);
        EXPECT_EQ(f_zbpxz->qzfrom, 0);
        EXPECT_EQ(f_zbpxz->qzto, 6);
    }
}

TEST_F(management, SpecialNumberAnalysisFromTheMainMenu)
{
    // This menu item starts the analysis directly, without touching the controls of f_zbpx.
    f_main->n_bluefxd->trigger();
    EXPECT_TRUE(vztest::responder().texts().isEmpty());
    EXPECT_EQ(cur_zb_code, QStringLiteral("f_num1"));
    EXPECT_EQ(f_zbpxz->qzfrom, 1);
    EXPECT_EQ(f_zbpxz->qzto, blue_max);
    EXPECT_EQ(f_zbpxz->windowTitle(), QStringLiteral("蓝号"));
    EXPECT_EQ(f_main->sheet_caption(f_main->ts_zbpxz), QStringLiteral("蓝号分析"));
    EXPECT_EQ(f_main->panel_text(0), QStringLiteral("蓝号的分析"));
    EXPECT_EQ(f_main->active_sheet(), f_main->ts_zbpxz);
    EXPECT_EQ(dm.recno(), dm.recordcount() - 36);
    dm.setrecno(5);
    EXPECT_EQ(dm.record(5)[tdrawrec::value], dm.record(5)[tdrawrec::blue]);

    // Any other caption names the sheet 指标剖析 again.
    analyse_builtin(QStringLiteral("z_hz"), QStringLiteral("和值"));
    EXPECT_EQ(f_main->sheet_caption(f_main->ts_zbpxz), QStringLiteral("指标剖析"));
}

TEST_F(management, SavedIndicatorsRoundTripThroughTheirFile)
{
    EXPECT_TRUE(saved_items().isEmpty());
    // The blank after the formula is kept: one plus the eight separating blanks makes nine before
    // 双和, while the outer blanks are trimmed.
    answer_editor(QStringLiteral(" z_hz*2 "), QStringLiteral("双和 "), true, QStringLiteral("添加自定义指标"));
    f_zbpx->b_add->click();
    // With an empty name the eight separating blanks end the line and are trimmed away, leaving
    // the bare formula.
    answer_editor(QStringLiteral("z_hw+1"), QString());
    f_zbpx->b_add->click();
    answer_editor(QStringLiteral("never"), QStringLiteral("saved"), false);
    f_zbpx->b_add->click();
    // Formula, eight blanks and name, trimmed only at the ends of the line.
    EXPECT_EQ(saved_items(), (QStringList{"z_hz*2         双和", "z_hw+1"}));
    EXPECT_EQ(file_lines(), saved_items());

    // 修改 shows the line split into formula and name.
    f_zbpx->lb_save->setCurrentRow(0);
    // A hook of its own, because answer_editor overwrites the fields without looking at them. The
    // nine blanks split into clean parts, so saving again joins them with just eight.
    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改自定义指标"));
        EXPECT_EQ(f_addselfzb->Edit1->text(), QStringLiteral("z_hz*2"));
        EXPECT_EQ(f_addselfzb->Edit2->text(), QStringLiteral("双和"));
        f_addselfzb->Edit2->setText(QStringLiteral("和的两倍"));
        return int(QDialog::Accepted);
    });
    f_zbpx->b_mod->click();
    EXPECT_EQ(saved_items(), (QStringList{"z_hz*2        和的两倍", "z_hw+1"}));
    EXPECT_EQ(file_lines(), saved_items());

    // A line without a name is all formula: clicked, it is analysed as that formula.
    f_zbpx->lb_save->setCurrentRow(1);
    f_zbpx->lb_cgxlDblClick(f_zbpx->lb_save);
    EXPECT_EQ(f_zbpx->e_yyzb->text(), QStringLiteral("z_hw+1"));
    EXPECT_EQ(f_zbpx->e_zbmm->text(), QString());
    QTest::mouseClick(f_zbpx->b_ok, Qt::LeftButton);
    EXPECT_TRUE(vztest::responder().texts().isEmpty());
    EXPECT_EQ(cur_zb_code, QStringLiteral("z_hw+1"));
    // The range is observed: 1 to 10 means that z_hw itself runs from 0 to 9 over these draws.
    EXPECT_EQ(f_zbpxz->qzfrom, 1);
    EXPECT_EQ(f_zbpxz->qzto, 10);

    f_zbpx->lb_save->setCurrentRow(0);
    f_zbpx->b_delete->click();
    EXPECT_EQ(saved_items(), QStringList{"z_hw+1"});
    EXPECT_EQ(file_lines(), saved_items());

    // No editor answer is queued, since 修改 has to stop at its message when nothing is selected.
    f_zbpx->lb_save->clearSelection();
    f_zbpx->b_delete->click();
    f_zbpx->b_mod->click();
    EXPECT_EQ(vztest::responder().texts(),
              (QStringList{"请先选择你要删除的指标", "请先选择你要修改的指标"}));
    EXPECT_EQ(saved_items(), QStringList{"z_hw+1"});
}

TEST_F(management, AFailedWriteKeepsTheList)
{
    // A folder where the file should be: every write of it fails.
    QDir().mkpath(pf.file("save/selfzb.txt"));
    answer_editor(QStringLiteral("z_hz"), QStringLiteral("和"));
    f_zbpx->b_add->click();
    ASSERT_EQ(vztest::responder().texts().size(), 1);
    EXPECT_TRUE(vztest::responder().texts()[0].startsWith(QStringLiteral("无法写入文件“") + pf.file("save/selfzb.txt")))
        << qPrintable(vztest::responder().texts()[0]);
    // The editor was accepted, yet the new line must not stay in the list: list and file have to
    // agree even when the write fails.
    EXPECT_TRUE(saved_items().isEmpty());
    EXPECT_TRUE(QFileInfo(pf.file("save/selfzb.txt")).isDir());
}

TEST(management_file, TheSavedListIsReadAtCreation)
{
    // Uses no fixture, because the file must exist before create_forms runs.
    shelltest::program_folder pf;
    pf.write_draws(0, shelltest::history());
    // A list in GBK with CR LF line ends is read as well as one in UTF-8.
    platform::save_file(pf.file("save/selfzb.txt"),
                        QStringEncoder("GB18030").encode(QStringLiteral("z_hz*2        双和\r\nz_hw\r\n")));
    shell::create_forms({pf.path(), false});
    QStringList items;
    for (int i = 0; i < f_zbpx->lb_save->count(); ++i)
        items << f_zbpx->lb_save->item(i)->text();
    // The items were copied out first, since f_zbpx must not be used once the forms are freed.
    shell::free_forms();
    // The CR LF that ends the last line adds no empty item.
    EXPECT_EQ(items, (QStringList{"z_hz*2        双和", "z_hw"}));
}

} // namespace
