// A MIRROR into a transformation primitive whose rows are its mirror plane's origin and axes: the
// plane a plane entity, reused when another feature read it before, else read here (he_id -1).
// The Boolean NX made with the image (its META child) is incorporated: it is not read again.
#include <algorithm>
#include <iterator>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/form_features/transform_features.h"
#include "nx/read/form_features/transform_primitive.h"
#include "nx/read/reader_state.h"
#include "nx/read/surface_records.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"

namespace {

constexpr int NO_SLOT = -1;
constexpr double MIRROR_VALUE = 1.0;
constexpr const char* MIRROR_VALUE_TEXT = "1.000000"; // MIRROR_VALUE printed with "%f"

// What one read works on, and what it found.
struct Mirror_Read {
    tag_t feature;
    int layer;
    GCO_Data* slots;
    int capacity;
    int* num_ents;
    int plane = NO_SLOT; // the plane slot
    int status = 0;      // the last status-returning step's
};

bool is_plane_type(int type)
{
    return type == UF_plane_type || type == UF_datum_plane_type;
}

// The first slot below num_ents holding the plane entity of the tag, or NO_SLOT.
int plane_read_before(const Mirror_Read& r, tag_t plane)
{
    for (int id = 0; id < *r.num_ents; ++id) {
        const GCO_Data& s = r.slots[id];
        if (s.he_id == as_int(plane) && s.header != nullptr && s.header->entity_type == GCO_PLANE &&
            s.entity != nullptr)
            return id;
    }
    return NO_SLOT;
}

// The plane read into slot num_ents, its header invisible when NX has it blanked; NO_SLOT when
// it cannot be read or the block is full.
int read_plane(Mirror_Read* r, tag_t plane)
{
    const int id = *r->num_ents;
    if (id >= r->capacity || ask_plane_data_ug(plane, &r->slots[id]) != 0) {
        print_debug_message("<FEAT> - ERROR - reading mirror plane entity (plane - ug tag %d)\n",
                            as_int(plane));
        return NO_SLOT;
    }
    UF_OBJ_disp_props_t props;
    r->status = report_uf_failure("UF_OBJ_ask_display_properties",
                                  UF_OBJ_ask_display_properties(plane, &props));
    const char visible = props.blank_status == UF_OBJ_BLANKED ? DRAFT_NO : DRAFT_YES;
    GCO_Data& s = r->slots[id];
    s.header = create_entity_header(GCO_HEADER_FULL, GCO_PLANE, r->layer, GCO_REALM_MODEL,
                                    DRAFT_YES, visible, DRAFT_USAGE_SERVING);
    if (s.header == nullptr) {
        remove_gco_entity(r->slots, id);
        s = GCO_Data{};
        return NO_SLOT;
    }
    s.he_id = -1;
    s.tg_id = 0;
    s.relations = nullptr;
    s.attributes = nullptr;
    ++*r->num_ents;
    return id;
}

// One mirror plane reference: its plane slot, reused or read (NO_SLOT when neither).
void take_plane(Mirror_Read* r, tag_t plane)
{
    int type = 0, subtype = 0;
    r->status = report_uf_failure("Failure from UF_OBJ_ask_type_and_subtype",
                                  UF_OBJ_ask_type_and_subtype(plane, &type, &subtype));
    if (r->status != 0 || !is_plane_type(type)) return;
    FEAT_TRACE("<FEAT> - Tag %d is type %d, %d\n", as_int(plane), type, subtype);
    r->plane = plane_read_before(*r, plane);
    if (r->plane != NO_SLOT) {
        FEAT_TRACE("<FEAT> -     plane_id (%d) already read (gco id = %d)\n", as_int(plane),
                   r->plane);
        r->slots[r->plane].header->usage = DRAFT_USAGE_SERVING;
        return;
    }
    r->plane = read_plane(r, plane);
}

// The references' mirror planes; the last one decides.
void take_planes(Mirror_Read* r, const tag_t* parents, const Nx_Texts& names, int count)
{
    for (int k = 0; parents != nullptr && k < count; ++k) {
        FEAT_TRACE("<FEAT> - ref_parents[%d] = %d, name '%s\n", k, as_int(parents[k]), names.at(k));
        if (get_parent_type_from_string(names.at(k)) == MIRROR_PLANE) take_plane(r, parents[k]);
    }
}

// The feature's META child (the Boolean NX made with the image) is incorporated in the mirror.
void mark_meta_child(Feat_struc* feat, int idx, int count)
{
    tag_t meta = NULL_TAG;
    if (has_meta_child(feat[idx].ug_tag, &meta) != 1) return;
    for (int k = idx; k < count; ++k)
        if (feat[k].ug_tag == meta) {
            feat[k].ftype_id = FEAT_NOPROCESS;
            FEAT_TRACE("<FEAT> - Feature '%s' is incoroprated into MIRROR operation\n",
                       feat[k].fname.c_str());
            return;
        }
}

// The primitive's transform: the plane's origin, u and v axes as rows, no translation.
void plane_rows(const GCO_Plane& plane, double matrix[12])
{
    identity_transform(matrix);
    const Vec3 rows[3] = {plane.org, plane.uvec, plane.vvec};
    for (int k = 0; k < 3; ++k) {
        matrix[3 * k] = rows[k].x;
        matrix[3 * k + 1] = rows[k].y;
        matrix[3 * k + 2] = rows[k].z;
    }
}

} // namespace

int read_mirror_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                        GCO_Data* slots, int capacity, int* num_ents)
{
    const bool single = nx_reader_state.single_feature_mode != 0;
    Feat_struc* rec = !single && feat != nullptr && idx >= 0 && idx < count ? &feat[idx] : nullptr;
    if (slots == nullptr || num_ents == nullptr || *num_ents < 0 || (!single && rec == nullptr)) {
        print_error_message("<FEAT> - Error - MIRROR %d read without its record\n",
                            as_int(feature));
        return FEATURE_READ_FAILED;
    }
    Nx_Array<tag_t> parents;
    Nx_Texts names;
    if (UF_MODL_ask_references_of_features(&feature, 1, &parents.data, &names.data,
                                           &parents.count) != 0) {
        print_debug_message("<FEAT> - Error obtaining MIRROR parameters for entity %d\n",
                            as_int(feature));
        return transform_failure_result(rec);
    }
    names.count = parents.count;
    Mirror_Read r{feature, layer, slots, capacity, num_ents};
    uf_list_p_t list = nullptr;
    if (!single) suppress_feature_for_parents(feat, idx, &list);
    take_planes(&r, parents.data, names, parents.count);
    if (!single && unsuppress_feature_after_read(feat, idx, &list) != 0) r.status = -1;
    // Without its plane the mirror has no transform: a primitive would carry a made-up one.
    if (r.plane == NO_SLOT) {
        print_debug_message("<FEAT> - Error - no mirror plane read for MIRROR %d\n",
                            as_int(feature));
        return transform_failure_result(rec);
    }
    FEAT_TRACE("<FEAT> -    creating transform (mirror) prim at gco id %d\n", *num_ents);
    Transform_Primitive t{feature, layer, PTRANSF_MIRROR, MIRROR_VALUE, MIRROR_VALUE_TEXT, {}};
    plane_rows(*static_cast<const GCO_Plane*>(slots[r.plane].entity), t.matrix);
    if (!place_transform_primitive(t, rec, slots, capacity, num_ents))
        return transform_failure_result(rec);
    if (!single) mark_meta_child(feat, idx, count);
    return r.status == 0 ? FEATURE_READ : FEATURE_READ_PARTLY;
}
