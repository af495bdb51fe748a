// Two-zone tickets at the 50,000-ticket limit: the prize check with its sort and grid refresh
// (target under 0.5 s), saving and loading a ticket file (each under 0.2 s). Baselines: the
// grid filled cell by cell with nothing else, and the file written and read through Qt's text
// stream with the line parsed by splitting.
#include "bench_support.h"

#include "combination/tickets.h"
#include "combination/u_zh.h"
#include "core/random.h"
#include "core/shared_state.h"
#include "platform/string_grid.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The seed is set again on each call, so every benchmark works on the same tickets and a figure
// can be compared with its baseline.
std::vector<tticket> many()
{
    seed_random(5);
    return random_tickets(ticket_limit, 33, 16);
}

// One window is built on the first call and handed out again later. Both number limits are set
// before the constructor runs, so the window never starts with other ones.
Tf_zh& tab()
{
    static Tf_zh* f = [] {
        red_max = 33;
        blue_max = 16;
        return new Tf_zh;
    }();
    return *f;
}

void BM_prize_check(benchmark::State& state)
{
    const std::vector<tticket> t = many();
    Tf_zh& f = tab();
    for (auto _ : state) {
        // The sort below reorders the window's own array, so each pass copies the unsorted tickets
        // back first; otherwise later passes would time a sort of sorted data. Tickets start at
        // index 1, hence the + 1 here and in the span.
        std::copy(t.begin(), t.end(), f.tickets.get() + 1);
        f.ticketcount = int32_t(t.size());
        std::span<tticket> s(f.tickets.get() + 1, t.size());
        // The draw checked against is reds 1 to 6 with blue 7. The check and the sort both work in
        // place through the span, and the grid refresh comes after them.
        const auto counts = check_prizes(s, {1, 2, 3, 4, 5, 6}, 7);
        sort_by_prize(s);
        f.show_tickets(true);
        f.m_reward->setPlainText(reward_summary(counts));
    }
}
BENCHMARK(BM_prize_check)->Unit(benchmark::kMillisecond);

void BM_grid_fill_plain(benchmark::State& state)
{
    vzbench::reference_case(state);
    const std::vector<tticket> t = many();
    platform::string_grid g;
    for (auto _ : state) {
        g.set_size(9, int(t.size()) + 1);
        // Row 0 stays free, so ticket i goes to row i + 1. Columns 0 to 5 take the reds and 6 to 8
        // all repeat the blue, which makes nine cells a ticket, 450,000 at the limit.
        for (size_t i = 0; i < t.size(); ++i)
            for (int c = 0; c < 9; ++c)
                g.set_cell(c, int(i) + 1, QString::number(c < 6 ? t[i].reds[size_t(c)] : t[i].blue));
    }
}
BENCHMARK(BM_grid_fill_plain)->Unit(benchmark::kMillisecond);

QTemporaryDir& dir()
{
    static QTemporaryDir d;
    return d;
}

void BM_save_tickets(benchmark::State& state)
{
    const std::vector<tticket> t = many();
    const QString path = dir().filePath(QStringLiteral("t.txt"));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::save_file(path, ticket_file_bytes(t)));
}
BENCHMARK(BM_save_tickets)->Unit(benchmark::kMillisecond);

void BM_save_plain(benchmark::State& state)
{
    vzbench::reference_case(state);
    const std::vector<tticket> t = many();
    const QString path = dir().filePath(QStringLiteral("p.txt"));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // Declared after the file, the stream is destroyed before it and flushes its buffer while
        // the file is still open. Both happen inside the pass, so the write is timed.
        QTextStream out(&f);
        for (const tticket& x : t) {
            for (uint8_t n : x.reds)
                out << QString::asprintf("%02d ", n);
            out << QString::asprintf("%02d \r\n", x.blue);
        }
    }
}
BENCHMARK(BM_save_plain)->Unit(benchmark::kMillisecond);

void BM_load_tickets(benchmark::State& state)
{
    const QString path = dir().filePath(QStringLiteral("t.txt"));
    // The file is written before the timed loop, so loading does not depend on the save benchmark
    // having run.
    platform::save_file(path, ticket_file_bytes(many()));
    for (auto _ : state) {
        QByteArray bytes;
        platform::read_file(path, bytes);
        std::vector<tticket> out;
        QString message;
        benchmark::DoNotOptimize(parse_ticket_file(bytes, 33, 16, out, message));
    }
}
BENCHMARK(BM_load_tickets)->Unit(benchmark::kMillisecond);

void BM_load_plain(benchmark::State& state)
{
    vzbench::reference_case(state);
    const QString path = dir().filePath(QStringLiteral("t.txt"));
    platform::save_file(path, ticket_file_bytes(many()));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QTextStream in(&f);
        std::vector<tticket> out;
        while (!in.atEnd()) {
            // Skipping empty parts keeps a space at the line's end from counting as a field. A
            // line with fewer than seven fields is passed over, so parts[6] is always there.
            const QStringList parts = in.readLine().split(u' ', Qt::SkipEmptyParts);
            if (parts.size() < 7)
                continue;
            tticket x;
            for (int i = 0; i < 6; ++i)
                x.reds[size_t(i)] = uint8_t(parts[i].toInt());
            x.blue = uint8_t(parts[6].toInt());
            out.push_back(x);
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_load_plain)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Each pair names a benchmark and then its baseline; the strings must match the registered
    // function names.
    return vzbench::run_window_benchmarks(argc, argv,
                                          {{"BM_prize_check", "BM_grid_fill_plain"},
                                           {"BM_save_tickets", "BM_save_plain"},
                                           {"BM_load_tickets", "BM_load_plain"}});
}
