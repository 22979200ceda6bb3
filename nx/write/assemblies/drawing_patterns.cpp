// A ditto of an empty detail naming an outside part, as drawing patterns.
#include "nx/write/assemblies/drawing_patterns.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/structure_records.h"
#include "maths/vecmath.h"
#include "nx/write/assemblies/ditto_components.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_patterns.h"
#include "runtime/messages.h"

namespace {

constexpr const char* PATTERN_PART_SUFFIX = ".prt";
// The folder of pattern parts and a name are joined with the host's separator.
constexpr const char* PATTERN_FOLDER_SEPARATOR = "/";
constexpr double PATTERN_ORIGIN_SHOWN = 1e-6; // an origin nearer 0 in x or y is not reported
constexpr int PATTERN_AUTOSCALE_DEFAULT = NX_PATTERN_AUTOSCALE_KEEP;
// A transform is nine matrix values row by row, then the translation at indices 9 to 11.
constexpr int TRANSFORM_VALUES = 12;
constexpr int TRANSLATION_AT = 9;

const Nx_Write_Environment& env()
{
    return nx_write_environment;
}

// A variable that is set but empty counts as absent here. Options read through their set flag
// alone do not make that distinction.
bool has_text(const Nx_Env_Text& t)
{
    return t.set && !t.value.empty();
}

// The settings of one call.
struct Pattern_Settings {
    bool debug = false;
    bool qex = false;
    int layer = 0; // 0: patterns stay on the layer they are made on
    int auto_scale = PATTERN_AUTOSCALE_DEFAULT;
};

// Where and how the ditto's patterns go.
struct Placement {
    double matrix[9] = {};
    double origin[3] = {};
    double scale = 1;
};

// One call's state: the group its patterns share.
struct Pattern_Call {
    Pattern_Settings settings;
    // Empty until the first pattern is grouped, then reused for the later entries. It lasts for
    // one ditto, so an unnamed group is not shared between dittos.
    tag_t group = NULL_TAG;
};

Pattern_Settings read_settings()
{
    Pattern_Settings s;
    s.debug = env().debug;
    s.qex = nx_write_settings.qex != 0;
    // The layer variable counts only under the qex option. Text that is not a number reads as 0,
    // which leaves the patterns on their own layer.
    if (s.qex && env().pattern_layer.set) {
        s.layer = std::atoi(env().pattern_layer.c_str());
        if (s.debug) print_debug_message("<PATTERN_INFO> - layer set to = '%d'\n", s.layer);
    }
    // Only the two known modes are taken over; an unset variable or another number leaves the
    // default in place.
    const int mode = env().patt_autoscale.set ? std::atoi(env().patt_autoscale.c_str()) : 0;
    if (mode == NX_PATTERN_AUTOSCALE_FIT || mode == NX_PATTERN_AUTOSCALE_KEEP) s.auto_scale = mode;
    return s;
}

void print_display_state(const GCO_Data* slots, int id)
{
    const GCO_Header* h = slots[id].header;
    print_debug_message("<PATTERN_INFO> - realm '%c', id %d\n", h->realm,
                        static_cast<int>(h->realm_id));
    int state = 0;
    UF_DRAW_ask_display_state(&state);
    if (state == NX_DISPLAY_STATE_MODELLING) {
        print_debug_message("<PATTERN_INFO> - current state = 'Modelling'\n");
        return;
    }
    // The name buffer starts empty, so the trace shows an empty name when there is no current
    // drawing.
    tag_t drawing = NULL_TAG;
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    if (UF_DRAW_ask_current_drawing(&drawing) == 0 && drawing != NULL_TAG)
        UF_OBJ_ask_name(drawing, name);
    print_debug_message("<PATTERN_INFO> - current dwg = '%s'\n", name);
    print_debug_message("<PATTERN_INFO> - current state = 'Draw'\n");
}

// Uses the first nine values only, so a twelve-value transform may be passed; the sign tells
// whether it mirrors.
double determinant(const double* m)
{
    Mat3 a{};
    for (int i = 0; i < 9; ++i) a.m[i / 3][i % 3] = m[i];
    double d = 0;
    triple_product(a, &d);
    return d;
}

// The ditto's matrix checked and made orthonormal, its origin and scale as the outer transform
// and scale factor place them; the ditto's own mirror stays in the matrix. -1 for a rejected
// matrix.
int place_ditto(const GCO_Ditto& d, double scale, const double* outer, Placement* p)
{
    // Unlike the placing of a component, a mirrored ditto keeps its mirrored matrix here, and the
    // outer mirror goes into the sign of the scale. There is no separate mirrored sub-part to
    // choose, so both must reach NX through the pattern's parameters.
    double in[TRANSFORM_VALUES], out[TRANSFORM_VALUES];
    for (int i = 0; i < 9; ++i) in[i] = d.matrix.m[i / 3][i % 3];
    for (int i = 0; i < 3; ++i) in[TRANSLATION_AT + i] = d.offset[i];
    if (check_ditto_transform(in, out) != 0) return -1;
    const double d_outer = determinant(outer);
    const double s_outer = d_outer < 0 ? -1 : 1;
    for (int i = 0; i < 9; ++i) p->matrix[i] = out[i];
    // With a checked offset of 10, a scale factor of 2 and an outer determinant of -1 the origin
    // becomes -20. A ditto scale of 3 then gives a pattern scale of -6. The origin takes the
    // determinant's full value, the scale only its sign.
    for (int i = 0; i < 3; ++i) p->origin[i] = out[TRANSLATION_AT + i] * scale * d_outer;
    p->scale = d.scale * scale * s_outer;
    return 0;
}

void print_placement(int id, const GCO_Ditto& d, const Placement& p, const double* outer,
                     bool debug)
{
    // Outside debug the origin is shown only when both coordinates are away from zero: (5, 3) is
    // printed, (5, 0) is not.
    if (!debug) {
        if (std::fabs(p.origin[0]) > PATTERN_ORIGIN_SHOWN &&
            std::fabs(p.origin[1]) > PATTERN_ORIGIN_SHOWN)
            print_info_message("<INFO> - Pattern origin (%f,%f)\n", p.origin[0], p.origin[1]);
        return;
    }
    print_debug_message("Ditto %d references (pattern part) detail %d at scale %f\n", id,
                        static_cast<int>(d.detail_id), p.scale);
    print_debug_message("Translation vector = %f %f %f\n", p.origin[0], p.origin[1], p.origin[2]);
    print_debug_message("transform matrix = \n");
    // Nine values on three lines: the separator is a line break after indices 2, 5 and 8 and a
    // blank otherwise.
    for (int i = 0; i < 9; ++i) print_debug_message("%f%c", p.matrix[i], i % 3 == 2 ? '\n' : ' ');
    print_debug_message("ditto_scale = %f, det = %f\n", d.scale, determinant(outer));
}

// The detail's EXT_REF_PART text; false when it has none.
bool reference_of(GCO_Data* slots, int detail_id, std::string* reference)
{
    int row = 0;
    if (find_attribute(slots, detail_id, NX_ATTR_EXT_REF_PART, &row) != 0) return false;
    char* text = nullptr;
    // Asks for one value; the count is tested again afterwards, because a successful call may
    // still bring back no text.
    int n = 1;
    if (get_text_attribute_values(slots, detail_id, row, &n, &text) != 0 || n < 1 ||
        text == nullptr) {
        gco_free(text);
        return false;
    }
    *reference = text;
    // Released only after the text has been copied into the caller's string, since the attribute
    // value is this function's to free.
    gco_free(text);
    return true;
}

// The transform file's reset, then the mapping file's list or the reference alone.
Pattern_List pattern_list_of(const std::string& reference, Placement* p)
{
    // Must run before the mapping file is read: it may change the matrix and origin in place, and
    // the origin is both an input to the mapping and the position of the fallback entry.
    if (has_text(env().qex_ignore_patt_transform))
        read_pattern_transform_file(env().qex_ignore_patt_transform.c_str(), reference.c_str(),
                                    p->matrix, p->origin);
    Pattern_List list;
    if (has_text(env().pattern_map_file) &&
        read_pattern_map_file(env().pattern_map_file.c_str(), p->origin[0], p->origin[1],
                              reference.c_str(), &list) == 0)
        return list;
    // Without a usable mapping file the reference itself is the single pattern, at the ditto's own
    // origin. Assigning replaces whatever a failed read may have left in the list.
    list.entries.assign(1, Pattern_Entry{reference, p->origin[0], p->origin[1]});
    return list;
}

bool readable(const std::string& file)
{
    struct stat st {};
    // A folder or device of that name is refused even if it could be read, because only a regular
    // file can be a pattern part.
    return stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), R_OK) == 0;
}

