#pragma once
// The rules of the two value-choice dialogs without their widgets: where each value's square of
// the labelled dialog goes and what follows it, and which values a selection by rules keeps.
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The labelled dialog has one square for each value 0..180.
constexpr int32_t choice_label_max = 180;

// The values a dialog offers, lo..hi; empty when hi < lo.
struct choice_range {
    int32_t lo = 0;
    int32_t hi = -1;
    bool empty() const { return hi < lo; }
    bool contains(int32_t v) const { return v >= lo && v <= hi; }
};

// A caller's start and end for the labelled dialog: both clamped into 0..180, and an end below
// the start offers nothing.
choice_range clamp_choice_range(int32_t start, int32_t end);

// Top left of value v's square: rows of 20 on a 30-pixel grid, the first offered value at (5, 5).
QPoint choice_label_pos(int32_t v, int32_t lo);

// Where the labelled dialog's groups go below its squares.
struct choice_form_layout {
    int32_t group_top = -1;  // the rule group's top; -1 when it is hidden
    int32_t oper_top = 0;    // the button row's top
    int32_t client_height = 0;
};

// The rule group starts 40 pixels below the top of the last offered square and the button row
// 10 below the group; without the group the button row takes its place. The client ends 10
// below the button row. An empty range lays the groups out as if one square stood at the top.
choice_form_layout layout_choice_form(choice_range r, bool with_group, int32_t group_height,
                                      int32_t oper_height);

// The tests of 按条件选择 as the dialog's controls hold them. Bounds are the edits' texts; they
// are read only when their test is on.
struct choice_rules {
    enum class parity : uint8_t { off, odd, even };
    enum class primality : uint8_t { off, prime, composite };

    struct residues {
        bool on = false;
        uint16_t checked = 0;  // bit k: the remainder k is accepted
    };
    struct bounds {
        bool on = false;
        QString from;
        QString to;
    };

    static constexpr int32_t max_divisor = 9;

    parity jo = parity::off;            // 奇偶
    primality zh = primality::off;      // 质合
    bool ws = false;                    // 尾数
    QString ws_text;                    // the tail digits accepted, as typed
    std::array<residues, max_divisor + 1> ys{};  // 除N余数 at index N, N = 3..9
    bounds change;                      // 振幅: distance from the current value, whole numbers
    bounds qzfw;                        // 取值范围: whole numbers
    bounds twojz;                       // 二期均值: mean with the current value, decimal numbers
};

struct choice_selection {
    std::vector<uint8_t> chosen;  // chosen[v - lo] for v = lo..hi
    QString message;              // why nothing was chosen, when a test lacks a bound
};

// The values of lo..hi that pass every test that is on (all of them when none is). A test whose
// bound is empty chooses nothing and says so in `message` ("变化量未输入数据", "取值范围未输入数据",
// "二期均值未输入数据", the first in test order). A bound that is not a number raises the platform
// conversion error, so the selection is abandoned before anything is chosen.
choice_selection select_by_rules(const choice_rules& rules, int32_t lo, int32_t hi, int32_t curvalue);

// The first bounded test (in test order) whose typed lower bound lies above its upper bound, so
// the selection can be refused before anything is unchosen: the member of `choice_rules` it is,
// or null. A test that is off, lacks a bound, or comes after one that lacks a bound, and bounds
// that are no numbers, are left to select_by_rules, which tells them.
choice_rules::bounds choice_rules::*reversed_rule_bounds(const choice_rules& rules);

// A decimal number exactly as typed (blanks around it, sign, digits with one optional point, an
// optional exponent): 2 × the value compared with a whole number, which is how a mean of two
// whole numbers, always a whole or a half, meets its bounds with no binary rounding.
// Raises the platform conversion error for any other text.
class exact_decimal {
public:
    explicit exact_decimal(const QString& text);
    // Negative, zero or positive as this value is below, at or above n / 2.
    int compare_half(int64_t n) const;
    // Negative, zero or positive as this value is below, at or above `other`.
    int compare(const exact_decimal& other) const;

private:
    bool negative_ = false;
    QString int_digits_;   // no leading zeros; empty for 0
    QString frac_digits_;  // no trailing zeros
};
