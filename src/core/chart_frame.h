#pragma once
#include "core/chart_labels.h"
#include "core/shared_state.h"
#include "platform/canvas.h"

#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>

// The frame of a line chart: the caller fills the origin, the value ranges, the tick steps and
// the label texts; coord_calc derives the scales, pixel steps and tick counts. Values grow to the
// right and upwards from the origin (x0, y0), the bottom-left corner of the plot.
struct tcoordinate {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t xstep = 1;
    int32_t xlabelstep = 1;
    int32_t ystep = 1;
    int32_t ylabelstep = 1;
    float xstep_px = 0;
    float xlabelstep_px = 0;
    float ystep_px = 0;
    float ylabelstep_px = 0;
    int32_t ticklen = 5;
    int32_t labelticklen = 10;
    int32_t xmin = 0;
    int32_t xmax = 1;
    int32_t ymin = 0;
    int32_t ymax = 1;
    std::array<QString, 101> xlabels;  // used from 1
    std::array<QString, 101> ylabels;  // used from 1
    uint16_t xlabelcount = 0;
    uint16_t ylabelcount = 0;
    float width = 0;
    float height = 0;
    float xscale = 0;
    float yscale = 0;
    int32_t xticks = 0;
    int32_t yticks = 0;
    int32_t xlabelticks = 0;
    int32_t ylabelticks = 0;
    int32_t xlabelwidth = 0;
    int32_t ylabelwidth = 0;
    int32_t xlabelheight = 0;
    int32_t ylabelheight = 0;
    // The texts drawn with the frame's axes and after them, which its later labels keep clear of,
    // and the value texts waiting for coord_drawvalues.
    chart_labels::text_room texts;
    chart_labels::value_labels values;
    // The markers coord_drawpoint drew since the axes, which the value texts keep off (mutable:
    // charts that only draw points hold their frame const).
    mutable std::vector<QRect> markers;
};

// Pixel positions of the frame round to the nearest integer, halves to even.
int32_t coord_round(double v);

// Scales (pixels per value unit), pixel steps and tick counts. An empty range or a zero step
// counts as one unit, so a degenerate frame draws instead of dividing by zero.
void coord_calc(tcoordinate& c);

// coord_calc, then the title centred 20 pixels above the plot, the minor and labelled ticks with
// their labels and both axes, all with the canvas's current pen and font. An x label "9999999"
// (the prediction row's issue) reads "预测区". The labels of each axis are thinned where they would
// run into one another (see chart_labels). The axes and ticks are drawn as the chart's own lines,
// which the value texts drawn later keep off.
void coord_drawaxes(tcoordinate& c, platform::canvas& canvas, const QString& title);

// Takes the lines coord_drawaxes draws (its axes and ticks) into `room`, for texts drawn before
// the axes to keep off them. coord_drawaxes takes them into the frame's own texts itself.
void coord_take_lines(const tcoordinate& c, chart_labels::text_room& room);

// One point of a series at the current draw of the store (x its record number, y its value): a blue
// disc with a black outline, noted in the frame's markers for its value texts to keep off. When
// the current draw is the store's last and is the prediction row, its column gets a dotted red
// box over the full plot height. The cursor stays where it was; the canvas is left with a solid
// white brush and a solid black pen.
QPoint coord_drawpoint(const tcoordinate& c, platform::canvas& canvas, int32_t x, int32_t y, int32_t radius,
                       t_s_dm& store = dm);
