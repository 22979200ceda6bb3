/*
 * Cuts a face on a surface closed in u, v or both along the lines that halve its parameter box, so
 * that the resulting faces lie in one cell apiece. The boundary uses first get a cell, and their
 * ends a line code and parameter where they meet a cell line. Loops are then traced from those
 * codes, and the gaps between uses are closed with new edges along the lines. On a surface closed
 * both ways, edges still lacking a second face seed further faces next to them. Cell_Split carries
 * the state through these steps, and the old record must outlive them because curves and vertices
 * are read from it.
 */
#include "geometry/face_prep/cell_face_assembly.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/face_prep/cell_face_repairs.h"
#include "geometry/face_prep/cell_split_codes.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_split/split_internal_domains.h"
#include "geometry/face_split/split_slots.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Working state of one split. The vectors faces, face_cells and offsets run in parallel: new face
// k has its slot id in faces[k], its cell in face_cells[k] and the shift of its surface copy in
// offsets[2k] and offsets[2k+1].
struct Cell_Split {
    GCO_Block* block;
    int face_id;
    int* search;
    int* num_ents;
    int surfid;
    int layer;
    GCO_Face* old; // the record being split
    Cell_Use_Codes u{};
    // Vertex ids of the four grid corners, -1 until known. The slot is 1 for u = umid plus 2 for v
    // = vmid, so (umin, vmid) is slot 2. On a surface closed both ways umax and vmax share the
    // slots of umin and vmin.
    int32_t corners[4] = {-1, -1, -1, -1};
    // Edges made along cell lines. A record's sense is 1 or -1 while one face uses the edge and
    // becomes 0 once a second face has taken it.
    std::vector<Free_Edge_Record> records{};
    std::vector<int> faces{}, face_cells{};
    std::vector<double> offsets{};
    GCO_Face* pending_first = nullptr; // the first face's record, stored when the split is done
};

// The face being filled and its next use.
struct Face_Build {
    GCO_Face* f;
    int id;
    int next_use;
};

// 1 when the parameter grows along the walk, otherwise -1, also for equal values. Two faces on
// either side of an edge walk it with opposite signs, which is what add_boundary_edge matches on.
int walk_sense(double p0, double p1)
{
    return p0 < p1 ? 1 : -1;
}

// A vertex at the point of line `line` at parameter p (a cell corner); -1 on failure.
int new_corner_vertex(Cell_Split& cs, int line, double p)
{
    const double c = split_line_value(cs.u.lines, line);
    const double uv[2] = {line % 2 == 1 ? c : p, line % 2 == 1 ? p : c};
    double P[3];
    if (eval_surface_pts(cs.block->gco_data, cs.surfid, 1, uv, P) != 0) {
        print_error_message("Error in evaluation of vertex coordinates\n");
        return -1;
    }
    const int id = find_free_gco_slot(cs.block, *cs.search, cs.num_ents);
    if (id < 0 || !set_split_slot_header(cs.block, id, GCO_VERTEX, cs.layer)) return -1;
    cs.block->gco_data[id].he_id = 0;
    cs.block->gco_data[id].entity =
        create_vertex(2300, P, -1, 0, static_cast<const int32_t*>(nullptr));
    return cs.block->gco_data[id].entity != nullptr ? id : -1;
}

// One boundary edge along line from p0 to p1 into the face's next use: an edge the other side
// made between the same vertices is taken against its sense, else a new one is made. end: a
// vertex id given as -id, or a corner slot index.
int add_boundary_edge(Cell_Split& cs, Face_Build& fb, double p0, double p1, int line, int v0,
                      int end)
{
    // The (u,v) curve runs p0 to p1 in this face's own walk, even when the edge below turns out to
    // be an existing one taken with direction -1.
    boundary_line_uv_curve(p0, p1, line, cs.u.lines, &fb.f->edgecurve[fb.next_use]);
    // A negative end is a vertex id and anything else a corner slot, so ids passed this way must
    // be above 0: an id of 0 would read as slot 0.
    int v1 = end < 0 ? -end : cs.corners[end];
    bool created = false;
    if (v1 < 0) {
        v1 = new_corner_vertex(cs, line, p1);
        if (v1 < 0) return -1;
        cs.corners[end] = v1;
        created = true;
    }
    const int s = walk_sense(p0, p1);
    // A vertex made just above cannot be on an existing edge, so the search is skipped for it.
    if (!created)
        for (Free_Edge_Record& r : cs.records) {
            // Vertices alone do not identify an edge on a closed surface. Going from umid on to
            // umax along vmin joins corner 1 to corner 0 with sense 1; the edge from umin to umid
            // has the same two corners reversed, but its sense is also 1, not -1, so it is rightly
            // passed over. A line two codes away, such as 4 for 2, is the parallel line of the
            // other half.
            if (r.start_vertex != v1 || r.end_vertex != v0 || r.sense != -s ||
                std::abs(r.line - line) == 2)
                continue;
            auto* e = static_cast<GCO_Edge*>(block_record(cs.block, r.edge, GCO_EDGE));
            if (e == nullptr) continue;
            fb.f->edgeptr[fb.next_use] = r.edge;
            fb.f->direction[fb.next_use] = -1;
            e->faceid[1] = fb.id;
            e->nface = 2;
            // Sense 0 takes the edge off the free list, so it cannot be given to a third face.
            r.sense = 0;
            ++fb.next_use;
            return 0;
        }
    const int32_t faces[2] = {fb.id, -1};
    int edge = -1;
    if (create_boundary_curve_edge(cs.block, p0, p1, line, cs.u.lines, cs.surfid, cs.search,
                                   cs.num_ents, 1, v0, v1, faces, &edge) != 0)
        return -1;
    fb.f->edgeptr[fb.next_use] = edge;
    fb.f->direction[fb.next_use] = 1;
    // The new edge has one face so far; its record lets the neighbour find it here, or
    // build_free_edge_faces find it later.
    cs.records.push_back(Free_Edge_Record{v0, v1, s, edge, line});
    ++fb.next_use;
    return 0;
}

