// The limit analysis of a linear sweep limited by limit elements: a trimming object made in NX
// for each element, the sweep line's hits on them, and from those the limits, the sides to keep
// and, when one end is a face and the other a plane across the sweep, the contour moved onto
// that plane. The shared helpers of the analysis are here too.
#include <algorithm>
#include <cmath>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_intersect.h"
#include "nx/write/entities/entity_writers.h"
#include "nx/write/features/sweeps.h"
#include "nx/write/features/sweeps/sweep_limits_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// Turns up to two limit elements of a prism sweep into NX trimming objects and hands them to the
// hit phase, which works out the limits. Everything passes through one Limit_Analysis:
// open_limit_analysis fills in the sweep, start point and vector, take_elements fills its ends,
// and make_trimming_objects gives those ends NX tags. The caller's three output arrays hold usable
// defaults from the start, so an early return leaves an untrimmed sweep. The small helpers at the
// top also serve the plane-limited route and the later phases.
bool limit_diags()
{
    return nx_write_settings.feat_diags != 0;
}

// Divides by units_factor, so with a factor of 25.4 the 5000 mm half length becomes about 196.85.
// A factor of zero or less counts as 1.
double limit_mm(double mm)
{
    return mm / (units_factor > 0 ? units_factor : 1.0);
}

Vec3 limit_sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

// The cross product is not normalised: its sign and direction are usable as they are, but a caller
// that needs unit length must normalise it.
Vec3 limit_plane_normal(const Plane_Frame& plane)
{
    Vec3 n{};
    vec_cross(plane.x_axis, plane.y_axis, &n);
    return n;
}

// Callers cast the result straight to the record type, so the type test here is what makes that
// cast valid. Null also covers an id out of range and an empty slot.
void* limit_record(const Limit_Analysis& a, int id, int type)
{
    if (a.slots == nullptr || id < 0 || id >= a.entity_count) return nullptr;
    const GCO_Data& slot = a.slots[id];
    if (slot.header == nullptr || slot.header->entity_type != type) return nullptr;
    return slot.entity;
}

// These values stand for any end that no later phase changes: no trimming object, direction 1, and
// 5000 mm either way along the sweep.
void init_limit_outputs(tag_t trim_objects[2], int trim_directions[2], double limits[2])
{
    for (int end = 0; end < 2; ++end) {
        trim_objects[end] = NULL_TAG;
        trim_directions[end] = 1;
    }
    limits[0] = -limit_mm(SWEEP_LINE_HALF_MM);
    limits[1] = limit_mm(SWEEP_LINE_HALF_MM);
}

namespace {

// The first curve of the first domain of the first contour solid.
int first_contour_curve(const GCO_Plswp* sweep)
{
    const GCO_Cont_Def* c = sweep->contour;
    if (c == nullptr || c->num_sols < 1 || c->sols == nullptr || c->sols[0] == nullptr) return -1;
    const GCO_Cont_Sol* sol = c->sols[0];
    if (sol->num_doms < 1 || sol->doms == nullptr || sol->doms[0] == nullptr) return -1;
    const GCO_Cont_Dom* dom = sol->doms[0];
    return dom->num_curves >= 1 && dom->curve_ids != nullptr ? dom->curve_ids[0] : -1;
}

} // namespace

int open_limit_analysis(GCO_Data* slots, int entity_count, int id, Limit_Analysis* a)
{
    // The slots and count must be set first, because limit_record reads them from the analysis.
    a->slots = slots;
    a->entity_count = entity_count;
    a->id = id;
    const auto* psol = static_cast<GCO_Psol*>(limit_record(*a, id, GCO_PSOL));
    a->sweep = psol != nullptr && psol->prim_type == PSOL_PRISM ? psol->prim.plswp : nullptr;
    const int curve = a->sweep != nullptr ? first_contour_curve(a->sweep) : -1;
    double ends[6] = {0, 0, 0, 0, 0, 0};
    if (curve < 0 || curve >= entity_count || slots[curve].header == nullptr ||
        curve_end_points(slots, curve, ends) != 0) {
        print_error_message("ERROR : linear sweep %d has no contour start point\n", id);
        return -1;
    }
    // The first three values are the curve's start; every later distance and hit is measured from
    // it.
    a->start = Vec3{ends[0], ends[1], ends[2]};
    // Taken as it stands, without normalising; the sweep line is built by scaling this vector, so
    // its reach assumes unit length.
    a->vector = a->sweep->direction;
    return 0;
}

// When the line and plane give no intersection the result is false and q is left unchanged, so
// callers must test it before using the point.
bool limit_plane_point(const Limit_Analysis& a, const Plane_Frame& plane, Vec3* q)
{
    const Vec3 n = limit_plane_normal(plane);
    const double p[3] = {a.start.x, a.start.y, a.start.z};
    const double d[3] = {a.vector.x, a.vector.y, a.vector.z};
    const double o[3] = {plane.origin.x, plane.origin.y, plane.origin.z};
    const double nn[3] = {n.x, n.y, n.z};
    double out[3];
    if (intersect_line_plane(p, d, o, nn, out) != 0) return false;
    *q = Vec3{out[0], out[1], out[2]};
    return true;
}

