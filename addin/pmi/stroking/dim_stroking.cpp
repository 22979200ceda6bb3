/*
 * Turns dimension2 records into rendered ones made of lines and puts them in the place of the
 * originals. stroke_dim2_entities prepares the texts and character data of the whole block, then
 * sends each record to the stroking for its kind. For stroke_dim2 a Stroke_Job carries the state
 * through four steps: prepare_texts finds frames and evens out spacing, build_records makes the
 * rendered record and a work copy, stroke_texts fits and draws the texts, and complete swaps the
 * result into the slot. Any failure before complete leaves the original record in the slot.
 */
#include "addin/pmi/stroking/dim_stroking.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "addin/pmi/checks/dim_check_state.h"
#include "addin/pmi/checks/dim_extents.h"
#include "addin/pmi/checks/dim_reports.h"
#include "addin/pmi/stroking/frame_fitting.h"
#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/stroking/rendered_records.h"
#include "addin/pmi/stroking/sfinish_stroking.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "addin/pmi/stroking/text_frames.h"
#include "addin/pmi/stroking/text_layout.h"
#include "gco/store/attributes.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "gco/store/entity_dumps.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

constexpr double ANGLE_TOLERANCE = 1e-4;
constexpr double LEADER_AT_FRAME = 0.001;
constexpr double SPACING_LOW = 1.2;
constexpr double SPACING_HIGH = 1.7;
constexpr double SPACING_DEFAULT = 1.3;
constexpr double LINE_SPACING_DEFAULT = 1.5;

// One stroke_dim2 call.
struct Stroke_Job {
    GCO_Block* block = nullptr;
    int id = 0;
    // Still the slot's own record until complete replaces it; prepare_texts changes its origins,
    // spacing and rotation in place.
    GCO_Dimension2* old = nullptr;
    std::vector<int> framed; // text indices, in order
    int frame_kind = FRAME_KIND_NONE;
    // Each frame is x, y, z of one corner, then x, y, z of the opposite one; leader_at_frame
    // relies on value 3 being the right edge.
    std::vector<double> frames; // 6 values each
    bool rotated = false;
    double angle = 0.0;
    double line_gap = 0.0;
    // Both records belong to the job: complete hands rendered to the slot and releases work, fail
    // releases both.
    GCO_Dimension2* rendered = nullptr;
    GCO_Dimension2* work = nullptr;

    const GCO_Attributes* attrs() const { return block->gco_data[id].attributes; }
    int nframes() const { return static_cast<int>(frames.size() / FRAME_EXTENTS_VALUES); }
};

GCO_Dimension2* slot_dimension(GCO_Block* block, int id)
{
    const GCO_Data& slot = block->gco_data[id];
    if (slot.header == nullptr || slot.header->entity_type != GCO_DIMENSION2) return nullptr;
    return static_cast<GCO_Dimension2*>(slot.entity);
}

// The first text has sub-texts and its first sub-text characters.
bool has_first_characters(const GCO_Dimension2* d)
{
    const GCO_Dim2_Subtext* s = dim2_subtext_at(d, 0, 0);
    return s != nullptr && s->string != nullptr && s->string->nchars > 0;
}

// A frame on the text itself or on any one of its sub-texts is enough.
bool text_is_framed(const Gco_char_block2* b)
{
    if (b == nullptr || b->nstxt <= 0 || b->stxt == nullptr) return false;
    if (b->frame != nullptr) return true;
    for (int i = 0; i < b->nstxt; ++i)
        if (b->stxt[i] != nullptr && b->stxt[i]->frame != nullptr) return true;
    return false;
}

void find_framed_texts(Stroke_Job* job)
{
    const GCO_Dimension2* d = job->old;
    for (int t = 0; d->text != nullptr && t < d->ntext; ++t)
        if (text_is_framed(d->text[t])) job->framed.push_back(t);
    if (job->framed.empty()) return;
    // The last framed text decides the kind for the whole dimension: composite when the text
    // itself has the frame, simple when only its sub-texts do. With no framed text the kind stays
    // FRAME_KIND_NONE.
    job->frame_kind =
        d->text[job->framed.back()]->frame != nullptr ? FRAME_KIND_COMPOSITE : FRAME_KIND_SIMPLE;
}

// One frame from two corners of extent values (corner k at values 2k, 2k+1).
std::vector<double> frame_of(const double* corners, double z)
{
    // Corners 0 and 3 are taken as the opposite ones; the extents hold no z, so both get the
    // caller's.
    return {corners[0], corners[1], z, corners[6], corners[7], z};
}

