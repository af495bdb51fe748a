// The main window driven headless: menus, status bar and the tab protocol.
#include "program_folder.h"

#include "combination/u_zh.h"
#include "core/shared_state.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "shell/startup.h"
#include "shell/u_cpstyle.h"
#include "shell/u_gxsjq.h"
#include "shell/u_main.h"
#include "shell/u_set.h"
#include "views/u_fxd.h"
#include "views/u_tjq.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using shelltest::history;

class main_window : public testing::Test {
protected:
    void SetUp() override
    {
        pf.write_draws(0, history());
        shell::create_forms({pf.path(), false});
        f_main->show();
        vztest::responder().clear();
    }
    void TearDown() override { shell::free_forms(); }

    static QStringList visible_captions()
    {
        QStringList out;
        for (QWidget* s : f_main->visible_sheets())
            out << f_main->sheet_caption(s);
        return out;
    }
    static QString panel0() { return f_main->panel_text(0); }
    static void double_click_tab_row()
    {
        QTabBar* bar = f_main->pagecontrol1->tabBar();
        const QPoint p = bar->count() && f_main->active_sheet()
                             ? bar->tabRect(f_main->sheet_position(f_main->active_sheet())).center()
                             : QPoint(5, 5);
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, p);
    }

    shelltest::program_folder pf;
};

TEST_F(main_window, starts_with_the_trend_analysis_tab_open_menus_and_status_bar)
{
    EXPECT_EQ(f_main->windowTitle(), QStringLiteral("双色球"));
    EXPECT_TRUE(f_main->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(visible_captions(), QStringList{QStringLiteral(" 综合分析")});
    EXPECT_EQ(f_main->sheet_position(f_main->ts_fxd), 0);
    EXPECT_EQ(f_main->active_sheet(), f_main->ts_fxd);
    EXPECT_EQ(f_main->open_tabs, 1);
    EXPECT_EQ(panel0(), QStringLiteral("综合分析"));
    EXPECT_TRUE(f_fxd->is_open());
    EXPECT_TRUE(f_fxd->isVisible());

    QStringList menus;
    for (QAction* a : f_main->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"组件", "数据维护", "工具", "帮助", "退出"}));
    QStringList items;
    for (QAction* a : f_main->menuBar()->actions().at(0)->menu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"超强组号", "-", "综合分析", "更多图表", "蓝号分析", "-", "统计区", "-", "指标管理", "-",
                                  "定胆杀号", "-", "设置"}));
    EXPECT_EQ(f_main->statusBar(), f_main->StatusBar1);
    EXPECT_TRUE(f_main->StatusBar1->isVisible());
    EXPECT_EQ(f_main->panel_text(1), QString());
}

TEST_F(main_window, sheets_keep_their_captions)
{
    const std::pair<QWidget*, const char*> sheets[] = {
        {f_main->ts_tjq, "统计区"},     {f_main->ts_zh, "超强组号"},   {f_main->ts_fxd, " 综合分析"},
        {f_main->ts_moredb, "更多图表"}, {f_main->ts_zbpx, "指标管理"}, {f_main->ts_zbpxz, "指标剖析"},
        {f_main->ts_tdsh, "定胆杀号"},   {f_main->ts_set, "设置"},
    };
    for (const auto& [sheet, caption] : sheets)
        EXPECT_EQ(f_main->sheet_caption(sheet), QString::fromUtf8(caption));
}

TEST_F(main_window, opening_a_second_tab_puts_it_at_position_one)
{
    f_main->n_zh->trigger();
    EXPECT_EQ(visible_captions(), (QStringList{" 综合分析", "超强组号"}));
    EXPECT_EQ(f_main->sheet_position(f_main->ts_fxd), 0);
    EXPECT_EQ(f_main->sheet_position(f_main->ts_zh), 1);
    EXPECT_EQ(f_main->open_tabs, 2);
    EXPECT_EQ(f_main->active_sheet(), f_main->ts_zh);
    EXPECT_EQ(panel0(), QStringLiteral("超强组号"));
}

