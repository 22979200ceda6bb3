/*
 * Judges whether two open edges coincide and folds one into the other, so that the surviving edge
 * borders two faces. test_edge_pair_offset compares the ends, the tangents and then samples along
 * the curves, and reports a deviation. merge_edge_pair takes that deviation, rewires the face,
 * edge and vertex records, and uses the figure to choose between keeping an existing curve and
 * building a new one. The records live in the block's slot table and are reached by integer id, so
 * a released id must no longer be referenced by a face or vertex. The test changes no records; the
 * merge changes them in place.
 */
#include <cmath>
#include <vector>

#include "catia4/write/conversion/sewing/sew_edges.h"
#include "fixer/core/surface_intersection_points.h"
#include "fixer/solvers/psurf/psurf_type10.h"
#include "fixer/solvers/srev/srev_plane_section.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/vertex_position.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_transforms.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/topology_edits.h"

namespace {

constexpr int kCurveDegree = 3; // the degree and level hint of the merged-curve fit
constexpr int kCurveHint = 1;

GCO_Edge* edge_of(GCO_Data* slots, int id)
{
    // The cast is unchecked, so the caller must already know that the slot holds an edge.
    return static_cast<GCO_Edge*>(slots[id].entity);
}

bool vertex_lists(GCO_Data* slots, int vertex, int edge)
{
    if (sew_slot_type(slots, vertex) != GCO_VERTEX) return false;
    const GCO_Vertex* v = static_cast<const GCO_Vertex*>(slots[vertex].entity);
    for (int k = 0; k < v->ncurves; ++k)
        if (v->edgelist[k] == edge) return true;
    return false;
}

// The first entry of the edge removed from the vertex's list.
void drop_first_entry(GCO_Vertex* v, int edge)
{
    for (int k = 0; k < v->ncurves; ++k)
        if (v->edgelist[k] == edge) {
            // Later entries shift down by one and keep their order: 7, 9, 12 without 9 becomes 7,
            // 12. The count drops only after the shift, because the loop bound still needs the old
            // one.
            for (int j = k + 1; j < v->ncurves; ++j) v->edgelist[j - 1] = v->edgelist[j];
            --v->ncurves;
            return;
        }
}

// The face record of b's only face when it names b; null otherwise.
GCO_Face* face_naming(GCO_Data* slots, int face_id, int edge, int* entry)
{
    // The id is tested for being negative first, since it is used as an index into the slot table.
    // On success the entry receives the edge's index in the face's edge arrays.
    if (face_id < 0 || sew_slot_type(slots, face_id) != GCO_FACE) return nullptr;
    GCO_Face* f = static_cast<GCO_Face*>(slots[face_id].entity);
    int domain = 0, position = 0;
    if (f->ndom < 1 || find_edge_in_face(f, edge, &domain, &position, entry) != 0) return nullptr;
    return f;
}

// Hands the record over to the slot. The old record is freed first, so the new one must be a
// separate copy and never the record the slot already holds.
void set_edge_curve(GCO_Data* slots, int curve_id, void* record, int entity_type)
{
    free_gco_entity(slots, curve_id);
    slots[curve_id].entity = record;
    if (slots[curve_id].header != nullptr)
        slots[curve_id].header->entity_type = static_cast<uint8_t>(entity_type);
}

// Ends of a string moved to the middle of their projections onto both surfaces, or onto the
// surfaces' intersection when that lies nearer.
int move_string_ends(GCO_Block* block, GCO_String* s, int s1, int s2, double tol)
{
    // Start point in the first three numbers, end point in the last three.
    double ends[6], dir[3];
    if (line_string_direction(s, ends, dir) != 0) return -1;
    Vec3 moved[2];
    for (int end = 0; end < 2; ++end) {
        double r1[9], r2[9], uv1[2] = {0, 0}, uv2[2] = {0, 0};
        if (project_point_to_surface(ends + 3 * end, block->gco_data, s1, tol / 100, 0, 0, r1,
                                     uv1) != 0 ||
            project_point_to_surface(ends + 3 * end, block->gco_data, s2, tol / 100, 0, 0, r2,
                                     uv2) != 0)
            return -1;
        const Vec3 p1{r1[0], r1[1], r1[2]}, p2{r2[0], r2[1], r2[2]};
        Vec3 mid{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2};
        double apart = 0.0;
        vec_distance(p1, p2, &apart);
        Vec3 on = p1, na{}, nb{};
        // The intersection is sought only when the two feet are more than a tenth of the tolerance
        // apart; closer than that, their midpoint serves for both surfaces.
        if (apart > tol / 10 && point_on_surface_intersection(block, s1, s2, tol / 100, &on, &na,
                                                              &nb, uv1, uv2, 1) == 0) {
            double off = 0.0;
            // The intersection point replaces the midpoint only if it is nearer to it than the
            // feet are to each other. With feet 0.004 apart, a point 0.003 from the midpoint is
            // taken and one 0.005 away is not.
            if (*vec_distance(on, mid, &off) < apart) mid = on;
        }
        moved[end] = mid;
    }
    // Written only once both ends are worked out, so a failed projection at the second end leaves
    // the string as it was.
    for (int end = 0; end < 2; ++end) {
        const double p[3] = {moved[end].x, moved[end].y, moved[end].z};
        set_string_end_point(s, p, end);
    }
    return 0;
}

} // namespace

