// Lottery types: the type file, the type dialog and the switch of the current type.
#include "program_folder.h"

#include "core/shared_state.h"
#include "shell/startup.h"
#include "shell/u_cpstyle.h"
#include "shell/u_main.h"
#include "views/u_tjq.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using shelltest::history;
using shelltest::program_folder;

// Compares field by field, so a field added to tcpstyle has to be added here too, or the table
// checks in these tests would pass over it.
bool same_type(const tcpstyle& a, const tcpstyle& b)
{
    // maxred and maxblue are the sizes of the main and special pools; hasblue is the 0 or 1 flag
    // from the fourth line of a type.
    return a.name == b.name && a.maxred == b.maxred && a.maxblue == b.maxblue && a.hasblue == b.hasblue;
}

// ---- the type file ----

TEST(type_file, the_shipped_table_is_the_shipped_file_and_writing_gives_it_back)
{
    // The same text serves as input and as expected output, so a change in the layout written by
    // cpstyles_text shows up even when the table itself still reads correctly.
    const QString text = shelltest::shipped_type_text();
    read_cpstyles(text);
    EXPECT_EQ(start_cpstyle, 0);
    for (size_t k = 0; k < cpstyles.size(); ++k)
        EXPECT_TRUE(same_type(cpstyles[k], shipped_cpstyles()[k])) << k;
    EXPECT_EQ(cpstyles_text(), text);
}

// Tells whether a refused read left nothing of the refused file behind: no row of it in the table,
// and both the start type and the current type at 0.
bool is_shipped_table()
{
    for (size_t k = 0; k < cpstyles.size(); ++k)
        if (!same_type(cpstyles[k], shipped_cpstyles()[k]))
            return false;
    // cur_cpstyle is checked as well because read_cpstyles makes the start type current; a
    // leftover number would pair the shipped table with the wrong row.
    return start_cpstyle == 0 && cur_cpstyle == 0;
}

// A file of the user's own, cut after `lines` lines: only the whole file is taken.
TEST(type_file, a_short_file_is_refused_whole_and_the_shipped_types_used)
{
    QStringList own{QStringLiteral("7")};
    for (int k = 0; k < cpstyle_count; ++k)
        own << QStringLiteral("类型%1").arg(k) << QString::number(20 + k) << QString::number(11 + k) << QStringLiteral("0");
    // One start line and 11 types of four lines make 1 + 4 * 11 = 45.
    ASSERT_EQ(own.size(), 45);
    // The cuts fall at different places in the layout: nothing at all, the start type alone, a
    // name without its pools, one complete type, five complete types and the name of the sixth (1
    // + 4 * 5 + 1 = 22), and everything but the last flag.
    for (int lines : {0, 1, 2, 5, 22, 44}) {
        SCOPED_TRACE(lines);
        // Zero lines must give an empty text; joining an empty list and adding the line end would
        // give one blank line instead.
        EXPECT_EQ(read_cpstyles(lines == 0 ? QString() : own.mid(0, lines).join(u'\n') + u'\n'),
                  QStringLiteral("文件不完整。"));
        EXPECT_TRUE(is_shipped_table());
    }
    EXPECT_EQ(read_cpstyles(own.join(u'\n') + u'\n'), QString());
    EXPECT_EQ(start_cpstyle, 7);
    // Reading does more than note the start type: it also puts it in force as the current one.
    EXPECT_EQ(cur_cpstyle, 7);
    for (int k = 0; k < cpstyle_count; ++k) {
        const tcpstyle& got = cpstyles[size_t(k)];
        EXPECT_EQ(got.name, own[1 + 4 * k]) << k;
        EXPECT_EQ((std::array<int, 3>{got.maxred, got.maxblue, got.hasblue}), (std::array<int, 3>{20 + k, 11 + k, 0})) << k;
    }
}

