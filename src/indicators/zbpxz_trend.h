#pragma once
// The walk every trend chart of the analysis window makes: the current draw (unless the store
// is at its end) and up to n following draws, at most n + 1, then back on the draw it started
// from.
#include "core/chart_frame.h"
#include "core/u_s_dm.h"
#include "platform/canvas.h"
#include "platform/image_view.h"

#include <cstdint>

namespace zbpxz_chart {

// `at(first)` runs with the cursor on each walked draw; `first` for the first one drawn.
template <class F>
void walk_trend(t_s_dm& s, int32_t n, F&& at)
{
    if (s.isempty())
        return;
    const int32_t rec = s.recno();
    const int32_t issue = s.fieldvalue(tdrawrec::issue);
    bool first = true;
    if (!s.eof()) {
        at(true);
        first = false;
    }
    for (int32_t i = 1; i <= n; ++i) {
        s.next();
        if (s.eof())
            break;
        at(first);
        first = false;
    }
    s.return_to(rec, issue);
}

// A line from `from` to `to` in the canvas's pen (the end pixel excluded).
void line(platform::canvas& c, QPoint from, QPoint to);

// The frame of a trend over the whole picture: origin (30, height - 40), width - 60 by
// height - 60, the trend x axis over n draws from the current one.
void whole_picture_trend(tcoordinate& c, const platform::canvas& cv, int32_t n);

// A dashed purple line across the plot at pixel row y; the pen solid black after.
// It is a guide of the frame, which value texts keep clear of (see coord_guide_line).
void dashed_across(platform::canvas& cv, tcoordinate& c, int y);
// The same at value y of the frame.
void dashed_at(platform::canvas& cv, tcoordinate& c, double y);

} // namespace zbpxz_chart
