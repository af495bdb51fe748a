#pragma once
// The trend window's three omission pages share one description: which page, grid and option
// controls make up each, and what its last fill produced. Only the window's own files use it.
#include "views/u_fxd.h"

#include <vector>

enum class omission_page_kind : uint8_t { red, tail, special };

struct Tf_fxd::omission_view {
    omission_page_kind kind = omission_page_kind::red;
    QWidget* page = nullptr;
    platform::string_grid* grid = nullptr;
    QGroupBox* box = nullptr;
    QComboBox *from = nullptr, *to = nullptr, *filter = nullptr, *zones = nullptr, *order = nullptr;
    QPushButton* refresh = nullptr;

    // The last fill, which the painter and the selection row read.
    omission_table table;
    std::vector<int32_t> numbers;  // the number (digit) of column position p at index p - 1
    std::vector<QString> needles;
    number_text_kind text_kind = number_text_kind::reds;
    int32_t filter_index = 0;
    int32_t zone_count = 2;
    int32_t order_kind = 0;

    int32_t columns() const { return int32_t(numbers.size()); }
    int32_t selection_row() const { return table.rows + 1; }
    int32_t last_col() const { return columns() + 1; }
};
