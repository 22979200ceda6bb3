// Tolerance features with their feature control frames, size tolerances and directed
// dimensions: made over live solid faces of the work part, keeping what they were made with.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/drafting/gdt_objects.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

using namespace nx;
using namespace nx::gdt;

namespace {

// Runs before the arguments are checked, so it reads only what it has tested itself. The count is
// recorded as given, but the face array is read only for a count from 1 to NX_GDT_FACES_MAX with a
// non-null pointer. A null record adds nothing here and is refused later by the caller.
void journal_feature(Call& c, const UF_GDT_feature_s* f)
{
    if (f == nullptr) return;
    c.in("face_count", f->face_count);
    if (f->face_count > 0 && f->face_count <= NX_GDT_FACES_MAX && f->faces != nullptr) {
        const std::vector<int> faces = tag_values(f->faces, f->face_count);
        c.in("faces", faces.data(), f->face_count);
    }
    if (f->name != nullptr && check_text(f->name->name) == 0) c.in_text("name", f->name->name);
    c.in("feature_type", f->feature_type).in("option", f->option);
}

void journal_fcf(Call& c, const UF_GDT_fcf_s* fcf)
{
    if (fcf == nullptr) return;
    c.in("characteristic", fcf->characteristic).in("frame_count", fcf->frame_count);
}

void journal_size(Call& c, const UF_GDT_size_s* s)
{
    if (s == nullptr) return;
    c.in("type", s->type).in("nominal", s->nominal).in("upper", s->upper).in("lower", s->lower);
}

// The live feature of the work part for an add call; 0 or the status that refuses it.
int adding_to(tag_t feature, Part** part, Object** o)
{
    // Both results go out through the pointers and may be used only after a 0 return: without a
    // work part, *o stays as the caller set it. UF_GDT_ask_faces uses this check too, although it
    // adds nothing.
    int status = 0;
    *part = gdt_part(&status);
    if (*part == nullptr) return status;
    *o = live_feature(feature, &status);
    return status;
}

} // namespace

// Makes the feature and its frame as one step. Both records are checked before the first object is
// made, so a refused argument leaves the part as it was, and past the null checks the caller gets
// either two tags or two null tags.
int UF_GDT_create_fcf(const UF_GDT_feature_s* feature, const UF_GDT_fcf_s* fcf, tag_t* feature_tag,
                      tag_t* fcf_tag)
{
    Call c("UF_GDT_create_fcf");
    journal_feature(c, feature);
    journal_fcf(c, fcf);
    if (!c.proceed()) return c.status();
    if (feature == nullptr || fcf == nullptr || feature_tag == nullptr || fcf_tag == nullptr)
        return c.finish(NX_status_null_argument);
    *feature_tag = *fcf_tag = NULL_TAG;
    int status = 0;
    Part* part = gdt_part(&status);
    if (part == nullptr) return c.finish(status);
    // The 1 goes with a feature that needs faces; UF_GDT_create_datum_multiple passes 0 for its
    // feature without them.
    if ((status = check_feature(*part, feature, 1)) != 0) return c.finish(status);
    if ((status = check_fcf(fcf)) != 0) return c.finish(status);
    Object* f = new_feature(*part, *feature);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    Object* frame = new_fcf(*part, *f, *fcf);
    if (frame == nullptr) {
        f->status = NX_OBJ_DELETED; // nothing made: no feature without its FCF
        return c.finish(NX_status_tags_exhausted);
    }
    *feature_tag = f->tag;
    *fcf_tag = frame->tag;
    c.out_tag("feature", *feature_tag).out_tag("fcf", *fcf_tag);
    return c.finish(0);
}

int UF_GDT_add_fcf(tag_t feature, const UF_GDT_fcf_s* fcf, tag_t* fcf_tag)
{
    Call c("UF_GDT_add_fcf");
    c.in_tag("feature", feature);
    journal_fcf(c, fcf);
    if (!c.proceed()) return c.status();
    if (fcf == nullptr || fcf_tag == nullptr) return c.finish(NX_status_null_argument);
    *fcf_tag = NULL_TAG;
    Part* part = nullptr;
    Object* f = nullptr;
    if (const int s = adding_to(feature, &part, &f); s != 0) return c.finish(s);
    if (const int s = check_fcf(fcf); s != 0) return c.finish(s);
    // A failure here needs no undoing, unlike in UF_GDT_create_fcf: the feature existed before the
    // call and stays.
    Object* frame = new_fcf(*part, *f, *fcf);
    if (frame == nullptr) return c.finish(NX_status_tags_exhausted);
    *fcf_tag = frame->tag;
    c.out_tag("fcf", *fcf_tag);
    return c.finish(0);
}

