/*
 * Turns a prism primitive into B-rep solids, one for each contour solid, all in one growing block
 * of records. The contour curves are first cut into Bezier pieces; each piece then yields one side
 * face, two cap edges, one side edge and two vertices, next to two cap faces per solid. Slots are
 * computed, not searched: a solid takes 10 n + 5 of them from b, and faces, edges and vertices
 * refer to one another by these numbers before the records exist. Cap points must be known and
 * oriented before any face is built, since orienting can swap the limit planes.
 */
#include "parasolid/convert/linear_sweep.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "gco/store/conversion/conversion_block.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/pipes/pipe_swept.h"
#include "geometry/splines/knot_groups.h"
#include "parasolid/convert/convert_common.h"
#include "runtime/messages.h"

using namespace convert;

namespace {

// The limits are the distances along the sweep vector; any other kind names the two planes.
constexpr int kDistanceLimits = 1;
// Length below which a plane's normal or the sweep vector's share of it counts as none.
constexpr double kPlaneTol = 0.001;

// ---- pieces

// A Bezier piece on the poles (3 doubles each); rational with the weights when they are given.
GCO_Pcurve* bezier_piece(const double* poles, int degree, const Vec3& origin,
                         const double* weights = nullptr)
{
    // With knot lists of n + p - 1 values, a Bezier curve of degree p has p + 1 poles and 2p
    // knots: p zeros from the vector's initial value and p ones set below. Degree 3 gives 0 0 0 1
    // 1 1.
    std::vector<double> p4(4 * (size_t)(degree + 1)), knots(2 * (size_t)degree);
    for (int i = 0; i <= degree; ++i) {
        for (int c = 0; c < 3; ++c) p4[4 * i + c] = poles[3 * i + c];
        p4[4 * i + 3] = weights != nullptr ? weights[i] : 1.0;
    }
    for (int i = 0; i < degree; ++i) knots[degree + i] = 1.0;
    const double org[3] = {origin.x, origin.y, origin.z};
    const double extents[2] = {0.0, 1.0};
    const int rational = weights != nullptr ? 1 : 0;
    return create_pcurve(GCO_PCURVE_NURBS, degree, degree + 1, p4.data(), knots.data(), org, 0,
                         extents, 0, rational, 0, 0, 0);
}

// The rational Bezier pieces of a rational B-spline, each exact (its poles and weights after
// knot insertion), so an arc stays a true arc; their number, or -1.
int rational_pieces(const std::vector<double>& xyz, const std::vector<double>& w, int p,
                    const std::vector<double>& knots, const Vec3& origin,
                    std::vector<GCO_Pcurve*>* pieces)
{
    const int n = (int)w.size();
    Knot_Groups g;
    std::vector<double> P, W;
    if (!group_knots(knots.data(), n, p, &g) ||
        !insert_to_full_multiplicity(xyz.data(), w.data(), n, p, 1, &g, &P, &W))
        return -1;
    const int m = (int)g.breaks.size() - 1;
    for (int l = 0; l < m; ++l) {
        // After the insertion neighbouring pieces share their joint pole, so piece l starts at
        // pole l p and takes p + 1 of them. For degree 2, piece 1 uses poles 2 to 4.
        const size_t first = (size_t)l * p;
        GCO_Pcurve* piece = bezier_piece(&P[3 * first], p, origin, &W[first]);
        if (piece == nullptr) return -1;
        pieces->push_back(piece);
    }
    return m;
}

// The line of a string's first segment: poles 0 and (second - first), origin the first point.
int string_piece(const GCO_String* s, int id, std::vector<GCO_Pcurve*>* pieces)
{
    if (s->nsections < 1 || s->sections == nullptr || s->sections[0].npts < 2 ||
        s->sections[0].points == nullptr) {
        print_error_message("Error - contour string %d has no segment\n", id);
        return -1;
    }
    const double* p = s->sections[0].points;
    // The poles are relative to the first point, which goes in as the origin, so origin plus pole
    // gives the model position, as piece_start expects.
    const double poles[6] = {0.0, 0.0, 0.0, p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    GCO_Pcurve* piece = bezier_piece(poles, 1, at(p));
    if (piece == nullptr) return -1;
    pieces->push_back(piece);
    return 1;
}

// The Bezier pieces of a pcurve (trimmed in the model first when its trim flag is set), rational
// ones for a rational pcurve; their number, or -1.
int pcurve_pieces(GCO_Data* slot, std::vector<GCO_Pcurve*>* pieces)
{
    GCO_Pcurve** holder = reinterpret_cast<GCO_Pcurve**>(&slot->entity);
    // Trimming works through the slot's own pointer and may put another record there, so the curve
    // is read from holder only after this step.
    if ((*holder)->trim != 0 && trim_pcurve(holder) != 0) {
        print_error_message("Pipe centre line curve cannot be trimmed\n");
        print_error_message("Error in conversion\n");
        return -1;
    }
    const GCO_Pcurve* pc = *holder;
    const int n = pc->npoints, p = pc->degree;
    if (n < 2 || p < 1 || pc->points == nullptr) {
        print_error_message("Error in conversion\n");
        return -1;
    }
    std::vector<double> xyz(3 * (size_t)n), w((size_t)n), knots((size_t)(n + p - 1));
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) xyz[3 * i + c] = pc->points[4 * i + c];
        w[i] = pc->points[4 * i + 3];
    }
    if (pc->kind == 'n' && pc->knots != nullptr)
        for (int i = 0; i < n + p - 1; ++i) knots[i] = pc->knots[i];
    else
        make_uniform_knots(p, n + p - 1, knots.data());
    if (pc->rational) {
        const int made = rational_pieces(xyz, w, p, knots, pc->origin, pieces);
        if (made < 0) print_error_message("Error in conversion\n");
        return made;
    }
    std::vector<double> segs;
    int nseg = 0, degree = 0;
    if (bspline_to_bezier_segments(xyz.data(), n, p, knots.data(), pc->rational, w.data(), &segs,
                                   &nseg, &degree) != 0) {
        print_error_message("Error in conversion\n");
        return -1;
    }
    for (int s = 0; s < nseg; ++s) {
        // These segments do not share poles, unlike the rational ones: segment s starts at pole s
        // (degree + 1), so for degree 3 segment 1 begins at pole 4.
        GCO_Pcurve* piece = bezier_piece(&segs[3 * (size_t)s * (degree + 1)], degree, pc->origin);
        if (piece == nullptr) return -1;
        pieces->push_back(piece);
    }
    return nseg;
}

