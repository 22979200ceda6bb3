// A dimension2's texts as NX notes: each text's sub-texts become the lines of one note, with the
// control codes of their fonts, sizes, frames and scores, in the text's plane.
#include "nx/write/text/dimension_notes.h"

#include <cmath>
#include <cstdlib>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/drafting/text_preprocess.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/dimension_note_steps.h"
#include "nx/write/text/note_support.h"
#include "nx/write/text/text_measure.h"
#include "nx/write/text/text_prefs.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/text_rows.h"

Dim2_Note_Services default_dim2_note_services()
{
    Dim2_Note_Services s;
    s.preprocess = preprocess_dim2_text;
    s.dimension_prefs = set_dimension2_text_ug;
    s.text_prefs = change_drafting_text2_ug;
    s.param_codes = build_text_param_codes_ug;
    s.map_char = map_gco_char_ug;
    s.create_note = UF_DRF_create_note;
    s.detach_view = uc6401;
    s.note_text = ask_note_text_ug;
    s.text_width = get_ug_text_width;
    return s;
}

// start_dimension and write_text read these pointers at each call, so a replaced member takes
// effect without further setup.
Dim2_Note_Services dim2_note_services = default_dim2_note_services();
Dim2_Note_Attributes dim2_note_attributes;

namespace {

constexpr int NO_VALUE_INDEX = 0;
constexpr int NO_ARC = 0;
constexpr int NO_APPENDED_TEXT = 0;
constexpr int COLOUR_MODE_UNUSED = 0;
constexpr const char* CSYS_DELETE_MESSAGE = "Error %d deleting coordinate system UG tag %d \n";

bool qex_on()
{
    return nx_write_settings.qex != 0;
}

// Checks the range, header and entity type before the cast. A slot with the right type but no
// entity also comes back null, and the caller reports both cases alike.
GCO_Dimension2* dimension_of(GCO_Data* slots, int count, int id)
{
    if (slots == nullptr || id < 0 || id >= count) return nullptr;
    const GCO_Header* h = slots[id].header;
    if (h == nullptr || h->entity_type != GCO_DIMENSION2) return nullptr;
    return static_cast<GCO_Dimension2*>(slots[id].entity);
}

// A dimension without an appearance or a first value counts as tolerance type 0.
int tolerance_type_of(const GCO_Dimension2* d)
{
    if (d->appearance == nullptr || d->appearance->first_value == nullptr) return 0;
    return d->appearance->first_value->tolerance_type;
}

void set_note_attributes(const GCO_Data* slots, int id)
{
    Dim2_Note_Attributes& a = dim2_note_attributes;
    // Cleared first, so that a dimension without a colour or tag does not inherit those of the one
    // written before it.
    a = Dim2_Note_Attributes{};
    int kind = 0, value = 0;
    if (get_colour_attribute(slots, id, &kind, &value) == 0) {
        a.has_colour = true;
        map_catia_colour(kind, value, &a.colour);
    }
    // The returned copy belongs to this function: it is cleaned in place, copied into base_name
    // and then freed.
    char* tag = dup_tag_attribute(slots, id);
    if (tag != nullptr) {
        sanitise_name(tag);
        a.has_name = true;
        a.base_name = tag;
        std::free(tag);
    }
}

// The drawing's lower left corner, which note positions on it are taken from; false when the
// gco id names no drawing.
bool drawing_offset(const Dim2_Note_Run& run, Vec2* offset)
{
    *offset = {0, 0};
    // A dimension in the model, or one written with drawing -1, keeps the zero offset and counts
    // as success.
    if (run.slots[run.id].header->realm != GCO_REALM_DRAWING || run.drawing < 0) return true;
    // The upper bound is tested before the slot is read; an id past the end then fails in the same
    // way as a slot without a header.
    const GCO_Header* h = run.drawing < run.count ? run.slots[run.drawing].header : nullptr;
    if (h == nullptr || h->entity_type != GCO_DRAWING || run.slots[run.drawing].entity == nullptr) {
        print_error_message("Error - Drawing %d of dimension %d is not a drawing\n", run.drawing,
                            run.id);
        run_status.write_status = RUN_STATUS_FAILED;
        return false;
    }
    *offset = static_cast<const GCO_Drawing*>(run.slots[run.drawing].entity)->extents.min_extent;
    return true;
}

// One sub-text is enough, but both of its coordinates must exceed the tolerance: an origin of (12,
// 0) does not count, (12, 3) does.
bool is_positioned(const GCO_Dimension2* d)
{
    for (int i = 0; i < dim2_text_count(d); ++i) {
        const Gco_char_block2* t = d->text[i];
        for (int k = 0; k < dim2_subtext_count(t); ++k) {
            const GCO_Dim2_Subtext* st = t->stxt[k];
            if (st != nullptr && std::fabs(st->origin.x) > DIM2_POSITION_TOLERANCE &&
                std::fabs(st->origin.y) > DIM2_POSITION_TOLERANCE)
                return true;
        }
    }
    return false;
}

// The dimension's preparation before its first note: 0, or -1 when it cannot be written.
int start_dimension(Dim2_Note_Run* run)
{
    // The record itself is changed here, by the preprocessing and by clearing its associative
    // flag, so a caller sees those changes after the notes are written.
    GCO_Dimension2* d = run->dimension;
    if (qex_on()) {
        const int result = dim2_note_services.preprocess(d);
        // A failed preprocessing is only logged in debug mode; the notes are still written from
        // the texts as they stand.
        if (result != 0 && nx_write_environment.debug)
            print_debug_message("<DIM_INFO> - Note preprocess text returns '%d'\n", result);
    }
    set_note_attributes(run->slots, run->id);
    d->associative = DRAFT_NO;
    dim2_note_services.dimension_prefs(run->slots, run->count, run->id, NO_VALUE_INDEX, NO_ARC,
                                       NO_APPENDED_TEXT, nullptr);
    // A bad drawing stops the work before any note is made, though the note attributes and text
    // preferences have already been set by then.
    if (!drawing_offset(*run, &run->offset)) return -1;
    run->orientation = dim2_text_direction(d);
    run->positioned = is_positioned(d);
    run->reference_font = -1;
    run->reference = {0, 0};
    return 0;
}

bool in_drawing(const Dim2_Note_Run& run)
{
    return run.slots[run.id].header->realm == GCO_REALM_DRAWING;
}

// One text in its plane (outside a drawing, the plane is the WCS while its notes are made).
int write_text(Dim2_Note_Run* run, int i, int tolerance_type)
{
    const Gco_char_block2* text = run->dimension->text[i];
    // A mirrored text is reported but still written, without its mirroring.
    const char m = text->params.mirror;
    if (m == DIM2_MIRROR_X || m == DIM2_MIRROR_Y || m == DIM2_MIRROR_BOTH)
        print_error_message("Error - Text (gco id %d, he_id = %d) has mirror flag set - "
                            "unsupported - check output\n",
                            run->id, run->slots[run->id].he_id);
    // Set anew for each text and before its notes are made, since texts of one dimension can
    // differ in their parameters.
    dim2_note_services.text_prefs(text, DRF_AID_TEXT.integer_base, DRF_AID_TEXT.real_base,
                                  COLOUR_MODE_UNUSED, tolerance_type);
    // On a drawing the coordinate system is left alone, and text->orient is not used here.
    if (in_drawing(*run)) {
        write_text_notes(run, i);
        return 0;
    }
    Text_Wcs wcs(CSYS_DELETE_MESSAGE);
    if (wcs.enter(text->orient) != 0) return -1;
    write_text_notes(run, i);
    // The text's notes have already been attempted when leaving the system fails; the -1 then
    // keeps the remaining texts from being written.
    return wcs.leave() == 0 ? 0 : -1;
}

} // namespace

