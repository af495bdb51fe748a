#pragma once
// Indicator codes turned into numbers at a draw, and the three derived series the program builds
// everywhere from a formula: the omission (遗漏, draws since the value was last the same), the
// amplitude (振幅, change from the previous draw) and the omission amplitude. All of them read
// the draw store they are given and leave its cursor on the draw it was on.
#include "core/features.h"
#include "core/formula.h"
#include "core/shared_state.h"
#include "core/u_s_dm.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

// Value of an indicator code at the current draw; -999 for a code nothing evaluates.
int32_t getzb(QStringView code, t_s_dm& s = dm);

// Omission, amplitude and omission amplitude of a formula's value at the current draw. A formula
// that fails is valued by what its evaluation reached (0 when it fails the checks before
// reading); failures are not reported. The platform error of the formula passes through.
int32_t getylz(const QString& formula, t_s_dm& s = dm);
int32_t getzf(const QString& formula, t_s_dm& s = dm);
int32_t getylzzf(const QString& formula, t_s_dm& s = dm);
int32_t getylz(const compiled_formula& f, t_s_dm& s = dm);
int32_t getzf(const compiled_formula& f, t_s_dm& s = dm);
int32_t getylzzf(const compiled_formula& f, t_s_dm& s = dm);

// The same for a feature routine passed directly (the combination tab's tests).
int32_t getylz_fn(feature_fn f, t_s_dm& s = dm);
int32_t getzf_fn(feature_fn f, t_s_dm& s = dm);

// A statistic of the `value` column over the draws from toissue back to fromissue (or to the
// first draw). kind is one of "区段总和", "区段平均值", "区段最大值", "区段最小值", "区段平均振幅",
// "相同个数"; any other kind gives 0. When toissue is not stored the walk starts at the current
// draw.
int32_t segment_stat(int32_t fromissue, int32_t toissue, QStringView kind, t_s_dm& s = dm);

// Ten times the means of `value` over the last 2, 3, 4, 5 and 10 draws ending at the current one
// (divided by 2 … 10 also when fewer draws exist), each mean first rounded to two decimals.
void recent_averages(int32_t& a2, int32_t& a3, int32_t& a4, int32_t& a5, int32_t& a10, t_s_dm& s = dm);

// Whole-history series, one value per stored draw (index 0 is draw 1): the same numbers as
// evaluating at every draw in turn, computed in one pass. The cursor is left where it was.
std::vector<int32_t> formula_series(const compiled_formula& f, t_s_dm& s = dm);
std::vector<int32_t> getylz_series(const compiled_formula& f, t_s_dm& s = dm);
std::vector<int32_t> getzf_series(const compiled_formula& f, t_s_dm& s = dm);
std::vector<int32_t> getylzzf_series(const compiled_formula& f, t_s_dm& s = dm);
std::vector<int32_t> formula_series(const QString& formula, t_s_dm& s = dm);
std::vector<int32_t> getylz_series(const QString& formula, t_s_dm& s = dm);
std::vector<int32_t> getzf_series(const QString& formula, t_s_dm& s = dm);
std::vector<int32_t> getylzzf_series(const QString& formula, t_s_dm& s = dm);

// Halves to even, exactly: num / den rounded to an integer (den > 0).
int64_t round_half_even(int64_t num, int64_t den);

// For the life of the scope, on the calling thread, omissions valued at the draw right after
// draws 1..count of `s` (its count when the scope is made) find the previous equal value through
// a table of the history made once per formula or code. The caller promises that draws 1..count
// do not change meanwhile; formulas that read later draws are walked the usual way.
class candidate_omissions;
class candidate_omission_scope {
public:
    explicit candidate_omission_scope(const t_s_dm& s);
    ~candidate_omission_scope();
    candidate_omission_scope(const candidate_omission_scope&) = delete;
    candidate_omission_scope& operator=(const candidate_omission_scope&) = delete;

private:
    std::unique_ptr<candidate_omissions> own_;
};

// A code resolved once against the table of codes, so a compiled formula values it without
// looking it up again.
struct zb_entry;
struct zb_ref {
    const zb_entry* entry = nullptr;  // nullptr: a custom code (when `custom` is set) or unknown
    QString custom;                   // the "c_…" code handed to the custom evaluators
};
zb_ref resolve_zb(QStringView code);
int32_t zb_value(const zb_ref& ref, t_s_dm& s);