// Each row replaces one line of an otherwise valid file, so the message can come from that line
// alone. Refusal is total: one bad value brings back the whole shipped table, not just that type.
TEST(type_file, a_value_the_dialog_could_not_have_stored_refuses_the_whole_file)
{
    struct row {
        int line;  // 0-based line of the shipped file that is replaced
        const char* text;
        int expected;  // the value read, or -1: the file is refused with `why`
        const char* why;
    };
    // Type 2 (shipped 30, 10, 1) sits on lines 9 .. 12; the start type on line 0.
    const char* const main_pool = "彩种范围必须是6到40之间的整数。";
    const char* const special_pool = "蓝号取值范围必须是10到40之间的整数。";
    const char* const flag = "是否有特别号码必须是0或1。";
    // The rows stand on both sides of each limit: 5 and 6, 40 and 41 for the main pool, 9 and 40,
    // 41 for the special pool, 10 and 11 for the start type. Text after a leading number is
    // tolerated, so \" 25 和\" reads as 25, while \"-6\" counts as a number and fails on its range.
    const row rows[] = {
        {10, "abc", -1, "不是数字。"}, {10, "0", -1, main_pool}, {10, "5", -1, main_pool},
        {10, "41", -1, main_pool},    {10, "300", -1, main_pool}, {10, "-6", -1, main_pool},
        {10, "6", 6, ""},             {10, "40", 40, ""},       {10, " 25 和", 25, ""},
        {11, "9", -1, special_pool},  {11, "41", -1, special_pool}, {11, "x", -1, "不是数字。"},
        {11, "40", 40, ""},           {12, "2", -1, flag},      {12, "0", 0, ""},
        {12, "否", -1, "不是数字。"},  {0, "x", -1, "不是数字。"}, {0, "10", 10, ""},
        {0, "11", -1, "启动彩种必须是0到10之间的整数。"},
        {9, "自定义\t彩种", -1, "彩种命名不能包含控制字符。"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.line << " '" << r.text << "'");
        // Split afresh for each row, so that a replacement made for one row does not carry over
        // into the next.
        QStringList lines = shelltest::shipped_type_text().split(u'\n');
        lines[r.line] = QString::fromUtf8(r.text);
        const QString why = read_cpstyles(lines.join(u'\n'));
        if (r.expected < 0) {
            // The message counts lines from 1 and the table from 0: a bad value at index 10 is
            // reported as 第11行.
            EXPECT_EQ(why, QStringLiteral("第%1行：").arg(r.line + 1) + QString::fromUtf8(r.why));
            EXPECT_TRUE(is_shipped_table());
            continue;
        }
        EXPECT_EQ(why, QString());
        const int got = r.line == 0   ? start_cpstyle
                        : r.line == 10 ? cpstyles[2].maxred
                        : r.line == 11 ? cpstyles[2].maxblue
                                       : cpstyles[2].hasblue;
        EXPECT_EQ(got, r.expected);
        // The name of the same type and the main pool of the type before it must be untouched,
        // which shows that the replaced line did not shift its neighbours.
        EXPECT_EQ(cpstyles[2].name, QStringLiteral("自定义彩种2"));
        EXPECT_EQ(cpstyles[1].maxred, 35);
    }
    // A name as long as the dialog takes is taken, one longer is not.
    QStringList lines = shelltest::shipped_type_text().split(u'\n');
    lines[5] = QString(type_name_max, u'名');
    EXPECT_EQ(read_cpstyles(lines.join(u'\n')), QString());
    EXPECT_EQ(cpstyles[1].name.size(), type_name_max);
    // Adds one character to a name already at the limit, 32767 + 1, so the length is the sole
    // reason for the refusal.
    lines[5] += u'名';
    EXPECT_EQ(read_cpstyles(lines.join(u'\n')), QStringLiteral("第6行：彩种命名不能超过32767个字符。"));
    EXPECT_TRUE(is_shipped_table());
}