// The entry's pattern part file: its name with ".prt", else under UGII_PATDIR; false (with the
// warning) when neither can be read. The entry takes the file name found.
bool find_pattern_part(Pattern_Entry* entry, bool debug)
{
    // For an entry "bolt" the first try is "bolt.prt", relative to the working folder; if that
    // cannot be read, the pattern folder is put in front of the same name. The warning below
    // therefore shows the last path tried.
    std::string name = entry->file + PATTERN_PART_SUFFIX;
    if (debug) print_debug_message("<PATTERN_INFO> - mapped name = '%s'\n", name.c_str());
    if (!readable(name) && env().ugii_patdir.set) {
        name = std::string(env().ugii_patdir.c_str()) + PATTERN_FOLDER_SEPARATOR + name;
        if (debug)
            print_debug_message("<PATTERN_INFO> - patdir mapped name = '%s'\n", name.c_str());
    }
    if (!readable(name)) {
        const char* line =
            "<PATTERN_INFO> Warning - pattern part %s is not found or no read access\n";
        print_debug_message(line, name.c_str());
        print_screen_message(line, name.c_str());
        return false;
    }
    // From here on the entry holds the full file name with its suffix, which the retrieval needs.
    // A caller wanting the short name must copy it beforehand, as write_entry does.
    entry->file = name;
    return true;
}

