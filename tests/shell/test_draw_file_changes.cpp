// The draw file while the program runs: changed by another program it is read again before a
// command saves, every screen counts it anew, the user is told once and the command waits to be
// done again; gone (deleted or moved away) it is written anew from the history in memory, never
// replaced by a placeholder; a save that would pass the draw file's limit is refused with the
// limit named. The same for every command of the draw windows that saves.
#include "program_folder.h"

#include "core/shared_state.h"
#include "platform/file_read.h"
#include "platform/file_store.h"
#include "shell/startup.h"
#include "shell/u_addsj.h"
#include "shell/u_gxsjq.h"
#include "shell/u_main.h"
#include "views/u_tjq.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using shelltest::history;
using shelltest::program_folder;

std::vector<tdrawrec> records_of(const t_s_dm& s)
{
    std::vector<tdrawrec> out;
    for (int32_t r = 1; r <= s.recordcount(); ++r)
        out.push_back(s.record(r));
    return out;
}

// The draw database window opened from its menu item, `command` run inside it, closed again.
void in_draw_window(const std::function<void()>& command)
{
    vztest::responder().modal_hooks.push_back([&](QDialog& d) {
        command();
        return d.result();
    });
    f_main->n_gxsjq->trigger();
}

struct command {
    const char* name;
    std::function<void()> run;
    size_t draws_after;  // of 30 stored, once carried out
};

QAbstractButton* button(const char* name) { return f_gxsjq->findChild<QAbstractButton*>(QString::fromLatin1(name)); }

// 添加 of the draw database window, 添加 of the graphical entry, 清空: each saves the draw file.
const command commands[] = {
    {"添加",
     [] {
         in_draw_window([] {
             f_gxsjq->e_qs->setText(QStringLiteral("2019001"));
             f_gxsjq->e_zh->setText(QStringLiteral("01-02-03-04-05-06"));
             f_gxsjq->e_spec->setText(QStringLiteral("07"));
             button("Button2")->click();
         });
     },
     31},
    {"图形添加",
     [] {
         f_addsj->addmode = 0;
         f_addsj->e_qs->setText(QStringLiteral("2019001"));
         f_addsj->show();
         for (int n : {15, 3, 27, 8, 33, 1, 9})
             QTest::mouseClick(f_addsj->findChild<QLabel*>(QStringLiteral("number_box%1").arg(n)), Qt::LeftButton);
         QTest::mouseClick(f_addsj->b_add, Qt::LeftButton);
         f_addsj->hide();
     },
     31},
    {"清空",
     [] {
         in_draw_window([] {
             vztest::responder().answers.push_back(platform::answer::yes);
             button("Button4")->click();
         });
     },
     0},
};

class draw_file_changes : public testing::TestWithParam<command> {
protected:
    void TearDown() override
    {
        shell::free_forms();
        vztest::responder().clear();
        platform::set_limit_for_tests(platform::file_kind::draws, 0);
    }
    QString path() const { return pf.file(QStringLiteral("database/basedata0.rec")); }
    void start(const std::vector<tdrawrec>& draws)
    {
        pf.write_draws(0, draws);
        shell::create_forms({pf.path(), false});
        f_main->show();
        f_main->n_tjq->trigger();
        vztest::responder().clear();
    }
    QStringList told() const { return vztest::responder().texts().filter(path()); }

    program_folder pf;
    const std::vector<tdrawrec> first40{history().begin(), history().begin() + 40};
    const std::vector<tdrawrec> first30{history().begin(), history().begin() + 30};
};

TEST_P(draw_file_changes, a_change_made_elsewhere_is_read_told_once_and_kept)
{
    const command& c = GetParam();
    start(first40);
    ASSERT_EQ(f_tjq->cb_fxtj_to->count(), 40);
    // Another copy of the history written over the file meanwhile.
    ::usleep(10000);
    pf.write_draws(0, first30);
    c.run();
    EXPECT_EQ(told(), QStringList{QStringLiteral("数据文件“") + path() +
                                  QStringLiteral("”在程序读入之后被别的程序改动过，开奖数据已经从文件重新读入，请在重新读入的数据上再做一次刚才的操作。")})
        << vztest::responder().texts().join(u'\n').toStdString();
    EXPECT_EQ(records_of(dm), first30);
    EXPECT_EQ(shelltest::read_draw_file(path()), first30);
    // Every screen counts the history it now shows.
    EXPECT_EQ(f_tjq->cb_fxtj_to->count(), 30);

    // Done again on what is shown, it is carried out on it.
    vztest::responder().clear();
    c.run();
    EXPECT_TRUE(told().isEmpty()) << vztest::responder().texts().join(u'\n').toStdString();
    EXPECT_EQ(shelltest::read_draw_file(path()).size(), c.draws_after);
    EXPECT_EQ(records_of(dm), shelltest::read_draw_file(path()));
}

