#include "addin/pmi/consistency/text_placement.h"

#include <cmath>

#include "addin/pmi/consistency/consistency_job.h"
#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/stroke_settings.h"
#include "addin/pmi/checks/tolerance_texts.h"
#include "runtime/messages.h"

namespace {

constexpr double SPACING_CHANGE = 0.1; // of the height: a smaller change is not reported
constexpr double TOL_SCALE = 0.7;      // tolerance texts beside the value
constexpr double TOL_LOW = 0.4;        // of the value height: the lower tolerance's top
constexpr double TOL_HIGH = 0.6;       // the upper tolerance's base
constexpr double PREFIX_NARROW = 0.9;  // width of a prefix character counted whole
constexpr double TOL_WIDTH_UNSET = 1e-4;
constexpr double CORNER_FAR = 1.1; // character widths from the box corner
constexpr double SAME_PLACE = 1e-5;
constexpr double OVERLAP_SCALE = 0.75; // a tolerance text moved off the value
constexpr double OVERLAP_SMALLER = 0.8;
constexpr double OVERLAP_RAISE = 1.2;
constexpr double OVERLAP_SHIFT = 0.2;
constexpr int ROUGHNESS_SLOTS = 7;
constexpr double NO_OFFSET = 1e20;

Dim_Check_State& S = dim_check_state;

bool is_prefix(int kind)
{
    return kind == TEXT_KIND_PREFIX || kind == TEXT_KIND_BEFORE;
}
bool is_suffix(int kind)
{
    return kind == TEXT_KIND_SUFFIX || kind == TEXT_KIND_AFTER;
}
bool is_tolerance(int kind)
{
    return kind == TEXT_KIND_UPPER_TOL || kind == TEXT_KIND_LOWER_TOL;
}

// Text origin (x, y) into the text, its entry and (with subtexts) every sub-text.
void set_text_xy(Dim_Check_Job& job, int t, double x, double y, bool subtexts)
{
    Gco_char_block2* b = job.text(t);
    b->origin.x = x, b->origin.y = y;
    job.tparam[t].origin[0] = x, job.tparam[t].origin[1] = y;
    for (int k = 0; subtexts && k < b->nstxt; ++k) b->stxt[k]->origin = {x, y};
}

// A new line spacing from the gap between lines; the old one stays when the new is below 1.
void set_spacing_from_gap(Dim_Check_Job& job, Dim2_Text_Param& E, double gap)
{
    double old = E.line_spacing;
    E.line_spacing = gap / E.height;
    if (std::fabs(old - E.line_spacing) > E.height * SPACING_CHANGE)
        report_dim2(&job.count, "GCO_ID=%d, line_space changed (%f %f) - check extents", job.id,
                    old, E.line_spacing);
    if (E.line_spacing < 1.0) E.line_spacing = old;
}

// ---- placement around the value text

// 2.0 or 4.0 for a first framed text of one or two lines, else 1.0.
double framed_line_factor(Dim_Check_Job& job)
{
    for (int t = 0; t < job.d->ntext; ++t) {
        const Dim2_Text_Param& P = job.tparam[t];
        if (P.text_frame == 0 && P.stxt_frame == 0) continue;
        S.framed = 1;
        int n = job.text(t)->nlines;
        return n == 1 ? 2.0 : n == 2 ? 4.0 : 1.0;
    }
    return 1.0;
}

// The factor squared r times; it stops changing once it is 0, 1 or no finite number.
double square_times(double f, long r)
{
    for (long k = 0; k < r && std::isfinite(f) && f != 0.0 && f != 1.0; ++k) f *= f;
    return f;
}

void add_prefix_width(Dim_Check_Job& job, const Dim2_Text_Param& P)
{
    int a = P.tot_chars_actual, c = P.tot_chars;
    double term = P.width * PREFIX_NARROW;
    if (c > a) {
        long r = a > 0 ? c / a : c;
        if (pmi_stroke_settings.prefix_factor_set)
            job.prefix_factor = pmi_stroke_settings.prefix_factor;
        job.prefix_factor = square_times(job.prefix_factor, r);
        term = P.width * P.inter_char_spacing * job.prefix_factor;
    }
    S.prefix_width += term * a;
}

void measure_roles(Dim_Check_Job& job, const Dim2_Text_Param& V)
{
    for (int t = 0; t < job.d->ntext; ++t) {
        const Dim2_Text_Param& P = job.tparam[t];
        int kind = job.text(t)->text_type;
        if (kind == TEXT_KIND_BELOW)
            S.below_offset = V.line_spacing * P.height;
        else if (is_prefix(kind))
            add_prefix_width(job, P);
        else if (is_tolerance(kind) && std::fabs(S.tol_width) < TOL_WIDTH_UNSET)
            S.tol_width += P.width * PREFIX_NARROW * P.tot_chars_actual;
    }
}

void scale_first_subtext(Dim_Check_Job& job, int t, double factor)
{
    GCO_Dim2_Subtext* s = job.first(t);
    if (s == nullptr) return;
    s->params.height *= factor;
    s->params.width *= factor;
    job.tparam[t].height = s->params.height;
    job.tparam[t].width = s->params.width;
}

// The y of a tolerance text beside the value text (x is set by the caller).
double tolerance_y(Dim_Check_Job& job, int t, const Dim2_Text_Param& V)
{
    // An upper tolerance alone (mask 1) stays on the value's base line, as any other mask does.
    if (S.tol_mask != 2 && S.tol_mask != 3) return V.origin[1];
    scale_first_subtext(job, t, TOL_SCALE);
    const Dim2_Text_Param& P = job.tparam[t];
    if (S.tol_mask == 3 && job.text(t)->text_type == TEXT_KIND_UPPER_TOL)
        return V.height * TOL_HIGH + V.origin[1];
    return V.height * TOL_LOW + V.origin[1] - P.height;
}

void place_other_text(Dim_Check_Job& job, int t, double factor)
{
    const Dim2_Text_Param V = job.tparam[S.value_text];
    const Dim2_Text_Param& P = job.tparam[t];
    Gco_char_block2* b = job.text(t);
    int kind = b->text_type;
    double value_end = V.inter_char_spacing * V.width * V.tot_chars_actual + V.origin[0];
    double x = b->origin.x, y = b->origin.y;
    if (is_tolerance(kind)) {
        x = value_end;
        y = tolerance_y(job, t, V);
    } else if (is_prefix(kind)) {
        x = S.box_min[0], y = V.origin[1];
    } else if (is_suffix(kind)) {
        x = value_end + S.tol_width, y = V.origin[1];
    } else if (kind == TEXT_KIND_ABOVE) {
        x = V.origin[0], y = factor * P.height + V.origin[1] + S.half_gap;
    } else if (kind == TEXT_KIND_BELOW) {
        x = V.origin[0], y = V.origin[1] - S.below_offset - S.half_gap;
    } else {
        print_debug_message("INFO : No origin adjustment for text[%d], type %d\n", t, kind);
    }
    set_text_xy(job, t, x, y, true);
}

// ---- texts on top of each other

void shrink_tolerance_text(Dim_Check_Job& job, int t, double a, double* y)
{
    Dim2_Text_Param& P = job.tparam[t];
    Gco_char_block2* b = job.text(t);
    P.height *= OVERLAP_SCALE;
    P.width *= OVERLAP_SCALE;
    bool upper = b->text_type == TEXT_KIND_UPPER_TOL;
    if (b->nstxt == 1) {
        std::vector<int> chars = subtext_chars(b->stxt[0]);
        if (!chars.empty() && chars[0] == TOL_CHAR_PLUS_MINUS) {
            *y += std::cos(a) * P.height * OVERLAP_SHIFT;
        } else {
            P.height *= OVERLAP_SMALLER;
            P.width *= OVERLAP_SMALLER;
            *y += std::cos(a) * P.height * (upper ? OVERLAP_RAISE : -OVERLAP_SHIFT);
        }
    } else if (b->nstxt == 2) {
        P.height *= OVERLAP_SMALLER;
        P.width *= OVERLAP_SMALLER;
        *y -= std::cos(a) * P.height * OVERLAP_SHIFT;
    } else {
        return;
    }
    for (int k = 0; k < b->nstxt; ++k) {
        b->stxt[k]->params.height = P.height;
        b->stxt[k]->params.width = P.width;
    }
}

void move_overlapping_text(Dim_Check_Job& job, int t, int ref)
{
    Dim2_Text_Param& P = job.tparam[t];
    Gco_char_block2* b = job.text(t);
    int kind = b->text_type;
    double a = P.base_angle, h = P.height, ls = P.line_spacing;
    double x = b->origin.x, y = b->origin.y;
    if (kind == TEXT_KIND_ABOVE) {
        x -= std::sin(a) * ls * h;
        y += std::cos(a) * (S.framed ? 2 * h : ls * h);
    } else if (is_prefix(kind)) {
        x = job.text(ref)->origin.x, y = job.text(ref)->origin.y;
        double w = P.inter_char_spacing * P.width * P.tot_chars_actual;
        for (int k = 0; k < job.d->ntext; ++k) {
            if (k == t) continue;
            job.text(k)->origin.x += w;
            job.tparam[k].origin[0] += w;
        }
    } else if (is_tolerance(kind) || is_suffix(kind)) {
        const Dim2_Text_Param& E = job.tparam[0];
        double w = E.width * E.inter_char_spacing * E.tot_chars_actual;
        x += std::cos(a) * w;
        y += std::sin(a) * w;
        if (is_tolerance(kind)) shrink_tolerance_text(job, t, a, &y);
    } else {
        x += std::sin(a) * ls * h;
        y -= std::cos(a) * ls * h;
    }
    set_text_xy(job, t, x, y, false);
}

} // namespace

