// The one state of the CATIA V4 reader: the values taken from the loaded
// model's header and the bookkeeping of which model is loaded, the flags that
// the solids reader and the dispatch set, and the tables built from one model.
// Beside it (model_file.cpp) stand only the open file and the three blocks.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catia4/read/model/walk_guard.h"

// Number of model starts the selection can remember.
constexpr int MODEL_START_SLOTS_V4 = 200;

// The annotation that the drafting reader holds in memory while it converts
// it; the buffer stays the drafting reader's.
struct Annotation_Cache_V4 {
    int kind = 0;
    int n = 0;
    int length = 0; // 8-byte units
    const unsigned char* buffer = nullptr;
};

// Every draft of the model with its workspace and views: rows of the draft's
// CATIA id, its workspace, its view count v, then v pairs (view id, plane).
struct Draft_Table_V4 {
    std::vector<int> rows;
    bool built = false;
    int status = 0;
};

// The background planes of a workspace ring in ring order, as the plane
// queries meet them; built once per ring and Index block.
struct Plane_Table_V4 {
    bool built = false;
    int workspace = 0;                      // Index pointer of the workspace the ring belongs to
    int bound = 0;                          // the walk bound it was read with
    unsigned index_changes = 0;             // the Index block it was read from
    std::vector<int> numbers;               // plane numbers in ring order
    std::vector<std::pair<int, int>> first; // (number, first position), by number
    int first_repeat = 0;                   // position of the first plane whose number came before
    int end_status = 0;                     // how the ring walk ended after the last plane
};

// The colours of the loaded model: its RGB table, the layer and element-type
// colour table, the caches of the colour visualisation modes and the view cache.
enum Rgb_Table_State_V4 { RGB_NOT_TRIED = 0, RGB_LOADED = 1, RGB_FAILED = 2 };
constexpr int COLOUR_INDEXES_V4 = 126;
constexpr int COLOUR_SOURCE_POSITIONS_V4 = 383; // layers 0-255, then element types
struct Colour_Tables_V4 {
    int rgb_state = RGB_NOT_TRIED;
    double rgb[COLOUR_INDEXES_V4][3] = {};
    bool sources_loaded = false; // sub-record 15 read
    int sources_status = 0;      // its read status when it failed
    signed char sources[COLOUR_SOURCE_POSITIONS_V4] = {};
    bool unreported[COLOUR_SOURCE_POSITIONS_V4] = {}; // positions not yet logged
    std::vector<std::pair<int, int>> pairs;           // modes 1 and 4: (owner or view, index)
    std::vector<int> layer_cache;                     // mode 2: by layer, -1 not known
    std::vector<int> type_cache;                      // mode 3: by element type, -1 not known
    std::map<int, int> view_cache;                    // background plane -> view Index pointer
    std::set<std::pair<int, int>> view_misses;        // (plane, owner) without a view
};

// One font of the font table.
struct Font_Entry_V4 {
    int number = 0;
    int id = 1;
    int is_default = 1;
    int reported = 0;
    int type = 1;
    float factors[3] = {1.0f, 1.0f, 1.0f};
    char name[9] = "";
    char short_name[5] = "";
};
struct Font_Table_V4 {
    bool built = false;
    std::vector<Font_Entry_V4> entries;
};

// The counting of workspaces during one read: the workspaces being counted
// (a ditto of one of them adds nothing) and the estimates already made.
struct Count_State_V4 {
    int sessions = 0;
    std::vector<int> counting;
    std::map<int, long long> estimates;      // workspace -> estimate of its dittos
    std::map<int, long long> draw_estimates; // workspace -> estimate of its draw dittos
};

// What the drafting reader keeps of one model read: where the block's drawings
// and views are (so that placing an element does not scan the block), the
// visibility record it holds between queries, the secondary type of the
// annotation member it reads from a symbol, and the workspaces whose draw
// dittos are being exploded.
struct Drafting_State_V4 {
    const void* index_slots = nullptr; // the slot array the index was built on
    int index_scanned = 0;             // slots below this were looked at
    std::vector<int> drawings;         // gco ids, ascending
    std::vector<int> views;            // gco ids, ascending
    int vis_entity = 0;                // the element whose visibility record is held
    int vis_kind = 0;                  // which record: the element's or its curve record
    std::vector<unsigned char> vis_record;
    int vis_item = -1;                 // byte offset of the current item, -1 when none
    int member_stype = -1;             // secondary type of the cached annotation member
    std::vector<int> ditto_workspaces; // the draw dittos being read, outermost first
};

// What the dimension2 reader keeps of one model between its queries: the last
// description stack walk (its position, status and four answers), dropped also
// whenever the cached annotation changes, since a cached annotation answers
// for any position; the direction of the first dimension of a chain; and the
// annotation whose unsupported type was reported last.
struct Dimension2_State_V4 {
    bool stack_cached = false;
    int stack_position = 0;
    int stack_status = 0;
    int stack_answers[4] = {};
    bool chain_set = false;
    double chain_direction[2] = {0.0, 0.0};
    int warned_position = -1; // the annotation whose unsupported type was reported last
};

