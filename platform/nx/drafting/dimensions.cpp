// Associative dimensions: each kind takes one or two association records, checked against what
// it can measure and kept as given with the origin and text, on the current drawing or in the
// WCS plane. What they measure is worked out when asked, never stored here.
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/dimension_objects.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <string>

using namespace nx;

namespace nx {

namespace {

// The shape of an object a dimension can measure, or false for any other object.
bool shape_of(const Object& o, Shape* shape)
{
    switch (o.type) {
    case UF_point_type: *shape = Shape::point; return true;
    case UF_line_type: *shape = Shape::line; return true;
    case UF_circle_type: *shape = Shape::arc; return true;
    case UF_conic_type:
    case UF_spline_type: *shape = Shape::other; return true;
    default: break;
    }
    if (o.type != UF_solid_type || o.subtype != UF_solid_edge_subtype) return false;
    int kind = 0;
    // An edge the kernel cannot describe is measured as no line or arc.
    if (edge_type(o.tag, &kind) != 0) kind = NX_EDGE_OTHER;
    *shape = kind == UF_MODL_LINEAR_EDGE     ? Shape::line
             : kind == UF_MODL_CIRCULAR_EDGE ? Shape::arc
                                             : Shape::other;
    return true;
}

bool takes_shape(Takes takes, Shape shape)
{
    switch (takes) {
    case Takes::any: return true;
    case Takes::arc: return shape == Shape::arc;
    case Takes::line: return shape == Shape::line;
    case Takes::not_point_arc: return shape != Shape::point && shape != Shape::arc;
    }
    return false;
}

int check_view(const Part& part, tag_t view)
{
    if (view == NULL_TAG) return 0;
    const Object* v = alive_object(store(), view);
    if (v == nullptr) return NX_status_bad_tag;
    return v->type == UF_view_type && v->part == part.tag ? 0 : NX_status_wrong_type;
}

int check_assoc_type(const UF_DRF_object_s& r, Shape shape)
{
    switch (r.object_assoc_type) {
    case NX_DRF_ASSOC_END_POINT:
        return r.object_assoc_modifier == NX_DRF_END_FIRST ||
                       r.object_assoc_modifier == NX_DRF_END_LAST
                   ? 0
                   : NX_status_bad_value;
    case NX_DRF_ASSOC_ARC_CENTER: return shape == Shape::arc ? 0 : NX_status_wrong_type;
    case NX_DRF_ASSOC_TANGENCY:
        if (shape != Shape::arc) return NX_status_wrong_type;
        return r.object_assoc_modifier == NX_DRF_TANGENCY_MODIFIER ? 0 : NX_status_bad_value;
    default: return NX_status_bad_value;
    }
}

} // namespace

int check_association(const Part& part, const UF_DRF_object_s& record, Takes takes)
{
    const Object* o = alive_object(store(), record.object_tag);
    if (o == nullptr || o->part != part.tag) return NX_status_bad_tag;
    Shape shape = Shape::other;
    if (!shape_of(*o, &shape) || !takes_shape(takes, shape)) return NX_status_wrong_type;
    if (const int s = check_view(part, record.object_view_tag)) return s;
    if (record.object2_tag != NULL_TAG && alive_object(store(), record.object2_tag) == nullptr)
        return NX_status_bad_tag;
    return check_assoc_type(record, shape);
}

int check_drawing_position(const Part& part, const UF_DRF_object_s& record, Takes takes)
{
    // The position is on the view's drawing: a view it belongs to is needed.
    if (record.object_view_tag == NULL_TAG) return NX_status_bad_value;
    if (const int s = check_view(part, record.object_view_tag)) return s;
    // The modifier says nothing of a position: callers leave it as it was.
    if (!finite_values(record.assoc_dwg_pos, 2)) return NX_status_bad_value;
    if (record.object2_tag != NULL_TAG && alive_object(store(), record.object2_tag) == nullptr)
        return NX_status_bad_tag;
    // Without an object the position is a bare point: only a kind that takes points takes it.
    if (record.object_tag == NULL_TAG) return takes == Takes::any ? 0 : NX_status_wrong_type;
    const Object* o = alive_object(store(), record.object_tag);
    if (o == nullptr || o->part != part.tag) return NX_status_bad_tag;
    Shape shape = Shape::other;
    return shape_of(*o, &shape) && takes_shape(takes, shape) ? 0 : NX_status_wrong_type;
}

int check_text(const UF_DRF_text_s* text)
{
    if (text == nullptr) return NX_status_null_argument;
    if (text->lines_app_text < 0) return NX_status_bad_value;
    if (text->lines_app_text == 0) return 0;
    if (text->appended_text == nullptr) return NX_status_bad_value;
    for (int i = 0; i < text->lines_app_text; ++i)
        if (text->appended_text[i] == nullptr) return NX_status_bad_value;
    return 0;
}

void journal_association(Call& c, const char* label, const UF_DRF_object_s* record)
{
    if (record == nullptr) return;
    const int fields[3] = {record->object_assoc_type, record->object_assoc_modifier,
                           static_cast<int>(record->object2_tag)};
    const std::string name = label;
    c.in_tag((name + "_tag").c_str(), record->object_tag)
        .in_tag((name + "_view").c_str(), record->object_view_tag)
        .in((name + "_assoc").c_str(), fields, 3)
        .in((name + "_dwg_pos").c_str(), record->assoc_dwg_pos, 2);
}

void journal_text(Call& c, const UF_DRF_text_s* text)
{
    if (text == nullptr) return;
    c.in_text("user_text", text->user_dim_text).in("lines_app_text", text->lines_app_text);
}

UF_DRF_object_s kept_record(const UF_DRF_object_s& record)
{
    UF_DRF_object_s kept = record;
    if (const Object* view = alive_object(store(), record.object_view_tag))
        kept.object_view_tag = view_key(*view).tag;
    return kept;
}

UF_DRF_object_s given_record(const UF_DRF_object_s& record)
{
    UF_DRF_object_s given = record;
    Object* drawing = alive_object(store(), record.object_view_tag);
    if (drawing != nullptr && drawing->type == UF_drawing_type)
        if (const Object* sheet = sheet_view_of(*drawing)) given.object_view_tag = sheet->tag;
    return given;
}

void keep_text(const UF_DRF_text_s& text, Drafting_Object* d)
{
    d->user_text = text.user_dim_text != nullptr ? text.user_dim_text : "";
    d->appended_text.clear();
    for (int i = 0; i < text.lines_app_text; ++i)
        d->appended_text.emplace_back(text.appended_text[i]);
}

} // namespace nx

