// What readers ask of GD&T objects: the records their features, FCFs, sizes, directed dimensions
// and multiple datums were made with, answered whole in blocks of ours and released whole by
// UF_GDT_free. A copy that runs out of memory releases what it had given and answers nothing.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/gdt_objects.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <new>

using namespace nx;

namespace {

// UF_GDT_free tells the kinds apart by their blocks' sizes.
static_assert(sizeof(UF_GDT_feature_s) != sizeof(UF_GDT_fcf_s) &&
              sizeof(UF_GDT_feature_s) != sizeof(UF_GDT_size_s) &&
              sizeof(UF_GDT_feature_s) != sizeof(UF_GDT_directed_s) &&
              sizeof(UF_GDT_feature_s) != sizeof(UF_GDT_multiple_s) &&
              sizeof(UF_GDT_fcf_s) != sizeof(UF_GDT_size_s) &&
              sizeof(UF_GDT_fcf_s) != sizeof(UF_GDT_directed_s) &&
              sizeof(UF_GDT_fcf_s) != sizeof(UF_GDT_multiple_s) &&
              sizeof(UF_GDT_size_s) != sizeof(UF_GDT_directed_s) &&
              sizeof(UF_GDT_size_s) != sizeof(UF_GDT_multiple_s) &&
              sizeof(UF_GDT_directed_s) != sizeof(UF_GDT_multiple_s));

// A target's record is told apart by what the parameter calls kept of it, not by its size (a
// line's is an FCF's).
std::size_t flat_target_size(int kind)
{
    switch (kind) {
    case UF_GDT_TARGET_POINT_KIND: return sizeof(UF_GDT_target_point_s);
    case UF_GDT_TARGET_LINE_KIND: return sizeof(UF_GDT_target_line_s);
    case UF_GDT_TARGET_DIA_KIND: return sizeof(UF_GDT_target_dia_s);
    case UF_GDT_TARGET_RECT_KIND: return sizeof(UF_GDT_target_rect_s);
    default: return sizeof(UF_GDT_target_cyl_s);
    }
}

// --- Blocks of ours: a record constructed in one, lists and texts copied into others.

template <typename T>
T* new_record()
{
    void* block = allocate(sizeof(T));
    // A block handed out anew is no target record released without UF_GDT_free.
    gdt::forget_target_record(block);
    return block == nullptr ? nullptr : new (block) T{};
}

template <typename T>
bool copy_list(const std::vector<T>& values, int* count, T** out)
{
    *count = 0;
    if (!hand_out(values, out)) return false;
    *count = static_cast<int>(values.size());
    return true;
}

bool copy_text(const std::string& text, char** out)
{
    *out = allocate_text(text);
    return *out != nullptr;
}

void give_back(void* block)
{
    if (block != nullptr) release(block);
}

UF_GDT_display_s* copy_display(const Gdt_Display& d)
{
    auto* out = new_record<UF_GDT_display_s>();
    if (out == nullptr) return nullptr;
    if (copy_list(d.values, &out->count, &out->values) &&
        copy_list(d.last_values, &out->last_count, &out->last_values))
        return out;
    give_back(out->values);
    give_back(out);
    return nullptr;
}

void free_display(UF_GDT_display_s* d)
{
    if (d == nullptr) return;
    give_back(d->values);
    give_back(d->last_values);
    give_back(d);
}

// --- Releasing records: each tolerates what a copy cut short left null.

void free_feature(UF_GDT_feature_s* f)
{
    give_back(f->faces);
    if (f->name != nullptr) {
        give_back(f->name->name);
        give_back(f->name->description);
        give_back(f->name);
    }
    free_display(f->display);
    if (f->face_sets != nullptr)
        for (int i = 0; i < f->face_set_count; ++i) give_back(f->face_sets[i].faces);
    give_back(f->face_sets);
    give_back(f);
}

void free_ref(UF_GDT_datum_ref_s* ref)
{
    if (ref == nullptr) return;
    give_back(ref->modifiers);
    give_back(ref);
}

void free_fcf(UF_GDT_fcf_s* fcf)
{
    if (fcf->frames != nullptr)
        for (int i = 0; i < fcf->frame_count; ++i) {
            UF_GDT_frame_s& f = fcf->frames[i];
            give_back(f.tolerance);
            for (UF_GDT_datum_ref_s* ref : {f.primary, f.secondary, f.tertiary}) free_ref(ref);
            free_display(f.display);
        }
    give_back(fcf->frames);
    give_back(fcf);
}

void free_size(UF_GDT_size_s* s)
{
    free_display(s->display);
    give_back(s);
}

void free_directed(UF_GDT_directed_s* d)
{
    free_display(d->size.display);
    give_back(d->origins);
    give_back(d);
}

// --- Copies of what objects keep.

bool fill_faces(const Gdt_Data& g, bool negated, UF_GDT_feature_s* f)
{
    std::vector<tag_t> faces = g.faces;
    // NX's signed form: the tag's value negated as an int, kept in the tag's bits.
    if (negated)
        for (tag_t& t : faces) t = static_cast<tag_t>(-static_cast<int>(t));
    if (!copy_list(faces, &f->face_count, &f->faces)) return false;
    if (g.face_sets.empty()) return true;
    const std::size_t bytes = g.face_sets.size() * sizeof(UF_GDT_face_set_s);
    f->face_sets = static_cast<UF_GDT_face_set_s*>(allocate(bytes));
    if (f->face_sets == nullptr) return false;
    for (const std::vector<tag_t>& set : g.face_sets) {
        UF_GDT_face_set_s* s = new (&f->face_sets[f->face_set_count]) UF_GDT_face_set_s{};
        ++f->face_set_count;
        if (!copy_list(set, &s->count, &s->faces)) return false;
    }
    return true;
}

UF_GDT_feature_s* copy_feature(const Gdt_Data& g, bool negated)
{
    auto* f = new_record<UF_GDT_feature_s>();
    if (f == nullptr) return nullptr;
    f->feature_type = g.feature_type;
    f->option = g.option;
    bool whole = (f->name = new_record<UF_GDT_name_s>()) != nullptr &&
                 copy_text(g.name, &f->name->name) &&
                 copy_text(g.description, &f->name->description);
    whole = whole && (f->display = copy_display(g.display)) != nullptr && fill_faces(g, negated, f);
    if (whole) return f;
    free_feature(f);
    return nullptr;
}

UF_GDT_datum_ref_s* copy_ref(const Gdt_Datum_Ref& r, bool* whole)
{
    if (!r.present) return nullptr;
    auto* out = new_record<UF_GDT_datum_ref_s>();
    if (out == nullptr || !copy_list(r.modifiers, &out->modifier_count, &out->modifiers))
        *whole = false;
    if (out != nullptr) out->datum = r.datum;
    return out;
}

bool fill_frame(const Gdt_Frame& f, UF_GDT_frame_s* out)
{
    if ((out->tolerance = new_record<UF_GDT_tolerance_s>()) == nullptr) return false;
    UF_GDT_tolerance_s& t = *out->tolerance;
    t.zone_shape = f.zone_shape;
    t.field1 = f.field1;
    t.field2 = f.field2;
    t.value = f.value;
    t.field4 = f.field4;
    t.material_modifier = f.material_modifier;
    bool whole = true;
    out->primary = copy_ref(f.refs[0], &whole);
    out->secondary = copy_ref(f.refs[1], &whole);
    out->tertiary = copy_ref(f.refs[2], &whole);
    return whole && (out->display = copy_display(f.display)) != nullptr;
}

UF_GDT_fcf_s* copy_fcf(const Gdt_Data& g)
{
    auto* fcf = new_record<UF_GDT_fcf_s>();
    if (fcf == nullptr) return nullptr;
    fcf->characteristic = g.characteristic;
    if (g.frames.empty()) return fcf;
    fcf->frames = static_cast<UF_GDT_frame_s*>(allocate(g.frames.size() * sizeof(UF_GDT_frame_s)));
    bool whole = fcf->frames != nullptr;
    for (std::size_t i = 0; whole && i < g.frames.size(); ++i) {
        UF_GDT_frame_s* frame = new (&fcf->frames[fcf->frame_count]) UF_GDT_frame_s{};
        ++fcf->frame_count;
        whole = fill_frame(g.frames[i], frame);
    }
    if (whole) return fcf;
    free_fcf(fcf);
    return nullptr;
}

bool fill_size(const Gdt_Size& s, UF_GDT_size_s* out)
{
    out->type = s.type;
    out->nominal = s.nominal;
    out->field2 = s.field2;
    out->upper = s.upper;
    out->field4 = s.field4;
    out->field5 = s.field5;
    out->lower = s.lower;
    out->field7 = s.field7;
    out->field8 = s.field8;
    out->field10 = s.field10;
    return (out->display = copy_display(s.display)) != nullptr;
}

UF_GDT_size_s* copy_size(const Gdt_Size& s)
{
    auto* out = new_record<UF_GDT_size_s>();
    if (out == nullptr || fill_size(s, out)) return out;
    free_size(out);
    return nullptr;
}

UF_GDT_directed_s* copy_directed(const Gdt_Directed& d)
{
    auto* out = new_record<UF_GDT_directed_s>();
    if (out == nullptr) return nullptr;
    out->kind = d.kind;
    if (fill_size(d.size, &out->size) && copy_list(d.origins, &out->origin_count, &out->origins))
        return out;
    free_directed(out);
    return nullptr;
}

// --- The objects asked.

// The alive GD&T object of the subtype (an FCF standing for its feature when the feature is
// asked); null with the status, written as the call's answer.
const Object* asked(Call& c, tag_t tag, int subtype)
{
    int status = 0;
    const Object* o = alive(tag, &status);
    if (o != nullptr && o->type == UF_gdt_type && o->subtype == NX_gdt_fcf_subtype &&
        subtype == NX_gdt_feature_subtype)
        o = alive_object(store(), o->gdt.feature);
    if (o != nullptr && (o->type != UF_gdt_type || o->subtype != subtype)) {
        status = NX_status_wrong_type;
        o = nullptr;
    }
    if (o == nullptr) c.finish(status == 0 ? NX_status_bad_tag : status);
    return o;
}

// The frame of an ask call answering one record: the null test, the object, then the copy.
template <typename T, typename Copy>
int ask_record(const char* name, tag_t tag, int subtype, T** out, Copy copy)
{
    Call c(name);
    c.in_tag("object", tag);
    if (!c.proceed()) return c.status();
    if (out == nullptr) return c.finish(NX_status_null_argument);
    *out = nullptr;
    const Object* o = asked(c, tag, subtype);
    if (o == nullptr) return c.status();
    bool none = false;
    *out = copy(c, *o, &none);
    if (*out == nullptr && !none) return c.finish(NX_status_no_memory);
    return c.finish(0);
}

bool injected_answer(const Call& c)
{
    const calls::Fault_Entry* e = c.injected();
    return e != nullptr && e->kind == calls::Fault_Kind::answer && e->code != 0;
}

} // namespace

