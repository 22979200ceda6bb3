/*
 * Writes a group entity as an NX group, creating its members on the way. The group is made first
 * around a temporary point, then each member goes through process_entity and the resulting object
 * is added, and the point is removed at the end. One Group_Write carries the group's tag, the
 * collected curves and the latest status through these steps. A list shared by all nested calls
 * holds the groups still open, which stops a group from being written inside itself.
 */
#include "nx/write/driver/group_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/records.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/groups/composite_curve.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int NO_COLOUR = -1;

// The status is that of the latest call stored in it, so a later success replaces an earlier
// failure. The slots belong to the caller; members are changed in place through them.
struct Group_Write {
    const char* part_name;
    GCO_Data* slots;
    int count;
    tag_t group = NULL_TAG;
    std::string name{};
    std::vector<tag_t> curves{}; // tags of the conic, string and pcurve members written
    int status = 0;
};

// The groups being written, outermost first: a group met again among its own members (directly
// or through nested groups) is not written a second time, which would never end.
std::vector<int> groups_in_progress;

// Ties the entry in the list to the scope of the write, so that every way out removes it. Copying
// is barred because a copy would remove an entry it never added.
struct Group_In_Progress {
    explicit Group_In_Progress(int id) { groups_in_progress.push_back(id); }
    ~Group_In_Progress() { groups_in_progress.pop_back(); }
    Group_In_Progress(const Group_In_Progress&) = delete;
    Group_In_Progress& operator=(const Group_In_Progress&) = delete;
};

// Finds only groups that are still open. A group used as a member in two separate places is not
// held back by this test.
bool in_progress(int id)
{
    return std::find(groups_in_progress.begin(), groups_in_progress.end(), id) !=
           groups_in_progress.end();
}

bool is_curve_member(int type)
{
    return type == GCO_CONIC || type == GCO_STRING || type == GCO_PCURVE;
}

// The group's own colour, or NO_COLOUR when the attribute is absent or its value is negative; the
// group is then left uncoloured.
int group_colour(GCO_Data* slots, int id)
{
    int kind = 0, value = 0;
    if (get_colour_attribute(slots, id, &kind, &value) != 0 || value < 0) return NO_COLOUR;
    int colour = NO_COLOUR;
    map_catia_colour(kind, value, &colour);
    return colour;
}

// Steps 4 to 6: the group with the placeholder as its one member, coloured and named. The
// placeholder's tag, NULL_TAG when it could not be made; w.group NULL_TAG on failure.
tag_t make_group(Group_Write& w, int colour)
{
    const double origin[3] = {0, 0, 0};
    tag_t placeholder = NULL_TAG;
    if (report_uf_failure("UF_CURVE_create_point", UF_CURVE_create_point(origin, &placeholder)) !=
        0)
        placeholder = NULL_TAG;
    // If the point could not be made, the group is still attempted with no members at all.
    const int n = placeholder != NULL_TAG ? 1 : 0;
    const int status = report_uf_failure("UF_GROUP_create_group (empty)",
                                         UF_GROUP_create_group(&placeholder, n, &w.group));
    if (status != 0 || w.group == NULL_TAG) {
        w.group = NULL_TAG;
        return placeholder;
    }
    // A failed colour does not stop the naming, and the result of the naming then takes the place
    // of the colour's status.
    if (colour != NO_COLOUR)
        w.status = report_uf_failure("UF_OBJ_set_color", UF_OBJ_set_color(w.group, colour));
    w.status = report_uf_failure("UF_OBJ_set_name", UF_OBJ_set_name(w.group, w.name.c_str()));
    return placeholder;
}

// A feature member stands in the group by the objects it made, the last one kept.
void take_feature_object(Group_Write& w, GCO_Data& member)
{
    int n = 0;
    tag_t* objects = nullptr;
    const tag_t feature = static_cast<tag_t>(member.tg_id);
    w.status = report_uf_failure("UF_MODL_ask_feat_object",
                                 UF_MODL_ask_feat_object(feature, &n, &objects));
    // Each object overwrites the member's tag, so a feature with three objects leaves the third in
    // tg_id. With none, the tag remains that of the feature.
    for (int i = 0; objects != nullptr && i < n; ++i) {
        int type = 0, subtype = 0;
        w.status = report_uf_failure("UF_OBJ_ask_type_and_subtype",
                                     UF_OBJ_ask_type_and_subtype(objects[i], &type, &subtype));
        print_debug_message("INFO : Feat object Tag %d, (%d of %d) is type (%d %d)\n",
                            static_cast<int>(objects[i]), i + 1, n, type, subtype);
        member.tg_id = static_cast<int32_t>(objects[i]);
    }
    // The array was allocated by the UF call and must be released with UF_free.
    UF_free(objects);
}

