/*
 * Brings the text frames of one dimension into a consistent form, with dim_check_state (S) and
 * job.frames carrying what one step finds to the next. note_framed_texts must come first: it sets
 * S.framed, counts leaders and compares recorded frame lengths with the drawn ones.
 * normalise_text_frames then moves control frames from a text onto its sub-texts, draws other
 * frames from the extents box and places the text in them. add_frame_extents depends on the
 * last_fcf_type left by that pass. The parameter table job.tparam runs parallel to d->text, so a
 * change to a text's origin or length is mirrored there where later steps read it.
 */
#include "addin/pmi/consistency/frame_normalisation.h"

#include <cmath>
#include <cstdlib>

#include "addin/pmi/checks/dim_extents.h"
#include "addin/pmi/checks/leader_checks.h"
#include "addin/pmi/checks/text_checks.h"
#include "addin/pmi/checks/tolerance_texts.h"
#include "addin/pmi/consistency/consistency_job.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/drafting/record_frees.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/gco_errors.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

constexpr double LENGTH_MIN = 0.001;  // frame lengths compared above this
constexpr double SPLIT_SIDES = 1e-4;  // a split circle of sides closer than this is round
constexpr double SPLIT_SPACING = 1.6; // line spacing of a split circle's two lines
constexpr double SPLIT_RAISE = 1.8;   // heights per unit the text sits above the box corner
constexpr double FULL_TURN = 6.283185307179586;
constexpr double TURN_MIN = 0.001;
constexpr double GAP_MIN = 0.001;
constexpr double SIMPLE_HEIGHT = 2.0;    // frame extents: heights of a one-line frame
constexpr double COMPOSITE_HEIGHT = 4.0; // of a two-line composite frame
// The index of a symbol or score line that names no graphics entry; renumber_after_removal writes
// it when the entry named is taken out.
constexpr int UNSET_GRAPHICS = -1;
constexpr const char* COPY_ROUTINE = "preprocess_dim_consistency";

// An alias, not a copy: writes to S.framed or S.box_min here change dim_check_state for all its
// readers.
Dim_Check_State& S = dim_check_state;

struct Point {
    double x, y;
};

Point corner(int c)
{
    return {S.dim_extents[c][0], S.dim_extents[c][1]};
}

bool has_subtext_frames(const Gco_char_block2* b)
{
    for (int k = 0; k < b->nstxt; ++k)
        if (b->stxt[k]->frame != nullptr) return true;
    return false;
}

// A frame of the type around one sub-text, of its colour, solid, without graphics; null when
// memory runs out.
GCO_Text_Frame* subtext_frame(int type, const GCO_Dim2_Subtext* s)
{
    auto* f = static_cast<GCO_Text_Frame*>(gco_calloc(1, sizeof(GCO_Text_Frame)));
    if (f == nullptr) return nullptr;
    *f = GCO_Text_Frame{type,
                        -1.0,
                        -1.0,
                        -1.0,
                        s->params.colour,
                        s->params.colour,
                        LINE_FONT_SOLID,
                        LINE_DENSITY_NORMAL,
                        0.0,
                        0,
                        nullptr};
    return f;
}

// The old frame is freed before the new one is made, so a sub-text can be framed twice in a row
// without a leak. When memory runs out the sub-text is left without a frame, and only the message
// tells of it.
void give_subtext_frame(Dim_Check_Job& job, GCO_Dim2_Subtext* s, int type)
{
    free_text_frame(&s->frame);
    s->frame = subtext_frame(type, s);
    if (s->frame == nullptr)
        print_error_message("ERROR: Out of memory framing a sub-text of dim2 id %d\n", job.id);
}

// ---- framed texts against the frame graphics

void note_frames_of_text(Dim_Check_Job& job, int t)
{
    const Dim2_Text_Param& P = job.tparam[t];
    const Gco_char_block2* b = job.text(t);
    Frame_Check& F = job.frames;
    // The table's flags decide whether frames are looked at. The text's own frame is read after
    // those of the sub-texts, so its length wins; across several texts the last framed one wins.
    for (int k = 0; P.stxt_frame != 0 && k < b->nstxt; ++k) {
        const GCO_Text_Frame* f = b->stxt[k]->frame;
        if (f == nullptr) continue;
        F.record_length = f->length;
        if (f->ngraphics > 0) F.graphics_listed = true;
    }
    const GCO_Text_Frame* f = b->frame;
    if (P.text_frame == 0 || f == nullptr) return;
    F.record_length = f->length;
    if (f->ngraphics > 0) F.graphics_listed = true;
    // split_size is 2 for a split circle whose length and height differ by more than SPLIT_SIDES,
    // 1 for a round one. Only 2 makes measure_frame_graphics overwrite the recorded sizes.
    if (f->type == TEXT_FRAME_SPLIT_CIRCLE)
        F.split_size = std::fabs(f->length - f->height) > SPLIT_SIDES ? 2 : 1;
}