namespace {

// A kind of dimension: its call, subtype, what each of its objects may be, whether it takes two
// and whether an angle kind picks its subtype.
struct Kind {
    const char* call;
    int subtype;
    Takes first;
    Takes second;
    bool pair;
    bool angular = false;
    bool drawing_position = false; // takes NX_DRF_ASSOC_DRAWING_POSITION records
};

constexpr Kind horizontal{"UF_DRF_create_horizontal_dim",
                          UF_dim_horizontal_subtype,
                          Takes::any,
                          Takes::any,
                          true,
                          false,
                          true};
constexpr Kind vertical{"UF_DRF_create_vertical_dim",
                        UF_dim_vertical_subtype,
                        Takes::any,
                        Takes::any,
                        true,
                        false,
                        true};
constexpr Kind parallel{"UF_DRF_create_parallel_dim",
                        UF_dim_parallel_subtype,
                        Takes::any,
                        Takes::any,
                        true,
                        false,
                        true};
constexpr Kind perpendicular{"UF_DRF_create_perpendicular_dim",
                             UF_dim_perpendicular_subtype,
                             Takes::not_point_arc,
                             Takes::any,
                             true,
                             false,
                             true};
constexpr Kind concentric{"UF_DRF_create_concir_dim", UF_dim_concentric_circle_subtype, Takes::arc,
                          Takes::arc, true};
constexpr Kind cylindrical{"UF_DRF_create_cylindrical_dim", UF_dim_cylindrical_subtype, Takes::any,
                           Takes::any, true};
constexpr Kind diameter{"UF_DRF_create_diameter_dim", UF_dim_diameter_subtype, Takes::arc,
                        Takes::any, false};
constexpr Kind hole{"UF_DRF_create_hole_dim", UF_dim_hole_subtype, Takes::arc, Takes::any, false};
constexpr Kind radius{"UF_DRF_create_radius_dim", UF_dim_radius_subtype, Takes::arc, Takes::any,
                      false};
constexpr Kind arc_length{"UF_DRF_create_arclength_dim", UF_dim_arc_length_subtype, Takes::arc,
                          Takes::any, false};
constexpr Kind angular{"UF_DRF_create_angular_dim",
                       UF_dim_angular_minor_subtype,
                       Takes::line,
                       Takes::line,
                       true,
                       true,
                       true};

struct Request {
    UF_DRF_object_p_t first = nullptr, second = nullptr;
    UF_DRF_text_p_t text = nullptr;
    const double* origin = nullptr;
    int angle_kind = 0;
};

// The subtype of the kind (an angle's by its angle kind), or 0 for an angle kind unknown.
int subtype_of(const Kind& k, int angle_kind)
{
    if (!k.angular) return k.subtype;
    if (angle_kind == NX_ANGULAR_MINOR) return UF_dim_angular_minor_subtype;
    if (angle_kind == NX_ANGULAR_MAJOR) return UF_dim_angular_major_subtype;
    return 0;
}

int check_record(const Part& part, const Kind& k, const UF_DRF_object_s& record, Takes takes)
{
    if (k.drawing_position && record.object_assoc_type == NX_DRF_ASSOC_DRAWING_POSITION)
        return check_drawing_position(part, record, takes);
    return check_association(part, record, takes);
}

int check_request(const Part& part, const Kind& k, const Request& r)
{
    if (const int s = check_record(part, k, *r.first, k.first)) return s;
    if (k.pair)
        if (const int s = check_record(part, k, *r.second, k.second)) return s;
    if (const int s = check_text(r.text)) return s;
    return finite_values(r.origin, 3) ? 0 : NX_status_bad_value;
}

// The new dimension, or null with the status.
Object* make_dimension(Call& c, const Kind& k, int subtype, const Request& r)
{
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part), nullptr;
    if (const int s = check_request(*part, k, r)) return c.finish(s), nullptr;
    Object* o = add_object(store(), *part, UF_dimension_type, subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted), nullptr;
    Drafting_Object& d = o->drafting;
    d.associations.push_back(kept_record(*r.first));
    if (k.pair) d.associations.push_back(kept_record(*r.second));
    std::copy_n(r.origin, 3, d.dimension_origin);
    keep_text(*r.text, &d);
    place_drafting_object(*part, *o);
    return o;
}

