/*
 * Prints, for each B-rep solid, which primitives its faces came from. The solid's faces are walked
 * one by one; each face's attribute gives primitive ids, which are printed at once and also
 * gathered into one list per solid, keyed by primitive id. That list is printed, sorted by the
 * number read from each TAG text, and printed again. The slots are only read, and nothing is kept
 * from one solid to the next.
 */
#include "store_ops/operations/feature_attributes.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/features/feature_slots.h"
#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "geometry/analysis/block_attributes.h"
#include "runtime/messages.h"

namespace {

// One primitive of the solid being reported, with the faces that name it in the order they were
// met. The order number is worked out once, when the entry is made.
struct Feature_Entry {
    int id;
    std::string tag;
    std::vector<int> faces;
    int order;
};

// The TAG text of any length; empty when the entity has none.
std::string tag_of(const GCO_Data* slots, int id)
{
    // The duplicate belongs to this function, so it is copied into the string and then freed;
    // freeing null is harmless.
    char* tag = dup_tag_attribute(slots, id);
    std::string text = tag != nullptr ? tag : "";
    std::free(tag);
    return text;
}

// The primitive ids of a face's attribute; false (reported) when they cannot be read.
bool face_primitives(GCO_Data* slots, int face_id, int solid, std::vector<int32_t>* ids)
{
    // A face without the attribute gives false silently; only a bad length or a failed read prints
    // an error.
    int row = -1;
    if (find_attribute(slots, face_id, GCO_ATTR_FACE_FEATURES_CODE, &row) != 0) return false;
    int n = 0;
    if (attribute_value_length(slots, face_id, row, &n) != 0 || n < 0) {
        print_error_message("<ERROR> : Face id %d Solid %d : Feature Attributes Size Error\n",
                            face_id, solid);
        return false;
    }
    // Keeps room for at least one value, so the read gets a real buffer even when the length is 0.
    // The later resize follows n as the read leaves it.
    ids->assign(n > 0 ? n : 1, 0);
    if (get_int_attribute_values(slots, face_id, row, &n, ids->data()) != 0) {
        print_error_message("<ERROR> : Face id %d Solid %d : Feature Attribute Array Error\n",
                            face_id, solid);
        return false;
    }
    ids->resize(n);
    return true;
}

void print_entries(int solid_id, const std::vector<Feature_Entry>& list, const char* when)
{
    print_debug_message(
        "<FEAT> : Solid %d : Feature attribute information (%s): %d primitives stored \n", solid_id,
        when, static_cast<int>(list.size()));
    for (const Feature_Entry& e : list) {
        print_debug_message("<FEAT> : Primitive gco id : %d (%s) : Faces :", e.id, e.tag.c_str());
        for (int f : e.faces) print_debug_message(" %d", f);
        print_debug_message("\n");
    }
}

// Repeatedly the first entry of greatest order among the first k moves to follow the k-th, k
// from the list length down to 2; a greatest order below 0 ends the sort.
void sort_entries(std::vector<Feature_Entry>* list)
{
    // Orders 3, 1, 2 become 1, 2, 3. Equal orders come out reversed, because the first of them is
    // the one sent to the back. Entries below 0 gather at the front in their old sequence, and the
    // sort stops once only they remain.
    for (size_t k = list->size(); k >= 2; --k) {
        size_t best = 0;
        for (size_t i = 1; i < k; ++i)
            if ((*list)[i].order > (*list)[best].order) best = i;
        if ((*list)[best].order < 0) return;
        Feature_Entry moved = std::move((*list)[best]);
        // After the erase the list is one shorter, so index k - 1 lies just behind the other k - 1
        // entries still being sorted.
        list->erase(list->begin() + static_cast<long>(best));
        list->insert(list->begin() + static_cast<long>(k - 1), std::move(moved));
    }
}

// One face: its line of primitives, and the list of primitives met so far.
void note_face(GCO_Data* slots, int num_slots, int face_id, std::vector<Feature_Entry>* list)
{
    const GCO_Face* face = static_cast<const GCO_Face*>(slots[face_id].entity);
    std::vector<int32_t> ids;
    if (!face_primitives(slots, face_id, face->solid, &ids)) return;
    print_debug_message("<FEAT> : Face id %d Solid %d Feature(s) :", face_id, face->solid);
    for (int id : ids) {
        if (feature_slot_type(slots, num_slots, id) < 0) continue; // names nothing
        std::string tag = tag_of(slots, id);
        print_debug_message(" %d (%s)", id, tag.c_str());
        Feature_Entry* entry = nullptr;
        for (Feature_Entry& e : *list)
            if (e.id == id) entry = &e;
        if (entry == nullptr) {
            // Growing the list can move its entries, so the pointer is taken after the push and
            // looked up afresh for each id.
            list->push_back(Feature_Entry{id, tag, {}, feature_tag_order(tag)});
            entry = &list->back();
        }
        entry->faces.push_back(face_id);
    }
    print_debug_message("\n");
}

void report_solid(GCO_Data* slots, int num_slots, int solid_id)
{
    const GCO_Brep* brep = static_cast<const GCO_Brep*>(slots[solid_id].entity);
    std::vector<Feature_Entry> list;
    // A solid without its count or face array is reported with 0 primitives.
    size_t nfaces = brep->nfaces != nullptr && brep->faceid != nullptr ? brep_face_count(brep) : 0;
    for (size_t k = 0; k < nfaces; ++k) {
        int face_id = brep->faceid[k];
        if (feature_slot_type(slots, num_slots, face_id) == GCO_FACE)
            note_face(slots, num_slots, face_id, &list);
    }
    print_entries(solid_id, list, "pre-sort");
    if (list.size() > 1) sort_entries(&list);
    print_entries(solid_id, list, "post-sort");
}

} // namespace

// "BOX(12)" gives 12, "HOLE7" gives 7, "BOX" gives 0 and "A)" gives -1. When the last "(" stands
// after the last ")", the text between them is taken as empty and the result is 0.
int feature_tag_order(const std::string& tag)
{
    size_t close = tag.rfind(')');
    if (close != std::string::npos) {
        size_t open = tag.rfind('(');
        if (open == std::string::npos) return -1;
        return std::atoi(tag.substr(open + 1, close > open ? close - open - 1 : 0).c_str());
    }
    size_t end = tag.size(), start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(tag[start - 1]))) --start;
    return start < end ? std::atoi(tag.c_str() + start) : 0;
}

int collect_face_feature_attributes(GCO_Data* slots, int num_slots, int print)
{
    // The count is returned even when nothing is printed, so the result does not tell whether a
    // report was made.
    if (slots == nullptr || print != 1) return num_slots > 0 ? num_slots : 0;
    for (int id = 0; id < num_slots; ++id)
        if (slots[id].he_id >= 0 && feature_slot_type(slots, num_slots, id) == GCO_BREP)
            report_solid(slots, num_slots, id);
    return num_slots;
}
