// Speed of indicator management on the real history: the series of every catalogue item, and
// 开始剖析 up to the shown window.
#include "core/formula.h"
#include "core/shared_state.h"
#include "indicators/catalogue.h"
#include "indicators/u_zbpx.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// The plain baseline: the text evaluated draw by draw with the evaluator, as the catalogue
// items would be without their whole-history series.
double plain_fill_ms(const QString& text, t_s_dm& s)
{
    const auto t0 = std::chrono::steady_clock::now();
    tgs g;
    int32_t v = 0;
    for (int32_t n = 1; n <= s.recordcount(); ++n) {
        s.setrecno(n);
        g.calc(text, v, s);
        s.record(n)[tdrawrec::value] = v;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double fill_ms(const QString& text, t_s_dm& s)
{
    const auto t0 = std::chrono::steady_clock::now();
    fill_zb_column(text, false, nullptr, s);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void fill_every_catalogue_item(benchmark::State& state)
{
    t_s_dm& s = vzbench::shared_history();
    const std::vector<catalogue_item> items = catalogue_all();
    for (auto _ : state)
        for (const catalogue_item& i : items)
            fill_zb_column(i.code, false, nullptr, s);
    state.counters["items"] = double(items.size());
}
BENCHMARK(fill_every_catalogue_item)->Unit(benchmark::kMillisecond);

void fill_z_hz(benchmark::State& state)
{
    t_s_dm& s = vzbench::shared_history();
    for (auto _ : state)
        fill_zb_column(QStringLiteral("z_hz"), false, nullptr, s);
}
BENCHMARK(fill_z_hz)->Unit(benchmark::kMillisecond);

void print_slowest()
{
    t_s_dm& s = vzbench::shared_history();
    struct timing {
        QString code;
        double ms;
        double plain;
    };
    std::vector<timing> t;
    for (const catalogue_item& i : catalogue_all()) {
        double best = 1e9;
        for (int k = 0; k < 3; ++k)
            best = std::min(best, fill_ms(i.code, s));
        t.push_back({i.code, best, plain_fill_ms(i.code, s)});
    }
    std::sort(t.begin(), t.end(), [](const timing& a, const timing& b) { return a.ms > b.ms; });
    std::printf("\nfill_zb_column over %d draws, the five slowest of %zu catalogue items (target < 50 ms):\n",
                s.recordcount(), t.size());
    for (size_t k = 0; k < 5 && k < t.size(); ++k)
        std::printf("  %-26s %7.2f ms   plain draw-by-draw %8.2f ms  (%.1fx)\n", qPrintable(t[k].code), t[k].ms,
                    t[k].plain, t[k].plain / std::max(t[k].ms, 1e-6));
    std::sort(t.begin(), t.end(), [](const timing& a, const timing& b) { return a.plain > b.plain; });
    std::printf("the five slowest by the plain reading:\n");
    for (size_t k = 0; k < 5 && k < t.size(); ++k)
        std::printf("  %-26s %7.2f ms   plain draw-by-draw %8.2f ms  (%.1fx)\n", qPrintable(t[k].code), t[k].ms,
                    t[k].plain, t[k].plain / std::max(t[k].ms, 1e-6));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    print_slowest();
    benchmark::Shutdown();
    return 0;
}
