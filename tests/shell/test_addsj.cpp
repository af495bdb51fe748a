// The graphical draw entry shown headless: boxes clicked by name, the slots, colours and the
// store read back.
#include "core/shared_state.h"
#include "platform/files.h"
#include "shell/u_addsj.h"
#include "shell/u_gxsjq.h"
#include "test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// The printer has to stand in QString's own namespace, where googletest looks it up by argument
// type; these macros open that namespace when Qt is built inside one.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Each test starts with one stored draw, issue 2009001, so a draw it adds is record 2. Pools and
// store are globals shared with the dialog, which is why they are set before it is created.
class addsj_test : public testing::Test {
protected:
    vztest::temp_folder tmp;
    QString draw_file;
    Tf_addsj* a = nullptr;

    void SetUp() override
    {
        red_max = 33;
        blue_max = 16;
        has_blue = true;
        draw_file = tmp.file(QStringLiteral("basedata0.rec"));
        // Named before the draw is posted, because later tests read this file to see what reached
        // the disk.
        dm.setfilename(draw_file);
        dm.setrecordcount(0);
        dm.append();
        const int32_t first[] = {2009001, 5, 10, 15, 20, 25, 30, 16};
        for (int i = 0; i < 8; ++i)
            dm.setfieldvalue(i, first[i]);
        ASSERT_TRUE(dm.post());
        a = f_addsj = new Tf_addsj;
    }

    void TearDown() override
    {
        // The store outlives the fixture, so after the dialog is gone it is parted from the temp
        // file and emptied for the next test.
        delete a;
        f_addsj = nullptr;
        dm.setfilename(QString());
        dm.setrecordcount(0);
    }

    // Shown as a caller shows it, without blocking: the show handler lays out and resets.
    void show(uint8_t mode, const QString& issue)
    {
        a->addmode = mode;
        a->e_qs->setText(issue);
        a->show();
    }

    // Looks a box up by object name instead of through number_boxes; the first test proves that
    // both lead to the same label.
    QLabel* box(int n) { return a->findChild<QLabel*>(QStringLiteral("number_box%1").arg(n)); }
    QLabel* slot(int n) { return a->findChild<QLabel*>(QStringLiteral("result_slot%1").arg(n)); }
    void click_box(int n) { QTest::mouseClick(box(n), Qt::LeftButton); }
    void click_boxes(std::initializer_list<int> ns)
    {
        for (int n : ns)
            click_box(n);
    }
    // Slots count from 1. The default of 7 covers the six main numbers and the special one; pass 6
    // to leave the special one out.
    QStringList slot_texts(int upto = 7)
    {
        QStringList out;
        for (int n = 1; n <= upto; ++n)
            out << slot(n)->text();
        return out;
    }

    // Records count from 1, so recordcount() is itself the number of the last one. The eight
    // fields are the issue, six main numbers and the special number; mark and value are not among
    // them and need their own checks.
    static std::array<int32_t, 8> last_draw()
    {
        std::array<int32_t, 8> out{};
        for (int i = 0; i < 8; ++i)
            out[size_t(i)] = dm.record(dm.recordcount())[i];
        return out;
    }
};

