#include "core/evaluation.h"
#include "core/custom_codes.h"
#include "core/store_cursor.h"
#include "core/vocabulary.h"
#include "core/wrap_int.h"

#include <QHash>
#include <algorithm>
#include <climits>
#include <exception>
#include <unordered_map>

// How one code of the table is valued. Derived codes (omission, amplitude, omission amplitude)
// point at the entry of their base code: valuing the formula made of the base code alone is
// valuing that entry.
struct zb_entry {
    enum kind_t : uint8_t {
        none,               // in the vocabulary, but nothing evaluates it: -999
        feature,            // a routine of the feature library
        value_field,        // "test": the working value of the draw
        line_sum,           // xhNM: number N + number M
        line_diff,          // xcNM: number N - number M
        last_digit,         // z_numN_w
        omission,           // …yl
        amplitude,          // …zf
        omission_amplitude  // …ylzf
    };
    kind_t kind = none;
    uint8_t a = 0;
    uint8_t b = 0;
    feature_fn fn = nullptr;
    const zb_entry* base = nullptr;
};

// While the red filter values its candidates, draws 1..count stay as they are and only the
// candidate draw after them changes, so the walk back from the candidate only needs where each
// value last occurred in the history. The values of the history are read once per key, for
// keys whose value at a draw never reads a later draw (which would be the candidate).
class candidate_omissions {
public:
    explicit candidate_omissions(const t_s_dm& s) : store_(&s), count_(s.recordcount()) {}

    bool serves(const t_s_dm& s) const
    {
        return &s == store_ && s.recordcount() == count_ + 1 && s.recno() == count_ + 1;
    }

    // The walk back's result from the candidate for a start value already read there: the
    // draws between the latest equal value and the candidate, or the failure the walk meets
    // first on the way.
    template <class Value>
    int32_t omission(const void* key, int32_t start, Value value, t_s_dm& s)
    {
        auto it = tables_.find(key);
        if (it == tables_.end())
            it = tables_.emplace(key, build(value, s)).first;
        const table& t = it->second;
        const auto seen = t.last_seen.find(start);
        const int32_t match = seen == t.last_seen.end() ? 0 : seen.value();
        if (t.last_raised > match)
            std::rethrow_exception(t.raised);
        return match == 0 ? count_ : count_ - match;
    }

private:
    struct table {
        QHash<int32_t, int32_t> last_seen;  // value -> latest draw with it that did not raise
        int32_t last_raised = 0;            // the latest draw whose value raised
        std::exception_ptr raised;
    };

    template <class Value>
    table build(Value value, t_s_dm& s)
    {
        const int32_t issue = s.fieldvalue(0);
        const int32_t rec = s.recno();
        table t;
        t.last_seen.reserve(count_);
        for (int32_t j = 1; j <= count_; ++j) {
            s.setrecno(j);
            try {
                t.last_seen.insert(value(), j);
            } catch (...) {
                t.last_raised = j;
                t.raised = std::current_exception();
            }
        }
        s.return_to(rec, issue);
        return t;
    }

    const t_s_dm* store_;
    int32_t count_;
    std::unordered_map<const void*, table> tables_;
};

namespace {


// The codes getzb knows, looked up by hash: built once, read-only afterwards, so threads share it.
class code_table {
public:
    code_table()
    {
        // Entries keep their addresses: the derived ones point at their bases.
        const auto vocabulary = zb_vocabulary();
        const auto features = feature_table();
        entries_.reserve(vocabulary.size() + features.size() + 1);
        names_.reserve(entries_.capacity());
        add(QStringLiteral("test"), {zb_entry::value_field});
        for (const feature_entry& f : features) {
            zb_entry e;
            e.kind = zb_entry::feature;
            e.fn = f.fn;
            add(f.code.toString(), e);
        }
        // The vocabulary's other codes: line sums and differences, position tails, and the
        // derived codes, whose bases all come earlier in the catalogue than they do.
        for (const zb_code_row& row : vocabulary) {
            if (find_built(row.code))
                continue;
            add(row.code.toString(), row.evaluated ? rule_of(row.code) : zb_entry{zb_entry::none});
        }
        Q_ASSERT(entries_.size() <= entries_.capacity());

        slots_.assign(1024, -1);
        for (int i = 0; i < int(names_.size()); ++i) {
            size_t h = qHash(QStringView(names_[size_t(i)])) & (slots_.size() - 1);
            while (slots_[h] >= 0)
                h = (h + 1) & (slots_.size() - 1);
            slots_[h] = i;
        }
    }

