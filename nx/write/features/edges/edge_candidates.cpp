// The candidate ZID edges of a match (all parent edges, or one ribbon of them chained through
// shared vertices) and, under feat_diags, the parent edges' vertices filed as named points.
#include <cstdio>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "nx/write/features/edges/edge_matching_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"

bool edge_feat_diags()
{
    return nx_write_settings.feat_diags != 0;
}

// The new status replaces s.status even when it is 0, so a caller has to stop at the first false;
// a later call that succeeds would wipe the failure out.
bool edge_nx_ok(Edge_Search& s, const char* context, int status)
{
    s.status = report_uf_failure(context, status);
    return s.status == 0;
}

// Callers cast the result without a further test and rely on the type check here. With
// entity_count at 0 only negative ids are refused, so the id must lie inside the block.
void* edge_slot_record(const Edge_Search& s, int id, int type)
{
    if (s.slots == nullptr || id < 0 || (s.entity_count > 0 && id >= s.entity_count))
        return nullptr;
    const GCO_Data& slot = s.slots[id];
    if (slot.header == nullptr || slot.header->entity_type != type) return nullptr;
    return slot.entity;
}

namespace {

// The curve of a parent edge as the projections take it, its range in the curve's own
// parameter (a string's runs over its segments, as its projections give it).
Edge_Candidate candidate_of(const Edge_Search& s, int edge_id)
{
    Edge_Candidate c;
    c.edge_id = edge_id;
    const auto* edge = static_cast<const GCO_Edge*>(edge_slot_record(s, edge_id, GCO_EDGE));
    if (edge != nullptr) {
        c.curve_id = edge->curvid;
        // The break comes before curve_type is set again, so curve_type stays the type under which
        // the curve was found.
        for (const int type : {GCO_CONIC, GCO_STRING, GCO_PCURVE}) {
            if (c.curve != nullptr) break;
            c.curve = edge_slot_record(s, c.curve_id, type);
            c.curve_type = type;
        }
    }
    // Range and projections must share one parameter: a range of 0..1 with a scale of 3 becomes
    // 0..3. A range without positive width stays unusable, because the second pass divides by c1 -
    // c0.
    if (c.curve != nullptr && curve_param_range(s.slots, c.curve_id, &c.c0, &c.c1) == 0) {
        const double scale = curve_param_scale(s.slots, c.curve_id);
        c.c0 *= scale;
        c.c1 *= scale;
        c.usable = c.c1 > c.c0;
    }
    // An unusable candidate is still returned, which keeps candidate j at parent edge j when all
    // edges are matched; the fillet parameters are indexed by that place.
    if (!c.usable)
        print_warn_message("WARNING : ZID edge %d of feature %d has no curve to match - ignored\n",
                           edge_id, s.prim_id);
    return c;
}

const GCO_Edge* parent_edge(const Edge_Search& s, int position)
{
    return static_cast<const GCO_Edge*>(edge_slot_record(s, s.info->edge_ids[position], GCO_EDGE));
}

// The edge's other vertex when one of its vertices is `vertex` (a real one), else -1.
int other_vertex(const GCO_Edge* edge, int vertex)
{
    if (edge == nullptr || vertex < 0) return -1;
    if (edge->vertid[0] == vertex) return edge->vertid[1];
    if (edge->vertid[1] == vertex) return edge->vertid[0];
    return -1;
}

// One pass over the unused parent edges; each end grows at most once. Whether either grew.
bool grow_ribbon_once(const Edge_Search& s, std::vector<bool>& used, std::vector<int>& ribbon,
                      int ends[2])
{
    // An edge is offered to end 0, then to end 1, and once used cannot serve both. With edges
    // (1,2), (2,3), (3,4) and a start at the first, the ends are {1,2}: one pass takes (2,3) and
    // moves end 1 to vertex 3, the next takes (3,4), a third finds nothing.
    bool grown[2] = {false, false};
    for (int i = 0; i < s.info->num_edges; ++i) {
        for (int k = 0; k < 2; ++k) {
            if (used[i] || grown[k]) continue;
            const GCO_Edge* edge = parent_edge(s, i);
            // An end of -1 is refused, or it would match an edge whose own vertex id is -1.
            if (edge == nullptr || (edge->vertid[0] != ends[k] && edge->vertid[1] != ends[k]) ||
                ends[k] < 0)
                continue;
            ends[k] = other_vertex(edge, ends[k]);
            used[i] = true;
            grown[k] = true;
            ribbon.push_back(i);
        }
    }
    return grown[0] || grown[1];
}

// Each pass that grows uses up an edge, so the loop ends on a closed chain too. Positions come in
// the order taken, not from one end of the chain to the other.
std::vector<int> ribbon_from(const Edge_Search& s, int start)
{
    std::vector<bool> used(s.info->num_edges, false);
    std::vector<int> ribbon = {start};
    used[start] = true;
    const GCO_Edge* first = parent_edge(s, start);
    int ends[2] = {first != nullptr ? first->vertid[0] : -1,
                   first != nullptr ? first->vertid[1] : -1};
    while (grow_ribbon_once(s, used, ribbon, ends)) {}
    return ribbon;
}

} // namespace

bool build_candidates(Edge_Search& s, int* start)
{
    const int n = s.info->num_edges > 0 && s.info->edge_ids != nullptr ? s.info->num_edges : 0;
    std::vector<int> positions;
    if (!s.ribbon) {
        for (int i = 0; i < n; ++i) positions.push_back(i);
    } else {
        // Without parent edges n is 0: a ribbon fails here for any start, while normal mode goes
        // on with no candidates.
        if (*start < 0 || *start >= n) {
            print_error_message("ERROR : no ribbon of feature %d edges starts at %d of %d\n",
                                s.prim_id, *start, n);
            s.status = -1;
            return false;
        }
        // *start moves on by the number of edges taken, so a ribbon of 3 from 0 leaves 3; that is
        // the next ribbon's start when a ribbon's edges stand together in edge_ids.
        positions = ribbon_from(s, *start);
        *start += static_cast<int>(positions.size());
    }
    for (const int i : positions) s.candidates.push_back(candidate_of(s, s.info->edge_ids[i]));
    return true;
}

void file_vertex_points(const Edge_Search& s)
{
    if (!edge_feat_diags() || s.body_index != 0 || s.ribbon) return;
    std::vector<int> named;
    for (const Edge_Candidate& c : s.candidates) {
        const auto* edge = static_cast<const GCO_Edge*>(edge_slot_record(s, c.edge_id, GCO_EDGE));
        for (int k = 0; edge != nullptr && k < 2; ++k) {
            const int id = edge->vertid[k];
            const auto* vertex =
                static_cast<const GCO_Vertex*>(edge_slot_record(s, id, GCO_VERTEX));
            // A missing vertex counts as seen and is skipped. A vertex shared by edges 30 and 31
            // gets one point, named after the edge met first.
            bool seen = vertex == nullptr;
            for (const int v : named) seen = seen || v == id;
            if (seen) continue;
            named.push_back(id);
            const double at[3] = {vertex->org.x, vertex->org.y, vertex->org.z};
            tag_t point = NULL_TAG;
            char name[UF_OBJ_NAME_BUFSIZE];
            std::snprintf(name, sizeof name, "F%dE%dV%d", s.prim_id, c.edge_id, id);
            // Diagnostics only: a point NX refuses shows in its own status, not the match's.
            UF_CURVE_create_point(at, &point);
            UF_OBJ_set_name(point, name);
            print_debug_message("<FEAT> : Point tag %d name %s stored in part\n", point, name);
        }
    }
}
