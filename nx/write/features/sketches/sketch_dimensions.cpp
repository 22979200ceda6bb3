// Sketch dimensions: each dimension2 of a sketch becomes an NX dimensional constraint on the NX
// objects of its datums, placed at its text (or at points of its datums when it has none), and
// then driven by its ZID expression.
#include <array>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/sketches.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "nx/write/entities/entity_report.h"
#include "nx/write/features/sketches.h"
#include "nx/write/features/sketches/sketch_steps.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_sket.h"
#include "runtime/messages.h"

namespace {

// Linear sub-types: horizontal, vertical, point to point, variable axis (not made), parallel,
// perpendicular. Radial ones: outer and inner radius, outer and inner diameter.
constexpr int LINEAR_SUB_TYPES = 6;
// Position of the perpendicular entry in LINEAR_TYPES, also used by resolve_datums to decide on
// the swap. The two must stay in step.
constexpr int LINEAR_PERPENDICULAR = 5;
constexpr int RADIAL_SUB_TYPES = 4;
// The tangency parameter of a tangent datum runs over this.
constexpr double TANGENCY_RANGE = 100.0;
// The NX type where a sub-type has none.
constexpr int NO_DIMENSION = 0;

// Indexed by sub-type. Sub-types 2 and 4 both become a parallel dimension, and 3 has no NX type.
constexpr int LINEAR_TYPES[LINEAR_SUB_TYPES] = {UF_SKET_horizontal_dim, UF_SKET_vertical_dim,
                                                UF_SKET_parallel_dim,   NO_DIMENSION,
                                                UF_SKET_parallel_dim,   UF_SKET_perpendicular_dim};
constexpr int RADIAL_TYPES[RADIAL_SUB_TYPES] = {UF_SKET_radius_dim, UF_SKET_diameter_dim,
                                                UF_SKET_radius_dim, UF_SKET_diameter_dim};

// The NX type of the dimension, or NO_DIMENSION after its warning.
int nx_dimension_type(const GCO_Dimension2& d)
{
    // The range is tested before either table is read. Linear sub-type 3 passes the range test but
    // finds NO_DIMENSION, so it ends in the same warning as sub-type 9 would.
    switch (d.dim_type) {
    case DIM2_LINEAR:
        if (d.sub_type >= 0 && d.sub_type < LINEAR_SUB_TYPES &&
            LINEAR_TYPES[d.sub_type] != NO_DIMENSION)
            return LINEAR_TYPES[d.sub_type];
        print_warn_message("WARNING : unsupported linear dim sub-type %d \n", d.sub_type);
        return NO_DIMENSION;
    case DIM2_RADIAL:
        if (d.sub_type >= 0 && d.sub_type < RADIAL_SUB_TYPES) return RADIAL_TYPES[d.sub_type];
        print_warn_message("WARNING : unsupported rad-dia dim sub-type %d \n", d.sub_type);
        return NO_DIMENSION;
    case DIM2_ANGULAR: return UF_SKET_angular_dim;
    case DIM2_ARC_LENGTH: return UF_SKET_perimeter_dim;
    default:
        print_warn_message("WARNING : unsupported dimension type %d \n", d.dim_type);
        return NO_DIMENSION;
    }
}

// One datum resolved: the NX object, and the model point it gave when the dimension has no text.
struct Datum_Object {
    UF_SKET_dim_object_t object{};
    // False does not spoil the datum: the association alone is enough to create the dimension. The
    // point matters only to origin_from_datums.
    bool has_point = false;
    std::array<double, 3> point{};
};

// The two failures differ in reach: unresolved costs one dimension, while query_failed ends the
// loop over the sketch's remaining dimensions.
enum class Resolve { ok, unresolved, query_failed };

// The NX kind of the datum's object: edges as arcs or lines by their NX edge type.
Resolve object_kind(const GCO_Data& s, tag_t tag, int* kind)
{
    // An edge is classified by its geometry, because its NX object type would say only that it is
    // an edge. One that is not circular, or whose type query fails, is handled as a line and so by
    // its ends.
    if (s.header->entity_type == GCO_EDGE) {
        int edge_type = 0;
        const int st =
            report_uf_failure("Failure to ask edge type", UF_MODL_ask_edge_type(tag, &edge_type));
        *kind = st == 0 && edge_type == UF_MODL_CIRCULAR_EDGE ? UF_circle_type : UF_line_type;
        return Resolve::ok;
    }
    int subtype = 0;
    if (report_uf_failure("Failure to ask object type",
                          UF_OBJ_ask_type_and_subtype(tag, kind, &subtype)) != 0)
        return Resolve::query_failed;
    return Resolve::ok;
}

// The slot types for which a point is computed from the ZID curve. An edge is not among them, so
// it gives an association but no point.
bool is_curve_slot(const GCO_Data& s)
{
    const int t = s.header->entity_type;
    return t == GCO_CONIC || t == GCO_STRING || t == GCO_PCURVE;
}

// An end of the curve: dim_point 1 the start (modifier 0), else the end (modifier 1).
void end_point_association(GCO_Data* slots, int id, const GCO_Dim2_Datum& d, Datum_Object* r)
{
    // The association is set before any point is sought and stands even if none is found. Each
    // dim_point other than DATUM_END_1 selects the last end.
    r->object.object_assoc_type = UF_SKET_end_point;
    const bool first = d.dim_point == DATUM_END_1;
    r->object.object_assoc_modifier = first ? UF_SKET_first_end : UF_SKET_last_end;
    double ends[6] = {};
    if (is_curve_slot(slots[id]) && curve_end_points(slots, id, ends) == 0) {
        // ends holds the start in elements 0 to 2 and the end in 3 to 5, so the last end is read
        // from offset 3.
        for (int i = 0; i < 3; ++i) r->point[static_cast<size_t>(i)] = ends[(first ? 0 : 3) + i];
        r->has_point = true;
    }
}

// An arc can be measured at a tangency, at its centre or at an end, in that order of test. The
// datum type is tested first because dim_point then holds a curve parameter and not an end code.
void arc_association(GCO_Data* slots, int id, const GCO_Dim2_Datum& d, Datum_Object* r)
{
    if (d.type == DATUM_TANGENT_POINT) {
        r->object.object_assoc_type = UF_SKET_tangency;
        r->object.object_assoc_modifier = d.dim_point;
        // NX gets dim_point unchanged as the modifier, while the ZID curve is evaluated on 0 to 1:
        // a dim_point of 25 gives t = 0.25.
        const double t = d.dim_point / TANGENCY_RANGE;
        r->has_point =
            is_curve_slot(slots[id]) && eval_curve_pts(slots, id, 1, &t, 1, r->point.data()) == 0;
    } else if (d.dim_point == DATUM_NO_POINT) {
        r->object.object_assoc_type = UF_SKET_arc_center;
        r->object.object_assoc_modifier = 0;
        // Only a conic record holds its centre, in vertex. A circular edge still gets the arc
        // centre association, but without a point.
        if (slots[id].header->entity_type == GCO_CONIC) {
            const Vec3& v = static_cast<const GCO_Conic*>(slots[id].entity)->vertex;
            r->point = {v.x, v.y, v.z};
            r->has_point = true;
        }
    } else {
        end_point_association(slots, id, d, r);
    }
}

// Finds the NX object of one datum and how the dimension attaches to it. *r is filled step by
// step, so it may be used only when the result is ok.
Resolve resolve_datum(GCO_Data* slots, int count, int dim_id, const GCO_Dim2_Datum& d,
                      int body_count, const tag_t* bodies, Datum_Object* r)
{
    if (d.he_id <= 0) {
        print_error_message("ERROR : Dimension %d datum has ZID entity unset\n", dim_id);
        return Resolve::unresolved;
    }
    const tag_t tag = sketch_member_tag(slots, count, d.he_id, dim_id, body_count, bodies);
    if (tag == NULL_TAG) {
        print_error_message("ERROR : ZID entity %d has no target id - cannot be used by sketch "
                            "dimension \n",
                            d.he_id);
        return Resolve::unresolved;
    }
    int kind = 0;
    // The NX object decides the association, and the ZID slot decides whether a point can be read.
    // The two can differ, which is why the slot type is tested again before each cast.
    const Resolve k = object_kind(slots[d.he_id], tag, &kind);
    if (k != Resolve::ok) return k;
    r->object.object_tag = tag;
    if (kind == UF_point_type) {
        r->object.object_assoc_type = UF_SKET_end_point;
        r->object.object_assoc_modifier = 0;
        if (slots[d.he_id].header->entity_type == GCO_POINT) {
            const GCO_Point& p = *static_cast<const GCO_Point*>(slots[d.he_id].entity);
            r->point = {p.x, p.y, p.z};
            r->has_point = true;
        }
    } else if (kind == UF_circle_type) {
        arc_association(slots, d.he_id, d, r);
    } else {
        // Everything that is neither a point nor an arc is attached by one of its ends.
        end_point_association(slots, d.he_id, d, r);
    }
    return Resolve::ok;
}

// The origin of a dimension without text, from the points its datums gave.
void origin_from_datums(const std::vector<Datum_Object>& objects, double origin[3])
{
    // The origin is the midpoint of the first two points: (0, 0, 0) and (10, 4, 0) give (5, 2, 0).
    // With two datums of which one has no point, the code does not settle for the other but falls
    // through to the zero origin.
    if (objects.size() >= 2 && objects[0].has_point && objects[1].has_point) {
        print_warn_message("WARNING : Origin calculated from dimension points\n");
        for (size_t i = 0; i < 3; ++i) origin[i] = (objects[0].point[i] + objects[1].point[i]) / 2;
    } else if (objects.size() == 1 && objects[0].has_point) {
        print_warn_message("WARNING : Origin calculated from dimension point\n");
        for (size_t i = 0; i < 3; ++i) origin[i] = objects[0].point[i];
    } else {
        print_warn_message("WARNING : No origin stored for dimension \n");
        for (size_t i = 0; i < 3; ++i) origin[i] = 0.0;
    }
}

// What stays the same for all dimensions of one sketch. It owns nothing: slots and bodies belong
// to the caller and must outlive the loop.
struct Dimension_Job {
    GCO_Data* slots;
    int count;
    int sketch_id;
    tag_t sketch;
    int body_count;
    const tag_t* bodies;
};

// The datums of one dimension; false when one did not resolve (*stop when the type query
// failed, which ends the loop).
bool resolve_datums(const Dimension_Job& j, int dim_id, const GCO_Dimension2& d,
                    std::vector<Datum_Object>* objects, bool* stop)
{
    // The loop goes on after an unresolved datum, so that one run reports each bad datum of the
    // dimension. The empty record is still added, which keeps objects in step with d.datum.
    bool all = true;
    for (int i = 0; i < d.ndatum && d.datum != nullptr; ++i) {
        Datum_Object r;
        const Resolve s =
            d.datum[i] == nullptr
                ? Resolve::unresolved
                : resolve_datum(j.slots, j.count, dim_id, *d.datum[i], j.body_count, j.bodies, &r);
        if (s == Resolve::query_failed) {
            *stop = true;
            return false;
        }
        // The swap below reads d.datum[0] and its slot without a null test. It may do so because
        // all is true only when no datum was null and each one resolved.
        all = all && s == Resolve::ok;
        objects->push_back(r);
    }
    // A perpendicular distance from a point: NX takes the point second.
    if (all && d.dim_type == DIM2_LINEAR && d.sub_type == LINEAR_PERPENDICULAR &&
        objects->size() == 2 && d.datum[0]->he_id > 0 &&
        j.slots[d.datum[0]->he_id].header->entity_type == GCO_POINT)
        std::swap((*objects)[0], (*objects)[1]);
    return all;
}

// One dimension: true when it was created; *status the last call's.
bool create_dimension(const Dimension_Job& j, int index, int dim_id, double char_size, tag_t* tag,
                      int* status, bool* stop)
{
    const GCO_Dimension2* d = dimension2_of(j.slots, j.count, dim_id);
    if (d == nullptr) {
        print_error_message("ERROR : gco id %d is not a dimension2\n", dim_id);
        return false;
    }
    print_sketch_member_line(j.slots, dim_id);
    // A run-wide setting, not restored here, so it still holds after the dimension is done.
    nx_write_run.gco_source_system = GCO_BLOCK_NX;
    // Must come before the create call, which takes its text style from the session's preferences.
    // A failure does not stop the dimension, as the run status has recorded it.
    set_sketch_dim_preferences_ug(j.slots, dim_id, char_size);
    const int type = nx_dimension_type(*d);
    // Left before the datums are resolved, so an unsupported dimension gives its one warning and
    // no datum errors.
    if (type == NO_DIMENSION) return false;
    const bool has_text = d->ntext >= 1 && d->text != nullptr && d->text[0] != nullptr;
    std::vector<Datum_Object> objects;
    if (!resolve_datums(j, dim_id, *d, &objects, stop)) {
        // When *stop is set, the failed type query is the cause and has been reported, so no
        // second message is added.
        if (!*stop)
            print_error_message("ERROR : Dimension not created - failure to get association\n");
        return false;
    }
    double origin[3] = {};
    // A stored text position always wins. Points from the datums are used only when there is no
    // text block.
    if (has_text) {
        const Vec3& o = d->text[0]->origin;
        origin[0] = o.x, origin[1] = o.y, origin[2] = o.z;
    } else {
        origin_from_datums(objects, origin);
    }
    std::vector<UF_SKET_dim_object_t> nx_objects;
    // NX expects its own records side by side in one array, so they are copied out without the
    // points. The order matters, as resolve_datums may have swapped them.
    for (const Datum_Object& o : objects) nx_objects.push_back(o.object);
    tag_t con = NULL_TAG;
    *status = report_uf_failure(
        "Failure to create dimensional constraint",
        UF_SKET_create_dimensional_constraint(j.sketch, type, static_cast<int>(nx_objects.size()),
                                              nx_objects.data(), origin, &con));
    if (*status != 0) return false;
    // From here the dimension exists in NX and counts as created, even if its expression cannot be
    // replaced. That failure goes into *status and the report. The constraint's tag stands in when
    // NX gave no dimension object.
    tag_t object = NULL_TAG;
    *status = replace_dimension_expression_ug(j.slots, j.count, j.sketch_id, j.sketch, index, con,
                                              &object);
    *tag = object != NULL_TAG ? object : con;
    report_entity_write_ug(dim_id, *tag, *status, "Sketch Dimension");
    return true;
}

} // namespace

