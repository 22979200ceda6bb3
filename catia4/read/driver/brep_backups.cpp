#include "catia4/read/driver/brep_backups.h"

#include <cstdlib>

#include "gco/store/csg_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"

namespace {

// The CSG record of slot c lists the B-rep back-ups (their gco ids, in order); -1 when the
// slot holds no record or the list cannot be allocated (the record keeps its old list).
int record_brep_backups(GCO_Data* s, int c, const std::vector<int>& breps)
{
    GCO_Csol* csol = static_cast<GCO_Csol*>(s[c].entity);
    if (csol == nullptr) return -1;
    int32_t* ids = nullptr;
    if (!breps.empty()) {
        ids = static_cast<int32_t*>(gco_malloc(sizeof(int32_t) * breps.size()));
        if (ids == nullptr) return -1;
        for (size_t k = 0; k < breps.size(); ++k) ids[k] = breps[k];
    }
    std::free(csol->brep_ids);
    csol->brep_ids = ids;
    csol->num_breps = static_cast<int32_t>(breps.size());
    return 0;
}

} // namespace

std::vector<int> list_csg_brep_backups(GCO_Block* block)
{
    std::vector<int> failed;
    GCO_Data* s = block->gco_data;
    const int n = block->num_ents;
    for (int c = 0; c < n; ++c) {
        if (!s[c].header || s[c].header->entity_type != GCO_CSOL || s[c].he_id <= 0) continue;
        std::vector<int> breps;
        for (int b = 0; b < n; ++b)
            if (s[b].header && s[b].header->entity_type == GCO_BREP && s[b].he_id == s[c].he_id) {
                s[b].header->usage = 'g';
                breps.push_back(b);
            }
        if (record_brep_backups(s, c, breps) != 0) failed.push_back(c);
    }
    return failed;
}
