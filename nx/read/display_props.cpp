#include "nx/read/display_props.h"

#include <cstring>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The attribute code of the colour's name on an entity.
constexpr int NX_READ_MATERIAL_NAME_CODE = 60000;

const Nx_Colour_Table& table()
{
    return nx_reader_state.colours;
}

// The table holds colour n: it is loaded and NX reported the colour when it was loaded (a
// colour NX did not report is asked again).
bool table_holds(int n)
{
    const Nx_Colour_Table& t = table();
    const bool loaded = t.num_colours > 0 && !t.rgb.empty() && !t.names.empty();
    if (!loaded || n < 0 || n >= t.num_colours) return false;
    const std::size_t i = static_cast<std::size_t>(n);
    return i < t.rgb.size() && i < t.names.size() && t.rgb[i] != -1;
}

void print_colour_failure(int status, int n)
{
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, text) != 0 || text[0] == '\0')
        std::strcpy(text, "Unable to obtain error message");
    print_error_message("Error %d Asking Colour %d - %s\n", status, n, text);
}

// Every colour of NX's table on the debug channel (debugging with KWL_DEBUG).
void list_nx_colours()
{
    report_uf_failure("UF_DISP_load_color_table", UF_DISP_load_color_table());
    int count = 0;
    report_uf_failure("UF_DISP_ask_colour_count", UF_DISP_ask_color_count(&count));
    for (int i = 1; i < count; ++i) {
        char* name = nullptr;
        double rgb[3] = {0, 0, 0};
        if (UF_DISP_ask_color(i, NX_COLOR_MODEL_RGB, &name, rgb) != 0) continue;
        print_debug_message("INFO : Colour (%d) name '%s', RGB %f %f %f\n", i,
                            name != nullptr ? name : "", rgb[0], rgb[1], rgb[2]);
        UF_free(name);
    }
}

// A displayable object's properties into the outputs (step 3 on).
void take_display_props(tag_t tag, int type, int* layer, int* take_it, int* colour, int* font,
                        int* width)
{
    UF_OBJ_disp_props_t props;
    report_uf_failure("UF_OBJ_ask_display_properties", UF_OBJ_ask_display_properties(tag, &props));
    *layer = props.layer;
    const bool blanked = props.blank_status != 0 && type != UF_smart_object_type;
    *take_it = blanked ? 0 : 1;
    if (*take_it != 0 && (props.layer < NX_LAYER_MIN || props.layer > NX_LAYER_MAX)) {
        print_debug_message("INFO : ignoring entity %d (type %d) on invalid layer %d\n",
                            static_cast<int>(tag), type, props.layer);
        *take_it = 0;
    }
    if (*take_it != 0) {
        const int status = UF_OBJ_ask_status(tag);
        if (status != UF_OBJ_ALIVE) {
            print_debug_message("INFO : entity %d is not alive (status = %d)\n",
                                static_cast<int>(tag), status);
            *take_it = 0;
        }
    }
    *colour = props.color;
    if (type == UF_component_type && (props.color == table().default_object_colour ||
                                      props.color == table().default_create_colour))
        *colour = 0;
    *font = props.font;
    *width = props.line_width;
}

} // namespace

void ask_object_display_props_ug(tag_t tag, int* type, int* subtype, int* layer, int* take_it,
                                 int* colour, int* font, int* width)
{
    int t = 0, s = 0;
    UF_OBJ_ask_type_and_subtype(tag, &t, &s);
    *type = t;
    *subtype = s;
    int displayable = 0;
    const int status =
        report_uf_failure("UF_OBJ_is_displayable", UF_OBJ_is_displayable(tag, &displayable));
    if (status != 0 || displayable == 0) {
        if (t == UF_component_type)
            print_info_message("INFO : Component %d is blanked\n", static_cast<int>(tag));
        *layer = *take_it = *colour = *font = *width = 0;
        return;
    }
    take_display_props(tag, t, layer, take_it, colour, font, width);
}

int ug_colour_to_rgb(int colour)
{
    if (table_holds(colour)) return table().rgb[static_cast<std::size_t>(colour)];
    if (nx_reader_environment.debug) list_nx_colours();
    char* name = nullptr;
    double rgb[3] = {0, 0, 0};
    const int status = UF_DISP_ask_color(colour, NX_COLOR_MODEL_RGB, &name, rgb);
    if (status != 0) {
        print_colour_failure(status, colour);
        return -1;
    }
    const int packed = nx_packed_rgb(rgb);
    print_debug_message("INFO : Colour (%d) name '%s', RGB %f %f %f\n", colour,
                        name != nullptr ? name : "", rgb[0], rgb[1], rgb[2]);
    UF_free(name);
    return packed;
}

std::optional<std::string> ask_colour_name_ug(int colour)
{
    if (table_holds(colour)) {
        const std::size_t i = static_cast<std::size_t>(colour);
        const bool named = i < table().has_name.size() && table().has_name[i] != 0;
        if (!named) return std::nullopt;
        return table().names[i];
    }
    char* name = nullptr;
    const int status = UF_DISP_ask_color(colour, NX_COLOR_MODEL_RGB, &name, nullptr);
    if (status != 0) {
        print_colour_failure(status, colour);
        return std::nullopt;
    }
    if (name == nullptr) return std::nullopt;
    std::string copy = name;
    UF_free(name);
    return copy;
}

int add_material_name_attribute(GCO_Data* slots, int gco_id, const char* text, int replace)
{
    if (slots == nullptr || gco_id < 0 || text == nullptr) return -1;
    const GCO_Attributes* list = slots[gco_id].attributes;
    const int rows = list != nullptr ? list->count : 0;
    for (int row = 0; row < rows; ++row) {
        const GCO_Attribute& r = list->rows[row];
        if (r.code != NX_READ_MATERIAL_NAME_CODE || r.name == nullptr ||
            std::strcmp(r.name, GCO_ATTR_MATERIAL_NAME) != 0)
            continue;
        if (replace == 0) return -1;
        const char* const texts[1] = {text};
        return set_text_attribute_values(slots, gco_id, row, 1, texts) == 0 ? 1 : -1;
    }
    return add_named_text_attribute(slots, gco_id, NX_READ_MATERIAL_NAME_CODE,
                                    GCO_ATTR_MATERIAL_NAME, text);
}

void get_object_name_ug(const tag_t* tag, int* length, char* name)
{
    if (name == nullptr) return;
    name[0] = '\0';
    int n = 0;
    if (tag != nullptr && UF_OBJ_ask_name(*tag, name) == 0)
        n = static_cast<int>(std::strlen(name));
    else
        name[0] = '\0';
    if (length != nullptr) *length = n;
}

void log_entity_processed_ug(tag_t tag, int layer, const char* kind, int gco_id, int colour)
{
    const char* k = kind != nullptr ? kind : "";
    if (tag == NULL_TAG) {
        print_read_message("%s            layer %d colour %d processed - gco id %d\n", k, layer,
                           colour, gco_id);
        return;
    }
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    get_object_name_ug(&tag, &length, name);
    if (length > 0)
        print_read_message("%s NX id %d ident %s layer %d colour %d processed - gco id %d\n", k,
                           static_cast<int>(tag), name, layer, colour, gco_id);
    else
        print_read_message("%s NX id %d layer %d colour %d processed - gco id %d\n", k,
                           static_cast<int>(tag), layer, colour, gco_id);
}
