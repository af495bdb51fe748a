// Files that exist but cannot be read: the draw file, the saved custom indicators, the field
// layouts, the scheme files, the lottery type file, the indicator set, the field-chart template,
// the stored orders of the determinant page and the settings file; among them files larger than
// their reader takes. Each is told once, with its name and the reason, and nothing the program
// does afterwards writes it: the commands that would save it refuse with one message and leave
// memory and file as they were.
#include "program_folder.h"

#include "combination/u_zh.h"
#include "core/prediction.h"
#include "core/shared_state.h"
#include "indicators/catalogue.h"
#include "indicators/tdsh_schemes.h"
#include "indicators/u_addselfzb.h"
#include "indicators/tdsh_backtest.h"
#include "indicators/u_tdsh.h"
#include "indicators/u_zbpx.h"
#include "indicators/zbpxz_value_rules.h"
#include "platform/file_errors.h"
#include "platform/file_read.h"
#include "platform/settings_store.h"
#include "platform/string_grid.h"
#include "shell/online_update.h"
#include "shell/startup.h"
#include "shell/u_addsj.h"
#include "shell/u_cpstyle.h"
#include "shell/u_gxsjq.h"
#include "shell/u_main.h"
#include "views/u_fxd.h"
#include "views/u_hns_save.h"
#include "views/u_jzset.h"
#include "views/u_moredb.h"
#include "views/u_tjq.h"
#include "loopback_server.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

using shelltest::history;
using shelltest::program_folder;

// How a file is made unreadable. A folder in its place works for every user, root included; a
// disk error keeps the file's bytes, so "unchanged" can be checked byte for byte; a file made one
// byte larger than its reader takes, as a truncate makes it (no disk is used), keeps its bytes
// too, followed by zeros.
enum class blocked_by { folder, disk_error, too_large };

const char* name_of(blocked_by b)
{
    return b == blocked_by::folder ? "folder" : b == blocked_by::disk_error ? "disk_error" : "too_large";
}
QString reason_of(blocked_by b)
{
    return b == blocked_by::folder       ? QStringLiteral("同名的文件夹占了它的位置")
           : b == blocked_by::disk_error ? QStringLiteral("磁盘读写出错")
                                         : QStringLiteral("文件过大");
}

// The largest file the program's reader of `path` takes.
qint64 limit_of(const QString& path)
{
    if (path.endsWith(QStringLiteral(".rec")))
        return t_s_dm::file_max_bytes;
    if (path.endsWith(QStringLiteral("cpstyle.txt")))
        return type_file_max_bytes;
    return platform::own_file_max_bytes;
}

// What tells a file changed without reading it whole: a save puts a new file in its place, a
// write changes its time.
struct file_stamp {
    qint64 size;
    ino_t inode;
    struct timespec written;
    bool operator==(const file_stamp& o) const
    {
        return size == o.size && inode == o.inode && written.tv_sec == o.written.tv_sec &&
               written.tv_nsec == o.written.tv_nsec;
    }
};
std::optional<file_stamp> stamp_of(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return file_stamp{qint64(st.st_size), st.st_ino, st.st_mtim};
}

// One unreadable file, and whether it is still exactly what was put there.
class unreadable_file {
public:
    unreadable_file(QString path, blocked_by how) : path_(std::move(path)), how_(how)
    {
        if (how_ == blocked_by::folder) {
            QFile::remove(path_);
            EXPECT_TRUE(QDir().mkpath(path_));
            QFile inside(path_ + QStringLiteral("/kept.txt"));
            EXPECT_TRUE(inside.open(QIODevice::WriteOnly));
            inside.write("the user's");
        } else {
            QFile f(path_);
            if (!f.exists()) {
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("bytes nobody has read\n");
            }
            f.close();
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            bytes_ = f.readAll();
            f.close();
            if (how_ == blocked_by::disk_error) {
                platform::simulate_read_error(path_, EIO);
            } else {
                EXPECT_TRUE(f.resize(limit_of(path_) + 1));
                stamp_ = stamp_of(path_);
            }
        }
    }
    ~unreadable_file()
    {
        platform::simulate_read_error(path_, 0);
        // Back to what it was, for what the test does after.
        if (how_ == blocked_by::too_large)
            QFile(path_).resize(bytes_.size());
    }
    unreadable_file(const unreadable_file&) = delete;
    unreadable_file& operator=(const unreadable_file&) = delete;

    const QString& path() const { return path_; }
    QString reason() const { return reason_of(how_); }

