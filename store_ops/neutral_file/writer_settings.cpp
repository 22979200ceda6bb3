/*
 * Keeps the writer's options in globals and changes them by keyword. A static registrar passes the
 * reset and keyword routines to the run settings. Most keywords just store a fixed value from a
 * table; kvn_prep is handled apart because it may take the next word as well.
 */
#include "store_ops/neutral_file/writer_settings.h"

#include <cerrno>
#include <cstdlib>
#include <iterator>

#include "geometry/face_prep/facet_settings.h"
#include "runtime/settings_tables.h"

int force_units_code = KVN_UNITS_AS_MODEL;
int facet_section_on = 0;
int quiet_mode = 0;
int neutral_file_form = KVN_FORM_BINARY;

void reset_writer_settings()
{
    force_units_code = KVN_UNITS_AS_MODEL;
    facet_section_on = 0;
    // Reset with the rest, so that a tolerance from an earlier kvn_prep does not carry over.
    surf_facet_tol = KVN_FACET_TOL_UNSET;
    quiet_mode = 0;
    neutral_file_form = KVN_FORM_BINARY;
}

namespace {

// A following word is kvn_prep's tolerance only when it is wholly a number above 0; anything
// else is the next keyword.
bool read_tolerance(const char* word, double* value)
{
    if (word == nullptr || *word == '\0') return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(word, &end);
    // The negated comparison also turns down NaN, which strtod accepts; 0.5mm fails on its
    // leftover text, 1e999 on errno.
    if (errno != 0 || *end != '\0' || !(v > 0.0)) return false;
    *value = v;
    return true;
}

const Settings_Switch word_settings[] = {
    {"force_units_mm", &force_units_code, KVN_UNITS_MM},
    {"force_units_inch", &force_units_code, KVN_UNITS_INCH},
    {"force_units_m", &force_units_code, KVN_UNITS_M},
    {"quiet", &quiet_mode, 1},
    {"verbose", &quiet_mode, 0},
    {"ascii", &neutral_file_form, KVN_FORM_TEXT},
    {"binary", &neutral_file_form, KVN_FORM_BINARY},
};

} // namespace

int apply_writer_keyword(int word_count, char** words, int* position)
{
    int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    const char* word = words[p];
    if (apply_settings_switch(word_settings, static_cast<int>(std::size(word_settings)), word))
        return 1;
    if (!settings_keyword_is(word, "kvn_prep")) return 0;
    facet_section_on = 1;
    double tolerance = 0.0;
    // After "kvn_prep 0.05" the position ends on 0.05; after "kvn_prep quiet" it stays, leaving
    // quiet to be read as a keyword.
    if (p + 1 < word_count && read_tolerance(words[p + 1], &tolerance)) {
        surf_facet_tol = tolerance;
        *position = p + 1;
    }
    return 1;
}

namespace {

const Settings_Table writer_table = {"gco neutral writer", 31, reset_writer_settings, nullptr,
                                     apply_writer_keyword};
Settings_Table_Registrar writer_registrar(&writer_table);

} // namespace
