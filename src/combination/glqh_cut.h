#pragma once
// Filtering as of an earlier issue: the draws from the filter issue on leave the draw store for
// the run and come back after it, in memory only; the draw file is never touched. Every run,
// re-test and cover holds a glqh_cut for its whole length, so the draws come back on every way
// out, an error included; a later post then still writes the user's latest draws.
#include "core/shared_state.h"
#include "core/u_s_dm.h"

#include <QString>
#include <cstdint>

// What the filter-issue box reads when the run uses the whole history (the next, undrawn issue).
QString undrawn_issue_text();

// Moves the draw of `issue` and every later draw, all fields, in order, from `store` to the end
// of `hold`, and ends `store` with the draw before it. Returns how many draws were moved (0 when
// the issue is not stored). Draws `hold` still holds go back into `store` first, so a second
// cut can never drop them.
int32_t cut_draws_at(t_s_dm& store, t_s_dm& hold, int32_t issue);

// Appends the draws of `hold` in order after the last draw of `store` and empties `hold`; the
// store is then in edit state on its last draw. Nothing happens when `hold` is empty.
void restore_held_draws(t_s_dm& store, t_s_dm& hold);

// The cut of one run, undone when the run's scope ends.
class glqh_cut {
public:
    // Cuts `store` at the issue the filter-issue text names; the undrawn-issue text cuts
    // nothing. A text that is no whole number raises the platform conversion error before
    // anything has moved.
    explicit glqh_cut(const QString& text, t_s_dm& store = dm, t_s_dm& hold = dm_hold);
    // A run that did not reach restore() (an early exit, an error) gets its draws back and the
    // store's cursor and state as they were before the cut.
    ~glqh_cut();
    glqh_cut(const glqh_cut&) = delete;
    glqh_cut& operator=(const glqh_cut&) = delete;

    // The normal end of a run: the draws come back, the store stays on its last draw.
    void restore();
    int32_t held() const { return held_; }

private:
    t_s_dm& store_;
    t_s_dm& hold_;
    int32_t held_ = 0;
    bool restored_ = false;
    // The cursor before the cut.
    int32_t recno_, keyfield_, keyvalue_;
    uint8_t state_;
    bool bof_, eof_;
};
