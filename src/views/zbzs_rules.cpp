/*
 * Computes the data behind the trend charts without touching a window. The first half turns a draw
 * store into omission points and pages through them. The second half fills an indicator chart and
 * a feature chart derived from it, then reports statistics and zooms both. The two charts share
 * one window of first and shown, so the zoom functions decide on the first chart and write the
 * result to both. Points and records are numbered from 1 throughout.
 */
#include "views/zbzs_rules.h"

#include "core/features.h"

#include <algorithm>
#include <cstdlib>

// ---- omission series ----

yl_series_t build_yl_series(const t_s_dm& s, const std::function<bool(const tdrawrec&)>& hit)
{
    // With hits at records 3 and 5 of 7, the points are 2 (records 1 and 2), 1 (record 4) and a
    // closing 2 (records 6 and 7).
    yl_series_t out;
    const int32_t n = s.recordcount();
    int32_t last_hit = 0;  // record of the previous hit; 0 before the first
    for (int32_t r = 1; r <= n; ++r) {
        if (!hit(s.record(r)))
            continue;
        // Back to the previous hit (not counted) or to the first draw (counted).
        const int32_t yl = r - last_hit - 1;
        out.points.push_back({s.record(r)[tdrawrec::issue], yl});
        out.max = std::max(out.max, yl);
        last_hit = r;
    }
    // Without a hit last_hit is still 0, so the single point counts all n draws. An empty store
    // gives no point.
    if (n >= 1 && last_hit != n) {
        // The current omission counts the last draw itself.
        const int32_t yl = n - last_hit;
        out.points.push_back({s.record(n)[tdrawrec::issue], yl});
        out.max = std::max(out.max, yl);
    }
    const int32_t len = int32_t(out.points.size());
    // 40 points start at 5, which shows 5 to 40, exactly 36 points. Up to 36 points start at 1.
    out.first = len > yl_page_points ? len - (yl_page_points - 1) : 1;
    return out;
}

yl_series_t build_main_yl_series(const t_s_dm& s, int32_t n)
{
    return build_yl_series(s, [n](const tdrawrec& d) {
        for (int k = 0; k < 6; ++k)
            if (d[tdrawrec::red1 + k] == n)
                return true;
        return false;
    });
}

yl_series_t build_special_yl_series(const t_s_dm& s, int32_t n)
{
    return build_yl_series(s, [n](const tdrawrec& d) { return d[tdrawrec::blue] == n; });
}

int32_t yl_amplitude(const yl_series_t& s, int32_t i)
{
    // Positions outside the series read as 0, which gives the first point its own omission as
    // amplitude.
    const auto yl = [&s](int32_t k) { return k >= 1 && k <= int32_t(s.points.size()) ? s.points[size_t(k - 1)].yl : 0; };
    return std::abs(yl(i) - yl(i - 1));
}

// Going back from 37 gives 1, and so does any smaller start.
int32_t yl_prior_page(int32_t first) { return first - yl_page_points <= 0 ? 1 : first - yl_page_points; }
// Stops at the last point: from 20 with 40 points the new start is 40, not 56.
int32_t yl_next_page(int32_t first, int32_t len) { return std::min(first + yl_page_points, len); }
int32_t yl_prior_point(int32_t first) { return first > 1 ? first - 1 : first; }
int32_t yl_next_point(int32_t first, int32_t len) { return first + 1 <= len ? first + 1 : first; }

// ---- indicator trend ----

namespace {

struct feature_def {
    const char* text;
    zbzs_feature feature;
};
// big_small and remainder have no text here, so list_feature cannot return them; they need the
// extra values m and d.
const feature_def list_features[] = {
    {"奇偶", zbzs_feature::odd_even}, {"质合", zbzs_feature::prime},     {"012路", zbzs_feature::mod3},
    {"尾数", zbzs_feature::tail},     {"振幅", zbzs_feature::amplitude}, {"遗漏", zbzs_feature::omission},
    {"遗漏振幅", zbzs_feature::omission_amp},
};

} // namespace

