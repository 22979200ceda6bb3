/*
 * Walks the group's faces and, for each unresolved vertex entry, picks a rule by how many tangent
 * and crossing edges meet at the vertex. The tangent rules project the vertex onto an edge's curve
 * and take as X a face that the edge pierces. The edge's own faces and X are then recorded as
 * coming before the vertex's other faces, whose entries are rewritten as a point on that curve and
 * X's surface. All results go into the shared records array, so an order recorded for one vertex
 * or edge influences the choices made for later ones.
 */
#include "fixer/constraints/vertex_constraint_ordering.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "fixer/constraints/constraint_ordering.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/fixer_codes.h"
#include "fixer/core/fixer_settings.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "runtime/messages.h"

namespace {

// A vertex's surfaces with the group's face on each (-1: none).
struct Vertex_Faces {
    // Parallel arrays: faces[k] belongs to surfaces[k], and holds a row of the records array
    // rather than a position in the group.
    std::vector<int> surfaces, faces;
};

// Looks each surface up by its id among the group's records, the first match winning. A surface
// without a face in the group is still pushed, with -1, so that the two arrays stay in step and
// callers can decide whether a gap matters.
Vertex_Faces faces_at(const Vertex_Data& v, const surface_constraints* records, const int* group,
                      int n)
{
    Vertex_Faces vf;
    for (int k = 0; k < v.nsurfs && k < v.capacity; ++k) {
        int face = -1;
        for (int i = 0; i < n && face < 0; ++i)
            if (records[group[i]].surf_gco_id == v.surfaces[k]) face = group[i];
        vf.surfaces.push_back(v.surfaces[k]);
        vf.faces.push_back(face);
    }
    return vf;
}

// The edge rows of the vertex that are tangent (true) or crossing (false).
std::vector<int> edges_at(const Vertex_Data& v, const Edge_Data* edge_data, bool tangent)
{
    std::vector<int> rows;
    // Runs over the full capacity and skips negative slots, so the edge rows may have gaps; the
    // surface list in faces_at is instead read only up to nsurfs.
    for (int k = 0; k < v.capacity; ++k) {
        const int e = v.edges[k];
        // Everything that is not EDGE_SHARP counts as tangent, so each edge row falls into exactly
        // one of the two lists.
        if (e >= 0 && (edge_data[e].edge_class != EDGE_SHARP) == tangent) rows.push_back(e);
    }
    return rows;
}

// The face's point entry for vertex row v, or -1.
int entry_for(const surface_constraints& r, int v)
{
    for (int j = r.fconstraint; j < r.nconstraint; ++j) {
        const int t = r.constraints[j].type;
        if ((t == CONSTRAINT_POINT || t == CONSTRAINT_VERTEX) && r.constraints[j].face_id == v)
            return j;
    }
    return -1;
}

// True when the face has a constraint other than a point one. The scan starts at 0, not at
// fconstraint as in entry_for, so that the entries in front of the point constraints are seen too.
bool constrained(const surface_constraints& r)
{
    for (int j = 0; j < r.nconstraint; ++j)
        if (r.constraints[j].type != CONSTRAINT_POINT && r.constraints[j].type != CONSTRAINT_VERTEX)
            return true;
    return false;
}

bool vertex_position(GCO_Block* block, const Vertex_Data& v, double* p)
{
    const GCO_Vertex* vertex = fixer_vertex(block, v.vertex);
    if (!vertex) return false;
    p[0] = vertex->org.x;
    p[1] = vertex->org.y;
    p[2] = vertex->org.z;
    return true;
}

// Projects p onto the surface and crosses the two vectors returned after the foot point in r. It
// fails for an unusable slot, a failed projection, or vectors that give no unit normal, and n must
// not be used then.
bool unit_normal(GCO_Block* block, int surface, const double* p, double tol, Vec3* n)
{
    if (fixer_slot_type(block, surface) < 0) return false;
    double r[9], uv[2] = {0.0, 0.0};
    if (project_point_to_surface(p, block->gco_data, surface, tol, 0, 1, r, uv) != 0) return false;
    return vec_cross_unit(Vec3{r[3], r[4], r[5]}, Vec3{r[6], r[7], r[8]}, n, tol) == 0;
}

// The unit tangent of the edge's curve at the vertex, and the curve.
bool edge_tangent(GCO_Block* block, const Edge_Data& e, const double* p, Vec3* t, int* curve)
{
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    if (!edge || !fixer_is_curve(block, edge->curvid)) return false;
    double foot[3], param, d, cd[6];
    // The projection has to run first, because it supplies the parameter at which the curve is
    // evaluated. cd then holds the point in its first three values and the derivative in the last
    // three.
    if (project_point_to_curve(block->gco_data, edge->curvid, p, foot, &param, &d) != 0 ||
        eval_curve_pts_derivs(block->gco_data, edge->curvid, 1, &param, 0, cd) != 0)
        return false;
    *t = Vec3{cd[3], cd[4], cd[5]};
    *curve = edge->curvid;
    return vec_normalise(t) == 0;
}

// The crossing face's competition: a face leads when it precedes the leader,
// drops out when the leader precedes it, else leads with a larger w.
struct Leader {
    int face = -1;
    double w = 0.0;
    void offer(const surface_constraints* records, int q, double wq)
    {
        // Precedence beats w. With A leading at 0.3 and B offered at 0.9, A stays if it precedes
        // B, and B takes over if neither precedes the other. A face that precedes the leader takes
        // over even with a smaller w.
        if (face < 0 || face_precedes(records, q, face)) {
            face = q;
            w = wq;
        } else if (!face_precedes(records, face, q) && wq > w) {
            face = q;
            w = wq;
        }
    }
};

// The edge's two faces and the crossing face X for edge e; false when some
// step fails (or, with strict, a surface has no face).
struct Edge_Choice {
    int curve = -1;
    int edge_faces[2] = {-1, -1};
    int x = -1;
    std::vector<int> remaining;
};

// Sorts the vertex's faces into the edge's own two, the crossing face X and the remaining ones. A
// true result does not promise an X: c->x may still be -1, and callers must test it before they
// use the choice.
bool choose_faces(GCO_Block* block, const Edge_Data& e, const Vertex_Faces& vf, const double* p,
                  const surface_constraints* records, double threshold, bool strict, Edge_Choice* c)
{
    Vec3 t;
    if (!edge_tangent(block, e, p, &t, &c->curve)) return false;
    Leader held, free;
    std::vector<int> others;
    for (size_t k = 0; k < vf.surfaces.size(); ++k) {
        const int q = vf.faces[k];
        if (q < 0) {
            // Strict gives up on any surface without a face, even one of the edge's own two;
            // otherwise the surface is passed over and the choice is made from the rest.
            if (strict) return false;
            continue;
        }
        if (vf.surfaces[k] == e.surface1 || vf.surfaces[k] == e.surface2) {
            // Slot 0 is for surface1 and slot 1 for surface2. A slot whose surface has no face
            // here stays -1 and is later dropped by chosen_of.
            c->edge_faces[vf.surfaces[k] == e.surface1 ? 0 : 1] = q;
            continue;
        }
        others.push_back(q);
        Vec3 n;
        if (!unit_normal(block, vf.surfaces[k], p, 1e-9, &n)) return false;
        // Both vectors have unit length, so w is the sine of the angle between edge and surface: 0
        // when the edge runs along the surface, 1 when it pierces it at a right angle. A threshold
        // of 0.05 asks for about 3 degrees, 0.1 for about 6.
        const double w = std::fabs(t.x * n.x + t.y * n.y + t.z * n.z);
        if (w > threshold) (constrained(records[q]) ? held : free).offer(records, q, w);
    }
    // A face that already has face constraints wins over a free one whatever their w: held at 0.2
    // beats free at 0.9.
    c->x = held.face >= 0 && held.w >= 0.01   ? held.face
           : free.face >= 0 && free.w >= 0.01 ? free.face
                                              : -1;
    // Faces that failed the threshold or lost the competition are kept here, since they still have
    // to be ordered after the chosen ones.
    for (int q : others)
        if (q != c->x) c->remaining.push_back(q);
    return true;
}

// Needs c.x >= 0, as it indexes the records with it. Each remaining face's entry is given the
// edge's curve in value1 and X's surface id in value2, which together locate the vertex. A face
// without an entry for the vertex is left alone.
void resolve_on_curve(surface_constraints* records, int v, const Edge_Choice& c)
{
    for (int r : c.remaining) {
        const int j = entry_for(records[r], v);
        if (j < 0) continue;
        constraint_item& item = records[r].constraints[j];
        item.type = CONSTRAINT_POINT;
        item.iso_type = POINT_ON_CURVE;
        item.value1 = c.curve;
        item.value2 = records[c.x].surf_gco_id;
    }
}

// Changes only the state. The type stays as it was, unlike the entries of the remaining faces,
// which resolve_on_curve turns into CONSTRAINT_POINT.
void mark_chosen(surface_constraints* records, int k, int v, int state)
{
    const int j = entry_for(records[k], v);
    if (j >= 0) records[k].constraints[j].iso_type = state;
}

std::vector<int> chosen_of(const Edge_Choice& c)
{
    std::vector<int> chosen;
    for (int k : {c.edge_faces[0], c.edge_faces[1], c.x})
        if (k >= 0) chosen.push_back(k);
    return chosen;
}

} // namespace

