// One NX curve read into a model slot as a ZID curve entity.
#include "nx/read/curve_entities.h"

#include <optional>
#include <string>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/display_props.h"
#include "nx/read/wireframe.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// NX's colour index of an object that has none.
constexpr int NX_CURVE_NO_COLOUR = -1;

// The colour as COLOUR (RGB) and its name as MATERIAL_NAME; a colour NX cannot map adds neither.
void add_curve_colour(GCO_Data* slots, int id, int colour)
{
    if (colour == NX_CURVE_NO_COLOUR) return;
    const int rgb = ug_colour_to_rgb(colour);
    if (rgb < 0) return;
    add_colour_attribute_k_u(slots, id, GCO_COLOUR_SOURCE_RGB, rgb, ATTR_KNOWN);
    if (const std::optional<std::string> name = ask_colour_name_ug(colour))
        add_material_name_attribute(slots, id, name->c_str(), 0);
}

} // namespace

int add_ug_curve_entity(tag_t curve, GCO_Data* slots, int* index)
{
    if (slots == nullptr || index == nullptr || *index < 0) return -1;
    int type = 0, subtype = 0;
    report_uf_failure("UF_OBJ_ask_type_and_subtype",
                      UF_OBJ_ask_type_and_subtype(curve, &type, &subtype));
    print_debug_message("INFO : curve %d is of type %d, subtype %d\n", static_cast<int>(curve),
                        type, subtype);

    UF_OBJ_disp_props_t props;
    if (report_uf_failure("UF_OBJ_ask_display_properties",
                          UF_OBJ_ask_display_properties(curve, &props)) != 0)
        return -1;

    const int id = *index;
    GCO_Data& s = slots[id];
    int entity_type = GCO_EMPTY;
    if (get_curve_data(curve, &s, &entity_type) != 0) return -1;
    const char visible = props.blank_status == UF_OBJ_BLANKED ? DRAFT_NO : DRAFT_YES;
    s.header = create_entity_header(GCO_HEADER_FULL, entity_type, props.layer, GCO_REALM_MODEL,
                                    DRAFT_YES, visible, DRAFT_USAGE_NORMAL);
    if (s.header == nullptr) {
        // Without a header the record has no type to be freed or written by: it goes now.
        gco_free_routine(entity_type)(&s.entity);
        s.entity = nullptr;
        return -1;
    }
    s.he_id = static_cast<int32_t>(curve);
    add_curve_colour(slots, id, props.color);
    ++*index;
    return 0;
}
