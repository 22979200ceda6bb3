#include "parasolid/bridge/bridge_settings.h"

#include <cstdlib>

#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"

double scale_factor = PS_SCALE_FACTOR_DEFAULT;
int pstrim = 0;
int fix_degen = 1;
int nocheck = 1;
int gco_tag_map = 0;

void reset_bridge_settings()
{
    scale_factor = PS_SCALE_FACTOR_DEFAULT;
    pstrim = 0;
    fix_degen = 1;
    nocheck = 1;
    gco_tag_map = 0;
}

namespace {

struct Switch_Keyword {
    const char* word;
    int* target;
    int value;
};

const Switch_Keyword switch_keywords[] = {
    {"pstrim", &pstrim, 1},   {"fix_degen", &fix_degen, 1}, {"no_fix_degen", &fix_degen, 0},
    {"nocheck", &nocheck, 1}, {"check", &nocheck, 0},       {"gco_tag_map", &gco_tag_map, 1},
};

int apply_scale(int word_count, char** words, int* position)
{
    const int value_at = *position + 1;
    if (value_at >= word_count || words[value_at] == nullptr) {
        print_screen_message("Error - Scale option specified but no value supplied\n");
        run_status.read_status = RUN_STATUS_FAILED;
        return 1;
    }
    const double value = std::strtod(words[value_at], nullptr);
    if (value > 0.0) {
        scale_factor = value;
        *position = value_at;
        return 1;
    }
    print_screen_message("Error - Scale value invalid - %s\n", words[value_at]);
    return 1;
}

} // namespace

int apply_bridge_keyword(int word_count, char** words, int* position)
{
    const int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    for (const Switch_Keyword& k : switch_keywords) {
        if (!settings_keyword_is(words[p], k.word)) continue;
        *k.target = k.value;
        return 1;
    }
    if (settings_keyword_is(words[p], "scale")) return apply_scale(word_count, words, position);
    return 0;
}

void print_bridge_option_lines()
{
    if (gco_tag_map)
        print_option_message(
            "| gco_tag_map   | ON                 | GCO_TAG_MAP lines added to log   |\n");
}

double ps_length(double model_length)
{
    return model_length / scale_factor;
}

double model_tolerance(double millimetres)
{
    return units_factor > 0.0 ? millimetres / units_factor : millimetres;
}

namespace {

const Settings_Table bridge_table = {"parasolid bridge", 50, reset_bridge_settings, nullptr,
                                     apply_bridge_keyword};
Settings_Table_Registrar bridge_registrar(&bridge_table);

} // namespace
