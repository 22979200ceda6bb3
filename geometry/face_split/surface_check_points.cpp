/*
 * Keeps the surface check points of a face, stored as attributes holding a position and its (u,
 * v), in step with the face's surface when it changes or is split. One path projects each point
 * again and rewrites its (u, v) in place. The other collects the points of the first face in a
 * pool, then gives each face those lying in its outer boundary, sampled as a polygon and moved
 * into the old surface's parameters. Pool and polygons therefore share the old (u, v), and the old
 * surface must still be available in the scratch block. Both paths do nothing while surf_check is
 * off.
 */
#include "geometry/face_split/surface_check_points.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/attributes/named_attributes_more.h"
#include "gco/attributes/output_prep.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/splines/pcurve_bezier.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"

namespace {

// Values of a check point: x, y, z, u, v (named attribute headers clash when both are included).
constexpr int kValues = 5;
constexpr double kProjectionTol = 1e-4;
const double kPi = 4.0 * std::atan(1.0);

// An angle the projection gives from -pi up to 0, taken into 0 .. 2 pi.
void into_turn(double* a)
{
    // For example -pi/2 becomes 3 pi/2, while 0 and positive angles stay as they are.
    if (*a >= -kPi && *a < 0.0) *a += 2.0 * kPi;
}

int count_points(GCO_Data* slots, int id)
{
    int n = 0;
    for (int row = -1; find_next_attribute(slots, id, GCO_ATTR_FACET_POINT_CODE, &row) == 0;) ++n;
    return n;
}

} // namespace

int update_face_surface_check_data(GCO_Block* block, int face_id)
{
    if (!surf_check) return 0;
    const GCO_Face* f = block_face(block, face_id);
    if (!f) return -1;
    GCO_Data* slots = block->gco_data;
    const int type = block_entity_type(block, f->surfid);
    // Tells a face without check points, which returns -1, from one whose points were visited,
    // even if some of them kept their old values.
    bool found = false;
    for (int row = -1; find_next_attribute(slots, face_id, GCO_ATTR_FACET_POINT_CODE, &row) == 0;) {
        found = true;
        double v[kValues];
        int n = kValues;
        if (get_double_attribute_values(slots, face_id, row, &n, v) != 0 || n < kValues) continue;
        double result[9], uv[2] = {0.0, 0.0};
        // a point that does not project keeps the (u, v) it has
        if (type < 0 ||
            project_point_to_surface(v, slots, f->surfid, kProjectionTol, 0, 1, result, uv) != 0)
            continue;
        // On a cylinder only the second parameter is treated as an angle, on a torus both are.
        if (type == GCO_CYLINDER || type == GCO_TORUS) into_turn(&uv[1]);
        if (type == GCO_TORUS) into_turn(&uv[0]);
        v[3] = uv[0];
        v[4] = uv[1];
        set_real_attribute_values(slots, face_id, row, kValues, v);
    }
    return found ? 0 : -1;
}