// A circle or other conic of a profile read from a host part: the pieces of its exact rational
// form, so that a round profile is swept like any other; the model's conic is left as it is.
int conic_pieces(const GCO_Conic* conic, int id, std::vector<GCO_Pcurve*>* pieces)
{
    GCO_Pcurve* exact = nullptr;
    if (conic_to_pcurve_exact(conic, &exact) != 0 || exact == nullptr) {
        print_error_message("Error - contour conic %d has no exact spline form\n", id);
        return -1;
    }
    // The exact curve goes into a temporary slot because pcurve_pieces works on a slot and may
    // replace the curve there when it trims. What the slot holds afterwards is what gets freed,
    // not the first pointer.
    GCO_Data work{};
    work.entity = exact;
    const int made = pcurve_pieces(&work, pieces);
    GCO_Pcurve* left = static_cast<GCO_Pcurve*>(work.entity);
    free_pcurve(&left);
    return made;
}

// ---- one contour solid

struct Sweep_Solid {
    GCO_Data* out = nullptr; // the block (slots of earlier solids included)
    // b is the solid's first slot and n its number of pieces. From b the slots are: the B-rep at
    // 0, start plane and face at 1 and 2, end plane and face at 3 and 4, then side surface and
    // face at 5 + 2l and 6 + 2l. Groups of n follow from 2n + 5: start edges, end edges, side
    // edges, their curves in the same three groups, start vertices and end vertices, up to 10n +
    // 4.
    int b = 0, n = 0;
    GCO_Plswp* sweep = nullptr;
    Plane_Frame contour{};
    std::vector<GCO_Pcurve*> pieces;
    std::vector<int> domain_pieces;
    std::vector<int> next, prev;
    // The start point of each piece on the start cap and on the end cap. No end points are kept,
    // because the end of piece l is taken to be the start of next[l]; the contour loops must
    // therefore be closed and ordered head to tail.
    std::vector<Vec3> first, second;
};

