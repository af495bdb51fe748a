// The menu 过滤操作 on the combination tab: the regular and exit sets, stepping back through the
// snapshots of the runs, the batch, the condition report and the check against a draw, and the
// small dialogs these commands show.
#include "condset_support.h"

#include "combination/condition_lists.h"
#include "combination/condset_report.h"
#include "combination/u_checkreward.h"
#include "combination/u_condchoice.h"
#include "combination/u_groupfilter.h"
#include "combination/u_qh.h"
#include "combination/u_zh.h"
#include "core/condition_state.h"
#include "core/shared_state.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/platform_error.h"
#include "platform/shell.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using condset_test::save_png;
using condset_test::seq;

// Sets up the tab together with the dialogs its commands open. Those dialogs are globals, and the
// shell and the host panel are replaced by recorders, so a test can run a whole command and look
// at what it showed or opened.
class condset_menu : public testing::Test {
protected:
    void SetUp() override
    {
        red_max = 33;
        blue_max = 16;
        exe_dir = folder.path() + QStringLiteral("/");
        // The tests write into this folder directly, so it has to exist before the first command
        // runs.
        QDir().mkpath(exe_dir + QStringLiteral("save"));
        working_dir = QDir::currentPath();
        vztest::load_shared_history(dm);
        // The dialogs are made before the tab, since the menu commands reach them through these
        // global pointers.
        f_qh = new Tf_qh;
        f_condchoice = new Tf_condchoice;
        f_groupfilter = new Tf_groupfilter;
        f = std::make_unique<Tf_zh>();
        // Returning true tells the caller that the file was opened, so nothing is launched and no
        // fallback is tried. Each request is kept as kind, space, target.
        platform::set_shell_hook([this](const QString& kind, const QString& target) {
            opened << kind + QStringLiteral(" ") + target;
            return true;
        });
        // Collects the progress texts, from which the batch test tells which sort of run took
        // place. The other services are stubs without effect.
        platform::host().set_panel_text = [this](int, const QString& t) { panels << t; };
        platform::host().panel_text = [](int) { return QString(); };
        platform::host().show_wait_notice = [](const QString&) {};
        platform::host().hide_wait_notice = [] {};
    }
    void TearDown() override
    {
        // The hook and the host functions hold a pointer to this fixture, so they are removed
        // before it goes away.
        platform::set_shell_hook(nullptr);
        platform::host() = platform::host_services{};
        f.reset();
        for (tform** d : {reinterpret_cast<tform**>(&f_qh), reinterpret_cast<tform**>(&f_condchoice),
                          reinterpret_cast<tform**>(&f_groupfilter)}) {
            // The pointers outlive the test, so each is deleted and set to null, and the next
            // SetUp starts from a clean state.
            delete *d;
            *d = nullptr;
        }
        dm.setrecordcount(0);
        red_max = 33;
        exe_dir.clear();
        QDir::setCurrent(working_dir);  // the commands move it into the test's folder
    }

    void set_row(int32_t slot, std::initializer_list<int32_t> values, bool rc = false) { condset_test::set_row(*f, slot, values, rc); }
    // Returns the lines of the written report and checks that the last one is closed too.
    // Splitting after a final line break leaves one empty item, which is dropped; blank lines
    // inside the report stay.
    QStringList report() const
    {
        QString text;
        EXPECT_TRUE(platform::read_text_file(exe_dir + QStringLiteral("database/showcond.txt"), text));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        QStringList l = text.split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }
    // The last stored draw takes these numbers; its issue is returned.
    int32_t draw(std::initializer_list<int32_t> reds)
    {
        // A reference into the store: only the red numbers are overwritten, the issue stays, so
        // the same issue can be checked against several draws.
        tdrawrec& d = dm.record(dm.recordcount());
        int i = 0;
        // The red fields follow each other from red1 on, so the order of the list is the order in
        // the record.
        for (int32_t n : reds)
            d[tdrawrec::red1 + i++] = n;
        return d[tdrawrec::issue];
    }
    // 条件对错 on `issue` with the display choice `mode` (1..3).
    void check(int32_t issue, int mode)
    {
        auto& r = vztest::responder();
        // Hooks are queued before the command and used up in order: the first answers the issue
        // dialog, the second the display choice.
        r.modal_hooks.push_back([issue](QDialog&) {
            f_qh->cb_qh->setCurrentText(QString::number(issue));
            return int(QDialog::Accepted);
        });
        r.modal_hooks.push_back([mode](QDialog&) {
            (mode == 1 ? f_condchoice->rb_1 : mode == 2 ? f_condchoice->rb_2 : f_condchoice->rb_3)->setChecked(true);
            return int(QDialog::Accepted);
        });
        // Runs the command with both answers waiting, so the dialogs close by themselves and the
        // report is written on return.
        f->N13Click();
    }
    QString row_text(int32_t slot) const { return f->std_rows[size_t(slot)].edit->text(); }