int walk_dir(int a, int c)
{
    switch (a) {
    case 1:
    case 6: return -1;
    case 2:
    case 5: return 1;
    case 4: return c <= 2 ? -1 : 1;
    default: return c == 1 || c == 3 ? 1 : -1;
    }
}

// Boundary edges from the start point to the end point along the cell boundary, split where
// uses of other cells start on the way.
int build_boundary_edges(Cell_Split& cs, Face_Build& fb, double x0, double x1, int c0, int c1,
                         int v_start, int v_end, int cell)
{
    const Split_Lines& l = cs.u.lines;
    // Starts closer than this to the ends of a stretch count as those ends, which avoids edges of
    // almost no length.
    const double d = 1e-5 * std::max(l.umax - l.umin, l.vmax - l.vmin);
    bool around = cs.u.closure == 3 && c0 == c1 && walk_dir(c0, cell) * (x1 - x0) < 0.0;
    int line = c0, v = v_start;
    double x = x0;
    auto passing_starts = [&](double until) {
        std::vector<int> js;
        const int dir = walk_dir(line, cell);
        for (int j = 0; j < cs.u.n; ++j) {
            const int code = cs.u.start_code[j];
            // Codes that differ by 4 are the two images of one seam (1 and 5 in u, 2 and 6 in v).
            // A use starting on either image meets this stretch at the same parameter, so both
            // count.
            if (cs.u.cells[j] == cell || code <= 0 || !(code == line || std::abs(code - line) == 4))
                continue;
            if (cs.old->edgeptr[j] < 0) continue;
            const double ahead = dir * (cs.u.start_param[j] - x), room = dir * (until - x);
            if (ahead > d && ahead < room - d) js.push_back(j);
        }
        // Sorting by parameter times direction puts the starts in walking order, also when the
        // parameter falls.
        std::sort(js.begin(), js.end(), [&](int a, int b) {
            return dir * cs.u.start_param[a] < dir * cs.u.start_param[b];
        });
        return js;
    };
    // Splits the stretch from x to until at the starts found, so that this face's edges end at the
    // same vertices as those of the neighbour; otherwise the vertex match in add_boundary_edge
    // would fail. The list is built once, from the x on entry, while the loop moves x and v
    // forward.
    auto add_passing = [&](double until) {
        for (int j : passing_starts(until)) {
            const int vj = vertex_at_edge_end(cs.block, cs.face_id, j, -1);
            if (vj < 0 || add_boundary_edge(cs, fb, x, cs.u.start_param[j], line, v, -vj) != 0)
                return false;
            x = cs.u.start_param[j];
            v = vj;
        }
        return true;
    };
    // One turn per corner; a cell has four sides, so a full round takes four turns and a walk that
    // has not reached c1 by then fails below.
    for (int turns = 0; (line != c1 || around) && turns < 4; ++turns) {
        int next_line = 0, slot = 0;
        double p_corner = 0.0, p_next = 0.0;
        if (next_cell_corner(l, line, cell, &next_line, &p_corner, &slot, &p_next) != 0) return -1;
        if (!add_passing(p_corner) || add_boundary_edge(cs, fb, x, p_corner, line, v, slot) != 0)
            return -1;
        // add_boundary_edge has filled the slot by now if the corner had no vertex. The corner has
        // parameter p_corner on the old line and p_next on the new one.
        v = cs.corners[slot];
        line = next_line;
        x = p_next;
        // Cleared after the first corner, so that the walk stops when it comes back to c1.
        around = false;
    }
    if (line != c1) return -1;
    if (!add_passing(x1)) return -1;
    return add_boundary_edge(cs, fb, x, x1, line, v, -v_end);
}