    const zb_entry* find(QStringView code) const
    {
        size_t h = qHash(code) & (slots_.size() - 1);
        while (slots_[h] >= 0) {
            if (names_[size_t(slots_[h])] == code)
                return &entries_[size_t(slots_[h])];
            h = (h + 1) & (slots_.size() - 1);
        }
        return nullptr;
    }

private:
    void add(const QString& code, zb_entry e)
    {
        names_.push_back(code);
        entries_.push_back(e);
    }

    static bool digit(QChar c) { return c >= u'1' && c <= u'6'; }

    // How a code of the vocabulary that is no feature is valued.
    zb_entry rule_of(QStringView code) const
    {
        zb_entry e;
        if (code.size() == 4 && (code.startsWith(u"xh") || code.startsWith(u"xc")) && digit(code[2]) && digit(code[3])) {
            e.kind = code[1] == u'h' ? zb_entry::line_sum : zb_entry::line_diff;
            e.a = uint8_t(code[2].unicode() - u'0');
            e.b = uint8_t(code[3].unicode() - u'0');
            return e;
        }
        if (code.size() == 8 && code.startsWith(u"z_num") && code.endsWith(u"_w") && digit(code[5])) {
            e.kind = zb_entry::last_digit;
            e.a = uint8_t(code[5].unicode() - u'0');
            return e;
        }
        // The longest suffix first: "…ylzf" is the omission amplitude, not an amplitude.
        static constexpr struct {
            QStringView suffix;
            zb_entry::kind_t kind;
        } derived[] = {{u"ylzf", zb_entry::omission_amplitude}, {u"yl", zb_entry::omission}, {u"zf", zb_entry::amplitude}};
        for (const auto& d : derived) {
            if (!code.endsWith(d.suffix))
                continue;
            e.base = find_built(code.chopped(d.suffix.size()));
            if (e.base && e.base->kind != zb_entry::none)
                e.kind = d.kind;
            return e;
        }
        return e;
    }

    const zb_entry* find_built(QStringView code) const
    {
        for (size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == code)
                return &entries_[i];
        return nullptr;
    }

    std::vector<QString> names_;
    std::vector<zb_entry> entries_;
    std::vector<int> slots_;
};

const code_table& table()
{
    static const code_table t;
    return t;
}

// While a whole-history series is computed, the omissions its formula asks for at every draw
// (getylz, the …yl codes, and the omission amplitudes built on them) are computed once for the
// whole history instead: the previous equal value is found through a table keyed by value, so
// a value that never repeats costs one step per draw, not a walk back to the first draw from
// every draw. Valid only while the store does not change, which a series guarantees.
class omission_tables {
public:
    explicit omission_tables(const t_s_dm& s) : store_(&s), count_(s.recordcount()) {}

    bool serves(const t_s_dm& s) const
    {
        return &s == store_ && s.recordcount() == count_ && s.recno() >= 1 && s.recno() <= count_;
    }

    // The omission at the current draw of what `value` reads there, with the failure the walk back
    // from that draw would have met first (the draw's own value, else the first draw on the way
    // back whose value raises before one equal to it is found).
    template <class Value>
    int32_t omission(const void* key, Value value, t_s_dm& s)
    {
        auto it = tables_.find(key);
        if (it == tables_.end())
            it = tables_.emplace(key, build(value, s)).first;
        const table& t = it->second;
        const size_t j = size_t(s.recno() - 1);
        if (!t.failures.empty() && t.failures[j])
            std::rethrow_exception(t.failures[j]);
        return t.omission[j];
    }

private:
    struct table {
        std::vector<int32_t> omission;
        std::vector<std::exception_ptr> failures;  // empty when no draw fails
    };

