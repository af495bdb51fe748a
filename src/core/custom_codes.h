#pragma once
#include "core/u_s_dm.h"

#include <QStringView>

// Value of a custom indicator code ("c_…") at the current draw of `s`; -999 when the code is
// not one the evaluators know.
int32_t custom_code_value(QStringView code, t_s_dm& s);
