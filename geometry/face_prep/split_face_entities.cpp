/*
 * Builds the parts needed to cut a closed surface's parameter box at its mid values into cells:
 * surface copies, boundary curves, edges and vertices. Everything rests on one numbering: six
 * lines, odd codes for constant u and even for constant v, four cells and four corner slots. The
 * table functions turn a line, corner or free edge into the next side of a cell and its
 * parameters, and the creating functions turn those into records. New records go through
 * find_free_gco_slot, which shares the search start and the running entity count with its callers
 * and may grow the block.
 */
#include "geometry/face_prep/split_face_entities.h"

#include <algorithm>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/relations.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_split/split_slots.h"
#include "geometry/splines/uv_primitives.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/edits/surface_range_trims.h"
#include "geometry/topology/entity_list_copy.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"

// The order is fixed by the line codes: umin 1, vmin 2, umid 3, vmid 4, umax 5, vmax 6. For a box
// 0..4 by 0..2 the middle lines are u = 2 and v = 1.
Split_Lines make_split_lines(const UvBox& b)
{
    return Split_Lines{b.umin, b.vmin, 0.5 * (b.umin + b.umax), 0.5 * (b.vmin + b.vmax),
                       b.umax, b.vmax};
}

// Codes are not checked: anything outside 1 to 5 yields vmax.
double split_line_value(const Split_Lines& l, int code)
{
    switch (code) {
    case 1: return l.umin;
    case 2: return l.vmin;
    case 3: return l.umid;
    case 4: return l.vmid;
    case 5: return l.umax;
    default: return l.vmax;
    }
}

// Returns the first slot from search_start that has no header or whose type byte is negative when
// read as signed, else appends one. The slot still counts as free on return, so the caller must
// give it a header before searching again or it gets the same slot twice.
int find_free_gco_slot(GCO_Block* block, int search_start, int* num_ents)
{
    for (int id = std::max(search_start, 0); id < *num_ents && id < block->max_ents; ++id) {
        GCO_Data& s = block->gco_data[id];
        if (s.header != nullptr && static_cast<int8_t>(s.header->entity_type) >= 0) continue;
        if (s.attributes != nullptr) free_attributes(&s.attributes);
        if (s.relations != nullptr) free_relations(&s.relations);
        return id;
    }
    // Appended: the block grows rather than letting a caller write past it.
    const int id = *num_ents;
    // Growing may move the slot array, so references into block->gco_data taken before this call
    // must not be used after it.
    if (room_for_slots(block, id, 1) != 0) return -1;
    *num_ents = id + 1;
    if (block->num_ents < *num_ents) block->num_ents = *num_ents;
    return id;
}

namespace {

struct Cell_Side {
    int line;
    bool rising; // walking with the line parameter
};

// The four sides of a cell counter-clockwise from its bottom.
bool cell_sides(int cell, Cell_Side sides[4])
{
    // Cells 1 and 2 are the low-v pair, 3 and 4 the high-v pair; even cells lie on the high-u
    // side. Cell 1, for example, runs vmin, umid, vmid, umin.
    static const Cell_Side table[4][4] = {
        {{2, true}, {3, true}, {4, false}, {1, false}},
        {{2, true}, {5, true}, {4, false}, {3, false}},
        {{4, true}, {3, true}, {6, false}, {1, false}},
        {{4, true}, {5, true}, {6, false}, {3, false}},
    };
    if (cell < 1 || cell > 4) return false;
    for (int k = 0; k < 4; ++k) sides[k] = table[cell - 1][k];
    return true;
}

// Corner slot of a grid point given by one u line and one v line.
int corner_slot_of(int u_line, int v_line)
{
    // Only the middle lines count, so umin and umax give the same slot, as do vmin and vmax: the
    // two sides of a seam share their corners. Slot 3 is the centre, (umid, vmid).
    const bool umid = u_line == 3, vmid = v_line == 4;
    return (umid ? 1 : 0) + (vmid ? 2 : 0);
}

} // namespace

int next_cell_corner(const Split_Lines& lines, int line, int cell, int* next_line, double* p_this,
                     int* corner_slot, double* p_next)
{
    Cell_Side sides[4];
    if (!cell_sides(cell, sides)) return -1;
    for (int k = 0; k < 4; ++k) {
        if (sides[k].line != line) continue;
        const Cell_Side next = sides[(k + 1) % 4];
        // The corner is where this side meets the next: this side's parameter is the next
        // line's value and the next side's parameter this line's value.
        *next_line = next.line;
        *p_this = split_line_value(lines, next.line);
        *p_next = split_line_value(lines, line);
        // Sides alternate between u and v lines, so one of the two is always the u line; this only
        // puts them in argument order.
        const bool u_line = line % 2 == 1;
        *corner_slot = u_line ? corner_slot_of(line, next.line) : corner_slot_of(next.line, line);
        return 0;
    }
    return -1;
}

