/*
 * Builds, scores and searches random formulas of one shape, a weighted sum of an indicator over
 * earlier draws reduced into a value range. gs_refusal has to pass before a gs_tester is built, as
 * the constructor relies on a start record that exists, a width that fits 32 bits and at least one
 * draw. The tester reads the series and works out the verdicts once; each candidate then goes
 * through next_candidate and a walk, which takes its values from the sums or from the compiled
 * text. formula_search repeats this until a candidate meets the target or a text fails, and that
 * end state stays.
 */
#include "indicators/formula_search.h"

#include "core/evaluation.h"
#include "indicators/catalogue.h"

#include <QHash>
#include <array>
#include <chrono>
#include <utility>

namespace {

// The codes of the search's indicator list, in list order.
const char* const gszb_codes[] = {
    "z_num1", "z_num2", "z_num3", "z_num4", "z_num5", "z_num6", "z_pd", "z_sd", "z_aver", "z_dsgs", "z_jsgs",
    "z_zsgs", "z_cmgs", "z_wzgs", "z_lmzs", "z_nmzs", "z_ac", "f_num1", "z_hz", "z_hw", "z_wh", "z_jshe", "z_oshe",
    "z_zshe", "z_hshe", "z_dxqdshe", "z_dxqxshe", "z_dzxqdshe", "z_dzxqzshe", "z_dzxqxshe", "z_c3yshe", "z_c4yshe",
    "z_c5yshe", "z_0lhe", "z_1lhe", "z_2lhe", "z_num1zf", "z_num2zf", "z_num3zf", "z_num4zf", "z_num5zf", "z_hzzf",
    "z_whzf", "z_ylhzzf", "f_num1zf", "z_num1yl", "z_num2yl", "z_num3yl", "z_num4yl", "z_num5yl", "z_pdyl", "z_sdyl",
    "z_averyl", "z_hzyl", "z_hwyl", "z_whyl", "z_ylhz", "f_num1yl", "xh21", "xh32", "xh43", "xh54", "xh31", "xh42",
    "xh53", "xh41", "xh52", "xh51", "xc21", "xc32", "xc43", "xc54", "xc31", "xc42", "xc53", "xc41", "xc52", "xc51",
};

// The codes line up in a column this wide, as in the default item.
constexpr qsizetype gszb_code_column = 21;

// A code that fills the column still gets one blank, because split_item cuts at the first blank;
// "z_hw" gets 17.
QString gszb_item(const QString& code, const QString& caption)
{
    return code + QString(std::max<qsizetype>(1, gszb_code_column - code.size()), u' ') + caption;
}

// The last record holding `issue`, as a search by key finds it; 0 when none does.
int32_t record_of(const t_s_dm& s, int32_t issue)
{
    // Needs issues in ascending order. The loop ends with hi on the last record whose issue is not
    // above the wanted one, so of duplicates the last wins: for 5, 7, 7, 9 and issue 7 it gives
    // record 3. An empty store leaves hi at 0, which the final test catches before any record is
    // read.
    int32_t lo = 1, hi = s.recordcount();
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (s.record(mid)[tdrawrec::issue] <= issue)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return hi >= 1 && s.record(hi)[tdrawrec::issue] == issue ? hi : 0;
}

// The draws a walk from `rec` covers while the issue is at most `last`: real draws only, as a
// prediction row a refused removal left behind them was never drawn.
int32_t draws_from(const t_s_dm& s, int32_t rec, int32_t last)
{
    // The record count is tested first, so no record past the end is read. The counted draws are
    // consecutive, which lets the tester find draw d at record rec + d - 1.
    int32_t d = 0;
    while (rec + d <= s.recordcount() && s.record(rec + d)[tdrawrec::issue] <= last &&
           !is_pseudo_issue(s.record(rec + d)[tdrawrec::issue]))
        ++d;
    return d;
}

QString failure_text(const QString* message)
{
    return QStringLiteral("公式有误:") + (message ? *message : QString());
}

// The weighted sums of a block: c[1..N] and c0 in c[N + 1], src on the block's first draw. With
// N known at compile time the terms stay in registers.
template <int N, size_t... J>
void sums_of(const uint32_t* c, const int32_t* src, int32_t count, uint32_t* acc, std::index_sequence<J...>)
{
    // Reads up to N values before src, so the caller must make sure they exist. Unsigned
    // arithmetic lets a large sum wrap modulo 2^32, where signed overflow would be undefined.
    const uint32_t c0 = c[N + 1];
    [[maybe_unused]] const std::array<uint32_t, sizeof...(J)> k{c[J + 1]...};
    for (int32_t i = 0; i < count; ++i)
        acc[i] = (c0 + ... + (k[J] * uint32_t(src[i - int32_t(J) - 1])));
}

template <int N>
void sums_of(const uint32_t* c, const int32_t* src, int32_t count, uint32_t* acc)
{
    sums_of<N>(c, src, count, acc, std::make_index_sequence<size_t(N)>{});
}

// The same sums for an n known only at run time, added one term at a time over the whole block;
// wrapped addition gives the same result in either order.
void any_sums(int32_t n, const uint32_t* c, const int32_t* src, int32_t count, uint32_t* acc)
{
    std::fill_n(acc, count, c[n + 1]);
    for (int32_t j = 1; j <= n; ++j)
        for (int32_t i = 0; i < count; ++i)
            acc[i] += c[j] * uint32_t(src[i - j]);
}

using sums_fn = void (*)(const uint32_t*, const int32_t*, int32_t, uint32_t*);
// Indexed by N, so the entries must run from 0 upwards without a gap.
constexpr sums_fn fixed_sums[] = {sums_of<0>, sums_of<1>, sums_of<2>, sums_of<3>, sums_of<4>, sums_of<5>,
                                  sums_of<6>, sums_of<7>, sums_of<8>, sums_of<9>, sums_of<10>};

// Value tables pay off while they stay small; a wide value range is scored draw by draw.
constexpr int64_t right_table_limit = int64_t(1) << 22;

} // namespace

