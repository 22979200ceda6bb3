#include "catia4/write/driver/model_file_write.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "catia4/write/driver/model_steps.h"
#include "catia4/write/driver/write_summary.h"
#include "catia4/write/elements/entities/view_visibility.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/model_close.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/temp_streams.h"
#include "catia4/write/write_settings.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/analysis/entity_extents.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/splines/curve_extents.h"
#include "platform/windows/fs.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/paths.h"
#include "runtime/settings.h"

namespace {

// The model being written goes under a name of its own beside the output
// ("<name>.part_XXXXXX") and takes the output's name only when it is whole,
// so a failed or stopped write leaves an earlier file of that name as it was.
// Plain buffers: a signal handler may remove the file.
constexpr size_t OUTPUT_PATH_ROOM = 4096;
constexpr const char* UNFINISHED_SUFFIX = ".part_";
struct Unfinished_Model {
    char temp[OUTPUT_PATH_ROOM] = ""; // empty: none, or the output written in place
    char target[OUTPUT_PATH_ROOM] = "";
};
Unfinished_Model unfinished;

constexpr const char* USER_NAME = "catia   ";
constexpr int DEBUG_STEPS = 4;
constexpr int MODEL_HANDLE = 1;
constexpr int FULL_LOW = 410, FULL_HIGH = 495;     // statuses of a full file system
constexpr int ACCESS_LOW = 310, ACCESS_HIGH = 320; // statuses of the record streams
constexpr double EXTENT_START = 100000.0;          // the box before anything is measured
constexpr double EXTENT_DEFAULT = 1000.0;          // the box when nothing could be
constexpr double ORIGIN_WIDEN_MM = 1000.0;         // small models keep the origin in view
constexpr double ISO_COS = 0.866;                  // cos 30 degrees
constexpr double MIN_VIEW_WIDTH = 10.0;
constexpr double VIEW_SCALE_MM = 250.0;
constexpr int V3_DRAWINGS_FAILED = 1;
constexpr char STANDALONE = 'n';

void both(const char* screen, const char* error)
{
    print_screen_message("%s", screen);
    print_error_message("%s", error);
}

bool measured_type(int type)
{
    switch (type) {
    case GCO_POINT:
    case GCO_CONIC:
    case GCO_STRING:
    case GCO_PCURVE:
    case GCO_PSURFACE:
    case GCO_FACE:
    case GCO_BREP:
    case GCO_OPEN_SOLID:
    case GCO_FSOL:
    case GCO_DITTO: return true;
    default: return false;
    }
}

void add_entity(GCO_Block* block, int id, Box3* box)
{
    GCO_Data* slot = &block->gco_data[id];
    switch (slot->header->entity_type) {
    case GCO_POINT: point_extents(slot, box); break;
    case GCO_CONIC: conic_extents(slot, box); break;
    case GCO_STRING: string_extents(slot, box); break;
    case GCO_PCURVE: pcurve_extents(slot, box); break;
    case GCO_PSURFACE: psurface_extents(slot, box); break;
    case GCO_FACE: face_extents(block->gco_data, block->num_ents, id, box); break;
    case GCO_BREP:
    case GCO_OPEN_SOLID: brep_extents(block, id, box); break;
    case GCO_FSOL: fsol_extents(slot, box); break;
    case GCO_DITTO: get_entity_extents(block, id, box); break;
    default: break;
    }
}

bool outside_range(const Box3& b)
{
    if (b.min[0] > b.max[0]) return true;
    for (int k = 0; k < 3; ++k)
        if (b.min[k] < -EXTENT_START || b.max[k] > EXTENT_START) return true;
    return false;
}

// A model whose box lies within 1 m (in millimetres) of the origin keeps the
// origin inside its view.
void widen_to_origin(Box3* b)
{
    const double near = ORIGIN_WIDEN_MM / units_factor;
    for (int k = 0; k < 3; ++k)
        if (std::fabs(b->min[k]) > near || std::fabs(b->max[k]) > near) return;
    for (int k = 0; k < 3; ++k) {
        if (b->min[k] > 0.0) b->min[k] = 0.0;
        if (b->max[k] < 0.0) b->max[k] = 0.0;
    }
}

// The box projected on an isometric view: its scale and the box's centre.
void set_default_view(const Box3& b)
{
    const double x0 = b.min[0], y0 = b.min[1], z0 = b.min[2];
    const double x1 = b.max[0], y1 = b.max[1], z1 = b.max[2];
    double w = ((y1 - x0) - (y0 - x1)) * ISO_COS;
    if (w < MIN_VIEW_WIDTH) w = MIN_VIEW_WIDTH;
    const double h = (z1 - 0.5 * (x0 + y0)) - (z0 - 0.5 * (x1 + y1));
    Catia_Output_Model& m = catia_output_model;
    m.view_zoom = VIEW_SCALE_MM / ((w > h ? w : h) * units_factor);
    for (int k = 0; k < 3; ++k) m.view_centre[k] = 0.5 * (b.min[k] + b.max[k]);
}

// What a failed model leaves: no temporary record files, no open output,
// no unfinished model file; an earlier output stays as it was.
void discard_model()
{
    discard_unfinished_model_catia();
    free_model_state_catia();
}

// The folder and the base of the unfinished file's name for the output.
void split_output_path(const std::string& path, std::string* dir, std::string* prefix)
{
    const size_t cut = path.find_last_of('/');
    *dir = cut == std::string::npos ? "." : path.substr(0, cut == 0 ? 1 : cut);
    *prefix = (cut == std::string::npos ? path : path.substr(cut + 1)) + UNFINISHED_SUFFIX;
}

// The mode the output would have had: an earlier file's, else the one the
// user's mask gives a new file.
mode_t output_mode(const struct stat* existing)
{
    if (existing != nullptr) return existing->st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The stream the model is written to: a new file beside the output, or, for
// an output that exists and is no regular file (a device), the output itself.
FILE* open_unfinished_model(const char* path)
{
    unfinished = Unfinished_Model{};
    struct stat st;
    const bool exists = stat(path, &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return catia_fopen(path, "wb");
    if (std::strlen(path) >= OUTPUT_PATH_ROOM) return nullptr;
    std::string dir, prefix;
    split_output_path(path, &dir, &prefix);
    FILE* stream = nullptr;
    if (catia_create_stream(dir.c_str(), prefix.c_str(), unfinished.temp, sizeof unfinished.temp,
                            &stream) != 0)
        return nullptr;
    if (fchmod(fileno(stream), output_mode(exists ? &st : nullptr)) != 0) {
        catia_fclose(stream);
        discard_unfinished_model_catia();
        return nullptr;
    }
    std::snprintf(unfinished.target, sizeof unfinished.target, "%s", path);
    return stream;
}

// A stop noted during the model (an interrupt, a request to stop): the model
// is given up here, at a safe point, and the driver reports the stop.
bool stopped()
{
    if (pending_stop_request() == 0) return false;
    discard_model();
    return true;
}

// A model that cannot hold what was asked is not written at all: the limit is
// named (not the disk), and neither the unfinished model nor the record files
// stay; an earlier output stays as it was.
int refuse_full_model(const char* title, int kind, int written, int errors)
{
    const char* limit = catia_full_message(catia_output_model.full);
    print_screen_message("  %s", limit);
    print_error_message("%s", limit);
    if (kind == CATIA_MODEL_DETAIL)
        print_write_summary_catia(title, written, CATIA_MODEL_FULL, CATIA_MODEL_FULL, errors);
    discard_model();
    return CATIA_MODEL_FULL;
}

void report_create_failure(int s)
{
    print_screen_message("  Error opening the model - error %d\n", s);
    print_error_message("  Error opening the model - error %d\n", s);
    if (s > FULL_LOW && s < FULL_HIGH)
        both("  File system may be full\n", "File system may be full\n");
    else if (s > ACCESS_LOW && s < ACCESS_HIGH)
        both("  Check file and directory access permissions\n",
             "Check file and directory access permissions\n");
}

bool drawings_wanted()
{
    const Catia_Write_Settings& w = catia_write_settings;
    return w.masks.entity[CATIA_MASK_DRAW] != 0 && w.drafting_mode > 0 && w.catia_v3_model == 0;
}

bool v3_drawings_refused()
{
    const Catia_Write_Settings& w = catia_write_settings;
    return w.catia_v3_model != 0 && w.masks.entity[CATIA_MASK_DRAW] != 0 && w.drafting_mode > 0;
}

// Steps 6 to 11: colours, drawings and entities. The status of the last step.
// The view lists the entity writers take each model entity's display in the
// drawings from: each drawing's view table as the first pass made it.
Catia_Drawing_View_Lists drawing_view_lists(const Catia_Draft_List& drafts)
{
    Catia_Drawing_View_Lists lists;
    for (const Catia_Draft_Entry& d : drafts) {
        Catia_Drawing_View_List list;
        for (const Drawing_View_Entry& e : d.table)
            list.push_back({e.gco_id, e.number, e.plane, e.view_element});
        lists.push_back(list);
    }
    return lists;
}

// A drafting pass over the run's written count.
int drafting_pass(int (*pass)(int, GCO_Block*, uint32_t*, Catia_Draft_List*), GCO_Block* block,
                  int* written, Catia_Draft_List* drafts)
{
    uint32_t counted = static_cast<uint32_t>(*written);
    const int status = pass(MODEL_HANDLE, block, &counted, drafts);
    *written = static_cast<int>(counted);
    return status;
}

// Steps 6 to 11: colours, drawings and entities. The status of the last step.
int write_contents(int kind, int top, GCO_Block* block, int* written, int* errors)
{
    prepare_colours_catia(block->gco_data, block->num_ents);
    if (debug_level == DEBUG_STEPS) print_debug_message("ier = %d \n", 0);
    int status = 0;
    const bool with_drawings = kind == CATIA_MODEL_WITH_DRAWINGS && drawings_wanted();
    Catia_Draft_List drafts;
    if (with_drawings)
        status = drafting_pass(catia_model_write_steps.drawings, block, written, &drafts);
    const Catia_Drawing_View_Lists views = drawing_view_lists(drafts);
    if (status == 0)
        status = write_model_entities_catia(MODEL_HANDLE, kind, top, block, written, errors,
                                            with_drawings ? &views : nullptr);
    if (debug_level == DEBUG_STEPS) print_debug_message("ier = %d, nct %d\n", status, *written);
    if (kind != CATIA_MODEL_WITH_DRAWINGS) return status;
    if (status == 0 && with_drawings) {
        status = drafting_pass(catia_model_write_steps.drawing_contents, block, written, &drafts);
    } else if (v3_drawings_refused()) {
        status = V3_DRAWINGS_FAILED;
        print_error_message("Error - Unable to translate drawings to Catia V3 model\n");
    }
    return status;
}

int write_model(const char* path, char* title, double dimension, int kind, int top,
                GCO_Block* block, int* written, int* errors)
{
    char base[CATIA_TITLE_BUFFER] = "";
    const int allocated = allocate_model_file_catia(path, base, sizeof base);
    if (allocated != 0) {
        print_screen_message("  Error opening the required CATIA file %s - error %d\n", path,
                             allocated);
        print_error_message("  Error opening the required CATIA file %s - error %d\n", path,
                            allocated);
        return CATIA_MODEL_NOT_ALLOCATED;
    }
    if (title[0] == '\0') std::snprintf(title, CATIA_TITLE_BUFFER, "%s", base);
    compute_model_extents_catia(block);
    const int created = catia_model_write_steps.create(top, path, title, dimension, units_factor);
    if (created != 0) {
        report_create_failure(created);
        discard_model();
        return CATIA_MODEL_NOT_CREATED;
    }
    if (stopped()) return CATIA_MODEL_STOPPED;
    int status = write_contents(kind, top, block, written, errors);
    if (stopped()) return CATIA_MODEL_STOPPED;
    if (catia_output_model.full != CATIA_NOT_FULL)
        return refuse_full_model(title, kind, *written, *errors);
    if (status != 0 && *written == 0) {
        // Nothing to close into a model: the failure is the result, and
        // neither an empty model file nor the record files stay behind.
        print_write_summary_catia(title, 0, 0, status, *errors);
        discard_model();
        return status;
    }
    end_model_stub_catia(MODEL_HANDLE, 0);
    status = catia_model_write_steps.close(path, title);
    if (stopped()) return CATIA_MODEL_STOPPED;
    if (status == 0) status = put_model_file_in_place_catia();
    if (kind == CATIA_MODEL_DETAIL && ((status != 0 && *written == 0) || *written > 0))
        print_write_summary_catia(title, *written, 0, status, *errors);
    if (status != 0) {
        // The close's own records may be what the model had no room for.
        if (catia_output_model.full != CATIA_NOT_FULL)
            return refuse_full_model(title, kind, *written, *errors);
        discard_model();
        return status;
    }
    return 0;
}

} // namespace

Catia_Model_Write_Steps catia_model_write_steps = {create_model_catia, close_written_model_catia,
                                                   put_drafts_catia, put_draft_contents_catia};

void reset_catia_model_write_steps()
{
    catia_model_write_steps = {create_model_catia, close_written_model_catia, put_drafts_catia,
                               put_draft_contents_catia};
}

int write_catia_model_file(const char* path, char* title, double dimension, int kind, int top,
                           GCO_Block* block, int* written, int* errors)
{
    // Detail models carry no drawings; the setting comes back on every way out.
    const int drafting = catia_write_settings.drafting_mode;
    if (kind == CATIA_MODEL_DETAIL) catia_write_settings.drafting_mode = 0;
    const int result = write_model(path, title, dimension, kind, top, block, written, errors);
    if (kind == CATIA_MODEL_DETAIL) catia_write_settings.drafting_mode = drafting;
    return result;
}

int allocate_model_file_catia(const char* path, char* base_name, int room)
{
    Catia_Output_Model& m = catia_output_model;
    std::snprintf(m.user_name, sizeof m.user_name, "%s", USER_NAME);
    char copy[CATIA_TITLE_BUFFER * 4] = "";
    std::snprintf(copy, sizeof copy, "%s", path);
    char *dir = nullptr, *name = nullptr, *ext = nullptr;
    base_name[0] = '\0';
    if (split_path(copy, &dir, &name, &ext) == 0 && name != nullptr)
        std::snprintf(base_name, static_cast<size_t>(room), "%.80s", name);
    if (m.model_file != nullptr) catia_fclose(m.model_file);
    m.model_file = open_unfinished_model(path);
    if (m.model_file != nullptr) return 0;
    print_screen_message("Failure to allocate model file %s\n", path);
    print_error_message("Failure to allocate model file %s\n", path);
    both("Check file and directory access permissions\n",
         "Check file and directory access permissions\n");
    return -1;
}

int put_model_file_in_place_catia()
{
    if (unfinished.temp[0] == '\0') return 0;
    const int moved = platform_move(unfinished.temp, unfinished.target);
    if (moved == 0) {
        unfinished = Unfinished_Model{};
        return 0;
    }
    print_screen_message("Failure to allocate model file %s\n", unfinished.target);
    print_error_message("Failure to allocate model file %s\n", unfinished.target);
    both("Check file and directory access permissions\n",
         "Check file and directory access permissions\n");
    return CATIA_MODEL_NOT_PLACED;
}

void discard_unfinished_model_catia()
{
    close_temp_streams_catia();
    remove_model_temp_files_catia();
    Catia_Output_Model& m = catia_output_model;
    if (m.model_file != nullptr) catia_fclose(m.model_file);
    m.model_file = nullptr;
    if (unfinished.temp[0] != '\0') unlink(unfinished.temp);
    unfinished = Unfinished_Model{};
}

Box3 compute_model_extents_catia(GCO_Block* block)
{
    Box3 b{{EXTENT_START, EXTENT_START, EXTENT_START},
           {-EXTENT_START, -EXTENT_START, -EXTENT_START}};
    int drawings = 0;
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Data& slot = block->gco_data[id];
        if (slot.he_id < 0 || slot.header == nullptr || slot.header->usage != STANDALONE) continue;
        if (slot.header->entity_type == GCO_DRAWING) ++drawings;
        if (measured_type(slot.header->entity_type)) add_entity(block, id, &b);
    }
    if (catia_write_settings.drafting_mode > 0 && drawings == 0)
        catia_write_settings.drafting_mode = 0;
    if (outside_range(b))
        b = Box3{{-EXTENT_DEFAULT, -EXTENT_DEFAULT, -EXTENT_DEFAULT},
                 {EXTENT_DEFAULT, EXTENT_DEFAULT, EXTENT_DEFAULT}};
    widen_to_origin(&b);
    set_default_view(b);
    return b;
}

int create_model_catia(int top, const char* path, const char* title, double dimension, double units)
{
    (void)top;
    (void)path;
    (void)title; // the model inquiry always answers "new": nothing is looked up by title
    const int status = init_model_catia(units, dimension);
    if (status != 0) return status;
    return open_model_streams_catia();
}

int close_written_model_catia(const char* path, const char* title)
{
    (void)path;
    char padded[CATIA_TITLE_BYTES + 1];
    std::memset(padded, ' ', CATIA_TITLE_BYTES);
    padded[CATIA_TITLE_BYTES] = '\0';
    for (int i = 0; i < CATIA_TITLE_BYTES && title[i] != '\0'; ++i)
        padded[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[i])));
    return close_model_catia(padded);
}

int end_model_stub_catia(int model, int value)
{
    (void)model;
    (void)value;
    return -1;
}
