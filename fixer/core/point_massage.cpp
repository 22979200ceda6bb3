#include "fixer/core/point_massage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "maths/bspline_basis.h"
#include "geometry/splines/knot_insert.h"

Massage_Counts massage_counts;
const double kCurveMassageCounts[4] = {5000, 500, 25, 5};
const double kSurfaceMassageCounts[4] = {1000, 100, 10, 4};

namespace {

constexpr int kMaxPasses = 100;
constexpr int kMaxLevels = 10;
constexpr int kFreeLevels = 6;
constexpr int kChainedStarts = 20;
// Levels (before raising) on which a check point past a target's end counts.
constexpr int kExtendedLevels = 2;

Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

// Per pole: its node (where its basis function is largest), the basis row
// there, the target's state and the last pass's error and direction.
struct Node {
    double param = 0, max_basis = 0;
    int span = 0;
    double state[kMassageState] = {0, 0, 0, 0};
    double e = 0, sum = 0;
    Vec3 dir{0, 0, 0};
};

struct Massage {
    const Massage_Rules* rules = nullptr;
    double t = 0;
    int level = 0; // the level this call works at
    Massage_Curve c;
    std::vector<double> distinct;
    std::vector<int> mults;
    std::vector<Node> nodes;
    std::vector<double> rows; // n x (p + 1) basis values at the nodes
    std::vector<int> asked;   // knots asked per span, index i for [K_(i-1), K_i]
    double floor = 0;
};

Vec3 pole(const Massage_Curve& c, int i)
{
    return Vec3{c.poles[3 * i], c.poles[3 * i + 1], c.poles[3 * i + 2]};
}

// The curve point from a basis row of a span.
Vec3 curve_point(const Massage_Curve& c, const double* row, int span)
{
    Vec3 P{0, 0, 0};
    double wsum = 0.0;
    for (int k = 0; k <= c.p; ++k) {
        const int i = span + k;
        const double w = c.rational ? c.weights[i] * row[k] : row[k];
        P.x += w * c.poles[3 * i];
        P.y += w * c.poles[3 * i + 1];
        P.z += w * c.poles[3 * i + 2];
        wsum += w;
    }
    if (c.rational && wsum != 0.0) P = Vec3{P.x / wsum, P.y / wsum, P.z / wsum};
    return P;
}

int basis_at(const Massage_Curve& c, double u, double* row, int* span)
{
    return eval_bspline_basis(c.knot_count(), c.p, c.knots, u, 0, row, span);
}

int place(Massage* m, const Vec3& from, Vec3* target, double* state, Massage_Step step, int pass,
          int seeded)
{
    ++massage_counts.placements;
    return m->rules->place(from, target, state, step, pass, seeded);
}

// The distinct knots, their multiplicities and the spacing floor.
int list_distinct(Massage* m)
{
    int h = 0;
    double* values = nullptr;
    int* mults = nullptr;
    distinct_knots_with_mults(m->c.knots, m->c.knot_count(), &h, &values, &mults);
    if (h > 0) {
        m->distinct.assign(values, values + h);
        m->mults.assign(mults, mults + h);
    }
    std::free(values);
    std::free(mults);
    if (h < 2) return -1;
    m->floor = m->rules->spacing_floor ? 1e-7 * (m->distinct.back() - m->distinct.front()) : 0.0;
    m->asked.assign(h, 0);
    return 0;
}

// Each pole's node: the sample (9 per span) of its largest basis value.
int find_nodes(Massage* m)
{
    const Massage_Curve& c = m->c;
    m->nodes.assign(c.n, Node{});
    std::vector<double> row(c.p + 1);
    for (size_t i = 1; i < m->distinct.size(); ++i) {
        const double k0 = m->distinct[i - 1], k1 = m->distinct[i];
        for (int j = 1; j <= 9; ++j) {
            const double u = k0 + j * (k1 - k0) / 10.0;
            int span = 0;
            if (basis_at(c, u, row.data(), &span) != 0) return -1;
            for (int k = 0; k <= c.p; ++k) {
                Node& n = m->nodes[span + k];
                if (row[k] > n.max_basis) {
                    n.max_basis = row[k];
                    n.param = u;
                }
            }
        }
    }
    return 0;
}

// Poles at knots of full multiplicity (the ends and C0 joints) lie on the
// curve: they are put onto their targets and held there.
int snap_interpolated_poles(Massage* m)
{
    int g = 0;
    for (size_t i = 0; i < m->distinct.size(); ++i) {
        if (m->mults[i] == m->c.p && g < m->c.n) {
            Node& n = m->nodes[g];
            n.param = m->distinct[i];
            n.max_basis = 1.0;
            Vec3 T;
            const int rc = place(m, pole(m->c, g), &T, n.state, Massage_Step::Snap, 0, 0);
            if (rc == MASSAGE_PLACE_FAILED) return -1;
            if (rc == MASSAGE_PLACED) {
                m->c.poles[3 * g] = T.x;
                m->c.poles[3 * g + 1] = T.y;
                m->c.poles[3 * g + 2] = T.z;
            }
        }
        g += m->mults[i];
    }
    return 0;
}

// The basis row and span of every node, evaluated once.
int node_rows(Massage* m)
{
    const int w = m->c.p + 1;
    m->rows.assign(static_cast<size_t>(m->c.n) * w, 0.0);
    for (int k = 0; k < m->c.n; ++k)
        if (basis_at(m->c, m->nodes[k].param, &m->rows[static_cast<size_t>(k) * w],
                     &m->nodes[k].span) != 0)
            return -1;
    return 0;
}

// Every node's curve point against its target.
int measure_nodes(Massage* m, int pass)
{
    const int w = m->c.p + 1;
    for (int k = 0; k < m->c.n; ++k) {
        Node& n = m->nodes[k];
        int seeded = 0;
        if (pass == 0 && m->rules->chain_states && m->c.n > kChainedStarts && k > 0) {
            std::copy(m->nodes[k - 1].state, m->nodes[k - 1].state + kMassageState, n.state);
            seeded = 1;
        }
        const Vec3 C = curve_point(m->c, &m->rows[static_cast<size_t>(k) * w], n.span);
        Vec3 T;
        const int rc = place(m, C, &T, n.state, Massage_Step::Pass, pass, seeded);
        if (rc == MASSAGE_PLACE_FAILED) return -1;
        if (rc != MASSAGE_PLACED) {
            n.e = 0.0;
            n.dir = Vec3{0, 0, 0};
            continue;
        }
        n.dir = sub(C, T);
        n.e = vec_length(n.dir);
        if (n.e > 0.001 * m->t) n.dir = Vec3{n.dir.x / n.e, n.dir.y / n.e, n.dir.z / n.e};
    }
    return 0;
}

// The entry of a node's basis row that carries its correction: the largest
// value (first occurrence), the curve's first and last poles left out so that
// the ends never move.
int correction_entry(const Massage& m, int k)
{
    const int p = m.c.p, v = m.nodes[k].span;
    const double* row = &m.rows[static_cast<size_t>(k) * (p + 1)];
    const int lo = v == 0 ? 1 : 0, hi = v + p == m.c.n - 1 ? p - 1 : p;
    int E = -1;
    for (int c = lo; c <= hi; ++c)
        if (E < 0 || row[c] > row[E]) E = c;
    return E;
}

// The corrections of one pass. true when another pass follows.
bool correct_poles(Massage* m)
{
    bool again = false;
    const int p = m->c.p;
    for (int k = 0; k < m->c.n; ++k) {
        Node& n = m->nodes[k];
        if (!(n.max_basis > 1e-4 && n.max_basis < 0.9999) || !(n.e > 1e-4 * m->t)) continue;
        const int E = correction_entry(*m, k);
        if (E < 0) continue;
        const double* row = &m->rows[static_cast<size_t>(k) * (p + 1)];
        double H = row[E];
        if (E > 0 && k > 0 && point_dot(m->nodes[k - 1].dir, n.dir) > 0.1)
            H += m->nodes[k - 1].e / n.e * row[E - 1];
        if (E < p && k + 1 < m->c.n && point_dot(n.dir, m->nodes[k + 1].dir) > 0.1)
            H += m->nodes[k + 1].e / n.e * row[E + 1];
        const double g = n.e / H;
        n.sum += g;
        double* P = m->c.poles + 3 * (n.span + E);
        P[0] -= g * n.dir.x;
        P[1] -= g * n.dir.y;
        P[2] -= g * n.dir.z;
        if (g > 0.1 * m->t) again = true;
    }
    return again;
}

// The poles' states as one list, made continuous by the rules.
std::vector<double> node_states(Massage* m)
{
    std::vector<double> states(kMassageState * m->nodes.size());
    for (size_t k = 0; k < m->nodes.size(); ++k)
        std::copy(m->nodes[k].state, m->nodes[k].state + kMassageState,
                  states.begin() + kMassageState * k);
    if (m->rules->unwrap) m->rules->unwrap(&states);
    return states;
}

// The first distinct knot above u (the span it ends).
int span_above(const Massage& m, double u)
{
    const int last = static_cast<int>(m.distinct.size()) - 1;
    int i = 1;
    while (i < last && !(u < m.distinct[i])) ++i;
    return i;
}

// A check point past the target's end counts only on the first levels, d
// knots at a time while the span asks fewer than 2 d.
void ask_extended(Massage* m, int span, double w)
{
    if (m->level - 1 >= kExtendedLevels) return;
    const int d = w > 100.0 * m->t ? 4 : 1;
    if (m->asked[span] < 2 * d) m->asked[span] += d;
}

// The curve between neighbouring nodes against the target. 0 when every
// check point lies within t, 1 when some does not, -1 when one cannot be placed.
int check_between_poles(Massage* m)
{
    int result = 0;
    const std::vector<double> states = node_states(m);
    std::vector<double> row(m->c.p + 1);
    const int h = static_cast<int>(m->distinct.size());
    for (int k = 1; k < m->c.n; ++k) {
        const double u = 0.5 * (m->nodes[k - 1].param + m->nodes[k].param);
        int span = 0;
        if (basis_at(m->c, u, row.data(), &span) != 0) return -1;
        const Vec3 C = curve_point(m->c, row.data(), span);
        double state[kMassageState];
        for (int q = 0; q < kMassageState; ++q)
            state[q] = 0.5 * (states[kMassageState * (k - 1) + q] + states[kMassageState * k + q]);
        Vec3 T;
        const int rc = place(m, C, &T, state, Massage_Step::Midpoint, 0, 0);
        if (rc == MASSAGE_PLACE_FAILED) return -1;
        if (rc == MASSAGE_NO_TARGET) continue;
        const double w = vec_length(sub(C, T));
        if (w <= m->t) continue;
        if (rc == MASSAGE_EXTENDED) {
            if (m->level - 1 < kExtendedLevels) result = 1;
            ask_extended(m, span_above(*m, u), w);
            continue;
        }
        result = 1;
        ask_span_knots(m->asked.data(), h, span_above(*m, u),
                       knots_for_error(w, m->t, m->rules->counts_above));
    }
    return result;
}

// The knots of the spans that asked for some.
std::vector<double> new_knots(const Massage& m)
{
    const int h = static_cast<int>(m.distinct.size());
    if (m.rules->spacing_floor)
        return span_knot_insertions(m.distinct.data(), h, m.asked.data(), m.floor);
    std::vector<double> out;
    for (int i = 1; i < h; ++i) {
        const int n = m.asked[i];
        const double L = m.distinct[i] - m.distinct[i - 1];
        for (int j = 1; j <= n; ++j) out.push_back(m.distinct[i - 1] + j * L / (n + 1));
    }
    return out;
}

// The refined copy of the curve, massaged one level deeper.
int refine_and_recurse(Massage* m, const std::vector<double>& inserts)
{
    const Massage_Curve& c = m->c;
    const size_t extra = inserts.size();
    std::vector<double> P(3 * (c.n + extra)), W(c.n + extra, 1.0), T(c.knot_count() + extra);
    std::copy(c.poles, c.poles + 3 * c.n, P.begin());
    if (c.rational) std::copy(c.weights, c.weights + c.n, W.begin());
    std::copy(c.knots, c.knots + c.knot_count(), T.begin());
    int n = c.n, codes = 0;
    for (double u : inserts)
        codes += insert_knot(P.data(), &n, c.p, T.data(), c.rational, W.data(), 3, u, 1);
    if (codes != 0) return -1;
    Massage_Curve fine{n, c.p, c.rational, T.data(), P.data(), W.data()};
    return massage_points(*m->rules, m->t, fine, m->level);
}

int prepare(Massage* m)
{
    if (list_distinct(m) != 0 || find_nodes(m) != 0 || snap_interpolated_poles(m) != 0) return -1;
    return node_rows(m);
}

} // namespace

