/*
 * Turns stored draws into the text rows of three tables, and prepares labels, selections and
 * points for charts. sjb_rows walks the store and calls one row function per draw; that function
 * reads the draw under the store's cursor, so the cursor is state shared by the whole walk. The
 * rows of table 3 also depend on the shared cold, warm and hot lists, which calc_lwr refills for a
 * given issue. The cells of a row must keep the order of the headings in sjb_headers.
 */
#include "views/cgd_rules.h"

#include "core/coldhot.h"
#include "core/features.h"
#include "core/formatting.h"
#include "core/shared_state.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

QStringList headers_of(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

QString ratio(const int32_t* counts, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += (i ? QStringLiteral(":") : QString()) + QString::number(counts[i]);
    return out;
}

std::array<int32_t, 6> reds_of(const tdrawrec& d)
{
    std::array<int32_t, 6> r{};
    for (int i = 0; i < 6; ++i)
        r[size_t(i)] = d[tdrawrec::red1 + i];
    return r;
}

// Issue, the six main numbers and the special number: the first eight columns of tables 1 and 2.
QStringList number_columns(const tdrawrec& d, int table)
{
    QStringList row;
    row.reserve(sjb_columns[table]);
    row << QString::number(d[tdrawrec::issue]);
    for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
        row << QString::number(d[i]);
    // Without a special number the cell stays empty but is still added, so the later columns keep
    // their places.
    row << (has_blue ? QString::number(d[tdrawrec::blue]) : QString());
    return row;
}

// Counts of the six numbers in the zones of a zone table (zone j: above bound j - 1, at most
// bound j).
QString zone_ratio(const std::array<int32_t, 6>& r, const zone_bounds& b, int zones)
{
    // Sixteen counters limit `zones` to 16. A number outside all the zones is counted nowhere, so
    // the parts may add up to less than six. With bounds 0, 11, 22, 33 the numbers 2, 9, 14, 23,
    // 27, 33 give 2:1:3.
    std::array<int32_t, 16> counts{};
    for (int32_t n : r)
        for (int j = 1; j <= zones; ++j)
            if (n > b[size_t(j - 1)] && n <= b[size_t(j)]) {
                ++counts[size_t(j - 1)];
                break;
            }
    return ratio(counts.data(), zones);
}

QString remainder_ratio(const std::array<int32_t, 6>& r, int32_t d)
{
    // Five counters allow divisors up to 5. The numbers 2, 9, 14, 23, 27, 33 divided by 3 leave 2,
    // 0, 2, 2, 0, 0, which gives 3:0:3. A negative remainder is skipped, as it would index before
    // the array.
    std::array<int32_t, 5> counts{};
    for (int32_t n : r) {
        const int32_t k = n % d;
        if (k >= 0)
            ++counts[size_t(k)];
    }
    return ratio(counts.data(), d);
}

// The items of a list start at index 1, so the entry at index 0 is passed over.
QString list_text(const tseqlist& l) { return number_list(l.items.data() + 1, l.count()); }

QString next_classes(const tseqlist& cold, const tseqlist& warm, const tseqlist& hot)
{
    return QStringLiteral("冷号：") + list_text(cold) + QStringLiteral(" 温号：") + list_text(warm) +
           QStringLiteral(" 热号：") + list_text(hot);
}

// The class columns of a set of numbers: the ratio, then the cold, warm and hot ones drawn.
void class_columns(QStringList& row, const int32_t* numbers, int count, const tseqlist& cold, const tseqlist& warm,
                   const tseqlist& hot)
{
    const tseqlist* lists[] = {&cold, &warm, &hot};
    std::array<int32_t, 3> counts{};
    std::array<QString, 3> texts;
    // The lists are tested independently: a number in none of them appears in no column, and one
    // in two lists would be counted twice.
    for (int i = 0; i < count; ++i)
        for (size_t k = 0; k < 3; ++k)
            if (lists[k]->contains(numbers[i])) {
                ++counts[k];
                texts[k] += inttostr2(numbers[i]) + u',';
            }
    row << ratio(counts.data(), 3) << texts[0] << texts[1] << texts[2];
}

} // namespace

