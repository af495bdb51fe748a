// Peak memory of a formula search without 加速 at N = 2000, the longest texts the search window
// builds: every candidate is a new text of some 2,000 terms, compiled and kept by the formula
// cache. The figure is the process's peak resident size after the candidates, against its size
// before the search began; run it alone, as the peak is the whole program's.
#include "core/formula.h"
#include "indicators/formula_search.h"

#include "bench_support.h"
#include "support/peak_memory.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>

using vztest::peak_rss_mb;

namespace {

void long_texts_without_quick(benchmark::State& state)
{
    t_s_dm& h = vzbench::shared_history();
    gs_settings s;
    s.kind = tdsh_kind::fqtd;
    s.code = QStringLiteral("z_hw");
    s.n = gs_max_n;
    s.from = 1;
    s.to = 16;
    s.target_lo = 101;
    s.target_hi = 101;
    s.first_issue = h.record(h.recordcount() - 9)[tdrawrec::issue];
    s.last_issue = h.record(h.recordcount())[tdrawrec::issue];
    const int64_t candidates = state.range(0);
    const double before = peak_rss_mb();
    for (auto _ : state) {
        formula_search f(s, h, 1);
        for (int64_t i = 0; i < candidates; ++i)
            benchmark::DoNotOptimize(f.test_one(false));
    }
    const double peak = peak_rss_mb();
    state.counters["candidates"] = double(candidates);
    state.counters["rss_before_mb"] = before;
    state.counters["peak_rss_mb"] = peak;
    state.counters["growth_mb"] = peak - before;
    std::printf("peak resident size %.0f MB after %lld candidates of N = %d (%.0f MB before the search, "
                "%.1fx)\n",
                peak, static_cast<long long>(candidates), gs_max_n, before, before > 0 ? peak / before : 0.0);
}

} // namespace

BENCHMARK(long_texts_without_quick)->Arg(6000)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    red_max = 33;
    blue_max = 16;
    vzbench::shared_history();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
