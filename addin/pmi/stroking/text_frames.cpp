/*
 * Draws or measures one laid-out dimension2 text. Both entry points run lay_out_text, which may
 * rewrite the sub-text origins in d, and then walk_lines, which settles where each sub-text starts
 * from how far the previous one reached. The running extents in Line_Walk carry that reach along,
 * so the sub-texts must be visited in index order. A null target marks the measuring walk, which
 * widens the caller's min and max and appends no graphics. For a framed text that is stroked, the
 * walk also collects divider positions, and complete_outline turns them into lines once the final
 * extents are known.
 */
#include "addin/pmi/stroking/text_frames.h"

#include <cmath>
#include <string>

#include "addin/pmi/checks/dim_reports.h"
#include "addin/pmi/checks/leader_checks.h"
#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/stroking/subtext_stroking.h"
#include "addin/pmi/stroking/text_layout.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

// The walk along the lines (step 7) of one text.
struct Line_Walk {
    GCO_Dimension2* d = nullptr;
    GCO_Dimension2* target = nullptr; // null when measuring
    const GCO_Attributes* attrs = nullptr;
    Text_Layout* L = nullptr;
    Text_Frame_Outline outline;
    // True once frame_y[1] holds a value; otherwise complete_outline copies frame_y[0] into it.
    bool y1_set = false;
    // Must be set whenever target is null, because after_stroke and widen_caller read it without a
    // check.
    const double* lower = nullptr; // the supplied frame, when measuring
    // The maxima restart on each new line, while the minima run on over the whole text.
    Subtext_Extents run{};         // max x (the right end), max y, min x, min y
    double second_x = 0.0;         // the remembered second-compartment x
    bool second_x_set = false;
    int line = 0; // 1-based
};

Line_Walk walk_of(GCO_Dimension2* d, GCO_Dimension2* target, const GCO_Attributes* attrs,
                  Text_Layout* L)
{
    Line_Walk w;
    w.d = d;
    w.target = target;
    w.attrs = attrs;
    w.L = L;
    return w;
}

bool framed(const Line_Walk& w)
{
    return w.L->state != FRAME_KIND_NONE;
}

void list_origins(const Text_Layout& L)
{
    print_debug_message(L.measuring ? "INFO : stxt origins :-\n" : "INFO : Stxt origins :-\n");
    for (int i = 0; i < L.text->nstxt; ++i)
        if (L.text->stxt[i] != nullptr)
            print_debug_message("     : istxt = %d, subtxt origins = (%f %f)\n", i,
                                L.text->stxt[i]->origin.x, L.text->stxt[i]->origin.y);
    print_debug_message("     : text[%d], origins = (%f %f)\n", L.t, L.text->origin.x,
                        L.text->origin.y);
}

// Step 7.1: the first sub-text, with room for the frame's left side.
void place_first(Line_Walk* w, GCO_Dim2_Subtext* s)
{
    const Gco_char_block2* T = w->L->text;
    // Taken before the shift below, so the minima start from the laid-out origin.
    w->run.min_x = s->origin.x;
    w->run.min_y = s->origin.y;
    int state = w->L->state;
    // The outline's lower left corner is the text's own origin. A simple frame has a single base,
    // so frame_y[1] is known at once; a composite one waits for the second sub-text in
    // place_subtext.
    if (state != FRAME_KIND_NONE && w->target != nullptr) {
        w->outline.frame_x[0] = T->origin.x;
        w->outline.frame_y[0] = T->origin.y;
        if (state == FRAME_KIND_SIMPLE) {
            w->outline.frame_y[1] = T->origin.y;
            w->y1_set = true;
        }
    }
    // L->absolute still tells how the text arrived, although place_lines may since have marked the
    // sub-texts absolute. Texts that arrived absolute got their room in leave_frame_room and must
    // not be shifted twice.
    if (state != FRAME_KIND_NONE && !w->L->absolute) {
        if (w->target != nullptr)
            print_error_message("ERROR: Relative origin at (text[%d]->stxt[%d]) - check this\n",
                                w->L->t, 0);
        s->origin.x += s->params.width / 2;
        if (state == FRAME_KIND_COMPOSITE) s->origin.y -= s->params.height;
    }
    w->run.max_x = s->origin.x;
    w->run.max_y = s->origin.y;
    w->line = 1;
}

