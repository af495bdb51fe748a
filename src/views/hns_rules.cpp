/*
 * Lays out, shuffles and hit-tests number matrices, and prepares the texts and series of their
 * filters. An order is one flat array read row by row, so a 0-based cell (row, col) sits at row *
 * cols + col; the empty-line test, the click test and the group builder share that addressing and
 * must change together. On the filter side, ticked lines become a number group, which is either
 * printed or turned into a hit count for each draw. Both series fillers write the same value field
 * of the draw records, so a later fill replaces the earlier series.
 */
#include "views/hns_rules.h"

#include "combination/condition_lists.h"
#include "core/custom_codes.h"
#include "core/random.h"
#include "core/shared_state.h"

#include <algorithm>

thns_geom hns_geom;

hns_order plain_hns_order()
{
    hns_order o{};
    for (size_t i = 0; i < o.size(); ++i)
        o[i] = uint8_t(i + 1);
    return o;
}

std::optional<hns_page_layout> layout_hns_page(int32_t image_w, int32_t image_h, int32_t client_w, int32_t client_h,
                                               int32_t per_page, int32_t per_row, int32_t cols, int32_t rows)
{
    if (per_page <= 0 || per_row <= 0 || cols <= 0 || rows <= 0)
        return std::nullopt;
    // Example: 6 matrices of 6 × 6, 3 to a row, give 2 matrix rows and gaps of 33 and 50. A 600 ×
    // 400 picture gives 33 against 33, and a tie goes to the height branch: a client height of 800
    // yields height 345, cell 57, width 342.
    hns_page_layout l;
    l.matrix_rows = per_page / per_row;
    if (l.matrix_rows == 0)
        return std::nullopt;
    l.gap_x = 100 / per_row;
    l.gap_y = 100 / l.matrix_rows;
    if (image_w / (cols * per_row) < image_h / (rows * l.matrix_rows)) {
        // The clamp to 0 keeps a client smaller than its margins from giving negative sizes; the
        // cell then becomes 0, which hns_cell_at answers with 0.
        l.width = std::max(0, client_w - 100) / per_row;
        l.cell = l.width / cols;
        l.height = l.cell * rows;
    } else {
        l.height = std::max(0, client_h - 110) / l.matrix_rows;
        l.cell = l.height / rows;
        l.width = l.cell * cols;
    }
    return l;
}

hns_empty_lines empty_lines(const hns_order& order, int32_t cols, int32_t rows, const std::array<bool, 256>& hit)
{
    hns_empty_lines e{std::vector<bool>(size_t(rows), true), std::vector<bool>(size_t(cols), true)};
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) {
            const int32_t idx = i * cols + j;
            // A matrix of more than 100 cells runs past the order; those cells count as no hit.
            // One hit clears the flag of both its row and its column.
            if (idx < int32_t(order.size()) && hit[order[size_t(idx)]])
                e.rows[size_t(i)] = e.cols[size_t(j)] = false;
        }
    return e;
}

void random_hns_order(hns_order& order, int32_t n)
{
    order = plain_hns_order();
    // With n at 0 the loop does not run, so the generator is not asked for a number below 0 or 1
    // needlessly. Swapping, rather than assigning, keeps each of 1..100 in the order exactly once.
    n = std::clamp(n, 0, int32_t(order.size()));
    for (int32_t p = 0; p < n; ++p)
        std::swap(order[size_t(p)], order[size_t(random_below(n))]);
}

int32_t hns_cell_at(int32_t x, int32_t y, int32_t left, int32_t top, int32_t cell, int32_t cols, int32_t rows)
{
    // Left and top are tested before dividing because integer division rounds toward zero: a point
    // one pixel left of the matrix would otherwise land in column 0.
    if (cell <= 0 || x < left || y < top)
        return 0;
    const int32_t col = (x - left) / cell, row = (y - top) / cell;
    if (col >= cols || row >= rows)
        return 0;
    // Example: cell 20, matrix at (10, 10), 6 columns: the point (55, 35) is column 2, row 1,
    // counted from 0, hence index 9.
    return row * cols + col + 1;
}

// ---- filters ----

