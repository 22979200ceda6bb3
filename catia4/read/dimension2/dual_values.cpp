/*
 * Fills the appearance of a dimension2 record from drafting parameters and makes room for the
 * annotation's values. The entry point grows the value arrays by the annotation's value count,
 * sets the first format's units where the settings ask for it, then settles the dual format, the
 * standard and the foreshortening in that order. The record's own value count is read but not
 * advanced here, so new entries start at that index. Parameters come back as allocated blocks that
 * are copied out and freed here; an unanswered one leaves a fallback or the field's earlier value.
 */
#include "catia4/read/dimension2/dual_values.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/read/dimension2/access/dim_standard.h"
#include "catia4/read/dimension2/access/dimension2_parents.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "gco/store/drafting_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int DEBUG_VALUES = 10;
constexpr double UNIT_TOLERANCE = 0.001;
constexpr int DUAL_SHOWN = 2, DUAL_NOT_SHOWN = 1;
constexpr double BREAK_POSITION = 0.5;
constexpr int FOLDED_PARALLEL = 1, TEXT_POSITION_AB = 0;
constexpr int VALUE_SHOW_COUNT = 6;
// The record's standard codes by the standard's name.
struct Standard_Code {
    const char* name;
    int code;
};
const Standard_Code standard_codes[] = {
    {"ISO", 0}, {"JIS", 1}, {"ANSI", 2}, {"DIN", 4}, {"ASME", 5}};
constexpr int STANDARD_WHEN_UNANSWERED = 0;

bool trace()
{
    // The level has to equal 10 exactly; a higher one prints nothing here.
    return debug_level == DEBUG_VALUES;
}

// The array grown (or shrunk) to n entries; unchanged when that fails.
void resize(double** array, int from, int n)
{
    if (n == from || n < 0) return;
    // At least one entry is requested, because realloc with size zero may free the block and
    // return null. Growing from 2 to 3 keeps entries 0 and 1 and zeroes entry 2; shrinking zeroes
    // nothing.
    void* grown = std::realloc(*array, static_cast<size_t>(n > 0 ? n : 1) * sizeof(double));
    if (grown == nullptr) return;
    *array = static_cast<double*>(grown);
    for (int i = from; i < n; ++i) (*array)[i] = 0.0;
}

// An integer parameter, or false when it cannot be had (the array freed).
bool ask_int(int model, int member, const char* key, int count, const char* label, int* value)
{
    int second = 0, status = 0;
    void* v = util_dim_yrepn(model, member, key, PARAM_INT, count, label, &second, &status);
    if (v == nullptr) return false;
    // Only the first integer is copied, however many the count asked for, so a caller's array
    // receives just element 0.
    std::memcpy(value, v, sizeof *value);
    std::free(v);
    return true;
}

void set_dual_defaults(GCO_Dim2_Value_Format* f)
{
    f->value_show = 1;
    f->linear_precision = 1;
    f->toler_precision = 1;
    f->fraction_denominator = 1;
    f->angular_precision = 'd';
    f->decimal_separator = '.';
    f->suppress_trailing_zeros = 'n';
    f->tolerance_show = 'n';
    f->tolerance_type = 0;
    f->tolerance_site = 1;
    std::strcpy(f->units, "MM");
}

