#include "core/custom_codes.h"

#include "core/formula.h"
#include "core/pattern_tables.h"
#include "core/wrap_int.h"
#include "core/zones.h"
#include "platform/convert.h"
#include "platform/platform_error.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

// ---- the draws an evaluator reads --------------------------------------------------------------

using main_six = std::array<int32_t, 6>;

// The current draw's record number, or 0 when the cursor stands on no draw (an empty store).
int32_t current_record(const t_s_dm& s)
{
    const int32_t r = s.recno();
    return r >= 1 && r <= s.recordcount() ? r : 0;
}

main_six main_numbers(const t_s_dm& s, int32_t r)
{
    const tdrawrec& d = s.record(r);
    return {d[1], d[2], d[3], d[4], d[5], d[6]};
}

// The records are read in place: the evaluators never move the cursor, so a candidate draw
// appended behind the prediction row (where a key search on the issue could miss it) is left
// exactly where it was.
int32_t previous_record(int32_t r) { return r > 1 ? r - 1 : r; }

bool holds(const tdrawrec& d, int32_t n)
{
    return d[1] == n || d[2] == n || d[3] == n || d[4] == n || d[5] == n || d[6] == n;
}

int64_t absdiff(int32_t a, int32_t b) { return a > b ? int64_t(a) - b : int64_t(b) - a; }

int32_t take(uint8_t sel, int32_t n) { return sel == 0 ? 1 : n; }

// Bit i set when row (or column) i has a cell that holds one of the draw's numbers.
struct occupancy {
    uint32_t rows_bits = 0, cols_bits = 0;  // the first 32 rows / columns
    int32_t rows_used = 0, cols_used = 0;
};

occupancy occupied(const t_s_dm& s, uint8_t columns, uint8_t rows)
{
    occupancy o;
    const int32_t r = current_record(s);
    if (r == 0)
        return o;
    std::array<bool, 256> drawn{};
    for (int32_t n : main_numbers(s, r))
        if (n >= 0 && n <= 255)
            drawn[size_t(n)] = true;
    // Only the 100 cells of the arrangement hold numbers; a layout larger than that has empty
    // cells beyond them rather than reading past the arrangement.
    std::array<bool, 256> row_hit{}, col_hit{};
    const int32_t cells = int32_t(hns_filter_cells.size());
    for (int32_t row = 0; row < rows && int64_t(row) * columns < cells; ++row)
        for (int32_t col = 0; col < columns; ++col) {
            const int32_t idx = row * columns + col;
            if (idx >= cells)
                break;
            if (drawn[hns_filter_cells[size_t(idx)]])
                row_hit[size_t(row)] = col_hit[size_t(col)] = true;
        }
    for (int32_t i = 0; i < rows; ++i)
        if (row_hit[size_t(i)]) {
            ++o.rows_used;
            if (i < 32)
                o.rows_bits |= 1u << i;
        }
    for (int32_t j = 0; j < columns; ++j)
        if (col_hit[size_t(j)]) {
            ++o.cols_used;
            if (j < 32)
                o.cols_bits |= 1u << j;
        }
    return o;
}

} // namespace

// ---- count codes --------------------------------------------------------------------------------

namespace {

bool difference_is(int32_t a, int32_t b, int32_t n) { return absdiff(a, b) == n; }
bool sum_is(int32_t a, int32_t b, int32_t n) { return int64_t(a) + b == n; }

// Over the 15 pairs of the current draw's numbers, or (across) the 36 pairs of a number of the
// previous draw with one of the current draw.
int32_t pairs_within(const t_s_dm& s, int32_t n, bool (*match)(int32_t, int32_t, int32_t))
{
    const int32_t r = current_record(s);
    if (r == 0)
        return 0;
    const main_six a = main_numbers(s, r);
    int32_t count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = i + 1; j < a.size(); ++j)
            count += match(a[i], a[j], n);
    return count;
}

int32_t pairs_across(const t_s_dm& s, int32_t n, bool (*match)(int32_t, int32_t, int32_t))
{
    const int32_t r = current_record(s);
    if (r == 0)
        return 0;
    const main_six cur = main_numbers(s, r), prev = main_numbers(s, previous_record(r));
    int32_t count = 0;
    for (int32_t p : prev)
        for (int32_t c : cur)
            count += match(p, c, n);
    return count;
}

} // namespace

int32_t zb_c_cz(uint8_t n, const t_s_dm& s) { return pairs_within(s, n, difference_is); }
int32_t zb_c_hz(uint8_t n, const t_s_dm& s) { return pairs_within(s, n, sum_is); }
int32_t zb_c_xw_cz(uint8_t n, const t_s_dm& s) { return pairs_across(s, n, difference_is); }
int32_t zb_c_xw_hz(uint8_t n, const t_s_dm& s) { return pairs_across(s, n, sum_is); }

