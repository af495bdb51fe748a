/*
 * Measures the damage in a draw file and changes nothing. Both entry points take the size of a
 * partial last record from a remainder, then hand one record loop a way to fetch record n:
 * straight from an opened store, or decoded out of raw bytes. The loop leaves the verdict to
 * `normalize_draw`, so stored records meet the same rules as typed ones.
 */
#include "core/draw_check.h"
#include "core/draw_text.h"

#include <QFileInfo>
#include <QtEndian>
#include <cstring>

namespace {

// The records `record(1)` .. `record(count)` against the rules, into `out`.
template <class Record>
void check_records(int32_t count, const Record& record, int32_t red_max, int32_t blue_max, bool has_blue, draw_file_damage& out)
{
    for (int32_t n = 1; n <= count; ++n) {
        const tdrawrec r = record(n);
        if (r[tdrawrec::issue] == prediction_issue)
            continue;
        draw_numbers d;
        d.issue = r[tdrawrec::issue];
        for (int k = 0; k < 6; ++k)
            d.reds[size_t(k)] = r[tdrawrec::red1 + k];
        // Without a special number in the type the field is not the draw's.
        d.blue = has_blue ? r[tdrawrec::blue] : 1;
        // Sorts only the copy `d`, so a record whose main numbers are merely out of order passes
        // and stays as stored.
        if (normalize_draw(d, red_max, has_blue ? blue_max : 1).isEmpty())
            continue;
        // Only the first bad record sets these; n also counts prediction rows.
        if (out.damaged++ == 0) {
            out.first_position = n;
            out.first_issue = d.issue;
        }
    }
}

} // namespace

draw_file_damage check_draw_file(const t_s_dm& s, int32_t red_max, int32_t blue_max, bool has_blue)
{
    draw_file_damage out;
    if (!s.getfilename().isEmpty())
        out.trailing_bytes = int32_t(QFileInfo(s.getfilename()).size() % tdrawrec::byte_size);
    check_records(s.recordcount(), [&s](int32_t n) { return s.record(n); }, red_max, blue_max, has_blue, out);
    return out;
}

draw_file_damage check_draw_bytes(QByteArrayView bytes, int32_t red_max, int32_t blue_max, bool has_blue)
{
    draw_file_damage out;
    out.trailing_bytes = int32_t(bytes.size() % tdrawrec::byte_size);
    check_records(
        int32_t(bytes.size() / tdrawrec::byte_size),
        [bytes](int32_t n) {
            // Copied out, as the raw bytes need not be aligned for int32_t.
            tdrawrec r;
            std::memcpy(r.f.data(), bytes.data() + qsizetype(n - 1) * tdrawrec::byte_size, tdrawrec::byte_size);
            for (int32_t& v : r.f)
                v = qFromLittleEndian(v);
            return r;
        },
        red_max, blue_max, has_blue, out);
    return out;
}
