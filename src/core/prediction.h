#pragma once
#include "core/shared_state.h"

#include <array>
#include <cstdint>
#include <vector>

// The prediction row is a pseudo draw (issue 9999999, mark 2) that every chart shows as "预测区".
// The trend window's selection row and the combination tab's result list both write it; it is
// saved like a real draw, so it reaches the draw file, and removed again the same way. It is
// never evaluated as a draw: a run over past draws takes the real draws only.
//
// Both writers below tell every open window once the file holds the change
// (platform::history_changed), so each shows what its next showing would; a refused or failed
// save changes nothing and tells nobody.

// Writes the six main numbers (ascending) as the prediction row: the stored one is overwritten
// in place, keeping its other fields; without one a new draw is appended with every other field
// zero (a store slot keeps what it last held, and that would reach the draw file). Special
// number `blue`, mark 2. The store is posted (sorted, draw file rewritten) and the cursor is left
// on the prediction row. False, with the store as it was before (the cursor too), when the draw
// file could not be written or may not be written because it could not be read (the user was
// told either way).
bool put_prediction_draw(const std::array<int32_t, 6>& reds, t_s_dm& store = dm, int32_t blue = 1);

// Deletes every stored prediction row in one save. False, with nothing changed, when there is
// none, and false when the save was refused or failed (told once, saying that the row stays):
// the rows then stay in memory as they are in the file.
bool clear_prediction_draw(t_s_dm& store = dm);
// Whether the store holds a prediction row.
bool holds_prediction_row(const t_s_dm& store);
// The same before a run over past draws, whose refusal adds that the run goes on without the row.
bool clear_prediction_draw_before_run(t_s_dm& store = dm);
// The same at start-up, for the row the last run left: a refusal asks for the next start.
bool clear_prediction_draw_at_start(t_s_dm& store = dm);

// For the length of a run over past draws: the pseudo rows stored after the newest real draw
// (a prediction row whose removal was refused) are out of memory, so the run sees the real draws
// only and may append a pseudo row of its own behind them; at the end whatever the run appended
// goes and the stored rows come back as the file holds them. Nothing is saved either way, and
// an error passing through puts them back all the same.
class pseudo_rows_aside {
public:
    explicit pseudo_rows_aside(t_s_dm& store);
    ~pseudo_rows_aside();
    pseudo_rows_aside(const pseudo_rows_aside&) = delete;
    pseudo_rows_aside& operator=(const pseudo_rows_aside&) = delete;

private:
    t_s_dm& store_;
    int32_t real_ = 0;
    std::vector<tdrawrec> kept_;
};
