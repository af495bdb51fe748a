#include "core/ball_painter.h"
#include "chart_fixture.h"

#include <gtest/gtest.h>

using platform::canvas;

namespace {

const QColor background(0, 120, 0);

QColor at(const canvas& c, int x, int y) { return c.pixel(x, y); }

// The bounding box of the pixels that differ from the background.
QRect painted_box(const canvas& c)
{
    QRect box;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (at(c, x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

class BallPainter : public testing::Test {
protected:
    void SetUp() override { vztest::install_strips(); }
    canvas c{60, 40, background};
};

} // namespace

TEST_F(BallPainter, SpriteTakesTheCentredSquareOfAWideRectangle)
{
    paint_ball(c, platform::lrtb(10, 5, 40, 25), 2, 1);  // 30 x 20
    EXPECT_EQ(painted_box(c), QRect(15, 5, 20, 20));
    EXPECT_EQ(at(c, 15, 5), vztest::strip_colours()[1]);
    EXPECT_EQ(at(c, 34, 24), vztest::strip_colours()[1]);
}

TEST_F(BallPainter, SpriteTakesTheCentredSquareOfATallRectangle)
{
    paint_ball(c, platform::lrtb(10, 2, 28, 38), 4, 2);  // 18 x 36
    EXPECT_EQ(painted_box(c), QRect(10, 11, 18, 18));
    EXPECT_EQ(at(c, 20, 20), vztest::strip_colours()[2]);
}

TEST_F(BallPainter, SpriteKeepsTheBackgroundOutsideTheBall)
{
    vztest::install_strips(4);  // balls are the middle 10 x 10 of the 18-pixel cells
    paint_ball(c, platform::lrtb(0, 0, 18, 18), 4, 3);
    EXPECT_EQ(painted_box(c), QRect(4, 4, 10, 10));
    for (int y = 4; y < 14; ++y)
        for (int x = 4; x < 14; ++x)
            ASSERT_EQ(at(c, x, y), vztest::strip_colours()[3]) << x << "," << y;
}

TEST_F(BallPainter, PlainStylesStretchTheCellOverTheRectangle)
{
    // A cell whose left half is one colour and right half another shows where the halves land.
    pic1 = QImage(180, 18, QImage::Format_RGB32);
    pic1.fill(Qt::white);
    {
        QPainter p(&pic1);
        p.fillRect(QRect(18, 0, 9, 18), QColor(250, 0, 0));
        p.fillRect(QRect(27, 0, 9, 18), QColor(0, 0, 250));
    }
    paint_ball(c, platform::lrtb(5, 10, 35, 30), 1, 1);  // 30 x 20
    EXPECT_EQ(painted_box(c), QRect(5, 10, 30, 20));
    EXPECT_EQ(at(c, 5, 10), QColor(250, 0, 0));
    EXPECT_EQ(at(c, 18, 29), QColor(250, 0, 0));
    EXPECT_EQ(at(c, 22, 10), QColor(0, 0, 250));
    EXPECT_EQ(at(c, 34, 29), QColor(0, 0, 250));

    canvas d(60, 40, background);
    paint_ball(d, platform::lrtb(0, 0, 50, 25), 3, 4);
    EXPECT_EQ(painted_box(d), QRect(0, 0, 50, 25));
    EXPECT_EQ(at(d, 25, 12), vztest::strip_colours()[4]);
}

TEST_F(BallPainter, OtherStylesDrawNothing)
{
    for (uint8_t style : {0, 5, 9, 255}) {
        paint_ball(c, platform::lrtb(0, 0, 30, 20), style, 0);
        EXPECT_TRUE(painted_box(c).isEmpty()) << int(style);
    }
}

TEST_F(BallPainter, NumberedBallWritesTwoDigitsAndLeavesASmallFont)
{
    canvas plain(40, 40, background);
    paint_ball_number(plain, false, 99, 0, Qt::white, 5, 5, 25);
    EXPECT_EQ(painted_box(plain), QRect(5, 5, 25, 25));
    EXPECT_EQ(plain.font.size, 10);
    EXPECT_EQ(plain.brush.style, platform::brush_style::clear);
    const QImage ball_only = plain.image();

    canvas same(40, 40, background);
    paint_ball_number(same, false, -1, 0, Qt::white, 5, 5, 25);
    EXPECT_EQ(same.image(), ball_only);

    canvas numbered(40, 40, background);
    paint_ball_number(numbered, false, 7, 0, Qt::white, 5, 5, 25);
    EXPECT_EQ(numbered.font.size, 8);
    EXPECT_EQ(numbered.brush.style, platform::brush_style::solid);
    EXPECT_NE(numbered.image(), ball_only);
    // The text is "07", centred as "01" would be, in the colour given.
    canvas expected(40, 40, background);
    paint_ball_number(expected, false, 99, 0, Qt::white, 5, 5, 25);
    expected.font.color = Qt::white;
    expected.brush.style = platform::brush_style::clear;
    expected.text_out(5 + (25 - expected.text_width(QStringLiteral("01"))) / 2,
                      5 + (25 - expected.text_height(QStringLiteral("01"))) / 2, QStringLiteral("07"));
    EXPECT_EQ(numbered.image(), expected.image());
}

TEST_F(BallPainter, SelectedBallGetsARedDiscInsetByTwo)
{
    canvas s(40, 40, background);
    paint_ball_number(s, true, 99, 1, Qt::white, 5, 5, 25);
    EXPECT_EQ(at(s, 17, 17), QColor(Qt::red));
    EXPECT_EQ(at(s, 5, 5), vztest::strip_colours()[1]);   // corner: ball picture
    EXPECT_EQ(at(s, 6, 17), vztest::strip_colours()[1]);  // inside the 2-pixel inset
}
