// The start-up and shut-down sequence driven on a program folder of the test's own.
#include "program_folder.h"

#include "combination/u_zh.h"
#include "core/shared_state.h"
#include "platform/combo_box.h"
#include "platform/file_errors.h"
#include "shell/startup.h"
#include "shell/u_cpstyle.h"
#include "shell/u_main.h"
#include "shell/u_runpic.h"
#include "shell/u_showpic.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <map>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QSysInfo>
#include <QTimer>
#include <QFile>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

using shelltest::history;
using shelltest::program_folder;

// The test screen is 800 pixels wide, so a start ends with this message. Tests that compare the
// whole list of messages after a start have to include it or clear the list first.
const QString width_warning = QStringLiteral("请将分辨率调至1024*768以上，否则某些页面不能完全显示");

// Gives a test a program folder with the shipped history as the draw file of type 0. A test may
// replace files there before it calls start(). TearDown also runs after tests that made no forms
// or freed them already, so free_forms has to bear being called with none.
class startup : public testing::Test {
protected:
    void SetUp() override { pf.write_draws(0, history()); }
    void TearDown() override { shell::free_forms(); }

    void start()
    {
        // The second value asks for the splash, which these tests leave out except for the one
        // about it. create_forms leaves the main window hidden; its show handler belongs to the
        // start, so both calls are needed.
        shell::create_forms({pf.path(), false});
        f_main->show();
    }
    void restart()
    {
        // The folder and the settings stay as the first run left them, which is what makes this a
        // second start rather than a fresh one.
        shell::free_forms();
        start();
    }

    // Being a member, the folder outlives TearDown, so it still exists while the forms are freed.
    program_folder pf;
};

TEST_F(startup, first_start_writes_the_cold_hot_defaults_and_later_starts_keep_changed_values)
{
    platform::settings_store& s = platform::settings_store::instance();
    // The defaults are written for values that do not exist yet, so the test means something only
    // if the settings start out empty.
    ASSERT_FALSE(s.value_exists(QStringLiteral("qs")));
    start();
    const std::pair<const char*, int> defaults[] = {{"qs", 30},   {"coldcs", 2},   {"hotcs", 8},
                                                    {"f_qs", 16}, {"f_coldcs", 0}, {"f_hotcs", 2}};
    // The fallback of -1 is none of the defaults, so a value that was not written cannot pass for
    // one that was.
    for (const auto& [name, value] : defaults) {
        EXPECT_TRUE(s.value_exists(QString::fromLatin1(name))) << name;
        EXPECT_EQ(s.read_integer(QString::fromLatin1(name), -1), value) << name;
    }
    EXPECT_EQ((std::array{red_qs, red_coldcs, red_hotcs, blue_qs, blue_coldcs, blue_hotcs}),
              (std::array{30, 2, 8, 16, 0, 2}));

    // The user changed two of them; the next start reads them and writes nothing over them.
    s.write_integer(QStringLiteral("qs"), 50);
    s.write_integer(QStringLiteral("f_hotcs"), 5);
    restart();
    EXPECT_EQ(s.read_integer(QStringLiteral("qs"), -1), 50);
    EXPECT_EQ(s.read_integer(QStringLiteral("f_hotcs"), -1), 5);
    // The two changed values arrive in the globals as 50 and 5, while the four untouched ones keep
    // their defaults.
    EXPECT_EQ((std::array{red_qs, red_coldcs, red_hotcs, blue_qs, blue_coldcs, blue_hotcs}),
              (std::array{50, 2, 8, 16, 0, 5}));
}

TEST_F(startup, loads_the_current_type_and_its_draw_file)
{
    start();
    EXPECT_EQ(exe_dir, pf.path());
    EXPECT_EQ(f_main->windowTitle(), QStringLiteral("双色球"));
    EXPECT_EQ(cur_cpstyle, 0);
    EXPECT_EQ(start_cpstyle, 0);
    EXPECT_EQ((std::array{red_min, red_max, blue_min, blue_max}), (std::array{1, 33, 1, 16}));
    EXPECT_TRUE(has_blue);
    EXPECT_EQ(dm.getfilename(), pf.file("database/basedata0.rec"));
    EXPECT_EQ(dm.recordcount(), 2513);
    EXPECT_EQ(dm_hold.recordcount(), 0);
    // The zones are indexed from 1 and hold the last number of each zone: with 33 reds the first
    // of four ends at 8 and the last at 33.
    EXPECT_EQ(zones4[1], 8);
    EXPECT_EQ(zones4[4], 33);
    EXPECT_EQ(f_main->pos(), QPoint(0, 0));
    EXPECT_EQ(f_main->open_tabs, 1);
}

// The shipped history and the row a last run left behind it (issue 9999999, mark 2).
std::vector<tdrawrec> history_with_a_prediction_row()
{
    std::vector<tdrawrec> draws = history();
    tdrawrec predicted;
    predicted[tdrawrec::issue] = prediction_issue;
    // Fields 1 to 7 are the six reds and the blue. The values 1 to 7 differ from the real latest
    // draw, so a prediction taken for a draw would show.
    for (int i = 1; i <= 7; ++i)
        predicted[i] = i;
    predicted[tdrawrec::mark] = 2;
    // Appended at the end because its issue number is higher than the issues of the real draws.
    draws.push_back(predicted);
    return draws;
}

