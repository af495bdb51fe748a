/*
 * Builds the omission tables, in which each column follows one number through a range of draws,
 * and answers small questions about their rows, zones, groups and balls. fill_omission_table turns
 * each draw into a text with number_text and searches it for the needles, so needles and texts
 * must write numbers with the same digits, as column_needle does. Statistics grow row by row and
 * are closed by omission_stat::finish. The ball rules search such texts again.
 */
#include "views/fxd_rules.h"
#include "core/evaluation.h"
#include "core/features.h"
#include "core/formatting.h"
#include "core/shared_state.h"
#include "core/zones.h"

#include <algorithm>
#include <cstdlib>

// 150 items give 50, so indices 50 to 149 cover the last 100 issues.
int32_t default_start_index(int32_t item_count) { return item_count > 100 ? item_count - 100 : 0; }

void omission_stat::finish()
{
    // The largest omission is still -1 only if no hit came after the first row. At most one hit
    // was counted then, so the division below leaves 9999 unchanged.
    if (max_omission == -1) {
        max_omission = 9999;
        omission_sum = 9999;
        min_omission = 9999;
        last_omission = 9999;
    }
    // The sum is overwritten by its average, so a second call would divide again. The test keeps a
    // column without hits from dividing by zero.
    if (hits != 0)
        omission_sum = int32_t(round_half_even(omission_sum, hits));
}

QString number_text(const tdrawrec& draw, number_text_kind kind)
{
    QString out;
    out.reserve(24);
    const bool tail = kind == number_text_kind::tails || kind == number_text_kind::tails_special;
    if (kind != number_text_kind::special)
        for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
            out += (tail ? QString::number(draw[i] % 10) : inttostr2(draw[i])) + u' ';
    switch (kind) {
    case number_text_kind::special: out += inttostr2(draw[tdrawrec::blue]) + u' '; break;
    // The bar in front lets red_hit_ball tell the special number from a red of the same value.
    case number_text_kind::reds_special: out += QStringLiteral("| ") + inttostr2(draw[tdrawrec::blue]) + u','; break;
    case number_text_kind::tails_special:
        out += QStringLiteral("| ") + QString::number(draw[tdrawrec::blue] % 10) + u' ';
        break;
    case number_text_kind::reds:
    case number_text_kind::tails: break;
    }
    return out;
}

QString column_needle(int32_t number, bool tail) { return tail ? QString::number(number) : inttostr2(number); }

int32_t range_rows(int32_t start_index, int32_t end_index) { return std::max(0, end_index - start_index + 1); }

bool names_no_issue(int32_t listed, const QString& text) { return listed == 0 && text.trimmed().isEmpty(); }

omission_table fill_omission_table(t_s_dm& store, int32_t start_issue, int32_t end_issue, int32_t rows,
                                   const std::vector<QString>& needles, number_text_kind kind)
{
    omission_table t;
    t.columns = int32_t(needles.size());
    t.rows = std::max(0, rows);
    t.stats.assign(needles.size(), omission_stat());
    t.current.assign(needles.size(), 9999);
    const size_t n = needles.size();

    // The walk moves the store's own cursor, so its record and issue are kept for return_to at the
    // end.
    const int32_t home_recno = store.recno();
    const int32_t home_issue = store.isempty() ? 0 : store.fieldvalue(tdrawrec::issue);
    store.setkey();
    store.setfieldvalue(tdrawrec::issue, start_issue);
    store.gotokey();

    t.issues.reserve(size_t(t.rows));
    t.texts.reserve(size_t(t.rows));
    t.cells.reserve(size_t(t.rows) * n);
    std::vector<uint8_t> in_prev(n, 0), in_this(n, 0);
    for (int32_t r = 0; r < t.rows && !store.isempty(); ++r) {
        const tdrawrec& draw = store.record(store.recno());
        QString text = number_text(draw, kind);
        // Start of the previous row in the flat cell list, taken before this row's cells are
        // appended. Row 0 has no row above and never reads it.
        const size_t above = t.cells.size() - (r > 0 ? n : 0);
        for (size_t p = 0; p < n; ++p) {
            in_this[p] = text.contains(needles[p]) ? 1 : 0;
            if (in_this[p]) {
                omission_stat& s = t.stats[p];
                ++s.hits;
                if (r > 0) {
                    // in_prev is asked first because the cell above holds -1 after a hit, which is
                    // no count. Hit, miss, miss, hit gives the cells -1, 1, 2, -1, and the last
                    // hit ends an omission of 2.
                    const int32_t o = in_prev[p] ? 0 : t.cells[above + p];
                    s.omission_sum += o;
                    s.max_omission = std::max(s.max_omission, o);
                    s.min_omission = std::min(s.min_omission, o);
                    s.last_omission = o;
                }
                t.cells.push_back(omission_table::hit);
            } else {
                t.cells.push_back(r == 0 || in_prev[p] ? 1 : t.cells[above + p] + 1);
            }
        }
        in_prev.swap(in_this);
        t.issues.push_back(draw[tdrawrec::issue]);
        t.texts.push_back(std::move(text));
        ++t.filled;
        // An end issue the walk does not meet stops nothing; the last record or the row limit ends
        // it then.
        if (draw[tdrawrec::issue] == end_issue || store.recno() >= store.recordcount())
            break;
        store.next();
    }

    for (omission_stat& s : t.stats)
        s.finish();
    if (t.filled > 0)
        for (size_t p = 0; p < n; ++p) {
            const int32_t v = t.cell(t.filled - 1, int32_t(p));
            t.current[p] = v == omission_table::hit ? 0 : v;
        }
    store.return_to(home_recno, home_issue);
    return t;
}

bool passes_show_filter(int32_t filter, int32_t n)
{
    switch (filter) {
    case 1: return n % 2 != 0;
    case 2: return n % 2 == 0;
    case 3: return is_prime(n);
    case 4: return !is_prime(n);
    case 5: return n % 3 == 0;
    case 6: return n % 3 == 1;
    case 7: return n % 3 == 2;
    default: return true;
    }
}

int32_t zone_of_position(int32_t pos, int32_t k, int32_t count)
{
    if (k < 1)
        return 1;
    // One slot more than k, since zones count from 1. bounds[z] is read as the last position of
    // zone z: with bounds 8, 16, 24 and 33, position 17 lies in zone 3.
    std::vector<int32_t> bounds(size_t(k) + 1);
    split_zones(k, 1, count, bounds);
    for (int32_t z = 1; z <= k; ++z)
        if (bounds[size_t(z)] >= pos)
            return z;
    return k;
}

int32_t group_of_position(int32_t pos)
{
    for (int g = 0; g < num_groups.count; ++g)
        if (num_groups.cum[size_t(g)] >= pos)
            return g + 1;
    // A position past the last cumulative count falls into the last group, and with no groups at
    // all the answer is 1.
    return std::max<int32_t>(1, num_groups.count);
}

uint8_t red_hit_ball(number_text_kind kind, const QString& text, int32_t number)
{
    switch (kind) {
    case number_text_kind::special: return 1;
    case number_text_kind::reds_special: return text.contains(QStringLiteral("| ") + inttostr2(number)) ? 1 : 0;
    default: return 0;
    }
}

uint8_t tail_hit_ball(const QString& text, int32_t digit)
{
    const int32_t n = count_substr(QString::number(digit), text);
    return n >= 3 ? 2 : n == 2 ? 1 : 0;
}
