#include "indicators/tdsh_formula_aid.h"

// Stands in until the aid's unit defines it; a strong definition there replaces this one.
__attribute__((weak)) bool ask_formula(QString& formula)
{
    (void)formula;
    return false;
}
