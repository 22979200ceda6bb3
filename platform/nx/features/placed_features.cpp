// Fixed datum planes and the placed features' calls: holes, slots, grooves, pockets, bosses and
// pads on the active body, each a modelling feature applied from what it keeps.
#include "platform/nx/core/call.h"
#include "platform/nx/features/feature_references.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/features/placed_model.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace nx;

// Turns modelling calls into features on the active body. A fixed datum plane takes its own short
// path; the other calls pack their arguments into a Placed_Call and go through run, which journals
// them and lets create_placed check them, store them in a new object and apply it. The kind's rule
// supplies the call name, the sign and the role of the faces. Arguments are checked before the
// object is added, so a refusal at that stage adds nothing to the store. The order of the texts is
// a contract with the tool builders, which read them by index.
int UF_MODL_create_fixed_dplane(double point[3], double normal[3], tag_t* dplane)
{
    Call c("UF_MODL_create_fixed_dplane");
    // A null array is journalled with length 0, because this runs before the null check below.
    c.in("point", point, point != nullptr ? 3 : 0).in("normal", normal, normal != nullptr ? 3 : 0);
    if (dplane != nullptr) *dplane = NULL_TAG;
    if (!c.proceed()) return c.status();
    if (point == nullptr || normal == nullptr || dplane == nullptr)
        return c.finish(NX_status_null_argument);
    *dplane = NULL_TAG;
    const int status = add_fixed_datum_plane(point, normal, NX_FIXED_DPLANE_DISPLAY_SIZE, dplane);
    if (status != 0) return c.finish(status);
    c.out_tag("dplane", *dplane);
    return c.finish(0);
}

namespace {

// One call's arguments: the texts in the table's order, the placement (holes, slots, pockets,
// bosses, pads) and the faces the kind takes (NULL_TAG ones left out).
struct Placed_Call {
    // Must be a kind that has a rule: run and create_placed use the result of placed_rule_of
    // without a null test.
    const char* kind;
    const double* location;
    const double* direction;
    const double* x_dir; // null: the kind has no length direction
    // Builders read these by position: the first is the width or diameter of a hole, slot or
    // groove, and a slot's length must be last because shape_of takes it with back().
    std::vector<char*> texts;
    // False for grooves: no placement is then journalled, required or referenced, and the location
    // is used as given.
    bool placed = true;
    tag_t placement = NULL_TAG;
    std::vector<tag_t> faces;
};

// Runs before create_placed has checked anything, so null arrays must be tolerated here. Faces
// equal to NULL_TAG are passed on too; they are dropped only later.
void journal(Call& c, const Placed_Call& p)
{
    c.in("location", p.location, p.location != nullptr ? 3 : 0);
    c.in("direction", p.direction, p.direction != nullptr ? 3 : 0);
    if (p.x_dir != nullptr) c.in("x_dir", p.x_dir, 3);
    for (char* t : p.texts) c.in_text("text", t);
    if (p.placed) c.in_tag("placement", p.placement);
    for (tag_t t : p.faces) c.in_tag("face", t);
}

bool unit(const double* v, double out[3])
{
    // The three-argument hypot avoids the overflow that squaring large components would cause.
    const double length = std::hypot(v[0], v[1], v[2]);
    // Refuses zero, infinite and NaN lengths, leaving out unwritten.
    if (!std::isfinite(length) || !(length > 0)) return false;
    for (int i = 0; i < 3; ++i) out[i] = v[i] / length;
    return true;
}

// The values: location, unit direction, a unit length direction square to it (the given one,
// else the absolute axis least along the direction). False for a zero direction or a length
// direction along it.
bool frame_values(const Placed_Call& p, std::vector<double>* values)
{
    double z[3], x[3];
    // One test covers three coordinates: a NaN or an infinity in any of them makes the sum
    // non-finite, even opposite infinities, whose sum is NaN.
    if (!std::isfinite(p.location[0] + p.location[1] + p.location[2]) || !unit(p.direction, z))
        return false;
    double guess[3] = {0, 0, 0};
    // A null x_dir takes the default axis whatever the kind, as create_placed does not count it
    // among the required arrays.
    if (p.x_dir != nullptr) {
        std::copy_n(p.x_dir, 3, guess);
    } else {
        // The smallest component is at most about 0.577 for a unit direction, so the chosen axis
        // is never near parallel to it. Ties keep the earlier axis: direction (0,0,1) gives X, and
        // (1,0,0) gives Y.
        int least = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(z[i]) < std::fabs(z[least])) least = i;
        guess[least] = 1;
    }
    // Takes away the part of the guess that runs along the direction. With direction (0,0,1) and
    // x_dir (3,0,4), along is 4, the remainder is (3,0,0) and the length direction becomes
    // (1,0,0).
    const double along = guess[0] * z[0] + guess[1] * z[1] + guess[2] * z[2];
    for (int i = 0; i < 3; ++i) guess[i] -= along * z[i];
    // Within this of the direction a length direction tells no way across it.
    constexpr double square_enough = 1e-9;
    // unit catches a zero or NaN remainder; the second test catches one so small that its
    // direction would be rounding noise.
    if (!unit(guess, x) || std::hypot(guess[0], guess[1], guess[2]) < square_enough) return false;
    // The layout is fixed: location at 0 to 2, direction at 3 to 5, length direction at 6 to 8.
    // place_location and the tool's frame_of read it by these offsets.
    values->assign(p.location, p.location + 3);
    values->insert(values->end(), z, z + 3);
    values->insert(values->end(), x, x + 3);
    return true;
}

