// Kanji notes of a drawing (UF_kanji_note_type): made by our fixture on the drawing's sheet and
// asked back by uf5506 as NX hands them out.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>

using namespace nx;

namespace {

constexpr int kanji_density_max = 3;

bool valid_spec(const Nx_Kanji_Note_Spec& s)
{
    const double sizes[] = {s.size_factor, s.angle, s.height, s.width, s.gap};
    return s.data_count >= 0 && s.data_count <= NX_KANJI_DATA_MAX &&
           (s.data_count == 0 || s.line_data != nullptr) && s.density >= 1 &&
           s.density <= kanji_density_max && finite_values(sizes, 5) &&
           finite_values(s.origin, 3) && valid_color(s.colour);
}

// The drawing the note goes on: the one given, NULL_TAG the current one; null when none of the
// part's.
Object* drawing_for(Part& part, tag_t drawing)
{
    if (drawing == NULL_TAG) return current_drawing(part);
    Object* d = alive_object(store(), drawing);
    return d != nullptr && d->type == UF_drawing_type && d->part == part.tag ? d : nullptr;
}

} // namespace

int nx_create_kanji_note(const Nx_Kanji_Note_Spec* spec, tag_t* note)
{
    Call c("nx_create_kanji_note");
    if (spec != nullptr) {
        c.in_tag("drawing", spec->drawing).in("data_count", spec->data_count);
        if (spec->line_data != nullptr && spec->data_count > 0 &&
            spec->data_count <= NX_KANJI_DATA_MAX)
            c.in("line_data", spec->line_data, spec->data_count);
    }
    if (!c.proceed()) return c.status();
    if (spec == nullptr || note == nullptr) return c.finish(NX_status_null_argument);
    *note = NULL_TAG;
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    const Object* drawing = drawing_for(*part, spec->drawing);
    if (drawing == nullptr || !valid_spec(*spec)) return c.finish(NX_status_bad_value);
    Object* o = add_object(store(), *part, UF_kanji_note_type, NX_subtype_none);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    Kanji_Object_Kept& k = o->drafting.kanji_object;
    k.line_data.assign(spec->line_data, spec->line_data + spec->data_count);
    k.density = spec->density;
    k.size_factor = spec->size_factor;
    k.angle = spec->angle;
    std::copy_n(spec->origin, 3, k.origin);
    k.height = spec->height;
    k.width = spec->width;
    k.gap = spec->gap;
    o->display.color = spec->colour;
    // On the drawing's sheet: dependent on its sheet view, deleted with the drawing.
    o->view = drawing->tag;
    *note = o->tag;
    c.out_tag("note", *note);
    return c.finish(0);
}

int uf5506(tag_t note, int line_data[NX_KANJI_DATA_MAX], int* density, double* size_factor,
           double* angle, double origin[3], double* unused, double* height, double* width,
           double* gap)
{
    Call c("uf5506");
    c.in_tag("note", note);
    if (!c.proceed()) return c.status();
    if (!line_data || !density || !size_factor || !angle || !origin || !unused || !height ||
        !width || !gap)
        return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(note, UF_kanji_note_type, &status);
    if (o == nullptr) return c.finish(status);
    const Kanji_Object_Kept& k = o->drafting.kanji_object;
    // The whole array is written: past the note's own data it reads 0, the end of its lines.
    std::fill_n(line_data, NX_KANJI_DATA_MAX, 0);
    std::copy(k.line_data.begin(), k.line_data.end(), line_data);
    *density = k.density;
    *size_factor = k.size_factor;
    *angle = k.angle;
    std::copy_n(k.origin, 3, origin);
    *unused = 0;
    *height = k.height;
    *width = k.width;
    *gap = k.gap;
    c.out("line_data", line_data, static_cast<int>(k.line_data.size()));
    c.out("density", *density).out("size_factor", *size_factor).out("angle", *angle);
    c.out("origin", origin, 3).out("height", *height).out("width", *width).out("gap", *gap);
    return c.finish(0);
}
