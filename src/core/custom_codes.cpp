#include "core/custom_codes.h"

int32_t custom_code_value(QStringView, t_s_dm&) { return -999; }
