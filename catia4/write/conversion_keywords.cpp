/*
 * Maps the writer's option words onto shared global settings and supplies defaults for those left
 * unset. apply_catia_conversion_keyword works on one word at a time and moves the caller's
 * position only when it also uses up a value. catia_surface_facet_tol and catia_source_id_label
 * read the settings on each call, so a later change takes effect at once.
 */
#include "catia4/write/conversion_keywords.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "store_ops/neutral_file/writer_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"

namespace {

const char* const diags_words[] = {"soldiags", "soldiag", nullptr};
const char* const tolerance_words[] = {"soltol", "sol_tol", "facet_tol", nullptr};

bool keyword_in(const char* word, const char* const* list)
{
    for (; *list != nullptr; ++list)
        if (settings_keyword_is(word, *list)) return true;
    return false;
}

// The whole word as a number; false for anything else.
bool read_real(const char* word, double* value)
{
    if (word == nullptr || *word == '\0') return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old value would spoil the
    // test below.
    errno = 0;
    const double v = std::strtod(word, &end);
    // "0.5mm" fails because end stops at the m, and "inf" parses but is not finite.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

void apply_tolerance(int word_count, char** words, int* position)
{
    const int p = *position;
    if (p + 1 >= word_count || words[p + 1] == nullptr) {
        print_screen_message("SOLTOL option specified with no tolerance value\n");
        return;
    }
    double v = 0.0;
    if (read_real(words[p + 1], &v) && v > 0.0) {
        // The position is left on the value word; after a refused value it stays on the keyword.
        surf_facet_tol = v;
        *position = p + 1;
        return;
    }
    print_screen_message("Invalid SOLTOL supplied\n");
}

} // namespace

int apply_catia_conversion_keyword(int word_count, char** words, int* position)
{
    const int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    if (keyword_in(words[p], diags_words)) {
        solid_diags = 1;
        return 1;
    }
    if (keyword_in(words[p], tolerance_words)) {
        // The word counts as recognised even when its value is missing or refused.
        apply_tolerance(word_count, words, position);
        return 1;
    }
    return 0;
}

double catia_surface_facet_tol()
{
    if (surf_facet_tol > 0.0) return surf_facet_tol;
    // Inches and millimetres, near enough, take their own round values.
    if (std::fabs(units_factor - 25.4) < 0.1) return 0.01;
    if (std::fabs(units_factor - 1.0) < 0.1) return 0.25;
    // A factor of 10 gives 0.025; a factor of 0 or less gives 0.25 and avoids the division.
    return units_factor > 0.0 ? 0.25 / units_factor : 0.25;
}

const char* catia_source_id_label()
{
    // strnlen stops at the buffer size, even if no terminator is found.
    const size_t n = strnlen(source_id_label, SOURCE_ID_LABEL_SIZE);
    return n == 0 || n > static_cast<size_t>(CATIA_WRITE_ID_LABEL_MAX) ? CATIA_WRITE_UNSET_ID_LABEL
                                                                       : source_id_label;
}