// A datum plane places the location on it, along the direction; a face of the body leaves it.
int place_location(const Part& part, const Object& body, tag_t placement,
                   std::vector<double>* values)
{
    int status = 0;
    const Object* o = alive(placement, &status);
    if (o == nullptr) return status;
    if (o->part != part.tag) return NX_status_wrong_type;
    // A face passes only if it belongs to the body being changed; the location is then kept as
    // given, even if it lies off the face.
    if (is_topology(*o))
        return o->subtype == UF_solid_face_subtype && o->body == body.tag ? 0
                                                                          : NX_status_wrong_type;
    // Needs six values: a point on the plane, then its normal.
    if (o->type != UF_datum_plane_type || o->values.size() < 6) return NX_status_wrong_type;
    double* v = values->data();
    const double* n = o->values.data() + 3;
    const double across = v[3] * n[0] + v[4] * n[1] + v[5] * n[2];
    // A direction this near the plane never reaches it.
    constexpr double parallel = 1e-9;
    if (std::fabs(across) < parallel) return NX_status_bad_value;
    // Slides the location along the direction, not square to the plane. From (0,0,10) along
    // (0,0,-1) to a plane at Z = 4 with normal (0,0,1), off is -6 and across is -1, so it moves 6
    // and lands at Z = 4. The normal's length cancels in the quotient.
    double off = 0;
    for (int i = 0; i < 3; ++i) off += (o->values[i] - v[i]) * n[i];
    for (int i = 0; i < 3; ++i) v[i] += off / across * v[3 + i];
    return 0;
}

// The faces the kind takes: faces of the body.
int check_faces(const Object& body, const std::vector<tag_t>& faces)
{
    // An empty list passes, and the first face refused decides the status.
    for (tag_t t : faces) {
        int status = 0;
        const Object* o = alive(t, &status);
        if (o == nullptr) return status;
        if (!is_topology(*o) || o->subtype != UF_solid_face_subtype || o->body != body.tag)
            return NX_status_wrong_type;
    }
    return 0;
}

