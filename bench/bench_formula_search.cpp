// Speed of the formula search and the scheme optimiser on the real history: code z_hw, N = 6,
// values 1..16, the rule of 特别码提胆 and a target no candidate reaches, so every candidate is
// tested over the whole range. Each iteration tests one candidate; the figure is candidates per
// second. The plain baselines test a candidate the way one candidate per timer tick would: the
// text built and read anew at every draw, or with 加速 the cursor stepped back through the
// history and the indicator read at every step. The stop benchmarks give how long a click on the
// windows' stop button waits for the slice under way.
#include "core/evaluation.h"
#include "core/formula.h"
#include "indicators/formula_search.h"
#include "indicators/scheme_optimiser.h"
#include "indicators/tdsh_backtest.h"
#include "indicators/u_scfa.h"
#include "indicators/u_searchgs.h"

#include "bench_support.h"
#include "core/formula_reference.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

t_s_dm& history() { return vzbench::shared_history(); }

gs_settings settings(int32_t draws)
{
    t_s_dm& h = history();
    gs_settings s;
    s.kind = tdsh_kind::fqtd;
    s.code = QStringLiteral("z_hw");
    s.n = 6;
    s.from = 1;
    s.to = 16;
    s.target_lo = 101;
    s.target_hi = 101;
    s.first_issue = h.record(h.recordcount() - draws + 1)[tdrawrec::issue];
    s.last_issue = h.record(h.recordcount())[tdrawrec::issue];
    return s;
}

void search(benchmark::State& state, int32_t draws, bool quick)
{
    formula_search f(settings(draws), history(), 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.test_one(quick));
    state.SetItemsProcessed(state.iterations());
}

void optimiser(benchmark::State& state, int32_t draws, int32_t limit)
{
    scfa_settings s;
    s.search = settings(draws);
    s.search.max_wrong_run = limit;
    s.scheme_max_wrong_run = limit;
    s.last_wrong_run = 1;
    s.target = 10;
    std::vector<QString> results(101);
    scheme_optimiser o(s, history(), 1, results);
    for (auto _ : state)
        benchmark::DoNotOptimize(o.test_one(true));
    state.SetItemsProcessed(state.iterations());
}

// How long a stop waits: the window takes the click once the slice under way returns, so the
// latency of 停止搜索 and 停止生成 is the longest slice. Each iteration is one slice with the
// window's budget; the figure is the longest and the mean slice.
template <class Run>
void slices(benchmark::State& state, Run& run, bool quick, int64_t budget_us)
{
    double longest = 0, total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(run.run_slice(quick, budget_us));
        const double ms = double(t.nsecsElapsed()) / 1e6;
        longest = std::max(longest, ms);
        total += ms;
    }
    state.counters["longest_ms"] = longest;
    state.counters["mean_ms"] = total / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters[vzbench::ref_counter("budget_ms")] = double(budget_us) / 1000.0;
}

void search_stop(benchmark::State& state, int32_t draws, int32_t n, bool quick)
{
    gs_settings s = settings(draws);
    s.n = n;
    formula_search f(s, history(), 1);
    slices(state, f, quick, Tf_searchgs::slice_us);
}

void optimiser_stop(benchmark::State& state, int32_t draws, bool quick)
{
    scfa_settings s;
    s.search = settings(draws);
    s.target = 10;
    std::vector<QString> results(101);
    scheme_optimiser o(s, history(), 1, results);
    slices(state, o, quick, Tf_scfa::slice_us);
}

// One candidate per tick as plainly as it reads: a fresh text, and at every draw either the text
// read by the plain evaluator or the indicator read N times with the cursor walking back.
void plain(benchmark::State& state, int32_t draws, bool quick)
{
    vzbench::reference_case(state);
    t_s_dm& h = history();
    const gs_settings s = settings(draws);
    gs_random r(1);
    tseqlist c;
    reference::gs g;
    const int32_t first = h.recordcount() - draws + 1;
    for (auto _ : state) {
        QString text;
        gene_random_gs(r, s.n, s.code, s.from, s.to, c, text);
        int32_t correct = 0;
        for (int32_t rec = first; rec <= h.recordcount(); ++rec) {
            h.setrecno(rec);
            int32_t v = 0;
            if (quick) {
                int32_t sum = 0;
                h.prior();
                for (int32_t k = 1; k <= s.n && !h.bof(); ++k) {
                    sum += c.get(k) * getzb(s.code, h);
                    h.prior();
                }
                h.setrecno(rec);
                v = s.from + (sum + c.get(s.n + 1)) % (s.to - s.from + 1);
            } else {
                g.calc(text, v, h);
            }
            correct += tdsh_right(s.kind, v, h.record(rec));
        }
        benchmark::DoNotOptimize(correct);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(search, quick_last_50, 50, true);
BENCHMARK_CAPTURE(search, text_last_50, 50, false);
BENCHMARK_CAPTURE(search, quick_all_2513, 2513, true);
BENCHMARK_CAPTURE(optimiser, every_rule_limits_3, 50, 3);
BENCHMARK_CAPTURE(optimiser, every_rule_limits_20, 50, 20);
BENCHMARK_CAPTURE(search_stop, text_all_2513, 2513, 6, false)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search_stop, quick_all_2513, 2513, 6, true)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search_stop, text_n2000_last_50, 50, gs_max_n, false)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimiser_stop, quick_all_2513, 2513, true)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain, quick_last_50, 50, true);
BENCHMARK_CAPTURE(plain, text_last_50, 50, false);
BENCHMARK_CAPTURE(plain, quick_all_2513, 2513, true);

int main(int argc, char** argv)
{
    red_max = 33;
    blue_max = 16;
    benchmark::Initialize(&argc, argv);
    vzbench::ratio_reporter reporter({{"search/quick_last_50", "plain/quick_last_50"},
                                      {"search/text_last_50", "plain/text_last_50"},
                                      {"search/quick_all_2513", "plain/quick_all_2513"},
                                      {"optimiser/every_rule_limits_3", "plain/quick_last_50"},
                                      {"optimiser/every_rule_limits_20", "plain/quick_last_50"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    struct target {
        const char* name;
        double per_second;
    };
    const target targets[] = {{"search/quick_last_50", 500000}, {"search/text_last_50", 20000},
                              {"search/quick_all_2513", 20000}, {"optimiser/every_rule_limits_3", 200000},
                              {"optimiser/every_rule_limits_20", 200000}};
    std::printf("\ncandidates per second (target):\n");
    for (const target& t : targets) {
        const double ns = reporter.time_of(t.name);
        const double rate = ns > 0 ? 1e9 / ns : 0;
        std::printf("  %-32s %12.0f  (%.0f) %s\n", t.name, rate, t.per_second, rate >= t.per_second ? "met" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
