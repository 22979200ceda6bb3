// A drawing's kanji note (NX type 13) into a dimension2 text in Shift_JIS byte pairs (font
// "KANJ"), and the JIS X 0208 to Shift_JIS mapping.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// Row and cell (1 .. 94 each) into the Shift_JIS lead and trail bytes, in place.
void jis_to_shift_jis(int* row_lead, int* cell_trail);
// The note into the slot's record (the caller makes the header, entity type 37): one sub-text
// per line; colour the note's RGB (below 1: 65280). 0; uf5506's status (an error, the read status
// set) when NX cannot give the note, -1 when memory runs out: no record then. A code that is no
// row and cell of 1 .. 94 is left out with an error (the read status set).
int RD_kanji_note_UG(tag_t note, int colour, GCO_Data* slot);
