// The note reading frame's steps: the lettering's colour and size, laid on every sub-text, the
// leaders, the exception lines and the builder's end.
#include "nx/read/notes/note_frame.h"

#include <cmath>
#include <cstdio>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/pmi/leaders/leader_data.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

namespace NXA = NXOpen::Annotations;

// Only a component of 1 or more gives 255, since the product is truncated: 0.999 gives 254.
constexpr double COLOUR_COMPONENT_SCALE = 255.0;
// Multipliers of 2^16 and 2^8, so components held to 0..255 each fill their own byte and the sum
// needs no masking.
constexpr int RED_SHIFT = 65536, GREEN_SHIFT = 256;
// A height within this of the lettering's size is kept as it is.
constexpr double NOTE_HEIGHT_TOL = 0.0001;

// Both bounds are settled before the cast because converting a NaN or a value outside int's range
// to int is undefined. In between, 0.5 gives 127.5 and so 127.
int colour_component(double c)
{
    if (!(c > 0)) return 0; // NaN too
    if (c >= 1) return static_cast<int>(COLOUR_COMPONENT_SCALE);
    return static_cast<int>(c * COLOUR_COMPONENT_SCALE);
}

// The height is tested against lettering.size but replaced by new_height. With size 3.5 and
// new_height 7.0, a sub-text at 5.0 becomes 7.0 while one at 3.5 stays 3.5.
void apply_to_subtext(GCO_Dim2_Subtext* s, const Note_Lettering& lettering, double new_height,
                      bool logs)
{
    if (std::fabs(s->params.height - lettering.size) > NOTE_HEIGHT_TOL) {
        // Logged before the assignment below, which overwrites the old height the message shows.
        if (logs)
            print_debug_message("INFO : adjusting text height from %f to %f\n", s->params.height,
                                new_height);
        s->params.height = new_height;
        s->params.width = new_height;
    }
    s->params.colour = lettering.colour;
}

// The tests run from the outside in, each guarding the dereference in the next, so their order
// matters.
bool has_first_subtext(const GCO_Dimension2* record)
{
    return record != nullptr && record->ntext > 0 && record->text != nullptr &&
           record->text[0] != nullptr && record->text[0]->nstxt > 0 &&
           record->text[0]->stxt != nullptr && record->text[0]->stxt[0] != nullptr;
}

// Weaker than has_first_subtext: a first block without sub-texts is enough for leaders, though not
// for lettering.
bool has_text_block(const GCO_Dimension2* record)
{
    return record != nullptr && record->ntext > 0 && record->text != nullptr &&
           record->text[0] != nullptr;
}

} // namespace

// (1.0, 0.5, 0.0) packs to 255 * 65536 + 127 * 256 + 0 = 16744192.
int pack_note_colour(const double rgb[3])
{
    return colour_component(rgb[0]) * RED_SHIFT + colour_component(rgb[1]) * GREEN_SHIFT +
           colour_component(rgb[2]);
}

Note_Lettering read_note_lettering(NXA::PmiBagBuilder* builder)
{
    Note_Lettering l;
    const NXOpen::NXColor::Rgb rgb =
        builder->Style()->LetteringStyle()->GeneralTextColor()->GetRgb();
    const double c[3] = {rgb.R, rgb.G, rgb.B};
    l.colour = pack_note_colour(c);
    print_debug_message("INFO : RGB text colour (%f %f %f), gco_colour = %d)\n", c[0], c[1], c[2],
                        l.colour);
    l.size = builder->Style()->LetteringStyle()->GeneralTextSize();
    return l;
}

void apply_note_lettering(GCO_Dimension2* record, const Note_Lettering& lettering,
                          double new_height)
{
    // Only the first block decides here: when it has no sub-text, later blocks are left untouched
    // even if they have some.
    if (!has_first_subtext(record)) return;
    for (int t = 0; t < record->ntext; ++t) {
        Gco_char_block2* block = record->text[t];
        if (block == nullptr || block->stxt == nullptr) continue;
        for (int k = 0; k < block->nstxt; ++k) {
            if (block->stxt[k] == nullptr) continue;
            apply_to_subtext(block->stxt[k], lettering, new_height, t == 0 && k == 0);
        }
    }
}