// Splitting at the line feed leaves the carriage returns at the end of each line. Kept in a name,
// they would be written out again on saving, so the name has to lose all of them, not just one.
TEST(type_file, names_lose_every_trailing_carriage_return_so_a_save_writes_what_was_read)
{
    const struct {
        const char* ending;
    } rows[] = {{"\r\n"}, {"\r\r\n"}, {"\r\r\r\n"}};
    for (const auto& r : rows) {
        // Percent-encoded so that a failure prints the ending as visible text such as %0D%0A, not
        // as raw control characters.
        SCOPED_TRACE(QByteArray(r.ending).toPercentEncoding().toStdString());
        QStringList lines = shelltest::shipped_type_text().split(u'\n');
        lines[5] = QStringLiteral("我的彩种");  // the name of type 1
        read_cpstyles(lines.join(QString::fromLatin1(r.ending)));
        EXPECT_EQ(cpstyles[1].name, QStringLiteral("我的彩种"));
        EXPECT_EQ(cpstyles[0].name, QStringLiteral("双色球"));
        // The numbers must survive the extra carriage returns too: the line holds 35 followed by
        // one to three of them and still reads as 35.
        EXPECT_EQ(cpstyles[1].maxred, 35);
        // Read back from what it writes, nothing changes.
        const QString written = cpstyles_text();
        // A second round trip: if reading changed anything in the program's own output, the text
        // written next would differ from this one.
        read_cpstyles(written);
        EXPECT_EQ(cpstyles_text(), written);
        EXPECT_EQ(cpstyles[1].name, QStringLiteral("我的彩种"));
    }
}

// Typed pool sizes are judged more strictly than those in the type file: \"3a\" is refused here,
// whereas the file reader takes a number with text behind it. Blanks around the number and a plus
// sign are accepted.
TEST(pool_sizes, only_whole_numbers_within_the_supported_pools_are_taken)
{
    const QString main_refused = QStringLiteral("彩种范围必须是6到40之间的整数。");
    const QString special_refused = QStringLiteral("蓝号取值范围必须是10到40之间的整数。");
    struct row {
        const char* main;
        const char* special;
        QString message;
    };
    // \"99999999999\" does not fit an int and must be refused, not wrapped into range. \"1 6\"
    // shows that a blank inside is not skipped. In the last row both values are wrong and the main
    // pool's message wins, so it is checked first.
    const row rows[] = {
        {"33", "16", QString()},     {" 6 ", "40", QString()},   {"40", "10", QString()},  {"+7", " 12", QString()},
        {"5", "16", main_refused},   {"41", "16", main_refused}, {"", "16", main_refused}, {"3a", "16", main_refused},
        {"-33", "16", main_refused}, {"99999999999", "16", main_refused},                  {"三十", "16", main_refused},
        {"33", "9", special_refused}, {"33", "41", special_refused}, {"33", "", special_refused},
        {"33", "1 6", special_refused}, {"41", "9", main_refused},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "'" << r.main << "' '" << r.special << "'");
        // 77 and 88 lie above the limit of 40, so no accepted input could produce them; finding
        // them afterwards proves that a refusal wrote to neither output, even when just one of the
        // two values was wrong.
        uint8_t red = 77, blue = 88;
        EXPECT_EQ(read_pool_sizes(QString::fromUtf8(r.main), QString::fromUtf8(r.special), red, blue), r.message);
        if (r.message.isEmpty()) {
            EXPECT_EQ(red, QString::fromUtf8(r.main).trimmed().toInt());
            EXPECT_EQ(blue, QString::fromUtf8(r.special).trimmed().toInt());
        } else {
            EXPECT_EQ(red, 77);
            EXPECT_EQ(blue, 88);
        }
    }
}

// ---- the dialog and the switch, on a started program ----

class type_switch : public testing::Test {
protected:
    // Writes the draw file of type 0 but creates no forms, so a test can still change files in the
    // folder before it calls start().
    void SetUp() override { pf.write_draws(0, history()); }
    // Runs before the fixture's members are destroyed, so the forms go while pf still exists.
    void TearDown() override { shell::free_forms(); }

    // Changes lines of the type file laid out in the program folder (0-based line numbers).
    void edit_type_file(const std::function<void(QStringList&)>& edit)
    {
        // The split keeps the empty piece after the final line end, and joining puts that line end
        // back, so lines that `edit` leaves alone are written as they were.
        QStringList lines = type_file_lines();
        edit(lines);
        pf.write_text(QStringLiteral("database/cpstyle.txt"), lines.join(u'\n'));
    }
    QStringList type_file_lines() const
    {
        QString text;
        platform::read_text_file(pf.file(QStringLiteral("database/cpstyle.txt")), text);
        return text.split(u'\n');
    }
    // Raw bytes rather than lines, so that a changed line ending or encoding counts as a
    // difference as well.
    QByteArray type_file_bytes() const
    {
        QByteArray bytes;
        platform::read_file(pf.file(QStringLiteral("database/cpstyle.txt")), bytes);
        return bytes;
    }

