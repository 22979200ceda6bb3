// The normalise steps of the CSG healing: the aligned directions written back into each
// operand's records, and what depends on them repaired.
#include "store_ops/feature_ops/primitive_normalise.h"

#include <cmath>
#include <initializer_list>

#include "gco/features/feature_slots.h"
#include "gco/store/records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "geometry/surfaces/surface_box.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double kChanged = 1e-10;     // a component that moved further is a change
constexpr double kShortVector = 1e-6;  // shorter records are left alone
constexpr double kPlaneFrame = 1e-5;   // plane entities and half spaces
constexpr double kFrame = 1e-4;        // brep faces, contours, limits, pyramid bases
constexpr double kProjectFrame = 1e-6; // projection planes
constexpr double kLimitMm = 1e-4;      // limit distances tested against their planes
constexpr double kLimitShift = 1e-9;   // a limit plane missed by more is met again
constexpr double kGlancingSweep = 0.1; // a sweep this flat to a limit plane is not corrected
// Used when asking whether a side of a psurface has shrunk to a point.
constexpr double kDegenerateTolerance = 1e-4;
// Used when making the edge curves that a projected or offset face lacks.
constexpr double kEdgeDataTolerance = 0.001;
// How closely an edge curve must follow a side of the (u,v) box to count as lying on it.
constexpr double kBoxSideTolerance = 0.001;
constexpr double kTidyTolerance = 1e-6;

double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 minus(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 scaled(const Vec3& v, double k)
{
    return Vec3{v.x * k, v.y * k, v.z * k};
}

// One component is enough. The result decides what is logged and whether contour curves are
// flattened again; the new values are written back even when it is false.
bool differs(const Vec3& a, const Vec3& b)
{
    return std::fabs(a.x - b.x) > kChanged || std::fabs(a.y - b.y) > kChanged ||
           std::fabs(a.z - b.z) > kChanged;
}

// k is not checked here, so callers compare it with n_planes first.
Vec3 plane_normal(const Csg_Operand_Geometry& g, int k)
{
    const double* p = g.planes + CSG_PLANE_VALUES * k;
    return Vec3{p[0], p[1], p[2]};
}

Vec3 plane_point(const Csg_Operand_Geometry& g, int k)
{
    // Value 3, the plane constant, is passed over; values 4 to 6 are the point on the plane.
    const double* p = g.planes + CSG_PLANE_VALUES * k;
    return Vec3{p[4], p[5], p[6]};
}

// The two message forms of a changed x axis: whole vectors (plane form) or one line per
// component (contour form, continuation lines for y and z).
struct Frame_Messages {
    // The texts must suit per_component: three numbers per line for whole vectors, two (old and
    // new) for single components. The wrong pairing would hand the print call arguments its format
    // does not expect.
    const char* first;
    const char* rest;
    bool per_component;
};

const Frame_Messages kPlaneForm{"Plane u vector changed from %.10f %.10f %.10f\n",
                                "                       to   %.10f %.10f %.10f\n", false};
const Frame_Messages kBrepForm{"Brep Plane u vector changed from %.10f %.10f %.10f\n",
                               "                            to   %.10f %.10f %.10f\n", false};

void log_vector_change(const Frame_Messages& m, const Vec3& from, const Vec3& to)
{
    if (!m.per_component) {
        print_info_message(m.first, from.x, from.y, from.z);
        print_info_message(m.rest, to.x, to.y, to.z);
        return;
    }
    // The x line uses the first text, while y and z share the continuation text.
    print_info_message(m.first, from.x, to.x);
    print_info_message(m.rest, from.y, to.y);
    print_info_message(m.rest, from.z, to.z);
}

// Re-derives the frame (X, Y) around the aligned unit normal N: Y' = unit(N x X), X' =
// unit(Y' x N). -1 (nothing changed) when a cross product fails; *changed tells whether X or Y
// moved.
int rederive_frame(Vec3* X, Vec3* Y, const Vec3& N, double t, bool pretest, const Frame_Messages& m,
                   bool* changed)
{
    Vec3 check, y2, x2;
    // The pretest refuses a frame whose own axes are parallel. Without it such a frame would be
    // rebuilt from X alone, since the old Y has no part in the result.
    if (pretest && vec_cross_unit(*X, *Y, &check, t) != 0) return -1;
    // Y' must come first because X' is built from it. X' is the old X laid into the plane: with N
    // = (0, 0, 1) and X = (1, 0, 0.01), Y' is (0, 1, 0) and X' is (1, 0, 0). An X along N fails.
    if (vec_cross_unit(N, *X, &y2, t) != 0 || vec_cross_unit(y2, N, &x2, t) != 0) return -1;
    // Just the change of X is logged, though a move of Y alone also sets *changed. Both
    // comparisons need the old axes and so come before the overwrite.
    if (differs(*X, x2)) log_vector_change(m, *X, x2);
    *changed = differs(*X, x2) || differs(*Y, y2);
    *X = x2;
    *Y = y2;
    return 0;
}

// A plane record made square around N, its equation following. -1 when the frame cannot be made.
int normalise_plane_record(GCO_Plane* plane, const Vec3& N, double t, const Frame_Messages& m)
{
    // The call needs somewhere to put this flag, but the equation is rewritten whether or not the
    // axes moved.
    bool changed = false;
    if (rederive_frame(&plane->uvec, &plane->vvec, N, t, false, m, &changed) != 0) return -1;
    plane->a = N.x;
    plane->b = N.y;
    plane->c = N.z;
    // The origin stays, so the plane turns about it. With N = (0, 0, 1) and an origin at z = 5, d
    // becomes -5.
    plane->d = -dot(N, plane->org);
    return 0;
}

// The caller must pair T with the record type of prim_type; the kind is tested here, the type is
// not.
template <class T>
T* primitive(GCO_Block* block, int id, int prim_type)
{
    const GCO_Psol* p = feature_record<GCO_Psol>(block, id, GCO_PSOL);
    if (p == nullptr || p->prim_type != prim_type) return nullptr;
    return static_cast<T*>(p->prim.record);
}

// Sets the status and no more; callers print their own message first and then carry on.
void set_write_failed()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

} // namespace

