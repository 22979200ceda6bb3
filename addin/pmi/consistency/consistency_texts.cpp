// The consistency check's steps on texts and sub-texts: the parameter table, line numbers and
// counts, orientation, line order, colours, absolute origins made relative, character codes,
// line breaks, the missing tolerance text and the colour of the graphics.
#include <cmath>
#include <cstdlib>
#include <utility>

#include "addin/pmi/consistency/consistency_job.h"
#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/checks/text_checks.h"
#include "addin/pmi/checks/tolerance_texts.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

// An orientation counts as set once a single matrix element is larger than this in magnitude, so a
// matrix of zeros is unset.
constexpr double ORIENT_UNSET = 1e-6;
constexpr double SAME_POINT = 1e-4;
constexpr double TOL_TEXT_SCALE = 0.75;

// The roles, box and tolerance mask read here are stored by read_extents and check_roles, so those
// have to run before the steps that use them.
Dim_Check_State& S = dim_check_state;

// ---- the parameter table

void fill_tolerance_entry(Dim_Check_Job& job)
{
    GCO_Dimension2* d = job.d;
    Dim2_Text_Param& E = job.tparam[0];
    int id = job.id;
    if (d->nvals > 0)
        E.tol_val = 1;
    else
        report_dim2(&job.count, "GCO_ID=%d, dim2->nvals = 0 (should always be set for a true dim)",
                    id);
    if (d->appearance == nullptr) {
        report_dim2(&job.count, "GCO_ID=%d, dim2->dim_type = %d, has NO appearance structure", id,
                    d->dim_type);
        return;
    }
    GCO_Dim2_Value_Format* f = d->appearance->first_value;
    if (f == nullptr) {
        report_dim2(&job.count,
                    "GCO_ID=%d, dim2->dim_type = %d, has NO appearance->first_value structure", id,
                    d->dim_type);
        return;
    }
    E.tol_show = f->tolerance_show;
    if (E.tol_show == DRAFT_YES && E.tol_val == 0)
        report_dim2(&job.count,
                    "GCO_ID=%d, dim2->dim_type = %d, tolerance_show=y, but no tol_values", id,
                    d->dim_type);
    // An unknown show value becomes DRAFT_YES only when the dimension has values, in the table and
    // the working copy alike, so that the type check below still runs. Without values it stays as
    // found and the function ends at the next test.
    if (E.tol_show != DRAFT_YES && E.tol_show != DRAFT_NO) {
        report_dim2(&job.count, "GCO_ID=%d, dim2->dim_type = %d, tolerance_show '%d' invalid", id,
                    d->dim_type, E.tol_show);
        if (E.tol_val == 1) E.tol_show = f->tolerance_show = DRAFT_YES;
    }
    if (E.tol_show != DRAFT_YES || E.tol_val != 1) return;
    E.tol_type = f->tolerance_type;
    if (E.tol_type < TOL_TYPE_LIMITS_LOW_HIGH || E.tol_type > TOL_TYPE_LAST) {
        report_dim2(&job.count, "GCO_ID=%d, dim2->dim_type = %d, tolerance_type=%d (invalid type)",
                    id, d->dim_type, E.tol_type);
        E.tol_type = f->tolerance_type = TOL_TYPE_PLUS_MINUS;
    }
}

// Both totals are added up, so this runs once per sub-text on an entry fresh from init_text_param;
// a second call for the same sub-text would count its characters twice. tot_chars takes the stored
// nchars, tot_chars_actual the result of count_subtext_chars.
void add_subtext_sums(Dim_Check_Job& job, int t, int s)
{
    Dim2_Text_Param& E = job.tparam[t];
    E.tot_chars += job.text(t)->stxt[s]->string->nchars;
    E.tot_chars_actual += count_subtext_chars(job.id, job.d, t, s);
    check_subtext_params(job.id, job.d, job.table(), t, s, &job.count);
}

