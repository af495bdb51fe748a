// Every command that writes a file, run on a program folder whose disk refuses the write: each
// says in one form which file, the system's reason, that nothing changed, what was not saved, the
// way out for that reason and how to finish, with the warning icon, and no box comes under the
// wait window. The file, the store and the panel stay as they were.
#include "program_folder.h"

#include "combination/u_zh.h"
#include "core/shared_state.h"
#include "platform/file_errors.h"
#include "platform/string_grid.h"
#include "shell/startup.h"
#include "shell/u_gxsjq.h"
#include "shell/u_main.h"
#include "combination/u_xgzh.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::answer;
using shelltest::history;
using shelltest::program_folder;

// How the disk refuses: each condition installs itself for the length of one command.
struct condition {
    const char* name;
    // `begin` puts the refusal in force and `end` takes it away. Both change settings shared by
    // the whole process, so a `begin` left without its `end` would also refuse the writes of the
    // rounds that follow.
    std::function<void()> begin;
    std::function<void()> end;
    const char* reason;
    const char* way_out;              // for a file that is there
    const char* way_out_for_new_file; // for one the command would create
};

// The folder and its files refuse every write as a folder the user may not write would (the
// tests run as any user, root included, so the refusal comes from the system call table).
int refusing_open(const char* path, int flags, mode_t mode)
{
    // An open for reading alone has none of these bits and goes through, so files can still be
    // read while the refusal is in force. O_WRONLY | O_CREAT, say, gives a non-zero result and is
    // refused.
    if ((flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0) {
        // The wording of the reason depends on errno: EACCES has to come out as the "没有写入权限" of
        // the table below.
        errno = EACCES;
        return -1;
    }
    // Taken from the system's table, not from save_call_table(): while the condition is in force
    // that one holds this very function, and the call would never end.
    return platform::system_save_calls().open(path, flags, mode);
}
// Fails whatever the two paths are. It also stands in for `link`, which takes the same two
// arguments.
int refusing_rename(const char*, const char*)
{
    errno = EACCES;
    return -1;
}

// On a full disk the way out is the same for an old and a new file. Without write permission it
// differs: an existing file needs the permission itself, a new one needs it on its folder.
const condition conditions[] = {
    {"a full disk", [] { platform::simulate_write_error(ENOSPC); }, [] { platform::simulate_write_error(0); },
     "磁盘空间已满", "请先在这个磁盘上腾出一些空间", "请先在这个磁盘上腾出一些空间"},
    {"a folder the user may not write",
     [] {
         // All three calls are replaced together, so a save that goes by way of another name and a
         // rename or link is refused just like a direct one.
         platform::save_call_table().open = refusing_open;
         platform::save_call_table().rename = refusing_rename;
         platform::save_call_table().link = refusing_rename;
     },
     [] { platform::save_call_table() = platform::system_save_calls(); }, "没有写入权限",
     "请先让当前用户可以写入这个文件（给它加上写入权限，或者用能写入它的用户运行程序）",
     "请先让当前用户可以在这个文件所在的文件夹中创建文件（给文件夹加上写入权限，或者换一个可以写入的文件夹）"},
};

class write_refusals : public testing::Test {
protected:
    void SetUp() override
    {
        pf.write_draws(0, history());
        // Gives the exit command a file that is already there, so its round can check that the old
        // content survives.
        pf.write_text(QStringLiteral("exitset.zh"), QStringLiteral("old"));
        start();
    }
    void TearDown() override
    {
        // Both kinds of refusal are lifted here, whichever was in force, before the forms are
        // freed and the next test begins.
        platform::save_call_table() = platform::system_save_calls();
        platform::simulate_write_error(0);
        shell::free_forms();
    }
    void start()
    {
        // Boxes that come up while the forms are created go to the shared responder and not into
        // the log that a round examines.
        const platform::scoped_responder quiet(vztest::responder());
        shell::create_forms({pf.path(), false});
        f_main->show();
    }
    // `command` inside the draw database window, opened from its menu item and closed after.
    static void in_draw_window(platform::scripted_responder& r, const std::function<void()>& command)
    {
        // The hook has to be queued before the trigger, which opens the window and runs it.
        // `command` is held by reference, so it must have run by the time this function returns.
        r.modal_hooks.push_back([&](QDialog& d) {
            command();
            return d.result();
        });
        f_main->n_gxsjq->trigger();
    }
    static QString issue_of_row(int row) { return f_gxsjq->sg_sjk->cell(0, row); }

    program_folder pf;
};

struct command {
    const char* name;
    // Empty when the test doesn't know the name beforehand, as for the filter command; the checks
    // on the file are then left out.
    QString file;       // the file it writes
    // Also chooses between the two ways out of the condition, and is what the file's existence is
    // compared with afterwards.
    bool file_is_there; // whether that file is there before the command
    std::function<void(shelltest::wait_window_watch&)> run;
    QString subject;    // what the refusal opens with, up to the reason
    // Left empty for modify and delete: their text names an issue that is read from the grid
    // during the run, so it is put together after the command.
    QString kept_and_unsaved;
    QString again;
};

TEST_F(write_refusals, every_command_that_writes_says_what_was_kept_what_was_not_saved_and_the_way_out)
{
    const QString draws = pf.file(QStringLiteral("database/basedata0.rec"));
    const QString exported = pf.file(QStringLiteral("exportfull.txt"));
    const QString conditions_file = pf.file(QStringLiteral("save/mine.zh"));
    const QString regular = pf.file(QStringLiteral("save/cgset.zh"));
    const QString exit_set = pf.file(QStringLiteral("exitset.zh"));
    // Filled in by the commands below through their reference captures and read again once the
    // command has returned, so they must outlive the table.
    QString deleted_issue, modified_issue;
    const command commands[] = {
        {"导出", exported, false,
         [&](shelltest::wait_window_watch& r) {
             in_draw_window(r, [&] {
                 // The file name and the yes are queued before the click, because the click asks
                 // for them before it returns.
                 r.files.push_back(exported);
                 r.answers.push_back(answer::yes);
                 f_gxsjq->findChild<QPushButton*>(QStringLiteral("b_dc"))->click();
             });
         },
         QStringLiteral("无法写入文件“") + exported + QStringLiteral("”"), QStringLiteral("这个文件没有创建，导出的开奖数据没有写入"),
         QStringLiteral("再导出一次")},
        {"添加", draws, true,
         [&](shelltest::wait_window_watch& r) {
             in_draw_window(r, [] {
                 f_gxsjq->e_qs->setText(QStringLiteral("2020004"));
                 f_gxsjq->e_zh->setText(QStringLiteral("01-02-03-04-05-06"));
                 f_gxsjq->e_spec->setText(QStringLiteral("07"));
                 f_gxsjq->Button2->click();
             });
         },
         QStringLiteral("无法保存数据文件“") + draws + QStringLiteral("”"), QStringLiteral("开奖数据没有改动，第2020004期没有存入"),
         QStringLiteral("再添加一次")},
        {"修改", draws, true,
         [&](shelltest::wait_window_watch& r) {
             in_draw_window(r, [&] {
                 f_gxsjq->sg_sjk->set_current(1, 3);
                 // Read before the button is pressed, while row 3 surely still shows the issue
                 // about to be changed.
                 modified_issue = issue_of_row(3);
                 // A second hook, queued while the one for the draw window is running: it serves
                 // the edit form that b_modify opens on top. It changes the first red number to 33
                 // and confirms, so that there is a change to save.
                 r.modal_hooks.push_back([](QDialog& form) {
                     auto& x = static_cast<Tf_xgzh&>(form);
                     x.red_edit(0)->setText(QStringLiteral("33"));
                     QTest::mouseClick(x.findChild<QPushButton*>(QStringLiteral("b_ok")), Qt::LeftButton);
                     return x.result();
                 });
                 f_gxsjq->findChild<QPushButton*>(QStringLiteral("b_modify"))->click();
             });
         },
         QStringLiteral("无法保存数据文件“") + draws + QStringLiteral("”"), QString(), QStringLiteral("再修改一次")},
        {"删除", draws, true,
         [&](shelltest::wait_window_watch& r) {
             in_draw_window(r, [&] {
                 f_gxsjq->sg_sjk->set_current(1, 2);
                 deleted_issue = issue_of_row(2);
                 r.answers.push_back(answer::yes);
                 f_gxsjq->findChild<QPushButton*>(QStringLiteral("b_delete"))->click();
             });
         },
         QStringLiteral("无法保存数据文件“") + draws + QStringLiteral("”"), QString(), QStringLiteral("再删除一次")},
        {"保存条件", conditions_file, false,
         [&](shelltest::wait_window_watch& r) {
             r.files.push_back(conditions_file);
             f_zh->N8->trigger();
         },
         QStringLiteral("无法保存过滤条件文件“") + conditions_file + QStringLiteral("”"),
         QStringLiteral("这个文件没有创建，过滤条件没有保存"), QStringLiteral("再保存一次条件")},
        {"覆盖常规过滤条件", regular, false, [&](shelltest::wait_window_watch&) { f_zh->N15->trigger(); },
         QStringLiteral("无法保存过滤条件文件“") + regular + QStringLiteral("”"),
         QStringLiteral("这个文件没有创建，常规过滤条件没有保存"), QStringLiteral("再覆盖一次常规过滤条件")},
        {"常规过滤", QString(), false,
         [&](shelltest::wait_window_watch&) {
             // Numbers 1 to 9 get -1 and 10 to 33 get 0, which gives the filter a selection to
             // work on. Index 0 is not touched.
             for (int n = 1; n <= 33; ++n)
                 f_zh->kxflag[size_t(n)] = n <= 9 ? -1 : 0;
             f_zh->b_filter->click();
         },
         QStringLiteral("无法保存过滤条件文件“"), QStringLiteral("这个文件没有创建，这次过滤用的条件没有保存以供恢复"),
         QStringLiteral("再过滤一次")},
        {"退出", exit_set, true, [&](shelltest::wait_window_watch&) { f_main->n_exit->trigger(); },
         QStringLiteral("无法保存过滤条件文件“") + exit_set + QStringLiteral("”"),
         QStringLiteral("这个文件没有改动，仍是以前保存的过滤条件，退出时的过滤条件没有保存到“exitset.zh”"),
         QStringLiteral("再运行程序，下次退出时会重新保存它")},
    };
    // Two conditions by eight commands make sixteen rounds on one program folder. A file left
    // behind or altered by one round would upset the later ones, which rely on file_is_there.
    for (const condition& c : conditions)
        for (const command& cmd : commands) {
            SCOPED_TRACE(std::string(c.name) + ": " + cmd.name);
            // Each round starts with new forms, so nothing typed, selected or flagged by the
            // previous command carries over; the exit command in particular ends a round.
            shell::free_forms();
            start();
            f_main->n_zh->trigger();
            shelltest::wait_window_watch r;
            const platform::scoped_responder use(r);
            const QByteArray before = cmd.file.isEmpty() ? QByteArray() : vztest::file_bytes(cmd.file);
            const int32_t draws_before = dm.recordcount();
            // The refusal covers the command alone. The forms are created before it and the checks
            // are made after it, with writing possible again.
            c.begin();
            cmd.run(r);
            c.end();
            std::vector<platform::scripted_responder::shown> messages;
            for (const auto& shown : r.log)
                if (!shown.question)
                    messages.push_back(shown);
            // An assertion and not an expectation, since messages[0] is read next.
            ASSERT_EQ(messages.size(), 1u) << r.texts().join(u'\n').toStdString();
            const platform::scripted_responder::shown& told = messages[0];
            QString kept_and_unsaved = cmd.kept_and_unsaved;
            if (QLatin1String(cmd.name) == QLatin1String("修改"))
                kept_and_unsaved = QStringLiteral("开奖数据没有改动，第") + modified_issue +
                                   QStringLiteral("期的修改没有保存，数据文件中仍是原来的号码");
            if (QLatin1String(cmd.name) == QLatin1String("删除"))
                kept_and_unsaved = QStringLiteral("开奖数据没有改动，第") + deleted_issue + QStringLiteral("期没有删除，它仍留在数据文件中");
            // For 添加 on a full disk this gives
            // "”：磁盘空间已满。开奖数据没有改动，第2020004期没有存入。请先在这个磁盘上腾出一些空间，然后再添加一次。"
            const QString tail = QStringLiteral("”：") + QString::fromUtf8(c.reason) + QStringLiteral("。") + kept_and_unsaved +
                                 QStringLiteral("。") +
                                 QString::fromUtf8(cmd.file_is_there ? c.way_out : c.way_out_for_new_file) +
                                 QStringLiteral("，然后") + cmd.again + QStringLiteral("。");
            // Start and end are checked apart because the filter command's file name, which stands
            // between them, isn't known here. For the other commands the closing quote mark
            // belongs to both parts.
            EXPECT_TRUE(told.text.startsWith(cmd.subject)) << told.text.toStdString();
            EXPECT_TRUE(told.text.endsWith(tail)) << told.text.toStdString() << "\n" << tail.toStdString();
            EXPECT_TRUE(told.warning) << "not shown with the warning icon";
            EXPECT_EQ(r.waiting, std::vector<bool>{false}) << "shown under the wait window";
            if (!cmd.file.isEmpty()) {
                EXPECT_EQ(vztest::file_bytes(cmd.file), before);
                // Existence is checked besides the bytes, so that an empty file left behind isn't
                // taken for no file.
                EXPECT_EQ(QFileInfo::exists(cmd.file), cmd.file_is_there);
            }
            // The draws held in memory must agree with the file: a refused addition or deletion
            // may not change their number.
            EXPECT_EQ(dm.recordcount(), draws_before);
        }
}

} // namespace