    template <class Value>
    table build(Value value, t_s_dm& s)
    {
        const int32_t issue = s.fieldvalue(0);
        const int32_t rec = s.recno();
        std::vector<int32_t> values(static_cast<size_t>(count_));
        std::vector<std::exception_ptr> raised;
        for (int32_t j = 1; j <= count_; ++j) {
            s.setrecno(j);
            try {
                values[size_t(j - 1)] = value();
            } catch (...) {
                raised.resize(size_t(count_));
                raised[size_t(j - 1)] = std::current_exception();
            }
        }
        s.return_to(rec, issue);

        table t;
        t.omission.resize(size_t(count_));
        if (!raised.empty())
            t.failures.resize(size_t(count_));
        QHash<int32_t, int32_t> last_seen;  // value -> 1-based draw of its latest sound occurrence
        last_seen.reserve(count_);
        int32_t last_raised = 0;            // the latest draw so far whose value raised
        for (int32_t j = 1; j <= count_; ++j) {
            const size_t i = size_t(j - 1);
            if (!raised.empty() && raised[i]) {
                t.failures[i] = raised[i];
                last_raised = j;
                continue;
            }
            const auto seen = last_seen.find(values[i]);
            const int32_t match = seen == last_seen.end() ? 0 : seen.value();
            if (last_raised > match)
                t.failures[i] = raised[size_t(last_raised - 1)];
            else
                t.omission[i] = match == 0 ? j - 1 : j - match - 1;
            last_seen.insert(values[i], j);
        }
        return t;
    }

    const t_s_dm* store_;
    int32_t count_;
    std::unordered_map<const void*, table> tables_;
};

thread_local omission_tables* g_series_omissions = nullptr;

// Makes the omissions of one series come from tables; nested series on the same store share them.
class series_scope {
public:
    explicit series_scope(const t_s_dm& s)
    {
        if (g_series_omissions)
            return;
        own_ = std::make_unique<omission_tables>(s);
        g_series_omissions = own_.get();
    }
    ~series_scope()
    {
        if (own_)
            g_series_omissions = nullptr;
    }
    series_scope(const series_scope&) = delete;
    series_scope& operator=(const series_scope&) = delete;

private:
    std::unique_ptr<omission_tables> own_;
};

thread_local candidate_omissions* g_candidate_omissions = nullptr;

// Omission of a value at the current draw: draws back to the last one with the same value, not
// counting that one; all earlier draws when none has it. `key` names what is valued (the same
// key always the same value rule), so a series can serve it from its table.
template <class Value>
int32_t omission_of(const void* key, Value value, t_s_dm& s, bool back_by_number = false, bool reads_ahead = false)
{
    // No draw to stand on: the slots behind an emptied store's cursor are no history.
    if (s.isempty())
        return 0;
    if (key && !back_by_number && g_series_omissions && g_series_omissions->serves(s))
        return g_series_omissions->omission(key, value, s);
    const int32_t issue = s.fieldvalue(0);
    const int32_t rec = s.recno();
    int32_t count = 0;
    try {
        const int32_t start = value();
        if (key && !back_by_number && !reads_ahead && g_candidate_omissions && g_candidate_omissions->serves(s)) {
            const int32_t omission = g_candidate_omissions->omission(key, start, value, s);
            s.return_to(rec, issue);
            return omission;
        }
        s.prior();
        while (!s.bof()) {
            if (value() == start)
                break;
            s.prior();
            ++count;
        }
    } catch (...) {
        s.return_to(rec, issue);
        throw;
    }
    if (back_by_number)
        s.setrecno(rec);
    else
        s.return_to(rec, issue);
    return count;
}

// The previous draw's value (0 at the first draw) and the current one.
template <class Value>
int32_t amplitude_of(Value value, t_s_dm& s)
{
    const int32_t rec = s.recno();
    int32_t prev = 0;
    try {
        if (s.moveby(-1) == -1) {
            prev = value();
            s.moveby(1);
        }
    } catch (...) {
        s.setrecno(rec);
        throw;
    }
    return wrap_abs(wrap_sub(value(), prev));
}

template <class Value>
int32_t omission_amplitude_of(const void* key, Value value, t_s_dm& s, bool reads_ahead = false)
{
    return amplitude_of([&] { return omission_of(key, value, s, false, reads_ahead); }, s);
}

int32_t entry_value(const zb_entry& e, t_s_dm& s)
{
    switch (e.kind) {
    case zb_entry::feature: return e.fn(s);
    case zb_entry::value_field: return s.fieldvalue(tdrawrec::value);
    case zb_entry::line_sum: return wrap_add(s.fieldvalue(e.a), s.fieldvalue(e.b));
    case zb_entry::line_diff: return wrap_sub(s.fieldvalue(e.a), s.fieldvalue(e.b));
    case zb_entry::last_digit: return s.fieldvalue(e.a) % 10;
    case zb_entry::omission: return omission_of(e.base, [&] { return entry_value(*e.base, s); }, s);
    case zb_entry::amplitude: return amplitude_of([&] { return entry_value(*e.base, s); }, s);
    case zb_entry::omission_amplitude:
        return omission_amplitude_of(e.base, [&] { return entry_value(*e.base, s); }, s);
    case zb_entry::none: break;
    }
    return -999;
}

// Custom codes carry their parameters in the text; every one of their prefixes contains "c_".
bool may_be_custom(QStringView code) { return code.contains(u"c_"); }

std::vector<int32_t> omission_series(const std::vector<int32_t>& v)
{
    std::vector<int32_t> out(v.size());
    QHash<int32_t, int32_t> last_seen;  // value -> 0-based index of its latest draw so far
    last_seen.reserve(qsizetype(v.size()));
    for (size_t i = 0; i < v.size(); ++i) {
        const auto it = last_seen.find(v[i]);
        if (it == last_seen.end()) {
            out[i] = int32_t(i);
            last_seen.insert(v[i], int32_t(i));
        } else {
            out[i] = int32_t(i) - it.value() - 1;
            it.value() = int32_t(i);
        }
    }
    return out;
}

std::vector<int32_t> amplitude_series(const std::vector<int32_t>& v)
{
    std::vector<int32_t> out(v.size());
    int32_t prev = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        out[i] = wrap_abs(wrap_sub(v[i], prev));
        prev = v[i];
    }
    return out;
}

} // namespace

