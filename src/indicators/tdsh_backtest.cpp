#include "indicators/tdsh_backtest.h"

#include "core/combination_stats.h"
#include "core/evaluation.h"
#include "core/formatting.h"
#include "core/formula.h"
#include "core/prediction.h"
#include "platform/convert.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <limits>
#include <new>
#include <numeric>
#include <system_error>
#include <thread>

namespace {

const std::array<tdsh_kind_info, tdsh_kind_count> kinds{{
    {tdsh_kind::hmsh, &hmsh_gs, 3, 8, true},
    {tdsh_kind::lmsh, &lmsh_gs, 3, 6, false},
    {tdsh_kind::hmtd, &hmtd_gs, 3, 8, true},
    {tdsh_kind::fqtd, &fqtd_gs, 3, 5, false},
    {tdsh_kind::selfsh, &selfsh_gs, 4, 7, true},
}};

// Whether inttostr2(value) occurs in inttostr2(n) + " ": two-digit numbers match only
// themselves, so the text is built only for numbers outside 0..99.
bool found_as_text(int32_t value, int32_t n)
{
    if (n >= 0 && n <= 99)
        return value == n;
    return inttostr2(n).contains(inttostr2(value));
}

bool drawn(int32_t value, const tdrawrec& d, bool main_numbers)
{
    if (!main_numbers)
        return found_as_text(value, d[tdrawrec::blue]);
    for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
        if (found_as_text(value, d[i]))
            return true;
    return false;
}

// The titles of a kind's columns after the formula columns, and before them on 自定义杀号.
QStringList summary_titles(tdsh_kind kind, const QString& zb)
{
    switch (kind) {
    case tdsh_kind::hmsh:
        return {QStringLiteral("杀号列表"), QStringLiteral("杀错的公式个数"), QStringLiteral("杀错的公式序号"),
                QStringLiteral("杀错的号码个数"), QStringLiteral("杀错的号码")};
    case tdsh_kind::lmsh:
        return {QStringLiteral("杀号列表"), QStringLiteral("杀错的公式个数"), QStringLiteral("杀错的公式序号")};
    case tdsh_kind::hmtd:
        return {QStringLiteral("提胆列表"), QStringLiteral("提对的公式个数"), QStringLiteral("提对的公式序号"),
                QStringLiteral("提对的号码个数"), QStringLiteral("提对的号码")};
    case tdsh_kind::fqtd:
        return {QStringLiteral("提胆列表"), QStringLiteral("是否全对")};
    case tdsh_kind::selfsh:
        return {QStringLiteral("杀") + zb + QStringLiteral("列表"), QStringLiteral("杀错的公式个数"),
                QStringLiteral("杀错的公式序号")};
    }
    return {};
}

QStringList leading_titles(tdsh_kind kind, const QString& zb)
{
    switch (kind) {
    case tdsh_kind::hmsh:
    case tdsh_kind::hmtd:
        return {QStringLiteral("序号"), QStringLiteral("期号"), QStringLiteral("主区号码")};
    case tdsh_kind::lmsh:
    case tdsh_kind::fqtd:
        return {QStringLiteral("序号"), QStringLiteral("期号"), QStringLiteral("副区号码")};
    case tdsh_kind::selfsh:
        return {QStringLiteral("序号"), QStringLiteral("期号"), QStringLiteral("开奖号码"), QStringLiteral("指标") + zb};
    }
    return {};
}

QString draw_text(tdsh_kind kind, const tdrawrec& d)
{
    QString t;
    switch (kind) {
    case tdsh_kind::hmsh:
    case tdsh_kind::hmtd:
        for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
            t += inttostr2(d[i]) + u' ';
        break;
    case tdsh_kind::lmsh:
    case tdsh_kind::fqtd:
        t = inttostr2(d[tdrawrec::blue]) + u' ';
        break;
    case tdsh_kind::selfsh:
        for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
            t += inttostr2(d[i]) + QStringLiteral("  ");
        t += u':' + inttostr2(d[tdrawrec::blue]) + QStringLiteral("  ");
        break;
    }
    return t;
}

QString number_list(const std::vector<int32_t>& numbers)
{
    QString t;
    for (int32_t n : numbers)
        t += inttostr2(n) + u' ';
    return t;
}

// A run writes one text per formula and row; the texts of small values are built once and shared
// (a QString copy is a reference), so a long run does not spend its time formatting.
class cell_texts {
public:
    static constexpr int32_t lo = -1, hi = 999;

