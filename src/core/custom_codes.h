#pragma once
// Custom indicator codes: codes beginning with "c_" that carry their parameters in their own
// text ("c_cz_3", "c_fq_0_4_1", "c_3zbzh:z_num1%10|z_num2%10|z_num3%10:0" …). Each is valued
// at the current draw of the store it is given, which may be a stored draw, the prediction row
// or a candidate combination held as a temporary draw; the cursor is on that draw again when
// an evaluator returns.
#include "core/shared_state.h"
#include "core/u_s_dm.h"

#include <QStringView>
#include <cstdint>

// Value of a custom indicator code ("c_…") at the current draw of `s`; -999 when the code is
// not one the evaluators know. The code's prefix decides, at the start of the text: "c_cz",
// "c_hz", "c_xw_cz", "c_xw_hz", "c_ylz", "c_fq", "c_hnskhkn", "c_hnszhxt", "c_ys", "c_2zbzh",
// "c_3zbzh", each followed by one separator character and the parameters. The eight count codes
// (all but the determinant pattern and the two pattern codes) give their value's low byte.
// A numeric parameter that is not a decimal integer raises the platform conversion error.
// A code's text is parsed once and kept, so evaluating it again allocates nothing.
int32_t custom_code_value(QStringView code, t_s_dm& s);

// The evaluators behind the codes. Numeric parameters of the count and determinant codes are
// bytes; `sel` 0 asks for a count and any other value for a sum of the numbers taken.

// Pairs of the six main numbers whose absolute difference / sum is n.
int32_t zb_c_cz(uint8_t n, const t_s_dm& s = dm);
int32_t zb_c_hz(uint8_t n, const t_s_dm& s = dm);
// Pairs of a number of the previous draw with one of the current draw whose absolute
// difference / sum is n; at the first draw the draw itself stands for the previous one.
int32_t zb_c_xw_cz(uint8_t n, const t_s_dm& s = dm);
int32_t zb_c_xw_hz(uint8_t n, const t_s_dm& s = dm);
// Numbers whose omission (draws since they were last drawn before this one) is in lo..hi.
int32_t zb_c_ylz(uint8_t sel, uint8_t lo, uint8_t hi, const t_s_dm& s = dm);
// Numbers in zone k (1-based) of 1..red_max split into z zones; 0 when z is 0.
int32_t zb_c_fq(uint8_t sel, uint8_t z, uint8_t k, const t_s_dm& s = dm);
// Numbers n with n mod d = r; 0 when d is 0.
int32_t zb_c_ys(uint8_t sel, uint8_t d, uint8_t r, const t_s_dm& s = dm);
// Empty rows (sel 0), empty columns (sel 1 or above 2) or both (sel 2) of the main numbers laid
// out in `hns_filter_cells` with the given columns and rows; cells past the 100 hold nothing.
int32_t zb_c_hnskhkn(uint8_t sel, uint8_t columns, uint8_t rows, const t_s_dm& s = dm);
// Occupied rows (sel 0 or above 2), columns (sel 1) or rows then columns (sel 2) as bits, the
// first row or column the lowest; 0 when that needs more than 31 bits.
int32_t zb_c_hnszhxt(uint8_t sel, uint8_t columns, uint8_t rows, const t_s_dm& s = dm);
// Pattern value of type t of two or three formulas (see pattern_value); 0 when a formula fails
// at the current draw, -999 for a type that does not exist for that many formulas.
int32_t zb_c_2zbzh(QStringView f1, QStringView f2, int32_t t, t_s_dm& s = dm);
int32_t zb_c_3zbzh(QStringView f1, QStringView f2, QStringView f3, int32_t t, t_s_dm& s = dm);

// A promise, for the life of the scope and on the calling thread only, that draws 1..count of
// `s` (its count when the scope is made) do not change: the omission code valued at the draw
// right after them (the red filter's candidate) then reads every number's last appearance from
// a table made once, instead of walking the whole history for a number that was never drawn.
// Any other store or draw is valued the usual way.
class frozen_history_scope {
public:
    explicit frozen_history_scope(const t_s_dm& s);
    ~frozen_history_scope();
    frozen_history_scope(const frozen_history_scope&) = delete;
    frozen_history_scope& operator=(const frozen_history_scope&) = delete;
};
