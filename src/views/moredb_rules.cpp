/*
 * Produces the shape table's text rows and draws the grid charts over the draw store. A chart
 * consists of a layout, which fixes columns, groups and titles, and a marks function, which fills
 * one grid row from the draw under the cursor; the two must agree on group order and on the value
 * each column stands for. draw_chart applies the layout, walks the visible draws, joins the marks
 * with lines and paints. The selection row follows the last draw: clicks edit it and save it, and
 * the next drawing restores it. A cell's tag is what tells a marked cell from an unmarked one
 * throughout.
 */
#include "views/moredb_rules.h"
#include "core/evaluation.h"
#include "core/features.h"
#include "core/formatting.h"
#include "core/shared_state.h"

#include <algorithm>

const std::array<QColor, 6> shape_colours = {QColor(166, 202, 240), QColor(255, 255, 0), QColor(255, 0, 0),
                                             QColor(0, 128, 0),     QColor(255, 255, 255), QColor(0, 255, 0)};

// chart_click recognises the selection row by finding this very text in column 0, so the label
// drawn and the label compared must stay the same.
const QString selection_label = QStringLiteral("选号区");

// ---- shape table ----

int32_t shape_code(shape_kind kind, bool tail, int32_t n)
{
    // The tail variants judge the last digit, the others the whole number. Example: 17 modulo 3 is
    // 2, while its tail 7 gives 1.
    const int32_t t = n % 10;
    const int32_t v = tail ? t : n;
    switch (kind) {
    case shape_kind::dx: return tail ? (t > 4 ? 1 : 0) : (n > zones2[1] ? 1 : 0);
    case shape_kind::dzx:
        // Tails fall into 0..2, 3..5 and 6..9, so the last band holds four digits. Whole numbers
        // take their limits from zones3, each limit belonging to the zone below it.
        if (tail)
            return t <= 2 ? 0 : t <= 5 ? 1 : 2;
        return n <= zones3[1] ? 0 : n > zones3[2] ? 2 : 1;
    // A number and its last digit have the same parity, so the tail flag makes no difference here.
    case shape_kind::jo: return n % 2 != 0 ? 0 : 1;
    case shape_kind::zh: return is_prime(v) ? 0 : 1;
    case shape_kind::c3ys: return v % 3;
    case shape_kind::c4ys: return v % 4;
    case shape_kind::c5ys: return v % 5;
    }
    return 0;
}

// Issue and numbers text, then six reds; the tail table adds the special number. This has to match
// the lengths of shape_header and shape_row.
int32_t shape_columns(bool tail) { return tail ? 9 : 8; }

QStringList shape_header(bool tail)
{
    QStringList h{QStringLiteral("期号"), QStringLiteral("开奖号码")};
    const QString stem = tail ? QStringLiteral("红尾") : QStringLiteral("红号");
    for (int i = 1; i <= 6; ++i)
        h << stem + QString::number(i);
    if (tail)
        h << QStringLiteral("蓝尾");
    return h;
}

QString shape_numbers_text(const tdrawrec& d)
{
    QString text;
    for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
        text += inttostr2(d[i]) + u' ';
    return text + QStringLiteral("| ") + inttostr2(d[tdrawrec::blue]);
}

QStringList shape_row(const tdrawrec& d, shape_kind kind, bool tail)
{
    QStringList row{QString::number(d[tdrawrec::issue]), shape_numbers_text(d)};
    // The loop relies on the special number's field following the sixth red directly, which makes
    // seven values in the tail table.
    const int last = tail ? tdrawrec::blue : tdrawrec::red6;
    for (int i = tdrawrec::red1; i <= last; ++i)
        row << QString::number(shape_code(kind, tail, d[i]));
    return row;
}

// ---- chart layouts ----