    cell_texts(bool two_digits) : two_digits_(two_digits)
    {
        for (int32_t v = lo; v <= hi; ++v) {
            plain_[size_t(v - lo)] = two_digits ? inttostr2(v) : QString::number(v);
            right_[size_t(v - lo)] = plain_[size_t(v - lo)] + QStringLiteral("    正确");
        }
    }
    QString plain(int32_t v) const
    {
        if (v >= lo && v <= hi)
            return plain_[size_t(v - lo)];
        return two_digits_ ? inttostr2(v) : QString::number(v);
    }
    QString right(int32_t v) const
    {
        if (v >= lo && v <= hi)
            return right_[size_t(v - lo)];
        return plain(v) + QStringLiteral("    正确");
    }

private:
    bool two_digits_;
    std::array<QString, size_t(hi - lo + 1)> plain_, right_;
};

// Back on the draw the run started from. The run may have deleted a stored prediction row the
// cursor stood on; then the last draw is as near as it gets.
class cursor_return {
public:
    explicit cursor_return(t_s_dm& s) : s_(s), rec_(s.recno()), issue_(s.recordcount() > 0 ? s.fieldvalue(0) : 0) {}
    ~cursor_return()
    {
        if (rec_ >= 1 && rec_ <= s_.recordcount() && s_.record(rec_)[tdrawrec::issue] == issue_) {
            s_.return_to(rec_, issue_);
            return;
        }
        s_.setkey();
        s_.setfieldvalue(tdrawrec::issue, issue_);
        if (!s_.gotokey())
            s_.last();
    }
    cursor_return(const cursor_return&) = delete;
    cursor_return& operator=(const cursor_return&) = delete;

private:
    t_s_dm& s_;
    int32_t rec_;
    int32_t issue_;
};

// The run's prediction row: appended in memory after the last draw with every field 0 but the
// issue, and dropped again however the run ends. It is never written to the draw file.
class prediction_row {
public:
    explicit prediction_row(t_s_dm& s) : s_(s)
    {
        s_.append();
        for (int i = 0; i < tdrawrec::field_count; ++i)
            s_.setfieldvalue(i, 0);
        s_.setfieldvalue(tdrawrec::issue, prediction_issue);
        count_ = s_.recordcount();
    }
    ~prediction_row()
    {
        if (s_.recordcount() == count_ && s_.record(count_)[tdrawrec::issue] == prediction_issue)
            s_.setrecordcount(count_ - 1);
    }
    prediction_row(const prediction_row&) = delete;
    prediction_row& operator=(const prediction_row&) = delete;

private:
    t_s_dm& s_;
    int32_t count_ = 0;
};

// The last stored draw holding `issue` (a real draw only), 0 when there is none.
int32_t real_draw_record(const t_s_dm& s, int32_t issue)
{
    if (issue >= candidate_issue)
        return 0;
    for (int32_t r = s.recordcount(); r >= 1; --r)
        if (s.record(r)[tdrawrec::issue] == issue)
            return r;
    return 0;
}

} // namespace

const tdsh_kind_info& tdsh_info(tdsh_kind kind) { return kinds[size_t(kind)]; }

bool tdsh_right(tdsh_kind kind, int32_t value, const tdrawrec& draw, std::optional<int32_t> indicator)
{
    switch (kind) {
    case tdsh_kind::hmsh:
    case tdsh_kind::lmsh:
        return !drawn(value, draw, tdsh_info(kind).main_numbers);
    case tdsh_kind::hmtd:
    case tdsh_kind::fqtd:
        return drawn(value, draw, tdsh_info(kind).main_numbers);
    case tdsh_kind::selfsh:
        return indicator.has_value() && value != *indicator;
    }
    return false;
}