// The vertex at the end (end 1) or start (end -1) of a null-geometry use, which has none of its
// own: that of the loop use it continues from (or into), over further null-geometry uses; else
// that of the nearest real edge before (or after) it in its domain of the split face.
int null_use_vertex(const Cell_Split& cs, const std::vector<int>& loop, int i, int end)
{
    const int n = static_cast<int>(loop.size());
    // For end 1 the search steps back through the loop, for end -1 forward. A null-geometry use
    // shrinks to one point, so the vertex where its neighbour ends or starts is also its own.
    for (int step = 1, at = i; step < n; ++step) {
        const int from = loop[at], to = loop[(at - end + n) % n];
        // A gap along the cell boundary between the two: they do not meet.
        if (cs.u.end_code[end > 0 ? to : from] > 0) break;
        if (cs.old->edgeptr[to] != 0) return vertex_at_edge_end(cs.block, cs.face_id, to, end);
        at = (at - end + n) % n;
    }
    const GCO_Face* f = cs.old;
    int D = 0, pos = 0;
    if (!face_entry_domain(f, loop[i], &D, &pos)) return -1;
    const int d0 = face_domain_start(f, D), m = f->nedges[D];
    for (int step = 1; step < m; ++step) {
        // The second modulo brings a negative remainder back into range: pos 0, step 1 and end 1
        // with m = 5 gives 4, the last use of the domain.
        const int k = d0 + ((pos - end * step) % m + m) % m;
        if (f->edgeptr[k] > 0) return vertex_at_edge_end(cs.block, cs.face_id, k, end);
    }
    return -1;
}

// The vertex at the end (end 1) or start (end -1) of loop use loop[i]; when none can be found,
// a new one at its curve start.
int use_end_vertex(Cell_Split& cs, const std::vector<int>& loop, int i, int end)
{
    const int j = loop[i];
    const int v = cs.old->edgeptr[j] != 0 ? vertex_at_edge_end(cs.block, cs.face_id, j, end)
                                          : null_use_vertex(cs, loop, i, end);
    if (v >= 0) return v;
    int id = -1;
    GCO_Pcurve* pc = cs.old->edgecurve ? cs.old->edgecurve[j] : nullptr;
    if (create_vertex_at_curve_start(cs.block, cs.search, cs.num_ents, cs.surfid, 0, pc, &id) != 0)
        return -1;
    return id;
}

// The face slot of the k-th new face: the split face's own for the first.
int new_face_slot(Cell_Split& cs, int k)
{
    // The first new face keeps the old id, so references to that id still lead to a face; other
    // values of k take a free slot.
    if (k == 0) return cs.face_id;
    const int id = find_free_gco_slot(cs.block, *cs.search, cs.num_ents);
    if (id < 0 || !set_split_slot_header(cs.block, id, GCO_FACE, cs.layer)) return -1;
    GCO_Data& src = cs.block->gco_data[cs.face_id];
    // A face without a positive he_id takes that of its surface.
    const int he = src.he_id >= 1 ? src.he_id : cs.block->gco_data[cs.surfid].he_id;
    GCO_Data& s = cs.block->gco_data[id];
    s.he_id = he;
    if (src.attributes != nullptr) s.attributes = copy_attributes(&src.attributes);
    return id;
}

// Builds the k-th new face from the loop through use start. The old uses are copied in order, and
// where one ends on a cell line, boundary edges are added up to the start of the next. The face is
// sized for the traced uses and edges, and nedges[0] gets the number really filled.
int assemble_split_face(Cell_Split& cs, int start, int k)
{
    std::vector<int> loop;
    int edges = 0;
    if (trace_split_face_loop(start, &cs.u, &loop, &edges) != 0) return -1;
    const int cell = cs.u.cells[start];
    const int id = new_face_slot(cs, k);
    if (id < 0) return -1;
    int surf = -1;
    double offset[2];
    if (copy_surface_for_cell(cs.block, cell, cs.u.closure, cs.u.lines, cs.search, cs.num_ents,
                              cs.surfid, &surf, offset) != 0)
        return -1;
    const int total = static_cast<int>(loop.size()) + edges;
    GCO_Face* f = create_face(2100, cs.old->solid, surf, 1, total, cs.old->dirn);
    if (f == nullptr) return -1;
    Face_Build fb{f, id, 0};
    const int n = static_cast<int>(loop.size());
    for (int i = 0; i < n; ++i) {
        const int j = loop[i];
        const int eid = cs.old->edgeptr[j];
        f->edgeptr[fb.next_use] = eid > 0 ? eid : 0;
        f->direction[fb.next_use] = cs.old->direction[j];
        if (cs.old->edgecurve && cs.old->edgecurve[j])
            f->edgecurve[fb.next_use] = copy_pcurve(&cs.old->edgecurve[j]);
        ++fb.next_use;
        // An edge the old face used twice names it in both faceid entries, so just one entry moves
        // per use. With {7, 7} and uses in new faces 7 and 12, the result is {12, 7}.
        if (auto* e = static_cast<GCO_Edge*>(block_record(cs.block, eid, GCO_EDGE)))
            for (int s = 0; s < 2; ++s)
                if (e->faceid[s] == cs.face_id) {
                    e->faceid[s] = id;
                    break;
                }
        // A code of 0 or below means the next use follows directly, with no gap to fill.
        if (cs.u.end_code[j] <= 0) continue;
        const int next = loop[(i + 1) % n];
        const int v0 = use_end_vertex(cs, loop, i, 1),
                  v1 = use_end_vertex(cs, loop, (i + 1) % n, -1);
        if (v0 < 0 || v1 < 0 ||
            build_boundary_edges(cs, fb, cs.u.end_param[j], cs.u.start_param[next],
                                 cs.u.end_code[j], cs.u.start_code[next], v0, v1, cell) != 0) {
            free_face(&f);
            return -1;
        }
    }
    f->nedges[0] = fb.next_use;
    // The slot of the first face still holds the record being split until the end.
    if (k > 0) cs.block->gco_data[id].entity = f;
    cs.faces.push_back(id);
    cs.face_cells.push_back(cell);
    cs.offsets.insert(cs.offsets.end(), offset, offset + 2);
    if (k == 0) cs.pending_first = f;
    return 0;
}

