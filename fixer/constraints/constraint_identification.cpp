/*
 * Builds one face's constraint record in two phases, first along its edges and then at its
 * vertices. The per-kind entry points differ only in the surface kind and pair rule given to
 * identify_as, which packs the arguments into an Identify for identify_kind. Edge entries come
 * first and are counted in fconstraint, so that index separates them from the vertex entries
 * behind them. Both phases extend the caller's group list, and the vertex phase checks it for
 * surfaces the edge phase has already brought in.
 */
#include "fixer/constraints/constraint_identification.h"

#include <algorithm>
#include <vector>

#include "fixer/constraints/constraint_pair_rules.h"
#include "geometry/topology/fixer_access.h"
#include "fixer/core/fixer_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// More than this many surfaces or edges at a vertex call for a vertex constraint.
constexpr int kVertexSurfaces = 3;

using Pair_Rule = void (*)(const Edge_Pair&, constraint_item*);

// One identification call.
struct Identify {
    GCO_Block* block;
    int face_id;
    // The tolerance after raised_tolerance, not the caller's raw value; pair_of hands it on in
    // each Edge_Pair.
    double x;
    surface_constraints* r;
    Edge_Data* edge_data;
    Vertex_Data* vertex_data;
    Face_Edge_Map* face_data;
    int nfaces;
    // The face's own row; its edge_index runs parallel to the face's edgeptr, so one index reads
    // both.
    Face_Edge_Map* entry;
    int* group;
    // Points at the caller's counter, so appended faces show up there directly.
    int* group_count;
};

const char* kind_name(int type)
{
    switch (type) {
    case GCO_PSURFACE: return "psurf";
    case GCO_TCYLINDER: return "tcyl";
    case GCO_SREVOLUTION: return "srev";
    case GCO_PLANE: return "plane";
    case GCO_CYLINDER: return "cylinder";
    case GCO_CONE: return "cone";
    default: return "default";
    }
}

bool in_group(const int* group, int count, int face)
{
    return std::find(group, group + count, face) != group + count;
}

void join_group(Identify& id, int face)
{
    // Refuses -1 (no face on the surface), a face already listed, and a full list; the last test
    // keeps the write below inside the array.
    if (face < 0 || in_group(id.group, *id.group_count, face) || *id.group_count >= id.nfaces)
        return;
    id.group[(*id.group_count)++] = face;
}

// The face's entries that name an edge, in order.
std::vector<int> real_edges(const GCO_Face* face)
{
    // A position in this list is the k used for Edge_Pair and find_neighbour_face_edge. With
    // edgeptr {5, 0, 7} the list is {5, 7}, so edge 7 has k = 1 although its entry index is 2.
    std::vector<int> edges;
    if (!face) return edges;
    const int n = static_cast<int>(face_entry_count(face));
    for (int i = 0; i < n; ++i)
        if (face->edgeptr[i] > 0) edges.push_back(face->edgeptr[i]);
    return edges;
}

bool boundary_form(int form)
{
    // Relies on the boundary forms being numbered without a gap between these two enumerators.
    return form >= EDGE_SIDE_UMIN && form <= EDGE_SIDE_VMAX;
}

// A near-tangent edge counts only if it lies on a boundary of a psurface; each side's form is
// therefore tested together with that same side's surface kind.
bool tangent_edge(GCO_Block* block, const Edge_Pair& p, int kind)
{
    const int c = p.edge->edge_class;
    if (c == EDGE_TANGENT) return true;
    if (c != EDGE_NEAR_TANGENT) return false;
    if (fixer_slot_type(block, p.other) == GCO_PSURFACE && boundary_form(p.other_form)) return true;
    return kind == GCO_PSURFACE && boundary_form(p.own_form);
}

void report_edge_vertices(const Identify& id, const Edge_Pair& p, bool tangent, int kind)
{
    for (const int row : {p.edge->start_vertex, p.edge->end_vertex}) {
        if (row < 0) continue;
        const Vertex_Data& v = id.vertex_data[row];
        // Psurfaces count here, unlike in add_vertex_constraints, so a reported vertex need not
        // get a constraint.
        if (v.nsurfs <= kVertexSurfaces) continue;
        if (tangent)
            print_debug_message("parallel edge vertex has %d surfaces\n", v.nsurfs);
        else if (kind == GCO_PSURFACE)
            print_debug_message("surface %d edge %d non-parallel edge vertex %d has %d surfaces\n",
                                p.surface, p.edge->edge, v.vertex, v.nsurfs);
        else
            print_debug_message("non-parallel edge vertex has %d surfaces\n", v.nsurfs);
    }
}