Vec3 piece_start(const GCO_Pcurve* p)
{
    return add(p->origin, at(p->points));
}

// next(l) and prev(l) within each domain's closed loop of pieces.
void link_pieces(Sweep_Solid* s)
{
    s->next.assign((size_t)s->n, 0);
    s->prev.assign((size_t)s->n, 0);
    int start = 0;
    for (int count : s->domain_pieces) {
        for (int k = 0; k < count; ++k) {
            // Domains of 3 and 1 pieces give next = 1, 2, 0, 3 and prev = 2, 0, 1, 3, so a lone
            // piece is its own neighbour on both sides. Adding count before the modulo keeps prev
            // from going negative at k = 0.
            s->next[start + k] = start + (k + 1) % count;
            s->prev[start + k] = start + (k + count - 1) % count;
        }
        start += count;
    }
}

// The piece's poles (origin added) moved along the sweep vector onto the plane.
int projected_poles(const GCO_Pcurve* piece, const Vec3& v, const Plane_Frame& plane,
                    std::vector<Vec3>* out)
{
    out->resize((size_t)piece->npoints);
    for (int i = 0; i < piece->npoints; ++i)
        (*out)[i] = add(piece->origin, at(piece->points + 4 * i));
    // A parallel projection onto a plane is affine, so moving the poles and keeping the weights
    // gives the exact image of a rational piece too.
    return project_points_along_vector(out->data(), piece->npoints, v, plane);
}

// A pcurve like the piece (knots, weights, flags) on the given poles (4 doubles each).
GCO_Pcurve* piece_like(const GCO_Pcurve* piece, const std::vector<double>& p4, int planar)
{
    const double origin[3] = {0.0, 0.0, 0.0};
    return create_pcurve(GCO_PCURVE_NURBS, (int)piece->degree, (int)piece->npoints, p4.data(),
                         piece->knots, origin, (int)piece->trim, piece->extents,
                         (int)piece->uniform, (int)piece->rational, (int)piece->closed,
                         (int)piece->iges_type, planar);
}

// The piece moved onto the plane along the vector, in the plane's (u,v).
int project_pcurve_to_plane_uv(const GCO_Pcurve* piece, const Vec3& v, const Plane_Frame& plane,
                               GCO_Pcurve** out)
{
    std::vector<Vec3> P;
    if (projected_poles(piece, v, plane, &P) != 0) return -1;
    std::vector<double> p4(4 * P.size());
    for (size_t i = 0; i < P.size(); ++i) {
        const Vec3 d = sub(P[i], plane.origin);
        p4[4 * i] = dot(d, plane.x_axis);
        p4[4 * i + 1] = dot(d, plane.y_axis);
        p4[4 * i + 2] = 0.0;
        p4[4 * i + 3] = piece->points[4 * i + 3];
    }
    *out = piece_like(piece, p4, piece->planar);
    return *out != nullptr ? 0 : -1;
}