candidate_omission_scope::candidate_omission_scope(const t_s_dm& s)
{
    if (g_candidate_omissions)
        return;
    own_ = std::make_unique<candidate_omissions>(s);
    g_candidate_omissions = own_.get();
}

candidate_omission_scope::~candidate_omission_scope()
{
    if (own_)
        g_candidate_omissions = nullptr;
}

zb_ref resolve_zb(QStringView code)
{
    zb_ref r;
    r.entry = table().find(code);
    if (!r.entry && may_be_custom(code))
        r.custom = code.toString();
    return r;
}

int32_t zb_value(const zb_ref& ref, t_s_dm& s)
{
    if (ref.entry)
        return entry_value(*ref.entry, s);
    if (!ref.custom.isEmpty())
        return custom_code_value(ref.custom, s);
    return -999;
}

int32_t getzb(QStringView code, t_s_dm& s)
{
    if (const zb_entry* e = table().find(code))
        return entry_value(*e, s);
    if (may_be_custom(code))
        return custom_code_value(code, s);
    return -999;
}

int32_t getylz(const compiled_formula& f, t_s_dm& s)
{
    return omission_of(&f, [&] { return formula_value(f, s); }, s, false, formula_reads_ahead(f));
}

int32_t getzf(const compiled_formula& f, t_s_dm& s)
{
    return amplitude_of([&] { return formula_value(f, s); }, s);
}

int32_t getylzzf(const compiled_formula& f, t_s_dm& s)
{
    return omission_amplitude_of(&f, [&] { return formula_value(f, s); }, s, formula_reads_ahead(f));
}

int32_t getylz(const QString& formula, t_s_dm& s) { return getylz(*compile_formula(formula), s); }
int32_t getzf(const QString& formula, t_s_dm& s) { return getzf(*compile_formula(formula), s); }
int32_t getylzzf(const QString& formula, t_s_dm& s) { return getylzzf(*compile_formula(formula), s); }

int32_t getylz_fn(feature_fn f, t_s_dm& s)
{
    return omission_of(nullptr, [&] { return f(s); }, s, true);
}

int32_t getzf_fn(feature_fn f, t_s_dm& s)
{
    return amplitude_of([&] { return f(s); }, s);
}

int64_t round_half_even(int64_t num, int64_t den)
{
    int64_t q = num / den;
    int64_t r = num % den;
    if (r < 0) {
        --q;
        r += den;
    }
    if (2 * r > den || (2 * r == den && (q & 1)))
        ++q;
    return q;
}

