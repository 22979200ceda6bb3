/*
 * Turns the frames of an annotation into outline segments and GCO_Text_Frame records.
 * dr_cat_dim_frames_v4 walks the frames from 1, reads their parameters, and for those of the
 * requested text has outline() put the segments into the dimension's graphics; the frame record
 * then holds the indices of those graphics, not geometry. A segment is worked out on its own from
 * the member's parameters, the adjusted text selectors, the text box and its margin. The caller's
 * Frame_Outlines_V4 carries state between calls, so pass the same object for successive texts of
 * one member, or the outlines are added again.
 */
#include "catia4/read/dimension2/frames.h"

#include <cmath>
#include <cstdlib>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/dimension2/access/description_accessors.h"
#include "catia4/read/dimension2/access/dim_standard.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/access/progress_lines.h"
#include "catia4/read/dimension2/dimension_lines.h"
#include "catia4/read/dimension2/text_box.h"
#include "catia4/read/drafting/arrows_areas.h"
#include "gco/store/drafting_records.h"
#include "runtime/settings.h"

namespace {

constexpr int PLOT_LINE = 1, PLOT_ARC = 2;
constexpr int FRAME_GRAPHICS = 4;
// Serves both as the length of the panel's point and as the pull-back of a shortened front. The
// two must stay equal: the point of a shortened panel then ends exactly where the full front would
// have stood.
constexpr double TIP = 5.0;
constexpr int TEXT_SELECTOR_WIDE = 6;
constexpr double WIDE_MARGIN = 2.0;
constexpr double RHOMBUS_HALF = 4.95;
constexpr double TRIANGLE_SMALL = 3.5, TRIANGLE_LARGE = 5.0;
constexpr double circle_radii[] = {3.5, 5.0, 7.0, 10.0, 12.5}; // kinds 14 to 18
constexpr int DEBUG_TRACE = 10;

enum Frame_Kind_V4 {
    FRAME_RECT = 1,
    FRAME_PANEL = 2,
    FRAME_OBLONG = 3,
    FRAME_CIRCLE_AROUND = 4,
    FRAME_RECT_TIGHT = 11,
    FRAME_PANEL_TIGHT = 12,
    FRAME_OBLONG_TIGHT = 13,
    FRAME_CIRCLE_FIRST = 14,
    FRAME_CIRCLE_LAST = 18,
    FRAME_TRIANGLE_SMALL = 19,
    FRAME_TRIANGLE_LARGE = 20,
    FRAME_RHOMBUS = 21,
};
// Types of the frame records.
enum Frame_Type_V4 {
    FRAME_TYPE_GRAPHICS = -1,
    FRAME_TYPE_RECTANGULAR = 0,
    FRAME_TYPE_POINTED_FRONT = 1, // the panel's tip stands beyond its front side
    FRAME_TYPE_CIRCLE = 7,
    FRAME_TYPE_TRIANGLE_UP = 8,
    FRAME_TYPE_RHOMBUS = 13,
};

void line(Frame_Segment_V4* out, P2 a, P2 b)
{
    out->plot = PLOT_LINE;
    put_points(out->geometry, a, b);
}

void arc(Frame_Segment_V4* out, P2 a, P2 b, P2 c)
{
    out->plot = PLOT_ARC;
    put_points(out->geometry, a, b, c);
}

// The closed polygon's segment j (from 1) of n corners.
void polygon_side(Frame_Segment_V4* out, const P2* c, int n, int j)
{
    // The modulo closes the outline: with n = 4, side 4 runs from c[3] to c[0]. A j outside 1 to n
    // leaves *out as the caller reset it, a line of zeros.
    if (j >= 1 && j <= n) line(out, c[j - 1], c[j % n]);
}

} // namespace

