// Points, lines, matrices and coordinate systems of the work part; points and lines made in
// drawing display lie on the current drawing.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

using namespace nx;

namespace {

// A new object in the work part holding the values; null with the status.
Object* create(int type, const double* values, int count, int* status)
{
    // The work part is kept as a tag and looked up anew on each call, so a tag that finds no part
    // ends here with a status and nothing is added.
    Part* part = find_part(store(), store().work_part);
    if (part == nullptr) {
        *status = NX_status_no_work_part;
        return nullptr;
    }
    // The object joins the part before it holds any values, which is why callers check their
    // values first: a refused value must not leave an empty object behind.
    Object* object = add_object(store(), *part, type, NX_subtype_none);
    if (object == nullptr) {
        *status = NX_status_tags_exhausted;
        return nullptr;
    }
    // The values are copied, so the caller's array may go out of use after the call. The count
    // fixes the layout the ask functions read back: 3 for a point or an origin, 6 for a line, 9
    // for a matrix.
    object->values.assign(values, values + count);
    return object;
}

// The values of an alive object of the type into out; the status.
int ask_values(Call& c, tag_t tag, int type, double* out, int first, int count)
{
    // Each failure goes through c.finish here, while success returns a bare 0. The caller
    // therefore returns a non-zero status as it is, and on success records its outputs and
    // finishes the call itself.
    if (out == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* object = alive_of_type(tag, type, &status);
    if (object == nullptr) return c.finish(status);
    // Nothing compares first + count with the number of values held, so this relies on each object
    // of the type having its full layout. For a line, first 3 and count 3 read values[3] to
    // values[5], the end point.
    std::copy_n(object->values.begin() + first, count, out);
    return 0;
}

// A smart point (nx_uf_gdt.h) lies where its scalars' values put it; a scalar gone leaves the
// coordinate it was made with.
void smart_point_coordinates(const Object& smart, double point[3])
{
    // Each coordinate is settled on its own. With links to two alive scalars, x and y come from
    // those scalars and z from values[2].
    for (int i = 0; i < 3; ++i) {
        const Object* s = i < static_cast<int>(smart.links.size())
                              ? alive_object(store(), smart.links[static_cast<size_t>(i)])
                              : nullptr;
        // A linked object counts as a scalar here only if it holds exactly one value. The fallback
        // indexes smart.values directly, so a smart point must keep its three made coordinates.
        point[i] = s != nullptr && s->values.size() == 1 ? s->values[0]
                                                         : smart.values[static_cast<size_t>(i)];
    }
}

} // namespace

int UF_CURVE_create_point(const double point[3], tag_t* tag)
{
    Call c("UF_CURVE_create_point");
    c.in("point", point, 3);
    if (!c.proceed()) return c.status();
    if (point == nullptr || tag == nullptr) return c.finish(NX_status_null_argument);
    *tag = NULL_TAG;
    // From here on a failure leaves NULL_TAG in *tag, whereas a null argument returns before *tag
    // is written. The check stands before create so that a refused point adds no object.
    if (!finite_values(point, 3)) return c.finish(NX_status_bad_value);
    int status = 0;
    Object* object = create(UF_point_type, point, 3, &status);
    if (object == nullptr) return c.finish(status);
    // create gives an object only after finding the work part, so the part of the new object is
    // dereferenced without a null test.
    place_on_current_drawing(*find_part(store(), object->part), *object);
    *tag = object->tag;
    c.out_tag("point", *tag);
    return c.finish(0);
}

int UF_CURVE_ask_point_data(tag_t tag, double point[3])
{
    Call c("UF_CURVE_ask_point_data");
    c.in_tag("point", tag);
    if (!c.proceed()) return c.status();
    // Smart points are looked for first because ask_values below accepts UF_point_type alone. A
    // tag that is not alive fails this condition too and gets its status from ask_values.
    if (const Object* smart = alive_object(store(), tag);
        smart != nullptr && smart->type == UF_smart_object_type &&
        smart->subtype == NX_smart_point_subtype) {
        // This branch does not pass through ask_values, which makes the null test for plain
        // points, so it needs its own.
        if (point == nullptr) return c.finish(NX_status_null_argument);
        smart_point_coordinates(*smart, point);
    } else if (const int status = ask_values(c, tag, UF_point_type, point, 0, 3); status != 0) {
        return status;
    }
    c.out("point", point, 3);
    return c.finish(0);
}

int UF_CURVE_create_line(const UF_CURVE_line_s* line, tag_t* tag)
{
    Call c("UF_CURVE_create_line");
    // The inputs are recorded before the null check further down, so line must not be dereferenced
    // here without this test.
    c.in("start", line == nullptr ? nullptr : line->start_point, 3);
    c.in("end", line == nullptr ? nullptr : line->end_point, 3);
    if (!c.proceed()) return c.status();
    if (line == nullptr || tag == nullptr) return c.finish(NX_status_null_argument);
    *tag = NULL_TAG;
    // Start in values[0] to values[2], end in values[3] to values[5]. UF_CURVE_ask_line_data reads
    // the two halves back by these offsets.
    double values[6];
    std::copy_n(line->start_point, 3, values);
    std::copy_n(line->end_point, 3, values + 3);
    if (!valid_line(values)) return c.finish(NX_status_bad_value);
    int status = 0;
    Object* object = create(UF_line_type, values, 6, &status);
    if (object == nullptr) return c.finish(status);
    place_on_current_drawing(*find_part(store(), object->part), *object);
    *tag = object->tag;
    c.out_tag("line", *tag);
    return c.finish(0);
}

int UF_CURVE_ask_line_data(tag_t tag, UF_CURVE_line_p_t line)
{
    Call c("UF_CURVE_ask_line_data");
    c.in_tag("line", tag);
    if (!c.proceed()) return c.status();
    if (line == nullptr) return c.finish(NX_status_null_argument);
    // ask_values has already finished the call when it returns a status, so s is returned without
    // a second c.finish.
    if (const int s = ask_values(c, tag, UF_line_type, line->start_point, 0, 3); s != 0) return s;
    // The status can be ignored: the read just above has proved the tag and its type, and
    // end_point is an array inside the record, so it is not null.
    ask_values(c, tag, UF_line_type, line->end_point, 3, 3);
    c.out("start", line->start_point, 3).out("end", line->end_point, 3);
    return c.finish(0);
}

int UF_CSYS_create_matrix(const double values[9], tag_t* tag)
{
    Call c("UF_CSYS_create_matrix");
    c.in("values", values, 9);
    if (!c.proceed()) return c.status();
    if (values == nullptr || tag == nullptr) return c.finish(NX_status_null_argument);
    *tag = NULL_TAG;
    if (!valid_matrix(values)) return c.finish(NX_status_bad_value);
    int status = 0;
    // Unlike points and lines, a matrix is not placed on the current drawing after it is made.
    const Object* object = create(NX_matrix_type, values, 9, &status);
    if (object == nullptr) return c.finish(status);
    *tag = object->tag;
    c.out_tag("matrix", *tag);
    return c.finish(0);
}

int UF_CSYS_ask_matrix_values(tag_t tag, double values[9])
{
    Call c("UF_CSYS_ask_matrix_values");
    c.in_tag("matrix", tag);
    if (!c.proceed()) return c.status();
    if (const int status = ask_values(c, tag, NX_matrix_type, values, 0, 9); status != 0)
        return status;
    c.out("values", values, 9);
    return c.finish(0);
}

int UF_CSYS_create_csys(const double origin[3], tag_t matrix, tag_t* tag)
{
    Call c("UF_CSYS_create_csys");
    c.in("origin", origin, 3).in_tag("matrix", matrix);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || tag == nullptr) return c.finish(NX_status_null_argument);
    *tag = NULL_TAG;
    if (!finite_values(origin, 3)) return c.finish(NX_status_bad_value);
    int status = 0;
    const Object* m = alive_of_type(matrix, NX_matrix_type, &status);
    if (m == nullptr) return c.finish(status);
    // A matrix of another part, or one with a negative id, is refused with the same status as an
    // object of the wrong type, and before create, so no coordinate system is left without its
    // matrix.
    if (m->part != store().work_part || m->id < 0) return c.finish(NX_status_wrong_type);
    Object* object = create(UF_coordinate_system_type, origin, 3, &status);
    if (object == nullptr) return c.finish(status);
    // The coordinate system holds its origin as values and its orientation only as the tag of the
    // matrix. UF_CSYS_ask_csys_info hands back this same tag, not a new matrix.
    object->reference = matrix;
    *tag = object->tag;
    c.out_tag("csys", *tag);
    return c.finish(0);
}

int UF_CSYS_ask_csys_info(tag_t tag, tag_t* matrix, double origin[3])
{
    Call c("UF_CSYS_ask_csys_info");
    c.in_tag("csys", tag);
    if (!c.proceed()) return c.status();
    if (matrix == nullptr) return c.finish(NX_status_null_argument);
    // A null origin is caught inside ask_values, matrix by the line above. Once this read succeeds
    // the object is known to exist, so the lookup below is dereferenced directly. On failure
    // *matrix is left as it was.
    if (const int s = ask_values(c, tag, UF_coordinate_system_type, origin, 0, 3); s != 0) return s;
    *matrix = find_object(store(), tag)->reference;
    c.out_tag("matrix", *matrix).out("origin", origin, 3);
    return c.finish(0);
}
