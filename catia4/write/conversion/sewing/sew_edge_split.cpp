/*
 * Cuts open edges wherever a listed vertex lies on their curve, so that edges of neighbouring
 * bodies end at the same vertices. split_edges_at_vertices walks the edge list, find_cut looks for
 * the next vertex that cuts the current edge, and split_edge_at_vertex divides the face (u,v)
 * curves, the edge's curve and the edge record in that order. New edges are appended to the list
 * being walked, so they get their own turn against the full vertex list. Slot ids stay valid
 * through a split, but the table pointer is fetched again after one.
 */
#include <cmath>
#include <vector>

#include "catia4/write/conversion/sewing/sew_edges.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_split/edge_split_points.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/topology/topology_edits.h"

namespace {

// Where a vertex cuts an edge: the foot on the curve and its parameter.
struct Split_Point {
    int vertex;
    Vec3 foot;
    double t;
};

bool outside_box(const Box3& box, const Vec3& p)
{
    // A point exactly on the box's boundary counts as inside.
    for (int k = 0; k < 3; ++k)
        if (p[k] < box.min[k] || p[k] > box.max[k]) return true;
    return false;
}

// The parameter of the split point on the face's (u,v) curve of the edge, 0.5 without one.
// 0, 1 when the point lies too near an end of the (u,v) curve, or an error code.
int face_split_param(Sew_Run* run, int face_id, int edge, const Vec3& at, int* domain, int* entry,
                     double* q)
{
    GCO_Data* slots = run->block->gco_data;
    const GCO_Face* f = sew_slot_type(slots, face_id) == GCO_FACE
                            ? static_cast<const GCO_Face*>(slots[face_id].entity)
                            : nullptr;
    int position = 0;
    if (f == nullptr || f->ndom < 1 || find_edge_in_face(f, edge, domain, &position, entry) != 0) {
        if (run->debug) print_error_message("Error in sort edge processing\n");
        return SEW_EDGE_NOT_IN_FACE;
    }
    // Both the array of (u,v) curves and a single entry in it may be null.
    GCO_Pcurve* uv = f->edgecurve != nullptr ? f->edgecurve[*entry] : nullptr;
    if (uv == nullptr) {
        *q = 0.5;
        return 0;
    }
    double u0 = 0.0, u1 = 0.0;
    pcurve_param_range(uv, &u0, &u1);
    const double point[3] = {at.x, at.y, at.z};
    if (eval_face_edge_points(slots, f->surfid, uv, point, q) != 0) {
        run->print("Error in sort edge vertex processing\n");
        return SEW_UV_CURVE;
    }
    // The margin is relative to the parameter range: for 0 to 2 it is 0.00002, so q must lie
    // between 0.00002 and 1.99998. This keeps a split from leaving a sliver.
    const double h = (u1 - u0) * 1e-5;
    if (*q < u0 + h || *q > u1 - h) {
        run->print("Edge split rejected as too close to end of edge\n");
        return 1;
    }
    return 0;
}

// The new vertex that split_edge_entity makes in the split vertex's slot is dropped again: the
// slot keeps the split vertex itself, which now ends the edge and starts the new one.
int split_edge_at_vertex(Sew_Run* run, int edge, const Split_Point& at, std::vector<int>* list)
{
    GCO_Block* block = run->block;
    int n = 0, k = 0;
    // n becomes the new edge and k the new edge's curve. The table pointer is fetched from the
    // block only after both are taken.
    if (take_sew_slot(block, &run->cursor, &block->num_ents, &n) != 0 ||
        take_sew_slot(block, &run->cursor, &block->num_ents, &k) != 0)
        return SEW_NO_MEMORY;
    GCO_Data* slots = block->gco_data;
    run->print("Vertex %d splits edge %d, new edge id %d\n", at.vertex, edge, n);
    GCO_Edge* e = static_cast<GCO_Edge*>(slots[edge].entity);
    // An edge has a (u,v) curve per face, each with its own parameter, so the same foot point is
    // located separately on each.
    for (int side = 0; side < e->nface && side < 2; ++side) {
        int domain = 0, entry = 0;
        double q = 0.5;
        const int rc = face_split_param(run, e->faceid[side], edge, at.foot, &domain, &entry, &q);
        if (rc == 1) return SEW_OK; // refused: the two slots taken stay empty
        if (rc != 0) return rc;
        if (split_face_edge_uv_curve(block, e->faceid[side], domain, entry, q, n) != 0) {
            run->print("Error in sort edge split processing\n");
            return SEW_UV_CURVE;
        }
    }
    if (split_curve_at_param(slots, e->curvid, k, at.t) != 0) {
        run->print("Error in sort edge curve processing\n");
        return SEW_EVALUATION;
    }
    // The vertex's slot is set aside and blanked so that split_edge_entity can build its own
    // vertex under the same id. The saved entry holds the only way back to the original record, so
    // it is restored on failure as well.
    const GCO_Data kept = slots[at.vertex];
    slots[at.vertex] = GCO_Data{};
    if (split_edge_entity(slots, edge, k, at.foot, n, at.vertex, block->num_ents) != 0) {
        slots[at.vertex] = kept;
        return SEW_EVALUATION;
    }
    remove_gco_entity(slots, at.vertex);
    slots[at.vertex] = kept;
    // The restored vertex knows nothing of this split, so both halves are entered in its edge list
    // here.
    if (add_vertex_edge(block, at.vertex, edge) != 0 || add_vertex_edge(block, at.vertex, n) != 0)
        return SEW_NO_MEMORY;
    list->push_back(n);
    return SEW_OK;
}

// The vertices of the list with their places (a split moves none of them); id -1 for a slot that
// holds no vertex.
struct Listed_Vertex {
    int id;
    Vec3 org;
};

// A slot that holds no vertex still gets an entry, so the result lines up index by index with the
// input list.
std::vector<Listed_Vertex> listed_vertices(GCO_Data* slots, const std::vector<int>& vertices)
{
    std::vector<Listed_Vertex> out;
    out.reserve(vertices.size());
    for (int v : vertices)
        out.push_back(sew_slot_type(slots, v) == GCO_VERTEX
                          ? Listed_Vertex{v, static_cast<const GCO_Vertex*>(slots[v].entity)->org}
                          : Listed_Vertex{-1, Vec3{0, 0, 0}});
    return out;
}

// The first vertex of the list (from index `from`) that cuts the edge inside its range.
bool find_cut(Sew_Run* run, int edge, const std::vector<Listed_Vertex>& vertices, size_t* from,
              const Box3* filter, Split_Point* cut, double s, double e)
{
    GCO_Data* slots = run->block->gco_data;
    const GCO_Edge* ed = static_cast<const GCO_Edge*>(slots[edge].entity);
    // Same relative margin as on the (u,v) curve: a range of 0 to 10 gives 0.0001 at each end.
    const double h = (e - s) * 1e-5;
    // The index is the caller's, so on success it stays at the vertex found and the search can
    // resume behind it.
    for (; *from < vertices.size(); ++*from) {
        const int v = vertices[*from].id;
        const Vec3& org = vertices[*from].org;
        // The cheap box test comes before the projection, which is the costly step.
        if (filter != nullptr && outside_box(*filter, org)) continue;
        // An edge's own end vertices cannot cut it.
        if (v < 0 || v == ed->vertid[0] || v == ed->vertid[1]) continue;
        double foot[3], t = 0.0, d = 0.0;
        const double q[3] = {org.x, org.y, org.z};
        if (project_point_to_curve(slots, ed->curvid, q, foot, &t, &d) != 0) continue;
        // Written as negated comparisons so that a distance or parameter that is not a number is
        // refused too.
        if (!(d < run->tol) || !(t > s + h && t < e - h)) continue;
        const Vec3 f{foot[0], foot[1], foot[2]};
        bool near_end = false;
        for (int end = 0; end < 2; ++end) {
            const Vec3 p = static_cast<const GCO_Vertex*>(slots[ed->vertid[end]].entity)->org;
            double dist = 0.0;
            // The parameter margin says nothing about length, so the foot is also measured against
            // both end vertices. With a tolerance of 0.01, a foot 0.004 from an end is passed
            // over.
            if (*vec_distance(f, p, &dist) < run->tol) near_end = true;
        }
        if (near_end) continue;
        *cut = Split_Point{v, f, t};
        return true;
    }
    return false;
}

} // namespace

