// The texts of a chart stay clear of the lines it draws itself: the axes, the frame, the ticks and
// the guides (average and separator lines), and off the line of a title. Its y labels stand whole
// left of the axis however wide they are.
#include "core/chart_labels.h"
#include "core/u_s_zsd.h"
#include "core/u_selfdraw.h"
#include "chart_fixture.h"
#include "drawn_lines.h"

#include <cstdlib>
#include <gtest/gtest.h>

using platform::canvas;
using platform::drawn_line;
using platform::drawn_text;
using vztest::recording;

namespace {

constexpr int W = 500, H = 300;
constexpr int32_t huge_value = 2000000000;

class StoreChart : public testing::Test {
protected:
    void fill(const std::vector<int32_t>& values)
    {
        std::vector<int32_t> issues;
        for (size_t i = 0; i < values.size(); ++i)
            issues.push_back(2020001 + int32_t(i));
        vztest::fill_store(dm, issues);
        for (int n = 1; n <= dm.recordcount(); ++n)
            dm.record(n)[tdrawrec::value2] = values[size_t(n) - 1];
        dm.first();
    }
    void TearDown() override { dm.setrecordcount(0); }
};

// The chart kinds whose left margin was a fixed 30 pixels, each drawn with a value label of two
// thousand million: the widest label's box ends left of the y axis, inside the picture.
struct wide_case {
    const char* name;
    // Draws the chart on `c` and gives the x of its y axis.
    int (*draw)(canvas& c);
};

int frame_at_30(canvas& c)
{
    tcoordinate k;
    k.x0 = 30;
    k.y0 = H - 40;
    k.width = float(W - 60);
    k.height = float(H - 60);
    k.xmin = 1;
    k.xmax = 20;
    k.xstep = k.xlabelstep = 1;
    k.ymin = 0;
    k.ymax = huge_value;
    k.ystep = k.ylabelstep = huge_value / 10;
    for (int i = 1; i <= 10; ++i)
        k.ylabels[size_t(i)] = QString::number(int64_t(i) * (huge_value / 10));
    k.ylabelcount = 10;
    k.ylabelwidth = c.text_width(QStringLiteral("160"));
    k.ylabelheight = c.text_height(QStringLiteral("160"));
    c.pen = {Qt::black, 1, platform::pen_style::solid};
    coord_drawframe(k, c, QString());
    return k.x0;
}

int trend_chart(canvas& c)
{
    t_s_zsd z;
    z.series.resize(20);
    for (int32_t i = 1; i <= 20; ++i)
        z.series.set(i, 2020000 + i, i == 20 ? huge_value : 7);
    z.count = 20;
    z.first = 1;
    z.shown = 20;
    z.ymin = 0;
    z.ymax = huge_value;
    z.imgrect = {0, 0, W, H};
    z.plotrect = {30, 30, W - 10, H - 30};
    z.calcscale();
    // The owner's margin, as the indicator trend sets it.
    z.plotrect.left = std::max(30, z.value_label_width(c) + 5 + 3);
    z.calcscale();
    z.paint(c);
    return z.plotrect.left;
}

class WideValueLabels : public testing::TestWithParam<wide_case> {};

TEST_P(WideValueLabels, StandWholeLeftOfTheAxis)
{
    canvas c(W, H);
    recording r;
    const int axis = GetParam().draw(c);
    const drawn_text* t = r.text(QStringLiteral("2000000000"));
    ASSERT_NE(t, nullptr);
    EXPECT_GE(t->box.left(), 0);
    EXPECT_LT(t->box.right(), axis - 1);
    EXPECT_TRUE(r.crossings().isEmpty()) << r.crossings().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(charts, WideValueLabels,
                         testing::Values(wide_case{"frame_at_30", frame_at_30}, wide_case{"trend_chart", trend_chart}),
                         [](const testing::TestParamInfo<wide_case>& p) { return std::string(p.param.name); });

// The value chart's labels are tenths of its values: two hundred million is its widest label.
TEST_F(StoreChart, AValueChartsWidestLabelStandsLeftOfTheAxis)
{
    std::vector<int32_t> values(12, 3);
    values[6] = 200000000;
    fill(values);
    canvas c(W, H);
    recording r;
    draw_value_chart(c, 11, 0, QString(), 0, 200000000, W, H, 3);
    tcoordinate k;
    value_chart_yframe(k, 0, 200000000);
    const QString widest = k.ylabels[9];  // the highest label the range reaches
    ASSERT_EQ(widest.size(), 9);
    const drawn_text* t = r.text(widest);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->plot.isEmpty());
    int axis = W;
    for (const drawn_line& l : r.lines)
        if (l.role != platform::line_role::data && l.a.x() == l.b.x())
            axis = std::min(axis, l.a.x());
    EXPECT_GE(t->box.left(), 0);
    EXPECT_LT(t->box.right(), axis - 1);
    EXPECT_TRUE(r.crossings().isEmpty()) << r.crossings().join(u'\n').toStdString();
}

// The dashed middle line of a value chart runs just above a point: its value goes where the line
// does not cross it, and is still drawn.
TEST_F(StoreChart, AValueKeepsOffTheAverageLine)
{
    fill({40, 48, 40, 48, 40, 48, 40});
    canvas c(W, H);
    recording r;
    draw_value_chart(c, 6, 0, QString(), 0, 100, W, H, 3);
    bool guide = false;
    for (const drawn_line& l : r.lines)
        guide |= l.role == platform::line_role::guide;
    EXPECT_TRUE(guide);
    EXPECT_TRUE(r.crossings().isEmpty()) << r.crossings().join(u'\n').toStdString();
    int fours = 0;
    for (const drawn_text& t : r.texts)
        fours += t.text == QStringLiteral("48");
    EXPECT_EQ(fours, 3);
    EXPECT_TRUE(r.outside_their_plot().isEmpty()) << r.outside_their_plot().join(u' ').toStdString();
}

// Two value charts one above the other, the lower one's highest points just under its title: no
// value stands on the title's line, where it would read as part of the title.
TEST_F(StoreChart, NoValueStandsOnTheLineOfATitle)
{
    fill({9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9});
    canvas c(W, H);
    recording r;
    const QString upper = QStringLiteral("getzb(1)"), lower = QStringLiteral("getzb(1)振幅");
    draw_value_chart(c, 12, 1, upper, 0, 9, W, H, 3);
    dm.first();
    draw_value_chart(c, 12, 2, lower, 0, 9, W, H, 3);
    for (const QString& title : {upper, lower}) {
        const drawn_text* t = r.text(title);
        ASSERT_NE(t, nullptr);
        for (const drawn_text& d : r.texts)
            if (&d != t)
                EXPECT_TRUE(d.box.bottom() < t->box.top() || d.box.top() > t->box.bottom())
                    << d.text.toStdString() << " beside " << title.toStdString();
    }
    EXPECT_TRUE(r.crossings().isEmpty()) << r.crossings().join(u'\n').toStdString();
    EXPECT_TRUE(r.outside_their_plot().isEmpty()) << r.outside_their_plot().join(u' ').toStdString();
}

// Points on every edge of a framed trend chart, at the first place and at the lowest and highest
// value, also over many points so that the ticks stand close: every value stays inside the frame
// and off its edges and ticks.
TEST(TrendChartLines, ValuesStayInsideTheFrameAndOffItsTicks)
{
    for (const int32_t shown : {20, 71, 400}) {
        t_s_zsd z;
        z.series.resize(shown);
        for (int32_t i = 1; i <= shown; ++i)
            z.series.set(i, 2020000 + i, 3 * std::abs((i + 9) % 20 - 10));  // 30 at the first, 0 and 30 after
        z.count = shown;
        z.first = 1;
        z.shown = shown;
        z.ymin = 0;
        z.ymax = 30;
        z.title = QStringLiteral("走势");
        z.imgrect = {0, 0, W, H};
        z.plotrect = {30, 30, W - 10, H - 30};
        z.calcscale();
        canvas c(W, H);
        recording r;
        z.paint(c);
        EXPECT_TRUE(r.crossings().isEmpty()) << shown << ":\n" << r.crossings().join(u'\n').toStdString();
        EXPECT_TRUE(r.outside_their_plot().isEmpty()) << shown << ": " << r.outside_their_plot().join(u' ').toStdString();
        int values = 0;
        for (const drawn_text& t : r.texts)
            values += !t.plot.isEmpty();
        EXPECT_GT(values, 0) << shown;
    }
}

} // namespace
