#pragma once
#include "core/u_s_dm.h"

// The record the cursor stands on, or 0 when it stands on none. An emptied store keeps the
// number of the draw its cursor was on, and the slots beyond its count keep the draws it held;
// a walk back from that number would count draws the store no longer has.
inline int32_t cursor_record(const t_s_dm& s)
{
    const int32_t r = s.recno();
    return r >= 1 && r <= s.recordcount() ? r : 0;
}
