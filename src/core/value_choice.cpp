/*
 * Works out which values a choice dialog offers, where their squares and the groups below them go,
 * and which values pass a set of rules. Layout runs from clamp_choice_range through
 * choice_label_pos to layout_choice_form. Selection reads the typed bounds first, whole numbers
 * through the platform conversion and mean bounds as exact_decimal, then tests the values one by
 * one. reversed_rule_bounds is a separate check on the same rules that reports a reversed pair
 * without raising. The functions share no state.
 */
#include "core/value_choice.h"
#include "core/features.h"
#include "platform/convert.h"
#include "platform/platform_error.h"

#include <algorithm>
#include <cstdlib>

choice_range clamp_choice_range(int32_t start, int32_t end)
{
    // Clamping can hide a reversed pair: 200 and 190 both become 180, which would offer one value.
    // The test on the unclamped arguments turns that into 180..179, which is empty.
    choice_range r{std::clamp(start, 0, choice_label_max), std::clamp(end, 0, choice_label_max)};
    if (end < start)
        r.hi = r.lo - 1;
    return r;
}

QPoint choice_label_pos(int32_t v, int32_t lo)
{
    // With lo = 0, value 47 is in column 7 of row 2, at (215, 65). A v below lo would give
    // negative offsets, so callers pass v >= lo.
    return {(v - lo) % 20 * 30 + 5, (v - lo) / 20 * 30 + 5};
}

choice_form_layout layout_choice_form(choice_range r, bool with_group, int32_t group_height, int32_t oper_height)
{
    // For 0..180 the last square is in row 9, top 275, so whatever comes next starts at 315.
    const int32_t last_top = r.empty() ? 5 : choice_label_pos(r.hi, r.lo).y();
    choice_form_layout l;
    if (with_group) {
        l.group_top = last_top + 40;
        l.oper_top = l.group_top + group_height + 10;
    } else {
        l.oper_top = last_top + 40;
    }
    l.client_height = l.oper_top + oper_height + 10;
    return l;
}

// ---- exact decimals ----

exact_decimal::exact_decimal(const QString& text)
{
    // Blanks are dropped for parsing, while the error message quotes the text as it was given.
    const QString t = text.trimmed();
    const auto fail = [&text]() {
        throw platform::platform_error(QStringLiteral("“%1”不是有效的浮点数。").arg(text));
    };
    int i = 0;
    const int n = int(t.size());
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        negative_ = t[i++] == u'-';
    QString digits;  // mantissa digits without the point
    int point = -1;  // digits before the point
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c == u'.' && point < 0)
            point = int(digits.size());
        else
            break;
    }
    // A lone sign or point ends here, but "5." and ".5" pass because one digit on either side is
    // enough.
    if (digits.isEmpty())
        fail();
    if (point < 0)
        point = int(digits.size());
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        int32_t exponent = 0;
        // Past a few thousand places the value is beyond every mean anyway; the floating-point
        // reading overflows there as well.
        if (!platform::try_str_to_int(t.mid(i + 1), exponent) || std::abs(int64_t(exponent)) > 4932)
            fail();
        // The exponent just moves the point: "1.25e1" has digits 125 with the point after 1, then
        // after 2, giving 12 and 5.
        point += exponent;
        i = n;
    }
    if (i != n)
        fail();
    // Zeros are added where the point falls outside the digits: "5e-3" puts it at -2, so 5 becomes
    // 005 with the point at 0, and "5e2" becomes 500.
    if (point < 0) {
        digits = QString(-point, u'0') + digits;
        point = 0;
    } else if (point > digits.size()) {
        digits += QString(point - digits.size(), u'0');
    }
    int_digits_ = digits.left(point);
    frac_digits_ = digits.mid(point);
    // Both comparisons rely on this form: without leading zeros a longer whole part is the larger
    // one, and equal values have equal texts.
    while (!int_digits_.isEmpty() && int_digits_[0] == u'0')
        int_digits_.remove(0, 1);
    while (!frac_digits_.isEmpty() && frac_digits_.back() == u'0')
        frac_digits_.chop(1);
    // "-0" must count as plain zero, since the comparisons decide on differing signs before they
    // look at digits.
    if (int_digits_.isEmpty() && frac_digits_.isEmpty())
        negative_ = false;
}

int exact_decimal::compare_half(int64_t n) const
{
    // n / 2 written the same way: a whole part and a fraction of "" or "5".
    const bool n_negative = n < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive
    // counterpart does not fit the signed type.
    const uint64_t m = n_negative ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    const QString n_int = m / 2 == 0 ? QString() : QString::number(m / 2);
    const QString n_frac = m % 2 ? QStringLiteral("5") : QString();

    const int sign = negative_ ? -1 : 1;
    if (negative_ != n_negative)
        return sign;
    // For 12.5 against n = 25, the halves are "12" and "5", so all parts match and the result is
    // 0.
    int magnitude = 0;  // |this| against |n / 2|
    if (int_digits_.size() != n_int.size())
        magnitude = int_digits_.size() < n_int.size() ? -1 : 1;
    else if (const int c = int_digits_.compare(n_int); c != 0)
        magnitude = c < 0 ? -1 : 1;
    else if (const int f = frac_digits_.compare(n_frac); f != 0)
        magnitude = f < 0 ? -1 : 1;
    // Among negatives the larger magnitude is the smaller value: -3 against -5 / 2 has magnitude 1
    // and returns -1.
    return sign * magnitude;
}

