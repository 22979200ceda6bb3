#include "parasolid/bridge/bridge_settings.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "parasolid/bridge/ps_issues.h"

#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"

double scale_factor = PS_SCALE_FACTOR_DEFAULT;
int pstrim = 0;
int fix_degen = 1;
int nocheck = 1;
int gco_tag_map = 0;
int pstolmodel = PS_TOL_MODEL_DEFAULT;
double pstolmin = PS_TOL_MIN_DEFAULT;
int tolm_diags = 0;
int report_issues = 0;
int vertex_check = 0;
int repair_bodies = 1;
int surface_monikers = 1;
int heal = 0;
double heal_tolerance = PS_HEAL_NO_TOLERANCE;
int validate_solid = 0;
int fix_pdegen = 0;
int ps_fix_small = 0;
int brep_prep = PS_BREP_PREP_ON;
int isolate_face = PS_ISOLATE_NO_FACE;
int pssimp = 0;
char timing_file[PS_TIMING_FILE_SIZE] = "";
int kwc_ps_edges = 0;
int debug_print_face = 0;
int ps_kwl_debug = 0;
double face_edge_tol = PS_FACE_EDGE_TOL_DEFAULT;
int ps_use2d = 0;
int no_match = 0;
int kwc_spface_dump = 0;

void reset_bridge_settings()
{
    scale_factor = PS_SCALE_FACTOR_DEFAULT;
    pstrim = 0;
    fix_degen = 1;
    nocheck = 1;
    gco_tag_map = 0;
    pstolmodel = PS_TOL_MODEL_DEFAULT;
    pstolmin = PS_TOL_MIN_DEFAULT;
    tolm_diags = 0;
    report_issues = 0;
    vertex_check = 0;
    repair_bodies = 1;
    surface_monikers = 1;
    heal = 0;
    heal_tolerance = PS_HEAL_NO_TOLERANCE;
    validate_solid = 0;
    fix_pdegen = 0;
    ps_fix_small = 0;
    brep_prep = PS_BREP_PREP_ON;
    isolate_face = PS_ISOLATE_NO_FACE;
    pssimp = 0;
    timing_file[0] = '\0';
    kwc_ps_edges = 0;
    debug_print_face = 0;
    ps_kwl_debug = 0;
    face_edge_tol = PS_FACE_EDGE_TOL_DEFAULT;
    ps_use2d = 0;
    no_match = 0;
    kwc_spface_dump = 0;
    clear_ps_issues();
}

void apply_bridge_environment()
{
    kwc_ps_edges = std::getenv("KWC_PS_EDGES") != nullptr;
    debug_print_face = std::getenv("DEBUG_PRINT_FACE") != nullptr;
    ps_kwl_debug = std::getenv("KWL_DEBUG") != nullptr;
    kwc_spface_dump = std::getenv("KWC_SPFACE_DUMP") != nullptr;
}

int ps_tolerant_modelling_on()
{
    return pstolmodel >= 1 && pstolmodel <= PS_TOL_MODEL_MAX;
}

double ps_tolerance_level_factor(int level)
{
    return level <= 1 ? 1.5 : static_cast<double>(level);
}

