/*
 * Gives the solvers one checked route from table rows to block records: a row leads to an edge or
 * vertex, that to a curve id, and the id to a typed record that can be evaluated, reversed, traced
 * or replaced. Records stay owned by their slots, and a replacement keeps the slot's id, so
 * whatever names the curve by id finds the new record. Vertex entries carry the state of a pass
 * from one refit to the next. Comparisons with an old curve have to precede its replacement.
 */
#include "fixer/solvers/fix_support.h"

#include <cstdarg>
#include <cstdio>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/solver_helpers.h"
#include "gco/store/entity_dumps.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/topology/fixer_access.h"

namespace {

// Longer lines are cut at 1023 characters, not refused.
constexpr int kLineRoom = 1024;

bool channel_open(Fix_Channel channel)
{
    return channel == Fix_Channel::Error || channel == Fix_Channel::Info ||
           channel == Fix_Channel::Debug || fix_solid_debug;
}

// Does not test the switch itself, so callers ask channel_open first. The finished line goes
// through "%s", so a percent sign in it is not read as a format.
void write_line(Fix_Channel channel, const char* line)
{
    switch (channel) {
    case Fix_Channel::Error: print_error_message("%s\n", line); break;
    case Fix_Channel::Info:
    case Fix_Channel::Info_Trace: print_info_message("%s\n", line); break;
    case Fix_Channel::Trace:
    case Fix_Channel::Debug: print_debug_message("%s\n", line); break;
    }
}

} // namespace

void fix_message(Fix_Channel channel, const char* format, ...)
{
    if (!channel_open(channel)) return;
    char line[kLineRoom];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    write_line(channel, line);
}

void fix_trace(const char* format, int a, int b, int c)
{
    fix_message(Fix_Channel::Trace, format, a, b, c);
}

// number_format is applied once per coordinate and must take exactly one double. The test on n
// stops the loop once the line is full, before the remaining room wraps below zero.
void trace_shift(Fix_Channel channel, const char* head, const Vec3& from, const Vec3& to,
                 const char* number_format)
{
    if (!channel_open(channel)) return;
    char line[kLineRoom];
    int n = std::snprintf(line, sizeof line, "%s", head);
    for (int k = 0; k < 3 && n >= 0 && n < kLineRoom; ++k)
        n += std::snprintf(line + n, sizeof line - n, number_format, to[k] - from[k]);
    write_line(channel, line);
}

void trace_two_points(const Vec3& a, const Vec3& b)
{
    fix_message(Fix_Channel::Trace, "%-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f", a.x, a.y, a.z, b.x, b.y,
                b.z);
}

// s has to be one of the edge's two surfaces, as this is not checked: with surfaces 12 and 15, s =
// 12 gives 15, s = 15 gives 12, but s = 20 also gives 12. An edge with s on both sides gives s
// itself, and the two functions below then read side 1.
int edge_other_surface(const Edge_Data& e, int s)
{
    return e.surface1 == s ? e.surface2 : e.surface1;
}

double edge_iso_value(const Edge_Data& e, int s)
{
    return e.surface1 == s ? e.side_value1 : e.side_value2;
}

int edge_form(const Edge_Data& e, int s)
{
    return e.surface1 == s ? e.side1 : e.side2;
}

int edge_curve(const Fix_Context& c, int edge_row)
{
    const GCO_Edge* edge =
        edge_row >= 0 ? fixer_edge(c.block, c.edge_data[edge_row].edge) : nullptr;
    return edge && fixer_is_curve(c.block, edge->curvid) ? edge->curvid : -1;
}

// Unlike edge_curve this does not test edge_row, so the caller needs a valid row. The answer may
// be -1, which vertex_of_row turns into null.
int edge_vertex_row(const Fix_Context& c, int edge_row, int end)
{
    const Edge_Data& e = c.edge_data[edge_row];
    return end == 0 ? e.start_vertex : e.end_vertex;
}

GCO_Vertex* vertex_of_row(const Fix_Context& c, int vertex_row)
{
    return vertex_row >= 0 ? fixer_vertex(c.block, c.vertex_data[vertex_row].vertex) : nullptr;
}

// type is written only on success; callers start it at 0, so that a null record matches no curve
// kind. The record still belongs to the slot and must not be freed by the caller.
void* curve_record(GCO_Block* block, int id, int* type)
{
    if (!fixer_is_curve(block, id)) return nullptr;
    *type = fixer_slot_type(block, id);
    return block->gco_data[id].entity;
}

// Only the local copy of the pointer is handed to the free routine, so the caller's own pointer is
// stale afterwards.
void free_curve_record(int type, void* record)
{
    Gco_Free_Routine free_routine = gco_free_routine(type);
    if (free_routine && record) free_routine(&record);
}

