/*
 * Splits a B-spline net into Bezier patches by raising its interior knots to full multiplicity,
 * then turns the patches into power-basis coefficients. Both entry routines work on a private
 * copy: the knots are grouped into breaks and checked against the net, the missing knots are
 * inserted, and the patches are read out with shared edges. That order matters, since the
 * insertion runs in storage sized from the breaks. Rational patches are replaced by fitted
 * polynomial ones on the way, at degrees set in advance or found by a fit within a tolerance, and
 * the result has one degree pair for the whole surface.
 */
#include "catia4/write/elements/surfaces/psurface_patches.h"

#include <algorithm>
#include <cstring>

#include "catia4/write/elements/surfaces/rational_patches.h"
#include "geometry/splines/knot_insert.h"
#include "runtime/messages.h"

namespace {

// Relative, so for knots running from 0 to 100 two values count as one within 1e-5.
constexpr double KNOT_TOLERANCE = 1e-7; // of the knot range
constexpr int DIM = 3;
// Degrees of the patches that stand in for rational ones.
constexpr int RATIONAL_DEGREE = 9;
// In the general case this keeps the fitted degree above that of the net: 8 gives 9, and 9 gives
// 10.
constexpr int HIGH_DEGREE_FROM = 8; // above it a degree gains one
constexpr int OPT_START_DEGREE = 3;
// A bicubic-by-quadratic net: wide ones take 5 x 9, four columns closed
// round (rows 0 and 2 end where they start) 3 x 9.
constexpr int CUBIC = 3;
constexpr int QUADRATIC = 2;
constexpr int WIDE_NET_COLUMNS = 10;
constexpr int WIDE_NET_DEGREE = 5;
constexpr int FOUR_COLUMNS = 4;
constexpr double CLOSED_ROW_SQUARED = 0.01;

// values[i] occurs mults[i] times, and n breaks bound n - 1 patches. The first multiplicity is set
// to the degree, so mults[0] doubles as the full multiplicity.
struct Breaks {
    std::vector<double> values;
    std::vector<int> mults;
    int inserted() const // knots that bring every interior break to full multiplicity
    {
        // At degree 3, multiplicities 3, 1, 2, 3 need 2 + 1 = 3 more knots. The two ends are left
        // out of the sum.
        int n = 0;
        for (size_t i = 1; i + 1 < mults.size(); ++i) n += mults[0] - mults[i];
        return n;
    }
};

// A copy of the net that the splitting changes.
struct Net_Work {
    // Points lie row by row, ncols to a row, so a change of ncols moves the later rows. After a
    // column is dropped the vectors are longer than the net they hold.
    std::vector<double> points, weights, uknots, vknots;
    int ncols = 0, nrows = 0, du = 0, dv = 0, rational = 0;
    Breaks u, v;
    // Taken after any dropped columns: a net of 11 columns that loses one counts as 10 and is no
    // longer a wide one.
    int columns_before_insertion = 0;
};

bool usable(const Catia_Patch_Net& n)
{
    // The point counts also guard the knot indexing: with degree + 1 points or more there are at
    // least 2 x degree knots, so the knot at degree - 1 exists.
    return n.points != nullptr && n.uknots != nullptr && n.vknots != nullptr && n.du >= 1 &&
           n.dv >= 1 && n.ncols >= n.du + 1 && n.nrows >= n.dv + 1 &&
           (n.rational == 0 || n.weights != nullptr);
}

void copy_net(const Catia_Patch_Net& n, Net_Work* w)
{
    const size_t count = static_cast<size_t>(n.ncols) * n.nrows;
    w->ncols = n.ncols;
    w->nrows = n.nrows;
    w->du = n.du;
    w->dv = n.dv;
    w->rational = n.rational;
    w->points.assign(n.points, n.points + DIM * count);
    // A polynomial net gets weights of 1, so that later steps can move weights without asking
    // whether there are any.
    if (n.rational != 0)
        w->weights.assign(n.weights, n.weights + count);
    else
        w->weights.assign(count, 1.0);
    w->uknots.assign(n.uknots, n.uknots + (n.ncols + n.du - 1));
    w->vknots.assign(n.vknots, n.vknots + (n.nrows + n.dv - 1));
}

void remove_column(Net_Work* w, int column)
{
    const int nc = w->ncols;
    for (int r = 0; r < w->nrows; ++r)
        for (int c = 0; c < nc; ++c) {
            if (c == column) continue;
            // The rows close up in place: with 5 columns and column 2 removed, row 1 column 3
            // moves from point 8 to point 6. A target is never past its source, so going forward
            // overwrites nothing still to be read.
            const int to = r * (nc - 1) + (c < column ? c : c - 1);
            std::memmove(&w->points[DIM * to], &w->points[DIM * (r * nc + c)],
                         sizeof(double) * DIM);
            w->weights[to] = w->weights[r * nc + c];
        }
    --w->ncols;
}

// The breaks of a direction, its knots snapped onto them. A knot beyond the
// degree's multiplicity is dropped with column k - degree + 1 when `remove`
// allows it (u of the plain split), else the net is refused: false.
bool find_breaks(std::vector<double>* knots, int degree, Breaks* b, Net_Work* remove)
{
    // The list is rebuilt while it is being scanned, hence the copy.
    const std::vector<double> given = *knots;
    const double tol = KNOT_TOLERANCE * (given.back() - given.front());
    // The first `degree` knots are taken as one break without being compared; the scan starts
    // after them.
    b->values.assign(1, given[degree - 1]);
    b->mults.assign(1, degree);
    knots->assign(given.begin(), given.begin() + degree);
    for (size_t k = degree; k < given.size(); ++k) {
        // Measured from the value of the break, not from the knot before, so a run of close knots
        // cannot drift away from its break.
        if (given[k] - b->values.back() > tol) {
            b->values.push_back(given[k]);
            b->mults.push_back(1);
            knots->push_back(given[k]);
        } else if (b->mults.back() < degree) {
            ++b->mults.back();
            knots->push_back(b->values.back());
        } else {
            // Degree 3 with knots 0 0 0 1 1 1 1 2 2 2 and 8 columns: the fourth 1 finds 6 knots
            // kept, so column 6 - 3 + 1 = 4 goes. The 7 columns left are two patches that share
            // column 3.
            const int column = static_cast<int>(knots->size()) - degree + 1;
            if (remove == nullptr || column < 0 || column >= remove->ncols) return false;
            remove_column(remove, column);
        }
    }
    // Knots that all fall on one break leave no span, and so no patch.
    return b->values.size() >= 2;
}

// After the insertions the net must be whole Bezier patches: du a + 1
// columns and dv b + 1 rows.
bool splits_into_patches(const Net_Work& w)
{
    // Seven columns of degree 3 with multiplicities 3, 1, 2, 3 fit: 7 + 3 = 10 = 3 x 3 + 1. The
    // last multiplicity is tested by itself because inserted() passes over the ends.
    const int a = static_cast<int>(w.u.values.size()) - 1;
    const int b = static_cast<int>(w.v.values.size()) - 1;
    return w.ncols + w.u.inserted() == w.du * a + 1 && w.nrows + w.v.inserted() == w.dv * b + 1 &&
           w.u.mults.back() == w.du && w.v.mults.back() == w.dv;
}

void insert_breaks(Net_Work* w)
{
    const int a = static_cast<int>(w->u.values.size()) - 1;
    const int b = static_cast<int>(w->v.values.size()) - 1;
    // The final sizes are set first, because the insertions get bare pointers and cannot grow the
    // vectors. They are right only for a net that passed splits_into_patches.
    const size_t cols = static_cast<size_t>(w->du) * a + 1,
                 rows = static_cast<size_t>(w->dv) * b + 1;
    w->points.resize(DIM * cols * rows);
    w->weights.resize(cols * rows, 1.0);
    w->uknots.resize(cols + w->du - 1);
    w->vknots.resize(rows + w->dv - 1);
    // Interior breaks only, and u before v: the v insertions need the column count as the u
    // insertions leave it.
    for (int i = 1; i < a; ++i)
        insert_psurface_knot_u(w->points.data(), &w->ncols, w->nrows, w->du, w->uknots.data(),
                               w->rational, w->weights.data(), w->u.values[i],
                               w->du - w->u.mults[i]);
    for (int j = 1; j < b; ++j)
        insert_psurface_knot_v(w->points.data(), w->ncols, &w->nrows, w->dv, w->vknots.data(),
                               w->rational, w->weights.data(), w->v.values[j],
                               w->dv - w->v.mults[j]);
}

// Steps 1 to 4: the net copied, split at its breaks and refined to Bezier
// patches. false after an error line.
bool prepare_net(const Catia_Patch_Net& n, bool remove_columns, Net_Work* w)
{
    if (!usable(n)) {
        print_error_message("Error - psurface control net incomplete - not converted\n");
        return false;
    }
    copy_net(n, w);
    // A surplus knot can cost a column in u, when the caller allows it; in v it makes the net
    // refused.
    if (!find_breaks(&w->uknots, w->du, &w->u, remove_columns ? w : nullptr) ||
        !find_breaks(&w->vknots, w->dv, &w->v, nullptr)) {
        // Knots and net no longer agree: reading the patches would pass the rows.
        print_error_message(
            "Error - psurface knot multiplicity above its degree - not converted\n");
        return false;
    }
    w->columns_before_insertion = w->ncols;
    if (!splits_into_patches(*w)) {
        print_error_message("Error - psurface knots do not match its control points - not "
                            "converted\n");
        return false;
    }
    return true;
}

double squared_distance(const double* a, const double* b)
{
    double s = 0.0;
    for (int k = 0; k < DIM; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
    return s;
}

// The degrees of the patches of a rational net, from the net as split
// (before the insertions).
void rational_output_degrees(const Net_Work& w, int* p, int* q)
{
    if (w.du == CUBIC && w.dv == QUADRATIC && w.columns_before_insertion > WIDE_NET_COLUMNS) {
        *p = WIDE_NET_DEGREE;
        *q = RATIONAL_DEGREE;
        return;
    }
    if (w.du == CUBIC && w.dv == QUADRATIC && w.columns_before_insertion == FOUR_COLUMNS) {
        const double* row0 = &w.points[0];
        // The rows are still 4 points long here, so row 2 starts at point 8. Degree 2 in v
        // guarantees that it exists.
        const double* row2 = &w.points[DIM * 2 * FOUR_COLUMNS];
        const int last = DIM * (FOUR_COLUMNS - 1);
        const bool closed = squared_distance(row0, row0 + last) < CLOSED_ROW_SQUARED &&
                            squared_distance(row2, row2 + last) < CLOSED_ROW_SQUARED;
        *p = closed ? CUBIC : RATIONAL_DEGREE;
        *q = RATIONAL_DEGREE;
        return;
    }
    *p = w.du > HIGH_DEGREE_FROM ? w.du + 1 : RATIONAL_DEGREE;
    *q = w.dv > HIGH_DEGREE_FROM ? w.dv + 1 : RATIONAL_DEGREE;
}

// Patch (i, j)'s points and weights out of the refined net.
void take_patch(const Net_Work& w, int i, int j, double* points, double* weights)
{
    // Neighbours share their edge points: at degree 3, patch 0 takes columns 0 to 3 and patch 1
    // columns 3 to 6. The copy is packed with du + 1 points to a row.
    for (int l = 0; l <= w.dv; ++l)
        for (int c = 0; c <= w.du; ++c) {
            const size_t from = static_cast<size_t>(w.dv * j + l) * w.ncols + w.du * i + c;
            const int to = l * (w.du + 1) + c;
            std::memcpy(points + DIM * to, &w.points[DIM * from], sizeof(double) * DIM);
            weights[to] = w.weights[from];
        }
}

int patch_count(const Net_Work& w, int* a, int* b)
{
    *a = static_cast<int>(w.u.values.size()) - 1;
    *b = static_cast<int>(w.v.values.size()) - 1;
    return *a * *b;
}

void start_output(int a, int b, int p, int q, Catia_Power_Patches* out)
{
    out->a = a;
    out->b = b;
    out->du = p;
    out->dv = q;
    out->coefficients.assign(static_cast<size_t>(a) * b * (p + 1) * (q + 1) * DIM, 0.0);
}

double* output_patch(Catia_Power_Patches* out, int k)
{
    // Patch (i, j) is number i b + j, so v runs fastest: with b = 3, patch (1, 2) is number 5.
    return out->coefficients.data() + static_cast<size_t>(k) * (out->du + 1) * (out->dv + 1) * DIM;
}

int refuse_fit()
{
    print_error_message("Error - rational patch could not be approximated - not converted\n");
    return -1;
}

// Every patch at the degrees p, q: rational ones approximated, then power basis.
int convert_patches(const Net_Work& w, int p, int q, Catia_Power_Patches* out)
{
    int a, b;
    patch_count(w, &a, &b);
    start_output(a, b, p, q, out);
    // One buffer holds first the patch as taken and then its fitted form, so it needs room for
    // both. A polynomial net must come with p and q equal to its own degrees, since nothing here
    // raises them.
    const int room = rational_patch_room_catia(w.du, w.dv, p, q);
    std::vector<double> points(static_cast<size_t>(room) * DIM), weights(room);
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j) {
            take_patch(w, i, j, points.data(), weights.data());
            if (w.rational != 0 &&
                rational_patch_to_power(points.data(), weights.data(), w.du, w.dv, p, q) != 0)
                return refuse_fit();
            bezier_patch_to_monomial(points.data(), p, q, output_patch(out, i * b + j));
        }
    return 0;
}

// The binomial coefficients C(n, 0 .. n), each from the one before.
std::vector<double> binomial_row(int n)
{
    std::vector<double> row(static_cast<size_t>(n) + 1, 1.0);
    // Multiplying before dividing keeps each step a whole number: n = 4 gives 1, 4, 6, 4, 1.
    for (int r = 1; r <= n; ++r) row[r] = row[r - 1] * (n - r + 1) / r;
    return row;
}

} // namespace

