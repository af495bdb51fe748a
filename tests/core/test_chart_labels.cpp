#include "core/chart_frame.h"
#include "core/chart_labels.h"
#include "core/u_s_zsd.h"
#include "core/u_selfdraw.h"

#include "test_support.h"

#include <gtest/gtest.h>

using platform::canvas;
using platform::drawn_text;

namespace {

// The texts drawn while it lives.
struct recorded {
    recorded() { platform::record_drawn_texts(&texts); }
    ~recorded() { platform::record_drawn_texts(nullptr); }
    std::vector<drawn_text> texts;
};

bool all_apart(const std::vector<drawn_text>& t)
{
    for (size_t i = 0; i < t.size(); ++i)
        for (size_t j = i + 1; j < t.size(); ++j)
            if (t[i].box.intersects(t[j].box))
                return false;
    return true;
}

QStringList texts_of(const std::vector<drawn_text>& t)
{
    QStringList out;
    for (const drawn_text& d : t)
        out << d.text;
    return out;
}

} // namespace

// A row of labels drawn where they fit, thinned evenly where they would meet: the first and the
// last stay, then every second, every third ...; a label running out of the picture comes back in.
TEST(ChartLabels, ARowIsThinnedEvenlyKeepingTheFirstAndTheLast)
{
    struct row_case {
        int spacing;
        int count;
        QStringList kept;
    };
    const row_case cases[] = {
        {40, 5, {"2000", "2001", "2002", "2003", "2004"}},
        {20, 5, {"2000", "2002", "2004"}},
        {20, 6, {"2000", "2002", "2005"}},   // the last in place of the thinned one before it
        {12, 7, {"2000", "2003", "2006"}},
        {1, 4, {"2000"}},                     // all on one place: the first alone
    };
    for (const row_case& rc : cases) {
        canvas c(400, 40, Qt::white);
        c.brush.style = platform::brush_style::clear;
        recorded r;
        chart_labels::label_row row(c);
        for (int i = 0; i < rc.count; ++i)
            row.label(10 + i * rc.spacing, 5, QString::number(2000 + i));
        row.draw();
        EXPECT_EQ(texts_of(r.texts), rc.kept) << "spacing " << rc.spacing;
        EXPECT_TRUE(all_apart(r.texts));
    }
    canvas c(100, 40, Qt::white);
    recorded r;
    chart_labels::label_row row(c);
    row.label(90, 5, QStringLiteral("0003"));
    row.draw();
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_TRUE(c.bounds().contains(r.texts[0].box)) << "the last label is drawn whole";
}

// A value text keeps a few pixels from the title, from the other texts and from the line through
// the points: above its point when that is clear, else below, else beside, else not at all.
TEST(ChartLabels, AValueTextKeepsClearOfTitlesTextsAndTheLine)
{
    const auto grown = [](QRect r) { return r.adjusted(-chart_labels::gap + 1, -chart_labels::gap + 1, chart_labels::gap - 1, chart_labels::gap - 1); };
    canvas c(300, 200, Qt::white);
    c.brush.style = platform::brush_style::clear;
    recorded r;
    chart_labels::text_room room;
    room.draw_fixed(c, 100, 10, QStringLiteral("3除4余数"));
    const QRect title = r.texts[0].box;
    // A point just under the title, one whose line rises steeply through the place above it, and
    // a flat run of points.
    chart_labels::value_labels values;
    const QPoint points[] = {{120, 34}, {200, 150}, {206, 60}, {250, 150}, {256, 150}};
    for (QPoint p : points)
        values.add(c, p, QPoint(p.x() - 3, p.y() - c.text_height(QStringLiteral("100")) - 5), QStringLiteral("7"));
    values.draw(c, &room);
    ASSERT_GE(r.texts.size(), 4u);
    EXPECT_TRUE(all_apart(r.texts));
    for (size_t i = 1; i < r.texts.size(); ++i) {
        const QRect b = r.texts[i].box;
        EXPECT_FALSE(grown(b).intersects(title)) << i;
        for (size_t k = 1; k < std::size(points); ++k)
            EXPECT_FALSE(chart_labels::segment_crosses(points[k - 1], points[k], grown(b))) << i;
    }
    // The point under the title has its text moved off the place above it.
    EXPECT_GT(r.texts[1].box.bottom(), points[0].y() - 5);
}

