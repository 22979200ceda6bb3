// What a sketch reader asks of a sketch's constraints: its dimensions and geometric constraints
// in creation order, each one as stored (the drafting preferences a dimension was made with are
// drafting/drafting_objects.cpp's).
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <vector>

using namespace nx;

namespace {

// The sketch's constraints of the subtype, in creation order, into a new array (none: null).
int constraints_of(const char* name, tag_t sketch, int subtype, int* count, tag_t** tags)
{
    // The name is that of the public function, so the call is recorded under it and not under this
    // shared helper.
    Call c(name);
    c.in_tag("sketch", sketch);
    if (!c.proceed()) return c.status();
    if (count == nullptr || tags == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *tags = nullptr;
    int status = 0;
    const Object* s = alive_of_type(sketch, UF_sketch_type, &status);
    if (s == nullptr) return c.finish(status);
    std::vector<tag_t> found;
    // Dimensions and geometric constraints sit in one list and are told apart by subtype. Tags
    // that are no longer alive are passed over, and the survivors keep their order.
    for (tag_t t : s->sketch.constraints)
        if (const Object* k = alive_object(store(), t); k != nullptr && k->subtype == subtype)
            found.push_back(t);
    // Finding nothing is a success with count 0 and a null array, and no memory is asked for.
    if (!found.empty()) {
        *tags = static_cast<tag_t*>(allocate(found.size() * sizeof(tag_t)));
        // The count is still 0 here, so it agrees with the null array.
        if (*tags == nullptr) return c.finish(NX_status_no_memory);
        std::copy(found.begin(), found.end(), *tags);
    }
    *count = static_cast<int>(found.size());
    c.out("count", *count);
    return c.finish(0);
}

// A script's `answer:` names the type the call gives.
int answered_type(const Call& c, int stored)
{
    // Without an injected fault, or with one of another kind, the stored type stands. An answer
    // with code 7 makes the reported type 7 whatever the constraint holds.
    const calls::Fault_Entry* f = c.injected();
    return f != nullptr && f->kind == calls::Fault_Kind::answer ? f->code : stored;
}

// The constraint of the sketch with the subtype, else null with the status.
const Object* constraint_of(tag_t sketch, tag_t constraint, int subtype, int* status)
{
    const Object* k = alive_of_type(constraint, NX_sketch_constraint_type, status);
    if (k == nullptr) return nullptr;
    // A constraint of another sketch and one of the other subtype are refused alike, so a
    // geometric constraint's tag passed as a dimension gives the wrong type status.
    if (k->constraint.sketch != sketch || k->subtype != subtype) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    return k;
}

bool two_point_type(int type)
{
    return type == UF_SKET_horizontal_dim || type == UF_SKET_vertical_dim ||
           type == UF_SKET_parallel_dim || type == UF_SKET_perpendicular_dim ||
           type == UF_SKET_angular_dim;
}

// A dimension's two objects. One curve of a distance stands for both its ends; one object of a
// radius, diameter or length leaves the second none.
void dimension_objects(const Sketch_Constraint& k, UF_SKET_dim_object_t* first,
                       UF_SKET_dim_object_t* second)
{
    // Stands in for a missing object, so both results are filled even when the constraint names
    // none.
    const UF_SKET_dim_object_t none{NULL_TAG, UF_SKET_assoc_type_none, 0};
    *first = k.objects.empty() ? none : k.objects[0];
    *second = k.objects.size() > 1 ? k.objects[1] : none;
    if (k.objects.size() == 1 && two_point_type(k.type) && k.type != UF_SKET_angular_dim) {
        *first = {k.objects[0].object_tag, UF_SKET_end_point, UF_SKET_first_end};
        *second = {k.objects[0].object_tag, UF_SKET_end_point, UF_SKET_last_end};
    }
}

} // namespace

int UF_SKET_ask_dimensions_of_sketch(tag_t sketch, int* count, tag_t** dimensions)
{
    return constraints_of("UF_SKET_ask_dimensions_of_sketch", sketch,
                          NX_dimensional_constraint_subtype, count, dimensions);
}

int UF_SKET_ask_geo_cons_of_sketch(tag_t sketch, int* count, tag_t** constraints)
{
    return constraints_of("UF_SKET_ask_geo_cons_of_sketch", sketch, NX_geometric_constraint_subtype,
                          count, constraints);
}

// Nothing is written to the results until the constraint is found, so a refusal leaves them as the
// caller had them.
int UF_SKET_read_dimension(tag_t sketch, tag_t dimension, UF_SKET_con_type_t* type,
                           UF_SKET_dim_object_t* object1, UF_SKET_dim_object_t* object2,
                           double origin[3], tag_t* expression)
{
    Call c("UF_SKET_read_dimension");
    c.in_tag("sketch", sketch).in_tag("dimension", dimension);
    if (!c.proceed()) return c.status();
    if (type == nullptr || object1 == nullptr || object2 == nullptr || origin == nullptr ||
        expression == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* k = constraint_of(sketch, dimension, NX_dimensional_constraint_subtype, &status);
    if (k == nullptr) return c.finish(status);
    *type = answered_type(c, k->constraint.type);
    // Works from the stored type, not from *type: an answered type changes the number reported but
    // not how the objects are laid out.
    dimension_objects(k->constraint, object1, object2);
    std::copy_n(k->constraint.origin, 3, origin);
    *expression = k->constraint.expression;
    c.out("type", *type)
        .out_tag("object1", object1->object_tag)
        .out_tag("object2", object2->object_tag)
        .out_tag("expression", *expression);
    return c.finish(0);
}

// On a refusal after the null checks the count is 0 and the array null, while *type is not
// touched.
int UF_SKET_read_geometric_constraint(tag_t sketch, tag_t constraint, UF_SKET_con_type_t* type,
                                      int* count, UF_SKET_con_geom_t** geoms)
{
    Call c("UF_SKET_read_geometric_constraint");
    c.in_tag("sketch", sketch).in_tag("constraint", constraint);
    if (!c.proceed()) return c.status();
    if (type == nullptr || count == nullptr || geoms == nullptr)
        return c.finish(NX_status_null_argument);
    *count = 0;
    *geoms = nullptr;
    int status = 0;
    const Object* k = constraint_of(sketch, constraint, NX_geometric_constraint_subtype, &status);
    if (k == nullptr) return c.finish(status);
    // A reference into the store, so what the caller receives is a copy in a new block.
    const std::vector<UF_SKET_con_geom_t>& given = k->constraint.geoms;
    // A constraint without geometry gives a null array and count 0, and its type is still
    // reported.
    if (!given.empty()) {
        *geoms = static_cast<UF_SKET_con_geom_t*>(allocate(given.size() * sizeof given[0]));
        if (*geoms == nullptr) return c.finish(NX_status_no_memory);
        std::copy(given.begin(), given.end(), *geoms);
    }
    *type = answered_type(c, k->constraint.type);
    *count = static_cast<int>(given.size());
    c.out("type", *type).out("count", *count);
    return c.finish(0);
}