int normalise_plane_entity(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    GCO_Plane* plane = feature_record<GCO_Plane>(block, id, GCO_PLANE);
    const Csg_Operand_Geometry& geo = g[index];
    // An excluded or empty operand is no failure: the record stays as it is and the result is 0.
    if (plane == nullptr || geo.excluded || geo.n_planes < 1) return 0;
    return normalise_plane_record(plane, plane_normal(geo, 0), kPlaneFrame, kPlaneForm);
}

int normalise_half_space_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    // The plane is the record inside the primitive solid; from there on it is treated just like a
    // plane entity.
    GCO_Plane* plane = primitive<GCO_Plane>(block, id, PSOL_PLANE);
    const Csg_Operand_Geometry& geo = g[index];
    if (plane == nullptr || geo.excluded || geo.n_planes < 1) return 0;
    return normalise_plane_record(plane, plane_normal(geo, 0), kPlaneFrame, kPlaneForm);
}

int normalise_brep_planes(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    const GCO_Psol* volume = feature_record<GCO_Psol>(block, id, GCO_PSOL);
    // The same step from volume to solid as in collect_brep_plane_geometry, so that both walk the
    // same faces.
    if (volume != nullptr && volume->prim_type == PSOL_VOLUME) id = volume->prim.solid_id;
    const GCO_Brep* brep = feature_record<GCO_Brep>(block, id, GCO_BREP);
    const Csg_Operand_Geometry& geo = g[index];
    if (brep == nullptr || geo.excluded) return 0;
    size_t nfaces = brep->nfaces != nullptr && brep->faceid != nullptr ? brep_face_count(brep) : 0;
    // Phase 1: each planar face takes the next plane entry.
    int k = 0;
    // k counts planar faces and f counts faces. If face 0 is curved and faces 1 and 2 are planar,
    // they take entries 0 and 1. The test on k stops the walk once the entries are used up.
    for (size_t f = 0; f < nfaces && k < geo.n_planes; ++f) {
        const GCO_Face* face = feature_record<GCO_Face>(block, brep->faceid[f], GCO_FACE);
        GCO_Plane* plane =
            face != nullptr ? feature_record<GCO_Plane>(block, face->surfid, GCO_PLANE) : nullptr;
        if (plane == nullptr) continue;
        // k advances for planar faces alone, as in the collect step. Two faces on one plane record
        // have an entry each, and the later one decides the final frame. A failure returns at
        // once, so phase 2 is not reached.
        if (normalise_plane_record(plane, plane_normal(geo, k++), kFrame, kBrepForm) != 0)
            return -1; // faces done so far keep their changes
    }
    // Phase 2: degenerate sides of psurface faces collapse onto their poles.
    for (size_t f = 0; f < nfaces; ++f) {
        const GCO_Face* face = feature_record<GCO_Face>(block, brep->faceid[f], GCO_FACE);
        GCO_Psurface* ps = face != nullptr
                               ? feature_record<GCO_Psurface>(block, face->surfid, GCO_PSURFACE)
                               : nullptr;
        if (ps == nullptr) continue;
        int u = 0, v = 0;
        UvBox box;
        // u and v report degenerate sides in each direction. The box is filled because the call
        // requires it, and is not used afterwards.
        surface_degenerate_flags(block->gco_data, face->surfid, kDegenerateTolerance, &u, &v, &box);
        if (u + v > 0) psurface_collapse_degenerate_sides(ps, u, v);
    }
    return 0;
}

