/*
 * Builds the boundary solid between a model face and a target plane, with the face's edges carried
 * along the projection vector W. Control runs one way: the ids are checked, the source records
 * tidied, the edges numbered and each edge start measured against the plane. Those measurements
 * fix how many side faces and vertical edges exist, hence every slot number in the output block.
 * Caps, side faces, edges and vertices are then placed in that order, because side faces read the
 * projected curves that the caps stage stores. One Projection carries all the state between steps,
 * and a failure after the block is allocated releases it whole.
 */
#include "parasolid/convert/projection.h"

#include <cmath>
#include <vector>

#include "gco/store/conversion/conversion_block.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_transforms.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/convert/convert_common.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

using namespace convert;

namespace {

// Tolerances in millimetres: the vectors' tidying and the re-entrant curve ends.
constexpr double kTidyMm = 0.0001;
constexpr double kReentrantMm = 0.05;
// |W . (A x B)| below this: the vector lies in the target plane.
constexpr double kParallel = 0.01;
// Projection parameter within which a point lies in the target plane.
constexpr double kInPlane = 0.0001;

// Working state of one conversion. Vectors indexed by k have one entry per real edge, in loop
// order; entry_edge alone is indexed by the face's own edge entries, empty ones included.
struct Projection {
    GCO_Data* slots = nullptr;
    int num_slots = 0;
    const GCO_Data* primitive = nullptr;
    GCO_Pproj* proj = nullptr;
    GCO_Face* face = nullptr;
    int face_id = 0;
    Vec3 W{}, O{}, A{}, B{}, N{}; // N = A x B as given, for the side tests
    Vec3 PA{}, PB{}, PN{};        // orthonormal frame of the target plane
    // W . N, the rate at which a point moving along W approaches or leaves the plane; the divisor
    // in each projection parameter.
    double c = 0.0;
    // 1 when the target plane is reached from the face along +W, -1 when along -W, so side * W
    // points from the face to the plane.
    int side = 1;
    // T counts real edges, F side faces, V vertical edges. E, C and P are the first slots of the
    // edges, curves and vertices, and hold nothing useful until F and V are final.
    int T = 0, F = 0, V = 0, E = 0, C = 0, P = 0;
    std::vector<int> entry_edge;   // per face entry: real edge number k, or -1
    std::vector<int> id, a, curve; // per real edge: model edge id, direction, curve id
    // side_of is the side face index of edge k, vert_of the vertical edge index at its start, each
    // -1 where the geometry already lies in the plane. next and prev link edges within one loop.
    std::vector<int> side_of, vert_of, next, prev;
    std::vector<Vec3> start, projected;
    // Dt is the direction flag of the top face, d = -Dt the one handed to the side faces.
    int Dt = 1, d = -1;
    GCO_Data* out = nullptr;
};

// The cast is unchecked: the id must have passed the id checks and its type must be known to be T.
template <typename T>
T* model_rec(const Projection& p, int id)
{
    return static_cast<T*>(p.slots[id].entity);
}
int model_type(const Projection& p, int id)
{
    return p.slots[id].header->entity_type;
}

// ---- checks and preparation

bool valid_id(const Projection& p, int id)
{
    return id >= 0 && id < p.num_slots && p.slots[id].header != nullptr &&
           p.slots[id].entity != nullptr;
}

// Every id the conversion reads, before anything is read through it.
int check_face_ids(Projection* p)
{
    const GCO_Face* f = p->face;
    if (!valid_id(*p, f->surfid)) {
        print_error_message("Project face - base surface %d\n", f->surfid);
        print_error_message(" is not in the model\n");
        return -1;
    }
    const int total = (int)face_entry_count(f);
    for (int e = 0; e < total; ++e) {
        const int id = f->edgeptr[e];
        // Zero and negative entries are places without an edge; number_edges gives them -1.
        if (id <= 0) continue;
        bool ok = slot_holds_type(p->slots, p->num_slots, id, GCO_EDGE);
        if (ok) {
            const GCO_Edge* edge = model_rec<GCO_Edge>(*p, id);
            ok = valid_id(*p, edge->curvid) &&
                 slot_holds_type(p->slots, p->num_slots, edge->vertid[0], GCO_VERTEX) &&
                 slot_holds_type(p->slots, p->num_slots, edge->vertid[1], GCO_VERTEX);
        }
        if (!ok) {
            print_error_message("Project face %d - edge %d or its curve or vertices are not in "
                                "the model\n",
                                p->face_id, id);
            return -1;
        }
    }
    return 0;
}

// Works on the source model's own records, so the input is changed. The vectors are tidied first
// because W steers the re-entrant fixes, and the caller reads the vectors only after this returns.
void prepare_face(Projection* p)
{
    tidy_projection_vectors(p->proj, kTidyMm / units_factor);
    const Vec3 W = p->proj->proj_dir;
    if (model_type(*p, p->face->surfid) == GCO_PSURFACE)
        fix_reentrant_psurface_edges(model_rec<GCO_Psurface>(*p, p->face->surfid), W,
                                     kReentrantMm / units_factor);
    fix_reentrant_edge_curves(p->slots, p->num_slots, p->face, W, kReentrantMm / units_factor);
    flatten_planar_face_curves(p->slots, p->num_slots, p->face_id);
}

// Gives the real edges consecutive numbers across all domains and closes each domain into its own
// ring. Curves are remembered by id rather than by pointer, so a record replaced in its slot later
// is still found.
void number_edges(Projection* p)
{
    const GCO_Face* f = p->face;
    for (int d = 0, e = 0; d < std::max(f->ndom, 1); ++d) {
        std::vector<int> loop;
        for (int k = 0; k < f->nedges[d]; ++k, ++e) {
            if (f->edgeptr[e] <= 0) {
                p->entry_edge.push_back(-1);
                continue;
            }
            p->entry_edge.push_back(p->T);
            loop.push_back(p->T++);
            p->id.push_back(f->edgeptr[e]);
            p->a.push_back(f->direction[e]);
            p->curve.push_back(model_rec<GCO_Edge>(*p, f->edgeptr[e])->curvid);
        }
        p->next.resize(p->T);
        p->prev.resize(p->T);
        for (size_t k = 0; k < loop.size(); ++k) {
            // Links wrap inside the loop: with edges 4, 5, 6 in a second domain, next[6] is 4 and
            // prev[4] is 6. A single-edge loop links to itself.
            p->next[loop[k]] = loop[(k + 1) % loop.size()];
            p->prev[loop[k]] = loop[(k + loop.size() - 1) % loop.size()];
        }
    }
}

// ---- analysis

int curve_leaves_plane(const Projection& p, int curve_id, double tol)
{
    std::vector<Vec3> pts;
    const int type = model_type(p, curve_id);
    if (type == GCO_STRING) {
        const GCO_String* s = model_rec<GCO_String>(p, curve_id);
        // Only the first section of a string is tested.
        for (int k = 0; s->nsections > 0 && k < s->sections[0].npts; ++k)
            pts.push_back(at(s->sections[0].points + 3 * k));
    } else if (type == GCO_PCURVE) {
        const GCO_Pcurve* pc = model_rec<GCO_Pcurve>(p, curve_id);
        for (int k = 0; k < pc->npoints; ++k)
            pts.push_back(add(pc->origin, at(pc->points + 4 * k)));
    } else {
        print_error_message("Unsupported face edge curve for project\n");
        print_error_message("- type %d\n", type);
        // Counts as lying in the plane for now; project_base_curves later stops the conversion on
        // such a type.
        return 0;
    }
    for (const Vec3& q : pts)
        if (std::fabs(dot(sub(q, p.O), p.N)) > tol) return 1;
    return 0;
}

// curve_leaves_plane looks at every stored point of a curve, so points beyond a trimmed edge's
// ends could wrongly give it a side face. The slot is rewritten because trim_pcurve takes the
// pointer by address.
void trim_edge_pcurves(Projection* p)
{
    for (int k = 0; k < p->T; ++k) {
        const int id = p->curve[k];
        if (model_type(*p, id) != GCO_PCURVE) continue;
        GCO_Pcurve* pc = model_rec<GCO_Pcurve>(*p, id);
        if (pc->trim == 0) continue;
        trim_pcurve(&pc); // whatever it reports, the analysis goes on
        p->slots[id].entity = pc;
    }
}

// Settles the side for a face whose edge starts all lie in the plane, such as a dome on a flat
// rim, from the surface point at the middle of the face's parameter box.
int side_from_face_middle(Projection* p, double* tmax)
{
    UvBox box{};
    if (face_uv_box(p->face, &box) != 0) return -1;
    const double uv[2] = {0.5 * (box.umin + box.umax), 0.5 * (box.vmin + box.vmax)};
    double P[3];
    if (eval_surface_pts(p->slots, p->face->surfid, 1, uv, P) != 0) return -1;
    *tmax = -dot(sub(at(P), p->O), p->N) / p->c;
    return 0;
}

// Decides for each edge whether it needs a side face and a vertical edge at its start, and finds
// the side of the plane the face is on. F and V are final once this succeeds.
int analyse_projection_edges(Projection* p)
{
    if (std::fabs(p->c) < kParallel) {
        print_error_message("Projection vector and plane are parallel\n");
        return -1;
    }
    trim_edge_pcurves(p);
    double tmax = 0.0;
    for (int k = 0; k < p->T; ++k) {
        const GCO_Edge* edge = model_rec<GCO_Edge>(*p, p->id[k]);
        // The start as the loop runs: a forward edge begins at its first vertex, a reversed one at
        // its second.
        const Vec3 S = model_rec<GCO_Vertex>(*p, edge->vertid[p->a[k] >= 1 ? 0 : 1])->org;
        // Solves (S + tW - O) . N = 0. With S 5 above the plane, N = (0,0,1) and W = (0,0,-1), c
        // is -1 and t = -5 / -1 = 5.
        const double t = -dot(sub(S, p->O), p->N) / p->c;
        p->start.push_back(S);
        if (std::fabs(t) < kInPlane) {
            p->vert_of.push_back(-1);
            p->projected.push_back(S);
            // A start in the plane needs no vertical edge, but the curve may still rise out of it
            // and need a side face. The tolerance is scaled by |c| because the test there measures
            // (q - O) . N, which equals -t * c.
            const int leaves = curve_leaves_plane(*p, p->curve[k], kInPlane * std::fabs(p->c));
            p->side_of.push_back(leaves ? p->F++ : -1);
            continue;
        }
        p->vert_of.push_back(p->V++);
        p->side_of.push_back(p->F++);
        p->projected.push_back(add(S, scale(p->W, t)));
        // Two starts on opposite sides of the plane, such as t = 5 and t = -2, would make the
        // solid pass through itself. Starts in the plane take no part in this test.
        if (t * tmax < 0.0) {
            print_error_message("Projection direction altered sides - invalid projection\n");
            return -1;
        }
        // The largest magnitude is kept with its sign, which later gives the side.
        if (std::fabs(t) > std::fabs(tmax)) tmax = t;
    }
    if (std::fabs(tmax) < kInPlane && side_from_face_middle(p, &tmax) != 0) return -1;
    p->side = tmax > 0.0 ? 1 : -1;
    return 0;
}

// ---- caps

int top_surface(Projection* p, Vec3* N0)
{
    // N0 need not have unit length: only the sign of its product with W is used. It is Su x Sv at
    // the middle parameter for a psurface and the stored normal for a plane.
    const int sid = p->face->surfid, type = model_type(*p, sid);
    if (type == GCO_PSURFACE) {
        GCO_Psurface* ps = model_rec<GCO_Psurface>(*p, sid);
        // the middle of the parameter box: a point of the surface whatever its knot range
        UvBox box{};
        psurface_uv_box(ps, &box);
        const double uv[2] = {0.5 * (box.umin + box.umax), 0.5 * (box.vmin + box.vmax)};
        double d[9];
        if (eval_psurface_pts_derivs(ps, 1, uv, d) != 0) return -1;
        *N0 = cross(at(d + 3), at(d + 6));
        GCO_Psurface* copy = copy_psurface(&ps);
        if (copy == nullptr) return -1;
        place_conversion_record(p->out, 1, GCO_PSURFACE, copy);
        return 0;
    }
    if (type == GCO_PLANE) {
        GCO_Plane* pl = model_rec<GCO_Plane>(*p, sid);
        *N0 = {pl->a, pl->b, pl->c};
        GCO_Plane* copy = copy_plane(&pl);
        if (copy == nullptr) return -1;
        place_conversion_record(p->out, 1, GCO_PLANE, copy);
        return 0;
    }
    print_error_message("Project face - base surface %d\n", sid);
    print_error_message(" unsupported face type %d\n", type);
    return -1;
}

int top_face(Projection* p)
{
    const GCO_Face* f = p->face;
    const int total = (int)face_entry_count(f);
    GCO_Face* top = create_face(GCO_FACE_FULL, 0, 1, f->ndom, total, p->Dt);
    if (top == nullptr) return -1;
    for (int dm = 0; dm < std::max(f->ndom, 1); ++dm) top->nedges[dm] = f->nedges[dm];
    for (int e = 0; e < total; ++e) {
        const int k = p->entry_edge[e];
        // Empty entries stay in the top face as 0, so its domain counts match the source face;
        // base_face drops them instead.
        top->edgeptr[e] = k < 0 ? 0 : p->E + k;
        top->direction[e] = f->direction[e];
        top->edgecurve[e] = f->edgecurve[e] ? copy_pcurve(&f->edgecurve[e]) : nullptr;
    }
    place_conversion_record(p->out, 2, GCO_FACE, top);
    return 0;
}

// The plane's frame made orthonormal (A along the first axis, N = A x B) so that its (u,v)
// coordinates are the dot products with its axes.
int target_plane(Projection* p)
{
    Vec3 A = p->A, N{};
    if (vec_normalise(&A) != 0 || vec_cross_unit(A, p->B, &N, 1e-12) != 0) return -1;
    // Turns the normal to lean to the same side of W as the top surface's normal, so the base
    // loops can keep the top's order and directions. Negating A and N together leaves N x A
    // unchanged and the frame right-handed.
    if (dot(N, p->W) * p->side * p->Dt > 0.0) A = scale(A, -1.0), N = scale(N, -1.0);
    p->PA = A, p->PN = N, p->PB = cross(N, A);
    const double org[3] = {p->O.x, p->O.y, p->O.z}, u[3] = {A.x, A.y, A.z},
                 v[3] = {p->PB.x, p->PB.y, p->PB.z};
    // The fourth coefficient puts O on the plane: N . O - N . O = 0.
    GCO_Plane* pl = create_plane(GCO_PLANE_FULL, N.x, N.y, N.z, -dot(N, p->O), org, u, v);
    if (pl == nullptr) return -1;
    place_conversion_record(p->out, 3, GCO_PLANE, pl);
    return 0;
}

// The base face holds the real edges only: nedges counts them per domain.
GCO_Face* base_face(Projection* p)
{
    const GCO_Face* f = p->face;
    // Makes the base face's outward direction point away from the solid, along side * W. After the
    // flip in target_plane this is always the opposite of Dt.
    const int Db = dot(p->PN, p->W) * p->side > 0.0 ? 1 : -1;
    GCO_Face* base = create_face(GCO_FACE_FULL, 0, 3, f->ndom, p->T, Db);
    if (base == nullptr) return nullptr;
    for (int dm = 0, e = 0; dm < std::max(f->ndom, 1); ++dm) {
        base->nedges[dm] = 0;
        for (int i = 0; i < f->nedges[dm]; ++i, ++e)
            if (p->entry_edge[e] >= 0) ++base->nedges[dm];
    }
    for (int k = 0; k < p->T; ++k) {
        // An edge with no side face lies in the plane, so both caps share the top edge; otherwise
        // the base has an edge of its own.
        base->edgeptr[k] = p->side_of[k] >= 0 ? p->E + p->T + p->side_of[k] : p->E + k;
        base->direction[k] = p->a[k];
    }
    return base;
}

// Each edge's curve moved onto the target plane: the base face's (u,v) curve (in edge order)
// and, for an edge with a side face, the base edge's curve, kept in the edge curve's own order
// so that it runs from its first vertex to its second as the top edge's does.
int project_base_curves(Projection* p, GCO_Face* base)
{
    for (int k = 0; k < p->T; ++k) {
        const int cid = p->curve[k], type = model_type(*p, cid), s = p->side_of[k];
        const bool want = s >= 0;
        void* curve3d = nullptr;
        if (type == GCO_STRING) {
            GCO_String* out3d = nullptr;
            project_string_to_plane(model_rec<GCO_String>(*p, cid), p->a[k], p->O, p->PA, p->PB,
                                    p->PN, p->W, want, &base->edgecurve[k], &out3d);
            if (out3d != nullptr && p->a[k] <= 0) reverse_string(&out3d);
            curve3d = out3d;
        } else if (type == GCO_PCURVE) {
            GCO_Pcurve* out3d = nullptr;
            project_pcurve_to_plane(model_rec<GCO_Pcurve>(*p, cid), p->a[k], p->O, p->PA, p->PB,
                                    p->PN, p->W, want, &base->edgecurve[k], &out3d);
            if (out3d != nullptr && p->a[k] < 1) reverse_pcurve(&out3d);
            curve3d = out3d;
        } else {
            print_error_message("Unsupported face edge geometry curve \n");
            print_error_message(" type %d curve %d\n", type, cid);
            return -1;
        }
        if (want && curve3d == nullptr) return -1;
        // The curve goes into the block before the (u,v) curve is checked, so a failure there
        // leaves it with the block to be released. make_side and make_projection_edges rely on
        // this slot.
        if (want) place_conversion_record(p->out, p->C + p->T + s, type, curve3d);
        if (base->edgecurve[k] == nullptr) return -1;
    }
    return 0;
}

int make_projection_caps(Projection* p)
{
    Vec3 N0{};
    if (top_surface(p, &N0) != 0) return -1;
    // The outward normal of the top must point away from the plane. With side * W = (0,0,-1) and
    // N0 = (0,0,1) the product is negative, so Dt is 1; a normal towards the plane gives -1.
    p->Dt = dot(N0, p->W) * p->side > 0.0 ? -1 : 1;
    p->d = -p->Dt;
    if (top_face(p) != 0 || target_plane(p) != 0) return -1;
    GCO_Face* base = base_face(p);
    if (base == nullptr) return -1;
    // Placed before its curves are filled in, so a failure halfway leaves the face in the block
    // that the caller releases.
    place_conversion_record(p->out, 4, GCO_FACE, base);
    return project_base_curves(p, base);
}

// ---- side faces, edges and vertices

int vertical_edge(const Projection& p, int k)
{
    // 0 means no edge here, and cannot clash with a real one because slot 0 holds the brep.
    return p.vert_of[k] >= 0 ? p.E + p.T + p.F + p.vert_of[k] : 0;
}

// Builds the side face under edge k, between the edge's curve and its projection. Its four edges
// go round as top edge, vertical at the end, base edge, vertical at the start; a vertical is 0
// where that corner lies in the plane and the side narrows to a point.
int make_side(Projection* p, int k)
{
    const int s = p->side_of[k], cid = p->curve[k], type = model_type(*p, cid);
    Side_Face_Request r;
    r.a = p->a[k];
    r.surface_slot = 5 + 2 * s;
    r.dirn = p->d;
    r.q[0] = p->E + k;
    // The vertical at this edge's end belongs to the next edge, whose start is the same corner.
    r.q[1] = vertical_edge(*p, p->next[k]);
    r.q[2] = p->E + p->T + s;
    r.q[3] = vertical_edge(*p, k);
    const void* proj = p->out[p->C + p->T + s].entity;
    GCO_Plane* plane = nullptr;
    GCO_Psurface* ps = nullptr;
    GCO_Face* face = nullptr;
    int rc = 0;
    if (type == GCO_STRING) {
        const auto* e = model_rec<GCO_String>(*p, cid);
        const auto* q = static_cast<const GCO_String*>(proj);
        // A plane is tried first; a nonzero result means the side is not made as one, and a
        // psurface is built between the two curves instead.
        if (make_side_plane_string(e, q, r, &plane, &face) != 0)
            rc = make_side_psurface_string(e, q, r, &ps, &face);
    } else if (type == GCO_PCURVE) {
        const auto* e = model_rec<GCO_Pcurve>(*p, cid);
        const auto* q = static_cast<const GCO_Pcurve*>(proj);
        if (make_side_plane_pcurve(e, q, r, &plane, &face) != 0)
            rc = make_side_psurface_pcurve(e, q, r, &ps, &face);
    } else {
        print_error_message("Unsupported project face edge curve %d\n", cid);
        print_error_message(" type %d\n", type);
        return -1;
    }
    if (rc != 0) return -1;
    place_conversion_record(p->out, 5 + 2 * s, plane ? GCO_PLANE : GCO_PSURFACE,
                            plane ? static_cast<void*>(plane) : static_cast<void*>(ps));
    place_conversion_record(p->out, 6 + 2 * s, GCO_FACE, face);
    return 0;
}

int make_projection_side_faces(Projection* p)
{
    // The caps come first: they set d and store the projected curves that make_side reads.
    if (make_projection_caps(p) != 0) return -1;
    for (int k = 0; k < p->T; ++k)
        if (p->side_of[k] >= 0 && make_side(p, k) != 0) return -1;
    return 0;
}

// Stores the curve before creating the edge, so the block holds it even if the edge cannot be
// made. A null curve is taken as a failure of whoever built it.
int place_edge(Projection* p, int edge, int curve_slot, int type, void* curve, int f0, int f1,
               int v0, int v1)
{
    if (curve == nullptr) return -1;
    place_conversion_record(p->out, curve_slot, type, curve);
    const int32_t faces[2] = {f0, f1}, verts[2] = {v0, v1};
    GCO_Edge* e = create_edge(GCO_EDGE_FULL, curve_slot, 2, faces, verts);
    if (e == nullptr) return -1;
    place_conversion_record(p->out, edge, GCO_EDGE, e);
    return 0;
}

// Gives the top edge its own copy of the source curve, in the curve's own order; the type is
// reported even when the copy fails.
void* top_curve(Projection* p, int k, int* type)
{
    const int cid = p->curve[k];
    *type = model_type(*p, cid);
    if (*type == GCO_STRING) {
        GCO_String* s = model_rec<GCO_String>(*p, cid);
        return copy_string(&s);
    }
    if (*type == GCO_PCURVE) {
        GCO_Pcurve* pc = model_rec<GCO_Pcurve>(*p, cid);
        GCO_Pcurve* copy = copy_pcurve(&pc);
        rebase_point_list(copy);
        return copy;
    }
    print_error_message("Unsupported face edge curve for project \n");
    print_error_message("type %d curve %d\n", *type, cid);
    return nullptr;
}

// A corner in the plane has no projected twin, so the base edges use the top vertex itself.
int base_vertex(const Projection& p, int k)
{
    return p.vert_of[k] >= 0 ? p.P + p.T + p.vert_of[k] : p.P + k;
}

// Creates the top edge, the base edge and the vertical edge belonging to each k. Vertices are
// listed in the curve's order, so they are swapped for a reversed edge, whose loop start is its
// second vertex.
int make_projection_edges(Projection* p)
{
    for (int k = 0; k < p->T; ++k) {
        const bool fwd = p->a[k] >= 1;
        const int s = p->side_of[k], n = p->next[k];
        int type = 0;
        void* curve = top_curve(p, k, &type);
        const int t0 = p->P + k, t1 = p->P + n;
        // The second face of a top edge is its side face, or the base face (slot 4) when the edge
        // lies in the plane and the caps meet along it.
        if (place_edge(p, p->E + k, p->C + k, type, curve, 2, s >= 0 ? 6 + 2 * s : 4, fwd ? t0 : t1,
                       fwd ? t1 : t0) != 0)
            return -1;
        // Only the edge record is made here; its curve was already stored by project_base_curves.
        if (s >= 0) {
            const int b0 = base_vertex(*p, k), b1 = base_vertex(*p, n);
            const int32_t faces[2] = {4, 6 + 2 * s}, verts[2] = {fwd ? b0 : b1, fwd ? b1 : b0};
            GCO_Edge* e = create_edge(GCO_EDGE_FULL, p->C + p->T + s, 2, faces, verts);
            if (e == nullptr) return -1;
            place_conversion_record(p->out, p->E + p->T + s, GCO_EDGE, e);
        }
        const int v = p->vert_of[k];
        // The vertical runs from the top vertex to its projection and separates the side faces of
        // edge k and the edge before it. Both must have one: an edge that starts or ends off the
        // plane cannot lie in it.
        if (v >= 0 && place_edge(p, p->E + p->T + p->F + v, p->C + p->T + p->F + v, GCO_STRING,
                                 segment_string(p->start[k], p->projected[k]), 6 + 2 * s,
                                 6 + 2 * p->side_of[p->prev[k]], p->P + k, p->P + p->T + v) != 0)
            return -1;
    }
    return 0;
}

int place_vertex(Projection* p, int slot, const Vec3& at_point, const std::vector<int32_t>& edges)
{
    const double org[3] = {at_point.x, at_point.y, at_point.z};
    GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, org, 0, (int)edges.size(), edges.data());
    if (v == nullptr) return -1;
    place_conversion_record(p->out, slot, GCO_VERTEX, v);
    return 0;
}