int merge_edge_pair(Sew_Run* run, int a, int b, int dir_a, int dir_b, double deviation)
{
    GCO_Data* slots = run->block->gco_data;
    GCO_Edge* ea = edge_of(slots, a);
    GCO_Edge* eb = edge_of(slots, b);
    // Edge b is open, so its first face is the one handed to a.
    const int face = eb->faceid[0];
    int entry = 0;
    GCO_Face* f = face_naming(slots, face, b, &entry);
    const bool closed = ea->vertid[0] == ea->vertid[1];
    // Everything that must hold is checked before anything changes.
    if (f == nullptr || !vertex_lists(slots, ea->vertid[0], b) ||
        !vertex_lists(slots, ea->vertid[1], b))
        return SEW_NOT_MERGED;
    // This must precede the curve work below: make_merged_edge_curve reads the second face from a
    // once nface is above 1.
    ea->faceid[1] = face;
    ea->nface = 2;
    f->edgeptr[entry] = a;
    // The sign flips only when a and b run opposite ways: 1 with directions 1 and -1 becomes -1,
    // so the face still walks its boundary the same way round.
    f->direction[entry] *= dir_a * dir_b;
    run->print("Merge edge %d with edge %d between vertices %d & %d, faces %d & %d\n", a, b,
               ea->vertid[0], ea->vertid[1], ea->faceid[0], face);
    // With a tolerance of 0.01, a deviation of 0.0005 keeps one of the two existing curves, while
    // 0.004 asks for a curve made for both surfaces.
    if (deviation < run->tol / 10) {
        keep_simpler_edge_curve(run->block, a, b, dir_a, dir_b);
    } else {
        void* curve = nullptr;
        int type = 0;
        make_merged_edge_curve(run->block, a, b, run->tol, &curve, &type);
        // On null, a simply keeps the curve it has.
        if (curve != nullptr) set_edge_curve(slots, ea->curvid, curve, type);
    }
    // The curve goes before the edge, because its id is read from b's record. Both go after the
    // curve choice, which still reads b.
    release_sew_slot(slots, eb->curvid);
    release_sew_slot(slots, b);
    // A closed edge has the same vertex at both ends, so that vertex is handled once.
    for (int end = 0; end < (closed ? 1 : 2); ++end) {
        GCO_Vertex* v = static_cast<GCO_Vertex*>(slots[ea->vertid[end]].entity);
        if (closed)
            remove_edge_from_vertex(v, b);
        else
            drop_first_entry(v, b);
        fix_vertex_position(run->block, ea->vertid[end], 0.05 * run->tol);
    }
    return SEW_OK;
}

