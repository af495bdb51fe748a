#pragma once
// The 120 standard condition rows of the red filter, as one table, and what each row tests.
//
//  - cond_row_table(): every row in the order the sub-tab pages show them; cond_row_by_slot()
//    and cond_row_by_name() find one. The condition-set file, the report, the check against a
//    draw, the pickers and the widgets all read this table.
//  - literal_row_value(): a row's value at the current draw of a store, by the analysis core's
//    own features and omission/amplitude routines. It is the reference the fast per-run context
//    (combination/row_context.h) is tested against, and row_value() serves the condition check
//    on a stored draw.
//  - range_row_met(): the two range rows (标准差, 离散系数).
//  - picker_current_value(): the current value a row's picker hands to its value dialog, with
//    the cursor effects the pickers have always had.
#include "core/combination_stats.h"
#include "core/features.h"
#include "core/lists.h"
#include "core/u_s_dm.h"

#include <QString>
#include <QStringView>
#include <array>
#include <climits>
#include <cstdint>
#include <span>

// |a - b| in 32-bit wrap-around arithmetic: rows compare stored values of any size, and the
// difference of two far-apart ones must not be undefined.
inline int32_t wrap_abs_diff(int32_t a, int32_t b)
{
    const int32_t d = int32_t(uint32_t(a) - uint32_t(b));
    return d < 0 ? int32_t(0u - uint32_t(d)) : d;
}

// How a row's values are picked: A, B, C of the value dialogs.
enum class row_picker : uint8_t {
    none,      // a range row: two typed bounds instead of a list
    plain,     // A: the value dialog laid out without a current value
    value,     // B: the value dialog with a current value and its selection aids
    extended,  // C: the extended dialog (check list 0..2000)
};

// Where the current value handed to a B or C picker comes from.
enum class row_source : uint8_t {
    none,
    latest,  // the row's indicator at the last draw (the cursor is moved there and left)
    cursor,  // the row's indicator where the cursor stands (not moved)
    pair,    // |n_i - n_j| or n_i + n_j of latest_draw
    step,    // change of field k between the two newest draws (cursor left on the last draw)
    amp,     // getzf of the base indicator at the last draw (cursor left there)
    omis,    // getylz of the base indicator at the last draw (cursor left there)
};

// What a row tests.
enum class row_rule : uint8_t {
    feature,    // the feature `fn` of the current draw
    position,   // field a of the draw (1..6 the main numbers, 7 the seventh number)
    line_diff,  // |field a - field b|
    line_sum,   // field a + field b
    amplitude,  // getzf of the feature `fn`
    omission,   // getylz of the feature `fn`
    sd_range,   // σ of the six numbers within typed bounds
    cv_range,   // coefficient of variation within typed bounds (tenths of a percent, exactly)
};

// What one number adds to a candidate's sums and counts, a lane per sum: the six numbers' lane
// added up gives most row values (combination/row_context.h holds the lanes).
struct row_lanes {
    enum lane : uint8_t {
        l_value, l_tail, l_high_tail_sum, l_odd_sum, l_prime_sum, l_dxq_big_sum, l_dzxq_big_sum,
        l_dzxq_mid_sum, l_dzxq_small_sum, l_mod3_sum, l_mod4_sum, l_mod5_sum, l_route0_sum,
        l_route1_sum, l_route2_sum, l_big, l_odd, l_prime, l_zone1, l_zone2, l_zone3, l_mod3_0,
        l_mod4_0 = l_mod3_0 + 3, l_mod5_0 = l_mod4_0 + 4, l_high_tail = l_mod5_0 + 5, l_cold, l_warm,
        l_hot, l_repeat, l_neighbour, l_omission, lane_count
    };
};

// How the filter bounds a row over the combinations a part of one can still make, so that it
// skips those none of which meets the row (combination/row_pruning.h, which says what a kind
// provides there). r[0..5] are the six numbers ascending; a and b the row's fields less one.
enum class prune_kind : uint8_t {
    none,       // left to the test of the whole combination
    lane,       // the sum of `lane`, less that of `minus` where it has one
    lane_abs,   // |the sum of `lane` - its sum at the previous draw|
    lane_aver,  // (the sum of `lane` + 3) / 6
    lane_tail,  // the sum of `lane` % 10
    position,   // r[a]
    pos_sum,    // r[a] + r[b]
    pos_diff,   // r[a] - r[b], a > b
    pos_abs,    // |r[a] - the previous draw's r[a]|
    tails,      // distinct last digits
    pairs,      // neighbouring numbers (gaps of one)
    run,        // longest run of neighbouring numbers
    widest,     // widest gap, at least 1
    narrowest,  // narrowest gap
    gap_kinds,  // distinct gaps
    ac,         // distinct differences - 5
    class_pairs,  // neighbouring positions both of the class: the numbers with a count of 1 in
                  // `lane`, or with `outside` those without
    distance,   // largest distance to the previous draw
};
struct row_prune {
    prune_kind kind = prune_kind::none;
    uint8_t lane = row_lanes::l_value;
    uint8_t minus = row_lanes::lane_count;  // lane_count: none
    bool outside = false;
};

