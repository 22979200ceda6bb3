// B-spline psurfaces (kind n) brought into the patch form of CATIA V4 surfaces: every interior
// knot raised (or lowered) to a multiplicity equal to the degree, so that each knot span is one
// Bezier patch, and the knots renumbered so that patch k runs from k to k + 1. The tables that
// map the old patch boundaries onto the new integers go back to the caller, which carries the
// face's edge (u,v) curves over with them. With a minimum patch width ("vantry_min", above 0) a
// ruled surface (two control points across) also has its runs of short patches merged.
//
// Knots are in the stored form (n + p - 1 values for n poles of degree p). New psurfaces are
// made with create_psurface mode 802 and belong to the caller; the input is never changed.
#pragma once

#include <cstddef>
#include <vector>

struct GCO_Psurface;

// The old and new parameter of each patch boundary, per direction.
struct Psurface_Refit_Tables {
    int ucount = 0, vcount = 0;
    std::vector<double> uold, unew, vold, vnew;
};

// Result psurface in Bezier patch form with the knot values as they stand after the
// multiplicities are settled. 0, or -1 (kind other than n, memory).
int split_psurface_to_patches(const GCO_Psurface* ps, GCO_Psurface** out);

// The patch form with integer knots and the tables; the merge of short patches runs when
// vantry_min is above 0 and the net is two points wide in one direction. A failing merge prints
// "Error in vantry refit option\n" (information) and the surface as given is refitted without
// it. 0, or -1 after "Error - Not enough memory to hold surface\n" (points, weights) or "Error -
// memory allocation failure\n" (knots); *out is then null.
int refit_psurface_catia(const GCO_Psurface* ps, double vantry_min, GCO_Psurface** out,
                         Psurface_Refit_Tables* tables);
// The same without the merge.
int refit_psurface_plain(const GCO_Psurface* ps, GCO_Psurface** out, Psurface_Refit_Tables* tables);

// Largest distance of the samples (dim doubles each, parameters in 0 .. 1) from the Bezier of
// `count` poles: at each sample where the squared distance exceeds tol^2 and the largest so far,
// the parameter moves up to twice along the tangent and the smaller distance counts. Always 0.
int bezier_fit_deviation(const double* samples, int n, const double* params, int dim, int count,
                         const double* poles, double tol, double* deviation);

// ---- the work net and its steps

// The allocator of the work arrays (std::malloc); a test may put a failing one in.
extern void* (*psurface_refit_alloc)(size_t bytes);

// Control points x, y, z row by row (u fastest), weights apart (1 when not rational), the
// stored knots. Each array has room for its capacity; the steps grow it when an insertion needs
// more. Freed by free_refit_net.
struct Refit_Net {
    int du = 0, dv = 0, ncols = 0, nrows = 0, rational = 0;
    double* pts = nullptr;
    double* w = nullptr;
    double* uk = nullptr;
    double* vk = nullptr;
    size_t point_room = 0, uknot_room = 0, vknot_room = 0;
};
void free_refit_net(Refit_Net* net);

// The net of ps with room for its Bezier form. 0, or -1 after the memory messages.
int load_refit_net(const GCO_Psurface* ps, Refit_Net* net);

// Every interior knot group in u (direction 1) or v (2) brought to the degree's multiplicity:
// missing copies inserted, surplus ones removed where the columns (rows) meet, else moved up
// towards the next knot. 0, or -1 when memory runs out.
int normalise_knot_multiplicities(Refit_Net* net, int direction);

// Removes surplus copies of the knot of that value (within the knot tolerance), with the
// removal tolerance for the coinciding columns (u) or rows (v). Copies that cannot go are moved
// up by 0.01 (gap above 100 knot tolerances) or 0.1 of the gap to the next knot. Returns the
// number removed.
int remove_psurface_knot_u(Refit_Net* net, double value, double removal_tol);
int remove_psurface_knot_v(Refit_Net* net, double value, double removal_tol);

// The merge of short patches along v (ncols 2), along u (nrows 2); merge_short_patches picks
// one. *max_error: the largest deviation measured, -1 when none. 0 (also when nothing merged),
// or -1 (another net, a rational net, a failed fit, memory).
int merge_short_patches(Refit_Net* net, double vantry_min, double* max_error);
int merge_short_patches_v(Refit_Net* net, double vantry_min, double* max_error);
int merge_short_patches_u(Refit_Net* net, double vantry_min, double* max_error);
