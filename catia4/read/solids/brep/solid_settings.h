// Options and environment switches of the CATIA V4 solids reader. The
// program's option parser sets the options through the solids reader's
// keyword table; the switches are read once per run by the settings pass.
#pragma once

struct Catia4_Solid_Settings {
    int face_colours = 1;    // "face_colours" on, "solid_colours" off: faces keep their colours
    int face_feat_attr = 0;  // "face_feat_attr": feature attributes on faces
    int heal_degen_surf = 0; // "heal_degen_surf" [tolerance]
    double heal_degen_tolerance = 0.1; // millimetres
    int mprops = 0;      // "mprops" on, "mprops_off" off: stored mass properties attached
    int merge_edges = 0; // "merge_edges": volume edges on identical curves paired
};
extern Catia4_Solid_Settings catia4_solid_settings;

// The switches: set means present, whatever the value, unless said otherwise.
struct Catia4_Solid_Environment {
    bool allow_solide_failure = false;   // KW_ALLOW_CATIA_SOLIDE_FAILURE
    bool original_solid = false;         // KW_ORIGINAL_SOLID
    bool check_solid = false;            // KW_CHECK_CATIA_SOLID
    bool eval_solid = false;             // KW_EVAL_CATIA_SOLID
    bool allow_face_failure = false;     // KW_ALLOW_CATIA_FACE_FAILURE set
    bool face_failure_read_face = false; // ... with the value "READ_FACE" exactly
    bool dont_check_skins = false;       // KW_DONT_CHECK_CATIA_SKINS
    bool surface_check_traces = false;   // KWL_DEBUG
    bool facet_tolerance_set = false;    // KWL_SURF_FACET_TOL, a real number
    double facet_tolerance = 0.0;
    // KWL_MAX_FACETS: the most check points of a face; a value of 0 or below is no limit.
    long long max_facets = 0;
};
extern Catia4_Solid_Environment catia4_solid_environment;

void reset_catia4_solid_settings();
void apply_catia4_solid_environment();
// The solids reader's keywords; 1 when the word at *position is one of them.
int apply_catia4_solid_keyword(int word_count, char** words, int* position);
