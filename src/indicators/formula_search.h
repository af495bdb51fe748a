#pragma once
// The random formula search as rules on a copy of the history: the candidates of one shape (a
// weighted sum of an indicator over the last N draws reduced into a value range), their test
// over a range of draws with the scoring of the kill and fixed-number page, and a search that
// runs in slices so the window that drives it stays painted. No widgets here.
#include "core/formula.h"
#include "core/lists.h"
#include "core/u_s_dm.h"
#include "indicators/tdsh_backtest.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

// The indicators a searched formula may use: 78 items, each the code, blanks and its caption.
QStringList gszb_items();
// The item the lists start on: "z_hw                 主区和尾".
QString gszb_default_item();

// The generator of one run, seeded once when the run starts: the same seed gives the same
// candidates however the run is sliced, and candidates drawn within one clock tick differ.
class gs_random {
public:
    explicit gs_random(uint64_t seed) : g_(seed) {}
    // A seed from the clock, for a run nobody asked to repeat.
    static uint64_t clock_seed();
    // Uniform 0 <= k < n, the same on every standard library.
    int32_t below(int32_t n);

private:
    std::mt19937_64 g_;
};

// "(" + for k = 1..N "(" + ck + "*[-" + k + "]" + code + ")+" + c0 + ")%" + (to - from + 1) + "+"
// + from (or "-" + |from| below zero), from the coefficients c1 … cN, c0 held in that order in
// items 1..N+1.
QString gs_formula_text(const tseqlist& coefficients, int32_t n, const QString& code, int32_t from, int32_t to);

// N + 1 coefficients 0..99, drawn c1 … cN, c0 into items 1..N+1.
void draw_gs_coefficients(gs_random& random, int32_t n, tseqlist& coefficients);
// A new candidate: N + 1 coefficients 0..99 drawn c1 … cN, c0 into `coefficients`, and its text.
void gene_random_gs(gs_random& random, int32_t n, const QString& code, int32_t from, int32_t to,
                    tseqlist& coefficients, QString& formula);

// What a run reads from its window.
struct gs_settings {
    tdsh_kind kind = tdsh_kind::fqtd;  // whose rule scores a draw
    QString indicator;                 // compared with on 自定义杀号 (or a formula kind)
    QString code = QStringLiteral("z_hw");
    int32_t n = 6;
    int32_t from = 1, to = 10;
    int32_t target_lo = 80, target_hi = 100;  // accuracy in per cent, both ends included
    bool check_target = true;                 // off for random generation, which tests nothing
    int32_t first_issue = 0, last_issue = 0;
    std::optional<int32_t> max_wrong_run;     // 允许最大连错, when on
};

// The most past draws a candidate may weigh: its coefficients fill one integer list.
constexpr int32_t gs_max_n = tseqlist::capacity - 1;

// Why a run with these settings cannot start on `history`, empty when it can.
QString gs_refusal(const gs_settings& s, const t_s_dm& history);

// Whether correct of tested lies within lo..hi per cent, compared exactly.
inline bool gs_accuracy_within(int32_t correct, int32_t tested, int32_t lo, int32_t hi)
{
    const int64_t c = int64_t(correct) * 100;
    return int64_t(lo) * tested <= c && c <= int64_t(hi) * tested;
}
// correct × 100 / tested with up to 15 significant digits: "66.6666666666667", "58".
QString gs_accuracy_text(int32_t correct, int32_t tested);

// Candidates tested draw by draw over the run's range, on a copy of the history taken when the
// run starts, so the shared store and its cursor are never touched. With 加速 a candidate's value
// is summed from the indicator's series (terms before the first draw left out); without it the
// candidate's text is compiled once and evaluated at each draw.
class gs_tester {
public:
    // The settings must have passed gs_refusal. The platform error of the indicator formula
    // passes through.
    gs_tester(const gs_settings& s, const t_s_dm& history);

    const gs_settings& settings() const { return s_; }
    int32_t draws() const { return d_; }
    // The message of an indicator formula that fails ("公式有误:" + the evaluator's error), empty
    // when it evaluates or there is none.
    const QString& indicator_failure() const { return indicator_failure_; }

    // Draws the next candidate's coefficients; its text is built when asked for or needed.
    void next_candidate(gs_random& random);
    const tseqlist& coefficients() const { return coefficients_; }
    const QString& formula();

