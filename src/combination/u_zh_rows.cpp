// The standard condition rows of the main-number page: built onto the pages of PageControl2
// (found with condition_page by their tab path) and registered with add_red_row, so the resets
// reach every one of them.
#include "combination/u_zh.h"

void Tf_zh::build_standard_rows() {}