namespace {

// Rows go to the workers in blocks of this many, taken in order as each worker becomes free: a
// worker that starts late or loses its core for a while takes fewer blocks and holds up nobody.
// A multiple of 16 rows fills whole 64-byte lines of the matrix whatever the number of formulas,
// so two workers share a line only where the allocator's offset of its start puts a block's edge.
constexpr int32_t rows_per_block = 32;

// What the workers of one evaluation share: the blocks not yet taken and the earliest row a
// raise has been met at, past which no block is worth starting.
struct evaluation_blocks {
    const std::vector<formula_ptr>& forms;
    int32_t start_rec = 0;
    int32_t rows = 0;
    tdsh_values& m;
    std::atomic<int32_t> next{0};
    std::atomic<int32_t> raised_by{std::numeric_limits<int32_t>::max()};
};

// The first raise a worker met, in row order within its blocks.
struct worker_raise {
    int32_t row = std::numeric_limits<int32_t>::max();
    int32_t formula = 0;
    std::exception_ptr error;
    bool before(const worker_raise& o) const { return row < o.row || (row == o.row && formula < o.formula); }
};

// Takes blocks until none is left and evaluates every formula at each of their rows on `s`, the
// worker's own store, writing each row of the matrix whole. A raise ends the worker: the rows
// after it in its blocks come later in row order, and blocks before it are another worker's.
void evaluate_blocks(evaluation_blocks& b, t_s_dm& s, worker_raise& raised)
{
    tgs g;
    const int32_t k = b.m.k;
    for (;;) {
        const int32_t first = b.next.fetch_add(1, std::memory_order_relaxed) * rows_per_block + 1;
        if (first > b.rows || first > b.raised_by.load(std::memory_order_relaxed))
            return;
        const int32_t last = std::min(b.rows, first + rows_per_block - 1);
        for (int32_t r = first; r <= last; ++r) {
            s.setrecno(b.start_rec + r - 1);
            int32_t* row = &b.m.value(r, 0);
            for (int32_t i = 0; i < k; ++i) {
                int32_t v = 0;
                bool ok = false;
                try {
                    ok = g.calc(*b.forms[size_t(i)], v, s);
                } catch (...) {
                    raised = {r, i, std::current_exception()};
                    int32_t seen = b.raised_by.load(std::memory_order_relaxed);
                    while (r < seen && !b.raised_by.compare_exchange_weak(seen, r, std::memory_order_relaxed)) {
                    }
                    return;
                }
                row[i] = ok ? v : -1;
                if (r == b.rows)
                    b.m.ok[size_t(i)] = ok;
            }
        }
    }
}

} // namespace

tdsh_values tdsh_evaluate(const std::vector<formula_ptr>& forms, t_s_dm& s, int32_t start_rec, int32_t rows,
                          int max_threads)
{
    tdsh_values m;
    m.k = int32_t(forms.size());
    m.ok.assign(size_t(m.k), 0);
    m.values.assign(size_t(rows) * size_t(m.k), 0);

    // Threads pay off from a few ten thousand evaluations on; below that the run stays on the
    // store itself.
    const int64_t evaluations = int64_t(rows) * m.k;
    const int64_t blocks = (int64_t(rows) + rows_per_block - 1) / rows_per_block;
    const int workers =
        evaluations < 20000
            ? 1
            : int(std::min<int64_t>(blocks, std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(1, max_threads))));
    if (workers == 1) {
        for (int32_t r = 1; r <= rows; ++r) {
            s.setrecno(start_rec + r - 1);
            for (int32_t i = 0; i < m.k; ++i) {
                int32_t v = 0;
                m.ok[size_t(i)] = main_gs.calc(*forms[size_t(i)], v, s);
                m.value(r, i) = m.ok[size_t(i)] ? v : -1;
            }
        }
        return m;
    }
    // The other workers each copy the draws of `s` on their own thread, side by side, and then
    // move the cursor of their own copy only. The calling thread evaluates on `s` itself: it
    // moves only the cursor, which the copies do not read, and nothing changes the draws until
    // all have ended (evaluation only reads them).
    const t_s_dm& snapshot = s;
    evaluation_blocks b{forms, start_rec, rows, m};
    std::vector<worker_raise> raised(static_cast<size_t>(workers));
    {
        // A thread the system will not give, or a copy there is no memory for, only leaves the
        // blocks to the others: the calling thread takes blocks on the history itself whatever
        // happens.
        struct started_workers {
            std::vector<std::thread> threads;
            ~started_workers()
            {
                for (std::thread& t : threads)
                    t.join();
            }
        } started;
        started.threads.reserve(size_t(workers - 1));
        for (int w = 1; w < workers; ++w) {
            try {
                started.threads.emplace_back([&, w] {
                    try {
                        t_s_dm local = t_s_dm::copy_of_draws(snapshot);
                        evaluate_blocks(b, local, raised[size_t(w)]);
                    } catch (const std::bad_alloc&) {
                    }
                });
            } catch (const std::system_error&) {
                break;
            }
        }
        evaluate_blocks(b, s, raised[0]);
    }
    const worker_raise* first = nullptr;
    for (const worker_raise& r : raised)
        if (r.error && (!first || r.before(*first)))
            first = &r;
    if (first)
        std::rethrow_exception(first->error);
    return m;
}

