/*
 * Reports NX failures and exceptions as message lines, maps colours to NX colour numbers, cleans
 * names in place and sets the widths of dimensions. The failure reports return the status they
 * were given, so a call can be wrapped in one and its result tested in the same expression. Colour
 * mapping settles the kind first, then looks in a table of code runs or asks NX for the closest
 * colour. Each std::string overload works on the string's own buffer through its char*
 * counterpart.
 */
#include "nx/write/utilities/nx_write_utilities.h"

#include <cstdio>
#include <cstring>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/slot_attributes.h"
#include "gco/store/records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// NX subtypes the creation width is set for.
constexpr int NX_DIMENSION_HORIZONTAL_SUBTYPE = 1;
constexpr int NX_DRAFTING_ENTITY_SUBTYPE_7 = 7;
// Zero-based drafting preference entries that take the dimension width + 1: the line and text
// densities, every third from the first of each run.
constexpr int NX_DIM_DENSITY_RUNS[][2] = {{43, 58}, {80, 89}};
constexpr int NX_DIM_DENSITY_STEP = 3;

// The NX text of a status, or false when NX has none.
bool fail_message(int status, char* message)
{
    message[0] = '\0';
    return UF_get_fail_message(status, message) == 0;
}

// One run of codes: it covers what lies after the previous row's last_code up to and including its
// own, so the rows must stay in ascending order.
struct Catia_Colour_Row {
    int last_code;
    int nx_colour;
};

// CATIA V4 codes 1..125 by the last code of each run.
constexpr Catia_Colour_Row CATIA_COLOURS[] = {
    {1, 7},   {2, 4},  {3, 2},    {4, 1},   {5, 6},   {15, 15},  {20, 7},
    {27, 13}, {35, 4}, {43, 8},   {50, 2},  {65, 1},  {80, 6},   {86, 10},
    {88, 12}, {95, 5}, {101, 14}, {110, 3}, {115, 8}, {121, 15}, {125, 1},
};

// The first row whose last_code is not below the code decides. Code 10 passes the rows ending at
// 1, 2, 3, 4 and 5 and stops at {15, 15}, giving 15; code 16 goes on to {20, 7}, giving 7. A code
// of 0 or less would match the first row, so map_catia_colour deals with those beforehand.
int catia_code_colour(int code)
{
    for (const Catia_Colour_Row& row : CATIA_COLOURS)
        if (code <= row.last_code) return row.nx_colour;
    // Only codes above 125 get here, and map_catia_colour sends those to the RGB case instead.
    return NX_COLOUR_UNCATERED;
}

int rgb_colour(int packed)
{
    int32_t rgb[3];
    unpack_rgb(packed, rgb);
    // The closest-colour call is given fractions of 1: a channel of 128 becomes about 0.502. The
    // divisor is floating point because integer division would give 0 for each value below 255.
    const double fractions[3] = {rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0};
    int colour = NX_COLOUR_UNCATERED;
    if (UF_DISP_ask_closest_color(NX_COLOR_MODEL_RGB, fractions, NX_COLOR_MATCH_RGB_DISTANCE,
                                  &colour) != 0) {
        print_error_message("Error obtaining UG colour from rgb value %d \n", packed);
        return NX_COLOUR_UNCATERED;
    }
    return colour;
}

// strchr also finds the terminator, so '\0' counts as kept; sanitise_name stops before the
// terminator and does not depend on that.
bool name_char_kept(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           std::strchr("-_.#/", c) != nullptr;
}

bool part_name_char_kept(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           std::strchr("-_. ", c) != nullptr;
}

} // namespace

int report_uf_failure(const char* context, int status)
{
    if (status == 0) return 0;
    char message[UF_UI_MAX_STRING_BUFSIZE];
    // The text is read only when NX supplied one. The status is returned either way, so a caller
    // must test it and not rely on a message having appeared.
    if (fail_message(status, message))
        print_error_message("ERROR : %s - %s\n", context != nullptr ? context : "", message);
    return status;
}

