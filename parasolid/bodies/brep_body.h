// One ZID brep solid made into one checked, repaired kernel body with its attributes: the work
// copy prepared (healing, degenerate surfaces, splits, small features, tolerance analysis), the
// topology made in one step, a surface attached to every face, a curve to every edge and a point
// to every vertex (with roll-back retries for refused surfaces), the tolerances of tolerant
// modelling applied, then the kernel's repairs, the check, simplification and mass properties.
#pragma once

#include "gco/store/gco_block.h"

// The body of the brep at brep_id. *body is written once all geometry is attached; the result is
// then the attachment of the body's attributes (0 when they were attached), or -1 when the check
// found faults it could not accept (under nocheck the kernel's check is still asked, without a
// fault report, and a body it refuses gives -1 just the same). 0 without a body when the brep has
// no record; -1 for every
// other failure (each reported where it happens), also when the edge length checks removed the
// whole body ("Edge Length checks have removed tiny body\n"): a solid lost is never a success.
// The caller's block is left as it was, unless its work copy cannot be made ("Failed to copy brep
// to block\n"): the steps then work on the caller's brep. The kernel's attribute types are
// defined first when they are not yet.
int brep_solid_to_ps_body(GCO_Block* block, int brep_id, int* body);
