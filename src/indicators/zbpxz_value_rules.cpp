/*
 * Works out the axes, rows, labels and texts of the value charts, with results handed back through
 * return values and out parameters. The axis functions fill a tcoordinate, while arrange_fbd and
 * load_tyzsd build row tables that fbd_row and field_row later search from row 1 up. load_tyzsd
 * and save_tyzsd share one path rule and one line order, so what one writes the other reads back
 * into the same rows. Used table slots count from 1, as do the store's records. Sums and
 * differences that could leave 32 bits are mostly formed in 64.
 */
#include "indicators/zbpxz_value_rules.h"

#include "core/features.h"
#include "core/formatting.h"
#include "core/shared_state.h"
#include "core/zones.h"
#include "platform/file_read.h"
#include "platform/file_store.h"
#include "platform/files.h"
#include "platform/write_refusal.h"

#include <QFile>
#include <cstdlib>

namespace zbpxz_rules {

// The sign is written apart from the digits because integer division would lose it: -5 / 10 is 0,
// so -5 becomes "-", "0", ".", "5".
QString tenths_text(int32_t tenths)
{
    const int64_t t = tenths;
    const int64_t a = std::llabs(t);
    return (t < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 10) + u'.' + QString::number(a % 10);
}

namespace {

// Labels go into slots 1 to count; slot 0 and slots above count keep what they held, so readers
// must go by ylabelcount.
void set_labels(tcoordinate& c, int count, const auto& label)
{
    c.ylabelcount = uint16_t(count);
    for (int i = 1; i <= count; ++i)
        c.ylabels[size_t(i)] = QString::number(label(i));
}

} // namespace

void average_axis(tcoordinate& c, int32_t qzfrom, int32_t qzto)
{
    const int64_t w = int64_t(qzto) - qzfrom;
    c.ymin = int32_t(10 * int64_t(qzfrom));
    c.ymax = int32_t(10 * int64_t(qzto));
    // The step is in tenths: a width of 35 gives 3 × 10 + 10 = 40, that is 4 whole units between
    // labels.
    c.ylabelstep = w < 10 ? 10 : int32_t((w / 10) * 10 + 10);
    c.ystep = w < 201 ? 10 : c.ylabelstep;
    // Dividing the step by 10 turns it back into units. From 0 to 35 the labels are 4, 8 … 40, so
    // the last ones may lie above qzto.
    if (w > 9)
        set_labels(c, 10, [&](int i) { return int64_t(i) * c.ylabelstep / 10 + qzfrom; });
    else
        set_labels(c, int(std::max<int64_t>(w, 0)), [&](int i) { return int64_t(qzfrom) + i; });
}

void span_axis(tcoordinate& c, int32_t lo, int32_t w)
{
    c.ymin = lo;
    c.ymax = int32_t(int64_t(lo) + w);
    // Rounding down and adding 1 makes ten steps reach past the span: w = 35 gives step 4 and ten
    // steps cover 40.
    const int32_t step = w < 10 ? 1 : w / 10 + 1;
    c.ystep = step;
    c.ylabelstep = step;
    if (w <= 9)
        set_labels(c, std::max(w, 0), [&](int i) { return int64_t(lo) + i; });
    else
        set_labels(c, 10, [&](int i) { return int64_t(lo) + int64_t(i) * step; });
}

std::vector<int32_t> remainder_divisors(int style)
{
    // An index of -1, a combo box without a selection, falls back to the first item's divisors
    // too.
    if (style <= 0 || style > 5)
        return {3, 4, 5};
    return {4 + 2 * style, 5 + 2 * style};
}

QString middle_text(int32_t qzfrom, int32_t qzto)
{
    // The middle of two whole numbers has at most a half, so one decimal holds it exactly.
    const int64_t s = int64_t(qzfrom) + qzto;
    // Halving the absolute sum keeps the sign of a middle between -1 and 0: a sum of -1 gives "-",
    // "0", ".5".
    const int64_t a = std::llabs(s);
    QString t = (s < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 2);
    if (a % 2)
        t += QStringLiteral(".5");
    return QStringLiteral("中间值是:") + t;
}

int32_t feature_y(feature f, int32_t value, int32_t qzfrom, int32_t qzto)
{
    switch (f) {
    case feature::odd_even:
        return value % 2 + 1;
    case feature::prime:
        return is_prime(value) ? 2 : 1;
    case feature::big_small:
        // Doubling the value avoids a rounded middle: for 0 to 35, 17 gives 34 < 35 and is small,
        // 18 gives 36 and is big. A value exactly in the middle counts as big.
        return 2 * int64_t(value) >= int64_t(qzfrom) + qzto ? 2 : 1;
    }
    return 1;
}

int32_t change_at(const t_s_dm& store, int32_t rec)
{
    if (rec <= 1)
        return 0;
    return int32_t(std::llabs(int64_t(store.record(rec)[tdrawrec::value]) - store.record(rec - 1)[tdrawrec::value]));
}

void arrange_fbd(fbd_layout& out, int32_t min, int32_t max, int32_t s)
{
    const int32_t n = max - min + 1;
    // A refused range or stride leaves `out` as it was, so a layout arranged earlier stays in
    // force.
    if (n < 1 || n > 100 || s < 1)
        return;
    int32_t e = min;
    int32_t d = min;
    // Each pass climbs by s from a start d, then begins again one higher. For 1 to 7 with stride 3
    // the order is 1, 4, 7, 2, 5, 3, 6, each value once.
    for (int32_t p = 1; p <= n; ++p) {
        out.order[size_t(p)] = e;
        e += s;
        if (e > max) {
            ++d;
            e = d;
        }
    }
    out.count = n;
    out.groups = 0;
    out.group_sizes.fill(0);
    int32_t size = 0;
    for (int32_t p = 1; p <= n; ++p) {
        ++size;
        // A band ends where the next value is lower; the example above gives sizes 3, 2, 2.
        // Testing p == n first keeps order[p + 1] from being read past the array when n is 100.
        if (p == n || out.order[size_t(p + 1)] < out.order[size_t(p)]) {
            // group_sizes has slots 1 to 20, so bands after the twentieth are not recorded, though
            // their rows stay in the order.
            if (out.groups < 20)
                out.group_sizes[size_t(++out.groups)] = size;
            size = 0;
        }
    }
}

int32_t fbd_row(const fbd_layout& l, int32_t v)
{
    for (int32_t p = 1; p <= l.count; ++p)
        if (l.order[size_t(p)] == v)
            return p;
    // For a layout with no rows this is 0, which is not a used row.
    return l.count;
}

int32_t field_row(const field_rows& rows, int32_t r, int32_t value)
{
    const QString t = inttostr2(value);
    // This is a plain substring test, so an empty row never matches, and a value listed in two
    // rows belongs to the lower-numbered one.
    for (int32_t i = 1; i <= r && i <= 10; ++i)
        if (rows[size_t(i)].contains(t))
            return i;
    return r + 1;
}

QString tyzsd_path(int32_t n) { return exe_dir + QStringLiteral("database/tyzsd") + QString::number(n) + QStringLiteral(".txt"); }

namespace {

QString layouts_text(int32_t n, const field_layouts& rows)
{
    QString out;
    for (int l = 1; l <= 10; ++l)
        for (int r = 1; r <= n; ++r)
            out += rows[size_t(l)][size_t(r)] + u'\n';
    return out;
}

} // namespace

QString load_tyzsd(int32_t n, field_layouts& out)
{
    // Clamped before the path is built, so a larger n uses the file for 10 and the row index stays
    // within the arrays.
    n = std::clamp(n, 0, 10);
    for (field_rows& l : out)
        l.fill(QString());
    const QString path = tyzsd_path(n);
    QByteArray bytes;
    const platform::read_status read = platform::file_store(path, platform::file_kind::own).read(bytes);
    if (read.is_missing()) {
        // The defaults go into `out` before the save, so they can be shown even if the file cannot
        // be created.
        for (int l = 1; l <= 10; ++l)
            for (int r = 1; r <= n; ++r)
                out[size_t(l)][size_t(r)] = inttostr2(r);
        const platform::save_result saved = platform::file_store(path, platform::file_kind::own).save_text(layouts_text(n, out));
        if (saved.ok())
            return QString();
        return platform::write_refusal_text({QStringLiteral("无法创建文件“") + path + QStringLiteral("”"),
                                             QStringLiteral("默认的字段布局没有保存，这次先按默认的布局显示"),
                                             QStringLiteral("重新选择这个组号数"), QStringLiteral("这个文件没有创建")},
                                            path, saved);
    }
    // Told the first time; save_tyzsd then refuses until the file reads again.
    if (!read.ok())
        return read.newly ? platform::unreadable_file_text(path, read.reason) : QString();
    const QStringList lines = platform::decode_text(bytes).split(u'\n');
    // Runs on across both loops and advances on `continue` as well, which keeps it in step with
    // the order layouts_text writes.
    int line = 0;
    for (int l = 1; l <= 10; ++l)
        for (int r = 1; r <= n; ++r, ++line) {
            // Past the end, including the empty piece after the final line feed, rows stay empty.
            if (line >= lines.size() || (line == lines.size() - 1 && lines[line].isEmpty()))
                continue;
            QString t = lines[line];
            // Every trailing CR, not just one: the rows are written with LF, so a row that kept
            // a CR would lose it at the next save.
            while (t.endsWith(u'\r'))
                t.chop(1);
            out[size_t(l)][size_t(r)] = t;
        }
    return QString();
}

// n is used as given here, so it must not exceed 10, the last row a layout holds.
QString save_tyzsd(int32_t n, const field_layouts& rows)
{
    const QString path = tyzsd_path(n);
    const platform::save_result saved = platform::file_store(path, platform::file_kind::own).save_text(layouts_text(n, rows));
    if (saved.ok())
        return QString();
    return platform::write_refusal_text({QStringLiteral("无法写入文件“") + path + QStringLiteral("”"),
                                         QStringLiteral("字段布局的修改没有保存，图中仍是原来的布局"), QStringLiteral("再修改一次")},
                                        path, saved);
}

QString zone_listing(int32_t from, int32_t to, int32_t first, int32_t last)
{
    QString out;
    for (int32_t n = first; n <= last; ++n) {
        // n zones need n + 1 bounds; zone k runs from b[k - 1] + 1 to b[k], so neighbouring zones
        // share no value.
        std::vector<int32_t> b(size_t(std::max(n, 0)) + 1);
        split_zones(n, from, to, b);
        out += u'(' + QString::number(n) + QStringLiteral("分区的分区设定)\n");
        for (int32_t k = 1; k <= n; ++k)
            out += QStringLiteral("第") + QString::number(k) + QStringLiteral("分区<") +
                   QString::number(int64_t(b[size_t(k - 1)]) + 1) + QStringLiteral("..") + QString::number(b[size_t(k)]) +
                   QStringLiteral(">;  ");
        out += QStringLiteral("\n\n");
    }
    return out;
}

QString export_values_text(const t_s_dm& store)
{
    QString out;
    // Only an estimate of the line length, to spare repeated growth; longer lines still fit.
    out.reserve(qsizetype(store.recordcount()) * 16);
    for (int32_t r = 1; r <= store.recordcount(); ++r)
        out += QString::number(store.record(r)[tdrawrec::issue]) + QStringLiteral("    ") +
               QString::number(store.record(r)[tdrawrec::value]) + u'\n';
    return out;
}

bool observed_range(const t_s_dm& store, int32_t& lo, int32_t& hi)
{
    if (store.isempty())
        return false;
    // The starting bounds are crossed over so that the first draw replaces both, which holds for
    // values from -9999 to 9999999.
    lo = 9999999;
    hi = -9999;
    for (int32_t r = 1; r <= store.recordcount(); ++r) {
        const int32_t v = store.record(r)[tdrawrec::value];
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return true;
}

} // namespace zbpxz_rules
