/*
 * Searches the draws for those that meet the number, issue digit and indicator conditions, and
 * lists each beside the draw that followed it. The picker functions turn control texts into
 * conditions, with -1 for no condition, and glfx_search builds the rows from them. A row is two
 * halves of equal layout: issue, six reds, blue, then k indicators. glfx_header, glfx_search and
 * glfx_export_line all depend on that layout and must change together.
 */
#include "views/glfx_rules.h"
#include "core/formatting.h"
#include "platform/convert.h"
#include "platform/platform_error.h"

namespace {

const QString all_text = QStringLiteral("all");
const char* const chinese_digits[] = {"一", "二", "三", "四", "五", "六"};

// Writes by index, so the row must already have at least at + 8 columns.
void put_draw(QStringList& row, int32_t at, const tdrawrec& d)
{
    row[at] = QString::number(d[tdrawrec::issue]);
    for (int i = 1; i <= 7; ++i)
        row[at + i] = inttostr2(d[i]);
}

} // namespace

int32_t glfx_picker_number(const QString& text)
{
    const QString t = text.trimmed();
    return t == all_text ? -1 : platform::str_to_int(t);
}

int32_t glfx_digit(const QString& text)
{
    const QString t = text.trimmed();
    if (t == all_text)
        return -1;
    if (t.size() != 1 || !t[0].isDigit())
        platform::raise_conversion_error(text);
    return t[0].digitValue();
}

// With k = 2 a row has 20 columns: the draw in 0 to 7, its indicators in 8 and 9, and the next
// draw's half from column 10.
int32_t glfx_columns(int32_t k) { return 2 * k + 16; }
int32_t glfx_next_column(int32_t k) { return k + 8; }

QStringList glfx_header(int32_t k)
{
    QStringList half;
    for (const char* d : chinese_digits)
        half << QStringLiteral("红号") + QString::fromUtf8(d);
    half << QStringLiteral("蓝号");
    // Numbered as the reds and the indicator rows' own check boxes are: 指标一 to 指标三.
    for (int32_t j = 0; j < k; ++j)
        half << QStringLiteral("指标") + QString::fromUtf8(chinese_digits[j]);
    return QStringList{QStringLiteral("本期期号")} + half + QStringList{QStringLiteral("下期期号")} + half;
}

glfx_result glfx_search(t_s_dm& s, const glfx_conditions& c, tgs& gs)
{
    glfx_result out;
    if (s.isempty())
        return out;
    const int32_t home_recno = s.recno();
    const int32_t home_issue = s.fieldvalue(tdrawrec::issue);
    const int32_t k = int32_t(c.indicators.size());
    const int32_t N = glfx_next_column(k);
    // Compiled once here and used by both passes below.
    std::vector<formula_ptr> compiled;
    for (const glfx_indicator& ind : c.indicators)
        compiled.push_back(compile_formula(ind.formula));

    std::vector<int32_t> values(static_cast<size_t>(k), 0);
    for (int32_t r = 1; r <= s.recordcount(); ++r) {
        const tdrawrec& d = s.record(r);
        bool take = true;
        for (int i = 0; i < 6 && take; ++i) {
            const int32_t want = c.reds[size_t(i)];
            if (want < 0)
                continue;
            if (c.any_position) {
                bool held = false;
                // Each wanted red is looked for on its own, so two equal ones are met by the same
                // drawn number.
                for (int p = 1; p <= 6; ++p)
                    held = held || d[p] == want;
                take = held;
            } else {
                take = d[tdrawrec::red1 + i] == want;
            }
        }
        if (take && c.blue >= 0)
            take = d[tdrawrec::blue] == c.blue;
        if (take && c.digit >= 0)
            take = d[tdrawrec::issue] % 10 == c.digit;
        // Indicators come last, so a draw already refused costs no calculation. calc gets the
        // store but no record number, hence the cursor is set before each call. A failed
        // calculation refuses the draw, and a null value list accepts any value.
        for (int32_t j = 0; j < k && take; ++j) {
            s.setrecno(r);
            int32_t v = 0;
            take = gs.calc(*compiled[size_t(j)], v, s);
            const tseqlist* allowed = c.indicators[size_t(j)].values;
            if (take && allowed)
                take = allowed->contains(v);
            values[size_t(j)] = v;
        }
        if (!take)
            continue;
        QStringList row;
        // The blank cells make the index writes valid, and a next half left blank marks the
        // store's last draw.
        for (int32_t i = 0; i < glfx_columns(k); ++i)
            row << QString();
        put_draw(row, 0, d);
        for (int32_t j = 0; j < k; ++j)
            row[8 + j] = QString::number(values[size_t(j)]);
        if (r < s.recordcount())
            put_draw(row, N, s.record(r + 1));
        out.rows.push_back(std::move(row));
    }
    out.next_count = int32_t(out.rows.size());
    // Rows follow record order, so only the last one can lack a next draw.
    if (!out.rows.empty() && out.rows.back()[N].isEmpty())
        --out.next_count;

    // The next draws' indicators in a pass of their own, each draw found by its issue.
    for (int32_t i = 0; i < out.next_count && k > 0; ++i) {
        QStringList& row = out.rows[size_t(i)];
        s.setkey();
        s.setfieldvalue(tdrawrec::issue, row[N].toInt());
        s.gotokey();
        const int32_t at = s.recno();
        for (int32_t j = 0; j < k; ++j) {
            s.setrecno(at);
            int32_t v = 0;
            // A failed calculation leaves its cell blank here and the row stays, unlike in the
            // first pass.
            if (gs.calc(*compiled[size_t(j)], v, s))
                row[N + 8 + j] = QString::number(v);
        }
    }
    s.return_to(home_recno, home_issue);
    return out;
}

QString glfx_export_line(const QStringList& row, int32_t k, bool with_blue)
{
    const int32_t N = glfx_next_column(k);
    QString line;
    // Columns N to N + 6 are the issue and the reds, N + 7 the blue. A row without a next draw
    // gives only spaces.
    for (int32_t i = N; i <= N + (with_blue ? 7 : 6); ++i)
        line += row[i] + QLatin1Char(' ');
    return line;
}