const QStringList& sjb_headers(int table)
{
    static const QStringList t1 = headers_of(
        {"期数", "主号一", "主号二", "主号三", "主号四", "主号五", "主号六", "蓝号", "跨度", "尾组个数", "连号组数",
         "重复号数", "邻号组数", "主区奇偶比", "主区奇数号", "主区偶数号", "主区质合比", "主区质数号", "主区合数号",
         "主区连续号", "主区同尾号", "主区邻位间距", "最大邻位间距", "最小邻位间距", "邻位间距个数", "和值",
         "和值012路", "尾和", "尾和012路", "邻位号"});
    static const QStringList t2 =
        headers_of({"期数", "主号一", "主号二", "主号三", "主号四", "主号五", "主号六", "蓝号", "小大比", "三区比",
                    "五区比", "七区比", "除三余数比", "除四余数比", "除五余数比", ""});
    static const QStringList t3 = headers_of({"期数", "红码冷温热比", "红码本期开奖冷号", "红码本期开奖温号",
                                              "红码本期开奖热号", "红码下期冷温热号", "蓝码冷温热比",
                                              "蓝码本期开奖冷号", "蓝码本期开奖温号", "蓝码本期开奖热号",
                                              "蓝码下期冷温热号"});
    // Any table number other than 1 and 2 means table 3; sjb_rows chooses its row function in the
    // same way, so headings and rows agree.
    return table == 1 ? t1 : table == 2 ? t2 : t3;
}

// A comma follows every number, the last one included; a count of zero gives an empty text.
QString number_list(const int32_t* numbers, int count)
{
    QString out;
    out.reserve(count * 3);
    for (int i = 0; i < count; ++i)
        out += inttostr2(numbers[i]) + u',';
    return out;
}

QStringList sjb1_row(t_s_dm& s)
{
    const tdrawrec& d = s.record(s.recno());
    const std::array<int32_t, 6> r = reds_of(d);
    QStringList row = number_columns(d, 1);
    std::array<int32_t, 6> odd{}, even{}, prime{}, other{}, gaps{};
    int no = 0, ne = 0, np = 0, nc = 0;
    // The split keeps the column order of the numbers within each list. The counters no, ne, np
    // and nc also tell number_list how much of each array is filled.
    for (int32_t n : r) {
        (n % 2 != 0 ? odd[size_t(no++)] : even[size_t(ne++)]) = n;
        (is_prime(n) ? prime[size_t(np++)] : other[size_t(nc++)]) = n;
    }
    // The differences are signed and follow the column order: 2, 9, 14, 23, 27, 33 give 7, 5, 9,
    // 4, 6.
    for (size_t i = 1; i < 6; ++i)
        gaps[i - 1] = r[i] - r[i - 1];
    const int32_t odd_count = zb_z_jsgs(s), prime_count = zb_z_zsgs(s), sum = zb_z_hz(s), tail_sum = zb_z_wh(s);
    row << QString::number(std::abs(r[5] - r[0])) << QString::number(zb_z_wzgs(s)) << QString::number(zb_z_lmzs(s))
        << QString::number(zb_z_cmgs(s)) << QString::number(zb_z_nmzs(s))
        << QString::number(odd_count) + u':' + QString::number(6 - odd_count) << number_list(odd.data(), no)
        << number_list(even.data(), ne) << QString::number(prime_count) + u':' + QString::number(6 - prime_count)
        << number_list(prime.data(), np) << number_list(other.data(), nc) << lh_text(s) << tw_text(s)
        << number_list(gaps.data(), 5) << QString::number(zb_z_zdjj(s)) << QString::number(zb_z_zxjj(s))
        << QString::number(zb_z_jjgs(s)) << QString::number(sum) << QString::number(sum % 3)
        << QString::number(tail_sum) << QString::number(tail_sum % 3) << nh_text(s);
    return row;
}

QStringList sjb2_row(t_s_dm& s)
{
    const tdrawrec& d = s.record(s.recno());
    const std::array<int32_t, 6> r = reds_of(d);
    QStringList row = number_columns(d, 2);
    std::array<int32_t, 2> size{};
    // zones2[1] is the last number of the small zone, so a number equal to it counts as small. The
    // small count comes first in the ratio.
    for (int32_t n : r)
        ++size[n > zones2[1] ? 1 : 0];
    row << ratio(size.data(), 2) << zone_ratio(r, zones3, 3) << zone_ratio(r, zones5, 5) << zone_ratio(r, zones7, 7)
        << remainder_ratio(r, 3) << remainder_ratio(r, 4) << remainder_ratio(r, 5) << QString();
    return row;
}

// Needs two states of the same shared lists: the classes after this draw, shown for the next one,
// and the classes after the previous draw, by which the numbers drawn now are sorted.
QStringList sjb3_row(t_s_dm& s)
{
    const tdrawrec& d = s.record(s.recno());
    QStringList row;
    row.reserve(sjb_columns[3]);
    calc_lwr(d[tdrawrec::issue], s);
    // Both texts must be made before the next calc_lwr, which overwrites the lists they are read
    // from.
    const QString next_reds = next_classes(cold_reds, warm_reds, hot_reds);
    const QString next_blues = next_classes(cold_blues, warm_blues, hot_blues);

    // The first draw has no predecessor, so moveby returns 0 and the draw is classed by the lists
    // of its own issue. Otherwise the cursor goes back one draw and must return, or the walk in
    // sjb_rows would never get past this draw.
    if (s.moveby(-1) != 0) {
        calc_lwr(s.fieldvalue(tdrawrec::issue), s);
        s.moveby(1);
    } else {
        calc_lwr(d[tdrawrec::issue], s);
    }
    const std::array<int32_t, 6> r = reds_of(d);
    const int32_t blue = d[tdrawrec::blue];
    row << QString::number(d[tdrawrec::issue]);
    class_columns(row, r.data(), 6, cold_reds, warm_reds, hot_reds);
    row << next_reds;
    class_columns(row, &blue, 1, cold_blues, warm_blues, hot_blues);
    row << next_blues;
    return row;
}

