// The kill and fixed-number page driven headless: controls found by name, commands clicked,
// boxes, file dialogs and the result viewer answered by the scripted responder; results read
// from the grids, the scheme stores, the files and the texts shown.
#include "core/draw_text.h"
#include "core/shared_state.h"
#include "indicators/tdsh_schemes.h"
#include "indicators/u_resulttjq.h"
#include "indicators/u_tdsh.h"
#include "platform/files.h"
#include "platform/platform_error.h"
#include "platform/string_grid.h"
#include "tdsh_fixture.h"
#include "test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

// The overload sits in Qt's own namespace so that GoogleTest finds it by argument-dependent
// lookup. A failed comparison then prints the quoted text, which matters here because most of the
// expected strings are Chinese.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using K = tdsh_kind;

using tdsh_test::file_bytes;
using tdsh_test::save_screenshot;

// Adds the two forms under test to the shared test world. The statistics viewer is needed beside
// the page because the intersection command shows its result in that second, global form.
class tdsh_page : public tdsh_test::world {
protected:
    // The world is set up first and the page is built last. TearDown runs the same steps backwards
    // and clears both globals, so no later test can reach a deleted form.
    void SetUp() override
    {
        world::SetUp();
        f_resultjq = new Tf_resultjq;
        f_tdsh = new Tf_tdsh;
    }
    void TearDown() override
    {
        delete f_tdsh;
        delete f_resultjq;
        f_tdsh = nullptr;
        f_resultjq = nullptr;
        world::TearDown();
    }

    // Events are processed before returning, so the show and layout work is finished when a test
    // reads a box or computes a click position.
    void show_page()
    {
        f_tdsh->show();
        QCoreApplication::processEvents();
    }

