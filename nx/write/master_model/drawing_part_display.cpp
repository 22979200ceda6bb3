/*
 * Carries layer visibility, layer statuses, colours and patterns between NX parts and tables that
 * the caller owns. Layers and colours go in two steps: one call fills a table from a file or from
 * NX, and a later call writes such a table to the drawings or the palette. The NX calls act on the
 * part that is current when they run, so the caller must switch parts between reading the master
 * and writing the drawing part. Pattern migration is a single call that opens the drawing, looks
 * up the pattern parts and retrieves them one by one. Nothing is kept here between calls; the
 * options come from the shared nx_write_environment.
 */
#include "nx/write/master_model/drawing_part_display.h"

#include <unistd.h>

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "nx/write/assemblies/pattern_files.h"
#include "nx/write/mapping/mapping_lines.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_patterns.h"
#include "runtime/messages.h"
#include "store_ops/reports/entity_summary.h"

namespace {

constexpr char COMMENT = '#';
constexpr const char* MIGRATED = "migrated";
constexpr const char* MIGRATED_3D = "migrated_3d";
constexpr const char* PATTERN_EXTENSION = ".prt";
constexpr int AUTOSCALE_DEFAULT = NX_PATTERN_AUTOSCALE_KEEP;

const Nx_Write_Environment& env()
{
    return nx_write_environment;
}

bool debug()
{
    return nx_write_environment.debug;
}

// --- Layers.

bool layer_line(const char* line, int* layer, int* value)
{
    if (line[0] == COMMENT || line[0] == '\0') return false;
    int values[2];
    // A line with fewer than two integers leaves the caller's layer and value as they were.
    if (scan_ints(line, 2, values) != 2) return false;
    *layer = values[0];
    *value = values[1];
    // The range is tested after both outputs are written, so they may be used only when the result
    // is true. The test keeps the caller's index inside the map: "12 0" lands in entry 11, while a
    // layer above NX_LAYER_MAX is refused.
    return *layer >= NX_LAYER_MIN && *layer <= NX_LAYER_MAX;
}

void list_layer_vis_map(const int map[NX_DRAWING_LAYER_COUNT])
{
    print_info_message("<INFO> - Layer vis mappings :-\n");
    for (int i = 0; i < NX_DRAWING_LAYER_COUNT; ++i)
        if (map[i] != NX_LAYER_VIS_KEEP)
            print_info_message("<INFO> - Layer '%d' to be invisible \n", i + NX_LAYER_MIN);
}

// Switches the map's layers off in the flags; true when one was visible. Logged with the view.
bool switch_layers_off(const int map[NX_DRAWING_LAYER_COUNT], int flags[NX_LAYER_MAX],
                       const std::string& view)
{
    bool switched = false;
    for (int i = 0; i < NX_DRAWING_LAYER_COUNT; ++i) {
        // A layer that is already invisible does not count as switched, so a view that needs no
        // change does not by itself cause a write.
        if (map[i] != NX_LAYER_VIS_OFF || flags[i] == 0) continue;
        flags[i] = 0;
        switched = true;
        if (debug())
            print_info_message("<INFO> - Layer '%d' is now set to invisible in '%s'\n",
                               i + NX_LAYER_MIN, view.c_str());
    }
    return switched;
}

// One drawing's sheet view: read, switched, and written back once any layer was switched off in
// this call (*switched carries that from drawing to drawing).
int apply_to_drawing(tag_t drawing, const int map[NX_DRAWING_LAYER_COUNT], bool* switched)
{
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    if (const int s = report_uf_failure("UF_OBJ_ask_name", UF_OBJ_ask_name(drawing, name)); s != 0)
        return s;
    // The layer calls find the view by its name, which is the drawing's name with the sheet suffix
    // added.
    const std::string view = std::string(name) + NX_SHEET_VIEW_SUFFIX;
    int flags[NX_LAYER_MAX] = {};
    if (const int s = report_uf_failure("uc6446 - asking current dwg layer visibility",
                                        uc6446(view.c_str(), flags));
        s != 0)
        return s;
    // The flag is raised here but never lowered. With three drawings of which only the second
    // shows a layer to be switched off, the first is not written, the second is, and the third is
    // written back with its flags unchanged.
    if (switch_layers_off(map, flags, view)) *switched = true;
    if (!*switched) return 0;
    return report_uf_failure("uc6447 - setting current dwg layer visibility",
                             uc6447(view.c_str(), flags, NX_VIEW_LAYERS_FROM_FLAGS));
}

// --- Pattern migration.

// The drawing made current: opened unless it is the current one. False when it cannot be.
bool make_current(tag_t drawing)
{
    tag_t current = NULL_TAG;
    const int asked = report_uf_failure("calling UF_DRAW_ask_current_drawing",
                                        UF_DRAW_ask_current_drawing(&current));
    // A failed ask does not end the attempt: the drawing is then opened as if another one were
    // current.
    if (asked == 0 && current == drawing) return true;
    return report_uf_failure("calling UF_DRAW_open_drawing", UF_DRAW_open_drawing(drawing)) == 0;
}

// Serves the diagnostics only: a failed ask is reported, the name or state keeps its initial
// value, and the migration goes on.
void print_drawing_state(tag_t drawing)
{
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    report_uf_failure("UF_OBJ_ask_name", UF_OBJ_ask_name(drawing, name));
    int state = 0;
    report_uf_failure("UF_DRAW_ask_display_state", UF_DRAW_ask_display_state(&state));
    if (state == NX_DISPLAY_STATE_MODELLING) {
        print_debug_message("<PATTERN_INFO> - current state = 'Modelling'\n");
        return;
    }
    print_debug_message("<PATTERN_INFO> - current state = 'Draw'\n");
    print_debug_message("<PATTERN_INFO> - current dwg = '%s'\n", name);
}

// 0 means that patterns stay on the layer they arrive on. Text that does not start with a number
// also gives 0, because atoi returns 0 for it.
int pattern_layer()
{
    return env().pattern_layer.set ? std::atoi(env().pattern_layer.c_str()) : 0;
}

int autoscale_mode()
{
    if (!env().patt_autoscale.set) return AUTOSCALE_DEFAULT;
    const int mode = std::atoi(env().patt_autoscale.c_str());
    // Only the two known modes pass; any other number in the variable falls back to the default
    // instead of reaching NX.
    return mode == NX_PATTERN_AUTOSCALE_FIT || mode == NX_PATTERN_AUTOSCALE_KEEP
               ? mode
               : AUTOSCALE_DEFAULT;
}

bool readable(const std::string& path)
{
    return access(path.c_str(), R_OK) == 0;
}

// The pattern part's file: the name with ".prt", else under UGII_PATDIR; false (warned) when
// neither can be read.
bool pattern_file(const Pattern_Entry& entry, std::string* file)
{
    *file = entry.file + PATTERN_EXTENSION;
    if (debug()) print_debug_message("<PATTERN_INFO> - mapped name = '%s'\n", file->c_str());
    // The directory is tried only when the plain name cannot be read, so a part found under its
    // own name wins. From here on *file holds the longer path, and the warning below names the
    // last path tried.
    if (!readable(*file) && env().ugii_patdir.set) {
        *file = env().ugii_patdir.value + "\\" + *file;
        if (debug())
            print_debug_message("<PATTERN_INFO> - patdir mapped name = '%s'\n", file->c_str());
    }
    if (readable(*file)) return true;
    // The warning goes out whether or not debug is on, since the caller gets no more than a
    // failure code.
    print_debug_message("<PATTERN_INFO> Warning - pattern part %s is not found or no read access\n",
                        file->c_str());
    print_screen_message(
        "<PATTERN_INFO> Warning - pattern part %s is not found or no read access\n", file->c_str());
    return false;
}

// Asks for the present layer first and sets it only when it differs. Failures are reported but not
// returned, so a pattern that cannot be moved still counts as retrieved.
void move_to_layer(tag_t pattern, int layer)
{
    UF_OBJ_disp_props_t props;
    if (report_uf_failure("UF_OBJ_ask_display_properties",
                          UF_OBJ_ask_display_properties(pattern, &props)) != 0 ||
        props.layer == layer)
        return;
    if (report_uf_failure("OF_OBJ_set_layer", UF_OBJ_set_layer(pattern, layer)) == 0 && debug())
        print_debug_message("<PATTERN_INFO> - Pattern layer set to %d\n", layer);
}

// Retrieves one pattern at its position: 0, or -1 (reported).
int retrieve_pattern(const Pattern_Entry& entry, int number, int autoscale, int layer)
{
    std::string file;
    if (!pattern_file(entry, &file)) return -1;
    // The first nine values form a 3 by 3 unit matrix, so the pattern is not rotated; elements
    // after them start at zero. The origin and scale are then put in their own places: an entry at
    // x 10, y 20 sets the two origin elements to 10 and 20, with scale 1.
    double parameters[NX_PATTERN_PARAMETER_COUNT] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    parameters[NX_PATTERN_ORIGIN_AT] = entry.x;
    parameters[NX_PATTERN_ORIGIN_AT + 1] = entry.y;
    parameters[NX_PATTERN_SCALE_AT] = 1;
    if (debug()) {
        print_debug_message("<PATTERN_INFO> - Pattern_name = '%s'\n", entry.file.c_str());
        print_debug_message("<PATTERN_INFO> - pattern fullname = '%s'\n", file.c_str());
        print_debug_message("<PATTERN_INFO> - pattern auto_scale = %d\n", autoscale);
    }
    tag_t pattern = NULL_TAG;
    const int s = uc5823(file.c_str(), "", autoscale, parameters, &pattern);
    // The NX status goes into the messages only; the caller sees -1 for a missing file and for a
    // failed retrieval alike.
    if (s != 0) {
        const std::string context = "Error from uc5823 (pattern '" + entry.file + "')";
        report_uf_failure(context.c_str(), s);
        print_info_message("retcode from uc5823 = %d\n", s);
        return -1;
    }
    print_debug_message("<PATTERN_INFO> - Pattern part (%d) %s successfully retrieved\n", number,
                        file.c_str());
    if (layer != 0) move_to_layer(pattern, layer);
    return 0;
}

} // namespace

