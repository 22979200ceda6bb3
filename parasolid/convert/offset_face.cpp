// The face route of the offset solid: two offset copies of a face joined by ruled side faces.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/conversion/conversion_block.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/generator_curves.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/conversion/uv_curves.h"
#include "parasolid/convert/convert_common.h"
#include "parasolid/convert/offset_solid.h"
#include "parasolid/convert/offset_surfaces.h"
#include "runtime/messages.h"

using namespace convert;

namespace {

constexpr char kUsageNormal = 'n';
// Share of the surface's parameter box within which a curve end is moved onto its side.
constexpr double kBoxSnap = 1e-4;
// Squared model distance below which a Bezier segment's ends meet (a stretch along a pole).
constexpr double kCollapsedSq = 9e-6;
// The parameters are knot values of the curve, such as the distinct knots used as cut points.
constexpr int kEvalActual = 0;
// The parameters are shares of the curve's range, so 0 is the start whatever the knots are.
constexpr int kEvalNormalised = 1;

// ---- splitting

void snap_value(double* x, double origin, double lo, double hi, double tol)
{
    // *x is stored relative to origin, so the sum is compared and the side is written back less
    // the origin. A value outside both bands stays as it is.
    if (std::fabs(*x + origin - lo) < tol)
        *x = lo - origin;
    else if (std::fabs(*x + origin - hi) < tol)
        *x = hi - origin;
}

// Moves the first and last pole of a (u,v) curve exactly onto a side of the box when they are
// within 1e-4 of its width. With u from 0 to 10 the band is 0.001, so an end at 9.9995 becomes 10
// and one at 9.99 stays. Inner poles are left alone.
void snap_curve_ends(GCO_Pcurve* pc, const UvBox& box)
{
    if (pc == nullptr || pc->npoints < 1 || pc->points == nullptr) return;
    const double tu = kBoxSnap * (box.umax - box.umin), tv = kBoxSnap * (box.vmax - box.vmin);
    for (int k : {0, pc->npoints - 1}) {
        double* P = pc->points + 4 * k;
        snap_value(&P[0], pc->origin.x, box.umin, box.umax, tu);
        snap_value(&P[1], pc->origin.y, box.vmin, box.vmax, tv);
    }
    // Evaluation data built from the old poles has to go; the other pole and knot edits below do
    // the same.
    if (pc->eval_cache != nullptr) free_pcurve_eval_data(&pc->eval_cache);
}

struct Distinct {
    std::vector<double> value;
    std::vector<int> mult;
};

// Curves here carry npoints + degree - 1 knots, without an extra knot at either end, so a clamped
// end has multiplicity degree: a cubic Bezier piece has 4 poles and 6 knots. The arrays filled by
// the call are copied and then freed here.
Distinct distinct_knots(const GCO_Pcurve* pc)
{
    Distinct d;
    int n = 0;
    double* v = nullptr;
    int* m = nullptr;
    distinct_knots_with_mults(pc->knots, pc->npoints + pc->degree - 1, &n, &v, &m);
    d.value.assign(v, v + n);
    d.mult.assign(m, m + n);
    free(v);
    free(m);
    return d;
}

// The comparison is exact, so value has to be one of the curve's knots bit for bit. For a knot of
// full multiplicity the index is also that of the pole the curve passes through there, which
// remove_segment relies on.
int first_knot_index(const GCO_Pcurve* pc, double value)
{
    const int m = pc->npoints + pc->degree - 1;
    for (int i = 0; i < m; ++i)
        if (pc->knots[i] == value) return i;
    return -1;
}

// Removes the Bezier segment s (between distinct knots s and s+1) of the curve.
void remove_segment(GCO_Pcurve* pc, const Distinct& d, int s)
{
    // Degree knots and degree poles go, and a neighbouring segment stretches over the gap, so the
    // full parameter range stays. Both knots of the segment must have multiplicity degree. A cubic
    // with knots 0 0 0 1 1 1 2 2 2 3 3 3 has 10 poles; removing s = 1 drops the three 1s and poles
    // 3 to 5, leaving 9 knots and 7 poles.
    const int p = pc->degree, m = pc->npoints + p - 1;
    const int kpos = first_knot_index(pc, d.value[s == 0 ? 1 : s]);
    // Segment 0 must leave pole 0 as the start of the curve, so poles 1 to degree go instead, with
    // the knots of the second distinct value.
    const int ppos = s == 0 ? 1 : kpos;
    std::memmove(pc->knots + kpos, pc->knots + kpos + p, sizeof(double) * (size_t)(m - kpos - p));
    std::memmove(pc->points + 4 * ppos, pc->points + 4 * (ppos + p),
                 sizeof(double) * 4 * (size_t)(pc->npoints - ppos - p));
    pc->npoints = (int16_t)(pc->npoints - p);
    if (pc->eval_cache != nullptr) free_pcurve_eval_data(&pc->eval_cache);
}

// Segments joined C0 at both ends whose two ends meet in space leave the curve.
void remove_collapsed_segments(GCO_Pcurve* pc, GCO_Data* slots, int surf)
{
    // The test is made on model points, since a stretch that is long in (u,v) may shrink to one
    // point on the surface. With fewer than three distinct knots there is a single segment, which
    // has to stay. If an evaluation fails, the curve is left as it is.
    Distinct d = distinct_knots(pc);
    const int c = (int)d.value.size();
    if (c < 3) return;
    std::vector<double> uvw(3 * (size_t)c), uv(2 * (size_t)c), P(3 * (size_t)c);
    if (eval_pcurve_n_pts(pc, c, d.value.data(), kEvalActual, uvw.data()) != 0) return;
    for (int k = 0; k < c; ++k) uv[2 * k] = uvw[3 * k], uv[2 * k + 1] = uvw[3 * k + 1];
    if (eval_surface_pts(slots, surf, c, uv.data(), P.data()) != 0) return;
    std::vector<Vec3> pts;
    for (int k = 0; k < c; ++k) pts.push_back(at(&P[3 * k]));
    const int p = pc->degree;
    for (int s = 0; s + 1 < (int)d.value.size();) {
        const Vec3 D = sub(pts[s], pts[s + 1]);
        if (d.value.size() < 3 || d.mult[s] != p || d.mult[s + 1] != p ||
            dot(D, D) >= kCollapsedSq) {
            ++s;
            continue;
        }
        remove_segment(pc, d, s);
        // Drops the same knot as remove_segment did, which keeps value, mult and pts in step with
        // the curve. s does not move on, so the segment now in its place is tested next.
        const int gone = s == 0 ? 1 : s;
        d.value.erase(d.value.begin() + gone);
        d.mult.erase(d.mult.begin() + gone);
        pts.erase(pts.begin() + gone);
    }
}

// The pieces of one edge curve: cut at every knot of full multiplicity.
int curve_pieces(GCO_Pcurve* curve, GCO_Data* slots, int surf, std::vector<GCO_Pcurve*>* out)
{
    // Cutting works on a copy, so the given curve keeps its poles and knots. Pieces in out belong
    // to the caller, including those made before a failure.
    GCO_Pcurve* copy = copy_pcurve(&curve);
    if (copy == nullptr) return -1;
    if (copy->kind != 'n' || copy->knots == nullptr) {
        out->push_back(copy);
        return 0;
    }
    remove_collapsed_segments(copy, slots, surf);
    const Distinct d = distinct_knots(copy);
    const int c = (int)d.value.size();
    if (c <= 2) {
        out->push_back(copy);
        return 0;
    }
    double prev = d.value[0];
    int rc = 0;
    for (int k = 1; k < c && rc == 0; ++k) {
        // A curve can turn a corner at a knot of full multiplicity, so a piece ends there; the
        // last knot closes the last piece whatever its multiplicity. A cubic with knots 0 0 0 1 2
        // 2 2 3 3 3 gives the pieces [0, 2] and [2, 3], passing over the single knot 1.
        if (d.mult[k] != copy->degree && k != c - 1) continue;
        GCO_Pcurve* piece = copy_pcurve(&copy);
        if (piece == nullptr) {
            rc = -1;
            break;
        }
        piece->trim = 1;
        piece->extents[0] = prev;
        piece->extents[1] = d.value[k];
        prev = d.value[k];
        if (trim_pcurve(&piece) != 0 || piece == nullptr) {
            if (piece != nullptr) free_pcurve(&piece);
            rc = -1;
            break;
        }
        out->push_back(piece);
    }
    free_pcurve(&copy);
    return rc;
}

// ---- the solid

struct Face_Solid {
    // Borrowed from the model; between the split and the restore its edge arrays hold the cut
    // pieces.
    GCO_Face* face = nullptr;
    int n = 0;                    // pieces with geometry
    std::vector<int> entry_piece; // per face entry: its piece number, -1 without geometry
    std::vector<int> next;        // per piece: the next piece of its loop
    std::vector<int> prev;
    // corner[k][c] is the start point of piece c on offset surface k.
    std::vector<Vec3> corner[2];
    // The two offset surfaces in the form of slots, so that evaluators can take tmp as a slot
    // array with surface id 0 or 1. The headers belong to the base surface's slot; the entities
    // are owned here until free_offset_surfaces.
    GCO_Data tmp[2] = {};
    GCO_Pcurve** curves[2] = {nullptr, nullptr};
};

// For n = 4 pieces the block has 45 slots: first-copy edges from 13, second-copy edges from 17,
// cross edges from 21, the curves of all these 3n = 12 slots further on at 25 to 36, and vertices
// 37 to 44.
int s1_edge(const Face_Solid& f, int c)
{
    return 2 * f.n + 5 + c;
}
int s2_edge(const Face_Solid& f, int c)
{
    return 3 * f.n + 5 + c;
}
int cross_edge(const Face_Solid& f, int v)
{
    return 4 * f.n + 5 + v;
}
int vertex(const Face_Solid& f, int k, int v)
{
    return (8 + k) * f.n + 5 + v;
}

// Pieces are numbered through all loops in entry order, while next and prev run round within one
// loop. A loop with edge ids 7, 0, 9 gives entry_piece 0, -1, 1, and pieces 0 and 1 follow each
// other both ways. A loop of one piece is its own next and prev.
void number_pieces(Face_Solid* f)
{
    const GCO_Face* face = f->face;
    int e = 0;
    f->entry_piece.clear();
    for (int d = 0; d < std::max(face->ndom, 1); ++d) {
        std::vector<int> loop;
        for (int k = 0; k < face->nedges[d]; ++k, ++e) {
            const bool geometry = face->edgeptr[e] > 0;
            f->entry_piece.push_back(geometry ? f->n : -1);
            if (geometry) loop.push_back(f->n++);
        }
        f->next.resize(f->n);
        f->prev.resize(f->n);
        for (size_t k = 0; k < loop.size(); ++k) {
            f->next[loop[k]] = loop[(k + 1) % loop.size()];
            f->prev[loop[k]] = loop[(k + loop.size() - 1) % loop.size()];
        }
    }
}

int find_corners(Face_Solid* f)
{
    std::vector<double> uv;
    const size_t total = f->entry_piece.size();
    for (size_t e = 0; e < total; ++e) {
        if (f->entry_piece[e] < 0) continue;
        const double t = 0.0;
        double P[3];
        if (eval_pcurve_pts(f->face->edgecurve[e], 1, &t, kEvalNormalised, P) != 0) return -1;
        uv.insert(uv.end(), {P[0], P[1]});
    }
    // One (u,v) start per piece, in piece order, serves both surfaces, so corner[0][c] and
    // corner[1][c] are the two ends of one cross edge.
    std::vector<double> P(3 * (size_t)f->n);
    for (int k = 0; k < 2; ++k) {
        if (f->n > 0 && eval_surface_pts(f->tmp, k, f->n, uv.data(), P.data()) != 0) return -1;
        for (int c = 0; c < f->n; ++c) f->corner[k].push_back(at(&P[3 * c]));
    }
    return 0;
}

// The last pole of every curve moved onto the first pole of the next curve of its loop.
void join_loop_curves(Face_Solid* f, GCO_Pcurve** curves)
{
    for (int c = 0; c < f->n; ++c) {
        GCO_Pcurve *a = curves[c], *b = curves[f->next[c]];
        double* last = a->points + 4 * (a->npoints - 1);
        // Each model curve is made on its own, so neighbours may end slightly apart. The two
        // origins can differ, hence the way through absolute coordinates. The weight of the moved
        // pole is not changed.
        const Vec3 target = add(b->origin, at(b->points));
        for (int k = 0; k < 3; ++k) last[k] = target[k] - a->origin[k];
        if (a->eval_cache != nullptr) free_pcurve_eval_data(&a->eval_cache);
    }
}

int place_edge(GCO_Data* out, int edge, int curve_slot, int type, void* curve, int f0, int f1,
               int v0, int v1)
{
    if (curve == nullptr) return -1;
    // The curve goes into the block before the edge is made, so if create_edge fails it is
    // released with the block and the caller must not free it.
    place_conversion_record(out, curve_slot, type, curve);
    const int32_t faces[2] = {f0, f1}, verts[2] = {v0, v1};
    GCO_Edge* e = create_edge(GCO_EDGE_FULL, curve_slot, 2, faces, verts);
    if (e == nullptr) return -1;
    place_conversion_record(out, edge, GCO_EDGE, e);
    return 0;
}

int build_face_edges(Face_Solid* f, double tol, GCO_Data* out)
{
    const int n = f->n;
    for (int k = 0; k < 2; ++k) {
        std::vector<GCO_Pcurve*> curves;
        for (size_t e = 0; e < f->entry_piece.size(); ++e) {
            if (f->entry_piece[e] < 0) continue;
            GCO_Pcurve* c = nullptr;
            if (uv_pcurve_to_model_curve(f->face->edgecurve[e], &f->tmp[k], tol, &c) != 0 ||
                c == nullptr) {
                if (c != nullptr) free_pcurve(&c);
                for (auto* q : curves) free_pcurve(&q);
                return -1;
            }
            curves.push_back(c);
        }
        // Joining has to wait until all curves of this copy exist, since next can point to a later
        // piece or back to the first.
        join_loop_curves(f, curves.data());
        for (int c = 0; c < n; ++c) {
            const int edge = k == 0 ? s1_edge(*f, c) : s2_edge(*f, c);
            if (place_edge(out, edge, edge + 3 * n, GCO_PCURVE, curves[c], k == 0 ? 2 : 4,
                           2 * c + 6, vertex(*f, k, c), vertex(*f, k, f->next[c])) != 0) {
                // Curve c is already in the block; the ones after it are still owned here.
                for (int r = c + 1; r < n; ++r) free_pcurve(&curves[r]);
                return -1;
            }
        }
    }
    // A cross edge separates the side face of the piece that ends at the corner from that of the
    // piece that starts there. In a single loop of four pieces, cross edge 0 is slot 21 with its
    // line in 33, faces 12 and 6, and vertices 37 and 41.
    for (int v = 0; v < n; ++v)
        if (place_edge(out, cross_edge(*f, v), cross_edge(*f, v) + 3 * n, GCO_STRING,
                       segment_string(f->corner[0][v], f->corner[1][v]), 2 * f->prev[v] + 6,
                       2 * v + 6, vertex(*f, 0, v), vertex(*f, 1, v)) != 0)
            return -1;
    return 0;
}

GCO_Face* offset_copy_face(const Face_Solid& f, int k)
{
    const GCO_Face* src = f.face;
    const int total = (int)f.entry_piece.size();
    // The first copy is reversed (-1) and the second is not, as the two bound the solid from
    // opposite sides.
    GCO_Face* out =
        create_face(GCO_FACE_FULL, 0, k == 0 ? 1 : 3, src->ndom, total, k == 0 ? -1 : 1);
    if (out == nullptr) return nullptr;
    for (int d = 0; d < std::max(src->ndom, 1); ++d) out->nedges[d] = src->nedges[d];
    for (int e = 0; e < total; ++e) {
        const int c = f.entry_piece[e];
        // New edges run along their (u,v) curves, so the direction is 1 whatever the source entry
        // says. An entry without a piece gets edge 0 but keeps its (u,v) curve, so the parameter
        // loop has no gap.
        out->edgeptr[e] = c < 0 ? 0 : (k == 0 ? s1_edge(f, c) : s2_edge(f, c));
        out->direction[e] = 1;
        out->edgecurve[e] = copy_pcurve(&src->edgecurve[e]);
        if (out->edgecurve[e] == nullptr) {
            free_face(&out);
            return nullptr;
        }
    }
    return out;
}

int build_faces(Face_Solid* f, GCO_Data* out)
{
    for (int k = 0; k < 2; ++k) {
        GCO_Face* face = offset_copy_face(*f, k);
        void* surface = nullptr;
        const int type = f->tmp[k].header->entity_type;
        // The block gets copies, because tmp still owns the originals and free_offset_surfaces
        // releases them.
        if (type == GCO_PSURFACE) {
            GCO_Psurface* s = static_cast<GCO_Psurface*>(f->tmp[k].entity);
            surface = copy_psurface(&s);
        } else {
            GCO_Plane* s = static_cast<GCO_Plane*>(f->tmp[k].entity);
            surface = copy_plane(&s);
        }
        if (face == nullptr || surface == nullptr) {
            if (face != nullptr) free_face(&face);
            // Placed although the build fails, so that freeing the block releases it.
            if (surface != nullptr) place_conversion_record(out, 2 * k + 1, type, surface);
            return -1;
        }
        place_conversion_record(out, 2 * k + 1, type, surface);
        place_conversion_record(out, 2 * k + 2, GCO_FACE, face);
    }
    for (int c = 0; c < f->n; ++c) {
        const int edges[4] = {s1_edge(*f, c), cross_edge(*f, f->next[c]), s2_edge(*f, c),
                              cross_edge(*f, c)};
        GCO_Psurface* s = nullptr;
        GCO_Face* face = nullptr;
        // These are the joined curves that build_face_edges put in the block, so that call has to
        // come first.
        const auto* c1 = static_cast<const GCO_Pcurve*>(out[s1_edge(*f, c) + 3 * f->n].entity);
        const auto* c2 = static_cast<const GCO_Pcurve*>(out[s2_edge(*f, c) + 3 * f->n].entity);
        if (make_ruled_side_face(c1, c2, edges, 0, 2 * c + 5, &s, &face) != 0) return -1;
        place_conversion_record(out, 2 * c + 5, GCO_PSURFACE, s);
        place_conversion_record(out, 2 * c + 6, GCO_FACE, face);
    }
    return 0;
}

int build_face_vertices(const Face_Solid& f, GCO_Data* out)
{
    for (int k = 0; k < 2; ++k)
        for (int v = 0; v < f.n; ++v) {
            // Three edges meet at a vertex: the one starting there, the one ending there and the
            // cross edge. In a loop of one piece the first two are the same edge.
            const int32_t own = k == 0 ? s1_edge(f, v) : s2_edge(f, v);
            const int32_t ending = k == 0 ? s1_edge(f, f.prev[v]) : s2_edge(f, f.prev[v]);
            const int32_t edges[3] = {own, ending, cross_edge(f, v)};
            const Vec3 P = f.corner[k][v];
            const double org[3] = {P.x, P.y, P.z};
            GCO_Vertex* vx = create_vertex(GCO_VERTEX_FULL, org, 0, 3, edges);
            if (vx == nullptr) return -1;
            place_conversion_record(out, vertex(f, k, v), GCO_VERTEX, vx);
        }
    return 0;
}

// The face and its geometry checked against the model before anything is read.
int check_face(GCO_Data* slots, int num_slots, int face_id)
{
    const GCO_Face* face = static_cast<const GCO_Face*>(slots[face_id].entity);
    const int surf = face->surfid;
    if (surf < 0 || surf >= num_slots || slots[surf].header == nullptr ||
        slots[surf].entity == nullptr) {
        print_error_message("Error - offset face %d surface %d is not in the model\n", face_id,
                            surf);
        return -1;
    }
    const int type = slots[surf].header->entity_type;
    if (type != GCO_PSURFACE && type != GCO_PLANE) {
        print_error_message("Error - cannot create offset solid from type %d\n", type);
        return -1;
    }
    const int total = (int)face_entry_count(face);
    for (int e = 0; e < total; ++e) {
        const int id = face->edgeptr[e];
        const GCO_Pcurve* pc = face->edgecurve[e];
        // The (u,v) curve is required even where the id is 0 or less, because the curves of such
        // entries are cut and copied too.
        if ((id > 0 && !slot_holds_type(slots, num_slots, id, GCO_EDGE)) || pc == nullptr ||
            pc->npoints < 1 || pc->points == nullptr) {
            print_error_message("Error - offset face %d entry %d has no edge or (u,v) curve\n",
                                face_id, e + 1);
            return -1;
        }
    }
    return 0;
}

int offset_face_surfaces(Face_Solid* f, const GCO_Pofst* rec, GCO_Data* surf_slot)
{
    // The headers are set first, since free_offset_surfaces picks the free function by entity
    // type, even when just one of the two surfaces was made.
    f->tmp[0].header = f->tmp[1].header = surf_slot->header;
    if (surf_slot->header->entity_type == GCO_PLANE) {
        GCO_Plane *p1 = nullptr, *p2 = nullptr;
        offset_plane_pair(static_cast<GCO_Plane*>(surf_slot->entity), rec->offset1, rec->offset2,
                          &p1, &p2);
        f->tmp[0].entity = p1, f->tmp[1].entity = p2;
        return p1 != nullptr && p2 != nullptr ? 0 : -1;
    }
    GCO_Psurface *s1 = nullptr, *s2 = nullptr;
    const int rc = offset_psurface_pair(static_cast<GCO_Psurface*>(surf_slot->entity), rec->offset1,
                                        rec->offset2, &s1, &s2);
    f->tmp[0].entity = s1, f->tmp[1].entity = s2;
    return rc;
}

void free_offset_surfaces(Face_Solid* f)
{
    for (auto& t : f->tmp) {
        if (t.entity == nullptr) continue;
        if (t.header->entity_type == GCO_PLANE) {
            GCO_Plane* p = static_cast<GCO_Plane*>(t.entity);
            free_plane(&p);
        } else {
            GCO_Psurface* s = static_cast<GCO_Psurface*>(t.entity);
            free_psurface(&s);
        }
        t.entity = nullptr;
    }
}

const GCO_Pofst* pofst_of(const GCO_Data* prim)
{
    // Nothing is tested here: the primitive must already be known to be an offset psol, as
    // offset_solid_to_brep makes sure through offset_record.
    const GCO_Psol* psol = static_cast<const GCO_Psol*>(prim->entity);
    return psol->prim.pofst;
}

int build_face_solid(const GCO_Data* primitive, GCO_Data* slots, int face_id, Face_Solid* f,
                     double tol, GCO_Data** out, int* count)
{
    // The order matters. Numbering gives n, which sizes the block; the offset surfaces must exist
    // before corners are evaluated on them; edges come before the faces that read their curves. A
    // failure undoes nothing here: offset_face_to_brep frees the block and the surfaces.
    number_pieces(f);
    GCO_Data& surf_slot = slots[f->face->surfid];
    if (grow_conversion_block(out, count, 10 * f->n + 5, primitive->header) != 0) return -1;
    (*out)[1].he_id = (*out)[3].he_id = surf_slot.he_id;
    (*out)[2].he_id = (*out)[4].he_id = slots[face_id].he_id;
    if (offset_face_surfaces(f, pofst_of(primitive), &surf_slot) != 0) {
        print_info_message("Surface gco id %d\n", face_id);
        slots[face_id].header->usage = kUsageNormal;
        return -1;
    }
    if (find_corners(f) != 0 || place_conversion_brep(*out, 0, f->n + 2, 0) != 0 ||
        build_face_edges(f, tol, *out) != 0 || build_faces(f, *out) != 0)
        return -1;
    return build_face_vertices(*f, *out);
}

} // namespace

