// The collect steps of the CSG healing: the planes, points, axes, radii and directions each
// operand kind holds.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "store_ops/feature_ops/primitive_normalise.h"
#include "gco/features/feature_slots.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/surface_box.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double kPlaneTolerance = 1e-5;   // plane entities, brep faces, boxes, pyramid bases
constexpr double kContourTolerance = 1e-4; // contour, limit and projection planes, side planes
// Axes, sweeps and projection vectors shorter than this give no usable direction. Testing for it
// first also keeps the later divisions by the length away from zero.
constexpr double kShortVector = 1e-6;
constexpr double kRightPrism = 0.005; // |N.D - 1| below it: the sweep runs along the normal
constexpr double kLimitMm = 1e-4;     // a limit distance above it adds a limit plane
constexpr double kFarOrigin = 5.0;    // a plane origin this many sizes away is moved in
constexpr double kInnerRadius = 1e-5; // a cylinder's inner radius above it makes a tube

double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 minus(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 along(const Vec3& p, double t, const Vec3& d)
{
    return Vec3{p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
}

// What one collect step gathers before it is stored.
struct Gathered {
    // Flat lists of doubles, seven per plane and six per axis. The position of an entry matters,
    // because the normalise steps read entries back by index.
    std::vector<double> planes, axes, radii;
    std::vector<Vec3> points, dirs;

    // The entry holds the normal, the constant d of n.x + d = 0, then the point. For n = (0, 0, 1)
    // and p = (1, 2, 5) it is 0, 0, 1, -5, 1, 2, 5.
    void plane(const Vec3& n, const Vec3& p)
    {
        planes.insert(planes.end(), {n.x, n.y, n.z, -dot(n, p), p.x, p.y, p.z});
    }
    // The point comes first here and the direction second, the other way round from a plane entry.
    void axis(const Vec3& p, const Vec3& d)
    {
        axes.insert(axes.end(), {p.x, p.y, p.z, d.x, d.y, d.z});
    }
};

// An empty list counts as success and leaves the pointer and the count alone. The count is in
// elements of T, which for planes and axes means doubles and not yet entries.
template <class T>
bool copy_out(const std::vector<T>& v, T** out, int32_t* count)
{
    if (v.empty()) return true;
    *out = static_cast<T*>(std::malloc(v.size() * sizeof(T)));
    if (*out == nullptr) return false;
    std::memcpy(*out, v.data(), v.size() * sizeof(T));
    *count = static_cast<int32_t>(v.size());
    return true;
}

// The gathered entries into the operand's geometry; -1 (the operand excluded) when memory
// runs out.
int store(const Gathered& in, Csg_Operand_Geometry* g)
{
    // Whatever the operand held before is released first, as the copies below overwrite its
    // pointers.
    free_csg_operand_geometry(g);
    // The chain stops at the first allocation that fails; the failure branch then frees the lists
    // already copied.
    bool ok = copy_out(in.planes, &g->planes, &g->n_planes) &&
              copy_out(in.points, &g->points, &g->n_points) &&
              copy_out(in.axes, &g->axes, &g->n_axes) &&
              copy_out(in.radii, &g->radii, &g->n_radii) && copy_out(in.dirs, &g->dirs, &g->n_dirs);
    // From doubles to entries: two planes arrive as 14 doubles and end as a count of 2. Points,
    // radii and directions already count one per entry.
    g->n_planes /= CSG_PLANE_VALUES;
    g->n_axes /= CSG_AXIS_VALUES;
    if (ok) return 0;
    free_csg_operand_geometry(g);
    g->excluded = 1;
    return -1;
}

// Nothing collected: the operand stays out of the healing.
int exclude(Csg_Operand_Geometry* g, int result)
{
    // The caller picks the result, and an excluded operand may well return 0. The flag, not the
    // return value, tells whether there is geometry to heal.
    free_csg_operand_geometry(g);
    g->excluded = 1;
    return result;
}

// Marks the run as failed without stopping the step that met the trouble; collecting goes on with
// what it has.
void set_write_failed()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

// T must be the record type that belongs to prim_type, as the cast itself checks nothing. The
// result is not const, which lets the prism and pyramid steps move an origin in the stored record.
template <class T>
T* primitive(GCO_Block* block, int id, int prim_type)
{
    const GCO_Psol* p = feature_record<GCO_Psol>(block, id, GCO_PSOL);
    if (p == nullptr || p->prim_type != prim_type) return nullptr;
    return static_cast<T*>(p->prim.record);
}

// A missing plane gives -1 here, the same as a frame whose axes are parallel, while the other
// collect steps return 0 for a missing record.
int collect_plane_record(const GCO_Plane* plane, Csg_Operand_Geometry* g)
{
    Vec3 n;
    if (plane == nullptr || vec_cross_unit(plane->uvec, plane->vvec, &n, kPlaneTolerance) != 0)
        return exclude(g, -1);
    Gathered out;
    out.plane(n, plane->org);
    return store(out, g);
}

} // namespace

// Here id names the plane entity itself; g is the operand array and index picks the entry to fill.
int collect_plane_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    return collect_plane_record(feature_record<GCO_Plane>(block, id, GCO_PLANE), &g[index]);
}