namespace {

const QString group_titles[] = {QStringLiteral("红号一"), QStringLiteral("红号二"), QStringLiteral("红号三"),
                                QStringLiteral("红号四"), QStringLiteral("红号五"), QStringLiteral("红号六"),
                                QStringLiteral("蓝号")};

// Seven groups of `size` columns from column 1, each but the last followed by a spacer.
chart_layout feature_layout(int32_t size, int32_t width, int32_t spacer_width, int32_t pen_width,
                            const std::vector<QString>& column_texts)
{
    chart_layout l;
    l.fixedrows = 2;
    l.fixedcols = 1;
    // One issue column, seven groups and six spacers: 1 + 7 * size + 6. With size 10 that is 77
    // columns, the groups being 1..10, 12..21 and so on to 67..76.
    l.usedcols = 7 * (size + 1);
    l.pen_width = pen_width;
    l.widths.assign(size_t(l.usedcols), width);
    l.widths[0] = 60;
    l.row1.assign(size_t(l.usedcols), QString());
    for (int32_t i = 0; i < 7; ++i) {
        const int32_t first = (size + 1) * i + 1;
        l.groups.push_back({first, first + size - 1});
        l.titles.push_back(group_titles[i]);
        // Each group repeats the same texts, so column_texts must hold at least `size` entries.
        for (int32_t k = 0; k < size; ++k)
            l.row1[size_t(first + k)] = column_texts[size_t(k)];
        if (i < 6) {
            l.spacers.push_back(first + size);
            l.widths[size_t(first + size)] = spacer_width;
        }
    }
    return l;
}

// The count charts: `titles.size()` groups of the values 0..6 from column 2.
chart_layout value_layout(const std::vector<QString>& titles)
{
    chart_layout l;
    l.fixedrows = 2;
    l.fixedcols = 2;
    // Seven columns per group after the issue and numbers columns: seven groups need 51 columns,
    // the last group covering 44..50.
    l.usedcols = 7 * int32_t(titles.size()) + 2;
    l.pen_width = 2;
    l.numbers_column = true;
    l.widths.assign(size_t(l.usedcols), 20);
    l.widths[0] = 60;
    l.row1.assign(size_t(l.usedcols), QString());
    for (size_t i = 0; i < titles.size(); ++i) {
        const int32_t first = 7 * int32_t(i) + 2;
        l.groups.push_back({first, first + 6});
        l.titles.push_back(titles[i]);
        for (int32_t v = 0; v <= 6; ++v)
            l.row1[size_t(first + v)] = QString::number(v);
    }
    return l;
}

} // namespace

chart_layout tail_layout()
{
    std::vector<QString> digits;
    for (int d = 0; d <= 9; ++d)
        digits.push_back(QString::number(d));
    return feature_layout(10, 20, 20, 1, digits);
}

chart_layout jozh_layout(bool prime)
{
    // The first text belongs to the column jozh_marks uses for a prime or odd number; swapping the
    // texts here alone would mislabel the marks.
    const std::vector<QString> texts = prime ? std::vector<QString>{QStringLiteral("质"), QStringLiteral("合")}
                                             : std::vector<QString>{QStringLiteral("奇"), QStringLiteral("偶")};
    return feature_layout(2, 40, 20, 2, texts);
}

chart_layout count_layout()
{
    // The titles stand in the order of the function table in count_marks; a new or moved title
    // needs the same change there.
    return value_layout({QStringLiteral("大数个数"), QStringLiteral("奇数个数"), QStringLiteral("质数个数"),
                         QStringLiteral("重号个数"), QStringLiteral("邻码组数"), QStringLiteral("尾组个数"),
                         QStringLiteral("高尾个数")});
}

chart_layout zone_layout(int32_t zones)
{
    // Three zones give the titles "3-1" to "3-3" with their suffix and 23 columns in all.
    std::vector<QString> titles;
    for (int32_t i = 0; i < zones; ++i)
        titles.push_back(QString::number(zones) + u'-' + QString::number(i + 1) + QStringLiteral("分区个数"));
    return value_layout(titles);
}

