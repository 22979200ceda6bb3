// The PMI stroking's own settings, read from the environment once per run by its keyword table
// (runtime/settings_tables.h):
//
//   KW_FRAME_FIT_FAC  real     0.5  a framed text fits when its right end lies within this many
//                                   character widths of its frame's right edge
//   KW_FIT_MAX_TRIES  integer  2    fitting tries per framed text; outside 1-5 gives 2
//   KW_FRAME_HT_FAC   real     -    frame height factor of a framed text, in place of the one
//                                   its line spacing gives
#pragma once

constexpr double FRAME_FIT_FACTOR_DEFAULT = 0.5;
constexpr int FIT_MAX_TRIES_DEFAULT = 2;
constexpr int FIT_MAX_TRIES_LIMIT = 5;

struct Pmi_Stroke_Settings {
    double frame_fit_factor = FRAME_FIT_FACTOR_DEFAULT;
    int fit_max_tries = FIT_MAX_TRIES_DEFAULT;
    bool frame_height_factor_set = false;
    double frame_height_factor = 0.0;
};

extern Pmi_Stroke_Settings pmi_stroke_settings;

void reset_pmi_stroke_settings();
// Reads the three variables; a try count outside 1-5 (or not a number) gives 2.
void apply_pmi_stroke_environment();
