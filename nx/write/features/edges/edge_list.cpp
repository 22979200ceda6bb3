// The feature edge list: the matched NX edges in candidate order with their senses, the variable
// fillet's radius point parameters as those edges run, and the third pass's bridge edges.
#include <cstdlib>

#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "maths/vecmath.h"
#include "nx/write/features/edges/edge_matching_steps.h"
#include "runtime/messages.h"

namespace {

const GCO_Pvfll* variable_fillet(const Edge_Search& s)
{
    if (s.prim_type != PSOL_VAR_FILLET) return nullptr;
    const auto* psol = static_cast<const GCO_Psol*>(edge_slot_record(s, s.prim_id, GCO_PSOL));
    return psol != nullptr ? psol->prim.pvfll : nullptr;
}

// The record's radius point parameters copied, so that reversing them never touches the record.
void copy_fillet_parameters(Edge_Search& s, const GCO_Pvfll& fillet)
{
    const int n = fillet.fillet_edges != nullptr ? fillet.num_fillet_edges : 0;
    s.fillet_parameters.assign(n > 0 ? n : 0, {});
    for (int j = 0; j < n; ++j) {
        const GCO_Fillet_Edge* edge = fillet.fillet_edges[j];
        for (int k = 0; edge != nullptr && edge->points != nullptr && k < edge->num_points; ++k)
            if (edge->points[k] != nullptr)
                s.fillet_parameters[j].push_back(edge->points[k]->parameter);
    }
}

// The fillet edge at position j runs against the first NX edge listed for it.
void reverse_fillet_parameters(Edge_Search& s, int j, const NX_Edge_Match& e)
{
    if (j >= static_cast<int>(s.fillet_parameters.size())) return;
    if (e.start_code != EDGE_CODE_OTHER_END && e.end_code != EDGE_CODE_OTHER_END) return;
    for (double& t : s.fillet_parameters[j]) t = 1 - t;
}

bool list_edge(Edge_Search& s, const NX_Edge_Match& e, int orientation)
{
    if (!edge_nx_ok(s, "Failure to add to feature edge list",
                    UF_MODL_put_list_item(s.list, e.edge)))
        return false;
    s.orientation[s.listed++] = orientation;
    return true;
}

bool listed_before(const Edge_Search& s, size_t j)
{
    for (size_t i = 0; i < j; ++i)
        if (s.candidates[i].edge_id == s.candidates[j].edge_id) return true;
    return false;
}

} // namespace

bool assemble_edge_list(Edge_Search& s)
{
    if (!edge_nx_ok(s, "Failure to create feature edge list", UF_MODL_create_list(&s.list)))
        return false;
    s.orientation =
        static_cast<int*>(std::malloc(sizeof(int) * (s.edges.empty() ? 1 : s.edges.size())));
    if (s.orientation == nullptr) {
        print_error_message("ERROR : no memory for the senses of %d feature edges\n",
                            static_cast<int>(s.edges.size()));
        s.status = -1;
        return false;
    }
    const GCO_Pvfll* fillet = variable_fillet(s);
    if (fillet != nullptr) copy_fillet_parameters(s, *fillet);
    for (size_t j = 0; j < s.candidates.size(); ++j) {
        // A parent edge named twice lists its NX edges once.
        if (listed_before(s, j)) continue;
        bool first = true;
        for (const NX_Edge_Match& e : s.edges) {
            if (e.matched_edge != s.candidates[j].edge_id) continue;
            if (first && fillet != nullptr) reverse_fillet_parameters(s, static_cast<int>(j), e);
            first = false;
            if (!list_edge(s, e, e.orientation)) return false;
        }
    }
    return true;
}

namespace {

struct Joint {
    int n;           // which ends of e and p touch (0: starts; 1: e's start, p's end; 2, 3)
    double distance; // from e's other end to q's touching end
};

// A matched q other than p whose start (m 0) or end (m 1) lying inside its curve touches point.
bool find_far_piece(Edge_Search& s, size_t p, const double* point, size_t* q, int* m, double* d)
{
    for (size_t i = 0; i < s.edges.size(); ++i) {
        const NX_Edge_Match& c = s.edges[i];
        if (i == p || c.matched_edge == EDGE_UNMATCHED) continue;
        for (int end = 0; end < 2; ++end) {
            *d = distance3(point, end == 0 ? c.start : c.end);
            const int code = end == 0 ? c.start_code : c.end_code;
            if (*d < s.joint_tol && code == EDGE_CODE_INSIDE) {
                *q = i;
                *m = end;
                return true;
            }
        }
    }
    return false;
}

void recode_joint(NX_Edge_Match& p, NX_Edge_Match& q, int n, int m)
{
    static const int p_codes[4] = {EDGE_CODE_SAME_END, EDGE_CODE_OTHER_END, EDGE_CODE_OTHER_END,
                                   EDGE_CODE_SAME_END};
    const bool e_start_at_p = n == 0 || n == 1;
    const bool p_start = n == 0 || n == 2;
    (p_start ? p.start_code : p.end_code) = p_codes[n];
    if (m == 0)
        q.start_code = e_start_at_p ? EDGE_CODE_OTHER_END : EDGE_CODE_SAME_END;
    else
        q.end_code = e_start_at_p ? EDGE_CODE_SAME_END : EDGE_CODE_OTHER_END;
}

// The bridge e between a matched p and q, listed with p's sense; false in *ok on a failure.
bool bridge_edge(Edge_Search& s, size_t ei, bool* ok)
{
    NX_Edge_Match& e = s.edges[ei];
    for (size_t pi = 0; pi < s.edges.size(); ++pi) {
        NX_Edge_Match& p = s.edges[pi];
        if (pi == ei || p.matched_edge == EDGE_UNMATCHED) continue;
        for (int n = 0; n < 4; ++n) {
            const bool e_start = n < 2, p_start = n % 2 == 0;
            const double d = distance3(e_start ? e.start : e.end, p_start ? p.start : p.end);
            if (d >= s.joint_tol || (p_start ? p.start_code : p.end_code) != EDGE_CODE_INSIDE)
                continue;
            size_t qi = 0;
            int m = 0;
            double dq = 0;
            if (!find_far_piece(s, pi, e_start ? e.end : e.start, &qi, &m, &dq)) continue;
            e.matched_edge = EDGE_BRIDGE;
            e.orientation = 1;
            if (!list_edge(s, e, p.orientation)) return *ok = false;
            if (edge_feat_diags())
                print_debug_message("<FEAT> : Pass 3 Edge %d Distance %f\n", e.edge, dq);
            recode_joint(p, s.edges[qi], n, m);
            return true;
        }
    }
    return false;
}

} // namespace

bool add_bridge_edges(Edge_Search& s)
{
    bool ok = true;
    for (size_t i = 0; i < s.edges.size() && ok; ++i)
        if (s.edges[i].matched_edge == EDGE_UNMATCHED) bridge_edge(s, i, &ok);
    return ok;
}
