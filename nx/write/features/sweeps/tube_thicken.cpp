// Pipes as NX tubes along their guide curves, and offsets as thickened sheets of their base face's
// open solid or their surface. Either failing sends the primitive to the kernel bridge.
#include <cstdlib>
#include <vector>

#include "gco/features/feature_slots.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "nx/write/bodies/open_solid_writer.h"
#include "nx/write/entities/curve_entity.h"
#include "nx/write/entities/entity_writers.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/features/sweeps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double DIAMETER_PER_RADIUS = 2.0;
constexpr int BLANKED = 1;

void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

const GCO_Data* slot_in(const GCO_Data* slots, int count, int id)
{
    return id > 0 && feature_slot_type(slots, count, id) >= 0 ? &slots[id] : nullptr;
}

// The primitive's record of the kind; null (reported) for anything else.
const GCO_Psol* primitive_of(const GCO_Data* slots, int count, int id, int kind)
{
    const auto* psol =
        id > 0 ? feature_record<const GCO_Psol>(slots, count, id, GCO_PSOL) : nullptr;
    if (psol == nullptr || psol->prim_type != kind || psol->prim.record == nullptr) {
        print_error_message("ERROR : gco id %d is no primitive of kind %d\n", id, kind);
        return nullptr;
    }
    return psol;
}

// One tube: the path, the guide curves written into it and the tube's parameters.
struct Tube_Build {
    GCO_Data* slots = nullptr;
    int count = 0;
    const GCO_Ppipe* pipe = nullptr;
    uf_list_p_t path = nullptr;
    uf_list_p_t features = nullptr;
    std::vector<tag_t> guides;
    char* diameters[2] = {nullptr, nullptr};
};

// Every guide written and listed; the status of the last that failed.
int write_guides(Tube_Build& t)
{
    int result = 0;
    for (int i = 0; i < t.pipe->num_curves; ++i) {
        const int id = t.pipe->curve_ids[i];
        const GCO_Data* slot = slot_in(t.slots, t.count, id);
        tag_t curve = NULL_TAG;
        const int status = slot != nullptr ? wr_curve_entity_ug(*slot, &curve) : -1;
        if (status != 0 || curve == NULL_TAG) {
            print_error_message("ERROR : guide curve %d (gco id %d) of the tube not written\n", i,
                                id);
            result = status != 0 ? status : -1;
            continue;
        }
        t.guides.push_back(curve);
        if (nx_write_environment.debug) {
            print_debug_message("<FEAT> - Guide curve %d - tag id %d\n", i,
                                static_cast<int>(curve));
            set_ent_name_ug(curve);
        }
        const int listed =
            report_uf_failure("adding guide curve to list", UF_MODL_put_list_item(t.path, curve));
        if (listed != 0) result = listed;
    }
    return result;
}

// The diameters as expressions NX names; the scratch expressions go at once, the texts
// making them anew in the tube.
int make_diameters(Tube_Build& t)
{
    t.diameters[0] = create_multiplied_expression_ug(t.pipe->outer_radius_exp, t.pipe->outer_radius,
                                                     DIAMETER_PER_RADIUS);
    t.diameters[1] = create_multiplied_expression_ug(t.pipe->inner_radius_exp, t.pipe->inner_radius,
                                                     DIAMETER_PER_RADIUS);
    delete_expression_ug(t.diameters[0]);
    delete_expression_ug(t.diameters[1]);
    if (t.diameters[0] != nullptr && t.diameters[1] != nullptr) return 0;
    print_error_message("ERROR : no diameter expressions for Tube/Cable\n");
    fail_write();
    return -1;
}

// The one tube's body when it is a solid. A sheet is deleted (-1: the kernel's pipe);
// more than one tube is reported and gives no body (0).
int take_tube_body(Tube_Build& t, tag_t* tag)
{
    int n = 0;
    int status =
        report_uf_failure("UF_MODL_ask_list_count", UF_MODL_ask_list_count(t.features, &n));
    if (status == 0 && n >= 2) {
        print_error_message("ERROR : more than 1 Extruded solid created\n");
        fail_write();
        return 0;
    }
    tag_t feature = NULL_TAG, body = NULL_TAG;
    int type = 0;
    if (status == 0)
        status = report_uf_failure("UF_MODL_ask_list_item",
                                   UF_MODL_ask_list_item(t.features, 0, &feature));
    if (status == 0)
        status =
            report_uf_failure("Failure to ask feature body", UF_MODL_ask_feat_body(feature, &body));
    if (status == 0)
        status = report_uf_failure("Failure to ask feature body type",
                                   UF_MODL_ask_body_type(body, &type));
    if (status != 0) {
        fail_write();
        return status;
    }
    if (type == NX_BODY_TYPE_SOLID) {
        *tag = body;
        return 0;
    }
    print_error_message("ERROR : Sheet body created as Tube/Cable Feature\n");
    print_error_message("ERROR : Tube/Cable primitive processing will be used for this feature\n");
    // The sheet goes with its feature: the feature alone would leave it beside the kernel pipe.
    report_uf_failure("Failure to delete sheet body Tube/Cable feature",
                      UF_OBJ_delete_object(body));
    fail_write();
    return -1;
}