// The curve runs from p0 to p1 as given, so swapping them reverses it.
void boundary_line_uv_curve(double p0, double p1, int line, const Split_Lines& lines,
                            GCO_Pcurve** out)
{
    const double c = split_line_value(lines, line);
    if (line % 2 == 1)
        create_uv_line_pcurve(c, p0, c, p1, out);
    else
        create_uv_line_pcurve(p0, c, p1, c, out);
}

// Given a free edge walked from corner a to b, with s 1 for rising and -1 for falling parameter,
// finds the following side of the cell on its left. The sense is needed because two half lines
// join the same pair of slots: 0 to 1 rising is the vmin side of cell 1, 0 to 1 falling the vmax
// side of cell 4.
int free_edge_corner_step(int a, int b, int s, int* next_corner, int* next_sense, int* cell,
                          int* next_line)
{
    struct Row {
        int a, b, s, next, next_sense, cell, line;
    };
    static const Row rows[16] = {
        {0, 1, 1, 3, 1, 1, 3},   {0, 2, 1, 3, -1, 2, 4},  {1, 0, 1, 2, 1, 2, 5},
        {1, 3, 1, 2, -1, 1, 4},  {2, 0, 1, 1, -1, 4, 6},  {2, 3, 1, 1, 1, 3, 3},
        {3, 1, 1, 0, -1, 3, 6},  {3, 2, 1, 0, 1, 4, 5},   {0, 1, -1, 3, -1, 4, 3},
        {0, 2, -1, 3, 1, 3, 4},  {1, 0, -1, 2, -1, 3, 1}, {1, 3, -1, 2, 1, 4, 4},
        {2, 0, -1, 1, 1, 1, 2},  {2, 3, -1, 1, -1, 2, 3}, {3, 1, -1, 0, 1, 2, 2},
        {3, 2, -1, 0, -1, 1, 1},
    };
    for (const Row& r : rows)
        if (r.a == a && r.b == b && r.s == s) {
            *next_corner = r.next;
            *next_sense = r.next_sense;
            *cell = r.cell;
            *next_line = r.line;
            return 0;
        }
    print_error_message("Error in corner trace for free edge\n");
    return -1;
}

int free_edge_side_by_corners(const Split_Lines& l, int from, int to, int s, int* line, double* p0,
                              double* p1)
{
    struct Row {
        int from, to, s, line;
        double Split_Lines::*start;
        double Split_Lines::*end;
    };
    using L = Split_Lines;
    static const Row rows[16] = {
        {0, 1, 1, 2, &L::umin, &L::umid},  {0, 2, 1, 5, &L::vmin, &L::vmid},
        {1, 0, 1, 2, &L::umid, &L::umax},  {1, 3, 1, 3, &L::vmin, &L::vmid},
        {2, 0, 1, 5, &L::vmid, &L::vmax},  {2, 3, 1, 4, &L::umin, &L::umid},
        {3, 1, 1, 3, &L::vmid, &L::vmax},  {3, 2, 1, 4, &L::umid, &L::umax},
        {0, 1, -1, 6, &L::umax, &L::umid}, {0, 2, -1, 1, &L::vmax, &L::vmid},
        {1, 0, -1, 6, &L::umid, &L::umin}, {1, 3, -1, 3, &L::vmax, &L::vmid},
        {2, 0, -1, 1, &L::vmid, &L::vmin}, {2, 3, -1, 4, &L::umax, &L::umid},
        {3, 1, -1, 3, &L::vmid, &L::vmin}, {3, 2, -1, 4, &L::umid, &L::umin},
    };
    for (const Row& r : rows)
        if (r.from == from && r.to == to && r.s == s) {
            *line = r.line;
            *p0 = l.*r.start;
            *p1 = l.*r.end;
            return 0;
        }
    print_error_message("Error in edge location for free edge\n");
    return -1;
}

// Translates vertex ids into corner slots first. When a vertex fills several slots the lowest one
// wins, and two ends falling on one slot are an error because no side can be chosen.
int free_edge_side(const int32_t* corners, int start_vertex, int end_vertex, int s,
                   const Split_Lines& lines, double* p0, double* p1, int* line)
{
    int from = -1, to = -1;
    for (int k = 0; k < 4; ++k) {
        if (corners[k] == start_vertex && from < 0) from = k;
        if (corners[k] == end_vertex && to < 0) to = k;
    }
    if (from < 0 || to < 0 || from == to) {
        print_error_message("Error in definition of free edge\n");
        return -1;
    }
    return free_edge_side_by_corners(lines, from, to, s, line, p0, p1);
}

