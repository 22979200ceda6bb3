/*
 * Brings a tcyl T into contact with a neighbour N along a ruling and refits the edges between
 * them. fix_tcyl_type4 keeps T's direction and shifts its generator onto N at one common ruling,
 * or hands over to fix_tcyl_type4b when the shared edges are exactly two opposite end rulings on
 * both surfaces. fix_tcyl_type12 handles a flat partner: T is the one that moves whichever of the
 * two is flat. The surface is written before its edges are fitted. fix_edge_vertices_at_iso reads
 * and updates the vertices' shared state, so the order in which edges are fitted decides which
 * vertices can still move.
 */
#include "fixer/solvers/tcyl/tcyl_ruling_fixes.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/edge_refit_support.h"
#include "fixer/solvers/srev_geometry.h"
#include "fixer/solvers/tcyl_geometry.h"
#include "gco/store/entity_dumps.h"
#include "geometry/curves/arc_tools.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/projection/iso_line_intersection.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

const constraint_item& item_of(const Fix_Context& c, int face, int index)
{
    return c.records[face].constraints[index];
}

// Forms 1 and 2 are the rulings at the two ends of the generator; fix_tcyl_type4b reads 1 as the
// umin side and 2 as the umax side.
bool end_ruling_form(int form)
{
    return form == 1 || form == 2;
}

// The edges the face shares with N; the first two with T's and N's forms.
int match_shared_edges(const Fix_Context& c, int face, int tcyl, int neighbour, int* rows,
                       int* t_forms, int* n_forms)
{
    int found = 0;
    const Face_Edge_Map& f = c.face_data[face];
    for (int i = 0; i < f.nentries; ++i) {
        const int row = f.edge_index[i];
        // Negative entries in the face's map stand for no edge row and are skipped.
        if (row < 0 || edge_other_surface(c.edge_data[row], tcyl) != neighbour) continue;
        // The callers' arrays hold two entries, so further matches are only counted. The count
        // still rises, which makes the caller's test for exactly 2 fail and sends it to the
        // single-ruling fix.
        if (found >= 2) {
            fix_message(Fix_Channel::Trace, "Error in tcyl type4 edge processing - multi match");
            ++found;
            continue;
        }
        rows[found] = row;
        t_forms[found] = edge_form(c.edge_data[row], tcyl);
        n_forms[found] = edge_form(c.edge_data[row], neighbour);
        // An unexpected form is traced but still recorded; fix_tcyl_type4 makes the decision from
        // the forms.
        if (!end_ruling_form(t_forms[found]))
            fix_message(Fix_Channel::Trace, "Error in tcyl type4 edge iso0 processing");
        if (!end_ruling_form(n_forms[found]))
            fix_message(Fix_Channel::Trace, "Error in tcyl type4 edge iso1 processing");
        ++found;
    }
    return found;
}

// A point on both tcyls near org by alternate projections (at most 5
// passes, given up at a step above 0.01): the last feet on T (F1) and N (F2).
bool common_ruling_point(GCO_Tcyl* t, GCO_Tcyl* n, const double* org, Vec3* F1, Vec3* F2)
{
    double P[3] = {org[0], org[1], org[2]}, R1[9], R2[9], uv1[2] = {0, 0}, uv2[2] = {0, 0};
    for (int pass = 0; pass < 5; ++pass) {
        // The first pass starts with no known parameters; later passes set the flag while uv1 and
        // uv2 hold those of the previous feet.
        const int start = pass > 0 ? 1 : 0;
        if (project_point_to_tcyl(P, t, 1e-9, start, 1, R1, uv1) != 0 ||
            project_point_to_tcyl(R1, n, 1e-9, start, 1, R2, uv2) != 0)
            return false;
        // s is how far the point moved over one round trip from N to T and back. Where the
        // surfaces meet it shrinks towards 0, and below 1e-10 the feet are taken as final.
        const double s = distance3(at(R2), at(P));
        for (int k = 0; k < 3; ++k) P[k] = R2[k];
        *F1 = at(R1);
        *F2 = at(R2);
        if (s < 1e-10) break;
        // Giving up still returns true with the feet of this pass; false is kept for a projection
        // that failed.
        if (s > 0.01) {
            fix_message(Fix_Channel::Trace, "Error in tcyl type4 iso definition");
            break;
        }
    }
    return true;
}

