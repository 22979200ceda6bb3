// A drawing's kanji note (NX type 13) into a dimension2 text in Shift_JIS byte pairs (font
// "KANJ"), and the JIS X 0208 to Shift_JIS mapping.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// Row and cell (1 .. 94 each) into the Shift_JIS lead and trail bytes, in place.
void jis_to_shift_jis(int* row_lead, int* cell_trail);
// The note into the slot's record (the caller makes the header, entity type 37): one sub-text
// per line; colour the note's RGB (below 1: 65280). 0; the read status set when NX cannot give
// the note.
int RD_kanji_note_UG(tag_t note, int colour, GCO_Data* slot);
