// The alive face or edge standing for one a feature consumed, and the edges a feature made: what
// a history reader asks to read the model as it stood before a blend or chamfer.
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <vector>

using namespace nx;

namespace {

// The face (edge) object itself once its body's objects are up to date, when it is alive; a
// script's answer names another; else NULL_TAG. A face or edge whose body went is no longer
// anything's, so it has no alive object either.
int ask_alive(const char* name, tag_t item, Topology kind, tag_t* alive_item)
{
    Call c(name);
    c.in_tag(kind == Topology::face ? "face" : "edge", item);
    if (!c.proceed()) return c.status();
    if (alive_item == nullptr) return c.finish(NX_status_null_argument);
    *alive_item = NULL_TAG;
    Object* o = find_object(store(), item);
    if (o == nullptr) return c.finish(NX_status_bad_tag);
    if (!is_topology(*o) || o->subtype != static_cast<int>(kind))
        return c.finish(NX_status_wrong_type);
    refresh_face_or_edge(*o);
    tag_t answer = o->status == UF_OBJ_ALIVE ? o->tag : NULL_TAG;
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        answer = static_cast<tag_t>(f->code);
    *alive_item = answer;
    c.out_tag("alive", answer);
    return c.finish(0);
}

// The alive edges of the feature's body that it labelled as its own (all of them for a feature
// read as a body that made its body whole), in the body's order.
int made_edges(const Object& f, std::vector<tag_t>* made)
{
    Object* body = alive_object(store(), f.reference);
    const bool whole = !f.model.modelled && nx_feature_makes_body_whole(f.text);
    if (body == nullptr || body->type != UF_solid_type || body->kernel_body == 0 ||
        (!whole && f.model.edge_labels.empty()))
        return 0;
    std::vector<tag_t> all;
    if (int status = body_topology_objects(*body, Topology::edge, &all)) return status;
    const std::vector<int>& labels = f.model.edge_labels;
    for (tag_t t : all)
        if (const Object* o = alive_object(store(), t);
            o != nullptr &&
            (whole || std::find(labels.begin(), labels.end(), o->label) != labels.end()))
            made->push_back(t);
    return 0;
}

} // namespace

int UF_MODL_ask_alive_edge(tag_t edge, tag_t* alive)
{
    return ask_alive("UF_MODL_ask_alive_edge", edge, Topology::edge, alive);
}

int UF_MODL_ask_alive_face(tag_t face, tag_t* alive)
{
    return ask_alive("UF_MODL_ask_alive_face", face, Topology::face, alive);
}

int UF_MODL_ask_feat_edges(tag_t feature, uf_list_s** edges)
{
    Call c("UF_MODL_ask_feat_edges");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (edges == nullptr) return c.finish(NX_status_null_argument);
    *edges = nullptr;
    int status = 0;
    const Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f == nullptr) return c.finish(status);
    std::vector<tag_t> made;
    if ((status = made_edges(*f, &made)) != 0) return c.finish(status);
    *edges = new_object_list(made);
    const std::vector<int> shown(made.begin(), made.end());
    c.out("edges", shown.data(), static_cast<int>(shown.size()));
    return c.finish(0);
}
