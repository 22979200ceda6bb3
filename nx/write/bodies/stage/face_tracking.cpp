#include "nx/write/bodies/face_tracking.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "gco/attributes/named_attributes_more.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/bodies/stage/body_slots.h"
#include "nx/write/bodies/stage/face_tracking_internal.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The he_id an attribute carries: the first of its integers. 0, or -1 after the line of the
// kernel call that failed (the lists made are deleted either way).
int attribute_he_id(int attribute, int* he_id)
{
    const int int_type = KI_list_integers, string_type = KI_list_strings, real_type = KI_list_reals;
    int ints = 0, strings = 0, reals = 0, ifail = 0, rc = -1;
    CRLIST(&int_type, &ints, &ifail);
    if (ifail != 0) {
        print_error_message("Error %d creating int list\n", ifail);
        return -1;
    }
    do {
        CRLIST(&string_type, &strings, &ifail);
        if (ifail != 0) {
            print_error_message("Error %d creating string list\n", ifail);
            break;
        }
        CRLIST(&real_type, &reals, &ifail);
        if (ifail != 0) {
            print_error_message("Error %d creating real list\n", ifail);
            break;
        }
        const int max_chars = 0;
        OUTATT(&attribute, &max_chars, &ints, &reals, &strings, &ifail);
        if (ifail != 0) {
            print_error_message("Error %d outputting attribute\n", ifail);
            break;
        }
        int count = 0;
        COLIST(&ints, &count, &ifail);
        if (ifail != 0) {
            print_error_message("Error %d counting items in list\n", ifail);
            break;
        }
        const int position = 1, one = 1;
        GTINLI(&ints, &position, &one, he_id, &ifail);
        if (ifail != 0) {
            print_error_message("Error %d getting integer item from list\n", ifail);
            break;
        }
        rc = 0;
    } while (false);
    for (int list : {ints, strings, reals})
        if (list != 0) DELENT(&list, &ifail);
    return rc;
}

void name_from_slot(GCO_Data* slots, int id, tag_t tag, const char* kind)
{
    char name[NX_OBJECT_NAME_BUFFER];
    if (!hash_tag_name(slots, id, name, sizeof name)) return;
    UF_OBJ_set_name(tag, name);
    print_info_message("TAG : Add tag name %s to %s\n", name, kind);
}

bool he_slot_before(const He_Slot& a, const He_Slot& b)
{
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.he_id != b.he_id) return a.he_id < b.he_id;
    return a.id < b.id;
}

// The face and edge slots of the range by kind and he_id, each group in id order: built at the
// first attribute link of the call, so that a link visits only its own slots.
void build_he_slots(const Track_Body& t)
{
    Track_Cache& c = *t.cache;
    c.he_slots_built = true;
    for (int i = t.lowest; i <= t.highest; ++i) {
        const int kind = body_slot_type(t.slots, i);
        if (kind == GCO_FACE || kind == GCO_EDGE) c.he_slots.push_back({kind, t.slots[i].he_id, i});
    }
    std::sort(c.he_slots.begin(), c.he_slots.end(), he_slot_before);
}

