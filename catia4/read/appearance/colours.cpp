// The colours of the CATIA V4 reader.
#include "catia4/read/appearance/colours.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "catia4/read/appearance/fonts.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/element_values.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

Colour_Tables_V4& tables()
{
    return reader_state_v4.colours;
}

// The misc record that holds the colour tables, and their sub-records.
constexpr int MISC_COLOURS = 0;
enum { SUB_COLOUR_SOURCES = 15, SUB_RGB_TABLE = 17 };
// Model bytes that are both 1 when the model stores its RGB table.
enum { HEADER_HAS_TABLE_1 = 892, HEADER_HAS_TABLE_2 = 893 };
// Entries 0-5 are fixed; entry i of the stored table is the word at 8 + 4i.
constexpr int FIRST_STORED_COLOUR = 6;
constexpr int LAST_COLOUR = 125;
constexpr int RGB_TABLE_BYTES = 8 + 4 * (LAST_COLOUR + 1); // up to byte 511
constexpr double NIBBLE_FULL = 15.0;
// Positions of the layer and element-type table.
constexpr int LAYER_POSITIONS = 256;
constexpr int TYPE_POSITION_BASE = 255; // type t at 255 + t
constexpr int MAX_COLOURED_TYPE = 127;
constexpr int POLYHEDRAL_TYPE_POSITION = 272;
// The byte of an Index entry that holds a set's or a view's colour.
constexpr int BYTE_COLOUR = 13;

const double fixed_colours[FIRST_STORED_COLOUR][3] = {{1, 1, 1}, {1, 1, 1}, {1, 0, 0},
                                                      {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};

// k/15 rounded to six decimals: the packing truncates, so index 22 packs to
// 0x210000 and not 0x220000.
double q(int k)
{
    return std::round(k / NIBBLE_FULL * 1e6) / 1e6;
}

// Lines written straight into the progress file (no channel) at level 20.
void progress_line(const char* format, ...)
{
    if (debug_level != V4_DEBUG_MEMORY || !progress_log.progress_file) return;
    va_list ap;
    va_start(ap, format);
    std::vfprintf(progress_log.progress_file, format, ap);
    va_end(ap);
}

} // namespace

void default_colour_rgb_v4(int index, double rgb[3])
{
    const int i = index < 0 || index > LAST_COLOUR ? 1 : index;
    // Rows of the default table: the first index, the grey of 6 and 7 apart,
    // and which of red, green and blue take q(k).
    struct Band {
        int first, last, base;
        double r, g, b; // 1 takes q(k), 0 is 0, anything else that constant
    };
    static const Band bands[] = {
        {8, 20, 5, 1, 1, 1},    {21, 35, 20, 1, 0, 0},     {36, 50, 35, 0, 1, 0},
        {51, 65, 50, 0, 0, 1},  {66, 80, 65, 1, 1, 0},     {81, 95, 80, 1, 0, 1},
        {96, 110, 95, 0, 1, 1}, {111, 125, 110, 0, -1, 1},
    };
    if (i < FIRST_STORED_COLOUR) {
        for (int c = 0; c < 3; ++c) rgb[c] = fixed_colours[i][c];
        return;
    }
    if (i == 6 || i == 7) {
        rgb[0] = rgb[1] = rgb[2] = i == 6 ? 0.07 : 0.13;
        return;
    }
    for (const Band& b : bands) {
        if (i < b.first || i > b.last) continue;
        const double v = q(i - b.base);
        const double which[3] = {b.r, b.g, b.b};
        for (int c = 0; c < 3; ++c) rgb[c] = which[c] == 1 ? v : which[c] == 0 ? 0.0 : q(7);
        return;
    }
}

namespace {

bool model_stores_table()
{
    const int a = get_block_value_v4(MODEL_BLOCK_V4, 1, HEADER_HAS_TABLE_1);
    const int b = get_block_value_v4(MODEL_BLOCK_V4, 1, HEADER_HAS_TABLE_2);
    return a == 1 && b == 1;
}

void load_rgb_table()
{
    Colour_Tables_V4& t = tables();
    t.rgb_state = RGB_FAILED;
    if (!model_stores_table()) {
        progress_line("Debug: Colour table not stored in model file\n");
        return;
    }
    int length = 0, ier = 0;
    unsigned char* sub = get_misc1_subrecord_v4(MISC_COLOURS, SUB_RGB_TABLE, 1, &length, &ier);
    // The words of entries 6 to 125 run to byte 511: a shorter sub-record has
    // no table to read.
    if (!sub || ier != 0 || length < RGB_TABLE_BYTES) {
        std::free(sub);
        progress_line(ier == -1 ? "Debug: Colour table not created\n"
                                : "Debug: Colour table not found in model file\n");
        return;
    }
    for (int i = 0; i < FIRST_STORED_COLOUR; ++i)
        for (int c = 0; c < 3; ++c) t.rgb[i][c] = fixed_colours[i][c];
    for (int i = FIRST_STORED_COLOUR; i <= LAST_COLOUR; ++i) {
        const unsigned char* word = sub + 8 + 4 * i;
        t.rgb[i][0] = (word[3] & 0x0F) / NIBBLE_FULL;
        t.rgb[i][1] = (word[3] >> 4) / NIBBLE_FULL;
        t.rgb[i][2] = word[2] / NIBBLE_FULL;
    }
    std::free(sub);
    t.rgb_state = RGB_LOADED;
}

} // namespace

