/*
 * Checks the trend chart's arithmetic, its statistics and the pixels it paints, plus the helper
 * that steps through value multiples without visiting each value. Tests that paint build a t_s_zsd
 * by hand: points and count first, then the rectangles, value range and window, then calcscale(),
 * since topixel() and paint() work from the scales it leaves behind. Painting goes to an in-memory
 * canvas, where tests look for colours in small areas or compare pixels. Two tests read real draws
 * through the shared store dm and set its record count back to 0 when they finish.
 */
#include "core/u_s_zsd.h"
#include "chart_fixture.h"
#include "core/pixel_steps.h"
#include "platform/files.h"
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using platform::canvas;

namespace {

// Points are numbered from 1 while the vector starts at 0, so values[0] becomes point 1 with
// first_issue. Issues simply count up by one. The chart's count is a field apart from the series
// size and has to be set as well.
void set_values(t_s_zsd& z, const std::vector<int32_t>& values, int32_t first_issue = 2020001)
{
    z.series.resize(int32_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        z.series.set(int32_t(i) + 1, first_issue + int32_t(i), values[i]);
    z.count = int32_t(values.size());
}

// Looks for an exact colour match, so a blended edge pixel does not count. QRect's right() and
// bottom() are the last pixels inside the rectangle, hence the <= in both loops.
bool has_colour(const canvas& c, const QRect& r, const QColor& colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (c.pixel(x, y) == colour)
                return true;
    return false;
}

// The omission as the chart's owners define it: walk back to the previous equal value.
int32_t omission_by_walking(const t_s_zsd& z, int32_t i)
{
    for (int32_t j = i - 1; j >= 1; --j)
        if (z.series[j].value == z.series[i].value)
            return i - j - 1;
    // With no equal value before it, a point counts all points before it: the first point gives 0,
    // the fifth gives 4.
    return i - 1;
}

} // namespace

TEST(TrendChart, DefaultsAfterReset)
{
    t_s_zsd z;
    // These four fields get values other than the defaults, so the checks below pass only if
    // reset() really writes them.
    z.first = 40;
    z.shown = 10;
    z.pointshape = 1;
    z.visible = 0;
    z.reset();
    EXPECT_EQ(z.first, 0);
    EXPECT_EQ(z.shown, 61);
    EXPECT_EQ(z.pointsize, 4);
    EXPECT_EQ(z.pointshape, 3);
    EXPECT_EQ(z.xlabelpos, 1);
    EXPECT_EQ(z.statmode, 0);
    EXPECT_EQ(z.yrangemode, 0);
    EXPECT_TRUE(z.visible && z.showticks && z.showgrid && z.mousetrack && z.showmarks);
    EXPECT_EQ(z.pointcolor, QColor(Qt::blue));
    EXPECT_EQ(z.gridcolor, QColor(192, 192, 192));
    EXPECT_EQ(z.axiscolor, QColor(Qt::black));
}

TEST(TrendChart, AutoticksByValueRangeAndPointsShown)
{
    // The ranges come in pairs on both sides of a threshold: 20 still labels every value, 21
    // labels every fifth. Moving a threshold by one breaks a row.
    struct row { int32_t range, label, grid; } rows[] = {
        {0, 1, 1},      {20, 1, 1},     {21, 5, 1},      {50, 5, 1},      {51, 10, 2},
        {100, 10, 2},   {101, 20, 4},   {200, 20, 4},    {201, 50, 10},   {500, 50, 10},
        {501, 100, 50}, {2000, 100, 50}, {2001, 500, 250}, {100000, 500, 250},
    };
    t_s_zsd z;
    for (const row& r : rows) {
        // A lower end below zero shows that the steps follow ymax - ymin and not ymax alone: a
        // range of 20 ends at 13 here.
        z.ymin = -7;
        z.ymax = -7 + r.range;
        z.autoticks();
        EXPECT_EQ(z.ylabelstep, r.label) << r.range;
        EXPECT_EQ(z.ytickstep, r.grid) << r.range;
    }
    struct xrow { int32_t shown, step; } xrows[] = {{2, 1}, {20, 1}, {21, 3}, {61, 3}, {150, 3}, {151, 5}};
    for (const xrow& r : xrows) {
        z.shown = r.shown;
        z.autoticks();
        EXPECT_EQ(z.xlabelstep, r.step) << r.shown;
        EXPECT_EQ(z.xtickstep, 1);
    }
}

TEST(TrendChart, ScalesTruncateAndDegenerateRangesCountOneUnit)
{
    t_s_zsd z;
    z.plotrect = {50, 20, 650, 320};
    z.ymin = 0;
    z.ymax = 7;
    z.shown = 61;
    z.calcscale();
    // 61 points have 60 gaps between them, so 600 pixels give 10 per point.
    EXPECT_FLOAT_EQ(z.xscale, 10);
    EXPECT_FLOAT_EQ(z.yscale, 300.0f / 7);
    EXPECT_EQ(z.xtickcount, 61);
    // A label at every third point, counting the first: 60 / 3 + 1 = 21.
    EXPECT_EQ(z.xlabelcount, 21);
    z.first = 5;
    // 300 / 7 = 42.857…: value 1 is 42 pixels up, value 3 is 128 (128.57 truncated).
    EXPECT_EQ(z.topixel(5, 1), QPoint(50, 278));
    // Point 8 is three places after first, so x = 50 + 3 * 10; y = 320 - 128, measured up from the
    // bottom edge.
    EXPECT_EQ(z.topixel(8, 3), QPoint(80, 192));

    // One point has no gap and equal limits have no range. Both divisors count as 1, so the scales
    // become the full 600 and 300 pixels instead of a division by zero.
    z.shown = 1;
    z.ymax = z.ymin;
    z.calcscale();
    EXPECT_FLOAT_EQ(z.xscale, 600);
    EXPECT_FLOAT_EQ(z.yscale, 300);
    EXPECT_EQ(z.xtickcount, 1);
    EXPECT_EQ(z.xlabelcount, 1);
}

TEST(TrendChart, RunStatistics)
{
    t_s_zsd z;
    // The five steps are equal, equal, up, down, equal. A run is a stretch of matching steps
    // between steps that do not match, and two misses side by side enclose a run of 0. So
    // equalruns sees 2, 0, 1, while nonriseruns sees 2 and 2 around the single rise.
    set_values(z, {3, 3, 3, 5, 2, 2});
    struct row {
        void (t_s_zsd::*runs)(int32_t, int32_t, int32_t&, int32_t&, int32_t&) const;
        const char* name;
        int32_t shortest, longest, current;
    } rows[] = {
        {&t_s_zsd::equalruns, "遗传", 0, 2, 1},
        {&t_s_zsd::riseruns, "升序", 0, 1, 0},
        {&t_s_zsd::nonriseruns, "降序", 2, 2, 2},
    };
    for (const row& r : rows) {
        // No run can have length -1, so an output the method forgets to write shows up.
        int32_t s = -1, l = -1, c = -1;
        (z.*r.runs)(1, 6, s, l, c);
        EXPECT_EQ(s, r.shortest) << r.name;
        EXPECT_EQ(l, r.longest) << r.name;
        EXPECT_EQ(c, r.current) << r.name;
    }
    int32_t s, l, c;
    z.equalruns(4, 4, s, l, c);  // a single point: no steps, one empty run
    EXPECT_EQ(s, 0);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(c, 0);

    int32_t mn, mx;
    z.minmax(1, 6, mn, mx);
    EXPECT_EQ(mn, 2);
    EXPECT_EQ(mx, 5);
    // An empty interval leaves the limits crossed, the minimum far above the maximum; a caller has
    // to expect this before using them as a range.
    z.minmax(5, 4, mn, mx);
    EXPECT_EQ(mn, 9999999);
    EXPECT_EQ(mx, -9999999);
}

TEST(TrendChart, OmissionAndAmplitude)
{
    t_s_zsd z;
    set_values(z, {4, 7, 4, 4, 9, 7, 2});
    // omissionamp is the distance between a point's omission and that of the point before: at
    // point 7, |6 - 3| = 3. amplitude does the same with the values, and point 1 is measured
    // against 0, giving 4.
    struct row { int32_t i, omission, omissionamp, amplitude; } rows[] = {
        {1, 0, 0, 4}, {2, 1, 1, 3}, {3, 1, 0, 3}, {4, 0, 1, 0}, {5, 4, 4, 5}, {6, 3, 1, 2}, {7, 6, 3, 5},
    };
    for (const row& r : rows) {
        EXPECT_EQ(z.omission(r.i), r.omission) << r.i;
        EXPECT_EQ(z.omissionamp(r.i), r.omissionamp) << r.i;
        EXPECT_EQ(z.amplitude(r.i), r.amplitude) << r.i;
    }
    // A changed point or count is seen at once.
    z.series.set(7, 2020007, 4);
    // The nearest earlier 4 is point 4, so 7 - 4 - 1 = 2 points lie between.
    EXPECT_EQ(z.omission(7), 2);
    z.count = 3;
    EXPECT_EQ(z.omission(3), 1);
    // Point 5 still exists in the series but lies beyond the count, and such a point answers 0.
    EXPECT_EQ(z.omission(5), 0);
}

TEST(TrendChart, OmissionTableAgreesWithWalkingBackOverTheHistory)
{
    vztest::load_history(dm);
    t_s_zsd z;
    z.series.resize(dm.recordcount());
    for (int32_t n = 1; n <= dm.recordcount(); ++n) {
        const tdrawrec& r = dm.record(n);
        z.series.set(n, r[tdrawrec::issue], r[tdrawrec::red6] - r[tdrawrec::red1]);
    }
    z.count = dm.recordcount();
    for (int32_t i = 1; i <= z.count; ++i)
        ASSERT_EQ(z.omission(i), omission_by_walking(z, i)) << i;
    // dm outlives this test, so it is emptied for whichever test runs next.
    dm.setrecordcount(0);
}

TEST(TrendChart, IssueLabelsAndPredictionBox)
{
    t_s_zsd z;
    std::vector<int32_t> values(70);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = int32_t(i % 7);
    set_values(z, values, 2019001);
    z.series.set(70, prediction_issue, 3);
    z.imgrect = {0, 0, 700, 400};
    z.plotrect = {50, 30, 650, 350};
    z.ymin = 0;
    z.ymax = 7;
    // The window covers points 10 to 70, which puts the prediction point in its last column.
    z.first = 10;
    z.shown = 61;
    z.calcscale();

    canvas target(700, 400);
    z.paint(target);
    // Point 70 is the 61st shown: its column at the right edge of the plot gets the dotted box.
    EXPECT_TRUE(has_colour(target, QRect(650 - 5, 31, 1, 318), QColor(Qt::red)));
    // Issue labels sit under every third point from the fourth shown one: ticks 10 pixels high.
    for (int k = 2; k <= 21; ++k)
        EXPECT_EQ(target.pixel(50 + (k - 1) * 30, 350 - 8), QColor(Qt::black)) << k;
    // Points stand 10 pixels apart, so an offset of 15 falls between two of them, where no tick
    // may be.
    EXPECT_NE(target.pixel(50 + 15, 350 - 8), QColor(Qt::black));

    // With the box's point outside the window there is no box.
    z.first = 1;
    // A new canvas is needed, because the first one already holds the red box.
    canvas before(700, 400);
    z.paint(before);
    // The searched area stops short of the frame on all four sides.
    EXPECT_FALSE(has_colour(before, QRect(51, 31, 598, 318), QColor(Qt::red)));
}

TEST(TrendChart, CrowdedIssueLabelsKeepFourDigits)
{
    // The label under the first labelled tick, compared with the text it should show.
    t_s_zsd z;
    std::vector<int32_t> values(200, 1);
    set_values(z, values, 2008001);
    z.imgrect = {0, 0, 800, 200};
    z.plotrect = {40, 20, 760, 160};
    z.ymin = 0;
    z.ymax = 2;
    z.first = 1;
    z.showgrid = 0;
    z.showmarks = 0;

    for (int32_t shown : {21, 61}) {
        z.shown = shown;
        z.calcscale();
        canvas shown_img(800, 200);
        z.paint(shown_img);
        // Paint the expected label over a chart without labels and compare pixel for pixel.
        const int32_t n = z.xlabelstep + 1;
        // A label needs its own width plus 6 pixels within the label spacing. With a step of 3, 21
        // points leave 3 * 36 - 6 = 102 pixels and 61 points only 3 * 12 - 6 = 30. The shortened
        // form drops three digits, so 2008004 becomes 8004.
        const bool crowded = z.xlabelstep * z.xscale - 6 < shown_img.text_width(QStringLiteral("2008001"));
        const QString full = QString::number(2008000 + n);
        const QString text = crowded ? full.mid(3) : full;
        const int x = 40 + int(z.xlabelstep * z.xscale);
        canvas expected(800, 200);
        const int tw = expected.text_width(text), th = expected.text_height(text);
        bool same = true;
        expected.brush.style = platform::brush_style::clear;
        expected.text_out(x - tw / 2, 165, text);
        // The break leaves only the inner loop; testing same here ends the outer one too.
        for (int yy = 165; yy < 165 + th && same; ++yy)
            for (int xx = x - tw / 2; xx < x - tw / 2 + tw; ++xx)
                if (expected.pixel(xx, yy) != shown_img.pixel(xx, yy)) {
                    same = false;
                    break;
                }
        EXPECT_TRUE(same) << shown << " " << text.toStdString();
        // Makes sure the two windows really cover both the full and the shortened label.
        EXPECT_EQ(crowded, shown == 61);
    }
}

TEST(TrendChart, PointShapes)
{
    for (uint8_t shape = 1; shape <= 4; ++shape) {
        t_s_zsd z;
        set_values(z, {1, 1, 1});
        z.imgrect = {0, 0, 200, 120};
        z.plotrect = {20, 20, 180, 100};
        z.ymin = 0;
        z.ymax = 2;
        z.first = 1;
        z.shown = 3;
        z.pointsize = 10;
        z.pointshape = shape;
        z.showgrid = 0;
        z.showmarks = 0;
        z.linecolor = Qt::green;
        z.calcscale();
        canvas c(200, 120);
        z.paint(c);
        const QPoint p = z.topixel(2, 1);  // (100, 60)
        // Shapes 1 and 2 are filled, 3 and 4 are outlines; 2 and 4 are the squares.
        const bool filled = shape == 1 || shape == 2;
        // The sample sits two pixels off the centre because the green line through three equal
        // values runs along the centre row.
        EXPECT_EQ(c.pixel(p.x() + 2, p.y() - 2) == QColor(Qt::blue), filled) << int(shape);
        // Squares reach their corners, circles do not.
        const bool square = shape == 2 || shape == 4;
        // The corner pixels are more than 12 pixels from the centre, beyond the reach of a circle
        // of radius 10.
        EXPECT_EQ(has_colour(c, QRect(p.x() - 10, p.y() - 10, 2, 2), QColor(Qt::blue)), square) << int(shape);
    }
}

TEST(TrendChart, InvisibleChartPaintsNothing)
{
    t_s_zsd z;
    set_values(z, {1, 2, 3});
    z.imgrect = {0, 0, 100, 100};
    z.plotrect = {10, 10, 90, 90};
    z.ymax = 3;
    z.visible = 0;
    z.calcscale();
    // The green ground makes a stray fill or line show up in the comparison of the whole image.
    canvas c(100, 100, Qt::green);
    const QImage before = c.image();
    z.paint(c);
    EXPECT_EQ(c.image(), before);
}

TEST(TrendChartScreenshot, SumsOfTheRealHistoryWithAPredictionRow)
{
    vztest::load_history(dm);
    t_s_zsd z;
    const int32_t n = dm.recordcount();
    // One slot more than the history, for the prediction row that follows the last draw.
    z.series.resize(n + 1);
    for (int32_t i = 1; i <= n; ++i) {
        const tdrawrec& r = dm.record(i);
        int32_t sum = 0;
        for (int k = tdrawrec::red1; k <= tdrawrec::red6; ++k)
            sum += r[k];
        z.series.set(i, r[tdrawrec::issue], sum);
    }
    z.series.set(n + 1, prediction_issue, 102);
    z.count = n + 1;
    z.shown = 61;
    // Puts the prediction row last in the window: 61 points ending at count start at count - 60.
    z.first = z.count - z.shown + 1;
    int32_t mn, mx;
    z.minmax(z.first, z.count, mn, mx);
    // Five units of room on both sides keep the extreme points off the frame.
    z.ymin = mn - 5;
    z.ymax = mx + 5;
    z.title = QStringLiteral("红号和值走势");
    z.imgrect = {0, 0, 1100, 420};
    z.plotrect = {50, 40, 1080, 380};
    z.calcscale();
    canvas target(1100, 420);
    target.font.name = QStringLiteral("WenQuanYi Micro Hei");
    z.paint(target);

    QDir().mkpath(vztest::build_dir() + QStringLiteral("/screenshots"));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    target.image().save(&buf, "PNG");
    // save_file() answers with an error text, so an empty string means the picture was written.
    EXPECT_EQ(platform::save_file(vztest::build_dir() + QStringLiteral("/screenshots/trend_chart.png"), bytes),
              QString());
    dm.setrecordcount(0);
}

TEST(PixelSteps, VisitTheStepsOfTheNaiveLoopOncePerPixel)
{
    struct scale_case {
        int64_t lo, hi, step;
        double pixels_per_value;
    };
    // Steps on pixels of their own, steps that share pixels, negative ranges.
    const scale_case cases[] = {{0, 30, 1, 10.0},    {-7, 45, 5, 3.3},     {0, 2000, 50, 0.15},
                                {-300, 10, 4, 0.37}, {13, 13, 1, 1.0},     {0, 100000, 250, 0.003},
                                {5, 3, 1, 1.0},      {-2000, -20, 10, 0.9}};
    for (const scale_case& s : cases) {
        // Truncation to whole pixels makes neighbouring multiples share a row: steps of 250 at
        // 0.003 pixels per value are only 0.75 pixels apart.
        const auto pixel = [&](int64_t v) { return 400 - int32_t(double(v - s.lo) * s.pixels_per_value); };
        std::vector<int64_t> naive;
        // The reference starts above lo, so lo itself is never visited, and it keeps the first
        // multiple that lands on a new pixel. For {13, 13} and {5, 3} it stays empty.
        for (int64_t v = s.lo + 1; v <= s.hi; ++v)
            if (v % s.step == 0 && (naive.empty() || pixel(naive.back()) != pixel(v)))
                naive.push_back(v);
        std::vector<int64_t> visited;
        visit_value_multiples(s.lo, s.hi, s.step, pixel, [&](int64_t v) { visited.push_back(v); });
        EXPECT_EQ(visited, naive) << s.lo << ".." << s.hi << " step " << s.step;
    }
}

TEST(PixelSteps, AHugeRangeCostsWhatItsPixelsCost)
{
    const int64_t lo = 0, hi = 2000000000;
    const double scale = 320.0 / double(hi - lo);
    int64_t calls = 0;
    std::vector<int32_t> rows;
    visit_value_multiples(
        lo, hi, 1,
        [&](int64_t v) {
            // Counting look-ups measures the work itself, independent of how fast the machine is.
            ++calls;
            return 350 - int32_t(double(v - lo) * scale);
        },
        [&](int64_t v) { rows.push_back(350 - int32_t(double(v - lo) * scale)); });
    // Every pixel row of the plot once, at a few dozen pixel look-ups each.
    EXPECT_EQ(rows.size(), 321u);
    // Value 1 truncates to an offset of 0 and hi reaches the full 320, so rows 350 down to 30 make
    // 321.
    EXPECT_EQ(rows.front(), 350);
    EXPECT_EQ(rows.back(), 30);
    // The limit of 25680 look-ups compares with two thousand million values in the range.
    EXPECT_LT(calls, 321 * 80);
}

TEST(TrendChart, AValueOfTwoThousandMillionIsDrawnAtOnce)
{
    // A damaged draw or a formula scaled by a million gives the chart a range of that size.
    t_s_zsd z;
    std::vector<int32_t> values(61, 7);
    // Index 59 is point 60, so the spike has a normal point on either side.
    values[59] = 2000000000;
    set_values(z, values);
    z.imgrect = {0, 0, 700, 400};
    z.plotrect = {50, 30, 650, 350};
    z.ymin = 0;
    z.ymax = 2000000000;
    z.first = 1;
    z.calcscale();
    canvas target(700, 400);
    QElapsedTimer t;
    t.start();
    z.paint(target);
    EXPECT_LT(t.elapsed(), 5000);  // the step-by-step loops took minutes
    // Grid lines still fill the plot from the top to the bottom.
    EXPECT_TRUE(has_colour(target, QRect(305, 31, 1, 3), QColor(192, 192, 192)));
    // With 61 points shown, column 305 lies midway between two points, away from vertical grid
    // lines, so grey here comes from horizontal ones.
    EXPECT_TRUE(has_colour(target, QRect(305, 340, 1, 4), QColor(192, 192, 192)));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("zsd_two_thousand_million.png"), target.image()));
}