// Nothing has been shown yet, so this is the state the constructor leaves: all 40 boxes exist but
// are hidden, and the slots are empty.
TEST_F(addsj_test, CreatedBoxesSlotsAndColours)
{
    EXPECT_EQ(a->windowTitle(), QStringLiteral("添加开奖数据"));
    EXPECT_EQ(a->size(), QSize(655, 407));
    EXPECT_EQ(a->color_normal, QColor(53, 191, 202));
    EXPECT_EQ(a->color_picked, QColor(227, 28, 199));
    EXPECT_EQ(a->color_hover, QColor(2, 253, 108));
    EXPECT_EQ(a->color_red_slot, QColor(255, 219, 247));
    EXPECT_EQ(a->color_special_slot, QColor(231, 239, 255));
    for (int n = 1; n <= 40; ++n) {
        ASSERT_NE(box(n), nullptr) << n;
        ASSERT_NE(slot(n), nullptr) << n;
        EXPECT_EQ(box(n), a->number_boxes[size_t(n)]);
        EXPECT_EQ(box(n)->parentWidget(), a->Panel1);
        EXPECT_EQ(slot(n)->parentWidget(), a->Panel2);
        // Padded to two digits, so box 7 reads "07" and box 40 reads "40".
        EXPECT_EQ(box(n)->text(), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(box(n)->size(), QSize(30, 30));
        EXPECT_EQ(box(n)->alignment(), Qt::AlignCenter);
        EXPECT_EQ(Tf_addsj::color_of(box(n)), a->color_normal);
        // The first six slots have the main number colour, and from the seventh on they have the
        // special one.
        EXPECT_EQ(Tf_addsj::color_of(slot(n)), n <= 6 ? a->color_red_slot : a->color_special_slot);
        EXPECT_TRUE(slot(n)->text().isEmpty());
        EXPECT_TRUE(box(n)->isHidden());
    }
    for (const char* name : {"b_add", "b_reset", "b_cancel"})
        EXPECT_NE(a->findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(a->b_add->text(), QStringLiteral("添加"));
    EXPECT_EQ(a->b_reset->text(), QStringLiteral("重置"));
    EXPECT_EQ(a->b_cancel->text(), QStringLiteral("取消"));
    EXPECT_EQ(a->l_qs->text(), QStringLiteral("期数:"));
}

TEST_F(addsj_test, LayoutRule)
{
    show(0, QString());
    // 4 rows of 10 on show, slots 1 row of 7.
    for (int n = 1; n <= 40; ++n) {
        // Boxes are 30 wide on a pitch of 35 with a margin of 2. Number 23 falls in row 3, column
        // 3, and so stands at 35 * 3 - 33 = 72 both ways.
        const int row = (n - 1) / 10 + 1, col = (n - 1) % 10 + 1;
        EXPECT_EQ(box(n)->pos(), QPoint(35 * col - 33, 35 * row - 33)) << n;
        EXPECT_FALSE(box(n)->isHidden()) << n;
    }
    // The panel ends 2 pixels past the last box: box 40 starts at 317, 107, adding 30 gives 347,
    // 137, and the margin makes 349 by 139.
    EXPECT_EQ(a->Panel1->size(), QSize(349, 139));
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(slot(n)->pos(), QPoint(35 * n - 33, 2));
        EXPECT_FALSE(slot(n)->isHidden());
    }
    for (int n = 8; n <= 40; ++n)
        EXPECT_TRUE(slot(n)->isHidden()) << n;
    EXPECT_EQ(a->Panel2->size(), QSize(244, 34));

    // Three rows of seven leave 21 boxes on show. Box 8 opens the second row, and those from 22 on
    // must be hidden again although the first layout showed them.
    a->layout_number_boxes(3, 7);
    EXPECT_EQ(box(8)->pos(), QPoint(2, 37));
    EXPECT_EQ(box(21)->pos(), QPoint(35 * 7 - 33, 35 * 3 - 33));
    EXPECT_FALSE(box(21)->isHidden());
    EXPECT_TRUE(box(22)->isHidden());
    EXPECT_TRUE(box(40)->isHidden());
    EXPECT_EQ(a->Panel1->size(), QSize(35 * 7 - 1, 35 * 3 - 1));
}

TEST_F(addsj_test, PicksFillTheSlotsAscending)
{
    show(0, QStringLiteral("2009002"));
    // next_slot is the slot the next pick fills: 1 to 6 while main numbers are chosen, 7 for the
    // special number, 8 once the entry is complete.
    EXPECT_EQ(a->next_slot, 1);
    click_boxes({15, 3, 27, 8, 33, 1});
    // The slots are ordered by value and not by click: 15 came first but stands fourth.
    EXPECT_EQ(slot_texts(6).join(u' '), QStringLiteral("01 03 08 15 27 33"));
    EXPECT_EQ(a->next_slot, 7);
    for (int n : {15, 3, 27, 8, 33, 1}) {
        EXPECT_EQ(a->red_picked[size_t(n)], 1) << n;
        EXPECT_EQ(Tf_addsj::color_of(box(n)), a->color_picked) << n;
    }
    // The next click is the special number, which may repeat a main number.
    click_box(15);
    EXPECT_EQ(slot(7)->text(), QStringLiteral("15"));
    // Main and special picks are kept in separate arrays, which is what lets 15 be marked in both.
    EXPECT_EQ(a->special_picked[15], 1);
    EXPECT_EQ(a->next_slot, 8);
    // Complete: further clicks change nothing.
    click_box(20);
    EXPECT_EQ(Tf_addsj::color_of(box(20)), a->color_normal);
    EXPECT_EQ(slot_texts().join(u' '), QStringLiteral("01 03 08 15 27 33 15"));
    EXPECT_EQ(a->next_slot, 8);
}

TEST_F(addsj_test, NumbersOutsideThePoolsAreNotPicked)
{
    show(0, QStringLiteral("2009002"));
    // Box 34 exists because 40 are always made, but it lies beyond red_max, which is 33 here. The
    // click must leave colour, pick and slot as they were.
    click_box(34);
    EXPECT_EQ(Tf_addsj::color_of(box(34)), a->color_normal);
    EXPECT_EQ(a->red_picked[34], 0);
    EXPECT_EQ(a->next_slot, 1);
    // A repeated main number is picked once.
    click_boxes({12, 12});
    // The second click on 12 neither takes another slot nor undoes the first.
    EXPECT_EQ(a->next_slot, 2);
    click_boxes({1, 2, 3, 4});
    EXPECT_EQ(a->next_slot, 6);
    // The sixth main number after 12, 1, 2, 3 and 4; from here on clicks are measured against
    // blue_max.
    click_box(5);
    EXPECT_EQ(a->next_slot, 7);
    // In the special phase 20 is beyond 16; a hovered box gets its hover colour back.
    a->label1MouseMove(20);
    click_box(20);
    EXPECT_EQ(Tf_addsj::color_of(box(20)), a->color_hover);
    EXPECT_EQ(a->next_slot, 7);
    EXPECT_TRUE(slot(7)->text().isEmpty());
}

TEST_F(addsj_test, HoverColoursOnlyUnpickedBoxes)
{
    show(0, QStringLiteral("2009002"));
    // The events are sent straight to the box, so the outcome does not depend on where a real
    // pointer stands.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box(9), &move);
    EXPECT_EQ(Tf_addsj::color_of(box(9)), a->color_hover);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(box(9), &leave);
    EXPECT_EQ(Tf_addsj::color_of(box(9)), a->color_normal);

    click_box(9);
    QCoreApplication::sendEvent(box(9), &move);
    EXPECT_EQ(Tf_addsj::color_of(box(9)), a->color_picked);
    // Leaving must restore the normal colour only on a box that is not picked; otherwise a chosen
    // number would look free as soon as the pointer moved on.
    QCoreApplication::sendEvent(box(9), &leave);
    EXPECT_EQ(Tf_addsj::color_of(box(9)), a->color_picked);
}

TEST_F(addsj_test, ResetStartsAgainWithTheSameIssue)
{
    show(0, QStringLiteral("2009002"));
    click_boxes({1, 2, 3, 4, 5, 6, 7});
    QTest::mouseClick(a->b_reset, Qt::LeftButton);
    EXPECT_EQ(a->next_slot, 1);
    // Seven empty strings: the special slot is cleared along with the six main ones.
    EXPECT_EQ(slot_texts(), QStringList(7, QString()));
    for (int n = 1; n <= 40; ++n) {
        EXPECT_EQ(Tf_addsj::color_of(box(n)), a->color_normal) << n;
        EXPECT_EQ(a->red_picked[size_t(n)] + a->special_picked[size_t(n)], 0) << n;
    }
    EXPECT_EQ(a->e_qs->text(), QStringLiteral("2009002"));
    // A full second entry, clicked in descending order, shows that no pick or slot of the first
    // one lingers.
    click_boxes({33, 32, 31, 30, 29, 28, 16});
    EXPECT_EQ(slot_texts().join(u' '), QStringLiteral("28 29 30 31 32 33 16"));

    // Every showing starts from a reset.
    a->hide();
    // The dialog was hidden first because show() on a visible widget sends no show event, and the
    // reset hangs on that event.
    show(0, QStringLiteral("2009002"));
    EXPECT_EQ(a->next_slot, 1);
    EXPECT_TRUE(slot(1)->text().isEmpty());
}

TEST_F(addsj_test, AddAppendsTheDrawAndClosesWithOk)
{
    show(0, QStringLiteral("2009002"));
    click_boxes({15, 3, 27, 8, 33, 1, 9});
    QTest::mouseClick(a->b_add, Qt::LeftButton);
    // An accepted draw is stored without any message.
    EXPECT_TRUE(vztest::responder().log.empty());
    EXPECT_EQ(a->result(), QDialog::Accepted);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(dm.recordcount(), 2);
    // The issue, then the main numbers sorted, then the special 9, which stays last although it is
    // smaller than three of them.
    EXPECT_EQ(last_draw(), (std::array<int32_t, 8>{2009002, 1, 3, 8, 15, 27, 33, 9}));
    // A second store reads the file afresh, so the draw is proved to be on disk and not just in
    // the memory of dm.
    t_s_dm disk;
    disk.setfilename(draw_file);
    ASSERT_TRUE(disk.open());
    ASSERT_EQ(disk.recordcount(), 2);
    EXPECT_EQ(disk.record(2)[tdrawrec::red1 + 3], 15);
}

TEST_F(addsj_test, AddRefusalsKeepTheDialogOpen)
{
    struct refusal {
        uint8_t mode;
        QString issue;
        int picks;
        QString message;
    };
    // Each row breaks one condition: an issue of six digits, a missing special number, no picks,
    // the issue SetUp stored, a text of seven characters that is no integer, and seven zeros,
    // which have the right length but are still refused.
    const refusal cases[] = {
        {0, "200900", 7, "期数必须是七位比如2009001"},
        {0, "2009002", 6, "本彩票中，添加的开奖数据不能少于7个"},
        {0, "2009002", 0, "本彩票中，添加的开奖数据不能少于7个"},
        {0, "2009001", 7, "数据库中已经存在此期的记录"},
        {1, "2009 02", 7, "“2009 02”不是有效的整数。"},
        {0, "0000000", 7, "期数必须是七位比如2009001"},
    };
    // The file as SetUp left it; each refusal must leave these bytes untouched.
    const QByteArray before = [&] {
        QByteArray b;
        platform::read_file(draw_file, b);
        return b;
    }();
    for (const refusal& c : cases) {
        // Cleared for each case, so that the log holds just the message of this one.
        vztest::responder().clear();
        a->hide();
        show(c.mode, c.issue);
        // Six main numbers and then 2 as the special one, all within the pools, so a case with
        // seven picks can fail only through its issue.
        const int picks[] = {4, 8, 12, 16, 20, 24, 2};
        for (int i = 0; i < c.picks; ++i)
            click_box(picks[i]);
        QTest::mouseClick(a->b_add, Qt::LeftButton);
        EXPECT_EQ(vztest::responder().texts(), QStringList({c.message})) << c.issue.toStdString();
        EXPECT_TRUE(a->isVisible());
        // A refusal keeps what was picked so the user can go on: six picks leave next_slot at 7,
        // none leaves it at 1.
        EXPECT_EQ(a->next_slot, c.picks == 7 ? 8 : c.picks + 1);
        EXPECT_EQ(dm.recordcount(), 1);
        QByteArray after;
        platform::read_file(draw_file, after);
        EXPECT_EQ(after, before);
    }
}

TEST_F(addsj_test, PredictionRowAppendedThenOverwrittenKeepingItsOtherFields)
{
    // In mode 1 an issue not yet stored is appended. Entering it again below replaces that record,
    // where mode 0 refuses a stored issue.
    show(1, QStringLiteral("9999999"));
    click_boxes({1, 2, 3, 4, 5, 6, 7});
    QTest::mouseClick(a->b_add, Qt::LeftButton);
    ASSERT_EQ(dm.recordcount(), 2);
    EXPECT_EQ(last_draw(), (std::array<int32_t, 8>{9999999, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(dm.record(2)[tdrawrec::mark], 0);

    // Fields beyond the seven numbers survive an overwrite.
    dm.setrecno(2);
    // The record is selected first, then opened for editing, and post() ends the change; the two
    // fields set between are ones the dialog has no boxes for.
    dm.edit();
    dm.setfieldvalue(tdrawrec::mark, 2);
    dm.setfieldvalue(tdrawrec::value, 77);
    dm.post();

    show(1, QStringLiteral("9999999"));
    click_boxes({33, 20, 10, 11, 12, 13, 16});
    QTest::mouseClick(a->b_add, Qt::LeftButton);
    EXPECT_EQ(a->result(), QDialog::Accepted);
    // Still two records: the second entry went into the existing one.
    ASSERT_EQ(dm.recordcount(), 2);
    EXPECT_EQ(last_draw(), (std::array<int32_t, 8>{9999999, 10, 11, 12, 13, 20, 33, 16}));
    EXPECT_EQ(dm.record(2)[tdrawrec::mark], 2);
    EXPECT_EQ(dm.record(2)[tdrawrec::value], 77);
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST_F(addsj_test, SmallerPoolsAndNoSpecialNumber)
{
    // Set before the dialog is shown and clicked, replacing the pools from SetUp.
    red_max = 30;
    blue_max = 12;
    has_blue = false;
    show(0, QStringLiteral("2009002"));
    // 31 is over the limit of 30 and is ignored, so the other six clicks fill the main slots
    // exactly.
    click_boxes({31, 30, 1, 2, 3, 4, 5});
    EXPECT_EQ(a->red_picked[31], 0);
    EXPECT_EQ(slot_texts(6).join(u' '), QStringLiteral("01 02 03 04 05 30"));
    // 13 is over blue_max and is skipped; 12 is taken and shown even though has_blue is false.
    click_boxes({13, 12});
    EXPECT_EQ(slot(7)->text(), QStringLiteral("12"));
    QTest::mouseClick(a->b_add, Qt::LeftButton);
    // A type without a special number stores 1, as typed entry and import do.
    EXPECT_EQ(last_draw(), (std::array<int32_t, 8>{2009002, 1, 2, 3, 4, 5, 30, 1}));
}

TEST_F(addsj_test, CancelStoresNothing)
{
    show(0, QStringLiteral("2009002"));
    // A complete entry with a new issue, which Add would accept, so it is the cancel alone that
    // keeps it out of the store.
    click_boxes({1, 2, 3, 4, 5, 6, 7});
    QTest::mouseClick(a->b_cancel, Qt::LeftButton);
    EXPECT_EQ(a->result(), QDialog::Rejected);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(dm.recordcount(), 1);
}

} // namespace
