// The chain of composite curves being walked, innermost first, so that a
// composite curve that holds itself (directly or through others) is caught
// instead of recursing without end.
#pragma once

#include "gco/store/gco_block.h"

struct Curve_Chain {
    int id;
    const Curve_Chain* up;
};

int eval_curve_pts_chain(GCO_Data* slots, int id, int count, const double* params, int mode,
                         bool derivs, double* out, const Curve_Chain* chain);
