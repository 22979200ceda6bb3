// Surface records and the generator that holds a curve inside a swept or ruled surface.
#pragma once

#include <cstdint>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/tables/create_modes.h"
#include "maths/bspline_basis.h"
#include "maths/vecmath.h"

struct GCO_Generator {
    int32_t record_type; // 20
    char curve_type;     // 1 point, 2 conic, 3 string, 6 pcurve, 7 psurface; 0 empty
    void* curve;         // owned
};

// What the point evaluators keep of one direction of a psurface between calls: the knots that
// kinds s and z imply (clamped uniform, made on first use for the count and degree given), the
// knot vector in use prepared for span searches, and the span of the last basis, where the next
// search starts. Released with the cache, so a record changed in place (which releases its cache)
// starts afresh.
struct Psurface_Axis_Memo {
    double* implied_knots;
    int32_t implied_count, implied_degree;
    Bspline_Knots prepared;
    int32_t last_span;
};

// The polynomial of one span of a psurface, kept for runs of evaluations that stay in that span:
// the coefficients of the homogeneous net (x w, y w, z w, w) in powers of the local parameters
// x = (u - u_mid) u_scale (u_scale the reciprocal of half the span) and y likewise. Made by the
// point evaluators on the second call in a row in one span. Like the rest of the cache it belongs
// to the net as it was: poles changed in place release the cache (every edit does).
struct Psurface_Span_Memo {
    int32_t fu, fv;           // first poles of the span held; -1 none
    int32_t seen_fu, seen_fv; // span of the previous evaluation
    int32_t pu, pv, rational;
    double u_mid, u_scale, v_mid, v_scale;
    double u_fit, v_fit;       // |u - u_mid| below u_fit lies well inside the span (and v)
    double* coef;              // (pu + 1) (pv + 1) x 4, u power outermost
    const double* const* rows; // the net's rows and the span's first row when made: a net
    const double* first_row;   // given new rows is told apart
};

// Evaluation cache of a psurface, per direction: the distinct knots with their multiplicities,
// then the iso parameters with one pcurve per parameter. The builder stores the number of iso
// parameters of each direction in u_iso_count / v_iso_count. u_axis and v_axis belong to the
// point evaluators.
struct Psurface_Eval_Cache {
    int32_t u_count;
    double* u_knots;
    int32_t* u_mults;
    int32_t v_count;
    double* v_knots;
    int32_t* v_mults;
    int32_t u_iso_count;
    double* u_iso_params;
    GCO_Pcurve** u_iso_curves;
    int32_t v_iso_count;
    double* v_iso_params;
    GCO_Pcurve** v_iso_curves;
    Psurface_Axis_Memo u_axis, v_axis;
    Psurface_Span_Memo* span;
    // Bounds of the span patches for the nearest-point search of the psurface projection, one
    // block laid out by that search and made on its first call; null until then.
    double* nearest_bounds;
};
using Psurface_Eval_Data = Psurface_Eval_Cache;

struct Tcyl_Eval_Data {
    int32_t count;
    double* params;
    double* points; // 3 x count
};

struct Srev_Eval_Data {
    int32_t count;
    double* params;
    GCO_Conic** circles; // count conics, null where none
};

struct GCO_Psurface {
    int32_t record_type; // 7
    char kind;           // 'z' Bezier, 's' B-spline, 'n' NURBS; 0 empty
    int16_t degree_u, degree_v;
    int16_t ncols, nrows;
    double aux_value;
    double** rows;  // nrows pointers into one block of nrows x ncols x (x, y, z, w)
    double* uknots; // kind 'n' only
    double* vknots; // kind 'n' only
    Vec3 origin;
    int16_t uniform_u;
    int16_t uniform_v;
    int16_t rational;
    int16_t uclosed;
    int16_t vclosed;
    int16_t iges_type;
    int16_t planar;
    int16_t degenerate_code; // 0 not determined, else 1 + u side + 4 x v side
    int16_t spare_flag;
    int16_t partial_degeneracy;
    Psurface_Eval_Cache* eval_cache;
};

struct GCO_Tcyl {
    int32_t record_type; // 8
    double low_bound, high_bound;
    GCO_Generator* directrix;
    GCO_Generator* generator;
    Tcyl_Eval_Data* eval_cache;
};

struct GCO_Srev {
    int32_t record_type; // 9
    GCO_String* axis;
    double start_angle, end_angle;
    GCO_Generator* generator;
    Srev_Eval_Data* eval_cache;
};

struct GCO_Rsurface {
    int32_t record_type; // 10
    int32_t jdir;
    int32_t pform;
    double vstart, vend;
    GCO_String* corners;
    GCO_Generator** generators; // a pair: curve 1, curve 2
};

struct GCO_Plane {
    int32_t record_type; // 22
    double a, b, c, d;   // ax + by + cz + d = 0
    Vec3 org;
    Vec3 uvec;
    Vec3 vvec;
};