// Closes the gap in the indices after one entry of d->graphics has gone. With entry 3 removed, an
// index of 3 becomes -1, 5 becomes 4 and 2 stays. Symbols and scores of texts and sub-texts are
// covered; the graphics lists of frames are not, so a caller must not remove entries while a frame
// still lists some.
void renumber_after_removal(GCO_Dimension2* d, int removed)
{
    auto renumber = [removed](int32_t* index) {
        if (*index == removed)
            *index = UNSET_GRAPHICS;
        else if (*index > removed)
            --*index;
    };
    for (int k = 0; k < d->nsymbols; ++k) {
        GCO_Dim2_Term_Symbol* s = d->term_symbols[k];
        renumber(&s->assoc_graphics);
        for (int g = 0; s->graphics != nullptr && g < s->ngraphics; ++g) renumber(&s->graphics[g]);
    }
    for (int t = 0; t < d->ntext; ++t) {
        Gco_char_block2* b = d->text[t];
        if (b->score != nullptr) renumber(&b->score->graphics);
        for (int k = 0; k < b->nstxt; ++k)
            if (b->stxt[k]->score != nullptr) renumber(&b->stxt[k]->score->graphics);
    }
}

// Frame graphics go when no frame lists them; what names a later entry is renumbered so it
// keeps naming the same line.
void remove_frame_graphics(GCO_Dimension2* d)
{
    // k stays put after a removal because the next entry has moved down into its place. The
    // renumbering runs once per removed entry, while k is still the index that the stored
    // references use.
    for (int k = 0; k < d->ngraphics;) {
        if (d->graphics[k]->type != DIM2_ROLE_FRAME) {
            ++k;
            continue;
        }
        free_dim2_graphics(&d->graphics[k]);
        for (int m = k + 1; m < d->ngraphics; ++m) d->graphics[m - 1] = d->graphics[m];
        --d->ngraphics;
        renumber_after_removal(d, k);
    }
}

// Takes the drawn frame length from the dimension's graphics: the diameter of an arc, or the
// horizontal run of a line. The last frame entry decides. If that is a vertical line the length is
// 0, and note_framed_texts then compares nothing.
void measure_frame_graphics(Dim_Check_Job& job)
{
    GCO_Dimension2* d = job.d;
    Frame_Check& F = job.frames;
    for (int k = 0; k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = d->graphics[k];
        // Leaders are counted only when the extents box was found, so fit_leaders, which needs the
        // box, can go by this count alone.
        if (g->type == DIM2_ROLE_LEADER && S.dim_ext_found) ++F.leaders;
        if (g->type != DIM2_ROLE_FRAME) continue;
        if (g->sub_type == DIM2_GEOM_ARC)
            F.graphics_length = 2 * g->dim_graphics.dim_arc.radius;
        else if (g->sub_type == DIM2_GEOM_LINE)
            F.graphics_length =
                std::fabs(g->dim_graphics.dim_line.start.x - g->dim_graphics.dim_line.end.x);
        // For a split circle with unequal sides the graphics are taken as right. The recorded
        // length and both sides of every text-level frame get the drawn length, so the later
        // comparison finds no mismatch.
        if (F.split_size != 2) continue;
        F.record_length = F.graphics_length;
        for (int t = 0; t < d->ntext; ++t)
            if (d->text[t]->frame != nullptr)
                d->text[t]->frame->height = d->text[t]->frame->length = F.graphics_length;
    }
    if (!F.graphics_listed) remove_frame_graphics(d);
}

// ---- a two-line composite frame text split