// The pattern's retrieval with the entry's position; 0 with the tag, else -1 (reported).
int retrieve_pattern(const Pattern_Call& call, const Placement& p, const Pattern_Entry& entry,
                     const std::string& shown, tag_t* pattern)
{
    // Starts as zeros, so a parameter not filled below is passed as 0. The position comes from the
    // entry and not from the placement, because a mapping file can put several patterns at
    // different places while they share one matrix and scale. The placement's z is not passed on.
    double parameters[NX_PATTERN_PARAMETER_COUNT] = {};
    for (int i = 0; i < 9; ++i) parameters[i] = p.matrix[i];
    parameters[NX_PATTERN_ORIGIN_AT] = entry.x;
    parameters[NX_PATTERN_ORIGIN_AT + 1] = entry.y;
    parameters[NX_PATTERN_SCALE_AT] = p.scale;
    const int status =
        uc5823(entry.file.c_str(), "", call.settings.auto_scale, parameters, pattern);
    if (status == 0) return 0;
    const std::string context = "Error from uc5823 (pattern '" + shown + "')";
    report_uf_failure(context.c_str(), status);
    print_error_message("retcode from uc5823 = %d\n", status);
    return -1;
}

// A failure is reported but the pattern is kept, as the markers affect only its display.
void hide_origin_markers(tag_t pattern, bool debug)
{
    static const int hidden[NX_PATTERN_DISPLAY_VALUES] = {0, 0, 0};
    if (debug) print_debug_message("<PATTERN_INFO> - Setting pattern origin markers invisible\n");
    report_uf_failure("UF_PATT_set_params for pattern", UF_PATT_set_params(pattern, hidden));
}

// The first group of the displayed part named name exactly, or NULL_TAG.
tag_t group_named(const std::string& name)
{
    const tag_t part = UF_PART_ask_display_part();
    tag_t group = NULL_TAG;
    // The cycle begins at NULL_TAG and gives it back at the end. A group whose name cannot be read
    // is passed over, and the comparison is exact, including case.
    while (UF_OBJ_cycle_objs_in_part(part, UF_group_type, &group) == 0 && group != NULL_TAG) {
        char text[UF_OBJ_NAME_BUFSIZE] = {};
        if (UF_OBJ_ask_name(group, text) == 0 && name == text) return group;
    }
    return NULL_TAG;
}

void add_to_group(tag_t pattern, tag_t group, bool debug)
{
    const int s = UF_GROUP_add_member_to_group(pattern, group);
    report_uf_failure("UF_GROUP_add_member_to_group", s);
    if (s == 0 && debug)
        print_debug_message("<PATTERN_INFO> - pattern tag '%d' added to pattern group\n",
                            static_cast<int>(pattern));
}

// The call's group takes the pattern: the group it has, the displayed part's group of
// KW_PATTERN_GROUP_NAME, or a new one (named so when that is set).
void group_pattern(Pattern_Call* call, tag_t pattern)
{
    const bool debug = call->settings.debug;
    const Nx_Env_Text& name = env().pattern_group_name;
    // The search by name is made only while the call has no group yet. It lets patterns of later
    // dittos join a group made for an earlier one, provided a name is configured.
    if (call->group == NULL_TAG && has_text(name)) call->group = group_named(name.value);
    if (call->group != NULL_TAG) {
        add_to_group(pattern, call->group, debug);
        return;
    }
    // The group is created with the pattern already as its member, so it must not be added a
    // second time. A failure leaves the pattern ungrouped but does not end the call.
    const int s = UF_GROUP_create_group(&pattern, 1, &call->group);
    if (report_uf_failure("UF_GROUP_create_group", s) != 0) return;
    if (debug)
        print_debug_message("<PATTERN_INFO> - pattern tag '%d' added to new pattern group\n",
                            static_cast<int>(pattern));
    if (!has_text(name)) return;
    // If the name is refused the group remains, and the call's later patterns still join it;
    // another ditto could not find it by that name.
    if (report_uf_failure("UF_OBJ_set_name", UF_OBJ_set_name(call->group, name.c_str())) == 0 &&
        debug)
        print_debug_message("<PATTERN_INFO> - pattern group named '%s'\n", name.c_str());
}