void fit_text_height_to_extents(Dim_Check_Job& job)
{
    if (!S.dim_ext_found) return;
    S.ext_height = S.dim_extents[2][1] - S.dim_extents[0][1];
    S.ext_width = S.dim_extents[1][0] - S.dim_extents[0][0];
    int k = S.value_text >= 0 ? S.value_text : 0;
    GCO_Dim2_Subtext* s = job.first(k);
    if (s == nullptr) return;
    double h = s->params.height, ls = s->params.line_spacing;
    if (!((ls - 1) * h > std::fabs(S.ext_height - h))) return;
    report_dim2(&job.count,
                "GCO_ID=%d, - dim->text[%d] height (%f) close to dim_extents height (%f)", job.id,
                k, h, S.ext_height);
    // A box of no height gives no spacing to take.
    if (S.ext_height > 0.0)
        s->params.line_spacing = S.ext_height >= h ? S.ext_height / h : h / S.ext_height;
}

void fit_value_line_spacing(Dim_Check_Job& job)
{
    if (S.classified <= 1 || S.value_text < 0 || !S.dim_ext_found || S.ext_height <= 0) return;
    Dim2_Text_Param& V = job.tparam[S.value_text];
    if (V.height <= 0.0) return;
    S.saved_line_spacing = V.line_spacing;
    double gap = (S.ext_height - S.classified * V.height) / (S.classified - 1);
    set_spacing_from_gap(job, V, gap);
}