// The parameter entry of a text made of moved sub-texts.
void add_below_entry(Dim_Check_Job& job, int t, int n, int ch)
{
    // The new entry has to land at index n, so the table must hold exactly one entry per earlier
    // text. The reference E is taken only after this growth, which can move the entries.
    job.tparam.emplace_back();
    init_text_param(job.table(), n);
    check_text_params(job.id, job.d, job.table(), n, &job.count);
    Dim2_Text_Param& E = job.tparam[n];
    const Gco_char_block2* b = job.text(n);
    const GCO_Dim2_Subtext_Params& p = b->stxt[0]->params;
    E.origin[0] = b->origin.x, E.origin[1] = b->origin.y, E.origin[2] = b->origin.z;
    // A characteristic other than 0 sends the new text through move_control_frame when
    // frame_one_text reaches it, which puts its copied frame onto its sub-texts.
    E.characteristic = ch;
    E.height = p.height, E.width = p.width;
    E.line_spacing = p.line_spacing, E.inter_char_spacing = p.inter_char_spacing;
    E.colour = p.colour;
    E.text_frame = 1;
    E.tot_chars = E.tot_chars_actual = 0;
    for (int k = 0; k < b->nstxt; ++k) {
        E.tot_chars += b->stxt[k]->string->nchars;
        E.tot_chars_actual += count_subtext_chars(job.id, job.d, n, k);
    }
    // The moved characters leave the old text's entry, since centre_text and frame_extent_points
    // work out text widths from these totals.
    job.tparam[t].tot_chars -= E.tot_chars;
    job.tparam[t].tot_chars_actual -= E.tot_chars_actual;
    // Listing the new text among the framed ones gives it frame extents of its own and lets
    // lower_framed_texts shift it along with the others.
    add_framed_text(&S, n);
}

// Sub-texts j to the last moved into a new Below text; false (nothing changed) when memory runs
// out.
bool move_to_below_text(Dim_Check_Job& job, int t, int j, int ch)
{
    GCO_Dimension2* d = job.d;
    Gco_char_block2* T = d->text[t];
    int moved = T->nstxt - j;
    Gco_char_block2* b = create_dim2_text(GCO_MODE_EMPTY);
    auto* list = b == nullptr ? nullptr
                              : static_cast<GCO_Dim2_Subtext**>(gco_calloc(
                                    static_cast<size_t>(moved), sizeof(GCO_Dim2_Subtext*)));
    // All memory is obtained before the dimension changes, with the reallocation of d->text last,
    // so a failure needs only the new block and its list freed. On success the old d->text may be
    // gone and has to be replaced at once.
    auto* texts =
        list == nullptr
            ? nullptr
            : static_cast<Gco_char_block2**>(gco_realloc(
                  d->text, (static_cast<size_t>(d->ntext) + 1) * sizeof(Gco_char_block2*)));
    if (texts == nullptr) {
        std::free(list);
        free_dimension2_text(&b);
        print_error_message("ERROR: Out of memory splitting text[%d] of dim2 id %d\n", t, job.id);
        return false;
    }
    d->text = texts;
    b->stxt = list;
    b->text_type = TEXT_KIND_BELOW;
    b->params = T->params;
    b->orient = T->orient;
    b->origin = T->origin;
    // The new text takes over the old origin, and the remaining first line goes up by two heights
    // of the moved text. With height 3.5 and origin y 10, the first line ends at 17 and the Below
    // text stays at 10. The table entry rises too, to stay in step.
    double raise = 2 * T->stxt[j]->params.height;
    T->origin.y += raise;
    job.tparam[t].origin[1] += raise;
    if (T->frame != nullptr) {
        b->frame = copy_text_frame(T->frame);
        if (b->frame == nullptr) print_gco_error(GCO_ERR_BAD_OBJECT, COPY_ROUTINE);
    }
    b->nlines = 1;
    for (int k = 0; k < moved; ++k) {
        b->stxt[b->nstxt++] = T->stxt[j + k];
        T->stxt[j + k]->nline = 1;
    }
    T->nstxt = j;
    --T->nlines;
    d->text[d->ntext++] = b;
    add_below_entry(job, t, d->ntext - 1, ch);
    return true;
}

// True when line 2 went to a text of its own.
bool split_composite(Dim_Check_Job& job, int t)
{
    Gco_char_block2* T = job.text(t);
    for (int j = 0; j < T->nstxt; ++j) {
        if (T->stxt[j]->nline != 2) continue;
        int ch = subtext_characteristic(job.id, job.d, t, j);
        if (ch == 0) continue;
        if (ch == job.tparam[t].characteristic) {
            report_dim2(&job.count,
                        "GCO_ID=%d, dim2->text[%d]->stxt[%d] line 2 in composite FCF - duplicate "
                        "characteristic",
                        job.id, t, j);
            remove_dim2_subtext(T, j);
            --job.tparam[t].tot_chars;
            --job.tparam[t].tot_chars_actual;
            return false;
        }
        return move_to_below_text(job, t, j, ch);
    }
    return false;
}