QString accuracy_text(int32_t right, int32_t d)
{
    if (d <= 0)
        return QStringLiteral("0");
    const int64_t permille = round_half_even(int64_t(right) * 1000, d);
    QString t = QString::number(permille / 10);
    if (permille % 10 != 0)
        t += u'.' + QString::number(permille % 10);
    return t;
}

QString tdsh_list_text(tdsh_kind kind, const std::vector<int32_t>& values, uint8_t mode)
{
    const bool self = kind == tdsh_kind::selfsh;
    auto item = [self](int32_t v) -> QString {
        return QString((self ? inttostr_w(v, 3, true) : inttostr2(v)) + u' ');
    };
    QString t;
    if (mode == 0 || kind == tdsh_kind::fqtd) {
        const int32_t lo = self ? 0 : 1;
        const int32_t hi = self ? 999 : 40;
        std::vector<bool> named(size_t(hi + 1), false);
        for (int32_t v : values)
            if (v >= lo && v <= hi)
                named[size_t(v)] = true;
        for (int32_t v = lo; v <= hi; ++v)
            if (named[size_t(v)])
                t += self ? item(v) : QString(u' ' + inttostr2(v));
        return t;
    }
    std::vector<int32_t> list(values.size() + 1);
    std::copy(values.begin(), values.end(), list.begin() + 1);
    int32_t count = int32_t(values.size());
    order_by_frequency(list, count, mode);
    for (int32_t i = 1; i <= count; ++i)
        t += item(list[size_t(i)]);
    return t;
}

QStringList tdsh_table::row_texts(int32_t r) const
{
    QStringList out;
    for (int32_t c = 0; c < cols; ++c)
        out << cell(c, r);
    return out;
}

QString tdsh_run_result::failure_text(tdsh_kind kind) const
{
    if (failed_formula == 0)
        return QString();
    return QStringLiteral("第") + QString::number(failed_formula) +
           (kind == tdsh_kind::fqtd ? QStringLiteral("条公式有误:") : QStringLiteral("条公式有误：")) + failure_message;
}

QStringList tdsh_column_titles(tdsh_kind kind, int32_t k, const QString& zb)
{
    QStringList titles = leading_titles(kind, zb);
    for (int32_t i = 1; i <= k; ++i)
        titles << QStringLiteral("公式") + QString::number(i);
    titles << summary_titles(kind, zb);
    return titles;
}

tdsh_table tdsh_title_table(tdsh_kind kind, int32_t k, const QString& zb)
{
    const QStringList titles = tdsh_column_titles(kind, k, zb);
    tdsh_table t;
    t.cols = int32_t(titles.size());
    t.rows = 1;
    t.cells.assign(titles.begin(), titles.end());
    return t;
}

