// Datum identifiers (a label on a tolerance feature), multiple datums (a tolerance feature
// without faces joining up to three identifiers), datum targets on an identifier, and the smart
// scalars and points targets are placed with.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/gdt_objects.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>

using namespace nx;
using namespace nx::gdt;

namespace {

// A label: printable text of 1..NX_GDT_TEXT_MAX characters.
int check_label(const UF_GDT_datum_s* datum)
{
    // Refuses a null datum record for both identifier calls, which pass theirs on without a null
    // test of their own. Missing text gives NX_status_null_argument and text without characters
    // NX_status_bad_value, so a caller can tell them apart.
    if (datum == nullptr || datum->label == nullptr) return NX_status_null_argument;
    if (const int s = check_text(datum->label); s != 0) return s;
    return datum->label[0] == '\0' ? NX_status_bad_value : 0;
}

// Overwrites the label and adds a type entry on each call, so it must run once per feature and
// after check_label. The create call uses it on a new feature; the add call first refuses one that
// has a label.
void set_label(Object& feature, const char* label)
{
    feature.gdt.has_label = true;
    feature.gdt.label = label;
    feature.gdt.tolerance_types.push_back(UF_GDT_DATUM_IDENTIFIER_TYPE);
}

int check_members(const UF_GDT_multiple_s* m)
{
    if (m == nullptr) return NX_status_null_argument;
    // The record holds three datums: a count past them would read beyond it.
    if (m->count < 1 || m->count > UF_GDT_MULTIPLE_MAX) return NX_status_bad_value;
    int status = 0;
    for (int i = 0; i < m->count; ++i) {
        if (live_identifier(m->datums[i], &status) == nullptr) return status;
        // Searches only the entries before i, so a datum does not match itself; when none is
        // found, find returns m->datums + i. For tags 7, 9, 7 the third pass finds 7 at index 0
        // instead of 2, and the list is refused.
        if (std::find(m->datums, m->datums + i, m->datums[i]) != m->datums + i)
            return NX_status_bad_value;
    }
    return 0;
}

// A new target on the datum identifier; null without tags.
Object* new_target(Part& part, Object& datum, const Gdt_Target& target)
{
    Object* o = add_object(store(), part, UF_gdt_type, NX_gdt_target_subtype);
    if (o == nullptr) return nullptr;
    o->gdt.target = target;
    o->gdt.tolerance_types.push_back(target.kind);
    // The target holds its datum's tag and the datum lists its targets, so both sides are written
    // together. The datum counts as modified because its list grew.
    datum.gdt.targets.push_back(o->tag);
    mark_modified(store(), datum);
    return o;
}

// What every target call checks first: its out tag, the work part, a live datum identifier, a
// number not below 0 and live smart points. 0 or the status that refuses it.
int target_basis(Call& c, tag_t* tag, tag_t datum, int number, const tag_t* points, int count,
                 Part** part, Object** d)
{
    // Hands back a bare status, which the caller must pass to c.finish. The out tag is cleared
    // before the other checks, so a later refusal leaves it null.
    if (tag == nullptr) return NX_status_null_argument;
    *tag = NULL_TAG;
    int status = 0;
    if ((*part = gdt_part(&status)) == nullptr) return status;
    if ((*d = live_identifier(datum, &status)) == nullptr) return status;
    for (int i = 0; i < count; ++i)
        if (live_smart_point(points[i], &status) == nullptr) return status;
    // The number is journalled only once it has passed; 0 is accepted.
    if (number < 0) return NX_status_bad_value;
    c.in("number", number);
    return 0;
}

// Ends the call itself, so callers return its result as it stands. It expects a tag pointer
// already tested by target_basis and a fully checked target, because the only refusal left here is
// running out of tags.
int finish_target(Call& c, Part& part, Object& datum, const Gdt_Target& target, tag_t* tag)
{
    Object* o = new_target(part, datum, target);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    *tag = o->tag;
    c.out_tag("tag", *tag);
    return c.finish(0);
}

// The finite test is needed for infinity, which v >= 0 alone would let through. So 0 and 2.5 pass,
// while -0.1, infinity and NaN do not.
bool size_ok(double v)
{
    return std::isfinite(v) && v >= 0;
}

} // namespace

