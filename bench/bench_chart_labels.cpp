// The repaint of the two largest charts over the whole shipped history (2513 draws) with the
// placement rule of their labels, against the same charts drawn with the rule switched off (every
// label where it is asked for, as before the rule): the trend chart of the sums with every point
// shown, and the value chart of the sums' tails over every draw. A trend chart over a range of two
// thousand million (one value label asked for per pixel row) is measured the same way. Each chart
// is also drawn with and without the rule in turn within one benchmark, whose counters give the
// two figures (ms, baseline_ms) and their ratio.
#include "bench_support.h"
#include "core/chart_labels.h"
#include "core/u_s_zsd.h"
#include "core/u_selfdraw.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int W = 1000, H = 560;

t_s_zsd& sums_chart(bool huge)
{
    static t_s_zsd charts[2];
    static bool ready[2] = {false, false};
    t_s_zsd& z = charts[huge];
    if (!ready[huge]) {
        vzbench::use_shared_history();
        const int32_t n = dm.recordcount();
        z.series.resize(n);
        int32_t top = 0;
        for (int32_t r = 1; r <= n; ++r) {
            int32_t sum = 0;
            for (int k = 0; k < 6; ++k)
                sum += dm.record(r)[tdrawrec::red1 + k];
            const int32_t v = huge ? sum * 10000000 : sum;
            z.series.set(r, dm.record(r)[tdrawrec::issue], v);
            top = std::max(top, v);
        }
        z.count = n;
        z.first = 1;
        z.shown = n;
        z.ymin = 0;
        z.ymax = top;
        z.title = QStringLiteral("和值走势");
        z.plotrect = {70, 40, W - 20, H - 40};
        z.imgrect = {0, 0, W, H};
        z.calcscale();
        ready[huge] = true;
    }
    return z;
}

void fill_value_chart_history()
{
    vzbench::use_shared_history();
    for (int32_t r = 1; r <= dm.recordcount(); ++r) {
        int32_t sum = 0;
        for (int k = 0; k < 6; ++k)
            sum += dm.record(r)[tdrawrec::red1 + k];
        dm.record(r)[tdrawrec::value2] = sum % 10;
    }
}

void draw_sums_value_chart(platform::canvas& c)
{
    dm.first();
    draw_value_chart(c, dm.recordcount(), 0, QStringLiteral("和值尾数走势"), 0, 9, W, H, 3);
}

void paint_trend(benchmark::State& state, bool rule, bool huge)
{
    t_s_zsd& z = sums_chart(huge);
    platform::canvas target(W, H, Qt::white);
    chart_labels::set_rule_enabled(rule);
    for (auto _ : state) {
        z.paint(target);
        benchmark::DoNotOptimize(target.image());
    }
    chart_labels::set_rule_enabled(true);
}

void paint_value_chart(benchmark::State& state, bool rule)
{
    fill_value_chart_history();
    platform::canvas c(W, H, Qt::white);
    chart_labels::set_rule_enabled(rule);
    for (auto _ : state) {
        draw_sums_value_chart(c);
        benchmark::DoNotOptimize(c.image());
    }
    chart_labels::set_rule_enabled(true);
}

// Each iteration one repaint with the rule and one without, timed apart: the machine's speed
// drifts between two benchmarks run one after the other, and the ratio of two such runs with it.
template <class Paint> void alternate(benchmark::State& state, platform::canvas& c, Paint&& paint)
{
    vzbench::loop_clock with_rule, without_rule;
    for (auto _ : state) {
        chart_labels::set_rule_enabled(true);
        with_rule.start();
        paint();
        benchmark::DoNotOptimize(c.image());
        with_rule.stop();
        chart_labels::set_rule_enabled(false);
        without_rule.start();
        paint();
        benchmark::DoNotOptimize(c.image());
        without_rule.stop();
    }
    chart_labels::set_rule_enabled(true);
    with_rule.report(state, without_rule.ms(state));
}

void BM_trend_whole_history(benchmark::State& s) { paint_trend(s, true, false); }
void BM_trend_whole_history_without_rule(benchmark::State& s)
{
    vzbench::reference_case(s);
    paint_trend(s, false, false);
}
void BM_value_chart_whole_history(benchmark::State& s) { paint_value_chart(s, true); }
void BM_value_chart_whole_history_without_rule(benchmark::State& s)
{
    vzbench::reference_case(s);
    paint_value_chart(s, false);
}
void BM_trend_huge_range(benchmark::State& s) { paint_trend(s, true, true); }
void BM_trend_huge_range_without_rule(benchmark::State& s)
{
    vzbench::reference_case(s);
    paint_trend(s, false, true);
}
void alternate_trend(benchmark::State& s, bool huge)
{
    t_s_zsd& z = sums_chart(huge);
    platform::canvas target(W, H, Qt::white);
    alternate(s, target, [&] { z.paint(target); });
}
void BM_trend_whole_history_alternating(benchmark::State& s) { alternate_trend(s, false); }
void BM_value_chart_whole_history_alternating(benchmark::State& s)
{
    fill_value_chart_history();
    platform::canvas c(W, H, Qt::white);
    alternate(s, c, [&] { draw_sums_value_chart(c); });
}
void BM_trend_huge_range_alternating(benchmark::State& s) { alternate_trend(s, true); }
BENCHMARK(BM_trend_whole_history)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_trend_whole_history_without_rule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_value_chart_whole_history)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_value_chart_whole_history_without_rule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_trend_huge_range)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_trend_huge_range_without_rule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_trend_whole_history_alternating)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_value_chart_whole_history_alternating)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_trend_huge_range_alternating)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return vzbench::run_window_benchmarks(argc, argv,
                                          {{"BM_trend_whole_history", "BM_trend_whole_history_without_rule"},
                                           {"BM_value_chart_whole_history", "BM_value_chart_whole_history_without_rule"},
                                           {"BM_trend_huge_range", "BM_trend_huge_range_without_rule"}});
}