// Corner slots from the use ends that lie on a grid corner.
void find_torus_corner_vertices(Cell_Split& cs)
{
    const Split_Lines& l = cs.u.lines;
    // Compares p with the low, middle and high value of the other parameter. Code 3 with p = vmax
    // gives umid true and vmid false, hence slot 1, the same corner as (umid, vmin). -1 when p is
    // on no corner.
    auto slot_of = [&](int code, double p) {
        const bool u_line = code % 2 == 1;
        const double values[3] = {u_line ? l.vmin : l.umin, u_line ? l.vmid : l.umid,
                                  u_line ? l.vmax : l.umax};
        for (int k = 0; k < 3; ++k)
            if (std::fabs(p - values[k]) <= 1e-6) {
                const bool line_mid = code == 3 || code == 4, other_mid = k == 1;
                const bool umid = u_line ? line_mid : other_mid,
                           vmid = u_line ? other_mid : line_mid;
                return (umid ? 1 : 0) + (vmid ? 2 : 0);
            }
        return -1;
    };
    for (int j = 0; j < cs.u.n; ++j)
        for (int end : {-1, 1}) {
            const int code = end < 0 ? cs.u.start_code[j] : cs.u.end_code[j];
            const double p = end < 0 ? cs.u.start_param[j] : cs.u.end_param[j];
            if (code <= 0) continue;
            const int slot = slot_of(code, p);
            // The first vertex found for a corner is kept. Corners left at -1 get a new vertex
            // when a walk reaches them.
            if (slot >= 0 && cs.corners[slot] < 0)
                cs.corners[slot] = vertex_at_edge_end(cs.block, cs.face_id, j, end);
        }
}

// A face of no crossing on a surface closed both ways becomes the face of cell 1, bounded by
// four new edges between four new corner vertices.
int build_full_torus_cell_face(Cell_Split& cs)
{
    int surf = -1;
    double offset[2];
    if (copy_surface_for_cell(cs.block, 1, 3, cs.u.lines, cs.search, cs.num_ents, cs.surfid, &surf,
                              offset) != 0)
        return -1;
    const Split_Lines& l = cs.u.lines;
    // Same order as the corner slots, so that k can index both.
    const double corner_uv[4][2] = {
        {l.umin, l.vmin}, {l.umid, l.vmin}, {l.umin, l.vmid}, {l.umid, l.vmid}};
    for (int k = 0; k < 4; ++k) {
        double P[3];
        if (eval_surface_pts(cs.block->gco_data, cs.surfid, 1, corner_uv[k], P) != 0) {
            print_error_message("Error in evaluation of surface for vertex definition\n");
            return -1;
        }
        const int id = find_free_gco_slot(cs.block, *cs.search, cs.num_ents);
        if (id < 0 || !set_split_slot_header(cs.block, id, GCO_VERTEX, cs.layer)) return -1;
        cs.block->gco_data[id].he_id = 0;
        cs.block->gco_data[id].entity =
            create_vertex(2300, P, 0, 0, static_cast<const int32_t*>(nullptr));
        cs.corners[k] = id;
    }
    GCO_Face* f = create_face(2100, 0, surf, 1, 4, cs.old->dirn);
    if (f == nullptr) return -1;
    Face_Build fb{f, cs.face_id, 0};
    // The four sides of cell 1 in walking order, corners 0, 1, 3, 2 and back to 0. Each runs in
    // the direction walk_dir gives for its line, so build_boundary_edges makes one edge per side
    // and does not go round the cell.
    struct Side {
        double x0, x1;
        int line, from, to;
    } sides[4] = {{l.umin, l.umid, 2, 0, 1},
                  {l.vmin, l.vmid, 3, 1, 3},
                  {l.umid, l.umin, 4, 3, 2},
                  {l.vmid, l.vmin, 1, 2, 0}};
    for (const Side& s : sides)
        if (build_boundary_edges(cs, fb, s.x0, s.x1, s.line, s.line, cs.corners[s.from],
                                 cs.corners[s.to], 1) != 0) {
            free_face(&f);
            return -1;
        }
    f->nedges[0] = fb.next_use;
    cs.pending_first = f;
    cs.faces.push_back(cs.face_id);
    cs.face_cells.push_back(1);
    cs.offsets.insert(cs.offsets.end(), offset, offset + 2);
    return 0;
}