// Steps 7.1 to 7.3: the sub-text's origin on its line.
void place_subtext(Line_Walk* w, int i, const GCO_Dim2_Subtext* previous)
{
    GCO_Dim2_Subtext* s = w->L->text->stxt[i];
    double width = s->params.width;
    if (previous == nullptr) {
        place_first(w, s);
    } else if (s->nline != previous->nline) {
        ++w->line;
        // Without a second compartment on line 1 the line keeps its own origin.
        if (w->L->state == FRAME_KIND_COMPOSITE && w->second_x_set) s->origin.x = w->second_x;
        // Without this restart, the second sub-text of a short line would be placed after the end
        // of a longer line above it.
        w->run.max_x = s->origin.x;
        w->run.max_y = s->origin.y;
    } else {
        // The extents end where the previous sub-text's strokes ended. With max_x 10 and width 2,
        // this sub-text starts at 12 and the first divider, set below, falls between them at 11.
        s->origin.x = w->run.max_x + width;
        if (framed(*w) && i == 1 && w->line == 1) {
            w->second_x = s->origin.x;
            w->second_x_set = true;
            w->outline.frame_x[1] = s->origin.x - width / 2;
            w->outline.frame_y[1] = w->outline.frame_y[0];
            w->y1_set = true;
        }
    }
}

void after_stroke(Line_Walk* w, int i, const GCO_Dim2_Subtext* s)
{
    const Subtext_Extents& e = w->run;
    print_debug_message("INFO : Min stroke x,y coord (%f, %f), Max (%f, %f), istxt = %d\n", e.min_x,
                        e.min_y, e.max_x, e.max_y, i);
    double g = w->L->gap;
    if (w->target == nullptr) {
        print_debug_message("INFO : Min  frame x,y coord (%f, %f), frame height = %f\n",
                            w->lower[0], w->lower[1], w->L->total);
        return;
    }
    Text_Frame_Outline& o = w->outline;
    print_debug_message("INFO : Min  frame x,y coord (%f, %f), frame height = %f\n", o.frame_x[0],
                        o.frame_y[0], w->L->total);
    if (!framed(*w)) return;
    if (g / 2 > e.min_y - o.frame_y[0])
        print_debug_message("     : Frame y_min (should be?"
                            "?) reset from %f to %f\n",
                            o.frame_y[0], e.min_y - g / 2);
    double divider = e.max_x + s->params.width / 2;
    if (w->line == 1 && i > 0) o.frame_x1.push_back(divider);
    if (w->line == 2) o.frame_x2.push_back(divider);
}

// The caller's extents widened by the running ones after a measured sub-text.
void widen_caller(const Line_Walk& w, double min[2], double max[2])
{
    // The caller's values take part in the comparison, so min and max must be initialised before
    // the first text is measured.
    min[0] = std::fmin(min[0], w.run.min_x);
    min[1] = std::fmin(min[1], w.run.min_y);
    max[0] = std::fmax(max[0], w.run.max_x);
    max[1] = std::fmax(max[1], w.run.max_y);
    print_debug_message("INFO : Min stroke x,y coord (%f, %f), Max (%f, %f)\n", min[0], min[1],
                        max[0], max[1]);
    double clearance = w.run.min_y - w.lower[1];
    if (w.L->gap / 2 > clearance)
        print_debug_message("     : Potential Stxt origin y adjustment required %f\n",
                            w.L->gap - clearance);
}

// Step 7 over every sub-text; the measuring walk widens min and max.
void walk_lines(Line_Walk* w, double min[2], double max[2])
{
    Gco_char_block2* T = w->L->text;
    const GCO_Dim2_Subtext* previous = nullptr;
    for (int i = 0; i < T->nstxt; ++i) {
        GCO_Dim2_Subtext* s = T->stxt[i];
        if (s == nullptr) continue;
        // The gap is the spacing beyond one line: height 4 with line_spacing 1.5 gives 2. A
        // sub-text with spacing of 1 or less leaves the earlier gap in force.
        if (s->params.line_spacing > 1 && T->stxt[0] != nullptr)
            w->L->gap = T->stxt[0]->params.height * (s->params.line_spacing - 1);
        place_subtext(w, i, previous);
        // Set before the result is known, so a sub-text that fails to stroke still counts when
        // line changes are detected.
        previous = s;
        double at[3] = {s->origin.x, s->origin.y, T->origin.z};
        int result;
        if (w->target != nullptr) {
            print_debug_message("INFO : stroking text istxt %d at origin (%f, %f)\n", i, at[0],
                                at[1]);
            print_debug_message("     :  text '%s'\n", dim2_subtext_bytes(s).c_str());
            result =
                stroke_dim2_subtext(w->d, w->target, w->attrs, at, nullptr, w->L->t, i, &w->run);
        } else {
            result = measure_dim2_subtext(w->d, w->attrs, at, nullptr, w->L->t, i, &w->run);
        }
        // A failed sub-text gets no divider and does not widen the caller's extents; the walk goes
        // on and the failure is not passed to the caller.
        if (result != 0) continue;
        after_stroke(w, i, s);
        if (w->target == nullptr) widen_caller(*w, min, max);
    }
}