// The piece moved onto the plane along the vector, in model space with origin 0.
int project_pcurve_along_vector(const GCO_Pcurve* piece, const Vec3& v, const Plane_Frame& plane,
                                GCO_Pcurve** out)
{
    std::vector<Vec3> P;
    if (projected_poles(piece, v, plane, &P) != 0) return -1;
    std::vector<double> p4(4 * P.size());
    for (size_t i = 0; i < P.size(); ++i) {
        for (int c = 0; c < 3; ++c) p4[4 * i + c] = P[i][c];
        p4[4 * i + 3] = piece->points[4 * i + 3];
    }
    *out = piece_like(piece, p4, 0);
    return *out != nullptr ? 0 : -1;
}

// The plane of a cap and its face: one entry per piece (the cap edges from edge0), domain by
// domain, each with the piece's (u,v) curve on that plane.
int make_sweep_cap_face(Sweep_Solid* s, const Plane_Frame& f, int dirn, int plane_off, int edge0)
{
    const Vec3 N = cross(f.x_axis, f.y_axis);
    const double org[3] = {f.origin.x, f.origin.y, f.origin.z};
    const double u[3] = {f.x_axis.x, f.x_axis.y, f.x_axis.z};
    const double v[3] = {f.y_axis.x, f.y_axis.y, f.y_axis.z};
    // The last coefficient d makes N . x + d = 0 hold at the plane's origin: N = (0, 0, 1) and
    // origin (0, 0, 5) give d = -5.
    GCO_Plane* plane = create_plane(GCO_PLANE_FULL, N.x, N.y, N.z, -dot(N, f.origin), org, u, v);
    if (plane == nullptr) return -1;
    // Each record goes into the block as soon as it exists, so after a later failure it is
    // released with the block.
    place_conversion_record(s->out, s->b + plane_off, GCO_PLANE, plane);
    const int ndom = (int)s->domain_pieces.size();
    GCO_Face* face = create_face(GCO_FACE_FULL, s->b, s->b + plane_off, ndom, s->n, dirn);
    if (face == nullptr) return -1;
    place_conversion_record(s->out, s->b + plane_off + 1, GCO_FACE, face);
    for (int d = 0; d < ndom; ++d) face->nedges[d] = s->domain_pieces[d];
    for (int l = 0; l < s->n; ++l) {
        face->edgeptr[l] = s->b + edge0 + l;
        face->direction[l] = 1;
        if (project_pcurve_to_plane_uv(s->pieces[l], s->sweep->direction, f, &face->edgecurve[l]) !=
            0)
            return -1;
    }
    return 0;
}

// Distance limits: the tabulated cylinder of the piece along dist1 .. dist2 of the vector.
void* sweep_side_tcyl(const Sweep_Solid* s, GCO_Pcurve* piece)
{
    const GCO_Plswp* w = s->sweep;
    GCO_String* line =
        segment_string(scale(w->direction, w->start_dist), scale(w->direction, w->end_dist));
    if (line == nullptr) return nullptr;
    GCO_Tcyl* t = create_tcylinder(GCO_TCYLINDER_FULL, w->start_dist, w->end_dist, (int)GCO_STRING,
                                   &line, (int)GCO_PCURVE, &piece);
    free_string(&line);
    if (t != nullptr && (t->directrix == nullptr || t->generator == nullptr)) free_tcylinder(&t);
    return t;
}

// Plane limits: the ruled psurface from the piece on plane1 (row 0) to it on plane2 (row 1).
int sweep_side_psurface(const Sweep_Solid* s, const GCO_Pcurve* piece, GCO_Psurface** out)
{
    std::vector<Vec3> A, B;
    if (projected_poles(piece, s->sweep->direction, s->sweep->start_plane, &A) != 0 ||
        projected_poles(piece, s->sweep->direction, s->sweep->end_plane, &B) != 0)
        return -1;
    const int m = piece->npoints;
    // Two rows of m points, 4 doubles each: row 0 on the start plane, row 1 on the end plane. Both
    // rows carry the same weights, so points of equal curve parameter are joined by straight lines
    // at even speed.
    std::vector<double> net(8 * (size_t)m);
    for (int i = 0; i < m; ++i)
        for (int c = 0; c < 4; ++c) {
            const double w = piece->points[4 * i + 3];
            net[4 * i + c] = c < 3 ? A[i][c] : w;
            net[4 * (m + i) + c] = c < 3 ? B[i][c] : w;
        }
    const double vknots[2] = {0.0, 1.0}, origin[3] = {0.0, 0.0, 0.0};
    *out = create_psurface(GCO_PSURFACE_NURBS, (int)piece->degree, 1, m, 2, net.data(), 0.0,
                           piece->knots, vknots, origin, 0, 0, (int)piece->rational, 0, 0, 0, 0);
    return *out != nullptr ? 0 : -1;
}

