/*
 * Keeps the faceting options as globals and fills them from two sources: a keyword handler that
 * the registrar below makes known to the run settings, and environment variables read on first use
 * and then cached. Resetting restores the keyword options but leaves the cached environment values
 * alone. The facet tolerance is not cached; it is worked out from its sources at each call.
 */
#include "geometry/face_prep/facet_settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/settings.h"
#include "runtime/settings_tables.h"

double edge_facet_tol = EDGE_FACET_TOL_UNSET;
int solid_diags = 0;
int force_continuity = 1;
int surface_trimmed_flag = 0;
int face_split_diags = 0;
double surf_facet_tol = KVN_FACET_TOL_UNSET;
double facet_tol_option = 0.0;
double facet_tol_environment = 0.0;

namespace {

// The separate read flag is needed because 0 is itself a valid limit and cannot stand for "not
// read yet".
struct Face_Uv_Limit {
    bool read = false;
    int limit = 0;
};
Face_Uv_Limit face_uv_limit;

// The environment switches of the face validation and the polygon triangulation.
struct Facet_Environment {
    bool read = false;
    bool validation_off = false;
    bool debug_fix_solid = false;
};
Facet_Environment facet_environment;

const Facet_Environment& environment()
{
    if (!facet_environment.read) {
        const char* validate = std::getenv("KWC_VALIDATE");
        // The comparison is exact, so "off" leaves validation on; DEBUG_FIX_SOLID, in contrast,
        // counts even when its value is empty.
        facet_environment.validation_off = validate != nullptr && std::strcmp(validate, "OFF") == 0;
        facet_environment.debug_fix_solid = std::getenv("DEBUG_FIX_SOLID") != nullptr;
        facet_environment.read = true;
    }
    return facet_environment;
}

// A decimal integer as the whole text; anything else counts as unset.
int read_limit(const char* text)
{
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it, so an old error would otherwise
    // reject a good number.
    errno = 0;
    long v = std::strtol(text, &end, 10);
    // The bounds keep the value within an int. "-5" gives -5, while "12x" and "1000000001" both
    // give 0, meaning no limit.
    if (errno != 0 || *end != '\0' || v > 1000000000L || v < -1000000000L) return 0;
    return static_cast<int>(v);
}

// A following word is a tolerance only when it is wholly a number.
bool read_real(const char* word, double* value)
{
    // An empty word must be refused here: strtod would stop at its terminator and the word would
    // pass as 0.
    if (word == nullptr || *word == '\0') return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(word, &end);
    if (errno != 0 || *end != '\0') return false;
    *value = v;
    return true;
}

// The list must end with a null pointer, which is what stops the loop.
bool keyword_in(const char* word, const char* const* list)
{
    for (; *list != nullptr; ++list)
        if (settings_keyword_is(word, *list)) return true;
    return false;
}

const char* const edge_tol_words[] = {"edgetol", "edge_tol", "curve_tol", "curvetol", nullptr};
const char* const diags_words[] = {"soldiags", "soldiag", nullptr};
const char* const force_words[] = {"force", "force_cont", nullptr};

// The edge tolerance: a value above 0 is stored and consumed; a word that is not such a value
// is reported and left for the next keyword.
void apply_edge_tolerance(int word_count, char** words, int* position)
{
    const int p = *position;
    if (p + 1 >= word_count || words[p + 1] == nullptr) {
        std::printf("EDGETOL option specified with no tolerance value\n");
        return;
    }
    double v = 0.0;
    // After "edgetol 0.2" the position moves on to the number. After "edgetol force" it stays, so
    // "force" can still be read as a keyword.
    if (read_real(words[p + 1], &v) && v > 0.0) {
        edge_facet_tol = v;
        *position = p + 1;
        return;
    }
    std::printf("Invalid EDGE_TOL supplied\n");
}

} // namespace

const char* short_source_id_label()
{
    const size_t n = std::strlen(source_id_label);
    return n == 0 || n > static_cast<size_t>(SOURCE_ID_LABEL_MAX) ? "orig id" : source_id_label;
}

int facet_max_face_uv()
{
    if (!face_uv_limit.read) {
        face_uv_limit.limit = read_limit(std::getenv("KW_MAX_FACE_UV"));
        face_uv_limit.read = true;
    }
    return face_uv_limit.limit;
}

void set_facet_max_face_uv(int limit)
{
    face_uv_limit.limit = limit;
    // Marking the limit as read keeps a later facet_max_face_uv from replacing it with the
    // environment's value.
    face_uv_limit.read = true;
}

bool solid_validation_off()
{
    return environment().validation_off;
}

bool debug_fix_solid_set()
{
    return environment().debug_fix_solid;
}

void reread_facet_environment()
{
    facet_environment.read = false;
}

void reset_facet_settings()
{
    face_split_diags = 0;
    edge_facet_tol = EDGE_FACET_TOL_UNSET;
    solid_diags = 0;
    force_continuity = 1;
    surface_trimmed_flag = 0;
}

// The result tells whether the word was recognised, not whether its value was good: an edge
// tolerance keyword with a missing or invalid value still gives 1.
int apply_facet_keyword(int word_count, char** words, int* position)
{
    const int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    const char* word = words[p];
    if (keyword_in(word, force_words)) {
        force_continuity = 1;
        return 1;
    }
    if (settings_keyword_is(word, "noforce")) {
        force_continuity = 0;
        return 1;
    }
    if (settings_keyword_is(word, "ugdiags")) {
        face_split_diags = 1;
        return 1;
    }
    if (keyword_in(word, diags_words)) {
        solid_diags = 1;
        return 1;
    }
    if (keyword_in(word, edge_tol_words)) {
        apply_edge_tolerance(word_count, words, position);
        return 1;
    }
    return 0;
}

namespace {

const Settings_Table facet_table = {"faceting", 45, reset_facet_settings, nullptr,
                                    apply_facet_keyword};
// Registration happens while static objects are constructed, and the table has static storage, so
// the pointer handed over stays valid.
Settings_Table_Registrar facet_registrar(&facet_table);

} // namespace

double facet_tol()
{
    if (facet_tol_option > 0.0) return facet_tol_option;
    if (facet_tol_environment > 0.0) return facet_tol_environment;
    // The test guards the division; a units_factor of 25.4 gives about 0.00039.
    return units_factor > 0.0 ? 0.01 / units_factor : 0.01;
}
