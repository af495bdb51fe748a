#include "platform/canvas.h"
#include "platform/cell_text.h"

#include <QImage>
#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>
#include <gtest/gtest.h>

using platform::brush_style;
using platform::canvas;
using platform::copy_mode;
using platform::lrtb;
using platform::pen_mode;
using platform::pen_style;

namespace {

QRgb rgb_at(const canvas& c, int x, int y) { return c.pixel(x, y).rgb() & 0xFFFFFF; }

// The row y of the canvas as '#' (the colour) and '.' (anything else).
std::string row_of(const canvas& c, int y, QRgb colour, int from, int to)
{
    std::string s;
    for (int x = from; x < to; ++x)
        s += rgb_at(c, x, y) == colour ? '#' : '.';
    return s;
}

// Every pixel outside `inside` is still `colour`.
bool untouched_outside(const canvas& c, const QRect& inside, QRgb colour)
{
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (!inside.contains(x, y) && rgb_at(c, x, y) != colour)
                return false;
    return true;
}

int count_colour(const canvas& c, const QRect& r, QRgb colour)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += rgb_at(c, x, y) == colour;
    return n;
}

} // namespace

TEST(Canvas, BlockCopyModesCombineColourBits)
{
    canvas src(2, 1, QColor(0x0F, 0x0F, 0x00));
    src.set_pixel(1, 0, QColor(0x0F, 0x0F, 0x0F));

    const struct {
        copy_mode mode;
        QRgb dest, src_pixel_0, expected_0;
    } rows[] = {
        {copy_mode::src_copy, 0x00F0F0, 0x0F0F00, 0x0F0F00},
        {copy_mode::src_paint, 0x00F0F0, 0x0F0F00, 0x0FFFF0},
        {copy_mode::src_and, 0x00F0F0, 0x0F0F00, 0x000000},
        {copy_mode::src_and, 0x00FFF0, 0x0F0F00, 0x000F00},
    };
    for (const auto& r : rows) {
        canvas dest(4, 1, QColor::fromRgb(r.dest));
        dest.copy_rect(QRect(1, 0, 1, 1), src, QRect(0, 0, 1, 1), r.mode);
        EXPECT_EQ(rgb_at(dest, 1, 0), r.expected_0) << int(r.mode) << " " << std::hex << r.dest;
        EXPECT_EQ(rgb_at(dest, 0, 0), r.dest);
        EXPECT_EQ(rgb_at(dest, 2, 0), r.dest);
    }

    // The masked sprite: OR the mask (white where the ball goes, black around it), then AND
    // the ball cell (the ball on white): the ball over an untouched background.
    canvas strip(4, 1, Qt::white);
    strip.set_pixel(0, 0, QColor(0xC0, 0x20, 0x20)); // ball cell: ball, white
    strip.set_pixel(3, 0, Qt::black);                // mask cell: white, black
    canvas back(2, 1, QColor(0x12, 0x34, 0x56));
    back.copy_rect(QRect(0, 0, 2, 1), strip, QRect(2, 0, 2, 1), copy_mode::src_paint);
    back.copy_rect(QRect(0, 0, 2, 1), strip, QRect(0, 0, 2, 1), copy_mode::src_and);
    EXPECT_EQ(rgb_at(back, 0, 0), 0xC02020u);
    EXPECT_EQ(rgb_at(back, 1, 0), 0x123456u);
}

