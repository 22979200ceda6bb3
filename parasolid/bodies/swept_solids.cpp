/*
 * Sweeps the contours of a prism or vase primitive into kernel bodies, one for each contour.
 * Coincident end poles of the profile's pcurves are first moved apart in the model itself, as both
 * routes read those curves. Then the kernel methods are tried in turn, each all or nothing: a
 * method that fails on one contour is rolled back to its build mark. Only when none succeeds, or a
 * prism's sweep_flag rules them out, is the primitive converted to breps that are built one by
 * one. Bodies gather in an array sized by the contour count, with *nbodies as the next free place.
 */
#include "parasolid/bodies/swept_solids.h"
#include "parasolid/bridge/kernel_lists.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/conversion/conversion_block.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "maths/vecmath.h"
#include "geometry/topology/face_access.h"
#include "parasolid/bodies/brep_body.h"
#include "parasolid/bodies/contour_faces.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/convert/linear_sweep.h"
#include "parasolid/convert/rotational_sweep.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int METHOD_FACE = 1;    // a planar face of the contour's curves swept
constexpr int METHOD_SCRIBED = 2; // a minimum body with the contour scribed on it swept
constexpr int KERNEL_METHODS_ALLOWED = 1;
constexpr double LINEAR_START_MM = 1e-4;
constexpr double ROTATION_START = 1e-5;
// Slightly below two pi (6.283185...), so that an exact full turn passes the greater-than test in
// spite of rounding.
constexpr double FULL_TURN = 6.28318;
constexpr int OPEN_PROFILE = 0;
// The coincidence test of separate_coincident_end_points, in units of 1e-5 mm.
constexpr double COINCIDENT_MM = 1e-5;
// This and the next two are multiples of the coincidence distance d; NEAR_FRACTION is a share of
// the distance between the first and third poles.
constexpr double NEAREST_THIRD = 10.0;
constexpr double FAR_THIRD = 1000.0;
constexpr double FAR_MOVE = 100.0;
constexpr double NEAR_FRACTION = 0.1;

const GCO_Psol* psol_of(const GCO_Data* primitive, int kind)
{
    if (primitive == nullptr || primitive->header == nullptr ||
        primitive->header->entity_type != GCO_PSOL || primitive->entity == nullptr)
        return nullptr;
    const auto* psol = static_cast<const GCO_Psol*>(primitive->entity);
    return psol->prim_type == kind && psol->prim.record != nullptr ? psol : nullptr;
}

// Null for a primitive that is neither prism nor vase. The contour pointer itself may be null too,
// which contour_count turns into 0.
const GCO_Cont_Def* profile_of(const GCO_Data* primitive)
{
    if (const GCO_Psol* p = psol_of(primitive, PSOL_PRISM)) return p->prim.plswp->contour;
    if (const GCO_Psol* p = psol_of(primitive, PSOL_VASE)) return p->prim.prswp->contour;
    return nullptr;
}

int contour_count(const GCO_Cont_Def* profile)
{
    // A missing profile or contour array counts as no contours, whatever num_sols says.
    return profile == nullptr || profile->sols == nullptr ? 0 : profile->num_sols;
}

std::vector<int> profile_curve_ids(const GCO_Cont_Def* profile)
{
    std::vector<int> ids;
    for_each_contour_curve(profile, [&](int, int, int id) { ids.push_back(id); });
    return ids;
}

// Moves the body by the transformation, which is deleted after. 0 or the ifail.
int transform_body(int body, int transform)
{
    // The transform is dropped whether or not it could be applied, so callers must not use its tag
    // again.
    int ifail = 0;
    const int code = ps_call(APPTRA, &body, &transform, &ifail);
    drop_kernel_entity(transform);
    return code;
}

// One linear contour's body moved to its start and swept to its end. 0 or the failing code.
int sweep_linear_contour(const GCO_Plswp* sweep, const GCO_Cont_Sol* contour, GCO_Block* block,
                         int method, int* body)
{
    const Plane_Frame& plane = sweep->contour->plane;
    int code = method == METHOD_FACE ? create_ps_contour_face(contour, plane, block, body)
                                     : create_ps_prism_face(contour, plane, block, body);
    if (code != 0) return code;
    Vec3 d = sweep->direction;
    // The length of the direction has no meaning here: distances come from start_dist and end_dist
    // alone. A direction that cannot be normalised fails the contour.
    if (vec_normalise(&d) != 0) return -1;
    const double start = sweep->start_dist, end = sweep->end_dist;
    int ifail = 0;
    if (std::fabs(start) > model_tolerance(LINEAR_START_MM)) {
        // The move runs along the direction, turned round for a start behind the plane.
        const Vec3 towards = start < 0 ? Vec3{-d.x, -d.y, -d.z} : d;
        // The distance is given without sign, since the sign has gone into the direction.
        const double distance = ps_length(std::fabs(start));
        int transform = 0;
        if (ps_call(CRETRA, &towards.x, &distance, &transform, &ifail) != 0) return ifail;
        if ((code = transform_body(*body, transform)) != 0) return code;
    }
    // The sweep begins where the move ended, so its length is the difference. Start 2 and end 5
    // move the profile 2 and sweep it 3; start -1 and end 5 move it back 1 and sweep it 6. A start
    // too small for a move still enters the difference.
    const double length = ps_length(end - start);
    const Vec3 vector{d.x * length, d.y * length, d.z * length};
    int laterals = 0;
    if (ps_call(SWEENT, body, &vector.x, &laterals, &ifail) != 0) return ifail;
    drop_kernel_entity(laterals);
    return 0;
}