// The (u,v) curve of an edge's use in its first face, reversed and moved onto this side of the
// seam; null when the first face has no such use.
GCO_Pcurve* reversed_first_use_curve(Cell_Split& cs, const GCO_Edge* e, int edge, int line)
{
    GCO_Face* first = block_face(cs.block, e->faceid[0]);
    // The first face's new record may not be the one its slot yields, so it is taken from
    // pending_first.
    if (first == cs.pending_first || e->faceid[0] == cs.face_id) first = cs.pending_first;
    if (first == nullptr || first->ndom <= 0) return nullptr;
    for (int k = 0; k < face_entry_total(first); ++k) {
        if (first->edgeptr[k] != edge || first->edgecurve == nullptr || !first->edgecurve[k])
            continue;
        GCO_Pcurve* pc = copy_pcurve(&first->edgecurve[k]);
        if (pc == nullptr) return nullptr;
        reverse_pcurve(&pc);
        const Split_Lines& l = cs.u.lines;
        const bool u_line = line % 2 == 1;
        const double lo = u_line ? l.umin : l.vmin, hi = u_line ? l.umax : l.vmax;
        double* o = u_line ? &pc->origin.x : &pc->origin.y;
        // Points are stored relative to the origin. A seam curve at the low end moves up one
        // period and one at the high end moves down: with a range of 0 to 6.283, a curve at u = 0
        // goes to 6.283. Curves on the middle lines are at neither end and stay.
        const double start = pc->points[u_line ? 0 : 1] + *o;
        if (std::fabs(start - lo) <= 0.001)
            *o += hi - lo;
        else if (std::fabs(start - hi) <= 0.001)
            *o -= hi - lo;
        // Evaluation data belongs to the curve's former place and is dropped after the move.
        free_pcurve_eval_data(&pc->eval_cache);
        return pc;
    }
    return nullptr;
}

// Makes the single-domain face whose boundary is the chain of records, in chain order. Records
// with an edge get this face as their second one, using the first face's curve reversed; records
// with edge 0 get a new edge here.
int fill_free_edge_face(Cell_Split& cs, const std::vector<int>& chain, int id, int surf)
{
    GCO_Face* f =
        create_face(2100, cs.old->solid, surf, 1, static_cast<int>(chain.size()), cs.old->dirn);
    if (f == nullptr) return -1;
    Face_Build fb{f, id, 0};
    for (int r : chain) {
        Free_Edge_Record& rec = cs.records[r];
        if (rec.edge > 0) {
            auto* e = static_cast<GCO_Edge*>(block_record(cs.block, rec.edge, GCO_EDGE));
            GCO_Pcurve* pc =
                e != nullptr ? reversed_first_use_curve(cs, e, rec.edge, rec.line) : nullptr;
            if (pc == nullptr) {
                free_face(&f);
                return -1;
            }
            f->edgecurve[fb.next_use] = pc;
            f->edgeptr[fb.next_use] = rec.edge;
            f->direction[fb.next_use] = -1;
            e->faceid[1] = id;
            e->nface = 2;
            rec.sense = 0;
            ++fb.next_use;
            continue;
        }
        double p0, p1;
        int line = 0, edge = -1;
        const int32_t faces[2] = {id, -1};
        if (free_edge_side(cs.corners, rec.start_vertex, rec.end_vertex, rec.sense, cs.u.lines, &p0,
                           &p1, &line) != 0 ||
            create_boundary_curve_edge(cs.block, p0, p1, line, cs.u.lines, cs.surfid, cs.search,
                                       cs.num_ents, 1, rec.start_vertex, rec.end_vertex, faces,
                                       &edge) != 0) {
            print_error_message("Failure to fill in free edge face\n");
            free_face(&f);
            return -1;
        }
        boundary_line_uv_curve(p0, p1, line, cs.u.lines, &f->edgecurve[fb.next_use]);
        f->edgeptr[fb.next_use] = edge;
        f->direction[fb.next_use] = 1;
        // The sense stays nonzero, so this new edge is itself a free edge and leads
        // build_free_edge_faces to the face on its other side.
        cs.records[r].edge = edge;
        ++fb.next_use;
    }
    f->nedges[0] = fb.next_use;
    cs.block->gco_data[id].entity = f;
    return 0;
}

// The records of the side from corner a to corner b (sense s, line): those found, or a new one.
bool side_records(Cell_Split& cs, int a, int b, int s, int line, bool must_exist,
                  std::vector<int>* chain)
{
    std::vector<int> found;
    if (collect_free_edges_on_side(a, b, s, line, cs.records, cs.corners, &found) != 0)
        return false;
    if (found.empty()) {
        if (must_exist) {
            print_error_message("Failure to locate edges for free edge face\n");
            return false;
        }
        // Edge 0 marks a side that still needs its edge, which fill_free_edge_face makes. It
        // expects both corner vertices to be known.
        cs.records.push_back(Free_Edge_Record{cs.corners[a], cs.corners[b], s, 0, line});
        found.push_back(static_cast<int>(cs.records.size()) - 1);
    }
    chain->insert(chain->end(), found.begin(), found.end());
    return true;
}