void get_colour_rgb_v4(int, int* colour_index, double* red, double* green, double* blue,
                       int* status)
{
    Colour_Tables_V4& t = tables();
    if (t.rgb_state == RGB_NOT_TRIED) load_rgb_table();
    if (t.rgb_state != RGB_LOADED) {
        *status = V4_NO_COLOUR_TABLE;
        return;
    }
    *status = 0;
    if (*colour_index < 0 || *colour_index > LAST_COLOUR) {
        *colour_index = 1;
        if (debug_level == V4_DEBUG_MEMORY)
            print_warn_message("Warning: Invalid Colour index setting to white\n");
    }
    const double* rgb = t.rgb[*colour_index];
    *red = rgb[0];
    *green = rgb[1];
    *blue = rgb[2];
    progress_line("Debug: Colour index %3d => RGB %f %f %f\n", *colour_index, *red, *green, *blue);
}

void colour_index_to_rgb_v4(int model, int* colour_index)
{
    int index = *colour_index < 1 || *colour_index > LAST_COLOUR ? 1 : *colour_index;
    double rgb[3];
    int status = 0;
    get_colour_rgb_v4(model, &index, &rgb[0], &rgb[1], &rgb[2], &status);
    if (status == V4_NO_COLOUR_TABLE) {
        default_colour_rgb_v4(index, rgb);
        if (!read_run_state_v4.colour_warning_given) {
            print_warn_message(
                "Warning: No colour table saved in model using default RGB values\n");
            read_run_state_v4.colour_warning_given = true;
        }
    }
    const int r = static_cast<int>(255 * rgb[0]), g = static_cast<int>(255 * rgb[1]),
              b = static_cast<int>(255 * rgb[2]);
    *colour_index = r * 65536 + g * 256 + b;
    if (debug_level == V4_DEBUG_MEMORY)
        print_debug_message("Debug: Colour RGB Index %d %d %d -> %d \n", r, g, b, *colour_index);
}

// ---------------------------------------------------------------- visualisation modes