tdsh_run_result run_tdsh_backtest(const tdsh_run_input& in, const tscheme_store& store, t_s_dm& s,
                                  const std::function<void(int32_t row, int32_t d)>& progress)
{
    const tdsh_kind_info& info = tdsh_info(in.kind);
    tdsh_run_result res;
    const int32_t k = in.k;
    if (k < 1 || k > store.per_scheme || in.scheme < 1 || in.scheme > tscheme_store::schemes) {
        res.refusal = QStringLiteral("公式个数须在1到") + QString::number(store.per_scheme) + QStringLiteral("之间。");
        return res;
    }
    if (real_draw_record(s, in.start_issue) == 0) {
        res.refusal = QStringLiteral("起始期") + QString::number(in.start_issue) + QStringLiteral("不在开奖数据中。");
        return res;
    }

    cursor_return back(s);
    // A refused removal was told once; the row stays as the file keeps it, out of the run's way.
    clear_prediction_draw_before_run(s);
    const pseudo_rows_aside real_draws_only(s);
    const int32_t start_rec = real_draw_record(s, in.start_issue);
    const int32_t d = s.recordcount() - start_rec + 1;
    prediction_row row_of_prediction(s);

    // Each text compiled once for the run; the cache makes a rerun of the same scheme cheap too.
    std::vector<formula_ptr> forms;
    forms.reserve(size_t(k));
    for (int32_t i = 1; i <= k; ++i)
        forms.push_back(compile_formula(store.formula(in.scheme, i)));
    const formula_ptr indicator = in.kind == tdsh_kind::selfsh ? compile_formula(in.selfsh_zb) : nullptr;

    tdsh_table& t = res.table;
    t.cols = k + info.extra_cols;
    t.rows = d + 4;
    t.d = d;
    t.cells.assign(size_t(t.cols) * size_t(t.rows), QString());

    const int32_t f0 = info.first_formula_col;
    const int32_t list_col = f0 + k;
    {
        const QStringList titles = tdsh_column_titles(in.kind, k, in.selfsh_zb);
        for (int32_t c = 0; c < t.cols; ++c) {
            t.cell(c, 0) = titles[c];
            t.cell(c, d + 2) = titles[c];
        }
    }

    static const cell_texts two_digit_texts(true), decimal_texts(false);
    const cell_texts& texts = in.kind == tdsh_kind::selfsh ? decimal_texts : two_digit_texts;
    std::vector<int32_t> values(static_cast<size_t>(k));
    std::vector<uint8_t> ok(static_cast<size_t>(k));
    std::vector<int32_t> right_count(static_cast<size_t>(k), 0);
    std::vector<int32_t> summary_formulas;  // wrong formulas, or right ones on 红码提胆
    summary_formulas.reserve(size_t(k));

    const tdsh_values m = tdsh_evaluate(forms, s, start_rec, d + 1, in.max_threads);
    // The shared evaluator ends as a run in row order leaves it, and the failure reported is the
    // one that run meets last: the highest-numbered failing formula of the prediction row, as
    // every row fails the same formulas. A formula that fails without a message of its own ("-1")
    // reports what the evaluator last said, so the last draw row goes first: its formulas, then on
    // 自定义杀号 its indicator, whose failure ("foo函数不存在") is then the message reported.
    s.setrecno(start_rec + d - 1);
    for (int32_t i = 0; i < k; ++i) {
        int32_t v = 0;
        main_gs.calc(*forms[size_t(i)], v, s);
    }
    if (indicator) {
        int32_t v = 0;
        main_gs.calc(*indicator, v, s);
    }
    s.setrecno(start_rec + d);
    for (int32_t i = 0; i < k; ++i) {
        int32_t v = 0;
        if (!main_gs.calc(*forms[size_t(i)], v, s)) {
            res.failed_formula = i + 1;
            res.failure_message = main_gs.error;
        }
    }
    std::copy(m.ok.begin(), m.ok.end(), ok.begin());

    for (int32_t r = 1; r <= d + 1; ++r) {
        if (progress)
            progress(r, d);
        const int32_t rec = start_rec + r - 1;
        s.setrecno(rec);
        std::copy_n(m.values.begin() + ptrdiff_t(size_t(r - 1) * size_t(k)), k, values.begin());
        const bool prediction = r == d + 1;
        const tdrawrec& draw = s.record(rec);
        std::optional<int32_t> zb_value;
        if (prediction) {
            t.cell(1, r) = QStringLiteral("预测期");
        } else {
            t.cell(0, r) = QString::number(r);
            t.cell(1, r) = QString::number(draw[tdrawrec::issue]);
            t.cell(2, r) = draw_text(in.kind, draw);
            if (indicator) {
                const formula_outcome o = run_formula(*indicator, s);
                if (o.ok) {
                    zb_value = o.value;
                    t.cell(3, r) = QString::number(o.value);
                }
            }
        }

        summary_formulas.clear();
        std::array<bool, 41> numbers{};  // wrongly killed, or rightly kept, numbers 1..40
        for (int32_t i = 0; i < k; ++i) {
            QString& c = t.cell(f0 + i, r);
            const int32_t v = values[size_t(i)];
            const bool right = !prediction && ok[size_t(i)] && tdsh_right(in.kind, v, draw, zb_value);
            // A failed formula shows its -1 on the number tabs and nothing on 自定义杀号.
            if (right)
                c = texts.right(v);
            else if (in.kind != tdsh_kind::selfsh || ok[size_t(i)])
                c = texts.plain(v);
            if (prediction)
                continue;
            if (right)
                ++right_count[size_t(i)];
            const bool listed = in.kind == tdsh_kind::hmtd ? right : !right;
            if (listed) {
                summary_formulas.push_back(i + 1);
                if (ok[size_t(i)] && v >= 1 && v <= 40)
                    numbers[size_t(v)] = true;
            }
        }
        t.cell(list_col, r) = tdsh_list_text(in.kind, values, in.list_mode);
        if (prediction)
            continue;

        const int32_t summary = list_col + 1;
        if (in.kind == tdsh_kind::fqtd) {
            t.cell(summary, r) = summary_formulas.empty() ? QStringLiteral("是") : QStringLiteral("否");
            continue;
        }
        t.cell(summary, r) = QString::number(summary_formulas.size());
        t.cell(summary + 1, r) = number_list(summary_formulas);
        if (in.kind == tdsh_kind::hmsh || in.kind == tdsh_kind::hmtd) {
            std::vector<int32_t> named;
            for (int32_t n = 1; n <= 40; ++n)
                if (numbers[size_t(n)])
                    named.push_back(n);
            t.cell(summary + 2, r) = QString::number(named.size());
            t.cell(summary + 3, r) = number_list(named);
        }
    }

    t.cell(1, d + 3) = QStringLiteral("正确率");
    for (int32_t i = 0; i < k; ++i)
        t.cell(f0 + i, d + 3) = accuracy_text(right_count[size_t(i)], d);
    return res;
}