// Step 8 for one member: written, then its object added to the group.
void add_member(Group_Write& w, int member_id)
{
    // A member id outside the store or an empty slot is skipped without a message, and the group
    // continues with the next member.
    if (member_id < 0 || member_id >= w.count || w.slots[member_id].header == nullptr) return;
    GCO_Data& m = w.slots[member_id];
    if (m.header->entity_type == GCO_GROUP && in_progress(member_id)) {
        print_error_message("ERROR: gco GROUP (%d) is a member of itself - not written again\n",
                            member_id);
        // The run is marked as failed, but the rest of the group is still written.
        run_status.write_status = RUN_STATUS_FAILED;
        return;
    }
    const char usage = m.header->usage;
    // A generator is presented as normal geometry for the length of this write only. The old usage
    // goes back at the end of the function, so no return may be added between the two.
    if (usage == GCO_USAGE_GENERATOR) m.header->usage = GCO_USAGE_NORMAL;
    const int r =
        process_entity(w.part_name, w.slots, w.count, member_id, 1.0, NX_IDENTITY_TRANSFORM);
    if (r == 0 && m.tg_id > 0) {
        // Collected before take_feature_object can replace the tag, so the list holds the tag
        // process_entity left.
        if (is_curve_member(m.header->entity_type)) w.curves.push_back(static_cast<tag_t>(m.tg_id));
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(static_cast<tag_t>(m.tg_id), &type, &subtype);
        print_debug_message("INFO : Adding member Tag %d Type (%d %d) to Group '%s' Tag %d\n",
                            m.tg_id, type, subtype, w.name.c_str(), static_cast<int>(w.group));
        if (type == UF_feature_type) take_feature_object(w, m);
        // The tag is read again from the slot here, because for a feature it is now that of an
        // object and not of the feature.
        w.status =
            report_uf_failure("UF_GROUP_add_member_to_group",
                              UF_GROUP_add_member_to_group(static_cast<tag_t>(m.tg_id), w.group));
    }
    m.header->usage = usage;
}

// Step 11: the placeholder out of the group, then deleted.
void drop_placeholder(Group_Write& w, tag_t placeholder)
{
    // The point is deleted only if it was taken out of the group first; if the removal fails, it
    // stays.
    if (placeholder == NULL_TAG) return;
    w.status = report_uf_failure("UF_GROUP_del_member_from_group",
                                 UF_GROUP_del_member_from_group(placeholder, w.group));
    if (w.status == 0)
        w.status = report_uf_failure("UF_OBJ_delete_object", UF_OBJ_delete_object(placeholder));
}

} // namespace

// Returns -1 when no group is made: bad arguments, an entity that is not a group, no name, or a
// failed creation. *tag is NULL_TAG in those cases if tag itself is not null. Otherwise the group
// stands, and the return value is the last status kept in w.
int wr_group_ug(const char* part_name, GCO_Data* slots, int count, int id, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    if (slots == nullptr || tag == nullptr || id < 0 || id >= count || slots[id].header == nullptr)
        return -1;
    GCO_Data& s = slots[id];
    if (s.header->entity_type != GCO_GROUP || s.entity == nullptr) {
        print_error_message("ERROR: entity %d is type %d - not a GROUP \n", id,
                            static_cast<int>(s.header->entity_type));
        return -1;
    }
    char* name = dup_tag_attribute(slots, id);
    if (name == nullptr) {
        print_error_message("ERROR: gco GROUP (%d) has no name\n", id);
        return -1;
    }
    Group_Write w{part_name, slots, count};
    // The name is copied, cut to NX_GROUP_NAME_MAX characters, before the C string it came from is
    // freed.
    w.name.assign(name, std::min<size_t>(std::strlen(name), NX_GROUP_NAME_MAX));
    std::free(name);
    const int colour = group_colour(slots, id);
    print_info_message("INFO : Processing Group (gco id %d) '%s'\n", id, w.name.c_str());
    set_work_layer_ug(s.header->layer_number);
    const tag_t placeholder = make_group(w, colour);
    if (w.group == NULL_TAG) {
        // Without a group the point would be left in the part as a stray object.
        if (placeholder != NULL_TAG) UF_OBJ_delete_object(placeholder);
        return -1;
    }
    *tag = w.group;
    s.tg_id = static_cast<int32_t>(w.group);
    // Must be in place before the first member is written, as nested groups check the list during
    // the loop below.
    const Group_In_Progress guard(id);
    const auto* group = static_cast<const GCO_Detail*>(s.entity);
    for (int k = 0; group->ents != nullptr && k < group->num_ents; ++k)
        add_member(w, group->ents[k]);
    // A composite needs at least two curves; a group with a single conic gets none.
    if (nx_write_settings.composite_curves_from_groups != 0 && w.curves.size() > 1)
        create_composite_curve_ug(w.curves.data(), static_cast<int>(w.curves.size()));
    if (s.header->visible == GCO_NOT_VISIBLE)
        w.status = report_uf_failure("UF_OBJ_set_blank_status",
                                     UF_OBJ_set_blank_status(w.group, UF_OBJ_BLANKED));
    // The point goes only after the loop, so the group has held it from its creation until the
    // members were added.
    drop_placeholder(w, placeholder);
    return w.status;
}