TEST_F(main_window, a_tab_opened_after_a_double_click_lands_before_the_remaining_one)
{
    f_main->n_zh->trigger();  // A = 综合分析, B = 超强组号
    f_main->n_fxd->trigger();
    EXPECT_EQ(f_main->open_tabs, 2);  // choosing a visible tab only activates it
    EXPECT_EQ(f_main->active_sheet(), f_main->ts_fxd);
    EXPECT_EQ(panel0(), QStringLiteral("综合分析"));

    double_click_tab_row();
    EXPECT_EQ(visible_captions(), QStringList{QStringLiteral("超强组号")});
    EXPECT_EQ(f_main->open_tabs, 1);
    EXPECT_EQ(f_main->active_sheet(), f_main->ts_zh);
    EXPECT_EQ(panel0(), QStringLiteral("综合分析"));  // panel 0 keeps its text
    EXPECT_TRUE(f_fxd->is_open());                    // hiding a tab does not close its screen

    f_main->n_tjq->trigger();  // C
    EXPECT_EQ(f_main->sheet_position(f_main->ts_tjq), 1);
    EXPECT_EQ(visible_captions(), (QStringList{"统计区", "超强组号"}));
    EXPECT_EQ(f_main->open_tabs, 2);
}

TEST_F(main_window, a_double_click_hiding_the_last_tab_activates_the_one_before)
{
    f_main->n_zh->trigger();
    double_click_tab_row();
    EXPECT_EQ(f_main->active_sheet(), f_main->ts_fxd);
    double_click_tab_row();
    EXPECT_EQ(f_main->active_sheet(), nullptr);
    EXPECT_EQ(f_main->open_tabs, 0);
    EXPECT_TRUE(visible_captions().isEmpty());
}

TEST_F(main_window, selecting_a_tab_writes_its_caption_into_panel_zero)
{
    f_main->n_zh->trigger();
    QTabBar* bar = f_main->pagecontrol1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
    EXPECT_EQ(f_main->active_sheet(), f_main->ts_fxd);
    EXPECT_EQ(panel0(), QStringLiteral(" 综合分析"));
}

TEST_F(main_window, data_update_closes_the_listed_screens_and_leaves_no_tab)
{
    f_main->n_tjq->trigger();
    f_main->n_setClick();
    ASSERT_TRUE(f_fxd->is_open());
    bool seen_hidden = false;
    vztest::responder().modal_hooks.push_back([&](QDialog& d) {
        EXPECT_EQ(&d, f_gxsjq);
        seen_hidden = f_main->visible_sheets().isEmpty() && f_main->open_tabs == 0;
        return int(QDialog::Accepted);
    });
    f_main->n_gxsjq->trigger();
    EXPECT_TRUE(seen_hidden);
    EXPECT_TRUE(f_main->visible_sheets().isEmpty());
    EXPECT_EQ(f_main->open_tabs, 0);
    EXPECT_FALSE(f_fxd->is_open());
    EXPECT_TRUE(f_tjq->is_open());  // the statistics area and the settings tab are never closed
    EXPECT_TRUE(f_set->is_open());

    // A double click with no tab showing changes nothing.
    double_click_tab_row();
    EXPECT_EQ(f_main->open_tabs, 0);
    EXPECT_TRUE(f_main->visible_sheets().isEmpty());

    f_main->n_fxd->trigger();
    EXPECT_TRUE(f_fxd->is_open());
    EXPECT_EQ(f_main->sheet_position(f_main->ts_fxd), 0);
    EXPECT_EQ(f_main->open_tabs, 1);
}

TEST_F(main_window, the_type_dialog_cancelled_restores_the_type_and_leaves_the_tabs_hidden)
{
    f_main->n_zbpx->trigger();
    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        EXPECT_EQ(&d, f_cpstyle);
        EXPECT_FALSE(f_zbpx->is_open());
        cur_cpstyle = 4;  // the dialog follows the checked type while it is up
        return int(QDialog::Rejected);
    });
    f_main->n_cpstyle->trigger();
    EXPECT_EQ(cur_cpstyle, 0);
    EXPECT_EQ(f_main->windowTitle(), QStringLiteral("双色球"));
    EXPECT_EQ(dm.recordcount(), 2513);
    EXPECT_TRUE(f_main->visible_sheets().isEmpty());
    EXPECT_EQ(f_main->open_tabs, 0);
}

