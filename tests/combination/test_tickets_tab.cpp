// The two-zone ticket page as the user drives it: pairing, the number dialog, the ticket and
// print files, the prediction row and the prize check with its summary.
#include "test_getchoice_support.h"

#include "combination/u_checkreward.h"
#include "combination/u_xgzh.h"
#include "combination/u_zh.h"
#include "core/random.h"
#include "platform/host.h"
#include "platform/shell.h"
#include "platform/string_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The two dialogs are shared by the whole suite, while each test gets its own page and history.
// Dialogs and file choices are answered from queues in the responder, so a test must queue its
// answer before it clicks the button that asks for it.
class tickets_tab : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        screen_width = 1024;
        screen_height = 768;
        f_xgzh = new Tf_xgzh;
        f_checkreward = new Tf_checkreward;
    }
    static void TearDownTestSuite()
    {
        delete f_checkreward;
        delete f_xgzh;
        // The globals are cleared after the delete, so that they do not point to destroyed
        // dialogs.
        f_checkreward = nullptr;
        f_xgzh = nullptr;
    }
    void SetUp() override
    {
        // The history comes first, because its folder becomes exe_dir before the page is built.
        // The slash is added because file names are appended to exe_dir directly.
        history = std::make_unique<choicetest::history_in_dm>();
        saved_exe_dir = exe_dir;
        exe_dir = history->folder.path() + u'/';
        f = std::make_unique<Tf_zh>();
        vztest::responder().clear();
        // The callback holds this fixture, so TearDown has to remove it before the fixture goes.
        // Only the text of panel 0 is kept.
        platform::host().set_panel_text = [this](int panel, const QString& text) {
            if (panel == 0)
                panel0 = text;
        };
    }
    void TearDown() override
    {
        // The hooks go first, so nothing can call into the test while the page is destroyed. The
        // page then goes before the history, the reverse of SetUp.
        platform::host().set_panel_text = nullptr;
        platform::set_shell_hook(nullptr);
        f.reset();
        history.reset();
        exe_dir = saved_exe_dir;
    }
    void reds(int n)
    {
        // Results are put straight into the page, without any filtering. The entries start at 1,
        // so the first has 7 as its sixth number, and the 28th has 6.
        for (int i = 1; i <= n; ++i)
            f->results[size_t(i)] = {1, 2, 3, 4, 5, uint8_t(6 + i % 28)};
        f->resultcount = n;
    }
    void specials(std::initializer_list<int> b)
    {
        f->bluecount = 0;
        // The count is raised before it is used as an index, so entries start at 1 and bluecount
        // ends as the number of blues.
        for (int x : b)
            f->blues[size_t(++f->bluecount)] = uint8_t(x);
    }
    static std::array<QLineEdit*, 7> number_edits(QDialog& d)
    {
        // Two dialogs are served: the prize check names its boxes me_hm1 to me_hm7, the ticket
        // dialog me_red1 to me_red6 and me_blue. The presence of me_hm1 tells which one is open.
        const bool prize = d.findChild<QLineEdit*>(QStringLiteral("me_hm1")) != nullptr;
        std::array<QLineEdit*, 7> edits{};
        for (int i = 0; i < 7; ++i) {
            const QString name = prize ? QStringLiteral("me_hm%1").arg(i + 1)
                                       : (i < 6 ? QStringLiteral("me_red%1").arg(i + 1) : QStringLiteral("me_blue"));
            edits[size_t(i)] = d.findChild<QLineEdit*>(name);
            EXPECT_NE(edits[size_t(i)], nullptr) << name.toStdString();
        }
        return edits;
    }
    // Each text typed key by key into its edit of the dialog.
    static void type_into(QDialog& d, const std::array<const char*, 7>& texts)
    {
        // Keyboard focus needs an active window, and a test run may not give the dialog that by
        // itself.
        QApplication::setActiveWindow(&d);
        const auto edits = number_edits(d);
        for (size_t i = 0; i < 7; ++i) {
            edits[i]->setFocus();
            edits[i]->selectAll();
            // The old text is deleted first, so an edit dialog that opens with numbers in it does
            // not mix them with the typed ones.
            QTest::keyClick(edits[i], Qt::Key_Delete);
            edits[i]->setCursorPosition(0);
            QTest::keyClicks(edits[i], QString::fromLatin1(texts[i]));
        }
    }
    // The next number dialog gets these seven texts and OK (or Cancel when `ok` is false); an OK
    // the dialog refuses is followed by Cancel. `refused` tells whether it was.
    void type_numbers(std::array<const char*, 7> texts, bool ok = true, bool* refused = nullptr)
    {
        // The hook runs later, inside the click that opens the dialog, so the texts are captured
        // by value. The variable behind `refused` must still exist at that moment.
        vztest::responder().modal_hooks.push_back([texts, ok, refused](QDialog& d) {
            type_into(d, texts);
            QPushButton* b = d.findChild<QPushButton*>(ok ? QStringLiteral("b_ok") : QStringLiteral("b_cancel"));
            b->click();
            // A dialog still visible after the click has turned its input down. This must be read
            // before the Cancel below hides it.
            if (refused)
                *refused = d.isVisible();
            if (d.isVisible())
                d.findChild<QPushButton*>(QStringLiteral("b_cancel"))->click();
            return d.result();
        });
    }
    // The column comes first. Row 0 is the heading, so ticket i is in row i. Column 0 has the
    // label, 1 to 6 the reds, 7 the special number and 8, after a prize check, the level.
    QString cell(int col, int row) const { return f->sg_sqzh->cell(col, row); }
    QStringList grid_row(int row) const { return f->sg_sqzh->row_texts(row); }

    std::unique_ptr<choicetest::history_in_dm> history;
    std::unique_ptr<Tf_zh> f;
    QString saved_exe_dir, panel0;
};

