#pragma once
#include "core/draw_rect.h"
#include "platform/canvas.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct tzsd_point {
    int32_t issue = 0;
    int32_t value = 0;
};

// The points of a trend chart, used from index 1. Writes go through set() so the chart knows
// when tables it derived from the points are stale.
class tzsd_series {
public:
    void resize(int32_t n);  // points 1..n; new points are (0, 0)
    int32_t size() const { return int32_t(points_.size()) - 1; }
    void set(int32_t i, int32_t issue, int32_t value);
    const tzsd_point& operator[](int32_t i) const { return points_[size_t(i)]; }
    uint64_t version() const { return version_; }

private:
    std::vector<tzsd_point> points_ = std::vector<tzsd_point>(1);
    uint64_t version_ = 0;
};

// A self-drawn trend chart (走势图) of one series of (issue, value) points: a window of `shown`
// points from `first`, value ticks chosen from the value range, an optional grid, issue labels,
// point marks with their values and the dotted box of the prediction row. The owner sets the
// series, the window, the ranges and the rectangles, calls calcscale, then paint.
class t_s_zsd {
public:
    t_s_zsd();
    ~t_s_zsd();
    t_s_zsd(const t_s_zsd&) = delete;
    t_s_zsd& operator=(const t_s_zsd&) = delete;

    tzsd_series series;
    int32_t count = 0;  // points in use, at most series.size()
    int32_t first = 0;
    uint8_t catmode = 0;
    int32_t catcount = 0;
    std::array<QString, 101> cattexts;  // value v is written as cattexts[v], 1..100
    draw_rect plotrect;                  // inside the image
    draw_rect imgrect;                   // on the target canvas
    int32_t pointsize = 4;
    int32_t xlabelstep = 1;
    int32_t ylabelstep = 1;
    int32_t xtickstep = 1;
    int32_t ytickstep = 1;
    int32_t xtickcount = 0;
    int32_t xlabelcount = 0;
    float yscale = 0;
    float xscale = 0;
    int32_t ymax = 0;
    int32_t ymin = 0;
    int32_t statfrom = 0;
    int32_t statto = 0;
    uint8_t statmode = 0;  // 0 全部记录, 1 当前显示的记录, 2 设定范围
    int32_t shown = 61;
    uint8_t showticks = 1;
    uint8_t showgrid = 1;
    uint8_t mousetrack = 1;
    uint8_t showmarks = 1;
    uint8_t visible = 1;
    QColor ylabelcolor = Qt::black;
    QColor xlabelcolor = Qt::black;
    QColor marktextcolor = Qt::black;
    QColor linecolor = Qt::black;
    QColor axiscolor = Qt::black;
    QColor pointcolor = Qt::blue;
    QColor gridcolor = QColor(192, 192, 192);
    uint8_t pointshape = 3;  // 1 filled circle, 2 filled square, 3 hollow circle, 4 hollow square
    uint8_t xlabelpos = 1;   // 1 issue labels below the plot, 2 above
    QString title;
    uint8_t yrangemode = 0;  // 0 常规显示, 1 紧凑显示, 2 限制y轴最大值
    int32_t ymaxlimit = 0;

    void reset();
    // Value label and grid steps from the value range, issue label step from the points shown.
    void autoticks();
    // autoticks, then the scales and the tick counts. An empty value range or a window of one
    // point counts as one unit.
    void calcscale();
    QPoint topixel(int32_t index, int32_t value) const;
    // The width of the widest value label paint writes left of the plot, in the canvas's font
    // (after calcscale: the scale decides which values are labelled). The owner's left margin
    // holds it, so that no label runs into the axis, its ticks or the grid.
    int32_t value_label_width(const platform::canvas& c) const;
    // Draws the chart into imgrect of canvas, with the canvas's font; nothing when not visible.
    void paint(platform::canvas& canvas);

    // Statistics over points from..to.
    void minmax(int32_t from, int32_t to, int32_t& min, int32_t& max) const;
    // Runs of steps that keep the value (遗传), rise (升序) or do not rise (降序).
    void equalruns(int32_t from, int32_t to, int32_t& shortest, int32_t& longest, int32_t& current) const;
    void riseruns(int32_t from, int32_t to, int32_t& shortest, int32_t& longest, int32_t& current) const;
    void nonriseruns(int32_t from, int32_t to, int32_t& shortest, int32_t& longest, int32_t& current) const;

    // Points between point i and the previous point of the same value (i - 1 when there is
    // none); 0 outside 1..count.
    int32_t omission(int32_t i) const;
    int32_t omissionamp(int32_t i) const;
    // |value(i - 1) - value(i)|, the value itself for the first point.
    int32_t amplitude(int32_t i) const;

private:
    QString value_text(int32_t v) const;
    // A value step that comes closer than `least` pixels on the plot, widened (see paint).
    int32_t spread(int32_t step, int least) const;
    // The step of the labelled values: labels a line of text apart.
    int32_t label_step(const platform::canvas& c) const;
    int yat(int32_t v) const { return plotrect.bottom - int32_t((double(v) - ymin) * yscale); }
    // Visits the multiples of a value step above ymin up to ymax, one per pixel row they fall on.
    template <class Draw>
    void each_multiple(int32_t step, Draw draw) const;
    void ensure_omissions() const;

    std::unique_ptr<platform::canvas> picture_;
    mutable std::vector<int32_t> omissions_;
    mutable uint64_t omissions_version_ = ~uint64_t(0);
    mutable int32_t omissions_count_ = -1;
};
