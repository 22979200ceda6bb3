/*
 * Chooses the NX work layer, reports the outcome of each entity write and records failures in the
 * run status. A failed entity or layer change sets run_status.write_status and nothing here resets
 * it, so one failure marks the whole run.
 */
#include "nx/write/entities/entity_report.h"

#include "gco/store/settings/store_settings.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int LAYER_CYCLE = 256;
constexpr int REPORT_NAME_MAX = 99;
constexpr int NO_VIEW_COLOUR = 2;

int colour_of(tag_t tag, int type)
{
    int displayable = 0;
    UF_OBJ_disp_props_t props;
    // A type that cannot be displayed has no colour to ask for and gets the default without a
    // message. A failed query further down gives the same default but is logged; neither changes
    // the write status.
    if (UF_OBJ_is_type_displayable(type, &displayable) != 0 || !displayable) return NO_VIEW_COLOUR;
    const int s = UF_OBJ_ask_display_properties(tag, &props);
    if (s == 0) return props.color;
    print_error_message("ERROR : Error %d asking for display properties for id %d\n", s,
                        static_cast<int>(tag));
    print_error_message("ERROR : %s\n", nx_fail_text_or_unknown(s).c_str());
    return NO_VIEW_COLOUR;
}

} // namespace

void report_entity_write_ug(int id, tag_t tag, int result, const char* type_text)
{
    const char* text = type_text != nullptr ? type_text : "";
    if (result != 0) {
        print_error_message("ERROR : Error in NX write on gco id %d   type %s\n", id, text);
        // Every entity that fails its write fails the part write, whatever the budget says.
        fail_entity_write();
        return;
    }
    if (tag == NULL_TAG) return;
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    const int colour = colour_of(tag, type);
    char name[NX_OBJECT_NAME_BUFFER] = "";
    int length = 0;
    ask_ent_name_ug(tag, name, &length);
    // The terminator at index 99 leaves at most 99 characters of name in the report line.
    if (length > REPORT_NAME_MAX) name[REPORT_NAME_MAX] = '\0';
    if (length > 0)
        print_write_message("INFO : gco id %d NX id %d Ident %s Type %d Colour %d", id,
                            static_cast<int>(tag), name, type, colour);
    else
        print_write_message("INFO : gco id %d NX id %d No Ident Type %d Colour %d ", id,
                            static_cast<int>(tag), type, colour);
    // Both forms above leave their line open, and this ends it with the entity type.
    print_message_continuation(" ent type %s\n", text);
}

int set_work_layer_ug(int layer)
{
    int target = layer;
    // With no valid base_layer, layer 300 goes to 300 % 256 = 44 when cycle_layer is on and to 256
    // when it is off. A valid base_layer comes before both, and a layer already in range is not
    // changed.
    if (layer < NX_LAYER_MIN || layer > NX_LAYER_MAX) {
        if (base_layer >= NX_LAYER_MIN && base_layer <= NX_LAYER_MAX)
            target = base_layer;
        else if (cycle_layer)
            target = layer % LAYER_CYCLE;
        else
            target = NX_LAYER_MAX;
    }
    const int s = UF_LAYER_set_status(target, NX_LAYER_STATUS_WORK);
    if (s == 0) return 0;
    print_error_message("Error %d setting work layer - %s \n", s,
                        nx_fail_text_or_unknown(s).c_str());
    print_error_message("Objects will appear on incorrect layers\n");
    run_status.write_status = RUN_STATUS_FAILED;
    return s;
}

void fail_entity_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}