int split_face_edge_curves(GCO_Face* face, GCO_Data* slots, Face_Edge_Arrays* kept)
{
    UvBox box{};
    surface_uv_box(slots, face->surfid, &box);
    const int total = (int)face_entry_count(face), ndom = std::max(face->ndom, 1);
    // This edits the face's own curves, so the snapped ends outlast restore_face_edge_arrays. It
    // precedes the cutting so that the pieces inherit them.
    for (int e = 0; e < total; ++e) snap_curve_ends(face->edgecurve[e], box);
    std::vector<int32_t> nedges((size_t)ndom, 0), ptr, dir;
    std::vector<GCO_Pcurve*> curves;
    int rc = 0;
    for (int d = 0, e = 0; d < ndom && rc == 0; ++d)
        for (int k = 0; k < face->nedges[d] && rc == 0; ++k, ++e) {
            const size_t before = curves.size();
            rc = curve_pieces(face->edgecurve[e], slots, face->surfid, &curves);
            for (size_t i = before; i < curves.size(); ++i) {
                // A piece inherits the edge id and direction of its entry, so an id may repeat. A
                // loop of 4 entries with one cut in three counts 6.
                ptr.push_back(face->edgeptr[e]);
                dir.push_back(face->direction[e]);
                ++nedges[d];
            }
        }
    const size_t n = curves.size();
    auto* np = static_cast<int32_t*>(malloc(sizeof(int32_t) * (size_t)ndom));
    // At least one element is requested, since malloc(0) may return null and would pass for a
    // failure.
    auto* pp = static_cast<int32_t*>(malloc(sizeof(int32_t) * std::max<size_t>(n, 1)));
    auto* dp = static_cast<int32_t*>(malloc(sizeof(int32_t) * std::max<size_t>(n, 1)));
    auto* cp = static_cast<GCO_Pcurve**>(malloc(sizeof(GCO_Pcurve*) * std::max<size_t>(n, 1)));
    if (rc != 0 || !np || !pp || !dp || !cp) {
        for (auto* c : curves) free_pcurve(&c);
        free(np), free(pp), free(dp), free(cp);
        return -1;
    }
    std::memcpy(np, nedges.data(), sizeof(int32_t) * (size_t)ndom);
    std::memcpy(pp, ptr.data(), sizeof(int32_t) * n);
    std::memcpy(dp, dir.data(), sizeof(int32_t) * n);
    std::memcpy(cp, curves.data(), sizeof(GCO_Pcurve*) * n);
    *kept = {face->nedges, face->edgeptr, face->direction, face->edgecurve, total};
    // The face's arrays are exchanged only after everything that can fail. From here on kept holds
    // the model's arrays, which have to come back through restore_face_edge_arrays.
    face->nedges = np, face->edgeptr = pp, face->direction = dp, face->edgecurve = cp;
    return 0;
}

