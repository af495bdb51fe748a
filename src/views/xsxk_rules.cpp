/*
 * Counts how often two red numbers fall in the same draw and turns the counts into pair texts and
 * cell colours. list_pairs and pair_colour use the same strict comparisons, so with equal
 * thresholds a listed pair also gets the matching colour.
 */
#include "views/xsxk_rules.h"
#include "core/formatting.h"

const QColor pair_header_colour(255, 203, 179);
const QColor pair_neutral_colour(209, 254, 254);

void count_pairs(const t_s_dm& s, int32_t end, int32_t n, pair_counts& out)
{
    for (auto& row : out)
        row.fill(0);
    // An end past the store starts at its last record: with 10 records, end 12 and n 3 count
    // records 10, 9 and 8.
    end = std::min(end, s.recordcount());
    for (int32_t r = end, left = n; left > 0 && r >= 1; --r, --left) {
        const tdrawrec& d = s.record(r);
        int32_t reds[6];
        for (int i = 0; i < 6; ++i)
            reds[i] = d[tdrawrec::red1 + i];
        for (int32_t a : reds) {
            if (a < 0 || a >= pair_side)
                continue;
            // b also runs over a itself, which fills the diagonal, and each pair is met in both
            // orders, which keeps the table symmetric.
            for (int32_t b : reds)
                if (b >= 0 && b < pair_side)
                    ++out[size_t(a)][size_t(b)];
        }
    }
}

QString pair_item(int32_t r, int32_t c, int32_t count)
{
    return inttostr2(r) + QStringLiteral(":") + inttostr2(c) + QStringLiteral("==>") + QString::number(count) +
           QStringLiteral("次");
}

pair_lists list_pairs(const pair_counts& counts, int32_t max_red, int32_t attract_above, int32_t repel_below)
{
    pair_lists out;
    const int32_t top = std::min(max_red, pair_side - 1);
    for (int32_t c = 1; c <= top; ++c)
        for (int32_t r = 1; r < c; ++r) {
            const int32_t n = counts[size_t(c)][size_t(r)];
            if (n > attract_above)
                out.attract << pair_item(r, c, n);
            else if (n < repel_below)
                out.repel << pair_item(r, c, n);
        }
    return out;
}

QColor pair_colour(int32_t count, int32_t attract_above, int32_t repel_below)
{
    if (count > attract_above)
        return QColor(255, 0, 0);
    if (count < repel_below)
        return QColor(0, 128, 0);
    return pair_neutral_colour;
}
