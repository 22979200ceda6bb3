// Options of the faceting of B-rep faces, set through the faceting's keyword table in the run
// settings pass (runtime/settings_tables.h). The chord tolerance itself is surf_facet_tol, which
// the neutral-file writer's keyword table sets (store_ops/neutral_file/writer_settings.h).
#pragma once

// Chord tolerance of edge curves in model units (keywords "edgetol", "edge_tol", "curve_tol",
// "curvetol"); -1 when not given. It counts only when it is below surf_facet_tol.
extern double edge_facet_tol;
constexpr double EDGE_FACET_TOL_UNSET = -1.0;

// 1: the faceting writes its diagnostic lines on the info channel (keywords "soldiags",
// "soldiag"); 0 by default.
extern int solid_diags;

// 1 (default; "force", "force_cont"): a repeated knot of a curve keeps a fractional step count;
// 0 ("noforce"): every repeated knot falls on a whole step.
extern int force_continuity;

// The word messages print before a source id ("%s %d") is the run's source_id_label
// (runtime/settings.h). Messages that cannot take a long label print "orig id" in place of an
// empty one or one longer than SOURCE_ID_LABEL_MAX characters.
constexpr int SOURCE_ID_LABEL_MAX = 20;
// The label, or "orig id" when it is empty or longer than SOURCE_ID_LABEL_MAX characters.
const char* short_source_id_label();

// Set to 0 on entry of trim_closed_surface_to_face and to 1 after each cut it makes; read by
// callers that tell the user a surface was trimmed.
extern int surface_trimmed_flag;

// The limit on the grid values of a face per direction from KW_MAX_FACE_UV, read on the first
// call of the process and kept: 0 no limit, positive lowers a larger grid, negative rejects it.
int facet_max_face_uv();
// Replaces the limit as if the environment had given it (for the program's own runs and tests).
void set_facet_max_face_uv(int limit);

// 1: the face splitting on closed surfaces writes its face dumps and trace lines on the info
// channel (keyword "ugdiags", "Print UG diagnostics"); 0 by default.
extern int face_split_diags;

// True when the environment variable KWC_VALIDATE holds exactly "OFF": the validation of a
// solid's faces is then switched off. Read on the first call of the process and kept.
bool solid_validation_off();
// True when the environment variable DEBUG_FIX_SOLID exists (any value): a polygon that cannot
// be triangulated lists its remaining edges. Read on the first call of the process and kept.
bool debug_fix_solid_set();
// The two variables read again at their next use (for the program's own runs and tests).
void reread_facet_environment();

// Gives the faceting options their defaults (the face grid limit is kept: it is read once per
// process).
void reset_facet_settings();
// The faceting's keywords; 1 when the word at *position is one of them.
int apply_facet_keyword(int word_count, char** words, int* position);

// Chord tolerance of the faceting in model units (the neutral-file writer's keyword kvn_prep
// sets it with its optional value); negative: not set.
extern double surf_facet_tol;
constexpr double KVN_FACET_TOL_UNSET = -1.0;

// The facet tolerance of the polygon helpers given by the options "soltol", "sol_tol" or
// "facet_tol" (any of them also in capitals) followed by a positive value, which the solid
// fixer's keyword table reads (fixer/core/fixer_settings.h); 0 when none was given.
extern double facet_tol_option;
// The value of KWL_SURF_FACET_TOL when it holds a positive number, else 0.
extern double facet_tol_environment;
// The facet tolerance in model units: the option, else the environment
// variable, else 0.01 mm (0.01 / units_factor; 0.01 when units_factor is not
// positive). Resolved at every call, so a units option read after the facet
// option still counts.
double facet_tol();
