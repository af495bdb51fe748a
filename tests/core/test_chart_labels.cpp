#include "core/chart_frame.h"
#include "core/chart_labels.h"
#include "core/u_s_zsd.h"
#include "core/u_selfdraw.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>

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

// The level markers of a point found by walking the markers around it one by one: what the
// series' linked rows must find.
QPoint centre2(const QRect& r) { return {r.left() + r.right(), r.top() + r.bottom()}; }
chart_labels::level_markers walked_level_neighbours(const std::vector<QRect>& markers, size_t at, int point_x, bool rising, int looked)
{
    chart_labels::level_markers out;
    out.point_x = point_x;
    const QRect& own = markers[at];
    if (own.isEmpty())
        return out;
    const QPoint o = centre2(own);
    out.own = o.x();
    const auto look = [&](size_t k) {
        const QRect& m = markers[k];
        if (m.isEmpty())
            return false;
        const QPoint c = centre2(m);  // (one on own's pixels stands on neither side)
        if (c.y() != o.y())
            return false;
        if (c.x() > o.x() && c.x() < out.right) {
            out.right = c.x();
            return true;
        }
        if (c.x() < o.x() && c.x() > out.left) {
            out.left = c.x();
            return true;
        }
        return false;
    };
    const size_t n = markers.size(), many = size_t(std::max(looked, 0));
    for (size_t k = at + 1; k < n && k - at <= many; ++k)
        if (look(k) && rising && out.right < chart_labels::no_neighbour)
            break;
    for (size_t k = at; k-- > 0 && at - k <= many;)
        if (look(k) && rising && out.left > -chart_labels::no_neighbour)
            break;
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
        EXPECT_FALSE(s.tally.dropped[0].least.isEmpty());
        EXPECT_EQ(s.tally.dropped[0].picture, &c);
    }
}

// Texts over bars stand side by side where they are asked for, off the bars' shared edge by half
// the blank two texts on one line keep; one that would come closer to a text before it goes up a
// text line.
TEST(ChartLabels, TextsOverBarsStandABlankApartOrGoUpALine)
{
    canvas c(300, 200, Qt::white);
    c.brush.style = platform::brush_style::clear;
    recorded r;
    chart_labels::value_labels v(chart_labels::value_labels::moves::upwards);
    const QString t = QStringLiteral("17");
    const int w = c.text_width(t), h = c.text_height(t), side = chart_labels::side_gap(c);
    // A count and an omission over their bars at x = 100; then one on the second, 4 px on.
    v.add(c, QPoint(100, 150), QPoint(100 - (side + 1) / 2 - w, 150 - h), t, false);
    v.add(c, QPoint(100, 150), QPoint(100 + side / 2, 150 - h), t, false);
    v.add(c, QPoint(104, 150), QPoint(104 + side / 2, 150 - h), t, false);
    v.draw(c);
    ASSERT_EQ(r.texts.size(), 3u);
    EXPECT_EQ(r.texts[0].layout.topLeft(), QPoint(100 - (side + 1) / 2 - w, 150 - h));
    EXPECT_EQ(r.texts[1].layout.topLeft(), QPoint(100 + side / 2, 150 - h)) << "a blank apart is kept";
    EXPECT_GE(r.texts[1].box.left() - r.texts[0].box.right() - 1, side);
    EXPECT_EQ(r.texts[2].layout.topLeft(), QPoint(104 + side / 2, 150 - 2 * h)) << "a line up";
    EXPECT_TRUE(all_apart(r.texts));
}

namespace {

// The blank pixels between two boxes that share a line; -1 where they do not.
int blank_on_line(const QRect& a, const QRect& b)
{
    if (a.bottom() < b.top() || b.bottom() < a.top())
        return -1;
    return std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
}

} // namespace

