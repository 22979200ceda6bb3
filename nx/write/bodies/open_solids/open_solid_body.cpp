// One kernel body of an open solid made an NX body: its type asked, merged, brought into NX,
// healed, named, coloured, reported and tied back to the ZID faces and edges.
#include <string>

#include "gco/attributes/transform_settings.h"
#include "nx/write/bodies/body_stage.h"
#include "nx/write/bodies/face_tracking.h"
#include "nx/write/bodies/open_solids/open_solid_steps.h"
#include "nx/write/bodies/surface_check.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr const char* HE_ID_ATTRIBUTE = "KWL/HE_ID";

// The body's kernel type into *type: true for a solid or a sheet (a failed enquiry reported).
bool sheet_or_solid(Open_Solid_Write& w, int ps_body, int* type)
{
    int ifail = 0;
    ps_call(ENBYTY, &ps_body, type, &ifail);
    w.status = ifail;
    if (ifail != 0) {
        print_error_message("ERROR : enquiring body type of PS body %d\n", ps_body);
        run_status.write_status = RUN_STATUS_FAILED;
        return false;
    }
    return *type == KI_body_solid || *type == KI_body_sheet;
}

void merge_body(int ps_body)
{
    if (mergen == 0) return;
    int ifail = 0;
    ps_call(MERGEN, &ps_body, &ifail);
    if (ifail == 0)
        print_write_message("INFO : Entities merged via MERGEN on tag %d\n", ps_body);
    else if (ifail != KI_nothing_merged)
        print_error_message("ERROR : %d in MERGEN call for BODY tag %d\n", ifail, ps_body);
}

tag_t make_nx_body(Open_Solid_Write& w, int ps_body)
{
    tag_t body = NULL_TAG;
    w.status = UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(ps_body), &body);
    if (w.status == 0) return body;
    print_error_message("ERROR : creating UG object from PS tag %d\n", ps_body);
    run_status.write_status = RUN_STATUS_FAILED;
    return NULL_TAG;
}

// The open solid's name, "#b" after it from the second body on; "ENT<tag>" when there is none
// or NX refuses it.
void name_body(const Open_Solid_Write& w, int b, tag_t body)
{
    std::string name;
    if (w.has_name) name = b == 0 ? w.name : w.name + "#" + std::to_string(b);
    if (name.empty() || UF_OBJ_set_name(body, name.c_str()) != 0) set_ent_name_ug(body);
}

void report_body(Open_Solid_Write& w, int b, tag_t body, int type)
{
    char name[NX_OBJECT_NAME_BUFFER] = "";
    int length = 0;
    ask_ent_name_ug(body, name, &length);
    UF_OBJ_disp_props_t props;
    w.status = UF_OBJ_ask_display_properties(body, &props);
    if (type == KI_body_sheet)
        print_write_message("INFO : Body %d : Tag %d : Type SHEET BODY : Ident %s : Colour %d \n",
                            b + 1, static_cast<int>(body), name, props.color);
    else
        print_write_message("INFO : Body %d : Tag %d : Type SOLID BODY : Ident %s : Colour %d \n",
                            b + 1, static_cast<int>(body), name, props.color);
}

// The faces and edges tied to the ZID ones, and their surfaces checked.
void track_body(const Open_Solid_Write& w, tag_t body)
{
    int definition = 0;
    const bool labelled = find_attribute_type_ps(HE_ID_ATTRIBUTE, &definition) == 0;
    if (labelled || nx_write_settings.write_names != 0)
        track_body_faces_edges_ug(body, definition, w.id, w.slots, w.lowest, w.highest);
    if (surf_check != 0) check_body_surfaces_ug(body, w.slots, w.id, w.count);
}

} // namespace

void write_open_solid_body(Open_Solid_Write& w, int b)
{
    const int ps_body = w.ps_bodies[b];
    extra_save("INFO : Saving PS into NX - saving...\n");
    int type = 0;
    if (!sheet_or_solid(w, ps_body, &type)) return;
    merge_body(ps_body);
    const tag_t body = make_nx_body(w, ps_body);
    if (body == NULL_TAG) return;
    w.nx_bodies[b] = body;
    if (nocheck != 0 && nx_write_settings.heal_nx != 0)
        heal_imported_body_ug(body, w.heal_tolerance);
    if (w.first == NULL_TAG) w.first = body;
    name_body(w, b, body);
    colour_open_solid_body(w, body);
    report_body(w, b, body, type);
    if (w.tracking) track_body(w, body);
}
