// Section lines of a drawing: made by our fixture in their parent view (the section line and its
// segments' curves dependent on it), each segment an object of its own holding its curve, and
// asked back as NX hands them out.
#include "platform/nx/core/call.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace nx;

namespace {

// The nine values, row after row, of the matrix object that an arc segment's curve refers to.
constexpr double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Writes a tag list for the call's record: tags 12 and 7 give "[12, 7]", and an empty list gives
// "[]".
std::string tags_text(const std::vector<tag_t>& tags)
{
    std::string text = "[";
    // The separator goes before each tag but the first, so no trailing comma has to be cut off.
    for (std::size_t i = 0; i < tags.size(); ++i)
        text += (i > 0 ? ", " : "") + std::to_string(tags[i]);
    return text + "]";
}

// A length of zero passes and the angle may be any finite number, negative too. The style test is
// a range test, so it relies on closed being the lowest and filled the highest of the style
// values.
bool valid_display(const UF_DRAW_sxline_display_s& d)
{
    return std::isfinite(d.arrow_length) && d.arrow_length >= 0 && std::isfinite(d.arrow_angle) &&
           d.arrow_style >= UF_DRAW_sxline_arrow_closed &&
           d.arrow_style <= UF_DRAW_sxline_arrow_filled;
}

// The values of the segment's line (start, end) or arc (angles, centre, radius).
std::vector<double> curve_values(const Nx_Section_Segment_Spec& s)
{
    // Both forms give six numbers in a fixed order. The same vector is checked by valid_segment
    // and stored as the curve's values by add_segment_curve, so the order must change in both uses
    // together.
    if (!s.arc) return {s.start[0], s.start[1], s.start[2], s.end[0], s.end[1], s.end[2]};
    // Angles come first, then the centre and the radius: an arc from 0 to 1.5 about (10, 20, 0)
    // with radius 5 gives {0, 1.5, 10, 20, 0, 5}.
    return {s.start_angle, s.end_angle, s.centre[0], s.centre[1], s.centre[2], s.radius};
}

// Tests the segment in the form in which it will be stored, so a segment that passes here needs no
// further check when its curve is made.
bool valid_segment(const Nx_Section_Segment_Spec& s)
{
    // Held in a local because the validators read it through a bare pointer, which must stay good
    // until the return expression is done.
    const std::vector<double> v = curve_values(s);
    return s.type >= UF_DRAW_sxseg_arrow && s.type <= UF_DRAW_sxseg_bend && valid_color(s.colour) &&
           valid_font(s.font) && valid_width(s.width) &&
           (s.arc ? valid_arc(v.data()) : valid_line(v.data()));
}

// A member view of the drawing, else null.
const Object* member_view_on(tag_t view, const Object& drawing)
{
    // The tests run from left to right: the member data is read only once the object is known to
    // be alive, a view, and of the drawing member kind.
    const Object* v = alive_object(store(), view);
    return v != nullptr && v->type == UF_view_type && v->view_type == NX_VIEW_TYPE_DRAWING_MEMBER &&
                   v->member.drawing == drawing.tag
               ? v
               : nullptr;
}

// The spec's checks but the drawing's: 0 or NX_status_bad_value.
int check_line_spec(const Nx_Section_Line_Spec& spec, const Object& drawing)
{
    // The kind test takes simple as the lowest and half as the highest kind value. The parent view
    // must be a member of this very drawing; a live view of another drawing is refused.
    if (spec.kind < UF_DRAW_simple_sxline || spec.kind > UF_DRAW_half_sxline ||
        !finite_values(spec.arrow_direction, 3) || !valid_display(spec.display) ||
        member_view_on(spec.parent_view, drawing) == nullptr)
        return NX_status_bad_value;
    // Counts and list pointers are tested before the loops below read the lists. No section views
    // at all is allowed, and the list may then be null, but at least one segment is required.
    if (spec.section_view_count < 0 || (spec.section_view_count > 0 && !spec.section_views) ||
        spec.segment_count < 1 || spec.segment_count > NX_SXLINE_SEGMENT_MAX || !spec.segments)
        return NX_status_bad_value;
    // Each section view once: the part file keeps a set of them.
    for (int i = 0; i < spec.section_view_count; ++i)
        if (member_view_on(spec.section_views[i], drawing) == nullptr ||
            std::count(spec.section_views, spec.section_views + i, spec.section_views[i]) != 0)
            return NX_status_bad_value;
    // One bad segment refuses the whole spec. This runs before any object is made, so nothing has
    // to be undone for a bad value.
    for (int i = 0; i < spec.segment_count; ++i)
        if (!valid_segment(spec.segments[i])) return NX_status_bad_value;
    // From here on, creation can fail only by running out of tags.
    return 0;
}

// The segment's curve in the parent view with its display: a line, or an arc on a matrix of its
// own in the drawing's plane. Null when tags run out.
Object* add_segment_curve(Part& part, const Nx_Section_Segment_Spec& s, tag_t view,
                          std::vector<Object*>* made)
{
    // Stays null for a line, which needs no matrix; the test further down uses that to leave the
    // curve's reference alone.
    Object* matrix = nullptr;
    if (s.arc) {
        // The matrix is made before the curve because the curve stores the matrix's tag.
        matrix = add_object(store(), part, NX_matrix_type, NX_subtype_none);
        if (matrix == nullptr) return nullptr;
        // Listed at once, so that if the curve cannot be made the caller still finds the matrix
        // and marks it deleted.
        made->push_back(matrix);
        matrix->values.assign(identity, identity + 9);
    }
    Object* curve =
        add_object(store(), part, s.arc ? UF_circle_type : UF_line_type, NX_subtype_none);
    if (curve == nullptr) return nullptr;
    made->push_back(curve);
    // Six values either way; the object's type, line or circle, tells a reader which of the two
    // layouts they have.
    curve->values = curve_values(s);
    if (matrix != nullptr) curve->reference = matrix->tag;
    // Ties the curve to the parent view, the same view that the section line itself is given.
    curve->view = view;
    curve->display.color = s.colour;
    curve->display.font = s.font;
    curve->display.width = s.width;
    return curve;
}

// The section line and its segments, whole; false (nothing left) when tags run out.
bool add_section_line(Part& part, const Nx_Section_Line_Spec& spec, tag_t* sxline)
{
    // Every object made so far, the section line at the front. It serves as the undo list: a line
    // with one straight and one arc segment makes six objects, being the line, a curve and a
    // segment, then a matrix, a curve and a segment.
    std::vector<Object*> made;
    Object* line = add_object(store(), part, UF_section_line_type, NX_subtype_none);
    if (line != nullptr) made.push_back(line);
    // If the section line itself got no tag, the loop is skipped and the common failure path below
    // takes over.
    for (int i = 0; line != nullptr && i < spec.segment_count; ++i) {
        // The curve comes before its segment, since the segment refers to it by tag. The call adds
        // the curve, and the matrix if there is one, to the undo list itself.
        const Object* curve = add_segment_curve(part, spec.segments[i], spec.parent_view, &made);
        Object* segment = curve == nullptr
                              ? nullptr
                              : add_object(store(), part, NX_section_segment_type, NX_subtype_none);
        if (segment == nullptr) {
            // Clearing the pointer marks the failure for the test after the loop. The section line
            // is still reachable as the front of the list.
            line = nullptr;
            break;
        }
        made.push_back(segment);
        segment->reference = curve->tag;
        segment->drafting.section_line.segment_type = spec.segments[i].type;
        // The link is kept both ways: the segment holds the line's tag, and the line lists its
        // segments in the order of the spec, which is the order the ask calls return.
        segment->drafting.section_line.line = made.front()->tag;
        made.front()->links.push_back(segment->tag);
    }
    if (line == nullptr) {
        // Objects are withdrawn by status, not erased. When not even the line was made, the list
        // is empty and there is nothing to mark.
        for (Object* o : made) o->status = NX_OBJ_DELETED;
        return false;
    }
    // The line's own values are filled in last, once all its segments exist, and the tag is handed
    // to the caller after that.
    Section_Line_Kept& k = line->drafting.section_line;
    k.kind = spec.kind;
    std::copy_n(spec.arrow_direction, 3, k.arrow_direction);
    k.parent_view = spec.parent_view;
    k.display = spec.display;
    // The section views are kept as the line's inputs; UF_DRAW_is_sxview looks for a view in this
    // list. With a count of zero the range is empty and so is the list.
    line->inputs.assign(spec.section_views, spec.section_views + spec.section_view_count);
    line->view = spec.parent_view;
    *sxline = line->tag;
    return true;
}

// The alive section line of the tag, or null with the call finished.
const Object* section_line(Call& c, tag_t tag)
{
    int status = 0;
    const Object* o = alive_of_type(tag, UF_section_line_type, &status);
    // The call is finished here with the lookup's status, so callers only return c.status() and
    // must not finish it again.
    if (o == nullptr) c.finish(status);
    return o;
}

// What the four kind calls answer, for a line of the kind only.
int ask_sxline_of_kind(const char* name, int kind, tag_t sxline, double arrow_direction[3],
                       tag_t* parent_view, int* sxview_count, tag_t** sxviews, int* segment_count,
                       tag_t** segments)
{
    Call c(name);
    c.in_tag("sxline", sxline);
    if (!c.proceed()) return c.status();
    // All six outputs are required, even by a caller who wants just one of them.
    if (!arrow_direction || !parent_view || !sxview_count || !sxviews || !segment_count ||
        !segments)
        return c.finish(NX_status_null_argument);
    const Object* line = section_line(c, sxline);
    if (line == nullptr) return c.status();
    const Section_Line_Kept& k = line->drafting.section_line;
    // A live section line of another kind is refused before any output is written, so the caller's
    // variables stay as they were.
    if (k.kind != kind) return c.finish(NX_status_wrong_type);
    // Held in a local until both arrays exist, so that *sxviews is not left pointing at a released
    // block.
    tag_t* views = nullptr;
    if (!hand_out_tags(line->inputs, &views)) return c.finish(NX_status_no_memory);
    if (!hand_out_tags(line->links, segments)) {
        // The first array has to go back when the second cannot be made; the caller gets an error
        // and would not know of it.
        release(views);
        return c.finish(NX_status_no_memory);
    }
    *sxviews = views;
    // Outputs are filled once both arrays exist. The two counts come from the same lists the
    // arrays were made from, so they match them.
    std::copy_n(k.arrow_direction, 3, arrow_direction);
    *parent_view = k.parent_view;
    *sxview_count = static_cast<int>(line->inputs.size());
    *segment_count = static_cast<int>(line->links.size());
    c.out("arrow_direction", arrow_direction, 3).out_tag("parent_view", *parent_view);
    c.out_raw("sxviews", tags_text(line->inputs)).out_raw("segments", tags_text(line->links));
    return c.finish(0);
}

} // namespace

