/*
 * Checks that a detail's ids lie inside the model, copies the detail into a block of its own and
 * transforms a range of slots. The callers pass bare slot arrays, so each operation wraps them in
 * a short-lived GCO_Block for the store's functions. The copy runs the id check itself, so it can
 * be called without a check before it.
 */
#include "catia4/write/driver/detail_blocks.h"

#include <vector>

#include "gco/copy/details.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "runtime/messages.h"
#include "store_ops/transforms/block_transforms.h"

namespace {

// The detail record at id, or null (reported) when the id names none.
const GCO_Detail* detail_at(const GCO_Data* slots, int count, int id)
{
    const bool inside = slots != nullptr && id >= 0 && id < count;
    const GCO_Data* slot = inside ? &slots[id] : nullptr;
    if (slot == nullptr || slot->header == nullptr || slot->header->entity_type != GCO_DETAIL ||
        slot->entity == nullptr) {
        print_error_message("Error - gco id %d is no detail of the model\n", id);
        return nullptr;
    }
    return static_cast<const GCO_Detail*>(slot->entity);
}

// False (reported) when a member id lies outside the slots: the copy would leave it out unseen.
bool members_inside(const GCO_Detail* detail, int count, int id)
{
    // A detail of zero members passes even with a null list; only a positive count needs one.
    if (detail->num_ents > 0 && detail->ents == nullptr) {
        print_error_message("Error - detail gco id %d has no member list\n", id);
        return false;
    }
    for (int k = 0; k < detail->num_ents; ++k) {
        const int member = detail->ents[k];
        if (member < 0 || member >= count) {
            print_error_message("Error - detail gco id %d has member %d outside the model\n", id,
                                member);
            return false;
        }
    }
    return true;
}

} // namespace

int check_detail_ids_catia(const GCO_Data* slots, int count, int detail_id)
{
    const GCO_Detail* detail = detail_at(slots, count, detail_id);
    return detail != nullptr && members_inside(detail, count, detail_id) ? 0 : DETAIL_COPY_FAILED;
}

int copy_detail_block_catia(GCO_Data* slots, int count, int detail_id, GCO_Block* out)
{
    *out = GCO_Block{nullptr, 0, 0, GCO_ID_NONE};
    if (check_detail_ids_catia(slots, count, detail_id) != 0) return DETAIL_COPY_FAILED;
    // A header over the caller's slots: it owns nothing, so nothing is freed here.
    const GCO_Block model{slots, count, count, GCO_ID_NONE};
    return copy_detail_block(&model, detail_id, out) == 0 ? 0 : DETAIL_COPY_FAILED;
}

int transform_block_catia(GCO_Data* slots, int first, int last, const double matrix[4][3])
{
    // A block without entities arrives as first 0, last -1 and is refused here.
    if (slots == nullptr || first < 0 || last < first) return -1;
    Transform4x3 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) m.m[r][c] = matrix[r][c];
    // The slots below first stand aside (not live) for the transform and come back unchanged.
    std::vector<int32_t> aside(static_cast<size_t>(first));
    for (int id = 0; id < first; ++id) {
        aside[static_cast<size_t>(id)] = slots[id].he_id;
        slots[id].he_id = GCO_ID_NONE;
    }
    // The view stops at last, so later slots are out of reach. With first 3 and last 7 it has 8
    // slots, of which 0 to 2 are not live.
    GCO_Block view{slots, last + 1, last + 1, GCO_ID_NONE};
    const int result = transform_block(&view, m);
    // Runs whatever the result, so a refused transform still leaves the lower slots live again.
    for (int id = 0; id < first; ++id) slots[id].he_id = aside[static_cast<size_t>(id)];
    return result;
}