void fill_text_entry(Dim_Check_Job& job, int t)
{
    Dim2_Text_Param& E = job.tparam[t];
    const Gco_char_block2* b = job.text(t);
    if (b->nstxt == 0) {
        E.is_stxt = 0;
        report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->nstxt = 0", job.id, t);
    } else {
        E.is_stxt = 1;
        E.err_stxt = 0;
        E.characteristic = subtext_characteristic(job.id, job.d, t, 0);
        add_subtext_sums(job, t, 0);
        // An error in the first sub-text keeps the others out of the sums: of three sub-texts with
        // 4, 5 and 6 characters, tot_chars stays 4, where it would otherwise reach 15.
        if (E.err_stxt != 0 && b->nstxt > 1)
            report_dim2(&job.count,
                        "GCO_ID=%d, dim2->text[%d]->stxt[0]->param errors - check "
                        "stxt[1...]",
                        job.id, t);
        else
            for (int s = 1; s < b->nstxt; ++s) add_subtext_sums(job, t, s);
    }
    E.err_stxt = 0;
    check_text_params(job.id, job.d, job.table(), t, &job.count);
}

// ---- one text: orientation, line order and agreement, origins, codes

bool orientation_set(const Mat3& m)
{
    for (const auto& row : m.m)
        for (double v : row)
            if (std::fabs(v) > ORIENT_UNSET) return true;
    return false;
}

// reference is the index of a text whose orientation can be copied, or -1 until one is found. When
// texts 0 and 1 are unset and text 2 is set, the first two are reported, wait until text 2 is
// reached and then get its matrix. If no text has an orientation, they stay unset.
void check_orientation(Dim_Check_Job& job, int t, int* reference)
{
    GCO_Dimension2* d = job.d;
    bool set = orientation_set(d->text[t]->orient);
    if (t == 0) {
        if (set)
            *reference = 0;
        else
            report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->orient not set", job.id, 0);
        return;
    }
    if (!set) {
        if (*reference >= 0) d->text[t]->orient = d->text[*reference]->orient;
        report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->orient not set", job.id, t);
    } else if (*reference < 0) {
        // The loop also reaches earlier texts without sub-texts, which normalise_texts passes
        // over, so text 0 can serve as the source from here on whatever it held before.
        for (int k = 0; k < t; ++k) d->text[k]->orient = d->text[t]->orient;
        *reference = 0;
        report_dim2(&job.count, "GCO_ID=%d, dim2->text[0]->orient not set", job.id);
    }
}

// A sub-text below the first one's line moves ahead one place at a time; the walk goes on where
// a restart would first find something to move.
void order_lines(Dim_Check_Job& job, int t)
{
    GCO_Dim2_Subtext** s = job.text(t)->stxt;
    int n = job.text(t)->nstxt;
    for (int j = 1; j < n;) {
        if (s[j]->nline >= s[0]->nline) {
            ++j;
            continue;
        }
        report_dim2(&job.count,
                    "GCO_ID=%d, dim2->text[%d]->stxt[%d]->nline < prev stxt (should be in "
                    "ascending order)",
                    job.id, t, j);
        std::swap(s[j], s[j - 1]);
        // The moved sub-text now stands at j - 1 and is tested again there. After a swap at j = 1
        // it is the new s[0], and the walk goes on from 1 so that the front is not compared with
        // itself.
        j = j > 1 ? j - 1 : 1;
    }
}

void make_lines_consecutive(Dim_Check_Job& job, int t)
{
    Gco_char_block2* b = job.text(t);
    bool shift = false;
    int previous = 0;
    for (int k = 0; k < b->nstxt; ++k) {
        GCO_Dim2_Subtext* s = b->stxt[k];
        if (shift) ++s->nline;
        if (s->nline == 0) {
            report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->nline = 0, setting to 1",
                        job.id, t, k);
            s->nline = 1;
            shift = true;
        }
        if (k > 0 && s->nline != previous && s->nline != previous + 1) {
            report_dim2(&job.count,
                        "GCO_ID=%d, dim2->text[%d]->stxt[%d]->nline not consecutive with prev "
                        "stxt[%d]",
                        job.id, t, k, k - 1);
            // A line lower than the one before is reported but left as it is, and previous keeps
            // the higher number, so the next sub-text is measured against that one.
            if (s->nline < previous) continue;
            s->nline = previous + 1;
        }
        previous = s->nline;
    }
}

