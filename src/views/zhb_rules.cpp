/*
 * Reads and writes indicator sets, formats draw numbers, and computes the conversion table with
 * the kill numbers drawn from it. Level 0 of the table holds the raw values; each higher level
 * holds, for the value one level below, how many different counted values appeared there since it
 * last did. A recency list per level supplies these ranks, and fill_chains applies them to every
 * candidate for the next draw. The kills search those chains for the candidate that would repeat a
 * value already running for two or three rows. The literal_ functions reach the same figures by
 * walking back through the rows.
 */
#include "views/zhb_rules.h"

#include "core/formatting.h"
#include "platform/convert.h"
#include "platform/file_read.h"
#include "platform/files.h"

#include <algorithm>

// ---- indicator sets ----

set_column interpret_set_line(const QString& line)
{
    set_column c;
    // A leading blank marks a column with a header only. It must be tested before trimming, which
    // would remove the mark.
    if (line.startsWith(u' ')) {
        c.header = line.trimmed();
        return c;
    }
    const QString t = line.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    // "z_hw 和尾" splits into formula z_hw and header 和尾. A single word serves as both, and an empty
    // line leaves has_formula false.
    if (blank >= 0) {
        c.formula = t.left(blank);
        c.header = t.mid(blank + 1);
    } else {
        c.formula = t;
        c.header = t;
    }
    c.has_formula = !c.formula.isEmpty();
    return c;
}

