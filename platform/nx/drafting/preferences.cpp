// The work part's drafting preferences and the text parameter block.
#include "platform/nx/core/call.h"
#include "platform/nx/core/part_settings.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf.h"

#include <algorithm>
#include <cstring>

using namespace nx;

int UF_DRF_ask_preferences(int integers[NX_DRF_INTEGER_PREFERENCES],
                           double reals[NX_DRF_REAL_PREFERENCES], char* radius_symbol,
                           char* diameter_symbol)
{
    Call c("UF_DRF_ask_preferences");
    if (!c.proceed()) return c.status();
    if (integers == nullptr || reals == nullptr || radius_symbol == nullptr ||
        diameter_symbol == nullptr)
        return c.finish(NX_status_null_argument);
    const Part* part = work_part(session()->store);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    const Drafting_Preferences& d = part->settings.drafting;
    std::copy(d.integers.begin(), d.integers.end(), integers);
    std::copy(d.reals.begin(), d.reals.end(), reals);
    std::memcpy(radius_symbol, d.radius_symbol.c_str(), d.radius_symbol.size() + 1);
    std::memcpy(diameter_symbol, d.diameter_symbol.c_str(), d.diameter_symbol.size() + 1);
    c.out("integers", integers, NX_DRF_INTEGER_PREFERENCES)
        .out("reals", reals, NX_DRF_REAL_PREFERENCES)
        .out_text("radius", radius_symbol)
        .out_text("diameter", diameter_symbol);
    return c.finish(0);
}

int UF_DRF_set_preferences(const int integers[NX_DRF_INTEGER_PREFERENCES],
                           const double reals[NX_DRF_REAL_PREFERENCES], const char* radius_symbol,
                           const char* diameter_symbol)
{
    Call c("UF_DRF_set_preferences");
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
    Drafting_Preferences d = part->settings.drafting;
    d.integers.assign(integers, integers + NX_DRF_INTEGER_PREFERENCES);
    d.reals.assign(reals, reals + NX_DRF_REAL_PREFERENCES);
    d.radius_symbol = radius_symbol;
    d.diameter_symbol = diameter_symbol;
    if (!valid_drafting(d)) return c.finish(NX_status_bad_value);
    if (d.integers != part->settings.drafting.integers ||
        d.reals != part->settings.drafting.reals ||
        d.radius_symbol != part->settings.drafting.radius_symbol ||
        d.diameter_symbol != part->settings.drafting.diameter_symbol)
        part->modified = true;
    part->settings.drafting = std::move(d);
    return c.finish(0);
}

int uf5523(int integers[NX_TEXT_PARAMETER_INTEGERS], double reals[NX_TEXT_PARAMETER_REALS])
{
    Call c("uf5523");
    if (!c.proceed()) return c.status();
    if (integers == nullptr || reals == nullptr) return c.finish(NX_status_null_argument);
    const Part* part = work_part(session()->store);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    const Drafting_Preferences& d = part->settings.drafting;
    std::copy(d.text_integers.begin(), d.text_integers.end(), integers);
    std::copy(d.text_reals.begin(), d.text_reals.end(), reals);
    c.out("integers", integers, NX_TEXT_PARAMETER_INTEGERS)
        .out("reals", reals, NX_TEXT_PARAMETER_REALS);
    return c.finish(0);
}
