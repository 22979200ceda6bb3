// The PMI post-processing's settings, one home for the add-in's option words and for the
// stroking's own environment variables. Every add-in option set resets them (through the run
// settings' reset) and sets the switches from its words (addin/options); the variables are read
// from the environment once per run by this keyword table (runtime/settings_tables.h):
//
//   KW_FRAME_FIT_FAC  real     0.5  a framed text fits when its right end lies within this many
//                                   character widths of its frame's right edge
//   KW_FIT_MAX_TRIES  integer  2    fitting tries per framed text; outside 1-5 gives 2
//   KW_FRAME_HT_FAC   real     -    frame height factor of a framed text, in place of the one
//                                   its line spacing gives
//   KW_PREFIX_FAC     real     -    the width factor a prefix text starts from, in place of 1.05
//
// The switches (all off by default):
//   preprocess    "pp_pmi", "write_stroked_pmi"; off by "write_non_stroked_pmi", "read_pmi_2",
//                 "read_semantic_pmi"
//   stroke        "stroke_pmi", "stroke_all_pmi", "write_stroked_pmi"; off as preprocess
//   stroke_all    "stroke_all_pmi": rendered dimensions are stroked again
//   stroke_debug  "stroke_debug", "stroke_debug_on"; off by "no_stroke_debug", "stroke_debug_off":
//                 the debug channel is on while the passes run
#pragma once

constexpr double FRAME_FIT_FACTOR_DEFAULT = 0.5;
constexpr int FIT_MAX_TRIES_DEFAULT = 2;
constexpr int FIT_MAX_TRIES_LIMIT = 5;

struct Pmi_Stroke_Settings {
    double frame_fit_factor = FRAME_FIT_FACTOR_DEFAULT;
    int fit_max_tries = FIT_MAX_TRIES_DEFAULT;
    bool frame_height_factor_set = false;
    double frame_height_factor = 0.0;
    bool prefix_factor_set = false;
    double prefix_factor = 0.0;
    // The switches, ints for the option rows that set them.
    int preprocess = 0;
    int stroke = 0;
    int stroke_all = 0;
    int stroke_debug = 0;
};

extern Pmi_Stroke_Settings pmi_stroke_settings;

void reset_pmi_stroke_settings();
// Reads the four variables; a try count outside 1-5 (or not a number) gives 2.
void apply_pmi_stroke_environment();
