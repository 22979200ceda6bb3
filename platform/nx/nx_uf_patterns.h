// Drawing patterns: a pattern part placed, by reference, in the work part (a UF_pattern_type
// object that keeps the pattern part's file name, its retrieval mode and parameters and the
// drawing it went onto), and the origin of drafting objects.
#pragma once

#include "platform/nx/nx_tokens.h"

// Places the pattern part file_name (an existing part file, at most NX_FILE_NAME_MAX
// characters) in the work part on its work layer: parameters the orientation (9, by rows,
// orthonormal, right- or left-handed), the origin (3) and a non-zero scale, all finite;
// auto_scale NX_PATTERN_AUTOSCALE_FIT or _KEEP; pattern_name the pattern's object name (""
// for none, at most NX_OBJ_NAME_MAX characters). The pattern goes onto the work part's current
// drawing (none in modelling). A missing file: NX_status_file_missing; a file that is no part:
// NX_status_file_damaged.
int uc5823(const char* file_name, const char* pattern_name, int auto_scale,
           const double parameters[NX_PATTERN_PARAMETER_COUNT], tag_t* pattern);
// The pattern's three display switches, each 0 or 1.
int UF_PATT_set_params(tag_t pattern, const int values[NX_PATTERN_DISPLAY_VALUES]);
// The origin of a drafting object (a note: its first text's origin; a label or GD&T symbol: its
// rows'; (0, 0, 0) without text), of a tabular note's section (its table's upper-left corner in
// the model) or of a dimension (as UF_DRF_ask_dim_info answers it, in its plane: an ordinate
// origin's point, an assorted parts dimension's first string's position, the value text given
// it, else the origin it was made with; (0, 0, 0) for a PMI dimension without data).
int UF_DRF_ask_origin(tag_t drafting_object, double origin[3]);

// Ours, for tests and readers: what a pattern was placed with.
struct Nx_Pattern_Data {
    char file_name[MAX_FSPEC_BUFSIZE] = {};
    int auto_scale = 0;
    double parameters[NX_PATTERN_PARAMETER_COUNT] = {};
    int display[NX_PATTERN_DISPLAY_VALUES] = {};
    tag_t drawing = NULL_TAG; // NULL_TAG: placed in modelling
};
int nx_pattern_data(tag_t pattern, Nx_Pattern_Data* data);
