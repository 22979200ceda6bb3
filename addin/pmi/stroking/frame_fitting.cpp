/*
 * Fits one framed text by trial: each try measures the work copy's text against the frame, may
 * lift it off the bottom, then compares the right edges and stops, centres or changes the
 * character width for the next try. The values of one fitting travel in a Fit, while the aspect,
 * difference and width of the last resize stay in the caller's Frame_Fit_State and so reach the
 * next framed text. Measuring has to come before shifting, as the shift functions move only
 * sub-texts with an absolute origin. At the end the widths, but not the positions, go back to the
 * old record.
 */
#include "addin/pmi/stroking/frame_fitting.h"

#include <cmath>

#include "addin/pmi/checks/dim_reports.h"
#include "addin/pmi/stroking/rendered_records.h"
#include "addin/pmi/stroke_settings.h"
#include "addin/pmi/stroking/text_frames.h"
#include "addin/pmi/stroking/text_layout.h"
#include "gco/store/records.h"
#include "runtime/messages.h"

namespace {

// A minimum of 1e20 with a maximum of -1e20 is an inverted box: nothing measured yet.
constexpr double NO_EXTENT = 1e20;
// A narrowing and a widening do not cancel out: 0.9 * 1.1 = 0.99.
constexpr double NARROW = 0.9;
constexpr double WIDEN = 1.1;
constexpr double LEADER_MATCH = 0.01;

enum Fit_Stop { FIT_RUNNING, FIT_WITHIN, FIT_LAST_TRY, FIT_SIGN_CHANGE };

// One fitting's values.
struct Fit {
    // Held by reference, so the job must outlive the Fit.
    const Frame_Fit_Job& job;
    Frame_Fit_State* state;
    double min[2] = {NO_EXTENT, NO_EXTENT}, max[2] = {-NO_EXTENT, -NO_EXTENT};
    // G is the text's right end minus the frame's right edge, positive for an overrun; D is the
    // same difference at the left edges, positive for a gap.
    double G = 0.0, D = 0.0;
    int tries = 1, max_tries = FIT_MAX_TRIES_DEFAULT;
    Fit_Stop stop = FIT_RUNNING;
};

GCO_Dim2_Subtext* first_subtext(const Fit& f)
{
    return dim2_subtext_at(f.job.work, f.job.t, 0);
}

void trace_extents(const double min[2], const double max[2])
{
    print_debug_message("     :                   (%f %f)\n", max[0], max[1]);
    print_debug_message("     :  -----------------+\n");
    print_debug_message("     : |                 |\n");
    print_debug_message("     : +-----------------\n");
    print_debug_message("     : (%f %f)\n", min[0], min[1]);
}

void trace_origins(const Fit& f)
{
    const Gco_char_block2* T = f.job.work->text[f.job.t];
    for (int i = 0; i < T->nstxt; ++i)
        if (T->stxt[i] != nullptr)
            print_debug_message("     : text[%d]->stxt[%d]->origin.[xy] = (%f %f)\n", f.job.t, i,
                                T->stxt[i]->origin.x, T->stxt[i]->origin.y);
}

// Measures the work copy's text against the frame; the origin mode before the measuring.
int measure(Fit* f)
{
    const double* F = f->job.frame;
    GCO_Dim2_Subtext* s = first_subtext(*f);
    // Read before measuring, which can make a relative origin absolute; the later steps depend on
    // how the text was laid out when the try began.
    int mode = s->origin_in_use;
    double before = s->origin.x;
    // Reset on each try, so that the extents of an earlier, wider try cannot carry over.
    f->min[0] = f->min[1] = NO_EXTENT;
    f->max[0] = f->max[1] = -NO_EXTENT;
    measure_dim2_text(f->job.work, f->job.attrs, f->job.t, F, F + 3, f->min, f->max);
    print_debug_message("INFO : Stroked extents returned after %d tries :-\n", f->tries);
    print_debug_message("     : Before - org_in_use = %d, stxt[0].x = %f\n", mode, before);
    print_debug_message("     : After  - org_in_use = %d, stxt[0].x = %f\n\n", s->origin_in_use,
                        s->origin.x);
    trace_extents(f->min, f->max);
    print_debug_message("     : Max stroke height = %f (frame height = %f)\n",
                        f->max[1] - f->min[1], F[4] - F[1]);
    return mode;
}

// The text lifted off the frame's bottom on the first try of a relative layout. True when the try
// ends there.
bool lift_off_bottom(Fit* f, int mode)
{
    const double* F = f->job.frame;
    double clearance = f->min[1] - F[1];
    // With a line gap of 2, a clearance of 1 is enough, while 0.5 asks for a shift of 1.5 to reach
    // the full gap.
    if (f->job.line_gap / 2 <= clearance) return false;
    trace_origins(*f);
    if (f->tries != 1 || mode != DIM2_ORIGIN_RELATIVE) return false;
    double shift = f->job.line_gap - clearance;
    double room = (F[4] - F[1]) - (f->max[1] - f->min[1]);
    // The cap is the frame's height less the text's: 10 against 9 allows a shift of 1 at most.
    if (shift > room) shift = room;
    print_debug_message("     : Text origin y_min adjusted by %f (tries = %d)\n", shift, f->tries);
    shift_text_origins_y(f->job.work, f->job.ordinal, f->job.t, shift);
    // A composite frame goes on to its right edge in the same try: a y shift leaves the x extents
    // valid, and centring is possible on the first try only.
    return f->job.frame_kind != FRAME_KIND_COMPOSITE;
}

void resize(Fit* f, double width)
{
    Frame_Fit_State* s = f->state;
    s->aspect *= f->G > 0 ? NARROW : WIDEN;
    s->last_width = width;
    Gco_char_block2* T = f->job.work->text[f->job.t];
    for (int i = 0; i < T->nstxt; ++i) {
        GCO_Dim2_Subtext* sub = T->stxt[i];
        if (sub == nullptr) continue;
        sub->params.width = s->aspect * sub->params.height;
        print_debug_message("INFO : Adjusted text width = %f\n", sub->params.width);
    }
    s->last_diff = f->G;
}

// The right edge of one try: stops the fitting, centres a composite frame's text or resizes.
void right_edge(Fit* f, int mode)
{
    const double* F = f->job.frame;
    f->G = f->max[0] - F[3];
    f->D = f->min[0] - F[0];
    print_debug_message("INFO : x-diff (top right) = %f\n", f->G);
    print_debug_message("INFO : x-diff (bottom left) = %f\n", f->D);
    GCO_Dim2_Subtext* s = first_subtext(*f);
    double w = s->params.width;
    Frame_Fit_State* state = f->state;
    // The tolerance grows with the character width: width 2 and factor 0.5 accept a difference
    // below 1 on either side.
    if (w * pmi_stroke_settings.frame_fit_factor > std::fabs(f->G)) {
        f->stop = FIT_WITHIN;
        return;
    }
    // last_diff starts at 0, so the product cannot be negative before a first resize has been
    // stored.
    if (f->G * state->last_diff < 0 || f->tries == f->max_tries) {
        f->stop = f->tries == f->max_tries ? FIT_LAST_TRY : FIT_SIGN_CHANGE;
        return;
    }
    // Negative only until the dimension's first resize; a later framed text goes on from the
    // aspect already reached. The height test avoids a division by zero.
    if (state->aspect < 0) {
        print_debug_message("INFO : original text width = %f\n", w);
        state->aspect = s->params.height > 0 ? w / s->params.height : 0.0;
    }
    if (f->tries == 1 && mode == DIM2_ORIGIN_RELATIVE && f->G <= 0 && f->D <= 0 &&
        f->job.frame_kind == FRAME_KIND_COMPOSITE) {
        // In a frame from 0 to 20, a text from 0 to 12 with characters 2 wide has g = 8 and d = 0;
        // 8 > 2, so it moves by 4 and leaves 4 on both sides.
        double g = std::fabs(f->G), d = std::fabs(f->D);
        if (g > d + w) {
            shift_text_origins_x(f->job.work, f->job.t, (g - d) / 2);
            print_debug_message("     : Text[%d] origin x_min adjusted by %f (tries = %d)\n",
                                f->job.t, (g - d) / 2, f->tries);
            // Ends the loop through its own condition with stop still FIT_RUNNING, so the width
            // stays and no stop is reported.
            f->tries = f->max_tries;
        }
        return;
    }
    resize(f, w);
}

void report_stop(Fit* f)
{
    Frame_Fit_State* s = f->state;
    if (f->stop == FIT_WITHIN)
        print_debug_message("INFO : Width within bounds after %d tries\n", f->tries);
    else if (f->stop == FIT_LAST_TRY)
        print_debug_message("INFO : Stopping fitting iteration after max (%d) tries\n", f->tries);
    else
        print_debug_message("INFO : Stopping fitting iteration after sign change (%f %f)\n", f->G,
                            s->last_diff);
    // Tested whatever the reason for stopping. A last_diff of -0.5 followed by G = 0.2 brings back
    // last_width; 0.5 followed by -0.2 keeps the narrower text.
    if (!(f->G * s->last_diff < 0 && f->G > 0)) return;
    // An overrun after an undershoot: the width of the try before is the better one.
    GCO_Dim2_Subtext* first = first_subtext(*f);
    print_debug_message("INFO : sign change - accept previous result\n");
    print_debug_message("     : current height = %f, width = %f (last_width = %f), aspect = %f\n",
                        first->params.height, first->params.width, s->last_width, s->aspect);
    Gco_char_block2* T = f->job.work->text[f->job.t];
    for (int i = 0; i < T->nstxt; ++i)
        if (T->stxt[i] != nullptr) T->stxt[i]->params.width = s->last_width;
}

// The two records may differ in their number of texts and sub-texts, so only pairs present in both
// are handled.
void pass_widths(const Fit& f)
{
    const Gco_char_block2* from = f.job.work->text[f.job.t];
    Gco_char_block2* to = f.job.t < f.job.old->ntext ? f.job.old->text[f.job.t] : nullptr;
    for (int i = 0; to != nullptr && i < from->nstxt && i < to->nstxt; ++i)
        if (from->stxt[i] != nullptr && to->stxt[i] != nullptr)
            to->stxt[i]->params.width = from->stxt[i]->params.width;
}

// The leader's end at the frame's right edge moved to half a character past the fitted text.
void move_leader_end(const Fit& f)
{
    const Frame_Fit_Job& job = f.job;
    if (job.frame_kind != FRAME_KIND_SIMPLE || job.leader == nullptr || job.ordinal != 0) return;
    // A text ending at x = 18 with characters 2 wide gives a target of 19.
    double target = first_subtext(f)->params.width / 2 + f.max[0];
    Dim2_Line& l = job.leader->dim_graphics.dim_line;
    // The start is tried before the end; when neither lies on the frame's right edge, the leader
    // stays as it is.
    double* x = std::fabs(l.start.x - job.frame[3]) < LEADER_MATCH ? &l.start.x
                : std::fabs(l.end.x - job.frame[3]) < LEADER_MATCH ? &l.end.x
                                                                   : nullptr;
    if (x == nullptr || std::fabs(*x - target) <= LEADER_MATCH) return;
    print_debug_message("Leader x coord adjusted from %f to %f, to fit frame\n", *x, target);
    *x = target;
}

} // namespace