    vztest::temp_folder folder;
    std::unique_ptr<Tf_zh> f;
    QStringList opened;
    QStringList panels;
    QString working_dir;
};

TEST_F(condset_menu, the_menu_holds_its_commands_in_order_with_the_restore_submenu)
{
    QStringList top;
    for (QAction* a : f->pm_gl->actions())
        top << a->text();
    EXPECT_EQ(top, (QStringList{"重置", "保存条件", "载入条件", "显示条件", "恢复操作", "条件对错", "批量过滤"}));
    QStringList sub;
    for (QAction* a : f->N12->actions())
        sub << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(sub, (QStringList{"载入常规过滤条件", "覆盖常规过滤条件", "-", "载入上次退出前的过滤条件", "恢复上一次过滤条件"}));
    EXPECT_EQ(f->b_gl->text(), QStringLiteral("过滤操作"));

    f->resize(1100, 760);
    f->show();
    // Returns while the menu is still open, which lets the test look at it and draw it.
    f->b_glMouseDown();
    EXPECT_TRUE(f->pm_gl->isVisible());
    f->N12->popup(f->pm_gl->pos() + QPoint(f->pm_gl->width(), 0));
    // The top of the menu entry that owns the submenu, so that the picture shows the submenu level
    // with it.
    const int sub_top = f->pm_gl->actionGeometry(f->N12->menuAction()).top();
    // Wide enough for both menus side by side and as high as the lower of their bottom edges, with
    // a margin of four pixels on each side.
    QImage shot(f->pm_gl->width() + f->N12->width() + 8, std::max(f->pm_gl->height(), sub_top + f->N12->height()) + 8,
                QImage::Format_ARGB32);
    shot.fill(Qt::white);
    f->pm_gl->render(&shot, QPoint(4, 4));
    f->N12->render(&shot, QPoint(4 + f->pm_gl->width(), 4 + sub_top));
    save_png(shot, QStringLiteral("condset_pm_gl.png"));
    save_png(f->grab().toImage(), QStringLiteral("condset_tab.png"));
    f->N12->hide();
    f->pm_gl->hide();
}

