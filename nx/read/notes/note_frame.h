// The frame every PMI note reader runs: the note opened as its class from the displayed part, its
// builder made, the lettering's colour and size laid on the record's sub-texts, the leaders added,
// the builder destroyed (never committed), and an NX or other exception reported on standard
// output. The note readers of pmi_note_readers.h, the coordinate note, balloon, surface finish and
// locator designator readers are built from these steps.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

namespace NXOpen {
class NXException;
namespace Annotations {
class PmiAttributeBuilder;
}
} // namespace NXOpen

// The gco colour of an NX colour (each component 0..1): R * 65536 + G * 256 + B, each the
// component times 255 truncated toward zero. (1.0, 0.5, 0.0) -> 255, 127, 0.
int pack_note_colour(const double rgb[3]);

// The lettering of a note's builder: its packed text colour (logged "INFO : RGB text colour (%f %f
// %f), gco_colour = %d)\n" on the debug channel) and general text size. NX exceptions pass on.
struct Note_Lettering {
    int colour = 0;
    double size = 0;
};
Note_Lettering read_note_lettering(NXOpen::Annotations::PmiAttributeBuilder* builder);

// The lettering laid on the record when it has a text block whose first block has a sub-text:
// every sub-text of every block takes the colour, and a sub-text whose height differs from
// lettering.size by more than 0.0001 takes new_height as height and width (the first sub-text of
// the first block logging "INFO : adjusting text height from %f to %f\n" with its old height and
// new_height). A plain note passes new_height = lettering.size; a balloon its own height.
void apply_note_lettering(GCO_Dimension2* record, const Note_Lettering& lettering,
                          double new_height);

// The builder's leaders (their count read once, each fetched afresh by index) handed in order to
// get_pmi_leader_data against the record of slot gco_id, *counter passed on. NX exceptions pass
// on.
void add_note_leaders(NXOpen::Annotations::PmiAttributeBuilder* builder, GCO_Data* slots,
                      int gco_id, int* counter);

// The exception lines on standard output: "ERROR : Exception thown in '<reader>' for tag <tag>
// Message : <message> Code : <code>\n" (the exception then asserted with its own code; quoted as
// the caller gives reader, so the URL reader passes "'get_pmi_url_note_data"), and for any other
// exception the caller's message followed by the tag, no line end.
void report_note_nx_exception(const char* reader, tag_t tag, const NXOpen::NXException& e);
void report_note_unknown_exception(const char* message, tag_t tag);

// The dimension2 of slot gco_id, or null for a slot without one.
GCO_Dimension2* note_record(GCO_Data* slots, int gco_id);