int UF_GDT_create_datum_identifier(const UF_GDT_feature_s* feature, const UF_GDT_datum_s* datum,
                                   tag_t* tag)
{
    Call c("UF_GDT_create_datum_identifier");
    if (datum != nullptr && check_text(datum->label) == 0) c.in_text("label", datum->label);
    if (!c.proceed()) return c.status();
    if (feature == nullptr || tag == nullptr) return c.finish(NX_status_null_argument);
    *tag = NULL_TAG;
    int status = 0;
    Part* part = gdt_part(&status);
    if (part == nullptr) return c.finish(status);
    // Feature and label must both pass before new_feature runs, so a bad label leaves no
    // unlabelled feature behind.
    if ((status = check_feature(*part, feature, 1)) != 0) return c.finish(status);
    if ((status = check_label(datum)) != 0) return c.finish(status);
    Object* f = new_feature(*part, *feature);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    set_label(*f, datum->label);
    *tag = f->tag;
    c.out_tag("tag", *tag);
    return c.finish(0);
}

int UF_GDT_add_datum_identifier(tag_t feature, const UF_GDT_datum_s* datum)
{
    Call c("UF_GDT_add_datum_identifier");
    c.in_tag("feature", feature);
    if (datum != nullptr && check_text(datum->label) == 0) c.in_text("label", datum->label);
    if (!c.proceed()) return c.status();
    int status = 0;
    if (gdt_part(&status) == nullptr) return c.finish(status);
    // The feature is resolved before the label is looked at, so a dead feature tag is reported
    // first even when the datum is null.
    Object* f = live_feature(feature, &status);
    if (f == nullptr) return c.finish(status);
    if ((status = check_label(datum)) != 0) return c.finish(status);
    // A feature is one datum: a second label, or one on a multiple datum, is refused.
    if (f->gdt.has_label || !f->gdt.members.empty()) return c.finish(NX_status_bad_value);
    set_label(*f, datum->label);
    mark_modified(store(), *f);
    return c.finish(0);
}

int UF_GDT_create_datum_multiple(const UF_GDT_feature_s* feature, const UF_GDT_multiple_s* multiple,
                                 tag_t* tag)
{
    Call c("UF_GDT_create_datum_multiple");
    if (multiple != nullptr) {
        c.in("count", multiple->count);
        // Every slot of the record is journalled whatever the count says, so a bad count cannot
        // steer the read. Slots past the count may show tags that are not used.
        const std::vector<int> members = tag_values(multiple->datums, UF_GDT_MULTIPLE_MAX);
        c.in("datums", members.data(), UF_GDT_MULTIPLE_MAX);
    }
    if (!c.proceed()) return c.status();
    if (feature == nullptr || multiple == nullptr || tag == nullptr)
        return c.finish(NX_status_null_argument);
    *tag = NULL_TAG;
    int status = 0;
    Part* part = gdt_part(&status);
    if (part == nullptr) return c.finish(status);
    if ((status = check_feature(*part, feature, 0)) != 0) return c.finish(status);
    if ((status = check_members(multiple)) != 0) return c.finish(status);
    Object* f = new_feature(*part, *feature);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    // Keeps only the first count tags: with a count of 2 the third slot is dropped. check_members
    // guarantees at least one, so a non-empty members list marks a multiple datum, which is what
    // UF_GDT_add_datum_identifier tests.
    f->gdt.members.assign(multiple->datums, multiple->datums + multiple->count);
    f->gdt.multiple_field2 = multiple->field2;
    f->gdt.tolerance_types.push_back(UF_GDT_DATUM_MULTIPLE_TYPE);
    *tag = f->tag;
    c.out_tag("tag", *tag);
    return c.finish(0);
}