// Two values asked for close together on one line never stand closer than a blank of their font
// and two pixels, wherever the second is asked for: "17" beside "17" would read "1717".
TEST(ChartLabels, TwoValuesOnOneLineStandABlankApart)
{
    canvas c(300, 200, Qt::white);
    c.brush.style = platform::brush_style::clear;
    const QString t = QStringLiteral("17");
    const int side = chart_labels::side_gap(c);
    const QRect first = c.text_box(100, 100, t);
    for (int blank = 0; blank <= side + 1; ++blank) {
        labelled_series s;
        chart_labels::value_labels v;
        const int x2 = 100 + first.width() + blank;
        v.add(c, QPoint(100 + first.width() / 2, 130), QPoint(100, 100), t, false);
        v.add(c, QPoint(x2 + first.width() / 2, 130), QPoint(x2, 100), t, false);
        v.draw(c);
        ASSERT_EQ(s.r.texts.size(), 2u) << "blank " << blank;
        const int apart = blank_on_line(s.r.texts[0].box, s.r.texts[1].box);
        EXPECT_TRUE(apart < 0 || apart >= side) << "blank asked " << blank << ", drawn " << apart;
        if (blank >= side + 1) {
            EXPECT_EQ(s.r.texts[1].layout.topLeft(), QPoint(x2, 100)) << "far enough apart: where asked";
        }
    }
}

// A value keeps off the markers of the other points and stays nearer its own point than any of
// them: the place above a point whose neighbour stands just above it is taken by the neighbour.
TEST(ChartLabels, AValueKeepsOffOtherMarkersAndNearerItsOwnPoint)
{
    canvas c(300, 200, Qt::white);
    c.brush.style = platform::brush_style::clear;
    const int up = c.text_height(QStringLiteral("100")) + 5;
    const auto marker = [](QPoint p) { return QRect(p - QPoint(5, 5), QSize(10, 10)); };
    struct marker_case {
        QPoint own, other;
    };
    const marker_case cases[] = {
        {{150, 120}, {152, 102}},  // the other point on the place above
        {{150, 120}, {168, 108}},  // the other point up on the right, where a moved value goes
        {{150, 120}, {150, 138}},  // the other point below
    };
    for (const marker_case& mc : cases) {
        labelled_series s;
        chart_labels::value_labels v;
        v.add(c, mc.own, mc.own - QPoint(3, up), QStringLiteral("1"), false, marker(mc.own));
        v.add(c, mc.other, mc.other - QPoint(3, up), QStringLiteral("2"), false, marker(mc.other));
        v.draw(c);
        ASSERT_EQ(s.tally.drawn.size() + s.tally.dropped.size(), 2u);
        for (const chart_labels::value_drop& d : s.tally.drawn) {
            const QRect own = d.marker, other = d.marker == marker(mc.own) ? marker(mc.other) : marker(mc.own);
            EXPECT_FALSE(d.box.intersects(other)) << d.text.toStdString();
            EXPECT_FALSE(d.box.intersects(own)) << d.text.toStdString();
            EXPECT_LT(chart_labels::box_distance(d.box, own), chart_labels::box_distance(d.box, other)) << d.text.toStdString();
        }
        EXPECT_TRUE(s.tally.dropped.empty()) << "there is room on the free sides";
    }
}

// Where every usual place is taken, a value still goes to the nearest free place within two text
// heights of its point, in its smallest size, rather than being left out.
TEST(ChartLabels, AValueFindsAFreePlaceTheUsualMovesMiss)
{
    canvas c(300, 200, Qt::white);
    c.brush.style = platform::brush_style::clear;
    const int up = c.text_height(QStringLiteral("100")) + 5;
    const QPoint p(150, 100);
    labelled_series s;
    chart_labels::text_room room;
    // Everything around the point taken but a band down on the left, off every usual place.
    const QRect taken[] = {QRect(QPoint(100, 40), QPoint(200, 96)), QRect(QPoint(156, 97), QPoint(200, 160)),
                           QRect(QPoint(100, 97), QPoint(155, 101)), QRect(QPoint(100, 130), QPoint(155, 160))};
    for (const QRect& t : taken)
        room.take(t);
    chart_labels::value_labels v;
    v.add(c, p, p - QPoint(3, up), QStringLiteral("8"));
    v.draw(c, &room);
    ASSERT_EQ(s.tally.drawn.size(), 1u) << "not left out";
    const QRect b = s.tally.drawn[0].box;
    for (const QRect& t : taken)
        EXPECT_FALSE(chart_labels::too_close(t, b, s.tally.drawn[0].across, s.tally.drawn[0].down)) << "clear of the room";
    EXPECT_LT(b.right(), 156 - chart_labels::side_gap(c));
    EXPECT_GT(b.top(), 101);
    EXPECT_LT(b.bottom(), 130);
    EXPECT_LE(std::abs(b.center().y() - p.y()), 2 * b.height());
}