// Adds the cells that no crossing reached, working outwards from edges with one face. The size is
// read again on each pass because side_records appends. After build_full_torus_cell_face there are
// four free edges; the remaining three cells bring four more, which gives four faces and eight
// edges with every sense 0.
int build_free_edge_faces(Cell_Split& cs)
{
    for (size_t r = 0; r < cs.records.size(); ++r) {
        if (cs.records[r].sense == 0) continue;
        std::vector<int> chain;
        int B = -1, A = -1;
        if (trace_free_edge_corners(static_cast<int>(r), cs.records, cs.corners, &chain, &B, &A) !=
            0)
            return -1;
        // The new face lies across the edge and walks it the other way.
        const int s = -cs.records[r].sense;
        int C, s2, cell, line_ac, D, s3, cell2, line_cd, E, s4, cell3, line_db;
        // Three steps go round the cell from the traced side B to A: A to C, C to D and D to E.
        // The side C to D must already have edges, since with two halves each way the neighbour
        // across one side is also the neighbour across the opposite one: cell 2 meets cell 1 both
        // at umid and at the seam.
        if (free_edge_corner_step(B, A, s, &C, &s2, &cell, &line_ac) != 0 ||
            !side_records(cs, A, C, s2, line_ac, false, &chain) ||
            free_edge_corner_step(A, C, s2, &D, &s3, &cell2, &line_cd) != 0 ||
            !side_records(cs, C, D, s3, line_cd, true, &chain) ||
            free_edge_corner_step(C, D, s3, &E, &s4, &cell3, &line_db) != 0 ||
            !side_records(cs, D, E, s4, line_db, false, &chain))
            return -1;
        if (E != B) {
            print_error_message("Failure to trace edges of free edge face\n");
            return -1;
        }
        const int id = new_face_slot(cs, 1);
        int surf = -1;
        double offset[2];
        if (id < 0 || fill_free_edge_face(cs, chain, id, surf) != 0) return -1;
        if (copy_surface_for_cell(cs.block, cell, 3, cs.u.lines, cs.search, cs.num_ents, cs.surfid,
                                  &surf, offset) != 0)
            return -1;
        // The face was stored with surfid -1, as its surface copy is made only after the boundary
        // has succeeded.
        block_face(cs.block, id)->surfid = surf;
        cs.faces.push_back(id);
        cs.face_cells.push_back(cell);
        cs.offsets.insert(cs.offsets.end(), offset, offset + 2);
    }
    return 0;
}

// Loops inside one cell join the new face of that cell around them.
int add_internal_domains(Cell_Split& cs)
{
    // Start and end codes interleaved: use 3 has entries 6 and 7.
    std::vector<int> curvends(2 * static_cast<size_t>(cs.u.n));
    for (int j = 0; j < cs.u.n; ++j) {
        curvends[2 * j] = cs.u.start_code[j];
        curvends[2 * j + 1] = cs.u.end_code[j];
    }
    for (int j = 0; j < cs.u.n; ++j) {
        if (cs.u.used[j] != 0) continue;
        if (assemble_internal_domain(cs.block, cs.faces.data(), cs.face_cells.data(),
                                     static_cast<int>(cs.faces.size()), cs.old, cs.u.cells.data(),
                                     cs.u.used.data(), cs.u.n, j, curvends.data()) != 0)
            return -1;
    }
    return 0;
}

// The lowest use not yet in a new face that has an end on a cell line, or -1 when none is left.
// Uses of loops inside one cell have no positive code and are left to add_internal_domains.
int first_crossing_use(const Cell_Use_Codes& u)
{
    for (int j = 0; j < u.n; ++j)
        if (u.used[j] == 0 && (u.start_code[j] > 0 || u.end_code[j] > 0)) return j;
    return -1;
}