void check_subtext_agreement(Dim_Check_Job& job, int t, int reference_line, int reference_use)
{
    Gco_char_block2* b = job.text(t);
    int colour = job.tparam[t].colour;
    for (int k = 1; k < b->nstxt; ++k) {
        GCO_Dim2_Subtext* s = b->stxt[k];
        if (s->nline == 0) {
            report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->nline = 0", job.id, t, k);
            s->nline = 1;
        }
        if (s->nline < reference_line) {
            s->nline = reference_line;
            report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->nline < previous", job.id,
                        t, k);
        }
        if (s->origin_in_use != reference_use)
            report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->origin_in_use change",
                        job.id, t, k);
        if (s->params.colour != colour) {
            report_dim2(&job.count,
                        "GCO_ID=%d, dim2->text[%d]->stxt[%d]->colour change from prev??", job.id, t,
                        k);
            s->params.colour = colour;
        }
    }
}

void check_line_agreement(Dim_Check_Job& job, int t)
{
    Gco_char_block2* b = job.text(t);
    GCO_Dim2_Subtext* first = b->stxt[0];
    if (first->nline == 0) {
        report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->nline = 0", job.id, t, 0);
        first->nline = 1;
    }
    if (t != 0 && first->params.colour != job.tparam[0].colour) {
        report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->colour change from text[0]??",
                    job.id, t, 0);
        first->params.colour = job.tparam[0].colour;
    }
    int reference = first->nline;
    check_subtext_agreement(job, t, reference, first->origin_in_use);
    int last = b->stxt[b->nstxt - 1]->nline;
    if (b->nstxt > 1 && b->nlines != last - reference + 1) {
        b->nlines = last - reference + 1;
        report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->stxt[]->nline inconsistent with nlines",
                    job.id, t);
    } else if (b->nstxt == 1 && first->nline > b->nlines) {
        report_dim2(&job.count,
                    "GCO_ID=%d, dim2->text[%d]->stxt[0]->nline inconsistent with nlines", job.id,
                    t);
    }
    Dim2_Text_Param& E = job.tparam[t];
    E.origin[0] = b->origin.x, E.origin[1] = b->origin.y, E.origin[2] = b->origin.z;
}

// ---- absolute sub-text origins made relative to the text origin

struct Origin_Walk {
    bool text_set;  // the text origin counts as set
    Vec2 kept;      // the text origin before the walk
    bool candidate; // a sub-text origin was found
    Vec2 at;        // the lowest-left sub-text origin so far
};

void make_relative(Dim_Check_Job& job, int t, int k)
{
    Gco_char_block2* b = job.text(t);
    // With k = 0 the sub-texts are cleared together, so the rest of the walk finds no other set
    // origin; with a later k only that one is cleared. The offset becomes zero because the
    // position is now held by the text origin.
    for (int m = 0; m < b->nstxt; ++m) {
        if (m != k && k != 0) continue;
        b->stxt[m]->origin = {0.0, 0.0};
        b->stxt[m]->origin_in_use = DIM2_ORIGIN_RELATIVE;
    }
    report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->origin_in_use changed to REL",
                job.id, t, k);
}