    // Read past the simulation: what is on the disk.
    bool unchanged() const
    {
        if (how_ == blocked_by::folder) {
            const QStringList entries = QDir(path_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            QFile inside(path_ + QStringLiteral("/kept.txt"));
            return QFileInfo(path_).isDir() && entries == QStringList{QStringLiteral("kept.txt")} &&
                   inside.open(QIODevice::ReadOnly) && inside.readAll() == "the user's";
        }
        QFile f(path_);
        if (how_ == blocked_by::too_large)
            return stamp_of(path_) == stamp_ && f.open(QIODevice::ReadOnly) && f.read(bytes_.size()) == bytes_ &&
                   !leftovers();
        return f.open(QIODevice::ReadOnly) && f.readAll() == bytes_ && !leftovers();
    }

private:
    // A save aborted half way would leave its temporary file beside the target.
    bool leftovers() const
    {
        const QFileInfo info(path_);
        return !QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".*")}).isEmpty();
    }

    QString path_;
    blocked_by how_;
    QByteArray bytes_;
    std::optional<file_stamp> stamp_;
};

std::vector<std::array<int32_t, 21>> records_of(const t_s_dm& s)
{
    std::vector<std::array<int32_t, 21>> out;
    for (int32_t r = 1; r <= s.recordcount(); ++r)
        out.push_back(s.record(r).f);
    return out;
}

int count_starting(const QStringList& texts, const QString& head)
{
    int n = 0;
    for (const QString& t : texts)
        n += t.startsWith(head) ? 1 : 0;
    return n;
}

QByteArray gbk(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder(text);
}

// A notice page whose one draw the history lacks: a merge would write the draw file.
QByteArray notice_page()
{
    return gbk(QStringLiteral("22提示:公告:22提示\r\n中奖数据\r\n0000001:20200040102030405060708\r\n"));
}

class blocked : public testing::TestWithParam<blocked_by> {
protected:
    void TearDown() override
    {
        shell::free_forms();
        vztest::responder().clear();
    }
    QString draw_file(int type) const { return pf.file(QStringLiteral("database/basedata%1.rec").arg(type)); }

    void start()
    {
        shell::create_forms({pf.path(), false});
        f_main->show();
    }

    program_folder pf;
};

// ---- the draw store itself: every writer refuses before it changes anything ----

TEST_P(blocked, every_writer_of_the_store_refuses_and_changes_nothing)
{
    vztest::temp_folder tmp;
    const QString path = tmp.file(QStringLiteral("basedata0.rec"));
    std::vector<tdrawrec> draws(history().begin(), history().begin() + 20);
    tdrawrec predicted = draws.back();
    predicted[tdrawrec::issue] = prediction_issue;
    draws.push_back(predicted);
    ASSERT_EQ(platform::save_file(path, shelltest::draw_file_bytes(draws)), QString());

    red_max = 33;
    blue_max = 16;
    has_blue = true;
    // Read once, then the file cannot be read any more: a re-read (after a failed write, say)
    // keeps what memory holds, and from then on the store does not write.
    t_s_dm s;
    s.setfilename(path);
    ASSERT_TRUE(s.open());
    const unreadable_file file(path, GetParam());
    EXPECT_FALSE(s.open());
    EXPECT_EQ(s.unread_reason(), file.reason());
    const auto before = records_of(s);

    const std::pair<const char*, std::function<void()>> writers[] = {
        {"post", [&] { EXPECT_FALSE(s.post()); }},
        {"del", [&] {
             s.setrecno(3);
             EXPECT_FALSE(s.del());
         }},
        {"put_prediction_draw", [&] { EXPECT_FALSE(put_prediction_draw({1, 2, 3, 4, 5, 6}, s)); }},
        {"clear_prediction_draw", [&] { clear_prediction_draw(s); }},
        {"merge_online_draws",
         [&] { EXPECT_EQ(merge_online_draws("0000001:20200040102030405060708", s), 0); }},
        {"commit_store", [&] { EXPECT_FALSE(commit_store(s)); }},
        {"delete_and_commit", [&] {
             s.setrecno(1);
             EXPECT_FALSE(delete_and_commit(s));
         }},
    };
    for (const auto& [name, write] : writers) {
        vztest::responder().clear();
        write();
        const QStringList texts = vztest::responder().texts();
        ASSERT_EQ(texts.size(), 1) << name;
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("无法保存数据文件“") + path + QStringLiteral("”："))) << name;
        EXPECT_TRUE(texts[0].contains(file.reason())) << name;
        EXPECT_EQ(records_of(s), before) << name;
        EXPECT_TRUE(file.unchanged()) << name;
    }
}