// Runs the assembly in its required order: crossing loops, free-edge faces, inner loops, then the
// shift to the surface copies. Returns 0 with the ids of the added faces, or -1.
int assemble_split_faces(Cell_Split& cs, int* n_new, int** new_ids)
{
    const bool torus = cs.u.closure == 3;
    if (torus) find_torus_corner_vertices(cs);
    int k = 0;
    // Without a crossing there is no loop to trace, so cell 1 is made outright and the other cells
    // grow from its edges.
    if (first_crossing_use(cs.u) < 0 && torus) {
        if (build_full_torus_cell_face(cs) != 0) return -1;
        k = 1;
    }
    // The limit on k ends the loop even if a trace were to leave its starting use unmarked.
    for (int start = first_crossing_use(cs.u); start >= 0 && k < 2 * cs.u.n + 1;
         start = first_crossing_use(cs.u), ++k)
        if (assemble_split_face(cs, start, k) != 0) {
            free_face(&cs.pending_first);
            return -1;
        }
    if (cs.faces.empty()) return -1;
    // The first face's record takes the slot before the free-edge faces read its curves.
    cs.block->gco_data[cs.face_id].entity = cs.pending_first;
    if (torus && build_free_edge_faces(cs) != 0) {
        // The old record goes back into the slot before the new one is freed, so the slot does not
        // point to freed memory.
        cs.block->gco_data[cs.face_id].entity = cs.old;
        free_face(&cs.pending_first);
        return -1;
    }
    if (add_internal_domains(cs) != 0) {
        cs.block->gco_data[cs.face_id].entity = cs.old;
        free_face(&cs.pending_first);
        return -1;
    }
    remove_small_free_edges(&cs.records, cs.block);
    // A copied psurface starts at its own offset, so the curves move with it: offset 3 takes u = 4
    // to 1. A point takes four doubles, u and v first. This has to follow build_free_edge_faces,
    // which compares curves with the lines of the unsplit surface, and add_internal_domains, whose
    // loops must move too.
    if (block_entity_type(cs.block, cs.surfid) == GCO_PSURFACE)
        for (size_t k = 0; k < cs.faces.size(); ++k) {
            GCO_Face* f = block_face(cs.block, cs.faces[k]);
            for (int j = 0; f != nullptr && j < face_entry_total(f); ++j) {
                GCO_Pcurve* pc = f->edgecurve ? f->edgecurve[j] : nullptr;
                if (pc == nullptr) continue;
                for (int i = 0; i < pc->npoints; ++i) {
                    pc->points[4 * i] -= cs.offsets[2 * k];
                    pc->points[4 * i + 1] -= cs.offsets[2 * k + 1];
                }
                free_pcurve_eval_data(&pc->eval_cache);
            }
        }
    // Last use of the old record; its curves were copied into the new faces, not shared.
    free_face(&cs.old);
    if (face_split_diags) {
        print_info_message("Create %d faces orig %d", static_cast<int>(cs.faces.size()),
                           cs.faces[0]);
        for (size_t k = 1; k < cs.faces.size(); ++k) print_info_message(" %d", cs.faces[k]);
        print_info_message(" \n");
    }
    *n_new = static_cast<int>(cs.faces.size()) - 1;
    *new_ids = nullptr;
    // faces[0] is left out because it kept the original slot. The array comes from malloc and
    // passes to the caller; it stays null when there are no further faces.
    if (*n_new > 0) {
        *new_ids = static_cast<int*>(std::malloc(sizeof(int) * *n_new));
        if (*new_ids == nullptr) return -1;
        std::copy(cs.faces.begin() + 1, cs.faces.end(), *new_ids);
    }
    // A units_factor of 1000 gives 1e-6; a factor outside the accepted range leaves 0.001.
    const double tol = units_factor > 0.0 && units_factor < 100000 ? 0.001 / units_factor : 0.001;
    for (int id : cs.faces)
        if (close_face_vertex_gaps(cs.block, id, tol) != 0) break;
    return 0;
}

// Cell, codes and parameters of every use; false after the message when an end of a crossing
// lies on no line of its cell. crossed: per domain, whether its boundary passes between cells.
bool classify_uses(Cell_Split& cs, int closed_u, int closed_v, std::vector<bool>* crossed)
{
    const GCO_Face* f = cs.old;
    Cell_Use_Codes& u = cs.u;
    for (int j = 0; j < u.n; ++j) {
        // A direction that is not closed has one half. The cell number is 1 to 4: second u half
        // and first v half give 2, while a surface closed only in v gives 1 or 3.
        int hu = 1, hv = 1;
        GCO_Pcurve* pc = f->edgecurve ? f->edgecurve[j] : nullptr;
        if (closed_u) edge_cell_half(pc, u.lines, 1, &hu);
        if (closed_v) edge_cell_half(pc, u.lines, 2, &hv);
        u.cells[j] = hu + 2 * (hv - 1);
    }

    bool failed = false;
    auto ends = [&](int j, double* s, double* e) {
        double se[6] = {0, 0, 0, 0, 0, 0};
        pcurve_end_points(f->edgecurve[j], se);
        s[0] = se[0], s[1] = se[1], e[0] = se[3], e[1] = se[4];
    };
    crossed->assign(static_cast<size_t>(f->ndom), false);
    for (int D = 0; D < f->ndom; ++D) {
        const int d0 = face_domain_start(f, D), n = f->nedges[D];
        for (int i = 0; i < n; ++i) {
            // Each pass looks at one junction, from the end of the previous use P to the start of
            // J, and sets both codes together. The first use follows the last of its domain, and a
            // lone use follows itself.
            const int J = d0 + i, P = d0 + (i + n - 1) % n;
            if (!f->edgecurve || !f->edgecurve[J] || !f->edgecurve[P]) return false;
            double js[2], je[2], ps[2], pe[2];
            ends(J, js, je);
            ends(P, ps, pe);
            int ui, vi;
            int S = point_on_cell_line(u.lines, closed_u, closed_v, js, &ui, &vi);
            // Squared gap, so 1e-8 means a distance of 1e-4 and the looser 1e-4 below means 0.01.
            const double G2 = (pe[0] - js[0]) * (pe[0] - js[0]) + (pe[1] - js[1]) * (pe[1] - js[1]);
            const bool same = u.cells[J] == u.cells[P];
            // A junction on one line within one cell may merely touch the line; the turn between
            // the two curves decides, and 0 counts as joined.
            if (G2 < 1e-8 && same && S == 1) S = is_right_turn(f->edgecurve[P], f->edgecurve[J]);
            if (G2 < 1e-8 && same && S == 0) {
                // Joined uses store each other's index negated. Index 0 gives code 0, so a
                // crossing has to be tested as code > 0, not as code != 0.
                u.start_code[J] = -P;
                u.end_code[P] = -J;
                continue;
            }
            (*crossed)[static_cast<size_t>(D)] = true;
            const int a = cell_boundary_code(u.lines, closed_u, closed_v, js, u.cells[J], 1,
                                             &u.start_code[J], &u.start_param[J]);
            // No line fits the start of J, but the gap is small and off the lines: it is taken as
            // a loose joint instead of an error.
            if (a != 0 && G2 < 1e-4 && same && S == 0) {
                u.start_code[J] = -P;
                u.end_code[P] = -J;
                continue;
            }
            const int b = cell_boundary_code(u.lines, closed_u, closed_v, pe, u.cells[P], 2,
                                             &u.end_code[P], &u.end_param[P]);
            if (a != 0 || b != 0) {
                print_error_message("Error in sort of split seam face edges\n");
                if (face_split_diags)
                    print_error_message("uv0 %f, %f   uv1 %f,%f\n", js[0], js[1], pe[0], pe[1]);
                // The remaining junctions are still classified, so the diagnostics show their
                // codes too.
                failed = true;
                continue;
            }
            // Both sides of a crossing get one common parameter, so the edges built from either
            // side meet: 0.50002 and 0.50006 become 0.50004.
            if (std::fabs(u.start_param[J] - u.end_param[P]) < 1e-4)
                u.start_param[J] = u.end_param[P] = 0.5 * (u.start_param[J] + u.end_param[P]);
        }
    }
    return !failed;
}

