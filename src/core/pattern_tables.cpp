/*
 * Turns the values of two or three combined indicators into a single pattern number and supplies
 * the text printed for it. For the paired types, pattern_value classifies each value through
 * pattern_class, then packs the classes as base-k digits (ordered) or sorts them and looks up
 * their position (unordered); the remaining types go to the v3_ features or to comparisons with
 * the previous draw. The name tables are built at start-up by enumerating the same combinations in
 * the same order, so a pattern number is directly an index into its table. Changing a class code,
 * a lookup or an enumeration order therefore means changing its counterpart too.
 */
#include "core/pattern_tables.h"

#include "core/features.h"

#include <algorithm>

namespace {

// Signed overflow is undefined in C++, so the helpers calculate in uint32_t, where wrapping is
// defined, and convert back. INT32_MAX plus 1 gives INT32_MIN here.
int32_t wadd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t wsub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
// INT32_MIN has no positive counterpart in 32 bits and comes back unchanged, so the result can be
// negative for that one input.
int32_t wabs(int32_t a) { return a < 0 ? int32_t(0u - uint32_t(a)) : a; }
int32_t wsum(int32_t a, int32_t b, int32_t c) { return wadd(wadd(a, b), c); }

// The truncating remainder, moved into 0..m-1 when negative.
int32_t residue(int32_t v, int32_t m)
{
    // C++ gives the remainder the sign of v, so -5 % 3 is -2 and becomes 1. The correction relies
    // on m being positive; the callers pass 2 or 3.
    const int32_t r = v % m;
    return r < 0 ? r + m : r;
}

bool any_equal(int32_t v, std::span<const int32_t> values)
{
    return std::find(values.begin(), values.end(), v) != values.end();
}

bool any_neighbour(int32_t v, std::span<const int32_t> values)
{
    // The differences are taken in 64 bits so that values at opposite ends of the int32_t range
    // cannot overflow. An equal value does not count as a neighbour, and an empty list has none.
    return std::any_of(values.begin(), values.end(),
                       [v](int32_t p) { return int64_t(v) - p == 1 || p - int64_t(v) == 1; });
}

// Index of a class code in the lookup of the unordered types, -999 when absent (no value
// produces that: every class lies in range).
template <size_t N>
int32_t index_of(const std::array<int32_t, N>& table, int32_t code)
{
    const auto it = std::find(table.begin(), table.end(), code);
    return it == table.end() ? pattern_unknown : int32_t(it - table.begin());
}

// Each entry is a sorted class combination written as decimal digits, and its position is the
// pattern value. The order must stay that of the nested loops in unordered_names, because the
// position also selects the name: classes 0, 2, 2 give code 22, at index 5 of three_of_three.
constexpr std::array<int32_t, 6> two_of_three{0, 1, 2, 11, 12, 22};
constexpr std::array<int32_t, 4> three_of_two{0, 1, 11, 111};
constexpr std::array<int32_t, 10> three_of_three{0, 1, 2, 11, 12, 22, 111, 112, 122, 222};

// Same-position inheritance: positions whose class equals that of the previous draw.
template <typename F>
int32_t same_position(std::span<const int32_t> cur, std::span<const int32_t> prev, F&& same)
{
    int32_t n = 0;
    // Stops at the shorter list, so an empty previous draw counts as no inheritance and gives 0.
    for (size_t k = 0; k < cur.size() && k < prev.size(); ++k)
        if (same(cur[k], prev[k]))
            ++n;
    return n;
}

} // namespace

bool pattern_reads_previous(int32_t t)
{
    // Must agree with pattern_value: 10 to 13 are the rep and nbr pairs, 17 counts repeated
    // values, and 26 to 30 compare position by position. A new type that uses prev has to be added
    // here as well.
    return (t >= 10 && t <= 13) || t == 17 || (t >= 26 && t <= 30);
}

// Only the rep class looks at prev2, in both its ordered and unordered type.
bool pattern_reads_two_back(int32_t t) { return t == 10 || t == 11; }

