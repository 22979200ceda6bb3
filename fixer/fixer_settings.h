// The solid fixer's own keyword table: its debug switch, set when the
// environment variable DEBUG_FIX_SOLID or KW_DEBUG_FIX_SOLID exists (any value).
#pragma once

// Process-wide: the fixer's diagnostic messages are written only while it is 1.
extern int fix_solid_debug;

void reset_fixer_settings();
// Reads the two variables into fix_solid_debug. The settings pass calls it once
// per run; fix_solid calls it again at the start of every solid.
void read_fix_solid_debug_switch();