int exact_decimal::compare(const exact_decimal& other) const
{
    if (negative_ != other.negative_)
        return negative_ ? -1 : 1;
    const int sign = negative_ ? -1 : 1;
    if (int_digits_.size() != other.int_digits_.size())
        return sign * (int_digits_.size() < other.int_digits_.size() ? -1 : 1);
    if (const int c = int_digits_.compare(other.int_digits_); c != 0)
        return sign * (c < 0 ? -1 : 1);
    // Without trailing zeros, fraction digits order as texts do.
    const int f = frac_digits_.compare(other.frac_digits_);
    return f == 0 ? 0 : sign * (f < 0 ? -1 : 1);
}

// ---- selection by rules ----

namespace {

bool has_both(const choice_rules::bounds& b)
{
    return !b.from.trimmed().isEmpty() && !b.to.trimmed().isEmpty();
}

} // namespace

choice_rules::bounds choice_rules::*reversed_rule_bounds(const choice_rules& rules)
{
    using member = choice_rules::bounds choice_rules::*;
    for (const member m : {&choice_rules::change, &choice_rules::qzfw, &choice_rules::twojz}) {
        const choice_rules::bounds& b = rules.*m;
        if (!b.on)
            continue;
        if (!has_both(b))
            return nullptr;
        try {
            // Equal bounds are not reversed; they accept a single value.
            const bool reversed = m == &choice_rules::twojz
                                      ? exact_decimal(b.from).compare(exact_decimal(b.to)) > 0
                                      : platform::str_to_int(b.from) > platform::str_to_int(b.to);
            if (reversed)
                return m;
        } catch (const platform::platform_error&) {
            return nullptr;
        }
    }
    return nullptr;
}

choice_selection select_by_rules(const choice_rules& rules, int32_t lo, int32_t hi, int32_t curvalue)
{
    choice_selection out;
    out.chosen.assign(size_t(std::max(0, hi - lo + 1)), 0);

    // The bounds are checked and read once before any value, in test order: a test that lacks a
    // bound stops the whole selection, so it is told once and nothing is chosen.
    struct bounded_test {
        const choice_rules::bounds& b;
        const char16_t* missing;
    };
    for (const bounded_test t : {bounded_test{rules.change, u"变化量未输入数据"}, bounded_test{rules.qzfw, u"取值范围未输入数据"},
                                 bounded_test{rules.twojz, u"二期均值未输入数据"}}) {
        if (t.b.on && !has_both(t.b)) {
            out.message = QString::fromUtf16(t.missing);
            return out;
        }
    }
    // Text left in the edits of a test that is off is never converted, so it cannot raise an
    // error.
    const auto whole = [](const choice_rules::bounds& b) {
        return b.on ? std::pair{int64_t(platform::str_to_int(b.from)), int64_t(platform::str_to_int(b.to))}
                    : std::pair{int64_t(0), int64_t(0)};
    };
    const auto [change_from, change_to] = whole(rules.change);
    const auto [qzfw_from, qzfw_to] = whole(rules.qzfw);
    const exact_decimal twojz_from(rules.twojz.on ? rules.twojz.from : QStringLiteral("0"));
    const exact_decimal twojz_to(rules.twojz.on ? rules.twojz.to : QStringLiteral("0"));

    for (int32_t v = lo; v <= hi; ++v) {
        if (rules.jo != choice_rules::parity::off && (v % 2 != 0) != (rules.jo == choice_rules::parity::odd))
            continue;
        if (rules.zh != choice_rules::primality::off && is_prime(v) != (rules.zh == choice_rules::primality::prime))
            continue;
        if (rules.ws && !rules.ws_text.contains(QString::number(v % 10)))
            continue;
        bool residues_pass = true;
        // With remainders 0 and 2 ticked for 3, checked is binary 101: 8 passes and 7 does not. A
        // divisor that is on with nothing ticked rejects every value.
        for (int32_t d = 3; d <= choice_rules::max_divisor && residues_pass; ++d)
            if (rules.ys[size_t(d)].on)
                residues_pass = (rules.ys[size_t(d)].checked >> (v % d)) & 1;
        if (!residues_pass)
            continue;
        // Widened to 64 bits before subtracting, so distant values cannot overflow.
        const int64_t distance = std::abs(int64_t(v) - curvalue);
        if (rules.change.on && (distance < change_from || distance > change_to))
            continue;
        if (rules.qzfw.on && (v < qzfw_from || v > qzfw_to))
            continue;
        // The mean (v + curvalue) / 2 is a whole or a half, so rounding it to one decimal changes
        // nothing; its bounds are compared with twice its value exactly.
        const int64_t twice_mean = int64_t(v) + curvalue;
        // For v = 10 and a current value of 15, twice the mean is 25; bounds 12.5 and 13 accept
        // it, as both ends are inclusive.
        if (rules.twojz.on && (twojz_from.compare_half(twice_mean) > 0 || twojz_to.compare_half(twice_mean) < 0))
            continue;
        out.chosen[size_t(v - lo)] = 1;
    }
    return out;
}
