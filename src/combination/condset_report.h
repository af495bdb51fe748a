#pragma once
// The condition report (显示条件) and the check of the conditions against a drawn result
// (条件对错): one walk over the condition slots in file order. The report writes every active
// condition; the check writes the same lines with "正确 " or "错误 " in front of each tested
// one, filtered by the display mode.
#include "combination/condset_file.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace condset {

// The red panel as the report reads it: the panel and the texts of its bound and total-tolerance
// boxes (the report shows them as typed).
struct report_input {
    const panel* p = nullptr;
    std::array<QString, 2> from, to;  // slots 35 and 36, trimmed
    QString rc_from, rc_to;
    int32_t red_max = 33;
};

// What the check knows of the draw under test.
struct draw_facts {
    std::array<int32_t, 6> r{};        // R1..R6
    row_values values{};               // each list row's value at the draw
    float mean = 0, sd = 0;
    std::array<int32_t, 2> lo{}, hi{};  // the bounds of slots 35 and 36 when checked
    std::vector<int32_t> formula_values;  // per custom-indicator entry
};

struct report_line {
    QString text;
    std::optional<bool> right;  // a tested line's verdict; none for titles and settings
};

// The lines of the report (no draw) or of the check (with one).
std::vector<report_line> report_lines(const report_input& in, const draw_facts* draw);

// Whether the check writes a verdict line: mode 1 all, 2 the right ones, anything else the wrong.
bool show_cond_line(uint8_t mode, bool right);

// The file text: each line followed by CR LF; with `mode`, verdict lines get their prefix and
// pass the display filter.
QString report_text(const std::vector<report_line>& lines, std::optional<uint8_t> mode = std::nullopt);

// The check's verdicts of the two switch rules.
bool equal_gaps(const std::array<int32_t, 6>& r);
bool special_runs(const std::array<int32_t, 6>& r);
int32_t group_hit_count(const std::array<int32_t, 6>& r, const std::vector<int32_t>& members);
int32_t tail_hit_count(const std::array<int32_t, 6>& r, const std::vector<int32_t>& digits, bool onlyone);

} // namespace condset