TEST_F(condset_menu, save_and_load_through_the_dialogs_and_the_regular_set)
{
    auto& r = vztest::responder();
    set_row(1, {2, 3});
    // The answer for the save dialog comes without an extension; the file must still end up as
    // mine.zh.
    r.files.push_back(exe_dir + QStringLiteral("save/mine"));
    f->N8Click();
    ASSERT_EQ(r.file_requests.size(), 1u);
    EXPECT_EQ(r.file_requests[0].title, QStringLiteral("保存主区过滤条件"));
    EXPECT_EQ(r.file_requests[0].start_dir, exe_dir + QStringLiteral("save/"));
    EXPECT_TRUE(QFile::exists(exe_dir + QStringLiteral("save/mine.zh")));

    // 载入常规 without the regular set: the message and the panel as it was.
    f->N14Click();
    // The regular set has not been written yet, so the command gives the message and leaves row 1
    // alone.
    EXPECT_EQ(r.last_text(), QStringLiteral("常规过滤条件的文件不存在，请先设置好常用的过滤条件，再覆盖常规过滤条件"));
    EXPECT_EQ(row_text(1), QStringLiteral("2  3  "));
    // Stores the panel as the regular set. The reset after it empties the row, so the values seen
    // after the next load can only come from that file.
    f->N15Click();
    f->N4Click();
    EXPECT_FALSE(f->std_rows[1].box->isChecked());
    f->N14Click();
    EXPECT_EQ(row_text(1), QStringLiteral("2  3  "));
    // The commands leave the working directory in the save folder, which is why TearDown puts the
    // old one back.
    EXPECT_EQ(QDir::currentPath() + QStringLiteral("/"), QDir(exe_dir + QStringLiteral("save/")).absolutePath() + QStringLiteral("/"));

    f->N4Click();
    r.files.push_back(exe_dir + QStringLiteral("save/mine.zh"));
    f->N10Click();
    EXPECT_EQ(r.file_requests.back().title, QStringLiteral(" 打开主区过滤条件存储文件"));
    EXPECT_EQ(row_text(1), QStringLiteral("2  3  "));

    // Drops the earlier messages, so that the text below is certain to come from this command.
    r.clear();
    f->N17Click();
    EXPECT_EQ(r.last_text(), QStringLiteral("你是第一次使用，上次退出前的过滤条件的文件并不存在"));
}

TEST_F(condset_menu, stepping_back_loads_the_snapshots_of_earlier_runs)
{
    auto& r = vztest::responder();
    f->N18Click();
    EXPECT_EQ(r.last_text(), QStringLiteral("没有过滤条件可供恢复"));
    for (int run = 1; run <= 7; ++run) {
        // The number of the run is the only value in the row, so the text shows which snapshot was
        // loaded.
        set_row(1, {run});
        f->take_snapshot();
    }
    // Runs 6 and 7 went over the slots of runs 1 and 2, and run 7 is the current one. That leaves
    // 6, 5, 4 and 3 to go back to.
    for (int run : {6, 5, 4, 3}) {
        f->N18Click();
        EXPECT_EQ(row_text(1), QString::number(run) + QStringLiteral("  ")) << run;
    }
    r.clear();
    f->N18Click();
    EXPECT_EQ(r.last_text(), QStringLiteral("没有过滤条件可供恢复"));

    // Two runs, back, a run, back: the first run's snapshot again.
    f->snapshots = tjlq{};
    set_row(1, {11});
    f->take_snapshot();
    set_row(1, {12});
    f->take_snapshot();
    // Moves to slot 0, so the run with 13 below goes into slot 1, over the one with 12.
    f->N18Click();
    set_row(1, {13});
    f->take_snapshot();
    f->N18Click();
    EXPECT_EQ(f->snapshots.cur, 0);
    // Going back from 13 finds 11, not 12: a run after a step back replaces what was ahead of the
    // cursor.
    EXPECT_EQ(row_text(1), QStringLiteral("11  "));

    // A snapshot deleted by hand: the message, and the step is used.
    f->snapshots = tjlq{};
    // Two snapshots are needed for a single step back, and that step goes to slot 0, the file
    // removed below.
    f->take_snapshot();
    f->take_snapshot();
    QFile::remove(Tf_zh::snapshot_file(0));
    r.clear();
    f->N18Click();
    EXPECT_EQ(r.last_text(), QStringLiteral("恢复上一次过滤条件的相关文件不存在"));
    // The step is taken off before the file is found to be gone, so repeating the command cannot
    // get stuck on the same snapshot.
    EXPECT_TRUE(f->snapshots.isempty());
}

