#include "nx/read/views/ent_vis_attributes.h"

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "nx/read/display_props.h"
#include "platform/nx/nx_tokens.h"
#include "runtime/messages.h"

namespace {

// The cells the row holds as doubles.
constexpr int kStartCell = 2;
constexpr int kEndCell = 4;

int font_cell(int font)
{
    return font >= ENT_VIS_FONT_HIDDEN && font <= ENT_VIS_FONT_MAX ? font : -1;
}

int width_cell(int width)
{
    if (width == NX_WIDTH_THIN) return ENT_VIS_WIDTH_CODE_THIN;
    if (width == NX_WIDTH_THICK) return ENT_VIS_WIDTH_CODE_THICK;
    return ENT_VIS_WIDTH_CODE_NORMAL;
}

int colour_cell(int colour)
{
    return colour == ENT_VIS_COLOUR_UNCHANGED ? -1 : ug_colour_to_rgb(colour);
}

} // namespace

int add_ent_vis_attr(GCO_Data* slots, int id, int view_tag, double start, double end, int font,
                     int width, int colour)
{
    if (slots == nullptr || id < 0) {
        print_error_message("ERROR : no visibility attribute for gco id %d: no such slot\n", id);
        return -1;
    }
    // The two range cells are set as doubles once the row is made.
    GCO_Attributes* row =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_ENT_VIS_CODE, ATTR_KNOWN,
                          GCO_ATTR_ENT_VIS_NAME, 'i', ENT_VIS_VALUE_COUNT, view_tag, 0, 0, 0, 0,
                          font_cell(font), width_cell(width), colour_cell(colour));
    int status = -1;
    if (row != nullptr) {
        if (row->count == 1 && row->rows[0].values != nullptr) {
            row->rows[0].values[kStartCell].d = start;
            row->rows[0].values[kEndCell].d = end;
            status = add_attribute_record(slots, id, row);
        }
        free_attributes(&row);
    }
    if (status != 0) print_error_message("Error in malloc/realloc for visiblity attributes\n");
    return status;
}
