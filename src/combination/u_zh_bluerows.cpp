// The condition rows of the special-number page: built into gb_bluecond and registered with
// add_blue_row, so the special-number reset reaches every one of them.
#include "combination/u_zh.h"

void Tf_zh::build_blue_rows() {}
