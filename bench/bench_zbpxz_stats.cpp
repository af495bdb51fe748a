// Speed of the omission, segment, occurrence and item statistics of the analysis window on the
// real history with z_hz as the series; the omission statistics against the plain walk back
// from every value and every draw.
#include "core/evaluation.h"
#include "indicators/u_zbpxz_pages.h"
#include "indicators/zbpxz_stats.h"

#include "bench_support.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Times the statistics functions on one store, the shared history with z_hz written into its value
// field. hz_history() does that writing in place on its first call and then returns the same store
// by reference, so the cases and the issue helpers read identical data. The omission statistics
// run over a narrow and a wide value range, and the narrow one has a baseline built from single
// gap_before walks. The other cases time counting, segments, zone bars and value omissions.
t_s_dm& hz_history()
{
    static t_s_dm& s = []() -> t_s_dm& {
        t_s_dm& h = vzbench::shared_history();
        for (int32_t n = 1; n <= h.recordcount(); ++n) {
            // The current record is moved first because getzb takes the store without a row
            // number.
            h.setrecno(n);
            h.record(n)[tdrawrec::value] = getzb(u"z_hz", h);
        }
        h.last();
        return h;
    }();
    return s;
}

int32_t first_issue() { return hz_history().record(1)[tdrawrec::issue]; }
int32_t last_issue() { return hz_history().record(hz_history().recordcount())[tdrawrec::issue]; }

void ylcs_stats(benchmark::State& state, int32_t qzfrom, int32_t qzto)
{
    t_s_dm& s = hz_history();
    // Both tables are static, so the two value ranges share them and setting them up stays out of
    // the timed loop.
    static zbpxz_stats::cur_yl_table cur;
    static zbpxz_stats::ylcs_table st;
    for (auto _ : state)
        benchmark::DoNotOptimize(zbpxz_stats::calc_ylcs_stats(s, qzfrom, qzto, first_issue(), last_issue(), cur, st));
}
void ylcs_stats_z_hz(benchmark::State& state) { ylcs_stats(state, 21, 183); }
// Both ends count, so 0 to 2000 is 2001 values against 163 for 21 to 183. The draws are the same,
// which shows what the width of the range alone costs.
void ylcs_stats_2001_values(benchmark::State& state) { ylcs_stats(state, 0, 2000); }
BENCHMARK(ylcs_stats_z_hz)->Unit(benchmark::kMillisecond);
BENCHMARK(ylcs_stats_2001_values)->Unit(benchmark::kMillisecond);

// The plain baseline: a walk back from the range end for every value, and from every draw.
void ylcs_stats_walks_z_hz(benchmark::State& state)
{
    vzbench::reference_case(state);
    t_s_dm& s = hz_history();
    const int32_t from = first_issue(), to = last_issue();
    for (auto _ : state) {
        int64_t sum = 0;
        // One walk for each of the 163 values from the range end, then one from each draw at its
        // own issue: 2676 walks an iteration with 2513 draws. The sum only keeps the compiler from
        // dropping them.
        for (int32_t v = 21; v <= 183; ++v)
            sum += zbpxz_stats::gap_before(s, from, to, to, v);
        for (int32_t j = 1; j <= s.recordcount(); ++j)
            sum += zbpxz_stats::gap_before(s, from, to, s.record(j)[tdrawrec::issue], s.record(j)[tdrawrec::value]);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(ylcs_stats_walks_z_hz)->Unit(benchmark::kMillisecond);

void count_values_all(benchmark::State& state)
{
    t_s_dm& s = hz_history();
    static zbpxz_stats::count_table c;
    for (auto _ : state)
        benchmark::DoNotOptimize(zbpxz_stats::count_values(s, false, s.recordcount(), 0, 0, c));
}
BENCHMARK(count_values_all)->Unit(benchmark::kMillisecond);

void segments_of_two(benchmark::State& state)
{
    t_s_dm& s = hz_history();
    for (auto _ : state)
        benchmark::DoNotOptimize(zbpxz_stats::calc_segments(s, 2, 1, u"相同个数"));
}
BENCHMARK(segments_of_two)->Unit(benchmark::kMillisecond);

// Counting every draw into 35 zones and drawing the bars, as 分项统计 does.
void item_stats_drawn(benchmark::State& state)
{
    t_s_dm& s = hz_history();
    // The canvas is made once, so an iteration pays for counting, building the labels and drawing,
    // but not for creating the image.
    platform::canvas c(1200, 600);
    tcoordinate coord;
    for (auto _ : state) {
        const zbpxz_stats::item_counts k =
            zbpxz_stats::count_items(s, zbpxz_stats::item_kind::zones, 35, 3, 21, 183, s.recordcount(), s.recordcount());
        std::vector<zbpxz_page::value_bar> bars;
        int32_t m = 0;
        // Zone z is read from slot z of the counts, while its bar lands at index z - 1. The
        // running maximum m starts at 0 and therefore stays 0 when all zones are empty.
        for (int32_t z = 1; z <= 35; ++z) {
            bars.push_back({QString::number(z), k.c[size_t(z)], zbpxz_page::count_text(false, k.c[size_t(z)], k.total)});
            m = std::max(m, k.c[size_t(z)]);
        }
        zbpxz_page::draw_value_bars(c, coord, 40, 1, 36, m, bars, Qt::red);
    }
}
BENCHMARK(item_stats_drawn)->Unit(benchmark::kMillisecond);

void value_omissions(benchmark::State& state)
{
    t_s_dm& s = hz_history();
    for (auto _ : state)
        benchmark::DoNotOptimize(zbpxz_stats::calc_value_omissions(s, 100));
}
BENCHMARK(value_omissions)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The pair names a case and its baseline as registered above, so renaming either function
    // means changing the string here too.
    return vzbench::run_window_benchmarks(argc, argv, {{"ylcs_stats_z_hz", "ylcs_stats_walks_z_hz"}},
                                          [] { hz_history(); });
}
