// The red filter's main road on the real history: every combination of the pool enumerated and
// tested, with workloads that make nearly every combination reach every condition (each list
// holds every value the condition took over the history).
//
//   W0: nine rows a player checks most, with the values a player keeps (most candidates miss
//       one of them, a few hundred thousand pass all).
//   W1: all 118 list rows, 标准差 1..20, 离散系数 1..99, the three switches.
//   W2: W1 and 20 custom formulas.
//   W3: the common short set of ten conditions: sum 80-130 and not a multiple of 10, two to four
//       odd numbers, span 20-32, AC 6-10, at most two neighbouring pairs, one to three numbers
//       in each of the three zones, at most two numbers of the last draw, one to three primes.
// Each for 33 numbers (1,107,568 combinations) and a 40-number pool (3,838,380), on one thread
// and on every core. The baselines: the plain reading of the same test (the candidate appended
// to the store and every condition valued by the core's routines, timed on a sample), and the
// plain loop that tests every combination of the enumeration in turn, skipping none.
// W3 on 33 numbers is also set against a plain C++ loop over all combinations that tests its
// ten conditions written out by hand, and against a numpy program of the same conditions run by
// /usr/bin/python3 where numpy is installed (each the best of seven runs on one core).
#include "combination/cond_rows.h"
#include "combination/red_filter.h"
#include "combination/u_zh.h"
#include "platform/files.h"
#include "core/custom_codes.h"
#include "core/evaluation.h"
#include "core/random.h"
#include "core/shared_state.h"
#include "core/zones.h"
#include "platform/clock.h"

#include "bench_support.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

const char* const w2_formulas[] = {
    "z_hz%7", "z_hz%10", "(z_num1+z_num6)%10", "z_num2-z_num1", "z_jsgs*z_dsgs", "max(z_num1,z_num2,z_num3)%5",
    "abs(z_num6-z_num5)", "z_ac+z_wzgs", "mid(z_num1,z_num3,z_num5)", "z_hw", "[-1]z_hw+z_hw", "z_hz-[-1]z_hz",
    "abs(z_hz-[-2]z_hz)%10", "(z_num1+[-1]z_num1)%7", "getzf(z_hz)", "getylz(z_hw)", "getzb(c_cz_1)",
    "getzb(c_xw_cz_1)", "getzb(c_ylz_0_0_5)", "getzb(c_fq_0_4_1)",
};

// Every value a formula took over the history.
tseqlist history_values(const QString& formula, t_s_dm& s)
{
    std::vector<int32_t> v = formula_series(formula, s);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    tseqlist l;
    for (int32_t x : v)
        if (l.count() < tseqlist::capacity)
            l.add(x);
    return l;
}

double thread_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct workload {
    const char* name;
    bool formulas;
    bool common = false;
    bool short_set = false;
};

// W0's rows: slot and allowed values from..to.
struct common_row {
    int32_t slot, from, to;
};
constexpr common_row common_rows[] = {
    {1, 2, 4},     // 大数个数
    {2, 2, 4},     // 奇数个数
    {3, 1, 3},     // 质数个数
    {4, 4, 6},     // 尾组个数
    {5, 0, 1},     // 连号组数
    {6, 0, 2},     // 重号个数
    {8, 1, 3},     // 一区个数
    {25, 80, 130}, // 和值
    {29, 15, 30},  // 极差
};

// W3's rows besides 和值 (80..130 without the multiples of 10).
constexpr common_row short_rows[] = {
    {2, 2, 4},    // 奇数个数
    {29, 20, 32}, // 极差
    {15, 6, 10},  // AC值
    {5, 0, 2},    // 连号组数
    {8, 1, 3},    // 一区个数
    {9, 1, 3},    // 二区个数
    {10, 1, 3},   // 三区个数
    {6, 0, 2},    // 重号个数
    {3, 1, 3},    // 质数个数 (1 counts as a prime)
};

std::vector<tseqlist>& custom_lists()
{
    static std::vector<tseqlist> lists(std::size(w2_formulas));
    return lists;
}

