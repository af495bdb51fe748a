/*
 * Prepares the contents of two table pages: a grid of running omission counts per value column,
 * and blocks of class columns for the chosen components. For the first, grouped_values supplies
 * the column order, walk_ylfbd fills the rows and ylfbd_column_paints decides shade and
 * visibility. For the second, components_from lays names out as column blocks, txd_blocks adds
 * labels and zone bounds, and class_of and block_of_column answer lookups on the result. The
 * column order and the group shading share the global grouping, so grouped_values has to run for
 * the same kind and range before columns are painted in a grouped order.
 */
#include "indicators/zbpxz_tables.h"

#include "core/features.h"
#include "core/formatting.h"

#include <algorithm>

namespace zbpxz_tables {

std::vector<int32_t> grouped_values(uint8_t kind, int32_t qzfrom, int32_t qzto)
{
    // Runs even for an empty range, so the shared grouping is replaced whatever is returned. The
    // positions read back below are 1-based.
    group_numbers(kind, qzfrom, qzto);
    std::vector<int32_t> out;
    const int64_t v = int64_t(qzto) - qzfrom + 1;
    if (v <= 0)
        return out;
    out.reserve(size_t(v));
    for (int32_t pos = 1; pos <= v; ++pos)
        out.push_back(grouped_number(pos));
    return out;
}

ylfbd_walk walk_ylfbd(const t_s_dm& s, const std::vector<int32_t>& order, int32_t qzfrom, int32_t first,
                      int32_t last, int32_t rows)
{
    ylfbd_walk w;
    w.columns = int32_t(order.size());
    const size_t cols = order.size();
    // Position of each value of the range, so a row finds its hit column at once.
    std::vector<int32_t> position(cols, -1);
    // order must hold each value from qzfrom to qzfrom + cols - 1 exactly once, because the value
    // less qzfrom is used as an index without a check. With qzfrom 1, value 7 in the third column
    // sets position[6] = 2.
    for (size_t p = 0; p < cols; ++p)
        position[size_t(order[p] - qzfrom)] = int32_t(p);
    // A drawn value outside the range gives -1, so its row has no hit and every count simply goes
    // on. The 64-bit difference cannot overflow.
    const auto position_of = [&](int32_t v) {
        const int64_t i = int64_t(v) - qzfrom;
        return i >= 0 && i < int64_t(cols) ? position[size_t(i)] : -1;
    };

    for (int32_t rec = std::max(first, 1); rec <= std::min(last, s.recordcount()) && int32_t(w.records.size()) < rows;
         ++rec) {
        const int32_t v = s.record(rec)[tdrawrec::value];
        const int32_t p_hit = position_of(v);
        const size_t r = w.records.size();
        w.records.push_back(rec);
        w.hit.push_back(p_hit);
        // Resizing may move the cells, so the row pointers are taken only afterwards. r is 0-based
        // here, whereas cell() takes rows from 1.
        w.cells.resize((r + 1) * cols);
        int32_t* row = w.cells.data() + r * cols;
        if (r == 0) {
            std::fill(row, row + cols, 1);
        } else {
            // The cell above a hit holds the drawn value, not a count, so adding 1 to it is
            // meaningless and the reset below must come after this loop. If 7 is drawn in row 3,
            // its column reads 7, then 1, then 2.
            const int32_t* above = row - cols;
            const int32_t p_prev = w.hit[r - 1];
            for (size_t p = 0; p < cols; ++p)
                row[p] = above[p] + 1;
            // Right after a hit the count starts again.
            if (p_prev >= 0)
                row[p_prev] = 1;
        }
        // Written last, so that the drawn value replaces the count in its own column.
        if (p_hit >= 0)
            row[p_hit] = v;
    }

    w.current.assign(cols, 0);
    if (!w.records.empty()) {
        const int32_t n = int32_t(w.records.size());
        // A hit of -1 matches no position, so after a last row without a hit every column keeps
        // its count.
        for (size_t p = 0; p < cols; ++p)
            w.current[p] = int32_t(p) == w.hit.back() ? 0 : w.cell(n, int32_t(p));
    }
    return w;
}

namespace {

bool passes(int32_t filter, int32_t v, bool prime)
{
    // Remainders keep the dividend's sign, as everywhere else in the program's rules: a negative
    // value passes a filter only where its remainder is 0 (even, 0路).
    switch (filter) {
    case 1: return v % 2 == 1;
    case 2: return v % 2 == 0;
    case 3: return prime;
    case 4: return !prime;
    case 5: return v % 3 == 0;
    case 6: return v % 3 == 1;
    case 7: return v % 3 == 2;
    // Filter 0 and any unknown index let every value through.
    default: return true;
    }
}

} // namespace

std::vector<ylfbd_column_paint> ylfbd_column_paints(const std::vector<int32_t>& order, int32_t qzfrom,
                                                    int32_t qzto, bool natural, int32_t zones, int32_t filter)
{
    std::vector<ylfbd_column_paint> out(order.size());
    zone_bounds bounds{};
    // At least one zone is needed for the split, and the search below relies on the same n to stop
    // at the last zone.
    const int32_t n = std::clamp(zones, 1, 15);
    split_zones(n, qzfrom, qzto, bounds);
    for (size_t p = 0; p < order.size(); ++p) {
        int32_t k = 1;
        // Natural order finds the zone from the value qzfrom + p, taking the first zone whose
        // upper bound reaches it. The last zone also takes anything above its bound.
        if (natural) {
            const int64_t w = int64_t(qzfrom) + int64_t(p);
            while (k < n && bounds[size_t(k)] < w)
                ++k;
        } else {
            // cum holds running group sizes, so the first total that reaches the 1-based position
            // marks the group. With totals 4 and 9, position 5 stops at index 1 and becomes group
            // 2 after the final increment.
            const int32_t pos = int32_t(p) + 1;
            k = 0;
            while (k < num_groups.count && num_groups.cum[size_t(k)] < pos)
                ++k;
            ++k;
        }
        out[p].shade = zone_colour(k);
        out[p].shown = passes(filter, order[p], is_prime(order[p]));
    }
    return out;
}

QString draw_numbers_text(const tdrawrec& d)
{
    QString t;
    for (int i = tdrawrec::red1; i < tdrawrec::red1 + 6; ++i)
        t += inttostr2(d[i]) + u' ';
    return t + QStringLiteral("| ") + inttostr2(d[tdrawrec::blue]) + u' ';
}

QString issue_text(int32_t issue)
{
    return issue == 9999999 ? QStringLiteral("预测区") : QString::number(issue);
}

// ---- Property table ----

const std::vector<component_def>& component_defs()
{
    // Built once on first use and not changed afterwards, so the pointers component_named returns
    // stay valid for callers to keep.
    static const std::vector<component_def> defs = [] {
        // Tail carries the divisor 10 in n, which lets class_of treat it as a remainder by 10.
        std::vector<component_def> d = {
            {"尾号", component_kind::tail, 10, 10},
            {"奇偶", component_kind::odd_even, 2, 2},
            {"质合", component_kind::prime, 0, 2},
            {"小大", component_kind::small_big, 2, 2},
        };
        static const char* const zone_names[] = {"三区",   "四区",   "五区",   "六区",   "七区",
                                                 "八区",   "九区",   "十区",   "十一区", "十二区",
                                                 "十三区", "十四区", "十五区"};
        static const char* const remainder_names[] = {"除三余数",   "除四余数",   "除五余数",   "除六余数",
                                                      "除七余数",   "除八余数",   "除九余数",   "除十余数",
                                                      "除十一余数", "除十二余数", "除十三余数", "除十四余数",
                                                      "除十五余数"};
        for (uint8_t n = 3; n <= 15; ++n)
            d.push_back({zone_names[n - 3], component_kind::zones, n, n});
        for (uint8_t n = 3; n <= 15; ++n)
            d.push_back({remainder_names[n - 3], component_kind::remainder, n, n});
        return d;
    }();
    return defs;
}

const component_def* component_named(QStringView name)
{
    for (const component_def& d : component_defs())
        if (name == QString::fromUtf8(d.name))
            return &d;
    return nullptr;
}

tzbpxz_zj1 components_from(const QStringList& names)
{
    tzbpxz_zj1 t;
    int32_t c = 1;
    for (const QString& name : names) {
        const component_def* d = component_named(name);
        // A skipped name does not advance c, so the blocks stay contiguous.
        if (!d || t.count >= t.items.size())
            continue;
        // firstcol is one less than the block's first grid column: tail followed by odd-even gives
        // firstcol 1 and 11, that is columns 2 to 11 and 12 to 13. The thirty components taken
        // once each need 250 columns, so every start fits the eight-bit cast.
        t.items[t.count++] = {name, d->classes, uint8_t(c)};
        c += d->classes;
    }
    return t;
}

QStringList component_names(const tzbpxz_zj1& t)
{
    QStringList out;
    for (int i = 0; i < t.count; ++i)
        out << t.items[size_t(i)].name;
    return out;
}

QStringList default_using()
{
    return {QStringLiteral("尾号"), QStringLiteral("奇偶"), QStringLiteral("质合"), QStringLiteral("小大"),
            QStringLiteral("三区"), QStringLiteral("四区"), QStringLiteral("除三余数"), QStringLiteral("除四余数")};
}

QStringList default_usable()
{
    // Derived from the definitions, so each component starts in exactly one of the two lists, and
    // a new definition appears here unless default_using names it.
    const QStringList in_use = default_using();
    QStringList out;
    for (const component_def& d : component_defs())
        if (!in_use.contains(QString::fromUtf8(d.name)))
            out << QString::fromUtf8(d.name);
    return out;
}

std::vector<txd_block> txd_blocks(const tzbpxz_zj1& t, int32_t qzfrom, int32_t qzto)
{
    std::vector<txd_block> out;
    for (int i = 0; i < t.count; ++i) {
        // The position and width come from the stored table, the kind and divisor from the
        // definition; a stored name without a definition yields no block.
        const tzj_list_items& item = t.items[size_t(i)];
        const component_def* d = component_named(item.name);
        if (!d)
            continue;
        txd_block b;
        b.name = item.name;
        b.kind = d->kind;
        b.n = d->n;
        b.firstcol = item.firstcol;
        b.classes = item.classes;
        b.qzto = qzto;
        switch (d->kind) {
        case component_kind::tail:
        case component_kind::remainder:
            for (int32_t k = 0; k < d->classes; ++k)
                b.labels << QString::number(k);
            break;
        case component_kind::odd_even: b.labels = {QStringLiteral("奇"), QStringLiteral("偶")}; break;
        case component_kind::prime: b.labels = {QStringLiteral("质"), QStringLiteral("合")}; break;
        case component_kind::small_big:
            b.labels = {QStringLiteral("小"), QStringLiteral("大")};
            // Only the two zone-based kinds fill bounds; for the other kinds they stay zero and
            // class_of does not read them.
            split_zones(2, qzfrom, qzto, b.bounds);
            break;
        case component_kind::zones:
            for (int32_t k = 1; k <= d->n; ++k) {
                QString text;
                cn_numeral(k, text);
                b.labels << text;
            }
            split_zones(d->n, qzfrom, qzto, b.bounds);
            break;
        }
        out.push_back(std::move(b));
    }
    return out;
}

int32_t class_of(const txd_block& b, int32_t v)
{
    switch (b.kind) {
    case component_kind::tail:
    case component_kind::remainder: return v >= 0 ? v % b.n : -1;
    // Testing for a nonzero remainder also makes negative odd values odd, since -3 % 2 is -1.
    case component_kind::odd_even: return v % 2 != 0 ? 0 : 1;
    case component_kind::prime: return is_prime(v) ? 0 : 1;
    case component_kind::small_big: return v > b.bounds[1] ? 1 : 0;
    case component_kind::zones:
        // Only the upper end is checked: a value below the range still lies under the first bound
        // and gets class 0. With bounds 11, 22 and 33, value 12 gets class 1.
        if (v > b.qzto)
            return -1;
        for (int32_t j = 1; j <= b.n; ++j)
            if (v <= b.bounds[size_t(j)])
                return j - 1;
        return -1;
    }
    return -1;
}

int32_t block_of_column(const std::vector<txd_block>& blocks, int32_t column)
{
    for (size_t k = 0; k < blocks.size(); ++k)
        if (blocks[k].firstcol + blocks[k].classes >= column)
            return int32_t(k) + 1;
    return 0;
}

} // namespace zbpxz_tables
