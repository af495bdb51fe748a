// A start on a draw file of some millions of damaged records (a file of zeros, as a truncate to a
// large size leaves it): the damage is told once, and after 确定 the program reaches its main
// window with every record in the store and the file as it was, its memory growing with the
// history once rather than once per issue list.
#include "program_folder.h"
#include "peak_memory.h"

#include "core/shared_state.h"
#include "shell/startup.h"
#include "shell/u_main.h"
#include "views/u_fxd.h"

#include <QComboBox>
#include <QFile>
#include <gtest/gtest.h>

using vztest::peak_rss_mb;

namespace {

constexpr int64_t records = 3000000;

TEST(start_on_a_huge_file, three_million_damaged_records_reach_the_main_window)
{
    shelltest::program_folder pf;
    const QString path = pf.file(QStringLiteral("database/basedata0.rec"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(records * tdrawrec::byte_size));
    }
    shell::create_forms({pf.path(), false});
    f_main->show();
    const QStringList shown = vztest::responder().texts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown[0], QStringLiteral("数据文件“") + path +
                            QStringLiteral("”中有3000000条开奖记录已损坏，第一条是第1条记录（期数0）。这些记录原样保留，"
                                           "请在“数据更新”中修改或删除。"));
    EXPECT_EQ(shown.count(shown[0]), 1);
    EXPECT_TRUE(f_main->isVisible());
    EXPECT_EQ(dm.recordcount(), records);
    EXPECT_EQ(QFileInfo(path).size(), records * tdrawrec::byte_size);
    // The trend window's issue lists are filled, all from one list.
    auto* from = f_fxd->findChild<QComboBox*>(QStringLiteral("cb_zhyltb_startfrom"));
    auto* to = f_fxd->findChild<QComboBox*>(QStringLiteral("cb_zbzh_to"));
    ASSERT_TRUE(from && to);
    EXPECT_EQ(from->count(), records);
    EXPECT_EQ(from->model(), to->model());
    // Twelve lists of their own took some 8 GB for these records; one list keeps the start below 2 GB.
    EXPECT_LT(peak_rss_mb(), 2048.0);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("start_on_a_huge_file.png"), f_main->grab().toImage()));
    shell::free_forms();
}

} // namespace