int nx_create_section_line(const Nx_Section_Line_Spec* spec, tag_t* sxline)
{
    Call c("nx_create_section_line");
    // The spec is read here before its null test below, hence the guard.
    if (spec != nullptr)
        c.in_tag("drawing", spec->drawing)
            .in("kind", spec->kind)
            .in_tag("parent_view", spec->parent_view)
            .in("segments", spec->segment_count);
    if (!c.proceed()) return c.status();
    if (spec == nullptr || sxline == nullptr) return c.finish(NX_status_null_argument);
    *sxline = NULL_TAG;
    // When there is no work part, the call already holds its status and it is just returned.
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    // The drawing must belong to the work part, because the section line and everything under it
    // are added to that part.
    const Object* drawing = alive_object(store(), spec->drawing);
    if (drawing == nullptr || drawing->type != UF_drawing_type || drawing->part != part->tag)
        return c.finish(NX_status_bad_value);
    if (const int refused = check_line_spec(*spec, *drawing); refused != 0)
        return c.finish(refused);
    // On failure *sxline keeps the NULL_TAG set above, as it is written only after the whole line
    // has been made.
    if (!add_section_line(*part, *spec, sxline)) return c.finish(NX_status_tags_exhausted);
    c.out_tag("sxline", *sxline);
    return c.finish(0);
}