TEST_P(blocked, a_store_without_a_file_and_a_missing_file_are_written_as_before)
{
    vztest::temp_folder tmp;
    t_s_dm hold;
    hold.append();
    EXPECT_TRUE(hold.post());
    EXPECT_EQ(hold.unread_reason(), QString());

    // Missing: created with the placeholder draw, and saved afterwards.
    t_s_dm s;
    s.setfilename(tmp.file(QStringLiteral("new.rec")));
    ASSERT_TRUE(s.open());
    EXPECT_EQ(s.recordcount(), 1);
    EXPECT_EQ(s.record(1)[tdrawrec::issue], 2008001);
    s.append();
    s.setfieldvalue(tdrawrec::issue, 2009001);
    EXPECT_TRUE(s.post());
    EXPECT_EQ(shelltest::read_draw_file(s.getfilename()).size(), 2u);

    // Readable again: the next open reads it, and the store writes it again.
    {
        const unreadable_file file(s.getfilename(), GetParam());
        EXPECT_FALSE(s.open());
        EXPECT_FALSE(s.unread_reason().isEmpty());
    }
    if (GetParam() == blocked_by::folder) {
        QDir(s.getfilename()).removeRecursively();
        ASSERT_TRUE(s.open());  // missing now: created again
    } else {
        ASSERT_TRUE(s.open());
        EXPECT_EQ(s.recordcount(), 2);
    }
    EXPECT_EQ(s.unread_reason(), QString());
    EXPECT_TRUE(s.post());
}

// ---- start-up and the draw database window ----

TEST_P(blocked, at_start_up_the_draw_file_is_told_once_and_no_command_writes_it)
{
    pf.write_draws(0, history());
    vztest::loopback_server server(vztest::loopback_server::behaviour::answer, "HTTP/1.1 200 OK", notice_page(),
                                   "text/plain; charset=gbk");
    platform::settings_store::instance().write_string(notice_url_setting, server.url());
    const unreadable_file file(draw_file(0), GetParam());

    start();
    EXPECT_EQ(server.connections(), 1);
    const QStringList texts = vztest::responder().texts();
    const QString told = QStringLiteral("无法读取数据文件“") + file.path() + QStringLiteral("”：") + file.reason();
    EXPECT_EQ(count_starting(texts, told), 1) << texts.join(u'\n').toStdString();
    // The notice merge had a draw to add: it is refused, once.
    const QString refused = QStringLiteral("无法保存数据文件“") + file.path() + QStringLiteral("”：");
    EXPECT_EQ(count_starting(texts, refused), 1) << texts.join(u'\n').toStdString();
    EXPECT_EQ(texts.filter(file.path()).size(), 2) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(f_main->isVisible());
    EXPECT_TRUE(dm.isempty());
    EXPECT_TRUE(file.unchanged());

    auto button = [](QWidget* w, const char* name) { return w->findChild<QAbstractButton*>(QString::fromLatin1(name)); };
    f_gxsjq->show();
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"添加", [&] {
             f_gxsjq->e_qs->setText(QStringLiteral("2020004"));
             f_gxsjq->e_zh->setText(QStringLiteral("01-02-03-04-05-06"));
             f_gxsjq->e_spec->setText(QStringLiteral("07"));
             button(f_gxsjq, "Button2")->click();
             // Refused before anything: the typed draw stays for another try.
             EXPECT_EQ(f_gxsjq->e_qs->text(), QStringLiteral("2020004"));
         }},
        {"图形化添加", [&] { button(f_gxsjq, "Button3")->click(); }},
        {"修改", [&] { button(f_gxsjq, "b_modify")->click(); }},
        {"删除", [&] { button(f_gxsjq, "b_delete")->click(); }},
        {"清空", [&] { button(f_gxsjq, "Button4")->click(); }},
        {"追加导入", [&] { button(f_gxsjq, "b_adddr")->click(); }},
        {"覆盖导入", [&] { button(f_gxsjq, "b_overlapdr")->click(); }},
        {"在线更新", [&] { button(f_gxsjq, "Button1")->click(); }},
        {"图形化添加 确定", [&] {
             f_addsj->e_qs->setText(QStringLiteral("2020004"));
             f_addsj->b_addClick();
         }},
        {"预测区", [&] { put_prediction_draw({1, 2, 3, 4, 5, 6}); }},
    };
    for (const auto& [name, run] : commands) {
        vztest::responder().clear();
        run();
        const QStringList shown = vztest::responder().texts();
        ASSERT_EQ(shown.size(), 1) << name << ": " << shown.join(u'\n').toStdString();
        EXPECT_TRUE(shown[0].startsWith(refused)) << name << ": " << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(file.reason())) << name;
        // No box, file dialog or window was asked for before the refusal.
        EXPECT_EQ(vztest::responder().unanswered, 0) << name;
        EXPECT_TRUE(vztest::responder().file_requests.empty()) << name;
        EXPECT_TRUE(dm.isempty()) << name;
        EXPECT_TRUE(file.unchanged()) << name;
    }
    // The special-number filter appends its candidate in memory and takes it out again without a
    // write.
    vztest::responder().clear();
    button(f_zh, "b_bluefilter")->click();
    EXPECT_TRUE(dm.isempty());
    EXPECT_TRUE(file.unchanged());
    EXPECT_EQ(count_starting(vztest::responder().texts(), refused), 0);
}

