// Options of the curve and surface kernel, set through the kernel's keyword
// table in the run settings pass (runtime/settings_tables.h).
#pragma once

// 1: the pcurve inversion refines every span of the start search, the last
// one included (keyword "use_iseg_n"); 0: a start estimate in the last span
// is final (keyword "use_iseg_n_off"). 1 by default.
extern int g_use_iseg_n;

// 1 when KW_GCO_DEBUG was set in the environment at the settings pass: the
// kernel's debug notes are written. 0 by default.
extern int g_gco_debug;

// Gives the kernel options their defaults.
void reset_geometry_settings();

// Reads the kernel's environment variables (KW_GCO_DEBUG).
void apply_geometry_environment();

// The kernel's keywords; 1 when the word at *position is one of them.
int apply_geometry_keyword(int word_count, char** words, int* position);