TEST(Canvas, BlockCopyStretchesToTheDestination)
{
    canvas src(2, 2);
    src.set_pixel(0, 0, QColor::fromRgb(0xFF0000));
    src.set_pixel(1, 0, QColor::fromRgb(0x00FF00));
    src.set_pixel(0, 1, QColor::fromRgb(0x0000FF));
    src.set_pixel(1, 1, QColor::fromRgb(0x000000));
    canvas dest(8, 6, Qt::white);
    dest.copy_rect(QRect(2, 1, 4, 4), src, src.bounds());
    EXPECT_EQ(rgb_at(dest, 2, 1), 0xFF0000u);
    EXPECT_EQ(rgb_at(dest, 3, 2), 0xFF0000u);
    EXPECT_EQ(rgb_at(dest, 4, 1), 0x00FF00u);
    EXPECT_EQ(rgb_at(dest, 5, 2), 0x00FF00u);
    EXPECT_EQ(rgb_at(dest, 2, 4), 0x0000FFu);
    EXPECT_EQ(rgb_at(dest, 5, 4), 0x000000u);
    EXPECT_TRUE(untouched_outside(dest, QRect(2, 1, 4, 4), 0xFFFFFF));

    // 18 x 18 cell into 30 x 20, like a ball stretched over a table cell.
    canvas cell(18, 18, QColor::fromRgb(0x336699));
    canvas table(40, 30, Qt::white);
    table.copy_rect(QRect(5, 5, 30, 20), cell, cell.bounds());
    EXPECT_EQ(count_colour(table, table.bounds(), 0x336699), 30 * 20);
    EXPECT_TRUE(untouched_outside(table, QRect(5, 5, 30, 20), 0xFFFFFF));
}

TEST(Canvas, CopyFromItselfAndFromAPicture)
{
    canvas c(6, 1, Qt::white);
    for (int x = 0; x < 3; ++x)
        c.set_pixel(x, 0, QColor(x * 10, 0, 0));
    c.copy_rect(QRect(1, 0, 3, 1), c, QRect(0, 0, 3, 1)); // overlapping
    EXPECT_EQ(rgb_at(c, 1, 0), 0x000000u);
    EXPECT_EQ(rgb_at(c, 2, 0), 0x0A0000u);
    EXPECT_EQ(rgb_at(c, 3, 0), 0x140000u);

    QImage argb(1, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(0x0F, 0x0F, 0x00, 0xFF));
    canvas d(1, 1, QColor::fromRgb(0x00F0F0));
    d.copy_rect(QRect(0, 0, 1, 1), argb, QRect(0, 0, 1, 1), copy_mode::src_paint);
    EXPECT_EQ(rgb_at(d, 0, 0), 0x0FFFF0u);
}

TEST(Canvas, RectangleOutlineAndFill)
{
    canvas c(10, 9, Qt::white);
    c.pen.color = Qt::black;
    c.brush.color = QColor::fromRgb(0xFF0000);
    c.rectangle(2, 2, 7, 6);
    EXPECT_EQ(row_of(c, 1, 0x000000, 0, 10), "..........");
    EXPECT_EQ(row_of(c, 2, 0x000000, 0, 10), "..#####...");
    EXPECT_EQ(row_of(c, 3, 0x000000, 0, 10), "..#...#...");
    EXPECT_EQ(row_of(c, 3, 0xFF0000, 0, 10), "...###....");
    EXPECT_EQ(row_of(c, 4, 0xFF0000, 0, 10), "...###....");
    EXPECT_EQ(row_of(c, 5, 0x000000, 0, 10), "..#####...");
    EXPECT_EQ(row_of(c, 6, 0xFFFFFF, 0, 10), "##########");
    EXPECT_TRUE(untouched_outside(c, lrtb(2, 2, 7, 6), 0xFFFFFF));

    // Clear pen: the fill stops one pixel short on the right and at the bottom.
    canvas d(10, 9, Qt::white);
    d.pen.style = pen_style::clear;
    d.brush.color = QColor::fromRgb(0x00FF00);
    d.rectangle(2, 2, 7, 6);
    EXPECT_EQ(count_colour(d, d.bounds(), 0x00FF00), 4 * 3);
    EXPECT_TRUE(untouched_outside(d, lrtb(2, 2, 6, 5), 0xFFFFFF));

    // Clear brush: only the outline.
    canvas e(10, 9, Qt::white);
    e.brush.style = brush_style::clear;
    e.rectangle(2, 2, 7, 6);
    EXPECT_EQ(count_colour(e, e.bounds(), 0x000000), 5 * 2 + 2 * 2);

    // Dashes run round the outline, one pattern for the whole box.
    canvas g(40, 10, Qt::white);
    g.brush.style = brush_style::clear;
    g.pen.style = pen_style::dot;
    g.rectangle(0, 0, 31, 5);
    EXPECT_EQ(row_of(g, 0, 0, 0, 32), "###...###...###...###...###...#.");

    // A box one pixel high is a line.
    canvas h(10, 3, Qt::white);
    h.brush.color = QColor::fromRgb(0xFF0000);
    h.rectangle(1, 1, 6, 2);
    EXPECT_EQ(row_of(h, 1, 0, 0, 10), ".#####....");
}

