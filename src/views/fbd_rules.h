#pragma once
// Rules of the red distribution page that need no window: the marks of consecutive numbers,
// repeats and diagonals, the picture each mark choice gives them, and which draws a drawing
// shows.
#include "core/u_s_dm.h"

#include <QString>
#include <array>
#include <cstdint>

// Rows 1..44 by columns 1..40 (index 0 unused in both).
constexpr int32_t fbd_matrix_rows = 44;
using fbd_matrix = std::array<std::array<uint8_t, 41>, fbd_matrix_rows + 1>;

// Mark values.
enum : uint8_t {
    fbd_none = 0,
    fbd_consecutive_pair = 1, fbd_repeat_pair = 2, fbd_diagonal_pair = 3,
    fbd_consecutive_run = 4, fbd_repeat_run = 5, fbd_diagonal_run = 6,
};

// The marks of a presence matrix p (1 where the number is drawn in that row), over columns
// 1..columns: a run mark where a number is one of three or more in a line in any of the four
// directions (along the row, down the column, either diagonal), else a pair mark where it is one
// of two, else 0. Along the row wins among pairs, a later direction's run over anything.
void calc_fbd_marks(const fbd_matrix& p, fbd_matrix& q, int32_t columns);

// The mark choice of the page's combo by its text; a text that is none of its items draws as
// the first.
enum class fbd_choice : uint8_t { all, two_up, three_up, none };
fbd_choice fbd_choice_of(const QString& text);

// The ball strip cell of a drawn number with mark q: 0 for a run, 1 for a pair, 2 for none, as
// the choice lets them show.
uint8_t fbd_strip_cell(fbd_choice choice, uint8_t q);

// The record shown in the first data row: `firstrow` when it is set (0 when it is no record of
// the store: the drawing then starts where the cursor stands), else the first draw when the
// store holds fewer draws than `data_rows`, else the last draw less (data_rows - 2).
int32_t fbd_first_shown(int32_t firstrow, int32_t count, int32_t data_rows);

// The presence matrix of a drawing whose first shown draw is `first`: from up to two draws
// above it down to the last draw of the store, then the selected numbers as one more row when
// there is room. `first_row` is the matrix row of the first shown draw, `selection_row` the row
// of the selection (0 when it did not fit).
struct fbd_presence {
    fbd_matrix p{};
    int32_t first_row = 1;
    int32_t selection_row = 0;
};
fbd_presence build_fbd_presence(const t_s_dm& s, int32_t first, const std::array<uint8_t, 41>& selected);

// Cold/warm/hot classes of the page: 0 hot, 1 warm, 2 cold (also the strip cell).
enum class lwr_class : uint8_t { hot = 0, warm = 1, cold = 2 };
