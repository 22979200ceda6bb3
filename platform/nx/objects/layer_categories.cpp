// Layer categories of the work part: a name, a description and the layers they gather.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

// Only alive categories count, so the name of a deleted one can be used again. The comparison is
// exact, and names that differ in case are different names.
bool name_taken(const Part& part, const std::string& name)
{
    for (tag_t tag : part.objects) {
        const Object* o = alive_object(store(), tag);
        if (o != nullptr && o->type == UF_layer_category_type && o->text == name) return true;
    }
    return false;
}

} // namespace

int UF_LAYER_create_category(const char* name, const char* description,
                             const logical layer_mask[NX_LAYER_MAX], tag_t* category)
{
    Call c("UF_LAYER_create_category");
    c.in_text("name", name).in_text("description", description);
    // The mask becomes a list of layer numbers, with layer n at index n - 1: nonzero entries at 0
    // and 4 give layers 1 and 5. Any nonzero value selects. The list comes out ascending and
    // without repeats, and it is built this early so that the call can record it.
    std::vector<int> layers;
    if (layer_mask != nullptr)
        for (int layer = NX_LAYER_MIN; layer <= NX_LAYER_MAX; ++layer)
            if (layer_mask[layer - 1] != 0) layers.push_back(layer);
    c.in("layers", layers.data(), static_cast<int>(layers.size()));
    if (!c.proceed()) return c.status();
    // This has to precede the checks below, which make strings from the texts: a std::string
    // cannot be built from a null pointer.
    if (name == nullptr || description == nullptr || layer_mask == nullptr || category == nullptr)
        return c.finish(NX_status_null_argument);
    *category = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // Texts and layers are checked before anything is added, so a refusal leaves the part
    // unchanged. UF_LAYER_ask_category_info relies on these limits when it copies the texts into
    // fixed buffers.
    if (!valid_layer_category(name, description, layers)) return c.finish(NX_status_bad_value);
    if (name_taken(*part, name)) return c.finish(NX_status_in_use);
    Object* o = add_object(store(), *part, UF_layer_category_type, NX_layer_category_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->text = name;
    o->description = description;
    o->layers = std::move(layers);
    *category = o->tag;
    c.out_tag("category", *category);
    return c.finish(0);
}

int UF_LAYER_ask_category_info(tag_t category, UF_LAYER_category_info_p_t info)
{
    Call c("UF_LAYER_ask_category_info");
    c.in_tag("category", category);
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    // The caller's struct is written once, after the category has been found; on a refusal it
    // keeps its old contents.
    int status = 0;
    const Object* o = alive_of_type(category, UF_layer_category_type, &status);
    if (o == nullptr) return c.finish(status);
    UF_LAYER_category_info_s out;
    // The rules bound both texts by the buffers.
    std::memcpy(out.name, o->text.c_str(), o->text.size() + 1);
    // The extra byte is the terminating zero.
    std::memcpy(out.descr, o->description.c_str(), o->description.size() + 1);
    for (int layer : o->layers) out.layer_mask[layer - 1] = 1;
    *info = out;
    c.out_text("name", info->name).out_text("description", info->descr);
    c.out("layers", o->layers.data(), static_cast<int>(o->layers.size()));
    return c.finish(0);
}