std::vector<QStringList> sjb_rows(int table, t_s_dm& s)
{
    std::vector<QStringList> rows;
    if (s.isempty())
        return rows;
    // The walk moves the cursor of a store that others use too, so its position and issue are
    // noted here and handed to return_to afterwards.
    const int32_t home = s.recno(), home_issue = s.fieldvalue(tdrawrec::issue);
    QStringList (*row_of)(t_s_dm&) = table == 1 ? sjb1_row : table == 2 ? sjb2_row : sjb3_row;
    rows.reserve(size_t(s.recordcount()));
    for (s.first(); !s.eof(); s.next())
        rows.push_back(row_of(s));
    s.return_to(home, home_issue);
    return rows;
}

// ---- position charts ----

int32_t chart_page_size(const QString& text)
{
    // A result of 0 from the text falls back to 36 draws, the size of the first item offered.
    const int32_t n = qs_from_text(text);
    return n == 0 ? 36 : n;
}

QStringList chart_page_size_items()
{
    return {QStringLiteral("显示36期"), QStringLiteral("显示45期"), QStringLiteral("显示54期"),
            QStringLiteral("显示60期"), QStringLiteral("显示66期")};
}

position_pair position_pair_of(const QString& text)
{
    const QString t = text.trimmed();
    if (t == QStringLiteral("全部显示") || t.size() < 3)
        return {};
    // Only the first and third characters count, whatever stands between them: "2-5" gives 2 and
    // 5. A character that is no digit yields -1 and fails the range check, which returns the
    // default pair.
    const int a = t[0].digitValue(), b = t[2].digitValue();
    if (a < 1 || a > 6 || b < 1 || b > 6)
        return {};
    return {a, b};
}

void chart_x_labels(tcoordinate& c, const t_s_dm& s, int32_t r, int32_t n)
{
    int k = 0;
    // Every third draw gets a label, the first at record r + 3; index 0 is not written. The page
    // size, the label array and the end of the store each limit the count: with r = 100, n = 36
    // and 110 records, the labels are records 103, 106 and 109.
    while (k < n / 3 && k + 1 < int(c.xlabels.size()) && r + 3 * (k + 1) <= s.recordcount()) {
        ++k;
        c.xlabels[size_t(k)] = QString::number(s.record(r + 3 * k)[tdrawrec::issue]);
    }
    c.xlabelcount = uint16_t(k);
}

QString one_decimal_text(long double v)
{
    // In the default rounding mode ties go to the even tenth: 0.25 becomes 2.5 tenths, then 2, and
    // is shown as 0.2.
    const long long tenths = std::llrint(std::nearbyintl(v * 10.0L));
    const long long whole = tenths / 10, rest = std::llabs(tenths % 10);
    if (rest == 0)
        return QString::number(whole);
    // For -0.3 the whole part is 0 and has lost the sign, so it is added here; for -1.5 the whole
    // part -1 still carries it.
    return (tenths < 0 && whole == 0 ? QStringLiteral("-") : QString()) + QString::number(whole) + u'.' +
           QString::number(rest);
}

// Each point pairs a whole number with its text, and the two are rounded separately: a mean of
// 18.5 gives 18 and "18.5".
dispersion_point dispersion_of(dispersion_measure m, const six_numbers& numbers)
{
    float mean = 0, sd = 0;
    mean_sd(mean, sd, numbers);
    const auto round_even = [](long double v) { return int32_t(std::llrint(std::nearbyintl(v))); };
    switch (m) {
    case dispersion_measure::mean: return {round_even(mean), one_decimal_text(mean)};
    // The number is in tenths, unlike that of the mean: a deviation of 4.37 gives 44 and "4.4".
    case dispersion_measure::sd: return {round_even((long double)sd * 10.0L), one_decimal_text(sd)};
    case dispersion_measure::cv: {
        // Only a row of zeros has no mean; its numbers do not spread at all.
        const long double cv = mean == 0 ? 0.0L : (long double)sd / (long double)mean * 100.0L;
        return {round_even(cv), one_decimal_text(cv) + u'%'};
    }
    }
    return {};
}
