// What the fixes of the surface solvers share: the tables of one face group
// bundled once, their messages on the fixer's channels, checked access to the
// edges and vertices named by the tables, the bookkeeping of a vertex put on a
// refitted curve, and the replacement of a curve record in its slot.
//
// Every id read from a table or a vertex's fix_ref is checked against the
// block (range and entity type) before its slot is read.
#pragma once

#include <functional>
#include <vector>

#include "fixer/constraints/surface_constraints.h"
#include "fixer/core/tolerance_tables.h"
#include "gco/store/gco_block.h"
#include "gco/store/topology_records.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

// The tables a fix of a face group reads and changes in place, and the two
// tolerances the solver hands on: the gap tolerance (scale_factor x 2.5e-10)
// and the fixer tolerance (the heal tolerance).
struct Fix_Context {
    GCO_Block* block;
    surface_constraints* records;
    Face_Edge_Map* face_data;
    Edge_Data* edge_data;
    Vertex_Data* vertex_data;
    double gap_tol;
    double tol;
};

// Error and Info are written whatever the fixer's debug switch says (error
// and info channel); Trace (debug channel) and Info_Trace (info channel) only
// while it is on; Debug goes to the debug channel on every run.
enum class Fix_Channel { Error, Info, Trace, Info_Trace, Debug };

// One line: the text formatted and a line end added.
void fix_message(Fix_Channel channel, const char* format, ...) QUILLON_PRINTF(2, 3);
// A Trace line of up to three whole numbers (those the format does not name are not read).
void fix_trace(const char* format, int a, int b = 0, int c = 0);
// head, then each coordinate of to - from in number_format, as one trace line.
void trace_shift(Fix_Channel channel, const char* head, const Vec3& from, const Vec3& to,
                 const char* number_format = " %-.8f");
// "%-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f" of two points (an axis, a line) as a trace.
void trace_two_points(const Vec3& a, const Vec3& b);

// How an edge lies on surface s: its other surface, its iso value and form there.
int edge_other_surface(const Edge_Data& e, int s);
double edge_iso_value(const Edge_Data& e, int s);
int edge_form(const Edge_Data& e, int s);

// The edge's curve gco id when it is a conic, string or pcurve, else -1.
int edge_curve(const Fix_Context& c, int edge_row);
// The row in vertex_data of the edge's first (end 0) or second vertex, -1 when unset.
int edge_vertex_row(const Fix_Context& c, int edge_row, int end);
GCO_Vertex* vertex_of_row(const Fix_Context& c, int vertex_row);

// The record of a curve slot with its entity type (2, 3 or 6), else null.
void* curve_record(GCO_Block* block, int id, int* type);
// Frees a curve record by its entity type.
void free_curve_record(int type, void* record);
// The record takes the slot's place, the old record freed by its type.
void replace_slot_record(GCO_Block* block, int id, int type, void* record);

// Point and first derivative at the parameter of a record's curve (conic,
// string, pcurve). 0 or -1.
int eval_record_derivs(void* curve, int type, double t, double* out6);
// The tangent of a curve record (or slot) at the projection of P: foot, parameter, derivative.
int record_tangent_at(void* curve, int type, const Vec3& P, Vec3* foot, double* t, Vec3* tangent);
int curve_tangent_at(GCO_Block* block, int curve, const Vec3& P, Vec3* foot, double* t,
                     Vec3* tangent);

// The vertex entry's bookkeeping: on one refitted curve (state 1, fix_ref[0],
// fix_end[0]) or at the crossing with a second one (state 3, fix_ref[1],
// fix_end[1]); end is 0 at the edge's first vertex, 1 at its second.
void mark_on_curve(Vertex_Data& v, int curve, int end);
void mark_crossing(Vertex_Data& v, int curve, int end);
// "Vertex already set %d" with fix_ref[0] when the vertex is not free.
void trace_vertex_already_set(const Vertex_Data& v);

// The messages of a walk over the edges a face shares with a neighbour.
struct Shared_Edge_Text {
    const char* refit;    // with the edge's gco id
    const char* location; // no edge shared
    Fix_Channel refit_channel;
    Fix_Channel location_channel;
};
// Runs refit on every edge row of the face whose other surface (towards
// surface) is neighbour; a failed refit writes its message and the walk goes
// on. 0 when every refit succeeded; -1 when one failed or, after the location
// message, when no edge was shared.
int refit_shared_edges(const Fix_Context& c, int face, int surface, int neighbour,
                       const Shared_Edge_Text& text, const std::function<int(int)>& refit);
// The edge rows of the face, in face order (entries that are no edge left out).
int face_edge_rows(const Fix_Context& c, int face, int* rows, int room);

// A pcurve edge curve that is a circular arc within tol becomes that arc.
void pcurve_edge_as_arc(GCO_Block* block, int curve, double tol);
// With the debug switch on and the new circle not the old curve (conics_equal
// at 1e-8): "srev <name> original edge" with the old curve's dump, then
// "srev <name> modded edge" with the new one's.
void trace_edge_refit(GCO_Block* block, int curve, const GCO_Conic* fresh, const char* name);
// Reverses a curve record (conic, string, pcurve) by its type.
void reverse_curve_record(void* curve, int type);
// Dumps a curve record by its type on the info channel.
void print_curve_record(void* curve, int type);
// The new circle reversed when it runs against the old edge curve: by the
// normals of an old conic, else by the tangents at the vertex of the row.
// false when the tangents cannot be had.
bool orient_like_curve(const Fix_Context& c, int curve, int vertex_row, GCO_Conic** fresh);

// The dependency list of a face with several faces before it, as the
// solvers build it: the face constraints towards the before-faces
// (beforelist order, then item order; point constraints left out), each one
// appended taking the head's place when takes_head(its type, the head's
// type) says so.
std::vector<int> face_dependencies(const surface_constraints& r, bool (*takes_head)(int, int));
// Then the point constraints appended, their number in *points. A vertex on
// one curve (state 1, POINT_ON_CURVE) has its constraint applied; other,
// when given, may take a vertex of another state (true when it did, *result
// set when it applied one); any other state below 3 is traced. The result of
// the last one applied, 0 when none.
using Point_Hook = std::function<bool(const constraint_item& item, int k, int state, int* result)>;
int point_dependencies(const Fix_Context& c, const surface_constraints& r, std::vector<int>* list,
                       int* points, const Point_Hook& other = nullptr);