TEST_F(startup, a_stored_prediction_row_is_removed_and_the_latest_draw_copied)
{
    const std::vector<tdrawrec> draws = history_with_a_prediction_row();
    pf.write_draws(0, draws);

    start();
    EXPECT_EQ(dm.recordcount(), 2513);
    // Read back from the disk rather than from dm, since the start has to save the removal and not
    // just drop the row in memory.
    const std::vector<tdrawrec> on_disk = shelltest::read_draw_file(pf.file("database/basedata0.rec"));
    ASSERT_EQ(on_disk.size(), 2513u);
    EXPECT_EQ(on_disk.back()[tdrawrec::issue], 2020003);
    // 2020003: 09 17 26 29 30 32 + 03
    EXPECT_EQ(latest_draw, (std::array<int32_t, 7>{9, 17, 26, 29, 30, 32, 3}));
}

// The row the last run left, on a draw file that refuses the write: the start says so once, with
// what stays, the way out for the reason and the next start as the way to finish; memory keeps
// the row as the file holds it.
TEST_F(startup, a_prediction_row_the_file_keeps_is_told_with_the_way_out)
{
    const std::vector<tdrawrec> draws = history_with_a_prediction_row();
    struct row {
        int error;  // 0: the file's write bits taken away
        const char* reason;
        const char* way_out;
    };
    const row rows[] = {
        {0, "没有写入权限", "请先让当前用户可以写入这个文件（给它加上写入权限，或者用能写入它的用户运行程序）"},
        {EROFS, "文件系统是只读的", "请先把这个磁盘重新挂载为可写的，或者把程序文件夹复制到可以写入的磁盘上再运行程序"},
        {ENOSPC, "磁盘空间已满", "请先在这个磁盘上腾出一些空间"},
    };
    const QString path = pf.file("database/basedata0.rec");
    for (const row& r : rows) {
        SCOPED_TRACE(r.reason);
        // The forms of the pass before are freed before the draw file is rewritten, so a running
        // program does not hold the old contents. On the first pass there are none.
        shell::free_forms();
        pf.write_draws(0, draws);
        const QByteArray before = vztest::file_bytes(path);
        // Two ways to make the write fail: an error number the platform layer reports in place of
        // writing, or the real loss of the file's write permission.
        if (r.error != 0)
            platform::simulate_write_error(r.error);
        else
            QFile(path).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        vztest::responder().clear();
        start();
        // Both obstacles are lifted before the checks, so that a failed check cannot leave them in
        // place and the next pass can write the file again.
        platform::simulate_write_error(0);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // The filter leaves out the warning about the narrow screen. Comparing with a list of one
        // also proves that the failure is told once.
        EXPECT_EQ(vztest::responder().texts().filter(QStringLiteral("无法保存")),
                  QStringList{QStringLiteral("无法保存数据文件“") + path + QStringLiteral("”：") + QString::fromUtf8(r.reason) +
                              QStringLiteral("。开奖数据没有改动，上次运行留下的预测区没有清除，它仍留在数据文件中。") +
                              QString::fromUtf8(r.way_out) + QStringLiteral("，然后重新启动程序。")});
        EXPECT_EQ(vztest::file_bytes(path), before);
        // 2513 draws and the row that could not be removed. Records are numbered from 1, so the
        // row is record 2514.
        EXPECT_EQ(dm.recordcount(), 2514);
        EXPECT_EQ(dm.record(2514), draws.back());
    }
}

TEST_F(startup, the_cursor_stands_twelve_draws_before_the_last)
{
    start();
    EXPECT_EQ(dm.recno(), 2513 - 12);
    // Record numbers start at 1 and the vector at 0, so record 2513 - 12 = 2501 is element 2513 -
    // 13 = 2500.
    EXPECT_EQ(dm.fieldvalue(tdrawrec::issue), history()[2513 - 13][tdrawrec::issue]);
}

TEST_F(startup, a_short_store_leaves_the_cursor_on_the_first_draw)
{
    // With ten draws, twelve before the last would be record -2, so the cursor has to stop at the
    // first.
    pf.write_draws(0, std::vector<tdrawrec>(history().begin(), history().begin() + 10));
    start();
    EXPECT_EQ(dm.recno(), 1);
    EXPECT_EQ(dm.fieldvalue(tdrawrec::issue), 2003001);
}

