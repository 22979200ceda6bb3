// The operands of a CSG solid's operations written as NX bodies, by the kind of entity each
// names: surfaces and sheets through the kernel, planes, open solids, primitives, dittos,
// transforms and instances.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/csg_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "nx/write/bodies/open_solid_writer.h"
#include "nx/write/entities/surfaces.h"
#include "nx/write/features/csg/csg_solid_steps.h"
#include "nx/write/features/component_bodies.h"
#include "nx/write/features/instances.h"
#include "nx/write/features/primitives.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/geometry/ps_sheets.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Turns one operand reference of an operation record into a UF list of body tags.
// write_csg_operand sorts references into none, an earlier result and a model entity; the last
// goes through write_by_kind to the route for its entity type. A route fills an Operand_Write with
// tags, a status and a label, and list_operand_bodies then puts the tags into the record's body
// list. Instances also share state through Csg_Solid_Write: the second operand uses the location
// the first one stored, so operand 0 has to be written before operand 1.
constexpr const char* PS_SHEET_CONTEXT = "Creating UG object from PS sheet";

// What a route gave: its tags (a single-tag route gives one, 0 meaning none), status, label and
// feature name.
struct Operand_Write {
    // Null tags do not get in, since take_single filters them; an empty vector with status 0 still
    // gives the operand a list, an empty one.
    std::vector<tag_t> tags;
    int status = 0;
    // Points at the caller's buffer, which must hold CSG_LABEL_SIZE characters. The text outlives
    // this struct, so a failed write can still be named in the error message.
    char* label;
    char feature_name[CSG_FEATURE_NAME_SIZE] = "";
};

void set_label(Operand_Write& o, const char* text)
{
    std::snprintf(o.label, CSG_LABEL_SIZE, "%s", text);
}

void take_single(Operand_Write& o, tag_t tag)
{
    if (tag != NULL_TAG) o.tags.push_back(tag);
}

// A route that hands back a malloc'd array: its tags taken, the array freed.
void take_array(Operand_Write& o, int count, tag_t* tags)
{
    // With count 3 and tags 71, 0, 73 the operand gets 71 and 73. A null array skips the loop, and
    // free accepts it.
    for (int j = 0; j < count && tags != nullptr; ++j) take_single(o, tags[j]);
    std::free(tags);
}

// Both senses count as a split, so the answer stays the same after write_analytic has swapped the
// code in the record.
bool is_split(int code)
{
    return code == CSG_SPLIT_POSITIVE || code == CSG_SPLIT_NEGATIVE;
}

// A kernel body made into an NX body in a partition of its own.
int new_partition()
{
    tag_t partition = NULL_TAG;
    const int s = report_uf_failure("Failure to create Parasolid partition",
                                    UF_PS_create_partition(&partition));
    if (s != 0) return s;
    return report_uf_failure("Failure to set Parasolid partition",
                             UF_PS_set_current_partition(partition));
}

// The merge does not decide whether the body is used: ifail ends here and does not reach the
// operand's status. KI_nothing_merged is an ordinary outcome and prints nothing.
void merge_kernel_body(int body)
{
    int ifail = 0;
    MERGEN(&body, &ifail);
    if (ifail == 0)
        print_write_message("INFO : Entities merged via MERGEN on tag %d\n", body);
    else if (ifail != KI_nothing_merged)
        print_error_message("ERROR : %d in MERGEN call for BODY tag %d\n", ifail, body);
}

int kernel_body_object(int body, tag_t* tag)
{
    return report_uf_failure(PS_SHEET_CONTEXT,
                             UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(body), tag));
}

void write_psurface(Csg_Solid_Write& w, const Csg_Operation_Record& r, int id, Operand_Write& o)
{
    set_label(o, "Psurface");
    GCO_Block view{w.slots, w.entity_count, w.entity_count, 0};
    // The sides are extended before the sheet is made, because create_ps_sheet_body works from the
    // same slots. The length is in millimetres and is divided by units_factor: with a factor of
    // 10, a length of 50 would become 5.
    if (is_split(r.operation))
        extend_psurface_sides(&view, id, CSG_SPLIT_SURFACE_EXTENSION_MM / units_factor);
    // The partition must be current before the kernel is asked for a body; if that fails, the
    // operand ends without tags.
    if ((o.status = new_partition()) != 0) return;
    int body = 0;
    o.status = report_uf_failure(PS_SHEET_CONTEXT, create_ps_sheet_body(&view, id, &body));
    // Status 0 without a body is not treated as an error: the operand then gets an empty list.
    if (o.status != 0 || body <= 0) return;
    merge_kernel_body(body);
    tag_t tag = NULL_TAG;
    o.status = kernel_body_object(body, &tag);
    take_single(o, tag);
}

