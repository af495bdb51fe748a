// Milliseconds to save and to load a condition-set file (10,081,200 bytes) with a full panel,
// against the plain baseline of writing and reading the same bytes in one piece.
#include "combination/condset_file.h"
#include "platform/files.h"

#include "bench_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times one panel's trip through the condition-set format in two halves. full_panel() builds the
// input in memory; save() turns it into an image and writes it on each pass, while load() first
// puts such a file on disk and then reads it back pass after pass. The two baselines move a block
// of condset::file_size bytes through platform::save_file and platform::read_file without building
// or parsing a panel, so the gap shows what the format adds. The cases share one temporary folder
// but use different file names, so none needs another to run first.
condset::panel full_panel()
{
    condset::panel p;
    for (const cond_row& row : cond_row_table()) {
        condset::row_state& s = p.rows[size_t(row.slot)];
        s.enabled = true;
        s.rc = row.slot % 2 == 0;
        s.lo = 3;
        s.hi = 12;
        for (int32_t v = 0; v < 40; ++v)
            s.values.push_back(v);
    }
    p.selfzb_on = p.selfcond_on = p.wsset_on = true;
    // This list and the two below are filled up to their own max_ constants, so a changed limit
    // changes the measured load with it.
    for (int i = 0; i < condset::max_selfzb; ++i)
        p.selfzb.push_back({QStringLiteral("z_num1+z_num2*%1").arg(i), {}, {1, 2, 3}, true, false});
    for (int i = 0; i < condset::max_selfcond; ++i)
        p.selfcond.push_back({{}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2}, false, false});
    for (int i = 0; i < condset::max_wsset; ++i)
        p.wsset.push_back({{}, {1, 2, 3}, {1}, false, true});
    // kx is indexed by the number itself, so entry 0 keeps its default.
    for (int n = 1; n <= 33; ++n)
        p.kx[size_t(n)] = true;
    return p;
}

QTemporaryDir& folder()
{
    // Created on first use, when main() already has its QCoreApplication, and deleted with its
    // files when the static is destroyed at exit.
    static QTemporaryDir d;
    return d;
}

void save(benchmark::State& state)
{
    condset::image img;
    const condset::panel p = full_panel();
    const QString path = folder().filePath(QStringLiteral("bench.zh"));
    for (auto _ : state) {
        condset::write_panel(img, p, 33);
        benchmark::DoNotOptimize(platform::save_file(path, img.bytes()));
    }
}

void load(benchmark::State& state)
{
    condset::image img;
    condset::write_panel(img, full_panel(), 33);
    const QString path = folder().filePath(QStringLiteral("bench_load.zh"));
    platform::save_file(path, img.bytes());
    for (auto _ : state) {
        // A fresh panel per pass keeps values of the previous load out of this one; building and
        // destroying it is part of the time.
        condset::panel p;
        benchmark::DoNotOptimize(condset::load_file(path, img, p, 33));
    }
}

// The baseline: the same bytes written aside and renamed, and read back, with nothing else.
void baseline_write(benchmark::State& state)
{
    vzbench::reference_case(state);
    const QByteArray bytes(qsizetype(condset::file_size), '\1');
    const QString path = folder().filePath(QStringLiteral("plain.bin"));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::save_file(path, bytes));
}

void baseline_read(benchmark::State& state)
{
    vzbench::reference_case(state);
    const QString path = folder().filePath(QStringLiteral("plain_read.bin"));
    platform::save_file(path, QByteArray(qsizetype(condset::file_size), '\1'));
    for (auto _ : state) {
        QByteArray b;
        benchmark::DoNotOptimize(platform::read_file(path, b));
    }
}

} // namespace

BENCHMARK(save)->Unit(benchmark::kMillisecond);
BENCHMARK(baseline_write)->Unit(benchmark::kMillisecond);
BENCHMARK(load)->Unit(benchmark::kMillisecond);
BENCHMARK(baseline_read)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