void keep_simpler_edge_curve(GCO_Block* block, int a, int b, int dir_a, int dir_b)
{
    GCO_Data* slots = block->gco_data;
    // The curve ids are read once; a's slot id stays the same whichever record ends up in it.
    const int ca = edge_of(slots, a)->curvid, cb = edge_of(slots, b)->curvid;
    const int ta = sew_slot_type(slots, ca), tb = sew_slot_type(slots, cb);
    const bool reverse = dir_a != dir_b;
    if (ta == GCO_STRING) return;
    if (tb == GCO_STRING) {
        // A copy is needed because merge_edge_pair releases b's curve slot afterwards. If the copy
        // fails, a's own curve stays.
        GCO_String* s = static_cast<GCO_String*>(copy_curve(slots[cb].entity, tb));
        if (s == nullptr) return;
        if (reverse) reverse_string(&s);
        set_edge_curve(slots, ca, s, GCO_STRING);
        return;
    }
    if (ta == GCO_CONIC) return;
    if (tb == GCO_CONIC) {
        GCO_Conic* c = static_cast<GCO_Conic*>(copy_curve(slots[cb].entity, tb));
        if (c == nullptr) return;
        if (reverse) reverse_conic(&c);
        set_edge_curve(slots, ca, c, GCO_CONIC);
        return;
    }
    // For any other pairing a's curve is left alone.
    if (ta != GCO_PCURVE || tb != GCO_PCURVE) return;
    const GCO_Pcurve* pa = static_cast<const GCO_Pcurve*>(slots[ca].entity);
    const GCO_Pcurve* pb = static_cast<const GCO_Pcurve*>(slots[cb].entity);
    // Degree decides first and the point count only breaks ties; a full tie keeps a's. If a has
    // degree 5 with 6 points and b degree 3 with 40, b's is taken; at degree 3 for both, 8 points
    // beat 12.
    if (pa->degree < pb->degree || (pa->degree == pb->degree && pb->npoints >= pa->npoints)) return;
    GCO_Pcurve* p = static_cast<GCO_Pcurve*>(copy_curve(pb, GCO_PCURVE));
    if (p == nullptr) return;
    if (reverse) reverse_pcurve(&p);
    set_edge_curve(slots, ca, p, GCO_PCURVE);
}

int make_merged_edge_curve(GCO_Block* block, int a, int b, double tol, void** curve,
                           int* entity_type)
{
    GCO_Data* slots = block->gco_data;
    const GCO_Edge* ea = edge_of(slots, a);
    // Falls back on b's face while a still has one face, so the function also works before the
    // faces are joined.
    const int second = ea->nface > 1 ? ea->faceid[1] : edge_of(slots, b)->faceid[0];
    const int s1 = static_cast<const GCO_Face*>(slots[ea->faceid[0]].entity)->surfid;
    const int s2 = static_cast<const GCO_Face*>(slots[second].entity)->surfid;
    const int ca = ea->curvid, cb = edge_of(slots, b)->curvid;
    const int ta = sew_slot_type(slots, ca), tb = sew_slot_type(slots, cb);
    *entity_type = ta;
    *curve = nullptr;
    if (ta == GCO_STRING && tb == GCO_STRING) {
        // The ends are moved in the slot's own record, and the result is then copied because
        // set_edge_curve frees that record before storing the new one. If the move fails, the copy
        // is of the unmoved string.
        move_string_ends(block, static_cast<GCO_String*>(slots[ca].entity), s1, s2, tol);
        *curve = copy_curve(slots[ca].entity, ta);
        return 0;
    }
    const int k1 = sew_slot_type(slots, s1), k2 = sew_slot_type(slots, s2);
    if (ta == GCO_CONIC && tb == GCO_CONIC &&
        ((k1 == GCO_PLANE && k2 == GCO_SREVOLUTION) ||
         (k1 == GCO_SREVOLUTION && k2 == GCO_PLANE))) {
        // The plane may belong to either face, so the two surfaces are sorted by kind before the
        // section is taken. A failed section falls through to the fit.
        const int plane = k1 == GCO_PLANE ? s1 : s2, srev = k1 == GCO_PLANE ? s2 : s1;
        GCO_Conic* section = nullptr;
        if (srev_plane_section_conic(static_cast<GCO_Srev*>(slots[srev].entity),
                                     static_cast<const GCO_Plane*>(slots[plane].entity),
                                     &section) == 0) {
            *curve = section;
            *entity_type = GCO_CONIC;
            return 0;
        }
    }
    GCO_Pcurve* fit = nullptr;
    // The fit gets a tenth of the tolerance, the same bound below which merge_edge_pair would not
    // ask for a new curve.
    if (refit_curve_as_pcurve(block, ca, kCurveDegree, kCurveHint, s1, s2, tol / 10, &fit) == 0 &&
        fit != nullptr) {
        *curve = fit;
        *entity_type = GCO_PCURVE;
        return 0;
    }
    // A fit may be left behind along with an error code, so it is freed before falling back on the
    // copy.
    if (fit != nullptr) free_pcurve(&fit);
    *curve = copy_curve(slots[ca].entity, ta);
    return 0;
}