TEST(Canvas, FillAndFrameUseTheBrush)
{
    canvas c(8, 8, Qt::white);
    c.brush.color = QColor::fromRgb(0x0000FF);
    c.fill_rect(lrtb(1, 1, 4, 3));
    EXPECT_EQ(count_colour(c, c.bounds(), 0x0000FF), 3 * 2);
    EXPECT_TRUE(untouched_outside(c, lrtb(1, 1, 4, 3), 0xFFFFFF));

    canvas f(8, 8, Qt::white);
    f.brush.color = QColor::fromRgb(0x00FF00);
    f.frame_rect(lrtb(1, 1, 6, 5));
    EXPECT_EQ(row_of(f, 1, 0x00FF00, 0, 8), ".#####..");
    EXPECT_EQ(row_of(f, 2, 0x00FF00, 0, 8), ".#...#..");
    EXPECT_EQ(row_of(f, 4, 0x00FF00, 0, 8), ".#####..");

    canvas g(4, 4, Qt::white);
    g.brush.style = brush_style::clear;
    g.fill_rect(g.bounds());
    EXPECT_EQ(count_colour(g, g.bounds(), 0xFFFFFF), 16);
}

TEST(Canvas, LinesLeaveOutTheirLastPixel)
{
    canvas c(12, 6, Qt::white);
    c.move_to(1, 1);
    c.line_to(8, 1);
    EXPECT_EQ(row_of(c, 1, 0x000000, 0, 12), ".#######....");
    EXPECT_EQ(c.pen_pos(), QPoint(8, 1));
    c.line_to(8, 5);
    for (int y = 1; y < 5; ++y)
        EXPECT_EQ(rgb_at(c, 8, y), 0x000000u) << y;
    EXPECT_EQ(rgb_at(c, 8, 5), 0xFFFFFFu);

    // A clear pen only moves.
    c.pen.style = pen_style::clear;
    c.line_to(0, 5);
    EXPECT_EQ(row_of(c, 5, 0x000000, 0, 12), "............");
    EXPECT_EQ(c.pen_pos(), QPoint(0, 5));

    const QPoint path[] = {{1, 3}, {5, 3}, {5, 0}};
    canvas p(8, 5, Qt::white);
    p.pen.color = QColor::fromRgb(0xFF0000);
    p.polyline(path, 3);
    EXPECT_EQ(row_of(p, 3, 0xFF0000, 0, 8), ".#####..");
    EXPECT_EQ(rgb_at(p, 5, 1), 0xFF0000u);
    EXPECT_EQ(rgb_at(p, 5, 0), 0xFFFFFFu);

    // The end left out is the end point, whichever way the line runs.
    const struct {
        QPoint from, to, drawn, left_out;
    } rows[] = {
        {{3, 5}, {3, 0}, {3, 5}, {3, 0}},
        {{3, 0}, {3, 5}, {3, 0}, {3, 5}},
        {{8, 2}, {1, 2}, {8, 2}, {1, 2}},
        {{8, 5}, {4, 1}, {8, 5}, {4, 1}},
        {{1, 1}, {2, 2}, {1, 1}, {2, 2}},
    };
    for (const auto& r : rows) {
        canvas d(10, 7, Qt::white);
        d.move_to(r.from.x(), r.from.y());
        d.line_to(r.to.x(), r.to.y());
        EXPECT_EQ(rgb_at(d, r.drawn.x(), r.drawn.y()), 0u) << r.from.x() << "," << r.from.y();
        EXPECT_EQ(rgb_at(d, r.left_out.x(), r.left_out.y()), 0xFFFFFFu) << r.from.x() << "," << r.from.y();
        EXPECT_EQ(count_colour(d, d.bounds(), 0), std::max(std::abs(r.to.x() - r.from.x()), std::abs(r.to.y() - r.from.y())));
    }

    // Wide pens are drawn whole, ends included, centred on the line.
    canvas w(12, 8, Qt::white);
    w.pen.width = 3;
    w.move_to(2, 4);
    w.line_to(9, 4);
    EXPECT_EQ(row_of(w, 4, 0, 2, 10), "########");
    EXPECT_TRUE(untouched_outside(w, lrtb(1, 2, 11, 7), 0xFFFFFF));
    for (int x = 3; x <= 8; ++x)
        for (int y = 3; y <= 5; ++y)
            EXPECT_EQ(rgb_at(w, x, y), 0u) << x << "," << y;
    EXPECT_EQ(rgb_at(w, 5, 1), 0xFFFFFFu);
    EXPECT_EQ(rgb_at(w, 5, 7), 0xFFFFFFu);
}

