/*
 * Finds which special numbers from 1 up to a limit meet a set of chosen conditions. A fixed table
 * describes the conditions, and holds judges one number against one of them. run_blue_filter
 * appends a candidate draw to the store and writes one number after another into it, so that
 * functions reading the store meet the number as part of a draw. The bounds of the mean rows are
 * decimals kept as integers with a scale, and are compared with the mean in tenths without
 * floating point.
 */
#include "combination/blue_filter.h"

#include "core/evaluation.h"
#include "core/features.h"
#include "core/formatting.h"
#include "core/prediction.h"

#include <QStringLiteral>

namespace {

// Codes must run from 1 without gaps, since holds and blue_cond_label find a row at index code -
// 1.
const std::array<blue_cond_spec, blue_cond_count> table = {{
    {1, "jo", "奇偶", blue_rule::odd_even, 0, 0, "奇数|偶数", "", "            奇偶"},
    {2, "zh", "质数合数", blue_rule::prime, 0, 0, "质数|合数", "", "            质合"},
    {3, "dxq", "大小区", blue_rule::zone, 0, 0, "小数区|大数区", "", "           大小区"},
    {4, "c3ys", "除三余数", blue_rule::residue, 3, 45, "", "", "          除三余数"},
    {5, "c4ys", "除四余数", blue_rule::residue, 4, 46, "", "", "          除四余数"},
    {6, "c5ys", "除五余数", blue_rule::residue, 5, 47, "", "", "          除五余数"},
    {7, "zf", "绝对振幅", blue_rule::amplitude, 0, 48, "", "", "           蓝号振幅"},
    {8, "yl", "遗漏值", blue_rule::omission, 0, 49, "", "", "           蓝号遗漏"},
    {9, "twojz", "二期均值", blue_rule::mean, 2, 0, "", "e_", "         二期均值"},
    {10, "threejz", "三期均值", blue_rule::mean, 3, 0, "", "e_", "           三期均值"},
    {11, "fourjz", "四期均值", blue_rule::mean, 4, 0, "", "e_", "         四期均值"},
    {12, "fivejz", "五期均值", blue_rule::mean, 5, 0, "", "me_", "           五期均值"},
    {13, "tenjz", "十期均值", blue_rule::mean, 10, 0, "", "me_", "           十期均值"},
}};

bool in_list(const tseqlist* list, int32_t v)
{
    // A null list counts as an empty one: the row passes whatever the value. The entries are
    // numbered from 1.
    if (!list || list->count() == 0)
        return true;
    for (int32_t i = 1; i <= list->count(); ++i)
        if (list->get(i) == v)
            return true;
    return false;
}

// True when b, as the special number of the current (candidate) draw, meets the condition.
bool holds(const blue_condition& c, t_s_dm& store, int32_t candidate, int32_t b, int32_t blue_max)
{
    // The index needs no range check here, because run_blue_filter calls this only after matching
    // c.code with the code of a table row.
    const blue_cond_spec& s = table[size_t(c.code - 1)];
    switch (s.rule) {
    case blue_rule::odd_even:
        if (c.choice == QStringLiteral("奇数"))
            return b % 2 != 0;
        if (c.choice == QStringLiteral("偶数"))
            return b % 2 == 0;
        // Any other text, an empty choice for instance, restricts nothing; the prime and zone rows
        // do the same.
        return true;
    case blue_rule::prime:
        if (c.choice == QStringLiteral("质数"))
            return is_prime(b);
        if (c.choice == QStringLiteral("合数"))
            return !is_prime(b);
        return true;
    case blue_rule::zone:
        // With blue_max 16 the zones are 1..8 and 9..16. An odd limit gives the middle number to
        // the large zone: 15 splits into 1..7 and 8..15.
        if (c.choice == QStringLiteral("小数区"))
            return b <= blue_max / 2;
        if (c.choice == QStringLiteral("大数区"))
            return b > blue_max / 2;
        return true;
    case blue_rule::residue:
        return in_list(c.list, b % s.param);
    case blue_rule::amplitude:
        // The value is taken from the store and not from b, so b must already stand in the
        // candidate record. The omission row relies on the same.
        return in_list(c.list, getzf_fn(zb_f_num1, store));
    case blue_rule::omission:
        return in_list(c.list, getylz_fn(zb_f_num1, store));
    case blue_rule::mean: {
        const int64_t m = blue_mean_tenths(store, candidate, b, s.param);
        // Both bounds are inclusive: a mean of 8.5 arrives as 85 and passes a row set from 8.5 to
        // 8.5.
        return compare_tenths(m, c.from) >= 0 && compare_tenths(m, c.to) <= 0;
    }
    }
    return true;
}

} // namespace

const std::array<blue_cond_spec, blue_cond_count>& blue_cond_table() { return table; }

QString blue_cond_label(int32_t code)
{
    return code >= 1 && code <= blue_cond_count ? QString::fromUtf8(table[size_t(code - 1)].label) : QString();
}

