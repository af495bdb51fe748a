#include "platform/canvas.h"

#include <gtest/gtest.h>

using platform::brush_style;
using platform::canvas;
using platform::drawn_text;

namespace {

// The box of the pixels of `colour` on the canvas.
QRect ink_box(const canvas& c, QRgb colour)
{
    QRect box;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if ((c.pixel(x, y).rgb() & 0xFFFFFF) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// A recorded text's box is exactly the pixels it set, whole even where the text is clipped, with
// the picture, the cell it was drawn in and its font's digit height; without a sink nothing is kept.
TEST(DrawnTexts, KeepTheBoxOfEveryTextWhileASinkIsSet)
{
    canvas c(200, 60, Qt::white), other(50, 20, Qt::white);
    c.brush.style = brush_style::clear;
    std::vector<drawn_text> seen;
    other.text_out(2, 2, QStringLiteral("before"));
    platform::record_drawn_texts(&seen);
    c.text_out(10, 5, QStringLiteral("2018"));
    const QRect drawn = ink_box(c, 0x000000);
    const QRect cell(100, 30, 12, 14);
    {
        platform::text_cell_scope in_cell(cell);
        c.text_rect(cell, 100, 31, QStringLiteral("9999"));
        other.text_out(45, 2, QStringLiteral("88"));
    }
    c.text_out(60, 5, QStringLiteral(" "));
    c.font.size = 5;
    c.text_out(60, 5, QStringLiteral("5"));
    platform::record_drawn_texts(nullptr);
    c.text_out(2, 40, QStringLiteral("after"));

    ASSERT_EQ(seen.size(), 4u) << "a blank sets no pixel and is not kept";
    EXPECT_EQ(seen[0].text, QStringLiteral("2018"));
    EXPECT_EQ(seen[0].box, drawn);
    EXPECT_TRUE(seen[0].cell.isEmpty());
    EXPECT_EQ(seen[0].picture, &c);
    EXPECT_EQ(seen[0].area, c.bounds());
    EXPECT_GE(seen[0].glyph_height, 8);
    EXPECT_EQ(seen[0].layout.topLeft(), QPoint(10, 5));

    EXPECT_EQ(seen[1].cell, cell);
    EXPECT_EQ(seen[1].clip, cell);
    EXPECT_GT(seen[1].box.right(), cell.right()) << "the box is the text's, not its clip's";
    EXPECT_EQ(seen[2].picture, &other);
    EXPECT_EQ(seen[2].cell, cell);
    EXPECT_GT(seen[2].box.right(), other.bounds().right());
    EXPECT_TRUE(seen[3].cell.isEmpty()) << "the scope ended";
    EXPECT_LT(seen[3].glyph_height, 7) << "5-pt digits";
}

// Lines are recorded with the role of the innermost scope open, as drawn (a box as its four
// edges), with the plot frame in force; lines with no scope open, and all lines without a sink,
// are not. Texts drawn under a plot frame carry it.
TEST(DrawnTexts, KeepTheLinesDrawnUnderARoleScope)
{
    canvas c(200, 100, Qt::white);
    c.brush.style = brush_style::clear;
    std::vector<platform::drawn_line> lines;
    std::vector<drawn_text> texts;
    {
        platform::line_role_scope frame(platform::line_role::frame);
        c.move_to(0, 0);
        c.line_to(10, 0);  // no sink yet
    }
    platform::record_drawn_lines(&lines);
    platform::record_drawn_texts(&texts);
    c.move_to(0, 50);
    c.line_to(100, 50);  // no scope open
    const QRect plot(20, 10, 150, 80);
    {
        platform::line_role_scope frame(platform::line_role::frame);
        c.rectangle(plot.left(), plot.top(), plot.right() + 1, plot.bottom() + 1);
        platform::plot_frame_scope in_plot(plot);
        {
            platform::line_role_scope guide(platform::line_role::guide);
            c.move_to(20, 40);
            c.line_to(170, 40);
        }
        const QPoint ticks[] = {{30, 90}, {30, 94}, {40, 94}};
        c.polyline(ticks, 3);
        c.text_out(50, 20, QStringLiteral("12"));
    }
    c.text_out(2, 2, QStringLiteral("3"));
    platform::record_drawn_lines(nullptr);
    platform::record_drawn_texts(nullptr);
    {
        platform::line_role_scope axis(platform::line_role::axis);
        c.move_to(0, 99);
        c.line_to(10, 99);
    }

    using platform::line_role;
    ASSERT_EQ(lines.size(), 7u);
    const QPoint corners[] = {{20, 10}, {169, 10}, {169, 89}, {20, 89}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(lines[size_t(k)].role, line_role::frame);
        EXPECT_EQ(lines[size_t(k)].a, corners[k]);
        EXPECT_EQ(lines[size_t(k)].b, corners[(k + 1) % 4]);
        EXPECT_TRUE(lines[size_t(k)].plot.isEmpty());
        EXPECT_EQ(lines[size_t(k)].picture, &c);
    }
    EXPECT_EQ(lines[4].role, line_role::guide) << "the innermost scope wins";
    EXPECT_EQ(lines[4].a, QPoint(20, 40));
    EXPECT_EQ(lines[4].b, QPoint(170, 40));
    EXPECT_EQ(lines[4].plot, plot);
    EXPECT_EQ(lines[5].role, line_role::frame) << "the outer scope again";
    EXPECT_EQ(lines[6].b, QPoint(40, 94));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].plot, plot);
    EXPECT_TRUE(texts[1].plot.isEmpty()) << "the plot scope ended";
}
