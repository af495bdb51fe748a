// The average, remainder, feature and change trend pages of the analysis window.
#include "core/u_selfdraw.h"
#include "indicators/u_zbpxz.h"

#include "core/evaluation.h"
#include "core/formatting.h"
#include "core/shared_state.h"
#include "indicators/zbpxz_charts.h"
#include "indicators/zbpxz_trend.h"
#include "indicators/zbpxz_value_pages.h"
#include "indicators/zbpxz_value_rules.h"
#include "platform/image_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <functional>

namespace zbpxz_chart {

// Draws with whatever pen the canvas has at the moment, so the caller sets colour and style first.
void line(platform::canvas& c, QPoint from, QPoint to)
{
    c.move_to(from.x(), from.y());
    c.line_to(to.x(), to.y());
}

// Starts from an empty coordinate because the pages share one, and labels or ranges of the chart
// drawn before would otherwise remain. The base line and height replace the defaults: a picture
// 400 high has its base at 360 and a height of 340, which leaves 20 pixels above. The value axis
// is still the caller's to set.
void whole_picture_trend(tcoordinate& c, const platform::canvas& cv, int32_t n)
{
    c = tcoordinate{};
    frame_defaults(c, cv, cv.width());
    c.y0 = cv.height() - 40;
    c.height = float(cv.height() - 60);
    trend_x_axis(c, dm, n);
}

// `y` is a pixel row, not a chart value. The pen ends up solid black and 1 wide whatever it was
// before, so a caller with another pen must set it again.
void dashed_across(platform::canvas& cv, tcoordinate& c, int y)
{
    cv.pen = {QColor(128, 0, 128), 1, platform::pen_style::dash};
    coord_guide_line(c, cv, y, c.x0 + int(c.width));
    cv.pen = {Qt::black, 1, platform::pen_style::solid};
}

// Turns a chart value into a pixel row; rows grow downwards, so the distance is subtracted from
// the base. With y0 360, ymin 0 and yscale 2, the value 50 lies at row 260. Both ymin and yscale
// must be settled before the call.
void dashed_at(platform::canvas& cv, tcoordinate& c, double y)
{
    dashed_across(cv, c, c.y0 - coord_round((y - c.ymin) * double(c.yscale)));
}

// The pages' own helpers sit in the chart namespace, so they name its drawing steps plainly.
namespace {

// The frame of chart j (0-based) of k trend charts stacked on the picture, y labels measured on
// `y_sample`.
void stacked_trend(tcoordinate& c, const platform::canvas& cv, int32_t n, int k, int j, const QString& y_sample)
{
    // Wipes the shared coordinate, so the caller sets its value axis after this call, for each
    // chart anew.
    c = tcoordinate{};
    frame_defaults(c, cv, cv.width(), QStringLiteral("2006001"), y_sample);
    const int h = cv.height();
    // A picture 600 high with three charts gives bases at 170, 370 and 570 and heights of 150. The
    // last base is measured from the bottom edge instead, so the pixels lost in h / k fall to the
    // gap above it.
    c.y0 = j == k - 1 ? h - 30 : (h / k) * (j + 1) - 30;
    c.height = float(h / k - 50);
    trend_x_axis(c, dm, n);
}

// One small chart of a stacked page: radius-4 points joined by black lines, with an optional
// text above every point but the first.
struct small_chart {
    std::function<int32_t()> y;                         // the point's value at the current draw
    std::function<QString(int32_t)> text;               // empty: no texts
    // Needed whenever `text` is set, since draw_small calls it unchecked and an empty
    // std::function throws. Charts without texts leave both empty.
    std::function<QPoint(platform::canvas&, QPoint, const QString&)> text_at;
};

// Expects the frame and value axis in `c` to be complete. walk_trend moves the current record from
// draw to draw, which is why `y` takes no argument: it reads the record the walk stands on. The
// values are finished after the walk, once all points are in.
void draw_small(tcoordinate& c, platform::canvas& cv, int32_t n, const small_chart& s, const QString& title = {})
{
    coord_drawframe(c, cv, title);
    QPoint prev;
    walk_trend(dm, n, [&](bool first) {
        const int32_t y = s.y();
        const QPoint p = coord_drawpoint(c, cv, dm.recno(), y, 4);
        // The first point has no predecessor to join, and `prev` is still unset at that step.
        if (!first) {
            line(cv, prev, p);
            if (s.text) {
                const QString t = s.text(y);
                coord_drawvalue(c, cv, title, s.text_at(cv, p, t), p, t);
            }
        }
        prev = p;
    });
    coord_drawvalues(c, cv);
}

// A text left of the point by half the width of `sample`, its top the height of `sample` + 5 above.
auto above_by(const char* sample)
{
    // The lambda keeps the pointer and not a copy of the characters, so the sample must outlive
    // it; the string literals passed here do.
    return [sample](platform::canvas& cv, QPoint p, const QString&) {
        const QString s = QString::fromLatin1(sample);
        return text_above(p, cv.text_height(s), cv.text_width(s));
    };
}
// A text centred on its own width, its top the height of `sample` + 5 above the point.
auto centred_by(const char* sample)
{
    return [sample](platform::canvas& cv, QPoint p, const QString& t) {
        return text_above(p, cv.text_height(QString::fromLatin1(sample)), cv.text_width(t));
    };
}

int32_t value_now() { return dm.fieldvalue(tdrawrec::value); }
QString number(int32_t v) { return QString::number(v); }

} // namespace

} // namespace zbpxz_chart

