// Speed of the signal page of the analysis window on the real history with z_hz as the series:
// one redraw (K-line series over every draw, the 45-draw chart and the whole signal grid) for
// each K-line type, which every bar step and every 300 ms auto-scroll tick runs. The omission
// types are set beside the plain way of finding each draw's omission, a walk back from it.
#include "bench_support.h"

#include "core/evaluation.h"
#include "core/shared_state.h"
#include "indicators/u_zbpxz.h"
#include "indicators/zbpxz_signal.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

// Times full redraws of the signal page and, apart from them, the omission series. window() builds
// one analysis window over the global store dm and hands that same one to each redraw case, so a
// radio button or divisor chosen by one case stays set until another changes it. The omission
// pairs set kline_series against omission_at called draw by draw, once on dm and once on a series
// without repeats. main needs the order application, window, run, report.
platform::scripted_responder responder;

Tf_zbpxz& window()
{
    // The static is a bare pointer, so the window is not destroyed at exit, when the QApplication
    // local to main is already gone.
    static Tf_zbpxz* w = [] {
        platform::set_responder(&responder);
        screen_width = 1280;
        screen_height = 800;
        t_s_dm& h = vzbench::shared_history();
        dm.setrecordcount(0);
        dm.setrecordcount(h.recordcount());
        for (int32_t n = 1; n <= h.recordcount(); ++n) {
            dm.record(n) = h.record(n);
            // getzb is given no row number, so the current record has to be draw n before z_hz is
            // worked out for it.
            dm.setrecno(n);
            dm.record(n)[tdrawrec::value] = getzb(u"z_hz", dm);
        }
        dm.setrecno(dm.recordcount() - 9);
        auto* f = new Tf_zbpxz;
        f->qzfrom = 21;
        f->qzto = 183;
        f->setWindowTitle(QStringLiteral("主区和值"));
        f->resize(1280, 800);
        f->show();
        f->pc_zbpxz->setCurrentIndex(Tf_zbpxz::pg_ftc);
        return f;
    }();
    return *w;
}

// The button comes in as a pointer to member, so one body serves each K-line type. It is chosen
// before the loop, which leaves only the redraw in the timed part.
void redraw(benchmark::State& state, QRadioButton* Tf_zbpxz::*type, const char* divisor = nullptr)
{
    Tf_zbpxz& w = window();
    if (divisor)
        w.cb_ftc_ysd->setCurrentText(QString::fromLatin1(divisor));
    (w.*type)->setChecked(true);
    for (auto _ : state)
        w.redraw_signal_page();
}
void redraw_plain(benchmark::State& s) { redraw(s, &Tf_zbpxz::rb_ftc_cgd); }
void redraw_change(benchmark::State& s) { redraw(s, &Tf_zbpxz::rb_ftc_zfd); }
void redraw_omission(benchmark::State& s) { redraw(s, &Tf_zbpxz::rb_ftc_yld); }
void redraw_omission_change(benchmark::State& s) { redraw(s, &Tf_zbpxz::rb_ftc_ylzfd); }
void redraw_tail(benchmark::State& s) { redraw(s, &Tf_zbpxz::rb_ftc_wsd); }
void redraw_remainder7(benchmark::State& s) { redraw(s, &Tf_zbpxz::rb_ftc_ysd, "7"); }
BENCHMARK(redraw_plain)->Unit(benchmark::kMillisecond);
BENCHMARK(redraw_change)->Unit(benchmark::kMillisecond);
BENCHMARK(redraw_omission)->Unit(benchmark::kMillisecond);
BENCHMARK(redraw_omission_change)->Unit(benchmark::kMillisecond);
BENCHMARK(redraw_tail)->Unit(benchmark::kMillisecond);
BENCHMARK(redraw_remainder7)->Unit(benchmark::kMillisecond);

// The K-line omissions alone, in one pass and by the plain walk back from every draw.
void omissions_one_pass(benchmark::State& state)
{
    window();
    for (auto _ : state)
        benchmark::DoNotOptimize(zbpxz_signal::kline_series(dm, zbpxz_signal::kline_kind::omission, 0));
}
void omissions_walk_back(benchmark::State& state)
{
    vzbench::reference_case(state);
    window();
    for (auto _ : state) {
        // Allocated inside the loop, so the allocation is timed too. Draws count from 1 and the
        // vector from 0, hence slot n - 1.
        std::vector<int32_t> out(size_t(dm.recordcount()));
        for (int32_t n = 1; n <= dm.recordcount(); ++n)
            out[size_t(n - 1)] = zbpxz_signal::omission_at(dm, n);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(omissions_one_pass)->Unit(benchmark::kMillisecond);
BENCHMARK(omissions_walk_back)->Unit(benchmark::kMillisecond);

// The walk back's worst case: a series that never repeats (each draw walks to the first).
t_s_dm& distinct_history()
{
    static t_s_dm s = [] {
        t_s_dm h;
        h.setrecordcount(vzbench::shared_history().recordcount());
        // Draw n holds the value n, so its walk passes n - 1 earlier draws without a match. Over
        // 2513 draws that is 2513 * 2512 / 2 = 3156328 steps.
        for (int32_t n = 1; n <= h.recordcount(); ++n)
            h.record(n)[tdrawrec::value] = n;
        return h;
    }();
    return s;
}
void omissions_one_pass_distinct(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(zbpxz_signal::kline_series(distinct_history(), zbpxz_signal::kline_kind::omission, 0));
}
void omissions_walk_back_distinct(benchmark::State& state)
{
    vzbench::reference_case(state);
    const t_s_dm& s = distinct_history();
    for (auto _ : state) {
        std::vector<int32_t> out(size_t(s.recordcount()));
        for (int32_t n = 1; n <= s.recordcount(); ++n)
            out[size_t(n - 1)] = zbpxz_signal::omission_at(s, n);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(omissions_one_pass_distinct)->Unit(benchmark::kMillisecond);
BENCHMARK(omissions_walk_back_distinct)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable while the application object is constructed, so it is set before
    // that; a platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    window();
    benchmark::Initialize(&argc, argv);
    vzbench::ratio_reporter reporter(
        std::vector<std::pair<std::string, std::string>>{{"omissions_one_pass", "omissions_walk_back"},
                                                         {"omissions_one_pass_distinct", "omissions_walk_back_distinct"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    std::printf("\nredraw_signal_page on %d draws (target: each under %s30 ms):\n", dm.recordcount(), vzbench::ref_figure);
    // These names must equal the registered function names, because the times are looked up by
    // them. The verdict uses the unrounded time: 29.996 prints as 30.00 and still counts as under.
    // An OVER does not change the exit code.
    for (const char* name : {"redraw_plain", "redraw_change", "redraw_omission", "redraw_omission_change", "redraw_tail",
                             "redraw_remainder7"})
        std::printf("  %-24s %8.2f ms  %s %s30 ms\n", name, reporter.time_of(name),
                    reporter.time_of(name) < 30.0 ? "under" : "OVER", vzbench::ref_figure);
    benchmark::Shutdown();
    return 0;
}
