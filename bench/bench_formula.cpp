// Speed of the formula language on the real history: screens evaluate a formula at every draw,
// the omission functions at every earlier draw, and the combination filter once per candidate.
//
// The per-evaluation benchmarks step through the draws, one draw per iteration, so the time
// shown is the time of one evaluation. The series benchmarks time one whole-history series.
#include "core/draw_text.h"
#include "core/evaluation.h"
#include "core/formula.h"
#include "core/u_s_dm.h"
#include "platform/files.h"

#include "bench_support.h"
#include "core/formula_reference.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

t_s_dm& history() { return vzbench::shared_history(); }

void evaluate_at_every_draw(benchmark::State& state, const char* formula)
{
    t_s_dm& s = history();
    const QString f = QString::fromLatin1(formula);
    tgs g;
    int32_t v = 0;
    int32_t j = 1;
    for (auto _ : state) {
        s.setrecno(j);
        g.calc(f, v, s);
        benchmark::DoNotOptimize(v);
        if (++j > s.recordcount())
            j = 1;
    }
    state.counters["draws"] = s.recordcount();
}

// One whole-history series per iteration.
template <class Series>
void time_series(benchmark::State& state, const char* formula, Series series_of)
{
    t_s_dm& s = history();
    s.last();
    const QString f = QString::fromLatin1(formula);
    for (auto _ : state) {
        auto series = series_of(f, s);
        benchmark::DoNotOptimize(series.data());
    }
}

// The same numbers with the routine run at every draw on its own, one draw after the other.
template <class Routine>
void time_at_every_draw(benchmark::State& state, const char* formula, Routine value_at)
{
    t_s_dm& s = history();
    const formula_ptr f = compile_formula(QString::fromLatin1(formula));
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t j = 1; j <= s.recordcount(); ++j) {
            s.setrecno(j);
            sum += value_at(*f, s);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void whole_history_omission_series(benchmark::State& state, const char* formula)
{
    time_series(state, formula, [](const QString& f, t_s_dm& s) { return getylz_series(f, s); });
}

// The baseline: the text read anew by the plain reading of the rules at every evaluation.
void plain_reading_at_every_draw(benchmark::State& state, const char* formula)
{
    vzbench::reference_case(state);
    t_s_dm& s = history();
    const QString f = QString::fromLatin1(formula);
    reference::gs g;
    int32_t v = 0;
    int32_t j = 1;
    for (auto _ : state) {
        s.setrecno(j);
        g.calc(f, v, s);
        benchmark::DoNotOptimize(v);
        j = j < s.recordcount() ? j + 1 : 1;
    }
}

// The routine as a formula function calls it: one walk back per draw.
void omission_at_every_draw(benchmark::State& state, const char* formula)
{
    vzbench::reference_case(state);
    time_at_every_draw(state, formula, [](const compiled_formula& f, t_s_dm& s) { return getylz(f, s); });
}

// A whole-history series of a formula that asks for omissions: what a screen charts.
void formula_series_of(benchmark::State& state, const char* formula)
{
    time_series(state, formula, [](const QString& f, t_s_dm& s) { return formula_series(f, s); });
}

// The baseline: the formula evaluated at every draw on its own, each omission a walk back (to the
// first draw for a value that never repeats).
void formula_at_every_draw(benchmark::State& state, const char* formula)
{
    vzbench::reference_case(state);
    time_at_every_draw(state, formula, [](const compiled_formula& f, t_s_dm& s) { return formula_value(f, s); });
}

constexpr const char* never_repeating = "getylz(z_num1*1000000+z_num2*10000+z_num3*100+z_num4)";
constexpr const char* three_never_repeating =
    "getylz(z_num1*1000000+z_num2*10000+z_num3*100+z_num4)+getylz(z_num2*1000000+z_num3*10000+z_num4*100+z_num5)"
    "+getylz(z_num3*1000000+z_num4*10000+z_num5*100+z_num6)";

// The combination filter: a candidate appended as a temporary draw and a condition evaluated on it.
void candidate_condition(benchmark::State& state, const char* formula)
{
    t_s_dm& s = history();
    const QString f = QString::fromLatin1(formula);
    tgs g;
    int32_t v = 0;
    int32_t n = 0;
    const int32_t count = s.recordcount();
    for (auto _ : state) {
        s.append();
        s.setfieldvalue(tdrawrec::issue, candidate_issue);
        for (int k = 0; k < 6; ++k)
            s.setfieldvalue(tdrawrec::red1 + k, 1 + (n + 5 * k) % 33);
        g.calc(f, v, s);
        benchmark::DoNotOptimize(v);
        s.setrecordcount(count);
        ++n;
    }
}

} // namespace

BENCHMARK_CAPTURE(evaluate_at_every_draw, prev_sum_tail, "[-1]z_hw");
BENCHMARK_CAPTURE(evaluate_at_every_draw, sum_plus_offset_mod, "(z_hz+[-2]z_num1)%10");
BENCHMARK_CAPTURE(evaluate_at_every_draw, max_of_three, "max(z_num1,z_num2,z_num3)");
BENCHMARK_CAPTURE(evaluate_at_every_draw, prev_line_sum, "[-1]xh21");
BENCHMARK_CAPTURE(whole_history_omission_series, z_hz, "z_hz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(whole_history_omission_series, z_num1, "z_num1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(omission_at_every_draw, z_hz, "z_hz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(omission_at_every_draw, z_num1, "z_num1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(candidate_condition, sum_tail_range, "(z_hz+[-1]z_hw)%10");
BENCHMARK_CAPTURE(formula_series_of, never_repeating, never_repeating)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(formula_series_of, three_never_repeating, three_never_repeating)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(formula_at_every_draw, never_repeating, never_repeating)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(formula_at_every_draw, three_never_repeating, three_never_repeating)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(plain_reading_at_every_draw, prev_sum_tail, "[-1]z_hw");
BENCHMARK_CAPTURE(plain_reading_at_every_draw, sum_plus_offset_mod, "(z_hz+[-2]z_num1)%10");
BENCHMARK_CAPTURE(plain_reading_at_every_draw, max_of_three, "max(z_num1,z_num2,z_num3)");

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    vzbench::ratio_reporter reporter({
        {"evaluate_at_every_draw/prev_sum_tail", "plain_reading_at_every_draw/prev_sum_tail"},
        {"evaluate_at_every_draw/sum_plus_offset_mod", "plain_reading_at_every_draw/sum_plus_offset_mod"},
        {"evaluate_at_every_draw/max_of_three", "plain_reading_at_every_draw/max_of_three"},
        {"whole_history_omission_series/z_hz", "omission_at_every_draw/z_hz"},
        {"whole_history_omission_series/z_num1", "omission_at_every_draw/z_num1"},
        {"formula_series_of/never_repeating", "formula_at_every_draw/never_repeating"},
        {"formula_series_of/three_never_repeating", "formula_at_every_draw/three_never_repeating"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
