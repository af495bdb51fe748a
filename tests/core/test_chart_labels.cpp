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