void free_face_edge_pieces(GCO_Face* face)
{
    // Frees whatever arrays the face holds, so it belongs between a successful split and the
    // restore; after the restore it would free the model's own.
    const int total = (int)face_entry_count(face);
    for (int e = 0; e < total; ++e)
        if (face->edgecurve[e] != nullptr) free_pcurve(&face->edgecurve[e]);
    free(face->nedges), free(face->edgeptr), free(face->direction), free(face->edgecurve);
    face->nedges = nullptr, face->edgeptr = nullptr, face->direction = nullptr;
    face->edgecurve = nullptr;
}

void restore_face_edge_arrays(GCO_Face* face, Face_Edge_Arrays* kept)
{
    face->nedges = kept->nedges, face->edgeptr = kept->edgeptr;
    face->direction = kept->direction, face->edgecurve = kept->edgecurve;
    *kept = Face_Edge_Arrays{};
}

int make_ruled_side_face(const GCO_Pcurve* curve1, const GCO_Pcurve* curve2, const int* edges,
                         int solid, int surface_slot, GCO_Psurface** surface, GCO_Face** face)
{
    *surface = nullptr;
    *face = nullptr;
    GCO_Pcurve *h1 = const_cast<GCO_Pcurve*>(curve1), *h2 = const_cast<GCO_Pcurve*>(curve2);
    // Copies are passed on, so the curves in the block stay as they are whatever the ruling does
    // to its inputs.
    GCO_Pcurve *a = copy_pcurve(&h1), *b = copy_pcurve(&h2);
    const int rc = ruled_psurface_from_pcurves(&a, &b, surface);
    if (a != nullptr) free_pcurve(&a);
    if (b != nullptr) free_pcurve(&b);
    if (rc != 0 || *surface == nullptr) {
        if (rc == -2)
            print_error_message("Error in offset face solid curves - non-equal degree\n");
        else if (rc == -3)
            print_error_message(
                "Error in rationalisation of offset face solid curve knot vectors\n");
        else if (rc == -4 || rc == -5)
            print_error_message(
                "Error in rationalisation of offset face solid curve pole points\n");
        else
            print_error_message(
                "Error in creation of offset face solid ruled surface definition\n");
        if (*surface != nullptr) free_psurface(surface);
        return -1;
    }
    const GCO_Psurface* s = *surface;
    // The last of the ncols + degree_u - 1 knots in u: a cubic with 4 columns has 6, and the index
    // is 5.
    const double U = s->uknots[s->ncols + s->degree_u - 2];
    static const int kDirs[4] = {1, 1, -1, -1};
    *face = one_loop_face(solid, surface_slot, 1, 4, edges, kDirs);
    // The corners follow the edges: curve1 along v = 0, the far cross edge at u = U, curve2 back
    // along v = 1 and the near cross edge back at u = 0, hence the two directions of -1.
    const double corners[8] = {0, 0, U, 0, U, 1, 0, 1};
    if (*face == nullptr || !set_polygon_uv_lines(*face, 4, corners)) {
        if (*face != nullptr) free_face(face);
        free_psurface(surface);
        return -1;
    }
    return 0;
}

int offset_face_to_brep(const GCO_Data* primitive, GCO_Data* slots, int num_slots, int face_id,
                        double tol, GCO_Data** out, int* count)
{
    *out = nullptr;
    *count = 0;
    // check_face reads the slot as a face, so the type test has to come first.
    if (!slot_holds_type(slots, num_slots, face_id, GCO_FACE) ||
        check_face(slots, num_slots, face_id) != 0)
        return -1;
    Face_Solid f;
    f.face = static_cast<GCO_Face*>(slots[face_id].entity);
    Face_Edge_Arrays kept;
    if (split_face_edge_curves(f.face, slots, &kept) != 0) return -1;
    const int rc = build_face_solid(primitive, slots, face_id, &f, tol, out, count);
    // The clean-up runs whether or not the build succeeded, as the model's face must get its
    // arrays back. The pieces are freed before the restore overwrites the pointers to them.
    free_offset_surfaces(&f);
    free_face_edge_pieces(f.face);
    restore_face_edge_arrays(f.face, &kept);
    if (rc != 0) free_conversion_block(out, count);
    return rc;
}