TEST_F(tickets_tab, pairing_styles_messages_and_status)
{
    reds(5);
    specials({3, 9});
    f->b_kszh->click();
    ASSERT_EQ(f->ticketcount, 5);
    const int expected_blue[] = {3, 9, 3, 9, 3};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(cell(7, i), QStringLiteral("%1").arg(expected_blue[i - 1], 2, 10, QLatin1Char('0')));
    EXPECT_EQ(cell(0, 1), QStringLiteral("第1条"));
    EXPECT_EQ(cell(6, 1), QStringLiteral("07"));
    f->cb_sqzh_style->setCurrentText(QStringLiteral("全组合匹配"));
    f->b_kszh->click();
    EXPECT_EQ(f->ticketcount, 10);
    EXPECT_EQ(panel0, QStringLiteral("超强组号  已得到双区组合数有10个"));
    // Ten tickets and the heading row.
    EXPECT_EQ(f->sg_sqzh->row_count(), 11);

    struct row {
        int reds;
        std::initializer_list<int> blues;
        const char* style;
        const char* message;
    };
    // The limits are tried through the page itself: 10000 reds with 6 specials would make 60000
    // tickets, above the 50000 allowed.
    const row rows[] = {
        {60000, {1}, "顺序匹配", "双区组合后得到的注数不能超过50000条，请缩小过滤范围"},
        {60000, {1}, "随机匹配", "双区组合后得到的注数不能超过50000条，请缩小过滤范围"},
        {10000, {1, 2, 3, 4, 5, 6}, "全组合匹配", "双区组合后得到的注数不能超过50000条，请缩小过滤范围"},
        {0, {1}, "顺序匹配", "主区没有过滤结果，请先在主区号码中得出过滤结果"},
        {5, {}, "顺序匹配", "副区没有过滤结果，请先在副区号码中得出过滤结果"},
    };
    for (const row& r : rows) {
        reds(r.reds);
        specials(r.blues);
        f->cb_sqzh_style->setCurrentText(QString::fromUtf8(r.style));
        // Earlier messages are cleared, so that last_text can only come from this click.
        vztest::responder().clear();
        f->b_kszh->click();
        EXPECT_EQ(vztest::responder().last_text(), QString::fromUtf8(r.message)) << r.reds;
        // The 10 tickets of the full pairing above must outlast each refusal.
        EXPECT_EQ(f->ticketcount, 10) << "tickets kept";
    }
    reds(10000);
    specials({1, 2, 3, 4, 5, 6});
    f->cb_sqzh_style->setCurrentText(QStringLiteral("顺序匹配"));
    f->b_kszh->click();
    EXPECT_EQ(f->ticketcount, 10000);
    // A style that is none of the three leaves an empty list instead of keeping the 10000 tickets
    // from before.
    f->cb_sqzh_style->setCurrentText(QStringLiteral("随意"));
    f->b_kszh->click();
    EXPECT_EQ(f->ticketcount, 0);

    seed_random(3);
    // The amount typed here decides how many random tickets are made.
    f->me_zh_jxzh->setText(QStringLiteral("25"));
    f->b_zh_jxhm->click();
    EXPECT_EQ(f->ticketcount, 25);
}