int UF_DRAW_ask_sxline_display(tag_t sxline, UF_DRAW_sxline_display_s* display)
{
    Call c("UF_DRAW_ask_sxline_display");
    c.in_tag("sxline", sxline);
    if (!c.proceed()) return c.status();
    if (display == nullptr) return c.finish(NX_status_null_argument);
    // Any kind of section line is accepted here, unlike in the four calls that ask for one kind.
    const Object* line = section_line(c, sxline);
    if (line == nullptr) return c.status();
    *display = line->drafting.section_line.display;
    c.out("arrow_length", display->arrow_length).out("arrow_angle", display->arrow_angle);
    c.out("arrow_style", display->arrow_style);
    return c.finish(0);
}

// Gives the kind that decides which of the four calls below will answer for this line.
int UF_DRAW_ask_sxline_type(tag_t sxline, int* type)
{
    Call c("UF_DRAW_ask_sxline_type");
    c.in_tag("sxline", sxline);
    if (!c.proceed()) return c.status();
    if (type == nullptr) return c.finish(NX_status_null_argument);
    const Object* line = section_line(c, sxline);
    if (line == nullptr) return c.status();
    *type = line->drafting.section_line.kind;
    c.out("type", *type);
    return c.finish(0);
}

// For a line of any other kind the answer is NX_status_wrong_type; the same holds for the three
// calls that follow, each with its own kind.
int UF_DRAW_ask_simple_sxline(tag_t sxline, double arrow_direction[3], tag_t* parent_view,
                              int* sxview_count, tag_t** sxviews, int* segment_count,
                              tag_t** segments)
{
    return ask_sxline_of_kind("UF_DRAW_ask_simple_sxline", UF_DRAW_simple_sxline, sxline,
                              arrow_direction, parent_view, sxview_count, sxviews, segment_count,
                              segments);
}

