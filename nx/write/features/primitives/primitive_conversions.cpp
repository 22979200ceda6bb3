// The sketch-based primitive conversions: the profile built, sketched on its plane and extruded
// or revolved into one new solid. A sheet is no primitive: it is deleted and the direct creator
// runs. More than one feature is reported and left without a body.
#include "nx/write/features/primitive_conversions.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "nx/write/features/primitives/analytic_primitives_steps.h"
#include "nx/write/features/profile_sketch.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The texts of the two sweeps.
struct Sweep_Texts {
    const char* creating;
    const char* sheet;
    const char* fallback;
    const char* delete_sheet;
    const char* more_than_one;
    const char* none;
};

constexpr Sweep_Texts EXTRUSION_TEXTS = {
    "Creating Extruded Solid",
    "ERROR : Sheet body created as Extruded Feature\n",
    "ERROR : Cylinder primitive processing will be used for this feature\n",
    "Failure to delete sheet body extruded feature",
    "ERROR : more than 1 Extruded solid created\n",
    "ERROR : no Extruded solid created\n",
};
constexpr Sweep_Texts REVOLUTION_TEXTS = {
    "Creating Revolved Solid",
    "ERROR : Sheet body created as Revolved Feature\n",
    "ERROR : Primitive processing will be used for this feature\n",
    "Failure to delete sheet body revolved feature",
    "ERROR : more than 1 Revolved solid created\n",
    "ERROR : no Revolved solid created\n",
};

void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

// The profile of the kind: 0, or -1 with the kind's failure text (or the kind refused).
int build_extrusion_profile(int kind, const GCO_Data& slot, Primitive_Profile* profile)
{
    const GCO_Psol* psol = primitive_psol(slot, kind);
    if (kind == PSOL_BOX) {
        const GCO_Ppipd* p = psol != nullptr ? psol->prim.ppipd : nullptr;
        if (p != nullptr && build_ppipd_profile_ug(*p, profile) == 0) return 0;
    } else if (kind == PSOL_CYLINDER) {
        const GCO_Prot* p = psol != nullptr ? psol->prim.prot : nullptr;
        if (p != nullptr && build_cylinder_profile_ug(*p, profile) == 0) return 0;
    } else {
        print_error_message("Unsupported primitive type '%d' for conversion to extrude\n", kind);
        return -1;
    }
    print_error_message("Error processing cylinder parms for extrude\n");
    return -1;
}

int build_revolution_profile(int kind, const GCO_Data& slot, Primitive_Profile* profile)
{
    const GCO_Psol* psol =
        kind == PSOL_SPHERE || kind == PSOL_CONE ? primitive_psol(slot, kind) : nullptr;
    const GCO_Prot* p = psol != nullptr ? psol->prim.prot : nullptr;
    if (kind == PSOL_SPHERE) {
        if (p != nullptr && build_sphere_profile_ug(*p, profile) == 0) return 0;
        print_error_message("Error processing sphere parms for revolve\n");
    } else if (kind == PSOL_CONE) {
        if (p != nullptr && build_cone_profile_ug(*p, profile) == 0) return 0;
        print_error_message("Error processing cone parms for revolve\n");
    } else {
        print_error_message("Unsupported primitive type '%d' for conversion to revolve\n", kind);
    }
    return -1;
}

// The profile's sketch in a new list of one; -1 when either failed.
int sketch_list(const Primitive_Profile& profile, uf_list_p_t* list)
{
    tag_t sketch = NULL_TAG;
    if (create_profile_sketch_ug(profile.curves, profile.count, profile.plane, &sketch) != 0 ||
        sketch == NULL_TAG) {
        print_error_message("Error creating sketch from curves - using curves\n");
        return -1;
    }
    if (report_uf_failure("Failure to create profile list", UF_MODL_create_list(list)) != 0 ||
        report_uf_failure("Failure to create profile list", UF_MODL_put_list_item(*list, sketch)) !=
            0) {
        fail_write();
        return -1;
    }
    return 0;
}