// Creates the dimensions of an open sketch in stored order. dim_tags may be null, else it must
// hold no_of_dim2s entries. The result is the status of the last dimension that reached NX, or -1
// when id is not a sketch.
int create_sketch_dimensions_ug(GCO_Data* slots, int count, int id, tag_t sketch, int body_count,
                                const tag_t* bodies, double char_size, tag_t* dim_tags)
{
    const GCO_Sketch* sk = sketch_of(slots, count, id);
    if (sk == nullptr) return -1;
    const Dimension_Job job{slots, count, id, sketch, body_count, bodies};
    int status = 0, created = 0;
    bool stop = false;
    // stop is tested ahead of each dimension, so the one that set it is still recorded before the
    // loop ends.
    for (int i = 0; i < sk->no_of_dim2s && sk->dim2_ids != nullptr && !stop; ++i) {
        tag_t tag = NULL_TAG;
        // i is passed along with the id because the ZID expression is found by position in the
        // sketch, not through the dimension.
        if (create_dimension(job, i, sk->dim2_ids[i], char_size, &tag, &status, &stop)) ++created;
        // After a stop the remaining entries are not written, so the caller should pass an array
        // already filled with NULL_TAG, as constrain_open_sketch does.
        if (dim_tags != nullptr) dim_tags[i] = tag;
    }
    // Dimensions skipped after a stop are part of the total: with 5 stored, 2 created and a stop
    // at the third, it prints 2 out of 5.
    print_info_message("INFO : %d Dimensions out of %d successfully created\n", created,
                       sk->no_of_dim2s);
    return status;
}
