#pragma once
// Series that are not one value per stored draw (one point per hit of a number, the rows a
// correlation search kept) reach the indicator analysis window through a scratch draw file: the
// shared store is pointed at it and filled with the points while the window is shown modally.
#include "core/u_s_dm.h"

#include <QString>
#include <cstdint>
#include <vector>

// The scratch draw file, in the program folder.
QString scratch_draw_file();

// Shows the analysis window modally over `points` (issue and tdrawrec.value at least; an empty
// series charts one draw of issue 0 and value 0) with the range lo..hi and the caption. With
// `write_file` the scratch store is sorted and written to the scratch file first; otherwise the
// file keeps its content and the points live in memory only. Afterwards `dm` holds the current
// type's file name and draws again, restored from a copy taken before (not re-read), with the
// cursor found by key on the remembered issue; this holds however the window or the appending
// ends, a platform error included, which then passes on.
void open_zbpxz_on_scratch(const std::vector<tdrawrec>& points, int32_t lo, int32_t hi, const QString& caption,
                           bool write_file);
