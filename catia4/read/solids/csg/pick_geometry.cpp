/*
 * Reads faces and surfaces into temporary slots at the end of a block and answers the geometric
 * questions that pick resolution asks about them. A scratch starts at the block's entity count,
 * each read moves its end forward, and releasing it back to a mark gives up the slots read since.
 * The surface ids a read hands out are what the edge tests take as surface and trims. Those tests
 * measure points through one projection helper and do not count a failed projection as a point off
 * the surface. Face selection works on element boxes from the model records instead and needs no
 * scratch slots.
 */
#include "catia4/read/solids/csg/pick_geometry.h"

#include <cmath>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/records/csg_codes.h"
#include "catia4/read/records/csg_records.h"
#include "catia4/read/records/csg_state.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/faces/face_elements.h"
#include "catia4/read/solids/brep/faces/face_reader.h"
#include "catia4/read/walk/element_walk.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "maths/vecmath.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int SCRATCH_LOW_WATER = 500, SCRATCH_GROWTH = 2500;
constexpr int FACE_BOX_SUB = 180, SURFACE_BOX_SUB = 2;
constexpr int BOX_FIRST_BYTE = 8; // values 2-7 of 32 bits

// Distance of P from its projection on the surface; false when it fails.
bool surface_distance(const double* P, int surface, double tol, GCO_Data* slots, double* d)
{
    double result[9], uv[2] = {0, 0};
    // A nonzero return means no projection was found; *d is then left as it was, so callers use it
    // only after true.
    if (project_point_to_surface(P, slots, surface, tol, 0, 1, result, uv) != 0) return false;
    *d = distance3(P, result);
    return true;
}

bool scratch_room(Pick_Scratch* s)
{
    // Room is checked before a read, not during it: with 3000 slots and end at 2600 only 400 are
    // left, under the low water mark of 500, so the block is asked for 2500 more.
    if (s->block->max_ents - s->end >= SCRATCH_LOW_WATER) return true;
    if (brep_room(s->block, s->end, SCRATCH_GROWTH)) return true;
    print_error_message("ERROR  : unable to extend storage - no memory\n");
    return false;
}

bool read_box(int entity, int type, double box[6])
{
    Csg_Subrecord_V4 s;
    read_csg_subrecord_v4(entity, type, 1, &s);
    // The six values fill bytes 8 to 31, so a shorter sub-record is refused before box is touched.
    if (!s.holds(BOX_FIRST_BYTE, 24)) return false;
    for (int i = 0; i < 6; ++i) {
        const unsigned char* v = s.data + BOX_FIRST_BYTE + 4 * i;
        // Models from the mainframe hold IBM hexadecimal floats, the others big-endian IEEE ones;
        // the same four bytes give different numbers under the two.
        box[i] = mainframe_model ? ibm_to_ieee_single(v) : read_be_float(v);
    }
    return true;
}

// Strict overlap on every axis.
bool boxes_overlap(const double* f, const double* s)
{
    for (int axis = 0; axis < 3; ++axis) {
        const double a = f[2 * axis], b = f[2 * axis + 1];
        const double lo = s[2 * axis], hi = s[2 * axis + 1];
        // The last clause catches a face interval that encloses the search interval, where neither
        // face end lies inside it. Face 0 to 10 against 5 to 20 overlaps because 10 lies inside; 0
        // to 5 against 5 to 10 only touches and is rejected.
        if (!((lo < a && a < hi) || (lo < b && b < hi) || (a < lo && hi < b))) return false;
    }
    return true;
}

// Returns 0 when the base surface cannot be read, which is why callers test for a number above 0
// before using it as an element.
int base_surface_of(int face)
{
    int surface = 0, type = 0, ier = 0;
    get_face_base_surface_v4(&face, &surface, &type, &ier);
    return ier == 0 ? surface : 0;
}

} // namespace

double pick_tolerance()
{
    // With a units factor of 1000 this gives 0.00001; a factor of zero or less is replaced by 1
    // and gives 0.01.
    return 0.01 / (units_factor > 0 ? units_factor : 1.0);
}

Pick_Scratch start_pick_scratch(int model, GCO_Block* block, int* gco_ids)
{
    return Pick_Scratch{model, block, gco_ids, block->num_ents};
}

void release_pick_scratch(Pick_Scratch* s, int mark)
{
    if (mark < s->end) abandon_slots(s->block, mark, s->end, s->gco_ids);
    s->end = mark;
}