zbzs_feature list_feature(const QString& text)
{
    for (const feature_def& d : list_features)
        if (text == QString::fromUtf8(d.text))
            return d.feature;
    return zbzs_feature::odd_even;
}

void set_feature_categories(t_s_zsd& chart, zbzs_feature f)
{
    struct category_def {
        zbzs_feature feature;
        std::vector<const char*> texts;
    };
    static const category_def defs[] = {
        {zbzs_feature::odd_even, {"偶", "奇"}},
        {zbzs_feature::prime, {"合", "质"}},
        {zbzs_feature::mod3, {"0", "1", "2"}},
        {zbzs_feature::big_small, {"小", "大"}},
    };
    // Reset first, so a chart that showed classes before goes back to plain numbers when the new
    // feature has no entry in the table.
    chart.catmode = 0;
    chart.catcount = 0;
    for (const category_def& d : defs) {
        if (d.feature != f)
            continue;
        chart.catmode = 1;
        chart.catcount = int32_t(d.texts.size());
        // Texts are stored from index 1 because feature_value numbers the classes from 1. For mod3
        // the value 5 gives 5 % 3 + 1 = 3, and entry 3 is the text "2".
        for (size_t k = 0; k < d.texts.size(); ++k)
            chart.cattexts[k + 1] = QString::fromUtf8(d.texts[k]);
    }
}

int32_t feature_value(zbzs_feature f, int32_t v, int32_t i, const t_s_zsd& indicator, int32_t m, int32_t d)
{
    switch (f) {
    case zbzs_feature::odd_even: return v % 2 + 1;
    case zbzs_feature::prime: return is_prime(v) ? 2 : 1;
    case zbzs_feature::mod3: return v % 3 + 1;
    case zbzs_feature::tail: return v % 10;
    // This feature and the two omission ones are read from the indicator chart at point i, so its
    // points must be in place before the call.
    case zbzs_feature::amplitude: return indicator.amplitude(i);
    case zbzs_feature::omission: return indicator.omission(i);
    case zbzs_feature::omission_amp: return indicator.omissionamp(i);
    case zbzs_feature::big_small: return v < m ? 1 : 2;
    case zbzs_feature::remainder: return v % d;
    }
    return 0;
}

void fill_zbzs_series(t_s_zsd& indicator, t_s_zsd& feature, const std::vector<int32_t>& values,
                      const std::vector<int32_t>& issues, zbzs_feature f, int32_t m, int32_t d)
{
    // Lists of different length are cut to the shorter one, so each point has both a value and an
    // issue.
    const int32_t n = int32_t(std::min(values.size(), issues.size()));
    indicator.series.resize(n);
    feature.series.resize(n);
    indicator.count = n;
    feature.count = n;
    for (int32_t i = 1; i <= n; ++i)
        indicator.series.set(i, issues[size_t(i - 1)], std::abs(values[size_t(i - 1)]));
    // A second pass, because some features look at the indicator chart itself rather than at v
    // alone. Merging the loops would let them read a chart that is only partly filled.
    for (int32_t i = 1; i <= n; ++i)
        feature.series.set(i, issues[size_t(i - 1)],
                           feature_value(f, indicator.series[i].value, i, indicator, m, d));
}

void zbzs_stat_range(const t_s_zsd& chart, int32_t& from, int32_t& to)
{
    switch (chart.statmode) {
    case 1:
        from = chart.first;
        // The window may reach past the data: first 5 and shown 36 with 30 points end at 30, not
        // 40.
        to = std::min(chart.count, chart.first + chart.shown - 1);
        break;
    case 2:
        from = chart.statfrom;
        to = chart.statto;
        break;
    default:
        from = 1;
        to = chart.count;
        break;
    }
    // A range kept from a longer history stays on the points there are.
    from = std::clamp(from, 1, std::max(chart.count, 1));
    // The inner max keeps the clamp bounds valid for an empty chart, where both ends become 1.
    to = std::clamp(to, 1, std::max(chart.count, 1));
}

