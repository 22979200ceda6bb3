// The working records of the NX body's edges: tag, evaluator, parameter limits and the start,
// end and mid points; and the projection of a point onto a candidate's ZID curve.
#include "geometry/curves/curve_inversion.h"
#include "nx/write/features/edges/edge_matching_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_modl.h"
#include "runtime/messages.h"

namespace {

bool evaluate_edge(Edge_Search& s, NX_Edge_Match& e, int index)
{
    double limits[2] = {0, 0};
    if (!edge_nx_ok(s, "Failure to ask body edge list item",
                    UF_MODL_ask_list_item(s.body_edges, index, &e.edge)) ||
        !edge_nx_ok(s, "Failure to ask body edge evaluator",
                    UF_EVAL_initialize(e.edge, &e.evaluator)) ||
        !edge_nx_ok(s, "Failure to ask body edge limits", UF_EVAL_ask_limits(e.evaluator, limits)))
        return false;
    e.t0 = limits[0];
    e.t1 = limits[1];
    // Only a shortcut for the distances of the second pass: an edge whose kind is not known is
    // measured by NX.
    int type = 0;
    e.straight = UF_MODL_ask_edge_type(e.edge, &type) == 0 && type == UF_MODL_LINEAR_EDGE;
    return edge_nx_ok(s, "Failure to ask body edge start point",
                      UF_EVAL_evaluate(e.evaluator, 0, e.t0, e.start, nullptr)) &&
           edge_nx_ok(s, "Failure to ask body edge end point",
                      UF_EVAL_evaluate(e.evaluator, 0, e.t1, e.end, nullptr)) &&
           edge_nx_ok(s, "Failure to ask body edge middle point",
                      UF_EVAL_evaluate(e.evaluator, 0, (e.t0 + e.t1) / 2, e.mid, nullptr));
}

} // namespace

bool gather_nx_edges(Edge_Search& s)
{
    int count = 0;
    if (!edge_nx_ok(s, "Failure to ask body edges",
                    UF_MODL_ask_body_edges(s.body, &s.body_edges)) ||
        !edge_nx_ok(s, "Failure to ask body edge count",
                    UF_MODL_ask_list_count(s.body_edges, &count)))
        return false;
    if (edge_feat_diags()) {
        print_debug_message("<FEAT> : No. of edges in body = %d\n", count);
        print_debug_message("<FEAT> : Closest Edges and distances\n");
    }
    // Every record is made first so that the cleanup frees each evaluator made before a failure.
    s.edges.assign(count > 0 ? count : 0, NX_Edge_Match{});
    for (int i = 0; i < count; ++i)
        if (!evaluate_edge(s, s.edges[i], i)) return false;
    return true;
}

Curve_Point project_on_candidate(Edge_Search& s, const Edge_Candidate& c, const double* point)
{
    Curve_Point at;
    double foot[3] = {0, 0, 0};
    ++s.projections;
    if (project_point_to_curve_rec(c.curve, c.curve_type, point, foot, &at.p, &at.d) != 0)
        return at;
    const double m = EDGE_END_MARGIN * (c.c1 - c.c0);
    at.on = at.d < s.match_tol && at.p > c.c0 - m && at.p < c.c1 + m;
    return at;
}