void Tf_zbpxz::draw_average_chart()
{
    using namespace zbpxz_chart;
    static const QColor colours[6] = {Qt::black, QColor(0, 128, 0), QColor(163, 64, 191), QColor(248, 134, 7),
                                      QColor(255, 0, 0), QColor(0, 0, 255)};
    const int32_t n = qs_from_text(vpc->cb_jzzsshowqs->currentText());
    platform::canvas& cv = platform::begin_picture(*i_zhzs);
    whole_picture_trend(coord, cv, n);
    zbpxz_rules::average_axis(coord, qzfrom, qzto);
    coord_drawframe(coord, cv, QString());
    dashed_across(cv, coord, coord.y0 - coord_round(coord.height / 2.0));

    const QString wide = QStringLiteral("16");
    const QString tall = QStringLiteral("100");
    std::array<QPoint, 6> prev{};
    std::array<chart_labels::value_labels, 6> texts;
    walk_trend(dm, n, [&](bool first) {
        std::array<int32_t, 6> v{};
        // The averages come in tenths, so the value is brought to the same scale: 17 is plotted as
        // 170 beside an average of 16.4 as 164. The product is formed in 64 bits.
        v[0] = int32_t(int64_t(value_now()) * 10);
        recent_averages(v[1], v[2], v[3], v[4], v[5], dm);
        std::array<QPoint, 6> p{};
        // Points are computed for all six series, hidden ones included, so `prev` is complete at
        // every step.
        for (size_t k = 0; k < 6; ++k)
            p[k] = coord_drawpoint(coord, cv, dm.recno(), v[k], 0);
        if (!first)
            for (size_t k = 0; k < 6; ++k) {
                // The check boxes, the colours and the values share one index, so an unticked
                // series loses both its line and its texts.
                if (!vpc->series[k]->isChecked())
                    continue;
                cv.pen = {colours[k], 1, platform::pen_style::solid};
                line(cv, prev[k], p[k]);
                if (k > 0)
                    cv.font.color = colours[k];
                // The value's own series shows the plain number, 17, while the averages are turned
                // back from tenths. Its text colour isn't set above; it relies on the reset to
                // black at the end of the previous step.
                const QString t = k == 0 ? QString::number(value_now()) : zbpxz_rules::tenths_text(v[k]);
                const QPoint at = text_above(p[k], cv.text_height(tall), cv.text_width(wide));
                // With the rule on, texts are only collected per series and placed after the walk;
                // otherwise each is written at once at its own spot, and the lists stay empty.
                if (chart_labels::rule_enabled())
                    texts[k].add(cv, p[k], at, t);
                else
                    cv.text_out(at.x(), at.y(), t);
            }
        cv.font.color = Qt::black;
        prev = p;
    });
    // The series' texts share the frame's room: none covers another's.
    for (chart_labels::value_labels& v : texts)
        coord_drawvalues(coord, cv, v);
    forget_crosshair();
    i_zhzs->refresh();
}

