/*
 * Holds the solids reader's options and environment switches in two global records and fills them
 * through three functions: a reset, an environment pass and a keyword handler. The functions are
 * gathered in one settings table, registered when this unit's static objects are constructed, so
 * no call from the reader is needed.
 */
#include "catia4/read/solids/brep/solid_settings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runtime/settings_tables.h"

Catia4_Solid_Settings catia4_solid_settings;
Catia4_Solid_Environment catia4_solid_environment;

namespace {

constexpr const char* READ_FACE_VALUE = "READ_FACE";

// A variable set to an empty string counts as set.
bool is_set(const char* name)
{
    return std::getenv(name) != nullptr;
}

// A number word: its value, false when the word holds no number.
bool number_of(const char* word, double* value)
{
    if (word == nullptr) return false;
    // strtod leaves end at word when it converts nothing; that is how a following keyword is told
    // from a number.
    char* end = nullptr;
    *value = std::strtod(word, &end);
    // "nan" reads as a number to strtod; it is no tolerance.
    return end != word && !std::isnan(*value);
}

bool switch_keyword(const char* word)
{
    // Words are applied as they come, so the later of two opposite ones wins: "mprops" and then
    // "mprops_off" leaves 0.
    Catia4_Solid_Settings& s = catia4_solid_settings;
    if (settings_keyword_is(word, "face_colours") || settings_keyword_is(word, "face_colour"))
        s.face_colours = 1;
    else if (settings_keyword_is(word, "solid_colours") ||
             settings_keyword_is(word, "solid_colour"))
        s.face_colours = 0;
    else if (settings_keyword_is(word, "face_feat_attr"))
        s.face_feat_attr = 1;
    else if (settings_keyword_is(word, "mprops"))
        s.mprops = 1;
    else if (settings_keyword_is(word, "mprops_off"))
        s.mprops = 0;
    else if (settings_keyword_is(word, "merge_edges"))
        s.merge_edges = 1;
    else
        return false;
    return true;
}

} // namespace

void reset_catia4_solid_settings()
{
    catia4_solid_settings = Catia4_Solid_Settings{};
    catia4_solid_environment = Catia4_Solid_Environment{};
}

void apply_catia4_solid_environment()
{
    Catia4_Solid_Environment& env = catia4_solid_environment;
    env.allow_solide_failure = is_set("KW_ALLOW_CATIA_SOLIDE_FAILURE");
    env.original_solid = is_set("KW_ORIGINAL_SOLID");
    env.check_solid = is_set("KW_CHECK_CATIA_SOLID");
    env.eval_solid = is_set("KW_EVAL_CATIA_SOLID");
    const char* face_failure = std::getenv("KW_ALLOW_CATIA_FACE_FAILURE");
    env.allow_face_failure = face_failure != nullptr;
    // The comparison is exact: "read_face" sets allow_face_failure but not this switch.
    env.face_failure_read_face = face_failure && std::strcmp(face_failure, READ_FACE_VALUE) == 0;
    env.dont_check_skins = is_set("KW_DONT_CHECK_CATIA_SKINS");
    env.surface_check_traces = is_set("KWL_DEBUG");
    const char* tolerance = std::getenv("KWL_SURF_FACET_TOL");
    env.facet_tolerance_set = tolerance != nullptr;
    env.facet_tolerance = tolerance ? std::atof(tolerance) : 0.0;
    const char* facets = std::getenv("KWL_MAX_FACETS");
    env.max_facets = facets ? std::atoll(facets) : 0;
}

int apply_catia4_solid_keyword(int word_count, char** words, int* position)
{
    // On return *position is the last word used: unchanged for a plain switch, one further when a
    // tolerance was taken.
    const int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    const char* word = words[p];
    if (switch_keyword(word)) return 1;
    if (!settings_keyword_is(word, "heal_degen_surf")) return 0;
    // A non-zero number after it is the tolerance and is taken; else 0.1.
    Catia4_Solid_Settings& s = catia4_solid_settings;
    s.heal_degen_surf = 1;
    double value = 0.0;
    // "heal_degen_surf 0.05" takes 0.05 and moves on by one; in "heal_degen_surf mprops" the
    // second word stays to be read as a keyword.
    if (p + 1 < word_count && number_of(words[p + 1], &value) && value != 0.0) {
        s.heal_degen_tolerance = value;
        *position = p + 1;
    } else {
        // Restoring the default drops the tolerance of an earlier heal_degen_surf, so a repeat
        // without a number ends at 0.1.
        s.heal_degen_tolerance = Catia4_Solid_Settings{}.heal_degen_tolerance;
    }
    return 1;
}

namespace {

const Settings_Table catia4_solid_table = {"catia4 solids", 61, reset_catia4_solid_settings,
                                           apply_catia4_solid_environment,
                                           apply_catia4_solid_keyword};
Settings_Table_Registrar catia4_solid_registrar(&catia4_solid_table);

} // namespace
