// The bridge's options, set by the writer's option parser through the bridge's keyword table
// (each keyword in lower or upper case), and the unit conversions every builder applies.
//
//   scale <number>        scale_factor  (1000)  model lengths are divided by it for the kernel
//   pstrim                pstrim        (0)     arcs become trimmed circles
//   fix_degen, no_fix_degen   fix_degen (1)     refused B-spline curves retried without
//                                               degenerate end spans; pcurve end repair
//   nocheck, check        nocheck       (1)     the kernel checker is skipped
//   gco_tag_map           gco_tag_map   (0)     the GCO_TAG_MAP trace lines
//   pstolmodel [n], nopstolmodel  pstolmodel (3)  tolerant-modelling level (1 without n, 0 off)
//   pstolmin <value>      pstolmin      (5e-6)  smallest tolerance handed to the kernel
//   tolm_diags            tolm_diags    (0)     the "TOL_MOD :" and topology trace lines
//   report_issues, report_issues_off  report_issues (0)  the repair issue list (and tolm_diags)
//   vertex_check          vertex_check  (0)     the loop-corner check of vertex tolerances
//   repair_bodies, no_repair_bodies   repair_bodies (1)  the kernel's repairs of built bodies
//   surface_monikers, face_monikers   surface_monikers (1)  a face's moniker from its surface
//   heal [tolerance]      heal (0), heal_tolerance (-1: none)  the solid fixer before a body
//   validate_solid, no_validate_solid   validate_solid (0)  face validation of the work copy
//   fix_pdegen, no_fix_pdegen   fix_pdegen (0)  faces split at partly degenerate psurfaces
//   ps_fix_small, no_ps_fix_small   ps_fix_small (0)  small features removed before a body
//   brep_prep, no_brep_prep   brep_prep (0; 1111 skips the preparation)
//   isolate_face <n>      isolate_face  (-1)    one face isolated: no tolerance analysis
//   pssimp                pssimp        (0; 140598 simplifies bodies)
//   (mprops, mprops_off: the read-back's table holds them, readback_settings.h)
//   timing_file <path>    timing_file   ("")    where the body builder writes its timings
//   face_edge_tol [value], no_face_edge_tol  face_edge_tol (6e-6; -1)  open-solid faces: the
//                         starting edge and face tolerance and the tolerance walk
//   ps_use2d              ps_use2d      (0)     open-solid faces from their (u,v) curves first
//   no_match              no_match      (0)     no matching of a face's new edges to ZID edges
// Read once from the environment: KWC_PS_EDGES (gaps reported per edge and vertex),
// DEBUG_PRINT_FACE (the debug report of faulty faces), KWL_DEBUG (the bridge's debug notes),
// KWC_SPFACE_DUMP (the dumps of an open-solid face that fails).
#pragma once

// Default of scale_factor: kernel lengths are metres for millimetre models.
constexpr double PS_SCALE_FACTOR_DEFAULT = 1000.0;

extern double scale_factor;
extern int pstrim;
extern int fix_degen;
extern int nocheck;
extern int gco_tag_map;

// Tolerant modelling: the level, the smallest kernel tolerance and the switches.
constexpr int PS_TOL_MODEL_DEFAULT = 3;
constexpr int PS_TOL_MODEL_NO_NUMBER = 1;
constexpr int PS_TOL_MODEL_MAX = 99;
constexpr double PS_TOL_MIN_DEFAULT = 5e-6;
extern int pstolmodel;
extern double pstolmin;
extern int tolm_diags;
extern int report_issues;
extern int vertex_check;
extern int repair_bodies;
extern int surface_monikers;
// Open-solid face creation.
constexpr double PS_FACE_EDGE_TOL_DEFAULT = 6e-6;
constexpr double PS_FACE_EDGE_TOL_OFF = -1.0;
extern double face_edge_tol;
extern int ps_use2d;
extern int no_match;
// The environment switches, read once per run.
extern int kwc_ps_edges;
extern int debug_print_face;
extern int ps_kwl_debug;
extern int kwc_spface_dump;

// Body building from breps: the switches, with the fixed values some of them are stored as.
constexpr int PS_BREP_PREP_ON = 0;
constexpr int PS_BREP_PREP_OFF = 1111;
constexpr int PS_PSSIMP_ON = 140598;
constexpr double PS_HEAL_NO_TOLERANCE = -1.0;
constexpr int PS_ISOLATE_NO_FACE = -1;
constexpr int PS_TIMING_FILE_SIZE = 260;
extern int heal;
extern double heal_tolerance;
extern int validate_solid;
extern int fix_pdegen;
extern int ps_fix_small;
extern int brep_prep;
extern int isolate_face;
extern int pssimp;
extern char timing_file[PS_TIMING_FILE_SIZE];

// 1 when the tolerant-modelling level asks for kernel tolerances (1 to 99).
int ps_tolerant_modelling_on();
// The level as a factor: the level, or 1.5 at level 1 or lower.
double ps_tolerance_level_factor(int level);

void reset_bridge_settings();
void apply_bridge_environment();
// 1 when the word at *position is one of the bridge's keywords (scale moves *position onto its
// value when it takes it), else 0. A scale without a value writes "Error - Scale option specified
// but no value supplied\n" and sets the read status; a value not above 0 writes "Error - Scale
// value invalid - %s\n" and is left for the next keyword. pstolmodel takes a following number;
// pstolmin without a positive value writes "pstolmin value not defined\n".
int apply_bridge_keyword(int word_count, char** words, int* position);

// The option table's lines of gco_tag_map and report_issues, written on the options channel while
// they are on.
void print_bridge_option_lines();

// A model length as the kernel takes it, and a tolerance fixed in millimetres in model units.
double ps_length(double model_length);
double model_tolerance(double millimetres);
