#pragma once
#include "core/shared_state.h"

#include <array>
#include <cstdint>

// The prediction row is a pseudo draw (issue 9999999, mark 2) that every chart shows as "预测区".
// The trend window's selection row and the combination tab's result list both write it; it is
// saved like a real draw, so it reaches the draw file, and removed again the same way.

// Writes the six main numbers (ascending) as the prediction row: the stored one is overwritten
// in place, keeping its other fields; without one a new draw is appended with every other field
// zero (a store slot keeps what it last held, and that would reach the draw file). Special
// number 1, mark 2. The store is posted (sorted, draw file rewritten) and the cursor is left on
// the prediction row. False, with the store as it was before (the cursor too), when the draw
// file could not be written or may not be written because it could not be read (the user was
// told either way).
bool put_prediction_draw(const std::array<int32_t, 6>& reds, t_s_dm& store = dm);

// Deletes the stored prediction row and rewrites the draw file. False, with nothing changed,
// when there is none, and false when the save was refused or failed: the row then stays in
// memory as it is in the file.
bool clear_prediction_draw(t_s_dm& store = dm);