// Each vertex lists the edges that meet there, using the same slot arithmetic as
// make_projection_edges; a change to the layout has to be made in both.
int make_projection_vertices(Projection* p)
{
    for (int k = 0; k < p->T; ++k) {
        const int pk = p->prev[k], v = p->vert_of[k];
        std::vector<int32_t> edges = {p->E + k, p->E + pk};
        if (v >= 0) {
            edges.push_back(vertical_edge(*p, k));
        } else {
            // With no vertical edge, base edges end directly at the top vertex. A neighbour lying
            // in the plane adds none, as its top edge is already listed.
            if (p->side_of[pk] >= 0) edges.push_back(p->E + p->T + p->side_of[pk]);
            if (p->side_of[k] >= 0) edges.push_back(p->E + p->T + p->side_of[k]);
        }
        if (place_vertex(p, p->P + k, p->start[k], edges) != 0) return -1;
        if (v < 0) continue;
        const std::vector<int32_t> base = {p->E + p->T + p->side_of[k],
                                           p->E + p->T + p->side_of[pk], vertical_edge(*p, k)};
        if (place_vertex(p, p->P + p->T + v, p->projected[k], base) != 0) return -1;
    }
    return 0;
}

// Runs the conversion in its required order. Steps up to the analysis allocate nothing in the
// output block, so they can simply return on failure.
int project_face_to_brep(Projection* p, GCO_Data** out, int* count)
{
    if (check_face_ids(p) != 0) return -1;
    prepare_face(p);
    number_edges(p);
    p->W = p->proj->proj_dir;
    p->O = p->proj->proj_plane.origin;
    p->A = p->proj->proj_plane.x_axis;
    p->B = p->proj->proj_plane.y_axis;
    p->N = cross(p->A, p->B);
    p->c = dot(p->W, p->N);
    if (analyse_projection_edges(p) != 0) return -1;
    // Slots 0 to 4 are the brep, top surface, top face, target plane and base face, then two slots
    // per side face. A four-edged face wholly off the plane has T = F = V = 4, so E = 13, C = 25,
    // P = 37 and 45 slots in all.
    p->E = 2 * p->F + 5;
    p->C = p->E + p->T + p->F + p->V;
    p->P = p->C + p->T + p->F + p->V;
    if (grow_conversion_block(out, count, 3 * p->T + 4 * p->F + 3 * p->V + 5,
                              p->primitive->header) != 0)
        return -1;
    p->out = *out;
    // The solid has F side faces plus the two caps. If one edge of a four-edged flat face lies in
    // the plane, F = 3 and V = 2, giving a wedge of 5 faces, 9 edges and 6 vertices.
    if (place_conversion_brep(*out, 0, p->F + 2, p->primitive->he_id) != 0 ||
        make_projection_side_faces(p) != 0 || make_projection_edges(p) != 0 ||
        make_projection_vertices(p) != 0) {
        free_conversion_block(out, count);
        return -1;
    }
    return 0;
}

