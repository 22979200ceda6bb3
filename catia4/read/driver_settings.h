// Settings of the CATIA V4 read driver and its converters: the entity and
// layer masks, the layer filter request, the options of the read, and the
// environment variables the driver reads (once per run, by the settings pass).
// The program's option parser and mask file set them through the driver's
// keyword table; the reader only reads them.
#pragma once

#include <string>

#include "catia4/read/driver_codes.h"

// The entity mask (entries by Catia4_Mask_Kind) and the layer mask (layers 0
// to 1024); the layer filter writes its state into the layer flags.
extern int entity_mask[ENTITY_MASK_ENTRIES];
extern int layer_mask[LAYER_MASK_ENTRIES];

// The FILTER line of the mask file: the filter's name, blank-padded to 80
// characters, and its state (Catia4_Filter_State).
struct Layer_Filter_Request {
    char name[81];
    int state;
};
extern Layer_Filter_Request layer_filter_request;

struct Catia4_Driver_Settings {
    int drafting_level = DRAFTING_UNSET; // "draft"; drafts are read above 0
    int smart = 0;                       // "smart", "smart_sketch"
    int csg_brep = 0;                    // "csg_brep"
    int component_mode = COMPONENT_NONE; // "component", "components", "subassy", "entity_list"
    std::string component_name;
    int struct_read = 0;     // "struct_read"
    int ditto_structure = 1; // "off_ditto", "offditto" turn it off (dittos exploded)
    int set_read = 0;        // "set_read", "keep_sets"
    int entity_messages = 1; // "ent_messages"
    int pipe_grouping = PIPES_UNGROUPED;
    int pipeline_layer = 0;    // "pipeline_layer": a pipe's entities take the pipe's layer
    int prim_surf = 0;         // "prim_surf", "primsurf": primitive surfaces redefined
    int keep_contour_form = 0; // "keep_cntr_form" 1, "convert_cntr_form" 0
    int pdegen = 0;            // "pdegen" with a tolerance in (0, 1]
    double pdegen_tolerance = -1.0;
    int cont = 0; // "cont" with a tolerance
    double cont_tolerance = -1.0;
    int colour_mode = CVM_MODEL;     // "cvm"
    int read_attributes = 0;         // "READ_ATTR", "read_attr", "PROPS", "props"
    std::string attribute_file;      // the project site attribute file given with it
    std::string font_file;           // "catia_fonts"
    int axis_text_names = 1;         // "use_axs_txt_name" 1, "use_axs_name" 0
    int node_mode = NODE_MODE_CNODE; // "cnode", "ppoint"
    std::string surface_check_file;  // "surf_check_file"
};
extern Catia4_Driver_Settings catia4_driver_settings;

// Environment variables of the driver, read once by the settings pass.
struct Catia4_Driver_Environment {
    bool getcatdebug_set = false; // GETCATDEBUG: the debug level when no debug_level was given
    int getcatdebug = 0;
    bool kw_count_set = false; // QOV_KW_COUNT: the multiplier of the first block size
    std::string kw_count;
    std::string font_file;         // KW_CATIA_FONTS: the font file when catia_fonts is not given
    bool no_default_fonts = false; // KW_QOV_FONTS: the font table starts without its defaults
    // KW_USE_END_FACE_FOR_SWEEP: a sweep primitive takes its profile from its end face.
    bool end_face_for_sweep = false;
};
extern Catia4_Driver_Environment catia4_driver_environment;

// The settings a read changes for a while and puts back itself: every layer on
// while a ditto is read, drafting off inside the solid readers, single mask
// entries forced. A signal recovery point keeps a copy (trivially copied, so
// it may live in the frame that holds the jump buffer) and restores it on
// every way out, since a jump skips the code that puts them back.
struct Catia4_Scoped_Settings {
    int drafting_level;
    int entity_mask[ENTITY_MASK_ENTRIES];
    int layer_mask[LAYER_MASK_ENTRIES];
};
void save_catia4_scoped_settings(Catia4_Scoped_Settings* saved);
void restore_catia4_scoped_settings(const Catia4_Scoped_Settings* saved);

// Every setting at its default: every mask kind and every layer on, no mask
// file read, no filter request.
void reset_catia4_driver_settings();
void apply_catia4_driver_environment();
// The driver's keywords; 1 when the word at *position is one of them.
int apply_catia4_driver_keyword(int word_count, char** words, int* position);