namespace {

// The lines go in pairs, from and to, first for point1 and then for point2. radius[0] goes with
// the first radius handed to normalise_axis and radius[1] with the second, so for a cylinder
// radius[0] speaks of radius2.
struct Axis_Messages {
    const char* lines[4];
    const char* radius[2];
};

const Axis_Messages kCylinderMessages{{"Cylinder axis pts change from %.10f %.10f %.10f\n",
                                       "                         to   %.10f %.10f %.10f\n",
                                       "                             and from %.10f %.10f %.10f\n",
                                       "                                 to   %.10f %.10f %.10f\n"},
                                      {"Cylinder radius changed from %.10f to %.10f\n",
                                       "Cylinder inner radius changed from %.10f to %.10f\n"}};
const Axis_Messages kConeMessages{
    {"Cone axis pts change from %.10f %.10f %.10f\n",
     "                     to   %.10f %.10f %.10f\n",
     "                 and from %.10f %.10f %.10f\n",
     "                     to   %.10f %.10f %.10f\n"},
    {"Cone radius 1 changed from %.10f to %.10f\n", "Cone radius 2 changed from %.10f to %.10f\n"}};

// The value is written even when the change is too small to report.
void write_radius(double* radius, double value, const char* message)
{
    if (std::fabs(*radius - value) > kChanged) print_info_message(message, *radius, value);
    *radius = value;
}

// P2 onto the aligned axis at the former length; the radii written back (radii[0] into `first`
// and radii[1] into `second` when there is one).
void normalise_axis(GCO_Prot* r, const Csg_Operand_Geometry& geo, double* first, double* second,
                    const Axis_Messages& m)
{
    // The length is taken before the points are overwritten, as the collected axis holds a unit
    // direction without a length.
    double L = vec_length(minus(r->point2, r->point1));
    // Without a usable axis the radii are left alone too, even if some were collected.
    if (L < kShortVector || geo.excluded || geo.n_axes < 1) return;
    const double* a = geo.axes;
    const Vec3 Q{a[0], a[1], a[2]}, U{a[3], a[4], a[5]};
    const Vec3 P2 = Vec3{r->point1.x + L * U.x, r->point1.y + L * U.y, r->point1.z + L * U.z};
    // The messages show the old points and so must come before the two assignments. A change in
    // either point prints all four lines.
    if (differs(Q, r->point1) || differs(P2, r->point2)) {
        print_info_message(m.lines[0], r->point1.x, r->point1.y, r->point1.z);
        print_info_message(m.lines[1], Q.x, Q.y, Q.z);
        print_info_message(m.lines[2], r->point2.x, r->point2.y, r->point2.z);
        print_info_message(m.lines[3], P2.x, P2.y, P2.z);
    }
    r->point1 = Q;
    r->point2 = P2;
    // The counts guard each radius on its own: a solid cylinder has one collected radius, so its
    // inner radius is neither written nor reported.
    if (geo.n_radii > 0) write_radius(first, geo.radii[0], m.radius[0]);
    if (geo.n_radii > 1) write_radius(second, geo.radii[1], m.radius[1]);
}

} // namespace

