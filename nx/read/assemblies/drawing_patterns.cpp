// After the part's assembly and entities: the part structure list on the debug channel, the
// drawings the run selected, and the pattern parts those drawings placed, each opened, its
// objects read as view-dependent objects moved to the pattern's place, and closed.
#include "nx/read/assemblies/drawing_patterns.h"

#include <sys/stat.h>
#include <unistd.h>

#include "addin/options/addin_settings.h"
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/drawings/drawings.h"
#include "nx/read/drawings/view_dependent_objects.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/transforms/entity_transforms.h"

namespace {

constexpr const char* PATTERN_PART_SUFFIX = ".prt";
constexpr const char* PATTERN_FOLDER_SEPARATOR = "/";
// UF_PART_close: this part only, even when modified.
constexpr int PATTERN_CLOSE_SCOPE = 1;
constexpr int PATTERN_CLOSE_MODE = 1;
constexpr int PATTERN_NOT_AVAILABLE = 1;
constexpr int BLOCK_FULL = -1;

bool readable(const std::string& file)
{
    struct stat st {};
    return stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), R_OK) == 0;
}

// The pattern part's file: its name with ".prt", else under UGII_PATDIR; "" when neither reads.
std::string pattern_part_file(const std::string& part_name)
{
    const std::string beside = part_name + PATTERN_PART_SUFFIX;
    if (readable(beside)) return beside;
    if (!nx_reader_environment.patdir_set) return std::string();
    const std::string in_patdir =
        nx_reader_environment.patdir + PATTERN_FOLDER_SEPARATOR + part_name + PATTERN_PART_SUFFIX;
    return readable(in_patdir) ? in_patdir : std::string();
}

// The pattern's placement: its orientation rows times the scale, its origin unscaled.
Transform4x3 pattern_placement(const Nx_Pattern_Record& p)
{
    Transform4x3 t{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.m[r][c] = p.orientation[3 * r + c] * p.scale;
    for (int c = 0; c < 3; ++c) t.m[3][c] = p.origin[c];
    return t;
}

void report_nx_message(int status)
{
    char message[UF_UI_MAX_STRING_BUFSIZE] = {};
    if (UF_get_fail_message(status, message) != 0) return;
    print_screen_message("%s\n", message);
    print_error_message("%s\n", message);
}

void close_pattern_part(tag_t part)
{
    const int status = UF_PART_close(part, PATTERN_CLOSE_SCOPE, PATTERN_CLOSE_MODE);
    if (status == 0) return;
    print_error_message("Error %d in closing a pattern part in Unigraphics system\n", status);
    report_nx_message(status);
    run_status.read_status = RUN_STATUS_FAILED;
}

// Every object of the opened part read into the block and moved to the pattern's place: 0, or
// BLOCK_FULL when the block has no slot left.
int read_pattern_objects(tag_t part, GCO_Block* block, const Nx_Pattern_Record& p)
{
    View_Dependent_Place place;
    place.view = p.view_value;
    place.view_name = p.view_name;
    place.drawing = p.view_id;
    const Transform4x3 placement = pattern_placement(p);
    int count = 0;
    for (tag_t object = UF_OBJ_cycle_all(part, NULL_TAG); object != NULL_TAG;
         object = UF_OBJ_cycle_all(part, object)) {
        if (block->num_ents >= block->max_ents) {
            print_error_message("Error No more ZID space for pattern part %s\n",
                                p.part_name.c_str());
            run_status.read_status = RUN_STATUS_FAILED;
            return BLOCK_FULL;
        }
        const int first = block->num_ents;
        read_view_dependent_object_ug(object, &block->num_ents, block, place);
        // Every slot the object added is placed, not only its last.
        for (int id = first; id < block->num_ents; ++id) {
            if (transform_entity(&block->gco_data[id], placement) == 0) continue;
            print_error_message("Error transforming pattern part gco entity %d\n", id);
            run_status.read_status = RUN_STATUS_FAILED;
        }
        ++count;
    }
    if (addin_options.run.rddim_diags != 0) {
        print_debug_message("Total number of objects in pattern %s = %d\n", p.part_name.c_str(),
                            count);
        print_debug_message(" finished reading pattern part, ngco = %d\n", block->num_ents);
    }
    return 0;
}

// One pattern record: 1 when the reading of the list ends here with 0, BLOCK_FULL when it ends
// with -1, else 0.
int read_one_pattern(GCO_Block* block, const Nx_Pattern_Record& p)
{
    print_read_message("Retrieving entities from pattern part %s\n", p.part_name.c_str());
    if (p.status == PATTERN_NOT_AVAILABLE) {
        print_error_message("Error - Pattern Part %s not available\n", p.part_name.c_str());
        run_status.read_status = RUN_STATUS_FAILED;
    }
    const std::string file = pattern_part_file(p.part_name);
    if (file.empty()) {
        print_error_message("Error - pattern part %s is not found or no read access\n",
                            p.part_name.c_str());
        print_screen_message("  Error - pattern part %s is not found or no read access\n",
                             p.part_name.c_str());
        return 1;
    }
    // The pattern part becomes the display part while it is read; the part being read is
    // displayed again afterwards.
    const tag_t shown = UF_PART_ask_display_part();
    tag_t part = NULL_TAG;
    UF_PART_load_status_t load{};
    const int status = UF_PART_open(file.c_str(), &part, &load);
    UF_PART_free_load_status(&load);
    if (status != 0 || part == NULL_TAG) {
        report_nx_message(status);
        print_screen_message("  Error %d in opening UG pattern part - %s\n", status, file.c_str());
        print_error_message("Error %d in opening UG pattern part - %s\n", status, file.c_str());
        if (shown != NULL_TAG) UF_PART_set_display_part(shown);
        return 1;
    }
    if (addin_options.run.rddim_diags != 0)
        print_debug_message(" reading pattern part, ngco = %d\n", block->num_ents);
    const int result = read_pattern_objects(part, block, p);
    close_pattern_part(part);
    if (shown != NULL_TAG && shown != part) UF_PART_set_display_part(shown);
    return result;
}

} // namespace

int read_drawings_ug(GCO_Block* block)
{
    if (block == nullptr) return BLOCK_FULL;
    const tag_t part = UF_PART_ask_display_part();
    tag_t drawing = NULL_TAG;
    int status = UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &drawing);
    if (status != 0) {
        print_error_message("Error trying to obtain tag of first drawing\n");
        return status;
    }
    int result = 0;
    while (drawing != NULL_TAG) {
        char name[UF_OBJ_NAME_BUFSIZE] = {};
        result = UF_OBJ_ask_name(drawing, name);
        if (result != 0) {
            print_error_message("Error %d trying to obtain drawing name\n", result);
        } else if ((draft == DRAFT_NAMED && draft_name == name) || draft == DRAFT_ALL) {
            result = read_drawing_ug(drawing, name, block, &block->num_ents);
            if (result != 0) print_error_message("Error trying to retrieve drawing \n");
        }
        status = UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &drawing);
        // A cycle that fails half way cannot go on; its status is the answer.
        if (status != 0) return report_uf_failure("UF_OBJ_cycle_objs_in_part drawing", status);
    }
    return result;
}

int read_pattern_parts_ug(GCO_Block* block, const std::vector<Nx_Pattern_Record>& patterns)
{
    if (block == nullptr) return BLOCK_FULL;
    for (const Nx_Pattern_Record& p : patterns) {
        const int result = read_one_pattern(block, p);
        if (result == BLOCK_FULL) return BLOCK_FULL;
        if (result != 0) return 0;
    }
    return 0;
}