// A full turn of an open profile swept from a scribed chain leaves a closed sheet: its faces
// make the solid. 0 with *body replaced, or -1.
int solid_from_sheet(int* body, int laterals)
{
    int option = KI_crsofa_solid, list = 0, n = 0, state = 0, ifail = 0;
    // Exactly one solid must come out, with the state reported as good. Otherwise *body still
    // holds the sheet, and the caller gets -1.
    if (ps_call(CRSOFA, &laterals, &option, &list, &n, &state, &ifail) != 0 || n != 1 ||
        state != KI_crsofa_ok) {
        drop_kernel_entity(list);
        return -1;
    }
    int made = 0;
    const int one = 1;
    ps_call(GTTGLI, &list, &one, &one, &made, &ifail);
    drop_kernel_entity(list);
    // The sheet goes only after the new body's tag has been read from the list. The laterals list
    // is still the caller's to drop.
    drop_kernel_entity(*body);
    *body = made;
    return made != 0 ? 0 : -1;
}

int sweep_rotational_contour(const GCO_Prswp* sweep, const GCO_Cont_Sol* contour, GCO_Block* block,
                             int method, int* body)
{
    Ps_Sweep_Axis axis{sweep->axis_point, sweep->axis_dir};
    if (vec_normalise(&axis.direction) != 0) return -1;
    // The extent of the turn, not its end position: from 0.5 to 2.0 the profile is first turned by
    // 0.5 and then swept through 1.5 radians.
    const double angle = sweep->end_angle - sweep->start_angle;
    const Plane_Frame& plane = sweep->contour->plane;
    // The scribed form is also told the angle, while the planar face depends only on the contour,
    // plane and axis.
    int code = method == METHOD_FACE
                   ? create_ps_revolution_face(contour, plane, axis, block, body)
                   : create_ps_vase_face(contour, plane, axis, angle, block, body);
    if (code != 0) return code;
    const Vec3 point{ps_length(axis.point.x), ps_length(axis.point.y), ps_length(axis.point.z)};
    int ifail = 0;
    if (std::fabs(sweep->start_angle) > ROTATION_START) {
        int transform = 0;
        const double start = sweep->start_angle;
        // The outcome is read from ifail and not from the call's result, because one nonzero value
        // is acceptable here. In that case there is no transform to apply, and the body stays
        // where it is.
        ps_call(CREROT, &point.x, &axis.direction.x, &start, &transform, &ifail);
        // A turn that changes nothing is no failure.
        if (ifail != 0 && ifail != KI_identity_transform) return ifail;
        if (ifail == 0 && (code = transform_body(*body, transform)) != 0) return code;
    }
    int laterals = 0;
    if (ps_call(SWIENT, body, &point.x, &axis.direction.x, &angle, &laterals, &ifail) != 0)
        return ifail;
    int type = 0;
    ps_call(ENBYTY, body, &type, &ifail);
    // All four conditions are needed: a planar face, a closed contour, a partial turn or a body
    // that is not a sheet keeps what the sweep made. The laterals are the faces the solid is made
    // from, so they are dropped only after this step.
    if (method == METHOD_SCRIBED && type == KI_body_sheet && contour->closed == OPEN_PROFILE &&
        angle > FULL_TURN)
        code = solid_from_sheet(body, laterals);
    drop_kernel_entity(laterals);
    return code;
}