// The direction rewritten as it is (the directrix's bounds checked).
bool keep_direction(GCO_Tcyl* t, Tcyl_Line* own)
{
    if (!tcyl_line(t, own)) return false;
    fix_message(Fix_Channel::Trace, "tcyl type4 vector does not change");
    return set_tcyl_line_directrix(t, own->d, own->lo, own->hi) == 0;
}

// The ends of T's generator in space (and a conic's middle).
bool generator_ends(GCO_Tcyl* t, Vec3* SA, Vec3* SB, Vec3* M)
{
    const Vec3 q = tcyl_offset(t);
    double P[9];
    if (GCO_Pcurve* pc = tcyl_pcurve(t)) {
        if (pcurve_end_points(pc, P) != 0) return false;
    } else {
        // The order 0, 1, 0.5 puts the two ends at P and P + 3, just where the pcurve branch has
        // them, and the middle at P + 6. A pcurve leaves M untouched.
        const double u[3] = {0.0, 1.0, 0.5};
        if (eval_conic_pts(tcyl_conic(t), 3, u, 1, P) != 0) return false;
        *M = add(at(P + 6), q);
    }
    *SA = add(at(P), q);
    *SB = add(at(P + 3), q);
    return true;
}

// A pcurve generator's control points moved by shifts running from A at
// the first to B at the last.
void spread_shifts(GCO_Pcurve* pc, const Vec3& A, const Vec3& B)
{
    const int n = pc->npoints;
    for (int j = 0; j < n; ++j) {
        // The weight runs evenly by index. With 5 points, A = 0 and B = 0.04, the second point (j
        // = 1, f = 0.25) moves by 0.01. A single point gets f = 0 and so takes A, without a
        // division by zero.
        const double f = n > 1 ? static_cast<double>(j) / (n - 1) : 0.0;
        const Vec3 s = add(scale(B, f), scale(A, 1.0 - f));
        for (int k = 0; k < 3; ++k) pc->points[4 * j + k] += s[k];
    }
    // Evaluation data cached from the old control points is dropped so that later evaluations see
    // the moved ones.
    free_pcurve_eval_data(&pc->eval_cache);
}

// A conic generator replaced by the arc through the two feet and the
// middle moved by the mean shift; kept when no arc passes through them.
void bend_conic(GCO_Tcyl* t, const Vec3& footA, const Vec3& mid, const Vec3& footB)
{
    const Vec3 q = tcyl_offset(t);
    // The feet and the middle are in space, while the generator is stored relative to the tcyl's
    // offset, so the offset is taken off first.
    const Vec3 p[3] = {sub(footA, q), sub(mid, q), sub(footB, q)};
    const double pts[9] = {p[0].x, p[0].y, p[0].z, p[1].x, p[1].y, p[1].z, p[2].x, p[2].y, p[2].z};
    GCO_Conic* arc = nullptr;
    if (arc_from_3_points(pts, &arc) != 0 || !arc) {
        fix_message(Fix_Channel::Trace, "Error in type4b conic redefinition");
        return;
    }
    if (fix_solid_debug) {
        fix_message(Fix_Channel::Trace, "Tcyl type4b original conic");
        print_conic(tcyl_conic(t));
        fix_message(Fix_Channel::Trace, "Tcyl type4b modified conic");
        print_conic(arc);
    }
    // The old conic is released only after the new arc exists and the dumps have read it; from
    // here T owns the arc.
    free_curve_record(GCO_CONIC, t->generator->curve);
    t->generator->curve = arc;
    tcyl_changed(t);
}

} // namespace

