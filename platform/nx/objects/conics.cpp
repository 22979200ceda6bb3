// Arcs and conics of the work part, each in the XY plane of a matrix of the part; made in drawing
// display, they lie on the current drawing.
#include "platform/nx/core/call.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

using namespace nx;

namespace {

// A new object of the type in the work part on the matrix, holding the values; null with the
// status.
Object* create_on_matrix(int type, int subtype, tag_t matrix, const double* values, int count,
                         int* status)
{
    // The checks run from the work part to the matrix before anything is added, so a refused
    // request leaves no half-made object in the part.
    Part* part = find_part(store(), store().work_part);
    if (part == nullptr) return *status = NX_status_no_work_part, nullptr;
    const Object* m = alive_of_type(matrix, NX_matrix_type, status);
    if (m == nullptr) return nullptr;
    // The matrix must belong to the work part itself, since the new object keeps only its tag; one
    // with a negative id is refused in the same way.
    if (m->part != part->tag || m->id < 0) return *status = NX_status_wrong_type, nullptr;
    Object* object = add_object(store(), *part, type, subtype);
    if (object == nullptr) return *status = NX_status_tags_exhausted, nullptr;
    // The values are copied in the order the caller laid them out. The ask calls read them back by
    // position, so both sides must agree on that order.
    object->values.assign(values, values + count);
    // This link is what the ask calls and UF_CSYS_ask_matrix_of_object later report as the
    // object's matrix.
    object->reference = matrix;
    place_on_current_drawing(*part, *object);
    return object;
}

} // namespace

int UF_CURVE_create_arc(const UF_CURVE_arc_s* arc, tag_t* tag)
{
    Call c("UF_CURVE_create_arc");
    // The inputs are journalled ahead of the null check, so the pointer has to be tested here as
    // well before it is read.
    if (arc != nullptr) {
        c.in_tag("matrix", arc->matrix_tag).in("start_angle", arc->start_angle);
        c.in("end_angle", arc->end_angle).in("centre", arc->arc_center, 3);
        c.in("radius", arc->radius);
    }
    if (!c.proceed()) return c.status();
    if (arc == nullptr || tag == nullptr) return c.finish(NX_status_null_argument);
    *tag = NULL_TAG;
    // The order of an arc's values: start angle at 0, end angle at 1, centre at 2 to 4, radius at
    // 5. UF_CURVE_ask_arc_data relies on these positions.
    const double v[arc_value_count] = {arc->start_angle,   arc->end_angle,     arc->arc_center[0],
                                       arc->arc_center[1], arc->arc_center[2], arc->radius};
    // Judged before create_on_matrix, so bad values are reported ahead of a missing work part or a
    // wrong matrix. *tag is NULL_TAG by then and stays so on every later refusal.
    if (!valid_arc(v)) return c.finish(NX_status_bad_value);
    int status = 0;
    const Object* o = create_on_matrix(UF_circle_type, NX_subtype_none, arc->matrix_tag, v,
                                       arc_value_count, &status);
    if (o == nullptr) return c.finish(status);
    *tag = o->tag;
    c.out_tag("arc", *tag);
    return c.finish(0);
}

