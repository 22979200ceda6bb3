// The one state of the CATIA V4 reader: the values taken from the loaded
// model's header and the bookkeeping of which model is loaded, the flags that
// the solids reader and the dispatch set, and the tables built from one model.
// Beside it (model_file.cpp) stand only the open file and the three blocks.
#pragma once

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
    int set_read_element = 0;       // the set being read (its CATIA id), 0 when none
    int set_member_counter = 0;     // its next member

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
};

extern Reader_State_V4 reader_state_v4;

// Puts every field and table of the state back to its reset value.
void reset_reader_state_v4();
// Drops the tables built from the loaded model (drafts, planes, facet colours,
// the annotation cache, the colour and font tables).
void drop_model_tables_v4();
// Closes the model file and frees its blocks, then resets the state: the
// reader as at program start (its settings apart).
void reset_catia4_reader_v4();
