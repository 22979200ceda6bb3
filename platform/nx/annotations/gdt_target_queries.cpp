// What readers ask of datums and their targets: a datum identifier's label and targets, each
// target's parameters as it was made (a record of its kind in a block of ours, released by
// UF_GDT_free) and a target area's cross hatch.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/drafting/gdt_objects.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <vector>

using namespace nx;

namespace {

// The alive GD&T object of the subtype; null with the status (NX_status_wrong_type for another
// object) written as the call's answer.
const Object* asked_gdt(Call& c, tag_t tag, int subtype)
{
    int status = 0;
    const Object* o = alive(tag, &status);
    if (o != nullptr && (o->type != UF_gdt_type || o->subtype != subtype)) {
        status = NX_status_wrong_type;
        o = nullptr;
    }
    if (o == nullptr) c.finish(status == 0 ? NX_status_bad_tag : status);
    return o;
}

// A datum identifier: a tolerance feature carrying a label (a multiple datum carries none).
const Object* asked_datum(Call& c, tag_t tag)
{
    const Object* o = asked_gdt(c, tag, NX_gdt_feature_subtype);
    if (o != nullptr && !o->gdt.has_label) {
        c.finish(NX_status_wrong_type);
        return nullptr;
    }
    return o;
}

// A target's kind: the first tolerance type it carries (a readers' test may have set others).
int target_kind(const Object& target)
{
    const std::vector<int>& types = target.gdt.tolerance_types;
    return types.empty() ? -1 : types.front();
}

void fill(const Gdt_Target& t, UF_GDT_target_point_s* r)
{
    r->point = t.points[0];
    std::copy_n(t.location, 3, r->location);
    r->datum = t.datum;
    r->number = t.number;
}
void fill(const Gdt_Target& t, UF_GDT_target_line_s* r)
{
    r->point1 = t.points[0];
    r->point2 = t.points[1];
    r->datum = t.datum;
    r->number = t.number;
}
void fill(const Gdt_Target& t, UF_GDT_target_dia_s* r)
{
    r->datum = t.datum;
    r->number = t.number;
    r->point = t.points[0];
    r->diameter = t.sizes[0];
    r->field4 = t.size_fields[0];
    r->second = t.sizes[1];
    r->field6 = t.size_fields[1];
    r->flag = static_cast<char>(t.flag);
    r->field8 = t.flag_field;
}
void fill(const Gdt_Target& t, UF_GDT_target_rect_s* r)
{
    r->datum = t.datum;
    r->number = t.number;
    r->point = t.points[0];
    r->flag = static_cast<char>(t.flag);
    r->field4 = t.flag_field;
    r->width = t.sizes[0];
    r->field6 = t.size_fields[0];
    r->height = t.sizes[1];
    r->field8 = t.size_fields[1];
}
void fill(const Gdt_Target& t, UF_GDT_target_cyl_s* r)
{
    r->datum = t.datum;
    r->number = t.number;
    r->point = t.points[0];
    r->diameter = t.sizes[0];
    r->length = t.sizes[1];
}

std::map<const void*, int>& target_records()
{
    static auto* kept = new std::map<const void*, int>;
    return *kept;
}

// The frame of the five parameter calls: the null test, a target of the kind, its record.
template <typename T>
int ask_target(const char* name, tag_t target, int kind, int record_kind, T** parms)
{
    Call c(name);
    c.in_tag("target", target);
    if (!c.proceed()) return c.status();
    if (parms == nullptr) return c.finish(NX_status_null_argument);
    *parms = nullptr;
    const Object* o = asked_gdt(c, target, NX_gdt_target_subtype);
    if (o == nullptr) return c.status();
    if (target_kind(*o) != kind) return c.finish(NX_status_wrong_type);
    void* block = allocate(sizeof(T));
    if (block == nullptr) return c.finish(NX_status_no_memory);
    T* record = new (block) T{};
    fill(o->gdt.target, record);
    gdt::keep_target_record(record, record_kind);
    *parms = record;
    c.out_tag("datum", record->datum).out("number", record->number);
    return c.finish(0);
}

// An object that may keep a hatch: a target, or a drafting object of the cross hatch subtype.
bool hatchable(const Object& o)
{
    return (o.type == UF_gdt_type && o.subtype == NX_gdt_target_subtype) ||
           (o.type == UF_drafting_entity_type && o.subtype == UF_draft_crosshatch_subtype);
}

} // namespace