void trace_frame_corners(const double lower[3], const double upper[3])
{
    print_debug_message("     :                   (%f %f %f)\n", upper[0], upper[1], upper[2]);
    print_debug_message("     :  -----------------+\n");
    print_debug_message("     : |                 |\n");
    print_debug_message("     : +-----------------\n");
    print_debug_message("     : (%f %f %f)\n", lower[0], lower[1], lower[2]);
}

void fit_framed_text(const Frame_Fit_Job& job, Frame_Fit_State* state)
{
    // The steps below use the first sub-text without a null test, so a text lacking one is turned
    // away here.
    if (first_subtext(Fit{job, state}) == nullptr) return;
    print_debug_message("INFO : Processing Frame on text line %d\n", job.t);
    print_debug_message("INFO : Frame extents supplied :-\n");
    trace_frame_corners(job.frame, job.frame + 3);
    Fit f{job, state};
    f.max_tries = pmi_stroke_settings.fit_max_tries;
    for (; f.tries <= f.max_tries && f.stop == FIT_RUNNING; ++f.tries) {
        int mode = measure(&f);
        if (lift_off_bottom(&f, mode)) continue;
        right_edge(&f, mode);
        if (f.stop != FIT_RUNNING) break;
    }
    // Still FIT_RUNNING after a centring, or when the last try ended with the lift.
    if (f.stop != FIT_RUNNING) report_stop(&f);
    pass_widths(f);
    move_leader_end(f);
}
