// The first preparation pass's per-face steps and the surface kind conversions the later passes
// share (the pass itself, trim_face_surfaces_catia, is declared with the sequence in
// brep_preparation.h): a psurface's tiny parameter ranges rescaled, the Bezier spans of a
// rational psurface with low weights split, an analytic face surface made a surface of
// revolution, and any surface slot made a psurface.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Psurface;

// Ranges below this are rescaled to the control polygon's length.
constexpr double TINY_PARAMETER_RANGE = 0.01;
// Weights below this make a rational Bezier span worth splitting.
constexpr double LOW_PATCH_WEIGHT = 0.66666;

// Modes of convert_surface_to_psurface_catia.
enum Surface_Conversion_Mode {
    SURFACE_CONVERSION_LOUD = 0,  // any other kind is removed and reported
    SURFACE_CONVERSION_QUIET = 1, // any other kind is left alone
};

// The face's psurface (surface_id) with a u range (v range) above 0 and below 0.01 gets its u
// (v) knots rescaled to run from 0 to L, the longest of its first, last and middle rows (columns)
// measured along the control polygon; then the face's edge data is made again (tolerance
// 1e-8 x the model dimension). A polygon of length 0 leaves that direction unscaled. 0 when
// nothing was rescaled, else the status of the rebuild.
int rescale_tiny_surface_params_catia(GCO_Block* model, int face_id, int surface_id);

// A rational psurface with a weight below 0.66666: each Bezier span (both end knots of full
// multiplicity) whose interior columns in the first or last row (interior rows in the first or
// last column) hold such a weight is split at its middle, u values first. 0, or -1 at the first
// split that fails (a failed u split leaves every v split undone).
int split_low_weight_patches_catia(GCO_Psurface* ps);

// The face's cylinder, cone, sphere or torus replaced by a surface of revolution sized to the
// face. 0 (also for any other kind), or the conversion's status after "Error in %s conversion -
// gco id %d\n".
int analytic_face_surface_to_srev_catia(GCO_Block* model, int face_id);

// The slot made a psurface: tcylinders, srevolutions, rsurfaces and the analytic surfaces are
// converted (within the surface optimisation tolerance when "surfopt" is on, else exactly);
// psurfaces and planes stay. A failed conversion reports "Error in %s conversion - gco id %d\n"
// and leaves the slot. Any other kind: quiet mode 0; loud mode he_id -1 and "Error: surface type
// %d not supported - gco id %d\n". 0 when the slot holds a psurface or a plane afterwards (or,
// quietly, no surface), else -1.
int convert_surface_to_psurface_catia(GCO_Block* model, int surface_id, int mode);