TEST_F(startup, cold_warm_and_hot_lists_count_the_thirty_draws_ending_with_the_latest)
{
    start();
    // Indexed by the ball's number, so slot 0 stays unused.
    std::array<int, 34> red{};
    std::array<int, 17> blue{};
    const auto& h = history();
    // The expected lists are counted independently from the raw history: the last 30 draws for the
    // reds and, below, the last 16 for the blues, as the default settings say.
    for (size_t n = h.size() - 30; n < h.size(); ++n) {
        for (int i = 1; i <= 6; ++i)
            ++red[size_t(h[n][i])];
    }
    for (size_t n = h.size() - 16; n < h.size(); ++n)
        ++blue[size_t(h[n][tdrawrec::blue])];
    auto items = [](const tseqlist& l) {
        // A tseqlist counts its places from 1, so the loop includes count().
        std::vector<int> v;
        for (int i = 1; i <= l.count(); ++i)
            v.push_back(l.get(i));
        return v;
    };
    std::vector<int> cold, warm, hot, bcold, bwarm, bhot;
    // Both limits belong to the outer groups: a red drawn 2 times is cold, one drawn 8 times is
    // hot, and 3 to 7 times is warm.
    for (int n = 1; n <= 33; ++n)
        (red[size_t(n)] <= 2 ? cold : red[size_t(n)] >= 8 ? hot : warm).push_back(n);
    // For the blues the limits are 0 and 2, so a number drawn exactly once is the warm one.
    for (int n = 1; n <= 16; ++n)
        (blue[size_t(n)] <= 0 ? bcold : blue[size_t(n)] >= 2 ? bhot : bwarm).push_back(n);
    // The expected vectors are filled in rising order, so this checks the order of the lists as
    // well as their contents.
    EXPECT_EQ(items(cold_reds), cold);
    EXPECT_EQ(items(warm_reds), warm);
    EXPECT_EQ(items(hot_reds), hot);
    EXPECT_EQ(items(cold_blues), bcold);
    EXPECT_EQ(items(warm_blues), bwarm);
    EXPECT_EQ(items(hot_blues), bhot);
    // And the cursor is not where the count left it.
    EXPECT_EQ(dm.recno(), 2513 - 12);
}

TEST_F(startup, an_empty_draw_file_starts_with_no_latest_draw)
{
    pf.write_draws(0, {});
    // A leftover entry from before the start. Without it the lists could be empty just because
    // nothing had ever filled them; with it the start has to clear them.
    cold_reds.add(5);
    start();
    EXPECT_EQ(dm.recordcount(), 0);
    EXPECT_EQ(latest_draw, (std::array<int32_t, 7>{}));
    for (const tseqlist* l : {&cold_reds, &warm_reds, &hot_reds, &cold_blues, &warm_blues, &hot_blues})
        EXPECT_EQ(l->count(), 0);
    EXPECT_TRUE(f_main->sheet_visible(f_main->ts_fxd));
}

TEST_F(startup, a_store_holding_only_the_prediction_row_ends_empty)
{
    tdrawrec predicted;
    predicted[tdrawrec::issue] = prediction_issue;
    pf.write_draws(0, {predicted});
    start();
    EXPECT_EQ(dm.recordcount(), 0);
    // Removing the last row leaves a file of zero bytes, not a blank record.
    EXPECT_EQ(QFileInfo(pf.file("database/basedata0.rec")).size(), 0);
    EXPECT_EQ(latest_draw, (std::array<int32_t, 7>{}));
}

