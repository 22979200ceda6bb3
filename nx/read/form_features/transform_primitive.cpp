// The transformation primitive of SCALE and MIRROR features.
#include <cstdio>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/form_features/transform_primitive.h"
#include "runtime/messages.h"

namespace {

// The integer parameter every transformation primitive of these readers carries.
constexpr int TRANSFORM_NUMBER = 1;

} // namespace

void identity_transform(double matrix[12])
{
    for (int k = 0; k < 12; ++k) matrix[k] = 0.0;
    // Entries 0, 4 and 8 are the diagonal of the row-by-row 3x3 part; 9 to 11, the translation,
    // stay zero.
    matrix[0] = matrix[4] = matrix[8] = 1.0;
}

bool place_transform_primitive(const Transform_Primitive& p, Feat_struc* rec, GCO_Data* slots,
                               int capacity, int* num_ents)
{
    // Tested before anything is allocated, so a full block leaves nothing to free. With a capacity
    // of 10, a count of 9 still fits and 10 does not.
    if (*num_ents >= capacity) {
        print_error_message("<FEAT> - Error - no room for the transform primitive of %d\n",
                            as_int(p.feature));
        return false;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%d", TRANSFORM_NUMBER);
    GCO_Feature_Info* info = create_feature_info(GCO_MODE_DEFAULT);
    GCO_Ptransf* ptransf = info != nullptr
                               ? create_ptransf(GCO_FEATURE_FULL, info, p.kind, TRANSFORM_NUMBER,
                                                number, {p.value, p.value_text}, p.matrix)
                               : nullptr;
    // Released whether or not create_ptransf succeeded, so the failure branch below has only three
    // records to deal with.
    free_feature_info(&info);
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_TRANSFORM);
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_PSOL, p.layer, GCO_REALM_MODEL,
                                              DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    // One test covers all three records: if any is missing, the others are freed here, before a
    // slot or the count has been touched. ptransf is not yet attached to psol, so each is freed on
    // its own.
    if (ptransf == nullptr || psol == nullptr || header == nullptr) {
        free_ptransf(&ptransf);
        free_psol(&psol);
        free_entity_header(&header);
        print_error_message("<FEAT> - Error - no memory for the transform primitive of %d\n",
                            as_int(p.feature));
        return false;
    }
    psol->prim.ptransf = ptransf;
    // The old count is the new slot's index: with 7 entries the primitive goes into slot 7 and the
    // count becomes 8.
    const int id = (*num_ents)++;
    slots[id] = GCO_Data{as_int(p.feature), 0, header, nullptr, nullptr, psol};
    if (rec != nullptr) rec->gco_id = id;
    return true;
}

int transform_failure_result(const Feat_struc* rec)
{
    // The null test must come first, since it guards the look at child_tags.
    return rec == nullptr || rec->child_tags.empty() ? FEATURE_READ_FAILED
                                                     : FEATURE_HISTORY_ABANDON;
}
