// What a sketch reader asks of a sketch beside its constraints: its information (name, subtype,
// coordinate system), the features made from it and its members; and the fixture that gives a
// sketch one of the kinds this session never makes (an older sketch, an extracted one).
#include "platform/nx/nx_uf_sket_reading.h"

#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/features/feature_references.h"
#include "platform/nx/features/feature_tools.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstring>

using namespace nx;

namespace {

// The alive sketch of any loaded part, or null with the call finished.
const Object* sketch_of(Call& c, tag_t sketch)
{
    int status = 0;
    const Object* s = alive_of_type(sketch, UF_sketch_type, &status);
    if (s == nullptr) c.finish(status);
    return s;
}

// The sketch's matrix rows (x axis, y axis, origin) as NX's twelve values: x, y, z = x cross y,
// origin.
void csys_values(const Sketch_Data& s, double out[NX_SKET_CSYS_VALUES])
{
    const double* x = s.matrix;
    const double* y = s.matrix + 3;
    std::copy_n(s.matrix, 6, out);
    out[6] = x[1] * y[2] - x[2] * y[1];
    out[7] = x[2] * y[0] - x[0] * y[2];
    out[8] = x[0] * y[1] - x[1] * y[0];
    std::copy_n(s.matrix + 6, 3, out + NX_SKET_CSYS_ORIGIN);
}

bool known_subtype(int subtype)
{
    return subtype == NX_pre_v13_sketch_subtype || subtype == UF_v13_sketch_subtype ||
           subtype == NX_extracted_sketch_subtype;
}

} // namespace

int UF_SKET_ask_sketch_info(tag_t sketch, UF_SKET_info_t* info)
{
    Call c("UF_SKET_ask_sketch_info");
    c.in_tag("sketch", sketch);
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    const Object* s = sketch_of(c, sketch);
    if (s == nullptr) return c.status();
    *info = UF_SKET_info_t{};
    // Names are held to NX_OBJ_NAME_MAX, within the buffer.
    std::strncpy(info->name, s->name.c_str(), sizeof info->name - 1);
    info->subtype = s->subtype;
    csys_values(s->sketch, info->csys);
    c.out_text("name", info->name).out("subtype", info->subtype).out_tag("csys", info->csys_tag);
    c.out("csys_values", info->csys, NX_SKET_CSYS_VALUES);
    return c.finish(0);
}

int UF_SKET_ask_sketch_features(tag_t sketch, uf_list_p_t* features)
{
    Call c("UF_SKET_ask_sketch_features");
    c.in_tag("sketch", sketch);
    if (!c.proceed()) return c.status();
    if (features == nullptr) return c.finish(NX_status_null_argument);
    *features = nullptr;
    const Object* s = sketch_of(c, sketch);
    if (s == nullptr) return c.status();
    std::vector<tag_t> made;
    if (s->reference != NULL_TAG)
        for (const Object* f : alive_features_of_part(s->part)) {
            const std::vector<tag_t> from = input_features(*f);
            if (f->tag != s->reference &&
                std::find(from.begin(), from.end(), s->reference) != from.end())
                made.push_back(f->tag);
        }
    *features = new_object_list(made);
    c.out("count", static_cast<int>(made.size()));
    return c.finish(0);
}

int UF_SKET_ask_geoms_of_sketch(tag_t sketch, int* count, tag_t** geoms)
{
    Call c("UF_SKET_ask_geoms_of_sketch");
    c.in_tag("sketch", sketch);
    if (!c.proceed()) return c.status();
    if (count == nullptr || geoms == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *geoms = nullptr;
    const Object* s = sketch_of(c, sketch);
    if (s == nullptr) return c.status();
    // A member deleted since the last update is no longer the sketch's.
    std::vector<tag_t> alive;
    for (tag_t t : s->sketch.members)
        if (alive_object(store(), t) != nullptr) alive.push_back(t);
    if (!hand_out_tags(alive, geoms)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(alive.size());
    c.out("count", *count);
    return c.finish(0);
}

int nx_set_sketch_subtype(tag_t sketch, int subtype)
{
    Call c("nx_set_sketch_subtype");
    c.in_tag("sketch", sketch).in("subtype", subtype);
    if (!c.proceed()) return c.status();
    if (sketch_of(c, sketch) == nullptr) return c.status();
    if (!known_subtype(subtype)) return c.finish(NX_status_bad_value);
    Object* s = alive_object(store(), sketch);
    s->subtype = subtype;
    mark_modified(store(), *s);
    return c.finish(0);
}