// A null return is also the normal result for a surface, so success has to be told from *surface
// and *status. Slots taken by a read that fails are not given back here; the caller keeps the end
// from before the call and releases to it.
GCO_Face* read_scratch_face_gco(Pick_Scratch* s, int entity, int* surface, int* status)
{
    *surface = -1;
    int ptype = 0, stype = 0, lmat = 0, layer = 0, show = 0, colour = 0, coldef = 0;
    *status = entity_info(s->model, entity, &ptype, &stype, &lmat, &layer, &show, &colour, &coldef);
    if (*status < 0 || !scratch_room(s)) return nullptr;
    const int start = s->end;
    ++csg_read_state_v4.scratch_face_reads;
    if (ptype == CSG_TYPE_FACE) {
        *status =
            RD_face_CATIA(s->model, entity, lmat, layer, 0, s->gco_ids, s->block, &s->end, nullptr);
        if (*status != 0) return nullptr;
        // The face need not be the first thing its reader stores, so the new slots are searched
        // from the old end for the first one that holds a face.
        for (int id = start; id < s->end; ++id) {
            GCO_Face* f = brep_face(s->block, id);
            if (!f) continue;
            *surface = f->surfid;
            return f;
        }
        *status = -1;
        return nullptr;
    }
    if (ptype == CSG_TYPE_SURFACE || ptype == CSG_TYPE_PLANE) {
        int n = entity;
        *status = util_face_srf(s->model, &n, layer, s->gco_ids, s->block, &s->end);
        // Relies on the surface being the last slot the reader filled.
        if (*status == 0) *surface = s->end - 1;
        return nullptr;
    }
    *status = -1;
    return nullptr;
}

bool get_face_box_v4(int entity, double box[6], int* status)
{
    const int type = entity_ptype_at_v4(element_entry_v4(entity));
    if (type == CSG_TYPE_PLANE) {
        *status = -1;
        return false;
    }
    if (type == CSG_TYPE_SURFACE) return read_box(entity, SURFACE_BOX_SUB, box);
    if (type != CSG_TYPE_FACE) return false;
    Csg_Subrecord_V4 s;
    read_csg_subrecord_v4(entity, FACE_BOX_SUB, 1, &s);
    // Only a face without its own box falls back to its base surface, and only if that is a
    // surface element, since a plane has no box. A box sub-record that is present but too short
    // fails in read_box.
    if (s.ier == SUBRECORD_ABSENT) {
        const int b = base_surface_of(entity);
        return b > 0 && entity_ptype_at_v4(element_entry_v4(b)) == CSG_TYPE_SURFACE &&
               read_box(b, SURFACE_BOX_SUB, box);
    }
    return read_box(entity, FACE_BOX_SUB, box);
}

int edge_on_surface_gco(int edge, int surface, double tol, GCO_Data* slots)
{
    const GCO_Edge* e = static_cast<const GCO_Edge*>(slots[edge].entity);
    bool second_projected = false;
    for (int end = 0; end < 2; ++end) {
        const int v = e->vertid[end];
        const GCO_Vertex* vx = v > 0 ? static_cast<const GCO_Vertex*>(slots[v].entity) : nullptr;
        // A vertex that is missing or whose slot holds another entity is skipped and does not
        // count against the edge.
        if (!vx || slots[v].header == nullptr || slots[v].header->entity_type != GCO_VERTEX)
            continue;
        const double P[3] = {vx->org.x, vx->org.y, vx->org.z};
        double d = 0;
        if (!surface_distance(P, surface, tol, slots, &d)) continue;
        if (d > tol) return 0;
        if (end == 1) second_projected = true;
    }
    if (!second_projected) return 1;
    // Both ends can lie on the surface while the edge bows away between them, as an arc does over
    // a plane, so the quarter points are measured too.
    const double params[3] = {0.25, 0.5, 0.75};
    double points[9];
    if (eval_curve_pts(slots, e->curvid, 3, params, 1, points) != 0) return 1;
    for (int i = 0; i < 3; ++i) {
        double d = 0;
        if (surface_distance(points + 3 * i, surface, tol, slots, &d) && d > tol) return 0;
    }
    return 1;
}