namespace {

const Settings_Switch switch_keywords[] = {
    {"pstrim", &pstrim, 1},
    {"fix_degen", &fix_degen, 1},
    {"no_fix_degen", &fix_degen, 0},
    {"nocheck", &nocheck, 1},
    {"check", &nocheck, 0},
    {"gco_tag_map", &gco_tag_map, 1},
    {"nopstolmodel", &pstolmodel, 0},
    {"tolm_diags", &tolm_diags, 1},
    {"vertex_check", &vertex_check, 1},
    {"repair_bodies", &repair_bodies, 1},
    {"no_repair_bodies", &repair_bodies, 0},
    {"surface_monikers", &surface_monikers, 1},
    {"face_monikers", &surface_monikers, 0},
    {"validate_solid", &validate_solid, 1},
    {"no_validate_solid", &validate_solid, 0},
    {"fix_pdegen", &fix_pdegen, 1},
    {"no_fix_pdegen", &fix_pdegen, 0},
    {"ps_fix_small", &ps_fix_small, 1},
    {"no_ps_fix_small", &ps_fix_small, 0},
    {"brep_prep", &brep_prep, PS_BREP_PREP_ON},
    {"no_brep_prep", &brep_prep, PS_BREP_PREP_OFF},
    {"pssimp", &pssimp, PS_PSSIMP_ON},
    {"ps_use2d", &ps_use2d, 1},
    {"no_match", &no_match, 1},
};

int apply_pstolmodel(int word_count, char** words, int* position)
{
    const int value_at = *position + 1;
    if (value_at < word_count && settings_number_word(words[value_at])) {
        pstolmodel = settings_lenient_int(words[value_at]);
        *position = value_at;
    } else {
        pstolmodel = PS_TOL_MODEL_NO_NUMBER;
    }
    return 1;
}

int apply_pstolmin(int word_count, char** words, int* position)
{
    const int value_at = *position + 1;
    const double value = value_at < word_count && settings_number_word(words[value_at])
                             ? std::strtod(words[value_at], nullptr)
                             : 0.0;
    if (value > 0.0) {
        pstolmin = value;
        *position = value_at;
    } else {
        print_screen_message("pstolmin value not defined\n");
    }
    return 1;
}

// heal, with the fixer's gap tolerance when a number follows.
int apply_heal(int word_count, char** words, int* position)
{
    heal = 1;
    heal_tolerance = PS_HEAL_NO_TOLERANCE;
    const int value_at = *position + 1;
    if (value_at < word_count && settings_number_word(words[value_at])) {
        heal_tolerance = std::strtod(words[value_at], nullptr);
        *position = value_at;
    }
    return 1;
}

int apply_isolate_face(int word_count, char** words, int* position)
{
    const int value_at = *position + 1;
    if (value_at < word_count && settings_number_word(words[value_at])) {
        isolate_face = settings_lenient_int(words[value_at]);
        *position = value_at;
    }
    return 1;
}

// The path is kept as given (cut to the room there is); nothing opens it here.
int apply_timing_file(int word_count, char** words, int* position)
{
    const int value_at = *position + 1;
    if (value_at < word_count && words[value_at] != nullptr) {
        std::snprintf(timing_file, sizeof timing_file, "%s", words[value_at]);
        *position = value_at;
    }
    return 1;
}

// report_issues switches the diagnostics on with the issue list; its _off form both off.
int apply_report_issues(const char* word)
{
    if (settings_keyword_is(word, "report_issues")) {
        report_issues = 1;
        tolm_diags = 1;
        return 1;
    }
    if (settings_keyword_is(word, "report_issues_off")) {
        report_issues = 0;
        tolm_diags = 0;
        return 1;
    }
    return 0;
}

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

// face_edge_tol takes a following number; without one it is back at its default.
int apply_face_edge_tol(int word_count, char** words, int* position)
{
    const int value_at = *position + 1;
    if (value_at < word_count && settings_number_word(words[value_at])) {
        face_edge_tol = std::strtod(words[value_at], nullptr);
        *position = value_at;
    } else {
        face_edge_tol = PS_FACE_EDGE_TOL_DEFAULT;
    }
    return 1;
}

} // namespace

int apply_bridge_keyword(int word_count, char** words, int* position)
{
    const int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    if (apply_settings_switch(switch_keywords, static_cast<int>(std::size(switch_keywords)),
                              words[p]))
        return 1;
    if (settings_keyword_is(words[p], "scale")) return apply_scale(word_count, words, position);
    if (settings_keyword_is(words[p], "pstolmodel"))
        return apply_pstolmodel(word_count, words, position);
    if (settings_keyword_is(words[p], "pstolmin"))
        return apply_pstolmin(word_count, words, position);
    if (settings_keyword_is(words[p], "heal")) return apply_heal(word_count, words, position);
    if (settings_keyword_is(words[p], "isolate_face"))
        return apply_isolate_face(word_count, words, position);
    if (settings_keyword_is(words[p], "timing_file"))
        return apply_timing_file(word_count, words, position);
    if (settings_keyword_is(words[p], "face_edge_tol"))
        return apply_face_edge_tol(word_count, words, position);
    if (settings_keyword_is(words[p], "no_face_edge_tol")) {
        face_edge_tol = PS_FACE_EDGE_TOL_OFF;
        return 1;
    }
    return apply_report_issues(words[p]);
}

void print_bridge_option_lines()
{
    // The issue list's row comes first, as the option table has always printed them.
    if (report_issues)
        print_option_message(
            "| report_issues | ON                 | Report Issues Writing Into PS    |\n");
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

const Settings_Table bridge_table = {"parasolid bridge", 50, reset_bridge_settings,
                                     apply_bridge_environment, apply_bridge_keyword};
Settings_Table_Registrar bridge_registrar(&bridge_table);

} // namespace