// The segment count drives the loop in outline(), so it has to match the number of sides
// frame_outline_segment_v4 builds for the same kind; a smaller count would leave the outline open.
// An unknown kind gets 0 segments and so draws nothing.
Frame_Row_V4 frame_row_v4(int kind)
{
    switch (kind) {
    case FRAME_RECT:
    case FRAME_RECT_TIGHT: return {"rectangular", FRAME_TYPE_RECTANGULAR, 4};
    case FRAME_PANEL:
    case FRAME_PANEL_TIGHT: return {"indication panel", FRAME_TYPE_POINTED_FRONT, 5};
    case FRAME_OBLONG:
    case FRAME_OBLONG_TIGHT: return {"oblong", FRAME_TYPE_RECTANGULAR, 4};
    case FRAME_CIRCLE_AROUND: return {"circular", FRAME_TYPE_CIRCLE, 1};
    case FRAME_TRIANGLE_SMALL:
    case FRAME_TRIANGLE_LARGE: return {"triangular", FRAME_TYPE_TRIANGLE_UP, 3};
    case FRAME_RHOMBUS: return {"rhombus", FRAME_TYPE_RHOMBUS, 4};
    default: break;
    }
    if (kind >= FRAME_CIRCLE_FIRST && kind <= FRAME_CIRCLE_LAST)
        return {"circular", FRAME_TYPE_CIRCLE, 1};
    return {"Undefined", FRAME_TYPE_GRAPHICS, 0};
}

// The wide allowance is added on top of the kind's own margin: kind 1 gives 2.0, or 4.0 when wide.
// Kinds without a case start from 0; their outlines are sized from constants around the centre, so
// the margin does not affect them.
double frame_margin_v4(int kind, bool wide)
{
    double m = 0.0;
    switch (kind) {
    case FRAME_RECT:
    case FRAME_PANEL:
    case FRAME_OBLONG: m = 2.0; break;
    case FRAME_CIRCLE_AROUND: m = 0.8; break;
    case FRAME_RECT_TIGHT:
    case FRAME_PANEL_TIGHT:
    case FRAME_OBLONG_TIGHT: m = 1.0; break;
    default: break;
    }
    return wide ? m + WIDE_MARGIN : m;
}