TEST_F(condset_menu, a_batch_runs_every_existing_file_and_a_missing_first_one_makes_them_all_re_tests)
{
    auto& r = vztest::responder();
    f->show();  // the show handler fills the filter-issue box the runs read
    set_row(1, {2});
    // Two files that differ in row 1, so the row shows at the end which one was loaded last.
    ASSERT_EQ(f->save_glcond(exe_dir + QStringLiteral("save/b1.zh")), QString());
    set_row(1, {3});
    ASSERT_EQ(f->save_glcond(exe_dir + QStringLiteral("save/b2.zh")), QString());
    f_groupfilter->lb_cond->clear();
    // The file that does not exist is put first on purpose: the first place in the list is what
    // decides between a plain run and a re-test.
    f_groupfilter->lb_cond->addItems({exe_dir + QStringLiteral("save/none.zh"), exe_dir + QStringLiteral("save/b1.zh"),
                                      exe_dir + QStringLiteral("save/b2.zh")});
    r.modal_hooks.push_back([](QDialog&) { return int(QDialog::Accepted); });
    f->N3Click();
    EXPECT_EQ(r.last_text(), QStringLiteral("批量过滤完毕"));
    // One text for each of b1 and b2. The text of a plain run must not appear, although b1 is the
    // first file that can be loaded.
    EXPECT_EQ(panels.count(QStringLiteral("超强组号   正在筛选中,请稍候")), 2);
    EXPECT_FALSE(panels.contains(QStringLiteral("正在过滤中，请稍候...")));
    EXPECT_EQ(row_text(1), QStringLiteral("3  "));
    // The file that was skipped stays in the list.
    EXPECT_EQ(f_groupfilter->lb_cond->count(), 3);

    // Cancelled: nothing, no message.
    r.clear();
    r.modal_hooks.push_back([](QDialog&) { return int(QDialog::Rejected); });
    f->N3Click();
    EXPECT_TRUE(r.log.empty());
}

TEST_F(condset_menu, a_report_the_desktop_cannot_open_goes_to_a_text_editor_or_the_user_learns_where_it_is)
{
    const QString file = exe_dir + QStringLiteral("database/showcond.txt");
    {
        // Replaces the desktop for this block only. Opening files is refused, and two editors are
        // present.
        vztest::scripted_desktop desk({QStringLiteral("xedit"), QStringLiteral("gedit")});
        desk.files_open = false;
        f->N11Click();
        // The file is tried first, then one editor. gedit is taken although xedit comes first in
        // the list given here, so the order of preference lies in the command.
        EXPECT_EQ(desk.calls, (QStringList{QStringLiteral("file:") + file,
                                           QStringLiteral("program:") + desk.program(QStringLiteral("gedit")) + u' ' + file}));
        EXPECT_TRUE(vztest::responder().texts().isEmpty());
    }
    // An editor that does not start and no editor at all must end in the same message.
    for (const bool editors : {true, false}) {
        SCOPED_TRACE(editors);
        vztest::responder().clear();
        // Removes the report of the previous pass, so that the check at the end proves a new one
        // was written.
        QFile::remove(file);
        vztest::scripted_desktop desk(editors ? QStringList{QStringLiteral("kate")} : QStringList{});
        desk.files_open = false;
        desk.programs_start = false;
        f->N11Click();
        EXPECT_EQ(vztest::responder().texts(),
                  QStringList{QStringLiteral("没有找到能打开此文件的程序，请自行打开：") + QDir::toNativeSeparators(file)});
        EXPECT_FALSE(report().isEmpty());  // written all the same
    }
}

TEST_F(condset_menu, the_report_with_defaults_and_its_labels)
{
    f->N11Click();
    // The separator follows every number, the last one included, as in the report.
    QString pool;
    for (int n = 1; n <= 33; ++n)
        pool += QString::number(n) + QStringLiteral("，");
    EXPECT_EQ(report(), (QStringList{QStringLiteral("可选红号：") + pool, "胆码：", "", "指标过滤设置：", "", "", "去除等间距组合",
                                     "去除特殊连号"}));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QStringLiteral("file ") + exe_dir + QStringLiteral("database/showcond.txt"));

    // The rows are set out of order on purpose: the report lists them by slot number, 11, 15, 82,
    // 99.
    set_row(11, {1, 2}, true);
    set_row(99, {15});
    // A ticked row without values is still reported, as its label with nothing after it.
    set_row(15, {});
    set_row(82, {3});
    f->N11Click();
    const QStringList l = report();
    // Five lines come before the rows: the numbers, 胆码, a blank line, the title and another blank
    // line.
    EXPECT_EQ(l.mid(5, 4), (QStringList{"除3余0个数：1，2，（容错）", "ac值：", "红号七：3，", "平数值：15，"}));
}

