// A thickened sheet into an offset primitive (12) of the sheet body's open solid, read through
// the kernel unless an earlier read left it in the block; a SUBDIVIDE_FACE feature read for its
// faces and parameters only (it changes no shape the history carries).
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/features/blend_reading.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/form_features/face_operation_reading.h"
#include "nx/read/form_features/face_operations.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "runtime/messages.h"

namespace {

// What the two readers answer where the history has no other word for it: the feature was not
// made into anything, yet the body's history goes on (counted as read in part).
constexpr int FACE_FEATURE_NOT_MADE = FEATURE_READ_PARTLY;

// The faces of the FACE_REF references read as the primitive's faces would be; the ids are not
// kept (reading them keeps the faces' slots for later features). None alone.
void read_face_references(Face_Read* r, Face_References& refs)
{
    if (r->alone) return;
    Face_Lists faces;
    read_reference_faces(r, refs, FACE_REF, false, &faces);
    FEAT_TRACE("<FEAT> -   num_parent_faces = %d\n", static_cast<int>(faces.ids.size()));
}

// ---- Thickened sheets.

struct Offsets {
    tag_t sheet = NULL_TAG;
    double values[2] = {0.0, 0.0};
    std::string texts[2];
};

// One offset: its value from NX's text, the text the expression's when the feature has it.
void check_offset(const Nx_Array<tag_t>& exps, int k, Offsets* o)
{
    static constexpr Expression_Check checks[2] = {
        {0, "Offset 1", "Failure to ask expression 0 string", "Failure to ask expression 0 value",
         0.0},
        {1, "Offset 2", "Failure to ask expression 1 string", "Failure to ask expression 1 value",
         0.0}};
    // A feature with fewer expressions keeps NX's parameter text for this offset.
    if (k >= exps.count) return;
    Expression_Check check = checks[k];
    check.value = o->values[k];
    check_blend_expression(exps.data[k], check, &o->texts[k]);
}

// NX's parameters with the texts of the feature's expressions; false when NX cannot give them.
bool read_offsets(tag_t feature, Offsets* o)
{
    char* texts[2] = {nullptr, nullptr};
    const int status = UF_MODL_ask_thicken_sheet_parms(feature, &o->sheet, &texts[0], &texts[1]);
    for (int k = 0; k < 2; ++k) {
        o->values[k] = evaluate_parameter_expression(texts[k]);
        o->texts[k] = text_or_none(texts[k]);
        UF_free(texts[k]);
    }
    if (report_uf_failure("UF_MODL_ask_thicken_sheet_parms", status) != 0) {
        print_debug_message("<FEAT> - Error obtaining THICKEN_SHEET parameters for entity %d\n",
                            as_int(feature));
        return false;
    }
    Nx_Array<tag_t> exps;
    ask_blend_expressions(feature, &exps);
    check_offset(exps, 0, o);
    check_offset(exps, 1, o);
    FEAT_TRACE("<FEAT> -   Thicken sheet_tag = %d\n", as_int(o->sheet));
    FEAT_TRACE("<FEAT> -    Offset1 = %s Value %f Offset2 = %s Value %f\n", o->texts[0].c_str(),
               o->values[0], o->texts[1].c_str(), o->values[1]);
    return true;
}

int sheet_slot(const Face_Read& r, tag_t sheet)
{
    for (int id = 0; id < *r.num_ents; ++id)
        if (r.slots[id].he_id == as_int(sheet)) return id;
    return -1;
}

// The sheet body's slot, read through the kernel when no slot has it (one slot kept free for
// the primitive); -1 without one.
int find_or_read_sheet(const Face_Read& r, tag_t sheet, int* ps_status, int colour)
{
    int id = sheet_slot(r, sheet);
    if (id >= 0) return id;
    print_debug_message("<FEAT> -     processing sheet body_id (%d) into gco\n", as_int(sheet));
    int status = 0;
    RD_ps_solid_UG(sheet, r.layer, r.slots, r.capacity - 1, r.num_ents,
                   ps_status != nullptr ? ps_status : &status, colour);
    print_debug_message("<FEAT> -     Finished processing sheet body_id (%d)\n", as_int(sheet));
    return sheet_slot(r, sheet);
}

// The surface of the open solid's first face, or 0.
int first_face_surface(const Face_Read& r, const GCO_Brep& brep, tag_t sheet)
{
    const int faces = brep.nshells > 0 && brep.nfaces != nullptr ? brep.nfaces[0] : 0;
    const int face = faces > 0 && brep.faceid != nullptr ? brep.faceid[0] : -1;
    print_debug_message("<FEAT> - %d faces in sheet body (tag %d)\n", faces, as_int(sheet));
    const GCO_Data* s = face >= 0 && face < *r.num_ents ? &r.slots[face] : nullptr;
    const int surface = s != nullptr && s->header != nullptr && s->entity != nullptr &&
                                s->header->entity_type == GCO_FACE
                            ? static_cast<const GCO_Face*>(s->entity)->surfid
                            : 0;
    print_debug_message("<FEAT> - faceid %d, surf %d\n", face, surface);
    return surface;
}

// The sheet's slot when it holds an open solid with a surface; -1 (the error written) else.
int check_sheet_slot(const Face_Read& r, int id, tag_t sheet)
{
    const GCO_Data* s = id >= 0 ? &r.slots[id] : nullptr;
    const int type = s != nullptr && s->header != nullptr ? s->header->entity_type : 0;
    if (type != GCO_OPEN_SOLID || s->entity == nullptr) {
        print_debug_message("<FEAT> - ERROR - invalid type (%d) for sheet tag %d\n", type,
                            as_int(sheet));
        return -1;
    }
    if (!r.alone) r.rec->gco_id = id;
    if (first_face_surface(r, *static_cast<const GCO_Brep*>(s->entity), sheet) <= 0) {
        print_debug_message("<FEAT> - ERROR - unable to find surface for sheet tag %d\n",
                            as_int(sheet));
        return -1;
    }
    return id;
}

void free_offset(void* record)
{
    auto* offset = static_cast<GCO_Pofst*>(record);
    free_pofst(&offset);
}

bool make_offset(const Face_Read& r, int sheet, const Offsets& o)
{
    FEAT_TRACE("<FEAT> -    creating offset prim at gco id %d\n", *r.num_ents);
    Blend_Info info;
    if (info.info == nullptr) return false;
    GCO_Pofst* offset =
        create_pofst(GCO_FEATURE_FULL, info.info, sheet, {o.values[0], o.texts[0].c_str()},
                     {o.values[1], o.texts[1].c_str()});
    if (!place_face_primitive(r, PSOL_OFFSET, offset, free_offset)) return false;
    r.slots[sheet].header->usage = DRAFT_USAGE_SERVING;
    return true;
}

} // namespace

