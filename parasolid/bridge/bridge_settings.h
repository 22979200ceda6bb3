// The bridge's options, set by the writer's option parser through the bridge's keyword table
// (each keyword in lower or upper case), and the unit conversions every builder applies.
//
//   scale <number>        scale_factor  (1000)  model lengths are divided by it for the kernel
//   pstrim                pstrim        (0)     arcs become trimmed circles
//   fix_degen, no_fix_degen   fix_degen (1)     refused B-spline curves retried without
//                                               degenerate end spans; pcurve end repair
//   nocheck, check        nocheck       (1)     the kernel checker is skipped
//   gco_tag_map           gco_tag_map   (0)     the GCO_TAG_MAP trace lines
#pragma once

// Default of scale_factor: kernel lengths are metres for millimetre models.
constexpr double PS_SCALE_FACTOR_DEFAULT = 1000.0;

extern double scale_factor;
extern int pstrim;
extern int fix_degen;
extern int nocheck;
extern int gco_tag_map;

void reset_bridge_settings();
// 1 when the word at *position is one of the bridge's keywords (scale moves *position onto its
// value when it takes it), else 0. A scale without a value writes "Error - Scale option specified
// but no value supplied\n" and sets the read status; a value not above 0 writes "Error - Scale
// value invalid - %s\n" and is left for the next keyword.
int apply_bridge_keyword(int word_count, char** words, int* position);

// The option table's line of gco_tag_map, written on the options channel while it is on.
void print_bridge_option_lines();

// A model length as the kernel takes it, and a tolerance fixed in millimetres in model units.
double ps_length(double model_length);
double model_tolerance(double millimetres);
