#pragma once
// The formula language users type for their own indicators, kill-number and fixed-number
// formulas and filter conditions: integers, indicator codes, "[n]" offsets, parentheses, the
// operators + - * / % taken strictly from left to right, and the functions max, min, mid, abs,
// getylz, getzf, getylzzf and getzb.
//
// A text is read once into a compiled form (cached by text) that any evaluator then runs at any
// draw without allocating; running it gives exactly what reading the text there would give:
// the value, the message of the first fault, and the platform error for a division by zero,
// an offset that is not an integer or a literal beyond 32 bits.
#include "core/checks.h"
#include "core/shared_state.h"
#include "core/u_s_dm.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

// The parenthesis stack of an evaluator: two slots per open parenthesis (the accumulator and the
// code of the pending operator), so at most five parentheses can be open at once.
class tmystack {
public:
    static constexpr int32_t size = 11;

    void clear() { top = -1; }
    int32_t count() const { return top + 1; }
    bool has_room(int32_t n) const { return top + n < size; }
    // The caller checks has_room first; the stack never grows.
    void push(int32_t v)
    {
        VZ_CHECK(has_room(1), "a push is checked for room first");
        items[size_t(++top)] = v;
    }
    int32_t pop()
    {
        VZ_CHECK(top >= 0, "a pop matches an earlier push");
        return items[size_t(top--)];
    }

    std::array<int32_t, size> items{};
    int32_t top = -1;
};

// Operator codes as the parenthesis stack saves them.
enum : int32_t { op_none = 0, op_add = 1, op_sub = 2, op_mul = 3, op_div = 4, op_mod = 5 };

class compiled_formula;
using formula_ptr = std::shared_ptr<const compiled_formula>;

// The compiled form of a text, from a process-wide cache keyed by the text. Compiled forms are
// immutable, so evaluators on several threads may share one.
formula_ptr compile_formula(const QString& text);

// What one run of a compiled formula gave.
struct formula_outcome {
    bool ok = false;
    // False when the text failed the checks made before reading (empty, a blank, unbalanced
    // parentheses or brackets); the evaluation then reached no value at all.
    bool read = false;
    int32_t value = 0;               // the accumulator the reading reached (the result when ok)
    const QString* message = nullptr;  // the failure's message; nullptr when none is given
};

// Runs a compiled formula at the current draw of `s`; the cursor is back on that draw afterwards,
// also when the platform error is raised.
formula_outcome run_formula(const compiled_formula& f, t_s_dm& s);

// The value a formula stands for when it is used inside another routine that does not report
// failures: the accumulator it reached, 0 when it failed the checks before reading.
int32_t formula_value(const compiled_formula& f, t_s_dm& s);

// True when the text passes the checks made before reading and reads to its end without a
// fault; evaluating it may still raise.
bool formula_is_well_formed(const compiled_formula& f);

// True when the formula's value at a draw may depend on a later draw (a forward offset, or a
// pattern code, whose formulas are not looked into).
bool formula_reads_ahead(const compiled_formula& f);

// One formula evaluator. Reusable: every calc resets everything but `error`.
class tgs {
public:
    tgs() = default;

    // Evaluates `formula` at the current draw of `s`. True with `value` the result; false with the
    // reason in `error` (left as it was when the text starts with a character no item starts
    // with). On failure `value` holds the accumulator the reading had reached, and is left
    // untouched when the text failed the checks before reading. The cursor of `s` is back on its
    // draw when calc returns or raises; after an offset the store is left in key state.
    bool calc(const QString& formula, int32_t& value, t_s_dm& s = dm);
    bool calc(const compiled_formula& f, int32_t& value, t_s_dm& s = dm);

    QString text;        // the formula last evaluated
    int32_t start = 0;   // issue of the draw the last evaluation started on; offsets return here
    int32_t acc = 0;     // the accumulator: the value reached
    bool ok = false;     // result of the last evaluation
    QString error;       // message of the last failure; a later success does not clear it
    tmystack stack;

private:
    QString last_text_;
    formula_ptr last_;
};
