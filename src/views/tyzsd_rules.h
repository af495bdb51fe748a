#pragma once
// The field chart without a window: its templates (a matrix of up to 10 × 10 numbers), which
// template column each drawn number falls into, and the chart's layout.
#include "views/jz_file.h"
#include "views/moredb_rules.h"

#include <QString>
#include <array>
#include <cstdint>

// Entry column × 10 + row; 99 is an empty cell.
using field_cells = std::array<uint8_t, 100>;
constexpr uint8_t field_empty = 99;

struct field_template {
    QString name;
    int32_t cols = 6;
    int32_t rows = 6;
    field_cells matrix{};
};

// The template written for an item that has no file: 01..36 in reading order, 6 × 6.
field_template field_default(const QString& name);
// The file text of a template.
QString field_file_text(const field_template& t);
// A matrix file read whole into a template (its cells row by row).
field_template field_from_matrix(const jz_matrix& m);

// The template column of each value 0..99, the leftmost column holding it, else the last column.
struct field_lookup {
    std::array<int8_t, 100> column{};
    int8_t last = 0;
    int32_t operator()(int32_t v) const { return v >= 0 && v < 100 ? column[size_t(v)] : last; }
};
field_lookup build_field_lookup(const field_template& t);

// Seven groups (red1..red6, the special number) of C columns with an invisible spacer after each
// of the first six; R + 1 header rows showing the template under each group's title.
chart_layout field_layout(const field_template& t, bool tail);
// A ball in the template column of each of the draw's numbers (or their last digits).
chart_marks field_marks(const field_template& t, const field_lookup& lookup, bool tail);

// "田野走势图模板文件有误：" + the file's name.
QString field_file_message(const QString& path);