int split_edges_at_vertices(Sew_Run* run, std::vector<int>* open_edges,
                            const std::vector<int>& vertex_list)
{
    const std::vector<Listed_Vertex> vertices = listed_vertices(run->block->gco_data, vertex_list);
    // Walked by index with the size read anew each time, because the splits append to this list
    // and would invalidate iterators.
    for (size_t i = 0; i < open_edges->size(); ++i) {
        const int edge = (*open_edges)[i];
        GCO_Data* slots = run->block->gco_data;
        // Entries that no longer hold an edge are skipped.
        if (sew_slot_type(slots, edge) != GCO_EDGE) continue;
        const int curve = static_cast<const GCO_Edge*>(slots[edge].entity)->curvid;
        double s = 0.0, e = 0.0;
        if (curve_param_range(slots, curve, &s, &e) != 0) return SEW_EVALUATION;
        Box3 box{};
        curve_extents_by_slot(&slots[curve], &box);
        // An empty box, with min above max, means the curve's kind has no extents; the filter is
        // then dropped and every vertex is projected.
        const bool filtered = box.min[0] <= box.max[0];
        for (int k = 0; k < 3 && filtered; ++k) {
            // Widened by the tolerance, since a vertex may cut the edge while lying that far off
            // its curve.
            box.min[k] -= run->tol;
            box.max[k] += run->tol;
        }
        Split_Point cut{};
        // The search goes on behind the last cut vertex: earlier ones were already refused on the
        // longer edge. The box is not rebuilt, which can only let through a few more projections.
        for (size_t from = 0;
             find_cut(run, edge, vertices, &from, filtered ? &box : nullptr, &cut, s, e); ++from) {
            const int rc = split_edge_at_vertex(run, edge, cut, open_edges);
            if (rc != SEW_OK) return rc;
            slots = run->block->gco_data;
            // The split shortened this edge's curve, so the old range would admit vertices that
            // now belong to the new edge.
            if (curve_param_range(slots, curve, &s, &e) != 0) return SEW_EVALUATION;
        }
    }
    return SEW_OK;
}
