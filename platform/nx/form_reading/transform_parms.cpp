// What scales and instance sets answer a history reader: a made one's from what applies it (its
// texts through the expressions they name, the origin it was made about), one as data's from
// its fixture (transform_data.cpp).
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/features/wave_model.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/objects/access.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace nx;

namespace {

using Texts = std::vector<std::optional<std::string>>;

// The alive feature of the kind, or null with the call finished (NX_status_wrong_type for one of
// another kind).
Object* feature_of_kind(Call& c, tag_t feature, const char* kind)
{
    int status = 0;
    Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f != nullptr && f->text != kind) f = nullptr, status = NX_status_wrong_type;
    if (f == nullptr) c.finish(status);
    return f;
}

// Each text handed out, a missing one as null; all or none. 0 or NX_status_no_memory.
int hand_out(Call& c, const Texts& texts, char** const* outs)
{
    std::vector<char*> made;
    for (const std::optional<std::string>& t : texts) {
        char* copy = t.has_value() ? allocate_text(*t) : nullptr;
        if (t.has_value() && copy == nullptr) {
            for (char* m : made) UF_free(m);
            return NX_status_no_memory;
        }
        made.push_back(copy);
    }
    for (size_t i = 0; i < made.size(); ++i) {
        *outs[i] = made[i];
        c.out_text("text", made[i]);
    }
    return 0;
}

// A set's texts in its query's order: a made one's through its expressions at the places of its
// texts (-1: none), one as data's as kept.
int set_texts(const Object& f, const std::vector<int>& places, Texts* out)
{
    if (f.model.modelled) {
        for (const int k : places) {
            if (k < 0) {
                out->push_back(std::nullopt);
                continue;
            }
            if (static_cast<size_t>(k) >= f.model.texts.size()) return NX_status_not_found;
            out->push_back(parameter_text(f, f.model.texts[static_cast<size_t>(k)]));
        }
        return 0;
    }
    const Transform_Data& d = f.transform_data;
    if (!d.kept || d.texts.size() != places.size()) return NX_status_not_found;
    for (size_t k = 0; k < d.texts.size(); ++k)
        if ((d.absent & (1 << k)) != 0)
            out->push_back(std::nullopt);
        else
            out->push_back(d.texts[k]);
    return 0;
}

// The shared body of the two set queries.
int iset_call(const char* name, const char* kind, tag_t feature, int edit,
              const std::vector<int>& places, std::vector<char**> outs)
{
    Call c(name);
    c.in_tag("feature", feature).in("edit", edit);
    if (!c.proceed()) return c.status();
    for (char** o : outs)
        if (o == nullptr) return c.finish(NX_status_null_argument);
    for (char** o : outs) *o = nullptr;
    const Object* f = feature_of_kind(c, feature, kind);
    if (f == nullptr) return c.status();
    if (edit != NX_PARMS_EDIT) return c.finish(NX_status_bad_value);
    Texts texts;
    if (const int status = set_texts(*f, places, &texts); status != 0) return c.finish(status);
    return c.finish(hand_out(c, texts, outs.data()));
}

// The made scale's point: a point object at the origin it was made about, of its part but in no
// creation order (never cycled or saved), made when first asked for. Null without tags.
Object* scale_point(Object& f)
{
    Object* p = find_object(store(), f.scale_point);
    if (p == nullptr) {
        const tag_t tag = new_tag();
        if (tag == NULL_TAG) return nullptr;
        p = &store().objects[tag];
        p->tag = tag;
        p->type = UF_point_type;
        p->part = f.part;
        // The range of the objects made when first asked for: its scale's id keeps it apart.
        p->id = datum_plane_matrix_id(f.id);
        p->order = SIZE_MAX;
        f.scale_point = tag;
    }
    p->status = UF_OBJ_ALIVE;
    p->values.assign(f.values.begin(), f.values.end());
    return p;
}

// The scale's answer: type, objects and factors. 0, NX_status_not_found (a scale as data never
// given its data) or NX_status_tags_exhausted.
int scale_data(Object& f, Transform_Data* out)
{
    if (!f.model.modelled) {
        if (!f.transform_data.kept) return NX_status_not_found;
        *out = f.transform_data;
        return 0;
    }
    if (f.model.texts.empty() || f.values.size() != static_cast<size_t>(scale_value_count))
        return NX_status_not_found;
    const Object* point = scale_point(f);
    if (point == nullptr) return NX_status_tags_exhausted;
    out->type = NX_SCALE_UNIFORM;
    out->point = point->tag;
    out->texts = {parameter_text(f, f.model.texts[0]), "", ""};
    return 0;
}

} // namespace

int UF_MODL_ask_scale(tag_t feature, int* type, tag_t* point, tag_t* direction, tag_t* csys,
                      char factors[NX_SCALE_FACTOR_COUNT][NX_SCALE_FACTOR_SIZE])
{
    Call c("UF_MODL_ask_scale");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (type == nullptr || point == nullptr || direction == nullptr || csys == nullptr ||
        factors == nullptr)
        return c.finish(NX_status_null_argument);
    Object* f = feature_of_kind(c, feature, NX_FEATURE_SCALE);
    if (f == nullptr) return c.status();
    Transform_Data d;
    if (const int status = scale_data(*f, &d); status != 0) return c.finish(status);
    if (d.texts.size() != static_cast<size_t>(NX_SCALE_FACTOR_COUNT))
        return c.finish(NX_status_not_found);
    for (const std::string& t : d.texts)
        if (t.size() >= static_cast<size_t>(NX_SCALE_FACTOR_SIZE))
            return c.finish(NX_status_bad_value);
    for (int k = 0; k < NX_SCALE_FACTOR_COUNT; ++k) {
        std::memcpy(factors[k], d.texts[static_cast<size_t>(k)].c_str(),
                    d.texts[static_cast<size_t>(k)].size() + 1);
        c.out_text("factor", factors[k]);
    }
    *type = d.type;
    *point = d.point;
    *direction = d.direction;
    *csys = d.csys;
    c.out("type", *type).out_tag("point", *point).out_tag("direction", *direction);
    c.out_tag("csys", *csys);
    return c.finish(0);
}

int UF_MODL_ask_circular_iset_parms(tag_t feature, int edit, char** radius, char** number,
                                    char** angle)
{
    // A made set's texts: number, angle; it has no radius.
    return iset_call("UF_MODL_ask_circular_iset_parms", NX_FEATURE_CIRCULAR_ISET, feature, edit,
                     {-1, 0, 1}, {radius, number, angle});
}

int UF_MODL_ask_linear_iset_parms(tag_t feature, int edit, char** number_x, char** number_y,
                                  char** offset_x, char** offset_y)
{
    // A made set's texts: number and distance along X, then along Y.
    return iset_call("UF_MODL_ask_linear_iset_parms", NX_FEATURE_LINEAR_ISET, feature, edit,
                     {0, 2, 1, 3}, {number_x, number_y, offset_x, offset_y});
}
