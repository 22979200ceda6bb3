// Cross-face alignment of the solid fixer's surface preparation: each face's
// surface gives the planes and directions that fix its orientation; nearly
// parallel ones across all faces are grouped and given one exact value (a
// coordinate axis where one is within reach), nearly perpendicular groups
// are squared, nearly coplanar planes share one offset, and the results are
// written back into the surfaces.
//
// Order of use: collect_surface_directions for every face, then
// align_directions_and_planes once over all records, then
// apply_aligned_directions for every face; the caller frees the entry arrays
// (free_face_alignment).
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Conic;
struct GCO_Pcurve;
struct GCO_String;

// A plane normal.x + offset = 0 (normal unit) through point.
struct Alignment_Plane {
    Vec3 normal;
    double offset;
    Vec3 point;
};

// One face's entries: at most three planes and one direction.
struct face_alignment {
    int nplanes;
    Alignment_Plane* planes;
    int ndirs;
    Vec3* dirs;
};

// What a pcurve generator's control polygon is.
enum Generator_Form { GENERATOR_OTHER = 0, GENERATOR_PLANAR = 1, GENERATOR_STRAIGHT = 2 };

// Codes of pcurve_plane_or_line.
enum Polygon_Shape {
    POLYGON_DEGENERATE = -1,
    POLYGON_NEITHER = 0,
    POLYGON_PLANAR = 1,
    POLYGON_STRAIGHT = 2
};

void free_face_alignment(face_alignment* record);

// By the face's surface kind (tcyl, srev, plane); other kinds and a face
// without a surface 0 with nothing collected. form receives the
// Generator_Form of a swept surface's generator (0 otherwise).
int collect_surface_directions(GCO_Block* block, int face_id, double t, face_alignment* record,
                               int* form);
// 0; -1 when the axis or directrix is not one section of two points, the
// generator is not a pcurve, string or conic, or a needed unit cross product
// cannot be formed (the record keeps what was filled).
int collect_srev_directions(GCO_Block* block, int surface_id, double t, face_alignment* record,
                            int* form);
int collect_tcyl_directions(GCO_Block* block, int surface_id, double t, face_alignment* record,
                            int* form);
int collect_plane_direction(GCO_Block* block, int surface_id, double t, face_alignment* record);

// The control polygon (without origin) within tol of a line or a plane:
// POLYGON_STRAIGHT with the direction in out[0..2], POLYGON_PLANAR with the
// normal and the offset -(normal.(P0 + origin)) in out[3], POLYGON_NEITHER,
// or POLYGON_DEGENERATE (fewer than two poles, coincident poles).
int pcurve_plane_or_line(const GCO_Pcurve* pcurve, double tol, double out[4]);

// Groups every vector of every record (a the angular tolerance, z the zero
// threshold) and writes the aligned values back into the records. 0.
int align_directions_and_planes(face_alignment* records, int count, double a, double z);

// By the surface's kind (tcyl, srev, plane); other kinds 0.
int apply_aligned_directions(GCO_Block* block, int surface_id, double t,
                             const face_alignment* record, int form);
// 0, or -1 for an axis or directrix of another form, a generator of another
// kind, a srev without a plane entry or a plane whose uvec and vvec cannot be
// rebuilt; the surface keeps the changes made so far.
int apply_srev_alignment(GCO_Block* block, int surface_id, double t, const face_alignment* record,
                         int form);
int apply_tcyl_alignment(GCO_Block* block, int surface_id, double t, const face_alignment* record,
                         int form);
int apply_plane_alignment(GCO_Block* block, int surface_id, double t, const face_alignment* record);

// Trace of a change (only called while the fixer's debug switch is on):
// stage 1 saves the record into saved, stage 2 prints the saved and the
// current values when any moved by more than threshold.
enum Trace_Stage { TRACE_SAVE = 1, TRACE_COMPARE = 2 };
void trace_axis_change(const GCO_String* axis, double saved[6], int stage, double threshold,
                       const char* label);
void trace_conic_change(const GCO_Conic* conic, GCO_Conic* saved, int stage, double threshold,
                        const char* label);