int32_t pattern_class(pattern_kind k, int32_t v, std::span<const int32_t> prev,
                      std::span<const int32_t> prev2)
{
    switch (k) {
    case pattern_kind::oe:
        return residue(v, 2);
    case pattern_kind::pc:
        return is_prime(v) ? 1 : 0;
    case pattern_kind::bs:
        // The remainder keeps the sign of v, so a negative value has a tail of 0 or below and
        // lands in class 0. For sml the same effect puts it below 3.
        return v % 10 >= 5 ? 1 : 0;
    case pattern_kind::sml: {
        const int32_t tail = v % 10;
        return tail < 3 ? 0 : tail < 6 ? 1 : 2;
    }
    case pattern_kind::mod3:
        return residue(v, 3);
    // With both earlier lists empty this falls through to 2, and nbr with an empty prev gives 1,
    // so a missing earlier draw still yields a valid class.
    case pattern_kind::rep:
        // Numbered 复 0, 隔 1, 中 2, tested in that order.
        return any_equal(v, prev) ? 0 : any_equal(v, prev2) ? 1 : 2;
    case pattern_kind::nbr:
        // Numbered 邻 0, 孤 1, 传 2, but 传 is tested first: a repeated value is never 邻.
        return any_equal(v, prev) ? 2 : any_neighbour(v, prev) ? 0 : 1;
    }
    return pattern_unknown;
}

int32_t pattern_value(int32_t t, std::span<const int32_t> cur, std::span<const int32_t> prev,
                      std::span<const int32_t> prev2)
{
    const size_t n = cur.size();
    // This check has to precede the type check, which treats every count other than 2 as three
    // values. Together they guarantee that types from 14 up arrive with exactly three values, so
    // cur[2] can be read further down.
    if (n != 2 && n != 3)
        return pattern_unknown;
    if (t < 0 || t >= (n == 2 ? pattern_types_two : pattern_types_three))
        return pattern_unknown;

    if (t < pattern_types_two) {
        const pattern_kind kind = pattern_kind_of(t);
        const int32_t classes = pattern_class_count(kind);
        std::array<int32_t, 3> c{};
        for (size_t i = 0; i < n; ++i)
            c[i] = pattern_class(kind, cur[i], prev, prev2);
        // Even types keep the order, with the first value as the most significant digit. Three sml
        // classes 2, 0, 1 give (2 * 3 + 0) * 3 + 1 = 19, which ordered_names decodes back to 大小中.
        if (t % 2 == 0)
            return n == 2 ? c[0] * classes + c[1] : (c[0] * classes + c[1]) * classes + c[2];
        // Sorting makes the result independent of the order of the values. Only the first n slots
        // take part; with two values the third slot is an unused zero that would otherwise move to
        // the front and displace a real class.
        std::sort(c.begin(), c.begin() + ptrdiff_t(n));
        if (classes == 2)
            return n == 2 ? c[0] + c[1] : index_of(three_of_two, c[0] * 100 + c[1] * 10 + c[2]);
        // Sorted classes are written as decimal digits and looked up: 2, 0, 2 becomes 0, 2, 2,
        // code 22, index 5, named 一小两大.
        return n == 2 ? index_of(two_of_three, c[0] * 10 + c[1])
                      : index_of(three_of_three, c[0] * 100 + c[1] * 10 + c[2]);
    }

    const int32_t a = cur[0], b = cur[1], c = cur[2];
    switch (t) {
    case 14: return v3_id(a, b, c);
    case 15: return v3_weighted(a, b, c);
    case 16: return v3_ac(a, b, c);
    // Each position is tested on its own, so equal current values count separately: 5, 5, 1
    // against a previous draw containing 5 but not 1 gives 2.
    case 17: return int32_t(any_equal(a, prev)) + any_equal(b, prev) + any_equal(c, prev);
    case 18: return v3_codedist(a, b, c);
    case 19: return v3_span(a, b, c);
    case 20: return v3_avg(a, b, c);
    case 21: return v3_max(a, b, c);
    case 22: return v3_mid(a, b, c);
    case 23: return v3_min(a, b, c);
    case 24: return v3_sum(a, b, c);
    case 25: return v3_sumtail(a, b, c);
    case 26: return same_position(cur, prev, [](int32_t x, int32_t y) { return residue(x, 2) == residue(y, 2); });
    case 27: return same_position(cur, prev, [](int32_t x, int32_t y) { return is_prime(x) == is_prime(y); });
    case 28: return same_position(cur, prev, [](int32_t x, int32_t y) { return residue(x, 3) == residue(y, 3); });
    // Uses the same tail split as the bs class, so negative values count as small here too.
    case 29: return same_position(cur, prev, [](int32_t x, int32_t y) { return (x % 10 < 5) == (y % 10 < 5); });
    case 30: return same_position(cur, prev, [](int32_t x, int32_t y) { return x == y; });
    }
    return pattern_unknown;
}