int fix_tcyl_type4(const Fix_Context& c, int face, int tcyl, int index)
{
    const constraint_item& item = item_of(c, face, index);
    GCO_Tcyl *t = tcyl_of(c.block, tcyl), *n = tcyl_of(c.block, item.surf_gco_id);
    if (!n) {
        fix_message(Fix_Channel::Error, "Error in tcyl type 4 surface type");
        return -1;
    }
    int rows[2], t_forms[2], n_forms[2];
    const int found = match_shared_edges(c, face, tcyl, item.surf_gco_id, rows, t_forms, n_forms);
    // Each form is 1 or 2, so a sum of 3 means one of each: the two edges lie on opposite ends of
    // the generator. Two edges with forms 1 and 1 add up to 2 and take the single-ruling path.
    if (found == 2 && end_ruling_form(t_forms[0]) && end_ruling_form(t_forms[1]) &&
        end_ruling_form(n_forms[0]) && end_ruling_form(n_forms[1]) &&
        t_forms[0] + t_forms[1] == 3 && n_forms[0] + n_forms[1] == 3)
        return fix_tcyl_type4b(c, face, tcyl, index, rows, t_forms, n_forms);
    Tcyl_Line own;
    Vec3 F1, F2;
    if (!t || !keep_direction(t, &own) || !common_ruling_point(t, n, item.org, &F1, &F2)) return -1;
    // Moving T's foot onto N's foot makes T pass through F2, the point through which the shared
    // edges are then laid along T's direction.
    const Vec3 shift = sub(F2, F1);
    if (norm(shift) > 1e-9)
        fix_message(Fix_Channel::Trace, "Tcyl type 4 generator curve shift %.9f", norm(shift));
    if (shift_tcyl_generator(t, shift) != 0) {
        fix_message(Fix_Channel::Trace, "Error in tcyl type 4 generator type");
        return -1;
    }
    const Shared_Edge_Text text{"Error in refix of tcyl type4 edge %d",
                                "Error in location of tcyl type4 constraint edge",
                                Fix_Channel::Error, Fix_Channel::Error};
    return refit_found_edges(c, face, tcyl, item.surf_gco_id, text,
                             [&](int row) { return fix_tcyl_type4_edge(c, row, F2, own.d); });
}

int fix_tcyl_type4b(const Fix_Context& c, int face, int tcyl, int index, const int* edge_rows,
                    const int* t_forms, const int* n_forms)
{
    GCO_Tcyl *t = tcyl_of(c.block, tcyl),
             *n = tcyl_of(c.block, item_of(c, face, index).surf_gco_id);
    Tcyl_Line own;
    if (!t || !n || !keep_direction(t, &own)) return -1;
    // a is the edge on T's form 1 end and b the other, whatever order the face lists them in. The
    // caller has made sure that the forms differ.
    const int a = t_forms[0] == 1 ? 0 : 1, b = 1 - a;
    const bool pcurve = tcyl_pcurve(t) != nullptr;
    if (!pcurve && !tcyl_conic(t)) {
        fix_message(Fix_Channel::Trace, "Error in tcyl type 4b generator type");
        return -1;
    }
    UvBox box;
    tcyl_uv_box(n, &box);
    // Picks one point on each of N's two end rulings. The v value just chooses a place along the
    // ruling, because the lines below run on from there in T's direction.
    const double uv[4] = {n_forms[a] == 1 ? box.umin : box.umax, box.vmin,
                          n_forms[b] == 1 ? box.umin : box.umax, box.vmin};
    double X[6];
    Vec3 SA, SB, M{};
    if (eval_tcyl_pts(n, 2, uv, X) != 0 || !generator_ends(t, &SA, &SB, &M)) return -1;
    Vec3 footA, footB;
    // The foot is the place on the line through N's point that the generator's end should move to.
    // The shift is measured across the direction, so the end does not slide along the ruling.
    line_distance(at(X), own.d, SA, &footA);
    line_distance(at(X + 3), own.d, SB, &footB);
    const Vec3 shiftA = sub(footA, SA), shiftB = sub(footB, SB);
    if (!same_point(shiftA, Vec3{0, 0, 0}, 1e-9) || !same_point(shiftB, Vec3{0, 0, 0}, 1e-9)) {
        fix_message(Fix_Channel::Trace, "%s",
                    pcurve ? "tcyl type4b end shifts" : "tcyl type4b generator curve end shifts");
        fix_message(Fix_Channel::Trace, "%.9f %.9f %.9f,  %.9f %.9f %.9f", shiftA.x, shiftA.y,
                    shiftA.z, shiftB.x, shiftB.y, shiftB.z);
    }
    if (pcurve)
        spread_shifts(tcyl_pcurve(t), shiftA, shiftB);
    else
        bend_conic(t, footA, add(M, scale(add(shiftA, shiftB), 0.5)), footB);
    tcyl_changed(t);
    const Vec3 feet[2] = {footA, footB};
    // feet is ordered by T's ends, not by the edge table, so the index goes through a. A failed
    // edge is reported and the other one is still fitted; the result stays 0.
    for (int k : {a, b})
        if (fix_tcyl_type4_edge(c, edge_rows[k], feet[k == a ? 0 : 1], own.d) != 0)
            fix_message(Fix_Channel::Error, "Error in refix of tcyl type4b edge %d",
                        c.edge_data[edge_rows[k]].edge);
    return 0;
}

