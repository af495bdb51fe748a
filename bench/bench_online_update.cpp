// Merging a notice page's draws: 100,000 entries the store lacks, appended to the shipped history
// and saved in one write of the draw file. The plain baseline appends as many ready draws to the
// same store by hand and saves once, so the ratio is what reading the page adds.
#include "core/shared_state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shell/online_update.h"

#include "bench_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int entry_count = 100000;

int32_t entry_issue(int n) { return 1000000 + n; }
std::array<int32_t, 7> entry_numbers(int n)
{
    const int32_t k = n % 27;
    return {k + 1, k + 2, k + 3, k + 4, k + 5, k + 7, n % 16 + 1};
}

QByteArray page_entries()
{
    QByteArray page;
    page.reserve(qsizetype(entry_count) * 31);
    for (int n = 1; n <= entry_count; ++n) {
        page += QByteArray::number(n).rightJustified(7, '0') + ':' + QByteArray::number(entry_issue(n));
        for (int32_t v : entry_numbers(n))
            page += QByteArray::number(v).rightJustified(2, '0');
        page += "\r\n";
    }
    return page;
}

// dm on a draw file in `dir` holding the shipped history.
void fresh_store(const QTemporaryDir& dir)
{
    // A new name each time: a file the store wrote and that is gone since is one the user
    // deleted, which a save writes anew and tells.
    static int stores = 0;
    dm = vzbench::shared_history();
    dm.setfilename(dir.filePath(QStringLiteral("basedata%1.rec").arg(++stores)));
    dm.post();
}

void plain_append()
{
    for (int n = 1; n <= entry_count; ++n) {
        dm.append();
        dm.setfieldvalue(tdrawrec::issue, entry_issue(n));
        const std::array<int32_t, 7> v = entry_numbers(n);
        for (int k = 0; k < 7; ++k)
            dm.setfieldvalue(tdrawrec::red1 + k, v[size_t(k)]);
        for (int f = tdrawrec::blue + 1; f < tdrawrec::field_count; ++f)
            dm.setfieldvalue(f, 0);
    }
    dm.post();
}

void merge_page(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray page = page_entries();
    vzbench::loop_clock clock;
    int appended = 0;
    for (auto _ : state) {
        fresh_store(dir);
        clock.start();
        appended = merge_online_draws(page);
        clock.stop();
    }
    state.counters["entries"] = entry_count;
    state.counters["appended"] = appended;
    double baseline = 1e9;
    for (int run = 0; run < 3; ++run) {
        fresh_store(dir);
        QElapsedTimer t;
        t.start();
        plain_append();
        baseline = std::min(baseline, double(t.nsecsElapsed()) / 1e6);
    }
    clock.report(state, baseline);
    std::printf("%d entries merged (%d appended, one save); see ms, ref_baseline_ms and ratio below\n", entry_count,
                appended);
}

} // namespace

BENCHMARK(merge_page)->Iterations(5)->Unit(benchmark::kMillisecond);

// A merge tells the windows of the new draws and a refused write shows a box: both want the
// application the program has, and nobody is there to answer a box.
int main(int argc, char** argv)
{
    platform::scripted_responder answers;
    const platform::scoped_responder answering(answers);
    const int status = vzbench::run_window_benchmarks(argc, argv, {}, [] {
        red_max = 33;
        blue_max = 16;
        has_blue = true;
    });
    // A box in a run is a fault of the benchmark's set-up, not part of the figure.
    for (const QString& text : answers.texts())
        std::printf("shown: %s\n", text.toUtf8().constData());
    return status;
}