TEST_P(blocked, at_start_up_the_wait_window_is_gone_before_the_update_refuses)
{
    pf.write_draws(0, history());
    vztest::loopback_server server(vztest::loopback_server::behaviour::answer, "HTTP/1.1 200 OK", notice_page(),
                                   "text/plain; charset=gbk");
    platform::settings_store::instance().write_string(notice_url_setting, server.url());
    const unreadable_file file(draw_file(0), GetParam());
    shelltest::wait_window_watch watch;
    const platform::scoped_responder scope(watch);
    start();
    // Told that the file cannot be read, then the merge's refusal: neither under the wait window.
    ASSERT_EQ(watch.texts().filter(file.path()).size(), 2) << watch.texts().join(u'\n').toStdString();
    EXPECT_GE(watch.waiting.size(), 2u);
    EXPECT_EQ(std::count(watch.waiting.begin(), watch.waiting.end(), true), 0);
    shell::free_forms();
}

// The type switch, with the lottery type of radio button `radio` chosen in its dialog.
void switch_to(int radio)
{
    vztest::responder().modal_hooks.push_back([radio](QDialog& d) {
        d.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(radio))->click();
        d.findChild<QAbstractButton*>(QStringLiteral("Button2"))->click();
        return d.result();
    });
    f_main->n_cpstyle->trigger();
}

TEST_P(blocked, a_type_switch_to_an_unreadable_draw_file_is_refused_with_its_reason)
{
    pf.write_draws(0, history());
    pf.write_draws(2, {history().begin(), history().begin() + 30});
    start();
    vztest::responder().clear();
    {
        const unreadable_file file(draw_file(2), GetParam());
        const auto before = records_of(dm);
        switch_to(3);
        EXPECT_EQ(vztest::responder().texts(),
                  QStringList{QStringLiteral("无法读取数据文件“%1”：%2。文件保持原样，彩种没有切换。")
                                  .arg(file.path(), file.reason())});
        EXPECT_EQ(cur_cpstyle, 0);
        EXPECT_EQ(dm.getfilename(), draw_file(0));
        EXPECT_EQ(records_of(dm), before);
        EXPECT_TRUE(file.unchanged());
        // The type in force is saved as ever.
        EXPECT_TRUE(dm.check_writable());
    }
}