// For 1, 5, 3 the gaps are 4 and 2, giving 2.
int32_t v3_id(int32_t a, int32_t b, int32_t c) { return wabs(wsub(wabs(wsub(a, b)), wabs(wsub(b, c)))); }

int32_t v3_weighted(int32_t a, int32_t b, int32_t c)
{
    return wadd(wadd(a, int32_t(uint32_t(b) * 2u)), int32_t(uint32_t(c) * 3u));
}

int32_t v3_ac(int32_t a, int32_t b, int32_t c)
{
    const int32_t d1 = wabs(wsub(a, b)), d2 = wabs(wsub(b, c)), d3 = wabs(wsub(a, c));
    // Starts at one distinct gap and adds one for each later gap not seen before, so the result
    // runs from 1 to 3. For 1, 3, 5 the gaps are 2, 2 and 4, giving 2.
    return 1 + int32_t(d2 != d1) + int32_t(d3 != d1 && d3 != d2);
}

int32_t v3_codedist(int32_t a, int32_t b, int32_t c)
{
    // The first term is signed and depends on the order of a and c: 2, 5, 1 gives max(10, 3, 4) =
    // 10, while 1, 5, 2 gives max(8, 4, 3) = 8.
    return std::max({wadd(wsub(a, c), 9), wabs(wsub(a, b)), wabs(wsub(b, c))});
}

int32_t v3_span(int32_t a, int32_t b, int32_t c) { return wsub(v3_max(a, b, c), v3_min(a, b, c)); }
int32_t v3_avg(int32_t a, int32_t b, int32_t c) { return wsum(a, b, c) / 3; }
int32_t v3_max(int32_t a, int32_t b, int32_t c) { return std::max({a, b, c}); }
int32_t v3_min(int32_t a, int32_t b, int32_t c) { return std::min({a, b, c}); }
int32_t v3_sum(int32_t a, int32_t b, int32_t c) { return wsum(a, b, c); }
// The sign of the sum is kept, unlike in residue: a sum of -13 gives -3, not 7.
int32_t v3_sumtail(int32_t a, int32_t b, int32_t c) { return wsum(a, b, c) % 10; }

int32_t v3_mid(int32_t a, int32_t b, int32_t c)
{
    // The mean rounded to one decimal, in tenths, exactly: ten times the sum over three is never
    // a half, so rounding to the nearest needs no tie rule.
    const int64_t tenfold = int64_t(wsum(a, b, c)) * 10;
    // Adding 3 before dividing by 6 rounds tenfold / 3 to the nearest integer. Negative sums are
    // mirrored because integer division truncates towards zero. For 1, 2, 5 the sum is 8, tenfold
    // is 80 and m10 is 163 / 6 = 27, meaning 2.7.
    const int64_t m10 = tenfold >= 0 ? (tenfold * 2 + 3) / 6 : -((-tenfold * 2 + 3) / 6);
    const auto dist = [m10](int32_t v) {
        const int64_t d = int64_t(v) * 10 - m10;
        return d < 0 ? -d : d;
    };
    const int64_t da = dist(a), db = dist(b), dc = dist(c);
    // The strict comparisons settle ties in favour of the later argument. With 1, 2, 5 the
    // distances from 27 are 17, 7 and 23, so b is returned.
    if (da < db && da < dc)
        return a;
    return db < dc ? b : c;
}

// ---- class names ----------------------------------------------------------------------------