int create_placed(const Placed_Call& p, tag_t* feature)
{
    if (feature != nullptr) *feature = NULL_TAG;
    if (p.location == nullptr || p.direction == nullptr || feature == nullptr ||
        std::any_of(p.texts.begin(), p.texts.end(), [](char* t) { return t == nullptr; }))
        return NX_status_null_argument;
    Part* part = work_part(store());
    if (part == nullptr) return NX_status_no_work_part;
    // The active body; before any was made active, the last modelling feature's body.
    Object* body = active_body(*part);
    if (body == nullptr) body = last_feature_body(*part);
    // A body without a kernel body gives the tool nothing to be combined with.
    if (body == nullptr || body->kernel_body == 0) return NX_status_not_found;
    std::vector<double> values;
    // Has to come before place_location, which moves the location along the unit direction
    // computed here.
    if (!frame_values(p, &values)) return NX_status_bad_value;
    // Without a plane to stand on a placed feature has no place.
    if (p.placed && p.placement == NULL_TAG) return NX_status_bad_value;
    if (p.placed) {
        if (int status = place_location(*part, *body, p.placement, &values)) return status;
    }
    // Faces left out must not become inputs, since the tool code reads their absence from the
    // input count. A slot with two NULL_TAG end faces keeps only the body as input, and slot_span
    // then centres its length on the location.
    std::vector<tag_t> faces;
    for (tag_t t : p.faces)
        if (t != NULL_TAG) faces.push_back(t);
    if (int status = check_faces(*body, faces)) return status;
    // The first change to the store, so the checks that need only the arguments and existing
    // objects stay above it.
    Object* f = add_object(store(), *part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return NX_status_tags_exhausted;
    f->text = p.kind;
    // The body must come first: apply_placed takes input 0 as its target, and the tool code looks
    // for faces from index 1.
    f->inputs = {body->tag};
    f->inputs.insert(f->inputs.end(), faces.begin(), faces.end());
    f->values = values;
    f->model.texts.assign(p.texts.begin(), p.texts.end());
    f->model.sign = placed_rule_of(p.kind)->sign;
    add_body_parent(*part, *f, body->tag);
    // A groove's one face is the face it is placed on.
    const bool groove = placed_rule_of(p.kind)->faces == Placed_Faces::groove;
    if (p.placed) add_reference(*f, Reference_Role::planar_placement, p.placement);
    for (tag_t t : faces)
        add_reference(*f, groove ? Reference_Role::placement_face : Reference_Role::end_face, t);
    // The new tag is handed out only after this succeeds, so a failure leaves the caller with
    // NULL_TAG. A tool outside the body is reported as a failed form; other statuses pass
    // unchanged.
    if (int status = make_feature_with_texts(*part, *f))
        return status == NX_status_tool_outside ? NX_status_form_failed : status;
    *feature = f->tag;
    return 0;
}

int run(const Placed_Call& p, tag_t* feature)
{
    Call c(placed_rule_of(p.kind)->call);
    journal(c, p);
    // Whatever answers, no tag of an earlier call is left to be taken for this one's.
    if (feature != nullptr) *feature = NULL_TAG;
    if (!c.proceed()) return c.status();
    const int status = create_placed(p, feature);
    // Status 0 implies a non-null feature pointer, as create_placed refuses a null one.
    if (status == 0) c.out_tag("feature", *feature);
    return c.finish(status);
}

} // namespace

// With a through_face the depth text no longer sets the depth and no tip is made, though both
// texts must still be given. A diameter of 10 and a face whose far side is 30 along the direction
// give a cylinder 40 deep.
int UF_MODL_create_simple_hole(double location[3], double direction[3], char* diameter, char* depth,
                               char* tip_angle, tag_t placement, tag_t through_face, tag_t* feature)
{
    return run({NX_FEATURE_SIMPLE_HOLE,
                location,
                direction,
                nullptr,
                {diameter, depth, tip_angle},
                true,
                placement,
                {through_face}},
               feature);
}

// The countersink must be wider than the hole, with an angle between 0 and 180 exclusive.
// Diameters 10 and 20 with a 90 degree angle give a cone (10 - 5) / tan(45) = 5 deep.
int UF_MODL_create_c_sunk_hole(double location[3], double direction[3], char* diameter, char* depth,
                               char* csink_diameter, char* csink_angle, char* tip_angle,
                               tag_t placement, tag_t through_face, tag_t* feature)
{
    return run({NX_FEATURE_CSUNK_HOLE,
                location,
                direction,
                nullptr,
                {diameter, depth, csink_diameter, csink_angle, tip_angle},
                true,
                placement,
                {through_face}},
               feature);
}