int fix_tcyl_type4_edge(const Fix_Context& c, int edge_row, const Vec3& P, const Vec3& d)
{
    return fit_edge_to_line(c, edge_row, P, d,
                            {"tcyl type4 vertex %d shift ", "tcyl type4 curve %d fix"});
}

// The same fit as for type 4; the two differ only in their trace texts.
int fix_tcyl_type6_edge(const Fix_Context& c, int edge_row, const Vec3& P, const Vec3& d)
{
    return fit_edge_to_line(c, edge_row, P, d,
                            {"tcyl type6 vertex %d shift ", "tcyl type6 curve %d fix"});
}

namespace {

void trace_direction_change(const Tcyl_Line& before, GCO_Tcyl* t)
{
    Tcyl_Line after;
    // Stays silent when the direction moved by no more than 1e-8 or can no longer be read.
    if (!tcyl_line(t, &after) || same_point(before.d, after.d, 1e-8)) return;
    trace_tcyl_vec("tcyl type12 original vec", before.d, before.lo, before.hi);
    trace_tcyl_vec("tcyl type12 reset vec", after.d, after.lo, after.hi);
}

// A flat T not along N's ruling: its plane turned to hold N's direction and
// its generator line turned with it (its start kept).
int turn_flat_plane(GCO_Tcyl* t, const Tcyl_Line& own, const Vec3& dN, int tcyl, int neighbour)
{
    GCO_String* s = tcyl_string(t);
    double ends[6], dir[3];
    Vec3 n, h, l, f;
    // The plane's normal comes from the generator line and the direction, so a line parallel to
    // the direction spans no plane and is refused.
    if (line_string_direction(s, ends, dir) != 0 || vec_cross_unit(at(dir), own.d, &n, 1e-9) != 0) {
        fix_message(Fix_Channel::Trace, "Error in tcyl type12 processing for tcyls surf %d %d",
                    tcyl, neighbour);
        return -1;
    }
    // Takes the old normal's part perpendicular to dN, then the new direction l across the
    // generator line and that line's projection f into the new plane. With dir (1, 0, 0), own.d
    // (0, 1, 0) and dN (0, 0.6, 0.8), the normal (0, 0, 1) becomes (0, -0.8, 0.6), l is (0, 0.6,
    // 0.8) and f stays (1, 0, 0). A dN along the old normal gives -1 with T still unchanged.
    if (vec_cross_unit(n, dN, &h, 1e-9) != 0 || vec_cross_unit(dN, h, &n, 1e-9) != 0 ||
        vec_cross_unit(n, at(dir), &l, 1e-9) != 0 || vec_cross_unit(l, n, &f, 1e-9) != 0)
        return -1;
    if (set_tcyl_line_directrix(t, l, own.lo, own.hi) != 0) return -1;
    const Vec3 S = at(ends), E = at(ends + 3);
    // The end is projected onto the line through S along f, so the generator turns about its start
    // and can only get shorter.
    const Vec3 E2 = add(S, scale(f, dot(sub(E, S), f)));
    if (!same_point(E, E2, 1e-8)) {
        fix_message(Fix_Channel::Trace,
                    "tcyl type12 original string %-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f", S.x, S.y,
                    S.z, E.x, E.y, E.z);
        fix_message(Fix_Channel::Trace,
                    "tcyl type12 modified string %-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f", S.x, S.y,
                    S.z, E2.x, E2.y, E2.z);
    }
    set_string_point(s, 1, E2);
    tcyl_changed(t);
    return 0;
}

// T flat: turned to N and moved through N's generator point at value2.
int flat_onto_neighbour(GCO_Tcyl* t, GCO_Tcyl* n, const constraint_item& item, int tcyl,
                        const Tcyl_Line& own, const Vec3& dN)
{
    // When the contact is a ruling of T, T can simply take N's direction. Otherwise the line of
    // contact crosses T's rulings, and the whole plane has to be turned to contain it.
    if (item.iso_type == ISO_CONSTANT_U) {
        if (set_tcyl_line_directrix(t, dN, own.lo, own.hi) != 0) return -1;
    } else if (turn_flat_plane(t, own, dN, tcyl, item.surf_gco_id) != 0) {
        return -1;
    }
    Vec3 X;
    double R[9], uv[2];
    // The point on N is projected only after T has been turned, so the shift measures the gap that
    // is left to the new plane.
    if (tcyl_generator_point(n, item.value2, &X) != 0) return -1;
    const double P[3] = {X.x, X.y, X.z};
    if (project_point_to_tcyl(P, t, 1e-9, 0, 1, R, uv) != 0) return -1;
    // The shift runs from T's foot to N's point, because T is the one that moves: with X at z =
    // 2.003 and the foot at z = 2.000, T rises by 0.003.
    const double shift[3] = {X.x - R[0], X.y - R[1], X.z - R[2]};
    if (!same_point(at(shift), Vec3{0, 0, 0}, 1e-8))
        fix_message(Fix_Channel::Trace, "tcyl type 12 generator string shift %.8f %.8f %.8f",
                    shift[0], shift[1], shift[2]);
    return translate_tcyl(shift, t);
}

// N flat: T's direction turned into N's plane and its generator point at
// value1 moved onto N.
int onto_flat_neighbour(GCO_Tcyl* t, GCO_Tcyl* n, const constraint_item& item, int tcyl,
                        const Tcyl_Line& own, const Vec3& dN)
{
    double ends[6], dir[3];
    Vec3 m, h, l, G;
    if (line_string_direction(tcyl_string(n), ends, dir) != 0 ||
        vec_cross_unit(at(dir), dN, &m, 1e-9) != 0) {
        fix_message(Fix_Channel::Trace, "Error in tcyl type12 processing for tcyls surf %d %d",
                    tcyl, item.surf_gco_id);
        return -1;
    }
    // Projects T's direction into N's plane with normal m. With m = (0, 0, 1) and own.d = (0.8, 0,
    // 0.6), h is (0, -1, 0) and l is (1, 0, 0). A direction along m leaves nothing to project and
    // gives -1.
    if (vec_cross_unit(own.d, m, &h, 1e-9) != 0 || vec_cross_unit(m, h, &l, 1e-9) != 0 ||
        set_tcyl_line_directrix(t, l, own.lo, own.hi) != 0)
        return -1;
    double R[9], uv[2];
    // Read after the directrix has been rewritten, so that G is the point on T as it stands now.
    if (tcyl_generator_point(t, item.value1, &G) != 0) return -1;
    const double P[3] = {G.x, G.y, G.z};
    if (project_point_to_tcyl(P, n, 1e-9, 0, 1, R, uv) != 0) return -1;
    // Here the projection is onto N, so the shift runs from T's own point to the foot, the reverse
    // of flat_onto_neighbour.
    const double shift[3] = {R[0] - G.x, R[1] - G.y, R[2] - G.z};
    if (!same_point(at(shift), Vec3{0, 0, 0}, 1e-8))
        fix_message(Fix_Channel::Trace, "tcyl type 12 generator curve shift %.8f %.8f %.8f",
                    shift[0], shift[1], shift[2]);
    translate_tcyl(shift, t); // a generator of another kind stays
    return 0;
}

} // namespace

