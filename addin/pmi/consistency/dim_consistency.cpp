/*
 * Checks one dimension2 record and repairs it on a copy. The steps in run_steps change the copy
 * and count what they report; finish then puts the copy in the slot if the count is above zero,
 * and frees it otherwise, so a change that goes uncounted can be lost. The steps share the job of
 * this run and the process-wide dim_check_state, which is reset at the start, so two checks must
 * not overlap. Extents and text roles are found first because the table, line and placement steps
 * build on them.
 */
#include "addin/pmi/consistency/dim_consistency.h"

#include <cmath>
#include <cstdlib>

#include "addin/pmi/consistency/consistency_job.h"
#include "addin/pmi/checks/dim_extents.h"
#include "addin/pmi/consistency/frame_normalisation.h"
#include "addin/pmi/checks/leader_checks.h"
#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/consistency/text_placement.h"
#include "addin/pmi/checks/tolerance_texts.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

bool dim_check_banner_written = false;

namespace {

constexpr double TURN_MIN = 0.001;   // smallest base angle the check turns away
constexpr double EXTENT_ZERO = 1e-4; // box sides shorter than this count as 0
constexpr double BOX_SLACK = 0.001;  // low-side tolerance of an origin in the box
constexpr double QUARTER_TURN = 1.5707963267948966;
// Only these types have their texts sorted into value, prefix, suffix and the other roles; for the
// rest check_roles returns early and the role fields stay as they were after the reset.
constexpr int ROLE_KINDS[] = {DIM2_LINEAR, DIM2_RADIAL, DIM2_ANGULAR, DIM2_GDT};
constexpr int CORNERS = 4;

Dim_Check_State& S = dim_check_state;

void write_banner()
{
    if (dim_check_banner_written) return;
    dim_check_banner_written = true;
    print_info_message("\n");
    print_info_message("**********************************************\n");
    print_info_message("* Dim consistency check - Version 20141120   *\n");
    print_info_message("**********************************************\n");
    print_info_message("\n");
}

// A record from a file may hold empty entries in its lists, or line numbers no text has: the
// steps read every entry and count lines, so such a record is refused whole.
bool record_is_sound(const GCO_Dimension2* d)
{
    // The graphics and symbol lists are required only for a positive count. A negative count
    // passes here, skips the loops below and is set to 0 by check_counts.
    if (d->text == nullptr || (d->ngraphics > 0 && d->graphics == nullptr) ||
        (d->nsymbols > 0 && d->term_symbols == nullptr))
        return false;
    for (int t = 0; t < d->ntext; ++t) {
        const Gco_char_block2* b = d->text[t];
        if (b == nullptr || b->nstxt < 0 || (b->nstxt > 0 && b->stxt == nullptr) ||
            !dim2_line_in_range(b->nlines))
            return false;
        for (int k = 0; k < b->nstxt; ++k) {
            const GCO_Dim2_Subtext* s = b->stxt[k];
            if (s == nullptr || s->string == nullptr ||
                (s->string->nchars > 0 && s->string->gco_chars == nullptr) ||
                !dim2_line_in_range(s->nline))
                return false;
        }
    }
    for (int k = 0; k < d->ngraphics; ++k)
        if (d->graphics[k] == nullptr) return false;
    for (int k = 0; k < d->nsymbols; ++k)
        if (d->term_symbols[k] == nullptr) return false;
    return true;
}

bool is_true_dim_kind(int dim_type)
{
    for (int kind : TRUE_DIM_KINDS)
        if (kind == dim_type) return true;
    return false;
}

// ---- counts and the graphics tally

struct Graphics_Tally {
    int leaders = 0, dim_lines = 0, symbols = 0;
};

Graphics_Tally check_counts(Dim_Check_Job& job)
{
    GCO_Dimension2* d = job.d;
    if (d->ngraphics < 0) {
        d->ngraphics = 0;
        report_dim2(&job.count, "GCO_ID=%d, dim2->ngraphics < 0", job.id);
    }
    if (d->nsymbols < 0) {
        d->nsymbols = 0;
        report_dim2(&job.count, "GCO_ID=%d, dim2->nsymbols < 0", job.id);
    }
    Graphics_Tally tally;
    for (int k = 0; k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = d->graphics[k];
        if (g->type == DIM2_ROLE_LEADER) ++tally.leaders;
        if (g->type == DIM2_ROLE_DIMENSION) ++tally.dim_lines;
        // Negative counts of a graphic are left out, so the sum cannot hide a surplus elsewhere.
        // Two dimension lines with one symbol each give 2; a dimension that states 1 is reported
        // here, and check_term_symbols acts on the difference only when the dimension has the
        // larger number.
        if (g->nsymbols > 0) tally.symbols += g->nsymbols;
    }
    if (tally.symbols != d->nsymbols)
        report_dim2(&job.count,
                    "GCO_ID=%d, dim2->nsymbols (%d) different from dim2 graphics symbols (%d)",
                    job.id, d->nsymbols, tally.symbols);
    return tally;
}

// ---- the extents box

void print_corners(const char* format)
{
    const double(&c)[4][2] = S.dim_extents;
    print_debug_message(format, c[0][0], c[0][1], c[1][0], c[1][1], c[2][0], c[2][1], c[3][0],
                        c[3][1]);
}

double extents_angle()
{
    double dx = S.dim_extents[1][0] - S.dim_extents[0][0];
    double dy = S.dim_extents[1][1] - S.dim_extents[0][1];
    // Snapping comes before the division so that a tiny dx is not used as a divisor and a nearly
    // level base line gives exactly 0. A base line with dx = 2 and dy = 2 gives about 0.785; the
    // result stays between minus and plus a quarter turn, so opposite directions share one angle.
    if (std::fabs(dx) < EXTENT_ZERO) dx = 0.0;
    if (std::fabs(dy) < EXTENT_ZERO) dy = 0.0;
    // A side with no length along x stands upright; a box of no size has no angle.
    double angle = dx != 0.0 ? std::atan(dy / dx)
                             : (dy > 0   ? QUARTER_TURN
                                : dy < 0 ? -QUARTER_TURN
                                         : 0.0);
    print_debug_message("INFO : base_angle_calc (abs) = %f (%f, %f)\n", angle, dx, dy);
    print_debug_message("INFO : base_angle_calc = %f\n", angle);
    return angle;
}

// The working copy and the box turned so that the box's base line is horizontal: one
// modification without a report line.
void turn_to_extents(Dim_Check_Job& job)
{
    GCO_Dimension2* d = job.d;
    // Without this count finish would drop the turned copy whenever no other step had something to
    // report.
    ++job.count;
    d->text[0]->params.base_angle = S.base_angle;
    S.rotated = rotate_dim2_by_angle(d, -S.base_angle);
    double values[DIM_EXTENTS_ROT_VALUES] = {};
    for (int c = 0; c < CORNERS; ++c) {
        values[2 * c] = S.dim_extents[c][0];
        values[2 * c + 1] = S.dim_extents[c][1];
    }
    rotate_dim_extents(job.slots, job.id, -S.base_angle, values);
    for (int c = 0; c < CORNERS; ++c) {
        S.dim_extents[c][0] = values[2 * c];
        S.dim_extents[c][1] = values[2 * c + 1];
    }
    print_corners("INFO : New dim_extent (rot) pts (%f, %f), (%f, %f), (%f, %f), (%f, %f)\n");
    // The texts are level now and their own angles go to zero, while S.base_angle still holds the
    // angle that was turned away.
    for (int t = 0; t < d->ntext; ++t) d->text[t]->params.base_angle = 0.0;
}

void keep_origins_in_box(Dim_Check_Job& job)
{
    GCO_Dimension2* d = job.d;
    for (int t = 0; t < d->ntext; ++t) {
        GCO_Dim2_Subtext* s = job.first(t);
        if (s == nullptr || s->origin_in_use != DIM2_ORIGIN_ABSOLUTE) continue;
        double x = s->origin.x, y = s->origin.y;
        // Only the low sides have slack: with a box from 0 to 10, an x of -0.0005 is accepted and
        // an x of 10.0005 is not. The first sub-text decides, and on failure the text and its
        // sub-texts move to the low corner together.
        if (x + BOX_SLACK >= S.box_min[0] && x <= S.box_max[0] && y + BOX_SLACK >= S.box_min[1] &&
            y <= S.box_max[1])
            continue;
        report_dim2(&job.count, "GCO_ID=%d, dim2->text[%d]->stxt[0]->origin.xy outside dim_extents",
                    job.id, t);
        Gco_char_block2* b = d->text[t];
        for (int k = 0; k < b->nstxt; ++k) b->stxt[k]->origin = {S.box_min[0], S.box_min[1]};
        b->origin.x = S.box_min[0];
        b->origin.y = S.box_min[1];
    }
}

void place_single_text(Dim_Check_Job& job)
{
    GCO_Dimension2* d = job.d;
    if (d->ntext != 1) return;
    bool roughness = d->dim_type == DIM2_KIND_ROUGHNESS;
    Gco_char_block2* b = d->text[0];
    for (int k = 0; k < b->nstxt; ++k) {
        // Zero counts as unset in make_origins_relative, which later makes these absolute
        // sub-texts relative to the text origin set below to the box corner. A roughness text
        // keeps its own origin and setting and loses only the sub-text offsets.
        b->stxt[k]->origin = {0.0, 0.0};
        if (!roughness) b->stxt[k]->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    }
    if (roughness) return;
    b->origin.x = S.box_min[0];
    b->origin.y = S.box_min[1];
}

void read_extents(Dim_Check_Job& job)
{
    GCO_Dimension2* d = job.d;
    S.frame_ext_found = get_frame_extents_attribute(job.slots, job.id, S.box_min, S.box_max);
    double corners[GCO_DIM_EXTENTS_VALUES] = {};
    const GCO_Attributes* list = job.slots[job.id].attributes;
    S.dim_ext_found = list != nullptr && get_dim_extents_attribute(list, corners) == 1;
    // Without dimension extents the box comes from the frame attribute, or else its low corner is
    // the origin of text 0. The high corner is not set on that last path, so users of the box test
    // dim_ext_found first.
    if (!S.dim_ext_found) {
        if (!S.frame_ext_found) {
            const Vec3& o = d->text[0]->origin;
            S.box_min[0] = o.x, S.box_min[1] = o.y, S.box_min[2] = o.z;
        }
        return;
    }
    for (int c = 0; c < CORNERS; ++c) {
        S.dim_extents[c][0] = corners[2 * c];
        S.dim_extents[c][1] = corners[2 * c + 1];
    }
    print_corners("INFO : dim_extent pts (%f, %f), (%f, %f), (%f, %f), (%f, %f)\n");
    S.base_angle = extents_angle();
    if (std::fabs(S.base_angle) > TURN_MIN) turn_to_extents(job);
    double z = d->text[0]->origin.z;
    // Corners 0 and 3 are taken as the low and high ends, which holds only for a level box, hence
    // the turn before this. Corners (0, 0), (4, 0), (0, 2), (4, 2) give a box from (0, 0) to (4,
    // 2). It replaces a box read from the frame attribute and is flat in z.
    S.box_min[0] = S.dim_extents[0][0], S.box_min[1] = S.dim_extents[0][1], S.box_min[2] = z;
    S.box_max[0] = S.dim_extents[3][0], S.box_max[1] = S.dim_extents[3][1], S.box_max[2] = z;
    keep_origins_in_box(job);
    place_single_text(job);
}

// ---- termination symbols

void check_term_symbols(Dim_Check_Job& job, const Graphics_Tally& tally)
{
    GCO_Dimension2* d = job.d;
    // The count is taken before assign_term_symbols may change the dimension, so both tests below
    // speak of the symbols the check started with. They exclude each other: the first needs at
    // least one symbol, the second none.
    int nsymbols = d->nsymbols;
    bool has_lines = tally.leaders > 0 || (S.true_dim && tally.dim_lines > 0);
    if (nsymbols > tally.symbols && has_lines) {
        for (int k = 0; k < d->nsymbols; ++k)
            if (!point_is_set(d->term_symbols[k]->position.x, d->term_symbols[k]->position.y))
                report_dim2(&job.count, "GCO_ID=%d, dim2->term_symbols[%d].origin is not set",
                            job.id, k);
        assign_term_symbols(d, &job.count);
    }
    if (has_lines && nsymbols == 0) {
        report_dim2(&job.count, "GCO_ID=%d, dim2 has leader/dim_lines, but no symbols (arrows)",
                    job.id);
        add_missing_term_symbols(d, &job.count);
    }
    if (S.true_dim) return;
    for (int k = 0; k < d->nsymbols; ++k) {
        if (d->term_symbols[k]->symbol_in != DRAFT_ON) continue;
        d->term_symbols[k]->symbol_in = 0;
        report_dim2(&job.count,
                    "GCO_ID=%d, dim2->term_symbols[%d].symbol_in for (non-dim) changed to IN",
                    job.id, k);
    }
}

// ---- text roles

void note_role(int t, int* last, int* count, bool classified)
{
    *last = t;
    ++*count;
    if (classified) ++S.classified;
}

// A role's index is overwritten by each further text of that role while its count goes up: suffix
// texts 2 and 4 leave suffix_text 4 and suffix_count 2. Prefix texts are also listed one by one,
// because merge_prefix_texts needs them all.
void sort_text_roles(Dim_Check_Job& job)
{
    GCO_Dimension2* d = job.d;
    S.true_dim = 1;
    for (int t = 0; t < d->ntext; ++t) {
        int kind = d->text[t]->text_type;
        bool has_stxt = d->text[t]->nstxt > 0;
        if ((kind == TEXT_KIND_VALUE || kind == DIM2_TEXT_FAKE) && has_stxt)
            note_role(t, &S.value_text, &S.value_count, true);
        else if (kind == TEXT_KIND_SIMPLE && has_stxt)
            note_role(t, &S.simple_text, &S.simple_count, true);
        else if (kind == TEXT_KIND_PREFIX || kind == TEXT_KIND_BEFORE) {
            note_role(t, &S.prefix_text, &S.prefix_count, false);
            job.prefix_texts.push_back(t);
        } else if (kind == TEXT_KIND_SUFFIX || kind == TEXT_KIND_AFTER)
            note_role(t, &S.suffix_text, &S.suffix_count, false);
        else if (kind == TEXT_KIND_UPPER_TOL || kind == TEXT_KIND_LOWER_TOL) {
            note_role(t, &S.tol_text, &S.tol_count, false);
            // One upper and one lower text give 3. Later steps test only whether the mask is zero,
            // that is, whether a tolerance is written somewhere.
            S.tol_mask += kind == TEXT_KIND_UPPER_TOL ? 1 : 2;
        } else if (kind == TEXT_KIND_ABOVE)
            note_role(t, &S.above_text, &S.above_count, true);
        else if (kind == TEXT_KIND_BELOW)
            note_role(t, &S.below_text, &S.below_count, true);
    }
}

// The first prefix text takes the characters of the later ones, which keep a blank each.
void merge_prefix_texts(Dim_Check_Job& job)
{
    if (job.prefix_texts.size() < 2) return;
    GCO_Dim2_Subtext* into = job.first(job.prefix_texts[0]);
    int sum = 0;
    for (size_t k = 1; k < job.prefix_texts.size(); ++k) {
        const GCO_Dim2_Subtext* s = job.first(job.prefix_texts[k]);
        if (s != nullptr) sum += s->string->nchars;
    }
    // Without a sub-text of its own the first prefix text has nowhere to take them.
    if (sum == 0 || into == nullptr) return;
    std::vector<int> chars = subtext_chars(into);
    for (size_t k = 1; k < job.prefix_texts.size(); ++k) {
        const GCO_Dim2_Subtext* s = job.first(job.prefix_texts[k]);
        if (s == nullptr) continue;
        std::vector<int> more = subtext_chars(s);
        chars.insert(chars.end(), more.begin(), more.end());
    }
    // The characters were gathered before anything is written, and the later texts are blanked
    // only once the first holds them all. "AB" and "C" become "ABC" and a blank; if memory runs
    // out on the way, characters may stand twice but none are lost.
    bool ok = set_subtext_chars(into, chars) == 0;
    for (size_t k = 1; ok && k < job.prefix_texts.size(); ++k) {
        GCO_Dim2_Subtext* s = job.first(job.prefix_texts[k]);
        if (s != nullptr) ok = set_subtext_chars(s, {ZID_CHAR_BLANK}) == 0;
    }
    if (!ok)
        print_error_message("ERROR: Out of memory joining the prefix texts of dim2 id %d\n",
                            job.id);
}

void check_value_text(Dim_Check_Job& job)
{
    GCO_Dimension2* d = job.d;
    const GCO_Dim2_Appearance* a = d->appearance;
    const GCO_Dim2_Value_Format* f = a != nullptr ? a->first_value : nullptr;
    // Limit types are taken to have their limits inside the value text. The mask set here keeps
    // add_missing_tolerance_text from adding a text for them.
    if (S.tol_mask == 0 && f != nullptr && f->tolerance_show == DRAFT_YES &&
        f->tolerance_type >= TOL_TYPE_LIMITS_LOW_HIGH &&
        f->tolerance_type <= TOL_TYPE_LIMITS_LOW_OVER_HIGH) {
        S.tol_mask = 1;
        report_dim2(&job.count, "GCO_ID=%d, - tolerance type is LIMIT type - assume in value",
                    job.id);
    }
    if (S.value_text >= 0) return;
    report_dim2(&job.count,
                "GCO_ID=%d, - ONE dim2->text[]->text_type should always be set to VALUE for a "
                "true dim",
                job.id);
    // The last simple text stands in for the missing value text, or text 0 if there is none, so
    // value_text is a valid index for the steps that follow.
    int v = S.simple_text >= 0 ? S.simple_text : 0;
    S.value_text = v;
    Gco_char_block2* b = d->text[v];
    b->text_type = TEXT_KIND_VALUE;
    const GCO_Dim2_Subtext* s = job.first(v);
    bool absolute = s != nullptr && s->origin_in_use == DIM2_ORIGIN_ABSOLUTE;
    double x = absolute ? s->origin.x : b->origin.x, y = absolute ? s->origin.y : b->origin.y;
    if (!point_is_set(x, y))
        report_dim2(&job.count, "GCO_ID=%d, - No origin set for dim->text[%d] - dim value", job.id,
                    v);
}

void check_roles(Dim_Check_Job& job)
{
    bool roles = false;
    for (int kind : ROLE_KINDS) roles = roles || kind == job.d->dim_type;
    if (!roles) return;
    sort_text_roles(job);
    merge_prefix_texts(job);
    check_value_text(job);
}

// ---- the working copy kept or dropped

int finish(Dim_Check_Job& job)
{
    print_text_params(job.id, job.table(), static_cast<int>(job.tparam.size()));
    print_debug_message("     : free'ing tparam\n");
    job.tparam.clear();
    GCO_Data& slot = job.slots[job.id];
    // Ownership ends here in both cases: the copy either replaces the record in the slot, whose
    // old memory is freed, or is freed itself. Pointers into the old record are invalid after a
    // result above 0.
    if (job.count > 0) {
        print_debug_message("     : dimension2 reset to altered dim2\n");
        auto* old = static_cast<GCO_Dimension2*>(slot.entity);
        free_dimension2(&old);
        slot.entity = job.d;
    } else {
        free_dimension2(&job.d);
    }
    return job.count;
}

// The steps on the working copy, in order.
void run_steps(Dim_Check_Job& job)
{
    S.true_dim = is_true_dim_kind(job.d->dim_type);
    Graphics_Tally tally = check_counts(job);
    read_extents(job);
    check_term_symbols(job, tally);
    // Roles come after the symbol check, which needs true_dim as the type alone gives it, since
    // sort_text_roles sets it to 1. They come before the table and the line counts, which read
    // true_dim and the role indexes.
    check_roles(job);
    fit_text_height_to_extents(job);
    build_text_params(job);
    check_line_numbers(job);
    check_line_counts(job);
    fit_value_line_spacing(job);
    place_texts_around_value(job);
    note_framed_texts(job);
    place_roughness_texts(job);
    normalise_texts(job);
    place_texts_at_box_corner(job);
    separate_overlapping_texts(job);
    split_texts_at_newlines(job);
    fit_single_text_height(job);
    normalise_text_frames(job);
    add_missing_tolerance_text(job);
    match_graphics_colour(job);
    add_frame_extents(job);
    lower_framed_texts(job);
}

// The record to check, with an appearance of its own; null when the slot holds no dimension2.
GCO_Dimension2* checked_record(GCO_Data& slot)
{
    if (slot.header == nullptr || slot.header->entity_type != GCO_DIMENSION2) return nullptr;
    auto* d = static_cast<GCO_Dimension2*>(slot.entity);
    // The appearance is added to the record in the slot, not to the copy, so it remains even when
    // the copy is dropped. If the allocation fails it stays null, which check_value_text and
    // fill_tolerance_entry allow for.
    if (d != nullptr && d->appearance == nullptr)
        d->appearance =
            static_cast<GCO_Dim2_Appearance*>(gco_calloc(1, sizeof(GCO_Dim2_Appearance)));
    return d;
}

} // namespace