namespace {

using letters = std::initializer_list<const char16_t*>;

std::vector<QString> to_strings(letters classes)
{
    std::vector<QString> out;
    for (const char16_t* c : classes)
        out.push_back(QStringView(c).toString());
    return out;
}

template <size_t N>
std::array<QString, N> ordered_names(letters classes)
{
    const std::vector<QString> cls = to_strings(classes);
    const size_t k = cls.size();
    // N must be k squared or k cubed, since any size other than k * k is taken as three values.
    const size_t values = N == k * k ? 2 : 3;
    std::array<QString, N> out;
    for (size_t i = 0; i < N; ++i) {
        size_t rest = i;
        std::array<size_t, 3> digit{};
        // Peels off base-k digits from the last position to the first, undoing the packing in
        // pattern_value. With 小, 中, 大 and two values, index 5 splits into 1 and 2, giving 中大.
        for (size_t p = values; p-- > 0;) {
            digit[p] = rest % k;
            rest /= k;
        }
        for (size_t p = 0; p < values; ++p)
            out[i] += cls[digit[p]];
    }
    return out;
}

// Every multiset of classes in ascending order of its sorted classes; the name counts each
// class present, lowest first: 两偶, 一偶一奇 … 三小, 两小一中 ….
template <size_t N>
std::array<QString, N> unordered_names(int values, letters classes)
{
    const std::vector<QString> cls = to_strings(classes);
    const int k = int(cls.size());
    static const QString counts[] = {QString(), QStringLiteral("一"), QStringLiteral("两"), QStringLiteral("三")};
    std::array<QString, N> out;
    size_t at = 0;
    const auto name = [&](std::initializer_list<int> sorted) {
        // One counter per class, so k may not exceed 3. The empty entry of counts is never
        // printed, because absent classes are skipped.
        std::array<int, 3> count{};
        for (int c : sorted)
            ++count[size_t(c)];
        QString text;
        for (int c = 0; c < k; ++c)
            if (count[size_t(c)] > 0)
                text += counts[count[size_t(c)]] + cls[size_t(c)];
        out[at++] = text;
    };
    // Starting each inner loop at the outer index visits every combination once, in ascending
    // order. N must equal the number of combinations, as out[at++] has no bounds check: two
    // classes give 3 or 4 entries for two or three values, three classes give 6 or 10.
    if (values == 2) {
        for (int x = 0; x < k; ++x)
            for (int y = x; y < k; ++y)
                name({x, y});
    } else {
        for (int x = 0; x < k; ++x)
            for (int y = x; y < k; ++y)
                for (int z = y; z < k; ++z)
                    name({x, y, z});
    }
    return out;
}

} // namespace

// The position of a class name in each list is the code pattern_class returns, so the lists cannot
// be reordered on their own. The tables are filled during dynamic initialisation, so a static
// initialiser in another source file cannot rely on them being ready.
const std::array<QString, 4> xt2dx_oe = ordered_names<4>({u"偶", u"奇"});
const std::array<QString, 4> xt2dx_pc = ordered_names<4>({u"合", u"质"});
const std::array<QString, 4> xt2dx_bs = ordered_names<4>({u"小", u"大"});
const std::array<QString, 9> xt2dx_sml = ordered_names<9>({u"小", u"中", u"大"});
const std::array<QString, 9> xt2dx_mod3 = ordered_names<9>({u"零", u"壹", u"贰"});
const std::array<QString, 9> xt2dx_rep = ordered_names<9>({u"复", u"隔", u"中"});
const std::array<QString, 9> xt2dx_nbr = ordered_names<9>({u"邻", u"孤", u"传"});

const std::array<QString, 3> xt2zx_oe = unordered_names<3>(2, {u"偶", u"奇"});
const std::array<QString, 3> xt2zx_pc = unordered_names<3>(2, {u"合", u"质"});
const std::array<QString, 3> xt2zx_bs = unordered_names<3>(2, {u"小", u"大"});
const std::array<QString, 6> xt2zx_sml = unordered_names<6>(2, {u"小", u"中", u"大"});
const std::array<QString, 6> xt2zx_mod3 = unordered_names<6>(2, {u"0路", u"1路", u"2路"});
const std::array<QString, 6> xt2zx_rep = unordered_names<6>(2, {u"复", u"隔", u"中"});
const std::array<QString, 6> xt2zx_nbr = unordered_names<6>(2, {u"邻", u"孤", u"传"});