TEST_F(main_window, the_type_dialog_confirmed_switches_store_pools_and_cursor)
{
    vztest::responder().modal_hooks.push_back([](QDialog&) {
        cur_cpstyle = 4;
        return int(QDialog::Accepted);
    });
    f_main->n_cpstyle->trigger();
    EXPECT_EQ(cur_cpstyle, 4);
    EXPECT_EQ(f_main->windowTitle(), cpstyles[4].name);
    EXPECT_EQ(red_max, cpstyles[4].maxred);
    EXPECT_EQ(dm.getfilename(), pf.file("database/basedata4.rec"));
    EXPECT_EQ(dm.recordcount(), 1);
    EXPECT_EQ(dm.recno(), 1);
    EXPECT_EQ(latest_draw, (std::array<int32_t, 7>{1, 2, 3, 4, 5, 6, 7}));  // the new type's draw
    EXPECT_TRUE(f_main->visible_sheets().isEmpty());
}

TEST_F(main_window, the_latest_draw_follows_a_change_in_the_draw_database_window)
{
    vztest::responder().modal_hooks.push_back([](QDialog&) {
        dm.last();
        dm.del();  // the newest draw deleted in the window
        return int(QDialog::Rejected);
    });
    f_main->n_gxsjq->trigger();
    ASSERT_EQ(dm.recordcount(), 2512);
    const tdrawrec& last = dm.record(2512);
    EXPECT_EQ(latest_draw, (std::array<int32_t, 7>{last[1], last[2], last[3], last[4], last[5], last[6], last[7]}));
}

TEST_F(main_window, a_sheet_is_never_placed_past_the_last_position)
{
    for (QAction* a : {f_main->n_zh, f_main->n_moredb, f_main->n_tjq, f_main->n_zbpx, f_main->n_tdsh, f_main->n_set})
        a->trigger();
    f_main->open_tab(f_main->ts_zbpxz, nullptr, QStringLiteral("蓝号的分析"));
    EXPECT_EQ(f_main->open_tabs, 8);
    // The analysis window hides its own sheet when it closes; the count stays.
    f_main->pagecontrol1->setTabVisible(f_main->sheet_position(f_main->ts_zbpxz), false);
    f_main->open_tab(f_main->ts_zbpxz, nullptr, QStringLiteral("蓝号的分析"));
    EXPECT_EQ(f_main->open_tabs, 8);
    EXPECT_EQ(f_main->sheet_position(f_main->ts_zbpxz), 7);
    EXPECT_EQ(f_main->visible_sheets().size(), 8);
    EXPECT_EQ(panel0(), QStringLiteral("蓝号的分析"));
}

TEST_F(main_window, special_number_analysis_drives_indicator_management)
{
    f_main->n_bluefxd->trigger();
    EXPECT_EQ(f_zbpx->e_yyzb->text(), QStringLiteral("f_num1"));
    EXPECT_EQ(f_zbpx->e_zbmm->text(), QStringLiteral("蓝号"));
    EXPECT_EQ(f_zbpx->me_zbqzfrom->text(), QStringLiteral("1"));
    EXPECT_EQ(f_zbpx->me_zbqzto->text(), QStringLiteral("16"));
    EXPECT_TRUE(f_zbpx->rb_yyzb->isChecked());
    EXPECT_FALSE(f_main->sheet_visible(f_main->ts_zbpx));
}

TEST_F(main_window, leaving_the_maximised_state_keeps_the_window_and_its_title_bar_on_the_screen)
{
    const QRect area = platform::screen_available_geometry();
    f_main->showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(f_main->windowState() & Qt::WindowMaximized);
    const QRect frame = f_main->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_GE(f_main->geometry().top(), area.top());

    // A window the user left too large or above the screen is brought back.
    f_main->setGeometry(QRect(area.left() - 50, area.top() - 40, area.width() + 300, area.height() + 200));
    f_main->fit_on_screen();
    EXPECT_TRUE(area.contains(f_main->frameGeometry()));
}

TEST_F(main_window, help_opens_the_help_files_of_the_program_folder)
{
    vztest::scripted_desktop desk;
    f_main->n_help->trigger();
    EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("帮助文件丢失")});
    EXPECT_TRUE(desk.calls.isEmpty());

    // The shipped page alone: it opens, and nothing says help is missing.
    vztest::responder().clear();
    platform::save_file(pf.file("help.htm"), QByteArray("<html></html>"));
    f_main->n_help->trigger();
    EXPECT_TRUE(vztest::responder().texts().isEmpty());
    EXPECT_EQ(desk.calls, QStringList{QStringLiteral("file:") + pf.path() + QStringLiteral("help.htm")});

    vztest::responder().clear();
    desk.calls.clear();
    platform::save_file(pf.file("database/help.chm"), QByteArray("chm"));
    f_main->n_help->trigger();
    EXPECT_TRUE(vztest::responder().texts().isEmpty());
    EXPECT_EQ(desk.calls, (QStringList{QStringLiteral("file:") + pf.path() + QStringLiteral("database/help.chm"),
                                       QStringLiteral("file:") + pf.path() + QStringLiteral("help.htm")}));
}