int normalise_cylinder_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    GCO_Prot* r = primitive<GCO_Prot>(block, id, PSOL_CYLINDER);
    // radius2 is passed first to match the order in which collect_cylinder_geometry stored the
    // radii. Swapping the two would exchange the outer and inner radius of a tube.
    if (r != nullptr) normalise_axis(r, g[index], &r->radius2, &r->radius1, kCylinderMessages);
    return 0;
}

int normalise_cone_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    GCO_Prot* r = primitive<GCO_Prot>(block, id, PSOL_CONE);
    // A cone stores radius1 first, so here the arguments run in plain order.
    if (r != nullptr) normalise_axis(r, g[index], &r->radius1, &r->radius2, kConeMessages);
    return 0;
}

int normalise_vase_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    GCO_Prswp* vase = primitive<GCO_Prswp>(block, id, PSOL_VASE);
    const Csg_Operand_Geometry& geo = g[index];
    // A missing vase gets length 0, so the test below returns before anything is read from it.
    double L = vase != nullptr ? vec_length(vase->axis_dir) : 0.0;
    if (L < kShortVector || geo.excluded || geo.n_axes < 1) return 0;
    // Phase 1: the axis.
    const double* a = geo.axes;
    // The aligned direction has unit length; scaling by L lets axis_dir keep the length it had.
    const Vec3 P{a[0], a[1], a[2]}, V = scaled(Vec3{a[3], a[4], a[5]}, L);
    if (differs(vase->axis_point, P)) {
        // o refers to the stored point itself, so the message has to be printed before that point
        // is overwritten.
        const Vec3& o = vase->axis_point;
        print_info_message("Rotational sweep sol axis pt changed from %.10f %.10f %.10f\n", o.x,
                           o.y, o.z);
        print_info_message("                                     to   %.10f %.10f %.10f\n", P.x,
                           P.y, P.z);
    }
    if (differs(vase->axis_dir, V)) {
        const Vec3& o = vase->axis_dir;
        print_info_message("Rotational sweep sol vector changed from %.10f %.10f %.10f\n", o.x, o.y,
                           o.z);
        print_info_message("                                    to   %.10f %.10f %.10f\n", V.x, V.y,
                           V.z);
    }
    // From here on the new axis stays, even if the contour frame below cannot be rebuilt.
    vase->axis_point = P;
    vase->axis_dir = V;
    // Phase 2: the contour frame, and its curves into the new plane.
    if (vase->contour == nullptr || geo.n_planes < 1) return 0;
    static const Frame_Messages kVase{"Vase plane x vector change from %.10f to %.10f\n",
                                      "                                %.10f to %.10f\n", true};
    Plane_Frame& f = vase->contour->plane;
    bool changed = false;
    // A frame that cannot be rebuilt is left as it was and the result is still 0.
    if (rederive_frame(&f.x_axis, &f.y_axis, plane_normal(geo, 0), kFrame, true, kVase, &changed) !=
        0)
        return 0;
    // The curves were drawn in the old plane. Once the frame has moved they must be laid into the
    // new one, or the contour would no longer be flat in its own frame. An unchanged frame spares
    // them the rewrite.
    if (changed &&
        flatten_contour_def_curves(block, vase->contour, f.origin, f.x_axis, f.y_axis) != 0) {
        print_error_message("Error in fixing of vase contour curves to plane\n");
        set_write_failed();
    }
    return 0;
}