int ask_note_text_ug(tag_t note, double width, char text[NX_ANN_TEXT_BUFSIZE], double* length)
{
    int mask[NX_ANN_MASK_SIZE] = {};
    // Restricts the query to text data, so the first item found is the note's text.
    mask[NX_ANN_MASK_TEXTS] = 1;
    // A cycle of 0 starts the search at the beginning; if it is still 0 after the call, nothing
    // was found.
    int cycle = 0, data[NX_ANN_DATA_SIZE] = {}, type = 0, form = 0, segments = 0;
    double origin[3] = {0, 0, 0}, radius_angle = 0;
    text[0] = '\0';
    int status = UF_DRF_ask_ann_data(&note, mask, &cycle, data, &type, &form, &segments, origin,
                                     &radius_angle);
    if (status != 0 || cycle == 0 || segments < 1) {
        report_uf_failure("UF_DRF_ask_ann_data", status);
        return -1;
    }
    // NX gives the length as a whole number of 1/64 character widths: 96 at width 2 becomes 96 /
    // 64 * 2 = 3. The cast to double below keeps the fraction of that division.
    int nx_length = 0;
    status = uc5574(1, data, text, &nx_length);
    if (status != 0) {
        report_uf_failure("uc5574", status);
        return -1;
    }
    *length = nx_length / static_cast<double>(NX_UC5574_LENGTH_UNITS) * width;
    return 0;
}

int wr_dim2_note_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag)
{
    // Cleared before any check, so every error return leaves NULL_TAG, even when an earlier text
    // already has its note.
    if (tag != nullptr) *tag = NULL_TAG;
    Dim2_Note_Run run;
    // Has to succeed before the rest runs, because the later steps read slots[id].header without
    // testing it again.
    run.dimension = dimension_of(slots, count, id);
    if (run.dimension == nullptr) {
        print_error_message("Error - Dimension %d does not have correct type\n", id);
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    run.slots = slots;
    run.count = count;
    run.id = id;
    run.drawing = drawing;
    if (start_dimension(&run) != 0) return -1;
    const int tolerance_type = tolerance_type_of(run.dimension);
    for (int i = 0; i < dim2_text_count(run.dimension); ++i) {
        // Null texts are skipped here because write_text reads the text's parameters at once.
        if (run.dimension->text[i] == nullptr) continue;
        if (write_text(&run, i, tolerance_type) != 0) return -1;
    }
    // Holds the last note over all the texts, and stays NULL_TAG if none was made, which still
    // counts as success.
    if (tag != nullptr) *tag = run.last;
    return 0;
}
