/*
 * Holds three global switches and registers one table with the functions that reset them, read the
 * environment and take keywords. The transforms' surface check comes from keywords, the other two
 * switches from the environment.
 */
#include "gco/attributes/transform_settings.h"

#include <cstdlib>

#include "runtime/settings_tables.h"

int surf_check = 0;
int tgroup_off = 0;
int scale_fsol = 0;

void reset_transform_settings()
{
    surf_check = 0;
    tgroup_off = 0;
    scale_fsol = 0;
}

void apply_transform_environment()
{
    // Only presence counts, so a variable set to "0" also switches on; an absent one sets the
    // switch to 0.
    tgroup_off = std::getenv("KW_TGROUP_OFF") != nullptr;
    scale_fsol = std::getenv("KW_SCALE_FSOL") != nullptr;
}

int apply_transform_keyword(int word_count, char** words, int* position)
{
    const int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    if (settings_keyword_is(words[p], "surf_check") || settings_keyword_is(words[p], "surf_chck")) {
        surf_check = 1;
        return 1;
    }
    if (settings_keyword_is(words[p], "surf_check_file")) surf_check = 1;
    return 0;
}

namespace {

const Settings_Table transform_table = {"geometry transforms", 42, reset_transform_settings,
                                        apply_transform_environment, apply_transform_keyword};
Settings_Table_Registrar transform_registrar(&transform_table);

} // namespace