namespace {

const char* mode_name(int mode)
{
    switch (mode) {
    case CVM_SET: return "Set";
    case CVM_LAYER: return "Layer";
    case CVM_ELEMENT_TYPE: return "Element Type";
    case CVM_VIEW: return "View";
    default: return "none (no colour from the mode)";
    }
}

// The option's mode, else the model's, fixed at the first request for the run.
int visualisation_mode()
{
    Read_Run_State_V4& run = read_run_state_v4;
    if (run.colour_mode != 0) return run.colour_mode;
    int mode = catia4_driver_settings.colour_mode;
    if (mode < CVM_SET || mode > CVM_VIEW) {
        get_colour_mode_v4(nullptr, &mode, nullptr);
        print_info_message("Info: Colour visualisation mode: %s\n", mode_name(mode));
    }
    run.colour_mode = mode;
    return mode;
}

// The colour byte of the Index entry at byte offset e, raw; 0 when unreadable.
int entry_colour(long long e)
{
    int v = 0;
    return e >= 0 && read_index_u8_v4(e + BYTE_COLOUR, &v) ? v : 0;
}

int cached_pair(int key, int* index)
{
    for (const auto& p : tables().pairs)
        if (p.first == key) {
            *index = p.second;
            return 1;
        }
    return 0;
}

int colour_of_set(int model, int catia_id)
{
    int owner = 0, kind = -1, first = 0, plane = 0, ier = 0;
    find_parent_entity_v4(model, catia_id, &owner, &kind, &first, &plane, &ier);
    // The entry the element search stands on: a set's entry, or the workspace's.
    const long long w = reader_state_v4.last_search_entry;
    const int key = static_cast<int>(w / 2 + 1);
    int index = 0;
    if (cached_pair(key, &index)) return index;
    index = entry_colour(w * 4);
    tables().pairs.emplace_back(key, index);
    return index;
}

int colour_of_cache(std::vector<int>& cache, int key, int model, int mode)
{
    if (key < 0) return 0;
    if (static_cast<size_t>(key) >= cache.size()) cache.resize(static_cast<size_t>(key) + 1, -1);
    if (cache[key] >= 0) return cache[key];
    int index = 0, status = 0;
    colour_index_source_v4(model, key, mode, &index, &status);
    if (status != 0) return 0;
    cache[key] = index;
    return index;
}

bool is_drafting_element(int t)
{
    switch (t) {
    case V4_CODE_DRAW_POINT:
    case V4_CODE_DRAW_LINE:
    case V4_CODE_DRAW_CIRCLE_82:
    case V4_CODE_DRAW_POINT_GRID:
    case V4_CODE_DRAW_ELLIPSE_86:
    case V4_CODE_DRAW_PARABOLA_87:
    case V4_CODE_DRAW_HYPERBOLA_88:
    case V4_CODE_DRAW_CURVE:
    case V4_CODE_DRAW_DITTO:
    case V4_CODE_DIMENSION:
    case V4_CODE_DRAW_LINE_GRID:
    case V4_CODE_DRAW_SYMBOL:
    case V4_CODE_ANNOTATION:
    case V4_CODE_DRAW_TEXT:
    case V4_CODE_ANNOTATION_100:
    case V4_CODE_ANNOTATION_102:
    case V4_CODE_DRAW_CIRCLE:
    case V4_CODE_DRAW_ELLIPSE:
    case V4_CODE_DRAW_HYPERBOLA: return true;
    default: return false;
    }
}

int colour_of_view(int model, int catia_id, int type)
{
    int view = 1, owner = 0, status = 0;
    if (is_drafting_element(type)) {
        find_view_for_plane_v4(model, catia_id, &owner, &view, &status);
        if (status != 0) return 0;
    }
    int index = 0;
    if (cached_pair(view, &index)) return index;
    colour_index_source_v4(model, view, CVM_VIEW, &index, &status);
    tables().pairs.emplace_back(view, index);
    return index;
}

} // namespace

int colour_from_visualisation_mode(int model, int catia_id, int element_type)
{
    const int mode = visualisation_mode();
    int index = 0;
    switch (mode) {
    case CVM_SET: index = colour_of_set(model, catia_id); break;
    case CVM_LAYER: {
        int lay = 0, ier = 0;
        cirlay(&model, &catia_id, &lay, &ier);
        index = ier == 0 && lay < LAYER_POSITIONS
                    ? colour_of_cache(tables().layer_cache, lay, model, CVM_LAYER)
                    : 0;
        break;
    }
    case CVM_ELEMENT_TYPE:
        index = element_type <= 0
                    ? 0
                    : colour_of_cache(tables().type_cache, element_type, model, CVM_ELEMENT_TYPE);
        break;
    case CVM_VIEW: index = colour_of_view(model, catia_id, element_type); break;
    default: index = 0; break;
    }
    if (debug_level == V4_DEBUG_COUNTS)
        print_debug_message("Debug: Adjusted colour to %d\n", index);
    return index;
}

// ---------------------------------------------------------------- colour sources

namespace {

// Sub-record 15: 383 signed bytes, one per layer and element type.
int load_colour_sources()
{
    Colour_Tables_V4& t = tables();
    if (t.sources_loaded) return 0;
    if (t.sources_status != 0) return t.sources_status;
    int length = 0, ier = 0;
    unsigned char* sub = get_misc1_subrecord_v4(MISC_COLOURS, SUB_COLOUR_SOURCES, 1, &length, &ier);
    if (sub && ier == 0 && length < COLOUR_SOURCE_POSITIONS_V4) ier = V4_INVALID_VALUES;
    if (!sub || ier != 0) {
        std::free(sub);
        t.sources_status = ier != 0 ? ier : V4_NOTHING_FOUND;
        return t.sources_status;
    }
    for (int i = 0; i < COLOUR_SOURCE_POSITIONS_V4; ++i) {
        t.sources[i] = static_cast<signed char>(sub[i]);
        t.unreported[i] = true;
    }
    std::free(sub);
    t.sources_loaded = true;
    return 0;
}

// The table position of a layer or a type; -1 with the status when none.
int source_position(int id, int mode, int* status)
{
    if (mode == CVM_LAYER) {
        if (id >= 0 && id < LAYER_POSITIONS) return id;
        *status = V4_LAYER_OUT_OF_RANGE;
        if (debug_level == V4_DEBUG_MEMORY)
            print_error_message("Error: Layer index %d out of range\n", id);
        return -1;
    }
    if (id >= 1 && id <= MAX_COLOURED_TYPE) return TYPE_POSITION_BASE + id;
    if (id == V4_CODE_POLYHEDRAL_SOLID) return POLYHEDRAL_TYPE_POSITION;
    *status = V4_TYPE_WITHOUT_COLOUR;
    if (debug_level == V4_DEBUG_MEMORY)
        print_error_message("Error: Unsupported element type %d\n", id);
    return -1;
}

} // namespace