// Without a frame attribute: the dimension's extents as the one frame of a lone framed text, and
// the turn to horizontal for the layout.
void frames_from_extents(Stroke_Job* job)
{
    GCO_Dimension2* d = job->old;
    double z = d->text[0]->origin.z;
    double extents[DIM_EXTENTS_ROT_VALUES] = {}, rotated[DIM_EXTENTS_ROT_VALUES] = {};
    std::vector<double> frame;
    bool dim_found =
        job->attrs() != nullptr && get_dim_extents_attribute(job->attrs(), extents) == 1;
    bool rot_found = dim_found && get_rotated_dim_extents(job->attrs(), rotated) == 1;
    if (dim_found) frame = frame_of(rot_found ? rotated : extents, z);
    if (rot_found) {
        // The angle is the last value of the attribute. The record itself is not turned here, but
        // complete turns the drawn graphics back by this angle.
        job->rotated = true;
        job->angle = rotated[DIM_EXTENTS_ROT_VALUES - 1];
    }
    double base = d->text[0]->params.base_angle;
    if (std::fabs(base) > ANGLE_TOLERANCE) {
        if (rot_found) {
            print_error_message("ERROR: non zero dim2 base angle, but rotated dim attrs exist\n");
        } else {
            // A base angle of 0.5 turns the record by -0.5 so that the layout runs horizontally;
            // complete later turns the graphics by +0.5.
            job->angle = -base;
            job->rotated = rotate_dim2_by_angle(d, job->angle) == 1;
            if (progress_log.debug_on) print_dimension2(d);
            // The extents must follow the turn of the record. If they cannot be turned, the frame
            // made from the unturned values stays.
            if (dim_found &&
                rotate_dim_extents(job->block->gco_data, job->id, job->angle, extents) == 0)
                frame = frame_of(extents, z);
        }
    }
    // The extents cover the whole dimension, so they can stand for a frame only when there is a
    // single text and it is framed. Otherwise the list stays empty and the texts are stroked
    // without fitting.
    if (dim_found && !job->framed.empty() && d->ntext == 1) job->frames = frame;
}

// Steps 5 to 8: framed texts, frames, the lone framed text's origin, the spacing. False when
// memory runs out.
bool prepare_texts(Stroke_Job* job)
{
    find_framed_texts(job);
    int n = 0;
    double* list = nullptr;
    // A negative result ends the job, 1 brings a list of n frames that is released here, and
    // anything else falls back to the extents.
    int found = get_all_frame_extents(job->block, job->id, &n, &list);
    if (found < 0) return false;
    if (found == 1) {
        job->frames.assign(list, list + static_cast<size_t>(n) * FRAME_EXTENTS_VALUES);
        std::free(list);
    } else {
        frames_from_extents(job);
    }
    // The layout of a lone text with a simple frame starts at the frame's first corner instead of
    // its stored origin.
    if (job->nframes() > 0 && job->frame_kind == FRAME_KIND_SIMPLE && job->framed.size() == 1) {
        Gco_char_block2* b = job->old->text[job->framed[0]];
        b->origin.x = job->frames[0];
        b->origin.y = job->frames[1];
    }
    GCO_Dim2_Subtext* first = dim2_subtext_at(job->old, 0, 0);
    // Not null here: stroke_dim2 calls this only after has_first_characters has found the first
    // sub-text.
    GCO_Dim2_Subtext_Params& P = first->params;
    double spacing = P.inter_char_spacing;
    // Written as a negated range so that a value that is no number fails it too. 1.25 is kept,
    // while 1.0 and 2.0 both become 1.3.
    if (!(spacing >= SPACING_LOW && spacing <= SPACING_HIGH)) {
        print_debug_message("INFO : Adjusting inter char spacing from %f to 1.3\n", spacing);
        spacing = SPACING_DEFAULT;
    }
    // A line spacing that is no number is taken as the default too: its gap is the same.
    double line_spacing = P.line_spacing > 1.0 ? P.line_spacing : LINE_SPACING_DEFAULT;
    // A height of 10 with a stored spacing of 1.0 uses 1.5 and gives a gap of 5.
    job->line_gap = P.height * (line_spacing - 1);
    // The spacings found for the first sub-text are given to every sub-text, whatever each had
    // before.
    for (int t = 0; t < job->old->ntext; ++t)
        for (int i = 0; job->old->text[t] != nullptr && i < job->old->text[t]->nstxt; ++i) {
            GCO_Dim2_Subtext* s = job->old->text[t]->stxt[i];
            if (s == nullptr) continue;
            s->params.inter_char_spacing = spacing;
            s->params.line_spacing = line_spacing;
        }
    return true;
}

