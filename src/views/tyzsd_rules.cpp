/*
 * Turns field templates into file text and back, and into the chart's column layout and ball
 * marks. A template's matrix is indexed column × 10 + row while files list cells row by row, so
 * both conversions transpose. field_layout and field_marks place group i with the same formula, (C
 * + 1) * i + 1, and must change together or the balls leave their headers.
 */
#include "views/tyzsd_rules.h"
#include "core/formatting.h"

#include <QDir>

field_template field_default(const QString& name)
{
    field_template t;
    t.name = name;
    t.matrix.fill(field_empty);
    // Row 1, column 2 holds 6 × 1 + 2 + 1 = 9, stored at index 21.
    for (int32_t r = 0; r < 6; ++r)
        for (int32_t c = 0; c < 6; ++c)
            t.matrix[size_t(c * 10 + r)] = uint8_t(6 * r + c + 1);
    return t;
}

QString field_file_text(const field_template& t)
{
    QStringList cells;
    for (int32_t r = 0; r < t.rows; ++r)
        for (int32_t c = 0; c < t.cols; ++c)
            cells << inttostr2(t.matrix[size_t(c * 10 + r)]);
    return jz_file_text(t.name, t.cols, t.rows, cells);
}

field_template field_from_matrix(const jz_matrix& m)
{
    field_template t;
    t.name = m.name;
    t.cols = m.cols;
    t.rows = m.rows;
    t.matrix.fill(field_empty);
    // Relies on at most 10 rows and 10 columns; an 11th row would land in the next column's cells.
    for (int32_t r = 0; r < m.rows; ++r)
        for (int32_t c = 0; c < m.cols; ++c)
            t.matrix[size_t(c * 10 + r)] = uint8_t(m.cells[size_t(r * m.cols + c)]);
    return t;
}

field_lookup build_field_lookup(const field_template& t)
{
    field_lookup l;
    l.last = int8_t(t.cols - 1);
    l.column.fill(l.last);
    std::array<bool, 100> found{};
    // Columns are the outer loop, so the first hit for a repeated value is its leftmost column;
    // found keeps later ones from replacing it.
    for (int32_t c = 0; c < t.cols; ++c)
        for (int32_t r = 0; r < t.rows; ++r) {
            const uint8_t v = t.matrix[size_t(c * 10 + r)];
            if (v < 100 && v != field_empty && !found[v]) {
                found[v] = true;
                l.column[v] = int8_t(c);
            }
        }
    return l;
}

chart_layout field_layout(const field_template& t, bool tail)
{
    const int32_t C = t.cols, R = t.rows;
    chart_layout l;
    l.fixedrows = R + 1;
    l.fixedcols = 1;
    // With C = 6 there are 49 columns: column 0 is fixed, group 0 takes 1..6, its spacer is 7 and
    // group 1 starts at 8.
    l.usedcols = 7 * (C + 1);
    l.pen_width = 2;
    l.widths.assign(size_t(l.usedcols), 20);
    l.header_rows.assign(size_t(R), std::vector<QString>(size_t(l.usedcols)));
    for (int32_t i = 0; i < 7; ++i) {
        const int32_t first = (C + 1) * i + 1;
        l.groups.push_back({first, first + C - 1});
        if (i < 6)
            l.spacers.push_back(first + C);
        const QString base = i < 6 ? QStringLiteral("红号") + QString::number(i + 1) : QStringLiteral("蓝号");
        l.titles.push_back(tail ? base + QStringLiteral("尾") : base);
        for (int32_t c = 0; c < C; ++c)
            for (int32_t r = 0; r < R; ++r) {
                const uint8_t v = t.matrix[size_t(c * 10 + r)];
                l.header_rows[size_t(r)][size_t(first + c)] = v == field_empty ? QString() : inttostr2(v);
            }
    }
    return l;
}

chart_marks field_marks(const field_template& t, const field_lookup& lookup, bool tail)
{
    const int32_t C = t.cols;
    // C, lookup and tail are captured by value because the returned function outlives this call's
    // arguments.
    return [C, lookup, tail](t_s_grid& g, int32_t row, t_s_dm& s) {
        for (int32_t i = 0; i < 7; ++i) {
            int32_t v = s.fieldvalue(tdrawrec::red1 + i);
            if (tail)
                v %= 10;
            set_mark(g.cells((C + 1) * i + 1 + lookup(v), row), uint8_t(i % 9), QString::number(v));
        }
    };
}

QString field_file_message(const QString& path)
{
    return QStringLiteral("田野走势图模板文件有误：") + QDir::toNativeSeparators(path);
}