int fix_tcyl_type12(const Fix_Context& c, int face, int tcyl, int index)
{
    const constraint_item& item = item_of(c, face, index);
    GCO_Tcyl *t = tcyl_of(c.block, tcyl), *n = tcyl_of(c.block, item.surf_gco_id);
    Tcyl_Line own, other;
    if (!t || !n || !tcyl_line(t, &own) || !tcyl_line(n, &other)) return -1;
    // The shared edge is laid on a ruling named by a surface and a parameter. A flat T uses N's
    // ruling at value2; otherwise it is T's own ruling at value1.
    int surface = item.surf_gco_id;
    double w = item.value2;
    if (tcyl_string(t)) {
        if (flat_onto_neighbour(t, n, item, tcyl, own, other.d) != 0) return -1;
    } else {
        if (onto_flat_neighbour(t, n, item, tcyl, own, other.d) != 0) return -1;
        surface = tcyl;
        w = item.value1;
    }
    // own still holds the direction read before the fix, which makes the comparison possible.
    trace_direction_change(own, t);
    const Shared_Edge_Text text{"Error in refix of tcyl type12 edge %d",
                                "Error in location of tcyl type12 constraint edge",
                                Fix_Channel::Error, Fix_Channel::Error};
    return refit_found_edges(c, face, tcyl, item.surf_gco_id, text,
                             [&](int row) { return fix_tcyl_type12_edge(c, surface, w, row); });
}

