/*
 * Builds plane, ruled-surface and face records for parallelogram sides, pyramid bases and pyramid
 * sides. Each face builder clears its outputs, makes the surface record and then a single-loop
 * face, and hands both over only when both exist. On failure it frees what it made and the outputs
 * stay null. The (u,v) curves come from two sources: straight lines between computed corners for
 * parallelograms and pyramid sides, and projection of the real boundary curves for pyramid bases.
 * No state is kept between calls.
 */
#include "store_ops/operations/primitive_faces.h"

#include <cmath>
#include <vector>

#include "gco/features/feature_slots.h"
#include "gco/store/feature_records.h"
#include "gco/store/records.h"
#include "runtime/messages.h"

namespace {

constexpr int kIgesPlanarCurve = 1; // the iges_type of the (u,v) lines of plane faces

Vec3 cross(const Vec3& a, const Vec3& b)
{
    Vec3 c;
    vec_cross(a, b, &c);
    return c;
}

double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 minus(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

// A degree-1 (u,v) line from a to b with knots 0, 1 and no trim. A line of a plane face keeps
// its start as origin and is planar; a line of a ruled face is absolute with every flag 0.
GCO_Pcurve* uv_line(double u0, double v0, double u1, double v1, bool planar_face)
{
    // The knot vector holds pole count + degree - 1 values, here 2 + 1 - 1 = 2. The other curves
    // in this file follow the same count.
    const double knots[2] = {0.0, 1.0}, extents[2] = {0.0, 1.0};
    if (planar_face) {
        // Poles are stored relative to the origin, so a line from (10,0) to (13,4) gets origin
        // (10,0) and poles (0,0) and (3,4). Filling in absolute poles here would count the start
        // point twice.
        const double pts[8] = {0, 0, 0, 1, u1 - u0, v1 - v0, 0, 1};
        const double origin[3] = {u0, v0, 0};
        return create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, knots, origin, 0, extents, 0, 0, 0,
                             kIgesPlanarCurve, 1);
    }
    const double pts[8] = {u0, v0, 0, 1, u1, v1, 0, 1};
    const double origin[3] = {0, 0, 0};
    return create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, knots, origin, 0, extents, 0, 0, 0, 0, 0);
}

// The four (u,v) lines of a face through the corners in order; false when one cannot be made.
bool set_corner_lines(GCO_Face* f, const double (&corner)[4][2], bool planar_face)
{
    // The index wraps, so the fourth line runs from corner 3 back to corner 0 and closes the loop.
    // The lines follow the loop order, not the direction flags of the edges. After a failure the
    // lines already made stay in the face, and the caller disposes of it.
    for (int i = 0; i < 4; ++i) {
        const double* a = corner[i];
        const double* b = corner[(i + 1) % 4];
        f->edgecurve[i] = uv_line(a[0], a[1], b[0], b[1], planar_face);
        if (f->edgecurve[i] == nullptr) return false;
    }
    return true;
}

} // namespace

GCO_Face* one_loop_face(int solid, int surface, int dirn, int n, const int* edge_ids,
                        const int* directions)
{
    // The face is created with one domain and room for n edges, so edge_ids, and directions when
    // given, must hold at least n entries.
    GCO_Face* f = create_face(GCO_FACE_FULL, solid, surface, 1, n, dirn);
    if (f == nullptr) return nullptr;
    f->nedges[0] = n;
    for (int i = 0; i < n; ++i) {
        f->edgeptr[i] = edge_ids[i];
        f->direction[i] = directions != nullptr ? directions[i] : 1;
    }
    return f;
}