// A reused header keeps its own layer; the layer argument matters only when a header has to be
// made.
bool set_split_slot_header(GCO_Block* block, int id, int entity_type, int layer)
{
    GCO_Data& s = block->gco_data[id];
    if (s.header != nullptr) {
        s.header->entity_type = static_cast<uint8_t>(entity_type);
        return true;
    }
    s.header = split_entity_header(entity_type, layer);
    return s.header != nullptr;
}

namespace {

int slot_layer(GCO_Block* block, int id)
{
    return block->gco_data[id].header != nullptr ? block->gco_data[id].header->layer_number : 0;
}

// Planes are refused along with non-surfaces, so copy_surface_for_cell returns -1 for them.
bool surface_kind_copied(int type)
{
    return gco_type_is_surface(type) && type != GCO_PLANE;
}

} // namespace

// Closure 1 cuts in u, 2 in v and 3 in both; an uncut direction keeps its full range and a zero
// offset. Cell 2 with closure 1 gets u from umid to umax and offset (umid, 0).
int copy_surface_for_cell(GCO_Block* block, int cell, int closure, const Split_Lines& l,
                          int* search, int* num_ents, int surface_id, int* new_id, double* offset)
{
    const int type = block_entity_type(block, surface_id);
    if (!surface_kind_copied(type)) {
        print_error_message("Failure to copy surface %d for split surface process (type %d)\n",
                            surface_id, type);
        return -1;
    }
    const int id = find_free_gco_slot(block, *search, num_ents);
    if (id < 0) return -1;
    release_gco_slot(&block->gco_data[id]);
    if (copy_gco_slot(block->gco_data[surface_id], &block->gco_data[id]) != 0) return -1;
    // The copy must not carry relations that belong to the source surface.
    if (block->gco_data[id].relations != nullptr) free_relations(&block->gco_data[id].relations);
    const bool cut_u = closure == 1 || closure == 3, cut_v = closure == 2 || closure == 3;
    const bool high_u = cell == 2 || cell == 4, high_v = cell == 3 || cell == 4;
    offset[0] = cut_u ? (high_u ? l.umid : l.umin) : 0.0;
    offset[1] = cut_v ? (high_v ? l.vmid : l.vmin) : 0.0;
    int rc = 0;
    if (cut_u) rc = cut_surface_u_range(block->gco_data, id, offset[0], high_u ? l.umax : l.umid);
    if (rc == 0 && cut_v)
        rc = cut_surface_v_range(block->gco_data, id, offset[1], high_v ? l.vmax : l.vmid);
    if (rc != 0) {
        print_error_message("Error in trimming of split surface\n");
        return -1;
    }
    // Half of a closed range no longer meets itself, so the closed flag goes in each direction
    // that was cut.
    if (type == GCO_PSURFACE) {
        auto* ps = static_cast<GCO_Psurface*>(block->gco_data[id].entity);
        if (cut_u) ps->uclosed = 0;
        if (cut_v) ps->vclosed = 0;
    }
    *new_id = id;
    return 0;
}

int create_vertex_at_curve_start(GCO_Block* block, int* search, int* num_ents, int surface_id,
                                 int solid, const GCO_Pcurve* uv, int* vertex_id)
{
    if (uv == nullptr || uv->points == nullptr || uv->npoints < 1) return -1;
    // The stored points are relative to the curve's origin, which has to be added back before
    // evaluating the surface.
    const double at[2] = {uv->points[0] + uv->origin.x, uv->points[1] + uv->origin.y};
    double P[3];
    // Evaluated before a slot is searched for, so a failure here does not use one up.
    if (eval_surface_pts(block->gco_data, surface_id, 1, at, P) != 0) return -1;
    const int layer = slot_layer(block, surface_id);
    const int id = find_free_gco_slot(block, *search, num_ents);
    if (id < 0 || !set_split_slot_header(block, id, GCO_VERTEX, layer)) return -1;
    GCO_Data& s = block->gco_data[id];
    s.he_id = block->gco_data[surface_id].he_id;
    if (s.attributes != nullptr) free_attributes(&s.attributes);
    if (s.relations != nullptr) free_relations(&s.relations);
    s.entity = create_vertex(2300, P, solid, 0, static_cast<const int32_t*>(nullptr));
    if (s.entity == nullptr) return -1;
    *vertex_id = id;
    return 0;
}

