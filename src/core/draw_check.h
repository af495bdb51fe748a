#pragma once
#include "core/u_s_dm.h"

#include <QByteArrayView>
#include <cstdint>

// What a draw file holds that a draw entry or an import could not have stored: records whose
// issue is not of seven digits, whose six main numbers are not distinct numbers of the pool, or
// whose special number lies outside its pool (for types that draw one); the prediction row is
// not a draw and is not checked. Also the bytes of a partial record after the last whole one.
struct draw_file_damage {
    int32_t damaged = 0;         // records that break the rules
    int32_t first_position = 0;  // 1-based position in the file of the first of them
    int32_t first_issue = 0;     // its issue field as stored
    int32_t trailing_bytes = 0;  // bytes of a partial record at the end of the file
    bool any() const { return damaged > 0 || trailing_bytes > 0; }
};

// Checks the records of a store just opened on its file (they are in file order) against the
// rules above, and the file's size for a partial record. Neither the store nor the file changes.
draw_file_damage check_draw_file(const t_s_dm& s, int32_t red_max, int32_t blue_max, bool has_blue);
// The same over a draw file's bytes as they are on disk (little-endian records), for a file no
// store has read.
draw_file_damage check_draw_bytes(QByteArrayView bytes, int32_t red_max, int32_t blue_max, bool has_blue);
