#pragma once
// The correlation search without a window: which past draws meet the chosen numbers, issue digit
// and indicators, beside the draw that followed each of them.
#include "core/formula.h"
#include "core/lists.h"
#include "core/u_s_dm.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// A number picker's text: "all" matches anything (-1), else the number it holds; any other text
// raises the platform conversion error.
int32_t glfx_picker_number(const QString& text);
// The issue-digit picker: "all" (-1) or one digit 0..9; any other text raises the conversion error.
int32_t glfx_digit(const QString& text);

struct glfx_indicator {
    QString formula;                  // trimmed
    const tseqlist* values = nullptr; // null: the values do not restrict
};

struct glfx_conditions {
    std::array<int32_t, 6> reds{-1, -1, -1, -1, -1, -1};
    int32_t blue = -1;
    int32_t digit = -1;
    bool any_position = false;  // 红球不对位
    std::vector<glfx_indicator> indicators;  // those in force, 0..3
};

struct glfx_result {
    // One row per kept draw, 2k + 16 texts: the draw, its indicator values, then the next draw
    // (blank when there is none) and its indicator values (blank when the evaluation failed).
    std::vector<QStringList> rows;
    int32_t next_count = 0;  // rows with a next draw
};

// 2k + 16 columns; the second half starts at k + 8.
int32_t glfx_columns(int32_t k);
int32_t glfx_next_column(int32_t k);
QStringList glfx_header(int32_t k);

// Walks every draw of `s`; the cursor is back on its draw afterwards.
glfx_result glfx_search(t_s_dm& s, const glfx_conditions& c, tgs& gs);

// The export's line of one row: the next draw's issue and six (or, with the special number,
// seven) numbers, each followed by one blank.
QString glfx_export_line(const QStringList& row, int32_t k, bool with_blue);
