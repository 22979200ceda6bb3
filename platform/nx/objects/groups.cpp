// Groups of the work part: their members in the order added, each once; the groups that own an
// object.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>

using namespace nx;

namespace {

// A member must be an alive object of the group's part, neither the part nor the group.
bool valid_member(tag_t member, tag_t part, tag_t group)
{
    // Membership stays within one part. Only the group itself is refused, so two groups may still
    // hold each other, and code that walks nested groups has to cope with such a ring.
    const Object* o = alive_object(store(), member);
    return o != nullptr && o->part == part && o->type != NX_part_type && member != group;
}

// Deletes the group and, depth first, every alive group among its members (each once, however
// the groups nest); the other members stay.
void dissolve(Object& group)
{
    // The status must change before the walk over the members. If A holds B and B holds A,
    // dissolving A reaches B, which then finds A no longer alive and stops; set afterwards, the
    // recursion would not end.
    group.status = NX_OBJ_DELETED;
    mark_modified(store(), group);
    for (const tag_t t : group.links)
        if (Object* m = alive_object(store(), t); m != nullptr && m->type == UF_group_type)
            dissolve(*m);
}

// The alive groups of the object's part whose members hold it, in creation order.
std::vector<tag_t> owning_groups(const Object& object)
{
    std::vector<tag_t> owners;
    Part* part = find_part(store(), object.part);
    if (part == nullptr) return owners;
    // Only direct membership counts. For an object in G1, with G1 itself in G2, the answer is G1
    // alone. Every group of the part is searched, so the cost grows with all their member lists.
    for (tag_t t : objects_of_type(*part, UF_group_type, NX_group_subtype, false)) {
        const Object* g = alive_object(store(), t);
        if (g != nullptr && g->tag != object.tag &&
            std::find(g->links.begin(), g->links.end(), object.tag) != g->links.end())
            owners.push_back(t);
    }
    return owners;
}

} // namespace

int UF_GROUP_create_group(const tag_t members[], int count, tag_t* group)
{
    Call c("UF_GROUP_create_group");
    c.in("count", count);
    if (members != nullptr && count > 0)
        for (int i = 0; i < count; ++i) c.in_tag("member", members[i]);
    if (!c.proceed()) return c.status();
    // A null array is accepted with a count of 0, which makes an empty group. A negative count
    // passes this test and is refused below as a bad value.
    if (group == nullptr || (count > 0 && members == nullptr))
        return c.finish(NX_status_null_argument);
    *group = NULL_TAG;
    if (count < 0) return c.finish(NX_status_bad_value);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // The list is complete and checked before the object is added, so one bad member leaves no
    // half-made group behind. No group tag exists yet, hence NULL_TAG in the check.
    std::vector<tag_t> list;
    for (int i = 0; i < count; ++i) {
        if (!valid_member(members[i], part->tag, NULL_TAG)) return c.finish(NX_status_bad_tag);
        // A repeated tag is dropped without an error and the first place counts: A, B, A gives A,
        // B.
        if (std::find(list.begin(), list.end(), members[i]) == list.end())
            list.push_back(members[i]);
    }
    Object* o = add_object(store(), *part, UF_group_type, NX_group_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->links = std::move(list);
    *group = o->tag;
    c.out_tag("group", *group);
    return c.finish(0);
}

int UF_GROUP_add_member_to_group(tag_t member, tag_t group)
{
    Call c("UF_GROUP_add_member_to_group");
    c.in_tag("member", member).in_tag("group", group);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* g = alive_of_type(group, UF_group_type, &status);
    if (g == nullptr) return c.finish(status);
    // The member is checked against the group's own part, which need not be the work part.
    if (!valid_member(member, g->part, group)) return c.finish(NX_status_bad_tag);
    // Adding a member twice succeeds but neither repeats it nor marks the group modified.
    if (std::find(g->links.begin(), g->links.end(), member) == g->links.end()) {
        g->links.push_back(member);
        mark_modified(store(), *g);
    }
    return c.finish(0);
}

int UF_GROUP_del_member_from_group(tag_t member, tag_t group)
{
    Call c("UF_GROUP_del_member_from_group");
    c.in_tag("member", member).in_tag("group", group);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* g = alive_of_type(group, UF_group_type, &status);
    if (g == nullptr) return c.finish(status);
    // The member is looked up by tag alone, without asking whether it is alive, so the tag of a
    // deleted object can still be taken out. One erase is enough, since adding keeps each tag
    // single.
    const auto it = std::find(g->links.begin(), g->links.end(), member);
    if (it == g->links.end()) return c.finish(NX_status_not_found);
    g->links.erase(it);
    mark_modified(store(), *g);
    return c.finish(0);
}

int UF_GROUP_ask_group_data(tag_t group, tag_t** members, int* count)
{
    Call c("UF_GROUP_ask_group_data");
    c.in_tag("group", group);
    if (!c.proceed()) return c.status();
    if (members == nullptr || count == nullptr) return c.finish(NX_status_null_argument);
    *members = nullptr;
    *count = 0;
    int status = 0;
    const Object* g = alive_of_type(group, UF_group_type, &status);
    if (g == nullptr) return c.finish(status);
    // Deleting an object does not take its tag out of the groups that hold it, so dead members are
    // left out here. The stored list stays as it is, and *count can be smaller than its length.
    std::vector<tag_t> alive;
    for (tag_t t : g->links)
        if (alive_object(store(), t) != nullptr) alive.push_back(t);
    // The count is written only after the array has been handed out, so a failure leaves null and
    // 0 with the caller.
    if (!hand_out_tags(alive, members)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(alive.size());
    c.out("count", *count);
    return c.finish(0);
}

int UF_GROUP_ungroup_all(tag_t group)
{
    Call c("UF_GROUP_ungroup_all");
    c.in_tag("group", group);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* g = alive_of_type(group, UF_group_type, &status);
    if (g == nullptr) return c.finish(status);
    // This deletes the groups nested inside as well, not just this one; a member that is not a
    // group stays in the part.
    dissolve(*g);
    return c.finish(0);
}

int UF_GROUP_ask_group_of_tag(tag_t object, tag_t* group)
{
    Call c("UF_GROUP_ask_group_of_tag");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (group == nullptr) return c.finish(NX_status_null_argument);
    *group = NULL_TAG;
    int status = 0;
    const Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    const std::vector<tag_t> owners = owning_groups(*o);
    // With several owners the first created wins. An object in no group is not an error: the
    // status is 0 and the tag stays NULL_TAG. UF_GROUP_ask_all_owning_groups gives the whole list.
    if (!owners.empty()) *group = owners.front();
    c.out_tag("group", *group);
    return c.finish(0);
}

int UF_GROUP_ask_all_owning_groups(tag_t object, int* count, tag_t** groups)
{
    Call c("UF_GROUP_ask_all_owning_groups");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (count == nullptr || groups == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *groups = nullptr;
    int status = 0;
    const Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    // The order is that of owning_groups, so the first entry equals the answer of
    // UF_GROUP_ask_group_of_tag. Without owners the call still succeeds, with a count of 0.
    const std::vector<tag_t> owners = owning_groups(*o);
    if (!hand_out_tags(owners, groups)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(owners.size());
    c.out("count", *count);
    return c.finish(0);
}