namespace {

const Frame_Messages kPrismFrame{"Prism plane x vector change from %.10f to %.10f\n",
                                 "                                 %.10f to %.10f\n", true};

// Each limit distance above the tolerance put back onto its collected plane (entries 1 on),
// measured along the sweep as it was.
void correct_limit_distances(GCO_Plswp* prism, const Csg_Operand_Geometry& geo, const Vec3& D)
{
    const Vec3& O = prism->contour->plane.origin;
    // This must be the same threshold as in prism_limits. With a different one, k would point at
    // the wrong entry whenever a limit was left out there.
    double t = kLimitMm / (units_factor > 0.0 ? units_factor : 1.0);
    // Entry 0 is the contour plane, so the limits start at 1.
    int k = 1;
    for (double* dist : {&prism->start_dist, &prism->end_dist}) {
        // A distance that is skipped for being near zero does not advance k, since no plane was
        // stored for it.
        if (std::fabs(*dist) <= t || k >= geo.n_planes) continue;
        const Vec3 N = plane_normal(geo, k), Q = plane_point(geo, k);
        ++k;
        const Vec3 P{O.x + *dist * D.x, O.y + *dist * D.y, O.z + *dist * D.z};
        // delta is how far the limit point lies off its plane, measured along N, and along is how
        // much of the sweep runs in that direction.
        double delta = dot(minus(P, Q), N), along = dot(D, N);
        // Dividing by a small value of along would blow up the miss: at 0.1 it grows tenfold. Such
        // limits keep their distance.
        if (std::fabs(delta) <= kLimitShift || std::fabs(along) <= kGlancingSweep) continue;
        // For example, a distance of 10 with the plane at 10.002 and a unit sweep along N gives
        // delta -0.002, so the distance becomes 10.002. With along at 0.5, a delta of 0.01 takes
        // off 0.02.
        double corrected = *dist - delta / along;
        // A change to the end distance is made without a message.
        if (dist == &prism->start_dist) {
            print_info_message("Offset plane start distance change from %.10f", *dist);
            print_info_message("to %.10f", corrected);
        }
        *dist = corrected;
    }
}

} // namespace

int normalise_prism_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    GCO_Plswp* prism = primitive<GCO_Plswp>(block, id, PSOL_PRISM);
    const Csg_Operand_Geometry& geo = g[index];
    // This is a copy, because the record is overwritten in phase 1 and phase 3 still needs the old
    // sweep. A missing prism gives an empty vector, whose length stops the step below.
    const Vec3 D_old = prism != nullptr ? prism->direction : Vec3{};
    double L = vec_length(D_old);
    // The contour is tested last: by then the length test has ruled out a missing prism.
    if (L < kShortVector || geo.excluded || geo.n_dirs < 1 || geo.n_planes < 1 ||
        prism->contour == nullptr)
        return 0;
    // Phase 1: the sweep along the aligned direction at its former length.
    const Vec3 D = scaled(geo.dirs[0], L);
    if (differs(D_old, D))
        log_vector_change({"Prism vector change from %.10f to %.10f\n",
                           "                         %.10f to %.10f\n", true},
                          D_old, D);
    // The new sweep stays in the record even if the contour frame below fails.
    prism->direction = D;
    // Phase 2: the contour frame, and its curves into the new plane.
    Plane_Frame& f = prism->contour->plane;
    bool changed = false;
    // Without a sound contour frame the limits are not corrected either.
    if (rederive_frame(&f.x_axis, &f.y_axis, plane_normal(geo, 0), kFrame, true, kPrismFrame,
                       &changed) != 0)
        return 0;
    // flatten_prism_contour is given the prism's id, so the new sweep and frame must already be in
    // the record. If it fails the run is marked as failed, but the limits are still handled.
    if (changed && flatten_prism_contour(block, id) != 0) {
        print_error_message("Error in fixing of prism contour curves to plane\n");
        set_write_failed();
    }
    // Phase 3: the limits.
    if (prism->parallel_limits == 1) {
        // The old sweep goes in on purpose: the stored distances were measured along it.
        correct_limit_distances(prism, geo, D_old);
        return 0;
    }
    // Limits that are not parallel have frames of their own. The collect step stored the start as
    // plane entry 1 and the end as entry 2.
    Plane_Frame* limits[2] = {&prism->start_plane, &prism->end_plane};
    // The limit origins stay where they are and just the axes turn. If the start frame fails, the
    // end frame is not tried.
    for (int k = 1; k <= 2 && k < geo.n_planes; ++k)
        if (rederive_frame(&limits[k - 1]->x_axis, &limits[k - 1]->y_axis, plane_normal(geo, k),
                           kFrame, true, kPrismFrame, &changed) != 0)
            return 0;
    return 0;
}

