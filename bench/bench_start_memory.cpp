// Peak memory of a start on a history of 1,000,000 draws, each variant in a child process of its
// own (the peak is the whole process's): the start as the program makes it, where the issue-range
// boxes of a window share one list, against the same start with the trend window's twelve boxes
// given each its own copy of every issue, as the program filled them before (the baseline).
#include "bench_support.h"
#include "core/shared_state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "shell/startup.h"
#include "shell/u_main.h"
#include "views/u_fxd.h"

#include "support/peak_memory.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

using vztest::peak_rss_mb;

namespace {

constexpr int draw_count = 1000000;

// A program folder with the shipped lottery types and `draw_count` well-formed draws: issues of
// seven digits in order, six distinct reds of 1..33 ascending, a blue of 1..16.
void lay_out_folder(const QString& path)
{
    QDir(path).mkpath(QStringLiteral("database"));
    QDir(path).mkpath(QStringLiteral("pic"));
    QDir(path).mkpath(QStringLiteral("save"));
    QFile::copy(QStringLiteral(VZ_SOURCE_DIR "/resources/database/cpstyle.txt"), path + QStringLiteral("/database/cpstyle.txt"));
    platform::settings_store::instance().set_file(path + QStringLiteral("/settings.ini"));
    QByteArray bytes(qsizetype(draw_count) * tdrawrec::byte_size, '\0');
    auto put = [&bytes](int64_t record, int field, int32_t v) {
        const qsizetype at = qsizetype(record * tdrawrec::byte_size + field * 4);
        for (int b = 0; b < 4; ++b)
            bytes[at + b] = char((uint32_t(v) >> (8 * b)) & 0xff);
    };
    for (int64_t i = 0; i < draw_count; ++i) {
        put(i, tdrawrec::issue, int32_t(1000001 + (i / 999) * 1000 + i % 999));
        const int first = int(i % 28);
        for (int k = 0; k < 6; ++k)
            put(i, tdrawrec::red1 + k, first + 1 + k);
        put(i, tdrawrec::blue, int32_t(1 + i % 16));
    }
    platform::save_file(path + QStringLiteral("/database/basedata0.rec"), bytes);
}

// The twelve issue-range boxes of the trend window, by name.
const char* const fxd_issue_boxes[] = {"cb_zhyltb_startfrom", "cb_zhyltb_to",   "cb_fqyltb_startfrom", "cb_fqyltb_to",
                                       "cb_ws_startfrom",     "cb_ws_to",       "cb_zbzh_from",        "cb_zbzh_to",
                                       "cb_zhxtdb_startfrom", "cb_zhxtdb_to",   "cb_zhb1sh_qsfrom",    "cb_zhb1sh_qsto"};

struct figures {
    double peak_mb = 0;
    double seconds = 0;
    int boxes = 0;
    int items = 0;  // what the last of them lists
};

// Runs in the child: one start, then for the baseline each box its own list of every issue.
[[noreturn]] void start_once(bool per_box_copies)
{
    const vzbench::child_application app("bench_start_memory");
    QTemporaryDir dir;
    lay_out_folder(dir.path());
    figures out;
    QElapsedTimer t;
    t.start();
    shell::create_forms({dir.path() + u'/', false});
    f_main->show();
    QApplication::processEvents();
    if (per_box_copies) {
        QStringList issues;
        for (int32_t r = 1; r <= dm.recordcount(); ++r)
            issues << QString::number(dm.record(r)[tdrawrec::issue]);
        for (const char* n : fxd_issue_boxes)
            if (auto* cb = f_fxd->findChild<QComboBox*>(QString::fromLatin1(n))) {
                cb->setModel(new QStandardItemModel(cb));
                cb->addItems(issues);
                ++out.boxes;
            }
    } else {
        for (const char* n : fxd_issue_boxes)
            out.boxes += f_fxd->findChild<QComboBox*>(QString::fromLatin1(n)) ? 1 : 0;
    }
    if (auto* cb = f_fxd->findChild<QComboBox*>(QString::fromLatin1(fxd_issue_boxes[11])))
        out.items = cb->count();
    QApplication::processEvents();
    out.seconds = double(t.elapsed()) / 1000.0;
    out.peak_mb = peak_rss_mb();
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, &out, sizeof out);
    _exit(0);  // no teardown: the figure is taken
}

figures in_child(bool per_box_copies)
{
    return vztest::figures_of_child<figures>([&] { start_once(per_box_copies); });
}

void start_on_a_million_draws(benchmark::State& state)
{
    figures shared, baseline;
    for (auto _ : state) {
        shared = in_child(false);
        baseline = in_child(true);
    }
    state.counters["peak_mb"] = shared.peak_mb;
    state.counters[vzbench::ref_counter("baseline_peak_mb")] = baseline.peak_mb;
    state.counters["ratio"] = shared.peak_mb > 0 ? baseline.peak_mb / shared.peak_mb : 0;
    std::printf("start on %d draws (%d and %d issues listed): peak resident size %.0f MB with shared issue lists "
                "(%.1f s), %s%.0f MB with a copy per box in the %d boxes of the trend window (%s%.1f s): %.2fx less\n",
                draw_count, shared.items, baseline.items, shared.peak_mb, shared.seconds, vzbench::ref_figure,
                baseline.peak_mb, baseline.boxes, vzbench::ref_figure, baseline.seconds,
                shared.peak_mb > 0 ? baseline.peak_mb / shared.peak_mb : 0.0);
}

} // namespace

BENCHMARK(start_on_a_million_draws)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