int make_sweep_side_face(Sweep_Solid* s, int l, bool tcyl)
{
    GCO_Pcurve* piece = s->pieces[l];
    const int surf = s->b + 5 + 2 * l, n = s->n;
    double lo = 0.0, hi = 1.0, t0 = 0.0, t1 = 1.0;
    if (tcyl) {
        void* t = sweep_side_tcyl(s, piece);
        if (t == nullptr) return -1;
        place_conversion_record(s->out, surf, GCO_TCYLINDER, t);
        lo = s->sweep->start_dist;
        hi = s->sweep->end_dist;
    } else {
        GCO_Psurface* ps = nullptr;
        if (sweep_side_psurface(s, piece, &ps) != 0) return -1;
        place_conversion_record(s->out, surf, GCO_PSURFACE, ps);
        t0 = piece->knots[0];
        // The last of npoints + degree - 1 knots; a cubic Bezier piece has 6, so this is index 5.
        t1 = piece->knots[piece->npoints + piece->degree - 2];
    }
    // The loop runs along the start edge, up the side edge of the next piece, back along the end
    // edge and down this piece's own side edge, in step with the four corners below. With n = 4 in
    // a single loop and l = 3, next is 0 and the edges are b + 16, b + 21, b + 20 and b + 24.
    const int edges[4] = {s->b + 2 * n + 5 + l, s->b + 4 * n + 5 + s->next[l], s->b + 3 * n + 5 + l,
                          s->b + 4 * n + 5 + l};
    static const int kDirections[4] = {1, 1, -1, -1};
    GCO_Face* face = one_loop_face(s->b, surf, 1, 4, edges, kDirections);
    if (face == nullptr) return -1;
    place_conversion_record(s->out, surf + 1, GCO_FACE, face);
    const double corners[4][2] = {{t0, lo}, {t1, lo}, {t1, hi}, {t0, hi}};
    return set_polygon_uv_lines(face, 4, &corners[0][0]) ? 0 : -1;
}

int make_linear_sweep_faces(Sweep_Solid* s)
{
    const int n = s->n;
    // The caps use the two planes in both limit modes. With distance limits the record's planes
    // must therefore already lie at start_dist and end_dist along the vector, or caps and sides
    // would not meet.
    if (make_sweep_cap_face(s, s->sweep->start_plane, -1, 1, 2 * n + 5) != 0 ||
        make_sweep_cap_face(s, s->sweep->end_plane, 1, 3, 3 * n + 5) != 0)
        return -1;
    const bool tcyl = s->sweep->parallel_limits == kDistanceLimits;
    for (int l = 0; l < n; ++l)
        if (make_sweep_side_face(s, l, tcyl) != 0) return -1;
    return 0;
}

// All offsets are relative to b. A null curve counts as failure, so callers can pass a
// constructor's result directly. Faces and vertices are stored as slot numbers only, which is why
// edges can be made before the vertices.
int place_edge(Sweep_Solid* s, int off, int curve_off, int type, void* curve, int f0, int f1,
               int v0, int v1)
{
    if (curve == nullptr) return -1;
    place_conversion_record(s->out, s->b + curve_off, type, curve);
    const int32_t faces[2] = {s->b + f0, s->b + f1}, verts[2] = {s->b + v0, s->b + v1};
    GCO_Edge* e = create_edge(GCO_EDGE_FULL, s->b + curve_off, 2, faces, verts);
    if (e == nullptr) return -1;
    place_conversion_record(s->out, s->b + off, GCO_EDGE, e);
    return 0;
}

