/*
 * Holds the shared settings object and registers its reset and environment reader as one settings
 * table.
 */
#include "addin/pmi/stroke_settings.h"

#include <cstdlib>

#include "runtime/settings_tables.h"

Pmi_Stroke_Settings pmi_stroke_settings;

void reset_pmi_stroke_settings()
{
    pmi_stroke_settings = Pmi_Stroke_Settings{};
}

void apply_pmi_stroke_environment()
{
    Pmi_Stroke_Settings& s = pmi_stroke_settings;
    if (const char* fit = std::getenv("KW_FRAME_FIT_FAC")) s.frame_fit_factor = std::atof(fit);
    if (const char* tries = std::getenv("KW_FIT_MAX_TRIES")) {
        int n = std::atoi(tries);
        // Text that is no number reads as 0 and so gives the default as well; 5 stays 5, 6 gives
        // 2.
        s.fit_max_tries = n >= 1 && n <= FIT_MAX_TRIES_LIMIT ? n : FIT_MAX_TRIES_DEFAULT;
    }
    const char* height = std::getenv("KW_FRAME_HT_FAC");
    // The flag follows the presence of the variable, not its value, so a factor of 0 counts as
    // set. Without the variable the flag is cleared again.
    s.frame_height_factor_set = height != nullptr;
    if (height != nullptr) s.frame_height_factor = std::atof(height);
    const char* prefix = std::getenv("KW_PREFIX_FAC");
    s.prefix_factor_set = prefix != nullptr;
    if (prefix != nullptr) s.prefix_factor = std::atof(prefix);
}

namespace {

const Settings_Table pmi_stroke_table = {"pmi stroking", 90, reset_pmi_stroke_settings,
                                         apply_pmi_stroke_environment, nullptr};
Settings_Table_Registrar pmi_stroke_registrar(&pmi_stroke_table);

} // namespace