int UF_CURVE_ask_arc_data(tag_t tag, UF_CURVE_arc_p_t arc)
{
    Call c("UF_CURVE_ask_arc_data");
    c.in_tag("arc", tag);
    if (!c.proceed()) return c.status();
    if (arc == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(tag, UF_circle_type, &status);
    if (o == nullptr) return c.finish(status);
    // Read without a size check, which holds because an arc made here stores arc_value_count
    // values.
    const double* v = o->values.data();
    arc->matrix_tag = o->reference;
    arc->start_angle = v[0];
    arc->end_angle = v[1];
    // The centre is given as stored, next to the matrix it goes with; nothing is transformed on
    // the way out.
    std::copy_n(v + 2, 3, arc->arc_center);
    arc->radius = v[5];
    c.out_tag("matrix", arc->matrix_tag).out("angles", v, 2).out("centre", v + 2, 3);
    c.out("radius", arc->radius);
    return c.finish(0);
}

// Follows the same steps as the arc, but the kind of conic is kept as the object's subtype and not
// among the values, and valid_conic judges the values by that kind.
int UF_CURVE_create_conic(const UF_CURVE_conic_s* conic, tag_t* tag)
{
    Call c("UF_CURVE_create_conic");
    if (conic != nullptr) {
        c.in_tag("matrix", conic->matrix_tag).in("conic_type", conic->conic_type);
        c.in("rotation", conic->rotation_angle).in("start", conic->start_param);
        c.in("end", conic->end_param).in("centre", conic->center, 3);
        c.in("k1", conic->k1).in("k2", conic->k2);
    }
    if (!c.proceed()) return c.status();
    if (conic == nullptr || tag == nullptr) return c.finish(NX_status_null_argument);
    *tag = NULL_TAG;
    // The order of a conic's values: rotation at 0, start and end parameters at 1 and 2, centre at
    // 3 to 5, k1 at 6 and k2 at 7. A change here must be matched in UF_CURVE_ask_conic_data.
    const double v[conic_value_count] = {
        conic->rotation_angle, conic->start_param, conic->end_param, conic->center[0],
        conic->center[1],      conic->center[2],   conic->k1,        conic->k2};
    if (!valid_conic(conic->conic_type, v)) return c.finish(NX_status_bad_value);
    int status = 0;
    const Object* o = create_on_matrix(UF_conic_type, conic->conic_type, conic->matrix_tag, v,
                                       conic_value_count, &status);
    if (o == nullptr) return c.finish(status);
    *tag = o->tag;
    c.out_tag("conic", *tag);
    return c.finish(0);
}

int UF_CURVE_ask_conic_data(tag_t tag, UF_CURVE_conic_p_t conic)
{
    Call c("UF_CURVE_ask_conic_data");
    c.in_tag("conic", tag);
    if (!c.proceed()) return c.status();
    if (conic == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    // The tag must be a conic; an arc is stored under UF_circle_type and gives
    // NX_status_wrong_type.
    const Object* o = alive_of_type(tag, UF_conic_type, &status);
    if (o == nullptr) return c.finish(status);
    const double* v = o->values.data();
    conic->matrix_tag = o->reference;
    conic->conic_type = o->subtype;
    conic->rotation_angle = v[0];
    conic->start_param = v[1];
    conic->end_param = v[2];
    std::copy_n(v + 3, 3, conic->center);
    conic->k1 = v[6];
    conic->k2 = v[7];
    c.out_tag("matrix", o->reference).out("conic_type", o->subtype);
    c.out("values", v, conic_value_count);
    return c.finish(0);
}

// Finds the matrix in one of three ways: a datum plane's frame, a drafting object's frame, or the
// matrix an arc, conic or coordinate system already refers to. The first two may create a matrix
// object, so this query can add to the part.
int UF_CSYS_ask_matrix_of_object(tag_t tag, tag_t* matrix)
{
    Call c("UF_CSYS_ask_matrix_of_object");
    c.in_tag("object", tag);
    if (!c.proceed()) return c.status();
    if (matrix == nullptr) return c.finish(NX_status_null_argument);
    *matrix = NULL_TAG;
    int status = 0;
    // Not const, because the frame helpers may have to record a newly made matrix on the object.
    Object* o = alive(tag, &status);
    if (o == nullptr) return c.finish(status);
    if (o->type == UF_datum_plane_type) {
        // The frame is made at the first request and kept, so later requests give the same matrix.
        // Null means no tag was left for it.
        const Object* m = datum_plane_frame(*o);
        if (m == nullptr) return c.finish(NX_status_tags_exhausted);
        *matrix = m->tag;
        c.out_tag("matrix", *matrix);
        return c.finish(0);
    }
    if (o->type == UF_drafting_entity_type || o->type == UF_dimension_type ||
        is_tabular_section(*o) || is_smart_model_instance(*o)) {
        // The matrix may differ from one request to the next: it is reused only while it still
        // holds the object's plane, and a new one is made otherwise.
        const Object* m = drafting_frame(*o);
        if (m == nullptr) return c.finish(NX_status_tags_exhausted);
        *matrix = m->tag;
        c.out_tag("matrix", *matrix);
        return c.finish(0);
    }
    // Only these three types are answered from the stored reference. Other types are refused here,
    // because their reference need not be a matrix.
    if (o->type != UF_circle_type && o->type != UF_conic_type &&
        o->type != UF_coordinate_system_type)
        return c.finish(NX_status_wrong_type);
    *matrix = o->reference;
    c.out_tag("matrix", *matrix);
    return c.finish(0);
}
