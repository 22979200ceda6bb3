#include "platform/nx/part/qprt_bodies.h"

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/core/kernel_labels.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace nx::qprt {
namespace {

// The one body of the text, of the type; 0 (nothing kept) when the text gives anything else.
int receive_one(const std::string& text, int type, std::string* message)
{
    int n = 0, *bodies = nullptr, ifail = 0;
    const int code = kernel_receive_text(text.data(), text.size(), &n, &bodies, message);
    int body = code == 0 && n == 1 ? bodies[0] : 0;
    int got = 0;
    if (body != 0) ENBYTY(&body, &got, &ifail);
    if (body != 0 && (ifail != 0 || got != type)) body = 0;
    for (int i = 0; code == 0 && i < n; ++i)
        if (bodies[i] != body) DELENT(&bodies[i], &ifail);
    std::free(bodies);
    return body;
}

std::string body_name(int type)
{
    return type == KI_body_solid ? "solid" : "sheet";
}

// The kernel faces (edges) of the body by label, the first in the body's order for a label
// given twice.
int entities_by_label(int definition, int body, int cls, std::map<int, int>* by_label)
{
    std::vector<int> entities;
    if (int ifail = kernel_topology(body, cls, &entities)) return ifail;
    for (int entity : entities) {
        int label = 0;
        if (int ifail = read_label(definition, entity, &label)) return ifail;
        if (label > 0) by_label->emplace(label, entity);
    }
    return 0;
}

struct Body_Labels {
    bool read = false;
    std::map<int, int> faces, edges;
};

// Why a face or edge object does not fit its body: a label the body lacks, or a consumed one's
// label that the body holds.
std::string label_error(const Object& o, const Object& body, bool consumed)
{
    // Appended piece by piece: GCC 12 warns falsely on a literal plus a string.
    std::string text = "@";
    text.append(std::to_string(o.id)).append(consumed ? ": consumed label " : ": no label ");
    text.append(std::to_string(o.label)).append(consumed ? " held by " : " in ");
    return text.append("the body of @").append(std::to_string(body.id));
}

// Each face or edge object gets its kernel entity and joins its body's links; a consumed one
// joins them with none, its label one the body must not hold.
int find_topology(Store& store, Part& part, std::string* error)
{
    std::map<tag_t, Body_Labels> labels;
    int definition = 0;
    for (tag_t t : part.objects) {
        Object& o = store.objects[t];
        if (!is_topology(o)) continue;
        Object& body = store.objects[o.body];
        Body_Labels& b = labels[o.body];
        if (!b.read) {
            if (definition == 0 && label_definition(&definition) != 0) definition = -1;
            if (definition < 0 ||
                entities_by_label(definition, body.kernel_body, KI_class_face, &b.faces) != 0 ||
                entities_by_label(definition, body.kernel_body, KI_class_edge, &b.edges) != 0)
                return *error = "the labels of @" + std::to_string(body.id) + " do not read",
                       NX_status_file_damaged;
            b.read = true;
        }
        const std::map<int, int>& held = o.subtype == UF_solid_face_subtype ? b.faces : b.edges;
        const auto it = held.find(o.label);
        const bool consumed = o.status == NX_OBJ_CONSUMED;
        if (consumed != (it == held.end()))
            return *error = label_error(o, body, consumed), NX_status_file_damaged;
        o.kernel_entity = consumed ? 0 : it->second;
        body.links.push_back(t);
    }
    return 0;
}

} // namespace

int receive_bodies(Store& store, Part& part, const Loaded& loaded, std::string* error)
{
    for (tag_t t : part.objects) {
        Object& o = store.objects[t];
        if (!is_body_record(o)) continue;
        const auto found = loaded.body_types.find(o.id);
        const int type = found == loaded.body_types.end() ? KI_body_sheet : found->second;
        std::string message;
        const int body = receive_one(o.text, type, &message);
        if (body == 0) {
            *error = "the body of " + body_name(type) + " @" + std::to_string(o.id) +
                     " does not read" + (message.empty() ? std::string() : ": " + message);
            return NX_status_file_damaged;
        }
        o.kernel_body = body;
        o.text.clear();
    }
    return find_topology(store, part, error);
}

} // namespace nx::qprt