TEST_F(startup, the_start_type_of_the_type_file_picks_draw_file_caption_and_pools)
{
    QString text;
    platform::read_text_file(pf.file("database/cpstyle.txt"), text);
    QStringList lines = text.split(u'\n');
    lines[0] = QStringLiteral("3");
    lines[1 + 4 * 3] = QStringLiteral("七乐彩");
    lines[2 + 4 * 3] = QStringLiteral("30");
    lines[3 + 4 * 3] = QStringLiteral("12");
    lines[4 + 4 * 3] = QStringLiteral("0");
    pf.write_text(QStringLiteral("database/cpstyle.txt"), lines.join(u'\n'));

    start();
    EXPECT_EQ(cur_cpstyle, 3);
    EXPECT_EQ(start_cpstyle, 3);
    EXPECT_EQ(f_main->windowTitle(), QStringLiteral("七乐彩"));
    EXPECT_EQ(red_max, 30);
    EXPECT_EQ(blue_max, 12);
    // The type keeps a blue range of 12 although it has no blue ball, so has_blue, not blue_max,
    // tells whether there is one.
    EXPECT_FALSE(has_blue);
    // Half of the 30 reds: the first of the two zones ends at 15.
    EXPECT_EQ(zones2[1], 15);
    // A missing draw file is created with its placeholder draw.
    EXPECT_EQ(dm.getfilename(), pf.file("database/basedata3.rec"));
    EXPECT_TRUE(QFileInfo::exists(pf.file("database/basedata3.rec")));
    EXPECT_EQ(dm.recordcount(), 1);
    EXPECT_EQ(latest_draw, (std::array<int32_t, 7>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(startup, a_missing_type_file_starts_the_shipped_types)
{
    QFile::remove(pf.file("database/cpstyle.txt"));
    start();
    EXPECT_EQ(cur_cpstyle, 0);
    EXPECT_EQ(red_max, 33);
    EXPECT_EQ(blue_max, 16);
    EXPECT_EQ(f_main->windowTitle(), QStringLiteral("双色球"));
    EXPECT_EQ(dm.recordcount(), 2513);
}

TEST_F(startup, the_program_folder_gets_exactly_one_trailing_slash)
{
    EXPECT_EQ(program_folder_path(QStringLiteral("/opt/vz")), QStringLiteral("/opt/vz/"));
    EXPECT_EQ(program_folder_path(QStringLiteral("/opt/vz/")), QStringLiteral("/opt/vz/"));
    // pf.path() ends in a slash, so cutting one character gives the form without it. create_forms
    // has to put it back, as paths are built by appending to exe_dir.
    QString without = pf.path();
    without.chop(1);
    shell::create_forms({without, false});
    EXPECT_EQ(exe_dir, pf.path());
}

TEST_F(startup, ball_pictures_load_and_a_missing_one_stays_empty)
{
    QImage strip(40, 20, QImage::Format_RGB32);
    strip.fill(Qt::red);
    ASSERT_TRUE(strip.save(pf.file("pic/pic2.bmp")));
    // This file exists but cannot be decoded. It has to end like an absent one, with a null
    // picture, and the main window still comes up.
    platform::save_file(pf.file("pic/pic3.bmp"), QByteArray("not a picture"));
    start();
    EXPECT_TRUE(pic1.isNull());
    EXPECT_EQ(pic2.size(), QSize(40, 20));
    EXPECT_TRUE(pic3.isNull());
    EXPECT_TRUE(pic4.isNull());
    EXPECT_TRUE(f_main->isVisible());
}

TEST_F(startup, the_property_components_and_the_determinant_order_get_their_defaults)
{
    start();
    ASSERT_EQ(zbpxz_zj1.count, 8);
    // Name, number of classes and first column. The components stand side by side, so each first
    // column is the one before plus its classes: 1 + 10 = 11, 11 + 2 = 13, and so on to 24 + 3 =
    // 27.
    const std::tuple<const char*, int, int> expected[] = {
        {"尾号", 10, 1}, {"奇偶", 2, 11}, {"质合", 2, 13}, {"小大", 2, 15},
        {"三区", 3, 17}, {"四区", 4, 20}, {"除三余数", 3, 24}, {"除四余数", 4, 27},
    };
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(zbpxz_zj1.items[i].name, QString::fromUtf8(std::get<0>(expected[i])));
        EXPECT_EQ(zbpxz_zj1.items[i].classes, std::get<1>(expected[i]));
        EXPECT_EQ(zbpxz_zj1.items[i].firstcol, std::get<2>(expected[i]));
    }
    // The default order is the plain one, 1 to 100, stored from index 0.
    for (size_t i = 0; i < 100; ++i)
        EXPECT_EQ(hns_filter_cells[i], i + 1);
}

TEST_F(startup, shows_the_wait_text_then_hides_it_and_warns_on_a_narrow_screen)
{
    start();
    // Hiding the window does not clear its label, so the text can still be read after the start
    // has finished.
    EXPECT_EQ(f_showpic->l_showpic->text(), QStringLiteral("请稍候，正在更新数据."));
    EXPECT_FALSE(f_showpic->isVisible());
    // The headless screen is 800 pixels wide.
    ASSERT_LT(screen_width, 1024);
    EXPECT_EQ(vztest::responder().texts(), QStringList{width_warning});
}

TEST_F(startup, creates_every_form_in_order_with_its_name)
{
    start();
    // The position in this list is the position in created_forms(), so the order matters as much
    // as the names. The indexes used further down, 2, 3, 18 and 27, are gxsjq, zh, set and
    // cpstyle.
    const QStringList order = QStringLiteral(
        "main tjq gxsjq zh fxd bluefxd enterblue selfcond checkreward help coldhotset informdownload xgzh showpic "
        "getchoiceextend zbpx zbpxz fzsr set addselfzb tdsh getchoiceextend_plus searchgs selfsh_set scfa selfhns "
        "addsj cpstyle zj1 fqfw zbzh_set xtqz tyzsd_modify wsset collectgs resultjq moredb filter_zbpxz condchoice "
        "qh groupfilter jzset hns_save fazh fazh_set largerset zsdset").split(u' ');
    ASSERT_EQ(order.size(), 47);
    const auto& forms = shell::created_forms();
    ASSERT_EQ(forms.size(), 47u);
    for (int i = 0; i < 47; ++i)
        EXPECT_EQ(forms[size_t(i)]->objectName(), QStringLiteral("f_") + order[i]) << i;
    EXPECT_EQ(forms[2]->windowTitle(), QStringLiteral("更新数据库（本数据仅供参考，请以福彩、体彩官方网站的开奖数据为准）"));
    EXPECT_EQ(forms[3]->windowTitle(), QStringLiteral("超强组号"));
    EXPECT_EQ(forms[18]->windowTitle(), QStringLiteral("设置"));
    EXPECT_EQ(forms[27]->windowTitle(), QStringLiteral("选六型彩种"));

    // The seven docked screens fill their sheets.
    const std::pair<const char*, QWidget*> docked[] = {
        {"f_fxd", f_main->ts_fxd}, {"f_moredb", f_main->ts_moredb}, {"f_tjq", f_main->ts_tjq}, {"f_zh", f_main->ts_zh},
        {"f_zbpx", f_main->ts_zbpx}, {"f_tdsh", f_main->ts_tdsh},   {"f_set", f_main->ts_set},
    };
    for (const auto& [name, sheet] : docked) {
        // findChild searches the descendants of the main window, so a form left as a window of its
        // own would not be found.
        auto* w = f_main->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->parentWidget(), sheet) << name;
        EXPECT_FALSE(w->isWindow()) << name;
    }
}

// A combo box's drop-down list is a popup window of its own with a view, scrollers and scroll
// bars; made for the two hundred boxes of the forms it would be a fifth of the widgets the start
// creates, and a user opens few of them. So the start leaves every list unmade until its box is
// first opened, but for the two boxes given a font or a style sheet of their own, which Qt passes
// on to the list at once.
TEST_F(startup, no_combo_box_has_made_its_drop_down_list)
{
    start();
    // Work that the start has put off to the event loop runs now, so a list made by it is counted
    // too.
    QApplication::processEvents();
    QStringList with_list;
    int boxes = 0;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* box = qobject_cast<QComboBox*>(w);
        if (!box)
            continue;
        ++boxes;
        // Asked through the platform helper because QComboBox::view() would itself create the list
        // that is being looked for.
        if (platform::drop_down_list(box))
            with_list << box->objectName();
    }
    // allWidgets() promises no order, so the names are sorted before they are compared.
    with_list.sort();
    // Guards against an empty success: with few or no boxes found, the comparison below would say
    // little.
    EXPECT_GT(boxes, 150);
    EXPECT_EQ(with_list.join(u' ').toStdString(), "cb_ftc_dxd cb_gszb") << with_list.size() << " of " << boxes;
}

