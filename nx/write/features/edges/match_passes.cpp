// The first two passes of the edge matcher: NX edges lying wholly on a ZID curve, then NX edges
// overlapping a ZID curve over part of their length (pieces NX extended or split differently).
#include <utility>

#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/vecmath.h"
#include "nx/write/features/edges/edge_matching_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"

namespace {

bool near_param(double p, double at, double margin)
{
    return p > at - margin && p < at + margin;
}

// The codes the candidate gives the edge's points; a point off the curve keeps its code.
void code_points(NX_Edge_Match& e, const Edge_Candidate& c, const Curve_Point& ps,
                 const Curve_Point& pe, const Curve_Point& pm)
{
    const double m = EDGE_END_MARGIN * (c.c1 - c.c0);
    if (ps.on)
        e.start_code = near_param(ps.p, c.c0, m)   ? EDGE_CODE_SAME_END
                       : near_param(ps.p, c.c1, m) ? EDGE_CODE_OTHER_END
                                                   : EDGE_CODE_INSIDE;
    if (pe.on)
        e.end_code = near_param(pe.p, c.c1, m)   ? EDGE_CODE_SAME_END
                     : near_param(pe.p, c.c0, m) ? EDGE_CODE_OTHER_END
                                                 : EDGE_CODE_INSIDE;
    if (pm.on) e.mid_code = EDGE_CODE_INSIDE;
}

void orient_whole_match(NX_Edge_Match& e, const Edge_Candidate& c, const Curve_Point& ps,
                        const Curve_Point& pe, double distance)
{
    const char* how = nullptr;
    if (e.end_code == EDGE_CODE_SAME_END || e.start_code == EDGE_CODE_SAME_END) {
        e.orientation = 1;
        how = "Orientation matched";
    } else if (e.end_code == EDGE_CODE_OTHER_END || e.start_code == EDGE_CODE_OTHER_END) {
        e.orientation = -1;
        how = "Orientation reversed";
    } else if (pe.p > ps.p) {
        e.orientation = 1;
        how = "Ends not matched Orientation matched";
    } else {
        e.orientation = -1;
        how = "Ends not matched Orientation reversed";
    }
    e.matched_edge = c.edge_id;
    if (edge_feat_diags())
        print_debug_message("<FEAT> : Pass 1 %s Edge %d Distance %f Match %d Curve %d\n", how,
                            e.edge, distance, c.edge_id, c.curve_id);
}

void match_whole_edge(Edge_Search& s, NX_Edge_Match& e)
{
    for (const Edge_Candidate& c : s.candidates) {
        if (!c.usable) continue;
        const Curve_Point ps = project_on_candidate(s, c, e.start);
        const Curve_Point pe = project_on_candidate(s, c, e.end);
        const Curve_Point pm = project_on_candidate(s, c, e.mid);
        code_points(e, c, ps, pe, pm);
        if (e.start_code != EDGE_CODE_NONE && e.end_code != EDGE_CODE_NONE &&
            e.mid_code != EDGE_CODE_NONE) {
            orient_whole_match(e, c, ps, pe, pm.d);
            return;
        }
    }
}

// Beyond the match tolerance by the segment's own measure, with room for rounding: a line edge
// is its segment, so NX would find it as far.
bool surely_far(const Edge_Search& s, const NX_Edge_Match& e, const double* point, double* d)
{
    if (!e.straight) return false;
    double foot[3], f = 0;
    project_point_to_segment_clamped(e.start, e.end, point, 3, foot, &f, d);
    return *d > s.match_tol * (1 + EDGE_FAR_ROUNDING);
}

// The distance from the point to its closest point on the NX edge.
bool distance_to_edge(Edge_Search& s, const NX_Edge_Match& e, const double* point, double* d)
{
    if (surely_far(s, e, point, d)) return true;
    double parameter = 0, closest[3] = {0, 0, 0};
    if (!edge_nx_ok(s, "Failure to evaluate closest pt to curve",
                    UF_EVAL_evaluate_closest_point(e.evaluator, point, &parameter, closest)))
        return false;
    *d = distance3(point, closest);
    return true;
}

// The overlap on the curve chosen by the edge's first-pass codes; false where there is none.
bool overlap_interval(const NX_Edge_Match& e, const Edge_Candidate& c, double ps, double pe,
                      bool at0, bool at1, double* a, double* b)
{
    auto end_if = [&](bool first, double first_end, bool second, double second_end) {
        *b = first ? first_end : second_end;
        return first || second;
    };
    switch (e.start_code) {
    case EDGE_CODE_INSIDE: *a = ps; return end_if(at1, c.c1, at0, c.c0);
    case EDGE_CODE_SAME_END: *a = ps; return end_if(at1, c.c1, false, 0);
    case EDGE_CODE_OTHER_END: *a = ps; return end_if(at0, c.c0, false, 0);
    default: break;
    }
    switch (e.end_code) {
    case EDGE_CODE_INSIDE: *a = pe; return end_if(at0, c.c0, at1, c.c1);
    case EDGE_CODE_SAME_END: *a = pe; return end_if(at0, c.c0, false, 0);
    case EDGE_CODE_OTHER_END: *a = pe; return end_if(at1, c.c1, false, 0);
    default: break;
    }
    *a = c.c0;
    *b = c.c1;
    return at0 && at1;
}

// Whether the edge overlaps the candidate; false in *ok when the search must stop.
bool overlaps(Edge_Search& s, NX_Edge_Match& e, const Edge_Candidate& c, bool* ok)
{
    double ends[6] = {0, 0, 0, 0, 0, 0}, d0 = 0, d1 = 0;
    if (curve_end_points(s.slots, c.curve_id, ends) != 0) {
        print_error_message("Error evaluating ZID edge %d curve %d ends\n", c.edge_id, c.curve_id);
        s.status = -1;
        return *ok = false;
    }
    if (!distance_to_edge(s, e, ends, &d0) || !distance_to_edge(s, e, ends + 3, &d1))
        return *ok = false;
    // Only the end the codes choose is projected.
    const bool by_start = e.start_code != EDGE_CODE_NONE;
    const bool by_end = !by_start && e.end_code != EDGE_CODE_NONE;
    const double ps = by_start ? project_on_candidate(s, c, e.start).p : 0;
    const double pe = by_end ? project_on_candidate(s, c, e.end).p : 0;
    double a = 0, b = 0;
    if (!overlap_interval(e, c, ps, pe, d0 < s.match_tol, d1 < s.match_tol, &a, &b)) return false;
    if (a > b) std::swap(a, b);
    if ((b - a) / (c.c1 - c.c0) <= EDGE_MIN_OVERLAP) return false;
    const double t = (a + b) / 2;
    double q[3] = {0, 0, 0}, d = 0;
    if (eval_curve_pts(s.slots, c.curve_id, 1, &t, 0, q) != 0) {
        print_error_message("Error evaluating ZID edge %d curve %d\n", c.edge_id, c.curve_id);
        s.status = -1;
        return *ok = false;
    }
    if (!distance_to_edge(s, e, q, &d)) return *ok = false;
    if (d >= s.match_tol) return false;
    e.matched_edge = c.edge_id;
    e.orientation = 1;
    if (edge_feat_diags())
        print_debug_message("<FEAT> : Pass 2 Edge %d Distance %f Match %d Curve %d\n", e.edge, d,
                            c.edge_id, c.curve_id);
    return true;
}

} // namespace

void match_whole_edges(Edge_Search& s)
{
    for (NX_Edge_Match& e : s.edges) match_whole_edge(s, e);
}

bool match_partial_edges(Edge_Search& s)
{
    bool ok = true;
    for (NX_Edge_Match& e : s.edges) {
        if (e.matched_edge != EDGE_UNMATCHED) continue;
        for (const Edge_Candidate& c : s.candidates)
            if (c.usable && (overlaps(s, e, c, &ok) || !ok)) break;
        if (!ok) return false;
    }
    return true;
}
