#include "geometry/analysis/face_quality.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/brep/edge_params.h"
#include "geometry/brep/face_loops.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/face_split/face_split_domains.h"
#include "geometry/topology/face_positions.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);

} // namespace

int edge_param_range(GCO_Block* block, int edge_id, double* lo, double* hi)
{
    double range[2];
    if (get_edge_curve_params(block, edge_id, range) != 0) return -1;
    *lo = std::min(range[0], range[1]);
    *hi = std::max(range[0], range[1]);
    return 0;
}

namespace {

// ---- corner angle

// The position before m in its loop: the entry before it (the loop's last
// before its first), or the one before that when the nearer holds no edge.
int previous_corner_position(const GCO_Face* face, int m, const Loop_Bounds& loop)
{
    const int32_t* e = face->edgeptr;
    if (m == loop.first) {
        if (e[loop.last] > 0) return loop.last;
        if (loop.last - loop.first + 1 > 2 && e[loop.last - 1] > 0) return loop.last - 1;
        return -1;
    }
    if (e[m - 1] > 0) return m - 1;
    if (m - 2 >= loop.first && e[m - 2] > 0) return m - 2;
    return -1;
}

// One edge at the corner: the corner vertex's foot on its curve, the curve's
// derivative there and the edge's range.
struct Corner_Edge {
    int edge_id;
    int curve;
    double t;
    Vec3 T;
    double len2;
    bool has_range;
    double lo, hi;
};

int corner_edge(GCO_Block* block, const GCO_Edge* edge, int edge_id, const double* V,
                Corner_Edge* out)
{
    double foot[3], d, pd[6];
    out->edge_id = edge_id;
    out->curve = edge_curve_id(block, edge);
    if (out->curve < 0 ||
        project_point_to_curve(block->gco_data, out->curve, V, foot, &out->t, &d) != 0 ||
        eval_curve_pts_derivs(block->gco_data, out->curve, 1, &out->t, 0, pd) != 0)
        return -1;
    out->T = Vec3{pd[3], pd[4], pd[5]};
    out->len2 = point_dot(out->T, out->T);
    out->has_range = edge_param_range(block, edge_id, &out->lo, &out->hi) == 0;
    return 0;
}

double corner_angle_value(double x)
{
    if (x < -1.0) return 0.0;
    if (x > 1.0) return kPi;
    if (std::fabs(x + 1.0) < 1e-6) return std::sqrt(2.0 * (x + 1.0));
    return kPi - std::acos(x);
}

bool in_range(const Corner_Edge& c, double s)
{
    return c.has_range && s >= c.lo && s <= c.hi;
}

// Steps from the corner along `from` by `step` (signed, a length) and asks
// whether the point is farther than a from `to` within the ranges of both.
bool corner_is_wide(GCO_Block* block, const Corner_Edge& from, const Corner_Edge& to, double step,
                    double a)
{
    double t = from.t + step / std::sqrt(from.len2);
    if (from.has_range) t = std::clamp(t, from.lo, from.hi);
    double Q[3], foot[3], s, d;
    if (eval_curve_pts(block->gco_data, from.curve, 1, &t, 0, Q) != 0) return false;
    if (project_point_to_curve(block->gco_data, to.curve, Q, foot, &s, &d) != 0 || d <= a ||
        !to.has_range)
        return false;
    if (in_range(to, s)) return true;
    // The foot beyond the other edge: from its end back onto this curve.
    s = std::clamp(s, to.lo, to.hi);
    double R[3], s2, d2;
    if (eval_curve_pts(block->gco_data, to.curve, 1, &s, 0, R) != 0) return false;
    if (project_point_to_curve(block->gco_data, from.curve, R, foot, &s2, &d2) != 0) return false;
    return d2 > a && in_range(from, s2);
}

// The flag test at an acute corner (m after p), stepping 1.5 a / sin(angle).
int corner_flag(GCO_Block* block, const Corner_Edge& m, const Corner_Edge& p, int dm, double angle,
                double a)
{
    if (!(a > 0.0) || !(angle > 1e-5 && angle < kPi / 2) || !(std::sin(angle) > 1e-6)) return 0;
    const double step = 1.5 * a / std::sin(angle);
    if (m.len2 > 1e-5) return corner_is_wide(block, m, p, dm * step, a) ? 1 : 0;
    // Backwards along the previous edge, with the sign of this position's own direction.
    if (p.len2 > 1e-5) return corner_is_wide(block, p, m, -dm * step, a) ? 1 : 0;
    return 0;
}

} // namespace

