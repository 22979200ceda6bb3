/*
 * Writes one text slot as one or more NX notes, each taking the lines of one chunk. wr_text_ug
 * checks the slot, gathers colour, name and kind into a Text_Note_Run, enters the text's plane,
 * opens the drawing of a drawing text, and then works through the chunks. The order matters: a
 * note's origin depends on the drawing found before it, and the notes are made while the temporary
 * coordinate system is in force. The helpers share the run, and a -1 from one of them ends the
 * writing.
 */
#include "nx/write/text/text_notes.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/note_support.h"
#include "nx/write/text/text_note_chunks.h"
#include "nx/write/utilities/drawing_of_entity.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr const char* KANJI_FONT_PREFIX = "KAN";
// uf5505's mode and flag, and its scale: the codes as given, at the cell sizes passed.
constexpr int KANJI_NOTE_MODE = 0;
constexpr int KANJI_NOTE_FLAG = 0;
constexpr double KANJI_NOTE_SCALE = 1.0;
constexpr const char* NO_VIEW = "";

// The name is released with std::free, not delete, so only a string from the malloc family may be
// put in it.
struct Free_Text {
    void operator()(char* text) const { std::free(text); }
};

// What one call knows of its text beyond the record.
struct Text_Note_Run {
    int gco_id = 0;
    const GCO_Text* text = nullptr;
    bool kanji = false;
    bool model = true;                    // a drawing text's notes keep their view dependency
    const GCO_Drawing* drawing = nullptr; // the drawing a drawing text was found on
    bool has_colour = false;
    int colour = 0;
    std::unique_ptr<char, Free_Text> name; // the sanitised TAG, or null
    // Raised before the note is named, so name_note_ug gets 1 for the first note of the text.
    int notes = 0;
    // Reaches the caller only when every chunk was written and the coordinate system was left
    // without error.
    tag_t last = NULL_TAG;
};

void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

// A slot of the right type whose entity is null also gives null, so the caller needs just one
// test.
const GCO_Text* text_of(const GCO_Data* slots, int count, int id)
{
    if (slots == nullptr || id < 0 || id >= count) return nullptr;
    const GCO_Header* header = slots[id].header;
    if (header == nullptr || header->entity_type != GCO_TEXT) return nullptr;
    return static_cast<const GCO_Text*>(slots[id].entity);
}

// Phase 1: colour, name and kind, read before NX is touched.
void read_appearance(const GCO_Data* slots, int id, Text_Note_Run& run)
{
    int kind = 0, value = 0;
    // Without a usable colour has_colour stays false, and the notes keep the colour NX gave them.
    if (get_colour_attribute(slots, id, &kind, &value) == 0 && value >= 0) {
        run.has_colour = true;
        map_catia_colour(kind, value, &run.colour);
    }
    run.name.reset(dup_tag_attribute(slots, id));
    if (run.name != nullptr) sanitise_name(run.name.get());
    run.kanji =
        std::strncmp(run.text->font_name, KANJI_FONT_PREFIX, std::strlen(KANJI_FONT_PREFIX)) == 0;
    run.model = slots[id].header->realm != GCO_REALM_DRAWING;
}

// Phase 2 of a drawing text: its drawing open, its extents at hand.
int open_text_drawing(GCO_Data* slots, int count, Text_Note_Run& run)
{
    // A model text leaves run.drawing null, which is how note_origin knows that there is no extent
    // to subtract.
    if (run.model) return 0;
    int drawing_id = -1;
    if (open_drawing_of_entity_ug(slots, count, run.gco_id, &drawing_id) != 0) return -1;
    if (drawing_id >= 0) run.drawing = static_cast<const GCO_Drawing*>(slots[drawing_id].entity);
    return 0;
}

// On a drawing, positions count from the lower corner of its extents: a note at x 250 on a drawing
// whose minimum x is 100 goes to x 150. z is not shifted.
void note_origin(const Text_Note_Run& run, int first, double origin[3])
{
    text_note_origin(*run.text, first, origin);
    if (run.drawing == nullptr) return;
    origin[0] -= run.drawing->extents.min_extent.x;
    origin[1] -= run.drawing->extents.min_extent.y;
}