int UF_GDT_ask_feature_parms(tag_t object, UF_GDT_feature_s** parms)
{
    return ask_record("UF_GDT_ask_feature_parms", object, NX_gdt_feature_subtype, parms,
                      [](Call& c, const Object& o, bool*) {
                          UF_GDT_feature_s* f = copy_feature(o.gdt, injected_answer(c));
                          if (f == nullptr) return f;
                          c.out("feature_type", f->feature_type).out("option", f->option);
                          const std::vector<int> faces = gdt::tag_values(f->faces, f->face_count);
                          c.out("faces", faces.data(), f->face_count);
                          return f;
                      });
}

int UF_GDT_ask_fcf_tags(tag_t object, int* count, tag_t** fcfs)
{
    Call c("UF_GDT_ask_fcf_tags");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (count == nullptr || fcfs == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *fcfs = nullptr;
    const Object* o = asked(c, object, NX_gdt_feature_subtype);
    if (o == nullptr) return c.status();
    if (!copy_list(o->gdt.fcfs, count, fcfs)) return c.finish(NX_status_no_memory);
    const std::vector<int> out = gdt::tag_values(*fcfs, *count);
    c.out("fcfs", out.data(), *count);
    return c.finish(0);
}

int UF_GDT_ask_fcf_parms(tag_t fcf, UF_GDT_fcf_s** parms)
{
    return ask_record(
        "UF_GDT_ask_fcf_parms", fcf, NX_gdt_fcf_subtype, parms,
        [](Call& c, const Object& o, bool*) {
            UF_GDT_fcf_s* f = copy_fcf(o.gdt);
            if (f != nullptr)
                c.out("characteristic", f->characteristic).out("frame_count", f->frame_count);
            return f;
        });
}

int UF_GDT_ask_size_tolerance_parms(tag_t object, UF_GDT_size_s** size)
{
    return ask_record("UF_GDT_ask_size_tolerance_parms", object, NX_gdt_feature_subtype, size,
                      [](Call& c, const Object& o, bool* none) -> UF_GDT_size_s* {
                          *none = !o.gdt.has_size;
                          if (*none) return nullptr;
                          UF_GDT_size_s* s = copy_size(o.gdt.size);
                          if (s != nullptr) c.out("type", s->type).out("nominal", s->nominal);
                          return s;
                      });
}

int UF_GDT_ask_directed_dimension(tag_t object, UF_GDT_directed_s** directed)
{
    return ask_record("UF_GDT_ask_directed_dimension", object, NX_gdt_feature_subtype, directed,
                      [](Call& c, const Object& o, bool* none) -> UF_GDT_directed_s* {
                          *none = !o.gdt.has_directed;
                          if (*none) return nullptr;
                          UF_GDT_directed_s* d = copy_directed(o.gdt.directed);
                          if (d != nullptr) c.out("kind", d->kind).out("origins", d->origin_count);
                          return d;
                      });
}

int UF_GDT_ask_datum_multiple_parms(tag_t object, UF_GDT_multiple_s** parms)
{
    Call c("UF_GDT_ask_datum_multiple_parms");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (parms == nullptr) return c.finish(NX_status_null_argument);
    *parms = nullptr;
    const Object* o = asked(c, object, NX_gdt_feature_subtype);
    if (o == nullptr) return c.status();
    // Only a multiple datum has members (one to UF_GDT_MULTIPLE_MAX).
    if (o->gdt.members.empty()) return c.finish(NX_status_wrong_type);
    auto* m = new_record<UF_GDT_multiple_s>();
    if (m == nullptr) return c.finish(NX_status_no_memory);
    for (tag_t t : o->gdt.members)
        if (m->count < UF_GDT_MULTIPLE_MAX) m->datums[m->count++] = t;
    m->field2 = o->gdt.multiple_field2;
    *parms = m;
    const std::vector<int> out = gdt::tag_values(m->datums, m->count);
    c.out("datums", out.data(), m->count);
    return c.finish(0);
}

int UF_GDT_ask_tol_feat_instance(tag_t object, int* count, tag_t** instances)
{
    Call c("UF_GDT_ask_tol_feat_instance");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (count == nullptr || instances == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *instances = nullptr;
    int status = 0;
    const Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    if (o->type == UF_gdt_type && o->subtype == NX_gdt_fcf_subtype)
        o = alive_object(store(), o->gdt.feature);
    const bool ours = o != nullptr && o->type == UF_gdt_type &&
                      (o->subtype == NX_gdt_feature_subtype || o->subtype == NX_gdt_target_subtype);
    if (!ours) return c.finish(o == nullptr ? NX_status_bad_tag : NX_status_wrong_type);
    // A deleted instance stays listed on its object; only the alive ones are shown.
    std::vector<tag_t> shown;
    for (tag_t t : o->gdt.instances)
        if (alive_object(store(), t) != nullptr) shown.push_back(t);
    if (!copy_list(shown, count, instances)) return c.finish(NX_status_no_memory);
    const std::vector<int> out = gdt::tag_values(*instances, *count);
    c.out("instances", out.data(), *count);
    return c.finish(0);
}

int UF_GDT_ask_tags(tag_t instance, int* curve_count, tag_t** curves, int* text_count,
                    tag_t** texts)
{
    Call c("UF_GDT_ask_tags");
    c.in_tag("instance", instance);
    if (!c.proceed()) return c.status();
    if (curve_count == nullptr || curves == nullptr || text_count == nullptr || texts == nullptr)
        return c.finish(NX_status_null_argument);
    *curve_count = *text_count = 0;
    *curves = *texts = nullptr;
    int status = 0;
    const Object* o = alive(instance, &status);
    if (o == nullptr) return c.finish(status);
    // The frame readers ask an FCF for what its display draws, as they ask an instance.
    const bool fcf = o->type == UF_gdt_type && o->subtype == NX_gdt_fcf_subtype;
    if (o->type != UF_gdt_instance_type && !fcf) return c.finish(NX_status_wrong_type);
    if (!copy_list(o->gdt.drawn_curves, curve_count, curves) ||
        !copy_list(o->gdt.drawn_texts, text_count, texts)) {
        give_back(*curves);
        *curves = nullptr;
        *curve_count = 0;
        return c.finish(NX_status_no_memory);
    }
    c.out("curve_count", *curve_count).out("text_count", *text_count);
    return c.finish(0);
}

int UF_GDT_free(int kind, void* record)
{
    Call c("UF_GDT_free");
    c.in("kind", kind);
    if (!c.proceed()) return c.status();
    if (record == nullptr) return c.finish(0);
    // The block must be one the ask calls handed out for the kind: its lists are read.
    const std::size_t size = owned_size(record);
    const int target_kind = gdt::target_record_kind(record);
    const auto is = [size, target_kind](std::size_t expected) {
        return size == expected && target_kind < 0;
    };
    switch (kind) {
    case UF_GDT_FEATURE_KIND:
        if (!is(sizeof(UF_GDT_feature_s))) break;
        free_feature(static_cast<UF_GDT_feature_s*>(record));
        return c.finish(0);
    case UF_GDT_FCF_KIND:
        if (!is(sizeof(UF_GDT_fcf_s))) break;
        free_fcf(static_cast<UF_GDT_fcf_s*>(record));
        return c.finish(0);
    case UF_GDT_SIZE_KIND:
        if (!is(sizeof(UF_GDT_size_s))) break;
        free_size(static_cast<UF_GDT_size_s*>(record));
        return c.finish(0);
    case UF_GDT_DIRECTED_KIND:
        if (!is(sizeof(UF_GDT_directed_s))) break;
        free_directed(static_cast<UF_GDT_directed_s*>(record));
        return c.finish(0);
    case UF_GDT_MULTIPLE_KIND:
        if (!is(sizeof(UF_GDT_multiple_s))) break;
        give_back(record);
        return c.finish(0);
    // The targets' records hold no lists of their own.
    case UF_GDT_TARGET_POINT_KIND:
    case UF_GDT_TARGET_LINE_KIND:
    case UF_GDT_TARGET_DIA_KIND:
    case UF_GDT_TARGET_RECT_KIND:
    case UF_GDT_TARGET_CYL_KIND:
        if (target_kind != kind || size != flat_target_size(kind)) break;
        gdt::forget_target_record(record);
        give_back(record);
        return c.finish(0);
    default: break;
    }
    return c.finish(NX_status_bad_value);
}

int nx_set_gdt_tolerance_types(tag_t feature, int count, const int* types)
{
    if (!nx_started()) return NX_status_not_initialized;
    int status = 0;
    Object* o = gdt::live_feature(feature, &status);
    // A live datum target of the work part takes a list too.
    if (o == nullptr) {
        Object* t = alive_object(store(), feature);
        const Part* work = work_part(store());
        const bool target = t != nullptr && work != nullptr && t->part == work->tag &&
                            t->type == UF_gdt_type && t->subtype == NX_gdt_target_subtype;
        if (!target) return status;
        o = t;
    }
    if (count < 0 || count > NX_GDT_TYPES_MAX) return NX_status_bad_value;
    if (count > 0 && types == nullptr) return NX_status_null_argument;
    for (int k = 0; k < count; ++k)
        if (types[k] < 0 || types[k] > NX_GDT_TYPE_VALUE_MAX) return NX_status_bad_value;
    o->gdt.tolerance_types.assign(types, types + count);
    return 0;
}

int nx_set_gdt_drawn_objects(tag_t object, int curve_count, const tag_t* curves, int text_count,
                             const tag_t* texts)
{
    if (!nx_started()) return NX_status_not_initialized;
    Object* o = alive_object(store(), object);
    const bool shows =
        o != nullptr && (o->type == UF_gdt_instance_type ||
                         (o->type == UF_gdt_type && o->subtype == NX_gdt_fcf_subtype));
    if (!shows) return NX_status_bad_tag;
    // What a display draws, so that a saved part holds no other kind (the loader checks it).
    const auto checked = [](int count, const tag_t* tags) {
        if (count < 0 || count > NX_GDT_DRAWN_MAX) return NX_status_bad_value;
        if (count > 0 && tags == nullptr) return NX_status_null_argument;
        for (int k = 0; k < count; ++k) {
            const Object* d = alive_object(store(), tags[k]);
            if (d == nullptr) return NX_status_bad_tag;
            if (!drawable_type(d->type)) return NX_status_wrong_type;
        }
        return 0;
    };
    if (const int s = checked(curve_count, curves); s != 0) return s;
    if (const int s = checked(text_count, texts); s != 0) return s;
    o->gdt.drawn_curves.assign(curves, curves + curve_count);
    o->gdt.drawn_texts.assign(texts, texts + text_count);
    return 0;
}