namespace {

// The history a frozen_history_scope vouches for on this thread: the store, its draw count, and
// per number 0..255 the last draw holding it (0: none).
struct frozen_history {
    const t_s_dm* store = nullptr;
    int32_t count = 0;
    std::array<int32_t, 256> last{};
};
thread_local frozen_history frozen;

} // namespace

frozen_history_scope::frozen_history_scope(const t_s_dm& s)
{
    frozen.store = &s;
    frozen.count = s.recordcount();
    frozen.last.fill(0);
    for (int32_t r = 1; r <= frozen.count; ++r)
        for (int32_t n : main_numbers(s, r))
            if (n >= 0 && n <= 255)
                frozen.last[size_t(n)] = r;
}

frozen_history_scope::~frozen_history_scope() { frozen.store = nullptr; }

int32_t zb_c_ylz(uint8_t sel, uint8_t lo, uint8_t hi, const t_s_dm& s)
{
    const int32_t r = current_record(s);
    if (r == 0)
        return 0;
    const main_six cur = main_numbers(s, r);
    if (frozen.store == &s && r == frozen.count + 1 &&
        std::all_of(cur.begin(), cur.end(), [](int32_t n) { return n >= 0 && n <= 255; })) {
        int32_t result = 0;
        for (int32_t n : cur) {
            const int32_t at = frozen.last[size_t(n)];
            const int32_t omission = at == 0 ? r - 1 : r - 1 - at;
            if (omission >= lo && omission <= hi)
                result += take(sel, n);
        }
        return result;
    }
    // One walk back serves all six numbers: each position stops at the first earlier draw that
    // holds its number; positions never found keep the count of all earlier draws.
    std::array<int32_t, 6> omission;
    omission.fill(r - 1);
    uint32_t open = 0x3F;
    for (int32_t back = r - 1; back >= 1 && open != 0; --back) {
        const tdrawrec& d = s.record(back);
        for (size_t p = 0; p < cur.size(); ++p)
            if ((open & (1u << p)) != 0 && holds(d, cur[p])) {
                omission[p] = r - 1 - back;
                open &= ~(1u << p);
            }
    }
    int32_t result = 0;
    for (size_t p = 0; p < cur.size(); ++p)
        if (omission[p] >= lo && omission[p] <= hi)
            result = wrap_add(result, take(sel, cur[p]));
    return result;
}

int32_t zb_c_fq(uint8_t sel, uint8_t z, uint8_t k, const t_s_dm& s)
{
    const int32_t r = current_record(s);
    if (r == 0 || z == 0 || k < 1 || k > z)
        return 0;
    std::array<int32_t, 256> bounds{};
    split_zones(z, 1, red_max, bounds);
    const int32_t from = bounds[size_t(k - 1)] + 1, to = bounds[size_t(k)];
    int32_t result = 0;
    for (int32_t n : main_numbers(s, r))
        if (n >= from && n <= to)
            result = wrap_add(result, take(sel, n));
    return result;
}

int32_t zb_c_ys(uint8_t sel, uint8_t d, uint8_t rem, const t_s_dm& s)
{
    const int32_t r = current_record(s);
    if (r == 0 || d == 0)
        return 0;
    int32_t result = 0;
    for (int32_t n : main_numbers(s, r))
        if (n % d == rem)
            result = wrap_add(result, take(sel, n));
    return result;
}

int32_t zb_c_hnskhkn(uint8_t sel, uint8_t columns, uint8_t rows, const t_s_dm& s)
{
    const occupancy o = occupied(s, columns, rows);
    const int32_t empty_rows = rows - o.rows_used, empty_cols = columns - o.cols_used;
    return sel == 2 ? empty_rows + empty_cols : sel == 0 ? empty_rows : empty_cols;
}

int32_t zb_c_hnszhxt(uint8_t sel, uint8_t columns, uint8_t rows, const t_s_dm& s)
{
    const int32_t bits = sel == 2 ? rows + columns : sel == 1 ? columns : rows;
    if (bits > 31)
        return 0;
    const occupancy o = occupied(s, columns, rows);
    if (sel == 2)
        return int32_t(o.rows_bits | (o.cols_bits << rows));
    return int32_t(sel == 1 ? o.cols_bits : o.rows_bits);
}

// ---- pattern codes ------------------------------------------------------------------------------

