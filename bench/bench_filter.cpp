// The red filter's main road on the real history: every combination of the pool enumerated and
// tested, with workloads that make nearly every combination reach every condition (each list
// holds every value the condition took over the history).
//
//   W0: nine rows a player checks most, with the values a player keeps (most candidates miss
//       one of them, a few hundred thousand pass all).
//   W1: all 118 list rows, 标准差 1..20, 离散系数 1..99, the three switches.
//   W2: W1 and 20 custom formulas.
// Each for 33 numbers (1,107,568 combinations) and a 40-number pool (3,838,380), on one thread
// and on every core. The baseline is the plain reading of the same test: the candidate appended
// to the store and every condition valued by the core's routines, timed on a sample.
#include "combination/cond_rows.h"
#include "combination/red_filter.h"
#include "combination/u_zh.h"
#include "platform/files.h"
#include "core/evaluation.h"
#include "core/random.h"
#include "core/shared_state.h"
#include "core/zones.h"
#include "platform/clock.h"

#include "bench_support.h"

#include <QApplication>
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
    if (w.common) {
        for (const common_row& r : common_rows) {
            tseqlist& l = row_lists[size_t(r.slot)];
            l.clear();
            for (int32_t v = r.from; v <= r.to; ++v)
                l.add(v);
            c.rows.add_list_row(r.slot, false, l);
        }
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
                    "  (plain reading of the rows alone %.0f ns/combination: x%.1f)\n",
                    w.name, pool, threads, (long long)r.tested, (long long)r.passed, s,
                    threads == 1 ? QStringLiteral(" (processor %1 s)").arg(cpu, 0, 'f', 3).toUtf8().constData() : "",
                    double(r.tested) / s, plain, plain / ns);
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
    const workload workloads[] = {{"W0", false, true}, {"W1", false}, {"W2", true}};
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
    red_max = 33;
    init_zones();
    lists_and_pages();
    red_max = 33;
    init_zones();
    return 0;
}
