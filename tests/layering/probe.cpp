// Compiled by the layering checks with the include roots of one layer only: LAYERING_PROBE names
// a header of another layer, which that layer may or may not reach.
#include LAYERING_PROBE