void place_texts_around_value(Dim_Check_Job& job)
{
    if (S.value_text < 0) return;
    const Dim2_Text_Param& V = job.tparam[S.value_text];
    if (V.text_frame != 0 || V.stxt_frame != 0) {
        S.framed = 1;
        return;
    }
    if (!S.dim_ext_found || S.classified < 1) return;
    double factor = framed_line_factor(job);
    S.half_gap = (V.line_spacing - 1) * V.height;
    measure_roles(job, V);
    set_text_xy(job, S.value_text, S.box_min[0] + S.prefix_width,
                S.box_min[1] + S.below_offset + S.half_gap, false);
    for (int t = 0; t < job.d->ntext; ++t)
        if (t != S.value_text) place_other_text(job, t, factor);
}

void place_roughness_texts(Dim_Check_Job& job)
{
    if (!S.dim_ext_found || job.d->dim_type != DIM2_KIND_ROUGHNESS) return;
    for (int t = 0; t < job.d->ntext; ++t) {
        GCO_Dim2_Subtext* s = job.first(t);
        if (s == nullptr || s->origin_in_use != DIM2_ORIGIN_ABSOLUTE) continue;
        Gco_char_block2* b = job.text(t);
        if (!inside_box(s->origin.x, s->origin.y)) {
            report_dim2(&job.count,
                        "GCO_ID=%d, dim2->text[%d]->stxt[0]->origin.xy outside dim_extents", job.id,
                        t);
            s->origin = {b->origin.x, b->origin.y};
        }
        if (t != 0 || b->nstxt != ROUGHNESS_SLOTS) continue;
        s->origin.x += (s->string->nchars - 1) * job.tparam[0].width;
        b->origin.x = s->origin.x;
        report_dim2(&job.count,
                    "GCO_ID=%d (Roughness), dim2->text[%d]->origin.x (%f) shifted to (%f)", job.id,
                    0, S.box_min[0], s->origin.x);
        return;
    }
}

