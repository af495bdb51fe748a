/*
 * Counts numbers and draw features over a span of draws and turns the counts into texts and bar
 * lengths. resolve_tjq_range yields a draw count and normally leaves the cursor on the span's last
 * draw; tjq_walk_span turns that cursor and count into record numbers for tjq_count and
 * tjq_item_pass. The count therefore fits only the cursor position it was returned with. tjq_count
 * works per number and keeps sorted copies, while tjq_item_pass gathers totals that tjq_item_rows
 * later formats without the store. The number limits and zone bounds are globals, so they must not
 * change between counting and display.
 */
#include "views/tjq_rules.h"
#include "core/combination_stats.h"
#include "core/evaluation.h"
#include "core/features.h"
#include "core/shared_state.h"
#include "platform/convert.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The cursor on the draw of `issue` when it is stored; else it stays where it stood.
int32_t find_issue(t_s_dm& s, int32_t issue)
{
    // The three calls belong together: the issue set after setkey is what gotokey searches for.
    s.setkey();
    s.setfieldvalue(tdrawrec::issue, issue);
    s.gotokey();
    return s.recno();
}

// v / 10^decimals in the shortest decimal form: no trailing zeros, no point for a whole number.
QString shortest_fixed(int64_t v, int decimals)
{
    const bool negative = v < 0;
    uint64_t u = negative ? uint64_t(-v) : uint64_t(v);
    uint64_t scale = decimals == 2 ? 100 : 10;
    // Padding keeps the zeros behind the point: with 2 decimals, 1205 gives "05" and so 12.05,
    // while 1250 gives "50", cut to 12.5, and 1200 gives 12.
    QString frac = QString::number(u % scale).rightJustified(decimals, u'0');
    while (!frac.isEmpty() && frac.endsWith(u'0'))
        frac.chop(1);
    QString out = QString::number(u / scale);
    if (!frac.isEmpty())
        out += u'.' + frac;
    return negative && out != QStringLiteral("0") ? u'-' + out : out;
}

} // namespace

int32_t resolve_tjq_range(t_s_dm& s, const tjq_range_request& range)
{
    if (range.near) {
        // The text is read before the cursor moves, so a bad one changes nothing.
        const int32_t n =
            range.count_text == tjq_all_text ? s.recordcount() : platform::str_to_int(range.count_text);
        // The count runs back from the latest draw, so the cursor goes there. n is returned as
        // entered even when fewer draws are stored; tjq_walk_span cuts it to what exists.
        if (!s.isempty())
            s.last();
        return n;
    }
    // Leaves before the issue texts are converted, so their content does not matter in this case.
    if (range.no_issue)
        return 0;
    // Both texts are converted before the first search, so a bad second one does not leave the
    // cursor moved either.
    const int32_t from = platform::str_to_int(range.from_text);
    const int32_t to = platform::str_to_int(range.to_text);
    // An emptied store keeps the cursor number of the draws it held: no range to measure.
    if (s.isempty())
        return 0;
    // The end issue is searched last because the walk runs back from where the cursor then stands.
    // Records 10 and 19 give 19 - 10 + 1 = 10 draws; in reverse order they give -8, which
    // tjq_walk_span treats as an empty span.
    const int32_t from_pos = find_issue(s, from);
    const int32_t to_pos = find_issue(s, to);
    return to_pos - from_pos + 1;
}

recno_span tjq_walk_span(int32_t end_recno, int32_t n)
{
    // First above last marks the empty span: loops over it in either direction do not run.
    if (n <= 0 || end_recno < 1)
        return {1, 0};
    // End 20 with n 5 gives 16..20; end 5 with n 10 would begin at -4 and is cut to 1..5.
    return {std::max<int32_t>(1, int32_t(std::max<int64_t>(1, int64_t(end_recno) - n + 1))), end_recno};
}

void tjq_sort(tjq_stats& a, int32_t p, uint16_t tjq_stat_rec::*key)
{
    // Each pass runs from the top down and carries the smallest remaining value to slot i, so
    // slots 1..p end up ascending. The strict comparison keeps equal entries in their given order,
    // here the order of the numbers.
    for (int32_t i = 1; i <= p - 1; ++i) {
        bool exchanged = false;
        for (int32_t j = p - 1; j >= i; --j)
            if (a[size_t(j + 1)].*key < a[size_t(j)].*key) {
                // Slot 0 is the swap space, which is why the entries begin at 1. After a sort it
                // may hold a leftover copy and must not be read as an entry.
                a[0] = a[size_t(j)];
                a[size_t(j)] = a[size_t(j + 1)];
                a[size_t(j + 1)] = a[0];
                exchanged = true;
            }
        // A pass without an exchange proves the rest is in order.
        if (!exchanged)
            break;
    }
}