// The codes of every use, per domain, on the info channel.
void print_cell_codes(const Cell_Split& cs, bool failed, int closed_u, int closed_v,
                      const std::vector<bool>& crossed)
{
    const GCO_Face* f = cs.old;
    print_info_message("fail = %d\n", failed ? 1 : 0);
    if (closed_u) print_info_message("closed in u  ");
    if (closed_v) print_info_message("closed in v  ");
    print_info_message(" \n");
    for (int D = 0; D < f->ndom; ++D) {
        const int d0 = face_domain_start(f, D), n = f->nedges[D];
        // Flag 1 marks a domain that is empty or passes between cells.
        print_info_message("Domain flag %d\n", n == 0 || crossed[static_cast<size_t>(D)] ? 1 : 0);
        for (int j = d0; j < d0 + n; ++j) {
            print_info_message("curvends  %d %d, ", cs.u.start_code[j], cs.u.end_code[j]);
            double se[6] = {0, 0, 0, 0, 0, 0};
            if (f->edgecurve && f->edgecurve[j]) pcurve_end_points(f->edgecurve[j], se);
            for (int end = 0; end < 2; ++end) {
                const int code = end == 0 ? cs.u.start_code[j] : cs.u.end_code[j];
                if (code > 0)
                    print_info_message(" curveuv  %f ",
                                       end == 0 ? cs.u.start_param[j] : cs.u.end_param[j]);
                else
                    print_info_message(" uv  %f %f ", se[3 * end], se[3 * end + 1]);
            }
            print_info_message("  faceid %d\n", cs.u.cells[j]);
        }
    }
}

} // namespace

// Entry point of the split. Returns -1 on failure, and 0 either with the face split or, with n_new
// 0 and new_ids null, when its boundary stays within cells and nothing had to be done. At least
// one direction must be closed.
int split_closed_face_into_cells(GCO_Block* block, int face_id, int* search, int* num_ents,
                                 int closed_u, int closed_v, const UvBox& box, int* n_new,
                                 int** new_ids)
{
    *n_new = 0;
    *new_ids = nullptr;
    GCO_Face* f = block_face(block, face_id);
    if (f == nullptr || block_entity_type(block, f->surfid) < 0 || !(closed_u || closed_v))
        return -1;
    Cell_Split cs{
        block,
        face_id,
        search,
        num_ents,
        f->surfid,
        block->gco_data[f->surfid].header ? block->gco_data[f->surfid].header->layer_number : 0,
        f};
    Cell_Use_Codes& u = cs.u;
    u.n = face_entry_total(f);
    // 1 for closed in u, 2 for closed in v, 3 for both; the torus steps test for 3.
    u.closure = (closed_u ? 1 : 0) + 2 * (closed_v ? 1 : 0);
    u.lines = make_split_lines(box);
    u.cells.assign(u.n, 1);
    u.start_code.assign(u.n, CELL_CODE_UNSET);
    u.end_code.assign(u.n, CELL_CODE_UNSET);
    u.start_param.assign(u.n, CELL_CODE_UNSET);
    u.end_param.assign(u.n, CELL_CODE_UNSET);
    u.used.assign(u.n, 0);
    std::vector<bool> crossed;
    const bool failed = !classify_uses(cs, closed_u, closed_v, &crossed);
    if (face_split_diags) print_cell_codes(cs, failed, closed_u, closed_v, crossed);
    if (failed) return -1;
    const bool crossing = std::find(crossed.begin(), crossed.end(), true) != crossed.end();
    // A face with a boundary but no crossing is left as it is. One whose first domain is empty
    // covers the whole closed surface and still has to be cut.
    if (!crossing && f->ndom > 0 && f->nedges[0] > 0) return 0;
    return assemble_split_faces(cs, n_new, new_ids);
}
