/*
 * Builds the knot lists that the curve and surface checks work on, merges near-equal knots into
 * distinct ones, and prints value lists. A caller expands a record's knots with
 * stored_or_uniform_knots, hands them to tighten_knot_passes and ends with free_knot_list_check on
 * the result. Each retry uses a tolerance ten times smaller, so knots merged too eagerly can come
 * apart again.
 */
#include "parasolid/diagnostics/knot_checks.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "maths/bspline_basis.h"
#include "runtime/messages.h"

void free_knot_list_check(Knot_List_Check* check)
{
    free(check->values);
    free(check->mults);
    *check = Knot_List_Check{};
}

// The count leaves out the extra knot at either end, so a clamped end has multiplicity equal to
// the degree. Degree 3 with 6 points gives 8 knots, as in multiplicities 3, 1, 1, 3.
double* stored_or_uniform_knots(const double* own, bool use_own, int degree, int npoints)
{
    const int n = npoints + degree - 1;
    if (n < 1 || degree < 1 || npoints < 1) return nullptr;
    double* out = (double*)malloc(sizeof(double) * (size_t)n);
    if (!out) return nullptr;
    if (use_own && own) {
        for (int i = 0; i < n; ++i) out[i] = own[i];
        return out;
    }
    int count = 0, at = 0;
    double* values = nullptr;
    int* mults = nullptr;
    uniform_distinct_knots(degree, npoints, &count, &values, &mults);
    for (int i = 0; i < count && values; ++i)
        for (int m = 0; m < mults[i] && at < n; ++m) out[at++] = values[i];
    free(values);
    free(mults);
    // A failed or short uniform list ends here as null instead of a partly filled array.
    if (at != n) {
        free(out);
        return nullptr;
    }
    return out;
}

namespace {

void take(Knot_List_Check* out, int count, double* values, int* mults)
{
    // The lists of the pass before are released first, so out owns one pair at a time.
    free_knot_list_check(out);
    out->count = count;
    out->values = values;
    out->mults = mults;
}

bool ends_reach_degree(const Knot_List_Check& k, int degree)
{
    return k.mults[0] >= degree && k.mults[k.count - 1] >= degree;
}

// The first distinct knot whose multiplicity exceeds the degree, or -1.
int first_excess(const Knot_List_Check& k, int degree)
{
    for (int i = 0; i < k.count; ++i)
        if (k.mults[i] > degree) return i;
    return -1;
}

} // namespace

int tighten_knot_passes(const double* knots, int count, int degree,
                        void (*on_excess)(void* context, const Knot_Excess& found), void* context,
                        Knot_List_Check* out, double* tol_tried)
{
    *out = Knot_List_Check{};
    double tol = KNOT_FIRST_REL_TOL;
    for (int pass = 0; pass < KNOT_TIGHTEN_PASSES; ++pass, tol /= 10.0) {
        *tol_tried = tol;
        int n = 0;
        double* values = nullptr;
        int* mults = nullptr;
        if (count > 0) distinct_knots_with_mults_tol(knots, count, tol, &n, &values, &mults);
        take(out, n, values, mults);
        if (n == 0) return KNOT_PASSES_EXCESS;
        // Ends are tested in the first pass alone, at the loosest tolerance, where merging gives
        // them their highest multiplicity.
        if (pass == 0 && !ends_reach_degree(*out, degree)) return KNOT_PASSES_SHORT_END;
        const int i = first_excess(*out, degree);
        if (i < 0) return KNOT_PASSES_OK;
        if (on_excess)
            on_excess(context, Knot_Excess{i, out->mults[i], out->values[i], tol / 10.0,
                                           pass == KNOT_TIGHTEN_PASSES - 1});
    }
    return KNOT_PASSES_EXCESS;
}

void print_value_lines(int (*write)(const char* format, ...), const char* lead, const char* format,
                       const double* values, int count, int first, int per_line)
{
    std::string line = lead;
    int on_line = 0, limit = first;
    char value[128];
    for (int k = 0; k < count; ++k) {
        std::snprintf(value, sizeof value, format, values[k]);
        line += value;
        // With 12 values and 5 for both limits the lines hold 5, 5 and 2; a count of 0 writes
        // nothing, not even lead.
        if (++on_line == limit || k == count - 1) {
            write("%s \n", line.c_str());
            line.clear();
            on_line = 0;
            limit = per_line;
        }
    }
}