// The coefficient of u^i v^k is C(du, i) C(dv, k) times the signed sum of C(i, j) C(k, l) P(j, l)
// over j <= i, l <= k. Values 0, 1, 0 along the first row at du = 2 give 0, 2, -2, that is 2u -
// 2u^2. The two arrays must not overlap, because points are read again after coefficients have
// been written.
void bezier_patch_to_monomial(const double* points, int du, int dv, double* coefficients)
{
    const int stride = du + 1;
    const std::vector<double> cu = binomial_row(du), cv = binomial_row(dv);
    for (int i = 0; i <= du; ++i) {
        const std::vector<double> ci = binomial_row(i);
        for (int k = 0; k <= dv; ++k) {
            const std::vector<double> ck = binomial_row(k);
            double sum[DIM] = {0.0, 0.0, 0.0};
            for (int j = 0; j <= i; ++j)
                for (int l = 0; l <= k; ++l) {
                    const double sign = ((i - j) + (k - l)) % 2 == 0 ? 1.0 : -1.0;
                    const double f = sign * ci[j] * ck[l];
                    for (int c = 0; c < DIM; ++c) sum[c] += f * points[DIM * (l * stride + j) + c];
                }
            for (int c = 0; c < DIM; ++c)
                coefficients[DIM * (k * stride + i) + c] = cu[i] * cv[k] * sum[c];
        }
    }
}