// The pproj member is read only after prim_type confirms that it is the one in use; any other
// record gives null.
GCO_Pproj* projection_record(const GCO_Data* prim)
{
    if (prim == nullptr || prim->header == nullptr || prim->header->entity_type != GCO_PSOL ||
        prim->entity == nullptr)
        return nullptr;
    const GCO_Psol* psol = static_cast<const GCO_Psol*>(prim->entity);
    return psol->prim_type == PSOL_PROJECT ? psol->prim.pproj : nullptr;
}

} // namespace

int projection_to_brep(const GCO_Data* primitive, GCO_Data* slots, int num_slots, GCO_Data** out,
                       int* count)
{
    *out = nullptr;
    *count = 0;
    Projection p;
    p.slots = slots, p.num_slots = num_slots, p.primitive = primitive;
    p.proj = projection_record(primitive);
    if (p.proj == nullptr) {
        print_error_message("Error in conversion - not a projection primitive\n");
        return -1;
    }
    p.face_id = p.proj->ref_id;
    // Must come before model_type, which reads the slot's header unchecked. The message reports
    // type 0 when the id is out of range or has no header.
    if (!valid_id(p, p.face_id)) {
        print_error_message("Project primitive - unsupported projection entity type %d\n",
                            p.face_id >= 0 && p.face_id < num_slots && slots[p.face_id].header
                                ? (int)slots[p.face_id].header->entity_type
                                : 0);
        return -1;
    }
    const int type = model_type(p, p.face_id);
    if (type == GCO_PSURFACE) {
        print_error_message("Project primitive - surface not yet supported\n");
        return -1;
    }
    if (type != GCO_FACE) {
        print_error_message("Project primitive - unsupported projection entity type %d\n", type);
        return -1;
    }
    p.face = model_rec<GCO_Face>(p, p.face_id);
    return project_face_to_brep(&p, out, count);
}