filter_conditions conditions(const workload& w, t_s_dm& history)
{
    filter_conditions c;
    c.red_max = red_max;
    for (int n = 1; n <= red_max; ++n)
        c.selectable[size_t(n)] = true;
    static std::vector<tseqlist> row_lists(cond_slot_limit);
    // Each row allows the values from..to.
    const auto add_ranges = [&](const auto& rows) {
        for (const common_row& r : rows) {
            tseqlist& l = row_lists[size_t(r.slot)];
            l.clear();
            for (int32_t v = r.from; v <= r.to; ++v)
                l.add(v);
            c.rows.add_list_row(r.slot, false, l);
        }
    };
    if (w.short_set) {
        tseqlist& sum = row_lists[25];
        sum.clear();
        for (int32_t v = 80; v <= 130; ++v)
            if (v % 10 != 0)
                sum.add(v);
        c.rows.add_list_row(25, false, sum);
        add_ranges(short_rows);
        return c;
    }
    if (w.common) {
        add_ranges(common_rows);
        return c;
    }
    // Every list row allows every value it took over the history.
    for (const cond_row& row : cond_row_table()) {
        if (row.is_range() || row.seventh)
            continue;
        std::vector<int32_t> seen;
        for (int32_t d = 1; d <= history.recordcount(); ++d) {
            history.setrecno(d);
            seen.push_back(row_value(row.slot, history));
        }
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        tseqlist& l = row_lists[size_t(row.slot)];
        l.clear();
        for (int32_t v : seen)
            l.add(v);
        c.rows.add_list_row(row.slot, false, l);
    }
    history.last();
    c.rows.add_range_row(35, false, 1, 20);
    c.rows.add_range_row(36, false, 1, 99);
    c.notequaldist = c.specnext = c.nothistory = true;
    static tzh_state tab;
    seed_random(20200103);
    tab.draw_randkeys();
    tab.hist_fill(history);
    c.history = &tab;
    if (w.formulas) {
        for (size_t i = 0; i < std::size(w2_formulas); ++i) {
            const QString f = QString::fromLatin1(w2_formulas[i]);
            custom_lists()[i] = history_values(f, history);
            filter_conditions::custom_cond cc;
            cc.formula = compile_formula(f);
            cc.values.assign(custom_lists()[i]);
            c.customs.push_back(cc);
        }
    }
    return c;
}

// The plain reading of the standard rows: the candidate appended to the store and every row
// valued by the core's routines, nanoseconds per candidate over a sample.
double literal_rows_ns(t_s_dm& history, const enumeration_plan& plan)
{
    constexpr int64_t sample = 20000;
    row_values values{};
    const int64_t t0 = platform::microseconds();
    enum_combos(plan, 0, sample, [&](const six_numbers& x) { literal_candidate_values(history, x, values); });
    return double(platform::microseconds() - t0) * 1000.0 / double(sample);
}

// Every combination of the enumeration tested in turn by one worker on this thread, none
// skipped: the loop the run's skipping replaces. Processor seconds.
struct plain_loop {
    double seconds;
    int64_t passed;
};
plain_loop every_combination_in_turn(const filter_conditions& c, t_s_dm& history, const enumeration_plan& plan)
{
    filter_worker w(c, history);
    const frozen_history_scope frozen(w.store());
    const candidate_omission_scope candidates(w.store());
    int64_t passed = 0;
    const double cpu0 = thread_cpu_seconds();
    enum_combos(plan, 0, plan.total, [&](const six_numbers& x) {
        uint8_t code = 0;
        passed += w.test(x, 0, code);
    });
    return {thread_cpu_seconds() - cpu0, passed};
}

// The conditions of `w` over every number of a pool of `pool`, with the shared history.
struct prepared_run {
    t_s_dm& history;
    filter_conditions c;
    enumeration_plan plan;
};
prepared_run prepare(const workload& w, int pool)
{
    red_max = pool;
    init_zones();
    t_s_dm& history = vzbench::shared_history();
    filter_conditions c = conditions(w, history);
    std::vector<uint8_t> kx;
    for (int n = 1; n <= pool; ++n)
        kx.push_back(uint8_t(n));
    enumeration_plan plan = plan_enumeration(kx, c.fixed);
    return {history, std::move(c), std::move(plan)};
}

void run(const workload& w, int pool)
{
    const prepared_run p = prepare(w, pool);
    t_s_dm& history = p.history;
    const filter_conditions& c = p.c;
    const enumeration_plan& plan = p.plan;
    const double plain = literal_rows_ns(history, plan);
    const plain_loop every = every_combination_in_turn(c, history, plan);
    for (int threads : {1, filter_thread_count()}) {
        const int64_t t0 = platform::microseconds();
        const double cpu0 = thread_cpu_seconds();
        const run_outcome r = run_enumeration(c, history, plan, threads);
        const double s = double(platform::microseconds() - t0) / 1e6;
        // On one thread the run works on this thread, so its processor time is the time it
        // would take on an idle machine; other programs only stretch the wall clock.
        const double cpu = thread_cpu_seconds() - cpu0;
        const double ns = s * 1e9 / double(r.tested);
        std::printf("%-3s %2d numbers %2d thread(s): %8lld combinations, 1 pass, %8lld results, %7.3f s%s, %10.0f combinations/s"
                    "  (plain reading of the rows alone %s%.0f ns/combination: x%.1f; plain loop testing every combination"
                    " in turn on one thread %s%.3f s processor, %lld results: x%.1f)\n",
                    w.name, pool, threads, (long long)r.tested, (long long)r.passed, s,
                    threads == 1 ? QStringLiteral(" (processor %1 s)").arg(cpu, 0, 'f', 3).toUtf8().constData() : "",
                    double(r.tested) / s, vzbench::ref_figure, plain, plain / ns, vzbench::ref_figure, every.seconds,
                    (long long)every.passed,
                    every.seconds / (threads == 1 ? cpu : s));
        std::fflush(stdout);
    }
}