void move_to_pattern_layer(tag_t pattern, int layer, bool debug)
{
    // The present layer is asked first, so a pattern already on the target layer is left
    // untouched.
    UF_OBJ_disp_props_t props;
    if (report_uf_failure("UF_OBJ_ask_display_properties",
                          UF_OBJ_ask_display_properties(pattern, &props)) != 0 ||
        props.layer == layer)
        return;
    if (report_uf_failure("OF_OBJ_set_layer", UF_OBJ_set_layer(pattern, layer)) == 0 && debug)
        print_debug_message("<PATTERN_INFO> - Pattern layer set to %d\n", layer);
}

// One entry: found, retrieved and finished; 0, or -1 ending the call.
int write_entry(Pattern_Call* call, const Placement& p, Pattern_List* list, int k, tag_t* tag)
{
    const Pattern_Settings& s = call->settings;
    Pattern_Entry& entry = list->entries[static_cast<size_t>(k)];
    // Copied before find_pattern_part replaces the entry's name with the full path. It is empty
    // when names are to be withheld from the messages.
    const std::string shown = env().patt_noname ? std::string() : entry.file;
    // One part that cannot be found ends the ditto, so the entries after it are not tried.
    // Patterns already made for earlier entries stay in the drawing.
    if (!find_pattern_part(&entry, s.debug)) return -1;
    if (s.debug) {
        print_debug_message("<PATTERN_INFO> - Pattern_name = '%s'\n", shown.c_str());
        print_debug_message("<PATTERN_INFO> - pattern fullname = '%s'\n", entry.file.c_str());
        print_debug_message("<PATTERN_INFO> - pattern auto_scale = %d\n", s.auto_scale);
    }
    tag_t pattern = NULL_TAG;
    if (retrieve_pattern(*call, p, entry, shown, &pattern) != 0) return -1;
    if (env().patt_org_disp_off) hide_origin_markers(pattern, s.debug);
    *tag = pattern;
    print_debug_message("<PATTERN_INFO> - Pattern part (%d) %s successfully retrieved\n", k + 1,
                        shown.c_str());
    // Grouping needs the qex option, more than one entry and no veto from the environment; a
    // single pattern stays on its own.
    if (!env().no_groups && s.qex && list->entries.size() > 1) group_pattern(call, pattern);
    if (s.layer != 0) move_to_pattern_layer(pattern, s.layer, s.debug);
    const Nx_Env_Text& match = env().qex_attr_pattern;
    // The match is a plain substring of the full path, so a folder name can satisfy it too. This
    // comes after grouping and layering because the text links are given the same layer and group,
    // which may still be NULL_TAG.
    if (has_text(match) && entry.file.find(match.value) != std::string::npos)
        add_pattern_text_links_ug(*list, k, s.layer, call->group);
    return 0;
}

void print_group(tag_t group)
{
    tag_t* members = nullptr;
    int count = 0;
    if (report_uf_failure("UF_GROUP_ask_group_data",
                          UF_GROUP_ask_group_data(group, &members, &count)) != 0)
        return;
    print_debug_message("<PATTERN_INFO> - No in group = %d\n", count);
    for (int i = 0; i < count; ++i)
        print_debug_message("<PATTERN_INFO> - Group member %d = '%d'\n", i + 1,
                            static_cast<int>(members[i]));
    // NX allocates the member list, so it is released here once printed.
    UF_free(members);
}

} // namespace

int wr_drawing_pattern_ug(GCO_Data* slots, int, int id, double scale, const double transform[12],
                          tag_t* tag)
{
    if (tag == nullptr) return -1;
    *tag = NULL_TAG;
    const GCO_Ditto* d = static_cast<const GCO_Ditto*>(slots[id].entity);
    if (d == nullptr) return -1;
    Pattern_Call call;
    call.settings = read_settings();
    const bool debug = call.settings.debug;
    if (debug) print_display_state(slots, id);
    Placement p;
    // A refused matrix ends the call before anything has been created in NX.
    if (place_ditto(*d, scale, transform, &p) != 0) return -1;
    print_placement(id, *d, p, transform, debug);
    std::string reference;
    if (!reference_of(slots, d->detail_id, &reference)) {
        print_error_message("Error getting EXT_REF_PART attr details\n");
        return -1;
    }
    if (debug) print_debug_message("EXT_PART_REF name = %s\n", reference.c_str());
    Pattern_List list = pattern_list_of(reference, &p);
    // Kept apart from *tag until every entry has succeeded. If the second of three entries fails,
    // the caller gets -1 and NULL_TAG although the first pattern exists. On success the tag is
    // that of the last pattern, or NULL_TAG for an empty list.
    tag_t last = NULL_TAG;
    for (int k = 0; k < static_cast<int>(list.entries.size()); ++k)
        if (write_entry(&call, p, &list, k, &last) != 0) return -1;
    if (debug && call.group != NULL_TAG) print_group(call.group);
    *tag = last;
    return 0;
}
