// The extrude feature as data (NX_FEATURE_EXTRUDE): the fixture that gives it its section,
// direction object, limits, offsets, taper and the faces it made, and the calls that ask them.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace nx;

namespace {

// The EXTRUDE feature as data of the tag; null with *status.
Object* extrude_feature(tag_t feature, int* status)
{
    Object* f = alive_of_type(feature, UF_feature_type, status);
    // Features modelled by a creator carry the same text but are refused: only those held as data
    // have an Extrude_Data to set or ask.
    if (f != nullptr && (f->text != NX_FEATURE_EXTRUDE || f->model.modelled))
        f = nullptr, *status = NX_status_wrong_type;
    return f;
}

// NULL_TAG, or an alive object of the part of the type and subtype.
int optional_object(tag_t t, int type, int subtype, tag_t part)
{
    // No object is a valid answer, so a section or direction may be left out.
    if (t == NULL_TAG) return 0;
    int status = 0;
    const Object* o = alive(t, &status);
    if (o == nullptr) return status;
    // The object must lie in the feature's own part; one from another part is a wrong type, not a
    // bad tag.
    return o->type == type && o->subtype == subtype && o->part == part ? 0 : NX_status_wrong_type;
}

// The five texts in Extrude_Data's order, each null (absent) or within NX's expression buffer
// (never read past it).
bool take_texts(const UF_MODL_mswp_extrude_s& d, Extrude_Data* out)
{
    // The order fixes each text's place and its bit in absent, and must match the slots in
    // hand_out_texts.
    const char* texts[extrude_text_count] = {d.start_limit.value, d.end_limit.value, d.start_offset,
                                             d.end_offset, d.taper_angle};
    for (int k = 0; k < extrude_text_count; ++k) {
        if (texts[k] == nullptr) {
            // A missing taper angle alone sets bit 4, so absent is 16. An empty text is not
            // absent: its bit stays clear and it is handed out again as an empty text.
            out->absent |= 1 << k;
            continue;
        }
        // strnlen stops at the buffer's size, so a text with no terminator is not read beyond it.
        const size_t length = strnlen(texts[k], static_cast<size_t>(NX_EXPRESSION_TEXT_SIZE));
        if (length > static_cast<size_t>(NX_EXPRESSION_TEXT_MAX)) return false;
        out->texts[k].assign(texts[k], length);
    }
    return true;
}

// Fills *out from the caller's struct, or returns the refusal. Texts may already have been stored
// when it refuses, so *out must be a fresh object that the caller drops on failure, as
// nx_set_extrude_data does.
int take_data(const UF_MODL_mswp_extrude_s& d, tag_t part, Extrude_Data* out)
{
    // A non-zero status is the refusal and is passed on unchanged.
    if (const int s = optional_object(d.section, NX_section_type, NX_section_subtype, part))
        return s;
    if (const int s =
            optional_object(d.direction, UF_smart_object_type, NX_direction_subtype, part))
        return s;
    const auto limit = [](int type) {
        return type >= NX_EXTRUDE_LIMIT_VALUE && type <= NX_EXTRUDE_LIMIT_TYPE_MAX;
    };
    // take_texts comes last, so it runs only when the types and the flag are in range.
    if (!limit(d.start_limit.limit_type) || !limit(d.end_limit.limit_type) ||
        d.taper_type < NX_EXTRUDE_TAPER_NONE || d.taper_type > NX_EXTRUDE_TAPER_TYPE_MAX ||
        (d.offset_flag != 0 && d.offset_flag != 1) || !take_texts(d, out))
        return NX_status_bad_value;
    out->section = d.section;
    out->direction = d.direction;
    out->start_type = d.start_limit.limit_type;
    out->end_type = d.end_limit.limit_type;
    out->taper_type = d.taper_type;
    out->offset_flag = d.offset_flag;
    // Marks the data as given; until then UF_MODL_mswp_ask_extrude answers NX_status_not_found.
    out->kept = true;
    return 0;
}

// The labels of the faces, alive faces of the body, each once: 0 or the refusal.
int face_labels(const tag_t* faces, int count, tag_t body, std::vector<int>* labels)
{
    // A count of 0 is allowed, even with null faces, and gives no labels.
    if (count < 0 || (count > 0 && faces == nullptr)) return NX_status_bad_value;
    for (int k = 0; k < count; ++k) {
        int status = 0;
        const Object* o = alive(faces[k], &status);
        if (o == nullptr) return status;
        // A feature without a body can take no faces, which is why a NULL_TAG body is refused even
        // if a face's own body were NULL_TAG too.
        if (!is_topology(*o) || o->subtype != UF_solid_face_subtype || o->body != body ||
            body == NULL_TAG || o->label < 1)
            return NX_status_wrong_type;
        // All the faces are of one body, so a label met twice is taken as the same face given
        // twice.
        if (std::find(labels->begin(), labels->end(), o->label) != labels->end())
            return NX_status_bad_value;
        labels->push_back(o->label);
    }
    return 0;
}

// The texts handed out (null for an absent one); false when memory runs out (none held then).
bool hand_out_texts(const Extrude_Data& d, UF_MODL_mswp_extrude_s* data)
{
    // The slots must be null on entry, because a failure releases all five, including those not
    // reached yet; the caller clears the struct first.
    char** slots[extrude_text_count] = {&data->start_limit.value, &data->end_limit.value,
                                        &data->start_offset, &data->end_offset, &data->taper_angle};
    for (int k = 0; k < extrude_text_count; ++k) {
        // An absent text keeps its null slot, which tells the reader it apart from an empty one.
        if ((d.absent & (1 << k)) != 0) continue;
        *slots[k] = allocate_text(d.texts[k]);
        if (*slots[k] != nullptr) continue;
        // If the third text fails, the first two are released and all five slots are null again,
        // so no partial set reaches the caller.
        for (char** s : slots) release(*s), *s = nullptr;
        return false;
    }
    return true;
}

} // namespace

