// Smart containers (UF_smart_container_type): the faces or edges of the work part's bodies that
// a container's rules collected, kept as given by the fixture (no rule is evaluated), answered
// with the rule count in the order made.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <vector>

using namespace nx;

namespace {

int member_subtype(int container_subtype)
{
    return container_subtype == NX_SMART_FACE_CONTAINER ? UF_solid_face_subtype
                                                        : UF_solid_edge_subtype;
}

// The members, each a face (edge) of a body of the part, alive or consumed by a feature (a
// container names them as they were), once; 0 or the status refusing them.
int take_members(const tag_t* members, int count, int subtype, tag_t part, std::vector<tag_t>* out)
{
    if (count < 0 || (count > 0 && members == nullptr)) return NX_status_bad_value;
    for (int i = 0; i < count; ++i) {
        const Object* o = topology_as_made(store(), members[i]);
        if (o == nullptr)
            return alive_object(store(), members[i]) == nullptr ? NX_status_bad_tag
                                                                : NX_status_wrong_type;
        if (o->subtype != member_subtype(subtype) || o->part != part) return NX_status_wrong_type;
        if (std::find(out->begin(), out->end(), members[i]) != out->end())
            return NX_status_bad_value;
        out->push_back(members[i]);
    }
    return 0;
}

// The shared body of the two queries: the container of the subtype, its rules and members.
int ask_container(const char* name, int subtype, tag_t container, int* rule_count, tag_t** members,
                  int* count)
{
    Call c(name);
    c.in_tag("container", container);
    if (!c.proceed()) return c.status();
    if (rule_count == nullptr || members == nullptr || count == nullptr)
        return c.finish(NX_status_null_argument);
    *rule_count = *count = 0;
    *members = nullptr;
    int status = 0;
    const Object* o = alive_of_type(container, UF_smart_container_type, &status);
    if (o == nullptr) return c.finish(status);
    if (o->subtype != subtype) return c.finish(NX_status_wrong_type);
    if (!hand_out_tags(o->links, members)) return c.finish(NX_status_no_memory);
    *rule_count = o->rule_count;
    *count = static_cast<int>(o->links.size());
    c.out("rule_count", *rule_count).out("count", *count);
    return c.finish(0);
}

} // namespace

int UF_MODL_ask_smart_face_container(tag_t container, int* rule_count, tag_t** faces,
                                     int* face_count)
{
    return ask_container("UF_MODL_ask_smart_face_container", NX_SMART_FACE_CONTAINER, container,
                         rule_count, faces, face_count);
}

int UF_MODL_ask_smart_wireframe_container(tag_t container, int* rule_count, tag_t** edges,
                                          int* edge_count)
{
    return ask_container("UF_MODL_ask_smart_wireframe_container", NX_SMART_WIREFRAME_CONTAINER,
                         container, rule_count, edges, edge_count);
}

int nx_create_smart_container(int subtype, int rule_count, const tag_t* members, int count,
                              tag_t* container)
{
    Call c("nx_create_smart_container");
    c.in("subtype", subtype).in("rule_count", rule_count);
    if (members != nullptr && count > 0)
        c.in("members", reinterpret_cast<const int*>(members), count);
    if (!c.proceed()) return c.status();
    if (container == nullptr) return c.finish(NX_status_null_argument);
    *container = NULL_TAG;
    if ((subtype != NX_SMART_FACE_CONTAINER && subtype != NX_SMART_WIREFRAME_CONTAINER) ||
        rule_count < 0)
        return c.finish(NX_status_bad_value);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    std::vector<tag_t> taken;
    if (const int status = take_members(members, count, subtype, part->tag, &taken); status != 0)
        return c.finish(status);
    Object* o = add_object(store(), *part, UF_smart_container_type, subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->links = std::move(taken);
    o->rule_count = rule_count;
    mark_modified(store(), *o);
    *container = o->tag;
    c.out_tag("container", *container);
    return c.finish(0);
}