int build_parallelogram_plane_face(const Parallelogram_Face& in, GCO_Plane** plane, GCO_Face** face)
{
    *plane = nullptr;
    *face = nullptr;
    const Vec3 N = cross(in.u, in.v);
    // This is the squared length of the normal. For unit axes it equals the squared sine of their
    // angle, so the limit 1e-7 rejects angles whose sine is below about 0.0003. The test comes
    // before any record is created, so this exit has nothing to free.
    double nn = dot(N, N);
    if (nn < 1e-7) {
        print_error_message("  Degenerate plane defined\n");
        print_error_message("  uvec  %f %f %f\n", in.u.x, in.u.y, in.u.z);
        print_error_message("  vvec  %f %f %f\n", in.v.x, in.v.y, in.v.z);
        print_error_message("  norm  %f %f %f\n", N.x, N.y, N.z);
        return -1;
    }
    // For unit axes s is the sine of their angle and c its cosine.
    double t = nn < 1.0 ? nn : 1.0, s = std::sqrt(t), c = std::sqrt(1.0 - t);
    // N is perpendicular to u, so for unit axes N x u has length s, and dividing by s gives a unit
    // axis in the plane. With u = (1,0,0) and v = (0.6,0.8,0), N is (0,0,0.8), s is 0.8, N x u is
    // (0,0.8,0) and the axis becomes (0,1,0).
    Vec3 nu = cross(N, in.u);
    const double v2[3] = {nu.x / s, nu.y / s, nu.z / s};
    const double org[3] = {in.origin.x, in.origin.y, in.origin.z};
    const double u[3] = {in.u.x, in.u.y, in.u.z};
    // The plane equation uses N unnormalised in all four coefficients, so they must be scaled
    // together if N is ever normalised.
    GCO_Plane* p = create_plane(GCO_PLANE_FULL, N.x, N.y, N.z, -dot(N, in.origin), org, u, v2);
    // The loop runs along edges 3 and 4 against their own sense, so opposite edges of the
    // parallelogram point the same way.
    static const int kDirections[4] = {1, 1, -1, -1};
    GCO_Face* f =
        one_loop_face(in.solid_id, in.surface_id, in.direction, 4, in.edge_ids, kDirections);
    double Lu = in.u_length, Lv = in.v_length;
    // With s = 0.8, c = 0.6, Lu = 10 and Lv = 5 the corners are (0,0), (10,0), (13,4) and (3,4).
    const double corner[4][2] = {{0, 0}, {Lu, 0}, {Lu + c * Lv, s * Lv}, {c * Lv, s * Lv}};
    // Either record may be missing here, or the face may hold only some of its lines; all these
    // cases share one clean-up, and the outputs are still null.
    if (p == nullptr || f == nullptr || !set_corner_lines(f, corner, true)) {
        free_plane(&p);
        free_face(&f);
        return -1;
    }
    *plane = p;
    *face = f;
    return 0;
}

// Projects each point of the first section on X and Y after subtracting O. With O = (1,2,0) and
// the x and y directions as axes, the point (4,6,0) becomes (3,4). Any part of the offset
// perpendicular to both axes is dropped without a report, and the results are true distances only
// for perpendicular unit axes.
int string_to_plane_uv_pcurve(const GCO_String* string, const Vec3& O, const Vec3& X, const Vec3& Y,
                              GCO_Pcurve** out)
{
    *out = nullptr;
    if (string == nullptr || string->nsections < 1 || string->sections == nullptr) return -1;
    const GCO_String_Section& sec = string->sections[0];
    int n = sec.npts;
    if (n < 2 || sec.points == nullptr) return -1;
    std::vector<double> pts(4 * (size_t)n), knots((size_t)n);
    for (int i = 0; i < n; ++i) {
        const Vec3 d =
            minus(Vec3{sec.points[3 * i], sec.points[3 * i + 1], sec.points[3 * i + 2]}, O);
        pts[4 * i] = dot(d, X);
        pts[4 * i + 1] = dot(d, Y);
        pts[4 * i + 2] = 0.0;
        pts[4 * i + 3] = 1.0;
        // Knots count the points, so parameter i lies exactly on point i; three points give knots
        // 0, 1, 2 and extents 0 to 2.
        knots[i] = i;
    }
    const double origin[3] = {0, 0, 0}, extents[2] = {0.0, double(n - 1)};
    *out = create_pcurve(GCO_PCURVE_NURBS, 1, n, pts.data(), knots.data(), origin, 0, extents, 0, 0,
                         0, kIgesPlanarCurve, 1);
    return *out != nullptr ? 0 : -1;
}

