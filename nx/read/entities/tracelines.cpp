// Trace lines whose shape is a spline, as one pcurve each.
#include <cstdio>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/display_props.h"
#include "nx/read/entities/datum_slots.h"
#include "nx/read/entities/datums.h"
#include "nx/read/reader_environment.h"
#include "nx/read/wireframe.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// What the trace line shows and how, before its curve is read.
struct Traceline_Look {
    char visible = 'y';
    tag_t shape = NULL_TAG;
    int shape_type = 0;
    UF_OBJ_disp_props_t props;
};

// The trace line's blank status, shape and display: 0, or -1 (reported).
int look_at_traceline(tag_t tag, Traceline_Look* look)
{
    auto* line = dynamic_cast<NXOpen::AutomaticTraceline*>(NXOpen::NXObjectManager::Get(tag));
    if (line == nullptr) {
        print_error_message("Error - tag %d is not a trace line\n", static_cast<int>(tag));
        return -1;
    }
    if (line->IsBlanked()) look->visible = 'n';
    NXOpen::NXObject* shape = line->AskShape();
    if (shape == nullptr) {
        print_error_message("Error - trace line (tag %d) has no shape\n", static_cast<int>(tag));
        return -1;
    }
    look->shape = shape->Tag();
    int subtype = 0;
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(look->shape, &look->shape_type, &subtype)) !=
        0)
        return -1;
    // Asked before the curve is read, so that a failure leaves no record behind.
    return report_uf_failure("UF_OBJ_ask_display_properties",
                             UF_OBJ_ask_display_properties(tag, &look->props)) == 0
               ? 0
               : -1;
}

// The spline into the next free slot, completed: 0, or -1 (nothing added).
int store_traceline(tag_t tag, const Traceline_Look& look, GCO_Data* slots, int* count)
{
    const int id = *count;
    GCO_Data& slot = slots[id];
    if (get_spline_data(look.shape, &slot) != 0) return -1;
    if (give_datum_header(&slot, GCO_PCURVE, look.props.layer, look.visible) != 0) {
        print_error_message("Error - no header for trace line (tag %d)\n", static_cast<int>(tag));
        return -1;
    }
    slot.he_id = static_cast<int32_t>(tag);
    ++*count;
    int result = 0;
    const int rgb = ug_colour_to_rgb(look.props.color);
    if (rgb >= 0 && add_colour_attribute(slots, id, GCO_COLOUR_SOURCE_RGB, rgb) == -1) result = -1;
    char name[64];
    std::snprintf(name, sizeof name, NX_READ_TRACE_LINE_TAG, static_cast<int>(tag));
    if (add_tag_attribute(slots, id, name) == -1) result = -1;
    return result;
}

// Steps that may throw: the trace line's look, then its curve.
int read_traceline(tag_t tag, GCO_Data* slots, int* count)
{
    Traceline_Look look;
    if (look_at_traceline(tag, &look) != 0) return -1;
    if (look.shape_type != UF_spline_type) {
        print_debug_message("INFO : Traceline is type %d - unsupported\n", look.shape_type);
        return -1;
    }
    return store_traceline(tag, look, slots, count);
}

} // namespace

int read_traceline_ug(tag_t tag, int, GCO_Data* slots, int* count)
{
    return get_traceline_data(tag, slots, count);
}

int get_traceline_data(tag_t tag, GCO_Data* slots, int* count)
{
    if (slots == nullptr || count == nullptr || *count < 0) return -1;
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin get_traceline_data\n");
    // Nothing read is no success: an exception ends the read with -1 and what was added kept.
    int result = -1;
    try {
        result = read_traceline(tag, slots, count);
    } catch (const NXOpen::NXException& e) {
        write_datum_exception("ERROR : Exception thown in 'get_traceline_data' for tag ", tag,
                              e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        write_datum_unknown_exception("ERROR : Unknown Exception thown for TraceLine Tag ", tag);
    }
    print_debug_message("\n");
    if (tracing) print_info_message("DEBG : End get_traceline_data [%d]\n", result);
    return result;
}
