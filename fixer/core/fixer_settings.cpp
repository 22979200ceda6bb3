/*
 * Holds the fixer's debug switch and fills it, together with the facet tolerance options, from
 * environment variables and command words. The three functions that do this are reached through
 * one settings table, registered at the bottom, while the trace helpers only read the switch.
 */
#include "fixer/core/fixer_settings.h"

#include <cstdlib>

#include "geometry/face_prep/facet_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"

int fix_solid_debug = 0;

namespace {

const char* const kFacetTolKeywords[] = {"soltol", "sol_tol", "facet_tol"};

// A positive number filling the whole word, else 0.
double positive_value(const char* word)
{
    if (word == nullptr || *word == '\0') return 0.0;
    // The whole word must be used up: "0.5" gives 0.5, while "0.5mm" and "-1" give 0.
    char* end = nullptr;
    const double value = std::strtod(word, &end);
    return end != word && *end == '\0' && value > 0.0 ? value : 0.0;
}

} // namespace

void fixer_trace(const char* text)
{
    if (fix_solid_debug) print_debug_message("%s", text);
}

// The format must hold exactly one int conversion.
void fixer_trace_value(const char* format, int value)
{
    if (fix_solid_debug) print_debug_message(format, value);
}

void reset_fixer_settings()
{
    fix_solid_debug = 0;
    facet_tol_option = 0.0;
    facet_tol_environment = 0.0;
}

// Only the presence of a variable counts, so even an empty value or "0" switches debugging on.
void read_fix_solid_debug_switch()
{
    fix_solid_debug =
        std::getenv("DEBUG_FIX_SOLID") != nullptr || std::getenv("KW_DEBUG_FIX_SOLID") != nullptr;
}

void apply_fixer_environment()
{
    read_fix_solid_debug_switch();
    facet_tol_environment = positive_value(std::getenv("KWL_SURF_FACET_TOL"));
}

int apply_fixer_keyword(int word_count, char** words, int* position)
{
    const int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    for (const char* keyword : kFacetTolKeywords) {
        if (!settings_keyword_is(words[p], keyword)) continue;
        // Only a positive value is taken (and consumed); otherwise the option
        // leaves the tolerance as it was and the next word is read as usual.
        const double value = p + 1 < word_count ? positive_value(words[p + 1]) : 0.0;
        if (value > 0.0) {
            facet_tol_option = value;
            *position = p + 1;
        }
        // The keyword counts as recognised even without a value: "soltol abc" returns 1 with the
        // position still on soltol.
        return 1;
    }
    return 0;
}

namespace {

const Settings_Table fixer_table = {"solid fixer", 45, reset_fixer_settings,
                                    apply_fixer_environment, apply_fixer_keyword};
// Constructed during static initialisation, with the address of the table above.
Settings_Table_Registrar fixer_registrar(&fixer_table);

} // namespace
