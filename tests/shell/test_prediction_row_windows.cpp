// Every command that writes or removes the prediction row, wherever it sits, leaves the open
// trend window, 统计区 and 指标剖析 as a fresh showing of each would be.
#include "program_folder.h"

#include "combination/u_zh.h"
#include "core/prediction.h"
#include "core/shared_state.h"
#include "indicators/u_searchgs.h"
#include "indicators/u_tdsh.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "platform/canvas.h"
#include "platform/image_view.h"
#include "platform/string_grid.h"
#include "shell/startup.h"
#include "shell/u_main.h"
#include "views/u_fxd.h"
#include "views/u_tjq.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u',').toStdString() << ']'; }
QT_END_NAMESPACE

namespace {

using shelltest::history;

QStringList items_of(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// What each window shows of the history: the trend window's red omission table and its range
// lists, 统计区's range list and chart, 指标剖析's range lists and its signal chart.
struct windows_state {
    QStringList fxd_table, fxd_to, tjq_to, zbpxz_to;
    QImage tjq_chart, zbpxz_chart;
    bool operator==(const windows_state&) const = default;
};

// Each window as the user sees it on bringing its tab to the front.
windows_state state_now()
{
    for (QWidget* sheet : {f_main->ts_fxd, f_main->ts_tjq, f_main->ts_zbpxz}) {
        f_main->pagecontrol1->setCurrentWidget(sheet);
        QCoreApplication::processEvents();
    }
    windows_state s;
    const platform::string_grid& g = *f_fxd->sg_zhyltb;
    for (int r = 0; r < g.row_count(); ++r) {
        QStringList row;
        for (int c = 0; c < g.col_count(); ++c)
            row << g.cell(c, r);
        s.fxd_table << row.join(u'|');
    }
    s.fxd_to = items_of(f_fxd->cb_zhyltb_to);
    s.tjq_to = items_of(f_tjq->cb_fxtj_to);
    s.tjq_chart = f_tjq->i_hmtjjzd->picture().image();
    s.zbpxz_to = items_of(f_zbpxz->cb_fxtj_to);
    s.zbpxz_chart = f_zbpxz->i_ftc_kxd->picture().image();
    return s;
}

// The three windows shown afresh, each as its menu or opener shows it after being closed.
void show_afresh()
{
    f_fxd->close();
    f_fxd->show();
    f_fxd->pc_redfxd->setCurrentWidget(f_fxd->ts_zhyltb);
    f_fxd->b_zhyltb->click();
    f_tjq->close();
    f_main->n_tjq->trigger();
    f_zbpxz->close();
    fill_zb_column(QStringLiteral("z_hw"), true);
    open_zbpxz(0, 9, QStringLiteral("主区和尾"), QStringLiteral("z_hw"), QString(), zbpxz_showing::docked);
}

struct command {
    const char* name;
    bool stored_row;        // the file holds a prediction row before the command
    bool stored_row_after;  // and after it
    std::function<void()> run;
};
void PrintTo(const command& c, std::ostream* os) { *os << c.name; }

const command commands[] = {
    {"综合分析 将选号导入到预测区", false, true,
     [] {
         for (int n : {3, 9, 14, 21, 27, 32})
             f_fxd->red_selection[size_t(n)] = 1;
         f_fxd->n_xhtoyc->trigger();
     }},
    {"综合分析 清除预测区", true, false, [] { f_fxd->n_clearyc->trigger(); }},
    {"定胆杀号 开始分析", true, false,
     [] {
         f_main->n_tdsh->trigger();
         f_tdsh->controls(tdsh_kind::hmsh).start->click();
     }},
    {"单个公式搜索", true, false,
     [] {
         f_main->n_tdsh->trigger();
         vztest::responder().modal_hooks.push_back([](QDialog&) { return 0; });
         f_tdsh->findChild<QPushButton*>(QStringLiteral("b_fqtd_gsss"))->click();
     }},
    {"超强组号 加到预测区", false, true,
     [] {
         f_zh->resultcount = 1;
         f_zh->results[1] = {3, 9, 14, 21, 27, 32};
         f_zh->page = 1;
         f_zh->show_page();
         f_zh->sg_zqresult->set_current(1, 1);
         vztest::responder().answers.push_back(platform::answer::yes);
         f_zh->N5->trigger();
     }},
    {"超强组号 清除预测区", true, false, [] { f_zh->Button8->click(); }},
    {"超强组号 选号加到预测区", false, true,
     [] {
         f_zh->me_zh_jxzh->setText(QStringLiteral("1"));
         f_zh->b_zh_jxhm->click();
         f_zh->sg_sqzh->set_current(1, 1);
         f_zh->Button9->click();
     }},
    {"超强组号 蓝号过滤", true, false, [] { f_zh->b_bluefilter->click(); }},
    {"超强组号 过滤", true, false, [] { f_zh->b_filter->click(); }},
};

class prediction_row_windows : public testing::TestWithParam<command> {
protected:
    void TearDown() override
    {
        shell::free_forms();
        vztest::responder().clear();
    }
    shelltest::program_folder pf;
};

TEST_P(prediction_row_windows, every_open_window_shows_what_a_fresh_showing_would)
{
    const command& c = GetParam();
    std::vector<tdrawrec> draws(history().end() - 60, history().end());
    if (c.stored_row) {
        tdrawrec p;
        p[tdrawrec::issue] = prediction_issue;
        const int32_t reds[] = {3, 9, 14, 21, 27, 32};
        for (int i = 0; i < 6; ++i)
            p[tdrawrec::red1 + i] = reds[i];
        p[tdrawrec::blue] = 1;
        p[tdrawrec::mark] = 2;
        draws.push_back(p);
    }
    pf.write_draws(0, draws);
    shell::create_forms({pf.path(), false});
    f_main->show();
    // The start-up removes a row the last run left; this one is the user's own, put back.
    if (c.stored_row) {
        ASSERT_TRUE(put_prediction_draw({3, 9, 14, 21, 27, 32}));
    }
    f_main->n_fxd->trigger();
    show_afresh();
    const windows_state before = state_now();
    ASSERT_EQ(before.fxd_to.endsWith(QStringLiteral("9999999")), c.stored_row);
    vztest::responder().clear();

    c.run();
    EXPECT_TRUE(vztest::responder().texts().filter(QStringLiteral("无法")).isEmpty())
        << vztest::responder().texts().join(u'\n').toStdString();
    const windows_state after = state_now();
    EXPECT_EQ(dm.record(dm.recordcount())[tdrawrec::issue] == prediction_issue, c.stored_row_after);
    EXPECT_EQ(after.fxd_to.endsWith(QStringLiteral("9999999")), c.stored_row_after);
    EXPECT_NE(after.fxd_to, before.fxd_to);

    show_afresh();
    const windows_state fresh = state_now();
    EXPECT_EQ(after.fxd_table, fresh.fxd_table);
    EXPECT_EQ(after.fxd_to, fresh.fxd_to);
    EXPECT_EQ(after.tjq_to, fresh.tjq_to);
    EXPECT_TRUE(after.tjq_chart == fresh.tjq_chart);
    EXPECT_EQ(after.zbpxz_to, fresh.zbpxz_to);
    EXPECT_TRUE(after.zbpxz_chart == fresh.zbpxz_chart);

    // The trend window after the command (its fresh showing, equal to what the command left).
    f_main->pagecontrol1->setCurrentWidget(f_main->ts_fxd);
    QCoreApplication::processEvents();
    const QString shot = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()).section(u'/', -1);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("prediction_row_windows_") + shot + QStringLiteral(".png"),
                                         f_main->grab().toImage()));
}

INSTANTIATE_TEST_SUITE_P(commands, prediction_row_windows, testing::ValuesIn(commands),
                         [](const testing::TestParamInfo<command>& i) { return "command_" + std::to_string(i.index); });

} // namespace