int vertex_constraint_level1(GCO_Block* block, Face_Edge_Map*, Edge_Data* edge_data,
                             Vertex_Data* vertex_data, int v, surface_constraints* records,
                             const int* group, int n)
{
    const Vertex_Data& vd = vertex_data[v];
    const std::vector<int> tangent = edges_at(vd, edge_data, true);
    double p[3];
    Edge_Choice c;
    // The order of the tests matters: tangent[0] needs a non-empty list, and choose_faces needs
    // the p that vertex_position fills. Nothing in the records has been changed when this returns
    // -1.
    if (tangent.empty() || !vertex_position(block, vd, p) ||
        !choose_faces(block, edge_data[tangent[0]], faces_at(vd, records, group, n), p, records,
                      0.05, false, &c))
        return -1;
    if (c.x < 0) {
        print_info_message("multi surface vertex with no intersection found\n");
        return -1;
    }
    for (int k : chosen_of(c)) {
        for (int r : c.remaining) {
            // A pair that is already listed needs no second record, and one where r precedes k is
            // left as it stands, because the opposite order would contradict it. The entries are
            // still resolved below in either case.
            if (in_before_list(records[r], k) || face_precedes(records, r, k)) continue;
            if (set_face_after(records, k, r) == 0 && fix_solid_debug)
                print_debug_message("constraint 9 - vertex %d - %d is after %d\n", vd.vertex, r, k);
        }
        mark_chosen(records, k, v, POINT_ON_CURVE);
    }
    resolve_on_curve(records, v, c);
    return 0;
}

