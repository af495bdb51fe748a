#include "core/features.h"

feature_fn find_feature(QStringView) { return nullptr; }