void take_candidate(Dim_Check_Job& job, int t, int k, Origin_Walk* w)
{
    Gco_char_block2* b = job.text(t);
    // An unset text origin takes the candidate. A set one gives way only if it lies outside the
    // box and the candidate inside: with a box from (0, 0) to (10, 5), text origin (20, 1) and
    // candidate (2, 3), the text goes to (2, 3). Otherwise the text origin stays, and the
    // sub-text's own position is dropped by make_relative.
    if (!w->text_set) {
        b->origin.x = w->at.x, b->origin.y = w->at.y;
        w->text_set = true;
        report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->origin not set", job.id, t);
    } else if (S.dim_ext_found && !inside_box(w->kept.x, w->kept.y)) {
        if (inside_box(w->at.x, w->at.y)) {
            b->origin.x = w->at.x, b->origin.y = w->at.y;
            report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->origin outside dim extents box??",
                        job.id, t);
        } else {
            report_dim2(&job.count,
                        "GCO_ID=%d, (ERROR) dim2->text[%d]->origin and stxt[%d]->origin BOTH "
                        "outside dim extents box??",
                        job.id, t, k);
        }
    }
    job.tparam[t].origin[0] = b->origin.x;
    job.tparam[t].origin[1] = b->origin.y;
    make_relative(job, t, k);
}

void note_subtext_origin(Dim_Check_Job& job, int t, int k, Origin_Walk* w)
{
    const Vec2& o = job.text(t)->stxt[k]->origin;
    if (!point_is_set(o.x, o.y)) return;
    if (!w->candidate) {
        w->candidate = true;
        w->at = o;
        return;
    }
    if (std::fabs(o.x - w->at.x) < SAME_POINT && std::fabs(o.y - w->at.y) < SAME_POINT)
        report_dim2(&job.count,
                    "GCO_ID=%d, ABS ORIGIN - no change, Overwrite of dim2->text[%d]->stxt[%d]->"
                    "origin and prev stxt",
                    job.id, t, k);
    // x and y are minimised separately, so (5, 1) and (2, 4) give (2, 1), the low left corner
    // around both and not necessarily the origin of a sub-text.
    w->at = {std::fmin(o.x, w->at.x), std::fmin(o.y, w->at.y)};
}

void make_origins_relative(Dim_Check_Job& job, int t)
{
    Gco_char_block2* b = job.text(t);
    // The first sub-text speaks for the whole text: unless it is absolute, the others are not
    // looked at, whatever their own setting.
    if (b->stxt[0]->origin_in_use != DIM2_ORIGIN_ABSOLUTE) return;
    Origin_Walk w{point_is_set(b->origin.x, b->origin.y), {b->origin.x, b->origin.y}, false, {}};
    bool several = job.d->ntext > 1;
    for (int k = 0; k < b->nstxt; ++k) {
        note_subtext_origin(job, t, k, &w);
        if (w.candidate) {
            take_candidate(job, t, k, &w);
            continue;
        }
        if (k == 0 && several)
            report_dim2(&job.count,
                        "GCO_ID=%d, ABS ORIGIN, dim2->text[%d]->stxt[%d]->origin not "
                        "set?? ",
                        job.id, t, k);
        if (several)
            print_debug_message(
                "ERROR_XXX: (gco id=%d), dim2->text[%d], abs subtext origins not set\n", job.id, t);
        // No sub-text has offered an origin so far, but the text has one, so the sub-texts become
        // relative with a zero offset. place_single_text prepares this case, with absolute
        // sub-texts at zero and the text at the box corner. If the text origin is unset too, the
        // sub-text keeps its setting.
        if (w.text_set) make_relative(job, t, k);
    }
}

void check_char_codes(Dim_Check_Job& job, int t)
{
    Gco_char_block2* b = job.text(t);
    for (int k = 0; k < b->nstxt; ++k) {
        GCO_Dim2_Subtext* s = b->stxt[k];
        if (s->params.font_id == DIM2_FONT_UTF8) continue;
        for (int c = 0; c < s->string->nchars; ++c) {
            int32_t& code = s->string->gco_chars[c];
            if (code < 0) {
                // The wrap comes before the line break test, which would otherwise miss a line
                // feed or return stored as a negative code.
                code += ZID_CHAR_WRAP;
                report_dim2(&job.count,
                            "GCO_ID=%d, dim2->text[%d]->stxt[%d]->string->gco_chars[%d] < 0",
                            job.id, t, k, c);
            }
            if (code == ZID_CHAR_LINE_FEED || code == ZID_CHAR_RETURN) {
                // Breaks are only counted here. The count per text picks the texts for
                // split_texts_at_newlines, and the job's total lets that step return at once when
                // there is nothing to split.
                ++job.tparam[t].nl_char;
                ++job.newlines;
            }
        }
    }
}

