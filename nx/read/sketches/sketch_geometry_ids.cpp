// The gco id of an object a sketch dimension or constraint refers to: the sketch's own geometry,
// a slot that already holds it, or the object read now (a curve or point as sketch geometry, an
// edge or face of a solid through the kernel).
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/display_props.h"
#include "nx/read/features/feature_faces.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/features/reference_edges.h"
#include "nx/read/sketches/sketch_entities.h"
#include "nx/read/sketches/sketch_slots.h"
#include "nx/read/sketches/sketches.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The face reader's base: the number of slots in use, nothing shared with what was read before.
constexpr int FACE_READ_OWN_BASE = 0;

struct Object_Kind {
    tag_t object;
    int type;
    int subtype;
    int zid;
};

int listed_id(tag_t object, const Sketch_Geometry_List& geometry)
{
    for (int i = 0; geometry.tags != nullptr && geometry.ids != nullptr && i < geometry.count; ++i)
        if (geometry.tags[i] == object && geometry.ids[i] >= 0) return geometry.ids[i];
    return -1;
}

bool sketch_curve_type(int type)
{
    return type == UF_point_type || type == UF_line_type || type == UF_circle_type ||
           type == UF_conic_type || type == UF_spline_type;
}

// An edge or face of a solid read through the kernel, its slot given the header of a sketch's
// object and logged; -1 when the read fails.
int read_solid_topology(GCO_Data* slots, int capacity, int* num_ents, const Object_Kind& k)
{
    int id = -1;
    tag_t object = k.object;
    const bool edge = k.subtype == UF_solid_edge_subtype;
    const int status =
        edge ? get_alive_edge_gco_id(object, slots, capacity, num_ents, &id)
             : get_feature_face_gco_id(&object, slots, num_ents, capacity, &id, FACE_READ_OWN_BASE);
    if (status != 0 || id < 0 || id >= *num_ents) return -1;
    if (!give_sketch_slot_header(&slots[id], k.zid, 0, k.object)) return -1;
    log_entity_processed_ug(k.object, 0, edge ? "edge" : "face", id, 0);
    return id;
}

// The object read into the block now; -1 (warned) for a body or a type no sketch refers to.
int read_referenced_object(GCO_Data* slots, int capacity, int* num_ents, const Object_Kind& k)
{
    if (sketch_curve_type(k.type)) {
        int id = -1;
        const int status = read_sketch_geometry_object_ug(slots, capacity, num_ents, k.object,
                                                          k.type, k.subtype, 0, 0, &id);
        return status == 0 ? id : -1;
    }
    if (k.type == UF_solid_type &&
        (k.subtype == UF_solid_edge_subtype || k.subtype == UF_solid_face_subtype))
        return read_solid_topology(slots, capacity, num_ents, k);
    if (k.type == UF_solid_type) {
        print_warn_message("WARNING : Associative object is a body - cannot process \n");
        return -1;
    }
    print_warn_message("WARNING : Associative object is of type %d - cannot process \n", k.type);
    return -1;
}

} // namespace

int get_sketch_geometry_gco_id(GCO_Data* slots, int capacity, int* num_ents, tag_t object,
                               const Sketch_Geometry_List& geometry)
{
    if (slots == nullptr || num_ents == nullptr || *num_ents < 0 || *num_ents > capacity) return -1;
    Object_Kind k{object, 0, 0, 0};
    if (report_uf_failure("Failure to ask object type",
                          UF_OBJ_ask_type_and_subtype(object, &k.type, &k.subtype)) != 0)
        return -1;
    k.zid = sketch_object_kind(k.type, k.subtype);
    if (const int id = listed_id(object, geometry); id >= 0) return id;
    if (const int id = find_sketch_slot(slots, *num_ents, object, k.zid); id >= 0) return id;
    return read_referenced_object(slots, capacity, num_ents, k);
}