    // Call it after the type and draw files are in place, since the forms are created from what
    // the folder holds then. Messages given while starting are cleared, so later checks see those
    // of the switch alone.
    void start()
    {
        shell::create_forms({pf.path(), false});
        f_main->show();
        vztest::responder().clear();
    }

    // Runs the switch with `in_dialog` acting on the dialog; the dialog's own result is returned.
    void run_switch(const std::function<void(Tf_cpstyle&)>& in_dialog)
    {
        // The hook is queued before the action is triggered because the dialog is modal: trigger()
        // does not return until the dialog is done, so the clicks have to come from inside it.
        vztest::responder().modal_hooks.push_back([in_dialog](QDialog& d) {
            EXPECT_EQ(&d, f_cpstyle);
            in_dialog(static_cast<Tf_cpstyle&>(d));
            return d.result();
        });
        f_main->n_cpstyle->trigger();
        // A hook still queued means the dialog never came up; without this check the expectations
        // inside `in_dialog` would be skipped unnoticed.
        EXPECT_TRUE(vztest::responder().modal_hooks.empty());
    }
    // In this dialog Button1 saves the edited type, Button2 carries out the switch and Button3
    // cancels. The name has to exist, as the result of the search is used at once.
    static void click(QDialog& d, const QString& name) { d.findChild<QAbstractButton*>(name)->click(); }
    static QLineEdit* edit(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    static QComboBox* combo(QDialog& d) { return d.findChild<QComboBox*>(QStringLiteral("combo_spec_fw")); }
    // The buttons count from 1 and the types from 0: radio(d, 4) is type 3.
    static QRadioButton* radio(QDialog& d, int n) { return d.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(n)); }

    // What describes the type in force.
    struct in_force {
        uint8_t type;
        QString caption;
        int32_t red_max, blue_max;
        bool has_blue;
        QString draw_file;
        int32_t draws, cursor;
        zone_bounds zones2, zones4;
        // Defaulted, so a member added to the struct joins the comparison by itself; now() must
        // then fill it.
        bool operator==(const in_force&) const = default;
    };
    // A snapshot taken before and after a switch. It gathers globals, the window caption and the
    // state of dm, so a rollback that misses one of them shows as a difference.
    static in_force now()
    {
        return {cur_cpstyle, f_main->windowTitle(), red_max, blue_max, has_blue, dm.getfilename(),
                dm.recordcount(), dm.recno(), zones2, zones4};
    }

    program_folder pf;
};

TEST_F(type_switch, a_start_type_of_three_opens_its_draw_file_with_its_caption_and_pools)
{
    edit_type_file([](QStringList& l) { l[0] = QStringLiteral("3"); });
    pf.write_draws(3, history());
    start();
    EXPECT_EQ(dm.getfilename(), pf.file(QStringLiteral("database/basedata3.rec")));
    EXPECT_EQ(dm.recordcount(), 2513);
    EXPECT_EQ(f_main->windowTitle(), QStringLiteral("自定义彩种3"));
    EXPECT_EQ((std::array{red_max, blue_max}), (std::array{36, 14}));
    // The first of two zones over 1..36 ends at 36 / 2 = 18, so the zones were split for this
    // type's pool and not for the 33 of type 0.
    EXPECT_EQ(zones2[1], 18);
    run_switch([](Tf_cpstyle& d) {
        EXPECT_TRUE(radio(d, 4)->isChecked());
        EXPECT_EQ(edit(d, "e_cpmm")->text(), QStringLiteral("自定义彩种3"));
        click(d, QStringLiteral("Button3"));
    });
    EXPECT_EQ(cur_cpstyle, 3);
}