// Here id names a primitive solid, and the plane is the record inside it.
int collect_half_space_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    return collect_plane_record(primitive<GCO_Plane>(block, id, PSOL_PLANE), &g[index]);
}

namespace {

// The plane of a planar face, its origin moved into the face when it lies far outside it.
void bring_origin_to_face(GCO_Block* block, int face_id, GCO_Plane* plane)
{
    const GCO_Face* face = feature_record<GCO_Face>(block, face_id, GCO_FACE);
    // Edge curves are made first when the face has none, because the face is asked for its (u,v)
    // box next. If that fails the origin stays where it is.
    bool has_curves =
        face_entry_count(face) > 0 && face->edgecurve != nullptr && face->edgecurve[0] != nullptr;
    if (!has_curves && generate_face_edge_data_alt(block, face_id) != 0) return;
    face = feature_record<GCO_Face>(block, face_id, GCO_FACE);
    UvBox box;
    if (face == nullptr || face_uv_box(face, &box) != 0) return;
    // The centre is org + cu * uvec + cv * vvec, so it lies in the plane, and a normal worked out
    // earlier still holds after the move.
    double cu = 0.5 * (box.umin + box.umax), cv = 0.5 * (box.vmin + box.vmax);
    Vec3 c = along(along(plane->org, cu, plane->uvec), cv, plane->vvec);
    double diagonal = std::hypot(box.umax - box.umin, box.vmax - box.vmin);
    // A box of 3 by 4 has a diagonal of 5, so an origin more than 25 from the centre is moved.
    // Nearer ones stay, which saves rebuilding the edge data.
    if (vec_length(minus(plane->org, c)) > kFarOrigin * diagonal) {
        // The edge curves were measured from the old origin.
        plane->org = c;
        generate_face_edge_data_alt(block, face_id);
    }
}

} // namespace

int collect_brep_plane_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    // A volume primitive just refers to a solid, so id moves on to that solid; the id of a brep is
    // used directly.
    const GCO_Psol* volume = feature_record<GCO_Psol>(block, id, GCO_PSOL);
    if (volume != nullptr && volume->prim_type == PSOL_VOLUME) id = volume->prim.solid_id;
    const GCO_Brep* brep = feature_record<GCO_Brep>(block, id, GCO_BREP);
    if (brep == nullptr) return exclude(&g[index], 0);
    Gathered out;
    // Missing face arrays count as no faces. The operand then gets an empty set of planes but is
    // not excluded.
    size_t nfaces = brep->nfaces != nullptr && brep->faceid != nullptr ? brep_face_count(brep) : 0;
    for (size_t k = 0; k < nfaces; ++k) {
        int face_id = brep->faceid[k];
        const GCO_Face* face = feature_record<GCO_Face>(block, face_id, GCO_FACE);
        GCO_Plane* plane =
            face != nullptr ? feature_record<GCO_Plane>(block, face->surfid, GCO_PLANE) : nullptr;
        // Faces on other surfaces get no entry. normalise_brep_planes skips the same faces, so
        // entry k belongs to the k-th planar face in faceid order; changing this test on one side
        // alone would put normals on the wrong faces.
        if (plane == nullptr) continue;
        Vec3 n;
        if (vec_cross_unit(plane->uvec, plane->vvec, &n, kPlaneTolerance) != 0)
            return exclude(&g[index], -1); // origins moved so far stay moved
        // Done before the entry is made, so that the entry holds the origin after any move.
        bring_origin_to_face(block, face_id, plane);
        out.plane(n, plane->org);
    }
    return store(out, &g[index]);
}