int read_layer_vis_map_file(const char* path, int map[NX_DRAWING_LAYER_COUNT])
{
    // The reset comes before the file is opened, so after a failure the map holds only
    // NX_LAYER_VIS_KEEP and switches nothing off if it is applied anyway.
    for (int i = 0; i < NX_DRAWING_LAYER_COUNT; ++i) map[i] = NX_LAYER_VIS_KEEP;
    FILE* file = nullptr;
    switch (open_mapping_file(path, &file)) {
    case Mapping_Open::missing:
        print_error_message("Layer number vs. visibility mapping file '%s' does not exist or is "
                            "not accessible\n",
                            path == nullptr ? "" : path);
        return -1;
    case Mapping_Open::unopenable:
        print_screen_message("Error opening user specified layer visibility mapping file (%s)\n",
                             path);
        print_error_message("Error opening user specified layer visibility mapping file (%s)\n",
                            path);
        return -1;
    case Mapping_Open::opened: break;
    }
    char line[NX_MAPPING_LINE_MAX + 1];
    int layer = 0, value = 0;
    // Any integer is stored as it stands, and a later line for the same layer replaces an earlier
    // one: "7 0" followed by "7 1" leaves entry 6 at 1.
    while (read_mapping_line(file, line))
        if (layer_line(line, &layer, &value)) map[layer - NX_LAYER_MIN] = value;
    std::fclose(file);
    if (debug()) list_layer_vis_map(map);
    return 0;
}

