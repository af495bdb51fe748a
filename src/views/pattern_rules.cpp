/*
 * Turns the choices of a page into the codes that getzb values, and walks the draw store to fill
 * chart series and table rows. pattern_prefix builds the text that the codes of one formula set
 * share; pattern_code adds one kind to it, while fill_pattern_table adds the seven table kinds
 * itself. The two walks, write_value2_series and fill_pattern_table, move the cursor of the
 * caller's store and leave it to back_home to return it. Both turn away an empty store first,
 * because back_home reads the issue of the current draw when it is created.
 */
#include "views/pattern_rules.h"
#include "core/evaluation.h"
#include "core/formatting.h"
#include "core/formula.h"
#include "core/pattern_tables.h"

#include <algorithm>

namespace {

// Back on the draw the walk started from, by key like every walk of the window, also when an
// evaluation raises on the way.
struct back_home {
    // The reference has to stay the first member: recno and issue are initialised from it, in
    // declaration order.
    t_s_dm& s;
    int32_t recno = s.recno();
    int32_t issue = s.fieldvalue(tdrawrec::issue);
    ~back_home() { s.return_to(recno, issue); }
};

} // namespace

int32_t pattern_kind_choice(int32_t first_checked, bool more_checked, int32_t more_item)
{
    // A named kind wins over the feature list even when both are checked. With first_checked -1
    // and more_item 2 the result is 14 + 2 = 16.
    if (first_checked >= 0 && first_checked < pattern_named_kinds)
        return first_checked;
    if (more_checked)
        return pattern_more_first + more_item;
    return 0;
}

QString pattern_prefix(int32_t indicators, std::span<const QString> formulas)
{
    // The count is checked before formulas is indexed, so a count other than 2 or 3 may come with
    // an empty span. For 2 or 3 the span must hold that many entries.
    if (indicators != 2 && indicators != 3)
        return QStringLiteral("c_");
    QString out = indicators == 2 ? QStringLiteral("c_2zbzh:") : QStringLiteral("c_3zbzh:");
    for (int32_t i = 0; i < indicators; ++i) {
        if (i > 0)
            out += u'|';
        // Formulas " a" and "b " give "c_2zbzh:a|b:".
        out += formulas[size_t(i)].trimmed();
    }
    return out + u':';
}

QString pattern_code(int32_t indicators, std::span<const QString> formulas, int32_t kind)
{
    if (indicators != 2 && indicators != 3)
        return QStringLiteral("c_");
    return pattern_prefix(indicators, formulas) + QString::number(kind);
}

QString pattern_formula(const QString& code) { return QStringLiteral("getzb(") + code + u')'; }

bool pattern_formulas_nested(int32_t indicators, std::span<const QString> formulas)
{
    // Unlike pattern_prefix, this accepts a span shorter than the indicator count.
    for (int32_t i = 0; i < std::min<int32_t>(indicators, int32_t(formulas.size())); ++i)
        if (formulas[size_t(i)].contains(u'(') || formulas[size_t(i)].contains(u')'))
            return true;
    return false;
}

QString pattern_nested_message() { return QStringLiteral("组合形态的指标中不能含有括号"); }

QStringList pattern_item_texts(int32_t indicators, int32_t kind)
{
    QStringList out;
    const std::span<const QString> names = pattern_names(indicators, kind);
    for (size_t i = 0; i < names.size(); ++i)
        out << QString::number(i) + QStringLiteral("=  ") + names[i];
    return out;
}

QString pattern_memo_line(int32_t indicators, int32_t kind)
{
    QString out;
    for (const QString& item : pattern_item_texts(indicators, kind))
        out += QStringLiteral("      ") + item;
    return out;
}

QColor pattern_char_colour(QChar c)
{
    // The static table keeps pointers to these colours, so they have to be static as well.
    static const QColor green(0, 128, 0), blue(0, 0, 255), red(255, 0, 0);
    struct char_colour {
        char16_t c;
        const QColor* colour;
    };
    static const char_colour table[] = {
        {u'奇', &green}, {u'合', &green}, {u'小', &green}, {u'零', &green}, {u'复', &green}, {u'邻', &green},
        {u'偶', &blue},  {u'中', &blue},  {u'壹', &blue},  {u'孤', &blue},
        {u'质', &red},   {u'大', &red},   {u'贰', &red},   {u'隔', &red},   {u'传', &red},
    };
    for (const char_colour& e : table)
        if (c == QChar(e.c))
            return *e.colour;
    return Qt::black;
}