int collect_sphere_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    const GCO_Prot* sphere = primitive<GCO_Prot>(block, id, PSOL_SPHERE);
    if (sphere == nullptr) return exclude(&g[index], 0);
    Gathered out;
    // The centre alone is gathered, without the radius.
    out.points.push_back(sphere->point1);
    return store(out, &g[index]);
}

int collect_parallelepiped_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    const GCO_Ppipd* box = primitive<GCO_Ppipd>(block, id, PSOL_BOX);
    if (box == nullptr) return exclude(&g[index], 0);
    const Vec3 &X = box->x_dir, &Y = box->y_dir, &Z = box->z_dir, &O = box->origin;
    Vec3 xy, yz, zx;
    // Each cross product gives a face normal and also proves that its two edges are not parallel.
    // One failure excludes the whole box.
    if (vec_cross_unit(X, Y, &xy, kPlaneTolerance) != 0 ||
        vec_cross_unit(Y, Z, &yz, kPlaneTolerance) != 0 ||
        vec_cross_unit(Z, X, &zx, kPlaneTolerance) != 0)
        return exclude(&g[index], -1);
    Gathered out;
    out.dirs = {X, Y, Z};
    // Opposite faces share one normal, so the second does not point outward from both. With unit
    // edges and lengths 2, 3 and 4, the xy pair is 4 apart along Z, the yz pair 2 along X and the
    // zx pair 3 along Y.
    out.plane(xy, O);
    out.plane(xy, along(O, box->lengths[2], Z));
    out.plane(yz, O);
    out.plane(yz, along(O, box->lengths[0], X));
    out.plane(zx, O);
    out.plane(zx, along(O, box->lengths[1], Y));
    return store(out, &g[index]);
}

namespace {

// The axis P1 to P2 of a sphere-like record with the radii the kind names; excluded when the
// axis is shorter than 1e-6.
int collect_axis(const GCO_Prot* r, Csg_Operand_Geometry* g, std::vector<double> radii)
{
    // The null test sits here so that the cylinder, cone and torus steps can pass on their lookup
    // unchecked.
    if (r == nullptr) return exclude(g, 0);
    Vec3 d = minus(r->point2, r->point1);
    double L = vec_length(d);
    if (L < kShortVector) return exclude(g, 0);
    Gathered out;
    out.axis(r->point1, Vec3{d.x / L, d.y / L, d.z / L});
    out.radii = std::move(radii);
    return store(out, g);
}

} // namespace

int collect_cylinder_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    const GCO_Prot* r = primitive<GCO_Prot>(block, id, PSOL_CYLINDER);
    std::vector<double> radii;
    if (r != nullptr) {
        // The order counts: normalise_cylinder_primitive writes entry 0 back to radius2 and entry
        // 1 to radius1. A solid cylinder stores one radius, so its radius1 is not touched there.
        radii.push_back(r->radius2);
        if (r->radius1 > kInnerRadius) radii.push_back(r->radius1); // a tube
    }
    return collect_axis(r, &g[index], radii);
}

int collect_cone_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    const GCO_Prot* r = primitive<GCO_Prot>(block, id, PSOL_CONE);
    // radius1 comes first here, unlike the cylinder, and normalise_cone_primitive writes back in
    // the same order.
    return collect_axis(r, &g[index],
                        r ? std::vector<double>{r->radius1, r->radius2} : std::vector<double>{});
}