int eval_face_corner_angle(GCO_Block* block, int face_id, int position, double a, double* angle,
                           int* flag)
{
    *flag = 0;
    const GCO_Face* face = fixer_face(block, face_id);
    Loop_Bounds loop;
    const GCO_Edge* em = position_edge(block, face, position);
    if (!em || position_loop(face, position, &loop) != 0) return -1;
    const int p = previous_corner_position(face, position, loop);
    const GCO_Edge* ep = position_edge(block, face, p);
    const GCO_Vertex* vertex =
        ep ? fixer_vertex(block, position_start_vertex(face, position, em)) : nullptr;
    if (!vertex) return -1;
    const double V[3] = {vertex->org.x, vertex->org.y, vertex->org.z};
    Corner_Edge cm, cp;
    if (corner_edge(block, em, face->edgeptr[position], V, &cm) != 0 ||
        corner_edge(block, ep, face->edgeptr[p], V, &cp) != 0)
        return -1;
    if (cm.len2 < 1e-12 || cp.len2 < 1e-12) return -1;
    const int dm = position_sign(face, position), dp = position_sign(face, p);
    const double x = dm * dp * point_dot(cp.T, cm.T) / std::sqrt(cp.len2 * cm.len2);
    *angle = corner_angle_value(x);
    *flag = corner_flag(block, cm, cp, dm, *angle, a);
    return 0;
}

namespace {

// ---- the face pass

// FACE_EDGE_ANGLES: 2 pi where the entry is no edge or its angle fails. The
// flag of the last edge position is returned.
int face_corner_angles(GCO_Block* block, int face_id, int n, double a, double* values)
{
    const GCO_Face* face = fixer_face(block, face_id);
    int face_flag = 0;
    for (int m = 0; m < n; ++m) {
        values[m] = 2.0 * kPi;
        if (face->edgeptr[m] <= 0) continue;
        double angle;
        if (eval_face_corner_angle(block, face_id, m, a, &angle, &face_flag) == 0)
            values[m] = angle;
    }
    add_named_double_array_attribute(block->gco_data, face_id, ATTR_FACE_EDGE_ANGLES,
                                     ATTR_FACE_EDGE_ANGLES_NAME, n, values);
    return face_flag;
}

// The sliver measure f of the face from its corner angles.
double face_sliver_measure(GCO_Block* block, int face_id, int n, double a, const double* angles,
                           int face_flag)
{
    if (face_flag == 1) return 2.0 * a;
    const GCO_Face* face = fixer_face(block, face_id);
    int sharpest = 0;
    double smallest = kPi;
    for (int m = 0; m < n; ++m)
        if (angles[m] > 0.0 && angles[m] < kPi && angles[m] < smallest) {
            smallest = angles[m];
            sharpest = m;
        }
    double w;
    if (smallest < kPi / 4 && face->edgeptr[sharpest] > 0 &&
        eval_face_sliver_width(block, face_id, sharpest, a, &w) == 0)
        return w > 1.1 * a ? 2.0 * a : std::max(w, 0.0);
    double f = 0.0;
    for (int m = 0; m < n; ++m) {
        if (face->edgeptr[m] <= 0 || eval_face_sliver_width(block, face_id, m, a, &w) != 0)
            continue;
        f = std::max(f, w);
        if (w > 1.1 * a) return 2.0 * a;
    }
    return f;
}

// FACE_EDGE_EDGE_WIDTH when some edge makes a spike narrower than b.
void face_spike_widths(GCO_Block* block, int face_id, int n, double b, double* values)
{
    const GCO_Face* face = fixer_face(block, face_id);
    bool spike = false;
    for (int m = 0; m < n; ++m) {
        values[m] = 2.0 * b;
        double w;
        if (face->edgeptr[m] > 0 && eval_face_edge_edge_width(block, face_id, m, b, &w) == 0 &&
            w < b) {
            values[m] = w;
            spike = true;
        }
    }
    if (spike)
        add_named_double_array_attribute(block->gco_data, face_id, ATTR_FACE_EDGE_EDGE_WIDTH,
                                         ATTR_FACE_EDGE_EDGE_WIDTH_NAME, n, values);
}

void face_domain_checks(GCO_Block* block, int face_id, double c, Curve_Segment_List** lists)
{
    if (lists) check_face_self_intersection(block, face_id, lists, c);
    int second = 0, first = 0, vertex = 0;
    if (find_face_split_domains(block, face_id, &second, &first, &vertex) != 1) return;
    const double ids[3] = {static_cast<double>(second), static_cast<double>(first),
                           static_cast<double>(vertex)};
    add_named_double_array_attribute(block->gco_data, face_id, ATTR_FACE_SPLIT_DOMAINS,
                                     ATTR_FACE_SPLIT_DOMAINS_NAME, 3, ids);
}

} // namespace

void analyse_face_quality(GCO_Block* block, int face_id, double a, double b, double c,
                          Curve_Segment_List** lists, double* values)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (!face || !values) return;
    const int n = face_position_count(face);
    const int face_flag = face_corner_angles(block, face_id, n, a, values);
    double f = 0.0;
    if (a > 0.0) {
        f = face_sliver_measure(block, face_id, n, a, values, face_flag);
        if (f < 1.0001 * a)
            add_named_double_attribute(block->gco_data, face_id, ATTR_FACE_SLIVER_WIDTH,
                                       ATTR_FACE_SLIVER_WIDTH_NAME, f);
    }
    const bool no_sliver = a < 0.0 || f > 1.0001 * a;
    if (b > 0.0 && no_sliver) face_spike_widths(block, face_id, n, b, values);
    if (c > 0.0 && no_sliver) face_domain_checks(block, face_id, c, lists);
    clean_face_quality_attributes(block, face_id, a);
}