TEST_F(startup, the_splash_is_up_only_while_the_forms_are_created)
{
    shell::create_forms({pf.path(), true});
    EXPECT_EQ(f_runpic, nullptr);
    ASSERT_NE(f_main, nullptr);
    EXPECT_FALSE(f_main->isVisible());
    f_main->show();
    f_main->hide();
    f_main->show();  // the show handler runs once
    // After show, hide and show again there is still one visible sheet and one message, the width
    // warning, so the second show repeated nothing.
    EXPECT_EQ(f_main->visible_sheets().size(), 1);
    EXPECT_EQ(vztest::responder().texts().size(), 1);
}

TEST_F(startup, closing_saves_and_deletes_the_snapshot_ring)
{
    start();
    // Files 1 and 3 are missing on purpose: the deletion must go through all five places and not
    // stop at the first gap. File 5 lies outside the ring of 0 to 4 and has to stay.
    for (int n : {0, 2, 4})
        platform::save_file(pf.file(QStringLiteral("hfset%1.zh").arg(n)), QByteArray("x"));
    platform::save_file(pf.file("hfset5.zh"), QByteArray("x"));
    f_main->n_exit->trigger();
    for (int n = 0; n < 5; ++n)
        EXPECT_FALSE(QFileInfo::exists(pf.file(QStringLiteral("hfset%1.zh").arg(n)))) << n;
    EXPECT_TRUE(QFileInfo::exists(pf.file("hfset5.zh")));
    EXPECT_FALSE(f_main->isVisible());
}

TEST_F(startup, closing_writes_the_whole_exit_set)
{
    start();
    f_main->n_exit->trigger();
    QByteArray exit;
    ASSERT_TRUE(platform::read_file(pf.file("exitset.zh"), exit));
    EXPECT_EQ(exit.size(), 10081200);
}

TEST_F(startup, closing_with_an_empty_range_bound_closes_keeps_the_exit_set_and_deletes_the_snapshots)
{
    start();
    // Written after the start and before the exit, so the bytes can tell whether the exit touched
    // the file.
    platform::save_file(pf.file("exitset.zh"), QByteArray("old"));
    platform::save_file(pf.file("hfset1.zh"), QByteArray("x"));
    f_zh->std_rows[35].box->setChecked(true);
    // setChecked() does not send the clicked signal, so the handler is called by hand to make the
    // program take over the new state.
    f_zh->cb_bzcClick();
    vztest::responder().clear();
    f_main->n_exit->trigger();
    QByteArray exit;
    ASSERT_TRUE(platform::read_file(pf.file("exitset.zh"), exit));
    EXPECT_EQ(exit, QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(pf.file("hfset1.zh")));
    EXPECT_FALSE(f_main->isVisible());
    // The set was not written, and the user is told so once.
    ASSERT_EQ(vztest::responder().texts().size(), 1);
    // Just the beginning is compared; the reason that follows the colon is left open.
    EXPECT_TRUE(vztest::responder().texts()[0].startsWith(QStringLiteral("退出时的过滤条件没有保存到“exitset.zh”：")));
}