namespace {

// Step 1: an element's surface slot and type; a face counts as a face and gives its surface.
void take_element(Limit_Analysis& a, int k, int* faces, int* surfaces)
{
    const GCO_Feature_Info* info = a.sweep->feature_info;
    Limit_End& e = a.ends[k];
    e.taken = true;
    // The code is kept for later, when an end without an element has to choose between the
    // record's two planes.
    e.code = info->face_flags != nullptr ? info->face_flags[k] : 0;
    int id = info->face_ids[k];
    if (const auto* face = static_cast<GCO_Face*>(limit_record(a, id, GCO_FACE))) {
        e.from_face = true;
        // From here the face is replaced by its underlying surface; from_face alone remembers
        // where it came from.
        id = face->surfid;
        ++*faces;
    } else {
        ++*surfaces;
    }
    e.surface_id = id;
    const bool known = id >= 0 && id < a.entity_count && a.slots[id].header != nullptr;
    // Type 0 marks an id that leads to no record; any other type proves the id is a valid slot
    // index, which make_trimming_object relies on.
    e.element_type = known ? a.slots[id].header->entity_type : 0;
}

int take_elements(Limit_Analysis& a)
{
    const GCO_Feature_Info* info = a.sweep->feature_info;
    // A missing list or a negative count gives 0, and elements past LIMIT_ELEMENTS_MAX are
    // ignored.
    const int n = info != nullptr && info->face_ids != nullptr
                      ? std::clamp(info->num_faces, 0, LIMIT_ELEMENTS_MAX)
                      : 0;
    int faces = 0, surfaces = 0;
    for (int k = 0; k < n; ++k) take_element(a, k, &faces, &surfaces);
    if (limit_diags())
        print_debug_message("<FEAT> : Trim Analysis : %d Faces : %d Surfaces\n", faces, surfaces);
    return n;
}

// Step 2: the trimming object of one element; an element of another type is dropped.
int make_trimming_object(Limit_Analysis& a, Limit_End& e)
{
    int status = 0;
    if (e.element_type == GCO_PLANE) {
        status = create_plane_ug(a.slots, a.entity_count, e.surface_id, &e.object);
        e.label = e.from_face ? "Face - Plane" : "Surface - Plane";
    } else if (e.element_type == GCO_PSURFACE) {
        const auto* s = static_cast<const GCO_Psurface*>(a.slots[e.surface_id].entity);
        status = create_bsurf_ug(a.slots, a.entity_count, e.surface_id, s, &e.object);
        e.label = e.from_face ? "Face - Psurf" : "Surface - Psurf";
    } else {
        if (limit_diags())
            print_debug_message("<FEAT> : Unsuitable surface type %d for trim analysis\n",
                                e.element_type);
        // The reset makes this end look as if it never had an element, and returning 0 lets the
        // other element still be used.
        e = Limit_End{};
        return 0;
    }
    if (status != 0) {
        // Clears the tag so that a failed creation is not published to the caller.
        e.object = NULL_TAG;
        print_error_message("ERROR : %d in creation of prism trimming object\n", status);
        return status;
    }
    // Counts only elements that got an object; the record plane is used for the opposite end only
    // when this is exactly 1.
    ++a.elements;
    return 0;
}

} // namespace

// Must be repeated whenever ends gain, lose or swap objects, since the caller's array is a copy of
// the tags.
void publish_limit_outputs(const Limit_Analysis& a)
{
    for (int k = 0; k < 2; ++k) a.trim_objects[k] = a.ends[k].object;
}

namespace {

int make_trimming_objects(Limit_Analysis& a)
{
    for (Limit_End& e : a.ends) {
        if (!e.taken) continue;
        const int status = make_trimming_object(a, e);
        // Published before the status test, so if the second element fails the caller still
        // receives the tag of the first.
        publish_limit_outputs(a);
        if (status != 0) return status;
    }
    if (limit_diags() && a.elements > 0)
        print_debug_message("<FEAT> : Trim Objects : %d - %s : %d - %s\n", a.ends[0].object,
                            a.ends[0].label, a.ends[1].object, a.ends[1].label);
    return 0;
}

} // namespace

int analyse_sweep_limits_ug(GCO_Data* slots, int entity_count, int id, tag_t trim_objects[2],
                            int trim_directions[2], double limits[2])
{
    init_limit_outputs(trim_objects, trim_directions, limits);
    Limit_Analysis a;
    // The later phases write through these pointers, so they must be set before any object is
    // made.
    a.trim_objects = trim_objects;
    a.trim_directions = trim_directions;
    a.limits = limits;
    if (int status = open_limit_analysis(slots, entity_count, id, &a)) return status;
    if (take_elements(a) == 0) return 0;
    if (int status = make_trimming_objects(a)) return status;
    // Elements were listed but none was suitable: the default limits stand and no sweep line is
    // created.
    if (a.elements == 0) return 0;
    return run_limit_hits(a);
}
