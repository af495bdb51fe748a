// The standard condition rows valued for 100,000 random candidates after the real history:
// through the per-run context, and through the literal rules (each candidate appended to the
// store and every row's feature or omission/amplitude routine run at it), the plain baseline.
// Prints nanoseconds per candidate for all list rows together and the ratio.
#include "bench_support.h"
#include "combination/cond_rows.h"
#include "combination/row_context.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int candidate_count = 100000;

const std::vector<six_numbers>& candidates()
{
    static const std::vector<six_numbers> c = [] {
        QRandomGenerator g(2020003u);
        std::vector<six_numbers> v;
        v.reserve(candidate_count);
        while (v.size() < size_t(candidate_count)) {
            std::array<int32_t, 6> n{};
            for (size_t k = 0; k < 6;) {
                const int32_t x = int32_t(g.bounded(33)) + 1;
                if (std::find(n.begin(), n.begin() + k, x) == n.begin() + k)
                    n[k++] = x;
            }
            std::sort(n.begin(), n.end());
            six_numbers s{};
            std::copy(n.begin(), n.end(), s.begin());
            v.push_back(s);
        }
        return v;
    }();
    return c;
}

void context_all_rows(benchmark::State& state)
{
    t_s_dm& h = vzbench::shared_history();
    const row_context ctx(h);
    const auto& c = candidates();
    row_values v{};
    for (auto _ : state) {
        int64_t sum = 0;
        for (const six_numbers& n : c) {
            ctx.values(n, v);
            sum += v[27] + v[119] + v[40];
            benchmark::DoNotOptimize(v.data());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_candidate"] =
        benchmark::Counter(double(candidate_count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every list row checked with a list that holds every value of its picker's range and more, so
// no candidate leaves early: the whole per-candidate cost of the rows in a run.
void checks_all_rows(benchmark::State& state)
{
    t_s_dm& h = vzbench::shared_history();
    const row_context ctx(h);
    row_checks checks;
    tseqlist all;
    for (int32_t v = 0; v <= 2000; ++v)
        all.add(v);
    for (const cond_row& r : cond_row_table())
        if (!r.is_range())
            checks.add_list_row(r.slot, false, all);
    checks.add_range_row(35, false, 0, 99);
    checks.add_range_row(36, false, 0, 99);
    const auto& c = candidates();
    for (auto _ : state) {
        int64_t passed = 0;
        for (const six_numbers& n : c) {
            int32_t tolerated = 0, code = 0;
            passed += checks.test(ctx, n, tolerated, code);
        }
        benchmark::DoNotOptimize(passed);
    }
    state.counters["ns_per_candidate"] =
        benchmark::Counter(double(candidate_count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void literal_all_rows(benchmark::State& state)
{
    vzbench::reference_case(state);
    t_s_dm& h = vzbench::shared_history();
    const auto& c = candidates();
    row_values v{};
    for (auto _ : state) {
        int64_t sum = 0;
        for (const six_numbers& n : c) {
            literal_candidate_values(h, n, v);
            sum += v[27] + v[119] + v[40];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_candidate"] =
        benchmark::Counter(double(candidate_count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void build_context(benchmark::State& state)
{
    t_s_dm& h = vzbench::shared_history();
    for (auto _ : state) {
        const row_context ctx(h);
        benchmark::DoNotOptimize(&ctx);
    }
}

} // namespace

BENCHMARK(context_all_rows)->Unit(benchmark::kMillisecond);
BENCHMARK(checks_all_rows)->Unit(benchmark::kMillisecond);
BENCHMARK(literal_all_rows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(build_context)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string fast = "context_all_rows", checks = "checks_all_rows", plain = "literal_all_rows/iterations:1";
    vzbench::ratio_reporter reporter({{fast, plain}, {checks, plain}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The runs are timed in milliseconds over all candidates.
    auto per_candidate = [&reporter](const std::string& name) { return reporter.time_of(name) * 1e6 / candidate_count; };
    std::printf("\nall %d list rows, %d random candidates after %d draws:\n", int(cond_list_row_count), candidate_count,
                int(vzbench::shared_history().recordcount()));
    std::printf("  context values   %10.1f ns per candidate\n", per_candidate(fast));
    std::printf("  context checks   %10.1f ns per candidate (every row checked, none leaves early)\n", per_candidate(checks));
    std::printf("  literal rules    %s%10.1f ns per candidate\n", vzbench::ref_figure, per_candidate(plain));
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
