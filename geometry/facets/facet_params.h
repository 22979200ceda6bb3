// Facet steps from the chord tolerance: the step count of a generator or edge curve and where
// its steps fall, the step distribution of a pcurve, and the (u,v) grid of a face on a swept,
// ruled or free-form surface.
//
// A step distribution is three parallel arrays over breakpoints 0 .. last: increasing curve
// parameters, cumulative step counts (0 at breakpoint 0, not necessarily whole) and flags
// (STEP_FIXED for breakpoint 0 and every breakpoint rounded to a whole count, STEP_ADJUSTABLE
// otherwise). The curve takes ceil(count[last] - 0.01) steps. A pcurve's distribution has four
// breakpoints per knot span it uses.
//
// The pcurve distributions and the psurface and ruled-surface grids follow surf_facet_tol and
// force_continuity (geometry/face_prep/facet_settings.h); the tolerance arguments reach the
// conic counts and the swept-surface grids.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/facets/facet_work.h"

struct GCO_Pcurve;

enum Step_Flag { STEP_FIXED = 0, STEP_ADJUSTABLE = 1 };

// pi / 6 and pi / 12 as the step rules take them, with pi as 3.14159.
constexpr double FACET_MAX_ARC_STEP = 0.5235983333333333;
constexpr double FACET_SHORT_ARC_SWEEP = 0.26179916666666664;
// Fixed samples of the merged distributions of a ruled surface or psurface grid: 0 .. 20.
constexpr int FACET_MERGE_SAMPLES = 20;

// Steps of a generator or edge curve (curve_type GCO_CONIC, GCO_STRING or GCO_PCURVE) at tol:
// a conic by its curvature (arcs at least 2 steps, 3 above a twelfth of a turn), a string 1, a
// pcurve from its distribution. 0 for another kind or letter (or a count beyond reason); -1 when
// a pcurve's distribution fails.
int generator_curve_nsegs(void* curve, int curve_type, double tol);
// The n + 1 step points (3 doubles each) and their fractions 0 .. 1 of the curve's range. A
// string is one segment between its first two points. 0; -1 when evaluation fails.
int eval_generator_curve_steps(void* curve, int curve_type, int n, double* points,
                               double* fractions);
// Start and end parameter of a generator curve (conic angles, pcurve trim or knot range, 0 .. 1
// otherwise).
void generator_curve_range(void* curve, int curve_type, double* start, double* end);

// Number of breakpoints a pcurve's distribution may need (4 per knot span, plus 1); 0 when the
// pcurve cannot have one.
int pcurve_step_capacity(const GCO_Pcurve* pcurve);
// The distribution of a pcurve into caller arrays of pcurve_step_capacity entries. 0, or -1 when
// an evaluation fails or the pcurve is unusable.
int pcurve_facet_params(GCO_Pcurve* pcurve, double* counts, double* params, int* flags, int* last);

struct Step_Distribution {
    int last;
    double* counts;
    double* params;
    int* flags;
};
// The distribution of a generator curve, allocated: a pcurve's own; a conic or string two
// breakpoints (parameters 0 and 1, counts 0 and generator_curve_nsegs at surf_facet_tol). -1 for
// another kind or a failure (nothing allocated).
int curve_step_distribution(void* curve, int curve_type, Step_Distribution* out);
void free_step_distribution(Step_Distribution* d);

// Raises merged[i] (i = 0 .. nsamples - 1) to the curve's count at sample i mapped onto the
// curve's parameter range (forwards when direction is 1, backwards otherwise, counted from the
// curve's end), and merged[nsamples] to the curve's last count.
void merge_step_distribution(const double* samples, double* merged, int nsamples,
                             const double* params, const double* counts, int last, int direction);
// out[0 .. n]: the parameters where the distribution reaches the counts 0 .. n.
void invert_step_distribution(int last, const double* counts, const double* params, int n,
                              double* out);
// Rescales the counts span by span (spans = last / 4) so that the last becomes total; a fixed
// span end stays on a whole count where it can.
void stretch_step_distribution(int spans, double total, double* counts, const int* flags);
// Adds steps to a pcurve edge's distribution where a chord strays more than tol from the
// surfaces of the edge's faces. 0, or -1 when the edge does not qualify or an evaluation fails.
int refine_edge_steps_on_faces(GCO_Block* block, const Solid_Edge_Ogl_Record* edge, double tol,
                               int last, const double* params, double* counts);

// Gco id of the face a face record stands for: the first face of the record's first edge that
// lies on the record's surface. -1 when there is none.
int face_record_face_id(GCO_Block* block, const Face_Ogl_Record* face);

// The (u,v) grid of face record `index` for surface kinds psurface, tcylinder, srevolution and
// rsurface, after the face's surface has been fitted to it (unless the face carries stored facet
// data); other kinds get no grid and 0. 0, or -1 (the record keeps what was attached).
int define_curved_face_uv_grid(GCO_Block* block, int index, Face_Ogl_Record* faces, double tol);
int define_psurface_uv_grid(GCO_Block* block, int index, Face_Ogl_Record* faces, double tol);
int define_tcyl_uv_grid(GCO_Block* block, int index, Face_Ogl_Record* faces, double tol);
int define_srev_uv_grid(GCO_Block* block, int index, Face_Ogl_Record* faces, double tol);
int define_rsurface_uv_grid(GCO_Block* block, int index, Face_Ogl_Record* faces, double tol);
