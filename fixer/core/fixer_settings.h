// The solid fixer's own keyword table: its debug switch, set when the
// environment variable DEBUG_FIX_SOLID or KW_DEBUG_FIX_SOLID exists (any value),
// and the facet tolerance of the face and polygon helpers (kept with the
// faceting options, geometry/face_prep/facet_settings.h).
#pragma once

// Process-wide: the fixer's diagnostic messages are written only while it is 1.
extern int fix_solid_debug;

// While fix_solid_debug is on: the text as it is on the debug channel, or the format with one
// whole number.
void fixer_trace(const char* text);
void fixer_trace_value(const char* format, int value);

void reset_fixer_settings();
// Reads the two variables into fix_solid_debug. The settings pass calls it once
// per run; fix_solid calls it again at the start of every solid.
void read_fix_solid_debug_switch();
// The debug switch and KWL_SURF_FACET_TOL, once per run.
void apply_fixer_environment();
int apply_fixer_keyword(int word_count, char** words, int* position);