// The walk of the attribute link: the first unlinked slot of the kind with that he_id takes
// the tag; an NX face that meets only linked slots is one more piece of a split face. Only the
// slots of that kind and he_id are visited, in id order, as a walk of the whole range meets
// them.
void link_by_he_id(const Track_Body& t, tag_t tag, int he_id, bool face)
{
    const int kind = face ? GCO_FACE : GCO_EDGE;
    if (!t.cache->he_slots_built) build_he_slots(t);
    const auto& index = t.cache->he_slots;
    const auto by_key = [](const He_Slot& a, const He_Slot& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.he_id < b.he_id;
    };
    const auto [first, last] =
        std::equal_range(index.begin(), index.end(), He_Slot{kind, he_id, 0}, by_key);
    int candidate = -1;
    bool linked = false;
    for (auto it = first; it != last; ++it) {
        const int i = it->id;
        if (body_slot_type(t.slots, i) != kind || t.slots[i].he_id != he_id) continue;
        if (t.slots[i].tg_id == GCO_ID_NONE) {
            t.slots[i].tg_id = static_cast<int32_t>(tag);
            print_debug_message("<ATTR> - gco id [%d] - he_id '%d', tg_id set to '%d'\n", i, he_id,
                                static_cast<int>(tag));
            name_from_slot(t.slots, i, tag, face ? "face" : "edge");
            candidate = -1;
            linked = true;
            break;
        }
        print_debug_message("<ATTR> - gco id [%d] - he_id '%d', has tg_id already set '%d'\n", i,
                            he_id, t.slots[i].tg_id);
        if (face) {
            print_debug_message("       - possible face split - search for other face(s)\n");
            candidate = i;
        }
    }
    if (candidate >= 0) {
        add_face_split_tag(t.slots, candidate, static_cast<int>(tag));
        print_debug_message(
            "<ATTR> - No other faces split from gco id %d (he_id %d) found in gco\n", candidate,
            he_id);
        linked = true;
    }
    if (face && !linked && nx_write_settings.write_names)
        print_debug_message("<ATTR> - Error - no face match for attr value '%d'\n", he_id);
}

void track_through_attribute(const Track_Body& t, tag_t tag, int attribute, bool face)
{
    print_debug_message("<ATTR> - Attribute tag (%d) found (gco type %d)\n", attribute,
                        face ? GCO_FACE : GCO_EDGE);
    int he_id = 0;
    if (attribute_he_id(attribute, &he_id) != 0) return;
    link_by_he_id(t, tag, he_id, face);
}

// One NX face or edge. 0, or the status of a failed kernel entity question.
int track_entity(const Track_Body& t, int index, tag_t tag, bool face)
{
    if (nx_write_settings.write_names)
        print_debug_message("<ATTR> - ent %d is %d\n", index, static_cast<int>(tag));
    if (face) {
        char name[NX_OBJECT_NAME_BUFFER];
        int length = 0;
        ask_ent_name_ug(tag, name, &length);
        if (length == 0) set_ent_name_ug(tag);
    }
    tag_t ps_tag = NULL_TAG;
    const int rc = UF_PS_ask_ps_tag_of_object(tag, &ps_tag);
    if (rc != 0) {
        print_error_message("Error in getting ps tag for object %d\n", static_cast<int>(tag));
        print_uf_error_code(rc);
        return rc;
    }
    const int entity = static_cast<int>(ps_tag);
    int attribute = 0, ifail = 0;
    IDATEN(&entity, &t.definition, &attribute, &ifail);
    if (ifail != 0 && attribute != 0) {
        print_debug_message("<ATTR> - Error %d getting attribute tag\n", ifail);
    } else if (ifail == 0 && attribute != 0) {
        track_through_attribute(t, tag, attribute, face);
    } else if (face) {
        link_face_by_distance(t, entity, tag);
    } else {
        name_edge_by_distance(t, entity, tag);
    }
    return 0;
}

// "<ATTR> - %d faces in gco body %d\n": the face slots of the range that belong to the solid.
void log_solid_faces(const Track_Body& t)
{
    int n = 0;
    for (int i = t.lowest; i <= t.highest; ++i)
        if (face_of_solid(t.slots, i, t.solid_id)) ++n;
    print_debug_message("<ATTR> - %d faces in gco body %d\n", n, t.solid_id);
}

// The body's edges or faces, each tracked. 0, -1 when they cannot be listed, or the status
// that stopped the walk.
int track_list(const Track_Body& t, bool face)
{
    uf_list_p_t list = nullptr;
    const int rc =
        face ? UF_MODL_ask_body_faces(t.body, &list) : UF_MODL_ask_body_edges(t.body, &list);
    int count = 0;
    const int count_rc = rc == 0 ? UF_MODL_ask_list_count(list, &count) : rc;
    if (count_rc != 0) {
        print_debug_message("<ATTR> - Error %d getting %s for UG body (tag %d)\n", count_rc,
                            face ? "faces" : "edges", static_cast<int>(t.body));
        print_uf_error_code(count_rc);
        log_body_type(t.body);
        if (list != nullptr) UF_MODL_delete_list(&list);
        return -1;
    }
    print_debug_message("<ATTR> - %d entities to process\n", count);
    if (face) log_solid_faces(t);
    int status = 0;
    for (int i = 0; i < count && status == 0; ++i) {
        tag_t tag = NULL_TAG;
        if (UF_MODL_ask_list_item(list, i, &tag) != 0) continue;
        status = track_entity(t, i, tag, face);
    }
    UF_MODL_delete_list(&list);
    return status;
}

} // namespace