// The four target calls share one path: target_basis makes the common checks, the call tests its
// own values and fills a Gdt_Target, and finish_target makes the object. The record must be tested
// for null before target_basis, whose arguments are already read from it.
int UF_GDT_create_target_dia_area(const UF_GDT_target_dia_s* target, tag_t* tag)
{
    Call c("UF_GDT_create_target_dia_area");
    if (!c.proceed()) return c.status();
    if (target == nullptr) return c.finish(NX_status_null_argument);
    Part* part = nullptr;
    Object* datum = nullptr;
    if (const int s =
            target_basis(c, tag, target->datum, target->number, &target->point, 1, &part, &datum);
        s != 0)
        return c.finish(s);
    if (!size_ok(target->diameter) || !size_ok(target->second))
        return c.finish(NX_status_bad_value);
    Gdt_Target t;
    t.kind = UF_GDT_DATUM_TARGET_DIA_TYPE;
    t.datum = target->datum;
    t.number = target->number;
    t.points[0] = target->point;
    // sizes and size_fields run in parallel: slot 0 pairs diameter with field4, slot 1 pairs
    // second with field6.
    t.sizes[0] = target->diameter;
    t.size_fields[0] = target->field4;
    t.sizes[1] = target->second;
    t.size_fields[1] = target->field6;
    t.flag = target->flag;
    t.flag_field = target->field8;
    return finish_target(c, *part, *datum, t, tag);
}

int UF_GDT_create_target_rect_area(const UF_GDT_target_rect_s* target, tag_t* tag)
{
    Call c("UF_GDT_create_target_rect_area");
    if (!c.proceed()) return c.status();
    if (target == nullptr) return c.finish(NX_status_null_argument);
    Part* part = nullptr;
    Object* datum = nullptr;
    if (const int s =
            target_basis(c, tag, target->datum, target->number, &target->point, 1, &part, &datum);
        s != 0)
        return c.finish(s);
    if (!size_ok(target->width) || !size_ok(target->height)) return c.finish(NX_status_bad_value);
    Gdt_Target t;
    t.kind = UF_GDT_DATUM_TARGET_RECT_TYPE;
    t.datum = target->datum;
    t.number = target->number;
    t.points[0] = target->point;
    t.flag = target->flag;
    t.flag_field = target->field4;
    // Width takes slot 0 and height slot 1, where a diameter target has diameter and second, so a
    // reader must look at kind to know what the two sizes mean.
    t.sizes[0] = target->width;
    t.size_fields[0] = target->field6;
    t.sizes[1] = target->height;
    t.size_fields[1] = target->field8;
    return finish_target(c, *part, *datum, t, tag);
}

int UF_GDT_create_target_line(const UF_GDT_target_line_s* target, tag_t* tag)
{
    Call c("UF_GDT_create_target_line");
    if (!c.proceed()) return c.status();
    if (target == nullptr) return c.finish(NX_status_null_argument);
    Part* part = nullptr;
    Object* datum = nullptr;
    // Gathered into one array so that target_basis checks both ends in its loop, before they are
    // compared with each other.
    const tag_t points[2] = {target->point1, target->point2};
    if (const int s = target_basis(c, tag, target->datum, target->number, points, 2, &part, &datum);
        s != 0)
        return c.finish(s);
    // A line needs two ends.
    if (target->point1 == target->point2) return c.finish(NX_status_bad_value);
    Gdt_Target t;
    t.kind = UF_GDT_DATUM_TARGET_LINE_TYPE;
    t.datum = target->datum;
    t.number = target->number;
    t.points[0] = target->point1;
    t.points[1] = target->point2;
    return finish_target(c, *part, *datum, t, tag);
}

