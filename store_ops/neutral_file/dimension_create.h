// The creator of the old dimension record (entity type 11), which only the neutral file reader
// makes.
#pragma once

struct GCO_Dimension;

// Mode of create_dimension that takes every value (its arguments below).
constexpr int GCO_DIMENSION_VALUES = 2700;

// create_dimension:
//   2700: double value_factor, int nvals, ndimline, nextline, ndimarc, ndatum, dim_type, sub_type,
//         standard, char value_show, prefix_show, suffix_show, text_show, int linear_precision,
//         toler_precision, char angular_precision, decimal_separator, tolerance_show,
//         const char* tolerance_type, char dual_mode, const char* first_mode,
//         const char* second_mode, int arrow_type, char arrows_in, double arrow_diam,
//         arrow_length, int picture_number, double dim_angle, proj_angle, char associative.
//         Value arrays of nvals (zero), 4 x nvals empty slots per value-text list, 10 empty
//         texts, the lines, extension lines, arcs and datums counted (lines 'y' 'y' 'y',
//         extension lines 'y' 'n' 'n', arcs 'y' 'y' 'y', datums 0). The three texts fill
//         their 8-byte fields at most (a full field keeps no terminator).
//   -1:   int nvals: the defaults (value factor 1, associative, standard appearance).
//   0:    everything 0, with an appearance all 0.
// Another mode reports store error 2 and returns the record unfilled; null (store error 6) when
// memory runs out.
GCO_Dimension* create_dimension(int mode, ...);