TEST_F(type_switch, the_dialog_shows_the_type_names_and_follows_the_checked_type)
{
    edit_type_file([](QStringList& l) {
        // 1 + 4 * 7 = 29 is the name of type 7, and 4 + 4 * 3 = 16 on the next line is the flag of
        // type 3, here set to no special number.
        l[1 + 4 * 7] = QStringLiteral("七星彩");
        l[4 + 4 * 3] = QStringLiteral("0");
    });
    start();
    run_switch([](Tf_cpstyle& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("选六型彩种"));
        // A failed ASSERT leaves just this lambda, which is enough to keep the lines below from
        // using a missing button.
        for (int n = 1; n <= 11; ++n)
            ASSERT_NE(radio(d, n), nullptr) << n;
        EXPECT_EQ(radio(d, 1)->text(), QStringLiteral("双色球"));
        EXPECT_EQ(radio(d, 8)->text(), QStringLiteral("七星彩"));
        EXPECT_EQ(radio(d, 11)->text(), QStringLiteral("自定义彩种10"));
        EXPECT_TRUE(radio(d, 1)->isChecked());
        EXPECT_EQ(edit(d, "e_cpmm")->text(), QStringLiteral("双色球"));
        EXPECT_EQ(edit(d, "e_cpqs")->text(), QStringLiteral("33"));
        EXPECT_EQ(combo(d)->currentText(), QStringLiteral("16"));
        // One entry for each size from 10 to 40: 40 - 10 + 1 = 31.
        EXPECT_EQ(combo(d)->count(), 31);
        EXPECT_EQ(combo(d)->itemText(0), QStringLiteral("10"));
        EXPECT_TRUE(combo(d)->isEnabled());
        // Both check boxes must exist, though hidden, since the found pointer is used directly.
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("cb_hasspec"))->isVisible());
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("cb_run"))->isVisible());

        // A type without a special number shows its special pool disabled.
        radio(d, 4)->click();
        // Clicking a radio button already changes cur_cpstyle, before anything is confirmed.
        // Cancel therefore has to restore the old value, which the check after the dialog covers.
        EXPECT_EQ(cur_cpstyle, 3);
        EXPECT_EQ(edit(d, "e_cpmm")->text(), QStringLiteral("自定义彩种3"));
        EXPECT_EQ(edit(d, "e_cpqs")->text(), QStringLiteral("36"));
        EXPECT_EQ(combo(d)->currentText(), QStringLiteral("14"));
        EXPECT_FALSE(combo(d)->isEnabled());
        radio(d, 2)->click();
        EXPECT_TRUE(combo(d)->isEnabled());
        click(d, QStringLiteral("Button3"));
    });
    EXPECT_EQ(cur_cpstyle, 0);
}

TEST_F(type_switch, radio_four_then_cancel_leaves_everything_of_the_old_type_and_no_tab)
{
    start();
    f_main->n_zh->trigger();
    f_main->n_tjq->trigger();
    // Moves the cursor away from where opening the store puts it, so that a needless reopening on
    // cancel would show in recno.
    dm.moveby(-100);
    const in_force before = now();
    run_switch([](Tf_cpstyle& d) {
        // The tabs are already closed while the dialog is up, and cancelling does not bring them
        // back.
        EXPECT_TRUE(f_main->visible_sheets().isEmpty());
        radio(d, 5)->click();
        EXPECT_EQ(cur_cpstyle, 4);
        click(d, QStringLiteral("Button3"));
    });
    EXPECT_EQ(now(), before);
    EXPECT_EQ(cur_cpstyle, 0);
    EXPECT_TRUE(f_main->visible_sheets().isEmpty());
    EXPECT_EQ(f_main->open_tabs, 0);
    // The form itself stays open although its tab is hidden.
    EXPECT_TRUE(f_tjq->is_open());
    // Looking at type 4 must not create its draw file; that happens when the switch is confirmed.
    EXPECT_FALSE(QFileInfo::exists(pf.file(QStringLiteral("database/basedata4.rec"))));
}

