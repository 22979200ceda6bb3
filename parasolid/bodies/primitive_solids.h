// The feature primitives the CSG feature writer needs as kernel bodies: close solids, offset-face
// solids, pipes and projections. Each is turned into a ZID brep solid in a conversion block and
// built as a body (brep_body.h); offsets and pipes try a direct construction first. The block is
// freed on every path that made it.
#pragma once

#include "gco/store/gco_block.h"

// Each takes the primitive's slot (a psol), the model and the address of the body tag; 0 on
// success, -1 when the conversion fails, else the result of the body's build.
//
// A close solid of a psurface (its collapsed boundary spans opened first: "Degenerate surface
// fixed for close solid\n" on the write channel, or "Error in processing degenerate surface for
// close solid\n" and the work goes on), or of a brep solid built as it is.
int ps_close_solid(const GCO_Data* primitive, GCO_Block* block, int* body);
// An offset: as a sweep when its base psurface is an extrusion or a revolution; else through
// B-rep with the fitted edge tolerance 5e-6 mm (short edges and thin faces removed first when
// the base surface has a degenerate side), and once more at 20 times that tolerance when a face
// offset's build fails ("Offset face solid creation - retry with relaxed tolerance\n").
int ps_offset_face_solid(const GCO_Data* primitive, GCO_Block* block, int* body);
// A pipe of one centre-line segment directly (create_ps_toroidal_pipe, its faces then given
// monikers); any other through B-rep, the brep validated before it is built.
int ps_pipe_solid(const GCO_Data* primitive, GCO_Block* block, int* body);
// A projection through B-rep, its block prepared for the kernel (prepare_for_parasolid).
int ps_project_solid(const GCO_Data* primitive, GCO_Block* block, int* body);

// The pipe of one centre-line segment of the given radius: along a line a solid cylinder
// (CRCYSO), along an arc its cross-section disc swept about the arc's axis. 0, or -1 for another
// centre line (a pcurve, a string of more than one block or two points) or any kernel failure
// (only the disc's check writes "Error in toroidal pipe creation\n").
int create_ps_toroidal_pipe(GCO_Block* block, int curve_id, double radius, int* body);