// Takes ownership of record. The old one is freed while the header still holds its type, so the
// new type is written last; pointers fetched earlier with curve_record for this id are then
// dangling.
void replace_slot_record(GCO_Block* block, int id, int type, void* record)
{
    free_gco_entity(block->gco_data, id);
    block->gco_data[id].entity = record;
    block->gco_data[id].header->entity_type = static_cast<uint8_t>(type);
}

int eval_record_derivs(void* curve, int type, double t, double* out6)
{
    switch (type) {
    case GCO_CONIC: return eval_conic_pts_derivs(static_cast<GCO_Conic*>(curve), 1, &t, 0, out6);
    case GCO_STRING: return eval_string_pts_derivs(static_cast<GCO_String*>(curve), 1, &t, 0, out6);
    case GCO_PCURVE:
        return eval_pcurve_derivs_by_kind(static_cast<GCO_Pcurve*>(curve), 1, &t, 0, out6);
    default: return -1;
    }
}

// Projects P, then evaluates at the parameter found; out holds the point in 0 to 2 and the
// derivative in 3 to 5. The tangent is not normalised, so use its sign or divide by its length.
// When the evaluation fails, t may already have been changed while foot and tangent have not.
int record_tangent_at(void* curve, int type, const Vec3& P, Vec3* foot, double* t, Vec3* tangent)
{
    const double Q[3] = {P.x, P.y, P.z};
    double F[3], d, out[6];
    if (!curve || project_point_to_curve_rec(curve, type, Q, F, t, &d) != 0 ||
        eval_record_derivs(curve, type, *t, out) != 0)
        return -1;
    *foot = Vec3{F[0], F[1], F[2]};
    *tangent = Vec3{out[3], out[4], out[5]};
    return 0;
}

int curve_tangent_at(GCO_Block* block, int curve, const Vec3& P, Vec3* foot, double* t,
                     Vec3* tangent)
{
    int type = 0;
    void* record = curve_record(block, curve, &type);
    return record ? record_tangent_at(record, type, P, foot, t, tangent) : -1;
}

// fix_ref[1] and fix_end[1] keep their former values, so they mean nothing in state 1.
void mark_on_curve(Vertex_Data& v, int curve, int end)
{
    v.fix_state = 1;
    v.fix_ref[0] = curve;
    v.fix_end[0] = end;
}

// Leaves the first curve alone, so mark_on_curve should have run before: a vertex put on curve 40
// and then marked with 52 ends in state 3 with fix_ref 40, 52.
void mark_crossing(Vertex_Data& v, int curve, int end)
{
    v.fix_state = 3;
    v.fix_ref[1] = curve;
    v.fix_end[1] = end;
}

void trace_vertex_already_set(const Vertex_Data& v)
{
    if (v.fix_state != 0) fix_message(Fix_Channel::Trace, "Vertex already set %d", v.fix_ref[0]);
}

// Stops silently once room rows are written, so a result equal to room can mean that more edges
// exist.
int face_edge_rows(const Fix_Context& c, int face, int* rows, int room)
{
    const Face_Edge_Map& f = c.face_data[face];
    int n = 0;
    for (int i = 0; i < f.nentries && n < room; ++i)
        if (f.edge_index[i] >= 0) rows[n++] = f.edge_index[i];
    return n;
}

// With three shared edges of which the second fails, all three are still tried, one refit message
// appears and the result is -1.
int refit_shared_edges(const Fix_Context& c, int face, int surface, int neighbour,
                       const Shared_Edge_Text& text, const std::function<int(int)>& refit)
{
    const Face_Edge_Map& f = c.face_data[face];
    bool found = false, failed = false;
    for (int i = 0; i < f.nentries; ++i) {
        const int row = f.edge_index[i];
        if (row < 0 || edge_other_surface(c.edge_data[row], surface) != neighbour) continue;
        found = true;
        if (refit(row) != 0) {
            failed = true;
            fix_message(text.refit_channel, text.refit, c.edge_data[row].edge);
        }
    }
    if (!found) {
        fix_message(text.location_channel, "%s", text.location);
        return -1;
    }
    return failed ? -1 : 0;
}

// The new arc passes to the slot, which frees the pcurve; when the curve is no pcurve or no arc
// fits, the slot stays as it was.
void pcurve_edge_as_arc(GCO_Block* block, int curve, double tol)
{
    GCO_Conic* arc = nullptr;
    auto* pc = fixer_record<GCO_Pcurve>(block, curve, GCO_PCURVE);
    if (pc && pcurve_to_arc(pc, tol, &arc) == 0) replace_slot_record(block, curve, GCO_CONIC, arc);
}

