// B-spline primitives under every pcurve and psurface evaluator.
//
// Knot convention: a B-spline of degree p with n control points stores
// m = n + p - 1 knots (the clamped vector without its outermost knot at each
// end). The parameter domain is [K[p-1], K[n-1]]. Span s is the interval
// [K[s+p-1], K[s+p]] and is named by the first of its p + 1 non-zero control
// points; the valid spans are 0 .. n - p - 1.
//
// Basis buffer for degree p and derivative order d: (d + 1) rows of p + 1
// doubles; entry r * (p + 1) + c is the r-th derivative of the basis function
// of control point s + c.
#pragma once

// Largest degree the fixed-size work areas of the evaluators serve.
constexpr int kBsplineMaxDegree = 40;
// Largest derivative order the fixed-size work areas serve.
constexpr int kBsplineMaxOrder = 4;

// Knot span of t; on entry span holds the span of the previous call (any value
// when there is none). Always 0.
int find_knot_span(int knot_count, int degree, const double* knots, double t, int* span);

// Basis values and derivatives up to order d on a known, non-empty span.
// Always 0.
int bspline_basis_derivs_in_span(int degree, const double* knots, double t, int order, int span,
                                 double* basis);

// The p + 1 basis functions of span s as polynomials in the local parameter
// x = (t - mid) / half: coef[r * (p + 1) + a] is the coefficient of x^a of the
// function of control point s + r. half must not be zero. A span's values by
// Horner on these agree with the recurrence to rounding for the moderate
// degrees the evaluators use them for (a local x within about 1 of 0).
void bspline_basis_power_form(int degree, const double* knots, int span, double mid, double half,
                              double* coef);
// The same, given again without forming it when the last few forms made (on
// this thread, up to degree 7) were of the same differences of knots and
// mid and the same half: the form depends on nothing else, so the bits are
// those of a fresh one. Spans of evenly spaced knots share one form.
void bspline_basis_power_form_kept(int degree, const double* knots, int span, double mid,
                                   double half, double* coef);
// The kept form alone: true with coef written when one is kept, else false
// with nothing formed.
bool bspline_basis_power_form_if_kept(int degree, const double* knots, int span, double mid,
                                      double half, double* coef);

// Point and derivatives of a (rational) curve from the basis of one span.
// points: dim doubles per control point (Cartesian); weights read only when
// rational is non-zero. out: (order + 1) rows of dim doubles; origin added to
// row 0 only. 0, or -1 for a rational curve of more than 3 dimensions (its
// work area holds three coordinates).
int rational_curve_derivs(const double* points, const double* weights, int degree, int rational,
                          int dim, int order, const double* basis, int span, const double* origin,
                          double* out);

// Strided form of rational_curve_derivs: point i starts at points[i * pstride],
// its weight at weights[i * wstride]. Used by the record evaluators, which
// read control points of 4 doubles (x, y, z, w) in place.
int rational_curve_derivs_strided(const double* points, int pstride, const double* weights,
                                  int wstride, int degree, int rational, int dim, int order,
                                  const double* basis, int span, const double* origin, double* out);

// n over k as a double; 0 when n < 1 or k < 0.
double binomial_coefficient(int n, int k);

// Distinct knot values (ascending) and their multiplicities; knots within
// f * (knot range) of the first member of a cluster join it. The arrays are
// malloc'ed and belong to the caller; on allocation failure count is 0 and
// both arrays are null.
void distinct_knots_with_mults_tol(const double* knots, int count, double factor, int* out_count,
                                   double** out_values, int** out_mults);
void distinct_knots_with_mults(const double* knots, int count, int* out_count, double** out_values,
                               int** out_mults);

// Distinct form of the uniform vector of degree p with n control points:
// values 0 .. n - p, multiplicity p at both ends and 1 inside.
void uniform_distinct_knots(int degree, int npoints, int* out_count, double** out_values,
                            int** out_mults);

// The span search of eval_bspline_basis alone: the first non-zero control
// point of t, with t snapped onto an end knot when within rounding of it.
// -1 when t is refused (see below).
int eval_bspline_span(int knot_count, int degree, const double* knots, double* t, int* first);

// Basis functions (with derivatives up to order) at t and the index of the
// first non-zero control point. -1 (nothing written) when t lies two knot
// ranges or more outside the knot vector, or when the degree is below 1 or the
// knot count too small for it (fewer than 2 p knots).
int eval_bspline_basis(int knot_count, int degree, const double* knots, double t, int order,
                       double* basis, int* first);

// A knot vector prepared once for many span searches: what the search of
// eval_bspline_span derives from the vector alone. The searches below give
// exactly what eval_bspline_span gives for the same vector and parameter.
struct Bspline_Knots {
    const double* knots;
    int count, degree;
    double first, last;             // the end knots, which t snaps onto
    double refuse_low, refuse_high; // parameters at or beyond these are refused
    double shift, snap;             // 0.01 and 0.001 of the knot tolerance
    int lo, hi;                     // left knot indices of the first and last real span
    int increasing;                 // knots lo .. hi never fall: -1 not yet known, 0, 1
};

// -1 when the degree is below 1 or the knot count below 2 p.
int prepare_bspline_knots(int knot_count, int degree, const double* knots, Bspline_Knots* out);
int bspline_knots_span(const Bspline_Knots& knots, double* t, int* first);
// The same, trying first the span of an earlier search (guess, the first
// control point index; negative for none): a run of parameters on one span
// costs no search. The guess is taken only when the knots are known not to
// fall (checked once per prepared vector, or set by the caller).
int bspline_knots_span_near(Bspline_Knots* knots, double* t, int guess, int* first);
// Whether the knots between the first and last real spans never fall (nor are NaN), found once
// per prepared vector and kept in `increasing`.
bool bspline_knots_rise(Bspline_Knots* knots);
