#pragma once
#include "core/shared_state.h"

// Refills cold_reds, warm_reds, hot_reds and cold_blues, warm_blues, hot_blues for the window of
// red_qs (blue_qs) draws that ends with the draw of `issue`, that draw included. A number is cold
// when it appeared at most red_coldcs (blue_coldcs) times, else hot when at least red_hotcs
// (blue_hotcs) times, else warm. The special numbers are classified whether or not the type draws
// one. An issue not in the store changes no list. The cursor ends on the draw it was on, the store
// in key state.
void calc_lwr(int32_t issue, t_s_dm& s = dm);

// The six lists emptied: what they hold while the store holds no draw.
void clear_coldhot_lists();

// The six lists for the store's newest real draw (a prediction row is passed over), as at
// start-up; emptied when the store holds none.
// The cursor ends on the draw it was on.
void calc_lwr_latest(t_s_dm& s = dm);
