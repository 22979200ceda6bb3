/*
 * Holds the store's switches with their defaults and passes a reset routine and an environment
 * routine to a settings registrar in a static table.
 */
#include "gco/store/settings/store_settings.h"

#include <cstdlib>

#include "runtime/settings_tables.h"

bool cycle_layer = false;
int base_layer = -1;
bool kwl_debug = false;
bool dim2_all_graphics = false;
bool keep_run_model = false;

void reset_store_settings()
{
    cycle_layer = false;
    base_layer = -1;
    kwl_debug = false;
    dim2_all_graphics = false;
    keep_run_model = false;
}

void apply_store_environment()
{
    // Only presence counts: KWL_DEBUG=0 also turns the switch on, and an unset variable turns it
    // off.
    kwl_debug = std::getenv("KWL_DEBUG") != nullptr;
    dim2_all_graphics = std::getenv("KW_DIM2_ALL_GRAPHICS") != nullptr;
    keep_run_model = std::getenv("KW_DONT_FREE_BLOCK") != nullptr;
}

namespace {

const Settings_Table store_table = {"gco store", 30, reset_store_settings, apply_store_environment,
                                    nullptr};
Settings_Table_Registrar store_registrar(&store_table);

} // namespace