void trace_edge_refit(GCO_Block* block, int curve, const GCO_Conic* fresh, const char* name)
{
    if (!fix_solid_debug) return;
    int type = 0;
    void* old = curve_record(block, curve, &type);
    if (type == GCO_CONIC && conics_equal(static_cast<GCO_Conic*>(old), fresh, 1e-8) == 1) return;
    fix_message(Fix_Channel::Trace, "srev %s original edge", name);
    print_curve(block->gco_data, curve);
    fix_message(Fix_Channel::Trace, "srev %s modded edge", name);
    print_conic(fresh);
}

void reverse_curve_record(void* curve, int type)
{
    switch (type) {
    case GCO_CONIC: reverse_conic(reinterpret_cast<GCO_Conic**>(&curve)); break;
    case GCO_STRING: reverse_string(reinterpret_cast<GCO_String**>(&curve)); break;
    case GCO_PCURVE: reverse_pcurve(reinterpret_cast<GCO_Pcurve**>(&curve)); break;
    default: break;
    }
}

void print_curve_record(void* curve, int type)
{
    switch (type) {
    case GCO_CONIC: print_conic(static_cast<GCO_Conic*>(curve)); break;
    case GCO_STRING: print_string(static_cast<GCO_String*>(curve)); break;
    case GCO_PCURVE: print_pcurve(static_cast<GCO_Pcurve*>(curve)); break;
    default: break;
    }
}

// The third column of orient is the conic's normal: normals (0,0,1) and (0,0,-1) give dir = -1 and
// a reversal, while dir = 0 leaves the circle alone. The vertex matters only for an old curve that
// is no conic. If the slot holds no curve, type stays 0 and the tangent branch returns false. Call
// this before the slot is replaced.
bool orient_like_curve(const Fix_Context& c, int curve, int vertex_row, GCO_Conic** fresh)
{
    int type = 0;
    void* old = curve_record(c.block, curve, &type);
    double dir = 0.0;
    if (type == GCO_CONIC) {
        const Mat3& a = (*fresh)->orient;
        const Mat3& b = static_cast<GCO_Conic*>(old)->orient;
        dir = a.m[0][2] * b.m[0][2] + a.m[1][2] * b.m[1][2] + a.m[2][2] * b.m[2][2];
    } else {
        const GCO_Vertex* v = vertex_of_row(c, vertex_row);
        Vec3 foot, T_old, T_new;
        double t;
        if (!v || curve_tangent_at(c.block, curve, v->org, &foot, &t, &T_old) != 0 ||
            record_tangent_at(*fresh, GCO_CONIC, v->org, &foot, &t, &T_new) != 0)
            return false;
        dir = T_old.x * T_new.x + T_old.y * T_new.y + T_old.z * T_new.z;
    }
    if (dir < 0.0) reverse_conic(fresh);
    return true;
}

std::vector<int> face_dependencies(const surface_constraints& r, bool (*takes_head)(int, int))
{
    std::vector<int> list;
    list.reserve(r.nconstraint);
    for (int b = 0; b < r.nbefore; ++b)
        for (int k = 0; k < r.fconstraint; ++k) {
            const constraint_item& item = r.constraints[k];
            if (item.face_id != r.beforelist[b] || item.type == CONSTRAINT_POINT) continue;
            // The list holds indices into r.constraints. Pushing first means that list[0] exists
            // even for the first item, which is then compared with itself. A displaced head goes
            // to the back, not to second place: from 7, 4 a winning 9 gives 9, 4, 7.
            list.push_back(k);
            if (takes_head(item.type, r.constraints[list[0]].type))
                std::swap(list.front(), list.back());
        }
    return list;
}

// The points end up as the tail of the list: after two face entries, three points take places 2 to
// 4. *points is counted up, not reset, so the caller starts it at 0.
int point_dependencies(const Fix_Context& c, const surface_constraints& r, std::vector<int>* list,
                       int* points, const Point_Hook& other)
{
    int result = 0;
    for (int k = 0; k < r.nconstraint; ++k) {
        const constraint_item& item = r.constraints[k];
        if (item.type != CONSTRAINT_POINT) continue;
        list->push_back(k);
        ++*points;
        // For a point constraint face_id is a row of vertex_data; a negative one is listed and
        // counted, but there is no vertex to look up.
        if (item.face_id < 0) continue;
        const int state = c.vertex_data[item.face_id].fix_state;
        if (state == 1 && item.iso_type == POINT_ON_CURVE)
            result = apply_vertex_constraint_type1(c.block, item, c.vertex_data);
        else if (other && other(item, k, state, &result))
            continue;
        else if (state < 3)
            fix_message(Fix_Channel::Trace, "point constraint ctype %d itype %d", state,
                        item.iso_type);
    }
    return result;
}
