// The work part's drafting preferences and the text parameter block, through the calls of
// both generations.
#include "platform/nx/core/call.h"
#include "platform/nx/core/part_settings.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"

#include <algorithm>
#include <cstring>

using namespace nx;

namespace {

// UF_DRF_ask_preferences and uc5520: one answer, journalled under the caller's name.
int ask_preferences(const char* name, int* integers, double* reals, char* radius_symbol,
                    char* diameter_symbol)
{
    // The name only labels the Call, so both public entries share the checks and the answer below.
    Call c(name);
    if (!c.proceed()) return c.status();
    if (integers == nullptr || reals == nullptr || radius_symbol == nullptr ||
        diameter_symbol == nullptr)
        return c.finish(NX_status_null_argument);
    // The session pointer is used without a test here, so this line must stay behind proceed and
    // not move above it.
    const Part* part = work_part(session()->store);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    const Drafting_Preferences& d = part->settings.drafting;
    // The number of elements copied is that of the stored list, while the logging below reads the
    // fixed count. The two agree as long as the list holds NX_DRF_INTEGER_PREFERENCES values,
    // which is what set_preferences assigns; the reals follow the same rule.
    std::copy(d.integers.begin(), d.integers.end(), integers);
    std::copy(d.reals.begin(), d.reals.end(), reals);
    // The extra byte carries the terminator. No buffer size is passed in, so the caller's buffer
    // must have room for the whole stored symbol plus one.
    std::memcpy(radius_symbol, d.radius_symbol.c_str(), d.radius_symbol.size() + 1);
    std::memcpy(diameter_symbol, d.diameter_symbol.c_str(), d.diameter_symbol.size() + 1);
    c.out("integers", integers, NX_DRF_INTEGER_PREFERENCES)
        .out("reals", reals, NX_DRF_REAL_PREFERENCES)
        .out_text("radius", radius_symbol)
        .out_text("diameter", diameter_symbol);
    return c.finish(0);
}

// Marks the part changed when the new preferences differ, and keeps them.
void keep_drafting(Part& part, Drafting_Preferences d)
{
    // The comparison has to come before the move, which overwrites the old values. Setting equal
    // preferences leaves the flag as it was, and the flag is only ever raised here, never cleared.
    if (!same_drafting(d, part.settings.drafting)) part.modified = true;
    part.settings.drafting = std::move(d);
}

// UF_DRF_set_preferences and uc5521 likewise.
int set_preferences(const char* name, const int* integers, const double* reals,
                    const char* radius_symbol, const char* diameter_symbol)
{
    Call c(name);
    c.in("integers", integers, NX_DRF_INTEGER_PREFERENCES)
        .in("reals", reals, NX_DRF_REAL_PREFERENCES)
        .in_text("radius", radius_symbol)
        .in_text("diameter", diameter_symbol);
    if (!c.proceed()) return c.status();
    if (integers == nullptr || reals == nullptr || radius_symbol == nullptr ||
        diameter_symbol == nullptr)
        return c.finish(NX_status_null_argument);
    Part* part = work_part(session()->store);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // Works on a copy, for two reasons: the text parameters that uf5524 sets are carried over
    // unchanged, and a refused set leaves the part's own preferences as they were.
    Drafting_Preferences d = part->settings.drafting;
    d.integers.assign(integers, integers + NX_DRF_INTEGER_PREFERENCES);
    d.reals.assign(reals, reals + NX_DRF_REAL_PREFERENCES);
    // Building a string from a null pointer is undefined, so the null test above must come first.
    d.radius_symbol = radius_symbol;
    d.diameter_symbol = diameter_symbol;
    // The whole block is judged at once, after all four inputs are in place, so no input is kept
    // without the others.
    if (!valid_drafting(d)) return c.finish(NX_status_bad_value);
    keep_drafting(*part, std::move(d));
    return c.finish(0);
}

} // namespace

int UF_DRF_ask_preferences(int integers[NX_DRF_INTEGER_PREFERENCES],
                           double reals[NX_DRF_REAL_PREFERENCES], char* radius_symbol,
                           char* diameter_symbol)
{
    return ask_preferences("UF_DRF_ask_preferences", integers, reals, radius_symbol,
                           diameter_symbol);
}

// Differs from UF_DRF_ask_preferences in nothing but the name given to the Call.
int uc5520(int integers[NX_DRF_INTEGER_PREFERENCES], double reals[NX_DRF_REAL_PREFERENCES],
           char* radius_symbol, char* diameter_symbol)
{
    return ask_preferences("uc5520", integers, reals, radius_symbol, diameter_symbol);
}

int UF_DRF_set_preferences(const int integers[NX_DRF_INTEGER_PREFERENCES],
                           const double reals[NX_DRF_REAL_PREFERENCES], const char* radius_symbol,
                           const char* diameter_symbol)
{
    return set_preferences("UF_DRF_set_preferences", integers, reals, radius_symbol,
                           diameter_symbol);
}

// The older name for the same change; a rule added to set_preferences holds for both.
int uc5521(const int integers[NX_DRF_INTEGER_PREFERENCES],
           const double reals[NX_DRF_REAL_PREFERENCES], const char* radius_symbol,
           const char* diameter_symbol)
{
    return set_preferences("uc5521", integers, reals, radius_symbol, diameter_symbol);
}

// Reads the text parameters, which sit in the same Drafting_Preferences block as the general
// preferences but in lists of their own, so ask_preferences does not return them.
int uf5523(int integers[NX_TEXT_PARAMETER_INTEGERS], double reals[NX_TEXT_PARAMETER_REALS])
{
    Call c("uf5523");
    if (!c.proceed()) return c.status();
    if (integers == nullptr || reals == nullptr) return c.finish(NX_status_null_argument);
    const Part* part = work_part(session()->store);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    const Drafting_Preferences& d = part->settings.drafting;
    // As in ask_preferences, the stored list sets the number of elements copied, so it must match
    // the fixed count that the logging reads.
    std::copy(d.text_integers.begin(), d.text_integers.end(), integers);
    std::copy(d.text_reals.begin(), d.text_reals.end(), reals);
    c.out("integers", integers, NX_TEXT_PARAMETER_INTEGERS)
        .out("reals", reals, NX_TEXT_PARAMETER_REALS);
    return c.finish(0);
}

int uf5524(const int integers[NX_TEXT_PARAMETER_INTEGERS],
           const double reals[NX_TEXT_PARAMETER_REALS])
{
    Call c("uf5524");
    c.in("integers", integers, NX_TEXT_PARAMETER_INTEGERS)
        .in("reals", reals, NX_TEXT_PARAMETER_REALS);
    if (!c.proceed()) return c.status();
    if (integers == nullptr || reals == nullptr) return c.finish(NX_status_null_argument);
    Part* part = work_part(session()->store);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // The mirror of set_preferences: here the general integers, reals and both symbols are carried
    // over, and only the two text lists are replaced.
    Drafting_Preferences d = part->settings.drafting;
    d.text_integers.assign(integers, integers + NX_TEXT_PARAMETER_INTEGERS);
    d.text_reals.assign(reals, reals + NX_TEXT_PARAMETER_REALS);
    if (!valid_drafting(d)) return c.finish(NX_status_bad_value); // a slant no file could hold
    // Text parameters equal to the stored ones pass through here without marking the part
    // modified.
    keep_drafting(*part, std::move(d));
    return c.finish(0);
}