void colour_index_source_v4(int, int id, int mode, int* colour_index, int* status)
{
    *status = 0;
    if (mode == CVM_SET || mode == CVM_VIEW) {
        // Set: a CATIA id; view: an Index pointer. The colour byte as stored.
        if (id < 1) return;
        const long long e = mode == CVM_SET ? static_cast<long long>(element_entry_word_v4(id)) * 4
                                            : (static_cast<long long>(id) - 1) * 8;
        *colour_index = entry_colour(e);
        return;
    }
    if (mode != CVM_LAYER && mode != CVM_ELEMENT_TYPE) {
        *status = V4_BAD_COLOUR_MODE;
        return;
    }
    *status = load_colour_sources();
    if (*status != 0) return;
    const int position = source_position(id, mode, status);
    if (position < 0) return;
    Colour_Tables_V4& t = tables();
    *colour_index = t.sources[position] + 1;
    if (t.unreported[position]) {
        print_info_message("Info: %s %3d has colour index %3d\n",
                           mode == CVM_LAYER ? "Layer" : "Element type", id, *colour_index);
        t.unreported[position] = false;
    }
}

// ---------------------------------------------------------------- views of planes

namespace {

// Index bytes of an entry and of a view entry's type.
enum { BYTE_TYPE = 4, BYTE_STYPE = 5 };
constexpr int VIEW_TYPE = 30;
constexpr int VIEW_STYPE_2 = 128;

// The first view entry on the plane whose extra pointer 1 leads to the owner:
// its Index pointer, 0 when there is none.
int scan_for_view(int plane, int owner)
{
    const long long size = get_block_size_v4(INDEX_BLOCK_V4);
    long long e = 0;
    while (e + 8 <= size) {
        int units = 0, type = -1, stype = -1;
        if (!read_index_i16_v4(e, &units) || units <= 0) break;
        read_index_u8_v4(e + BYTE_TYPE, &type);
        read_index_u8_v4(e + BYTE_STYPE, &stype);
        if (type == VIEW_TYPE && (stype == 0 || stype == VIEW_STYPE_2) &&
            get_entry_plane_v4(static_cast<int>(e)) == plane) {
            const int x = get_index_extra_pointer_v4(static_cast<int>(e), 1);
            if (x > 0 && x / 8 + 1 == owner) return static_cast<int>(e / 8 + 1);
        }
        e += 8LL * units;
    }
    return 0;
}

} // namespace

void find_view_for_plane_v4(int model, int catia_id, int* owner, int* view, int* status)
{
    int kind = 0, first = 0, plane = 0, ier = 0;
    find_parent_entity_v4(model, catia_id, owner, &kind, &first, &plane, &ier);
    if (ier != 0) {
        *status = ier;
        return;
    }
    if (kind == 2) {
        *status = -1;
        return;
    }
    Colour_Tables_V4& t = tables();
    const auto cached = t.view_cache.find(plane);
    if (cached != t.view_cache.end()) {
        *view = cached->second;
        *status = 0;
        return;
    }
    // A plane without a view under this owner is scanned for once: the scan
    // walks the whole Index.
    const int found = t.view_misses.count({plane, *owner}) ? 0 : scan_for_view(plane, *owner);
    if (found == 0) {
        t.view_misses.insert({plane, *owner});
        *status = V4_NOTHING_FOUND;
        return;
    }
    t.view_cache[plane] = found;
    *view = found;
    *status = 0;
}

void release_colour_index_table()
{
    Colour_Tables_V4& t = tables();
    t.rgb_state = RGB_NOT_TRIED;
    t.sources_loaded = false;
    t.sources_status = 0;
}

void release_mode_colour_cache()
{
    Colour_Tables_V4& t = tables();
    t.pairs.clear();
    t.layer_cache.clear();
    t.type_cache.clear();
}

void release_view_cache()
{
    tables().view_cache.clear();
    tables().view_misses.clear();
}

namespace {

void drop_appearance_tables()
{
    release_colour_index_table();
    release_mode_colour_cache();
    release_view_cache();
    free_font_table();
}

// The model drops these tables with its own whenever it drops them.
[[maybe_unused]] const bool appearance_drop_handed_in =
    (set_appearance_tables_drop_v4(drop_appearance_tables), true);

} // namespace
