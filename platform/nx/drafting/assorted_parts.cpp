// Assorted parts dimensions and drafting aids: drafting objects made from loose arcs, arrows,
// lines and texts, copied as given, in the plane and view of their creation with the drafting
// preferences then in force; and what they were made from, asked back.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

using namespace nx;

namespace {

// The four records as one argument.
struct Pieces {
    const UF_DRF_assortpart_arc_t* arcs = nullptr;
    const UF_DRF_assortpart_arrow_t* arrows = nullptr;
    const UF_DRF_assortpart_line_t* lines = nullptr;
    const UF_DRF_assortpart_text_t* texts = nullptr;
};

// Items of per values each, with an integer array and a value array: a negative count, a count
// whose values no int counts, a missing array the count needs or a value that is not finite
// (a part file could not hold it) is NX_status_bad_value.
int check_items(int count, const int* integers, const double* values, int per)
{
    if (count < 0 || count > INT_MAX / per) return NX_status_bad_value;
    if (count == 0) return 0;
    if (integers == nullptr || values == nullptr) return NX_status_bad_value;
    return finite_values(values, count * per) ? 0 : NX_status_bad_value;
}

// The lines' segment counts, each not below 0, their total's values within an int.
int check_lines(const UF_DRF_assortpart_line_t& lines, int* segments)
{
    *segments = 0;
    if (lines.count < 0) return NX_status_bad_value;
    if (lines.count == 0) return 0;
    if (lines.segments == nullptr) return NX_status_bad_value;
    long long total = 0;
    for (int i = 0; i < lines.count; ++i) {
        if (lines.segments[i] < 0) return NX_status_bad_value;
        total += lines.segments[i];
        if (total > INT_MAX / NX_ASSORT_SEGMENT_VALUES) return NX_status_bad_value;
    }
    *segments = static_cast<int>(total);
    if (total == 0) return 0;
    if (lines.data == nullptr) return NX_status_bad_value;
    return finite_values(lines.data, *segments * NX_ASSORT_SEGMENT_VALUES) ? 0
                                                                           : NX_status_bad_value;
}

int check_texts(const UF_DRF_assortpart_text_t& texts)
{
    if (const int s = check_items(texts.count, texts.flags, texts.data, NX_ASSORT_TEXT_VALUES))
        return s;
    if (texts.count > 0 && texts.strings == nullptr) return NX_status_bad_value;
    for (int i = 0; i < texts.count; ++i)
        if (texts.strings[i] == nullptr) return NX_status_bad_value;
    return 0;
}

int check_pieces(const Pieces& p, int* segments)
{
    if (const int s = check_items(p.arcs->count, p.arcs->flags, p.arcs->data, NX_ASSORT_ARC_VALUES))
        return s;
    if (const int s =
            check_items(p.arrows->count, p.arrows->types, p.arrows->data, NX_ASSORT_ARROW_VALUES))
        return s;
    if (const int s = check_lines(*p.lines, segments)) return s;
    return check_texts(*p.texts);
}

// The counts as passed, before anything is read from the arrays.
void journal_counts(Call& c, const Pieces& p)
{
    if (p.arcs != nullptr) c.in("arcs", p.arcs->count);
    if (p.arrows != nullptr) c.in("arrows", p.arrows->count);
    if (p.lines != nullptr) c.in("lines", p.lines->count);
    if (p.texts != nullptr) c.in("texts", p.texts->count);
}

// The arrays in full, once their counts are checked.
void journal_arrays(Call& c, const Pieces& p, int segments)
{
    c.in("arc_flags", p.arcs->flags, p.arcs->count)
        .in("arc_data", p.arcs->data, p.arcs->count * NX_ASSORT_ARC_VALUES);
    c.in("arrow_types", p.arrows->types, p.arrows->count)
        .in("arrow_data", p.arrows->data, p.arrows->count * NX_ASSORT_ARROW_VALUES);
    c.in("line_segments", p.lines->segments, p.lines->count)
        .in("line_data", p.lines->data, segments * NX_ASSORT_SEGMENT_VALUES);
    c.in("text_flags", p.texts->flags, p.texts->count)
        .in("text_data", p.texts->data, p.texts->count * NX_ASSORT_TEXT_VALUES);
    std::string strings = "[";
    for (int i = 0; i < p.texts->count; ++i)
        strings += (i > 0 ? ", " : "") + quoted(p.texts->strings[i]);
    c.in_raw("strings", strings + "]");
}

template <typename T>
std::vector<T> copy_of(const T* values, int count)
{
    return count > 0 ? std::vector<T>(values, values + count) : std::vector<T>();
}

// The pieces copied, none of the caller's arrays kept.
void keep_pieces(const Pieces& p, int segments, Drafting_Object* d)
{
    d->assorted = true;
    d->arc_flags = copy_of(p.arcs->flags, p.arcs->count);
    d->arcs = copy_of(p.arcs->data, p.arcs->count * NX_ASSORT_ARC_VALUES);
    d->arrow_types = copy_of(p.arrows->types, p.arrows->count);
    d->arrows = copy_of(p.arrows->data, p.arrows->count * NX_ASSORT_ARROW_VALUES);
    d->line_segments = copy_of(p.lines->segments, p.lines->count);
    d->lines = copy_of(p.lines->data, segments * NX_ASSORT_SEGMENT_VALUES);
    d->text_flags = copy_of(p.texts->flags, p.texts->count);
    d->text_positions = copy_of(p.texts->data, p.texts->count * NX_ASSORT_TEXT_VALUES);
    for (int i = 0; i < p.texts->count; ++i) d->strings.emplace_back(p.texts->strings[i]);
}

int create_assorted(const char* name, int type, int subtype, const Pieces& p, tag_t* tag)
{
    Call c(name);
    journal_counts(c, p);
    if (!c.proceed()) return c.status();
    if (tag == nullptr) return c.finish(NX_status_null_argument);
    *tag = NULL_TAG;
    if (p.arcs == nullptr || p.arrows == nullptr || p.lines == nullptr || p.texts == nullptr)
        return c.finish(NX_status_null_argument);
    int segments = 0;
    if (const int s = check_pieces(p, &segments)) return c.finish(s);
    journal_arrays(c, p, segments);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    Object* o = add_object(store(), *part, type, subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    keep_pieces(p, segments, &o->drafting);
    place_drafting_object(*part, *o);
    *tag = o->tag;
    c.out_tag("tag", *tag);
    return c.finish(0);
}

bool assorted_object(const Object& o)
{
    const bool kind =
        (o.type == UF_dimension_type && o.subtype == UF_dim_assorted_parts_subtype) ||
        (o.type == UF_drafting_entity_type && o.subtype == UF_draft_assorted_parts_subtype);
    return kind && o.drafting.assorted;
}

// The alive assorted parts object, or null with the status (NX_status_wrong_type for an object
// not made from pieces).
const Object* assorted_of(tag_t tag, int* status)
{
    const Object* o = alive(tag, status);
    if (o != nullptr && !assorted_object(*o)) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    return o;
}

// The alive assorted parts object, note, label or GD&T symbol (its plane kept as an assorted
// parts object's), or null with the status.
const Object* placed_of(tag_t tag, int* status)
{
    const Object* o = alive(tag, status);
    if (o != nullptr && !assorted_object(*o) && !o->drafting.label.made &&
        !(o->type == UF_drafting_entity_type && o->subtype == UF_draft_note_subtype)) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    return o;
}

bool hand_out_strings(const std::vector<std::string>& strings, char*** out)
{
    *out = nullptr;
    if (strings.empty()) return true;
    *out = static_cast<char**>(allocate(strings.size() * sizeof(char*)));
    if (*out == nullptr) return false;
    std::fill_n(*out, strings.size(), nullptr);
    for (size_t i = 0; i < strings.size(); ++i)
        if (((*out)[i] = allocate_text(strings[i])) == nullptr) return false;
    return true;
}

bool hand_out_pieces(const Drafting_Object& d, UF_DRF_assortpart_arc_t* arcs,
                     UF_DRF_assortpart_arrow_t* arrows, UF_DRF_assortpart_line_t* lines,
                     UF_DRF_assortpart_text_t* texts)
{
    arcs->count = static_cast<int>(d.arc_flags.size());
    arrows->count = static_cast<int>(d.arrow_types.size());
    lines->count = static_cast<int>(d.line_segments.size());
    texts->count = static_cast<int>(d.text_flags.size());
    return hand_out(d.arc_flags, &arcs->flags) && hand_out(d.arcs, &arcs->data) &&
           hand_out(d.arrow_types, &arrows->types) && hand_out(d.arrows, &arrows->data) &&
           hand_out(d.line_segments, &lines->segments) && hand_out(d.lines, &lines->data) &&
           hand_out(d.text_flags, &texts->flags) && hand_out(d.text_positions, &texts->data) &&
           hand_out_strings(d.strings, &texts->strings);
}

// Releases what the records hold of ours (an array not given by us is left alone) and empties
// them.
void release_pieces(UF_DRF_assortpart_arc_t* arcs, UF_DRF_assortpart_arrow_t* arrows,
                    UF_DRF_assortpart_line_t* lines, UF_DRF_assortpart_text_t* texts)
{
    if (arcs != nullptr) {
        release(arcs->flags);
        release(arcs->data);
        *arcs = {};
    }
    if (arrows != nullptr) {
        release(arrows->types);
        release(arrows->data);
        *arrows = {};
    }
    if (lines != nullptr) {
        release(lines->segments);
        release(lines->data);
        *lines = {};
    }
    if (texts == nullptr) return;
    // The strings array's own size, not the count, says how many strings it holds.
    if (owns(texts->strings)) {
        const size_t n = owned_size(texts->strings) / sizeof(char*);
        for (size_t i = 0; i < n; ++i) release(texts->strings[i]);
        release(texts->strings);
    }
    release(texts->flags);
    release(texts->data);
    *texts = {};
}

template <typename Record>
int init_record(const char* name, Record* record)
{
    Call c(name);
    if (!c.proceed()) return c.status();
    if (record == nullptr) return c.finish(NX_status_null_argument);
    *record = Record{};
    return c.finish(0);
}

} // namespace

int UF_DRF_init_assortpart_arc(UF_DRF_assortpart_arc_t* arcs)
{
    return init_record("UF_DRF_init_assortpart_arc", arcs);
}

int UF_DRF_init_assortpart_arrow(UF_DRF_assortpart_arrow_t* arrows)
{
    return init_record("UF_DRF_init_assortpart_arrow", arrows);
}

int UF_DRF_init_assortpart_line(UF_DRF_assortpart_line_t* lines)
{
    return init_record("UF_DRF_init_assortpart_line", lines);
}

int UF_DRF_init_assortpart_text(UF_DRF_assortpart_text_t* texts)
{
    return init_record("UF_DRF_init_assortpart_text", texts);
}

int UF_DRF_create_assortpart_dim(const UF_DRF_assortpart_arc_t* arcs,
                                 const UF_DRF_assortpart_arrow_t* arrows,
                                 const UF_DRF_assortpart_line_t* lines,
                                 const UF_DRF_assortpart_text_t* texts, tag_t* tag)
{
    return create_assorted("UF_DRF_create_assortpart_dim", UF_dimension_type,
                           UF_dim_assorted_parts_subtype, {arcs, arrows, lines, texts}, tag);
}

int UF_DRF_create_assortpart_aid(const UF_DRF_assortpart_arc_t* arcs,
                                 const UF_DRF_assortpart_arrow_t* arrows,
                                 const UF_DRF_assortpart_line_t* lines,
                                 const UF_DRF_assortpart_text_t* texts, tag_t* tag)
{
    return create_assorted("UF_DRF_create_assortpart_aid", UF_drafting_entity_type,
                           UF_draft_assorted_parts_subtype, {arcs, arrows, lines, texts}, tag);
}

int nx_ask_assorted_parts(tag_t object, UF_DRF_assortpart_arc_t* arcs,
                          UF_DRF_assortpart_arrow_t* arrows, UF_DRF_assortpart_line_t* lines,
                          UF_DRF_assortpart_text_t* texts)
{
    Call c("nx_ask_assorted_parts");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (arcs == nullptr || arrows == nullptr || lines == nullptr || texts == nullptr)
        return c.finish(NX_status_null_argument);
    *arcs = {};
    *arrows = {};
    *lines = {};
    *texts = {};
    int status = 0;
    const Object* o = assorted_of(object, &status);
    if (o == nullptr) return c.finish(status);
    if (!hand_out_pieces(o->drafting, arcs, arrows, lines, texts)) {
        release_pieces(arcs, arrows, lines, texts);
        return c.finish(NX_status_no_memory);
    }
    c.out("arcs", arcs->count).out("arrows", arrows->count);
    c.out("lines", lines->count).out("texts", texts->count);
    return c.finish(0);
}

void nx_free_assorted_parts(UF_DRF_assortpart_arc_t* arcs, UF_DRF_assortpart_arrow_t* arrows,
                            UF_DRF_assortpart_line_t* lines, UF_DRF_assortpart_text_t* texts)
{
    release_pieces(arcs, arrows, lines, texts);
}

int nx_ask_drafting_plane(tag_t object, tag_t* drawing, double matrix[9], double origin[3])
{
    Call c("nx_ask_drafting_plane");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (drawing == nullptr || matrix == nullptr || origin == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = placed_of(object, &status);
    if (o == nullptr) return c.finish(status);
    const Drafting_Object& d = o->drafting;
    *drawing = d.drawing;
    std::copy_n(d.matrix, 9, matrix);
    std::copy_n(d.origin, 3, origin);
    c.out_tag("drawing", *drawing).out("matrix", matrix, 9).out("origin", origin, 3);
    return c.finish(0);
}