series_range widened(series_range r)
{
    // 7..7 becomes 7..12. The start range of a series without values has lo above hi and passes
    // unchanged.
    if (r.lo == r.hi)
        r.hi = r.lo + 5;
    return r;
}

series_range write_value2_series(t_s_dm& store, int32_t draws, const std::function<int32_t(t_s_dm&)>& value)
{
    series_range r;
    if (store.isempty())
        return r;
    const back_home home{store};
    for (int32_t i = 0; i < draws && !store.eof(); ++i) {
        // The value is computed before edit(), so a raise leaves this draw untouched. The callback
        // must leave the cursor where it is, since the write goes to the current draw.
        const int32_t v = value(store);
        r.lo = std::min(r.lo, v);
        r.hi = std::max(r.hi, v);
        store.edit();
        store.setfieldvalue(tdrawrec::value2, v);
        store.next();
    }
    return r;
}

int32_t chart_page_draws(const QString& text)
{
    const int32_t n = qs_from_text(text);
    return n == 0 ? 36 : n;
}

QString pattern_numbers_text(const tdrawrec& d)
{
    QString out;
    for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
        out += inttostr2(d[i]) + u' ';
    return out + QStringLiteral("| ") + inttostr2(d[tdrawrec::blue]);
}

std::vector<pattern_table_row> fill_pattern_table(t_s_dm& store, int32_t start_issue, int32_t rows,
                                                  int32_t indicators, std::span<const QString> formulas, tgs& gs,
                                                  std::optional<QString>* failure)
{
    std::vector<pattern_table_row> out;
    if (store.isempty() || rows <= 0)
        return out;
    // Each code and formula is read once for the whole table; the cells only run them.
    const QString prefix = pattern_prefix(indicators, formulas);
    std::array<QString, 7> codes;
    for (size_t k = 0; k < codes.size(); ++k)
        codes[k] = prefix + QString::number(pattern_table_kinds[k]);
    // There are three slots, so indicators must not exceed 3; slots past the count stay empty and
    // are not run.
    std::array<formula_ptr, 3> compiled;
    for (int32_t i = 0; i < indicators; ++i)
        compiled[size_t(i)] = compile_formula(formulas[size_t(i)].trimmed());

    const back_home home{store};
    store.setkey();
    store.setfieldvalue(tdrawrec::issue, start_issue);
    store.gotokey();

    out.reserve(size_t(rows));
    for (int32_t r = 0; r < rows; ++r) {
        pattern_table_row row;
        // calc and getzb both work on the draw under the cursor, so next() has to wait until the
        // row is complete.
        const tdrawrec& d = store.record(store.recno());
        row.issue = d[tdrawrec::issue];
        row.numbers = pattern_numbers_text(d);
        for (int32_t i = 0; i < indicators; ++i) {
            int32_t v = 0;
            const bool ok = gs.calc(*compiled[size_t(i)], v, store);
            row.values[size_t(i)] = ok ? v : 0;
            // Only an empty optional is filled, so a message it already holds on entry is kept
            // too.
            if (!ok && failure && !*failure)
                *failure = gs.error;
        }
        for (size_t k = 0; k < codes.size(); ++k)
            row.names[k] = pattern_value_name(indicators, pattern_table_kinds[k], getzb(codes[k], store));
        out.push_back(std::move(row));
        store.next();
        // Testing after the step gives the starting draw its row in any case; 5 rows asked with 2
        // draws left give 2.
        if (store.eof())
            break;
    }
    return out;
}

QString extend_style(const QString& style_text)
{
    return style_text == QStringLiteral("求奖号个数") ? QStringLiteral("0") : QStringLiteral("1");
}

QString extend_code(const QString& prefix, const QStringList& parts)
{
    QString out = prefix;
    // Prefix "p" with parts "1" and "5" gives "p_1_5". An empty part still adds its underscore,
    // which keeps the later parts in position.
    for (const QString& p : parts)
        out += u'_' + p;
    return out;
}