bool inside_box(double x, double y)
{
    // Unlike the test in keep_origins_in_box there is no slack here, and both corners must have
    // been filled, so take_candidate asks for dim_ext_found first.
    return x >= S.box_min[0] && x <= S.box_max[0] && y >= S.box_min[1] && y <= S.box_max[1];
}

int check_dim2_consistency(GCO_Data* slots, int id)
{
    write_banner();
    reset_dim_check_state(&S);
    GCO_Data& slot = slots[id];
    GCO_Dimension2* record = checked_record(slot);
    if (record == nullptr) return 0;
    Dim_Check_Job job;
    job.slots = slots;
    job.id = id;
    job.d = copy_dimension2(&record);
    if (job.d == nullptr) {
        print_error_message("ERROR: Out of memory checking dim2 id %d\n", id);
        return 0;
    }
    clear_empty_stxt_lists(job.d);
    // This has to come before the steps, which read text[0] without a test. The record stays in
    // its slot with he_id -1, and the caller gets 0 although a report was made.
    if (job.d->ntext < 1) {
        report_dim2(&job.count, "GCO_ID=%d, dim2->ntext = %d - invalidating dimension", id,
                    job.d->ntext);
        // A leader or symbol without text is dropped from the output: say so where it is seen.
        print_info_message("Warning : GCO_ID=%d, dimension2 without text is not translated\n", id);
        slot.he_id = -1;
        free_dimension2(&job.d);
        return 0;
    }
    if (!record_is_sound(job.d)) {
        print_error_message("ERROR: dim2 id %d has empty entries or lines out of range - not "
                            "checked\n",
                            id);
        free_dimension2(&job.d);
        return 0;
    }
    run_steps(job);
    return finish(job);
}
