#include "core/condition_state.h"

tselfzb selfzb;
tselfcond selfcond;
twsset wsset;
tcondlists condlists;
