// The rule every table cell's text is drawn by, seen through the texts the canvas records: whole
// in its cell, smaller where needed, never below 7-pixel digits, and past that shortened with a
// sign a reader knows.
#include "platform/canvas.h"
#include "platform/cell_text.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using platform::brush_style;
using platform::canvas;
using platform::drawn_text;

namespace {

// Records the texts drawn while it lives.
struct recording {
    recording() { platform::record_drawn_texts(&texts); }
    ~recording() { platform::record_drawn_texts(nullptr); }
    std::vector<drawn_text> texts;
};

enum class outcome { as_is, smaller, shortened, left_out };

struct rule_case {
    const char* text;
    int font_points;
    int cell_width;   // pixels
    int cell_height;
    outcome expected;
    const char* shown;  // what the cell shows (nullptr: the text itself)
};

// The 9-point digits of the tables are 8 pixels wide; "9999" needs 32 pixels there, 28 at 8
// points and 24 at 7, the smallest size.
const rule_case rule_cases[] = {
    {"9999", 9, 40, 20, outcome::as_is, nullptr},
    {"9999", 9, 34, 20, outcome::as_is, nullptr},                 // a pixel to spare on either side
    {"9999", 9, 33, 20, outcome::smaller, nullptr},               // 8 points
    {"9999", 9, 30, 20, outcome::smaller, nullptr},
    {"9999", 9, 26, 20, outcome::smaller, nullptr},               // 7 points
    {"9999", 9, 24, 20, outcome::shortened, "9k+"},               // no air left at 7 points
    {"12000", 9, 26, 20, outcome::shortened, "12k"},              // exact thousands need no "+"
    {"1234567", 9, 30, 20, outcome::shortened, "1M+"},
    {"9999", 9, 20, 20, outcome::shortened, "9k+"},               // a short form may take the air
    {"9999", 9, 18, 20, outcome::shortened, "9…"},                // not even "9k+" fits
    {"9999", 9, 14, 20, outcome::shortened, "…"},
    {"9999", 9, 6, 20, outcome::left_out, ""},
    {"0999", 9, 24, 20, outcome::shortened, "09…"},               // no thousand: not shortened to one
    {"-9999", 9, 26, 20, outcome::shortened, "-99…"},  // no short form for a negative number
    {"红码本期开奖冷号", 9, 60, 20, outcome::shortened, "红码本期开…"},
    {"2020003", 10, 60, 24, outcome::as_is, nullptr},
    {"2020003", 5, 60, 24, outcome::smaller, nullptr},            // a too small font is raised to 7 points
    {"99", 5, 11, 24, outcome::shortened, "…"},
};

} // namespace

TEST(CellText, TheOneRuleFitsShrinksToSevenPixelDigitsThenShortens)
{
    const int least = platform::min_cell_text_points({});
    ASSERT_EQ(least, 7);
    for (const rule_case& t : rule_cases) {
        const QString text = QString::fromUtf8(t.text);
        SCOPED_TRACE(t.text + std::string(" ") + std::to_string(t.font_points) + "pt in " +
                     std::to_string(t.cell_width));
        canvas c(200, 60, Qt::white);
        c.font.size = t.font_points;
        c.font.color = QColor(0, 0, 255);
        c.brush = {Qt::yellow, brush_style::solid};
        const QRect cell(50, 10, t.cell_width, t.cell_height);
        const int w = c.text_width(text);
        recording r;
        platform::cell_text(c, cell, cell.left() + (cell.width() - w) / 2, cell.top() + 4, text);
        EXPECT_EQ(c.font.size, t.font_points) << "the font is left as it was";
        EXPECT_EQ(c.brush.style, brush_style::solid);
        if (t.expected == outcome::left_out) {
            EXPECT_TRUE(r.texts.empty());
            continue;
        }
        ASSERT_EQ(r.texts.size(), 1u);
        const drawn_text& d = r.texts[0];
        EXPECT_EQ(d.cell, cell);
        EXPECT_TRUE(cell.contains(d.box)) << "box " << d.box.x() << "," << d.box.y() << " " << d.box.width();
        EXPECT_TRUE(cell.contains(d.layout));
        EXPECT_GE(d.glyph_height, platform::min_cell_glyph_pixels);
        EXPECT_EQ(d.text, t.shown ? QString::fromUtf8(t.shown) : text);
        switch (t.expected) {
        case outcome::as_is:
            EXPECT_EQ(d.layout.width(), w);
            break;
        case outcome::smaller:
            if (t.font_points > least) {
                EXPECT_LT(d.layout.width(), w);
            }
            break;
        case outcome::shortened:
            EXPECT_EQ(d.glyph_height, platform::min_cell_glyph_pixels) << "shortened only at the smallest size";
            break;
        case outcome::left_out:
            break;
        }
        EXPECT_LE(std::abs(d.box.center().x() - cell.center().x()), 2) << "stays centred";
        // Nothing but the text's blue ink changed, and only inside the cell.
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                const QRgb p = c.pixel(x, y).rgb() & 0xFFFFFF;
                if (p != 0xFFFFFF) {
                    ASSERT_TRUE(p == 0x0000FF && cell.contains(x, y)) << x << "," << y;
                }
            }
    }
}