QStringList gszb_items()
{
    // The first name met for a code is kept. A code the catalogue lacks would show an empty
    // caption, while f_num1 takes its caption from the loop below whatever the catalogue says.
    QHash<QString, QString> captions;
    for (const catalogue_item& i : catalogue_all())
        if (!captions.contains(i.code))
            captions.insert(i.code, i.name);
    QStringList out;
    for (const char* c : gszb_codes) {
        const QString code = QString::fromLatin1(c);
        out << gszb_item(code, code == u"f_num1" ? QStringLiteral("蓝码") : captions.value(code));
    }
    return out;
}

QString gszb_default_item() { return gszb_item(QStringLiteral("z_hw"), QStringLiteral("主区和尾")); }

uint64_t gs_random::clock_seed()
{
    // Wall time and the monotonic clock together, so two runs within one clock tick differ.
    const auto wall = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    const auto mono = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    // The multiplier is odd, so different monotonic readings stay different after the product
    // wraps, and their bits are spread before they are mixed with the wall time.
    return wall ^ (mono * 0x9e3779b97f4a7c15ULL);
}

int32_t gs_random::below(int32_t n)
{
    if (n <= 1)
        return 0;
    // Rejecting the top partial block keeps every value equally likely.
    const uint64_t range = uint64_t(n);
    // The inner expression is 2^64 modulo range. For n = 100 it is 16, so the top 16 numbers are
    // drawn again and the count left divides evenly by 100; for n = 64 it is 0 and nothing is
    // rejected.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % range + 1) % range;
    uint64_t x;
    do
        x = g_();
    while (x > limit);
    return int32_t(x % range);
}

// With n = 2, coefficients 3, 5, 7, code z_hw and range 1..10 the text is
// "((3*[-1]z_hw)+(5*[-2]z_hw)+7)%10+1"; a range of -3..6 ends in "%10-3" instead. The sums in
// gs_tester must follow the same shape, or a candidate accepted by them would have another value
// as text.
QString gs_formula_text(const tseqlist& c, int32_t n, const QString& code, int32_t from, int32_t to)
{
    QString t;
    t.reserve(16 + n * (14 + code.size()));
    t += u'(';
    for (int32_t k = 1; k <= n; ++k) {
        t += u'(';
        t += QString::number(c.get(k));
        t += QStringLiteral("*[-");
        t += QString::number(k);
        t += u']';
        t += code;
        t += QStringLiteral(")+");
    }
    t += QString::number(c.get(n + 1));
    t += QStringLiteral(")%");
    t += QString::number(int64_t(to) - from + 1);
    // The language has no sign after an operator ("+-3" does not read): a range below zero is
    // shifted by subtracting.
    if (from < 0) {
        t += u'-';
        t += QString::number(-int64_t(from));
    } else {
        t += u'+';
        t += QString::number(from);
    }
    return t;
}

// The list is cleared first because add appends. The order of the draws decides which coefficient
// each number becomes, so changing it changes the candidates a seed gives.
void draw_gs_coefficients(gs_random& random, int32_t n, tseqlist& coefficients)
{
    coefficients.clear();
    for (int32_t k = 0; k <= n; ++k)
        coefficients.add(random.below(100));
}

void gene_random_gs(gs_random& random, int32_t n, const QString& code, int32_t from, int32_t to,
                    tseqlist& coefficients, QString& formula)
{
    draw_gs_coefficients(random, n, coefficients);
    formula = gs_formula_text(coefficients, n, code, from, to);
}