TEST_F(condset_menu, the_check_gives_each_condition_its_verdict)
{
    const int32_t issue = draw({1, 2, 15, 20, 25, 30});
    f->cb_selfcond->setChecked(true);
    f->cb_selfcondClick();
    // The draw holds 1 and 2 of this group but not 3, so the wanted count of 2 is met.
    add_group_condition({1, 2, 3}, seq({2}), false);
    const int32_t recno = dm.recno();
    // Moves the store to another record before the check, to prove that the command returns to it
    // after looking up the issue.
    dm.setrecno(10);
    const int32_t issue10 = dm.fieldvalue(tdrawrec::issue);
    check(issue, 1);
    QStringList l = report();
    EXPECT_TRUE(l.contains(QStringLiteral("正确 自设条件1：（号码组：1，2，3，出号个数：2，）"))) << l.join(u'|').toStdString();
    EXPECT_EQ(l.value(0).left(8), QStringLiteral("正确 可选红号："));
    // With no number chosen there is nothing to violate, so the line counts as right.
    EXPECT_EQ(l.value(1), QStringLiteral("正确 胆码："));
    EXPECT_EQ(dm.fieldvalue(tdrawrec::issue), issue10);
    dm.setrecno(recno);

    // Tails with and without 相同尾数仅计算一次.
    f->cb_selfcond->setChecked(false);
    f->cb_selfcondClick();
    f->cb_wsset->setChecked(true);
    f->cb_wssetClick();
    // The two entries differ only in the last flag, so their verdicts show its effect alone.
    add_tail_condition({1}, seq({1}), false, true);
    add_tail_condition({1}, seq({1}), false, false);
    // 1, 11 and 21 all end in 1. Counted once they give 1, as wanted; counted singly they give 3,
    // which is wrong.
    draw({1, 11, 21, 24, 25, 26});
    check(issue, 1);
    l = report();
    EXPECT_TRUE(l.contains(QStringLiteral("正确 尾数设置1：（尾号组：1，出号个数：1，）(相同尾数仅计算一次)")));
    EXPECT_TRUE(l.contains(QStringLiteral("错误 尾数设置2：（尾号组：1，出号个数：1，）")));

    // The first pair differs only in the last number, which breaks the constant step of 3. Of the
    // others, two runs of three, three pairs and a run of four are wrong, while a run of three
    // with one pair is still right.
    struct {
        std::initializer_list<int32_t> reds;
        const char* line;
    } switches[] = {
        {{3, 6, 9, 12, 15, 18}, "错误 去除等间距组合"}, {{3, 6, 9, 12, 15, 19}, "正确 去除等间距组合"},
        {{1, 2, 3, 10, 11, 12}, "错误 去除特殊连号"},   {{1, 2, 5, 6, 9, 10}, "错误 去除特殊连号"},
        {{1, 2, 3, 4, 20, 30}, "错误 去除特殊连号"},    {{1, 2, 3, 20, 21, 30}, "正确 去除特殊连号"},
    };
    for (const auto& s : switches) {
        draw(s.reds);
        check(issue, 1);
        EXPECT_TRUE(report().contains(QString::fromUtf8(s.line))) << s.line;
    }
}