int fix_tcyl_type12_edge(const Fix_Context& c, int surface, double w, int edge_row)
{
    // The vertices go onto the ruling first, since the line is afterwards drawn between their new
    // positions.
    if (fix_edge_vertices_at_iso(c, surface, edge_row, 1, w, "tcyl type12") != 0) return -1;
    const int curve = edge_curve(c, edge_row);
    const GCO_Vertex* v0 = vertex_of_row(c, edge_vertex_row(c, edge_row, 0));
    const GCO_Vertex* v1 = vertex_of_row(c, edge_vertex_row(c, edge_row, 1));
    GCO_Tcyl* t = tcyl_of(c.block, surface);
    if (curve < 0 || !v0 || !v1 || !t) return -1;
    fix_message(Fix_Channel::Trace, "tcyl type12 curve %d fix", curve);
    int type = 0;
    void* ruling = nullptr;
    if (extract_tcyl_iso_curve(t, 1, w, 0, &type, &ruling) != 0) return -1;
    // A ruling that does not come out as a string leaves the edge's curve as it was and counts as
    // success, with the vertices already placed.
    if (type != GCO_STRING) {
        free_curve_record(type, ruling);
        return 0;
    }
    // A slot of another type takes over the extracted record. If it already holds a string, that
    // one is kept and only its ends are reset, so the extracted record is freed.
    if (fixer_slot_type(c.block, curve) != GCO_STRING)
        replace_slot_record(c.block, curve, GCO_STRING, ruling);
    else
        free_curve_record(GCO_STRING, ruling);
    // Looked up again from the slot, because the record there may have just been replaced.
    auto* s = static_cast<GCO_String*>(c.block->gco_data[curve].entity);
    if (s->nsections < 1 || s->sections[0].npts < 2) return -1;
    set_string_point(s, 0, v0->org);
    set_string_point(s, 1, v1->org);
    return 0;
}