void tjq_count(const t_s_dm& s, int32_t n, tjq_stat_arrays& out)
{
    // The limits are held to 40 because the numbers index tables directly, and yl below has slots
    // 0..40.
    const int32_t rp = std::clamp(red_max, 0, 40), bp = std::clamp(blue_max, 0, 40);
    out.red = tjq_stats{};
    out.blue = tjq_stats{};
    // The number is stored in its record because sorting separates a record from its index.
    for (int32_t k = 1; k <= rp; ++k)
        out.red[size_t(k)].hm = uint8_t(k);
    for (int32_t k = 1; k <= bp; ++k)
        out.blue[size_t(k)].hm = uint8_t(k);
    // The cursor is asked only when draws exist; 0 stands for none and yields the empty span.
    const recno_span span = tjq_walk_span(s.isempty() ? 0 : s.recno(), n);
    for (int32_t r = span.first; r <= span.last; ++r) {
        const tdrawrec& d = s.record(r);
        // A value outside 1..rp is skipped, which keeps the index inside the table and slot 0
        // uncounted.
        for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
            if (d[i] >= 1 && d[i] <= rp)
                ++out.red[size_t(d[i])].cs;
        if (d[tdrawrec::blue] >= 1 && d[tdrawrec::blue] <= bp)
            ++out.blue[size_t(d[tdrawrec::blue])].cs;
    }
    // The yl tables are asked with the store alone, so n limits cs but not yl. For an empty store
    // they stay at 0.
    std::array<int32_t, 41> yl{};
    if (!s.isempty())
        red_yl_table(yl, s);
    for (int32_t k = 1; k <= rp; ++k)
        out.red[size_t(k)].yl = uint16_t(yl[size_t(k)]);
    // Cleared so that no red value is left in a slot the blue table does not set.
    yl.fill(0);
    if (!s.isempty())
        blue_yl_table(yl, s);
    for (int32_t k = 1; k <= bp; ++k)
        out.blue[size_t(k)].yl = uint16_t(yl[size_t(k)]);
    // The copies are taken once cs and yl are both filled in; red and blue themselves stay in
    // number order.
    out.red_by_cs = out.red_by_yl = out.red;
    out.blue_by_cs = out.blue_by_yl = out.blue;
    tjq_sort(out.red_by_cs, rp, &tjq_stat_rec::cs);
    tjq_sort(out.red_by_yl, rp, &tjq_stat_rec::yl);
    tjq_sort(out.blue_by_cs, bp, &tjq_stat_rec::cs);
    tjq_sort(out.blue_by_yl, bp, &tjq_stat_rec::yl);
}

QString coldhot_text(const QString& kind, const std::vector<int32_t>& cold, const std::vector<int32_t>& warm,
                     const std::vector<int32_t>& hot)
{
    QString out;
    const std::pair<const char*, const std::vector<int32_t>*> parts[] = {
        {"%1冷号:", &cold}, {";  %1温号:", &warm}, {";  %1热号:", &hot}};
    // An empty list still shows its heading. Kind "X" with cold 3 and 8 and nothing else gives
    // "X冷号:3  8  ;  X温号:;  X热号:".
    for (const auto& [head, list] : parts) {
        out += QString::fromUtf8(head).arg(kind);
        for (int32_t n : *list)
            out += QString::number(n) + QStringLiteral("  ");
    }
    return out;
}

