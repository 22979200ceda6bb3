// The primitive writer: a feature primitive operand of a CSG operation built in the work part by
// the route of its kind, its kernel body (if any) made an NX body, and its results walked into
// bodies (primitive_writer_walk.cpp).
#include <cstdio>
#include <cstdlib>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/features/primitives.h"
#include "nx/write/features/primitives/primitive_writer_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

int fail_primitive(int status)
{
    print_error_message("ERROR : Primitive solid entity write failed\n");
    run_status.write_status = RUN_STATUS_FAILED;
    return status;
}

// The operand's slot when it is a primitive solid; false (reported) otherwise.
bool locate_primitive(Primitive_Build& b)
{
    if (b.operand != 0 && b.operand != 1) {
        print_error_message("ERROR : primitive operand %d is neither 0 nor 1\n", b.operand);
        return false;
    }
    b.id = b.record->operands[b.operand];
    const GCO_Data* slot = b.id > 0 && b.id < *b.entity_count ? &b.slots[b.id] : nullptr;
    if (slot == nullptr || slot->header == nullptr || slot->header->entity_type != GCO_PSOL ||
        slot->entity == nullptr) {
        print_error_message("ERROR : gco id %d is not a primitive solid\n", b.id);
        return false;
    }
    b.psol = static_cast<const GCO_Psol*>(slot->entity);
    return true;
}

// The NX colour of the primitive's COLOUR attribute; 0 (no colouring) without one.
int primitive_colour(const GCO_Data* slots, int id)
{
    int kind = 0, value = 0;
    if (get_colour_attribute(slots, id, &kind, &value) != 0) return 0;
    if (kind == NX_COLOUR_KIND_NX) return value;
    int colour = 0;
    map_catia_colour(kind, value, &colour);
    return colour;
}

void copy_label(char* label, const char* text)
{
    std::snprintf(label, CSG_LABEL_SIZE, "%s", text);
}

// The kind's route, after its sketch conversion under smart_sketch; the label of what ran.
int run_route(Primitive_Build& b, const Primitive_Row& row, char* label)
{
    const int kind = b.psol->prim_type;
    if (row.label == nullptr) {
        print_error_message("ERROR : unsupported primitive %d\n", kind);
        return -1;
    }
    const bool has_record =
        kind == PSOL_VOLUME || kind == PSOL_ISOL || b.psol->prim.record != nullptr;
    if (row.route != nullptr && !has_record) {
        print_error_message("ERROR : primitive %d of kind %d has no data\n", b.id, kind);
        return -1;
    }
    if (row.conversion != nullptr && nx_write_settings.smart_sketch != 0) {
        const int converted = row.conversion(kind, b.slots[b.id], &b.single);
        copy_label(label, row.conversion_label);
        if (converted == 0) return 0;
        b.single = NULL_TAG; // the direct creator takes over
    }
    const int status = row.route != nullptr ? row.route(b) : 0;
    copy_label(label, row.label);
    return status;
}

// A kernel body made an NX body in place of its kernel tag. 0 or -1 (reported).
int adopt_kernel_body(Primitive_Build& b)
{
    if (b.parasolid == 0 || b.single == NULL_TAG) return 0;
    tag_t body = NULL_TAG;
    const int status = report_uf_failure("Creating UG object from PS body",
                                         UF_PS_create_obj_from_ps_tag(b.single, &body));
    b.single = status == 0 ? body : NULL_TAG;
    return status == 0 ? 0 : -1;
}

} // namespace

int wr_primitive_ug(GCO_Data* slots, int* entity_count, Csg_Operation_Record* record, int operand,
                    char* label, char* feature_name, int* count, tag_t** tags)
{
    if (count == nullptr || tags == nullptr || slots == nullptr || entity_count == nullptr ||
        record == nullptr || label == nullptr || feature_name == nullptr)
        return fail_primitive(-1);
    *count = 0;
    *tags = nullptr;
    feature_name[0] = '\0';
    Primitive_Build b;
    b.slots = slots;
    b.entity_count = entity_count;
    b.record = record;
    b.operand = operand;
    if (!locate_primitive(b)) return fail_primitive(-1);
    const int colour = primitive_colour(slots, b.id);

    int status = run_route(b, primitive_row(b.psol->prim_type), label);
    if (status == 0) status = adopt_kernel_body(b);
    if (status != 0) {
        std::free(b.list);
        return fail_primitive(status);
    }
    const bool single = b.single != NULL_TAG;
    const tag_t* results = single ? &b.single : b.list;
    const int result_count = single ? 1 : (b.list != nullptr ? b.list_count : 0);
    status = collect_primitive_bodies_ug(results, result_count, colour, record, operand,
                                         feature_name, count, tags);
    std::free(b.list);
    return status;
}
