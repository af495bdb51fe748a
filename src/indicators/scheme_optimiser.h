#pragma once
// The scheme optimiser as rules on a copy of the history: formulas for a scheme of the kill and
// fixed-number page, generated at random or searched like the formula search, with rules that
// look at the scheme as a whole. No widgets here.
#include "indicators/formula_search.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The kind a scheme is tested as: "hmsh", "lmsh", "hmtd", "fqtd", or any other text as the
// formula a candidate's value must differ from (scored like 自定义杀号).
struct scfa_kind {
    tdsh_kind kind;
    QString formula;
};
scfa_kind scfa_kind_of(const QString& kind);

struct scfa_settings {
    gs_settings search;       // the candidate, the test range, the target accuracy, 方案中公式允许最大连错
    bool random_mode = false;  // 随机生成: formulas stored untested
    int32_t target = 10;       // formulas wanted, 1..100
    std::optional<int32_t> scheme_max_wrong_run;  // 方案允许最大连错
    int32_t scheme_rule_count = 5;                // … while fewer formulas than this are found
    std::optional<int32_t> last_wrong_run;        // 方案中公式最后连错的期数>=
    int32_t last_rule_count = 5;                  // … while fewer formulas than this are found
};

// No entry of the range has a wrong accepted formula.
constexpr int32_t scfa_no_wrong = 9999;

class scheme_optimiser {
public:
    enum class state : uint8_t { running, finished, failed };

    // `results` (1..100, index 0 unused) receives the accepted formulas from entry 1 on; entries
    // after the last one found keep what they held.
    scheme_optimiser(const scfa_settings& s, const t_s_dm& history, uint64_t seed, std::vector<QString>& results);

    // One candidate: generated and stored, or tested and accepted or rejected.
    state test_one(bool quick);
    // Candidates until the target is reached, a formula fails or `budget_us` has passed.
    state run_slice(bool quick, int64_t budget_us);

    state current() const { return state_; }
    int32_t found() const { return found_; }
    int64_t candidates() const { return candidates_; }
    int32_t last_longest_wrong_run() const { return longest_; }
    const QString& failure() const { return failure_; }

    // Per draw of the range (1-based): the number of the first accepted formula wrong there, or
    // scfa_no_wrong; and whether the current candidate was wrong there.
    const std::vector<int32_t>& firstwrong() const { return firstwrong_; }
    const std::vector<uint8_t>& wrongmarks() const { return wrongmarks_; }

private:
    void accept(const QString& formula);
    void recount_runs_after();

    scfa_settings s_;
    gs_tester tester_;
    gs_random random_;
    std::vector<QString>& results_;
    std::vector<int32_t> firstwrong_;
    std::vector<uint8_t> wrongmarks_;
    // How many draws right after d have a wrong accepted formula, without a gap: the scheme's run
    // reaches that far past d, since the candidate has not been scored there yet.
    std::vector<int32_t> runs_after_;
    state state_ = state::running;
    int32_t found_ = 0;
    int32_t longest_ = 0;
    int64_t candidates_ = 0;
    QString failure_;
};
