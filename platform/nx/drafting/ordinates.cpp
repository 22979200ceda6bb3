// Ordinate origins, margins and dimensions, and what a dimension was made with. A margin refers
// to its origin and an ordinate dimension to its margin (Object::reference), so neither can be
// deleted from under what hangs on it: UF_OBJ_delete_object answers NX_status_in_use until the
// dimensions and margins on it are gone.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/dimension_measures.h"
#include "platform/nx/drafting/dimension_objects.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace nx;

namespace {

// An ordinate origin has the type of a dimension, so only the subtype tells the two apart.
bool ordinate_origin(const Object& o)
{
    return o.type == UF_dimension_type && o.subtype == UF_dim_ordinate_origin_subtype;
}

// Made by one of the calls here or in dimensions.cpp: a dimension or ordinate origin with the
// association records it was made with (one from loose pieces, or a PMI object, keeps none).
bool associative(const Object& o)
{
    // The two ask calls below rest on this: an object without records is refused as the wrong
    // type, even when it is a dimension.
    return o.type == UF_dimension_type && !o.drafting.associations.empty();
}

bool margin_type_known(int type)
{
    return type == NX_ORD_MARGIN_HORIZONTAL || type == NX_ORD_MARGIN_VERTICAL;
}

// Gives 0 or NX_status_bad_value. Quadrants run from 1 to NX_ORD_POS_QUAD_MAX, so 0 is refused,
// and NX_ORD_INHERIT_VIEW is the one inherit value taken.
int check_origin_flags(int pos_quad, int inherit, int display)
{
    if (pos_quad < 1 || pos_quad > NX_ORD_POS_QUAD_MAX) return NX_status_bad_value;
    if (inherit != NX_ORD_INHERIT_VIEW) return NX_status_bad_value;
    return display == NX_ORD_DISPLAY_ORIGIN || display == NX_ORD_HIDE_ORIGIN ? 0
                                                                             : NX_status_bad_value;
}

// A new drafting object of the work part, placed, or null with the call finished.
Object* add_placed(Call& c, Part& part, int type, int subtype)
{
    Object* o = add_object(store(), part, type, subtype);
    // The comma finishes the call and then yields null, so callers just return c.status().
    if (o == nullptr) return c.finish(NX_status_tags_exhausted), nullptr;
    place_drafting_object(part, *o);
    return o;
}

// The margin of the work part, alive, of the margin type, or null with the status.
const Object* margin_of(const Part& part, tag_t margin, int margin_type, int* status)
{
    // A tag that is not alive keeps the status alive() gave it; the later checks set their own.
    const Object* m = alive(margin, status);
    if (m == nullptr) return nullptr;
    *status = NX_status_wrong_type;
    if (m->type != NX_ordinate_margin_type || m->part != part.tag) return nullptr;
    // Separates a margin type that does not exist (bad value) from one that exists but is not this
    // margin's (wrong type).
    if (!margin_type_known(margin_type)) {
        *status = NX_status_bad_value;
        return nullptr;
    }
    // Asking for a horizontal margin as vertical ends here, with the NX_status_wrong_type set
    // above still in place.
    if (m->drafting.margin_type != margin_type) return nullptr;
    *status = 0;
    return m;
}

// Holds the caller's pointers without copying, so it is good only during the call. It is filled by
// position: keep the member order in step with UF_DRF_create_ordmargin.
struct Margin_Request {
    int type = 0;
    tag_t origin = NULL_TAG;
    const UF_DRF_object_s* object = nullptr;
    const double* point = nullptr;
    const double* direction = nullptr;
    double offset = 0;
};

// Changes nothing and runs before the margin is added. It reads through object, point and
// direction, so the caller must have ruled out null for them.
int check_margin(const Part& part, const Margin_Request& r)
{
    if (!margin_type_known(r.type)) return NX_status_bad_value;
    int status = 0;
    const Object* origin = alive(r.origin, &status);
    if (origin == nullptr) return status;
    // The origin must belong to the same part as the margin, since the margin will refer to it by
    // tag.
    if (!ordinate_origin(*origin) || origin->part != part.tag) return NX_status_wrong_type;
    // An empty record: a margin on no object.
    if (r.object->object_tag != NULL_TAG)
        if (const int s = check_association(part, *r.object, Takes::any)) return s;
    if (!finite_values(r.point, 3) || !finite_values(r.direction, 3) ||
        !finite_values(&r.offset, 1))
        return NX_status_bad_value;
    const double* d = r.direction;
    // Only a direction of no length is refused; it need not be a unit vector. (0, 0, 2) gives 4
    // and passes, (0, 0, 0) gives 0 and fails.
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2] > 0 ? 0 : NX_status_bad_value;
}

