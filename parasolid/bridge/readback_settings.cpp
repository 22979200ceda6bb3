/*
 * Holds the read-back options as globals and registers a table that resets them, reads the
 * environment and applies keywords. Keywords that just store a constant sit in the switch array;
 * those with a number go through value_after and a function of their own, which moves *position
 * onto the number it takes. A recognised keyword returns 1 even when its value is missing or
 * refused, and 0 means the word is not one of this table's. set_readback_scale_factor stands apart
 * and derives the shared scale_factor from units_factor.
 */
#include "parasolid/bridge/readback_settings.h"

#include <cstdlib>
#include <iterator>

#include "parasolid/bridge/bridge_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"

int read_nurbs = 1;
int rd_native_edge = 0;
int read_diags = 0;
int jt_read_diags = 0;
double surf_tol = -1.0;
int face_surf_trim_mode = FACE_SURF_TRIM_FIT_FACE;
double face_surf_trim_tol = 0.0;
double infinite_surf_trim_tol = 0.0;
int checksol = 0;
int mergen = 1;
int ditto = 1;
int draft = DRAFT_UNSET;
std::string draft_name;
int prepsol = PREPSOL_FULL;
int mprops = 0;
int density = 0;
double readback_facet_tol = READBACK_FACET_TOL_UNSET;
int mask_solid_entry = 1;
int mask_face_entry = 1;
int ps_read_mode = PS_READ_MODE_DEFAULT;
Readback_Environment readback_environment;

namespace {

constexpr double MASS_ACCURACY_DEFAULT = 0.99;

} // namespace

void apply_readback_environment()
{
    Readback_Environment& env = readback_environment;
    const char* accuracy = std::getenv("KW_UG_MASS_PROP_ACC");
    env.mass_accuracy = MASS_ACCURACY_DEFAULT;
    if (accuracy != nullptr) {
        const double value = std::atof(accuracy);
        // Both ends of the range are accepted. A value outside it, such as 1.5, leaves the default
        // of 0.99 in place.
        if (value >= 0.0 && value <= 1.0) env.mass_accuracy = value;
    }
    const char* tolerance = std::getenv("KWL_SURF_FACET_TOL");
    // Tells a tolerance given as 0 from a variable that is not set, since facet_tol is 0.0 in both
    // cases.
    env.facet_tol_set = tolerance != nullptr;
    env.facet_tol = tolerance ? std::atof(tolerance) : 0.0;
    const char* facets = std::getenv("KWL_MAX_FACETS");
    env.max_facets = facets ? std::atoll(facets) : 0;
}

void reset_readback_settings()
{
    read_nurbs = 1;
    rd_native_edge = 0;
    read_diags = 0;
    jt_read_diags = 0;
    surf_tol = -1.0;
    face_surf_trim_mode = FACE_SURF_TRIM_FIT_FACE;
    face_surf_trim_tol = 0.0;
    infinite_surf_trim_tol = 0.0;
    checksol = 0;
    mergen = 1;
    ditto = 1;
    draft = DRAFT_UNSET;
    draft_name.clear();
    prepsol = PREPSOL_FULL;
    mprops = 0;
    density = 0;
    readback_facet_tol = READBACK_FACET_TOL_UNSET;
    mask_solid_entry = 1;
    mask_face_entry = 1;
    ps_read_mode = PS_READ_MODE_DEFAULT;
    readback_environment = Readback_Environment{};
}

void set_readback_scale_factor()
{
    // A units_factor of 0 or less falls back to the default, which also avoids dividing by zero. A
    // units_factor of 2 gives half the default.
    scale_factor =
        units_factor > 0.0 ? PS_SCALE_FACTOR_DEFAULT / units_factor : PS_SCALE_FACTOR_DEFAULT;
}