TEST_P(blocked, an_unreadable_start_type_stays_unwritten_until_a_switch_reads_it)
{
    pf.write_draws(0, history());
    pf.write_draws(2, {history().begin(), history().begin() + 30});
    const unreadable_file file(draw_file(0), GetParam());
    start();
    EXPECT_TRUE(dm.isempty());
    // Another type is read and saved as ever; the unreadable one is refused on the way back.
    switch_to(3);
    EXPECT_EQ(cur_cpstyle, 2);
    EXPECT_EQ(dm.recordcount(), 30);
    EXPECT_TRUE(put_prediction_draw({1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(clear_prediction_draw());
    vztest::responder().clear();
    switch_to(1);
    EXPECT_EQ(vztest::responder().texts().size(), 1);
    EXPECT_EQ(cur_cpstyle, 2);
    EXPECT_EQ(dm.recordcount(), 30);
    EXPECT_TRUE(file.unchanged());
}

// ---- a draw file that stops being readable while the program runs ----

// The draw database window opened from its menu item, `command` run inside it, closed again: the
// screens then count from the store as after any visit of the window. The grid's row count as
// the command left it comes back.
int in_draw_window(const std::function<void()>& command)
{
    int rows = -1;
    vztest::responder().modal_hooks.push_back([&](QDialog& d) {
        command();
        rows = f_gxsjq->sg_sjk->row_count();
        return d.result();
    });
    f_main->n_gxsjq->trigger();
    return rows;
}

TEST_P(blocked, a_save_refused_after_start_up_leaves_store_and_screens_as_the_file_is_then_a_readable_file_is_read_again)
{
    const std::vector<tdrawrec> first40(history().begin(), history().begin() + 40);
    const std::vector<tdrawrec> first30(history().begin(), history().begin() + 30);
    auto button = [](const char* name) { return f_gxsjq->findChild<QAbstractButton*>(QString::fromLatin1(name)); };
    struct command {
        const char* name;
        std::function<void()> run;
    };
    const command commands[] = {
        {"添加", [&] {
             f_gxsjq->e_qs->setText(QStringLiteral("2019001"));
             f_gxsjq->e_zh->setText(QStringLiteral("01-02-03-04-05-06"));
             f_gxsjq->e_spec->setText(QStringLiteral("07"));
             button("Button2")->click();
         }},
        {"清空", [&] {
             vztest::responder().answers.push_back(platform::answer::yes);
             button("Button4")->click();
         }},
    };
    for (const command& c : commands) {
        SCOPED_TRACE(c.name);
        shell::free_forms();
        vztest::responder().clear();
        pf.write_draws(0, first40);
        start();
        f_main->n_tjq->trigger();
        ASSERT_EQ(f_tjq->cb_fxtj_to->count(), 40);
        const auto before = records_of(dm);
        const QString path = draw_file(0);
        const QString refused = QStringLiteral("无法保存数据文件“") + path + QStringLiteral("”：");
        {
            const unreadable_file file(path, GetParam());
            // A failing disk fails the write as well as the read.
            platform::simulate_write_error(GetParam() == blocked_by::disk_error ? EIO : 0);
            vztest::responder().clear();
            EXPECT_EQ(in_draw_window(c.run), 41);
            platform::simulate_write_error(0);
            // The question of 清空 aside, the one message names the file.
            QStringList texts = vztest::responder().texts().filter(path);
            ASSERT_EQ(texts.size(), 1) << texts.join(u'\n').toStdString();
            EXPECT_TRUE(texts[0].startsWith(refused)) << texts[0].toStdString();
            // Memory, the list and the statistics area hold the history the file holds.
            EXPECT_EQ(records_of(dm), before);
            EXPECT_EQ(f_tjq->cb_fxtj_to->count(), 40);
            EXPECT_TRUE(file.unchanged());

            // Known unreadable now: the next save reads it again, still in vain, and says how out.
            vztest::responder().clear();
            EXPECT_EQ(in_draw_window(c.run), 41);
            texts = vztest::responder().texts().filter(path);
            ASSERT_EQ(texts.size(), 1) << texts.join(u'\n').toStdString();
            EXPECT_TRUE(texts[0].startsWith(refused + QStringLiteral("这个文件存在但无法读取（") + file.reason()))
                << texts[0].toStdString();
            // The way out of this reason, not another's.
            const QString way_out = GetParam() == blocked_by::folder     ? QStringLiteral("请先把占了它位置的同名文件夹移走或改名")
                                    : GetParam() == blocked_by::disk_error ? QStringLiteral("请先检查这个文件所在的磁盘")
                                                                           : QStringLiteral("请先把它移走，或换成一份不超过这个大小的文件");
            EXPECT_TRUE(texts[0].endsWith(way_out + QStringLiteral("，然后重新选择彩种或重新启动程序。")))
                << texts[0].toStdString();
            EXPECT_FALSE(texts[0].contains(QStringLiteral("读取权限"))) << texts[0].toStdString();
            EXPECT_EQ(records_of(dm), before);
            EXPECT_TRUE(file.unchanged());
            if (GetParam() == blocked_by::folder)
                ASSERT_TRUE(QDir(path).removeRecursively());
        }
        // Readable again, holding what someone else put there meanwhile: the next save reads it,
        // every screen shows it, the user is told once, and the command is not carried out.
        pf.write_draws(0, first30);
        vztest::responder().clear();
        EXPECT_EQ(in_draw_window(c.run), 31);
        EXPECT_EQ(vztest::responder().texts().filter(path),
                  QStringList{QStringLiteral("数据文件“") + path +
                              QStringLiteral("”现在可以读取了，开奖数据已经从文件重新读入，请在重新读入的数据上再做一次刚才的操作。")});
        EXPECT_EQ(records_of(dm).size(), 30u);
        EXPECT_EQ(shelltest::read_draw_file(path), first30);
        EXPECT_EQ(f_tjq->cb_fxtj_to->count(), 30);
        EXPECT_EQ(platform::unread_reason(path), QString());
        // Done again on what is shown, it is carried out.
        vztest::responder().clear();
        in_draw_window(c.run);
        EXPECT_TRUE(vztest::responder().texts().filter(path).isEmpty()) << vztest::responder().texts().join(u'\n').toStdString();
        EXPECT_EQ(shelltest::read_draw_file(path).size(), c.name == std::string("添加") ? 31u : 0u);
    }
}

TEST(unreadable_folder, a_plain_file_in_place_of_the_database_folder_is_told_and_never_written)
{
    program_folder pf;
    const QString folder = pf.file(QStringLiteral("database"));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        QFile plain(folder);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write("not a folder");
    }
    shell::create_forms({pf.path(), false});
    f_main->show();
    const QString path = pf.path() + QStringLiteral("database/basedata0.rec");
    const QString told = QStringLiteral("无法读取数据文件“") + path + QStringLiteral("”：路径中有一项不是文件夹。");
    EXPECT_EQ(count_starting(vztest::responder().texts(), told), 1) << vztest::responder().texts().join(u'\n').toStdString();
    // The type file behind the same plain file is told as well, not taken as missing.
    const QString types = pf.path() + QStringLiteral("database/cpstyle.txt");
    EXPECT_EQ(count_starting(vztest::responder().texts(),
                             QStringLiteral("无法读取彩种文件“") + types + QStringLiteral("”：路径中有一项不是文件夹。")),
              1)
        << vztest::responder().texts().join(u'\n').toStdString();
    EXPECT_EQ(platform::unread_reason(types), QStringLiteral("路径中有一项不是文件夹"));
    EXPECT_TRUE(f_main->isVisible());
    EXPECT_TRUE(dm.isempty());
    EXPECT_EQ(dm.unread_reason(), QStringLiteral("路径中有一项不是文件夹"));

    vztest::responder().clear();
    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        f_gxsjq->e_qs->setText(QStringLiteral("2019001"));
        f_gxsjq->e_zh->setText(QStringLiteral("01-02-03-04-05-06"));
        f_gxsjq->e_spec->setText(QStringLiteral("07"));
        f_gxsjq->Button2->click();
        return d.result();
    });
    f_main->n_gxsjq->trigger();
    EXPECT_EQ(count_starting(vztest::responder().texts(), QStringLiteral("无法保存数据文件“") + path), 1);
    EXPECT_TRUE(dm.isempty());
    EXPECT_EQ(vztest::file_bytes(folder), QByteArray("not a folder"));
    shell::free_forms();
    vztest::responder().clear();
}