// The fastest of a few one-thread runs by processor time: the figure a busy machine disturbs
// least, for comparing two builds.
void best_of_one_thread(const workload& w, int pool, int runs)
{
    const prepared_run p = prepare(w, pool);
    t_s_dm& history = p.history;
    const filter_conditions& c = p.c;
    const enumeration_plan& plan = p.plan;
    double best = 1e9;
    int64_t passed = 0;
    for (int i = 0; i < runs; ++i) {
        const double cpu0 = thread_cpu_seconds();
        passed = run_enumeration(c, history, plan, 1).passed;
        best = std::min(best, thread_cpu_seconds() - cpu0);
    }
    std::printf("%-3s %2d numbers  1 thread(s): best of %d runs %.4f s processor, %lld results\n", w.name, pool, runs,
                best, (long long)passed);
    std::fflush(stdout);
}

// W3's ten conditions written out by hand, tested on every combination of 1..33 in six plain
// loops, the cheap conditions first.
int64_t short_set_by_hand(const std::array<int32_t, 6>& last_draw)
{
    uint64_t last = 0, primes = 0;
    for (int32_t v : last_draw)
        if (v >= 0 && v < 64)
            last |= uint64_t(1) << v;
    for (int v = 1; v <= 33; ++v)
        if (is_prime(v))
            primes |= uint64_t(1) << v;
    const int z1 = zones3[1], z2 = zones3[2], z3 = zones3[3];
    int64_t passed = 0;
    int n[6];
    for (n[0] = 1; n[0] <= 28; ++n[0])
        for (n[1] = n[0] + 1; n[1] <= 29; ++n[1])
            for (n[2] = n[1] + 1; n[2] <= 30; ++n[2])
                for (n[3] = n[2] + 1; n[3] <= 31; ++n[3])
                    for (n[4] = n[3] + 1; n[4] <= 32; ++n[4])
                        for (n[5] = n[4] + 1; n[5] <= 33; ++n[5]) {
                            const int sum = n[0] + n[1] + n[2] + n[3] + n[4] + n[5];
                            if (sum < 80 || sum > 130 || sum % 10 == 0)
                                continue;
                            const int span = n[5] - n[0];
                            if (span < 20 || span > 32)
                                continue;
                            uint64_t m = 0;
                            int odd = 0, zone[3] = {0, 0, 0};
                            for (int v : n) {
                                m |= uint64_t(1) << v;
                                odd += v & 1;
                                ++zone[v <= z1 ? 0 : v <= z2 ? 1 : 2];
                            }
                            (void)z3;
                            if (odd < 2 || odd > 4)
                                continue;
                            if (zone[0] < 1 || zone[0] > 3 || zone[1] < 1 || zone[1] > 3 || zone[2] < 1 || zone[2] > 3)
                                continue;
                            if (std::popcount(m & last) > 2)
                                continue;
                            const int p = std::popcount(m & primes);
                            if (p < 1 || p > 3)
                                continue;
                            if (std::popcount(m & (m >> 1)) > 2)
                                continue;
                            uint64_t diffs = 0;
                            for (int k = 0; k < 5; ++k)
                                diffs |= m >> n[k];
                            const int ac = std::popcount(diffs & ~uint64_t(1)) - 5;
                            if (ac < 6 || ac > 10)
                                continue;
                            ++passed;
                        }
    return passed;
}