namespace {

// ---- reconciling the attributes

// All real values of the first row with the code; empty when there is none.
std::vector<double> first_row_values(GCO_Block* block, int id, int code)
{
    int row = -1, found = 0, n = 0;
    char type = 0;
    if (find_attribute(block->gco_data, id, code, &row) != 0 ||
        get_attribute_info(block->gco_data, id, row, &found, &type, &n) != 0 || type != 'd' ||
        n < 1)
        return {};
    std::vector<double> values(n);
    get_double_attribute_values(block->gco_data, id, row, &n, values.data());
    values.resize(n);
    return values;
}

// Whether the first row with the code names one of the curves as its first
// or second curve.
bool first_row_names_curve(GCO_Block* block, int face_id, int code, const int* curves)
{
    const std::vector<double> row = first_row_values(block, face_id, code);
    for (size_t k = 0; k < 2 && k < row.size(); ++k)
        for (int i = 0; i < 3; ++i)
            if (static_cast<int>(row[k]) == curves[i]) return true;
    return false;
}

// The curve of the spike edge at the position and of its neighbours at both
// ends; -10 where there is none.
void spike_curves(GCO_Block* block, int face_id, int position, int* curves)
{
    curves[0] = curves[1] = curves[2] = -10;
    const GCO_Face* face = fixer_face(block, face_id);
    const GCO_Edge* edge = position_edge(block, face, position);
    if (!edge) return;
    curves[0] = edge_curve_id(block, edge);
    for (int k = 0; k < 2; ++k) {
        int other = -1;
        if (find_face_edge_at_vertex(block, face_id, face->edgeptr[position], edge->vertid[k],
                                     &other) != 0)
            continue;
        const GCO_Edge* o = fixer_edge(block, other);
        if (o) curves[k + 1] = edge_curve_id(block, o);
    }
}

bool is_spike_value(double w, double a)
{
    return w > 1e-5 * a && w < 1.01 * a;
}

// A spike at an edge shorter than 1.01 a is no spike: raised to 10 a, and
// the attribute deleted when no spike remains. True when it was deleted.
bool raise_short_edge_spike(GCO_Block* block, int face_id, int position, int n, double a,
                            std::vector<double>* values)
{
    const GCO_Face* face = fixer_face(block, face_id);
    double length;
    if (!position_edge(block, face, position) ||
        first_real_attribute(block, face->edgeptr[position], ATTR_EDGE_CURVE_LENGTH, &length) !=
            0 ||
        !(length < 1.01 * a))
        return false;
    (*values)[position] = 10.0 * a;
    const int limit = std::min(n, static_cast<int>(values->size()));
    for (int f = 0; f < limit; ++f)
        if (is_spike_value((*values)[f], a)) {
            int row = -1;
            find_attribute(block->gco_data, face_id, ATTR_FACE_EDGE_EDGE_WIDTH, &row);
            set_real_attribute_values(block->gco_data, face_id, row,
                                      static_cast<int>(values->size()), values->data());
            return false;
        }
    delete_first_attribute(block, face_id, ATTR_FACE_EDGE_EDGE_WIDTH);
    return true;
}

// One pass over the spike values. True when it deleted a row.
bool spike_pass(GCO_Block* block, int face_id, int n, double a)
{
    std::vector<double> values = first_row_values(block, face_id, ATTR_FACE_EDGE_EDGE_WIDTH);
    bool deleted = false;
    for (int f = 0; f < n && f < static_cast<int>(values.size()); ++f) {
        if (!is_spike_value(values[f], a)) continue;
        int curves[3];
        spike_curves(block, face_id, f, curves);
        bool matched = false;
        if (first_row_names_curve(block, face_id, ATTR_FACE_MIN_WIDTH, curves))
            deleted = matched = delete_first_attribute(block, face_id, ATTR_FACE_MIN_WIDTH);
        if (!deleted && first_row_names_curve(block, face_id, ATTR_FACE_SELF_INTERSECT, curves))
            deleted = matched = delete_first_attribute(block, face_id, ATTR_FACE_SELF_INTERSECT);
        if (raise_short_edge_spike(block, face_id, f, n, a, &values)) return true;
        if (matched) break;
    }
    return deleted;
}

} // namespace

int clean_face_quality_attributes(GCO_Block* block, int face_id, double a)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (!face) return 0;
    int row = -1;
    if (find_attribute(block->gco_data, face_id, ATTR_FACE_SLIVER_WIDTH, &row) == 0) {
        bool deleted = true;
        for (int pass = 0; pass < 100 && deleted; ++pass) {
            deleted = false;
            for (int code :
                 {ATTR_FACE_SELF_INTERSECT, ATTR_FACE_MIN_WIDTH, ATTR_FACE_EDGE_EDGE_WIDTH})
                if (delete_first_attribute(block, face_id, code)) deleted = true;
        }
    }
    const int n = face_position_count(face);
    for (int pass = 0; pass < 50; ++pass)
        if (!spike_pass(block, face_id, n, a)) break;
    return 0;
}
