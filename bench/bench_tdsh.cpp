// Speed of the red kill back-test on the real history: K = 60 formulas from the first issue to
// the prediction row (2,514 rows), once with the default scheme and once with formulas of the
// formula search's shape; the evaluation also over as many rows at the end of 100,000 draws. Timed are the evaluation alone, the whole run as rules (table built),
// the whole command of the page (grid filled and sized) and a repaint of the filled grid. The
// plain baseline evaluates each formula from its text at every row, the way a screen reading
// the formula anew would.
#include "core/formula.h"
#include "core/shared_state.h"
#include "indicators/tdsh_backtest.h"
#include "indicators/u_tdsh.h"
#include "platform/string_grid.h"

#include "bench_support.h"
#include "core/formula_reference.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int32_t formula_count = 60;

QStringList scheme_formulas(bool search_shape)
{
    QStringList out;
    for (int i = 0; i < formula_count; ++i) {
        if (!search_shape) {
            out << QStringLiteral("[-1]z_hw");
            continue;
        }
        QString f = QStringLiteral("(");
        for (int j = 1; j <= 6; ++j)
            f += QStringLiteral("(%1*[-%2]z_hw)+").arg((i * 7 + j * 3) % 10 + 1).arg(j);
        f += QString::number(i % 10) + QStringLiteral(")%33+1");
        out << f;
    }
    return out;
}

// The shipped history, or `draws` draws made of it repeated under issues of their own.
void prepare(bool search_shape, int32_t draws = 0)
{
    dm.setfilename(QString());
    dm.setrecordcount(0);
    t_s_dm& h = vzbench::shared_history();
    const int32_t n = draws > 0 ? draws : h.recordcount();
    dm.setrecordcount(n);
    for (int32_t r = 1; r <= n; ++r) {
        dm.record(r) = h.record((r - 1) % h.recordcount() + 1);
        if (draws > 0)
            dm.record(r)[tdrawrec::issue] = 1000000 + r;
    }
    dm.last();
    const QStringList f = scheme_formulas(search_shape);
    for (int i = 0; i < formula_count; ++i)
        hmsh_gs.formula(1, i + 1) = f[i];
}

tdsh_run_input first_issue_input()
{
    tdsh_run_input in;
    in.kind = tdsh_kind::hmsh;
    in.start_issue = dm.record(1)[tdrawrec::issue];
    in.k = formula_count;
    in.scheme = 1;
    return in;
}

// The evaluation alone, as the run does it: every formula compiled once, the values of every row.
void evaluation(benchmark::State& state, bool search_shape, int threads = 4)
{
    prepare(search_shape);
    for (auto _ : state) {
        std::vector<formula_ptr> forms;
        for (int i = 1; i <= formula_count; ++i)
            forms.push_back(compile_formula(hmsh_gs.formula(1, i)));
        tdsh_values v = tdsh_evaluate(forms, dm, 1, dm.recordcount(), threads);
        benchmark::DoNotOptimize(v.values.data());
    }
    state.counters["evaluations"] = double(formula_count) * dm.recordcount();
}

// The evaluation of the newest 2,514 rows of a history of 100,000 draws: as many rows as above,
// with the copies of a long history to make.
void long_history_evaluation(benchmark::State& state, bool search_shape, int threads = 4)
{
    constexpr int32_t draws = 100000;
    const int32_t rows = vzbench::shared_history().recordcount();
    prepare(search_shape, draws);
    for (auto _ : state) {
        std::vector<formula_ptr> forms;
        for (int i = 1; i <= formula_count; ++i)
            forms.push_back(compile_formula(hmsh_gs.formula(1, i)));
        tdsh_values v = tdsh_evaluate(forms, dm, draws - rows + 1, rows, threads);
        benchmark::DoNotOptimize(v.values.data());
    }
    state.counters["evaluations"] = double(formula_count) * rows;
    prepare(search_shape);
}