// Two families of shapes are built here. Rectangles, panels, oblongs and the surrounding circle
// follow the grown corners c, while triangles, the rhombus and circles 14 to 18 have a fixed size
// around the centre s. A caller gets the full outline by asking for j from 1 to the segment count
// of frame_row_v4.
void frame_outline_segment_v4(const Frame_Box_V4& box, int kind, double margin, bool shorten, int j,
                              Frame_Segment_V4* out)
{
    *out = Frame_Segment_V4{};
    const P2 d = box.direction, n = left_normal(d), s = box.centre;
    double b[8];
    for (int k = 0; k < 4; ++k) b[2 * k] = box.corners[k].x, b[2 * k + 1] = box.corners[k].y;
    const double dir[2] = {d.x, d.y};
    // The box is grown in place as eight flat numbers in the order upper-left, lower-left,
    // lower-right, upper-right. The cases below depend on that order, since c[2] and c[3] form the
    // front side.
    expand_text_box(margin, dir, CORNERS_DOWN_FIRST, b);
    P2 c[4];
    for (int k = 0; k < 4; ++k) c[k] = {b[2 * k], b[2 * k + 1]};
    // Done after the growth, so the front ends 5 short of the grown box, whatever the margin is.
    if (shorten) c[2] = c[2] - TIP * d, c[3] = c[3] - TIP * d;
    switch (kind) {
    case FRAME_RECT:
    case FRAME_RECT_TIGHT: polygon_side(out, c, 4, j); return;
    case FRAME_PANEL:
    case FRAME_PANEL_TIGHT: {
        // The tip is inserted between the two front corners. With a front at x = 20 and text along
        // x, it stands at 25; with a shortened front at 15, it stands at 20.
        const P2 panel[5] = {c[0], c[1], c[2], midpoint(c[2], c[3]) + TIP * d, c[3]};
        polygon_side(out, panel, 5, j);
        return;
    }
    case FRAME_OBLONG:
    case FRAME_OBLONG_TIGHT:
        // The ends are half circles centred on the middle of the left and right sides. The corner
        // order makes both run counter-clockwise and bulge outwards; swapping start and end would
        // turn them into the text. Sides 2 and 4 are the straight bottom and top.
        if (j == 1) arc(out, c[0], c[1], midpoint(c[0], c[1]));
        if (j == 3) arc(out, c[2], c[3], midpoint(c[2], c[3]));
        if (j == 2 || j == 4) line(out, c[j - 1], c[j % 4]);
        return;
    case FRAME_CIRCLE_AROUND: {
        // The radius reaches from the centre to a grown corner, so the circle passes through it,
        // and is rounded to single precision. A full circle is stored as an arc whose start and
        // end coincide.
        const double r = static_cast<float>(length_of(c[0] - s));
        arc(out, s + r * d, s + r * d, s);
        return;
    }
    case FRAME_TRIANGLE_SMALL:
    case FRAME_TRIANGLE_LARGE: {
        const double h = kind == FRAME_TRIANGLE_SMALL ? TRIANGLE_SMALL : TRIANGLE_LARGE;
        // Makes the triangle equilateral with its centroid on s: the apex lies 2h above and the
        // base h below. For h = 3.5 the height is 10.5 and w is about 6.06, so the sides are about
        // 12.12 long.
        const double w = 3 * h / std::tan(PI_V4 / 3);
        const P2 t[3] = {s + 2 * h * n, s - w * d - h * n, s + w * d - h * n};
        polygon_side(out, t, 3, j);
        return;
    }
    case FRAME_RHOMBUS: {
        // The corners run top, left, bottom, right, which is counter-clockwise. The half diagonals
        // are equal, so the shape is a square standing on its corner with sides of about 7.0.
        const P2 r[4] = {s + RHOMBUS_HALF * n, s - RHOMBUS_HALF * d, s - RHOMBUS_HALF * n,
                         s + RHOMBUS_HALF * d};
        polygon_side(out, r, 4, j);
        return;
    }
    default: break;
    }
    if (kind >= FRAME_CIRCLE_FIRST && kind <= FRAME_CIRCLE_LAST) {
        // Kind 16 picks entry 2, radius 7.0. The table needs one entry for each kind from 14 to
        // 18, or this index runs past its end.
        const double r = circle_radii[kind - FRAME_CIRCLE_FIRST];
        arc(out, {s.x + r, s.y}, {s.x + r, s.y}, s);
    }
}

// Spreads the frames of one annotation over its text pieces by rewriting the selector pair (t, p)
// in place. For c = 1 and a starting pair (2, 2), frames 1 to 6 become (6, 3), (6, 4), (4, 3), (3,
// 3), (4, 4) and (3, 4). For c = 2 the same pair gives (6, 3), (5, 3), (6, 4) and (5, 4) for
// frames 1 to 4. Combinations without a case keep their values.
void frame_selectors_v4(int c, int i, int* t, int* p)
{
    int& T = *t;
    int& P = *p;
    auto swap_p = [&](int from, int to) {
        if (P == from) P = to;
    };
    auto swap_t = [&](int from, int to) {
        if (T == from) T = to;
    };
    if (c == 0) {
        swap_p(2, i == 1 ? 3 : 4);
    } else if (c == 1) {
        switch (i) {
        case 1:
            // P is rewritten before T is chosen, and the test of P == 1 below reads the new value:
            // (3, 2) becomes (4, 3), while (3, 1) becomes (5, 1).
            swap_p(2, 3);
            if (T == 2)
                T = 6;
            else if (T == 3)
                T = P == 1 ? 5 : 4;
            break;
        case 2:
            if (T == 3)
                swap_p(2, 3);
            else if (P == 2)
                P = 4, swap_t(2, 6);
            else
                T = 4;
            break;
        case 3:
            if (T == 3)
                T = P = 4;
            else if (P == 2)
                T = 4, P = 3;
            else
                T = 3;
            break;
        case 4:
            if (T == 3)
                P = 4;
            else
                T = P = 3;
            break;
        case 5: T = P = 4; break;
        case 6: T = 3, P = 4; break;
        default: break;
        }
    } else if (c == 2) {
        switch (i) {
        case 1: swap_p(2, 3), T = T == 2 ? 6 : 5; break;
        case 2:
            if (T == 3)
                T = 5, P = 4;
            else
                swap_t(2, 5), swap_p(2, 3);
            break;
        case 3: P = 4, T = T == 1 ? 5 : 6; break;
        case 4: P = 4, swap_t(2, 5); break;
        default: break;
        }
    }
}