TEST_F(condset_menu, mode_two_with_everything_wrong_keeps_titles_and_lines_without_verdict)
{
    // Numbers with a constant step of 3, so the switch against equal distances, which is on by
    // default, gives a wrong verdict.
    const int32_t issue = draw({3, 6, 9, 12, 15, 18});
    // Number 3 was drawn but is not selectable, and 33 is chosen but was not drawn, so the first
    // two lines are wrong as well.
    f->kxflag[3] = 0;
    f->dmflag[33] = -1;
    // No count can match an empty list, so the row is wrong whatever was drawn.
    set_row(1, {});
    f->cb_specnext->setChecked(false);
    f->cb_nothistory->setChecked(true);
    f->cb_rcnumlimit->setChecked(true);
    check(issue, 2);
    // Mode 2 drops the wrong lines. What is left has no verdict: blank lines, the title, the
    // history switch and the tolerance limit.
    EXPECT_EQ(report(), (QStringList{"", "指标过滤设置：", "", "", "不允许和历史数据相同", "已设定了容错个数", "0<=总容错<=3"}));
    check(issue, 3);
    // Mode 3 keeps exactly the lines that mode 2 dropped, so the row comes after the two number
    // lines, a blank line, the title and a blank line.
    EXPECT_EQ(report().value(5), QStringLiteral("错误 大数个数："));
    EXPECT_EQ(report().value(8), QStringLiteral("错误 去除等间距组合"));
}

TEST_F(condset_menu, the_check_refuses_before_writing)
{
    auto& r = vztest::responder();
    const QString file = exe_dir + QStringLiteral("database/showcond.txt");
    // Ticked without bounds, which the command has to notice before it touches the report.
    f->std_rows[35].box->setChecked(true);
    f->cb_bzcClick();
    r.modal_hooks.push_back([](QDialog&) {
        f_qh->cb_qh->setCurrentText(QStringLiteral("2003001"));
        return int(QDialog::Accepted);
    });
    f->N13Click();
    EXPECT_EQ(r.last_text(), QStringLiteral("标准差还未确定范围"));
    EXPECT_FALSE(QFile::exists(file));

    f->std_rows[35].box->setChecked(false);
    f->cb_bzcClick();
    // Remembered because looking for an issue moves through the store, and a failed search must
    // not leave it elsewhere.
    const int32_t before = dm.recno();
    r.modal_hooks.push_back([](QDialog&) {
        // An issue that the history does not have; the message must name it.
        f_qh->cb_qh->setCurrentText(QStringLiteral("1999001"));
        return int(QDialog::Accepted);
    });
    f->N13Click();
    EXPECT_TRUE(r.last_text().contains(QStringLiteral("1999001")));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(dm.recno(), before);

    // A typed issue that is no number: the conversion message while the dialog is open, nothing
    // written, the store in place.
    r.modal_hooks.push_back([](QDialog&) {
        f_qh->cb_qh->setCurrentText(QStringLiteral("20a"));
        return int(QDialog::Accepted);
    });
    // The failed conversion has to be dealt with inside the command, as an exception would
    // otherwise leave the click handler.
    EXPECT_NO_THROW(f->N13Click());
    EXPECT_TRUE(r.last_text().contains(QStringLiteral("20a")));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(dm.recno(), before);

    // Closed without 确定: nothing at all.
    r.clear();
    r.modal_hooks.push_back([](QDialog&) { return int(QDialog::Rejected); });
    f->N13Click();
    EXPECT_TRUE(r.log.empty());
    // The list is not cleared during the test, so this covers the refused attempts above too: none
    // of them opened a report.
    EXPECT_TRUE(opened.isEmpty());
}

TEST(condset_verdicts, the_switch_rules_and_the_display_filter)
{
    // The first argument is the display choice, the second the verdict: 1 shows both kinds, 2 the
    // right ones, 3 the wrong ones, and 0 lets a wrong line through just as 1 does.
    EXPECT_TRUE(Tf_zh::show_cond_line(1, false));
    EXPECT_TRUE(Tf_zh::show_cond_line(2, true));
    EXPECT_FALSE(Tf_zh::show_cond_line(2, false));
    EXPECT_TRUE(Tf_zh::show_cond_line(0, false));
    EXPECT_FALSE(Tf_zh::show_cond_line(3, true));
    // Three of the numbers end in 1; with the flag set the tail counts once, without it three
    // times.
    EXPECT_EQ(condset::tail_hit_count({1, 11, 21, 24, 25, 26}, {1}, true), 1);
    EXPECT_EQ(condset::tail_hit_count({1, 11, 21, 24, 25, 26}, {1}, false), 3);
}

