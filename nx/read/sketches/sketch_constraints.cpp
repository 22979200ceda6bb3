// A sketch's geometric constraints into ZID constraint entities: the ZID type by NX's constraint
// type, and per constrained object its gco id, vertex and help data.
#include <cstdlib>
#include <vector>

#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/sketches.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/sketches/sketch_entities.h"
#include "nx/read/sketches/sketch_slots.h"
#include "nx/read/sketches/sketches.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"

namespace {

// The ZID constraint types the store does not name (CONS_NONE and CONS_FIXED it does).
constexpr int CONS_HORIZONTAL = 2;
// These numbers go into the constraint record as its type, so renumbering one changes the stored
// data and not just a name in this file.
constexpr int CONS_VERTICAL = 3;
constexpr int CONS_PARALLEL = 4;
constexpr int CONS_PERPENDICULAR = 5;
constexpr int CONS_COLLINEAR = 6;
constexpr int CONS_EQUAL_LENGTH = 7;
constexpr int CONS_EQUAL_RADIUS = 8;
constexpr int CONS_CONSTANT_LENGTH = 9;
constexpr int CONS_CONSTANT_ANGLE = 10;
constexpr int CONS_COINCIDENT = 11;
constexpr int CONS_CONCENTRIC = 12;
constexpr int CONS_MIRROR = 13;
constexpr int CONS_POINT_ON_CURVE = 14;
constexpr int CONS_MIDPOINT = 15;
constexpr int CONS_TANGENT = 16;
constexpr int CONS_POINT_ON_STRING = 17;
constexpr int CONS_SLOPE = 18;
constexpr int CONS_UNIFORM_SCALED = 19;
constexpr int CONS_NON_UNIFORM_SCALED = 20;

// ZID constraint types by NX's; every NX type not here is CONS_NONE.
struct Constraint_Kind {
    int nx_type;
    int zid_type;
};
// The first row with the NX type wins, so each NX type needs just one row and the order is free. A
// new constraint type takes a constant above and a row here.
constexpr Constraint_Kind CONSTRAINT_KINDS[] = {
    {UF_SKET_fixed, CONS_FIXED},
    {UF_SKET_horizontal, CONS_HORIZONTAL},
    {UF_SKET_vertical, CONS_VERTICAL},
    {UF_SKET_parallel, CONS_PARALLEL},
    {UF_SKET_perpendicular, CONS_PERPENDICULAR},
    {UF_SKET_collinear, CONS_COLLINEAR},
    {UF_SKET_equal_length, CONS_EQUAL_LENGTH},
    {UF_SKET_equal_radius, CONS_EQUAL_RADIUS},
    {UF_SKET_constant_length, CONS_CONSTANT_LENGTH},
    {UF_SKET_constant_angle, CONS_CONSTANT_ANGLE},
    {UF_SKET_coincident, CONS_COINCIDENT},
    {UF_SKET_concentric, CONS_CONCENTRIC},
    {UF_SKET_mirror, CONS_MIRROR},
    {UF_SKET_point_on_curve, CONS_POINT_ON_CURVE},
    {UF_SKET_midpoint, CONS_MIDPOINT},
    {UF_SKET_tangent, CONS_TANGENT},
    {UF_SKET_point_on_string, CONS_POINT_ON_STRING},
    {UF_SKET_slope, CONS_SLOPE},
    {UF_SKET_uniform_scaled, CONS_UNIFORM_SCALED},
    {UF_SKET_non_uniform_scaled, CONS_NON_UNIFORM_SCALED},
};

// The names of the objects a constraint may hold, by NX type (a solid's by subtype).
struct Object_Name {
    // The NX type in OBJECT_NAMES, but the solid subtype in SOLID_NAMES; object_name picks the
    // table before it compares.
    int type;
    const char* name;
};
constexpr Object_Name OBJECT_NAMES[] = {
    {UF_point_type, "UF_point_type"},   {UF_line_type, "UF_line_type"},
    {UF_circle_type, "UF_circle_type"}, {UF_conic_type, "UF_conic_type"},
    {UF_spline_type, "UF_spline_type"}, {UF_pattern_type, "UF_pattern_type"},
};
constexpr Object_Name SOLID_NAMES[] = {
    {UF_solid_edge_subtype, "UF_solid_type - Edge"},
    {UF_solid_face_subtype, "UF_solid_type - Face"},
};
// Stands for every solid subtype other than edge and face, not for one tested body subtype.
constexpr const char* SOLID_BODY_NAME = "UF_solid_type - Body";

// One constraint as NX returns it. The geoms array is allocated by NX and must be released with
// UF_free, which read_sketch_constraint_ug does once the array has been read.
struct Nx_Constraint {
    tag_t tag = NULL_TAG;
    int type = 0;
    int count = 0;
    UF_SKET_con_geom_t* geoms = nullptr;
};

// For example, UF_SKET_tangent gives 16. An unlisted type is not an error: its constraint is still
// recorded, with its geometries, as CONS_NONE.
int zid_constraint_type(int nx_type)
{
    for (const Constraint_Kind& k : CONSTRAINT_KINDS)
        if (k.nx_type == nx_type) return k.zid_type;
    return CONS_NONE;
}

// The name serves the trace only. An unexpected type gives a warning and "Unknown", and the
// constraint is still read.
const char* object_name(int type, int subtype)
{
    if (type == UF_solid_type) {
        for (const Object_Name& n : SOLID_NAMES)
            if (n.type == subtype) return n.name;
        return SOLID_BODY_NAME;
    }
    for (const Object_Name& n : OBJECT_NAMES)
        if (n.type == type) return n.name;
    print_warn_message("WARNING : Associative object is of type %d - cannot process \n", type);
    return "Unknown";
}

// Each geometry traced with its object's type; 0, or the status of a type query that failed.
int trace_geometries(const Nx_Constraint& k)
{
    // This runs before the record is built, so when a type query fails the whole constraint is
    // given up before any geometry is looked up or read into the block for it.
    for (int i = 0; i < k.count; ++i) {
        const UF_SKET_con_geom_t& g = k.geoms[i];
        FEAT_TRACE("<FEAT> SKETCH CONSTRAINT GEOM : tag %d : vertex type %d (%s) : vertex index "
                   "%d : use_help %d (%s) : help_point : %g %g %g : help_parm %g\n",
                   as_int(g.geom_tag), g.vertex_type, sketch_vertex_type_name(g.vertex_type),
                   g.vertex_index, g.use_help, sketch_help_type_name(g.use_help), g.help_point[0],
                   g.help_point[1], g.help_point[2], g.help_param);
        int type = 0, subtype = 0;
        if (const int s =
                report_uf_failure("Failure to ask object type",
                                  UF_OBJ_ask_type_and_subtype(g.geom_tag, &type, &subtype));
            s != 0)
            return s;
        const char* name = object_name(type, subtype);
        FEAT_TRACE("<FEAT> SKETCH CONSTRAINT GEOMETRY : tag %d : type %d : sub_type %d (%s)\n",
                   as_int(g.geom_tag), type, subtype, name);
    }
    return 0;
}

// One geometry as the neutral model holds it: what NX gives that it knows, 0 for the rest.
Constraint_geometry geometry_record(const UF_SKET_con_geom_t& g, int gco_id, tag_t constraint)
{
    // Value-initialised, so each field not set below stays 0. Bad input is reported but the record
    // is still returned, which keeps the number of records equal to the constraint's count.
    Constraint_geometry r{};
    if (gco_id >= 0) {
        r.geom_id = gco_id;
    } else {
        print_error_message("ERROR : no geometry found for constraint %d\n", as_int(constraint));
    }
    // The range test relies on the NX vertex types being consecutive from no_vertex to
    // anchor_vertex.
    if (g.vertex_type >= UF_SKET_no_vertex && g.vertex_type <= UF_SKET_anchor_vertex) {
        r.vertex_type = g.vertex_type;
        // The index is kept only for a spline's defining point: index 3 stays 3 there, while any
        // other vertex type with index 3 stores 0.
        r.vertex_index = g.vertex_type == UF_SKET_spline_defining_point ? g.vertex_index : 0;
    } else {
        print_error_message("ERROR : Vertex type invalid for constraint %d\n", as_int(constraint));
    }
    // Copied first and replaced below only when the value is none of the three known kinds. At
    // most one of help point and help parameter is filled; the other stays 0.
    r.use_help = g.use_help;
    if (g.use_help == UF_SKET_help_point) {
        for (int k = 0; k < 3; ++k) r.help_point[k] = g.help_point[k];
    } else if (g.use_help == UF_SKET_help_parameter) {
        r.help_parm = g.help_param;
    } else if (g.use_help != UF_SKET_no_help) {
        print_error_message("ERROR : Use help invalid for constraint %d\n", as_int(constraint));
        r.use_help = CONSTRAINT_NO_HELP;
    }
    return r;
}

// The record, each geometry's object found or read into the block; null when memory ran out.
GCO_Constraint* constraint_record(const Nx_Constraint& k, const Sketch_Geometry_List& geometry,
                                  GCO_Data* slots, int capacity, int* num_ents)
{
    std::vector<Constraint_geometry> records;
    std::vector<const Constraint_geometry*> pointers;
    // With the full size reserved, adding records does not move them.
    records.reserve(static_cast<size_t>(k.count));
    for (int i = 0; i < k.count; ++i) {
        // This call may add an object to the block and advance *num_ents, so the constraint's own
        // slot is not known until the loop has ended.
        const int id =
            get_sketch_geometry_gco_id(slots, capacity, num_ents, k.geoms[i].geom_tag, geometry);
        records.push_back(geometry_record(k.geoms[i], id, k.tag));
    }
    // The addresses are taken only after the last record is in place, since a vector that grows
    // would leave earlier pointers dangling.
    for (const Constraint_geometry& r : records) pointers.push_back(&r);
    // The records and the pointer array are local and end with this function.
    return create_gco_constraint(GCO_CONSTRAINT_FULL, zid_constraint_type(k.type), k.count,
                                 pointers.data());
}

} // namespace