// Takes the selectors as read from the annotation, because the frame numbers tested here belong to
// those. In the cases it accepts, frame_selectors_v4 turns the text selector into 3 or leaves it
// at 3: from (2, 2) that is frames 4 and 6, from (3, 2) frames 2 and 4. A change to one function
// has to be carried into the other.
bool frame_shortened_v4(int kind, int c, int t, int p, int i)
{
    const bool pointed = kind == FRAME_PANEL || kind == FRAME_PANEL_TIGHT || kind == FRAME_OBLONG ||
                         kind == FRAME_OBLONG_TIGHT;
    if (!pointed || c != 1) return false;
    const bool part = p == 3 || p == 4;
    if (t == 1 || t == 2) return (part && i == 3) || (p == 2 && (i == 4 || i == 6));
    if (t == 3) return (part && i == 2) || (p == 2 && (i == 2 || i == 4));
    return false;
}

void annotation_frame_segment_v4(int, int member, int i, int j, Frame_Segment_V4* out, int* status)
{
    *out = Frame_Segment_V4{};
    *status = ANN_OK;
    const int position = (member - 1) * 8;
    Frame_Params_V4 f;
    // Both failure exits leave *out as a zero line, so a caller has to look at the status before
    // using the segment.
    if (frame_params_v4(position, &f) != 0) {
        *status = ANN_FAILED;
        return;
    }
    int t = f.k0, p = f.k1;
    frame_selectors_v4(f.k2, i, &t, &p);
    Text_Box_V4 tb;
    if (text_part_box_v4(position, t, p, &tb) != 0) {
        *status = ANN_FAILED;
        return;
    }
    Frame_Box_V4 box;
    for (int k = 0; k < 4; ++k) box.corners[k] = {tb.box[2 * k], tb.box[2 * k + 1]};
    box.centre = {tb.centre[0], tb.centre[1]};
    box.direction = {tb.direction[0], tb.direction[1]};
    // The width test uses the adjusted selector t, whereas the shortening below is given the
    // original f.k0 and f.k1.
    const double margin = frame_margin_v4(f.first_class, t == TEXT_SELECTOR_WIDE);
    frame_outline_segment_v4(box, f.first_class, margin,
                             frame_shortened_v4(f.first_class, f.k2, f.k0, f.k1, i), j, out);
}

void annotation_frame_v4(int, int member, int, Annotation_Frame_V4* out, int* status)
{
    *out = Annotation_Frame_V4{};
    Frame_Params_V4 f;
    if (frame_params_v4((member - 1) * 8, &f) != 0) {
        *status = ANN_FAILED;
        return;
    }
    *status = ANN_OK;
    out->row = frame_row_v4(f.first_class);
    out->thickness = f.size;
    out->contour = f.half0;
    out->interior = f.half1;
}