const std::array<QString, 8> xt3dx_oe = ordered_names<8>({u"偶", u"奇"});
const std::array<QString, 8> xt3dx_pc = ordered_names<8>({u"合", u"质"});
const std::array<QString, 8> xt3dx_bs = ordered_names<8>({u"小", u"大"});
const std::array<QString, 27> xt3dx_sml = ordered_names<27>({u"小", u"中", u"大"});
const std::array<QString, 27> xt3dx_mod3 = ordered_names<27>({u"零", u"壹", u"贰"});
const std::array<QString, 27> xt3dx_rep = ordered_names<27>({u"复", u"隔", u"中"});
const std::array<QString, 27> xt3dx_nbr = ordered_names<27>({u"邻", u"孤", u"传"});

const std::array<QString, 4> xt3zx_oe = unordered_names<4>(3, {u"偶", u"奇"});
const std::array<QString, 4> xt3zx_pc = unordered_names<4>(3, {u"合", u"质"});
const std::array<QString, 4> xt3zx_bs = unordered_names<4>(3, {u"小", u"大"});
const std::array<QString, 10> xt3zx_sml = unordered_names<10>(3, {u"小", u"中", u"大"});
const std::array<QString, 10> xt3zx_mod3 = unordered_names<10>(3, {u"0路", u"1路", u"2路"});
const std::array<QString, 10> xt3zx_rep = unordered_names<10>(3, {u"复", u"隔", u"中"});
const std::array<QString, 10> xt3zx_nbr = unordered_names<10>(3, {u"邻", u"孤", u"传"});

// The spans only refer to the arrays above and own nothing. pattern_names calculates positions in
// this list, so its order is part of the lookup.
const std::array<pattern_name_table, 28> pattern_name_tables{{
    {"xt2dx_oe", xt2dx_oe}, {"xt2dx_pc", xt2dx_pc}, {"xt2dx_bs", xt2dx_bs}, {"xt2dx_sml", xt2dx_sml},
    {"xt2dx_mod3", xt2dx_mod3}, {"xt2dx_rep", xt2dx_rep}, {"xt2dx_nbr", xt2dx_nbr},
    {"xt2zx_oe", xt2zx_oe}, {"xt2zx_pc", xt2zx_pc}, {"xt2zx_bs", xt2zx_bs}, {"xt2zx_sml", xt2zx_sml},
    {"xt2zx_mod3", xt2zx_mod3}, {"xt2zx_rep", xt2zx_rep}, {"xt2zx_nbr", xt2zx_nbr},
    {"xt3dx_oe", xt3dx_oe}, {"xt3dx_pc", xt3dx_pc}, {"xt3dx_bs", xt3dx_bs}, {"xt3dx_sml", xt3dx_sml},
    {"xt3dx_mod3", xt3dx_mod3}, {"xt3dx_rep", xt3dx_rep}, {"xt3dx_nbr", xt3dx_nbr},
    {"xt3zx_oe", xt3zx_oe}, {"xt3zx_pc", xt3zx_pc}, {"xt3zx_bs", xt3zx_bs}, {"xt3zx_sml", xt3zx_sml},
    {"xt3zx_mod3", xt3zx_mod3}, {"xt3zx_rep", xt3zx_rep}, {"xt3zx_nbr", xt3zx_nbr},
}};

const std::array<QString, 4> pattern_name_groups{
    QStringLiteral("两个指标组合的单选形态"), QStringLiteral("两个指标组合的组选形态"),
    QStringLiteral("三个指标组合的单选形态"), QStringLiteral("三个指标组合的组选形态")};

std::span<const QString> pattern_names(int32_t value_count, int32_t t)
{
    if ((value_count != 2 && value_count != 3) || t < 0 || t >= pattern_types_two)
        return {};
    // Value count selects the pair of groups and the parity of t the ordered or unordered one.
    // Three values with t = 7 give group 3 and index 3 * 7 + 3 = 24, which is xt3zx_sml.
    const size_t group = size_t(value_count - 2) * 2 + size_t(t % 2);
    return pattern_name_tables[group * 7 + size_t(t / 2)].names;
}

QString pattern_value_name(int32_t value_count, int32_t t, int32_t v)
{
    const std::span<const QString> names = pattern_names(value_count, t);
    // The range check also turns pattern_unknown into an empty string, so a result of
    // pattern_value can be passed in unchecked. Feature types have an empty span and likewise give
    // no name.
    return v >= 0 && size_t(v) < names.size() ? names[size_t(v)] : QString();
}