// Reads one constraint into the slot at *num_ents. It returns 0, the status of a failed NX query,
// or a code for no memory or no room. Only the slot's entity is set here; the header is not made
// and *num_ents is not advanced for the constraint itself.
int read_sketch_constraint_ug(tag_t sketch, tag_t constraint, const Sketch_Geometry_List& geometry,
                              GCO_Data* slots, int capacity, int* num_ents)
{
    Nx_Constraint k;
    k.tag = constraint;
    if (const int s = report_uf_failure(
            "Failure to read geometric constraint",
            UF_SKET_read_geometric_constraint(sketch, constraint, &k.type, &k.count, &k.geoms));
        s != 0)
        return s;
    FEAT_TRACE("<FEAT> SKETCH CONSTRAINT : tag %d : type %d (%s) : no.of geometries %d\n",
               as_int(constraint), k.type, sketch_constraint_type_name(k.type), k.count);
    // The geometry array already belongs to this function here, so the early return has to free
    // it.
    if (const int s = trace_geometries(k); s != 0) {
        UF_free(k.geoms);
        return s;
    }
    GCO_Constraint* r = constraint_record(k, geometry, slots, capacity, num_ents);
    // Building the record was the last use of the array, so freeing it before the checks covers
    // both failure returns below.
    UF_free(k.geoms);
    if (r == nullptr) return sketch_record_not_made();
    // The room check has to follow constraint_record, which may use up slots. With *num_ents at 40
    // and one geometry object added at 40, the constraint goes to slot 41, and that is the slot to
    // test. A record that finds no room has no owner yet and is freed here.
    if (!sketch_slot_free(capacity, *num_ents, "constraint", constraint)) {
        free_constraint(&r);
        return SKETCH_NO_ROOM;
    }
    // From here on the slot owns the record.
    slots[*num_ents].entity = r;
    if (nx_reader_environment.debug) print_constraint(r);
    return 0;
}

