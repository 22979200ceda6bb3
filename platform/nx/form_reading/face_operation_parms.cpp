// The parameters of tapers, face offsets, hollows, thickened sheets and SUBDIVIDE_FACE features
// as a history reader asks them: a made feature's from the texts that apply it, as its
// expressions read now; what no creator makes (a hollow's boundary and offset faces, a subdivide
// face's data) from its fixture (face_operation_data.cpp).
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/objects/access.h"

#include <string>
#include <vector>

using namespace nx;

namespace {

// The alive feature of the kind, or null with the call finished (NX_status_wrong_type for one of
// another kind).
const Object* feature_of_kind(Call& c, tag_t feature, const char* kind)
{
    int status = 0;
    const Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f != nullptr && f->text != kind) f = nullptr, status = NX_status_wrong_type;
    if (f == nullptr) c.finish(status);
    return f;
}

// An injected answer (of any value): the call succeeds without its texts, as NX may leave one.
bool answers_without_texts(const Call& c)
{
    const calls::Fault_Entry* e = c.injected();
    return e != nullptr && e->kind == calls::Fault_Kind::answer;
}

// A made feature's k-th applied text as it reads now; false for a feature as data.
bool applied_text(const Object& f, size_t k, std::string* text)
{
    if (!f.model.modelled || k >= f.model.texts.size()) return false;
    *text = parameter_text(f, f.model.texts[k]);
    return true;
}

// The one text of a made taper, offset or hollow.
int ask_one_text(const char* name, const char* kind, tag_t feature, int edit, char** out)
{
    Call c(name);
    c.in_tag("feature", feature).in("edit", edit);
    if (!c.proceed()) return c.status();
    if (out == nullptr) return c.finish(NX_status_null_argument);
    *out = nullptr;
    const Object* f = feature_of_kind(c, feature, kind);
    if (f == nullptr) return c.status();
    if (edit != NX_PARMS_EDIT) return c.finish(NX_status_bad_value);
    if (answers_without_texts(c)) return c.finish(0);
    std::string text;
    if (!applied_text(*f, 0, &text)) return c.finish(NX_status_not_found);
    char** outs[] = {out};
    return c.finish(hand_out_texts(c, {text}, outs));
}

// The faces a hollow removed: the faces among its reference parents (consumed ones too).
std::vector<tag_t> pierced_faces(const Object& f)
{
    std::vector<tag_t> faces;
    for (const Feature_Parent& p : f.parents)
        if (const Object* o = find_object(store(), p.parent);
            o != nullptr && is_topology(*o) && o->subtype == UF_solid_face_subtype)
            faces.push_back(p.parent);
    return faces;
}

// The texts as a string array of the one allocator (null for none); false when memory runs out.
bool hand_out_text_array(const std::vector<std::string>& texts, char*** out)
{
    *out = nullptr;
    if (texts.empty()) return true;
    auto** array = static_cast<char**>(allocate(sizeof(char*) * texts.size()));
    if (array == nullptr) return false;
    for (size_t i = 0; i < texts.size(); ++i) {
        array[i] = allocate_text(texts[i]);
        if (array[i] != nullptr) continue;
        UF_free_string_array(static_cast<int>(i), array);
        return false;
    }
    *out = array;
    return true;
}

void free_hollow_data(UF_MODL_hollow_data_s* data)
{
    UF_free(data->thickness);
    UF_free(data->pierced_faces);
    UF_free(data->boundary_faces);
    UF_free(data->offset_faces);
    UF_free_string_array(data->offset_count, data->offset_thicknesses);
    *data = UF_MODL_hollow_data_s{};
}

// The hollow's data into NX's struct, all or nothing.
int hand_out_hollow_data(Call& c, const Object& f, const std::string& thickness,
                         UF_MODL_hollow_data_s* data)
{
    const Face_Operation_Data& d = f.face_operation;
    const std::vector<tag_t> pierced = pierced_faces(f);
    char** outs[] = {&data->thickness};
    if (hand_out_texts(c, {thickness}, outs) != 0) return NX_status_no_memory;
    data->tolerance = d.tolerance;
    data->pierced_count = static_cast<int>(pierced.size());
    data->boundary_count = static_cast<int>(d.boundary_faces.size());
    data->offset_count = static_cast<int>(d.offset_faces.size());
    if (!hand_out_tags(pierced, &data->pierced_faces) ||
        !hand_out_tags(d.boundary_faces, &data->boundary_faces) ||
        !hand_out_tags(d.offset_faces, &data->offset_faces) ||
        !hand_out_text_array(d.offset_thicknesses, &data->offset_thicknesses)) {
        free_hollow_data(data);
        return NX_status_no_memory;
    }
    return 0;
}

} // namespace

