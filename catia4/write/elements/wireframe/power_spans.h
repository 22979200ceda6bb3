// B-spline curves as polynomial spans in power basis, as the curve elements
// and the solid writers' edge curves store them: the span conversion (with
// rational spans fitted by polynomials, at fixed degrees or within a
// tolerance), the split conversion that keeps a (u,v) curve from turning
// back inside a segment, and the removal of tiny segments.
//
// Inputs: N poles of `dim` doubles, degree p, the stored knots (N + p - 1
// values: the clamped vector without its first and last), the rational flag
// and N weights. Output: m spans of degree q, each q + 1 rows of `dim`
// power-basis coefficients (row k holding ck, local parameter 0..1), and the
// m + 1 breaks (the distinct knots, first to last).
#pragma once

struct Catia_Power_Spans {
    double* coefficients = nullptr; // m (q + 1) dim doubles
    double* breaks = nullptr;       // m + 1
    int m = 0;
    int q = 0;
    int dim = 0;
};
void free_power_spans_catia(Catia_Power_Spans* spans);

struct Catia_Bspline_Input {
    const double* poles = nullptr;
    int count = 0; // N
    int degree = 0;
    const double* knots = nullptr;
    int rational = 0;
    const double* weights = nullptr;
    int dim = 3;
};

// The degree of the spans of a curve: p, or for a rational curve 11 when p
// exceeds 2, else 9.
int power_span_degree_catia(int degree, int rational);

// Every interior knot raised to multiplicity p, each span a Bezier turned
// into power basis (rational spans fitted at degree q). 0, or -1 (a curve of
// too few poles or knots, no memory, a failed fit); the output is then empty.
int bspline_to_power_spans(const Catia_Bspline_Input& in, Catia_Power_Spans* out);

// The same, except that each rational span is fitted within the tolerance
// from degree max(3, p) up to 9 (a curve of higher degree keeps its own),
// and all spans are fitted again at the highest degree any span needed. 0 or -1.
int bspline_to_power_spans_opt(const Catia_Bspline_Input& in, double tolerance,
                               Catia_Power_Spans* out);

// One rational Bezier span (p + 1 poles of dim doubles and their weights)
// as a polynomial of degree q in power basis (q + 1 rows): fitted to 15
// samples with its end points and end tangents kept. 0 or -1.
int rational_span_to_power(const double* poles, const double* weights, int p, int dim, int q,
                           double* out);
// The same from degree *q (at least 3) raised until within the tolerance or
// at degree 9 (a larger *q is kept); *q gets the degree used. out: room for
// max(9, *q) + 1 rows. 0 or -1.
int rational_span_to_power_tol(const double* poles, const double* weights, int p, int dim, int* q,
                               double tolerance, double* out);

// Removes the segments whose chord and c1 are both below the tolerance: one
// after the first is folded into its predecessor (whose c1 takes its chord),
// a first one merged into the second, a single one leaves m = 0.
void remove_tiny_poly_segments(double* coefficients, double* breaks, int* m, int q, int dim,
                               double tolerance);

// ---- (u,v) curves of face edges

// As bspline_to_power_spans, but every knot span across which the curve
// turns back (find_reversing_spans) is first split at its middle. 0 or -1.
int bspline_to_power_spans_split(const Catia_Bspline_Input& in, Catia_Power_Spans* out);

// The middles of the knot spans [k0, k] across which the curve turns back:
// its chord from k0 to k against the derivative at k0, or the derivatives at
// both ends (first two components) do not agree. The list (malloc'ed, only
// when count > 0) belongs to the caller. 0, or -1 on a failed evaluation or
// no memory.
int find_reversing_spans(const Catia_Bspline_Input& in, int* count, double** parameters);

// Removes the (u,v) segments (dim 2) whose chord is below the tolerance: a
// last one is dropped, a middle one folded into its predecessor when that
// stays within one patch cell (the integer parts of u and v), else into its
// successor; a first one merged into the second when they share a cell, else
// dropped. A curve of one segment is left as it is.
void remove_tiny_uv_segments(double* coefficients, double* breaks, int* m, int q, double tolerance);
