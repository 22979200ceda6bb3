// A sketch's dimensions into ZID dimension2 entities: the kind by NX's dimension type, the value
// of its expression, one text block styled from its drafting preferences, and a datum on each
// object it measures, placed by the object's association.
#include <cstdlib>
#include <iterator>

#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/sketches/sketch_entities.h"
#include "nx/read/sketches/sketch_slots.h"
#include "nx/read/sketches/sketches.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Sub-types of the kinds a sketch gives: radial and diameter inner; horizontal, vertical,
// parallel (length) and perpendicular (distance).
constexpr int DIM2_SUB_RADIAL_INNER = 2;
constexpr int DIM2_SUB_DIAMETER_INNER = 3;
constexpr int DIM2_SUB_HORIZONTAL = 0;
constexpr int DIM2_SUB_VERTICAL = 1;
constexpr int DIM2_SUB_PARALLEL = 4;
constexpr int DIM2_SUB_PERPENDICULAR = 5;
// The one text block holds the dimension's value.
constexpr int DIM2_TEXT_DIMENSION_VALUE = 1;
// Sizes the objects array of Nx_Dimension and is also the datum count of each kind for which
// one_datum is false.
constexpr int SKETCH_DIMENSION_OBJECTS = 2;

struct Dimension_Kind {
    int nx_type;
    int dim_type;
    int sub_type;
};

// Radius and diameter share DIM2_RADIAL and differ only in the sub-type, so code that looks at
// dim_type alone, such as the datum type lookup, treats them alike. The angular and perimeter
// kinds have no sub-type to tell apart.
constexpr Dimension_Kind DIMENSION_KINDS[] = {
    {UF_SKET_radius_dim, DIM2_RADIAL, DIM2_SUB_RADIAL_INNER},
    {UF_SKET_diameter_dim, DIM2_RADIAL, DIM2_SUB_DIAMETER_INNER},
    {UF_SKET_horizontal_dim, DIM2_LINEAR, DIM2_SUB_HORIZONTAL},
    {UF_SKET_vertical_dim, DIM2_LINEAR, DIM2_SUB_VERTICAL},
    {UF_SKET_parallel_dim, DIM2_LINEAR, DIM2_SUB_PARALLEL},
    {UF_SKET_perpendicular_dim, DIM2_LINEAR, DIM2_SUB_PERPENDICULAR},
    {UF_SKET_angular_dim, DIM2_ANGULAR, DIM2_SUB_UNDEFINED},
    {UF_SKET_perimeter_dim, DIM2_ARC_LENGTH, DIM2_SUB_UNDEFINED},
};

// The datum type of an object, by the dimension's kind (linear, radial, angular, arc length).
constexpr int DATUM_TYPE_OF_KIND[] = {DATUM_POINT, DATUM_ARC, DATUM_LINE, DATUM_POINT};

// How an association places the datum on its object.
enum class Datum_Place { end_point, centre, tangency };
struct Association {
    int assoc_type;
    Datum_Place place;
};
// An association type absent from this table ends in the warning of place_datum, with the datum's
// type and point zeroed.
constexpr Association ASSOCIATIONS[] = {
    {UF_SKET_end_point, Datum_Place::end_point},
    {UF_SKET_arc_center, Datum_Place::centre},
    {UF_SKET_tangency, Datum_Place::tangency},
};

struct End_Point {
    int modifier;
    int dim_point;
};
constexpr End_Point END_POINTS[] = {
    {UF_SKET_first_end_point, DATUM_END_1},
    {UF_SKET_last_end_point, DATUM_END_2},
};

// What NX gives of one dimension.
struct Nx_Dimension {
    tag_t tag = NULL_TAG;
    int type = 0;
    // Filled as two separate outputs of UF_SKET_read_dimension; the second is looked at only when
    // one_datum is false for the type.
    UF_SKET_dim_object_t objects[SKETCH_DIMENSION_OBJECTS];
    double origin[3] = {0, 0, 0};
    tag_t expression = NULL_TAG;
};

// Where the objects a dimension refers to are found or read.
struct Datum_Context {
    GCO_Data* slots;
    int capacity;
    // A pointer, because finding an object may read it into the next slot and so move the count
    // while the dimension is still being built.
    int* num_ents;
    const Sketch_Geometry_List& geometry;
};