void add_note_leaders(NXA::PmiAttributeBuilder* builder, GCO_Data* slots, int gco_id, int* counter,
                      tag_t tag)
{
    const int n = builder->Leader()->Leaders()->Length();
    if (n <= 0) return;
    // Looked up only once there are leaders, so a note without any passes silently whatever its
    // record holds.
    if (!has_text_block(note_record(slots, gco_id))) {
        print_error_message("WARN : PMI note tag %u has no text - its %d leaders are not read\n",
                            static_cast<unsigned>(tag), n);
        // No exception is thrown, so the frame still destroys the builder and reports that it ran
        // to its end; the loss shows only in the read status.
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    for (int k = 0; k < n; ++k)
        get_pmi_leader_data(builder->Leader()->Leaders()->FindItem(k), slots, gco_id, counter);
}

void report_note_nx_exception(const char* reader, tag_t tag, const NXOpen::NXException& e)
{
    std::printf("ERROR : Exception thown in '%s' for tag %u Message : %s Code : %d\n", reader,
                static_cast<unsigned>(tag), e.Message().c_str(), e.ErrorCode());
    std::fflush(stdout);
    // This runs inside run_note_reader's handler, so an exception escaping here would skip
    // note_read_lost and leave the reader.
    try {
        e.AssertErrorCode(e.ErrorCode());
    } catch (...) {
        // Asserting its own code passes; anything it throws still ends only this note.
    }
}

void report_note_unknown_exception(const char* message, tag_t tag)
{
    std::printf("%s%u", message, static_cast<unsigned>(tag));
    // The message has no line end, so without the flush it could stay in the buffer.
    std::fflush(stdout);
}

GCO_Dimension2* note_record(GCO_Data* slots, int gco_id)
{
    // Only a negative index is turned away; the caller must pass one that lies within slots.
    if (slots == nullptr || gco_id < 0) return nullptr;
    auto* record = static_cast<GCO_Dimension2*>(slots[gco_id].entity);
    if (record == nullptr || record->record_type != GCO_DIMENSION2) return nullptr;
    return record;
}

NXOpen::Part* note_display_part()
{
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    if (part == nullptr) throw NXOpen::NXException::Create(NX_status_no_work_part);
    return part;
}

NXOpen::TaggedObject* note_object(tag_t tag)
{
    return NXOpen::NXObjectManager::Get(tag);
}

// May run while an exception unwinds the read, where a second one leaving the destructor would
// terminate the program. After destroy() the pointer is null and nothing happens here.
Note_Builder_End::~Note_Builder_End()
{
    if (builder_ == nullptr) return;
    try {
        builder_->Destroy();
    } catch (...) {
        // The read already ended with an exception; this one would only hide it.
    }
}

void Note_Builder_End::destroy()
{
    NXOpen::Builder* b = builder_;
    // Cleared before the call, so that if Destroy() throws, the destructor does not destroy the
    // same builder again.
    builder_ = nullptr;
    if (b != nullptr) b->Destroy();
}

void note_read_lost(const Note_Read_State* state)
{
    // Without a state the exception counts as a loss.
    if (state == nullptr || !state->other_class) run_status.read_status = RUN_STATUS_FAILED;
}

// Copies the index out of the counter before the leaders are handed that counter, so the frame
// keeps addressing the note's own slot. On false, *gco_id is not written.
bool note_frame_entry(const Note_Reader_Names& names, tag_t tag, const int* counter, int* gco_id)
{
    if (counter == nullptr) {
        print_error_message("ERROR : %s: no entity index - NX tag %u not read\n", names.reader,
                            static_cast<unsigned>(tag));
        run_status.read_status = RUN_STATUS_FAILED;
        return false;
    }
    *gco_id = *counter;
    return true;
}