// The one feature's body a solid: 0 with the feature in *tag. A sheet is deleted (-1).
int take_solid(const Sweep_Texts& t, tag_t feature, tag_t* tag)
{
    tag_t body = NULL_TAG;
    int status =
        report_uf_failure("Failure to ask feature body", UF_MODL_ask_feat_body(feature, &body));
    int type = 0;
    if (status == 0)
        status = report_uf_failure("Failure to ask feature body type",
                                   UF_MODL_ask_body_type(body, &type));
    if (status != 0) {
        fail_write();
        return status;
    }
    if (type == NX_BODY_TYPE_SOLID) {
        *tag = feature;
        return 0;
    }
    print_error_message("%s", t.sheet);
    print_error_message("%s", t.fallback);
    // The sheet goes with the feature that made it: deleting the feature alone would leave the
    // sheet body in the part beside the direct creator's solid.
    report_uf_failure(t.delete_sheet, UF_OBJ_delete_object(body));
    fail_write();
    return -1;
}

// What NX made of the sweep: its status, one solid feature, or the count reported.
int sweep_result(const Sweep_Texts& t, int status, const tag_t* features, int count, tag_t* tag)
{
    if (status != 0) {
        report_uf_failure(t.creating, status);
        fail_write();
        return status;
    }
    if (count >= 2) {
        // Which feature is the primitive cannot be told: none is taken.
        print_error_message("%s", t.more_than_one);
        fail_write();
        return 0;
    }
    if (count < 1 || features == nullptr) {
        print_error_message("%s", t.none);
        fail_write();
        return -1;
    }
    return take_solid(t, features[0], tag);
}

} // namespace

int create_primitive_extrusion_ug(int kind, GCO_Data slot, tag_t* tag)
{
    if (tag == nullptr) return -1;
    *tag = NULL_TAG;
    // Phase 1: the profile and its sketch.
    Primitive_Profile profile;
    uf_list_p_t objects = nullptr;
    int status = build_extrusion_profile(kind, slot, &profile);
    if (status == 0) status = sketch_list(profile, &objects);
    // Phase 2: the extrusion of the sketch into a new body.
    if (status == 0) {
        double region[3] = {0, 0, 0};
        char taper[] = "0.0";
        tag_t* features = nullptr;
        int count = 0;
        const int made = UF_MODL_create_extrusion(
            objects, nullptr, taper, profile.limits, profile.offsets, region, false, true,
            profile.direction, UF_NULLSIGN, &features, &count);
        status = sweep_result(EXTRUSION_TEXTS, made, features, count, tag);
        UF_free(features);
    }
    if (objects != nullptr) UF_MODL_delete_list(&objects);
    free_primitive_profile(&profile);
    if (status == 0 && *tag != NULL_TAG && nx_write_settings.feat_diags != 0)
        print_info_message("INFO : Extrusion for primtype %d created OK\n", kind);
    return status;
}

int create_primitive_revolution_ug(int kind, GCO_Data slot, tag_t* tag)
{
    if (tag == nullptr) return -1;
    *tag = NULL_TAG;
    // Phase 1: the profile and its sketch.
    Primitive_Profile profile;
    uf_list_p_t objects = nullptr;
    int status = build_revolution_profile(kind, slot, &profile);
    if (status == 0) status = sketch_list(profile, &objects);
    // Phase 2: a full turn about the profile's axis into a new body.
    if (status == 0) {
        char start[] = "0.0", end[] = "360.0", offset1[] = "0.0", offset2[] = "0.0";
        char* limits[2] = {start, end};
        char* offsets[2] = {offset1, offset2};
        tag_t* features = nullptr;
        int count = 0;
        const int made = UF_MODL_create_revolution(
            objects, nullptr, limits, offsets, profile.axis_point, false, true, profile.axis_point,
            profile.direction, UF_NULLSIGN, &features, &count);
        status = sweep_result(REVOLUTION_TEXTS, made, features, count, tag);
        UF_free(features);
    }
    if (objects != nullptr) UF_MODL_delete_list(&objects);
    free_primitive_profile(&profile);
    if (status == 0 && *tag != NULL_TAG && nx_write_settings.feat_diags != 0)
        print_info_message("INFO : Revolved for primtype %d created OK\n", kind);
    return status;
}