int edge_trim_state_gco(int curve, int trim_count, const int* trims, double tol, GCO_Data* slots)
{
    const double params[3] = {0, 0.5, 1};
    double p[9];
    if (eval_curve_pts(slots, curve, 3, params, 1, p) != 0) return 0;
    int result = 0, nearer = 0;
    // The trims are taken in order and the loop ends once the curve is known to be bounded. A
    // negative result remembers which end an earlier trim touched, so that a later one touching
    // the other end completes the pair.
    for (int t = 0; t < trim_count && result <= 0; ++t) {
        if (trims[t] < 1) continue;
        double ds = 0, de = 0;
        const bool ps = surface_distance(p, trims[t], tol, slots, &ds);
        const bool pe = surface_distance(p + 6, trims[t], tol, slots, &de);
        const bool start_on = ps && ds < tol, end_on = pe && de < tol;
        if (!start_on && !end_on) {
            nearer = ds < de ? -1 : -2;
        } else if (start_on && end_on) {
            double dm = 0;
            const bool pm = surface_distance(p + 3, trims[t], tol, slots, &dm);
            // Both ends lie on this one trim. If the middle is off it, the curve leaves the
            // surface and returns, so that trim alone bounds it; otherwise the curve runs along
            // the trim.
            if (pm && dm > tol)
                result = 1;
            else if (trim_count == 2)
                result = -3;
        } else if (start_on) {
            result = (result == -2 || result == -3) ? 1 : -1;
        } else {
            result = (result == -1 || result == -3) ? 1 : -2;
        }
    }
    // With the start on trim 1 and distances of 2 from the start and 5 from the end to trim 2, the
    // touched end is also the nearer one, so the curve runs away from trim 2 and counts as 0. With
    // 5 and 2 it runs towards trim 2 and stays -1.
    if (result < 0 && result == nearer) result = 0;
    if (result < 0 && trim_count == 1) result = 1;
    return result;
}

int curves_meet_tangent_gco(int a, int b, double tol, GCO_Data* slots)
{
    const double one = 1, ends[2] = {0, 1};
    double pa[3], pb[6];
    if (eval_curve_pts(slots, a, 1, &one, 1, pa) != 0 ||
        eval_curve_pts(slots, b, 2, ends, 1, pb) != 0)
        return 0;
    int meet = -1;
    // If both ends of B lie within the tolerance, its start is taken.
    if (distance3(pa, pb) <= tol)
        meet = 0;
    else if (distance3(pa, pb + 3) <= tol)
        meet = 1;
    if (meet < 0) return 0;
    const bool trace = debug_level == CSG_DEBUG_FEATURES;
    if (trace) print_debug_message("<FEAT> : Curves meet ");
    const Csg_Environment_V4& env = csg_read_state_v4.environment;
    if (!env.check_tangency) {
        if (trace) print_message_continuation("\n");
        return 1;
    }
    double da[6], db[6];
    if (eval_curve_pts_derivs(slots, a, 1, &one, 1, da) != 0 ||
        eval_curve_pts_derivs(slots, b, 1, &ends[meet], 1, db) != 0)
        return 0;
    // Each evaluation gives the point in the first three values and the derivative in the next
    // three.
    Vec3 ta{da[3], da[4], da[5]}, tb{db[3], db[4], db[5]};
    vec_normalise(&ta);
    vec_normalise(&tb);
    double d = 0;
    vec_dot(ta, tb, &d);
    // The absolute value of the dot product lets tangents pointing in opposite directions pass,
    // since the two curves may run either way. At 10 degrees the dot product is about 0.985 and
    // off about 0.015.
    const double off = std::fabs(1 - std::fabs(d));
    if (off < env.tangency_threshold) {
        if (trace)
            print_message_continuation("and are tangential %g < %g\n", off, env.tangency_threshold);
        return 1;
    }
    if (trace)
        print_message_continuation("but are not tangential %g > %g\n", off, env.tangency_threshold);
    return 0;
}

std::vector<int> select_candidate_faces_gco(const std::vector<int>& faces, const double box[6],
                                            int b1, int b2)
{
    std::vector<int> candidates;
    for (int f : faces) {
        double fb[6];
        int status = 0;
        if (get_face_box_v4(f, fb, &status) && boxes_overlap(fb, box)) candidates.push_back(f);
    }
    const bool trace = debug_level == CSG_DEBUG_FEATURES;
    if (!candidates.empty() && trace) {
        print_debug_message("<DEBUG>: surface for face 1 %d\n", b1);
        print_debug_message("<DEBUG>: surface for face 2 %d\n", b2);
        print_debug_message("<DEBUG>: Nfaces %d\n", static_cast<int>(candidates.size()));
    }
    if (csg_read_state_v4.environment.use_underlying_surface) {
        std::vector<int> on;
        for (size_t i = 0; i < candidates.size(); ++i) {
            const int s = base_surface_of(candidates[i]);
            if (trace)
                print_debug_message("<DEBUG>: surface for face %d %d %d\n", static_cast<int>(i),
                                    candidates[i], s);
            if (s == b1 || s == b2) on.push_back(candidates[i]);
        }
        // When no candidate lies on either base surface, the selection by boxes stands instead of
        // becoming empty.
        if (!on.empty()) candidates = on;
    }
    if (trace) {
        print_debug_message("<DEBUG>: local solide\n");
        for (size_t i = 0; i < candidates.size(); ++i)
            print_debug_message("<DEBUG>: %d *FAC%d\n", static_cast<int>(i), candidates[i]);
    }
    return candidates;
}
