// Wireframe curve records: point, conic, string, pcurve, composite curve and constrained points.
#pragma once

#include "gco/store/tables/create_modes.h"

#include <cstdint>

#include "maths/vecmath.h"

struct GCO_Point {
    int32_t record_type; // 1
    double x, y, z;
};

struct GCO_Conic {
    int32_t record_type; // 2
    char type;           // 'a' arc, 'e' ellipse, 'h' hyperbola, 'p' parabola; 0 empty
    Vec3 vertex;         // in the conic's own frame
    double theta;
    double hmajor;
    double hminor;
    double start_angle, end_angle;
    Mat3 orient; // columns: the conic's x, y, z axes in model coordinates
};

struct GCO_String_Section {
    int16_t npts;
    double* points; // npts x (x, y, z)
};

struct GCO_String {
    int32_t record_type; // 3
    int16_t nsections;
    GCO_String_Section* sections;
};

// Evaluation cache of a pcurve, built by the evaluators and released with the pcurve.
// sample_params may be the same array as distinct_knots.
struct Pcurve_Eval_Cache {
    int32_t distinct_count;
    double* distinct_knots;
    int32_t* distinct_mults;
    int32_t sample_count;
    double* sample_params;
    double* samples; // 6 per sample: point, first derivative
};

struct GCO_Pcurve {
    int32_t record_type; // 6
    char kind;           // 'z' Bezier, 's' B-spline, 'n' NURBS; 0 empty
    int16_t degree;
    int16_t npoints;
    double* points; // npoints x (x, y, z, w)
    double* knots;  // npoints + degree - 1, without the two outermost knots
    Vec3 origin;
    int16_t trim;
    double extents[2];
    int16_t uniform;
    int16_t rational;
    int16_t closed;
    int16_t iges_type;
    int16_t planar;
    int16_t spare_flags[5];
    Pcurve_Eval_Cache* eval_cache;
};

struct GCO_Comp_crv {
    int32_t record_type; // 44
    int32_t ncurves;
    int32_t* curve_ids; // each array holds max(ncurves, 1) elements
    int32_t* directions;
    int32_t* continuity;
    int32_t closed;
    double tolerance; // -1.0 when not set
};

struct Cst_Vector {
    double i, j, k;
};

struct Cst_Point_Block {
    int16_t constraints;
    int16_t pt_lock_con;
    double cst_pt[3];
    Cst_Vector* cst_vec; // cst_vector_count(constraints) vectors, or null
    double* cst_crv;     // one value when cst_has_curve_value(constraints), or null
};

struct GCO_Cst {
    int32_t record_type; // 39
    int16_t num_points;
    int16_t inv_dir;
    Cst_Point_Block* cst_pt_blk;
};

// Number of constraint vectors and presence of a curve value told by a constraint code.
int cst_vector_count(int constraints);
int cst_has_curve_value(int constraints);

// create_point: 100 x, y, z; 101 const double *; 0 / -1 origin.
GCO_Point* create_point(int mode, ...);
// create_conic: 0 empty; -1 unit circle; 200 arc; 204 ellipse; 206 hyperbola; 208 parabola.
GCO_Conic* create_conic(int mode, ...);
// create_string: a list of section codes 300..304, 0, -1 each followed by its data.
GCO_String* create_string(int code, ...);
// modify_string: 1 append a section (n, const double *); 61 replace by a copy (GCO_String **).
GCO_String* modify_string(GCO_String** holder, int mode, ...);
// create_pcurve: 0 empty; -1 default Bezier; 700 's' / 701 'z' (degree, npoints, points);
// 702 'n' (degree, npoints, points, knots, origin, trim, extents, uniform, rational, closed,
// iges_type, planar).
GCO_Pcurve* create_pcurve(int mode, ...);
// create_comp_crv: 3700 ncurves, ids, directions, continuity, closed, tolerance.
GCO_Comp_crv* create_comp_crv(int mode, ...);
// create_cst: 2900 num_points, inv_dir, const int *codes, const double *values.
GCO_Cst* create_cst(int mode, ...);

GCO_Point* kw_copy_point(GCO_Point* const* holder);
GCO_Conic* copy_conic(GCO_Conic* const* holder);
GCO_String* copy_string(GCO_String* const* holder);
GCO_Pcurve* copy_pcurve(GCO_Pcurve* const* holder);
GCO_Comp_crv* copy_comp_crv(GCO_Comp_crv* const* holder);
GCO_Cst* copy_cst(GCO_Cst* const* holder);

void free_point(GCO_Point** holder);
void free_conic(GCO_Conic** holder);
void free_string(GCO_String** holder);
void free_pcurve(GCO_Pcurve** holder);
void free_comp_crv(GCO_Comp_crv** holder);
void free_cst(GCO_Cst** holder);
void free_pcurve_eval_data(Pcurve_Eval_Cache** holder);

int rotate_point(const Mat3& m, GCO_Point** holder);
// p' = p.x R0 + p.y R1 + p.z R2 + T; -1 without a record.
int transform_point(const Transform4x3& t, GCO_Point** holder);
// p' = p + offset; -1 without a record.
int translate_point(const Vec3& offset, GCO_Point** holder);

// Deep comparisons (null equals null); caches are not compared.
bool point_equal(const GCO_Point* a, const GCO_Point* b);
bool conic_equal(const GCO_Conic* a, const GCO_Conic* b);
bool string_equal(const GCO_String* a, const GCO_String* b);
bool pcurve_equal(const GCO_Pcurve* a, const GCO_Pcurve* b);
bool comp_crv_equal(const GCO_Comp_crv* a, const GCO_Comp_crv* b);
bool cst_equal(const GCO_Cst* a, const GCO_Cst* b);