std::optional<QStringList> read_indicator_set(const QString& path)
{
    QByteArray bytes;
    if (!platform::read_whole_file(path, bytes, platform::own_file_max_bytes).ok() || !platform::is_text(bytes))
        return std::nullopt;
    QStringList lines = platform::decode_text(bytes).split(u'\n');
    // The line end after the last line makes split return one extra empty entry. Only that one is
    // dropped, so blank lines before it survive.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Removes the carriage return, so files with either kind of line end read alike.
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

QByteArray indicator_set_bytes(const QStringList& lines)
{
    // Every line gets a line end, the last one too, which read_indicator_set takes off again.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text.toUtf8();
}

QString main_numbers_text(const tdrawrec& d)
{
    // Each number is followed by a blank, including the sixth. puzzle_numbers_text relies on that
    // to set its bar apart.
    QString out;
    for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
        out += inttostr2(d[i]) + u' ';
    return out;
}

QString puzzle_numbers_text(const tdrawrec& d)
{
    return main_numbers_text(d) + u'|' + inttostr2(d[tdrawrec::blue]) + u' ';
}

QString with_extension(const QString& name, const QString& ext)
{
    return name.contains(ext) ? name : name + ext;
}

// ---- indicator choice ----

const std::vector<conversion_indicator>& conversion_indicators()
{
    static const std::vector<conversion_indicator> items = {
        {u"z_num1", u"红号一"},
        {u"z_num2", u"红号二"},
        {u"z_num3", u"红号三"},
        {u"z_num4", u"红号四"},
        {u"z_num5", u"红号五"},
        {u"z_num6", u"红号六"},
        {u"f_num1", u"蓝号"},
        {u"xc61", u"跨度(极差)"},
        {u"xh61", u"极和"},
        {u"z_pd", u"偏度"},
        {u"z_sd", u"散度"},
        {u"z_aver", u"平均值"},
        {u"z_dsgs", u"大数个数"},
        {u"z_jsgs", u"奇数个数"},
        {u"z_zsgs", u"质数个数"},
        {u"z_cmgs", u"遗传号个数"},
        {u"z_wzgs", u"号码组数"},
        {u"z_lmzs", u"连码组数"},
        {u"z_nmzs", u"邻码组数"},
        {u"z_ac", u"AC值"},
        {u"z_lwr_lmgs", u"冷码个数"},
        {u"z_lwr_wmgs", u"温码个数"},
        {u"z_lwr_rmgs", u"热码个数"},
        {u"z_3fq_1qgs", u"三分区的一区个数"},
        {u"z_3fq_2qgs", u"三分区的二区个数"},
        {u"z_3fq_3qgs", u"三分区的三区个数"},
        {u"z_c3y0", u"除3余0的号码个数"},
        {u"z_c3y1", u"除3余1的号码个数"},
        {u"z_c3y2", u"除3余2的号码个数"},
        {u"z_c4y0", u"除4余0的号码个数"},
        {u"z_c4y1", u"除4余1的号码个数"},
        {u"z_c4y2", u"除4余2的号码个数"},
        {u"z_c4y3", u"除4余3的号码个数"},
        {u"z_c5y0", u"除5余0的号码个数"},
        {u"z_c5y1", u"除5余1的号码个数"},
        {u"z_c5y2", u"除5余2的号码个数"},
        {u"z_c5y3", u"除5余3的号码个数"},
        {u"z_c5y4", u"除5余4的号码个数"},
        {u"z_zdjj", u"最大邻位间距"},
        {u"z_zxjj", u"最小邻位间距"},
        {u"z_jjgs", u"邻位间距个数"},
        {u"z_hw", u"和尾"},
    };
    return items;
}

QStringList conversion_indicator_items()
{
    QStringList out;
    // Codes are padded to 20 characters so that the names start in one column. All codes are
    // shorter and contain no blank, which lets split_indicator_item cut at the first one.
    for (const conversion_indicator& i : conversion_indicators())
        out << QString::fromUtf16(i.code).leftJustified(20, u' ') + QString::fromUtf16(i.name);
    return out;
}

void split_indicator_item(const QString& item, QString& code, QString& name)
{
    const QString t = item.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    code = blank < 0 ? t : t.left(blank);
    name = blank < 0 ? QString() : t.mid(blank + 1);
    // Drops what is left of the padding: z_hw is followed by 16 blanks, of which mid skipped one.
    while (name.startsWith(u' '))
        name.remove(0, 1);
}

// ---- conversion levels ----

namespace {

bool counted(int32_t v) { return v >= 0 && v <= counted_max; }

// The levels 0..top of a new draw for every candidate j, from the levels' recency before it.
void fill_chains(const std::vector<recency>& rec, int32_t top, int32_t levels, conversion_table::candidate_chains& out)
{
    // The chains lie one after another: candidate j starts at j * stride, and its level c is c
    // places further.
    const size_t stride = size_t(levels) + 1;
    // Levels above top are never computed and stay 0, so only levels up to top may be searched.
    out.assign(size_t(counted_max + 1) * stride, 0);
    // Scratch space kept between calls, since walk_rows comes here once per row. The part in use
    // is refilled before it is read.
    static thread_local std::vector<recency::ranks> ranks;
    ranks.resize(size_t(top));
    for (int32_t c = 0; c < top; ++c)
        rec[size_t(c)].fill_ranks(ranks[size_t(c)]);
    for (int32_t j = 0; j <= counted_max; ++j) {
        int32_t* chain = &out[size_t(j) * stride];
        // Each level's result is the index into the next level's ranks. It stays within
        // 0..counted_max, because a counted value can have at most counted_max other counted
        // values ahead of it.
        int32_t a = j;
        chain[0] = a;
        for (int32_t c = 1; c <= top; ++c)
            chain[c] = a = ranks[size_t(c - 1)][size_t(a)];
    }
}

} // namespace

void recency::see(int32_t v)
{
    // order_ holds each value once, latest first. Seeing 5 in 7, 3, 5 moves it to the front and
    // gives 5, 7, 3.
    const auto it = std::find(order_.begin(), order_.end(), v);
    if (it == order_.end())
        order_.insert(order_.begin(), v);
    else
        std::rotate(order_.begin(), it, it + 1);
}

int32_t recency::rank(int32_t v) const
{
    // In the order 5, 7, 3 the rank of 3 is 2. The unseen 9 gets 3, the number of all counted
    // values. Values outside the counted range can be found but do not raise the rank.
    int32_t n = 0;
    for (int32_t u : order_) {
        if (u == v)
            return n;
        n += counted(u) ? 1 : 0;
    }
    return n;
}

void recency::fill_ranks(ranks& out) const
{
    // Gives rank for every index in one pass. -1 marks values not met in the list, which receive
    // the full count at the end, as in rank.
    out.fill(-1);
    int32_t n = 0;
    for (int32_t u : order_) {
        if (u >= 0 && u < int32_t(out.size()))
            out[size_t(u)] = n;
        n += counted(u) ? 1 : 0;
    }
    for (int32_t& r : out)
        if (r < 0)
            r = n;
}

conversion_table::conversion_table(const std::vector<int32_t>& values, int32_t levels)
    : rows_(int32_t(values.size())), levels_(std::clamp(levels, 0, conversion_levels))
{
    const size_t stride = size_t(levels_) + 1;
    cells_.resize(size_t(rows_) * stride);
    std::vector<recency> rec(static_cast<size_t>(levels_));
    for (int32_t r = 0; r < rows_; ++r) {
        int32_t* row = &cells_[size_t(r) * stride];
        row[0] = values[size_t(r)];
        // Ranks must be taken before see adds this row; otherwise every value would find itself in
        // front and rank 0. The values 5, 7, 5 give 0, 1, 1 on level 1 and 0, 1, 0 on level 2.
        for (int32_t c = 1; c <= levels_; ++c)
            row[c] = rec[size_t(c - 1)].rank(row[c - 1]);
        for (int32_t c = 0; c < levels_; ++c)
            rec[size_t(c)].see(row[c]);
    }
    // The lists now include the last row, so these chains describe the draw that follows the
    // table.
    fill_chains(rec, levels_, levels_, last_chains_);
}

void conversion_table::walk_rows(int32_t top, const std::function<void(int32_t, const candidate_chains&)>& visit) const
{
    top = std::clamp(top, 0, levels_);
    std::vector<recency> rec(static_cast<size_t>(top));
    candidate_chains chains;
    for (int32_t r = 1; r <= rows_; ++r) {
        // Row r is added before its chains are built, so visit gets the candidates for the draw
        // after r. The same chains object is refilled for each row, so a visitor must copy
        // whatever it wants to keep.
        for (int32_t c = 0; c < top; ++c)
            rec[size_t(c)].see(at(r, c));
        // The stride follows levels_ and not top, so callers can index the chains with levels()
        // whatever top they asked for.
        fill_chains(rec, top, levels_, chains);
        visit(r, chains);
    }
}

conversion_table::candidate_chains conversion_table::chains_after(int32_t row, int32_t top) const
{
    top = std::clamp(top, 0, levels_);
    std::vector<recency> rec(static_cast<size_t>(top));
    // Replays the history from the first row. With a row of 0 nothing has been seen, and every
    // level from 1 to top is 0.
    for (int32_t r = 1; r <= std::min(row, rows_); ++r)
        for (int32_t c = 0; c < top; ++c)
            rec[size_t(c)].see(at(r, c));
    candidate_chains chains;
    fill_chains(rec, top, levels_, chains);
    return chains;
}

int32_t first_candidate(const conversion_table::candidate_chains& chains, int32_t levels, int32_t k, int32_t target)
{
    // levels must be the count the chains were built with, since it sets the stride. Several
    // candidates can reach the same target, and the smallest wins.
    const size_t stride = size_t(levels) + 1;
    for (int32_t j = 0; j <= counted_max; ++j)
        if (chains[size_t(j) * stride + size_t(k)] == target)
            return j;
    return -1;
}

int32_t literal_conversion(const conversion_table& t, int32_t row, int32_t level, int32_t v)
{
    std::array<bool, counted_max + 1> seen{};
    int32_t n = 0;
    // Starts at row itself, so the result is the conversion of a value drawn after that row. level
    // must be at least 1, as the values come from the level below.
    for (int32_t r = row; r >= 1; --r) {
        const int32_t u = t.at(r, level - 1);
        if (u == v)
            break;
        if (counted(u) && !seen[size_t(u)]) {
            seen[size_t(u)] = true;
            ++n;
        }
    }
    return n;
}

std::vector<int32_t> literal_conversion_table(const std::vector<int32_t>& values, int32_t levels)
{
    const size_t stride = size_t(levels) + 1;
    std::vector<int32_t> cells(values.size() * stride);
    for (size_t r = 0; r < values.size(); ++r) {
        cells[r * stride] = values[r];
        for (size_t c = 1; c < stride; ++c) {
            const int32_t v = cells[r * stride + c - 1];
            std::array<bool, counted_max + 1> seen{};
            int32_t n = 0;
            // Visits rows r - 1 down to 0. The test comes before the decrement, so the unsigned
            // index ends the loop at 0 without being used after it wraps.
            for (size_t up = r; up-- > 0;) {
                const int32_t u = cells[up * stride + c - 1];
                if (u == v)
                    break;
                if (counted(u) && !seen[size_t(u)]) {
                    seen[size_t(u)] = true;
                    ++n;
                }
            }
            cells[r * stride + c] = n;
        }
    }
    return cells;
}

QString corresponding_values(const conversion_table& t, int32_t k, const std::vector<int32_t>& targets)
{
    QString out;
    for (int32_t target : targets) {
        const int32_t j = first_candidate(t.chains_after_last(), t.levels(), k, target);
        // A target that no candidate reaches is left out, so the text can hold fewer numbers than
        // there are targets.
        if (j >= 0)
            out += QString::number(j) + u' ';
    }
    return out;
}

std::vector<int32_t> parse_targets(const QString& text)
{
    std::vector<int32_t> out;
    for (const QString& word : text.trimmed().split(u' ', Qt::SkipEmptyParts))
        out.push_back(platform::str_to_int(word, false));
    return out;
}

// ---- kill numbers ----

int32_t conversion_run(const conversion_table& t, int32_t i, int32_t k)
{
    // Length of the run of equal values ending at row i, stopped at 4 because row_kills treats all
    // longer runs alike. A level ending in 2, 5, 5, 5 gives 3.
    const int32_t v = t.at(i, k);
    int32_t run = 1;
    while (run < 4 && i - run >= 1 && t.at(i - run, k) == v)
        ++run;
    return run;
}

namespace {

// The kills of row i, the kill value of a level taken from `kill_value(k, v)`.
template <class F>
kill_row row_kills(const conversion_table& t, int32_t i, int32_t p1, int32_t p2, const F& kill_value)
{
    std::array<int32_t, counted_max + 1> absolute{}, ordinary{};
    std::vector<int32_t> absolute_levels, ordinary_levels;
    for (int32_t k = p1; k <= p2; ++k) {
        const int32_t v = t.at(i, k);
        const int32_t run = conversion_run(t, i, k);
        // Only runs of exactly two or three rows kill: three count as absolute, two as ordinary.
        if (run != 2 && run != 3)
            continue;
        // j is the candidate that would make the level show v once more in the next draw. A
        // negative j means no candidate can, so the level adds neither a kill nor a position.
        const int32_t j = kill_value(k, v);
        if (j < 0)
            continue;
        (run == 3 ? absolute : ordinary)[size_t(j)] += 1;
        (run == 3 ? absolute_levels : ordinary_levels).push_back(k);
    }
    kill_row out;
    // A number killed by two levels and another by one read as "3(2),7(1),".
    auto counts = [](const std::array<int32_t, counted_max + 1>& c) {
        QString s;
        for (size_t n = 0; n < c.size(); ++n)
            if (c[n] > 0)
                s += QString::number(n) + u'(' + QString::number(c[n]) + QStringLiteral("),");
        return s;
    };
    auto marks = [](const std::vector<int32_t>& levels) {
        QString s;
        for (int32_t k : levels)
            s += QString::number(k) + u',';
        return s;
    };
    out.kills = QStringLiteral("绝杀：") + counts(absolute) + QStringLiteral("普杀：") + counts(ordinary);
    out.levels = QStringLiteral("绝杀位置：") + marks(absolute_levels) + QStringLiteral("普杀位置：") + marks(ordinary_levels);
    // Collects numbers from both kinds in ascending order, each once however many levels killed
    // it.
    for (int32_t n = 0; n <= counted_max; ++n)
        if (absolute[size_t(n)] > 0 || ordinary[size_t(n)] > 0)
            out.killed.push_back(n);
    return out;
}

} // namespace

std::vector<kill_row> conversion_kills(const conversion_table& t, int32_t p1, int32_t p2,
                                       const std::function<void(int32_t)>& progress)
{
    // Level 0 holds the raw values, so kills start at level 1.
    p1 = std::max(p1, 1);
    p2 = std::min(p2, t.levels());
    std::vector<kill_row> out;
    out.reserve(size_t(t.rows()));
    // Walking only to p2 is enough, because row_kills looks no higher. Entry i - 1 of the result
    // belongs to row i and speaks about the draw after it.
    t.walk_rows(p2, [&](int32_t i, const conversion_table::candidate_chains& chains) {
        out.push_back(row_kills(t, i, p1, p2,
                                [&](int32_t k, int32_t v) { return first_candidate(chains, t.levels(), k, v); }));
        if (progress)
            progress(i);
    });
    return out;
}

int32_t literal_kill_value(const conversion_table& t, int32_t k, int32_t i, int32_t v)
{
    for (int32_t j = 0; j <= counted_max; ++j) {
        // Carries the candidate up level by level, each result being the input of the next, as
        // fill_chains does with its rank tables.
        int32_t a = j;
        for (int32_t c = 1; c <= k; ++c)
            a = literal_conversion(t, i, c, a);
        if (a == v)
            return j;
    }
    return -1;
}

std::vector<kill_row> literal_conversion_kills(const conversion_table& t, int32_t p1, int32_t p2)
{
    p1 = std::max(p1, 1);
    p2 = std::min(p2, t.levels());
    std::vector<kill_row> out;
    // Shares row_kills with conversion_kills and differs only in how the kill value is found, so
    // both should agree row by row.
    for (int32_t i = 1; i <= t.rows(); ++i)
        out.push_back(row_kills(t, i, p1, p2, [&](int32_t k, int32_t v) { return literal_kill_value(t, k, i, v); }));
    return out;
}

bool kill_row_correct(const kill_row& k, int32_t real_value)
{
    // A row is correct when the number drawn is not among its kills, so a row without kills is
    // always correct.
    return std::find(k.killed.begin(), k.killed.end(), real_value) == k.killed.end();
}

QString kill_accuracy_text(int32_t correct, int32_t judged)
{
    // Widened before multiplying so that large counts do not overflow. The division truncates, so
    // 2 of 3 gives 66%, and nothing judged gives 0%.
    return QString::number(judged > 0 ? int64_t(correct) * 100 / judged : 0) + u'%';
}