void nx::gdt::keep_target_record(const void* block, int kind)
{
    target_records()[block] = kind;
}

int nx::gdt::target_record_kind(const void* block)
{
    const auto found = target_records().find(block);
    return found == target_records().end() ? -1 : found->second;
}

void nx::gdt::forget_target_record(const void* block)
{
    target_records().erase(block);
}

int UF_GDT_ask_label_of_datum(tag_t datum, char** label)
{
    Call c("UF_GDT_ask_label_of_datum");
    c.in_tag("datum", datum);
    if (!c.proceed()) return c.status();
    if (label == nullptr) return c.finish(NX_status_null_argument);
    *label = nullptr;
    const Object* o = asked_datum(c, datum);
    if (o == nullptr) return c.status();
    *label = allocate_text(o->gdt.label);
    if (*label == nullptr) return c.finish(NX_status_no_memory);
    c.out_text("label", *label);
    return c.finish(0);
}

int UF_GDT_ask_targets_of_datum(tag_t datum, int* count, tag_t** targets)
{
    Call c("UF_GDT_ask_targets_of_datum");
    c.in_tag("datum", datum);
    if (!c.proceed()) return c.status();
    if (count == nullptr || targets == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *targets = nullptr;
    const Object* o = asked_datum(c, datum);
    if (o == nullptr) return c.status();
    std::vector<tag_t> alive_targets;
    for (tag_t t : o->gdt.targets)
        if (alive_object(store(), t) != nullptr) alive_targets.push_back(t);
    if (!hand_out(alive_targets, targets)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(alive_targets.size());
    const std::vector<int> out = gdt::tag_values(*targets, *count);
    c.out("targets", out.data(), *count);
    return c.finish(0);
}

int UF_GDT_ask_target_point_parms(tag_t target, UF_GDT_target_point_s** parms)
{
    return ask_target("UF_GDT_ask_target_point_parms", target, UF_GDT_DATUM_TARGET_POINT_TYPE,
                      UF_GDT_TARGET_POINT_KIND, parms);
}

int UF_GDT_ask_target_line_parms(tag_t target, UF_GDT_target_line_s** parms)
{
    return ask_target("UF_GDT_ask_target_line_parms", target, UF_GDT_DATUM_TARGET_LINE_TYPE,
                      UF_GDT_TARGET_LINE_KIND, parms);
}

int UF_GDT_ask_target_dia_parms(tag_t target, UF_GDT_target_dia_s** parms)
{
    return ask_target("UF_GDT_ask_target_dia_parms", target, UF_GDT_DATUM_TARGET_DIA_TYPE,
                      UF_GDT_TARGET_DIA_KIND, parms);
}

int UF_GDT_ask_target_rect_parms(tag_t target, UF_GDT_target_rect_s** parms)
{
    return ask_target("UF_GDT_ask_target_rect_parms", target, UF_GDT_DATUM_TARGET_RECT_TYPE,
                      UF_GDT_TARGET_RECT_KIND, parms);
}

int UF_GDT_ask_target_cyl_parms(tag_t target, UF_GDT_target_cyl_s** parms)
{
    return ask_target("UF_GDT_ask_target_cyl_parms", target, UF_GDT_DATUM_TARGET_CYL_TYPE,
                      UF_GDT_TARGET_CYL_KIND, parms);
}

int UF_GDT_ask_target_area_xhatch(tag_t object, double* distance, double* angle)
{
    Call c("UF_GDT_ask_target_area_xhatch");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (distance == nullptr || angle == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    if (!hatchable(*o)) return c.finish(NX_status_wrong_type);
    if (!o->gdt.has_xhatch) return c.finish(NX_status_not_found);
    *distance = o->gdt.xhatch_distance;
    *angle = o->gdt.xhatch_angle;
    c.out("distance", *distance).out("angle", *angle);
    return c.finish(0);
}

int nx_set_gdt_target_xhatch(tag_t object, double distance, double angle)
{
    Call c("nx_set_gdt_target_xhatch");
    c.in_tag("object", object).in("distance", distance).in("angle", angle);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    if (!hatchable(*o)) return c.finish(NX_status_wrong_type);
    if (!std::isfinite(distance) || !std::isfinite(angle) || distance <= 0)
        return c.finish(NX_status_bad_value);
    o->gdt.has_xhatch = true;
    o->gdt.xhatch_distance = distance;
    o->gdt.xhatch_angle = angle;
    return c.finish(0);
}