TEST(Canvas, DashedAndDottedLinesHaveGaps)
{
    const struct {
        pen_style style;
        int width;
        const char* expected; // the first 30 pixels
    } rows[] = {
        {pen_style::dash, 1, "##################......######"},
        {pen_style::dot, 1, "###...###...###...###...###..."},
        {pen_style::solid, 1, "##############################"},
        {pen_style::dash, 2, "##############################"}, // wide pens are solid
    };
    for (const auto& r : rows) {
        canvas c(40, 5, Qt::white);
        c.pen.style = r.style;
        c.pen.width = r.width;
        c.move_to(0, 2);
        c.line_to(40, 2);
        EXPECT_EQ(row_of(c, 2, 0x000000, 0, 30), r.expected) << int(r.style) << " width " << r.width;
    }
}

TEST(Canvas, XorPenDrawnTwiceRestoresThePicture)
{
    canvas c(10, 10, QColor::fromRgb(0x123456));
    c.pen.color = QColor::fromRgb(0xFFFFFF);
    c.pen.mode = pen_mode::xor_pen;
    c.move_to(0, 4);
    c.line_to(10, 4);
    EXPECT_EQ(rgb_at(c, 3, 4), 0x123456u ^ 0xFFFFFFu);
    c.move_to(0, 4);
    c.line_to(10, 4);
    EXPECT_EQ(count_colour(c, c.bounds(), 0x123456), 100);

    // The crosshair way: a dotted black line in NOT-XOR inverts and is wiped by drawing it again.
    c.pen = {Qt::black, 1, pen_style::dot, pen_mode::not_xor};
    c.move_to(4, 0);
    c.line_to(4, 10);
    EXPECT_EQ(rgb_at(c, 4, 0), ~0x123456u & 0xFFFFFFu);
    EXPECT_EQ(rgb_at(c, 4, 3), 0x123456u);
    c.move_to(4, 0);
    c.line_to(4, 10);
    EXPECT_EQ(count_colour(c, c.bounds(), 0x123456), 100);

    // XOR also applies to shapes' fills.
    c.pen = {Qt::black, 1, pen_style::clear, pen_mode::xor_pen};
    c.brush.color = QColor::fromRgb(0xFFFFFF);
    c.rectangle(0, 0, 11, 11);
    EXPECT_EQ(count_colour(c, c.bounds(), 0x123456 ^ 0xFFFFFF), 100);
}

TEST(Canvas, EllipseAndPolygonStayInsideTheirBox)
{
    canvas c(20, 16, Qt::white);
    c.brush.color = QColor::fromRgb(0xFFFF00);
    c.ellipse(3, 2, 15, 12);
    EXPECT_TRUE(untouched_outside(c, lrtb(3, 2, 15, 12), 0xFFFFFF));
    EXPECT_EQ(rgb_at(c, 9, 7), 0xFFFF00u);
    EXPECT_EQ(rgb_at(c, 3, 7), 0x000000u);
    EXPECT_EQ(rgb_at(c, 14, 7), 0x000000u);
    EXPECT_EQ(rgb_at(c, 3, 2), 0xFFFFFFu); // corner outside the curve

    const QPoint tri[] = {{2, 2}, {12, 2}, {2, 12}};
    canvas t(16, 16, Qt::white);
    t.pen.style = pen_style::clear;
    t.brush.color = QColor::fromRgb(0x00FFFF);
    t.polygon(tri, 3);
    EXPECT_EQ(rgb_at(t, 3, 3), 0x00FFFFu);
    EXPECT_EQ(rgb_at(t, 10, 10), 0xFFFFFFu);
    EXPECT_TRUE(untouched_outside(t, lrtb(2, 2, 13, 13), 0xFFFFFF));
}