// A sphere or torus sheet: seen from the other side, so a split by it cuts the other way.
void write_analytic(Csg_Solid_Write& w, Csg_Operation_Record& r, int id, int type, Operand_Write& o)
{
    set_label(o, type == GCO_SPHERE ? "Spherical surface" : "Toroidal surface");
    GCO_Block view{w.slots, w.entity_count, w.entity_count, 0};
    if ((o.status = new_partition()) != 0) return;
    int body = 0;
    o.status = report_uf_failure(PS_SHEET_CONTEXT, create_ps_analytic_sheet_body(&view, id, &body));
    if (o.status == 0 && body > 0) {
        tag_t tag = NULL_TAG;
        o.status = kernel_body_object(body, &tag);
        take_single(o, tag);
    }
    // The code is swapped in the record, not in the solid's own operations, and only after a good
    // write. The runner is given this record later, so a CSG_SPLIT_POSITIVE by one sphere reaches
    // it as CSG_SPLIT_NEGATIVE; codes other than the two splits pass unchanged.
    if (o.status != 0) return;
    if (r.operation == CSG_SPLIT_POSITIVE)
        r.operation = CSG_SPLIT_NEGATIVE;
    else if (r.operation == CSG_SPLIT_NEGATIVE)
        r.operation = CSG_SPLIT_POSITIVE;
}

void write_instance(Csg_Solid_Write& w, int i, int k, int id, Operand_Write& o)
{
    Csg_Operation_Record& r = w.records[static_cast<size_t>(i)];
    // Operand 0 yields no body: it finds which operation and operand hold the feature and leaves
    // that in w for operand 1.
    if (k == 0) {
        set_label(o, "Instanced Feature");
        o.status =
            find_instanced_feature(w.slots, w.id, id, i, &w.located_operation, &w.located_operand);
        return;
    }
    set_label(o, "Instance");
    // Only a location this operation found may be used.
    if (w.located_operation < 0 || w.located_operation >= i || w.located_operand < 0 ||
        w.located_operand > 1) {
        print_error_message("ERROR : no instanced feature located for operation %d\n", i + 1);
        o.status = -1;
        return;
    }
    // At operation index 4, a location of operation 2, operand 1 picks feature_lists[1] of
    // records[2]. Index 4 itself was refused above, as its record is still being filled.
    const Csg_Operation_Record& found = w.records[static_cast<size_t>(w.located_operation)];
    tag_t tag = NULL_TAG;
    o.status = wr_instance_ug(w.slots, w.entity_count, &r, found.feature_lists[w.located_operand],
                              o.feature_name, &tag);
    take_single(o, tag);
}

void write_feature_primitive(Csg_Solid_Write& w, int i, int k, int id, Operand_Write& o)
{
    Csg_Operation_Record& r = w.records[static_cast<size_t>(i)];
    // These stay 0 and null on the instance route, which stores its tag in o itself, so take_array
    // at the end adds nothing.
    int n = 0;
    tag_t* tags = nullptr;
    if (r.operation == CSG_TRANSFORM) {
        set_label(o, "Transform");
        // Both operand ids go in together, so a ditto that was passed over as operand 0 is handled
        // here when operand 1 is a GCO_PSOL.
        o.status = wr_transform_ug(w.part_name, w.slots, w.entity_count, r.operands[0],
                                   r.operands[1], &n, &tags);
    } else if (r.operation == CSG_INSTANCE) {
        write_instance(w, i, k, id, o);
    } else {
        // The count is passed by pointer; the local copy keeps w.entity_count unchanged whatever
        // is written through it.
        int entities = w.entity_count;
        o.status = wr_primitive_ug(w.slots, &entities, &r, k, o.label, o.feature_name, &n, &tags);
    }
    take_array(o, n, tags);
}