// ---- the other files the program reads and writes back ----

TEST_P(blocked, every_other_file_read_then_written_back_is_told_and_never_written)
{
    pf.write_draws(0, history());
    exe_dir = pf.path();
    const QString selfzb = pf.file(QStringLiteral("save/selfzb.txt"));
    const QString layout = zbpxz_rules::tyzsd_path(4);
    const QString scheme = pf.file(QStringLiteral("save/hmsh0.txt"));
    const QString types = pf.file(QStringLiteral("database/cpstyle.txt"));
    const QString set = pf.file(QStringLiteral("database/zbzh.zbz"));
    const QString field_template = pf.file(QStringLiteral("save/mb_tyd0.jz"));
    const QString order = pf.file(QStringLiteral("save/inthns1.jz"));
    pf.write_text(QStringLiteral("save/selfzb.txt"), QStringLiteral("z_hz*2        双和\n"));
    pf.write_text(QStringLiteral("save/hmsh0.txt"), QStringLiteral("[-1]z_hw\r\n").repeated(600));
    pf.write_text(QStringLiteral("database/zbzh.zbz"), QStringLiteral("z_hz\n"));
    pf.write_text(QStringLiteral("save/inthns1.jz"), QStringLiteral("测试\r\n3\r\n2\r\n99 05 23 \r\n00 07 08 \r\n"));

    struct reader {
        const char* name;
        QString path;
        std::function<void()> load;   // reads the file as the program does; tells it when unreadable
        std::function<void()> save;   // the command that writes it back; refuses
    };
    zbpxz_rules::field_layouts rows;
    tscheme_store schemes(60);
    const reader readers[] = {
        {"selfzb.txt", selfzb, [&] { start(); },
         [&] {
             const int before = f_zbpx->lb_save->count();
             vztest::responder().modal_hooks.push_back([](QDialog& d) {
                 static_cast<Tf_addselfzb&>(d).Edit1->setText(QStringLiteral("z_hw"));
                 return int(QDialog::Accepted);
             });
             f_zbpx->b_add->click();
             EXPECT_EQ(f_zbpx->lb_save->count(), before);  // the list stays as the file is
         }},
        {"tyzsd4.txt", layout, [&] {
             const QString m = zbpxz_rules::load_tyzsd(4, rows);
             if (!m.isEmpty())
                 platform::show_message(m);
         },
         [&] {
             const QString why = zbpxz_rules::save_tyzsd(4, rows);
             if (!why.isEmpty())
                 platform::show_message(why);
         }},
        {"hmsh0.txt", scheme, [&] { platform::show_message(load_scheme_store(schemes, scheme)); },
         [&] { platform::show_message(save_scheme_store(schemes, scheme)); }},
        {"cpstyle.txt", types, [&] { platform::show_message(load_cpstyles()); },
         [&] { platform::show_message(save_cpstyles()); }},
        {"zbzh.zbz", set, [&] { start(); },
         [&] { f_fxd->findChild<QAbstractButton*>(QStringLiteral("b_mr"))->click(); }},
        {"mb_tyd0.jz", field_template, [&] {
             start();
             vztest::responder().clear();
             f_moredb->cb_tyzsd_styleChange();
         },
         [&] {
             vztest::responder().modal_hooks.push_back([](QDialog&) { return int(QDialog::Accepted); });
             f_moredb->b_tyzsd_modifyClick();
         }},
        {"inthns1.jz", order, [&] {
             start();
             f_fxd->cb_sort->setCurrentIndex(1);
         },
         [&] {
             // 设置行列式, stored as the first order.
             vztest::responder().modal_hooks.push_back([](QDialog& d) {
                 auto& j = static_cast<Tf_jzset&>(d);
                 j.cb_jz_c->setCurrentText(QStringLiteral("3"));
                 j.cb_jz_r->setCurrentText(QStringLiteral("1"));
                 for (int col = 0; col < 3; ++col)
                     j.box(col, 0)->setEditText(QString::number(col + 1));
                 j.b_ok->click();
                 return j.result();
             });
             vztest::responder().modal_hooks.push_back([](QDialog& d) {
                 static_cast<Tf_hns_save&>(d).b_ok->click();
                 return d.result();
             });
             f_fxd->b_modrandsx->click();
         }},
    };
    for (const reader& r : readers) {
        SCOPED_TRACE(r.name);
        shell::free_forms();
        vztest::responder().clear();
        const unreadable_file file(r.path, GetParam());
        r.load();
        QStringList told = vztest::responder().texts().filter(file.path());
        ASSERT_EQ(told.size(), 1) << vztest::responder().texts().join(u'\n').toStdString();
        EXPECT_TRUE(told[0].contains(file.reason())) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("无法读取"))) << told[0].toStdString();
        EXPECT_EQ(platform::unread_reason(file.path()), file.reason());
        if (f_main) {
            EXPECT_TRUE(f_main->isVisible());
        }

        vztest::responder().clear();
        r.save();
        const QStringList refused = vztest::responder().texts().filter(QStringLiteral("无法读取（") + file.reason());
        EXPECT_EQ(refused.size(), 1) << vztest::responder().texts().join(u'\n').toStdString();
        // One message for the refusal: the file is not told again as the screen shows it anew.
        EXPECT_EQ(vztest::responder().texts().size(), 1) << vztest::responder().texts().join(u'\n').toStdString();
        EXPECT_TRUE(file.unchanged());
    }
}