// The same ten conditions as a numpy program over an array of every combination (int8 columns,
// made once before the clock starts, as a program would load them): the comparisons and sums
// over all, the look-ups and the AC value over those left, and the passing rows gathered into
// an array of their own, as the filter keeps its results. The best of seven runs of processor
// time. False when numpy cannot be run.
bool short_set_by_numpy(const std::array<int32_t, 6>& last_draw, double& seconds, int64_t& passed)
{
    QString primes;
    for (int v = 1; v <= 33; ++v)
        if (is_prime(v))
            primes += QString::number(v) + QLatin1Char(',');
    QString last;
    for (int32_t v : last_draw)
        last += QString::number(v) + QLatin1Char(',');
    const QString program = QStringLiteral(R"(
import sys, time, itertools
try:
    import numpy as np
except ImportError:
    print("no numpy"); sys.exit(0)
last = [%1]
a = np.array(list(itertools.combinations(range(1, 34), 6)), dtype=np.int8)
cols = [np.ascontiguousarray(a[:, k]) for k in range(6)]
isp = np.zeros(64, dtype=np.int8); isp[[%2]] = 1
inl = np.zeros(64, dtype=np.int8); inl[last] = 1
sumok = np.zeros(256, dtype=bool); sumok[80:131] = True; sumok[80:131:10] = False
z1, z2 = %3, %4
pairs = [(i, j) for i in range(6) for j in range(i + 1, 6)]
pow2 = np.zeros(64, dtype=np.uint32); pow2[1:33] = np.left_shift(np.uint32(1), np.arange(32, dtype=np.uint32))
pc = np.array([bin(i).count("1") for i in range(1 << 16)], dtype=np.int8)
def between(v, lo, hi): return (v >= lo) & (v <= hi)
def total(x):
    s = x[0].copy()
    for c in x[1:]: s += c
    return s
def run(x):
    # Comparisons and sums over every combination, then the table look-ups over those left.
    m = sumok[x[0].astype(np.int16) + x[1] + x[2] + x[3] + x[4] + x[5]]
    m &= between(x[5] - x[0], 20, 32)
    m &= between(total([c & 1 for c in x]), 2, 4)
    a1 = total([(c <= z1).view(np.int8) for c in x]); a2 = total([(c <= z2).view(np.int8) for c in x])
    m &= between(a1, 1, 3) & between(a2 - a1, 1, 3) & between(6 - a2, 1, 3)
    m &= total([(x[k + 1] - x[k] == 1).view(np.int8) for k in range(5)]) <= 2
    idx = np.flatnonzero(m)
    x = [c.take(idx) for c in x]
    m = total([inl.take(c) for c in x]) <= 2
    m &= between(total([isp.take(c) for c in x]), 1, 3)
    idx = np.flatnonzero(m)
    x = [c.take(idx) for c in x]
    bits = pow2.take(x[1] - x[0])
    for i, j in pairs[1:]:
        bits |= pow2.take(x[j] - x[i])
    m = between(pc.take(bits & 0xFFFF) + pc.take(bits >> 16) - 5, 6, 10)
    return np.stack([c[m] for c in x], axis=1)
best = 1e9
for _ in range(7):
    t = time.process_time(); n = len(run(cols)); best = min(best, time.process_time() - t)
print(n, best)
)")
                                .arg(last, primes)
                                .arg(zones3[1])
                                .arg(zones3[2]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short_set.py"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(program.toUtf8()) < 0)
        return false;
    f.close();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {path});
    if (!python.waitForFinished(300000) || python.exitCode() != 0)
        return false;
    const QList<QByteArray> words = python.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 2)
        return false;
    bool ok1 = false, ok2 = false;
    passed = words[0].toLongLong(&ok1);
    seconds = words[1].toDouble(&ok2);
    return ok1 && ok2;
}

// W3 on 33 numbers on one core against the hand-written loop and numpy.
void short_set_against_baselines(const workload& w)
{
    const prepared_run p = prepare(w, 33);
    const tdrawrec& newest = p.history.record(newest_real_draw(p.history));
    std::array<int32_t, 6> last{};
    for (int k = 0; k < 6; ++k)
        last[size_t(k)] = newest[tdrawrec::red1 + k];
    constexpr int runs = 7;
    double filter = 1e9, by_hand = 1e9;
    int64_t filter_passed = 0, hand_passed = 0;
    for (int i = 0; i < runs; ++i) {
        double cpu0 = thread_cpu_seconds();
        filter_passed = run_enumeration(p.c, p.history, p.plan, 1).passed;
        filter = std::min(filter, thread_cpu_seconds() - cpu0);
        cpu0 = thread_cpu_seconds();
        hand_passed = short_set_by_hand(last);
        by_hand = std::min(by_hand, thread_cpu_seconds() - cpu0);
    }
    std::printf("W3  33 numbers  1 thread(s): best of %d runs %.4f s processor, %lld results; plain C++ loop of the ten"
                " conditions %s%.4f s, %lld results: x%.1f\n",
                runs, filter, (long long)filter_passed, vzbench::ref_figure, by_hand, (long long)hand_passed,
                by_hand / filter);
    double numpy = 0;
    int64_t numpy_passed = 0;
    if (short_set_by_numpy(last, numpy, numpy_passed))
        std::printf("W3  33 numbers  1 thread(s): numpy program of the ten conditions %s%.4f s processor, %lld results:"
                    " the filter x%.1f\n",
                    vzbench::ref_figure, numpy, (long long)numpy_passed, numpy / filter);
    else
        std::printf("W3  33 numbers  1 thread(s): no numpy for /usr/bin/python3; against the plain C++ loop: x%.1f\n",
                    by_hand / filter);
    std::fflush(stdout);
}

