// Ours, for tests and readers: what GD&T objects, smart objects and display instances keep,
// copied out into plain records whose lists come from the one allocator. A copy that runs out
// of memory hands back nothing (what it had given freed).
#include "platform/nx/core/memory.h"
#include "platform/nx/core/session.h"
#include "platform/nx/drafting/gdt_objects.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <new>

using namespace nx;

namespace {

// The alive object of the type and subtype (any subtype for -1), or null with the status.
const Object* kept_object(tag_t tag, int type, int subtype, int* status)
{
    *status = 0;
    if (session() == nullptr) {
        *status = NX_status_not_initialized;
        return nullptr;
    }
    const Object* o = alive_object(store(), tag);
    if (o == nullptr || o->type != type || (subtype >= 0 && o->subtype != subtype)) {
        *status = NX_status_bad_tag;
        return nullptr;
    }
    return o;
}

// Copies of a list and a text into blocks of ours; false when memory ran out.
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

bool copy_display(const Gdt_Display& d, int* count, int** values, int* last_count, int** last)
{
    return copy_list(d.values, count, values) && copy_list(d.last_values, last_count, last);
}

bool copy_size(const Gdt_Size& s, Nx_Gdt_Size_Data* out)
{
    out->type = s.type;
    out->nominal = s.nominal;
    out->upper = s.upper;
    out->lower = s.lower;
    const int fields[6] = {s.field2, s.field4, s.field5, s.field7, s.field8, s.field10};
    std::copy_n(fields, 6, out->fields);
    return copy_display(s.display, &out->display_count, &out->display_values, &out->last_count,
                        &out->last_values);
}

void free_size(Nx_Gdt_Size_Data* s)
{
    UF_free(s->display_values);
    UF_free(s->last_values);
    *s = Nx_Gdt_Size_Data{};
}

bool copy_face_sets(const Gdt_Data& g, Nx_Gdt_Feature_Data* d)
{
    std::vector<int> counts;
    std::vector<tag_t> faces;
    for (const std::vector<tag_t>& set : g.face_sets) {
        counts.push_back(static_cast<int>(set.size()));
        faces.insert(faces.end(), set.begin(), set.end());
    }
    int ignored = 0;
    return copy_list(counts, &d->face_set_count, &d->face_set_counts) &&
           copy_list(faces, &ignored, &d->face_set_faces);
}

bool copy_feature(const Gdt_Data& g, Nx_Gdt_Feature_Data* d)
{
    d->feature_type = g.feature_type;
    d->option = g.option;
    d->has_size = g.has_size ? 1 : 0;
    d->has_directed = g.has_directed ? 1 : 0;
    d->directed_kind = g.directed.kind;
    d->has_label = g.has_label ? 1 : 0;
    d->member_count = static_cast<int>(g.members.size());
    std::copy(g.members.begin(), g.members.end(), d->members);
    d->multiple_field2 = g.multiple_field2;
    return copy_text(g.name, &d->name) && copy_text(g.description, &d->description) &&
           copy_text(g.label, &d->label) &&
           copy_display(g.display, &d->display_count, &d->display_values, &d->last_count,
                        &d->last_values) &&
           copy_list(g.faces, &d->face_count, &d->faces) && copy_face_sets(g, d) &&
           copy_list(g.tolerance_types, &d->type_count, &d->types) &&
           copy_list(g.fcfs, &d->fcf_count, &d->fcfs) && copy_size(g.size, &d->size) &&
           copy_size(g.directed.size, &d->directed_size) &&
           copy_list(g.directed.origins, &d->origin_count, &d->origins) &&
           copy_list(g.targets, &d->target_count, &d->targets) &&
           copy_list(g.instances, &d->instance_count, &d->instances);
}

bool copy_frame(const Gdt_Frame& f, Nx_Gdt_Frame_Data* d)
{
    d->zone_shape = f.zone_shape;
    d->field1 = f.field1;
    d->field2 = f.field2;
    d->value = f.value;
    d->field4 = f.field4;
    d->material_modifier = f.material_modifier;
    for (int i = 0; i < 3; ++i) {
        d->present[i] = f.refs[i].present ? 1 : 0;
        d->datums[i] = f.refs[i].datum;
        if (!copy_list(f.refs[i].modifiers, &d->modifier_counts[i], &d->modifiers[i])) return false;
    }
    return copy_display(f.display, &d->display_count, &d->display_values, &d->last_count,
                        &d->last_values);
}

bool copy_lines(const std::vector<std::string>& lines, int* count, char*** out)
{
    *count = 0;
    *out = nullptr;
    if (lines.empty()) return true;
    *out = static_cast<char**>(allocate(lines.size() * sizeof(char*)));
    if (*out == nullptr) return false;
    for (const std::string& line : lines) {
        if (((*out)[*count] = allocate_text(line)) == nullptr) return false;
        ++*count;
    }
    return true;
}

bool copy_fcf(const Gdt_Data& g, Nx_Gdt_Fcf_Data* d)
{
    d->feature = g.feature;
    d->characteristic = g.characteristic;
    if (!g.frames.empty()) {
        d->frames =
            static_cast<Nx_Gdt_Frame_Data*>(allocate(g.frames.size() * sizeof(Nx_Gdt_Frame_Data)));
        if (d->frames == nullptr) return false;
        for (const Gdt_Frame& f : g.frames) {
            Nx_Gdt_Frame_Data* frame = new (&d->frames[d->frame_count]) Nx_Gdt_Frame_Data{};
            ++d->frame_count;
            if (!copy_frame(f, frame)) return false;
        }
    }
    for (int location : {NX_GDT_APPENDED_ABOVE, NX_GDT_APPENDED_BELOW})
        if (!copy_lines(g.appended[location], &d->appended_counts[location],
                        &d->appended[location]))
            return false;
    return true;
}

} // namespace