namespace {

// A formula of a pattern code, compiled once with the code (the compiled forms are shared
// through the formula cache, so the same text in several codes is compiled once).
struct pattern_formula {
    formula_ptr compiled;
};

pattern_formula prepare_formula(QStringView text) { return pattern_formula{compile_formula(text.toString())}; }

// The formula's value at the current draw of `s`; false when it fails, with the value its
// evaluation reached (0 when it failed the checks before reading).
bool run_pattern_formula(const pattern_formula& f, t_s_dm& s, int32_t& value)
{
    const formula_outcome out = run_formula(*f.compiled, s);
    value = out.read ? out.value : 0;
    return out.ok;
}

int32_t pattern_code_value(std::span<const pattern_formula> formulas, int32_t t, t_s_dm& s)
{
    const size_t n = formulas.size();
    if (t < 0 || t >= (n == 2 ? pattern_types_two : pattern_types_three))
        return pattern_unknown;
    std::array<int32_t, 3> cur{}, prev{}, prev2{};
    const cursor_keeper keep(s);
    for (size_t i = 0; i < n; ++i)
        if (!run_pattern_formula(formulas[i], s, cur[i]))
            return 0;
    if (pattern_reads_previous(t)) {
        // Clamped at the first draw, where a draw is its own previous draw.
        const int32_t here = current_record(s);
        const int32_t back1 = here == 0 ? 0 : previous_record(here);
        const auto values_at = [&](int32_t r, std::array<int32_t, 3>& out) {
            if (r == here) {
                out = cur;
                return;
            }
            s.setrecno(r);
            for (size_t i = 0; i < n; ++i)
                run_pattern_formula(formulas[i], s, out[i]);  // a failure keeps the value reached
        };
        values_at(back1, prev);
        if (pattern_reads_two_back(t))
            values_at(back1 == 0 ? 0 : previous_record(back1), prev2);
    }
    const std::span<const int32_t> c(cur.data(), n), p(prev.data(), n), p2(prev2.data(), n);
    return pattern_value(t, c, p, p2);
}

struct pattern_parts {
    std::array<QStringView, 3> formulas;
    QStringView type;
};

// "f1|f2:t" or "f1|f2|f3:t". A missing "|" leaves the formula before it empty (so it fails),
// a missing ":" leaves the type empty (so it does not convert).
pattern_parts split_pattern(QStringView params, size_t count)
{
    pattern_parts parts;
    QStringView rest = params;
    for (size_t i = 0; i + 1 < count; ++i) {
        const qsizetype bar = rest.indexOf(u'|');
        parts.formulas[i] = bar < 0 ? QStringView() : rest.left(bar);
        rest = bar < 0 ? rest : rest.mid(bar + 1);
    }
    const qsizetype colon = rest.indexOf(u':');
    parts.formulas[count - 1] = colon < 0 ? rest : rest.left(colon);
    parts.type = colon < 0 ? QStringView() : rest.mid(colon + 1);
    return parts;
}

} // namespace

int32_t zb_c_2zbzh(QStringView f1, QStringView f2, int32_t t, t_s_dm& s)
{
    const std::array<pattern_formula, 2> f{prepare_formula(f1), prepare_formula(f2)};
    return pattern_code_value(f, t, s);
}

int32_t zb_c_3zbzh(QStringView f1, QStringView f2, QStringView f3, int32_t t, t_s_dm& s)
{
    const std::array<pattern_formula, 3> f{prepare_formula(f1), prepare_formula(f2), prepare_formula(f3)};
    return pattern_code_value(f, t, s);
}

// ---- recognition and the parsed-code cache ------------------------------------------------------