Edge_Pair pair_of(const Identify& id, const Edge_Data& e, int k)
{
    Edge_Pair p{id.block, id.face_id, id.r->surf_gco_id, -1, &e, id.vertex_data, k, 0, 0, 0.0,
                0.0,      id.x};
    // Turns the edge's two sides into own and other. For a face on surface 30 and an edge with
    // surface1 = 12 and surface2 = 30, other becomes 12 and own_form comes from side2.
    const bool first = e.surface1 == p.surface;
    p.other = first ? e.surface2 : e.surface1;
    p.own_form = first ? e.side1 : e.side2;
    p.other_form = first ? e.side2 : e.side1;
    p.own_iso = first ? e.side_value1 : e.side_value2;
    p.other_iso = first ? e.side_value2 : e.side_value1;
    return p;
}

// A tangent edge towards a surface not met before: a new entry.
void add_edge_constraint(Identify& id, const Edge_Pair& p, int kind, Pair_Rule rule)
{
    // May be -1: join_group then ignores it, but the entry is still recorded with face_id -1.
    const int face = first_face_on_surface(id.block, id.face_data, id.nfaces, p.other);
    join_group(id, face);
    constraint_item* item = append_constraint(id.r);
    if (!item) return;
    item->surf_gco_id = p.other;
    item->face_id = face;
    rule(p, item);
    // Raised only once the entry exists, because has_vertex_constraint starts its scan at this
    // index.
    ++id.r->fconstraint;
    if (!fix_solid_debug) return;
    print_debug_message("parallel int type %d of %s %d with %s %d form %d %d", item->type,
                        kind_name(kind), p.surface, kind_name(fixer_slot_type(id.block, p.other)),
                        p.other, p.own_form, p.other_form);
    print_debug_message(" error %.10f\n", p.edge->surface_gap);
}

int identify_kind(Identify& id, int kind, Pair_Rule rule)
{
    const GCO_Face* face = fixer_face(id.block, id.face_id);
    const std::vector<int> edges = real_edges(face);
    int slots = 0, sum = 0;
    count_face_vertex_slots(id.block, id.face_id, &slots, &sum);
    const int e = static_cast<int>(edges.size());
    // Sized before any entry is appended. Four edges and one start vertex with five curves give
    // slots = 1 and room for 1 + 8 = 9. A failed allocation also returns 0, with no entry added.
    if (allocate_constraint_arrays(id.r, slots + 2 * e, 2 * e + slots) != 0) return 0;
    // Surfaces that already have an entry. Tangent edges towards 30, 30 and 12 give two entries,
    // the one for 30 coming from its first tangent edge.
    std::vector<int> met;
    int k = -1;
    for (int i = 0; face && i < id.entry->nentries && i < static_cast<int>(face_entry_count(face));
         ++i) {
        if (face->edgeptr[i] <= 0) continue;
        // Advanced before the row test, so an edge without a table row still takes its number and
        // k stays in step with real_edges.
        ++k;
        const int row = id.entry->edge_index[i];
        if (row < 0) continue;
        const Edge_Pair p = pair_of(id, id.edge_data[row], k);
        const bool tangent = tangent_edge(id.block, p, kind);
        // An edge with the same surface on both sides relates the face to nothing else and is
        // passed over. A non-tangent edge does not enter met, so a later tangent edge to that
        // surface still counts.
        if (tangent && p.other != p.surface &&
            std::find(met.begin(), met.end(), p.other) == met.end()) {
            met.push_back(p.other);
            add_edge_constraint(id, p, kind, rule);
        }
        if (fix_solid_debug) report_edge_vertices(id, p, tangent, kind);
    }
    int count = id.r->nconstraint;
    // A psurface face gets no vertex entries; the vertex phase leaves psurfaces out of its count
    // as well.
    if (kind != GCO_PSURFACE)
        add_vertex_constraints(id.block, id.r, id.edge_data, id.vertex_data, id.face_data,
                               id.nfaces, id.entry, id.group, id.group_count, &count);
    // Whatever was appended beyond the edge entries: 5 entries with fconstraint 3 leave 2.
    id.r->pconstraint = id.r->nconstraint - id.r->fconstraint;
    return 0;
}

double raised_tolerance(double tol)
{
    // With units_factor 1000 the floor is 1e-7, so 1e-8 is raised to it and 1e-5 stays. The sign
    // test also avoids dividing by zero.
    const double floor = units_factor > 0.0 ? 1e-4 / units_factor : 1e-4;
    return std::max(tol, floor);
}

int identify_as(int kind, Pair_Rule rule, GCO_Block* block, int face_id, double tol,
                surface_constraints* record, Edge_Data* edge_data, Vertex_Data* vertex_data,
                Face_Edge_Map* face_data, int nfaces, Face_Edge_Map* face_entry, int* group,
                int* group_count)
{
    // Positional, so it must follow the member order of Identify; swapping face_data with
    // face_entry, or group with group_count, would still compile.
    Identify id{block,     face_id,    raised_tolerance(tol),
                record,    edge_data,  vertex_data,
                face_data, nfaces,     face_entry,
                group,     group_count};
    return identify_kind(id, kind, rule);
}

} // namespace