int find_attribute_type_ps(const char* title, int* definition)
{
    if (definition != nullptr) *definition = 0;
    if (title == nullptr || definition == nullptr) return -1;
    const int length = static_cast<int>(std::strlen(title));
    int found = 0, ifail = 0;
    ENDFNM(title, &length, &found, &ifail);
    if (ifail != 0)
        print_error_message("Error %d attempting to get '%s' attribute type tag\n", ifail, title);
    if (ifail != 0 || found == 0) {
        print_warn_message("Warning - '%s' attributes have NOT been preserved\n", title);
        return -1;
    }
    print_info_message("NOTE. '%s' attributes are preserved\n", title);
    *definition = found;
    return 0;
}

int track_body_faces_edges_ug(tag_t body, int definition, int solid_id, GCO_Data* slots, int lowest,
                              int highest)
{
    if (slots == nullptr || lowest < 0) return -1;
    GCO_Point* origin = create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0);
    if (origin == nullptr) return -1;
    Track_Cache cache;
    const Track_Body t{body, definition, solid_id, slots, lowest, highest, origin, &cache};
    int rc = track_list(t, false);
    if (rc == 0) rc = track_list(t, true);
    free_point(&origin);
    return rc;
}

namespace {

// The slots of the kind that carry attributes, by their tg_id, each list in id order: made once
// per list of the body, so that an NX face or edge finds its slots without a walk of the range.
using Linked_Slots = std::unordered_map<int32_t, std::vector<int>>;

Linked_Slots linked_slots_with_attributes(GCO_Data* slots, int kind, int lowest, int highest)
{
    Linked_Slots linked;
    for (int id = lowest; id <= highest; ++id)
        if (body_slot_type(slots, id) == kind && slots[id].attributes != nullptr)
            linked[slots[id].tg_id].push_back(id);
    return linked;
}

} // namespace

int add_system_attributes_ug(tag_t body, int solid_id, GCO_Data* slots, int lowest, int highest)
{
    (void)solid_id;
    if (slots == nullptr || lowest < 0 || highest < lowest) return -1;
    GCO_Block view{slots, highest + 1, highest + 1, 0};
    int status = 0;
    for (const bool face : {false, true}) {
        uf_list_p_t list = nullptr;
        int rc = face ? UF_MODL_ask_body_faces(body, &list) : UF_MODL_ask_body_edges(body, &list);
        int count = 0;
        if (rc == 0) rc = UF_MODL_ask_list_count(list, &count);
        if (rc != 0) {
            print_debug_message("<ATTR> - Error %d getting %s for UG body (tag %d)\n", rc,
                                face ? "faces" : "edges", static_cast<int>(body));
            print_uf_error_code(rc);
            log_body_type(body);
            if (list != nullptr) UF_MODL_delete_list(&list);
            return -1;
        }
        const Linked_Slots linked =
            linked_slots_with_attributes(slots, face ? GCO_FACE : GCO_EDGE, lowest, highest);
        for (int i = 0; i < count; ++i) {
            tag_t tag = NULL_TAG;
            if (UF_MODL_ask_list_item(list, i, &tag) != 0) continue;
            const auto found = linked.find(static_cast<int32_t>(tag));
            if (found == linked.end()) continue;
            for (const int id : found->second) status = write_user_attributes_ug(&view, id, &tag);
        }
        UF_MODL_delete_list(&list);
    }
    return status;
}
