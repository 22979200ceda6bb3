// The NX reader's run environment: every KW_, KWL_ and UGII_ variable the reader's Parts
// consult, read once when read_ug_part starts (read_nx_reader_environment), never per object.
#pragma once

#include <string>

struct Nx_Reader_Environment {
    bool debug = false;              // KWL_DEBUG set (any value)
    bool routine_tracing = false;    // KWL_DEBUG = 2
    int debug_level = 0;             // KWL_DEBUG's number (0 unset or not a number)
    bool off_extract_body = false;   // KWL_OFF_EXTRACT_BODY set: EXTRACT_BODY bodies not told apart
    bool code_debug = false;         // KWL_CODE_DEBUG set
    bool list_all_types = false;     // KWL_LIST_ALL_TYPES set
    bool no_ref_set_trans = false;   // KW_UG_NO_REF_SET_TRANS set
    bool no_model_view_ents = false; // KW_NO_MODEL_VIEW_ENTS set
    bool only_work_view_ents = false;  // KW_ONLY_WORK_VIEW_ENTS set
    bool xsec_gco_fac_set = false;     // KW_XSEC_GCO_FAC set
    int xsec_gco_fac = 1;              // its value (atoi)
    bool load_options_set = false;     // UGII_LOAD_OPTIONS set
    std::string load_options;          // its value
    bool parent_type_file_set = false; // KWL_PARENT_TYPE_FILE set
    std::string parent_type_file;      // its value
    bool no_extra_logic = false;       // KWL_NO_EXTRA_LOGIC set
    bool ug_var_blend = false;         // KW_UG_VAR_BLEND set: blends tried as variable blends first
    // LIST_ENTITIES: the entity reader prints its table when the variable is set and empty, or
    // all digits with a value above 0; unset or any other text, no table.
    bool list_entities = false;
    // The assembly walks: extra slots added when the block grows (KWL_SET_SIZE, digits only;
    // any other text is ignored).
    int set_size = 500;
    // Output names of details and script lines (KW_CATIA5_*): characters replaced, their
    // replacement ("NULL" deletes them), case ('U', 'L' or 0 kept), prefix, longest name
    // (0: no check).
    std::string outchars;
    std::string repchar = "-";
    char name_case = 0;
    std::string name_prefix;
    int max_name_len = 0;
    // How far a PMI cutting plane's rectangle reaches past the model's extent, in per cent of
    // its width (KW_PMI_CUTTING_PLANE_X_FAC) and height (_Y_FAC): a number of 0 or more set
    // replaces the default; any other text, or a negative number, leaves it.
    bool cutting_plane_x_fac_set = false;
    bool cutting_plane_y_fac_set = false;
    double cutting_plane_x_fac = 5;
    double cutting_plane_y_fac = 5;
    // Pattern parts not found beside the part are looked for in UGII_PATDIR.
    bool patdir_set = false;
    std::string patdir;
    // Annotation texts' character spacing from the gap factor alone (KW_UG_STEP_GAP_FIX set, any
    // value).
    bool step_gap_fix = false;
    // How far a PMI's matrix may stray from its view's before it is drawn flipped
    // (KW_VIEW_MATRIX_TOL, as atof reads it).
    double view_matrix_tol = 0.5;
    // The strokes a filled arrowhead is filled with (KWL_ARROW_FILL_FAC, as atoi reads it: a text
    // that is not a number gives 0, a negative number fails the fill).
    int arrow_fill_fac = 10;
    // A stroked dimension's texts measured after each render (KW_TEXT_SIZE_DEBUG set, any value).
    bool text_size_debug = false;
    // Plane sections cut their targets by a trim before a split is tried (KW_BODY_TRY_TRIM set,
    // any value).
    bool body_try_trim = false;
};
extern Nx_Reader_Environment nx_reader_environment;

// Reads the variables into nx_reader_environment (unset ones at their defaults).
void read_nx_reader_environment();

// Debugging: the debug channel is on (the debug option, or KWL_DEBUG when the read starts).
bool nx_read_debugging();
// Routine tracing: print_routine or dev_debug, or KWL_DEBUG = 2.
bool nx_read_tracing();
