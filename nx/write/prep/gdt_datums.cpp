// The fallback of a GD&T annotation to a plain one: its toleranced faces become face datums.
#include <vector>

#include "gco/drafting/gdt_codes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/prep/nx_model_prep.h"

namespace {

// A linear annotation with this many datums keeps them.
constexpr int LINEAR_DATUMS_KEPT = 2;

// Compares only the first count entries, the datums present before any were added; null entries
// are stepped over.
bool had_datum(const GCO_Dimension2& dim, int count, int id)
{
    for (int i = 0; i < count; ++i)
        if (dim.datum[i] != nullptr && dim.datum[i]->he_id == id) return true;
    return false;
}

} // namespace

int convert_gdt_relations_to_datums(GCO_Data* slots, int num_slots, int gco_id)
{
    if (slots == nullptr || gco_id < 0 || gco_id >= num_slots) return 0;
    GCO_Data& slot = slots[gco_id];
    if (slot.relations == nullptr || slot.header == nullptr ||
        slot.header->entity_type != GCO_DIMENSION2 || slot.entity == nullptr)
        return 0;
    auto* dim = static_cast<GCO_Dimension2*>(slot.entity);
    const GCO_Relations& rel = *slot.relations;
    // A null list counts as empty whatever ndatum says, so appending then starts at index 0.
    const int before = dim->datum != nullptr ? dim->ndatum : 0;
    // Keeping the datums skips only the collecting loop; the relations are still freed at the end.
    const bool keep = dim->dim_type == DIM2_LINEAR && before == LINEAR_DATUMS_KEPT;
    std::vector<int> added;
    for (int i = 0; !keep && i < rel.count && rel.entries != nullptr; ++i)
        if (rel.entries[i].code == REL_APPLIES_TO && !had_datum(*dim, before, rel.entries[i].value))
            added.push_back(rel.entries[i].value);
    if (!added.empty()) {
        // Sized by all relations, an upper bound on those added: with 1 datum and 5 relations of
        // which 3 qualify, 6 pointers are allocated and ndatum ends at 4.
        auto** grown = static_cast<GCO_Dim2_Datum**>(
            gco_realloc(dim->datum, (before + rel.count) * sizeof(GCO_Dim2_Datum*)));
        if (grown == nullptr) return -1;
        // Stored at once, because the reallocation may have moved the list and left the old
        // pointer invalid.
        dim->datum = grown;
        int n = before;
        for (int id : added) {
            auto* d = static_cast<GCO_Dim2_Datum*>(gco_calloc(1, sizeof(GCO_Dim2_Datum)));
            if (d == nullptr) {
                // Frees just the new records; ndatum was not raised yet, so the annotation still
                // shows its earlier datums and keeps its relations.
                for (int k = before; k < n; ++k) gco_free(dim->datum[k]);
                return -1;
            }
            *d = GCO_Dim2_Datum{id, 0, DATUM_FACE, 0};
            dim->datum[n++] = d;
        }
        dim->ndatum = n;
    }
    free_relations(&slot.relations);
    slot.relations = nullptr;
    return 0;
}
