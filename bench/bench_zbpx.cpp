// Speed of indicator management on the real history: the series of every catalogue item, and
// 开始剖析 up to the shown window.
#include "core/formula.h"
#include "core/shared_state.h"
#include "indicators/catalogue.h"
#include "indicators/u_zbpx.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "shell/startup.h"
#include "shell/u_main.h"

#include "bench_support.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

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
    // The steady clock is not moved by changes of the system time, and the double duration keeps
    // fractions: 1,500,000 ns comes back as 1.5.
    const auto t0 = std::chrono::steady_clock::now();
    tgs g;
    int32_t v = 0;
    for (int32_t n = 1; n <= s.recordcount(); ++n) {
        // The evaluator is given the store but no row number, so the store has to stand on draw n
        // before the call. The loop leaves it on the last draw and overwrites the value field of
        // every draw.
        s.setrecno(n);
        g.calc(text, v, s);
        s.record(n)[tdrawrec::value] = v;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Times a single call; print_slowest repeats it and keeps the lowest figure.
double fill_ms(const QString& text, t_s_dm& s)
{
    const auto t0 = std::chrono::steady_clock::now();
    fill_zb_column(text, false, nullptr, s);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void fill_every_catalogue_item(benchmark::State& state)
{
    t_s_dm& s = vzbench::shared_history();
    // The list is built outside the timed loop, so only the fills are measured. A code that stands
    // twice in the catalogue is filled twice here, unlike in print_slowest.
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
    QStringList seen;
    for (const catalogue_item& i : catalogue_all()) {
        if (seen.contains(i.code))
            continue;  // z_ylhzzf stands in two series
        seen << i.code;
        // Starts above any real timing, so the first of the three runs always replaces it. The
        // lowest is kept because other load on the machine can only add time.
        double best = 1e9;
        for (int k = 0; k < 3; ++k)
            best = std::min(best, fill_ms(i.code, s));
        // The plain reading is timed once, so the printed ratio sets a best of three against a
        // single pass.
        t.push_back({i.code, best, plain_fill_ms(i.code, s)});
    }
    std::sort(t.begin(), t.end(), [](const timing& a, const timing& b) { return a.ms > b.ms; });
    std::printf("\nfill_zb_column over %d draws, the five slowest of %zu catalogue items (target < %s50 ms):\n",
                s.recordcount(), t.size(), vzbench::ref_figure);
    // The second bound covers a catalogue of fewer than five codes. The divisor is held at 1e-6 or
    // more so that a zero timing cannot divide; 2 ms against a plain 80 ms prints 40.0x.
    for (size_t k = 0; k < 5 && k < t.size(); ++k)
        std::printf("  %-26s %7.2f ms   plain draw-by-draw %s%8.2f ms  (%.1fx)\n", qPrintable(t[k].code), t[k].ms,
                    vzbench::ref_figure, t[k].plain, t[k].plain / std::max(t[k].ms, 1e-6));
    // The same list is sorted again, now by the plain time, so the first table has to be printed
    // before this.
    std::sort(t.begin(), t.end(), [](const timing& a, const timing& b) { return a.plain > b.plain; });
    std::printf("the five slowest by the plain reading:\n");
    for (size_t k = 0; k < 5 && k < t.size(); ++k)
        std::printf("  %-26s %7.2f ms   plain draw-by-draw %s%8.2f ms  (%.1fx)\n", qPrintable(t[k].code), t[k].ms,
                    vzbench::ref_figure, t[k].plain, t[k].plain / std::max(t[k].ms, 1e-6));
}

// 开始剖析 on the sum, up to the shown window: the series, the opening, the window's show
// handler with its ten issue lists.
void analyse_to_shown_window(benchmark::State& state)
{
    // The form is filled once, before the loop, so each pass times only the click and what it sets
    // off. The code is z_hz, the range fields are left empty and the radio button is set last.
    f_zbpx->e_yyzb->setText(QStringLiteral("z_hz"));
    f_zbpx->e_zbmm->setText(QStringLiteral("主区和值"));
    f_zbpx->me_zbqzfrom->clear();
    f_zbpx->me_zbqzto->clear();
    f_zbpx->rb_yyzb->setChecked(true);
    for (auto _ : state)
        f_zbpx->b_okClick();
    state.counters["draws"] = dm.recordcount();
}
BENCHMARK(analyse_to_shown_window)->Unit(benchmark::kMillisecond);

// The program started headless on a folder of its own holding the real history.
class started_program {
public:
    // The order matters: the folders, the settings path and the draw file are in place, and the
    // responder is set, before the forms are created and can use them.
    started_program()
    {
        const QString root = dir_.path() + u'/';
        QDir(root).mkpath(QStringLiteral("database"));
        QDir(root).mkpath(QStringLiteral("save"));
        QFile::copy(QStringLiteral(VZ_SOURCE_DIR "/resources/database/cpstyle.txt"), root + QStringLiteral("database/cpstyle.txt"));
        platform::settings_store::instance().set_file(root + QStringLiteral("settings.ini"));
        // This is an object of its own, so giving it a file name and posting it leaves the shared
        // history's file name alone. The post writes the draws into the temporary folder.
        t_s_dm draws = vzbench::shared_history();
        draws.setfilename(root + QStringLiteral("database/basedata0.rec"));
        draws.post();
        platform::set_responder(&responder_);
        shell::create_forms({root, false});
        f_main->show();
    }
    // The destructor body runs before the members are destroyed, so the forms are gone before the
    // responder they may call and the folder holding their files.
    ~started_program() { shell::free_forms(); }

private:
    QTemporaryDir dir_;
    platform::scripted_responder responder_;
};

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform name when the application object is built, so it has to be set before
    // that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        // The inner block ends the program's forms while the application object still exists. The
        // benchmarks run inside it because one of them clicks through f_zbpx.
        started_program program;
        benchmark::RunSpecifiedBenchmarks();
        print_slowest();
        const auto t0 = std::chrono::steady_clock::now();
        f_zbpx->b_okClick();
        const double whole = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // Only the series is timed here, over the program's own store, while the click above also
        // opens and shows the window. The ratio is printed without decimals: 120 ms over 40 ms
        // gives 3x.
        const double plain = plain_fill_ms(QStringLiteral("z_hz"), dm);
        std::printf("\n开始剖析 on z_hz up to the shown window: %.2f ms (target < %s300 ms), %.0fx the plain "
                    "draw-by-draw series alone (%s%.2f ms)\n",
                    whole, vzbench::ref_figure, whole / std::max(plain, 1e-6), vzbench::ref_figure, plain);
    }
    benchmark::Shutdown();
    return 0;
}
