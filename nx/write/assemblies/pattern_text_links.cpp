// Triangle markers linked to the text notes of a pattern part: a note reading "... <W@NAME> ..."
// gets a "dreieck" pattern at its origin that carries NAME.
#include <string>

#include "nx/write/assemblies/drawing_patterns.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_patterns.h"
#include "runtime/messages.h"

namespace {

constexpr const char* TRIANGLE_PATTERN_PART = "dreieck.prt";
constexpr const char* TRIANGLE_PATTERN_NAME = "MANU_TEXT";
constexpr const char* TRIANGLE_LINK_TITLE = "TEXTLINK";
constexpr const char* TEXT_LINK_OPEN = "<W";
constexpr char TEXT_LINK_AT = '@';
constexpr char TEXT_LINK_CLOSE = '>';

bool debug()
{
    return nx_write_environment.debug;
}

// The name a note's text links to, after "<W" and '@' up to '>' or the end; false without one.
bool linked_name_of(const std::string& text, std::string* name)
{
    const size_t open = text.find(TEXT_LINK_OPEN);
    if (open == std::string::npos) return false;
    const size_t at =
        text.find(TEXT_LINK_AT, open + std::char_traits<char>::length(TEXT_LINK_OPEN));
    if (at == std::string::npos) return false;
    const size_t close = text.find(TEXT_LINK_CLOSE, at + 1);
    *name = text.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
    return true;
}

// The note's text as its first line reads.
std::string note_text(tag_t note)
{
    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    std::string text;
    if (UF_DRF_ask_draft_aid_text_info(note, &count, &info) == 0 && count > 0 &&
        info[0].num_lines > 0 && info[0].text[0].string != nullptr)
        text = info[0].text[0].string;
    UF_DRF_free_text(count, &info);
    if (debug()) print_debug_message("<INFO> - Text Note string = '%s'\n", text.c_str());
    return text;
}

// The marker of one note, if its text links to a name.
void link_note(tag_t note, const std::string& prefix, const Pattern_Entry& entry, int layer,
               tag_t group)
{
    std::string name;
    if (!linked_name_of(note_text(note), &name)) return;
    double origin[3] = {0, 0, 0};
    if (report_uf_failure("UF_DRF_ask_origin", UF_DRF_ask_origin(note, origin)) != 0) return;
    origin[0] += entry.x;
    origin[1] += entry.y;
    add_triangle_pattern_ug(prefix.c_str(), origin, layer, group, name.c_str());
}

// The pattern's layer made selectable (the work layer is already) and the pattern moved to it.
void put_on_layer(tag_t pattern, int layer)
{
    int status = 0;
    if (report_uf_failure("UF_LAYER_ask_status", UF_LAYER_ask_status(layer, &status)) != 0) return;
    if (status != NX_LAYER_STATUS_SELECTABLE && status != NX_LAYER_STATUS_WORK)
        report_uf_failure("UF_LAYER_set_status",
                          UF_LAYER_set_status(layer, NX_LAYER_STATUS_SELECTABLE));
    report_uf_failure("UF_OBJ_set_layer", UF_OBJ_set_layer(pattern, layer));
}

// The WCS orientation (rows) into the first nine parameters; false when it cannot be asked.
bool wcs_orientation(double parameters[NX_PATTERN_PARAMETER_COUNT])
{
    tag_t wcs = NULL_TAG, matrix = NULL_TAG;
    return report_uf_failure("UF_CSYS_ask_wcs", UF_CSYS_ask_wcs(&wcs)) == 0 &&
           report_uf_failure("UF_CSYS_ask_matrix_of_object",
                             UF_CSYS_ask_matrix_of_object(wcs, &matrix)) == 0 &&
           report_uf_failure("UF_CSYS_ask_matrix_values",
                             UF_CSYS_ask_matrix_values(matrix, parameters)) == 0;
}

} // namespace

int add_triangle_pattern_ug(const char* prefix, const double origin[3], int layer, tag_t group,
                            const char* linked_name)
{
    double parameters[NX_PATTERN_PARAMETER_COUNT] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    wcs_orientation(parameters);
    for (int i = 0; i < 3; ++i) parameters[NX_PATTERN_ORIGIN_AT + i] = origin[i];
    parameters[NX_PATTERN_SCALE_AT] = 1;
    const std::string file = std::string(prefix) + TRIANGLE_PATTERN_PART;
    if (debug()) print_debug_message("<INFO> - Triangle Pattern = '%s'\n", file.c_str());
    tag_t pattern = NULL_TAG;
    const int status = uc5823(file.c_str(), "", NX_PATTERN_AUTOSCALE_FIT, parameters, &pattern);
    if (status != 0) return report_uf_failure("uc5823 retrieving triangle pattern", status);
    if (layer != 0) put_on_layer(pattern, layer);
    report_uf_failure("UF_OBJ_set_name", UF_OBJ_set_name(pattern, TRIANGLE_PATTERN_NAME));
    UF_ATTR_value_t value;
    value.type = UF_ATTR_string;
    value.value.string = const_cast<char*>(linked_name);
    report_uf_failure("UF_ATTR_assign", UF_ATTR_assign(pattern, TRIANGLE_LINK_TITLE, value));
    if (group != NULL_TAG)
        report_uf_failure("UF_GROUP_add_member_to_group",
                          UF_GROUP_add_member_to_group(pattern, group));
    return 0;
}

int add_pattern_text_links_ug(const Pattern_List& list, int index, int layer, tag_t group)
{
    const Pattern_Entry& entry = list.entries[static_cast<size_t>(index)];
    // Opening the pattern part makes it the displayed part: the markers go into the part being
    // written, so that one is displayed again at once.
    const tag_t written = UF_PART_ask_display_part();
    const bool loaded_before = UF_PART_ask_part_tag(entry.file.c_str()) != NULL_TAG;
    tag_t part = NULL_TAG;
    UF_PART_load_status_t load;
    const int opened = UF_PART_open_quiet(entry.file.c_str(), &part, &load);
    UF_PART_free_load_status(&load);
    if (report_uf_failure("UF_PART_open_quiet on pattern part", opened) != 0) return opened;
    if (written != NULL_TAG && written != part) UF_PART_set_display_part(written);
    const size_t slash = entry.file.rfind('/');
    const std::string prefix = slash == std::string::npos ? "" : entry.file.substr(0, slash + 1);
    if (debug()) print_debug_message("<INFO> - Pattern path = '%s'\n", prefix.c_str());
    tag_t object = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &object) == 0 &&
           object != NULL_TAG) {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0 &&
            subtype == UF_draft_note_subtype)
            link_note(object, prefix, entry, layer, group);
    }
    if (loaded_before) return 0; // kept for whoever loaded it
    return report_uf_failure(
        "UF_PART_close on pattern part",
        UF_PART_close(part, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED));
}