QString gs_refusal(const gs_settings& s, const t_s_dm& history)
{
    if (s.to < s.from)
        return QStringLiteral("取值范围的上限不能小于下限。");
    // The width is computed in 64 bits because to - from can overflow 32. A range from 0 to
    // INT32_MAX has 2147483648 values, one more than m_ can hold.
    if (int64_t(s.to) - s.from + 1 > INT32_MAX || s.from == INT32_MIN)
        return QStringLiteral("取值范围过大。");
    if (s.check_target && s.target_lo > s.target_hi)
        return QStringLiteral("目标准确率的下限不能大于上限。");
    if (s.n < 0 || s.n > gs_max_n)
        return QStringLiteral("回溯期数须在0到") + QString::number(gs_max_n) + QStringLiteral("之间。");
    // A missing start issue gives record 0, which must be refused before draws_from reads from it.
    const int32_t rec = record_of(history, s.first_issue);
    if (rec == 0 || s.first_issue >= candidate_issue)
        return QStringLiteral("搜索范围的起始期") + QString::number(s.first_issue) + QStringLiteral("不在开奖数据中。");
    // Without draws, 0 correct of 0 tested would satisfy every target in gs_accuracy_within, and
    // the accuracy text would divide by zero.
    if (draws_from(history, rec, s.last_issue) == 0)
        return QStringLiteral("搜索范围内没有开奖数据。");
    return QString();
}

QString gs_accuracy_text(int32_t correct, int32_t tested)
{
    return QString::number(double(correct) * 100 / double(tested), 'g', 15);
}

gs_tester::gs_tester(const gs_settings& s, const t_s_dm& history) : s_(s)
{
    copy_.setrecordcount(history.recordcount());
    for (int32_t r = 1; r <= history.recordcount(); ++r)
        copy_.record(r) = history.record(r);
    start_rec_ = record_of(copy_, s.first_issue);
    d_ = draws_from(copy_, start_rec_, s.last_issue);
    m_ = int32_t(int64_t(s.to) - s.from + 1);

    // The indicator's series, read once per run through getzb.
    base_rec_ = std::max(1, start_rec_ - s.n);
    const int32_t end_rec = start_rec_ + d_ - 1;
    zb_.resize(size_t(end_rec - base_rec_ + 1));
    for (int32_t r = base_rec_; r <= end_rec; ++r) {
        copy_.setrecno(r);
        zb_[size_t(r - base_rec_)] = getzb(s.code, copy_);
    }

    // The formula is compiled once and run at each draw. A draw where it fails keeps an empty
    // value, and only the first failure's message is stored. For other kinds compared_ stays
    // empty, which the scoring reads as nothing to compare with.
    if (s.kind == tdsh_kind::selfsh) {
        const formula_ptr f = compile_formula(s.indicator);
        compared_.resize(size_t(d_));
        for (int32_t d = 1; d <= d_; ++d) {
            copy_.setrecno(start_rec_ + d - 1);
            const formula_outcome o = run_formula(*f, copy_);
            if (o.ok)
                compared_[size_t(d - 1)] = o.value;
            else if (indicator_failure_.isEmpty())
                indicator_failure_ = failure_text(o.message);
        }
    }

    // The verdict depends on the draw and the value, not on the candidate, so it is worked out
    // once here. 100 values over 1000 draws fill a table of 100000 entries; 10000 values over 1000
    // draws exceed the limit, both stores stay empty and right() scores each draw itself.
    const bool masks = m_ <= 64;
    if (masks)
        right_masks_.assign(size_t(d_), 0);
    else if (int64_t(m_) * d_ <= right_table_limit)
        right_table_.resize(size_t(m_) * size_t(d_));
    if (masks || !right_table_.empty())
        for (int32_t d = 1; d <= d_; ++d) {
            const tdrawrec& draw = copy_.record(start_rec_ + d - 1);
            const std::optional<int32_t> compared = compared_.empty() ? std::nullopt : compared_[size_t(d - 1)];
            for (int32_t v = 0; v < m_; ++v) {
                const bool right = tdsh_right(s.kind, s.from + v, draw, compared);
                // The cast comes before the shift, as bits from 32 up would not fit an int. With
                // from = 1, value 4 is bit 3.
                if (masks)
                    right_masks_[size_t(d - 1)] |= uint64_t(right) << v;
                else
                    right_table_[size_t(d - 1) * size_t(m_) + size_t(v)] = right;
            }
        }
}

void gs_tester::next_candidate(gs_random& random)
{
    draw_gs_coefficients(random, s_.n, coefficients_);
    // Text and compiled form both belong to the previous candidate and must go together, or
    // text_value would evaluate the old formula.
    text_built_ = false;
    compiled_.reset();
}