int ask_layer_statuses_ug(int table[NX_DRAWING_LAYER_COUNT])
{
    int first_failure = 0;
    for (int i = 0; i < NX_DRAWING_LAYER_COUNT; ++i) {
        table[i] = 0;
        const int layer = i + NX_LAYER_MIN;
        const int s =
            report_uf_failure("UF_LAYER_ask_status", UF_LAYER_ask_status(layer, &table[i]));
        // The loop goes on after a failure, so the other layers still get their statuses; only the
        // first failing status is kept for the result.
        if (s != 0 && first_failure == 0) first_failure = s;
        if (debug()) print_debug_message("INFO : Layer %d Status %d \n", layer, table[i]);
    }
    return first_failure;
}

int set_drawing_layer_visibility_ug(const int map[NX_DRAWING_LAYER_COUNT])
{
    if (debug())
        print_info_message("<INFO> - Current part tag is %d\n",
                           static_cast<int>(UF_PART_ask_display_part()));
    int count = 0;
    tag_t* drawings = nullptr;
    if (const int s =
            report_uf_failure("UF_PART_ask_drawings", UF_DRAW_ask_drawings(&count, &drawings));
        s != 0)
        return s;
    if (debug()) print_info_message("<INFO> - No. of drawings in part = %d\n", count);
    // Declared outside the loop because apply_to_drawing carries it from one drawing to the next.
    bool switched = false;
    int status = 0;
    for (int i = 0; i < count && status == 0; ++i)
        status = apply_to_drawing(drawings[i], map, &switched);
    // The tag array comes from NX and is released with UF_free. The loop ends through its status
    // condition rather than by returning, so this line is reached after a failure too.
    UF_free(drawings);
    return status;
}

