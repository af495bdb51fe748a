#include "core/ball_painter.h"
#include "chart_fixture.h"
#include "platform/cell_text.h"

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

namespace {

// A hit ball of `size` with `number` in white, its pixels and the digits' text as drawn.
struct painted_hit {
    canvas picture;
    std::vector<platform::drawn_text> texts;
    painted_hit(int size, int number, bool selected = true) : picture(size, size, background)
    {
        platform::record_drawn_texts(&texts);
        paint_ball_number(picture, selected, number, 4, Qt::white, 0, 0, size);
        platform::record_drawn_texts(nullptr);
    }
};

} // namespace

// The cells the determinant page gives its balls at the small screens lie in this range; its
// smaller cells come from crowding more matrices onto a page.
TEST_F(BallPainter, TheDiscLiesInItsCellAndTheDigitsOnTheDiscWithAPixelToSpare)
{
    for (int size = 8; size <= 48; ++size)
        for (int number : {1, 8, 11, 28, 33}) {
            const painted_hit hit(size, number);
            const std::string what = "size " + std::to_string(size) + " number " + std::to_string(number);
            // No red within two pixels of the cell's edge.
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if (x < 2 || y < 2 || x >= size - 2 || y >= size - 2)
                        ASSERT_NE(at(hit.picture, x, y), QColor(Qt::red)) << what << " at " << x << "," << y;
            if (size >= 19)
                ASSERT_EQ(hit.texts.size(), 1u) << what << ": a ball this large shows its number";
            if (hit.texts.empty())
                continue;
            const platform::drawn_text& t = hit.texts.front();
            EXPECT_EQ(t.text, QString::asprintf("%02d", number)) << what;
            EXPECT_GE(t.glyph_height, platform::min_cell_glyph_pixels) << what;
            // The digits and a pixel to their left, right, top and bottom are on the disc: red or
            // the digits' white.
            for (const QRect& around : {t.box.adjusted(-1, 0, 1, 0), t.box.adjusted(0, -1, 0, 1)})
                for (int y = around.top(); y <= around.bottom(); ++y)
                    for (int x = around.left(); x <= around.right(); ++x) {
                        const QColor c = at(hit.picture, x, y);
                        ASSERT_TRUE(c == QColor(Qt::red) || c == QColor(Qt::white)) << what << " at " << x << "," << y;
                    }
        }
}

TEST_F(BallPainter, APlainBallShowsItsNumberWhereAHitShowsIt)
{
    for (int size : {14, 18, 21, 25, 32}) {
        const painted_hit hit(size, 23), plain(size, 23, false);
        ASSERT_EQ(plain.texts.size(), hit.texts.size()) << size;
        if (!hit.texts.empty())
            EXPECT_EQ(plain.texts.front().box, hit.texts.front().box) << size;
    }
}