const QString& gs_tester::formula()
{
    if (!text_built_) {
        formula_ = gs_formula_text(coefficients_, s_.n, s_.code, s_.from, s_.to);
        text_built_ = true;
    }
    return formula_;
}

void gs_tester::quick_values(int32_t d0, int32_t count, int32_t* out) const
{
    const int32_t rec0 = start_rec_ + d0 - 1;
    // rec0 - 1 is the number of earlier records. With N = 6 and rec0 = 4 there are only 3, so the
    // whole block goes through quick_value, which leaves out the missing terms.
    if (rec0 - 1 < s_.n) {
        for (int32_t i = 0; i < count; ++i)
            out[i] = quick_value(d0 + i);
        return;
    }
    // Every draw of the block has its N earlier draws.
    uint32_t acc[quick_block];
    const int32_t* src = zb_.data() + (rec0 - base_rec_);
    // The coefficients sit in items 1..N+1, so c[0] is not read.
    const uint32_t* c = reinterpret_cast<const uint32_t*>(coefficients_.items.data());
    if (s_.n < int32_t(std::size(fixed_sums)))
        fixed_sums[size_t(s_.n)](c, src, count, acc);
    else
        any_sums(s_.n, c, src, count, acc);
    // The remainder through a product in double, which pipelines where an integer division does
    // not; the quotient it gives is off by at most one, which the corrections mend, and the
    // remainder keeps the dividend's sign.
    const double inverse = 1.0 / double(m_);
    const int32_t m = m_;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t x = int32_t(acc[i]);
        // For x = 23 and m = 10, q is 2 and r is 3. Had rounding given q = 2 for x = 30, r would
        // be 10 and the correction below would bring it to 0.
        const int64_t q = int64_t(double(x) * inverse);
        int64_t r = int64_t(x) - q * m;
        if (x >= 0) {
            if (r < 0)
                r += m;
            else if (r >= m)
                r -= m;
        } else {
            // For x = -23 and m = 10, r is -3, the same as % gives in quick_value. The result then
            // lies below the range, and right() scores it without the stored verdicts.
            if (r > 0)
                r -= m;
            else if (r <= -m)
                r += m;
        }
        out[i] = int32_t(uint32_t(int32_t(r)) + uint32_t(s_.from));
    }
}

bool gs_tester::text_value(int32_t d, int32_t& value)
{
    // Compiled at the first draw asked for and reused for the rest of the candidate. On a failed
    // evaluation value is left untouched and failure holds the message.
    if (!compiled_)
        compiled_ = compile_formula(formula());
    copy_.setrecno(start_rec_ + d - 1);
    const formula_outcome o = run_formula(*compiled_, copy_);
    if (!o.ok) {
        failure = failure_text(o.message);
        return false;
    }
    value = o.value;
    return true;
}

formula_search::formula_search(const gs_settings& s, const t_s_dm& history, uint64_t seed)
    : tester_(s, history), random_(seed)
{
}

formula_search::state formula_search::test_one(bool quick)
{
    // An accepted or failed search stays so: further calls draw no candidate and leave the results
    // alone.
    if (state_ != state::running)
        return state_;
    tester_.next_candidate(random_);
    ++candidates_;
    const gs_settings& s = tester_.settings();
    int32_t run = 0, longest = 0, right_count = 0, count = 0;
    bool rejected = false;
    const bool walked = tester_.walk(quick, [&](int32_t, bool right) {
        ++count;
        if (right) {
            ++right_count;
            run = 0;
            return true;
        }
        // Wrong, wrong, right, wrong gives a longest run of 2. A limit of 0 rejects at the first
        // wrong draw.
        longest = std::max(longest, ++run);
        if (s.max_wrong_run && longest > *s.max_wrong_run) {
            rejected = true;
            return false;
        }
        return true;
    });
    // A walk stopped by the rejection still returns true, so false here means the text failed.
    if (!walked) {
        failure = tester_.failure;
        return state_ = state::failed;
    }
    // A rejected walk has counted only part of the range, so its accuracy must not be judged. The
    // state stays running and the caller goes on to the next candidate.
    if (rejected || !gs_accuracy_within(right_count, count, s.target_lo, s.target_hi))
        return state_;
    formula = tester_.formula();
    correct = right_count;
    tested = count;
    longest_wrong_run = longest;
    return state_ = state::accepted;
}

formula_search::state formula_search::run_slice(bool quick, int64_t budget_us)
{
    // The time is checked between candidates, so a slice can overrun by one candidate but never
    // leaves one half tested.
    run_for(budget_us, [&] { return test_one(quick) == state::running; });
    return state_;
}