std::vector<int32_t> hns_group(const hns_order& order, int32_t cols, int32_t rows, const std::vector<bool>& ticked_rows,
                               const std::vector<bool>& ticked_cols)
{
    // Flags by number remove the duplicates where a ticked row crosses a ticked column, and
    // reading them upward gives the ascending result without a sort.
    std::array<bool, 41> in{};
    auto take = [&](int32_t row, int32_t col) {
        const int32_t idx = (row - 1) * cols + col - 1;
        if (idx < 0 || idx >= int32_t(order.size()))
            return;
        const uint8_t n = order[size_t(idx)];
        if (n >= 1 && n <= 40)
            in[n] = true;
    };
    // A tick list shorter than the matrix leaves the remaining rows unticked. With the plain order
    // and 6 columns, ticking row 2 takes the numbers 7..12.
    for (int32_t row = 1; row <= rows && row <= int32_t(ticked_rows.size()); ++row)
        if (ticked_rows[size_t(row - 1)])
            for (int32_t col = 1; col <= cols; ++col)
                take(row, col);
    for (int32_t col = 1; col <= cols && col <= int32_t(ticked_cols.size()); ++col)
        if (ticked_cols[size_t(col - 1)])
            for (int32_t row = 1; row <= rows; ++row)
                take(row, col);
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= 40; ++n)
        if (in[size_t(n)])
            out.push_back(n);
    return out;
}

std::vector<int32_t> digits_in(const QString& text, int32_t max_digit)
{
    std::vector<int32_t> out;
    for (int32_t d = 0; d <= max_digit; ++d)
        if (text.contains(QChar(u'0' + d)))
            out.push_back(d);
    return out;
}

QString hns_group_line(const std::vector<int32_t>& numbers, const std::vector<int32_t>& counts, bool tolerated)
{
    QString s = QStringLiteral("号码组: ");
    for (int32_t n : numbers)
        s += QString::number(n) + QStringLiteral("  ");
    s += QStringLiteral(";出现个数:");
    for (int32_t c : counts)
        s += QString::number(c) + u' ';
    if (tolerated)
        s += QStringLiteral("容错");
    return s;
}

QString hns_code_line(const QString& code, bool tolerated, const QString& typed)
{
    return code + (tolerated ? QStringLiteral("  容错") : QString()) + QStringLiteral("  取值: ") + typed;
}

QString hns_hits_caption(const std::vector<int32_t>& rows, const std::vector<int32_t>& cols)
{
    QString s = QStringLiteral("行：");
    for (int32_t r : rows)
        s += QString::number(r) + u',';
    s += QStringLiteral(" 列：");
    for (int32_t c : cols)
        s += QString::number(c) + u',';
    return s + QStringLiteral(" 的奖号出现个数走势图（过滤助手）");
}

QString hns_code(bool pattern, int32_t kind, const QString& cols, const QString& rows)
{
    return (pattern ? QStringLiteral("c_hnszhxt_") : QStringLiteral("c_hnskhkn_")) + QString::number(kind) + u'_' +
           cols + u'_' + rows;
}

void fill_hns_hits(t_s_dm& s, const std::vector<int32_t>& group)
{
    // Group numbers outside 0..255 are dropped, as they have no flag to set.
    std::vector<bool> in(256, false);
    for (int32_t n : group)
        if (n >= 0 && n < 256)
            in[size_t(n)] = true;
    fill_value_column(s, [&in](const tdrawrec& d) { return group_hits(d, in); });
}

hns_series_range fill_hns_code_series(t_s_dm& s, bool pattern, uint8_t kind, uint8_t cols, uint8_t rows)
{
    // The start values lie crosswise, so the first draw's value replaces both limits, provided it
    // lies between -999 and 9999999.
    hns_series_range range{9999999, -999};
    const cursor_keeper keep(s);
    for (int32_t r = 1; r <= s.recordcount(); ++r) {
        // Both evaluators read the draw under the cursor, so it has to be moved before each call;
        // the keeper above puts it back on leaving.
        s.setrecno(r);
        const int32_t v = pattern ? zb_c_hnszhxt(kind, cols, rows, s) : zb_c_hnskhkn(kind, cols, rows, s);
        s.record(r)[tdrawrec::value] = v;
        range.lo = std::min(range.lo, v);
        range.hi = std::max(range.hi, v);
    }
    // An empty store would leave the crossed start values in place. It gets 0..0 here, which the
    // next step widens to 0..5.
    if (s.recordcount() == 0)
        range = {0, 0};
    if (range.hi == range.lo)
        range.hi = range.lo + 5;
    return range;
}
