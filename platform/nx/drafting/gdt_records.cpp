// The records of the GD&T calls: UF_GDT_init's defaults, the checks of what callers hand in and
// the copies GD&T objects keep. A record's lists are the caller's: every count is checked
// against its bound before its list is read, and nothing of a refused record is kept.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/gdt_objects.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace nx;

namespace {

template <typename T>
void fill(void* record)
{
    *static_cast<T*>(record) = T{};
}

// Kind 15's default tolerance has no material modifier.
void fill_tolerance(void* record)
{
    auto* t = static_cast<UF_GDT_tolerance_s*>(record);
    *t = UF_GDT_tolerance_s{};
    t->material_modifier = NX_GDT_MODIFIER_NONE;
}

int fill_record(int kind, void* record)
{
    switch (kind) {
    case UF_GDT_FRAME_KIND: fill<UF_GDT_frame_s>(record); return 0;
    case UF_GDT_DATUM_KIND: fill<UF_GDT_datum_s>(record); return 0;
    case UF_GDT_NAME_KIND: fill<UF_GDT_name_s>(record); return 0;
    case UF_GDT_DIRECTED_KIND: fill<UF_GDT_directed_s>(record); return 0;
    case UF_GDT_FCF_KIND: fill<UF_GDT_fcf_s>(record); return 0;
    case UF_GDT_DISPLAY_KIND: fill<UF_GDT_display_s>(record); return 0;
    case UF_GDT_MULTIPLE_KIND: fill<UF_GDT_multiple_s>(record); return 0;
    case UF_GDT_SIZE_KIND: fill<UF_GDT_size_s>(record); return 0;
    case UF_GDT_TARGET_POINT_KIND: fill<UF_GDT_target_point_s>(record); return 0;
    case UF_GDT_TARGET_LINE_KIND: fill<UF_GDT_target_line_s>(record); return 0;
    case UF_GDT_TOLERANCE_KIND: fill_tolerance(record); return 0;
    case UF_GDT_FEATURE_KIND: fill<UF_GDT_feature_s>(record); return 0;
    case UF_GDT_TARGET_DIA_KIND: fill<UF_GDT_target_dia_s>(record); return 0;
    case UF_GDT_TARGET_RECT_KIND: fill<UF_GDT_target_rect_s>(record); return 0;
    case UF_GDT_TARGET_CYL_KIND: fill<UF_GDT_target_cyl_s>(record); return 0;
    default: return NX_status_bad_value;
    }
}

bool counted_list(int count, const void* list, int max)
{
    return count >= 0 && count <= max && (count == 0 || list != nullptr);
}

Object* live_gdt(tag_t tag, int subtype, int* status)
{
    Object* o = alive_object(store(), tag);
    const Part* part = work_part(store());
    *status = 0;
    if (o == nullptr || part == nullptr || o->part != part->tag || o->type != UF_gdt_type ||
        o->subtype != subtype) {
        *status = NX_status_bad_tag;
        return nullptr;
    }
    return o;
}

int check_face_sets(const Part& part, const UF_GDT_feature_s& f)
{
    if (!counted_list(f.face_set_count, f.face_sets, NX_GDT_FACES_MAX)) return NX_status_bad_value;
    for (int i = 0; i < f.face_set_count; ++i) {
        const UF_GDT_face_set_s& set = f.face_sets[i];
        if (!counted_list(set.count, set.faces, NX_GDT_FACES_MAX)) return NX_status_bad_value;
        for (int k = 0; k < set.count; ++k) {
            if (!gdt::is_face_of(part, set.faces[k])) return NX_status_bad_tag;
            // A face set holds faces of its feature only.
            if (std::find(f.faces, f.faces + f.face_count, set.faces[k]) == f.faces + f.face_count)
                return NX_status_bad_value;
        }
    }
    return 0;
}

int check_faces(const Part& part, const UF_GDT_feature_s& f, int min_faces)
{
    if (f.face_count < min_faces || !counted_list(f.face_count, f.faces, NX_GDT_FACES_MAX))
        return NX_status_bad_value;
    for (int i = 0; i < f.face_count; ++i)
        if (!gdt::is_face_of(part, f.faces[i])) return NX_status_bad_tag;
    for (int i = 1; i < f.face_count; ++i)
        if (std::find(f.faces, f.faces + i, f.faces[i]) != f.faces + i) return NX_status_bad_value;
    return 0;
}

int check_datum_ref(const UF_GDT_datum_ref_s* ref)
{
    if (ref == nullptr) return 0;
    int status = 0;
    if (gdt::live_datum(ref->datum, &status) == nullptr) return status;
    return counted_list(ref->modifier_count, ref->modifiers, NX_GDT_DATUM_MODIFIERS_MAX)
               ? 0
               : NX_status_bad_value;
}

int check_frame(const UF_GDT_frame_s& frame)
{
    const UF_GDT_tolerance_s* t = frame.tolerance;
    if (t == nullptr) return NX_status_null_argument;
    if (t->zone_shape < 0 || t->zone_shape > NX_GDT_ZONE_SHAPE_MAX || !std::isfinite(t->value) ||
        t->value < 0 || t->material_modifier < 0 || t->material_modifier > NX_GDT_MODIFIER_MAX)
        return NX_status_bad_value;
    for (const UF_GDT_datum_ref_s* ref : {frame.primary, frame.secondary, frame.tertiary})
        if (const int s = check_datum_ref(ref); s != 0) return s;
    return gdt::check_display(frame.display);
}

Gdt_Datum_Ref copy_ref(const UF_GDT_datum_ref_s* ref)
{
    Gdt_Datum_Ref out;
    if (ref == nullptr) return out;
    out.present = true;
    out.datum = ref->datum;
    out.modifiers.assign(ref->modifiers, ref->modifiers + ref->modifier_count);
    return out;
}

Gdt_Frame copy_frame(const UF_GDT_frame_s& frame)
{
    Gdt_Frame out;
    const UF_GDT_tolerance_s& t = *frame.tolerance;
    out.zone_shape = t.zone_shape;
    out.field1 = t.field1;
    out.field2 = t.field2;
    out.value = t.value;
    out.field4 = t.field4;
    out.material_modifier = t.material_modifier;
    out.refs[0] = copy_ref(frame.primary);
    out.refs[1] = copy_ref(frame.secondary);
    out.refs[2] = copy_ref(frame.tertiary);
    out.display = gdt::copy_display(frame.display);
    return out;
}

} // namespace