struct GCO_Cylinder {
    int32_t record_type; // 31
    double radius;
    Vec3 centre_point;
    Vec3 reference_axis;
    Vec3 centre_vector;
};

struct GCO_Cone {
    int32_t record_type; // 32
    double radius;
    double cone_angle;
    Vec3 centre_point;
    Vec3 reference_axis;
    Vec3 centre_vector;
};

struct GCO_Sphere {
    int32_t record_type; // 33
    double radius;
    Vec3 centre_point;
    Vec3 reference_axis;
    Vec3 centre_vector;
};

struct GCO_Torus {
    int32_t record_type; // 34
    double major_radius;
    double minor_radius;
    Vec3 centre_point;
    Vec3 reference_axis;
    Vec3 centre_vector;
};

// create_generator: 1200 curve type, holder of the curve to copy; 0 empty; -1 point at origin.
GCO_Generator* create_generator(int mode, ...);
GCO_Generator* copy_generator(GCO_Generator* const* holder);
void free_generator(GCO_Generator** holder);

// create_psurface: 800 's' / 801 'z': degree_u, degree_v, ncols, nrows, points, aux_value;
// 802 'n': the same, then uknots, vknots, origin, uniform_u, uniform_v, rational, uclosed,
// vclosed, iges_type, planar. 0 empty, -1 default.
GCO_Psurface* create_psurface(int mode, ...);
// create_tcylinder: 1100 low, high, directrix type, directrix holder, generator type, holder.
GCO_Tcyl* create_tcylinder(int mode, ...);
// create_srevolution: 1300 start angle, end angle, axis string holder, generator holder.
GCO_Srev* create_srevolution(int mode, ...);
// create_rsurface: 1400 jdir, pform, vstart, vend, corners holder, generator 1 / 2 holders.
GCO_Rsurface* create_rsurface(int mode, ...);
// create_plane: 2500 a, b, c, d, const double *org, *uvec, *vvec (3 each); 0 / -1 default.
GCO_Plane* create_plane(int mode, ...);
// Analytic surfaces: full mode radius(es), then const double * centre_point, reference_axis,
// centre_vector; point-only modes (3002, 3102, 3202, 3302) radius(es), centre_point.
GCO_Cylinder* create_cylinder(int mode, ...);
GCO_Cone* create_cone(int mode, ...);
GCO_Sphere* create_sphere(int mode, ...);
GCO_Torus* create_torus(int mode, ...);

GCO_Psurface* copy_psurface(GCO_Psurface* const* holder);
GCO_Tcyl* copy_tcylinder(GCO_Tcyl* const* holder);
GCO_Srev* copy_srevolution(GCO_Srev* const* holder);
GCO_Rsurface* copy_rsurface(GCO_Rsurface* const* holder);
GCO_Plane* copy_plane(GCO_Plane* const* holder);
GCO_Cylinder* copy_cylinder(GCO_Cylinder* const* holder);
GCO_Cone* copy_cone(GCO_Cone* const* holder);
GCO_Sphere* copy_sphere(GCO_Sphere* const* holder);
GCO_Torus* copy_torus(GCO_Torus* const* holder);

void free_psurface(GCO_Psurface** holder);
void free_tcylinder(GCO_Tcyl** holder);
void free_srevolution(GCO_Srev** holder);
void free_rsurface(GCO_Rsurface** holder);
void free_plane(GCO_Plane** holder);
void free_cylinder(GCO_Cylinder** holder);
void free_cone(GCO_Cone** holder);
void free_sphere(GCO_Sphere** holder);
void free_torus(GCO_Torus** holder);

void free_psurface_eval_data(Psurface_Eval_Cache** holder);
void free_tcylinder_eval_data(Tcyl_Eval_Data** holder);
void free_srevolution_eval_data(Srev_Eval_Data** holder);

// Extends the box by the plane's origin.
void plane_extents(GCO_Data* plane_slot, Box3* box);

bool generator_equal(const GCO_Generator* a, const GCO_Generator* b);
bool psurface_equal(const GCO_Psurface* a, const GCO_Psurface* b);
bool tcylinder_equal(const GCO_Tcyl* a, const GCO_Tcyl* b);
bool srevolution_equal(const GCO_Srev* a, const GCO_Srev* b);
bool rsurface_equal(const GCO_Rsurface* a, const GCO_Rsurface* b);
bool plane_equal(const GCO_Plane* a, const GCO_Plane* b);
bool cylinder_equal(const GCO_Cylinder* a, const GCO_Cylinder* b);
bool cone_equal(const GCO_Cone* a, const GCO_Cone* b);
bool sphere_equal(const GCO_Sphere* a, const GCO_Sphere* b);
bool torus_equal(const GCO_Torus* a, const GCO_Torus* b);