// A bound of a picker's range: a fixed number, or an offset from red_max.
struct row_bound {
    int16_t value = 0;
    bool from_red_max = false;
    constexpr int32_t at(int32_t pool) const { return from_red_max ? pool + value : value; }
};

struct cond_row {
    int32_t slot;         // 1..121 (37 has none): record of the condition-set file, miss code, report order
    int32_t list;         // value list in condlists; -1 for the range rows
    QStringView page;     // the sub-tab, "outer/inner" for pages inside an inner page control
    QStringView caption;  // caption of cb_X
    QStringView name;     // X: cb_X, e_X, b_X, cb_Xrc
    QStringView code;     // indicator code the picker puts in cur_zb_code; empty: none (left unchanged)
    row_picker picker;
    row_bound lo, hi;     // values offered by the picker
    row_source source;
    QStringView label;    // the label that starts the row's report line
    row_rule rule;
    feature_fn fn;        // the feature (feature rule) or base feature (amplitude, omission)
    uint8_t a, b;         // fields of the position, line and step rules
    row_prune prune;      // how the filter skips what cannot meet the row
    // The three rows of the seventh number: never shown, and a six-number candidate has no value
    // for them (they read the seventh number of a stored draw only).
    bool seventh;

    bool is_range() const { return picker == row_picker::none; }
    int32_t lo_at(int32_t pool) const { return lo.at(pool); }
    int32_t hi_at(int32_t pool) const { return hi.at(pool); }
};

constexpr int32_t cond_row_count = 120;
constexpr int32_t cond_slot_limit = 122;  // slots are 1..121; arrays indexed by slot use this size
constexpr int32_t cond_list_row_count = 118;

// Every row, in the layout order of the sub-tab pages (page after page, top to bottom).
std::span<const cond_row> cond_row_table();
// The row of a slot, or nullptr (slot 37, out of range).
const cond_row* cond_row_by_slot(int32_t slot);
// The row named X ("dsgs"), or nullptr.
const cond_row* cond_row_by_name(QStringView name);

// A row's value for every slot; slots without a value hold no_row_value.
using row_values = std::array<int32_t, cond_slot_limit>;
constexpr int32_t no_row_value = INT32_MIN;

// The value of a list row at the current draw of `s`, by the core's routines. Range rows give
// no_row_value. The cursor is left on the draw it was on.
int32_t literal_row_value(const cond_row& row, t_s_dm& s);

// The value a list row tests on the current draw of a store (the condition check against a
// stored draw). The rows of the seventh number read that draw's field 7. no_row_value for a
// slot without a list row.
int32_t row_value(int32_t slot, t_s_dm& s = dm);

// The six main numbers of the current draw of a store, as the range rows read them.
six_numbers current_numbers(const t_s_dm& s);

// Coefficient of variation in tenths of a percent: σ / m × 1000 rounded to an integer, exact
// halves to even, with σ and m the single-precision values of mean_sd. -1 when m is 0.
int32_t cv_tenths(const six_numbers& numbers);

// Whether six numbers meet a range row (slot 35 or 36) with the bounds lo..hi (both inclusive).
// 标准差: lo <= σ <= hi. 离散系数: 10 lo <= cv_tenths <= 10 hi, so a coefficient of exactly
// 15.0 % meets an upper bound of 15.
bool range_row_met(int32_t slot, const six_numbers& numbers, int32_t lo, int32_t hi);
// The same from the mean and σ of mean_sd, computed once for both rows.
bool range_row_met(int32_t slot, float mean, float sd, int32_t lo, int32_t hi);
int32_t cv_tenths(float mean, float sd);

// The literal values of all list rows for a candidate: the six numbers (ascending) stand as
// the newest draw of `s` (issue 9999998, only the issue and the numbers written) while every
// row is evaluated at it, then the draw is dropped again. The rows of the seventh number and
// the range rows give no_row_value. The store ends as it was, cursor included.
void literal_candidate_values(t_s_dm& s, const six_numbers& candidate, row_values& out);

// Everything the rows' routines may change about a store's cursor, to be put back at once.
struct cursor_snapshot {
    explicit cursor_snapshot(const t_s_dm& s);
    void restore(t_s_dm& s) const;
    int32_t current, keyfield, keyvalue;
    uint8_t state;
    bool bof, eof;
};

// Puts six numbers as the candidate draw at the end of a store and makes it current; the
// destructor drops it and puts the cursor back. Nothing is written to the draw file.
class candidate_draw {
public:
    candidate_draw(t_s_dm& s, const six_numbers& numbers);
    ~candidate_draw();
    candidate_draw(const candidate_draw&) = delete;
    candidate_draw& operator=(const candidate_draw&) = delete;

private:
    t_s_dm& s_;
    int32_t recno_;
    uint8_t state_;
};

// The text of a row's value edit: each value of the list in decimal followed by two blanks.
QString row_value_text(const tseqlist& values);

// The current value a B or C picker hands to its dialog, read from `s` (the latest, step, amp
// and omis kinds move the cursor to the last draw and leave it there; cursor reads where the
// cursor stands; pair reads latest_draw). 0 for an empty store and for rows without a source.
int32_t picker_current_value(const cond_row& row, t_s_dm& s = dm);