// Finds the features by scanning every object of the part and the faces kept on each feature, so
// the cost grows with both. The answer follows the order of part->objects.
int UF_GDT_ask_features_of_face(tag_t face, int* count, tag_t** features)
{
    Call c("UF_GDT_ask_features_of_face");
    c.in_tag("face", face);
    if (!c.proceed()) return c.status();
    if (count == nullptr || features == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *features = nullptr;
    int status = 0;
    Part* part = gdt_part(&status);
    if (part == nullptr) return c.finish(status);
    if (!is_face_of(*part, face)) return c.finish(NX_status_bad_tag);
    std::vector<tag_t> found;
    for (tag_t t : part->objects) {
        // A tag in the list may resolve to nothing, so the null test must come before the type is
        // read. The subtype test keeps out frames and targets, which share UF_gdt_type with
        // features.
        const Object* o = alive_object(store(), t);
        if (o != nullptr && o->type == UF_gdt_type && o->subtype == NX_gdt_feature_subtype &&
            std::find(o->gdt.faces.begin(), o->gdt.faces.end(), face) != o->gdt.faces.end())
            found.push_back(t);
    }
    // The count is written only after the tags are handed out, so a failure for lack of memory
    // leaves it at 0.
    if (!hand_out_tags(found, features)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(found.size());
    const std::vector<int> out = tag_values(*features, *count);
    c.out("features", out.data(), *count);
    return c.finish(0);
}

int UF_GDT_ask_faces(tag_t feature, int* count, tag_t** faces)
{
    Call c("UF_GDT_ask_faces");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (count == nullptr || faces == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *faces = nullptr;
    Part* part = nullptr;
    Object* f = nullptr;
    if (const int s = adding_to(feature, &part, &f); s != 0) return c.finish(s);
    if (!hand_out_tags(f->gdt.faces, faces)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(f->gdt.faces.size());
    const std::vector<int> out = tag_values(*faces, *count);
    c.out("faces", out.data(), *count);
    return c.finish(0);
}

// Adds to the lines already kept at that location instead of replacing them: calls with 2 and then
// 3 lines leave 5, in call order. A count of 0 passes, adds nothing and still marks the frame
// modified.
int UF_GDT_set_appended_text(tag_t fcf, int location, int line_count, char** lines)
{
    Call c("UF_GDT_set_appended_text");
    c.in_tag("fcf", fcf).in("location", location).in("line_count", line_count);
    if (!c.proceed()) return c.status();
    if (line_count > 0 && lines == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    if (gdt_part(&status) == nullptr) return c.finish(status);
    Object* o = live_fcf(fcf, &status);
    if (o == nullptr) return c.finish(status);
    // The location becomes an index into appended just below, so it must first be one of the two
    // known values.
    if ((location != NX_GDT_APPENDED_ABOVE && location != NX_GDT_APPENDED_BELOW) || line_count < 0)
        return c.finish(NX_status_bad_value);
    std::vector<std::string>& kept = o->gdt.appended[location];
    // Tested by subtraction because line_count comes from the caller: adding it to the kept size
    // could overflow for a count near the largest int. With 2 lines kept, the new count may be at
    // most the maximum less 2.
    if (line_count > NX_GDT_APPENDED_LINES_MAX - static_cast<int>(kept.size()))
        return c.finish(NX_status_bad_value);
    // Checks every line before keeping the first, so a bad third line does not leave two stored.
    for (int i = 0; i < line_count; ++i) {
        if (lines[i] == nullptr) return c.finish(NX_status_null_argument);
        if ((status = check_text(lines[i])) != 0) return c.finish(status);
    }
    for (int i = 0; i < line_count; ++i) {
        c.in_text("line", lines[i]);
        kept.emplace_back(lines[i]);
    }
    mark_modified(store(), *o);
    return c.finish(0);
}

int UF_GDT_create_size_tolerance(const UF_GDT_feature_s* feature, const UF_GDT_size_s* size,
                                 tag_t* tag)
{
    Call c("UF_GDT_create_size_tolerance");
    journal_feature(c, feature);
    journal_size(c, size);
    if (!c.proceed()) return c.status();
    if (feature == nullptr || size == nullptr || tag == nullptr)
        return c.finish(NX_status_null_argument);
    *tag = NULL_TAG;
    int status = 0;
    Part* part = gdt_part(&status);
    if (part == nullptr) return c.finish(status);
    if ((status = check_feature(*part, feature, 1)) != 0) return c.finish(status);
    if ((status = check_size(size)) != 0) return c.finish(status);
    Object* f = new_feature(*part, *feature);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    // The flag, the size and the type entry belong together: the add and directed calls decide by
    // has_size, and UF_GDT_ask_tolerance_types answers from tolerance_types.
    f->gdt.has_size = true;
    f->gdt.size = copy_size(*size);
    f->gdt.tolerance_types.push_back(UF_GDT_SIZE_TOLERANCE_TYPE);
    *tag = f->tag;
    c.out_tag("tag", *tag);
    return c.finish(0);
}

int UF_GDT_add_size_tolerance(tag_t feature, const UF_GDT_size_s* size)
{
    Call c("UF_GDT_add_size_tolerance");
    c.in_tag("feature", feature);
    journal_size(c, size);
    if (!c.proceed()) return c.status();
    if (size == nullptr) return c.finish(NX_status_null_argument);
    Part* part = nullptr;
    Object* f = nullptr;
    if (const int s = adding_to(feature, &part, &f); s != 0) return c.finish(s);
    if (const int s = check_size(size); s != 0) return c.finish(s);
    // A feature has one size; a second would hide the first from every reader.
    if (f->gdt.has_size) return c.finish(NX_status_bad_value);
    f->gdt.has_size = true;
    f->gdt.size = copy_size(*size);
    f->gdt.tolerance_types.push_back(UF_GDT_SIZE_TOLERANCE_TYPE);
    mark_modified(store(), *f);
    return c.finish(0);
}

// Needs a size tolerance on the feature first, from either of the two calls above; without one the
// answer is NX_status_bad_value. All checks come before the first write, so a refused call leaves
// the feature unchanged and can be repeated with better values.
int UF_GDT_set_directed_dimension(tag_t tag, const UF_GDT_directed_s* directed)
{
    Call c("UF_GDT_set_directed_dimension");
    c.in_tag("tag", tag);
    // Only the two plain numbers are recorded here. The origins array must not be read until its
    // count and pointer have been checked, so it is journalled further down.
    if (directed != nullptr)
        c.in("kind", directed->kind).in("origin_count", directed->origin_count);
    if (!c.proceed()) return c.status();
    if (directed == nullptr) return c.finish(NX_status_null_argument);
    Part* part = nullptr;
    Object* f = nullptr;
    if (const int s = adding_to(tag, &part, &f); s != 0) return c.finish(s);
    // A directed dimension directs the feature's size tolerance: one, set once.
    if (!f->gdt.has_size || f->gdt.has_directed || directed->kind < 0 ||
        directed->kind > NX_GDT_DIRECTED_KIND_MAX || directed->origin_count < 1 ||
        directed->origin_count > NX_GDT_FACES_MAX || directed->origins == nullptr)
        return c.finish(NX_status_bad_value);
    // The directed dimension carries a size of its own, held to the same check as the feature's
    // size and kept beside it, not in its place.
    if (const int s = check_size(&directed->size); s != 0) return c.finish(s);
    for (int i = 0; i < directed->origin_count; ++i)
        if (!is_face_of(*part, directed->origins[i])) return c.finish(NX_status_bad_tag);
    const std::vector<int> origins = tag_values(directed->origins, directed->origin_count);
    c.in("origins", origins.data(), directed->origin_count);
    f->gdt.has_directed = true;
    f->gdt.directed.kind = directed->kind;
    f->gdt.directed.size = copy_size(directed->size);
    f->gdt.directed.origins.assign(directed->origins, directed->origins + directed->origin_count);
    f->gdt.tolerance_types.push_back(UF_GDT_DIRECTED_DIMENSION_TYPE);
    mark_modified(store(), *f);
    return c.finish(0);
}