chart_layout sum_layout()
{
    chart_layout l;
    l.fixedrows = 2;
    l.fixedcols = 2;
    l.usedcols = 11;
    l.pen_width = 2;
    l.numbers_column = true;
    l.sum_column = true;
    l.group_palette = false;
    // The 0 for column 1 is a placeholder: apply_layout measures the numbers text and sets that
    // width itself.
    l.widths = {60, 0, 40, 60, 60, 60, 60, 60, 60, 60, 60};
    // The eight columns 3..10 take the bins 0..7 of sum_bin, and the texts of row1 must follow the
    // same limits.
    l.groups.push_back({3, 10});
    l.titles.push_back(QStringLiteral("红球和值分布"));
    l.row1 = {QString(),
              QString(),
              QString(),
              QStringLiteral("40以下"),
              QStringLiteral("41-60"),
              QStringLiteral("61-80"),
              QStringLiteral("81-100"),
              QStringLiteral("101-120"),
              QStringLiteral("121-140"),
              QStringLiteral("141-160"),
              QStringLiteral("161以上")};
    return l;
}

QString extend_numbers_text(const tdrawrec& d)
{
    QString text;
    for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
        text += inttostr2(d[i]) + u' ';
    return text + QStringLiteral("- ") + inttostr2(d[tdrawrec::blue]) + u' ';
}

int32_t sum_bin(int32_t sum)
{
    if (sum <= 40)
        return 0;
    if (sum >= 161)
        return 7;
    // Bins of twenty: 41 and 60 both give 1, 61 gives 2 and 160 gives 6. The open ends below 41
    // and above 160 are handled before, so the division sees no negative value.
    return (sum - 41) / 20 + 1;
}

// ---- marks ----

void set_mark(t_s_cell& cell, uint8_t ball, const QString& text)
{
    cell.shape = 1;
    cell.masked = 1;
    cell.ballindex = ball;
    cell.text = text;
    // The tag is what first_mark and chart_click test; without it a cell would show a ball but get
    // no line and could not be toggled off.
    cell.tag = 1;
}

namespace {

// The number of group i of the current draw: red i + 1, the special number for group 6.
int32_t group_number(const t_s_dm& s, int32_t i) { return s.fieldvalue(i < 6 ? tdrawrec::red1 + i : tdrawrec::blue); }

// The mark of value v in group i (nothing for a value the group has no column for).
void mark_value(t_s_grid& g, int32_t row, int32_t i, int32_t v, uint8_t ball, const QString& text)
{
    const auto& grp = g.groups[size_t(i)];
    // A value outside the group would land on a neighbour's column. In a count group of columns
    // 2..8, value 6 goes to column 8 and value 7 is left out.
    if (v < 0 || grp[0] + v > grp[1])
        return;
    set_mark(g.cells(grp[0] + v, row), ball, text);
}

void numbers_cell(t_s_grid& g, int32_t row, const t_s_dm& s)
{
    g.cells(1, row).text = extend_numbers_text(s.record(s.recno()));
}

} // namespace

chart_marks tail_marks()
{
    return [](t_s_grid& g, int32_t row, t_s_dm& s) {
        for (int32_t i = 0; i < 7; ++i) {
            // The tail digit is also the column offset within the group, as the layout lists the
            // digits 0..9 in order.
            const int32_t t = group_number(s, i) % 10;
            mark_value(g, row, i, t, uint8_t(i % 9), QString::number(t));
        }
    };
}

chart_marks jozh_marks(bool prime)
{
    return [prime](t_s_grid& g, int32_t row, t_s_dm& s) {
        for (int32_t i = 0; i < 7; ++i) {
            const int32_t n = group_number(s, i);
            const bool first = prime ? is_prime(n) : n % 2 != 0;
            const QString text = prime ? (first ? QStringLiteral("质") : QStringLiteral("合"))
                                       : (first ? QStringLiteral("奇") : QStringLiteral("偶"));
            mark_value(g, row, i, first ? 0 : 1, uint8_t(i), text);
        }
    };
}