int nx_ask_gdt_feature(tag_t feature, Nx_Gdt_Feature_Data* data)
{
    if (data == nullptr)
        return session() == nullptr ? NX_status_not_initialized : NX_status_null_argument;
    *data = Nx_Gdt_Feature_Data{};
    int status = 0;
    const Object* o = kept_object(feature, UF_gdt_type, NX_gdt_feature_subtype, &status);
    if (o == nullptr) return status;
    if (copy_feature(o->gdt, data)) return 0;
    nx_free_gdt_feature(data);
    return NX_status_no_memory;
}

void nx_free_gdt_feature(Nx_Gdt_Feature_Data* d)
{
    if (d == nullptr) return;
    for (void* p :
         {static_cast<void*>(d->name), static_cast<void*>(d->description),
          static_cast<void*>(d->label), static_cast<void*>(d->display_values),
          static_cast<void*>(d->last_values), static_cast<void*>(d->faces),
          static_cast<void*>(d->face_set_counts), static_cast<void*>(d->face_set_faces),
          static_cast<void*>(d->types), static_cast<void*>(d->fcfs), static_cast<void*>(d->origins),
          static_cast<void*>(d->targets), static_cast<void*>(d->instances)})
        UF_free(p);
    free_size(&d->size);
    free_size(&d->directed_size);
    *d = Nx_Gdt_Feature_Data{};
}

int nx_ask_gdt_fcf(tag_t fcf, Nx_Gdt_Fcf_Data* data)
{
    if (data == nullptr)
        return session() == nullptr ? NX_status_not_initialized : NX_status_null_argument;
    *data = Nx_Gdt_Fcf_Data{};
    int status = 0;
    const Object* o = kept_object(fcf, UF_gdt_type, NX_gdt_fcf_subtype, &status);
    if (o == nullptr) return status;
    if (copy_fcf(o->gdt, data)) return 0;
    nx_free_gdt_fcf(data);
    return NX_status_no_memory;
}

void nx_free_gdt_fcf(Nx_Gdt_Fcf_Data* d)
{
    if (d == nullptr) return;
    for (int i = 0; i < d->frame_count; ++i) {
        Nx_Gdt_Frame_Data& f = d->frames[i];
        for (int* m : f.modifiers) UF_free(m);
        UF_free(f.display_values);
        UF_free(f.last_values);
    }
    UF_free(d->frames);
    for (int location : {NX_GDT_APPENDED_ABOVE, NX_GDT_APPENDED_BELOW}) {
        for (int i = 0; i < d->appended_counts[location]; ++i) UF_free(d->appended[location][i]);
        UF_free(d->appended[location]);
    }
    *d = Nx_Gdt_Fcf_Data{};
}

int nx_ask_gdt_target(tag_t target, Nx_Gdt_Target_Data* data)
{
    if (data == nullptr)
        return session() == nullptr ? NX_status_not_initialized : NX_status_null_argument;
    int status = 0;
    const Object* o = kept_object(target, UF_gdt_type, NX_gdt_target_subtype, &status);
    if (o == nullptr) return status;
    *data = o->gdt.target;
    return 0;
}

int nx_ask_gdt_instance(tag_t instance, Nx_Gdt_Instance_Data* data)
{
    if (data == nullptr)
        return session() == nullptr ? NX_status_not_initialized : NX_status_null_argument;
    int status = 0;
    const Object* o = kept_object(instance, UF_gdt_instance_type, -1, &status);
    if (o == nullptr) return status;
    const Gdt_Instance& i = o->gdt.instance;
    data->instance_type = i.instance_type;
    data->object = i.object;
    data->view = i.view;
    data->attach = i.attach;
    std::copy_n(i.origin, 3, data->origin);
    std::copy_n(i.attach_point, 3, data->attach_point);
    std::copy_n(i.wcs_matrix, 9, data->wcs_matrix);
    std::copy_n(i.wcs_origin, 3, data->wcs_origin);
    return 0;
}

int nx_ask_smart_object(tag_t object, Nx_Smart_Data* data)
{
    if (data == nullptr)
        return session() == nullptr ? NX_status_not_initialized : NX_status_null_argument;
    int status = 0;
    const Object* o = kept_object(object, UF_smart_object_type, -1, &status);
    const bool ours = o != nullptr && (o->subtype == NX_smart_scalar_subtype ||
                                       o->subtype == NX_smart_point_subtype);
    if (!ours) return o == nullptr ? status : NX_status_bad_tag;
    *data = Nx_Smart_Data{};
    data->subtype = o->subtype;
    data->context = o->gdt.context;
    data->update_option = o->gdt.update_option;
    if (o->subtype == NX_smart_scalar_subtype) {
        data->values[0] = o->values.empty() ? 0 : o->values[0];
        return 0;
    }
    // A point's place is its scalars' values (the one it was made with where a scalar is gone).
    for (int i = 0; i < 3; ++i) {
        data->scalars[i] = i < static_cast<int>(o->links.size()) ? o->links[i] : NULL_TAG;
        const Object* s = alive_object(store(), data->scalars[i]);
        data->values[i] = s != nullptr && s->values.size() == 1    ? s->values[0]
                          : i < static_cast<int>(o->values.size()) ? o->values[i]
                                                                   : 0;
    }
    return 0;
}
