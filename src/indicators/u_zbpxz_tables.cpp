// The two table pages of the analysis window: the omission distribution and the property table.
#include "indicators/u_zbpxz.h"

void Tf_zbpxz::build_ylfbd_grid() {}
void Tf_zbpxz::build_txd_grid() {}