int UF_GDT_create_target_point(const UF_GDT_target_point_s* target, tag_t* tag)
{
    Call c("UF_GDT_create_target_point");
    if (!c.proceed()) return c.status();
    if (target == nullptr) return c.finish(NX_status_null_argument);
    Part* part = nullptr;
    Object* datum = nullptr;
    if (const int s =
            target_basis(c, tag, target->datum, target->number, &target->point, 1, &part, &datum);
        s != 0)
        return c.finish(s);
    // All three coordinates must be finite before they are journalled or kept. The location is
    // stored beside the smart point and is not compared with it.
    if (!finite_values(target->location, 3)) return c.finish(NX_status_bad_value);
    c.in("location", target->location, 3);
    Gdt_Target t;
    t.kind = UF_GDT_DATUM_TARGET_POINT_TYPE;
    t.datum = target->datum;
    t.number = target->number;
    t.points[0] = target->point;
    std::copy_n(target->location, 3, t.location);
    return finish_target(c, *part, *datum, t, tag);
}

int UF_SO_create_scalar_double(tag_t context, int update_option, double value, tag_t* scalar)
{
    Call c("UF_SO_create_scalar_double");
    c.in_tag("context", context).in("update_option", update_option).in("value", value);
    if (!c.proceed()) return c.status();
    if (scalar == nullptr) return c.finish(NX_status_null_argument);
    *scalar = NULL_TAG;
    int status = 0;
    Part* part = gdt_part(&status);
    if (part == nullptr) return c.finish(status);
    const Object* ctx = alive(context, &status);
    // A live context in another part is refused as well, and whatever status alive gave is
    // replaced by NX_status_bad_tag.
    if (ctx == nullptr || ctx->part != part->tag) return c.finish(NX_status_bad_tag);
    if (!std::isfinite(value) || update_option < 0) return c.finish(NX_status_bad_value);
    Object* o = add_object(store(), *part, UF_smart_object_type, NX_smart_scalar_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    // Exactly one value is stored: UF_SO_create_point_3_scalars refuses a scalar that holds any
    // other number of them.
    o->values = {value};
    o->gdt.context = context;
    o->gdt.update_option = update_option;
    *scalar = o->tag;
    c.out_tag("scalar", *scalar);
    return c.finish(0);
}

int UF_SO_create_point_3_scalars(tag_t context, int update_option, const tag_t scalars[3],
                                 tag_t* point)
{
    Call c("UF_SO_create_point_3_scalars");
    c.in_tag("context", context).in("update_option", update_option);
    if (scalars != nullptr) {
        const std::vector<int> s = tag_values(scalars, 3);
        c.in("scalars", s.data(), 3);
    }
    if (!c.proceed()) return c.status();
    if (scalars == nullptr || point == nullptr) return c.finish(NX_status_null_argument);
    *point = NULL_TAG;
    int status = 0;
    Part* part = gdt_part(&status);
    if (part == nullptr) return c.finish(status);
    const Object* ctx = alive(context, &status);
    if (ctx == nullptr || ctx->part != part->tag) return c.finish(NX_status_bad_tag);
    std::vector<double> xyz;
    for (int i = 0; i < 3; ++i) {
        const Object* s = alive_object(store(), scalars[i]);
        // A smart point shares the type of a scalar, so the subtype has to be tested too. The tags
        // are not compared, so one scalar may serve for more than one coordinate.
        if (s == nullptr || s->part != part->tag || s->type != UF_smart_object_type ||
            s->subtype != NX_smart_scalar_subtype || s->values.size() != 1)
            return c.finish(NX_status_bad_tag);
        xyz.push_back(s->values[0]);
    }
    if (update_option < 0) return c.finish(NX_status_bad_value);
    Object* o = add_object(store(), *part, UF_smart_object_type, NX_smart_point_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    // The coordinates are the scalars' values as read during this call, in the order given:
    // scalars of 1, 2 and 3.5 give {1, 2, 3.5}. The links keep the scalar tags in the same order,
    // so entry i of one belongs to entry i of the other.
    o->values = xyz;
    o->links.assign(scalars, scalars + 3);
    o->gdt.context = context;
    o->gdt.update_option = update_option;
    *point = o->tag;
    c.out_tag("point", *point);
    return c.finish(0);
}