// The curve's own origin is added to each pole before projecting, which is why the new curve gets
// a zero origin. Only the pole positions change: the parameter is untouched, so knots, trim and
// extents can be passed on as they are.
int pcurve_to_plane_uv_pcurve(const GCO_Pcurve* pc, const Vec3& O, const Vec3& X, const Vec3& Y,
                              GCO_Pcurve** out)
{
    *out = nullptr;
    if (pc == nullptr || pc->points == nullptr || pc->knots == nullptr || pc->npoints < 1)
        return -1;
    int n = pc->npoints;
    std::vector<double> pts(4 * (size_t)n);
    for (int i = 0; i < n; ++i) {
        const double* c = pc->points + 4 * i;
        const Vec3 d =
            minus(Vec3{pc->origin.x + c[0], pc->origin.y + c[1], pc->origin.z + c[2]}, O);
        pts[4 * i] = dot(d, X);
        pts[4 * i + 1] = dot(d, Y);
        pts[4 * i + 2] = 0.0;
        // The weight is copied unchanged because the pole coordinates are used as plain positions,
        // not multiplied by their weight.
        pts[4 * i + 3] = c[3];
    }
    const double origin[3] = {0, 0, 0};
    *out = create_pcurve(GCO_PCURVE_NURBS, (int)pc->degree, n, pts.data(), pc->knots, origin,
                         (int)pc->trim, pc->extents, (int)pc->uniform, (int)pc->rational,
                         (int)pc->closed, (int)pc->iges_type, (int)pc->planar);
    return *out != nullptr ? 0 : -1;
}

int build_pyramid_base_face(const GCO_Pprmd* pyramid, const GCO_Block* model, int solid_id,
                            int surface_id, const int* edge_ids, int* sense, GCO_Plane** plane,
                            GCO_Face** face)
{
    *plane = nullptr;
    *face = nullptr;
    const Plane_Frame& bp = pyramid->base_plane;
    // The sign of the apex offset along N decides the sense. With N along +z and the apex above
    // the base, sense is 1 and the face gets direction -1; an apex exactly in the base plane also
    // counts as 1.
    const Vec3 N = cross(bp.x_axis, bp.y_axis);
    *sense = dot(minus(pyramid->apex, bp.origin), N) < 0.0 ? -1 : 1;
    const double org[3] = {bp.origin.x, bp.origin.y, bp.origin.z};
    const double x[3] = {bp.x_axis.x, bp.x_axis.y, bp.x_axis.z};
    const double y[3] = {bp.y_axis.x, bp.y_axis.y, bp.y_axis.z};
    GCO_Plane* p = create_plane(GCO_PLANE_FULL, N.x, N.y, N.z, -dot(N, bp.origin), org, x, y);
    int n = pyramid->num_curves;
    GCO_Face* f = one_loop_face(solid_id, surface_id, -*sense, n, edge_ids, nullptr);
    if (p == nullptr || f == nullptr) {
        free_plane(&p);
        free_face(&f);
        return -1;
    }
    // Each edge's (u,v) curve in the base frame; other curve kinds get none.
    for (int i = 0; i < n && pyramid->curve_ids != nullptr; ++i) {
        int id = pyramid->curve_ids[i];
        // The slot is read only once its type is known to be valid, so an id outside the block
        // never indexes gco_data.
        const void* curve = model->gco_data != nullptr && feature_slot_type(model, id) >= 0
                                ? model->gco_data[id].entity
                                : nullptr;
        switch (feature_slot_type(model, id)) {
        case GCO_STRING:
            string_to_plane_uv_pcurve(static_cast<const GCO_String*>(curve), bp.origin, bp.x_axis,
                                      bp.y_axis, &f->edgecurve[i]);
            break;
        case GCO_PCURVE:
            pcurve_to_plane_uv_pcurve(static_cast<const GCO_Pcurve*>(curve), bp.origin, bp.x_axis,
                                      bp.y_axis, &f->edgecurve[i]);
            break;
        default: break;
        }
    }
    *plane = p;
    *face = f;
    return 0;
}