TEST_P(blocked, every_other_file_readable_again_is_read_at_the_next_command_that_saves_it)
{
    pf.write_draws(0, history());
    exe_dir = pf.path();
    // The template as the program makes it when there is none.
    const QString field_template = pf.file(QStringLiteral("save/mb_tyd0.jz"));
    start();
    f_moredb->cb_tyzsd_styleChange();
    const QString template_text = QString::fromUtf8(vztest::file_bytes(field_template));
    ASSERT_FALSE(template_text.isEmpty());
    shell::free_forms();

    struct store {
        const char* name;
        QString path;
        QString content;              // what the file holds once it reads again
        std::function<bool()> shows;  // whether the form shows that content
        std::function<void()> save;   // a command that would write the file
        std::function<void()> load = [] {};  // where the form reads it only when asked
    };
    const store stores[] = {
        {"selfzb.txt", pf.file(QStringLiteral("save/selfzb.txt")), QStringLiteral("z_hz*2        双和\n"),
         [] { return f_zbpx->lb_save->count() == 1 && f_zbpx->lb_save->item(0)->text() == QStringLiteral("z_hz*2        双和"); },
         [] {
             vztest::responder().modal_hooks.push_back([](QDialog& d) {
                 static_cast<Tf_addselfzb&>(d).Edit1->setText(QStringLiteral("z_hw"));
                 return int(QDialog::Accepted);
             });
             f_zbpx->b_add->click();
         }},
        {"zbzh.zbz", pf.file(QStringLiteral("database/zbzh.zbz")), QStringLiteral("z_hz\n"),
         [] { return f_fxd->indicator_set_lines == QStringList{QStringLiteral("z_hz")}; },
         [] { f_fxd->findChild<QAbstractButton*>(QStringLiteral("b_mr"))->click(); }},
        {"mb_tyd0.jz", field_template, template_text, [] { return true; },
         [] {
             vztest::responder().modal_hooks.push_back([](QDialog&) { return int(QDialog::Accepted); });
             f_moredb->b_tyzsd_modifyClick();
         },
         [] { f_moredb->cb_tyzsd_styleChange(); }},
        {"cpstyle.txt", pf.file(QStringLiteral("database/cpstyle.txt")),
         shelltest::shipped_type_text().replace(QStringLiteral("双色球"), QStringLiteral("我的双色球")),
         [] { return f_cpstyle->e_cpmm->text() == QStringLiteral("我的双色球"); },
         [] {
             f_cpstyle->RadioButtonClick(0);
             f_cpstyle->e_cpmm->setText(QStringLiteral("改过的名字"));
             f_cpstyle->Button1->click();
         }},
    };
    for (const store& st : stores) {
        SCOPED_TRACE(st.name);
        shell::free_forms();
        vztest::responder().clear();
        {
            const unreadable_file file(st.path, GetParam());
            start();
            st.load();
            ASSERT_EQ(vztest::responder().texts().filter(st.path).size(), 1) << vztest::responder().texts().join(u'\n').toStdString();
            if (GetParam() == blocked_by::folder)
                ASSERT_TRUE(QDir(st.path).removeRecursively());
        }
        pf.write_text(QDir(pf.path()).relativeFilePath(st.path), st.content);
        vztest::responder().clear();
        st.save();
        EXPECT_EQ(vztest::responder().texts(),
                  QStringList{QStringLiteral("文件“") + st.path +
                              QStringLiteral("”现在可以读取了，其中的内容已经从文件重新读入，请在重新读入的内容上再做一次刚才的操作。")});
        EXPECT_EQ(QString::fromUtf8(vztest::file_bytes(st.path)), st.content);
        EXPECT_TRUE(st.shows());
        EXPECT_EQ(platform::unread_reason(st.path), QString());
    }
}

