// What the view_3d reader asks of its two helpers: the view's details (fitting, camera,
// sections) and its layer mask as one attribute of the view's slot.
#include "nx/read/model_views/view_3d_reader.h"

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_reading.h"

namespace {

constexpr int NOT_A_VIEW = -1;
constexpr int ALREADY_MASKED = 1;
constexpr int NO_MASK_VALUES = -1;
constexpr const char* LAYER_MASK_NAME = "KW_GCO_VIEW_3D_LAYMASK";

bool has_attribute_code(const GCO_Data& slot, int code)
{
    const GCO_Attributes* list = slot.attributes;
    for (int i = 0; list != nullptr && i < list->count; ++i)
        if (list->rows[i].code == code) return true;
    return false;
}

} // namespace

int read_view_3d_details_ug(tag_t view, GCO_Data* slots, int* counter)
{
    // The type is asked as NX's own reader asks it; what it says changes nothing.
    int type = 0, subtype = 0;
    report_uf_failure("UF_VIEW_ask_type", UF_VIEW_ask_type(view, &type, &subtype));
    return get_pmi_model_view_data(view, slots, counter);
}

int add_view_3d_layer_mask(GCO_Data* slots, int gco_id, int count, const int* values)
{
    if (slots == nullptr || gco_id < 0) return NOT_A_VIEW;
    const GCO_Data& slot = slots[gco_id];
    if (slot.header == nullptr || slot.header->entity_type != GCO_VIEW_3D) return NOT_A_VIEW;
    if (has_attribute_code(slot, KW_GCO_VIEW_3D_LAYMASK)) return ALREADY_MASKED;
    // Without values a mask row would hide every layer, or read past what it was given.
    if (count < 1 || values == nullptr) return NO_MASK_VALUES;
    return add_named_int_array_attribute(slots, gco_id, KW_GCO_VIEW_3D_LAYMASK, LAYER_MASK_NAME,
                                         count, values);
}
