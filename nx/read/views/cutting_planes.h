// The cutting plane symbols of lightweight section views: each symbol the PMI reader recorded
// (a dimension2 of kind DIM2_CUTTING_PLANE in nx_reader_state.cutting_plane_symbols) is given
// its graphics in the plane of every section view that owns it, the plane's rectangle reaching
// past the model's extent, its arrows, its stroked text and, on request, the plane itself as an
// entity (cut_plane_section_face, cut_plane_section).
#pragma once

struct GCO_Block;

// The symbols rebuilt in their section views (view_3d slots from first_view on whose section
// plane origin lies within 0.001 of the symbol's anchor), the slots made added to the block.
// 0; -1 when no symbol was recorded (nothing asked of NX, no view looked at). An NX exception
// is written on standard output and answers 0 with what was made so far; the session is taken
// back to how it was in every case.
int process_pmi_cutting_plane_symbols(GCO_Block* block, int first_view);