// Decides both how many datums are allocated and whether the second object is traced; the two must
// agree, as datum i is always filled from objects[i].
bool one_datum(int nx_type)
{
    return nx_type == UF_SKET_radius_dim || nx_type == UF_SKET_diameter_dim;
}

void trace_object(int which, const UF_SKET_dim_object_t& o)
{
    FEAT_TRACE("<FEAT> - SKETCH DIMENSION : object%d tag  %d : assoc_type %d (%s) ", which,
               as_int(o.object_tag), o.object_assoc_type,
               sketch_assoc_type_name(o.object_assoc_type));
    // Only an end point's modifier has a name to print; for the other associations the bare number
    // is given.
    if (o.object_assoc_type != UF_SKET_end_point) {
        FEAT_TRACE(" : assoc_mod_value %d \n", o.object_assoc_modifier);
        return;
    }
    const char* name = sketch_end_point_name(o.object_assoc_modifier);
    FEAT_TRACE(" : assoc_mod_value %d (%s) \n", o.object_assoc_modifier,
               name != nullptr ? name : "Unknown");
}

void trace_dimension(const Nx_Dimension& d, const char* text)
{
    FEAT_TRACE("<FEAT> - SKETCH DIMENSION : tag %d : type %d (%s) : dim expression %d (%s) \n",
               as_int(d.tag), d.type, sketch_constraint_type_name(d.type), as_int(d.expression),
               text != nullptr ? text : "");
    trace_object(1, d.objects[0]);
    if (!one_datum(d.type)) trace_object(2, d.objects[1]);
}

// The kind by the NX type; an unlisted type keeps -1, -1 and marks the run's read status.
void set_dimension_kind(GCO_Dimension2* r, int nx_type)
{
    // dim_type must be settled before the datums are filled, since fill_datum takes their type
    // from it.
    for (const Dimension_Kind& k : DIMENSION_KINDS)
        if (k.nx_type == nx_type) {
            r->dim_type = k.dim_type;
            r->sub_type = k.sub_type;
            return;
        }
    // An unlisted type does not stop the read: the record goes on to get its text and datums, and
    // the failure shows only in the message and the run's read status.
    print_error_message("ERROR : Unsupported Sketch Dimension Type %d\n", nx_type);
    run_status.read_status = RUN_STATUS_FAILED;
}

// A block of its own for a single number, matching nvals = 1; null when memory ran out, which
// fill_dimension_record tests once at its end for all five values.
double* one_value(double value)
{
    auto* v = static_cast<double*>(gco_calloc(1, sizeof(double)));
    if (v != nullptr) *v = value;
    return v;
}

// The value, tolerances, text block and empty datums; false when memory ran out.
bool fill_dimension_record(GCO_Dimension2* r, const Nx_Dimension& d, const char* text)
{
    r->picture_number = 0;
    r->nvals = 1;
    r->value_factor = 1.0;
    r->value = one_value(evaluate_parameter_expression(text));
    r->lower_tol_value = one_value(0);
    r->upper_tol_value = one_value(0);
    r->dual_lower_tol_value = one_value(0);
    r->dual_upper_tol_value = one_value(0);
    r->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
    if (r->text == nullptr) return false;
    // The count is raised only once the array exists, so a failed allocation above does not leave
    // a count of 1 beside a null array.
    r->ntext = 1;
    r->text[0] = create_dim2_text(GCO_MODE_EMPTY);
    if (r->text[0] == nullptr) return false;
    r->text[0]->text_type = DIM2_TEXT_DIMENSION_VALUE;
    r->text[0]->origin = {d.origin[0], d.origin[1], d.origin[2]};
    r->associative = DRAFT_YES;
    // A radius dimension gets 1 datum, a horizontal one 2. The loop in dimension_record runs to
    // r->ndatum, so this number also bounds its reads of d.objects.
    const int ndatum = one_datum(d.type) ? 1 : SKETCH_DIMENSION_OBJECTS;
    r->datum = static_cast<GCO_Dim2_Datum**>(gco_calloc(ndatum, sizeof(GCO_Dim2_Datum*)));
    if (r->datum == nullptr) return false;
    r->ndatum = ndatum;
    for (int i = 0; i < ndatum; ++i)
        if ((r->datum[i] = static_cast<GCO_Dim2_Datum*>(gco_calloc(1, sizeof(GCO_Dim2_Datum)))) ==
            nullptr)
            return false;
    // The value allocations are checked late; a null among them still makes the whole record fail,
    // and the caller frees what was built.
    return r->value != nullptr && r->lower_tol_value != nullptr && r->upper_tol_value != nullptr &&
           r->dual_lower_tol_value != nullptr && r->dual_upper_tol_value != nullptr;
}

