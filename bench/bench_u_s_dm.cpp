// Draw store speed: opening and rewriting a 10,000-draw file, the red filter's append/drop of
// its candidate draw, and the scan loop every indicator runs.
#include "core/draw_text.h"
#include "core/u_s_dm.h"
#include "platform/files.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The shipped history, repeated with later issues until it holds `n` draws.
std::vector<tdrawrec> history_draws(int32_t n)
{
    QString text;
    platform::read_text_file(QStringLiteral(VZ_SHARED_HISTORY), text);
    t_s_dm shipped;
    append_draws(shipped, read_draw_text(text, true, 33, 16).draws);
    std::vector<tdrawrec> base;
    for (int32_t k = 1; k <= shipped.recordcount(); ++k)
        base.push_back(shipped.record(k));
    std::vector<tdrawrec> out;
    for (int32_t k = 0; int32_t(out.size()) < n && !base.empty(); ++k) {
        tdrawrec r = base[size_t(k) % base.size()];
        r[tdrawrec::issue] = 1000001 + k;  // ascending, as a stored file is
        out.push_back(r);
    }
    return out;
}

QByteArray file_bytes(const std::vector<tdrawrec>& recs)
{
    QByteArray out(qsizetype(recs.size()) * tdrawrec::byte_size, '\0');
    char* p = out.data();
    for (const tdrawrec& r : recs)
        for (int32_t v : r.f) {
            qToLittleEndian(v, p);
            p += 4;
        }
    return out;
}

struct draw_file {
    QTemporaryDir dir;
    QString path;
    explicit draw_file(int32_t n) : path(dir.filePath(QStringLiteral("basedata0.rec")))
    {
        platform::save_file(path, file_bytes(history_draws(n)));
    }
};

void BM_open(benchmark::State& state)
{
    draw_file f(int32_t(state.range(0)));
    t_s_dm s;
    s.setfilename(f.path);
    for (auto _ : state) {
        s.open();
        benchmark::DoNotOptimize(s.recordcount());
    }
    state.counters["draws"] = double(s.recordcount());
}
BENCHMARK(BM_open)->Arg(2513)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A post after one new draw: the sort and the rewrite of the whole file.
void BM_post(benchmark::State& state)
{
    draw_file f(int32_t(state.range(0)));
    t_s_dm s;
    s.setfilename(f.path);
    s.open();
    for (auto _ : state) {
        s.edit();
        s.setfieldvalue(tdrawrec::value, 1);
        benchmark::DoNotOptimize(s.post());
    }
    state.counters["draws"] = double(s.recordcount());
}
BENCHMARK(BM_post)->Arg(2513)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Opening and then adding an early draw that the post carries to its place.
void BM_open_append_post(benchmark::State& state)
{
    draw_file f(int32_t(state.range(0)));
    t_s_dm s;
    s.setfilename(f.path);
    for (auto _ : state) {
        s.open();
        s.append();
        s.setfieldvalue(0, 1000000);
        benchmark::DoNotOptimize(s.post());
        s.first();
        s.del();
    }
}
BENCHMARK(BM_open_append_post)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The red filter's cycle: append the candidate, write its issue and reds, read it, drop it.
// At 999 and 1999 draws the count crosses a capacity step on every append.
void BM_candidate_cycle(benchmark::State& state)
{
    const int32_t n = int32_t(state.range(0));
    t_s_dm s;
    for (const tdrawrec& r : history_draws(n)) {
        s.append();
        for (int i = 0; i < 8; ++i)
            s.setfieldvalue(i, r[i]);
    }
    int64_t sum = 0;
    for (auto _ : state) {
        s.append();
        s.setfieldvalue(0, candidate_issue);
        for (int i = 1; i <= 6; ++i)
            s.setfieldvalue(i, i * 5);
        sum += s.fieldvalue(3);
        s.moveby(-1);
        sum += s.fieldvalue(3);
        s.moveby(1);
        s.setrecordcount(s.recordcount() - 1);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["capacity"] = double(s.capacity());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_candidate_cycle)->Arg(999)->Arg(1999)->Arg(2513);

// The scan every indicator runs: first, read, next until eof.
void BM_scan(benchmark::State& state)
{
    draw_file f(int32_t(state.range(0)));
    t_s_dm s;
    s.setfilename(f.path);
    s.open();
    for (auto _ : state) {
        int64_t sum = 0;
        for (s.first(); !s.eof(); s.next())
            sum += s.fieldvalue(tdrawrec::red1) + s.fieldvalue(tdrawrec::blue);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * s.recordcount());
}
BENCHMARK(BM_scan)->Arg(10000);

// Remember and restore the place by key, as every walking routine does.
void BM_gotokey(benchmark::State& state)
{
    draw_file f(10000);
    t_s_dm s;
    s.setfilename(f.path);
    s.open();
    int32_t k = 0;
    for (auto _ : state) {
        s.setkey();
        s.setfieldvalue(0, 1000001 + (k++ * 7919) % 10000);
        s.setrecno(1);
        benchmark::DoNotOptimize(s.gotokey());
    }
}
BENCHMARK(BM_gotokey);

} // namespace

BENCHMARK_MAIN();