// Like Margin_Request, filled by position and good only during the call; dogleg holds the angle,
// then the distance.
struct Ordinate_Request {
    tag_t margin = NULL_TAG;
    int margin_type = 0;
    const UF_DRF_object_s* object = nullptr;
    double dogleg[2] = {0, 0};
    const UF_DRF_text_s* text = nullptr;
    int text_origin_flag = 0;
    const double* origin = nullptr;
};

// On success *margin is the checked margin, which the caller reads the ordinate origin from. On
// failure it may be set or null, so only the status counts.
int check_ordinate(const Part& part, const Ordinate_Request& r, const Object** margin)
{
    int status = 0;
    *margin = margin_of(part, r.margin, r.margin_type, &status);
    if (*margin == nullptr) return status;
    // Unlike a margin, an ordinate dimension must have an object: an empty record gets no
    // exception here.
    if (const int s = check_association(part, *r.object, Takes::any)) return s;
    if (const int s = check_text(r.text)) return s;
    if (r.text_origin_flag != NX_ORD_TEXT_AT_ORIGIN && r.text_origin_flag != NX_ORD_TEXT_AUTOMATIC)
        return NX_status_bad_value;
    // Angle and distance need only be finite; no range is asked of them.
    return finite_values(r.dogleg, 2) && finite_values(r.origin, 3) ? 0 : NX_status_bad_value;
}

} // namespace

// Checks everything before add_placed, so a refused call adds nothing to the part. *origin is
// cleared once the call proceeds and gets the tag only at the end.
int UF_DRF_create_ordorigin(UF_DRF_object_p_t object, int pos_quad, int inherit, int display,
                            const char* name, tag_t* origin)
{
    Call c("UF_DRF_create_ordorigin");
    journal_association(c, "object", object);
    c.in("pos_quad", pos_quad).in("inherit", inherit).in("display", display).in_text("name", name);
    if (!c.proceed()) return c.status();
    if (origin == nullptr) return c.finish(NX_status_null_argument);
    *origin = NULL_TAG;
    if (object == nullptr) return c.finish(NX_status_null_argument);
    // Comes before the assignment to o->name below, which needs a name that has passed.
    if (const int s = check_name(name)) return c.finish(s);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (const int s = check_origin_flags(pos_quad, inherit, display)) return c.finish(s);
    if (const int s = check_association(*part, *object, Takes::any)) return c.finish(s);
    Object* o = add_placed(c, *part, UF_dimension_type, UF_dim_ordinate_origin_subtype);
    if (o == nullptr) return c.status();
    o->name = name;
    Drafting_Object& d = o->drafting;
    // This one record also makes the origin count as associative, so the two ask calls below
    // accept it.
    d.associations = {kept_record(*object)};
    d.pos_quad = pos_quad;
    d.inherit = inherit;
    d.display = display;
    *origin = o->tag;
    c.out_tag("origin", *origin);
    return c.finish(0);
}

// Hangs a margin on an existing ordinate origin, with an object record only if one is given. The
// object pointer itself must not be null: "no object" is a record whose tag is NULL_TAG.
int UF_DRF_create_ordmargin(int margin_type, tag_t origin, UF_DRF_object_p_t object,
                            const double point[3], const double direction[3], double offset,
                            tag_t* margin)
{
    Call c("UF_DRF_create_ordmargin");
    c.in("margin_type", margin_type).in_tag("origin", origin);
    journal_association(c, "object", object);
    // The journal is written before the null checks, and three values would be read through the
    // pointer, so a null one is left out.
    if (point != nullptr) c.in("point", point, 3);
    if (direction != nullptr) c.in("direction", direction, 3);
    c.in("offset", offset);
    if (!c.proceed()) return c.status();
    if (margin == nullptr) return c.finish(NX_status_null_argument);
    *margin = NULL_TAG;
    if (object == nullptr || point == nullptr || direction == nullptr)
        return c.finish(NX_status_null_argument);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    const Margin_Request r{margin_type, origin, object, point, direction, offset};
    if (const int s = check_margin(*part, r)) return c.finish(s);
    Object* o = add_placed(c, *part, NX_ordinate_margin_type, NX_ordinate_margin_subtype);
    if (o == nullptr) return c.status();
    // The reference is what keeps the origin from being deleted while this margin stands;
    // ordinate_origin below repeats the tag for the dimensions to copy. The two must stay equal.
    o->reference = origin;
    Drafting_Object& d = o->drafting;
    d.preferences = {}; // a margin shows nothing of its own
    // Mirrors check_margin: an empty record was not checked there and is not kept here.
    if (object->object_tag != NULL_TAG) d.associations = {kept_record(*object)};
    d.ordinate_origin = origin;
    d.margin_type = margin_type;
    std::copy_n(point, 3, d.margin_point);
    // Kept as given, not scaled to unit length, so code that measures with it must allow for its
    // length.
    std::copy_n(direction, 3, d.margin_direction);
    d.margin_offset = offset;
    *margin = o->tag;
    c.out_tag("margin", *margin);
    return c.finish(0);
}