namespace {

// The parameters of one curve: its first knot, then degree steps to each next distinct knot.
void curve_params(const GCO_Pcurve* pc, std::vector<double>* t)
{
    t->clear();
    // For degree 2 and 4 points K is 5; knots 0 0 1 2 2 give the parameters 0, 0.5, 1, 1.5 and 2.
    const int p = pc->degree > 0 ? pc->degree : 1, K = pc->npoints + pc->degree - 1;
    if (K < 1) return;
    const double first = pcurve_knot(pc, 0), span = pcurve_knot(pc, K - 1) - first;
    double last = first;
    t->push_back(first);
    for (int m = 1; m < K; ++m) {
        const double km = pcurve_knot(pc, m);
        // Repeated knots, and those closer than 1e-7 of the span, would only add coinciding
        // points.
        if (!(km > last + 1e-7 * span)) continue;
        for (int j = 1; j <= p; ++j) t->push_back(last + (km - last) * j / p);
        last = km;
    }
}

// The (u, v) polygon of the face's outer boundary, carried into the old surface's parameters
// through its box corners. 1 done; 0 when the corners cannot be carried (message written); -1
// when memory runs out.
int carried_polygon(GCO_Block* block, int face_id, GCO_Block* scratch, int index, double** poly,
                    int* count)
{
    const GCO_Face* f = block_face(block, face_id);
    UvBox box{};
    double corners[4], P[6], result[9], uva[2] = {0, 0}, uvb[2] = {0, 0};
    bool ok = f && face_uv_box(f, &box) == 0;
    corners[0] = box.umin, corners[1] = box.vmin, corners[2] = box.umax, corners[3] = box.vmax;
    // Both box corners must project onto the old surface, but only the low one sets the move
    // below; the high one serves as a check that the face lies on that surface.
    ok = ok && eval_surface_pts(block->gco_data, f->surfid, 2, corners, P) == 0 && index >= 0 &&
         index < scratch->num_ents &&
         project_point_to_surface(P, scratch->gco_data, index, kProjectionTol, 0, 1, result, uva) ==
             0 &&
         project_point_to_surface(P + 3, scratch->gco_data, index, kProjectionTol, 0, 1, result,
                                  uvb) == 0;
    if (!ok) {
        print_error_message("Unable to apportion Surface Check data for split Face %d\n", face_id);
        return 0;
    }
    if (sample_pcurve_list_points(f->ndom > 0 ? f->nedges[0] : 0, f->edgecurve, count, poly) != 0) {
        print_error_message("Memory allocation error\n");
        return -1;
    }
    // A pure translation: if the box starts at u = 0 and its low corner projects to u = 4, a
    // polygon point at u = 1 goes to 5.
    for (int k = 0; k < *count; ++k) {
        (*poly)[2 * k] += uva[0] - box.umin;
        (*poly)[2 * k + 1] += uva[1] - box.vmin;
    }
    return 1;
}

void delete_points(GCO_Data* slots, int id)
{
    for (int row = -1; find_next_attribute(slots, id, GCO_ATTR_FACET_POINT_CODE, &row) == 0;)
        delete_attribute(slots, id, row--);
}

} // namespace

int sample_pcurve_list_points(int ncurves, GCO_Pcurve* const* curves, int* count, double** uv)
{
    *count = 0;
    *uv = nullptr;
    std::vector<std::vector<double>> params((size_t)(ncurves > 0 ? ncurves : 0));
    // Starting at 1 keeps the allocation from being of size zero, so a null result means that
    // memory ran out.
    size_t total = 1;
    for (int i = 0; i < ncurves; ++i)
        if (curves && curves[i] && curves[i]->points) {
            curve_params(curves[i], &params[i]);
            total += params[i].size();
        }
    *uv = static_cast<double*>(std::malloc(2 * sizeof(double) * total));
    if (!*uv) return -1;
    std::vector<double> pts;
    for (int i = 0; i < ncurves; ++i) {
        const int n = (int)params[i].size();
        pts.resize(3 * (size_t)n);
        // A curve that cannot be evaluated is left out, so the count may end below the room
        // allocated. The caller frees the array with std::free.
        if (n == 0 || eval_pcurve_pts(curves[i], n, params[i].data(), 0, pts.data()) != 0) continue;
        for (int k = 0; k < n; ++k) {
            (*uv)[2 * *count] = pts[3 * k];
            (*uv)[2 * *count + 1] = pts[3 * k + 1];
            ++*count;
        }
    }
    return 0;
}