int UF_DRAW_ask_stepped_sxline(tag_t sxline, double arrow_direction[3], tag_t* parent_view,
                               int* sxview_count, tag_t** sxviews, int* segment_count,
                               tag_t** segments)
{
    return ask_sxline_of_kind("UF_DRAW_ask_stepped_sxline", UF_DRAW_stepped_sxline, sxline,
                              arrow_direction, parent_view, sxview_count, sxviews, segment_count,
                              segments);
}

int UF_DRAW_ask_revolved_sxline(tag_t sxline, double arrow_direction[3], tag_t* parent_view,
                                int* sxview_count, tag_t** sxviews, int* segment_count,
                                tag_t** segments)
{
    return ask_sxline_of_kind("UF_DRAW_ask_revolved_sxline", UF_DRAW_revolved_sxline, sxline,
                              arrow_direction, parent_view, sxview_count, sxviews, segment_count,
                              segments);
}

int UF_DRAW_ask_half_sxline(tag_t sxline, double arrow_direction[3], tag_t* parent_view,
                            int* sxview_count, tag_t** sxviews, int* segment_count,
                            tag_t** segments)
{
    return ask_sxline_of_kind("UF_DRAW_ask_half_sxline", UF_DRAW_half_sxline, sxline,
                              arrow_direction, parent_view, sxview_count, sxviews, segment_count,
                              segments);
}

// Takes a segment tag as listed by the calls above and gives its type and the tag of its line or
// arc, leading from the section line to the geometry.
int UF_DRAW_ask_sxline_sxseg(tag_t segment, int* type, tag_t* curve)
{
    Call c("UF_DRAW_ask_sxline_sxseg");
    c.in_tag("segment", segment);
    if (!c.proceed()) return c.status();
    if (type == nullptr || curve == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    // The tag of the section line or of the curve is not accepted in place of the segment's.
    const Object* o = alive_of_type(segment, NX_section_segment_type, &status);
    if (o == nullptr) return c.finish(status);
    *type = o->drafting.section_line.segment_type;
    *curve = o->reference;
    c.out("type", *type).out_tag("curve", *curve);
    return c.finish(0);
}

// A view carries no mark of its own for this: the answer comes from searching the section lines of
// the view's part for one that lists it.
int UF_DRAW_is_sxview(tag_t view, logical* is_section_view)
{
    Call c("UF_DRAW_is_sxview");
    c.in_tag("view", view);
    if (!c.proceed()) return c.status();
    if (is_section_view == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* v = alive_of_type(view, UF_view_type, &status);
    if (v == nullptr) return c.finish(status);
    // The search covers just the part that holds the view.
    Part* part = find_part(store(), v->part);
    if (part == nullptr) return c.finish(NX_status_bad_tag);
    bool listed = false;
    for (tag_t t : objects_of_type(*part, UF_section_line_type, NX_subtype_none, false)) {
        // Looked up again by tag, and an object that is no longer alive does not count, so
        // deleting the last line that lists a view turns the answer to 0.
        const Object* line = alive_object(store(), t);
        listed = listed || (line != nullptr && std::find(line->inputs.begin(), line->inputs.end(),
                                                         view) != line->inputs.end());
    }
    *is_section_view = listed ? 1 : 0;
    // A live view that no section line lists is not an error; it answers 0 with a good status.
    c.out("is_section_view", listed ? 1 : 0);
    return c.finish(0);
}
