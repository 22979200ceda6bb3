// The form feature operation of a CSG solid's history: the first operand body made the target,
// the creator of the operation's code called, and the feature it made named and listed. A form
// feature changes its body in place, so the result is always a copy of the bodies given.
#include <cstdlib>
#include <cstring>

#include "gco/features/feature_slots.h"
#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "nx/write/features/csg_features.h"
#include "nx/write/features/form_features.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_forms.h"
#include "runtime/messages.h"

namespace {

constexpr int FORM_FAILED = -1;

struct Form_Call {
    int code;
    GCO_Data* slots;
    int entity_count;
    int feature_id;
    int body_count;
    const tag_t* bodies;
    Csg_Outcome* summary;
};

bool has_bodies(const Form_Call& c)
{
    return c.body_count > 0 && c.bodies != nullptr;
}

tag_t first_body(const Form_Call& c)
{
    return has_bodies(c) ? c.bodies[0] : NULL_TAG;
}

int body_count(const Form_Call& c)
{
    return has_bodies(c) ? c.body_count : 0;
}

// A fillet is a constant or a variable radius blend by its primitive's kind.
int fillet(const Form_Call& c, tag_t* feature)
{
    const auto* psol = feature_record<GCO_Psol>(c.slots, c.entity_count, c.feature_id, GCO_PSOL);
    const int kind = psol != nullptr ? psol->prim_type : PSOL_NONE;
    if (kind == PSOL_FILLET)
        return create_blend_feature_ug(c.slots, c.entity_count, c.feature_id, body_count(c),
                                       c.bodies, c.summary, feature);
    if (kind == PSOL_VAR_FILLET)
        return create_variable_blend_feature_ug(c.slots, c.entity_count, c.feature_id,
                                                body_count(c), c.bodies, c.summary, feature);
    print_error_message("ERROR : Fillet operation has invalid primitive type\n");
    return FORM_FAILED;
}

// Placed features go onto the active body: without their target they would land on whichever
// body was active before.
bool needs_target(int code)
{
    return code >= CSG_ADD_HOLE && code <= CSG_ADD_PAD;
}

// Step 2: the creator of the code; *feature what it made (NULL_TAG when nothing).
int create_form_feature(const Form_Call& c, int status, tag_t* feature)
{
    if (status != 0 && needs_target(c.code)) return status;
    GCO_Data* s = c.slots;
    const int n = c.entity_count;
    const int id = c.feature_id;
    const tag_t body = first_body(c);
    switch (c.code) {
    case CSG_FILLET: return fillet(c, feature);
    case CSG_DRAFT: return create_taper_feature_ug(s, n, id, body_count(c), c.bodies, feature);
    case CSG_CHAMFER:
        return create_chamfer_feature_ug(s, n, id, body_count(c), c.bodies, c.summary, feature);
    case CSG_SHELL: return create_hollow_feature_ug(s, n, id, body, feature);
    case CSG_THICK: return create_offset_face_feature_ug(s, n, id, body, feature);
    case CSG_ADD_HOLE: return create_hole_feature_ug(s, n, id, body, feature);
    case CSG_ADD_SLOT: return create_slot_feature_ug(s, n, id, body, feature);
    case CSG_ADD_GROOVE: return create_groove_feature_ug(s, n, id, body, feature);
    case CSG_ADD_POCKET: return create_pocket_feature_ug(s, n, id, body, feature);
    case CSG_ADD_BOSS: return create_boss_feature_ug(s, n, id, body, feature);
    case CSG_ADD_PAD: return create_pad_feature_ug(s, n, id, body, feature);
    case CSG_UNTIL:
        print_warn_message("WARNING : NULL operation i.e. it does NOTHING to the model \n");
        return status;
    case CSG_TRANSFORM:
    case CSG_INSTANCE: return status; // their bodies were built with the operands
    default:
        print_error_message("ERROR : Form feature operation %d is not known\n", c.code);
        return FORM_FAILED;
    }
}

// Step 3: the feature's name into the caller's buffer and the feature into a new list. The
// status of the last of the three calls.
int name_and_list(tag_t feature, char* feature_name, uf_list_p_t* feature_list)
{
    char* name = nullptr;
    int status =
        report_uf_failure("Failure to ask feature name", UF_MODL_ask_feat_name(feature, &name));
    if (status == 0 && name != nullptr)
        std::snprintf(feature_name, CSG_FEATURE_NAME_SIZE, "%s", name);
    UF_free(name);
    // An operation has one feature list: one already made is added to, never lost.
    if (*feature_list == nullptr) {
        status =
            report_uf_failure("Failure to create feature list", UF_MODL_create_list(feature_list));
        if (status != 0) {
            *feature_list = nullptr;
            return status;
        }
    }
    return report_uf_failure("Failure to add to feature list",
                             UF_MODL_put_list_item(*feature_list, feature));
}

// Step 4: a malloc'd copy of the bodies given, in their order.
int copy_bodies(const Form_Call& c, int* count, tag_t** result)
{
    if (!has_bodies(c)) return 0;
    auto* copy =
        static_cast<tag_t*>(std::malloc(sizeof(tag_t) * static_cast<size_t>(c.body_count)));
    if (copy == nullptr) {
        print_error_message("ERROR : no memory for %d form feature bodies\n", c.body_count);
        return FORM_FAILED;
    }
    std::memcpy(copy, c.bodies, sizeof(tag_t) * static_cast<size_t>(c.body_count));
    *count = c.body_count;
    *result = copy;
    return 0;
}

} // namespace

int wr_form_feature_ug(int code, GCO_Data* slots, int entity_count, int feature_id, int body_count,
                       const tag_t* bodies, Csg_Outcome* summary, char* feature_name,
                       uf_list_p_t* feature_list, int* count, tag_t** result)
{
    *count = 0;
    *result = nullptr;
    const Form_Call c{code, slots, entity_count, feature_id, body_count, bodies, summary};
    int status = 0;
    if (has_bodies(c)) {
        status = report_uf_failure("Failure to set active part",
                                   UF_MODL_active_part(c.bodies[0], NX_ACTIVE_PART_BODY));
    }
    tag_t feature = NULL_TAG;
    status = create_form_feature(c, status, &feature);
    if (feature != NULL_TAG && status == 0)
        status = name_and_list(feature, feature_name, feature_list);
    else
        feature_name[0] = '\0';
    const int copied = copy_bodies(c, count, result);
    return status != 0 ? status : copied;
}