int knots_for_error(double w, double t, const double* counts_above)
{
    static const int counts[4] = {10, 5, 3, 2};
    for (int i = 0; i < 4; ++i)
        if (w > counts_above[i] * t) return counts[i];
    return 1;
}

int midpoint_error_knots(double w, double x)
{
    return knots_for_error(w, x, kSurfaceMassageCounts);
}

void ask_span_knots(int* asked, int h, int span, int n)
{
    if (span < 1 || span >= h || n <= asked[span]) return;
    asked[span] = n;
    if (span > 1 && asked[span - 1] < 1) asked[span - 1] = 1;
    if (span < h - 1 && asked[span + 1] < 1) asked[span + 1] = 1;
}

std::vector<double> span_knot_insertions(const double* distinct, int h, const int* asked,
                                         double floor)
{
    std::vector<double> out;
    const double least = 10.0 * floor;
    for (int i = 1; i < h; ++i) {
        int n = asked[i];
        if (n <= 0) continue;
        const double L = distinct[i] - distinct[i - 1];
        if (L / (n + 1) < least) n = L > least ? static_cast<int>(L / least) : 0;
        for (int j = 1; j <= n; ++j) out.push_back(distinct[i - 1] + j * L / (n + 1));
    }
    return out;
}

int massage_points(const Massage_Rules& rules, double t, Massage_Curve curve, int level)
{
    if (!rules.place || !rules.converged || !curve.knots || !curve.poles || curve.n < 2 ||
        curve.p < 1 || curve.knot_count() < 2 * curve.p || curve.n > INT16_MAX ||
        (curve.rational && !curve.weights))
        return -1;
    Massage m;
    m.rules = &rules;
    m.t = t;
    m.level = level + 1;
    m.c = curve;
    if (prepare(&m) != 0) return -1;
    ++massage_counts.levels;
    bool again = true;
    for (int pass = 0; pass < kMaxPasses && again; ++pass) {
        ++massage_counts.sweeps;
        if (measure_nodes(&m, pass) != 0) return -1;
        again = correct_poles(&m);
    }
    const int mid = check_between_poles(&m);
    if (mid < 0) return -1;
    const std::vector<double> inserts = new_knots(m);
    if (inserts.empty()) {
        // Errors left where no knot may go (the spacing floor) still count.
        const int rc = rules.converged(m.c, m.level);
        return rc != 0 ? rc : (mid == 0 ? 0 : -1);
    }
    const bool go_on =
        m.level < kFreeLevels || (m.level < kMaxLevels && 2 * inserts.size() < m.distinct.size());
    if (!go_on || m.c.n + inserts.size() > static_cast<size_t>(INT16_MAX)) return -1;
    return refine_and_recurse(&m, inserts);
}