// Many markers are answered from a table of sums: the same answers as one by one.
TEST(ChartLabels, ManyMarkersAnswerAsFewDo)
{
    std::vector<QRect> markers;
    for (int i = 0; i < 400; ++i)
        markers.emplace_back(QPoint((i * 37) % 500, (i * 53) % 300), QSize(6 + i % 5, 6 + i % 3));
    markers.push_back(markers[7]);  // two points on the same pixels
    chart_labels::text_room many;
    for (const QRect& m : markers)
        many.take_marker(m);
    const auto centre2 = [](const QRect& r) { return QPoint(r.left() + r.right(), r.top() + r.bottom()); };
    const auto squared = [](QPoint a, QPoint b) { return (long long)(a.x() - b.x()) * (a.x() - b.x()) + (long long)(a.y() - b.y()) * (a.y() - b.y()); };
    for (int k = 0; k < 300; ++k) {
        const QRect box(QPoint((k * 71) % 520 - 10, (k * 29) % 320 - 10), QSize(4 + k % 13, 5 + k % 7));
        const QRect& own = markers[size_t(k) % markers.size()];
        const QPoint point = own.center();
        bool clear = true, nearest = true;
        for (const QRect& m : markers) {
            clear = clear && !m.intersects(box.adjusted(-1, -1, 1, 1));
            nearest = nearest && (m == own || squared(centre2(box), centre2(m)) > squared(centre2(box), centre2(own)));
        }
        const bool over_column = box.left() <= point.x() && point.x() <= box.right();
        EXPECT_EQ(many.clear_of_markers(box, 1), clear) << k;
        EXPECT_EQ(many.reads_as(box, point, own), nearest || over_column) << k;
    }
}

// Whose a value reads as: over its own point's column it is that point's, however near the
// others stand (points of equal values eleven pixels apart, the text a few pixels over its own);
// beside it, it is the point's whose marker's centre is nearer, a tie being no one's.
TEST(ChartLabels, AValueOverItsOwnColumnIsItsOwn)
{
    const auto marker = [](QPoint p) { return QRect(p - QPoint(4, 4), QSize(8, 8)); };
    const QPoint own(100, 100), left(89, 100), right(111, 100), above(100, 80);
    chart_labels::text_room room;
    for (QPoint p : {own, left, right})
        room.take_marker(marker(p));
    struct owner_case {
        QRect box;
        bool own;
        const char* what;
    };
    const owner_case cases[] = {
        {QRect(97, 86, 6, 9), true, "straight above, 3 px off its marker and as near the neighbours'"},
        {QRect(99, 105, 6, 9), true, "below, over its column by a pixel"},
        {QRect(102, 83, 7, 9), false, "beside it, as near the right neighbour's centre as its own"},
        {QRect(107, 84, 6, 9), false, "nearer the right neighbour"},
        {QRect(91, 84, 6, 8), false, "nearer the left neighbour"},
    };
    for (const owner_case& oc : cases)
        EXPECT_EQ(room.reads_as(oc.box, own, marker(own)), oc.own) << oc.what;
    EXPECT_TRUE(room.reads_as(QRect(90, 60, 6, 9), own, QRect())) << "a point without a marker tells nothing";
    // A place over another point's column, within reach above or below it.
    room.take_marker(marker(above));
    EXPECT_TRUE(room.over_other_column(QRect(108, 84, 6, 9), own, marker(own), 18)) << "over the right neighbour";
    EXPECT_FALSE(room.over_other_column(QRect(97, 84, 6, 9), own, marker(own), 18)) << "over its own, and the point above it";
    EXPECT_FALSE(room.over_other_column(QRect(108, 30, 6, 9), own, marker(own), 18)) << "far above the right neighbour";
}