TEST_F(startup, an_exit_set_the_disk_cannot_take_is_reported_once_and_the_old_one_kept)
{
    // The old set is named only where there is one: a fresh folder never had an exit set.
    const struct {
        const char* what;
        // Tells whether an exit set exists before the exit, which decides between "not changed"
        // and "not created" in the message.
        bool had_one;
        QString text;
    } cases[] = {
        {"an exit set of the last run", true,
         QStringLiteral("：磁盘空间已满。这个文件没有改动，仍是以前保存的过滤条件，退出时的过滤条件没有保存到“exitset.zh”。"
                        "请先在这个磁盘上腾出一些空间，然后再运行程序，下次退出时会重新保存它。")},
        {"a fresh folder", false,
         QStringLiteral("：磁盘空间已满。这个文件没有创建，退出时的过滤条件没有保存到“exitset.zh”。"
                        "请先在这个磁盘上腾出一些空间，然后再运行程序，下次退出时会重新保存它。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves its old file behind; without this the fresh folder of the second
        // case would not be fresh.
        QFile::remove(pf.file("exitset.zh"));
        start();
        if (c.had_one)
            platform::save_file(pf.file("exitset.zh"), QByteArray("old"));
        vztest::responder().clear();
        // Set after the old file is in place and lifted right after the exit, so that it is the
        // exit whose writes fail.
        platform::simulate_write_error(ENOSPC);
        f_main->n_exit->trigger();
        platform::simulate_write_error(0);
        QByteArray exit;
        // Reading succeeds exactly when there was a file before, so a failed save must not leave a
        // new or partial one behind.
        EXPECT_EQ(platform::read_file(pf.file("exitset.zh"), exit), c.had_one);
        EXPECT_EQ(exit, c.had_one ? QByteArray("old") : QByteArray());
        EXPECT_FALSE(f_main->isVisible());
        EXPECT_EQ(vztest::responder().texts(),
                  QStringList{QStringLiteral("无法保存过滤条件文件“") + pf.file("exitset.zh") + QStringLiteral("”") + c.text});
        ASSERT_EQ(vztest::responder().log.size(), 1u);
        EXPECT_TRUE(vztest::responder().log[0].warning);
        shell::free_forms();
    }
}

// Every file below the folder with its bytes.
std::map<QString, QByteArray> folder_contents(const QString& folder)
{
    std::map<QString, QByteArray> out;
    // Hidden files are listed too, so a stray dot file would show up as a difference between two
    // snapshots.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QByteArray b;
        platform::read_file(f, b);
        // Keyed by path in a sorted map, so two snapshots can be compared with == whatever order
        // the iterator delivers the files in.
        out[f] = b;
    }
    return out;
}

TEST_F(startup, a_second_start_on_one_program_folder_says_so_and_touches_no_file)
{
    const shell::program_lock first(pf.path());
    ASSERT_FALSE(first.held_elsewhere());
    EXPECT_TRUE(QFile::exists(pf.file(shell::lock_file_name)));
    // Taken after the lock, so the lock file is part of both snapshots and the second start must
    // leave it alone as well.
    const auto before = folder_contents(pf.path());

    EXPECT_EQ(shell::run_program({pf.path(), false}), 1);
    EXPECT_EQ(vztest::responder().texts(), QStringList{shell::already_running_text});
    EXPECT_EQ(f_main, nullptr);  // no form was made
    EXPECT_EQ(folder_contents(pf.path()), before);
}

TEST_F(startup, the_lock_is_the_running_programs_and_free_again_when_it_ends)
{
    {
        const shell::program_lock first(pf.path());
        // The lock works between two objects of one process too, which lets these tests play the
        // second program without starting one. The temporary ends with its statement.
        EXPECT_TRUE(shell::program_lock(pf.path()).held_elsewhere());
        // Another program folder is another program.
        vztest::temp_folder other;
        EXPECT_FALSE(shell::program_lock(other.path()).held_elsewhere());
    }
    // The lock lasts as long as its object: leaving the block above released it and removed its
    // file.
    EXPECT_FALSE(QFile::exists(pf.file(shell::lock_file_name)));
    EXPECT_FALSE(shell::program_lock(pf.path()).held_elsewhere());
    // Forms made twice in one process take no lock at all.
    start();
    restart();
    // Making the forms does not take the lock, so a start through create_forms leaves the folder
    // free. run_program is the call that refuses a held folder.
    EXPECT_FALSE(shell::program_lock(pf.path()).held_elsewhere());
}


// ---- damaged files at start-up ----


TEST_F(startup, a_damaged_draw_file_is_named_once_and_kept_as_it_is)
{
    std::vector<tdrawrec> draws = history();
    // Element 2400 is record 2401. Its third red becomes 0, below the lowest number of the pool,
    // which is 1.
    draws[2400][tdrawrec::red1 + 2] = 0;
    draws.back()[tdrawrec::red1] = 2000000000;  // sorted no longer, and far outside the pool
    const QString path = pf.file("database/basedata0.rec");
    // A record takes 84 bytes, so the 17 bytes at the end are no record and are reported apart
    // from the two damaged ones.
    platform::save_file(path, shelltest::draw_file_bytes(draws) + QByteArray(17, '\x55'));
    const QByteArray before = vztest::file_bytes(path);
    start();
    // Said once, before anything else (the narrow test screen's warning follows).
    EXPECT_EQ(vztest::responder().texts(),
              (QStringList{QStringLiteral("数据文件“") + path +
                          QStringLiteral("”中有2条开奖记录已损坏，第一条是第2401条记录（期数%1）。这些记录原样保留，请在“数据更新”中修改或删除。"
                                         "文件末尾还有17个字节不足一条记录，已被忽略，下次保存数据时将被舍去。")
                              .arg(draws[2400][tdrawrec::issue]),
                          width_warning}));
    EXPECT_EQ(vztest::file_bytes(path), before);
    ASSERT_EQ(dm.recordcount(), 2513);
    // The damaged values are in memory as the file has them, neither clamped nor replaced, so the
    // user can find and correct them.
    EXPECT_EQ(dm.record(2513)[tdrawrec::red1], 2000000000);
    EXPECT_EQ(dm.record(2401)[tdrawrec::red1 + 2], 0);
}

TEST_F(startup, a_partial_record_alone_is_named_too)
{
    const QString path = pf.file("database/basedata0.rec");
    platform::save_file(path, shelltest::draw_file_bytes(history()) + QByteArray(1, '\x01'));
    start();
    EXPECT_EQ(vztest::responder().texts(),
              (QStringList{QStringLiteral("数据文件“") + path +
                               QStringLiteral("”末尾还有1个字节不足一条记录，已被忽略，下次保存数据时将被舍去。"),
                           width_warning}));
    // 2513 * 84 = 211092 bytes of whole records, and the odd byte is still there: the start
    // ignores it but does not cut it off.
    EXPECT_EQ(QFileInfo(path).size(), 2513 * 84 + 1);
}

TEST_F(startup, leftovers_of_interrupted_saves_are_removed_and_nothing_else)
{
    // Names the program's own saves leave: the target's name, the marker and eight hexadecimal
    // digits, here in the program folder and two folders below it.
    const QStringList ours{QStringLiteral("database/basedata0.rec.vazazer-save-0badf00d"),
                           QStringLiteral("save/hmsh0.txt.vazazer-save-12345678"),
                           QStringLiteral("exitset.zh.vazazer-save-abcdef01")};
    // Near misses that belong to the user: one has a random ending without the marker, the other
    // has the marker but a word in place of the digits.
    const QStringList theirs{QStringLiteral("database/basedata0.rec.Ab12Cd"), QStringLiteral("save/my.vazazer-save-notes")};
    for (const QString& name : ours + theirs)
        platform::save_file(pf.file(name), QByteArray(1000, 'x'));
    start();
    for (const QString& name : ours)
        EXPECT_FALSE(QFileInfo::exists(pf.file(name))) << qPrintable(name);
    for (const QString& name : theirs)
        EXPECT_TRUE(QFileInfo::exists(pf.file(name))) << qPrintable(name);
}

TEST_F(startup, a_type_file_the_dialog_could_not_have_written_is_reported_and_the_shipped_types_used)
{
    QStringList shipped = shelltest::shipped_type_lines();
    QStringList with_bad_pool = shipped;
    with_bad_pool[2] = QStringLiteral("300");
    QStringList with_control = shipped;
    with_control[1] = QStringLiteral("双色球\x01");
    // The truncated text keeps 20 lines: the start type, four whole types (17 lines) and three
    // lines of a fifth. The garbage is given its length of 10 because it contains zero bytes, at
    // which a plain string would end.
    const struct {
        const char* what;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"empty", QByteArray(), QStringLiteral("文件不完整。")},
        {"truncated", shipped.mid(0, 20).join(u'\n').toUtf8(), QStringLiteral("文件不完整。")},
        {"garbage", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10), QStringLiteral("不是文本文件。")},
        {"a pool out of range", with_bad_pool.join(u'\n').toUtf8(), QStringLiteral("第3行：彩种范围必须是6到40之间的整数。")},
        {"a control character", with_control.join(u'\n').toUtf8(), QStringLiteral("第2行：彩种命名不能包含控制字符。")},
    };
    const QString path = pf.file("database/cpstyle.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::save_file(path, c.bytes);
        start();
        EXPECT_EQ(vztest::responder().texts(),
                  (QStringList{QStringLiteral("彩种文件“") + path + QStringLiteral("”有误：") + c.reason +
                                   QStringLiteral("本次运行使用内置的彩种设置，文件没有改动。"),
                               width_warning}));
        EXPECT_EQ(f_main->windowTitle(), QStringLiteral("双色球"));
        EXPECT_EQ(cur_cpstyle, 0);
        EXPECT_EQ((std::array{red_max, blue_max}), (std::array{33, 16}));
        EXPECT_EQ(cpstyles[9].maxred, shipped_cpstyles()[9].maxred);
        EXPECT_EQ(vztest::file_bytes(path), c.bytes);
        // Each case needs a start of its own, so the forms are freed and the messages cleared
        // before the next file is written.
        shell::free_forms();
        vztest::responder().clear();
    }
}