int bspline_net_to_power_patches(const Catia_Patch_Net& net, Catia_Power_Patches* out)
{
    *out = Catia_Power_Patches{};
    Net_Work w;
    if (!prepare_net(net, true, &w)) return -1;
    int p = w.du, q = w.dv;
    // Chosen between the check and the insertion, because the choice reads the column count and
    // rows of the unrefined net. A polynomial net keeps its degrees.
    if (w.rational != 0) rational_output_degrees(w, &p, &q);
    insert_breaks(&w);
    return convert_patches(w, p, q, out);
}

int bspline_net_to_power_patches_opt(const Catia_Patch_Net& net, int highest, double tolerance,
                                     Catia_Power_Patches* out)
{
    if (net.rational == 0) return bspline_net_to_power_patches(net, out);
    *out = Catia_Power_Patches{};
    Net_Work w;
    // No column may be dropped on this route, so a rational net with a surplus u knot is refused
    // here, while the plain split can take it.
    if (!prepare_net(net, false, &w)) return -1;
    insert_breaks(&w);
    int a, b;
    const int patches = patch_count(w, &a, &b);
    // A net of degrees 2 x 5 starts at 3 x 5.
    int p = std::max(w.du, OPT_START_DEGREE), q = std::max(w.dv, OPT_START_DEGREE);
    // This is also the stride between patches in `fitted`. It allows for the highest degrees from
    // the start, so that p and q can rise without moving patches already stored.
    const int room =
        rational_patch_room_catia(w.du, w.dv, std::max(p, highest), std::max(q, highest));
    std::vector<double> fitted(static_cast<size_t>(patches) * room * DIM), weights(room);
    int first_p = 0, first_q = 0;
    double worst = 0.0;
    for (int k = 0; k < patches; ++k) {
        double* patch = fitted.data() + static_cast<size_t>(k) * room * DIM;
        take_patch(w, k / b, k % b, patch, weights.data());
        double error = 0.0;
        // p and q go in by address and carry over, so a patch starts from the degrees the one
        // before ended with. The fitted points replace the copy in `patch`; w itself stays as it
        // was.
        if (rational_patch_to_power_tol(patch, weights.data(), w.du, w.dv, highest, tolerance, &p,
                                        &q, &error) != 0)
            return refuse_fit();
        worst = std::max(worst, error);
        if (k == 0) {
            first_p = p;
            first_q = q;
        }
    }
    // A later patch that needed more makes every patch go again at its degrees.
    if (p != first_p || q != first_q) {
        // The stored patches then differ in degree and are dropped. They can be made afresh from
        // w, since the first fits worked on copies.
        if (convert_patches(w, p, q, out) != 0) return -1;
    } else {
        start_output(a, b, p, q, out);
        for (int k = 0; k < patches; ++k)
            bezier_patch_to_monomial(fitted.data() + static_cast<size_t>(k) * room * DIM, p, q,
                                     output_patch(out, k));
    }
    // An error above the tolerance is reported but does not fail the conversion: the patches still
    // go out with status 0.
    if (worst > tolerance)
        print_error_message("Error in conversion of rational surface - maximum error %f\n", worst);
    print_info_message("Rational surface converted to non-rational degree %d x degree %d surface\n",
                       p, q);
    return 0;
}