// A row of points of equal values eleven pixels apart, each with its value straight above it: no
// value is left out on an empty plot, and each stands over its own point's column.
TEST(ChartLabels, EqualValuesCloseTogetherAreAllDrawn)
{
    canvas c(300, 200, Qt::white);
    c.brush.style = platform::brush_style::clear;
    labelled_series s;
    chart_labels::value_labels v;
    const int h = c.text_height(QStringLiteral("偶"));
    const int w = c.text_width(QStringLiteral("偶"));
    for (int i = 0; i < 11; ++i) {
        const QPoint p(40 + 11 * i, 120);
        v.add(c, p, QPoint(p.x() - w / 2, p.y() - 4 - 2 - h), QStringLiteral("偶"), true, QRect(p - QPoint(4, 4), QSize(8, 8)));
    }
    v.draw(c, nullptr, QRect(30, 20, 260, 160));
    EXPECT_EQ(s.tally.asked, 11);
    EXPECT_TRUE(s.tally.dropped.empty()) << s.tally.dropped.size() << " left out";
    for (const chart_labels::value_drop& d : s.tally.drawn)
        for (const chart_labels::value_drop& e : s.tally.drawn)
            if (&d != &e) {
                EXPECT_FALSE(chart_labels::too_close(d.box, e.box, d.across, d.down)) << d.point.x() << " and " << e.point.x();
            }
}

// A value that must move goes to a place of its own point before one over another point's column:
// with the places over its own column and level with it crossed by lines, it goes up on the left
// rather than up on the right, under a neighbour standing higher.
TEST(ChartLabels, AMovedValueStandsOverNoOtherPoint)
{
    canvas c(300, 200, Qt::white);
    c.brush.style = platform::brush_style::clear;
    const int up = c.text_height(QStringLiteral("100")) + 5;
    const auto marker = [](QPoint p) { return QRect(p - QPoint(4, 4), QSize(8, 8)); };
    labelled_series s;
    chart_labels::text_room room;
    const QPoint own(150, 100), neighbour(162, 66);
    room.take_line(QPoint(own.x(), 40), QPoint(own.x(), 160));  // through every place over its column
    room.take_line(QPoint(110, own.y()), QPoint(190, own.y()));  // and the places level with it
    chart_labels::value_labels v;
    v.add(c, own, own - QPoint(3, up), QStringLiteral("2"), false, marker(own));
    v.mark(marker(neighbour));
    v.draw(c, &room);
    ASSERT_EQ(s.tally.drawn.size(), 1u);
    const QRect b = s.tally.drawn[0].box;
    EXPECT_FALSE(b.left() <= neighbour.x() && neighbour.x() <= b.right()) << "not under the neighbour";
    EXPECT_LT(b.right(), own.x()) << "up on the left: " << b.x() << "," << b.y() << " " << b.width() << "x" << b.height();
    EXPECT_LT(b.bottom(), own.y());
    EXPECT_TRUE(room.reads_as(b, own, marker(own)));
}