int vertex_constraint_level_m(GCO_Block* block, Face_Edge_Map*, Edge_Data* edge_data,
                              Vertex_Data* vertex_data, int v, surface_constraints* records,
                              const int* group, int n)
{
    const Vertex_Data& vd = vertex_data[v];
    const std::vector<int> tangent = edges_at(vd, edge_data, true);
    double p[3];
    if (tangent.empty() || !vertex_position(block, vd, p)) return -1;
    const Vertex_Faces vf = faces_at(vd, records, group, n);
    // Each tangent edge gets its own choice, and an edge without a usable one is passed over
    // without making the result -1. Orders recorded for one edge are already seen by face_precedes
    // when the next is tested.
    for (int e : tangent) {
        Edge_Choice c;
        if (!choose_faces(block, edge_data[e], vf, p, records, 0.1, true, &c) || c.x < 0) continue;
        const std::vector<int> chosen = chosen_of(c);
        bool blocked = false;
        // Stricter than level 1: a single remaining face that precedes a chosen one rules out the
        // whole edge, before any order or entry is written for it.
        for (int r : c.remaining)
            for (int k : chosen) blocked = blocked || face_precedes(records, r, k);
        if (blocked) continue;
        for (int k : chosen) {
            for (int r : c.remaining) {
                if (in_before_list(records[r], k) || in_after_list(records[r], k)) continue;
                record_after(records, k, r, "constraint 9a - %d is after %d\n",
                             print_debug_message);
            }
            mark_chosen(records, k, v, POINT_ON_CURVE);
        }
        resolve_on_curve(records, v, c);
    }
    return 0;
}

int order_vertex_constraints(GCO_Block* block, Face_Edge_Map* face_data, Edge_Data* edge_data,
                             Vertex_Data* vertex_data, surface_constraints* records,
                             const int* group, int n)
{
    int result = 0;
    for (int i = 0; i < n; ++i) {
        const int f = group[i];
        for (int j = 0; j < records[f].nconstraint; ++j) {
            const constraint_item& c = records[f].constraints[j];
            // Entries that a rule has turned into CONSTRAINT_POINT no longer pass this test when
            // the loop reaches their faces. If a rule fails without changing anything, the vertex
            // is tried again from the next face that holds an unresolved entry for it.
            if (c.type != CONSTRAINT_VERTEX || c.iso_type != POINT_UNRESOLVED || c.face_id < 0)
                continue;
            const int v = c.face_id;
            const int p = static_cast<int>(edges_at(vertex_data[v], edge_data, true).size());
            const int x = static_cast<int>(edges_at(vertex_data[v], edge_data, false).size());
            // With p tangent and x crossing edges: p=1 goes to level 1 whatever x is, p=0 x=3 to
            // the three-face rule, p=2 x=1 to level m. p=2 x=0 is only reported, and p=0 x=0 is
            // passed over.
            if (p == 1) {
                if (vertex_constraint_level1(block, face_data, edge_data, vertex_data, v, records,
                                             group, n) != 0) {
                    result = -1;
                    if (fix_solid_debug)
                        print_info_message("Error in evaluation of level 1 vertex constraint\n");
                }
            } else if (x > 0) {
                const int rc = p == 0
                                   ? vertex_constraint_multi_point(block, face_data, vertex_data, v,
                                                                   records, group, n)
                                   : vertex_constraint_level_m(block, face_data, edge_data,
                                                               vertex_data, v, records, group, n);
                if (rc != 0) {
                    result = -1;
                    if (fix_solid_debug)
                        print_info_message("Error in evaluation of level m vertex constraint\n");
                }
            } else if (p >= 2 && fix_solid_debug) {
                print_info_message("Info only - multiple parallel vertex constraints at %d\n",
                                   vertex_data[v].vertex);
            }
            if (progress_log.progress_file) std::fflush(progress_log.progress_file);
        }
    }
    return result;
}
