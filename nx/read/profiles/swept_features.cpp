// NX's older sweeps all have the one feature type "SWP104": only the start of the feature's name
// tells an extrusion from a revolution, a free-form sweep or a tube.
#include "nx/read/profiles/swept_features.h"

#include <cstring>

#include "nx/read/features/suppression_queries.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

enum class Sweep_Kind { extruded, revolved, sweep, cable, other };

bool starts_with(const char* name, const char* prefix)
{
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// The kind the name's start gives, tried in this order.
Sweep_Kind sweep_kind_of(const char* name)
{
    if (name == nullptr) return Sweep_Kind::other;
    if (starts_with(name, NX_EXTRUSION_NAME)) return Sweep_Kind::extruded;
    if (starts_with(name, NX_REVOLUTION_NAME)) return Sweep_Kind::revolved;
    if (starts_with(name, NX_SWEEP_NAME)) return Sweep_Kind::sweep;
    if (starts_with(name, NX_TUBE_NAME)) return Sweep_Kind::cable;
    return Sweep_Kind::other;
}

} // namespace

int get_swept_feature_info(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                           GCO_Data* slots, int capacity, int* next_id, int* prim_ops)
{
    char* name = nullptr;
    if (report_uf_failure("Failure to ask feature name", UF_MODL_ask_feat_name(feature, &name)) !=
        0) {
        UF_free(name);
        name = nullptr;
    }
    int result = FEATURE_READ_FAILED;
    switch (sweep_kind_of(name)) {
    case Sweep_Kind::extruded:
        result = get_extruded_feature_info(feature, layer, idx, feat, count, slots, capacity,
                                           next_id, prim_ops);
        break;
    case Sweep_Kind::revolved:
        result =
            get_revolved_feature_info(feature, layer, idx, feat, count, slots, capacity, next_id);
        break;
    case Sweep_Kind::sweep:
        result = get_sweep_feature_info(feature, layer, idx, feat, count, slots, capacity, next_id);
        break;
    case Sweep_Kind::cable:
        result = get_cable_feature_info(feature, layer, idx, feat, count, slots, capacity, next_id);
        break;
    case Sweep_Kind::other:
        print_debug_message("<FEAT> -   feature (%s) type 'SWP104' not supported\n",
                            name != nullptr ? name : "");
        break;
    }
    UF_free(name);
    return result;
}

int find_datum_axis_object(int count, const tag_t* tags)
{
    if (tags == nullptr) return -1;
    for (int k = 0; k < count; ++k) {
        FEAT_TRACE("<FEAT> - %d ", as_int(tags[k]));
        int type = 0, subtype = 0;
        if (report_uf_failure("Failure from UF_OBJ_ask_type_and_subtype",
                              UF_OBJ_ask_type_and_subtype(tags[k], &type, &subtype)) != 0)
            continue;
        FEAT_TRACE("<FEAT> -    Profile curve %d is of type %d, subtype %d\n", k, type, subtype);
        if (type == UF_datum_axis_type) return k;
    }
    return -1;
}
