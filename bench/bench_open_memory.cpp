// Peak memory of opening a draw file of 1 GiB (some 12.8 million records), each variant in a child
// process of its own (the peak is the whole process's): the store's open, which reads the file
// straight into its records, against the plain way of reading the whole file into a byte array
// and copying it into the records (the baseline), and the whole start of the program on the file.
#include "bench_support.h"
#include "core/shared_state.h"
#include "core/u_s_dm.h"
#include "platform/dialogs.h"
#include "platform/file_read.h"
#include "platform/settings_store.h"
#include "shell/startup.h"
#include "shell/u_main.h"

#include "support/peak_memory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

using vztest::peak_rss_mb;

namespace {

constexpr qint64 file_size = qint64(1) << 30;

enum class variant { store_open, baseline, start };

struct figures {
    double peak_mb = 0;
    double seconds = 0;
    int32_t records = 0;
};

// Runs in the child, on a program folder whose draw file is `file_size` bytes of zeros (a
// sparse file: reading it still fills memory page by page).
[[noreturn]] void run_once(variant v, const QString& folder)
{
    const vzbench::child_application app("bench_open_memory", folder);
    const QString path = folder + QStringLiteral("/database/basedata0.rec");
    figures out;
    QElapsedTimer t;
    t.start();
    if (v == variant::store_open) {
        t_s_dm s;
        s.setfilename(path);
        s.open();
        out.records = s.recordcount();
    } else if (v == variant::baseline) {
        QByteArray bytes;
        platform::read_whole_file(path, bytes, file_size);
        const size_t n = size_t(bytes.size() / tdrawrec::byte_size);
        std::vector<tdrawrec> records(n + size_t(t_s_dm::capacity_step));
        std::memcpy(static_cast<void*>(records.data() + 1), bytes.constData(), n * tdrawrec::byte_size);
        out.records = int32_t(n);
        benchmark::DoNotOptimize(records.data());
    } else {
        shell::create_forms({folder + u'/', false});
        f_main->show();
        QApplication::processEvents();
        out.records = dm.recordcount();
    }
    out.seconds = double(t.elapsed()) / 1000.0;
    out.peak_mb = peak_rss_mb();
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, &out, sizeof out);
    _exit(0);  // no teardown: the figure is taken
}

figures in_child(variant v, const QString& folder)
{
    return vztest::figures_of_child<figures>([&] { run_once(v, folder); });
}

void open_a_gigabyte_draw_file(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("database"));
    QDir(dir.path()).mkpath(QStringLiteral("save"));
    QDir(dir.path()).mkpath(QStringLiteral("pic"));
    QFile::copy(QStringLiteral(VZ_SOURCE_DIR "/resources/database/cpstyle.txt"),
                dir.path() + QStringLiteral("/database/cpstyle.txt"));
    {
        QFile f(dir.path() + QStringLiteral("/database/basedata0.rec"));
        f.open(QIODevice::WriteOnly);
        f.resize(file_size);
    }
    figures store, baseline, start;
    for (auto _ : state) {
        store = in_child(variant::store_open, dir.path());
        baseline = in_child(variant::baseline, dir.path());
        start = in_child(variant::start, dir.path());
    }
    state.counters["peak_mb"] = store.peak_mb;
    state.counters[vzbench::ref_counter("baseline_peak_mb")] = baseline.peak_mb;
    state.counters["start_peak_mb"] = start.peak_mb;
    state.counters["ratio"] = store.peak_mb > 0 ? baseline.peak_mb / store.peak_mb : 0;
    std::printf("open of a %lld-byte draw file (%d records): peak resident size %.0f MB read into the records "
                "(%.1f s), %s%.0f MB read whole and copied into them (%s%.1f s): %.2fx less; whole start on the file "
                "(%d records in the store): %.0f MB (%.1f s)\n",
                static_cast<long long>(file_size), store.records, store.peak_mb, store.seconds, vzbench::ref_figure,
                baseline.peak_mb, vzbench::ref_figure, baseline.seconds, store.peak_mb > 0 ? baseline.peak_mb / store.peak_mb : 0.0, start.records,
                start.peak_mb, start.seconds);
}

} // namespace

BENCHMARK(open_a_gigabyte_draw_file)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