int UF_GDT_init(int kind, void* record)
{
    Call c("UF_GDT_init");
    c.in("kind", kind);
    if (!c.proceed()) return c.status();
    if (record == nullptr) return c.finish(NX_status_null_argument);
    return c.finish(fill_record(kind, record));
}

namespace nx::gdt {

int check_display(const UF_GDT_display_s* d)
{
    if (d == nullptr) return 0;
    return counted_list(d->count, d->values, NX_GDT_DISPLAY_VALUES_MAX) &&
                   counted_list(d->last_count, d->last_values, NX_GDT_DISPLAY_VALUES_MAX)
               ? 0
               : NX_status_bad_value;
}

Gdt_Display copy_display(const UF_GDT_display_s* d)
{
    Gdt_Display out;
    if (d == nullptr) return out;
    out.values.assign(d->values, d->values + d->count);
    out.last_values.assign(d->last_values, d->last_values + d->last_count);
    return out;
}

int check_text(const char* text)
{
    if (text == nullptr) return 0;
    return std::strlen(text) > static_cast<size_t>(NX_GDT_TEXT_MAX) ? NX_status_name_too_long : 0;
}

std::string copy_text(const char* text)
{
    return text == nullptr ? std::string() : std::string(text);
}

bool is_face_of(const Part& part, tag_t face)
{
    const Object* o = alive_object(store(), face);
    return o != nullptr && o->type == UF_solid_type && o->subtype == UF_solid_face_subtype &&
           o->part == part.tag;
}

int check_feature(const Part& part, const UF_GDT_feature_s* f, int min_faces)
{
    if (f == nullptr) return NX_status_null_argument;
    if (const int s = check_faces(part, *f, min_faces); s != 0) return s;
    if (f->name != nullptr) {
        if (const int s = check_text(f->name->name); s != 0) return s;
        if (const int s = check_text(f->name->description); s != 0) return s;
    }
    if (f->feature_type < 0 || f->feature_type > UF_GDT_FEATURE_TYPE_MAX ||
        (f->option != 0 && f->option != UF_GDT_ALL_OVER_OPTION))
        return NX_status_bad_value;
    if (const int s = check_display(f->display); s != 0) return s;
    return check_face_sets(part, *f);
}

Object* new_feature(Part& part, const UF_GDT_feature_s& f)
{
    Object* o = add_object(store(), part, UF_gdt_type, NX_gdt_feature_subtype);
    if (o == nullptr) return nullptr;
    Gdt_Data& g = o->gdt;
    g.faces.assign(f.faces, f.faces + f.face_count);
    if (f.name != nullptr) {
        g.name = copy_text(f.name->name);
        g.description = copy_text(f.name->description);
    }
    g.feature_type = f.feature_type;
    g.option = f.option;
    g.display = copy_display(f.display);
    for (int i = 0; i < f.face_set_count; ++i)
        g.face_sets.emplace_back(f.face_sets[i].faces, f.face_sets[i].faces + f.face_sets[i].count);
    o->name = g.name.substr(0, NX_OBJ_NAME_MAX);
    return o;
}

int check_fcf(const UF_GDT_fcf_s* fcf)
{
    if (fcf == nullptr) return NX_status_null_argument;
    if (fcf->characteristic < 0 || fcf->characteristic > NX_GDT_CHARACTERISTIC_MAX ||
        fcf->frame_count < 1 || !counted_list(fcf->frame_count, fcf->frames, NX_GDT_FRAMES_MAX))
        return NX_status_bad_value;
    for (int i = 0; i < fcf->frame_count; ++i)
        if (const int s = check_frame(fcf->frames[i]); s != 0) return s;
    return 0;
}

Object* new_fcf(Part& part, Object& feature, const UF_GDT_fcf_s& fcf)
{
    Object* o = add_object(store(), part, UF_gdt_type, NX_gdt_fcf_subtype);
    if (o == nullptr) return nullptr;
    o->gdt.feature = feature.tag;
    o->gdt.characteristic = fcf.characteristic;
    for (int i = 0; i < fcf.frame_count; ++i) o->gdt.frames.push_back(copy_frame(fcf.frames[i]));
    feature.gdt.fcfs.push_back(o->tag);
    feature.gdt.tolerance_types.push_back(UF_GDT_GEOMETRIC_TOLERANCE_TYPE);
    mark_modified(store(), feature);
    return o;
}

int check_size(const UF_GDT_size_s* s)
{
    if (s == nullptr) return NX_status_null_argument;
    if (s->type < 0 || s->type > NX_GDT_SIZE_TYPE_MAX || !std::isfinite(s->nominal) ||
        !std::isfinite(s->upper) || !std::isfinite(s->lower))
        return NX_status_bad_value;
    return check_display(s->display);
}

Gdt_Size copy_size(const UF_GDT_size_s& s)
{
    Gdt_Size out;
    out.type = s.type;
    out.nominal = s.nominal;
    out.field2 = s.field2;
    out.upper = s.upper;
    out.field4 = s.field4;
    out.field5 = s.field5;
    out.lower = s.lower;
    out.field7 = s.field7;
    out.field8 = s.field8;
    out.display = copy_display(s.display);
    out.field10 = s.field10;
    return out;
}

Object* live_feature(tag_t tag, int* status)
{
    return live_gdt(tag, NX_gdt_feature_subtype, status);
}

Object* live_identifier(tag_t tag, int* status)
{
    Object* o = live_feature(tag, status);
    if (o != nullptr && !o->gdt.has_label) {
        *status = NX_status_bad_tag;
        return nullptr;
    }
    return o;
}

Object* live_datum(tag_t tag, int* status)
{
    Object* o = live_feature(tag, status);
    if (o != nullptr && !o->gdt.has_label && o->gdt.members.empty()) {
        *status = NX_status_bad_tag;
        return nullptr;
    }
    return o;
}

Object* live_fcf(tag_t tag, int* status)
{
    return live_gdt(tag, NX_gdt_fcf_subtype, status);
}

Object* live_smart_point(tag_t tag, int* status)
{
    Object* o = alive_object(store(), tag);
    const Part* part = work_part(store());
    *status = 0;
    if (o == nullptr || part == nullptr || o->part != part->tag ||
        o->type != UF_smart_object_type || o->subtype != NX_smart_point_subtype) {
        *status = NX_status_bad_tag;
        return nullptr;
    }
    return o;
}

Part* gdt_part(int* status)
{
    Part* part = work_part(store());
    *status = part == nullptr ? NX_status_no_work_part : 0;
    return part;
}

std::vector<int> tag_values(const tag_t* tags, int count)
{
    std::vector<int> out;
    if (tags != nullptr)
        for (int i = 0; i < count; ++i) out.push_back(static_cast<int>(tags[i]));
    return out;
}

} // namespace nx::gdt