// A trend chart over a range of two thousand million draws its value labels apart, not one per
// pixel row.
TEST(ChartLabels, AHugeValueRangeGetsLabelsApart)
{
    t_s_zsd chart;
    chart.series.resize(3);
    const int32_t values[] = {1000000, 2000000000, 33000000};
    for (int32_t i = 1; i <= 3; ++i)
        chart.series.set(i, 2020000 + i, values[i - 1]);
    chart.count = 3;
    chart.first = 1;
    chart.shown = 3;
    chart.ymin = 0;
    chart.ymax = 2000000000;
    chart.title = QStringLiteral("z_num1*1000000");
    chart.plotrect = {80, 30, 980, 530};
    chart.imgrect = {0, 0, 1000, 560};
    chart.calcscale();
    canvas target(1000, 560, Qt::white);
    recorded r;
    chart.paint(target);
    int value_labels = 0;
    for (const drawn_text& t : r.texts)
        value_labels += t.box.right() < 80;
    EXPECT_GE(value_labels, 3);
    EXPECT_LT(value_labels, 60) << "one per pixel row would be some five hundred";
    EXPECT_TRUE(all_apart(r.texts));
    for (const drawn_text& t : r.texts)
        EXPECT_TRUE(t.area.contains(t.box)) << t.text.toStdString();
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("chart_labels/huge_range.png"), target.image()));
}

// The thinning keeps no two labels that meet, also where they stand at different heights and
// meet across a kept label between them (the texts over bars).
TEST(ChartLabels, ThinningKeepsLabelsApartAcrossTheOnesBetween)
{
    const std::vector<QRect> boxes = {QRect(66, 54, 40, 31), QRect(200, 0, 20, 12), QRect(87, 49, 50, 12)};
    const std::vector<int> kept = chart_labels::thinned_row(boxes);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front(), 0) << "the first is kept";
    for (size_t i = 0; i < kept.size(); ++i)
        for (size_t j = i + 1; j < kept.size(); ++j)
            EXPECT_FALSE(boxes[size_t(kept[i])].adjusted(-chart_labels::gap, -chart_labels::gap, chart_labels::gap, chart_labels::gap)
                             .intersects(boxes[size_t(kept[j])]))
                << kept[i] << " and " << kept[j];
    // Labels apart from each other all stay.
    const std::vector<QRect> spaced = {QRect(0, 0, 10, 10), QRect(20, 30, 10, 10), QRect(40, 0, 10, 10)};
    EXPECT_EQ(chart_labels::thinned_row(spaced), (std::vector<int>{0, 1, 2}));
}

namespace {

// A value label for every point of a series drawn under the rule, with the texts it drew and the
// labels it left out.
struct labelled_series {
    labelled_series() { chart_labels::record_value_labels(&tally); }
    ~labelled_series() { chart_labels::record_value_labels(nullptr); }
    recorded r;
    chart_labels::value_tally tally;
};

} // namespace