void Tf_zbpxz::draw_remainder_chart()
{
    using namespace zbpxz_chart;
    const int32_t n = qs_from_text(vpc->cb_yszsd->currentText());
    platform::canvas& cv = platform::begin_picture(*i_yszsd);
    const std::vector<int32_t> divisors = zbpxz_rules::remainder_divisors(vpc->cb_ysstyle->currentIndex());
    const int k = int(divisors.size());
    // One chart per divisor, all sharing the picture's height, so more divisors mean lower charts.
    // `coord` is refilled in each round and describes the bottom chart when the loop ends.
    for (int j = 0; j < k; ++j) {
        const int32_t d = divisors[size_t(j)];
        stacked_trend(coord, cv, n, k, j, QStringLiteral("0"));
        coord.ymin = 0;
        coord.ymax = d - 1;
        coord.ystep = coord.ylabelstep = 1;
        coord.ylabelcount = uint16_t(d);
        for (int i = 1; i <= d; ++i)
            coord.ylabels[size_t(i)] = QString::number(i);
        // With divisor 5 a value of 17 is plotted at 2.
        draw_small(coord, cv, n, {[d] { return value_now() % d; }, number, above_by("0")},
                   QStringLiteral("除") + QString::number(d) + QStringLiteral("余数"));
    }
    forget_crosshair();
    i_yszsd->refresh();
}

void Tf_zbpxz::draw_feature_chart()
{
    using namespace zbpxz_chart;
    struct row {
        zbpxz_rules::feature f;
        const char* low;
        const char* high;
    };
    static const row rows[3] = {{zbpxz_rules::feature::odd_even, "偶数", "奇数"},
                                {zbpxz_rules::feature::prime, "合数", "质数"},
                                {zbpxz_rules::feature::big_small, "小数", "大数"}};
    const int32_t n = qs_from_text(vpc->cb_tzdqs->currentText());
    platform::canvas& cv = platform::begin_picture(*i_tzd);
    for (int j = 0; j < 3; ++j) {
        const row& r = rows[j];
        stacked_trend(coord, cv, n, 3, j, QString::fromUtf8(r.high));
        // Must follow stacked_trend, which resets the coordinate; the label height is taken from a
        // digit, while the frame was measured on the Chinese label.
        coord.ylabelheight = cv.text_height(QStringLiteral("0"));
        coord.ymin = 0;
        // The axis runs from 0 to 3 with labels only at 1 and 2, leaving one step free below the
        // low class and above the high one.
        coord.ymax = 3;
        coord.ystep = coord.ylabelstep = 1;
        coord.ylabelcount = 2;
        coord.ylabels[1] = QString::fromUtf8(r.low);
        coord.ylabels[2] = QString::fromUtf8(r.high);
        draw_small(coord, cv, n, {[&] { return zbpxz_rules::feature_y(r.f, value_now(), qzfrom, qzto); }, {}, {}});
    }
    forget_crosshair();
    i_tzd->refresh();
}

void Tf_zbpxz::draw_change_chart()
{
    using namespace zbpxz_chart;
    const int32_t n = qs_from_text(vpc->cb_changeqs->currentText());
    // The width of the value range, 32 for values 1 to 33, subtracted in 64 bits. The first two
    // charts share it: the value axis starts at qzfrom, the change axis is built from 0.
    const int32_t w = int32_t(int64_t(qzto) - qzfrom);
    platform::canvas& cv = platform::begin_picture(*i_change);
    // The order is tied to the loop below, which picks the axis by the same index. The callbacks
    // run only during the walk, so each reads the draw being plotted and not the one current here.
    const small_chart charts[3] = {
        {value_now, number, centred_by("16")},
        {[] { return zbpxz_rules::change_at(dm, dm.recno()); }, number, centred_by("-15")},
        {[] { return value_now() % 10; }, number, above_by("0")},
    };
    for (int j = 0; j < 3; ++j) {
        // All three charts measure their labels on the same sample, so the left edges of their
        // frames line up although the third needs only one digit.
        stacked_trend(coord, cv, n, 3, j, QStringLiteral("-15"));
        if (j == 0) {
            zbpxz_rules::span_axis(coord, qzfrom, w);
        } else if (j == 1) {
            zbpxz_rules::span_axis(coord, 0, w);
        } else {
            // The third chart plots the last digit, 27 as 7, so its axis is fixed at 0 to 9
            // whatever the value range; the labels 3, 6 and 9 match the label step of 3.
            coord.ymin = 0;
            coord.ymax = 9;
            coord.ystep = 1;
            coord.ylabelstep = 3;
            coord.ylabelcount = 3;
            for (int i = 1; i <= 3; ++i)
                coord.ylabels[size_t(i)] = QString::number(3 * i);
        }
        draw_small(coord, cv, n, charts[j]);
    }
    forget_crosshair();
    i_change->refresh();
}