namespace {

// How a vertex stands towards the iso line being fitted.
enum Iso_Point_Kind { ISO_POINT_FREE = 0, ISO_POINT_CROSSED = 1, ISO_POINT_HELD = 2 };

struct Iso_End {
    int row = -1;
    GCO_Vertex* vertex = nullptr;
    // Position on entry. Projections, intersection guesses and shift traces refer to it even after
    // the vertex has been moved.
    Vec3 V{};
    double uv[2]{};
    int kind = ISO_POINT_FREE;
};

struct Iso_Job {
    const Fix_Context& c;
    // k is 1 for a line of constant u and 2 for constant v, so uv[k - 1] is the fixed parameter
    // and w its value.
    int surface, k, curve;
    double w;
    const char* label;
    Iso_End ends[2];
};

// Kind 1 when the vertex's curve crosses the iso line (|cos| below 0.9
// against the surface's derivative along it), else kind 2.
int crossing_kind(const Iso_Job& job, const Iso_End& e, const double* S)
{
    // fix_ref[0] is the curve that an earlier edge fit tied the vertex to.
    const int H = job.c.vertex_data[e.row].fix_ref[0];
    Vec3 foot, T;
    double t;
    if (curve_tangent_at(job.c.block, H, e.V, &foot, &t, &T) != 0) return ISO_POINT_HELD;
    // S holds the point, then the u derivative at 3 and the v derivative at 6. A line of constant
    // u runs along v, hence S + 6 for k = 1.
    const Vec3 D = at(job.k == 1 ? S + 6 : S + 3);
    const double TT = dot(T, T), DD = dot(D, D);
    if (TT <= 1e-8 || DD <= 1e-9) return ISO_POINT_HELD;
    // Curves that run almost together have no well-defined meeting point, so the vertex is then
    // held. With unit vectors, a product of 0.8 (about 37 degrees) counts as crossing and 0.95
    // (about 18 degrees) does not.
    return std::fabs(dot(T, D)) / std::sqrt(TT * DD) < 0.9 ? ISO_POINT_CROSSED : ISO_POINT_HELD;
}

bool classify_end(Iso_Job& job, Iso_End& e)
{
    double S[9];
    const double P[3] = {e.V.x, e.V.y, e.V.z};
    if (project_point_to_surface(P, job.c.block->gco_data, job.surface, 1e-10, 0, 1, S, e.uv) != 0)
        return false;
    // State 1 is a vertex already on one curve, which may still slide along it; state 2 has no
    // freedom left. The other states count as free.
    switch (job.c.vertex_data[e.row].fix_state) {
    case 1: e.kind = crossing_kind(job, e, S); break;
    case 2: e.kind = ISO_POINT_HELD; break;
    default: e.kind = ISO_POINT_FREE; break;
    }
    return true;
}

void report_over_constrained(const Iso_Job& job)
{
    std::string line = "Vertex error - over constrained vertices";
    bool any = false;
    for (const Iso_End& e : job.ends) {
        // Only held ends can disagree with the line, as the others will be moved. With w = 0.25 an
        // end at 0.2500002 is off by 2e-7 and gets listed.
        if (e.kind != ISO_POINT_HELD || std::fabs(e.uv[job.k - 1] - job.w) <= 1e-7) continue;
        line += ' ';
        line += std::to_string(job.c.vertex_data[e.row].vertex);
        any = true;
    }
    if (any) fix_message(Fix_Channel::Error, "%s ", line.c_str());
}

void move_end(const Iso_Job& job, Iso_End& e, const Vec3& to)
{
    char head[256];
    // The result is itself a format: %%d survives as %d for the vertex number. A label must
    // therefore contain no percent sign.
    std::snprintf(head, sizeof head, "%s vertex %%d shift ", job.label);
    trace_vertex_shift(head, job.c.vertex_data[e.row].vertex, e.V, to);
    e.vertex->org = to;
}

// Kind 1: where the vertex's curve meets the iso line.
int place_crossed(Iso_Job& job, Iso_End& e, int i)
{
    Vertex_Data& v = job.c.vertex_data[e.row];
    int type = 0;
    void* h = curve_record(job.c.block, v.fix_ref[0], &type);
    double X[3] = {e.V.x, e.V.y, e.V.z}, t;
    // X goes in as the vertex's position and e.uv as its parameters with the fixed one already set
    // to w, so the search starts close to the vertex.
    if (!h || intersect_curve_with_iso_line(h, type, job.c.block->gco_data, job.surface, job.k,
                                            e.uv, X, 1e-10, &t) != 0)
        return -1;
    fix_message(Fix_Channel::Trace, "%s vertex %d constrained to %d and %d", job.label, v.vertex,
                v.fix_ref[0], job.curve);
    move_end(job, e, at(X));
    // Records the edge's curve next to the one the vertex was already on, so that later fits can
    // see both.
    mark_crossing(v, job.curve, i);
    return 0;
}

// Kind 0: onto the iso line at its own other parameter, snapped onto the
// box's side within 1e-5.
int place_free(Iso_Job& job, Iso_End& e, int i)
{
    UvBox box;
    surface_uv_box(job.c.block->gco_data, job.surface, &box);
    // o is the index of the parameter that runs along the line: v for k = 1, u for k = 2. The
    // caller has already set the other one to w.
    const int o = job.k == 1 ? 1 : 0;
    const double lo = o == 0 ? box.umin : box.vmin, hi = o == 0 ? box.umax : box.vmax;
    // Rounding can leave the foot just beside the surface's border. With vmax = 10 a value of
    // 9.999995 becomes 10, while 9.99 stays.
    if (std::fabs(e.uv[o] - lo) <= 1e-5)
        e.uv[o] = lo;
    else if (std::fabs(e.uv[o] - hi) <= 1e-5)
        e.uv[o] = hi;
    double P[3];
    if (eval_surface_pts(job.c.block->gco_data, job.surface, 1, e.uv, P) != 0) return -1;
    Vertex_Data& v = job.c.vertex_data[e.row];
    fix_message(Fix_Channel::Trace, "%s vertex %d constrained to %d", job.label, v.vertex,
                job.curve);
    move_end(job, e, at(P));
    mark_on_curve(v, job.curve, i);
    return 0;
}

// Kind 2: the vertex stays; its entry records the edge's curve.
void keep_held(const Iso_Job& job, const Iso_End& e, const double* Q, int i)
{
    Vertex_Data& v = job.c.vertex_data[e.row];
    // Q is the point on the line nearest in parameters. A gap above 1e-9 is only traced, because
    // moving the vertex would pull it off the curves it is already tied to.
    if (!same_point(at(Q), e.V, 1e-9))
        fix_message(Fix_Channel::Trace, "%s fixed vertex %d error %.10f %.10f %.10f", job.label,
                    v.vertex, Q[0] - e.V.x, Q[1] - e.V.y, Q[2] - e.V.z);
    else
        fix_message(Fix_Channel::Trace, "%s fixed vertex %d on curves %d, %d", job.label, v.vertex,
                    v.fix_ref[0], job.curve);
    // Reached by a state 1 vertex that crossing_kind chose to hold; a vertex already at state 2 or
    // above keeps its entries.
    if (v.fix_state < 2) mark_crossing(v, job.curve, i);
}

} // namespace