// The kernel methods, method 2 then method 1. True when one swept every contour.
bool sweep_with_kernel(const GCO_Data* primitive, GCO_Block* block, bool linear, int* nbodies,
                       int* bodies)
{
    // The count goes back to 0 for each method, so the second one writes over the tags that the
    // first left in the array.
    for (int method : {METHOD_SCRIBED, METHOD_FACE}) {
        *nbodies = 0;
        // A method that fails takes what it made with it: its faces, swept or not, and the
        // bodies of the contours it did sweep.
        const Build_Mark mark = set_build_mark();
        const int code = linear ? sweep_ps_linear(primitive, block, method, nbodies, bodies)
                                : sweep_ps_rotational(primitive, block, method, nbodies, bodies);
        // One failed contour out of several is enough to lose the method, so the result never
        // mixes bodies from two methods.
        if (code != 0) {
            back_to_build_mark(mark);
            continue;
        }
        print_write_message("Method %d used to create PS swept solid\n", method);
        // Monikers are attached once the whole method has succeeded, not contour by contour, so
        // none go on bodies that are about to be rolled back.
        for (int k = 0; k < *nbodies; ++k) attach_moniker_attributes(bodies[k]);
        return true;
    }
    *nbodies = 0;
    print_write_message("Failure to create PS swept solid\n");
    return false;
}

// The primitive converted into brep solids, each built as a body. The last build's result, or
// -1 when the conversion fails.
int sweep_through_brep(const GCO_Data* primitive, GCO_Block* block, bool linear, int capacity,
                       int* nbodies, int* bodies)
{
    GCO_Data* slots = nullptr;
    int count = 0;
    const int converted =
        linear
            ? linear_sweep_to_brep(primitive, block->gco_data, block->num_ents, &slots, &count)
            : rotational_sweep_to_brep(primitive, block->gco_data, block->num_ents, &slots, &count);
    if (converted != 0) return -1;
    // Only a view of the converted slots, in the form the brep builder takes. The slots themselves
    // are released by free_conversion_block at the end.
    GCO_Block made{slots, count, count, 0};
    int result = 0;
    for (int id = 0; id < count; ++id) {
        // The other slots hold what the breps refer to and are no solids of their own.
        if (block_entity_type(&made, id) != GCO_BREP) continue;
        int body = 0;
        result = brep_solid_to_ps_body(&made, id, &body);
        if (result != 0) drop_kernel_entity(body); // refused by its check: not stored, not kept
        // A build can also report success and leave no body; such a brep is passed over without a
        // message.
        if (result != 0 || body == 0) continue;
        print_write_message(linear ? "Linear sweep solid construction successful\n"
                                   : "Rotational sweep solid construction successful\n");
        store_swept_body(body, capacity, nbodies, bodies);
    }
    free_conversion_block(&slots, &count);
    return result;
}

// On return *bodies is null only when the work stopped before or at the allocation. Later failures
// leave the array allocated, so the caller has to free it whatever the result.
int create_swept_solid(const GCO_Data* primitive, GCO_Block* block, bool linear, int* nbodies,
                       int** bodies)
{
    *nbodies = 0;
    *bodies = nullptr;
    const GCO_Cont_Def* profile = profile_of(primitive);
    const std::vector<int> ids = profile_curve_ids(profile);
    // Must run before either route, because both read the pcurves that it changes.
    if (separate_coincident_end_points(static_cast<int>(ids.size()), ids.data(), block) != 0)
        return ps_error_return("Error in contour curves for primitive\n");
    // At least one element is allocated, since calloc of zero may return null and would look like
    // a lack of memory.
    const int capacity = contour_count(profile);
    *bodies = static_cast<int*>(
        std::calloc(static_cast<size_t>(capacity > 0 ? capacity : 1), sizeof(int)));
    if (*bodies == nullptr) return -1;
    // A rotational sweep tries the kernel methods without looking at a flag. For a linear one the
    // psol is known to be a prism, as the entry point has checked it.
    const bool kernel =
        !linear || psol_of(primitive, PSOL_PRISM)->prim.plswp->sweep_flag == KERNEL_METHODS_ALLOWED;
    if (kernel && sweep_with_kernel(primitive, block, linear, nbodies, *bodies)) return 0;
    return sweep_through_brep(primitive, block, linear, capacity, nbodies, *bodies);
}

// Moves pole `second` of the pcurve towards pole `third` when it coincides with pole `first`.
int separate_end(GCO_Pcurve* pc, int first, int second, int third, double d)
{
    double* p0 = pc->points + 4 * first;
    double* p1 = pc->points + 4 * second;
    // The poles count as coincident only when all three coordinates agree within d; one that
    // differs by more ends the test with nothing moved.
    for (int c = 0; c < 3; ++c)
        if (std::fabs(p0[c] - p1[c]) > d) return 0;
    // This test must stay ahead of the next line: with two poles, the call for the far end passes
    // -1 as the third index.
    if (pc->npoints < 3) return -1;
    const double* p2 = pc->points + 4 * third;
    const double L = std::hypot(p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]);
    if (L < NEAREST_THIRD * d) return -1;
    // The pole moves a tenth of L, but at most 100 d, and the two rules meet at L = 1000 d. With d
    // = 1e-5, L = 0.005 moves it 0.0005 and L = 1 moves it 0.001, while L = 0.00005 is below 10 d
    // and has already been refused.
    const double m = L > FAR_THIRD * d ? FAR_MOVE * d / L : NEAR_FRACTION;
    // Poles are four numbers apart, and the fourth is left as it was. The end pole p0 does not
    // move, so the curve's end stays in place.
    for (int c = 0; c < 3; ++c) p1[c] = (1 - m) * p0[c] + m * p2[c];
    return 0;
}

} // namespace

