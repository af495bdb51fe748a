#pragma once
#include "core/lists.h"

#include <QString>
#include <functional>

// The filter's custom indicators belong to the combination screen, which is built on the
// indicator screens: it installs this hand-over when it is made, so an indicator screen can pass
// a formula and its values on without knowing that screen. The hand-over answers whether the
// entry was added; while nothing is installed (a screen tested on its own) nothing is added.
using custom_filter_handoff = std::function<bool(const QString& formula, const tseqlist& values, bool tolerated)>;
custom_filter_handoff& hand_to_custom_filter();
