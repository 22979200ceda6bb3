// A dimension value as text, in fields: a field is a run of characters with
// its width in characters (a minus sign is never counted). Lengths and plain
// numbers are decimals or whole numbers with a reduced fraction (fields 0,
// whole, numerator, denominator); angles are degrees with minutes and seconds,
// decimal degrees or radians, each piece followed by its mark.
#pragma once

constexpr int VALUE_FIELDS_MAX = 15; // degrees, minutes and seconds in fraction form

// value, its display format (3 inches: shown in millimetres), its precision
// mode (1 decimal, else fraction), its precision (decimal: the smallest step
// shown; fraction: the denominator) and decimal mark (2 a comma). Gives the
// field count, the widths (room for 15) and a new NUL-ended text the caller
// frees. 0, or -1 when the text cannot be allocated (no text).
int format_value_text_v4(double value, int format, int mode, double precision, int mark, int* count,
                         int* widths, char** text);
// An angle in radians (format 9: kept in radians): 6 degrees, minutes and
// seconds, 7 degrees and decimal minutes, 8 decimal degrees with the degree
// mark, 9 radians. 0, -1, or a piece's status less 10 (formats 8 and 9), 20
// (degrees), 30 (minutes) or 40 (seconds).
int format_angle_text_v4(double value, int format, int mode, double precision, int mark, int* count,
                         int* widths, char** text);
// Both reduced by their greatest common divisor when they are whole numbers
// that have one of 2 or more; otherwise unchanged.
void reduce_fraction(double* numerator, double* denominator);
