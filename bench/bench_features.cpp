// Cost of the draw features on a candidate combination appended after the real history, the way
// the red filter values each of its combinations.
#include "core/coldhot.h"
#include "core/draw_text.h"
#include "core/features.h"
#include "platform/files.h"

#include <benchmark/benchmark.h>

namespace {

// Values draw features on a store whose last record is a made-up candidate behind the real draws.
// The store is built once and shared; next_candidate() rewrites that last record in place before
// each valuation, so the history never grows. The rewrite is inside the timed loops and is part of
// those figures. The lookup benchmark does not touch the store, and the calc_lwr one reads the
// last real draw instead of the candidate.
t_s_dm& history_with_candidate()
{
    static t_s_dm s = [] {
        t_s_dm store;
        QString text;
        platform::read_text_file(QStringLiteral(VZ_SHARED_HISTORY), text);
        append_draws(store, read_draw_text(text, true, 33, 16).draws);
        store.append();
        store.setfieldvalue(tdrawrec::issue, candidate_issue);
        return store;
    }();
    return s;
}

// Cycles the candidate through combinations of 1..33 so values vary as they do in a run.
void next_candidate(t_s_dm& s, uint32_t& seed)
{
    s.setrecno(s.recordcount());
    s.edit();
    seed = seed * 1664525u + 1013904223u;
    // The start is 1 to 5 and each step adds 1 to 4, so the six numbers ascend without repeats and
    // end at 25 at most. Seed 1 becomes 1015568748, which gives 4 5 8 10 12 13.
    int32_t n = 1 + int32_t(seed % 5);
    for (int i = 0; i < 6; ++i) {
        s.setfieldvalue(tdrawrec::red1 + i, n);
        n += 1 + int32_t((seed >> (4 * i)) % 4);
    }
}

void BM_every_feature_per_candidate(benchmark::State& state)
{
    t_s_dm& s = history_with_candidate();
    // Starting again from 1 gives each run the same sequence of candidates.
    uint32_t seed = 1;
    for (auto _ : state) {
        next_candidate(s, seed);
        int64_t sum = 0;
        for (const auto& f : feature_table())
            sum += f.fn(s);
        // Consuming the sum keeps the compiler from dropping the calls.
        benchmark::DoNotOptimize(sum);
    }
    state.counters["features"] = double(feature_table().size());
}
BENCHMARK(BM_every_feature_per_candidate);

void BM_one_feature_per_candidate(benchmark::State& state, feature_fn fn)
{
    t_s_dm& s = history_with_candidate();
    uint32_t seed = 1;
    for (auto _ : state) {
        next_candidate(s, seed);
        benchmark::DoNotOptimize(fn(s));
    }
}
BENCHMARK_CAPTURE(BM_one_feature_per_candidate, z_hz, zb_z_hz);
BENCHMARK_CAPTURE(BM_one_feature_per_candidate, z_ac, zb_z_ac);
BENCHMARK_CAPTURE(BM_one_feature_per_candidate, z_cmgs, zb_z_cmgs);
BENCHMARK_CAPTURE(BM_one_feature_per_candidate, z_lwr_lmgs, zb_z_lwr_lmgs);
BENCHMARK_CAPTURE(BM_one_feature_per_candidate, z_ylhz, zb_z_ylhz);

void BM_find_feature(benchmark::State& state)
{
    const QString codes[] = {QStringLiteral("z_hz"), QStringLiteral("z_num6yl_toall"), QStringLiteral("xh21")};
    size_t i = 0;
    // Cycles through the three codes, so the figure is a mean over the three lookups.
    for (auto _ : state)
        benchmark::DoNotOptimize(find_feature(codes[i++ % std::size(codes)]));
}
BENCHMARK(BM_find_feature);

void BM_calc_lwr_latest(benchmark::State& state)
{
    t_s_dm& s = history_with_candidate();
    // The candidate holds the last record, so the newest real draw is one before it.
    const int32_t latest = s.record(s.recordcount() - 1)[tdrawrec::issue];
    for (auto _ : state)
        calc_lwr(latest, s);
}
BENCHMARK(BM_calc_lwr_latest);

} // namespace

BENCHMARK_MAIN();