// Points at the top of the plot under the title: their value marks go below the points, inside
// the frame, off the title and off the frame's top edge, where a mark above would stand outside
// the frame beside the title.
TEST(TrendChart, MarksKeepClearOfTheTitle)
{
    t_s_zsd z;
    // All values equal ymax, so the points sit on the plot's top edge at y = 40, right below the
    // title.
    set_values(z, {7, 7, 7});
    z.imgrect = {0, 0, 200, 120};
    z.plotrect = {20, 40, 180, 100};
    z.ymin = 0;
    z.ymax = 7;
    z.first = 1;
    z.shown = 3;
    z.showgrid = 0;
    z.showticks = 0;
    z.title = QStringLiteral("走势");
    // Red is given to the value marks alone, so red pixels tell where they were drawn.
    z.marktextcolor = Qt::red;
    z.calcscale();
    canvas c(200, 120);
    c.font.size = 9;
    z.paint(c);
    const int th = c.text_height(z.title);
    const int tw = c.text_width(z.title);
    // Rebuilds the title's place: centred over the 160 pixel wide plot, its lower edge 5 pixels
    // above the frame.
    const QRect title(20 + (160 - tw) / 2, 40 - th - 5, tw, th);
    EXPECT_FALSE(has_colour(c, title, QColor(Qt::red)));
    const QPoint middle = z.topixel(2, 7);
    EXPECT_TRUE(has_colour(c, QRect(middle.x() - 6, middle.y() + 4, 12, th + 2), QColor(Qt::red)));
    // Rows 0 to 39 are everything above the frame, across the whole width, which also catches
    // marks beside the title.
    EXPECT_FALSE(has_colour(c, QRect(0, 0, 200, 40), QColor(Qt::red)));
}
