#include "combination/red_filter.h"
#include "combination/row_pruning.h"
#include "core/custom_codes.h"
#include "core/evaluation.h"
#include "core/random.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <exception>
#include <mutex>
#include <sched.h>
#include <thread>

// ---------------------------------------------------------------------------------------------
// The snapshot of the user condition lists

void take_user_lists(filter_conditions& c, bool selfcond_on, const tselfcond& groups, bool wsset_on,
                     const twsset& tails, bool selfzb_on, const tselfzb& customs)
{
    c.groups.clear();
    c.tails.clear();
    c.customs.clear();
    if (selfcond_on) {
        for (int32_t i = 1; i <= std::min<int32_t>(groups.count, tselfcond::capacity); ++i) {
            const tselfcondnode& n = groups.nodes[size_t(i)];
            if (!n.qz || n.qz->count() == 0)
                continue;
            filter_conditions::group_cond g;
            for (int k = 0; k < std::min<int>(n.count, 40); ++k)
                if (n.hm[size_t(k)] <= 63)
                    g.members |= uint64_t(1) << n.hm[size_t(k)];
            g.rc = n.rc == 1;
            g.counts.assign(*n.qz);
            c.groups.push_back(std::move(g));
        }
    }
    if (wsset_on) {
        for (int32_t i = 1; i <= std::min<int32_t>(tails.count, twsset::capacity); ++i) {
            const twssetnode& n = tails.nodes[size_t(i)];
            if (!n.qz || n.qz->count() == 0)
                continue;
            filter_conditions::tail_cond t;
            for (int k = 0; k < std::min<int>(n.count, 40); ++k)
                if (n.ws[size_t(k)] <= 9)
                    t.digits |= uint16_t(1u << n.ws[size_t(k)]);
            t.onlyone = n.onlyone == 1;
            t.rc = n.rc == 1;
            t.counts.assign(*n.qz);
            c.tails.push_back(std::move(t));
        }
    }
    if (selfzb_on) {
        for (int32_t i = 1; i <= std::min<int32_t>(customs.count, tselfzb::capacity); ++i) {
            const tselfzbnode& n = customs.nodes[size_t(i)];
            if (!n.qz || n.qz->count() == 0)
                continue;
            filter_conditions::custom_cond f;
            f.formula = compile_formula(n.gs.trimmed());
            f.rc = n.rc == 1;
            f.values.assign(*n.qz);
            c.customs.push_back(std::move(f));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The test

namespace {

bool all_gaps_equal(const six_numbers& x)
{
    const int g = x[1] - x[0];
    for (size_t i = 2; i < 6; ++i)
        if (x[i] - x[i - 1] != g)
            return false;
    return true;
}

bool special_runs(const six_numbers& x)
{
    return (x[2] - x[0] == 2 && x[5] - x[3] == 2) ||
           (x[1] - x[0] == 1 && x[3] - x[2] == 1 && x[5] - x[4] == 1) || x[3] - x[0] == 3 ||
           x[4] - x[1] == 3 || x[5] - x[2] == 3;
}

} // namespace

filter_worker::filter_worker(const filter_conditions& c, const t_s_dm& history, std::shared_ptr<const row_context> rows)
    : c_(c), store_(history), history_count_(newest_real_draw(history))
{
    store_.filename.clear();
    // A prediction row whose removal the file refused is no draw the candidate follows.
    store_.setrecordcount(history_count_);
    if (!c_.rows.empty())
        rows_ = c_.row_values_of_history ? c_.row_values_of_history
                : rows                   ? std::move(rows)
                                         : std::make_shared<const row_context>(store_, &c_.rows);
}

bool filter_worker::test(const six_numbers& combo, int mode, uint8_t& code, bool rows_met)
{
    // The enumeration and the stored results hand their numbers ascending already.
    const six_numbers x = std::is_sorted(combo.begin(), combo.end()) ? combo : sorted_combo(combo);
    code = code_exact;
    if (mode == 1) {
        int32_t fixed = 0;
        for (uint8_t n : x) {
            if (n > 80 || (!c_.selectable[n] && !c_.fixed[n]))
                return false;
            fixed += c_.fixed[n] ? 1 : 0;
        }
        if (fixed != c_.dancount)
            return false;
    }

    int32_t tolerated = 0;
    // The code left is that of the last tolerated miss in the order standard rows (the range
    // rows and 不同间距个数 first), number groups, tails, custom indicators.
    uint8_t last_rows = 0, last_lists = 0, last_custom = 0;
    auto miss = [&](bool rc, uint8_t slot, uint8_t& into) {
        if (!rc)
            return false;
        ++tolerated;
        into = slot;
        return true;
    };

    if (c_.notequaldist && all_gaps_equal(x))
        return false;
    if (c_.specnext && special_runs(x))
        return false;
    if (c_.nothistory && c_.history && c_.history->hist_contains(x))
        return false;
    if (rows_ && !rows_met) {
        int32_t row_code = 0;
        const int32_t before = tolerated;
        // Past the total's upper bound the candidate has failed whatever follows; with custom
        // indicators it still meets them as it always did, since a formula may raise the
        // platform error that stops the run.
        const int32_t most = c_.total_on && c_.customs.empty() ? c_.total_to : INT32_MAX;
        if (!c_.rows.test(*rows_, x, tolerated, row_code, most))
            return false;
        if (tolerated > before)
            last_rows = uint8_t(row_code);
    }

    uint64_t bits = 0;
    uint16_t tail_bits = 0;
    if (!c_.groups.empty() || !c_.tails.empty())
        for (uint8_t n : x) {
            bits |= uint64_t(1) << (n & 63);
            tail_bits |= uint16_t(1u << (n % 10));
        }
    for (const auto& g : c_.groups) {
        const int32_t hits = std::popcount(bits & g.members);
        if (!g.counts.contains(hits) && !miss(g.rc, code_group, last_lists))
            return false;
    }
    for (const auto& t : c_.tails) {
        int32_t v = 0;
        if (t.onlyone) {
            v = std::popcount(unsigned(tail_bits & t.digits));
        } else {
            for (uint8_t n : x)
                v += (t.digits >> (n % 10)) & 1;
        }
        if (!t.counts.contains(v) && !miss(t.rc, code_tail, last_lists))
            return false;
    }

    if (!c_.customs.empty()) {
        // The candidate draw: issue 9999998 and the six numbers, every other field 0, after the
        // last draw of the history; dropped again on every way out.
        const int32_t h = history_count_;
        store_.setrecordcount(h + 1);
        tdrawrec& r = store_.record(h + 1);
        r = tdrawrec{};
        r[tdrawrec::issue] = candidate_issue;
        for (int k = 0; k < 6; ++k)
            r[tdrawrec::red1 + k] = x[size_t(k)];
        struct drop_candidate {
            t_s_dm& s;
            int32_t h;
            ~drop_candidate() { s.setrecordcount(h); }
        } drop{store_, h};

        for (const auto& f : c_.customs) {
            store_.setrecno(h + 1);
            const formula_outcome o = run_formula(*f.formula, store_);
            if (!o.ok)
                continue;  // a formula that cannot be evaluated neither passes nor misses
            if (!f.values.contains(o.value) && !miss(f.rc, code_custom, last_custom))
                return false;
        }
    }

    if (c_.total_on && !(c_.total_from <= tolerated && tolerated <= c_.total_to))
        return false;
    code = last_custom ? last_custom : last_lists ? last_lists : last_rows;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Enumeration

namespace {

struct binomials {
    std::array<std::array<int64_t, 7>, 82> c{};
    binomials()
    {
        for (int n = 0; n < 82; ++n) {
            c[size_t(n)][0] = 1;
            for (int k = 1; k <= 6; ++k)
                c[size_t(n)][size_t(k)] = n == 0 ? 0 : c[size_t(n - 1)][size_t(k - 1)] + c[size_t(n - 1)][size_t(k)];
        }
    }
    int64_t operator()(int n, int k) const { return n < 0 || k < 0 || k > 6 ? 0 : c[size_t(n)][size_t(k)]; }
};

const binomials& binom()
{
    static const binomials b;
    return b;
}

} // namespace


enumeration_plan plan_enumeration(const std::vector<uint8_t>& kx_list, const std::array<bool, 81>& fixed)
{
    enumeration_plan p;
    for (int n = 1; n <= 80; ++n)
        if (fixed[size_t(n)])
            p.fixed.push_back(uint8_t(n));
    for (uint8_t n : kx_list)
        if (n <= 80 && !fixed[n])
            p.free.push_back(n);
    std::sort(p.free.begin(), p.free.end());
    p.free.erase(std::unique(p.free.begin(), p.free.end()), p.free.end());
    p.need = 6 - int32_t(p.fixed.size());
    p.total = p.need < 0 || p.need > int32_t(p.free.size()) ? 0 : binom()(int(p.free.size()), p.need);
    return p;
}

bool enumeration_start(const enumeration_plan& plan, int64_t first, int64_t last, std::array<int, 7>& c)
{
    if (first >= std::min(last, plan.total))
        return false;
    const int r = plan.need;
    const binomials& b = binom();
    // The order is the co-lexicographic order of the chosen free positions, read backwards:
    // index t is colex rank total - 1 - t. c[1..r] are 1-based positions in `free`, ascending.
    c = {};
    int64_t rank = plan.total - 1 - first;
    int top = int(plan.free.size());
    for (int j = r; j >= 1; --j) {
        int v = top;
        while (b(v - 1, j) > rank)
            --v;
        c[size_t(j)] = v;
        rank -= b(v - 1, j);
        top = v - 1;
    }
    return true;
}

int filter_thread_count()
{
    // The cores this process may run on, not those of the machine: a run confined to a few
    // cores (taskset, a container's share) would only make its workers take turns.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
    return std::max(1, int(std::thread::hardware_concurrency()));
}

namespace {

// Runs `work(worker, block)` for blocks 0..blocks-1 on `threads` workers, each with its own
// filter_worker. The first platform error stops the others and is raised again here.
template <typename Work>
void run_blocks(const filter_conditions& c, const t_s_dm& history, int64_t blocks, int threads, Work work,
                const std::shared_ptr<const row_context>& rows = {})
{
    threads = int(std::clamp<int64_t>(threads, 1, std::max<int64_t>(1, blocks)));
    std::atomic<int64_t> next{0};
    std::atomic<bool> stop{false};
    std::exception_ptr error;
    std::mutex error_lock;
    auto body = [&] {
        try {
            filter_worker w(c, history, rows);
            const frozen_history_scope frozen(w.store());
            const candidate_omission_scope candidates(w.store());
            for (int64_t b; !stop.load(std::memory_order_relaxed) && (b = next.fetch_add(1)) < blocks;)
                work(w, b);
        } catch (...) {
            std::lock_guard<std::mutex> g(error_lock);
            if (!error)
                error = std::current_exception();
            stop = true;
        }
    };
    if (threads == 1) {
        body();
    } else {
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i)
            pool.emplace_back(body);
        for (auto& t : pool)
            t.join();
    }
    if (error)
        std::rethrow_exception(error);
}

constexpr int64_t block_size = 8192;

// Room past a block's passes for the places emit_fifths writes beyond them.
constexpr size_t emit_room = 16;
// What emit_fifths_here writes of a fifth whatever its count: four places, and ten where it
// has more than four; each place one word of eight bytes.
constexpr size_t emit_first_places = 4, emit_more_places = 10, emit_word = 8;
// The bytes a fifth's places may reach past its last result: most with none (the first four
// places written) or with five (ten written).
constexpr size_t emit_past_bytes =
    std::max((emit_first_places - 1) * sizeof(tcombo) + emit_word,
             (emit_more_places - 1) * sizeof(tcombo) + emit_word - (emit_first_places + 1) * sizeof(tcombo));
static_assert(emit_past_bytes <= emit_room * sizeof(tcombo), "a fifth's places would run past the block's room");

// The results under four chosen ones, every fifth's last numbers the largest first, written
// from `out` on (see block_visit::fifths); the end of them. A fifth's first four places, and with more than four its next
// six, are written whatever its count: a loop as long as the count would end in a branch no
// predictor guesses, once for every fifth. Places past the end are overwritten by the next
// fifth or never read (emit_room of them at most); each is written with one word of eight
// bytes, its last two overwritten by the next place.
[[gnu::always_inline]] inline tcombo* emit_fifths_here(tcombo* out, uint64_t upper4, const uint8_t* free, int top,
                                                       const uint64_t* masks)
{
    static_assert(sizeof(tcombo) == 6 && std::endian::native == std::endian::little);
    auto* at = reinterpret_cast<unsigned char*>(out);
    for (int i = 0; i < top - 1; ++i) {
        uint64_t m = masks[i];
        // The largest number left is 63 less the zeros above it.
        const uint64_t word = upper4 | uint64_t(free[top - 1 - i]) << 8 | 63;
        const int count = std::popcount(m);
        unsigned char* place = at;
        at += sizeof(tcombo) * size_t(count);
        auto next = [&] {
            // With none left, 64 zeros make a place past the end, written with anything.
            const uint32_t zeros = uint32_t(std::countl_zero(m));
            const uint64_t w = word - zeros;
            std::memcpy(place, &w, sizeof w);
            place += sizeof(tcombo);
            m ^= (uint64_t(1) << 63) >> (zeros & 63);
            // Hidden from the compiler, which would branch again where the mask runs out.
            asm("" : "+r"(m));
        };
        // emit_first_places, then up to emit_more_places, as emit_past_bytes counts them.
        static_assert(emit_first_places == 4 && emit_more_places == 10);
        next(), next(), next(), next();
        if (count > 4) [[unlikely]] {
            next(), next(), next(), next(), next(), next();
            for (int k = 10; k < count; ++k)
                next();
        }
    }
    return reinterpret_cast<tcombo*>(at);
}
tcombo* emit_fifths_plain(tcombo* out, uint64_t upper4, const uint8_t* free, int top, const uint64_t* masks)
{
    return emit_fifths_here(out, upper4, free, top, masks);
}
#if defined(__x86_64__)
[[gnu::target("avx2,bmi,bmi2,popcnt,lzcnt")]] tcombo* emit_fifths_wide(tcombo* out, uint64_t upper4,
                                                                       const uint8_t* free, int top,
                                                                       const uint64_t* masks)
{
    return emit_fifths_here(out, upper4, free, top, masks);
}
#else
tcombo* emit_fifths_wide(tcombo* out, uint64_t upper4, const uint8_t* free, int top, const uint64_t* masks)
{
    return emit_fifths_here(out, upper4, free, top, masks);
}
#endif

// Tests the combinations of a block and keeps those that pass, in order, from `out` on.
struct block_visit {
    filter_worker& w;
    const bool rows_only;  // the standard rows are the whole test
    tcombo* out;

    void operator()(const six_numbers& x, bool rows_met)
    {
        uint8_t code = 0;
        if ((rows_met && rows_only) || w.test(x, 0, code, rows_met))
            *out++ = x;
    }
    // x[1..5] in bytes 1..5 of `upper`, with each last number of m, the largest first.
    void lowest(uint64_t upper, uint64_t m, bool decided)
    {
        static_assert(sizeof(tcombo) == 6 && std::endian::native == std::endian::little);
        if (decided && rows_only) {
            // The smallest number first, from the last place back: taking the lowest bit
            // leaves each step waiting on one subtraction, taking the highest on a slow scan.
            out += bits_set(m);
            auto* at = reinterpret_cast<unsigned char*>(out);
            for (; m; m &= m - 1) {
                const uint64_t word = upper | uint64_t(std::countr_zero(m));
                at -= sizeof(tcombo);
                const uint32_t low = uint32_t(word);
                const uint16_t high = uint16_t(word >> 32);
                std::memcpy(at, &low, sizeof low);
                std::memcpy(at + sizeof low, &high, sizeof high);
            }
            return;
        }
        visit_each_lowest(*this, upper, m, decided);
    }
    // The parts under four chosen ones at once (see enum_combos_pruned). The enumeration hands
    // over only a four whose whole part lies inside the block, so its results stay within the
    // block's block_size places and what emit_fifths writes past them within emit_room.
    void fifths(uint64_t upper4, const uint8_t* free, int top, const uint64_t* masks, const bool* decided)
    {
        bool all = rows_only;
        uint64_t any = 0;
        for (int i = 0; i < top - 1; ++i) {
            all = all && decided[i];
            any |= masks[i];
        }
        // A four none of whose parts passes, as those of many a three do, writes nothing.
        if (!any)
            return;
        if (all) {
            out = row_pruning::wide() ? emit_fifths_wide(out, upper4, free, top, masks)
                                      : emit_fifths_plain(out, upper4, free, top, masks);
            return;
        }
        for (int i = 0; i < top - 1; ++i)
            lowest(upper4 | uint64_t(free[top - 1 - i]) << 8, masks[i], decided[i]);
    }
};

} // namespace

run_outcome run_enumeration(const filter_conditions& c, const t_s_dm& history, const enumeration_plan& plan,
                            int threads)
{
    run_outcome out;
    const int64_t blocks = (plan.total + block_size - 1) / block_size;
    std::vector<std::vector<tcombo>> passes(static_cast<size_t>(blocks));
    // The parts of the order no combination of which can meet the standard rows are skipped; the
    // rows are asked of the history every worker sees, and each worker still tests every
    // combination it reaches, so results and their order stay those of testing them all.
    std::unique_ptr<const row_pruning> pruning;
    std::shared_ptr<const row_context> rows;
    if (!c.rows.empty() && plan.total > 0) {
        // The values of the history every worker reads, worked out once for all of them.
        const filter_worker probe(c, history);
        rows = probe.row_values();
        std::vector<six_numbers> sample;
        constexpr int64_t sample_size = 512;
        const int64_t step = std::max<int64_t>(1, plan.total / sample_size);
        for (int64_t t = step / 2; t < plan.total; t += step)
            enum_combos(plan, t, t + 1, [&](const six_numbers& x) { sample.push_back(x); });
        auto p = std::make_unique<const row_pruning>(*probe.row_values(), c.rows, plan.fixed, plan.free, sample);
        if (p->active())
            pruning = std::move(p);
    }
    // A set of standard rows alone passes a combination that meets them all.
    const bool rows_only = !c.notequaldist && !c.specnext && !c.nothistory && c.groups.empty() && c.tails.empty() &&
                           c.customs.empty() && !c.total_on;
    // On one thread the blocks come in order, and the passes go straight to the results: a
    // short set passes hundreds of thousands, and memory written once is the larger part of
    // their cost.
    const bool in_order = std::clamp<int64_t>(threads, 1, std::max<int64_t>(1, blocks)) == 1;
    // Room for every combination of an enumeration of common size, so the results are never
    // moved while they grow; pages no result reaches are never touched.
    if (in_order)
        out.results.combos.reserve(size_t(std::min<int64_t>(plan.total, int64_t(1) << 22)));
    run_blocks(c, history, blocks, threads, [&](filter_worker& w, int64_t b) {
        // A block's passes are gathered where nothing else is written, then joined to the
        // results at once: a short set passes a third of all combinations.
        std::array<tcombo, block_size + emit_room> gathered;
        block_visit test{w, rows_only, gathered.data()};
        if (pruning) {
            enum_combos_pruned(plan, b * block_size, (b + 1) * block_size, *pruning, test);
        } else {
            enum_combos(plan, b * block_size, (b + 1) * block_size, [&](const six_numbers& x) { test(x, false); });
        }
        auto& mine = in_order ? out.results.combos : passes[size_t(b)];
        mine.insert(mine.end(), gathered.data(), test.out);
    }, rows);
    size_t total = out.results.combos.size();
    for (const auto& p : passes)
        total += p.size();
    out.results.combos.reserve(total);
    for (const auto& p : passes)
        out.results.combos.insert(out.results.combos.end(), p.begin(), p.end());
    out.results.codes.assign(total, 0);
    out.tested = plan.total;
    out.passed = int64_t(total);
    return out;
}

void exact_partition(result_list& r, int64_t p, int64_t& exactend)
{
    while (exactend != p && r.codes[size_t(exactend)] == 0)
        ++exactend;
    if (exactend == p) {
        r.codes[size_t(p)] = 0;
        return;
    }
    std::swap(r.combos[size_t(exactend)], r.combos[size_t(p)]);
    r.codes[size_t(p)] = r.codes[size_t(exactend)];
    r.codes[size_t(exactend)] = 0;
    ++exactend;
}

retest_outcome run_retest(const filter_conditions& c, const t_s_dm& history, const result_list& old, int threads)
{
    const int64_t n = old.size();
    // Every stored result is tested exactly once whatever the replacements do, and its verdict
    // depends on nothing but itself, so the verdicts are worked out first, on any thread.
    std::vector<uint8_t> pass(static_cast<size_t>(n), 0), code(static_cast<size_t>(n), 0);
    const int64_t blocks = (n + block_size - 1) / block_size;
    run_blocks(c, history, blocks, threads, [&](filter_worker& w, int64_t b) {
        for (int64_t i = b * block_size; i < std::min(n, (b + 1) * block_size); ++i)
            pass[size_t(i)] = w.test(old.combos[size_t(i)], 1, code[size_t(i)]) ? 1 : 0;
    });

    retest_outcome out;
    out.results = old;
    result_list& r = out.results;
    std::vector<int64_t> origin(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        origin[size_t(i)] = i;
    int64_t count = n, p = 0, exactend = 0;
    for (int64_t round = 0; round < n; ++round) {
        const int64_t o = origin[size_t(p)];
        if (!pass[size_t(o)]) {
            --count;
            r.combos[size_t(p)] = r.combos[size_t(count)];
            r.codes[size_t(p)] = r.codes[size_t(count)];
            origin[size_t(p)] = origin[size_t(count)];
            continue;
        }
        ++out.passed;
        if (code[size_t(o)] != 0) {
            r.codes[size_t(p)] = code[size_t(o)];
        } else {
            // The partition swaps numbers only; the origin of a moved result no longer matters,
            // as everything before p has been tested.
            exact_partition(r, p, exactend);
        }
        ++p;
    }
    r.truncate(count);
    return out;
}

result_list random_tickets(int32_t n, int32_t red_max)
{
    result_list out;
    std::vector<uint8_t> pool(static_cast<size_t>(red_max));
    for (int32_t i = 0; i < red_max; ++i)
        pool[size_t(i)] = uint8_t(i + 1);
    for (int32_t t = 0; t < n; ++t) {
        for (int32_t p = 0; p < red_max; ++p)
            std::swap(pool[size_t(p)], pool[size_t(random_below(red_max))]);
        tcombo c{};
        std::copy(pool.end() - 6, pool.end(), c.begin());
        out.append(sorted_combo(c));
    }
    return out;
}

void shuffle_results(result_list& r)
{
    const int64_t n = r.size();
    for (int64_t i = 0; i < n; ++i)
        r.swap_entries(i, random_below(int32_t(n)));
}
