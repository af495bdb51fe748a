#pragma once
// The shipped history in a store of its own, loaded once per benchmark program, the report of
// each measured path against its plain baseline, and the tag of the figures that are only there
// to be measured against.
#include "core/draw_text.h"
#include "core/u_s_grid.h"
#include "core/shared_state.h"
#include "core/zones.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/string_grid.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vzbench {

// A figure a benchmark gives only to set its own against, a plain baseline it times or a target
// it states, carries a tag: scripts/bench-against prints it as a reference and never marks a
// change of it, since a slower baseline or a new target is no slower program. A tagged counter is
// named ref_counter("baseline_ms") (the script compares it under its name without the tag, so a
// build from before the tag still lines up), a tagged printed figure follows ref_figure
// ("baseline ref 12.50 ms"), and a case that is a baseline as a whole calls reference_case.
inline std::string ref_counter(const std::string& name) { return "ref_" + name; }
inline constexpr const char* ref_figure = "ref ";
inline void reference_case(benchmark::State& state) { state.SetLabel("ref"); }

// Milliseconds of the fastest of a few runs of `f`.
template <class F>
double best_ms(F&& f, int runs = 5)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

inline t_s_dm& shared_history()
{
    static t_s_dm s = [] {
        t_s_dm h;
        QString text;
        platform::read_text_file(QStringLiteral(VZ_SHARED_HISTORY), text);
        append_draws(h, read_draw_text(text, true, 33, 16).draws);
        return h;
    }();
    return s;
}

// Prints how many times faster each measured path is than its plain baseline, after the usual
// console report.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
    // (measured, baseline) benchmark names.
    explicit ratio_reporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // The adjusted real time of a run in its own unit, 0 when it did not run.
    double time_of(const std::string& name) const
    {
        const auto it = times_.find(name);
        return it == times_.end() ? 0.0 : it->second;
    }
    bool has_pairs() const { return !pairs_.empty(); }
    void print_ratios() const
    {
        std::printf("\nspeed-up against the plain baseline:\n");
        for (const auto& [fast, plain] : pairs_) {
            const auto a = times_.find(fast), b = times_.find(plain);
            if (a != times_.end() && b != times_.end() && a->second > 0)
                std::printf("  %-45s %8.1fx  (baseline %s)\n", fast.c_str(), b->second / a->second, plain.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, double> times_;
};

// The counters of a path measured by hand: its milliseconds, its baseline's and their ratio.
inline void report_ratio(benchmark::State& state, double ms, double baseline_ms)
{
    state.counters["ms"] = ms;
    state.counters[ref_counter("baseline_ms")] = baseline_ms;
    state.counters["ratio"] = ms / baseline_ms;
}

// Times a benchmark's loop body itself, so the figure and its ratio to the baseline (measured
// over baseline) print side by side.
class loop_clock {
public:
    void start() { t_.start(); }
    void stop() { ns_ += t_.nsecsElapsed(); }
    // The milliseconds per iteration of the benchmark.
    double ms(const benchmark::State& state) const
    {
        return double(ns_) / 1e6 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    }
    void report(benchmark::State& state, double baseline_ms) const { report_ratio(state, ms(state), baseline_ms); }

private:
    QElapsedTimer t_;
    qint64 ns_ = 0;
};

// The main of a benchmark program that paints windows: a GUI application on the offscreen
// platform unless the caller chose one, the program's own set-up once the application exists,
// then every registered benchmark and the ratios of the (measured, baseline) pairs.
inline int run_window_benchmarks(int argc, char** argv, std::vector<std::pair<std::string, std::string>> ratios = {},
                                 const std::function<void()>& setup = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (setup)
        setup();
    benchmark::Initialize(&argc, argv);
    ratio_reporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.has_pairs())
        reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}

// The built-in type's pools and zones, and the shipped history in the shared store with the
// cursor on its last draw: what a window benchmark opens on.
inline void use_shared_history()
{
    red_min = 1;
    red_max = 33;
    blue_min = 1;
    blue_max = 16;
    has_blue = true;
    init_zones();
    dm = shared_history();
    dm.last();
}

// A bare grid given another grid's shape, filled with as many texts and painted once by the
// grid's own drawing: the plain baseline of the table benchmarks.
inline void fill_bare_like(platform::string_grid& grid, const platform::string_grid& like)
{
    grid.resize(like.size());
    grid.set_size(like.col_count(), like.row_count());
    QStringList row;
    for (int r = 0; r < like.row_count(); ++r) {
        row.clear();
        for (int c = 0; c < like.col_count(); ++c)
            row << QString::number(r + c);
        grid.set_row_texts(r, row);
    }
    benchmark::DoNotOptimize(grid.render_to_image());
}

inline double bare_fill_ms(const platform::string_grid& like)
{
    platform::string_grid grid;
    return best_ms([&] { fill_bare_like(grid, like); });
}

// A table scrolled by one row with its repaint per iteration, against the same grid repainted
// with the grid's own plain drawing only.
inline void scroll_grid_one_row(benchmark::State& state, platform::string_grid* g)
{
    int top = 1;
    auto step = [&] {
        top = top + 1 < g->row_count() - 40 ? top + 1 : 1;
        g->set_top_row(top);
        benchmark::DoNotOptimize(g->render_to_image());
    };
    loop_clock clock;
    for (auto _ : state) {
        clock.start();
        step();
        clock.stop();
    }
    const auto draw = g->on_draw_cell;
    g->on_draw_cell = nullptr;
    g->set_default_drawing(true);
    clock.report(state, best_ms(step));
    g->set_default_drawing(false);
    g->on_draw_cell = draw;
}

// One window of type F over the shipped history, created and shown once per program.
template <class F>
F& history_window(int width = 1280, int height = 800)
{
    static F* w = [width, height] {
        use_shared_history();
        auto* f = new F;
        f->resize(width, height);
        f->show();
        return f;
    }();
    return *w;
}

// A chart page scrolled by one step of its bar per iteration (the bar's handler redraws), against
// its grid painted alone; the grid's shape goes with the figures.
inline void scroll_chart_one_step(benchmark::State& state, QScrollBar* bar, t_s_grid& g, platform::canvas& pic)
{
    int pos = 1;
    loop_clock clock;
    for (auto _ : state) {
        pos = pos + 1 < bar->maximum() - 40 ? pos + 1 : 1;
        clock.start();
        bar->setValue(pos);
        clock.stop();
    }
    state.counters["rows"] = g.visiblerows;
    state.counters["columns"] = g.usedcols;
    clock.report(state, best_ms([&] { g.paint(pic); }));
}

// The application a memory benchmark's child process runs: offscreen, every message box
// answered by a scripted responder, and the settings file in `folder` when one is given.
class child_application {
public:
    explicit child_application(const char* name, const QString& folder = QString())
        : name_(name), argv_{name_.data(), nullptr}, app_((qputenv("QT_QPA_PLATFORM", "offscreen"), argc_), argv_)
    {
        platform::set_responder(&responder_);
        if (!folder.isEmpty())
            platform::settings_store::instance().set_file(folder + QStringLiteral("/settings.ini"));
    }

private:
    QByteArray name_;
    int argc_ = 1;
    char* argv_[2];
    QApplication app_;
    platform::scripted_responder responder_;
};

} // namespace vzbench