int test_edge_pair_offset(Sew_Run* run, int a, int b, double* deviation)
{
    GCO_Data* slots = run->block->gco_data;
    // The deviation starts at a hundred times the tolerance, so an early return never looks like a
    // close match.
    const double tol = run->tol;
    *deviation = 100 * tol;
    const GCO_Edge* ea = edge_of(slots, a);
    const GCO_Edge* eb = edge_of(slots, b);
    int dir = 0;
    // A closed edge matches this first case, so its direction is 1.
    if (eb->vertid[0] == ea->vertid[0] && eb->vertid[1] == ea->vertid[1])
        dir = 1;
    else if (eb->vertid[0] == ea->vertid[1] && eb->vertid[1] == ea->vertid[0])
        dir = -1;
    else
        return SEW_NOT_MERGED;
    double pa[12], pb[12], ta[2], tb[2];
    for (int end = 0; end < 2; ++end) {
        // Both curves are measured from a's vertex, which gives parameters for the same end even
        // when b runs the other way.
        const Vec3 o = static_cast<const GCO_Vertex*>(slots[ea->vertid[end]].entity)->org;
        const double q[3] = {o.x, o.y, o.z};
        double foot[3], d = 0.0;
        if (project_point_to_curve_tol(slots, ea->curvid, q, 0.05 * tol, foot, &ta[end], &d) != 0 ||
            project_point_to_curve_tol(slots, eb->curvid, q, 0.05 * tol, foot, &tb[end], &d) != 0)
            return SEW_EVALUATION;
    }
    if (eval_curve_pts_derivs(slots, ea->curvid, 2, ta, 0, pa) != 0 ||
        eval_curve_pts_derivs(slots, eb->curvid, 2, tb, 0, pb) != 0)
        return SEW_EVALUATION;
    for (int end = 0; end < 2; ++end) {
        // Six numbers per end, position then first derivative, so the second end starts at index
        // 6.
        const double* p = pa + 6 * end;
        const double* r = pb + 6 * end;
        const Vec3 dp{p[0] - r[0], p[1] - r[1], p[2] - r[2]};
        const double d2 = point_dot(dp, dp);
        // Squares are compared to spare the root in the usual case. With a tolerance of 0.01, a
        // gap of 0.03 is reported as a near miss and one of 0.08 is dropped silently.
        if (d2 > tol * tol) {
            const double d = std::sqrt(d2);
            if (d < 5 * tol) run->print("Merge offset distance %f for edges %d, %d\n", d, a, b);
            return SEW_NOT_MERGED;
        }
        // Multiplying by the direction makes tangents of a reversed b count as agreeing.
        // Perpendicular tangents give zero and pass; only opposed ones are refused.
        if (dir * (p[3] * r[3] + p[4] * r[4] + p[5] * r[5]) < 0.0) return SEW_NOT_MERGED;
    }
    // Matching ends do not prove that the curves agree between them, so a's interior is sampled
    // and measured against b.
    std::vector<Curve_Sample> samples;
    const int rc = sample_curve_points(run->block, ea->curvid, &samples);
    if (rc != 0) return rc;
    max_point_deviation(samples, run->block, eb->curvid, tol, deviation);
    if (*deviation < tol) return 1;
    if (*deviation < 5 * tol)
        run->print("Merge offset distance %f for edges %d, %d\n", *deviation, a, b);
    return 0;
}