// Returns 1 on the boundary, 0 inside and -1 outside. The nearest crossings straight above and
// below the point decide, by the direction in which they run, so the polygon must go
// counterclockwise. It must also repeat its first point at the end, as no edge is drawn from last
// to first. In the square (0,0) (1,0) (1,1) (0,1) (0,0), the point (0.5, 0.5) has the bottom edge
// running right below it and the top edge running left above it, which gives 0.
int point_in_uv_polygon(int n, const double* poly, const double* p)
{
    if (n < 1) return -1;
    double umin = poly[0], umax = poly[0], vmin = poly[1], vmax = poly[1];
    for (int k = 1; k < n; ++k) {
        umin = std::fmin(umin, poly[2 * k]), umax = std::fmax(umax, poly[2 * k]);
        vmin = std::fmin(vmin, poly[2 * k + 1]), vmax = std::fmax(vmax, poly[2 * k + 1]);
    }
    if (p[0] < umin || p[0] > umax || p[1] < vmin || p[1] > vmax) return -1;
    const double tol = 1e-5 * (umax - umin);
    // One unit beyond the box, so that a crossing on the box's own edge still counts as nearer.
    double vhi = vmax + 1.0, vlo = vmin - 1.0;
    bool on = false, above_ok = false, below_ok = false;
    for (int k = 1; k < n && !on; ++k) {
        const double u0 = poly[2 * k - 2], v0 = poly[2 * k - 1], u1 = poly[2 * k],
                     v1 = poly[2 * k + 1];
        if (u1 == u0) {
            // True when p lies between the ends: for v from 0 to 2, p at 0.5 gives 1 <= 2, and p
            // at 3 gives 4 > 2.
            if (u1 == p[0] && std::fabs((v1 - p[1]) + (v0 - p[1])) <= std::fabs(v1 - v0)) on = true;
            continue;
        }
        const bool right = u1 > u0;
        const double lo = right ? u0 : u1, hi = right ? u1 : u0;
        // The comparison below is strict, so a point exactly under a vertex would miss both edges
        // meeting there. Edges wider than 10 tol are therefore lengthened by tol at each end;
        // shorter ones are not, as tol would be large beside them.
        const double f = hi > lo + 10.0 * tol ? tol : 0.0;
        if (!(lo - f < p[0] && p[0] < hi + f)) continue;
        const double y = v0 + (v1 - v0) * (p[0] - u0) / (u1 - u0);
        if (y == p[1]) {
            on = true;
        } else if (y > p[1] && y < vhi) {
            vhi = y;
            above_ok = !right; // the nearest crossing above must run left
        } else if (y < p[1] && y > vlo) {
            vlo = y;
            below_ok = right; // and the nearest below run right
        }
    }
    if (on) return 1;
    return above_ok && below_ok ? 0 : -1;
}

int assign_check_points_to_face(GCO_Block* block, int face_id, double* pool, int* pool_count,
                                const double* polygon, int polygon_count)
{
    for (int i = 0; i < *pool_count;) {
        double* rec = pool + kValues * i;
        const int r = point_in_uv_polygon(polygon_count, polygon, rec + 3);
        if (r >= 0) add_facet_point_attribute(block->gco_data, face_id, rec, rec + 3);
        // Only a point strictly inside leaves the pool. One on the boundary is added to this face
        // and also stays, so that the face across the line can receive it too.
        if (r != 0) {
            ++i;
            continue;
        }
        // The next record moves into place i, which is why i does not advance here.
        std::memmove(rec, rec + kValues, sizeof(double) * kValues * (size_t)(*pool_count - i - 1));
        --*pool_count;
    }
    return 0;
}

int apportion_surface_check_data(GCO_Block* block, const int* faces, int n, GCO_Block* scratch,
                                 int surface_index)
{
    if (!surf_check || n <= 1 || !block || !faces || !scratch) return 0;
    GCO_Data* slots = block->gco_data;
    int count = count_points(slots, faces[0]);
    if (count == 0) return 0;
    double* pool = static_cast<double*>(std::malloc(sizeof(double) * kValues * (size_t)count));
    if (!pool) {
        print_error_message("Memory allocation error\n");
        return -1;
    }
    // All points must be read before the loop below, which deletes them from faces[0] as well. An
    // incomplete record does not advance k, so the next one overwrites it.
    int k = 0;
    for (int row = -1;
         k < count && find_next_attribute(slots, faces[0], GCO_ATTR_FACET_POINT_CODE, &row) == 0;) {
        int got = kValues;
        if (get_double_attribute_values(slots, faces[0], row, &got, pool + kValues * k) == 0 &&
            got == kValues)
            ++k;
    }
    count = k;
    for (int i = 0; i < n; ++i) {
        delete_points(block->gco_data, faces[i]);
        double* poly = nullptr;
        int pn = 0;
        const int r = carried_polygon(block, faces[i], scratch, surface_index, &poly, &pn);
        if (r < 0) {
            std::free(pool);
            return -1;
        }
        // The count shrinks as faces take their points, so later faces test only what is left. A
        // face whose polygon could not be carried gets none, and the pool passes on unchanged.
        if (r == 1) assign_check_points_to_face(block, faces[i], pool, &count, poly, pn);
        std::free(poly);
    }
    std::free(pool);
    return 0;
}
