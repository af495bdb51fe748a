#pragma once
// The formula input aid as the kill and fixed-number page uses it. It is declared here so the
// page builds on its own; the aid's unit (u_fzsr) gives the real definition.
#include <QString>

// Starts from an empty formula, shows the aid modally and, when the user confirms, puts the built
// formula into `formula` and returns true; on cancel returns false and leaves `formula` alone.
bool ask_formula(QString& formula);