namespace {

// Several words write the same variable, so the last one given wins: "read_nurbs" followed by
// "read_native_surfaces" leaves read_nurbs at 0.
const Settings_Switch switch_keywords[] = {
    {"read_nurbs", &read_nurbs, 1},
    {"no_read_nurbs", &read_nurbs, 0},
    {"read_native_surfaces", &read_nurbs, 0},
    {"rd_native_edge", &rd_native_edge, 1},
    {"no_rd_native_edge", &rd_native_edge, 0},
    {"read_diags", &read_diags, 1},
    {"jt_read_diags", &jt_read_diags, 1},
    {"no_trim_face_surfs", &face_surf_trim_mode, 0},
    {"checksol", &checksol, 1},
    {"nochecksol", &checksol, 0},
    {"no_mergen", &mergen, 0},
    {"ditto", &ditto, 1},
    {"noditto", &ditto, 0},
    {"draft", &draft, DRAFT_ALL},
    {"prepsol", &prepsol, PREPSOL_FULL},
    {"liteprep", &prepsol, PREPSOL_LITE},
    {"noprep", &prepsol, PREPSOL_NONE},
    {"mprops", &mprops, MPROPS_ON},
    {"mprops_off", &mprops, 0},
    {"density", &density, 1},
};

// The word after the keyword as a number; false when there is none.
bool value_after(int word_count, char** words, int position, double* value)
{
    // *value is written only when the result is true, so callers test the result before they use
    // the number.
    const int at = position + 1;
    if (at >= word_count || words[at] == nullptr) return false;
    if (!settings_number_word(words[at])) return false;
    *value = std::strtod(words[at], nullptr);
    return true;
}

int apply_surf_tol(int word_count, char** words, int* position)
{
    double value = 0.0;
    // A number of 0 or less is not taken: surf_tol keeps its value and *position stays on the
    // keyword.
    if (value_after(word_count, words, *position, &value) && value > 0.0) {
        surf_tol = value;
        ++*position;
    }
    return 1;
}

// The facet tolerance takes a following value above 0; without one the keyword changes nothing.
int apply_facet_tol(int word_count, char** words, int* position)
{
    double value = 0.0;
    if (value_after(word_count, words, *position, &value) && value > 0.0) {
        readback_facet_tol = value;
        ++*position;
    }
    return 1;
}

int apply_trim_face_surfs_tol(int word_count, char** words, int* position)
{
    // The mode changes whether or not a number follows; only the tolerance depends on it.
    face_surf_trim_mode = FACE_SURF_TRIM_FACE_BOX;
    double value = 0.0;
    if (value_after(word_count, words, *position, &value) && value > 0.0) {
        face_surf_trim_tol = value;
        ++*position;
        return 1;
    }
    // The value printed is the tolerance now in force: 0.0 after a reset, or the one an earlier
    // trim_face_surfs_tol set.
    print_warn_message("Warning - %s option specified but no value supplied, default %f assumed\n",
                       words[*position], face_surf_trim_tol);
    return 1;
}

int apply_trim_infinite(int word_count, char** words, int* position)
{
    double value = 0.0;
    // Without a number the setting stays as it is and no message is written.
    if (!value_after(word_count, words, *position, &value)) return 1;
    // Moved before the sign is tested, so a negative number is used up too. From here the keyword
    // is at *position - 1 and its value at *position, as the error message below expects.
    ++*position;
    // Zero is valid here, unlike for the other tolerances, which need a value above 0.
    if (value >= 0.0) {
        infinite_surf_trim_tol = value;
        return 1;
    }
    print_error_message("Error - %s value invalid - %s, infinite surface trimming switched OFF\n",
                        words[*position - 1], words[*position]);
    // Any negative input is stored as -1.0, so "trim_infinite_surfs_tol -5" leaves -1.0 and not
    // -5.
    infinite_surf_trim_tol = -1.0;
    return 1;
}

} // namespace

int apply_readback_keyword(int word_count, char** words, int* position)
{
    const int p = *position;
    // Checked before anything reads the word, so a position outside the list or a null word counts
    // as not recognised.
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    const char* w = words[p];
    if (apply_settings_switch(switch_keywords, static_cast<int>(std::size(switch_keywords)), w))
        return 1;
    if (settings_keyword_is(w, "trim_face_surfs")) {
        // Only the surface-box mode is replaced, so a face-box mode chosen earlier by
        // trim_face_surfs_tol survives this keyword.
        if (face_surf_trim_mode == FACE_SURF_TRIM_SURFACE_BOX)
            face_surf_trim_mode = FACE_SURF_TRIM_FIT_FACE;
        return 1;
    }
    if (settings_keyword_is(w, "trim_face_surfs_tol"))
        return apply_trim_face_surfs_tol(word_count, words, position);
    if (settings_keyword_is(w, "trim_infinite_surfs_tol"))
        return apply_trim_infinite(word_count, words, position);
    if (settings_keyword_is(w, "surf_tol") || settings_keyword_is(w, "surftol"))
        return apply_surf_tol(word_count, words, position);
    if (settings_keyword_is(w, "soltol") || settings_keyword_is(w, "sol_tol") ||
        settings_keyword_is(w, "facet_tol"))
        return apply_facet_tol(word_count, words, position);
    return 0;
}

namespace {

const Settings_Table readback_table = {"parasolid read-back", 51, reset_readback_settings,
                                       apply_readback_environment, apply_readback_keyword};
Settings_Table_Registrar readback_registrar(&readback_table);

} // namespace