TEST(Canvas, TextBackgroundFollowsTheBrush)
{
    const QString text = QStringLiteral("双色球 2020003");
    canvas c(200, 40, Qt::white);
    c.font.size = 10;
    c.font.color = QColor::fromRgb(0x0000FF);
    c.brush.color = QColor::fromRgb(0xFFFF00);
    const int w = c.text_width(text);
    const int h = c.text_height(text);
    ASSERT_GT(w, 40);
    ASSERT_GT(h, 8);
    c.text_out(5, 6, text);
    const QRect box(5, 6, w, h);
    EXPECT_EQ(c.pen_pos(), QPoint(5 + w, 6));
    EXPECT_TRUE(untouched_outside(c, box, 0xFFFFFF));
    EXPECT_EQ(count_colour(c, box, 0xFFFFFF), 0);
    const int ink = count_colour(c, box, 0x0000FF);
    EXPECT_GT(ink, 20);
    EXPECT_EQ(ink + count_colour(c, box, 0xFFFF00), w * h); // aliased: nothing in between

    canvas t(200, 40, Qt::white);
    t.font = c.font;
    t.brush.style = brush_style::clear;
    t.text_out(5, 6, text);
    EXPECT_EQ(count_colour(t, t.bounds(), 0xFFFF00), 0);
    EXPECT_EQ(count_colour(t, t.bounds(), 0x0000FF), ink);
    EXPECT_TRUE(untouched_outside(t, box, 0xFFFFFF));
}

TEST(Canvas, TextRectClipsAndFillsItsRectangle)
{
    const QString text = QStringLiteral("预测区 预测区 预测区");
    canvas c(200, 40, Qt::white);
    c.font.color = Qt::black;
    c.brush.color = QColor::fromRgb(0xFFA2FF);
    const QRect r(10, 5, 30, 12);
    ASSERT_GT(c.text_width(text), r.width());
    c.text_rect(r, 12, 5, text);
    EXPECT_TRUE(untouched_outside(c, r, 0xFFFFFF));
    EXPECT_EQ(count_colour(c, r, 0xFFFFFF), 0);
    EXPECT_GT(count_colour(c, r, 0x000000), 5);

    // Clipping ends with the call.
    c.brush.style = brush_style::clear;
    c.text_out(100, 5, QStringLiteral("01"));
    EXPECT_GT(count_colour(c, QRect(100, 5, 40, 20), 0x000000), 5);
}

TEST(Canvas, FontSizeInPointsAtNinetySixDpi)
{
    canvas c(10, 10);
    const struct {
        int points, pixels;
    } rows[] = {{8, 11}, {9, 12}, {10, 13}, {12, 16}, {18, 24}};
    for (const auto& r : rows) {
        c.font.size = r.points;
        EXPECT_EQ(c.qfont().pixelSize(), r.pixels) << r.points;
    }
    c.font.size = 9;
    const int normal = c.text_height(QStringLiteral("100"));
    c.font.size = 18;
    EXPECT_GT(c.text_height(QStringLiteral("100")), normal);
    c.font.bold = true;
    EXPECT_TRUE(c.qfont().bold());
}

