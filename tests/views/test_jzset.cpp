// The matrix dialog and the save choice dialog on their own: the boxes shown for a size, the
// layout around them, the reset, and screenshots.
#include "test_support.h"

#include "views/u_hns_save.h"
#include "views/u_jzset.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A size chosen from the list, as a pick does.
void choose(QComboBox* size, int n)
{
    size->setCurrentIndex(n - 1);
}

// A text typed key by key over a box's text; the box keeps the focus.
void type_into(QComboBox* b, const QString& text)
{
    b->setFocus();
    b->lineEdit()->selectAll();
    QTest::keyClicks(b->lineEdit(), text);
}

TEST(jzset, shows_the_boxes_of_the_chosen_size_only)
{
    Tf_jzset d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("矩阵设置"));
    d.box(8, 8)->setEditText(QStringLiteral("17"));
    d.show();
    struct {
        int cols, rows;
    } const cases[] = {{6, 6}, {3, 2}, {10, 10}, {1, 10}};
    for (const auto& c : cases) {
        choose(d.cb_jz_c, c.cols);
        choose(d.cb_jz_r, c.rows);
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y) {
                QComboBox* b = d.box(x, y);
                const bool inside = x < c.cols && y < c.rows;
                ASSERT_EQ(b->isVisible(), inside) << x << "," << y;
                if (inside)
                    EXPECT_EQ(b->pos(), QPoint(x * 60 + 2, y * 35 + 2));
                else
                    EXPECT_EQ(b->currentText(), QStringLiteral("空"));
            }
        EXPECT_EQ(d.panel->size(), QSize(c.cols * 60 - 6, c.rows * 35 - 6));
        EXPECT_EQ(d.panel->y(), 10);
        EXPECT_LE(std::abs(d.panel->x() * 2 + d.panel->width() - d.width()), 1) << "centred";
        EXPECT_EQ(d.group->y(), d.panel->y() + d.panel->height() + 10);
        EXPECT_EQ(d.height(), d.group->y() + d.group->height() + 20);
    }
    EXPECT_EQ(d.box(8, 8)->currentText(), QStringLiteral("空")) << "outside the size";
    // A typed size outside 1..10 keeps the boxes as they are.
    QApplication::setActiveWindow(&d);
    type_into(d.cb_jz_c, QStringLiteral("0"));
    d.cb_jz_r->setFocus();
    EXPECT_TRUE(d.box(0, 9)->isVisible());

    choose(d.cb_jz_c, 4);
    choose(d.cb_jz_r, 3);
    d.box(1, 1)->setEditText(QStringLiteral("05"));
    d.b_reset->click();
    EXPECT_EQ(d.box(1, 1)->currentText(), QStringLiteral("空"));
    EXPECT_EQ(d.box(0, 0)->count(), 101);
    EXPECT_EQ(d.box(0, 0)->itemText(1), QStringLiteral("00"));
    EXPECT_EQ(d.box(0, 0)->itemText(100), QStringLiteral("99"));
}

TEST(jzset, typed_boxes_are_taken_as_typed)
{
    Tf_jzset d;
    d.show();
    QApplication::setActiveWindow(&d);
    // A size typed as "10" empties nothing at its "1": the dialog arranges when the size is done.
    choose(d.cb_jz_c, 6);
    d.box(3, 0)->setEditText(QStringLiteral("17"));
    type_into(d.cb_jz_c, QStringLiteral("10"));
    EXPECT_EQ(d.box(3, 0)->currentText(), QStringLiteral("17"));
    EXPECT_FALSE(d.box(9, 0)->isVisible());
    d.cb_jz_r->setFocus();  // leaving the box
    EXPECT_TRUE(d.box(9, 0)->isVisible());
    EXPECT_EQ(d.box(3, 0)->currentText(), QStringLiteral("17"));

    // A 9 typed into a box and left is 9, the cell 09 (never the list's 90).
    type_into(d.box(0, 0), QStringLiteral("9"));
    type_into(d.box(1, 0), QStringLiteral("3"));
    d.box(2, 0)->setFocus();
    EXPECT_EQ(d.box(0, 0)->currentText(), QStringLiteral("9"));
    EXPECT_EQ(d.box(1, 0)->currentText(), QStringLiteral("3"));
    EXPECT_EQ(d.cell_texts(2, 1), QStringList({QStringLiteral("09"), QStringLiteral("03")}));
}

// The boxes are made as they are needed; Tab still goes down each column, then to the next one,
// then to the size, whichever box was made first.
TEST(jzset, tab_goes_through_the_boxes_column_by_column)
{
    Tf_jzset d;
    d.box(3, 2)->setEditText(QStringLiteral("17"));  // made before every other box
    d.show();
    QApplication::setActiveWindow(&d);
    choose(d.cb_jz_c, 4);
    choose(d.cb_jz_r, 3);
    const std::pair<int, int> order[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2},
                                         {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}};
    d.box(0, 0)->setFocus();
    for (size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.box(order[i].first, order[i].second))
            << order[i].first << "," << order[i].second;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.cb_jz_c);
    EXPECT_EQ(d.box(3, 2)->currentText(), QStringLiteral("17"));
}

TEST(jzset, prepare_starts_a_new_six_by_six_order)
{
    Tf_jzset d;
    d.cb_jz_c->setCurrentText(QStringLiteral("3"));
    d.e_qm->setText(QStringLiteral("旧"));
    d.box(4, 6)->setEditText(QStringLiteral("12"));
    d.prepare(5, 7);
    EXPECT_EQ(d.cb_jz_c->currentText(), QStringLiteral("6"));
    EXPECT_EQ(d.cb_jz_r->currentText(), QStringLiteral("6"));
    EXPECT_TRUE(d.e_qm->text().isEmpty());
    EXPECT_EQ(d.box(4, 6)->currentText(), QStringLiteral("空"));
}

TEST(jzset, screenshots_of_both_dialogs)
{
    Tf_jzset d;
    d.show();
    choose(d.cb_jz_c, 7);
    choose(d.cb_jz_r, 5);
    d.e_qm->setText(QStringLiteral("我的行列式"));
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 5; ++y)
            d.box(x, y)->setEditText(QStringLiteral("%1").arg(y * 7 + x + 1, 2, 10, QLatin1Char('0')));
    d.box(6, 4)->setEditText(QStringLiteral("空"));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("jzset.png"), d.grab().toImage()));

    Tf_hns_save s;
    s.rb_3->setChecked(true);
    s.cb_sort->setCurrentIndex(4);
    s.show();
    EXPECT_TRUE(s.rb_1->isChecked());
    EXPECT_EQ(s.cb_sort->currentIndex(), 0);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("保存"));
    EXPECT_EQ(s.cb_sort->itemText(9), QStringLiteral("内置行列式十"));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("hns_save.png"), s.grab().toImage()));
}

} // namespace