TEST(failed_write, every_other_store_keeps_what_its_file_holds_when_a_save_fails)
{
    program_folder pf;
    pf.write_draws(0, history());
    pf.write_text(QStringLiteral("save/selfzb.txt"), QStringLiteral("z_hz*2        双和\n"));
    shell::create_forms({pf.path(), false});
    f_main->show();
    f_main->n_tdsh->trigger();
    struct store {
        const char* name;
        QString path;
        std::function<QString()> memory;  // what the program holds of the file
        std::function<void()> save;       // a command that changes it and saves
    };
    const store stores[] = {
        {"selfzb.txt", pf.file(QStringLiteral("save/selfzb.txt")),
         [] {
             QStringList items;
             for (int i = 0; i < f_zbpx->lb_save->count(); ++i)
                 items << f_zbpx->lb_save->item(i)->text();
             return items.join(u'\n');
         },
         [] {
             vztest::responder().modal_hooks.push_back([](QDialog& d) {
                 static_cast<Tf_addselfzb&>(d).Edit1->setText(QStringLiteral("z_hw"));
                 return int(QDialog::Accepted);
             });
             f_zbpx->b_add->click();
         }},
        {"hmsh0.txt", pf.file(QStringLiteral("save/hmsh0.txt")),
         [] { return tdsh_info(tdsh_kind::hmsh).store->formula(1, 1); },
         [] {
             f_tdsh->controls(tdsh_kind::hmsh).editor->setText(QStringLiteral("z_hw+1"));
             f_tdsh->save_clicked(tdsh_kind::hmsh);
         }},
        {"cpstyle.txt", pf.file(QStringLiteral("database/cpstyle.txt")), [] { return cpstyles[0].name; },
         [] {
             f_cpstyle->RadioButtonClick(0);
             f_cpstyle->e_cpmm->setText(QStringLiteral("改过的名字"));
             f_cpstyle->Button1->click();
             cur_cpstyle = 0;
         }},
    };
    for (const store& st : stores) {
        SCOPED_TRACE(st.name);
        const QString before = st.memory();
        const QByteArray bytes = vztest::file_bytes(st.path);
        vztest::responder().clear();
        platform::simulate_write_error(ENOSPC);
        st.save();
        platform::simulate_write_error(0);
        EXPECT_EQ(vztest::responder().texts().filter(QStringLiteral("磁盘空间已满")).size(), 1)
            << vztest::responder().texts().join(u'\n').toStdString();
        EXPECT_EQ(st.memory(), before);
        EXPECT_EQ(vztest::file_bytes(st.path), bytes);
    }
    shell::free_forms();
    vztest::responder().clear();
}

TEST_P(blocked, the_settings_file_is_not_written_over)
{
    if (GetParam() == blocked_by::disk_error)
        GTEST_SKIP() << "the settings file is read by QSettings, past the simulated disk error";
    if (GetParam() == blocked_by::too_large)
        GTEST_SKIP() << "the settings file is read by QSettings, which takes a file of any size";
    vztest::temp_folder tmp;
    const QString ini = tmp.file(QStringLiteral("settings.ini"));
    ASSERT_EQ(platform::save_text_file(ini, QStringLiteral("[General]\nqs=44\n")), QString());
    const unreadable_file file(ini, GetParam());
    platform::settings_store& s = platform::settings_store::instance();
    s.set_file(ini);
    s.write_integer(QStringLiteral("coldcs"), 2);
    s.write_string(QStringLiteral("inform"), QStringLiteral("x"));
    s.set_file(QString());
    EXPECT_TRUE(file.unchanged());
}

INSTANTIATE_TEST_SUITE_P(unreadable, blocked, testing::Values(blocked_by::folder, blocked_by::disk_error, blocked_by::too_large),
                         [](const testing::TestParamInfo<blocked_by>& i) { return std::string(name_of(i.param)); });

} // namespace