// ---- the frame of a control frame text moved onto its sub-texts

void move_control_frame(Dim_Check_Job& job, int t)
{
    // Ends with frames on the sub-texts only. Texts that have no text-level frame, or already have
    // sub-text frames as well, are reported and left as they are.
    Gco_char_block2* T = job.text(t);
    bool text_frame = T->frame != nullptr, subtext_frames = has_subtext_frames(T);
    if (!text_frame) {
        if (!subtext_frames)
            report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d] has FCF characteristic but no frame",
                        job.id, t);
        return;
    }
    if (subtext_frames) {
        report_dim2(&job.count,
                    "GCO_ID=%d, dim2->text[%d] has frame ref in text and stxt (make stxt only)",
                    job.id, t);
        return;
    }
    report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d] has text frame ref - move to stxt", job.id,
                t);
    int type = TEXT_FRAME_RECTANGULAR;
    if (T->nlines == 2) {
        // After a split each text has one line, so the rectangular type fits both. Without a split
        // the two lines share a composite frame.
        type = split_composite(job, t) ? TEXT_FRAME_RECTANGULAR : TEXT_FRAME_COMPOSITE;
        T = job.text(t);
    } else if (T->nlines != 1) {
        report_dim2(&job.count,
                    "GCO_ID=%d, dim2->text[%d]->nlines = %d - (current text[]->frame->type = %d)",
                    job.id, t, T->nlines, T->frame->type);
    }
    for (int k = 0; k < T->nstxt; ++k) give_subtext_frame(job, T->stxt[k], type);
    free_text_frame(&T->frame);
    // Kept for the whole job, not per text: add_frame_extents and frame_extent_points go by the
    // type of the last control frame moved.
    job.frames.last_fcf_type = type;
}

// ---- frame graphics drawn from the extents box

// Lines through the points in turn, appended to the dimension and listed by the frame. False
// when memory runs out (the lines drawn so far stay).
bool add_frame_lines(Dim_Check_Job& job, GCO_Text_Frame* f, const Point* p, int n)
{
    for (int k = 0; k + 1 < n; ++k) {
        auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
        if (g == nullptr) return false;
        *g = GCO_Dim2_Graphics{};
        g->type = DIM2_ROLE_FRAME;
        g->sub_type = DIM2_GEOM_LINE;
        g->dim_graphics.dim_line = {{p[k].x, p[k].y}, {p[k + 1].x, p[k + 1].y}};
        g->visible = DRAFT_YES;
        g->colour = f->colour, g->line_font = f->line_font, g->line_density = f->line_density;
        g->line_width = f->line_width;
        // Until this append succeeds the entry belongs to this function and is freed on failure.
        // Afterwards the dimension owns it, so a failure to list it in the frame must not free it.
        if (!append_graphics_entry(job.d, g)) {
            std::free(g);
            return false;
        }
        if (!append_int_value(&f->graphics, &f->ngraphics, job.d->ngraphics - 1)) return false;
    }
    return true;
}

// The circle of the frame's radius round the box centre (an arc appended like a line).
bool add_frame_circle(Dim_Check_Job& job, GCO_Text_Frame* f, Point centre)
{
    // The circle starts as a line of no length, to reuse the allocation, styling and listing of
    // add_frame_lines. The entry just appended, the last in the array, is then turned into a full
    // arc.
    const Point p[] = {centre, centre};
    if (!add_frame_lines(job, f, p, 2)) return false;
    GCO_Dim2_Graphics* g = job.d->graphics[job.d->ngraphics - 1];
    g->sub_type = DIM2_GEOM_ARC;
    g->dim_graphics.dim_arc = {{centre.x, centre.y}, job.frames.radius, 0.0, FULL_TURN};
    return true;
}