// The codes come first because the number of lines written, which can be less than chunk.count, is
// needed to justify the origin. With vjustification 'm', two lines and a text height of 4, the
// cell height is 5 and the origin drops by 0.5 x 2 x 5 = 5.
tag_t create_kanji_note(const Text_Note_Run& run, const Text_Chunk& chunk)
{
    int codes[NX_KANJI_CODES_MAX] = {};
    const int lines = kanji_note_codes(*run.text, chunk, run.gco_id, codes);
    double origin[3];
    note_origin(run, chunk.first, origin);
    const Kanji_Cell cell = kanji_note_cell(*run.text);
    justify_kanji_origin(*run.text, cell, chunk.widest, lines, origin);
    tag_t note = NULL_TAG;
    // Whatever a failed call left in note is discarded, so the caller can test for NULL_TAG alone.
    if (uf5505(codes, KANJI_NOTE_MODE, KANJI_NOTE_SCALE, run.text->params.base_angle, origin,
               KANJI_NOTE_FLAG, cell.height, cell.width, cell.gap, &note) != 0)
        note = NULL_TAG;
    return note;
}

// The preferences must be set before uc5540, since NX applies those current when the note is made.
tag_t create_plain_note(const Text_Note_Run& run, const Text_Chunk& chunk)
{
    // Its result is no reason to stop: the note then takes the preferences in force.
    set_text_drafting_params_ug(run.text, DRF_AID_TEXT.integer_base, DRF_AID_TEXT.real_base);
    char rows[NX_NOTE_ROWS_MAX][NX_NOTE_ROW_SIZE] = {};
    // scan_text_chunk never gives more than NX_NOTE_ROWS_MAX lines, so rows cannot overrun. The
    // index passed on counts from the start of the text, so a warning names the line of the text
    // and not of the note.
    for (int l = 0; l < chunk.count; ++l)
        text_note_row(run.text->string[chunk.first + l], chunk.first + l, run.gco_id, rows[l]);
    double origin[3];
    note_origin(run, chunk.first, origin);
    return uc5540(chunk.count, rows, origin);
}

// Phase 3, once per chunk: the note, its view independence, colour and name.
int write_chunk_note(Text_Note_Run& run, const Text_Chunk& chunk)
{
    const tag_t note = run.kanji ? create_kanji_note(run, chunk) : create_plain_note(run, chunk);
    if (note == NULL_TAG) {
        print_error_message(run.kanji ? "Error : Failure creating ZID Kanji Text %d\n"
                                      : "Error : Failure creating ZID Text %d\n",
                            run.gco_id);
        fail_write();
        return -1;
    }
    ++run.notes;
    run.last = note;
    if (run.model) {
        const int status = uc6401(NO_VIEW, note);
        if (status != 0) {
            print_error_message("Error %d removing view dependency from NX entity %d \n", status,
                                note);
            fail_write();
            return -1;
        }
    }
    if (run.has_colour) UF_OBJ_set_color(note, run.colour);
    name_note_ug(note, run.name.get(), run.notes);
    return 0;
}

int write_chunks(Text_Note_Run& run)
{
    const GCO_Text& text = *run.text;
    if (run.kanji && text.nlines > KANJI_TEXT_LINES_MAX) {
        // The later lines have no place in a Kanji note: said once, not per chunk.
        print_warn_message("Warning : ZID Kanji Text %d has > 50 Lines\n", run.gco_id);
        print_warn_message("Text will be shortened\n");
    }
    int first = 0;
    for (;;) {
        // Reaching the line limit counts as success; a chunk that straddles it is cut by
        // kanji_note_codes.
        if (run.kanji && first >= KANJI_TEXT_LINES_MAX) return 0;
        const Text_Chunk chunk = scan_text_chunk(text, first, run.kanji, run.gco_id);
        if (write_chunk_note(run, chunk) != 0) return -1;
        if (chunk.last) return 0;
        first = chunk.first + chunk.count;
    }
}

} // namespace

int wr_text_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    // Cleared before any check, so every early return, the one for an empty text included, leaves
    // NULL_TAG.
    if (tag != nullptr) *tag = NULL_TAG;
    Text_Note_Run run;
    run.gco_id = id;
    run.text = text_of(slots, count, id);
    if (run.text == nullptr || tag == nullptr) {
        print_error_message("Error : ZID Text %d is not a text\n", id);
        fail_write();
        return -1;
    }
    if (run.text->string == nullptr || run.text->nlines <= 0) {
        print_warn_message("Warning : ZID Text %d has 0 Characters - Cannot Process\n", id);
        return 0;
    }
    if (nx_write_settings.dim_diags == NX_DIM_DIAGS_ON) print_text(run.text);
    read_appearance(slots, id, run);
    // Left on any way out, the guard puts the caller's WCS back and deletes the plane.
    Text_Wcs wcs("Error %d deleting coordinate system NX tag %d \n");
    if (wcs.enter(run.text->orient) != 0) return -1;
    if (open_text_drawing(slots, count, run) != 0) return -1;
    if (write_chunks(run) != 0) return -1;
    // Left explicitly so that a failure to leave becomes the result; a destructor could not return
    // it.
    if (wcs.leave() != 0) return -1;
    *tag = run.last;
    return 0;
}