TEST_P(draw_file_changes, a_file_gone_is_written_again_from_memory_and_told_once)
{
    const command& c = GetParam();
    struct way {
        const char* name;
        bool unreadable_first;  // a disk error found first, then the file moved away
    };
    for (const way w : {way{"deleted", false}, way{"unreadable, then moved away", true}}) {
        SCOPED_TRACE(w.name);
        shell::free_forms();
        start(first30);
        if (w.unreadable_first) {
            platform::simulate_read_error(path(), EIO);
            EXPECT_FALSE(dm.open());
            platform::simulate_read_error(path(), 0);
            ASSERT_EQ(platform::unread_reason(path()), QStringLiteral("磁盘读写出错"));
            ASSERT_TRUE(QFile::rename(path(), pf.file(QStringLiteral("moved.rec"))));
        } else {
            ASSERT_TRUE(QFile::remove(path()));
        }
        vztest::responder().clear();
        c.run();
        EXPECT_EQ(told(), QStringList{QStringLiteral("数据文件“") + path() +
                                      QStringLiteral("”在程序读入之后已经不在了（被删除或移走），已经按程序中的开奖数据重新写入了这个文件。")})
            << vztest::responder().texts().join(u'\n').toStdString();
        // The history held, with the command done on it; never the placeholder draw.
        const std::vector<tdrawrec> on_disk = shelltest::read_draw_file(path());
        EXPECT_EQ(on_disk.size(), c.draws_after);
        EXPECT_EQ(records_of(dm), on_disk);
        if (c.draws_after > 0) {
            EXPECT_TRUE(std::equal(first30.begin(), first30.end(), on_disk.begin()));
        }
        for (const tdrawrec& r : on_disk)
            EXPECT_NE(r[tdrawrec::issue], 2008001);
        // Told once: the next command is a plain save.
        vztest::responder().clear();
        c.run();
        EXPECT_TRUE(told().filter(QStringLiteral("不在了")).isEmpty());
        QFile::remove(pf.file(QStringLiteral("moved.rec")));
    }
}

TEST_P(draw_file_changes, a_save_past_the_draw_files_limit_is_refused_naming_the_limit)
{
    const command& c = GetParam();
    if (c.draws_after < 30)
        GTEST_SKIP() << "清空 makes the file smaller";
    start(first30);
    // Room for the 30 draws and not for one more.
    const qint64 limit = 30 * tdrawrec::byte_size + tdrawrec::byte_size / 2;
    platform::set_limit_for_tests(platform::file_kind::draws, limit);
    const QByteArray before = vztest::file_bytes(path());
    c.run();
    const QStringList texts = told();
    ASSERT_EQ(texts.size(), 1) << vztest::responder().texts().join(u'\n').toStdString();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("无法保存数据文件“") + path() + QStringLiteral("”：保存后的文件将有2604字节"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("上限") + platform::size_text(limit))) << texts[0].toStdString();
    EXPECT_EQ(records_of(dm), first30);
    EXPECT_EQ(vztest::file_bytes(path()), before);
    EXPECT_EQ(f_tjq->cb_fxtj_to->count(), 30);
}

// 追加导入 and 覆盖导入 of a list larger than imports take say why nothing was imported.
TEST(draw_import, a_list_past_the_import_limit_is_told_with_its_reason_and_the_limit)
{
    program_folder pf;
    pf.write_draws(0, {history().begin(), history().begin() + 30});
    shell::create_forms({pf.path(), false});
    f_main->show();
    const QString list = pf.file(QStringLiteral("huge.txt"));
    {
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(platform::list_file_max_bytes + 1));  // sparse: no disk is used
    }
    for (const char* name : {"b_adddr", "b_overlapdr"}) {
        SCOPED_TRACE(name);
        vztest::responder().clear();
        in_draw_window([&] {
            vztest::responder().files.push_back(list);
            vztest::responder().answers.push_back(platform::answer::yes);
            button(name)->click();
        });
        EXPECT_EQ(vztest::responder().texts().filter(list),
                  QStringList{QStringLiteral("无法读取文件“") + list +
                              QStringLiteral("”：文件过大（导入的文件不能超过256 MB）。没有导入任何开奖数据。")});
        EXPECT_EQ(dm.recordcount(), 30);
    }
    shell::free_forms();
    vztest::responder().clear();
}

INSTANTIATE_TEST_SUITE_P(commands, draw_file_changes, testing::ValuesIn(commands),
                         [](const testing::TestParamInfo<command>& i) {
                             const std::string n = i.param.name;
                             return n == "添加" ? std::string("add") : n == "图形添加" ? std::string("graphical_add") : std::string("clear");
                         });

} // namespace
