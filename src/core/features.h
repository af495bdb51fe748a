#pragma once
#include "core/u_s_dm.h"

#include <QStringView>

// A draw feature evaluated at the current draw of the store it is given.
using feature_fn = int32_t (*)(t_s_dm& s);

// The routine of a built-in feature code ("z_hz" …), or nullptr when the code has none.
feature_fn find_feature(QStringView code);