int ask_colour_table_ug(std::vector<Colour_Entry>* entries)
{
    // The old entries own names allocated by NX, so they go through free_colour_table; a plain
    // clear() would lose those names.
    free_colour_table(entries);
    int count = 0;
    if (report_uf_failure("UF_DISP_ask_colour_count", UF_DISP_ask_color_count(&count)) != 0)
        return 1;
    if (debug()) print_info_message("<INFO> - No of colours in master colour table = %d\n", count);
    try {
        // Reserving the whole count keeps allocation inside the try. The push_back calls below
        // then never grow the vector, so none of them can throw and lose a name just received from
        // NX. A negative count reserves nothing and the loop does not run.
        entries->reserve(count > 0 ? static_cast<size_t>(count) : 0);
    } catch (const std::bad_alloc&) {
        print_info_message("<INFO> - Error malloc'ing colour table\n");
        return 1;
    } catch (const std::length_error&) {
        print_info_message("<INFO> - Error malloc'ing colour table\n");
        return 1;
    }
    for (int n = 0; n < count; ++n) {
        Colour_Entry e;
        e.number = n;
        if (report_uf_failure("UF_DISP_ask_color",
                              UF_DISP_ask_color(n, NX_COLOR_MODEL_RGB, &e.name, e.rgb)) != 0)
            break;
        // Copies the pointer, not the text: from here the table's entry is the one through which
        // the name is freed.
        entries->push_back(e);
    }
    if (!debug()) return 0;
    print_info_message("<INFO> - Master colour table :-\n");
    for (const Colour_Entry& e : *entries)
        print_info_message("<INFO> - %d, '%s', %f,%f,%f\n", e.number,
                           e.name == nullptr ? "" : e.name, e.rgb[0], e.rgb[1], e.rgb[2]);
    return 0;
}

// Copies of the table share the name pointers, so only one copy may be passed here; the others
// must not use their names afterwards.
void free_colour_table(std::vector<Colour_Entry>* entries)
{
    for (Colour_Entry& e : *entries) UF_free(e.name);
    entries->clear();
}

int set_colour_table_ug(const std::vector<Colour_Entry>& entries)
{
    if (debug()) print_info_message("<INFO> - setting colour table in dwg part\n");
    int first_failure = 0;
    for (const Colour_Entry& e : entries) {
        const int s = report_uf_failure(
            "UF_DISP_set_color",
            UF_DISP_set_color(e.number, e.model, e.name == nullptr ? "" : e.name, e.rgb));
        // One refused colour does not stop the rest, and its status is not overwritten by a later
        // failure.
        if (s != 0 && first_failure == 0) first_failure = s;
    }
    return first_failure;
}

int migrate_drawing_patterns_ug(const char* map_path, tag_t drawing)
{
    const int layer = pattern_layer();
    if (debug()) print_debug_message("<PATTERN_INFO> - layer set to = '%d'\n", layer);
    // The retrieval call is given no drawing, so the wanted one has to be current before any
    // pattern is retrieved.
    if (!make_current(drawing)) return -1;
    if (debug()) print_drawing_state(drawing);
    const int autoscale = autoscale_mode();
    const char* key = surface_entity_count > 0 ? MIGRATED_3D : MIGRATED;
    Pattern_List list;
    // A failed read and a file without the key end the same way, with one entry named after the
    // key. Without surface entities that is "migrated", which pattern_file turns into
    // "migrated.prt", placed at (0, 0).
    if (read_pattern_map_file(map_path == nullptr ? "" : map_path, 0, 0, key, &list) != 0 ||
        list.entries.empty())
        list.entries = {Pattern_Entry{key, 0, 0}};
    // The first pattern that fails ends the migration. Numbers in the messages start at 1, hence
    // the added one.
    for (size_t i = 0; i < list.entries.size(); ++i)
        if (retrieve_pattern(list.entries[i], static_cast<int>(i) + 1, autoscale, layer) != 0)
            return -1;
    return 0;
}