int read_thicken_sheet_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                               GCO_Data* slots, int capacity, int* num_ents, int* ps_status,
                               int colour)
{
    Face_Read r;
    int result = FEATURE_READ_FAILED;
    if (!start_face_read("thicken sheet", feature, layer, idx, feat, count, slots, capacity,
                         num_ents, &r, &result))
        return result;
    // References: the sheet's faces.
    Face_References refs;
    if (ask_face_references(&r, &refs) != 0 || refs.count() == 0) {
        print_debug_message("<FEAT> - Error getting parent sheet body tag for THICKEN_SHEET\n");
        return FACE_FEATURE_NOT_MADE;
    }
    read_face_references(&r, refs);
    // Parameters: the sheet and two offsets. A feature not read is given up as the others are.
    Offsets offsets;
    if (!read_offsets(feature, &offsets)) return face_read_skipped(r);
    if (!r.alone) {
        uf_list_p_t list = nullptr;
        roll_back(&r, &list);
        undo_rollback(&r, &list);
    }
    // The sheet body's open solid.
    const int sheet =
        check_sheet_slot(r, find_or_read_sheet(r, offsets.sheet, ps_status, colour), offsets.sheet);
    if (sheet < 0) return FACE_FEATURE_NOT_MADE;
    if (!make_offset(r, sheet, offsets)) return face_read_skipped(r);
    return FEATURE_READ;
}

namespace {

// ---- Subdivided faces.

// NX's face, curves and projection, traced; false when NX cannot give them.
bool trace_subdivision(tag_t feature)
{
    tag_t face = NULL_TAG;
    Nx_Array<tag_t> curves;
    int projection_type = 0;
    double projection[3] = {0, 0, 0};
    if (report_uf_failure("UF_MODL_ask_subdiv_face_parms",
                          UF_MODL_ask_subdiv_face_parms(feature, &face, &curves.data, &curves.count,
                                                        &projection_type, projection)) != 0) {
        print_debug_message("<FEAT> - Error obtaining SUBDIVIDE_FACE parameters for entity %d\n",
                            as_int(feature));
        return false;
    }
    if (!nx_reader_environment.debug) return true;
    print_debug_message("<FEAT> -   face_tag = %d, proj_type = %d proj_vec = (%f %f %f)\n",
                        as_int(face), projection_type, projection[0], projection[1], projection[2]);
    const int n = curves.data != nullptr && curves.count > 0 ? curves.count : 0;
    print_debug_message("<FEAT> -  No. of curves = %d\n", n);
    for (int k = 0; k < n; ++k)
        print_debug_message("<FEAT> -  curve tag %d = %d\n", k, as_int(curves.data[k]));
    return true;
}

} // namespace

// The feature never rolls the model back, so its undo step has nothing of its own to bring
// back: a feature still marked suppressed is left to the driver, which restores what it changed.
int read_subdivide_face_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                                GCO_Data* slots, int capacity, int* num_ents)
{
    Face_Read r;
    int result = FEATURE_READ_FAILED;
    if (!init_face_read("subdivide face", feature, layer, idx, feat, count, slots, capacity,
                        num_ents, &r, &result))
        return result;
    Face_References refs;
    if (ask_face_references(&r, &refs) != 0 || refs.count() == 0) {
        print_debug_message("<FEAT> - Error getting parent refs for SUBDIVIDE_FACE\n");
        return FACE_FEATURE_NOT_MADE;
    }
    read_face_references(&r, refs);
    trace_subdivision(feature);
    return FEATURE_READ;
}