TEST_F(type_switch, a_type_without_files_gets_its_draw_file_with_the_placeholder_draw)
{
    start();
    run_switch([](Tf_cpstyle& d) {
        radio(d, 6)->click();
        click(d, QStringLiteral("Button2"));
    });
    const QString file = pf.file(QStringLiteral("database/basedata5.rec"));
    EXPECT_EQ(QFileInfo(file).size(), 84);
    // With a single draw there are no nine earlier ones to step back over, so the cursor stands on
    // record 1.
    EXPECT_EQ(now(), (in_force{5, QStringLiteral("自定义彩种5"), 35, 16, true, file, 1, 1, zone_split(2, 1, 35),
                               zone_split(4, 1, 35)}));
    EXPECT_EQ(dm.record(1), default_drawrec());
    // 35 / 2 is 17.5, and the first zone ends at 17, leaving the larger half to the second.
    EXPECT_EQ(zones2[1], 17);
    // Switching changes the running type alone; the start type stays 0 in memory and, as the next
    // line checks, in the file.
    EXPECT_EQ(start_cpstyle, 0);
    EXPECT_EQ(type_file_lines()[0], QStringLiteral("0"));
    EXPECT_TRUE(f_main->visible_sheets().isEmpty());
    EXPECT_EQ(latest_draw, (std::array<int32_t, 7>{1, 2, 3, 4, 5, 6, 7}));  // the placeholder draw
}

TEST_F(type_switch, a_draw_file_with_numbers_outside_the_new_types_pools_is_named_once_and_kept)
{
    // Type 2 draws 1..30 and 1..10: the history of type 0 breaks those pools in most draws.
    pf.write_draws(2, history());
    const QString file = pf.file(QStringLiteral("database/basedata2.rec"));
    QByteArray before;
    platform::read_file(file, before);
    int damaged = 0, first = 0;
    // Works out the expected count and first position from the history itself, so the message is
    // checked without fixed numbers that would go stale when the history changes.
    for (size_t n = 0; n < history().size(); ++n) {
        const tdrawrec& r = history()[n];
        bool bad = r[tdrawrec::blue] > 10;
        for (int k = 0; k < 6; ++k)
            bad = bad || r[tdrawrec::red1 + k] > 30;
        // The postfix increment counts each bad draw, while the comparison holds for the first one
        // alone. Records are numbered from 1 in the message, hence n + 1.
        if (bad && damaged++ == 0)
            first = int(n) + 1;
    }
    // Also protects the index first - 1 below, which would be -1 if no draw were bad.
    ASSERT_GT(damaged, 0);
    start();
    run_switch([](Tf_cpstyle& d) {
        radio(d, 3)->click();
        click(d, QStringLiteral("Button2"));
    });
    EXPECT_EQ(vztest::responder().texts(),
              QStringList{QStringLiteral("数据文件“%1”中有%2条开奖记录已损坏，第一条是第%3条记录（期数%4）。"
                                         "这些记录原样保留，请在“数据更新”中修改或删除。")
                              .arg(file)
                              .arg(damaged)
                              .arg(first)
                              .arg(history()[size_t(first - 1)][tdrawrec::issue])});
    EXPECT_EQ(dm.recordcount(), int32_t(history().size()));
    QByteArray after;
    platform::read_file(file, after);
    // Reporting bad draws must not repair or drop them: the file is compared byte for byte.
    EXPECT_EQ(after, before);

    // Back on the built-in type, whose draws fit its pools: nothing to say.
    vztest::responder().clear();
    run_switch([](Tf_cpstyle& d) {
        radio(d, 1)->click();
        click(d, QStringLiteral("Button2"));
    });
    EXPECT_TRUE(vztest::responder().texts().isEmpty());
}

