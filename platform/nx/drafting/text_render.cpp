// The text renderer: a text's lines laid out in our stroke font (text_layout.h) and handed to
// the caller's pen callbacks, in the plane of the annotation: positions are the text origin
// plus the laid-out frame turned by the text info's angle, in the plane's own coordinates; the pushed
// orientation is the annotation's matrix (the plane's, as the last UF_CSYS_edit_matrix_of_object
// set it), whose plane those coordinates are in.
#include "platform/nx/drafting/text_layout.h"

#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/stroke_font.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/objects/access.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

using namespace nx;

namespace {

struct Render_Run {
    const UF_DRF_render_callbacks_t* callbacks = nullptr;
    void* user = nullptr;
    double origin[3] = {0, 0, 0};
    double cos_a = 1, sin_a = 0;
    double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // the annotation's plane: rows X, Y, Z
    int color = 0, width = 0;
    int font = 0; // the font last set
    // The output flags the set to position and draw to position callbacks left, in drawing
    // order (journalled: 1 true, 0 false).
    std::vector<int> position_outputs;
};

void to_plane(const Render_Run& r, double x, double y, double out[3])
{
    out[0] = r.origin[0] + x * r.cos_a - y * r.sin_a;
    out[1] = r.origin[1] + x * r.sin_a + y * r.cos_a;
    out[2] = r.origin[2];
}

int emit_stroke(Render_Run& r, const Laid_Glyph& g, const Glyph_Stroke& s)
{
    const UF_DRF_render_callbacks_t& cb = *r.callbacks;
    double at[3];
    to_plane(r, g.x + s.x * g.cell + g.shear * s.y * g.height, g.y + s.y * g.height, at);
    if (s.kind == Stroke_Kind::arc) {
        if (cb.draw_arc == nullptr) return 0;
        const double turn = std::atan2(r.sin_a, r.cos_a);
        return cb.draw_arc(at, s.radius * g.cell, s.start + turn, s.end + turn, r.user);
    }
    const auto position = s.kind == Stroke_Kind::move ? cb.set_to_position : cb.draw_to_position;
    if (position == nullptr) return 0;
    bool output = true;
    const int status = position(at, r.user, &output);
    r.position_outputs.push_back(output ? 1 : 0);
    return status;
}

int set_cfw(Render_Run& r, int font)
{
    r.font = font;
    const int cfw[3] = {r.color, font, r.width};
    return r.callbacks->set_cfw != nullptr ? r.callbacks->set_cfw(cfw, r.user) : 0;
}

// A glyph's strokes then its draw char; the pen's font set again first when it changed.
int emit_glyph(Render_Run& r, const Laid_Glyph& g)
{
    int status = g.font != r.font ? set_cfw(r, g.font) : 0;
    for (const Glyph_Stroke& s : stroke_glyph(g.code).strokes)
        if (status == 0) status = emit_stroke(r, g, s);
    if (status != 0 || r.callbacks->draw_char == nullptr) return status;
    double at[3];
    to_plane(r, g.x, g.y, at);
    return r.callbacks->draw_char(at, g.character, r.user);
}

int emit_line(Render_Run& r, const Laid_Line& line)
{
    const UF_DRF_render_callbacks_t& cb = *r.callbacks;
    int status = cb.begin_line != nullptr ? cb.begin_line(r.user) : 0;
    for (const Laid_Glyph& g : line.glyphs)
        if (status == 0) status = emit_glyph(r, g);
    if (status == 0 && cb.end_line != nullptr) status = cb.end_line(r.user);
    return status;
}

// Push orientation (the annotation's matrix, as last set: the plane the positions are given
// in), set cfw, the lines, pop orientation; the first callback that answers non-zero ends it.
int emit_text(Render_Run& r, int start_font, const std::vector<Laid_Line>& lines)
{
    const UF_DRF_render_callbacks_t& cb = *r.callbacks;
    int status = cb.push_orientation != nullptr ? cb.push_orientation(r.frame, r.user) : 0;
    if (status == 0) status = set_cfw(r, start_font);
    for (const Laid_Line& line : lines)
        if (status == 0) status = emit_line(r, line);
    if (status == 0 && cb.pop_orientation != nullptr) status = cb.pop_orientation(r.user);
    return status;
}

// --- Checks.

bool usable_info(const UF_DRF_draft_aid_text_info_t& info)
{
    const double values[] = {info.size,      info.aspect_ratio, info.gap,       info.line_spacing,
                             info.origin[0], info.origin[1],    info.origin[2], info.angle};
    return finite_values(values, static_cast<int>(std::size(values))) && info.size > 0 &&
           info.aspect_ratio > 0;
}

// The annotation, a drafting object or dimension of the loaded part, or null with the status.
const Object* annotation_of(tag_t part, tag_t annotation, int* status)
{
    if (find_part(store(), part) == nullptr) {
        *status = NX_status_not_part;
        return nullptr;
    }
    const Object* o = alive(annotation, status);
    if (o == nullptr) return nullptr;
    if (o->type != UF_drafting_entity_type && o->type != UF_dimension_type)
        *status = NX_status_wrong_type;
    else if (o->part != part)
        *status = NX_status_bad_value;
    return *status == 0 ? o : nullptr;
}

int check_arguments(int line_count, char** lines, const UF_DRF_draft_aid_text_info_t* info,
                    const UF_DRF_render_callbacks_t* callbacks)
{
    if (info == nullptr || callbacks == nullptr || (line_count > 0 && lines == nullptr))
        return NX_status_null_argument;
    for (int i = 0; i < line_count; ++i)
        if (lines[i] == nullptr) return NX_status_null_argument;
    if (line_count < 0 || !usable_info(*info)) return NX_status_bad_value;
    return 0;
}

} // namespace

int UF_DRF_render_text(tag_t part, tag_t annotation, int line_count, char** lines,
                       const UF_DRF_draft_aid_text_info_t* info,
                       const UF_DRF_render_callbacks_t* callbacks, void* user_data)
{
    Call c("UF_DRF_render_text");
    c.in_tag("part", part).in_tag("annotation", annotation).in("line_count", line_count);
    for (int i = 0; lines != nullptr && i < line_count; ++i)
        if (lines[i] != nullptr) c.in_text("line", lines[i]);
    if (!c.proceed()) return c.status();
    int status = check_arguments(line_count, lines, info, callbacks);
    if (status != 0) return c.finish(status);
    const Object* o = annotation_of(part, annotation, &status);
    if (o == nullptr) return c.finish(status);
    const Text_Layout_Start start{info->size, info->aspect_ratio, info->gap, info->line_spacing,
                                  info->text_font};
    Render_Run r;
    r.callbacks = callbacks;
    r.user = user_data;
    std::memcpy(r.origin, info->origin, sizeof r.origin);
    r.cos_a = std::cos(info->angle);
    r.sin_a = std::sin(info->angle);
    std::memcpy(r.frame, o->drafting.matrix, sizeof r.frame);
    r.color = o->display.color;
    r.width = o->display.width;
    const int drawn = emit_text(r, start.font, lay_out_text(start, line_count, lines));
    if (!r.position_outputs.empty())
        c.out("position_outputs", r.position_outputs.data(),
              static_cast<int>(r.position_outputs.size()));
    return c.finish(drawn != 0 ? NX_status_bad_value : 0);
}