namespace {

int rgb(int model, int index, int colour)
{
    // Index 0 means the frame has no colour of its own and takes the one passed in. Other indexes
    // are converted in place, on the local copy.
    if (index == 0) return colour;
    colour_index_to_rgb_v4(model, &index);
    return index;
}

void trace_frame(const Annotation_Frame_V4& a, const GCO_Text_Frame& f)
{
    if (debug_level != DEBUG_TRACE) return;
    progress_line_v4("Debug: frame type is %s\n", a.row.name);
    progress_line_v4("Debug: frame thickness is %2.4f\n", f.line_width);
    progress_line_v4("Debug: frame contour colour is %d\n", f.colour);
    progress_line_v4("Debug: frame interior colour is %d\n", f.int_colour);
    progress_line_v4("Debug: frame contour texture is %d\n", a.texture);
    progress_line_v4("Debug: frame no. segs is %d\n", a.row.segments);
}

// The outline of frame i, added to the record once for the member.
const std::vector<int>& outline(int model, int member, int i, const Annotation_Frame_V4& a,
                                int colour, GCO_Dimension2* record, Frame_Outlines_V4* o)
{
    std::vector<int>& list = o->graphics[static_cast<size_t>(i - 1)];
    if (o->added[static_cast<size_t>(i - 1)]) return list;
    // Marked before the loop, so a segment that fails is not tried again for a later text of the
    // same member.
    o->added[static_cast<size_t>(i - 1)] = true;
    for (int j = 1; j <= a.row.segments; ++j) {
        Frame_Segment_V4 s;
        int status = 0;
        annotation_frame_segment_v4(model, member, i, j, &s, &status);
        if (status != 0) continue;
        const int index = dr_cat_dim_grapics(FRAME_GRAPHICS, a.thickness, colour, a.texture, s.plot,
                                             s.geometry, &record->ngraphics, &record->graphics);
        // Failed segments and refused graphics are left out, so the list can be shorter than the
        // row's segment count.
        if (index >= 0) list.push_back(index);
    }
    return list;
}

// The frame's graphics list; false when it cannot be allocated.
bool list_graphics(GCO_Text_Frame* f, const std::vector<int>& list)
{
    if (list.empty()) return true;
    f->graphics = static_cast<int32_t*>(std::calloc(list.size(), sizeof(int32_t)));
    if (f->graphics == nullptr) return false;
    // The counter doubles as the write position and relies on the record having been allocated
    // zeroed.
    for (int g : list) f->graphics[f->ngraphics++] = g;
    return true;
}

void free_frame(GCO_Text_Frame* f)
{
    if (f == nullptr) return;
    std::free(f->graphics);
    std::free(f);
}

// Asks the standard for the frame's description; it is not answered, so the
// frame keeps its zero length and height.
void read_frame_description_v4(int model, int member, int, GCO_Text_Frame*)
{
    int second = 0, status = 0;
    std::free(util_dim_yrepn(model, member, "UNMENC2 ", PARAM_INT, 3, "frame description number",
                             &second, &status));
}

} // namespace

GCO_Text_Frame* dr_cat_dim_frames_v4(int model, int member, int frames, int text,
                                     GCO_Dimension2* record, int colour,
                                     Frame_Outlines_V4* outlines)
{
    // A new member or a different frame count discards the remembered indices. Without this, a
    // frame would be given the graphics of another member's outline.
    if (outlines->member != member || outlines->added.size() != static_cast<size_t>(frames)) {
        outlines->member = member;
        outlines->graphics.assign(static_cast<size_t>(frames > 0 ? frames : 0), {});
        outlines->added.assign(static_cast<size_t>(frames > 0 ? frames : 0), false);
    }
    GCO_Text_Frame* result = nullptr;
    for (int i = 1; i <= frames; ++i) {
        Annotation_Frame_V4 a;
        int status = 0;
        annotation_frame_v4(model, member, i, &a, &status);
        if (status != 0 || a.owner != text) continue;
        const int contour = rgb(model, a.contour, colour);
        auto* f = static_cast<GCO_Text_Frame*>(std::calloc(1, sizeof(GCO_Text_Frame)));
        // Releases the record of an earlier matching frame together with its index list. The
        // outline segments that frame added stay in the dimension's graphics.
        free_frame(result);
        result = f;
        if (f == nullptr) {
            progress_line_v4("Warning: unable to malloc frame structure\n");
            continue;
        }
        f->type = a.row.type;
        f->colour = contour;
        f->int_colour = rgb(model, a.interior, colour);
        f->line_font = texture_to_line_font(a.texture);
        f->line_width = a.thickness;
        trace_frame(a, *f);
        // outline() runs before the list is allocated, so the segments reach the dimension's
        // graphics even if the list cannot be made; the frame is then kept without graphics
        // indices.
        if (!list_graphics(f, outline(model, member, i, a, contour, record, outlines)))
            progress_line_v4("Warning: unable to malloc frame graphics index\n");
        read_frame_description_v4(model, member, text == -1 ? 1 : 2, f);
    }
    return result;
}