namespace {

// The base row of a side surface: its poles relative to P0 (its first pole), degree, knots and
// parameter range; false for a curve kind without one.
struct Side_Row {
    Vec3 P0{};
    int degree = 1;
    std::vector<double> poles; // x, y, z, w
    std::vector<double> knots;
    double u0 = 0.0, u1 = 1.0;
    int rational = 0;
};

bool side_row(const GCO_Data* slot, Side_Row* row)
{
    if (slot->header->entity_type == GCO_STRING) {
        const GCO_String* s = static_cast<const GCO_String*>(slot->entity);
        if (s->nsections < 1 || s->sections[0].npts < 2) return false;
        const double* q = s->sections[0].points;
        row->P0 = Vec3{q[0], q[1], q[2]};
        // Only the first two points count, even in a longer string. Points (1,1,0) and (4,5,0)
        // give P0 = (1,1,0) and the relative poles (0,0,0) and (3,4,0).
        row->poles = {0, 0, 0, 1, q[3] - q[0], q[4] - q[1], q[5] - q[2], 1};
        row->knots = {0.0, 1.0};
        return true;
    }
    const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(slot->entity);
    int n = pc->npoints;
    if (n < 1 || pc->points == nullptr || pc->knots == nullptr) return false;
    row->P0 = Vec3{pc->points[0] + pc->origin.x, pc->points[1] + pc->origin.y,
                   pc->points[2] + pc->origin.z};
    row->degree = pc->degree;
    for (int i = 0; i < n; ++i) {
        const double* c = pc->points + 4 * i;
        row->poles.insert(row->poles.end(),
                          {c[0] + pc->origin.x - row->P0.x, c[1] + pc->origin.y - row->P0.y,
                           c[2] + pc->origin.z - row->P0.z, c[3]});
    }
    // n + degree - 1 knots are read, so a cubic with 4 poles needs 6. The first and last of them
    // become the u range of the face.
    row->knots.assign(pc->knots, pc->knots + (n + pc->degree - 1));
    row->u0 = row->knots.front();
    row->u1 = row->knots.back();
    row->rational = pc->rational;
    return true;
}

} // namespace

int build_pyramid_side_face(const GCO_Pprmd* pyramid, const GCO_Data* curve_slot, int solid_id,
                            int surface_id, const int* edge_ids, int direction,
                            GCO_Psurface** surface, GCO_Face** face)
{
    *surface = nullptr;
    *face = nullptr;
    // An incomplete slot gives type -1, and the test below then stops before side_row would
    // dereference it.
    int type = curve_slot != nullptr && curve_slot->header != nullptr && curve_slot->entity
                   ? curve_slot->header->entity_type
                   : -1;
    Side_Row row;
    if ((type != GCO_STRING && type != GCO_PCURVE) || !side_row(curve_slot, &row)) {
        print_error_message("Unsupported curve type %d for pyramid\n", type);
        return -1;
    }
    // The apex row: every pole at the apex, so the side collapses there (v = 1).
    int ncols = static_cast<int>(row.poles.size() / 4);
    const Vec3 a = minus(pyramid->apex, row.P0);
    // The net holds the whole base row (v = 0) first and then an apex row of equal length, so a
    // base curve with 4 poles gives 8. The apex is taken relative to P0 like the other poles.
    std::vector<double> net = row.poles;
    for (int i = 0; i < ncols; ++i) net.insert(net.end(), {a.x, a.y, a.z, 1.0});
    const double vknots[2] = {0.0, 1.0}, origin[3] = {row.P0.x, row.P0.y, row.P0.z};
    GCO_Psurface* s =
        create_psurface(GCO_PSURFACE_NURBS, row.degree, 1, ncols, 2, net.data(), 0.0,
                        row.knots.data(), vknots, origin, 0, 0, row.rational, 0, 0, 0, 0);
    static const int kDirections[4] = {1, 1, 1, -1};
    GCO_Face* f = one_loop_face(solid_id, surface_id, direction, 4, edge_ids, kDirections);
    // The corners are surface parameters, not lengths: u follows the knot range of the base curve
    // and v goes from base to apex. The third line keeps its full u range although all its points
    // map to the apex.
    const double corner[4][2] = {{row.u0, 0}, {row.u1, 0}, {row.u1, 1}, {row.u0, 1}};
    if (s == nullptr || f == nullptr || !set_corner_lines(f, corner, false)) {
        free_psurface(&s);
        free_face(&f);
        return -1;
    }
    *surface = s;
    *face = f;
    return 0;
}
