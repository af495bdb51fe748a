// The signal page of the analysis window, the page every opening shows first.
#include "indicators/u_zbpxz.h"

// Filled with the signal page: draws its K-line chart and signal grid.
void Tf_zbpxz::ts_ftcShow() {}