int first_face_on_surface(GCO_Block* block, const Face_Edge_Map* face_data, int nfaces, int surface)
{
    // The lowest row wins, so a surface with several faces yields the same row each time, which
    // lets join_group recognise it as a duplicate.
    for (int f = 0; f < nfaces; ++f)
        if (fixer_face_surface(block, face_data[f].face) == surface) return f;
    return -1;
}

// The record's surface kind is not checked here; a direct caller must choose the matching
// function, as identify_surface_constraints does.
int identify_srev_constraints(GCO_Block* block, int face_id, double tol,
                              surface_constraints* record, Edge_Data* edge_data,
                              Vertex_Data* vertex_data, Face_Edge_Map* face_data, int nfaces,
                              Face_Edge_Map* face_entry, int* group, int* group_count)
{
    return identify_as(GCO_SREVOLUTION, srev_pair_rule, block, face_id, tol, record, edge_data,
                       vertex_data, face_data, nfaces, face_entry, group, group_count);
}

int identify_tcyl_constraints(GCO_Block* block, int face_id, double tol,
                              surface_constraints* record, Edge_Data* edge_data,
                              Vertex_Data* vertex_data, Face_Edge_Map* face_data, int nfaces,
                              Face_Edge_Map* face_entry, int* group, int* group_count)
{
    return identify_as(GCO_TCYLINDER, tcyl_pair_rule, block, face_id, tol, record, edge_data,
                       vertex_data, face_data, nfaces, face_entry, group, group_count);
}

int identify_plane_constraints(GCO_Block* block, int face_id, double tol,
                               surface_constraints* record, Edge_Data* edge_data,
                               Vertex_Data* vertex_data, Face_Edge_Map* face_data, int nfaces,
                               Face_Edge_Map* face_entry, int* group, int* group_count)
{
    return identify_as(GCO_PLANE, plane_pair_rule, block, face_id, tol, record, edge_data,
                       vertex_data, face_data, nfaces, face_entry, group, group_count);
}

// The psurface kind also changes the shared path: a near-tangent edge may qualify through the
// face's own side, and the vertex phase is skipped.
int identify_psurf_constraints(GCO_Block* block, int face_id, double tol,
                               surface_constraints* record, Edge_Data* edge_data,
                               Vertex_Data* vertex_data, Face_Edge_Map* face_data, int nfaces,
                               Face_Edge_Map* face_entry, int* group, int* group_count)
{
    return identify_as(GCO_PSURFACE, psurf_pair_rule, block, face_id, tol, record, edge_data,
                       vertex_data, face_data, nfaces, face_entry, group, group_count);
}

int identify_surface_constraints(GCO_Block* block, int face_id, double tol,
                                 surface_constraints* record, Edge_Data* edge_data,
                                 Vertex_Data* vertex_data, Face_Edge_Map* face_data, int nfaces,
                                 Face_Edge_Map* face_entry, int* group, int* group_count)
{
    using Identifier = int (*)(GCO_Block*, int, double, surface_constraints*, Edge_Data*,
                               Vertex_Data*, Face_Edge_Map*, int, Face_Edge_Map*, int*, int*);
    Identifier run = nullptr;
    // The kind is read from the record, not from face_id, so surf_gco_id must be set before the
    // call.
    switch (fixer_slot_type(block, record->surf_gco_id)) {
    case GCO_PSURFACE: run = identify_psurf_constraints; break;
    case GCO_TCYLINDER: run = identify_tcyl_constraints; break;
    case GCO_SREVOLUTION: run = identify_srev_constraints; break;
    case GCO_PLANE: run = identify_plane_constraints; break;
    // Leaves before any allocation, so for cylinders and cones, among others, record and group
    // stay as they were.
    default: return 0;
    }
    return run(block, face_id, tol, record, edge_data, vertex_data, face_data, nfaces, face_entry,
               group, group_count);
}

int find_neighbour_face_edge(GCO_Block* block, int face_id, int k, int* neighbour_face,
                             int* position)
{
    const std::vector<int> edges = real_edges(fixer_face(block, face_id));
    if (k < 0 || k >= static_cast<int>(edges.size())) return -1;
    const GCO_Edge* e = fixer_edge(block, edges[k]);
    // Edges with one face or more than two have no single neighbour.
    if (!e || e->nface != 2) return -1;
    // If both sides name this face, the neighbour is the face itself and the position found is the
    // edge's first entry in it.
    const int other = e->faceid[0] == face_id ? e->faceid[1] : e->faceid[0];
    const GCO_Face* f = fixer_face(block, other);
    if (!f) return -1;
    const int n = static_cast<int>(face_entry_count(f));
    for (int i = 0; i < n; ++i)
        if (f->edgeptr[i] == edges[k]) {
            *neighbour_face = other;
            *position = i;
            return 0;
        }
    return -1;
}

