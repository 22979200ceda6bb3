// The NX edge of a ZID edge a sketch dimension or constraint uses, found by the feature edge
// matcher: the owner slot holds a one-edge fillet primitive for the time of the match, and gets
// its own record back on every path.
#include <cstdlib>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/features/edge_matching.h"
#include "nx/write/features/sketches.h"
#include "nx/write/features/sketches/sketch_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The radius of the stand-in fillet: the matcher reads only its edge.
constexpr double MATCH_FILLET_RADIUS = 1.0;
constexpr const char* MATCH_FILLET_RADIUS_TEXT = "1.0";

GCO_Psol* one_edge_fillet(int edge_id)
{
    int32_t edges[1] = {edge_id};
    GCO_Feature_Info info{};
    info.num_edges = 1;
    info.edge_ids = edges;
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_FILLET);
    if (psol == nullptr) return nullptr;
    psol->prim.pfill = create_pfill(GCO_FEATURE_FULL, &info,
                                    Feature_Value{MATCH_FILLET_RADIUS, MATCH_FILLET_RADIUS_TEXT});
    if (psol->prim.pfill == nullptr) free_psol(&psol);
    return psol;
}

// The one edge the matcher lists on the body, else NULL_TAG.
tag_t match_on_body(GCO_Data* slots, int count, int owner_id, tag_t body, int index)
{
    Edge_Match_Details details;
    details.entity_count = count;
    int start = 0, listed = 0;
    uf_list_p_t list = nullptr;
    int* orientation = nullptr;
    tag_t edge = NULL_TAG;
    const int status = select_feature_edges_ug(slots, owner_id, body, index, 0, &start, &listed,
                                               &list, &orientation, &details);
    if (status == 0 && listed == 1 &&
        report_uf_failure("Failure to ask edge list item", UF_MODL_ask_list_item(list, 0, &edge)) !=
            0)
        edge = NULL_TAG;
    std::free(orientation);
    if (list != nullptr)
        report_uf_failure("Failure to delete edge list", UF_MODL_delete_list(&list));
    return edge;
}

} // namespace

int find_edge_tag_ug(GCO_Data* slots, int count, int edge_id, int owner_id, int body_count,
                     const tag_t* bodies, tag_t* edge)
{
    *edge = NULL_TAG;
    if (!slot_in_block(slots, count, edge_id) || !slot_in_block(slots, count, owner_id)) {
        print_warn_message("WARNING : failed to find edge tag for edge %d \n", edge_id);
        return 0;
    }
    // Phase 1: the owner slot lent to the matcher.
    GCO_Data& owner = slots[owner_id];
    void* saved_entity = owner.entity;
    const uint8_t saved_type = owner.header->entity_type;
    GCO_Psol* psol = one_edge_fillet(edge_id);
    if (psol != nullptr) {
        owner.entity = psol;
        owner.header->entity_type = GCO_PSOL;
        // Phase 2: each body in turn until one lists the edge.
        for (int b = 0; b < body_count && bodies != nullptr && *edge == NULL_TAG; ++b)
            *edge = match_on_body(slots, count, owner_id, bodies[b], b);
    }
    if (*edge == NULL_TAG)
        print_warn_message("WARNING : failed to find edge tag for edge %d \n", edge_id);
    else
        slots[edge_id].tg_id = static_cast<int32_t>(*edge);
    // Phase 3: the owner's own record back.
    free_psol(&psol);
    owner.entity = saved_entity;
    owner.header->entity_type = saved_type;
    return 0;
}
