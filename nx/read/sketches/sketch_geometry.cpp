// A sketch's geometry: each NX object found in the block (read earlier, by the part's geometry
// pass or another sketch) or read into the next slot as a point, string, conic or pcurve with
// the sketch geometry header; and the expression entities of its dimensions.
#include <cstdlib>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/record_kinds.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/display_props.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/sketches/sketch_slots.h"
#include "nx/read/sketches/sketches.h"
#include "nx/read/wireframe.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

using Slot_Reader = int (*)(tag_t tag, GCO_Data* slot);

// The NX objects a sketch holds as geometry: their ZID kind, log name and data reader.
struct Geometry_Kind {
    int nx_type;
    int zid_type;
    const char* name;
    Slot_Reader reader;
};

const Geometry_Kind GEOMETRY_KINDS[] = {
    {UF_point_type, GCO_POINT, "point", get_point_data},
    {UF_line_type, GCO_STRING, "line", get_line_data},
    {UF_circle_type, GCO_CONIC, "circle", get_arc_data},
    {UF_conic_type, GCO_CONIC, "conic", get_conic_data},
    {UF_spline_type, GCO_PCURVE, "b-curve", get_spline_data},
};

const Geometry_Kind* geometry_kind(int nx_type)
{
    for (const Geometry_Kind& k : GEOMETRY_KINDS)
        if (k.nx_type == nx_type) return &k;
    return nullptr;
}

void warn_not_geometry(int nx_type, int nx_subtype)
{
    // An edge or face in a sketch is not read as geometry here: a constraint that names it
    // reads it as an edge or face through the kernel.
    if (nx_type == UF_solid_type)
        print_warn_message("WARNING : Sketch object is solid type (%d, %d) - cannot process \n",
                           nx_type, nx_subtype);
    else
        print_warn_message("WARNING : Sketch object is of type %d - cannot process \n", nx_type);
}

// The slot's header, identifiers and COLOUR; false when the header could not be made.
bool finish_geometry_slot(GCO_Data* slots, int id, tag_t object, const Geometry_Kind& kind,
                          int layer, int colour)
{
    GCO_Data& slot = slots[id];
    slot.header = create_entity_header(GCO_HEADER_FULL, kind.zid_type, layer, GCO_REALM_MODEL,
                                       DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    if (slot.header == nullptr) return false;
    slot.relations = nullptr;
    slot.attributes = nullptr;
    slot.he_id = std::abs(as_int(object));
    slot.tg_id = 0;
    const int rgb = ug_colour_to_rgb(colour);
    if (rgb >= 0) add_colour_attribute(slots, id, GCO_COLOUR_SOURCE_RGB, rgb);
    log_entity_processed_ug(object, layer, kind.name, id, colour);
    return true;
}

// One object of the sketch into *id: the slot already holding it, or read now; -1 when it is
// not taken. The read's status (0 for one found or not taken).
int take_geometry(GCO_Data* slots, int capacity, int* num_ents, tag_t object, int* id)
{
    int type = 0, subtype = 0, layer = 0, take_it = 0, colour = 0, font = 0, width = 0;
    // Blanked geometry is still the sketch's: the take flag is not asked.
    ask_object_display_props_ug(object, &type, &subtype, &layer, &take_it, &colour, &font, &width);
    const int kind = sketch_object_kind(type, subtype);
    int status = 0;
    *id = kind != 0 ? find_sketch_slot(slots, *num_ents, object, kind) : -1;
    if (*id < 0) {
        status = read_sketch_geometry_object_ug(slots, capacity, num_ents, object, type, subtype,
                                                layer, colour, id);
        if (*id < 0 && status == SKETCH_NOT_TAKEN) status = 0;
    }
    FEAT_TRACE("<FEAT> SKETCH GEOM : gco id %d tag %d : type %d : sub_type %d (%s)\n", *id,
               as_int(object), type, subtype, gco_entity_type_name(kind));
    return status;
}

} // namespace

int sketch_object_kind(int nx_type, int nx_subtype)
{
    if (const Geometry_Kind* k = geometry_kind(nx_type)) return k->zid_type;
    if (nx_type != UF_solid_type) return 0;
    if (nx_subtype == UF_solid_edge_subtype) return GCO_EDGE;
    if (nx_subtype == UF_solid_face_subtype) return GCO_FACE;
    return GCO_BREP;
}

int read_sketch_geometry_object_ug(GCO_Data* slots, int capacity, int* num_ents, tag_t object,
                                   int nx_type, int nx_subtype, int layer, int colour, int* gco_id)
{
    *gco_id = -1;
    const Geometry_Kind* kind = geometry_kind(nx_type);
    if (kind == nullptr) {
        warn_not_geometry(nx_type, nx_subtype);
        return SKETCH_NOT_TAKEN;
    }
    if (slots == nullptr || !sketch_slot_free(capacity, *num_ents, kind->name, object))
        return SKETCH_NO_ROOM;
    const int id = *num_ents;
    // A free slot's content is nobody's: overwritten, never freed; a failed read leaves it empty.
    slots[id] = GCO_Data{};
    const int status = kind->reader(object, &slots[id]);
    if (!finish_geometry_slot(slots, id, object, *kind, layer, colour)) {
        print_error_message("ERROR : no memory for sketch %s NX id %d\n", kind->name,
                            as_int(object));
        run_status.read_status = RUN_STATUS_FAILED;
        empty_sketch_slots(slots, id, id + 1);
        return SKETCH_NOT_MADE;
    }
    *num_ents = id + 1;
    *gco_id = id;
    return status;
}

int read_sketch_geometry_ug(GCO_Data* slots, int capacity, int* num_ents, tag_t sketch, int* count,
                            tag_t** tags, int** ids)
{
    *count = 0;
    *tags = nullptr;
    *ids = nullptr;
    int n = 0;
    const int asked = report_uf_failure("Failure to ask sketch geometry",
                                        UF_SKET_ask_geoms_of_sketch(sketch, &n, tags));
    if (asked != 0 || n < 1) return asked;
    *count = n;
    *ids = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(n)));
    if (*ids == nullptr) {
        print_error_message("ERROR : no memory for the geometry list of sketch %d\n",
                            as_int(sketch));
        run_status.read_status = RUN_STATUS_FAILED;
        return SKETCH_NOT_MADE;
    }
    for (int i = 0; i < n; ++i) (*ids)[i] = -1;
    // A failed read stays the result even when later ones succeed: its slot holds no data.
    int status = 0;
    for (int i = 0; i < n; ++i) {
        const int one = take_geometry(slots, capacity, num_ents, (*tags)[i], &(*ids)[i]);
        if (status == 0) status = one;
        if (one == SKETCH_NO_ROOM || one == SKETCH_NOT_MADE) break;
    }
    return status;
}

int find_sketch_expressions_ug(GCO_Data* slots, int num_ents, int n, const tag_t* exp_tags,
                               int* ids)
{
    for (int i = 0; i < n; ++i) {
        ids[i] = find_sketch_slot(slots, num_ents, exp_tags[i], GCO_EXPRESSION);
        FEAT_TRACE("<FEAT> SKETCH expression tag = %d ZID id = %d\n", as_int(exp_tags[i]), ids[i]);
    }
    return 0;
}