TEST_F(startup, a_type_file_larger_than_a_type_file_can_be_is_kept_unread_and_the_shipped_types_used)
{
    // Apart from its size the text keeps the line layout of a type file, with three megabytes of
    // name, so it is the size that gets it refused.
    const QByteArray huge = "0\n" + QByteArray(3 * 1024 * 1024, 'a') + "\n33\n16\n1\n";
    const QString path = pf.file("database/cpstyle.txt");
    platform::save_file(path, huge);
    start();
    EXPECT_EQ(vztest::responder().texts(),
              (QStringList{QStringLiteral("无法读取彩种文件“") + path +
                               QStringLiteral("”：文件过大。本次运行使用内置的彩种设置；文件保持原样，在能读取它之前不会写入它。"),
                           width_warning}));
    EXPECT_EQ(f_main->windowTitle(), QStringLiteral("双色球"));
    EXPECT_EQ((std::array{red_max, blue_max}), (std::array{33, 16}));
    // A non-empty result is a refusal. Saving now would replace a file whose contents were not
    // read with the built-in types, so the bytes must still be the same afterwards.
    EXPECT_FALSE(save_cpstyles().isEmpty());
    EXPECT_EQ(vztest::file_bytes(path), huge);
}

// ---- the lock ----

QString host_name() { return QSysInfo::machineHostName(); }

// The number of a process that has ended: it names nobody now.
pid_t ended_process()
{
    const pid_t child = fork();
    // The child is a copy of the whole test program. _exit ends it without running the exit
    // handlers and destructors that belong to the parent.
    if (child == 0)
        _exit(0);
    EXPECT_GT(child, 0);
    // Until it is waited for, an ended child keeps its process number. After this call the number
    // is free and names no process.
    EXPECT_EQ(waitpid(child, nullptr, 0), child);
    return child;
}

