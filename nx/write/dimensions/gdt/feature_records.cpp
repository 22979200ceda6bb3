/*
 * Copies the id lists of the store's GD&T queries into vectors, reads a slot's tags behind range
 * checks, and prepares the NX records of a tolerance feature. For those records init() has to run
 * before link(), since link() writes into what UF_GDT_init has set up. The names, faces and
 * display values may be filled before or after init(), but must be final by link().
 */
#include <cstddef>
#include <cstdlib>

#include "gco/attributes/named_attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/gdt/datum_writers.h"
#include "store_ops/operations/gdt_queries.h"

namespace {

// A list a reading handed out (std::malloc'ed), as a vector.
std::vector<int> taken(int* list, int n)
{
    std::vector<int> ids;
    // The ids are copied before the list is freed; a null list or a count of 0 gives an empty
    // vector.
    if (list != nullptr && n > 0) ids.assign(list, list + n);
    std::free(list);
    return ids;
}

} // namespace

std::vector<int> gdt_toleranced_entities(GCO_Data* slots, int count, int id, int* all_over)
{
    GCO_Block block{slots, count, count, 0};
    int* list = nullptr;
    int n = 0;
    *all_over = 0;
    get_tolerance_feature_ids(&block, id, &list, &n, all_over);
    return taken(list, n);
}

std::vector<int> gdt_origin_faces(GCO_Data* slots, int count, int id)
{
    if (id < 0 || id >= count) return {};
    int* list = nullptr;
    int n = 0;
    collect_relation_ids(slots, id, &list, &n);
    return taken(list, n);
}

std::vector<int> gdt_datum_targets(GCO_Data* slots, int count, int id)
{
    GCO_Block block{slots, count, count, 0};
    int* list = nullptr;
    int n = 0;
    get_datum_target_ids(&block, id, &list, &n);
    return taken(list, n);
}

tag_t slot_nx_tag(const GCO_Data* slots, int count, int id)
{
    // A tg_id of 0 or below counts as no NX object.
    if (slots == nullptr || id < 0 || id >= count || slots[id].tg_id <= 0) return NULL_TAG;
    return static_cast<tag_t>(slots[id].tg_id);
}

std::string slot_tag_text(const GCO_Data* slots, int count, int id)
{
    if (slots == nullptr || id < 0 || id >= count) return {};
    char* text = dup_tag_attribute(slots, id);
    if (text == nullptr) return {};
    std::string copy = text;
    gco_free(text);
    return copy;
}

int Gdt_Feature_Record::init()
{
    const int kinds[] = {UF_GDT_FEATURE_KIND, UF_GDT_NAME_KIND, UF_GDT_DISPLAY_KIND};
    void* records[] = {&feature, &name_record, &display};
    for (std::size_t k = 0; k < sizeof kinds / sizeof kinds[0]; ++k) {
        const int status = UF_GDT_init(kinds[k], records[k]);
        // Stops at the first failure, leaving later records uninitialised, so callers give up
        // before link().
        if (status != 0) return status;
    }
    return 0;
}

// Stores addresses inside this object: growing a vector or changing a string afterwards can leave
// NX a dangling pointer.
void Gdt_Feature_Record::link()
{
    // NX copies what it keeps and never writes through these: the const casts only meet the
    // records' plain pointer fields.
    name_record.name = const_cast<char*>(name.c_str());
    name_record.description = const_cast<char*>(description.c_str());
    // With no values, display keeps what UF_GDT_init gave it.
    if (!display_values.empty()) {
        display.count = static_cast<int>(display_values.size());
        display.values = display_values.data();
    }
    feature.face_count = static_cast<int>(faces.size());
    feature.faces = faces.empty() ? nullptr : faces.data();
    feature.name = &name_record;
    feature.display = &display;
    // The set may be smaller than the face list: a size tolerance over three faces gives
    // face_count 3 but set_record.count 1.
    if (with_face_set) {
        set_record.count = static_cast<int>(face_set.size());
        set_record.faces = face_set.empty() ? nullptr : face_set.data();
        feature.face_set_count = 1;
        feature.face_sets = &set_record;
    }
}