namespace {

// At start-up alike: the cold/hot defaults a settings file cannot take are told once in the same
// form, and the run counts by the defaults.
TEST(write_refusals_at_start, cold_hot_defaults_the_settings_file_refuses_are_told_once)
{
    program_folder pf;
    pf.write_draws(0, history());
    const QString plain = pf.file(QStringLiteral("plain"));
    ASSERT_TRUE(platform::save_file(plain, QByteArray("x")).isEmpty());
    // The folder part of this path is an ordinary file, so the settings file can't be created
    // there by any user, root included, and no call has to be replaced.
    const QString ini = plain + QStringLiteral("/settings.ini");
    // Set before the forms are created, because the defaults are written during that start.
    platform::settings_store::instance().set_file(ini);
    vztest::responder().clear();
    shell::create_forms({pf.path(), false});
    const QStringList told = vztest::responder().texts().filter(QStringLiteral("无法保存设置文件“") + ini + QStringLiteral("”"));
    ASSERT_EQ(told.size(), 1) << vztest::responder().texts().join(u'\n').toStdString();
    EXPECT_TRUE(told[0].endsWith(QStringLiteral("冷热号的默认设置没有保存，这次先按默认设置统计。请先检查这个文件和它所在的文件夹，然后重新启动程序。")))
        << told[0].toStdString();
    // The defaults are in force for this run although they could not be stored.
    EXPECT_EQ(red_qs, 30);
    EXPECT_EQ(blue_hotcs, 2);
    shell::free_forms();
    // The store is a single instance that outlives the test, so the unusable path is taken out
    // again for the tests that follow.
    platform::settings_store::instance().set_file(QString());
    vztest::responder().clear();
}

} // namespace