TEST_F(main_window, help_without_a_desktop_program_goes_to_a_browser_then_an_editor)
{
    platform::save_file(pf.file("help.htm"), QByteArray("<html></html>"));
    const QString htm = pf.path() + QStringLiteral("help.htm");
    struct row {
        QStringList on_path;
        const char* started;  // empty: nothing starts and the user is told where the page is
    };
    const row rows[] = {
        {{QStringLiteral("gedit"), QStringLiteral("firefox")}, "firefox"},
        {{QStringLiteral("gedit")}, "gedit"},
        {{}, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.started);
        vztest::responder().clear();
        vztest::scripted_desktop desk(r.on_path);
        desk.files_open = false;
        f_main->n_help->trigger();
        QStringList expected{QStringLiteral("file:") + htm};
        if (*r.started)
            expected << QStringLiteral("program:") + desk.program(QString::fromLatin1(r.started)) + u' ' + htm;
        EXPECT_EQ(desk.calls, expected);
        EXPECT_EQ(vztest::responder().texts(),
                  *r.started ? QStringList{}
                             : QStringList{QStringLiteral("没有找到能打开此文件的程序，请自行打开：") + QDir::toNativeSeparators(htm)});
    }
}

TEST_F(main_window, help_never_reads_the_current_directory)
{
    vztest::scripted_desktop desk;
    vztest::temp_folder elsewhere;
    platform::save_file(elsewhere.file("help.htm"), QByteArray("<html></html>"));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    f_main->n_help->trigger();
    QDir::setCurrent(previous);
    EXPECT_TRUE(desk.calls.isEmpty());
}

TEST_F(main_window, calculator_and_text_editor_start_the_desktop_programs)
{
    {
        vztest::scripted_desktop desk({QStringLiteral("kcalc"), QStringLiteral("mousepad")});
        f_main->n_jsq->trigger();
        f_main->n_jsb->trigger();
        EXPECT_EQ(desk.calls, (QStringList{QStringLiteral("program:") + desk.program(QStringLiteral("kcalc")),
                                           QStringLiteral("program:") + desk.program(QStringLiteral("mousepad"))}));
    }
    EXPECT_TRUE(vztest::responder().texts().isEmpty());
}

TEST_F(main_window, without_those_programs_the_user_is_told)
{
    vztest::scripted_desktop desk;
    f_main->n_jsq->trigger();
    f_main->n_jsb->trigger();
    EXPECT_TRUE(desk.calls.isEmpty());
    EXPECT_EQ(vztest::responder().texts(), (QStringList{QStringLiteral("没有找到计算器程序，请先安装一个计算器。"),
                                                        QStringLiteral("没有找到文本编辑器程序，请先安装一个文本编辑器。")}));
}

TEST_F(main_window, calculator_and_text_editor_never_start_a_program_of_the_current_directory)
{
    vztest::scripted_desktop desk;
    vztest::temp_folder elsewhere;
    for (const char* p : {"kcalc", "mousepad"}) {
        platform::save_file(elsewhere.file(QString::fromLatin1(p)), QByteArray("#!/bin/sh\n"));
        QFile(elsewhere.file(QString::fromLatin1(p))).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    const QByteArray old_path = qgetenv("PATH");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    qputenv("PATH", ".");
    f_main->n_jsq->trigger();
    f_main->n_jsb->trigger();
    qputenv("PATH", old_path);
    QDir::setCurrent(previous);
    EXPECT_TRUE(desk.calls.isEmpty());
    EXPECT_EQ(vztest::responder().texts(), (QStringList{QStringLiteral("没有找到计算器程序，请先安装一个计算器。"),
                                                        QStringLiteral("没有找到文本编辑器程序，请先安装一个文本编辑器。")}));
}

TEST_F(main_window, exit_closes_the_window)
{
    f_main->n_exit->trigger();
    EXPECT_FALSE(f_main->isVisible());
}

} // namespace