tjq_items tjq_item_pass(t_s_dm& s, int32_t n)
{
    tjq_items it;
    if (s.isempty())
        return it;
    const cursor_keeper keep(s);
    const recno_span span = tjq_walk_span(s.recno(), n);
    // A value without a slot is dropped, so the counts of a histogram can add up to less than the
    // draws walked.
    auto bump = [](auto& histogram, int32_t k) {
        if (k >= 0 && k < int32_t(histogram.size()))
            ++histogram[size_t(k)];
    };
    auto extremes = [](int32_t v, int32_t& sum, int32_t& mx, int32_t& mn) {
        sum += v;
        mx = std::max(mx, v);
        mn = std::min(mn, v);
    };
    for (int32_t r = span.last; r >= span.first; --r) {
        // The zb_z_ functions take only the store and value its current draw, so the cursor has to
        // move along with r.
        s.setrecno(r);
        const tdrawrec& d = s.record(r);
        // Counts the draws really walked, which can be fewer than n; the shares and averages
        // divide by this.
        ++it.a;
        it.odd += zb_z_jsgs(s);
        it.big += zb_z_dsgs(s);
        std::array<int32_t, 6> reds{};
        for (int i = 0; i < 6; ++i)
            reds[size_t(i)] = d[tdrawrec::red1 + i];
        for (int32_t v : reds) {
            // The bounds are inclusive and zone 3 takes everything above the second, so the three
            // counts add up to six per draw.
            ++it.zone3[v <= zones3[1] ? 1 : v <= zones3[2] ? 2 : 3];
            int32_t z = 1;
            // Stopping at 7 puts whatever lies above the sixth bound into zone 7 and keeps the
            // index within 1..7.
            while (z < 7 && v > zones7[size_t(z)])
                ++z;
            ++it.zone7[size_t(z)];
            // In C++ a remainder takes the sign of v, so adding the divisor keeps the slot from
            // being negative: -1 gives -1, then 2.
            bump(it.r3, ((v % 3) + 3) % 3);
            bump(it.r4, ((v % 4) + 4) % 4);
            bump(it.r5, ((v % 5) + 5) % 5);
        }
        // Gaps are measured between neighbours in size, so the copy is sorted first. Six reds give
        // five gaps, the 5 * a that tjq_item_rows divides gap_sum by.
        std::sort(reds.begin(), reds.end());
        for (size_t j = 0; j + 1 < reds.size(); ++j) {
            const int32_t gap = std::abs(reds[j + 1] - reds[j]);
            extremes(gap, it.gap_sum, it.gap_max, it.gap_min);
        }
        extremes(zb_z_pd(s), it.pd_sum, it.pd_max, it.pd_min);
        extremes(zb_z_sd(s), it.sd_sum, it.sd_max, it.sd_min);
        extremes(zb_z_hz(s), it.hz_sum, it.hz_max, it.hz_min);
        bump(it.tails, zb_z_wzgs(s));
        bump(it.primes, zb_z_zsgs(s));
        bump(it.repeats, zb_z_cmgs(s));
        bump(it.pairs, zb_z_lmzs(s));
        const int32_t b = d[tdrawrec::blue];
        it.blue_odd += (b % 2 != 0) ? 1 : 0;
        // Integer division sets the border: with blue_max 12 the big half begins at 7, with 11 at
        // 6.
        it.blue_big += b > blue_max / 2 ? 1 : 0;
        it.blue_prime += is_prime(b) ? 1 : 0;
        bump(it.blue_r3, ((b % 3) + 3) % 3);
        bump(it.blue_r4, ((b % 4) + 4) % 4);
        bump(it.blue_r5, ((b % 5) + 5) % 5);
    }
    return it;
}

QString share_percent(int64_t count, int64_t total)
{
    if (total <= 0)
        return QStringLiteral("0%");
    // Counting in thousandths leaves one decimal of a percent: 1 of 3 gives 333 and "33.3%", 1 of
    // 2 gives 500 and "50%".
    return shortest_fixed(round_half_even(1000 * count, total), 1) + u'%';
}

int32_t share_bar(int64_t count, int64_t total)
{
    // A full share is 70 long, so 1 of 2 gives 35.
    return total <= 0 ? 0 : int32_t(round_half_even(70 * count, total));
}

QString exact_average(int64_t sum, int64_t count, int decimals)
{
    if (count <= 0)
        return QStringLiteral("0");
    // A sum of 7 over 3 with two decimals is 700 / 3, rounded to 233 and shown as "2.33".
    return shortest_fixed(round_half_even(sum * (decimals == 2 ? 100 : 10), count), decimals);
}

int32_t remainder_divisor(const QString& text)
{
    if (text == QStringLiteral("除三余数"))
        return 3;
    if (text == QStringLiteral("除四余数"))
        return 4;
    if (text == QStringLiteral("除五余数"))
        return 5;
    // 0 makes tjq_item_rows leave the remainder group out.
    return 0;
}