// The frame's shape drawn from the box; *split set for a split circle. False when memory runs
// out.
bool draw_shape(Dim_Check_Job& job, GCO_Text_Frame* f, bool* split)
{
    // Corners run lower left, lower right, upper left, upper right, hence the order c1, c2, c4, c3
    // for an outline; taking them as numbered would cross the box.
    Point c1 = corner(0), c2 = corner(1), c3 = corner(2), c4 = corner(3);
    double x0 = c1.x, y0 = c1.y, x1 = c2.x, y1 = c3.y;
    Point mid{(x0 + x1) / 2, (y0 + y1) / 2};
    double r = job.frames.radius;
    switch (f->type) {
    case TEXT_FRAME_RECTANGULAR:
    case TEXT_FRAME_SQUARE: {
        // The type changes once the shape is drawn as lines, and it also matters later:
        // drop_dimension_frames spares text-level frames of this type. The other shapes keep their
        // own type.
        f->type = TEXT_FRAME_USE_GRAPHICS;
        const Point p[] = {c1, c2, c4, c3, c1};
        return add_frame_lines(job, f, p, 5);
    }
    case TEXT_FRAME_POINTED_BACK: {
        // The point reaches half the box height inwards. A box from (0,0) to (20,8) gives h = 4
        // and the outline (0,0), (16,0), (20,4), (16,8), (0,8), back to (0,0).
        double h = (y1 - y0) / 2;
        const Point p[] = {c1, {c2.x - h, y0}, {x1, mid.y}, {c4.x - h, y1}, c3, c1};
        return add_frame_lines(job, f, p, 6);
    }
    case TEXT_FRAME_CIRCLE: job.frames.circle = true; return add_frame_circle(job, f, mid);
    case TEXT_FRAME_RHOMBUS: {
        job.frames.rhombus = true;
        const Point p[] = {{mid.x, y0}, {x1, mid.y}, {mid.x, y1}, {x0, mid.y}, {mid.x, y0}};
        return add_frame_lines(job, f, p, 5);
    }
    default: { // the split circle
        *split = true;
        // The dividing line is a horizontal diameter through the box centre, drawn after the
        // circle and listed by the same frame.
        const Point p[] = {{mid.x - r, mid.y}, {mid.x + r, mid.y}};
        return add_frame_circle(job, f, mid) && add_frame_lines(job, f, p, 2);
    }
    }
}

// The frame drawn by its type; true when the text is to be split over the circle's halves.
bool draw_frame(Dim_Check_Job& job, int t)
{
    Gco_char_block2* T = job.text(t);
    GCO_Text_Frame* f = T->frame;
    // Set before any early return, because fit_leaders and the circle shapes read it from the job.
    job.frames.radius = f->length / 2;
    bool box = S.dim_ext_found != 0;
    switch (f->type) {
    case TEXT_FRAME_USE_GRAPHICS:
        report_dim2(
            &job.count,
            "GCO_ID=%d, dim2->text[%d]->frame->type = Use Graphics, but frame->ngraphics==0",
            job.id, t);
        free_text_frame(&T->frame);
        return false;
    case TEXT_FRAME_RECTANGULAR:
    case TEXT_FRAME_SQUARE:
        if (box) break;
        // Without a box nothing can be drawn, so the first and last sub-texts get frames of this
        // type instead. With a single sub-text both calls hit the same one and the second replaces
        // the first. The text's frame is freed only afterwards, since f->type is still read here.
        if (T->nstxt > 0) {
            give_subtext_frame(job, T->stxt[0], f->type);
            give_subtext_frame(job, T->stxt[T->nstxt - 1], f->type);
        }
        free_text_frame(&T->frame);
        return false;
    case TEXT_FRAME_POINTED_BACK:
    case TEXT_FRAME_CIRCLE:
    case TEXT_FRAME_RHOMBUS:
    case TEXT_FRAME_SPLIT_CIRCLE:
        if (box) break;
        return false;
    default:
        report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->frame->type = %d is unsupported",
                    job.id, t, f->type);
        return false;
    }
    bool split = false;
    if (!draw_shape(job, f, &split))
        print_error_message("ERROR: Out of memory drawing the frame of text[%d] of dim2 id %d\n", t,
                            job.id);
    return split;
}

// ---- leaders to the frame, a split circle's two lines

void fit_leaders(Dim_Check_Job& job)
{
    if (job.frames.leaders == 0) return;
    // The box is passed as x, y pairs in corner order: corner 2, for instance, sits at box[4] and
    // box[5].
    double box[8];
    for (int c = 0; c < 4; ++c)
        box[2 * c] = S.dim_extents[c][0], box[2 * c + 1] = S.dim_extents[c][1];
    for (int k = 0; k < job.d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = job.d->graphics[k];
        if (g->type == DIM2_ROLE_LEADER && g->sub_type == DIM2_GEOM_LINE)
            fit_leader_to_frame(job.d, k, box, job.frames.radius);
    }
}