void write_ditto(Csg_Solid_Write& w, const Csg_Operation_Record& r, int k, int id, Operand_Write& o)
{
    set_label(o, "Macroprimitive");
    // The transform builds the ditto's bodies when it meets its second operand.
    if (r.operation == CSG_TRANSFORM && k == 0) return;
    int n = 0;
    tag_t* tags = nullptr;
    o.status = wr_macroprimitive_ug(w.part_name, w.slots, w.entity_count, id, &n, &tags);
    take_array(o, n, tags);
}

// The slot must exist and have a header, which write_csg_operand checks first. The record is not
// const here because the analytic route may change its operation code.
void write_by_kind(Csg_Solid_Write& w, int i, int k, int id, Operand_Write& o)
{
    Csg_Operation_Record& r = w.records[static_cast<size_t>(i)];
    const int type = w.slots[id].header->entity_type;
    tag_t tag = NULL_TAG;
    switch (type) {
    case GCO_PSURFACE: write_psurface(w, r, id, o); return;
    case GCO_PLANE:
        set_label(o, "Plane");
        o.status = create_plane_ug(static_cast<const GCO_Plane*>(w.slots[id].entity), &tag);
        take_single(o, tag);
        return;
    case GCO_OPEN_SOLID:
        set_label(o, "Sheet body");
        o.status = wr_open_solid_ug(w.slots, w.entity_count, id, &tag);
        take_single(o, tag);
        return;
    case GCO_PSOL: write_feature_primitive(w, i, k, id, o); return;
    case GCO_SPHERE:
    case GCO_TORUS: write_analytic(w, r, id, type, o); return;
    case GCO_DITTO: write_ditto(w, r, k, id, o); return;
    default:
        print_error_message("ERROR : unsupported entity in CSG \n");
        set_label(o, "");
        return;
    }
}

// The route's tags as the operand's new body list, with the line that lists them.
int list_operand_bodies(Csg_Solid_Write& w, int id, const Operand_Write& o, uf_list_p_t* list)
{
    if (const int s =
            report_uf_failure("Failure to create body tag list", UF_MODL_create_list(list));
        s != 0) {
        *list = nullptr;
        return s;
    }
    print_write_message("INFO : Gco id %d Origid %d UG tags", id, w.slots[id].he_id);
    for (tag_t t : o.tags) {
        if (const int s = report_uf_failure("Failure to add to body tag list",
                                            UF_MODL_put_list_item(*list, t));
            s != 0)
            return s;
        print_message_continuation(" %d", t);
    }
    const bool named = o.feature_name[0] != '\0';
    print_message_continuation(" %s%s %s\n", named ? " Name " : "", o.feature_name, o.label);
    return 0;
}

} // namespace

int write_csg_operand(Csg_Solid_Write& w, int i, int k, char* label)
{
    Csg_Operation_Record& r = w.records[static_cast<size_t>(i)];
    // Zero means no operand, -n means the result of operation n counted from 1, and a positive
    // number is a slot index in the model.
    const int reference = r.operands[k];
    label[0] = '\0';
    if (reference == 0) return 0;
    if (reference < 0) {
        // An operation not yet run has no results list: the runner refuses the reference.
        const int n = -reference;
        // Reference -3 takes result_lists[2], provided i is at least 3. The pointer is shared, not
        // copied: the record and result_lists then name the same list, which matters to whoever
        // frees them.
        if (n - 1 < i) r.body_lists[k] = w.result_lists[static_cast<size_t>(n - 1)];
        return 0;
    }
    if (reference >= w.entity_count || w.slots[reference].header == nullptr) {
        print_error_message("ERROR : CSG operand gco id %d is not in the model\n", reference);
        return -1;
    }
    Operand_Write o{{}, 0, label};
    write_by_kind(w, i, k, reference, o);
    // A failed route returns before a list is made, so tags it had already gathered are not
    // listed.
    if (o.status != 0) return o.status;
    const int s = list_operand_bodies(w, reference, o, &r.body_lists[k]);
    // Sends run_operation to fail_on_list, which keeps the status whatever filefail says; an
    // entity that could not be written goes to fail_on_operand instead.
    if (s != 0) w.list_failure = true;
    return s;
}