// ---- the tolerance text a shown tolerance needs

// A text of text 0's layout with a copy of its first sub-text at 0.75 size; null when memory
// runs out.
Gco_char_block2* tolerance_text_of(const Gco_char_block2* t0)
{
    Gco_char_block2* b = create_dim2_text(GCO_MODE_EMPTY);
    auto* list = b == nullptr
                     ? nullptr
                     : static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
    // Each allocation is tried only if the one before it succeeded, so a null s covers all three
    // failures. The list is not yet tied to the block at that point and has to be freed on its
    // own.
    GCO_Dim2_Subtext* s = list == nullptr ? nullptr : copy_dim2_subtext(t0->stxt[0]);
    if (s == nullptr) {
        std::free(list);
        free_dimension2_text(&b);
        return nullptr;
    }
    s->params.height *= TOL_TEXT_SCALE;
    s->params.width *= TOL_TEXT_SCALE;
    list[0] = s;
    b->stxt = list;
    b->nstxt = 1;
    b->nlines = 1;
    b->text_type = TEXT_KIND_UPPER_TOL;
    b->params = t0->params;
    b->orient = t0->orient;
    b->orientation_relative_to = t0->orientation_relative_to;
    b->text_orientation = t0->text_orientation;
    b->text_to_dim_line_dist = t0->text_to_dim_line_dist;
    return b;
}

bool append_text(GCO_Dimension2* d, Gco_char_block2* b)
{
    auto* grown = static_cast<Gco_char_block2**>(
        gco_realloc(d->text, (static_cast<size_t>(d->ntext) + 1) * sizeof(Gco_char_block2*)));
    // On failure the dimension keeps its old list and count, and the block still belongs to the
    // caller, which has to free it.
    if (grown == nullptr) return false;
    d->text = grown;
    d->text[d->ntext++] = b;
    return true;
}

} // namespace

void build_text_params(Dim_Check_Job& job)
{
    int n = job.d->ntext;
    job.tparam.assign(static_cast<size_t>(n), Dim2_Text_Param{});
    for (int t = 0; t < n; ++t) {
        // The entry is initialised first because the calls after it add to its totals. Tolerance
        // fields are filled only in entry 0, and only for a true dimension.
        init_text_param(job.table(), t);
        if (t == 0 && S.true_dim) fill_tolerance_entry(job);
        fill_text_entry(job, t);
    }
}

void check_line_numbers(Dim_Check_Job& job)
{
    for (int t = 0; t < job.d->ntext; ++t) {
        Gco_char_block2* b = job.text(t);
        if (b->nlines == 0) {
            report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->nlines = 0, changed to 1", job.id,
                        t);
            b->nlines = 1;
        }
        for (int k = 0; k < b->nstxt; ++k) {
            GCO_Dim2_Subtext* s = b->stxt[k];
            if (s->nline == 0) {
                report_dim2(&job.count,
                            "GCO_ID=%d, dim2->text[%d]->stxt[%d]->nline = 0, changed to 1", job.id,
                            t, k);
                s->nline = 1;
            }
            if (b->nlines < s->nline) {
                report_dim2(&job.count,
                            "GCO_ID=%d, dim2->text[%d]->stxt[%d]->nline (%d) inconsistent with "
                            "nlines (%d)",
                            job.id, t, k, s->nline, b->nlines);
                b->nlines = s->nline;
            }
        }
    }
}