// The gap two texts keep holds every way: side by side, one over the other and round the corner,
// where a text a pixel across and down from another would read with it as one number.
TEST(ChartLabels, TheGapHoldsInEveryDirection)
{
    const int across = 6, down = 5;
    struct gap_case {
        QRect other;  // against a 6x9 box at (100, 100)
        bool close;
        const char* what;
    };
    const QRect one(100, 100, 6, 9);
    const gap_case cases[] = {
        {QRect(112, 100, 6, 9), false, "six blank pixels on one line"},
        {QRect(111, 100, 6, 9), true, "five on one line"},
        {QRect(100, 114, 6, 9), false, "five blank rows below"},
        {QRect(100, 113, 6, 9), true, "four below"},
        {QRect(107, 110, 6, 9), true, "a pixel across and down"},
        {QRect(109, 114, 6, 9), false, "three across and five down (a count a line up beside another)"},
        {QRect(110, 112, 6, 9), true, "four across and three down, inside the corner"},
    };
    for (const gap_case& gc : cases) {
        EXPECT_EQ(chart_labels::too_close(one, gc.other, across, down), gc.close) << gc.what;
        EXPECT_EQ(chart_labels::too_close(gc.other, one, across, down), gc.close) << gc.what;
    }
    // What the maps keep a text off is exactly what too_close tells, box by box.
    const std::vector<QPoint> boxes = chart_labels::spaced_boxes(across, down);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().x(), across);
    EXPECT_EQ(boxes.back().y(), down);
    for (int y = 80; y < 130; ++y)
        for (int x = 80; x < 130; ++x) {
            const QRect b(x, y, 3, 4);
            const bool kept_off = std::any_of(boxes.begin(), boxes.end(), [&](QPoint r) {
                return one.adjusted(-r.x(), -r.y(), r.x(), r.y()).intersects(b);
            });
            ASSERT_EQ(kept_off, chart_labels::too_close(one, b, across, down)) << x << "," << y;
        }
    // Two values asked a pixel apart across and down: the second moves off the first's corner.
    canvas c(300, 200, Qt::white);
    c.brush.style = platform::brush_style::clear;
    labelled_series s;
    chart_labels::value_labels v;
    const int up = c.text_height(QStringLiteral("100")) + 5;
    v.add(c, QPoint(100, 120), QPoint(97, 120 - up), QStringLiteral("2"), false, QRect(96, 116, 8, 8));
    const QRect first = c.text_box(97, 120 - up, QStringLiteral("2"));
    const QPoint second_at(first.right() + 2, first.bottom() + 2 - (c.text_box(0, 0, QStringLiteral("3")).top()));
    v.add(c, QPoint(second_at.x() + 3, second_at.y() + up), second_at, QStringLiteral("3"), false,
          QRect(second_at + QPoint(-1, up - 4), QSize(8, 8)));
    v.draw(c);
    ASSERT_EQ(s.tally.drawn.size(), 2u);
    EXPECT_FALSE(chart_labels::too_close(s.tally.drawn[0].box, s.tally.drawn[1].box, s.tally.drawn[0].across, s.tally.drawn[0].down));
}

// Every point a chart of the frame draws hands its marker to the value texts: a value keeps off
// the disc of its neighbour, also of one that carries no value.
TEST(ChartLabels, AFramesPointsGiveTheirMarkers)
{
    canvas c(300, 200, Qt::white);
    labelled_series s;
    tcoordinate k;
    k.x0 = 30;
    k.y0 = 170;
    k.width = 260;
    k.height = 150;
    k.xmin = 0;
    k.xmax = 10;
    k.ymin = 0;
    k.ymax = 10;
    k.xstep = 1;
    k.ystep = 1;
    coord_drawframe(k, c, QString());
    c.font.color = Qt::black;
    c.brush.style = platform::brush_style::clear;
    const QPoint first = coord_drawpoint(k, c, 2, 5, 5);  // no value
    const QPoint p = coord_drawpoint(k, c, 3, 5, 5);
    coord_drawvalue(k, c, QString(), QPoint(p.x() - 3, p.y() - c.text_height(QStringLiteral("100")) - 5), p, QStringLiteral("5"));
    coord_drawvalues(k, c);
    ASSERT_EQ(s.tally.drawn.size(), 1u);
    const chart_labels::value_drop& d = s.tally.drawn[0];
    EXPECT_EQ(d.marker, QRect(QPoint(p.x() - 5, p.y() - 5), QPoint(p.x() + 4, p.y() + 4))) << "its own disc";
    EXPECT_FALSE(d.box.intersects(QRect(QPoint(first.x() - 5, first.y() - 5), QPoint(first.x() + 4, first.y() + 4))));
    EXPECT_FALSE(d.box.intersects(d.marker));
}

// Labels of one axis keep the blank of their font between them: issue numbers 4 px apart read as
// one long number and are thinned.
TEST(ChartLabels, AxisLabelsKeepTheBlankApart)
{
    const std::vector<QRect> boxes = {QRect(0, 0, 40, 10), QRect(44, 0, 40, 10), QRect(88, 0, 40, 10), QRect(132, 0, 40, 10)};
    EXPECT_EQ(chart_labels::thinned_row(boxes), (std::vector<int>{0, 1, 2, 3})) << "the plain gap";
    EXPECT_EQ(chart_labels::thinned_row(boxes, 5), (std::vector<int>{0, 3}));
}

