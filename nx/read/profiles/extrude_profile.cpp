// The extrude feature's profile: its section listed (whose rules' output objects are its
// profile references), a sketch among the feature's references read with its curves put end to
// end, else the profile references read into curves with the plane they lie in.
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/sketches.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/profiles/contour_planes.h"
#include "nx/read/profiles/extrude_steps.h"
#include "nx/read/profiles/profile_curves.h"
#include "nx/read/sketches/sketch_slots.h"
#include "nx/read/sketches/sketches.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"

namespace {

// A sketch takes its entities to layer 0.
constexpr int SKETCH_LAYER = 0;

bool is_wireframe_container(int type, int subtype)
{
    return type == UF_smart_container_type && subtype != NX_SMART_FACE_CONTAINER;
}

// The object's type; false (reported) when NX cannot give it.
bool object_type(tag_t object, int* type, int* subtype)
{
    *type = 0, *subtype = 0;
    return report_uf_failure("Failure from UF_OBJ_ask_type_and_subtype",
                             UF_OBJ_ask_type_and_subtype(object, type, subtype)) == 0;
}

// A reference's type, traced; false when NX cannot give it.
bool reference_type(tag_t ref, int* type, int* subtype)
{
    if (!object_type(ref, type, subtype)) return false;
    EXTRUDE_TRACE("<FEAT> - ref_parent %d is of type %d, subtype %d\n", as_int(ref), *type,
                  *subtype);
    return true;
}

// The members of a smart wireframe container, each written with its type.
void list_container_edges(tag_t container)
{
    Nx_Array<tag_t> edges;
    int rules = 0;
    if (report_uf_failure("UF_MODL_ask_smart_wireframe_container",
                          UF_MODL_ask_smart_wireframe_container(container, &rules, &edges.data,
                                                                &edges.count)) != 0)
        return;
    for (int k = 0; k < edges.count && edges.data != nullptr; ++k) {
        int type = 0, subtype = 0;
        object_type(edges.data[k], &type, &subtype);
        write_raw_trace("<FEAT> - edge %d is of type %d, subtype %d\n", as_int(edges.data[k]), type,
                        subtype);
    }
}

// The sketch's curves (conics, strings, pcurves) into the profile, put end to end, and its plane
// as the contour plane.
void take_sketch_curves(Extrude_Read* e, const GCO_Sketch& sketch)
{
    const GCO_Data* slots = e->w.read.slots;
    for (int k = 0; k < sketch.no_of_geoms && sketch.geom_ids != nullptr; ++k) {
        const int id = sketch.geom_ids[k];
        if (id < 0 || id >= *e->w.read.num_ents || slots[id].header == nullptr) continue;
        const int type = slots[id].header->entity_type;
        if (type == GCO_CONIC || type == GCO_STRING || type == GCO_PCURVE)
            e->w.profile.push_back(id);
    }
    if (!e->w.profile.empty())
        order_boundary_curves(e->w.read.slots, e->w.profile.data(),
                              static_cast<int>(e->w.profile.size()));
    for (int k = 0; k < 9; ++k) e->w.cpln[k] = sketch.cpln[k];
}

// The sketch read into the slot at the next id; its slot made a sketch of layer 0, whose layer
// the reader's entities take from here on. False when it cannot be read.
bool read_profile_sketch(Extrude_Read* e, tag_t sketch)
{
    Feature_Read& r = e->w.read;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    const int id = *r.num_ents;
    if (read_sketch_ug(r.slots, r.capacity, r.num_ents, sketch, name) != 0) return false;
    GCO_Data& slot = r.slots[id];
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_SKETCH, SKETCH_LAYER, GCO_REALM_MODEL,
                                       DRAFT_YES, DRAFT_YES, DRAFT_USAGE_NORMAL);
    auto* record = static_cast<GCO_Sketch*>(slot.entity);
    if (slot.header == nullptr || record == nullptr) {
        free_sketch(&record);
        slot.entity = nullptr;
        empty_sketch_slots(r.slots, id, *r.num_ents);
        *r.num_ents = id;
        return false;
    }
    slot.relations = nullptr;
    slot.attributes = nullptr;
    slot.he_id = as_int(sketch);
    slot.tg_id = 0;
    r.layer = SKETCH_LAYER;
    take_sketch_curves(e, *record);
    return true;
}