void check_line_counts(Dim_Check_Job& job)
{
    auto lines = [&](int t) { return t >= 0 ? job.text(t)->nlines : 0; };
    S.value_lines = lines(S.value_text);
    S.above_lines = lines(S.above_text);
    S.below_lines = lines(S.below_text);
    S.prefix_lines = lines(S.prefix_text);
    S.suffix_lines = lines(S.suffix_text);
    if (S.prefix_lines > S.value_lines || S.suffix_lines > S.value_lines) {
        report_dim2(&job.count,
                    "GCO_ID=%d, prefix/suffix text has nlines(%d %d) > value(%d) text - check "
                    "extents",
                    job.id, S.prefix_lines, S.suffix_lines, S.value_lines);
        // Only the larger excess adds lines, since prefix and suffix share the value's lines:
        // value 1, prefix 3 and suffix 2 give excesses of 2 and 1, hence 2 extra lines.
        int prefix = S.prefix_lines - S.value_lines, suffix = S.suffix_lines - S.value_lines;
        S.extra_lines = prefix > suffix ? prefix : suffix;
    }
    S.total_lines = S.below_lines + S.extra_lines + S.above_lines + S.value_lines;
    if (S.classified != S.total_lines)
        report_dim2(&job.count, "GCO_ID=%d, tot_lines mis-match (%d %d) - check extents", job.id,
                    S.classified, S.total_lines);
}

void normalise_texts(Dim_Check_Job& job)
{
    int reference = -1;
    for (int t = 0; t < job.d->ntext; ++t) {
        if (job.text(t)->nstxt == 0) continue;
        check_orientation(job, t, &reference);
        if (job.tparam[t].characteristic == 0) order_lines(job, t);
        // The order matters: sub-texts are sorted before gaps between their lines are closed, and
        // nlines is worked out from the closed lines.
        make_lines_consecutive(job, t);
        check_line_agreement(job, t);
        make_origins_relative(job, t);
        check_char_codes(job, t);
    }
}

void split_texts_at_newlines(Dim_Check_Job& job)
{
    if (job.newlines == 0) return;
    for (int t = 0; t < job.d->ntext; ++t)
        if (job.tparam[t].nl_char != 0) split_subtexts_at_newlines(job.id, job.d, job.table(), t);
}

void add_missing_tolerance_text(Dim_Check_Job& job)
{
    GCO_Dimension2* d = job.d;
    // E refers into the table, whose storage may move at the emplace_back below, so it must not be
    // used after that call.
    const Dim2_Text_Param& E = job.tparam[0];
    // tol_mask is nonzero when a tolerance text was found, and also when check_value_text took a
    // limit type to be written in the value itself; in both cases no text is added.
    if (E.tol_show != DRAFT_YES || E.tol_val != 1 || S.tol_mask != 0) return;
    report_dim2(&job.count, "GCO_ID=%d, dim2->dim_type = %d, tolerance set, but no tol stxt",
                job.id, d->dim_type);
    // Text 0 without a sub-text gives nothing to copy: the text stays missing.
    if (job.first(0) == nullptr) return;
    Gco_char_block2* b = tolerance_text_of(d->text[0]);
    if (b == nullptr || !append_text(d, b)) {
        free_dimension2_text(&b);
        print_error_message("ERROR: Out of memory adding a tolerance text to dim2 id %d\n", job.id);
        return;
    }
    // The new text is already the last one of the dimension but has no table entry yet; the entry
    // is added and checked once the text has its content.
    make_tolerance_text(d, job.table());
    int t = d->ntext - 1;
    job.tparam.emplace_back();
    init_text_param(job.table(), t);
    check_text_params(job.id, d, job.table(), t, &job.count);
}

void match_graphics_colour(Dim_Check_Job& job)
{
    GCO_Dimension2* d = job.d;
    int colour = job.tparam[0].colour;
    // Each differing graphic is recoloured, but only the first is reported, so a whole set of them
    // raises the count by one.
    bool reported = false;
    for (int k = 0; k < d->ngraphics; ++k) {
        GCO_Dim2_Graphics* g = d->graphics[k];
        if (g->colour == colour) continue;
        if (!reported)
            report_dim2(&job.count,
                        "GCO_ID=%d, dim2->graphics->colour (%d) different from text colour (%d) ??",
                        job.id, g->colour, colour);
        reported = true;
        g->colour = colour;
    }
}
