#pragma once
// The plain baseline of the table benchmarks: a bare grid of another grid's shape, filled with
// as many texts and painted once by the grid's own drawing.
#include "platform/string_grid.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace vzbench {

inline void fill_bare_like(platform::string_grid& grid, const platform::string_grid& like)
{
    grid.resize(like.size());
    grid.set_size(like.col_count(), like.row_count());
    QStringList row;
    for (int r = 0; r < like.row_count(); ++r) {
        row.clear();
        for (int c = 0; c < like.col_count(); ++c)
            row << QString::number(r + c);
        grid.set_row_texts(r, row);
    }
    benchmark::DoNotOptimize(grid.render_to_image());
}

} // namespace vzbench
