// What the psurface and pcurve checks share of their knot lists: the stored list of a record of
// any kind, the distinct knots formed by passes of tightening relative tolerance (1e-8 down to
// 1e-11) until no multiplicity exceeds the degree, and the knot lines of the reports.
#pragma once

#include "runtime/messages.h"

// Distinct knots of one list after the checks (malloc'ed, the caller's).
struct Knot_List_Check {
    int count;
    double* values;
    int* mults;
};

void free_knot_list_check(Knot_List_Check* check);

// The stored knots of one direction (npoints + degree - 1 values): a copy of own when use_own
// (kind n), else the clamped uniform list of the kind. malloc'ed, the caller's; null when the
// count is below 1 or the list cannot be made.
double* stored_or_uniform_knots(const double* own, bool use_own, int degree, int npoints);

constexpr double KNOT_FIRST_REL_TOL = 1e-8;
constexpr int KNOT_TIGHTEN_PASSES = 4;

enum Knot_Pass_Result {
    KNOT_PASSES_OK = 1,        // a pass found no multiplicity above the degree
    KNOT_PASSES_EXCESS = 0,    // the fourth pass still found one
    KNOT_PASSES_SHORT_END = -1 // at 1e-8 an end knot's multiplicity is below the degree
};

// One pass that found a multiplicity above the degree: the first such distinct knot, and the
// relative tolerance of the pass that follows.
struct Knot_Excess {
    int index, mult;
    double value;
    double next_tol;
    bool last_pass;
};

// The passes over count stored knots: at relative tolerance 1e-8 the ends must reach the degree;
// each pass in which a multiplicity exceeds it calls on_excess (context, what it found) and
// tightens the tolerance by ten. out keeps the distinct knots of the last pass (count 0 when they
// could not be allocated, which gives KNOT_PASSES_EXCESS), *tol_tried the relative tolerance of
// the last pass made.
int tighten_knot_passes(const double* knots, int count, int degree,
                        void (*on_excess)(void* context, const Knot_Excess& found), void* context,
                        Knot_List_Check* out, double* tol_tried);

// Lines of values: lead then the values in format, first on the first line and per_line on every
// further one, each line ended by " \n", written through write.
void print_value_lines(int (*write)(const char* format, ...), const char* lead, const char* format,
                       const double* values, int count, int first, int per_line);
