// The helpers the collect and normalise steps of the CSG healing share: contour centres, the
// flattening of contour curves into their plane, and the side of a (u,v) box an edge lies on.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "store_ops/feature_ops/primitive_normalise.h"
#include "gco/features/feature_slots.h"
#include "gco/store/records.h"
#include "geometry/curves/plane_projection.h"
#include "geometry/splines/conic_eval.h"
#include "runtime/messages.h"

namespace {

// Tolerance for forming the normal from the x and y directions. Centres and flattening share it,
// so both refuse the same frames.
constexpr double kCentreFrameTolerance = 1e-5;

double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 minus(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

// p moved along the unit normal n into the plane through o.
Vec3 onto_plane(const Vec3& p, const Vec3& o, const Vec3& n)
{
    // n must have unit length, since h is then the signed distance from the plane. With o at z =
    // 5, n = (0, 0, 1) and p at z = 7, h is 2 and the result lies at z = 5.
    double h = dot(minus(p, o), n);
    return Vec3{p.x - h * n.x, p.y - h * n.y, p.z - h * n.z};
}

// The point a curve gives to a contour centre; false (reported) for a curve of another kind.
bool curve_point(const GCO_Block* block, int id, Vec3* out)
{
    int type = feature_slot_type(block, id);
    const void* curve = type >= 0 ? block->gco_data[id].entity : nullptr;
    if (type == GCO_CONIC) {
        // One sample stands for the whole curve: a conic gives its point at parameter 0, a string
        // or pcurve its first stored point.
        const double t = 0.0;
        double p[3];
        if (eval_conic_pts(static_cast<const GCO_Conic*>(curve), 1, &t, 1, p) != 0) return false;
        *out = Vec3{p[0], p[1], p[2]};
        return true;
    }
    if (type == GCO_STRING) {
        const GCO_String* s = static_cast<const GCO_String*>(curve);
        // A string without points, like an empty pcurve or a conic that can't be evaluated, fails
        // without a message; only an unsupported type is reported.
        if (s->nsections < 1 || s->sections[0].npts < 1) return false;
        const double* p = s->sections[0].points;
        *out = Vec3{p[0], p[1], p[2]};
        return true;
    }
    if (type == GCO_PCURVE) {
        const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(curve);
        // Pcurve points are stored relative to the curve's origin, so the origin must be added to
        // get a position comparable with the other kinds.
        if (pc->npoints < 1 || pc->points == nullptr) return false;
        *out = Vec3{pc->points[0] + pc->origin.x, pc->points[1] + pc->origin.y,
                    pc->points[2] + pc->origin.z};
        return true;
    }
    print_error_message("Error in curve point calc for type %d\n", type);
    return false;
}

// The centre is the mean of one sample point per curve, moved into the plane, and the size is the
// largest distance from it to a sample. Four lines starting at the corners of a 2 by 2 square in
// the plane give its middle and a size of about 1.414. It is not an area centroid: a single curve
// gives its own sample, and a size equal to that sample's distance from the plane.
int centre_of(const GCO_Block* block, const std::vector<int32_t>& ids, const Vec3& origin,
              const Vec3& x, const Vec3& y, Vec3* centre, double* size)
{
    int result = 0;
    std::vector<Vec3> points;
    for (int id : ids) {
        Vec3 p;
        if (curve_point(block, id, &p))
            points.push_back(p);
        else
            result = -1;
    }
    Vec3 n;
    // This return leaves centre and size untouched, so a caller that goes on after -1 must have
    // set them beforehand. The test for no points also guards the division below.
    if (points.empty() || vec_cross_unit(x, y, &n, kCentreFrameTolerance) != 0) return -1;
    Vec3 c{0, 0, 0};
    for (const Vec3& p : points) c = Vec3{c.x + p.x, c.y + p.y, c.z + p.z};
    double k = 1.0 / static_cast<double>(points.size());
    c = onto_plane(Vec3{c.x * k, c.y * k, c.z * k}, origin, n);
    double s = 0.0;
    for (const Vec3& p : points) s = std::fmax(s, vec_length(minus(p, c)));
    *centre = c;
    *size = s;
    return result;
}

std::vector<int32_t> contour_curves(const GCO_Cont_Def* def)
{
    std::vector<int32_t> ids;
    for_each_contour_curve(def, [&](int, int, int id) { ids.push_back(id); });
    return ids;
}

} // namespace

void free_csg_operand_geometry(Csg_Operand_Geometry* g)
{
    if (g == nullptr) return;
    // The arrays must come from malloc or its relatives. Resetting the record afterwards clears
    // the pointers, so a second call releases nothing twice.
    std::free(g->planes);
    std::free(g->points);
    std::free(g->axes);
    std::free(g->radii);
    std::free(g->dirs);
    *g = Csg_Operand_Geometry{};
}

int contour_def_centre(const GCO_Block* block, const GCO_Cont_Def* def, const Vec3& origin,
                       const Vec3& x, const Vec3& y, Vec3* centre, double* size)
{
    return centre_of(block, contour_curves(def), origin, x, y, centre, size);
}

// Measures against the contour's own plane; -1 without writing the outputs when the slot holds no
// prism with a contour.
int prism_contour_centre(const GCO_Block* block, int id, Vec3* centre, double* size)
{
    const GCO_Psol* p = feature_record<GCO_Psol>(block, id, GCO_PSOL);
    if (p == nullptr || p->prim_type != PSOL_PRISM || p->prim.plswp == nullptr ||
        p->prim.plswp->contour == nullptr)
        return -1;
    const GCO_Cont_Def* def = p->prim.plswp->contour;
    return contour_def_centre(block, def, def->plane.origin, def->plane.x_axis, def->plane.y_axis,
                              centre, size);
}

// A null list or a count of 0 or less becomes an empty list, which ends in -1.
int curve_list_centre(const GCO_Block* block, int n, const int32_t* ids, const Vec3& origin,
                      const Vec3& x, const Vec3& y, Vec3* centre, double* size)
{
    std::vector<int32_t> list;
    if (ids != nullptr && n > 0) list.assign(ids, ids + n);
    return centre_of(block, list, origin, x, y, centre, size);
}

// ---- flattening

namespace {

// Gives -1 when no plane can be built, 1 when at least one curve was refused, otherwise 0. A
// refusal doesn't stop the loop or undo earlier projections, so after 1 the contour may be only
// partly flattened.
int flatten(GCO_Block* block, const std::vector<int32_t>& ids, const Vec3& origin, const Vec3& x,
            const Vec3& y)
{
    Vec3 n;
    if (vec_cross_unit(x, y, &n, kCentreFrameTolerance) != 0) return -1;
    const double N[3] = {n.x, n.y, n.z}, O[3] = {origin.x, origin.y, origin.z};
    const double X[3] = {x.x, x.y, x.z}, Y[3] = {y.x, y.y, y.z};
    // The offset makes n.p + offset zero at the origin: with n = (0, 0, 1) and the origin at z = 5
    // it is -5. The plane is a temporary owned here, so an early return added to the loop would
    // leak it.
    GCO_Plane* plane = create_plane(GCO_PLANE_FULL, N[0], N[1], N[2], -dot(n, origin), O, X, Y);
    if (plane == nullptr) return -1;
    int refused = 0;
    for (int id : ids) {
        int type = feature_slot_type(block, id);
        void* curve = type >= 0 ? block->gco_data[id].entity : nullptr;
        if (type == GCO_STRING) {
            refused |= project_string_onto_plane(static_cast<GCO_String*>(curve), plane) != 0;
        } else if (type == GCO_PCURVE) {
            refused |= project_pcurve_onto_plane(static_cast<GCO_Pcurve*>(curve), plane) != 0;
        } else if (type == GCO_CONIC) {
            // Conics are refused rather than projected, so a contour containing one gives 1 even
            // when its other curves were flattened.
            print_error_message("Error in projection of conic\n");
            refused = 1;
        } else {
            print_error_message("Error in projection of curce type %d\n", type);
            refused = 1;
        }
    }
    free_plane(&plane);
    return refused;
}

} // namespace

int flatten_contour_def_curves(GCO_Block* block, const GCO_Cont_Def* def, const Vec3& origin,
                               const Vec3& x, const Vec3& y)
{
    return flatten(block, contour_curves(def), origin, x, y);
}

int flatten_prism_contour(GCO_Block* block, int id)
{
    const GCO_Psol* p = feature_record<GCO_Psol>(block, id, GCO_PSOL);
    if (p == nullptr || p->prim_type != PSOL_PRISM || p->prim.plswp == nullptr ||
        p->prim.plswp->contour == nullptr)
        return -1;
    const GCO_Cont_Def* def = p->prim.plswp->contour;
    return flatten_contour_def_curves(block, def, def->plane.origin, def->plane.x_axis,
                                      def->plane.y_axis);
}

// Unlike curve_list_centre, an empty list succeeds here with 0, provided the frame gives a normal.
int flatten_curve_list(GCO_Block* block, int n, const int32_t* ids, const Vec3& origin,
                       const Vec3& x, const Vec3& y)
{
    std::vector<int32_t> list;
    if (ids != nullptr && n > 0) list.assign(ids, ids + n);
    return flatten(block, list, origin, x, y);
}

// Gives 1 for the vmin side, 2 for vmax, 3 for umin, 4 for umax and 0 for none. The order decides
// ties: a curve shrunk to the corner of umin and vmin gives 1. With v from 0 to 1 and t = 0.01,
// points at v = 0.995 and 1.0 fail the vmin test and give 2.
int uv_curve_box_side(const GCO_Pcurve* pc, const UvBox& box, double t)
{
    int n = pc != nullptr && pc->points != nullptr ? pc->npoints : 0;
    // Every control point within t of the value, in the coordinate (0 u, 1 v).
    auto all_at = [&](int coordinate, double value) {
        double o = coordinate == 0 ? pc->origin.x : pc->origin.y;
        // Points are four doubles apart, with u and v first; a difference of exactly t still
        // counts as on the side.
        for (int i = 0; i < n; ++i)
            if (std::fabs(o + pc->points[4 * i + coordinate] - value) > t) return false;
        return true;
    };
    // A null or empty curve also gives 1, so that answer alone doesn't prove that there are points
    // on vmin.
    if (n == 0 || all_at(1, box.vmin)) return 1;
    if (all_at(1, box.vmax)) return 2;
    if (all_at(0, box.umin)) return 3;
    if (all_at(0, box.umax)) return 4;
    return 0;
}