std::vector<int32_t> tdsh_row_values(const QStringList& formula_cells)
{
    std::vector<int32_t> out;
    out.reserve(size_t(formula_cells.size()));
    for (const QString& cell : formula_cells) {
        const qsizetype at = cell.indexOf(QStringLiteral("正确"));
        int32_t v = 0;
        if (platform::try_str_to_int((at >= 0 ? cell.left(at) : cell).trimmed(), v))
            out.push_back(v);
    }
    return out;
}

QString tdsh_click_line(const std::vector<int32_t>& values, int32_t lo, int32_t hi)
{
    if (hi < lo)
        return QString();
    std::vector<bool> named(size_t(int64_t(hi) - lo + 1), false);
    for (int32_t v : values)
        if (v >= lo && v <= hi)
            named[size_t(v - lo)] = true;
    QString t;
    for (int64_t v = lo; v <= hi; ++v)
        if (named[size_t(v - lo)])
            t += QString::number(v) + QStringLiteral("  ");
    return t;
}

tdsh_intersection tdsh_intersection_texts(const std::vector<int32_t>& values, int32_t lo, int32_t hi)
{
    tdsh_intersection out;
    if (hi < lo)
        return out;
    const size_t n = size_t(int64_t(hi) - lo + 1);
    std::vector<int32_t> counts(n, 0);
    for (int32_t v : values)
        if (v >= lo && v <= hi)
            ++counts[size_t(v - lo)];
    auto item = [&](size_t i) -> QString {
        return QString::number(int64_t(lo) + int64_t(i)) + QStringLiteral("（") + QString::number(counts[i]) +
               QStringLiteral("）；");
    };
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return counts[a] > counts[b]; });
    for (size_t i = 0; i < n; ++i) {
        out.by_value += item(i);
        out.by_count += item(order[i]);
    }
    return out;
}