std::vector<tjq_item_row> tjq_item_rows(const tjq_items& it, int32_t red_divisor, int32_t blue_divisor)
{
    std::vector<tjq_item_row> rows;
    rows.reserve(96);
    // Each draw adds six reds, so shares of single reds are measured against a6 and per-draw
    // counts against a.
    const int64_t a = it.a, a6 = 6 * int64_t(it.a);
    auto num = [](int64_t v) { return QString::number(v); };
    // A bar of -1 marks a row that has text only, as distinct from a bar of length 0.
    auto plain = [&](const QString& name, const QString& text) { rows.push_back({name, text, -1, QString()}); };
    auto share = [&](const QString& name, const QString& text, int64_t count, int64_t bar_total, int64_t per_total) {
        rows.push_back({name, text, share_bar(count, bar_total), share_percent(count, per_total)});
    };
    // A row and its complement: the second bar is what the first leaves of 70.
    auto pair = [&](const char* first, const char* first_head, int64_t count, const char* second,
                    const char* second_head, int64_t total, const char* diff, int64_t difference) {
        share(QString::fromLatin1(first), QString::fromUtf8(first_head) + num(count), count, total, total);
        const int32_t first_bar = rows.back().bar;
        // With nothing counted the first bar is 0, and without the check the complement would show
        // a full 70.
        rows.push_back({QString::fromLatin1(second), QString::fromUtf8(second_head) + num(total - count),
                        total > 0 ? 70 - first_bar : 0, share_percent(total - count, total)});
        plain(QString::fromLatin1(diff), QStringLiteral("个数差:") + num(std::llabs(difference)));
    };
    // The smallest value is meaningful only when something was counted.
    auto smallest = [&](int32_t v) { return num(it.a > 0 ? v : 0); };

    // The difference is evens minus odds: 10 draws with 33 odd reds leave 27 even, so 60 - 66 = -6
    // is shown as 6.
    pair("l_jsgs", "奇数个数:", it.odd, "l_osgs", "偶数个数:", a6, "l_jogsc", a6 - 2 * int64_t(it.odd));
    pair("l_dsgs", "大数个数:", it.big, "l_xsgs", "小数个数:", a6, "l_dxgsc", a6 - 2 * int64_t(it.big));
    const char* zone_names[] = {"", "l_xsqgs", "l_zsqgs", "l_dsqgs"};
    const char* zone_heads[] = {"", "一区球数:", "二区球数:", "三区球数:"};
    for (int z = 1; z <= 3; ++z)
        share(QString::fromLatin1(zone_names[z]), QString::fromUtf8(zone_heads[z]) + num(it.zone3[size_t(z)]),
              it.zone3[size_t(z)], a6, a6);

    struct histogram_def {
        const std::array<int32_t, 8>* counts;
        int lo, hi;
        const char* stem;  // label l_<k><stem>
        const char* head;  // "<k>" + head
        const char* average_name;
        const char* average_head;
        const char* unit;
    };
    const histogram_def histograms[] = {
        {&it.tails, 2, 6, "wsqs", "个尾数:", "l_averwsgs", "平均每期尾数个数:", "个"},
        {&it.primes, 0, 6, "zsqs", "个质数:", "l_averzsgs", "平均每期质数个数:", "个"},
        {&it.repeats, 0, 6, "chqs", "个重号:", "l_averchgs", "平均每期重号个数:", "个"},
        {&it.pairs, 0, 5, "lhqs", "组连号:", "l_averlhgs", "平均每期连号组数:", "组"},
    };
    for (const histogram_def& h : histograms) {
        int64_t weighted = 0;
        // Only values from lo to hi get a row and enter the average. Two draws with 1 and one with
        // 3 weigh 2 + 3 = 5, and 5 over 3 draws shows as 1.7.
        for (int k = h.lo; k <= h.hi; ++k) {
            const int32_t c = (*h.counts)[size_t(k)];
            weighted += int64_t(k) * c;
            share(QStringLiteral("l_%1%2").arg(k).arg(QLatin1String(h.stem)),
                  QString::number(k) + QString::fromUtf8(h.head) + num(c) + QStringLiteral("期"), c, a, a);
        }
        plain(QString::fromLatin1(h.average_name),
              QString::fromUtf8(h.average_head) + exact_average(weighted, a, 1) + QString::fromUtf8(h.unit));
    }

    struct spread_def {
        const char *average_name, *average_head, *max_name, *max_head, *min_name, *min_head;
        int32_t sum, mx, mn;
        int64_t per;  // what the sum is averaged over
    };
    const spread_def spreads[] = {
        {"l_pdaver", "平均偏度值:", "l_maxpd", "最大偏度值:", "l_minpd", "最小偏度值:", it.pd_sum, it.pd_max, it.pd_min, a},
        {"l_sdaver", "平均散度值:", "l_maxsd", "最大散度值:", "l_minsd", "最小散度值:", it.sd_sum, it.sd_max, it.sd_min, a},
        {"l_jjaver", "间距平均值:", "l_maxjj", "最大间距:", "l_minjj", "最小间距:", it.gap_sum, it.gap_max, it.gap_min,
         5 * a},
        {"l_hzaver", "和值平均值:", "l_maxhz", "最大和值:", "l_minhz", "最小和值:", it.hz_sum, it.hz_max, it.hz_min, a},
    };
    for (const spread_def& d : spreads) {
        plain(QString::fromLatin1(d.average_name), QString::fromUtf8(d.average_head) + exact_average(d.sum, d.per, 2));
        plain(QString::fromLatin1(d.max_name), QString::fromUtf8(d.max_head) + num(d.mx));
        plain(QString::fromLatin1(d.min_name), QString::fromUtf8(d.min_head) + smallest(d.mn));
    }

    // Remainder groups: the main numbers measured against 6a, the special number's bars against
    // 2a and its percentages against a.
    static const char* const digits[] = {"零", "一", "二", "三", "四"};
    // Indexed by the divisor itself, hence the three empty entries in front.
    static const char* const divisors[] = {"", "", "", "三", "四", "五"};
    auto remainders = [&](const char* stem, int32_t divisor, const int32_t* counts, int64_t bar_total,
                          int64_t per_total) {
        // Drops divisor 0 and keeps the lookup in divisors within its entries.
        if (divisor < 3 || divisor > 5)
            return;
        for (int32_t k = 0; k < divisor; ++k)
            share(QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(k),
                  QStringLiteral("除%1余%2数:").arg(QString::fromUtf8(divisors[divisor]), QString::fromUtf8(digits[k])) +
                      num(counts[k]),
                  counts[k], bar_total, per_total);
    };
    // Divisor 0 ends up with the r5 counts here, but remainders returns before reading them.
    auto red_counts = [&](int32_t d) { return d == 3 ? it.r3.data() : d == 4 ? it.r4.data() : it.r5.data(); };
    auto blue_counts = [&](int32_t d) {
        return d == 3 ? it.blue_r3.data() : d == 4 ? it.blue_r4.data() : it.blue_r5.data();
    };
    remainders("l_y", red_divisor, red_counts(red_divisor), a6, a6);

    static const char* const zone7_edits[] = {"",         "e_1to5",   "e_6to10",  "e_11to15",
                                              "e_16to20", "e_21to25", "e_26to30", "e_31to35"};
    for (int z = 1; z <= 7; ++z)
        plain(QString::fromLatin1(zone7_edits[z]), num(it.zone7[size_t(z)]));

    // There is one special number per draw, so the total is a. Some of the pairs below subtract
    // the other way round, which does not show because pair prints the absolute value.
    pair("l_bluejsgs", "奇数个数:", it.blue_odd, "l_blueosgs", "偶数个数:", a, "l_bluejogsc", a - 2 * int64_t(it.blue_odd));
    pair("l_bluedsgs", "大数个数:", it.blue_big, "l_bluexsgs", "小数个数:", a, "l_bluedxc", 2 * int64_t(it.blue_big) - a);
    pair("l_bluezsgs", "质数个数:", it.blue_prime, "l_bluehsgs", "合数个数:", a, "l_bluezhc",
         2 * int64_t(it.blue_prime) - a);
    // With 10 draws and a count of 4 the bar is 70 * 4 / 20 = 14 while the text says 40%; a full
    // share reaches 35.
    remainders("l_bluey", blue_divisor, blue_counts(blue_divisor), 2 * a, a);
    return rows;
}