// Steps 9 to 11: the rendered record with the graphics and datums, and the work copy.
bool build_records(Stroke_Job* job)
{
    print_debug_message("creating dummy text\n");
    job->rendered = make_stroked_dim2(job->old);
    if (job->rendered == nullptr) return false;
    print_debug_message("calling stroke_copy_dim2_graphics\n");
    if (stroke_copy_dim2_graphics(job->old, job->rendered) != 0 ||
        copy_dim2_datums(job->old, job->rendered) != 0)
        return false;
    print_debug_message("calling copy_dimension2\n");
    // Copied after prepare_texts, so that the copy carries the new origin, spacing and rotation.
    // An earlier copy would be stroked with the stored values.
    job->work = copy_dimension2(&job->old);
    if (job->work == nullptr) return false;
    clear_empty_stxt_lists(job->work);
    print_debug_message("Dim copy :\n");
    if (progress_log.debug_on) print_dimension2(job->work);
    return true;
}

// Finds the first leader line with an end at the right edge of the first frame: for an edge at 50,
// an end at 50.0004 matches and one at 50.01 does not. It needs at least one frame in the job, and
// it searches the rendered record, so the graphics must have been copied there before.
GCO_Dim2_Graphics* leader_at_frame(const Stroke_Job& job)
{
    if (job.frame_kind == FRAME_KIND_NONE) return nullptr;
    double x_max = job.frames[3];
    const GCO_Dimension2* r = job.rendered;
    for (int k = 0; k < r->ngraphics; ++k) {
        GCO_Dim2_Graphics* g = r->graphics[k];
        if (g == nullptr || g->type != DIM2_ROLE_LEADER || g->sub_type != DIM2_GEOM_LINE) continue;
        const Dim2_Line& l = g->dim_graphics.dim_line;
        if (std::fabs(l.start.x - x_max) < LEADER_AT_FRAME ||
            std::fabs(l.end.x - x_max) < LEADER_AT_FRAME)
            return g;
    }
    return nullptr;
}

// The texts: fitted into their frames and stroked from the work copy, else stroked from the old
// record. False when memory runs out.
bool stroke_texts(Stroke_Job* job)
{
    // This early way out also guards leader_at_frame, which reads the first frame without checking
    // that there is one.
    if (job->nframes() == 0) {
        for (int t = 0; t < job->old->ntext; ++t)
            if (stroke_dim2_text(job->old, job->rendered, job->attrs(), t) != 0) return false;
        return true;
    }
    GCO_Dim2_Graphics* leader = leader_at_frame(*job);
    // One state is passed to all the fits of this dimension, in the order of the framed texts.
    Frame_Fit_State state;
    // A frame list shorter than the framed texts leaves the later texts unfitted.
    for (size_t n = 0; n < job->framed.size() && static_cast<int>(n) < job->nframes(); ++n) {
        Frame_Fit_Job fit{job->work,
                          job->old,
                          job->attrs(),
                          &job->frames[n * FRAME_EXTENTS_VALUES],
                          static_cast<int>(n),
                          job->framed[n],
                          job->frame_kind,
                          job->line_gap,
                          leader};
        fit_framed_text(fit, &state);
    }
    // All texts come from the work copy here, the unframed ones too; its text indices are those of
    // the old record.
    for (int t = 0; t < job->old->ntext; ++t) {
        print_debug_message("Processing dim2_copy (absolute)\n");
        print_debug_message("INFO : text[%d]\n", t);
        if (t == 0 && progress_log.debug_on) print_dimension2(job->work);
        if (stroke_dim2_text(job->work, job->rendered, job->attrs(), t) != 0) return false;
    }
    return true;
}

void complete(Stroke_Job* job)
{
    GCO_Dimension2* r = job->rendered;
    // Undoes the turn made for the layout. It has to wait until all texts are stroked, since their
    // strokes are turned together with the copied graphics.
    if (job->rotated) {
        rotate_dim2_graphics(r, 0, -job->angle);
        rotate_dim2_term_symbols(r, 0, -job->angle);
    }
    for (int t = 0; t < r->ntext; ++t) {
        Gco_char_block2* b = r->text[t];
        if (b == nullptr) continue;
        // Only x and y are cleared; z keeps its value.
        b->origin.x = b->origin.y = 0.0;
        for (int i = 0; i < b->nstxt; ++i)
            if (b->stxt[i] != nullptr) b->stxt[i]->origin = {0.0, 0.0};
    }
    free_dimension2(&job->work);
    free_dimension2(&job->old);
    // The old record is gone by now, so a caller that held a pointer to it must fetch the entity
    // from the slot again.
    job->block->gco_data[job->id].entity = r;
    job->rendered = nullptr;
}

// The old record is not released, because the slot still points to it.
int fail(Stroke_Job* job)
{
    print_error_message("ERROR: Out of memory stroking dim2 id %d\n", job->id);
    free_dimension2(&job->rendered);
    free_dimension2(&job->work);
    return -1;
}

