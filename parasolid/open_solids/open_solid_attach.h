// A whole ZID open solid made one kernel sheet body in one piece: its topology first (each ring
// of boundary edges closed by an extra face so that the topology builder takes it, then pierced
// again), then a surface on every face, a curve on every edge and a point on every vertex, with
// tolerant modelling. A surface or curve the kernel refuses deletes the body: the caller then
// builds it by sewing.
//
// Settings: heal and its tolerance, scale_factor, pstolmodel, vertex_check, tolm_diags,
// repair_bodies, nocheck, pssimp, mprops; KWL_DEBUG and KW_PS_MEND.
#pragma once

#include "gco/store/gco_block.h"

struct Ps_Topology;

// The sheet body of the open solid (or brep solid) at solid_id. 0 with *body; -1 after a
// reported failure, the body deleted (when DELENT refuses it, the geometry attached so far is
// detached and the geometry made deleted, last first). With heal the solid is healed in a copy
// (in place when no copy can be made); with tolerant modelling on, the tolerance analysis writes
// its EDGE_TOL and VERTEX_TOL rows on the healed solid (or the caller's).
int attach_open_solid_geometry(GCO_Block* block, int solid_id, int* body);

// The topology of the open solid in slot 0 of work (a compact copy), as a sheet (CRTOBY 15202):
// each closed ring of one-face edges gets an extra face in the first shell (a new face record in
// the next free slot: one loop of the ring's edges run the other way, the surface of the face of
// its first edge, that face's dirn negated), which is pierced once the body is made and leaves
// the tag array, its counts and work's face list again. 0 with *out; -1 after a reported failure.
int build_open_solid_topology(GCO_Block* work, Ps_Topology* out);
