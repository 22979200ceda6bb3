/*
 * Holds two kernel options and registers their reset, environment and keyword functions as one
 * settings table during static initialisation.
 */
#include "geometry/curves/geometry_settings.h"

#include <cstdlib>

#include "runtime/settings_tables.h"

int g_use_iseg_n = 1;
int g_gco_debug = 0;

void reset_geometry_settings()
{
    g_use_iseg_n = 1;
    g_gco_debug = 0;
}

void apply_geometry_environment()
{
    // Presence alone counts, so KW_GCO_DEBUG=0 also gives 1.
    g_gco_debug = std::getenv("KW_GCO_DEBUG") != nullptr ? 1 : 0;
}

// Reads one word and leaves *position unchanged; an index out of range or a null word returns 0,
// as an unknown keyword does.
int apply_geometry_keyword(int word_count, char** words, int* position)
{
    const int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    if (settings_keyword_is(words[p], "use_iseg_n")) {
        g_use_iseg_n = 1;
        return 1;
    }
    if (settings_keyword_is(words[p], "use_iseg_n_off")) {
        g_use_iseg_n = 0;
        return 1;
    }
    return 0;
}

namespace {

const Settings_Table geometry_table = {"geometry", 40, reset_geometry_settings,
                                       apply_geometry_environment, apply_geometry_keyword};
Settings_Table_Registrar geometry_registrar(&geometry_table);

} // namespace
