// Milliseconds to read the same 20 MB file again and again in one process through the file layer,
// against the plain baseline of opening it, reading it whole into an array of its size and
// closing it.
#include "bench_support.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads one generated file of 20 x 1,048,576 = 20,971,520 bytes over and over, through
// platform::read_file in one case and through bare system calls in the other. Both take the path
// from big_file(), which writes the file on its first call, so creating it stays outside the timed
// loops. main() pairs the two cases by name for the ratio.
constexpr qsizetype file_bytes = qsizetype(20) << 20;

const QString& big_file()
{
    // Declared before the path, whose initializer uses it; as a static it keeps the file in place
    // until the process exits.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.bin"));
        QByteArray bytes(file_bytes, Qt::Uninitialized);
        // i * 7 alone repeats every 256 bytes; the shifted term adds 1 per 4096-byte block, so
        // byte 0 is 0 and byte 4096 is 1.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 + (i >> 12));
        platform::save_file(p, bytes);
        return p;
    }();
    return path;
}

void read_again(benchmark::State& state)
{
    const QString& path = big_file();
    for (auto _ : state) {
        // A new array per pass, as in the baseline, so both pay for the allocation.
        QByteArray b;
        benchmark::DoNotOptimize(platform::read_file(path, b));
        benchmark::DoNotOptimize(b.constData());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * file_bytes);
}

void plain_read_again(benchmark::State& state)
{
    vzbench::reference_case(state);
    const QByteArray name = QFile::encodeName(big_file());
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        QByteArray b(qsizetype(st.st_size), Qt::Uninitialized);
        qsizetype got = 0;
        // read() may return fewer bytes than asked, so the loop goes on from `got` until the array
        // is full, or stops at end of file or an error.
        while (got < b.size()) {
            const ssize_t n = ::read(fd, b.data() + got, size_t(b.size() - got));
            if (n <= 0)
                break;
            got += n;
        }
        ::close(fd);
        benchmark::DoNotOptimize(b.constData());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * file_bytes);
}

} // namespace

BENCHMARK(read_again)->Unit(benchmark::kMillisecond);
BENCHMARK(plain_read_again)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vzbench::ratio_reporter reporter({std::pair<std::string, std::string>("read_again", "plain_read_again")});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
