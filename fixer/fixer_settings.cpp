/*
 * Keeps the solid fixer's debug switch and offers the settings system callbacks that clear it and
 * read it from the environment.
 */
#include "fixer/fixer_settings.h"

#include <cstdlib>

#include "runtime/settings_tables.h"

int fix_solid_debug = 0;

void reset_fixer_settings()
{
    fix_solid_debug = 0;
}

void read_fix_solid_debug_switch()
{
    // Only existence counts, so DEBUG_FIX_SOLID=0 also turns the messages on.
    fix_solid_debug =
        std::getenv("DEBUG_FIX_SOLID") != nullptr || std::getenv("KW_DEBUG_FIX_SOLID") != nullptr;
}

namespace {

const Settings_Table fixer_table = {"solid fixer", 45, reset_fixer_settings,
                                    read_fix_solid_debug_switch, nullptr};
Settings_Table_Registrar fixer_registrar(&fixer_table);

} // namespace