int normalise_pyramid_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    GCO_Pprmd* pyramid = primitive<GCO_Pprmd>(block, id, PSOL_PYRAMID);
    const Csg_Operand_Geometry& geo = g[index];
    if (pyramid == nullptr || geo.excluded || geo.n_planes < 1) return 0;
    static const Frame_Messages kPyramid{"Pyramid plane x vector change from %.10f to %.10f\n",
                                         "                                   %.10f to %.10f\n",
                                         true};
    // The frame is edited in place, and its origin may already have been moved by
    // collect_pyramid_geometry.
    Plane_Frame& f = pyramid->base_plane;
    bool changed = false;
    if (rederive_frame(&f.x_axis, &f.y_axis, plane_normal(geo, 0), kFrame, true, kPyramid,
                       &changed) != 0)
        return 0;
    // The base curves follow the frame once its axes have moved; a failure marks the run as
    // failed, while the new frame stays.
    if (changed && flatten_curve_list(block, pyramid->num_curves, pyramid->curve_ids, f.origin,
                                      f.x_axis, f.y_axis) != 0) {
        print_error_message("Error in fixing of pyramid contour curves to plane\n");
        set_write_failed();
    }
    return 0; // the apex is not moved
}

namespace {

// The surface a face or entity id stands for, its face when it is one.
int base_surface(const GCO_Block* block, int ref_id, GCO_Face** face)
{
    *face = feature_record<GCO_Face>(block, ref_id, GCO_FACE);
    // An id that is not a face is taken to be the surface itself, and *face is then null, which
    // callers use to tell the two cases apart.
    return *face != nullptr ? (*face)->surfid : ref_id;
}

bool needs_edge_data(const GCO_Face* face)
{
    // Looking at the first curve is enough here to decide that the edge data has not been made
    // yet.
    return face_entry_count(face) == 0 || face->edgecurve == nullptr ||
           face->edgecurve[0] == nullptr;
}

void tidy_if_psurface(GCO_Block* block, int surface)
{
    // Surfaces of other kinds are passed over, so callers need not test the kind themselves.
    GCO_Psurface* ps = feature_record<GCO_Psurface>(block, surface, GCO_PSURFACE);
    if (ps != nullptr) tidy_psurface_corners(ps, kTidyTolerance);
}

} // namespace