// The header and entity are checked here once, so the loops below can cast and read them directly.
bool passes_filter(const GCO_Data& slot)
{
    return slot.he_id >= 0 && slot.header != nullptr &&
           slot.header->entity_type == GCO_DIMENSION2 && slot.header->realm == GCO_REALM_MODEL &&
           slot.entity != nullptr;
}

enum Stroke_Route { ROUTE_NONE, ROUTE_DIM2, ROUTE_SFINISH };

// A kind that is not listed gets ROUTE_NONE: the entity loop reports it and leaves its record
// unchanged.
Stroke_Route route_of(int dim_type)
{
    switch (dim_type) {
    case DIM2_LINEAR:
    case DIM2_RADIAL:
    case DIM2_ANGULAR:
    case DIM2_ARC_LENGTH:
    case DIM2_KIND_ORDINATE:
    case DIM2_TEXT:
    case DIM2_GDT:
    case DIM2_DATUM_FEATURE:
    case DIM2_DATUM_TARGET:
    case DIM2_KIND_BALLOON:
    case DIM2_WELD:
    case DIM2_KIND_NOA:
    case DIM2_KIND_LOCATOR: return ROUTE_DIM2;
    case DIM2_KIND_ROUGHNESS: return ROUTE_SFINISH;
    default: return ROUTE_NONE;
    }
}

} // namespace

int stroke_dim2(GCO_Block* block, int id)
{
    GCO_Dimension2* d = slot_dimension(block, id);
    if (d == nullptr) {
        const GCO_Header* h = block->gco_data[id].header;
        print_error_message("INFO : entity id (%d) is not a dimension type (type = %d)\n", id,
                            h != nullptr ? h->entity_type : -1);
        return -1;
    }
    // Attached to the record before any copy is made. It is zero-filled and belongs to the record,
    // so a later failure does not have to take it back.
    if (d->appearance == nullptr) {
        d->appearance =
            static_cast<GCO_Dim2_Appearance*>(gco_calloc(1, sizeof(GCO_Dim2_Appearance)));
        if (d->appearance == nullptr) return -1;
    }
    Stroke_Job job;
    job.block = block;
    job.id = id;
    job.old = d;
    bool texts = has_first_characters(d);
    // Without characters in the first sub-text both text steps are skipped, but the rendered
    // record with its graphics and datums is still built and put in the slot.
    if ((texts && !prepare_texts(&job)) || !build_records(&job)) return fail(&job);
    if (texts && !stroke_texts(&job)) return fail(&job);
    complete(&job);
    return 0;
}

int prepare_all_sfinish_texts(GCO_Block* block)
{
    for (int id = 0; block != nullptr && id < block->num_ents; ++id) {
        const GCO_Data& slot = block->gco_data[id];
        if (!passes_filter(slot)) continue;
        auto* d = static_cast<GCO_Dimension2*>(slot.entity);
        if (!is_rendered_dim2(d) && d->dim_type == DIM2_KIND_ROUGHNESS)
            make_sfinish_tolerance_texts(d);
    }
    return 0;
}

int stroke_dim2_entities(GCO_Block* block, const Dim2_Stroke_Options& options)
{
    if (block == nullptr) return 0;
    // Has to come before the character data is gathered, so that the texts made here are already
    // in the block by then.
    prepare_all_sfinish_texts(block);
    gather_char_stroke_data(block);
    for (int id = 0; id < block->num_ents; ++id) {
        GCO_Data& slot = block->gco_data[id];
        if (!passes_filter(slot)) continue;
        auto* d = static_cast<GCO_Dimension2*>(slot.entity);
        if (is_rendered_dim2(d) && !options.stroke_all) continue;
        print_debug_message("INFO : Stroking dim2 id %d, type = %d\n", id, d->dim_type);
        // Saved because the stroking may release d. It is written back through the slot, which
        // holds the new record after a success and the old one after a failure of stroke_dim2.
        int picture = d->picture_number;
        Stroke_Route route = route_of(d->dim_type);
        if (route == ROUTE_NONE) {
            print_info_message("INFO : Error stroking dim2 id %d\n", id);
            continue;
        }
        int result = route == ROUTE_DIM2 ? stroke_dim2(block, id) : stroke_dim2_sfinish(block, id);
        static_cast<GCO_Dimension2*>(slot.entity)->picture_number = picture;
        // One failed dimension does not stop the others, and the function still returns 0; only
        // the message tells of it.
        if (result != 0) {
            print_info_message("INFO : Error stroking dim2 id %d\n", id);
            continue;
        }
        print_debug_message("INFO : dim2 id %d stroked\n", id);
        if (progress_log.debug_on) print_dimension2(static_cast<GCO_Dimension2*>(slot.entity));
    }
    return 0;
}