void report_nx_exception(const char* routine, const char* message, int code)
{
    std::printf("ERROR : Exception thrown in '%s' - Message : %s Code : %d\n",
                routine != nullptr ? routine : "", message != nullptr ? message : "", code);
    // Flushed at once so that the line is not left in the output buffer if the process ends
    // abnormally soon after.
    std::fflush(stdout);
}

void report_unknown_exception(const char* what)
{
    std::printf("ERROR : Unknown Exception thrown %s\n", what != nullptr ? what : "");
    std::fflush(stdout);
}

int report_part_attr_failure_ug(const char* context, int status, const char* title, int gco_id)
{
    if (status == 0) return 0;
    char message[UF_UI_MAX_STRING_BUFSIZE];
    if (!fail_message(status, message)) return status;
    const char* c = context != nullptr ? context : "";
    const char* t = title != nullptr ? title : "";
    if (status == NX_ATTR_STATUS_RESERVED_TITLE)
        print_info_message("ERROR : %s - %s  %s is an NX reserved attribute title. ZID ID is %d\n",
                           c, message, t, gco_id);
    else if (status == NX_ATTR_STATUS_ALREADY_EXISTS)
        print_info_message("INFO : %s - %s  Attribute %s already exist and may contain more than "
                           "one item. ZID ID is %d\n",
                           c, message, t, gco_id);
    else
        print_error_message("ERROR : %s - %s\n", c, message);
    return status;
}

void map_catia_colour(int kind, int value, int* colour)
{
    if (colour == nullptr) return;
    // Has to come before the switch: code 125 still goes to the table, while 126 and above are
    // packed colours and take the RGB case.
    if (kind == NX_COLOUR_KIND_CATIA && value >= NX_CATIA_COLOUR_CODE_LIMIT)
        kind = NX_COLOUR_KIND_RGB;
    switch (kind) {
    case NX_COLOUR_KIND_CATIA:
        if (value <= 0) {
            print_info_message("CATIA colour code %d not catered for\n", value);
            *colour = NX_COLOUR_UNCATERED;
        } else {
            *colour = catia_code_colour(value);
        }
        return;
    case NX_COLOUR_KIND_NX: *colour = value; return;
    case NX_COLOUR_KIND_RGB: *colour = rgb_colour(value); return;
    default: *colour = NX_COLOUR_UNKNOWN_KIND; return;
    }
}

int brep_face_colour(const GCO_Block* block, int brep_id, int* kind, int* value)
{
    *kind = -1;
    *value = -1;
    if (block == nullptr || brep_id < 0 || brep_id >= block->num_ents) return -1;
    const GCO_Data* slots = block->gco_data;
    const auto* brep = static_cast<const GCO_Brep*>(slots[brep_id].entity);
    if (brep == nullptr || brep->nshells <= 0 || brep->nfaces == nullptr) return -1;
    // The face ids of all shells lie in one array, so at runs on across shells while f restarts.
    // With nfaces {2, 3} the second shell's faces are read at positions 2 to 4.
    int first_kind = -1, first_value = -1, at = 0;
    bool any = false;
    for (int s = 0; s < brep->nshells; ++s)
        for (int f = 0; f < brep->nfaces[s]; ++f, ++at) {
            const int face = brep->faceid[at];
            int k = 0, v = 0;
            if (face < 0 || face >= block->num_ents ||
                get_colour_attribute(slots, face, &k, &v) != 0)
                return -1;
            if (!any) {
                first_kind = k;
                first_value = v;
                // The first face sets the value the others are compared with. Kinds are not
                // compared; the one handed back is the first face's.
                any = true;
            } else if (v != first_value) {
                return -1;
            }
        }
    // A solid whose shells hold no faces has no common colour. Here and at the early returns
    // above, *kind and *value still hold the -1 set at the start.
    if (!any) return -1;
    *kind = first_kind;
    *value = first_value;
    return 0;
}

