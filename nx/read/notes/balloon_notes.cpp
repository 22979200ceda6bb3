// The balloon note reader: the note reading frame with the balloon's own text height (the general
// text size, or 1.2 times it unless the stroked font map setting is "none"), and a circle frame
// round a balloon's single text that has none.
#include <cmath>
#include <strings.h>

#include "addin/pmi/fonts/stroke_fonts.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/notes/balloon_notes.h"
#include "nx/read/notes/note_frame.h"
#include "nx/read/notes/pmi_note_readers.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_open.h"
#include "runtime/messages.h"

namespace {

namespace NXA = NXOpen::Annotations;

// A balloon's circle is this much wider than its text.
constexpr double BALLOON_FRAME_MARGIN = 1.15;
constexpr double BALLOON_FRAME_NO_END = -1.0;
constexpr double BALLOON_FRAME_LINE_WIDTH = 0.0;
constexpr const char* STROKED_MAP_NONE = "none";

// The balloon's width: its text box's when the slot has one, else its first sub-text's run of
// characters. False without a first sub-text.
bool balloon_size(const GCO_Data& slot, const GCO_Dim2_Subtext* first, double* size)
{
    double box[GCO_DIM_EXTENTS_VALUES];
    if (get_dim_extents_attribute(slot.attributes, box) == 1) {
        *size = std::fabs(box[0] - box[2]);
        return true;
    }
    if (first == nullptr) return false;
    const int nchars = first->string != nullptr ? first->string->nchars : 0;
    *size = first->params.height * nchars * first->params.inter_char_spacing;
    return true;
}

// Step: a lone text without a frame gets the circle.
void add_balloon_frame(GCO_Data* slots, int gco_id, GCO_Dimension2* record)
{
    if (record == nullptr || record->ntext != 1 || record->text == nullptr) return;
    Gco_char_block2* text = record->text[0];
    if (text == nullptr || text->frame != nullptr) return;
    const GCO_Dim2_Subtext* first =
        text->nstxt > 0 && text->stxt != nullptr ? text->stxt[0] : nullptr;
    double size = 0;
    if (first == nullptr || !balloon_size(slots[gco_id], first, &size)) return;
    auto* f = static_cast<GCO_Text_Frame*>(gco_calloc(1, sizeof(GCO_Text_Frame)));
    if (f == nullptr) {
        print_error_message("ERROR: out of memory framing balloon gco id %d\n", gco_id);
        return;
    }
    f->type = TEXT_FRAME_CIRCLE;
    f->length = f->height = BALLOON_FRAME_MARGIN * size;
    f->end_size = BALLOON_FRAME_NO_END;
    f->colour = f->int_colour = first->params.colour;
    f->line_font = LINE_FONT_SOLID;
    f->line_density = LINE_DENSITY_NORMAL;
    f->line_width = BALLOON_FRAME_LINE_WIDTH;
    text->frame = f;
}

} // namespace

double balloon_height_scale(const char* stroked_map)
{
    if (stroked_map != nullptr && strcasecmp(stroked_map, STROKED_MAP_NONE) == 0) return 1.0;
    return BALLOON_HEIGHT_SCALE;
}

int get_pmi_balloon_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    static constexpr Note_Reader_Names names = {"get_pmi_balloon_note_data",
                                                "ERROR : Unknown Exception thown for PMI Tag "};
    const bool tracing = nx_read_tracing();
    if (tracing) print_debug_message("DEBG : Begin get_pmi_balloon_note_data\n");
    // The record's slot as at entry: the leaders may move the index on.
    const int gco_id = counter != nullptr ? *counter : -1;
    Note_Frame_Options options;
    options.height_scale = balloon_height_scale(stroke_fonts.map_path);
    const bool read = run_note_frame(names, tag, slots, counter,
                                     &NXA::PmiAttributeCollection::CreateBalloonNoteBuilder,
                                     options, [](NXA::BalloonNoteBuilder*) {});
    if (read) add_balloon_frame(slots, gco_id, note_record(slots, gco_id));
    if (tracing) print_debug_message("DEBG : End get_pmi_balloon_note_data [0]\n");
    return 0;
}