// Step 8: the outline checked against what was stroked, then drawn.
int complete_outline(Line_Walk* w)
{
    Text_Frame_Outline& o = w->outline;
    const Subtext_Extents& e = w->run;
    double g = w->L->gap;
    if (!w->y1_set) o.frame_y[1] = o.frame_y[0]; // a composite frame without a first divider
    if (o.frame_x[0] > e.min_x)
        print_debug_message("ERROR: Min frame x coord inconsistency (%f, %f)\n", e.min_x,
                            o.frame_x[0]);
    else
        print_debug_message("INFO : Min x = %f, Min frame x = %f\n", e.min_x, o.frame_x[0]);
    if (o.frame_y[0] > e.min_y) {
        print_debug_message("ERROR: Min frame y coord inconsistency (%f, %f)\n", e.min_y,
                            o.frame_y[0]);
        // Both bases move together and the height stays, so the whole frame slides down. With
        // min_y 3 and a gap of 1 the new base is 2.
        o.frame_y[0] = o.frame_y[1] = e.min_y - g;
        print_debug_message("INFO : Min frame y adjusted to %f\n", o.frame_y[0]);
    } else {
        print_debug_message("INFO : Min y = %f, Min frame y = %f\n", e.min_y, o.frame_y[0]);
    }
    print_debug_message("INFO : calculated frame height = %f\n", w->L->total);
    print_debug_message("INFO : ymax = %f, ymin = %f, diff = %f\n", e.max_y, e.min_y,
                        e.max_y - e.min_y);
    if (e.max_y - e.min_y > w->L->total)
        print_debug_message("ERROR: Potential frame/text overlap\n");
    const Gco_char_block2* T = w->L->text;
    const GCO_Dim2_Subtext* last = nullptr;
    for (int i = 0; i < T->nstxt; ++i)
        if (T->stxt[i] != nullptr) last = T->stxt[i];
    if (o.frame_x1.empty() && last != nullptr) o.frame_x[1] = e.max_x + last->params.width / 2;
    for (int k = 0; k < 2; ++k)
        print_debug_message("INFO : frame_x[%d] = %f, frame_y[%d] = %f\n", k, o.frame_x[k], k,
                            o.frame_y[k]);
    for (size_t k = 0; k < o.frame_x1.size(); ++k)
        print_debug_message("frame_x1[%d] = %f\n", static_cast<int>(k), o.frame_x1[k]);
    for (size_t k = 0; k < o.frame_x2.size(); ++k)
        print_debug_message("frame_x2[%d] = %f\n", static_cast<int>(k), o.frame_x2[k]);
    return add_frame_lines(w->target, o);
}

// A frame line from (x0, y0) to (x1, y1) appended to the target. False when memory runs out.
bool frame_line(GCO_Dimension2* target, const Text_Frame_Outline& o, double x0, double y0,
                double x1, double y1)
{
    auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
    if (g == nullptr) return false;
    // On success the entry belongs to the target; on failure it is still ours and must be freed
    // here.
    if (!append_graphics_entry(target, g)) {
        std::free(g);
        return false;
    }
    // The style is set by index, which relies on the new entry being the target's last.
    set_frame_line_style(target, target->ngraphics - 1, o);
    g->dim_graphics.dim_line = {{x0, y0}, {x1, y1}};
    return true;
}

} // namespace

void set_frame_line_style(GCO_Dimension2* target, int g, const Text_Frame_Outline& outline)
{
    GCO_Dim2_Graphics* e = target->graphics[g];
    e->type = DIM2_ROLE_FRAME;
    e->sub_type = DIM2_GEOM_LINE;
    e->visible = DRAFT_YES;
    e->colour = outline.colour;
    e->line_font = LINE_FONT_SOLID;
    e->line_density = LINE_DENSITY_THIN;
    e->line_width = LINE_WIDTH_UNSET;
    // An entry that already carries symbols can be restyled without leaking them; free accepts
    // null for one that has none.
    std::free(e->term_symbols);
    e->term_symbols = nullptr;
    e->nsymbols = 0;
}