// A map of places tells a place free exactly where it keeps the blanks from every text noted,
// meets no marker and keeps its pixels from a line, for every size of place at once; the free
// corners of a row are those whose place is free.
TEST(ChartLabels, APlaceMapTellsFreePlacesAsOneByOne)
{
    const QRect area(10, 20, 200, 100);
    const int across = 6, down = 5;
    chart_labels::place_map map(area, QSize(1, 7), across, down);
    const QRect text(80, 60, 14, 9), marker(140, 70, 8, 8), line(20, 100, 150, 1);
    map.note_text(text);
    map.block(marker, 0, 0);
    map.block(line, 2, 2);
    for (int h = 7; h <= 10; ++h)
        for (int w = 3; w <= 12; w += 3)
            for (int y = 15; y < 125; ++y)
                for (int x = 5; x < 215; x += 1) {
                    const QRect place(x, y, w, h);
                    const bool free = area.contains(place) && !chart_labels::too_close(place, text, across, down) &&
                                      !place.intersects(marker) && !place.intersects(line.adjusted(-2, -2, 2, 2));
                    ASSERT_EQ(map.free(place), free) << x << "," << y << " " << w << "x" << h;
                }
    for (int width : {1, 2, 6, 8, 14, 33, 63})
        for (int y = 20; y < 114; ++y) {
            std::vector<int> corners, expected;
            map.free_corners(y, 11, area.right() - width + 1, width, [&](int x) { corners.push_back(x); });
            for (int x = 11; x <= area.right() - width + 1; x += 2)
                if (map.free(QRect(x, y, width, 7)))
                    expected.push_back(x);
            ASSERT_EQ(corners, expected) << "row " << y << ", width " << width;
        }
}

// A text noted sets the corners of every box round it that too_close keeps off, whatever the
// blanks and the box size, near the area's sides as in its middle, and no others.
TEST(ChartLabels, ANotedTextTakesThePlacesItsBlanksKeep)
{
    const QRect area(10, 20, 120, 60);
    struct row {
        QSize box;
        int across, down;
        QRect text;
    };
    const row rows[] = {
        {{1, 7}, 6, 5, {60, 40, 14, 9}},  {{1, 7}, 6, 5, {10, 20, 14, 9}},  {{1, 9}, 3, 3, {118, 72, 12, 8}},
        {{1, 4}, 8, 2, {5, 50, 20, 6}},   {{12, 9}, 6, 5, {70, 15, 9, 9}},  {{1, 7}, 4, 9, {40, 76, 30, 10}},
        {{70, 8}, 5, 4, {50, 45, 10, 7}}, {{1, 1}, 0, 0, {30, 30, 5, 5}},
    };
    for (const row& t : rows) {
        chart_labels::place_map map(area, t.box, t.across, t.down);
        map.note_text(t.text);
        for (int y = area.top() - 2; y <= area.bottom() + 2; ++y)
            for (int x = area.left() - 2; x <= area.right() + 2; ++x) {
                const QRect place(QPoint(x, y), t.box);
                const bool free = area.contains(place) && !chart_labels::too_close(place, t.text, t.across, t.down);
                ASSERT_EQ(map.free(place), free) << x << "," << y << " box " << t.box.width() << "x" << t.box.height()
                                                 << " blanks " << t.across << "," << t.down;
            }
    }
}

// The places tried run around the point in their order, each inside the area; texts over bars
// only go up, a line at a time, as far as the area's top.
TEST(ChartLabels, ThePlacesTriedRunAroundThePoint)
{
    const QRect area(40, 10, 200, 150);
    const QPoint p(120, 100);
    const QRect sized(117, 83, 6, 9);  // its preferred place, 8 pixels over the point
    const int space = 8, line = 14;
    std::vector<QRect> out;
    chart_labels::value_labels::places_tried(sized, p, space, line, area, chart_labels::value_labels::moves::around, out);
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(out[0], sized) << "the preferred place first";
    EXPECT_EQ(out[1].top(), p.y() + space) << "then below";
    EXPECT_EQ(out[2].left(), p.x() + space + 1) << "then right";
    EXPECT_EQ(out[3].right(), p.x() - space - 1) << "then left";
    EXPECT_EQ(out[4], sized.translated(0, -line)) << "then a line up";
    for (const QRect& b : out)
        EXPECT_EQ(b.size(), sized.size());
    // Near the area's left side the places beside move back inside it, off its edge.
    chart_labels::value_labels::places_tried(sized.translated(-75, 0), p - QPoint(75, 0), space, line, area,
                                             chart_labels::value_labels::moves::around, out);
    for (const QRect& b : out)
        EXPECT_GE(b.left(), area.left() + chart_labels::gap);
    chart_labels::value_labels::places_tried(sized, p, space, line, area, chart_labels::value_labels::moves::upwards, out);
    ASSERT_FALSE(out.empty());
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i], sized.translated(0, -line * int(i)));
        EXPECT_GE(out[i].top(), area.top());
    }
    EXPECT_LT(out.back().top() - line, area.top()) << "as far as the top";
}