// A feature reference: its objects listed, the first sketch among them read. True when it gave
// the profile's sketch.
bool sketch_of_feature(Extrude_Read* e, tag_t ref)
{
    const std::string name = feature_name_text(ref, "UF_MODL_ask_feat_name");
    const std::string type = feature_type_text(ref, "UF_MODL_ask_feat_type");
    write_raw_trace("<FEAT> - feature name = '%s', type = '%s'\n", name.c_str(), type.c_str());
    Nx_Array<tag_t> objects;
    if (report_uf_failure("UF_MODL_ask_feat_object",
                          UF_MODL_ask_feat_object(ref, &objects.count, &objects.data)) != 0)
        return false;
    write_raw_trace("<FEAT> - n_objs = %d\n", objects.count);
    for (int k = 0; k < objects.count && objects.data != nullptr; ++k) {
        int t = 0, subtype = 0;
        object_type(objects.data[k], &t, &subtype);
        EXTRUDE_TRACE("<FEAT> - objs tag %d is of type %d, subtype %d\n", as_int(objects.data[k]),
                      t, subtype);
        if (t == UF_sketch_type && subtype == UF_v13_sketch_subtype)
            return read_profile_sketch(e, objects.data[k]);
    }
    return false;
}

// Sketch features among the references give the profile.
void sketch_profile(Extrude_Read* e)
{
    for (tag_t ref : e->refs.tags) {
        int type = 0, subtype = 0;
        if (!reference_type(ref, &type, &subtype) || type != UF_feature_type) continue;
        sketch_of_feature(e, ref);
    }
}

// The references that are profile curves or edges, in their order.
std::vector<tag_t> profile_tags(const Extrude_Read& e)
{
    std::vector<tag_t> tags;
    for (size_t k = 0; k < e.refs.tags.size(); ++k) {
        const tag_t ref = e.refs.tags[k];
        int type = 0, subtype = 0;
        if (reference_type(ref, &type, &subtype) && is_wireframe_container(type, subtype)) {
            write_raw_trace("<FEAT> - UF_smart_container_type\n");
            list_container_edges(ref);
        }
        if (k < e.refs.parents.size() &&
            get_parent_type_from_string(e.refs.parents[k].c_str()) == EXTRUDED_REF)
            tags.push_back(ref);
    }
    return tags;
}

// The profile references read into curves, with the plane they lie in.
void curve_profile(Extrude_Read* e)
{
    std::vector<tag_t> tags = profile_tags(*e);
    if (tags.empty()) return;
    Feature_Read& r = e->w.read;
    read_profile_curves(r.slots, r.capacity, r.num_ents, static_cast<int>(tags.size()), tags.data(),
                        &e->w.profile);
    write_raw_trace("<FEAT> - %d profile curves read into gco, ids are :-\n",
                    static_cast<int>(e->w.profile.size()));
    for (int id : e->w.profile) write_raw_trace("%d ", id);
    write_raw_trace("\n");
    if (get_contour_plane(r.slots, e->w.profile.data(), static_cast<int>(e->w.profile.size()),
                          e->w.cpln) != 0) {
        print_warn_message("<WARNING> - Possible problem determining contour plane, check "
                           "results\n");
        e->w.plane_known = false;
    }
}

// The feature's own references, when the section gave none.
void feature_references(Extrude_Read* e)
{
    Nx_Array<tag_t> parents;
    Nx_Texts texts;
    const int status = UF_MODL_ask_references_of_features(&e->w.read.feature, 1, &parents.data,
                                                          &texts.data, &parents.count);
    texts.count = parents.count;
    if (report_uf_failure("Failure to ask references_of_features", status) != 0) return;
    e->refs.tags = parents.copy();
    e->refs.parents.clear();
    for (int k = 0; k < parents.count; ++k) e->refs.parents.emplace_back(texts.at(k));
}

} // namespace

void read_extrude_section(Extrude_Read* e)
{
    const tag_t section = e->nx.data.section;
    int type = 0, subtype = 0;
    object_type(section, &type, &subtype);
    EXTRUDE_TRACE("<FEAT> - sketch tag %d is type %d, stype %d\n", as_int(section), type, subtype);
    if (is_wireframe_container(type, subtype)) list_container_edges(section);
    dump_section_data(section, &e->refs);
}

void read_extrude_profile(Extrude_Read* e)
{
    if (e->refs.tags.empty()) feature_references(e);
    if (e->refs.tags.empty()) return;
    sketch_profile(e);
    if (e->w.profile.empty()) curve_profile(e);
}
