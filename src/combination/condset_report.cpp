/*
 * Turns the red panel into lines of text and, when a draw is given, attaches a right-or-wrong
 * verdict to the lines that can be tested. report_lines settles content and verdicts in one walk:
 * number pools, standard rows, custom indicators, number groups, tail groups, then the switches.
 * report_text then joins those lines, adds the verdict prefixes and applies the display mode. The
 * two share no state beyond the vector of report_line, where an absent verdict marks a line the
 * filter must let through.
 */
#include "combination/condset_report.h"

#include <algorithm>
#include <cstdlib>

namespace condset {

namespace {

const QString comma = QStringLiteral("，");
const QString tolerated = QStringLiteral("（容错）");

// The separator follows the last value too: {1, 2} gives "1，2，", and an empty list gives an empty
// string.
QString listed(const std::vector<int32_t>& values)
{
    QString s;
    for (int32_t v : values)
        s += QString::number(v) + comma;
    return s;
}

bool has_value(const std::vector<int32_t>& values, int32_t v) { return std::find(values.begin(), values.end(), v) != values.end(); }

// Rows in slot order: the table is in page order.
std::vector<const cond_row*> rows_by_slot()
{
    std::vector<const cond_row*> rows;
    // Slot numbers without a table row come back null and are skipped, so the result holds no null
    // pointers.
    for (int32_t slot = 1; slot < cond_slot_limit; ++slot)
        if (const cond_row* row = cond_row_by_slot(slot))
            rows.push_back(row);
    return rows;
}

} // namespace

bool show_cond_line(uint8_t mode, bool right)
{
    if (mode == 1)
        return true;
    if (mode == 2)
        return right;
    return !right;
}

// The differences are signed and taken in array order, so r must be in ascending order. 1, 6, 11,
// 16, 21, 26 passes with gap 5; ending in 27 instead fails at the last step.
bool equal_gaps(const std::array<int32_t, 6>& r)
{
    const int32_t gap = r[1] - r[0];
    for (int i = 2; i < 6; ++i)
        if (r[size_t(i)] - r[size_t(i - 1)] != gap)
            return false;
    return true;
}

// Needs r ascending without repeats, since a distance stands for a run only then: positions 0 and
// 2 differing by 2 means three consecutive numbers. True for two runs of three (1 2 3 10 11 12),
// three pairs (1 2 8 9 20 21), or four in a row starting at any of the three possible positions.
bool special_runs(const std::array<int32_t, 6>& r)
{
    auto d = [&](int a, int b) { return std::abs(r[size_t(a)] - r[size_t(b)]); };
    return (d(2, 0) == 2 && d(5, 3) == 2) || (d(1, 0) == 1 && d(3, 2) == 1 && d(5, 4) == 1) || d(3, 0) == 3 ||
           d(4, 1) == 3 || d(5, 2) == 3;
}

// Counts over the draw, not over the members, so a member listed twice still counts once.
int32_t group_hit_count(const std::array<int32_t, 6>& r, const std::vector<int32_t>& members)
{
    return int32_t(std::count_if(r.begin(), r.end(), [&](int32_t n) { return has_value(members, n); }));
}

// For the draw 3, 5, 8, 13, 23, 30 and digits {3, 5}, the plain count is 4 (3, 5, 13, 23), while
// with onlyone it is 2, one for each digit that occurs.
int32_t tail_hit_count(const std::array<int32_t, 6>& r, const std::vector<int32_t>& digits, bool onlyone)
{
    auto tail_drawn = [&](int32_t digit) { return std::any_of(r.begin(), r.end(), [&](int32_t n) { return n % 10 == digit; }); };
    if (onlyone) {
        std::vector<int32_t> distinct = digits;
        // std::unique drops only neighbouring repeats, so the sort has to come first; a repeated
        // digit would otherwise count twice.
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        return int32_t(std::count_if(distinct.begin(), distinct.end(), tail_drawn));
    }
    return int32_t(std::count_if(r.begin(), r.end(), [&](int32_t n) { return has_value(digits, n % 10); }));
}

// in.p must not be null. A null draw selects the plain report, and every read through draw below
// is guarded for that case.
std::vector<report_line> report_lines(const report_input& in, const draw_facts* draw)
{
    const panel& p = *in.p;
    std::vector<report_line> out;
    auto plain = [&](const QString& text) { out.push_back({text, std::nullopt}); };
    // Without a draw the verdict is dropped here, so callers may pass a placeholder false.
    auto tested = [&](const QString& text, bool right) {
        out.push_back({text, draw ? std::optional<bool>(right) : std::nullopt});
    };
    auto title = [&](const char* text) {
        plain(QString());
        plain(QString::fromUtf8(text));
        plain(QString());
    };

    QString kx = QStringLiteral("可选红号：");
    QString dm = QStringLiteral("胆码：");
    // kx and dm have main_room + 1 elements indexed by the number itself, so the second bound
    // keeps a larger red_max inside them.
    for (int32_t n = 1; n <= in.red_max && n <= main_room; ++n) {
        if (p.kx[size_t(n)])
            kx += QString::number(n) + comma;
        if (p.dm[size_t(n)])
            dm += QString::number(n) + comma;
    }
    bool all_selectable = true, all_fixed_drawn = true;
    if (draw) {
        // The range test stands before the index, so a drawn value of 0 or 81 makes the verdict
        // wrong instead of reading outside kx.
        for (int32_t v : draw->r)
            all_selectable = all_selectable && v >= 1 && v <= main_room && p.kx[size_t(v)];
        // Both verdicts start true and can only fall, so a panel without fixed numbers counts as
        // right.
        for (int32_t n = 1; n <= in.red_max && n <= main_room; ++n)
            if (p.dm[size_t(n)])
                all_fixed_drawn = all_fixed_drawn && std::find(draw->r.begin(), draw->r.end(), n) != draw->r.end();
    }
    tested(kx, all_selectable);
    tested(dm, all_fixed_drawn);
    title("指标过滤设置：");

    for (const cond_row* row : rows_by_slot()) {
        const row_state& s = p.rows[size_t(row->slot)];
        if (!s.enabled)
            continue;
        QString text = row->label.toString();
        bool right = false;
        if (row->is_range()) {
            // Index 0 of the bound arrays belongs to slot 35, index 1 to slot 36.
            const size_t k = row->slot == 35 ? 0 : 1;
            // The text shows the bounds as typed, while the verdict uses the numeric bounds
            // carried by the draw.
            text += in.from[k] + QStringLiteral("<=取值范围<=") + in.to[k];
            if (draw)
                right = range_row_met(row->slot, draw->mean, draw->sd, draw->lo[k], draw->hi[k]);
        } else {
            text += listed(s.values);
            if (draw)
                right = has_value(s.values, draw->values[size_t(row->slot)]);
        }
        // Tolerance changes the text only; the verdict stays that of the strict test.
        if (s.rc)
            text += tolerated;
        tested(text, right);
    }

    // The title depends on the list having entries, the lines on the switch, so a filled list that
    // is switched off shows its title alone.
    if (!p.selfzb.empty())
        title("自定义指标过滤设置：");
    if (p.selfzb_on)
        for (size_t i = 0; i < p.selfzb.size(); ++i) {
            const entry_state& e = p.selfzb[i];
            QString text = QStringLiteral("自定义指标") + QString::number(i + 1) + QStringLiteral("（") + e.gs +
                           QStringLiteral("）：") + listed(e.values) + (e.rc ? tolerated : QString());
            // An entry with no computed value, because formula_values is shorter than the list, is
            // reported wrong.
            tested(text, draw && i < draw->formula_values.size() && has_value(e.values, draw->formula_values[i]));
        }

    // Lets number groups and tail groups share one loop. entries is a reference into the panel,
    // which outlives the loop; tails picks the counting function and permits the once-per-tail
    // note.
    struct group_block {
        const char* title;
        const char* label;
        const char* members;
        bool on;
        const std::vector<entry_state>& entries;
        bool tails;
    };
    for (const group_block& b :
         {group_block{"自设条件过滤设置：", "自设条件", "：（号码组：", p.selfcond_on, p.selfcond, false},
          group_block{"尾数过滤设置：", "尾数设置", "：（尾号组：", p.wsset_on, p.wsset, true}}) {
        if (!b.entries.empty())
            title(b.title);
        if (!b.on)
            continue;
        for (size_t i = 0; i < b.entries.size(); ++i) {
            const entry_state& e = b.entries[i];
            QString text = QString::fromUtf8(b.label) + QString::number(i + 1) + QString::fromUtf8(b.members) +
                           listed(e.members) + QStringLiteral("出号个数：") + listed(e.values) + QStringLiteral("）") +
                           (e.rc ? QStringLiteral("容错") : QString()) +
                           (b.tails && e.onlyone ? QStringLiteral("(相同尾数仅计算一次)") : QString());
            bool right = false;
            // With members {1, 2, 3} and a draw holding 1 and 3, the count is 2, so the line is
            // right if 2 is among the allowed values.
            if (draw)
                right = has_value(e.values, b.tails ? tail_hit_count(draw->r, e.members, e.onlyone)
                                                : group_hit_count(draw->r, e.members));
            tested(text, right);
        }
    }

    plain(QString());
    // draw_facts carries no past draws, so this rule gets no verdict and passes every display
    // mode.
    if (p.nothistory)
        plain(QStringLiteral("不允许和历史数据相同"));
    // The switch removes such combinations, so the draw is right when the pattern is absent.
    if (p.notequaldist)
        tested(QStringLiteral("去除等间距组合"), draw && !equal_gaps(draw->r));
    if (p.specnext)
        tested(QStringLiteral("去除特殊连号"), draw && !special_runs(draw->r));
    if (p.rcnumlimit) {
        plain(QStringLiteral("已设定了容错个数"));
        plain(in.rc_from + QStringLiteral("<=总容错<=") + in.rc_to);
    }
    return out;
}

QString report_text(const std::vector<report_line>& lines, std::optional<uint8_t> mode)
{
    QString text;
    for (const report_line& l : lines) {
        // Both a mode and a verdict are needed for filtering. In mode 2 a wrong line vanishes, yet
        // its section title stays, because titles have no verdict.
        if (mode && l.right) {
            if (!show_cond_line(*mode, *l.right))
                continue;
            text += *l.right ? QStringLiteral("正确 ") : QStringLiteral("错误 ");
        }
        text += l.text + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace condset
