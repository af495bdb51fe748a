#pragma once
// The rules of the trend window's omission series and indicator trend pages that need no
// window: the omission series of one number, the feature of an indicator value, the statistics
// text and the zoom of the trend charts.
#include "core/u_s_dm.h"
#include "core/u_s_zsd.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// ---- omission series ----

struct yl_point {
    int32_t issue = 0;
    int32_t yl = 0;
};

struct yl_series_t {
    std::vector<yl_point> points;  // in the order of their draws
    int32_t max = 0;               // largest yl; 0 for an empty series
    int32_t first = 1;             // first point shown (1-based)
};

// One point per draw of `s` that `hit` accepts, valued by the draws since the previous hit (or
// back to and including the first draw); then, unless the last draw is itself a hit, one point
// on the last draw counting the draws since the last hit, the last draw included (all of them
// when there is none). The page starts on the last 36 points. The cursor is not moved.
yl_series_t build_yl_series(const t_s_dm& s, const std::function<bool(const tdrawrec&)>& hit);
// The main-number series (n among the six) and the special-number one (n the special number).
yl_series_t build_main_yl_series(const t_s_dm& s, int32_t n);
yl_series_t build_special_yl_series(const t_s_dm& s, int32_t n);

// Points shown on one page of the omission charts.
constexpr int32_t yl_page_points = 36;
// The value step of the omission charts: ten labelled steps cover the largest omission.
inline int32_t yl_label_step(int32_t max) { return max / 10 + 1; }
// The lower chart's value at series index i (1-based): the change from the previous point,
// the first point's from 0.
int32_t yl_amplitude(const yl_series_t& s, int32_t i);

// The paging buttons of the special-number page: the new first point.
int32_t yl_prior_page(int32_t first);
int32_t yl_next_page(int32_t first, int32_t len);
int32_t yl_prior_point(int32_t first);
int32_t yl_next_point(int32_t first, int32_t len);

// ---- indicator trend ----

enum class zbzs_feature { odd_even, prime, mod3, tail, amplitude, omission, omission_amp, big_small, remainder };

// The feature of the list box by its text (奇偶 … 遗漏振幅); 奇偶 for any other text.
zbzs_feature list_feature(const QString& text);

// Sets the categories of the feature chart: 奇偶, 质合, 012路 and 大小 chart classes written as
// texts; the other features are plain numbers.
void set_feature_categories(t_s_zsd& chart, zbzs_feature f);

// The feature of indicator value v (already absolute) at point i of the indicator chart, with
// the middle value m of 大小 and the divisor d of 除 (not 0).
int32_t feature_value(zbzs_feature f, int32_t v, int32_t i, const t_s_zsd& indicator, int32_t m, int32_t d);

// Fills both charts from the indicator values (one per draw, in store order; charted as their
// absolute values) and the issues: counts, points and features.
void fill_zbzs_series(t_s_zsd& indicator, t_s_zsd& feature, const std::vector<int32_t>& values,
                      const std::vector<int32_t>& issues, zbzs_feature f, int32_t m, int32_t d);

// The statistics range of the indicator chart, within 1..count.
void zbzs_stat_range(const t_s_zsd& chart, int32_t& from, int32_t& to);
// The three lines of the statistics memo over points from..to: one per chart, then the range.
QStringList zbzs_statistics_lines(const t_s_zsd& indicator, const t_s_zsd& feature, int32_t from, int32_t to);

// The zoom of both charts (they share first and shown); false when the request is refused.
bool zoom_out(t_s_zsd& a, t_s_zsd& b);            // 缩小: five more points, the last one kept
bool zoom_in(t_s_zsd& a, t_s_zsd& b);             // 放大: five fewer points
bool zoom_to(t_s_zsd& a, t_s_zsd& b, int32_t n);  // 扩至: n points, the last one kept
// The first shown point of both charts: on the latest points when not yet placed, then kept
// within 1..count.
void place_first(t_s_zsd& a, t_s_zsd& b);