int collect_torus_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    const GCO_Prot* r = primitive<GCO_Prot>(block, id, PSOL_TORUS);
    return collect_axis(r, &g[index], r ? std::vector<double>{r->radius1} : std::vector<double>{});
}

int collect_vase_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    const GCO_Prswp* vase = primitive<GCO_Prswp>(block, id, PSOL_VASE);
    if (vase == nullptr || vase->contour == nullptr) return exclude(&g[index], 0);
    const Plane_Frame& f = vase->contour->plane;
    double L = vec_length(vase->axis_dir);
    Vec3 n;
    if (L < kShortVector || vec_cross_unit(f.x_axis, f.y_axis, &n, kContourTolerance) != 0)
        return exclude(&g[index], 0);
    Gathered out;
    // The contour plane is plane entry 0 and the rotation axis is axis entry 0, which is where
    // normalise_vase_primitive looks for them.
    out.plane(n, f.origin);
    const Vec3& V = vase->axis_dir;
    out.axis(vase->axis_point, Vec3{V.x / L, V.y / L, V.z / L});
    return store(out, &g[index]);
}

namespace {

// Limit planes of a prism: along the sweep from the contour origin for parallel limits, else
// the limit frames' own planes; false when a limit frame is degenerate.
bool prism_limits(const GCO_Plswp* prism, const Vec3& n, const Vec3& O, const Vec3& D,
                  Gathered* out)
{
    if (prism->parallel_limits == 1) {
        // The tolerance is turned into model units: with a units_factor of 25.4 it is about
        // 3.94e-6. A factor that is zero or negative counts as 1.
        double t = kLimitMm / (units_factor > 0.0 ? units_factor : 1.0);
        // A distance near zero would repeat the contour plane, which is already entry 0.
        // correct_limit_distances applies the same test and so stays in step: with start 0 and end
        // 10, the end limit is entry 1.
        for (double dist : {prism->start_dist, prism->end_dist})
            if (std::fabs(dist) > t) out->plane(n, along(O, dist, D));
        return true;
    }
    // Both frames are added here without a distance test, so the start is entry 1 and the end
    // entry 2.
    for (const Plane_Frame* f : {&prism->start_plane, &prism->end_plane}) {
        Vec3 ni;
        if (vec_cross_unit(f->x_axis, f->y_axis, &ni, kContourTolerance) != 0) return false;
        out->plane(ni, f->origin);
    }
    return true;
}

// Side planes along the sweep through the straight curves of the contour, and for a right prism
// the axes and radii of its arcs.
void prism_curves(const GCO_Block* block, const GCO_Cont_Def* def, const Vec3& D, bool right,
                  Gathered* out)
{
    for_each_contour_curve(def, [&](int, int, int id) {
        int type = feature_slot_type(block, id);
        if (type == GCO_STRING) {
            double ends[6], dir[3];
            if (line_string_direction(static_cast<const GCO_String*>(block->gco_data[id].entity),
                                      ends, dir) != 0)
                return;
            Vec3 ns;
            // A swept line covers the plane that holds both the line and the sweep, so their cross
            // product is its normal. A line that runs along the sweep has no such plane and is
            // passed over.
            if (vec_cross_unit(D, Vec3{dir[0], dir[1], dir[2]}, &ns, kContourTolerance) == 0)
                out->plane(ns, Vec3{ends[0], ends[1], ends[2]});
        }
    });
    // Swept at a slant, an arc does not make a round cylinder, so it has no axis or radius to
    // align.
    if (!right) return;
    for_each_contour_curve(def, [&](int, int, int id) {
        const GCO_Conic* c = feature_record<GCO_Conic>(block, id, GCO_CONIC);
        if (c == nullptr || c->type != 'a') return;
        Vec3 centre, normal{c->orient.m[0][2], c->orient.m[1][2], c->orient.m[2][2]};
        // The vertex is given in the conic's own frame, and orient turns it into model space. The
        // third column of orient is the normal of the arc's plane.
        mat3_apply(c->orient, c->vertex, &centre);
        out->axis(centre, normal);
        out->radii.push_back(c->hmajor);
    });
}

} // namespace

