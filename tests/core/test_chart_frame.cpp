/*
 * Checks the chart drawing by running it on in-memory canvases and reading pixels back, or by
 * comparing whole pictures with ones built by hand. A tcoordinate carries the plot's origin,
 * ranges and steps; coord_calc turns these into scales and tick counts, and the drawing calls then
 * place axes, points and values from it. The store-backed tests fill the shared dm with draws,
 * move it to the first draw wanted and let draw_value_chart walk on from there. Because dm
 * outlives a test, those tests empty it when they finish.
 */
#include "core/u_selfdraw.h"
#include "chart_fixture.h"
#include "platform/files.h"

#include <QBuffer>
#include <QDir>
#include <gtest/gtest.h>

using platform::canvas;

namespace {

// Both end rows are included and a single matching pixel is enough, so a dotted line passes in
// spite of its gaps. With y1 greater than y2 nothing is looked at and the answer is false.
bool column_has(const canvas& c, int x, int y1, int y2, const QColor& colour)
{
    for (int y = y1; y <= y2; ++y)
        if (c.pixel(x, y) == colour)
            return true;
    return false;
}

// Points are discs, and the chart's lines run through their centres: look around the centre.
bool disc_at(const canvas& c, int x, int y, const QColor& colour)
{
    // One hit among the 25 pixels of this 5 x 5 square is enough, so a point drawn up to two
    // pixels off still passes.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (c.pixel(x + dx, y + dy) == colour)
                return true;
    return false;
}

// The PNG is encoded in memory first and then handed to platform::save_file, whose empty return
// string counts as success here.
void save_png(const QImage& img, const QString& name)
{
    QDir().mkpath(vztest::build_dir() + QStringLiteral("/screenshots"));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    EXPECT_EQ(platform::save_file(vztest::build_dir() + QStringLiteral("/screenshots/") + name, bytes), QString());
}

// Puts the origin at (20, 100). Pixel rows grow downwards, so y0 is the bottom of the plot and
// values rise by subtracting from it. Tick lengths, labels and the fields coord_calc derives are
// left alone; a test that depends on them sets them after this call.
tcoordinate frame(int xmin, int xmax, float width, int xstep, int xlabelstep, int ymin, int ymax, float height,
                  int ystep, int ylabelstep)
{
    tcoordinate c;
    c.x0 = 20;
    c.y0 = 100;
    c.xmin = xmin;
    c.xmax = xmax;
    c.width = width;
    c.xstep = xstep;
    c.xlabelstep = xlabelstep;
    c.ymin = ymin;
    c.ymax = ymax;
    c.height = height;
    c.ystep = ystep;
    c.ylabelstep = ylabelstep;
    return c;
}

} // namespace

TEST(CoordCalc, ScalesAndTickCounts)
{
    // Scales are pixels per unit and the counts drop fractions. In the first row 720 / 36 gives 20
    // pixels and 300 / 40 = 7.5 gives 7 labelled ticks. The second row runs backwards from 10 to
    // 0, yet counts as a range of 10: 200 / 10 = 20 pixels, and 10 / 3 gives 3 ticks.
    struct row {
        tcoordinate in;
        float xscale, yscale;
        int32_t xticks, yticks, xlabelticks, ylabelticks;
    } rows[] = {
        {frame(0, 36, 720, 1, 3, 0, 300, 300, 10, 40), 20, 1, 36, 30, 12, 7},
        {frame(10, 0, 200, 3, 4, -50, 50, 400, 25, 30), 20, 4, 3, 4, 2, 3},
        // Empty ranges and zero steps count as one unit.
        {frame(5, 5, 100, 0, 0, 3, 3, 50, 0, 0), 100, 50, 1, 1, 1, 1},
    };
    for (auto& r : rows) {
        coord_calc(r.in);
        EXPECT_FLOAT_EQ(r.in.xscale, r.xscale);
        EXPECT_FLOAT_EQ(r.in.yscale, r.yscale);
        EXPECT_EQ(r.in.xticks, r.xticks);
        EXPECT_EQ(r.in.yticks, r.yticks);
        EXPECT_EQ(r.in.xlabelticks, r.xlabelticks);
        EXPECT_EQ(r.in.ylabelticks, r.ylabelticks);
    }
    // The steps in pixels are the step times the scale: 3 units at 20 pixels make 60 across, 40
    // units at 1 pixel make 40 up.
    tcoordinate c = frame(0, 36, 720, 1, 3, 0, 300, 300, 10, 40);
    coord_calc(c);
    EXPECT_FLOAT_EQ(c.xstep_px, 20);
    EXPECT_FLOAT_EQ(c.xlabelstep_px, 60);
    EXPECT_FLOAT_EQ(c.ystep_px, 10);
    EXPECT_FLOAT_EQ(c.ylabelstep_px, 40);
}