int make_linear_sweep_edges(Sweep_Solid* s)
{
    const int n = s->n;
    const GCO_Plswp* w = s->sweep;
    for (int l = 0; l < n; ++l) {
        const int k = s->next[l];
        GCO_Pcurve* c1 = nullptr;
        GCO_Pcurve* c2 = nullptr;
        if (project_pcurve_along_vector(s->pieces[l], w->direction, w->start_plane, &c1) != 0 ||
            place_edge(s, 2 * n + 5 + l, 5 * n + 5 + l, GCO_PCURVE, c1, 2, 6 + 2 * l, 8 * n + 5 + l,
                       8 * n + 5 + k) != 0)
            return -1;
        if (project_pcurve_along_vector(s->pieces[l], w->direction, w->end_plane, &c2) != 0 ||
            place_edge(s, 3 * n + 5 + l, 6 * n + 5 + l, GCO_PCURVE, c2, 4, 6 + 2 * l, 9 * n + 5 + l,
                       9 * n + 5 + k) != 0)
            return -1;
        // Side edge k stands at the start of piece k, between the side faces of k and of l, the
        // piece before it. next is a permutation, so the loop makes each side edge once.
        if (place_edge(s, 4 * n + 5 + k, 7 * n + 5 + k, GCO_STRING,
                       segment_string(s->first[k], s->second[k]), 6 + 2 * k, 6 + 2 * l,
                       8 * n + 5 + k, 9 * n + 5 + k) != 0)
            return -1;
    }
    return 0;
}

int make_linear_sweep_vertices(Sweep_Solid* s)
{
    const int n = s->n;
    for (int k = 0; k < n; ++k) {
        const int p = s->prev[k];
        for (int cap = 0; cap < 2; ++cap) {
            const Vec3& P = cap == 0 ? s->first[k] : s->second[k];
            const double org[3] = {P.x, P.y, P.z};
            const int e0 = (2 + cap) * n + 5;
            // Three edges meet at a vertex: the cap edge that ends there, the one that starts
            // there and the side edge. In a loop of one piece prev[k] is k, so its cap edge is
            // listed twice.
            const int32_t edges[3] = {s->b + e0 + p, s->b + e0 + k, s->b + 4 * n + 5 + k};
            GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, org, s->b, 3, edges);
            if (v == nullptr) return -1;
            place_conversion_record(s->out, s->b + (8 + cap) * n + 5 + k, GCO_VERTEX, v);
        }
    }
    return 0;
}

// The cap points of every piece's start: by the distances, or moved onto the limit planes.
int sweep_cap_points(Sweep_Solid* s)
{
    const GCO_Plswp* w = s->sweep;
    s->first.resize((size_t)s->n);
    s->second.resize((size_t)s->n);
    for (int l = 0; l < s->n; ++l) {
        const Vec3 P = piece_start(s->pieces[l]);
        const bool by_distance = w->parallel_limits == kDistanceLimits;
        s->first[l] = by_distance ? add(P, scale(w->direction, w->start_dist)) : P;
        s->second[l] = by_distance ? add(P, scale(w->direction, w->end_dist)) : P;
    }
    if (w->parallel_limits == kDistanceLimits) return 0;
    if (project_points_along_vector(s->first.data(), s->n, w->direction, w->start_plane) != 0)
        return -1;
    return project_points_along_vector(s->second.data(), s->n, w->direction, w->end_plane);
}