TEST_F(type_switch, the_cursor_stands_nine_draws_before_the_last_and_the_special_flag_follows_the_type)
{
    edit_type_file([](QStringList& l) { l[4 + 4 * 2] = QStringLiteral("0"); });
    pf.write_draws(2, history());
    start();
    // Starting places the cursor 12 before the last draw, at 2501, whereas a switch places it 9
    // before, at 2504.
    EXPECT_EQ(dm.recno(), 2513 - 12);
    run_switch([](Tf_cpstyle& d) {
        radio(d, 3)->click();
        click(d, QStringLiteral("Button2"));
    });
    // blue_max stays 10 although has_blue is false: the pool size is kept even when the type draws
    // no special number.
    EXPECT_EQ(now(), (in_force{2, QStringLiteral("自定义彩种2"), 30, 10, false,
                               pf.file(QStringLiteral("database/basedata2.rec")), 2513, 2504, zone_split(2, 1, 30),
                               zone_split(4, 1, 30)}));

    // Choosing the current type again reopens its store all the same.
    dm.first();
    run_switch([](Tf_cpstyle& d) {
        EXPECT_TRUE(radio(d, 3)->isChecked());
        click(d, QStringLiteral("Button2"));
    });
    // The cursor was on the first draw, so 2504 can come only from opening the store again.
    EXPECT_EQ(dm.recno(), 2504);

    run_switch([](Tf_cpstyle& d) {
        radio(d, 1)->click();
        click(d, QStringLiteral("Button2"));
    });
    EXPECT_EQ(now(), (in_force{0, QStringLiteral("双色球"), 33, 16, true, pf.file(QStringLiteral("database/basedata0.rec")),
                               2513, 2504, zone_split(2, 1, 33), zone_split(4, 1, 33)}));
}

TEST_F(type_switch, renaming_type_two_changes_its_radio_caption_at_once_and_line_ten_of_the_file)
{
    start();
    const QStringList before = type_file_lines();
    run_switch([](Tf_cpstyle& d) {
        radio(d, 3)->click();
        edit(d, "e_cpmm")->setText(QStringLiteral("大乐透"));
        // The blanks around 35 must not reach the file: the line expected below is the bare
        // number.
        edit(d, "e_cpqs")->setText(QStringLiteral(" 35 "));
        combo(d)->setCurrentText(QStringLiteral("12"));
        click(d, QStringLiteral("Button1"));
        EXPECT_EQ(radio(d, 3)->text(), QStringLiteral("大乐透"));
        EXPECT_TRUE(vztest::responder().log.empty());
        click(d, QStringLiteral("Button3"));
    });
    EXPECT_TRUE(same_type(cpstyles[2], {QStringLiteral("大乐透"), 35, 12, 1}));
    QStringList expected = before;
    expected[9] = QStringLiteral("大乐透");
    expected[10] = QStringLiteral("35");
    expected[11] = QStringLiteral("12");
    EXPECT_EQ(type_file_lines(), expected);
    EXPECT_EQ(type_file_lines().size(), 46);  // 45 lines, each ended
    // The edit alone changes nothing of the running type; cancelling keeps the edit.
    EXPECT_EQ(cur_cpstyle, 0);
    EXPECT_EQ(f_main->windowTitle(), QStringLiteral("双色球"));
    EXPECT_EQ(red_max, 33);

    // Shown again, the dialog carries the new name.
    run_switch([](Tf_cpstyle& d) {
        EXPECT_EQ(radio(d, 3)->text(), QStringLiteral("大乐透"));
        click(d, QStringLiteral("Button3"));
    });
}

TEST_F(type_switch, refused_pool_sizes_change_neither_the_table_nor_the_file)
{
    start();
    const QByteArray file_before = type_file_bytes();
    // A copy, not a reference, so that it keeps the old values if the table is changed.
    const tcpstyle type_before = cpstyles[2];
    struct row {
        const char* main;
        const char* special;
        const char* message;
    };
    static const row rows[] = {
        {"41", "12", "彩种范围必须是6到40之间的整数。"},   {"5", "12", "彩种范围必须是6到40之间的整数。"},
        {"三十", "12", "彩种范围必须是6到40之间的整数。"}, {"", "12", "彩种范围必须是6到40之间的整数。"},
        {"35", "9", "蓝号取值范围必须是10到40之间的整数。"}, {"35", "41", "蓝号取值范围必须是10到40之间的整数。"},
        {"35", "十二", "蓝号取值范围必须是10到40之间的整数。"},
    };
    run_switch([&](Tf_cpstyle& d) {
        radio(d, 3)->click();
        for (const row& r : rows) {
            SCOPED_TRACE(testing::Message() << "'" << r.main << "' '" << r.special << "'");
            // Cleared for each row, so that the single expected message belongs to this row and
            // not to an earlier one.
            vztest::responder().log.clear();
            // The name is valid and new in each attempt; a bad pool size must hold it back too,
            // leaving no half-saved type.
            edit(d, "e_cpmm")->setText(QStringLiteral("改名"));
            edit(d, "e_cpqs")->setText(QString::fromUtf8(r.main));
            combo(d)->setCurrentText(QString::fromUtf8(r.special));
            click(d, QStringLiteral("Button1"));
            EXPECT_EQ(vztest::responder().texts(), QStringList{QString::fromUtf8(r.message)});
            EXPECT_TRUE(same_type(cpstyles[2], type_before));
            EXPECT_EQ(radio(d, 3)->text(), QStringLiteral("自定义彩种2"));
            EXPECT_EQ(type_file_bytes(), file_before);
        }
        click(d, QStringLiteral("Button3"));
    });
}