// The dialogs are tested without the tab, so the history and the program folder are enough.
class condset_dialogs : public testing::Test {
protected:
    void SetUp() override
    {
        vztest::load_shared_history(dm);
        exe_dir = folder.path() + QStringLiteral("/");
    }
    void TearDown() override
    {
        dm.setrecordcount(0);
        exe_dir.clear();
    }
    vztest::temp_folder folder;
};

TEST_F(condset_dialogs, the_four_dialogs)
{
    Tf_qh qh;
    qh.show();
    // The box holds one entry per stored draw, with the newest issue already chosen.
    EXPECT_EQ(qh.cb_qh->count(), dm.recordcount());
    EXPECT_EQ(qh.cb_qh->currentText(), QString::number(dm.record(dm.recordcount())[tdrawrec::issue]));
    save_png(qh.grab().toImage(), QStringLiteral("condset_qh.png"));
    qh.hide();

    Tf_condchoice cc;
    // The first choice is preset. Ticking another radio button releases it, so mode() has one
    // answer at a time.
    EXPECT_EQ(cc.mode(), 1);
    cc.rb_3->setChecked(true);
    EXPECT_EQ(cc.mode(), 3);
    cc.show();
    save_png(cc.grab().toImage(), QStringLiteral("condset_condchoice.png"));

    Tf_groupfilter gf;
    auto& r = vztest::responder();
    // x.zh is not created: adding puts the name in the list and does not need the file.
    r.files.push_back(exe_dir + QStringLiteral("save/x.zh"));
    gf.b_addClick();
    EXPECT_EQ(r.file_requests.back().title, QStringLiteral(" 加入过滤条件文件"));
    EXPECT_EQ(r.file_requests.back().start_dir, exe_dir + QStringLiteral("save/"));
    ASSERT_EQ(gf.lb_cond->count(), 1);
    // With no row selected, deleting must leave the list as it is.
    gf.lb_cond->setCurrentRow(-1);
    gf.b_deleteClick();
    EXPECT_EQ(gf.lb_cond->count(), 1);
    gf.show();
    save_png(gf.grab().toImage(), QStringLiteral("condset_groupfilter.png"));
    gf.lb_cond->setCurrentRow(0);
    gf.b_deleteClick();
    EXPECT_EQ(gf.lb_cond->count(), 0);

    Tf_checkreward ck;
    ck.show();
    // An arbitrary position, checked again below, since the lookup by issue must not move the
    // store.
    dm.setrecno(5);
    // A copy of a stored draw, from which the expected numbers are taken.
    const tdrawrec d = dm.record(100);
    ck.me_hm1->setText(QStringLiteral("9"));
    // An unknown issue must leave the numbers typed by hand, here the 9, in place.
    ck.me_qs->setText(QStringLiteral("1999001"));
    EXPECT_EQ(ck.me_hm1->text(), QStringLiteral("9"));
    // Setting the text is enough to start the lookup; a known issue replaces the typed 9 with the
    // first red number of that draw.
    ck.me_qs->setText(QString::number(d[tdrawrec::issue]));
    EXPECT_EQ(ck.me_hm1->text(), QString::number(d[tdrawrec::red1]));
    // The seventh box takes the blue number, after the six red ones.
    EXPECT_EQ(ck.me_hm7->text(), QString::number(d[tdrawrec::blue]));
    EXPECT_EQ(dm.recno(), 5);
    EXPECT_FALSE(ck.me_hm8->isVisible());
    save_png(ck.grab().toImage(), QStringLiteral("condset_checkreward.png"));
}

} // namespace