// The second line of a one-line split text: the copy on line 2, or the text on line 1 over a
// blank. False when memory runs out.
bool add_second_line(Gco_char_block2* T)
{
    GCO_Dim2_Subtext* s = T->stxt[0];
    GCO_Dim2_Subtext* copy = copy_dim2_subtext(s);
    auto* grown =
        copy == nullptr
            ? nullptr
            : static_cast<GCO_Dim2_Subtext**>(gco_realloc(T->stxt, 2 * sizeof(GCO_Dim2_Subtext*)));
    if (grown == nullptr) {
        free_dim2_subtext(&copy);
        return false;
    }
    T->stxt = grown;
    T->stxt[T->nstxt++] = copy;
    T->nlines = 2;
    if (s->nline == 1) {
        copy->nline = 2;
        return set_subtext_chars(copy, {ZID_CHAR_BLANK}) == 0;
    }
    s->nline = 1;
    return set_subtext_chars(s, {ZID_CHAR_BLANK}) == 0;
}

// The shorter of two lines gets half the difference as leading blanks.
bool pad_shorter_line(Gco_char_block2* T)
{
    int n0 = T->stxt[0]->string->nchars, n1 = T->stxt[1]->string->nchars;
    int diff = n0 > n1 ? n0 - n1 : n1 - n0;
    // A difference of 1 would halve to no blanks at all. With 7 and 2 characters the difference is
    // 5, so the shorter line gets 2 leading blanks and becomes 4 long.
    if (diff < 2) return true;
    int shorter = n0 < n1 ? 0 : 1;
    int g = diff / 2;
    GCO_Dim2_Subtext* s = T->stxt[shorter];
    std::vector<int> chars(static_cast<size_t>(g), ZID_CHAR_BLANK);
    std::vector<int> own = subtext_chars(s);
    chars.insert(chars.end(), own.begin(), own.end());
    print_debug_message("    : malloc'ing gco_chars (stxt[%d]) size=(4 * %d + %d)\n", shorter,
                        s->string->nchars + g, g);
    return set_subtext_chars(s, chars) == 0;
}

void split_circle_text(Dim_Check_Job& job, int t)
{
    Gco_char_block2* T = job.text(t);
    const Dim2_Text_Param& P = job.tparam[t];
    bool ok = true;
    if (T->nlines != 2)
        report_dim2(&job.count,
                    "GCO_ID=%d, dim2->text[%d]->nlines (%d) should = 2 for split frame "
                    "type",
                    job.id, t, T->nlines);
    int n = T->nstxt;
    if (n == 1 && T->stxt[0]->nline != 1 && T->stxt[0]->nline != 2)
        report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->stxt[0]->nline (%d) invalid", job.id, t,
                    T->stxt[0]->nline);
    else if (n == 1)
        ok = add_second_line(T);
    else if (n == 2) {
        // The offset from the lower left corner is height / 1.8, turned by the base angle. At
        // angle 0 and height 3.6, x stays at the corner and y lies 2.0 above it.
        T->origin.x = S.dim_extents[0][0] + std::sin(P.base_angle) * P.height / SPLIT_RAISE;
        T->origin.y = S.dim_extents[0][1] + std::cos(P.base_angle) * P.height / SPLIT_RAISE;
    } else
        report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->nstxt (%d) with split frame type",
                    job.id, t, n);
    for (int k = 0; k < T->nstxt; ++k) T->stxt[k]->params.line_spacing = SPLIT_SPACING;
    if (ok && T->nstxt == 2) ok = pad_shorter_line(T);
    if (!ok)
        print_error_message("ERROR: Out of memory splitting text[%d] of dim2 id %d\n", t, job.id);
}

// ---- texts centred in a circle or rhombus

