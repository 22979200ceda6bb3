/*
 * Holds the open-solid options as globals and hands the settings system one table with three
 * functions: reset, read the environment, and try a keyword. The registrar at the end enters that
 * table during static initialisation. A keyword is tried against the plain switches first, then
 * against pssew and sew_increm, which may take a number from the next word.
 */
#include "parasolid/bridge/open_solid_settings.h"

#include <cstdlib>
#include <iterator>

#include "runtime/settings.h"
#include "runtime/settings_tables.h"

int pssew = PS_PSSEW_ON;
double pssew_tolerance = PS_PSSEW_NO_TOLERANCE;
int split_brep = 0;
int keep_bodies = 0;
int sew_increm = PS_SEW_INCREM_DEFAULT;
int ps_fix_osol = 0;
int create_osol_topol = 0;
int csgfix = 0;
Open_Solid_Environment open_solid_environment;

void reset_open_solid_settings()
{
    pssew = PS_PSSEW_ON;
    pssew_tolerance = PS_PSSEW_NO_TOLERANCE;
    split_brep = 0;
    keep_bodies = 0;
    sew_increm = PS_SEW_INCREM_DEFAULT;
    ps_fix_osol = 0;
    create_osol_topol = 0;
    csgfix = 0;
    open_solid_environment = Open_Solid_Environment{};
}

void apply_open_solid_environment()
{
    Open_Solid_Environment& env = open_solid_environment;
    // Starting from the defaults makes a repeated call drop whatever an earlier environment had
    // set.
    env = Open_Solid_Environment{};
    const char* chop = std::getenv("KW_SEW_CHOP");
    env.sew_chop_set = chop != nullptr;
    // atoi gives 0 for text that is not a number, so sew_chop_set is what tells a variable that is
    // present from one that is absent.
    env.sew_chop = chop != nullptr ? std::atoi(chop) : 0;
    // Presence alone counts here: KW_SEW_DEL_DUPL=0 turns the option on as well.
    env.sew_delete_duplicates = std::getenv("KW_SEW_DEL_DUPL") != nullptr;
    env.ps_mend = std::getenv("KW_PS_MEND") != nullptr;
    const char* offset = std::getenv("KW_OFFSET_BODY");
    env.offset_body_set = offset != nullptr;
    env.offset_body = offset != nullptr ? std::atof(offset) : 0.0;
    env.debug_fix_solid = std::getenv("DEBUG_FIX_SOLID") != nullptr;
}

namespace {

const Settings_Switch switch_keywords[] = {
    {"nosew", &pssew, 0},
    {"split_brep", &split_brep, 1},
    {"keep_bodies", &keep_bodies, 1},
    {"no_keep_bodies", &keep_bodies, 0},
    {"no_sew_increm", &sew_increm, 0},
    {"ps_fix_osol", &ps_fix_osol, 1},
    {"no_ps_fix_osol", &ps_fix_osol, 0},
    {"create_osol_topol", &create_osol_topol, 1},
    {"csgfix", &csgfix, PS_CSGFIX_ON},
};

// The word after the keyword when it is a number.
const char* number_after(int word_count, char** words, int position)
{
    const int at = position + 1;
    if (at >= word_count || words[at] == nullptr) return nullptr;
    return settings_number_word(words[at]) ? words[at] : nullptr;
}

int apply_pssew(int word_count, char** words, int* position)
{
    // Without a number the tolerance keeps its value: after "pssew 0.01", a later plain "pssew"
    // still sews with 0.01. "nosew" does not touch the tolerance either.
    pssew = PS_PSSEW_ON;
    if (const char* value = number_after(word_count, words, *position)) {
        pssew_tolerance = std::strtod(value, nullptr);
        ++*position;
    }
    return 1;
}

int apply_sew_increm(int word_count, char** words, int* position)
{
    // Unlike pssew, a plain keyword goes back to the default: "sew_increm 5" followed by
    // "sew_increm" ends at -1.
    sew_increm = PS_SEW_INCREM_DEFAULT;
    if (const char* value = number_after(word_count, words, *position)) {
        sew_increm = settings_lenient_int(value);
        ++*position;
    }
    return 1;
}

} // namespace

int apply_open_solid_keyword(int word_count, char** words, int* position)
{
    const int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    if (apply_settings_switch(switch_keywords, static_cast<int>(std::size(switch_keywords)),
                              words[p]))
        return 1;
    if (settings_keyword_is(words[p], "pssew")) return apply_pssew(word_count, words, position);
    if (settings_keyword_is(words[p], "sew_increm"))
        return apply_sew_increm(word_count, words, position);
    return 0;
}

namespace {

const Settings_Table open_solid_table = {"parasolid open solids", 52, reset_open_solid_settings,
                                         apply_open_solid_environment, apply_open_solid_keyword};
Settings_Table_Registrar open_solid_registrar(&open_solid_table);

} // namespace
