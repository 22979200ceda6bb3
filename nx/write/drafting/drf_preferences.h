// The drafting preferences by their number as the dump prints them (counted from 1: MPI n is
// element n - 1 of the integer array of UF_DRF_ask_preferences, MPR n of the real array): the
// dump, and the two single preferences the radius dimension writer reads or sets.
#pragma once

#include "platform/nx/nx_tokens.h"

// The integer and real preferences the dump prints.
constexpr int DRF_DUMP_INTEGERS = 95;
constexpr int DRF_DUMP_REALS = 52;

// Preferences by number, read or set by the dimension writers.
constexpr int MPI_LEADER_ORIENTATION = 2;
constexpr int MPI_DECIMAL_POINT = 17;
constexpr int MPI_RADIUS_TO_CENTRE = 39;
constexpr int MPI_DIMENSION_TEXT_COLOUR = 79;
constexpr int MPI_AID_TEXT_COLOUR = 88;
constexpr int MPR_TEXT_ANGLE = 4;
constexpr int MPR_STUB_SIZE = 10;
// MPI 39's two values.
constexpr int MPI_YES = 1;
constexpr int MPI_NO = 2;
// MPI 17's two values.
constexpr int MPI_DECIMAL_PERIOD = 1;
constexpr int MPI_DECIMAL_COMMA = 2;

// The array element of a preference number.
constexpr int drf_index(int number)
{
    return number - 1;
}

// The preferences as NX hands them out: the two arrays and the two symbols.
struct Drf_Preference_Arrays {
    int integers[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals[NX_DRF_REAL_PREFERENCES] = {};
    char radius_symbol[NX_DRF_SYMBOL_BUFSIZE] = {};
    char diameter_symbol[NX_DRF_SYMBOL_BUFSIZE] = {};
};

// The part's current preferences (tag 0) or the drafting object's into *p, and back: NX's
// status, nothing printed. A failed call leaves NX's preferences as they were.
int ask_drf_preferences(tag_t object, Drf_Preference_Arrays* p);
int set_drf_preferences(tag_t object, const Drf_Preference_Arrays& p);

// Prints the 95 integer and 52 real preferences, NX's defaults (tag 0) or the object's, with
// their names and value names ("MPI[%2d] %-40s = %3d" and " - name", "MPR[%2d] %-40s = %g"): 0,
// or -1 when the defaults cannot be read (error line, write status) or the object's cannot (NX's
// failure line, nothing printed of them). A colour's name is NX's ("Invalid Colour" when NX has
// none); a value outside its list prints " - Error - value out of range". screen non-zero: every
// line to the screen channel; 0: numbered lines on the info channel, value names on the
// continuation channel. The gco id only names the dimension in the error line.
int print_drf_preferences(int gco_id, tag_t object, int screen);

// MPI 39 after the call, or -1 on an NX failure (NX's failure line). Tag 0 reads the default;
// an object's is set to value when value is MPI_YES or MPI_NO and differs, then read back; any
// other value changes nothing.
int radius_centre_pref_ug(tag_t object, int value);

// MPR 4 of the defaults (tag 0) or of the object into *angle: 0, or -1 on an NX failure.
int get_text_angle_pref_ug(tag_t object, double* angle);