TEST(CoordDrawAxes, TicksRoundHalvesToEven)
{
    EXPECT_EQ(coord_round(2.5), 2);
    EXPECT_EQ(coord_round(3.5), 4);
    EXPECT_EQ(coord_round(-2.5), -2);
    EXPECT_EQ(coord_round(7.49), 7);

    // 2.5 pixels per step: the ticks land on 2, 5, 8 (7.5), 10, 12 (12.5), 15 …
    tcoordinate c = frame(0, 10, 25, 1, 100, 0, 1, 10, 1, 100);
    canvas img(60, 120);
    coord_drawaxes(c, img, QString());
    std::vector<int> ticks;
    // The scan starts one pixel right of the origin so that the y axis is not taken for a tick,
    // and looks three rows above the x axis, where the ticks stand. The label step of 100 exceeds
    // the range of 10, so no labelled tick gets in the way.
    for (int x = c.x0 + 1; x <= c.x0 + 25; ++x)
        if (img.pixel(x, c.y0 - 3) == QColor(Qt::black))
            ticks.push_back(x - c.x0);
    EXPECT_EQ(ticks, (std::vector<int>{2, 5, 8, 10, 12, 15, 18, 20, 22, 25}));
}

TEST(CoordDrawAxes, LabelledTicksStopOneTickAfterTheLastLabel)
{
    tcoordinate c = frame(0, 10, 200, 2, 2, 0, 10, 80, 2, 2);
    c.ticklen = 3;
    c.labelticklen = 10;
    c.xlabelcount = 2;
    c.xlabels[1] = QStringLiteral("a");
    c.xlabels[2] = QStringLiteral("b");
    c.ylabelcount = 1;
    c.ylabels[1] = QStringLiteral("1");
    canvas img(260, 140);
    coord_drawaxes(c, img, QString());
    // Labelled x ticks every 40 pixels: three of the five are drawn (two labels and one more).
    std::vector<bool> x_drawn, y_drawn;
    // Seven pixels off the axis lies beyond a plain tick (3) and within a labelled one (10), so a
    // black pixel there means a labelled tick. Upwards, 80 pixels for 10 units and a step of 2 put
    // these 16 pixels apart; one label gives two ticks.
    for (int i = 1; i <= 5; ++i) {
        x_drawn.push_back(img.pixel(c.x0 + 40 * i, c.y0 - 7) == QColor(Qt::black));
        y_drawn.push_back(img.pixel(c.x0 + 7, c.y0 - 16 * i) == QColor(Qt::black));
    }
    EXPECT_EQ(x_drawn, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(y_drawn, (std::vector<bool>{true, true, false, false, false}));
}

TEST(CoordDrawAxes, LabelCountsBeyondTheHundredTextsStopAtTheLastText)
{
    // The frame holds a hundred label texts a side; a larger count must not read past them.
    tcoordinate c = frame(0, 150, 600, 1, 1, 0, 150, 600, 1, 1);
    c.x0 = 40;
    c.y0 = 620;
    c.ticklen = 3;
    c.labelticklen = 10;
    c.xlabelcount = 150;
    c.ylabelcount = 150;
    // Label texts are indexed from 1, so 100 is the last index written.
    for (int i = 1; i <= 100; ++i)
        c.xlabels[size_t(i)] = c.ylabels[size_t(i)] = QString();
    canvas img(700, 660);
    coord_drawaxes(c, img, QString());
    const QColor black(Qt::black);
    // 600 pixels for 150 units put the ticks 4 pixels apart. With the count held to 100 texts,
    // tick 101 is the one extra tick and 102 must be missing, on both axes.
    EXPECT_EQ(img.pixel(c.x0 + 4 * 101, c.y0 - 7), black);
    EXPECT_NE(img.pixel(c.x0 + 4 * 102, c.y0 - 7), black);
    EXPECT_EQ(img.pixel(c.x0 + 7, c.y0 - 4 * 101), black);
    EXPECT_NE(img.pixel(c.x0 + 7, c.y0 - 4 * 102), black);
}

TEST(CoordDrawAxes, PredictionIssueLabelReadsPredictionArea)
{
    // Draws the same small frame with a chosen second label. That label belongs to unit 6, which
    // is 240 pixels from the origin, so the text written by hand starts half a label width to the
    // left of it and 5 pixels below the axis.
    const auto draw = [](const QString& label, bool write_expected) {
        tcoordinate c = frame(0, 6, 240, 3, 3, 0, 10, 80, 10, 10);
        auto img = std::make_unique<canvas>(300, 140);
        c.xlabelwidth = img->text_width(QStringLiteral("2006001"));
        c.xlabelcount = 2;
        c.xlabels[1] = QStringLiteral("2020001");
        c.xlabels[2] = label;
        coord_drawaxes(c, *img, QString());
        if (write_expected)
            img->text_out(c.x0 + 240 - c.xlabelwidth / 2, c.y0 + 5, QStringLiteral("预测区"));
        return img;
    };
    // Comparing whole pictures proves two things at once: the replacement text stands where it
    // should, and no trace of the digits 9999999 is left.
    auto shown = draw(QStringLiteral("9999999"), false);
    auto expected = draw(QString(), true);
    EXPECT_EQ(shown->image(), expected->image());
}

TEST(ValueChart, TenthsStepsAndLabels)
{
    // The frame works in tenths, while the label texts are whole values. The first label stands
    // one step above ymin: for 21 to 183 the step of 170 tenths gives 21 + 17 = 38, then 55, up to
    // 191. Labels may run past ymax, but the tick count covers the range alone: 1620 / 170 gives
    // 9.
    struct row {
        int32_t ymin, ymax, labelstep, step, labelticks;
        std::vector<int> labels;
    } rows[] = {
        {0, 30, 40, 10, 7, {4, 8, 12, 16, 20, 24, 28, 32, 36, 40}},
        {0, 5, 10, 10, 5, {1, 2, 3, 4, 5}},
        {3, 12, 10, 10, 9, {4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {10, 20, 20, 10, 5, {12, 14, 16, 18, 20, 22, 24, 26, 28, 30}},
        {0, 100, 110, 10, 9, {11, 22, 33, 44, 55, 66, 77, 88, 99, 110}},
        {21, 183, 170, 170, 9, {38, 55, 72, 89, 106, 123, 140, 157, 174, 191}},
    };
    for (const row& r : rows) {
        tcoordinate c;
        c.height = 100;
        c.xmin = 0;
        c.xmax = 1;
        // This fills the y range, steps and labels, which coord_calc needs before it can derive
        // ylabelticks.
        value_chart_yframe(c, r.ymin, r.ymax);
        coord_calc(c);
        EXPECT_EQ(c.ymin, r.ymin * 10);
        EXPECT_EQ(c.ymax, r.ymax * 10);
        EXPECT_EQ(c.ylabelstep, r.labelstep) << r.ymin << ".." << r.ymax;
        EXPECT_EQ(c.ystep, r.step) << r.ymin << ".." << r.ymax;
        EXPECT_EQ(c.ylabelticks, r.labelticks) << r.ymin << ".." << r.ymax;
        std::vector<int> labels;
        for (int i = 1; i <= c.ylabelcount; ++i)
            labels.push_back(c.ylabels[size_t(i)].toInt());
        EXPECT_EQ(labels, r.labels) << r.ymin << ".." << r.ymax;
    }
}

TEST(ValueChart, LayoutOrigins)
{
    // Layout 0 takes the whole picture, 1 and 2 its halves, 3 to 5 its thirds, counted from the
    // top. The plot starts 20 pixels below the top of its band: layout 4 has the band from 200 to
    // 400, and 370 - 150 = 220.
    struct row { uint8_t layout; int32_t y0, height; } rows[] = {
        {0, 560, 540}, {1, 270, 250}, {2, 570, 250}, {3, 170, 150}, {4, 370, 150}, {5, 570, 150},
    };
    for (const row& r : rows) {
        const value_chart_area a = value_chart_layout(r.layout, 600);
        EXPECT_EQ(a.y0, r.y0) << int(r.layout);
        EXPECT_EQ(a.height, r.height) << int(r.layout);
    }
}

class StoreChart : public testing::Test {
protected:
    void SetUp() override
    {
        vztest::fill_store(dm, {2020001, 2020002, 2020003, 2020004, 2020005, 2020006, 2020007, 2020008, 2020009,
                                9999999});
        // Records count from 1, and the values repeat 1, 2, 3, 0, so a test can work out the
        // height of any point from its record number.
        for (int n = 1; n <= dm.recordcount(); ++n)
            dm.record(n)[tdrawrec::value2] = n % 4;
    }
    void TearDown() override { dm.setrecordcount(0); }
};

TEST_F(StoreChart, PointOfThePredictionRowGetsTheDottedBox)
{
    // 180 pixels over 9 steps give 20 per record, and 80 over 10 units give 8 per value. Record 9
    // with value 5 therefore lands on x = 20 + 8 * 20 = 180 and y = 100 - 40 = 60.
    tcoordinate c = frame(1, 10, 180, 1, 3, 0, 10, 80, 1, 1);
    coord_calc(c);
    const QColor red(Qt::red);
    for (int rec : {9, 10}) {
        canvas img(240, 140);
        dm.setrecno(rec);
        const QPoint p = coord_drawpoint(c, img, rec, 5, 3);
        EXPECT_EQ(dm.recno(), rec);
        EXPECT_EQ(p, QPoint(20 + (rec - 1) * 20, 100 - 40));
        EXPECT_EQ(img.pixel(p.x(), p.y()), QColor(Qt::blue));
        EXPECT_EQ(img.pen.color, QColor(Qt::black));
        EXPECT_EQ(img.brush.color, QColor(Qt::white));
        // The box is one record step wide around the point, from 10 pixels left to 9 right, and is
        // looked for between the plot's top at row 20 and the axis at row 100.
        const bool boxed = column_has(img, p.x() - 10, 21, 99, red) && column_has(img, p.x() + 9, 21, 99, red);
        EXPECT_EQ(boxed, rec == 10) << rec;
    }
    // A last draw that is a real draw gets no box.
    dm.record(10)[tdrawrec::issue] = 2020010;
    canvas img(240, 140);
    dm.setrecno(10);
    const QPoint p = coord_drawpoint(c, img, 10, 5, 3);
    EXPECT_FALSE(column_has(img, p.x() - 10, 21, 99, red));
}

TEST_F(StoreChart, ValueChartWalksFromTheCurrentDrawAndComesBack)
{
    // Twelve draws are asked for, but from record 3 the store has just eight left, so the walk
    // meets the end of the store.
    const int W = 400, H = 300, draws = 12;
    canvas img(W, H);
    img.brush = {Qt::white, platform::brush_style::solid};
    dm.setrecno(3);
    draw_value_chart(img, draws, 0, QStringLiteral("测试"), 0, 5, W, H, 3);
    EXPECT_EQ(dm.recno(), 3);
    EXPECT_EQ(dm.state, t_s_dm::st_key);

    // Rebuild the frame the chart used and look for the points of draws 3 to 10.
    tcoordinate c;
    // The labels must be filled in first, because the left margin is the width of the first label
    // plus 10.
    value_chart_yframe(c, 0, 5);
    c.x0 = img.text_width(c.ylabels[1]) + 10;
    c.y0 = H - 40;
    c.width = W - 60;
    c.height = H - 60;
    c.xmin = 3;
    c.xmax = 3 + draws;
    coord_calc(c);
    for (int n = 3; n <= 10; ++n) {
        const int px = c.x0 + coord_round((n - 3) * double(c.xscale));
        // Values are scaled in tenths: 240 pixels over 50 tenths give 4.8 each, so draw 3 with
        // value 3 stands 30 * 4.8 = 144 pixels above the axis.
        const int py = c.y0 - coord_round((n % 4) * 10 * double(c.yscale));
        EXPECT_TRUE(disc_at(img, px, py, QColor(Qt::blue))) << n;
    }
    // The prediction row, last in the store, is boxed; the axis still spans twelve draws.
    const int pred_x = c.x0 + coord_round(7 * double(c.xscale));
    EXPECT_TRUE(column_has(img, pred_x - coord_round(c.xscale / 2.0), H - 60 + 1 - 20, H - 41, QColor(Qt::red)));
    EXPECT_EQ(img.pixel(c.x0 + W - 61, c.y0), QColor(Qt::black));
}

TEST_F(StoreChart, ChartsAnyStoreItIsGiven)
{
    t_s_dm other;
    vztest::fill_store(other, {2021001, 2021002, 2021003, 2021004});
    other.setrecno(2);
    dm.setrecno(5);
    canvas a(300, 200), b(300, 200);
    draw_value_chart(a, 6, 0, QString(), 0, 3, 300, 200, 3, other);
    EXPECT_EQ(other.recno(), 2);
    EXPECT_EQ(dm.recno(), 5);
    // Charting another store leaves dm in its browse state, whereas charting dm itself ends in
    // st_key.
    EXPECT_EQ(dm.state, t_s_dm::st_browse);
    // Same draws in dm give the same picture.
    vztest::fill_store(dm, {2021001, 2021002, 2021003, 2021004});
    dm.setrecno(2);
    draw_value_chart(b, 6, 0, QString(), 0, 3, 300, 200, 3);
    EXPECT_EQ(a.image(), b.image());
}

TEST_F(StoreChart, LowerLayoutsDrawUnderAChartAlreadyThere)
{
    for (uint8_t layout = 0; layout <= 5; ++layout) {
        canvas img(300, 600);
        // A green pixel in the top right corner tells whether the chart wiped the picture. Layouts
        // 0, 1 and 3, the topmost of their kind, start a fresh picture; the others must keep what
        // is there.
        img.set_pixel(299, 0, QColor(Qt::green));
        img.brush = {Qt::white, platform::brush_style::solid};
        dm.setrecno(1);
        draw_value_chart(img, 6, layout, QString(), 0, 3, 300, 600, 3);
        const bool kept = img.pixel(299, 0) == QColor(Qt::green);
        EXPECT_EQ(kept, layout == 2 || layout == 4 || layout == 5) << int(layout);
    }
}

TEST(ValueChartScreenshot, SpanOfTheRealHistoryWithAPredictionRow)
{
    vztest::load_history(dm);
    dm.append();
    dm.setfieldvalue(tdrawrec::issue, prediction_issue);
    for (int k = 1; k <= 6; ++k)
        dm.setfieldvalue(k, k * 5);
    dm.setfieldvalue(tdrawrec::blue, 1);
    for (int n = 1; n <= dm.recordcount(); ++n) {
        tdrawrec& r = dm.record(n);
        r[tdrawrec::value2] = r[tdrawrec::red6] - r[tdrawrec::red1];
    }
    dm.record(dm.recordcount())[tdrawrec::value2] = 25;

    const int W = 960, H = 600;
    canvas img(W, H);
    img.brush = {Qt::white, platform::brush_style::solid};
    img.font.name = QStringLiteral("WenQuanYi Micro Hei");
    // The axis ends 36 records after its start, so starting here puts the prediction row at its
    // right end.
    dm.setrecno(dm.recordcount() - 36);
    draw_value_chart(img, 36, 1, QStringLiteral("红号跨度走势（最近36期）"), 5, 32, W, H, 3);
    // Both charts plot value2. The first is already on the canvas, so the field can now be
    // refilled with the last digit of the sum.
    for (int n = 1; n <= dm.recordcount(); ++n) {
        tdrawrec& r = dm.record(n);
        int32_t sum = 0;
        for (int k = tdrawrec::red1; k <= tdrawrec::red6; ++k)
            sum += r[k];
        r[tdrawrec::value2] = sum % 10;
    }
    draw_value_chart(img, 36, 2, QStringLiteral("和值尾数走势"), 0, 9, W, H, 3);
    EXPECT_EQ(dm.recno(), dm.recordcount() - 36);
    save_png(img.image(), QStringLiteral("value_chart.png"));
    // There is no fixture here to empty the shared store, so the test does it itself.
    dm.setrecordcount(0);
}

// A value written above a point high in the plot would come closer than the gap to the chart's
// title: it goes as far below its point instead. Values elsewhere stay above their points.
TEST(CoordDrawValue, AValueThatWouldRunIntoTheTitleGoesBelowItsPoint)
{
    const QString title = QStringLiteral("主号1");
    tcoordinate c = frame(0, 10, 200, 1, 1, 0, 10, 100, 1, 1);
    c.y0 = 150;
    const QString v = QStringLiteral("2");
    // The point sits on the plot's top edge, once at the middle of the 200-pixel width, under the
    // title, and once at 40, clear of it.
    for (const int dx : {100, 40}) {
        canvas drawn(260, 200), expected(260, 200);
        coord_drawaxes(c, drawn, title);
        coord_drawaxes(c, expected, title);
        const QRect box = coord_titlebox(c, drawn, title);
        ASSERT_EQ(box.top(), c.y0 - 100 - 20);
        const QPoint p(c.x0 + dx, c.y0 - 100);
        const int w = drawn.text_width(v), h = drawn.text_height(v);
        const QPoint above(p.x() - w / 2, p.y() - h - 5);
        const bool hits = QRect(above, QSize(w, h)).intersects(box);
        EXPECT_EQ(hits, dx == 100);  // 40: clear of the title and of the y axis's side of the plot
        coord_drawvalue(c, drawn, title, above, p, v);
        coord_drawvalues(c, drawn);
        // Below, the text keeps the room it kept above its point.
        const QRect ink = drawn.text_box(above.x(), above.y(), v);
        // The room is measured from the inked pixels, not the layout box. With the point on row 50
        // and ink on rows 33 to 42 it is 8, if that exceeds the gap, and the text moves down by 50
        // + 8 - 33 = 25, so its ink starts on row 58.
        const int space = std::max(p.y() - ink.bottom(), chart_labels::gap + 1);
        expected.text_out(above.x(), hits ? above.y() + p.y() + space - ink.top() : above.y(), v);
        EXPECT_EQ(drawn.image(), expected.image()) << dx;
    }
    // Without a title nothing moves.
    EXPECT_TRUE(coord_titlebox(c, canvas(10, 10), QString()).isEmpty());
}
