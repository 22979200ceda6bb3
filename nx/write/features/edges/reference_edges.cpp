// The parent edges of a primitive filed in the part as curves named "F<prim>E<edge>", so that a
// feature the writer could not make can be rebuilt on them by hand.
#include <cstdio>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "nx/write/entities/curve_entity.h"
#include "nx/write/features/edge_matching.h"
#include "nx/write/features/edges/edge_matching_steps.h"
#include "runtime/messages.h"

namespace {

// The curve of one parent edge written, named and coloured; the status of the last NX call.
int file_reference_edge(const Edge_Search& s, int edge_id)
{
    const auto* edge = static_cast<const GCO_Edge*>(edge_slot_record(s, edge_id, GCO_EDGE));
    const int curve_id = edge != nullptr ? edge->curvid : -1;
    if (curve_id < 0 || (s.entity_count > 0 && curve_id >= s.entity_count)) {
        print_warn_message("WARNING : ZID edge %d of feature %d has no curve to file\n", edge_id,
                           s.prim_id);
        return -1;
    }
    tag_t curve = NULL_TAG;
    const int status = wr_curve_entity_ug(s.slots[curve_id], &curve);
    if (curve == NULL_TAG) return status != 0 ? status : -1;
    char name[UF_OBJ_NAME_BUFSIZE];
    std::snprintf(name, sizeof name, "F%dE%d", s.prim_id, edge_id);
    const int named = UF_OBJ_set_name(curve, name);
    const int coloured = UF_OBJ_set_color(curve, EDGE_REFERENCE_COLOUR);
    if (edge_feat_diags())
        print_debug_message("<FEAT> : Reference Edge Curve tag %d name %s stored in part\n", curve,
                            name);
    return coloured != 0 ? coloured : named;
}

} // namespace

int file_reference_edges_ug(GCO_Data* slots, int prim_id)
{
    Edge_Search s;
    s.slots = slots;
    s.prim_id = prim_id;
    const auto* psol = static_cast<const GCO_Psol*>(edge_slot_record(s, prim_id, GCO_PSOL));
    const GCO_Feature_Info* info = psol != nullptr ? psol_feature_info(psol) : nullptr;
    if (info == nullptr) {
        print_error_message("ERROR : feature %d has no parent edges to file\n", prim_id);
        return -1;
    }
    // A failure on an earlier edge is not hidden by a later edge filed well.
    int status = 0;
    for (int i = 0; info->edge_ids != nullptr && i < info->num_edges; ++i)
        if (const int filed = file_reference_edge(s, info->edge_ids[i]); filed != 0) status = filed;
    return status;
}