TEST_F(tickets_tab, hand_edits_are_checked)
{
    // With no ticket selected, each of the three buttons answers with its own message.
    f->Button4->click();
    EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("请先在上边的列表中选择一组需要修改的号码"));
    f->Button1->click();
    EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("请先在上边的列表中选择一组需要删除的号码"));
    f->Button9->click();
    EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("请先在上边的列表中选择一组号码"));

    // A repeated number is told while the dialog stays open with every box as typed, the focus
    // on the repeating box.
    vztest::responder().clear();
    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        type_into(d, {"12", "3", "33", "3", "20", "28", "7"});
        d.findChild<QPushButton*>(QStringLiteral("b_ok"))->click();
        // The message names the later box first, the fourth against the second, as both hold 3.
        // Comparing the whole list also shows that nothing else was told.
        EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("主码四与主码二重复了：3，六个号码必须互不相同")});
        EXPECT_TRUE(d.isVisible());
        const auto edits = number_edits(d);
        const char* const kept[] = {"12", "3", "33", "3", "20", "28", "7"};
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(edits[i]->text(), QString::fromLatin1(kept[i])) << i;
        EXPECT_TRUE(edits[3]->hasFocus());
        // Mended in place, the same dialog adds the ticket.
        edits[3]->selectAll();
        // The selected 3 is overwritten by 1, so the six numbers now differ and the second OK
        // closes the dialog.
        QTest::keyClicks(edits[3], QStringLiteral("1"));
        d.findChild<QPushButton*>(QStringLiteral("b_ok"))->click();
        return d.result();
    });
    f->Button5->click();
    ASSERT_EQ(f->ticketcount, 1);
    // The grid keeps the typed order and pads to two digits: 3 is shown as 03.
    EXPECT_EQ(grid_row(1), (QStringList{"第1条", "12", "03", "33", "01", "20", "28", "07"}));
    f->sg_sqzh->set_row(1);
    f->Button1->click();
    ASSERT_EQ(f->ticketcount, 0);

    bool refused = false;
    // The dialog refuses six equal numbers, and the hook then cancels it, so no ticket is added.
    type_numbers({"05", "05", "05", "05", "05", "05", "07"}, true, &refused);
    f->Button5->click();
    EXPECT_TRUE(refused);
    EXPECT_EQ(f->ticketcount, 0);
    EXPECT_TRUE(vztest::responder().last_text().contains(QStringLiteral("重复")));
    type_numbers({"12", "3", "33", "1", "20", "28", "7"});
    f->Button5->click();
    type_numbers({"1", "2", "3", "4", "5", "6", "16"});
    f->Button5->click();
    ASSERT_EQ(f->ticketcount, 2);
    EXPECT_EQ(grid_row(1), (QStringList{"第1条", "12", "03", "33", "01", "20", "28", "07"}));

    f->sg_sqzh->set_row(1);
    // The dialog opens with the selected ticket. Its boxes show plain numbers, so the special
    // number is 7 here but 07 in the grid.
    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("me_red1"))->text(), QStringLiteral("12"));
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("me_blue"))->text(), QStringLiteral("7"));
        // Only the second number is out of range. After the refusal and Cancel the row must still
        // show 03.
        type_into(d, {"12", "34", "33", "1", "20", "28", "7"});
        d.findChild<QPushButton*>(QStringLiteral("b_ok"))->click();
        EXPECT_TRUE(d.isVisible());
        d.findChild<QPushButton*>(QStringLiteral("b_cancel"))->click();
        return d.result();
    });
    f->Button4->click();
    EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("主码二必须在1到33之间"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("03")) << "unchanged";

    // The prediction row takes the ticket, ascending, with its special number.
    f->Button9->click();
    // The prediction is the last record. The ticket 12 3 33 1 20 28 is sorted on the way in, so
    // red1 is 1 and red6 is 33. It is read before Button8 takes the row out again.
    const tdrawrec& p = dm.record(dm.recordcount());
    EXPECT_EQ(p[tdrawrec::issue], prediction_issue);
    EXPECT_EQ(p[tdrawrec::red1], 1);
    EXPECT_EQ(p[tdrawrec::red6], 33);
    EXPECT_EQ(p[tdrawrec::blue], 7);
    EXPECT_NE(choicetest::file_bytes(history->path), history->saved);
    // Removing the prediction must give back the history file byte for byte, not just the same
    // number of records.
    f->Button8->click();
    EXPECT_EQ(choicetest::file_bytes(history->path), history->saved);

    // Row 1 is still selected, so its ticket is deleted and the second one, with special number
    // 16, moves up.
    f->Button1->click();
    ASSERT_EQ(f->ticketcount, 1);
    EXPECT_EQ(cell(7, 1), QStringLiteral("16"));
}