int store_swept_body(int body, int capacity, int* nbodies, int* bodies)
{
    // More solids than contours: refused, never stored past the room the caller has.
    if (*nbodies >= capacity) {
        print_error_message("ERROR : Unexpected no of solids created\n");
        // Marks the whole run as failed through the shared status, while the array and its count
        // remain as they were. With room for 2, a third body is turned away and the count stays 2.
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    bodies[(*nbodies)++] = body;
    return 0;
}

int separate_coincident_end_points(int count, const int* ids, GCO_Block* block)
{
    const double d = model_tolerance(COINCIDENT_MM);
    for (int k = 0; k < count; ++k) {
        // Other curve types pass unchanged, as do pcurves without points or with fewer than two
        // poles.
        if (block_entity_type(block, ids[k]) != GCO_PCURVE) continue;
        auto* pc = static_cast<GCO_Pcurve*>(block->gco_data[ids[k]].entity);
        const int n = pc->npoints;
        if (pc->points == nullptr || n < 2) continue;
        if (separate_end(pc, 0, 1, 2, d) != 0) return -1;
        // The same test from the far end, with indices running inwards. With three poles both
        // calls work on the middle one, the second seeing it where the first left it.
        if (separate_end(pc, n - 1, n - 2, n - 3, d) != 0) return -1;
    }
    return 0;
}

// Appends at *nbodies without resetting it, so the caller sets it to 0 and provides room for one
// tag per contour. A failing contour does not stop the others: the first failure's code is
// returned while bodies swept after it are still stored.
int sweep_ps_linear(const GCO_Data* primitive, GCO_Block* block, int method, int* nbodies,
                    int* bodies)
{
    const GCO_Psol* psol = psol_of(primitive, PSOL_PRISM);
    if (psol == nullptr || psol->prim.plswp->contour == nullptr) return -1;
    const GCO_Plswp* sweep = psol->prim.plswp;
    int failure = 0;
    for (int c = 0; c < contour_count(sweep->contour); ++c) {
        int body = 0;
        const int code = sweep_linear_contour(sweep, sweep->contour->sols[c], block, method, &body);
        if (code == 0)
            bodies[(*nbodies)++] = body;
        else if (failure == 0)
            failure = code;
    }
    return failure;
}

// Follows the same contract as sweep_ps_linear, for a vase primitive: the caller zeroes the count,
// and a nonzero result may come with some bodies already in the array.
int sweep_ps_rotational(const GCO_Data* primitive, GCO_Block* block, int method, int* nbodies,
                        int* bodies)
{
    const GCO_Psol* psol = psol_of(primitive, PSOL_VASE);
    if (psol == nullptr || psol->prim.prswp->contour == nullptr) return -1;
    const GCO_Prswp* sweep = psol->prim.prswp;
    int failure = 0;
    for (int c = 0; c < contour_count(sweep->contour); ++c) {
        int body = 0;
        const int code =
            sweep_rotational_contour(sweep, sweep->contour->sols[c], block, method, &body);
        if (code == 0)
            bodies[(*nbodies)++] = body;
        else if (failure == 0)
            failure = code;
    }
    return failure;
}

int create_ps_linear_swept_solid(const GCO_Data* primitive, GCO_Block* block, int* nbodies,
                                 int** bodies)
{
    // Returns before the outputs are set, so for a primitive of another kind *nbodies and *bodies
    // keep whatever the caller had in them.
    if (psol_of(primitive, PSOL_PRISM) == nullptr) return -1;
    return create_swept_solid(primitive, block, true, nbodies, bodies);
}

int create_ps_rotational_swept_solid(const GCO_Data* primitive, GCO_Block* block, int* nbodies,
                                     int** bodies)
{
    // The check also keeps out a prism, which the shared code would accept as a profile but whose
    // contours the rotational sweep would refuse.
    if (psol_of(primitive, PSOL_VASE) == nullptr) return -1;
    return create_swept_solid(primitive, block, false, nbodies, bodies);
}