TEST(Canvas, PixelsSizeAndFlushing)
{
    canvas c(4, 3, QColor::fromRgb(0x101010));
    EXPECT_EQ(c.width(), 4);
    EXPECT_EQ(c.height(), 3);
    c.set_pixel(1, 1, QColor::fromRgb(0xABCDEF));
    EXPECT_EQ(rgb_at(c, 1, 1), 0xABCDEFu);
    EXPECT_FALSE(c.pixel(4, 0).isValid());
    EXPECT_FALSE(c.pixel(-1, 0).isValid());
    c.set_pixel(9, 9, Qt::red); // ignored

    // A copy of the picture is not changed by later drawing.
    const QImage before = c.image();
    c.brush.color = Qt::black;
    c.fill_rect(c.bounds());
    EXPECT_EQ(before.pixel(1, 1) & 0xFFFFFF, 0xABCDEFu);
    EXPECT_EQ(c.image().pixel(1, 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(c.image().format(), QImage::Format_RGB32);

    c.set_pixel(0, 0, QColor::fromRgb(0x00FF00));
    c.set_size(6, 5);
    EXPECT_EQ(rgb_at(c, 0, 0), 0x00FF00u);
    EXPECT_EQ(rgb_at(c, 3, 2), 0x000000u);
    EXPECT_EQ(rgb_at(c, 5, 4), 0xFFFFFFu);
    EXPECT_EQ(rgb_at(c, 4, 0), 0xFFFFFFu);

    // A canvas without pixels ignores drawing.
    canvas empty;
    empty.rectangle(0, 0, 5, 5);
    empty.text_out(0, 0, QStringLiteral("x"));
    empty.copy_rect(QRect(0, 0, 2, 2), c, c.bounds());
    EXPECT_TRUE(empty.image().isNull());
}

// A white picture nothing has drawn on yet is made when first drawn or read; whichever way it
// is first touched, it reads as a white picture of its size with the drawing on it.
TEST(Canvas, AWhitePictureNotDrawnYetReadsWhiteWhateverTouchesItFirst)
{
    struct touch {
        const char* name;
        void (*draw)(canvas&);
        QRgb at_1_1;  // after the touch
    };
    static const touch touches[] = {
        {"read a pixel", [](canvas&) {}, 0xFFFFFF},
        {"set a pixel", [](canvas& c) { c.set_pixel(1, 1, QColor::fromRgb(0x123456)); }, 0x123456},
        {"fill a part", [](canvas& c) { c.brush.color = QColor::fromRgb(0x00FF00); c.fill_rect(QRect(1, 1, 2, 2)); }, 0x00FF00},
        {"fill the whole", [](canvas& c) { c.brush.color = QColor::fromRgb(0x0000FF); c.fill_rect(c.bounds()); }, 0x0000FF},
        {"draw a line", [](canvas& c) { c.pen.color = Qt::black; c.move_to(0, 1); c.line_to(4, 1); }, 0x000000},
        {"draw a text", [](canvas& c) { c.text_out(0, 0, QString()); }, 0xFFFFFF},
    };
    for (const touch& t : touches) {
        SCOPED_TRACE(t.name);
        for (const bool sized_up : {false, true}) {
            canvas made(sized_up ? 1 : 5, sized_up ? 1 : 4);
            canvas sized;  // no pixels, then sized up as an image view fits its picture
            canvas& c = sized_up ? sized : made;
            if (sized_up)
                c.set_size(5, 4);
            EXPECT_EQ(c.width(), 5);
            EXPECT_EQ(c.height(), 4);
            t.draw(c);
            EXPECT_EQ(rgb_at(c, 1, 1), t.at_1_1);
            EXPECT_EQ(c.image().size(), QSize(5, 4));
            EXPECT_EQ(c.image().format(), QImage::Format_RGB32);
            const bool whole = std::string(t.name) == "fill the whole";
            EXPECT_EQ(rgb_at(c, 4, 3), whole ? 0x0000FFu : 0xFFFFFFu);
            // Sized again after the touch, what was drawn stays and the new part is white.
            c.set_size(7, 6);
            EXPECT_EQ(rgb_at(c, 1, 1), t.at_1_1);
            EXPECT_EQ(rgb_at(c, 6, 5), 0xFFFFFFu);
        }
    }
    // Sized up twice before any drawing, and down to nothing.
    canvas c(1, 1);
    c.set_size(3, 3);
    c.set_size(2, 6);
    EXPECT_EQ(c.image().size(), QSize(2, 6));
    EXPECT_EQ(rgb_at(c, 1, 5), 0xFFFFFFu);
    canvas gone(3, 3);
    gone.set_size(0, 0);
    EXPECT_EQ(gone.width(), 0);
    EXPECT_TRUE(gone.image().isNull());
}

// Aliased text is laid out in whole pixels: each character advances by its own width, so the
// digits of an issue number sit at even distances and a text measures what its characters
// measure. Fractional advances rounded glyph by glyph leave gaps after narrow digits.
TEST(Canvas, TextAdvancesInWholePixels)
{
    const QString text = QStringLiteral("2019122 20191 11");
    for (const QString& family : {QString(), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("MS Sans Serif")})
        for (int size : {8, 9, 10}) {
            canvas whole(160, 30, Qt::white), pieces(160, 30, Qt::white);
            whole.font.name = pieces.font.name = family;
            whole.font.size = pieces.font.size = size;
            whole.brush.style = pieces.brush.style = brush_style::clear;
            int sum = 0;
            for (const QChar ch : text) {
                pieces.text_out(3 + sum, 4, QString(ch));
                sum += pieces.text_width(QString(ch));
            }
            whole.text_out(3, 4, text);
            EXPECT_EQ(whole.text_width(text), sum) << family.toStdString() << " " << size;
            EXPECT_EQ(whole.image(), pieces.image()) << family.toStdString() << " " << size;
        }
}

// Texts are drawn from their cached pixels and fills are stored straight into the picture, also
// while the painter is open for shapes. Texts must come out as the painter draws them, wherever
// they land (partly outside too) and whichever fonts take turns; and what is drawn with the
// painter open must be what is drawn with it closed between every two steps.
TEST(Canvas, CachedTextsAndDirectFillsPaintWhatThePainterPaints)
{
    struct text_case {
        const char* family;
        int size;
        bool bold;
        const char* text;
        QPoint at;
        QRgb colour;
    };
    const text_case cases[] = {
        {"", 9, false, "2020003", {3, 4}, 0x000000},
        {"MS Sans Serif", 8, false, "07", {-3, 10}, 0xFF0000},
        {"WenQuanYi Micro Hei", 10, true, "邻孤传 双色球", {150, 2}, 0x0000FF},
        {"", 12, false, "遗漏 161以上", {20, 30}, 0x008000},
        {"MS Sans Serif", 8, false, "07", {40, -5}, 0x808080},
        {"", 9, false, "2020003", {60, 20}, 0xFFFFFF},
    };
    const QColor ground = QColor::fromRgb(0xE0E0E0);
    canvas open(190, 42, ground), closed(190, 42, ground);
    QImage want(190, 42, QImage::Format_RGB32);
    want.fill(ground);
    for (int round = 0; round < 2; ++round)  // the second round draws from the cache
        for (const text_case& t : cases) {
            const QString text = QString::fromUtf8(t.text);
            for (canvas* c : {&open, &closed}) {
                const auto step = [&] {
                    if (c == &closed)
                        (void)c->image();  // ends the painter
                };
                c->font = {QString::fromUtf8(t.family), t.size, QColor::fromRgb(t.colour), t.bold};
                c->brush.style = brush_style::clear;
                c->text_out(t.at.x(), t.at.y(), text);
                step();
                c->pen = {QColor::fromRgb(0x400040), 1, pen_style::solid, pen_mode::copy};
                c->brush = {QColor::fromRgb(0xFFFF80), brush_style::solid};
                c->ellipse(t.at.x() + 30, t.at.y(), t.at.x() + 39, t.at.y() + 7);
                step();
                c->brush = {QColor::fromRgb(0x20A0A0), brush_style::solid};
                c->fill_rect(QRect(t.at.x() + 2, t.at.y() + 20, 5, 3));
                step();
                c->pen.width = 2;
                c->move_to(t.at.x() + 45, t.at.y() + 2);
                c->line_to(t.at.x() + 45, t.at.y() + 12);
                step();
            }
            // The reference: the painter alone for the text, the shapes copied from the canvas.
            QImage text_only(190, 42, QImage::Format_RGB32);
            text_only.fill(ground);
            canvas measure(1, 1);
            measure.font = open.font;
            {
                QPainter p(&text_only);
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setRenderHint(QPainter::TextAntialiasing, false);
                p.setFont(measure.qfont());
                p.setPen(QColor::fromRgb(t.colour));
                p.drawStaticText(t.at, QStaticText(text));
            }
            canvas lone(190, 42, ground);
            lone.font = open.font;
            lone.brush.style = brush_style::clear;
            lone.text_out(t.at.x(), t.at.y(), text);
            EXPECT_EQ(lone.image(), text_only) << t.text << " round " << round;

            // Clipped to a rectangle, as a grid's cells draw their texts.
            const QRect clip(t.at.x() + 4, t.at.y() + 3, 30, 9);
            text_only.fill(ground);
            {
                QPainter p(&text_only);
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setRenderHint(QPainter::TextAntialiasing, false);
                p.setFont(measure.qfont());
                p.setPen(QColor::fromRgb(t.colour));
                p.setClipRect(clip);
                p.drawText(QPoint(t.at.x(), t.at.y() + QFontMetrics(measure.qfont()).ascent()), text);
            }
            canvas clipped(190, 42, ground);
            clipped.font = open.font;
            clipped.brush.style = brush_style::clear;
            clipped.text_rect(clip, t.at.x(), t.at.y(), text);
            EXPECT_EQ(clipped.image(), text_only) << t.text << " clipped, round " << round;
        }
    EXPECT_EQ(open.image(), closed.image());
}

namespace {

// The columns and rows of a canvas that hold the colour: the ink's bounding box.
QRect ink_box(const canvas& c, QRgb colour)
{
    QRect box;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (rgb_at(c, x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// A table cell's text that is wider than the cell is drawn in a smaller size of its font,
// centred where it would have stood, and leaves no ink outside the cell.
TEST(CellText, TooWideForItsCellIsDrawnSmallerInsideIt)
{
    const char* texts[] = {"9999", "102", "09,10,13,20,26,", "红码本期开奖冷号"};
    for (const char* t : texts)
        for (int size : {8, 9, 10}) {
            SCOPED_TRACE(std::string(t) + " " + std::to_string(size));
            const QString text = QString::fromUtf8(t);
            canvas full(300, 40, Qt::white), cell(300, 40, Qt::white);
            for (canvas* c : {&full, &cell}) {
                c->font.size = size;
                c->font.color = Qt::black;
                c->brush.style = brush_style::clear;
            }
            const int w = cell.text_width(text);
            const QRect r(40, 8, w * 3 / 4, 20);
            const int x = r.left() + (r.width() - w) / 2;
            full.text_out(x, r.top() + 2, text);
            platform::cell_text(cell, r, x, r.top() + 2, text);
            const QRect big = ink_box(full, 0x000000), small = ink_box(cell, 0x000000);
            ASSERT_FALSE(small.isEmpty());
            EXPECT_TRUE(untouched_outside(cell, r, 0xFFFFFF));
            EXPECT_LT(small.width(), big.width());
            EXPECT_LE(small.height(), big.height());
            EXPECT_LE(std::abs(small.center().x() - r.center().x()), 2);
        }
}

// A text that fits its cell with a pixel to spare on either side comes out exactly as text_out
// draws it, wherever it is placed in the cell; one that cannot fit even at the smallest size is
// shortened inside the cell.
TEST(CellText, ThatFitsIsDrawnAsTextOutDrawsIt)
{
    const QString text = QStringLiteral("2020003");
    canvas plain(200, 40, Qt::white), cell(200, 40, Qt::white);
    for (canvas* c : {&plain, &cell}) {
        c->font.color = QColor::fromRgb(0x0000FF);
        c->brush.style = brush_style::clear;
    }
    const int w = cell.text_width(text);
    for (const QRect& r : {QRect(10, 4, w + 2, 18), QRect(100, 4, w + 20, 18)}) {
        ASSERT_GE(r.height(), cell.text_height(text) + 2);
        plain.text_out(r.left() + (r.width() - w) / 2, r.top() + 2, text);
        platform::cell_text(cell, r, r.left() + (r.width() - w) / 2, r.top() + 2, text);
    }
    EXPECT_EQ(cell.image(), plain.image());

    canvas narrow(200, 40, Qt::white);
    narrow.brush.style = brush_style::clear;
    const QRect r(50, 10, 12, 18);
    const QString wide = QStringLiteral("很长很长很长的一段文字");
    platform::cell_text(narrow, r, r.left() + (r.width() - narrow.text_width(wide)) / 2, r.top() + 2, wide);
    EXPECT_TRUE(untouched_outside(narrow, r, 0xFFFFFF));
    EXPECT_GT(count_colour(narrow, r, 0x000000), 0);
}