// A text that fits is drawn where it was meant to stand, or moved into the cell when it would
// stick out of it, never shrunk for that; the layout keeps inside a cell as high as a line.
TEST(CellText, ThatFitsIsMovedIntoItsCellNotShrunk)
{
    const QString text = QStringLiteral("2020003");
    canvas c(300, 60, Qt::white);
    const int w = c.text_width(text), h = c.text_height(text);
    struct placing {
        QRect cell;
        QPoint meant;
        QPoint drawn;
    } cases[] = {
        {QRect(10, 5, w + 10, h + 6), QPoint(12, 7), QPoint(12, 7)},
        {QRect(10, 5, w + 10, h + 6), QPoint(25, 9), QPoint(19, 9)},          // would stick out right
        {QRect(100, 5, w + 4, h + 2), QPoint(98, 9), QPoint(101, 7)},        // out left and below
        {QRect(200, 30, w + 2, h), QPoint(200, 34), QPoint(201, 30)},
    };
    for (const placing& p : cases) {
        recording r;
        platform::cell_text(c, p.cell, p.meant.x(), p.meant.y(), text);
        ASSERT_EQ(r.texts.size(), 1u);
        EXPECT_EQ(r.texts[0].layout, QRect(p.drawn, QSize(w, h)));
        EXPECT_TRUE(p.cell.contains(r.texts[0].box));
    }
}

// Texts whose characters have colours of their own keep them, character by character, and a
// shortened one keeps those of what it still shows.
TEST(CellText, EachCharacterInItsOwnColour)
{
    const QString text = QStringLiteral("01 02 03");
    const auto colour_of = [](qsizetype i) { return i >= 3 && i < 5 ? QColor(Qt::red) : QColor(Qt::black); };
    canvas plain(200, 40, Qt::white), coloured(200, 40, Qt::white);
    const int w = plain.text_width(text);
    const QRect wide(10, 5, w + 20, 20);
    plain.text_out(wide.left() + 2, wide.top() + 4, text);
    {
        recording r;
        platform::cell_text(coloured, wide, wide.left() + 2, wide.top() + 4, text, colour_of);
        ASSERT_EQ(r.texts.size(), 3u);  // three runs of one colour
        for (const drawn_text& d : r.texts)
            EXPECT_TRUE(wide.contains(d.box));
    }
    int reds = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb p = coloured.pixel(x, y).rgb() & 0xFFFFFF;
            reds += p == 0xFF0000;
            if (p != 0xFFFFFF) {
                EXPECT_EQ(plain.pixel(x, y).rgb() & 0xFFFFFF, 0x000000u) << "the glyphs stand where the whole text's do";
            }
        }
    EXPECT_GT(reds, 10);

    recording r;
    const QRect narrow(10, 5, 30, 20);
    platform::cell_text(coloured, narrow, narrow.left() + 2, narrow.top() + 4, text, colour_of);
    QString shown;
    for (const drawn_text& d : r.texts) {
        shown += d.text;
        EXPECT_TRUE(narrow.contains(d.box));
        EXPECT_GE(d.glyph_height, platform::min_cell_glyph_pixels);
    }
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << qPrintable(shown);
}

// However little of a text a cell shows, the colour of each shown character is asked of a
// character of the text: a cell with room for "…" alone asks for the first one.
TEST(CellText, ColoursAreAskedOnlyOfTheTextsOwnCharacters)
{
    struct narrow_case {
        const char* text;
        int cell_width;
        int cell_height;
        const char* shown;
    } cases[] = {
        {"0000000000000000", 9, 44, "…"},
        {"  0000000000000000", 9, 44, "…"},  // leading blanks are not shown
        {"0000000000000000", 14, 44, "…"},
        {"奇偶奇偶奇偶", 9, 44, "…"},
    };
    for (const narrow_case& t : cases) {
        const QString text = QString::fromUtf8(t.text);
        SCOPED_TRACE(t.text + std::string(" in ") + std::to_string(t.cell_width));
        canvas c(100, 60, Qt::white);
        c.font.size = platform::min_cell_text_points(c.font);
        std::vector<qsizetype> asked;
        const auto colour_of = [&](qsizetype i) {
            asked.push_back(i);
            return i == 0 ? QColor(Qt::red) : QColor(Qt::black);
        };
        const QRect cell(20, 5, t.cell_width, t.cell_height);
        recording r;
        platform::cell_text(c, cell, cell.left(), cell.top() + 4, text, colour_of);
        ASSERT_EQ(r.texts.size(), 1u);
        EXPECT_EQ(r.texts[0].text, QString::fromUtf8(t.shown));
        ASSERT_FALSE(asked.empty());
        for (qsizetype i : asked) {
            EXPECT_GE(i, 0);
            EXPECT_LT(i, text.size());
        }
        EXPECT_EQ(asked.front(), text.indexOf(QRegularExpression(QStringLiteral("\\S"))))
            << "the lone sign stands for the first character shown";
    }
}

// Columns sized from a sample text hold that text as it is.
TEST(CellText, AColumnSizedFromASampleHoldsIt)
{
    for (const char* sample : {"2020003", "01 02 03 04 05 06 07 |08", " 转换100 "}) {
        const QString text = QString::fromUtf8(sample);
        canvas c(400, 40, Qt::white);
        const QRect cell(0, 0, platform::cell_text_width(c.font, text), 24);
        recording r;
        platform::cell_text(c, cell, 2, 4, text);
        ASSERT_EQ(r.texts.size(), 1u) << sample;
        EXPECT_EQ(r.texts[0].text, text);
        EXPECT_EQ(r.texts[0].layout.width(), c.text_width(text));
    }
}