namespace {

enum class code_kind : uint8_t { cz, hz, xw_cz, xw_hz, ylz, fq, hnskhkn, hnszhxt, ys, zbzh2, zbzh3 };

struct prefix_entry {
    QStringView prefix;
    code_kind kind;
    int params;  // numeric parameters; 0 for the pattern codes
};

// Tested in this order; the code must begin with the prefix. No prefix is the start of another,
// so the order only matters for reading.
constexpr std::array<prefix_entry, 11> prefixes{{
    {u"c_cz", code_kind::cz, 1},
    {u"c_hz", code_kind::hz, 1},
    {u"c_xw_cz", code_kind::xw_cz, 1},
    {u"c_xw_hz", code_kind::xw_hz, 1},
    {u"c_ylz", code_kind::ylz, 3},
    {u"c_fq", code_kind::fq, 3},
    {u"c_hnskhkn", code_kind::hnskhkn, 3},
    {u"c_hnszhxt", code_kind::hnszhxt, 3},
    {u"c_ys", code_kind::ys, 3},
    {u"c_2zbzh", code_kind::zbzh2, 0},
    {u"c_3zbzh", code_kind::zbzh3, 0},
}};

struct parsed_code {
    bool known = false;
    code_kind kind = code_kind::cz;
    std::array<uint8_t, 3> p{};  // the byte parameters of the count and determinant codes
    int32_t t = 0;               // the pattern type
    std::array<pattern_formula, 3> formulas;
};

int32_t to_int(QStringView text) { return platform::str_to_int(text.toString()); }

// Raises the conversion error for a parameter that is not an integer; nothing is kept then.
parsed_code parse(QStringView code)
{
    parsed_code pc;
    const auto entry = std::find_if(prefixes.begin(), prefixes.end(),
                                    [code](const prefix_entry& e) { return code.startsWith(e.prefix); });
    if (entry == prefixes.end())
        return pc;
    pc.kind = entry->kind;
    // The parameters follow the prefix and its one separator character.
    const QStringView params = code.mid(std::min(code.size(), entry->prefix.size() + 1));
    if (entry->params == 1) {
        pc.p[0] = uint8_t(to_int(params));
    } else if (entry->params == 3) {
        // First "_", next "_", and the rest; a missing separator leaves an empty parameter.
        const qsizetype u1 = params.indexOf(u'_');
        const QStringView p1 = u1 < 0 ? params : params.left(u1);
        const QStringView rest = u1 < 0 ? QStringView() : params.mid(u1 + 1);
        const qsizetype u2 = rest.indexOf(u'_');
        const QStringView p2 = u2 < 0 ? rest : rest.left(u2);
        const QStringView p3 = u2 < 0 ? QStringView() : rest.mid(u2 + 1);
        pc.p = {uint8_t(to_int(p1)), uint8_t(to_int(p2)), uint8_t(to_int(p3))};
    } else {
        const size_t count = pc.kind == code_kind::zbzh2 ? 2 : 3;
        const pattern_parts parts = split_pattern(params, count);
        pc.t = to_int(parts.type);
        for (size_t i = 0; i < count; ++i)
            pc.formulas[i] = prepare_formula(parts.formulas[i]);
    }
    pc.known = true;
    return pc;
}

struct view_hash {
    using is_transparent = void;
    size_t operator()(QStringView v) const noexcept { return size_t(qHash(v)); }
};

struct view_equal {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};

// One cache per thread, so evaluations on several threads (each with its own store) never
// share a parse in progress. Entries are never dropped: a pattern code's formulas can value
// other custom codes while the outer code's entry is in use, so an entry must stay where it is.
// Past the limit a code is parsed for each evaluation instead of being kept.
using code_cache = std::unordered_map<QString, parsed_code, view_hash, view_equal>;
constexpr size_t code_cache_limit = 4096;

code_cache& parsed_codes()
{
    static thread_local code_cache codes;
    return codes;
}

int32_t low_byte(int32_t v) { return int32_t(uint8_t(v)); }

int32_t evaluate(const parsed_code& pc, t_s_dm& s)
{
    if (!pc.known)
        return pattern_unknown;
    const auto& p = pc.p;
    switch (pc.kind) {
    case code_kind::cz: return low_byte(zb_c_cz(p[0], s));
    case code_kind::hz: return low_byte(zb_c_hz(p[0], s));
    case code_kind::xw_cz: return low_byte(zb_c_xw_cz(p[0], s));
    case code_kind::xw_hz: return low_byte(zb_c_xw_hz(p[0], s));
    case code_kind::ylz: return low_byte(zb_c_ylz(p[0], p[1], p[2], s));
    case code_kind::fq: return low_byte(zb_c_fq(p[0], p[1], p[2], s));
    case code_kind::hnskhkn: return low_byte(zb_c_hnskhkn(p[0], p[1], p[2], s));
    case code_kind::ys: return low_byte(zb_c_ys(p[0], p[1], p[2], s));
    case code_kind::hnszhxt: return zb_c_hnszhxt(p[0], p[1], p[2], s);
    case code_kind::zbzh2: return pattern_code_value(std::span(pc.formulas.data(), 2), pc.t, s);
    case code_kind::zbzh3: return pattern_code_value(std::span(pc.formulas.data(), 3), pc.t, s);
    }
    return pattern_unknown;
}

} // namespace

int32_t custom_code_value(QStringView code, t_s_dm& s)
{
    // A filter values the same few codes at every candidate, each from one text that stays put:
    // the entry last found for a text's characters is checked by comparing, not hashing.
    struct recent {
        const QChar* chars = nullptr;
        const code_cache::value_type* entry = nullptr;
    };
    static thread_local std::array<recent, 16> recents;
    recent& r = recents[(reinterpret_cast<uintptr_t>(code.data()) >> 4) % recents.size()];
    if (r.chars == code.data() && r.entry && QStringView(r.entry->first) == code)
        return evaluate(r.entry->second, s);

    code_cache& codes = parsed_codes();
    if (const auto it = codes.find(code); it != codes.end()) {
        r = {code.data(), &*it};
        return evaluate(it->second, s);
    }
    parsed_code pc = parse(code);
    if (codes.size() >= code_cache_limit)
        return evaluate(pc, s);
    const auto it = codes.emplace(code.toString(), std::move(pc)).first;
    r = {code.data(), &*it};
    return evaluate(it->second, s);
}
