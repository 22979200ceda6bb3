// The CATIA V4 writer's keyword table: the options that set
// catia_write_settings, read by the settings pass of a program that writes
// CATIA V4 models, and the writer's environment, read once per run.
#pragma once

#include <string>

// The writer's environment variables, read once when the settings pass
// applies the environment.
struct Catia_Write_Run_Environment {
    bool putcatdebug_set = false; // PUTCATDEBUG: the debug level when no keyword gave one
    int putcatdebug = 0;
    // KWC_CAT_PTOL as a decimal number (text that is no number reads as 0), 0
    // when unset: the cap of the edge curves' breakpoint tolerances, in force
    // only inside (1.1e-4, 1) (catia4/write/solids/solid_settings.h).
    double cat_ptol = 0.0;
    bool use_text_angle = false;    // KW_CATIAV4_USE_TEXT_ANGLE set: texts carry their angle block
    bool dont_include_sr32 = false; // QOV_DONT_INCLUDE_SR32 set: faces carry no boundary scan data
    bool fillet_debug = false;      // KW_FILLET_DEBUG set: the fillet recognition and rebuild trace
    bool debug_sew_solid = false;   // KW_DEBUG_SEW_SOLID set: the sewing trace
    bool sort_volume = false;       // QOV_KW_SORT_VOLUME set: a solid's faces regrouped into shells
    // The B-rep preparation's switches.
    bool make_face_curvelist = false;          // QOV_MAKE_FACE_CURVELIST set: edge curves rebuilt
    bool dont_convert_pcurves_to_arcs = false; // KW_DONT_CONVERT_PCURVES_TO_ARCS set
    // The first set of KWC_SOLID_FACE, KWC_SOLID_FACES, KW_SOLID_FACE, KW_SOLID_FACES holds
    // exactly "ON": facetted solids keep their faces.
    bool solid_faces = false;
    // The first set of KWC_PLANAR_SOLID_FIX, KWC_FIX_PLANAR_SOLID, KW_PLANAR_SOLID_FIX,
    // KW_FIX_PLANAR_SOLID holds exactly "ON": solids of planes only are facetted.
    bool planar_solid_fix = false;
    // The texts of dimensions drawn as symbols: KW_DONT_CONCAT_STXT set keeps
    // the sub-texts of a line apart, KW_NO_CUM_WIDTH_CALC set leaves the later
    // runs of an absolute sub-text at its origin.
    bool dont_concat_stxt = false;
    bool no_cum_width_calc = false;
    // The write driver's: KW_FIX_SMALL_FEATURES as given (its value, above 0, the tolerance of
    // the small-feature removal), and DREVA_CHECK as given (the validate map's checks).
    bool fix_small_features_set = false;
    std::string fix_small_features;
    bool dreva_check_set = false;
    std::string dreva_check;
    // The names of detail model files (driver/detail_file_names.h): KW_CATIA_PREFIX put before
    // every base name, the first character of KW_CATIA_REPCHAR in place of a character CATIA V4
    // refuses ('_' when unset), KW_CATIA_OUTCHARS narrowing the special characters kept.
    bool catia_prefix_set = false;
    std::string catia_prefix;
    bool catia_repchar_set = false;
    std::string catia_repchar;
    bool catia_outchars_set = false;
    std::string catia_outchars;
    // The names of the product structure file (driver/ps_structure_file.h): CADDS_REP_CHAR as
    // given, and whether its "too long" warning was printed in this run.
    bool cadds_rep_char_set = false;
    std::string cadds_rep_char;
    bool cadds_rep_char_reported = false;
};
extern Catia_Write_Run_Environment catia_write_run_environment;

// Reads the writer's environment variables.
void apply_catia_write_environment();

// Tests the word at *position against the writer's keywords (lower case or
// all upper case); 1 when it matched (a keyword taking a value moves
// *position onto the value word), 0 otherwise.
int apply_catia_write_keyword(int word_count, char** words, int* position);

// The row of the option table for the refit's minimum patch width, printed (option channel)
// when the width is in force.
void print_vantry_option_row();

// The debug level from PUTCATDEBUG when the run has none yet (debug_level
// 0): a value above 20000 prints "DEBUG put catia debug level %d\n" and loses
// 20000. init_model_catia calls it: the level holds from the first model on.
void take_catia_write_debug_level();