chart_marks count_marks()
{
    // Entry i fills group i of count_layout. Each function is evaluated on the draw under the
    // cursor.
    static const feature_fn counts[] = {zb_z_dsgs, zb_z_jsgs, zb_z_zsgs, zb_z_cmgs, zb_z_lmzs, zb_z_wzgs, zb_z_gwgs};
    return [](t_s_grid& g, int32_t row, t_s_dm& s) {
        numbers_cell(g, row, s);
        for (int32_t i = 0; i < 7; ++i) {
            const int32_t v = counts[i](s);
            mark_value(g, row, i, v, uint8_t(i % 9), QString::number(v));
        }
    };
}

chart_marks zone_marks(int32_t zones)
{
    // The codes are built once and captured by value, because the returned function is called
    // after this one has ended. For three zones they run from "c_fq_0_3_1" to "c_fq_0_3_3".
    std::vector<QString> codes;
    for (int32_t k = 1; k <= zones; ++k)
        codes.push_back(QStringLiteral("c_fq_0_") + QString::number(zones) + u'_' + QString::number(k));
    return [codes](t_s_grid& g, int32_t row, t_s_dm& s) {
        numbers_cell(g, row, s);
        for (size_t i = 0; i < codes.size(); ++i) {
            const int32_t v = getzb(codes[i], s);
            mark_value(g, row, int32_t(i), v, uint8_t(i % 9), QString::number(v));
        }
    };
}

chart_marks sum_marks()
{
    return [](t_s_grid& g, int32_t row, t_s_dm& s) {
        numbers_cell(g, row, s);
        const int32_t sum = zb_z_hz(s);
        g.cells(2, row).text = QString::number(sum);
        const int32_t b = sum_bin(sum);
        // The sum itself stands in column 2, so the ball carries no text. Bin b lies in column 3 +
        // b, the start of the layout's one group.
        set_mark(g.cells(3 + b, row), uint8_t(b), QString());
    };
}

// ---- the chart frame ----

