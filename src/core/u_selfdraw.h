#pragma once
#include "core/chart_frame.h"

#include <QPoint>
#include <QRect>
#include <cstdint>

// The box coord_drawaxes writes `title` in, in the canvas's font; empty without a title.
QRect coord_titlebox(const tcoordinate& c, const platform::canvas& canvas, const QString& title);

// Widens the frame's left margin where its widest y label (ylabels 1 .. ylabelcount, in the
// canvas's font) would not stand whole left of the y axis: ylabelwidth becomes that label's width
// when it is wider, and x0 moves right as far as needed while the plot's right end stays. Done
// again it changes nothing, so a chart that places things by x0 before drawing the frame calls it
// first.
void coord_fit_ylabels(tcoordinate& c, const platform::canvas& canvas);

// coord_fit_ylabels and coord_drawaxes, with the whole line of the title held in the frame's room:
// a value text there would read as part of the title.
void coord_drawframe(tcoordinate& c, platform::canvas& canvas, const QString& title);

// A guide across the plot at height y (an average or a separator line) in the canvas's pen, to
// `right` (the plot's right end when not given), marked and held in the frame's room like the axes.
void coord_guide_line(tcoordinate& c, platform::canvas& canvas, int y);
void coord_guide_line(tcoordinate& c, platform::canvas& canvas, int y, int right);

// The part of the picture a frame's value texts stay in: right of the y axis, above the x axis,
// below the band of the frame's title and above it no higher than that band's top (a chart
// stacked above has its own).
QRect coord_value_area(const tcoordinate& c, const platform::canvas& canvas);

// A point's value text with its top-left at `at`, above `point`, in the canvas's font and colour,
// drawn by coord_drawvalues once the series' points are all known: where that place comes closer
// than a few pixels to the frame's texts (its title, its labels, the values already drawn) or to
// the line through the points, the text goes as far below the point, or beside it, or is left out.
// `title` is the frame's title as given to coord_drawaxes.
void coord_drawvalue(tcoordinate& c, platform::canvas& canvas, const QString& title, QPoint at, QPoint point,
                     const QString& text);
// Draws the value texts given to coord_drawvalue since the last call.
void coord_drawvalues(tcoordinate& c, platform::canvas& canvas);
// Draws the value texts of one series of a chart of several, on the same terms.
void coord_drawvalues(tcoordinate& c, platform::canvas& canvas, chart_labels::value_labels& values);

// Where a value chart of a layout sits on a canvas of height H: the origin's y and the plot
// height. Layout 0 uses the whole canvas, 1 and 2 its upper and lower half, 3 to 5 its thirds.
struct value_chart_area {
    int32_t y0;
    int32_t height;
};
value_chart_area value_chart_layout(uint8_t layout, int32_t canvas_height);

// The y side of a value chart's frame: values are charted in tenths, so the frame runs from
// ymin × 10 to ymax × 10; sets ymin, ymax, the two y steps and the y labels of `c`.
void value_chart_yframe(tcoordinate& c, int32_t ymin, int32_t ymax);

// The line chart of tdrawrec.value2 from the current draw of the store over up to `draws` further
// draws, in one of six layouts (see value_chart_layout; layouts 0, 1 and 3 clear the canvas to
// its brush first, 2, 4 and 5 draw under a chart already there). The x labels are every third
// draw's issue. The cursor is found again by key on the draw it started on.
void draw_value_chart(platform::canvas& canvas, int32_t draws, uint8_t layout, const QString& title,
                      int32_t ymin, int32_t ymax, int32_t width, int32_t height, int32_t radius,
                      t_s_dm& store = dm);
