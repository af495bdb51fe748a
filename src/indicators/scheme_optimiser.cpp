/*
 * Collects formulas one by one until the target number is found, scoring each candidate against
 * those already accepted. test_one walks a candidate over the draws and marks its wrong ones in
 * firstwrong_; acceptance keeps the marks and refreshes runs_after_, rejection withdraws them. The
 * next candidate relies on both being up to date. In random mode candidates are accepted without a
 * walk.
 */
#include "indicators/scheme_optimiser.h"

#include <chrono>

scfa_kind scfa_kind_of(const QString& kind)
{
    struct named {
        const char* name;
        tdsh_kind kind;
    };
    static constexpr named tables[] = {
        {"hmsh", tdsh_kind::hmsh}, {"lmsh", tdsh_kind::lmsh}, {"hmtd", tdsh_kind::hmtd}, {"fqtd", tdsh_kind::fqtd}};
    for (const named& t : tables)
        if (kind == QLatin1String(t.name))
            return {t.kind, QString()};
    // Any other text is taken as the indicator formula itself.
    return {tdsh_kind::selfsh, kind};
}

scheme_optimiser::scheme_optimiser(const scfa_settings& s, const t_s_dm& history, uint64_t seed,
                                   std::vector<QString>& results)
    : s_(s), tester_(s.search, history), random_(seed), results_(results)
{
    const size_t d = size_t(tester_.draws());
    // Draws count from 1, so entry 0 is spare; results_ is laid out the same way and is only ever
    // enlarged here.
    firstwrong_.assign(d + 1, scfa_no_wrong);
    wrongmarks_.assign(d + 1, 0);
    runs_after_.assign(d + 1, 0);
    if (results_.size() < size_t(s_.target) + 1)
        results_.resize(size_t(s_.target) + 1);
    // A formula kind that cannot be evaluated leaves nothing to score against.
    if (!s_.random_mode && !tester_.indicator_failure().isEmpty()) {
        failure_ = tester_.indicator_failure();
        state_ = state::failed;
    }
    if (s_.target <= 0)
        state_ = state::finished;
}

void scheme_optimiser::recount_runs_after()
{
    // Counts the marked draws directly after each draw, from the end backwards. With draws 3 and 4
    // of 5 marked, draw 2 gets 2, draw 3 gets 1 and the others 0.
    const int32_t d = tester_.draws();
    runs_after_[size_t(d)] = 0;
    for (int32_t i = d - 1; i >= 1; --i)
        runs_after_[size_t(i)] = firstwrong_[size_t(i + 1)] != scfa_no_wrong ? runs_after_[size_t(i + 1)] + 1 : 0;
}

void scheme_optimiser::accept(const QString& formula)
{
    ++found_;
    results_[size_t(found_)] = formula;
    if (!s_.random_mode)
        recount_runs_after();
    if (found_ >= s_.target)
        state_ = state::finished;
}

scheme_optimiser::state scheme_optimiser::test_one(bool quick)
{
    if (state_ != state::running)
        return state_;
    if (s_.last_wrong_run)
        std::fill(wrongmarks_.begin(), wrongmarks_.end(), uint8_t(0));
    tester_.next_candidate(random_);
    ++candidates_;
    if (s_.random_mode) {
        longest_ = 0;
        accept(tester_.formula());
        return state_;
    }

    const gs_settings& g = s_.search;
    // The number this candidate gets if accepted. No accepted formula has it, so the candidate's
    // marks can be told apart and withdrawn.
    const int32_t mark = found_ + 1;
    const bool scheme_rule = s_.scheme_max_wrong_run && found_ < s_.scheme_rule_count;
    int32_t run = 0, longest = 0, right_count = 0, tested = 0;
    // Draws with a wrong formula, accepted or this candidate, in a row up to the draw before.
    int32_t scheme_run_before = 0;
    bool rejected = false;
    const bool walked = tester_.walk(quick, [&](int32_t d, bool right) {
        ++tested;
        int32_t& first = firstwrong_[size_t(d)];
        if (right) {
            ++right_count;
            run = 0;
            scheme_run_before = first != scfa_no_wrong ? scheme_run_before + 1 : 0;
            return true;
        }
        ++run;
        // A draw already marked keeps its earlier number, so withdrawing this candidate cannot
        // erase an accepted formula's mark.
        if (first == scfa_no_wrong)
            first = mark;
        wrongmarks_[size_t(d)] = 1;
        longest = std::max(longest, run);
        // A wrong draw joins the runs on both sides of it: 1 before and 2 after make 1 + 1 + 2 =
        // 4, which a limit of 3 rejects.
        if (g.max_wrong_run && longest > *g.max_wrong_run)
            rejected = true;
        else if (scheme_rule && 1 + scheme_run_before + runs_after_[size_t(d)] > *s_.scheme_max_wrong_run)
            rejected = true;
        ++scheme_run_before;
        return !rejected;
    });
    longest_ = longest;
    // Counts the candidate's wrong draws back from the end of the range. With 3 there a minimum of
    // 2 passes; a right last draw is rejected even when the minimum is 0.
    if (walked && !rejected && s_.last_wrong_run && found_ < s_.last_rule_count) {
        int32_t back = 0;
        for (int32_t d = tested; d >= 1 && wrongmarks_[size_t(d)]; --d)
            ++back;
        rejected = back < *s_.last_wrong_run || back == 0;
    }
    if (walked && !rejected && gs_accuracy_within(right_count, tested, g.target_lo, g.target_hi)) {
        accept(tester_.formula());
        return state_;
    }
    // The candidate's marks go, so the next one is scored against the accepted formulas only.
    for (int32_t d = 1; d <= tested; ++d)
        if (firstwrong_[size_t(d)] == mark)
            firstwrong_[size_t(d)] = scfa_no_wrong;
    if (!walked) {
        failure_ = tester_.failure;
        state_ = state::failed;
    }
    return state_;
}

scheme_optimiser::state scheme_optimiser::run_slice(bool quick, int64_t budget_us)
{
    // Formulas found in earlier slices stay in results_, and a finished or failed run returns at
    // once.
    run_for(budget_us, [&] { return test_one(quick) == state::running; });
    return state_;
}