// The caller names the margin and also its type, and the two must agree. The type then picks the
// subtype, and the ordinate origin is taken from the margin, not from the caller.
int UF_DRF_create_orddimension(tag_t margin, int margin_type, UF_DRF_object_p_t object,
                               double dogleg_angle, double dogleg_distance, UF_DRF_text_p_t text,
                               int text_origin_flag, double origin[3], tag_t* dimension)
{
    Call c("UF_DRF_create_orddimension");
    c.in_tag("margin", margin).in("margin_type", margin_type);
    journal_association(c, "object", object);
    c.in("dogleg_angle", dogleg_angle).in("dogleg_distance", dogleg_distance);
    journal_text(c, text);
    c.in("text_origin_flag", text_origin_flag);
    if (origin != nullptr) c.in("origin", origin, 3);
    if (!c.proceed()) return c.status();
    if (dimension == nullptr) return c.finish(NX_status_null_argument);
    *dimension = NULL_TAG;
    if (object == nullptr || text == nullptr || origin == nullptr)
        return c.finish(NX_status_null_argument);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    const Ordinate_Request r{margin, margin_type,      object, {dogleg_angle, dogleg_distance},
                             text,   text_origin_flag, origin};
    const Object* m = nullptr;
    if (const int s = check_ordinate(*part, r, &m)) return c.finish(s);
    // Two outcomes are enough, because check_ordinate has let through only the horizontal and
    // vertical types.
    const int subtype = margin_type == NX_ORD_MARGIN_HORIZONTAL ? UF_dim_ordinate_horiz_subtype
                                                                : UF_dim_ordinate_vert_subtype;
    // Copied out before the new object is added, so m is not needed once the store has changed.
    const tag_t ordinate_origin = m->drafting.ordinate_origin;
    Object* o = add_placed(c, *part, UF_dimension_type, subtype);
    if (o == nullptr) return c.status();
    // Points to the margin, not the origin; the origin is held through the margin's own reference.
    // To delete the chain, go from dimension to margin to origin.
    o->reference = margin;
    Drafting_Object& d = o->drafting;
    d.associations = {kept_record(*object)};
    d.ordinate_margin = margin;
    d.ordinate_origin = ordinate_origin;
    d.dogleg_angle = dogleg_angle;
    d.dogleg_distance = dogleg_distance;
    d.text_origin_flag = text_origin_flag;
    std::copy_n(origin, 3, d.dimension_origin);
    // Stores the text in the dimension's own record; check_text has passed it by now.
    keep_text(*text, &d);
    *dimension = o->tag;
    c.out_tag("dimension", *dimension);
    return c.finish(0);
}

// Answers for dimensions and ordinate origins that have association records. The answer is built
// aside and copied at the end, so *info is untouched on failure.
int UF_DRF_ask_dim_info(tag_t dimension, UF_DRF_dim_info_t* info)
{
    Call c("UF_DRF_ask_dim_info");
    c.in_tag("dimension", dimension);
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive(dimension, &status);
    if (o == nullptr) return c.finish(status);
    if (!associative(*o)) return c.finish(NX_status_wrong_type);
    UF_DRF_dim_info_s answer;
    // The origin is worked out by dimension_origin, which can fail; its status becomes the call's.
    if (const int s = dimension_origin(*o, answer.origin)) return c.finish(s);
    answer.subtype = o->subtype;
    // Only an ordinate origin has a quadrant. For other dimensions the answer is 0, which lies
    // outside the valid range from 1 and so cannot be mistaken for one.
    answer.pos_quad = ordinate_origin(*o) ? o->drafting.pos_quad : 0;
    *info = answer;
    c.out("subtype", info->subtype).out("origin", info->origin, 3).out("pos_quad", info->pos_quad);
    return c.finish(0);
}

// Hands out the records the dimension was made with, in the order they are kept, as an allocated
// array for the caller.
int nx_ask_dimension_objects(tag_t dimension, int* count, UF_DRF_object_p_t* objects)
{
    Call c("nx_ask_dimension_objects");
    c.in_tag("dimension", dimension);
    if (!c.proceed()) return c.status();
    if (count == nullptr || objects == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *objects = nullptr;
    int status = 0;
    const Object* o = alive(dimension, &status);
    if (o == nullptr) return c.finish(status);
    if (!associative(*o)) return c.finish(NX_status_wrong_type);
    std::vector<UF_DRF_object_s> given;
    // The kept records are turned back into the caller's form one by one; the part's own records
    // are not exposed.
    for (const UF_DRF_object_s& a : o->drafting.associations) given.push_back(given_record(a));
    // The count is set only after this succeeds, so without memory the caller sees 0 and does not
    // walk the array.
    if (!hand_out(given, objects)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(o->drafting.associations.size());
    c.out("count", *count);
    return c.finish(0);
}