int add_frame_lines(GCO_Dimension2* target, const Text_Frame_Outline& outline)
{
    const Text_Frame_Outline& o = outline;
    bool composite = o.type == FRAME_KIND_COMPOSITE;
    double H = o.height, h2 = composite ? H / 2 : 0.0;
    double x0 = o.frame_x[0], x1 = o.frame_x[1], y0 = o.frame_y[0], y1 = o.frame_y[1];
    int n1 = static_cast<int>(o.frame_x1.size()), n2 = static_cast<int>(o.frame_x2.size());
    // Must match the pushes below: three lines, then n1 dividers, then one bottom line, or for a
    // composite frame n2 dividers, the middle line and the bottom. With n1 = 2 and n2 = 3 that is
    // 3 + 2 + 3 + 2 = 10.
    int planned = composite ? 5 + n1 + n2 : 4 + n1;
    // Right ends: a line without dividers takes the other line's (a composite frame), else x1.
    double right1 = n1 > 0 ? o.frame_x1.back() : composite && n2 > 0 ? o.frame_x2.back() : x1;
    double right2 = n2 > 0 ? o.frame_x2.back() : right1;
    struct Line {
        double x0, y0, x1, y1;
    };
    std::vector<Line> lines = {
        {x0, y0, x0, y0 + H}, {x1, y1, x1, y1 + H}, {x0, y0 + H, right1, y0 + H}};
    for (double x : o.frame_x1) lines.push_back({x, y1 + h2, x, y1 + H});
    if (composite) {
        for (double x : o.frame_x2) lines.push_back({x, y1, x, y1 + H / 2});
        // The line between the two rows starts at x1, not x0, which leaves the first compartment
        // undivided.
        lines.push_back({x1, y1 + H / 2, right1, y1 + H / 2});
        lines.push_back({x0, y0, right2, y0});
    } else {
        lines.push_back({x0, y0, right1, y0});
    }
    int drawn = 0;
    for (const Line& l : lines) {
        // Stops at the first failure; the shortfall against planned becomes the -1 below.
        if (!frame_line(target, o, l.x0, l.y0, l.x1, l.y1)) break;
        ++drawn;
    }
    if (drawn != planned)
        print_error_message("Error - Frame lines inconsistency (%d - %d)\n", planned, drawn);
    const double no_box[8] = {};
    // Runs after the frame lines are in the target, and also when some of them are missing.
    for (int k = 0; k < target->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = target->graphics[k];
        if (g != nullptr && g->type == DIM2_ROLE_LEADER && g->sub_type == DIM2_GEOM_LINE)
            fit_leader_to_frame(target, k, no_box, 0.0);
    }
    return drawn == planned ? 0 : -1;
}

int stroke_dim2_text(GCO_Dimension2* d, GCO_Dimension2* target, const GCO_Attributes* attrs, int t)
{
    Text_Layout L;
    // Nothing to lay out is not an error. The -1.0 means there is no given frame height to cap the
    // total.
    if (!lay_out_text(d, t, false, -1.0, &L)) return 0;
    list_origins(L);
    Line_Walk w = walk_of(d, target, attrs, &L);
    if (framed(w)) {
        w.outline.type = L.state;
        w.outline.height = L.total;
        // stxt[0] can be read here because lay_out_text returns true only when it exists.
        w.outline.colour = L.colour != 0 ? L.colour : L.text->stxt[0]->params.colour;
    }
    // Placeholders: walk_lines touches min and max only when the target is null.
    double unused[2] = {};
    walk_lines(&w, unused, unused);
    return framed(w) ? complete_outline(&w) : 0;
}

int measure_dim2_text(GCO_Dimension2* d, const GCO_Attributes* attrs, int t, const double lower[3],
                      const double upper[3], double min[2], double max[2])
{
    Text_Layout L;
    // The given frame's height caps the laid-out total; a negative difference leaves it uncapped.
    if (!lay_out_text(d, t, true, upper[1] - lower[1], &L)) return 0;
    list_origins(L);
    Line_Walk w = walk_of(d, nullptr, attrs, &L);
    w.lower = lower;
    walk_lines(&w, min, max);
    return 0;
}