// The counterbore must be wider than the hole and its depth positive; it is a second cylinder from
// the same location, united with the first.
int UF_MODL_create_c_bore_hole(double location[3], double direction[3], char* diameter, char* depth,
                               char* cbore_diameter, char* cbore_depth, char* tip_angle,
                               tag_t placement, tag_t through_face, tag_t* feature)
{
    return run({NX_FEATURE_CBORE_HOLE,
                location,
                direction,
                nullptr,
                {diameter, depth, cbore_diameter, cbore_depth, tip_angle},
                true,
                placement,
                {through_face}},
               feature);
}

// Without end faces a length of 40 runs from -20 to 20 about the location. With them the length
// text no longer sets the extent: faces reaching from -30 to 50 and a width of 10 give -40 to 60.
int UF_MODL_create_rect_slot(double location[3], double direction[3], double x_dir[3], char* width,
                             char* depth, char* length, tag_t placement, tag_t end_face_1,
                             tag_t end_face_2, tag_t* feature)
{
    return run({NX_FEATURE_RECT_SLOT,
                location,
                direction,
                x_dir,
                {width, depth, length},
                true,
                placement,
                {end_face_1, end_face_2}},
               feature);
}

// The depth includes the round floor, so it must exceed half the width: width 10 and depth 8 make
// a block 3 deep above a radius of 5.
int UF_MODL_create_ball_slot(double location[3], double direction[3], double x_dir[3], char* width,
                             char* depth, char* length, tag_t placement, tag_t end_face_1,
                             tag_t end_face_2, tag_t* feature)
{
    return run({NX_FEATURE_BALL_SLOT,
                location,
                direction,
                x_dir,
                {width, depth, length},
                true,
                placement,
                {end_face_1, end_face_2}},
               feature);
}

// The corner radius must stay below both half the width and the depth; 0 leaves the floor edges
// square.
int UF_MODL_create_u_slot(double location[3], double direction[3], double x_dir[3], char* width,
                          char* depth, char* corner_radius, char* length, tag_t placement,
                          tag_t end_face_1, tag_t end_face_2, tag_t* feature)
{
    return run({NX_FEATURE_U_SLOT,
                location,
                direction,
                x_dir,
                {width, depth, corner_radius, length},
                true,
                placement,
                {end_face_1, end_face_2}},
               feature);
}

// width and depth describe the wide bottom, which starts below the neck: top_depth 4 and depth 6
// reach 10 down. top_width must be smaller than width.
int UF_MODL_create_t_slot(double location[3], double direction[3], double x_dir[3], char* width,
                          char* depth, char* top_width, char* top_depth, char* length,
                          tag_t placement, tag_t end_face_1, tag_t end_face_2, tag_t* feature)
{
    return run({NX_FEATURE_T_SLOT,
                location,
                direction,
                x_dir,
                {width, depth, top_width, top_depth, length},
                true,
                placement,
                {end_face_1, end_face_2}},
               feature);
}

// The angle lies above 0 and up to 90. A width of 20, a depth of 10 and 45 degrees give a floor 40
// wide.
int UF_MODL_create_dove_tail_slot(double location[3], double direction[3], double x_dir[3],
                                  char* width, char* depth, char* angle, char* length,
                                  tag_t placement, tag_t end_face_1, tag_t end_face_2,
                                  tag_t* feature)
{
    return run({NX_FEATURE_DOVE_TAIL_SLOT,
                location,
                direction,
                x_dir,
                {width, depth, angle, length},
                true,
                placement,
                {end_face_1, end_face_2}},
               feature);
}