namespace {

const QColor title_colour(29, 108, 103);
const QColor header_colour(2, 122, 185);

int32_t group_of(const t_s_grid& g, int32_t col)
{
    // The fixed columns and the spacers belong to no group and give -1. The colouring and the
    // click handling both depend on that.
    for (int32_t i = 0; i < g.groupcount; ++i)
        if (col >= g.groups[size_t(i)][0] && col <= g.groups[size_t(i)][1])
            return i;
    return -1;
}

void apply_layout(t_s_grid& g, const chart_layout& l, int32_t datarows, const platform::canvas& pic)
{
    // The groups must be stored before the column loop, since group_of reads them there to choose
    // the colours. A layout with more groups than the grid can hold is cut short.
    g.groupcount = std::min(int32_t(l.groups.size()), t_s_grid::max_groups);
    for (int32_t i = 0; i < g.groupcount; ++i)
        g.groups[size_t(i)] = l.groups[size_t(i)];
    g.datarows = datarows;
    g.fixedrows = l.fixedrows;
    g.fixedcols = l.fixedcols;
    // The cap keeps the column loop within the grid when a layout is wider than it.
    g.usedcols = std::min(l.usedcols, g.colcount);

    const t_s_pen border{QColor(163, 204, 207), l.pen_width, platform::pen_style::solid};
    for (int32_t c = 0; c < g.usedcols; ++c) {
        // Column 0 is 60 wide whatever the layout says. The numbers column is measured with the
        // canvas, so its width follows the font in use.
        int32_t width = c == 0 ? 60 : l.widths[size_t(c)];
        if (c == 1 && l.numbers_column)
            width = pic.text_width(QStringLiteral("   01 02 03 04 05 06 | 07   "));
        g.setcolwidth(c, width);
        g.setcolvisible(c, true);
        g.setcolborders(c, border);
        g.setcolborderflag(c, c != 0);
        const int32_t grp = group_of(g, c);
        g.setcolcolor(c, grp >= 0 && l.group_palette ? g.palette[size_t(grp % 7)] : QColor(Qt::white));
        for (int32_t r = 0; r < g.rowcount; ++r) {
            t_s_cell& cell = g.cells(c, r);
            // Merges are undone in every row before the titles are merged at the end; the other
            // way round, this loop would wipe the new title spans.
            cell.merged = 0;
            cell.mergetarget = nullptr;
            if (c == 0)
                cell.font = {QString(), 10, Qt::black};
            else if (c == 1 && l.numbers_column && r > 0)
                cell.font = {QString(), 9, QColor(255, 0, 0)};
            else
                cell.font = {QString(), 10, Qt::white};
            if (c >= 1 && r < l.fixedrows)
                cell.color = r == 0 ? title_colour : header_colour;
            else if (c == 2 && l.sum_column)
                cell.color = header_colour;
        }
        if (c < int32_t(l.row1.size()))
            g.cells(c, 1).text = l.row1[size_t(c)];
        // These texts begin in grid row 1 as well, so a layout with header rows overwrites its
        // row1 texts where both exist.
        for (size_t h = 0; h < l.header_rows.size(); ++h)
            if (c < int32_t(l.header_rows[h].size()))
                g.cells(c, int32_t(h) + 1).text = l.header_rows[h][size_t(c)];
    }
    // The loop above makes every used column visible, so the spacers can be hidden only after it.
    for (int32_t c : l.spacers)
        g.setcolvisible(c, false);
    if (l.numbers_column)
        g.cells(1, 0).text = QStringLiteral("开奖号");
    for (int32_t i = 0; i < g.groupcount; ++i) {
        const auto& grp = g.groups[size_t(i)];
        g.cells(grp[0], 0).text = l.titles[size_t(i)];
        g.mergecells(0, grp[0], grp[1], g.cells(grp[1], 0));
    }
}

// The first marked column of group `grp` in a row, or -1.
int32_t first_mark(const t_s_grid& g, int32_t grp, int32_t row)
{
    for (int32_t c = g.groups[size_t(grp)][0]; c <= g.groups[size_t(grp)][1]; ++c)
        if (g.cells(c, row).tag)
            return c;
    return -1;
}

} // namespace