int create(const Kind& k, const Request& r, tag_t* dimension)
{
    Call c(k.call);
    if (k.angular) c.in("angle_kind", r.angle_kind);
    journal_association(c, "object1", r.first);
    journal_association(c, "object2", r.second);
    journal_text(c, r.text);
    if (r.origin != nullptr) c.in("origin", r.origin, 3);
    if (!c.proceed()) return c.status();
    if (dimension == nullptr) return c.finish(NX_status_null_argument);
    *dimension = NULL_TAG;
    if (r.first == nullptr || (k.pair && r.second == nullptr) || r.text == nullptr ||
        r.origin == nullptr)
        return c.finish(NX_status_null_argument);
    const int subtype = subtype_of(k, r.angle_kind);
    if (subtype == 0) return c.finish(NX_status_bad_value);
    Object* o = make_dimension(c, k, subtype, r);
    if (o == nullptr) return c.status();
    *dimension = o->tag;
    c.out_tag("dimension", *dimension);
    return c.finish(0);
}

int create_pair(const Kind& k, UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                UF_DRF_text_p_t text, double origin[3], tag_t* dimension)
{
    return create(k, {object1, object2, text, origin}, dimension);
}

int create_one(const Kind& k, UF_DRF_object_p_t object, UF_DRF_text_p_t text, double origin[3],
               tag_t* dimension)
{
    return create(k, {object, nullptr, text, origin}, dimension);
}

} // namespace

int UF_DRF_create_horizontal_dim(UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                                 UF_DRF_text_p_t text, double origin[3], tag_t* dimension)
{
    return create_pair(horizontal, object1, object2, text, origin, dimension);
}

int UF_DRF_create_vertical_dim(UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                               UF_DRF_text_p_t text, double origin[3], tag_t* dimension)
{
    return create_pair(vertical, object1, object2, text, origin, dimension);
}

int UF_DRF_create_parallel_dim(UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                               UF_DRF_text_p_t text, double origin[3], tag_t* dimension)
{
    return create_pair(parallel, object1, object2, text, origin, dimension);
}

int UF_DRF_create_perpendicular_dim(UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                                    UF_DRF_text_p_t text, double origin[3], tag_t* dimension)
{
    return create_pair(perpendicular, object1, object2, text, origin, dimension);
}

int UF_DRF_create_concir_dim(UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                             UF_DRF_text_p_t text, double origin[3], tag_t* dimension)
{
    return create_pair(concentric, object1, object2, text, origin, dimension);
}

int UF_DRF_create_cylindrical_dim(UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                                  UF_DRF_text_p_t text, double origin[3], tag_t* dimension)
{
    return create_pair(cylindrical, object1, object2, text, origin, dimension);
}

int UF_DRF_create_diameter_dim(UF_DRF_object_p_t object, UF_DRF_text_p_t text, double origin[3],
                               tag_t* dimension)
{
    return create_one(diameter, object, text, origin, dimension);
}

int UF_DRF_create_hole_dim(UF_DRF_object_p_t object, UF_DRF_text_p_t text, double origin[3],
                           tag_t* dimension)
{
    return create_one(hole, object, text, origin, dimension);
}

int UF_DRF_create_radius_dim(UF_DRF_object_p_t object, UF_DRF_text_p_t text, double origin[3],
                             tag_t* dimension)
{
    return create_one(radius, object, text, origin, dimension);
}

int UF_DRF_create_arclength_dim(UF_DRF_object_p_t object, UF_DRF_text_p_t text, double origin[3],
                                tag_t* dimension)
{
    return create_one(arc_length, object, text, origin, dimension);
}

int UF_DRF_create_angular_dim(int angle_kind, UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                              UF_DRF_text_p_t text, double origin[3], tag_t* dimension)
{
    return create(angular, {object1, object2, text, origin, angle_kind}, dimension);
}