    // Looks a control up by object name and type together, so a control of the wrong class counts
    // as missing. A miss is recorded with EXPECT because ASSERT cannot be used in a function that
    // returns a value; the caller then receives null.
    template <class W>
    W* control(const QString& name)
    {
        W* w = f_tdsh->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    Tf_tdsh::sheet_controls& tab(K k) { return f_tdsh->controls(k); }

    // A simulated mouse click reaches the command through the button's own signal, so the wiring
    // is tested along with the command, and a disabled button would not react.
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Scrolls back to row 1 before asking for the cell's rectangle, since after a run the grid
    // stands on its last row and the wanted cell may be out of view. The ASSERT leaves only this
    // helper; the calling test goes on with the failure recorded.
    void click_cell(platform::string_grid* g, int col, int row)
    {
        g->set_top_row(1);
        const QRect r = g->cell_rect(col, row);
        ASSERT_FALSE(r.isEmpty()) << col << "," << row;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    void set_formulas(tscheme_store& s, int scheme, const QStringList& f) { tdsh_test::set_scheme(s, scheme, f); }
    // The index counts from 0 while issues count from 1: in a store of 20 draws, index 15 selects
    // issue 2010016 and leaves five issues to test.
    void choose_start(K k, int index)
    {
        tab(k).qsq->setCurrentIndex(index);
    }
};

// ---- the page ----

TEST_F(tdsh_page, TabsControlsAndDefaults)
{
    EXPECT_EQ(f_tdsh->windowTitle(), QStringLiteral("提胆与杀号"));
    QTabWidget* pc = control<QTabWidget>("pc_tdsh");
    ASSERT_EQ(pc->count(), 5);
    struct sheet {
        K kind;
        const char* name;
        const char* caption;
        const char* count;
        int count_items;
        const char* number;
        const char* aid;
    };
    // The row order is part of the test, because row i is compared with tab i. The number box
    // needs its own column since its name ends in _shgs on the kill tabs and in _tdgs on the two
    // others.
    const sheet sheets[] = {
        {K::hmsh, "ts_hmsh", "红码杀号", "10", 60, "cb_hmsh_shgs", "Button2"},
        {K::lmsh, "ts_lmsh", "蓝码杀号", "5", 60, "cb_lmsh_shgs", "Button5"},
        {K::hmtd, "ts_hmtd", "红码提胆", "5", 15, "cb_hmtd_tdgs", "Button8"},
        {K::fqtd, "ts_fqtd", "特别码提胆", "2", 10, "cb_fqtd_tdgs", "Button4"},
        {K::selfsh, "ts_selfsh", "自定义杀号", "10", 100, "cb_selfsh_shgs", "Button11"},
    };
    for (int i = 0; i < 5; ++i) {
        const sheet& s = sheets[i];
        // Drops the "ts_" prefix, so "ts_hmsh" gives "hmsh", the stem from which most of the other
        // control names are built.
        const QString p = QString::fromLatin1(s.name).mid(3);
        EXPECT_EQ(pc->widget(i)->objectName(), QString::fromLatin1(s.name));
        EXPECT_EQ(pc->tabText(i), QString::fromUtf8(s.caption));
        QComboBox* gsgs = control<QComboBox>("cb_" + p + "_gsgs");
        EXPECT_EQ(gsgs->currentText(), QString::fromLatin1(s.count));
        EXPECT_EQ(gsgs->count(), s.count_items);
        // The list runs from 1 upwards, so its last text equals its length: item 59 of the red
        // kill tab reads "60".
        EXPECT_EQ(gsgs->itemText(s.count_items - 1), QString::number(s.count_items));
        QComboBox* number = control<QComboBox>(QString::fromLatin1(s.number));
        // Before a run the number box offers five entries whatever count stands beside it, even on
        // the tabs where that count is 10.
        EXPECT_EQ(number->count(), 5);
        EXPECT_EQ(number->currentText(), QStringLiteral("1"));
        QComboBox* fa = control<QComboBox>("cb_" + p + "_fa");
        EXPECT_EQ(fa->count(), 10);
        EXPECT_EQ(fa->itemText(2), QStringLiteral("方案三"));
        EXPECT_EQ(fa->itemText(9), QStringLiteral("方案十"));
        if (s.kind != K::fqtd) {
            QComboBox* lb = control<QComboBox>("cb_" + p + "_lbxs");
            EXPECT_EQ(lb->currentIndex(), 0);
            EXPECT_EQ(lb->itemText(2), QStringLiteral("按频率从高到低"));
            EXPECT_TRUE(control<QPushButton>("b_" + p + "_sort_1")->isEnabled());
            EXPECT_EQ(control<QPushButton>("b_" + p + "_jq")->text(), QStringLiteral("交集统计"));
        } else {
            // findChild is called directly here because the controls are expected to be absent,
            // and control() would record a failure for that.
            EXPECT_EQ(f_tdsh->findChild<QComboBox*>(QStringLiteral("cb_fqtd_lbxs")), nullptr);
            EXPECT_EQ(f_tdsh->findChild<QPushButton*>(QStringLiteral("b_fqtd_jq")), nullptr);
        }
        EXPECT_EQ(control<QPushButton>(QString::fromLatin1(s.aid))->text(), QStringLiteral("辅助输入"));
        EXPECT_EQ(control<QLineEdit>("e_" + p)->font().pixelSize(), 16);
        // The returned pointer is dropped on purpose: the lookup itself checks that a grid, and
        // below it a progress bar, exists under this name.
        control<platform::string_grid>("sg_" + p);
        control<QProgressBar>("pb_" + p);
        QPlainTextEdit* memo = control<QPlainTextEdit>("m_" + p + "_hm");
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_TRUE(memo->toPlainText().startsWith(QStringLiteral("单击上面表格中的某一行")));
    }
    EXPECT_EQ(pc->currentIndex(), 0);
    // Commands without an effect yet are shown disabled; the red kill tab's first command runs, and
    // 特别码提胆 opens the formula search and the scheme optimiser.
    for (const char* name : {"b_hmsh_rebuildfa", "b_lmsh_gsss", "b_hmtd_dcshsj", "b_fqtd_convtocond", "b_selfsh_save",
                             "b_selfgs_gene", "b_selfsh_filter", "b_hmsh_collect"})
        EXPECT_FALSE(control<QPushButton>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_EQ(control<QPushButton>("b_lmsh_gsss")->text(), QStringLiteral("更优公式搜索    "));
    for (const char* name : {"b_hmsh_start", "b_fqtd_save", "b_selfsh_load", "b_fqtd_gsss", "b_fqtd_rebuildfa"})
        EXPECT_TRUE(control<QPushButton>(QString::fromLatin1(name))->isEnabled()) << name;
    // Separators are excluded because Qt may report them as enabled although they carry no
    // command. The count below includes them.
    for (QAction* a : f_tdsh->pm->actions())
        EXPECT_FALSE(a->isEnabled() && !a->isSeparator()) << a->text().toStdString();
    EXPECT_EQ(f_tdsh->pm->actions().size(), 6);
}

// The digit in the file name is the lottery type, and every file holds ten schemes. The line
// counts follow from that: 10 x 15 for type 3 red fixed numbers, 10 x 10 for the special ones and
// 10 x 60 for blue kills.
TEST_F(tdsh_page, TypeSwitchReadsThatTypesSchemeFiles)
{
    struct row {
        uint8_t type;
        const char* file;
        int lines;
    };
    const row rows[] = {{3, "save/hmtd3.txt", 150}, {10, "save/fqtd10.txt", 100}, {5, "save/lmsh5.txt", 600}};
    // A marker in the self-defined store, which is filled from a file the user picks and must
    // therefore survive every change of type.
    selfsh_gs[1] = QStringLiteral("kept");
    for (const row& r : rows) {
        const QString path = exe_dir + QString::fromLatin1(r.file);
        // The file must be missing beforehand, otherwise the count below would measure an old file
        // and not the defaults written by the load.
        ASSERT_FALSE(QFileInfo::exists(path));
        // The type has to be set before the load, which takes the file names from it.
        cur_cpstyle = r.type;
        f_tdsh->load_scheme_files();
        EXPECT_EQ(file_bytes(path).count("[-1]z_hw\r\n"), r.lines) << r.file;
        for (K k : {K::hmsh, K::lmsh, K::hmtd, K::fqtd}) {
            EXPECT_EQ(tab(k).editor->text(), QStringLiteral("[-1]z_hw"));
            EXPECT_EQ(tab(k).shgs->currentText(), QStringLiteral("1"));
        }
    }
    // The stores are indexed from 1, so entry 150 is formula 15 of scheme 10.
    for (int32_t i = 1; i <= 150; ++i)
        EXPECT_EQ(hmtd_gs[i], QStringLiteral("[-1]z_hw"));
    EXPECT_EQ(selfsh_gs[1], QStringLiteral("kept"));
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST_F(tdsh_page, StartIssueCoversTheLastFiftyDraws)
{
    struct row {
        int draws;
        bool stored_prediction;
        const char* selected;
    };
    // With 30 draws there are fewer than fifty, so the start is the first issue. With 500 it is
    // 500 - 50 + 1 = 451. The third row adds a stored prediction, which must neither lengthen the
    // list nor shift the start.
    const row rows[] = {{30, false, "2010001"}, {500, false, "2010451"}, {500, true, "2010451"}};
    for (const row& r : rows) {
        open_store(r.draws, r.stored_prediction);
        // The page is taken off the screen first, because showing a widget that is already visible
        // does nothing in Qt and the boxes would keep the previous store's issues.
        f_tdsh->hide();
        f_tdsh->close();
        show_page();
        for (K k : {K::hmsh, K::lmsh, K::hmtd, K::fqtd, K::selfsh}) {
            EXPECT_EQ(tab(k).qsq->count(), r.draws);
            EXPECT_EQ(tab(k).qsq->currentText(), QString::fromLatin1(r.selected));
        }
        // Filling the boxes must leave the store's cursor on record 3, whatever the number of
        // draws.
        EXPECT_EQ(dm.recno(), 3);
    }
}

TEST_F(tdsh_page, TypedBoxesActWhenTheUserIsDone)
{
    // The history is loaded and then redirected to the test's own draw file before it is posted,
    // so the run below works on a copy and the shared history is not written.
    vztest::load_shared_history(dm);
    dm.setfilename(draw_file);
    ASSERT_TRUE(dm.post());
    QStringList formulas;
    // Formula i is simply the constant i, so the editor's text tells directly which formula is
    // being shown. Twelve are needed for the two-digit count typed later.
    for (int i = 1; i <= 12; ++i)
        formulas << QString::number(i);
    set_formulas(hmsh_gs, 1, formulas);
    // Docked as in the main window, where Enter belongs to the box and presses no button.
    QWidget sheet;
    sheet.resize(1280, 800);
    f_tdsh->dock_into(&sheet);
    sheet.show();
    show_page();
    // Qt grants keyboard focus within the active window, so the hasFocus checks below depend on
    // this call.
    QApplication::setActiveWindow(&sheet);
    auto& r = vztest::responder();
    Tf_tdsh::sheet_controls& s = tab(K::hmsh);
    // Selecting the old text first makes the keys replace it. Nothing is confirmed here: Enter or
    // a change of focus is left to the test, since that difference is what it examines.
    auto type = [](QComboBox* c, const char* text) {
        c->setFocus();
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), QString::fromLatin1(text));
    };

    // The start issue typed key by key runs nothing and keeps the focus; Enter runs the
    // back-test from it once, and the box still reads what was typed.
    type(s.qsq, "2003003");
    EXPECT_EQ(s.grid->row_count(), 4) << "no run per keystroke";
    EXPECT_TRUE(s.qsq->hasFocus());
    EXPECT_EQ(s.qsq->currentText(), QStringLiteral("2003003"));
    QTest::keyClick(s.qsq->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(s.grid->cell(1, 1), QStringLiteral("2003003"));
    // The run covers 2511 issues. The other four rows are the titles at the top, the prediction
    // row, the repeated titles and the accuracy row.
    EXPECT_EQ(s.grid->row_count(), 2511 + 4);
    EXPECT_EQ(s.qsq->currentText(), QStringLiteral("2003003"));
    EXPECT_TRUE(s.qsq->hasFocus()) << "the run leaves the focus in the box";
    EXPECT_TRUE(r.log.empty()) << r.last_text().toStdString();

    // The editor shows formula 3 for a typed 3.
    type(s.shgs, "3");
    QTest::keyClick(s.shgs->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(s.editor->text(), QStringLiteral("3"));

    // A two-digit count, typed and left: one run with twelve formulas, the number box back on 1
    // and the editor on formula 1, the focus where the user went.
    type(s.gsgs, "12");
    // The grid has one column per formula plus eight fixed ones. It still shows ten formulas here,
    // which proves that typing "1" and then "2" started no run with one or twelve.
    EXPECT_EQ(s.grid->col_count(), 10 + 8);
    // Moving the focus away is what confirms the typed count; no Enter is sent in this step.
    s.fa->setFocus();
    EXPECT_EQ(s.grid->col_count(), 12 + 8);
    EXPECT_EQ(s.grid->cell(1, 1), QStringLiteral("2003003"));
    EXPECT_EQ(s.shgs->currentText(), QStringLiteral("1"));
    EXPECT_EQ(s.shgs->count(), 12);
    EXPECT_EQ(s.editor->text(), QStringLiteral("1"));
    EXPECT_TRUE(s.fa->hasFocus());
    EXPECT_TRUE(r.log.empty()) << r.last_text().toStdString();

    // The count's list opened on its item and closed runs nothing; 3 chosen from it runs the
    // back-test with three formulas.
    s.grid->clear_cells();
    s.gsgs->setFocus();
    // Alt+Down is the keyboard way to open a combo box's list. Escape then closes it without a
    // choice, a path that must not be taken for a confirmed count.
    QTest::keyClick(s.gsgs, Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(s.gsgs->view()->currentIndex().data().toString(), QStringLiteral("12"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    s.fa->setFocus();
    // The cells were cleared beforehand, so a run would have put an issue back here. The row and
    // column counts could not show this, as a second run would give the same ones.
    EXPECT_EQ(s.grid->cell(1, 1), QString()) << "no run";
    s.gsgs->setFocus();
    QTest::keyClick(s.gsgs, Qt::Key_Down, Qt::AltModifier);
    // Model row 2 is the text "3", because the list starts at 1.
    s.gsgs->view()->setCurrentIndex(s.gsgs->model()->index(2, 0));
    QTest::keyClick(s.gsgs->view(), Qt::Key_Return);
    EXPECT_EQ(s.gsgs->currentText(), QStringLiteral("3"));
    EXPECT_EQ(s.grid->col_count(), 3 + 8);
    EXPECT_EQ(s.grid->cell(1, 1), QStringLiteral("2003003"));

    // A pick from the list runs as the button does: the grid gets the focus.
    vztest::pick(s.qsq, QStringLiteral("2020001"));
    EXPECT_EQ(s.grid->cell(1, 1), QStringLiteral("2020001"));
    EXPECT_TRUE(s.grid->hasFocus());
    // The sheet is a local object and would delete a page still parented to it, after which
    // TearDown would delete the same page again.
    f_tdsh->setParent(nullptr);  // the fixture deletes the page
}

TEST_F(tdsh_page, ConfirmedFormulaRewritesItsLineOnly)
{
    open_store(60);
    show_page();
    const QString path = exe_dir + QStringLiteral("save/hmsh0.txt");
    const QByteArray before = file_bytes(path);
    // Formula 7 of scheme 3 lies at (3 - 1) x 60 + 7 = 127. The marker shows that the editor reads
    // this element and not formula 7 of scheme 1.
    hmsh_gs[127] = QStringLiteral("element127");
    tab(K::hmsh).fa->setCurrentIndex(2);
    // Setting the text from code does not count as the user confirming it, so the handler is
    // called by hand on the next line.
    tab(K::hmsh).shgs->setEditText(QStringLiteral("7"));
    f_tdsh->number_changed(K::hmsh);
    EXPECT_EQ(tab(K::hmsh).editor->text(), QStringLiteral("element127"));

    tab(K::hmsh).editor->setText(QStringLiteral("([-1]z_hw+3)%33"));
    click(tab(K::hmsh).save);
    EXPECT_EQ(hmsh_gs[127], QStringLiteral("([-1]z_hw+3)%33"));
    const QList<QByteArray> a = before.split('\n'), b = file_bytes(path).split('\n');
    // Each of the 600 lines ends in a line break, so splitting at the breaks gives 600 parts and
    // an empty one behind the last. Element 127 of the store is part 126 here, and every part
    // keeps its carriage return.
    ASSERT_EQ(b.size(), 601);
    for (int i = 0; i < 600; ++i)
        EXPECT_EQ(b[i], i == 126 ? QByteArray("([-1]z_hw+3)%33\r") : a[i]) << i;
    // The back-test ran on scheme 3.
    EXPECT_EQ(tab(K::hmsh).grid->row_count(), 54);
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST_F(tdsh_page, TypedNumbersOutsideTheirRangeAreRefused)
{
    open_store(60);
    show_page();
    auto& r = vztest::responder();
    struct row {
        K kind;
        bool count;  // else the formula number
        const char* text;
        const char* message;
    };
    // The values sit just outside the limits: 61 above 60, 0 below 1, 11 above 10 and 101 above
    // 100. Both handlers and both wordings, kill and fixed number, are covered.
    const row rows[] = {
        {K::hmsh, true, "61", "可用杀号公式个数必须在1到60之间。"},
        {K::hmtd, true, "0", "可用提胆公式个数必须在1到15之间。"},
        {K::fqtd, false, "11", "提胆公式序号必须在1到10之间。"},
        {K::selfsh, false, "101", "杀号公式序号必须在1到100之间。"},
    };
    for (const row& w : rows) {
        // Earlier messages are dropped so that the comparison below sees exactly the one raised by
        // this row.
        r.clear();
        Tf_tdsh::sheet_controls& s = tab(w.kind);
        const QString editor = s.editor->text();
        (w.count ? s.gsgs : s.shgs)->setEditText(QString::fromLatin1(w.text));
        if (w.count)
            f_tdsh->count_changed(w.kind);
        else
            f_tdsh->number_changed(w.kind);
        EXPECT_EQ(r.texts(), QStringList{QString::fromUtf8(w.message)});
        // A refused value must stop before any work: the number box is not rebuilt, the editor
        // keeps its text and the grid stays at the four rows it has before a run.
        EXPECT_EQ(s.shgs->count(), 5);
        EXPECT_EQ(s.editor->text(), editor);
        EXPECT_EQ(s.grid->row_count(), 4);
    }
    // A text that is no number raises the conversion error before anything changes.
    tab(K::lmsh).gsgs->setEditText(QStringLiteral("x"));
    EXPECT_THROW(f_tdsh->count_changed(K::lmsh), platform::platform_error);
    // The count is made valid again so that the start issue is the one bad text left when the
    // analysis is called.
    tab(K::lmsh).gsgs->setEditText(QStringLiteral("5"));
    tab(K::lmsh).qsq->setEditText(QStringLiteral("20100x"));
    EXPECT_THROW(f_tdsh->analyse_lmsh(), platform::platform_error);
    EXPECT_EQ(tab(K::lmsh).grid->row_count(), 4);
}

TEST_F(tdsh_page, RunFillsTheGridAndLeavesTheDrawFileAlone)
{
    open_store(60, true);
    show_page();
    // The constant 34 lies outside the red numbers 1 to 33, so it can never kill a drawn number.
    // Only the columns with 5 and 17 can contain wrong kills.
    set_formulas(hmsh_gs, 1, {"5", "34", "5", "34", "17", "34", "34", "34", "34", "34"});
    click(tab(K::hmsh).start);
    platform::string_grid* g = tab(K::hmsh).grid;
    EXPECT_EQ(g->row_count(), 54);
    EXPECT_EQ(g->col_count(), 18);
    // Sixty draws start at issue 11 and fill rows 1 to 50. The prediction follows in row 51, the
    // repeated titles in 52 and the accuracy in 53, which makes 54 rows with the top titles.
    EXPECT_EQ(g->cell(1, 51), QStringLiteral("预测期"));
    EXPECT_EQ(g->cell(3, 52), QStringLiteral("公式1"));
    EXPECT_EQ(g->cell(1, 53), QStringLiteral("正确率"));
    // With fifty issues judged, 82 percent means that killing number 5 was right in 41 of them.
    EXPECT_EQ(g->cell(3, 53), QStringLiteral("82"));
    EXPECT_EQ(g->col(), 1);
    EXPECT_EQ(g->row(), 53);
    EXPECT_EQ(tab(K::hmsh).pb->value(), tab(K::hmsh).pb->maximum());
    EXPECT_EQ(tab(K::hmsh).pb->maximum(), 50);
    // The stored prediction row went; nothing else of the file changed.
    t_s_dm fresh;
    fresh.setfilename(draw_file);
    ASSERT_TRUE(fresh.open());
    EXPECT_EQ(fresh.recordcount(), 60);
    // Taken after the first run, which has already removed the prediction row; the failed run
    // below must leave exactly these bytes.
    const QByteArray after = file_bytes(draw_file);
    EXPECT_EQ(dm.recordcount(), 60);
    EXPECT_EQ(dm.recno(), 3);

    // A formula dividing by zero abandons the run: the grid keeps the last run, the file and the
    // cursor stay.
    hmsh_gs[2] = QStringLiteral("5/(z_hw-z_hw)");
    click(tab(K::hmsh).start);
    EXPECT_EQ(vztest::responder().texts().size(), 1u);
    EXPECT_EQ(file_bytes(draw_file), after);
    EXPECT_EQ(dm.recordcount(), 60);
    EXPECT_EQ(dm.recno(), 3);
    EXPECT_EQ(g->cell(3, 53), QStringLiteral("82"));

    // Painting: the titles, an all-right row in green, a row with wrong kills in white.
    g->set_top_row(1);
    const QImage img = g->render_to_image();
    struct cell_colour {
        int col, row;
        QColor back;
    };
    const cell_colour cells[] = {{3, 0, QColor(251, 183, 166)}, {3, 1, Qt::white}, {3, 2, QColor(139, 248, 145)}};
    for (const cell_colour& c : cells) {
        const QRect r = g->cell_rect(c.col, c.row);
        // The pixel is read just inside the lower left corner of the cell, where the background
        // shows and the text is unlikely to cover it.
        EXPECT_EQ(QColor(img.pixel(r.left() + 1, r.bottom() - 1)), c.back) << c.col << "," << c.row;
    }
}

TEST_F(tdsh_page, RowClickListsTheRowsNumbers)
{
    open_store(20);
    show_page();
    set_formulas(hmsh_gs, 1, {"25", "3", "17", "3", "40"});
    tab(K::hmsh).gsgs->setEditText(QStringLiteral("5"));
    choose_start(K::hmsh, 15);
    f_tdsh->count_changed(K::hmsh);
    platform::string_grid* g = tab(K::hmsh).grid;
    // Index 15 of 20 draws leaves issues 16 to 20, so five rows and the four extra ones make nine.
    ASSERT_EQ(g->row_count(), 9);
    QPlainTextEdit* memo = tab(K::hmsh).memo;
    click_cell(g, 2, 1);
    // The five results 25, 3, 17, 3 and 40 become three numbers: they are sorted, the repeated 3
    // is listed once, and 40 is left out as it is no red number.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("3  17  25  "));
    click_cell(g, 2, 6);  // the prediction row
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("3  17  25  "));
    click_cell(g, 2, 7);  // the titles again
    EXPECT_EQ(memo->toPlainText(), QString());
}

TEST_F(tdsh_page, IntersectionStatisticsOfTheSelectedRow)
{
    open_store(20);
    show_page();
    set_formulas(hmsh_gs, 1, {"5", "5", "12", "40"});
    tab(K::hmsh).gsgs->setEditText(QStringLiteral("4"));
    choose_start(K::hmsh, 15);
    f_tdsh->count_changed(K::hmsh);
    auto& r = vztest::responder();

    // The run leaves the accuracy row selected.
    click(tab(K::hmsh).jq);
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("请先在上面图表中选中要统计的那一期所在行。")});

    struct shown {
        QString caption, first, second;
    };
    std::vector<shown> seen;
    // The texts are copied while the dialog is open, inside the hook that stands in for the user.
    // The cast relies on the result viewer being the dialog that the command opens.
    auto capture = [&seen](QDialog& d) {
        auto& v = static_cast<Tf_resultjq&>(d);
        seen.push_back({v.windowTitle(), v.m_resultjq_1->toPlainText(), v.m_resultjq_2->toPlainText()});
        save_screenshot(v.grab().toImage(), QStringLiteral("tdsh_resultjq.png"));
        return int(QDialog::Accepted);
    };
    platform::string_grid* g = tab(K::hmsh).grid;
    // Row 1 is issue 2010016 and row 6 the prediction behind the five issues. One hook is queued
    // before each click, as each click opens one dialog.
    for (int row : {1, 6}) {
        r.modal_hooks.push_back(capture);
        g->set_current(3, row);
        click(tab(K::hmsh).jq);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, QStringLiteral("第2010016期　　　　多公式运算结果交集统计"));
    EXPECT_TRUE(seen[0].first.startsWith(QStringLiteral("1（0）；2（0）；")));
    // The first text lists the numbers in ascending order, the second by how many formulas gave
    // them. The two formulas with 5 put it first, 12 follows with one, and ties fall back to
    // number order, so 1 leads the zeros. The 40 appears in neither place.
    EXPECT_TRUE(seen[0].second.startsWith(QStringLiteral("5（2）；12（1）；1（0）；")));
    // The caption wraps the row's first cell between two fixed characters, so the prediction row,
    // whose text already ends in the second one, shows it twice.
    EXPECT_EQ(seen[1].caption, QStringLiteral("第预测期期　　　　多公式运算结果交集统计"));
    EXPECT_EQ(f_resultjq->size(), QSize(688, 448));
}

TEST_F(tdsh_page, SelfDefinedSchemeFileLoadsWholeOrNotAtAll)
{
    open_store(20);
    show_page();
    auto& r = vztest::responder();
    Tf_tdsh::sheet_controls& s = tab(K::selfsh);

    // Before any file the self store is empty: its last formula fails.
    f_tdsh->analyse_selfsh();
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("第10条公式有误：你还未输入公式")});

    // The lines are the indicator, the lower and upper bound of its values, and then one formula
    // per line. The spaces around 0 test that a bound is trimmed before it is read and shown.
    QString good = QStringLiteral("z_hw\r\n 0 \r\n4\r\n3\r\n3\r\n15\r\n");
    const QString good_path = tmp.file(QStringLiteral("good.scs"));
    ASSERT_EQ(platform::save_text_file(good_path, good), QString());
    // The count matches the three formulas in the file; the default of ten would ask for formulas
    // that it does not contain.
    s.gsgs->setEditText(QStringLiteral("3"));
    choose_start(K::selfsh, 15);
    r.clear();
    r.files.push_back(good_path);
    click(s.start);
    ASSERT_EQ(r.file_requests.size(), 1u);
    EXPECT_EQ(r.file_requests[0].title, QStringLiteral(" 打开自定义杀号存储文件"));
    EXPECT_EQ(r.file_requests[0].start_dir, exe_dir + QStringLiteral("save"));
    EXPECT_TRUE(r.log.empty()) << r.last_text().toStdString();
    EXPECT_EQ(f_tdsh->selfsh_file, good_path);
    EXPECT_EQ(f_tdsh->selfsh_zb, QStringLiteral("z_hw"));
    EXPECT_EQ(f_tdsh->e_qzfrom->text(), QStringLiteral("0"));
    EXPECT_EQ(f_tdsh->e_qzto->text(), QStringLiteral("4"));
    EXPECT_EQ(f_tdsh->e_selfsh_zb->text(), QStringLiteral("z_hw"));
    EXPECT_EQ(s.editor->text(), QStringLiteral("3"));
    EXPECT_EQ(s.grid->cell(3, 0), QStringLiteral("指标z_hw"));
    ASSERT_EQ(s.grid->row_count(), 9);

    std::vector<QString> texts;
    r.modal_hooks.push_back([&texts](QDialog& d) {
        auto& v = static_cast<Tf_resultjq&>(d);
        texts = {v.m_resultjq_1->toPlainText(), v.m_resultjq_2->toPlainText()};
        return int(QDialog::Accepted);
    });
    s.grid->set_current(4, 1);
    click(s.jq);
    ASSERT_EQ(texts.size(), 2u);
    // The bounds 0 to 4 from the file decide which values are listed. Two formulas give 3, while
    // the third gives 15, which is outside the bounds and is not counted.
    EXPECT_EQ(texts[0], QStringLiteral("0（0）；1（0）；2（0）；3（2）；4（0）；"));
    EXPECT_EQ(texts[1], QStringLiteral("3（2）；0（0）；1（0）；2（0）；4（0）；"));

    // A file with a bad line changes nothing at all.
    const QString bad_path = tmp.file(QStringLiteral("bad.scs"));
    // The first two lines are valid and differ from the loaded file, so a load that stored values
    // as it went would leave z_hz or 1 behind when it stops at "high".
    ASSERT_EQ(platform::save_text_file(bad_path, QStringLiteral("z_hz\r\n1\r\nhigh\r\n7\r\n")), QString());
    const QStringList row1 = s.grid->row_texts(1);
    r.clear();
    r.files.push_back(bad_path);
    click(s.start);
    EXPECT_EQ(r.texts().size(), 1u);
    EXPECT_TRUE(r.last_text().contains(QStringLiteral("第3行"))) << r.last_text().toStdString();
    EXPECT_EQ(f_tdsh->selfsh_file, good_path);
    EXPECT_EQ(f_tdsh->selfsh_zb, QStringLiteral("z_hw"));
    EXPECT_EQ(f_tdsh->selfsh_qzto, 4);
    EXPECT_EQ(selfsh_gs[1], QStringLiteral("3"));
    EXPECT_EQ(f_tdsh->e_qzto->text(), QStringLiteral("4"));
    EXPECT_EQ(s.grid->row_texts(1), row1);

    // Cancelling the dialog changes nothing either.
    r.clear();
    // An empty name is the responder's way of answering the file dialog with a cancel.
    r.files.push_back(QString());
    click(s.start);
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(f_tdsh->selfsh_file, good_path);
}

// Every tab after a run on the shipped history, as the user sees it.
TEST_F(tdsh_page, ScreenshotsOnTheShippedHistory)
{
    vztest::load_shared_history(dm);
    dm.setfilename(draw_file);
    ASSERT_TRUE(dm.post());
    f_tdsh->resize(1280, 820);
    show_page();
    f_tdsh->resize(1280, 820);
    QStringList search_like;
    // For i = 0 this gives ((2*[-1]z_hw)+(5*[-2]z_hw)+0)%33+1. The remainder plus one keeps the
    // results of these formulas between 1 and 33.
    for (int i = 0; i < 10; ++i)
        search_like << QStringLiteral("((%1*[-1]z_hw)+(%2*[-2]z_hw)+%3)%33+1").arg(i + 2).arg(i + 5).arg(i);
    set_formulas(hmsh_gs, 1, search_like);
    set_formulas(lmsh_gs, 1, {"([-1]f_num1+3)%16+1", "[-2]f_num1", "[-1]z_hw+1", "([-1]z_num1*2)%16+1", "7"});
    set_formulas(hmtd_gs, 1, {"[-1]z_num1", "[-1]z_num6", "([-1]z_hz)%33+1", "[-2]z_num3", "z_num2"});
    set_formulas(fqtd_gs, 1, {"[-1]f_num1", "([-1]f_num1+[-2]f_num1)%16+1"});
    tab(K::lmsh).lbxs->setCurrentIndex(2);
    const QString scs = tmp.file(QStringLiteral("hz.scs"));
    // Ten formulas match the tab's default count, and the remainder by 10 keeps their results
    // within the bounds 0 to 9 written above them.
    QString text = QStringLiteral("z_hw\r\n0\r\n9\r\n");
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral("([-1]z_hw+%1)%10\r\n").arg(i);
    ASSERT_EQ(platform::save_text_file(scs, text), QString());

    // These four tabs read their formulas from the stores and can be run directly. The
    // self-defined tab goes through its button, since that is where the scheme file is asked for.
    for (K k : {K::hmsh, K::lmsh, K::hmtd, K::fqtd})
        f_tdsh->analyse(k);
    vztest::responder().files.push_back(scs);
    click(tab(K::selfsh).start);
    EXPECT_TRUE(vztest::responder().log.empty()) << vztest::responder().last_text().toStdString();

    // The index selects the tab, the kind and the name at once, so this order has to agree with
    // both the page's tabs and the enumeration.
    const char* const names[] = {"hmsh", "lmsh", "hmtd", "fqtd", "selfsh"};
    for (int i = 0; i < 5; ++i) {
        f_tdsh->pc_tdsh->setCurrentIndex(i);
        QCoreApplication::processEvents();
        Tf_tdsh::sheet_controls& s = tab(K(i));
        click_cell(s.grid, 3, 2);
        s.grid->set_top_row(1);
        EXPECT_EQ(s.grid->row_count(), 54) << names[i];
        save_screenshot(f_tdsh->grab().toImage(), QStringLiteral("tdsh_%1.png").arg(QString::fromLatin1(names[i])));
        // The accuracy row, scrolled into view.
        s.grid->set_current(1, s.grid->row_count() - 1);
        // The grid draws itself here without the page around it, after the last row has been made
        // current.
        save_screenshot(s.grid->render_to_image(), QStringLiteral("tdsh_%1_end.png").arg(QString::fromLatin1(names[i])));
    }
}

} // namespace