struct Reader_State_V4 {
    // ---- values of the loaded model and the model selection
    int data_free_pointer = 0;
    int index_free_pointer = 0;
    int index_count = 0; // the bound of every walk over the Index
    int workspace_entry = 11;
    char model_title[81] = " ";
    int unit_words[2] = {0, 0}; // [0] the word at Model byte 1212, [1] at 1208
    int current_model = 0;
    int record_position = 0;
    int model_start_records[MODEL_START_SLOTS_V4] = {};
    int background_plane = 0;
    int current_layer = 0;
    int last_search_entry = 0;
    double curve_tolerance = 0.0;
    double point_tolerance = 0.0;
    double dimension = 0.0;

    // ---- flags of the readers above the access layer
    int reading_csg_primitives = 0; // 1 while the primitives of one CSG solid are read
    int reading_skin = 0;           // 1 while a skin is read
    int item_start = 0;             // the first slot of the solid the solids reader is reading
    int set_read_element = 0;       // the set being read (its CATIA id), 0 when none
    int set_member_counter = 0;     // its next member
    // The solids readers' values for one read, cleared when a read starts.
    int single_entity_id = 0;     // the csg_entity id while volumes and skins are searched
    int single_entity_cursor = 0; // its extra pointer
    int csg_flag = 0;
    int volume_skin_count = 0;
    // The workspaces whose dittos are being read, outermost first: a ditto
    // of one of them would read it inside itself without end.
    std::vector<int> workspaces_read;
    // The details made for workspaces in this model's read (gco ids): a ditto
    // takes its detail only from these, since other details (a pipe line's)
    // carry a CATIA id that may equal a workspace's Index pointer.
    std::vector<int> workspace_details;

    // ---- the named layer filter walk, which goes on from call to call
    int layer_filter_steps = 0;
    Walk_Guard_V4 layer_filter_guard;

    // ---- tables of the loaded model: dropped when another model is loaded
    Annotation_Cache_V4 annotation;
    Draft_Table_V4 drafts;
    Plane_Table_V4 planes;
    // One byte per loop of the last faceted solid read (and accepted) while
    // the facet colour option is on.
    std::vector<unsigned char> facet_colours;
    Colour_Tables_V4 colours;
    Font_Table_V4 fonts;
    Count_State_V4 counts;
    Drafting_State_V4 drafting;
    Dimension2_State_V4 dimension2;
};

extern Reader_State_V4 reader_state_v4;

// The project attribute table of the user attributes: built at most once per
// run, shared by every model of the run.
enum Attribute_Table_State_V4 {
    ATTRIBUTES_NOT_TRIED = 0,
    ATTRIBUTES_BUILT = 1,
    ATTRIBUTES_FAILED = 2
};
struct Attribute_Definition_V4 {
    int number = 0;
    std::string added_by, ident, text, unit; // text: the value, or a numeric's comment
    int comment_count = 0;                   // discrete only
    std::string comments[2];
};
struct Attribute_Table_V4 {
    int state = ATTRIBUTES_NOT_TRIED;
    std::vector<Attribute_Definition_V4> kinds[4]; // discrete, numeric, alphanumeric, binary
};

// What lives for the whole run, across models: the driver's once-per-run
// choices and warnings, the attribute table, the fonts used, the path of the
// model opened last and the component search.
struct Read_Run_State_V4 {
    bool colour_warning_given = false;
    int colour_mode = 0; // the visualisation mode once fixed, 0 before
    Attribute_Table_V4 attributes;
    bool attribute_mapping_off = false; // no table could be had
    std::vector<int> used_fonts;
    std::string model_path;
    int detail_reading_on = 1;
    int component_found = 0;
    int last_drawing_number = -1; // drawings read get -2, -3, ... across the models of a run
    int decimal_separator = 0;    // 1 point, 2 comma; 0 before the drafting defaults are read
};
extern Read_Run_State_V4 read_run_state_v4;

// Puts every field and table of the state back to its reset value.
void reset_reader_state_v4();
// Drops the tables built from the loaded model (drafts, planes, facet colours,
// the annotation cache, the colour and font tables).
void drop_model_tables_v4();
// The colour and font tables belong to the appearance readers, above the model:
// they hand in the routine that drops them, once, when the program starts.
using Model_Tables_Drop_V4 = void (*)();
// Returns the routine it replaces.
Model_Tables_Drop_V4 set_appearance_tables_drop_v4(Model_Tables_Drop_V4 drop);
// Closes the model file and frees its blocks, then resets the state and the
// run state: the reader as at program start (its settings apart).
void reset_catia4_reader_v4();

// The path of the model opened last (empty before the first open).
const char* catia_model_path();