void sanitise_name(char* name)
{
    if (name == nullptr) return;
    // A leading blank would never move the write position: drop them, keeping the rest.
    size_t start = 0;
    while (name[start] == ' ') ++start;
    size_t length = std::strlen(name + start);
    // The regions overlap, hence memmove; the extra byte carries the terminator along. Trailing
    // blanks must go before the replacement loop, which would turn them into '_'. For example "  a
    // b$ " becomes "a b$" and then "a_b_"; a name of blanks alone ends up empty.
    std::memmove(name, name + start, length + 1);
    while (length > 0 && name[length - 1] == ' ') name[--length] = '\0';
    for (size_t i = 0; i < length; ++i)
        if (name[i] == ' ' || !name_char_kept(name[i])) name[i] = '_';
    if (length > NX_SANITISED_NAME_MAX) name[NX_SANITISED_NAME_MAX] = '\0';
}

void sanitise_name(std::string& name)
{
    sanitise_name(name.data());
    // The cleaned text may be shorter than the string, whose size does not follow a terminator
    // written into its buffer.
    name.resize(std::strlen(name.c_str()));
}

void sanitise_part_name(char* text)
{
    if (text == nullptr) return;
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i)
        if (!part_name_char_kept(text[i])) text[i] = '_';
    // The loop keeps blanks, so the last character needs its own test. Only that one changes: "a b
    // " becomes "a b_", and a name ending in two blanks keeps the first of them.
    if (length > 0 && text[length - 1] == ' ') text[length - 1] = '_';
}

void sanitise_part_name(std::string& text)
{
    // Characters are replaced one for one, so the string's size stays right without a resize.
    sanitise_part_name(text.data());
}

void set_object_name_ug(tag_t tag, const char* name)
{
    (void)UF_OBJ_set_name(tag, name);
}

void set_ent_name_ug(tag_t tag)
{
    char name[32];
    std::snprintf(name, sizeof name, "ENT%u", static_cast<unsigned>(tag));
    set_object_name_ug(tag, name);
}

void ask_ent_name_ug(tag_t tag, char* buffer, int* length)
{
    if (buffer == nullptr) return;
    if (UF_OBJ_ask_name(tag, buffer) != 0) buffer[0] = '\0';
    if (length != nullptr) *length = static_cast<int>(std::strlen(buffer));
}

int set_dim_width_prefs_ug(int width)
{
    // Each step overwrites status. A failed width call is reported but neither stops the later
    // steps nor reaches the caller.
    int status = report_uf_failure(
        "UF_OBJ_set_create_width (UF_dimension_type)",
        UF_OBJ_set_cre_width(UF_dimension_type, NX_ANY_SUBTYPE, NX_CRE_WIDTH_MODE, width));
    status =
        report_uf_failure("UF_OBJ_set_create_width (UF_dimension_type, horiz subtype)",
                          UF_OBJ_set_cre_width(UF_dimension_type, NX_DIMENSION_HORIZONTAL_SUBTYPE,
                                               NX_CRE_WIDTH_MODE, width));
    status = report_uf_failure("UF_OBJ_set_create_width (UF_drafting_entity_type)",
                               UF_OBJ_set_cre_width(UF_drafting_entity_type,
                                                    NX_DRAFTING_ENTITY_SUBTYPE_7, NX_CRE_WIDTH_MODE,
                                                    width));
    int mpi[NX_DRF_INTEGER_PREFERENCES];
    double mpr[NX_DRF_REAL_PREFERENCES];
    char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
    // The current preferences are read first because the set call takes the full arrays; entries
    // not changed below go back as they came. If the read fails nothing is set.
    status = report_uf_failure("UF_DRF_ask_preferences",
                               UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
    if (status == 0) {
        // Touches entries 43, 46, 49, 52, 55 and 58, then 80, 83, 86 and 89. Both ends of a run
        // are included, so mpi must have at least 90 entries.
        for (const auto& run : NX_DIM_DENSITY_RUNS)
            for (int i = run[0]; i <= run[1]; i += NX_DIM_DENSITY_STEP) mpi[i] = width + 1;
        status = report_uf_failure("UF_DRF_set_preferences",
                                   UF_DRF_set_preferences(mpi, mpr, radius, diameter));
    }
    if (nx_write_environment.debug) print_info_message("<INFO> - Dim2 width set to %d\n", width);
    return status;
}