// 保存组号 and 载入组号 of every combination of 33 numbers, and one full result page.
void lists_and_pages()
{
    Tf_zh tab;
    result_list all;
    std::vector<uint8_t> kx;
    for (int n = 1; n <= 33; ++n)
        kx.push_back(uint8_t(n));
    const enumeration_plan plan = plan_enumeration(kx, {});
    enum_combos(plan, 0, plan.total, [&](const six_numbers& x) { all.append(x); });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.txt"));
    int64_t t0 = platform::microseconds();
    const QString error = platform::save_file(path, combination_list_bytes(all));
    const double save_s = double(platform::microseconds() - t0) / 1e6;
    t0 = platform::microseconds();
    QByteArray bytes;
    platform::read_file(path, bytes);
    result_list back;
    QString message;
    const bool ok = parse_combination_list(bytes, 33, back, message);
    const double load_s = double(platform::microseconds() - t0) / 1e6;
    std::printf("保存组号 %lld results: %.3f s%s; 载入组号: %.3f s, %s\n", (long long)all.size(), save_s,
                error.isEmpty() ? "" : " (failed)", load_s, ok && back.combos == all.combos ? "read back alike" : "DIFFERENT");
    for (int64_t i = 0; i < all.size(); ++i)
        tab.results[size_t(i + 1)] = all.combos[size_t(i)];
    tab.resultcount = int32_t(all.size());
    tab.page = 50;
    tab.show_page();  // the first call lays the grid out
    constexpr int rounds = 20;
    t0 = platform::microseconds();
    for (int i = 0; i < rounds; ++i) {
        tab.page = 1 + i;
        tab.show_page();
    }
    std::printf("show_page of 10000 rows: %.1f ms\n", double(platform::microseconds() - t0) / 1000.0 / rounds);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--each") {
        t_s_dm& history = vzbench::shared_history();
        for (int pool : {33, 40}) {
            red_max = pool;
            init_zones();
            for (const char* f : w2_formulas) {
                filter_conditions c;
                c.red_max = pool;
                for (int n = 1; n <= pool; ++n)
                    c.selectable[size_t(n)] = true;
                filter_conditions::custom_cond cc;
                cc.formula = compile_formula(QString::fromLatin1(f));
                static tseqlist all;
                all = history_values(QString::fromLatin1(f), history);
                cc.values.assign(all);
                c.customs.push_back(cc);
                std::vector<uint8_t> kx;
                for (int n = 1; n <= pool; ++n)
                    kx.push_back(uint8_t(n));
                const enumeration_plan plan = plan_enumeration(kx, c.fixed);
                filter_worker wk(c, history);
                const int64_t t0 = platform::microseconds();
                int64_t pass = 0;
                enum_combos(plan, 0, 200000, [&](const six_numbers& x) { uint8_t code; pass += wk.test(x, 0, code); });
                std::printf("%2d %-30s %8.1f ns/candidate, %lld pass\n", pool, f, double(platform::microseconds() - t0) * 1000.0 / 200000, (long long)pass);
            }
        }
        return 0;
    }
    if (argc > 1 && QByteArray(argv[1]) == "--lists") {
        lists_and_pages();
        return 0;
    }
    const workload workloads[] = {{"W0", false, true}, {"W1", false}, {"W2", true}, {"W3", false, false, true}};
    if (argc > 1 && QByteArray(argv[1]) == "--w3") {
        run(workloads[3], 33);
        short_set_against_baselines(workloads[3]);
        return 0;
    }
    if (argc > 1 && QByteArray(argv[1]) == "--w0") {
        run(workloads[0], 33);
        best_of_one_thread(workloads[0], 33, 7);
        return 0;
    }
    if (argc > 1 && QByteArray(argv[1]) == "--w2") {
        run(workloads[2], 33);
        return 0;
    }
    for (int pool : {33, 40})
        for (const workload& w : workloads)
            run(w, pool);
    short_set_against_baselines(workloads[3]);
    red_max = 33;
    init_zones();
    lists_and_pages();
    red_max = 33;
    init_zones();
    return 0;
}
