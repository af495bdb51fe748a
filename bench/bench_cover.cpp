// Rotation-matrix cover speed, one core: every type over 20 and 33 selectable numbers with
// 旋转缩水 (every candidate may be picked) and with 过滤后旋转 under 不与历史六个主号完全相同 on the real
// history; the plain cover against the ranked one at 16 numbers. Targets: every type under 0.2 s
// at 20 numbers and under 10 s at 33.
#include "bench_support.h"

#include "combination/matrix_cover.h"
#include "combination/zh_state.h"
#include "core/random.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Runs the matrix cover for each type and pool size and keeps one row of figures per run for a
// table printed at the end. run_cover() does the work for the three benchmarks: it loads the
// shared matrix with numbers 1 to n and the tab's weights, times generate(), sets the counters and
// appends a row to table(). Its two flags choose the history filter and the plain or ranked cover.
// Results are also kept across runs, so a plain and a ranked cover of the same pool are compared.
// main() prints the ratios first and then the rows.
struct figures {
    std::string name;
    int numbers = 0;
    std::vector<tmatrix_phase> phases;
    double seconds = 0;
};
std::vector<figures>& table()
{
    static std::vector<figures> t;
    return t;
}

// The tab's state with its weights and the history table of the shipped draws.
tzh_state& tab()
{
    static std::unique_ptr<tzh_state> s = [] {
        auto z = std::make_unique<tzh_state>();
        // A fixed seed, set before the weights are drawn, gives the same weights in each process,
        // so picks and counters can be compared between runs.
        seed_random(7);
        z->draw_randkeys();
        z->hist_fill(vzbench::shared_history());
        return z;
    }();
    return *s;
}

txzjz& matrix()
{
    static txzjz m;
    return m;
}

const char* type_name(int32_t type)
{
    // Indexed by type. Entry 4 is a placeholder that keeps type 5 in its place; types_at() never
    // asks for it.
    static const char* names[] = {"zl_bw(6-5)", "zl_bs(6-4)", "zw_bw(5-5)", "zw_bs(5-4)", "", "zs_bs(4-4)"};
    return names[type];
}

void run_cover(benchmark::State& state, bool filtered, bool literal)
{
    const int32_t type = int32_t(state.range(0));
    const int n = int(state.range(1));
    txzjz& m = matrix();
    tzh_state& z = tab();
    std::vector<uint8_t> pool;
    for (int i = 1; i <= n; ++i)
        pool.push_back(uint8_t(i));
    m.set_pool(pool, {});
    m.set_keys(z.randkey1, z.randkey2);
    // Accepts a combination when the history does not contain it. The code is set to 0 on both
    // outcomes, so it gives no reason for a refusal.
    const xzjz_test not_drawn = [&z](const tcombo& c, uint8_t& code) {
        code = 0;
        return !z.hist_contains(c);
    };
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        m.generate(type, filtered, filtered ? not_drawn : xzjz_test(), literal);
        // Overwritten on each pass, so the table shows the last iteration, while the library
        // reports the mean over its iterations.
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // The counters describe the last phase alone; the table lists the phases one by one.
    // generate() must have left at least one phase here.
    const tmatrix_phase& last = m.phases.back();
    state.counters["numbers"] = n;
    state.counters["candidates"] = last.candidates;
    state.counters["sets"] = last.sets;
    state.counters["picks"] = last.picks;
    state.counters["covered"] = last.covered;
    // The plain and the ranked cover of one pool must agree pick for pick.
    static std::map<std::pair<int32_t, int>, std::vector<tcombo>> seen;
    // The flag sits in the low bit of the key, so type 3 gives 6 unfiltered and 7 filtered, and no
    // two cases meet. Whether the cover was plain is left out on purpose of the key: both then
    // land on one entry. The first run stores its results, and later ones are compared with them.
    const auto [it, first] = seen.try_emplace({type * 2 + (filtered ? 1 : 0), n}, m.results);
    if (!first && it->second != m.results)
        state.SkipWithError("the plain and the ranked cover differ");
    std::string name = std::string(literal ? "plain " : "ranked ") + (filtered ? "filtered " : "") + type_name(type);
    table().push_back({name, n, m.phases, seconds});
}

void BM_cover(benchmark::State& state) { run_cover(state, false, false); }
void BM_cover_filtered(benchmark::State& state) { run_cover(state, true, false); }
void BM_cover_plain(benchmark::State& state)
{
    vzbench::reference_case(state);
    run_cover(state, false, true);
}

void types_at(benchmark::internal::Benchmark* b, int n)
{
    // The pair becomes range(0), the type, and range(1), the pool size, in run_cover().
    for (int type : {0, 1, 2, 3, 5})
        b->Args({type, n});
}

// Registered ahead of the ranked cover, so at 16 numbers the plain results are the stored ones
// that the ranked cover has to match.
BENCHMARK(BM_cover_plain)->Apply([](auto* b) { types_at(b, 16); })->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_cover)->Apply([](auto* b) { types_at(b, 16); })->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_cover)->Apply([](auto* b) { types_at(b, 20); })->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_cover)->Apply([](auto* b) { types_at(b, 33); })->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_cover_filtered)->Apply([](auto* b) { types_at(b, 20); })->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_cover_filtered)->Apply([](auto* b) { types_at(b, 33); })->Unit(benchmark::kMillisecond)->Iterations(1);

void print_table()
{
    std::printf("\n%-28s %7s  %-60s %9s\n", "cover", "numbers", "per phase: candidates  sets  picks  covered/total", "seconds");
    for (const figures& f : table()) {
        std::string phases;
        for (const tmatrix_phase& p : f.phases) {
            char buf[96];
            // Five 32-bit values of at most 11 characters, the separators and the closing zero
            // need 68 bytes, so 96 hold the longest phase.
            std::snprintf(buf, sizeof buf, "%s%d  %d  %d  %d/%d", phases.empty() ? "" : "  |  ", p.candidates, p.sets,
                          p.picks, p.covered, p.sets);
            phases += buf;
        }
        std::printf("%-28s %7d  %-60s %9.3f\n", f.name.c_str(), f.numbers, phases.c_str(), f.seconds);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs;
    // These names must equal the registered ones to the letter, including the iteration count:
    // changing Iterations() above means changing the text here.
    for (int type : {0, 1, 2, 3, 5})
        pairs.emplace_back("BM_cover/" + std::to_string(type) + "/16/iterations:3",
                           "BM_cover_plain/" + std::to_string(type) + "/16/iterations:1");
    vzbench::ratio_reporter reporter(pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    print_table();
    benchmark::Shutdown();
    return 0;
}