void place_on_end_point(GCO_Dim2_Datum* datum, int modifier, int nx_type)
{
    // A full or partial circle is measured as an arc, whatever end the modifier names. A
    // horizontal dimension to a circle arrives here with DATUM_POINT from its kind and leaves with
    // DATUM_ARC and no point.
    if (nx_type == UF_circle_type) {
        datum->type = DATUM_ARC;
        datum->dim_point = DATUM_NO_POINT;
        return;
    }
    for (const End_Point& e : END_POINTS)
        if (e.modifier == modifier) {
            datum->dim_point = e.dim_point;
            return;
        }
    print_warn_message("WARNING : Associativity modifier %d - cannot process \n", modifier);
    print_info_message("INFO : - Setting to End 1\n");
    datum->dim_point = DATUM_END_1;
}

// Runs after the type by kind is set, because it may replace it: tangency, a circle's end point
// and an unknown association overwrite the type, while a centre keeps it and sets the point alone.
void place_datum(GCO_Dim2_Datum* datum, const UF_SKET_dim_object_t& o, int nx_type)
{
    for (const Association& a : ASSOCIATIONS) {
        if (a.assoc_type != o.object_assoc_type) continue;
        switch (a.place) {
        case Datum_Place::end_point:
            place_on_end_point(datum, o.object_assoc_modifier, nx_type);
            return;
        case Datum_Place::centre: datum->dim_point = DATUM_NO_POINT; return;
        case Datum_Place::tangency:
            datum->type = DATUM_TANGENT_POINT;
            // NX's modifier is passed on as it is here, not translated through END_POINTS.
            datum->dim_point = o.object_assoc_modifier;
            return;
        }
    }
    print_warn_message("WARNING : Associativity type %d - cannot process \n", o.object_assoc_type);
    datum->type = 0;
    datum->dim_point = 0;
}

// The datum on one object: its gco id (the NX tag when it has none), type and point. 0, or the
// status of the object's type query.
int fill_datum(GCO_Dim2_Datum* datum, const UF_SKET_dim_object_t& o, int dim_type,
               const Datum_Context& c)
{
    datum->picture = 0;
    // Set first as the fallback; it is replaced below only when the lookup gives an id of 0 or
    // more.
    datum->he_id = as_int(o.object_tag);
    int nx_type = 0, nx_subtype = 0;
    if (o.object_tag != NULL_TAG) {
        const int id =
            get_sketch_geometry_gco_id(c.slots, c.capacity, c.num_ents, o.object_tag, c.geometry);
        if (const int s =
                report_uf_failure("Failure to ask object type",
                                  UF_OBJ_ask_type_and_subtype(o.object_tag, &nx_type, &nx_subtype));
            s != 0)
            return s;
        if (id >= 0) datum->he_id = id;
        // The range test keeps a dimension of unlisted type, whose dim_type is -1, from indexing
        // before the table; its datum type then stays 0 from the calloc unless place_datum sets
        // one.
        if (dim_type >= 0 && dim_type < static_cast<int>(std::size(DATUM_TYPE_OF_KIND)))
            datum->type = DATUM_TYPE_OF_KIND[dim_type];
    }
    // Also reached for a null object tag: nx_type is then 0, so the circle case cannot apply and
    // the association alone decides.
    place_datum(datum, o, nx_type);
    return 0;
}

// The record made, styled and given its datums; null with *status on a failure.
GCO_Dimension2* dimension_record(const Nx_Dimension& d, const char* text, const Datum_Context& c,
                                 int* status)
{
    GCO_Dimension2* r = create_dimension2(GCO_DIM2_BLANK_STYLED);
    // The record must be filled before the styling below, which returns without doing anything
    // when text[0] is missing.
    if (r == nullptr || !fill_dimension_record(r, d, text)) {
        free_dimension2(&r);
        *status = sketch_record_not_made();
        return nullptr;
    }
    set_dimension_kind(r, d.type);
    // Reports nothing back: if the preferences cannot be read, the dimension is kept with its text
    // block unstyled.
    set_sketch_dimension_text_ug(r, d.tag);
    // The first datum that fails ends the loop and drops the whole dimension, with that datum's
    // status handed to the caller.
    for (int i = 0; i < r->ndatum; ++i)
        if ((*status = fill_datum(r->datum[i], d.objects[i], r->dim_type, c)) != 0) {
            free_dimension2(&r);
            return nullptr;
        }
    return r;
}

} // namespace

