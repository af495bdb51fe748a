/*
 * Turns the draws of a store into number series, turns a series into columns of O and X marks, and
 * filters candidate values by the same kinds of test. A series from kline_series can go to
 * kline_range for its axis bounds and to signal_columns for its marks, where is_o decides each
 * mark. mark_text and is_red_text then deal with how a mark reads. On the filter side read_range
 * checks the typed limits and kept_values runs keeps over them. Nothing is stored between calls.
 */
#include "indicators/zbpxz_signal.h"

#include "core/features.h"
#include "platform/convert.h"
#include "platform/typed_range.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace zbpxz_signal {

namespace {

// |a - b| as a 32-bit value, wrapping like the rest of the program's arithmetic.
int32_t distance(int32_t a, int32_t b) { return int32_t(uint32_t(std::llabs(int64_t(a) - int64_t(b)))); }

// For each draw, counts the draws since its value last came, in one pass with a map from value to
// latest position. A value seen for the first time counts all draws before it. Values 5, 7, 5, 5
// give 0, 1, 1, 0. omission_at follows the same rule for a single draw, so the two must be changed
// together.
std::vector<int32_t> omissions(const t_s_dm& s)
{
    const int32_t n = s.recordcount();
    std::vector<int32_t> out(size_t(std::max(n, 0)));
    std::unordered_map<int32_t, int32_t> last_seen;
    last_seen.reserve(size_t(std::max(n, 0)));
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t v = s.record(i)[tdrawrec::value];
        // try_emplace leaves an existing entry alone, so it->second is still the previous position
        // here; it is moved on to i only after the count is taken.
        const auto [it, fresh] = last_seen.try_emplace(v, i);
        out[size_t(i - 1)] = fresh ? i - 1 : i - it->second - 1;
        it->second = i;
    }
    return out;
}

} // namespace

// Halves a non-negative sum with .5 going up: 7 gives 3 + 1 = 4, and 8 gives 4.
int64_t half_up(int64_t s) { return s / 2 + (s % 2 != 0 ? 1 : 0); }

int32_t omission_at(const t_s_dm& s, int32_t rec)
{
    // The cursor number of an emptied store names a slot that holds no draw.
    if (rec < 1 || rec > s.recordcount())
        return 0;
    const int32_t v = s.record(rec)[tdrawrec::value];
    // Searches backwards, so the nearest earlier equal value wins; without one the result is the
    // number of draws before rec.
    for (int32_t j = rec - 1; j >= 1; --j)
        if (s.record(j)[tdrawrec::value] == v)
            return rec - j - 1;
    return rec - 1;
}

// Gives one entry per draw, oldest first, entry i - 1 belonging to record i. divisor is used only
// for remainders and must not be 0 there.
std::vector<int32_t> kline_series(const t_s_dm& s, kline_kind kind, int32_t divisor)
{
    const int32_t n = s.recordcount();
    if (kind == kline_kind::omission || kind == kline_kind::omission_change) {
        std::vector<int32_t> om = omissions(s);
        if (kind == kline_kind::omission)
            return om;
        std::vector<int32_t> out(om.size());
        // The first omission has no predecessor and is compared with 0.
        for (size_t i = 0; i < om.size(); ++i)
            out[i] = distance(om[i], i == 0 ? 0 : om[i - 1]);
        return out;
    }
    std::vector<int32_t> out(size_t(std::max(n, 0)));
    // The first draw is measured against 0, so its change is the size of its own value.
    int32_t previous = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t v = s.record(i)[tdrawrec::value];
        int32_t k = v;
        switch (kind) {
        case kline_kind::change: k = distance(v, previous); break;
        case kline_kind::tail: k = v % 10; break;
        case kline_kind::remainder: k = v % divisor; break;
        default: break;
        }
        out[size_t(i - 1)] = k;
        // Keeps the raw value, not k, so the next change is between two draws and not between two
        // changes.
        previous = v;
    }
    return out;
}

kline_bounds kline_range(const std::vector<int32_t>& series, kline_kind kind, int32_t divisor, int32_t qzfrom,
                         int32_t qzto)
{
    kline_bounds b{99999, -99999};
    for (int32_t k : series) {
        b.min = std::min(b.min, k);
        b.max = std::max(b.max, k);
    }
    // A flat series would give an axis of no height, so it is widened: all 7 becomes 7 to 12.
    if (b.min == b.max)
        b.max = b.min + 5;
    // Tails, remainders and plain values have bounds known beforehand and ignore the observed
    // ones; changes and omissions use what the series holds.
    switch (kind) {
    case kline_kind::tail: return {0, 9};
    case kline_kind::remainder: return {0, divisor - 1};
    case kline_kind::plain: return {qzfrom, qzto};
    default: return b;
    }
}

QString kline_title(const QString& caption, kline_kind kind, const QString& divisor_text)
{
    switch (kind) {
    case kline_kind::plain: return caption + QStringLiteral("常规图");
    case kline_kind::change: return caption + QStringLiteral("振幅图");
    case kline_kind::omission: return caption + QStringLiteral("遗漏图");
    case kline_kind::omission_change: return caption + QStringLiteral("遗漏振幅图");
    case kline_kind::tail: return caption + QStringLiteral("尾数图");
    case kline_kind::remainder: break;
    }
    return caption + QStringLiteral("除") + divisor_text + QStringLiteral("余数图");
}