// The curves of the solid's domains, split into pieces, with the pieces of each domain.
int gather_solid_pieces(const GCO_Cont_Sol* sol, GCO_Data* slots, int num_slots, Sweep_Solid* s)
{
    std::vector<int> ids, per_domain_curves;
    for (int d = 0; d < sol->num_doms; ++d) {
        const GCO_Cont_Dom* dom = sol->doms != nullptr ? sol->doms[d] : nullptr;
        const int nc = dom != nullptr && dom->curve_ids != nullptr ? dom->num_curves : 0;
        per_domain_curves.push_back(nc);
        for (int i = 0; i < nc; ++i) ids.push_back(dom->curve_ids[i]);
    }
    std::vector<int> per_curve;
    if (split_contour_curves((int)ids.size(), ids.data(), slots, num_slots, &per_curve,
                             &s->pieces) != 0)
        return -1;
    s->n = (int)s->pieces.size();
    size_t c = 0;
    for (int nc : per_domain_curves) {
        int count = 0;
        for (int i = 0; i < nc; ++i) count += per_curve[c++];
        // Domains without pieces are dropped, so they get no loop in the cap faces. Domains of 2
        // and 1 curves with per_curve = 1, 4, 2 give 5, 2.
        if (count > 0) s->domain_pieces.push_back(count);
    }
    if (s->n > 0) return 0;
    print_error_message("Error in linear sweep - contour solid has no curves\n");
    return -1;
}

int build_sweep_solid(const GCO_Data* prim, GCO_Plswp* w, const GCO_Cont_Sol* sol, GCO_Data* slots,
                      int num_slots, GCO_Data** out, int* count)
{
    Sweep_Solid s;
    s.sweep = w;
    s.contour = w->contour->plane;
    int rc = gather_solid_pieces(sol, slots, num_slots, &s);
    if (rc == 0) {
        link_pieces(&s);
        // The solid begins at the old end of the block, so count is read before growing; s.out is
        // set only afterwards, since growing may move the block.
        s.b = *count;
        rc = grow_conversion_block(out, count, 10 * s.n + 5, prim->header);
    }
    if (rc == 0) {
        s.out = *out;
        rc = sweep_cap_points(&s);
    }
    if (rc == 0) {
        orient_linear_sweep(s.first.data(), s.second.data(), s.n, w);
        rc = place_conversion_brep(s.out, s.b, s.n + 2, 0);
    }
    if (rc == 0) rc = make_linear_sweep_faces(&s);
    if (rc == 0) rc = make_linear_sweep_edges(&s);
    if (rc == 0) rc = make_linear_sweep_vertices(&s);
    free_contour_pieces(&s.pieces);
    return rc;
}

// The result is not const although the primitive is, because building a solid may swap the limits
// in this record.
GCO_Plswp* linear_sweep_record(const GCO_Data* prim)
{
    if (prim == nullptr || prim->header == nullptr || prim->header->entity_type != GCO_PSOL ||
        prim->entity == nullptr)
        return nullptr;
    const GCO_Psol* psol = static_cast<const GCO_Psol*>(prim->entity);
    if (psol->prim_type != PSOL_PRISM || psol->prim.plswp == nullptr) return nullptr;
    return psol->prim.plswp->contour != nullptr ? psol->prim.plswp : nullptr;
}

} // namespace

int split_contour_curves(int ncurves, const int* curve_ids, GCO_Data* slots, int num_slots,
                         std::vector<int>* per_curve, std::vector<GCO_Pcurve*>* pieces)
{
    // per_curve starts empty but pieces is appended to. On failure the whole list is freed,
    // including entries the caller had in it before.
    per_curve->clear();
    for (int i = 0; i < ncurves; ++i) {
        const int id = curve_ids[i];
        int made = -1;
        if (id < 0 || id >= num_slots || slots[id].header == nullptr ||
            slots[id].entity == nullptr) {
            print_error_message("Error - contour curve %d is not in the model\n", id);
        } else if (slots[id].header->entity_type == GCO_STRING) {
            made = string_piece(static_cast<const GCO_String*>(slots[id].entity), id, pieces);
        } else if (slots[id].header->entity_type == GCO_PCURVE) {
            made = pcurve_pieces(&slots[id], pieces);
        } else if (slots[id].header->entity_type == GCO_CONIC) {
            made = conic_pieces(static_cast<const GCO_Conic*>(slots[id].entity), id, pieces);
        } else {
            print_error_message("Error - unsupported curve for split contour\n");
            print_error_message(" - type %d\n", (int)slots[id].header->entity_type);
        }
        if (made < 0) {
            free_contour_pieces(pieces);
            per_curve->clear();
            return -1;
        }
        per_curve->push_back(made);
    }
    return 0;
}