// The tube and its body.
int make_tube(Tube_Build& t, tag_t* tag)
{
    const int status = UF_MODL_create_tube(t.path, t.diameters, UF_NULLSIGN, &t.features);
    if (status != 0) {
        report_uf_failure("UF_MODL_create_tube", status);
        report_uf_failure("Creating Tube/Cable", status);
        fail_write();
        return status;
    }
    return take_tube_body(t, tag);
}

void release_tube(Tube_Build& t)
{
    UF_free(t.diameters[0]);
    UF_free(t.diameters[1]);
    if (t.path != nullptr) UF_MODL_delete_list(&t.path);
    if (t.features != nullptr) UF_MODL_delete_list(&t.features);
}

// The sheet to thicken: the base's, written here. 0, the writer's status, or -1 for
// a base that gives no sheet (nothing asked of NX).
int base_sheet(GCO_Data* slots, int count, int base, tag_t* sheet)
{
    const GCO_Data* s = slot_in(slots, count, base);
    const int type = s != nullptr ? s->header->entity_type : static_cast<int>(GCO_EMPTY);
    if (type == GCO_FACE) {
        const int solid = static_cast<const GCO_Face*>(s->entity)->solid;
        if (slot_in(slots, count, solid) != nullptr)
            return wr_open_solid_ug(slots, count, solid, sheet);
    } else if (type == GCO_OPEN_SOLID) {
        return wr_open_solid_ug(slots, count, base, sheet);
    } else if (type == GCO_PSURFACE) {
        return create_bsurf_ug(slots, count, base, static_cast<const GCO_Psurface*>(s->entity),
                               sheet);
    }
    print_error_message("ERROR : offset base gco id %d gives no sheet to thicken\n", base);
    return -1;
}

} // namespace

int create_tube_feature_ug(GCO_Data* slots, int* entity_count, int id, tag_t* tag)
{
    if (tag == nullptr || entity_count == nullptr) return -1;
    *tag = NULL_TAG;
    const GCO_Psol* psol = primitive_of(slots, *entity_count, id, PSOL_PIPE);
    if (psol == nullptr) return -1;
    Tube_Build t;
    t.slots = slots;
    t.count = *entity_count;
    t.pipe = psol->prim.ppipe;
    if (t.pipe->num_curves < 1 || t.pipe->curve_ids == nullptr) {
        print_error_message("ERROR : pipe primitive %d has no guide curves\n", id);
        return -1;
    }
    // Phase 1: the path of guide curves.
    int status =
        report_uf_failure("Failure to create tube path list", UF_MODL_create_list(&t.path));
    if (status == 0) status = write_guides(t);
    if (status != 0) {
        release_tube(t); // the guides written stay, unblanked: they show what was reached
        return status;
    }
    // Phase 2: the tube, its body, and the guides blanked.
    status = make_diameters(t);
    if (status == 0) status = make_tube(t, tag);
    for (tag_t guide : t.guides) UF_OBJ_set_blank_status(guide, BLANKED);
    release_tube(t);
    return status;
}

int create_thicken_feature_ug(GCO_Data* slots, int* entity_count, int id, tag_t* tag)
{
    if (tag == nullptr || entity_count == nullptr) return -1;
    *tag = NULL_TAG;
    const GCO_Psol* psol = primitive_of(slots, *entity_count, id, PSOL_OFFSET);
    if (psol == nullptr) return -1;
    const GCO_Pofst* offset = psol->prim.pofst;
    tag_t sheet = NULL_TAG;
    if (const int status = base_sheet(slots, *entity_count, offset->ref_id, &sheet); status != 0)
        return status;
    char* first = make_expression_string_ug(offset->offset1_exp, offset->offset1);
    char* second = make_expression_string_ug(offset->offset2_exp, offset->offset2);
    int status = -1;
    if (first != nullptr && second != nullptr)
        status =
            report_uf_failure("Failure to create thicken sheet feature",
                              UF_MODL_create_thicken_sheet(sheet, first, second, UF_NULLSIGN, tag));
    std::free(first);
    std::free(second);
    if (status != 0) {
        // The kernel's offset takes over: the sheet would stay in the part beside its body.
        *tag = NULL_TAG;
        report_uf_failure("Failure to delete sheet body", UF_OBJ_delete_object(sheet));
    }
    return status;
}