// An equal value counts as down, hence O. previous matters only for updown and threshold only for
// big_small.
bool is_o(signal_kind kind, int32_t k, int32_t previous, int32_t threshold)
{
    switch (kind) {
    case signal_kind::updown: return k <= previous;
    case signal_kind::odd_even: return k % 2 == 1;
    case signal_kind::prime: return is_prime(k);
    case signal_kind::big_small: break;
    }
    return k >= threshold;
}

// Equal marks run down a column of five rows; a change of mark or a sixth equal mark opens the
// next column. Seven O in a row fill column 1 and two rows of column 2. Column 0 stays unused.
// issues must be as long as klines.
std::vector<signal_column> signal_columns(const std::vector<int32_t>& issues, const std::vector<int32_t>& klines,
                                          signal_kind kind, int32_t threshold)
{
    std::vector<signal_column> cols(2);
    if (klines.empty())
        return cols;
    size_t c = 1;
    int r = 0;
    // The run starts as O with no rows, so a first O lands in column 1, while a first X opens
    // column 2.
    bool m = true;
    // The first value is compared with itself, so under updown the first mark is O.
    int32_t p = klines.front();
    for (size_t i = 0; i < klines.size(); ++i) {
        const bool s = is_o(kind, klines[i], p, threshold);
        if (s == m) {
            if (++r > 5) {
                ++c;
                r = 1;
            }
        } else {
            ++c;
            r = 1;
            m = s;
        }
        if (c >= cols.size())
            cols.resize(c + 1);
        // A column carries the issue of its top mark.
        if (r == 1)
            cols[c].issue = issues[i];
        cols[c].marks[size_t(r - 1)] = s ? 1 : 2;
        p = klines[i];
    }
    return cols;
}

QString mark_text(signal_kind kind, bool o, const QString& representation)
{
    if (representation == QStringLiteral("符号表示"))
        return o ? QStringLiteral("O") : QStringLiteral("X");
    if (representation != QStringLiteral("文字表示"))
        return QString();
    // Rows are indexed by the numeric value of signal_kind and must follow its order; the first
    // word in each is the one for O.
    static const char16_t* const words[4][2] = {{u"降", u"升"}, {u"奇", u"偶"}, {u"质", u"合"}, {u"大", u"小"}};
    return QString::fromUtf16(words[size_t(kind)][o ? 0 : 1]);
}

bool is_red_text(const QString& text)
{
    // These are O and the O words of mark_text, so a word changed there has to be changed here
    // too.
    for (const char16_t* red : {u"O", u"降", u"奇", u"质", u"大"})
        if (text == QString::fromUtf16(red))
            return true;
    return false;
}

QString wrap_expression(const QString& e, kline_kind kind, const QString& divisor_text)
{
    switch (kind) {
    case kline_kind::change: return QStringLiteral("getzf(") + e + QStringLiteral(")");
    case kline_kind::omission: return QStringLiteral("getylz(") + e + QStringLiteral(")");
    case kline_kind::omission_change: return QStringLiteral("getylzzf(") + e + QStringLiteral(")");
    case kline_kind::tail: return e + QStringLiteral("%10");
    case kline_kind::remainder: return e + QStringLiteral("%") + divisor_text.trimmed();
    case kline_kind::plain: break;
    }
    return e;
}

// The tests switched on must all pass, and with none switched on every value is kept. As in is_o,
// a value equal to ref counts as down.
bool keeps(int32_t v, int32_t ref, const value_tests& t)
{
    if (t.updown && (t.up ? !(v > ref) : !(v <= ref)))
        return false;
    if (t.odd_even && (t.odd ? v % 2 == 0 : v % 2 == 1))
        return false;
    if (t.prime_test && is_prime(v) != t.prime)
        return false;
    return true;
}

// An empty result means the range is accepted; otherwise it is the message to show. lo and hi are
// left untouched when a text is empty, but are already set when a later check refuses.
QString read_range(const QString& from_text, const QString& to_text, int32_t& lo, int32_t& hi)
{
    const QString a = from_text.trimmed(), b = to_text.trimmed();
    if (a.isEmpty() || b.isEmpty())
        return QStringLiteral("取值范围不能为空");
    lo = platform::str_to_int(a);
    hi = platform::str_to_int(b);
    if (hi < lo)
        return platform::reversed_range_message();
    // Widened to 64 bits because the count of a very wide range does not fit in 32.
    if (int64_t(hi) - lo + 1 > transfer_room)
        return QStringLiteral("取值范围最多包含%1个值，请缩小取值范围").arg(transfer_room);
    return QString();
}

std::vector<int32_t> kept_values(int32_t lo, int32_t hi, int32_t ref, const value_tests& t)
{
    std::vector<int32_t> out;
    // The 64-bit counter lets the loop end when hi is the largest 32-bit value. Results come in
    // ascending order.
    for (int64_t v = lo; v <= hi; ++v)
        if (keeps(int32_t(v), ref, t))
            out.push_back(int32_t(v));
    return out;
}

} // namespace zbpxz_signal