int UF_MODL_ask_taper_parms(tag_t feature, int edit, char** angle)
{
    return ask_one_text("UF_MODL_ask_taper_parms", NX_FEATURE_TAPER, feature, edit, angle);
}

int UF_MODL_ask_offset_parms(tag_t feature, int edit, char** offset)
{
    return ask_one_text("UF_MODL_ask_offset_parms", NX_FEATURE_OFFSET, feature, edit, offset);
}

int UF_MODL_ask_hollow_parms(tag_t feature, int edit, char** thickness)
{
    return ask_one_text("UF_MODL_ask_hollow_parms", NX_FEATURE_HOLLOW, feature, edit, thickness);
}

int UF_MODL_ask_hollow_data(tag_t feature, UF_MODL_hollow_data_s* data)
{
    Call c("UF_MODL_ask_hollow_data");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    *data = UF_MODL_hollow_data_s{};
    const Object* f = feature_of_kind(c, feature, NX_FEATURE_HOLLOW);
    if (f == nullptr) return c.status();
    std::string thickness;
    if (!applied_text(*f, 0, &thickness)) return c.finish(NX_status_not_found);
    if (const int status = hand_out_hollow_data(c, *f, thickness, data); status != 0)
        return c.finish(status);
    c.out("pierced_count", data->pierced_count).out("boundary_count", data->boundary_count);
    c.out("offset_count", data->offset_count);
    return c.finish(0);
}

int UF_MODL_ask_thicken_sheet_parms(tag_t feature, tag_t* sheet, char** offset1, char** offset2)
{
    Call c("UF_MODL_ask_thicken_sheet_parms");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (sheet == nullptr || offset1 == nullptr || offset2 == nullptr)
        return c.finish(NX_status_null_argument);
    *sheet = NULL_TAG;
    *offset1 = *offset2 = nullptr;
    const Object* f = feature_of_kind(c, feature, NX_FEATURE_THICKEN);
    if (f == nullptr) return c.status();
    if (!f->inputs.empty() && answers_without_texts(c)) {
        *sheet = f->inputs[0];
        return c.finish(0);
    }
    std::string first, second;
    if (f->inputs.empty() || !applied_text(*f, 0, &first) || !applied_text(*f, 1, &second))
        return c.finish(NX_status_not_found);
    char** outs[] = {offset1, offset2};
    if (const int status = hand_out_texts(c, {first, second}, outs); status != 0)
        return c.finish(status);
    *sheet = f->inputs[0];
    c.out_tag("sheet", *sheet);
    return c.finish(0);
}

int UF_MODL_ask_subdiv_face_parms(tag_t feature, tag_t* face, tag_t** curves, int* curve_count,
                                  int* projection_type, double projection[3])
{
    Call c("UF_MODL_ask_subdiv_face_parms");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (face == nullptr || curves == nullptr || curve_count == nullptr ||
        projection_type == nullptr || projection == nullptr)
        return c.finish(NX_status_null_argument);
    *face = NULL_TAG;
    *curves = nullptr;
    *curve_count = *projection_type = 0;
    const Object* f = feature_of_kind(c, feature, NX_FEATURE_SUBDIVIDE_FACE);
    if (f == nullptr) return c.status();
    const Face_Operation_Data& d = f->face_operation;
    if (!d.kept) return c.finish(NX_status_not_found);
    if (!hand_out_tags(d.curves, curves)) return c.finish(NX_status_no_memory);
    *face = d.face;
    *curve_count = static_cast<int>(d.curves.size());
    *projection_type = d.projection_type;
    for (int k = 0; k < 3; ++k) projection[k] = d.projection[k];
    c.out_tag("face", *face).out("curve_count", *curve_count);
    c.out("projection_type", *projection_type).out("projection", projection, 3);
    return c.finish(0);
}