int fix_edge_vertices_at_iso(const Fix_Context& c, int surface, int edge_row, int k, double w,
                             const char* label)
{
    Iso_Job job{c, surface, k, edge_curve(c, edge_row), w, label, {}};
    if (job.curve < 0 || (k != 1 && k != 2)) return -1;
    // Both ends are classified before either is moved, so a missing vertex or a failed projection
    // returns -1 with the edge untouched.
    for (int i = 0; i < 2; ++i) {
        Iso_End& e = job.ends[i];
        e.row = edge_vertex_row(c, edge_row, i);
        e.vertex = vertex_of_row(c, e.row);
        if (!e.vertex) return -1;
        e.V = e.vertex->org;
        if (!classify_end(job, e)) return -1;
    }
    // Has to run before the loop below writes w into e.uv[k - 1]; after that the measured gap
    // would be 0 for both ends.
    report_over_constrained(job);
    int result = 0;
    for (int i = 0; i < 2; ++i) {
        Iso_End& e = job.ends[i];
        e.uv[k - 1] = w;
        double Q[3];
        if (eval_surface_pts(c.block->gco_data, surface, 1, e.uv, Q) != 0) {
            result = -1;
            continue;
        }
        if (e.kind == ISO_POINT_CROSSED) {
            // A crossing that cannot be found ends the call at once, so a second end stays
            // unplaced. A free end that fails only sets the result, and the other end is still
            // handled.
            if (place_crossed(job, e, i) != 0) return -1;
        } else if (e.kind == ISO_POINT_FREE) {
            if (place_free(job, e, i) != 0) result = -1;
        } else {
            keep_held(job, e, Q, i);
        }
    }
    return result;
}