namespace {

// A draw file the start would create on a full disk: told once in the same form, the history
// empty, no placeholder left behind.
TEST(write_refusals_at_start, a_draw_file_a_full_disk_cannot_take_is_told_once)
{
    // No draws are written into this folder, unlike in the tests above, so the start finds no draw
    // file and has to create one.
    program_folder pf;
    const QString draws = pf.file(QStringLiteral("database/basedata0.rec"));
    vztest::responder().clear();
    platform::simulate_write_error(ENOSPC);
    shell::create_forms({pf.path(), false});
    platform::simulate_write_error(0);
    const QStringList told = vztest::responder().texts().filter(QStringLiteral("无法创建数据文件“") + draws + QStringLiteral("”"));
    ASSERT_EQ(told.size(), 1) << vztest::responder().texts().join(u'\n').toStdString();
    // Here the file name is known, so the whole text is compared and not just its start and end.
    EXPECT_EQ(told[0], QStringLiteral("无法创建数据文件“") + draws +
                           QStringLiteral("”：磁盘空间已满。这个文件没有创建，开奖数据暂时为空。请先在这个磁盘上腾出一些空间，"
                                          "然后重新选择彩种或重新启动程序。"));
    EXPECT_TRUE(dm.isempty());
    EXPECT_FALSE(QFileInfo::exists(draws));
    shell::free_forms();
    platform::settings_store::instance().set_file(QString());
    vztest::responder().clear();
}

} // namespace