int32_t segment_stat(int32_t fromissue, int32_t toissue, QStringView kind, t_s_dm& s)
{
    const int32_t issue = s.fieldvalue(0);
    const int32_t rec = s.recno();
    s.setkey();
    s.setfieldvalue(0, toissue);
    s.gotokey();
    int64_t sum = 0, amplitudes = 0;
    int32_t count = 0, largest = -1, smallest = 999999, repeats = 0;
    int32_t prev = 0;
    QHash<int32_t, int32_t> seen;  // value -> how often it was taken
    for (int32_t j = cursor_record(s); j >= 1; --j) {
        const tdrawrec& d = s.record(j);
        const int32_t v = d[tdrawrec::value];
        sum += v;
        if (count > 0)
            amplitudes += std::abs(int64_t(prev) - v);
        ++count;
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
        int32_t& n = seen[v];
        if (n == 1)
            repeats += 2;
        else if (n > 1)
            repeats += 1;
        ++n;
        prev = v;
        if (d[tdrawrec::issue] == fromissue)
            break;
    }
    s.return_to(rec, issue);
    if (kind == u"区段总和")
        return int32_t(uint32_t(uint64_t(sum)));
    if (kind == u"区段平均值")
        return count > 0 ? int32_t(round_half_even(sum, count)) : 0;
    if (kind == u"区段最大值")
        return largest;
    if (kind == u"区段最小值")
        return smallest;
    if (kind == u"区段平均振幅")
        return count > 1 ? int32_t(round_half_even(amplitudes, count - 1)) : 0;
    if (kind == u"相同个数")
        return repeats;
    return 0;
}

void recent_averages(int32_t& a2, int32_t& a3, int32_t& a4, int32_t& a5, int32_t& a10, t_s_dm& s)
{
    static constexpr int spans[5] = {2, 3, 4, 5, 10};
    int64_t sums[5] = {0, 0, 0, 0, 0};
    const int32_t rec = s.recno();
    const int32_t top = cursor_record(s);
    for (int i = 1; i <= 10 && top - i + 1 >= 1; ++i) {
        const int32_t v = s.record(top - i + 1)[tdrawrec::value];
        for (int k = 0; k < 5; ++k)
            if (i <= spans[k])
                sums[k] += v;
    }
    s.return_to(rec, s.fieldvalue(0));
    int32_t* out[5] = {&a2, &a3, &a4, &a5, &a10};
    for (int k = 0; k < 5; ++k) {
        // Hundredths first, then tenths of the mean times ten: both roundings halves to even.
        const int64_t hundredths = round_half_even(sums[k] * 100, spans[k]);
        *out[k] = int32_t(round_half_even(hundredths, 10));
    }
}

std::vector<int32_t> formula_series(const compiled_formula& f, t_s_dm& s)
{
    std::vector<int32_t> v(size_t(std::max(0, s.recordcount())));
    cursor_keeper keep(s);
    const series_scope omissions(s);
    for (int32_t j = 1; j <= s.recordcount(); ++j) {
        s.setrecno(j);
        v[size_t(j - 1)] = formula_value(f, s);
    }
    return v;
}

std::vector<int32_t> getylz_series(const compiled_formula& f, t_s_dm& s)
{
    return omission_series(formula_series(f, s));
}

std::vector<int32_t> getzf_series(const compiled_formula& f, t_s_dm& s)
{
    return amplitude_series(formula_series(f, s));
}

std::vector<int32_t> getylzzf_series(const compiled_formula& f, t_s_dm& s)
{
    return amplitude_series(getylz_series(f, s));
}

std::vector<int32_t> formula_series(const QString& formula, t_s_dm& s)
{
    return formula_series(*compile_formula(formula), s);
}
std::vector<int32_t> getylz_series(const QString& formula, t_s_dm& s)
{
    return getylz_series(*compile_formula(formula), s);
}
std::vector<int32_t> getzf_series(const QString& formula, t_s_dm& s)
{
    return getzf_series(*compile_formula(formula), s);
}
std::vector<int32_t> getylzzf_series(const QString& formula, t_s_dm& s)
{
    return getylzzf_series(*compile_formula(formula), s);
}