void count_face_vertex_slots(GCO_Block* block, int face_id, int* n, int* sum)
{
    *n = *sum = 0;
    const GCO_Face* face = fixer_face(block, face_id);
    if (!face) return;
    const int entries = static_cast<int>(face_entry_count(face));
    for (int i = 0; i < entries; ++i) {
        const GCO_Edge* e = face->edgeptr[i] > 0 ? fixer_edge(block, face->edgeptr[i]) : nullptr;
        if (!e) continue;
        // Taking only the start vertex in loop direction visits each corner of a closed loop once
        // instead of twice.
        const GCO_Vertex* v =
            fixer_vertex(block, face->direction[i] < 0 ? e->vertid[1] : e->vertid[0]);
        // A vertex with 3 curves is skipped; one with 5 adds 1 to n and 3 to sum.
        if (!v || v->ncurves <= kVertexSurfaces) continue;
        ++*n;
        *sum += v->ncurves - 2;
    }
}

namespace {

bool has_vertex_constraint(const surface_constraints& r, int row)
{
    // Neighbouring edges share a vertex, so the same row comes up repeatedly. For this entry type
    // face_id holds a vertex row, hence the type test.
    for (int j = r.fconstraint; j < r.nconstraint; ++j)
        if (r.constraints[j].type == CONSTRAINT_VERTEX && r.constraints[j].face_id == row)
            return true;
    return false;
}

int non_psurface_count(GCO_Block* block, const Vertex_Data& v)
{
    int n = 0;
    // The capacity bound keeps the reads inside the surface list should nsurfs be larger.
    for (int k = 0; k < v.nsurfs && k < v.capacity; ++k)
        if (fixer_slot_type(block, v.surfaces[k]) != GCO_PSURFACE) ++n;
    return n;
}

// Compares surfaces, not face rows, so any listed face on the surface is enough to represent it.
bool group_on_surface(GCO_Block* block, const Face_Edge_Map* face_data, const int* group, int count,
                      int surface)
{
    for (int g = 0; g < count; ++g)
        if (fixer_face_surface(block, face_data[group[g]].face) == surface) return true;
    return false;
}

} // namespace

// Must run after the edge entries are complete, since the duplicate test assumes fconstraint is
// final.
void add_vertex_constraints(GCO_Block* block, surface_constraints* record, Edge_Data* edge_data,
                            Vertex_Data* vertex_data, Face_Edge_Map* face_data, int nfaces,
                            Face_Edge_Map* face_entry, int* group, int* group_count, int* count)
{
    for (int i = 0; i < face_entry->nentries; ++i) {
        const int row = face_entry->edge_index[i];
        if (row < 0) continue;
        for (const int vrow : {edge_data[row].start_vertex, edge_data[row].end_vertex}) {
            if (vrow < 0) continue;
            const Vertex_Data& v = vertex_data[vrow];
            // The plain count comes first and spares the type lookups. Five surfaces of which two
            // are psurfaces leave three, which is not enough; four would qualify.
            if (v.nsurfs <= kVertexSurfaces || non_psurface_count(block, v) <= kVertexSurfaces ||
                has_vertex_constraint(*record, vrow))
                continue;
            for (int s = 0; s < v.nsurfs && s < v.capacity; ++s) {
                const int surface = v.surfaces[s];
                // Tested against the group as it grows, so a surface added for one vertex is not
                // added again for the next.
                if (fixer_slot_type(block, surface) == GCO_PSURFACE ||
                    group_on_surface(block, face_data, group, *group_count, surface))
                    continue;
                const int face = first_face_on_surface(block, face_data, nfaces, surface);
                if (face < 0 || *group_count >= nfaces) continue;
                group[(*group_count)++] = face;
                if (fix_solid_debug)
                    print_debug_message("Add vertex face surface %d constraint to face list\n",
                                        surface);
            }
            constraint_item* item = append_constraint(record);
            // Ends the whole pass, not just this vertex; faces already appended stay in the group
            // and *count is not updated.
            if (!item) return;
            item->type = CONSTRAINT_VERTEX;
            item->surf_gco_id = v.vertex;
            // A vertex row, not a face row: code reading face_id must look at the type first.
            item->face_id = vrow;
            if (fix_solid_debug)
                print_debug_message("Add vertex %d constraint(%d) to face %d\n", v.vertex,
                                    record->nconstraint - 1, record->surf_gco_id);
        }
    }
    *count = record->nconstraint;
}