void centre_text(Dim_Check_Job& job, int t)
{
    const Frame_Check& F = job.frames;
    // The flags belong to the job and draw_shape sets them, so once a circle or rhombus is drawn,
    // texts handled after it are centred in the box too.
    if (!F.rhombus && !F.circle) return;
    const Dim2_Text_Param& P = job.tparam[t];
    Gco_char_block2* T = job.text(t);
    // Half the text's width is taken from the box centre. With a box 20 wide from x = 0 and 4
    // characters of width 2, x is 10 - 4 = 6; a character spacing of 1.2 then takes off another
    // 0.4. A single character in a circle skips that second step, having no neighbour to be spaced
    // from.
    double x = S.ext_width / 2 + S.dim_extents[0][0] - P.tot_chars_actual / 2.0 * P.width;
    if (F.rhombus || P.tot_chars_actual != 1) x -= (P.inter_char_spacing - 1) * P.width;
    T->origin.x = x;
    T->origin.y = S.ext_height / 2 + S.dim_extents[0][1] - P.height / 2;
}

// A text with a characteristic never gets a frame drawn here; its frame moves to the sub-texts.
// Other frames are drawn only if they list no graphics yet, while leaders are fitted either way. A
// split text has its position set by split_circle_text, so centring must not follow.
void frame_one_text(Dim_Check_Job& job, int t)
{
    bool split = false;
    if (job.tparam[t].characteristic != 0) {
        move_control_frame(job, t);
    } else if (job.text(t)->frame != nullptr) {
        if (job.text(t)->frame->ngraphics == 0) split = draw_frame(job, t);
        fit_leaders(job);
        if (split) split_circle_text(job, t);
    }
    if (!split) centre_text(job, t);
}

// ---- frames a linear, radius or angular dimension does not carry

void drop_dimension_frames(Dim_Check_Job& job)
{
    GCO_Dimension2* d = job.d;
    int kind = d->dim_type;
    if (!S.framed || (kind != DIM2_LINEAR && kind != DIM2_RADIAL && kind != DIM2_ANGULAR)) return;
    report_dim2(&job.count,
                "GCO_ID=%d, dim2->dim_type = %d, but has frame ref in text - check "
                "validity",
                job.id, kind);
    for (int t = 0; t < d->ntext; ++t) {
        // A text-level frame goes only if it lists graphics and is not of the use-graphics type.
        // Sub-text frames go by the table's flag, which give_subtext_frame does not set, so a
        // frame moved there earlier stays unless the flag was already set.
        Gco_char_block2* T = d->text[t];
        const GCO_Text_Frame* f = T->frame;
        if (job.tparam[t].text_frame != 0 && f != nullptr && f->graphics != nullptr &&
            f->ngraphics != 0 && f->type != TEXT_FRAME_USE_GRAPHICS)
            free_text_frame(&T->frame);
        for (int k = 0; job.tparam[t].stxt_frame != 0 && k < T->nstxt; ++k)
            free_text_frame(&T->stxt[k]->frame);
    }
}

// ---- the frame extents of one framed text

void frame_extent_points(Dim_Check_Job& job, int k, Vec3* low, Vec3* high)
{
    // Gives two opposite corners of the frame, before any rotation. The first framed text ends at
    // S.box_max; for later ones the far corner is estimated from character counts.
    int t = S.framed_texts[k];
    const Dim2_Text_Param& E = job.tparam[t];
    const Gco_char_block2* T = job.text(t);
    *low = {E.origin[0], E.origin[1], E.origin[2]};
    S.box_min[0] = low->x, S.box_min[1] = low->y, S.box_min[2] = low->z;
    double factor = SIMPLE_HEIGHT;
    int chars = E.tot_chars_actual, subtexts = T->nstxt;
    if (job.frames.last_fcf_type == TEXT_FRAME_COMPOSITE) {
        factor = COMPOSITE_HEIGHT;
        chars = subtexts = 0;
        for (int m = 0; m < T->nstxt && T->stxt[m]->nline == 1; ++m) {
            chars += count_subtext_chars(job.id, job.d, t, m);
            ++subtexts;
        }
    }
    if (k == 0) {
        *high = {S.box_max[0], S.box_max[1], S.box_max[2]};
        return;
    }
    *high = {chars * E.width * E.inter_char_spacing + E.origin[0] + subtexts * E.width,
             factor * E.height + E.origin[1], E.origin[2]};
}

} // namespace

// Scales height and width of every sub-text by the same factor, keeping their proportions. However
// many are scaled, one report is made, and none if there are no sub-texts. The result is 0 in all
// cases.
int fit_dim2_text_to_frame(int gco_id, GCO_Dimension2* d, Dim2_Text_Param* table, double factor,
                           int* count)
{
    (void)table;
    bool reported = false;
    for (int t = 0; t < d->ntext; ++t)
        for (int k = 0; k < d->text[t]->nstxt; ++k) {
            GCO_Dim2_Subtext_Params& p = d->text[t]->stxt[k]->params;
            p.height *= factor;
            p.width *= factor;
            if (!reported)
                report_dim2(count,
                            "GCO_ID=%d, dim2->text height/width adjusted to fit frame (fac=%f)",
                            gco_id, factor);
            reported = true;
        }
    return 0;
}

