// The feature edge matcher: the NX edges of a body matched to a primitive's ZID parent edges in
// three passes, handed out as an NX list with one sense per edge.
#include <cstdlib>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/features/edge_matching.h"
#include "nx/write/features/edges/edge_matching_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// units_factor is taken as mm per part unit: at 25.4 the 0.02 mm match tolerance becomes about
// 0.00079. A factor of 0 or less leaves the value as it is.
double in_part_units(double mm)
{
    return mm / (units_factor > 0 ? units_factor : 1.0);
}

// Runs before the argument check, hence the null tests; each early failure then returns a count of
// 0 and null pointers.
void clear_outputs(int* count, uf_list_p_t* list, int** orientation)
{
    if (count != nullptr) *count = 0;
    if (list != nullptr) *list = nullptr;
    if (orientation != nullptr) *orientation = nullptr;
}

// The primitive's feature information, or null with the error written.
const GCO_Feature_Info* primitive_info(Edge_Search& s)
{
    const auto* psol = static_cast<const GCO_Psol*>(edge_slot_record(s, s.prim_id, GCO_PSOL));
    const GCO_Feature_Info* info = psol != nullptr ? psol_feature_info(psol) : nullptr;
    if (info == nullptr)
        print_error_message("ERROR : feature %d has no parent edges to match\n", s.prim_id);
    else
        s.prim_type = psol->prim_type;
    return info;
}

// The order matters: the second pass takes only edges the first left unmatched and reads the end
// codes it set, and the bridges are appended to a list that must already exist. Any failure leaves
// its status in s for finish_search.
void run_passes(Edge_Search& s, int* start)
{
    if (!build_candidates(s, start)) return;
    file_vertex_points(s);
    if (!gather_nx_edges(s)) return;
    match_whole_edges(s);
    if (!match_partial_edges(s) || !assemble_edge_list(s) || !add_bridge_edges(s)) return;
    edge_nx_ok(s, "Failure to ask feature edge count", UF_MODL_ask_list_count(s.list, &s.listed));
}

// The working records and the body's list freed; the result list kept only for a search that
// succeeded and listed an edge.
void finish_search(Edge_Search& s)
{
    // Reached after an early stop as well, so each resource may still be null.
    for (NX_Edge_Match& e : s.edges)
        if (e.evaluator != nullptr) UF_EVAL_free(e.evaluator);
    if (s.body_edges != nullptr) {
        const int deleted = report_uf_failure("Failure to delete to feat edge list",
                                              UF_MODL_delete_list(&s.body_edges));
        // The first failure is kept. A failed delete after a good search becomes the status, and
        // the result is then dropped below.
        if (s.status == 0) s.status = deleted;
    }
    // A search that matched nothing ends here too, with status 0, a null list and a count of 0.
    if (s.status != 0 || s.listed == 0) {
        if (s.list != nullptr) UF_MODL_delete_list(&s.list);
        std::free(s.orientation);
        s.list = nullptr;
        s.orientation = nullptr;
        s.listed = 0;
    }
}

} // namespace

int select_feature_edges_ug(GCO_Data* slots, int prim_id, tag_t body, int body_index, int ribbon,
                            int* start, int* count, uf_list_p_t* list, int** orientation,
                            Edge_Match_Details* details)
{
    clear_outputs(count, list, orientation);
    Edge_Search s;
    s.slots = slots;
    s.entity_count = details != nullptr ? details->entity_count : 0;
    s.prim_id = prim_id;
    s.body = body;
    s.body_index = body_index;
    s.ribbon = ribbon != 0;
    s.match_tol = in_part_units(EDGE_MATCH_TOLERANCE_MM);
    s.joint_tol = in_part_units(EDGE_JOINT_TOLERANCE_MM);
    // start is needed only for a ribbon, since normal mode never reads it.
    if (count == nullptr || list == nullptr || orientation == nullptr ||
        (s.ribbon && start == nullptr) || (ribbon != 0 && ribbon != 1)) {
        print_error_message("ERROR : edges of feature %d cannot be matched without their outputs\n",
                            prim_id);
        return -1;
    }
    s.info = primitive_info(s);
    // Nothing has been allocated yet, so this return can skip finish_search; once run_passes has
    // begun, the cleanup has to follow.
    if (s.info == nullptr) return -1;
    run_passes(s, start);
    finish_search(s);
    // Filled in even when the search failed, so the caller must go by the status before using the
    // fillet parameters.
    if (details != nullptr) {
        details->projections = s.projections;
        details->fillet_parameters = s.fillet_parameters;
    }
    *count = s.listed;
    *list = s.list;
    *orientation = s.orientation;
    return s.status;
}

int select_feature_edges_ug(GCO_Data* slots, int prim_id, tag_t body, int body_index, int ribbon,
                            int* start, int* count, uf_list_p_t* list, int** orientation)
{
    return select_feature_edges_ug(slots, prim_id, body, body_index, ribbon, start, count, list,
                                   orientation, nullptr);
}