// Overwrites the struct without releasing texts it may hold, so it is meant for one that owns
// none.
int UF_MODL_mswp_init_extrude_data(UF_MODL_mswp_extrude_s* data)
{
    Call c("UF_MODL_mswp_init_extrude_data");
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    *data = UF_MODL_mswp_extrude_s{};
    return c.finish(0);
}

// Checks everything into locals first and changes the feature only at the end, so a refusal leaves
// its earlier data and faces whole. A successful call replaces both; with no faces given, the
// earlier labels are cleared.
int nx_set_extrude_data(tag_t feature, const UF_MODL_mswp_extrude_s* data, const tag_t* faces,
                        int face_count)
{
    Call c("nx_set_extrude_data");
    c.in_tag("feature", feature).in("face_count", face_count);
    if (data != nullptr) c.in_tag("section", data->section).in_tag("direction", data->direction);
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    Object* f = extrude_feature(feature, &status);
    if (f == nullptr) return c.finish(status);
    Extrude_Data kept;
    if ((status = take_data(*data, f->part, &kept)) != 0) return c.finish(status);
    std::vector<int> labels;
    // The feature's reference is its body, which the faces must belong to.
    if ((status = face_labels(faces, face_count, f->reference, &labels)) != 0)
        return c.finish(status);
    f->extrude = std::move(kept);
    f->model.face_labels = std::move(labels); // what UF_MODL_ask_feat_faces answers
    mark_modified(store(), *f);
    return c.finish(0);
}

// Gives back what nx_set_extrude_data kept. The texts are new copies for the caller to free, and
// the struct is blanked on entry, so texts from an earlier call must be freed before it is used
// again.
int UF_MODL_mswp_ask_extrude(tag_t feature, UF_MODL_mswp_extrude_s* data)
{
    Call c("UF_MODL_mswp_ask_extrude");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    *data = UF_MODL_mswp_extrude_s{};
    int status = 0;
    const Object* f = extrude_feature(feature, &status);
    if (f == nullptr) return c.finish(status);
    const Extrude_Data& d = f->extrude;
    if (!d.kept) return c.finish(NX_status_not_found);
    // The only step that can run out of memory comes before the plain fields, so on failure the
    // struct is still blank.
    if (!hand_out_texts(d, data)) return c.finish(NX_status_no_memory);
    data->section = d.section;
    data->direction = d.direction;
    data->start_limit.limit_type = d.start_type;
    data->end_limit.limit_type = d.end_type;
    data->offset_flag = d.offset_flag;
    data->taper_type = d.taper_type;
    c.out_tag("section", d.section).out_tag("direction", d.direction);
    return c.finish(0);
}