// The nearest-place scan takes the nearest free corner that will do, in steps of two from the
// point's, the upper row of two as near and the left corner of two first; a corner that will
// do only where no other does is kept apart.
TEST(ChartLabels, TheNearestPlaceIsTheNearestFreeCornerThatWillDo)
{
    const QRect area(0, 0, 300, 200);
    chart_labels::place_map map(area, QSize(1, 9), 6, 5);
    map.note_text(QRect(140, 90, 20, 20));
    map.block(QRect(120, 80, 60, 4), 0, 0);
    const QPoint corner(147, 95);
    const QSize size(6, 9);
    const int reach = 18;
    // The nearest free corner found one by one.
    const auto nearest = [&](const std::function<bool(QPoint)>& will_do) {
        QPoint best;
        long long best_key = -1;
        for (int dy = -reach; dy <= reach; dy += 2)
            for (int dx = -reach; dx <= reach; dx += 2) {
                const QPoint at = corner + QPoint(dx, dy);
                if (!map.free(QRect(at, size)) || !will_do(at))
                    continue;
                const long long key = ((long long)(dx * dx + dy * dy) << 32) + (long long)(dy + reach) * 65536 + (dx + reach);
                if (best_key < 0 || key < best_key) {
                    best_key = key;
                    best = at;
                }
            }
        return std::make_pair(best_key >= 0, best);
    };
    const auto any = [](QPoint) { return true; };
    const auto right_of = [&](QPoint at) { return at.x() > corner.x(); };
    chart_labels::nearest_places n = chart_labels::nearest_place(map, corner, size, reach, [](const QRect&) { return 1; });
    ASSERT_TRUE(nearest(any).first);
    EXPECT_TRUE(n.found);
    EXPECT_EQ(n.at, nearest(any).second);
    // Only those right of the point will do; the others only where none does.
    n = chart_labels::nearest_place(map, corner, size, reach, [&](const QRect& b) { return right_of(b.topLeft()) ? 1 : 2; });
    EXPECT_TRUE(n.found);
    EXPECT_EQ(n.at, nearest(right_of).second);
    // None will do: the nearest kept apart is the nearest free one.
    n = chart_labels::nearest_place(map, corner, size, reach, [](const QRect&) { return 2; });
    EXPECT_FALSE(n.found);
    EXPECT_TRUE(n.last_found);
    EXPECT_EQ(n.last, nearest(any).second);
    n = chart_labels::nearest_place(map, corner, size, reach, [](const QRect&) { return 0; });
    EXPECT_FALSE(n.found || n.last_found);
}

