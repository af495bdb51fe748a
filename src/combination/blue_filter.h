#pragma once
// The special-number filter without its window: the thirteen conditions in the order they are
// evaluated, the decimal bounds of the mean rows, and the run over 1..blue_max on a candidate
// draw appended after the last real draw.
#include "core/lists.h"
#include "core/u_s_dm.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

enum class blue_rule : uint8_t { odd_even, prime, zone, residue, amplitude, omission, mean };

// One condition row. Its widgets are named from `name`: cb_blue<name>, cb_blue<name>rc, and
// combo_blue<name> (choice rows), e_blue<name> with b_blue<name> (list rows) or
// <edit_prefix>blue<name>from / …to (mean rows).
struct blue_cond_spec {
    int32_t code;          // 1..13: the order of evaluation and what a tolerated miss records
    const char* name;
    const char* caption;
    blue_rule rule;
    int32_t param;         // the modulus (residues), the draws averaged (means), else 0
    int32_t list;          // the condlists entry of a list row, else 0
    const char* choices;   // the combo items of a choice row, separated by '|'
    const char* edit_prefix;  // "e_" or "me_" for mean rows
    const char* label;     // shown after a number whose last tolerated miss this was
};

constexpr int32_t blue_cond_count = 13;
const std::array<blue_cond_spec, blue_cond_count>& blue_cond_table();
// The label of a code 1..13; empty for 0 or anything else.
QString blue_cond_label(int32_t code);

// A decimal number as typed: digits / 10^scale, exactly.
struct decimal_value {
    int64_t digits = 0;
    int32_t scale = 0;
};
// Optional sign, digits, optional point and digits (at least one digit), blanks around
// ignored. At most 15 significant digits; anything else is no decimal number.
std::optional<decimal_value> parse_decimal(QStringView text);
// -1, 0 or 1 as tenths/10 is below, equal to or above d.
int compare_tenths(int64_t tenths, const decimal_value& d);
// -1, 0 or 1 as a lies below, at or above b, exactly (at most 15 digits each: the numbers at
// the larger scale fit 128 bits).
int compare_decimals(const decimal_value& a, const decimal_value& b);

// The mean over k draws ending with the special number b of the candidate draw at record
// `candidate` of `store`: (b + the special numbers of the k - 1 draws before it) / k, divided by
// k also when fewer draws exist, in tenths rounded halves to even.
int64_t blue_mean_tenths(const t_s_dm& store, int32_t candidate, int32_t b, int32_t k);

// A checked row with what it was set to.
struct blue_condition {
    int32_t code = 0;
    bool tolerant = false;
    QString choice;                // choice rows: the combo text
    const tseqlist* list = nullptr;  // list rows: an empty list tests nothing
    decimal_value from, to;        // mean rows
};

struct blue_filter_result {
    std::vector<uint8_t> numbers;            // ascending
    std::array<uint8_t, 41> codes{};         // per number, the code of its last tolerated miss
};

// Appends the candidate draw (issue 9999999, every field but the special number 0) after the
// newest real draw, tests every b in 1..blue_max (at most 40) against the conditions in table
// order and drops the candidate from memory again, also when a platform error passes through;
// nothing is saved. A number is kept when every untolerated condition holds and, with a miss
// bound, it has no more tolerated misses than the bound. A prediction row still stored (its
// removal refused) is never taken for a draw: it is out of memory for the run and back after it.
blue_filter_result run_blue_filter(t_s_dm& store, const std::vector<blue_condition>& conditions,
                                   std::optional<int32_t> miss_bound, int32_t blue_max);

// The result line of a number: two digits, then the label of its code.
QString blue_result_line(int32_t b, int32_t code);