// The plain baseline: each text read anew by the plain reading of the rules at every row.
void plain_evaluation(benchmark::State& state, bool search_shape)
{
    vzbench::reference_case(state);
    prepare(search_shape);
    for (auto _ : state) {
        int64_t sum = 0;
        reference::gs g;
        for (int32_t r = 1; r <= dm.recordcount(); ++r) {
            for (int i = 1; i <= formula_count; ++i) {
                dm.setrecno(r);
                int32_t v = 0;
                g.calc(hmsh_gs.formula(1, i), v, dm);
                sum += v;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

void run_as_rules(benchmark::State& state, bool search_shape)
{
    prepare(search_shape);
    const tdsh_run_input in = first_issue_input();
    for (auto _ : state) {
        tdsh_run_result res = run_tdsh_backtest(in, hmsh_gs, dm);
        benchmark::DoNotOptimize(res.table.cells.data());
    }
}

Tf_tdsh& page()
{
    static Tf_tdsh* p = [] {
        auto* f = new Tf_tdsh;
        f->resize(1280, 820);
        f->show();
        QCoreApplication::processEvents();
        return f;
    }();
    return *p;
}

void whole_command(benchmark::State& state, bool search_shape)
{
    prepare(search_shape);
    Tf_tdsh& f = page();
    Tf_tdsh::sheet_controls& s = f.controls(tdsh_kind::hmsh);
    s.qsq->clear();
    s.qsq->addItem(QString::number(dm.record(1)[tdrawrec::issue]));
    s.qsq->setCurrentIndex(0);
    s.gsgs->setEditText(QString::number(formula_count));
    for (auto _ : state) {
        f.analyse_hmsh();
        benchmark::DoNotOptimize(s.grid->row_count());
    }
    state.counters["rows"] = s.grid->row_count();
}

void repaint_filled_grid(benchmark::State& state)
{
    Tf_tdsh& f = page();
    platform::string_grid& g = *f.controls(tdsh_kind::hmsh).grid;
    for (auto _ : state) {
        QImage img = g.render_to_image();
        benchmark::DoNotOptimize(img.bits());
    }
}

} // namespace

BENCHMARK_CAPTURE(evaluation, default_scheme, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(evaluation, search_shape, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(evaluation, default_scheme_one_thread, false, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(evaluation, search_shape_one_thread, true, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(long_history_evaluation, default_scheme_100000_draws, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(long_history_evaluation, search_shape_100000_draws, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain_evaluation, default_scheme, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain_evaluation, search_shape, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_as_rules, default_scheme, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_as_rules, search_shape, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(whole_command, default_scheme, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(whole_command, search_shape, true)->Unit(benchmark::kMillisecond);
BENCHMARK(repaint_filled_grid)->Unit(benchmark::kMillisecond);

namespace {

class ratio_reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void print_ratios() const
    {
        std::printf("\nred kill back-test, K = 60 from the first issue (targets: evaluation < %s50 ms, command < %s300 ms):\n",
                    vzbench::ref_figure, vzbench::ref_figure);
        for (const char* scheme : {"default_scheme", "search_shape"}) {
            const double eval = time_of(std::string("evaluation/") + scheme);
            const double plain = time_of(std::string("plain_evaluation/") + scheme);
            std::printf("  %-15s evaluation %7.1f ms (%.1fx the plain %s%.1f ms), run %7.1f ms, command %7.1f ms\n", scheme,
                        eval, eval > 0 ? plain / eval : 0.0, vzbench::ref_figure, plain, time_of(std::string("run_as_rules/") + scheme),
                        time_of(std::string("whole_command/") + scheme));
        }
        std::printf("  repaint of the filled grid %.2f ms\n", time_of("repaint_filled_grid"));
    }

private:
    double time_of(const std::string& name) const
    {
        const auto it = times_.find(name);
        return it == times_.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    exe_dir = QDir::tempPath() + QStringLiteral("/vz_bench_tdsh/");
    benchmark::Initialize(&argc, argv);
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