TEST_F(startup, a_lock_that_names_no_running_owner_is_taken_over)
{
    const pid_t child = ended_process();
    // fork() gives -1 when it fails, and a lock with that number would not test a dead owner.
    ASSERT_GT(child, 0);
    const QString app = QCoreApplication::applicationName();
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("\x93\xff garbage\n\n\n")},
        {"cut short", QByteArray("12")},
        {"a dead owner", QString::number(child).toUtf8() + '\n' + app.toUtf8() + '\n' + host_name().toUtf8() + '\n'},
    };
    const QString lock = pf.file(shell::lock_file_name);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::save_file(lock, c.bytes);
        {
            // Taking the lock replaces the useless contents by this program's own, which the
            // second attempt below then respects.
            const shell::program_lock taken(pf.path());
            EXPECT_FALSE(taken.held_elsewhere());
            // Now it is this program's, and it keeps a second start out.
            EXPECT_TRUE(shell::program_lock(pf.path()).held_elsewhere());
        }
        EXPECT_FALSE(QFileInfo::exists(lock));
    }

    // The whole program starts over such a lock.
    platform::save_file(lock, QByteArray());
    // Closed by the user as soon as its window is up; the start-up itself may run the event
    // loop before the message loop does, so the close is repeated until the program has ended.
    QTimer closer;
    // While the main window is up, a tick closes it; otherwise it asks the application to quit,
    // which ends a message loop that is still running.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (f_main && f_main->isVisible())
            f_main->close();
        else
            QCoreApplication::quit();
    });
    // The timer fires where events are processed, so it can be started ahead of run_program, which
    // does not return until the program has ended.
    closer.start(50);
    // 0 is a run that came to its normal end; a refused start gives 1.
    EXPECT_EQ(shell::run_program({pf.path(), false}), 0);
    closer.stop();
    EXPECT_FALSE(vztest::responder().texts().contains(shell::already_running_text));
}

TEST_F(startup, a_lock_of_a_live_owner_keeps_a_second_start_out)
{
    const QString lock = pf.file(shell::lock_file_name);
    // The test's own process number is certain to name a live process, and program and host name
    // match it too, so nothing marks the lock as stale.
    platform::save_file(lock, QString::number(QCoreApplication::applicationPid()).toUtf8() + '\n' +
                                  QCoreApplication::applicationName().toUtf8() + '\n' + host_name().toUtf8() + '\n');
    const QByteArray before = vztest::file_bytes(lock);
    EXPECT_TRUE(shell::program_lock(pf.path()).held_elsewhere());
    EXPECT_EQ(shell::run_program({pf.path(), false}), 1);
    EXPECT_EQ(vztest::responder().texts(), QStringList{shell::already_running_text});
    // A refused start must not remove the lock on its way out, as it belongs to the owner that is
    // still running.
    EXPECT_EQ(vztest::file_bytes(lock), before);
}

TEST_F(startup, a_lock_of_another_host_is_kept_and_named_with_its_host)
{
    // A folder moved here after a crash elsewhere, or a container whose host name changed:
    // nothing here can tell whether that copy runs, so the lock stays, and the user hears which
    // file it is, whose it is, and that deleting it is safe when vazazer does not run there.
    const QString lock = pf.file(shell::lock_file_name);
    // The added ending makes the name differ from this computer's, whatever that is called.
    const QString other = host_name() + QStringLiteral("-elsewhere");
    const QString text = QStringLiteral("这个程序文件夹由计算机“") + other + QStringLiteral("”上的 vazazer 使用（锁文件“") +
                         lock + QStringLiteral("”）。如果 vazazer 没有在“") + other +
                         QStringLiteral("”上运行，删除这个锁文件是安全的，删除后就可以启动。");
    // A lock as a lock file writes it: number, program, host name, then the machine's id and the
    // boot's. A container under another host name shares the id of the machine it runs on, and
    // its number names no process here.
    const pid_t ended = ended_process();
    ASSERT_GT(ended, 0);
    // The number belongs to an ended process, so a check by number alone would take the lock for a
    // stale one. The foreign host name has to outweigh that, even where the machine's id matches.
    const QByteArray named = QByteArray::number(ended) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
                             other.toUtf8() + '\n';
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"host name alone", QByteArray("4242\n") + QCoreApplication::applicationName().toUtf8() + '\n' + other.toUtf8() + '\n'},
        {"this machine's id, this boot", named + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n'},
        {"this machine's id, an earlier boot", named + QSysInfo::machineUniqueId() + "\nan-earlier-boot\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vztest::responder().clear();
        platform::save_file(lock, c.bytes);
        // The snapshot includes the lock file, so it also shows that the refused start neither
        // rewrote nor removed it.
        const auto before = folder_contents(pf.path());
        {
            const shell::program_lock held(pf.path());
            EXPECT_TRUE(held.held_elsewhere());
            // Here held_text() names the host and the lock file instead of giving
            // already_running_text, and run_program shows the same text.
            EXPECT_EQ(held.held_text(), text);
        }
        EXPECT_EQ(vztest::file_bytes(lock), c.bytes);

        EXPECT_EQ(shell::run_program({pf.path(), false}), 1);
        EXPECT_EQ(vztest::responder().texts(), QStringList{text});
        EXPECT_EQ(f_main, nullptr);
        EXPECT_EQ(folder_contents(pf.path()), before);
    }

    // Deleted by the user, the folder starts.
    ASSERT_TRUE(QFile::remove(lock));
    // With the file gone the folder is free at once: the earlier refusals left nothing behind that
    // still counts against it.
    EXPECT_FALSE(shell::program_lock(pf.path()).held_elsewhere());
}

} // namespace
