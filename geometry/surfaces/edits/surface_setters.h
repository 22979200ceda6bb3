// Parameter ranges of surfaces of revolution and tabulated cylinders (the
// generator's range in u, the angles or the directrix bounds in v), set
// consistently with the surface's cached evaluation data dropped; and the
// fitting the Parasolid bridge runs before it builds bodies: generator ends
// next to the axis moved onto it, a generator crossing the axis cut to its
// face's part, surfaces widened to hold their face's (u,v) box.
//
// A string generator, a directrix and an axis are straight: only the first
// two points of their first section are read and written.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Generator;
struct GCO_Srev;
struct GCO_Tcyl;

// The generator's curve limited to [first, last] of its own parameter: a
// conic's angles, a pcurve's trim applied (trim_pcurve_extent's result), a
// string's two points moved to its normalised parameters first and last. 0,
// or -1 for another curve type.
int set_curve_param_limits(GCO_Generator* generator, double first, double last);

// The u range of a surface of revolution or tabulated cylinder: its
// generator's limits; the cached data dropped when they were set.
int set_srev_generator_range(GCO_Srev* srev, double first, double last);
int set_tcyl_generator_range(GCO_Tcyl* tcyl, double first, double last);
// The v range: the angles (always 0), or the directrix bounds with the
// directrix cut so that the surface keeps its shape. The latter -1 after
// "  Tcyl unsupported directrix definition nsegs %d nlocs %d" for a directrix
// that is not one section of two points, or for bounds of no length; the
// surface unchanged.
int set_srev_angles(GCO_Srev* srev, double start, double end);
int set_tcyl_bounds(GCO_Tcyl* tcyl, double low, double high);

// Moves a string or untrimmed pcurve generator's end that lies within tol of
// the axis line exactly onto it (conics and trimmed pcurves are left). 0, or
// -1 after "Error in evaluation of srev generator curve".
int snap_generator_ends_to_axis(GCO_Srev* srev, double tol);
// The same on the face's surface of revolution; when neither end lies near the
// axis but the generator's chord crosses it between its ends, the generator
// is cut to the face's u range. 0, or -1 (not a face on a surface of
// revolution, or the generator cannot be evaluated).
int fit_face_srev_generator_to_axis(GCO_Block* block, int face_id, double tol);

// Widens the face's surface of revolution (or tabulated cylinder) so that the
// face's (u,v) box lies inside it with a margin of 5e-5 of the face's extent,
// within one period on a closed direction. 1 when a range was widened, 0 when
// none needed it, -1 when the face is on another surface, has no (u,v)
// curves, or a setter fails (a u range already set stays).
int extend_srev_to_face(GCO_Block* block, int face_id);
int extend_tcyl_to_face(GCO_Block* block, int face_id);