void dual_mode(int model, int member, GCO_Dimension2* d, int n)
{
    GCO_Dim2_Appearance* a = d->appearance;
    int dual = 0;
    const bool answered = ask_int(model, member, "UFDUAL  ", 1, "dual mode", &dual);
    // No answer counts as "not shown", but only a real answer is traced. A code other than 1 or 2
    // leaves the appearance as it was.
    if (!answered || dual == DUAL_NOT_SHOWN) {
        a->dual_mode_display = 0;
        a->dual_mode_position = 0;
        if (answered && trace()) print_debug_message("Debug: no dual value\n");
        return;
    }
    if (dual != DUAL_SHOWN) return;
    a->dual_mode_display = 1;
    if (a->dual_value == nullptr)
        a->dual_value = static_cast<GCO_Dim2_Value_Format*>(std::calloc(1, sizeof *a->dual_value));
    if (trace()) print_debug_message("Debug: dual value\n");
    if (a->dual_value == nullptr) {
        print_warn_message("Warning: allocating dual appearance memory\n");
        return;
    }
    // The dual tolerances grow by the same n from the same start as the main values, so one index
    // serves all the arrays.
    resize(&d->dual_upper_tol_value, d->nvals, d->nvals + n);
    resize(&d->dual_lower_tol_value, d->nvals, d->nvals + n);
    // The defaults are written over an existing dual format too, not just a newly allocated one.
    set_dual_defaults(a->dual_value);
}

void standard(int model, int member, GCO_Dim2_Appearance* a)
{
    int second = 0, status = 0;
    char* name = static_cast<char*>(util_dim_yrepn(model, member, "UNMSTD  ", PARAM_TEXT, 1,
                                                   "dimension standard", &second, &status));
    if (name == nullptr) {
        a->standard = STANDARD_WHEN_UNANSWERED;
        return;
    }
    // The match is exact, including case and padding; a name outside the table leaves the standard
    // field unchanged.
    for (const Standard_Code& s : standard_codes)
        if (std::strcmp(name, s.name) == 0) a->standard = s.code;
    if (trace()) print_debug_message("Debug: standard: %s\n", name);
    std::free(name);
}

// The display choices: none of these keys is answered, so each keeps its
// fallback (value show and dual position untouched).
void foreshortening(int model, int member, GCO_Dim2_Appearance* a)
{
    int values[VALUE_SHOW_COUNT] = {};
    int second = 0, status = 0;
    if (ask_int(model, member, "UPRCFA  ", VALUE_SHOW_COUNT, "value show", values))
        a->first_value->value_show = values[0];
    int position = 0, folded = 0, text = 0;
    // This has to follow dual_mode, which resets the position to 0 when no dual value is shown; an
    // answer here replaces that.
    if (ask_int(model, member, "SPRLDU  ", 1, "value position", &position))
        a->dual_mode_position = position;
    a->folded =
        ask_int(model, member, "STRPAR  ", 1, "foreshortened", &folded) ? folded : FOLDED_PARALLEL;
    void* brk = util_dim_yrepn(model, member, "SRAPLN  ", PARAM_REAL, 1,
                               "foreshortened break position", &second, &status);
    // The fallback goes in first and is overwritten only by an answer; freeing a null pointer does
    // nothing.
    a->break_pos = BREAK_POSITION;
    if (brk != nullptr) std::memcpy(&a->break_pos, brk, sizeof a->break_pos);
    std::free(brk);
    a->text_pos = ask_int(model, member, "SECRPC  ", 1, "foreshortened text position", &text)
                      ? text
                      : TEXT_POSITION_AB;
}

} // namespace

void dr_cat_dim_values_v4(int model, int member, GCO_Dimension2* d)
{
    if (d == nullptr || d->appearance == nullptr || d->appearance->first_value == nullptr) return;
    int counts[4] = {}, parents = 0, status = 0;
    annotation_value_count_v4(model, member, counts, &parents, &status);
    const int n = counts[2];
    resize(&d->value, d->nvals, d->nvals + n);
    resize(&d->lower_tol_value, d->nvals, d->nvals + n);
    resize(&d->upper_tol_value, d->nvals, d->nvals + n);
    // A factor of 1.0005 still counts as 1 and gives MM; 25.4 gives IN.
    if (catia4_drafting_settings.pt_assoc)
        std::strcpy(d->appearance->first_value->units,
                    std::fabs(units_factor - 1.0) < UNIT_TOLERANCE ? "MM" : "IN");
    dual_mode(model, member, d, n);
    standard(model, member, d->appearance);
    foreshortening(model, member, d->appearance);
}
