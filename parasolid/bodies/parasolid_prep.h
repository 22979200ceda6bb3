// The geometry of a gco block's brep and open solids brought into the forms the bridge handles
// best before they go to the kernel: straight edge pcurves made one-segment strings, pcurves of
// the implied-knot kinds given explicit knots, negative weights refined away; then the solids'
// faces and small patches prepared by the fixer's steps.
#pragma once

#include "gco/store/gco_block.h"

// The three steps in order: the curves (below), fix_solid_ps (which may add slots: *count
// grows), fix_small_patches. 0, or the failing step's code after "ERROR : while processing
// curves for Parasolid\n", "ERROR : while processing solids for Parasolid\n" or "ERROR : while
// processing faces for Parasolid\n" (error channel). The block must have room for the slots
// fix_solid_ps adds.
int prepare_for_parasolid(GCO_Block* block, int* count);

// Every face of every brep or open solid (he_id 0 or more) below count: a tcyl's or srev's
// pcurve generator gets explicit knots and its negative weights refined; every edge of its
// loops whose curve is a pcurve becomes a one-segment string when straight within 1e-5 mm, else
// gets explicit knots or its negative weights refined. Always 0.
int prepare_curves_for_parasolid(GCO_Block* block, int count);