void place_texts_at_box_corner(Dim_Check_Job& job)
{
    if (!S.dim_ext_found || !S.true_dim || S.prefix_count > 0) return;
    print_debug_message("INFO : Dim   extents supplied :-\n");
    print_debug_message("     :                   (%f %f %f)\n", S.box_max[0], S.box_max[1],
                        S.box_max[2]);
    print_debug_message("     :  -----------------+\n");
    print_debug_message("     : |                 |\n");
    print_debug_message("     : +-----------------\n");
    print_debug_message("     : (%f %f %f)\n", S.box_min[0], S.box_min[1], S.box_min[2]);
    double dx = NO_OFFSET, dy = NO_OFFSET;
    for (int t = 0; t < job.d->ntext; ++t) {
        const Vec3& o = job.text(t)->origin;
        print_debug_message("INFO : dim2->text[%d]->origin = (%f %f %f)\n", t, o.x, o.y, o.z);
        dx = std::fmin(dx, o.x - S.box_min[0]);
        dy = std::fmin(dy, o.y - S.box_min[1]);
    }
    double far = job.tparam[0].width * CORNER_FAR;
    if (!(std::fabs(dx) > far || std::fabs(dy) > far)) return;
    report_dim2(&job.count,
                "GCO_ID=%d, text[] origin inconsistent with frame extents (xmin=%f, ymin=%f)",
                job.id, dx, dy);
    for (int t = 0; t < job.d->ntext; ++t) set_text_xy(job, t, S.box_min[0], S.box_min[1], false);
}

void separate_overlapping_texts(Dim_Check_Job& job)
{
    if (job.d->ntext <= 1) return;
    int ref = S.value_text >= 0 ? S.value_text : 0;
    for (int t = 0; t < job.d->ntext; ++t) {
        Vec3& o = job.text(t)->origin;
        const double* e = job.tparam[t].origin;
        print_debug_message("INFO : dim2->text[%d]->origin = (%f %f %f)\n", t, o.x, o.y, o.z);
        print_debug_message("INFO :     tparam[%d]->origin = (%f %f %f)\n", t, e[0], e[1], e[2]);
        if (t == ref) continue;
        const Vec3& r = job.text(ref)->origin;
        if (std::fabs(o.z - r.z) > SAME_PLACE) {
            report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->origin.z not same as text[use_val]",
                        job.id, t);
            o.z = r.z;
            job.tparam[t].origin[2] = job.tparam[ref].origin[2];
        }
        if (std::fabs(o.x - r.x) > SAME_PLACE || std::fabs(o.y - r.y) > SAME_PLACE) continue;
        report_dim2(&job.count,
                    "GCO_ID=%d, dim2->text[%d]->origin.xy same as text[use_val] - overlapping text",
                    job.id, t);
        move_overlapping_text(job, t, ref);
    }
}

void fit_single_text_height(Dim_Check_Job& job)
{
    GCO_Dimension2* d = job.d;
    if (S.true_dim || d->dim_type == DIM2_KIND_ROUGHNESS || d->ntext < 1) return;
    int n = d->text[0]->nlines;
    if (n <= 1 || !S.dim_ext_found || S.ext_height <= 0) return;
    Dim2_Text_Param& P = job.tparam[0];
    S.value_text = 0;
    S.classified = n;
    double old_spacing = P.line_spacing;
    if (d->ntext == 1 && n * P.height > S.ext_height) {
        report_dim2(&job.count,
                    "GCO_ID=%d, text height (%f x %d) inconsistent with dim extents (%f)", job.id,
                    P.height, n, S.ext_height);
        double h = S.ext_height / ((old_spacing - 1) * (n - 1) + n);
        report_dim2(&job.count, "GCO_ID=%d, text height changed from (%f) to (%f)", job.id,
                    P.height, h);
        P.height = h;
        Gco_char_block2* b = d->text[0];
        for (int k = 0; k < b->nstxt; ++k) b->stxt[k]->params.height = b->stxt[k]->params.width = h;
    }
    if (P.height <= 0.0) return;
    set_spacing_from_gap(job, P, (S.ext_height - n * P.height) / (n - 1));
}