QStringList zbzs_statistics_lines(const t_s_zsd& indicator, const t_s_zsd& feature, int32_t from, int32_t to)
{
    const auto n = [](int32_t v) { return QString::number(v); };
    const auto line = [&](const t_s_zsd& c) {
        // The middle value printed below is the integer half of the sum: 3 and 8 give 5.
        int32_t lo = 0, hi = 0;
        c.minmax(from, to, lo, hi);
        QString t = c.title + QStringLiteral("统计结果：") + QStringLiteral("（最小值：") + n(lo) +
                    QStringLiteral("；最大值：") + n(hi) + QStringLiteral("；中间值：") + n((lo + hi) / 2) +
                    QStringLiteral("）；");
        struct run_def {
            void (t_s_zsd::*runs)(int32_t, int32_t, int32_t&, int32_t&, int32_t&) const;
            const char* name;
        };
        // Member pointers let one loop print the three kinds of run, in this order, for either
        // chart.
        static const run_def run_defs[] = {
            {&t_s_zsd::equalruns, "遗传"}, {&t_s_zsd::riseruns, "升序"}, {&t_s_zsd::nonriseruns, "降序"}};
        for (const run_def& r : run_defs) {
            int32_t shortest = 0, longest = 0, current = 0;
            (c.*r.runs)(from, to, shortest, longest, current);
            const QString name = QString::fromUtf8(r.name);
            t += QStringLiteral("（最小") + name + u'：' + n(shortest) + QStringLiteral("；最大") + name + u'：' +
                 n(longest) + QStringLiteral("；当前") + name + u'：' + n(current) + QStringLiteral("）；");
        }
        return t;
    };
    const auto issue = [&indicator](int32_t i) {
        // Reads 0 for a point that does not exist, such as point 1 of an empty chart.
        return i >= 1 && i <= indicator.series.size() ? indicator.series[i].issue : 0;
    };
    return {line(indicator), line(feature),
            QStringLiteral("（统计范围：从") + n(issue(from)) + QStringLiteral("至") + n(issue(to)) +
                QStringLiteral("）")};
}

namespace {

void set_window(t_s_zsd& a, t_s_zsd& b, int32_t first, int32_t shown)
{
    a.first = b.first = first;
    a.shown = b.shown = shown;
}

} // namespace

bool zoom_out(t_s_zsd& a, t_s_zsd& b)
{
    // Refused unless first is at least 7. Moving first back by as much as shown grows keeps the
    // right edge: 7 and 20 become 2 and 25, both ending at point 26.
    if (a.first - 5 <= 1)
        return false;
    set_window(a, b, a.first - 5, a.shown + 5);
    return true;
}

bool zoom_in(t_s_zsd& a, t_s_zsd& b)
{
    // Needs a point at first + 5 and at least 7 shown points, so two or more remain.
    if (a.count < a.first + 5 || a.shown - 5 <= 1)
        return false;
    set_window(a, b, a.first + 5, a.shown - 5);
    return true;
}

bool zoom_to(t_s_zsd& a, t_s_zsd& b, int32_t n)
{
    if (n <= 1 || n > a.count)
        return false;
    // The right edge gives the new start: first 65 and shown 36 end at 100, so n = 50 starts at
    // 51. A negative start is raised to 1 by place_first.
    set_window(a, b, a.first + a.shown - n, n);
    place_first(a, b);
    return true;
}

void place_first(t_s_zsd& a, t_s_zsd& b)
{
    // 0 means not placed yet: 100 points with 36 shown start at 65, and a history shorter than the
    // window starts at 1.
    if (a.first == 0)
        a.first = std::max(1, a.count - a.shown + 1);
    a.first = std::clamp(a.first, 1, std::max(a.count, 1));
    b.first = a.first;
    b.shown = a.shown;
}