void draw_chart(t_s_grid& g, t_s_dm& s, platform::canvas& pic, const chart_layout& layout, const chart_marks& marks)
{
    // The walk below moves the cursor. Both record number and issue are kept, so return_to gets
    // the draw's identity as well as its place.
    const int32_t home_recno = s.recno();
    const int32_t home_issue = s.isempty() ? 0 : s.fieldvalue(tdrawrec::issue);
    g.clearcells();
    apply_layout(g, layout, s.recordcount(), pic);
    g.setbounds({10, 10, pic.width() - 10, pic.height() - 10});
    const int32_t visible = g.visiblerows;

    // A first row the store no longer holds (draws were removed) is placed afresh. An empty
    // store starts at 1 too, so the selection row is found where it is drawn.
    if (g.firstrow == 0 || g.firstrow > s.recordcount()) {
        // With fewer draws than visible rows, all of them and the selection row fit, so the view
        // starts at the first draw.
        if (s.isempty() || s.recordcount() < visible) {
            if (!s.isempty())
                s.first();
            g.firstrow = 1;
        } else {
            s.last();
            // Leaves room for the selection row below the last draw: with 100 draws and 20 visible
            // rows the cursor goes from 100 to 82, and 82..100 fill 19 rows.
            s.moveby(2 - visible);
            g.firstrow = s.recno();
        }
    } else {
        s.setrecno(g.firstrow);
    }
    for (int32_t r = g.fixedrows; r < g.fixedrows + visible; ++r) {
        if (s.isempty() || s.eof()) {
            // clearcells has emptied the grid, so the user's picks come back from the saved row.
            // The label is written after that, so it stands whatever the saved row held, and the
            // walk ends here.
            g.restorerow(r);
            g.cells(0, r).text = selection_label;
            break;
        }
        const int32_t rec = s.recno();
        const int32_t issue = s.fieldvalue(tdrawrec::issue);
        g.cells(0, r).text = issue == prediction_issue ? QStringLiteral("预测区") : QString::number(issue);
        marks(g, r, s);
        // The marks may look at other draws; the walk goes on from this one.
        s.setrecno(rec);
        s.next();
    }
    // Stops one row early because each row is joined to the one below it. A group without a mark
    // in either row gets no line; a tagged cell in the selection row is joined like any other.
    for (int32_t r = g.fixedrows; r <= g.fixedrows + visible - 2; ++r)
        for (int32_t grp = 0; grp < g.groupcount; ++grp) {
            const int32_t from = first_mark(g, grp, r);
            const int32_t to = first_mark(g, grp, r + 1);
            if (from < 0 || to < 0)
                continue;
            t_s_cell& cell = g.cells(from, r);
            cell.hasline = 1;
            cell.linetarget = &g.cells(to, r + 1);
        }
    g.paint(pic);
    if (!s.isempty())
        s.return_to(home_recno, home_issue);
}

bool chart_click(t_s_grid& g, QPoint pos, Qt::MouseButton button, const mark_text_fn& text_of)
{
    const tcolrow at = g.cellat(pos);
    if (at.col < 0 || at.row < 0)
        return false;
    if (g.getcelltext(0, at.row) != selection_label) {
        // On a draw's row this is its record number: grid row 5 with 2 fixed rows and first row 82
        // gives 85. The highlight is thus tied to the draw and not to the place on screen.
        g.hilite = at.row + g.firstrow - g.fixedrows;
        return true;
    }
    // The right button opens the popup menu over the selection row and marks nothing.
    if (button != Qt::LeftButton)
        return false;
    // A click on the selection row outside the groups changes nothing, yet still returns true.
    const int32_t grp = group_of(g, at.col);
    if (grp < 0)
        return true;
    t_s_cell& cell = g.cells(at.col, at.row);
    // Clicking a marked cell removes the mark. Marking another cell first clears the whole group,
    // so a group holds at most one pick.
    if (cell.tag) {
        cell.clear();
    } else {
        const auto& cols = g.groups[size_t(grp)];
        for (int32_t c = cols[0]; c <= cols[1]; ++c)
            g.cells(c, at.row).clear();
        set_mark(cell, uint8_t(grp % 9), text_of(grp, at.col - cols[0]));
    }
    // The next draw_chart clears the grid and refills this row with restorerow, so an unsaved
    // change would be lost.
    g.saverow(at.row);
    return true;
}

// Example: 100 draws, 2 fixed rows and first row 82 give grid row 21, right below draw 100 in row
// 20. The result may lie outside the visible rows when the view is scrolled.
int32_t selection_row(const t_s_grid& g) { return g.datarows + g.fixedrows - g.firstrow + 1; }

void clear_selection(t_s_grid& g)
{
    const int32_t row = selection_row(g);
    if (row >= g.fixedrows && row < g.fixedrows + g.visiblerows && row < g.rowcount) {
        // Starting after the fixed columns keeps the label in column 0, by which chart_click knows
        // the row.
        for (int32_t c = g.fixedcols; c < g.usedcols; ++c)
            g.cells(c, row).clear();
        g.saverow(row);
        return;
    }
    // With the selection row scrolled out of view there are no grid cells to clear, so the spare
    // row is emptied directly.
    for (t_s_cell& c : g.sparerow)
        c.clear();
}