int normalise_projection_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    GCO_Pproj* proj = primitive<GCO_Pproj>(block, id, PSOL_PROJECT);
    const Csg_Operand_Geometry& geo = g[index];
    // A missing projection gets length 0 and leaves through the test below.
    double L = proj != nullptr ? vec_length(proj->proj_dir) : 0.0;
    if (L < kShortVector || geo.excluded || geo.n_dirs < 1 || geo.n_planes < 1) return 0;
    // Phase 1: the projection vector and plane.
    const Vec3 V = scaled(geo.dirs[0], L);
    if (differs(proj->proj_dir, V))
        log_vector_change({"Project vector change from %.10f to %.10f\n",
                           "                           %.10f to %.10f\n", true},
                          proj->proj_dir, V);
    // The new direction keeps its former length, and it stays even if the plane frame cannot be
    // rebuilt.
    proj->proj_dir = V;
    static const Frame_Messages kProject{"Project plane x vector change from %.10f to %.10f\n",
                                         "                                   %.10f to %.10f\n",
                                         true};
    Plane_Frame& f = proj->proj_plane;
    bool changed = false;
    // On failure the step ends here, so the face's edge data and its surface are not touched
    // either.
    if (rederive_frame(&f.x_axis, &f.y_axis, plane_normal(geo, 0), kProjectFrame, true, kProject,
                       &changed) != 0)
        return 0;
    // Phase 2: the projected face's edge data and its surface's border.
    GCO_Face* face = nullptr;
    int surface = base_surface(block, proj->ref_id, &face);
    // This applies to faces with a single loop that have no edge curves yet; existing curves are
    // kept.
    if (face != nullptr && face->ndom == 1 && needs_edge_data(face))
        generate_face_edge_data(block, proj->ref_id, kEdgeDataTolerance, 1);
    // This runs whether ref_id named a face or the surface directly.
    tidy_if_psurface(block, surface);
    return 0;
}

namespace {

// True when the face's one loop runs along all four sides of its surface's (u,v) box.
bool face_covers_surface(GCO_Block* block, int face_id, int surface)
{
    const GCO_Face* face = feature_record<GCO_Face>(block, face_id, GCO_FACE);
    // Without edge curves there is nothing to compare with the box, so a failure to make them
    // counts as not covering, and the face is kept.
    if (needs_edge_data(face) &&
        generate_face_edge_data(block, face_id, kEdgeDataTolerance, 1) != 0)
        return false;
    // The face is looked up again after edge data may have been made, and its arrays are tested
    // before use.
    face = feature_record<GCO_Face>(block, face_id, GCO_FACE);
    if (face == nullptr || face->edgecurve == nullptr || face->nedges == nullptr) return false;
    UvBox box;
    surface_uv_box(block->gco_data, surface, &box);
    // Sides are numbered 1 to 4 and index the array directly; element 0 is never set, since side 0
    // stands for a curve on no side.
    bool met[5] = {false, false, false, false, false};
    // Reading the first loop alone is enough because the caller has already checked that the face
    // has just one.
    for (int i = 0; i < face->nedges[0]; ++i) {
        int side = uv_curve_box_side(face->edgecurve[i], box, kBoxSideTolerance);
        // One curve off the border means the face is trimmed inside its surface, so the remaining
        // curves need no look.
        if (side == 0) return false;
        met[side] = true;
    }
    // Several curves may share a side, but all four sides must be met. Curves on sides 1, 2, 2 and
    // 3 give false, as side 4 is open.
    return met[1] && met[2] && met[3] && met[4];
}

} // namespace

// The collected geometry is not used, so an excluded operand is treated like any other.
int normalise_offset_primitive(GCO_Block* block, int id, Csg_Operand_Geometry*, int)
{
    GCO_Pofst* offset = primitive<GCO_Pofst>(block, id, PSOL_OFFSET);
    if (offset == nullptr) return 0;
    GCO_Face* face = nullptr;
    int surface = base_surface(block, offset->ref_id, &face);
    // A face that covers its whole surface is replaced by the surface.
    if (face != nullptr && face->ndom == 1 && face_covers_surface(block, offset->ref_id, surface))
        offset->ref_id = surface;
    // surface was found before ref_id could change, so the same surface is tidied whether or not
    // the face was replaced.
    tidy_if_psurface(block, surface);
    return 0;
}