// Reads all constraints of the sketch and gives their gco ids in an array allocated with malloc,
// to be released with free. The count and array are left at 0 and null when the query fails, the
// sketch has no constraints or memory runs out.
int read_sketch_constraints_ug(GCO_Data* slots, int capacity, int* num_ents, tag_t sketch,
                               const Sketch_Geometry_List& geometry, int* count, int** ids)
{
    *count = 0;
    *ids = nullptr;
    tag_t* constraints = nullptr;
    int n = 0;
    if (const int s = report_uf_failure("Failure to ask sketch constraints",
                                        UF_SKET_ask_geo_cons_of_sketch(sketch, &n, &constraints));
        s != 0)
        return s;
    // A sketch without constraints is a success with an empty result.
    if (n <= 0) {
        UF_free(constraints);
        return 0;
    }
    *ids = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(n)));
    if (*ids == nullptr) {
        UF_free(constraints);
        return sketch_record_not_made();
    }
    // The lambda holds references to the locals and parameters, the constraints array among them,
    // so that array may be freed only after the list has been read. The next argument is passed on
    // as the slot count that geometry lookups can advance.
    const Sketch_Entity_List list{GCO_CONSTRAINT, "sketch constraint", [&](int i, int* next) {
                                      return read_sketch_constraint_ug(
                                          sketch, constraints[i], geometry, slots, capacity, next);
                                  }};
    // The status is held back rather than returned at once: the count is set and the tags are
    // freed whatever it is, so after a failure here the caller still receives the array with its n
    // entries.
    const int status =
        read_sketch_entity_list(slots, capacity, num_ents, constraints, n, list, *ids);
    *count = n;
    UF_free(constraints);
    return status;
}
