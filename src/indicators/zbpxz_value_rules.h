#pragma once
// The rules behind the value pages of the analysis window (averages, remainders, features,
// changes, the distribution and field charts), the field layout files, the zone listing of the
// range dialog and the export of the analysed series, kept apart from the widgets so tests can
// check them on their own.
#include "core/chart_frame.h"
#include "core/u_s_dm.h"

#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace zbpxz_rules {

// Tenths as a decimal with one place: 123 "12.3", -15 "-1.5", -5 "-0.5", 40 "4.0".
QString tenths_text(int32_t tenths);

// The value axis of the average chart, counted in tenths from 10 qzfrom to 10 qzto: a labelled
// step of 10 tenths below a width of 10, else (w div 10) × 10 + 10; the minor step 10 below a
// width of 201, else the labelled step; labels in whole units.
void average_axis(tcoordinate& c, int32_t qzfrom, int32_t qzto);

// A value axis from lo over w units: step 1 when w < 10 (labels lo + 1 … lo + w), else
// w div 10 + 1 (labels lo + i × step, i = 1 to 10).
void span_axis(tcoordinate& c, int32_t lo, int32_t w);

// The divisors of the remainder page's style item: 3, 4, 5 for item 0, then (6, 7) … (14, 15).
std::vector<int32_t> remainder_divisors(int style);

// "中间值是:" and the middle of the range in its shortest form ("17.5", "17", "-0.5").
QString middle_text(int32_t qzfrom, int32_t qzto);

// The three two-state rows of the feature chart: 2 for odd / prime / big, else 1 (a negative
// odd value gives 0 on the odd/even row, as its remainder is -1).
enum class feature { odd_even, prime, big_small };
int32_t feature_y(feature f, int32_t value, int32_t qzfrom, int32_t qzto);

// |value - value of the previous draw| at record `rec`; 0 at the first draw.
int32_t change_at(const t_s_dm& store, int32_t rec);

// The distribution layout: the values min..max in rows ordered by stride `s` (order[1..count]),
// and the bands where the values restart lower. At most 100 rows.
struct fbd_layout {
    std::array<int32_t, 101> order{};
    int32_t count = 0;
    int32_t groups = 0;
    std::array<int32_t, 21> group_sizes{};
};
void arrange_fbd(fbd_layout& out, int32_t min, int32_t max, int32_t s);
// The first row holding v; the top row when none does.
int32_t fbd_row(const fbd_layout& l, int32_t v);

// Ten row texts of one field layout, index 1..10 used.
using field_rows = std::array<QString, 11>;
// Ten layouts, index 1..10 used.
using field_layouts = std::array<field_rows, 11>;
// The first of rows 1..r whose text contains the value's two-digit text, else r + 1.
int32_t field_row(const field_rows& rows, int32_t r, int32_t value);

// exe_dir + "database/tyzsd" + n + ".txt".
QString tyzsd_path(int32_t n);
// Loads the layouts of n rows, creating the file with the default rows "01" … when it is missing;
// rows above n are empty, so are the rows of a file that cannot be read (which is never
// replaced). Returns the message to show when the missing file could not be created or the file
// was first found unreadable, else empty.
QString load_tyzsd(int32_t n, field_layouts& out);
// Rows 1..n of the ten layouts, one line each, written whole; the reason of a failure or empty.
// A file found unreadable is refused until it reads again.
QString save_tyzsd(int32_t n, const field_layouts& rows);

// The zone listing of the range dialog for the zone counts first..last: per count a heading
// line, the line of its zones and an empty line.
QString zone_listing(int32_t from, int32_t to, int32_t first, int32_t last);

// One line per draw: the issue, four blanks, the analysed value.
QString export_values_text(const t_s_dm& store);

// The smallest and largest analysed value of all draws; nothing for an empty store.
bool observed_range(const t_s_dm& store, int32_t& lo, int32_t& hi);

} // namespace zbpxz_rules
