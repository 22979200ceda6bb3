// The solid fixer's own keyword table: its debug switch, set when the
// environment variable DEBUG_FIX_SOLID or KW_DEBUG_FIX_SOLID exists (any value),
// and the facet tolerance of the face and polygon helpers.
#pragma once

// Process-wide: the fixer's diagnostic messages are written only while it is 1.
extern int fix_solid_debug;

// The facet tolerance given by the options "soltol", "sol_tol" or "facet_tol"
// (any of them also in capitals) followed by a positive value; 0 when none was
// given.
extern double facet_tol_option;
// The value of KWL_SURF_FACET_TOL when it holds a positive number, else 0.
extern double facet_tol_environment;

void reset_fixer_settings();
// Reads the two variables into fix_solid_debug. The settings pass calls it once
// per run; fix_solid calls it again at the start of every solid.
void read_fix_solid_debug_switch();
// The debug switch and KWL_SURF_FACET_TOL, once per run.
void apply_fixer_environment();
int apply_fixer_keyword(int word_count, char** words, int* position);

// The facet tolerance in model units: the option, else the environment
// variable, else 0.01 mm (0.01 / units_factor; 0.01 when units_factor is not
// positive). Resolved at every call, so a units option read after the facet
// option still counts.
double facet_tol();