// Where the place above a point is taken, the value moves, and is left out only where no place is
// clear: the first point on the y axis and a point on the x axis keep their values, off both
// axes; a value crowded by texts on every side goes a line up or smaller; one boxed in on every
// side is left out, with the places it was denied noted.
TEST(ChartLabels, AValueMovesRatherThanBeingLeftOut)
{
    canvas c(300, 200, Qt::white);
    c.brush.style = platform::brush_style::clear;
    const int up = c.text_height(QStringLiteral("100")) + 5;
    const QPoint origin(40, 170);
    const std::vector<std::pair<QPoint, QPoint>> axes = {{origin, {290, 170}}, {origin, {40, 10}}};
    const QRect inside(QPoint(41, 0), QPoint(299, 169));
    {
        // A V down to the x axis starting on the y axis: 5, 0, 5.
        labelled_series s;
        chart_labels::value_labels v;
        const QPoint points[] = {{40, 120}, {48, 170}, {56, 120}};
        const char* texts[] = {"5", "0", "5"};
        for (int i = 0; i < 3; ++i)
            v.add(c, points[i], points[i] - QPoint(3, up), QString::fromLatin1(texts[i]));
        v.draw(c, nullptr, inside, axes);
        EXPECT_EQ(s.tally.asked, 3);
        EXPECT_TRUE(s.tally.dropped.empty());
        ASSERT_EQ(texts_of(s.r.texts), (QStringList{"5", "0", "5"}));
        EXPECT_TRUE(all_apart(s.r.texts));
        for (const drawn_text& t : s.r.texts) {
            EXPECT_TRUE(inside.contains(t.box)) << t.text.toStdString();
            for (const auto& [a, b] : axes)
                EXPECT_FALSE(chart_labels::segment_crosses(a, b, t.box)) << t.text.toStdString();
        }
    }
    {
        // Texts above, below, left and right of a point leave it a place a line higher.
        labelled_series s;
        chart_labels::text_room room;
        const QPoint p(150, 100);
        const QRect above = c.text_box(p.x() - 3, p.y() - up, QStringLiteral("8"));
        room.take(above.adjusted(-2, 0, 2, 0));       // on the place above
        room.take(QRect(130, p.y() + 2, 40, 30));     // below
        room.take(QRect(100, p.y() - 15, 45, 30));    // left
        room.take(QRect(155, p.y() - 15, 45, 30));    // right
        chart_labels::value_labels v;
        v.add(c, p, p - QPoint(3, up), QStringLiteral("8"));
        v.draw(c, &room);
        ASSERT_EQ(s.r.texts.size(), 1u);
        EXPECT_EQ(s.r.texts[0].box, above.translated(0, -c.text_height(QStringLiteral("8")))) << "a line up";
    }
    {
        // Boxed in on every side: left out, and noted with the places it was denied.
        labelled_series s;
        chart_labels::text_room room;
        room.take(QRect(0, 0, 300, 200));
        chart_labels::value_labels v;
        v.add(c, QPoint(150, 100), QPoint(147, 100 - up), QStringLiteral("8"));
        v.draw(c, &room);
        EXPECT_TRUE(s.r.texts.empty());
        EXPECT_EQ(s.tally.asked, 1);
        ASSERT_EQ(s.tally.dropped.size(), 1u);
        EXPECT_EQ(s.tally.dropped[0].text, QStringLiteral("8"));
        EXPECT_FALSE(s.tally.dropped[0].places.empty());
        EXPECT_EQ(s.tally.dropped[0].picture, &c);
    }
}

// Texts over bars that only touch stay side by side where they are asked for; one that would
// run into a text before it goes up a text line.
TEST(ChartLabels, TextsOverBarsTouchOrGoUpALine)
{
    canvas c(300, 200, Qt::white);
    c.brush.style = platform::brush_style::clear;
    recorded r;
    chart_labels::value_labels v(chart_labels::value_labels::moves::upwards);
    const QString t = QStringLiteral("17");
    const int w = c.text_width(t), h = c.text_height(t);
    // Side by side at x = 100, as a count and an omission over their bars; then one on the second.
    v.add(c, QPoint(100, 150), QPoint(100 - w, 150 - h), t, false);
    v.add(c, QPoint(100, 150), QPoint(100, 150 - h), t, false);
    v.add(c, QPoint(104, 150), QPoint(104, 150 - h), t, false);
    v.draw(c);
    ASSERT_EQ(r.texts.size(), 3u);
    EXPECT_EQ(r.texts[0].layout.topLeft(), QPoint(100 - w, 150 - h));
    EXPECT_EQ(r.texts[1].layout.topLeft(), QPoint(100, 150 - h)) << "touching is kept";
    EXPECT_EQ(r.texts[2].layout.topLeft(), QPoint(104, 150 - 2 * h)) << "a line up";
    EXPECT_TRUE(all_apart(r.texts));
}