std::optional<decimal_value> parse_decimal(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    decimal_value d;
    int significant = 0, digits_seen = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'.' && !point) {
            point = true;
            continue;
        }
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        ++digits_seen;
        const int v = ch.unicode() - u'0';
        // Leading zeros are not significant, but behind the point they still move the scale: 0.05
        // ends as digits 5, scale 2.
        if (d.digits == 0 && v == 0) {
            if (point)
                ++d.scale;
            continue;
        }
        // Fifteen digits stay well inside int64_t. Zeros after the first non-zero digit count too,
        // so a 1 followed by fifteen zeros is refused.
        if (++significant > 15)
            return std::nullopt;
        d.digits = d.digits * 10 + v;
        if (point)
            ++d.scale;
    }
    if (digits_seen == 0)
        return std::nullopt;
    // Trailing zeros after the point say nothing; dropping them keeps the scale small.
    while (d.scale > 0 && d.digits % 10 == 0 && d.digits != 0) {
        d.digits /= 10;
        --d.scale;
    }
    // Gives zero a single form: 0.00 arrives here with scale 2, which the loop above leaves alone.
    if (d.digits == 0)
        d.scale = 0;
    if (negative)
        d.digits = -d.digits;
    return d;
}

int compare_decimals(const decimal_value& a, const decimal_value& b)
{
    // Both at the larger scale, in 128 bits.
    const int32_t scale = std::max(a.scale, b.scale);
    // Brings a number up to the common scale: for 12.5 against 12.55 the digits 125 become 1250,
    // which is then compared with 1255.
    const auto scaled = [scale](const decimal_value& d) {
        __int128 v = d.digits;
        for (int32_t i = d.scale; i < scale; ++i)
            v *= 10;
        return v;
    };
    const __int128 left = scaled(a), right = scaled(b);
    return left < right ? -1 : left > right ? 1 : 0;
}

int compare_tenths(int64_t tenths, const decimal_value& d) { return compare_decimals({tenths, 1}, d); }

int64_t blue_mean_tenths(const t_s_dm& store, int32_t candidate, int32_t b, int32_t k)
{
    int64_t sum = b;
    for (int32_t j = 1; j < k && candidate - j >= 1; ++j)
        sum += store.record(candidate - j)[tdrawrec::blue];
    // Multiplying before the division keeps the tenth: three draws summing to 16 give 160 / 3, so
    // 53. A sum of 17 over four draws is 42.5 tenths and rounds to the even 42.
    return round_half_even(sum * 10, k);
}

blue_filter_result run_blue_filter(t_s_dm& store, const std::vector<blue_condition>& conditions,
                                   std::optional<int32_t> miss_bound, int32_t blue_max)
{
    blue_filter_result out;
    // The arrays indexed by the number itself have 41 entries, with 0 unused, so 40 is the largest
    // number they can take. A negative limit becomes 0 and gives an empty result.
    blue_max = std::clamp(blue_max, 0, 40);
    // Declared first, so the cursor comes back after the candidate has gone. The candidate was
    // never in the file, so it leaves memory only, whatever the file allows; a stored row the
    // caller could not remove is out of the way meanwhile and back as the file holds it.
    cursor_keeper keep(store);
    const pseudo_rows_aside candidate_only(store);
    store.append();
    store.edit();
    for (int i = 0; i < tdrawrec::field_count; ++i)
        store.setfieldvalue(i, 0);
    // Must follow the loop, which sets the issue to 0 along with the other fields.
    store.setfieldvalue(tdrawrec::issue, prediction_issue);
    const int32_t candidate = store.recordcount();

    std::array<bool, 41> allowed{};
    for (int32_t b = 1; b <= blue_max; ++b)
        allowed[size_t(b)] = true;
    for (int32_t b = 1; b <= blue_max; ++b) {
        int32_t misses = 0;
        // Goes back to the candidate for each number, so the write below lands there wherever the
        // previous tests left the cursor.
        store.last();
        store.edit();
        store.setfieldvalue(tdrawrec::blue, b);
        // The table is the outer loop so that the order of the caller's conditions does not
        // matter: if rows 2 and 7 both miss tolerably, the recorded code is 7.
        for (const blue_cond_spec& s : table)
            for (const blue_condition& c : conditions) {
                if (c.code != s.code || holds(c, store, candidate, b, blue_max))
                    continue;
                if (c.tolerant) {
                    out.codes[size_t(b)] = uint8_t(c.code);
                    ++misses;
                } else {
                    allowed[size_t(b)] = false;
                }
            }
        // With a bound of 1, one tolerated miss is accepted and two drop the number. Without a
        // bound, tolerated misses only leave their code.
        if (miss_bound && misses > *miss_bound)
            allowed[size_t(b)] = false;
    }
    for (int32_t b = 1; b <= blue_max; ++b)
        if (allowed[size_t(b)])
            out.numbers.push_back(uint8_t(b));
    return out;
}

QString blue_result_line(int32_t b, int32_t code) { return inttostr2(b) + blue_cond_label(code); }
