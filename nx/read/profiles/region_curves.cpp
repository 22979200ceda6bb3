// The loop of profile curves around a region point: the curves are turned into the plane's
// frame, a ray from the point along +v finds the first curve, and the walk follows the list from
// neighbour to neighbour, keeping each curve's part between its crossings, until it is back on
// the first curve. The loop's parts become new trimmed copies; the originals are turned back.
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "gco/copy/block_copy.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/vecmath.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/profiles/contour_planes.h"
#include "nx/read/profiles/region_walk.h"

namespace {

constexpr double kRayStep = 100.0;
constexpr int kRayRounds = 100;
constexpr double kFlatLow = 0.99999;
constexpr double kFlatHigh = 1.00001;

struct String_Free {
    void operator()(GCO_String* s) const { free_string(&s); }
};

// The frame's rows (u[i], v[i], n[i]): a point turned by it has the coordinates (p.u, p.v, p.n).
// u and v are made orthonormal first so that the transpose turns every curve exactly back.
int build_frame(const double* plane, Region_Work* w)
{
    Vec3 u{plane[3], plane[4], plane[5]}, v{plane[6], plane[7], plane[8]}, n;
    if (vec_normalise(&u) != 0) return -1;
    vec_cross(u, v, &n);
    if (vec_normalise(&n) != 0) return -1;
    vec_cross(n, u, &v);
    w->to_plane = Transform4x3{};
    w->from_plane = Transform4x3{};
    for (int i = 0; i < 3; ++i) {
        const double row[3] = {u[i], v[i], n[i]};
        for (int j = 0; j < 3; ++j) {
            w->to_plane.m[i][j] = row[j];
            w->from_plane.m[j][i] = row[j];
        }
        FEAT_TRACE("<FEAT> : region point rotate : %f %f %f\n", row[0], row[1], row[2]);
    }
    const double nz = std::fabs(n.z);
    w->rotating = !(nz >= kFlatLow && nz <= kFlatHigh);
    return 0;
}

// The curves and the region point into the frame. -1 when the point cannot be turned (the walk
// is then skipped; the curves turned are turned back by the caller).
int rotate_into_frame(Region_Work* w, const double* region_point)
{
    for (int i = 0; i < 3; ++i) w->point[i] = region_point[i];
    if (!w->rotating) return 0;
    for (int i = 0; i < w->count; ++i) {
        if (rotate_curve(w->to_plane, &w->slots[w->ids[i]]) != 0) {
            print_error_message("ERROR : in region point rotate : curve %d\n", w->ids[i]);
            continue;
        }
        w->rotated[i] = 1;
    }
    GCO_Point point{1, region_point[0], region_point[1], region_point[2]};
    GCO_Point* holder = &point;
    if (rotate_point(transform_mat3(w->to_plane), &holder) != 0) {
        print_error_message("ERROR : in region point rotate\n");
        return -1;
    }
    w->point[0] = point.x;
    w->point[1] = point.y;
    w->point[2] = point.z;
    return 0;
}

void trace_ray_hits(int id, int count, const double* on_ray)
{
    if (!nx_reader_environment.debug) return;
    print_debug_message("<FEAT> : START Curve %d : Nint = %d : Ints : ", id, count);
    for (int k = 0; k < count; ++k) print_message_continuation("%f ", on_ray[k]);
    print_message_continuation("\n");
}

// One round: the ray against every curve; the crossing nearest the point along the ray wins.
bool nearest_ray_hit(Region_Work* w, GCO_String* ray, int* curve, double* t0)
{
    bool found = false;
    double best = 0.0;
    for (int i = 0; i < w->count; ++i) {
        int type = 0;
        void* record = region_curve_record(w, i, &type);
        if (record == nullptr) continue;
        Param_Lists hits;
        // A curve the ray cannot be intersected with (a line along it) is not crossed.
        if (intersect_string_curve(record, type, ray, kContactTolerance, &hits.count, &hits.a,
                                   &hits.b) != 0 ||
            hits.count < 1)
            continue;
        trace_ray_hits(w->ids[i], hits.count, hits.b);
        for (int k = 0; k < hits.count; ++k) {
            if (found && hits.b[k] >= best) continue;
            found = true;
            best = hits.b[k];
            *curve = i;
            *t0 = hits.a[k];
        }
    }
    return found;
}

// The first curve above the region point within the ray's longest reach. 0, or -1.
int find_start_curve(Region_Work* w, int* curve, double* t0)
{
    const double* p = w->point;
    std::unique_ptr<GCO_String, String_Free> ray(create_string(
        GCO_STRING_SEGMENT, p[0], p[1], p[2], p[0], p[1] + kRayStep, p[2], GCO_STRING_END));
    if (!ray || ray->nsections < 1 || ray->sections[0].npts != 2) {
        print_error_message("ERROR : Failed to find region point start curve\n");
        return -1;
    }
    double* end = ray->sections[0].points + 3;
    for (int round = 0; round < kRayRounds; ++round) {
        end[1] += kRayStep;
        FEAT_TRACE("<FEAT> : region point line point 1 : %f %f %f\n", p[0], p[1], p[2]);
        FEAT_TRACE("<FEAT> : region point line point 2 : %f %f %f\n", end[0], end[1], end[2]);
        if (nearest_ray_hit(w, ray.get(), curve, t0)) return 0;
    }
    print_error_message("ERROR : Failed to find region point start curve\n");
    return -1;
}

// The walking sense on the start curve: +1 when the curve runs from right to left across the
// ray (z of (0, 1, 0) x tangent positive), which keeps the region on the left.
int start_sense(Region_Work* w, int curve, double t0, int* s)
{
    Vec3 tangent;
    const int rc = region_unit_tangent(w, curve, t0, &tangent);
    if (rc == 1) {
        print_error_message("ERROR : Failed to find region point start curve %d deriv\n",
                            w->ids[curve]);
        return -1;
    }
    if (rc == 2) {
        print_error_message("ERROR : Failed to find region point start curve %d unit vec\n",
                            w->ids[curve]);
        return -1;
    }
    const Vec3 up{0.0, 1.0, 0.0};
    Vec3 z;
    vec_cross(up, tangent, &z);
    *s = z.z > 0.0 ? 1 : -1;
    return 0;
}

// Copies one used curve into slot dest, trimmed to its part of the loop and back in the model's
// frame. 0, or -1 with the slot left empty.
int copy_used_curve(Region_Work* w, int i, int dest)
{
    GCO_Data* slots = w->slots;
    const int id = w->ids[i];
    if (copy_gco_data(slots, id, slots, dest) != 0) {
        print_error_message("ERROR : in region point copy : curve %d\n", id);
        return -1;
    }
    slots[dest].he_id = 0;
    double start = 0.0, end = 0.0;
    region_used_range(w, i, &start, &end);
    if (trim_curve_to_range(slots, dest, start, end) != 0) {
        print_error_message("ERROR : in region point copy : curve %d\n", id);
        empty_region_slot(slots, dest);
        return -1;
    }
    FEAT_TRACE("<FEAT> : %d : Curve %d : Used between %f and %f\n", i, id, start, end);
    if (w->rotating && rotate_curve(w->from_plane, &slots[dest]) != 0) {
        print_error_message("ERROR : in region point rotate back : curve %d\n", id);
        empty_region_slot(slots, dest);
        return -1;
    }
    return 0;
}

// The used curves, in list order, as copies from *next_id on (never at or past capacity).
int copy_region(Region_Work* w, int capacity, int* next_id, std::vector<int>* region)
{
    for (int i = 0; i < w->count; ++i) {
        if (!w->used[i]) {
            FEAT_TRACE("<FEAT> : %d : Curve %d : NOT Used\n", i, w->ids[i]);
            continue;
        }
        if (*next_id >= capacity) {
            print_error_message("ERROR : in region point copy : curve %d\n", w->ids[i]);
            region->clear();
            return -1;
        }
        if (copy_used_curve(w, i, *next_id) != 0) {
            region->clear();
            return -1;
        }
        region->push_back((*next_id)++);
    }
    FEAT_TRACE("<FEAT> : Original curves : %d Used in region %d\n", w->count,
               static_cast<int>(region->size()));
    return 0;
}

void rotate_back(Region_Work* w)
{
    if (!w->rotating) return;
    for (int i = 0; i < w->count; ++i) {
        if (!w->rotated[i]) continue;
        if (rotate_curve(w->from_plane, &w->slots[w->ids[i]]) != 0)
            print_error_message("ERROR : in region point rotate back : curve %d\n", w->ids[i]);
    }
}

// Every listed curve a slot of the block below capacity.
bool ids_in_block(const int* ids, int count, int capacity)
{
    for (int i = 0; i < count; ++i)
        if (ids[i] < 0 || ids[i] >= capacity) {
            print_error_message("ERROR : region point curve %d outside the model\n", ids[i]);
            return false;
        }
    return true;
}

int find_and_walk(Region_Work* w)
{
    int curve = 0, s = 1;
    double t0 = 0.0;
    if (find_start_curve(w, &curve, &t0) != 0) return -1;
    print_debug_message("<FEAT> : Start found on curve %d : Int : %f \n", w->ids[curve], t0);
    if (start_sense(w, curve, t0, &s) != 0) return -1;
    return walk_region(w, curve, t0, s);
}

} // namespace

int select_region_curves(const double* plane, const double* region_point, GCO_Data* slots,
                         int capacity, int* next_id, int count, const int* ids,
                         std::vector<int>* region)
{
    if (region != nullptr) region->clear();
    if (plane == nullptr || region_point == nullptr || slots == nullptr || next_id == nullptr ||
        ids == nullptr || region == nullptr || count < 1 || *next_id < 0 || *next_id > capacity ||
        !ids_in_block(ids, count, capacity)) {
        print_error_message("ERROR : Failed to correctly process region point\n");
        return -1;
    }
    Region_Work w(slots, ids, count);
    if (build_frame(plane, &w) != 0) {
        print_error_message("ERROR : in region point rotate\n");
        return -1;
    }
    int rc = rotate_into_frame(&w, region_point);
    if (rc == 0) rc = find_and_walk(&w);
    if (rc == 0) rc = copy_region(&w, capacity, next_id, region);
    rotate_back(&w);
    return rc;
}
