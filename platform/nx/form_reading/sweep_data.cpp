// The fixture that gives an SWP104 feature as data (nx_create_feature) the sweep a history
// reader asks back of it (sweep_queries.cpp): the sweeps the creators cannot make (a region, a
// revolution's trim, edges and datum axes among its curves, texts NX left out).
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

// The objects of a list, each of the part, alive (or a consumed face or edge), of the kind accepts
// takes and once; 0 or the status that refuses them.
int take_objects(const tag_t* tags, int count, tag_t part, bool (*accepts)(const Object&),
                 std::vector<tag_t>* out)
{
    if (count < 0 || (count > 0 && tags == nullptr)) return NX_status_bad_value;
    for (int i = 0; i < count; ++i) {
        int status = 0;
        const Object* o = alive_or_consumed(tags[i], &status);
        if (o == nullptr) return status;
        if (!accepts(*o)) return NX_status_wrong_type;
        if (o->part != part || std::find(out->begin(), out->end(), tags[i]) != out->end())
            return NX_status_bad_value;
        out->push_back(tags[i]);
    }
    return 0;
}

// The texts, a null one absent; false for one longer than NX's buffer holds (never read past
// it).
bool take_texts(const char* const (&texts)[NX_SWEEP_TEXT_COUNT], Sweep_Data* d)
{
    d->texts.assign(NX_SWEEP_TEXT_COUNT, std::string());
    for (int k = 0; k < NX_SWEEP_TEXT_COUNT; ++k) {
        if (texts[k] == nullptr) {
            d->absent |= 1 << k;
            continue;
        }
        const size_t length = strnlen(texts[k], static_cast<size_t>(NX_EXPRESSION_TEXT_SIZE));
        if (length > static_cast<size_t>(NX_EXPRESSION_TEXT_MAX)) return false;
        d->texts[k].assign(texts[k], length);
    }
    // The texts the kind has none of are not its absent ones; one given there is refused below.
    const int used = sweep_data_texts(d->kind);
    for (int k = 0; k < NX_SWEEP_TEXT_COUNT; ++k)
        if ((used & (1 << k)) == 0 && texts[k] != nullptr) return false;
    d->absent &= used;
    return true;
}

// The data as the store keeps it; 0 or the status that refuses it.
int take_data(const Nx_Sweep_Data& in, tag_t part, Sweep_Data* d)
{
    d->kind = in.kind;
    if (sweep_data_texts(in.kind) == 0 || !take_texts(in.texts, d)) return NX_status_bad_value;
    if (int s = take_objects(in.profile, in.profile_count, part, sweep_curve_object, &d->profile))
        return s;
    if (int s = take_objects(in.guides, in.guide_count, part, sweep_curve_object, &d->guides))
        return s;
    d->trimmed = in.trimmed != 0;
    if (int s =
            take_objects(in.trim_objects, in.trim_count, part, sweep_trim_object, &d->trim_objects))
        return s;
    d->trim_option = in.trim_option;
    std::copy_n(in.region_point, 3, d->region_point);
    d->region_specified = in.region_specified != 0 ? 1 : 0;
    d->solid_creation = in.solid_creation != 0 ? 1 : 0;
    if (in.kind == NX_SWEEP_DATA_EXTRUDED || in.kind == NX_SWEEP_DATA_REVOLVED) {
        std::copy_n(in.point, 3, d->point);
        std::copy_n(in.direction, 3, d->direction);
    }
    d->kept = true;
    return valid_sweep_data(*d) ? 0 : NX_status_bad_value;
}

} // namespace

int nx_set_sweep_data(tag_t feature, const Nx_Sweep_Data* data)
{
    Call c("nx_set_sweep_data");
    c.in_tag("feature", feature);
    if (data != nullptr) {
        c.in("kind", data->kind).in("profile_count", data->profile_count);
        c.in("guide_count", data->guide_count).in("trimmed", data->trimmed);
        c.in("trim_count", data->trim_count).in("trim_option", data->trim_option);
        for (const char* t : data->texts) c.in_text("text", t);
        c.in("region_point", data->region_point, 3).in("region_specified", data->region_specified);
        c.in("solid_creation", data->solid_creation);
        c.in("point", data->point, 3).in("direction", data->direction, 3);
    }
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f == nullptr) return c.finish(status);
    if (f->text != NX_FEATURE_EXTRUSION || f->model.modelled) return c.finish(NX_status_wrong_type);
    Sweep_Data kept;
    if ((status = take_data(*data, f->part, &kept)) != 0) return c.finish(status);
    f->sweep_data = std::move(kept);
    mark_modified(store(), *f);
    return c.finish(0);
}
