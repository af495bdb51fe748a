#pragma once
// The drawing conventions every self-drawn chart of the analysis window shares, so the pages
// agree on frames, axes, bar slots, value texts and percentages.
#include "core/chart_frame.h"
#include "core/u_s_dm.h"
#include "platform/canvas.h"

#include <QPoint>
#include <QString>
#include <cstdint>

namespace zbpxz_chart {

// The whole picture white, the first thing every chart does.
void clear(platform::canvas& canvas);

// Origin x 30 and width = client width - 60, ticks 5 and 10 pixels long, x labels measured on
// `x_sample`, y labels on `y_sample`. The caller sets the origin y, the height and the ranges.
void frame_defaults(tcoordinate& c, const platform::canvas& canvas, int client_width,
                    const QString& x_sample = QStringLiteral("2006001"), const QString& y_sample = QStringLiteral("160"));

// The labelled value step that lets the largest value shown fit: largest div 10 + 1.
int32_t value_step(int32_t largest);

// A value axis from 0 in `step`s: ten labels step, 2 step, … 10 step, the axis ending at 10 step.
void value_axis(tcoordinate& c, int32_t step);

// The x axis of a trend over draws from the store's current draw: xmin its record number, xmax
// xmin + n; minor step 1, labelled step 3; label k the issue of the draw 3k after the current
// one, labelling stopping at the last draw. The cursor is not moved.
void trend_x_axis(tcoordinate& c, const t_s_dm& store, int32_t n);

// Bar k of a bar chart over values: the slot of one labelled step centred under x label k
// (left and right pixel columns, right exclusive).
struct slot {
    int left;
    int right;
};
slot bar_slot(const tcoordinate& c, int32_t k);

// Where a bar's value text goes: ending at the bar's right edge, sitting on its top.
QPoint bar_text_pos(const platform::canvas& canvas, const slot& bar, int bar_top, const QString& text);

// The top-left of a value text above a point: its top `sample_height` + 5 above the point and
// its left half of `width` before it.
QPoint text_above(QPoint point, int sample_height, int width);

// num / den as a percentage: the ratio rounded to thousandths (halves to even, exactly), times
// 100 in its shortest form, then "%": 1/8 "12.5%", 1/3 "33.3%", 29/50 "58%". A base of 0 or
// less counts nothing: "0%".
QString percent_text(int64_t num, int64_t den);

} // namespace zbpxz_chart