namespace {

// The parameters of the edge's curve from the line parameters: on a cylinder or cone those of the
// two vertices projected onto the curve (their rulings are lines of their own parameter), on
// another string the line parameters normalised over the line's range.
void curve_params(GCO_Block* block, int curve_id, int type, int surface_type, int line,
                  const Split_Lines& l, int v0, int v1, double* p0, double* p1)
{
    if (surface_type == GCO_CYLINDER || surface_type == GCO_CONE) {
        double* ends[2] = {p0, p1};
        const int verts[2] = {v0, v1};
        for (int k = 0; k < 2; ++k) {
            const auto* v =
                static_cast<const GCO_Vertex*>(block_record(block, verts[k], GCO_VERTEX));
            // A bad vertex or a failed projection leaves that end at the line parameter it came in
            // with.
            if (v == nullptr) continue;
            const double Q[3] = {v->org.x, v->org.y, v->org.z};
            double pt[3], t, d;
            if (project_point_to_curve(block->gco_data, curve_id, Q, pt, &t, &d) == 0) *ends[k] = t;
        }
        return;
    }
    if (type == GCO_STRING) {
        // Maps the line's range to 0..1: with v from 0 to 4 on a u line, a parameter of 1 becomes
        // 0.25. The range must not be empty.
        const double lo = line % 2 == 1 ? l.vmin : l.umin, hi = line % 2 == 1 ? l.vmax : l.umax;
        *p0 = (*p0 - lo) / (hi - lo);
        *p1 = (*p1 - lo) / (hi - lo);
    }
}

} // namespace

// Makes the iso curve of the line, trims it to p0..p1, turns it to run from p0 to p1, then makes
// the edge from v0 to v1 on it. The vertices must exist already, as cylinder and cone curves take
// their parameters from them.
int create_boundary_curve_edge(GCO_Block* block, double p0, double p1, int line,
                               const Split_Lines& l, int surface_id, int* search, int* num_ents,
                               int nfaces, int v0, int v1, const int32_t* faces, int* edge_id)
{
    const int layer = slot_layer(block, surface_id);
    const int surface_type = block_entity_type(block, surface_id);
    int type = 0;
    void* curve = nullptr;
    if (extract_iso_curve(block->gco_data, surface_id, line % 2 == 1 ? 1 : 2,
                          split_line_value(l, line), 0, &type, &curve) != 0) {
        print_error_message("Error in generation of surface edge curve\n");
        return -1;
    }
    const int cid = find_free_gco_slot(block, *search, num_ents);
    if (cid < 0 || !set_split_slot_header(block, cid, type, layer)) {
        // Until it is stored in a slot the curve belongs to this function, so it is freed here.
        free_entity_record(type, &curve);
        return -1;
    }
    block->gco_data[cid].entity = curve;
    block->gco_data[cid].he_id = 0;
    // Needs the curve in its slot already, because the projection looks it up by id.
    curve_params(block, cid, type, surface_type, line, l, v0, v1, &p0, &p1);
    if (trim_curve_to_range(block->gco_data, cid, std::min(p0, p1), std::max(p0, p1)) != 0) {
        print_error_message("Error in trim of surface edge curve\n");
        return -1;
    }
    // The trim takes its limits in ascending order and loses the direction, which is restored
    // here.
    if (p0 > p1) reverse_curve(&block->gco_data[cid]);
    // Taken after the curve's slot and before the edge's, so that an edge id at or above it means
    // an appended slot. Only such a slot gets he_id 1 below; a reused one keeps its value.
    const int before = *num_ents;
    const int eid = find_free_gco_slot(block, *search, num_ents);
    if (eid < 0 || !set_split_slot_header(block, eid, GCO_EDGE, layer)) return -1;
    const int32_t verts[2] = {v0, v1};
    const int32_t none[2] = {-1, -1};
    block->gco_data[eid].entity = create_edge(2200, cid, nfaces, faces ? faces : none, verts);
    if (block->gco_data[eid].entity == nullptr) return -1;
    if (eid >= before) block->gco_data[eid].he_id = 1;
    if (face_split_diags) print_info_message("Create curve %d edge %d\n", cid, eid);
    // Done last, once the edge record exists, so the failures above leave the vertices' edge lists
    // unchanged.
    add_vertex_edge(block, v0, eid);
    add_vertex_edge(block, v1, eid);
    *edge_id = eid;
    return 0;
}

// A negative end asks for the vertex where the face's walk enters this use, any other for the one
// where it leaves.
int vertex_at_edge_end(GCO_Block* block, int face_id, int use, int end)
{
    const GCO_Face* f = block_face(block, face_id);
    if (f == nullptr || use < 0 || use >= face_entry_total(f)) return -1;
    const int id = f->edgeptr[use];
    // A negative entry is a vertex rather than an edge, so both ends are that vertex: -7 gives 7.
    if (id < 0) return -id;
    const auto* e = static_cast<const GCO_Edge*>(block_record(block, id, GCO_EDGE));
    if (e == nullptr) return -1;
    const bool along = f->direction[use] >= 1;
    // Against the edge the ends swap: a start request on a use with direction below 1 picks
    // vertid[1].
    return e->vertid[(end < 0) == along ? 0 : 1];
}
