// A read face's links to the feature primitives that made it: each feature of the face (an
// instance's master in its place) found among the slots, read when no slot holds it yet, and the
// primitives' ids kept on the face as FACE_FEATURE_ATTR for the face feature report.
#include <cstdint>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/bodies/feature_history_calls.h"
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_face_features.h"
#include "runtime/messages.h"
#include "store_ops/operations/feature_attributes.h"

namespace {

constexpr const char* FACE_FEATURE_ATTR_NAME = "FACE_FEATURE_ATTR";
constexpr const char* INSTANCE_FEATURE = "INSTANCE";
constexpr int NOT_FOUND = -1;

// One feature of the face as NX gives it; false (the failure reported) when a request failed.
bool ask_face_feature(uf_list_p_t features, int index, tag_t* looked_for)
{
    tag_t feature = NULL_TAG, master = NULL_TAG;
    char *type = nullptr, *name = nullptr;
    int boolean = 0;
    bool ok = report_uf_failure("Failure to ask face feature list item",
                                UF_MODL_ask_list_item(features, index, &feature)) == 0 &&
              report_uf_failure("Failure to ask feature type",
                                UF_MODL_ask_feat_type(feature, &type)) == 0;
    if (ok && type != nullptr && std::string(type) == INSTANCE_FEATURE)
        ok = report_uf_failure("Failure to ask master feature of INSTANCE",
                               UF_MODL_ask_master(feature, &master)) == 0;
    ok = ok &&
         report_uf_failure("Failure to ask feature name", UF_MODL_ask_feat_name(feature, &name)) ==
             0 &&
         report_uf_failure("Failure to ask feature boolean status",
                           UF_MODL_ask_feature_boolean(feature, &boolean)) == 0;
    if (ok && nx_reader_environment.debug)
        print_debug_message("<FEAT> : Feature %d Tag = %d Type = %s Name = %s Boolean = %d", index,
                            static_cast<int>(feature), type != nullptr ? type : "",
                            name != nullptr ? name : "", boolean);
    UF_free(type);
    UF_free(name);
    *looked_for = master != NULL_TAG ? master : feature;
    return ok;
}

// The first feature primitive of [from, to) made by the feature, or NOT_FOUND.
int find_primitive(const GCO_Data* slots, int from, int to, tag_t feature)
{
    for (int id = from; id < to; ++id)
        if (slots[id].header != nullptr && slots[id].header->entity_type == GCO_PSOL &&
            slots[id].he_id == static_cast<int>(feature))
            return id;
    return NOT_FOUND;
}

// What the face's feature attribute is made from: where the read is going and the ids found.
struct Face_Feature_Read {
    int layer;
    GCO_Data* slots;
    int capacity;
    int* count;
    int colour;
    int* merge_status;
    bool debug;
    std::vector<int32_t> ids;
};

// The primitive of the feature: found in the slots, else read and found among those it added.
void take_primitive(Face_Feature_Read* r, tag_t feature)
{
    int id = find_primitive(r->slots, 0, *r->count, feature);
    if (r->debug) {
        if (id != NOT_FOUND)
            print_message_continuation(" Gco id = %d", id);
        else
            print_message_continuation(" Gco id = NOT FOUND");
    }
    if (id == NOT_FOUND) {
        const int before = *r->count;
        nx_reader_state.single_feature_mode = 1;
        feature_history_calls.read_single_feature(feature, r->layer, r->slots, r->capacity,
                                                  r->count, r->colour, r->merge_status);
        nx_reader_state.single_feature_mode = 0;
        id = find_primitive(r->slots, before, *r->count, feature);
        if (r->debug && id != NOT_FOUND) print_debug_message("<FEAT> : Read Gco id = %d", id);
    }
    if (id > 0) r->ids.push_back(id); // slot 0 is never a feature's primitive
}

// FACE_FEATURE_ATTR on the face, with its debug lines.
void attach_attribute(const Face_Feature_Read& r, int face_gco_id)
{
    print_debug_message("<FEAT> : Adding FACE_FEATURE_ATTR to Face %d", face_gco_id);
    print_debug_message("<FEAT> : ZID Primitive ids :");
    for (const int32_t id : r.ids) print_message_continuation(" %d", static_cast<int>(id));
    print_message_continuation(" \n");
    if (add_named_int_array_attribute(r.slots, face_gco_id, GCO_ATTR_FACE_FEATURES_CODE,
                                      FACE_FEATURE_ATTR_NAME, static_cast<int>(r.ids.size()),
                                      r.ids.data()) != 0)
        print_error_message("ERROR : Adding FACE_FEATURE_ATTR to Face %d\n", face_gco_id);
}

} // namespace

void add_face_feature_attribute_ug(int face_gco_id, tag_t face, int layer, GCO_Data* slots,
                                   int capacity, int* count, int colour, int* merge_status)
{
    Face_Feature_Read r{
        layer, slots, capacity, count, colour, merge_status, nx_reader_environment.debug, {}};
    uf_list_p_t features = nullptr;
    if (report_uf_failure("Failure to ask face features",
                          UF_MODL_ask_face_feats(face, &features)) != 0)
        return;
    int n = 0;
    if (report_uf_failure("Failure to ask face feature count",
                          UF_MODL_ask_list_count(features, &n)) != 0) {
        UF_MODL_delete_list(&features);
        return;
    }
    if (r.debug) {
        print_debug_message("\n");
        print_debug_message("<FEAT> : Face tag %d Features Count %d ", static_cast<int>(face), n);
        print_debug_message("<FEAT> : ===========================================");
    }
    for (int i = 0; i < n; ++i) {
        tag_t feature = NULL_TAG;
        if (!ask_face_feature(features, i, &feature)) {
            UF_MODL_delete_list(&features);
            return;
        }
        take_primitive(&r, feature);
    }
    UF_MODL_delete_list(&features);
    // The attribute serves the face feature report, which only the debugging run makes.
    if (!r.ids.empty() && r.debug) attach_attribute(r, face_gco_id);
}