// Leaves the record in the slot at *num_ents without a header and without counting it;
// read_sketch_entity_list does both after a 0 return. *exp_tag is set as soon as NX has given the
// dimension, so it can hold a tag even when a later step fails.
int read_sketch_dimension_ug(tag_t sketch, tag_t dimension, const Sketch_Geometry_List& geometry,
                             GCO_Data* slots, int capacity, int* num_ents, tag_t* exp_tag)
{
    Nx_Dimension d;
    d.tag = dimension;
    if (const int s =
            report_uf_failure("Failure to read sketch dimension",
                              UF_SKET_read_dimension(sketch, dimension, &d.type, &d.objects[0],
                                                     &d.objects[1], d.origin, &d.expression));
        s != 0)
        return s;
    *exp_tag = d.expression;
    char* text = nullptr;
    if (const int s = report_uf_failure("Failure to read expression",
                                        UF_MODL_ask_exp_tag_string(d.expression, &text));
        s != 0)
        return s;
    trace_dimension(d, text);
    int status = 0;
    GCO_Dimension2* r =
        dimension_record(d, text, Datum_Context{slots, capacity, num_ents, geometry}, &status);
    // Freed before the result is tested so that both outcomes release it; the record holds only
    // the number evaluated from the string.
    UF_free(text);
    if (r == nullptr) return status;
    // Checked only now, because resolving the datums may have taken slots; a test made before them
    // could pass and leave no room for the dimension itself.
    if (!sketch_slot_free(capacity, *num_ents, "dimension", dimension)) {
        free_dimension2(&r);
        return SKETCH_NO_ROOM;
    }
    // From here the slot holds the record, so it is no longer freed in this function.
    slots[*num_ents].entity = r;
    if (nx_reader_environment.debug) print_dimension2(r);
    return 0;
}

// On success or a failed member, *ids and *exp_tags are parallel lists of *count entries, in NX's
// order, which the caller releases with std::free. With no dimensions, a failed query or no memory
// for the lists, both are null and the count is 0.
int read_sketch_dimensions_ug(GCO_Data* slots, int capacity, int* num_ents, tag_t sketch,
                              const Sketch_Geometry_List& geometry, int* count, int** ids,
                              tag_t** exp_tags)
{
    *count = 0;
    *ids = nullptr;
    *exp_tags = nullptr;
    tag_t* dimensions = nullptr;
    int n = 0;
    if (const int s = report_uf_failure("Failure to ask sketch dimensions",
                                        UF_SKET_ask_dimensions_of_sketch(sketch, &n, &dimensions));
        s != 0)
        return s;
    if (n <= 0) {
        UF_free(dimensions);
        return 0;
    }
    *ids = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(n)));
    *exp_tags = static_cast<tag_t*>(std::calloc(static_cast<size_t>(n), sizeof(tag_t)));
    if (*ids == nullptr || *exp_tags == nullptr) {
        // Either one may have been allocated; std::free accepts the null of the other.
        std::free(*ids), std::free(*exp_tags);
        *ids = nullptr, *exp_tags = nullptr;
        UF_free(dimensions);
        return sketch_record_not_made();
    }
    // The lambda captures by reference and is used only within the call below, while dimensions is
    // still allocated. Each expression tag goes to the index of its dimension, which keeps the two
    // lists aligned.
    const Sketch_Entity_List list{GCO_DIMENSION2, "sketch dimension", [&](int i, int* next) {
                                      return read_sketch_dimension_ug(sketch, dimensions[i],
                                                                      geometry, slots, capacity,
                                                                      next, &(*exp_tags)[i]);
                                  }};
    // The status is the last member's, so gaps must be looked for in the ids. Of three dimensions
    // with the second failing, starting at slot 40 and with no slots taken by datum objects, the
    // ids are 40, -1, 41 and the status is 0.
    const int status =
        read_sketch_entity_list(slots, capacity, num_ents, dimensions, n, list, *ids);
    // An expression stays only beside a dimension read.
    for (int i = 0; i < n; ++i)
        if ((*ids)[i] < 0) (*exp_tags)[i] = NULL_TAG;
    *count = n;
    UF_free(dimensions);
    return status;
}