void free_contour_pieces(std::vector<GCO_Pcurve*>* pieces)
{
    for (GCO_Pcurve*& p : *pieces) free_pcurve(&p);
    pieces->clear();
}

int project_points_along_vector(Vec3* points, int n, const Vec3& vector, const Plane_Frame& plane)
{
    Vec3 N{};
    if (vec_cross_unit(plane.x_axis, plane.y_axis, &N, kPlaneTol) != 0) {
        print_error_message("Error in linear sweep - plane is not defined\n");
        return -1;
    }
    // c is the vector's share along the plane's unit normal and is not divided by the vector's
    // length, so a vector shorter than 0.001 is refused at any angle.
    const double c = dot(N, vector);
    if (std::fabs(c) < kPlaneTol) {
        print_error_message("Error in linear sweep - sweep vector is parallel to plane\n");
        return -1;
    }
    // Each point slides along the vector until its height above the plane is zero; the vector's
    // length and sign cancel out. For the plane z = 5 with normal (0, 0, 1) and the vector (0, 0,
    // 2), point (1, 2, 0) has height -5, the factor is -2.5 and the result is (1, 2, 5).
    for (int i = 0; i < n; ++i)
        points[i] = sub(points[i], scale(vector, dot(sub(points[i], plane.origin), N) / c));
    return 0;
}

int orient_linear_sweep(Vec3* first, Vec3* second, int n, GCO_Plswp* sweep)
{
    const Plane_Frame& f = sweep->contour->plane;
    const Vec3 N = cross(f.x_axis, f.y_axis);
    // The first pair alone decides, and n is tested before it is read. Contour normal (0, 0, 1),
    // vector (0, 0, -1) and distances 0 and 10 give -10, so the two ends are exchanged.
    if (n < 1 || dot(sub(second[0], first[0]), N) >= 0.0) return 0;
    std::swap(sweep->start_plane, sweep->end_plane);
    for (int i = 0; i < n; ++i) std::swap(first[i], second[i]);
    // The stored distances are not exchanged, so from here on the planes define the limits and the
    // sides become ruled surfaces instead of cylinders. The change stays in the record and also
    // holds for contour solids built after this one.
    sweep->parallel_limits = 0;
    return 1;
}

int linear_sweep_to_brep(const GCO_Data* primitive, GCO_Data* slots, int num_slots, GCO_Data** out,
                         int* count)
{
    *out = nullptr;
    *count = 0;
    GCO_Plswp* w = linear_sweep_record(primitive);
    if (w == nullptr) {
        print_error_message("Error in conversion - not a linear sweep primitive\n");
        return -1;
    }
    const GCO_Cont_Def* def = w->contour;
    // The solids share one block, each appended after the last, and if one fails the earlier ones
    // are freed with it. A contour with no solids returns 0 with a null block and a count of 0.
    for (int k = 0; k < def->num_sols; ++k) {
        const GCO_Cont_Sol* sol = def->sols != nullptr ? def->sols[k] : nullptr;
        if (sol == nullptr ||
            build_sweep_solid(primitive, w, sol, slots, num_slots, out, count) != 0) {
            if (sol == nullptr) print_error_message("Error in linear sweep - no contour solid\n");
            free_conversion_block(out, count);
            return -1;
        }
    }
    return 0;
}
