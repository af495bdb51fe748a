#pragma once
// The rules behind the two table pages of the analysis window, without any widget: the omission
// count of every value column draw by draw (遗漏分布图表), the classes a value falls into for
// each component of the property table (特性图表), and the component table the chooser keeps.
#include "core/shared_state.h"
#include "core/u_s_dm.h"
#include "core/zones.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace zbpxz_tables {

// ---- Omission distribution table ----

// More values than this make a table nobody can read; exactly this many are still shown.
constexpr int64_t ylfbd_value_limit = 200;

// The two shades of alternating zones and groups (odd k the first).
inline QColor zone_colour(int32_t k) { return k % 2 != 0 ? QColor(255, 219, 247) : QColor(231, 239, 255); }

// The values of the value columns in column order, from the shared grouping of qzfrom..qzto by
// `kind` (the index of the "sort by" list), which this rebuilds.
std::vector<int32_t> grouped_values(uint8_t kind, int32_t qzfrom, int32_t qzto);

// The draw rows of the table, walked forward from record `first` for at most `rows` rows and
// no further than record `last` or the end of the store. Per row and value column: the value
// itself where the draw hit it, else the draws since that value's last hit (1 on the first row
// and right after a hit).
struct ylfbd_walk {
    int32_t columns = 0;
    std::vector<int32_t> records;  // the store record of draw row r at [r - 1]
    std::vector<int32_t> hit;      // the column position (0-based) the row hit, -1 for none
    std::vector<int32_t> cells;    // row r, position p at [(r - 1) * columns + p]
    // 本次遗漏 per position: 0 for the last row's value, else that row's count.
    std::vector<int32_t> current;
    int32_t cell(int32_t r, int32_t p) const { return cells[size_t(r - 1) * size_t(columns) + size_t(p)]; }
};
ylfbd_walk walk_ylfbd(const t_s_dm& s, const std::vector<int32_t>& order, int32_t qzfrom, int32_t first,
                      int32_t last, int32_t rows);

// How a value column is painted: its shade and whether the type filter lets its texts show.
struct ylfbd_column_paint {
    QColor shade;
    bool shown = true;
};
// `natural` is the 常规顺序 order, shaded by `zones` zones of the natural values; any other order
// shades by the groups of the shared grouping. `filter` is the index of the type list
// (显示全部, 奇数, 偶数, 质数, 合数, 0路, 1路, 2路).
std::vector<ylfbd_column_paint> ylfbd_column_paints(const std::vector<int32_t>& order, int32_t qzfrom,
                                                    int32_t qzto, bool natural, int32_t zones, int32_t filter);

// The draw's numbers as the table shows them: "01 02 03 04 05 06 | 07 ".
QString draw_numbers_text(const tdrawrec& d);
// The issue column: "预测区" for the prediction row.
QString issue_text(int32_t issue);

// ---- Property table ----

// The component kinds: the classes of each are columns of one block.
enum class component_kind { tail, odd_even, prime, small_big, zones, remainder };

struct component_def {
    const char* name;
    component_kind kind;
    uint8_t n;  // zones or divisor; 0 for the fixed kinds
    uint8_t classes;
};
// The thirty components, the chooser's two lists together.
const std::vector<component_def>& component_defs();
// The definition of a component name; nullptr for a name that is none.
const component_def* component_named(QStringView name);

// The component table of names in display order: contiguous blocks from grid column 2 on. Names
// that are no component are passed over; at most 50 are kept.
tzbpxz_zj1 components_from(const QStringList& names);
// The names of a component table in its order.
QStringList component_names(const tzbpxz_zj1& t);
// The chooser's two lists as the program starts with them.
QStringList default_using();
QStringList default_usable();

// One block of the property table prepared for a value range: its column labels and what the
// class of a value depends on (zone bounds computed once per build).
struct txd_block {
    QString name;
    component_kind kind = component_kind::tail;
    int32_t n = 0;
    int32_t firstcol = 0;
    int32_t classes = 0;
    QStringList labels;
    zone_bounds bounds{};  // zones: the split of qzfrom..qzto; small_big: the split in two
    int32_t qzto = 0;
    // The block's first and last grid columns.
    int32_t first_column() const { return firstcol + 1; }
    int32_t last_column() const { return firstcol + classes; }
};
std::vector<txd_block> txd_blocks(const tzbpxz_zj1& t, int32_t qzfrom, int32_t qzto);
// The class (0-based) value v falls into in the block, -1 for none: a negative value has no tail
// or remainder class, a value above qzto no zone.
int32_t class_of(const txd_block& b, int32_t v);
// The 1-based block a grid column (from 2 on) belongs to, 0 beyond the last block.
int32_t block_of_column(const std::vector<txd_block>& blocks, int32_t column);

} // namespace zbpxz_tables