TEST_F(tickets_tab, ticket_and_print_files)
{
    reds(3);
    specials({7});
    f->b_kszh->click();
    const QString name = history->folder.file(QStringLiteral("mine"));
    // The chosen name has no extension, and the page adds .txt when it saves.
    vztest::responder().files.push_back(name);
    f->Button2->click();
    EXPECT_EQ(choicetest::file_bytes(name + QStringLiteral(".txt")),
              QByteArray("01 02 03 04 05 07 07 \r\n01 02 03 04 05 08 07 \r\n01 02 03 04 05 09 07 \r\n"));

    const QString bad = history->folder.file(QStringLiteral("bad.txt"));
    ASSERT_EQ(platform::save_file(bad, "01 02 03 04 05 34 07\n01 02 03 04 05 06 07\n01 02 03 04 05 06\n"), QString());
    vztest::responder().files.push_back(bad);
    f->Button3->click();
    EXPECT_TRUE(vztest::responder().last_text().contains(QStringLiteral("第1、3行")));
    EXPECT_EQ(f->ticketcount, 3);

    // The count is set to 0, so that the three tickets found afterwards must come from the file.
    f->ticketcount = 0;
    vztest::responder().files.push_back(name + QStringLiteral(".txt"));
    f->Button3->click();
    ASSERT_EQ(f->ticketcount, 3);
    EXPECT_EQ(cell(6, 3), QStringLiteral("09"));

    QString opened;
    // The hook records the request and returns true, so the test can see what would be opened.
    platform::set_shell_hook([&](const QString& kind, const QString& target) {
        opened = kind + u' ' + target;
        return true;
    });
    f->b_zh_print->click();
    // exe_dir points to the test's own folder, so the print file is written there.
    const QString print = exe_dir + QStringLiteral("temppadnote.txt");
    EXPECT_EQ(opened, QStringLiteral("file ") + print);
    QString text;
    ASSERT_TRUE(platform::read_text_file(print, text));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("记录号          红号一  红号二  红号三  红号四  红号五  红号六  蓝号"));
    EXPECT_EQ(lines[1], QStringLiteral("第1条             01      02      03      04      05      07      07"));
}

TEST_F(tickets_tab, prize_check_levels_sort_and_summary)
{
    type_numbers({"1", "2", "3", "20", "21", "22", "8"});    // 3 hits, no special: none
    f->Button5->click();
    type_numbers({"1", "20", "21", "22", "23", "24", "7"});  // 1 hit + special: 六等奖
    f->Button5->click();
    type_numbers({"4", "3", "2", "1", "20", "21", "7"});     // 4 hits + special: 四等奖
    f->Button5->click();
    type_numbers({"30", "20", "21", "22", "23", "24", "7"}); // 0 hits + special: 六等奖, after the first
    f->Button5->click();
    ASSERT_EQ(f->ticketcount, 4);

    // The drawn result goes into the prize-check dialog.
    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        // The draw is asked for in the shared dialog made in SetUpTestSuite. Rejecting it must
        // leave the grid at 8 columns, without levels.
        EXPECT_EQ(&d, f_checkreward);
        return int(QDialog::Rejected);
    });
    f->Button14->click();
    EXPECT_EQ(f->sg_sqzh->col_count(), 8) << "cancelled";
    // The draw is checked like a ticket, but this dialog labels its boxes 主号 where the ticket
    // dialog says 主码. A refused draw writes no summary.
    type_numbers({"05", "05", "05", "05", "05", "05", "07"});
    f->Button14->click();
    EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("主号二与主号一重复了：5，六个号码必须互不相同"));
    EXPECT_TRUE(f->m_reward->toPlainText().isEmpty());

    type_numbers({"1", "2", "3", "4", "5", "6", "7"});
    f->Button14->click();
    EXPECT_EQ(f->m_reward->toPlainText(),
              QStringLiteral("一等奖:0个;二等奖:0个;三等奖:0个;四等奖:1个;五等奖:0个;六等奖:2个;未中奖:1个"));
    // A successful check adds a ninth column for the levels.
    EXPECT_EQ(f->sg_sqzh->col_count(), 9);
    EXPECT_EQ(cell(8, 0), QStringLiteral("中奖情况"));
    const char* const levels[] = {"四等奖", "六等奖", "六等奖", "未中奖"};
    // The winners come first, best level on top. The ticket typed 4 3 2 1 still starts with 04,
    // because only the rows are sorted. The two 六等奖 tickets keep their entry order, 01 before 30.
    const char* const first[] = {"04", "01", "30", "01"};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(cell(8, i), QString::fromUtf8(levels[i - 1])) << i;
        EXPECT_EQ(cell(1, i), QString::fromLatin1(first[i - 1])) << i;
    }

    f->resize(1024, 690);
    f->show();
    f->p_hmzh->setCurrentWidget(f->ts_sqzh);
    // Pending events are handled first, so that the page is laid out and painted before the
    // picture is taken.
    QCoreApplication::processEvents();
    EXPECT_TRUE(choicetest::save_screenshot(*f, QStringLiteral("tickets_prizes.png")));

    // Showing the tickets anew drops the prize column, which brings the grid back to 8 columns.
    f->show_tickets();
    EXPECT_EQ(f->sg_sqzh->col_count(), 8);
    f->hide();
}

} // namespace