    // Walks the range, calling on_draw(d, right) for d = 1..draws() until it returns false.
    // False when the candidate's text failed (without 加速); `failure` then holds the message.
    template <class F>
    bool walk(bool quick, F&& on_draw);
    QString failure;

    // The candidate's value at draw d of the range, and at `count` draws from d0 on (at most
    // quick_block).
    int32_t quick_value(int32_t d) const;
    static constexpr int32_t quick_block = 64;
    void quick_values(int32_t d0, int32_t count, int32_t* out) const;
    bool text_value(int32_t d, int32_t& value);

private:
    bool right(int32_t d, int32_t value) const;

    gs_settings s_;
    t_s_dm copy_;
    int32_t start_rec_ = 0;
    int32_t d_ = 0;
    int32_t m_ = 1;
    std::vector<int32_t> zb_;             // the indicator at records start - N … end, index 0 = record base_rec_
    int32_t base_rec_ = 1;
    // Whether value from + v is right at draw d: bit v of mask d - 1 for ranges of up to 64 values
    // (a long range stays in the fastest cache), else entry (d - 1) * m + v while that stays small.
    std::vector<uint64_t> right_masks_;
    std::vector<uint8_t> right_table_;
    std::vector<std::optional<int32_t>> compared_;  // the indicator formula's value at each draw
    QString indicator_failure_;
    tseqlist coefficients_;
    QString formula_;
    bool text_built_ = false;
    formula_ptr compiled_;
};

inline int32_t gs_tester::quick_value(int32_t d) const
{
    const int32_t rec = start_rec_ + d - 1;
    const int32_t terms = std::min(s_.n, rec - 1);
    const int32_t* at = zb_.data() + (rec - base_rec_);
    uint32_t sum = 0;
    for (int32_t k = 1; k <= terms; ++k)
        sum += uint32_t(coefficients_.items[size_t(k)]) * uint32_t(at[-k]);
    sum += uint32_t(coefficients_.items[size_t(s_.n + 1)]);
    return int32_t(uint32_t(int32_t(sum) % m_) + uint32_t(s_.from));
}

inline bool gs_tester::right(int32_t d, int32_t value) const
{
    const int64_t at = int64_t(value) - s_.from;
    if (at >= 0 && at < m_) {
        if (!right_masks_.empty())
            return (right_masks_[size_t(d - 1)] >> at) & 1u;
        if (!right_table_.empty())
            return right_table_[size_t(d - 1) * size_t(m_) + size_t(at)] != 0;
    }
    return tdsh_right(s_.kind, value, copy_.record(start_rec_ + d - 1), compared_.empty() ? std::nullopt : compared_[size_t(d - 1)]);
}

template <class F>
bool gs_tester::walk(bool quick, F&& on_draw)
{
    if (quick) {
        // Values a block at a time: the sums of a block vectorise, and a candidate rejected
        // early costs one block.
        int32_t values[quick_block];
        for (int32_t d0 = 1; d0 <= d_; d0 += quick_block) {
            const int32_t count = std::min(quick_block, d_ - d0 + 1);
            quick_values(d0, count, values);
            for (int32_t i = 0; i < count; ++i)
                if (!on_draw(d0 + i, right(d0 + i, values[i])))
                    return true;
        }
        return true;
    }
    for (int32_t d = 1; d <= d_; ++d) {
        int32_t v = 0;
        if (!text_value(d, v))
            return false;
        if (!on_draw(d, right(d, v)))
            break;
    }
    return true;
}

// Calls step() while it returns true and `budget_us` has not passed; step() runs at least once, so
// a slice always moves a run on.
template <class F>
void run_for(int64_t budget_us, F&& step)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(budget_us);
    while (step() && std::chrono::steady_clock::now() < end) {
    }
}

// The search of one run: candidates until one reaches the target accuracy.
class formula_search {
public:
    enum class state : uint8_t { running, accepted, failed };

    formula_search(const gs_settings& s, const t_s_dm& history, uint64_t seed);

    // Tests one whole candidate.
    state test_one(bool quick);
    // Tests whole candidates until one is accepted, a text fails or `budget_us` has passed.
    state run_slice(bool quick, int64_t budget_us);

    state current() const { return state_; }
    int64_t candidates() const { return candidates_; }
    // The accepted candidate.
    QString formula;
    int32_t correct = 0, tested = 0, longest_wrong_run = 0;
    QString failure;  // "公式有误:" + the evaluator's error

private:
    gs_tester tester_;
    gs_random random_;
    state state_ = state::running;
    int64_t candidates_ = 0;
};