TEST_F(type_switch, a_type_file_that_cannot_be_written_keeps_the_table_as_the_file_has_it)
{
    start();
    const tcpstyle type_before = cpstyles[2];
    // A folder in the file's place: the new text cannot be put there.
    ASSERT_TRUE(QFile::remove(pf.file(QStringLiteral("database/cpstyle.txt"))));
    // The inner folder x keeps the one named cpstyle.txt from being empty, so it cannot be removed
    // the way an empty folder could.
    ASSERT_TRUE(QDir(pf.path()).mkpath(QStringLiteral("database/cpstyle.txt/x")));
    run_switch([](Tf_cpstyle& d) {
        radio(d, 3)->click();
        edit(d, "e_cpmm")->setText(QStringLiteral("大乐透"));
        click(d, QStringLiteral("Button1"));
        // ASSERT, because the next line indexes log[0]; on failure the lambda ends here.
        ASSERT_EQ(vztest::responder().log.size(), 1u);
        EXPECT_TRUE(vztest::responder().log[0].text.startsWith(QStringLiteral("无法保存彩种文件“")) &&
                    vztest::responder().log[0].text.endsWith(QStringLiteral("彩种设置没有保存。")))
            << vztest::responder().log[0].text.toStdString();
        // The new caption must not appear when the save failed, or the dialog would show a name
        // that neither the table nor the file has.
        EXPECT_EQ(radio(d, 3)->text(), QStringLiteral("自定义彩种2"));
        click(d, QStringLiteral("Button3"));
    });
    EXPECT_TRUE(same_type(cpstyles[2], type_before));
}

TEST_F(type_switch, a_draw_file_that_can_neither_be_opened_nor_created_refuses_the_switch)
{
    start();
    // As in the cancel test, an unusual cursor position makes a reopened store visible in the
    // comparison.
    dm.moveby(-50);
    const in_force before = now();
    // A folder in the draw file's place can be neither read nor replaced.
    ASSERT_TRUE(QDir(pf.path()).mkpath(QStringLiteral("database/basedata6.rec")));
    run_switch([](Tf_cpstyle& d) {
        radio(d, 7)->click();
        click(d, QStringLiteral("Button2"));
    });
    // A folder is there and cannot be read: the switch says so, with the reason.
    EXPECT_EQ(vztest::responder().texts(),
              QStringList{QStringLiteral("无法读取数据文件“%1”：同名的文件夹占了它的位置。文件保持原样，彩种没有切换。")
                              .arg(pf.file(QStringLiteral("database/basedata6.rec")))});
    EXPECT_EQ(now(), before);
    // Reads the last draw of type 0 to show that the old store still delivers its records, not
    // just its name and count.
    EXPECT_EQ(dm.record(2513)[tdrawrec::issue], 2020003);
    EXPECT_TRUE(f_main->visible_sheets().isEmpty());

    // The refusal leaves the switch usable.
    run_switch([](Tf_cpstyle& d) {
        // The dialog opens on type 0 again, so the refused choice of type 6 was not kept.
        EXPECT_TRUE(radio(d, 1)->isChecked());
        radio(d, 6)->click();
        click(d, QStringLiteral("Button2"));
    });
    EXPECT_EQ(cur_cpstyle, 5);
    // Type 5 had no file, so it gets one with the placeholder draw as its single record.
    EXPECT_EQ(dm.recordcount(), 1);
}

} // namespace