int collect_prism_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    GCO_Plswp* prism = primitive<GCO_Plswp>(block, id, PSOL_PRISM);
    if (prism == nullptr || prism->contour == nullptr) return exclude(&g[index], 0);
    Plane_Frame& f = prism->contour->plane;
    // Phase 1: the sweep and the contour normal.
    double L = vec_length(prism->direction);
    Vec3 n;
    if (L < kShortVector || vec_cross_unit(f.x_axis, f.y_axis, &n, kContourTolerance) != 0)
        return exclude(&g[index], 0);
    const Vec3& D0 = prism->direction;
    const Vec3 D{D0.x / L, D0.y / L, D0.z / L};
    // For a unit sweep tilted by 5 degrees the product is 0.9962, which is 0.0038 short of 1 and
    // still right. At 6 degrees it is 0.0055 short and the arcs are left out.
    bool right = std::fabs(dot(n, D0) - 1.0) < kRightPrism;
    // Phase 2: a contour origin far outside the contour moves to its centre.
    Vec3 c;
    double size = 0.0;
    // On failure the origin stays and the planes are still collected, but the run is marked as
    // failed.
    if (prism_contour_centre(block, id, &c, &size) != 0) {
        print_error_message("Error in evaluation of prism contour centre\n");
        set_write_failed();
    } else if (vec_length(minus(f.origin, c)) > kFarOrigin * size) {
        f.origin = c;
    }
    // Phase 3: contour, limit and side planes, arc axes, the sweep.
    Gathered out;
    // The order is fixed: contour first, then limits, then side planes. normalise_prism_primitive
    // finds the contour at entry 0 and the limits from entry 1 on.
    out.plane(n, f.origin);
    if (!prism_limits(prism, n, f.origin, D, &out)) return exclude(&g[index], -1);
    prism_curves(block, prism->contour, D, right, &out);
    out.dirs.push_back(D);
    return store(out, &g[index]);
}

int collect_pyramid_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    GCO_Pprmd* pyramid = primitive<GCO_Pprmd>(block, id, PSOL_PYRAMID);
    if (pyramid == nullptr) return exclude(&g[index], 0);
    Plane_Frame& f = pyramid->base_plane;
    Vec3 n;
    if (vec_cross_unit(f.x_axis, f.y_axis, &n, kPlaneTolerance) != 0) return exclude(&g[index], 0);
    Vec3 c;
    double size = 0.0;
    // The origin moves under the same rule as for a prism, but a failure here sets the status
    // without a message. The base plane is the one thing stored; the apex and the sloping sides
    // are not.
    if (curve_list_centre(block, pyramid->num_curves, pyramid->curve_ids, f.origin, f.x_axis,
                          f.y_axis, &c, &size) != 0)
        set_write_failed();
    else if (vec_length(minus(f.origin, c)) > kFarOrigin * size)
        f.origin = c;
    Gathered out;
    out.plane(n, f.origin);
    return store(out, &g[index]);
}

// The operand's entry stays as it was, neither filled nor marked as excluded.
int collect_close_solid_geometry(GCO_Block*, int, Csg_Operand_Geometry*, int)
{
    return 0;
}

int collect_projection_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index)
{
    const GCO_Pproj* proj = primitive<GCO_Pproj>(block, id, PSOL_PROJECT);
    if (proj == nullptr) return exclude(&g[index], 0);
    const Plane_Frame& f = proj->proj_plane;
    const Vec3& V = proj->proj_dir;
    double L = vec_length(V);
    Vec3 n;
    if (L < kShortVector || vec_cross_unit(f.x_axis, f.y_axis, &n, kContourTolerance) != 0)
        return exclude(&g[index], 0);
    Gathered out;
    // The projection plane keeps its origin, however far away it lies. Plane entry 0 and direction
    // entry 0 are what normalise_projection_primitive reads back.
    out.plane(n, f.origin);
    out.dirs.push_back(Vec3{V.x / L, V.y / L, V.z / L});
    return store(out, &g[index]);
}
