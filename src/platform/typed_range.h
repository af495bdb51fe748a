#pragma once
#include <QString>
#include <cstdint>

class QWidget;

namespace platform {

// What the user is told when a typed lower bound lies above its upper bound.
QString reversed_range_message();

// Whether lo..hi is a range a computation can be bounded by. When lo lies above hi the user is
// told the reversed-range message and the focus goes to `lo_box` (its text selected when it is an
// edit or an editable combo), so the caller can stop before anything has changed.
bool range_in_order(int64_t lo, int64_t hi, QWidget* lo_box);
// The same for bounds the caller compared itself (decimal bounds): `in_order` false tells.
bool range_in_order(bool in_order, QWidget* lo_box);

} // namespace platform
