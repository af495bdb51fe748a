// The counting pages of the analysis window: occurrence counts and the segment trend.
#include "indicators/u_zbpxz.h"

// Filled with the occurrence count page; an opening runs it with the cursor on the last draw.
void Tf_zbpxz::count_values() {}

// Filled with the segment trend page; an opening runs it with the page's current choices.
void Tf_zbpxz::calc_segments() { seg_count = 0; }