// Where points stand a few pixels apart, a place beside a point halfway to a marker level with
// its own, or farther, is told at once to read as another point's: every such place reads so
// one by one, and the nearest-place scan over the other columns finds what the scan over all
// finds, on rows of crowded markers, one of them drawn twice.
TEST(ChartLabels, ALevelMarkerTellsPlacesBesideAsTheRoomDoes)
{
    std::vector<QPoint> points;
    std::vector<QRect> markers;
    unsigned seed = 7;
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const int rows[] = {40, 41, 52, 61, 90};
    for (int x = 20; x < 500; x += 1 + int(next(5))) {
        points.emplace_back(x, rows[next(5)]);
        markers.emplace_back(points.back() - QPoint(3, 3), QSize(7, 7));
    }
    points.insert(points.begin() + 41, points[40]);  // a point drawn twice
    markers.insert(markers.begin() + 41, markers[40]);
    chart_labels::text_room room;
    for (const QRect& m : markers)
        room.take_marker(m);
    const QRect area(0, 0, 520, 130);
    const chart_labels::level_rows level_of(markers);
    struct scan_case {
        bool rising;
        int looked;
        QSize size;
    };
    const scan_case cases[] = {{true, 64, {5, 8}}, {true, 2, {7, 10}}, {false, 64, {6, 9}}, {false, 1, {5, 8}}};
    for (const scan_case& t : cases) {
        chart_labels::place_map map(area, QSize(1, t.size.height()), 6, 5);
        for (const QRect& m : markers)
            map.block(m, 0, 0);
        int told = 0;
        for (size_t at = 5; at + 5 < points.size(); at += 3) {
            const QPoint p = points[at];
            const QRect& own = markers[at];
            const chart_labels::level_markers level = level_of.neighbours(at, p.x(), t.rising, t.looked);
            for (int dy = -20; dy <= 20; ++dy)
                for (int dx = -20; dx <= 20; ++dx) {
                    const QRect box(p + QPoint(dx, dy), t.size);
                    if (!level.beaten(box))
                        continue;
                    ++told;
                    ASSERT_FALSE(room.reads_as(box, p, own)) << at << ": " << dx << "," << dy;
                }
            const QPoint corner = p - QPoint(t.size.width() / 2, t.size.height() / 2);
            const auto judge = [&](const QRect& b) {
                if (!room.reads_as(b, p, own))
                    return 0;
                return room.over_other_column(b, p, own, 2 * t.size.height()) ? 2 : 1;
            };
            const int reach = 2 * t.size.height();
            const chart_labels::nearest_places all = chart_labels::nearest_place(map, corner, t.size, reach, judge);
            const chart_labels::nearest_places some = chart_labels::nearest_place(
                map, corner, t.size, reach, level.first_corner(t.size.width()), level.last_corner(t.size.width()), judge);
            ASSERT_EQ(some.found, all.found) << at;
            ASSERT_EQ(some.last_found, all.last_found) << at;
            if (all.found) {
                EXPECT_EQ(some.at, all.at) << at;
            }
            if (all.last_found) {
                EXPECT_EQ(some.last, all.last) << at;
            }
        }
        EXPECT_GT(told, 1000) << "the level markers tell most places beside";
    }
}

// The level markers of each point of a series, found from its markers sorted by height, are
// those a walk over all the markers around it finds: on rows of crowded markers of two sizes
// (their centres on half pixels), some empty, one drawn twice, in a series running left to
// right and in one that turns back, however many markers are looked at.
TEST(ChartLabels, TheLevelRowsOfASeriesFindWhatTheWalkFinds)
{
    unsigned seed = 11;
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const int rows[] = {40, 41, 52, 61, 90};
    struct series_case {
        bool rising;
        int looked;
    };
    const series_case cases[] = {{true, 64}, {true, 3}, {true, 0}, {false, 64}, {false, 2}, {true, -1}};
    for (const series_case& t : cases) {
        std::vector<QPoint> points;
        std::vector<QRect> markers;
        for (int x = 20; x < 700; x += int(next(4))) {
            const int px = t.rising ? x : (x % 200) * 3;
            points.emplace_back(px, rows[next(5)]);
            if (next(9) == 0)
                markers.emplace_back();
            else if (next(2) == 0)
                markers.emplace_back(points.back() - QPoint(3, 3), QSize(7, 7));
            else
                markers.emplace_back(points.back() - QPoint(3, 2), QSize(6, 6));
        }
        points.insert(points.begin() + 41, points[40]);  // a point drawn twice
        markers.insert(markers.begin() + 41, markers[40]);
        const chart_labels::level_rows level_of(markers);
        for (size_t at = 0; at < points.size(); ++at) {
            const chart_labels::level_markers walked = walked_level_neighbours(markers, at, points[at].x(), t.rising, t.looked);
            const chart_labels::level_markers found = level_of.neighbours(at, points[at].x(), t.rising, t.looked);
            ASSERT_EQ(found.point_x, walked.point_x) << at;
            ASSERT_EQ(found.own, walked.own) << at;
            ASSERT_EQ(found.left, walked.left) << at;
            ASSERT_EQ(found.right, walked.right) << at;
        }
    }
}