// Lists the framed texts, then compares the recorded and drawn frame lengths. Both must exceed
// LENGTH_MIN, so a length that was not found or is 0 raises no report.
void note_framed_texts(Dim_Check_Job& job)
{
    for (int t = 0; t < job.d->ntext; ++t) {
        if (job.tparam[t].text_frame == 0 && job.tparam[t].stxt_frame == 0) continue;
        add_framed_text(&S, t);
        S.framed = 1;
        note_frames_of_text(job, t);
    }
    if (S.framed) measure_frame_graphics(job);
    const Frame_Check& F = job.frames;
    if (F.graphics_length <= LENGTH_MIN || F.record_length <= LENGTH_MIN ||
        std::fabs(F.graphics_length - F.record_length) <= LENGTH_MIN)
        return;
    report_dim2(&job.count,
                "GCO_ID=%d, dim2->text Frame length mis-match with frame graphics (text may not "
                "fit)",
                job.id);
    // A record of 30 against graphics of 40 gives 0.75, so text 4 high becomes 3. When the record
    // is the longer one the mismatch is reported but the text is not enlarged.
    double factor = F.record_length / F.graphics_length;
    if (factor < 1.0) fit_dim2_text_to_frame(job.id, job.d, job.table(), factor, &job.count);
}

void normalise_text_frames(Dim_Check_Job& job)
{
    // d->ntext is read afresh on each pass, so a Below text appended by a split is visited in the
    // same loop and gets its own sub-text frames.
    for (int t = 0; t < job.d->ntext; ++t) frame_one_text(job, t);
    drop_dimension_frames(job);
}

void add_frame_extents(Dim_Check_Job& job)
{
    int type = job.frames.last_fcf_type;
    // Extents are added only if none were found before, the box is known, and a framed dimension
    // has more than one text whose last moved control frame was rectangular or composite.
    if (S.frame_ext_found || !S.dim_ext_found || !S.framed || job.d->ntext <= 1 ||
        (type != TEXT_FRAME_RECTANGULAR && type != TEXT_FRAME_COMPOSITE))
        return;
    for (int k = 0; k < S.nframed; ++k) {
        Vec3 low, high;
        frame_extent_points(job, k, &low, &high);
        print_debug_message(
            "INFO : Current frame extent attrs (%f, %f %f), (%f, %f %f) base_angle = %f\n", low.x,
            low.y, low.z, high.x, high.y, high.z, S.base_angle);
        // The check turned the note by minus its base angle to lay it flat; its
        // frames turn back with it, counter-clockwise by the base angle (the
        // row-vector form of the rotation).
        if (std::fabs(S.base_angle) > TURN_MIN) {
            Mat3 m;
            rotation_matrix_z(S.base_angle, &m);
            vec_mat3_multiply(&low, m);
            vec_mat3_multiply(&high, m);
        }
        print_debug_message("INFO : Adding frame extent attrs (%f, %f %f), (%f, %f %f)\n", low.x,
                            low.y, low.z, high.x, high.y, high.z);
        // For a true dimension the extents are worked out and logged, but no attribute is added.
        if (S.true_dim) continue;
        const double p1[3] = {low.x, low.y, low.z}, p2[3] = {high.x, high.y, high.z};
        add_frame_extents_attribute(job.slots, job.id, p1, p2);
    }
}

// Shifts the framed texts down by S.half_gap, unless the gap is negligible. Texts without a
// sub-text, or whose first one uses the UTF-8 font, stay where they are. The table's origin moves
// as well because frame_extent_points reads it rather than the text's.
void lower_framed_texts(Dim_Check_Job& job)
{
    if (std::fabs(S.half_gap) <= GAP_MIN) return;
    for (int k = 0; k < S.nframed; ++k) {
        int t = S.framed_texts[k];
        const GCO_Dim2_Subtext* s = job.first(t);
        if (s == nullptr || s->params.font_id == DIM2_FONT_UTF8) continue;
        job.text(t)->origin.y -= S.half_gap;
        job.tparam[t].origin[1] -= S.half_gap;
    }
}