// A NULL_TAG groove_face gets past check_faces because it is dropped first, but groove_side then
// finds no face and answers NX_status_bad_value. The face must be a cylinder or a cone.
int UF_MODL_create_rect_groove(double location[3], double direction[3], char* groove_diameter,
                               char* width, tag_t groove_face, tag_t* feature)
{
    return run({NX_FEATURE_RECT_GROOVE,
                location,
                direction,
                nullptr,
                {groove_diameter, width},
                false,
                NULL_TAG,
                {groove_face}},
               feature);
}

// The ball diameter is also the width of the groove along the axis.
int UF_MODL_create_ball_groove(double location[3], double direction[3], char* groove_diameter,
                               char* ball_diameter, tag_t groove_face, tag_t* feature)
{
    return run({NX_FEATURE_BALL_GROOVE,
                location,
                direction,
                nullptr,
                {groove_diameter, ball_diameter},
                false,
                NULL_TAG,
                {groove_face}},
               feature);
}

// The corner radius may run from 0 to half the width.
int UF_MODL_create_u_groove(double location[3], double direction[3], char* groove_diameter,
                            char* width, char* corner_radius, tag_t groove_face, tag_t* feature)
{
    return run({NX_FEATURE_U_GROOVE,
                location,
                direction,
                nullptr,
                {groove_diameter, width, corner_radius},
                false,
                NULL_TAG,
                {groove_face}},
               feature);
}

int UF_MODL_create_rect_pocket(double location[3], double direction[3], double x_dir[3],
                               char* sizes[3], char* corner_radius, char* floor_radius,
                               char* taper_angle, tag_t placement, tag_t* feature)
{
    // Has to be tested here, since filling the Placed_Call reads sizes[0] to sizes[2]. Null
    // entries within the array are left to create_placed.
    if (sizes == nullptr) {
        Call c("UF_MODL_create_rect_pocket");
        if (!c.proceed()) return c.status();
        if (feature != nullptr) *feature = NULL_TAG;
        return c.finish(NX_status_null_argument);
    }
    return run({NX_FEATURE_RECT_POCKET,
                location,
                direction,
                x_dir,
                {sizes[0], sizes[1], sizes[2], corner_radius, floor_radius, taper_angle},
                true,
                placement,
                {}},
               feature);
}

// No length direction is taken: the tool is round about its axis, so the default one does not
// affect its shape. The taper must leave a positive far radius: diameter 20, depth 12 and 45
// degrees would give 10 - 12 = -2 and are refused.
int UF_MODL_create_cyl_pocket(double location[3], double direction[3], char* diameter, char* depth,
                              char* floor_radius, char* taper_angle, tag_t placement,
                              tag_t* feature)
{
    return run({NX_FEATURE_CYL_POCKET,
                location,
                direction,
                nullptr,
                {diameter, depth, floor_radius, taper_angle},
                true,
                placement,
                {}},
               feature);
}

// Shares round_column with the cylindrical pocket, with a floor radius of 0, so the far rim stays
// sharp.
int UF_MODL_create_boss(double location[3], double direction[3], char* diameter, char* height,
                        char* taper_angle, tag_t placement, tag_t* feature)
{
    return run({NX_FEATURE_BOSS,
                location,
                direction,
                nullptr,
                {diameter, height, taper_angle},
                true,
                placement,
                {}},
               feature);
}

int UF_MODL_create_rect_pad(double location[3], double direction[3], double x_dir[3],
                            char* sizes[3], char* corner_radius, char* taper_angle, tag_t placement,
                            tag_t* feature)
{
    if (sizes == nullptr) {
        Call c("UF_MODL_create_rect_pad");
        if (!c.proceed()) return c.status();
        if (feature != nullptr) *feature = NULL_TAG;
        return c.finish(NX_status_null_argument);
    }
    // One text fewer than the pocket: rect_pad passes a floor radius of 0 and reads the taper at
    // index 4, so the order here must stay in step with it.
    return run({NX_FEATURE_RECT_PAD,
                location,
                direction,
                x_dir,
                {sizes[0], sizes[1], sizes[2], corner_radius, taper_angle},
                true,
                placement,
                {}},
               feature);
}
